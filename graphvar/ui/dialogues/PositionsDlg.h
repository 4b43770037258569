#pragma once
// Three small dialogs of the variables graph: "Tracé de tangentes" (how the tangent tool works and its drawing),
// "Changement d'origine" (how a new abscissa origin applies) and "Sauvegarde de la position" (the readings of a
// cursor kept as constants of the current page).
#include <QDialog>
#include <array>
#include <string>

#include "model/TypesGraphe.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class TgrapheVex;

class TChoixTangenteDlg : public QDialog {
public:
  explicit TChoixTangenteDlg(QWidget* parent = nullptr);
  void FormShow();
  void TangenteCBChange();
  void SpinBas();
  void SpinHaut();
  void OKBtnClick();

  QComboBox* TangenteCB;
  QCheckBox* SupprCB;
  QToolButton* OptionsBtn;
  QPushButton *OKBtn, *CancelBtn, *SpinBasBtn, *SpinHautBtn;
  QTabWidget* OptionsPC;
  QWidget *CalculTS, *StoechTS, *AffichageTS;
  QLineEdit* NbreEdit;
  QSpinBox *Burette, *Becher;
  QComboBox *TraitCB, *TangenteColor, *LargeurCB;
  QLabel* LabelLargeur;
  QCheckBox* GridCB;

protected:
  void showEvent(QShowEvent* e) override;
};

// Result: 6 (Yes) change the quantity, 7 (No) create the shifted quantity, 2 cancel.
class TOrigineDlg : public QDialog {
public:
  TOrigineDlg(const std::string& nomX, QWidget* parent = nullptr);
  std::string LigneCompile;
  QPushButton *TempsCourantBtn, *NouveauTempsBtn, *escapeBtn;

protected:
  void showEvent(QShowEvent* e) override;
};
// The origin dialog shown modally: 6, 7 or 2.
int ChoixOrigineDialogue(const std::string& nomX, QWidget* parent);
// The line offered for the shifted quantity of x: x0=x-δx.
std::string LigneOrigine(const std::string& nomX);

class TSavePositionDlg : public QDialog {
public:
  explicit TSavePositionDlg(QWidget* parent = nullptr);
  // Fills the list and the edits from the tool, the graph and the constants already bound to the readings.
  void Ouvre();
  void OKBtnClick();

  // set by the caller
  Tcurseur curseur = curSelect;
  TgrapheVex* graphe = nullptr;
  std::string unitePente, nomX, nomY;
  bool mesureDelta = false;

  QGroupBox* ParametresGB;
  QListWidget* ParamListBox;
  std::array<QLineEdit*, 5> edit{}, signif{};
  std::array<std::string, 5> nomVariable;
  QPushButton *OKBtn, *CancelBtn, *HelpBtn;
};
