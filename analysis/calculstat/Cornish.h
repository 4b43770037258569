#pragma once
// The direct linear plot of enzyme kinetics: every pair of rows (concentration, rate) gives an estimate of KM and
// of Vlim; their statistics, the page's constants "KM" and "Vlim" (the medians), the tables and the legends of
// the Cornish-Bowden window.
#include <string>
#include <vector>

#include "calculstat/DessinStat.h"
#include "data/Codes.h"
#include "numeric/Vecteur.h"
#include "stats/Statistique.h"

class Tpage;
class Tunite;

// Above this many rows the pairs (n(n-1)/2) are refused rather than cut short.
constexpr int MesuresCornishMax = 2048;

// The estimates of every pair of the first n rows in K and Vlim, pairs whose lines are parallel (equal ratios,
// a zero concentration: non-finite estimates) set aside and counted in `ecartees`. False, the statistics
// unchanged, with more than MesuresCornishMax rows.
bool EstimationsCornish(const TVecteur& S, const TVecteur& V, int n, TcalculStatistique& K, TcalculStatistique& Vlim,
                        int& ecartees);

// Both statistics computed again on their estimates (the pairs kept in step, so without sorting them).
void CalculStatCornish(TcalculStatistique& K, TcalculStatistique& Vlim);

// The page's constants: created as experimental constants when missing, units from the concentration and the rate,
// values the medians, uncertainties the t95 of the estimates. Returns the codes of "KM" and "Vlim"
// (grandeurInconnue when the table is full).
void ConstantesCornish(Tpage& page, const TcalculStatistique& K, const TcalculStatistique& Vlim,
                       const Tunite* concentration, const Tunite* vitesse, TcodeGrandeur& codeK, TcodeGrandeur& codeV);

// The window's statistics table: 8 rows (title and 7), 12 with a target; columns empty, "KM", "Vlim".
TlignesTableau TableauCornish(const TcalculStatistique& K, const TcalculStatistique& Vlim, bool avecCible);
// Its class table: "Mini", "Maxi", "Taille " of the classes holding estimates.
TlignesTableau ClassesCornish(const TcalculStatistique& s);

// One statistic of the distribution plot: dotted lines from 0 to maxDist at each x, its legend at (xTexte, yTexte),
// colour `rang` of the page colour table.
struct TlegendeCornish {
  std::vector<double> x;
  double xTexte = 0, yTexte = 0;
  std::string texte;
  int rang = 5;
};
struct ToptionsCornish {
  bool moyenne = false, mediane = false, t95 = false, t99 = false, deuxSigma = false, troisSigma = false;
};
std::vector<TlegendeCornish> LegendesCornish(const TcalculStatistique& s, const ToptionsCornish& o);
