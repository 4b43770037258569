// Inference of units over expression trees: bottom-up for quantities, top-down for the open parameters of models.
#include "formula/UniteCalc.h"

#include <cmath>
#include <string>
#include <vector>

#include "base/Reglages.h"
#include "data/Contexte.h"
#include "data/Grandeur.h"
#include "data/TableGrandeurs.h"
#include "text/Utilitaires.h"

namespace {

constexpr double ToleranceEntier = 1e-6;
// Beyond this an exponent changes nothing more: any non-zero unit exponent times it leaves the 8-bit range.
constexpr double ExposantMax = 1000;

// The integer within 1E-6 of x, bounded so that huge exponents convert safely.
bool entierProche(double x, int& n) {
  if (!std::isfinite(x)) return false;
  const double r = std::nearbyint(x);
  if (std::fabs(x - r) > ToleranceEntier) return false;
  n = static_cast<int>(std::fmax(-ExposantMax, std::fmin(ExposantMax, r)));
  return true;
}

bool estParametre(const Tgrandeur* g) { return g && g->genreG >= ParamGlb && g->genreG <= ParamDiff2; }

Tgrandeur* quantiteDe(Pelement e) {
  switch (e->TypeElement) {
    case Grandeur:
    case Incert: return e->Pvar;
    case GrandeurIndicee: return e->Pvariab;
    case grandeurEuler: return e->PvariabE;
    default: return nullptr;
  }
}

// A parameter whose unit the formula fixes: it is no longer open, given or imposed.
void fixeParametre(Tgrandeur& g, const Tunite& u) {
  g.RecopieUnite(u);
  g.UniteImposee = false;
  g.UniteDonnee = false;
  g.Adaptable = false;
}

// Operators whose operands share one unit.
bool memeUnite(char16_t op) {
  switch (op) {
    case u'+': case u'-': case u'<': case u'=': case u'>': case u'\u2264': case u'\u2265':
    case u'A': case u'O': case u'X': case u'M': case u'#': case u'@':
      return true;
    default:
      return false;
  }
}

Tgrandeur* premiereQuantite() { return ctx().grandeurs[0]; }

}  // namespace


void TuniteCalc::prendQuantite(const Tgrandeur* g) {
  if (!g) return;
  SetNomUnite(g->nomUnite());
  setPuissance(g->puissance);
  Dimension = g->Dimension;
  DimensionPart = g->DimensionPart;
  Correct = g->Correct;
  Adaptable = g->Adaptable;
  UniteImposee = g->UniteImposee;
  PrefixeImpose = g->PrefixeImpose;
  UniteDonnee = g->UniteDonnee;
}

// Numbers and most functions: the unit of pure numbers. The name of self is kept: self may be a quantity.
void TuniteCalc::sansDimension() { RecopieUnite(UniteNulle()); }

void TuniteCalc::uniteAngle() { RecopieUnite(UnitesNommeesAutres()[reglages().AngleEnDegre ? 5 : 1]); }  // ° or rad

void TuniteCalc::CalcUnite(Pelement e) {
  if (!e) return;
  switch (e->TypeElement) {
    case Operateur: operateur(e); break;
    case Fonction: fonction(e); break;
    case Nombre: sansDimension(); break;
    case Grandeur:
    case GrandeurIndicee:
    case grandeurEuler:
    case Incert: prendQuantite(quantiteDe(e)); break;
    case IfThenElse: {
      TuniteCalc a, b;
      a.CalcUnite(e->positif);
      b.CalcUnite(e->negatif);
      VerifUniteEgale(a, b);
      break;
    }
    case PieceWise: morceaux(e); break;
    case FonctionGlb: fonctionGlb(e); break;
    default: break;
  }
}

void TuniteCalc::operateur(Pelement e) {
  TuniteCalc a, b;
  a.CalcUnite(e->OperG);
  b.CalcUnite(e->OperD);
  const char16_t op = e->CodeOp;
  if (memeUnite(op)) {
    VerifUniteEgale(a, b);
    // a parameter added to a length becomes a length
    if (e->OperG && e->OperG->TypeElement == Grandeur && estParametre(e->OperG->Pvar)) fixeParametre(*e->OperG->Pvar, a);
    if (e->OperD && e->OperD->TypeElement == Grandeur && estParametre(e->OperD->Pvar)) fixeParametre(*e->OperD->Pvar, b);
    return;
  }
  switch (op) {
    case u'&':
      VerifUniteEgale(a, b);
      if (Correct) uniteAngle();
      break;
    case u'*': AdUnite('+', a, b); break;
    case u'/': AdUnite('-', a, b); break;
    case u'^': puissanceDe(a, e->OperD); break;
    default: break;
  }
}

void TuniteCalc::puissanceDe(const Tunite& base, Pelement exposant) {
  if (!exposant || exposant->TypeElement != Nombre) setErreurUnite();
  const double v = exposant->Valeur;
  int n = 0;
  if (entierProche(v, n)) {
    MulUnite('*', base, n);
  } else if (entierProche(1 / v, n) && n != 0) {
    // x^10000000.5: 1/v rounds to 0, no root can be taken
    MulUnite('/', base, n);
  } else {
    setErreurUnite();
  }
}

