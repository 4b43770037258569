/*
 * Turns rows of two columns into estimates of KM and Vlim, then into constants, tables and
 * legends. EstimationsCornish fills both objects and marks them as not computed; CalculStatCornish
 * has to run next, and the other functions then read the results without changing them. Entry i of
 * K and entry i of Vlim come from the same pair of rows, a match that both the filtering and the
 * computation preserve.
 */
#include "calculstat/Cornish.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "calculstat/MessagesStatistique.h"
#include "data/Contexte.h"
#include "data/Grandeur.h"
#include "data/Page.h"
#include "data/TableGrandeurs.h"
#include "stats/DeuxVar.h"
#include "text/FormatNombre.h"

bool EstimationsCornish(const TVecteur& S, const TVecteur& V, int n, TcalculStatistique& K, TcalculStatistique& Vlim,
                        int& ecartees) {
  n = std::max(0, std::min({n, static_cast<int>(S.size()), static_cast<int>(V.size())}));
  ecartees = 0;
  // Refused before anything is written to K or Vlim; ecartees is already 0. At the limit of 2048
  // rows there are 2 096 128 pairs.
  if (n > MesuresCornishMax) return false;
  const size_t paires = static_cast<size_t>(n) * static_cast<size_t>(std::max(n - 1, 0)) / 2;
  // one slot more: the core's routine keeps the last one free
  TVecteur k(paires + 1), v(paires + 1);
  int nbre = 0;
  IntersectionsCornish(S, V, n, k, v, nbre);
  // parallel lines meet nowhere: such estimates would make the medians and the histogram meaningless
  size_t garde = 0;
  for (int i = 0; i < nbre; ++i)
    if (std::isfinite(k[i]) && std::isfinite(v[i])) {
      // Compacts in place: garde never passes i, so no unread estimate is overwritten. A pair
      // leaves both vectors as soon as one of its two numbers is not finite, which keeps the
      // indexes matched.
      k[garde] = k[i];
      v[garde] = v[i];
      ++garde;
    }
  ecartees = nbre - static_cast<int>(garde);
  k.resize(garde);
  v.resize(garde);
  K.Donnees = std::move(k);
  Vlim.Donnees = std::move(v);
  K.SetNbre(static_cast<int>(garde));
  Vlim.SetNbre(static_cast<int>(garde));
  K.StatOK = Vlim.StatOK = false;
  return true;
}

void CalculStatCornish(TcalculStatistique& K, TcalculStatistique& Vlim) {
  for (TcalculStatistique* s : {&K, &Vlim}) {
    // Sorting each object by itself would separate the KM of a pair from its Vlim.
    s->avecTri = false;
    s->StatOK = false;
    s->Calcul();
  }
}

void ConstantesCornish(Tpage& page, const TcalculStatistique& K, const TcalculStatistique& Vlim,
                       const Tunite* concentration, const Tunite* vitesse, TcodeGrandeur& codeK, TcodeGrandeur& codeV) {
  auto constante = [&page](const char* nom, const TcalculStatistique& s, const Tunite* unite) {
    TcodeGrandeur code = IndexNomGrandeur(nom);
    if (code == grandeurInconnue) code = AjouteGrandeurExp(nom, Constante);
    // Looked up after the possible creation, so a new constant and an existing one take the same
    // path below.
    Tgrandeur* g = code != grandeurInconnue ? grandeur(code) : nullptr;
    // a quantity of another kind with that name is the user's: left alone
    if (!g || g->genreG != Constante) return grandeurInconnue;
    if (unite) g->RecopieUnite(*unite);
    // Without computed statistics NaN replaces the page's former values, so a stale constant
    // cannot pass for a result.
    const double valeur = s.StatOK ? s.Mediane : NAN, incert = s.StatOK ? s.t95 : NAN;
    page.ValeurConst[code] = valeur;
    page.IncertConst[code] = incert;
    // The quantity itself carries the values of the current page; filling another page must leave
    // them alone.
    if (ctx().pageCouranteP() == &page) {
      g->valeurCourante = valeur;
      g->IncertCourante = incert;
    }
    return code;
  };
  codeK = constante("KM", K, concentration);
  codeV = constante("Vlim", Vlim, vitesse);
}

