/*
 * Evaluates expression trees with complex values, either one line at a time (CalculComplexe) or
 * over a block of lines (CalculComplexeBloc). The line form reads the quantities' current values;
 * the block form reads the given columns and treats other quantities as constant. When the block
 * form meets a node it does not handle, or an exception, it returns false and the caller has to
 * compute the lines one by one. Two helpers at the end find a parameter by name and work out the
 * degree and window of a derivative.
 */
#include "formula/EvaluationComplexe.h"

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "base/Reglages.h"
#include "data/Contexte.h"
#include "data/Liaison.h"
#include "formula/Evaluation.h"
#include "formula/MessagesFormule.h"
#include "numeric/Noyaux.h"
#include "numeric/Vecteur.h"

namespace {
constexpr double nan_ = std::numeric_limits<double>::quiet_NaN();
constexpr TComplexe Un{1, 0};
// A missing value has NaN as its real part and 0 as its imaginary part, so testing the real part
// is enough to recognise it.
constexpr TComplexe Manquant{nan_, 0};

TComplexe Reel(double x) { return {x, 0}; }

TComplexe OperateurEntier(char16_t op, double L, double R) {
  int32_t a, b;
  if (!Entier32(L, a) || !Entier32(R, b)) return Manquant;
  switch (op) {
    case u'A': return Reel(a & b);
    case u'O': return Reel(a | b);
    case u'X': return Reel(a ^ b);
    default:
      if (b == 0) throw EMathError(MsgDivisionEntiere);
      // The true remainder is 0, but the division overflows 32 bits and is undefined in C++, so it
      // must not reach the % below. The real evaluation treats this case as a fault.
      if (a == INT32_MIN && b == -1) return Reel(0);
      return Reel(a % b);
  }
}

bool Tient(char16_t op, double a, double b) {
  // A comparison with a missing side counts as true, in line with the conditional nodes, where a
  // NaN test takes the positive branch.
  if (std::isnan(a) || std::isnan(b)) return true;
  switch (op) {
    case u'<': return a < b;
    case u'>': return a > b;
    case u'\u2264': return a <= b;
    default: return a >= b;
  }
}

// Comparisons and integer operators use only the real parts. The = operator yields the difference
// of its sides, where the real evaluation yields 1 or -1.
TComplexe Operation(char16_t op, TComplexe a, TComplexe b) {
  switch (op) {
    case u'+': return ComplexeSomme(a, b);
    case u'-': case u'=': return ComplexeDifference(a, b);
    case u'*': return ComplexeProduit(a, b);
    case u'/': return ComplexeQuotient(a, b);
    case u'^': return ComplexePuissance(a, b);
    case u'<': case u'>': case u'\u2264': case u'\u2265': return Reel(Tient(op, a.reel, b.reel) ? 1 : 0);
    case u'A': case u'O': case u'X': case u'M': return OperateurEntier(op, a.reel, b.reel);
    default: return Manquant;  // no complex form
  }
}

// Unlike the real evaluation, both sides are computed and passed on without checking that they are
// finite.
TComplexe ValeurOperateur(Pelement e) {
  const TComplexe a = CalculComplexe(e->OperG);
  const TComplexe b = CalculComplexe(e->OperD);
  return Operation(e->CodeOp, a, b);
}

// Shared by the line and block forms so that both give the same values. Functions without a
// complex version apply their real kernel to the real part and drop the imaginary one.
TComplexe FonctionDe(Pelement e, TComplexe z) {
  switch (e->CodeF) {
    case TCodeFonction::absolue: return Reel(ComplexeModule(z));
    case TCodeFonction::oppose: return {-z.reel, -z.imag};
    case TCodeFonction::inverse: return ComplexeQuotient(Un, z);
    case TCodeFonction::Carre: return ComplexeProduit(z, z);
    case TCodeFonction::racine: return ComplexeRacine(z);
    case TCodeFonction::exponentielle: return ComplexeExp(z);
    case TCodeFonction::reelle: return Reel(z.reel);
    // The result stays on the imaginary axis: 3+4i gives 4i, not the real number 4, whereas the
    // modulus gives the real number 5.
    case TCodeFonction::imaginaire: return {0, z.imag};
    case TCodeFonction::argument: return Reel(ComplexeArgument(z));
    default: return Reel(e->AdresseF ? e->AdresseF(z.reel) : nan_);
  }
}

TComplexe ValeurFonction(Pelement e) { return FonctionDe(e, CalculComplexe(e->Operand)); }

// Lets an optional operand be absent: null gives NaN here, while CalculComplexe would throw.
double ReelDe(Pelement e) { return e ? CalculComplexe(e).reel : nan_; }

TComplexe ValeurGlb(Pelement e) {
  auto& c = ctx();
  switch (e->CodeFglb) {
    case cCnp: {
      int32_t n, k;
      if (!ArrondiEntier(ReelDe(e->OperandGlb), n) || !ArrondiEntier(ReelDe(e->OperandDebut), k)) return Manquant;
      return Reel(Combinaisons(n, k));
    }
    case cBessel: return Reel(FonctionBesselJ(ReelDe(e->OperandDebut), ReelDe(e->OperandGlb)));
    case cPeigne: return Reel(SignalPeigne(ReelDe(e->OperandDebut), ReelDe(e->OperandGlb)));
    case cCreneau: case cTriangle: {
      const double a = ReelDe(e->OperandGlb), b = ReelDe(e->OperandDebut);
      double r = ReelDe(e->OperandFin);
      // An absent or missing third operand means a ratio of one half.
      if (std::isnan(r)) r = 0.5;
      return Reel(e->CodeFglb == cCreneau ? SignalCreneau(a, b, r) : SignalTriangle(a, b, r));
    }
    case FonctionPage: case grandeurPage: {
      // The operand is a number node by construction; anything else is read through its value.
      int32_t n;
      if (!ArrondiEntier(ReelDe(e->OperandGlb), n)) return Manquant;
      if (e->CodeFglb == FonctionPage) {
        const Tgrandeur* g = c.grandeurs[cIndicePage];
        // The page index column is read directly at n, so 0 is a valid position, whereas the page
        // form below counts pages from 1.
        if (!g || !g->valeur || n < 0 || n >= static_cast<int>(g->valeur->size())) return Manquant;
        return Reel((*g->valeur)[n]);
      }
      const int slot = CodeGrandeur(e->varx);
      if (n < 1 || n > c.NbrePages || !c.pages[n] || slot < 0 || slot >= NbreSlots) return Manquant;
      return Reel(c.pages[n]->ValeurConst[slot]);
    }
    case PythonVar: case PythonConst: return Reel(e->varx ? e->varx->valeurCourante : nan_);
    default: return Un;
  }
}
}  // namespace

