// Curves on a recording canvas: decimation, clipping at the band, run reduction, smoothing, markers.
#include <gtest/gtest.h>
#include <sched.h>

#include <cmath>
#include <numbers>

#include "Enregistreur.h"
#include "OutilsGraphe.h"
#include "model/ReglagesGraphe.h"

namespace {

class Trace : public ::testing::Test {
protected:
  void SetUp() override {
    DocumentVide();
    t = AjouteVariable("t", "s");
    y = AjouteVariable("y", "V");
  }
  int Page(int n, double (*f)(int)) {
    const int p = AjoutePageDonnees(n);
    for (int i = 0; i < n; ++i) {
      Colonne(p, t)[i] = i;
      Colonne(p, y)[i] = f(i);
    }
    return p;
  }
  TCourbe* Courbe(TgrapheVex& g, int p, TsetTrace trace) {
    Tpage& pg = ctx().page(p);
    TCourbe* c = g.AjouteCourbe(pg.ValeurVar[t].get(), pg.ValeurVar[y].get(), 1, pg.nmes(), grandeur(t),
                                grandeur(y), p);
    c->trace = trace;
    return c;
  }
  // Draws on a w x h picture; the log holds only what the curves drew.
  void Dessine(TgrapheVex& g, ImageTest& img, TcanvasEnregistreur& enr) {
    g.LimiteFenetre = {0, 0, img.image.width(), img.image.height()};
    g.canvas = img.canvas.get();
    g.Draw();
    g.canvas = &enr;
    enr.Vide();
    for (int i = 0; i < g.courbes.Count(); ++i) g.TraceCourbe(i);
    g.canvas = nullptr;
  }
  TcodeGrandeur t = 0, y = 0;
};

// The polylines drawn one after the other on a white picture with a one-pixel pen, without antialiasing, and their
// vertices: Qt leaves out a join's pixel or not by the directions of its two segments, which two vertex runs
// through the same pixels need not share.
QImage Rendu(const std::vector<std::vector<Tpixel>>& polylignes, int w, int h) {
  QImage im(w, h, QImage::Format_RGB32);
  im.fill(Qt::white);
  QPainter p(&im);
  p.setPen(QPen(Qt::black, 0));
  for (const auto& pl : polylignes) {
    std::vector<QPoint> q;
    for (const Tpixel& v : pl) q.emplace_back(v.x, v.y);
    p.drawPolyline(q.data(), static_cast<int>(q.size()));
    p.drawPoints(q.data(), static_cast<int>(q.size()));
  }
  return im;
}

TEST_F(Trace, DecimationSelonLAbscisse) {
  // 50 Hz sampled at 20 kHz: a column of the picture holds half a period, so taking one point in every 200 would
  // draw beats that are not in the data
  const int n = 100000;
  const int p = Page(n, [](int i) { return std::sin(2 * std::numbers::pi * 50 * i / 20000.0); });
  ctx().indexTri = t;  // t is the sort quantity
  {
    ImageTest img(500, 300);
    TcanvasEnregistreur enr(*img.canvas);
    TgrapheVex g;
    TCourbe* c = Courbe(g, p, {trLigne});
    Dessine(g, img, enr);
    const size_t sommets = enr.Vertices();
    // the same picture as the drawing of every point
    std::vector<Tpixel> tous;
    for (int i = 0; i < n; ++i) {
      int x, yp;
      g.WindowRT(i, std::sin(2 * std::numbers::pi * 50 * i / 20000.0), 1, x, yp);
      ASSERT_GE(x, 0);
      ASSERT_GE(yp, 0);
      tous.push_back({x, yp});
    }
    const QImage attendu = Rendu({tous}, 500, 300), obtenu = Rendu(enr.polylignes, 500, 300);
    int differents = 0, encre = 0;
    for (int yy = 0; yy < 300; ++yy)
      for (int xx = 0; xx < 500; ++xx) {
        differents += attendu.pixel(xx, yy) != obtenu.pixel(xx, yy);
        encre += attendu.pixel(xx, yy) != QColor(Qt::white).rgb();
      }
    EXPECT_EQ(differents, 0);
    EXPECT_GT(encre, 500 * 100);  // the band between the peaks is inked
    // bounded by the width: at most four vertices per column, plus the joins of the batches
    EXPECT_LE(sommets, 4u * 500 + 2 * sommets / 1024 + 4);
    c->finC = -1;
    g.canvas = &enr;
    g.TraceCourbe(0);
    g.canvas = nullptr;
    EXPECT_EQ(c->finC, n - 1);  // -1 is the page's last row
    EXPECT_EQ(enr.Vertices(), 2 * sommets);
    img.Sauve("trace_decimee.png");
  }
  ctx().indexTri = grandeurInconnue;  // no longer sorted: the whole polyline, unclipped
  ImageTest img(500, 300);
  TcanvasEnregistreur enr(*img.canvas);
  TgrapheVex g;
  Courbe(g, p, {trLigne});
  Dessine(g, img, enr);
  EXPECT_GE(enr.polylignes.size(), 5u);  // batches of 2048 vertices
  EXPECT_GT(enr.Vertices(), 600u);
  for (const auto& pl : enr.polylignes) EXPECT_LE(pl.size(), 2048u);
}

TEST_F(Trace, ColonnesDePixelsCommeChaquePoint) {
  // Long curves reduced to their pixel columns give the picture of the same curves drawn from every point, missing
  // values, points beyond the band or beyond any pixel, and a window narrower than the data included.
  struct Cas {
    const char* nom;
    int n;
    double (*y)(int);
    double yMin, yMax;  // fixed Y window; equal: fitted
    double xMin, xMax;  // fixed X window; equal: fitted, or the data's with a fixed Y window
    bool xInverse;
  };
  const Cas cas[] = {
      {"sinus", 100000, [](int i) { return std::sin(2 * std::numbers::pi * 50 * i / 20000.0); }, 0, 0, 0, 0, false},
      {"trous", 100000,
       [](int i) {
         if (i % 997 == 0 || (i >= 40000 && i < 40500)) return double(NAN);
         return std::sin(i / 300.0) + 0.1 * std::sin(i * 1.3);
       },
       0, 0, 0, 0, false},
      {"hors bande", 60000, [](int i) { return 1.5 * std::sin(i / 700.0) * std::cos(i / 31.0); }, -0.5, 0.8, 0, 0,
       false},
      {"hors pixels", 60000,
       [](int i) {
         if (i % 5003 == 0) return 1e300;
         if (i % 7001 == 0) return -HUGE_VAL;
         if (i % 3001 == 0) return HUGE_VAL;
         return std::cos(i / 900.0) * (1 + 1e-3 * (i % 17));
       },
       -1.2, 1.2, 0, 0, false},
      {"fenetre etroite", 80000, [](int i) { return std::sin(i / 50.0) + (i % 13 == 0 ? 3.0 : 0.0); }, -1, 1, 20000,
       50000.5, false},
      {"axe inverse", 50000, [](int i) { return i % 2 ? std::sin(i / 80.0) : -std::sin(i / 80.0); }, 0, 0, 0, 0, true},
  };
  ctx().indexTri = t;
  for (const Cas& k : cas) {
    for (int largeur : {500, 317}) {
      QImage images[2];
      size_t sommets[2] = {0, 0};
      for (bool chaque : {false, true}) {
        DocumentVide();
        t = AjouteVariable("t", "s");
        y = AjouteVariable("y", "V");
        ctx().indexTri = t;
        const int p = AjoutePageDonnees(k.n);
        for (int i = 0; i < k.n; ++i) {
          Colonne(p, t)[i] = i;
          Colonne(p, y)[i] = k.y(i);
        }
        ImageTest img(largeur, 300);
        TcanvasEnregistreur enr(*img.canvas);
        TgrapheVex g;
        Courbe(g, p, {trLigne});
        if (k.yMin != k.yMax) {
          g.useDefault = true;
          g.monde[1].SetMinMaxDefaut(k.yMin, k.yMax);
          g.monde[1].defini = true;
        }
        if (k.xMin != k.xMax || k.yMin != k.yMax) {
          // a fixed Y window fixes X too
          g.useDefaultX = true;
          g.monde[0].SetMinMaxDefaut(k.xMin != k.xMax ? k.xMin : 0, k.xMin != k.xMax ? k.xMax : k.n - 1);
        }
        g.monde[0].axeInverse = k.xInverse;
        TraceChaquePoint() = chaque;
        Dessine(g, img, enr);
        TraceChaquePoint() = false;
        images[chaque] = Rendu(enr.polylignes, largeur, 300);
        sommets[chaque] = enr.Vertices();
      }
      int differents = 0, encre = 0;
      for (int yy = 0; yy < 300; ++yy)
        for (int xx = 0; xx < largeur; ++xx) {
          differents += images[0].pixel(xx, yy) != images[1].pixel(xx, yy);
          encre += images[1].pixel(xx, yy) != QColor(Qt::white).rgb();
        }
      EXPECT_EQ(differents, 0) << k.nom << " " << largeur;
      EXPECT_GT(encre, largeur) << k.nom << " " << largeur;
      EXPECT_LT(sommets[0], static_cast<size_t>(k.n) / 4) << k.nom << " " << largeur;
      if (differents) images[0].save(QString("colonnes_%1_%2.png").arg(k.nom).arg(largeur));
    }
  }
}

TEST_F(Trace, UneLongueCourbeEnPartiesCommeDUnTrait) {
  // A long curve reduced in parts on threads hands on the vertices of the walk along it in one go (this thread kept
  // to one processor), missing values, points beyond the band and points beyond any pixel at the parts' starts.
  const int n = 400000;
  const int p = AjoutePageDonnees(n);
  for (int i = 0; i < n; ++i) {
    Colonne(p, t)[i] = i;
    const double v = std::sin(2 * std::numbers::pi * 50 * i / 20000.0) * (1 + 0.5 * std::sin(i / 5000.0));
    Colonne(p, y)[i] = i % 50000 < 40 ? NAN : i % 100000 == 777 ? 1e300 : v;
  }
  ctx().indexTri = t;
  auto trace = [&] {
    ImageTest img(400, 300);
    TcanvasEnregistreur enr(*img.canvas);
    TgrapheVex g;
    Courbe(g, p, {trLigne});
    g.useDefault = g.useDefaultX = true;
    g.monde[1].SetMinMaxDefaut(-1.2, 1.2);
    g.monde[1].defini = true;
    g.monde[0].SetMinMaxDefaut(0, n - 1);
    Dessine(g, img, enr);
    return enr.polylignes;
  };
  cpu_set_t avant;
  ASSERT_EQ(sched_getaffinity(0, sizeof avant, &avant), 0);
  cpu_set_t un;
  CPU_ZERO(&un);
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &avant)) {
      CPU_SET(c, &un);
      break;
    }
  ASSERT_EQ(sched_setaffinity(0, sizeof un, &un), 0);
  const auto dUnTrait = trace();
  ASSERT_EQ(sched_setaffinity(0, sizeof avant, &avant), 0);
  const auto enParties = trace();
  ASSERT_GT(dUnTrait.size(), 8u);
  ASSERT_EQ(enParties.size(), dUnTrait.size());
  for (size_t k = 0; k < dUnTrait.size(); ++k) {
    ASSERT_EQ(enParties[k].size(), dUnTrait[k].size()) << k;
    for (size_t j = 0; j < dUnTrait[k].size(); ++j)
      ASSERT_TRUE(enParties[k][j].x == dUnTrait[k][j].x && enParties[k][j].y == dUnTrait[k][j].y) << k << " " << j;
  }
}

