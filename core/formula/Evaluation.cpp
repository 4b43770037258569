/*
 * Computes the real value of a compiled expression tree, reading quantities from current values
 * that a row loader copied out of the bound columns. A row is loaded first, by AffecteValeurLigne
 * or TchargementLigne::Charge, then ValeurElement walks the tree; CalculExpression and
 * CalculAvecMessage wrap that walk so that a fault becomes NaN. TevaluationDirecte flattens a tree
 * into nodes holding function pointers, for repeated evaluation with two state values passed as
 * arguments, under the same rules for missing values. Indexed and recurrence nodes store a row or
 * model number in the tree, so evaluating also writes to it.
 */
#include "formula/Evaluation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "base/Reglages.h"
#include "data/Contexte.h"
#include "data/Liaison.h"
#include "formula/EvaluationDirecte.h"
#include "formula/FonctionsGlb.h"
#include "formula/MessagesFormule.h"
#include "numeric/Noyaux.h"

// Going through 64 bits makes large values wrap instead of failing: 4294967297 gives 1 and
// 2147483648 gives -2147483648, while 2.5 gives 2.
bool Entier32(double x, int32_t& n) {
  const double r = std::nearbyint(x);
  // The negated comparison also refuses NaN, for which a plain >= test would be false; without
  // this guard the cast to int64_t could be undefined.
  if (!(std::fabs(r) < 9223372036854775808.0)) return false;
  n = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(r))));
  return true;
}

