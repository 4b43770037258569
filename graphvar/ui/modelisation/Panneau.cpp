// The modelling panel: the model memo and its compilation, the fit command, the parameter rows with their nudges,
// auto-repeat and keys, the coloured result lines with their hints, and the few commands of the model (initial
// values of differential models, intersections, angle unit, automatic drawing, origin of the abscissa).
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QTableWidget>
#include "ui/PaintBoxGraphe.h"
#include <cmath>

#include "base/Reglages.h"
#include "base/Services.h"
#include "calc/Definitions.h"
#include "data/Sauvegarde.h"
#include "data/Liaison.h"
#include "data/TableGrandeurs.h"
#include "fit/OptionsModele.h"
#include "formula/Compilation.h"
#include "model/ReglagesGraphe.h"
#include "platform/CouleursQt.h"
#include "platform/GripSplitter.h"
#include "platform/Dialogues.h"
#include "platform/Fenetres.h"
#include "platform/TexteQt.h"
#include "platform/UniteInsecable.h"
#include "text/FormatNombre.h"
#include "text/LectureNombre.h"
#include "graphvar/ui/modelisation/EditeurReel.h"
#include "text/Utilitaires.h"
#include "graphvar/ui/fenetre/GrapheVariab.h"
#include "graphvar/ui/dialogues/PositionsDlg.h"
#include "graphvar/ui/outils/Hints.h"
#include "graphvar/ui/fenetre/MessagesGrapheVariab.h"
#include "graphvar/ui/animation/PanneauAnimation.h"

namespace {

// The index k of this table is shared by Textes, Hints, the object names and boutonsParam[p][k],
// so the five entries must keep the same order everywhere. The steps pair up as inverses: 2 undoes
// 0.5, and 1.023 undoes 1 / 1.023 up to rounding. Since each button multiplies, a parameter equal
// to 0 stays at 0.
constexpr double Facteurs[5] = {0.5, 1 / 1.023, 1.023, 2, -1};
const char* const Textes[5] = {TxtMoinsRapide, TxtMoins, TxtPlus, TxtPlusRapide, TxtSigne};
const char* const Hints[5] = {HintMoinsRapide, HintMoins, HintPlus, HintPlusRapide, HintSigne};


// Lets the window's events run between two iterations of a fit.
class TpompeFenetre : public IProgression {
public:
  // User input is handled here too, so a click can arrive in the middle of a fit; the occupe flag
  // set by LanceAjustement is what turns away a second fit. The 20 ms limit keeps a long queue
  // from stalling the iterations.
  bool Pompe() override {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return false;
  }
};

}  // namespace

// The newline goes before each line but the first, so nothing trails: "a" and "b" give "a\nb", and
// an empty list gives an empty text.
std::string JoinLignes(const std::vector<std::string>& lignes) {
  std::string t;
  for (size_t i = 0; i < lignes.size(); ++i) t += (i ? "\n" : "") + lignes[i];
  return t;
}

