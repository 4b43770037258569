/*
 * Fits a least-squares line with its uncertainties and, independently, derives axis limits from
 * pairwise line intersections. Init has to run first, because GenereBande reads back the fit it
 * stored (sigma, xmoyen, Sxx and the count) to widen a drawn line into a band. The two Cornish
 * functions share no state with the class: BornesCornish allocates the buffers, has
 * IntersectionsCornish fill them and condenses each into one number.
 */
#include "stats/DeuxVar.h"

#include <algorithm>
#include <cmath>

#include "numeric/Speciales.h"
#include "numeric/TablesStat.h"

void TStatistiqueDeuxVar::Init(const TVecteur& ax, const TVecteur& ay, int debut, int fin) {
  X = &ax;
  Y = &ay;
  const int taille = static_cast<int>(std::min(ax.size(), ay.size()));
  if (debut < 0 || fin >= taille || fin < debut) {
    FNbre = 0;
    Sx = Sy = Sx2 = Sy2 = Sxx = Syy = xmoyen = ymoyen = covariance = NAN;
    pente = Y0 = SSR = SSE = sigma = sigmaY0 = sigmaPente = covariancePenteY0 = NAN;
    U95Y0 = U95Pente = covariance95PenteY0 = NAN;
    Fcorrelation = FFisher = FpvalueFisher = NAN;
    return;
  }
  const int N = fin - debut + 1;
  FNbre = N;
  Sx = Sy = Sx2 = Sy2 = 0.0;
  for (int i = debut; i <= fin; ++i) {
    Sx += ax[i];
    Sy += ay[i];
    Sx2 += ax[i] * ax[i];
    Sy2 += ay[i] * ay[i];
  }
  xmoyen = Sx / N;
  ymoyen = Sy / N;
  // centred sums: the raw ones cancel badly for data far from zero
  double cxx = 0.0, cyy = 0.0, cxy = 0.0;
  for (int i = debut; i <= fin; ++i) {
    const double dx = ax[i] - xmoyen, dy = ay[i] - ymoyen;
    cxx += dx * dx;
    cyy += dy * dy;
    cxy += dx * dy;
  }
  Sxx = cxx;
  Syy = cyy;
  const double sx = std::sqrt(Sxx / (N - 1)), sy = std::sqrt(Syy / (N - 1));
  covariance = cxy / (N - 1);
  Fcorrelation = covariance / sx / sy;
  FFisher = std::log((1 + Fcorrelation) / (1 - Fcorrelation)) / 2;
  FpvalueFisher = ProbaStudent(N - 2, FFisher * std::sqrt(N - 3.0));
  // Correlation times sy/sx reduces to cxy/Sxx: abscissas 0, 1, 2 with ordinates 0, 1, 5 give 5/2
  // = 2.5, then Y0 = 2 - 2.5·1 = -0.5.
  pente = Fcorrelation * sy / sx;
  Y0 = ymoyen - pente * xmoyen;
  SSR = pente * pente * Sxx;
  SSE = Syy - SSR;
  sigma = std::sqrt(SSE / (N - 2));
  const double D = N * Sxx;  // N·Sx2 - Sx², centred
  sigmaY0 = std::sqrt(Sx2 / D) * sigma;
  sigmaPente = std::sqrt(N / D) * sigma;
  covariancePenteY0 = -sigma * sigma * Sx / D;
  const double t = StudentT95(N - 2);
  U95Y0 = t * sigmaY0;
  U95Pente = t * sigmaPente;
  covariance95PenteY0 = t * t * covariancePenteY0;
}

void TStatistiqueDeuxVar::GenereBande(TVecteur& Xmin, TVecteur& Ymin, TVecteur& Xmax, TVecteur& Ymax, int Fin,
                                      bool confiance) const {
  const int n = std::min({Fin + 1, static_cast<int>(Xmax.size()), static_cast<int>(Ymax.size())});
  if (n <= 0) return;
  if (Xmin.size() < static_cast<size_t>(n)) Xmin.resize(n);
  if (Ymin.size() < static_cast<size_t>(n)) Ymin.resize(n);
  const double b = StudentT95(FNbre - 2) * sigma;
  for (int i = 0; i < n; ++i) {
    Xmin[i] = Xmax[i];
    // h grows with the squared distance to xmoyen, so the band is narrowest there; the prediction
    // band adds 1 for the scatter of a single new point.
    const double h = 1.0 / FNbre + (Xmax[i] - xmoyen) * (Xmax[i] - xmoyen) / Sxx;
    const double d = confiance ? b * std::sqrt(h) : b * std::sqrt(1.0 + h);
    // Ymin has to be taken first, since the next step overwrites the line held in Ymax.
    Ymin[i] = Ymax[i] - d;
    Ymax[i] = Ymax[i] + d;
  }
}

void IntersectionsCornish(const TVecteur& S, const TVecteur& V, int n, TVecteur& K, TVecteur& Vlim, int& nbre) {
  n = std::max(0, std::min({n, static_cast<int>(S.size()), static_cast<int>(V.size())}));
  const int limite = static_cast<int>(std::min(K.size(), Vlim.size())) - 1;
  int k = 0;
  for (int i = 0; i < n && k < limite; ++i)
    for (int j = i + 1; j < n && k < limite; ++j) {
      // Each point defines the line Vlim = V[i] + K·V[i]/S[i]. Points (1, 2) and (3, 3) give D =
      // 3, K = 1 and Vlim = 4. Parallel lines make D zero, and the non-finite result is stored all
      // the same.
      const double D = S[j] * V[i] - S[i] * V[j];
      K[k] = S[i] * S[j] * (V[j] - V[i]) / D;
      Vlim[k] = V[i] * V[j] * (S[j] - S[i]) / D;
      ++k;
    }
  nbre = std::max(k, 0);
}

void BornesCornish(const TVecteur& S, const TVecteur& V, int n, double& borneK, double& borneV) {
  n = std::max(0, n);
  TVecteur K(n + 1), Vlim(n + 1);
  int m = 0;
  IntersectionsCornish(S, V, n, K, Vlim, m);
  auto borne = [m](const TVecteur& v) {
    double somme = 0.0, M = 0.0;
    for (int i = 0; i < m; ++i) somme += v[i];
    // The first two and last two intersections count in the mean but not in the maximum, so M
    // stays 0 below five. With a mean of 10, M = 13 returns -13 (4 <= 3 fails) and M = 20 returns
    // -12.
    for (int i = 2; i <= m - 3; ++i) M = std::max(M, v[i]);
    const double moyenne = somme / m;
    // a NaN in the test takes the first branch
    return !(0.4 * moyenne <= M - moyenne) ? -M : -1.2 * moyenne;
  };
  borneK = borne(K);
  borneV = borne(Vlim);
}
