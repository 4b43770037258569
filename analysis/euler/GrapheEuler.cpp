/*
 * Runs the window where recurrence lines typed in a memo become a model drawn over the page's
 * data. Edits and data notices reset etatModele, and the update button blinks. The button, the
 * parameter panels and the step count do not compute themselves: they post a message that event()
 * hands to WMVexCalcul, 1 to compile and lay out the panels, 4 to compute with the model already
 * compiled. Parameter values live in the page, and a typed one counts once ValideParam has stored
 * it. MajModelePermis is lowered around memo changes that are not the user's, such as a new font.
 */
#include "euler/GrapheEuler.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "base/Reglages.h"
#include "base/Services.h"
#include "data/Contexte.h"
#include "data/Grandeur.h"
#include "data/Liaison.h"
#include "data/Page.h"
#include "data/TableGrandeurs.h"
#include "euler/CoordonneesEuler.h"
#include "euler/HoteEuler.h"
#include "euler/MessagesEuler.h"
#include "fit/OptionsModele.h"
#include "formula/Modele.h"
#include "graphvar/ui/fenetre/GrapheVariab.h"
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"
#include "platform/Dialogues.h"
#include "platform/Fenetres.h"
#include "platform/TexteQt.h"
#include "text/FormatNombre.h"
#include "text/LectureNombre.h"
#include "text/Utilitaires.h"
#include "ui/PaintBoxGraphe.h"
#include "units/Unite.h"

using namespace euler;

namespace {
// What FgrapheEuler() returns: null until a window is built, then the latest one built, and null
// again once that one is destroyed.
TFgrapheEuler* gFenetre = nullptr;

// Reserved from Qt at run time, so the number cannot clash with another registered event. event()
// relies on it before casting to TevenementEuler.
const QEvent::Type TypeMessage = static_cast<QEvent::Type>(QEvent::registerEventType());

class TevenementEuler : public QEvent {
public:
  TevenementEuler(int m, int w) : QEvent(TypeMessage), message(m), wParam(w) {}
  int message, wParam;
};

// "<<", "<", ">", ">>", "±", "0" with their factors (the last two are no repeat).
constexpr const char* TextesReglage[6] = {"<<", "<", ">", ">>", "±", "0"};
constexpr const char* HintsReglage[6] = {"/2|Divise le paramètre par 2", "-2%|Diminue le paramètre de 2 %",
                                         "+2%|Augmente le paramètre de 2 %", "x2|Multiplie le paramètre par 2",
                                         "|Changer le signe du paramètre",
                                         "|Affecte comme valeur initiale la valeur expérimentale"};
// The two middle factors are inverses, so one step down undoes one step up: 10 becomes 10.23, then
// 10 again, apart from rounding. There is no sixth factor, because the "0" button goes to
// ZeroParamClick instead.
constexpr double FacteursReglage[5] = {0.5, 1 / 1.023, 1.023, 2, -1};

// The part after "|" of a hint (the status text), or the whole hint.
QString Aide(const char* hint) {
  const QString h = QString::fromUtf8(hint);
  const int k = h.indexOf('|');
  return k < 0 ? h : h.mid(k + 1);
}

QToolButton* Bouton(QWidget* parent, const char* nom, const QString& texte) {
  auto* b = new QToolButton(parent);
  b->setObjectName(nom);
  b->setText(texte);
  b->setAutoRaise(false);
  return b;
}

Tpage* Page() { return ctx().pageCouranteP(); }
}  // namespace

TFgrapheEuler* FgrapheEuler() { return gFenetre; }

