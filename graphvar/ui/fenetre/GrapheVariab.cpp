// The variables graph window: its life, its own messages, its layouts of one, two or three graphs and the commands
// of the graphs (its widgets are built in Construction.cpp, its change notices heard in MisesAJour.cpp).
#include "graphvar/ui/fenetre/GrapheVariab.h"

#include <utility>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/Reglages.h"
#include "base/Services.h"
#include "data/Liaison.h"
#include "data/TableGrandeurs.h"
#include "fit/OptionsModele.h"
#include "model/ReglagesGraphe.h"
#include "platform/GripSplitter.h"
#include "graphvar/ui/modelisation/ChoixModeleDlg.h"
#include "graphvar/ui/outils/Hints.h"
#include "graphvar/ui/fenetre/MessagesGrapheVariab.h"
#include "graphvar/ui/outils/Outils.h"
#include "ui/PaintBoxGraphe.h"
#include "graphvar/ui/dialogues/PositionsDlg.h"
#include "graphvar/ui/outils/TangentesTable.h"
#include "graphvar/ui/dialogues/CoordonneesDlg.h"
#include "graphvar/ui/dialogues/IdentPagesDlg.h"
#include "graphvar/ui/dialogues/MessagesDialogues.h"
#include "graphvar/ui/modelisation/OptionsModeleDlg.h"
#include "ui/PaintBoxGraphe.h"
#include "graphvar/ui/animation/PanneauAnimation.h"
#include "graphvar/ui/dialogues/PropCourbe.h"
#include "graphvar/ui/dialogues/ZoomManuelDlg.h"
#include "model/Dessin.h"
#include "platform/Dialogues.h"
#include "platform/TexteQt.h"

namespace {

// Set as the last step of the constructor, so FgrapheVariab() gives nullptr until a window is
// fully built. A second window takes the place of the first, and the destructor clears the pointer
// only when it still names the window being destroyed.
TFgrapheVariab* gFenetre = nullptr;

// The window's messages travel as events of one type, posted to itself.
const QEvent::Type TypeMessage = static_cast<QEvent::Type>(QEvent::registerEventType());

// Carries the message number and its argument through Qt's queue. Once posted, the event belongs
// to Qt, which deletes it after delivery, so it must be made with new and not touched after
// postEvent.
class TmessageVex : public QEvent {
public:
  TmessageVex(int m, int w) : QEvent(TypeMessage), message(m), wParam(w) {}
  int message, wParam;
};


}  // namespace

TFgrapheVariab* FgrapheVariab() { return gFenetre; }

// A button placed in a QToolBar is governed by the action the bar made for it: showing or hiding
// the widget itself does not hold. The action is read from the button's "action" property, and a
// button without one is shown or hidden directly.
void VisibleBarre(QToolButton* b, bool visible) {
  if (auto* a = b->property("action").value<QAction*>()) a->setVisible(visible);
  else b->setVisible(visible);
}

bool VisibleBarre(const QToolButton* b) {
  const auto* a = b->property("action").value<QAction*>();
  return a ? a->isVisible() : b->isVisible();
}

