#pragma once
// Complex values of the formula language.
#include <stdexcept>

struct TComplexe {
  double reel = 0.0;
  double imag = 0.0;
};

// A complex operation the language refuses (power with a non-integral exponent).
class EComplexe : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

TComplexe ComplexeSomme(TComplexe z, TComplexe w);
TComplexe ComplexeDifference(TComplexe z, TComplexe w);
TComplexe ComplexeProduit(TComplexe z, TComplexe w);
TComplexe ComplexeQuotient(TComplexe z, TComplexe w);  // NaN parts for w = 0
double ComplexeModule(TComplexe z);
double ComplexeArgument(TComplexe z);  // radians, in (-π, π]; NaN for 0
TComplexe ComplexeRacine(TComplexe z);
TComplexe ComplexePolaire(double rho, double theta);
TComplexe ComplexeExp(TComplexe z);
// z^w for a real integral w; otherwise raises EComplexe("Puissance non entière").
TComplexe ComplexePuissance(TComplexe z, TComplexe w);
