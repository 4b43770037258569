// The measurement store: the table handed to the document, the rolling-shutter correction against numpy's
// quadratics (reference_correction.py), the grid's cells and the hand-off through the host.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "base/Reglages.h"
#include "data/Contexte.h"
#include "text/LectureNombre.h"
#include "video/mesure/CorrectionRS.h"
#include "video/ports/HoteVideo.h"

namespace {
#include "reference_correction.inc"

// Text after the last CR LF is not returned but fails the check below; an empty text gives no
// lines and passes.
std::vector<std::string> Lignes(const std::string& texte) {
  std::vector<std::string> l;
  size_t debut = 0;
  for (size_t p; (p = texte.find("\r\n", debut)) != std::string::npos; debut = p + 2) l.push_back(texte.substr(debut, p - debut));
  EXPECT_EQ(debut, texte.size()) << "every line ends with CR LF";
  return l;
}

// Two tabs in a row give an empty cell, but a tab at the very end adds none, so a cell count does
// not reveal a trailing tab.
std::vector<std::string> Cellules(const std::string& ligne) {
  std::vector<std::string> c;
  std::string s;
  std::istringstream in(ligne);
  while (std::getline(in, s, '\t')) c.push_back(s);
  return c;
}

// The store is a single instance for the process, and the context and host are reached globally
// too, so they are reset before each test to keep values from passing from one to the next.
class CorrectionRSTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetContexte();
    ResetCorrectionRS();
    ResetHoteVideoParDefaut();
    DefinitHoteVideo(nullptr);
  }
  TCorrectionRS& C() { return correctionRS(); }

  // the settings in the order the window writes them
  void Regle(TpointRS origine, double echelle, bool withOrigine, double rsMs, int nbre, int nPoints, double angle = 0,
             float signe = -1, int incert = 0, const std::string& nom = "film.avi") {
    // Positions, times and the scan direction are not touched here, so a test can load its data
    // first and call this again to change only the settings.
    C().OrigineFixe = origine;
    C().SetEchelle(echelle);
    C().SetWithOrigine(withOrigine);
    C().SetRSvalue(rsMs);
    // A failed ASSERT leaves this helper only: the settings below would keep their old values and
    // the calling test would go on.
    ASSERT_TRUE(C().SetNbre(nbre));
    ASSERT_TRUE(C().SetNPoints(nPoints));
    C().SetHauteur(static_cast<int>(RefH));
    C().SetLargeur(static_cast<int>(RefW));
    C().SetAngleX(angle);
    C().SetSigneY(signe);
    C().SetIncertXY(incert);
    C().SetNomFichierVideo(nom);
  }

  // the numpy case: frames of RefTemps, objects 0..3 of RefXY
  void Reference(int fx, int fy, double rsMs) {
    for (int i = 0; i < RefN; ++i) {
      C().Temps[i] = RefTemps[i];
      for (int j = 0; j < 4; ++j) C().XY[j][i] = {RefXY[j][0][i], RefXY[j][1][i]};
    }
    // Objects 0 to 3 are filled, hence 3 points plus the moving origin. A test that needs other
    // settings calls Regle again afterwards.
    Regle({0, 0}, 0.001, true, rsMs, RefN, 3);
    C().FX_RS = fx;
    C().FY_RS = fy;
  }

  // four frames at 25 frames per second, the point at (150, 180) on the second one
  void ExempleQuatreImages() {
    const TpointRS points[4] = {{100, 200}, {150, 180}, {200, 170}, {250, 170}};
    for (int i = 0; i < 4; ++i) {
      C().Temps[i] = i * 0.04;
      C().XY[1][i] = points[i];
    }
    // With this origin, scale and the default sign of -1, the point (150, 180) becomes x = 50 *
    // 0.001 = 0.05 and y = 20 * 0.001 = 0.02, positive above the origin.
    Regle({100, 200}, 0.001, false, 0, 4, 1);
  }
};

