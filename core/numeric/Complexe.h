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

// The four operations inline: loops over the lines of a spectrum use them without calls.
inline TComplexe ComplexeSomme(TComplexe z, TComplexe w) { return {z.reel + w.reel, z.imag + w.imag}; }
inline TComplexe ComplexeDifference(TComplexe z, TComplexe w) { return {z.reel - w.reel, z.imag - w.imag}; }
inline TComplexe ComplexeProduit(TComplexe z, TComplexe w) {
  return {z.reel * w.reel - z.imag * w.imag, z.reel * w.imag + z.imag * w.reel};
}
// NaN parts for w = 0
inline TComplexe ComplexeQuotient(TComplexe z, TComplexe w) {
  const double d = w.reel * w.reel + w.imag * w.imag;
  return {(z.reel * w.reel + z.imag * w.imag) / d, (z.imag * w.reel - z.reel * w.imag) / d};
}
double ComplexeModule(TComplexe z);
double ComplexeArgument(TComplexe z);  // radians, in (-π, π]; NaN for 0
TComplexe ComplexeRacine(TComplexe z);
TComplexe ComplexePolaire(double rho, double theta);
TComplexe ComplexeExp(TComplexe z);
// z^w for a real integral w; otherwise raises EComplexe("Puissance non entière").
TComplexe ComplexePuissance(TComplexe z, TComplexe w);
