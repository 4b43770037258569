#pragma once
// TRollingShutterForm: what the rolling-shutter offset means and the direction the shutter scans the frame, kept in
// the measurement store for as long as the program runs.
#include <QDialog>

class QRadioButton;

class TRollingShutterForm : public QDialog {
public:
  explicit TRollingShutterForm(QWidget* parent);
  QRadioButton *DownBtn, *RightBtn, *UpBtn, *LeftBtn;
  void UpBtnClick();
};
