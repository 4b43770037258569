#pragma once
// "Entrée de données au clavier": a new document whose values the user will type. Up to four experimental
// variables and two experimental parameters with their symbols, units and meanings, the starting scales of the
// variables graph and a comment. Created once by the main window and kept: the grids keep what was typed.
#include <QDialog>
#include <functional>
#include <string>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class TgrapheVex;

class TNewClavierDlg : public QDialog {
public:
  explicit TNewClavierDlg(QWidget* parent = nullptr);

  // What the dialog asks of the main window: close the open document (asking to save it), false when the user
  // cancelled; a definition line for the quantities window's memo; graph 1 of the variables graph.
  std::function<bool()> VerifSauve;
  std::function<void(const std::string&)> AjouteLigneMemo;
  std::function<TgrapheVex&()> Graphe1;

  // After OK: the minimum and maximum of the first two variables were both numbers (the graph keeps them).
  bool grapheMinMax = false;

  QTableWidget *GridVariab, *GridConst;
  QPlainTextEdit* MemoClavier;
  QCheckBox *IncrementAutoCB, *TriCB;
  QPushButton *OKBtn, *CancelBtn;

  void FormActivate();
  void OKBtnClick();
  // The cell's text ("" for a cell never typed in).
  static std::string Cellule(const QTableWidget* grille, int ligne, int colonne);

protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* objet, QEvent* e) override;

private:
  int compteurMonde_ = 0;
  // the vertical world of each ordinate defined so far, by the row that defined it
  std::string uniteLigne_[4];
  int mondeLigne_[4] = {};
  bool PrendLigne(bool variable, int ligne);
  void Refuse(QTableWidget* grille, int ligne, int colonne);
  // Return in a grid: the next column, or the first column of the next row.
  void Avance(QTableWidget* grille);
};
