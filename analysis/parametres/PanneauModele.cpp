/*
 * Builds the modelling panel and joins its editor, parameter rows and results to the fit engine. A
 * change of text empties the model state; a compile or recompute then passes mostly through a
 * posted event, so the widget's own handler ends before the engine runs. The engine and the panel
 * work on the window's model state, and the parameter values are shared through the context. Text
 * written by the program goes through EcritEditeur, which keeps it from counting as typing. The
 * last methods answer what the engine asks of the window, such as the model lines or the place of
 * an error.
 */
#include "parametres/PanneauModele.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QShortcut>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "base/Reglages.h"
#include "base/Services.h"
#include "data/Contexte.h"
#include "data/Grandeur.h"
#include "data/Page.h"
#include "data/TableGrandeurs.h"
#include "fit/OptionsModele.h"
#include "fit/ResultatsGlb.h"
#include "model/Dessin.h"
#include "model/GrapheVex.h"
#include "graphvar/ui/fenetre/GrapheVariab.h"  // CouleurModele
#include "graphvar/ui/modelisation/GrapheModeleGrVex.h"
#include "graphvar/ui/outils/Hints.h"
#include "graphvar/ui/modelisation/OptionsModeleDlg.h"
#include "model/ReglagesGraphe.h"
#include "parametres/GrapheParam.h"
#include "parametres/MessagesParametres.h"
#include "platform/ChoixPages.h"
#include "platform/Fenetres.h"
#include "platform/GripSplitter.h"
#include "platform/TexteQt.h"
#include "text/FormatNombre.h"
#include "text/LectureNombre.h"
#include "graphvar/ui/modelisation/EditeurReel.h"
#include "text/Utilitaires.h"

namespace {
// Window message 1025 posted to the panel: word 1 compiles, 4 recomputes.
const QEvent::Type EvVexCalcul = static_cast<QEvent::Type>(QEvent::User + WM_VexCalcul);
// Carries the word that event() reads to choose the work. Qt deletes it once delivered, so it is
// made with new and never kept.
class TevenementCalcul : public QEvent {
public:
  explicit TevenementCalcul(int m) : QEvent(EvVexCalcul), mot(m) {}
  int mot;
};

// The object name lets the button be found among the children; a null hint leaves it without one.
QToolButton* Bouton(QWidget* parent, const char* nom, const char* texte, const char* hint) {
  auto* b = new QToolButton(parent);
  b->setObjectName(nom);
  b->setText(qs(texte));
  if (hint) Hint(b, hint);
  return b;
}

// Tests one bit of the permitted modules: with 24, bits 3 and 4 are allowed, since 24 shifted by 3
// is 3, which is odd.
bool Permis(int bit) { return (reglages().modulesPermis >> bit) & 1u; }
// Clamped, so loops over the parameters stay in range whatever the context holds.
int nbreParamGlb() { return std::clamp(ctx().NbreParamGlb(), 0, MaxParam); }
// Parameters beyond the eighth are counted by nbreParamGlb but have no row.
constexpr int ParamMaxAffiche = 8;
// "<<", "<", ">", ">>", "±": ">" is 1.023, not 1.02, and "<" its inverse
constexpr double Facteurs[5] = {0.5, 1 / 1.023, 1.023, 2, -1};
}  // namespace

