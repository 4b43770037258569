#pragma once
// Model lines of the modelling windows: compilation (explicit, differential, recurrence and implicit models),
// sampling for drawing, and the services around fitted models.
#include <string>

#include "data/Codes.h"
#include "data/Element.h"
#include "numeric/Vecteur.h"

class Tmodele;
class Tgrandeur;
class TcalculStatistiqueResidu;

inline constexpr const char* MsgSyntaxeFonctions = "Syntaxe des fonctions : nom='expression";
inline constexpr const char* MsgOrdreEquaDiff = "Equation différentielle d'ordre 1 ou 2";
inline constexpr const char* MsgPremiereColonne = "La variable explicative des équa. diff. est la première colonne";
inline constexpr const char* MsgSuperposition = "Désactiver le mode superposition de pages";
inline constexpr const char* MsgFonctionParametres =
    "Modélisation par fonction uniquement dans l'espace des paramètres";

// Compiles one model line "y(x)=...", "y'=...", "y''=...", "y[i]=..." (":=" for a drawn, unfitted model).
// posErreur and LongErreur are relative to the whole line.
bool compileM(Tmodele& m, const std::string& ligne, int& posErreur, int& LongErreur);
// Parameter n (1..10) may no longer be fitted in inverse form; an inversion undone raises ParamInverseChange.
void AbandonneInverse(int n);
// The right operand of a product that stands for a division: a model parameter the fit holds as its inverse.
bool DiviseurInverse(Pelement e);

// Samples an explicit model of the current page into X and Y (X's length, at least 193, fixes how many points
// may be added); PointFinal := index of the last point. False when X is too short.
bool GenereM(Tmodele& m, TVecteur& X, TVecteur& Y, double miniX, double maxiX, bool logX, int& PointFinal);
// A model across pages on 257 points (X and Y grown to 257 when shorter); PointFinal := 256.
void GenereMGlb(Tmodele& m, TVecteur& X, TVecteur& Y, double miniX, double maxiX, bool logX, int& PointFinal);
// The model over the range of its abscissa on page p, read on two other quantities; 341 points (X and Y grown when
// shorter); PointFinal := 340.
void GenereEquation(Tmodele& m, TVecteur& X, TVecteur& Y, const Tgrandeur& axeX, const Tgrandeur& axeY, TCodePage p,
                    int& PointFinal);

// A value x of quantity q in [a, b] where E1 = E2 (bisection, 15 midpoints), y = E1 there; both NaN on failure.
void ResoutEquation(TCodePage page, TcodeGrandeur q, Pelement E1, Pelement E2, double a, double b, double& x,
                    double& y);
// Units of the model parameters (global parameters) from the models that use them.
void CalculUniteParam();
void CalculUniteParamGlb();
// Parametric curve x = model 1, y = model 2 of quantity 0 over [tmin, tmax]; X and Y grown to 2001 values.
void GenereCourbeParametree(TVecteur& X, TVecteur& Y, int& PointFinal, double tmin, double tmax);
// Residues of model m over fit interval mC (1..4) of the current page into stat, with their statistics.
void CalculResidu(const Tmodele& m, int mC, TcalculStatistiqueResidu& stat);
// An uncertainty formula is given.
bool IncertCalculee(const Tgrandeur& g);
// The chi-squared of the model can be computed; experimental quantities without uncertainty get zeros.
bool chi2Permis(const Tmodele& m);
// ASCII letters upper-cased, the length kept: positions found in the result are positions in the text.
std::u32string MajusculesAscii(std::u32string texte);
// Brings old signal-generator calls (CRENEAU(f,a), TRIANGLE(f,a), BRUIT(a,b)) to the present syntax; true when
// the line was rewritten.
bool MajSyntaxeSignaux(std::string& ligne);
