/*
 * Checks the table that holds a document's quantities by code, from additions and lookups by name
 * to removals, derivatives, initial values and uncertainties. Both fixtures reset the shared
 * context before each test, so quantities get the codes 0, 1, 2 in the order they are added, and
 * the expected values rely on that. An addition also updates the lists by kind and the storage on
 * the pages, while a removal moves later quantities down to close the gap. A code kept in a local
 * is therefore good only until a removal or an exchange touches it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "OutilsDocument.h"
#include "base/Services.h"
#include "data/TableGrandeurs.h"

namespace {

class TableGrandeurs : public ::testing::Test {
protected:
  void SetUp() override { ResetContexte(); }

  // The defaults give an experimental quantity without a unit; tests that need a formula, a text
  // or a unit pass it themselves.
  static TcodeGrandeur Ajoute(const std::string& nom, TgenreGrandeur genre, TgenreCalcul genreC = g_experimentale,
                              const std::string& unite = "") {
    return AjouteEssai(nom, genre, genreC, unite);
  }

  // A failing ASSERT_EQ leaves only this helper, not the test that called it, and it needs a
  // function returning void. The check ties names to codes: after Remplit(3), codes 0, 1 and 2 are
  // v0, v1 and v2.
  static void Remplit(int n) {
    for (int k = 0; k < n; ++k) ASSERT_EQ(Ajoute("v" + std::to_string(k), Variable), k);
  }
};

// A formula whose destruction the test can observe.
struct FonctionTemoin : Tfonction {
  // Not owned: the flag must outlive the formula, whose destructor writes to it.
  bool* detruite;
  explicit FonctionTemoin(bool* d) : detruite(d) {}
  ~FonctionTemoin() override { *detruite = true; }
};

// The seven additions get codes 0 to 6. The lists overlap: t, x, y and nom are all in Variab,
// while only t and x are in VariabExp and only nom is in VariabTexte.
TEST_F(TableGrandeurs, ListsByKindEndExperimentalConstantsWithPointCount) {
  Ajoute("t", Variable);
  Ajoute("x", Variable);
  Ajoute("y", Variable, g_fonction);
  const TcodeGrandeur c1 = Ajoute("m", Constante);
  const TcodeGrandeur c2 = Ajoute("k", Constante);
  Ajoute("nom", Variable, g_texte);
  Ajoute("g", ConstanteGlb, g_fonction);
  auto& c = ctx();
  EXPECT_EQ(c.Variab.Nbre, 4);
  EXPECT_EQ(c.VariabExp.Nbre, 2);
  EXPECT_EQ(c.VariabTexte.Nbre, 1);
  EXPECT_EQ(c.Const.Nbre, 2);
  EXPECT_EQ(c.ConstGlb.Nbre, 1);
  ASSERT_EQ(c.ConstExp.Nbre, 2);
  EXPECT_EQ(c.ConstExp.index[0], c1);
  EXPECT_EQ(c.ConstExp.index[1], c2);
  // The point count sits just behind the counted entries: Nbre stays 2, so a loop up to Nbre sees
  // m and k, while a loop that runs to grandeurInconnue also meets cNpoints.
  EXPECT_EQ(c.ConstExp.index[2], cNpoints);
  EXPECT_EQ(c.ConstExp.index[3], grandeurInconnue);
  EXPECT_EQ(c.Variab.index[4], grandeurInconnue);
}

TEST_F(TableGrandeurs, NameLookupFindsSpecialSlotsAfterDocumentQuantities) {
  struct Cas { const char* nom; TcodeGrandeur attendu; };
  // The table is still empty here, so a name that is found can only come from a special slot.
  for (const Cas& cas : {Cas{"i", cIndice}, Cas{"Npoints", cNpoints}, Cas{"Δt", cDeltaT}, Cas{"f", grandeurInconnue},
                         Cas{"iPage", grandeurInconnue}, Cas{"", grandeurInconnue}, Cas{"inconnu", grandeurInconnue}})
    EXPECT_EQ(IndexNomGrandeur(cas.nom), cas.attendu) << cas.nom;
  Ajoute("t", Variable);
  Ajoute("i", Variable);
  // The document's own "i", added second and so at code 1, now hides the special slot of the same
  // name.
  EXPECT_EQ(IndexNomGrandeur("i"), 1);
  EXPECT_EQ(IndexNomGrandeur("T"), grandeurInconnue);  // names compare with regard to case
  EXPECT_EQ(IndexNom(""), grandeurInconnue);
}

// Normal parameter n has code 110 + n and global parameter n has 100 + n, with n counted from 1.
// Hence parameter 2 is 112 and global 1 is 101.
TEST_F(TableGrandeurs, ParametersAreFoundByNameAndInstalledInTheirSlot) {
  ctx().NbreParamNormal() = 2;
  Parametre(ParamNormal, 2)->nom = "a";
  ctx().NbreParamGlb() = 1;
  Parametre(ParamGlb, 1)->nom = "k";
  EXPECT_EQ(IndexNom("a"), 112);
  // The slot points at the parameter object itself, so a change made through either is seen by
  // both.
  EXPECT_EQ(ctx().grandeurs[112], Parametre(ParamNormal, 2));
  EXPECT_EQ(IndexNom("k"), 101);
  EXPECT_EQ(IndexParam(ParamNormal, 112), 2);
  // Just outside the range on both sides: 110 would be parameter 0 and 121 parameter 11.
  EXPECT_EQ(IndexParam(ParamNormal, 110), grandeurInconnue);
  EXPECT_EQ(IndexParam(ParamNormal, 121), grandeurInconnue);
  EXPECT_EQ(CodeParam(ParamDiff1, 3), grandeurInconnue);  // no slot: it would overwrite quantity 3
  EXPECT_EQ(CodeParam(ParamNormal, 11), grandeurInconnue);
}

TEST_F(TableGrandeurs, FullTableRefusesEveryAdditionAndChangesNothing) {
  Remplit(MaxGrandeurs);
  auto g = std::make_unique<Tgrandeur>();
  // Kept to show that a refused addition leaves the pointer as it was. AjouteGrandeur takes the
  // unique_ptr by reference, so the caller can still use or free the object after a failure.
  Tgrandeur* brut = g.get();
  EXPECT_EQ(AjouteGrandeur(g), grandeurInconnue);
  EXPECT_EQ(g.get(), brut);  // still the caller's
  EXPECT_EQ(AjouteGrandeurExp("nouveau", Variable), grandeurInconnue);
  EXPECT_EQ(AjouteGrandeurExp("v3", Variable), 3);  // an existing one is still found
  EXPECT_EQ(AjoutePythonVar("p"), grandeurInconnue);
  EXPECT_EQ(AjoutePythonConst("q"), grandeurInconnue);
  // The last argument asks for the derivative to be created when none exists, which needs a free
  // place in the table.
  EXPECT_EQ(AjouteDerivee(grandeur(1), grandeur(0), false, true), grandeurInconnue);
  // Starts non-null on purpose: the check below then proves that a failed search clears the result
  // instead of leaving an old pointer in it.
  Tgrandeur* trouvee = brut;
  EXPECT_EQ(ChercheValeurInitiale(grandeur(99), trouvee, false), grandeurInconnue);
  EXPECT_EQ(trouvee, nullptr);
  EXPECT_EQ(NbGrandeurs(), MaxGrandeurs);
}

TEST_F(TableGrandeurs, RemovalIgnoresSpecialAndUnusedCodes) {
  Remplit(3);
  // With three quantities, 3, 50 and 99 are unused, those from 100 up lie past the document's
  // quantities, and -1 is no index at all. Both ways of removing must ignore them.
  for (TcodeGrandeur code : {3, 50, 99, 100, 101, 126, 127, -1}) {
    EnleveGrandeur(code);
    SupprimeGrandeur(code);
  }
  EXPECT_EQ(NbGrandeurs(), 3);
  EXPECT_EQ(grandeur(cNpoints)->nom, "Npoints");
  // An empty first entry shows that no object was moved into the ring of removed quantities
  // either.
  EXPECT_EQ(ctx().grandeursEnlevees[0], nullptr);
}

// Removed objects are kept in a ring of 100 entries, so a pointer to one stays valid through the
// next 99 removals. The removal at k = 100 comes back to entry 0 and frees q0.
TEST_F(TableGrandeurs, RingFreesTheFirstRemovedObjectWhenItsEntryIsReused) {
  bool premiereDetruite = false;
  for (int k = 0; k < 101; ++k) {
    const TcodeGrandeur code = Ajoute("q" + std::to_string(k), Variable, g_fonction);
    // The witness belongs to q0, so its destruction marks the moment q0 itself is freed.
    if (k == 0) grandeur(code)->fonct = std::make_unique<FonctionTemoin>(&premiereDetruite);
    EnleveGrandeur(code);
    EXPECT_EQ(premiereDetruite, k == 100) << k;
  }
  // q100 took entry 0, which leaves the next position at 1; entry 100 is past the part in use.
  EXPECT_EQ(ctx().posGrandeurEnlevee, 1);
  EXPECT_EQ(ctx().grandeursEnlevees[0]->nom, "q100");
  EXPECT_EQ(ctx().grandeursEnlevees[100], nullptr);
}

TEST_F(TableGrandeurs, AdditionsGiveStorageOnEveryPageAndBindTheCurrentOne) {
  ASSERT_TRUE(AjoutePage());
  ASSERT_TRUE(NouvellePage());
  const TcodeGrandeur x = Ajoute("x", Variable);
  const TcodeGrandeur m = Ajoute("m", Constante);
  for (int p = 1; p <= 2; ++p) {
    // Asserted before the column is dereferenced below. Pages count from 1, and the first one must
    // get storage although the second is current.
    ASSERT_TRUE(ctx().page(p).ValeurVar[x]);
    EXPECT_TRUE(std::isnan((*ctx().page(p).ValeurVar[x])[0]));
    EXPECT_TRUE(std::isnan(ctx().page(p).ValeurConst[m]));
  }
  // The quantity holds plain pointers into the columns of the current page. The page owns the
  // columns, so these pointers have to be set again when another page becomes current.
  EXPECT_EQ(grandeur(x)->valeur, ctx().page(2).ValeurVar[x].get());
  EXPECT_EQ(grandeur(x)->ValIncert, ctx().page(2).IncertVar[x].get());
}

// A variable and a text constant keep their data in different places, a column and a text, so
// exchanging them must move both kinds of storage as well as the table entries.
TEST_F(TableGrandeurs, ExchangeMovesColumnsAndTextsOnEveryPage) {
  ASSERT_TRUE(AjoutePage());
  const TcodeGrandeur a = Ajoute("a", Variable), b = Ajoute("b", Constante, g_texte);
  Tpage& page = ctx().page(1);
  // The page needs a point before cell 0 of a column is written as data.
  page.SetNmes(1);
  (*page.ValeurVar[a])[0] = 7;
  page.TexteConst[b] = "bleu";
  EchangeGrandeurs(a, b);
  // The locals a and b still hold 0 and 1, which now name the other quantity, hence the plain
  // numbers from here on.
  EXPECT_EQ(grandeur(0)->nom, "b");
  EXPECT_EQ(page.TexteConst[0], "bleu");
  ASSERT_TRUE(page.ValeurVar[1]);
  EXPECT_EQ((*page.ValeurVar[1])[0], 7);
}

TEST_F(TableGrandeurs, MidTableRemovalKeepsPageDataWithItsQuantity) {
  ASSERT_TRUE(AjoutePage());
  Remplit(3);
  Tpage& page = ctx().page(1);
  page.SetNmes(1);
  // Each cell holds the code its quantity had at first, so a 2 under code 1 after the removal
  // proves that v2 brought its own column along.
  for (int k = 0; k < 3; ++k) (*page.ValeurVar[k])[0] = k;
  EnleveGrandeur(1);
  EXPECT_EQ(grandeur(1)->nom, "v2");
  EXPECT_EQ((*page.ValeurVar[1])[0], 2);
}

TEST_F(TableGrandeurs, DerivativeIsCreatedOnceWithItsUnitTextAndTree) {
  const TcodeGrandeur t = Ajoute("t", Variable, g_experimentale, "s");
  const TcodeGrandeur y = Ajoute("y", Variable, g_experimentale, "m");
  // The unit follows from both quantities: m for y and s for t give exponent 1 for the metre and
  // -1 for the second.
  const TcodeGrandeur d = AjouteDerivee(grandeur(y), grandeur(t), false, true);
  ASSERT_NE(d, grandeurInconnue);
  const Tgrandeur& g = *grandeur(d);
  EXPECT_EQ(g.nom, "y'");
  EXPECT_EQ(g.fonct->expression, "d(y)/d(t)");
  EXPECT_EQ(g.fonct->genreC, g_derivee);
  EXPECT_EQ(g.Dimension[0], 1);   // m
  EXPECT_EQ(g.Dimension[2], -1);  // s⁻¹
  ASSERT_TRUE(g.fonct->calcul);
  EXPECT_EQ(g.fonct->calcul->CodeFglb, Derivee);
  // The same request again returns the existing code, so no second y' appears.
  EXPECT_EQ(AjouteDerivee(grandeur(y), grandeur(t), false, true), d);
  // No derivative of t by y exists, and the false at the end allows a search only, so the answer
  // is unknown.
  EXPECT_EQ(AjouteDerivee(grandeur(t), grandeur(y), false, false), grandeurInconnue);
}

TEST_F(TableGrandeurs, DifferenceQuotientAndForwardNameCountAsDerivatives) {
  Ajoute("t", Variable);
  Ajoute("y", Variable);
  const TcodeGrandeur v = Ajoute("v", Variable, g_fonction);
  // A centred difference quotient written by hand is recognised as the derivative of y by t, so v
  // is returned and nothing is added.
  grandeur(v)->fonct->expression = "(y[i+1]-y[i-1])/(t[i+1]-t[i-1])";
  EXPECT_EQ(AjouteDerivee(grandeur(1), grandeur(0), false, false), v);
  const TcodeGrandeur x = Ajoute("x", Variable);
  const TcodeGrandeur xp = Ajoute("x'", Variable, g_forward);
  // x' was declared ahead with no formula. The search by name takes it over, and the two checks
  // below show that it was turned into a real derivative with its expression filled in.
  EXPECT_EQ(AjouteDerivee(grandeur(x), grandeur(0), false, false), xp);
  EXPECT_EQ(grandeur(xp)->fonct->genreC, g_derivee);
  EXPECT_EQ(grandeur(xp)->fonct->expression, "d(x)/d(t)");
}

TEST_F(TableGrandeurs, VelocityIsNeverTheAbscissa) {
  Ajoute("t", Variable);
  Ajoute("x", Variable);
  // With only t and x present, neither may be returned: t is the abscissa, and a wrong match would
  // offer it as a velocity.
  EXPECT_EQ(ChercheVitesse("t"), grandeurInconnue);
  EXPECT_EQ(ChercheVitesse("x"), grandeurInconnue);
  const TcodeGrandeur v = Ajoute("vx", Variable, g_fonction);
  // Both fields are needed for a velocity found by its mark: its kind, and the name of the
  // position it belongs to.
  grandeur(v)->GenreMecanique = gm_vitesse;
  grandeur(v)->nomVarPosition = "x";
  EXPECT_EQ(ChercheVitesse("x"), v);
  const TcodeGrandeur xp = AjouteDerivee(grandeur(1), grandeur(0), false, true);
  // A first derivative alone is no acceleration; the search succeeds once x' has itself been
  // derived by t.
  EXPECT_EQ(ChercheAcceleration("x"), grandeurInconnue);
  const TcodeGrandeur xpp = AjouteDerivee(grandeur(xp), grandeur(0), false, true);
  EXPECT_EQ(ChercheAcceleration("x"), xpp);
}

// The third argument chooses where the value goes: false gives a constant in the table, true a
// parameter in one of the ten normal slots.
TEST_F(TableGrandeurs, InitialValueIsFoundOrCreatedWithTheUnitOfItsQuantity) {
  const TcodeGrandeur y = Ajoute("y", Variable, g_experimentale, "m");
  Tgrandeur* trouvee = nullptr;
  const TcodeGrandeur c = ChercheValeurInitiale(grandeur(y), trouvee, false);
  ASSERT_NE(c, grandeurInconnue);
  EXPECT_EQ(trouvee, grandeur(c));
  EXPECT_EQ(trouvee->nom, "y0");
  EXPECT_EQ(trouvee->genreG, Constante);
  EXPECT_EQ(trouvee->Dimension[0], 1);
  // The dimension is copied from y, while UniteDonnee stays false.
  EXPECT_FALSE(trouvee->UniteDonnee);
  EXPECT_EQ(ChercheValeurInitiale(grandeur(y), trouvee, false), c);

  const TcodeGrandeur z = Ajoute("z", Variable);
  // Nine parameters are declared in use, so z0 takes the tenth and last slot, 110 + 10 = 120, and
  // the request for w finds none.
  ctx().NbreParamNormal() = MaxParam - 1;
  const TcodeGrandeur p = ChercheValeurInitiale(grandeur(z), trouvee, true);
  EXPECT_EQ(p, 120);
  EXPECT_EQ(trouvee->nom, "z0");
  const TcodeGrandeur w = Ajoute("w", Variable);
  EXPECT_EQ(ChercheValeurInitiale(grandeur(w), trouvee, true), grandeurInconnue);  // an eleventh parameter
  EXPECT_EQ(trouvee, nullptr);
  EXPECT_EQ(ctx().NbreParamNormal(), MaxParam);
}

TEST_F(TableGrandeurs, PythonQuantitiesReferToThemselves) {
  const TcodeGrandeur v = AjoutePythonVar("p");
  const TcodeGrandeur c = AjoutePythonConst("q");
  EXPECT_EQ(grandeur(v)->fonct->expression, "PYTHON");
  EXPECT_EQ(grandeur(v)->fonct->calcul->CodeFglb, PythonVar);
  // The root of the calculation points back at the quantity that owns it, so it must be bound to
  // the object that went into the table.
  EXPECT_EQ(grandeur(v)->fonct->calcul->varx, grandeur(v));
  EXPECT_EQ(grandeur(c)->genreG, Constante);
  EXPECT_EQ(grandeur(c)->fonct->expression, "PYPARAM");
  EXPECT_EQ(ctx().VariabPython.Nbre, 1);
  EXPECT_EQ(ctx().ConstPython.Nbre, 1);
}

TEST_F(TableGrandeurs, FrequencyTakesTheInverseUnitOfTheSortVariable) {
  Ajoute("t", Variable, g_experimentale, "ms");
  // A sort name that matches no quantity must be cleared and the index put back to 0, so the
  // frequency takes its unit from t.
  ctx().nomTri = "inconnu";
  MajUniteFrequence();
  EXPECT_EQ(ctx().nomTri, "");
  EXPECT_EQ(ctx().indexTri, 0);
  const Tgrandeur& f = *grandeur(cFrequence);
  EXPECT_EQ(f.Dimension[2], -1);
  // A millisecond is 10^-3 s, so its inverse is 10^3 s⁻¹: the exponent of the second and the power
  // of ten both change sign.
  EXPECT_EQ(f.puissance, 3);
  EXPECT_FALSE(f.UniteDonnee);
}

TEST_F(TableGrandeurs, SameNameOfAnotherKindAddsASecondQuantity) {
  Ajoute("a", Variable);
  // Name and kind must both match for an existing quantity to be returned. Here the kind differs,
  // so "a" is added again at code 1.
  EXPECT_EQ(AjouteGrandeurExp("a", Constante), 1);
  EXPECT_EQ(NbGrandeurs(), 2);
}

}  // namespace

namespace {

class Incertitudes : public ::testing::Test {
protected:
  void SetUp() override { ResetContexte(); }
  // Sets the dependencies directly by code instead of compiling an expression, so a formula may
  // refer to a code that is added later, as a cycle needs.
  static Tgrandeur* Calculee(const std::string& nom, std::initializer_list<TcodeGrandeur> lit) {
    auto g = std::make_unique<Tgrandeur>();
    g->init(nom, "", Variable, "");
    g->fonct->genreC = g_fonction;
    for (TcodeGrandeur c : lit) g->fonct->depend.set(c);
    // Taken before AjouteGrandeur, which empties g when it accepts the object. The returned
    // pointer is good because the table has room for everything added here.
    Tgrandeur* brut = g.get();
    AjouteGrandeur(g);
    return brut;
  }
};

TEST_F(Incertitudes, ChainsAreWalkedOnceAndCyclesEnd) {
  auto base = std::make_unique<Tgrandeur>();
  base->init("x", "", Variable, "");
  base->IncertCalcA->expression = "0.1";
  AjouteGrandeur(base);
  Calculee("q1", {0});
  // A walk that followed both operands afresh each time would need about 10^16 visits from q79, so
  // a visited quantity must not be walked again.
  for (int k = 2; k < 80; ++k) Calculee("q" + std::to_string(k), {k - 1, k - 2});  // q_k reads q_(k-1) and q_(k-2)
  EXPECT_TRUE(grandeur(79)->IncertDefinie());

  // Codes 0 to 79 are taken, so a gets 80 and b gets 81. Only b reads x, hence a reaches a defined
  // uncertainty through the cycle.
  Tgrandeur* a = Calculee("a", {81});
  Tgrandeur* b = Calculee("b", {80, 0});  // a reads b, b reads a
  EXPECT_TRUE(a->IncertDefinie());
  EXPECT_TRUE(b->IncertDefinie());
  // c has code 82 and so reads itself, then also e, which gets 83 below. With NaN as the
  // uncertainty of e, the walk must end and answer false.
  Tgrandeur* sansIncert = Calculee("c", {82});
  sansIncert->fonct->depend.set(83);
  auto nue = std::make_unique<Tgrandeur>();
  nue->init("e", "", ConstanteGlb, "");
  nue->IncertCourante = NAN;
  AjouteGrandeur(nue);
  EXPECT_FALSE(sansIncert->IncertDefinie());
}

}  // namespace
