#pragma once
// The configuration program's window "Options de Vexmetra": nine pages of the main program's options, the module
// list and the acquisition programs; "&Configure" writes the general settings file and the administrator's own,
// "&Libère" deletes the general file. A failure to write or delete says so and leaves the window open.
#include <QDialog>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/cles/ReglagesConfig.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class TAideDlg;
class TBoiteCouleur;
class TCfgOptionCouleurDlg;

class TCfgOptionsDlg : public QDialog {
public:
  // nomFichier: the general settings file. Reads it when it exists, else the user settings file.
  explicit TCfgOptionsDlg(std::string nomFichier, QWidget* parent = nullptr);
  ~TCfgOptionsDlg() override;

  TreglagesConfig reglages;  // the held values
  const std::string nomFichier;

  void FormActivate();
  void OKBtnClick();
  void BitBtn1Click();  // "&Libère"
  void BitBtn2Click();  // "&Aide"
  void OptionsBtnClick();
  void NbreSpinButtonUpClick();
  void NbreSpinButtonDownClick();
  void DegreRGClick(int item);
  void FontBtnClick();
  void AddAcqBtnClick();
  void DelAcqBtnClick();
  void MajBoutonsAcq();
  void ModulesDepuisBits();

  // The platform's choosers, replaced by tests: a folder (true when chosen), a program file, a font name.
  std::function<bool(QString&)> ChoisitDossier;
  std::function<std::string()> ChoisitProgramme;
  std::function<std::optional<QString>(const QString&)> ChoisitPolice;

  QTabWidget* Onglets;
  QPushButton *OKBtn, *BitBtn1, *CancelBtn, *BitBtn2;
  QCheckBox* OptionsCB;
  QLabel* PanelHint;
  // "Calcul"
  QButtonGroup* DegreRG;
  QLineEdit* NbreEdit;
  QToolButton *NbreUp, *NbreDown;
  // "Affichage"
  QButtonGroup *FontSizeRG, *FontSizeImprRG;
  std::array<TBoiteCouleur*, 6> CouleursTexte{};  // name, comment, expression, unit, result, non-experimental
  QLineEdit* TestEdit;
  QPushButton* FontBtn;
  // "Fichiers, répertoires"
  QLineEdit *VideoPathEdit, *GroupePathEdit, *DataPathEdit, *TempDirEdit, *wavpathEdit, *ImagesPathEdit;
  QPushButton *GroupePathBtn, *RepertoireDataBtn, *RazRepDataBtn, *SpeedButton1, *wavDirBtn, *ImagesDirBtn;
  QSpinBox *XmaxBmpSE, *YmaxBmpSE;
  // "Acquisition"
  QListWidget* AcqListBox;
  QPushButton *AddAcqBtn, *DelAcqBtn;
  // "Préférences"
  QListWidget* MenuPermisCLB;
  QPushButton *ToutModuleBtn, *AucunBtn, *BiochimieBtn, *PhysiqueBtn;
  // "Graphique"
  TBoiteCouleur* AxeColorCombo;
  QPushButton* OptionsBtn;
  // "Modélisation"
  QSpinBox* ChiffreCorrelSE;

  TCfgOptionCouleurDlg* couleurs;
  TAideDlg* aide;

protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* objet, QEvent* e) override;

private:
  QWidget* PageCalcul();
  QWidget* PageAffichage();
  QWidget* PageFichiers();
  QWidget* PageImprimante();
  QWidget* PageAcquisition();
  QWidget* PagePreferences();
  QWidget* PageGraphique();
  QWidget* PageFenetres();
  QWidget* PageModelisation();
  QCheckBox* Case(const std::string_view texte, std::int32_t TreglagesConfig::*m, const char* nom);
  QSpinBox* Spin(int mini, int maxi, std::int32_t TreglagesConfig::*m, const char* nom);
  QButtonGroup* Radios(QWidget* groupe, const std::string_view* items, int n, const char* nom);
  QLineEdit* Dossier(std::string TreglagesConfig::*m, const char* nom);
  QPushButton* BoutonDossier(QLineEdit* edit, std::string TreglagesConfig::*m, std::string_view hint, const char* nom);
  void ControlesDepuisReglages();
  void ReglagesDepuisControles();
  void AfficheAcquisition();
  void AfficheNombre();

  std::vector<std::pair<QCheckBox*, std::int32_t TreglagesConfig::*>> cases_;
  std::vector<std::pair<QSpinBox*, std::int32_t TreglagesConfig::*>> spins_;
  std::vector<std::pair<QButtonGroup*, std::int32_t TreglagesConfig::*>> radios_;
  bool remplit_ = false;
};
