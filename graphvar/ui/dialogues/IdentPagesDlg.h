#pragma once
// "Options d'identification de pages": what labels each page when several pages are superposed (its comment, the
// chosen constants and model parameters) and where (a panel beside the curves, or a label on the graph). One
// instance lives from its first need to the end of the program; its boxes are the settings.
#include <QDialog>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QListWidget;
class QPushButton;

class TChoixIdentPagesDlg : public QDialog {
public:
  explicit TChoixIdentPagesDlg(QWidget* parent = nullptr);
  // Refills the list with the constants, then the model parameters, keeping checked the names that were (case
  // ignored).
  void InitParam();
  // Entries 1..n checked among the first NbreConst (constants) and after them (parameters), in list order.
  std::vector<int> ConstantesCochees() const;
  std::vector<int> ParametresCochees() const;
  // The text of a page label or legend: "%S", then the chosen constants, then (model defined) the chosen
  // parameters, one line each; empty lines left out.
  std::vector<std::string> LignesIdentification(bool modeleDefini);

  QCheckBox* CommentaireCB;
  QGroupBox* ParamGB;
  QListWidget* ListeConstBox;
  QCheckBox* NewIdentPageCB;
  QPushButton *OKBtn, *CancelBtn;

private:
  int nbreConst_ = 0;
};

// The process-wide dialog, created on first use and owned by the window that first needed it (the variables
// graph, which lives as long as the program).
TChoixIdentPagesDlg& ChoixIdentPagesDlg(QWidget* proprietaire);
// nullptr until it exists.
TChoixIdentPagesDlg* ChoixIdentPagesDlgExistant();
