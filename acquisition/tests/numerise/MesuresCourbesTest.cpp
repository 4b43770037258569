// The curve digitiser's plain part: the scale dialog's rules, the axes and their steps, the values of clicked
// pixels against what matplotlib placed there (fabrique_courbes.py), the points, the table and the hand-over text.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "acquisition/numerise/calcul/MesuresCourbes.h"

using namespace numerise;

namespace {
const std::string Dossier = VEX_COURBES_TESTS;

std::vector<std::string> Lignes(const std::string& t) {
  std::vector<std::string> r;
  size_t debut = 0;
  for (size_t f; (f = t.find("\r\n", debut)) != std::string::npos; debut = f + 2) r.push_back(t.substr(debut, f - debut));
  return r;
}

double Lit(const std::string& t) {
  double v = NAN;
  std::from_chars(t.data(), t.data() + t.size(), v);
  return v;
}

// A fixture of fabrique_courbes.py: the model set on its axes, and its points.
struct Tfixture {
  TmesuresCourbes m;
  struct Tref {
    int serie;
    Tpoint p;
    double x, y;
  };
  std::vector<Tref> points;
};

Tfixture Fixture(const std::string& nom) {
  Tfixture f;
  std::ifstream in(Dossier + nom + ".txt");
  EXPECT_TRUE(in) << nom;
  TsaisieEchelle s;
  for (std::string ligne; std::getline(in, ligne);) {
    std::istringstream l(ligne);
    std::string cle;
    l >> cle;
    if (cle == "origine") l >> f.m.origine.x >> f.m.origine.y;
    else if (cle == "finx") l >> f.m.finX.x >> f.m.finX.y;
    else if (cle == "finy") l >> f.m.finY.x >> f.m.finY.y;
    else if (cle == "echelle") {
      std::string genre;
      l >> genre >> s.origineX >> s.extremiteX >> s.origineY >> s.extremiteY;
      s.logX = s.logY = genre == "log";
      s.polaire = genre == "polaire";
    } else if (cle == "point") {
      Tfixture::Tref r;
      std::string x, y;
      l >> r.serie >> r.p.x >> r.p.y >> x >> y;
      r.x = Lit(x);
      r.y = Lit(y);
      f.points.push_back(r);
      f.m.NbreObjet = std::max(f.m.NbreObjet, r.serie);
    }
  }
  f.m.axes = LitAxes(s);
  EXPECT_TRUE(f.m.CalculeEchelle(600, 450));
  return f;
}
}  // namespace

TEST(MesuresCourbes, ValuesOfTheMatplotlibGraphs) {
  for (const char* nom : {"lineaire", "loglog", "polaire"}) {
    SCOPED_TRACE(nom);
    const Tfixture f = Fixture(nom);
    ASSERT_GE(f.points.size(), 11u);
    for (const auto& r : f.points) {
      const auto [tx, ty] = f.m.Textes(r.p);
      // the rounded text lies within one step of the data value that matplotlib put at that pixel
      EXPECT_NEAR(Lit(tx), r.x, f.m.arrondiX() * 1.0000001) << r.p.x << "," << r.p.y;
      EXPECT_NEAR(Lit(ty), r.y, f.m.arrondiY() * 1.0000001) << r.p.x << "," << r.p.y;
    }
  }
}

TEST(MesuresCourbes, ScaleDialogRules) {
  struct Cas {
    TsaisieEchelle s;
    Taxes attendu;
  };
  const double nan = NAN;
  const Cas cas[] = {
      {{"0", "10", "0", "10"}, {Techelle::eLin, Techelle::eLin, 0, 10, 0, 10}},
      {{"0,5", "2.5", "-1", "1e3"}, {Techelle::eLin, Techelle::eLin, 0.5, 2.5, -1, 1000}},
      // equal ends: extremity = origin + 1
      {{"5", "5", "5", "5"}, {Techelle::eLin, Techelle::eLin, 5, 6, 5, 6}},
      // log: a non-positive or unreadable extremity is 1, origin 2
      {{"0", "-3", "abc", "", true, true}, {Techelle::eLog, Techelle::eLog, 2, 1, 2, 1}},
      {{"1", "1000", "10", "1e7", true, false}, {Techelle::eLog, Techelle::eLin, 1, 1000, 10, 1e7}},
      // polar wins over the log boxes
      {{"0", "2", "0", "2", true, true, true}, {Techelle::ePolaire, Techelle::ePolaire, 0, 2, 0, 2}},
      // unreadable numbers on a linear axis stay NaN
      {{"abc", "10", "0", "?"}, {Techelle::eLin, Techelle::eLin, nan, 10, 0, nan}},
  };
  for (const auto& c : cas) {
    const Taxes a = LitAxes(c.s);
    SCOPED_TRACE(c.s.origineX + " " + c.s.extremiteX + " " + c.s.origineY + " " + c.s.extremiteY);
    EXPECT_EQ(a.echelleX, c.attendu.echelleX);
    EXPECT_EQ(a.echelleY, c.attendu.echelleY);
    auto egal = [](double v, double w) { return (std::isnan(v) && std::isnan(w)) || v == w; };
    EXPECT_TRUE(egal(a.MiniX, c.attendu.MiniX)) << a.MiniX;
    EXPECT_TRUE(egal(a.MaxiX, c.attendu.MaxiX)) << a.MaxiX;
    EXPECT_TRUE(egal(a.MiniY, c.attendu.MiniY)) << a.MiniY;
    EXPECT_TRUE(egal(a.MaxiY, c.attendu.MaxiY)) << a.MaxiY;
  }
}

