// Cursors, reticles and hit tests through real mouse events on the paint box; the overlay drawn over the kept
// picture; the readings grid; fitting and Fourier bounds.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>
#include <cmath>

#include "Enregistreur.h"
#include "OutilsGraphe.h"
#include "base/Reglages.h"
#include "model/ReglagesGraphe.h"
#include "text/Dossiers.h"
#include "text/FormatNombre.h"
#include "ui/PaintBoxGraphe.h"

namespace {
#include "ref/curseurs.inc"

// Drives a graph in a paint box with mouse events and checks what the hit tests pick, which pixels
// the overlay colours and what the readings grid holds. The box records each event, then passes it
// to the test's action, which moves cursors; a request to the host repaints the overlay. Grab
// gives the box as shown, overlay included, while boite.image() is the kept picture without it, so
// comparing them tells whether a cursor is erased. Pixel uses the scale of the last drawing, so a
// changed graph is drawn again before its positions are asked for.
constexpr TColor Rouge = RGB(255, 0, 0), Vert = RGB(0, 160, 0);

class Curseurs : public ::testing::Test {
protected:
  void SetUp() override {
    AppliTest();
    DocumentVide();
    // One test turns ReticuleData off in these shared settings; the reset keeps that from reaching
    // the next one.
    resetDossiers();
    t = AjouteVariable("t", "s");
    y = AjouteVariable("y", "m");
    const int p = AjoutePageDonnees(200);
    for (int i = 0; i < 200; ++i) {
      // t goes from 0 to 9.95, and y makes a little more than one wave, its period being about 188
      // points.
      Colonne(p, t)[i] = 0.05 * i;
      Colonne(p, y)[i] = 2 * std::sin(i / 30.0);
    }
    auto& r = reglagesGraphe();
    // Solid pens: with dashes a probe could fall into a gap.
    r.penStyleReticule[0] = psSolid;
    r.couleurReticule[0] = Rouge;
    r.penStyleTangente = psSolid;
    r.couleurTangente = Vert;
    hote.boite = &boite;
    // Host and graph are joined before the box is shown, since drawing and repaint requests go
    // through the host.
    g.SetHote(&hote);
    Courbe(1);
    boite.resize(600, 400);
    boite.SetGraphe(&g);
    boite.souris = [this](const TsourisGraphe& s) {
      evenements.push_back(s);
      if (action) action(s);
    };
    boite.show();
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a window that
    // never appeared.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&boite));
    // This first grab makes the box draw, which gives the worlds the scales Pixel relies on.
    Grab();
  }
  TCourbe* Courbe(int page, TindiceMonde m = 1) {
    Tpage& p = ctx().page(page);
    TCourbe* c = g.AjouteCourbe(p.ValeurVar[t].get(), p.ValeurVar[y].get(), m, p.nmes(), grandeur(t), grandeur(y), page);
    c->trace = {trLigne};
    return c;
  }
  QImage Grab() {
    // Repaints asked for by the last event are still queued; they are run before the picture is
    // taken.
    QCoreApplication::processEvents();
    return boite.grab().toImage();
  }
  // The last event the box handed over, after a click at (x, y).
  TsourisGraphe Clic(int x, int y, Qt::KeyboardModifiers m = {}) {
    // A click is a press and a release, so a test's action runs for both before the last event is
    // returned.
    QTest::mouseClick(&boite, Qt::LeftButton, m, QPoint(x, y));
    return evenements.back();
  }
  // A move with the left button held (QTest's move carries no button).
  void Glisse(int x, int y) { GlisseSouris(boite, x, y); }
  // Converts the data of point i through the world of its own curve. The index is not checked.
  Tpixel Pixel(int i, int courbe = 0) const {
    const TCourbe& c = *g.courbes[courbe];
    Tpixel p;
    g.WindowRT((*c.valX)[i], (*c.valY)[i], c.iMondeC, p.x, p.y);
    return p;
  }
  static TColor Couleur(const QImage& im, int x, int y) { return CouleurPixel(im, x, y); }
  static bool Proche(const QImage& im, int x, int y, TColor c) { return CouleurProche(im, x, y, c); }