TEST_F(Trace, CoupureAuBordDeLaBande) {
  const double ys[] = {0.5, 1.5, 100, 1.2, 0.2, -1000, 1000, 1};
  const int p = Page(8, [](int i) { return 0.0; });
  for (int i = 0; i < 8; ++i) Colonne(p, y)[i] = ys[i];
  ImageTest img(500, 300);
  TcanvasEnregistreur enr(*img.canvas);
  TgrapheVex g;
  Courbe(g, p, {trLigne});
  g.useDefault = true;
  g.monde[1].SetMinMaxDefaut(0, 2);
  g.monde[1].defini = true;
  g.useDefaultX = true;
  g.monde[0].SetMinMaxDefaut(0, 7);
  Dessine(g, img, enr);
  img.Sauve("trace_coupure.png");
  const Tmonde& w = g.monde[1];
  const int haut = w.courbeTop - g.margeHautBas, bas = w.courbeBottom + g.margeHautBas;
  auto colonne = [&](int i) { return g.WindowX(i); };
  auto rangee = [&](int i) { return w.a * ys[i] + w.b; };
  auto croise = [&](int i, int j, double e) {
    return (e - rangee(j)) * (colonne(i) - colonne(j)) / (rangee(i) - rangee(j)) + colonne(j);
  };
  ASSERT_EQ(enr.polylignes.size(), 4u);
  // 0, 1, then the cut at the top edge on the way to 2
  const auto& a = enr.polylignes[0];
  ASSERT_EQ(a.size(), 3u);
  EXPECT_EQ(a[2].y, haut);
  EXPECT_NEAR(a[2].x, croise(1, 2, haut), 1);
  // back at the crossing of 2 -> 3 with the top edge, on to 4, then down to the bottom edge
  const auto& b = enr.polylignes[1];
  ASSERT_EQ(b.size(), 4u);
  EXPECT_EQ(b[0].y, haut);
  EXPECT_NEAR(b[0].x, croise(2, 3, haut), 1);
  EXPECT_EQ(b[3].y, bas);
  // far below to far above: one segment across the band
  const auto& s = enr.polylignes[2];
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].y, bas);
  EXPECT_EQ(s[1].y, haut);
  EXPECT_NEAR(s[0].x, croise(5, 6, bas), 1);
  EXPECT_NEAR(s[1].x, croise(5, 6, haut), 1);
  // and in again from above
  const auto& d = enr.polylignes[3];
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].y, haut);
  EXPECT_EQ(d[1].x, colonne(7));
}