// Pins the whole layout: an empty line, three heading lines, one row per frame, then titled
// blocks. The number after each & is the count of lines that belong to that block.
TEST_F(CorrectionRSTest, LeTableauDeLExempleSortLigneALigne) {
  ExempleQuatreImages();
  const std::string texte = C().TexteTable();
  const std::vector<std::string> attendu = {
      "", "t\tx\ty", "s\tm\tm", "Temps\tAbscisse\tOrdonnée", "0\t0\t0", "0.04\t0.05\t0.02", "0.08\t0.1\t0.03",
      "0.12\t0.15\t0.03", "&1 NOMX", "x", "&1 NOMY", "y", "&1 ORTHO", "1", "&1 FICHIER", "film.avi"};
  EXPECT_EQ(Lignes(texte), attendu);
}

// The moving origin's pair comes before the points and is named xO beside a single point but x0
// beside several. NOMX and NOMY count the points alone, without the origin.
TEST_F(CorrectionRSTest, LesEnTetesSuiventLOrigineEtLeNombreDePoints) {
  struct Cas {
    bool origine;
    int n;
    const char *symboles, *unites, *sens, *nomx;
  } cas[] = {
      {false, 1, "t\tx\ty", "s\tm\tm", "Temps\tAbscisse\tOrdonnée", "x"},
      {true, 1, "t\txO\tyO\tx\ty", "s\tm\tm\tm\tm",
       "Temps\tAbscisse origine/caméra\tOrdonnée origine/caméra\tAbscisse\tOrdonnée", "x"},
      {false, 2, "t\tx1\ty1\tx2\ty2", "s\tm\tm\tm\tm", "Temps\tAbscisse\tOrdonnée\tAbscisse\tOrdonnée", "x1|x2"},
      {true, 3, "t\tx0\ty0\tx1\ty1\tx2\ty2\tx3\ty3", "s\tm\tm\tm\tm\tm\tm\tm\tm",
       "Temps\tAbscisse origine/caméra\tOrdonnée origine/caméra\tAbscisse\tOrdonnée\tAbscisse\tOrdonnée\tAbscisse\t"
       "Ordonnée",
       "x1|x2|x3"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.symboles);
    Reference(0, 1, 0);
    Regle({0, 0}, 0.001, c.origine, 0, 5, c.n);
    const auto l = Lignes(C().TexteTable());
    // Four heading lines, five rows, two name blocks of 1 + n lines, and two lines each for ORTHO
    // and FICHIER: 21 lines for n = 3.
    ASSERT_EQ(l.size(), 4u + 5 + 2 * (1 + c.n) + 4);
    EXPECT_EQ(l[1], c.symboles);
    EXPECT_EQ(l[2], c.unites);
    EXPECT_EQ(l[3], c.sens);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Cellules(l[4 + i]).size(), 1u + 2 * (c.n + (c.origine ? 1 : 0)));
    std::string nomx;
    // The rows end at index 8, so the NOMX title is at 9 and the names start at 10.
    for (int j = 0; j < c.n; ++j) nomx += (j ? "|" : "") + l[10 + j];
    EXPECT_EQ(l[9], "&" + std::to_string(c.n) + " NOMX");
    EXPECT_EQ(nomx, c.nomx);
    EXPECT_EQ(l[10 + c.n], "&" + std::to_string(c.n) + " NOMY");
  }
}

TEST_F(CorrectionRSTest, LeBlocDIncertitudeSuitLesPairesDuTableau) {
  struct Cas {
    bool origine;
    int n, incert;
    const char* ligne;  // empty: no block
  } cas[] = {
      {false, 1, 0, ""},
      {false, 1, 2, "0.0004\t0.002\t0.002"},
      {true, 2, 2, "0.0004\t0.002\t0.002\t0.002\t0.002\t0.002\t0.002"},
      {false, 1, 5, "0.0004\t0.005\t0.005"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.ligne);
    ExempleQuatreImages();
    // The scale is negative here, yet 2 pixels must give 0.002 and not -0.002: the uncertainty
    // uses the scale's magnitude. The origin's pair gets its own two cells, so two points and an
    // origin make six after the time.
    Regle({100, 200}, -0.001, c.origine, 0, 4, c.n, 0, -1, c.incert);
    const auto l = Lignes(C().TexteTable());
    // Without an uncertainty the block is left out entirely, and NOMX directly follows the four
    // rows.
    if (!*c.ligne) {
      EXPECT_EQ(l[8], "&" + std::to_string(c.n) + " NOMX");
      continue;
    }
    // Must be an ASSERT, since the lines below index up to l[13].
    ASSERT_GT(l.size(), 13u);
    EXPECT_EQ(l[8], "&4 INCERT");
    for (int i = 9; i < 13; ++i) EXPECT_EQ(l[i], c.ligne);
    EXPECT_EQ(l[13], "&" + std::to_string(c.n) + " NOMX");
  }
}