// The engine is handed the window's state, so what it sets is what the methods below test through
// f_. The window has to have made its graph before this runs.
TpanneauModeleGlb::TpanneauModeleGlb(TfgrapheParam& fenetre, QWidget* parent)
    : QWidget(parent), f_(fenetre),
      moteur_(std::make_unique<TmodeleGlb>(*this, fenetre.etatModele, fenetre.ModeleCalcule)) {
  setObjectName("PanneauModeleGlb");
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(2, 2, 2, 2);
  col->setSpacing(2);

  ToolBarModele = new QToolBar(this);
  ToolBarModele->setObjectName("ToolBarModele");
  ToolButton14 = Bouton(ToolBarModele, "ToolButton14", TxtOptions, nullptr);
  ToolButton14->setPopupMode(QToolButton::InstantPopup);
  ModeLinBtn = Bouton(ToolBarModele, "ModeLinBtn", TxtModeLin, HintModeLin);
  PagesBtn = Bouton(ToolBarModele, "PagesBtn", TxtPages, HintPages);
  TitreModeleBtn = Bouton(ToolBarModele, "TitreModeleBtn", TxtTitre, TxtTitre);
  for (QToolButton* b : {ToolButton14, ModeLinBtn, PagesBtn, TitreModeleBtn}) ToolBarModele->addWidget(b);
  col->addWidget(ToolBarModele);

  MemoModele = new QTextEdit(this);
  MemoModele->setObjectName("MemoModele");
  MemoModele->setAcceptRichText(false);
  MemoModele->setLineWrapMode(QTextEdit::NoWrap);
  col->addWidget(MemoModele);

  BarreBoutons = new QWidget(this);
  BarreBoutons->setObjectName("BarreBoutons");
  auto* barre = new QHBoxLayout(BarreBoutons);
  barre->setContentsMargins(0, 0, 0, 0);
  MajBtn = Bouton(BarreBoutons, "MajBtn", TxtMaj, HintMaj);
  AjusteBtn = Bouton(BarreBoutons, "AjusteBtn", TxtAjuster, HintAjuster);
  TraceAutoCB = new QCheckBox(qs(TxtTraceAuto), BarreBoutons);
  TraceAutoCB->setObjectName("TraceAutoCB");
  TraceAutoCB->setChecked(true);
  barre->addWidget(MajBtn);
  barre->addWidget(AjusteBtn);
  barre->addWidget(TraceAutoCB);
  barre->addStretch(1);
  col->addWidget(BarreBoutons);

  ParamScrollBox = new QScrollArea(this);
  ParamScrollBox->setObjectName("ParamScrollBox");
  ParamScrollBox->setWidgetResizable(true);
  ParamScrollBox->setFrameShape(QFrame::NoFrame);
  auto* zone = new QWidget;
  auto* rangees = new QVBoxLayout(zone);
  rangees->setContentsMargins(0, 0, 0, 0);
  rangees->setSpacing(2);
  for (int p = 1; p <= ParamMaxAffiche; ++p) {
    auto* rangee = new QWidget(zone);
    rangee->setObjectName(QString("panelParam%1").arg(p));
    // The row number is stored on the field and the buttons as well; eventFilter and the repeat
    // timer find the parameter by it.
    rangee->setProperty("tag", p);
    auto* h = new QHBoxLayout(rangee);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(1);
    nomParam[p] = new QLabel(rangee);
    nomParam[p]->setMinimumWidth(30);
    h->addWidget(nomParam[p]);
    editValeur[p] = new QLineEdit(rangee);
    editValeur[p]->setObjectName(QString("editValeur%1").arg(p));
    editValeur[p]->setProperty("tag", p);
    // Filtered events can arrive from here on, before memoResultat exists; eventFilter tests for
    // that.
    editValeur[p]->installEventFilter(this);
    for (int k = 0; k < 5; ++k) {
      QToolButton* b = Bouton(rangee, "", TxtBoutonsParam[k], HintBoutonsParam[k]);
      b->setObjectName(QString("param%1_%2").arg(p).arg(k));
      b->setProperty("tag", p);
      b->setAutoRaise(true);
      // The two-character labels, at 0 and 3, need the wider button.
      b->setFixedWidth(k == 0 || k == 3 ? 26 : 20);
      b->installEventFilter(this);
      boutonsParam[p][k] = b;
      connect(b, &QToolButton::clicked, this, [this, p, k] { ModifParametre(p, Facteurs[k]); });
      // Puts the field in the middle of its row, between "<" and ">".
      if (k == 2) h->addWidget(editValeur[p], 1);
      h->addWidget(b);
    }
    panelParam[p] = rangee;
    rangees->addWidget(rangee);
    // Rows stay hidden until AfficheParametres knows how many parameters the model has.
    rangee->hide();
  }
  rangees->addStretch(1);
  ParamScrollBox->setWidget(zone);
  col->addWidget(ParamScrollBox);

  ResultatGB = new QGroupBox(qs(TxtResultats), this);
  ResultatGB->setObjectName("ResultatGB");
  auto* r = new QVBoxLayout(ResultatGB);
  r->setContentsMargins(2, 2, 2, 2);
  memoResultat = new QTextEdit(ResultatGB);
  memoResultat->setObjectName("memoResultat");
  memoResultat->setReadOnly(true);
  memoResultat->setLineWrapMode(QTextEdit::NoWrap);
  memoResultat->setStyleSheet("QTextEdit { background: silver; }");
  // In a scrolling text the tooltip events reach the viewport, not the widget itself.
  memoResultat->viewport()->installEventFilter(this);
  r->addWidget(memoResultat);
  col->addWidget(ResultatGB, 1);

  PopupMenuModele = new QMenu(this);
  PopupMenuModele->setObjectName("PopupMenuModele");
  // Qt shows what follows the tab in the shortcut column without binding it; the QShortcut below
  // does the work.
  AjusteItem = PopupMenuModele->addAction(qs(TxtAjusteItem) + "\tF3");
  FinItem = PopupMenuModele->addAction(qs(TxtFinItem));
  MajItem = PopupMenuModele->addAction(qs(TxtMajItem) + "\tF2");
  Chi2Item = PopupMenuModele->addAction(qs(TxtChi2Item));
  Chi2Item->setCheckable(true);
  TitreItem = PopupMenuModele->addAction(qs(TxtTitreItem));
  ToolButton14->setMenu(PopupMenuModele);
  // Permissions and options can change between two openings, so the entry is set again each time.
  connect(PopupMenuModele, &QMenu::aboutToShow, this, [this] {
    Chi2Item->setVisible(Permis(4));
    Chi2Item->setChecked(optionsModele().AvecChi2 && Permis(4));
  });
  // the model menu is also the local menu of the editor, the results and the parameter area
  for (QWidget* w : {static_cast<QWidget*>(MemoModele), static_cast<QWidget*>(memoResultat),
                     static_cast<QWidget*>(ParamScrollBox)}) {
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(w, &QWidget::customContextMenuRequested, this,
            [this, w](QPoint p) { PopupMenuModele->popup(w->mapToGlobal(p)); });
  }

  connect(MajBtn, &QToolButton::clicked, this, [this] { MajBtnClick(); });
  connect(AjusteBtn, &QToolButton::clicked, this, [this] { AjusteBtnClick(); });
  connect(AjusteItem, &QAction::triggered, this, [this] { AjusteBtnClick(); });
  connect(MajItem, &QAction::triggered, this, [this] { MiseAJourClick(); });
  // Linked to triggered, which setChecked does not emit, so refreshing the tick before the menu
  // opens does not run Chi2Click.
  connect(Chi2Item, &QAction::triggered, this, [this](bool c) { Chi2Click(c); });
  // Linked to clicked for the same reason: a tick set by the program does not start a calculation.
  connect(TraceAutoCB, &QCheckBox::clicked, this, [this](bool c) { TraceAutoClick(c); });
  connect(PagesBtn, &QToolButton::clicked, this, [this] { PagesBtnClick(); });
  connect(TitreModeleBtn, &QToolButton::clicked, this, [this] { TitreModeleBtnClick(); });
  connect(TitreItem, &QAction::triggered, this, [this] { TitreItemClick(); });
  connect(ModeLinBtn, &QToolButton::clicked, this, [this] { ModeLinBtnClick(); });
  connect(MemoModele, &QTextEdit::textChanged, this, [this] { MemoChange(); });
  MemoModele->installEventFilter(this);
  // F2 and F3 anywhere in the window
  auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), &f_, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
  connect(f2, &QShortcut::activated, this, [this] {
    // F2 does nothing while the panel is closed or the update button is disabled.
    if (PanneauOuvert() && MajBtn->isEnabled()) PosteCalcul(1);
  });
  auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), &f_, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
  connect(f3, &QShortcut::activated, this, [this] { AjusteBtnClick(); });

  SetPoliceMemo(MemoModele);
  SetPoliceMemo(memoResultat);
  // A null timer asks for the Qt one.
  SetMinuterie(nullptr);
  // Nothing has been typed yet; MemoChange enables the button.
  MajBtn->setEnabled(false);
  grapheModeleGr_ = std::make_unique<TgrapheModeleGrVex>(*f_.GrapheP, nullptr, true);
}

