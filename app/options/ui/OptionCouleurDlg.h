#pragma once
// The dialog "Choix des couleurs par défaut": how pages are told apart (colour, line style and marker per page),
// the colours of models and superposed functions, the colours and markers of the six curves, line widths and
// ticks, tangents, reticles and labels. Page, curve and model styles change at once (they stay after
// "&Abandon"); with a graph given, its curves change at once too. OK stores the rest, then the variables graph
// restyles its plots.
#include <QDialog>
#include <array>
#include <functional>

class QButtonGroup;
class QComboBox;
class QSpinBox;
class QTabWidget;
class QPushButton;
class TBoiteCouleur;
class TgrapheVex;

// What restyles the variables graph's plots after OK (its curves 1..6 take the default colours and markers, the
// visible plots recompute); set by the window while it exists.
std::function<void()>& RestyleGraphesVariab();

class TOptionCouleurDlg : public QDialog {
public:
  // graphe: the plot whose curves follow the curve styles at once, or none.
  explicit TOptionCouleurDlg(TgrapheVex* graphe, QWidget* parent = nullptr);

  TgrapheVex* DlgGraphique;
  bool Modification = false;  // a curve style was changed

  void FormActivate();
  void OKBtnClick();
  void ResetBtnClick();
  void PageSEChange(int page);
  void CourbeSEClick(int courbe);

  QTabWidget* Onglets;
  QSpinBox* PageSE;
  TBoiteCouleur* CouleurComboPage;
  QComboBox *LigneComboPage, *PointComboPage;
  QPushButton* RazBtn;
  QButtonGroup* ReperageRG;
  std::array<TBoiteCouleur*, 4> ModeleCB{}, SuperCB{};
  QSpinBox* CourbeSE;
  TBoiteCouleur *CouleurComboCourbe, *AxeColor;
  QComboBox* PointComboCourbe;
  QSpinBox *WidthEcranSE, *WidthGridSE, *TailleTickSE;
  TBoiteCouleur *TangenteColor, *MethodeColor, *ReticuleColor, *FondTexteColor, *EtiquetteColor;
  QComboBox *TangenteStyle, *ReticuleStyle;
  QPushButton *OKBtn, *AbandonBtn, *AideBtn;

protected:
  void showEvent(QShowEvent* e) override;

private:
  bool remplit_ = false;
};
