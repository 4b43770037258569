/*
 * Builds, simplifies, copies and frees the expression trees of formulas. A node owns the subtrees
 * passed to its constructor function but only points at quantities. The numbers 0, 1, 2 and pi and
 * the node elementJ are single shared objects, known by their address and spared by LibereElement,
 * so CreeElementsPartages has to run before trees are built. The simplifying functions consume
 * their arguments and may return one of them, so a caller keeps only the result.
 */
#include "data/Element.h"

#include <cmath>
#include <numbers>

#include "numeric/Vecteur.h"

Pelement elementZero = nullptr, elementUn = nullptr, elementDeux = nullptr, elementPi = nullptr, elementJ = nullptr;

namespace {
using enum TCodeFonction;

Pelement nouveau(TCodeElement type) { return new Telement(type); }

bool estNombre(Pelement e) { return e && e->TypeElement == Nombre; }

// Guards Plie, whose default branch treats whatever is not one of the first four as a power: an
// operator added here needs its own case there.
bool estOperateurPliable(char16_t op) { return op == u'+' || op == u'-' || op == u'*' || op == u'/' || op == u'^'; }

// The folded operators as the evaluator computes them (OperationBinaire, above this layer, keeps its own single
// switch: it runs once per operation and row).
double Plie(char16_t op, double L, double R) {
  switch (op) {
    case u'+': return L + R;
    case u'-': return L - R;
    case u'*': return L * R;
    case u'/': return L / R;
    default: return PuissanceOperateur(L, R);
  }
}

}  // namespace

// A whole exponent goes to the integer routine, which spares a negative base the logarithm, as in
// (-2)^3. Other exponents use exp(R ln L): 9^0.5 is exp(0.5 × 2.197) = 3, while a negative base
// gives NaN.
double PuissanceOperateur(double L, double R) {
  // The bound protects the cast, since converting a double that does not fit in an int is
  // undefined. Infinite, NaN and larger exponents such as 3e9 fall through to the logarithm.
  if (std::isfinite(R) && R == std::trunc(R) && std::fabs(R) <= 2147483647.0)
    return PuissanceEntiereReel(L, static_cast<int>(R));
  // Avoids log(0): with a zero base, the exponents that reach this point give 0 whatever their
  // sign.
  if (L == 0) return 0;
  return std::exp(R * std::log(L));
}

void CreeElementsPartages() {
  // Repeated calls do nothing; FinDonnees sets the pointers back to null, so the nodes can be
  // created again.
  if (elementZero) return;
  elementZero = nouveau(Nombre);
  elementZero->Valeur = 0;
  elementUn = nouveau(Nombre);
  elementUn->Valeur = 1;
  elementDeux = nouveau(Nombre);
  elementDeux->Valeur = 2;
  elementPi = nouveau(Nombre);
  elementPi->Valeur = std::numbers::pi;
  elementJ = nouveau(RacineMoinsUn);
}

bool EstElementPartage(Pelement e) {
  // Without this test, null would compare equal to shared pointers not yet created.
  if (!e) return false;
  if (e == elementZero || e == elementUn || e == elementDeux || e == elementPi || e == elementJ) return true;
  // Every other node belongs to exactly one tree: copies are deep, so freeing never leaks nor frees twice.
  return false;
}

// The result may be a shared node, so its Valeur must not be modified afterwards. -0.0 compares
// equal to 0 and yields the shared zero; pi is not looked up and gets a node of its own.
Pelement NouveauNombre(double x) {
  if (x == 0 && elementZero) return elementZero;
  if (x == 1 && elementUn) return elementUn;
  if (x == 2 && elementDeux) return elementDeux;
  Pelement e = nouveau(Nombre);
  e->Valeur = x;
  return e;
}

Pelement NouvelleFonction(TCodeFonction code, Pelement u) {
  Pelement e = nouveau(Fonction);
  e->CodeF = code;
  // CodeF and AdresseF must always change together, as FonctionSimplifiee does when it turns a
  // root into an absolute value.
  e->AdresseF = AdresseFonction[code];
  e->Operand = u;
  return e;
}

Pelement NouvelleGrandeur(Tgrandeur* g) {
  Pelement e = nouveau(Grandeur);
  // Not owned: LibereElement leaves the quantity alone, and the tree must not be evaluated once
  // the quantity is freed.
  e->Pvar = g;
  return e;
}

Pelement NouvelleIncert(Tgrandeur* g) {
  Pelement e = nouveau(Incert);
  e->Pvar = g;
  return e;
}

Pelement NouvelleGrandeurIndicee(Tgrandeur* g, Pelement ligne, Pelement page, double numero) {
  Pelement e = nouveau(GrandeurIndicee);
  e->Pvariab = g;
  e->IndexLigne = ligne;
  e->indexPage = page;
  e->Numero = numero;
  return e;
}

