// The result lines of the current page and the parameter rows.
#include <algorithm>
#include <cmath>
#include <string>

#include "base/Services.h"
#include "calc/Recalcul.h"
#include "data/TexteParametres.h"
#include "data/TableGrandeurs.h"
#include "fit/MessagesModele.h"
#include "fit/Modelisation.h"
#include "fit/OptionsModele.h"
#include "numeric/Speciales.h"
#include "numeric/TablesStat.h"
#include "text/FormatNombre.h"

namespace {
Tmodele& modele(int m) { return *ctx().fonctionTheorique[m]; }
Tgrandeur* parametre(int p) { return ctx().parametres[ParamNormal - ParamGlb][p].get(); }
int nbreParam() { return std::clamp(ctx().NbreParamNormal(), 0, MaxParam); }

// Two-sided Student probability that parameter p is 0; NaN when it cannot be computed.
double ProbaNulle(const Tpage& page, int p, int nu) {
  // The negated comparison also rejects a NaN uncertainty, so zero, negative and undefined ones
  // all give NaN: no test is possible.
  const double u = page.incertParam[p];
  if (!(u > 0) || !std::isfinite(u) || nu < 1) return NaN;
  // The value counted in its own standard uncertainties: 2 with an uncertainty of 0.5 gives t = 4.
  const double t = std::fabs(page.ValeurParam[0][p] / u);
  if (!std::isfinite(t)) return NaN;
  return ProbaStudent(nu, t);
}

bool reel(double x) { return std::isfinite(x); }
}  // namespace

// Each line goes to two places: Resultats with its colour and hint, and the page's plain text.
// Both must be cleared together before a rebuild, as AfficheResultats does, or they stop matching.
void TModelisation::ajouteLigne(Tpage& page, const std::string& texte, TColor couleur, const std::string& hint) {
  Resultats.push_back({texte, couleur, hint});
  page.TexteResultatModele.push_back(texte);
}