// The etatModele member is only a reference into modelisation, so modelisation must stay declared
// before it in the class. The body creates the graphs before the widgets are built, and registers
// the window only at the end, so that nobody can reach a half-built window through the registries.
TFgrapheVariab::TFgrapheVariab(std::unique_ptr<IHoteGrapheVariab> hote, QWidget* parent)
    : QWidget(parent), modelisation(*this), etatModele(modelisation.etatModele), hote_(std::move(hote)) {
  if (!hote_) hote_ = std::make_unique<THoteGrapheVariabMemoire>();
  setObjectName("FgrapheVariab");
  setWindowTitle(QString::fromUtf8(TxtGraphe));
  majFichierEnCours = true;
  // Graphs, paint boxes and their companions are numbered 1 to 3; slot 0 stays null and must not
  // be dereferenced.
  for (int i = 1; i <= 3; ++i) Graphes[i] = std::make_unique<TgrapheVex>();
  ConstruitFenetre();
  PanelAnimation = new TPanneauAnimation(*this);
  outils->toucheAnimation = [this](int touche, bool shift) { return PanelAnimation->ToucheAnimation(touche, shift); };
  // True when bit 15 (value 32768) of the permitted modules is set.
  InitiationAfaire = reglages().modulesPermis & (1u << 15);
  SetGrapheCourant(1);
  SetCurseur(curSelect);
  minuterie_ = std::make_unique<TminuterieQt>(this);
  minuterie_->tic = [this] { RepeatTimerTimer(); };
  choixOrigine = [this](const std::string& nomX, const std::string& ligne) { return ChoixOrigineBoite(nomX, ligne); };
  dialogueCoordonnees = [this](TgrapheVex& g, TtransfertGraphe& t, bool& modeleEnCours) {
    // The dialog object is kept between uses, so every input is set again before each run. Results
    // are copied back only after OK: on cancel the caller's settings, its model flag and
    // grapheParPage are left untouched.
    TFcoordonneesPhys& d = Fcoordonnees();
    d.Agraphe = &g;
    d.ListeConst = false;
    d.modeleEnCours = modeleEnCours;
    d.modelePermis = ctx().NbreModele > 0;
    d.grapheParPage = grapheParPage;
    d.Transfert = t;
    if (ExecuteDialogue(d) != QDialog::Accepted) return false;
    t = d.Transfert;
    modeleEnCours = d.modeleEnCours;
    grapheParPage = d.grapheParPage;
    return true;
  };
  dialogueZoomManuel = [this](TgrapheVex& g) {
    TZoomManuelDlg& d = ZoomManuelDlg();
    d.Echelle = &g;
    return ExecuteDialogue(d);
  };
  // the page legend rows: the lines chosen in the identification options, with the page's values
  for (int i = 1; i <= 3; ++i)
    Graphes[i]->legendePage = [this, i](int p) {
      // The identification dialog is only looked up, not created, for the legend. Without it the
      // legend is the page's comment, or an empty text when p is outside 1..NbrePages.
      TChoixIdentPagesDlg* d = ChoixIdentPagesDlgExistant();
      const Tpage* page = p >= 1 && p <= ctx().NbrePages ? ctx().pages[p].get() : nullptr;
      if (!d) return page ? page->CommentaireP : std::string();
      // A temporary drawing bound to this graph and page prepares the chosen lines. Those that end
      // up empty are skipped along with their line break: "a", "", "b" gives two rows, not three.
      Tdessin t(Graphes[i].get());
      t.NumeroPage = p;
      t.TexteLoc = d->LignesIdentification(ctx().NbreModele > 0);
      std::string texte;
      for (int k = 0; k < static_cast<int>(t.TexteLoc.size()); ++k) {
        t.SetPourCent(k);
        if (t.TexteLoc[static_cast<size_t>(k)].empty()) continue;
        if (!texte.empty()) texte += "\n";
        texte += t.TexteLoc[static_cast<size_t>(k)];
      }
      return texte;
    };
  PoliceMemos();
  EnregistreSectionFenetre(TsectionFenetre::GrapheVar, this);
  SetGrapheVariabDocument(this);
  gFenetre = this;
}

// Each registration is withdrawn only if it still names this window, so that closing an older
// window does not unregister a newer one. The timer goes next, because its callback captures this
// window.
TFgrapheVariab::~TFgrapheVariab() {
  if (gFenetre == this) gFenetre = nullptr;
  if (SectionFenetre(TsectionFenetre::GrapheVar) == this) EnregistreSectionFenetre(TsectionFenetre::GrapheVar, nullptr);
  if (&grapheVariabDocument() == this) SetGrapheVariabDocument(nullptr);
  minuterie_.reset();
  // the graphical models outlive the window: they forget its graph; the kept dialogs go before the application
  for (int i = 1; i <= 4; ++i)
    if (ModeleGr(i).Graphe == grapheModeleGr_.get()) ModeleGr(i).Graphe = nullptr;
  DetruitChoixModeleDlg();
  DetruitOptionsAffModeleDlg();
  // the paint boxes go with their widgets after the engines: they forget them first
  for (int i = 1; i <= 3; ++i)
    if (PaintBox[i]) PaintBox[i]->SetGraphe(nullptr);
}

