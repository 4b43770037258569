// The engine object: creation, curves over a page's columns, owning lists, colours.
#include <gtest/gtest.h>

#include <cmath>

#include "OutilsGraphe.h"
#include "model/ReglagesGraphe.h"

namespace {

// Each test starts from a new document with one page of 50 rows, t holding the row number and u a
// sine. The columns belong to the page, and curves only point to them.
class ObjetGraphe : public ::testing::Test {
protected:
  void SetUp() override {
    DocumentVide();
    t = AjouteVariable("t", "s");
    u = AjouteVariable("u", "V");
    page = AjoutePageDonnees(50);
    for (int i = 0; i < 50; ++i) {
      Colonne(page, t)[i] = i;
      Colonne(page, u)[i] = std::sin(i / 5.0);
    }
  }
  TcodeGrandeur t = 0, u = 0;
  int page = 0;
};

TEST_F(ObjetGraphe, CreationDonneLesValeursDeDepart) {
  TgrapheVex g;
  EXPECT_EQ(g.modif, TsetModifGraphe{gmXY});
  EXPECT_TRUE(g.monde[0].horizontal);
  // World 0 is the only horizontal one; the ten others carry ordinates.
  for (int m = 1; m <= 10; ++m) EXPECT_FALSE(g.monde[m].horizontal);
  EXPECT_TRUE(g.mondeVecteur[1].vitesse);
  EXPECT_FALSE(g.mondeVecteur[2].vitesse);
  EXPECT_EQ(g.coordonnee[3].couleur, couleurs::rouge);
  EXPECT_EQ(g.coordonnee[6].Motif, mCerclePlein);
  EXPECT_EQ(g.CurseurOsc[1].indexPoint, 20);
  EXPECT_EQ(g.CurseurOsc[3].indexPoint, 40);
  EXPECT_EQ(g.OptionModele, TsetOptionModele{OmExtrapole});
  EXPECT_TRUE(g.avecAxeX && g.avecAxeY && g.AutoTick && g.borneVisible && g.UnAxeX);
  EXPECT_FALSE(g.grapheOK);
}

TEST_F(ObjetGraphe, CourbeSurLesColonnesDeLaPage) {
  TVecteur* X = ctx().page(page).ValeurVar[t].get();
  TVecteur* Y = ctx().page(page).ValeurVar[u].get();
  {
    // The inner block destroys the engine before the last checks, which then read the page's
    // columns again.
    TgrapheVex g;
    // The arguments are world 2, 50 rows and page 3. That page number need not be the one the
    // columns come from: here it only has to select the colour, line style and marker.
    TCourbe* c = g.AjouteCourbe(X, Y, 2, 50, grandeur(t), grandeur(u), 3);
    EXPECT_EQ(c->valX, X);
    // finC is the index of the last row, so 50 rows end at 49.
    EXPECT_EQ(c->finC, 49);
    EXPECT_EQ(c->Pag, 3);
    EXPECT_EQ(c->Couleur, reglagesGraphe().couleurPages[3]);
    EXPECT_EQ(c->StyleT, psDashDot);
    EXPECT_EQ(c->Motif, mCarre);
    EXPECT_EQ(c->iMondeC, 2);
    EXPECT_EQ(g.monde[2].Axe, grandeur(u));
    EXPECT_EQ(g.monde[0].Axe, grandeur(t));
    // a world beyond 10 leaves the curve in world 1
    EXPECT_EQ(g.AjouteCourbe(X, Y, 11, 50, grandeur(t), grandeur(u), 1)->iMondeC, 1);
    // a column shorter than the rows (a computed quantity not calculated yet) ends the curve
    static TVecteur court(20, 1.0);
    // The end is the smaller of the two sizes less one, whichever column is the short one: 20
    // values end at 19.
    EXPECT_EQ(g.AjouteCourbe(X, &court, 1, 50, grandeur(t), grandeur(u), 1)->finC, 19);
    EXPECT_EQ(g.AjouteCourbe(&court, Y, 1, 50, grandeur(t), grandeur(u), 1)->finC, 19);
    // a curve with values of its own frees them, the shared ones stay with the page
    TCourbe* propre = g.AjouteCourbe(X, Y, 1, 3, nullptr, nullptr, 1);
    // The curve was created on the page's columns and now switches to values of its own. Adetruire
    // marks that it must free them, which must not happen to X and Y.
    propre->Possede({1, 2, 3}, {4, 5, 6});
    EXPECT_TRUE(propre->Adetruire);
    propre->PossedeIncert({0.1, 0.1, 0.1}, {0.2, 0.2, 0.2});
    g.ResetEquivalence();
    // The lists take ownership of the raw pointers, so the test deletes neither of these objects.
    g.Equivalences[3].Add(new Tequivalence);
    g.Dessins.Add(new Tdessin);
    g.raz();
    EXPECT_EQ(g.courbes.Count(), 0);
    EXPECT_EQ(g.Dessins.Count(), 1);  // annotations and equivalences survive raz
    EXPECT_EQ(g.Equivalences[3].Count(), 1);
    // With no curve left there is no world to find, and the graph must not be reported as ready.
    g.ChercheMonde();
    EXPECT_FALSE(g.grapheOK);
    g.AjouteCourbe(X, Y, 1, 50, grandeur(t), grandeur(u), 1);
    // Equivalences outlive raz, so this separate call is what empties them.
    g.ResetEquivalence();
    EXPECT_EQ(g.Equivalences[3].Count(), 0);
  }
  // the page's columns are still whole after the engine went
  ASSERT_EQ(ctx().page(page).ValeurVar[u].get(), Y);
  EXPECT_DOUBLE_EQ((*Y)[49], std::sin(49 / 5.0));
  (*Y)[0] = 7;
}

TEST_F(ObjetGraphe, TraceDesNouvellesCourbes) {
  struct Cas {
    int tracePoint;
    TsetTrace attendu;
  };
  // The default setting chooses the trace: 0 for the line, 1 for points, 2 for both, 3 for
  // neither.
  for (const Cas& c : {Cas{0, {trLigne}}, Cas{1, {trPoint}}, Cas{2, {trLigne, trPoint}}, Cas{3, {}}}) {
    reglagesGraphe().tracePointDefaut = c.tracePoint;
    // Rows 0 to -1 are an empty range, which lets a curve exist without columns or quantities.
    TCourbe courbe(nullptr, nullptr, 0, -1, nullptr, nullptr);
    EXPECT_EQ(courbe.trace, c.attendu) << c.tracePoint;
  }
  TCourbe courbe(nullptr, nullptr, 0, -1, nullptr, nullptr);
  courbe.dimPointC = 4;
  courbe.penWidthC = 3;
  // Setting a style also drops the point size and pen width that the curve had been given, so a
  // caller who wants them must set them after this call.
  courbe.setStyle(couleurs::rouge, psDot, mLosange);
  EXPECT_EQ(courbe.dimPointC, 0);
  EXPECT_EQ(courbe.penWidthC, 0);
  EXPECT_EQ(courbe.Motif, mLosange);
}

TEST_F(ObjetGraphe, MajNomGrRenommeLesOrdonnees) {
  TgrapheVex g;
  // The quantity is an ordinate in one entry and an abscissa in another: the renaming looks for
  // its code on both axes and leaves entries with other codes alone.
  g.coordonnee[2].codeY = u;
  g.coordonnee[4].codeX = u;
  grandeur(u)->nom = "tension";
  g.MajNomGr(u);
  EXPECT_EQ(g.coordonnee[2].nomY, "tension");
  EXPECT_EQ(g.coordonnee[4].nomX, "tension");
  EXPECT_EQ(g.coordonnee[1].nomY, "");
  g.MajNomGr(500);  // out of the table: nothing
}

// Counts its own destructions in a counter held by reference, which must therefore outlive the
// list that owns the object.
struct Compte : Tdessin {
  explicit Compte(int& n) : morts(n) {}
  ~Compte() override { ++morts; }
  int& morts;
};

TEST(ListesGraphe, ChaqueElementEstLibereUneFois) {
  int morts = 0;
  {
    TlisteDessin l;
    auto* a = new Compte(morts);
    auto* b = new Compte(morts);
    EXPECT_EQ(l.Add(a), 0);
    EXPECT_EQ(l.Add(b), 1);
    // Remove returns the index the item had and frees it, so a must not be used from here on. b
    // moves down to index 0.
    EXPECT_EQ(l.Remove(a), 0);
    EXPECT_EQ(morts, 1);
    // an item that is not in the list is freed all the same
    EXPECT_EQ(l.Remove(new Compte(morts)), -1);
    EXPECT_EQ(morts, 2);
    l.Put(0, new Compte(morts));  // replaces and frees b
    EXPECT_EQ(morts, 3);
    l.Add(new Compte(morts));
    // Clear frees both items left, the one placed by Put and the one added after it, which takes
    // the count from 3 to 5.
    l.Clear();
    EXPECT_EQ(morts, 5);
    EXPECT_EQ(l.Count(), 0);
    l.Add(new Compte(morts));
  }
  EXPECT_EQ(morts, 6);  // the list's destruction frees the rest
}

TEST(Couleurs, CouleurClaire) {
  using namespace couleurs;
  // The named colours go through fixed pairs, white staying white. Any other colour gains 64 on
  // each channel, capped at 255: (255, 64, 190) becomes (255, 128, 254).
  const std::pair<TColor, TColor> paires[] = {
      {noir, gris},        {marron, pourpre},    {rouge, fuchsia},    {vert, sarcelle}, {olive, jaune},
      {citron, vertMonnaie}, {jaune, creme},     {marine, bleu},      {pourpre, rouge}, {sarcelle, citron},
      {gris, grisMoyen},   {grisMoyen, argent},  {bleu, cyan},        {cyan, bleuCiel}, {blanc, blanc},
      {RGB(255, 64, 190), RGB(255, 128, 254)}, {RGB(191, 190, 0), RGB(255, 254, 64)}};
  for (auto [de, vers] : paires) EXPECT_EQ(CouleurClaire(de), vers) << std::hex << de;
  // the standard 16-colour values
  EXPECT_EQ(olive, 0x008080u);
  // The red byte is the lowest one: teal, made of green and blue, is 0x808000 and not 0x008080.
  EXPECT_EQ(sarcelle, 0x808000u);
}

TEST(Couleurs, CouleurPage) {
  resetReglagesGraphe();
  THoteGrapheMemoire hote;
  // Page 32 has no colour of its own and takes entry 0.
  EXPECT_EQ(CouleurPage(32, hote), reglagesGraphe().couleurPages[0]);
  EXPECT_EQ(CouleurPage(2, hote), couleurs::rouge);
  // an entry equal to the window colour becomes the caption colour, in the table itself
  hote.fenetre = couleurs::bleu;
  EXPECT_EQ(CouleurPage(1, hote), hote.titreActif);
  EXPECT_EQ(reglagesGraphe().couleurPages[1], hote.titreActif);
  etatDessin().enMonochrome = true;
  // Monochrome wins over the table, including the entry just rewritten.
  for (int p = 0; p <= 32; ++p) EXPECT_EQ(CouleurPage(p, hote), couleurs::noir);
  // The test has changed the shared page colours, so they are restored for whatever runs next.
  resetReglagesGraphe();
}

TEST(Couleurs, DegradeEtNomsLatex) {
  // The ramp has four equal parts between five colours. Values outside 0..1 take the nearest end,
  // and NaN counts as 0.
  const std::pair<double, TColor> rampe[] = {{0, couleurs::bleu},     {0.25, couleurs::cyan}, {0.5, couleurs::citron},
                                             {0.75, couleurs::jaune}, {1, couleurs::rouge},   {NAN, couleurs::bleu},
                                             {-3, couleurs::bleu},    {7, couleurs::rouge}};
  for (auto [v, c] : rampe) EXPECT_EQ(CouleurDegrade(v), c) << v;
  // 0.1 is 0.4 of the way through the first quarter, from blue to cyan, so green is 0.4 * 255 =
  // 102. Likewise 0.6 is 0.4 of the way from lime to yellow, and red is 102.
  EXPECT_EQ(CouleurDegrade(0.1), RGB(0, 102, 255));
  EXPECT_EQ(CouleurDegrade(0.6), RGB(102, 255, 0));
  EXPECT_STREQ(NomCouleurLatex(couleurs::marron), "brown");
  EXPECT_STREQ(NomCouleurLatex(couleurs::grisMoyen), "darkgray");
  // A colour without a LaTeX name falls back to black instead of a null or empty name.
  EXPECT_STREQ(NomCouleurLatex(RGB(1, 2, 3)), "black");
}

}  // namespace
