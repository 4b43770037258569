/*
 * Classifies compiled formula trees, records which quantities they read and writes them back as
 * numeric text. genreFonction gives a column function at the root its own genreC and sends other
 * trees through a Classement walk. SetDependF stores the slots a formula reads in depend; the
 * recurrence test and ChercheDebutDepend then read the depend sets of other quantities, so those
 * must have been filled earlier. The functions recurse over Telement nodes and take a null child
 * as an empty subtree. The text functions fetch parameter values from the current page in ctx().
 */
#include "formula/AnalyseExpression.h"

#include <bitset>

#include "data/Contexte.h"
#include "data/Liaison.h"
#include "data/TableGrandeurs.h"
#include "data/TexteParametres.h"
#include "formula/Compilation.h"
#include "formula/Derivation.h"
#include "formula/Modele.h"
#include "text/FormatNombre.h"

namespace {
// Keeps the stronger kind: Variable over Constante over ConstanteGlb. Numbers and null subtrees
// count as ConstanteGlb and so change nothing: 2*a with a model parameter a is Constante, and
// multiplying it by a variable makes it Variable.
TgenreGrandeur Combine(TgenreGrandeur a, TgenreGrandeur b) {
  if (a == Variable || b == Variable) return Variable;
  if (a == Constante || b == Constante) return Constante;
  return ConstanteGlb;
}

TgenreGrandeur GenreQuantite(const Tgrandeur* g) {
  if (!g) return ConstanteGlb;
  switch (g->genreG) {
    case ParamGlb: return ConstanteGlb;
    case ParamNormal: case ParamDiff1: case ParamDiff2: return Constante;
    case Variable: return Variable;
    case Constante: return Constante;
    default: return ConstanteGlb;  // global constants and loop indices
  }
}

// Null gives false, so a column function without varx is handled like one on a variable: Equation,
// whose varx is null, comes out as Variable.
bool EstConstanteOuParametre(const Tgrandeur* g) { return g && g->genreG != Variable; }

// One walk over one formula. The flags build up across the whole tree and are not reset, so each
// formula needs a fresh instance, and recurrence may be read only once Classe has returned.
class Classement {
public:
  Classement(Tfonction& f) : f_(f), defini_(CodeGrandeur(f.addrY)) {}

  TgenreGrandeur Classe(Pelement e) {
    if (!e) return ConstanteGlb;
    switch (e->TypeElement) {
      case Operateur: return Combine(Classe(e->OperG), Classe(e->OperD));
      case Fonction: return Classe(e->Operand);
      case IfThenElse: return Combine(Classe(e->test), Combine(Classe(e->positif), Classe(e->negatif)));
      case PieceWise: return Combine(Classe(e->PWtest), Combine(Classe(e->PWthen), Classe(e->PWtestElse)));
      case Grandeur: case Incert: return GenreQuantite(e->Pvar);
      case grandeurEuler: return GenreQuantite(e->PvariabE);
      case GrandeurIndicee: return Indicee(e);
      case FonctionGlb: return Glb(e);
      default: return ConstanteGlb;
    }
  }

  bool recurrence = false;

private:
  // Without a line index an indexed variable counts as Constante, with one as Variable. On the way
  // the shape of the index decides whether the formula is a recurrence, to be computed row by row.
  TgenreGrandeur Indicee(Pelement e) {
    const Tgrandeur* g = e->Pvariab;
    if (!g || g->genreG != Variable) return ConstanteGlb;
    if (!e->IndexLigne) return Constante;
    const Pelement ligne = e->IndexLigne;
    const TcodeGrandeur code = CodeGrandeur(g);
    // The bare loop index, as in x[i], means a recurrence only if x may itself need the quantity
    // being defined: its slot is not before the defined one, or its depend set contains it. When
    // slot 5 is defined, reading slot 7 at [i] is a recurrence, while reading slot 3 is one only
    // if slot 3 depends on 5.
    if (candidat_ && !vu_ && ligne->TypeElement == Grandeur && CodeGrandeur(ligne->Pvar) == cIndice) {
      const bool flag = code >= defini_ || (defini_ < NbreSlots && g->fonct->depend.test(defini_)) || vu_;
      recurrence = flag;
      vu_ = flag;
    }
    const bool operateur = ligne->TypeElement == Operateur;
    // An index such as i+1 reads ahead. It cancels the recurrence for good, since the tests that
    // could set it again require candidat_.
    if (candidat_ && operateur && ligne->CodeOp == u'+') {
      candidat_ = false;
      recurrence = false;
    }
    // An index such as i-1 reads an earlier row, whichever variable it is applied to. Only the
    // root operator of the index counts, so x[2*i] changes nothing here.
    if (!recurrence && candidat_ && operateur && ligne->CodeOp == u'-') recurrence = true;
    vu_ = vu_ || g == f_.addrY;
    return Variable;
  }

