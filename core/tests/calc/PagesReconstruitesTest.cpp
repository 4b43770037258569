#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "OutilsDocument.h"
#include "base/Reglages.h"
#include "base/Services.h"
#include "calc/Definitions.h"
#include "calc/MessagesPages.h"
#include "calc/PagesReconstruites.h"
#include "data/TableGrandeurs.h"

namespace {
#include "ref/pages.inc"

std::vector<double> V(const double* d, size_t n) { return {d, d + n}; }
#define REF(t) V(t, std::size(t))

class Pages : public ::testing::Test {
protected:
  void SetUp() override { ResetContexte(); }
  static TcodeGrandeur Ajoute(const std::string& nom, TgenreGrandeur genre = Variable,
                              TgenreCalcul genreC = g_experimentale) {
    return AjouteEssai(nom, genre, genreC);
  }
  // A page whose variables, in code order, take the given columns.
  static int Page(const std::vector<std::vector<double>>& colonnes) {
    EXPECT_TRUE(NouvellePage());
    Tpage& p = ctx().page(ctx().NbrePages);
    const int n = colonnes.empty() ? 0 : static_cast<int>(colonnes[0].size());
    p.SetNmes(n);
    for (size_t k = 0; k < colonnes.size(); ++k)
      for (int r = 0; r < n; ++r) (*p.ValeurVar[static_cast<int>(k)])[r] = colonnes[k][r];
    return ctx().NbrePages;
  }
  static std::vector<double> Col(int page, TcodeGrandeur code) {
    const Tpage& p = ctx().page(page);
    return {p.ValeurVar[code]->begin(), p.ValeurVar[code]->begin() + p.nmes()};
  }
  static void ProcheDe(const std::vector<double>& a, const std::vector<double>& b, double tol) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
      if (std::isnan(b[i])) EXPECT_TRUE(std::isnan(a[i])) << i;
      else EXPECT_NEAR(a[i], b[i], tol * (1 + std::abs(b[i]))) << i;
    }
  }
  // The three pages of the reference: x, y on different grids of x.
  void TroisPages() {
    Ajoute("x");
    Ajoute("y");
    Page({REF(refPageX1), REF(refPageY1)});
    Page({REF(refPageX2), REF(refPageY2)});
    Page({REF(refPageX3), REF(refPageY3)});
    ctx().pageCourante = 1;
  }
  TDialoguesMemoire& dialogues() { return dialoguesParDefaut(); }
};

// ---------------------------------------------------------------------------------------------------------------
// calculated page

TEST_F(Pages, CalculatedPageAgainstNumpyInterpAndReductions) {
  const struct {
    TcalculPage genre;
    std::vector<double> attendu;
    const char* commentaire;
  } cas[] = {
      {cpSomme, REF(refCalcSomme), "&Somme(1..3)"},        {cpMoyenne, REF(refCalcMoyenne), "Mo&yenne(1..3)"},
      {cpMaximum, REF(refCalcMaximum), "Ma&ximum(1..3)"},  {cpMinimum, REF(refCalcMinimum), "Mi&nimum(1..3)"},
      {cpEcartType, REF(refCalcEcartType), "&Ecart-type(1..3)"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.commentaire);
    ResetContexte();
    TroisPages();
    const TissuePage r = CreePageCalculee(c.genre, "");
    ASSERT_TRUE(r.fait) << r.message;
    ASSERT_EQ(ctx().NbrePages, 4);
    EXPECT_EQ(ctx().pageCourante, 4);
    const Tpage& p = ctx().page(4);
    EXPECT_FALSE(p.Experimentale);
    EXPECT_EQ(p.CommentaireP, c.commentaire);
    ProcheDe(Col(4, 0), REF(refCalcX), 0);
    ProcheDe(Col(4, 1), c.attendu, 1e-12);
    EXPECT_FALSE(ctx().FonctionPagePermise);
    EXPECT_TRUE(ctx().ModifFichier);
  }
}