// Only the models attached to this panel's own graph are detached; one taken over by another graph
// keeps its pointer.
TpanneauModeleGlb::~TpanneauModeleGlb() {
  // the graphical models outlive the window
  for (int i = 1; i <= 4; ++i)
    if (ModeleGrGlb(i).Graphe == grapheModeleGr_.get()) ModeleGrGlb(i).Graphe = nullptr;
}

// The tick is attached here, so a replacement timer repeats the buttons like the first one.
void TpanneauModeleGlb::SetMinuterie(std::unique_ptr<IMinuterie> m) {
  minuterie_ = m ? std::move(m) : std::make_unique<TminuterieQt>(this);
  minuterie_->tic = [this] { RepeatTimerTimer(); };
}

// ---------------------------------------------------------------------------------------------------------------
// opening, rows, results

void TpanneauModeleGlb::Ouvre() {
  // Opens the panel with a compiled model where possible. The compile comes before the layout,
  // because the height of the rows depends on the number of parameters.
  ouvert = true;
  TgrapheVex& g = *f_.GrapheP;
  ModeLinBtn->setVisible(Permis(3));
  TraceAutoCB->setChecked(!g.OptionModele.contient(OmManuel));
  moteur_->verifGraphe = false;
  auto& c = ctx();
  if (!f_.etatModele.contient(ModeleDefini)) {
    for (int i = 1; i <= c.NbrePages; ++i) c.page(i).Active = true;
    moteur_->PrepareModele();
    AfficheParametres();
  }
  TraceAutoCB->setChecked(!g.OptionModele.contient(OmManuel));
  if (!f_.etatModele.contient(ModeleDefini)) {
    moteur_->PrepareModele();
    AfficheParametres();
  }
  AjustePanneauModele();
  MemoModele->setFocus();
  // Posted, so the curve is computed once the opening has finished.
  if (f_.etatModele.contient(ModeleDefini)) PosteCalcul(4);
}

