#pragma once
// The Fourier options dialog: frequency axis, analysis window, ordinate, shown quantities and page superposition.
// The window presets part of it and applies the rest after OK; OK itself stores the program-wide settings.
#include <QDialog>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class TgrapheVex;
class IHoteFourier;

class TOptionsFFTDlg : public QDialog {
public:
  TOptionsFFTDlg(IHoteFourier& hote, TgrapheVex& frequence, TgrapheVex& temps, QWidget* parent = nullptr);

  // The settings into the controls (each showing).
  void FormActivate();
  // OK: the settings stored, the dialog accepted.
  void BtnOKClick();
  // The decibel level one step down or up.
  void ChangeMiniDecibel(bool monte);
  // The variables list: names, those selected.
  void RemplitVariables(const std::vector<std::string>& noms, const std::vector<std::string>& choisis);
  std::vector<std::string> VariablesChoisies() const;

  // Preset by the window and read back by it after OK.
  double MiniDecibel = 1e-6;
  int OrdonneeFFT = 0;
  bool enveloppeSpectre = false;

  QTabWidget* Onglets;
  QLabel *LabelNomTemps, *LabelMindB;
  QPushButton *GrandeurBtn, *OptionsBtn, *PagesBtn, *OKBtn, *CancelBtn;
  QCheckBox *FreqReduiteCB, *OptimiseNbreHarmCB, *ContinuCB, *ControlesDureeCB, *DecibelCB, *EnveloppeCB, *SuperPagesCB,
      *AnalyseurCB, *HarmoniqueAffCB;
  QSpinBox *HarmMinSE, *DecalageSE, *WidthEcranSE, *NbreRaiesUD;
  QRadioButton *Interpolation, *ComplementZeroRB;
  std::array<QRadioButton*, 5> Fenetres{};
  std::array<QRadioButton*, 3> Ordonnees{};
  QListWidget* ListeVariableBox;
  QLineEdit* EditMindB;
  QToolButton *MindBHaut, *MindBBas;

protected:
  void showEvent(QShowEvent* e) override;

private:
  // The decibel level's label, edit and buttons, shown with "en dB".
  void AfficheMindB(bool visible);
  IHoteFourier& hote_;
  TgrapheVex& frequence_;
  TgrapheVex& temps_;
};
