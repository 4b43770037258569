/*
 * Builds the derivative of a compiled expression tree as a new tree, and combines such derivatives
 * into the equations that differential and implicit models need for their parameters. Derive
 * chooses a rule by node kind and recurses through the operator, function and FonctionGlb rules,
 * copying the parts of the source it reuses so that the source stays intact. A zero derivative is
 * recognised by comparing the pointer with elementZero, which drops useless factors early.
 * DeriveePartielle also collects the codes the result reads, while the Genere routines build the
 * tree held in eq into a larger one and put that in its place.
 */
#include "formula/Derivation.h"

#include <cmath>
#include <numbers>

#include "base/Reglages.h"
#include "data/Contexte.h"
#include "data/Liaison.h"
#include "data/TableGrandeurs.h"

namespace {
using enum TCodeFonction;

// 180/π as the derivative of the angle between two vectors has always carried it: rounded to single precision.
constexpr double degreParRadianSimple = 57.295780181884766;

// The rules below use u and v several times in one result; each use goes through a copy so that
// the result does not hang on to nodes of the source tree.
Pelement C(Pelement e) { return CopieArbre(e); }
Pelement S(char16_t op, Pelement a, Pelement b) { return OperateurSimplifie(op, a, b); }
Pelement N(char16_t op, Pelement a, Pelement b) { return NouvelOperateur(op, a, b); }
Pelement F(TCodeFonction code, Pelement u) { return FonctionSimplifiee(code, u); }
Pelement P(TCodeFonction code, Pelement u) { return NouvelleFonction(code, u); }

// The user's angle unit per radian, as a node (180/π in degrees).
Pelement degreParRadian() { return P(UtilisateurToRadian, elementUn); }

// True only when the whole node is the quantity x; an expression that merely contains x does not
// qualify.
bool estGrandeurSur(Pelement e, const Tgrandeur* x) { return e && e->TypeElement == Grandeur && e->Pvar == x; }

// d(code(u))/du for the node f = code(u); nullptr for the functions without a derivative rule (0).
Pelement facteurBrut(TCodeFonction code, Pelement u, Pelement f) {
  switch (code) {
    // The exponential is its own derivative, so the node itself is copied instead of being rebuilt
    // from u.
    case exponentielle: return C(f);
    case absolue: return P(signe, C(u));
    // -1/u²: for u = 2 the factor is -0.25.
    case inverse: return F(oppose, F(inverse, F(Carre, C(u))));
    case ArcTangente: return P(inverse, S(u'+', elementUn, P(Carre, C(u))));
    case entier:
    case fractionnaire:
    case SexaToDeci: return elementUn;
    case Carre: return N(u'*', elementDeux, C(u));
    // 1/(2·√u): for u = 9 the factor is 1/6.
    case racine: return F(inverse, N(u'*', elementDeux, F(racine, C(u))));
    case lognep: return F(inverse, C(u));
    case logdec: return N(u'/', NouveauNombre(1 / std::numbers::ln10), C(u));
    case sinus: return P(cosinus, C(u));
    case cosinus: return P(oppose, P(sinus, C(u)));
    case tangente: return S(u'+', elementUn, P(Carre, P(tangente, C(u))));
    case sinusCardinal: return P(derSinCardinal, C(u));
    case errorFunction:
      // (2/√π)·exp(-u²), about 1.128 at u = 0.
      return N(u'*', NouveauNombre(2 / std::sqrt(std::numbers::pi)), P(exponentielle, P(oppose, P(Carre, C(u)))));
    case ArcSinus: return P(inverse, F(racine, S(u'-', elementUn, P(Carre, C(u)))));
    case arcCosinus: return P(oppose, P(inverse, F(racine, S(u'-', elementUn, P(Carre, C(u))))));
    case CosHyper: return P(sinHyper, C(u));
    case sinHyper: return P(CosHyper, C(u));
    case tanHyper: return P(inverse, P(Carre, P(CosHyper, C(u))));
    default: return nullptr;
  }
}
}  // namespace

// Takes the radian rule from facteurBrut, then corrects it for the angle unit. The result is the
// outer factor alone: the caller still has to multiply it by the derivative of the operand, as
// deriveFonction does.
Pelement FacteurDerivee(Pelement f, bool angleLuAuCalcul) {
  const Pelement u = f->Operand;
  Pelement g = facteurBrut(f->CodeF, u, f);
  if (g && (angleLuAuCalcul || reglages().AngleEnDegre)) {
    // A direct function receives its angle in the user's unit, so its slope is divided by 180/π;
    // an inverse one returns an angle, so its slope is multiplied. In degrees, the slope of the
    // sine at 60 is 0.5/57.2958, about 0.00873 per degree.
    switch (f->CodeF) {
      case sinus: case cosinus: case tangente: case sinusCardinal: g = S(u'/', g, degreParRadian()); break;
      case ArcTangente: case ArcSinus: case arcCosinus: g = S(u'*', g, degreParRadian()); break;
      default: break;
    }
  }
  return g;
}