TEST_F(Trace, ValeursManquantesEtIntervalleVide) {
  const int p = Page(20, [](int i) { return i == 9 ? NAN : i * 1.0; });
  ImageTest img(500, 300);
  TcanvasEnregistreur enr(*img.canvas);
  TgrapheVex g;
  TCourbe* c = Courbe(g, p, {trLigne, trPoint});
  Dessine(g, img, enr);
  EXPECT_EQ(enr.polylignes.size(), 2u);
  EXPECT_EQ(enr.lignes.size(), 2u * 19);  // crosses of the 19 points with a value
  c->DebutC = 8;
  c->finC = 3;
  g.canvas = &enr;
  enr.Vide();
  g.TraceCourbe(0);
  EXPECT_TRUE(enr.polylignes.empty() && enr.lignes.empty());
}

TEST_F(Trace, UneColonneDePixelsAuPlusQuatreSommets) {
  const int p = Page(200, [](int i) { return std::sin(i * 1.7); });
  for (int i = 0; i < 200; ++i) Colonne(p, t)[i] = 5 + i * 1e-9;
  ctx().indexTri = t;
  ImageTest img(500, 300);
  TcanvasEnregistreur enr(*img.canvas);
  TgrapheVex g;
  Courbe(g, p, {trLigne});
  g.useDefaultX = true;
  g.monde[0].SetMinMaxDefaut(0, 10);
  g.monde[0].defini = false;
  Dessine(g, img, enr);
  ASSERT_EQ(enr.polylignes.size(), 1u);
  EXPECT_LE(enr.polylignes[0].size(), 4u);
}