// Corrected times and re-sampled positions for the four scan directions, against numpy.polyfit / polyval.
TEST_F(CorrectionRSTest, LaCorrectionSuitLesQuadratiquesDeNumpy) {
  for (const RefSens& r : RefSensBalayage) {
    SCOPED_TRACE(testing::Message() << "balayage " << r.fx << "," << r.fy);
    Reference(r.fx, r.fy, RefRSms);
    // Starting at object 0 includes the moving origin, which is re-sampled like the points.
    C().CalculRollingShutter(0);
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < RefN; ++i) {
        SCOPED_TRACE(testing::Message() << "objet " << j << " image " << i);
        EXPECT_NEAR(C().TempsRS[j][i], r.t[j][i], 1e-12);
        EXPECT_NEAR(C().valeurTc(j, i), r.t[j][i], 1e-12);
        // single precision positions of a few hundred pixels
        EXPECT_NEAR(C().XYc[j][i].x, r.x[j][i], 2e-4 * std::max(1.0, std::abs(r.x[j][i])));
        EXPECT_NEAR(C().XYc[j][i].y, r.y[j][i], 2e-4 * std::max(1.0, std::abs(r.y[j][i])));
      }
    // the reference object is never moved
    for (int i = 0; i < RefN; ++i) {
      // Compared exactly, unlike the others: the reference defines the common times, so its raw
      // positions must come through without any rounding from a fit.
      EXPECT_EQ(C().XYc[1][i].x, C().XY[1][i].x);
      EXPECT_EQ(C().XYc[1][i].y, C().XY[1][i].y);
    }
  }
}

TEST_F(CorrectionRSTest, LeTableauPorteLesTempsCorrigesDuPointDeReference) {
  // one point, fixed origin: the positions stay raw, only t moves by RS y / H (top to bottom)
  Reference(0, 1, RefRSms);
  // Scale 1, an origin at the corner, no rotation and a sign of 1 make metres equal to raw pixels,
  // so the cells can be compared with RefXY directly.
  Regle({0, 0}, 1, false, RefRSms, RefN, 1, 0, 1);
  const auto l = Lignes(C().TexteTable());
  for (int i = 0; i < RefN; ++i) {
    const auto c = Cellules(l[4 + i]);
    ASSERT_EQ(c.size(), 3u);
    // Entry 0 of the reference cases has to be the top to bottom scan, to match the direction set
    // above; index 1 is the reference object, whose times fill the first column.
    EXPECT_NEAR(StrToFloatPoint(c[0]), RefSensBalayage[0].t[1][i], 1e-12);
    EXPECT_EQ(StrToFloatPoint(c[1]), RefXY[1][0][i]);
    EXPECT_EQ(StrToFloatPoint(c[2]), RefXY[1][1][i]);
  }
}

// Without a delay each object is already at the reference object's time, so the positions must
// match exactly and not just closely. The times are still counted from the first frame.
TEST_F(CorrectionRSTest, SansDecalageLesPositionsRestentBrutes) {
  Reference(0, 1, 0);
  C().CalculRollingShutter(0);
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < RefN; ++i) {
      EXPECT_EQ(C().XYc[j][i].x, C().XY[j][i].x);
      EXPECT_EQ(C().XYc[j][i].y, C().XY[j][i].y);
      EXPECT_DOUBLE_EQ(C().TempsRS[j][i], RefTemps[i] - RefTemps[0]);
    }
}

