#pragma once
// Symbolic derivatives of compiled trees: partial derivatives of models with respect to their parameters, the
// derivative of an equation with respect to its unknown, and the sensitivity equations of differential models.
#include "data/Codes.h"
#include "data/Element.h"

class Tfonction;
class Tgrandeur;

// A new tree, owned by the caller: de/dx. Node kinds without a rule give 0.
Pelement Derive(Pelement e, const Tgrandeur* x);

// The codes of the quantities a tree reads (Grandeur, GrandeurIndicee, grandeurEuler and Incert nodes).
void DependancesArbre(Pelement e, TsetGrandeur& depend);

// arbre := d(f.calcul)/dx (the old tree released), depend := what that derivative reads.
void DeriveePartielle(const Tfonction& f, const Tgrandeur* x, Pelement& arbre, TsetGrandeur& depend);

// Sensitivity equations of parameter k (1..10): on entry eq holds df/dp_k, on exit an EquaDiff1 (EquaDiff2) node
// whose operand is (df/dy)·s_k + df/dp_k (+ (df/dy')·s'_k). The derivatives given are copied, not consumed.
void GenereEquaSensibilite1(Pelement dfdy, Pelement& eq, TCodeParam k);
void GenereEquaSensibilite2(Pelement dfdy, Pelement dfdyp, Pelement& eq, TCodeParam k);
// Implicit model F(x, y, p) = 0: on entry eq holds dF/dp, on exit dy/dp = -(dF/dp)/(dF/dy).
void GenereDeriveeImplicite(Pelement dFdy, Pelement& eq);

// d(code(u))/du for a Fonction node, with the angle unit's factor for the trigonometric functions; nullptr for
// the functions without a derivative rule (their derivative is 0). The factor is a node that reads the angle mode
// when evaluated; it is left out in radians unless angleLuAuCalcul, for a tree kept across a change of the mode.
Pelement FacteurDerivee(Pelement f, bool angleLuAuCalcul = false);
