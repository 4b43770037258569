#pragma once
// The dialogs that keep a fit's results in the document: the model's values or the model as a formula with its
// parameters, and the chosen parameters as experimental constants. Each lives for one use.
#include <QDialog>
#include <array>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The lines appended to the quantities window's expressions, as the user would type them.
using TajouteLigne = std::function<void(const std::string&)>;

class TSaveModeleDlg : public QDialog {
public:
  TSaveModeleDlg(TajouteLigne ajoute, QWidget* parent = nullptr);

  std::array<bool, 5> ModeleAremplir{};
  QLabel* LabelExp;
  QLineEdit* EditNom;
  QPushButton *SauveValeurBtn, *SauveParamBtn, *SauveParamGlbBtn, *AbandonBtn;

  void SauveValeurBtnClick();
  void SauveParamBtnClick();
  void SauveParamGlbBtnClick();

private:
  TajouteLigne ajoute_;
};

class TSaveParamDlg : public QDialog {
public:
  TSaveParamDlg(bool pagesIndependantes, QWidget* parent = nullptr);
  QListWidget* ParamListBox;
  void OKBtnClick();

private:
  bool pagesIndependantes_;
  std::vector<std::string> noms_;
};
