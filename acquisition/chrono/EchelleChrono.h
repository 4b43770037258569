#pragma once
// The chronophotograph's scale dialog.
#include <QDialog>

#include "acquisition/chrono/calcul/MesuresChrono.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// The scale dialog: the vector's length, the symbols and units, the time step and the number of series.
class TEchelleMecaBmpDlg : public QDialog {
public:
  explicit TEchelleMecaBmpDlg(QWidget* parent);
  // Shows the values, then reads them back on OK.
  void Montre(const chrono::TparamChrono& p);
  void Lit(chrono::TparamChrono& p) const;
  void ReferenceCBClick();

  QLineEdit *EchelleEdit, *UniteEdit, *NomX, *NomY, *nomT, *EditT, *UniteT;
  QCheckBox *ReferenceCB, *signeYCB;
  QSpinBox* NbreSE;
  QLabel *LabelIntervalle, *LabelUniteT;
};
