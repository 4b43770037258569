/*
 * Computes from a statistics object what gets drawn and listed, and keeps nothing between calls.
 * For the characteristics, AffichageStat first picks a power, a number of decimals and a suffix,
 * which FormatStat then applies to each number so that they all line up. ClassesOccupees gives the
 * class table and the plot the same range of classes. PlanStat builds the plot step by step in one
 * TplanStat: its ranges come first, because the markers are tested against them and the laws then
 * widen them.
 */
#include "calculstat/DessinStat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "calculstat/MessagesStatistique.h"
#include "numeric/Noyaux.h"
#include "text/FormatNombre.h"
#include "units/Unite.h"

// Index 0 is z = -3 and index 30 is z = 0. The last entry, 0.19945, is half the peak density of
// about 0.3989, hence the factor 2 in CourbeGauss.
const std::array<double, 31> DemiDensiteNormale = {
    0.0022,  0.003,   0.004,   0.00525, 0.00675, 0.00875, 0.0112,  0.01415, 0.01775, 0.022,  0.027,
    0.0328,  0.0395,  0.047,   0.05545, 0.06475, 0.07485, 0.0857,  0.0971,  0.10895, 0.121,  0.13305,
    0.14485, 0.15615, 0.1666,  0.17605, 0.18415, 0.1907,  0.1955,  0.1985,  0.19945};

namespace {

constexpr TColor Bleu = RGB(0, 0, 255), Rouge = RGB(255, 0, 0), Vert = RGB(0, 128, 0);

// floor(log10 x) for x > 0 and finite; false otherwise.
bool Decade(double x, int& d) {
  // The negated test also refuses NaN. Rounding down matters below 1: 0.05 has a logarithm of
  // about -1.3 and gives -2, 450 gives 2.
  if (!(x > 0) || !std::isfinite(x)) return false;
  d = static_cast<int>(std::floor(std::log10(x)));
  return true;
}

std::string Entier(double x) {
  // Beyond this limit the cell stays empty: the conversion to long long would soon be undefined,
  // and a double no longer holds every integer.
  if (!std::isfinite(x) || std::fabs(x) > 9e15) return {};
  return std::to_string(static_cast<long long>(std::nearbyint(x)));
}

// A mean of 3.4 gives K = 6; with a maximum of 9 it becomes 9. A NaN or zero mean without a
// positive maximum gives 0, hence an empty series.
int TailleLoi(const TcalculStatistique& s) {
  double K = 2 * std::nearbyint(s.Moyenne);
  const double M = std::nearbyint(s.Max);
  if (M > K) K = M;
  if (!(K > 0)) return 0;
  return static_cast<int>(std::min<double>(K, PointsLoiMax));
}

std::string AvecUnite(std::string_view libelle, const std::string& unite) {
  std::string r(libelle);
  if (!unite.empty()) r += " (" + unite + ")";
  return r;
}

std::string TexteUnite(Tunite& u) {
  // A unit that cannot be written gives an empty text, so the table still appears, without a unit.
  try {
    return u.NomAff(0);
  } catch (const EUniteError&) {
    return {};
  }
}

}  // namespace

TpointsCourbe CourbeGauss(double m, double sigma, double N, double w, bool depuisPositif) {
  TpointsCourbe c;
  if (!(sigma > 0) || !std::isfinite(sigma) || !std::isfinite(m)) return c;
  int debut = 0;
  // First index whose x is not negative: m = 2 and σ = 1 give 10, which is x = 0. The clamp comes
  // before the cast because a huge m/σ would not fit an int; 61 skips the loop and leaves the
  // curve empty.
  if (depuisPositif && m - 3 * sigma < 0) debut = static_cast<int>(std::clamp(std::ceil(30 - 10 * m / sigma), 0.0, 61.0));
  const double facteur = 2 * N * w / sigma;
  for (int i = debut; i <= 60; ++i) {
    c.x.push_back(m + (i - 30) * sigma / 10);
    // The table covers the left half only, so the index is mirrored around 30: i = 20 and i = 40
    // both read entry 20.
    c.y.push_back(facteur * DemiDensiteNormale[30 - std::abs(i - 30)]);
  }
  return c;
}