  TgenreGrandeur Glb(Pelement e) {
    switch (e->CodeFglb) {
      case Minimum: case MoyenneAll: case MoyenneFFT: case Somme: case SommeFFT: case EcartType: case Maximum: {
        // An aggregate takes away the variation along the rows: the mean of a variable is
        // Constante, that of a parameter ConstanteGlb. The operand's own kind is kept in typeGlb.
        // The operand is either a tree or, without one, the quantity in varx.
        const TgenreGrandeur k = e->OperandGlb ? Classe(e->OperandGlb) : GenreQuantite(e->varx);
        e->typeGlb = k;
        return k == Variable ? Constante : ConstanteGlb;
      }
      case Position: case Moyenne: case Efficace: case EfficaceAll: case Initial: case Frequence:
      case RmsInstantanee: case Phase: case Pente: case Origine: case Surface: case grandeurPage:
        f_.ContientCalculGlb = true;
        return EstConstanteOuParametre(e->varx) ? ConstanteGlb : Constante;
      case Equation:
        f_.ContientCalculGlb = true;
        return EstConstanteOuParametre(e->varx) ? Constante : Variable;
      case IntegraleDefinie: return Constante;
      case IntegraleMuette:
        return Combine(Classe(e->OperandGlb), Combine(Classe(e->OperandDebut), Classe(e->OperandFin)));
      case PythonVar: return Variable;
      case PythonConst: return Constante;
      default:
        f_.ContientCalculGlb = true;
        return Variable;
    }
  }

