#include "formula/Evaluation.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "base/Reglages.h"
#include "data/Contexte.h"
#include "data/Liaison.h"
#include "formula/FonctionsGlb.h"
#include "formula/MessagesFormule.h"
#include "numeric/Noyaux.h"

bool Entier32(double x, int32_t& n) {
  const double r = std::nearbyint(x);
  if (!(std::fabs(r) < 9223372036854775808.0)) return false;
  n = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(r))));
  return true;
}

namespace {
constexpr double nan_ = std::numeric_limits<double>::quiet_NaN();

// A fault that makes the whole evaluation missing (integer division by zero, missing operand).
struct EFauteCalcul {};

inline bool valide(double x) { return x - x == 0.0; }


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
      return a % b;
  }
}

// Numbers and quantities, the most frequent operands, without a call.
inline double Operande(Pelement e) {
  if (e) {
    if (e->TypeElement == Nombre) return e->Valeur;
    if (e->TypeElement == Grandeur && e->Pvar) return e->Pvar->valeurCourante;
  }
  return ValeurElement(e);
}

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

double ValeurIndicee(Pelement e) {
  if (e->IndexLigne) e->Numero = Operande(e->IndexLigne);
  const Tgrandeur* g = e->Pvariab;
  if (!g) throw EFauteCalcul{};
  auto& c = ctx();
  int32_t p = c.pageCourante;
  if (e->indexPage && !ArrondiEntier(Operande(e->indexPage), p)) p = -1;
  const bool pageValide = p >= 1 && p <= c.NbrePages && c.pages[p];
  const bool incert = e->TypeElement == IncertIndicee;
  double v = nan_;
  switch (g->genreG) {
    case Variable: {
      // The row stays a double until it is known to lie within the column.
      const double r = std::nearbyint(e->Numero);
      const TVecteur *col = nullptr, *valeurs = nullptr;
      if (pageValide) {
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
      const bool dansLaPage = pageValide && r >= 0 && r < c.pages[p]->nmes();
      // an uncertainty column not made yet is missing at every row of the page
      if (!col && valeurs && incert && dansLaPage && r < static_cast<double>(valeurs->size())) return nan_;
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

double ValeurEuler(Pelement e) {
  const Tgrandeur* g = e->PvariabE;
  if (!g) throw EFauteCalcul{};
  if (!e->IndexLigneE) return g->valeurCourante;
  auto& c = ctx();
  if (e->indexMod == 0) {
    e->indexMod = -1;
    for (int m = 1; m <= c.NbreModele && m <= 4; ++m)
      if (c.fonctionTheorique[m] && c.fonctionTheorique[m]->addrY == g) e->indexMod = m;
  }
  if (e->indexMod <= 0 || e->indexMod > 4) return nan_;
  int32_t r;
  if (!ArrondiEntier(ValeurElement(e->IndexLigneE), r)) return nan_;
  const TVecteur& serie = c.fonctionTheorique[e->indexMod]->valeurYEuler;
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
  return x - a * std::nearbyint(x / a);
}

double ValeurElement(Pelement e) {
  if (!e) throw EFauteCalcul{};
  switch (e->TypeElement) {
    case Operateur: return ValeurOperateur(e);
    case Fonction: {
      const double x = Operande(e->Operand);
      if (!valide(x)) return nan_;
      if (!e->AdresseF) throw EFauteCalcul{};
      // the commonest kernel without the call
      if (e->CodeF == TCodeFonction::oppose && e->AdresseF == AdresseFonction[TCodeFonction::oppose]) return -x;
      return e->AdresseF(x);
    }
    case Nombre: return e->Valeur;
    case RacineMoinsUn: return 0;
    case Grandeur:
      if (!e->Pvar) throw EFauteCalcul{};
      return e->Pvar->valeurCourante;
    case Incert:
      if (!e->Pvar) throw EFauteCalcul{};
      return e->Pvar->IncertCourante;
    case IfThenElse: {
      const double t = Operande(e->test);
      return t <= 0 ? ValeurElement(e->negatif) : ValeurElement(e->positif);
    }
    case PieceWise:
      // A loop, not a recursion: long chains cost no stack.
      while (e->PWtest) {
        const double t = ValeurElement(e->PWtest);
        if (!(t <= 0)) return ValeurElement(e->PWthen);
        e = e->PWtestElse;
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
inline double ValeurOuNaN(Pelement arbre) {
  try {
    return ValeurElement(arbre);
  } catch (const EMathError&) {
    return nan_;
  } catch (const EFauteCalcul&) {
    return nan_;
  } catch (const std::exception&) {
    return nan_;
  }
}
}  // namespace

double CalculExpression(Pelement arbre) {
  if (!arbre) throw EMathError(MsgFonctionNonInitialisee);
  return ValeurOuNaN(arbre);
}

// (one call less than through CalculExpression: the differential systems call it at every stage of every row)
double CalculAvecMessage(Pelement arbre) {
  if (!arbre) {
    ctx().MessageErreurCalcul = MsgFonctionNonInitialisee;
    return nan_;
  }
  return ValeurOuNaN(arbre);
}

void AffecteValeurLigne(int i) {
  auto& c = ctx();
  const bool si = reglages().UniteSI;
  for (int n = 0; n < c.Variab.Nbre; ++n) {
    Tgrandeur* g = c.grandeurs[c.Variab.index[n]];
    if (!g) continue;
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
  if (Tgrandeur* indice = c.grandeurs[cIndice]) {
    indice->valeurCourante = i;
    indice->IncertCourante = 0;
  }
}

// The page form x(n) reads page n's current value of x; the other column functions are in FonctionsGlb.
double EvalueFonctionGlb(Pelement e) {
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