  HoteBoite hote;
  // Members are destroyed in reverse order, so the box goes before the graph it shows.
  TgrapheVex g;
  TpaintBoxGraphe boite;
  std::vector<TsourisGraphe> evenements;
  // Left empty by tests that need the recorded events alone.
  std::function<void(const TsourisGraphe&)> action;
  TcodeGrandeur t = 0, y = 0;
};

TEST_F(Curseurs, SeuilsParLaSouris) {
  // an isolated point in a curve of its own, to measure the thresholds
  auto* seul = g.AjouteCourbe(nullptr, nullptr, 1, 2, grandeur(t), grandeur(y), 1);
  // The curve is second in the graph, hence index 1 below. Its points are far apart, so a single
  // one can be in reach.
  seul->Possede({1.0, 9.0}, {1.5, -1.5});
  seul->trace = {trPoint};
  boite.Invalide();
  Grab();
  const Tpixel p = Pixel(0, 1);
  struct Cas {
    int dx, dy;
    bool Xseul;
    int attendu;
  };
  // The distance is |dx| + |dy| and must stay under 64: (30, -33) gives 63 and is accepted, (32,
  // 32) gives 64 and is not, though it is only 45 pixels away in a straight line. With Xseul dx
  // counts alone, so 300 rows off does not matter.
  for (const Cas& c : {Cas{63, 0, false, 0}, Cas{64, 0, false, -1}, Cas{30, -33, false, 0}, Cas{32, 32, false, -1},
                       Cas{10, 300, true, 0}, Cas{10, 300, false, -1}, Cas{-63, 5, true, 0}, Cas{0, -64, false, -1}}) {
    const TsourisGraphe s = Clic(p.x + c.dx, p.y + c.dy);
    // PointProche takes its position by reference and moves it onto the point found, so it is
    // given copies and the event keeps the place clicked.
    int x = s.x, yy = s.y;
    EXPECT_EQ(g.PointProche(x, yy, 1, true, c.Xseul), c.attendu) << c.dx << "," << c.dy;
    if (c.attendu >= 0) EXPECT_EQ(x, p.x);  // moved onto the point
  }
  // limite false searches the whole page, outside the curve's drawn range
  g.courbes[0]->finC = 49;
  const Tpixel q = Pixel(150);
  const TsourisGraphe s = Clic(q.x + 1, q.y + 1);
  int x = s.x, yy = s.y;
  EXPECT_EQ(g.PointProche(x, yy, 0, true, false), -1);
  x = s.x, yy = s.y;
  // 200 points share fewer than 600 columns, under 3 pixels each, so a neighbour of point 150 may
  // win.
  EXPECT_NEAR(g.PointProche(x, yy, 0, false, false), 150, 2);
  g.courbes[0]->finC = 199;

  // data cursors: 5 wins within 5 pixels; with force, a tie goes to 4
  auto place = [&](int k, int xi, int yi) {
    g.CurseurOsc[k].xi = xi;
    g.CurseurOsc[k].yi = yi;
    g.CurseurOsc[k].indexCourbe = 0;
  };
  place(4, 200, 200);
  place(5, 203, 200);
  // Cursor 4 is nearer, at 1 + 1 pixels against 2 + 1 for cursor 5, yet 5 is taken.
  TsourisGraphe e = Clic(201, 201);
  g.GetCurseurProche(e.x, e.y, false);
  EXPECT_EQ(g.cCourant, 5);
  place(5, 300, 200);
  // 50 pixels from both cursors: without force neither is near enough and cCourant becomes 0.
  e = Clic(250, 200);
  g.GetCurseurProche(e.x, e.y, false);
  EXPECT_EQ(g.cCourant, 0);
  g.GetCurseurProche(e.x, e.y, true);
  EXPECT_EQ(g.cCourant, 4);
  // One pixel further right, 49 against 51, and the nearer cursor wins.
  e = Clic(251, 200);
  g.GetCurseurProche(e.x, e.y, true);
  EXPECT_EQ(g.cCourant, 5);

  // annotations: a 3-pixel line on its ends and centre only; a frame borders included; a vertical line within 5
  auto* ligne = new Tdessin(&g);
  ligne->isTexte = false;
  // The centre is (100 + 103) / 2 = 101 in whole numbers, so column 102 belongs to no part of the
  // line, and neither does the row below it.
  ligne->x1i = 100, ligne->y1i = 300, ligne->x2i = 103, ligne->y2i = 300;
  auto* texte = new Tdessin(&g);
  texte->cadre = {300, 50, 340, 70};
  auto* vertical = new Tdessin(&g);
  vertical->MotifTexte = mtVert;
  // The line at column 450 is hit up to 4 pixels away, at 454 but not at 455. The frame is placed
  // elsewhere so that it cannot answer instead.
  vertical->x1i = 450;
  vertical->cadre = {500, 10, 520, 20};
  auto* fixe = new Tdessin(&g);
  fixe->cadre = {0, 0, 600, 400};
  fixe->Deplacable = false;  // covers everything, but cannot be picked
  for (Tdessin* d : {fixe, ligne, texte, vertical}) g.Dessins.Add(d);
  struct Partie {
    int x, y;
    Tdessin* dessin;
    TselectDessin partie;
  };
  for (const Partie& c : {Partie{100, 300, ligne, sdPoint1}, Partie{103, 300, ligne, sdPoint2},
                          Partie{101, 300, ligne, sdCentre}, Partie{102, 300, nullptr, sdNone},
                          Partie{100, 301, nullptr, sdNone}, Partie{300, 50, texte, sdCadre},
                          Partie{340, 70, texte, sdCadre}, Partie{299, 50, nullptr, sdNone},
                          Partie{454, 200, vertical, sdVert}, Partie{455, 200, nullptr, sdNone}}) {
    e = Clic(c.x, c.y);
    g.SetDessinCourant(e.x, e.y);
    EXPECT_EQ(g.DessinCourant, c.dessin) << c.x << "," << c.y;
    EXPECT_EQ(g.posDessinCourant, c.partie) << c.x << "," << c.y;
  }
  // The pointer is cleared before the list, so that it does not go on naming an annotation taken
  // out of the graph.
  g.DessinCourant = nullptr;
  g.Dessins.Clear();

  // axis bands
  bool cote = false;
  const Trect C = g.LimiteCourbe;
  e = Clic((C.Left + C.Right) / 2 + 20, C.Bottom + 5);
  EXPECT_TRUE(g.isAxeX(e.x, e.y, cote));
  EXPECT_TRUE(cote);
  EXPECT_FALSE(g.isAxeY(e.x, e.y, cote));
  // Five pixels outside the left edge belongs to the Y axis; five pixels inside, tried next,
  // belongs to neither axis.
  e = Clic(C.Left - 5, C.Top + 10);
  EXPECT_TRUE(g.isAxeY(e.x, e.y, cote));
  EXPECT_TRUE(cote);
  e = Clic(C.Left + 5, C.Top + 10);
  EXPECT_FALSE(g.isAxeX(e.x, e.y, cote) || g.isAxeY(e.x, e.y, cote));

  // CoordProche: 1 when no setting matches, else the setting of the nearest curve
  const Tpixel r = Pixel(80);
  e = Clic(r.x, r.y);
  x = e.x, yy = e.y;
  EXPECT_EQ(g.CourbeProche(x, yy), 0);
  EXPECT_EQ(g.CoordProche(x, yy), 1);
  g.NbreOrdonnee = 2;
  // Unknown codes keep setting 1 from matching: the answer 2 can then come only from the codes t
  // and y, not from the default 1.
  g.coordonnee[1].codeX = g.coordonnee[1].codeY = grandeurInconnue;
  g.coordonnee[2].codeX = t;
  g.coordonnee[2].codeY = y;
  EXPECT_EQ(g.CoordProche(x, yy), 2);
  // A corner far from the curve: no curve is found, and the setting falls back to 1 even though
  // setting 2 would match.
  e = Clic(5, 5);
  x = e.x, yy = e.y;
  EXPECT_EQ(g.CourbeProche(x, yy), -1);
  EXPECT_EQ(g.CoordProche(x, yy), 1);
  EXPECT_EQ(g.SupprReticule(x, yy), true);  // nothing to delete: true all the same
}

TEST_F(Curseurs, MondeProcheEnBandes) {
  Courbe(1, 2);
  // This option gives each world its own band, one above the other.
  g.OptionGraphe.ajoute(OgAnalyseurLogique);
  boite.Invalide();
  Grab();
  ASSERT_TRUE(g.monde[2].defini);
  const Tmonde &w1 = g.monde[1], &w2 = g.monde[2];
  ASSERT_LT(w1.courbeBottom, w2.courbeTop);
  const int x = (g.LimiteCourbe.Left + g.LimiteCourbe.Right) / 2;
  // The middle of a band gives its world. The top row of band 2 does not count as inside it, and
  // like row 2, above both bands, gives the default 1.
  for (auto [yy, attendu] : {std::pair{(w1.courbeTop + w1.courbeBottom) / 2, 1},
                             std::pair{(w2.courbeTop + w2.courbeBottom) / 2, 2}, std::pair{w2.courbeTop, 1},
                             std::pair{2, 1}}) {
    const TsourisGraphe e = Clic(x, yy);
    EXPECT_EQ(g.MondeProche(e.x, e.y), attendu) << yy;
  }
}

TEST(PointProche, ContreNumpy) {
  AppliTest();
  DocumentVide();
  TgrapheVex g;
  auto* c = g.AjouteCourbe(nullptr, nullptr, 1, 400, nullptr, nullptr, 1);
  c->Possede(TVecteur(std::begin(RefX), std::end(RefX)), TVecteur(std::begin(RefY), std::end(RefY)));
  for (int m : {0, 1}) {
    // The scales are set by hand, since nothing is drawn here. RefMonde holds a and b for world 0,
    // then for world 1.
    g.monde[m].a = RefMonde[2 * m];
    g.monde[m].b = RefMonde[2 * m + 1];
    g.monde[m].miniInt = -1000;
    g.monde[m].maxiInt = 3000;
    g.monde[m].defini = true;
  }
  // A row holds the click's x and y, the index expected by the distance in both directions, and
  // the one expected by x alone.
  for (const auto& k : RefClics) {
    int x = k[0], y = k[1];
    EXPECT_EQ(g.PointProche(x, y, 0, true, false), k[2]) << k[0] << "," << k[1];
    // The first search may have moved x and y onto a point, so the click is restored before the
    // second.
    x = k[0], y = k[1];
    EXPECT_EQ(g.PointProche(x, y, 0, true, true), k[3]) << k[0] << "," << k[1];
  }
  int x = 0, y = 0;
  // The graph holds one curve: -1 and 7 are no curve's index and must give -1 without any data
  // being read.
  EXPECT_EQ(g.PointProche(x, y, -1, true, false), -1);
  EXPECT_EQ(g.PointProche(x, y, 7, true, false), -1);
}

TEST(HotePaintBox, LabelEtCouleurs) {
  QWidget fenetre;
  auto* boite = new TpaintBoxGraphe(&fenetre);
  boite->setGeometry(10, 20, 300, 200);
  auto* label = new QWidget(&fenetre);
  label->setGeometry(15, 100, 40, 18);
  THotePaintBox hote(*boite, label);
  fenetre.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
  // The label's corner less the box's: 15 - 10 = 5 and 100 - 20 = 80. Adding its size, 40 by 18,
  // gives 45 and 98.
  EXPECT_EQ(hote.RectangleLabelYcurseur(), (Trect{5, 80, 45, 98}));  // in the box's pixels
  label->hide();
  // A hidden label must report no width, so that it takes no room.
  EXPECT_EQ(hote.RectangleLabelYcurseur().Width(), 0);
  EXPECT_EQ(hote.CouleurFenetre(), VersTColor(boite->palette().color(QPalette::Base)));
  EXPECT_GE(hote.LargeurEcran(), 64);
  bool fait = false;
  hote.Differe([&] { fait = true; });
  EXPECT_FALSE(fait);  // after the event loop runs again
  QCoreApplication::processEvents();
  EXPECT_TRUE(fait);
}

TEST(PointProche, GrapheVideOuNonMisALEchelle) {
  AppliTest();
  DocumentVide();
  THoteGrapheMemoire hote;
  TgrapheVex g;
  g.SetHote(&hote);
  g.LimiteFenetre = {0, 0, 400, 300};
  // Without a curve no world gets a scale, and grapheOK stays false.
  g.ChercheMonde();
  ASSERT_FALSE(g.grapheOK);
  // The last pair tries the range of int: 2^30 each way adds up to 2^31, one more than an int can
  // hold.
  for (auto [x, y] : {std::pair{10, 10}, std::pair{-5000, 7}, std::pair{1 << 30, -(1 << 30)}}) {
    int a = x, b = y;
    EXPECT_EQ(g.PointProche(a, b, 0, true, false), -1);
    EXPECT_EQ(g.PointProche(a, b, 0, false, true), -1);
    EXPECT_EQ(g.CourbeProche(a, b), -1);
    EXPECT_EQ(g.CourbeModeleProche(a, b), -1);
    EXPECT_EQ(g.CoordProche(a, b), 1);
    EXPECT_EQ(g.MondeProche(a, b), 1);
    EXPECT_EQ(g.PointProcheModele(a, b), -1);
    EXPECT_EQ(std::pair(a, b), std::pair(x, y));  // nothing moved
    g.cCourant = 0;
    g.InitReticule(x, y);
    EXPECT_EQ(g.cCourant, 0);  // no world: no reticle
    // A data cursor is now current though there is no curve for it. Several calls below return
    // nothing to compare; what is checked is that they come back without reading a missing curve
    // or world.
    g.cCourant = 4;
    g.SetSegmentInt(x, y);
    g.SetSegmentReal(12);
    g.SetReticuleModele(x, y, true, true);
    g.GetCurseurProche(x, y, true);
    g.SetDessinCourant(x, y);
    EXPECT_EQ(g.DessinCourant, nullptr);
    EXPECT_TRUE(g.SupprReticule(x, y));
    std::vector<TligneGrille> grille(2);
    g.SetStatusReticuleData(grille);
  }
  // a curve of a page whose arrays are shorter than its range reads nothing beyond them
  TVecteur x(5, 1.0), y(3, 2.0);
  TCourbe* c = g.AjouteCourbe(&x, &y, 1, 5, nullptr, nullptr, 1);
  // The range claims points up to 1000 and the count says 5, but y ends at index 2. The search has
  // to stop with the shorter array; -1 would pass too.
  c->finC = 1000;
  g.ChercheMonde();
  int a = 200, b = 150;
  EXPECT_LE(g.PointProche(a, b, 0, true, false), 2);
}

TEST_F(Curseurs, ReticuleLibreSuitLaSourisSansRedessiner) {
  action = [this](const TsourisGraphe& s) {
    if (s.genre == TsourisGraphe::appui) g.InitReticule(s.x, s.y);
    if (s.genre == TsourisGraphe::deplacement && (s.boutons & Qt::LeftButton)) {
      // Cursors 1 to 3 are moved together, and only the overlay is asked to repaint.
      for (int k = 1; k <= 3; ++k) g.CurseurOsc[k].xi = s.x, g.CurseurOsc[k].yi = s.y;
      hote.DemandeRepeint();
    }
  };
  // Counts the full drawings of the graph. The same number at the end shows that the moves
  // repainted the overlay alone.
  const int dessins = boite.nombreDessins();
  QTest::mousePress(&boite, Qt::LeftButton, {}, QPoint(200, 150));
  QImage avant = Grab();
  const QImage& fond = boite.image();
  EXPECT_EQ(g.cCourant, 1);
  // The probes lie on the two arms of the cross-hair, well away from its centre at (200, 150).
  EXPECT_TRUE(Proche(avant, 200, 30, Rouge));
  EXPECT_TRUE(Proche(avant, 560, 150, Rouge));
  double x, yy;
  g.MondeRT(200, 150, 1, x, yy);
  // InitReticule also stores the world values of the position, the same ones MondeRT gives.
  EXPECT_DOUBLE_EQ(g.CurseurOsc[1].valeurX, x);
  Glisse(300, 250);
  QImage apres = Grab();
  apres.save(QString::fromStdString(DossierSorties() + "curseurs_reticule.png"));
  EXPECT_EQ(apres.pixel(200, 30), fond.pixel(200, 30));  // the old position is clean
  EXPECT_TRUE(Proche(apres, 300, 30, Rouge));
  EXPECT_EQ(boite.nombreDessins(), dessins);  // and the graph was not drawn again
  QTest::mouseRelease(&boite, Qt::LeftButton, {}, QPoint(300, 250));

  // gap lines between cursors 1 and 2, in the highlight colour
  g.CurseurOsc[2].xi = 100;
  g.CurseurOsc[2].yi = 100;
  g.superposition.ecart = true;
  hote.surbrillance = RGB(0, 0, 200);
  hote.DemandeRepeint();
  QImage ecart = Grab();
  EXPECT_TRUE(Proche(ecart, 1, 170, RGB(0, 0, 200)));
  EXPECT_TRUE(Proche(ecart, 200, 1, RGB(0, 0, 200)));
  // rubber rectangle and line, then gone
  g.superposition.ecart = false;
  // The cross-hair has the same red as the rubber shapes, so it is taken away before they are
  // probed.
  g.superposition.reticule = {};
  g.RectangleGr({100, 100, 200, 160});
  g.LineGr({300, 100, 400, 200});
  QImage elastique = Grab();
  // One probe on the top side of the rectangle, one on its right side, then one at the middle of
  // the slanted line.
  EXPECT_EQ(Couleur(elastique, 150, 100), Rouge);
  EXPECT_EQ(Couleur(elastique, 200, 130), Rouge);
  EXPECT_TRUE(Proche(elastique, 350, 150, Rouge));
  g.EffaceElastique();
  QImage efface = Grab();
  EXPECT_EQ(efface.pixel(150, 100), fond.pixel(150, 100));
  EXPECT_EQ(boite.nombreDessins(), dessins);
}

TEST_F(Curseurs, CroixBriseeAutourDuLabel) {
  // The label covers rows 150 to 170 and columns 0 to 40, and the cross-hair stands at column 20,
  // so its vertical arm runs into the label.
  hote.labelYcurseur = {0, 150, 40, 170};
  g.InitReticule(20, 100);
  g.superposition.reticule = {};
  g.curReticuleModeleActif = true;  // cursor 1 as the model reticle: a cursor cross-hair
  g.CurseurOsc[1].valeurY = NAN;     // no Y reading, which would be written over the line's start
  QImage im = Grab();
  const QImage& fond = boite.image();
  // The vertical arm leaves the label's rows free, as at 160, and goes on above it at 140 and
  // below it at 180.
  EXPECT_EQ(im.pixel(20, 160), fond.pixel(20, 160));
  EXPECT_TRUE(Proche(im, 20, 140, Rouge));
  EXPECT_TRUE(Proche(im, 20, 180, Rouge));
  // The horizontal arm at row 100 starts only after the label's width of 40, counted from the left
  // of the plot: nothing at 35, red at 45.
  EXPECT_EQ(im.pixel(g.LimiteCourbe.Left + 35, 100), fond.pixel(g.LimiteCourbe.Left + 35, 100));
  EXPECT_TRUE(Proche(im, g.LimiteCourbe.Left + 45, 100, Rouge));
  im.save(QString::fromStdString(DossierSorties() + "curseurs_label.png"));
}

TEST_F(Curseurs, CurseursDeDonneesEtCorde) {
  g.CurReticuleDataActif = true;
  for (int k = 4; k <= 5; ++k) {
    // No click has placed these cursors, so their curve, world and quantity are given by hand
    // before the first call that uses them.
    g.CurseurOsc[k].indexCourbe = 0;
    g.CurseurOsc[k].mondeC = 1;
    g.CurseurOsc[k].grandeurY = grandeur(y);
  }
  // SetSegmentReal acts on the cursor named by cCourant, which must be set before each call.
  g.cCourant = 4;
  g.SetSegmentReal(40);
  g.cCourant = 5;
  g.SetSegmentReal(150);
  action = [this](const TsourisGraphe& s) {
    if (s.genre == TsourisGraphe::deplacement && (s.boutons & Qt::LeftButton)) g.SetSegmentInt(s.x, s.y);
  };
  const int dessins = boite.nombreDessins();
  QImage avant = Grab();
  // Taken once: the scale cannot change while only the overlay is repainted.
  const Tpixel p150 = Pixel(150), p100 = Pixel(100), p40 = Pixel(40);
  EXPECT_TRUE(Proche(avant, p150.x, 20, Rouge));
  Glisse(p100.x + 2, p100.y + 3);
  QImage apres = Grab();
  apres.save(QString::fromStdString(DossierSorties() + "curseurs_donnees.png"));
  const TcurseurOsc& c5 = g.CurseurOsc[5];
  EXPECT_NEAR(c5.indexPoint, 100, 2);
  // The mouse stopped 2 and 3 pixels away from point 100; the cursor must stand on the data point
  // found, not under the mouse.
  EXPECT_EQ(c5.xi, Pixel(c5.indexPoint).x);
  // The reading is the stored value itself; a conversion back from pixels would not be exact.
  EXPECT_DOUBLE_EQ(c5.valeurY, Colonne(1, y)[c5.indexPoint]);
  EXPECT_TRUE(Proche(apres, c5.xi, 20, Rouge));
  EXPECT_EQ(apres.pixel(p150.x, 20), boite.image().pixel(p150.x, 20));
  // the chord between the two cursors
  EXPECT_TRUE(Proche(apres, (p40.x + c5.xi) / 2, (p40.y + c5.yi) / 2, Vert));
  EXPECT_EQ(boite.nombreDessins(), dessins);
  // squares when the cursors are not cross-hairs
  dossiers().ReticuleData = false;
  hote.DemandeRepeint();
  QImage carres = Grab();
  carres.save(QString::fromStdString(DossierSorties() + "curseurs_carres.png"));
  // The square reaches 5 pixels from the point, so its corner is red, while the column above,
  // where the line of a cross-hair would pass, is the kept picture's.
  EXPECT_EQ(Couleur(carres, p40.x + 5, p40.y - 5), Rouge);
  EXPECT_EQ(carres.pixel(p40.x, 20), boite.image().pixel(p40.x, 20));
  // an export draws the reticles in the picture, the screen leaves them to the overlay
  ImageTest img(600, 400);
  g.canvas = img.canvas.get();
  g.LimiteFenetre = {0, 0, 600, 400};
  // This flag is shared by all drawings, so it is set back right after Draw; otherwise later ones
  // would count as exports.
  etatDessin().enBitmap = true;
  g.Draw();
  etatDessin().enBitmap = false;
  g.canvas = nullptr;
  img.Termine();
  img.image.save(QString::fromStdString(DossierSorties() + "curseurs_export.png"));
  const Tpixel e40 = Pixel(40);  // the export's own layout
  EXPECT_EQ(Couleur(img.image, e40.x + 5, e40.y - 5), Rouge);
}

TEST_F(Curseurs, VueDEnsemble) {
  auto* texte = new Tdessin(&g);
  texte->Texte = {"maximum", "%X"};
  texte->x1 = 2.35, texte->y1 = 2;
  texte->x2 = 4, texte->y2 = 1.5;
  texte->MotifTexte = mtFleche;
  texte->avecCadre = true;
  auto* ligne = new Tdessin(&g);
  ligne->isTexte = false;
  ligne->x1 = 5, ligne->y1 = -1, ligne->x2 = 8.5, ligne->y2 = -0.2;
  ligne->TexteLigne = tlPente;
  ligne->MotifTexte = mtFleche;
  g.Dessins.Add(texte);
  g.Dessins.Add(ligne);
  g.CurReticuleDataActif = true;
  // The fields are the pixel position, the point's index, the two values, the quantity, the curve
  // and the world. Positions and values start at 0 and are filled by SetSegmentReal from the
  // index.
  g.CurseurOsc[4] = {0, 0, 30, 0, 0, grandeur(y), 0, 1};
  g.CurseurOsc[5] = {0, 0, 120, 0, 0, grandeur(y), 0, 1};
  for (int k = 4; k <= 5; ++k) {
    g.cCourant = k;
    g.SetSegmentReal(g.CurseurOsc[k].indexPoint);
  }
  g.InitReticule(480, 300);
  boite.Invalide();
  QImage im = Grab();
  im.save(QString::fromStdString(DossierSorties() + "boite_vue_ensemble.png"));
  EXPECT_TRUE(Proche(im, 480, 30, Rouge));
  EXPECT_TRUE(Proche(im, Pixel(120).x, 30, Rouge));
  // The line's own label is held in sousDessin, and must exist before its text is read, hence the
  // ASSERT.
  ASSERT_NE(ligne->sousDessin, nullptr);
  EXPECT_FALSE(ligne->sousDessin->Texte.front().empty());
}

TEST_F(Curseurs, AnnotationTraineeDansLaSuperposition) {
  Tdessin d(&g);
  d.Texte = {"En route"};
  d.x2 = 5;
  d.y2 = 0;
  d.pen.couleur = Rouge;
  g.superposition.dessinFugitif = &d;
  hote.DemandeRepeint();
  QImage im = Grab();
  int rouges = 0;
  // The frame was left to the overlay's drawing, which sizes it to the text; red pixels are then
  // counted inside it, borders included.
  for (int yy = d.cadre.Top; yy <= d.cadre.Bottom; ++yy)
    for (int x = d.cadre.Left; x <= d.cadre.Right; ++x) rouges += Couleur(im, x, yy) == Rouge;
  EXPECT_GT(rouges, 20);
  EXPECT_GT(d.cadre.Width(), 20);
  // d is local and the graph belongs to the fixture: the pointer must not outlive it.
  g.superposition.dessinFugitif = nullptr;
}

TEST_F(Curseurs, UnMillionDePointsSansRedessiner) {
  const int n = MaxLignes;
  const int p = AjoutePageDonnees(n);
  // The page must take all the points, or the large indices below would lie outside its data.
  ASSERT_EQ(ctx().page(p).nmes(), n);
  for (int i = 0; i < n; ++i) {
    Colonne(p, t)[i] = i * 1e-5;
    Colonne(p, y)[i] = std::sin(i * 1e-5);
  }
  // Drops the fixture's curve, so that the new one has index 0, which Pixel uses by default.
  g.raz();
  Courbe(p);
  g.CurReticuleDataActif = true;
  g.CurseurOsc[4] = {0, 0, 1000, 0, 0, grandeur(y), 0, 1};
  g.CurseurOsc[5] = {0, 0, 900000, 0, 0, grandeur(y), 0, 1};
  boite.Invalide();
  Grab();
  const int dessins = boite.nombreDessins();
  g.cCourant = 5;
  action = [this](const TsourisGraphe& s) {
    if (s.genre == TsourisGraphe::deplacement && (s.boutons & Qt::LeftButton)) g.SetSegmentInt(s.x, s.y);
  };
  for (int k = 0; k < 5; ++k) {
    const Tpixel q = Pixel(100000 * (k + 2));
    Glisse(q.x, q.y);
    Grab();
    // With a million points over fewer than 600 columns, one column holds more than 1600 of them.
    // The mouse cannot aim finer than that, hence the margin of 2000.
    EXPECT_NEAR(g.CurseurOsc[5].indexPoint, 100000 * (k + 2), 2000);
  }
  EXPECT_EQ(boite.nombreDessins(), dessins);
}

// The kept picture is drawn over again at each drawing: nothing of the last graph stays in it, whatever the new one
// draws; a box that never drew gives the same picture.
TEST_F(Curseurs, UnNouveauDessinNeGardeRienDuPrecedent) {
  const QImage ligne = Grab();
  const Tpixel milieu = Pixel(100);
  ASSERT_EQ(Couleur(ligne, milieu.x, milieu.y), g.courbes[0]->Couleur);
  // An empty trace draws nothing of the curve, so its colour at the middle point could only come
  // from the previous drawing.
  g.courbes[0]->trace = {};
  boite.Invalide();
  const QImage sans = Grab();
  // No cursor is active, so the overlay adds nothing and the box shows exactly the kept picture.
  EXPECT_EQ(sans, boite.image());
  EXPECT_NE(Couleur(sans, milieu.x, milieu.y), g.courbes[0]->Couleur);
  TpaintBoxGraphe neuve;
  neuve.resize(boite.size());
  neuve.SetGraphe(&g);
  const QImage attendue = neuve.grab().toImage();
  ASSERT_EQ(attendue.size(), sans.size());
  // QImage counts different formats as different pictures, so both are brought to one format and
  // only the pixels decide.
  EXPECT_EQ(sans.convertToFormat(QImage::Format_RGB32), attendue.convertToFormat(QImage::Format_RGB32));
}

TEST_F(Curseurs, GrilleDesLectures) {
  TcurseurOsc& c4 = g.CurseurOsc[4];
  TcurseurOsc& c5 = g.CurseurOsc[5];
  // The fields are written directly, with no drawing or mouse: the grid is made from them as they
  // stand.
  c4 = {100, 50, 10, 2.0, 1.0, grandeur(y), 0, 1};
  c5 = {100, 80, 20, 2.0, 4.0, grandeur(y), 0, 1};
  g.cCourant = 5;
  g.optionCurseur = {coX, coY, coDeltaX, coDeltaY, coPente};
  // More rows than needed, with old text in them, to show that the surplus is emptied.
  std::vector<TligneGrille> grille(20, TligneGrille{"vieux", "vieux"});
  auto labels = [&] {
    std::vector<std::string> l;
    for (const auto& r : grille) l.push_back(r.label);
    return l;
  };
  g.SetStatusReticuleData(grille);
  // same pixel column: the differences, no slope; the extra rows of the grid emptied
  const std::string D = "\u0394";
  // Three rows for each cursor (number, y, t), then two differences: 8 rows filled and 12 emptied
  // out of 20.
  EXPECT_EQ(labels(), (std::vector<std::string>{"n°", "y", "t", "n°", "y", "t", D + "y", D + "t", "", "", "", "", "",
                                                "", "", "", "", "", "", ""}));
  EXPECT_EQ(grille[6].valeur, grandeur(y)->formatValeurEtUnite(3.0));
  EXPECT_EQ(grille[7].valeur, grandeur(t)->formatValeurEtUnite(0.0));
  // Both cursors have the same abscissa, and a slope would divide by zero, so its row stays empty.
  EXPECT_EQ(grille[8].valeur, "");
  // apart: the slope, a / d
  c5.xi = 180;
  c5.valeurX = 6.0;
  // A grid that is too short must grow: 3 + 3 + 2 + 1 = 9 rows, the last for the slope, here 3 / 4
  // = 0.75.
  grille.assign(3, {});
  g.SetStatusReticuleData(grille);
  ASSERT_EQ(grille.size(), 9u);
  EXPECT_EQ(grille[8].label, "");
  EXPECT_EQ(grille[8].valeur, g.UnitePente->FormatNomPente((4.0 - 1.0) / (6.0 - 2.0)));
  // log-log: the ratios under "name*" and the log-log slope
  g.monde[0].Graduation = g.monde[1].Graduation = gLog;
  g.SetStatusReticuleData(grille);
  EXPECT_EQ(grille[6].label, "y*");
  // On log axes a difference becomes a ratio, 4 / 1 for y and 6 / 2 = 3 for t, and the slope is
  // log 4 / log 3, about 1.26.
  EXPECT_EQ(grille[6].valeur, formatReel(4.0));
  EXPECT_EQ(grille[7].label, "t*");
  EXPECT_EQ(grille[7].valeur, formatReel(3.0));
  EXPECT_EQ(grille[8].valeur, g.UnitePente->FormatNomPente(std::log10(4.0) / std::log10(3.0)));
  // decibels with three digits
  g.monde[0].Graduation = gLin;
  g.monde[1].Graduation = gdB;
  c4.valeurY = 1;
  c5.valeurY = 10;
  g.SetStatusReticuleData(grille);
  // 20 log10(10) = 20 dB for cursor 5. Cursor 4 reads 1, which is 0 dB, so the difference is 20 dB
  // too.
  EXPECT_EQ(grille[4].valeur, formatChiffres(3, 20.0) + " dB");
  EXPECT_EQ(grille[6].valeur, formatChiffres(3, 20.0) + " dB");
  // velocity and acceleration moduli of a curve with vectors
  g.monde[1].Graduation = gLin;
  TCourbe& c = *g.courbes[0];
  // Components 3 and 4 give a modulus of 5, components 6 and 8 one of 10.
  TVecteur vx(200, 3.0), vy(200, 4.0), ax(200, 6.0), ay(200, 8.0);
  c.valXder = &vx, c.valYder = &vy, c.valXder2 = &ax, c.valYder2 = &ay;
  c.trace = {trLigne, trVitesse, trAcceleration};
  g.optionCurseur = {coY};
  g.SetStatusReticuleData(grille);
  // The number row stays although only coY is asked for. Eight rows are filled, and the ninth,
  // left from the longer grid, is emptied.
  EXPECT_EQ(labels(), (std::vector<std::string>{"n°", "y", "n°", "y", "v", "a", "v", "a", ""}));
  EXPECT_EQ(grille[4].valeur, formatReel(5.0));
  EXPECT_EQ(grille[5].valeur, formatReel(10.0));
  // The four vectors are local, while the curve lives as long as the fixture.
  c.valXder = c.valYder = c.valXder2 = c.valYder2 = nullptr;
  // no cursor current: the readings of the cursors only
  g.cCourant = 0;
  g.SetStatusReticuleData(grille);
  EXPECT_EQ(g.StatusSegment[0], (std::vector<std::string>{"n°", "y", "n°", "y", "v", "a", "v", "a"}));
}

TEST_F(Curseurs, BornesDAjustementEtDeFourier) {
  ImageTest img(600, 400);
  TCourbe& c = *g.courbes[0];
  // The curve is marked as experimental and tied to model 1, with points 20 and 180 as the bounds
  // to show.
  c.CourbeExp = true;
  c.IndexModele = 1;
  c.DebutC = 20;
  c.finC = 180;
  c.Couleur = RGB(0, 0, 255);
  g.avecBorne = true;
  auto dessine = [&](ImageTest& im) {
    g.canvas = im.canvas.get();
    g.LimiteFenetre = {0, 0, 600, 400};
    g.Draw();
    g.canvas = nullptr;
  };
  dessine(img);
  // Asked after the drawing, whose canvas and window set the scale, and before another one
  // replaces it.
  const Tpixel d = Pixel(20), f = Pixel(180);
  img.Termine();
  // The marks stand outside the range, left of its start and right of its end, so these pixels are
  // clear of the bounds themselves.
  EXPECT_EQ(Couleur(img.image, d.x - 4, d.y), RGB(0, 0, 255));  // triangles pointing inwards
  EXPECT_EQ(Couleur(img.image, f.x + 4, f.y), RGB(0, 0, 255));
  // none in an export
  ImageTest exp(600, 400);
  etatDessin().enBitmap = true;
  dessine(exp);
  etatDessin().enBitmap = false;
  exp.Termine();
  EXPECT_NE(Couleur(exp.image, d.x - 4, d.y), RGB(0, 0, 255));
  // a model of the sort quantity: the vertical form
  auto& k = ctx();
  k.indexTri = t;
  k.fonctionTheorique[1]->VariableEgalAbscisse = true;
  k.fonctionTheorique[1]->indexX = t;
  ImageTest vert(600, 400);
  dessine(vert);
  const int milieu = (g.LimiteCourbe.Top + g.LimiteCourbe.Bottom) / 2;
  vert.Sauve("curseurs_bornes.png");
  // Halfway up the plot and 8 pixels before the start, away from the point itself: only the
  // vertical form of the mark reaches there.
  EXPECT_EQ(Couleur(vert.image, d.x - 8, milieu), RGB(0, 0, 255));
  // The model's marks are turned off again, so that they put no ink into the Fourier pictures.
  k.fonctionTheorique[1]->VariableEgalAbscisse = false;
  c.CourbeExp = false;

  // Fourier range: nothing for the whole page, a cream rectangle, two lines in page 1's colour when wide
  g.withDebutFin = true;
  Tpage& page = ctx().page(1);
  struct Cas {
    int debut, fin;
    bool creme, lignes;
  };
  // An end of -1 means the last point, so {0, -1} is the whole page as well. Points 40 to 100 get
  // the cream rectangle without lines; 2 to 196, nearly the whole page, gets the lines without the
  // rectangle.
  for (const Cas& cas : {Cas{0, 199, false, false}, Cas{0, -1, false, false}, Cas{40, 100, true, false},
                         Cas{2, 196, false, true}}) {
    page.debutFFT = cas.debut;
    page.finFFT = cas.fin;
    ImageTest im(600, 400);
    dessine(im);
    im.Termine();
    const Tpixel a = Pixel(std::max(cas.debut, 0)), b = Pixel(cas.fin < 0 ? 199 : cas.fin);
    // Probed in the middle of the range and near the bottom of the plot. Comparing the match with
    // the expected flag checks the absence of cream as well as its presence.
    EXPECT_EQ(Couleur(im.image, (a.x + b.x) / 2, g.LimiteCourbe.Bottom - g.Marge - 10) == couleurs::creme, cas.creme)
        << cas.debut;
    EXPECT_EQ(Couleur(im.image, a.x, (g.LimiteCourbe.Top + g.LimiteCourbe.Bottom) / 2 + 3) == CouleurPage(1, hote),
              cas.lignes)
        << cas.debut;
    if (cas.creme) im.image.save(QString::fromStdString(DossierSorties() + "curseurs_fourier.png"));
  }
}

}  // namespace