TFgrapheEuler::TFgrapheEuler(std::unique_ptr<IHoteEuler> hote, QWidget* parent)
    : QWidget(parent), hote_(std::move(hote)) {
  gFenetre = this;
  setObjectName("FgrapheEuler");
  setWindowTitle(QString::fromUtf8(TxtTitreEuler));
  GraphePrinc = std::make_unique<TgrapheVex>();
  // Asks the first paint to choose the axes and build the curves.
  GraphePrinc->modif = {gmXY};

  auto* principal = new QVBoxLayout(this);
  principal->setContentsMargins(0, 0, 0, 0);
  principal->setSpacing(0);
  auto* barre = new QToolBar(this);
  barre->setObjectName("ToolBarEuler");
  principal->addWidget(barre);
  auto ajoute = [barre](const char* nom, const char* texte, const char* hint) {
    QToolButton* b = Bouton(barre, nom, QString::fromUtf8(texte));
    b->setToolTip(Aide(hint));
    barre->addWidget(b);
    return b;
  };
  CoordonneesBtn = ajoute("CoordonneesBtn", "Coordonnées", "Coordonnées");
  ZommAvantBtn = ajoute("ZommAvantBtn", "Loupe", "Loupe");
  ZoomAutoBtn = ajoute("ZoomAutoBtn", "Echelle auto", "Echelle auto");
  ImprimeBtn = ajoute("ImprimeBtn", "Imprimer", "Imprimer");
  CopierBtn = ajoute("CopierBtn", "Copier graphe", "Copier graphe");
  CopierBtn->setPopupMode(QToolButton::MenuButtonPopup);
  CopierMenu = new QMenu(CopierBtn);
  MetafichierItem = CopierMenu->addAction(qs("copier comme &Métafichier"));
  BitmapItem = CopierMenu->addAction(qs("copier comme &Bitmap"));
  JpegItem = CopierMenu->addAction(qs("copier comme &JPEG"));
  EnregistrerItem = CopierMenu->addAction(qs("&Enregistrer"));
  CopierBtn->setMenu(CopierMenu);
  ToolButton1 = ajoute("ToolButton1", "Aide", "Aide");

  Splitter = new QSplitter(Qt::Horizontal, this);
  Splitter->setObjectName("Splitter");
  Splitter->setChildrenCollapsible(false);
  principal->addWidget(Splitter, 1);
  PanelModele = new QWidget(Splitter);
  PanelModele->setObjectName("PanelModele");
  auto* gauche = new QVBoxLayout(PanelModele);
  gauche->setContentsMargins(2, 2, 2, 2);
  gauche->setSpacing(2);

  auto* entrees = new QHBoxLayout;
  entrees->setSpacing(1);
  auto entree = [&](const char* nom, const QString& texte) {
    QToolButton* b = Bouton(PanelModele, nom, texte);
    // Without focus of its own, the button leaves the memo's cursor where the user put it, and
    // EntreeClick inserts there.
    b->setFocusPolicy(Qt::NoFocus);
    entrees->addWidget(b);
    boutonsEntree.push_back(b);
    // The text is read at the click and not stored now, because MajLabels renames the step,
    // ordinate and abscissa buttons after the current quantities.
    connect(b, &QToolButton::clicked, this, [this, b] { EntreeClick(b->text()); });
    return b;
  };
  entree("IndiceBtn", "[i]");
  entree("IndicePrecBtn", "[i-1]");
  DeltatBtn = entree("DeltatBtn", qs("Δt"));
  VarBtn = entree("VarBtn", "y");
  tBtn = entree("tBtn", "t");
  for (const char* op : {"=", "*", "+", "-"}) entree("", op);
  entrees->addStretch();
  gauche->addLayout(entrees);

  memoModele = new QTextEdit(PanelModele);
  memoModele->setObjectName("memoModele");
  memoModele->setAcceptRichText(false);
  memoModele->setToolTip(Aide(HintMemoModele));
  memoModele->setLineWrapMode(QTextEdit::NoWrap);
  SetPoliceMemo(memoModele);
  memoModele->installEventFilter(this);
  gauche->addWidget(memoModele, 2);

  auto* ligneMaj = new QHBoxLayout;
  MajBtn = Bouton(PanelModele, "MajBtn", QString::fromUtf8(TxtMiseAJour));
  MajBtn->setIcon(IconeCocheRouge(16));
  MajBtn->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  ligneMaj->addWidget(MajBtn);
  NpasMoins = Bouton(PanelModele, "NpasMoins", "");
  NpasMoins->setArrowType(Qt::DownArrow);
  NpasPlus = Bouton(PanelModele, "NpasPlus", "");
  NpasPlus->setArrowType(Qt::UpArrow);
  ligneMaj->addWidget(NpasMoins);
  ligneMaj->addWidget(NpasPlus);
  NbrePasLabel = new QLabel(PanelModele);
  NbrePasLabel->setObjectName("NbrePasLabel");
  ligneMaj->addWidget(NbrePasLabel, 1);
  gauche->addLayout(ligneMaj);
  DeltatLabel = new QLabel(PanelModele);
  DeltatLabel->setObjectName("DeltatLabel");
  gauche->addWidget(DeltatLabel);
  LabelInit = new QLabel(QString::fromUtf8(TxtValeursInitiales), PanelModele);
  LabelInit->hide();
  gauche->addWidget(LabelInit);
  ConstruitPanneaux(PanelModele);
  for (int k = 0; k < 2 * NbrePanneaux; ++k) gauche->addWidget(panneaux[k]);

  auto* groupeResultats = new QGroupBox(QString::fromUtf8(TxtResultatsEuler), PanelModele);
  auto* lr = new QVBoxLayout(groupeResultats);
  lr->setContentsMargins(2, 2, 2, 2);
  memoResultat = new QTextEdit(groupeResultats);
  memoResultat->setObjectName("memoResultat");
  memoResultat->setReadOnly(true);
  lr->addWidget(memoResultat);
  gauche->addWidget(groupeResultats, 1);

  PaintBoxPrinc = new TpaintBoxGraphe(Splitter);
  PaintBoxPrinc->setObjectName("PaintBoxPrinc");
  PaintBoxPrinc->setMouseTracking(true);
  hotePaintBox_ = std::make_unique<THotePaintBox>(*PaintBoxPrinc);
  GraphePrinc->SetHote(hotePaintBox_.get());
  PaintBoxPrinc->SetGraphe(GraphePrinc.get());
  PaintBoxPrinc->dessin = [this](TgrapheVex& g) { Peint(g); };
  PaintBoxPrinc->souris = [this](const TsourisGraphe& s) { Souris(s); };
  Splitter->setStretchFactor(1, 1);
  connect(Splitter, &QSplitter::splitterMoved, this, [this] {
    // a width of the model panel is taken above 200 pixels and below half the window
    const int l = PanelModele->width();
    const int total = Splitter->width();
    // In a splitter 1000 pixels wide, a panel of 350 is kept as the new width; one of 600 is
    // refused and the last accepted width is put back. The max keeps the graph's share at 1 or
    // more.
    if (l > 200 && l < total / 2) largeurModele_ = l;
    else Splitter->setSizes({largeurModele_, std::max(total - largeurModele_, 1)});
  });

  MajTimer = new QTimer(this);
  MajTimer->setInterval(600);
  connect(MajTimer, &QTimer::timeout, this, [this] {
    // Moving the tick from one side of the text to the other at each tick of the timer is what
    // makes the button blink. ClignoteMaj puts it back on the left when it stops.
    majCote_ = !majCote_;
    MajBtn->setLayoutDirection(majCote_ ? Qt::RightToLeft : Qt::LeftToRight);
  });
  minuterie_ = std::make_unique<TminuterieQt>(this);
  minuterie_->tic = [this] { RepeatTimerTimer(); };

  connect(memoModele, &QTextEdit::textChanged, this, [this] { MemoChange(); });
  connect(MajBtn, &QToolButton::clicked, this, [this] { MajBtnClick(); });
  connect(NpasPlus, &QToolButton::clicked, this, [this] { NpasClick(true); });
  connect(NpasMoins, &QToolButton::clicked, this, [this] { NpasClick(false); });
  connect(CoordonneesBtn, &QToolButton::clicked, this, [this] { CoordonneesClick(); });
  connect(ZommAvantBtn, &QToolButton::clicked, this, [this] { LoupeClick(); });
  connect(ZoomAutoBtn, &QToolButton::clicked, this, [this] { ZoomAutoClick(); });
  connect(ImprimeBtn, &QToolButton::clicked, this, [this] { ImprimeClick(); });
  connect(CopierBtn, &QToolButton::clicked, this, [this] { CopierMetafichierClick(); });
  connect(MetafichierItem, &QAction::triggered, this, [this] { CopierMetafichierClick(); });
  connect(BitmapItem, &QAction::triggered, this, [this] { CopierBitmapClick(); });
  connect(JpegItem, &QAction::triggered, this, [this] { CopierBitmapClick(); });
  connect(EnregistrerItem, &QAction::triggered, this, [this] { EnregistrerClick(); });
  connect(ToolButton1, &QToolButton::clicked, this, [this] { hote_->Aide(AideEuler); });

  CoordonneesEuler = new TFcoordonneesEuler(this);
  texteAide = HintMenuLocal;
  PaintBoxPrinc->setToolTip(Aide(HintMenuLocal));
  resize(900, 600);
  Splitter->setSizes({largeurModele_, 640});
  NommeDeltaT();
  SetNbrePas(PasInitial);
  // SetNbrePas has just noted a former step count, but at construction there is none the user has
  // seen.
  oldNbre.clear();
}

