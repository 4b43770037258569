// The profile along a line, the scale, the handles, angle and distance, and the settings, without a window.
// References: fabrique_images.py (numpy on the pictures as PIL decodes them).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "acquisition/intensite/calcul/PoigneesOptique.h"
#include "acquisition/intensite/calcul/ProfilOptique.h"
#include "acquisition/intensite/calcul/ReglagesOptique.h"
#include "fileio/Ini.h"
#include "text/FormatNombre.h"

using namespace optique;

namespace {
// File names are appended directly to this path, so the macro must end with a slash.
const std::string Dossier = VEX_INTENSITE_TESTS;

// Packed RGB picture that owns its pixels: three bytes a pixel, rows of largeur * 3 bytes without
// padding. vue() only lends a pointer into the vector, so the Timage must outlive the view and
// must not be resized while the view is in use.
struct Timage {
  int largeur = 0, hauteur = 0;
  std::vector<uint8_t> pixels;
  TimageRGB vue() const { return {pixels.data(), largeur, hauteur, static_cast<ptrdiff_t>(largeur) * 3}; }
  // No bounds check: x and y must lie inside the picture. The cast makes the offset a size_t
  // product, so a large picture cannot overflow an int.
  void pose(int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    uint8_t* p = &pixels[(static_cast<size_t>(y) * largeur + x) * 3];
    p[0] = r, p[1] = g, p[2] = b;
  }
};

// Every component gets the same value, so the red, green, blue and luminance expected by a test
// all follow from v alone.
Timage Uni(int w, int h, uint8_t v) { return {w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 3, v)}; }

// binary PPM as PIL writes it
Timage LitPpm(const std::string& nom) {
  // Binary mode keeps the pixel bytes as they are. Failures are reported with EXPECT because
  // gtest's ASSERT macros cannot be used in a function that returns a value.
  std::ifstream f(Dossier + "images/" + nom, std::ios::binary);
  std::string magie;
  int maxi = 0;
  Timage im;
  f >> magie >> im.largeur >> im.hauteur >> maxi;
  // One single whitespace byte separates the maximum value from the pixels. Left unread, it would
  // shift every component by one place.
  f.get();
  im.pixels.resize(static_cast<size_t>(im.largeur) * im.hauteur * 3);
  f.read(reinterpret_cast<char*>(im.pixels.data()), static_cast<std::streamsize>(im.pixels.size()));
  EXPECT_EQ(magie, "P6");
  // Reading exactly the expected number of bytes leaves the stream good, so this fails on a
  // missing or truncated file.
  EXPECT_TRUE(f.good());
  return im;
}

// Fields other than O, D and moyenneI keep their defaults. Tests change single fields afterwards,
// so a new default in TparamProfil changes what they measure.
TparamProfil Ligne(TpointI O, TpointI D, int moyenne = 0) {
  TparamProfil p;
  p.O = O;
  p.D = D;
  p.moyenneI = moyenne;
  return p;
}
}  // namespace

// Each case in the reference file is a header line starting with "cas ", followed by one line per
// index from debut to fin. The loop holds one line read ahead: on entry, ligne is the header of
// the next case.
TEST(ProfilOptique, AgreesWithNumpyAlongLinesBandsAndGamma) {
  const Timage im = LitPpm("couleurs.ppm");
  std::ifstream ref(Dossier + "ref_profils.txt");
  ASSERT_TRUE(ref.is_open());
  std::string ligne;
  std::getline(ref, ligne);
  int cas = 0;
  while (ref && ligne.rfind("cas ", 0) == 0) {
    std::istringstream t(ligne);
    std::string mot, nom;
    TparamProfil p;
    int debut = 0, fin = 0;
    // The order of the fields must match the header written in the reference file, where gamma
    // comes just before the expected range.
    t >> mot >> nom >> p.O.x >> p.O.y >> p.D.x >> p.D.y >> p.moyenneI >> p.calculLuminance >> p.echelle.Gamma >>
        debut >> fin;
    SCOPED_TRACE(nom);
    auto prof = std::make_unique<TprofilOptique>();
    CalculeProfil(im.vue(), p, *prof);
    EXPECT_EQ(prof->Debut, debut);
    EXPECT_EQ(prof->Fin, fin);
    // Indices count from the line's origin, so debut can be negative and the arrays of the profile
    // accept negative subscripts.
    for (int i = debut; i <= fin; ++i) {
      std::getline(ref, ligne);
      std::istringstream v(ligne);
      double idx, pos, L, R, G, B;
      v >> idx >> pos >> L >> R >> G >> B;
      // Fatal on purpose: once the lines and the indices are out of step, every later comparison
      // would fail without telling anything.
      ASSERT_EQ(static_cast<int>(idx), i);
      EXPECT_NEAR(prof->Position[i], pos, 1e-12) << i;
      EXPECT_NEAR(prof->Intensite[i], L, 1e-12) << i;
      EXPECT_NEAR(prof->rouge[i], R, 1e-12) << i;
      EXPECT_NEAR(prof->vert[i], G, 1e-12) << i;
      EXPECT_NEAR(prof->bleu[i], B, 1e-12) << i;
    }
    ++cas;
    // Fetches the header of the next case, and the end of the file ends the loop.
    if (!std::getline(ref, ligne)) break;
  }
  // Without this count, a reference file cut short between two cases would pass with fewer
  // comparisons.
  EXPECT_EQ(cas, 6);
}

