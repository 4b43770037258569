#pragma once
// A drop-down list of colours: the standard and extended named colours shown with their names, and a custom
// colour chosen in the colour dialog (or a system colour given by the program).
#include <QComboBox>
#include <functional>

#include "platform/CouleursQt.h"

class TBoiteCouleur : public QComboBox {
public:
  explicit TBoiteCouleur(QWidget* parent = nullptr);
  TColor couleur() const;
  // Selects the named colour, or shows the colour as the custom one; runs no handler.
  void SelectionneCouleur(TColor c);
  // Called when the user picks a colour.
  std::function<void(TColor)> changement;

private:
  void Choix(int index);
  void DefinitPersonnalisee(TColor c);
  int precedent_ = 0;
};
