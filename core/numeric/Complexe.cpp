#include "numeric/Complexe.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "numeric/MessagesNumeric.h"
#include "numeric/Vecteur.h"

double ComplexeModule(TComplexe z) { return std::sqrt(z.reel * z.reel + z.imag * z.imag); }

double ComplexeArgument(TComplexe z) {
  const double a = z.reel, b = z.imag;
  // Decided here rather than through b/a, whose sign would follow the sign of a zero real part.
  if (a == 0.0) {
    if (b > 0.0) return std::numbers::pi / 2;
    if (b < 0.0) return -std::numbers::pi / 2;
    return std::numeric_limits<double>::quiet_NaN();
  }
  double theta = std::atan(b / a);
  if (a < 0.0) theta += b >= 0.0 ? std::numbers::pi : -std::numbers::pi;
  return theta;
}

TComplexe ComplexeRacine(TComplexe z) {
  if (z.reel == 0.0 && z.imag == 0.0) return {0.0, 0.0};  // the argument of 0 is NaN, its root is not
  const double r = std::sqrt(ComplexeModule(z));
  const double theta = ComplexeArgument(z) / 2;
  return {r * std::cos(theta), r * std::sin(theta)};
}

TComplexe ComplexePolaire(double rho, double theta) { return {rho * std::cos(theta), rho * std::sin(theta)}; }

TComplexe ComplexeExp(TComplexe z) {
  const double e = std::exp(z.reel);
  return {e * std::cos(z.imag), e * std::sin(z.imag)};
}

TComplexe ComplexePuissance(TComplexe z, TComplexe w) {
  int32_t n = 0;
  if (w.imag != 0.0 || !isEntier(w.reel, n)) throw EComplexe(MsgPuissanceNonEntiere);
  if (z.reel == 0.0 && z.imag == 0.0) {  // the argument of 0 is NaN
    if (n > 0) return {0.0, 0.0};
    if (n == 0) return {1.0, 0.0};
    return {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
  }
  return ComplexePolaire(PuissanceEntiereReel(ComplexeModule(z), n), n * ComplexeArgument(z));
}