TaffichageStat AffichageStat(double m, double sigma, Tunite* unite, int chiffres) {
  TaffichageStat a;
  int b = 0, c = 0;
  const bool avecM = Decade(std::fabs(m), b);
  if (avecM && Decade(sigma, c)) {
    // Power rounded down to a multiple of 3. Dividing by 3.0 keeps this right for negative
    // decades: m = 0.05 has b = -2 and gives E = -3, shown as 50, where integer division would
    // give 0.
    a.E = 3 * static_cast<int>(std::floor(b / 3.0));
    // Enough digits to reach σ's leading one, plus one more when that digit is 1 or 2. For m =
    // 1234 and σ = 5.6, b = 3, c = 0 and E = 3, so n = 4 and there are 4 decimals: σ shows as
    // 0.0056. With σ = 2.5 there are 5.
    int n = b - c + 1;
    const double premier = std::floor(sigma * std::pow(10.0, -c));
    if (premier < 3) ++n;
    n = std::min(n, 6);
    a.decimales = std::max(0, n - b + a.E);
  } else {
    // no logarithm of the mean or of σ: plain numbers with the program's significant digits
    a.E = 0;
    // With 4 digits, m = 250 and σ = 0 give 1 decimal, and m = 0 gives 3.
    a.decimales = std::max(0, chiffres - 1 - (avecM ? b : 0));
  }
  if (unite && unite->Correct) {
    std::string t;
    try {
      t = unite->NomAff(a.E);
    } catch (const EUniteError&) {
      t.clear();
    }
    // A unit text starting with 1, as a power of ten does, is joined by a multiplication dot; with
    // a space it would read as a second number.
    if (!t.empty()) a.suffixe = (t.size() > 1 && t[0] == '1' ? "\u00B7" : " ") + t;
  } else {
    if (a.E != 0) a.suffixe = "\u00B710" + IntToStrExposant(a.E);
    a.suffixe += " S.I.";
  }
  return a;
}

std::string FormatStat(const TaffichageStat& a, double x) {
  if (!std::isfinite(x)) return {};
  return FormatSelonGenre(fFixed, a.decimales, x / std::pow(10.0, a.E)) + a.suffixe;
}

bool PoissonPermis(const TcalculStatistique& s) {
  // Both tests are negated so that a NaN mean or value refuses the law.
  if (!(s.Moyenne < 64)) return false;
  const int n = std::min(s.Nbre(), static_cast<int>(s.Donnees.size()));
  for (int i = 0; i < n; ++i) {
    const double v = s.Donnees[i];
    if (!(std::fabs(v - std::nearbyint(v)) <= 0.001)) return false;
  }
  return true;
}

TpointsCourbe PointsPoisson(const TcalculStatistique& s) {
  TpointsCourbe c;
  const int K = TailleLoi(s);
  const double Nw = static_cast<double>(s.Ntotal()) * s.EcartDist;
  for (int k = 0; k < K; ++k) {
    c.x.push_back(k);
    c.y.push_back(LoiPoisson(k, s.Moyenne) * Nw);
  }
  return c;
}

TpointsCourbe PointsBinomiale(const TcalculStatistique& s) {
  TpointsCourbe c;
  const int K = TailleLoi(s);
  // LoiBinomiale takes an int, so the count is capped for it; the height factor below keeps the
  // full count.
  const int N = static_cast<int>(std::min<int64_t>(s.Ntotal(), INT32_MAX));
  const double Nw = static_cast<double>(s.Ntotal()) * s.EcartDist;
  for (int k = 0; k < K; ++k) {
    c.x.push_back(k);
    c.y.push_back(LoiBinomiale(N, k, s.Moyenne) * Nw);
  }
  return c;
}

void ElargitEtendue(double& mini, double& maxi, double m) {
  // The threshold is relative, so large values differing only by rounding count as equal. A NaN
  // bound fails the comparison too and gets widened. For 5 and 5 with m = 5 the result is 4.95 to
  // 5.05; for 0 and 0 with m = 0 it is -0.5 to 0.5.
  if (maxi - mini > 1e-9 * std::max(std::fabs(mini), std::fabs(maxi))) return;
  if (!std::isfinite(m)) m = std::isfinite(mini) ? mini : 0;
  const double h = m != 0 ? 0.01 * std::fabs(m) : 0.5;
  mini = m - h;
  maxi = m + h;
}

void ClassesOccupees(const TcalculStatistique& s, int& premiere, int& derniere) {
  // Slot 0 is not a class: class j needs the bound j - 1. An empty NbreDist gives haut = -1, and
  // both results keep their "none" values.
  const int haut = std::min(256, static_cast<int>(s.NbreDist.size()) - 1);
  premiere = 0;
  derniere = -1;
  for (int j = 1; j <= haut; ++j)
    if (s.NbreDist[j] != 0) {
      premiere = j;
      break;
    }
  if (premiere == 0) return;
  for (int j = haut; j >= premiere; --j)
    if (s.NbreDist[j] != 0) {
      derniere = j;
      break;
    }
}

