// The fit across pages: weighted least squares by Gauss-Newton, a Cholesky solve whose failing column is zeroed,
// the step halved up to six times, 32 iterations at most. Not the variables graph's engine: its halving, its
// stopping rules and its Cholesky failure rule differ.
#include <algorithm>
#include <cmath>

#include "base/Reglages.h"
#include "base/Services.h"
#include "data/Contexte.h"
#include "data/Grandeur.h"
#include "data/Liaison.h"
#include "data/Page.h"
#include "data/TableGrandeurs.h"
#include "fit/MessagesModele.h"
#include "fit/MessagesModeleGlb.h"
#include "fit/ModeleGlb.h"
#include "fit/OptionsModele.h"
#include "formula/Evaluation.h"
#include "formula/Modele.h"
#include "numeric/Noyaux.h"
#include "numeric/TablesStat.h"

namespace {
// The clamp keeps every loop over the parameters inside the arrays of MaxParam + 1 entries, which
// are used from index 1.
int nbreParamGlb() { return std::clamp(ctx().NbreParamGlb(), 0, MaxParam); }
int nbreModeles() { return std::clamp(ctx().NbreModeleGlb, 0, 4); }
Tmodele& modele(int m) { return *ctx().fonctionTheoriqueGlb[static_cast<size_t>(m)]; }
// Active pages are the data points of this fit: a page gives one value of the ordinate to each
// model.
int pagesActives() {
  int n = 0;
  for (int i = 1; i <= ctx().NbrePages; ++i) n += ctx().page(i).Active ? 1 : 0;
  return n;
}
double ou0(double x) { return std::isfinite(x) ? x : 0; }
}  // namespace

// There is a single saved set. AjusteModeleGlb overwrites it after each accepted step, so
// RestaureParam goes back to the last accepted parameters and not to those from before the fit.
void TmodeleGlb::SauveParam() {
  for (int j = 1; j <= nbreParamGlb(); ++j) sauve[j] = Parametre(ParamGlb, j)->valeurCourante;
}

void TmodeleGlb::RestaureParam() {
  for (int j = 1; j <= nbreParamGlb(); ++j) Parametre(ParamGlb, j)->valeurCourante = sauve[j];
}

// Prepares what the residual pass divides by or compares with: degrees of freedom, sums of
// squares, unit coefficients and weights. It must succeed before CalculResiduGlb runs.
bool TmodeleGlb::Verifications() {
  const int P = nbreParamGlb();
  const int n = pagesActives();
  bool chi2 = optionsModele().AvecChi2;
  for (int m = 1; m <= nbreModeles(); ++m) {
    Tmodele& mod = modele(m);
    // Strictly more points than parameters are required, so that n - P is at least 1: 5 active
    // pages allow 4 parameters, not 5.
    if (n <= P) {
      AfficheErreur(MsgTropParametresGlb);
      fin = TfinAjustement::tropDeParametres;
      return false;
    }
    mod.CoeffSI = 1;
    mod.NbrePointsModele = n - P;
    mod.SommeCarreY = 0;
    for (int i = 1; i <= ctx().NbrePages; ++i) {
      const Tpage& page = ctx().page(i);
      if (page.Active) mod.SommeCarreY += std::pow(ou0(page.ValeurParametre(mod.indexY)), 2);
    }
    mod.sigmaY = NaN;
    const Tgrandeur* y = mod.addrY;
    if (reglages().UniteSI && y && y->fonct && y->fonct->genreC == g_experimentale) {
      mod.CoeffSI = y->coeffSI;
      // The sum was made of unscaled squares, hence the squared coefficient.
      mod.SommeCarreY *= mod.CoeffSI * mod.CoeffSI;
    }
    // Starting references for the first residual pass only; the iterations replace them with the
    // sums actually obtained.
    Sprec[m] = 2 * mod.SommeCarreY;
    Cprec[m] = 100.0 * mod.NbrePointsModele;
    // A single model that does not permit chi2 turns it off for all of them, because their sums
    // are added into one normal matrix.
    chi2 = chi2 && chi2Permis(mod);
  }
  Chi2ActifGlb = chi2;
  for (int m = 1; m <= nbreModeles(); ++m) {
    // an ordinate that is 0 on every page would give an infinite weight: it keeps the weight of the first model
    const double w = modele(1).SommeCarreY / modele(m).SommeCarreY;
    W[m] = Chi2ActifGlb || !std::isfinite(w) || w <= 0 ? 1 : w;
  }
  return true;
}

