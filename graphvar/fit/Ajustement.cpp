// The fit driver: building what is missing, choosing joint or per-model fits, restarts, sinusoid clean-up, model
// values outside the intervals.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/Vectoriel.h"
#include "base/Reglages.h"
#include "base/Services.h"
#include "calc/Recalcul.h"
#include "data/TableGrandeurs.h"
#include "fit/MessagesModele.h"
#include "fit/Modelisation.h"
#include "fit/MoteurAjustement.h"
#include "fit/OptionsModele.h"
#include "formula/Evaluation.h"
#include "data/Liaison.h"
#include "formula/Modele.h"
#include "numeric/Noyaux.h"

namespace {
Tmodele& modele(int m) { return *ctx().fonctionTheorique[m]; }

// Guards each use of a model's amplitude, phase or period index on the parameter table.
bool estParametre(int k) { return k >= 1 && k <= MaxParam; }

// Two fitted models share a parameter: they are fitted together.
bool parametresPartages() {
  // Compares each model with the union of those before it: with parameters {1,2}, {3} and {2,4},
  // the third model meets 2 and the answer is true.
  auto& c = ctx();
  TsetGrandeur vus;
  for (int m = 1; m <= c.NbreModele; ++m) {
    TsetGrandeur propres;
    for (int p = 1; p <= std::clamp(c.NbreParamNormal(), 0, MaxParam); ++p)
      if (modele(m).depend.test(CodeParam(ParamNormal, p))) propres.set(CodeParam(ParamNormal, p));
    if ((vus & propres).any()) return true;
    vus |= propres;
  }
  return false;
}
}  // namespace

// With optimise false the models are only evaluated with the present parameters, and nothing is
// done in manual mode or with the panel closed. With optimise true the parameters are fitted and
// the file is marked as modified.
void TModelisation::AjusteModeles(bool optimise) {
  auto& c = ctx();
  const TOptionModeleGraphe options = hote_.OptionModele();
  if (!optimise && (options.Manuel || !hote_.PanneauModeleOuvert())) return;
  Tpage* page = c.pageCouranteP();
  if (!page) return;
  hote_.Sablier(true);
  hote_.ActivePanelAjuste(false);
  bool pret = true;
  // Each stage needs the one before it, and its success is read back from etatModele, hence the
  // repeated tests.
  if (!etatModele.contient(ModeleDefini)) DefinitModeles();
  if (!etatModele.contient(ModeleDefini)) pret = false;
  if (pret && !etatModele.contient(ModeleConstruit)) ConstruitModeles();
  if (pret && !etatModele.contient(ModeleConstruit)) pret = false;
  if (!pret) hote_.FocusModele();
  if (pret && !etatModele.contient(UniteParamDefinie)) UniteParametres();
  if (pret) {
    page->VerifIntervalles();
    CompleteParametres();
    reglages().GardeModele = false;
    if (!optimise) {
      AjusteGlobal(false, true);
    } else {
      // Fitted one by one, models sharing a parameter would each overwrite the value found for the
      // previous one.
      if (c.NbreModele > 1 && parametresPartages()) {
        AjusteGlobal(true, true);
      } else {
        for (int m = 1; m <= c.NbreModele; ++m) AjusteUnModele(m);
        // ajuste computes the crossings itself only for a joint run, so separate fits need this
        // call once they are all done.
        CalculIntersections();
      }
      // In manual mode a failed fit still leaves curves to show, evaluated from the parameters as
      // they stand.
      if (options.Manuel && !page->ModeleCalcule) AjusteGlobal(false, true);
    }
    hote_.ActiveMajBtn(false);
    if (options.Echelle) hote_.EchelleSelonModele();
    if (optimise) c.ModifFichier = true;
  }
  // Outside the test on pret, so that the panel and the cursor come back even when the models
  // could not be built.
  hote_.ActivePanelAjuste(true);
  hote_.Sablier(false);
  hote_.MajMenusModele();
  if (hote_.PanneauModeleOuvert()) hote_.FocusParametre();
  hote_.CourbesModelePerimees();
  if (!hote_.GrilleStatistiqueVisible()) EnvoieMaj(majModele, 0);
}

bool TModelisation::AjusteGlobal(bool optimise, bool erreursVisibles) {
  LibereRegistresVectoriels();  // the window that asked may just have drawn
  std::vector<int> modeles;
  for (int m = 1; m <= ctx().NbreModele; ++m) modeles.push_back(m);
  return ajuste(modeles, true, optimise, erreursVisibles);
}