TEST_F(Trace, Lissage) {
  for (auto [n, lisse] : {std::pair{300, false}, std::pair{200, true}}) {
    DocumentVide();
    t = AjouteVariable("t", "s");
    y = AjouteVariable("y", "V");
    const int p = Page(n, [](int i) { return std::sin(i / 10.0); });
    ImageTest img(500, 300);
    TcanvasEnregistreur enr(*img.canvas);
    TgrapheVex g;
    Courbe(g, p, {trLigne})->OptionLigne = LiSpline;
    Dessine(g, img, enr);
    if (lisse) EXPECT_GT(enr.Vertices(), 400u) << n;
    else EXPECT_LE(enr.Vertices(), static_cast<size_t>(n)) << n;
  }
}

TEST_F(Trace, DeriveeApresSurEchantillonnage) {
  const int p = Page(40, [](int i) { return i * i / 40.0; });
  ctx().indexTri = t;
  THoteGrapheMemoire hote;
  ImageTest img(500, 300);
  TcanvasEnregistreur enr(*img.canvas);
  TgrapheVex g;
  g.SetHote(&hote);
  TCourbe* c = Courbe(g, p, {trLigne});
  c->OptionLigne = LiSinc;
  const int avant = NbGrandeurs();
  Dessine(g, img, enr);
  // no quantity is made while painting: the host runs it afterwards
  EXPECT_EQ(NbGrandeurs(), avant);
  EXPECT_FALSE(hote.taches.empty());
  // with a derivative column shorter than the curve nothing is written beyond it
  TVecteur derivee(10, -1.0);
  c->valYder = &derivee;
  g.canvas = &enr;
  g.TraceCourbe(0);
  EXPECT_EQ(derivee.size(), 10u);
  EXPECT_EQ(derivee[0], -1.0);
  EXPECT_NEAR(derivee[5], 2 * 5 / 40.0, 0.05);
}