TEST_F(CorrectionRSTest, DesTempsConfondusDonnentLaPositionBrute) {
  // 40 ms top to bottom on 100 lines: frame 1 at the bottom and frame 2 at the top share t = 0.08
  const TpointRS p[5] = {{10, 50}, {20, 100}, {30, 0}, {40, 50}, {50, 50}};
  for (int i = 0; i < 5; ++i) {
    C().Temps[i] = i * 0.04;
    // At y = 0 the reference object has no delay, so its corrected times stay 0, 0.04, 0.08, 0.12
    // and 0.16.
    C().XY[1][i] = {0, 0};
    C().XY[2][i] = p[i];
  }
  Regle({0, 0}, 1, false, 40, 5, 2);
  // Has to follow Regle, which sets the height to RefH. With 100 lines, y = 100 adds the full 40
  // ms and y = 50 adds 20 ms.
  C().SetHauteur(100);
  C().CalculRollingShutter(1);
  // The rest of the test depends on these times being exactly equal, so it stops here if they are
  // not.
  ASSERT_EQ(C().TempsRS[2][1], C().TempsRS[2][2]);
  // The three-frame windows used for frames 0 to 2 contain both frames 1 and 2, which leaves two
  // distinct times where a quadratic needs three.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(C().XYc[2][i].x, p[i].x);
    EXPECT_EQ(C().XYc[2][i].y, p[i].y);
  }
  // the last window (frames 2..4) has distinct times: a finite quadratic value, not the raw one
  EXPECT_TRUE(std::isfinite(C().XYc[2][4].x));
  // Object 2 has y = 0, 50, 50 at times 0.08, 0.14 and 0.18; the quadratic through them gives
  // about 53.3 at the reference's 0.16, against a raw value of 50.
  EXPECT_NE(C().XYc[2][4].y, p[4].y);
}

TEST_F(CorrectionRSTest, UneFenetrePlusLongueEstAjusteeAuxMoindresCarres) {
  Reference(0, 1, RefRSms);
  C().CalculRollingShutter(0);
  // Fits frames 1 to 5 and replaces object 2 on frame 3. It reads TempsRS, so CalculRollingShutter
  // has to run first. Five points for three coefficients call for least squares.
  C().Interpole(1, 5, 3, 2);
  EXPECT_NEAR(C().XYc[2][3].x, RefCinq[0], 2e-4 * std::abs(RefCinq[0]));
  EXPECT_NEAR(C().XYc[2][3].y, RefCinq[1], 2e-4 * std::abs(RefCinq[1]));
  // only two different times among the five: no quadratic, the raw position
  const double deux[5] = {0.1, 0.1, 0.2, 0.2, 0.1};
  // Overwrites the corrected times directly, so CalculRollingShutter must not run again before the
  // next call.
  for (int k = 0; k < 5; ++k) C().TempsRS[2][1 + k] = deux[k];
  C().Interpole(1, 5, 3, 2);
  // XYc still held the fitted value from the first call, so this equality shows that the raw
  // position is written back and not merely left in place.
  EXPECT_EQ(C().XYc[2][3].x, C().XY[2][3].x);
  EXPECT_EQ(C().XYc[2][3].y, C().XY[2][3].y);
}

TEST_F(CorrectionRSTest, MoinsDeTroisImagesGardentLesPositionsBrutes) {
  Reference(0, 1, RefRSms);
  // Two frames cannot determine a quadratic. The data of the other frames stays in the store but
  // lies outside the measured count.
  ASSERT_TRUE(C().SetNbre(2));
  C().CalculRollingShutter(0);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(C().XYc[2][i].x, C().XY[2][i].x);
    EXPECT_EQ(C().XYc[0][i].y, C().XY[0][i].y);
  }
}

