#pragma once
// Integration of differential models (fourth-order Runge-Kutta, with parameter sensitivities) and of recurrence
// models, over the fit intervals of the current page or over a drawing range.
#include <array>

#include "data/Codes.h"
#include "data/Element.h"
#include "numeric/Vecteur.h"

class Tpage;

// Per model (1..4) and parameter (1..10): the sensitivity equation (an EquaDiff1/EquaDiff2 node whose valeurGlb
// is the initial s_k and valeurInitDer the initial s'_k) and the columns receiving s_k and s'_k at the sample rows.
struct TsensibiliteModele {
  std::array<Pelement, MaxParam + 1> equation{};
  std::array<TVecteur*, MaxParam + 1> colonne{}, colonneDer{};
};
using TsensibilitesModeles = std::array<TsensibiliteModele, 5>;

// Fills ctx().ListeVariables with the slots of the variables the models m1..m2 read.
void ListeVariablesModele(int m1, int m2);
// Loads x into the abscissa and, for the listed variables, their values at the sample nearest to x.
void PositionneX(Tpage& page, double x);
// Sub-steps per sample (1..10) and their total for the rows debut..fin within the capacity.
void SousPas(int debut, int fin, int capacite, int& sub, int& total);

// The models m1..m2 of the current page over the fit interval of m1, into ValeurTheorique (and the sensitivity
// columns). A failing step makes the rest NaN and throws EMathError with its message.
void IntegreEquaDiff1(int m1, int m2);
void IntegreEquaDiff1Sens(const TsensibilitesModeles& sens, int m1, int m2);
void IntegreEquaDiff2(int m1, int m2);
void IntegreEquaDiff2Sens(const TsensibilitesModeles& sens, int m1, int m2);

// The models over [xmin, xmax] on N steps from the start row's abscissa, N = nbrePas when given (at most NmesMax),
// else NmesMax; X and Y (Yp) get N + 1 values. False, with the arrays emptied, when the range is empty or does not
// contain the start abscissa.
bool SimuleEquaDiff1(Tpage& page, int debut, TVecteur& X, int m2, int m1, std::array<TVecteur, 5>& Y, double xmax,
                     double xmin, int nbrePas = 0);
bool SimuleEquaDiff2(Tpage& page, int debut, TVecteur& X, int m2, int m1, std::array<TVecteur, 5>& Yp,
                     std::array<TVecteur, 5>& Y, double xmax, double xmin, int nbrePas = 0);

// Recurrence models over n steps, then their values at the sample abscissae into ValeurTheorique.
void CalculModeleEuler(int n);
// The same with the initial values named per model (1..4): a model parameter there gives step 0 its page value;
// without one, step 0 is the first measured value of the model's quantity.
void CalculModeleEuler(int n, const std::array<const Tgrandeur*, 5>& initiales);