// Rebuilds all the lines in order: models, intersections, parameters, residual test. Once
// Resultats is cleared, every exit goes through hote_.MajResultats, so the host never keeps
// showing the old list.
void TModelisation::AfficheResultats() {
  auto& c = ctx();
  // Leaves before anything is cleared, so the previous lines survive while that grid is shown.
  if (hote_.GrilleStatistiqueVisible()) return;
  Resultats.clear();
  IntersectionVisible = false;
  Tpage* pageP = c.pageCouranteP();
  if (!pageP) {
    hote_.MajResultats();
    return;
  }
  Tpage& page = *pageP;
  page.TexteResultatModele.clear();
  const TOptionsModele& opt = optionsModele();
  TsetGrandeur utilises;
  if (!page.ModeleCalcule) {
    // pageDonneesNulles_ is a page number with 0 for none, so the message appears only on the page
    // concerned.
    if (pageDonneesNulles_ == c.pageCourante && pageDonneesNulles_ != 0) ajouteLigne(page, MsgDonneesNulles, clRouge);
    hote_.MajResultats();
    return;
  }
  for (int m = 1; m <= c.NbreModele; ++m) {
    Tmodele& mod = modele(m);
    const TColor cm = mod.couleur;
    if (opt.ModelePourCent)
      ajouteLigne(page, std::string(TexteEcart) + " (" + mod.enTete + ") " + formatProba(page.PrecisionModele[m]), cm);
    // Read from the page, not from the AvecChi2 option, which may have changed since this page was
    // fitted.
    if (page.chi2Actif) {
      ajouteLigne(page, TexteChi2 + formatChiffres(3, mod.chi2Relatif), cm, HintChi2);
    } else {
      ajouteLigne(page, TexteEcart, clNoir);
      // sigmaY is divided by CoeffSI before the unit is attached: 0.02 with a coefficient of 0.001
      // prints as 20.
      if (mod.addrY) ajouteLigne(page, TexteEcartType + mod.addrY->formatNomEtUnite(mod.sigmaY / mod.CoeffSI), cm);
      if (mod.Lineaire) {
        if (opt.CoeffCorrelAffiche) {
          const TVecteur* x = mod.indexX >= 0 && mod.indexX < NbreSlots ? page.ValeurVar[mod.indexX].get() : nullptr;
          const TVecteur* y = mod.indexY >= 0 && mod.indexY < NbreSlots ? page.ValeurVar[mod.indexY].get() : nullptr;
          if (x && y) {
            // Stat2 belongs to the page and is loaded again for each linear model, so the
            // correlation has to be read before the next turn.
            page.Stat2->Init(*x, *y, page.Debut[m], page.Fin[m]);
            ajouteLigne(page, std::string(TexteCorrelation) + "=" +
                                  formatChiffres(std::clamp(opt.ChiffresCorrel, 2, 7), page.Stat2->Correlation()),
                        cm);
          }
        }
        if (opt.Pvaleur && page.ParamAjustes) {
          for (int p = 1; p <= nbreParam(); ++p) {
            // the degrees of freedom of the 95 % intervals: N - p
            const double pv = ProbaNulle(page, p, mod.NbrePointsModele);
            // A parameter without a usable uncertainty gets no line rather than an undefined
            // probability.
            if (std::isnan(pv)) continue;
            ajouteLigne(page, TexteValeurP + parametre(p)->nom + ")" + formatProba(pv), cm);
          }
        }
      }
    }
    // Negated so that a NaN deviation also counts as large; exactly 0.5 passes. The flag drops
    // before the box opens, so a second poor model does not open another.
    if (!(page.PrecisionModele[m] <= 0.5) && InitiationAfaire) {
      InitiationAfaire = false;
      AfficheErreur(MsgEcartGrand);
    }
    if (mod.ErreurModele) ajouteLigne(page, TextePointIgnore + std::to_string(mod.PosErreurModele), cm);
  }
  // Entry m describes the crossing of models m-1 and m, hence the start at 2. One undefined
  // coordinate drops the whole pair.
  for (int m = 2; m <= c.NbreModele; ++m) {
    if (!reel(page.X_inter[m]) || !reel(page.Y_inter[m])) continue;
    const Tmodele& mod = modele(m);
    ajouteLigne(page, std::string(TexteIntersection) + std::to_string(m - 1) + "-" + std::to_string(m) + " : ",
                clBleu);
    // An uncertainty of 0 prints the value alone; a NaN one still goes to the formatter with
    // uncertainty.
    auto coordonnee = [&](TcodeGrandeur code, double v, double u) {
      Tgrandeur* g = code >= 0 && code < NbreSlots ? grandeur(code) : nullptr;
      if (!g) return;
      ajouteLigne(page, u > 0 || std::isnan(u) ? g->formatNomPrecisionUnite(v, u) : g->formatNomEtUnite(v), clBleu);
    };
    coordonnee(mod.indexX, page.X_inter[m], page.sigmaX_inter[m]);
    coordonnee(mod.indexY, page.Y_inter[m], page.sigmaY_inter[m]);
    ajouteLigne(page, "", clBleu);
    IntersectionVisible = true;
  }
  if (page.ParamAjustes) {
    for (int p = 1; p <= nbreParam(); ++p) {
      hote_.AfficheParametre(p, parametre(p)->nom, formatChiffres(3, page.ValeurParam[0][p]));
      // Remembers which parameters were shown, for the dependency test that ends the method.
      utilises.set(CodeParam(ParamNormal, p));
    }
    if (opt.AffIncertParam == 1 || opt.AffIncertParam == 2) {
      ajouteLigne(page, TexteIntervalle95, clNoir);
      for (int p = 1; p <= nbreParam(); ++p) ajouteLigne(page, ParamEtPrec(page, p, false), clNoir);
    }
    if (!opt.Pvaleur && c.NbreModele >= 1) {
      for (int p = 1; p <= nbreParam(); ++p) {
        if (!ParamAdditif[p]) continue;
        const double pv = ProbaNulle(page, p, modele(1).NbrePointsModele);
        const double t = std::fabs(page.ValeurParam[0][p] / page.incertParam[p]);
        // 3 with uncertainty 0 gives infinity and is skipped, but 0 with uncertainty 0 gives NaN,
        // passes this test and is reported below.
        if (std::isinf(t)) continue;  // an exact value is not compatible with 0
        // An undefined probability is reported like a high one. For instance 1 with uncertainty 2
        // gives t = 0.5, a probability far above 0.05.
        if (pv > 0.05 || std::isnan(pv)) {
          const std::string& nom = parametre(p)->nom;
          ajouteLigne(page, nom + TexteEgalZero, clRouge,
                      std::string(HintH0) + nom + "=0\r\n" + HintProba + formatProba(pv));
        }
      }
    }
    if (opt.AffIncertParam == 0 || opt.AffIncertParam == 2) {
      ajouteLigne(page, TexteIncertType, clNoir);
      for (int p = 1; p <= nbreParam(); ++p) ajouteLigne(page, ParamEtPrec(page, p, true), clNoir);
    }
    testSequences(page);
  } else {
    for (const char* t : {TexteManuel1, TexteManuel2, TexteManuel3}) ajouteLigne(page, t, clRouge);
    hote_.ActiveMajBtn(true);
  }
  hote_.MajResultats();
  // quantities computed from the fitted parameters follow the fit
  if (utilises.any()) {
    // One computed quantity that depends on a shown parameter is enough, since the whole page is
    // recalculated at once. Without fitted parameters utilises is empty and nothing is
    // recalculated.
    for (int k = 0; k < c.NbGrandeurs; ++k) {
      const Tgrandeur* g = grandeur(k);
      if (g && g->fonct->genreC != g_experimentale && (g->fonct->depend & utilises).any()) {
        RecalculP(page);
        break;
      }
    }
  }
}

