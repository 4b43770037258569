#pragma once
// The local model of a pH curve on one side of an equivalence: p1 ∓ s·log10(±(p2 − x)), fitted by Gauss-Newton on
// a few points and tabulated on 41 abscissas.
#include <array>

#include "data/Codes.h"
#include "numeric/Vecteur.h"

enum tPositionEquivalence { pAvant, pApres, pEAvant, pEApres };

class tModeleEquivalence {
public:
  explicit tModeleEquivalence(tPositionEquivalence position);

  // Fits points debut..fin of the current page (columns of indexX and indexY); true when the fit converged.
  bool EffectueModeleNum();
  // The same on the given columns.
  bool EffectueModeleNum(const TVecteur& x, const TVecteur& y);
  // Value and slope dy/dx of the model at x with the current parameters.
  double Valeur(double x) const;
  double Pente(double x) const;

  std::array<double, 11> valeurParam{};  // 1..10
  int debut = 0, fin = 0;
  // model values of the points fitted, by point − debut (any page length)
  TVecteur valeurYth;
  double signe = 1;
  int NParam = 2;
  TcodeGrandeur indexX = grandeurInconnue, indexY = grandeurInconnue;
  TVecteur Xl, Yl, Yder;  // 42 slots, entries 0..40
  tPositionEquivalence positionEquivalence;
  int iterations = 0;  // made by the last fit

private:
  // Model value and its derivatives by the fitted parameters at x; false on an arithmetic failure.
  bool Derivees(double x, double& y, double* d) const;
};

// The two local models shared by every engine, overwritten at each use.
tModeleEquivalence& modeleAvant();
tModeleEquivalence& modeleApres();
