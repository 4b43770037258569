#pragma once
// The Cornish-Bowden window's options dialog ("Options Cornish-Bowden"): the concentration and rate variables, the
// histogram classes, a target for KM and Vlim, the statistics drawn.
#include <QDialog>
#include <array>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QGroupBox;

class TCornishOptDlg : public QDialog {
public:
  explicit TCornishOptDlg(QWidget* parent = nullptr);
  // Both lists filled with the document's variables; C selected as concentration and V as rate, else the first
  // and the second variable.
  void SetVitesseConcentration(const std::string& V, const std::string& C);
  // Item of "Classes": 0 automatic width, 1 imposed count, 2 imposed width (the statistics' class modes).
  int Classe() const;
  void SetClasse(int c);
  void MajVisibilite();
  std::string Concentration() const;
  std::string Vitesse() const;
  int exec() override;

  bool modifCoord = false;  // a list was clicked since the dialog opened
  // "Aide": the window answers it through its host.
  QPushButton* AideBtn;
  QListWidget *ConcentrationListe, *VitesseListe;
  QGroupBox* ClasseGroupe;
  std::array<QRadioButton*, 3> ClasseRB{};
  QSpinBox* NombreSpin;
  QLabel *NombreLabel, *CibleKLabel, *CibleVLabel;
  QCheckBox* CibleCB;
  QLineEdit *EditCibleK, *EditCibleV;
  QCheckBox *MoyenneCB, *MedianeCB, *t95CB, *t99CB, *int2SigmaCB, *int3SigmaCB;
};