// Builds the panel from top to bottom: buttons, model memo, automatic drawing box, parameter rows,
// results. It must run before the panel's other methods, which use these widgets without testing
// them.
void TFgrapheVariab::ConstruitPanneauModele() {
  PanelModele = new QWidget(this);
  PanelModele->setObjectName("PanelModele");
  PanelModele->setMinimumWidth(0);
  auto* l = new QVBoxLayout(PanelModele);
  l->setContentsMargins(2, 2, 2, 2);
  l->setSpacing(2);

  Panel1 = new QWidget(PanelModele);
  Panel1->setObjectName("Panel1");
  auto* lb = new QHBoxLayout(Panel1);
  lb->setContentsMargins(0, 0, 0, 0);
  lb->setSpacing(2);
  auto bouton = [this, lb](const char* nom, const char* texte) {
    auto* b = new QToolButton(Panel1);
    b->setObjectName(nom);
    b->setText(QString::fromUtf8(texte));
    lb->addWidget(b);
    return b;
  };
  AjusteBtn = bouton("AjusteBtn", TxtAjuster);
  MajBtn = bouton("MajBtn", TxtMaj);
  // the "coche rouge" the results tell the user to click
  MajBtn->setIcon(IconeCocheRouge());
  MajBtn->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  Hint(MajBtn, HintMaj);
  // Starts disabled; ActiveMajBtn switches it afterwards.
  MajBtn->setEnabled(false);
  InitEquaDiffBtn = bouton("InitEquaDiffBtn", TxtEquaDiff);
  InitEquaDiffBtn->hide();
  TrigoBtn = bouton("TrigoBtn", TxtAngle);
  lb->addStretch(1);
  TrigoLabel = new QLabel(Panel1);
  TrigoLabel->setObjectName("TrigoLabel");
  TrigoLabel->hide();
  l->addWidget(Panel1);
  connect(AjusteBtn, &QToolButton::clicked, this, [this] { AjusteBtnClick(); });
  connect(MajBtn, &QToolButton::clicked, this, [this] { MajBtnClick(); });
  connect(InitEquaDiffBtn, &QToolButton::clicked, this, [this] { InitEquaDiffBtnClick(); });
  connect(TrigoBtn, &QToolButton::clicked, this, [this] { TrigoBtnClick(); });

  MemoModeleGB = new QGroupBox(QString::fromUtf8(TxtModeleMemo), PanelModele);
  MemoModeleGB->setObjectName("MemoModeleGB");
  auto* lm = new QVBoxLayout(MemoModeleGB);
  lm->setContentsMargins(2, 2, 2, 2);
  memoModele = new QTextEdit(MemoModeleGB);
  memoModele->setObjectName("memoModele");
  memoModele->setAcceptRichText(false);
  memoModele->setLineWrapMode(QTextEdit::NoWrap);
  memoModele->installEventFilter(this);
  lm->addWidget(memoModele);
  l->addWidget(MemoModeleGB);
  connect(memoModele, &QTextEdit::textChanged, this, [this] {
    // RemplaceLignesModele clears this flag while it writes the memo, so text set by the program
    // is not taken for a hand edit.
    if (!modelisation.MajModelePermis) return;
    // the text edited by hand: no longer the graphical models' own
    IsModeleVarevo = false;
    modelisation.MemoModeleChange();
    if (modelisation.MajModelePermis) MajResultats();
  });

  TraceAutoCB = new QCheckBox(QString::fromUtf8(TxtTraceAuto), PanelModele);
  TraceAutoCB->setObjectName("TraceAutoCB");
  TraceAutoCB->setChecked(true);
  l->addWidget(TraceAutoCB);
  // Connected to clicked and not toggled: the setChecked in MajPanneauModele then updates the box
  // without running TraceAutoBtnClick.
  connect(TraceAutoCB, &QCheckBox::clicked, this, [this] { TraceAutoBtnClick(); });

  PanelAjuste = new QWidget(PanelModele);
  PanelAjuste->setObjectName("PanelAjuste");
  auto* lp = new QVBoxLayout(PanelAjuste);
  lp->setContentsMargins(0, 0, 0, 0);
  lp->setSpacing(1);
  // Rows are numbered from 1, like the parameters, and all MaxParam of them are built once and
  // hidden. AfficheParametre and CacheParametre later show or hide them. The "tag" property
  // carries p, which is how FiltrePanneau, AjusteBtnClick and RepeatTimerTimer get back from a
  // widget to its parameter.
  for (int p = 1; p <= MaxParam; ++p) {
    auto* rangee = new QWidget(PanelAjuste);
    rangee->setObjectName(QString("panelParam%1").arg(p));
    rangee->setProperty("tag", p);
    auto* lr = new QHBoxLayout(rangee);
    lr->setContentsMargins(0, 0, 0, 0);
    lr->setSpacing(1);
    labelParam[p] = new QLabel(rangee);
    labelParam[p]->setObjectName(QString("LabelParam%1").arg(p));
    labelParam[p]->setMinimumWidth(28);
    lr->addWidget(labelParam[p]);
    for (int k = 0; k < 5; ++k) {
      auto* b = new QToolButton(rangee);
      b->setText(QString::fromUtf8(Textes[k]));
      b->setProperty("tag", p);
      b->setAutoRaise(false);
      Hint(b, Hints[k]);
      static const char* const noms[5] = {"MoinsRapideBtn", "MoinsBtn", "PlusBtn", "PlusRapideBtn", "SigneBtn"};
      b->setObjectName(QString("%1%2").arg(noms[k]).arg(p));
      boutonsParam[p][k] = b;
      connect(b, &QToolButton::clicked, this, [this, p, k] { ModifParam(p, Facteurs[k]); });
      // the sign button does not repeat
      if (k < 4) b->installEventFilter(this);
    }
    editValeur[p] = new QLineEdit(QString::fromUtf8(TxtValeurInitiale), rangee);
    editValeur[p]->setObjectName(QString("EditValeur%1").arg(p));
    editValeur[p]->setProperty("tag", p);
    editValeur[p]->installEventFilter(this);
    // room for a value such as -1,2345E-05
    editValeur[p]->setMinimumWidth(editValeur[p]->fontMetrics().horizontalAdvance("-1,2345E-05") + 10);
    // from left to right: <<, <, the value, >, >>, ±
    lr->addWidget(boutonsParam[p][0]);
    lr->addWidget(boutonsParam[p][1]);
    lr->addWidget(editValeur[p], 1);
    lr->addWidget(boutonsParam[p][2]);
    lr->addWidget(boutonsParam[p][3]);
    lr->addWidget(boutonsParam[p][4]);
    panelParam[p] = rangee;
    lp->addWidget(rangee);
    rangee->hide();
  }
  lp->addStretch(1);
  l->addWidget(PanelAjuste);

  auto* resultats = new QGroupBox(QString::fromUtf8(TxtResultats), PanelModele);
  auto* lres = new QVBoxLayout(resultats);
  lres->setContentsMargins(2, 2, 2, 2);
  memoResultat = new QTextEdit(resultats);
  memoResultat->setObjectName("memoResultat");
  memoResultat->setReadOnly(true);
  memoResultat->setLineWrapMode(QTextEdit::WidgetWidth);
  // Tool tip events of a scrolling text reach its viewport, so the filter goes there and not on
  // the QTextEdit itself.
  memoResultat->viewport()->installEventFilter(this);
  lres->addWidget(memoResultat);
  l->addWidget(resultats, 1);
  PanelModele->resize(230, 400);
}

// ---------------------------------------------------------------------------------------------------------------
// showing the panel

bool TFgrapheVariab::PanneauModeleOuvert() { return PanelModele->isVisibleTo(this); }