void TuniteCalc::fonction(Pelement e) {
  using enum TCodeFonction;
  CalcUnite(e->Operand);
  switch (e->CodeF) {
    case absolue: case oppose: case entier: case fractionnaire: case reelle: case imaginaire:
      break;
    case inverse: InverseUnite(); break;
    case Carre: MulUnite('*', *this, 2); break;
    case racine: MulUnite('/', *this, 2); break;
    case aleatoire:
    case CodeBruit:
      if (Correct) Adaptable = true;
      break;
    case ArcTangente: case ArcSinus: case arcCosinus: case argument:
      uniteAngle();
      break;
    default: sansDimension(); break;  // no condition on the argument of a transcendental function
  }
}

// A PIECEWISE chain, link by link from the default value back to the first: every value has the unit of the rest.
void TuniteCalc::morceaux(Pelement e) {
  std::vector<Pelement> liens;
  Pelement l = e;
  while (l && l->TypeElement == PieceWise && l->PWthen) {
    liens.push_back(l);
    l = l->PWtestElse;
  }
  TuniteCalc reste;
  reste.CalcUnite(l && l->TypeElement == PieceWise ? l->PWtestElse : l);
  for (auto it = liens.rbegin(); it != liens.rend(); ++it) {
    TuniteCalc valeur, r;
    valeur.CalcUnite((*it)->PWthen);
    r.VerifUniteEgale(valeur, reste);
    reste.RecopieUnite(r);
  }
  RecopieUnite(reste);
}

void TuniteCalc::fonctionGlb(Pelement e) {
  TuniteCalc a, b, x, y;
  switch (e->CodeFglb) {
    case Minimum: case Maximum: case MoyenneAll: case MoyenneFFT: case Somme: case SommeFFT: case EcartType:
    case IntegraleMuette:
      CalcUnite(e->OperandGlb);
      break;
    case Position: case Moyenne: case Efficace: case EfficaceAll: case Initial: case Origine: case Filtrage:
    case Enveloppe: case Harmonique: case LissageGlissant: case LissageCentre: case RetardCorr: case PhaseContinue:
      prendQuantite(e->varx);
      break;
    case Surface:
      x.prendQuantite(e->varx);
      y.prendQuantite(e->vary);
      AdUnite('+', x, y);
      break;
    case Pente:
    case TCodeFonctionGlb::Derivee: {
      x.prendQuantite(e->varx);
      y.prendQuantite(e->vary);
      Tunite d;
      d.UniteDerivee(x, y, 0, 0);
      RecopieUnite(d);
      break;
    }
    case DeriveeSeconde:
      x.prendQuantite(e->varx);
      y.prendQuantite(e->vary);
      a.AdUnite('-', y, x);
      AdUnite('-', a, x);
      break;
    case Integrale:
    case IntegraleDefinie:
      a.CalcUnite(e->OperandGlb);
      x.prendQuantite(e->varx);
      AdUnite('+', a, x);
      break;
    case EquaDiff1:
      a.CalcUnite(e->OperandGlb);
      x.prendQuantite(premiereQuantite());
      AdUnite('+', a, x);
      break;
    case EquaDiff2:
      a.CalcUnite(e->OperandGlb);
      x.prendQuantite(premiereQuantite());
      b.MulUnite('*', x, 2);
      AdUnite('+', a, b);
      break;
    case Frequence:
    case FrequenceInstantanee:
      prendQuantite(premiereQuantite());
      InverseUnite();
      break;
    case TCodeFonctionGlb::Phase: uniteAngle(); break;
    case DefinitionFiltre:
    case CodeCorrelation: sansDimension(); break;
    case RmsInstantanee: case cCnp: case cCreneau: case cTriangle: case Equation: case cPoisson: case cGauss:
    case cBinomial: case cBessel: case cPeigne: case cPhaseModulo: case dGaussMean: case dGaussSigma:
    case grandeurPage:
      // self must be dimensionless or open, and becomes dimensionless
      a.sansDimension();
      VerifUniteEgale(a, *this);
      break;
    case FonctionPage:
    case PythonVar:
    case PythonConst: break;
  }
}