TlignesTableau TableauCornish(const TcalculStatistique& K, const TcalculStatistique& Vlim, bool avecCible) {
  TlignesTableau t = {{"", "KM", "Vlim"}};
  // Applies one function to both objects, so the KM and Vlim cells of a row hold the same
  // statistic.
  auto ligne = [&t, &K, &Vlim](std::string_view titre, auto valeur) {
    t.push_back({std::string(titre), valeur(K), valeur(Vlim)});
  };
  ligne(MsgTaille, [](const TcalculStatistique& s) { return std::to_string(s.Nbre()); });
  ligne(MsgMediane, [](const TcalculStatistique& s) { return formatReel(s.Mediane); });
  ligne(MsgMoyenne, [](const TcalculStatistique& s) { return formatReel(s.Moyenne); });
  ligne(MsgICm95Mini, [](const TcalculStatistique& s) { return formatReel(s.Moyenne - s.t95); });
  ligne(MsgICm95Maxi, [](const TcalculStatistique& s) { return formatReel(s.Moyenne + s.t95); });
  ligne(MsgEcartType, [](const TcalculStatistique& s) { return formatReel(s.Sigma); });
  // |mean|: a negative mean would read as a CV below 0.1 %
  ligne(MsgCV, [](const TcalculStatistique& s) { return formatProba(s.Sigma / std::fabs(s.Moyenne)); });
  if (avecCible) {
    ligne(MsgCible, [](const TcalculStatistique& s) { return formatReel(s.Cible); });
    t.push_back({std::string(MsgInexactitude), "", ""});
    ligne(MsgAbsolue, [](const TcalculStatistique& s) { return formatReel(s.Moyenne - s.Cible); });
    ligne(MsgRelative,
          [](const TcalculStatistique& s) { return formatProba(std::fabs(s.Moyenne - s.Cible) / s.Cible); });
  }
  return t;
}

TlignesTableau ClassesCornish(const TcalculStatistique& s) {
  TlignesTableau t = {{std::string(MsgMini), std::string(MsgMaxi), std::string(MsgTaille)}};
  if (!s.StatOK) return t;
  int premiere, derniere;
  ClassesOccupees(s, premiere, derniere);
  // Class j lies between bounds j - 1 and j. With no occupied class the range is 0 to -1, the loop
  // does not run and the heading row stands alone.
  for (int j = premiere; j <= derniere; ++j)
    t.push_back({formatReel(s.BornesDist[j - 1]), formatReel(s.BornesDist[j]),
                 std::to_string(static_cast<long long>(std::nearbyint(s.NbreDist[j])))});
  return t;
}

std::vector<TlegendeCornish> LegendesCornish(const TcalculStatistique& s, const ToptionsCornish& o) {
  std::vector<TlegendeCornish> l;
  const double m = s.Moyenne, sigma = s.Sigma, xTexte = m - 2.9 * sigma;
  double y = 0.94 * s.maxDist;
  int rang = 5;
  // Only an entry that is really added moves down a line and takes a colour, so an option left out
  // makes no gap. With maxDist = 50 the texts stand at 47, 44, 41 and so on, with rang 5, 6, 7.
  auto ajoute = [&](bool avec, std::vector<double> x, std::string_view texte) {
    if (!avec) return;
    x.erase(std::remove_if(x.begin(), x.end(), [](double v) { return !std::isfinite(v); }), x.end());
    if (x.empty()) return;
    l.push_back({std::move(x), xTexte, y, std::string(texte), rang});
    y -= 0.06 * s.maxDist;
    ++rang;
  };
  ajoute(o.moyenne, {m}, MsgMoyenne);
  ajoute(o.mediane, {s.Mediane}, MsgMediane);
  // Asked for without an option: a NaN target is removed by the finite check in ajoute and then
  // gives no entry.
  ajoute(true, {s.Cible}, MsgCible);
  ajoute(o.t95, {m - s.t95, m + s.t95}, "µ(ICm 95%)");
  ajoute(o.t99, {m - s.t99, m + s.t99}, "µ(ICm 99%)");
  ajoute(o.deuxSigma, {m - 2 * sigma, m + 2 * sigma}, "±2s");
  ajoute(o.troisSigma, {m - 3 * sigma, m + 3 * sigma}, "±3s");
  return l;
}