// The paint box is a child widget, destroyed by the QWidget base after this class's members, so it
// must let go of the graph before GraphePrinc is freed. The timer's callback holds this window and
// is cut too. gFenetre is cleared only if no later window has taken its place.
TFgrapheEuler::~TFgrapheEuler() {
  if (gFenetre == this) gFenetre = nullptr;
  PaintBoxPrinc->SetGraphe(nullptr);
  if (minuterie_) minuterie_->tic = nullptr;
}

// Builds the panels once, hidden, with their buttons wired. A panel finds its parameter through
// its "tag" property, so the same widgets can serve another parameter later. noms has six entries,
// which 2 * NbrePanneaux must not exceed.
void TFgrapheEuler::ConstruitPanneaux(QWidget* parent) {
  const char* noms[6] = {"Panel6", "Panel7", "Panel8", "Panel9", "Panel11", "Panel10"};
  for (int k = 0; k < 2 * NbrePanneaux; ++k) {
    auto* p = new QGroupBox(parent);
    p->setObjectName(noms[k]);
    auto* l = new QHBoxLayout(p);
    l->setContentsMargins(2, 2, 2, 2);
    l->setSpacing(1);
    auto* edit = new QLineEdit(p);
    edit->setObjectName(QString("editValeur%1").arg(k));
    edit->installEventFilter(this);
    editsPanneau[k] = edit;
    for (int b = 0; b < 6; ++b) {
      QToolButton* bouton = Bouton(p, "", QString::fromUtf8(TextesReglage[b]));
      bouton->setObjectName(QString("Reglage%1_%2").arg(k).arg(b));
      bouton->setToolTip(Aide(HintsReglage[b]));
      bouton->setFocusPolicy(Qt::NoFocus);
      boutonsPanneau[k][b] = bouton;
      if (b == 2) l->addWidget(edit, 1);
      l->addWidget(bouton);
      // The first four buttons repeat while held: pressing starts the timer, releasing stops it.
      // The clicked handler below still gives the single step of a short press, and one more step
      // when a held button is released over itself.
      if (b < 4) {
        connect(bouton, &QToolButton::pressed, this, [this, bouton] { ParamBtnPresse(bouton); });
        connect(bouton, &QToolButton::released, this, [this] {
          if (minuterie_) minuterie_->Arrete();
          TimerButton = nullptr;
        });
      }
      connect(bouton, &QToolButton::clicked, this, [this, p, b] {
        // Read at the click, so the button acts on the parameter the panel shows at that moment.
        const int r = p->property("tag").toInt();
        if (b == 5) ZeroParamClick(r);
        else ModifParam(r, FacteursReglage[b]);
      });
    }
    // textEdited is sent for the user's edits, pasting and deleting included, but not for setText.
    // Values written by the program are therefore not taken for typed ones. paramChange_ remembers
    // which parameter is waiting, for ModifParam.
    connect(edit, &QLineEdit::textEdited, this, [this, p] {
      ValeursParamChange = true;
      paramChange_ = p->property("tag").toInt();
    });
    // Parameters are numbered from 1, so 0 marks a panel with none; ModifParam, ZeroParamClick and
    // ValideParam refuse it.
    p->setProperty("tag", 0);
    p->hide();
    panneaux[k] = p;
  }
}

