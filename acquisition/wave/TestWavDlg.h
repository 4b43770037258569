#pragma once
// The recording-mode dialog: the modes the sound input supports, the live input level of the chosen one with its
// held peak, and on OK the rate and bits for the sound window's recordings.
#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/son/EnregistrementSon.h"

class ISourceSon;
class QFrame;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

class TTestWavDlg : public QDialog {
public:
  // freqEch, nbits: the window's recording mode, selected when listed; else line indexMode, or the last.
  TTestWavDlg(uint32_t freqEch, int nbits, int indexMode, QWidget* parent = nullptr);
  ~TTestWavDlg() override;
  // False when the dialog could not start (a message was shown): it is then not shown.
  bool Pret() const { return pret_; }
  son::TmodeSon ModeChoisi() const;
  int Ligne() const;

  QGroupBox* ModeRG;
  std::vector<QRadioButton*> items;
  QLabel* AucunMode;
  QProgressBar* VolumePB;
  QFrame* CourantB;
  QPushButton *BitBtn1, *BitBtn2;

  std::vector<son::TmodeSon> modes;
  bool is8bits = false;
  bool close_invoked = false, change_invoked = false, close_complete = false;
  son::TcreteSon crete;
  int niveau = 0;  // level of the last buffer

  // Closing waits for the input's pending buffer.
  void done(int r) override;

private:
  bool OuvreEntree();
  void Donnees();
  void TamponComplet(const unsigned char* octets);
  void Echec(std::string_view message);
  std::unique_ptr<ISourceSon> source_;
  std::string tampon_;
  int resultat_ = Rejected;
  bool pret_ = true;
};
