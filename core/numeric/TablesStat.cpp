#include "numeric/TablesStat.h"

#include <algorithm>
#include <cmath>

#include "numeric/Noyaux.h"
#include "numeric/Speciales.h"

namespace {
constexpr double TableT95[20] = {12.71, 4.3,   3.182, 2.776, 2.571, 2.447, 2.365, 2.306, 2.262, 2.228,
                                 2.201, 2.179, 2.16,  2.145, 2.131, 2.12,  2.11,  2.101, 2.093, 2.086};
constexpr double TableT99[20] = {63.65, 9.925, 5.841, 4.604, 4.032, 3.707, 3.499, 3.355, 3.25,  3.169,
                                 3.106, 3.055, 3.012, 2.977, 2.947, 2.921, 2.898, 2.878, 2.861, 2.845};

// C(n, k), 0 when k > n or k < 0.
double Binome(int n, int k) {
  if (k < 0 || k > n) return 0.0;
  return Combinaisons(n, k);
}

double Moyenne(double n1, double n2) { return 2.0 * n1 * n2 / (n1 + n2) + 1.0; }

double ProbaSequencesNormale(int r, int n1, int n2) {
  const double mu = Moyenne(n1, n2);
  const double sigma = std::sqrt((mu - 1.0) * (mu - 2.0) / (static_cast<double>(n1) + n2 - 1.0));
  return ProbaNormale((r - mu) / sigma);
}

double ProbaSequencesExacte(int r, int n1, int n2) {
  const double mu = Moyenne(n1, n2);
  const double d = std::fabs(r - mu);
  const double lo = std::floor(mu - d), hi = std::ceil(mu + d);
  double p = 0.0;
  // n1 + n2 <= 20 here; lo and hi may be far out when r is.
  for (int k = 2; k <= lo; ++k) p += ProbaNbreSequences(k, n1, n2);
  const int kmax = 2 * std::min(n1, n2) + 1;
  // When r is an integral mean, lo = hi = mu: that number of runs is counted in the lower tail only.
  const double debut = std::max(hi, lo + 1.0);
  if (debut <= kmax)
    for (int k = static_cast<int>(debut); k <= kmax; ++k) p += ProbaNbreSequences(k, n1, n2);
  return p;
}
}  // namespace

double StudentT95(int n) {
  if (n < 1) return 0.0;
  if (n <= 20) return TableT95[n - 1];
  const double v = n;
  return ((4.5082 / v + 2.309) / v + 2.4033) / v + 1.96;
}

double StudentT99(int n) {
  if (n < 1) return 0.0;
  if (n <= 20) return TableT99[n - 1];
  const double v = n;
  return ((29.769 / v + 4.0933) / v + 5.1992) / v + 2.576;
}

double ProbaNbreSequences(int k, int n1, int n2) {
  if (k < 2 || n1 < 1 || n2 < 1) return 0.0;
  if (static_cast<long long>(n1) + n2 > 2147483647) return std::nan("");
  const double D = Combinaisons(n1 + n2, n1);
  const int m = k / 2;
  if (k % 2 == 0) return 2.0 * Binome(n1 - 1, m - 1) * Binome(n2 - 1, m - 1) / D;
  return (Binome(n1 - 1, m - 1) * Binome(n2 - 1, m) + Binome(n1 - 1, m) * Binome(n2 - 1, m - 1)) / D;
}

double ProbaSequences(int r, int n1, int n2) {
  // With one kind missing there is a single run whatever the order: nothing to test.
  if (n1 < 1 || n2 < 1) return 1.0;
  if ((n1 > 10 && n2 > 10) || static_cast<long long>(n1) + n2 > 20) return ProbaSequencesNormale(r, n1, n2);
  return ProbaSequencesExacte(r, n1, n2);
}
