#pragma once
// The kernels of the formula language's scalar functions and of the element-wise column functions, with the
// conversion between radians and the user's angle unit (degrees when reglages().AngleEnDegre).
#include <cstdint>

using TFonctionMath = double (*)(double);

enum class TCodeFonction : uint8_t {
  absolue, signe, echelon, oppose, inverse, ArcTangente, entier, entierSup, entierInf, fractionnaire, arrondi,
  Carre, racine, exponentielle, lognep, logdec, sinus, cosinus, tangente, sinusCardinal, derSinCardinal,
  BesselCardinal, derBesselCardinal, errorFunction, aleatoire, ArcSinus, arcCosinus, CodeGamma, CodeFact,
  CodeBruit, CosHyper, sinHyper, tanHyper, NotFunction, ArgTanHyper, reelle, imaginaire, argument, angle,
  DateTime, mois, jour, annee, heure, SexaToDeci, UtilisateurToRadian, FonctInconnue
};
inline constexpr int NbreCodesFonction = static_cast<int>(TCodeFonction::FonctInconnue) + 1;

// The kernel of each function code: a plain table of function pointers, constant for the whole run.
struct TTableFonctions {
  TFonctionMath f[NbreCodesFonction];
  TFonctionMath operator[](TCodeFonction c) const { return f[static_cast<int>(c)]; }
};
extern const TTableFonctions AdresseFonction;

void VersRadian(double& x);
double RadianVersAngle(double x);
// Angle of the point (x, y) in the user's unit; ±90° on the vertical axis.
double ArcTangente2(double y, double x);
double SinusAngle(double x);
double CosinusAngle(double x);
// Both at once, one range reduction: the same bits as SinusAngle and CosinusAngle.
void SinusCosinusAngle(double x, double& s, double& c);

// J1(u)/u and its derivative, 0 beyond |u| = 15.
double BesselCardinal(double u);
double BesselCardinalDerivee(double u);
// D.MMSS (degrees, minutes, seconds) to decimal degrees; NaN for more than 60 minutes or seconds.
double SexaDecimal(double x);

// Kernels of the column functions.
double DensiteGauss(double x, double m, double s);
double DensiteGaussDm(double x, double m, double s);
double DensiteGaussDs(double x, double m, double s);
double LoiPoisson(double k, double m);
double LoiBinomiale(int n, int k, double moyenne);
double Combinaisons(int n, int k);
double SignalCreneau(double a, double b, double r);
double SignalTriangle(double a, double b, double r);
// J_n(x), x in the user's angle unit, n rounded to the nearest integer.
double FonctionBesselJ(double x, double n);
double SignalPeigne(double p, double x);
double ModuloIntervalle(double x, double lo, double hi);
