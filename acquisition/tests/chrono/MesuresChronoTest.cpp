#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "acquisition/chrono/calcul/MesuresChrono.h"

using namespace chrono;

namespace {
const std::string Dossier = VEX_CHRONO_TESTS;

// Lines of a hand-over text, without the line ends.
std::vector<std::string> Lignes(const std::string& t) {
  std::vector<std::string> r;
  size_t debut = 0;
  for (size_t f; (f = t.find("\r\n", debut)) != std::string::npos; debut = f + 2) r.push_back(t.substr(debut, f - debut));
  return r;
}

TmesuresChrono Echelle(Tpoint origine, Tpoint e1, Tpoint e2, double longueur) {
  TmesuresChrono m;
  m.origine = origine;
  m.echelle1 = e1;
  m.echelle2 = e2;
  EXPECT_TRUE(m.CalculeEchelle(longueur));
  return m;
}
}  // namespace

TEST(MesuresChrono, CoordonneesEtEchelle) {
  // 0.5 m over 250 pixels, Y up
  TmesuresChrono m = Echelle({400, 1200}, {0, 0}, {250, 0}, 0.5);
  EXPECT_DOUBLE_EQ(m.Echelle, 0.002);
  EXPECT_DOUBLE_EQ(m.arrondiXY(), 0.001);
  EXPECT_DOUBLE_EQ(m.X({650, 700}), 0.5);
  EXPECT_DOUBLE_EQ(m.Y({650, 700}), 1);
  EXPECT_EQ(m.TexteX({650, 700}), "0.500");
  EXPECT_EQ(m.TexteY({650, 700}), "1.000");
  m.signeY = 1;
  EXPECT_EQ(m.TexteY({650, 700}), "-1.000");
  // the handles of a new picture
  m.PlaceHandles(2000, 1500);
  EXPECT_EQ(m.origine, (Tpoint{400, 1200}));
  EXPECT_EQ(m.echelle1, (Tpoint{666, 375}));
  EXPECT_EQ(m.echelle2, (Tpoint{666, 1125}));
  // coincident ends: scale refused, the previous one kept
  m.echelle2 = m.echelle1;
  EXPECT_FALSE(m.CalculeEchelle(0.5));
  EXPECT_DOUBLE_EQ(m.Echelle, 0.002);
}

TEST(MesuresChrono, TexteArrondi) {
  struct Cas {
    double v;
    int exposant;
    const char* texte;
  } cas[] = {{0.3, -1, "0.3"},        {0.25, -1, "0.2"},   {3.5, 0, "4"}, {-0.05, -3, "-0.050"},
             {1234.0, 1, "1230"},     {1235.0, 1, "1240"}, {7.0, 0, "7"},     {0.0001234, -6, "0.000123"},
             {-2.5, 0, "-2"},         {12.0, -2, "12.00"}};
  for (const Cas& c : cas) EXPECT_EQ(TexteArrondi(c.v, c.exposant), c.texte) << c.v << " " << c.exposant;
}

// Against numpy, on the dots of the test picture.
TEST(MesuresChrono, CoordonneesDuCliche) {
  TmesuresChrono m = Echelle({80, 240}, {100, 50}, {100, 250}, 0.5);
  std::ifstream ref(Dossier + "ref_chrono.txt");
  int n = 0;
  int serie;
  Tpoint p;
  for (std::string X, Y; ref >> serie >> p.x >> p.y >> X >> Y; ++n) {
    EXPECT_EQ(m.TexteX(p), X) << n;
    EXPECT_EQ(m.TexteY(p), Y) << n;
  }
  EXPECT_EQ(n, 16);
}

TEST(MesuresChrono, Angles) {
  TmesuresChrono m = Echelle({80, 240}, {0, 0}, {100, 0}, 100);  // step 1
  m.NbreObjet = 2;
  std::ifstream ref(Dossier + "ref_angles.txt");
  std::vector<double> attendus;
  for (Tpoint a, b; ref >> a.x >> a.y >> b.x >> b.y;) {
    double angle;
    ref >> angle;
    m.Ajoute(0, a);
    m.Ajoute(1, b);
    attendus.push_back(angle);
  }
  ASSERT_EQ(attendus.size(), 15u);
  for (size_t i = 0; i < attendus.size(); ++i) EXPECT_NEAR(m.Angle(static_cast<int>(i)), attendus[i], 1e-4);
  // 25 degrees counter-clockwise as seen, rounded to the step
  EXPECT_EQ(m.TexteAngle(8), "25");
}

