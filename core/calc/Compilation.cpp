/*
 * Brackets each pass over the definition lines, and Compile in the definitions code calls the two
 * halves around its loop. The first half empties the table of all but experimental and text
 * quantities, setting aside the columns of computed variables. The second half settles kinds and
 * units on whatever was compiled, then recomputes. They share the context's quantity table, its
 * ring of removed quantities and the pages, so the second must follow the first even when a line
 * fails.
 */
#include "calc/Compilation.h"

#include <cmath>

#include "base/Reglages.h"
#include "calc/Definitions.h"
#include "calc/Recalcul.h"
#include "data/Contexte.h"
#include "data/TableGrandeurs.h"
#include "formula/AnalyseExpression.h"
#include "formula/Boucles.h"
#include "formula/Compilation.h"
#include "formula/Incertitude.h"
#include "formula/UniteCalc.h"

void PrepareCompilation() {
  auto& c = ctx();
  ctx().ContientAleatoire = false;
  ctx().ParamHorsEnsemble = false;
  listeBoucle().Clear();
  // Must precede the removals below: RestaureDepuisAnneau searches from this mark up to the ring's
  // current position for properties to give back by name.
  c.debutGrandeurEnlevee = c.posGrandeurEnlevee;
  int i = 0;
  for (int k = 0; k < c.NbGrandeurs; ++k) {
    const TgenreCalcul genre = c.grandeurs[k]->fonct->genreC;
    if (genre != g_experimentale && genre != g_texte) continue;
    // Swapping keeps the retained quantities in order: with A experimental, B computed and C
    // experimental, C changes places with B and the table becomes A, C, B.
    if (k != i) EchangeGrandeurs(k, i);
    ++i;
  }
  // Goes from the end down so that a removal leaves the indices still to be visited unchanged.
  for (int k = c.NbGrandeurs - 1; k >= i; --k) {
    // kept for the quantities the lines make again (a Python quantity's column is saved by its removal)
    const Tgrandeur& g = *c.grandeurs[k];
    if (g.genreG == Variable && g.fonct->genreC != g_PythonVar)
      for (int p = 1; p <= c.NbrePages; ++p) c.pages[p]->MetDeCoteGrandeurP(k);
    EnleveGrandeur(k);
  }
  if (Tgrandeur* delta = c.grandeurs[cDeltaT]) {
    if (c.RemplissageExponentiel) {
      delta->init("Coeff", "", delta->genreG, "Coeff. multiplicateur");
    } else if (i > 0) {
      const Tgrandeur* x = c.grandeurs[0];
      delta->init("Δ" + x->nom, x->nomUnite(), delta->genreG, "Intervalle de temps");
    }
  }
  c.NbGrandeurs = i;
  MajListesGrandeurs();
}

namespace {
// A global constant in a unit with a power of ten is computed in the coherent unit.
void RameneEnSI(Tgrandeur& g) {
  const int p = g.puissance;
  // The power goes into the formula before it is cleared: with a power of 3, a formula giving 2
  // now gives 2000.
  if (g.fonct->calcul) g.fonct->calcul = OperateurSimplifie(u'*', g.fonct->calcul, NouveauNombre(std::pow(10.0, p)));
  g.UniteDonnee = false;
  g.UniteImposee = false;
  g.puissance = 0;
  g.coeffSI = 1;
  g.imposeNomUnite("");
  const std::string texte = g.NomAff(0);
  g.imposeNomUnite(texte);
}
}  // namespace

void FinCompilation() {
  auto& c = ctx();
  bool radian = false, degre = false;
  int rangPython = 0;
  for (int k = 0; k < c.NbGrandeurs; ++k) {
    Tgrandeur& g = *c.grandeurs[k];
    g.indexG = k;
    if (g.UniteDonnee) {
      radian = radian || g.sansDim == tuRadian;
      degre = degre || g.sansDim == tuDegre;
    } else {
      SetUnite(g);
    }
    if (g.genreG != Variable)
      for (int p = 1; p <= c.NbrePages; ++p) c.pages[p]->LibereTexteVar(k);
    Tfonction& f = *g.fonct;
    if (f.genreC == g_equation) {
      bool variable = false, constante = false;
      for (int i = 0; i < NbreSlots; ++i) {
        if (!f.depend.test(i) || !c.grandeurs[i] || c.grandeurs[i] == &g) continue;
        const TgenreGrandeur genre = c.grandeurs[i]->genreG;
        variable = variable || genre == Variable;
        constante = constante || genre == Constante || genre == ParamNormal;
      }
      // One variable among the dependencies is enough to give a column; otherwise a page constant
      // or parameter gives one value per page, and neither gives a global constant. Going in table
      // order, earlier equations already have their final kind.
      g.genreG = variable ? Variable : constante ? Constante : ConstanteGlb;
    }
    if (f.genreC == g_PythonConst) {
      g.genreG = Constante;
      for (int p = 1; p <= c.NbrePages; ++p) c.pages[p]->ValeurConst[k] = c.pages[p]->OldValeurConst[g.indexOld];
    }
    if (f.genreC == g_PythonVar) {
      // CompileG leaves zero when no removed quantity has this name; the rank among the Python
      // columns then serves instead.
      if (g.indexOld == 0) g.indexOld = rangPython;
      ++rangPython;
      for (int p = 1; p <= c.NbrePages; ++p) c.pages[p]->RecupereVarP(g.indexOld, k);
    }
    // An experimental quantity's formulas may read the computed quantity after it, which the compilation
    // replaced: their trees must not keep pointing at the old object.
    if (f.genreC == g_experimentale && (!g.IncertCalcA->expression.empty() || !g.IncertCalcB->expression.empty()))
      CompileIncertitude(g);
    if (f.genreC == g_fonction) FormuleIncert(f.calcul, g.IncertCalcA->calcul);
    SetDependF(f);
  }
  // Needs a second loop, since the kinds tested here are settled by the first.
  if (reglages().UniteSI)
    for (int k = 0; k < c.NbGrandeurs; ++k) {
      Tgrandeur& g = *c.grandeurs[k];
      if (g.genreG == ConstanteGlb && g.puissance != 0) RameneEnSI(g);
    }
  MajListesGrandeurs();
  MajUniteFrequence();
  // When both units were given, or neither, the user's setting stays.
  if (radian && !degre) reglages().AngleEnDegre = false;
  if (degre && !radian) reglages().AngleEnDegre = true;
  for (int p = 1; p <= c.NbrePages; ++p) c.pages[p]->LibereColonnesDeCote();
  RecalculeTout();
}