bool TModelisation::AjusteUnModele(int m) {
  LibereRegistresVectoriels();  // the window that asked may just have drawn
  if (m < 1 || m > ctx().NbreModele) return false;
  return ajuste({m}, false, true, true);
}

// Runs one fit, or one plain evaluation, of the given models on the current page: prepare,
// evaluate, up to six attempts, then residuals and clean-up. False means that the page is left
// marked as wrong and not computed.
bool TModelisation::ajuste(const std::vector<int>& modeles, bool joint, bool optimise, bool erreursVisibles) {
  auto& c = ctx();
  Tpage* pageP = c.pageCouranteP();
  if (!pageP || modeles.empty()) return false;
  Tpage& page = *pageP;
  // Set to failure first, so that each early return below leaves the page in that state.
  page.ModeleCalcule = false;
  page.ModeleErrone = true;
  TMoteurAjustement moteur(*this, page, modeles, joint, erreursVisibles);
  if (!moteur.Prepare()) {
    pageDonneesNulles_ = moteur.DonneesNulles() ? c.pageCourante : 0;
    return false;
  }
  pageDonneesNulles_ = 0;
  moteur.Evalue();
  if (erreurCalcul || erreurParam) {
    if (erreursVisibles) AfficheErreur(std::string(MsgHorsDomaine) + " : " + c.MessageErreurCalcul);
    return false;
  }
  const int K = optionsModele().Recuit && optimise ? 6 : 1;
  // Restarts are drawn around this copy, not around the result of the attempt before, so they
  // don't drift away from the user's values.
  const TableauParam depart = page.ValeurParam[0];
  moteur.restauration = depart;
  bool converge = false;
  for (int k = 1; k <= K; ++k) {
    if (optimise) {
      const bool ok = optionsModele().Levenberg ? moteur.LevenbergMarquardt(k == K) : moteur.GaussNewton(k == K);
      page.ModeleErrone = !ok;
      converge = ok && moteur.converge;
    } else {
      page.ModeleErrone = false;
    }
    if (page.ModeleErrone) return false;
    const double precision = page.PrecisionModele[modeles.front()];
    // Written as a negation so that a NaN precision also asks for a restart. At 0.35 a new attempt
    // is drawn, at 0.1 the loop ends; only the first model's precision is looked at.
    if (k < K && !(precision <= 0.2)) {
      page.ValeurParam[0] = depart;
      perturbe(page, modeles, joint);
      moteur.restauration = page.ValeurParam[0];
      moteur.Evalue();
      if (erreurCalcul || erreurParam) {
        // The drawn start can't be evaluated: the user's own values are put back before giving up.
        page.ValeurParam[0] = depart;
        page.ModeleErrone = true;
        return false;
      }
    } else {
      // kept before the last attempt: the loop said nothing of stopping at its cap
      if (k < K && optimise && moteur.arret32 && erreursVisibles) AfficheErreur(MsgArret32);
      break;
    }
  }
  for (int m : modeles) sommeCarres_[m] = moteur.S(m);
  dernierConverge_ = converge;
  if (joint) CalculIntersections();
  page.ParamAjustes = optimise && converge;
  // Must come before extrapole, which returns at once on a page not marked as computed.
  page.ModeleCalcule = true;
  extrapole(page, modeles, joint);
  for (int m : modeles) CalculResidu(modele(m), m, *modele(m).ResiduStat);
  if (optimise) nettoieSinusoides(page, modeles, joint);
  // Without chi2 the covariances are cleared; intersectionDroites reads them only when the page's
  // chi2 is active.
  if (!moteur.Chi2Actif())
    for (auto& ligne : page.CovarianceParam) ligne.fill(0);
  return true;
}