TEST_F(CorrectionRSTest, LesPositionsSontDansLesAxesDeLUtilisateur) {
  Reference(0, 1, 0);
  Regle({50, 400}, 0.002, false, 0, RefN, 3, 0.3, -1);
  EXPECT_NEAR(C().valeurX(3, 4), RefAxes[0], 1e-12);
  EXPECT_NEAR(C().valeurY(3, 4), RefAxes[1], 1e-12);
  // a moving origin: points from the origin of the same frame, the origin from the picture's corner
  Regle({50, 400}, 1, true, 0, RefN, 3, 0, 1);
  // The fixed origin (50, 400) is still set but must have no effect on a point once the moving
  // origin is on. Scale 1 and angle 0 reduce the result to a plain difference.
  EXPECT_EQ(C().valeurX(2, 3), RefXY[2][0][3] - RefXY[0][0][3]);
  EXPECT_EQ(C().valeurY(2, 3), RefXY[2][1][3] - RefXY[0][1][3]);
  EXPECT_EQ(C().valeurX(0, 3), RefXY[0][0][3]);
  EXPECT_EQ(C().valeurY(0, 3), RefXY[0][1][3]);
}

TEST_F(CorrectionRSTest, LesCellulesDeLaGrilleSontArrondiesAuPasDeLEchelle) {
  struct Cas {
    double echelle, pas;
  } pas[] = {{0.00234, 0.001}, {234, 100}, {-0.00234, 0.001}, {1, 1}, {0.5, 0.1}, {0, 0}};
  for (const Cas& c : pas) {
    C().SetEchelle(c.echelle);
    EXPECT_DOUBLE_EQ(C().Arrondi(), c.pas) << c.echelle;
  }
  struct Cellule {
    double echelle;
    float x, y;
    const char *strX, *strY;
  } cellules[] = {
      {0.001, 223.4f, 100.0f, "0.123", "0"},
      {1, 102.5f, 96.5f, "2", "-4"},  // halves to the even multiple
      {0.00234, 150, 50, "0.117", "-0.117"},
  };
  // The comma is expected in the times only; the position cells keep the point.
  reglages().SeparateurDecimal = ',';
  // First case: (223.4 - 100) * 0.001 = 0.1234, shown as 0.123 with a step of 0.001. In the
  // second, 2.5 goes to 2 and -3.5 to -4.
  for (const Cellule& c : cellules) {
    SCOPED_TRACE(c.strX);
    C().OrigineFixe = {100, 100};
    C().SetEchelle(c.echelle);
    C().SetSigneY(1);
    C().XY[1][0] = {c.x, c.y};
    EXPECT_EQ(C().StrX(1, 0), c.strX);
    EXPECT_EQ(C().StrY(1, 0), c.strY);
  }
  struct Temps {
    double t;
    const char* texte;
  } temps[] = {{0.8, "0,800"}, {1.23456, "1,235"}, {123.456, "123,460"}, {0.0004, "0,000"}};
  // 123.456 is expected as 123,460, its five significant digits 123.46 filled up to three
  // decimals, while 0.0004 disappears at three decimals.
  for (const Temps& t : temps) {
    C().Temps[0] = 0;
    C().Temps[3] = t.t;
    EXPECT_EQ(C().StrT(3), t.texte);
  }
}

TEST_F(CorrectionRSTest, LeMagasinRefuseCeQuIlNePeutTenir) {
  ASSERT_TRUE(C().SetNbre(1025));
  EXPECT_FALSE(C().SetNbre(1026));
  EXPECT_FALSE(C().SetNbre(-1));
  // A refused count leaves the last accepted one in place.
  EXPECT_EQ(C().Nbre(), 1025);
  ASSERT_TRUE(C().SetNPoints(5));
  EXPECT_FALSE(C().SetNPoints(0));
  EXPECT_FALSE(C().SetNPoints(6));
  EXPECT_EQ(C().NPoints(), 5);
  // Object 6 and frame 1025 are the first indices past the arrays. Reads there give NaN, or an
  // empty text for the time cell, and never touch memory outside.
  EXPECT_TRUE(std::isnan(C().valeurX(6, 0)));
  EXPECT_TRUE(std::isnan(C().valeurYc(0, 1025)));
  EXPECT_TRUE(std::isnan(C().valeurTc(-1, 0)));
  EXPECT_TRUE(C().StrT(1025).empty());
}

