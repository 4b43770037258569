// Rewriting of formulas that use j inside ABS, RE, IM and ARG into real trees.
#include <numbers>

#include "formula/Analyse.h"
#include "formula/MessagesFormule.h"

namespace {
using enum TCodeFonction;

// Re(a·b) = Re a·Re b − Im a·Im b takes each part of each factor twice: the parts of a product of n factors with
// j have some 2^n nodes. Past this many nodes built, the formula is refused rather than left to fill the memory.
constexpr long NoeudsMax = 20000;
// Shared by the builders below, which add to it through Compte. ReductionComplexe must put it back
// to 0 before it starts, or a reduction would go on from the count of the one before.
long gNoeuds = 0;  // nodes built by the reduction under way

// Called before the nodes are made, so a tree that is too large is refused before its memory is
// taken: a total of 20000 passes, 20001 does not. Echec is relied on not to return, here and in
// the functions below that end on it without a value.
void Compte(long n) {
  gNoeuds += n;
  if (gNoeuds > NoeudsMax) Echec(MsgTropComplique);
}

// Nodes of a tree, as CopieArbre would copy them.
long Taille(Pelement e) {
  if (!e) return 0;
  long n = 1;
  // Links of the other kinds of element are expected nil and count 0, so one list serves them all.
  // A link that CopieArbre follows but that is left out here would make copie count too little.
  for (Pelement f : {e->OperG, e->OperD, e->Operand, e->test, e->positif, e->negatif, e->PWtest, e->PWthen,
                     e->PWtestElse, e->OperandGlb, e->OperandDebut, e->OperandFin, e->IndexLigne, e->indexPage,
                     e->IndexLigneE, e->Istart, e->Iend})
    n += Taille(f);
  return n;
}

// Takes over both operands. One node is counted even when the simplifier gives back something
// shorter, so gNoeuds measures the work done rather than the size of the result.
Arbre op(char16_t code, Arbre g, Arbre d) {
  Compte(1);
  return Arbre(OperateurSimplifie(code, g.release(), d.release()));
}
Arbre fn(TCodeFonction code, Arbre u) {
  Compte(1);
  return Arbre(FonctionSimplifiee(code, u.release()));
}
Arbre nb(double x) {
  Compte(1);
  return Arbre(NouveauNombre(x));
}
// The copy is counted whole before it is made; copies of large operands are what bring the total
// to NoeudsMax fastest.
Arbre copie(Pelement e) {
  Compte(Taille(e));
  return Arbre(CopieArbre(e));
}
// An operator kept as it stands, without simplification.
Arbre brut(char16_t code, Arbre g, Arbre d) {
  Compte(1);
  return Arbre(NouvelOperateur(code, g.release(), d.release()));
}
// Compares with the shared zero node, not with a value: a subtree that merely evaluates to 0 is
// not recognised, and the general form is then built for it.
bool estZero(const Arbre& a) { return a.get() == elementZero; }
// exp(i·y): the imaginary part is in radians, the trigonometric kernels take the user's angle unit.
Arbre enAngle(Arbre radians) { return fn(angle, std::move(radians)); }

// An angle brought back into the principal range (the "#" operator reduces L - R).
Arbre Principal(Arbre a) { return brut(u'#', std::move(a), Arbre(elementZero)); }

// Other kinds (a conditional, an indexed value, an uncertainty, a column function) are real values; with j inside
// they cannot be split into parts.
bool Reel(Pelement z) {
  if (ContientComplexe(z)) Echec(MsgResultatReel);
  return true;
}

// The four call one another: the parts of a power need the modulus and argument of its base, while
// the modulus and argument of a sum need its parts. Each reads z without changing it and returns a
// new tree that belongs to the caller.
Arbre Re(Pelement z);
Arbre Im(Pelement z);
Arbre Module(Pelement z);
Arbre Argument(Pelement z);

// The exponent of a power, which must be a number.
Pelement Exposant(Pelement z) {
  // Only a Nombre node passes: a parameter or an unfolded sum as exponent is refused, whether or
  // not the base holds j.
  if (!z->OperD || z->OperD->TypeElement != Nombre) Echec(MsgExposantComplexe);
  return z->OperD;
}

// Once this has returned, the default branch of the switches on CodeOp in Re, Im, Module and
// Argument can only be '^'. An operator added to this list needs its own case in those four.
void VerifieOperateur(Pelement z) {
  switch (z->CodeOp) {
    case u'+': case u'-': case u'*': case u'/': case u'^': return;
    default: Echec(MsgOperateurComplexe);
  }
}

// A function the builders do not know: refused with j inside, else kept.
void VerifieFonction(Pelement z) {
  // The search looks for j at any depth, so an ABS or RE of a complex value nested in the operand
  // is refused too, although its value is real.
  if (ContientComplexe(z->Operand)) Echec(MsgFonctionComplexe);
}

// With AngleFois, the polar form of a power: z^n has modulus |z|^n and angle n·arg z. For j^3 the
// modulus is 1^3 = 1 and the angle 3·90° = 270°, whose sine -1 gives j^3 = -j.
Arbre Puissance(Pelement z) {
  Pelement n = Exposant(z);
  return brut(u'^', Module(z->OperG), copie(n));
}
Arbre AngleFois(Pelement z) {
  Pelement n = Exposant(z);
  return Principal(brut(u'*', Argument(z->OperG), copie(n)));
}

// Builds the real part by following the shape of z. A kind that cannot be split is copied as it
// is, once it is known to hold no j.
Arbre Re(Pelement z) {
  if (!z) Echec(MsgErreurInterne);
  switch (z->TypeElement) {
    case Operateur: {
      VerifieOperateur(z);
      Pelement a = z->OperG, b = z->OperD;
      switch (z->CodeOp) {
        case u'+': case u'-': return op(z->CodeOp, Re(a), Re(b));
        case u'*': return op(u'-', op(u'*', Re(a), Re(b)), op(u'*', Im(a), Im(b)));
        case u'/': {
          Arbre rb = Re(b), ib = Im(b);
          // With a purely imaginary divisor the quotient needs no sum of squares: (3+4j)/(2j) = 2
          // - 1.5j, whose real part is Im a / Im b = 4/2.
          if (estZero(rb)) return op(u'/', Im(a), std::move(ib));
          if (estZero(ib)) return op(u'/', Re(a), std::move(rb));
          // The denominator is built first, from copies: the numerator then takes rb and ib by
          // move and leaves them empty.
          Arbre denominateur = op(u'+', fn(Carre, copie(rb.get())), fn(Carre, copie(ib.get())));
          Arbre numerateur = op(u'+', op(u'*', Re(a), std::move(rb)), op(u'*', Im(a), std::move(ib)));
          return op(u'/', std::move(numerateur), std::move(denominateur));
        }
        default: {
          Arbre p = Puissance(z);
          return op(u'*', std::move(p), fn(cosinus, AngleFois(z)));
        }
      }
    }
    case Fonction: {
      Pelement u = z->Operand;
      switch (z->CodeF) {
        case oppose: return fn(oppose, Re(u));
        // 1/u is the conjugate of u over |u|², hence Re u/|u|² here and -Im u/|u|² in Im.
        case inverse: return op(u'/', Re(u), fn(Carre, Module(u)));
        case Carre: return op(u'-', fn(Carre, Re(u)), fn(Carre, Im(u)));
        // The principal root: modulus √|u|, angle half that of u. For u = -4 the angle is 180°, so
        // the real part is 2·cos 90° = 0 and the imaginary part 2·sin 90° = 2. The angle from
        // Argument is already in the user's unit and must not go through enAngle.
        case racine: return op(u'*', fn(racine, Module(u)), fn(cosinus, op(u'*', Argument(u), nb(0.5))));
        case exponentielle: return op(u'*', fn(exponentielle, Re(u)), fn(cosinus, enAngle(Im(u))));
        default: VerifieFonction(z); return copie(z);
      }
    }
    case Nombre: return nb(z->Valeur);
    case RacineMoinsUn: return nb(0);
    default: Reel(z); return copie(z);
  }
}

Arbre Im(Pelement z) {
  if (!z) Echec(MsgErreurInterne);
  switch (z->TypeElement) {
    case Operateur: {
      VerifieOperateur(z);
      Pelement a = z->OperG, b = z->OperD;
      switch (z->CodeOp) {
        case u'+': case u'-': return op(z->CodeOp, Im(a), Im(b));
        case u'*': return op(u'+', op(u'*', Im(a), Re(b)), op(u'*', Im(b), Re(a)));
        case u'/': {
          Arbre ib = Im(b), rb = Re(b);
          if (estZero(ib)) return op(u'/', Im(a), std::move(rb));
          // Dividing by j·y turns Re a into -Re a / y in the imaginary part: (3+4j)/(2j) gives
          // -3/2.
          if (estZero(rb)) return fn(oppose, op(u'/', Re(a), std::move(ib)));
          Arbre denominateur = op(u'+', fn(Carre, copie(rb.get())), fn(Carre, copie(ib.get())));
          // Im(a/b) = (Re b·Im a - Re a·Im b)/|b|². For (3+4j)/(1+2j) that is (1·4 - 3·2)/5 =
          // -0.4. As in Re, the denominator must have made its copies before these moves.
          Arbre numerateur = op(u'-', op(u'*', std::move(rb), Im(a)), op(u'*', Re(a), std::move(ib)));
          return op(u'/', std::move(numerateur), std::move(denominateur));
        }
        default: {
          Arbre p = Puissance(z);
          return op(u'*', std::move(p), fn(sinus, AngleFois(z)));
        }
      }
    }
    case Fonction: {
      Pelement u = z->Operand;
      switch (z->CodeF) {
        case oppose: return fn(oppose, Im(u));
        case inverse: return op(u'/', fn(oppose, Im(u)), fn(Carre, Module(u)));
        case Carre: return op(u'*', nb(2), op(u'*', Re(u), Im(u)));
        case racine: return op(u'*', fn(racine, Module(u)), fn(sinus, op(u'*', Argument(u), nb(0.5))));
        case exponentielle: return op(u'*', fn(exponentielle, Re(u)), fn(sinus, enAngle(Im(u))));
        // A function without j inside is real, so its imaginary part is 0; the check must come
        // first, or a function that holds j would silently lose it.
        default: VerifieFonction(z); return nb(0);
      }
    }
    case RacineMoinsUn: return nb(1);
    // Plain numbers arrive here as well as the real kinds, and both give 0.
    default: Reel(z); return nb(0);
  }
}

Arbre Module(Pelement z) {
  if (!z) Echec(MsgErreurInterne);
  switch (z->TypeElement) {
    case Operateur: {
      VerifieOperateur(z);
      Pelement a = z->OperG, b = z->OperD;
      switch (z->CodeOp) {
        // The modulus of a product or quotient is split factor by factor, without the parts, so a
        // long product grows in proportion to its factors instead of doubling with each.
        case u'*': case u'/': return op(z->CodeOp, Module(a), Module(b));
        case u'+': case u'-': {
          Arbre ra = Re(a), rb = Re(b), ia = Im(a), ib = Im(b);
          // When both terms are real, or both imaginary, an absolute value replaces the root of a
          // square. These tests must precede the moves below, which empty the four trees.
          if (estZero(ia) && estZero(ib)) return fn(absolue, op(z->CodeOp, std::move(ra), std::move(rb)));
          if (estZero(ra) && estZero(rb)) return fn(absolue, op(z->CodeOp, std::move(ia), std::move(ib)));
          Arbre reel = fn(Carre, op(z->CodeOp, std::move(ra), std::move(rb)));
          return fn(racine, op(u'+', std::move(reel), fn(Carre, op(z->CodeOp, std::move(ia), std::move(ib)))));
        }
        default: return Puissance(z);
      }
    }
    case Fonction: {
      Pelement u = z->Operand;
      switch (z->CodeF) {
        case oppose: return Module(u);
        case inverse: return fn(inverse, Module(u));
        case Carre: return op(u'+', fn(Carre, Re(u)), fn(Carre, Im(u)));
        // |√u| = √|u|, and |u| is itself a root, hence the two nested roots: for u = 3+4j, 25
        // gives 5, then √5.
        case racine: return fn(racine, fn(racine, op(u'+', fn(Carre, Re(u)), fn(Carre, Im(u)))));
        case exponentielle: return fn(exponentielle, Re(u));
        default: VerifieFonction(z); return fn(absolue, copie(z));
      }
    }
    case Nombre: return nb(z->Valeur < 0 ? -z->Valeur : z->Valeur);
    case RacineMoinsUn: return nb(1);
    default: Reel(z); return fn(absolue, copie(z));
  }
}

// Angles are in the user's unit throughout: a constant or a part that is in radians goes through
// the angle function first.
Arbre Argument(Pelement z) {
  if (!z) Echec(MsgErreurInterne);
  switch (z->TypeElement) {
    case Operateur: {
      VerifieOperateur(z);
      Pelement a = z->OperG, b = z->OperD;
      switch (z->CodeOp) {
        case u'*': return op(u'@', Argument(a), Argument(b));
        case u'/': return op(u'#', Argument(a), Argument(b));
        case u'+': case u'-': {
          Arbre im = op(z->CodeOp, Im(a), Im(b));
          // '&' takes the imaginary part on the left and the real part on the right. They stay two
          // operands because their quotient alone would not tell u from -u.
          return op(u'&', std::move(im), op(z->CodeOp, Re(a), Re(b)));
        }
        default: {
          Pelement n = Exposant(z);
          return Principal(op(u'*', copie(n), Argument(a)));
        }
      }
    }
    case Fonction: {
      Pelement u = z->Operand;
      switch (z->CodeF) {
        case oppose: return op(u'&', fn(oppose, Im(u)), fn(oppose, Re(u)));
        case inverse: return Principal(fn(oppose, Argument(u)));
        case Carre: return Principal(op(u'*', nb(2), Argument(u)));
        case racine: return op(u'*', nb(0.5), op(u'&', Im(u), Re(u)));
        // Im(u) is in radians and may be any size, hence the conversion and then the reduction:
        // for exp(4j), 4 rad comes back to 4 - 2π ≈ -2.28 rad.
        case exponentielle: return Principal(enAngle(Im(u)));
        default: VerifieFonction(z); return fn(argument, copie(z));
      }
    }
    case Nombre:
      // Zero takes the argument 0, like the positive numbers; a negative number takes π, converted
      // to the user's unit.
      if (z->Valeur >= 0) return nb(0);
      return fn(angle, Arbre(elementPi));
    case RacineMoinsUn: return fn(angle, nb(std::numbers::pi / 2));
    default: Reel(z); return fn(argument, copie(z));
  }
}

// Walks the part of the formula that lies outside ABS, RE, IM and ARG, and hands the operand of
// each of these to its builder. What is outside is rebuilt without simplification, so its
// operators and functions stay as written.
Arbre Reduit(Pelement e) {
  if (!e) Echec(MsgErreurInterne);
  switch (e->TypeElement) {
    case Operateur: {
      Arbre g = Reduit(e->OperG);
      Arbre d = Reduit(e->OperD);
      return brut(e->CodeOp, std::move(g), std::move(d));
    }
    case Fonction:
      switch (e->CodeF) {
        case absolue: return Module(e->Operand);
        case reelle: return Re(e->Operand);
        case imaginaire: return Im(e->Operand);
        case argument: return Argument(e->Operand);
        default: {
          Arbre u = Reduit(e->Operand);
          Compte(1);
          return Arbre(NouvelleFonction(e->CodeF, u.release()));
        }
      }
    // Conditionals are copied whole: the tests and branches inside them are not rewritten.
    case Nombre:
    case Grandeur:
    case IfThenElse:
    case PieceWise:
      return copie(e);
    default:
      // A j met outside the four functions ends here, since the formula would not have a real
      // value; column functions and the other remaining kinds are refused too.
      Echec(MsgResultatReel);
  }
}
}  // namespace

