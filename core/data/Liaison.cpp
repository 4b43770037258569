/*
 * Copies the state of one page into the shared quantities, so that formulas can be evaluated on
 * it. Columns are bound by pointer, whereas constants and parameters are copied as numbers,
 * converted to SI when that setting is on.
 */
#include "data/Liaison.h"

#include <cmath>

#include "base/Reglages.h"
#include "data/Contexte.h"

TcodeGrandeur CodeGrandeur(const Tgrandeur* g) {
  if (!g) return grandeurInconnue;
  auto& c = ctx();
  // indexG counts only if the table slot points back to this quantity; otherwise the table is
  // searched.
  if (g->indexG >= 0 && g->indexG < NbreSlots && c.grandeurs[g->indexG] == g) return g->indexG;
  for (TcodeGrandeur k = 0; k < NbreSlots; ++k)
    if (c.grandeurs[k] == g) return k;
  return grandeurInconnue;
}

void AffecteVariableP(Tpage& page, bool lisse) {
  auto& c = ctx();
  for (int n = 0; n < c.Variab.Nbre; ++n) {
    const TcodeGrandeur k = c.Variab.index[n];
    Tgrandeur* g = c.grandeurs[k];
    if (!g) continue;
    // Smoothing replaces the values only; uncertainties and Fourier columns are bound as they are.
    // The pointers are borrowed, so binding must be redone once the page replaces a column.
    g->valeur = lisse ? page.ValeurLisse(k) : page.ValeurVar[k].get();
    g->ValIncert = page.IncertVar[k].get();
    g->valeurR = page.FFTreel[k].get();
    g->valeurI = page.FFTimag[k].get();
    g->valeurA = page.FFTampl[k].get();
  }
  if (Tgrandeur* n = c.grandeurs[cNpoints]) n->valeurCourante = page.nmes();
}

void AffecteConstParam(Tpage& page) {
  auto& c = ctx();
  const bool si = reglages().UniteSI;
  for (int n = 0; n < c.Const.Nbre; ++n) {
    const TcodeGrandeur k = c.Const.index[n];
    Tgrandeur* g = c.grandeurs[k];
    if (!g) continue;
    g->valeurCourante = page.ValeurConst[k];
    g->IncertCourante = page.IncertConst[k];
    if (si && g->fonct->genreC == g_experimentale) {
      g->valeurCourante *= g->coeffSI;
      g->IncertCourante *= g->coeffSI;
    }
  }
  for (int i = 1; i <= c.NbreParamNormal() && i <= MaxParam; ++i) {
    Tgrandeur* p = c.parametres[ParamNormal - ParamGlb][i].get();
    const double coeff = si ? p->coeffSI : 1.0;
    const double v = page.ValeurParam[0][i];
    // The unit factor applies before the inversion: a stored 4 with factor 0.5 gives 1 / 2 = 0.5.
    p->valeurCourante = c.ParamInverse[i] ? 1 / (v * coeff) : v * coeff;
    const double u = page.incertParam[i] * coeff;
    // A missing uncertainty counts as zero here.
    p->IncertCourante = std::isnan(u) ? 0 : u;
  }
  if (Tgrandeur* g = c.grandeurs[cIndicePage]) g->valeurCourante = page.Numero;
  if (Tgrandeur* g = c.grandeurs[cNpoints]) g->valeurCourante = page.nmes();
  if (ctx().genreAcquisition == 5)
    if (Tgrandeur* g = c.grandeurs[cDeltaT]) g->valeurCourante = page.FdeltaSimulation;
  page.ValeurConst[cNpoints] = page.nmes();
  c.MessageErreurCalcul.clear();
}