// A null tree throws to the caller here, including one met deeper down as an operand; a quantity
// node without its quantity only gives a missing value.
TComplexe CalculComplexe(Pelement e) {
  if (!e) throw EMathError(MsgFonctionNonInitialisee);
  switch (e->TypeElement) {
    case Nombre: return Reel(e->Valeur);
    case Grandeur:
      if (!e->Pvar) return Manquant;
      return {e->Pvar->valeurCourante, e->Pvar->valeurCouranteIm};
    case Incert: return Reel(e->Pvar ? e->Pvar->IncertCourante : nan_);
    case RacineMoinsUn: return {0, 1};
    case IfThenElse: {
      const double t = ReelDe(e->test);
      return t > 0 || std::isnan(t) ? CalculComplexe(e->positif) : CalculComplexe(e->negatif);
    }
    case PieceWise:
      // A loop over the else chain: long chains cost no stack.
      while (e && e->TypeElement == PieceWise) {
        // A null test counts as false, so the loop moves on to the else part; a chain that ends in
        // null makes the final call throw.
        const double t = e->PWtest ? ReelDe(e->PWtest) : -1;
        if (t > 0 || std::isnan(t)) return CalculComplexe(e->PWthen);
        e = e->PWtestElse;
      }
      return CalculComplexe(e);
    case Operateur: return ValeurOperateur(e);
    case Fonction: return ValeurFonction(e);
    case FonctionGlb: return ValeurGlb(e);
    default: return Manquant;  // rows of other quantities have no complex value here
  }
}

