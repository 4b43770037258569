#pragma once
// The three small selection dialogs: one quantity for an operation (delete, sort the rows, sort the pages, make
// an angle continuous), the active pages, and the constants the page bar shows.
#include <QDialog>
#include <functional>
#include <string>

#include "platform/ChoixPages.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

enum Toperation { oSuppression, oTriVariable, oTriPage, oPhase };

class TSuppressionDlg : public QDialog {
public:
  explicit TSuppressionDlg(QWidget* parent = nullptr);

  // set by the caller before showing
  Toperation Operation = oSuppression;
  std::string nomDefaut;
  // a line for the expressions memo of the quantities window (continuity through a new variable)
  std::function<void(const std::string&)> AjouteLigneMemo;
  // OK changed the document
  bool fait = false;

  QListWidget* ListeVariableBox;
  QLabel *Label1, *Label2;
  QCheckBox* TriCB;
  QPushButton *OKBtn, *CancelBtn;

  void FormActivate();
  void OKBtnClick();
  void CancelBtnClick();

protected:
  void showEvent(QShowEvent* e) override;
};

class TSelectPageDlg : public QDialog {
public:
  explicit TSelectPageDlg(QWidget* parent = nullptr);

  bool appelPrint = false;
  QListWidget* PageListBox;
  QPushButton *OKBtn, *CancelBtn, *AllBtn, *OneBtn, *AllOKBtn, *OneOKBtn;
  QLabel* StatusBar;

  // The red status line: shown with the text, hidden when it is empty.
  void Statut(const std::string& texte);
  void FormActivate();
  void OKBtnClick();
  void AllBtnClick();
  void OneBtnClick();
  void AllOKBtnClick();
  void OneOKBtnClick();

protected:
  void showEvent(QShowEvent* e) override;
};

// The page-choice dialog, created on first use and kept for the whole run.
TSelectPageDlg& SelectPageDlg();
// The dialog as the windows below app/ reach it.
class TChoixPagesDlg : public IChoixPages {
public:
  bool ChoixPages(const TdemandeChoixPages& demande) override;
};
TChoixPagesDlg& choixPagesDlg();

class TselParamDlg : public QDialog {
public:
  explicit TselParamDlg(QWidget* parent = nullptr);

  QListWidget* ParamListBox;
  QPushButton *OKBtn, *CancelBtn;

  void FormActivate();
  void OKBtnClick();

protected:
  void showEvent(QShowEvent* e) override;
};
