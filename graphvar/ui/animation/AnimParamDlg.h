#pragma once
// "Réglage des paramètres d'animation": the range, step, activity and kind of variation of each animated
// parameter of the manual animation. One instance lives from its first use; it is refilled at every showing.
#include <QDialog>
#include <string>

#include "text/ParamAnimation.h"

class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// The rules "&OK" applies to the n parameters in use, after the typed ranges were read: a positive step, at least
// one parameter active (the last one), the quantity codes of the experimental constants, ranges put in order and
// steps kept within 4 (exponential) or 2 (linear) to 8192 steps, the current values brought into their ranges.
// The message of an exponential range that touches zero, empty when none.
std::string ValideParamAnimation(TparamAnimation* params, int n);

class TAnimParamDlg : public QDialog {
public:
  explicit TAnimParamDlg(QWidget* parent = nullptr);
  // The table of animated parameters and how many are in use (at most 13); set before showing.
  void Charge(TparamAnimation* params, int n);
  // Refills the grid from the table (every activation).
  void FormActivate();
  void ParamGridClick(int ligne, int colonne);
  void OKClick();

  TparamAnimation* param = nullptr;
  int nombre = 0;

  QTableWidget* ParamGrid;
  QPushButton *BitBtn1, *DesactiveBtn;
  QPlainTextEdit* Memo1;

protected:
  void showEvent(QShowEvent* e) override;
  void done(int r) override;
};