namespace {

// A block value: the same number on every line, or one per line.
struct Bloc {
  bool constant = true;
  TComplexe c;
  const double* r = nullptr;
  const double* i = nullptr;
  TComplexe operator[](int k) const { return constant ? c : TComplexe{r[k], i[k]}; }
};

// Per-line buffers: a node writes its lines into its own slot and has its operands written into the slots after
// it, so no buffer is read and written by the same loop. A slot never moves once made.
class Ardoise {
public:
  double* reel(int slot) { return prend(slot); }
  // Each slot is a single buffer of twice the block size, real parts first and imaginary parts in
  // the second half.
  double* imag(int slot) { return prend(slot) + TailleBlocComplexe; }

private:
  double* prend(int slot) {
    while (static_cast<int>(slots_.size()) <= slot)
      slots_.push_back(std::make_unique<double[]>(2 * TailleBlocComplexe));
    // Growing slots_ moves the owning pointers, not the arrays they own, so addresses handed out
    // earlier stay good.
    return slots_[slot].get();
  }
  std::vector<std::unique_ptr<double[]>> slots_;
};

// A node at a given slot may use any later slot as scratch, so its result must end up in its own
// slot, in a caller's column or as a constant before a sibling is evaluated.
struct EvaluationBloc {
  const std::vector<TVariableBloc>& variables;
  int n;
  Ardoise& ardoise;

  // f on each line, into the slot's buffers.
  template <class F>
  Bloc Ligne(const Bloc& a, const Bloc& b, int slot, F f) {
    // Two constant operands need f only once, so constant subtrees cost one calculation per block
    // and use no buffer.
    if (a.constant && b.constant) return {true, f(a.c, b.c)};
    // The __restrict promise holds because operands sit in later slots or in the caller's columns,
    // not in this slot.
    double* __restrict r = ardoise.reel(slot);
    double* __restrict i = ardoise.imag(slot);
    for (int k = 0; k < n; ++k) {
      const TComplexe z = f(a[k], b[k]);
      r[k] = z.reel;
      i[k] = z.imag;
    }
    return {false, {}, r, i};
  }

  // false: a node without a block form
  bool Evalue(Pelement e, int slot, Bloc& v) {
    switch (e->TypeElement) {
      case Nombre: v = {true, Reel(e->Valeur)}; return true;
      case RacineMoinsUn: v = {true, {0, 1}}; return true;
      case Incert: v = {true, Reel(e->Pvar ? e->Pvar->IncertCourante : nan_)}; return true;
      case Grandeur:
        if (!e->Pvar) {
          v = {true, Manquant};
          return true;
        }
        // Only quantities in this list vary within the block; any other takes its current value
        // for all the lines, as loaded before the call.
        for (const TVariableBloc& x : variables)
          if (x.g == e->Pvar) {
            double* im = ardoise.imag(slot);
            // A column without imaginary parts takes the quantity's current one, repeated on the n
            // lines.
            if (!x.imag) std::fill(im, im + n, e->Pvar->valeurCouranteIm);
            v = {false, {}, x.reel, x.imag ? x.imag : im};
            return true;
          }
        v = {true, {e->Pvar->valeurCourante, e->Pvar->valeurCouranteIm}};
        return true;
      case Operateur: return Operateur_(e, slot, v);
      case Fonction: {
        // random draws are made line by line, in the order of the lines and of the nodes
        if (e->CodeF == TCodeFonction::aleatoire || e->CodeF == TCodeFonction::CodeBruit) return false;
        Bloc a;
        if (!e->Operand || !Evalue(e->Operand, slot + 1, a)) return false;
        // Ligne expects two operands, so the single argument is passed twice and the second is
        // ignored.
        v = Ligne(a, a, slot, [e](TComplexe z, TComplexe) { return FonctionDe(e, z); });
        return true;
      }
      case IfThenElse: {
        // both branches on every line, each line keeping its own: an error of a branch a line does not take
        // sends the block back to the line-by-line evaluation, which gives the same values
        Bloc t, p, q;
        if (!e->test || !e->positif || !e->negatif || !Evalue(e->test, slot + 1, t) ||
            !Evalue(e->positif, slot + 2, p) || !Evalue(e->negatif, slot + 3, q))
          return false;
        // Same rule as the line form: positive or NaN takes the first branch.
        auto choix = [](const Bloc& t, int k) { return t[k].reel > 0 || std::isnan(t[k].reel); };
        if (t.constant) {
          v = choix(t, 0) ? p : q;
          // The chosen branch lies in a later slot, which the next sibling could overwrite. With
          // this node at slot 1, its positive branch is at 3, and a right operand at 2 writes its
          // own left operand there.
          if (!v.constant) v = Ligne(v, v, slot, [](TComplexe z, TComplexe) { return z; });
          return true;
        }
        double* __restrict r = ardoise.reel(slot);
        double* __restrict i = ardoise.imag(slot);
        for (int k = 0; k < n; ++k) {
          const TComplexe z = choix(t, k) ? p[k] : q[k];
          r[k] = z.reel;
          i[k] = z.imag;
        }
        v = {false, {}, r, i};
        return true;
      }
      // Chained conditionals, column functions and indexed quantities, among others, send the
      // whole expression back to the line form.
      default: return false;
    }
  }