namespace {
constexpr double nan_ = std::numeric_limits<double>::quiet_NaN();

// A fault that makes the whole evaluation missing (integer division by zero, missing operand).
struct EFauteCalcul {};

// Infinity minus infinity is NaN, as is NaN minus NaN, so infinite values are refused as well as
// missing ones.
inline bool valide(double x) { return x - x == 0.0; }


// An operand that Entier32 refuses only makes this node missing, whereas a bad divisor throws and
// ends the whole evaluation.
double OperateurEntier(char16_t op, double L, double R) {
  int32_t a, b;
  if (!Entier32(L, a) || !Entier32(R, b)) return nan_;
  switch (op) {
    case u'A': return a & b;
    case u'O': return a | b;
    case u'X': return a ^ b;
    default:
      // The processor faults on both; the evaluation then ends missing.
      if (b == 0 || (a == INT32_MIN && b == -1)) throw EFauteCalcul{};
      // The remainder takes the sign of the dividend: -7 and 3 give -1.
      return a % b;
  }
}

// Numbers and quantities, the most frequent operands, without a call.
inline double Operande(Pelement e) {
  if (e) {
    if (e->TypeElement == Nombre) return e->Valeur;
    if (e->TypeElement == Grandeur && e->Pvar) return e->Pvar->valeurCourante;
  }
  // A null operand, or a quantity node without its quantity, also ends up here, and ValeurElement
  // raises the fault.
  return ValeurElement(e);
}

// Operands are checked but the result is not: 1/0 leaves here as infinity, and it is the enclosing
// operator or function that turns it into NaN. The right operand is not evaluated when the left
// one is not finite.
double ValeurOperateur(Pelement e) {
  const double L = Operande(e->OperG);
  if (!valide(L)) return nan_;
  const double R = Operande(e->OperD);
  if (!valide(R)) return nan_;
  // the four operations without the call
  switch (e->CodeOp) {
    case u'+': return L + R;
    case u'-': return L - R;
    case u'*': return L * R;
    case u'/': return L / R;
    default: return OperationBinaire(e->CodeOp, L, R);
  }
}

// Finds the row, then the page, then reads the value according to the kind of quantity. Variables
// need both row and page; constants and parameters have one value per page and ignore the row.
double ValeurIndicee(Pelement e) {
  if (e->IndexLigne) e->Numero = Operande(e->IndexLigne);
  const Tgrandeur* g = e->Pvariab;
  if (!g) throw EFauteCalcul{};
  auto& c = ctx();
  int32_t p = c.pageCourante;
  // Without a page expression the current page is used; one that does not convert to an integer
  // gives -1, which pageValide then rejects.
  if (e->indexPage && !ArrondiEntier(Operande(e->indexPage), p)) p = -1;
  const bool pageValide = p >= 1 && p <= c.NbrePages && c.pages[p];
  const bool incert = e->TypeElement == IncertIndicee;
  double v = nan_;
  switch (g->genreG) {
    case Variable: {
      // The row stays a double until it is known to lie within the column.
      const double r = std::nearbyint(e->Numero);
      // valeurs is the value column and col the one to read; keeping both tells an uncertainty
      // column that does not exist from a row outside the page.
      const TVecteur *col = nullptr, *valeurs = nullptr;
      if (pageValide) {
        // The current page is read through the columns bound to the quantity, other pages through
        // their own storage, indexed by the quantity's slot.
        if (p == c.pageCourante) {
          valeurs = g->valeur;
          col = incert ? g->ValIncert : g->valeur;
        } else {
          const int slot = CodeGrandeur(g);
          if (slot >= 0 && slot < NbreSlots) {
            valeurs = c.pages[p]->ValeurVar[slot].get();
            col = incert ? c.pages[p]->IncertVar[slot].get() : valeurs;
          }
        }
      }
      // A NaN row fails these comparisons, and comparing as doubles avoids converting a huge row
      // to an integer before it is known to fit.
      const bool dansLaPage = pageValide && r >= 0 && r < c.pages[p]->nmes();
      // an uncertainty column not made yet is missing at every row of the page
      if (!col && valeurs && incert && dansLaPage && r < static_cast<double>(valeurs->size())) return nan_;
      // For variables, the NonDefNulle setting decides whether a position outside the data reads
      // as 0 or as missing; constants and parameters below give NaN whatever the setting.
      if (!col || !(dansLaPage && r < static_cast<double>(col->size()))) return reglages().NonDefNulle ? 0 : nan_;
      v = (*col)[static_cast<size_t>(r)];
      break;
    }
    case Constante: {
      const int slot = CodeGrandeur(g);
      if (!pageValide || slot < 0 || slot >= NbreSlots) return nan_;
      v = incert ? c.pages[p]->IncertConst[slot] : c.pages[p]->ValeurConst[slot];
      break;
    }
    case ParamNormal:
    case ParamDiff1:
    case ParamDiff2: {
      // indexG counts from a base that depends on the kind of parameter; k is the position within
      // that kind, from 1 to MaxParam.
      const int k = g->indexG - BaseParam(g->genreG);
      if (!pageValide || k < 1 || k > MaxParam) return nan_;
      v = incert ? c.pages[p]->incertParam[k] : c.pages[p]->ValeurParam[g->genreG - ParamNormal][k];
      break;
    }
    default: return nan_;
  }
  if (std::isnan(v) || !reglages().UniteSI || !g->fonct) return v;
  // a constant computed in an imposed unit keeps its SI value on the page
  return g->genreG == Variable ? v * g->CoeffColonneSI(true) : g->fonct->genreC == g_experimentale ? v * g->coeffSI : v;
}

// Without an index the node is the quantity's current value; with one it is a term of the series
// computed for the model whose quantity this is.
double ValeurEuler(Pelement e) {
  const Tgrandeur* g = e->PvariabE;
  if (!g) throw EFauteCalcul{};
  if (!e->IndexLigneE) return g->valeurCourante;
  auto& c = ctx();
  // indexMod is 0 until the search has been made and -1 when no model matches, so the loop runs
  // once per node and later evaluations reuse the result. If several models match, the last one is
  // kept.
  if (e->indexMod == 0) {
    e->indexMod = -1;
    for (int m = 1; m <= c.NbreModele && m <= 4; ++m)
      if (c.fonctionTheorique[m] && c.fonctionTheorique[m]->addrY == g) e->indexMod = m;
  }
  if (e->indexMod <= 0 || e->indexMod > 4) return nan_;
  int32_t r;
  if (!ArrondiEntier(ValeurElement(e->IndexLigneE), r)) return nan_;
  const TVecteur& serie = c.fonctionTheorique[e->indexMod]->valeurYEuler;
  // A step before the start or beyond the stored series is missing, not a fault.
  if (r < 0 || static_cast<size_t>(r) >= serie.size()) return nan_;
  return serie[r];
}
}  // namespace