// The callback must be set again on each new timer, since it belongs to the timer object and goes
// with the old one. A null timer is accepted and leaves the window without auto-repeat.
void TFgrapheVariab::SetMinuterie(std::unique_ptr<IMinuterie> m) {
  minuterie_ = std::move(m);
  if (minuterie_) minuterie_->tic = [this] { RepeatTimerTimer(); };
}

// ---------------------------------------------------------------------------------------------------------------
// messages

void TFgrapheVariab::PosteMessage(int message, int wParam) {
  // The message is recorded before it is posted, so the list shows it even if the event loop never
  // runs. Nothing is executed here: the caller finishes its own work first and event() handles the
  // message later.
  messagesPostes.emplace_back(message, wParam);
  QCoreApplication::postEvent(this, new TmessageVex(message, wParam));
}

// The window's own messages are recognised by their registered event type, which is what makes the
// static_cast to TmessageVex valid. An unknown number is consumed without effect. Keys are
// examined next, and whatever remains goes to QWidget.
bool TFgrapheVariab::event(QEvent* e) {
  if (e->type() == TypeMessage) {
    const auto* m = static_cast<TmessageVex*>(e);
    switch (m->message) {
      case WM_VexCalculGraphe: WMVexCalcul(m->wParam); break;
      case WM_VexOrigine: WMVexOrigine(); break;
      case WM_VexIteration: WMVexIteration(); break;
      case WM_VexModeleGr: WMVexModeleGr(); break;
      case WM_VexAnimation: PanelAnimation->WMVexAnimation(m->wParam); break;
      default: break;
    }
    return true;
  }
  // Qt sends ShortcutOverride before it tries the shortcuts. Accepting it makes the key come back
  // as a plain KeyPress, so the action must run only on the KeyPress; acting on both would run it
  // twice.
  if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_F2 && k->modifiers() == Qt::NoModifier && MajBtn->isEnabled() && PanneauModeleOuvert()) {
      // F2 is "Mise à jour" here, before the main window's Save takes the key
      if (e->type() == QEvent::KeyPress) MajBtnClick();
      e->accept();
      return true;
    }
    // the tools' function keys, before the menus' shortcuts
    if (e->type() == QEvent::ShortcutOverride && outils && outils->ToucheReservee(k)) {
      e->accept();
      return true;
    }
    if (e->type() == QEvent::KeyPress && outils && outils->Touche(k)) return true;
  }
  return QWidget::event(e);
}

void TFgrapheVariab::AjustementAffichage() {
  // The flag is read when the posted message is handled, not now: the next message 3 to be
  // processed takes it and clears it.
  ajustementSansModif_ = true;
  PosteMessage(WM_VexCalculGraphe, 3);
}

void TFgrapheVariab::WMVexCalcul(int wParam) {
  switch (wParam) {
    case 1: ValideModele(); break;
    case 3: {
      // The flag is cleared before the fit starts, so it covers this one fit and a later one marks
      // the document as usual.
      const bool sansModif = std::exchange(ajustementSansModif_, false);
      // Saved before the fit and put back after it: an unmodified document stays unmodified, and
      // one that already had changes keeps its mark.
      const bool avant = ctx().ModifFichier;
      LanceAjustement(true);
      // the fit the program runs by itself when a document is read or a page shown changes nothing the user did
      if (sansModif) ctx().ModifFichier = avant;
      break;
    }
    case 4: LanceAjustement(false); break;
    default: break;  // others ignored
  }
}

