#pragma once
// The coordinates dialog of the 3-D graph: the three quantities (Y a variable, or a constant or model parameter),
// the curve's colour and the line width.
#include <QDialog>
#include <string>
#include <vector>

#include "calcul3d/VueGraphe3D.h"

class QCheckBox;
class QComboBox;
class QSpinBox;
class TBoiteCouleur;

// The document's variables, and its constants followed by its model parameters.
void ListesCoordonnees3D(std::vector<std::string>& variables, std::vector<std::string>& constantes);
// Names not found in their list replaced ("Cte:" removed): with Y a constant or parameter, X, Y, Z := the first
// variable, the first constant or parameter, the second variable; otherwise the first three variables.
void CoordonneesParDefaut(calcul3d::TcoordonneeGraphe3D& c, bool parametre, const std::vector<std::string>& variables,
                          const std::vector<std::string>& constantes);

class TFcoordonnees3D : public QDialog {
public:
  explicit TFcoordonnees3D(QWidget* parent = nullptr);
  // Shows the dialog on these coordinates; true (the coordinates and the line width set) on OK.
  bool Execute(calcul3d::TcoordonneeGraphe3D& c);

  QComboBox *ListeX, *ListeY, *ListeZ;
  QCheckBox* YParamCB;
  TBoiteCouleur* CouleurCombo;
  QSpinBox* WidthEcranSE;
  std::vector<std::string> ListeVar, ListeConst;

  // The lists and boxes filled from the document and these coordinates (the dialog's opening).
  void Prepare(const calcul3d::TcoordonneeGraphe3D& c);
  // The coordinates as the dialog shows them (the dialog's OK).
  void Lit(calcul3d::TcoordonneeGraphe3D& c) const;

private:
  void YParamChange();
};
