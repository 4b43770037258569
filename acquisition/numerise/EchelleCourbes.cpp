/*
 * Builds the scale form, one row per axis, and moves text between its fields and the digitiser's
 * structures. Montre writes the axes in use into the fields, Saisie hands back what was typed and
 * LitNoms copies the symbols and units. No number is parsed here: Saisie returns raw strings, and
 * LitAxes in calcul applies the rules for unreadable or equal values. The polar box drives the row
 * labels and the visibility of the logarithm boxes.
 */
#include "acquisition/numerise/EchelleCourbes.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "graphvar/ui/outils/Hints.h"
#include "platform/TexteQt.h"
#include <charconv>

using namespace numerise;

namespace {
// General format, 5 significant digits: 10 shows "10", 1e7 "1e+07"; empty for NaN.
QString General5(double v) {
  // Infinities give an empty field too, not just NaN.
  if (!std::isfinite(v)) return {};
  char t[32];
  // to_chars ignores the locale, so the decimal sign is a point, and it writes no terminating
  // zero: the length comes from r.ptr. 1234567 becomes "1.2346e+06", well within 32 characters.
  const auto r = std::to_chars(t, t + sizeof t, v, std::chars_format::general, 5);
  return QString::fromLatin1(t, static_cast<int>(r.ptr - t));
}
}  // namespace

TEchelleBmpDlg::TEchelleBmpDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8("Détermination de l'échelle"));
  auto* racine = new QVBoxLayout(this);
  auto* groupe = new QGroupBox(QString::fromUtf8("Données"), this);
  auto* l = new QGridLayout(groupe);
  // A max of 0 leaves the field's length unlimited.
  auto edit = [groupe](const char* t, int max = 0) {
    auto* e = new QLineEdit(QString::fromUtf8(t), groupe);
    if (max) e->setMaxLength(max);
    return e;
  };
  NomX = edit("X", 8);
  NomY = edit("Y", 8);
  UniteX = edit("m");
  UniteY = edit("m");
  EditX0 = edit("0");
  EditY0 = edit("0");
  EditX = edit("10");
  EditY = edit("10");
  Hint(EditX, "Longueur vecteur|Longueur du vecteur horizontal tracé sur l'image ultérieurement");
  Hint(EditY, "Longueur vecteur|Longueur du vecteur vertical tracé sur l'image ultérieurement");
  logxcb = new QCheckBox(groupe);
  logycb = new QCheckBox(groupe);
  LabelX = new QLabel(groupe);
  LabelY = new QLabel(groupe);
  const char* colonnes[] = {"Symbole", "Unité", "Origine", "Extrémité", "Echelle log."};
  for (int c = 0; c < 5; ++c) l->addWidget(new QLabel(QString::fromUtf8(colonnes[c]), groupe), 0, c + 1);
  int ligne = 1;
  // Row 0 holds the headings, which start at column 1 because column 0 carries the axis labels;
  // the axes take rows 1 and 2.
  for (auto [label, nom, unite, origine, extremite, log] :
       {std::tuple{LabelX, NomX, UniteX, EditX0, EditX, logxcb}, std::tuple{LabelY, NomY, UniteY, EditY0, EditY, logycb}}) {
    int c = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{label, nom, unite, origine, extremite, log}) l->addWidget(w, ligne, c++);
    ++ligne;
  }
  racine->addWidget(groupe);
  PolaireCB = new QCheckBox(QString::fromUtf8("Courbe en polaire"), this);
  racine->addWidget(PolaireCB);
  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  racine->addWidget(boutons);
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(PolaireCB, &QCheckBox::toggled, this, [this] { PolaireCBClick(); });
  // toggled fires on a change of state only, so this first call gives the two labels their text.
  PolaireCBClick();
}

void TEchelleBmpDlg::PolaireCBClick() {
  const bool p = PolaireCB->isChecked();
  LabelX->setText(QString::fromUtf8(p ? "angle" : "axe horizontal"));
  LabelY->setText(QString::fromUtf8(p ? "rayon" : "axe vertical"));
  // Hiding a box does not untick it. Saisie may then report a logarithm together with polar, and
  // LitAxes lets polar win.
  logxcb->setVisible(!p);
  logycb->setVisible(!p);
}

void TEchelleBmpDlg::Montre(const Taxes& a) {
  EditX->setText(General5(a.MaxiX));
  EditY->setText(General5(a.MaxiY));
  EditX0->setText(General5(a.MiniX));
  EditY0->setText(General5(a.MiniY));
  // A polar axis is not eLog, so showing polar axes unticks both boxes.
  logxcb->setChecked(a.echelleX == Techelle::eLog);
  logycb->setChecked(a.echelleY == Techelle::eLog);
  PolaireCBClick();
}

TsaisieEchelle TEchelleBmpDlg::Saisie() const {
  auto t = [](const QLineEdit* e) { return e->text().toStdString(); };
  // The order follows the fields of TsaisieEchelle, origin before extremity and X before Y. The
  // first four are strings, so the compiler would accept a swap.
  return {t(EditX0), t(EditX), t(EditY0), t(EditY), logxcb->isChecked(), logycb->isChecked(), PolaireCB->isChecked()};
}

// Signif is left as it was, since the dialog has no field for it.
void TEchelleBmpDlg::LitNoms(TnomsCourbes& n) const {
  n.NomX = NomX->text().toStdString();
  n.NomY = NomY->text().toStdString();
  n.UniteX = UniteX->text().toStdString();
  n.UniteY = UniteY->text().toStdString();
}