// Shows or hides the panel. An opening that is refused turns into a request to close: with the
// splitter locked, calling this with true closes a panel that is open and leaves a closed one
// closed.
void TFgrapheVariab::AfficheModelisation(bool visible) {
  if (visible && !Graphes[1]->grapheOK && ctx().NbrePages == 0) visible = false;
  if (visible && !SplitterModele->isEnabled()) visible = false;  // locked during an animation
  // Nothing changes on screen, so the contents are refreshed without a new layout or a redraw of
  // the graphs.
  if (visible == PanneauModeleOuvert()) {
    MajPanneauModele();
    return;
  }
  PanelModele->setVisible(visible);
  // opened at its last width, at least its minimum
  SplitterModele->SetSnapped(!visible);
  // The width left to the graphs has changed, so all three are marked before MiseEnPage and the
  // redraw.
  for (int i = 1; i <= 3; ++i) Graphes[i]->modif.ajoute(gmXY);
  MajPanneauModele();
  MiseEnPage();
  RedessineGraphes();
}

// Brings the menu item, the button and the panel's contents in line with whether the panel is
// open. The last steps are ordered: the model is defined first, then its parameters are shown,
// then the heights are shared out from the number of parameters.
void TFgrapheVariab::MajPanneauModele() {
  const bool ouvert = PanneauModeleOuvert();
  if (PanelAnimation) PanelAnimation->AutoriseAnimation(true);
  ModelisationItem->setChecked(ouvert);
  ModeleBtn->setChecked(ouvert);
  if (!ouvert) {
    // With the panel closed and a model defined, the curves of graph 1 are set to show both points
    // and a line, the line being the model's.
    if (etatModele.contient(ModeleDefini)) {
      TgrapheVex& g = *Graphes[1];
      for (int i = 1; i <= g.NbreOrdonnee; ++i) {
        g.coordonnee[i].Trace.ajoute(trLigne);
        g.coordonnee[i].Trace.ajoute(trPoint);
        g.coordonnee[i].Ligne = LiModele;
      }
    }
    return;
  }
  TraceAutoCB->setChecked(!Graphes[1]->OptionModele.contient(OmManuel));
  modelisation.verifGraphe = false;
  // A model already defined is not compiled again. Otherwise the memo is compiled, provided that
  // it holds more than blanks and that there is at least one page.
  if (etatModele.contient(ModeleDefini)) MajMenusModele();
  else if (!memoModele->toPlainText().trimmed().isEmpty() && ctx().NbrePages > 0) modelisation.DefinitModeles();
  modelisation.AfficheParametres();
  AjustePanneauModele();
  memoModele->setFocus();
}

// ---------------------------------------------------------------------------------------------------------------
// model text and fit

void TFgrapheVariab::MajBtnClick() { PosteMessage(WM_VexCalculGraphe, 1); }

void TFgrapheVariab::ValideModele() {
  // The focus is noted before compiling because later steps can move it, as SelectionneModele does
  // when it selects a piece of the model text.
  const bool memoActif = memoModele->hasFocus();
  modelisation.DefinitModeles();
  if (etatModele.contient(ModeleDefini)) {
    // With this option on, a model found to be linear is fitted at once. ModeleLineaire is read
    // after ConstruitModeles, and the return leaves the majModele notice below unsent on this
    // path.
    if (optionsModele().AjustageAutoLin) {
      modelisation.ConstruitModeles();
      if (etatModele.contient(ModeleLineaire)) {
        LanceAjustement(true);
        return;
      }
    }
    EnvoieMaj(majModele, 0);
    // Someone typing in the memo goes on typing at its end; otherwise the focus goes to the
    // current parameter's value.
    if (memoActif) {
      QTextCursor fin = memoModele->textCursor();
      fin.movePosition(QTextCursor::End);
      memoModele->setTextCursor(fin);
      memoModele->setFocus();
    } else if (PanneauModeleOuvert()) {
      FocusParametre();
    }
  } else if (etatModele.contient(PasDeModele)) {
    EnvoieMaj(majModele, 0);
  }
}

void TFgrapheVariab::AjusteBtnClick() {
  // a fit already under way: this one is refused, the first goes on
  if (occupe) return;
  QWidget* focus = QApplication::focusWidget();
  // A widget without a "tag" gives 0, which is no parameter. The nudge buttons carry the same tag
  // as the edit of their row, hence the comparison with editValeur[p] on the next line.
  const int p = focus ? focus->property("tag").toInt() : 0;
  // The value being typed becomes the starting value of the fit. No recompute is posted, since the
  // fit follows at once. Text that does not read leaves the former value in place and the fit
  // still runs.
  if (p >= 1 && p <= MaxParam && focus == editValeur[p]) ValideParam(p, false);
  LanceAjustement(true);
}