void TpanneauModeleGlb::Ferme() {
  ouvert = false;
  f_.LabelErreur->hide();
  // Without a defined model there is no curve to show, and the drawing styles stay as they are.
  if (!f_.etatModele.contient(ModeleDefini)) return;
  for (int i = 1; i <= MaxOrdonnee; ++i) {
    TCoordonnee& co = f_.GrapheP->coordonnee[static_cast<size_t>(i)];
    // Every ordinate goes back to points for the data and a line following the model.
    co.Trace = {trLigne, trPoint};
    co.Ligne = LiModele;
  }
}

void TpanneauModeleGlb::AfficheParametres() {
  const int n = nbreParamGlb();
  for (int p = 1; p <= ParamMaxAffiche; ++p) {
    // The surplus rows are hidden, not destroyed, and serve again for a larger model.
    panelParam[p]->setVisible(p <= n);
    if (p > n) continue;
    Tgrandeur& g = *Parametre(ParamGlb, p);
    // A value that is not a number could not be shown or multiplied usefully, so it starts again
    // at 1.
    if (!std::isfinite(g.valeurCourante)) g.valeurCourante = 1;
    nomParam[p]->setText(qs(g.nom));
    editValeur[p]->setText(qs(formatReel3(g.valeurCourante)));
  }
}

// Takes the typed value into the parameter. Returns false only when the text is not a finite
// number; with nothing typed it returns true at once.
bool TpanneauModeleGlb::ValideParametre(int p, bool poste) {
  if (!valeursParamChange) return true;
  // The row being typed in wins over the one asked for: with a change pending in row 3, a call for
  // row 5 validates row 3.
  const int q = paramChange_ > 0 ? paramChange_ : p;
  // The row may have gone with a change of model; the pending text is then dropped.
  if (q < 1 || q > std::min(nbreParamGlb(), ParamMaxAffiche)) {
    valeursParamChange = false;
    return true;
  }
  double v = 0;
  try {
    v = GetFloat(editValeur[q]->text().toStdString());
  } catch (const EGetFloatError&) {
    // An unreadable text becomes NaN, so the one test below refuses it together with infinite
    // values.
    v = NaN;
  }
  if (!std::isfinite(v)) {
    // The change stays pending and the cursor returns to the field, so the next validation tries
    // it again.
    editValeur[q]->setFocus();
    return false;
  }
  Parametre(ParamGlb, q)->valeurCourante = v;
  // A value set by hand is no longer the result of a fit.
  ctx().ParamGlbAjustes = false;
  valeursParamChange = false;
  paramChange_ = 0;
  if (poste) PosteCalcul(4);
  return true;
}

// Multiplies a parameter by the factor of its button, for a click or one step of the repetition.
void TpanneauModeleGlb::ModifParametre(int p, double facteur) {
  if (moteur_->modeleEnCours || p < 1 || p > nbreParamGlb()) return;
  // A typed value is taken first, so the factor applies to it: 4 typed then ">>" gives 8. An
  // unreadable text stops the step.
  if (!ValideParametre(p, false)) return;
  Tgrandeur& g = *Parametre(ParamGlb, p);
  g.valeurCourante *= facteur;
  ctx().ParamGlbAjustes = false;
  // With automatic drawing the recompute is posted; otherwise only the displayed numbers change.
  if (TraceAutoCB->isChecked()) PosteCalcul(4);
  else AfficheParametres();
}

