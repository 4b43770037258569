/*
 * Turns memo text into recurrence models and runs them over the current page, with the
 * program-wide context as the shared state between stages. Compilation refills the model table and
 * returns the initial quantity of each model; that result feeds both the panel layout and the
 * calculation, so it has to come first and be redone when the memo changes. The calculation scales
 * measured values to the models' units, measures the gap, then converts the model columns back.
 * Compile and calculation errors come back in result structures, whereas a layout that does not
 * fit throws.
 */
#include "calcul/CalculEuler.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "calc/Definitions.h"
#include "calc/Recalcul.h"
#include "data/Contexte.h"
#include "data/Grandeur.h"
#include "data/Liaison.h"
#include "data/Page.h"
#include "data/TableGrandeurs.h"
#include "fileio/FichierTexte.h"
#include "formula/Analyse.h"
#include "formula/EquaDiff.h"
#include "formula/Modele.h"
#include "text/Utilitaires.h"

namespace euler {

namespace {
bool estBlanc(char32_t c) { return c == U' ' || c == U'\t'; }

// The rank (1..10) of a model parameter; 0 for any other code.
int rangParam(TcodeGrandeur code) {
  const int r = IndexParam(ParamNormal, code);
  return r >= 1 && r <= MaxParam ? r : 0;
}
bool estParametreModele(TcodeGrandeur code) { return rangParam(code) > 0; }

int nbreParam() { return std::clamp(ctx().NbreParamNormal(), 0, MaxParam); }
}  // namespace

void NettoieMemo(std::vector<std::string>& lignes) {
  auto vide = [](const std::string& l) { return l.find_first_not_of(" \t") == std::string::npos; };
  size_t debut = 0;
  while (debut < lignes.size() && vide(lignes[debut])) ++debut;
  // One trailing blank line can survive: "", "a", "", "" becomes "a", "", "", then "a", "", where
  // the size test stops the loop.
  lignes.erase(lignes.begin(), lignes.begin() + static_cast<std::ptrdiff_t>(debut));
  while (lignes.size() >= 3 && vide(lignes[lignes.size() - 1]) && vide(lignes[lignes.size() - 2])) lignes.pop_back();
}

bool CompileMemoEuler(const std::vector<std::string>& lignes, TcompilationEuler& resultat, TerreurMemo& erreur) {
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  // the parameters as they stand: an initial value made again under a former name keeps its value
  std::vector<std::pair<std::string, double>> anciens;
  // Has to run before NbreParamNormal is zeroed below, because that count bounds the loop. Without
  // a page the saved value is NaN.
  for (int k = 1; k <= nbreParam(); ++k)
    if (const Tgrandeur* g = Parametre(ParamNormal, k))
      anciens.emplace_back(g->nom, page ? page->ValeurParam[0][k] : NaN);
  for (int m = 1; m <= NbreModelesMax; ++m) c.fonctionTheorique[m]->Vide();
  c.NbreModele = 0;
  c.NbreFonctionSuper = 0;
  c.NbreParamNormal() = 0;
  resultat = TcompilationEuler{};
  erreur = TerreurMemo{};

  int debutLigne = 0;
  for (size_t k = 0; k < lignes.size(); ++k) {
    const std::string& ligne = lignes[k];
    const std::u32string U = VersUtf32(ligne);
    const int longueur = static_cast<int>(U.size());
    auto echec = [&](std::string message, int colonne, int n) {
      erreur.message = std::move(message);
      erreur.ligne = static_cast<int>(k);
      // The column is clamped first, since the length limit on the next line and the position both
      // depend on it.
      erreur.colonne = std::clamp(colonne, 0, longueur);
      erreur.longueur = std::clamp(n, 0, longueur - erreur.colonne);
      erreur.position = debutLigne + erreur.colonne;
      return false;
    };
    // Counts code points, plus 2 for the CR LF between lines: after a first line "a=1" the next
    // one starts at 3 + 2 = 5. Skipped lines must advance debutLigne too, or later error positions
    // would shift.
    const int suivante = debutLigne + longueur + 2;
    if (isCommentaire(ligne) || U.find(U":=") != std::u32string::npos) {
      debutLigne = suivante;
      continue;
    }
    const size_t egal = U.find(U'=');
    if (egal == std::u32string::npos) return echec(MsgSyntaxeFonctions, 0, longueur);
    std::u32string nom;
    for (size_t i = 0; i < egal; ++i)
      if (!estBlanc(U[i])) nom += U[i];
    // A line whose left side names a model parameter defines no model, so it uses up none of the
    // four places.
    if (estParametreModele(IndexNom(VersUtf8(nom)))) {
      debutLigne = suivante;
      continue;
    }
    if (c.NbreModele >= NbreModelesMax) return echec(MsgMaxModeles, 0, longueur);
    // the line without its blanks, and where each of its characters was
    std::u32string compacte;
    std::vector<int> origine;
    for (int i = 0; i < longueur; ++i)
      if (!estBlanc(U[i])) {
        compacte += U[i];
        origine.push_back(i);
      }
    // The extra entry maps the end of the compacted text to the end of the line. For "y = z"
    // origine is 0, 2, 4, 5; an error at pos 3 with lg 1 gives p = 2 and f = 3, hence column 4 and
    // length 1.
    origine.push_back(longueur);
    const int m = ++c.NbreModele;
    Tmodele& mod = *c.fonctionTheorique[m];
    mod.LigneMemo = static_cast<int>(k);
    int pos = 0, lg = 0;
    if (!compileM(mod, VersUtf8(compacte), pos, lg)) {
      // compileM counts from 1, 0 meaning the start of the line
      const int p = std::clamp(pos - 1, 0, static_cast<int>(origine.size()) - 1);
      const int f = std::clamp(p + std::max(lg, 1), 0, static_cast<int>(origine.size()) - 1);
      std::string message = c.MessageErreur.empty() ? std::string(MsgSyntaxeFonctions) : c.MessageErreur;
      return echec(std::move(message), origine[p], std::max(origine[f] - origine[p], 1));
    }
    debutLigne = suivante;
  }

  resultat.nbreModeles = c.NbreModele;
  for (int m = 1; m <= c.NbreModele; ++m) {
    Tgrandeur* trouvee = nullptr;
    // Matching is by name, not rank, because recompiling may give the same parameter another rank.
    // A name absent from anciens leaves the page's value as it is.
    const TcodeGrandeur code = ChercheValeurInitiale(c.fonctionTheorique[m]->addrY, trouvee, true);
    resultat.initiale[m] = trouvee ? code : grandeurInconnue;
    const int r = trouvee ? rangParam(code) : 0;
    if (r < 1 || !page) continue;
    for (const auto& [nom, valeur] : anciens)
      if (nom == trouvee->nom) page->ValeurParam[0][r] = valeur;
  }
  return true;
}

void DisposeParametres(const TcompilationEuler& compilation, TdispositionEuler& d) {
  auto& c = ctx();
  d = TdispositionEuler{};
  d.nbreParam = nbreParam();
  if (Tpage* page = c.pageCouranteP())
    for (int r = 1; r <= d.nbreParam; ++r) {
      // A reference, so the order of magnitude is written into the page itself; values already set
      // are kept.
      double& v = page->ValeurParam[0][r];
      if (std::isnan(v))
        if (const Tgrandeur* g = Parametre(ParamNormal, r)) v = OrdreDeGrandeur(*g);
    }
  int init = 0;
  for (int m = 1; m <= compilation.nbreModeles; ++m) {
    const TcodeGrandeur code = compilation.initiale[m];
    if (!estParametreModele(code)) continue;
    const int r = rangParam(code);
    // Ranks above 6 would overrun the arrays and are reported by the total check below. Two models
    // sharing one initial quantity take a single panel.
    if (r > NbreParamMax || d.ParamInit[r]) continue;
    if (init >= NbrePanneaux) throw EEulerError(MsgPlusDeTroisVariables);
    d.panneau[r] = init++;
    d.ParamInit[r] = true;
  }
  if (d.nbreParam > NbreParamMax) throw EEulerError(MsgPlusDeSixParametres);
  int param = 0;
  // With three parameters of which only rank 2 is an initial value, panneau[2] is 0, panneau[1] is
  // 3 and panneau[3] is 4.
  for (int r = 1; r <= d.nbreParam; ++r) {
    if (d.ParamInit[r]) continue;
    if (param >= NbrePanneaux) throw EEulerError(MsgPlusDeTroisParametres);
    d.panneau[r] = NbrePanneaux + param++;
  }
}

double PasEuler(int N) {
  const Tpage* page = ctx().pageCouranteP();
  if (!page || N <= 0 || page->nmes() < 1 || !page->ValeurVar[0]) return NaN;
  const TVecteur& x = *page->ValeurVar[0];
  const size_t n = std::min(static_cast<size_t>(page->nmes()), x.size());
  if (n == 0) return NaN;
  // From 0 to 2 with N = 16 the step is 0.125; it is negative when the quantity decreases.
  return (x[n - 1] - x[0]) / N;
}

void NommeDeltaT() {
  auto& c = ctx();
  Tgrandeur* dt = c.grandeurs[cDeltaT];
  const Tgrandeur* x = c.NbGrandeurs > 0 ? c.grandeurs[0] : nullptr;
  if (!dt || !x) return;
  dt->nom = "Δ" + x->nom;
  dt->RecopieUnite(*x);
  if (dt->fonct) dt->fonct->expression = FormuleDeltaT;
}

TresultatEuler CalculEuler(int N, const TcompilationEuler& compilation, bool uniteSI) {
  auto& c = ctx();
  TresultatEuler r;
  r.ecart.fill(NaN);
  Tpage* pageP = c.pageCouranteP();
  if (!pageP) return r;
  Tpage& page = *pageP;
  // The page is marked as failed up front, so each early return below leaves it that way; only a
  // complete run reverses the flags.
  page.ModeleCalcule = false;
  page.ModeleErrone = true;
  N = std::clamp(N, PasMini, PasMaxi);
  const int nbre = std::clamp(c.NbreModele, 0, NbreModelesMax);
  const double dt = PasEuler(N);
  if (Tgrandeur* g = c.grandeurs[cDeltaT]) g->valeurCourante = dt;
  // Rejects NaN from a page without usable rows as well as a zero or infinite step.
  if (!(std::isfinite(dt) && dt != 0)) {
    r.erreur = true;
    r.message = std::string(MsgHorsDomaine) + " : " + MsgPasNul;
    return r;
  }
  const int n = page.nmes();
  std::array<double, NbreModelesMax + 1> sommeY{}, coeff{};
  for (int m = 1; m <= nbre; ++m) {
    Tmodele& mod = *c.fonctionTheorique[m];
    const TcodeGrandeur code = CodeGrandeur(mod.addrY);
    const TVecteur* y = code >= 0 && code < NbreSlots ? page.ValeurVar[code].get() : nullptr;
    double s = 0;
    if (y)
      for (int j = 0; j < n && j < static_cast<int>(y->size()); ++j)
        if (!std::isnan((*y)[j])) s += (*y)[j] * (*y)[j];
    coeff[m] = 1;
    if (uniteSI && mod.addrY && mod.addrY->fonct && mod.addrY->fonct->genreC == g_experimentale)
      coeff[m] = mod.addrY->coeffSI;
    // The coefficient is squared because the sum is of squares: values 3 and 4 with a coefficient
    // of 0.001 give 25 × 0.000001.
    sommeY[m] = s * coeff[m] * coeff[m];
    mod.SommeCarreY = sommeY[m];
    mod.CoeffSI = coeff[m];
  }
  AffecteConstParam(page);
  AffecteVariableP(page, false);
  // Can only switch chi2 off, never on, and consults the first model alone.
  page.chi2Actif = page.chi2Actif && nbre >= 1 && chi2Permis(*c.fonctionTheorique[1]);
  std::array<const Tgrandeur*, 5> initiales{};
  for (int m = 1; m <= nbre; ++m) {
    const TcodeGrandeur code = compilation.initiale[m];
    initiales[m] = code >= 0 && code < NbreSlots ? c.grandeurs[code] : nullptr;
  }
  try {
    CalculModeleEuler(N, initiales);
  } catch (const std::exception& e) {
    r.erreur = true;
    r.message = std::string(MsgHorsDomaine) + " : " + e.what();
    return r;
  }
  for (int m = 1; m <= nbre; ++m) {
    const Tmodele& mod = *c.fonctionTheorique[m];
    const TcodeGrandeur code = CodeGrandeur(mod.addrY);
    const TVecteur* y = code >= 0 && code < NbreSlots ? page.ValeurVar[code].get() : nullptr;
    const TVecteur& t = page.ValeurTheorique[m];
    double s = 0;
    if (y)
      for (int j = 0; j < n && j < static_cast<int>(y->size()) && j < static_cast<int>(t.size()); ++j) {
        if (std::isnan((*y)[j])) continue;
        // The model column is still in scaled units here, so the measured value is scaled to
        // match. Missing measurements are left out, as they were in sommeY.
        const double e = t[j] - (*y)[j] * coeff[m];
        s += e * e;
      }
    // Measured 3 and 4 against computed 3 and 5 give √(1 / 25) = 0.2. A zero sum yields NaN rather
    // than a division by zero.
    r.ecart[m] = sommeY[m] > 0 ? std::sqrt(s / sommeY[m]) : NaN;
    page.PrecisionModele[m] = r.ecart[m];
  }
  page.ModeleCalcule = true;
  page.ModeleErrone = false;
  // Back to the page's own units, which must wait until the gaps are computed and precede
  // RemplitVarLisse, called on the converted columns. A zero coefficient is skipped to avoid
  // dividing by it.
  for (int m = 1; m <= nbre; ++m)
    if (coeff[m] != 1 && coeff[m] != 0)
      for (double& v : page.ValeurTheorique[m]) v /= coeff[m];
  RemplitVarLisse(page);
  return r;
}

}  // namespace euler