// The reference holds one integer grey level per column of row 10. With O at x = 0 and D to its
// right, profile index i is column i, so both sides can be compared directly.
TEST(ProfilOptique, WeightedLuminanceMatchesPilWithinOneLevel) {
  const Timage im = LitPpm("couleurs.ppm");
  std::ifstream ref(Dossier + "ref_luminance.txt");
  std::vector<int> pil;
  for (int v; ref >> v;) pil.push_back(v);
  ASSERT_EQ(static_cast<int>(pil.size()), im.largeur);
  TparamProfil p = Ligne({0, 10}, {20, 10});
  p.calculLuminance = 3;
  auto prof = std::make_unique<TprofilOptique>();
  CalculeProfil(im.vue(), p, *prof);
  ASSERT_EQ(prof->Debut, 0);
  ASSERT_EQ(prof->Fin, im.largeur - 1);
  // The reference values are whole levels while the profile is not rounded, hence a tolerance of
  // one level, 1/255.
  for (int i = 0; i < im.largeur; ++i) EXPECT_NEAR(prof->Intensite[i], pil[static_cast<size_t>(i)] / 255.0, 1.0 / 255) << i;
}

// O is at x = 0, so an index is also an abscissa and the maxima can be compared with multiples of
// 40.
TEST(ProfilOptique, FringeMaximaFallOnTheAnalyticPeriod) {
  const Timage im = LitPpm("franges.ppm");  // cos^2 of period 40, maxima at x = 0, 40, ...
  auto prof = std::make_unique<TprofilOptique>();
  CalculeProfil(im.vue(), Ligne({0, 30}, {100, 30}, 5), *prof);
  std::vector<int> maxima;
  // A maximum is strictly above its left neighbour but may equal the right one, so two equal
  // samples at a crest count once, at the first. The bounds leave out both ends, which lack a
  // neighbour, and the 0.9 floor discards small bumps in the dark parts.
  for (int i = prof->Debut + 1; i < prof->Fin; ++i)
    if (prof->Intensite[i] > prof->Intensite[i - 1] && prof->Intensite[i] >= prof->Intensite[i + 1] &&
        prof->Intensite[i] > 0.9)
      maxima.push_back(i);
  ASSERT_EQ(maxima.size(), 9u);  // 40 .. 360 inside the band's range 5..395
  // k starts at 0 for the crest at 40, so the last one, k = 8, is expected at 360.
  for (size_t k = 0; k < maxima.size(); ++k) EXPECT_EQ(maxima[k], static_cast<int>(k + 1) * 40);
}