namespace {

void propageOperateur(Pelement e, const Tunite& U) {
  const char16_t op = e->CodeOp;
  if (memeUnite(op)) {
    PropageUniteParam(e->OperG, U);
    PropageUniteParam(e->OperD, U);
    return;
  }
  if (op == u'*' || op == u'/') {
    TuniteCalc a, b, w;
    a.CalcUnite(e->OperG);
    b.CalcUnite(e->OperD);
    if (!a.Correct) a.setErreurUnite();
    if (!b.Correct) b.setErreurUnite();
    if (a.Adaptable == b.Adaptable) return;
    if (a.Adaptable) {
      w.AdUnite(op == u'*' ? '-' : '+', U, b);  // U ÷ b, or U × b for a quotient
      PropageUniteParam(e->OperG, w);
      PropageUniteParam(e->OperD, b);
    } else {
      if (op == u'*') w.AdUnite('-', U, a);
      else w.AdUnite('-', a, U);
      PropageUniteParam(e->OperD, w);
      PropageUniteParam(e->OperG, a);
    }
    return;
  }
  if (op == u'^') {
    int n = 0;
    if (e->OperD && e->OperD->TypeElement == Nombre && entierProche(e->OperD->Valeur, n)) {
      TuniteCalc w;
      // x^0 says nothing about the unit of x: no root of order 0 is taken
      if (n == 0) w.setErreurUnite();
      w.MulUnite('/', U, n);
      PropageUniteParam(e->OperG, w);
    } else {
      PropageUniteParam(e->OperD, UniteNulle());
      PropageUniteParam(e->OperG, U);
    }
  }
  // '&' gives an angle whatever its operands: nothing to pass on
}

void propageFonction(Pelement e, const Tunite& U) {
  TuniteCalc w;
  w.RecopieUnite(U);
  w.UniteDonnee = false;
  using enum TCodeFonction;
  switch (e->CodeF) {
    case absolue: case oppose: case entier: case fractionnaire: case reelle: case imaginaire:
      break;
    case inverse: w.InverseUnite(); break;
    case Carre: w.MulUnite('/', w, 2); break;
    case racine: w.MulUnite('*', w, 2); break;
    case sinus: case cosinus: case tangente:
      w.RecopieUnite(UnitesNommeesAutres()[reglages().AngleEnDegre ? 5 : 1]);
      break;
    default: w.Init(); break;
  }
  PropageUniteParam(e->Operand, w);
}

}  // namespace

void PropageUniteParam(Pelement e, const Tunite& U) {
  while (e) {
    switch (e->TypeElement) {
      case Operateur: propageOperateur(e, U); return;
      case Fonction: propageFonction(e, U); return;
      case Grandeur:
      case GrandeurIndicee:
      case grandeurEuler: {
        Tgrandeur* g = quantiteDe(e);
        if (estParametre(g)) fixeParametre(*g, U);
        return;
      }
      case IfThenElse:
        PropageUniteParam(e->positif, U);
        PropageUniteParam(e->negatif, U);
        return;
      case PieceWise:
        // down the chain without recursion
        PropageUniteParam(e->PWthen, U);
        e = e->PWtestElse;
        break;
      case FonctionGlb:
        if (e->CodeFglb == EquaDiff1 || e->CodeFglb == EquaDiff2) PropageUniteParam(e->OperandGlb, U);
        return;
      default: return;
    }
  }
}

void SetUnite(Tgrandeur& g) {
  Tfonction* f = g.fonct.get();
  const TgenreCalcul genre = f ? f->genreC : g_experimentale;
  const Tunite avant = g;
  try {
    if (genre == g_experimentale) {
      // x0 has the unit of x
      if (VersUtf32(g.nom).size() >= 2 && g.nom.back() == '0') {
        const TcodeGrandeur code = IndexNomGrandeur(g.nom.substr(0, g.nom.size() - 1));
        const Tgrandeur* x = code != grandeurInconnue ? ctx().grandeurs[code] : nullptr;
        if (x && x != &g) g.RecopieUnite(*x);
      }
      return;
    }
    if (genre == g_forward || genre == g_texte) return;
    if (genre == g_diff2 && f->addrYp) f->addrYp->Adaptable = true;
    TuniteCalc w;
    w.CalcUnite(f->calcul);
    g.prendExposants(w);
    // the text °C is chosen from this flag; without it a temperature in °C would read as kelvins
    g.isCelsius = w.isCelsius;
    g.UniteDonnee = false;
    if (w.UniteImposee && !w.PrefixeImpose) {
      g.SetNomUnite(w.nomUnite());
      g.UniteImposee = true;
      g.PrefixeImpose = false;
    } else if (reglages().UniteSI) {
      // values are computed in coherent units: the text names the coherent unit (m rather than km)
      g.puissance = 0;
      g.coeffSI = 1;
      g.UniteImposee = false;
      g.PrefixeImpose = false;
      const std::string texte = g.NomAff(0);
      // a text shown only (mmol/L s⁻¹, whose blank the parser drops) is kept without being read
      Tunite lu;
      lu.SetNomUnite(texte);
      if (UnitesIdentiques(lu, g) && lu.sansDim == g.sansDim) g.SetNomUnite(texte);
      else g.imposeNomUnite(texte);
    } else {
      g.UniteImposee = w.UniteImposee;
      g.PrefixeImpose = w.PrefixeImpose;
      g.imposeNomUnite(w.UniteImposee ? w.nomUnite() : g.NomAff(0));
      g.Adaptable = false;
    }
    g.UniteDonnee = false;
  } catch (const std::exception&) {
    // EUniteError above all: the unit is invalid, no message, and the rest as it was
    static_cast<Tunite&>(g) = avant;
    g.Correct = false;
  }
}