namespace {

// Chain rule: derivative of the operand times the factor of the function. oppose has no entry in
// facteurBrut and is handled first, by negating du directly.
Pelement deriveFonction(Pelement e, const Tgrandeur* x) {
  Pelement du = Derive(e->Operand, x);
  if (e->CodeF == oppose) return F(oppose, du);
  if (du == elementZero) return du;  // the factor would only be built to be freed
  Pelement g = FacteurDerivee(e);
  if (!g) {
    // Without a rule the derivative is 0, and du, already built, has to be released because
    // nothing will take it over.
    LibereElement(du);
    return elementZero;
  }
  return S(u'*', du, g);
}

Pelement deriveOperateur(Pelement e, const Tgrandeur* x) {
  Pelement u = e->OperG, v = e->OperD;
  switch (e->CodeOp) {
    case u'+': case u'-': case u'#': case u'@': case u'<': case u'>': case u'=': case u'\u2264': case u'\u2265':
    case u'A': case u'O': case u'X': case u'M':
      return S(e->CodeOp, Derive(u, x), Derive(v, x));
    case u'*': return S(u'+', S(u'*', C(u), Derive(v, x)), S(u'*', C(v), Derive(u, x)));
    case u'/':
      // (v·u' - u·v')/v²: for 1/x this gives (x·0 - 1·1)/x², that is -1/x².
      return S(u'/', S(u'-', S(u'*', C(v), Derive(u, x)), S(u'*', C(u), Derive(v, x))), F(Carre, C(v)));
    case u'^': {
      Pelement dv = Derive(v, x), du = Derive(u, x);
      // d(u^v) = v'·ln(u)·u^v + u'·v·u^(v-1). When the exponent does not depend on x, the
      // logarithm is not built at all, so x^3 gives 3·x^2 and remains usable for a negative x,
      // where ln(x) has no real value.
      Pelement terme1 = S(u'*', dv, dv == elementZero ? elementZero : S(u'*', P(lognep, C(u)), C(e)));
      Pelement terme2 = du == elementZero ? elementZero
                                          : S(u'*', S(u'*', du, C(v)), S(u'^', C(u), S(u'-', C(v), elementUn)));
      return S(u'+', terme1, terme2);
    }
    case u'&': {
      // The rule is that of the angle arctan(u/v): (v·u' - u·v')/(u² + v²). For u = x and v = 1 it
      // reduces to 1/(x² + 1).
      Pelement num = S(u'-', S(u'*', C(v), Derive(u, x)), S(u'*', C(u), Derive(v, x)));
      if (num == elementZero) return num;
      Pelement k = F(inverse, N(u'+', F(Carre, C(u)), F(Carre, C(v))));
      Pelement r = S(u'*', num, k);
      if (reglages().AngleEnDegre) r = S(u'*', r, NouveauNombre(degreParRadianSimple));
      return r;
    }
    default: return elementZero;
  }
}

Pelement deriveFonctionGlb(Pelement e, const Tgrandeur* x) {
  switch (e->CodeFglb) {
    case Equation: case EquaDiff1: case EquaDiff2: return Derive(e->OperandGlb, x);
    case Integrale: return C(e->OperandGlb);
    case cPoisson:
      if (!estGrandeurSur(e->OperandGlb, x)) return elementZero;
      // With mean μ and count n held by varx, dP/dμ = P·(n/μ - 1): for n = 3 and μ = 2 the factor
      // is 0.5.
      return N(u'*', C(e), N(u'-', N(u'/', NouvelleGrandeur(e->varx), NouvelleGrandeur(e->OperandGlb->Pvar)),
                              elementUn));
    case cGauss: {
      TCodeFonctionGlb code;
      Pelement d;
      // OperandGlb is tested before OperandDebut, so a quantity used in both places follows the
      // dGaussMean rule. In either case d is 1, the derivative of a quantity with respect to
      // itself.
      if (estGrandeurSur(e->OperandGlb, x)) {
        code = dGaussMean;
        d = Derive(e->OperandGlb, x);
      } else if (estGrandeurSur(e->OperandDebut, x)) {
        code = dGaussSigma;
        d = Derive(e->OperandDebut, x);
      } else {
        return elementZero;
      }
      return S(u'*', d, NouvelleFonctionGlb(code, C(e->OperandGlb), C(e->OperandDebut), nullptr, e->varx, nullptr));
    }
    default: return elementZero;
  }
}

void marque(const Tgrandeur* g, TsetGrandeur& depend) {
  if (!g) return;
  TcodeGrandeur code = CodeGrandeur(g);
  // A quantity whose code is not found through its pointer is looked up by name; the range test
  // then keeps an unknown code out of the set.
  if (code == grandeurInconnue) code = IndexNom(g->nom);
  if (code >= 0 && code < static_cast<int>(depend.size()) && code != grandeurInconnue) depend.set(code);
}

void equaSensibilite(TCodeFonctionGlb code, Pelement somme, Pelement& eq) {
  // The old eq becomes the second term of the sum before the variable is overwritten, so the
  // caller must not keep another owner for it.
  eq = NouvelleFonctionGlb(code, S(u'+', somme, eq), nullptr, nullptr, nullptr, nullptr);
}

Tgrandeur* sensibilite(TgenreGrandeur genre, TCodeParam k) {
  // Valid indices run from 1 to MaxParam; the test comes before the table is read.
  if (k < 1 || k > MaxParam) return nullptr;
  return ctx().parametres[genre - ParamGlb][k].get();
}
}  // namespace