TEST(MesuresChrono, SeriesPointsProchesEtSuppression) {
  TmesuresChrono m;
  m.NbreObjet = 3;
  for (int i = 0; i < 4; ++i) m.Ajoute(0, {10 * i, 0});
  m.Ajoute(1, {100, 100});
  m.Ajoute(2, {200, 200});
  m.Ajoute(2, {210, 200});
  EXPECT_EQ(m.SerieMoinsRemplie(), 1);
  m.Ajoute(1, {0, 50});
  EXPECT_EQ(m.SerieMoinsRemplie(), 1);  // tie: the lowest
  // nearest at |dx| + |dy| < 10
  EXPECT_EQ(m.PlusProche({21, 2}), (std::pair{0, 2}));
  EXPECT_EQ(m.PlusProche({105, 104}), (std::pair{1, 0}));
  EXPECT_FALSE(m.PlusProche({105, 105}));
  m.Supprime(0, 1);
  EXPECT_EQ(m.XY[0], (std::vector<Tpoint>{{0, 0}, {20, 0}, {30, 0}}));
  EXPECT_TRUE(m.Defaire(2));
  EXPECT_EQ(m.NbrePoints(2), 1);
  TmesuresChrono vide;
  EXPECT_FALSE(vide.Defaire(0));
  // a full series refuses further points
  for (int i = 0; i < NbrePointsMax; ++i) ASSERT_TRUE(vide.Ajoute(0, {i, 0}));
  EXPECT_FALSE(vide.Ajoute(0, {0, 0}));
  EXPECT_EQ(vide.NbrePoints(0), NbrePointsMax);
}

TEST(MesuresChrono, Transfert) {
  // 1000 x 1000 picture, step 0.001 (1 m over 1000 px)
  TmesuresChrono m = Echelle({0, 1000}, {0, 0}, {1000, 0}, 1);
  TparamChrono p;
  // one series with time: spread 300 px in x, 20 px in y: X against t
  for (int i = 0; i < 4; ++i) m.Ajoute(0, {100 + 100 * i, 500 + (i % 2) * 20});
  auto t = TexteTransfert(m, p, false, true, "/Dossier/Clichés/Chute.PNG", 1000, 1000);
  ASSERT_TRUE(t);
  EXPECT_EQ(Lignes(*t), (std::vector<std::string>{"Chronophotographie", "", "t\tX\tY\t", "s\tm\tm\t",
                                                   "0\t0.100\t0.500\t", "1\t0.200\t0.480\t", "2\t0.300\t0.500\t",
                                                   "3\t0.400\t0.480\t", "&1 NOMX", "t", "&1 NOMY", "X",
                                                   "&1 FICHIER", "/Dossier/Clichés/Chute.PNG"}));
  // spread only vertically: Y against t
  TmesuresChrono v = m;
  for (auto& q : v.XY[0]) std::swap(q.x, q.y);
  t = TexteTransfert(v, p, false, true, "f.png", 1000, 1000);
  ASSERT_TRUE(t);
  const auto l = Lignes(*t);
  EXPECT_EQ(std::vector<std::string>(l.end() - 6, l.end()),
            (std::vector<std::string>{"&1 NOMX", "t", "&1 NOMY", "Y", "&1 FICHIER", "f.png"}));
  // without reference, spread only horizontally: too narrow
  p.AvecT = false;
  EXPECT_FALSE(TexteTransfert(m, p, false, true, "f.png", 1000, 1000));

  // two series without reference spread both ways; series 2 shorter: its missing cells stay empty
  m.NbreObjet = 2;
  m.XY[0] = {{100, 100}, {400, 400}, {700, 700}};
  m.XY[1] = {{200, 900}, {300, 800}};
  t = TexteTransfert(m, p, false, true, "f.png", 1000, 1000);
  ASSERT_TRUE(t);
  EXPECT_EQ(Lignes(*t), (std::vector<std::string>{
                            "Chronophotographie", "", "X1\tY1\tX2\tY2\t", "m\tm\tm\tm\t",
                            "0.100\t0.900\t0.200\t0.100\t", "0.400\t0.600\t0.300\t0.200\t", "0.700\t0.300\t\t\t",
                            "&2 NOMX", "X1", "X2", "&2 NOMY", "Y1", "Y2", "&1 ORTHO", "1", "&1 FICHIER", "f.png"}));
  // a document open: no option lines
  t = TexteTransfert(m, p, false, false, "f.png", 1000, 1000);
  ASSERT_TRUE(t);
  EXPECT_EQ(Lignes(*t).size(), 7u);

  // angle mode: t and alpha, alpha against t
  TmesuresChrono a = Echelle({500, 500}, {0, 0}, {100, 0}, 100);
  a.NbreObjet = 3;
  a.XY[0] = {{600, 500}, {600, 500}};
  a.XY[1] = {{500, 400}, {400, 500}};
  p.deltaT = 0.04;
  t = TexteTransfert(a, p, true, true, "f.png", 1000, 1000);
  ASSERT_TRUE(t);
  EXPECT_EQ(Lignes(*t), (std::vector<std::string>{"Chronophotographie", "", "t\tα\t", "s\t°\t", "0\t90\t",
                                                   "0.04\t180\t", "&1 NOMX", "t", "&1 NOMY", "α", "&1 FICHIER",
                                                   "f.png"}));
}