// Evaluates the models on the pages at the current parameters and rebuilds the sums from zero,
// then sets fini and diverge by comparison with Sprec and Cprec. With derive it also fills the
// gradient G and the normal matrix N; without it both are left at zero, so CalculIncrement needs a
// pass with derive before it. After erreurCalcul the sums are partial and the two flags mean
// nothing, so callers test it first.
void TmodeleGlb::CalculResiduGlb(bool derive) {
  auto& c = ctx();
  const int P = nbreParamGlb();
  S.fill(0);
  C.fill(0);
  G.fill(0);
  for (auto& l : N) l.fill(0);
  erreurCalcul = false;
  for (int i = 1; i <= c.NbrePages && !erreurCalcul; ++i) {
    Tpage& page = c.page(i);
    AffecteConstParam(page);
    for (int m = 1; m <= nbreModeles() && !erreurCalcul; ++m) {
      Tmodele& mod = modele(m);
      const double valeur = CalculExpression(mod.calcul);
      page.ValeurTheoriqueGlb[static_cast<size_t>(m)] = valeur;
      // An inactive page still receives its theoretical value above, but does not enter the sums.
      if (!page.Active) continue;
      const double y = page.ValeurParametre(mod.indexY);
      const double r = valeur - y * mod.CoeffSI;
      if (!std::isfinite(r)) {
        erreurCalcul = true;
        break;
      }
      S[m] += r * r;
      // the weighted sum is needed by the passes without derivatives too: halvings are judged on it
      double w = W[m];
      if (Chi2ActifGlb) {
        const double uy = ou0(page.PrecisionParametre(mod.indexY)) * mod.CoeffSI;
        double ux = ou0(page.PrecisionParametre(mod.indexX));
        if (ux != 0 && mod.fchi2) {
          // fchi2 is the model's derivative with respect to x: it turns the uncertainty on x into
          // one on the ordinate, which is then added to uy in squares.
          ux *= CalculExpression(mod.fchi2);
          const Tgrandeur* gx = grandeur(mod.indexX);
          if (reglages().UniteSI && gx) ux *= gx->coeffSI;
        }
        w = 1 / (uy * uy + ux * ux);
        // With both uncertainties at 0 the weight is infinite, and the page is weighted as if y
        // were known to 0.1 %: y = 2 gives 1e6 / 4 = 250000. If y is 0 as well, the page weighs
        // nothing in C.
        if (!std::isfinite(w)) w = 1e6 / (y * y);
        if (!std::isfinite(w)) w = 0;
      }
      C[m] += r * r * w;
      if (!derive) continue;
      std::array<double, MaxParam + 1> d{};
      for (int j = 1; j <= P; ++j) {
        d[j] = DerF[m][j] ? CalculExpression(DerF[m][j]) : 0;
        if (!std::isfinite(d[j])) {
          erreurCalcul = true;
          break;
        }
      }
      if (erreurCalcul) break;
      for (int j = 1; j <= P; ++j) {
        G[j] += r * w * d[j];
        // Only the lower triangle is filled; N is symmetric and the factorisation reads no other
        // part.
        for (int k = 1; k <= j; ++k) N[j][k] += w * d[j] * d[k];
      }
    }
  }
  // All models must be stable for fini, whereas one model whose sum rises is enough for diverge.
  // Both can be true together, when a sum rises by less than the tolerance.
  fini = true;
  diverge = false;
  for (int m = 1; m <= nbreModeles(); ++m) {
    Tmodele& mod = modele(m);
    const double n = mod.NbrePointsModele;
    if (Chi2ActifGlb) {
      mod.chi2Relatif = C[m] / n;
      // Stable means a change below 1 % of the degrees of freedom, or a chi2 already small: with n
      // = 10, going from 12.05 to 12.00 is a change of 0.05, under 0.1.
      const bool stable = std::abs(C[m] - Cprec[m]) < 0.01 * n || C[m] < 0.1 * n;
      if (std::isnan(C[m]) || std::isnan(Cprec[m])) diverge = true;
      else {
        fini = fini && stable;
        if (C[m] > Cprec[m]) diverge = true;
      }
    } else {
      mod.sigmaY = std::sqrt(S[m] / n);
      const double relatif = std::sqrt(S[m] / mod.SommeCarreY);
      const bool stable = std::abs(S[m] - Sprec[m]) <= 0.001 * Sprec[m] || relatif <= 1e-6;
      if (std::isnan(S[m]) || std::isnan(Sprec[m])) diverge = true;
      else {
        fini = fini && stable;
        if (S[m] > Sprec[m]) diverge = true;
      }
    }
  }
}