// Runs AjusteModeles with the window kept alive, then redraws. A call with ajuster false is
// dropped when the drawing is manual or the panel closed; a call with true passes both tests. Both
// need a current page.
void TFgrapheVariab::LanceAjustement(bool ajuster) {
  if (occupe) return;
  if (!ajuster && (Graphes[1]->OptionModele.contient(OmManuel) || !PanneauModeleOuvert())) return;
  auto& c = ctx();
  if (!c.pageCouranteP()) return;
  // the document stays as it is while the fit lets events run
  occupe = true;
  {
    TcalculEnCours enCours;
    TpompeFenetre pompe;
    // Declared after pompe, so it is destroyed before it: the progression object outlives the
    // holder that refers to it, also when an exception leaves the block.
    TServicePose pose(services().progression, static_cast<IProgression*>(&pompe));
    try {
      modelisation.AjusteModeles(ajuster);
    } catch (...) {
      // The flag has to fall on this way out as well, or AjusteBtnClick and LanceAjustement would
      // refuse each later fit.
      occupe = false;
      throw;
    }
  }
  occupe = false;
  ++generation_;
  // The model's values have changed on the three graphs. The residuals are redone before the
  // redraw, so that both appear together.
  for (int i = 1; i <= 3; ++i) Graphes[i]->modif.ajoute(gmValeurModele);
  if (ResidusItem->isChecked() && PanneauModeleOuvert()) TraceResidus();
  RedessineGraphes();
}

// Posted as a message; events run between two iterations through TpompeFenetre, so the number can
// be handled while the fit goes on.
void TFgrapheVariab::Iteration(int iteration) { PosteMessage(WM_VexIteration, iteration); }

// ---------------------------------------------------------------------------------------------------------------
// parameter rows

bool TFgrapheVariab::ValideParam(int p, bool maj) {
  // only the row that was typed in: another row's text is its value rounded for display
  if (!ValeursParamChange || p < 1 || p > MaxParam || p != paramChange_) return true;
  // From here on there is typed text to read. A return of false means that this text was refused,
  // while true also covers the case where nothing was waiting.
  Tpage* page = ctx().pageCouranteP();
  double v = 0;
  try {
    v = GetFloat(editValeur[p]->text().toStdString());
  } catch (const EGetFloatError&) {
    // no message: the value stays, the edit keeps the focus
    editValeur[p]->setFocus();
    return false;
  }
  // A text can read without error and still give a number that is not valid; it is refused in the
  // same way.
  if (!isReelValide(v)) {
    editValeur[p]->setFocus();
    return false;
  }
  if (page) page->ValeurParam[0][p] = v;
  if (maj) PosteMessage(WM_VexCalculGraphe, 4);
  // Cleared on success alone. After a refusal the text is still waiting and is read again at the
  // next key, click or loss of focus that calls this method.
  ValeursParamChange = false;
  return true;
}

void TFgrapheVariab::ModifParam(int p, double coeff) {
  Tpage* page = ctx().pageCouranteP();
  if (!page || p < 1 || p > MaxParam) return;
  ParamEditCourant = p;
  // Typed text is taken first, from the row it was typed in, which may be another than p. With 3
  // just typed in row p, a click on the 2 button then gives 6 and not twice the former value.
  if (ValeursParamChange) ValideParam(paramChange_, true);
  page->ValeurParam[0][p] *= coeff;
  // With automatic drawing the posted recompute follows; without it the rows alone are refreshed
  // and the curve waits.
  if (TraceAutoCB->isChecked()) PosteMessage(WM_VexCalculGraphe, 4);
  else modelisation.AfficheParametres();
}

// The press only arms the timer. The first delay is longer than the following ones (400, then
// 100), so a short click is over before repeating starts and gives a single step, through the
// clicked signal on release.
void TFgrapheVariab::ParamBtnMouseDown(QAbstractButton* b) {
  TimerButton = b;
  if (minuterie_) minuterie_->Demarre(400);
}

void TFgrapheVariab::RepeatTimerTimer() {
  if (!minuterie_) return;
  // isDown also turns false when the mouse is dragged off the button while pressed, and the repeat
  // then stops.
  if (TimerButton && TimerButton->isDown()) {
    minuterie_->Demarre(100);
    const int p = TimerButton->property("tag").toInt();
    // Finds which of the four repeating buttons is held, to pick its factor. The clamp keeps the
    // row index within the array whatever the tag holds.
    for (int k = 0; k < 4; ++k)
      if (boutonsParam[std::clamp(p, 1, MaxParam)][k] == TimerButton) ModifParam(p, Facteurs[k]);
    // the posted recompute and the repaint run between two steps; meanwhile the document stays as it is
    TcalculEnCours enCours;
    QCoreApplication::processEvents();
  } else {
    minuterie_->Arrete();
  }
}

// Returns true when the key has been dealt with and must not reach the edit. A navigation key
// first validates the row, then moves the focus.
bool TFgrapheVariab::EditValeurKeyDown(int p, int touche) {
  if (isToucheNavigation(touche)) {
    // text that does not read keeps the focus where it is
    if (!ValideParam(p, true)) return true;
    // Rows beyond the model's parameters are hidden and must not get the focus. With 3 parameters,
    // Down in row 3 validates and stays there, as does Up in row 1.
    const int n = std::clamp(ctx().NbreParamNormal(), 0, MaxParam);
    switch (touche) {
      case Qt::Key_Tab:
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Down:
        if (p + 1 <= n) editValeur[p + 1]->setFocus();
        break;
      case Qt::Key_Up:
        if (p >= 2) editValeur[p - 1]->setFocus();
        break;
      default: break;
    }
    return true;
  }
  if (touche == Qt::Key_F9) {
    AfficheModelisation(!PanneauModeleOuvert());
    return true;
  }
  return false;
}