// Looks through operators and functions only and answers false for any other kind;
// ContientComplexe also goes into conditionals and column functions.
bool ContientJ(Pelement e) {
  if (!e) return false;
  switch (e->TypeElement) {
    case RacineMoinsUn: return true;
    case Operateur: return ContientJ(e->OperG) || ContientJ(e->OperD);
    case Fonction: return ContientJ(e->Operand);
    default: return false;
  }
}

bool ContientComplexe(Pelement e) {
  if (!e) return false;
  switch (e->TypeElement) {
    case RacineMoinsUn: return true;
    case Operateur: return ContientComplexe(e->OperG) || ContientComplexe(e->OperD);
    case Fonction: return ContientComplexe(e->Operand);
    case IfThenElse: return ContientComplexe(e->test) || ContientComplexe(e->positif) || ContientComplexe(e->negatif);
    case PieceWise:
      return ContientComplexe(e->PWtest) || ContientComplexe(e->PWthen) || ContientComplexe(e->PWtestElse);
    case FonctionGlb: return ContientComplexe(e->OperandGlb);
    default: return false;
  }
}

// Leaves e as it is and gives the caller ownership of the new tree. The tree is released only
// after the last check, so r still owns it if the result is refused.
Pelement ReductionComplexe(Pelement e) {
  gNoeuds = 0;
  Arbre r = Reduit(e);
  if (ContientJ(r.get())) Echec(MsgResultatReel);
  return r.release();
}