TEST(ProfilOptique, EdgeCasesOfRangeScaleAndTrim) {
  auto prof = std::make_unique<TprofilOptique>();
  {  // 640 wide, middle line, Index: -320..319, positions = indices
    const Timage im = Uni(640, 20, 100);
    // D gives only the direction: the profile crosses the whole picture. From O at x = 320, column
    // 0 is index -320 and column 639 is index 319.
    CalculeProfil(im.vue(), Ligne({320, 10}, {500, 10}), *prof);
    EXPECT_EQ(prof->Debut, -320);
    EXPECT_EQ(prof->Fin, 319);
    EXPECT_EQ(prof->Position[-320], -320);
    EXPECT_EQ(prof->Position[319], 319);
  }
  {  // 45 degrees: sqrt 2 per index
    const Timage im = Uni(100, 100, 100);
    CalculeProfil(im.vue(), Ligne({50, 50}, {70, 30}), *prof);
    // dx = 20 and dy = -20 are equal in size, and the tie goes to the x axis. One index is then
    // one column and one row.
    EXPECT_EQ(prof->axe.axe, Taxe::apX);
    EXPECT_NEAR(prof->Position[10] - prof->Position[9], std::sqrt(2.0), 1e-12);
  }
  {  // gamma 2: 0.5 -> 0.25, components untouched
    Timage im = Uni(10, 3, 0);
    // Only row 1 is red, the row the line runs along. With no averaging, the black rows above and
    // below must not count.
    for (int x = 0; x < 10; ++x) im.pose(x, 1, 255, 0, 0);  // sum luminance: 1/3
    TparamProfil p = Ligne({5, 1}, {8, 1});
    p.calculLuminance = cMinMax;  // (255 + 0) / 2 / 255 = 0.5
    p.echelle.Gamma = 2;
    CalculeProfil(im.vue(), p, *prof);
    EXPECT_DOUBLE_EQ(prof->Intensite[0], 0.25);
    EXPECT_DOUBLE_EQ(prof->rouge[0], 1.0);
    EXPECT_DOUBLE_EQ(prof->vert[0], 0.0);
  }
  {  // "Echelle" 0.5 -> 2.5 mm over 400 px: 5e-6 m a pixel, 0.0005 m at the foot of scale O
    const Timage im = Uni(600, 100, 100);
    TparamProfil p = Ligne({300, 40}, {400, 40});
    p.type = TtypeEchelle::Echelle;
    p.echelleO = {100, 80};
    p.echelleA = {500, 80};
    // The texts are the coordinates of A and of O in the chosen unit, here mm. The length kept is
    // their difference: 2.5 - 0.5 = 2 mm, over 400 px.
    p.echelle = LitEchelle(TtypeEchelle::Echelle, 1, "2.5", "0.5", "1");
    CalculeProfil(im.vue(), p, *prof);
    EXPECT_NEAR(prof->pixel, 5e-6, 1e-18);
    // Index 0 is at x = 100, below scale O, and not at the line's own origin x = 300. It carries
    // the origin coordinate, 0.5 mm, in metres.
    EXPECT_NEAR(prof->Position[0], 0.0005, 1e-15);
    EXPECT_EQ(prof->Debut, -100);  // counted from the foot of scale O
    const std::string t = TexteTransfertOptique("vexmetra", *prof, {}, p.type, "/photos/a b.png");
    // Values are handed over in metres even though the scale was typed in mm.
    EXPECT_NE(t.find("\r\nm\t\r\nDistance\tIntensité relative\r\n"), std::string::npos);
    EXPECT_NE(t.find("\r\n0.0005\t"), std::string::npos);
  }
  {  // black ends trimmed like outside pixels, black in the middle kept
    Timage im = Uni(100, 5, 128);
    for (int y = 0; y < 5; ++y)
      for (int x : {0, 1, 2, 3, 50, 96, 97, 98, 99}) im.pose(x, y, 0, 0, 0);
    // The line starts at x = 50, so the first lit column, 4, is index -46 and the last, 95, is
    // index 45. Index 0 is the black column in the middle.
    CalculeProfil(im.vue(), Ligne({50, 2}, {70, 2}), *prof);
    EXPECT_EQ(prof->Debut, 4 - 50);
    EXPECT_EQ(prof->Fin, 95 - 50);
    EXPECT_EQ(prof->Intensite[0], 0);
  }
  {  // a one-pixel picture, and handles far outside any picture: no read outside, an empty profile
    const Timage im = Uni(1, 1, 200);
    // O and D coincide, so there is no direction to follow, and the averaging width of 128 far
    // exceeds the picture.
    CalculeProfil(im.vue(), Ligne({0, 0}, {0, 0}, 128), *prof);
    EXPECT_TRUE(prof->Vide());
    CalculeProfil(im.vue(), Ligne({-100000, 7}, {100000, 9}, 3), *prof);
    EXPECT_TRUE(prof->Vide());
  }
}