// Replaces the repeat timer and connects the new one to the same tick. A null timer is accepted:
// holding a button then repeats nothing, and clicks still work.
void TFgrapheEuler::SetMinuterie(std::unique_ptr<IMinuterie> m) {
  minuterie_ = std::move(m);
  if (minuterie_) minuterie_->tic = [this] { RepeatTimerTimer(); };
}

void TFgrapheEuler::showEvent(QShowEvent* e) {
  ImprimeBtn->setVisible(reglages().modulesPermis & (1u << 10));
  // The model has to be compiled again after the window is shown, so the update button is enabled
  // and set blinking.
  etatModele = {};
  MajBtn->setEnabled(true);
  MajBoutonMaj();
  hote_->BoutonEnfonce(true);
  QWidget::showEvent(e);
}

void TFgrapheEuler::closeEvent(QCloseEvent* e) {
  // Closing a widget normally just hides it, so its timers would go on ticking if they were not
  // stopped here.
  MajTimer->stop();
  if (minuterie_) minuterie_->Arrete();
  hote_->BoutonEnfonce(false);
  QWidget::closeEvent(e);
}

// ---------------------------------------------------------------------------------------------------------------
// messages

void TFgrapheEuler::PosteMessage(int message, int wParam) {
  // Posting lets the current handler finish before the computation starts. Qt owns the event and
  // deletes it after delivery; two posts stay two events, so the work is done twice.
  messagesPostes.emplace_back(message, wParam);
  QCoreApplication::postEvent(this, new TevenementEuler(message, wParam));
}

bool TFgrapheEuler::event(QEvent* e) {
  if (e->type() == TypeMessage) {
    const auto* m = static_cast<TevenementEuler*>(e);
    // a failed panel layout is said here, before Qt's loop: it carries no exception
    try {
      if (m->message == WM_VexCalculEuler) WMVexCalcul(m->wParam);
      else if (m->message == WM_VexResultatEuler) WMVexResultat();
    } catch (const EEulerError& erreur) {
      AfficheErreur(erreur.what());
    }
    return true;
  }
  return QWidget::event(e);
}