void TpanneauModeleGlb::AfficheResultats() {
  const std::vector<TligneResultat> lignes = ResultatsGlb(f_.ModeleCalcule, f_.etatModele, moteur_->Chi2ActifGlb);
  memoResultat->clear();
  // Filled again in the same order as the lines, so entry i is the hint of block i.
  hintResultat.clear();
  QTextCursor cur(memoResultat->document());
  for (size_t i = 0; i < lignes.size(); ++i) {
    QTextCharFormat fmt;
    const TColor c = lignes[i].couleur;
    // The low byte of a TColor is red: 0x0000FF gives red 255, green 0 and blue 0.
    fmt.setForeground(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    // A cleared document already holds one block; inserting another before the first line would
    // shift every hint by one.
    if (i > 0) cur.insertBlock();
    cur.insertText(qs(lignes[i].texte), fmt);
    hintResultat.push_back(lignes[i].hint);
  }
}

// Shares the height between the editor, the parameter rows and the results, which keep at least 76
// pixels while there is room.
void TpanneauModeleGlb::AjustePanneauModele() {
  const int client = height();
  const int barre = ToolBarModele->sizeHint().height();
  // A short model still gets the height of three lines, so the panel does not jump as the first
  // ones are typed.
  const int lignes = std::max(MemoModele->document()->blockCount(), 3);
  // A font height of 16 and three lines give 20 times 5, that is 100 pixels.
  const int memo = (std::abs(MemoModele->fontMetrics().height()) + 4) * (lignes + 2);
  const int rangee = panelParam[1]->sizeHint().height();
  const int disponible = client - barre - memo - 20;
  // At least three rows are counted: with rows of 24 and a button bar of 28, 3 times 26 plus 30
  // makes 108.
  int zone = std::max(3, nbreParamGlb()) * (rangee + 2) + BarreBoutons->sizeHint().height() + 2;
  int hauteurMemo = memo;
  // With those sizes and a toolbar of 30, a height of 400 leaves 250, and 142 remain for the
  // results. A height of 300 leaves 150, so only 42 remain; the zone falls to 74, and editor and
  // zone then take 90 each, a third of 270.
  if (disponible - zone < 76) {
    zone = disponible - 76;
    if (zone <= 76) zone = hauteurMemo = (client - barre) / 3;
  }
  MemoModele->setFixedHeight(std::max(hauteurMemo, 20));
  // The zone includes the button bar, which has its own place in the layout: 90 less 28 leaves 62.
  ParamScrollBox->setFixedHeight(std::max(zone - BarreBoutons->sizeHint().height(), 0));
}

void TpanneauModeleGlb::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  AjustePanneauModele();
}

// ---------------------------------------------------------------------------------------------------------------
// commands

void TpanneauModeleGlb::PosteCalcul(int mot) { QCoreApplication::postEvent(this, new TevenementCalcul(mot)); }

// Other events go to the base class, without which the widget would not work; an unknown word is
// swallowed.
bool TpanneauModeleGlb::event(QEvent* e) {
  if (e->type() != EvVexCalcul) return QWidget::event(e);
  switch (static_cast<TevenementCalcul*>(e)->mot) {
    case 1: CompileModele(); break;
    case 4: moteur_->LanceAjustement(false); break;
    default: break;
  }
  return true;
}

// Compiles the text, then either fits at once, for a linear model when the option asks for it, or
// announces the new model. The rows are shown again in both cases.
void TpanneauModeleGlb::CompileModele() {
  // Kept to lay the panel out again only when the number of parameters has changed.
  const int avant = ctx().NbreParamGlb();
  moteur_->PrepareModele();
  if (f_.etatModele.contient(ModeleDefini)) {
    if (optionsModele().AjustageAutoLin && f_.etatModele.contient(ModeleLineaire)) {
      moteur_->LanceAjustement(true);
    } else {
      EnvoieMaj(majModeleParam);
      if (MemoModele->hasFocus()) MemoModele->moveCursor(QTextCursor::End);
    }
  }
  if (ctx().NbreParamGlb() != avant) AjustePanneauModele();
  AfficheParametres();
}

void TpanneauModeleGlb::MajBtnClick() { PosteCalcul(1); }

void TpanneauModeleGlb::AjusteBtnClick() {
  // The field being typed in has not lost the focus when F3 is pressed, so its value is taken
  // here. Nothing is posted, since the fit follows.
  for (int p = 1; p <= ParamMaxAffiche; ++p)
    if (editValeur[p]->hasFocus()) ValideParametre(p, false);
  // Tested after the value has been taken, so a refused command does not lose what was typed.
  if (CommandeRefuseePendantCalcul()) return;
  moteur_->LanceAjustement(true);
}

void TpanneauModeleGlb::MiseAJourClick() {
  TgrapheVex& g = *f_.GrapheP;
  if (TraceAutoCB->isChecked()) {
    g.OptionModele.retire(OmManuel);
    moteur_->LanceAjustement(false);
  } else {
    g.OptionModele.ajoute(OmManuel);
  }
}

void TpanneauModeleGlb::TraceAutoClick(bool coche) {
  TgrapheVex& g = *f_.GrapheP;
  // Ticking removes the manual option and recomputes; unticking only records it and leaves the
  // curves as they stand.
  if (coche) {
    g.OptionModele.retire(OmManuel);
    PosteCalcul(4);
  } else {
    g.OptionModele.ajoute(OmManuel);
  }
}

