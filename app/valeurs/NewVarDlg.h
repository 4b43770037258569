#pragma once
// The dialog "Création d'une grandeur": one quantity of seven kinds (experimental variable, experimental parameter,
// computed quantity, derivative, integral, smoothing, text variable). It checks the name, the unit and the
// definition, adds experimental and computed quantities to the table itself, and leaves up to three lines for the
// expressions memo (initial value, definition, comment) so that the definition is kept with the document.
#include <QDialog>
#include <string>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;

class TNewVarDlg : public QDialog {
public:
  // The kinds in the order of the radio group and of the hidden tabs.
  enum Tgenre { VariableExp, ParametreExp, GrandeurCalc, Derivee, Integrale, Lissage, VariableTexte, NbreGenres };

  explicit TNewVarDlg(QWidget* parent = nullptr);

  // Empty fields, the variables' names in the lists, the kind and its tab.
  void Initialise(Tgenre genre);
  // The checks and the creation of OK; false (the dialog stays open, nothing added) on any fault.
  bool FormCloseQuery();
  Tgenre Genre() const;

  // Results read after OK; each empty when not used.
  std::string LigneInit, LigneCompile, LigneSignif;
  // Pages created by "Génération auto.".
  bool pagesAjoutees = false;

  QButtonGroup* GenreGrandeurRG;
  QRadioButton* BoutonsGenre[NbreGenres];
  QStackedWidget* PageControl;
  QWidget *ExpVarSheet, *ExpParSheet, *FonctionSheet, *DeriveeSheet, *IntgSheet, *LissageSheet, *TexteVarSheet;
  QLineEdit *NomEdit, *UniteEdit, *SignifEdit;
  // "Paramètre exp."
  QCheckBox* GenerationAutoCB;
  QWidget* GenerationPanel;
  QLabel* ParametreLabel;
  QLineEdit* ParametreEdit;
  QSpinBox* NbrePagesSE;
  // "Grandeur calc."
  QLabel *NomFonctionLabel, *ValeurInitLabel;
  QLineEdit *FonctionEdit, *ValeurInitEdit;
  QCheckBox* EulerCB;
  // "Dérivée"
  QLabel* DeriveeLabel;
  QComboBox *VarDeriveeYCB, *VarDeriveeXCB;
  QCheckBox* ParametreDerivee;
  QGroupBox* OptionsDeriveeGB;
  QLineEdit* NbreEdit;
  QToolButton *NbreSpinHaut, *NbreSpinBas;
  QButtonGroup* LissageRG;
  // "Intégrale"
  QLabel* IntegraleLabel;
  QLineEdit* IntegraleEdit;
  QComboBox* VarIntgCB;
  // "Lissage"
  QComboBox* VarLisseCB;
  QSpinBox* OrdreLissageSE;
  QPushButton *OKBtn, *AbandonBtn;

  // The spin button of the point count: +2 up to 13, -2 down to 3 and above 2 x smoothing item + 1.
  void NbreSpinClick(bool haut);

protected:
  void showEvent(QShowEvent* e) override;

private:
  void NomChange();
  void EulerClick();
  void GenreChange();
  QWidget* ConstruitParametre();
  QWidget* ConstruitFonction();
  QWidget* ConstruitDerivee();
  QWidget* ConstruitIntegrale();
  QWidget* ConstruitLissage();
  // The definition in f's place: compiled, with the faulty part of `edit` selected on failure (offset: characters
  // of the formula before the edit's text).
  void SelectionneErreur(QLineEdit* edit, int posErreur, int longErreur, int offset);
};