TEST_F(Pages, CalculatedPageFromAnExpression) {
  TroisPages();
  TissuePage r = CreePageCalculee(cpAutre, "page(1)-2*page(3)");
  ASSERT_TRUE(r.fait) << r.message;
  EXPECT_EQ(ctx().page(4).CommentaireP, "page(1)-2*page(3)");
  // only pages 1 and 3 are used: their common range
  ProcheDe(Col(4, 0), REF(refCalcAutreX), 0);
  ProcheDe(Col(4, 1), REF(refCalcAutre), 1e-12);
  // a page number out of range or an expression naming no page: a page without rows, the text as comment
  for (const char* texte : {"2+3", "page(7)+1", "page(0)"}) {
    r = CreePageCalculee(cpAutre, texte);
    ASSERT_TRUE(r.fait) << texte;
    EXPECT_EQ(ctx().page(ctx().NbrePages).nmes(), 0) << texte;
    EXPECT_EQ(ctx().page(ctx().NbrePages).CommentaireP, texte);
  }
  EXPECT_FALSE(ctx().FonctionPagePermise);
}

TEST_F(Pages, CalculatedPageRefusals) {
  TroisPages();
  auto& c = ctx();
  // a formula that does not compile: the compiler's words and place, nothing added
  for (const char* texte : {"page(1)+", "page(x)", "zz*2"}) {
    const TissuePage r = CreePageCalculee(cpAutre, texte);
    EXPECT_FALSE(r.fait);
    EXPECT_TRUE(r.erreurFormule) << texte;
    EXPECT_FALSE(r.message.empty());
    EXPECT_EQ(c.NbrePages, 3);
    EXPECT_FALSE(c.FonctionPagePermise);
  }
  // no common range
  Page({{20, 21, 22}, {1, 2, 3}});
  TissuePage r = CreePageCalculee(cpSomme, "");
  EXPECT_EQ(r.message, MsgPasDeZoneCommune);
  EXPECT_EQ(c.NbrePages, 4);
  SupprimePage(4, false);
  // a page not in ascending order while sorting is off
  c.DonneesDejaTriees = true;
  std::swap((*c.page(2).ValeurVar[0])[3], (*c.page(2).ValeurVar[0])[4]);
  c.page(2).TriAfaire = true;
  r = CreePageCalculee(cpMoyenne, "");
  EXPECT_EQ(r.message, std::string(MsgPagesNonTriees) + "x");
  EXPECT_EQ(c.NbrePages, 3);
  // with sorting on the page is sorted first
  c.DonneesDejaTriees = false;
  r = CreePageCalculee(cpMoyenne, "");
  ASSERT_TRUE(r.fait) << r.message;
  ProcheDe(Col(4, 1), REF(refCalcMoyenne), 1e-12);
  // a full page table
  while (c.NbrePages < MaxPages) Page({{0, 1}, {0, 1}});
  r = CreePageCalculee(cpSomme, "");
  EXPECT_EQ(r.message, MsgPagesPleines);
  EXPECT_EQ(c.NbrePages, MaxPages);
}