void TpanneauModeleGlb::Chi2Click(bool coche) {
  optionsModele().AvecChi2 = coche;
  // The method turns the uncertainties on but does not turn them off when it is unticked.
  if (coche) reglagesGraphe().traceIncertitudes = true;
  // the derivatives by the abscissa are built with the model
  f_.etatModele.retire(ModeleConstruit);
}

void TpanneauModeleGlb::PagesBtnClick() {
  TdemandeChoixPages d;
  d.legende = TxtChoixPagesModele;
  d.appelPrint = true;
  // A cancelled choice leaves the model as it was, without a fit.
  if (choixPages().ChoixPages(d)) moteur_->LanceAjustement(true);
}

namespace {
// A framed horizontal text of height 4 at the middle of world 0, a fraction of world 1's span below its top.
void PlaceTitre(Tdessin& d, const TgrapheVex& g, double fraction) {
  d.isTexte = true;
  d.avecCadre = true;
  d.hauteur = 4;
  d.vertical = false;
  const Tmonde& mx = g.monde[0];
  const Tmonde& my = g.monde[1];
  d.x1 = d.x2 = (mx.mini + mx.maxi) / 2;
  // The vertical world axis grows upwards: from 0 to 100, a fraction of 1/20 puts the text at 95.
  d.y1 = d.y2 = my.maxi - (my.maxi - my.mini) * fraction;
}
}  // namespace

void TpanneauModeleGlb::TitreModeleBtnClick() {
  TgrapheVex& g = *f_.GrapheP;
  auto* d = new Tdessin(&g);
  // The lines are copied as they stand, so this title does not follow later changes of the model,
  // and each click adds another one.
  d->Texte = LignesModele();
  d->pen.couleur = clNoir;
  PlaceTitre(*d, g, 1.0 / 20);
  g.Dessins.Add(d);
  f_.Redessine();
}

// Makes or refills the one title made of codes, where TitreModeleBtnClick writes plain text.
void TpanneauModeleGlb::TitreItemClick() {
  auto& c = ctx();
  TOptionsAffModeleDlg& d = OptionsAffModeleDlg();
  d.isGlobal = true;
  d.Execute();
  TgrapheVex& g = *f_.GrapheP;
  Tdessin* titre = nullptr;
  for (int i = 0; i < g.Dessins.Count() && !titre; ++i) {
    Tdessin* t = g.Dessins[i];
    // The title is recognised by a "%M" in its first line, so a second call changes it instead of
    // adding another.
    if (t && t->isTexte && !t->Texte.empty() && t->Texte[0].find("%M") != std::string::npos) titre = t;
  }
  const bool nouveau = titre == nullptr;
  if (nouveau) titre = new Tdessin(&g);
  titre->Texte.clear();
  titre->avecLigneRappel = false;
  titre->pen.couleur = CouleurModele(1);
  titre->Identification = identNone;
  titre->paramModeleBrut = true;
  titre->NumPage = 0;
  PlaceTitre(*titre, g, 1.0 / 32);
  // These vectors count from 0 while models and parameters count from 1; the loops also stop at
  // the vector's size. Model 2 reads entry 1 and gives "%M7".
  const std::vector<bool> modeles = d.ModelesCoches(), parametres = d.ParametresCoches();
  // the global models are "%M6" to "%M9"
  for (int m = 1; m <= c.NbreModeleGlb && m <= static_cast<int>(modeles.size()); ++m)
    if (modeles[static_cast<size_t>(m - 1)]) titre->Texte.push_back("%M" + std::to_string(m + 5));
  for (int k = 1; k <= c.NbreParamGlb() && k <= static_cast<int>(parametres.size()); ++k)
    if (parametres[static_cast<size_t>(k - 1)]) titre->Texte.push_back("%P" + std::to_string(k));
  // A title found above is already in the list and must not be added twice.
  if (nouveau) g.Dessins.Add(titre);
  f_.Redessine();
}

void TpanneauModeleGlb::MemoChange() {
  // Copied before the permission is tested, so the window's text also follows changes that do not
  // reset the model.
  f_.memoModele = LignesModele();
  if (!f_.MajModelePermis) return;
  // A changed text no longer matches the control points, which stop being drawn and dragged.
  IsModeleVarevo = false;
  if (ctx().NbrePages > 0) {
    f_.etatModele.vide();
    memoResultat->clear();
    MajBtn->setEnabled(true);
    // The dragging tool has nothing left to act on once the model is forgotten.
    if (f_.Curseur == curModeleGr) f_.SetCurseur(curSelect);
  } else if (!MemoModele->document()->isEmpty()) {
    // Without pages no model is kept, and the editor is emptied. The blocked signal prevents a
    // second call of this method.
    EcritEditeur({});
  }
}

