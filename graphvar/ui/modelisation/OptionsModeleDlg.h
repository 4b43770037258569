#pragma once
// The modelling options (fit, display, model colours) and the choice of what the model legend of a graph shows.
// The options dialog copies process-wide options in and out; the legend dialog keeps its ticks by position for
// the whole run, and serves the parameters graph too (isGlobal).
#include <QDialog>
#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TBoiteCouleur;
class TgrapheVex;

class TOptionModeleDlg : public QDialog {
public:
  explicit TOptionModeleDlg(QWidget* parent = nullptr);
  // Opening (every control from its option), the modal run, and on OK every option from its control.
  int Execute();

  TgrapheVex* DlgGraphique = nullptr;  // not owned
  // "Autres couleurs": the program's default colours dialog, set by the caller (the button hidden when unset).
  std::function<void()> autresCouleurs;

  QTabWidget* PageControl;
  QCheckBox *Chi2CB, *LevenbergCB, *RecuitCB, *UnitParamCB, *AjusteOrigineCB, *ModelePagesIndependantesCB,
      *ModeleManuelCB;
  QCheckBox *EchelleModeleCB, *ExtrapoleModeleCB, *IncertitudeCB, *VisuAjusteCB, *BandeConfianceCB,
      *BandePredictionCB, *AffichePvaleur, *ModelePourCentCB, *AfficheCorrel;
  std::array<QRadioButton*, 3> IncertParamRG{};
  QSpinBox* ChiffreCorrelSE;
  QLabel* ChiffreCorrelLabel;
  // colour boxes by tag: [tag + 4], tags -4..-1 and 1..4
  std::array<TBoiteCouleur*, 9> couleurs{};
  QPushButton *AutresCouleursBtn, *OKBtn, *AnnulerBtn;

  void OKBtnClick();

private:
  void Active();
  void MajChiffres();
  bool chi2Permis_ = true;  // the advanced module is there: the chi-squared box shows
};

class TOptionsAffModeleDlg : public QDialog {
public:
  explicit TOptionsAffModeleDlg(QWidget* parent = nullptr);
  int Execute();

  bool isGlobal = false;
  QGroupBox *ParamGB, *ModeleGB;
  QListWidget *ListeParamBox, *ListeModeleBox;
  QCheckBox* ModeleNumCB;
  // The ticked positions (0-based) after OK.
  std::vector<bool> ParametresCoches() const;
  std::vector<bool> ModelesCoches() const;

private:
  void Active();
};

// The legend dialog of the whole run.
TOptionsAffModeleDlg& OptionsAffModeleDlg();
void DetruitOptionsAffModeleDlg();