// Shows the progress of a running fit, only when the panel is open and the display of iterations
// is on. Graph 1 is flagged for its model and model values alone, without asking for new
// coordinates; graphs 3 and 2 follow only when visible with residuals ticked.
void TFgrapheVariab::WMVexIteration() {
  if (!PanneauModeleOuvert() || !optionsModele().VisuAjuste) return;
  modelisation.AfficheParametres();
  modelisation.AfficheResultats();
  Graphes[1]->modif.ajoute(gmModele);
  Graphes[1]->modif.ajoute(gmValeurModele);
  RedessineGraphe(1);
  for (int i : {3, 2})
    if (PaintBox[i]->isVisible() && ResidusItem->isChecked()) RedessineGraphe(i);
}

// ---------------------------------------------------------------------------------------------------------------
// layouts and the current graph

void TFgrapheVariab::MiseEnPage() {
  const bool panneau = PanneauModeleOuvert();
  const bool residus = ResidusItem->isChecked();
  // The side panel serves the side-by-side layout, but gives way when residuals are shown with the
  // modelling panel open.
  PanelBis->setVisible(nbreGraphe == DeuxGrVert && !(residus && panneau));
  // isVisibleTo(this) answers for the layout even while the window itself is not yet shown, when
  // isVisible() would be false.
  PaintBox[2]->setVisible(PanelBis->isVisibleTo(this));
  // Graph 3 has two roles: second graph of the stacked layout, or residuals under graph 1. In the
  // second role it appears only once it has something valid to draw.
  PaintBox[3]->setVisible(nbreGraphe == DeuxGrHoriz || (residus && panneau && Graphes[3]->grapheOK));
  ResidusStudentCB->setVisible(residus && panneau && Graphes[3]->grapheOK);
  auto* zone = static_cast<QHBoxLayout*>(PanelBis->parentWidget()->layout());
  // Stretch factors are shares: 2 against 1 gives the main panel two thirds of the width when both
  // panels are visible, 1 against 1 gives each half.
  zone->setStretchFactor(PanelPrinc, residus ? 2 : 1);
  zone->setStretchFactor(PanelBis, 1);
  auto* princ = static_cast<QVBoxLayout*>(PanelPrinc->layout());
  princ->setStretchFactor(PaintBox[1], panneau && residus ? 2 : 1);
  princ->setStretchFactor(PaintBox[3], 1);
}

// Refused while a document is being read. All three graphs are flagged for new coordinates, hidden
// ones included, so that one shown later does not keep curves from the former layout.
void TFgrapheVariab::DeuxGraphesClick(TnbreGraphe n) {
  if (ctx().LectureEnCours) return;
  nbreGraphe = n;
  (n == UnGr ? UngrapheItem : n == DeuxGrVert ? DeuxGraphesVert : DeuxGraphesHoriz)->setChecked(true);
  MiseEnPage();
  SetGrapheCourant(1);
  for (int i = 1; i <= 3; ++i) Graphes[i]->modif.ajoute(gmXY);
  RedessineGraphes();
}

void TFgrapheVariab::SetGrapheCourant(int g) {
  // Out-of-range numbers are brought back into 1..3 (0 gives 1, 5 gives 3), and the index and the
  // pointer are changed together so they name the same graph.
  indexGrCourant = std::clamp(g, 1, 3);
  GrapheCourant = Graphes[indexGrCourant].get();
}

void TFgrapheVariab::PaintBoxClick(int n) {
  if (nbreGraphe == UnGr) return;
  SetGrapheCourant(n);
  for (int i = 1; i <= 3; ++i)
    if (PaintBox[i]->isVisible()) PaintBox[i]->update();
}

void TFgrapheVariab::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // drawing waits for the end of the resize: 200 ms after the last one
  Sizing = true;
  // Starting a running QTimer restarts its delay, so a continuous drag keeps pushing the redraw
  // back.
  TimerSizing->start();
  if (PanneauModeleOuvert()) AjustePanneauModele();
}

// Sizing must be false before the redraw is asked for, since painting is skipped while it is true.
void TFgrapheVariab::FinSizing() {
  TimerSizing->stop();
  Sizing = false;
  RedessineGraphes();
}

