/*
 * Turns a formula tree into the tree of its uncertainty, and evaluates uncertainties at the
 * current row. ListeIncert goes down the formula and returns pairs of partial derivative and
 * uncertain term; an operator merges the lists of its two sides, a function multiplies the
 * derivatives by its own. FormuleIncert folds the pairs into the root of a sum of squares. Trees
 * change hands along the way, so a node needed in two places is copied first and a leftover one is
 * released.
 */
#include "formula/Incertitude.h"

#include <cmath>
#include <limits>
#include <utility>

#include "data/Contexte.h"
#include "formula/Derivation.h"
#include "formula/Evaluation.h"

namespace {
using enum TCodeFonction;

Pelement S(char16_t op, Pelement a, Pelement b) { return OperateurSimplifie(op, a, b); }


// Indexed terms (IncertIndicee) fail this test, so two of them stay separate pairs even when they
// read the same row.
bool memeIncert(Pelement a, Pelement b) {
  return a && b && a->TypeElement == Incert && b->TypeElement == Incert && a->Pvar == b->Pvar;
}

// An operator outside this list, such as 'M', yields no terms: its operands count as exact.
bool propage(char16_t op) {
  switch (op) {
    case u'#': case u'*': case u'+': case u'-': case u'/': case u'<': case u'=': case u'>': case u'@': case u'A':
    case u'O': case u'X': case u'^': return true;
    default: return false;
  }
}

// Both lists brought to the same terms in the same order, missing terms with a derivative 0.
void aligne(TlisteDeriveeIncert& gauche, TlisteDeriveeIncert& droite) {
  // With left {x, y} and right {y}, x is missing on the right: it is appended with derivative 0
  // and swapped to place 0, which leaves right {x, y}. Places before i are settled, hence the
  // search from i.
  for (size_t i = 0; i < gauche.size(); ++i) {
    size_t j = i;
    while (j < droite.size() && !memeIncert(gauche[i].incertX, droite[j].incertX)) ++j;
    if (j == droite.size()) droite.push_back({elementZero, CopieArbre(gauche[i].incertX)});
    if (i >= droite.size()) continue;
    std::swap(droite[i], droite[j]);
  }
  for (size_t j = gauche.size(); j < droite.size(); ++j)
    gauche.push_back({elementZero, CopieArbre(droite[j].incertX)});
}

Pelement combine(Pelement e, Pelement dL, Pelement dR) {
  Pelement L = e->OperG, R = e->OperD;
  switch (e->CodeOp) {
    case u'*': return S(u'+', S(u'*', CopieArbre(R), dL), S(u'*', CopieArbre(L), dR));
    case u'/':
      return S(u'/', S(u'-', S(u'*', CopieArbre(R), dL), S(u'*', CopieArbre(L), dR)),
               NouvelleFonction(Carre, CopieArbre(R)));
    case u'^': {
      // When the exponent is exact, no ln(L) factor is built, which would be undefined for a
      // negative base: x^2 gives 1·2·x^(2-1).
      Pelement t1 = dR == elementZero
                        ? elementZero
                        : S(u'*', dR, S(u'*', NouvelleFonction(lognep, CopieArbre(L)), CopieArbre(e)));
      Pelement t2 = dL == elementZero
                        ? elementZero
                        : S(u'*', S(u'*', dL, CopieArbre(R)),
                            S(u'^', CopieArbre(L), S(u'-', CopieArbre(R), elementUn)));
      return S(u'+', t1, t2);
    }
    default: return S(e->CodeOp, dL, dR);
  }
}

TlisteDeriveeIncert listeOperateur(Pelement e) {
  if (!propage(e->CodeOp)) return {};
  TlisteDeriveeIncert gauche = ListeIncert(e->OperG);
  TlisteDeriveeIncert droite = ListeIncert(e->OperD);
  aligne(gauche, droite);
  for (size_t i = 0; i < gauche.size(); ++i) {
    gauche[i].deriveX = combine(e, gauche[i].deriveX, droite[i].deriveX);
    // combine has taken both derivatives; the two incertX name the same term, and the left one is
    // kept.
    LibereElement(droite[i].incertX);
  }
  return gauche;
}

TlisteDeriveeIncert listeFonction(Pelement e) {
  // The operand itself serves as the uncertainty, with derivative 1.
  if (e->CodeF == CodeBruit) return {{elementUn, CopieArbre(e->Operand)}};
  TlisteDeriveeIncert l = ListeIncert(e->Operand);
  switch (e->CodeF) {
    case oppose:
      for (auto& p : l) p.deriveX = FonctionSimplifiee(oppose, p.deriveX);
      return l;
    case entier: case fractionnaire: case SexaToDeci: return l;
    default: break;
  }
  if (l.empty()) return l;
  // the tree outlives the angle mode it was built in (the Degré/Radian switch, the units seen after compiling)
  Pelement D = FacteurDerivee(e, true);
  for (auto& p : l) {
    if (D) {
      p.deriveX = S(u'*', p.deriveX, CopieArbre(D));
    } else {
      // Without a derivative factor the term stays in the list, with derivative 0.
      LibereElement(p.deriveX);
      p.deriveX = elementZero;
    }
  }
  LibereElement(D);
  return l;
}
}  // namespace

TlisteDeriveeIncert ListeIncert(Pelement e) {
  if (!e) return {};
  switch (e->TypeElement) {
    case Grandeur: return {{elementUn, NouvelleIncert(e->Pvar)}};
    case GrandeurIndicee: {
      Pelement u = NouvelleGrandeurIndicee(e->Pvariab, CopieArbre(e->IndexLigne), CopieArbre(e->indexPage), e->Numero);
      u->TypeElement = IncertIndicee;
      return {{elementUn, u}};
    }
    case Operateur: return listeOperateur(e);
    case Fonction: return listeFonction(e);
    default: return {};
  }
}

void FormuleIncert(Pelement formule, Pelement& incert) {
  LibereElement(incert);
  if (!formule) return;
  TsetGrandeur depend;
  DependancesArbre(formule, depend);
  if (depend.none()) return;
  TlisteDeriveeIncert l = ListeIncert(formule);
  // For z = x*y the pairs are (y, u(x)) and (x, u(y)), which gives SQRT(SQR(u(x)*y) +
  // SQR(u(y)*x)).
  Pelement somme = elementZero;
  for (auto& p : l) {
    somme = S(u'+', somme, FonctionSimplifiee(Carre, S(u'*', p.incertX, p.deriveX)));
    p = {};
  }
  incert = FonctionSimplifiee(racine, somme);
}

void CalculIncertitudeExp(Tgrandeur& g, double& valeur) {
  const bool aA = !g.IncertCalcA->expression.empty(), aB = !g.IncertCalcB->expression.empty();
  if (!aA && !aB) return;
  const double a = aA ? CalculAvecMessage(g.IncertCalcA->calcul) : 0;
  const double b = aB ? CalculAvecMessage(g.IncertCalcB->calcul) : 0;
  // Contributions 3 and 4 give 5; a missing formula counts as 0.
  valeur = std::sqrt(b * b + a * a);
}

void CalculIncertitudeFonct(Tgrandeur& g, double& valeur) {
  // Set first, so that a failed evaluation leaves NaN beside its message.
  valeur = std::numeric_limits<double>::quiet_NaN();
  if (!g.IncertCalcA->calcul) return;
  try {
    valeur = CalculExpression(g.IncertCalcA->calcul);
  } catch (const std::exception& e) {
    ctx().MessageErreurCalcul = e.what();
  }
}
