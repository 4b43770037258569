#pragma once
// The variables graph window: the variables of every page on one, two or three graphs, with the modelling panel
// (model text, fit, parameter rows, results) beside them. It follows the document through the change notices, saves
// its state in the document's "GRAPHE VAR" section and prints, copies and saves its graphs as pictures.
//
// Names used for the same routines elsewhere: MontreModelisation = AfficheModelisation; MajModelisation =
// MajPanneauModele; MajGraphe = RedessineGraphe; VerifCoordonnee = VerifCoordonnees; RemplitCourbesModele =
// AffecteCourbesModele; CourbesModeleEtendues = GenereCourbesModele; FonctionsSuperposeesEtendues =
// GenereCourbesSimulation; PoliceMemos = MajPoliceMemos; OuvertureEnCours = ImportEnCours. The uncertainty display
// ("Ellipse", afficheEllipse, AffIncertitude) is reglagesGraphe().traceIncertitudes.
#include <QEvent>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graphvar/ui/fenetre/Minuterie.h"
#include "documents/FenetresDocument.h"
#include "data/Page.h"
#include "fit/HoteModelisation.h"
#include "fit/ModeleGr.h"
#include "fit/Modelisation.h"
#include "model/GrapheVex.h"
#include "model/TransfertGraphe.h"
#include "blocs/BlocsGraphe.h"
#include "section/SectionGrapheVar.h"
#include "graphvar/ui/fenetre/HoteGrapheVariab.h"

struct TgrapheEchange;
class QAbstractButton;
class QAction;
class QCheckBox;
class QComboBox;
class QDomElement;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QPrinter;
class TGripSplitter;
class QStatusBar;
class QTableWidget;
class QTextEdit;
class QTimer;
class QToolBar;
class QToolButton;
class THotePaintBox;
class TpaintBoxGraphe;
class TPanneauAnimation;
class ToutilsGraphe;
class TFcoordonneesPhys;
class TZoomManuelDlg;
class TAnimParamDlg;
class TPropCourbeForm;

enum TnbreGraphe { UnGr, DeuxGrVert, DeuxGrHoriz };

// The window's own messages, posted to itself (numbers from WM_USER = 1024).
enum TmessageGraphe {
  WM_VexCalculGraphe = 1025,  // 1 compile the model lines, 3 fit, 4 recompute the models; others ignored
  WM_VexOrigine = 1026,
  WM_VexModeleGr = 1028,
  WM_VexIteration = 1030,
  WM_VexAnimation = 1031
};

// The choice offered when the origin of the abscissa changes: 6 change the column, 7 create the shifted variable,
// 2 cancel. The window's default asks with a box; tests answer.
using TchoixOrigine = std::function<int(const std::string& nomX, const std::string& ligneCompile)>;

