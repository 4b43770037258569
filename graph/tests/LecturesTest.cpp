// Readings written on the graph: the labels of the equivalences (at most 16 per axis, thinned), the data reticle's
// values, differences and slope on every kind of axis, the model reticle, and their place in the overlay and in
// exports.
#include <gtest/gtest.h>

#include <QTest>
#include <cmath>
#include <iterator>

#include "Enregistreur.h"
#include "OutilsGraphe.h"
#include "base/Reglages.h"
#include "model/ReglagesGraphe.h"
#include "text/Dossiers.h"
#include "text/FormatNombre.h"
#include "ui/PaintBoxGraphe.h"

namespace {

#include "ref/lectures.inc"

class Lectures : public ::testing::Test {
protected:
  void SetUp() override {
    AppliTest();
    DocumentVide();
    resetDossiers();
    g.SetHote(&hote);
    x = AjouteVariable("V", "mL");
    y = AjouteVariable("pH", "");
  }
  // A page of n rows from f(i) -> (x, y); the curve in world m.
  TCourbe* Page(int n, const std::function<std::pair<double, double>(int)>& f, TindiceMonde m = 1) {
    page = AjoutePageDonnees(n);
    for (int i = 0; i < n; ++i) std::tie(Colonne(page, x)[i], Colonne(page, y)[i]) = f(i);
    Tpage& p = ctx().page(page);
    TCourbe* c = g.AjouteCourbe(p.ValeurVar[x].get(), p.ValeurVar[y].get(), m, n, grandeur(x), grandeur(y), page);
    c->trace = {trPoint};
    return c;
  }
  // An export of w x h on a recording canvas.
  void Dessine(int w = 800, int h = 500) {
    img = std::make_unique<ImageTest>(w, h);
    enr = std::make_unique<TcanvasEnregistreur>(*img->canvas);
    g.canvas = enr.get();
    g.LimiteFenetre = {0, 0, w, h};
    etatDessin().enBitmap = true;
    g.Draw();
    etatDessin().enBitmap = false;
    g.canvas = nullptr;
  }
  // Texts written on one row (abscissa labels), in order.
  std::vector<std::string> TextesALaLigne(int ligne) const {
    std::vector<std::string> r;
    for (const auto& t : enr->textes)
      if (t.y == ligne) r.push_back(t.s);
    return r;
  }
  Tequivalence* Equivalence(TligneRappel genre, double ve, double phe) {
    auto* e = new Tequivalence(ve, phe, ve, phe, ve, phe, 1, &g);
    e->ligneRappel = genre;
    g.Equivalences[page].Add(e);
    return e;
  }