  Tfonction& f_;
  TcodeGrandeur defini_;
  bool candidat_ = true, vu_ = false;
};

// Finds the slot by name, not through the pointer. The range check is needed because bitset::set
// throws on a position outside the set.
void AjouteCode(TsetGrandeur& s, const Tgrandeur* g) {
  if (!g) return;
  const TcodeGrandeur k = IndexNom(g->nom);
  if (k >= 0 && k < NbreSlots) s.set(k);
}

void Dependances(Pelement e, TsetGrandeur& s) {
  if (!e) return;
  switch (e->TypeElement) {
    case Grandeur: case Incert: AjouteCode(s, e->Pvar); break;
    case GrandeurIndicee: AjouteCode(s, e->Pvariab); break;
    case grandeurEuler: AjouteCode(s, e->PvariabE); break;
    case Operateur:
      Dependances(e->OperG, s);
      Dependances(e->OperD, s);
      break;
    case Fonction: Dependances(e->Operand, s); break;
    case IfThenElse:
      Dependances(e->test, s);
      Dependances(e->positif, s);
      Dependances(e->negatif, s);
      break;
    case PieceWise:
      Dependances(e->PWtest, s);
      Dependances(e->PWthen, s);
      Dependances(e->PWtestElse, s);
      break;
    case FonctionGlb: {
      AjouteCode(s, e->varx);
      AjouteCode(s, e->vary);
      const TCodeFonctionGlb c = e->CodeFglb;
      switch (c) {
        case cCnp: case cCreneau: case cTriangle: case Filtrage: case Equation: case EquaDiff1: case EquaDiff2:
        case Integrale: case IntegraleDefinie: case IntegraleMuette: case cBessel: case cPeigne:
          Dependances(e->OperandGlb, s);
          break;
        default: break;
      }
      switch (c) {
        case cCnp: case cCreneau: case cTriangle: case Equation: case cBessel: case cPeigne:
          Dependances(e->OperandDebut, s);
          break;
        default: break;
      }
      if (c == cCreneau || c == cTriangle) Dependances(e->OperandFin, s);
      break;
    }
    default: break;
  }
}

// Takes the minimum over the variables read, starting from grandeurInconnue, which therefore
// remains when none is found. If z reads y in slot 4 and y is computed from the experimental x in
// slot 1, the result for z is 1.
TcodeGrandeur DebutDepend(const Tfonction& f, std::bitset<NbreSlots>& vus) {
  auto& c = ctx();
  TcodeGrandeur r = grandeurInconnue;
  for (int i = 0; i < c.NbGrandeurs; ++i) {
    if (!f.depend.test(i) || vus.test(i)) continue;
    const Tgrandeur* g = c.grandeurs[i];
    if (!g || g->genreG != Variable) continue;
    // Marked before the recursion, so that two quantities defined through each other cannot
    // recurse for ever.
    vus.set(i);
    const TcodeGrandeur k = g->fonct->genreC != g_experimentale ? DebutDepend(*g->fonct, vus) : i;
    if (k < r) r = k;
  }
  return r;
}

// Takes the pointer by reference so that the replacement lands in the parent's own field. Only
// plain Grandeur nodes are replaced; an indexed x[i-1] keeps pointing to x.
void Substitue(Pelement& e, const Tgrandeur* x) {
  if (!e || EstElementPartage(e)) return;
  if (e->TypeElement == Grandeur && e->Pvar == x) {
    // Copied before the release, because x's tree may be the very one being changed. The copy is
    // not searched in turn, so a definition that mentions x does not expand without end.
    Pelement copie = CopieArbre(x->fonct->calcul);
    LibereElement(e);
    e = copie;
    return;
  }
  // The list holds the children of all node types at once and relies on the pointers a node does
  // not use being null.
  for (Pelement* p : {&e->OperG, &e->OperD, &e->Operand, &e->test, &e->positif, &e->negatif, &e->PWtest,
                      &e->PWthen, &e->PWtestElse, &e->OperandGlb, &e->OperandDer, &e->OperandDebut, &e->OperandFin,
                      &e->IndexLigne, &e->indexPage, &e->IndexLigneE, &e->Istart, &e->Iend})
    Substitue(*p, x);
}

bool EstParametreModele(const Tgrandeur* g) { return g && g->genreG == ParamNormal; }
int IndexParametre(const Tgrandeur* g) { return g->indexG - BaseParam(ParamNormal); }

bool EstAdditif(Pelement e) {
  return e && e->TypeElement == Operateur && (e->CodeOp == u'+' || e->CodeOp == u'-');
}

std::string TexteOperateur(Pelement e) {
  std::string g = TexteNumerique(e->OperG);
  std::string d = TexteNumerique(e->OperD);
  const char16_t op = e->CodeOp;
  // A sum under a product or a power needs parentheses: a+b times c gives (a + b)·c. A sum in an
  // exponent needs none, since the braces added below enclose it.
  if (EstAdditif(e->OperG) && (op == u'*' || op == u'^')) g = "(" + g + ")";
  if (EstAdditif(e->OperD) && op == u'*') d = "(" + d + ")";
  switch (op) {
    case u'*': return DiviseurInverse(e->OperD) ? g + "/" + d : g + "·" + d;
    // A right-hand text that starts with a minus brings its own sign: with -3 on the right, 2 + -3
    // is written "2 -3", and the next case turns 2 - -3 into "2 + 3".
    case u'+': return !d.empty() && d[0] == '-' ? g + " " + d : g + " + " + d;
    case u'-': return !d.empty() && d[0] == '-' ? g + " + " + d.substr(1) : g + " - " + d;
    case u'/': return g + "/" + d;
    case u'<': case u'=': case u'>': {
      std::string o(1, static_cast<char>(op));
      return g + " " + o + " " + d;
    }
    case u'^':
      // A single digit becomes a superscript, another single character follows a plain ^, and
      // longer text goes in braces: x^12 gives x^{12}. size() counts bytes, so π, two bytes in
      // UTF-8, takes the braces too.
      if (d.size() == 1 && d[0] >= '0' && d[0] <= '9') return g + std::string(ChiffresExposant[d[0] - '0']);
      if (d.size() == 1) return g + "^" + d;
      return g + "^{" + d + "}";
    default: return {};
  }
}

// Changes ASCII letters only; the bytes of accented UTF-8 letters pass through untouched.
std::string Minuscules(std::string s) {
  for (char& ch : s)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return s;
}

std::string NomDe(const Tgrandeur* g) { return g ? g->nom : std::string(); }

std::string TexteGlb(Pelement e) {
  const std::string t1 = TexteNumerique(e->OperandGlb);
  const std::string t2 = TexteNumerique(e->OperandDebut);
  switch (e->CodeFglb) {
    case cCreneau: return "Creneau(" + t1 + "," + t2 + ")";
    case cTriangle: return "Triangle(" + t1 + "," + t2 + ")";
    case Equation: return t1;
    case Derivee: return "d(" + NomDe(e->vary) + ")/d(" + NomDe(e->varx) + ")";
    case cPoisson: return "Poisson(" + NomDe(e->varx) + "," + t1 + ")";
    case cGauss: return "Gauss(" + t1 + "," + t2 + ")";
    case cBessel: return "BesselJ(" + t2 + "," + t1 + ")";
    case cPhaseModulo: return "PhaseModulo(" + NomDe(e->varx) + "," + t1 + "," + t2 + ")";
    default: return {};
  }
}

std::string TexteParametre(const Tgrandeur* g) {
  Tpage* page = ctx().pageCouranteP();
  return page ? ParamNum(*page, IndexParametre(g)) : std::string();
}

// A parameter is judged by the operator directly above it. In a*x+b, a lies under * and gives the
// slope, b lies under + and gives the intercept. A parameter met later overwrites an earlier one,
// and the search stops at nodes that are not operators.
void ChercheParam(Pelement e, char16_t op, int& pente, int& origine) {
  if (!e) return;
  if (e->TypeElement == Operateur) {
    ChercheParam(e->OperG, e->CodeOp, pente, origine);
    ChercheParam(e->OperD, e->CodeOp, pente, origine);
  } else if (e->TypeElement == Grandeur && EstParametreModele(e->Pvar)) {
    int numero = 0;
    for (int k = 1; k <= MaxParam; ++k)
      if (ctx().parametres[ParamNormal - ParamGlb][k]->nom == e->Pvar->nom) {
        numero = k;
        break;
      }
    if (op == u'*') pente = numero;
    else if (op == u'+') origine = numero;
  }
}
}  // namespace