void TpanneauModeleGlb::EcritEditeur(const std::vector<std::string>& lignes) {
  // The former value is restored at the end, not true, so a caller that had already forbidden the
  // reset keeps its setting.
  const bool permis = f_.MajModelePermis;
  f_.MajModelePermis = false;
  QStringList l;
  for (const std::string& s : lignes) l << qs(s);
  // Keeps setPlainText from calling MemoChange, which would empty the model state; the signals
  // come back at the end of the method.
  const QSignalBlocker bloque(MemoModele);
  MemoModele->setPlainText(l.join('\n'));
  // MemoChange does not run here, so the window's copy is set by hand.
  f_.memoModele = lignes;
  f_.MajModelePermis = permis;
}

// ---------------------------------------------------------------------------------------------------------------
// keys and the held buttons

void TpanneauModeleGlb::ParamBtnMouseDown(QAbstractButton* b) {
  // "±" does not repeat
  for (int p = 1; p <= ParamMaxAffiche; ++p)
    if (boutonsParam[p][4] == b) return;
  TimerButton = b;
  // The first wait is four times the later ones, so a plain click does not repeat.
  minuterie_->Demarre(400);
}

void TpanneauModeleGlb::RepeatTimerTimer() {
  // The button counts as released when the pointer slides off it, and the repetition ends.
  if (TimerButton && TimerButton->isDown()) {
    minuterie_->Demarre(100);
    const int p = TimerButton->property("tag").toInt();
    // The loop stops before index 4, the sign.
    for (int k = 0; k < 4; ++k)
      if (p >= 1 && p <= ParamMaxAffiche && boutonsParam[p][k] == TimerButton) ModifParametre(p, Facteurs[k]);
    // the posted recompute and the repaint run between two steps; meanwhile the document stays as it is
    TcalculEnCours enCours;
    QCoreApplication::processEvents();
  } else {
    minuterie_->Arrete();
  }
}

// Returns true when the key has been dealt with, false when the field should still receive it.
bool TpanneauModeleGlb::EditValeurKeyDown(int p, int touche) {
  switch (touche) {
    case Qt::Key_Tab: case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Left: case Qt::Key_Up:
    case Qt::Key_Right: case Qt::Key_Down: break;
    case Qt::Key_F9:
      if (f_.SplitterModele->isEnabled()) f_.AfficheModelisation(!f_.PanneauModeleOuvert());
      return true;
    default: return false;
  }
  // An unreadable value holds the focus: the key is swallowed and the cursor stays in the row.
  if (!ValideParametre(p, true)) return true;
  // Moves stop at the last visible row: with three parameters, Down in row 3 validates but goes
  // nowhere.
  const int n = std::min(nbreParamGlb(), ParamMaxAffiche);
  if ((touche == Qt::Key_Tab || touche == Qt::Key_Return || touche == Qt::Key_Enter || touche == Qt::Key_Down) &&
      p < n)
    editValeur[p + 1]->setFocus();
  else if (touche == Qt::Key_Up && p > 1)
    editValeur[p - 1]->setFocus();
  // Left and Right move in the text once the value is taken
  return touche != Qt::Key_Left && touche != Qt::Key_Right;
}

bool TpanneauModeleGlb::eventFilter(QObject* objet, QEvent* e) {
  if (!memoResultat) return false;  // still being built
  if (objet == MemoModele && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    // Only the keypad's Enter compiles; the main Return key still starts a new line in the model.
    if ((k->key() == Qt::Key_Enter || k->key() == Qt::Key_Return) && (k->modifiers() & Qt::KeypadModifier)) {
      PosteCalcul(1);
      return true;
    }
    return false;
  }
  if (objet == memoResultat->viewport() && e->type() == QEvent::ToolTip)
    return HintLigne(memoResultat, static_cast<QHelpEvent*>(e), hintResultat);
  // An object without the property gives 0 and is let through by the next test.
  const int p = objet->property("tag").toInt();
  if (p < 1 || p > ParamMaxAffiche) return false;
  if (objet == editValeur[p]) {
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      if (EditValeurKeyDown(p, k->key())) return true;
      // A change of the text marks the row as pending and suspends automatic drawing, so
      // half-typed numbers do not start calculations.
      return ToucheReel(editValeur[p], k, [this, p] {
        valeursParamChange = true;
        paramChange_ = p;
        if (TraceAutoCB->isChecked()) {
          // setChecked does not emit clicked, so TraceAutoClick is called to record the manual
          // option as well.
          TraceAutoCB->setChecked(false);
          TraceAutoClick(false);
        }
      });
    }
    // Leaving the field by any means takes its value and posts the recompute.
    if (e->type() == QEvent::FocusOut) ValideParametre(p, true);
    return false;
  }
  if (auto* b = qobject_cast<QAbstractButton*>(objet)) {
    if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
      ParamBtnMouseDown(b);
    else if (e->type() == QEvent::MouseButtonRelease)
      minuterie_->Arrete();
  }
  return false;
}