  THoteGrapheMemoire hote;
  TgrapheVex g;
  TcodeGrandeur x = 0, y = 0;
  int page = 0;
  std::unique_ptr<ImageTest> img;
  std::unique_ptr<TcanvasEnregistreur> enr;
};

TEST_F(Lectures, EtiquettesDesEquivalences) {
  Page(21, [](int i) { return std::pair{1.0 * i, 0.5 * i}; });
  // seventeen valid equivalences wider apart than "000000" (and than the height of "0" + 4): sixteen labels per axis
  Dessine(1800, 900);
  img->canvas->SetPolice(reglages().NomPoliceGraphe, g.hauteurPolice, false, false);
  const int w = img->canvas->TailleTexte("000000").largeur, h = img->canvas->TailleTexte("0").hauteur + 4;
  const double pasX = (w + 3) / g.monde[0].a, pasY = -(h + 3) / g.monde[1].a;
  ASSERT_LT(17 * pasX, 20);
  ASSERT_LT(17 * pasY, 10);
  for (int k = 1; k <= 17; ++k) Equivalence(lrReticule, 1 + k * pasX, k * pasY);
  Dessine(1800, 900);
  const int ligne = g.basCourbe() + g.margeCaracY;
  std::vector<std::string> attendus;
  for (int k = 1; k <= 16; ++k) attendus.push_back(g.TexteNombreMonde(0, 1 + k * pasX));
  EXPECT_EQ(TextesALaLigne(ligne), attendus);
  int ordonnees = 0;
  for (int k = 1; k <= 17; ++k) ordonnees += enr->ATexte(g.TexteNombreMonde(1, k * pasY));
  EXPECT_EQ(ordonnees, 16);
  EXPECT_FALSE(g.modif.contient(gmEquivalence));
  img->Sauve("lectures_seize.png");

  // two 10 pixels apart: one label, the first's
  g.Equivalences[page].Clear();
  Equivalence(lrReticule, 5, 2);
  const double dx = 10 / g.monde[0].a;
  Equivalence(lrReticule, 5 + dx, 7);
  Dessine(1800, 900);
  EXPECT_EQ(TextesALaLigne(ligne), std::vector<std::string>{g.TexteNombreMonde(0, 5)});

  // a failed equivalence at the head is taken out (and freed), its neighbours labelled
  g.Equivalences[page].Clear();
  Tequivalence* echec = Equivalence(lrEquivalence, NAN, NAN);
  echec->index1 = echec->index2 = 0;
  g.EquivalenceCourante = echec;
  Equivalence(lrReticule, 4, 2);
  Equivalence(lrX, 6, 3)->x2 = 9;
  Dessine(1800, 900);
  ASSERT_EQ(g.Equivalences[page].Count(), 2);
  EXPECT_EQ(g.EquivalenceCourante, nullptr);
  EXPECT_EQ(TextesALaLigne(ligne), std::vector<std::string>{g.TexteNombreMonde(0, 4)});
  EXPECT_EQ(TextesALaLigne(g.LimiteCourbe.Top), std::vector<std::string>{g.TexteNombreMonde(0, 3)});  // its width
  // other pages' equivalences are drawn without numbers
  const int autre = AjoutePageDonnees(3);
  g.Equivalences[autre].Add(new Tequivalence(1, 1, 1, 1, 12, 6, 1, &g));
  g.superposePage = true;
  Dessine(1800, 900);
  EXPECT_FALSE(enr->ATexte(g.TexteNombreMonde(0, 12)));
  g.superposePage = false;
}

TEST_F(Lectures, EtiquettesDuGrapheDeParametres) {
  Page(21, [](int i) { return std::pair{1.0 * i, 0.5 * i}; });
  g.grapheParam = true;
  for (auto [genre, ve] : {std::pair{lrReticule, 4.0}, std::pair{lrTangente, 8.0}, std::pair{lrXdeY, 12.0}}) {
    auto* e = new Tequivalence(ve, 2, ve, 2, ve, 2, 1, &g);
    e->ligneRappel = genre;
    g.Equivalences[0].Add(e);
  }
  Dessine();
  EXPECT_TRUE(enr->ATexte(g.TexteNombreMonde(0, 4)));
  EXPECT_FALSE(enr->ATexte(g.TexteNombreMonde(0, 8)));
  EXPECT_FALSE(enr->ATexte(g.TexteNombreMonde(0, 12)));
  EXPECT_EQ(g.Equivalences[0].Count(), 3);  // no pruning there
}

// Cursors 4 and 5 on points 2 and 4 of a seven-point curve, on each kind of axis, against numpy.
TEST_F(Lectures, ReticuleDeDonneesContreNumpy) {
  for (const RefLecture& r : RefLectures) {
    SCOPED_TRACE(static_cast<int>(r.gr));
    DocumentVide();
    g.raz();
    x = AjouteVariable("V", "mL");
    y = AjouteVariable("pH", "V");
    Page(7, [&](int i) {
      const double t = i / 6.0;
      return i == 2 ? std::pair{r.x4, r.y4} : i == 4 ? std::pair{r.x5, r.y5}
                    : std::pair{std::min(r.x4, r.x5) + t * std::fabs(r.x5 - r.x4),
                                std::min(r.y4, r.y5) + t * std::fabs(r.y5 - r.y4)};
    });
    g.monde[0].Graduation = r.gr == gdB ? gLin : r.gr;
    g.monde[1].Graduation = r.gr;
    g.CurReticuleDataActif = true;
    g.optionCurseur = {coX, coY, coPente, coDeltaX, coDeltaY};
    for (int k = 4; k <= 5; ++k) g.CurseurOsc[k] = {0, 0, 0, 0, 0, grandeur(y), 0, 1};
    g.valeurCurseur = {};
    Dessine();
    ASSERT_EQ(g.CurseurOsc[4].indexPoint, 2);
    ASSERT_EQ(g.CurseurOsc[5].indexPoint, 4);
    EXPECT_NEAR(g.valeurCurseur[4], r.dy, 1e-12 * std::fabs(r.dy));
    EXPECT_NEAR(g.valeurCurseur[3], r.dx, 1e-12 * std::fabs(r.dx));
    EXPECT_NEAR(g.valeurCurseur[2], r.pente, 1e-12 * std::fabs(r.pente));
    EXPECT_DOUBLE_EQ(g.valeurCurseur[0], r.x5);  // cursor 5's values, written last, remain
    EXPECT_DOUBLE_EQ(g.valeurCurseur[1], r.y5);
    g.SetUnitePente(1);
    EXPECT_TRUE(enr->ATexte(g.UnitePente->FormatNomPente(r.pente)));
    if (r.gr == gdB) {
      // 1 V and 10 V: 20 dB with three digits
      EXPECT_TRUE(enr->ATexte(formatChiffres(3, 20.0) + " dB"));
      EXPECT_TRUE(enr->ATexte("pH=" + formatChiffres(3, 20.0) + " dB"));
    } else if (r.gr == gLog) {
      EXPECT_TRUE(enr->ATexte(" pH*" + formatReel(std::fabs(r.y4 / r.y5))));
      EXPECT_TRUE(enr->ATexte(" V*" + formatReel(std::fabs(r.x5 / r.x4))));
    } else if (r.gr == gInv) {
      EXPECT_TRUE(enr->ATexte(" d(pH)=" + formatReel(r.dy)));
    } else {
      EXPECT_TRUE(enr->ATexte(grandeur(y)->formatValeurEtUnite(r.dy)));
      EXPECT_TRUE(enr->ATexte(grandeur(x)->formatValeurEtUnite(r.dx)));
      EXPECT_TRUE(enr->ATexte(grandeur(y)->formatValeurEtUnite(r.y4)));
      EXPECT_TRUE(enr->ATexte(grandeur(x)->formatValeurEtUnite(r.x5)));
      img->Sauve("lectures_reticule.png");
    }
  }
}

TEST_F(Lectures, ReticuleDeDonneesCasLimites) {
  TCourbe* c = Page(30, [](int i) { return std::pair{0.5 * i, std::sin(i / 5.0) + 2}; });
  g.CurReticuleDataActif = true;
  g.optionCurseur = {coX, coY, coPente, coDeltaX, coDeltaY};
  for (int k = 4; k <= 5; ++k) g.CurseurOsc[k] = {0, 0, 0, 0, 0, grandeur(y), 0, 1};
  // the same pixel column: differences but no slope
  g.CurseurOsc[4].indexPoint = 10;
  g.CurseurOsc[5].indexPoint = 10;  // equal: moved to a third or two thirds
  Dessine();
  EXPECT_EQ(g.CurseurOsc[5].indexPoint, 2 * ((0 + 29) / 3));
  c->finC = 29;
  // cursors in two worlds: neither the difference of Y nor the slope, and the slope option cleared
  const TcodeGrandeur z = AjouteVariable("z", "");
  for (int i = 0; i < 30; ++i) Colonne(page, z)[i] = i;
  Tpage& p = ctx().page(page);
  g.AjouteCourbe(p.ValeurVar[x].get(), p.ValeurVar[z].get(), 2, 30, grandeur(x), grandeur(z), page);
  g.CurseurOsc[5].grandeurY = grandeur(z);
  g.valeurCurseur = {};
  Dessine();
  EXPECT_EQ(g.CurseurOsc[5].mondeC, 2);
  EXPECT_FALSE(g.optionCurseur.contient(coPente));
  EXPECT_EQ(g.valeurCurseur[4], 0);
  EXPECT_EQ(g.valeurCurseur[2], 0);
  EXPECT_NE(g.valeurCurseur[3], 0);
  // a cursor whose quantity has no curve on the page: neither placed nor drawn
  g.CurseurOsc[5].grandeurY = nullptr;
  Dessine();
  EXPECT_EQ(g.CurseurOsc[5].mondeC, 0);
  // out of the X range (a zoom): moved a third of the way, or detached when no point is near enough
  g.CurseurOsc[5].grandeurY = grandeur(y);
  g.optionCurseur.ajoute(coPente);
  g.useDefaultX = true;
  g.monde[0].SetMinMaxDefaut(8, 12);
  g.CurseurOsc[4].indexPoint = 4;  // X = 2
  Dessine();
  ASSERT_GT(g.monde[0].mini, 2);
  EXPECT_NEAR(g.CurseurOsc[4].valeurX, g.monde[0].mini + (g.monde[0].maxi - g.monde[0].mini) / 3, 0.25);
  g.monde[0].SetMinMaxDefaut(30, 40);
  g.CurseurOsc[4].indexPoint = 4;
  Dessine();
  EXPECT_EQ(g.CurseurOsc[4].mondeC, 0);
  EXPECT_EQ(g.CurseurOsc[4].indexCourbe, -1);
  g.useDefaultX = false;
  g.monde[0].defini = false;  // scaled to the data again
  // a missing value: no text for it
  Colonne(page, y)[10] = NAN;
  g.CurseurOsc[4].indexPoint = 10;
  g.CurseurOsc[5].indexPoint = 20;
  enr.reset();
  Dessine();
  EXPECT_TRUE(enr->ATexte(grandeur(y)->formatValeurEtUnite(Colonne(page, y)[20])));
  for (const auto& t : enr->textes) EXPECT_EQ(t.s.find("nan"), std::string::npos);
}

TEST_F(Lectures, ReticuleDuModele) {
  Page(30, [](int i) { return std::pair{0.5 * i, 0.2 * i}; });
  g.curReticuleModeleActif = true;
  // no model curve: drawn where it was, with the readings of its values
  g.CurseurOsc[1] = {300, 200, 5, 3.0, 4.0, grandeur(y), 0, 1};
  Dessine();
  EXPECT_EQ(g.CurseurOsc[1].xi, 300);
  EXPECT_TRUE(enr->ATexte(grandeur(y)->formatValeurEtUnite(4.0)));
  EXPECT_TRUE(enr->ATexte(grandeur(x)->formatValeurEtUnite(3.0)));
  bool croix = false;
  for (const auto& [a, b] : enr->lignes) croix = croix || (a.x == 300 && b.x == 300);
  EXPECT_TRUE(croix);
  // the first model's curve: the cursor rides on it, in the middle when outside its range
  TVecteur mx{1, 2, 3, 4, 5}, my{10, 20, 30, 40, 50};
  TCourbe* m = g.AjouteCourbe(&mx, &my, 1, 5, grandeur(x), grandeur(y), page);
  m->IndexModele = 1;
  g.CurseurOsc[1].indexPoint = 9;
  Dessine();
  EXPECT_EQ(g.indexReticuleModele, 1);
  EXPECT_EQ(g.CurseurOsc[1].indexPoint, 2);
  EXPECT_DOUBLE_EQ(g.valeurCurseur[1], 30);
  EXPECT_TRUE(enr->ATexte(grandeur(y)->formatValeurEtUnite(30)));
}

// The readings follow a cursor in the overlay without a new drawing; an export writes them after the equivalences.
TEST_F(Lectures, DansLaSuperpositionEtDansLExport) {
  Page(40, [](int i) { return std::pair{0.5 * i, std::cos(i / 6.0)}; });
  TpaintBoxGraphe boite;
  HoteBoite hoteBoite;
  hoteBoite.boite = &boite;
  g.SetHote(&hoteBoite);
  boite.resize(700, 450);
  boite.SetGraphe(&g);
  g.CurReticuleDataActif = true;
  for (int k = 4; k <= 5; ++k) g.CurseurOsc[k] = {0, 0, 8 * (k - 3), 0, 0, grandeur(y), 0, 1};
  Equivalence(lrReticule, 12, 0.5);
  boite.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&boite));
  QCoreApplication::processEvents();
  const int dessins = boite.nombreDessins();
  g.cCourant = 5;
  g.SetSegmentReal(30);
  QCoreApplication::processEvents();
  QImage im = boite.grab().toImage();
  im.save(QString::fromStdString(DossierSorties() + "lectures_superposition.png"));
  EXPECT_EQ(boite.nombreDessins(), dessins);
  // the X reading of cursor 5 now under its new place: ink there, in the cursors' colour
  const int bas = g.basCourbe() + g.margeCaracY;
  int bleus = 0;
  for (int xx = g.CurseurOsc[5].xi - 20; xx <= g.CurseurOsc[5].xi + 20; ++xx)
    for (int yy = bas; yy < bas + g.HautCarac; ++yy) bleus += VersTColor(im.pixelColor(xx, yy)) == couleurs::bleu;
  EXPECT_GT(bleus, 10);
  // an export: the equivalence labels, then the reticles' readings
  Dessine(700, 450);
  const std::string label = g.TexteNombreMonde(0, 12);
  const std::string lecture = grandeur(x)->formatValeurEtUnite(Colonne(page, x)[30]);
  int iLabel = -1, iLecture = -1;
  for (size_t k = 0; k < enr->textes.size(); ++k) {
    if (enr->textes[k].s == label && iLabel < 0) iLabel = static_cast<int>(k);
    if (enr->textes[k].s == lecture) iLecture = static_cast<int>(k);
  }
  ASSERT_GE(iLabel, 0);
  ASSERT_GE(iLecture, 0);
  EXPECT_LT(iLabel, iLecture);
}

}  // namespace