void genreFonction(Tfonction& f, TgenreGrandeur& gf) {
  // Cleared first because the walk only ever sets it.
  f.ContientCalculGlb = false;
  const Pelement e = f.calcul;
  if (!e) {
    // A forward declaration has no tree yet and stays one, counted as a variable; any other
    // formula without a tree becomes a plain global constant.
    if (f.genreC == g_forward) {
      gf = Variable;
    } else {
      gf = ConstanteGlb;
      f.genreC = g_fonction;
    }
    return;
  }
  if (e->TypeElement == FonctionGlb) {
    // Defaults for a column function at the root. The cases below replace genreC, while the
    // default case keeps g_fonction and lets the walk decide gf.
    gf = Variable;
    f.genreC = g_fonction;
    switch (e->CodeFglb) {
      case FrequenceInstantanee: f.genreC = g_FreqInst; break;
      case RmsInstantanee: f.genreC = g_RmsInst; break;
      case Filtrage: f.genreC = g_filtrage; break;
      case DefinitionFiltre: f.genreC = g_definitionFiltre; break;
      case Enveloppe: f.genreC = g_enveloppe; break;
      case Harmonique: f.genreC = g_harmonique; break;
      case CodeCorrelation: f.genreC = g_correlation; break;
      case Equation:
        f.genreC = g_equation;
        // The derivative with respect to vary, where the call parser puts the defined quantity, is
        // rebuilt at each classification; the previous tree is released first so that it does not
        // leak.
        LibereElement(e->OperandDer);
        if (e->OperandGlb && e->vary) e->OperandDer = Derive(e->OperandGlb, e->vary);
        break;
      case EquaDiff1: f.genreC = g_diff1; break;
      case EquaDiff2: f.genreC = g_diff2; break;
      case Derivee: f.genreC = g_derivee; break;
      case DeriveeSeconde: f.genreC = g_deriveeSeconde; break;
      case LissageGlissant: f.genreC = g_lissageGlissant; break;
      case LissageCentre: f.genreC = g_lissageCentre; break;
      case FonctionPage: f.genreC = g_experimentale; break;
      case RetardCorr: f.genreC = g_retardCorr; break;
      case PhaseContinue: f.genreC = g_phaseContinue; break;
      case Integrale:
        f.genreC = g_integrale;
        if (e->OperandDebut) gf = Constante;
        break;
      case PythonVar: f.genreC = g_PythonVar; break;
      case PythonConst: f.genreC = g_PythonConst; break;
      default: {
        Classement c(f);
        gf = c.Classe(e);
        break;
      }
    }
    // The flag is only ever raised here: a formula already marked as part of a system stays so.
    f.isSysteme = f.isSysteme || f.genreC == g_diff1 || f.genreC == g_diff2;
    return;
  }
  Classement c(f);
  gf = c.Classe(e);
  if (c.recurrence) {
    f.genreC = g_euler;
    f.isSysteme = true;
  } else {
    f.genreC = g_fonction;
  }
}

