// A whole graph: sizes from the output, drawing order, pruning of annotations, wire frame, page legend.
#include <gtest/gtest.h>

#include <cmath>

#include "Enregistreur.h"
#include "OutilsGraphe.h"
#include "model/ReglagesGraphe.h"

namespace {

// Each test starts from a document rebuilt by SetUp, adds curves to a graph of its own with
// Courbe, draws it with Dessine, then reads the result. The result comes either from fields that
// Draw has changed on the graph or from the calls kept by the recording canvas, so the checks must
// follow the drawing.
class Dessin : public ::testing::Test {
protected:
  void SetUp() override {
    DocumentVide();
    // The member names differ from the variable names: x holds the code of "t" in seconds, z that
    // of "x" in metres.
    x = AjouteVariable("t", "s");
    y = AjouteVariable("y", "m");
    z = AjouteVariable("x", "m");
    for (int p = 0; p < 4; ++p) {
      const int n = AjoutePageDonnees(60);
      for (int i = 0; i < 60; ++i) {
        Colonne(n, x)[i] = i / 6.0;
        // The amplitude goes from 1 on the first page to 4 on the last, so superposed pages give
        // distinct curves.
        Colonne(n, y)[i] = (p + 1) * std::sin(i / 8.0);
        Colonne(n, z)[i] = std::cos(i / 8.0) + p;
      }
    }
  }
  // The curve is handed raw pointers to columns the page still owns, so the page must outlive the
  // drawing. Its trace is reduced to the line alone, which keeps other marks out of the recorded
  // calls.
  TCourbe* Courbe(TgrapheVex& g, int page, TcodeGrandeur cx, TcodeGrandeur cy, int m = 1) {
    Tpage& p = ctx().page(page);
    TCourbe* c = g.AjouteCourbe(p.ValeurVar[cx].get(), p.ValeurVar[cy].get(), m, p.nmes(), grandeur(cx),
                                grandeur(cy), page);
    c->trace = {trLigne};
    return c;
  }
  // The canvas is lent for one drawing only. Resetting it to null keeps the graph from holding a
  // pointer to a canvas that is local to the test.
  void Dessine(TgrapheVex& g, TcanvasGraphe& c, Trect r) {
    g.canvas = &c;
    g.LimiteFenetre = r;
    g.Draw();
    g.canvas = nullptr;
  }
  TcodeGrandeur x = 0, y = 0, z = 0;
};

TEST_F(Dessin, LargeurMinimaleEtTailles) {
  ImageTest img(400, 400);
  TcanvasEnregistreur enr(*img.canvas);
  // Declared before the graph, the host is destroyed after it, so the pointer given to SetHote
  // stays valid for the graph's whole life.
  THoteGrapheMemoire hote;
  TgrapheVex g;
  g.SetHote(&hote);
  Courbe(g, 1, x, y);
  // 49 pixels is the widest output on which nothing is drawn, 50 the narrowest that is. The
  // refused width has to come first, because the recorder is not emptied between the two drawings.
  Dessine(g, enr, {0, 0, 49, 400});
  EXPECT_TRUE(enr.ordre.empty());
  Dessine(g, enr, {0, 0, 50, 400});
  EXPECT_FALSE(enr.ordre.empty());
  // the font: 10 to 18 points on a screen, no upper bound in the metafile
  struct Cas {
    int w, h;
    bool metafile;
    int police;
  };
  // The integer divisions give 13 pixels for 10 points and 24 for 18. The 800 by 400 output falls
  // between these bounds with 16, and the metafile goes far beyond them with 450.
  for (const Cas& c : {Cas{300, 300, false, 96 * 10 / 72}, Cas{1500, 400, false, 96 * 18 / 72},
                       Cas{800, 400, false, 16}, Cas{16000, 9000, true, 450}}) {
    etatDessin().enMetafile = c.metafile;
    Dessine(g, enr, {0, 0, c.w, c.h});
    EXPECT_EQ(g.hauteurPolice, c.police) << c.w;
  }
  // pens: by the screen width, 8 pixels in the metafile
  for (auto [ecran, metafile, largeur] : {std::tuple{1920, false, 1}, std::tuple{3839, false, 1},
                                          std::tuple{3840, false, 2}, std::tuple{1920, true, 8}}) {
    hote.largeurEcran = ecran;
    etatDessin().enMetafile = metafile;
    Dessine(g, enr, {0, 0, 800, 400});
    EXPECT_EQ(g.penWidth, largeur) << ecran;
  }
  // The last pen case leaves the flag set; it is cleared so that the point sizes below are those
  // of a screen.
  etatDessin().enMetafile = false;
  for (auto [h, dim] : {std::pair{400, 2}, std::pair{100, 1}}) {
    Dessine(g, enr, {0, 0, 800, h});
    EXPECT_EQ(g.dimPoint, dim) << h;
  }
}

TEST_F(Dessin, OrdreDesAxesEtDesCourbes) {
  for (bool zero : {false, true}) {
    ImageTest img(600, 400);
    TcanvasEnregistreur enr(*img.canvas);
    TgrapheVex g;
    if (zero) g.OptionGraphe.ajoute(OgZeroGradue);
    Courbe(g, 1, x, y);
    Dessine(g, enr, {0, 0, 600, 400});
    ASSERT_TRUE(g.grapheOK);
    EXPECT_EQ(g.GraduationZeroY, zero);
    const size_t derniereCourbe = enr.ordre.rfind('P');
    // Without this check, an order holding no 'P' would make the search below start at npos and
    // find nothing, and the case without the option would pass with no curve drawn.
    ASSERT_NE(derniereCourbe, std::string::npos);
    // axes through zero are drawn over the curves, other axes beneath them
    EXPECT_EQ(enr.ordre.find('L', derniereCourbe) != std::string::npos, zero) << enr.ordre;
    img.Sauve(zero ? "dessin_zero_gradue.png" : "dessin_axes_dessous.png");
  }
}

TEST_F(Dessin, OrthonormeRetireEntreUnitesDifferentes) {
  ImageTest img(600, 400);
  TgrapheVex g;
  g.OptionGraphe.ajoute(OgOrthonorme);
  Courbe(g, 1, x, y);  // "s" against "m"
  Dessine(g, *img.canvas, {0, 0, 600, 400});
  // Draw itself takes the option out of the graph's set, so the caller's request is lost after the
  // drawing and not merely ignored.
  EXPECT_FALSE(g.OptionGraphe.contient(OgOrthonorme));
  TgrapheVex h;
  h.OptionGraphe.ajoute(OgOrthonorme);
  Courbe(h, 1, z, y);  // "m" and "m"
  Dessine(h, *img.canvas, {0, 0, 600, 400});
  EXPECT_TRUE(h.OptionGraphe.contient(OgOrthonorme));
}

TEST_F(Dessin, ElagageDesAnnotations) {
  ImageTest img(600, 400);
  TgrapheVex g;
  Courbe(g, 1, x, y);
  auto ajoute = [&g](std::vector<std::string> texte, Tidentification id, int page = 0, int coord = 0) {
    auto* d = new Tdessin;
    d->Texte = std::move(texte);
    d->Identification = id;
    d->NumPage = page;
    d->NumCoord = coord;
    g.Dessins.Add(d);
    return d;
  };
  ajoute({"", ""}, identNone);               // empty: removed
  Tdessin* droite = ajoute({}, identDroite);  // a line's legend stays
  // One line with text is enough to keep an annotation, even when its first line is empty.
  Tdessin* garde = ajoute({"", "a"}, identNone);
  ajoute({"b"}, identNone, 5);  // page 5 of 4: removed
  Tdessin* page4 = ajoute({"c"}, identNone, 4);
  Tdessin* coord = ajoute({"y"}, identCoord, 0, y);   // its quantity is shown: stays
  ajoute({"t"}, identCoord, 0, z);                    // not shown: removed whatever its text
  Tdessin* ligne = ajoute({"x"}, identAnimation);
  ligne->isTexte = false;
  Tdessin* legende = ajoute({"legende"}, identDroite);
  // The owner is added after its legend and is pruned in the same drawing. The legend's pointer
  // must be cleared then, or it would refer to an annotation no longer in the list.
  legende->proprietaire = ajoute({""}, identNone);  // the owner goes, the legend stays detached
  Dessine(g, *img.canvas, {0, 0, 600, 400});
  // Ten annotations were added and four go: the empty one, the one of page 5, the label of z and
  // the empty owner. The six left keep the order in which they were added.
  ASSERT_EQ(g.Dessins.Count(), 6);
  EXPECT_EQ(g.Dessins[0], droite);
  EXPECT_EQ(g.Dessins[1], garde);
  EXPECT_EQ(g.Dessins[2], page4);
  EXPECT_EQ(g.Dessins[3], coord);
  EXPECT_EQ(g.Dessins[4], ligne);
  EXPECT_EQ(g.Dessins[5], legende);
  EXPECT_EQ(legende->proprietaire, nullptr);
}

TEST_F(Dessin, FilDeFer) {
  ImageTest img(600, 400);
  TcanvasEnregistreur enr(*img.canvas);
  TgrapheVex g;
  g.FilDeFer = true;
  Courbe(g, 1, x, y);
  Courbe(g, 2, x, y);
  Dessine(g, enr, {0, 0, 600, 400});
  EXPECT_FALSE(g.FilDeFer);  // one abscissa for all: no wire frame
  TgrapheVex h;
  h.FilDeFer = true;
  Courbe(h, 1, x, y);
  Courbe(h, 1, z, y);
  // The first graph's polylines are dropped here, otherwise they would enter the count below.
  enr.Vide();
  Dessine(h, enr, {0, 0, 600, 400});
  EXPECT_TRUE(h.FilDeFer);
  size_t deuxSommets = 0;
  // The comparison adds 1 for a polyline of exactly two points. Each page has 60 rows, so the
  // threshold of 50 leaves some margin.
  for (const auto& p : enr.polylignes) deuxSommets += p.size() == 2;
  EXPECT_GE(deuxSommets, 50u);  // one segment per row between the two curves
}

TEST_F(Dessin, LegendeDesPages) {
  for (int p = 5; p <= 20; ++p) {
    const int n = AjoutePageDonnees(60);
    for (int i = 0; i < 60; ++i) {
      Colonne(n, x)[i] = i / 6.0;
      Colonne(n, y)[i] = std::sin(i / 8.0) + p / 10.0;
    }
    ctx().page(n).CommentaireP = "page " + std::to_string(p);
  }
  ASSERT_EQ(ctx().NbrePages, 20);
  ImageTest img(1000, 600);
  TcanvasEnregistreur enr(*img.canvas);
  TgrapheVex g;
  g.superposePage = true;
  g.identificationPages = true;
  for (int p = 1; p <= 20; ++p) Courbe(g, p, x, y);
  Dessine(g, enr, {0, 0, 1000, 600});
  img.Sauve("dessin_legende_pages.png");
  // The legend shares the height of the curve area equally among 20 pages. Pages count from 1, so
  // page 17 has 16 rows above it, and its line lies one character height below the top of its own
  // row.
  const int h = g.LimiteCourbe.Height() / 20;
  const int ligne17 = 16 * h + g.HautCarac;
  bool trouvee = false;
  // The lines and their colours are parallel lists, so the index of the matching line also gives
  // its colour. The flag makes the test fail when no line matches, since the loop alone would then
  // check nothing.
  for (size_t i = 0; i < enr.lignes.size(); ++i)
    if (enr.lignes[i].first.y == ligne17 && enr.lignes[i].first.x == g.LimiteCourbe.Right + g.Marge) {
      EXPECT_EQ(enr.couleursLignes[i], CouleurPage(17, g.hote()));
      trouvee = true;
    }
  EXPECT_TRUE(trouvee);
  EXPECT_TRUE(enr.ATexte("page 17"));
}

}  // namespace