void TFgrapheVariab::closeEvent(QCloseEvent* e) {
  // a fit under way points into the pages: the window stays until it ends
  if (occupe) {
    e->ignore();
    return;
  }
  QWidget::closeEvent(e);
}

// ---------------------------------------------------------------------------------------------------------------
// commands of the graphs

void TFgrapheVariab::ZoomAutoItemClick() {
  CurMovePermis = false;
  TgrapheVex& g = *GrapheCourant;
  if (!g.grapheOK) return;
  g.modif.ajoute(gmEchelle);
  // This is the flag that OK in the manual scale dialog sets; dropping it frees the scale to be
  // computed from the data again.
  g.monde[0].defini = false;
  g.useDefault = g.useDefaultX = false;
  g.AutoTick = true;
  RedessineGraphe(indexGrCourant);
}

void TFgrapheVariab::ZoomArriereItemClick() {
  TgrapheVex& g = *GrapheCourant;
  if (!g.grapheOK) return;
  g.AffecteZoomArriere();
  g.modif.ajoute(gmEchelle);
  RedessineGraphe(indexGrCourant);
}

void TFgrapheVariab::CoordonneesItemClick() {
  TgrapheVex& g = *GrapheCourant;
  if (!g.grapheOK || !dialogueCoordonnees) return;
  // The dialog works on this copy, and the graph is written only by AssignSortie after OK.
  TtransfertGraphe t;
  t.AssignEntree(g);
  bool modeleEnCours = PanneauModeleOuvert() && ctx().NbreModele > 0;
  // Kept to compare after the dialog: the drawings on the graph are cleared when the first
  // setting's axes changed, because they were placed for the old quantities. They stay when the
  // graph uses its default settings.
  const std::string x1 = g.coordonnee[1].nomX, y1 = g.coordonnee[1].nomY;
  if (!dialogueCoordonnees(g, t, modeleEnCours)) return;
  SetCurseur(curSelect);
  orthoAverifier = true;
  t.AssignSortie(g);
  g.modif.ajoute(gmXY);
  if ((g.coordonnee[1].nomX != x1 || g.coordonnee[1].nomY != y1) && !g.useDefault) g.Dessins.Clear();
  if (indexGrCourant > 1) Graphes[1]->PasPoint = g.PasPoint;
  reglagesGraphe().OptionGrapheDefaut = g.OptionGraphe;
  if (PanneauModeleOuvert() && !modeleEnCours) {
    // the models dropped with the panel
    ctx().NbreModele = 0;
    etatModele.vide();
    AfficheModelisation(false);
  }
  RedessineGraphe(indexGrCourant);
}

void TFgrapheVariab::ZoomManuelItemClick() {
  TgrapheVex& g = *GrapheCourant;
  if (!g.grapheOK || !dialogueZoomManuel) return;
  const int r = dialogueZoomManuel(g);
  if (r != 1 && r != 7) return;  // cancel changes nothing
  g.modif.ajoute(gmEchelle);
  // OK (1) fixes the scale typed in; "Echelle Auto." (7) clears the flag, so the scale is computed
  // afresh.
  g.monde[0].defini = r == 1;
  RedessineGraphe(indexGrCourant);
}

void TFgrapheVariab::ZoomAvantItemClick() {
  if (GrapheCourant->grapheOK) SetCurseur(curZoomAv);
}

void TFgrapheVariab::AbscisseCBClick() {
  const TcodeGrandeur code = IndexNomGrandeur(AbscisseCB->currentText().toStdString());
  TgrapheVex& g = *Graphes[1];
  // An unknown name, or the abscissa already in use, changes nothing and causes no redraw.
  if (code == grandeurInconnue || code == g.coordonnee[1].codeX) return;
  // Every setting takes the new abscissa, even those beyond NbreOrdonnee, so the graph keeps one
  // common abscissa.
  for (int i = 1; i <= MaxOrdonnee; ++i) {
    g.coordonnee[i].codeX = code;
    g.coordonnee[i].nomX = grandeur(code)->nom;
  }
  g.modif.ajoute(gmXY);
  RedessineGraphe(1);
}