double OperationBinaire(char16_t op, double L, double R) {
  switch (op) {
    case u'+': return L + R;
    case u'-': return L - R;
    case u'*': return L * R;
    case u'/': return L / R;
    case u'^': return PuissanceOperateur(L, R);
    case u'&': return ArcTangente2(L, R);
    case u'#': return ReduitAngle(L - R);
    case u'@': return ReduitAngle(L + R);
    case u'<': return L < R ? 1 : 0;
    case u'>': return L > R ? 1 : 0;
    case u'\u2264': return L <= R ? 1 : 0;
    case u'\u2265': return L >= R ? 1 : 0;
    // False is -1 here but 0 for the inequalities; the conditional nodes test t <= 0, so both
    // select the negative branch.
    case u'=': return L == R ? 1 : -1;
    case u'A':
    case u'O':
    case u'X':
    case u'M': return OperateurEntier(op, L, R);
    default: return 0;
  }
}

double ReduitAngle(double x) {
  const double a = reglages().AngleEnDegre ? 360.0 : 2 * std::numbers::pi;
  // In degrees, 370 gives 10 and 190 gives -170. Ties round to the even turn, so 180 stays 180
  // while 540 becomes -180.
  return x - a * std::nearbyint(x / a);
}

// Missing data travels up as NaN, while a malformed node (null, or without its quantity or
// function) throws EFauteCalcul; call this only under a handler such as ValeurOuNaN.
double ValeurElement(Pelement e) {
  if (!e) throw EFauteCalcul{};
  switch (e->TypeElement) {
    case Operateur: return ValeurOperateur(e);
    case Fonction: {
      const double x = Operande(e->Operand);
      // The function is not called on a NaN or infinite argument, so kernels reached from here
      // receive finite values.
      if (!valide(x)) return nan_;
      if (!e->AdresseF) throw EFauteCalcul{};
      // the commonest kernel without the call
      if (e->CodeF == TCodeFonction::oppose && e->AdresseF == AdresseFonction[TCodeFonction::oppose]) return -x;
      return e->AdresseF(x);
    }
    case Nombre: return e->Valeur;
    // The real evaluation keeps only the real part of the imaginary unit, which is 0.
    case RacineMoinsUn: return 0;
    case Grandeur:
      if (!e->Pvar) throw EFauteCalcul{};
      return e->Pvar->valeurCourante;
    case Incert:
      if (!e->Pvar) throw EFauteCalcul{};
      return e->Pvar->IncertCourante;
    case IfThenElse: {
      const double t = Operande(e->test);
      // A NaN test is not <= 0, so it selects the positive branch; the PieceWise loop and
      // ChoixDirect keep this convention. Only the chosen branch is evaluated.
      return t <= 0 ? ValeurElement(e->negatif) : ValeurElement(e->positif);
    }
    case PieceWise:
      // A loop, not a recursion: long chains cost no stack.
      while (e->PWtest) {
        const double t = ValeurElement(e->PWtest);
        if (!(t <= 0)) return ValeurElement(e->PWthen);
        e = e->PWtestElse;
        // The chain ends at the first else that is not itself a PieceWise; a null one makes
        // ValeurElement throw.
        if (!e || e->TypeElement != PieceWise) return ValeurElement(e);
      }
      return ValeurElement(e->PWtestElse);
    case FonctionGlb: return EvalueFonctionGlb(e);
    case GrandeurIndicee:
    case IncertIndicee: return ValeurIndicee(e);
    case grandeurEuler: return ValeurEuler(e);
    default: return nan_;
  }
}

