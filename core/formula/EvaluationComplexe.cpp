#include "formula/EvaluationComplexe.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "base/Reglages.h"
#include "data/Contexte.h"
#include "formula/Evaluation.h"
#include "formula/Liaison.h"
#include "formula/MessagesFormule.h"
#include "numeric/Noyaux.h"
#include "numeric/Vecteur.h"

namespace {
constexpr double nan_ = std::numeric_limits<double>::quiet_NaN();
constexpr TComplexe Un{1, 0};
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
      if (a == INT32_MIN && b == -1) return Reel(0);
      return Reel(a % b);
  }
}

bool Tient(char16_t op, double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return true;
  switch (op) {
    case u'<': return a < b;
    case u'>': return a > b;
    case u'\u2264': return a <= b;
    default: return a >= b;
  }
}

TComplexe ValeurOperateur(Pelement e) {
  const TComplexe a = CalculComplexe(e->OperG);
  const TComplexe b = CalculComplexe(e->OperD);
  switch (e->CodeOp) {
    case u'+': return ComplexeSomme(a, b);
    case u'-': case u'=': return ComplexeDifference(a, b);
    case u'*': return ComplexeProduit(a, b);
    case u'/': return ComplexeQuotient(a, b);
    case u'^': return ComplexePuissance(a, b);
    case u'<': case u'>': case u'\u2264': case u'\u2265': return Reel(Tient(e->CodeOp, a.reel, b.reel) ? 1 : 0);
    case u'A': case u'O': case u'X': case u'M': return OperateurEntier(e->CodeOp, a.reel, b.reel);
    default: return Manquant;  // no complex form
  }
}

TComplexe ValeurFonction(Pelement e) {
  const TComplexe z = CalculComplexe(e->Operand);
  switch (e->CodeF) {
    case TCodeFonction::absolue: return Reel(ComplexeModule(z));
    case TCodeFonction::oppose: return {-z.reel, -z.imag};
    case TCodeFonction::inverse: return ComplexeQuotient(Un, z);
    case TCodeFonction::Carre: return ComplexeProduit(z, z);
    case TCodeFonction::racine: return ComplexeRacine(z);
    case TCodeFonction::exponentielle: return ComplexeExp(z);
    case TCodeFonction::reelle: return Reel(z.reel);
    case TCodeFonction::imaginaire: return {0, z.imag};
    case TCodeFonction::argument: return Reel(ComplexeArgument(z));
    default: return Reel(e->AdresseF ? e->AdresseF(z.reel) : nan_);
  }
}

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
      if (std::isnan(r)) r = 0.5;
      return Reel(e->CodeFglb == cCreneau ? SignalCreneau(a, b, r) : SignalTriangle(a, b, r));
    }
    case FonctionPage: case grandeurPage: {
      // The operand is a number node by construction; anything else is read through its value.
      int32_t n;
      if (!ArrondiEntier(ReelDe(e->OperandGlb), n)) return Manquant;
      if (e->CodeFglb == FonctionPage) {
        const Tgrandeur* g = c.grandeurs[cIndicePage];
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

int IndexParametre(const std::string& nom) {
  if (nom.empty()) return 0;
  auto& c = ctx();
  for (int i = 1; i <= c.NbreParamNormal() && i <= MaxParam; ++i) {
    const Tgrandeur* p = c.parametres[ParamNormal - ParamGlb][i].get();
    if (p && p->nom == nom) return i;
  }
  return 0;
}

void ParametresDerivee(Pelement degreExpr, Pelement fenetreExpr, int& degre, int& points) {
  const auto& r = reglages();
  degre = r.DeriveeDegre;
  points = r.DeriveeNbrePoints;
  int32_t n;
  if (degreExpr && ArrondiEntier(CalculExpression(degreExpr), n) && n >= 1 && n <= 3) degre = n;
  if (fenetreExpr && ArrondiEntier(CalculExpression(fenetreExpr), n)) {
    if (n % 2 == 0 && n < INT32_MAX) ++n;
    if (n >= 3 && n <= 15) points = n;
  }
}