TEST_F(Trace, Marqueurs) {
  const int p = Page(30, [](int i) { return std::cos(i / 5.0); });
  {
    reglagesGraphe().taillePoint = 1;  // single pixels
    ImageTest img(500, 300);
    TcanvasEnregistreur enr(*img.canvas);
    TgrapheVex g;
    Courbe(g, p, {trPoint});
    Dessine(g, img, enr);
    EXPECT_EQ(enr.pixels.size(), 30u);
    reglagesGraphe().taillePoint = 3;
  }
  {
    // an inactive point: silver with a circle of twice the marker size around it
    ctx().page(p).setPointActif(4, false);
    ImageTest img(500, 300);
    TcanvasEnregistreur enr(*img.canvas);
    TgrapheVex g;
    Courbe(g, p, {trPoint})->Motif = mCroix;
    Dessine(g, img, enr);
    EXPECT_EQ(enr.ellipses, 1);
    g.canvas = img.canvas.get();
    img.Termine();
    int x, yy;
    g.WindowRT(4, std::cos(4 / 5.0), 1, x, yy);
    int argent = 0;
    for (int dx = -2; dx <= 2; ++dx)
      for (int dy = -2; dy <= 2; ++dy) argent += img.image.pixel(x + dx, yy + dy) == qRgb(192, 192, 192);
    EXPECT_GE(argent, 3) << x << "," << yy;
    ctx().page(p).setPointActif(4, true);
  }
  {
    // page 20 of superposed pages told apart by markers
    reglagesGraphe().reperePage = 1;
    ImageTest img(500, 300);
    TcanvasEnregistreur enr(*img.canvas);
    TgrapheVex g;
    g.superposePage = true;
    TCourbe* c = Courbe(g, p, {trPoint});
    c->Pag = 20;
    c->Motif = mCroix;
    Dessine(g, img, enr);
    EXPECT_EQ(reglagesGraphe().motifPages[20], mCarrePlein);
    EXPECT_EQ(enr.rectangles, 30);
    EXPECT_TRUE(enr.lignes.empty());
    reglagesGraphe().reperePage = 2;
  }
  {
    // a histogram on a log axis: crosses for this drawing, the histogram marker kept
    ImageTest img(500, 300);
    TcanvasEnregistreur enr(*img.canvas);
    TgrapheVex g;
    TCourbe* c = Courbe(g, p, {trPoint});
    c->DebutC = 1;
    c->Motif = mHisto;
    g.monde[0].Graduation = gLog;
    Dessine(g, img, enr);
    EXPECT_EQ(c->Motif, mHisto);
    EXPECT_EQ(enr.rectangles, 0);
    EXPECT_EQ(enr.lignes.size(), 2u * 29);
  }
  {
    // a single-point histogram is a plain segment
    ImageTest img(500, 300);
    TcanvasEnregistreur enr(*img.canvas);
    TgrapheVex g;
    TCourbe* c = Courbe(g, p, {trPoint});
    c->DebutC = c->finC = 7;
    c->Motif = mHisto;
    Dessine(g, img, enr);
    EXPECT_EQ(enr.lignes.size(), 1u);
    EXPECT_EQ(enr.rectangles, 0);
  }
}

}  // namespace