// With 1, compiles the memo, lays out the panels and may reload the initial values; with 4,
// computes with the model as compiled. Dispose can throw EEulerError, which event() catches.
void TFgrapheEuler::WMVexCalcul(int wParam) {
  if (wParam == 1) {
    if (!Compile()) return;
    if (etatModele.ModeleDefini) {
      Dispose();
      if (changementMemo) {
        if (Tpage* page = Page())
          for (int m = 1; m <= compilation_.nbreModeles; ++m) {
            // The parameter that serves as the model's initial value takes the first measured
            // value of the model's quantity: a column starting 2.5, 2.7 gives 2.5. A model with no
            // such parameter, or whose quantity has no values on this page, is passed over and
            // keeps its own.
            const int r = IndexParam(ParamNormal, compilation_.initiale[m]);
            const Tmodele& mod = *ctx().fonctionTheorique[m];
            const TcodeGrandeur code = CodeGrandeur(mod.addrY);
            if (r < 1 || r > MaxParam || code < 0 || code >= NbreSlots || !page->ValeurVar[code] ||
                page->ValeurVar[code]->empty())
              continue;
            page->ValeurParam[0][r] = (*page->ValeurVar[code])[0];
          }
        // Once the measured values are taken the flag drops, so updating again without typing
        // keeps the initial values the user has adjusted since.
        changementMemo = false;
        for (int r = 1; r <= NbreParamMax; ++r)
          if (editValeur[r] && Page() && r <= ctx().NbreParamNormal())
            editValeur[r]->setText(qs(formatReel(Page()->ValeurParam[0][r])));
      }
      // Gives the keyboard back to where the user was working: the end of the memo, or else the
      // edit of the last parameter touched. The clamp keeps the index valid before any parameter
      // has been used.
      if (memoModele->hasFocus()) memoModele->moveCursor(QTextCursor::End);
      else if (panneaux[NbrePanneaux]->isVisible() && editValeur[std::clamp(ParamEditCourant, 1, NbreParamMax)])
        editValeur[std::clamp(ParamEditCourant, 1, NbreParamMax)]->setFocus();
    } else if (etatModele.PasDeModele) {
      Dispose();
    }
  } else if (wParam == 4) {
    Calcul();
  }
}

// ---------------------------------------------------------------------------------------------------------------
// memo

std::vector<std::string> TFgrapheEuler::LignesMemo() const {
  std::vector<std::string> l;
  for (QTextBlock b = memoModele->document()->begin(); b.isValid(); b = b.next()) l.push_back(b.text().toStdString());
  // An empty document still has one empty block. It is reported as no line at all, so callers do
  // not count a line that nobody typed.
  if (l.size() == 1 && l[0].empty()) l.clear();
  return l;
}

void TFgrapheEuler::SetLignesMemo(const std::vector<std::string>& lignes) {
  QStringList t;
  for (const std::string& l : lignes) t << qs(l);
  // Written with MajModelePermis as it stands, so a new text goes through MemoChange and resets
  // the model. The font change below also sends textChanged, but it is no new model and is
  // shielded.
  memoModele->setPlainText(t.join('\n'));
  const bool permis = MajModelePermis;
  MajModelePermis = false;
  SetPoliceMemo(memoModele);
  MajModelePermis = permis;
}

void TFgrapheEuler::MemoChange() {
  // Reacts to each text change of the memo: the compiled model no longer matches it, so its state,
  // its results and the page's computed flags are dropped until the next update. The test leaves
  // out changes made while MajModelePermis is down.
  if (!MajModelePermis) return;
  auto& c = ctx();
  if (c.NbrePages < 1) {
    // Without a page there is nothing to model and the memo is kept empty. clear() sends
    // textChanged again, so the permission is lowered to stop this method from calling itself.
    MajModelePermis = false;
    memoModele->clear();
    MajModelePermis = true;
    return;
  }
  etatModele = {};
  memoResultat->clear();
  MajBtn->setEnabled(true);
  MajBoutonMaj();
  if (Tpage* page = Page()) {
    page->ModeleCalcule = false;
    page->ModeleErrone = false;
  }
}

void TFgrapheEuler::EntreeClick(const QString& texte) {
  // straight into the memo: the user's clipboard is not touched
  QTextCursor curseur = memoModele->textCursor();
  curseur.insertText(texte);
  memoModele->setTextCursor(curseur);
  memoModele->setFocus();
  // Tells the next compilation to take the initial values from the data again, as typing a
  // printable character does.
  changementMemo = true;
}

bool TFgrapheEuler::eventFilter(QObject* objet, QEvent* e) {
  // Delete belongs to the memo while it has the focus, whatever shortcut the frame gives the key
  if (objet == memoModele && e->type() == QEvent::ShortcutOverride &&
      static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
    e->accept();
    return true;
  }
  if (objet == memoModele && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const bool retour = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    // Return pressed twice in a row starts the update. The first one reaches the editor as a new
    // line, the second is swallowed. oldKey is then reset, so a third Return counts as a first
    // one, and any other key in between breaks the pair.
    if (retour && (oldKey == Qt::Key_Return || oldKey == Qt::Key_Enter)) {
      oldKey = 0;
      MajBtnClick();
      return true;
    }
    oldKey = k->key();
    if (!k->text().isEmpty() && k->text()[0].isPrint()) changementMemo = true;
    return false;
  }
  if (e->type() == QEvent::KeyPress || e->type() == QEvent::FocusOut) {
    for (int k = 0; k < 2 * NbrePanneaux; ++k) {
      if (objet != editsPanneau[k]) continue;
      const int r = panneaux[k]->property("tag").toInt();
      if (e->type() == QEvent::FocusOut) {
        // Leaving the edit takes the typed value. After a move by Tab or an arrow nothing is
        // pending any more, so the value is not computed a second time.
        if (ValeursParamChange) ValideParam(r, true);
        return false;
      }
      return EditKey(r, static_cast<QKeyEvent*>(e));
    }
  }
  return QWidget::eventFilter(objet, e);
}