// The button and the menu action mirror one setting and are updated together. Turning the display
// on also turns on the chi-squared fit; turning it off leaves that option as it is.
void TFgrapheVariab::IncertBtnClick() {
  auto& r = reglagesGraphe();
  r.traceIncertitudes = !r.traceIncertitudes;
  // the ellipses need the fit with uncertainties
  if (r.traceIncertitudes) optionsModele().AvecChi2 = true;
  IncertBtn->setChecked(r.traceIncertitudes);
  AffIncert->setChecked(r.traceIncertitudes);
  RedessineGraphes();
}

// Works as a toggle on the current graph: a quantity already plotted is removed, another is added
// with an abscissa, an axis, a style and a colour. A number outside the slots, or an empty slot,
// changes no setting.
void TFgrapheVariab::ToolButton1Click(int q, bool droit) {
  grandeurBoutonDroit = droit;
  TgrapheVex& g = *GrapheCourant;
  const Tgrandeur* gq = q >= 0 && q < NbreSlots ? grandeur(q) : nullptr;
  if (!gq) return;
  const auto& r = reglagesGraphe();
  int trouve = 0;
  for (int k = 1; k <= g.NbreOrdonnee; ++k)
    if (g.coordonnee[k].codeY == q) trouve = k;
  if (trouve > 0) {
    g.coordonnee[trouve].nomX.clear();
    g.coordonnee[trouve].nomY.clear();
  } else {
    // the first default colour no setting uses
    const int premier = g.NbreOrdonnee >= MaxOrdonnee ? 2 : 1;
    // With 2 ordinates in use and room left, the new one becomes setting 3. When all MaxOrdonnee
    // settings are taken it replaces setting 1, which is why the colour search then starts at 2:
    // the colour being given up counts as free.
    const int k = g.NbreOrdonnee >= MaxOrdonnee ? 1 : std::min(g.NbreOrdonnee + 1, MaxOrdonnee);
    std::array<bool, MaxOrdonnee + 1> utilise{};
    for (int j = premier; j <= std::min(g.NbreOrdonnee, MaxOrdonnee); ++j)
      for (int s = 1; s <= MaxOrdonnee; ++s)
        if (g.coordonnee[j].couleur == r.couleurCoord[s]) utilise[s] = true;
    TCoordonnee& co = g.coordonnee[k];
    const TCoordonnee& un = g.coordonnee[1];
    co.codeY = q;
    co.nomY = gq->nom;
    // A replaced setting 1 keeps its own abscissa; an added one copies it from setting 1, so the
    // new curve shares the horizontal axis.
    if (k > 1 || g.NbreOrdonnee == 0) {
      co.codeX = un.codeX;
      co.nomX = un.nomX;
    }
    if (co.nomX.empty() && ctx().Variab.Nbre > 0) co.nomX = grandeur(ctx().Variab.index[0])->nom;
    co.iMondeC = droit ? 2 : 1;
    if (k > 1) {
      co.Trace = un.Trace;
      co.Ligne = un.Ligne;
    }
    // Takes the first free colour with the motif of the same rank. If none is free, the setting
    // keeps the colour and motif it had.
    for (int s = 1; s <= MaxOrdonnee; ++s)
      if (!utilise[s]) {
        co.couleur = r.couleurCoord[s];
        co.Motif = r.motifCoord[s];
        break;
      }
    // The count grows only when a setting was added; replacing setting 1 leaves it unchanged.
    if (k > g.NbreOrdonnee) g.NbreOrdonnee = k;
  }
  g.modif.ajoute(gmXY);
  RedessineGraphe(indexGrCourant);
  grandeurBoutonDroit = false;
}

void TFgrapheVariab::SetCurseur(Tcurseur c) { outils->SetCurseur(c); }