namespace {
// EFauteCalcul does not derive from std::exception, so it needs its own clause; without it a
// missing operand would escape to the caller.
template <class Calcul>
inline double ValeurOuNaN(Calcul calcul) {
  try {
    return calcul();
  } catch (const EMathError&) {
    return nan_;
  } catch (const EFauteCalcul&) {
    return nan_;
  } catch (const std::exception&) {
    return nan_;
  }
}
}  // namespace

// The null test stays outside ValeurOuNaN, otherwise the EMathError would be caught there and come
// back as NaN.
double CalculExpression(Pelement arbre) {
  if (!arbre) throw EMathError(MsgFonctionNonInitialisee);
  return ValeurOuNaN([arbre] { return ValeurElement(arbre); });
}

// (one call less than through CalculExpression: the differential systems call it at every stage of every row)
double CalculAvecMessage(Pelement arbre) {
  if (!arbre) {
    ctx().MessageErreurCalcul = MsgFonctionNonInitialisee;
    return nan_;
  }
  return ValeurOuNaN([arbre] { return ValeurElement(arbre); });
}

namespace {
// A missing column or a row outside it loads NaN, so no value of the previous row survives. With
// SI units the same coefficient scales value and uncertainty: with 0.001, 250 is loaded as 0.25.
inline void ChargeLigne(Tgrandeur* g, int i, bool si) {
  const TVecteur* v = g->valeur;
  const TVecteur* u = g->ValIncert;
  g->valeurCourante = v && i >= 0 && static_cast<size_t>(i) < v->size() ? (*v)[i] : nan_;
  g->IncertCourante = u && i >= 0 && static_cast<size_t>(i) < u->size() ? (*u)[i] : nan_;
  // without SI units every coefficient is 1: no call per quantity and per row
  if (const double k = si ? g->CoeffColonneSI(si) : 1.0; k != 1) {
    g->valeurCourante *= k;
    if (!std::isnan(g->IncertCourante)) g->IncertCourante *= k;
  }
}

inline void ChargeIndice(Tgrandeur* indice, int i) {
  indice->valeurCourante = i;
  indice->IncertCourante = 0;
}
}  // namespace

// The row index quantity is set last and straight from i, which makes it available even for rows
// outside the columns.
void AffecteValeurLigne(int i) {
  auto& c = ctx();
  const bool si = reglages().UniteSI;
  for (int n = 0; n < c.Variab.Nbre; ++n)
    if (Tgrandeur* g = c.grandeurs[c.Variab.index[n]]) ChargeLigne(g, i, si);
  if (Tgrandeur* indice = c.grandeurs[cIndice]) ChargeIndice(indice, i);
}

// Filters the variables once, so that Charge touches only what the expression reads. Quantities
// left out keep their earlier current values, so the list given must be complete.
TchargementLigne::TchargementLigne(const std::vector<Tgrandeur*>& lues) {
  auto& c = ctx();
  auto lue = [&](const Tgrandeur* g) { return g && std::find(lues.begin(), lues.end(), g) != lues.end(); };
  for (int n = 0; n < c.Variab.Nbre; ++n)
    if (Tgrandeur* g = c.grandeurs[c.Variab.index[n]]; lue(g)) variables_.push_back(g);
  if (lue(c.grandeurs[cIndice])) indice_ = c.grandeurs[cIndice];
}

void TchargementLigne::Charge(int i) const {
  const bool si = reglages().UniteSI;
  for (Tgrandeur* g : variables_) ChargeLigne(g, i, si);
  if (indice_) ChargeIndice(indice_, i);
}