// Returns true when the key must not reach the edit. Navigation keys first store the typed value,
// then move to the neighbouring parameter; an unreadable value keeps the user in place. Other
// printable characters go through the real number filter.
bool TFgrapheEuler::EditKey(int r, QKeyEvent* k) {
  const int touche = k->key();
  const bool navigation = touche == Qt::Key_Tab || touche == Qt::Key_Return || touche == Qt::Key_Enter ||
                          touche == Qt::Key_Up || touche == Qt::Key_Down || touche == Qt::Key_Backtab;
  if (navigation) {
    if (ValeursParamChange && !ValideParam(r, true)) return true;
    // The moves stop at both ends without wrapping: with 3 parameters, Down on the third stays
    // there, and so does Up on the first.
    const int n = std::min(ctx().NbreParamNormal(), NbreParamMax);
    int suivant = r;
    if ((touche == Qt::Key_Tab || touche == Qt::Key_Return || touche == Qt::Key_Enter || touche == Qt::Key_Down) &&
        r < n)
      suivant = r + 1;
    if ((touche == Qt::Key_Up || touche == Qt::Key_Backtab) && r > 1) suivant = r - 1;
    if (suivant != r && editValeur[suivant] && editValeur[suivant]->isVisible()) editValeur[suivant]->setFocus();
    return true;
  }
  const QString t = k->text();
  // Keys without a printable character, such as Backspace, go straight to the edit, whose
  // textEdited signal then marks the value as pending.
  if (t.isEmpty() || !t[0].isPrint()) return false;
  char32_t c = t.toUcs4().value(0);
  FiltreToucheReel(c);
  if (c == 0) return true;  // refused
  ValeursParamChange = true;
  paramChange_ = r;
  return false;
}

// Takes the text of edit r into the page and the parameter's current value. True means that
// nothing is left pending, also when nothing was; on an unreadable or non-finite number the old
// value stays, the edit gets the focus and the text remains pending. ModifParam passes calcul as
// false, since it posts the computation itself.
bool TFgrapheEuler::ValideParam(int r, bool calcul) {
  Tpage* page = Page();
  if (r < 1 || r > NbreParamMax || !editValeur[r] || !page) return false;
  if (!ValeursParamChange) return true;
  double v;
  try {
    v = GetFloat(editValeur[r]->text().toStdString());
  } catch (const EGetFloatError&) {
    editValeur[r]->setFocus();
    return false;
  }
  if (!std::isfinite(v)) {
    editValeur[r]->setFocus();
    return false;
  }
  page->ValeurParam[0][r] = v;
  if (Tgrandeur* g = Parametre(ParamNormal, r)) g->valeurCourante = v;
  ValeursParamChange = false;
  if (calcul) PosteMessage(WM_VexCalculEuler, 4);
  return true;
}

// Selects the faulty part of the memo so that the user sees it. A line number outside the memo
// leaves the selection as it was.
void TFgrapheEuler::SelectionneErreur(const euler::TerreurMemo& e) {
  QTextBlock b = memoModele->document()->findBlockByNumber(e.ligne);
  if (!b.isValid()) return;
  QTextCursor c(b);
  // the error's place is in characters; the editor counts UTF-16 units
  const std::u32string ligne = VersUtf32(b.text().toStdString());
  // Characters above U+FFFF take two UTF-16 units. If the first character of the line is one of
  // them, column 3 becomes position 2 + 1 + 1 = 4.
  auto unites = [&](int n) {
    int u = 0;
    for (int k = 0; k < n && k < static_cast<int>(ligne.size()); ++k) u += ligne[k] > 0xFFFF ? 2 : 1;
    return u;
  };
  c.setPosition(b.position() + unites(e.colonne));
  c.setPosition(b.position() + unites(e.colonne + e.longueur), QTextCursor::KeepAnchor);
  memoModele->setTextCursor(c);
}

// Blinks only while there is something to click and to see: the button enabled and its panel
// visible. A timer already running is left alone, because starting it again would delay the next
// change at every call.
void TFgrapheEuler::ClignoteMaj(bool actif) {
  if (actif && MajBtn->isEnabled() && PanelModele->isVisible()) {
    if (!MajTimer->isActive()) MajTimer->start();
  } else {
    MajTimer->stop();
    majCote_ = false;
    MajBtn->setLayoutDirection(Qt::LeftToRight);
  }
}

void TFgrapheEuler::MajBoutonMaj() { ClignoteMaj(MajBtn->isEnabled()); }

// ---------------------------------------------------------------------------------------------------------------
// commands

void TFgrapheEuler::MajBtnClick() {
  // The previous curve came from the model about to be replaced, so MajCourbes must stop drawing
  // it.
  oldModeleCalcule = false;
  PosteMessage(WM_VexCalculEuler, 1);
}

