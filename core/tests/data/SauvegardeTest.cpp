/*
 * Checks the undo stack for deleted quantities, pages and rows, together with the document reset,
 * page renumbering and the refusal of commands during a computation. A deletion pushes a
 * Tsauvegarde on the context's pileSauvegarde, and AnnuleDerniereSuppression restores the top one,
 * removing it if that succeeds. The tests then compare the restored data and look at the last
 * notification or error recorded by the default services. Since the context is global, each test
 * starts from a reset.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "OutilsDocument.h"
#include "base/Services.h"
#include "data/TableGrandeurs.h"

namespace {

// Starts with two pages of three rows, so that a restore can be checked on a page other than the
// first.
class Annulation : public ::testing::Test {
protected:
  void SetUp() override {
    ResetContexte();
    ASSERT_TRUE(AjoutePage());
    ASSERT_TRUE(NouvellePage());
    for (int p = 1; p <= 2; ++p) ctx().page(p).SetNmes(3);
  }
  static TcodeGrandeur Ajoute(const std::string& nom, TgenreGrandeur genre, TgenreCalcul genreC) {
    return AjouteEssai(nom, genre, genreC);
  }
};

TEST_F(Annulation, EveryKindOfDeletionComesBackOnEveryPage) {
  struct Cas { TgenreGrandeur genre; TgenreCalcul genreC; };
  // The four cases cross variable or constant with number or text, since each pair keeps its data
  // in a different page array.
  for (const Cas& cas : {Cas{Variable, g_experimentale}, Cas{Constante, g_experimentale}, Cas{Variable, g_texte},
                         Cas{Constante, g_texte}}) {
    SCOPED_TRACE(testing::Message() << cas.genre << "/" << cas.genreC);
    // SetUp runs once per test, not once per case, so the loop rebuilds the document itself;
    // otherwise quantities from the previous case would shift the codes expected below.
    ResetContexte();
    ASSERT_TRUE(AjoutePage());
    ASSERT_TRUE(NouvellePage());
    Ajoute("autre", Variable, g_experimentale);
    const TcodeGrandeur code = Ajoute("q", cas.genre, cas.genreC);
    for (int p = 1; p <= 2; ++p) {
      Tpage& page = ctx().page(p);
      page.SetNmes(3);
      for (int r = 0; r < 3; ++r) {
        if (cas.genre == Variable && cas.genreC == g_experimentale) {
          (*page.ValeurVar[code])[r] = 10 * p + r;
          (*page.IncertEcrite(code))[r] = 0.1 * r;
        }
        if (cas.genre == Variable && cas.genreC == g_texte) page.setTexteVar(code, r, "t" + std::to_string(p + r));
      }
      // These three are filled whatever the kind, but below they are compared just for the kind
      // that uses them. Values depend on the page, so a restore that mixed up pages would show:
      // row 1 holds 11 on page 1 and 21 on page 2.
      page.ValeurConst[code] = p;
      page.IncertConst[code] = 0.5 * p;
      page.TexteConst[code] = "c" + std::to_string(p);
    }
    SupprimeGrandeur(code);
    ASSERT_EQ(NbGrandeurs(), 1);
    // A single snapshot covers the quantity on both pages, so one undo brings back the whole of
    // it.
    ASSERT_EQ(ctx().pileSauvegarde.Count(), 1);
    ASSERT_TRUE(AnnuleDerniereSuppression());
    ASSERT_EQ(NbGrandeurs(), 2);
    EXPECT_EQ(grandeur(1)->nom, "q");
    EXPECT_EQ(ctx().pileSauvegarde.Count(), 0);
    EXPECT_EQ(notifieurParDefaut().recus.back().first, majGrandeur);
    for (int p = 1; p <= 2; ++p) {
      Tpage& page = ctx().page(p);
      for (int r = 0; r < 3; ++r) {
        if (cas.genre == Variable && cas.genreC == g_experimentale) {
          EXPECT_EQ((*page.ValeurVar[1])[r], 10 * p + r);
          EXPECT_EQ((*page.IncertVar[1])[r], 0.1 * r);
        }
        if (cas.genre == Variable && cas.genreC == g_texte) {
          EXPECT_EQ(page.getTexteVar(1, r), "t" + std::to_string(p + r));
        }
      }
      if (cas.genre == Constante && cas.genreC == g_experimentale) {
        EXPECT_EQ(page.ValeurConst[1], p);
        EXPECT_EQ(page.IncertConst[1], 0.5 * p);
      }
      if (cas.genre == Constante && cas.genreC == g_texte) { EXPECT_EQ(page.TexteConst[1], "c" + std::to_string(p)); }
    }
  }
}

// Neither a computed variable nor a global constant leaves a snapshot. Code 1 goes first because
// deleting 0 would move the other quantity down to 0.
TEST_F(Annulation, ComputedQuantitiesAreDeletedWithoutSnapshot) {
  Ajoute("y", Variable, g_fonction);
  Ajoute("g", ConstanteGlb, g_experimentale);
  SupprimeGrandeur(1);
  SupprimeGrandeur(0);
  EXPECT_EQ(NbGrandeurs(), 0);
  EXPECT_EQ(ctx().pileSauvegarde.Count(), 0);
}

// A restored page is appended instead of returning to its former place: page 1 comes back as page
// 2, takes that number and becomes the current page.
TEST_F(Annulation, DeletedPageReturnsAtTheEnd) {
  auto& c = ctx();
  c.page(1).CommentaireP = "premiere";
  SupprimePage(1, true);
  EXPECT_EQ(c.NbrePages, 1);
  ASSERT_TRUE(AnnuleDerniereSuppression());
  EXPECT_EQ(c.NbrePages, 2);
  EXPECT_EQ(c.page(2).CommentaireP, "premiere");
  EXPECT_EQ(c.page(2).Numero, 2);
  EXPECT_EQ(c.pageCourante, 2);
  EXPECT_EQ(notifieurParDefaut().recus.back().first, majPages);
}

// The table is filled again after the deletion, leaving no room for the saved page. A refused
// restore must keep its snapshot on the stack, or the data would be lost.
TEST_F(Annulation, PageRestoreWithThirtyTwoPagesDoesNothing) {
  auto& c = ctx();
  SupprimePage(2, true);
  while (c.NbrePages < MaxPages) ASSERT_TRUE(NouvellePage());
  EXPECT_FALSE(AnnuleDerniereSuppression());
  EXPECT_EQ(c.NbrePages, MaxPages);
  EXPECT_EQ(c.pileSauvegarde.Count(), 1);
  EXPECT_EQ(dialoguesParDefaut().erreurs.back(), "Impossible de restaurer : 32 pages au maximum");
}

TEST_F(Annulation, RestoreIntoAFullTableIsRefusedAndKept) {
  Ajoute("x", Variable, g_experimentale);
  SupprimeGrandeur(0);
  // Computed constants are used as filler because deleting one pushes no snapshot. The snapshot of
  // x thus stays on top when SupprimeGrandeur(5) frees a place, and the next undo puts x in the
  // last slot, code 99.
  for (int k = 0; k < MaxGrandeurs; ++k) Ajoute("v" + std::to_string(k), Constante, g_fonction);
  EXPECT_FALSE(AnnuleDerniereSuppression());
  EXPECT_EQ(ctx().pileSauvegarde.Count(), 1);
  ASSERT_NE(ctx().pileSauvegarde.Peek()->GrandeurSauvee, nullptr);
  EXPECT_EQ(dialoguesParDefaut().erreurs.back(), "Impossible de restaurer : 100 grandeurs au maximum");
  SupprimeGrandeur(5);
  EXPECT_TRUE(AnnuleDerniereSuppression());
  EXPECT_EQ(grandeur(MaxGrandeurs - 1)->nom, "x");
}

// Ten deletions on a stack of nine push out the first, so x0 cannot return while x1 to x9 do. The
// loop ends when the undo returns false on an empty stack.
TEST_F(Annulation, StackKeepsNineAndFreesTheOldest) {
  for (int k = 0; k < 10; ++k) {
    const TcodeGrandeur code = Ajoute("x" + std::to_string(k), Variable, g_experimentale);
    SupprimeGrandeur(code);
  }
  auto& pile = ctx().pileSauvegarde;
  EXPECT_EQ(pile.Count(), 9);
  int restaures = 0;
  while (AnnuleDerniereSuppression()) ++restaures;
  EXPECT_EQ(restaures, 9);
  EXPECT_EQ(IndexNomGrandeur("x0"), grandeurInconnue);
  EXPECT_NE(IndexNomGrandeur("x1"), grandeurInconnue);
}

// Snapshot columns hold two entries more than the capacity: 2048 gives 2050, and 3000 rows raise
// it to 4096, giving 4098. A text column carries a values vector of the same length as its texts.
TEST_F(Annulation, RowSnapshotGrowsByPowersOfTwo) {
  Tsauvegarde s(uSupprPoint);
  s.AjouteColonne("a", false);
  s.AjouteColonne("b", true);
  EXPECT_EQ(s.colonnes[0].valeurs.size(), 2050u);
  EXPECT_TRUE(s.Setnbre(10));
  EXPECT_EQ(s.NbreMax, 2048);
  EXPECT_TRUE(s.Setnbre(3000));
  EXPECT_EQ(s.NbreMax, 4096);
  EXPECT_EQ(s.colonnes[1].valeurs.size(), 4098u);
  EXPECT_EQ(s.colonnes[1].textes.size(), 4098u);
  // Unlike Tpage::SetNmes, which cuts the request down to the limit, a snapshot refuses it and
  // keeps its previous count.
  EXPECT_FALSE(s.Setnbre(MaxLignes + 1));
  EXPECT_EQ(s.nbre(), 3000);
}

// Builds by hand the snapshot of two deleted rows. They go after the three rows present, so saved
// row 0 becomes row 3 and saved row 1 becomes row 4, and the page is marked for sorting since the
// rows are no longer at their old positions.
TEST_F(Annulation, RowRestoreAppendsValuesTextsAndFlags) {
  const TcodeGrandeur x = Ajoute("x", Variable, g_experimentale);
  const TcodeGrandeur nom = Ajoute("nom", Variable, g_texte);
  auto s = std::make_unique<Tsauvegarde>(uSupprPoint);
  s->NumeroPage = 1;
  s->AjouteColonne("x", false);
  s->AjouteColonne("nom", true);
  // Columns are matched to quantities by name. This one has no counterpart in the document, and
  // the restore must still succeed for the others.
  s->AjouteColonne("disparue", false);
  ASSERT_TRUE(s->Setnbre(2));
  s->colonnes[0].valeurs[0] = 8;
  s->colonnes[0].incertitudes[0] = 0.2;
  s->colonnes[1].textes[1] = "b";
  s->pointsActifs[1] = false;
  ctx().pileSauvegarde.Push(std::move(s));
  ASSERT_TRUE(AnnuleDerniereSuppression());
  Tpage& page = ctx().page(1);
  EXPECT_EQ(page.nmes(), 5);
  EXPECT_EQ((*page.ValeurVar[x])[3], 8);
  EXPECT_EQ((*page.IncertVar[x])[3], 0.2);
  EXPECT_EQ(page.getTexteVar(nom, 4), "b");
  EXPECT_TRUE(page.getPointActif(3));
  EXPECT_FALSE(page.getPointActif(4));
  EXPECT_TRUE(page.TriAfaire);
  EXPECT_EQ(notifieurParDefaut().recus.back().first, majSupprPoints);
}

// Fills the kinds of state a reset has to clear: an undo step, a renamed built-in quantity, a
// global model and a parameter name. Page 0 and the built-in quantities survive, the latter with
// their initial names.
TEST_F(Annulation, ResetEmptiesTheDocumentAndReleasesModelTrees) {
  auto& c = ctx();
  const TcodeGrandeur x = Ajoute("x", Variable, g_experimentale);
  SupprimeGrandeur(x);
  Ajoute("y", Variable, g_experimentale);
  c.grandeurs[cFrequence]->nom = "fr";
  c.NbreModeleGlb = 2;
  // The model tree refers to a quantity of the table, so the reset has to drop the tree along with
  // the quantity it points to.
  c.fonctionTheoriqueGlb[1]->calcul = NouvelleGrandeur(grandeur(0));
  c.NbreParamNormal() = 1;
  Parametre(ParamNormal, 1)->nom = "a";
  RazDonnees();
  EXPECT_EQ(c.NbrePages, 0);
  EXPECT_EQ(c.pageCourante, 0);
  EXPECT_EQ(c.NbGrandeurs, 0);
  EXPECT_EQ(c.pileSauvegarde.Count(), 0);
  EXPECT_EQ(c.grandeurs[cFrequence]->nom, "f");
  EXPECT_NE(c.pages[0], nullptr);
  EXPECT_EQ(c.NbreModeleGlb, 0);
  EXPECT_EQ(c.fonctionTheoriqueGlb[1]->calcul, nullptr);
  EXPECT_EQ(c.NbreParamNormal(), 0);
  EXPECT_EQ(Parametre(ParamNormal, 1)->nom, "");
}

TEST_F(Annulation, RenumberingRelayFollowsTheMainWindow) {
  auto& c = ctx();
  // The relay receives the notifications sent through EnvoieMaj and renumbers the pages for the
  // codes that call for it. With three pages, the wrong number 9 becomes 3 and the current page 7
  // is brought back to 3.
  notifieurParDefaut().relais = [](int code, intptr_t) {
    if (CodeMajRenumerote(code)) MajNumerosPages();
  };
  ASSERT_TRUE(NouvellePage());
  c.page(3).Numero = 9;
  c.pageCourante = 7;
  EnvoieMaj(majPages);
  EXPECT_EQ(c.page(3).Numero, 3);
  EXPECT_EQ(c.pageCourante, 3);
}

}  // namespace

namespace {

// Uses no fixture, so it prepares its own context. The quantity is deleted before the flag is
// raised, which gives the undo command something to restore and makes its refusal meaningful.
TEST(CalculEnCours, DocumentCommandsAreRefusedWhileAComputationRuns) {
  ResetContexte();
  ASSERT_TRUE(AjoutePage());
  ASSERT_TRUE(NouvellePage());
  AjouteEssai("x", Variable);
  ctx().page(1).SetNmes(4);
  SupprimeGrandeur(0);
  ASSERT_EQ(ctx().pileSauvegarde.Count(), 1);
  ctx().calculEnCours = true;
  EXPECT_FALSE(NouvellePage());
  SupprimePage(1, true);
  // This command returns nothing to test, like SupprimePage above, so the refusal is seen from the
  // four rows and two pages still present afterwards.
  ctx().page(1).SupprimeLignes(0, 1);
  EXPECT_FALSE(AnnuleDerniereSuppression());
  ctx().calculEnCours = false;
  EXPECT_EQ(ctx().NbrePages, 2);
  EXPECT_EQ(ctx().page(1).nmes(), 4);
  EXPECT_EQ(ctx().pileSauvegarde.Count(), 1);
  EXPECT_EQ(dialoguesParDefaut().erreurs.back(), "Commande impossible pendant un calcul");
  // With the flag lowered the same undo succeeds, which shows that the refused attempt left the
  // snapshot usable.
  EXPECT_TRUE(AnnuleDerniereSuppression());
}

}  // namespace
