#pragma once
// The tangents and values table of the variables graph: the tangents, recall lines and model values of the current
// page with their comments, sorted, printed and copied.
#include <QDialog>
#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QPushButton;
class QTableWidget;
class QTextEdit;
class TFgrapheVariab;

class TCurseurModeleDlg : public QDialog {
public:
  explicit TCurseurModeleDlg(TFgrapheVariab& fenetre);
  // The rows the graph engine gives (row 0 names, row 1 units, then one row per equivalence, an empty row last).
  void Remplit(const std::vector<std::vector<std::string>>& lignes);
  void FormActivate();
  void RazBtnClick();
  void TriBtnClick();
  // Prints the graphs, the memo, the caption, the model text and the table; false (the error shown) on failure.
  bool PrintBtnClick();
  void CopyBtnClick();
  void LigneComboClick();
  // The comments typed in column 2 go into the page's recall lines.
  void FormClose();

  TFgrapheVariab& f;
  QTableWidget* Tableau;
  QPushButton *FermeBtn, *HelpBtn, *RazBtn, *PrintBtn, *CopyBtn, *TriBtn;
  QComboBox* LigneCombo;
  QGroupBox* MemoGB;
  QTextEdit* Memo;
  bool isEquation = false;
  int ligneXdeY = 2;

protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void done(int r) override;
  bool eventFilter(QObject* objet, QEvent* e) override;
};

// The table shown modally.
void ExecuteDialogueTableau(TCurseurModeleDlg& d);
