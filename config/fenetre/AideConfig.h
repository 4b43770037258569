#pragma once
// "Aide configuration Vexmetra": what the configuration program is for, where the general file lies.
#include <QDialog>
#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;

// The help's lines; dossierGeneral: the folder of the general file.
std::vector<std::string> LignesAide(const std::string& dossierGeneral);

class TAideDlg : public QDialog {
public:
  explicit TAideDlg(const std::string& dossierGeneral, QWidget* parent = nullptr);
  QPlainTextEdit* Memo;
  QPushButton* OKBtn;
};
