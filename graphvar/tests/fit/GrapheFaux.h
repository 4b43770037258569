#pragma once
// A graph for graphical models without widgets: ordinate settings by name, linear worlds with a chosen number of
// pixels per unit (y growing downwards), the angle switches counted.
#include <cmath>
#include <string>
#include <vector>

#include "fit/ModeleGr.h"

class TgrapheFaux : public IGrapheModeleGr {
public:
  struct Ordonnee {
    std::string x, y;
    int monde = 1;
  };
  std::vector<Ordonnee> ordonnees{{"t", "y", 1}};
  double x0 = 0, y0 = 0, parX = 100, parY = 100;  // value at pixel 0, pixels per unit
  int hauteur = 1000, gauche = -(1 << 30), droite = 1 << 30;
  int radians = 0;
  bool parPage = false;  // one point per page, as the parameters graph

  int NbreOrdonnee() const override { return static_cast<int>(ordonnees.size()); }
  std::string NomX(int k) const override { return ordonnees.at(k - 1).x; }
  std::string NomY(int k) const override { return ordonnees.at(k - 1).y; }
  int Monde(int k) const override { return ordonnees.at(k - 1).monde; }
  void MondeRT(int x, int y, int, double& X, double& Y) const override {
    X = x0 + x / parX;
    Y = y0 + (hauteur - y) / parY;
  }
  void WindowRT(double X, double Y, int, int& x, int& y) const override {
    x = static_cast<int>(std::lround((X - x0) * parX));
    y = static_cast<int>(std::lround(hauteur - (Y - y0) * parY));
  }
  int LimiteGauche() const override { return gauche; }
  int LimiteDroite() const override { return droite; }
  void PassageEnRadian() override { ++radians; }
  bool ParPage() const override { return parPage; }
};