TEST(ProfilOptique, ScaleReading) {
  // Each row gives the scale mode, unit index and typed texts, then the expected reading. "Index"
  // ignores unit and texts. "Pixel" ignores the origin, so "2" in µm gives 2e-6 m. "Echelle"
  // subtracts the origin: 3 - 1 = 2. A bad gamma reads as 1, a bad origin as 0 with its flag set,
  // and a bad length as one unit with its flag set.
  struct Cas {
    TtypeEchelle type;
    int unite;
    const char *echelle, *origine, *gamma;
    double longueur, origineM, coeff, gammaLu;
    bool origineKo, longueurKo;
  } cas[] = {
      {TtypeEchelle::Index, 3, "x", "y", "1.5", 1, 0, 1, 1.5, false, false},
      {TtypeEchelle::Pixel, 2, "2", "9", "abc", 2e-6, 0, 1e-6, 1, false, false},
      {TtypeEchelle::Echelle, 0, "3", "1", "2", 2, 1, 1, 2, false, false},
      {TtypeEchelle::Echelle, 1, "?", "1", "1", 1e-3, 1e-3, 1e-3, 1, false, true},
      {TtypeEchelle::Echelle, 3, "5", "o", "1", 5e-9, 0, 1e-9, 1, true, false},
  };
  for (const Cas& c : cas) {
    const Techelle e = LitEchelle(c.type, c.unite, c.echelle, c.origine, c.gamma);
    SCOPED_TRACE(c.echelle);
    EXPECT_NEAR(e.longueurRef, c.longueur, 1e-15);
    EXPECT_NEAR(e.origineEchelle, c.origineM, 1e-15);
    EXPECT_DOUBLE_EQ(e.coeffUnite, c.coeff);
    EXPECT_DOUBLE_EQ(e.Gamma, c.gammaLu);
    EXPECT_EQ(e.origineIncorrecte, c.origineKo);
    EXPECT_EQ(e.longueurIncorrecte, c.longueurKo);
  }
}

TEST(ProfilOptique, HandOverColumnsUnitsAndFile) {
  // 51 / 255 is 0.2, which prints as a short exact text, so the whole hand-over can be compared as
  // one string.
  const Timage im = Uni(4, 2, 51);
  auto prof = std::make_unique<TprofilOptique>();
  CalculeProfil(im.vue(), Ligne({2, 0}, {3, 0}), *prof);
  TcomposantesOptique c;
  // Two colours are chosen and luminance is dropped. Columns follow a fixed order, blue before
  // green.
  c.bleu = c.vert = true;
  c.luminance = false;
  const std::string t = TexteTransfertOptique("/usr/bin/vexmetra", *prof, c, TtypeEchelle::Index, "");
  // The layout is the program path, a blank line, then three header rows for names, units and
  // titles, then the data, all with CR LF ends. The unit row stays empty in "Index" mode but keeps
  // its tabs, so the columns still line up.
  EXPECT_EQ(t, "/usr/bin/vexmetra\r\n\r\nx\tB\tG\r\n\t\t\r\nNuméro pixel\tBlue\tGreen\r\n-2\t0.2\t0.2\r\n"
               "-1\t0.2\t0.2\r\n0\t0.2\t0.2\r\n1\t0.2\t0.2\r\n");
  // a saved picture is named; an unsaved webcam frame is not
  EXPECT_NE(TexteTransfertOptique("p", *prof, {}, TtypeEchelle::Pixel, "/tmp/x.png").find("\r\n&1 FICHIER\r\n/tmp/x.png\r\n"),
            std::string::npos);
}

TEST(PoigneesOptique, ZoomRules) {
  // The zoom is picture pixels per screen pixel. The expected reductions fit the whole part of the
  // larger ratio plus one, up to 6: 3000 / 1000 = 3 gives 4. Small pictures are enlarged by the
  // whole factor that fits both ways: min(1000 / 200, 700 / 100) = 5, so the zoom is 1/5.
  EXPECT_DOUBLE_EQ(ZoomAffichage(3000, 2000, 1000, 700), 4);
  EXPECT_DOUBLE_EQ(ZoomAffichage(200, 100, 1000, 700), 1.0 / 5);
  EXPECT_DOUBLE_EQ(ZoomAffichage(600, 400, 1000, 700), 1);
  EXPECT_DOUBLE_EQ(ZoomAffichage(30000, 100, 1000, 700), 6);
  EXPECT_DOUBLE_EQ(ZoomAffichage(1, 1, 0, 0), 2);  // no panel yet: taken as one pixel
  EXPECT_DOUBLE_EQ(ZoomAffichage(0, 0, 1000, 700), 1);
  // The snap distance is given in screen pixels and converted to picture pixels: 5 * 4 = 20 when
  // reduced, 5 * 0.2 = 1 when enlarged.
  EXPECT_EQ(MagnetInterf(5, 4), 20);
  EXPECT_EQ(MagnetInterf(5, 0.2), 1);
}

