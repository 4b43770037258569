/*
 * Checks how physical units are worked out from formula trees, in two directions: upward, from the
 * quantities at the leaves to the unit of the result, and downward, from a wanted unit to the
 * parameters still open. Trees built by the short helpers are hung on y by infere, which has
 * SetUnite infer the unit, or go straight to TuniteCalc::CalcUnite or PropageUniteParam; the tests
 * then read back text, exponents and flags. The fixture refills the shared context before each
 * test. y owns the last tree it was given, while trees built apart from it sit in an Arbre.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "OutilsDocument.h"
#include "base/Reglages.h"
#include "data/TableGrandeurs.h"
#include "data/Element.h"
#include "OutilsFormule.h"
#include "formula/UniteCalc.h"
#include "units/AffichageUnite.h"
#include "../units/OutilsTestUnite.h"

namespace {

using enum TCodeFonction;

// A tree freed at the end of the test.
struct Arbre {
  Pelement e;
  explicit Arbre(Pelement p) : e(p) {}
  ~Arbre() { LibereElement(e); }
  // A copy would free the same tree a second time in its destructor.
  Arbre(const Arbre&) = delete;
  Arbre& operator=(const Arbre&) = delete;
};

// Short builders that let the tables below read like the formulas. The caller receives the root of
// a new tree and has to place it with one owner: y, an Arbre or another node.
Pelement G(Tgrandeur* g) { return NouvelleGrandeur(g); }
Pelement N(double v) { return NouveauNombre(v); }
Pelement Op(char16_t op, Pelement a, Pelement b) { return NouvelOperateur(op, a, b); }
Pelement F(TCodeFonction f, Pelement a) { return NouvelleFonction(f, a); }
// The quantities come after the operand, abscissa first: DIFF(x,t) is Glb(Derivee, nullptr, t, x).
// Functions of an expression, such as MAX(x*x), fill the operand and leave the quantities null.
Pelement Glb(TCodeFonctionGlb f, Pelement operande, Tgrandeur* x = nullptr, Tgrandeur* y = nullptr) {
  return NouvelleFonctionGlb(f, operande, nullptr, nullptr, x, y);
}
// PIECEWISE(test, alors, sinon) as the parser chains it: the default value is a link without test.
Pelement PW(Pelement test, Pelement alors, Pelement sinon) {
  return NouveauPieceWise(test, alors, NouveauPieceWise(nullptr, nullptr, sinon));
}

// Quantities with known units, one unit that cannot be read, and two open parameters. y is the
// quantity whose unit gets inferred.
class Inference : public ::testing::Test {
protected:
  void SetUp() override {
    // Must come before the first ajoute: the quantities are created in the emptied context, and t
    // has to land in slot 0.
    ResetContexte();
    t = ajoute("t", "s");  // slot 0: the abscissa of differential equations
    x = ajoute("x", "m");
    d = ajoute("d", "m");
    xk = ajoute("xk", "km");
    z = ajoute("z", "");
    q = ajoute("q", "kg/s\u00B2");
    T = ajoute("T", "\u00B0C");
    // Not a unit, so this quantity is invalid from the start; the tests use it to see how an
    // invalid operand spreads.
    faux = ajoute("faux", "xyz");
    vitesse = ajoute("vitesse", "m/s");
    y = ajoute("y", "");
    // The genre decides whether SetUnite looks at the tree: with g_forward or g_texte the unit is
    // left alone, as QuantitiesWithoutFormula checks.
    y->fonct->genreC = g_fonction;
    a = parametre(1, "a");
    b = parametre(2, "b");
  }
  // Frees the tree y holds at the end, so a test must leave calcul null or pointing at a live tree
  // with no other owner.
  void TearDown() override { LibereElement(y->fonct->calcul); }

  Tgrandeur* ajoute(const char* nom, const char* unite) {
    return grandeur(AjouteEssai(nom, Variable, g_experimentale, unite));
  }
  // An open model parameter.
  Tgrandeur* parametre(int k, const char* nom) {
    // Works on slot k again at each call, so the loops below call it to wipe what an earlier case
    // gave the parameter. Adaptable marks it as open: propagation may set its unit, and then
    // clears the flag.
    Tgrandeur* p = Parametre(ParamNormal, k);
    p->init(nom, "", ParamNormal, "");
    p->Adaptable = true;
    return p;
  }
  // y = the tree, its unit inferred.
  void infere(Pelement e) {
    // The former tree is freed first, so e must not be that tree or a part of it. From here y owns
    // e, even when the inference fails.
    LibereElement(y->fonct->calcul);
    y->fonct->calcul = e;
    SetUnite(*y);
  }

  Tgrandeur *t, *x, *d, *xk, *z, *q, *T, *faux, *vitesse, *y, *a, *b;
};

}  // namespace

// Each tree built by hand and, when the text is one of the language, as the compiler builds it from the text.
TEST_F(Inference, FormulaUnits) {
  // Powers multiply the exponents, and the results must be whole: (x*x*x)^(1/3) gives 3 × 1/3 = 1,
  // hence m, but x^(1/3) gives 1/3 and is invalid. z has no dimension, so z^1E300 stays without
  // one. A plain number cannot be added to metres, yet RAND(1) can, and the test x<0 inside IF or
  // PIECEWISE does not spoil the result. arbre is a builder and not a tree, because what it
  // returns is handed over to y and freed there.
  struct Cas {
    const char* formule;
    std::function<Pelement()> arbre;
    const char* unite;  // nullptr: an invalid unit
    bool texte = true;  // the formula compiles to that tree
  } const cas[] = {
      {"x+1", [&] { return Op(u'+', G(x), N(1)); }, nullptr},
      {"x+d", [&] { return Op(u'+', G(x), G(d)); }, "m"},
      {"x-xk", [&] { return Op(u'-', G(x), G(xk)); }, nullptr},
      {"x<t", [&] { return Op(u'<', G(x), G(t)); }, nullptr, false},
      {"x\u2264d", [&] { return Op(u'\u2264', G(x), G(d)); }, "m", false},
      {"d/t", [&] { return Op(u'/', G(d), G(t)); }, "m/s"},
      {"d/t/t", [&] { return Op(u'/', Op(u'/', G(d), G(t)), G(t)); }, "m/s\u00B2"},
      {"x/t^2", [&] { return Op(u'/', G(x), Op(u'^', G(t), N(2))); }, "m/s\u00B2"},
      {"x*x", [&] { return Op(u'*', G(x), G(x)); }, "m\u00B2"},
      {"2*xk", [&] { return Op(u'*', N(2), G(xk)); }, "km"},
      {"x^2", [&] { return Op(u'^', G(x), N(2)); }, "m\u00B2"},
      {"x^-1", [&] { return Op(u'^', G(x), N(-1)); }, "m\u207B\u00B9"},
      {"x^0", [&] { return Op(u'^', G(x), N(0)); }, ""},
      {"x^0.5", [&] { return Op(u'^', G(x), N(0.5)); }, nullptr},
      {"(x*x)^0.5", [&] { return Op(u'^', Op(u'*', G(x), G(x)), N(0.5)); }, "m"},
      {"(x*x)^(1/2)", [&] { return Op(u'^', Op(u'*', G(x), G(x)), Op(u'/', N(1), N(2))); }, "m"},
      {"(x*x*x)^(1/3)", [&] { return Op(u'^', Op(u'*', Op(u'*', G(x), G(x)), G(x)), N(1.0 / 3)); }, "m"},
      {"x^(1/3)", [&] { return Op(u'^', G(x), N(1.0 / 3)); }, nullptr},
      {"x^z", [&] { return Op(u'^', G(x), G(z)); }, nullptr},
      {"x^1.7", [&] { return Op(u'^', G(x), N(1.7)); }, nullptr},
      {"x^10000000.5", [&] { return Op(u'^', G(x), N(10000000.5)); }, nullptr},
      {"z^10000000.5", [&] { return Op(u'^', G(z), N(10000000.5)); }, nullptr},
      {"x^1E12", [&] { return Op(u'^', G(x), N(1e12)); }, nullptr},
      {"z^1E300", [&] { return Op(u'^', G(z), N(1e300)); }, ""},
      {"z^-1E300", [&] { return Op(u'^', G(z), N(-1e300)); }, ""},
      {"x^NaN", [&] { return Op(u'^', G(x), N(NAN)); }, nullptr, false},
      {"x^INF", [&] { return Op(u'^', G(x), N(INFINITY)); }, nullptr, false},
      {"SIN(x)", [&] { return F(sinus, G(x)); }, ""},
      {"SIN(x+1)", [&] { return F(sinus, Op(u'+', G(x), N(1))); }, nullptr},
      {"INT(x)", [&] { return F(entier, G(x)); }, "m"},
      {"CEIL(x)", [&] { return F(entierSup, G(x)); }, ""},
      {"FLOOR(x)", [&] { return F(entierInf, G(x)); }, ""},
      {"ROUND(x)", [&] { return F(arrondi, G(x)); }, ""},
      {"ABS(-x)", [&] { return F(absolue, F(oppose, G(x))); }, "m"},
      {"INV(t)", [&] { return F(inverse, G(t)); }, "Hz"},
      {"SQR(x)", [&] { return F(Carre, G(x)); }, "m\u00B2"},
      {"SQRT(x*x)", [&] { return F(racine, Op(u'*', G(x), G(x))); }, "m"},
      {"SQRT(x)", [&] { return F(racine, G(x)); }, nullptr},
      {"SQRT(x*x)+x", [&] { return Op(u'+', F(racine, Op(u'*', G(x), G(x))), G(x)); }, "m"},
      {"x+RAND(1)", [&] { return Op(u'+', G(x), F(aleatoire, N(1))); }, "m"},
      {"IF(x<0,-x,x)", [&] { return NouveauIfThenElse(Op(u'<', G(x), N(0)), F(oppose, G(x)), G(x)); }, "m"},
      {"IF(x<0,-x,1)", [&] { return NouveauIfThenElse(Op(u'<', G(x), N(0)), F(oppose, G(x)), N(1)); }, nullptr},
      {"PIECEWISE(x<0,-x,x)", [&] { return PW(Op(u'<', G(x), N(0)), F(oppose, G(x)), G(x)); }, "m"},
      {"PIECEWISE(x<0,-x,1)", [&] { return PW(Op(u'<', G(x), N(0)), F(oppose, G(x)), N(1)); }, nullptr},
      {"PIECEWISE(x<0,x,x<1,2*x,d)",
       [&] {
         // The outer link is made without PW, which would wrap the inner chain in a further link
         // without test. The default value d thus stays the last link.
         return NouveauPieceWise(Op(u'<', G(x), N(0)), G(x),
                                 PW(Op(u'<', G(x), N(1)), Op(u'*', N(2), G(x)), G(d)));
       },
       "m"},
      {"PIECEWISE(x<0,-x,x<1,2*x,x)",
       [&] {
         return NouveauPieceWise(Op(u'<', G(x), N(0)), F(oppose, G(x)),
                                 PW(Op(u'<', G(x), N(1)), Op(u'*', N(2), G(x)), G(x)));
       },
       "m"},
      {"PIECEWISE(x<0,x,x<1,t,d)",
       [&] { return NouveauPieceWise(Op(u'<', G(x), N(0)), G(x), PW(Op(u'<', G(x), N(1)), G(t), G(d))); }, nullptr},
      {"DIFF(x,t)", [&] { return Glb(TCodeFonctionGlb::Derivee, nullptr, t, x); }, "m/s"},
      {"PENTE(x,t)", [&] { return Glb(Pente, nullptr, t, x); }, "m/s"},
      {"DIFF2(x,t)", [&] { return Glb(DeriveeSeconde, nullptr, t, x); }, "m/s\u00B2"},
      {"SURFACE(x,t)", [&] { return Glb(Surface, nullptr, t, x); }, "m.s", false},
      {"INTG(x,t)", [&] { return Glb(Integrale, G(x), t); }, "m.s"},
      {"MOY(x)", [&] { return Glb(Moyenne, nullptr, x); }, "m"},
      {"MAX(x*x)", [&] { return Glb(Maximum, Op(u'*', G(x), G(x))); }, "m\u00B2"},
      {"equadiff1(x)", [&] { return Glb(EquaDiff1, G(x)); }, "m.s", false},
      {"equadiff2(x)", [&] { return Glb(EquaDiff2, G(x)); }, "m.s\u00B2", false},
      {"FREQ()", [&] { return Glb(Frequence, nullptr); }, "Hz", false},
      {"GAUSS(x)", [&] { return Glb(cGauss, G(x)); }, "", false},
      {"FILTRE()", [&] { return Glb(DefinitionFiltre, G(x)); }, "", false},
      {"u(x)", [&] { return NouvelleIncert(x); }, "m"},
      {"x[2]", [&] { return NouvelleGrandeurIndicee(x, N(2), nullptr, 0); }, "m"},
      {"x[i-1]/t", [&] { return Op(u'/', NouvelleGrandeurEuler(x, N(1)), G(t)); }, "m/s"},
      {"q", [&] { return G(q); }, "kg/s\u00B2"},
      {"2*q", [&] { return Op(u'*', N(2), G(q)); }, "N/m"},
      {"T", [&] { return G(T); }, "\u00B0C"},
      {"faux*x", [&] { return Op(u'*', G(faux), G(x)); }, nullptr},
  };
  auto verifie = [&](const Cas& c, Pelement arbre) {
    // Wipes the unit of the previous case. Without it SIN(x) after a case in metres would show "?"
    // instead of an empty text, as SettingsAndKinds checks.
    y->init("y", "", Variable, "");
    infere(arbre);
    // After a failure the flag alone is checked, since the text and exponents are those y had
    // before.
    if (!c.unite) {
      EXPECT_FALSE(y->Correct);
      return;
    }
    EXPECT_TRUE(y->Correct);
    EXPECT_EQ(y->nomUnite(), c.unite);
    EXPECT_FALSE(y->UniteDonnee);
    EXPECT_FALSE(y->Adaptable);
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.formule);
    verifie(c, c.arbre());
    if (!c.texte) continue;
    SCOPED_TRACE("compiled");
    Tfonction f;
    f.expression = c.formule;
    // Marks every existing quantity as a dependency, so the same setting serves whichever ones the
    // formula names.
    for (int k = 0; k < NbGrandeurs(); ++k) f.depend.set(k);
    int pos = 0, lon = 0;
    // A formula that does not compile is recorded as a failure and the loop goes on, so the
    // remaining cases still run.
    if (!compileF(f, pos, lon, false, ParamNormal, 0)) {
      ADD_FAILURE() << ctx().MessageErreur;
      continue;
    }
    verifie(c, f.calcul);
    f.calcul = nullptr;  // y owns it now
  }
}

// CalcUnite reports unlike units in a sum by raising; SetUnite absorbs that error and clears
// Correct, so infere returns normally.
TEST_F(Inference, IncompatibleUnitsRaiseFromCalcUnite) {
  Arbre somme(Op(u'+', G(x), N(1)));
  TuniteCalc u;
  attendErreurUnite([&] { u.CalcUnite(somme.e); });
  EXPECT_FALSE(u.Correct);
  // SetUnite: the unit error leaves the rest of the quantity as it was
  y->SetNomUnite("V");
  // Makes V pass for an earlier inferred unit rather than a given one, so that its survival below
  // comes from the failed inference.
  y->UniteDonnee = false;
  infere(Op(u'+', G(x), N(1)));
  EXPECT_FALSE(y->Correct);
  EXPECT_EQ(y->nomUnite(), "V");
  // A volt is kg.m²/(A.s³): length 2, mass 1, time -3, current -1, in that order.
  EXPECT_EQ(exposants(*y), (Exp7{2, 1, -3, -1, 0, 0, 0}));
  // hours times metres per second: no text can show it, and the exponents found are not kept either
  Tgrandeur* duree = ajoute("duree", "h");
  infere(Op(u'*', G(duree), G(vitesse)));
  EXPECT_FALSE(y->Correct);
  EXPECT_EQ(y->nomUnite(), "V");
  EXPECT_EQ(exposants(*y), (Exp7{2, 1, -3, -1, 0, 0, 0}));
  EXPECT_EQ(parties(*y), Exp6{});
  // a nil tree leaves the unit alone
  TuniteCalc m;
  m.SetNomUnite("m");
  m.CalcUnite(nullptr);
  EXPECT_EQ(m.nomUnite(), "m");
  // an invalid operand of a product gives an invalid unit without raising
  Arbre produit(Op(u'*', G(faux), G(x)));
  TuniteCalc p;
  EXPECT_NO_THROW(p.CalcUnite(produit.e));
  EXPECT_FALSE(p.Correct);
}

// The arctangent, the & of two lengths and the phase yield an angle, whose unit comes from the
// setting at the time of the call and not from the tree. The same trees therefore serve both
// modes.
TEST_F(Inference, AnglesFollowTheAngleMode) {
  Arbre atan(F(ArcTangente, G(x))), point(Op(u'&', G(x), G(d))), phase(Glb(TCodeFonctionGlb::Phase, nullptr));
  // Metres against seconds: & needs two operands of the same unit, whatever the angle mode.
  Arbre mauvaisPoint(Op(u'&', G(x), G(t)));
  for (bool degre : {true, false}) {
    reglages().AngleEnDegre = degre;
    for (Pelement e : {atan.e, point.e, phase.e}) {
      TuniteCalc u;
      u.nom = "w";
      u.CalcUnite(e);
      EXPECT_EQ(u.sansDim, degre ? tuDegre : tuRadian);
      EXPECT_EQ(u.nomUnite(), degre ? "\u00B0" : "rad");
      EXPECT_EQ(u.nom, "w");  // the unit of a tree never renames what receives it
    }
    TuniteCalc u;
    attendErreurUnite([&] { u.CalcUnite(mauvaisPoint.e); });
  }
}

// The steps share y and the settings, and some rely on the unit left by the step before, so their
// order matters.
TEST_F(Inference, SettingsAndKinds) {
  // kilometres added together: km, or m in coherent units
  infere(Op(u'+', G(xk), G(xk)));
  EXPECT_EQ(y->nomUnite(), "km");
  // The prefix is kept as a power of ten: 3 for km, so coeffSI is 10³ = 1000. Coherent units bring
  // them to 0 and 1.
  EXPECT_EQ(y->puissance, 3);
  EXPECT_DOUBLE_EQ(y->coeffSI, 1e3);
  reglages().UniteSI = true;
  infere(Op(u'+', G(xk), G(xk)));
  EXPECT_EQ(y->nomUnite(), "m");
  EXPECT_EQ(y->puissance, 0);
  EXPECT_EQ(y->coeffSI, 1.0);
  EXPECT_FALSE(y->UniteImposee);
  // in coherent units km and m may be added
  infere(Op(u'+', G(x), G(xk)));
  EXPECT_TRUE(y->Correct);
  EXPECT_EQ(y->nomUnite(), "m");
  // a text the parser would read otherwise (the blank is dropped: mmol/Ls⁻¹) keeps the inferred exponents
  Tgrandeur* c = ajoute("c", "mol/L");
  infere(Op(u'/', G(c), G(t)));
  EXPECT_EQ(y->nomUnite(), "mmol/L s\u207B\u00B9");
  // mol/L has amount 1 and length -3, and the division by t adds time -1. The power is 0 because 1
  // mmol/L equals 1 mol/m³, already coherent.
  EXPECT_EQ(exposants(*y), (Exp7{-3, 0, -1, 0, 0, 1, 0}));
  EXPECT_EQ(y->puissance, 0);
  EXPECT_TRUE(y->Correct);
  // Back to ordinary units, which the steps below expect.
  reglages().UniteSI = false;

  // an imposed text is kept, a derivative's text m/s is imposed and parsed
  infere(G(q));
  EXPECT_TRUE(y->UniteImposee);
  EXPECT_TRUE(y->PrefixeImpose);
  infere(Glb(TCodeFonctionGlb::Derivee, nullptr, t, x));
  EXPECT_TRUE(y->UniteImposee);
  // Unlike the text copied from q, this one leaves the prefix open, so a power of 3 can be shown
  // as a factor 10³ in front of m/s.
  EXPECT_FALSE(y->PrefixeImpose);
  EXPECT_FALSE(y->UniteDonnee);
  EXPECT_EQ(y->nom, "y");
  EXPECT_EQ(y->NomAff(0), "m/s");
  EXPECT_EQ(y->NomAff(3), "10\u00B3 m/s");

  // a temperature in °C stays in °C
  infere(Op(u'-', G(T), G(T)));
  EXPECT_TRUE(y->isCelsius);
  EXPECT_EQ(y->nomUnite(), "\u00B0C");
  infere(Op(u'*', G(x), G(x)));
  EXPECT_FALSE(y->isCelsius);

  // a dimensionless result over a former text is shown as doubtful
  infere(Op(u'*', G(x), N(2)));
  // Sets the stage for the next check: the "?" appears because y still carries the text m when SIN
  // returns no dimension.
  EXPECT_EQ(y->nomUnite(), "m");
  infere(F(sinus, G(x)));
  EXPECT_EQ(y->nomUnite(), "?");

  // second-order equations open the unit of the first derivative
  Tgrandeur* yp = ajoute("yp", "");
  // Genre and link to yp must be in place before infere, as SetUnite reads them while handling y.
  y->fonct->genreC = g_diff2;
  y->fonct->addrYp = yp;
  infere(G(x));
  EXPECT_TRUE(yp->Adaptable);
  y->fonct->addrYp = nullptr;
}

TEST_F(Inference, QuantitiesWithoutFormula) {
  // A name ending in 0 takes the unit of the quantity named by the rest: vitesse0 finds vitesse
  // and gets m/s without any formula.
  Tgrandeur* v0 = ajoute("vitesse0", "");
  SetUnite(*v0);
  EXPECT_EQ(v0->nomUnite(), "m/s");
  EXPECT_TRUE(v0->Correct);
  // no quantity of that name, a name that is only "0", and a name ending otherwise: nothing changes
  for (const char* nom : {"w0", "0", "x1"}) {
    Tgrandeur* g = ajoute(nom, "V");
    SetUnite(*g);
    EXPECT_EQ(g->nomUnite(), "V") << nom;
  }
  for (TgenreCalcul genre : {g_forward, g_texte}) {
    Tgrandeur* g = ajoute(genre == g_forward ? "f" : "texte", "V");
    g->fonct->genreC = genre;
    // x+1 mixes metres with a plain number and would clear Correct if it were read, so a Correct
    // still true proves the tree was skipped.
    g->fonct->calcul = NouvelOperateur(u'+', NouvelleGrandeur(x), NouveauNombre(1));
    SetUnite(*g);
    EXPECT_EQ(g->nomUnite(), "V");
    EXPECT_TRUE(g->Correct);
    // TearDown frees the tree of y alone, so this one has to be freed here.
    LibereElement(g->fonct->calcul);
  }
}

TEST_F(Inference, ParametersAddedToAQuantityTakeItsUnit) {
  // An open parameter does not make the sum fail as the number 1 does: it takes the m of x and is
  // then closed.
  infere(Op(u'+', G(x), G(a)));
  EXPECT_EQ(y->nomUnite(), "m");
  EXPECT_TRUE(a->Correct);
  EXPECT_EQ(exposants(*a), (Exp7{1, 0, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(a->Adaptable);
  EXPECT_FALSE(a->UniteDonnee);
  EXPECT_FALSE(a->UniteImposee);
  // b added to a·x once a has a unit: b gets the unit of a·x
  a->SetNomUnite("V/m");
  a->UniteDonnee = false;
  infere(Op(u'+', Op(u'*', G(a), G(x)), G(b)));
  // V/m times m gives V, so b receives the exponents of the volt.
  EXPECT_EQ(exposants(*b), (Exp7{2, 1, -3, -1, 0, 0, 0}));
  EXPECT_FALSE(b->Adaptable);
  EXPECT_EQ(y->nomUnite(), "V");
  EXPECT_EQ(b->NomAff(0), "V");
}

// The wanted unit goes down the tree and each operator undoes itself. For a*x+b in V, b takes V
// and a takes V divided by m, hence V/m; for x/a, a takes m/V. In a*b two unknowns share one
// product, so both stay open, while a^b gives V to a and no dimension to b. The mean and & pass
// nothing down.
TEST_F(Inference, Propagation) {
  const Tunite volt = [] {
    Tunite u;
    u.SetNomUnite("V");
    return u;
  }();
  const Tunite metre2 = [] {
    Tunite u;
    u.SetNomUnite("m\u00B2");
    return u;
  }();
  struct Cas {
    const char* formule;
    std::function<Pelement()> arbre;
    const Tunite* attendu;
    const char* texteA;  // the unit a must take; nullptr: a left open
    const char* texteB;
  } const cas[] = {
      {"a*x+b", [&] { return Op(u'+', Op(u'*', G(a), G(x)), G(b)); }, &volt, "V/m", "V"},
      {"x*a", [&] { return Op(u'*', G(x), G(a)); }, &volt, "V/m", nullptr},
      {"a/x", [&] { return Op(u'/', G(a), G(x)); }, &volt, "V.m", nullptr},
      {"x/a", [&] { return Op(u'/', G(x), G(a)); }, &volt, "m/V", nullptr},
      {"a*b", [&] { return Op(u'*', G(a), G(b)); }, &volt, nullptr, nullptr},
      {"a^2", [&] { return Op(u'^', G(a), N(2)); }, &metre2, "m", nullptr},
      {"a^b", [&] { return Op(u'^', G(a), G(b)); }, &volt, "V", ""},
      {"SIN(a)", [&] { return F(sinus, G(a)); }, &volt, "\u00B0", nullptr},
      {"SQR(a)", [&] { return F(Carre, G(a)); }, &metre2, "m", nullptr},
      {"SQRT(a)", [&] { return F(racine, G(a)); }, &volt, "V\u00B2", nullptr},
      {"INV(a)", [&] { return F(inverse, G(a)); }, &volt, "1/V", nullptr},
      {"ABS(a)", [&] { return F(absolue, G(a)); }, &volt, "V", nullptr},
      {"EXP(a)", [&] { return F(exponentielle, G(a)); }, &volt, "", nullptr},
      {"IF(x<0,a,b)", [&] { return NouveauIfThenElse(Op(u'<', G(x), N(0)), G(a), G(b)); }, &volt, "V", "V"},
      {"PIECEWISE(x<0,a,b)", [&] { return PW(Op(u'<', G(x), N(0)), G(a), G(b)); }, &volt, "V", "V"},
      {"equadiff1(a)", [&] { return Glb(EquaDiff1, G(a)); }, &volt, "V", nullptr},
      {"MOY(a)", [&] { return Glb(Moyenne, G(a), x); }, &volt, nullptr, nullptr},
      {"a&b", [&] { return Op(u'&', G(a), G(b)); }, &volt, nullptr, nullptr},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.formule);
    // Both parameters are reopened before the tree is built: the builders read the members a and b
    // when called, not when the table is made.
    a = parametre(1, "a");
    b = parametre(2, "b");
    Arbre arbre(c.arbre());
    PropageUniteParam(arbre.e, *c.attendu);
    for (auto [p, texte] : {std::pair{a, c.texteA}, std::pair{b, c.texteB}}) {
      if (!texte) {
        EXPECT_TRUE(p->Adaptable) << p->nom;
        continue;
      }
      // The expected text is parsed and the units compared by exponents, so another spelling of
      // the same unit passes. sansDim is compared as well because a degree and a plain number both
      // have zero exponents.
      Tunite u;
      u.SetNomUnite(texte);
      EXPECT_TRUE(p->Correct) << p->nom;
      EXPECT_FALSE(p->Adaptable) << p->nom;
      EXPECT_FALSE(p->UniteDonnee) << p->nom;
      EXPECT_EQ(exposants(*p), exposants(u)) << p->nom;
      EXPECT_EQ(p->sansDim, u.sansDim) << p->nom;
    }
  }
  EXPECT_EQ(x->nomUnite(), "m");  // quantities are never changed
}

// Propagation raises when no valid unit can be given to a. With m wanted, a^2 would need m to the
// power 1/2, which is not whole. In the last case the fault lies one level down, under a sum whose
// other operand is valid.
TEST_F(Inference, PropagationErrors) {
  const Tunite metre = [] {
    Tunite u;
    u.SetNomUnite("m");
    return u;
  }();
  const std::function<Pelement()> arbres[] = {
      [&] { return Op(u'*', G(a), G(faux)); },        // invalid operand
      [&] { return Op(u'^', G(a), N(2)); },           // m has no square root
      [&] { return Op(u'^', G(a), N(0)); },           // x^0 fixes nothing: no root of order 0
      [&] { return Op(u'^', G(a), N(1e-9)); },
      [&] { return F(Carre, G(a)); },
      [&] { return Op(u'+', G(x), Op(u'*', G(faux), G(a))); },
  };
  for (const auto& f : arbres) {
    a = parametre(1, "a");
    Arbre arbre(f());
    attendErreurUnite([&] { PropageUniteParam(arbre.e, metre); });
  }
  // a nil tree and a huge integral exponent
  EXPECT_NO_THROW(PropageUniteParam(nullptr, metre));
  Arbre grand(Op(u'^', G(a), N(1e12)));
  a = parametre(1, "a");
  attendErreurUnite([&] { PropageUniteParam(grand.e, metre); });
  Tunite sans;
  a = parametre(1, "a");
  // The same exponent that fails for m, where 1/1E12 is not whole, works without dimension: 0/1E12
  // is 0, so a ends with zero exponents.
  EXPECT_NO_THROW(PropageUniteParam(grand.e, sans));
  EXPECT_EQ(exposants(*a), (Exp7{}));
}
