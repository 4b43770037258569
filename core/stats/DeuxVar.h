#pragma once
// Least-squares line of one column against another, its confidence and prediction bands, and the pairwise
// intersections of the direct linear plot.
#include "numeric/Vecteur.h"

class TStatistiqueDeuxVar {
public:
  double Sy = 0, Sy2 = 0, Sx = 0, Sx2 = 0, Sxx = 0, Syy = 0;
  double sigma = 0;  // residual standard deviation
  double U95Pente = 0, U95Y0 = 0, covariance95PenteY0 = 0;
  double SSE = 0, SSR = 0, xmoyen = 0, ymoyen = 0;
  const TVecteur* X = nullptr;  // the caller's columns, not copied
  const TVecteur* Y = nullptr;
  double covariance = 0, pente = 0, Y0 = 0, sigmaPente = 0, sigmaY0 = 0, covariancePenteY0 = 0;

  double Correlation() const { return Fcorrelation; }
  double Fisher() const { return FFisher; }
  double pValueFisher() const { return FpvalueFisher; }
  int Nbre() const { return FNbre; }

  // Fit of ay against ax over the rows debut..fin; rows outside the columns are not read (every result NaN).
  void Init(const TVecteur& ax, const TVecteur& ay, int debut, int fin);
  // Band around a line drawn at Fin + 1 abscissas: on entry Xmax holds the abscissas and Ymax the line; on return
  // Xmin holds the abscissas, Ymin the lower edge and Ymax the upper edge.
  void GenereBande(TVecteur& Xmin, TVecteur& Ymin, TVecteur& Xmax, TVecteur& Ymax, int Fin, bool confiance) const;

private:
  double Fcorrelation = 0, FFisher = 0, FpvalueFisher = 0;
  int FNbre = 0;
};

// Intersections of the lines of the points (S[i], V[i]), i < n, pairs (0,1), (0,2), ..., (1,2), ...; at most
// length(K) - 1 of them; nbre receives their number.
void IntersectionsCornish(const TVecteur& S, const TVecteur& V, int n, TVecteur& K, TVecteur& Vlim, int& nbre);
// Lower bounds of the plot's two axes.
void BornesCornish(const TVecteur& S, const TVecteur& V, int n, double& borneK, double& borneV);