// Handles the events of the memo, the results and the parameter rows. Returning true swallows the
// event; returning false lets the widget treat it as usual.
bool TFgrapheVariab::FiltrePanneau(QObject* objet, QEvent* e) {
  // the model memo: the keypad's Enter takes the text into account; any key empties the model state
  if (objet == memoModele && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    etatModele.vide();
    // The main keyboard's key is Qt::Key_Return and falls through, so it still starts a new line
    // in the memo; the keypad's key is Qt::Key_Enter with the keypad modifier.
    if (k->key() == Qt::Key_Enter && (k->modifiers() & Qt::KeypadModifier)) {
      MajBtnClick();
      return true;
    }
    return false;
  }
  // the hint of the result line under the mouse
  if (objet == memoResultat->viewport() && e->type() == QEvent::ToolTip)
    return HintLigne(memoResultat, static_cast<QHelpEvent*>(e), hintMemoResultat);
  // Untagged objects give 0 and leave here, so the code below can index the parameter arrays with
  // p.
  const int p = objet->property("tag").toInt();
  if (p < 1 || p > MaxParam) return false;
  if (objet == editValeur[p]) {
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      // Navigation and F9 come first; the other keys go to ToucheReel. Its callback marks this row
      // as the one with typed text, which ValideParam requires before it reads anything.
      if (EditValeurKeyDown(p, k->key())) return true;
      return ToucheReel(editValeur[p], k, [this, p] {
        ValeursParamChange = true;
        paramChange_ = p;
      });
    }
    // Leaving the edit by the mouse validates it too. The event still goes on to the edit, which
    // needs it for its own state.
    if (e->type() == QEvent::FocusOut) ValideParam(p, true);
    return false;
  }
  // The presses are only observed: false is returned below, so the button still goes down and
  // emits clicked, which makes the step of a short click.
  if (auto* b = qobject_cast<QAbstractButton*>(objet)) {
    if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
      ParamBtnMouseDown(b);
    else if (e->type() == QEvent::MouseButtonRelease && minuterie_)
      minuterie_->Arrete();
  }
  return false;
}

void TFgrapheVariab::FocusParametre() {
  const int n = std::clamp(ctx().NbreParamNormal(), 0, MaxParam);
  // Typing in the memo empties the model state, so the focus is not taken away from a text that
  // has not been compiled again.
  if (!panelParam[1]->isVisibleTo(this) || n <= 0 || etatModele.estVide() || etatModele.contient(PasDeModele)) return;
  // The row last nudged may no longer exist in a new model: row 5 with 3 parameters becomes row 3.
  ParamEditCourant = std::clamp(ParamEditCourant, 1, n);
  editValeur[ParamEditCourant]->setFocus();
}

// Shares the panel's height between the memo and the parameter rows, keeping 76 for the results
// where possible. With a font height of 16 and three lines the memo wants (16 + 4) * 5 + 20 = 120;
// with a point size of 9 and three rows of 24 the parameters want 9 + 72 + 28 = 109. A height of
// 400 holds both.
void TFgrapheVariab::AjustePanneauModele() {
  Panel1->setFixedHeight(TrigoLabel->isVisible() ? 42 : 28);
  const int dispo = PanelModele->height();
  const int lignes = std::max(memoModele->document()->blockCount(), 3);
  int memoH = (std::abs(memoModele->fontMetrics().height()) + 4) * (lignes + 2) + 20;
  const int n = std::max(std::clamp(ctx().NbreParamNormal(), 0, MaxParam), 3);
  const int rangee = panelParam[1]->sizeHint().height();
  int paramH = editValeur[1]->font().pointSize() + n * rangee + Panel1->height();
  // Same figures with a height of 280: 51 would be left, so the parameters drop to 280 - 120 - 76
  // = 84. With a height of 250 they would drop to 54, too little, so memo and parameters get a
  // third each, 83.
  if (dispo - memoH - paramH < 76) {
    paramH = dispo - memoH - 76;
    if (paramH <= 76) {
      memoH = dispo / 3;
      paramH = memoH;
    }
  }
  MemoModeleGB->setFixedHeight(std::max(memoH, 40));
  PanelAjuste->setFixedHeight(std::max(paramH, 40));
}

void TFgrapheVariab::PoliceMemos() {
  SetPoliceMemo(memoModele);
  SetPoliceMemo(memoResultat);
  // The memo's height is computed from its font. A closed panel can wait, since MajPanneauModele
  // does the same on opening.
  if (PanneauModeleOuvert()) AjustePanneauModele();
}

// ---------------------------------------------------------------------------------------------------------------
// IHoteModelisation

std::vector<std::string> TFgrapheVariab::LignesModele() {
  std::vector<std::string> l;
  for (const QString& s : memoModele->toPlainText().split('\n')) l.push_back(s.toStdString());
  // Splitting an empty text gives one empty line; it is turned into an empty list. A memo holding
  // blank lines keeps them, so line numbers still match the editor.
  if (l.size() == 1 && l[0].empty()) l.clear();
  return l;
}

// setPlainText emits textChanged before it returns, so the flag is down during the call. The
// former value is put back, not true, so that a caller who had already lowered it finds it
// unchanged.
void TFgrapheVariab::RemplaceLignesModele(const std::vector<std::string>& lignes) {
  const bool permis = modelisation.MajModelePermis;
  modelisation.MajModelePermis = false;
  memoModele->setPlainText(qs(JoinLignes(lignes)));
  modelisation.MajModelePermis = permis;
}