// The right-button release is consumed here, while other clicks go on to the panel's filter and
// then to QWidget. The quantity number comes from the button's "code" property.
bool TFgrapheVariab::eventFilter(QObject* objet, QEvent* e) {
  // a right click on a quantity button puts the quantity on the right-hand axis
  if (e->type() == QEvent::MouseButtonRelease)
    if (auto* b = qobject_cast<QToolButton*>(objet); b && b->parentWidget() == ToolBarGrandeurs) {
      auto* m = static_cast<QMouseEvent*>(e);
      if (m->button() == Qt::RightButton) {
        ToolButton1Click(b->property("code").toInt(), true);
        return true;
      }
    }
  return FiltrePanneau(objet, e) || QWidget::eventFilter(objet, e);
}

// ---------------------------------------------------------------------------------------------------------------
// IGrapheVariabDocument

bool TFgrapheVariab::ModelePagesIndependantes() const { return PagesIndependantesItem->isChecked(); }
void TFgrapheVariab::SetModelePagesIndependantes(bool i) { PagesIndependantesItem->setChecked(i); }
bool TFgrapheVariab::AffIncertitude() const { return reglagesGraphe().traceIncertitudes; }
// Unlike IncertBtnClick, this neither redraws the graphs nor touches the chi-squared option: a
// document being read sets each one separately.
void TFgrapheVariab::SetAffIncertitude(bool a) {
  reglagesGraphe().traceIncertitudes = a;
  IncertBtn->setChecked(a);
  AffIncert->setChecked(a);
}
bool TFgrapheVariab::AvecChi2() const { return optionsModele().AvecChi2; }
void TFgrapheVariab::SetAvecChi2(bool a) { optionsModele().AvecChi2 = a; }

// Returns copies, so the caller cannot alter the graph through them. A page outside 1..32 gives an
// empty list.
std::vector<TequivalenceDocument> TFgrapheVariab::Equivalences(TCodePage p) const {
  std::vector<TequivalenceDocument> r;
  if (p < 1 || p > 32) return r;
  const TlisteEquivalence& l = Graphes[1]->Equivalences[p];
  for (int k = 0; k < l.Count(); ++k) {
    const Tequivalence& e = *l[k];
    // The values are matched by position, so their order must follow the fields of
    // TequivalenceDocument.
    r.push_back({e.pente, e.ve, e.phe, e.x1, e.y1, e.x2, e.y2, e.x1i, e.y1i, e.x2i, e.y2i});
  }
  return r;
}

void TFgrapheVariab::AjouteEquivalence(TCodePage p, const TequivalenceDocument& d) {
  if (p < 1 || p > 32) return;
  // A kv3 document lists the page's equivalences twice: in the window's section, read first, with their world,
  // comment and colour, and here with their segment. The one read already takes the segment, else each save and
  // load would double them.
  TlisteEquivalence& l = Graphes[1]->Equivalences[p];
  // NaN never equals itself, so two absent values need their own test; without it an equivalence
  // with a NaN field would never be found again and would be added twice.
  auto meme = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
  Tequivalence* e = nullptr;
  for (int k = 0; k < l.Count() && !e; ++k)
    if (meme(l[k]->pente, d.pente) && meme(l[k]->ve, d.ve) && meme(l[k]->phe, d.phe)) e = l[k];
  if (!e) {
    e = new Tequivalence(Graphes[1].get());
    e->pente = d.pente;
    e->ve = d.ve;
    e->phe = d.phe;
    l.Add(e);
  }
  // Written for both a found and a new equivalence; a found one keeps its other attributes.
  e->x1 = d.x1;
  e->y1 = d.y1;
  e->x2 = d.x2;
  e->y2 = d.y2;
  e->x1i = d.x1i;
  e->y1i = d.y1i;
  e->x2i = d.x2i;
  e->y2i = d.y2i;
}

void TFgrapheVariab::AvantLecture() {
  // a running animation stops; the animated constants keep their settings for the constants of the same names
  PanelAnimation->Raz();
}
