#pragma once
// The options dialog "Options": created once at start, its creation reads both settings files (M, U, G); each
// showing copies the options into its controls, OK copies them back and writes the user file (O). Some controls
// act at once and stay in force after "&Abandon" (derivative points and method, graph font, folder buttons,
// modules, acquisition programs, ellipse size).
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class TBoiteCouleur;

class TOptionsDlg : public QDialog {
public:
  // repertoireProgramme: where the default acquisition programs are looked for first.
  explicit TOptionsDlg(const std::string& repertoireProgramme, QWidget* parent = nullptr);

  // Flags of one showing, for the main window's reaction after OK.
  bool modifPreferences = false, modifDerivee = false, modifUniteSI = false, modifPolice = false,
       modifGraphe = false;

  // Options into controls (each showing), controls into options (OK).
  void FormActivate();
  void OKBtnClick();

  // A control and the option it edits, both ways.
  struct TliaisonOption {
    QWidget* controle;
    std::function<void()> versControle, versOption;
  };
  const std::vector<TliaisonOption>& Liaisons() const { return liaisons_; }

  // immediate handlers
  void NbreUpClick();
  void NbreDownClick();
  void DegreClick(int item);
  void FontBtnClick();
  void ModuleClick(int item, bool coche);
  void Preselection(unsigned masqueRetire, bool tous);
  void AjouteAcquisitionClick(const std::string& chemin);
  void EnleveAcquisitionClick();
  void MajBoutonsAcquisition();
  void CouleursBtnClick();
  void ConstantesBtnClick();

  // controls
  QTabWidget* Onglets;
  QButtonGroup* DegreRG;
  QLineEdit* NbreEdit;
  QToolButton *NbreUpBtn, *NbreDownBtn;
  QSpinBox* OrdreLissageSE;
  QCheckBox *AngleCB, *ExtrapoleDerCB, *AjusteAutoGrCB, *AjusteAutoLinCB, *Chi2CB, *LevenbergCB, *UniteSICB;
  QButtonGroup *PoliceMemoRG, *NonDefRG;
  QPushButton* ConstantesBtn;
  QSpinBox *ChiffresSE, *TailleTexteSE, *NbreTexteSE;
  TBoiteCouleur *NonExpColor, *ExpColor;
  QLineEdit* TestEdit;
  QPushButton* FontBtn;
  QCheckBox *MathPlayerCB, *ClavierCB;
  struct TRepertoire {
    QLineEdit* edit;
    QToolButton* choisir;
    QToolButton* defaut;  // may be null
  };
  TRepertoire GroupeRep, TempRep, DataRep, VideoRep, SonRep, ImagesRep, PythonRep;
  QSpinBox* CopiesSE;
  QButtonGroup* PoliceImprRG;
  QCheckBox *PermuteCB, *GrilleImprCB, *MonochromeCB;
  QListWidget* AcqListBox;
  QPushButton *AddAcqBtn, *DelAcqBtn;
  QCheckBox *DataModifCB, *SaveCfgAcqCB, *TriCB;
  QLabel *BloqueLabel1, *BloqueLabel2;
  QListWidget* MenuPermisCLB;
  QPushButton *TousBtn, *AucunBtn, *BiochimieBtn, *PhysiqueBtn;
  QButtonGroup *TraceDefautRG, *IncertitudeRG, *EllipseRG, *FormatCopieRG, *FenetreRG;
  QCheckBox *GrilleCB, *ZeroCB, *IncertCB, *GraduationPiCB, *ItaliqueCB, *UniteParCB;
  QSpinBox *OrdreSplineSE, *TaillePointSE;
  QPushButton *CouleursBtn, *OKBtn, *AbandonBtn, *AideBtn;

  // The acquisition program chooser; tests answer it.
  std::function<std::string()> ChoisitProgramme;

protected:
  void showEvent(QShowEvent* e) override;

private:
  std::vector<TliaisonOption> liaisons_;
  bool extrapoleAvant_ = false;
  bool remplit_ = false;  // the controls are being filled: their handlers do nothing

  QWidget* OngletCalcul();
  QWidget* OngletAffichage();
  QWidget* OngletRepertoires();
  QWidget* OngletImprimante();
  QWidget* OngletAcquisition();
  QWidget* OngletPreferences();
  QWidget* OngletGraphique();
  void AfficheNbre();
  void AfficheModules();
  void AfficheAcquisition();
  void Lie(QWidget* controle, std::function<void()> versControle, std::function<void()> versOption);
  void LieCase(QCheckBox* c, bool& option);
  void LieSpin(QSpinBox* s, int& option);
  void LieRadio(QButtonGroup* g, std::function<int()> lit, std::function<void(int)> ecrit);
  TRepertoire Repertoire(QWidget* parent, bool avecDefaut);
};

// The file name shown in the acquisition list and the check of a program chosen by hand.
std::string DemandeProgrammeAcquisition(QWidget* parent);