TEST(PoigneesOptique, PickingOrderAndDragRules) {
  TpoigneesOptique P;
  // Handles start at fractions of the picture size: O at its centre, D at the same height and four
  // fifths of the width.
  P.Initialise(400, 300);
  EXPECT_EQ(P[optique::bsOrigine], (TpointI{200, 150}));
  EXPECT_EQ(P[optique::bsDirection], (TpointI{320, 150}));
  EXPECT_EQ(P[optique::bsAngle2], (TpointI{50, 100}));
  // |3| + |1| = 4 is below the snap of 5, so O is picked.
  EXPECT_EQ(P.Choisit({203, 151}, TMesure::mIntensite, false, 5), optique::bsOrigine);
  EXPECT_EQ(P.Choisit({205, 150}, TMesure::mIntensite, false, 5), optique::bsNone);  // |dx|+|dy| below the snap only
  EXPECT_EQ(P.Choisit({80, 225}, TMesure::mIntensite, false, 5), optique::bsNone);   // scale only in "Echelle" mode
  EXPECT_EQ(P.Choisit({80, 225}, TMesure::mIntensite, true, 5), optique::bsEchelle1);
  EXPECT_EQ(P.Choisit({100, 100}, TMesure::mDistance, false, 5), optique::bsNone);  // A3 not a distance handle
  EXPECT_EQ(P.Choisit({100, 100}, TMesure::mAngle, false, 5), optique::bsAngle3);

  TpoigneesOptique::Tcontexte c{400, 300, 400, 300, 5, 5};
  // Shift while dragging D of a line at 30 degrees makes it horizontal by moving O's y
  P[optique::bsOrigine] = {100, 150};
  EXPECT_TRUE(P.Deplace(optique::bsDirection, {187, 100}, {187, 100}, true, c));
  EXPECT_EQ(P[optique::bsOrigine], (TpointI{100, 100}));
  EXPECT_EQ(P[optique::bsDirection], (TpointI{187, 100}));
  // O drags D with it, D kept inside the picture
  EXPECT_TRUE(P.Deplace(optique::bsOrigine, {380, 100}, {380, 100}, false, c));
  EXPECT_EQ(P[optique::bsOrigine], (TpointI{380, 100}));
  // O moved by 280, which would put D at 467. It is held at 395, a margin of 5 from the right edge
  // of 400.
  EXPECT_EQ(P[optique::bsDirection], (TpointI{395, 100}));
  EXPECT_FALSE(P.Deplace(optique::bsOrigine, {2, 100}, {2, 100}, false, c));  // near the border: ignored
  // Only 1 px away from O on each axis, the line would have no usable direction.
  EXPECT_FALSE(P.Deplace(optique::bsDirection, {381, 101}, {381, 101}, false, c));  // too close to O
  EXPECT_FALSE(P.Deplace(optique::bsEchelle1, {500, 10}, {500, 10}, false, c));     // outside the picture
  // angle points keep their distance from the vertex
  EXPECT_FALSE(P.Deplace(optique::bsAngle1, {52, 101}, {52, 101}, false, c));
  EXPECT_TRUE(P.Deplace(optique::bsAngle1, {-30, 400}, {-30, 400}, false, c));  // not limited to the picture
  EXPECT_EQ(P[optique::bsAngle1], (TpointI{-30, 400}));
}