void SetDependF(Tfonction& f) {
  if (!f.calcul) return;
  f.depend.reset();
  Dependances(f.calcul, f.depend);
}

TcodeGrandeur ChercheDebutDepend(const Tfonction& f) {
  std::bitset<NbreSlots> vus;
  // The formula's own slot counts as visited from the start, so y = y[i-1] + x yields the slot of
  // x without following y into itself.
  if (const TcodeGrandeur k = CodeGrandeur(f.addrY); k < NbreSlots) vus.set(k);
  return DebutDepend(f, vus);
}

// Does nothing when x has no tree. depend is left as it was, so SetDependF must run again before
// it reflects the new tree.
void ChangementVariable(Tfonction& f, const Tgrandeur* x) {
  if (!x || !x->fonct->calcul) return;
  Substitue(f.calcul, x);
}

std::string TexteNumerique(Pelement e) {
  if (!e) return {};
  switch (e->TypeElement) {
    case Operateur: return TexteOperateur(e);
    case Fonction:
      switch (e->CodeF) {
        case TCodeFonction::oppose: return "-" + TexteNumerique(e->Operand);
        case TCodeFonction::inverse: return "1/" + TexteNumerique(e->Operand);
        case TCodeFonction::Carre: return TexteNumerique(e->Operand) + std::string(ChiffresExposant[2]);
        default:
          return Minuscules(NomFonction[static_cast<int>(e->CodeF)]) + "(" + TexteNumerique(e->Operand) + ")";
      }
    // π is recognised by the identity of its shared node, not by its value; a number typed as 3.14
    // is written in digits.
    case Nombre: return e == elementPi ? "π" : FloatToStrPoint(e->Valeur);
    case Grandeur: return EstParametreModele(e->Pvar) ? TexteParametre(e->Pvar) : NomDe(e->Pvar);
    case Incert:
      return EstParametreModele(e->Pvar) ? TexteParametre(e->Pvar) : "u(" + NomDe(e->Pvar) + ")";
    case RacineMoinsUn: return "j";
    case FonctionGlb: return TexteGlb(e);
    default: return {};
  }
}

std::string expressionNumerique(const Tmodele& m) {
  // An index outside the slots gives an empty name, and the text then begins with "=".
  const Tgrandeur* y = m.indexY >= 0 && m.indexY < NbreSlots ? ctx().grandeurs[m.indexY] : nullptr;
  return NomDe(y) + "=" + TexteNumerique(m.calcul);
}

void CherchePenteOrigine(const Tmodele& m, int& indexPente, int& indexOrigine) {
  indexPente = 0;
  indexOrigine = 0;
  // The blank operator stands for "nothing above the root": a model made of a single parameter has
  // neither slope nor intercept.
  ChercheParam(m.calcul, u' ', indexPente, indexOrigine);
}

std::string TitreAff(const Tgrandeur& g) {
  return g.AffSignif && !g.fonct->expression.empty() ? g.fonct->expression : g.nom;
}

// Only the names and counts are cleared; the parameter objects stay allocated for reuse.
// Parameters are numbered from 1.
void RazParametres() {
  auto& c = ctx();
  for (TgenreGrandeur genre : {ParamGlb, ParamNormal}) {
    c.NbreParam[genre - ParamGlb] = 0;
    for (int k = 1; k <= MaxParam; ++k)
      if (auto& p = c.parametres[genre - ParamGlb][k]) p->nom.clear();
  }
}

TcodeGrandeur IndexValeurInitiale(const Tgrandeur& g) {
  const TcodeGrandeur k = IndexNom(g.nom + "[0]");
  return k != grandeurInconnue ? k : IndexNom(g.nom + "0");
}