// Halving is an integer division, so the two buttons do not always undo each other: 25 goes down
// to 12, then up to 24. SetNbrePas applies the limits.
void TFgrapheEuler::NpasClick(bool monte) { SetNbrePas(monte ? nbrePas * 2 : nbrePas / 2); }

void TFgrapheEuler::SetNbrePas(int a) {
  a = std::clamp(a, PasMini, PasMaxi);
  // Noted before nbrePas is overwritten, as this is the former count.
  oldNbre = "N=" + std::to_string(nbrePas);
  nbrePas = a;
  if (Tgrandeur* dt = grandeur(cDeltaT)) dt->valeurCourante = PasEuler(nbrePas);
  MajLabels();
  // A new step count needs no compilation, just a computation, and only when a model is ready for
  // it.
  if (etatModele.ModeleConstruit && etatModele.ModeleDefini) PosteMessage(WM_VexCalculEuler, 4);
}

void TFgrapheEuler::MajLabels() {
  NommeDeltaT();
  Tgrandeur* dt = grandeur(cDeltaT);
  const Tgrandeur* x = ctx().NbGrandeurs > 0 ? grandeur(0) : nullptr;
  if (dt && x) {
    DeltatBtn->setText(qs(dt->nom));
    tBtn->setText(qs(x->nom));
    DeltatLabel->setText(qs(dt->formatNomEtUnite(PasEuler(nbrePas))));
  }
  const std::string& nomY = GraphePrinc->coordonnee[1].nomY;
  if (!nomY.empty()) VarBtn->setText(qs(nomY));
  NbrePasLabel->setText(QString::fromUtf8(TxtNbrePoints) + QString::number(nbrePas));
}

// Multiplies one parameter and posts the computation. A pending typed value is stored before the
// product: the buttons take no focus, so the edit has not validated it. Typing 5 and then clicking
// "x2" gives 10, and not twice the older value.
void TFgrapheEuler::ModifParam(int r, double facteur) {
  Tpage* page = Page();
  if (!page || r < 1 || r > std::min(ctx().NbreParamNormal(), NbreParamMax)) return;
  ParamEditCourant = r;
  Tgrandeur* g = Parametre(ParamNormal, r);
  // a value typed and not yet taken is taken first, in whichever edit it was typed
  if (ValeursParamChange) ValideParam(paramChange_, false);
  if (g) oldParam = g->formatNomEtUnite(page->ValeurParam[0][r]);
  page->ValeurParam[0][r] *= facteur;
  if (g) g->valeurCourante = page->ValeurParam[0][r];
  PosteMessage(WM_VexCalculEuler, 4);
}

void TFgrapheEuler::ZeroParamClick(int r) {
  Tpage* page = Page();
  if (!page || r < 1 || r > NbreParamMax) return;
  ParamEditCourant = r;
  for (int m = 1; m <= compilation_.nbreModeles; ++m) {
    // Searches the models for those whose initial value is parameter r, and sets it back to the
    // first measured value of their quantity. For a parameter that is no initial value nothing
    // changes, though the computation is still posted.
    if (IndexParam(ParamNormal, compilation_.initiale[m]) != r) continue;
    const TcodeGrandeur code = CodeGrandeur(ctx().fonctionTheorique[m]->addrY);
    if (code < 0 || code >= NbreSlots || !page->ValeurVar[code] || page->ValeurVar[code]->empty()) continue;
    page->ValeurParam[0][r] = (*page->ValeurVar[code])[0];
    if (editValeur[r]) editValeur[r]->setText(qs(formatReel(page->ValeurParam[0][r])));
  }
  PosteMessage(WM_VexCalculEuler, 4);
}

void TFgrapheEuler::ParamBtnPresse(QAbstractButton* b) {
  TimerButton = b;
  // The first delay is 400, and RepeatTimerTimer then goes on with 100, so a short click is not
  // taken for a held button.
  if (minuterie_) minuterie_->Demarre(400);
}

void TFgrapheEuler::RepeatTimerTimer() {
  if (!minuterie_) return;
  // isDown is tested as well as the pointer, so the repeat also ends when the button came up
  // without a release being noticed.
  if (!TimerButton || !TimerButton->isDown()) {
    minuterie_->Arrete();
    return;
  }
  minuterie_->Demarre(100);
  for (int k = 0; k < 2 * NbrePanneaux; ++k)
    for (int b = 0; b < 4; ++b)
      if (boutonsPanneau[k][b] == TimerButton) ModifParam(panneaux[k]->property("tag").toInt(), FacteursReglage[b]);
  // the posted computation and the repaint run between two steps; meanwhile the document stays as it is
  TcalculEnCours enCours;
  // Lets the posted computation run now, so the curve follows while the button is held. A release
  // may be handled in here and clear TimerButton, which is why the button is looked up before this
  // call.
  QCoreApplication::processEvents();
}

