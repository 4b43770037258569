#pragma once
// The dialogs of the Pages menu that rebuild pages: a calculated page, copies of a page, the resampling of the
// current page and the distribution of the variables over pages of their own. Each is created for one use; they
// gather the choices and leave the work to the core.
#include <QDialog>
#include <QGroupBox>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
class QButtonGroup;

// "Changement du nombre de points": the current count, the new one (powers of two by the up-down button) and
// "Un point sur" K.
class TgroupeNmes : public QGroupBox {
public:
  explicit TgroupeNmes(QWidget* parent);
  QLineEdit *OldNmesEdit, *NewNmesEdit;
  QToolButton *NmesSpinUp, *NmesSpinDown;
  QCheckBox* UnsurNCB;
  QSpinBox* UnsurNSE;

  void Initialise(int actuel, int nouveau);
  void SetActuel(int actuel);
  int Actuel() const;
  int Nouveau() const;
  void Refresh();
  void NmesSpinUpClick();
  void NmesSpinDownClick();
};

class TPageCalcDlg : public QDialog {
public:
  explicit TPageCalcDlg(QWidget* parent = nullptr);
  QButtonGroup* CalculRG;
  QGroupBox *GroupBox, *VariabExpGB;
  QLineEdit* EditExp;
  QLabel *LabelFonction, *EditFixe;
  QPushButton *OKBtn, *CancelBtn;

  int Choix() const;
  void FormActivate();
  void CalculRGClick();
  void OKBtnClick();

protected:
  void showEvent(QShowEvent* e) override;
};

class TPageCopyDlg : public QDialog {
public:
  explicit TPageCopyDlg(QWidget* parent = nullptr);
  QLabel *NumPageLabel, *Label3, *LabelX, *LabelY;
  QSpinBox *PageSE, *NbrePageSE;
  QLineEdit *EditX, *EditY;
  TgroupeNmes* OptionsGB;
  QPushButton *OKBtn, *CancelBtn;

  void FormActivate();
  void PageSEChange();
  void OKBtnClick();

protected:
  void showEvent(QShowEvent* e) override;
};

class TPageEchantillonDlg : public QDialog {
public:
  explicit TPageEchantillonDlg(QWidget* parent = nullptr);
  TgroupeNmes* GroupBox1;
  QLabel *Label3, *LabelPage;
  QLineEdit *EditX, *EditComment;
  QPushButton *OKBtn, *CancelBtn;

  void FormActivate();
  void OKBtnClick();

protected:
  void showEvent(QShowEvent* e) override;
};

class TPageDistribDlg : public QDialog {
public:
  explicit TPageDistribDlg(QWidget* parent = nullptr);
  QLabel* Label1;
  QListWidget* ParamListBox;
  QPushButton *OKBtn, *CancelBtn;

  void FormActivate();
  void OKBtnClick();

protected:
  void showEvent(QShowEvent* e) override;
};
