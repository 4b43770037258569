#pragma once
// The statistics window's options dialog ("Statistique"): classes, counts variable, target, studied quantity,
// what the graph shows, superposition of the pages.
#include <QDialog>
#include <array>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TStatOptDlg : public QDialog {
public:
  explicit TStatOptDlg(QWidget* parent = nullptr);

  // The lasting choice, by name.
  std::string NomStat, NomEffectif;

  // Item of "Classes" (TClasseStat 0..4).
  int Classe() const;
  void SetClasse(int c);
  // The name list again for the class mode (variables only for the given-counts modes, else variables, constants
  // and model parameters), NomStat selected or else the second entry; the counts list with NomEffectif.
  void RemplitListes();
  // Visibility of the controls that depend on the class mode and on "Cible".
  void MajVisibilite();
  // The Poisson and binomial options offered, or hidden and unticked.
  void PermetLois(bool permis);
  // OK: the chosen names into NomStat and NomEffectif.
  void PrendNoms();

  std::array<QRadioButton*, 5> ClassesRB{};
  QGroupBox *ClassesRG, *EffectifGB;
  QSpinBox* NombreSpin;
  QLabel *NombreLabel, *AmplitudeLabel, *DebutLabel, *CibleLabel;
  QLineEdit *EditAmplitude, *EditDebut, *EditCible;
  QComboBox* EffectifCB;
  QCheckBox* CibleCB;
  QListWidget* ListeGr;
  // "Aide": the window answers it through its host.
  QPushButton* AideBtn;
  QCheckBox *t95CB, *t99CB, *int2SigmaCB, *int3SigmaCB, *Int1SigmaCB, *MedianeCB, *MoyenneCB, *GrilleCB, *GaussCB,
      *BinomialeCB, *PoissonCB, *DistributionCB, *SuperPagesCB;
};
