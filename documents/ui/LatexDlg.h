#pragma once
// The LaTeX export dialog: which parts of the document go into the report, its title and date, the current page
// or chosen pages; "&Enregistrer" asks for the .tex name and writes the report, then the dialog closes.
#include <string>

#include "documents/ui/DialogueRapport.h"

class QFileDialog;

class TLatexDlg : public TdialogueRapport {
public:
  explicit TLatexDlg(QWidget* parent = nullptr);

  QCheckBox* DateCB;
  QGroupBox *OptionsGB, *TitreGB;
  QPushButton *SaveBtn, *CancelBtn, *HelpBtn;

  // The visibility rules, run each time the dialog shows.
  void FormActivate();
  // Asks for the file name (the file dialog runs through ExecuteDialogue), writes the report, closes.
  void SaveBtnClick();
  // Builds the report and writes it to nomFichier: false, the user told and the file left as it was, when the
  // building stopped or the file could not be written. The current page is given back in every case.
  bool GenereLatex(const std::string& nomFichier);

protected:
  void showEvent(QShowEvent* e) override;

private:
  void Expressions();
  void TableauPage();
  void ResultatsPage(TCodePage p);
  void CorpsRapport(const std::string& nomFichier);
};