TEST(MesuresCourbes, AxesStepsAndValues) {
  TmesuresCourbes m;
  m.PlaceReperes(1000, 800);
  EXPECT_EQ(m.origine, (Tpoint{200, 640}));
  EXPECT_EQ(m.finX, (Tpoint{800, 640}));
  EXPECT_EQ(m.finY, (Tpoint{200, 160}));
  // 0..10 over 600 pixels: step 0.01
  ASSERT_TRUE(m.CalculeEchelle(1000, 800));
  EXPECT_DOUBLE_EQ(m.arrondiX(), 0.01);
  EXPECT_LT(m.PenteY, 0);  // the end of the vertical axis is above the origin
  EXPECT_EQ(m.Textes({500, 400}), (std::pair<std::string, std::string>{"5.00", "5.00"}));
  EXPECT_EQ(m.Textes({203, 640}).first, "0.05");  // 3/60 = 0.05 exactly, no trailing digits of binary reals

  // logarithmic 1..1000 over 300 pixels: 10 at 100 pixels, step 0.1
  m.axes = LitAxes({"1", "1000", "0", "10", true, false});
  m.finX = {500, 640};
  ASSERT_TRUE(m.CalculeEchelle(1000, 800));
  EXPECT_DOUBLE_EQ(m.arrondiX(), 0.1);
  EXPECT_NEAR(m.Valeur({300, 640}).first, 10, 1e-12);
  EXPECT_EQ(m.Textes({300, 640}).first, "10.0");

  // polar: straight above the origin, angle 90 and the scaled distance
  m.axes = LitAxes({"0", "10", "0", "10", false, false, true});
  m.finX = {800, 640};
  ASSERT_TRUE(m.CalculeEchelle(1000, 800));
  const auto [angle, rayon] = m.Valeur({200, 400});
  EXPECT_NEAR(angle, 90, 1e-12);
  EXPECT_EQ(m.Textes({200, 400}), (std::pair<std::string, std::string>{"90.00", "5.00"}));
  EXPECT_NEAR(rayon, 240 * 10.0 / 480, 1e-12);

  // unreadable bounds: no number, empty texts, no integer made of NaN
  m.axes = LitAxes({"?", "10", "0", "10"});
  ASSERT_TRUE(m.CalculeEchelle(1000, 800));
  EXPECT_EQ(m.Textes({500, 400}).first, "");
  EXPECT_EQ(m.Textes({500, 400}).second, "5.00");
}

TEST(MesuresCourbes, ReferencePointsKeepTheAxesStraight) {
  TmesuresCourbes m;
  m.PlaceReperes(1000, 800);
  m.DeplaceRepere(1, {820, 700});  // the end of X dragged down takes the origin's height with it
  EXPECT_EQ(m.origine, (Tpoint{200, 700}));
  EXPECT_EQ(m.finY, (Tpoint{200, 160}));
  m.DeplaceRepere(2, {230, 100});
  EXPECT_EQ(m.origine, (Tpoint{230, 700}));
  m.DeplaceRepere(0, {250, 650});
  EXPECT_EQ(m.finX, (Tpoint{820, 650}));
  EXPECT_EQ(m.finY, (Tpoint{250, 100}));
  // an axis end dragged onto the origin: no scale, no values, until the axis has a length again
  m.DeplaceRepere(1, m.origine);
  EXPECT_FALSE(m.CalculeEchelle(1000, 800));
  m.Ajoute(0, {400, 400});
  EXPECT_EQ(m.Textes({400, 400}), (std::pair<std::string, std::string>{"", ""}));
  m.DeplaceRepere(1, {850, 650});
  EXPECT_TRUE(m.CalculeEchelle(1000, 800));
  EXPECT_NE(m.Textes({400, 400}).first, "");
  // the ends are kept on the picture
  m.finY.y = -40;
  m.finX.x = 1200;
  EXPECT_TRUE(m.CalculeEchelle(1000, 800));
  EXPECT_EQ(m.finY.y, 0);
  EXPECT_EQ(m.finX.x, 1000);
}

