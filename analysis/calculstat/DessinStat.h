#pragma once
// What the statistics and Cornish-Bowden windows draw and list, computed without any widget: the Gauss curve of a
// statistics object, the Poisson and binomial points, the number display of the characteristics table, the two
// tables' cells and the markers with their texts. The windows turn these into curves, annotations and table cells.
#include <array>
#include <string>
#include <vector>

#include "indicateur/Hls.h"
#include "stats/Statistique.h"

class Tunite;

// Half the standard normal density at z = -3.0, -2.9, ..., 0, rounded as both windows draw it.
extern const std::array<double, 31> DemiDensiteNormale;

struct TpointsCourbe {
  std::vector<double> x, y;
};

// 61 points from m - 3σ to m + 3σ by σ/10, of heights 2·N·w/σ·g(|z|). With depuisPositif (values all positive),
// the points left of 0 are dropped. Empty when σ is not positive and finite.
TpointsCourbe CourbeGauss(double m, double sigma, double N, double w, bool depuisPositif);

// How the characteristics table writes its numbers: values divided by 10^E, with `decimales` decimals, followed by
// `suffixe` (the unit for that power, or "·10ᴱ S.I.").
struct TaffichageStat {
  int E = 0;
  int decimales = 0;
  std::string suffixe;
};
// From the mean and the standard deviation; the unit is used when it is valid (nullptr: none). A zero, negative or
// missing mean or σ has no logarithm: |m| is used, and with m = 0 or σ = 0 the power is 0 and `chiffres`
// significant digits are shown.
TaffichageStat AffichageStat(double m, double sigma, Tunite* unite, int chiffres);
std::string FormatStat(const TaffichageStat& a, double x);

// Poisson and binomial laws are offered for counts: mean below 64, every value within 0.001 of an integer.
bool PoissonPermis(const TcalculStatistique& s);
// Longest Poisson or binomial series drawn (a huge integer maximum would ask for millions of points).
constexpr int PointsLoiMax = 1 << 20;
// Points k = 0..K-1, K = 2·round(m) or round(Max) when larger; heights law × N × w.
TpointsCourbe PointsPoisson(const TcalculStatistique& s);
TpointsCourbe PointsBinomiale(const TcalculStatistique& s);

// A horizontal range too narrow to draw (values equal to the last digits) widened around m: 1 % of |m| each side,
// or 0.5 when m is 0.
void ElargitEtendue(double& mini, double& maxi, double m);

// Lowest and highest class (1..256) holding values; 0 and -1 when none does.
void ClassesOccupees(const TcalculStatistique& s, int& premiere, int& derniere);

using TlignesTableau = std::vector<std::vector<std::string>>;
// Characteristics table of the statistics window: label and value, 10 rows, 14 with a target.
TlignesTableau TableauCaracteristiques(const TcalculStatistique& s, Tunite& u, const TaffichageStat& a);

struct TtableauClasses {
  std::vector<std::string> entetes;
  std::vector<int> largeurs;
  TlignesTableau lignes;
};
// Class table of the statistics window, by mode.
TtableauClasses TableauClassesStat(const TcalculStatistique& s, Tunite& u);

// What is drawn besides the values and the histogram.
struct ToptionsStat {
  bool moyenne = false, mediane = false, gauss = false, poisson = false, binomiale = false;
  bool t95 = false, t99 = false, deuxSigma = false, troisSigma = false, unSigma = false;
  bool distribution = false;
};
// A marker line from (x, 0) to (x, y), or a text anchored at (x, y).
struct Tmarqueur {
  bool ligne = true;
  double x = 0, y = 0;
  TColor couleur = 0;
  std::string texte;
  bool couleurPage = false;  // the lighter page colour, as the law's points
};
struct TplanStat {
  int premiere = 0, derniere = -1;
  double xmin = 0, xmax = 1, ymax = 1;
  TpointsCourbe gauss, poisson, binomiale;
  std::vector<Tmarqueur> marqueurs;
};
// The drawing of one page's statistics: ranges, curves, markers in their order.
TplanStat PlanStat(const TcalculStatistique& s, const ToptionsStat& o, Tunite& u);