void TFgrapheVariab::SelectionneModele(int ligne, int debut, int longueur) {
  // A negative line number selects in the first line; one past the end finds no block and nothing
  // is selected.
  QTextBlock b = memoModele->document()->findBlockByNumber(std::max(ligne, 0));
  if (!b.isValid()) return;
  // characters of the line to positions of the editor (UTF-16)
  const QString texte = b.text();
  const QList<uint> points = texte.toUcs4();
  // Converts a count of characters into a count of UTF-16 units: a character above 0xFFFF takes
  // two, so after one of these the position for car = 1 is 2. A count beyond the line stops at its
  // end.
  auto position = [&](int car) {
    int u = 0;
    for (int i = 0; i < std::min(car, static_cast<int>(points.size())); ++i) u += points[i] > 0xFFFF ? 2 : 1;
    return u;
  };
  QTextCursor c(b);
  c.setPosition(b.position() + position(debut));
  c.setPosition(b.position() + position(debut + longueur), QTextCursor::KeepAnchor);
  memoModele->setTextCursor(c);
  if (memoModele->isVisible()) memoModele->setFocus();
}

void TFgrapheVariab::FocusModele() {
  if (memoModele->isVisible()) memoModele->setFocus();
}

bool TFgrapheVariab::GrilleStatistiqueVisible() { return StatGrid->isVisibleTo(this); }

// Qt stacks override cursors, so each call with true needs its own call with false.
void TFgrapheVariab::Sablier(bool actif) {
  if (actif) QApplication::setOverrideCursor(Qt::WaitCursor);
  else QApplication::restoreOverrideCursor();
}

void TFgrapheVariab::ActivePanelAjuste(bool actif) {
  // a button held down keeps repeating: disabling it would release it
  if (!actif && minuterie_ && minuterie_->Actif()) return;
  PanelAjuste->setEnabled(actif);
}
void TFgrapheVariab::ActiveMajBtn(bool actif) { MajBtn->setEnabled(actif); }

void TFgrapheVariab::BoutonEquaDiff(bool visible, const std::string& hint) {
  InitEquaDiffBtn->setVisible(visible);
  InitEquaDiffBtn->setToolTip(qs(hint).remove('|'));
}

void TFgrapheVariab::TrigoVisible(bool visible) { TrigoLabel->setVisible(visible); }

void TFgrapheVariab::MajMenusModele() {
  // the items that save the parameters or put the model in the title come with their own dialogs
}

void TFgrapheVariab::AfficheParametre(int p, const std::string& nom, const std::string& valeur) {
  if (p < 1 || p > MaxParam) return;
  labelParam[p]->setText(qs(nom));
  // a value being typed stays as typed
  if (!(ValeursParamChange && editValeur[p]->hasFocus())) {
    editValeur[p]->setText(qs(valeur));
    // a value wider than the box shows its first digits, not its tail
    editValeur[p]->setCursorPosition(0);
  }
  panelParam[p]->show();
}

void TFgrapheVariab::CacheParametre(int p) {
  if (p >= 1 && p <= MaxParam) panelParam[p]->hide();
}

// Writes one block per result and one hint beside it, in the same order, which lets HintLigne find
// the hint from the line under the mouse. A result text holding a newline would put the two out of
// step.
void TFgrapheVariab::MajResultats() {
  memoResultat->clear();
  hintMemoResultat.clear();
  QTextCursor c(memoResultat->document());
  bool premiere = true;
  for (const TligneResultat& l : modelisation.Resultats) {
    // The block is opened before each result except the first, so the memo has no empty line at
    // its end.
    if (!premiere) c.insertBlock();
    premiere = false;
    QTextCharFormat f;
    f.setForeground(VersQColor(l.couleur));
    c.insertText(UniteInsecable(qs(l.texte)), f);
    hintMemoResultat.push_back(l.hint);
  }
}

void TFgrapheVariab::QuitteOutilModeleGraphique() {
  if (Curseur == curModeleGr) SetCurseur(curSelect);
}

TOptionModeleGraphe TFgrapheVariab::OptionModele() {
  const TsetOptionModele& o = Graphes[1]->OptionModele;
  return {o.contient(OmEchelle), o.contient(OmExtrapole), o.contient(OmManuel)};
}

// There are three entries whatever is shown, entry i - 1 for graph i. Hidden graphs 2 and 3 get
// empty names, and graph 1 counts as shown.
std::vector<TCoordonneeGraphe> TFgrapheVariab::PremieresCoordonnees() {
  std::vector<TCoordonneeGraphe> r;
  for (int i = 1; i <= 3; ++i) {
    const bool montre = i == 1 || PaintBox[i]->isVisibleTo(this);
    const TCoordonnee& co = Graphes[i]->coordonnee[1];
    r.push_back(montre ? TCoordonneeGraphe{co.nomX, co.nomY} : TCoordonneeGraphe{});
  }
  return r;
}

void TFgrapheVariab::ChangeCoordonnees(int graphe, const std::vector<TCoordonneeGraphe>& coordonnees) {
  if (graphe < 1 || graphe > 3) return;
  TgrapheVex& g = *Graphes[graphe];
  // The graph counts its coordinates from 1 and the list from 0. Places beyond the list are
  // emptied: two given pairs fill 1 and 2 and clear the rest, so no former curve stays.
  for (int i = 1; i <= MaxOrdonnee; ++i) {
    const bool donne = i <= static_cast<int>(coordonnees.size());
    g.coordonnee[i].nomX = donne ? coordonnees[i - 1].nomX : std::string();
    g.coordonnee[i].nomY = donne ? coordonnees[i - 1].nomY : std::string();
  }
  g.modif.ajoute(gmXY);
  RedessineGraphe(graphe);
}