// Solves the normal equations for the step delta and derives the uncertainties from the inverse
// matrix. N, G and sigmaY come from the last residual pass, so the uncertainties are those at the
// parameters before the step is added.
void TmodeleGlb::CalculIncrement() {
  auto& c = ctx();
  const int P = nbreParamGlb();
  // Cholesky factor of the normal matrix; a column that fails is zeroed and left out
  std::array<std::array<double, MaxParam + 1>, MaxParam + 1> L{};
  std::array<bool, MaxParam + 1> nul{};
  colonneNulle = false;
  for (int i = 1; i <= P; ++i) {
    double s = N[i][i];
    for (int k = 1; k < i; ++k) s -= L[i][k] * L[i][k];
    const double lii = std::sqrt(s);
    // Written as !(lii > 0) so that the NaN from the root of a negative pivot fails too.
    bool echec = !(lii > 0) || !std::isfinite(lii);
    for (int r = i + 1; r <= P && !echec; ++r) {
      double t = N[r][i];
      for (int k = 1; k < i; ++k) t -= L[r][k] * L[i][k];
      L[r][i] = t / lii;
      echec = !std::isfinite(L[r][i]);
    }
    if (echec) {
      nul[i] = true;
      // a parameter the sums do not see at all (its derivative is 0 everywhere) does not hold the fit back
      colonneNulle = colonneNulle || N[i][i] != 0;
      for (int k = 1; k <= P; ++k) L[i][k] = L[k][i] = 0;
    } else {
      L[i][i] = lii;
    }
  }
  // nor does a model that no parameter moves any more (it underflowed to a constant, say)
  if (P > 0 && std::all_of(nul.begin() + 1, nul.begin() + P + 1, [](bool b) { return b; })) colonneNulle = true;
  // the inverse, column by column: L y = e, then Lt x = y
  std::array<std::array<double, MaxParam + 1>, MaxParam + 1> inv{};
  for (int col = 1; col <= P; ++col) {
    std::array<double, MaxParam + 1> y{}, x{};
    for (int i = 1; i <= P; ++i) {
      if (nul[i]) continue;
      double s = i == col ? 1 : 0;
      for (int k = 1; k < i; ++k) s -= L[i][k] * y[k];
      y[i] = s / L[i][i];
    }
    for (int i = P; i >= 1; --i) {
      if (nul[i]) continue;
      double s = y[i];
      for (int k = i + 1; k <= P; ++k) s -= L[k][i] * x[k];
      x[i] = s / L[i][i];
    }
    // A parameter left out gets NaN on its diagonal, which gives it an undefined uncertainty and
    // no step below, and 0 elsewhere, so that it does not disturb the others.
    for (int i = 1; i <= P; ++i) inv[i][col] = nul[i] || nul[col] ? (i == col ? NaN : 0) : x[i];
  }
  erreurCalcul = false;
  for (int j = 1; j <= P; ++j) {
    Tgrandeur& p = *Parametre(ParamGlb, j);
    int n = 0;
    double a = 0, b = 0;
    for (int m = 1; m <= nbreModeles(); ++m) {
      if (!dependDe[m][j]) continue;
      const Tmodele& mod = modele(m);
      n += mod.NbrePointsModele;
      a += mod.NbrePointsModele * W[m];
      b += std::pow(mod.sigmaY * W[m], 2) * mod.NbrePointsModele;
    }
    // Without chi2 the data carry no uncertainty of their own, so the scatter of the models that
    // depend on this parameter supplies the scale. For a single model of weight 1, s is simply its
    // sigmaY.
    const double s = Chi2ActifGlb ? 1 : std::sqrt(b / a);
    const double u = std::sqrt(inv[j][j]) * s;
    double d = 0;
    for (int k = 1; k <= P; ++k) d -= inv[k][j] * G[k];
    if (!std::isfinite(u) || !std::isfinite(d)) {
      p.IncertCourante = NaN;
      c.incertParamGlb[static_cast<size_t>(j)] = NaN;
      c.incert95ParamGlb[static_cast<size_t>(j)] = NaN;
      delta[j] = 0;
      if (std::isfinite(u) && !nul[j]) erreurCalcul = true;
      continue;
    }
    c.incertParamGlb[static_cast<size_t>(j)] = u;
    c.incert95ParamGlb[static_cast<size_t>(j)] = StudentT95(n) * u;
    if (u > 0) {
      // Cuts the displayed uncertainty to two significant digits, without rounding up: for u =
      // 0.0347, e is 0.001 and the result 0.034. The full value stays in incertParamGlb.
      const double e = std::pow(10.0, std::floor(std::log10(u)) - 1);
      p.IncertCourante = std::trunc(u / e) * e;
    } else {
      p.IncertCourante = 0;
    }
    delta[j] = d;
    if (std::abs(d) > 1e36) erreurCalcul = true;
  }
  if (Chi2ActifGlb)
    for (int j = 1; j <= P; ++j)
      for (int k = 1; k <= P; ++k) c.CovarianceParamGlb[static_cast<size_t>(j)][static_cast<size_t>(k)] = inv[j][k];
}

