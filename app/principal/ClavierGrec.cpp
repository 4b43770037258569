/*
 * Turns letters typed in text fields into Greek ones, through an event filter on the application.
 * eventFilter sees a Ctrl+letter first as a ShortcutOverride, which it accepts to keep the menus
 * out, then as a KeyPress, which it swallows and replaces through Envoie. The Ctrl+G prefix lives
 * in GrecActif from one key press to a later one. EnvoieTouche and SimuleTouche stand apart from
 * this path: they queue simulated keys for the focused widget.
 */
#include "app/principal/ClavierGrec.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {
// Indexed by the place in the Latin alphabet: 3 (D) gives Δ here and δ in the next table, so both
// must keep the same order.
constexpr char16_t Majuscules[26] = {u'Α', u'Β', u'Χ', u'Δ', u'Ε', u'Φ', u'Γ', u'Η', u'Ι', u'Ψ', u'Κ', u'Λ', u'Μ',
                                     u'Ν', u'Ο', u'Π', u'Θ', u'Ρ', u'Σ', u'Τ', u'Υ', u'V', u'Ω', u'Ξ', u'Y', u'Ζ'};
constexpr char16_t Minuscules[26] = {u'α', u'β', u'χ', u'δ', u'ε', u'φ', u'γ', u'η', u'ι', u'ψ', u'κ', u'λ', u'μ',
                                     u'ν', u'ο', u'π', u'θ', u'ρ', u'σ', u'τ', u'υ', u'v', u'ω', u'ξ', u'y', u'ζ'};

// A field that takes typed text: edits, the memo, cell editors, and the tables that open an editor on a key.
bool ChampTexte(QObject* objet) {
  if (!objet->isWidgetType()) return false;
  auto* w = static_cast<QWidget*>(objet);
  return w->testAttribute(Qt::WA_InputMethodEnabled) || qobject_cast<QAbstractItemView*>(w);
}

// Ctrl+A, C, V, X and Z keep their meaning.
bool LettreReservee(int lettre) { return lettre == 0 || lettre == 2 || lettre == 21 || lettre == 23 || lettre == 25; }
}  // namespace

char16_t TclavierGrec::Grec(int lettre, bool majuscule) {
  if (lettre < 0 || lettre >= 26) return 0;
  return majuscule ? Majuscules[lettre] : Minuscules[lettre];
}

TclavierGrec& clavierGrec() {
  static auto* c = new TclavierGrec;
  return *c;
}

void InstalleClavierGrec(bool installe) {
  if (!qApp) return;
  qApp->removeEventFilter(&clavierGrec());
  if (installe) qApp->installEventFilter(&clavierGrec());
}

void TclavierGrec::Envoie(QWidget* champ, const QKeyEvent& k, char16_t lettre) {
  // No modifier is passed on: with Ctrl still set, the field would take the key for a command
  // instead of inserting its text.
  QKeyEvent grec(QEvent::KeyPress, k.key(), Qt::NoModifier, QString(QChar(lettre)), k.isAutoRepeat());
  envoi_ = true;
  QCoreApplication::sendEvent(champ, &grec);
  envoi_ = false;
}

bool TclavierGrec::eventFilter(QObject* objet, QEvent* e) {
  const QEvent::Type type = e->type();
  if (envoi_ || (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)) return false;
  auto* k = static_cast<QKeyEvent*>(e);
  // Recorded before the field test, so that a Return pressed outside a text field counts too.
  if (type == QEvent::KeyPress && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter))
    KeypadReturn = k->modifiers().testFlag(Qt::KeypadModifier);
  if (!ChampTexte(objet)) return false;
  const Qt::KeyboardModifiers m = k->modifiers();
  const int lettre = k->key() - Qt::Key_A;
  const bool estLettre = k->key() >= Qt::Key_A && k->key() <= Qt::Key_Z;
  // Ctrl with Alt is left alone: on Windows AltGr arrives as that pair and must go on typing its
  // own character.
  if (m.testFlag(Qt::ControlModifier) && !m.testFlag(Qt::AltModifier) && !m.testFlag(Qt::MetaModifier)) {
    if (!estLettre || LettreReservee(lettre)) return false;
    const bool bas = !m.testFlag(Qt::ShiftModifier);
    if (lettre == 'G' - 'A' && bas) {
      if (type == QEvent::KeyPress) GrecActif = true;
      return false;
    }
    if (type == QEvent::ShortcutOverride) {
      // the field takes the key: no menu shortcut
      e->accept();
      return true;
    }
    Envoie(static_cast<QWidget*>(objet), *k, Grec(lettre, !bas));
    return true;
  }
  // A key without text, such as Shift alone, leaves the prefix armed: Ctrl+G, then Shift+D still
  // gives Δ. A digit disarms it and is typed as it is.
  if (type != QEvent::KeyPress || k->text().isEmpty()) return false;
  const QString t = k->text();
  const bool arme = GrecActif;
  GrecActif = false;
  if (!arme || t.size() != 1) return false;
  const char16_t c = t[0].unicode();
  if (c >= u'a' && c <= u'z') Envoie(static_cast<QWidget*>(objet), *k, Grec(c - u'a', false));
  else if (c >= u'A' && c <= u'Z') Envoie(static_cast<QWidget*>(objet), *k, Grec(c - u'A', true));
  else return false;
  return true;
}

void EnvoieTouche(int touche, int sens) {
  QWidget* cible = QApplication::focusWidget();
  if (!cible) return;
  // postEvent takes ownership of the event, hence the new, and the key is handled only once the
  // event loop runs.
  QCoreApplication::postEvent(cible, new QKeyEvent(sens == 0 ? QEvent::KeyPress : QEvent::KeyRelease, touche,
                                                    Qt::NoModifier));
}

void SimuleTouche(int touche) {
  EnvoieTouche(touche, 0);
  EnvoieTouche(touche, 1);
}
