#pragma once
// "Options des vecteurs": how velocity and acceleration vectors are drawn, and which quantities are the velocity
// and the acceleration of the graph's X and Y. Created by its caller around one showing.
#include <QDialog>

#include "text/StrListe.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TBoiteCouleur;
class Tgrandeur;

class TOptionsVitesseDlg : public QDialog {
public:
  // The X and Y quantities of the curve (either may be missing).
  TOptionsVitesseDlg(Tgrandeur* x, Tgrandeur* y, QWidget* parent = nullptr);
  void FormActivate();
  void OKBtnClick();

  Tgrandeur *grandeurX, *grandeurY;
  TstrListe ListeVar;

  QSpinBox *EchelleVecteurSE, *NbreSE;
  QCheckBox *UseSelectCB, *CouleurPointCB, *ProjeteCB, *ProlongeCB;
  QLabel *LabelX, *LabelY;
  QComboBox *VitesseX, *VitesseY, *AccelerationX, *AccelerationY;
  TBoiteCouleur *CouleurVitesse, *CouleurAcceleration;
  QPushButton *OKBtn, *CancelBtn, *HelpBtn;

protected:
  void showEvent(QShowEvent* e) override;
  void done(int r) override;
};
