#pragma once
// The Fourier window: the amplitude spectra of up to six variables, for the current page or superposed for every
// active page, above the time graph of the same variables; the peaks in a side table, the largest labelled on the
// graph. A change asks for a rebuild, queued before the next paint; the paint only draws.
#include <QWidget>
#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "calcul/SpectresFourier.h"
#include "section/SectionFourier.h"
#include "model/TypesGraphe.h"
#include "signal/Pics.h"
#include "signal/Sonagramme.h"

class QAction;
class QTimer;
class ILecteurSon;
struct TGrilleTexte;
class QCheckBox;
class QSpinBox;
class QVBoxLayout;
class QDomElement;
class TFichierTexte;
class QLabel;
class QLineEdit;
class QKeyEvent;
class QPainter;
struct TsourisGraphe;
class QMenu;
class QSplitter;
class QStatusBar;
class QTableWidget;
class QToolButton;
class TgrapheVex;
class Tdessin;
class THotePaintBox;
class TpaintBoxGraphe;
class TOptionsFFTDlg;
class TSaveHarmoniqueDlg;
class TZoomManuelFFTdlg;
class IHoteFourier;
class Tpage;

class TFGrapheFFT : public QWidget {
public:
  explicit TFGrapheFFT(std::unique_ptr<IHoteFourier> hote, QWidget* parent = nullptr);
  ~TFGrapheFFT() override;

  // The change notices (as the main window relays them).
  void WMVexMaj(int typeMaj, intptr_t codeMaj);
  // The queued rebuild: runs what the change set asks, then both graphs are drawn again.
  void Reconstruit();
  IHoteFourier& Hote() { return *hote_; }

  // Commands.
  void OptionsClick(bool coordonnees);
  void FenetrageClick(int fenetre);
  void GrandeurClick(int bouton);
  void NbreHarmAffClick(bool monte);
  void ZoomAutoClick();
  void CopierTableauClick();
  void ValeursGridDoubleClick(int ligne, int colonne);
  void MajBoutonsGrandeurs();
  // The manual frequency scale; a frequency and its amplitude saved as constants of the current page.
  void ZoomManuelBtnClick();
  void SauveFrequence(double frequence, double amplitude);
  void EnregistrerLigneClick();
  // The analysed interval of the current page: one period, the whole page, the spin buttons, a typed duration.
  void PeriodeBtnClick();
  void ToutBtnClick();
  void DebutFFTClick(bool monte);
  void FinFFTClick(bool monte);
  // The duration typed in PeriodeFFTEdit; false (interval unchanged) when unreadable or not positive.
  bool ValidePeriode();
  void MajControlesDuree();
  // The spectrum's mouse tool; the reticle snaps onto the highest line near the mouse and reads it.
  enum TcurseurFrequence { curSelectF, curTexteF, curReticuleF, curZoomF, curMoveF, curFmaxi, curFmaxiSon, curLigneF };
  TcurseurFrequence CurseurF = curSelectF;
  void AffecteCurseur(TcurseurFrequence outil);
  // The snapped reading at the engine pixel (x, y); false when the graph is not ready.
  bool AfficheValeurCurseur(int& x, int& y);
  QToolButton* CurseurBtn;
  QAction *StandardItem, *ReticuleItem, *EnregistrerFrequenceItem;
  double frequenceReticule = 0, amplitudeReticule = 0;
  // The spectrum's other tools: texts and lines added, annotations moved and edited, the zoom rectangle ("Loupe"),
  // the pan of the frequency axis and the drag of its scale; Escape and the keys that move the pointer.
  QAction *TexteItem, *LigneItem;
  QToolButton* LoupeBtn;
  QMenu* MenuDessin;
  QAction *SupprimerDessinItem, *ProprietesDessinItem;
  QLabel *LabelX, *LabelY;  // the reticle's readings beside it
  bool ZoomEnCours = false, CurMovePermis = false, reelClick = false;
  int xCurseurEchelleFreq = 0;
  Trect rectDeplace;
  void OutilDessinClick(TcurseurFrequence outil);
  void LoupeClick();
  void SupprimerDessinClick();
  void ProprietesDessinClick();
  // The pointer moved by the keys (a virtual pointer; the real one follows on X11).
  void DeplacePointeur(int dx, int dy);
  // Exports: the spectrum to the clipboard, either graph to a picture file (the time graph with the interval's
  // marks), printing, LaTeX; the graphs printed in a report.
  QToolButton* ImprimeBtn;
  QAction *CopierGrapheItem, *EnregistrerGrapheItem, *ImprimerItem, *OptionsGraphiquesItem, *CopierTempsItem,
      *EnregistrerTempsItem, *ImprimerTableauItem;
  void CopierItemClick();
  void EnregistrerGrapheClick(bool temps);
  bool EnregistreGraphe(const std::string& nom, bool temps);
  bool ImprimeClick();
  void ImprimerGraphe(QPainter& imprimante, int& bas);
  bool VersLatex(const std::string& nom);
  TGrilleTexte GrilleTableau() const;
  // Playback of the analysed signal ("Jouer"/"Stop") with the moving position line; the player is the sound
  // output's (platform/audio), a fake in tests.
  QToolButton* PlayBtn;
  QTimer* TimerWav;
  bool MediaPlayerOpen = false;
  int positionPB = -1;  // column of the position line on the time graph
  double TempsZeroWav = 0;
  void MajBoutonJouer();
  void JouerClick();
  bool LectureEnCours() const { return lectureEnCours_; }
  // The sonagram of the first shown quantity over the whole page, and its panel.
  QWidget* OptionsSonagramme;
  QCheckBox *DecibelSonCB, *FaussesCouleursCB;
  QSpinBox *DecadeSE, *PasSonCalculSE, *FreqMaxSonUD;
  QLabel* DecadesLabel;
  QLineEdit *PasSonAffEdit, *FreqmaxEdit;
  TcodeGrandeur indexSonagramme = -1;
  TEtatSonagramme etatSon_;
  void RecalculSonagramme();
  void ChangeFreqMaxSon(int y, int y0);
  // The step or highest frequency typed; false (nothing changed) when unreadable.
  bool ValidePanneauSonagramme(QLineEdit* e);
  // The interval's band on the time graph (columns of its first and last rows) and the edge or band dragged.
  enum TcurseurTemps { curNormal, curDebut, curFin, curDeplace };
  TcurseurTemps CurseurT = curNormal;
  int XdebutInt = 0, XfinInt = 0, Xdeplace = 0;