  bool Operateur_(Pelement e, int slot, Bloc& v) {
    Bloc a, b;
    // The right operand starts at slot + 2, beyond the left result in slot + 1; starting both at
    // the same slot would overwrite the left values.
    if (!e->OperG || !e->OperD || !Evalue(e->OperG, slot + 1, a) || !Evalue(e->OperD, slot + 2, b)) return false;
    switch (e->CodeOp) {
      case u'+': v = Ligne(a, b, slot, [](TComplexe z, TComplexe w) { return ComplexeSomme(z, w); }); return true;
      case u'-': case u'=':
        v = Ligne(a, b, slot, [](TComplexe z, TComplexe w) { return ComplexeDifference(z, w); });
        return true;
      case u'*': v = Ligne(a, b, slot, [](TComplexe z, TComplexe w) { return ComplexeProduit(z, w); }); return true;
      case u'/': v = Ligne(a, b, slot, [](TComplexe z, TComplexe w) { return ComplexeQuotient(z, w); }); return true;
      default: {
        const char16_t op = e->CodeOp;
        // Calling Operation keeps these operators identical to the line form, including the error
        // on an integer division by zero.
        v = Ligne(a, b, slot, [op](TComplexe z, TComplexe w) { return Operation(op, z, w); });
        return true;
      }
    }
  }
};

}  // namespace

bool CalculComplexeBloc(Pelement e, const std::vector<TVariableBloc>& variables, int nombre, double* reel,
                        double* imag) {
  // The slot buffers hold TailleBlocComplexe lines, so a larger count must be split by the caller.
  if (!e || nombre < 1 || nombre > TailleBlocComplexe) return false;
  thread_local Ardoise ardoise;  // scratch kept between calls, one per thread
  EvaluationBloc b{variables, nombre, ardoise};
  try {
    Bloc v;
    // The output arrays are written only once the whole tree has succeeded, so a refused or failed
    // evaluation leaves them untouched.
    if (!b.Evalue(e, 0, v)) return false;
    for (int k = 0; k < nombre; ++k) {
      const TComplexe z = v[k];
      reel[k] = z.reel;
      imag[k] = z.imag;
    }
    return true;
  } catch (...) {
    return false;  // the lines are computed one by one, and the error raised at its line
  }
}

// Parameters count from 1, which leaves 0 free to mean not found; the match is exact and the first
// one wins.
int IndexParametre(const std::string& nom) {
  if (nom.empty()) return 0;
  auto& c = ctx();
  for (int i = 1; i <= c.NbreParamNormal() && i <= MaxParam; ++i) {
    const Tgrandeur* p = c.parametres[ParamNormal - ParamGlb][i].get();
    if (p && p->nom == nom) return i;
  }
  return 0;
}

// The settings are loaded first and replaced only by a usable value, so an expression that is
// absent, unreadable or out of range leaves the setting in force.
void ParametresDerivee(Pelement degreExpr, Pelement fenetreExpr, int& degre, int& points) {
  const auto& r = reglages();
  degre = r.DeriveeDegre;
  points = r.DeriveeNbrePoints;
  int32_t n;
  if (degreExpr && ArrondiEntier(CalculExpression(degreExpr), n) && n >= 1 && n <= 3) degre = n;
  if (fenetreExpr && ArrondiEntier(CalculExpression(fenetreExpr), n)) {
    // The window must be odd to be centred on a point, so even sizes go up by one before the range
    // test: 2 becomes 3 and is accepted, 16 becomes 17 and is refused.
    if (n % 2 == 0 && n < INT32_MAX) ++n;
    if (n >= 3 && n <= 15) points = n;
  }
}