TEST_F(Pages, CalculatedPageMissingValuesAndRanges) {
  Ajoute("x");
  Ajoute("y");
  Ajoute("z");
  // page 2 starts later, page 3 has a missing abscissa and a missing value at x = 2
  Page({{0, 1, 2, 3, 4}, {5, 5, 5, 5, 5}, {1, 1, 1, 1, 1}});
  Page({{1, 2, 3, 4, 5}, {NaN, 7, 7, 7, 7}, {2, 2, 2, 2, 2}});
  Page({{0, NaN, 2, 3, 4}, {3, 3, NaN, 3, 3}, {3, 3, 3, 3, 3}});
  for (TcalculPage g : {cpMaximum, cpMinimum, cpSomme}) {
    const TissuePage r = CreePageCalculee(g, "");
    ASSERT_TRUE(r.fait) << r.message;
    const int p = ctx().NbrePages;
    EXPECT_EQ(Col(p, 0), (std::vector<double>{1, 2, 3, 4}));
    const std::vector<double> y = Col(p, 1);
    // a missing value gives a missing result whatever the kind, rows 0 and 1 only
    EXPECT_TRUE(std::isnan(y[0]));
    EXPECT_TRUE(std::isnan(y[1]));
    EXPECT_EQ(y[2], g == cpMaximum ? 7 : g == cpMinimum ? 3 : 15);
    // every experimental variable is carried, the third one too
    EXPECT_EQ(Col(p, 2)[3], g == cpMaximum ? 3 : g == cpMinimum ? 1 : 6);
  }
  // the comment names the highest page used even when page 1 is not used
  for (int p = 4; p <= ctx().NbrePages; ++p) ctx().page(p).Experimentale = false;
  ctx().page(1).Experimentale = false;
  ASSERT_TRUE(CreePageCalculee(cpSomme, "").fait);
  EXPECT_EQ(ctx().page(ctx().NbrePages).CommentaireP, "&Somme(1..3)");
  EXPECT_EQ(Col(ctx().NbrePages, 0), (std::vector<double>{1, 2, 3, 4}));
}

// ---------------------------------------------------------------------------------------------------------------
// number of points

TEST_F(Pages, DecimationAndOneInK) {
  const std::vector<int> lignes = LignesDecimation(100, 32);
  ASSERT_EQ(lignes.size(), 26u);
  for (int j = 0; j < 25; ++j) EXPECT_EQ(lignes[j], 4 * j);
  EXPECT_EQ(lignes.back(), 99);
  EXPECT_EQ(LignesDecimation(1, 1), std::vector<int>{0});

  Ajoute("x");
  Ajoute("y");
  const TcodeGrandeur nom = Ajoute("nom", Variable, g_texte);
  std::vector<double> x(10), y(10);
  for (int r = 0; r < 10; ++r) x[r] = r, y[r] = 10 * r;
  const struct {
    int N;
    bool unSurK;
    int K;
    std::vector<double> attendu;
  } cas[] = {
      {3, true, 3, {0, 3, 6}},
      {5, true, 2, {0, 2, 4, 6, 8}},
      {4, false, 0, {0, 3, 6, 9}},
      {6, false, 0, {0, 2, 4, 6, 8, 9}},
  };
  for (const auto& c : cas) {
    ResetContexte();
    Ajoute("x");
    Ajoute("y");
    Ajoute("nom", Variable, g_texte);
    const int p = Page({x, y});
    for (int r = 0; r < 10; ++r) ctx().page(p).setTexteVar(nom, r, "r" + std::to_string(r));
    ctx().page(p).setPointActif(6, false);
    std::string message;
    ASSERT_TRUE(ChangeNmesPage(ctx().page(p), c.N, c.unSurK, c.K, false, message));
    EXPECT_EQ(Col(p, 0), c.attendu);
    for (size_t j = 0; j < c.attendu.size(); ++j) {
      EXPECT_EQ(Col(p, 1)[j], 10 * c.attendu[j]);
      // every row-bound datum moves with its row
      EXPECT_EQ(ctx().page(p).getTexteVar(nom, static_cast<int>(j)), "r" + std::to_string(int(c.attendu[j])));
      EXPECT_EQ(ctx().page(p).getPointActif(static_cast<int>(j)), c.attendu[j] != 6);
    }
  }
}

