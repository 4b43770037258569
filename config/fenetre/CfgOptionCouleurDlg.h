#pragma once
// "Choix des couleurs": the colour, pen style and point style of each page entry, the colour and point style of
// each curve number, the model and superposition colours, the axis colour, and the tangent's and reticle's colours
// and pen styles. Page, curve and model changes are stored into the held values at once (they stay after
// "&Abandon"); "&OK" stores in addition the axis, tangent and reticle settings.
#include <QDialog>
#include <array>
#include <functional>

#include "config/cles/ReglagesConfig.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TBoiteCouleur;
class TboiteStyles;

class TCfgOptionCouleurDlg : public QDialog {
public:
  TCfgOptionCouleurDlg(TreglagesConfig& reglages, QWidget* parent = nullptr);

  void FormActivate();
  void ListeCourbeClick();
  void CourbeSEClick();
  void OKBtnClick();
  // The help button: set by the program (the tool's help window).
  std::function<void()> aide;

  QTabWidget* Onglets;
  QComboBox* ListeCourbe;
  TboiteStyles *PointCombo, *LigneCombo, *PointComboBis, *LigneComboBis, *TangenteCB, *ReticuleCB;
  TBoiteCouleur *CouleurCombo, *CouleurComboBis, *AxeColorCombo, *TangenteColor, *ReticuleColor, *FondReticuleColor;
  std::array<TBoiteCouleur*, 8> ColorModeleCB{};  // tags 1 to 4, then -1 to -4
  std::array<int, 8> Tags{};
  QSpinBox* CourbeSE;
  QCheckBox* BoldCB;
  QPushButton *OKBtn, *CancelBtn, *HelpBtn;

protected:
  void showEvent(QShowEvent* e) override;

private:
  TstylePage& Page();
  TreglagesConfig& r_;
  // the line style of each curve number, shown and never stored
  std::array<int, NbreCourbes> lignesCourbes_{0, 1, 2, 3, 4, 2};
  void RedessineListe();
};