TlignesTableau TableauCaracteristiques(const TcalculStatistique& s, Tunite& u, const TaffichageStat& a) {
  const bool effectifs = s.ClasseStat == csEffectifDonne || s.ClasseStat == csFrequenceDonnee;
  const bool frequences = s.ClasseStat == csFrequenceDonnee;
  const double m = s.Moyenne;
  auto f = [&a](double x) { return FormatStat(a, x); };
  // The size and median rows are blanked rather than left out with counts or frequencies, so each
  // later row keeps its position in every mode.
  TlignesTableau t = {
      {effectifs ? "" : std::string(MsgTaille), effectifs ? "" : std::to_string(s.Ntotal())},
      {std::string(MsgEtendue) + "mini", f(s.Min)},
      {std::string(MsgEtendue) + "Maxi", f(s.Max)},
      {effectifs ? "" : std::string(MsgMediane), effectifs ? "" : u.formatValeurEtUnite(s.Mediane)},
      {std::string(MsgMoyenne), f(m)},
      {frequences ? "" : std::string(MsgICm95Mini), f(m - s.t95)},
      {frequences ? "" : std::string(MsgICm95Maxi), f(m + s.t95)},
      {std::string(MsgEcartType), f(s.Sigma)},
      {std::string(MsgUm95), f(s.t95)},
      {std::string(MsgCV), formatProba(s.Sigma / std::fabs(m))},
  };
  if (!std::isnan(s.Cible)) {
    t.push_back({std::string(MsgCible), formatReel(s.Cible)});
    t.push_back({std::string(MsgInexactitude), ""});
    t.push_back({std::string(MsgAbsolue), u.formatValeurEtUnite(m - s.Cible)});
    t.push_back({std::string(MsgRelative), formatProba(std::fabs((m - s.Cible) / s.Cible))});
  }
  return t;
}

TtableauClasses TableauClassesStat(const TcalculStatistique& s, Tunite& u) {
  TtableauClasses t;
  const std::string unite = TexteUnite(u);
  const int n = std::min(s.Nbre(), static_cast<int>(std::min(s.Donnees.size(), s.Effectif.size())));
  if (s.ClasseStat == csEffectifDonne) {
    t.entetes = {std::string(MsgValeur) + unite, std::string(MsgTaille)};
    t.largeurs = {90, 90};
    for (int i = 0; i < n; ++i) t.lignes.push_back({u.formatNombre(s.Donnees[i]), Entier(s.Effectif[i])});
    return t;
  }
  if (s.ClasseStat == csFrequenceDonnee) {
    t.entetes = {AvecUnite(MsgValeur, unite), ""};
    t.largeurs = {90, 90};
    for (int i = 0; i < n; ++i) t.lignes.push_back({u.formatNombre(s.Donnees[i]), ""});
    return t;
  }
  int premiere, derniere;
  ClassesOccupees(s, premiere, derniere);
  // Integers in classes one unit wide are listed by value instead of by bounds: a class from 2.5
  // to 3.5 appears as 3. The third column stays, with zero width.
  if (s.DataInteger && s.EcartDist == 1) {
    t.entetes = {AvecUnite(MsgValeur, unite), std::string(MsgTaille), ""};
    t.largeurs = {90, 90, 0};
    for (int j = premiere; j <= derniere; ++j) {
      const double milieu = std::nearbyint((s.BornesDist[j - 1] + s.BornesDist[j]) / 2);
      t.lignes.push_back({u.formatNombre(milieu), Entier(s.NbreDist[j]), ""});
    }
    return t;
  }
  if (unite.empty())
    t.entetes = {std::string(MsgMinimum), std::string(MsgMaximum), std::string(MsgTaille)};
  else
    t.entetes = {AvecUnite(MsgMini, unite), AvecUnite(MsgMaxi, unite), std::string(MsgTaille)};
  t.largeurs = {90, 90, 55};
  for (int j = premiere; j <= derniere; ++j)
    t.lignes.push_back({u.formatNombre(s.BornesDist[j - 1]), u.formatNombre(s.BornesDist[j]), Entier(s.NbreDist[j])});
  return t;
}

