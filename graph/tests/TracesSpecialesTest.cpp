// Curves drawn as other pictures: the wavelength colours, bit lanes, intensity bands against numpy.interp, a
// sonagram of a linear chirp, indicator and spectrum colours, histogram bars, pair lines, residues, point texts
// and vectors against numpy.arctan2; a PNG of each kind is kept.
#include <gtest/gtest.h>

#include <algorithm>

#include <QImage>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "Enregistreur.h"
#include "OutilsGraphe.h"
#include "base/Reglages.h"
#include "data/Contexte.h"
#include "data/Grandeur.h"
#include "fileio/Wav.h"
#include "indicateur/Indicateur.h"
#include "model/ReglagesGraphe.h"

namespace {

std::string Commande(const std::string& cmd) {
  std::string s;
  if (FILE* f = popen(cmd.c_str(), "r")) {
    char b[4096];
    while (fgets(b, sizeof b, f)) s += b;
    pclose(f);
  }
  return s;
}

TEST(LambdaVersCouleur, Table) {
  struct Cas {
    double lambda;
    TColor couleur;
  };
  for (const Cas& c : {Cas{0.55, LambdaVersCouleur(550)}, Cas{379, couleurs::noir}, Cas{380, RGB(97, 0, 97)},
                       Cas{700, RGB(255, 0, 0)}, Cas{780, RGB(97, 0, 0)}, Cas{790, RGB(74, 0, 0)},
                       Cas{800, RGB(48, 0, 0)}, Cas{801, couleurs::noir}, Cas{NAN, couleurs::noir},
                       Cas{550, RGB(163, 255, 0)}})
    EXPECT_EQ(LambdaVersCouleur(c.lambda), c.couleur) << c.lambda;
}

class Speciales : public ::testing::Test {
protected:
  void SetUp() override {
    AppliTest();
    DocumentVide();
    resetReglagesGraphe();
    reglages().modulesPermis = ~0u;
    g.SetHote(&hote);
  }
  // A page of the given columns, named x, y and the rest by their order.
  int Page(const std::vector<std::vector<double>>& colonnes, const std::vector<std::string>& noms) {
    for (const auto& n : noms) codes.push_back(AjouteVariable(n, ""));
    const int n = static_cast<int>(colonnes[0].size());
    const int p = AjoutePageDonnees(n);
    for (size_t c = 0; c < colonnes.size(); ++c)
      for (int i = 0; i < n; ++i) Colonne(p, codes[c])[i] = colonnes[c][i];
    ctx().pageCourante = p;
    return p;
  }
  TCourbe* Courbe(int p, int x, int y, TsetTrace trace, TindiceMonde m = 1) {
    Tpage& pg = ctx().page(p);
    TCourbe* c = g.AjouteCourbe(pg.ValeurVar[codes[x]].get(), pg.ValeurVar[codes[y]].get(), m, pg.nmes(),
                                grandeur(codes[x]), grandeur(codes[y]), p);
    c->trace = trace;
    return c;
  }
  // Draws at w x h, the curves' traces recorded, and keeps the PNG.
  void Dessine(const std::string& nom, int w = 640, int h = 400) {
    img = std::make_unique<ImageTest>(w, h);
    enr = std::make_unique<TcanvasEnregistreur>(*img->canvas);
    g.LimiteFenetre = {0, 0, w, h};
    g.canvas = enr.get();
    g.Draw();
    g.canvas = nullptr;
    img->Sauve("speciales_" + nom + ".png");
  }
  THoteGrapheMemoire hote;
  TgrapheVex g;
  std::vector<TcodeGrandeur> codes;
  std::unique_ptr<ImageTest> img;
  std::unique_ptr<TcanvasEnregistreur> enr;
};

TEST_F(Speciales, BitsEtRetourALaCourbeOrdinaire) {
  std::vector<double> t, v;
  for (int i = 0; i < 64; ++i) t.push_back(i), v.push_back((i * 37) % 256);
  const int p = Page({t, v}, {"t", "octet"});
  Courbe(p, 0, 1, {trLigne});
  g.monde[1].Graduation = gBits;
  Dessine("bits");
  ASSERT_GT(g.monde[1].nombreBits, 0);
  // one stepped polyline per lane: a vertex per row, and one more at each change of the bit
  EXPECT_EQ(static_cast<int>(enr->polylignes.size()), g.monde[1].nombreBits);
  size_t changements = 0;
  for (int i = 1; i < 64; ++i) changements += (static_cast<int>(v[i]) & 1) != (static_cast<int>(v[i - 1]) & 1);
  EXPECT_EQ(enr->polylignes[0].size(), 64u + changements);
  // a value of 256 after the first row: the ordinary curve
  Colonne(p, codes[1])[10] = 256;
  ASSERT_FALSE(g.TraceBits(*g.courbes[0]));
  Dessine("bits_ordinaire");
  EXPECT_NE(static_cast<int>(enr->polylignes.size()), g.monde[1].nombreBits);
}

TEST_F(Speciales, IntensiteContreNumpyInterp) {
  // a spectrum photograph: intensity against position, grey-yellow bands
  std::vector<double> x, y;
  for (int i = 0; i < 300; ++i) x.push_back(400 + i), y.push_back(50 + 45 * std::sin(i / 20.0));
  const int p = Page({x, y}, {"lambda", "I"});
  Courbe(p, 0, 1, {trIntensite});
  Dessine("intensite");
  const Tmonde& w1 = g.monde[1];
  // the band at each column against numpy.interp of the rows at their pixel abscissas (the rule's distances are
  // in pixels; of rows on one pixel the first counts), scaled to the world's maximum
  std::ostringstream xs, cols;
  for (double v : x) {
    int px, py;
    g.WindowRT(v, 0, 1, px, py);
    xs << px << ",";
  }
  std::vector<int> colonnes;
  for (int xi = g.LimiteCourbe.Left + 3; xi < g.LimiteCourbe.Right - g.Marge - 3; xi += 37) {
    double X, Y;
    g.MondeRT(xi, 0, 1, X, Y);
    if (X < x.front() || X > x.back()) continue;
    colonnes.push_back(xi);
    cols << xi << ",";
  }
  const std::string py = "/usr/bin/python3 -c \"import numpy as n; x = n.array([" + xs.str() +
                         "]); y = 50 + 45 * n.sin(n.arange(300) / 20.0); x, i = n.unique(x, return_index=True); y = y[i]; "
                         "c = n.array([" + cols.str() +
                         "]); print(' '.join(str(int(round(255 * v / " + std::to_string(w1.maxi) +
                         "))) for v in n.interp(c, x, y)))\"";
  std::istringstream attendu(Commande(py));
  img->Termine();
  int n = 0;
  for (int xi : colonnes) {
    int niveau;
    ASSERT_TRUE(attendu >> niveau);
    const QRgb c = img->image.pixel(xi, (w1.courbeTop + w1.courbeBottom) / 2);
    EXPECT_NEAR(qRed(c), niveau, 1) << xi;
    EXPECT_EQ(qRed(c), qGreen(c));
    EXPECT_EQ(qBlue(c), 0);
    ++n;
  }
  EXPECT_GT(n, 5);
  // a band of about 2000 pixels is drawn by columns 3 pixels apart, each 3 pixels wide: every pixel of the band
  // painted, neighbours in threes
  Dessine("intensite_large", 2100, 400);
  const int b = g.LimiteCourbe.Right - g.Marge - g.LimiteCourbe.Left;
  ASSERT_GE(b, 2000);
  ASSERT_LT(b, 2048);
  std::vector<int> bandes;
  for (const auto& [a, z] : enr->lignes)
    if (a.x == z.x && a.y == w1.courbeBottom && z.y == w1.courbeTop) bandes.push_back(a.x);
  ASSERT_GT(bandes.size(), 100u);
  for (size_t k = 1; k < bandes.size(); ++k) ASSERT_EQ(bandes[k] - bandes[k - 1], 3) << k;
  // from the first row's pixel to the last one's
  int premier, dernier, ordonnee;
  g.WindowRT(x.front(), 0, 1, premier, ordonnee);
  g.WindowRT(x.back(), 0, 1, dernier, ordonnee);
  EXPECT_LE(std::abs(bandes.front() - premier), 3);
  EXPECT_LE(std::abs(bandes.back() - dernier), 3);
  img->Termine();
  const int milieu = (w1.courbeTop + w1.courbeBottom) / 2;
  for (int xi = bandes.front() - 1; xi <= bandes.back() + 1; ++xi) {
    const QRgb c = img->image.pixel(xi, milieu);
    ASSERT_EQ(qBlue(c), 0) << xi;
    if (xi >= bandes.front() + 2 && (xi - bandes.front()) % 3 == 0) {
      // the three pixels of one column share its level
      EXPECT_EQ(img->image.pixel(xi - 1, milieu), c) << xi;
      EXPECT_EQ(img->image.pixel(xi + 1, milieu), c) << xi;
    }
  }
  // the printer form: a 512-column picture stretched over the band
  etatDessin().enImpression = true;
  Dessine("intensite_imprimante");
  etatDessin().enImpression = false;
  EXPECT_EQ(enr->images, 1);
}

TEST_F(Speciales, SonagrammeDUnChirp) {
  // one second at 8 kHz, 16-bit samples, sweeping linearly from 300 Hz to 3000 Hz: f(t) = 300 + 2700 t, so the
  // phase is 2 pi (300 t + 1350 t^2)
  const int n = 8000;
  TVecteur y(n), t(n);
  for (int i = 0; i < n; ++i) {
    t[i] = i / 8000.0;
    y[i] = std::round(32767 * std::sin(2 * M_PI * (300 * t[i] + 1350 * t[i] * t[i]))) / 32768;
  }
  TEtatSonagramme s;
  CalculSonagramme(n, y, 8000, s);
  ASSERT_GT(s.NbreLignesSon, 10);
  // the time column and the bins' frequencies (no zero after the first: 511 bins)
  std::vector<double> f(n, 0.0);
  for (int k = 0; k < 1025 && k < n; ++k) f[k] = k * s.DeltaFreqSon;
  const int p = Page({std::vector<double>(t.begin(), t.end()), f}, {"t", "f"});
  TCourbe* c = Courbe(p, 0, 1, {trSonagramme, trPoint});
  g.sonagramme = &s;
  g.FreqMaxSon = 4000;
  g.useDefault = g.useDefaultX = true;
  g.monde[0].mini = 0, g.monde[0].maxi = 1;
  g.monde[1].mini = 0, g.monde[1].maxi = 4000;
  g.monde[0].defini = g.monde[1].defini = true;
  Dessine("sonagramme", 800, 500);
  // the sonagram stops the curve: no markers
  EXPECT_EQ(enr->ellipses, 0);
  // evenly spaced cells on linear axes: one picture
  EXPECT_EQ(enr->images, 1);
  img->Termine();
  const Tmonde& w1 = g.monde[1];
  int verifiees = 0;
  for (int j = 1; j < s.NbreLignesSon - 1; j += 2) {
    const double tj = (j + 0.5) * s.PasEchantillonsSon / 8000.0;
    int x, yy;
    g.WindowRT(tj, 0, 1, x, yy);
    int sombre = -1, niveau = 256;
    for (int py = std::min(w1.courbeTop, w1.courbeBottom); py <= std::max(w1.courbeTop, w1.courbeBottom); ++py)
      if (qGray(img->image.pixel(x, py)) < niveau) niveau = qGray(img->image.pixel(x, py)), sombre = py;
    double T, F;
    g.MondeRT(x, sombre, 1, T, F);
    const double chirp = 300 + 2700 * tj;
    EXPECT_NEAR(F, chirp, 1.5 * s.DeltaFreqSon + 4000.0 / std::abs(w1.courbeBottom - w1.courbeTop)) << tj;
    ++verifiees;
  }
  EXPECT_GT(verifiees, 3);
  // the sonagram under the mouse: inside the data a column and a bin, outside no position
  int it, iF;
  double freq;
  ASSERT_TRUE(g.getIndexSonagramme(0.5, 1650, it, iF, freq));
  EXPECT_NEAR(freq, 1650, 4 * s.DeltaFreqSon);
  for (auto [tt, ff] : {std::pair{-1.0, 1000.0}, std::pair{5.0, 1000.0}, std::pair{0.5, -50.0},
                        std::pair{0.5, 1e9}, std::pair{double(NAN), 100.0}})
    EXPECT_FALSE(g.getIndexSonagramme(tt, ff, it, iF, freq)) << tt << " " << ff;
  // false colours with the colour bar; a time column shorter than the sonagram
  reglagesGraphe().faussesCouleurs = true;
  reglagesGraphe().decadesSonagramme = 3;
  c->valX->resize(n / 3);
  Dessine("sonagramme_fausses_couleurs", 800, 500);
  EXPECT_EQ(enr->images, 0);  // cell by cell, the columns the times reach
  EXPECT_GT(enr->rectangles, s.NbreLignesSon / 3 * 100);
  EXPECT_LT(enr->rectangles, s.NbreLignesSon / 3 * 512 + 300);
}

TEST_F(Speciales, IndicateurEtSpectre) {
  TlisteIndicateurs liste;
  liste.Charge("", "");
  std::vector<double> v, ph;
  for (int i = 0; i < 100; ++i) v.push_back(i * 0.2), ph.push_back(3 + 8 / (1 + std::exp(-(i * 0.2 - 10) * 2)));
  const int p = Page({v, ph}, {"V", "pH"});
  Courbe(p, 0, 1, {trPoint, trLigne, trIndicateur});
  g.indicateur = liste.indicateurs[0].get();
  auto brosse = [this](TstyleBrush b) { return std::count(enr->brosses.begin(), enr->brosses.end(), b); };
  for (int options : {1, 2, 7, 4}) {  // bit 2 alone takes the kind off the curve: last
    reglagesGraphe().optionsIndicateur = options;
    Dessine("indicateur_" + std::to_string(options));
    // the colour-change zone: hatched with backward diagonals
    if (options & 1) {
      EXPECT_EQ(brosse(bsBDiagonal), 1) << options;
      EXPECT_EQ(brosse(bsFDiagonal), 0) << options;
    }
  }
  // the spectrum's colours under a curve against wavelength
  DocumentVide();
  g.courbes.Clear();
  codes.clear();
  std::vector<double> l, a;
  for (int i = 0; i < 80; ++i) l.push_back(370 + i * 5), a.push_back(std::exp(-std::pow((370 + i * 5 - 550) / 80.0, 2)));
  const int q = Page({l, a}, {"lambda", "A"});
  Courbe(q, 0, 1, {trPoint, trCouleursSpectre});
  Dessine("spectre");
  img->Termine();
  int x, y;
  g.WindowRT(550, a[36], 1, x, y);
  EXPECT_TRUE(CouleurProche(img->image, x, y, LambdaVersCouleur(550), 2));
}

TEST_F(Speciales, BarresCouplesResidusTextes) {
  std::vector<double> x, y, r;
  for (int i = 1; i <= 12; ++i) x.push_back(i), y.push_back(5 + (i % 4)), r.push_back(0.3 * std::sin(i));
  const int p = Page({x, y, r}, {"x", "n", "r"});
  Courbe(p, 0, 1, {trStat});
  Dessine("statistique");
  EXPECT_EQ(enr->rectangles, 11);
  // the first statistics curve: backward diagonals
  EXPECT_NE(std::find(enr->brosses.begin(), enr->brosses.end(), bsBDiagonal), enr->brosses.end());
  EXPECT_EQ(std::find(enr->brosses.begin(), enr->brosses.end(), bsFDiagonal), enr->brosses.end());
  // pair lines: one per row, none at x = 0
  DocumentVide();
  g.courbes.Clear();
  codes.clear();
  const int q = Page({{0.5, 1, 2, 0}, {1, 1.5, 2, 3}}, {"s", "v"});
  Courbe(q, 0, 1, {trCouples, trPoint});
  Dessine("couples");
  EXPECT_EQ(enr->lignes.size() >= 3u, true);
  // residues, with and without uncertainties, in each form
  DocumentVide();
  g.courbes.Clear();
  codes.clear();
  const int s = Page({x, r}, {"x", "r"});
  TCourbe* c = Courbe(s, 0, 1, {trResidus});
  Dessine("residus");
  c->PossedeIncert(TVecteur(12, 0.2), TVecteur(12, 0.05));
  reglagesGraphe().traceIncertitudes = true;
  for (int forme : {0, 1, 2}) {
    reglagesGraphe().formeIncertitude = forme;
    Dessine("residus_forme" + std::to_string(forme));
  }
  // texts at the points, at most nbreTextesMax of them
  reglagesGraphe().traceIncertitudes = false;
  DocumentVide();
  g.courbes.Clear();
  codes.clear();
  const int u = Page({x, y}, {"x", "y"});
  TCourbe* tc = Courbe(u, 0, 1, {trTexte, trPoint});
  for (int i = 0; i < 12; ++i) tc->texteC.push_back("p" + std::to_string(i));
  reglagesGraphe().nbreTexteMax = 4;
  // font height: nearest of (640 + 400) div 2 x 3 / 100 = 15.6, so 16
  reglagesGraphe().tailleTexteGraphe = 3;
  Dessine("textes");
  int textes = 0;
  size_t premier = enr->textes.size();
  for (size_t i = 0; i < enr->textes.size(); ++i)
    if (enr->textes[i].s.rfind("p", 0) == 0) {
      ++textes;
      premier = std::min(premier, i);
    }
  EXPECT_GE(textes, 1);
  EXPECT_LE(textes, 4);
  int hauteur = 0;
  for (const auto& [avant, h] : enr->polices)
    if (avant <= premier) hauteur = h;
  EXPECT_EQ(hauteur, 16);
}

TEST_F(Speciales, VecteursContreNumpyArctan2) {
  const int n = 1000;
  std::vector<double> x(n), y(n), vx(n), vy(n);
  for (int i = 0; i < n; ++i) {
    const double t = i * 0.01;
    x[i] = std::cos(t * 0.6), y[i] = std::sin(t * 0.6), vx[i] = -std::sin(t * 0.6), vy[i] = std::cos(t * 0.6);
  }
  std::vector<double> ax(n), ay(n);
  for (int i = 0; i < n; ++i) ax[i] = -x[i], ay[i] = -y[i];
  const int p = Page({x, y, vx, vy, ax, ay}, {"x", "y", "vx", "vy", "ax", "ay"});
  // the velocity and acceleration quantities of each coordinate, as the mechanics tools mark them
  for (auto [k, genre, position] : {std::tuple{2, gm_vitesse, "x"}, std::tuple{3, gm_vitesse, "y"},
                                    std::tuple{4, gm_acceleration, "x"}, std::tuple{5, gm_acceleration, "y"}}) {
    grandeur(codes[k])->GenreMecanique = genre;
    grandeur(codes[k])->nomVarPosition = position;
  }
  TCourbe* c = Courbe(p, 0, 1, {trVitesse});
  constexpr TColor Vecteur = RGB(0, 150, 80);
  reglagesGraphe().couleurVecteurImposee = true;
  reglagesGraphe().couleurVecteur[0] = Vecteur;  // velocity
  reglagesGraphe().nbreVecteurs = 32;
  g.OptionGraphe.ajoute(OgOrthonorme);
  Dessine("vecteurs", 600, 600);
  // every 32nd row: rows 0, 32, ... 992 (999 div 32 + 1 = 32)
  std::vector<std::pair<Tpixel, Tpixel>> vecteurs;
  for (size_t j = 0; j < enr->lignes.size(); ++j) {
    const auto& l = enr->lignes[j];
    if (enr->couleursLignes[j] != Vecteur) continue;
    for (int i = 0; i < n; i += 32) {
      int px, py;
      g.WindowRT(x[i], y[i], 1, px, py);
      if (l.first.x == px && l.first.y == py) {
        vecteurs.push_back(l);
        break;
      }
    }
  }
  EXPECT_EQ(vecteurs.size(), 32u);
  // directions against numpy.arctan2 of the components (rows grow downwards)
  const std::string angles = Commande(
      "/usr/bin/python3 -c \"import numpy as n; t = n.arange(0, 1000, 32) * 0.006; "
      "print(' '.join(repr(a) for a in n.arctan2(n.cos(t), -n.sin(t))))\"");
  std::istringstream in(angles);
  for (int k = 0; k < 32 && k < static_cast<int>(vecteurs.size()); ++k) {
    double a;
    ASSERT_TRUE(in >> a);
    const auto& [P, T] = vecteurs[k];
    const double mesure = std::atan2(-(T.y - P.y), T.x - P.x);
    EXPECT_NEAR(std::remainder(mesure - a, 2 * M_PI), 0, 0.15) << k;
  }
  // heads: filled triangles, none on a vector shorter than the head
  EXPECT_GE(enr->polygones.size(), 32u);
  // acceleration, prolonged, and velocity projected, with their legends
  c->trace.ajoute(trAcceleration);
  reglagesGraphe().prolongeAcceleration = true;
  reglagesGraphe().projetteVitesse = true;
  g.mondeVecteur[1].echelleTrace = g.mondeVecteur[2].echelleTrace = false;
  Dessine("vecteurs_prolonges", 600, 600);
  EXPECT_TRUE(c->trace.contient(trVitesse));
  EXPECT_TRUE(c->trace.contient(trAcceleration));
}

}  // namespace