// Each reference line holds the three points and the expected angle. The loop condition reads the
// points and the body reads the angle, so the loop stops cleanly at the end of the file.
TEST(PoigneesOptique, AnglesAgreeWithNumpy) {
  std::ifstream ref(Dossier + "ref_angles.txt");
  int n = 0;
  for (TpointI a1, a2, a3; ref >> a1.x >> a1.y >> a2.x >> a2.y >> a3.x >> a3.y;) {
    double attendu;
    ref >> attendu;
    EXPECT_NEAR(AngleDegres(a1, a2, a3), attendu, 1e-5);
    ++n;
  }
  // The file is not tested for opening, so this count is what catches a missing one.
  EXPECT_EQ(n, 7);
  // on the screen (y down): A1 right of A2, A3 straight above: 90; swapped -90; same ray 0; A2 between 180
  struct Cas {
    TpointI a1, a2, a3;
    const char* texte;
  } cas[] = {{{60, 50}, {50, 50}, {50, 10}, "90 °"},
             {{50, 10}, {50, 50}, {60, 50}, "-90 °"},
             {{60, 60}, {50, 50}, {70, 70}, "0 °"},
             {{10, 50}, {50, 50}, {90, 50}, "180 °"}};
  for (const Cas& c : cas) EXPECT_EQ(TexteAngle(AngleDegres(c.a1, c.a2, c.a3)), c.texte);
  // Rounding halves upwards would give 23 here, while 23.5 gives 24 under both rules.
  EXPECT_EQ(TexteAngle(22.5), "22 °");  // halves to even
  EXPECT_EQ(TexteAngle(23.5), "24 °");
}

TEST(PoigneesOptique, DistanceThroughTheScale) {
  // 123 px at 2e-6 m a pixel: step 1e-6, 2.46e-4 m
  EXPECT_EQ(TexteDistance({123, 0}, {0, 0}, 2e-6, true), formatReel(2.46e-4) + " m");
  // A 3-4-5 triangle with a pixel size of 1: the distance is 5, and the false flag leaves out the
  // unit.
  EXPECT_EQ(TexteDistance({3, 4}, {0, 0}, 1, false), formatReel(5));
  // A zero length with a zero pixel size must still give a plain 0.
  EXPECT_EQ(TexteDistance({0, 0}, {0, 0}, 0, true), formatReel(0) + " m");
  // 2 mm over 400 px is 5 µm a pixel. In "Index" mode the length is ignored and a pixel counts as
  // 1.
  EXPECT_DOUBLE_EQ(PixelEchelle(TtypeEchelle::Echelle, 2e-3, {0, 0}, {400, 0}), 5e-6);
  EXPECT_DOUBLE_EQ(PixelEchelle(TtypeEchelle::Index, 2e-3, {0, 0}, {400, 0}), 1);
}

TEST(ReglagesOptique, RoundTripAndClamps) {
  const std::string nom = ::testing::TempDir() + "optique.ini";
  // A file left by an earlier run could supply keys that this test expects to be absent.
  std::filesystem::remove(nom);
  {
    TFichierIni ini;
    // All values but the last lie outside their range, to show that each is brought back to its
    // nearest limit. Gamma is stored in hundredths, so 50 becomes 100, a gamma of 1.
    ini.ChargeTexte("[Optique]\nLargeur=9\nMoyenne=-3\nGamma=50\nUnité=7\nTypeEchelle=3\nLuminance=0\n");
    TreglagesOptique r;
    r.Lit(ini);
    EXPECT_EQ(r.Largeur, 5);
    EXPECT_EQ(r.Moyenne, 0);
    EXPECT_EQ(r.Gamma, 100);
    EXPECT_EQ(r.Unite, 3);
    EXPECT_EQ(r.TypeEchelle, 2);
    EXPECT_EQ(r.Luminance, 0);
    // The key is absent from the text above, so the default remains.
    EXPECT_EQ(r.Echelle, "10");
  }
  TreglagesOptique r;
  r.Unite = 3;  // "nm"
  // The scale is stored as typed, decimal comma included, not as a number.
  r.Echelle = "2,5";
  r.Gamma = 230;
  TFichierIni ini;
  ini.DefinitNom(nom);
  r.Ecrit(ini);
  ASSERT_TRUE(ini.Sauve());
  TreglagesOptique lu;
  // A new TFichierIni reads the file back from disk, so the values cannot come from the object
  // that wrote them.
  lu.Lit(TFichierIni(nom));
  EXPECT_EQ(lu.Unite, 3);
  EXPECT_EQ(lu.Echelle, "2,5");
  EXPECT_EQ(lu.Gamma, 230);
  // Lit accepts this key but Ecrit did not write it here, where r still holds its default.
  EXPECT_FALSE(TFichierIni(nom).CleExiste("Optique", "Luminance"));
}