// Without ajuste it only computes the models and residuals at the current parameters. With it, it
// iterates from them: step, halvings if a sum rises, then acceptance or return to the saved
// parameters.
void TmodeleGlb::AjusteModeleGlb(bool ajuste) {
  auto& c = ctx();
  const int P = nbreParamGlb();
  fin = TfinAjustement::aucun;
  iterations = 0;
  divisions = 0;
  if (!Verifications()) return;
  TcalculEnCours occupe;
  CalculResiduGlb(ajuste);
  if (erreurCalcul) {
    AfficheErreur(MsgHorsDomaine);
    fin = TfinAjustement::horsDomaine;
    return;
  }
  SauveParam();
  auto horsDomaine = [&] {
    AfficheErreur(MsgHorsDomaine);
    RestaureParam();
    fin = TfinAjustement::horsDomaine;
    c.ParamGlbAjustes = false;
  };
  if (ajuste) {
    do {
      ++iterations;
      Sprec = S;
      Cprec = C;
      CalculIncrement();
      if (erreurCalcul) return horsDomaine();
      for (int j = 1; j <= P; ++j) Parametre(ParamGlb, j)->valeurCourante += delta[j];
      CalculResiduGlb(true);
      // convergence is judged on the full step: a step halved to almost nothing always changes the sum little
      const bool finiPasComplet = fini;
      double lambda = 1;
      int moities = 0;
      while (diverge && moities < 6 && !erreurCalcul) {
        lambda /= 2;
        // The full step is already in the parameters, so each halving takes back half of what
        // remains: 1, 1/2, 1/4, down to 1/64 of delta after six.
        for (int j = 1; j <= P; ++j) Parametre(ParamGlb, j)->valeurCourante -= lambda * delta[j];
        CalculResiduGlb(false);
        fini = fini && finiPasComplet;
        ++moities;
        ++divisions;
      }
      // The halving passes left G and N at zero; the next increment needs them at the parameters
      // now reached.
      if (moities > 0 && !fini && !erreurCalcul) {
        CalculResiduGlb(true);
        fini = fini && finiPasComplet;
      }
      if (erreurCalcul) return horsDomaine();
      // A rise within the tolerance ends the fit on the saved parameters, which gave the lower
      // sum. The pass that follows the restoration brings the residuals and theoretical values
      // back in line with them.
      if (diverge && (fini || iterations == 1)) {
        // a first step that still raises the sum after its halvings is a failure, not a convergence at the start
        const bool echec = !fini;
        diverge = false;
        RestaureParam();
        CalculResiduGlb(!fini);
        diverge = echec;
      }
      if (diverge) {
        AfficheErreur(MsgDivergence);
        fin = TfinAjustement::divergence;
        c.ParamGlbAjustes = false;
        return;
      }
      SauveParam();
      // a parameter whose column of the normal matrix could not be factored was not moved: not converged
    } while ((!fini || colonneNulle) && iterations <= 32);
    if (iterations > 32) {
      AfficheErreur(MsgArret32);
      fin = TfinAjustement::iterations;
      // Cleared so that a fit stopped by the count is not marked as adjusted below, even if its
      // last step met the tests.
      fini = false;
    }
    if (Chi2ActifGlb && C[1] == 0) CalculResiduGlb(true);
  }
  c.ParamGlbAjustes = ajuste && fini;
  if (c.ParamGlbAjustes) fin = TfinAjustement::converge;
  modeleCalcule_ = true;
  if (ajuste) NettoieSinusoides();
}