void TFgrapheVariab::ModeleModifie() {
  ++generation_;
  for (int i = 1; i <= 3; ++i) Graphes[i]->modif.ajoute(gmModele);
  RedessineGraphes();
}

std::string TFgrapheVariab::NomAbscisseGraphe1() { return Graphes[1]->coordonnee[1].nomX; }

// Marks the scale of graph 1 as undefined; no redraw is asked for here.
void TFgrapheVariab::EchelleSelonModele() {
  Graphes[1]->monde[0].defini = false;
  Graphes[1]->modif.ajoute(gmEchelle);
}

void TFgrapheVariab::CourbesModelePerimees() {
  ++generation_;
  for (int i = 1; i <= 3; ++i) Graphes[i]->modif.ajoute(gmValeurModele);
  RedessineGraphes();
}

void TFgrapheVariab::PassageEnRadian() { hote_->PassageEnRadian(); }

// ---------------------------------------------------------------------------------------------------------------
// commands of the model

void TFgrapheVariab::InitEquaDiffBtnClick() {
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  if (!page || c.NbreModele < 1) return;
  // The genre of the first model decides for the whole set; anything but a differential equation
  // of first or second order leaves the parameters alone.
  const TgenreCalcul genre = c.fonctionTheorique[1]->genreC;
  if (genre != g_diff1 && genre != g_diff2) return;
  const int n = page->nmes();
  // Gives the parameter number of a quantity, from 1 to MaxParam, or 0 when it is null, unknown or
  // not one of the normal parameters. The code BaseParam(ParamNormal) + 3 gives 3.
  auto parametre = [](const Tgrandeur* q) {
    const TcodeGrandeur code = q ? IndexNom(q->nom) : grandeurInconnue;
    return code >= BaseParam(ParamNormal) + 1 && code <= BaseParam(ParamNormal) + MaxParam
               ? code - BaseParam(ParamNormal)
               : 0;
  };
  // Where a model's initial value is itself a parameter, that parameter takes the measured value
  // at the first point of the model's range.
  for (int i = 1; i <= c.NbreModele; ++i) {
    const Tmodele& m = *c.fonctionTheorique[i];
    const int p = m.calcul && m.calcul->TypeElement == FonctionGlb ? parametre(m.calcul->varx) : 0;
    const TVecteur* y = m.indexY >= 0 && m.indexY < NbreSlots ? page->ValeurVar[m.indexY].get() : nullptr;
    const int debut = page->Debut[i];
    if (p && y && debut >= 0 && debut < n && static_cast<size_t>(debut) < y->size())
      page->ValeurParam[0][p] = (*y)[debut];
  }
  if (genre != g_diff2) return;
  for (int i = 1; i <= c.NbreModele; ++i) {
    const Tmodele& m = *c.fonctionTheorique[i];
    const int p = m.calcul && m.calcul->TypeElement == FonctionGlb ? parametre(m.calcul->vary) : 0;
    const TVecteur* yp = m.indexYp >= 0 && m.indexYp < NbreSlots ? page->ValeurVar[m.indexYp].get() : nullptr;
    if (!p || !yp) continue;
    // The initial slope is averaged over up to five points around the start, to soften the noise
    // of a derivative. A start at 10 uses points 8 to 12; a start at 0 uses 0 to 2. An empty
    // column gives fin = -1 and the loop does not run.
    const int debut = std::max(page->Debut[i] - 2, 0);
    const int fin = std::min({page->Debut[i] + 2, n - 1, static_cast<int>(yp->size()) - 1});
    double somme = 0;
    int nb = 0;
    for (int r = debut; r <= fin; ++r)
      if (isReelValide((*yp)[r])) {
        somme += (*yp)[r];
        ++nb;
      }
    // With no valid point the parameter keeps its value, and the division by zero is avoided.
    if (nb == 0) continue;
    page->ValeurParam[0][p] = somme / nb;
    editValeur[p]->setText(qs(formatChiffres(3, page->ValeurParam[0][p])));
    editValeur[p]->setCursorPosition(0);
  }
}

void TFgrapheVariab::IntersectionItemClick(bool depuisTer) {
  // the item was checked before the click: the intersections are switched off
  QAction* clique = depuisTer ? intersectionTer : IntersectionItem;
  const bool etaitCoche = !clique->isChecked();
  if (etaitCoche) {
    auto& c = ctx();
    TlisteEquivalence& l = Graphes[1]->Equivalences[std::clamp(c.pageCourante, 0, 32)];
    // Goes backwards because a deletion shifts the entries after it. Other entries of the page's
    // list, with another kind or an index outside 2 to 4, are kept.
    for (int k = l.Count() - 1; k >= 0; --k)
      if (l[k]->ligneRappel == lrReticule && l[k]->indexModele >= 2 && l[k]->indexModele <= 4) l.Delete(k);
  }
  // The same command exists as two actions; both are set so that they show the same state
  // whichever was clicked.
  IntersectionItem->setChecked(!etaitCoche);
  intersectionTer->setChecked(!etaitCoche);
  RedessineGraphe(1);
}

