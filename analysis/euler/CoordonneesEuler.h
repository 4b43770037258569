#pragma once
// The Euler window's coordinates dialog ("Coordonnées du graphe"): the two axis quantities, the point size and
// motif, the zero of each axis, the orthonormal option, and whether the previous model is shown. It edits a copy
// of the graph's settings that the window takes back after OK.
#include <QDialog>

#include "model/TransfertGraphe.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QSpinBox;

class TFcoordonneesEuler : public QDialog {
public:
  explicit TFcoordonneesEuler(QWidget* parent = nullptr);
  // Lists the variables, shows the settings of transfert, runs the dialog; OK stores them back into transfert
  // (and the program-wide point size).
  int Execute();
  void MajMotif();

  TtransfertGraphe transfert;
  QComboBox *ListeX, *ListeY, *PointCombo;
  QSpinBox *DimPointSE, *WidthEcranSE;
  QCheckBox *ZeroXCB, *ZeroYCB, *OrthoCB, *OldParamCB;
  QGroupBox* MotifGB;
};