namespace {
using Noeud = TevaluationDirecte::Noeud;
using Tcalcul = TevaluationDirecte::Tcalcul;

// How a node reads an operand: computed by its own node, in place (a number, a quantity), or one of the two state
// values Valeur was given.
enum Lecture { Calculee, EnPlace, Etat1, Etat2 };

// K is fixed at compile time, so no choice is made during evaluation; p is dereferenced only for
// EnPlace and c only for Calculee, and either may be null otherwise.
template <int K>
inline double Lit(const double* p, const Noeud* c, double y, double yp) {
  if constexpr (K == Calculee) return c->f(*c, y, yp);
  else if constexpr (K == EnPlace) return *p;
  else if constexpr (K == Etat1) return y;
  else return yp;
}

template <int K>
double Feuille(const Noeud& n, double y, double yp) {
  return Lit<K>(n.a, nullptr, y, yp);
}
// The two state arguments are ignored: the tree's walk reads the quantities' current values, so
// for such nodes the state must also have been loaded there.
double ParLArbre(const Noeud& n, double, double) { return ValeurElement(n.e); }

// Each as ValeurElement computes its node. Oppose: the operation under an opposite, made one node.
template <char16_t Op, int G, int D, bool Oppose>
double OperateurDirect(const Noeud& n, double y, double yp) {
  const double L = Lit<G>(n.a, n.g, y, yp);
  if (!valide(L)) return nan_;
  const double R = Lit<D>(n.b, n.d, y, yp);
  if (!valide(R)) return nan_;
  double v;
  if constexpr (Op == u'+') v = L + R;
  else if constexpr (Op == u'-') v = L - R;
  else if constexpr (Op == u'*') v = L * R;
  else if constexpr (Op == u'/') v = L / R;
  else v = OperationBinaire(n.op, L, R);
  // An opposite node refuses a non-finite operand, so the merged node must too: -(1/0) gives NaN,
  // not minus infinity.
  if constexpr (Oppose) return valide(v) ? -v : nan_;
  else return v;
}

template <char16_t Op, bool Oppose, int G>
Tcalcul ChoixOperateur(int d) {
  switch (d) {
    case Calculee: return OperateurDirect<Op, G, Calculee, Oppose>;
    case EnPlace: return OperateurDirect<Op, G, EnPlace, Oppose>;
    case Etat1: return OperateurDirect<Op, G, Etat1, Oppose>;
    default: return OperateurDirect<Op, G, Etat2, Oppose>;
  }
}

// The two ChoixOperateur overloads turn run-time readings into template arguments, left operand
// first, then right. With ChoixOperation that makes 4 x 4 readings, 5 operations and 2 signs, or
// 160 functions.
template <char16_t Op, bool Oppose>
Tcalcul ChoixOperateur(int g, int d) {
  switch (g) {
    case Calculee: return ChoixOperateur<Op, Oppose, Calculee>(d);
    case EnPlace: return ChoixOperateur<Op, Oppose, EnPlace>(d);
    case Etat1: return ChoixOperateur<Op, Oppose, Etat1>(d);
    default: return ChoixOperateur<Op, Oppose, Etat2>(d);
  }
}

template <bool Oppose>
Tcalcul ChoixOperation(char16_t op, int g, int d) {
  switch (op) {
    case u'+': return ChoixOperateur<u'+', Oppose>(g, d);
    case u'-': return ChoixOperateur<u'-', Oppose>(g, d);
    case u'*': return ChoixOperateur<u'*', Oppose>(g, d);
    case u'/': return ChoixOperateur<u'/', Oppose>(g, d);
    // Operation 0 stands for the remaining operators, which OperateurDirect sends to
    // OperationBinaire with the code kept in n.op.
    default: return ChoixOperateur<0, Oppose>(g, d);
  }
}

template <bool Oppose, int K>
double FonctionDirecte(const Noeud& n, double y, double yp) {
  const double x = Lit<K>(n.a, n.g, y, yp);
  if (!valide(x)) return nan_;
  if constexpr (Oppose) return -x;
  else return n.fm(x);
}

template <bool Oppose>
Tcalcul ChoixFonction(int k) {
  switch (k) {
    case Calculee: return FonctionDirecte<Oppose, Calculee>;
    case EnPlace: return FonctionDirecte<Oppose, EnPlace>;
    case Etat1: return FonctionDirecte<Oppose, Etat1>;
    default: return FonctionDirecte<Oppose, Etat2>;
  }
}

// n.d holds the positive branch and n.s the negative one; both are nodes of their own, and a null
// branch is a node that faults only if it is chosen.
template <int K>
double ChoixDirect(const Noeud& n, double y, double yp) {
  const double t = Lit<K>(n.a, n.g, y, yp);
  return t <= 0 ? n.s->f(*n.s, y, yp) : n.d->f(*n.d, y, yp);
}

// Where Operande reads the node in place: a number, or a quantity's value or uncertainty.
const double* LuEnPlace(Pelement e) {
  // A null result sends the operand to a node of its own, where the tree's walk raises the fault
  // if the quantity is missing.
  if (!e) return nullptr;
  switch (e->TypeElement) {
    case Nombre: return &e->Valeur;
    case Grandeur: return e->Pvar ? &e->Pvar->valeurCourante : nullptr;
    case Incert: return e->Pvar ? &e->Pvar->IncertCourante : nullptr;
    default: return nullptr;
  }
}
}  // namespace

