#pragma once
// Derivatives of sampled columns by local least-squares polynomials. Windows are fitted in centred, scaled
// abscissas, so large offsets (dates, sample indices) do not cost precision. NaN is the missing value.
#include "numeric/Vecteur.h"

// dy[0..n-1]: derivative column over windows of nbre points (degree 1..3); the ends follow DeriveeExtrapole.
void DeriveeVecteur(const TVecteur& x, const TVecteur& y, int n, int nbre, int degre, TVecteur& dy);
// d2y[0..n-1]: second-derivative column (degree at least 2, windows of at least 5 points; ends always filled).
void DeriveeSecondeVecteur(const TVecteur& x, const TVecteur& y, int n, int nbre, int degre, TVecteur& d2y);
// Derivative and second derivative at index i over nbre + 1 points around it; NaN points are skipped.
double DeriveePoint(const TVecteur& x, const TVecteur& y, int i, int nbre, int degre, int n);
double DeriveeSecondePoint(const TVecteur& x, const TVecteur& y, int i, int nbre, int degre, int n);
// Parabola fitted on the nbre points centred on i, sampled at 41 abscissas: X, Y (values), P (slopes), 42 slots.
void PolynomeLocal(const TVecteur& x, const TVecteur& y, int nbre, TVecteur& X, TVecteur& Y, TVecteur& P, int i);
// Slope at abscissa X of the parabola through the points i-1, i, i+1.
double DeriveeParabole(const TVecteur& x, const TVecteur& y, int i, double X);
// Maxima (or minima) of y(x) where the derivative column changes sign; X and Y receive count points.
void ChercheExtremums(const TVecteur& x, const TVecteur& y, int n, TVecteur& X, TVecteur& Y, int& count, bool maxima);
// Uncertainty column of a derivative from the uncertainties ux, uy; m is the number of points the derivative used.
void IncertitudeDerivee(const TVecteur& x, const TVecteur& y, const TVecteur& ux, int n, TVecteur& u, const TVecteur& uy,
                        int m);