Pelement Derive(Pelement e, const Tgrandeur* x) {
  if (!e) return elementZero;
  switch (e->TypeElement) {
    case Grandeur: return e->Pvar == x ? elementUn : elementZero;
    case GrandeurIndicee: return e->Pvariab == x && e->IndexLigne ? elementUn : elementZero;
    // The condition is copied, not derived: the result switches branches exactly where the
    // original does.
    case IfThenElse: return NouveauIfThenElse(C(e->test), Derive(e->positif, x), Derive(e->negatif, x));
    case PieceWise:
      // A missing PWthen stays missing, whereas a missing PWtestElse comes back from Derive as the
      // 0 node.
      return NouveauPieceWise(C(e->PWtest), e->PWthen ? Derive(e->PWthen, x) : nullptr, Derive(e->PWtestElse, x));
    case Operateur: return deriveOperateur(e, x);
    case Fonction: return deriveFonction(e, x);
    case FonctionGlb: return deriveFonctionGlb(e, x);
    default: return elementZero;
  }
}

// Adds to depend without clearing it, so several trees can be accumulated in one set. The last
// child is followed by the loop rather than by recursion, which limits the stack depth on long
// right-hand chains.
void DependancesArbre(Pelement e, TsetGrandeur& depend) {
  while (e) {
    switch (e->TypeElement) {
      case Grandeur:
      case Incert: marque(e->Pvar, depend); return;
      case GrandeurIndicee: marque(e->Pvariab, depend); return;
      case grandeurEuler: marque(e->PvariabE, depend); return;
      case Operateur:
        DependancesArbre(e->OperG, depend);
        e = e->OperD;
        break;
      case Fonction: e = e->Operand; break;
      case IfThenElse:
        DependancesArbre(e->test, depend);
        DependancesArbre(e->positif, depend);
        e = e->negatif;
        break;
      case PieceWise:
        DependancesArbre(e->PWtest, depend);
        DependancesArbre(e->PWthen, depend);
        e = e->PWtestElse;
        break;
      case FonctionGlb: e = e->OperandGlb; break;
      default: return;
    }
  }
}

void DeriveePartielle(const Tfonction& f, const Tgrandeur* x, Pelement& arbre, TsetGrandeur& depend) {
  depend.reset();
  // The old tree goes before f.calcul is read, so arbre must not be that same tree. With no
  // compiled tree, depend is left empty.
  LibereElement(arbre);
  if (!f.calcul) return;
  arbre = Derive(f.calcul, x);
  DependancesArbre(arbre, depend);
}

void GenereEquaSensibilite1(Pelement dfdy, Pelement& eq, TCodeParam k) {
  // For y' = -k·y, dfdy is -k and eq enters as -y; the operand becomes (-k)·s + (-y).
  Pelement s = S(u'*', C(dfdy), NouvelleGrandeur(sensibilite(ParamDiff1, k)));
  equaSensibilite(EquaDiff1, s, eq);
}

void GenereEquaSensibilite2(Pelement dfdy, Pelement dfdyp, Pelement& eq, TCodeParam k) {
  // For y'' = -k·y - c·y' and parameter k, the operand becomes (-k)·s + (-c)·s' + (-y).
  Pelement s = S(u'+', S(u'*', C(dfdy), NouvelleGrandeur(sensibilite(ParamDiff1, k))),
                 S(u'*', C(dfdyp), NouvelleGrandeur(sensibilite(ParamDiff2, k))));
  equaSensibilite(EquaDiff2, s, eq);
}

void GenereDeriveeImplicite(Pelement dFdy, Pelement& eq) {
  // For F = y² - p, eq enters as -1 and dFdy is 2·y, which gives 1/(2·y). eq is taken into the new
  // tree, dFdy is only copied.
  eq = F(oppose, S(u'/', eq, C(dFdy)));
}