class TFgrapheVariab : public QWidget,
                       public IHoteModelisation,
                       public ISectionFenetre,
                       public IGrapheVariabDocument {
public:
  explicit TFgrapheVariab(std::unique_ptr<IHoteGrapheVariab> hote, QWidget* parent = nullptr);
  ~TFgrapheVariab() override;

  // --- change notices and messages ---
  void WMVexMaj(int typeMaj, intptr_t codeMaj);
  // Posts one of the window's messages to itself (a custom event run once the current event is over).
  void PosteMessage(int message, int wParam);
  void WMVexCalcul(int wParam);
  // The fit posted when a document was read or a page not yet fitted is shown: it leaves ModifFichier as it was.
  void AjustementAffichage();
  bool ajustementSansModif_ = false;
  void WMVexOrigine();
  void WMVexIteration();
  // Messages posted so far (message, wParam), for the tests.
  std::vector<std::pair<int, int>> messagesPostes;

  // --- curves (Courbes.cpp) ---
  void VerifCoordonnee(int g);
  void SetCoordonnee(int g);
  // The default graph of a document without window settings.
  void GrapheDefaut();

  // --- painting (Peinture.cpp) ---
  void RedessineGraphe(int g);
  void RedessineGraphes();
  // Drawings made by graph g (a paint skipped while resizing makes none).
  int NombreTraces(int g) const { return traces_[g]; }

  // --- model curves, bands, residuals (CourbesModele.cpp) ---
  void AffecteCourbesModele(int g);
  void GenereCourbesModele(int g);
  void GenereCourbesSimulation(int g);
  void CalculBandes(int g);
  void MajIntersections();
  void TraceResidus();
  // Integrations of differential models made so far (one per page, parameters and range).
  int NombreIntegrations() const { return integrations_; }

  // --- layouts and commands of the graphs ---
  void DeuxGraphesClick(TnbreGraphe n);
  void SetGrapheCourant(int g);
  void ZoomAutoItemClick();
  void ZoomArriereItemClick();
  void ZoomAvantItemClick();
  void AbscisseCBClick();
  void IncertBtnClick();
  // Quantity tool bar: the button of quantity q clicked (right: on the right-hand axis).
  void ToolButton1Click(int q, bool droit);
  void SetCurseur(Tcurseur c);
  // "Coord." and "Manuel": their dialogs come with the graph's own dialogs, which fill these. The coordinates
  // dialog edits a copy of the graph's settings and answers true on OK (modeleEnCours: its box "model in
  // progress", given and read back); the manual scale dialog answers 1 (OK), 7 ("Echelle Auto.") or 2 (cancel).
  std::function<bool(TgrapheVex& g, TtransfertGraphe& reglages, bool& modeleEnCours)> dialogueCoordonnees;
  std::function<int(TgrapheVex& g)> dialogueZoomManuel;
  void CoordonneesItemClick();
  void ZoomManuelItemClick();
  // The dialogs behind them, created on first use and kept with the window.
  TFcoordonneesPhys& Fcoordonnees();
  TZoomManuelDlg& ZoomManuelDlg();
  // "Réglage des paramètres d'animation", kept for the animation of the graph.
  TAnimParamDlg& AnimParamDlg();

  // --- vectors, identification labels, curve properties (Vecteurs.cpp) ---
  // A vector item of the menu: 1 velocity, 2 acceleration, 0 both, -1 none.
  void VecteursItemClick(int tag);
  // Makes sure ordinate setting i of the current graph has its velocity (and, when asked, acceleration)
  // quantities, adding the definitions of the missing ones; true when it added some.
  bool VerifieVecteurs(int i);
  void VecteursMenuPopup();
  void FildeferItemClick();
  void OptionsItemClick();
  // "Identifier les courbes" (the action's check state is already turned over).
  void identifierPages();
  void IdentifiePages();
  void IdentifieCourbes(int index);
  void InitIdentPages();
  // The curve-properties window for ordinate setting b of the current graph.
  void ProprieteCourbeClick(int b, bool tangentes = false);
  // Lines added to the quantities window's expressions, compiled at once.
  void AjouteExpressions(const std::vector<std::string>& lignes);
  TPropCourbeForm* ProprietesCourbe() const { return proprietes_; }

  // --- modelling panel (Panneau.cpp) ---
  void AfficheModelisation(bool visible);
  void MajPanneauModele();
  void ValideModele();
  void MajBtnClick();
  void AjusteBtnClick();
  void LanceAjustement(bool ajuster);
  bool ValideParam(int p, bool maj);
  void ModifParam(int p, double coeff);
  void InitEquaDiffBtnClick();
  void IntersectionItemClick(bool depuisTer);
  void TrigoBtnClick();
  void TraceAutoBtnClick();
  void PoliceMemos();
  void SetMinuterie(std::unique_ptr<IMinuterie> m);
  TchoixOrigine choixOrigine;

  // --- animation (PanneauAnimation.cpp, AnimationParam.cpp) ---
  TPanneauAnimation* PanelAnimation = nullptr;
  IHoteGrapheVariab& Hote() { return *hote_; }

  // --- modelling commands (CommandesModele.cpp) ---
  void PopupMenuModelePopup();
  void RaZModeleClick();
  void OptionsModeleBtnClick();
  void IncertChi2ItemClick(bool coche);
  void SauverModeleItemClick();
  void SaveParamItemClick();
  void MonteCarloItemClick();
  void ExitMonteCarloItemClick();
  void addModeleItemClick();
  // The modelling printout; false when it was not asked for or failed (the user told).
  bool ImprModeleBtnClick();
  void BornesMenuPopup();
  void BornesClick(int tag);
  void RazBornesClick();
  // "Autres": a model typed or picked in the model dialog.
  void ModelGrClick();
  void ModeleGraphiqueRapide(TgenreModeleGr genre);
  void DebutModeleGraphique(int indiceCoord, bool changeDebutDemande);
  void AppliqueModeleGraphique(int numero);
  void WMVexModeleGr();
  // The control points of the graphical models, drawn over graph 1.
  void DessineModelesGr(TgrapheVex& g);
  // Graph 1 as the graphical models see it.
  IGrapheModeleGr* GrapheModeleGr() { return grapheModeleGr_.get(); }
  bool IsModeleVarevo = false;
  int BorneActive = 1;
  QWidget* ToolBarModele = nullptr;
  QToolButton *OptionsModeleBtn = nullptr, *ModeleGrBtn = nullptr, *BornesBtn = nullptr;
  QMenu *PopupMenuModele = nullptr, *ModeleMenu = nullptr, *BornesMenu = nullptr;
  QAction *OptionsModeleItem = nullptr, *FermerItem = nullptr, *ImprimeModeleItem = nullptr, *RaZModele = nullptr,
          *SauverModeleItem = nullptr, *SaveParamItem = nullptr, *addModeleItem = nullptr,
          *TitreModeleItem = nullptr, *IncertChi2Item = nullptr, *MonteCarloItem = nullptr,
          *ExitMonteCarloItem = nullptr, *ModelesAutresItem = nullptr, *RazBornes = nullptr;
  std::array<QAction*, 5> Inter{};  // 1..4

  // --- pictures, printing (Exports.cpp) ---
  // Saves the graphs under nom (the companions "R", "2", "3" before the file name's extension); false with the
  // user told when the format is refused or a file could not be written.
  bool EnregistreGraphes(const std::string& nom);
  void EnregistrerGrapheItemClick();
  // Prints the visible graphs on an open painter of a printer below row bas.
  void ImprimerGraphe(QPainter& imprimante, int& bas);
  // Prints the graphs on the program's printer; false (with the user told) when the job could not be made.
  bool ImprimeGraphes();
  void CopierItemClick();

  // --- IHoteModelisation ---
  std::vector<std::string> LignesModele() override;
  void RemplaceLignesModele(const std::vector<std::string>& lignes) override;
  void SelectionneModele(int ligne, int debut, int longueur) override;
  void FocusModele() override;
  bool PanneauModeleOuvert() override;
  bool GrilleStatistiqueVisible() override;
  void Sablier(bool actif) override;
  void ActivePanelAjuste(bool actif) override;
  void ActiveMajBtn(bool actif) override;
  void BoutonEquaDiff(bool visible, const std::string& hint) override;
  void TrigoVisible(bool visible) override;
  void MajMenusModele() override;
  void AjustePanneauModele() override;
  void FocusParametre() override;
  void AfficheParametre(int p, const std::string& nom, const std::string& valeur) override;
  void CacheParametre(int p) override;
  void MajResultats() override;
  void QuitteOutilModeleGraphique() override;
  TOptionModeleGraphe OptionModele() override;
  std::vector<TCoordonneeGraphe> PremieresCoordonnees() override;
  void ChangeCoordonnees(int graphe, const std::vector<TCoordonneeGraphe>& coordonnees) override;
  void ModeleModifie() override;
  std::string NomAbscisseGraphe1() override;
  void EchelleSelonModele() override;
  void CourbesModelePerimees() override;
  void Iteration(int iteration) override;
  void PassageEnRadian() override;

  // --- ISectionFenetre (Section.cpp) ---
  bool AEcrire() const override { return true; }
  void EcritConfig(TFichierTexte& f) override;
  void LitConfig(TFichierTexte& f) override;
  // The state as the section record, and back.
  sectiongv::TsectionGrapheVar Section() const;
  void AppliqueSection(const sectiongv::TsectionGrapheVar& s);
  // The graph sections of a pasted table, onto graph 1 and the display defaults; taken at the next curves' build.
  void AppliqueOptionsEchange(const TgrapheEchange& o);
  // The annotations, tangents and per-page settings of the section, over the graphs and the table of settings.
  TblocsGraphe Blocs();
  // The kvx element "Graphe" (graph 1 only).
  void EcritConfigXML(QDomElement& noeud) override;
  void LitConfigXML(const QDomElement& noeud) override;

  // --- IGrapheVariabDocument ---
  bool ModelePagesIndependantes() const override;
  void SetModelePagesIndependantes(bool independantes) override;
  bool AffIncertitude() const override;
  void SetAffIncertitude(bool affiche) override;
  bool AvecChi2() const override;
  void SetAvecChi2(bool avec) override;
  std::vector<TequivalenceDocument> Equivalences(TCodePage p) const override;
  void AjouteEquivalence(TCodePage p, const TequivalenceDocument& e) override;
  void AvantLecture() override;

  // --- state (the design's names) ---
  std::array<std::unique_ptr<TgrapheVex>, 4> Graphes;  // 1..3
  TgrapheVex* GrapheCourant = nullptr;
  int indexGrCourant = 1;
  TnbreGraphe nbreGraphe = UnGr;
  Tcurseur Curseur = curSelect;
  TModelisation modelisation;
  TsetEtatModele& etatModele;
  bool majFichierEnCours = true;
  bool configCharge = false;
  bool Sizing = false;
  bool InitiationAfaire = false;
  bool EntreeValidee = false;
  bool ValeursParamChange = false;
  int ParamEditCourant = 1;
  bool grandeurBoutonDroit = false;
  bool orthoAverifier = false;
  bool CurMovePermis = false;
  bool pageIndependante = false;  // the current page keeps its own model text
  double xOrigine = 0;
  int indexPointCourant = -1, courbePointCourant = 0;
  std::array<bool, 33> ModeleCalc{};
  // Graph 1's settings per page (1..32), used when grapheParPage is on.
  std::array<std::unique_ptr<TtransfertGraphe>, 33> transferts;
  bool grapheParPage = false;
  // The curve of model 1 and the data curve it fits, in graph 1 (-1: none).
  int courbeModele1 = -1, courbeDonneesModele1 = -1;
  // Blocks of the section this window does not read yet, written back as they were read.
  sectiongv::TsectionGrapheVar sectionLue;
  // A fit (or an auto-repeat) is under way: commands that change the document are refused meanwhile.
  bool occupe = false;

  // --- controls ---
  TGripSplitter* SplitterModele;
  QWidget *PanelModele, *PanelCentral, *PanelPrinc, *PanelBis;
  QToolBar *ToolBarGraphe, *ToolBarGrandeurs;
  QToolButton *CurseurBtn, *ModeleBtn, *CoordonneesBtn, *IncertBtn, *ZoomAutoBtn, *ZoomAvBtn, *ZoomArBtn,
      *ZoomManuelBtn, *NGraphesBtn, *AnimBtn, *VecteursBtn, *CopierBtn, *CornishBtn, *RandomBtn;
  std::array<QToolButton*, 12> BoutonsGrandeurs{};
  QLabel* LabelToolBar;
  std::array<TpaintBoxGraphe*, 4> PaintBox{};  // 1..3
  QCheckBox* ResidusStudentCB;
  QComboBox* AbscisseCB;
  QStatusBar* HeaderXY;
  QLabel* LabelY;
  QTableWidget *CurseurGrid, *StatGrid;
  QMenu* VecteursMenu = nullptr;
  QAction *VitesseItem, *AccelerItem, *VitesseAccItem, *NoVecteursItem, *OptionsItem, *FildeferItem;
  QAction* IdentAction;
  QAction *UngrapheItem, *DeuxGraphesVert, *DeuxGraphesHoriz, *ResidusItem, *IntersectionItem, *intersectionTer,
      *ModelisationItem, *PagesIndependantesItem, *AffIncert, *EnregistrerGrapheItem, *ImprimerGrapheItem;
  std::array<QAction*, 4> FormatsCopie{};  // metafile, Jpeg, bitmap, Png
  // modelling panel
  QToolButton *AjusteBtn, *MajBtn, *InitEquaDiffBtn, *TrigoBtn;
  QLabel* TrigoLabel;
  QGroupBox* MemoModeleGB;
  QTextEdit* memoModele;
  QCheckBox* TraceAutoCB;
  QWidget *PanelAjuste, *Panel1;
  std::array<QWidget*, 11> panelParam{};
  std::array<QLabel*, 11> labelParam{};
  std::array<QLineEdit*, 11> editValeur{};
  std::array<std::array<QToolButton*, 5>, 11> boutonsParam{};  // <<, <, >, >>, ±
  QTextEdit* memoResultat;
  std::vector<std::string> hintMemoResultat;
  QTimer* TimerSizing;
  QAbstractButton* TimerButton = nullptr;
  // The mouse tools, their menus and the keyboard of the graphs (Outils*.cpp); owned as a child.
  ToutilsGraphe* outils = nullptr;

protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* objet, QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;

private:
  std::unique_ptr<IHoteGrapheVariab> hote_;
  std::array<std::unique_ptr<THotePaintBox>, 4> hotesGraphes_;
  std::unique_ptr<IMinuterie> minuterie_;
  TFcoordonneesPhys* coordonnees_ = nullptr;
  TZoomManuelDlg* zoomManuel_ = nullptr;
  TAnimParamDlg* animParam_ = nullptr;
  TPropCourbeForm* proprietes_ = nullptr;
  void ConstruitMenuVecteurs();
  void MajIdentAction();
  void LabelPage(int p, int largeur);
  std::array<int, 4> traces_{};
  bool superposeeDessinee_ = false;
  int paramChange_ = 0;  // the parameter row typed in, while ValeursParamChange  // a superposed function matched an ordinate setting
  bool messagesAffiches_ = false;

  // Integrations of differential models kept per page and key; any change of the document's values or models
  // (generation_) or of the parameters, the range or the start row makes a new one.
  struct TintegrationCache {
    uint64_t generation = 0;
    TableauParam parametres{};
    double mini = 0, maxi = 0;
    int debut = 0;
    int m1 = 0, m2 = 0;
    TVecteur X;
    std::array<TVecteur, 5> Y, Yp;
  };
  std::map<std::array<int, 3>, TintegrationCache> integrationsCache_;  // (graph, page, first model)
  uint64_t generation_ = 1;
  int integrations_ = 0;
  const TintegrationCache* Integre(int g, Tpage& page, int m1, int m2, double mini, double maxi, int debut);

  std::unique_ptr<IGrapheModeleGr> grapheModeleGr_;
  void ConstruitCommandesModele();
  void OrigineModeleGr(TmodeleGr& m);
  // The model comes from graphical models and the current page has no computed model yet (no Monte-Carlo run).
  bool GraphiqueAreplacer();
  void ConstruitFenetre();
  void ConstruitPanneauModele();
  void ConstruitBarreGraphe();
  void ConstruitBarreGrandeurs();
  void MajBarreGrandeurs();
  void FinLecture();
  void Raz();
  void QueueCommune(int typeMaj, TsetModifGraphe& modif);
  // painting
  void PaintBoxPaint(int n, TgrapheVex& g);
  void ReconstruitCourbes(int g);
  void PlaceAbscisseCB();
  void MajBoutonsEchelle(const TgrapheVex& g);
  void ApresPeinture(TgrapheVex& g);
  void FinSizing();
  // curve assembly helpers (Courbes.cpp)
  bool AjouteCourbesOrdonnee(int g, int b, TCodePage p, TindiceMonde m);
  void ColoreModele(int i, TColor couleur);
  void BornesModele(TgrapheVex& g);
  // the modelling panel's pieces
  void ParamBtnMouseDown(QAbstractButton* b);
  void RepeatTimerTimer();
  bool EditValeurKeyDown(int p, int touche);
  bool FiltrePanneau(QObject* objet, QEvent* e);
  void PaintBoxClick(int n);
  void MiseEnPage();
  int ChoixOrigineBoite(const std::string& nomX, const std::string& ligne);
  friend class ToutilsGraphe;
};

// A button of a tool bar shown or hidden (through its action), and whether it is shown.
void VisibleBarre(QToolButton* b, bool visible);
bool VisibleBarre(const QToolButton* b);

// The lines joined with "\n".
std::string JoinLignes(const std::vector<std::string>& lignes);
// Colour of fitted model i (1..4) and of superposed function h (as -h).
TColor CouleurModele(int i);

// The process-wide window, nullptr when none exists.
TFgrapheVariab* FgrapheVariab();