  // The window's section of the documents: its state as the record of section/SectionFourier.h, and back.
  sectionfft::TsectionFourier Section() const;
  void AppliqueSection(const sectionfft::TsectionFourier& s);
  void EcritConfig(TFichierTexte& f);
  void LitConfig(TFichierTexte& f);
  void EcritConfigXML(QDomElement& noeud);
  void LitConfigXML(const QDomElement& noeud);

  // Data of the window.
  std::array<TlistePic, 7> listePic;  // 1..6: rank in ListeY + 1
  TcodeGrandeur indexFonction = 0;
  int CourbeCourante = 0;
  std::vector<std::string> ListeY;
  int ordonneeFFTgr = ordAmplitude;
  bool ContinuInclus = false;
  bool majRaiesAfaire = true;
  bool RazSon = true;
  bool MaJTempsAfaire = false;
  bool enveloppeSpectre = false;
  bool majFichierEnCours = true;
  // Rebuilds made so far (the tests count them).
  int reconstructions = 0;
  std::unique_ptr<TgrapheVex> GrapheFrequence, GrapheTemps;

  TpaintBoxGraphe *PaintBoxFrequence, *PaintBoxTemps;
  QSplitter *SplitterTemps, *SplitterTableau;
  QTableWidget *ValeursGrid, *CurseurGrid;
  QStatusBar* ValeurCouranteH;
  QToolButton *OptionsBtn, *FenetrageBtn, *SonagrammeBtn, *ZoomAutoBtn, *TableauBtn, *TempsBtn, *HarmMoinsBtn,
      *HarmPlusBtn;
  std::array<QToolButton*, 12> BoutonsGrandeurs{};
  QMenu *FenetrageMenu, *PopupMenuFFT, *PopupMenuGrid, *PopupMenuTemps;
  QAction *harmoniqueAffItem, *OptionsFourierItem, *CoordonneesItem, *CopierTableauItem, *CacherItem, *FermerItem;
  std::array<QAction*, 5> FenetreItems{};
  TOptionsFFTDlg* OptionsFFTDlg;
  QAction *ZoomManuelItem, *EnregistrerLigneItem;
  QToolButton* limitesBtn;
  QMenu* DureeMenu;
  QAction *PeriodeItem, *ToutItem;
  QToolButton *DebutFFTmoins, *DebutFFTplus, *FinFFTmoins, *FinFFTplus;  // DebutFFTspin, FinFFTspin
  QLineEdit* PeriodeFFTEdit;
  TZoomManuelFFTdlg* ZoomManuelFFTdlg = nullptr;  // made on first use
  TSaveHarmoniqueDlg* SaveHarmoniqueDlg = nullptr;

protected:
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

private:
  // What the rebuild does (MajGraphes and its steps).
  void MajGraphes();
  void CalculSpectres(TsetModifGraphe modif);
  void AjouteSpectre(int page, TcodeGrandeur code, TColor couleur, int rang, int& monde, int& decalage,
                     double& FreqMax);
  void AjouteEnveloppe(Tpage& p, int numero, TcodeGrandeur code, const TspectreFFT& s, TColor couleur, int rang,
                       int monde, int decalage, double FreqMax);
  void AjouteCourbesTemps(Tpage& p, int numero, TcodeGrandeur code, TColor couleur);
  void CherchePicsTableau(int rang, TcodeGrandeur code, const TspectreFFT& s, double FreqMax);
  void InitTableau(int rang, TcodeGrandeur code, double fmax);
  void VerifieListeY();
  void AfficheHarmoniques();
  void EffaceHarmoniques();
  void FinChargement();
  void MajAffichage();
  void DemandeReconstruction();
  bool Peignable() const;
  void FrequencePaint(TgrapheVex& g);
  void TempsPaint(TgrapheVex& g);
  void MajDisposition();
  void PlaceCurseurGrid();
  void MajIconeFenetrage();
  void AjouteCommandesFrequence();
  void AjouteCommandesIntervalle();
  void AjouteReticule();
  void SourisFrequence(const TsourisGraphe& s);
  void AjouteLecture();
  void TickWav();
  void FinLecture();
  void TracePositionSon(QPainter& p, const TgrapheVex& g, int hauteur);
  std::unique_ptr<ILecteurSon> lecteur_;
  QAction* actionJouer_;
  bool lectureEnCours_ = false;
  double tempsSon_ = 0;
  void AjouteExports();
  void AjoutePanneauSonagramme(QVBoxLayout* disposition);
  void ConstruitSonagramme();
  void AjouteSonagramme(TcodeGrandeur code);
  void MajFrequencesSon();
  void MajFreqMaxSon();
  void MajBoutonsSonagramme();
  void MondesSonagrammeIndefinis();
  TVecteur frequencesSon_;
  void AjouteOutilsFrequence();
  void AppuiFrequence(const TsourisGraphe& s);
  void DeplacementFrequence(const TsourisGraphe& s);
  void RelacheFrequence(const TsourisGraphe& s);
  void DeplaceReticule(int x, int y);
  void FinDessin(int x, int y, bool shift);
  void FinZoom(int x, int y);
  bool ToucheFrequence(QKeyEvent* e);
  void PlaceLabels(int x, int y);
  std::unique_ptr<Tdessin> dessinPrepare_;  // the text or line being drawn, owned until it joins the graph
  bool dessinGlisse_ = false;
  bool echelleADroite_ = true;  // the scale drag started right of the axis's middle
  int xAppui_ = 0, yAppui_ = 0;
  std::string texteX_, texteY_;  // the last readings
  void ChercheRaieProche(double& x, double& y, int& xi, int& yi);
  void AjouteEtiquetteRaie(double f, double h, double yTexte, TColor couleur, int monde);
  // A text of the spectrum graph showing a frequency with its unit, ends at x, from y1 to y2.
  Tdessin* NouvelleEtiquette(double x, double y1, double y2, double frequence, TColor couleur, int monde);
  // The space bar at the engine pixel (x, y): the label of the nearest peak added, or removed when one is there.
  void MarquePic(int x, int y);
  // The same over the sonagram: any annotation near the mouse removed, else the strongest bin near it labelled.
  void MarqueSonagramme(int x, int y);
  void keyPressEvent(QKeyEvent* e) override;
  int xSouris_ = -1, ySouris_ = -1;  // the last mouse position over the spectrum (-1: none)
  void RecalculIntervalle();
  void AffichePeriode();
  bool eventFilter(QObject* objet, QEvent* e) override;
  void PlaceIntervalle();
  void TraceIntervalle(QPainter& p);
  void TraceReference(QPainter& p, const Tpage& page, const TVecteur& t, int lignes);
  void SourisTemps(const TsourisGraphe& s);
  void FinGlissement(int x);
  std::vector<QAction*> controlesDuree_;

  std::unique_ptr<IHoteFourier> hote_;
  std::unique_ptr<THotePaintBox> hoteFrequence_, hoteTemps_;
  QWidget* PanelCourbes_;
  std::array<QAction*, 12> actionsGrandeurs_{};
  bool superpose_ = false;
  bool reconstructionDemandee_ = false;
  bool enReconstruction_ = false;
  bool periodeNulleVue_ = false;  // the last rebuild left an interval of duration 0: the paint says so
  int colonnesPics_ = 0;
  // The side table's peaks of each shown quantity in the quantities' own units (the cells are scaled for display).
  std::array<std::vector<TpicFFT>, 6> lignesTableau_;
  // What the curves point into, kept from one rebuild to the next: a rebuild writes into arrays already mapped
  // rather than page-long fresh ones. Only the first `...Pris_` serve the current curves.
  std::deque<TspectreFFT> spectres_;
  std::deque<TVecteur> copiesTemps_;
  size_t spectresPris_ = 0, copiesPrises_ = 0;
};