Pelement NouvelleGrandeurEuler(Tgrandeur* g, Pelement ligne) {
  Pelement e = nouveau(grandeurEuler);
  e->PvariabE = g;
  e->IndexLigneE = ligne;
  // Copies start from 0 too, since CopieArbre comes through here.
  e->indexMod = 0;
  return e;
}

// A fresh node starts with type Variable and zero stored values, whereas CopieArbre calls
// CopieFonctionGlb directly to carry over those of the source.
Pelement NouvelleFonctionGlb(TCodeFonctionGlb code, Pelement operandGlb, Pelement debut, Pelement fin, Tgrandeur* varx,
                             Tgrandeur* vary) {
  return CopieFonctionGlb(code, operandGlb, debut, fin, varx, vary, Variable, 0, 0);
}

Pelement CopieFonctionGlb(TCodeFonctionGlb code, Pelement operandGlb, Pelement debut, Pelement fin, Tgrandeur* varx,
                          Tgrandeur* vary, TgenreGrandeur typeGlb, double valeurGlb, double valeurInitDer) {
  Pelement e = nouveau(FonctionGlb);
  e->CodeFglb = code;
  e->OperandGlb = operandGlb;
  e->OperandDebut = debut;
  e->OperandFin = fin;
  e->varx = varx;
  e->vary = vary;
  e->typeGlb = typeGlb;
  e->valeurGlb = valeurGlb;
  e->valeurInitDer = valeurInitDer;
  return e;
}

Pelement NouveauIfThenElse(Pelement test, Pelement positif, Pelement negatif) {
  Pelement e = nouveau(IfThenElse);
  e->test = test;
  e->positif = positif;
  e->negatif = negatif;
  return e;
}

Pelement NouveauPieceWise(Pelement test, Pelement alors, Pelement sinon) {
  Pelement e = nouveau(PieceWise);
  e->PWtest = test;
  e->PWthen = alors;
  e->PWtestElse = sinon;
  return e;
}

// Takes ownership of G and D. Since trees grow from the leaves, folding cascades: in a+(2*(3+4)),
// building the product turns 3+4 into 7, then building the sum turns 2*7 into 14. In (2*3)+a the
// left product stays as it is.
Pelement NouvelOperateur(char16_t op, Pelement G, Pelement D) {
  // Only the right operand is folded, and only when both its operands are numbers.
  if (D && D->TypeElement == Operateur && estOperateurPliable(D->CodeOp) && estNombre(D->OperG) &&
      estNombre(D->OperD)) {
    // Computed before D is released, because the release deletes both number nodes unless they are
    // shared.
    double v = Plie(D->CodeOp, D->OperG->Valeur, D->OperD->Valeur);
    LibereElement(D);
    // x^(1/2) thus becomes a root. An exponent already written as the number 0.5 does not enter
    // this block and stays a power.
    if (v == 0.5 && op == u'^') return NouvelleFonction(racine, G);
    D = NouveauNombre(v);
  }
  Pelement e = nouveau(Operateur);
  e->CodeOp = op;
  e->OperG = G;
  e->OperD = D;
  return e;
}

// The tests compare addresses, so only the shared 0 and 1 trigger a rule. Each rule frees the
// operand it drops, or drops a shared node that needs no freeing; '@' follows the rules of '+',
// and '#' those of '-'.
Pelement OperateurSimplifie(char16_t op, Pelement G, Pelement D) {
  const bool g0 = G == elementZero, g1 = G == elementUn, d0 = D == elementZero, d1 = D == elementUn;
  switch (op) {
    case u'+':
    case u'@':
      if (g0) return D;
      if (d0) return G;
      break;
    case u'-':
    case u'#':
      if (g0) return d0 ? elementZero : NouvelleFonction(oppose, D);
      if (d0) return G;
      break;
    case u'*':
      if (g0) { LibereElement(D); return elementZero; }
      if (g1) return D;
      if (d0) { LibereElement(G); return elementZero; }
      if (d1) return G;
      break;
    case u'/':
      if (d1) return G;
      if (g0) { LibereElement(D); return elementZero; }
      break;
    case u'^':
      // Tested before the zero base, so that 0^0 gives 1.
      if (d0) { LibereElement(G); return elementUn; }
      if (d1) return G;
      if (g0) { LibereElement(D); return elementZero; }
      if (g1) { LibereElement(D); return elementUn; }
      break;
    default:
      break;
  }
  return NouvelOperateur(op, G, D);
}

