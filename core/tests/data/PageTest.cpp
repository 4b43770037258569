/*
 * Checks how a page of data stores its quantities and grows, how the page table adds and removes
 * pages, and how a page finds the media file attached to it. The tests share one global context,
 * reached through ctx(), so SetUp resets it and adds a page before each test body. Quantities go
 * in through AjouteEssai, whose returned code then indexes the page's column arrays. The
 * allocation tests arm a failure counter with Programme, run the operation, then read Compte or
 * look for unchanged state. The attached-file tests add a temporary folder that plays the
 * document's folder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "OutilsDocument.h"
#include "base/Essais.h"
#include "base/Services.h"
#include "data/TableGrandeurs.h"

namespace fs = std::filesystem;

namespace {

class Pages : public ::testing::Test {
protected:
  void SetUp() override {
    ResetContexte();
    ASSERT_TRUE(AjoutePage());
  }
  static TcodeGrandeur Ajoute(const std::string& nom, TgenreGrandeur genre, TgenreCalcul genreC = g_experimentale) {
    return AjouteEssai(nom, genre, genreC);
  }
};

// Capacity moves in powers of two while the vectors hold one value more than the capacity: 2048
// rows fit in 2048, and 2049 rows double it to 4096, giving vectors of 4097 values.
TEST_F(Pages, RowCountGrowsCapacityByPowersOfTwoUpToTheLimit) {
  const TcodeGrandeur x = Ajoute("x", Variable);
  Tpage& page = ctx().page(1);
  ASSERT_TRUE(page.SetNmes(2048));
  // At exactly 2048 rows the capacity is still full rather than doubled, so the next assertion on
  // 2049 tests the boundary itself.
  EXPECT_EQ(page.NmesMax, 2048);
  (*page.ValeurVar[x])[2047] = 5;
  ASSERT_TRUE(page.SetNmes(2049));
  EXPECT_EQ(page.NmesMax, 4096);
  EXPECT_EQ(page.ValeurVar[x]->size(), 4097u);
  EXPECT_EQ((*page.ValeurVar[x])[2047], 5);
  EXPECT_TRUE(std::isnan((*page.ValeurVar[x])[3000]));  // new rows are missing values
  EXPECT_TRUE(page.changeAdresse);
  EXPECT_EQ(page.ValeurConst[cNpoints], 2049);
  // A request beyond the limit is cut down to MaxLignes and still reports success, so a caller
  // must read nmes() to learn how many rows it got.
  ASSERT_TRUE(page.SetNmes(2000000));
  EXPECT_EQ(page.nmes(), MaxLignes);
  EXPECT_EQ(page.NmesMax, MaxLignes);
  EXPECT_EQ(page.incertNulle().size(), static_cast<size_t>(MaxLignes) + 1);
  EXPECT_EQ(page.incertNulle()[MaxLignes], 0);
  EXPECT_TRUE(page.getPointActif(MaxLignes - 1));
}

// Growth is all or nothing: whichever allocation fails, the columns already enlarged must not
// show, or vectors of different lengths would sit on the same page.
TEST_F(Pages, FailedGrowthKeepsCapacityCountAndValues) {
  const TcodeGrandeur x = Ajoute("x", Variable);
  Ajoute("y", Variable);
  Tpage& page = ctx().page(1);
  page.SetNmes(10);
  (*page.ValeurVar[x])[9] = 3;
  // Writing here creates model column 1, and the incertNulle() call below creates the zero column.
  // Without both, growth would need two allocations instead of four and the last failure points
  // would not be reached.
  page.ValeurTheorique[1][9] = 7;
  (void)page.incertNulle();
  // the model column, the zero uncertainties, x, y: a failure at each
  for (int apres : {0, 1, 2, 3}) {
    // The argument is the number of allocations allowed to succeed before one fails: 0 fails the
    // first, 3 the fourth. A value of -1 lets them succeed and, as later tests show, restarts the
    // count.
    echecAllocation::Programme(apres);
    EXPECT_FALSE(page.SetNmes(5000)) << apres;
    EXPECT_EQ(page.NmesMax, 2048);
    EXPECT_EQ(page.nmes(), 10);
    EXPECT_EQ(page.ValeurVar[x]->size(), 2049u);
    EXPECT_EQ((*page.ValeurVar[x])[9], 3);
    EXPECT_EQ(page.ValeurTheorique[1].size(), 2049u);
    EXPECT_EQ(page.ValeurTheorique[1][9], 7);
    EXPECT_EQ(page.incertNulle().size(), 2049u);
  }
  echecAllocation::Programme(-1);
  EXPECT_TRUE(page.SetNmes(5000));
}

// A page of data alone carries no model columns: 32 pages of 1,048,576 rows would hold 5 more columns each.
TEST_F(Pages, ModelColumnsAreMadeOnFirstUseAtThePagesCapacity) {
  Ajoute("x", Variable);
  Tpage& page = ctx().page(1);
  echecAllocation::Programme(-1);
  ASSERT_TRUE(page.SetNmes(100000));
  EXPECT_EQ(echecAllocation::Compte(), 1);  // x alone: its uncertainties wait for a first one too
  // 100,000 rows round up to a capacity of 131,072, so a column holds 131,073 values.
  const size_t capacite = static_cast<size_t>(page.NmesMax) + 1;
  // Indexing the model columns is what allocates this one. The reference is kept on purpose, to
  // check further down that growth leaves the vector object at the same address.
  TVecteur& t2 = page.ValeurTheorique[2];
  EXPECT_EQ(t2.size(), capacite);
  EXPECT_TRUE(std::isnan(t2[capacite - 1]));
  EXPECT_EQ(page.incertNulle().size(), capacite);
  EXPECT_EQ(page.incertNulle()[capacite - 1], 0);
  // One allocation for x, one for model column 2 and one for the zero uncertainties; the repeated
  // call to incertNulle() added none.
  EXPECT_EQ(echecAllocation::Compte(), 3);
  // once used, they grow with the page; the unused ones still wait
  t2[5] = 1.5;
  echecAllocation::Programme(-1);
  ASSERT_TRUE(page.SetNmes(300000));
  EXPECT_EQ(echecAllocation::Compte(), 3);  // x and the two columns in use
  EXPECT_EQ(&page.ValeurTheorique[2], &t2);
  EXPECT_EQ(t2.size(), static_cast<size_t>(page.NmesMax) + 1);
  EXPECT_EQ(t2[5], 1.5);
  EXPECT_TRUE(std::isnan(t2.back()));
  EXPECT_EQ(page.incertNulle().back(), 0);
}

TEST_F(Pages, AddingAQuantityThatCannotGetItsColumnsChangesNothing) {
  ASSERT_TRUE(NouvellePage());
  echecAllocation::Programme(1);  // the second page fails
  auto g = std::make_unique<Tgrandeur>();
  g->init("x", "", Variable, "");
  // AjouteGrandeur takes the pointer by reference. On failure the caller still owns the quantity,
  // and the column already made on page 1 is withdrawn.
  EXPECT_EQ(AjouteGrandeur(g), grandeurInconnue);
  EXPECT_TRUE(g);
  EXPECT_EQ(NbGrandeurs(), 0);
  EXPECT_FALSE(ctx().page(1).ValeurVar[0]);
  EXPECT_EQ(dialoguesParDefaut().erreurs.size(), 1u);
}

TEST_F(Pages, AddingAQuantityAllocatesOneColumnPerPageAndNothingElse) {
  for (int p = 2; p <= 4; ++p) ASSERT_TRUE(NouvellePage());
  for (int p = 1; p <= 4; ++p) ctx().page(p).SetNmes(100000);
  echecAllocation::Programme(-1);
  const TcodeGrandeur x = Ajoute("x", Variable);
  EXPECT_EQ(echecAllocation::Compte(), 4);
  // its uncertainties on the first page that gets one, at the page's capacity
  echecAllocation::Programme(-1);
  // IncertEcrite creates the uncertainty column on its first call for a page and returns the same
  // vector afterwards, hence a count of one after two calls. Reading IncertVar directly creates
  // nothing, so it may be null and needs a test before use.
  TVecteur* u = ctx().page(2).IncertEcrite(x);
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u, ctx().page(2).IncertEcrite(x));
  EXPECT_EQ(u->size(), ctx().page(2).ValeurVar[x]->size());
  EXPECT_TRUE(std::isnan(u->back()));
  EXPECT_EQ(echecAllocation::Compte(), 1);
  EXPECT_FALSE(ctx().page(1).IncertVar[x]);
  echecAllocation::Programme(0);
  EXPECT_EQ(ctx().page(3).IncertEcrite(x), nullptr);  // memory short
  EXPECT_FALSE(ctx().page(3).IncertVar[x]);
  echecAllocation::Programme(-1);
  // A constant lives in the page's per-code arrays rather than in a column of rows, so adding one
  // allocates no column on the four pages.
  Ajoute("k", Constante);
  EXPECT_EQ(echecAllocation::Compte(), 0);
}

TEST_F(Pages, PageTableAddsReusesAndDeletes) {
  auto& c = ctx();
  EXPECT_TRUE(AjoutePage());  // the last page is empty: reused
  EXPECT_EQ(c.NbrePages, 1);
  for (int k = 2; k <= MaxPages; ++k) ASSERT_TRUE(NouvellePage());
  EXPECT_FALSE(NouvellePage());
  EXPECT_FALSE(AjoutePage());
  EXPECT_EQ(c.NbrePages, MaxPages);
  EXPECT_EQ(c.pageCourante, MaxPages);
  // Page numbers run from 1 to MaxPages; 0 and 33 fall outside and are ignored without changing
  // the table.
  SupprimePage(0, false);
  SupprimePage(33, false);
  EXPECT_EQ(c.NbrePages, MaxPages);
  // The page deleted here is the current one, which sends the current page back to 1.
  SupprimePage(MaxPages, false);
  EXPECT_EQ(c.pageCourante, 1);
  while (c.NbrePages > 1) SupprimePage(1, false);
  c.page(1).SetNmes(3);
  c.page(1).CommentaireP = "essai";
  // The last remaining page is emptied in place, not removed, and even with saving requested it
  // leaves nothing on the undo stack.
  SupprimePage(1, true);
  EXPECT_EQ(c.NbrePages, 1);
  EXPECT_EQ(c.page(1).nmes(), 0);
  EXPECT_EQ(c.page(1).CommentaireP, "");
  EXPECT_EQ(c.pileSauvegarde.Count(), 0);
}

TEST_F(Pages, TitlesTextsAndActivePoints) {
  auto& c = ctx();
  Tpage& p1 = c.page(1);
  p1.CommentaireP = "comment";
  // A lone page shows its comment by itself; once a second page exists the title gains its number.
  EXPECT_EQ(p1.TitrePage(), "comment");
  ASSERT_TRUE(NouvellePage());
  c.page(2).CommentaireP = "comment";
  EXPECT_EQ(c.page(2).TitrePage(), "N°2 comment");

  const TcodeGrandeur t = Ajoute("nom", Variable, g_texte);
  EXPECT_EQ(p1.getTexteVar(t, 3), "");
  // Writing row 5 stretches the list to six entries, with empty strings in the gap. Reading past
  // the end returns an empty string and does not extend the list.
  p1.setTexteVar(t, 5, "cinq");
  ASSERT_EQ(p1.ListeTexteVar(t)->size(), 6u);
  EXPECT_EQ(p1.getTexteVar(t, 4), "");
  EXPECT_EQ(p1.getTexteVar(t, 5), "cinq");
  EXPECT_EQ(p1.getTexteVar(t, 6), "");

  ASSERT_TRUE(NouvellePage());
  c.page(2).Active = false;
  // On page 0 the points stand for the pages themselves, counted from zero: point 0 is page 1 and
  // point 1 is page 2, made inactive just above. There are three pages here, so point 5 matches
  // none and counts as active.
  EXPECT_TRUE(c.page(0).getPointActif(0));
  EXPECT_FALSE(c.page(0).getPointActif(1));
  EXPECT_TRUE(c.page(0).getPointActif(5));  // past the last page

  p1.SetNmes(5000);
  p1.setPointActif(4000, false);
  p1.setPointActif(10, false);
  p1.ResetPointActif();
  EXPECT_TRUE(p1.getPointActif(4000));
  EXPECT_TRUE(p1.getPointActif(10));
}

// The codes are a=0, b=1, c=2, d=3. Deleting 1 moves c to 1 and d to 2 in the page arrays as well
// as in the table, and empties slot 3. Codes held from before a deletion are therefore stale.
TEST_F(Pages, DeletingAQuantityMovesTheCodesAboveDown) {
  Ajoute("a", Variable);
  Ajoute("b", Constante);
  const TcodeGrandeur c = Ajoute("c", Variable);
  const TcodeGrandeur texte = Ajoute("d", Constante, g_texte);
  Tpage& page = ctx().page(1);
  page.SetNmes(1);
  (*page.ValeurVar[c])[0] = 4;
  page.TexteConst[texte] = "rouge";
  SupprimeGrandeur(1);
  EXPECT_EQ(page.TexteConst[2], "rouge");
  EXPECT_EQ((*page.ValeurVar[1])[0], 4);
  EXPECT_FALSE(page.ValeurVar[3]);
  EXPECT_EQ(grandeur(2)->nom, "d");
}

// One lookup serves several code ranges: m reads the page's constants, 113 reads slot 3 of the
// page's parameters, and 101 reads global parameter 1, whose value is held outside the page. A
// code that is no parameter, such as cFrequence, gives NaN.
TEST_F(Pages, ParameterValuesByCode) {
  const TcodeGrandeur m = Ajoute("m", Constante);
  Tpage& page = ctx().page(1);
  page.ValeurConst[m] = 2.5;
  page.ValeurParam[0][3] = 7;
  page.incertParam[3] = 0.1;
  Parametre(ParamGlb, 1)->valeurCourante = 9;
  CodeParam(ParamGlb, 1);
  EXPECT_EQ(page.ValeurParametre(m), 2.5);
  EXPECT_EQ(page.ValeurParametre(113), 7);
  EXPECT_EQ(page.PrecisionParametre(113), 0.1);
  EXPECT_EQ(page.ValeurParametre(101), 9);
  EXPECT_TRUE(std::isnan(page.ValeurParametre(cFrequence)));
}

// Adds a folder named after the process id, so that parallel runs do not share files, and sets the
// document's name inside it, since the search for attached files starts from that folder.
class FichiersAttaches : public Pages {
protected:
  void SetUp() override {
    Pages::SetUp();
    dossier = fs::temp_directory_path() / ("vexmetra-attache-" + std::to_string(::getpid()));
    fs::remove_all(dossier);
    fs::create_directories(dossier / "autre");
    ctx().NomFichierData = (dossier / "tp.kv3").string();
  }
  void TearDown() override { fs::remove_all(dossier); }
  void Ecrit(const fs::path& f, const std::string& contenu = "x") { std::ofstream(f) << contenu; }
  fs::path dossier;
};

// The search order shows as files are added: the stored name in whatever case, then the document's
// name with the extension (tp.AVI), then the document's name with the page number (tp1.AVI). A
// later file wins here because it ranks higher.
TEST_F(FichiersAttaches, LookedForInTheDocumentFolderOnlyWithoutRegardToCase) {
  Tpage& page = ctx().page(1);
  page.SetNomFichierBitMap("x.avi");
  EXPECT_EQ(page.extensionBitmap(), ".AVI");
  EXPECT_TRUE(page.AcquisitionAVI());
  EXPECT_EQ(page.GetNomFichierBitMap(), "");
  Ecrit(dossier / "tp1.AVI");
  EXPECT_EQ(fs::path(page.GetNomFichierBitMap()).filename(), "tp1.AVI");
  EXPECT_EQ(page.NomFichierBitMapStocke(), "tp1.AVI");  // the name found is kept
  // The previous search replaced the stored name with tp1.AVI, so it must be set again for the
  // next search to start from x.avi.
  page.SetNomFichierBitMap("x.avi");
  Ecrit(dossier / "tp.AVI");
  EXPECT_EQ(fs::path(page.GetNomFichierBitMap()).filename(), "tp.AVI");
  page.SetNomFichierBitMap("x.avi");
  Ecrit(dossier / "X.AVI");
  EXPECT_EQ(fs::path(page.GetNomFichierBitMap()).filename(), "X.AVI");
  EXPECT_EQ(page.NomFichierBitMapStocke(), "X.AVI");

  page.SetNomFichierBitMap("/absent/y.wav");
  EXPECT_EQ(page.GetNomFichierBitMap(), "");
  page.SetNomFichierBitMap("film.txt");
  EXPECT_EQ(page.GetNomFichierBitMap(), "");
  page.SetNomFichierBitMap("film.wmv");
  EXPECT_TRUE(page.AcquisitionAVI());
}

TEST_F(FichiersAttaches, NamesReadFromADocumentKeepOnlyTheFileName) {
  Tpage& page = ctx().page(1);
  // Backslashes must be treated as separators too, although a POSIX std::filesystem path would
  // take the first text as a single file name.
  for (const char* texte : {"C:\\data\\film.avi", "/etc/../film.avi", "film.avi", "../film.avi"}) {
    page.SetNomFichierBitMapDocument(texte);
    EXPECT_EQ(page.NomFichierBitMapStocke(), "film.avi") << texte;
  }
  Ecrit(dossier / "film.avi");
  EXPECT_EQ(page.GetNomFichierBitMap(), (dossier / "film.avi").string());
}

TEST_F(FichiersAttaches, CopiedBesideADocumentSavedUnderANewName) {
  Tpage& page = ctx().page(1);
  Ecrit(dossier / "x.avi", "film");
  page.SetNomFichierBitMap("x.avi");
  const fs::path nouveau = dossier / "autre" / "new.kv3";
  // The copy is named after the new document, the page number and the upper-case extension:
  // new.kv3 and page 1 give new1.AVI. The source is still found beside tp.kv3, the context's
  // current document.
  EXPECT_TRUE(page.VerifNomBitmap(nouveau.string()));
  EXPECT_TRUE(fs::exists(dossier / "autre" / "new1.AVI"));
  EXPECT_EQ(page.NomFichierBitMapStocke(), "new1.AVI");

  page.SetNomFichierBitMap("x.avi");
  Ecrit(dossier / "autre" / "new1.AVI", "ancien");
  page.VerifNomBitmap(nouveau.string());
  // Reading the content back tells the two cases apart: a copy would have put "film" in place of
  // "ancien".
  std::ifstream f(dossier / "autre" / "new1.AVI");
  std::string contenu;
  f >> contenu;
  EXPECT_EQ(contenu, "ancien");  // never overwritten
}

}  // namespace