void TFgrapheVariab::TrigoBtnClick() {
  const bool degre = reglages().AngleEnDegre;
  // The question names the unit not in use, and a refusal changes nothing.
  if (OuiNon(degre ? MsgAngleRadian : MsgAngleDegre)) hote_->ChangeAngle(!degre);
}

// The box is the opposite of OmManuel on graph 1. LanceAjustement reads that option to drop the
// calls that are not an explicit fit.
void TFgrapheVariab::TraceAutoBtnClick() {
  if (TraceAutoCB->isChecked()) Graphes[1]->OptionModele.retire(OmManuel);
  else Graphes[1]->OptionModele.ajoute(OmManuel);
}

// ---------------------------------------------------------------------------------------------------------------
// origin of the abscissa

int TFgrapheVariab::ChoixOrigineBoite(const std::string& nomX, const std::string&) {
  return ChoixOrigineDialogue(nomX, this);
}

void TFgrapheVariab::WMVexOrigine() {
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  const TcodeGrandeur x = GrapheCourant->coordonnee[1].codeX;
  Tgrandeur* gx = x >= 0 && x < c.NbGrandeurs ? grandeur(x) : nullptr;
  if (!page || !gx || !page->ValeurVar[x]) return;
  if (CommandeRefuseePendantCalcul()) return;
  // the constant and the variable the second answer makes: δx and x0 = x - δx
  const std::string nomCte = "δ" + gx->nom, nomVar = gx->nom + "0";
  // For an abscissa t this gives the constant δt, the variable t0 and the line "t0=t-δt".
  const std::string ligne = nomVar + "=" + gx->nom + "-" + nomCte;
  // Answer 6 shifts the column, 7 makes the constant and the variable, and any other leaves the
  // document alone; 2 stands in when no dialog function is set.
  const int choix = choixOrigine ? choixOrigine(gx->nom, ligne) : 2;
  const int n = page->nmes();
  bool cree = false;
  if (choix == 6) {
    // the column itself is shifted, and the document is changed; Edit > Annuler gives the old values back
    if (!SauveValeursVariable(c.pageCourante, x)) return;
    TVecteur& v = *page->ValeurVar[x];
    for (int r = 0; r < n && static_cast<size_t>(r) < v.size(); ++r) v[r] -= xOrigine;
    c.ModifFichier = true;
    EnvoieMaj(majValeur, 0);
  } else if (choix == 7) {
    // A constant of this name left by an earlier choice is used again and only gets a new value.
    TcodeGrandeur cte = IndexNom(nomCte);
    if (cte == grandeurInconnue) {
      if (!NomCorrect(nomCte, grandeurInconnue)) {
        AfficheErreur(c.MessageErreur);
        return;
      }
      auto g = std::make_unique<Tgrandeur>();
      g->init(nomCte, gx->nomUnite(), Constante, "");
      g->fonct->genreC = g_experimentale;
      cte = AjouteGrandeur(g);
      if (cte == grandeurInconnue) return;
      c.ModifFichier = true;
      cree = true;
    }
    if (grandeur(cte)->genreG != Constante) {
      AfficheErreur(c.MessageErreur);
      return;
    }
    // The constant is set for the current page alone.
    page->ValeurConst[cte] = xOrigine;
    TcodeGrandeur var = IndexNom(nomVar);
    if (var == grandeurInconnue) {
      if (!NomCorrect(nomVar, grandeurInconnue)) {
        AfficheErreur(c.MessageErreur);
        return;
      }
      auto g = std::make_unique<Tgrandeur>();
      g->init(nomVar, gx->nomUnite(), Variable, gx->nom + "-" + nomCte);
      var = AjouteGrandeur(g);
      if (var == grandeurInconnue) return;
      // compiled before it joins the quantities window's lines; removed again when it does not compile
      int pos = 0, lon = 0;
      bool compile = false;
      try {
        compile = CompileG(*grandeur(var), pos, lon, 0);
      } catch (const std::exception& e) {
        c.MessageErreur = e.what();
      }
      if (!compile) {
        // The message is copied before the variable is removed, so that whatever the removal does
        // to c.MessageErreur cannot change what is shown.
        const std::string message = c.MessageErreur;
        EnleveGrandeur(var);
        AfficheErreur(message);
        // The variable is gone but a constant created just before remains, so the other windows
        // still have to hear of it.
        if (cree) EnvoieMaj(majGrandeur, 0);
        return;
      }
      grandeur(var)->fonct->genreC = g_fonction;
      c.ModifFichier = true;
      hote_->AjouteLigneMemo(ligne);
      cree = true;
    }
    AffecteConstParam(*page);
    AffecteVariableP(*page, false);
    // The column is filled here as well, from the abscissa point by point: with an origin of 0.5,
    // an abscissa of 2 gives 1.5.
    TVecteur* vx = page->ValeurVar[x].get();
    TVecteur* vv = page->ValeurVar[var].get();
    if (vx && vv)
      for (int r = 0; r < n && static_cast<size_t>(r) < std::min(vx->size(), vv->size()); ++r)
        (*vv)[r] = (*vx)[r] - xOrigine;
  } else {
    return;
  }
  // The new quantities are announced before the change of origin, and only when one was created.
  if (cree) EnvoieMaj(majGrandeur, 0);
  EnvoieMaj(majOrigine, 0);
}
