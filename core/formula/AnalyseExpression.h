#pragma once
// What a compiled formula defines and reads: its kind, its dependency set, the experimental variable its computation
// starts from; numeric texts of models and the slope and intercept of a linear model.
#include <string>

#include "data/Grandeur.h"

// Classifies the formula: sets genreC, isSysteme, ContientCalculGlb and the typeGlb of aggregating column
// functions; gf receives the kind of quantity it defines.
void genreFonction(Tfonction& f, TgenreGrandeur& gf);
// Recomputes depend from the tree (unchanged without a tree).
void SetDependF(Tfonction& f);
// Smallest code of an experimental variable the formula reads, directly or through computed variables; 127 when
// none. A quantity met twice (cyclic definitions) is not followed again.
TcodeGrandeur ChercheDebutDepend(const Tfonction& f);
// Replaces every Grandeur node on x by a copy of x's own tree.
void ChangementVariable(Tfonction& f, const Tgrandeur* x);
// The tree written with the current page's model parameter values.
std::string TexteNumerique(Pelement e);
std::string expressionNumerique(const Tmodele& m);
// Numbers (1..10, 0 when none) of the model parameters acting as slope and intercept.
void CherchePenteOrigine(const Tmodele& m, int& indexPente, int& indexOrigine);
std::string TitreAff(const Tgrandeur& g);
void RazParametres();
// Slot of g's name + "[0]", else g's name + "0"; 127 when neither exists.
TcodeGrandeur IndexValeurInitiale(const Tgrandeur& g);
