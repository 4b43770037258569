#pragma once
// "Definition et blocage de l'échelle": the minimum, maximum, graduation step and number of divisions of every
// axis of one graph typed by hand, and the scale locked.
#include <QDialog>
#include <array>
#include <vector>

class QCheckBox;
class QPushButton;
class QTableWidget;
class TgrapheVex;

class TZoomManuelDlg : public QDialog {
public:
  // What the dialog answers besides Accepted (OK) and Rejected: "Echelle Auto." (the scale freed).
  static constexpr int EchelleAuto = 7;

  explicit TZoomManuelDlg(QWidget* parent = nullptr);
  void FormActivate();
  void OKBtnClick();
  void ZoomAutoBtnClick();
  void AutoTickCBClick();
  // Evaluates the text of a cell into the table of values, or writes the cell again from it when it does not read;
  // false then.
  bool ValideCellule(int ligne, int colonne, const QString& texte);

  TgrapheVex* Echelle = nullptr;
  // per grid row: minimum, maximum, graduation step, number of divisions (X[c][row], c = 1..4)
  std::array<std::vector<double>, 5> X;
  std::array<int, 11> Ligne{};  // grid row of each world, -1 when none
  int LigneTemps = -1;

  QTableWidget* MinMaxGrid;
  QCheckBox *AutoTickCB, *MemeZeroCB;
  QPushButton *OKBtn, *CancelBtn, *ZoomAutoBtn, *HelpBtn;

protected:
  void showEvent(QShowEvent* e) override;
  void done(int r) override;

private:
  QString TexteCellule(int ligne, int colonne) const;
  void EcritColonnesGraduation();
  bool remplit_ = false;
};
