#pragma once
// The print dialog: which parts of the windows go on paper, a header, the date and the file name, table grid
// lines, copies, the printer, the current page or chosen pages. Its check boxes live in the "Impression" section
// of the user settings file.
#include <QStringList>
#include <functional>
#include <string>

#include "documents/ui/DialogueRapport.h"

class QComboBox;
class QLabel;
class QSpinBox;

class TPrintDlg : public TdialogueRapport {
public:
  explicit TPrintDlg(QWidget* parent = nullptr);

  QGroupBox* PrintGB;
  QCheckBox *DateCB, *NomFichierCB, *GridPrintCB;
  QLabel* CopiesLabel;
  QSpinBox* CopiesSE;
  QGroupBox *EnteteGB, *ImprimanteGB;
  QComboBox* PrintCB;
  QPushButton *PrinterBtn, *PrintBtn, *CancelBtn, *HelpBtn;

  // The printers of the system; tests give their own list.
  std::function<QStringList()> listeImprimantes;

  // The check boxes from the settings file (missing keys take their defaults), the header from NomUtilisateur.
  void FormCreate();
  // The check boxes written to the settings file; a failure is ignored.
  void FormDeactivate();
  void FormActivate();
  void PrintCBChange();
  void PrinterBtnClick();
  // Prints, then closes with the OK result (the user was told of a failure).
  void PrintBtnClick();
  // The job itself: false, the user told and the job aborted, when it failed; the current page is given back and
  // the copies back to 1 in every case.
  bool Imprime();

protected:
  void showEvent(QShowEvent* e) override;
  void changeEvent(QEvent* e) override;
  void hideEvent(QHideEvent* e) override;

private:
  void TableauPage(int& y);
  void ResultatsPage(TCodePage p, int& y);
  void GrapheEtResultats(int& y);
  void Job(int& y);
};
