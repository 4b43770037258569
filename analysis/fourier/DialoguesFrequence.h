#pragma once
// The Fourier window's two small dialogs: a fixed range on the frequency axis, and the saving of a frequency and
// its amplitude as constants of the current page.
#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class Tgrandeur;
class TgrapheVex;

class TZoomManuelFFTdlg : public QDialog {
public:
  explicit TZoomManuelFFTdlg(TgrapheVex& graphe, QWidget* parent = nullptr);
  // The edits show the X world's range.
  void Prepare();
  // "Imposer l'échelle": the X world takes the typed range (1 and 100 times the minimum when unreadable).
  void Impose();
  // "Echelle automatique": the X world is left to the spectra again.
  void Automatique();

  QLabel *MiniLabel, *MaxiLabel;
  QLineEdit *FminEdit, *FmaxEdit;
  QPushButton *OKBtn, *CancelBtn;

private:
  TgrapheVex& graphe_;
};

class TSaveHarmoniqueDlg : public QDialog {
public:
  explicit TSaveHarmoniqueDlg(QWidget* parent = nullptr);
  // Rows from Agrandeur and valeur: the constants saved before under each row, else "<name>0".
  void Prepare();
  // Every checked row saved as a constant of the current page; a refused name keeps the dialog open on it.
  void OKBtnClick();

  QListWidget* ParamListBox;
  std::array<QLineEdit*, 2> edit{}, signif{}, valeurText{};
  QPushButton *OKBtn, *CancelBtn;
  std::array<Tgrandeur*, 2> Agrandeur{};  // 0: the frequency quantity, 1: the first shown quantity
  std::array<double, 2> valeur{};
  // Constants the last OK created.
  bool creation = false;
};
