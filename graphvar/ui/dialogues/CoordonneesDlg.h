#pragma once
// "Coordonnées du graphe": what a graph shows (up to six curves, their axes, graduations and drawing) and the graph's
// options. It edits a copy of the graph's settings (Transfert) that the caller applies on OK; only the indicator
// preview and the velocity and acceleration quantities reach the document before. The variables graph and the
// parameters graph (ListeConst) share it.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "model/TransfertGraphe.h"
#include "text/StrListe.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabBar;
class QTabWidget;
class QToolButton;
class TBoiteCouleur;
class TgrapheVex;
class Tgrandeur;
class Tindicateur;

class TFcoordonneesPhys : public QDialog {
public:
  enum TongletDetail { odMecanique, odOptique, odChimie, odTexte, odAstronomie };

  explicit TFcoordonneesPhys(QWidget* parent = nullptr);

  // --- what the caller sets before showing ---
  TtransfertGraphe Transfert;
  TgrapheVex* Agraphe = nullptr;
  bool ListeConst = false;  // the parameters graph
  bool modeleEnCours = false, modelePermis = false;
  // "graphique lié à la page": the window keeps graph 1's settings per page (given and read back)
  bool grapheParPage = false;
  // Adds definition lines to the quantities window's expressions and recompiles them.
  std::function<void(const std::vector<std::string>&)> ajouteExpressions;
  // "&Options" of the Mécanique tab: the vector options for these X and Y; true on OK.
  std::function<bool(Tgrandeur* x, Tgrandeur* y)> optionsVecteurs;
  // "Sélection": the page selection; "Couleurs, tailles ...": the default colours; the indicator configuration.
  std::function<void()> selectionPages, couleursOptions, configIndicateur;
  // The indicators the dialog offers (none: the Chimie tab is disabled).
  std::function<std::vector<Tindicateur*>()> indicateurs;
  // The graph shows the indicator chosen at once.
  std::function<void()> repeint;

  // --- state ---
  TstrListe ListeVar;
  int CourbeCourante = 1;
  bool activation = false;
  bool VitesseCalculee = false, AccelerationCalculee = false;
  int pageActive = 1;

  void FormActivate();
  void MajCourbe();
  void AjouteCourbe();
  void SupprimeCourbe();
  void ChoixX(int index);
  void ChoixY(int index);
  void ChoixGraduation(bool axeX, int index);
  void ChoixMonde(int index);
  void VecteurClick(bool acceleration);
  void ChoixLigne(int index);
  void OKBtnClick();
  int NbreCourbes() const;
  // The entry of the names list that a name occupies (its "Cte:" prefix ignored), -1 when none.
  int EntreeListe(const std::string& nom) const;

  // --- controls ---
  QTabBar* TabCourbes;
  QGroupBox *AbscisseGB, *OrdonneeGB, *RepresentationGB, *OptionsGB, *PagesGB;
  QComboBox *ListeX, *ListeY, *MondeCB, *GraduationX, *GraduationY, *LigneRG, *LigneCombo, *PointCombo;
  QLabel *GraduationXLabel, *GraduationYLabel, *MinidBLabel, *OrdreLabel, *TailleLabel, *EchelleBloqueeLabel,
      *CoordIncorrectLabel, *PasLabel, *StyleLabel;
  QCheckBox *ZeroXCB, *ZeroYCB, *axeXinverseCB, *axeYinverseCB;
  QSpinBox *MinidBEdit, *OrdreLissageSE, *DimPointSE, *PasPointSE, *WidthEcranSE, *SpinEditHauteur, *NbreSE;
  QCheckBox *LigneCB, *PointCB;
  TBoiteCouleur* CouleurCombo;
  QPushButton* SansModeleBtn;
  QCheckBox *QuadrillageCB, *PolaireCB, *OrthonormeCB, *MemeZeroCB, *AnalyseurCB, *MemeEchelleCB, *ZeroGradueCB,
      *AbscisseUniqueCB, *SuperPagesCB, *ConfigPageCB, *FilDeFerCB;
  QPushButton *ZoomAutoBtn, *AjouteBtn, *SupprimeBtn, *DetailBtn, *OptionsBtn, *OKBtn, *CancelBtn, *HelpBtn;
  QTabWidget* DetailPC;
  QCheckBox *VitesseCB, *AccelerationCB, *IntensiteCB, *IndicateurCB, *SpectreCB;
  QPushButton *OptionsVecteursBtn, *ConfigIndicateurBtn;
  QSlider* NiveauGrisTB;
  QWidget* ContrastePanel;
  QComboBox* IndicateurCombo;
  QListWidget* OptionsIndicateurLB;
  QButtonGroup* ReperePageRG;
  QLineEdit* CommentaireEdit;
  QToolButton *PagePrecBtn, *PageSuivBtn;
  QPushButton* SelectionBtn;

protected:
  void showEvent(QShowEvent* e) override;
  void done(int r) override;

private:
  void Construit();
  void ConstruitListe();
  void ConstruitOnglets();
  void EcritOnglets();
  void AppliquePolaire();
  void AppliqueAnalyseur();
  void AppliqueAbscisseUnique();
  void MajDetail();
  void MajPage();
  void ChoixDetail(int onglet);
  void ChoixStyle(int index);
  void ChoixMotif(int index);
  void ChoixCouleur();
  void ChoixIndicateur();
  Tgrandeur* GrandeurX() const;
  Tgrandeur* GrandeurY() const;
  int MondeCourant() const;
  bool remplit_ = false;
  int ongletPrecedent_ = 0;
  int ongletChoisi_ = -1;
};