TEST_F(Pages, UpsamplingGridAndSincSumAgainstNumpy) {
  Ajoute("x");
  Ajoute("y");
  Ajoute("z");
  // four rows at 0..3 to 8: r = 2, nine rows ending one step past the last abscissa
  int p = Page({{0, 1, 2, 3}, {1, 2, 3, 4}, {0, 0, 0, 0}});
  SurEchantillonnePage(ctx().page(p), 8);
  EXPECT_EQ(Col(p, 0), (std::vector<double>{0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4}));
  // one row: the abscissa steps by 1
  p = Page({{7}, {1}, {2}});
  SurEchantillonnePage(ctx().page(p), 3);
  EXPECT_EQ(Col(p, 0), (std::vector<double>{7, 8, 9, 10}));
  // a single value spreads by the sinc kernel, centre rounded half to even
  auto sinc = [](double u) { return u == 0 ? 1.0 : std::sin(std::numbers::pi * u) / (std::numbers::pi * u); };
  ProcheDe(Col(p, 2), {2, 2 * sinc(0.25), 2 * sinc(0.5), 2 * sinc(0.75)}, 1e-15);
  // the reference page: the grid, and every experimental variable by the 33-term sum
  std::vector<double> yo = REF(refSurY), zo(yo.size());
  for (size_t i = 0; i < yo.size(); ++i) zo[i] = -2 * yo[i];
  for (bool degre : {true, false}) {
    reglages().AngleEnDegre = degre;
    p = Page({REF(refSurX), yo, zo});
    SurEchantillonnePage(ctx().page(p), refSurN);
    ProcheDe(Col(p, 0), REF(refSurXn), 1e-14);
    ProcheDe(Col(p, 1), REF(refSurYn), 1e-12);
    std::vector<double> z = REF(refSurYn);
    for (double& v : z) v *= -2;
    ProcheDe(Col(p, 2), z, 1e-12);
  }
}

TEST_F(Pages, UpsamplingIsCappedAtTheLargestPage) {
  Ajoute("x");
  Ajoute("y");
  const int n = MaxLignes / 2;
  std::vector<double> x(n), y(n, 1.0);
  for (int r = 0; r < n; ++r) x[r] = r;
  const int p = Page({x, y});
  SurEchantillonnePage(ctx().page(p), MaxLignes);
  ASSERT_EQ(ctx().page(p).nmes(), MaxLignes);
  EXPECT_EQ((*ctx().page(p).ValeurVar[0])[MaxLignes - 1], (MaxLignes - 1) / 2.0);
}

TEST_F(Pages, ResamplingTheCurrentPage) {
  Ajoute("x");
  Ajoute("y");
  Ajoute("y2", Variable, g_fonction);
  ASSERT_EQ(Page({{0, 1, 2, 3}, {4, 3, 2, 1}}), 1);
  int pos = 0, lon = 0;
  ASSERT_TRUE(CompileDefinitions({"y2=2*y"}, pos, lon)) << ctx().MessageErreur;
  // the same count: one more row, every variable re-interpolated, the computed ones recomputed
  TissuePage r = ReechantillonnePageCourante(4, false, 2);
  ASSERT_TRUE(r.fait);
  EXPECT_EQ(ctx().page(1).nmes(), 5);
  const TcodeGrandeur y2 = IndexNom("y2");
  for (int j = 0; j < 5; ++j) EXPECT_DOUBLE_EQ(Col(1, y2)[j], 2 * Col(1, 1)[j]);
  // one in K with K above the count: refused, the page as it was
  const std::vector<double> avant = Col(1, 0);
  r = ReechantillonnePageCourante(0, true, 16);
  EXPECT_FALSE(r.fait);
  EXPECT_EQ(r.message, MsgUnSurTropGrand);
  EXPECT_EQ(Col(1, 0), avant);
  // a page without rows: nothing happens
  ctx().page(1).SetNmes(0);
  notifieurParDefaut().recus.clear();
  r = ReechantillonnePageCourante(100, false, 2);
  EXPECT_FALSE(r.fait);
  EXPECT_TRUE(r.message.empty());
  EXPECT_TRUE(notifieurParDefaut().recus.empty());
}

// ---------------------------------------------------------------------------------------------------------------
// copies