TplanStat PlanStat(const TcalculStatistique& s, const ToptionsStat& o, Tunite& u) {
  TplanStat p;
  ClassesOccupees(s, p.premiere, p.derniere);
  const double m = s.Moyenne, sigma = s.Sigma, marge = std::isfinite(sigma) ? sigma / 3 : 0;
  const int n = std::min(s.Nbre(), static_cast<int>(s.Donnees.size()));
  // Takes the first and last values as the ends, which relies on Donnees being in ascending order.
  // Values from 2 to 8 with σ = 1.5 give 1.5 to 8.5.
  if (s.ClasseStat == csEffectifDonne && n > 0) {
    p.xmin = s.Donnees[0] - marge;
    p.xmax = s.Donnees[n - 1] + marge;
  } else if (p.premiere > 0) {
    p.xmin = s.BornesDist[p.premiere - 1] - marge;
    p.xmax = s.BornesDist[p.derniere] + marge;
  } else if (n > 0) {
    p.xmin = s.Min - marge;
    p.xmax = s.Max + marge;
  }
  // Needed before any marker is placed, since dedans tests against this range; identical values
  // with σ = 0 would otherwise leave it without width.
  ElargitEtendue(p.xmin, p.xmax, m);
  p.ymax = s.maxDist > 0 ? 1.05 * s.maxDist : 1;
  // Height of the next marker, lowered by 4 % of ymax each time so that the texts do not overlap.
  // With maxDist = 20, ymax is 21, the first marker stands at 21.42 and the next at 20.58.
  double yL = 1.02 * p.ymax;
  const double pas = -0.04 * p.ymax;
  auto dedans = [&p](double x) { return std::isfinite(x) && x >= p.xmin && x <= p.xmax; };
  auto ligne = [&](double x, TColor c) {
    if (dedans(x)) p.marqueurs.push_back({true, x, yL, c, {}});
  };
  auto texte = [&](double xTexte, TColor c, const std::string& t) {
    if (dedans(xTexte)) p.marqueurs.push_back({false, xTexte, yL, c, " " + t + " "});
  };
  // An option that is on uses up its height even when x falls outside the range and nothing is
  // drawn.
  auto simple = [&](bool avec, double x, TColor c, std::string_view libelle) {
    if (!avec) return;
    ligne(x, c);
    texte(x, c, std::string(libelle) + " " + u.formatValeurEtUnite(x));
    yL += pas;
  };
  // Both sides share one height, and the texts sit a little further out than their lines: m = 10
  // and h = 2 put lines at 8 and 12, texts at 7.6 and 12.4. Each is tested by itself, so one side
  // may be missing.
  auto paire = [&](bool avec, double h, TColor c, std::string_view libelle) {
    if (!avec) return;
    ligne(m - h, c);
    ligne(m + h, c);
    texte(m - 1.2 * h, c, "m-" + std::string(libelle));
    texte(m + 1.2 * h, c, "m+" + std::string(libelle));
    yL += pas;
  };
  simple(o.moyenne, m, Bleu, MsgMoyenne);
  simple(o.mediane, s.Mediane, Rouge, MsgMediane);
  simple(!std::isnan(s.Cible), s.Cible, Vert, MsgCible);
  const double N = static_cast<double>(s.Ntotal());
  if (o.gauss) p.gauss = CourbeGauss(m, sigma, N, s.EcartDist, n > 0 && s.Min > 0);
  // Makes the horizontal range start at 0 and end at least one unit past the last point, so points
  // 0 to 5 need xmax of 6 or more. Only the Poisson call may raise ymax.
  auto loi = [&](bool avec, TpointsCourbe points, TpointsCourbe& dest, const char* nom, bool hauteur) {
    if (!avec) return;
    dest = std::move(points);
    p.xmin = 0;
    if (!dest.x.empty()) p.xmax = std::max(p.xmax, dest.x.back() + 1);
    if (hauteur)
      for (double y : dest.y)
        if (1.05 * y > p.ymax) p.ymax = 1.05 * y;
    // both laws' names at one place would hide the first: the second one line lower
    const bool second = hauteur ? false : o.poisson;
    p.marqueurs.push_back({false, p.xmax / 10, second ? yL + pas : yL, 0, std::string(" ") + nom + " ", true});
  };
  loi(o.poisson, PointsPoisson(s), p.poisson, "Poisson", true);
  loi(o.binomiale, PointsBinomiale(s), p.binomiale, "Binomiale", false);
  // The pairs come after the laws because dedans reads the range as it is now: a bound below 0 is
  // no longer drawn once a law has set xmin to 0.
  paire(o.t95, s.t95, Bleu, "µ95");
  paire(o.t99, s.t99, Rouge, "µ99");
  paire(o.deuxSigma, 2 * sigma, Bleu, "2σ");
  paire(o.troisSigma, 3 * sigma, Rouge, "3σ");
  paire(o.unSigma, sigma, Vert, "σ");
  return p;
}
