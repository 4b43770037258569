/*
 * Exercises the operations that reorder, merge and delete the rows of measurement pages. The
 * fixture starts from a reset context with one page, two numeric variables, a text variable and a
 * constant; Remplit gives a row values, uncertainties and a text all derived from x, so a row that
 * was only partly moved shows up as a mismatch. Tests then read the page back, along with the
 * notices and dialog messages recorded by the default services and, for undoable operations, the
 * save stack. Page numbers start at 1 and row indexes at 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "OutilsDocument.h"
#include "base/Essais.h"
#include "base/Services.h"
#include "data/OperationsPages.h"
#include "data/TableGrandeurs.h"

namespace {

class OperationsPages : public ::testing::Test {
protected:
  void SetUp() override {
    ResetContexte();
    ASSERT_TRUE(AjoutePage());
    x = Ajoute("x", Variable, g_experimentale);
    y = Ajoute("y", Variable, g_experimentale);
    nom = Ajoute("nom", Variable, g_texte);
    k = Ajoute("k", Constante, g_experimentale);
  }
  static TcodeGrandeur Ajoute(const std::string& n, TgenreGrandeur genre, TgenreCalcul genreC) {
    return AjouteEssai(n, genre, genreC);
  }
  // Rows of page p: x = xs[r], y = 10 x, uncertainty x/10, text "r<x>".
  void Remplit(int p, const std::vector<double>& xs) {
    Tpage& page = ctx().page(p);
    // The row count is set before the rows are written.
    page.SetNmes(static_cast<int>(xs.size()));
    for (size_t r = 0; r < xs.size(); ++r) {
      (*page.ValeurVar[x])[r] = xs[r];
      (*page.IncertEcrite(x))[r] = xs[r] / 10;
      (*page.ValeurVar[y])[r] = 10 * xs[r];
      page.setTexteVar(nom, static_cast<int>(r), "r" + std::to_string(static_cast<int>(xs[r])));
    }
  }
  std::vector<double> Colonne(int p, TcodeGrandeur code) {
    Tpage& page = ctx().page(p);
    // The storage can be longer than the row count, so the copy stops at nmes() and leaves out the
    // unused tail.
    return std::vector<double>(page.ValeurVar[code]->begin(), page.ValeurVar[code]->begin() + page.nmes());
  }
  TcodeGrandeur x = 0, y = 0, nom = 0, k = 0;
};

TEST_F(OperationsPages, SortMovesValuesUncertaintiesTextsAndFlags) {
  Remplit(1, {3, 1, 2});
  Tpage& page = ctx().page(1);
  page.ValeurConst[k] = 42;
  page.setPointActif(0, false);  // the row of key 3
  page.TriAfaire = true;
  page.Tri();
  EXPECT_EQ(Colonne(1, x), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(Colonne(1, y), (std::vector<double>{10, 20, 30}));
  // The row of key 3 went from index 0 to index 2 and took its uncertainty 3/10 along; its text
  // and inactive flag are checked at the same index below.
  EXPECT_EQ((*page.IncertVar[x])[2], 0.3);
  EXPECT_EQ(page.getTexteVar(nom, 0), "r1");
  EXPECT_EQ(page.getTexteVar(nom, 2), "r3");
  EXPECT_FALSE(page.getPointActif(2));
  EXPECT_TRUE(page.getPointActif(0));
  // A constant has one value for the page, so sorting rows must leave it alone.
  EXPECT_EQ(page.ValeurConst[k], 42);
  EXPECT_FALSE(page.TriAfaire);
  ASSERT_EQ(notifieurParDefaut().recus.size(), 1u);
  EXPECT_EQ(notifieurParDefaut().recus[0].first, majTri);
}

TEST_F(OperationsPages, NoSortNoNotice) {
  Remplit(1, {3, 1, 2});
  Tpage& page = ctx().page(1);
  page.Tri();  // not marked
  // With this flag set, even a marked page keeps its order.
  ctx().DonneesDejaTriees = true;
  page.TriAfaire = true;
  page.Tri();
  EXPECT_EQ(Colonne(1, x), (std::vector<double>{3, 1, 2}));
  ctx().DonneesDejaTriees = false;
  page.TriAfaire = true;
  page.Tri();
  page.TriAfaire = true;
  page.Tri();  // already sorted: nothing moves
  ASSERT_TRUE(NouvellePage());
  Remplit(2, {2, 1});
  // Page 1 is made current again so that page 2 is sorted in the background: its rows move but no
  // notice is sent.
  ctx().pageCourante = 1;
  ctx().page(2).TriAfaire = true;
  ctx().page(2).Tri();  // not the current page
  EXPECT_EQ(Colonne(2, x), (std::vector<double>{1, 2}));
  // The one notice comes from the first effective sort of page 1.
  EXPECT_EQ(notifieurParDefaut().recus.size(), 1u);
}

// The literal sort: every shift moves the whole row.
std::vector<double> TriLitteral(std::vector<double> cle, std::vector<double>& suiveur) {
  // Shell sort used as the reference. The keys are sorted in a copy and returned, while suiveur is
  // permuted in place by the same moves.
  const int n = static_cast<int>(cle.size());
  // Gaps follow 1, 4, 13, 40, 121. For n = 300 growth stops at 121, the first gap not below 100,
  // and integer division by 3 then walks back through 40, 13 and 4 to 1.
  int h = 1;
  while (h < n / 3) h = 3 * h + 1;
  for (; h >= 1; h /= 3)
    for (int r = h; r < n; ++r) {
      double v = cle[r], s = suiveur[r];
      int j = r;
      // Written as a negated >= so that a NaN on either side counts as out of order and is
      // shifted. NaN has no consistent rank, so the final order depends on the exact sequence of
      // comparisons; rewriting this as v < cle[j - h] would change the result.
      while (j >= h && !(v >= cle[j - h])) {
        cle[j] = cle[j - h];
        suiveur[j] = suiveur[j - h];
        j -= h;
      }
      cle[j] = v;
      suiveur[j] = s;
    }
  return cle;
}

TEST_F(OperationsPages, SortEqualsTheLiteralAlgorithmWithMissingValuesAndTies) {
  // The fixed seed makes a failure repeatable. Twenty possible keys over up to 300 rows give many
  // ties, and about one key in five is NaN.
  std::mt19937 gen(7);
  for (int essai = 0; essai < 20; ++essai) {
    const int n = 1 + static_cast<int>(gen() % 300);
    std::vector<double> cles(n), suiveur(n);
    for (int r = 0; r < n; ++r) {
      cles[r] = gen() % 5 == 0 ? NAN : static_cast<double>(gen() % 20);
      suiveur[r] = r;
    }
    Tpage& page = ctx().page(1);
    page.SetNmes(n);
    for (int r = 0; r < n; ++r) {
      (*page.ValeurVar[x])[r] = cles[r];
      (*page.ValeurVar[y])[r] = r;
    }
    page.TriAfaire = true;
    page.Tri();
    // The call also reorders suiveur, so it must come before the comparisons. As y holds the
    // original row numbers, it reveals a different order among equal keys that the keys alone
    // would hide.
    std::vector<double> attendu = TriLitteral(cles, suiveur);
    for (int r = 0; r < n; ++r) {
      const double v = (*page.ValeurVar[x])[r];
      // NaN is not equal to itself, so two missing values have to be accepted explicitly.
      EXPECT_TRUE(v == attendu[r] || (std::isnan(v) && std::isnan(attendu[r]))) << essai << " " << r;
      EXPECT_EQ((*page.ValeurVar[y])[r], suiveur[r]) << essai << " " << r;
    }
  }
}

TEST_F(OperationsPages, PagesSortedByAConstantKeepEqualKeysInOrder) {
  for (int p = 2; p <= 4; ++p) ASSERT_TRUE(NouvellePage());
  // Index 0 is padding because pages count from 1. Pages 2 and 4 have key 1, pages 1 and 3 have
  // key 2; keeping ties in order gives 2, 4, 1, 3.
  const double cles[] = {0, 2, 1, 2, 1};
  for (int p = 1; p <= 4; ++p) {
    ctx().page(p).ValeurConst[k] = cles[p];
    ctx().page(p).CommentaireP = std::to_string(p);
  }
  TriPagesConst(k);
  std::string ordre;
  for (int p = 1; p <= 4; ++p) ordre += ctx().page(p).CommentaireP;
  EXPECT_EQ(ordre, "2413");
}

TEST_F(OperationsPages, GroupingAppendsActivePagesToTheFirstActiveOne) {
  for (int p = 2; p <= 4; ++p) ASSERT_TRUE(NouvellePage());
  for (int p = 1; p <= 4; ++p) Remplit(p, {10.0 * p, 10.0 * p + 1});
  ctx().page(1).Active = false;
  ctx().page(3).Active = false;
  ctx().page(4).setPointActif(1, false);
  GrouperPages();
  auto& c = ctx();
  ASSERT_EQ(c.NbrePages, 3);
  // Page 4 is appended to page 2, the first active one. The inactive pages keep their own rows, so
  // four pages become three.
  EXPECT_EQ(Colonne(2, x), (std::vector<double>{20, 21, 40, 41}));
  EXPECT_EQ(c.page(2).getTexteVar(nom, 3), "r41");  // texts are carried over
  EXPECT_EQ((*c.page(2).IncertVar[x])[2], 4);
  // Row 1 of page 4 lands after the two rows of page 2, at index 3, and its inactive flag follows
  // it.
  EXPECT_FALSE(c.page(2).getPointActif(3));
  EXPECT_EQ(Colonne(3, x), (std::vector<double>{30, 31}));
  EXPECT_EQ(c.pageCourante, 2);
  EXPECT_TRUE(c.page(2).TriAfaire);
  for (int p = 1; p <= 3; ++p) EXPECT_TRUE(c.page(p).Active);
  EXPECT_EQ(c.pileSauvegarde.Peek()->undo, Ugrouper);
  EXPECT_EQ(notifieurParDefaut().recus.back().first, majGroupePages);
}

TEST_F(OperationsPages, AnEmptyActivePageStartsANewTarget) {
  for (int p = 2; p <= 4; ++p) ASSERT_TRUE(NouvellePage());
  // Page 3 is left without rows. It closes the group formed by pages 1 and 2, so the row of page 4
  // ends up in a second page instead of joining them.
  Remplit(1, {1});
  Remplit(2, {2});
  Remplit(4, {4});
  GrouperPages();
  ASSERT_EQ(ctx().NbrePages, 2);
  EXPECT_EQ(Colonne(1, x), (std::vector<double>{1, 2}));
  EXPECT_EQ(Colonne(2, x), (std::vector<double>{4}));
  EXPECT_EQ(ctx().pageCourante, 2);
}

TEST_F(OperationsPages, PagesBecomeColumnsOfTheFirstPage) {
  ASSERT_TRUE(NouvellePage());
  Remplit(1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  Remplit(2, {10, 11, 12, 13, 14});
  GrouperColonnes();
  auto& c = ctx();
  EXPECT_EQ(c.NbrePages, 1);
  const TcodeGrandeur x2 = IndexNomGrandeur("x2");
  ASSERT_NE(x2, grandeurInconnue);
  std::vector<double> col = Colonne(1, x2);
  ASSERT_EQ(col.size(), 10u);
  EXPECT_EQ(col[4], 14);
  // Page 2 had five rows against ten here, so the rest of the new column is filled with NaN.
  for (int r = 5; r < 10; ++r) EXPECT_TRUE(std::isnan(col[r]));
  EXPECT_NE(IndexNomGrandeur("y2"), grandeurInconnue);
  EXPECT_EQ(IndexNomGrandeur("nom2"), grandeurInconnue);  // only experimental variables
  auto& recus = notifieurParDefaut().recus;
  // Checked first because size() - 2 would wrap around on a shorter list.
  ASSERT_GE(recus.size(), 2u);
  EXPECT_EQ(recus[recus.size() - 2].first, majPageCourante);
  EXPECT_EQ(recus.back().first, majGrandeur);
}

TEST_F(OperationsPages, ColumnsThatFindNoRoomAreSkippedWithAMessage) {
  ASSERT_TRUE(NouvellePage());
  while (NbGrandeurs() < MaxGrandeurs - 1) Ajoute("c" + std::to_string(NbGrandeurs()), Constante, g_fonction);
  // The table now has a single free slot: x2 takes it and y2 is refused, yet the pages are still
  // merged.
  GrouperColonnes();
  EXPECT_NE(IndexNomGrandeur("x2"), grandeurInconnue);
  EXPECT_EQ(IndexNomGrandeur("y2"), grandeurInconnue);
  EXPECT_EQ(dialoguesParDefaut().erreurs.back(), "Nombre maximum de grandeurs atteint");
  EXPECT_EQ(ctx().NbrePages, 1);
}

TEST_F(OperationsPages, RowDeletionIsUndoneWithEverythingItRemoved) {
  Remplit(1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  Tpage& page = ctx().page(1);
  page.setPointActif(5, false);
  page.setPointActif(9, false);
  // A negative bound makes the call do nothing.
  page.SupprimeLignes(-1, 3);
  EXPECT_EQ(page.nmes(), 10);
  // Bounds may come in either order and are inclusive: rows 3 to 7 go, leaving five.
  page.SupprimeLignes(7, 3);
  EXPECT_EQ(Colonne(1, x), (std::vector<double>{0, 1, 2, 8, 9}));
  EXPECT_EQ(page.getTexteVar(nom, 3), "r8");
  EXPECT_FALSE(page.getPointActif(4));  // row 9's flag moved with it
  // The first slot past the remaining rows is reset to NaN, so no old value lingers there.
  EXPECT_TRUE(std::isnan((*page.ValeurVar[x])[5]));
  ASSERT_TRUE(AnnuleDerniereSuppression());
  // Comparing after Tri means the test does not insist on where the undo puts the rows back.
  page.Tri();
  EXPECT_EQ(Colonne(1, x), (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(Colonne(1, y), (std::vector<double>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90}));
  EXPECT_EQ((*page.IncertVar[x])[6], 0.6);
  EXPECT_EQ(page.getTexteVar(nom, 5), "r5");
  EXPECT_FALSE(page.getPointActif(5));
  EXPECT_FALSE(page.getPointActif(9));
  page.SupprimeLignes(20, 30);  // after the last row
  EXPECT_EQ(page.nmes(), 10);
}

TEST_F(OperationsPages, RowsAreNotDeletedWhenTheirSnapshotCannotBeMade) {
  Remplit(1, {0, 1, 2, 3});
  echecAllocation::Programme(1);
  ctx().page(1).SupprimeLignes(1, 2);
  // The failure is switched off before the checks, which allocate vectors themselves.
  echecAllocation::Programme(-1);
  EXPECT_EQ(Colonne(1, x), (std::vector<double>{0, 1, 2, 3}));
  // Nothing was pushed, so no undo entry exists for a deletion that did not happen.
  EXPECT_EQ(ctx().pileSauvegarde.Count(), 0);
  EXPECT_EQ(dialoguesParDefaut().erreurs.back(), "Mémoire insuffisante : suppression annulée");
}

TEST_F(OperationsPages, RectangleErasesOnlyDrawnPointsAndCanBeUndone) {
  Remplit(1, {0, 1, 2, 3, 4});
  Tpage& page = ctx().page(1);
  (*page.ValeurVar[y])[1] = NAN;  // not drawn: must stay
  page.CommentaireP = " essai";
  // The scripted answer refuses the deletion, so this call only shows the wording of the question
  // and that the rows stay.
  dialoguesParDefaut().reponses = {false};
  EXPECT_FALSE(page.EffacePage(x, y, 0.5, 5, 3.5, 35));
  EXPECT_EQ(dialoguesParDefaut().questions.back(), "Suppression des données sélectionnées essai");
  EXPECT_EQ(page.nmes(), 5);
  page.CommentaireP.clear();
  grandeur(k)->SetNomUnite("kg");
  page.ValeurConst[k] = 1.5;
  dialoguesParDefaut().reponses = {false};
  page.EffacePage(x, y, 0.5, 5, 3.5, 35);  // no comment: the first constant names the page
  EXPECT_EQ(dialoguesParDefaut().questions.back(), "Suppression des données sélectionnées" + grandeur(k)->formatNomEtUnite(1.5));
  EXPECT_NE(dialoguesParDefaut().questions.back().find("k="), std::string::npos);
  // Same rectangle with its corners swapped. Rows 2 and 3, at (2, 20) and (3, 30), lie inside; row
  // 1 has x in range but no y, so it stays.
  EXPECT_TRUE(page.EffacePage(x, y, 3.5, 35, 0.5, 5));
  EXPECT_EQ(Colonne(1, x), (std::vector<double>{0, 1, 4}));
  EXPECT_EQ(page.getTexteVar(nom, 2), "r4");
  ASSERT_TRUE(AnnuleDerniereSuppression());
  EXPECT_EQ(Colonne(1, x), (std::vector<double>{0, 1, 2, 3, 4}));
  EXPECT_EQ(page.getTexteVar(nom, 3), "r3");
  EXPECT_EQ((*page.IncertVar[x])[2], 0.2);
}

TEST_F(OperationsPages, FitIntervalsStayInsideTheRowsAndOnDefinedPoints) {
  Remplit(1, {NAN, 1, 2, 3, NAN, NAN});
  Tpage& page = ctx().page(1);
  auto& c = ctx();
  c.NbreModele = 1;
  c.fonctionTheorique[1]->indexX = x;
  c.fonctionTheorique[1]->indexY = y;
  // Three cases: bounds outside the rows, reversed bounds, and an interval reduced to one point.
  page.Debut[1] = -4;
  page.Fin[1] = 99;
  page.Debut[2] = 4;
  page.Fin[2] = 1;
  page.Debut[3] = 2;
  page.Fin[3] = 2;
  page.VerifIntervalles();
  // Clamping -4..99 to six rows gives 0..5, then the undefined x values at both ends narrow it to
  // 1..3.
  EXPECT_EQ(page.Debut[1], 1);
  EXPECT_EQ(page.Fin[1], 3);
  EXPECT_EQ(page.Debut[2], 1);
  // Only one model is declared, so interval 2 is put in order but not narrowed, although row 4 has
  // no value.
  EXPECT_EQ(page.Fin[2], 4);
  // A single-point interval is widened to the whole page, rows 0 to 5.
  EXPECT_EQ(page.Debut[3], 0);
  EXPECT_EQ(page.Fin[3], 5);
  page.ResetDebutFin(1);
  EXPECT_EQ(page.Debut[1], 1);
  EXPECT_EQ(page.Fin[1], 3);
}

}  // namespace