void TFgrapheEuler::keyPressEvent(QKeyEvent* e) {
  // Escape drops the magnifier, even in the middle of a drag: with Curseur back to curSelect,
  // Souris no longer treats the moves and the release that follow as a zoom.
  if (e->key() == Qt::Key_Escape && Curseur != curSelect) {
    Curseur = curSelect;
    zoomEnCours = false;
    GraphePrinc->EffaceElastique();
    PaintBoxPrinc->setCursor(Qt::ArrowCursor);
    PaintBoxPrinc->Invalide();
    return;
  }
  if (PaintBoxPrinc->underMouse()) {
    // Over the graph, the arrows move the mouse pointer itself by one pixel, and PageUp and
    // PageDown by ten to the left and right. Reading and setting both use screen coordinates, so
    // nothing is converted.
    QPoint p = QCursor::pos();
    switch (e->key()) {
      case Qt::Key_Left: p.rx() -= 1; break;
      case Qt::Key_Right: p.rx() += 1; break;
      case Qt::Key_Up: p.ry() -= 1; break;
      case Qt::Key_Down: p.ry() += 1; break;
      case Qt::Key_PageUp: p.rx() -= 10; break;
      case Qt::Key_PageDown: p.rx() += 10; break;
      default: QWidget::keyPressEvent(e); return;
    }
    QCursor::setPos(p);
    return;
  }
  QWidget::keyPressEvent(e);
}

// ---------------------------------------------------------------------------------------------------------------
// change notices

void TFgrapheEuler::WMVexMaj(int typeMaj, intptr_t codeMaj) {
  TgrapheVex& g = *GraphePrinc;
  NommeDeltaT();
  // Added before the switch, so the cases that return early after Invalide also get their axes and
  // curves rebuilt by Peint.
  g.modif.ajoute(gmXY);
  Tpage* page = Page();
  switch (typeMaj) {
    case majModele: case majFichier: case majRaz: case majPointCourant: case majUniteParam: case majAvantPage:
      PaintBoxPrinc->Invalide();
      return;
    case majGrandeur:
      if (!etatModele.vide()) {
        etatModele = {};
        MajBtn->setEnabled(true);
        MajBoutonMaj();
      }
      break;
    case majValeur: case majIncertitude: case 16: case majSupprPoints: case majOrigine:
      g.modif.ajoute(gmValeurs);
      MemoChange();
      break;
    case majPageCourante: case majSupprPage:
      // Parameter values belong to the page, so another page needs a new computation but no new
      // compilation.
      if (etatModele.ModeleConstruit && etatModele.ModeleDefini) PosteMessage(WM_VexCalculEuler, 4);
      MajLabels();
      PaintBoxPrinc->Invalide();
      return;
    case majTri:
      // Leaves without a repaint when the window is active; gmXY stays set for the next one.
      if (hote_->FenetreActive()) return;
      break;
    case majPolice: {
      // a new font is no change of the model
      const bool permis = MajModelePermis;
      MajModelePermis = false;
      SetPoliceMemo(memoModele);
      MajModelePermis = permis;
      g.modif = {};
      return;
    }
    case majUniteVariab: etatModele.UniteParamDefinie = false; break;
    case majPointsGraphe: g.modif.ajoute(gmValeurs); break;
    case majNomGrandeur: g.MajNomGr(static_cast<int>(codeMaj)); break;
    case majPagesActives: case majGroupePages:
      g.modif.ajoute(gmOptions);
      g.modif.ajoute(gmXY);
      break;
    case majPreferences: ImprimeBtn->setVisible(reglages().modulesPermis & (1u << 10)); return;
    case majOptionsGraphe: {
      const TsetOptionGraphe& d = reglagesGraphe().OptionGrapheDefaut;
      for (ToptionGraphe o : {OgQuadrillage, OgZeroGradue}) {
        if (d.contient(o)) g.OptionGraphe.ajoute(o);
        else g.OptionGraphe.retire(o);
      }
      break;
    }
    default: break;
  }
  // common end
  MajLabels();
  // MemoChange has done this for most of these notices, but not for majPages, and it does nothing
  // while MajModelePermis is down. The page's computed flags are therefore dropped here in any
  // case.
  if (page && (typeMaj == majValeur || typeMaj == majPages || typeMaj == majIncertitude || typeMaj == 16)) {
    page->ModeleCalcule = false;
    page->ModeleErrone = false;
  }
  if (typeMaj == majPages || typeMaj == majGroupePages) {
    // This method can be called outside event(), whose handler would then not be there to report a
    // failed panel layout.
    try {
      Dispose();
    } catch (const EEulerError& e) {
      AfficheErreur(e.what());
    }
    g.modif.ajoute(gmValeurModele);
  }
  if (typeMaj == majPointsGraphe) {
    if (page) page->ModeleCalcule = false;
    etatModele = {};
  }
  PaintBoxPrinc->Invalide();
}