// Every cell of a full table reads back to the value it was written from (15 significant digits).
TEST_F(CorrectionRSTest, UnTableauDe1025ImagesSeRelit) {
  for (int i = 0; i < TCorrectionRS::MaxImages; ++i) {
    C().Temps[i] = i / 25.0;
    for (int j = 0; j < TCorrectionRS::MaxObjets; ++j)
      C().XY[j][i] = {static_cast<float>(3 + j + i * 0.37), static_cast<float>(700 - j - i * 0.11)};
  }
  Regle({12.5f, 600.25f}, 0.00173, true, 0, TCorrectionRS::MaxImages, TCorrectionRS::MaxPoints, 0.1, -1, 2);
  const auto l = Lignes(C().TexteTable());
  // Four headings, 1025 rows, the INCERT title with its 1025 rows, two name blocks of six lines
  // and the last four lines: 2071 in all.
  ASSERT_EQ(l.size(), 4u + 1025 + 1 + 1025 + 2 * 6 + 4);
  for (int i = 0; i < TCorrectionRS::MaxImages; ++i) {
    const auto c = Cellules(l[4 + i]);
    ASSERT_EQ(c.size(), 13u);
    const auto relit = [](const std::string& s, double v) {
      const double r = StrToFloatPoint(s);
      // Rounding to 15 significant digits moves a value by at most 5e-15 of its size, so 1e-14
      // leaves room for the conversion back.
      EXPECT_LE(std::abs(r - v), 1e-14 * std::max(1e-300, std::abs(v))) << s;
    };
    // The single time column is the reference object's corrected time, which is valid for all
    // pairs because they are re-sampled at it.
    relit(c[0], C().valeurTc(1, i));
    for (int j = 0; j <= 5; ++j) {
      relit(c[1 + 2 * j], C().valeurXc(j, i));
      relit(c[2 + 2 * j], C().valeurYc(j, i));
    }
  }
  // a frame time of 25 frames per second reads as it would be typed
  EXPECT_EQ(Cellules(l[4 + 3])[0], "0.12");
  // First row after the INCERT title, which itself follows the 4 headings and 1025 rows.
  EXPECT_EQ(Cellules(l[4 + 1025 + 1])[0], "0.0004");
}

TEST_F(CorrectionRSTest, LeTransfertPasseParLHoteEtNeChangeLeGenreQuEnCasDeSucces) {
  struct Cas {
    bool page, accepte;
  } cas[] = {{false, true}, {false, false}, {true, true}, {true, false}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << "page " << c.page << " accepte " << c.accepte);
    // The host's lists and counters add up over calls, so each case needs them emptied.
    ResetHoteVideoParDefaut();
    auto& h = hoteVideoParDefaut();
    h.reponseTable = c.accepte;
    ctx().pageCourante = c.page ? 1 : 0;
    // Starts from a kind other than the 6 expected on success, so that an unchanged value can be
    // told from a new one.
    ctx().genreAcquisition = 3;
    ExempleQuatreImages();
    EXPECT_EQ(C().SauveData(), c.accepte);
    // Building the table again must give the same text as the one handed over, since it is
    // computed afresh from the raw positions and times.
    const std::string texte = C().TexteTable();
    // The table is recorded by the host even when it refuses it; the open page alone decides
    // between adding pages and importing.
    EXPECT_EQ(h.ajoutees, c.page ? std::vector<std::string>{texte} : std::vector<std::string>{});
    EXPECT_EQ(h.importees, c.page ? std::vector<std::string>{} : std::vector<std::string>{texte});
    EXPECT_EQ(h.grandeurs, c.page ? 0 : 1);
    EXPECT_EQ(h.graphes, c.page ? 0 : 1);
    // These two calls need both a new document and its acceptance, whereas the two counters above
    // rise for any new document, even a refused one.
    EXPECT_EQ(h.configAcq, !c.page && c.accepte ? 1 : 0);
    EXPECT_EQ(h.boutonAcquisition, !c.page && c.accepte ? 1 : 0);
    EXPECT_EQ(ctx().genreAcquisition, c.accepte ? 6 : 3);
  }
}
}  // namespace