// ---------------------------------------------------------------------------------------------------------------
// what the fit asks of the window

std::vector<std::string> TpanneauModeleGlb::LignesModele() {
  std::vector<std::string> lignes;
  for (QTextBlock b = MemoModele->document()->begin(); b.isValid(); b = b.next())
    lignes.push_back(b.text().toStdString());
  // An empty document still has one empty block; it counts as no line at all.
  if (lignes.size() == 1 && lignes[0].empty()) lignes.clear();
  return lignes;
}

void TpanneauModeleGlb::EcritLignesModele(const std::vector<std::string>& lignes) { EcritEditeur(lignes); }

// Turns the position of an error in the model text into a selection in the editor. With lines
// "abc" and "de", position 6 passes the first line, 6 less 5 leaves 1, and the second block starts
// at 4, so the cursor goes to 5.
void TpanneauModeleGlb::SelectionneErreur(int debut, int longueur) {
  // the fit counts two characters a line break, the editor one
  int reste = debut, pos = 0;
  for (QTextBlock b = MemoModele->document()->begin(); b.isValid(); b = b.next()) {
    // Counted in code points, while the editor counts UTF-16 units; a character outside the basic
    // plane takes two of them.
    const int n = static_cast<int>(b.text().toStdU32String().size());
    if (reste <= n) {
      // The part of the line before the error is converted back, so its length is in the editor's
      // own units.
      pos = b.position() + static_cast<int>(QString::fromStdU32String(b.text().toStdU32String().substr(
                                                 0, static_cast<size_t>(std::max(reste, 0))))
                                                 .size());
      break;
    }
    reste -= n + 2;
    // If no line holds the position, it ends past the text and the clamp below brings it to the
    // end.
    pos = b.position() + b.length();
  }
  QTextCursor cur(MemoModele->document());
  // characterCount includes the final paragraph separator, so the last valid position is one less;
  // setPosition refuses anything beyond.
  const int fin = MemoModele->document()->characterCount() - 1;
  cur.setPosition(std::clamp(pos, 0, fin));
  // A negative length counts as zero and places the cursor without selecting.
  cur.setPosition(std::clamp(pos + std::max(longueur, 0), 0, fin), QTextCursor::KeepAnchor);
  MemoModele->setTextCursor(cur);
  if (PanneauOuvert()) MemoModele->setFocus();
}

void TpanneauModeleGlb::MajBtnActif(bool actif) { MajBtn->setEnabled(actif); }

void TpanneauModeleGlb::LabelErreur(const std::string& texte) {
  f_.LabelErreur->setText(qs(texte));
  // An empty text hides the label, which is how the message is cleared.
  f_.LabelErreur->setVisible(!texte.empty());
}

// The first setting speaks for the graph, as GrapheSelonModele writes the model's quantities
// there.
std::string TpanneauModeleGlb::AbscisseGraphe() { return f_.GrapheP->coordonnee[1].nomX; }
std::string TpanneauModeleGlb::OrdonneeGraphe() { return f_.GrapheP->coordonnee[1].nomY; }

void TpanneauModeleGlb::GrapheSelonModele(const std::string& x, const std::string& y) {
  TgrapheVex& g = *f_.GrapheP;
  // The other ordinates are emptied, so only the model's pair of quantities remains on the graph.
  for (int i = 2; i <= MaxOrdonnee; ++i) {
    TCoordonnee& c = g.coordonnee[static_cast<size_t>(i)];
    c.nomX.clear();
    c.nomY.clear();
    c.iMondeC = 2;
  }
  g.coordonnee[1].nomX = x;
  g.coordonnee[1].nomY = y;
  g.coordonnee[1].iMondeC = 1;
  // Both marks are set before the redraw is asked for, since the model and the quantities have
  // changed together.
  g.modif.ajoute(gmModele);
  g.modif.ajoute(gmXY);
  f_.Redessine();
}

// Only marks the change; the redraw is left to whoever asks for it.
void TpanneauModeleGlb::ModeleModifie() { f_.GrapheP->modif.ajoute(gmModele); }

// The page number is not used, because the mark concerns the points of the whole graph.
void TpanneauModeleGlb::PageDesactivee(int) { f_.GrapheP->modif.ajoute(gmXY); }

bool TpanneauModeleGlb::PanneauOuvert() { return f_.PanneauModeleOuvert(); }

bool TpanneauModeleGlb::Manuel() { return f_.GrapheP->OptionModele.contient(OmManuel); }