// Builds the nodes depth first, each choosing its function from its type and from how its operands
// are read, and gathers the quantities read. The nodes point into the tree and the quantities,
// which must both outlive this object.
TevaluationDirecte::TevaluationDirecte(Pelement arbre, const Tgrandeur* y, const Tgrandeur* yp) : y_(y), yp_(yp) {
  if (!arbre) return;
  // children by index while the vector grows, made pointers at the end
  std::vector<std::array<int, 3>> enfants;
  // how an operand c is read, and where when in place
  auto lecture = [&](Pelement c, const double*& p) {
    p = LuEnPlace(c);
    if (!p) return Calculee;
    if (c->TypeElement == Nombre) return EnPlace;
    (c->TypeElement == Incert ? incertitudesLues_ : lues_).push_back(c->Pvar);
    // The state quantities are listed in lues_ as well, though their value comes from the
    // arguments. Their uncertainty is not part of the state and is read in place.
    if (c->TypeElement == Grandeur && c->Pvar == y) return Etat1;
    if (c->TypeElement == Grandeur && c->Pvar == yp) return Etat2;
    return EnPlace;
  };
  auto construit = [&](auto& soi, Pelement e) -> int {
    const int k = static_cast<int>(noeuds_.size());
    noeuds_.emplace_back();
    enfants.push_back({-1, -1, -1});
    // The node is filled as a local copy and stored at the end, because building the children can
    // reallocate noeuds_ and would invalidate a reference into it.
    Noeud n;
    n.e = e;
    n.f = ParLArbre;
    auto operande = [&](Pelement c, const double*& p, int place) {
      const int l = lecture(c, p);
      if (l == Calculee) {
        const int j = soi(soi, c);
        enfants[k][place] = j;
      }
      return l;
    };
    // Takes o apart from e because under an opposite the operands belong to the inner operator,
    // while the node being filled stands for the outer function.
    auto operateur = [&](Pelement o, bool oppose) {
      const int g = operande(o->OperG, n.a, 0), d = operande(o->OperD, n.b, 1);
      n.op = o->CodeOp;
      n.f = oppose ? ChoixOperation<true>(o->CodeOp, g, d) : ChoixOperation<false>(o->CodeOp, g, d);
    };
    switch (const int l = lecture(e, n.a); l) {
      case EnPlace: n.f = Feuille<EnPlace>; break;
      case Etat1: n.f = Feuille<Etat1>; break;
      case Etat2: n.f = Feuille<Etat2>; break;
      default:
        switch (e ? e->TypeElement : Texte) {
          case Operateur: operateur(e, false); break;
          case Fonction: {
            const bool oppose =
                e->CodeF == TCodeFonction::oppose && e->AdresseF && e->AdresseF == AdresseFonction[TCodeFonction::oppose];
            // Only an operator directly under the opposite is merged; any other operand keeps its
            // own reading through ChoixFonction.
            if (oppose && e->Operand && e->Operand->TypeElement == Operateur) {
              operateur(e->Operand, true);
              break;
            }
            const int x = operande(e->Operand, n.a, 0);
            n.fm = e->AdresseF;
            // a nil kernel faults: the tree's walk says when
            if (!e->AdresseF) n.f = ParLArbre;
            else if (oppose) n.f = ChoixFonction<true>(x);
            else n.f = ChoixFonction<false>(x);
            break;
          }
          case IfThenElse: {
            switch (operande(e->test, n.a, 0)) {
              case Calculee: n.f = ChoixDirect<Calculee>; break;
              case EnPlace: n.f = ChoixDirect<EnPlace>; break;
              case Etat1: n.f = ChoixDirect<Etat1>; break;
              default: n.f = ChoixDirect<Etat2>; break;
            }
            // The right side of an assignment is evaluated first since C++17, so enfants[k] is
            // looked up after the recursion may have moved the vector.
            enfants[k][1] = soi(soi, e->positif);
            enfants[k][2] = soi(soi, e->negatif);
            break;
          }
          case PieceWise:
            // by the tree's walk; only what it reads is gathered
            for (Pelement c : {e->PWtest, e->PWthen, e->PWtestElse}) soi(soi, c);
            break;
          case RacineMoinsUn: break;
          default:
            // rows, column functions, recurrence terms: read by the tree's walk, with whatever it loads
            if (e) seules_ = false;
            break;
        }
    }
    noeuds_[k] = n;
    return k;
  };
  construit(construit, arbre);
  // These pointers lead into noeuds_, so no node may be added after this loop.
  for (size_t k = 0; k < noeuds_.size(); ++k) {
    Noeud& n = noeuds_[k];
    if (enfants[k][0] >= 0) n.g = &noeuds_[enfants[k][0]];
    if (enfants[k][1] >= 0) n.d = &noeuds_[enfants[k][1]];
    if (enfants[k][2] >= 0) n.s = &noeuds_[enfants[k][2]];
  }
  // A quantity that appears several times in the expression is listed once, in address order.
  for (auto* l : {&lues_, &incertitudesLues_}) {
    std::sort(l->begin(), l->end());
    l->erase(std::unique(l->begin(), l->end()), l->end());
  }
}

double TevaluationDirecte::Valeur(double y, double yp) const {
  // Nodes are absent only when the tree was null; going through CalculAvecMessage sets the same
  // message as the tree evaluation. Otherwise the root is node 0, since it was built first.
  if (noeuds_.empty()) return CalculAvecMessage(nullptr);
  return ValeurOuNaN([&] { return noeuds_[0].f(noeuds_[0], y, yp); });
}

// The page form x(n) reads page n's current value of x; the other column functions are in FonctionsGlb.
double EvalueFonctionGlb(Pelement e) {
  // A page number that is unreadable, out of range or without a page gives NaN rather than a
  // fault; pages count from 1.
  if (e->CodeFglb == grandeurPage) {
    int32_t p;
    auto& c = ctx();
    if (!e->varx || !ArrondiEntier(ValeurElement(e->OperandGlb), p) || p < 1 || p > c.NbrePages || !c.pages[p])
      return nan_;
    const int slot = CodeGrandeur(e->varx);
    return slot >= 0 && slot < NbreSlots ? c.pages[p]->ValeurCourante[slot] : nan_;
  }
  return ValeurFonctionGlb(e);
}