Pelement FonctionSimplifiee(TCodeFonction code, Pelement u) {
  if (u && u->TypeElement == Fonction) {
    if (code == Carre && u->CodeF == racine) {
      Pelement v = u->Operand;
      // Detached first, otherwise freeing the root node would free the operand being returned.
      u->Operand = nullptr;
      LibereElement(u);
      return v;
    }
    if (code == racine && u->CodeF == Carre) {
      // The square node is reused as an absolute value: for v = -3, the root of 9 is 3, which is
      // |v|. Its operand stays attached.
      u->CodeF = absolue;
      u->AdresseF = AdresseFonction[absolue];
      return u;
    }
  }
  if (u == elementZero) {
    if (code == racine || code == Carre || code == oppose || code == absolue || code == sinus)
      return elementZero;
    if (code == cosinus || code == exponentielle) return elementUn;
  }
  if (u == elementUn) {
    if (code == racine || code == Carre || code == absolue || code == inverse) return elementUn;
  }
  return NouvelleFonction(code, u);
}

// Deep copy: subtrees are duplicated, while quantities and shared nodes are referred to again.
// Operators are rebuilt through NouvelOperateur, so its folding also applies to the copy.
Pelement CopieArbre(Pelement e) {
  if (!e) return nullptr;
  switch (e->TypeElement) {
    case Operateur: return NouvelOperateur(e->CodeOp, CopieArbre(e->OperG), CopieArbre(e->OperD));
    case Fonction: return NouvelleFonction(e->CodeF, CopieArbre(e->Operand));
    // The test matters for elementPi, which NouveauNombre would duplicate as an ordinary number.
    case Nombre: return EstElementPartage(e) ? e : NouveauNombre(e->Valeur);
    case Grandeur: return NouvelleGrandeur(e->Pvar);
    case Incert: return NouvelleIncert(e->Pvar);
    case IfThenElse: return NouveauIfThenElse(CopieArbre(e->test), CopieArbre(e->positif), CopieArbre(e->negatif));
    case PieceWise: return NouveauPieceWise(CopieArbre(e->PWtest), CopieArbre(e->PWthen), CopieArbre(e->PWtestElse));
    case FonctionGlb:
      return CopieFonctionGlb(e->CodeFglb, CopieArbre(e->OperandGlb), CopieArbre(e->OperandDebut),
                              CopieArbre(e->OperandFin), e->varx, e->vary, e->typeGlb, e->valeurGlb,
                              e->valeurInitDer);
    case GrandeurIndicee:
      return NouvelleGrandeurIndicee(e->Pvariab, CopieArbre(e->IndexLigne), CopieArbre(e->indexPage), e->Numero);
    case grandeurEuler: return NouvelleGrandeurEuler(e->PvariabE, CopieArbre(e->IndexLigneE));
    case BoucleFor: {
      Pelement c = nouveau(BoucleFor);
      c->PvariabI = e->PvariabI;
      c->Istart = CopieArbre(e->Istart);
      c->Iend = CopieArbre(e->Iend);
      c->VarStart = e->VarStart;
      c->VarEnd = e->VarEnd;
      return c;
    }
    case IncertIndicee: {
      Pelement c = NouvelleGrandeurIndicee(e->Pvariab, CopieArbre(e->IndexLigne), CopieArbre(e->indexPage), e->Numero);
      // Same fields as an indexed quantity, so that constructor is reused and only the type is
      // changed.
      c->TypeElement = IncertIndicee;
      return c;
    }
    case RacineMoinsUn:
    case Texte:
      return e == elementJ ? e : new Telement(*e);
  }
  // Reached only by a type without a case above: a new kind of node needs one, or its copies are
  // null.
  return nullptr;
}

// Takes the pointer by reference and leaves it null, even for a shared node, which itself
// survives. A null pointer is accepted, so callers need no test.
void LibereElement(Pelement& p) {
  if (!p) return;
  if (!EstElementPartage(p)) {
    // Recursive: the compiler bounds the depth of the trees it builds.
    Pelement e = p;
    // Child fields are visited whatever the type of the node, so those a type does not use must be
    // null. A new child field has to be added here and in CopieArbre. Pointers to quantities are
    // deliberately not followed.
    LibereElement(e->OperG);
    LibereElement(e->OperD);
    LibereElement(e->Operand);
    LibereElement(e->test);
    LibereElement(e->positif);
    LibereElement(e->negatif);
    LibereElement(e->PWtest);
    LibereElement(e->PWthen);
    LibereElement(e->PWtestElse);
    LibereElement(e->OperandGlb);
    LibereElement(e->OperandDer);
    LibereElement(e->OperandDebut);
    LibereElement(e->OperandFin);
    LibereElement(e->IndexLigne);
    LibereElement(e->indexPage);
    LibereElement(e->IndexLigneE);
    LibereElement(e->Istart);
    LibereElement(e->Iend);
    delete e;
  }
  p = nullptr;
}
