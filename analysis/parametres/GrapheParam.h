#pragma once
// The parameters graph: one point per page, the abscissa and up to six ordinates chosen among the pages'
// constants, the model parameters fitted on each page, global constants, text constants (point labels) and
// variables read at the slider's row. The modelling panel's place stands on the left, collapsed: its controls and
// the fit across pages plug into the hooks below.
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "documents/FenetresDocument.h"
#include "documents/FenetresRapport.h"
#include "fit/Modelisation.h"
#include "model/TypesGraphe.h"
#include "sectionparam/SectionGrapheParam.h"

class QAction;
class QLabel;
class QMenu;
class QSlider;
class QToolBar;
class QToolButton;
class QKeyEvent;
class QPainter;
class TGripSplitter;
class TgrapheVex;
class THotePaintBox;
class TpaintBoxGraphe;
class TZoomManuelDlg;
class TpanneauModeleGlb;
class IHoteGrapheParam;
struct TsourisGraphe;

class TfgrapheParam : public QWidget, public ISectionFenetre, public IGrapheRapport {
public:
  explicit TfgrapheParam(std::unique_ptr<IHoteGrapheParam> hote, QWidget* parent = nullptr);
  ~TfgrapheParam() override;

  // The window became the active one of the frame (true) or another did: what an activation sets again, the main
  // window's button pressed or released.
  void Activation(bool active);
  // The change notices (WM_VexMaj), as the main window relays them.
  void WMVexMaj(int typeMaj, intptr_t codeMaj);

  // --- the graph's settings and curves ---
  // The ordinate settings checked and completed before every rebuild (default axes when the names do not do).
  void VerifCoordonnees();
  // The curves of every setting, made again from the pages.
  void ConstruitCourbes();
  // The page (1..) of the point nearest to engine pixel (x, y) within 64 pixels; -1 when none.
  int PageProche(int x, int y) const;
  // The page's Active state turned over, then the graph rebuilt; after a double click the model is refitted
  // (a built linear model) or forgotten.
  void ChangeActivite(int page, bool doubleClic);

  // --- commands ---
  void SetCurseur(Tcurseur outil);
  void GrandeurClick(int code);
  void MajToolBarGrandeurs();
  void CoordonneesItemClick();
  void ZoomManuelItemClick();
  void ZoomAutoClick();
  void ZoomArriereClick();
  void ZoomAvantClick();
  void TempsTBChange();
  void SupprReticuleClick();
  void IdentPagesClick(bool coche);
  void CopierItemClick();
  void ImprimeGrItemClick();
  void EnregistrerGrapheItemClick();
  // Space at engine pixel (x, y): the page toggled (standard tool) or a fixed reticle removed or added.
  void Espace(int x, int y);
  // Redraw: the graph is drawn again at the next paint.
  void Redessine();

  // --- the model text (the document's "MODELEGLB" and kvx "Modelisation") ---
  std::vector<std::string> memoModele;
  // Lines written by the program (document reading): the model is not reset by them.
  void SetMemoModele(std::vector<std::string> lignes);
  bool MajModelePermis = true;

  // --- what "Parameters graph II" fills: the fit across pages, the graphical model, the panel ---
  std::function<void(bool ajuste)> lanceAjustement;
  std::function<void()> appliqueModeleGraphique;
  std::function<void()> majPanneauModele;  // parameter rows and results after notice 18
  std::function<void()> changeModele;      // the editor's change handled as the user's, after a load
  bool PanneauModeleOuvert() const;
  void AfficheModelisation(bool montre);

  // --- ISectionFenetre ---
  bool AEcrire() const override { return true; }
  void EcritConfig(TFichierTexte& f) override;
  void LitConfig(TFichierTexte& f) override;
  void EcritConfigXML(QDomElement& element) override;
  void LitConfigXML(const QDomElement& element) override;
  // The record of the section from the graph, and back.
  sectiongp::TsectionGrapheParam Section() const;
  void AppliqueSection(const sectiongp::TsectionGrapheParam& s, bool xml);

  // --- IGrapheRapport ---
  void ImprimerGraphe(int& y) override;
  bool VersLatex(const std::string& NomFichier) override;
  bool PanneauModeleVisible() override { return PanneauModeleOuvert(); }
  std::vector<std::string> MemoModele() override { return memoModele; }

  // --- state ---
  Tcurseur Curseur = curSelect;
  bool reelClick = false;
  bool verifGraphe = true;
  TsetEtatModele etatModele;
  bool ModeleCalcule = false;
  bool modeleEnCours = false;
  bool configCharge = false;
  bool majFichierEnCours = true;
  std::unique_ptr<TgrapheVex> GrapheP;
  // The page made inactive for want of a value, as LabelErreur says it.
  std::string messageErreur;

  // --- controls ---
  TpaintBoxGraphe* PaintBox;
  QToolBar *ToolBarGraphe, *ToolBarGrandeurs;
  std::array<QToolButton*, 10> BoutonsGrandeurs{};
  QToolButton *CurseurBtn, *CordonneesBtn, *ZoomAvantBtn, *ZoomArriereBtn, *ZoomAutoBtn, *ZoomManuelBtn, *ImprimeBtn,
      *CopierBtn, *IdentPagesBtn, *SupprReticuleBtn;
  QMenu *CurseurMenu, *PopupMenuAxes, *EchelleMenu;
  QAction *CoordonneesItem, *Zoomavant1, *Zoomarrire1, *EchelleAutoItem, *EchelleManuelle, *ImprimeGrItem, *SauveItem,
      *EnregistrerGrapheItem, *IdentPagesItem, *SupprReticuleItem;
  QSlider* TempsTB;
  QLabel *LabelX, *LabelY, *LabelErreur;
  QWidget* PanelModele;
  TpanneauModeleGlb* PanneauGlb;  // the modelling panel, in PanelModele
  TGripSplitter* SplitterModele;
  TZoomManuelDlg* ZoomManuelDlg = nullptr;  // made on first use
  // The rubber band of the zoom tool and the reticle's cross-hair, in engine pixels (overlay state).
  bool elastique = false;
  int xDebut = 0, yDebut = 0, xSouris = -1, ySouris = -1;

protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* objet, QEvent* e) override;

private:
  // What each curve shows, by its index in the engine's list.
  struct Tinfo {
    int codeX = 0, codeY = 0;
    int modele = 0;        // global model m (1..4), drawn function -n, 0 data or smoothing
    bool lissage = false;  // the B-spline through a data curve
    int donnees = 0;       // the data curve a model or smoothing curve goes with
  };
  std::vector<Tinfo> infos_;
  void PaintBoxPaint(TgrapheVex& g);
  void Souris(const TsourisGraphe& s);
  void Surcouche(QPainter& p);
  void FinChargement();
  void MajBoutonZoomManuel();
  void LabelsReticule(int x, int y);
  void AjouteCourbesReglage(int i);
  void RemplitVariables();
  void RemplitModeles(TgrapheVex& g);
  bool Peignable() const;
  std::unique_ptr<IHoteGrapheParam> hote_;
  std::unique_ptr<THotePaintBox> hotePaintBox_;
  int texteCourbe_ = -1;  // the curve holding the text constant's labels (-1 none)
  std::vector<std::string> textesConstante_;
};