TEST_F(Pages, CopiesThroughTwoFormulas) {
  Ajoute("t");
  Ajoute("y");
  Ajoute("w");
  const TcodeGrandeur k = Ajoute("k", Constante);
  Page({{0, 1, 2, 3}, {1, 4, 9, 16}, {5, 6, 7, 8}});
  ctx().page(1).ValeurConst[k] = 2.5;
  Page({{0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}, {0, 0, 0, 0, 0, 0}});
  ctx().page(2).ValeurConst[k] = 7;
  // the default formulas give the source back; the copy keeps page 1's count
  TissuePage r = RecopiePage(2, 2, "t", "y", 4, false, 2);
  ASSERT_TRUE(r.fait) << r.message;
  ASSERT_EQ(ctx().NbrePages, 4);
  EXPECT_EQ(ctx().pageCourante, 4);
  for (int p : {3, 4}) {
    EXPECT_EQ(ctx().page(p).nmes(), 4);
    EXPECT_EQ(ctx().page(p).ValeurConst[k], 7);
    EXPECT_EQ(ctx().page(p).CommentaireP, "Recopie de la page2 : t=t y=y");
  }
  // formulas using the variables and constants of the source row by row, no change of count
  r = RecopiePage(1, 1, "t*k", "y+w", 4, false, 2);
  ASSERT_TRUE(r.fait) << r.message;
  EXPECT_EQ(Col(5, 0), (std::vector<double>{0, 2.5, 5, 7.5}));
  EXPECT_EQ(Col(5, 1), (std::vector<double>{6, 10, 16, 24}));
  EXPECT_EQ(Col(5, 2), (std::vector<double>{5, 6, 7, 8}));
  EXPECT_EQ(ctx().page(5).CommentaireP, "Recopie de la page1 : t=t*k y=y+w");
}

TEST_F(Pages, CopyRefusalsLeaveTheDocument) {
  Ajoute("t");
  Ajoute("y");
  Page({{0, 1, 2, 3}, {1, 4, 9, 16}});
  // a formula that does not compile: its field and place
  TissuePage r = RecopiePage(1, 1, "t", "y*(", 4, false, 2);
  EXPECT_TRUE(r.erreurFormule);
  EXPECT_EQ(r.champ, 1);
  EXPECT_GT(r.posErreur, 0);
  r = RecopiePage(1, 1, "qq", "y", 4, false, 2);
  EXPECT_TRUE(r.erreurFormule);
  EXPECT_EQ(r.champ, 0);
  // more copies than free pages, K above the count
  while (ctx().NbrePages < 20) Page({{0, 1}, {0, 1}});
  r = RecopiePage(1, 13, "t", "y", 4, false, 2);
  EXPECT_EQ(r.message, MsgCopiesTropNombreuses);
  r = RecopiePage(1, 1, "t", "y", 0, true, 5);
  EXPECT_EQ(r.message, MsgUnSurTropGrand);
  EXPECT_EQ(ctx().NbrePages, 20);
  EXPECT_FALSE(ctx().ModifFichier);
  // exactly the free pages
  r = RecopiePage(1, 12, "t", "y", 4, false, 2);
  EXPECT_TRUE(r.fait);
  EXPECT_EQ(ctx().NbrePages, MaxPages);
}

TEST_F(Pages, CopyWithOneVariable) {
  Ajoute("t");
  Page({{1, 2, 3}});
  const TissuePage r = RecopiePage(1, 1, "10*t", "ignore(", 3, false, 2);
  ASSERT_TRUE(r.fait) << r.message;
  EXPECT_EQ(Col(2, 0), (std::vector<double>{10, 20, 30}));
  EXPECT_EQ(ctx().page(2).CommentaireP, "Recopie de la page1 : t=10*t");
}

// ---------------------------------------------------------------------------------------------------------------
// distribution