// Draws a new start from the current values. The factors are multiplied in, so a parameter at 0
// stays at 0, except a sinusoid's phase, which is replaced.
void TModelisation::perturbe(Tpage& page, const std::vector<int>& modeles, bool joint) {
  IAleatoire& hasard = *services().aleatoire;
  TableauParam& v = page.ValeurParam[0];
  for (int m : modeles) {
    const Tmodele& mod = modele(m);
    if (mod.IsSinusoide && estParametre(mod.Amplitude) && estParametre(mod.Phase)) {
      // For a draw between 0 and 1 the factor runs from 0.5 to 1.5, while the phase is drawn over
      // a full turn.
      v[mod.Amplitude] *= hasard.Uniforme() + 0.5;
      v[mod.Phase] = RadianVersAngle((2 * hasard.Uniforme() - 1) * std::numbers::pi);
      if (estParametre(mod.PeriodeOuFrequence)) v[mod.PeriodeOuFrequence] *= hasard.Uniforme() + 0.5;
      continue;
    }
    for (int p = 1; p <= std::clamp(ctx().NbreParamNormal(), 0, MaxParam); ++p)
      if (mod.depend.test(CodeParam(ParamNormal, p)))
        v[p] *= joint ? 4 * hasard.Uniforme() + 0.25 : 0.95 + 0.1 * hasard.Uniforme();
  }
}

// Rewrites each sinusoid with a positive amplitude and period without changing its curve. In
// radians, amplitude -3 and phase 0.5 become 3 and 3.64, then -2.64 once normalised.
void TModelisation::nettoieSinusoides(Tpage& page, const std::vector<int>& modeles, bool joint) {
  TableauParam& v = page.ValeurParam[0];
  // Half a turn in the current angle unit, the one the phase is stored in.
  const double pi = RadianVersAngle(std::numbers::pi);
  auto normalise = [&](int phase) { v[phase] = ArcTangente2(SinusAngle(v[phase]), CosinusAngle(v[phase])); };
  for (int m : modeles) {
    const Tmodele& mod = modele(m);
    if (!mod.IsSinusoide || !estParametre(mod.Amplitude) || !estParametre(mod.Phase)) continue;
    const int A = mod.Amplitude, phi = mod.Phase, T = mod.PeriodeOuFrequence;
    bool change = false;
    if (v[A] < 0 && (joint || mod.depend.test(CodeParam(ParamNormal, A)))) {
      v[A] = -v[A];
      v[phi] += pi;
      change = true;
    }
    const bool periodeNegative = estParametre(T) && v[T] < 0;
    if (periodeNegative) {
      // Reversing the period's sign reverses the time term: cos(-u + φ) = cos(u - φ), and sin(-u +
      // φ) = sin(u + π - φ). It uses the phase already corrected for the amplitude.
      v[phi] = mod.IsCosinus ? -v[phi] : pi - v[phi];
      change = true;
    }
    // the phase brought into (-π, π] whenever it moved, as a user reads it
    if (joint || change) normalise(phi);
    if (periodeNegative) v[T] = -v[T];
  }
}

// Fills the theoretical values outside the fit intervals: computed row by row for functions and
// equations, set to NaN for the other kinds. The first model's kind decides for the whole list.
void TModelisation::extrapole(Tpage& page, const std::vector<int>& modeles, bool joint) {
  auto& c = ctx();
  if (!hote_.OptionModele().Extrapole || !page.ModeleCalcule) return;
  const int premier = joint ? 1 : modeles.front();
  const TgenreCalcul genre = modele(premier).genreC;
  const int n = page.nmes();
  if (IsModeleSysteme && (genre == g_fonction || genre == g_equation)) {
    AffecteConstParam(page);
    AffecteVariableP(page, false);
    for (int m : modeles) {
      Tmodele& mod = modele(m);
      TVecteur& T = page.ValeurTheorique[m];
      if (T.size() < static_cast<size_t>(n)) T.resize(static_cast<size_t>(n), NaN);
      for (int j = 0; j < n; ++j) {
        // Rows inside the interval keep the values left by the fit.
        if (j >= page.Debut[m] && j <= page.Fin[m]) continue;
        AffecteValeurLigne(j);
        double v;
        try {
          v = CalculExpression(mod.calcul);
        } catch (const std::exception&) {
          // A row outside the model's domain becomes a gap, and the following rows are still
          // computed.
          v = NaN;
        }
        // Brings the result back to the column's unit: with a coefficient of 0.001, 0.005 is
        // stored as 5.
        T[j] = mod.CoeffSI != 1 ? v / mod.CoeffSI : v;
      }
    }
  } else {
    for (int m : modeles) {
      TVecteur& T = page.ValeurTheorique[m];
      // In a joint run the first model's interval bounds every model's curve.
      for (int j = 0; j < std::min<int>(n, static_cast<int>(T.size())); ++j)
        if (j < page.Debut[premier] || j > page.Fin[premier]) T[j] = NaN;
    }
  }
  (void)c;
  RemplitVarLisse(page);
}
