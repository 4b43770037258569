/*
 * Checks the operations that rearrange a whole document: sorting rows by a variable, sorting pages
 * by a constant, making an angle continuous and deleting a quantity. Every test works on the
 * shared context emptied by SetUp, and declares its quantities before adding pages, because page
 * data is laid out by quantity code. Formulas are compiled once the pages exist. Results are
 * mostly read back by name, since sorting or deleting can change a quantity's code.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "OutilsDocument.h"
#include "base/Reglages.h"
#include "base/Services.h"
#include "calc/Definitions.h"
#include "calc/OperationsGrandeurs.h"
#include "data/TableGrandeurs.h"

namespace {
#include "ref/pages.inc"

class OperationsGrandeurs : public ::testing::Test {
protected:
  void SetUp() override { ResetContexte(); }
  static TcodeGrandeur Ajoute(const std::string& nom, TgenreGrandeur genre = Variable) {
    return AjouteEssai(nom, genre, g_experimentale);
  }
  // Column k fills the variable of code k, so columns follow declaration order. At least one
  // column is needed, and none may be shorter than the first, which sets the row count.
  static void Page(const std::vector<std::vector<double>>& colonnes) {
    ASSERT_TRUE(NouvellePage());
    Tpage& p = ctx().page(ctx().NbrePages);
    const int n = static_cast<int>(colonnes[0].size());
    p.SetNmes(n);
    for (size_t k = 0; k < colonnes.size(); ++k)
      for (int r = 0; r < n; ++r) (*p.ValeurVar[static_cast<int>(k)])[r] = colonnes[k][r];
  }
  // Looks the code up at each call, so it still finds a column that a sort has moved. Only the
  // first nmes() values are copied, and the name must exist because the index is used unchecked.
  static std::vector<double> Col(int page, const std::string& nom) {
    const Tpage& p = ctx().page(page);
    const TVecteur& v = *p.ValeurVar[IndexNom(nom)];
    return {v.begin(), v.begin() + p.nmes()};
  }
  static bool Compile(const std::vector<std::string>& lignes) {
    int pos = 0, lon = 0;
    return CompileDefinitions(lignes, pos, lon);
  }
};

TEST_F(OperationsGrandeurs, SortByAnExperimentalVariableMakesItQuantityZero) {
  Ajoute("t");
  Ajoute("u");
  Ajoute("v");
  Page({{0, 1, 2}, {5, 3, 4}, {50, 30, 40}});
  Page({{0, 1}, {9, 8}, {90, 80}});
  // On page 1, v = 50, 30, 40 puts the rows in the order 1, 2, 0, so t becomes 1, 2, 0. Page 2
  // gets its own order from 90, 80.
  TriDonneesVariable(IndexNom("v"), true);
  auto& c = ctx();
  EXPECT_EQ(c.grandeurs[0]->nom, "v");
  // v and t trade places: t takes code 2, which v held.
  EXPECT_EQ(c.grandeurs[2]->nom, "t");
  EXPECT_EQ(c.grandeurs[0]->indexG, 0);
  EXPECT_EQ(c.VariabExp.index[0], 0);
  EXPECT_EQ(Col(1, "v"), (std::vector<double>{30, 40, 50}));
  EXPECT_EQ(Col(1, "t"), (std::vector<double>{1, 2, 0}));
  EXPECT_EQ(Col(2, "u"), (std::vector<double>{8, 9}));
  EXPECT_TRUE(c.nomTri.empty());
  // the box "Ne plus trier les données ensuite" is left as asked
  EXPECT_TRUE(c.DonneesDejaTriees);
  EXPECT_EQ(notifieurParDefaut().recus.back().first, majTri);
}

TEST_F(OperationsGrandeurs, SortByAComputedVariableKeepsTheTable) {
  Ajoute("t");
  Page({{0, 1, 2, 3}});
  ASSERT_TRUE(Compile({"w=(t-1.6)^2"})) << ctx().MessageErreur;
  // Set beforehand so that the later check proves the sort cleared it.
  ctx().DonneesDejaTriees = true;
  TriDonneesVariable(IndexNom("w"), false);
  EXPECT_EQ(ctx().grandeurs[0]->nom, "t");
  EXPECT_EQ(ctx().nomTri, "w");
  EXPECT_EQ(ctx().indexTri, IndexNom("w"));
  // For t = 0, 1, 2, 3, w is 2.56, 0.36, 0.16, 1.96; ascending w therefore gives t = 2, 1, 3, 0.
  EXPECT_EQ(Col(1, "t"), (std::vector<double>{2, 1, 3, 0}));
  EXPECT_FALSE(ctx().DonneesDejaTriees);
  // quantity 0 again: sorted by it
  TriDonneesVariable(0, false);
  EXPECT_TRUE(ctx().nomTri.empty());
  EXPECT_EQ(Col(1, "t"), (std::vector<double>{0, 1, 2, 3}));
}

TEST_F(OperationsGrandeurs, PageSortIsStableAsPythonSorted) {
  Ajoute("t");
  const TcodeGrandeur k = Ajoute("k", Constante);
  const size_t n = std::size(refTriCles);
  for (size_t p = 0; p < n; ++p) {
    Page({{0}});
    ctx().page(static_cast<int>(p + 1)).ValeurConst[k] = refTriCles[p];
    // The comment keeps the page's original rank, which shows how pages with equal keys were
    // ordered.
    ctx().page(static_cast<int>(p + 1)).CommentaireP = std::to_string(p);
  }
  ASSERT_TRUE(TriPagesGrandeur(k));
  for (size_t p = 0; p < n; ++p) {
    EXPECT_EQ(ctx().page(static_cast<int>(p + 1)).CommentaireP, std::to_string(refTriOrdre[p]));
    EXPECT_EQ(ctx().page(static_cast<int>(p + 1)).Numero, static_cast<int>(p + 1));
  }
  // a variable sorts nothing
  EXPECT_FALSE(TriPagesGrandeur(0));
}

TEST_F(OperationsGrandeurs, ContinuityInPlacePassesOverMissingValues) {
  Ajoute("t");
  Ajoute("a");
  const std::vector<double> phase(refPhaseTrou, refPhaseTrou + std::size(refPhaseTrou));
  std::vector<double> t(phase.size());
  for (size_t i = 0; i < t.size(); ++i) t[i] = static_cast<double>(i);
  Page({t, phase});
  Page({{0, 1, 2}, {350, 10, 30}});
  PhaseContinueExperimentale(IndexNom("a"));
  const std::vector<double> a = Col(1, "a");
  for (size_t i = 0; i < a.size(); ++i) {
    // NaN never equals itself, so missing rows need their own check.
    if (std::isnan(refPhaseTrouContinue[i])) EXPECT_TRUE(std::isnan(a[i]));
    else EXPECT_EQ(a[i], refPhaseTrouContinue[i]) << i;
  }
  // The step from 350 to 10 is -340, so a turn of 360 is added from there on: 370, then 390.
  EXPECT_EQ(Col(2, "a"), (std::vector<double>{350, 370, 390}));
  EXPECT_TRUE(ctx().ModifFichier);
  // in radians the turn is 2 pi
  reglages().AngleEnDegre = false;
  const double tour = 2 * std::numbers::pi;
  Page({{0, 1, 2}, {3, -3, 3}});
  PhaseContinueExperimentale(IndexNom("a"));
  const std::vector<double> r = Col(3, "a");
  EXPECT_DOUBLE_EQ(r[1], -3 + tour);
  // From -3 + 2 pi, about 3.28, back to 3 is less than half a turn, so the last value stays.
  EXPECT_DOUBLE_EQ(r[2], 3);
}

TEST_F(OperationsGrandeurs, ContinuityThroughANewVariable) {
  Ajoute("t");
  Page({{0, 1, 2, 3}});
  ASSERT_TRUE(Compile({"x=t*200_°"})) << ctx().MessageErreur;
  std::string ligne;
  const TcodeGrandeur k = AjoutePhaseContinue(IndexNom("x"), ligne);
  ASSERT_NE(k, grandeurInconnue) << ctx().MessageErreur;
  EXPECT_EQ(ligne, "xC=PhaseC(x)");
  EXPECT_EQ(ctx().grandeurs[k]->nom, "xC");
  EXPECT_TRUE(ctx().grandeurs[k]->isAngle());
  // steps of 200° are read as -160° (numpy.unwrap(period=360) gives the same)
  EXPECT_EQ(Col(1, "xC"), (std::vector<double>{0, -160, -320, -480}));
  // the name is taken now: refused with the compiler's words
  ctx().MessageErreur.clear();
  EXPECT_EQ(AjoutePhaseContinue(IndexNom("x"), ligne), grandeurInconnue);
  EXPECT_FALSE(ctx().MessageErreur.empty());
}

TEST_F(OperationsGrandeurs, DeletingAQuantityEmptiesTheFormulasThatReadIt) {
  Ajoute("t");
  Ajoute("u");
  Page({{0, 1}, {2, 3}});
  ASSERT_TRUE(Compile({"y=2*u", "z=t+1"})) << ctx().MessageErreur;
  SupprimeGrandeurEtDependances(IndexNom("u"));
  EXPECT_EQ(IndexNom("u"), grandeurInconnue);
  // Looked up after the deletion, which may have shifted the codes; y itself survives without its
  // formula.
  const Tgrandeur& y = *ctx().grandeurs[IndexNom("y")];
  EXPECT_TRUE(y.fonct->expression.empty());
  EXPECT_EQ(y.fonct->calcul, nullptr);
  EXPECT_EQ(ctx().grandeurs[IndexNom("z")]->fonct->expression, "t+1");
  EXPECT_EQ(ctx().pileSauvegarde.Count(), 1);
  EXPECT_TRUE(ctx().ModifFichier);
}

}  // namespace