// Runs test on the signs of the residuals: a model that misses a trend leaves long stretches on
// one side, so few runs. Signs + + - - - + give 3 runs with 3 points above and 3 below.
void TModelisation::testSequences(Tpage& page) {
  auto& c = ctx();
  for (int m = 1; m <= c.NbreModele; ++m) {
    Tmodele& mod = modele(m);
    const TVecteur* y = mod.indexY >= 0 && mod.indexY < NbreSlots ? page.ValeurVar[mod.indexY].get() : nullptr;
    const TVecteur& T = page.ValeurTheorique[m];
    if (!y) continue;
    // only the rows the fit used: active, data and model defined
    int n = 0, dessus = 0, dessous = 0, sequences = 0, precedent = -1;
    // Bounded by the model's range, the page's rows and the computed values, as the three can
    // differ in length.
    const int fin = std::min({page.Fin[m], page.nmes() - 1, static_cast<int>(T.size()) - 1});
    for (int i = std::max(page.Debut[m], 0); i <= fin; ++i) {
      // A skipped row leaves precedent alone, so a run continues across the gap.
      if (!PointActifModele(page, mod, i) || !std::isfinite(T[i]) || (mod.ErreurModele && i == mod.PosErreurModele))
        continue;
      // A point exactly on the curve counts as below.
      const int signe = (*y)[i] > T[i] ? 1 : 0;
      ++n;
      signe ? ++dessus : ++dessous;
      // precedent starts at -1, which equals neither sign, so the first point kept opens the first
      // run.
      if (signe != precedent) ++sequences;
      precedent = signe;
    }
    // Outside 10 to 256 points no test is made, and pValueWald keeps whatever value it had.
    if (n < 10 || n > 256) continue;
    mod.pValueWald = ProbaSequences(sequences, dessus, dessous);
    if (mod.pValueWald < 0.05 || std::isnan(mod.pValueWald))
      ajouteLigne(page, TexteResidus, clRouge, std::string(HintResidus) + "\r\n" + HintProba + formatProba(mod.pValueWald));
  }
}

void TModelisation::AfficheParametres() {
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  if (page) {
    page->VerifIntervalles();
    CompleteParametres();
  }
  // Goes up to MaxParam rather than the current count, so rows left by a model with more
  // parameters are hidden; without a page all of them are.
  for (int p = 1; p <= MaxParam; ++p) {
    if (p <= nbreParam() && page) hote_.AfficheParametre(p, parametre(p)->nom, formatChiffres(3, page->ValeurParam[0][p]));
    else hote_.CacheParametre(p);
  }
  hote_.MajMenusModele();
}
