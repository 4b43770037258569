/*
 * Turns the state of the models across pages into text lines with a colour and a hint: for four
 * models at most, the correlation and the quality of the fit, then a closing block in black that
 * depends on whether the parameters came from a fit. Correlation gathers one point per active page
 * from the page's parameters and hands the two columns to the two-variable statistics.
 */
#include "fit/ResultatsGlb.h"

#include <cmath>

#include "data/Contexte.h"
#include "data/Grandeur.h"
#include "data/Page.h"
#include "data/TexteParametres.h"
#include "fit/MessagesModele.h"
#include "fit/OptionsModele.h"
#include "numeric/Vecteur.h"
#include "stats/DeuxVar.h"
#include "text/FormatNombre.h"

namespace {
// The correlation of the model's points: its abscissa and ordinate on the active pages.
double Correlation(const Tmodele& m) {
  auto& c = ctx();
  TVecteur x, y;
  for (int i = 1; i <= c.NbrePages; ++i) {
    const Tpage& p = c.page(i);
    const double a = p.ValeurParametre(m.indexX), b = p.ValeurParametre(m.indexY);
    // An inactive page or a missing value drops the whole pair, so x and y stay of equal length
    // and matched page by page.
    if (!p.Active || !std::isfinite(a) || !std::isfinite(b)) continue;
    x.push_back(a);
    y.push_back(b);
  }
  // NaN makes the caller leave the line out.
  if (x.size() < 2) return NaN;
  TStatistiqueDeuxVar s;
  // The bounds are the first and last index, hence the size minus one.
  s.Init(x, y, 0, static_cast<int>(x.size()) - 1);
  return s.Correlation();
}
}  // namespace

std::vector<TligneResultat> ResultatsGlb(bool modeleCalcule, const TsetEtatModele& etat, bool chi2Actif) {
  std::vector<TligneResultat> r;
  if (!modeleCalcule) return r;
  auto& c = ctx();
  for (int m = 1; m <= std::min(c.NbreModeleGlb, 4); ++m) {
    Tmodele& mod = *c.fonctionTheoriqueGlb[static_cast<size_t>(m)];
    if (etat.contient(ModeleLineaire) && optionsModele().CoeffCorrelAffiche) {
      const double rho = Correlation(mod);
      if (std::isfinite(rho))
        r.push_back({std::string(TexteCorrelation) + "=" + formatChiffres(optionsModele().ChiffresCorrel, rho),
                     mod.couleur, ""});
    }
    if (chi2Actif) {
      r.push_back({TexteChi2 + formatReel3(mod.chi2Relatif), mod.couleur, HintChi2});
    } else if (mod.addrY && std::isfinite(mod.sigmaY)) {
      // A model with no ordinate or no finite deviation simply gets no line here.
      r.push_back({TexteEcartType + mod.addrY->formatNomEtUnite(mod.sigmaY), mod.couleur, ""});
    }
  }
  if (c.ParamGlbAjustes) {
    r.push_back({TexteIncertType, clNoir, ""});
    for (int k = 1; k <= std::min(c.NbreParamGlb(), MaxParam); ++k) r.push_back({ParamGlbEtPrec(k, true), clNoir, ""});
  } else {
    for (const char* t : {TexteManuel1, TexteManuel2, TexteManuel3}) r.push_back({t, clNoir, ""});
  }
  return r;
}