// Rewrites a fitted sinusoid in an equivalent form with positive amplitude and frequency or
// period, and a phase within one turn around 0. The curve does not change.
void TmodeleGlb::NettoieSinusoides() {
  const double pi = reglages().AngleEnDegre ? 180 : M_PI;
  auto valeur = [](TcodeGrandeur k) -> double& { return Parametre(ParamGlb, k)->valeurCourante; };
  auto present = [](TcodeGrandeur k) { return k >= 1 && k <= nbreParamGlb(); };
  for (int m = 1; m <= nbreModeles(); ++m) {
    const Tmodele& mod = modele(m);
    if (!mod.IsSinusoide || !present(mod.Amplitude) || !present(mod.Phase)) continue;
    double& phase = valeur(mod.Phase);
    if (!(valeur(mod.Amplitude) >= 0)) {
      // Changing the sign of the amplitude is made up for by half a turn of phase.
      valeur(mod.Amplitude) = -valeur(mod.Amplitude);
      phase += pi;
    }
    // For a negative frequency, sin(-wt + p) equals sin(wt + pi - p) and cos(-wt + p) equals
    // cos(wt - p). The sign itself is changed in the second loop, since models may share the
    // parameter and each must still see it negative to correct its own phase.
    if (present(mod.PeriodeOuFrequence) && !(valeur(mod.PeriodeOuFrequence) >= 0))
      phase = mod.IsCosinus ? -phase : pi - phase;
    // Brings the phase back within half a turn of 0: 270 degrees becomes -90.
    phase = ArcTangente2(SinusAngle(phase), CosinusAngle(phase));
  }
  for (int m = 1; m <= nbreModeles(); ++m) {
    const Tmodele& mod = modele(m);
    if (mod.IsSinusoide && present(mod.PeriodeOuFrequence))
      valeur(mod.PeriodeOuFrequence) = std::abs(valeur(mod.PeriodeOuFrequence));
  }
}
