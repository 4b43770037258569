#pragma once
// A small tree evaluated many times in a row (the stages of a differential system, four per row): the walk of the
// tree, a switch and a call per node, costs more than its arithmetic. Built once, each node of plain arithmetic
// becomes a call made for its operation and its operands' kind, numbers and quantities read in place.
// (defined with the tree evaluator in Evaluation.cpp, whose checks and faults it shares)
#include <vector>

#include "data/Element.h"
#include "data/Grandeur.h"

class TevaluationDirecte {
public:
  // y, yp: quantities whose values the caller hands to Valeur, as a differential system's stage has just computed
  // them (the state of its equation).
  explicit TevaluationDirecte(Pelement arbre, const Tgrandeur* y = nullptr, const Tgrandeur* yp = nullptr);
  // the nodes point to one another: moved (the vector's block goes along), never copied
  TevaluationDirecte(const TevaluationDirecte&) = delete;
  TevaluationDirecte& operator=(const TevaluationDirecte&) = delete;
  TevaluationDirecte(TevaluationDirecte&&) = default;
  TevaluationDirecte& operator=(TevaluationDirecte&&) = default;
  // What CalculAvecMessage(arbre) gives, to the bit, at the current values; the nodes that are not plain arithmetic
  // are evaluated by the tree walk.
  double Valeur() const { return Valeur(y_ ? y_->valeurCourante : 0, yp_ ? yp_->valeurCourante : 0); }
  // The same, y and yp being the current values of the two quantities given at construction (passed in registers:
  // the stage's result does not wait for a round trip through memory).
  double Valeur(double y, double yp) const;
  // True when the tree reads nothing but the current values of the quantities in Lues() and the current
  // uncertainties of those in IncertitudesLues(): no column function, indexed quantity or recurrence term, which
  // read rows or load them themselves.
  bool ValeursCourantesSeules() const { return seules_; }
  const std::vector<Tgrandeur*>& Lues() const { return lues_; }
  const std::vector<Tgrandeur*>& IncertitudesLues() const { return incertitudesLues_; }

  struct Noeud;
  using Tcalcul = double (*)(const Noeud&, double, double);
  struct Noeud {
    Tcalcul f = nullptr;
    const double* a = nullptr;  // operands read in place (numbers, quantities)
    const double* b = nullptr;
    const Noeud* g = nullptr;  // operands computed (an IF's test, then and else: g, d, s)
    const Noeud* d = nullptr;
    const Noeud* s = nullptr;
    TFonctionMath fm = nullptr;
    Pelement e = nullptr;
    char16_t op = 0;
  };

private:
  const Tgrandeur* y_;
  const Tgrandeur* yp_;
  std::vector<Noeud> noeuds_;  // the root first
  std::vector<Tgrandeur*> lues_, incertitudesLues_;
  bool seules_ = true;
};

// The part of AffecteValeurLigne(i) that some trees read: the same values for the quantities they read, the others
// left as they are.
class TchargementLigne {
public:
  // lues: the quantities to load, any order; kept in AffecteValeurLigne's order
  explicit TchargementLigne(const std::vector<Tgrandeur*>& lues);
  void Charge(int i) const;

private:
  std::vector<Tgrandeur*> variables_;
  Tgrandeur* indice_ = nullptr;
};
