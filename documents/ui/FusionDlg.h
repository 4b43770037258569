#pragma once
// The dialog "Fusion de fichier": what to do with a variable of a merged file that the open document lacks.
#include <QDialog>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

class TFusionDlg : public QDialog {
public:
  // Results of exec(): create the variable, or put the file's column in the place of the one chosen.
  enum { Creer = 10, Remplacer = 11 };

  explicit TFusionDlg(QWidget* parent = nullptr);

  // The file's variable being asked about.
  std::string nom;
  QLabel* Label1;
  QPushButton* BitBtn1;
  QPushButton* BitBtn2;
  QComboBox* NomCB;
  QPushButton* HelpBtn;

  // On showing: the label names the variable, the list holds the open document's experimental variables, the
  // first one chosen.
  void FormActivate(const std::vector<std::string>& experimentales);
};

// The merge asks this dialog from now on (created on first use and kept).
void InstalleDialogueFusion();
