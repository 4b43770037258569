#pragma once
// Gauss solver for the small square systems of local fits and graphical models (1 to 5 unknowns).
#include <array>
#include <stdexcept>

// Augmented matrix indexed from 1: rows 1..n hold the coefficients in columns 1..n and the right-hand side in
// column n + 1. Row and column 0 are unused.
struct TMatriceSysteme {
  double c[6][7] = {};
  double* operator[](int i) { return c[i]; }
  const double* operator[](int i) const { return c[i]; }
};

using TSolutionSysteme = std::array<double, 5>;

class EsystemeLineaireError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Solves the n equations of M (M itself is left unchanged) into x[0..n-1]. Raises
// EsystemeLineaireError("Erreur résolution système linéaire") for a pivot that is NaN or at most 1e-100 in
// magnitude, and for n outside 1..5.
void ResoutSystemeLineaire(const TMatriceSysteme& M, int n, TSolutionSysteme& x);