TEST(MesuresCourbes, PointsNearestAndFullSeries) {
  TmesuresCourbes m;
  m.NbreObjet = 2;
  m.Ajoute(0, {100, 100});
  m.Ajoute(0, {200, 100});
  m.Ajoute(1, {105, 100});
  // Manhattan distance under 10 grabs; 10 or more appends
  EXPECT_EQ(m.PlusProche({209, 100}), (std::pair{0, 1}));
  EXPECT_EQ(m.PlusProche({205, 105}), std::nullopt);
  // a tie: the lower series, then the lower index
  EXPECT_EQ(m.PlusProche({102, 100}), (std::pair{0, 0}));
  EXPECT_EQ(m.PlusProche({103, 100}), (std::pair{1, 0}));
  // only the series in use are searched
  m.NbreObjet = 1;
  EXPECT_EQ(m.PlusProche({105, 100}), (std::pair{0, 0}));
  m.NbreObjet = 2;
  EXPECT_EQ(m.NbreTotal(), 3);
  EXPECT_EQ(m.NbreMax(), 2);
  m.Supprime(0, 0);
  EXPECT_EQ(m.XY[0], (std::vector<Tpoint>{{200, 100}}));
  EXPECT_TRUE(m.Defaire(1));
  EXPECT_FALSE(m.Defaire(1));
  for (int i = 1; i < NbrePointsMax; ++i) EXPECT_TRUE(m.Ajoute(0, {i, 0}));
  EXPECT_FALSE(m.Ajoute(0, {5, 5}));
  EXPECT_EQ(m.NbrePoints(0), NbrePointsMax);
  m.Raz();
  EXPECT_EQ(m.NbreObjet, 1);
  EXPECT_EQ(m.NbreTotal(), 0);
}

TEST(MesuresCourbes, TableAndHandOver) {
  TmesuresCourbes m;
  m.PlaceReperes(1000, 800);  // 0..10 over 600 and 480 pixels
  ASSERT_TRUE(m.CalculeEchelle(1000, 800));
  TnomsCourbes n;
  n.Signif[0] = "montée";
  n.Signif[1] = "descente";
  EXPECT_EQ(TitresGrille(m, n), (std::vector<std::string>{"X(m)", "Y(m)"}));
  m.NbreObjet = 2;
  EXPECT_EQ(TitresGrille(m, n), (std::vector<std::string>{"X1(m)", "Y1(m)", "X2(m)", "Y2(m)"}));
  m.Ajoute(0, {260, 592});
  // the second series is the longer: the table follows it
  m.Ajoute(1, {320, 640});
  m.Ajoute(1, {380, 400});
  const auto l = Lignes(TexteTransfert(m, n, true, "/usr/bin/vexmetra", "/home/élève/Graphe.png"));
  const std::vector<std::string> attendu{"/usr/bin/vexmetra",
                                         "Lecture de courbes",
                                         "Lecture de courbes",
                                         "index\tX1\tY1\tX2\tY2",
                                         "\tm\tm\tm\tm",
                                         "index\tmontée\tmontée\tdescente\tdescente",
                                         "1\t1.00\t1.00\t2.00\t0.00",
                                         "2\t\t\t3.00\t5.00",
                                         "&2 NOMX",
                                         "X1",
                                         "X2",
                                         "&2 NOMY",
                                         "Y1",
                                         "Y2",
                                         "&1 FICHIER",
                                         "/home/élève/Graphe.png"};
  EXPECT_EQ(l, attendu);
  // a document open: line 2 empty, no option lines
  const auto p = Lignes(TexteTransfert(m, n, false, "/usr/bin/vexmetra", "g.png"));
  EXPECT_EQ(p.size(), 8u);
  EXPECT_EQ(p[1], "");
  // logarithmic axes, one series
  m.NbreObjet = 1;
  m.axes = LitAxes({"1", "1000", "1", "1000", true, true});
  ASSERT_TRUE(m.CalculeEchelle(1000, 800));
  const auto g = Lignes(TexteTransfert(m, n, true, "v", "g.png"));
  const std::vector<std::string> options(g.end() - 10, g.end());
  EXPECT_EQ(options, (std::vector<std::string>{"&1 NOMX", "X", "&1 LOGX", "1", "&1 NOMY", "Y", "&1 LOGY", "1",
                                               "&1 FICHIER", "g.png"}));
  EXPECT_EQ(g[3], "index\tX\tY");
}