TEST_F(Pages, DistributionOverPagesOfTheirOwn) {
  const TcodeGrandeur t = Ajoute("t");
  Ajoute("a");
  Ajoute("b");
  Ajoute("c");
  const TcodeGrandeur k = Ajoute("k", Constante);
  Page({{0, 1}, {10, 11}, {20, 21}, {30, 31}});
  ctx().page(1).CommentaireP = "P1";
  ctx().page(1).ValeurConst[k] = 1;
  Page({{0, 1, 2}, {12, 13, 14}, {22, 23, 24}, {32, 33, 34}});
  ctx().page(2).CommentaireP = "P2";
  ctx().page(2).ValeurConst[k] = 2;
  const TissuePage r = DistribuePages({true, false, false, false});
  ASSERT_TRUE(r.fait) << r.message;
  auto& c = ctx();
  ASSERT_EQ(c.NbrePages, 6);
  EXPECT_EQ(IndexNom("a"), grandeurInconnue);
  EXPECT_EQ(IndexNom("b"), grandeurInconnue);
  EXPECT_EQ(IndexNom("c"), grandeurInconnue);
  const TcodeGrandeur X = IndexNom("XXX");
  ASSERT_NE(X, grandeurInconnue);
  EXPECT_EQ(c.VariabExp.Nbre, 2);
  const char* commentaires[] = {"P1 grandeur=a", "P1 grandeur=b", "P1 grandeur=c",
                                "P2 grandeur=a", "P2 grandeur=b", "P2 grandeur=c"};
  for (int p = 1; p <= 6; ++p) {
    const bool premiere = p <= 3;
    EXPECT_EQ(c.page(p).CommentaireP, commentaires[p - 1]);
    EXPECT_EQ(c.page(p).Numero, p);
    EXPECT_EQ(Col(p, t).size(), premiere ? 2u : 3u);
    EXPECT_EQ(Col(p, X)[1], (premiere ? 11 : 13) + 10 * ((p - 1) % 3));
    EXPECT_EQ(c.page(p).ValeurConst[IndexNom("k")], premiere ? 1 : 2);
  }
  EXPECT_EQ(c.pageCourante, 1);
  EXPECT_EQ(c.pileSauvegarde.Count(), 3);
}

TEST_F(Pages, DistributionEdges) {
  Ajoute("t");
  Ajoute("a");
  Page({{0, 1}, {1, 2}});
  Page({{0, 1}, {3, 4}});
  // every variable ticked: the pages stay as they are
  TissuePage r = DistribuePages({true, true});
  EXPECT_FALSE(r.fait);
  EXPECT_EQ(ctx().NbrePages, 2);
  EXPECT_EQ(IndexNom("XXX"), grandeurInconnue);
  // none ticked: the first is kept
  r = DistribuePages({false, false});
  ASSERT_TRUE(r.fait);
  EXPECT_EQ(ctx().NbrePages, 2);
  EXPECT_NE(IndexNom("t"), grandeurInconnue);
  EXPECT_EQ(IndexNom("a"), grandeurInconnue);
  // no room at the peak: refused before any change
  ResetContexte();
  Ajoute("t");
  Ajoute("a");
  Ajoute("b");
  Ajoute("c");
  for (int p = 0; p < 11; ++p) Page({{0}, {1}, {2}, {3}});
  r = DistribuePages({true, false, false, false});
  EXPECT_EQ(r.message, MsgDistributionImpossible);
  EXPECT_EQ(ctx().NbrePages, 11);
  EXPECT_EQ(ctx().NbGrandeurs, 4);
  // no room for XXX
  ResetContexte();
  for (int k = 0; k < MaxGrandeurs; ++k) Ajoute("v" + std::to_string(k));
  Page({{0}, {1}});
  std::vector<bool> gardees(MaxGrandeurs, true);
  gardees[1] = false;
  r = DistribuePages(gardees);
  EXPECT_EQ(r.message, MsgPasDePlaceXXX);
  EXPECT_EQ(ctx().NbGrandeurs, MaxGrandeurs);
  EXPECT_EQ(ctx().NbrePages, 1);
}

}  // namespace
