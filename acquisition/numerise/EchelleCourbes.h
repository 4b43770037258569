#pragma once
// The curve digitiser's scale dialog: symbols, units and the values at the origin and at the ends of the axes,
// linear, logarithmic or polar.
#include <QDialog>

#include "acquisition/numerise/calcul/MesuresCourbes.h"

class QCheckBox;
class QLabel;
class QLineEdit;

class TEchelleBmpDlg : public QDialog {
public:
  explicit TEchelleBmpDlg(QWidget* parent);
  // The current axes in the fields (5 significant digits); the polar box keeps its last state.
  void Montre(const numerise::Taxes& a);
  numerise::TsaisieEchelle Saisie() const;
  void LitNoms(numerise::TnomsCourbes& n) const;
  void PolaireCBClick();

  QLineEdit *NomX, *NomY, *UniteX, *UniteY, *EditX0, *EditY0, *EditX, *EditY;
  QCheckBox *logxcb, *logycb, *PolaireCB;
  QLabel *LabelX, *LabelY;
};
