// The animation of the variables graph: by time (steps, nearest rows, the constant t recomputing the page, loop,
// trace, speed, ranges that cannot be stepped) and by parameter (slots from the document, the frame cache and its
// budget, the banner, the settings dialog, the document's blocks), with the timer stepped by hand and the page
// recomputations counted. Closed forms from ref/gen_animation.py.
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include "FenetreGraphe.h"
#include "calc/Definitions.h"
#include "calc/Recalcul.h"
#include "fileio/FichierTexte.h"
#include "fileio/ReelFichier.h"
#include "platform/GripSplitter.h"
#include "text/FormatNombre.h"
#include "graphvar/ui/animation/AnimParamDlg.h"
#include "graphvar/ui/animation/CacheAnimation.h"
#include "graphvar/ui/animation/PanneauAnimation.h"

namespace {

#include "ref/animation.inc"

class Animation : public FenetreGraphe {
protected:
  TminuterieTest* horloge = nullptr;
  int recalculs = 0;
  std::vector<std::pair<int, int>> dialogues;  // (n, current slot) at each opening
  std::function<bool(TparamAnimation*, int)> dialogueProgramme;  // the window's own dialog

  TPanneauAnimation& A() { return *f->PanelAnimation; }
  // The window opened, its animation timer and page recomputation in the test's hands.
  void Prepare() {
    Ouvre();
    auto h = std::make_unique<TminuterieTest>();
    horloge = h.get();
    A().SetMinuterie(std::move(h));
    A().recalcul = [this](Tpage& p) {
      ++recalculs;
      RecalculP(p);
    };
    dialogueProgramme = A().dialogueParam;
    A().dialogueParam = [this](TparamAnimation*, int n) {
      dialogues.emplace_back(n, A().ParamAnimCourant);
      return false;
    };
  }
  static ::testing::AssertionResult Compile(const std::vector<std::string>& lignes) {
    int pos = 0, lon = 0;
    if (CompileDefinitions(lignes, pos, lon)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ctx().MessageErreur;
  }
  // Ticks until the timer stops (at most `max`): the number of ticks.
  int Joue(int max = 1000) {
    int n = 0;
    while (horloge->actif && n < max) {
      horloge->Avance(horloge->restant);
      ++n;
    }
    return n;
  }
  static const TVecteur& Col(TcodeGrandeur c, int page = 0) {
    return *ctx().page(page ? page : ctx().pageCourante).ValeurVar[c];
  }
};

// ---------------------------------------------------------------------------------------------------------------
// time

TEST_F(Animation, LeTempsVaEnPasBornesEtLePointSuitLaLigneLaPlusProche) {
  for (size_t cas = 0; cas < std::size(LignesAnim); ++cas) {
    SCOPED_TRACE(LignesAnim[cas]);
    TearDown();
    SetUp();
    recalculs = 0;
    const int n = LignesAnim[cas];
    const TcodeGrandeur t = Ajoute("t", "s"), x = Ajoute("x", "m");
    Page(n, [&](TcodeGrandeur c, int r) { return c == t ? 0.1 * r : c == x ? r * r : 0.0; });
    Prepare();
    A().AnimationTemps->trigger();
    ASSERT_TRUE(A().isVisible());
    EXPECT_EQ(A().AnimationTemps->text(), "f(t)");
    EXPECT_EQ(A().nbrePasAnim, PasAnim[cas]);
    EXPECT_FALSE(f->SplitterModele->isEnabled());  // the modelling panel is locked meanwhile
    EXPECT_FALSE(f->ModeleBtn->isEnabled());
    EXPECT_EQ(ctx().page(1).NumeroAnim, 0);

    A().AvanceRapideBtnClick();
    ASSERT_TRUE(horloge->actif);
    EXPECT_EQ(horloge->demarrages.back(), 1000);  // the first step waits a second
    const int avant = A().frames;
    horloge->Avance(999);
    EXPECT_EQ(A().frames, avant);
    std::vector<int> rangs = {ctx().page(1).NumeroAnim};
    horloge->Avance(1);
    rangs.push_back(ctx().page(1).NumeroAnim);
    EXPECT_EQ(horloge->demarrages.back(), 550);  // speed 9
    while (horloge->actif && rangs.size() < 1000) {
      horloge->Avance(horloge->restant);
      if (horloge->actif) rangs.push_back(ctx().page(1).NumeroAnim);
    }
    // one frame per step, the last on the last row; the tick after it stops the timer without drawing
    EXPECT_EQ(static_cast<int>(rangs.size()) - 1, PasAnim[cas]);
    EXPECT_EQ(A().frames - avant, PasAnim[cas]);
    EXPECT_EQ(rangs.back(), n - 1);
    EXPECT_DOUBLE_EQ(A().tempsCourant, A().finTemps);
    if (n == 10) EXPECT_EQ(rangs, std::vector<int>(std::begin(RangsVisites), std::end(RangsVisites)));
    EXPECT_EQ(recalculs, 0);  // a variable time recomputes nothing
  }
}

TEST_F(Animation, UneConstanteTRecalculeLaPageAChaquePas) {
  const TcodeGrandeur x = Ajoute("x", "m");
  Ajoute("v", "m");
  const TcodeGrandeur t = Ajoute("t", "s", Constante);
  for (double tp : {0.0, 2.0, 5.0}) {
    Page(20, [&](TcodeGrandeur c, int r) { return c == x ? 1.0 + r : 0.0; });
    ctx().pageCouranteP()->ValeurConst[t] = tp;
  }
  ASSERT_TRUE(Compile({"y=x*t"}));
  const TcodeGrandeur y = IndexNom("y");
  Prepare();
  Courante(1);
  A().AnimationTemps->trigger();
  EXPECT_EQ(A().codeTemps, t);
  EXPECT_EQ(A().AnimationTemps->text(), "f(t)");
  EXPECT_DOUBLE_EQ(A().debutTemps, 0);
  EXPECT_DOUBLE_EQ(A().finTemps, 5);
  EXPECT_EQ(A().nbrePasAnim, 20);  // the page's rows
  EXPECT_EQ(recalculs, 1);         // the first frame
  A().NbreTickBar->setValue(18);
  A().AvanceRapideBtnClick();
  std::vector<double> temps;
  horloge->Avance(1000);
  EXPECT_EQ(horloge->demarrages.back(), 55);  // the fastest speed
  while (horloge->actif && temps.size() < 100) {
    Tpage& p = ctx().page(1);
    temps.push_back(p.ValeurConst[t]);
    // the page follows the constant: y against the formula evaluated directly
    for (int r = 0; r < p.nmes(); ++r) ASSERT_NEAR(Col(y)[r], Col(x)[r] * p.ValeurConst[t], 1e-12) << r;
    horloge->Avance(horloge->restant);
  }
  ASSERT_EQ(temps.size(), 20u);
  EXPECT_NEAR(temps[0], 0.25, 1e-12);
  EXPECT_DOUBLE_EQ(temps.back(), 5);
  EXPECT_EQ(recalculs, 2 + 20);  // the start twice (menu, fast button), then each step
  EXPECT_EQ(A().LabelTempsAnim->text().toStdString(), grandeur(t)->formatNomEtUnite(5));
  // "Tirage" during the animation computes the frame again instead of a new draw
  const int n = recalculs;
  ctx().ContientAleatoire = true;
  A().AnimationTemps->trigger();
  EXPECT_TRUE(VisibleBarre(f->RandomBtn));
  ASSERT_EQ(recalculs, n + 1);
  f->RandomBtn->click();
  EXPECT_EQ(recalculs, n + 2);
  EXPECT_EQ(hote->tirages, 0);
}

TEST_F(Animation, BouclageEtTraceSelonLeSens) {
  const TcodeGrandeur t = Ajoute("t", "s"), x = Ajoute("x", "m");
  Page(40, [&](TcodeGrandeur c, int r) { return c == t ? r : c == x ? std::sin(0.2 * r) : 0.0; });
  Prepare();
  A().AnimationTemps->trigger();
  A().BoucleCB->setChecked(true);
  A().AvanceRapideBtnClick();
  horloge->Avance(1000);
  for (int k = 1; k < 40; ++k) horloge->Avance(horloge->restant);
  EXPECT_EQ(ctx().page(1).NumeroAnim, 39);
  // at the end the animation starts again from the first time, the picture cleared
  horloge->Avance(horloge->restant);
  EXPECT_TRUE(horloge->actif);
  EXPECT_EQ(A().tempsCourant, A().debutTemps);
  EXPECT_EQ(ctx().page(1).NumeroAnim, 0);
  // backward it starts again from the last time
  A().RetourRapideBtnClick();
  EXPECT_EQ(ctx().page(1).NumeroAnim, 39);
  horloge->Avance(horloge->restant);
  EXPECT_EQ(ctx().page(1).NumeroAnim, 38);
  A().DebutBtnClick();
  EXPECT_FALSE(horloge->actif);  // the single-step buttons stop the timer
  A().Avance = false;
  A().RetourBtnClick();
  EXPECT_EQ(A().tempsCourant, A().finTemps);
  A().StopBtnClick();

  // "Trace": forward the path from the first row, backward the path to the last row
  A().TraceCB->setChecked(true);
  A().Avance = true;
  A().DebutBtnClick();
  for (int k = 0; k < 10; ++k) A().AvanceBtnClick();
  const TCourbe& c = *G().courbes[0];
  EXPECT_EQ(c.DebutC, 0);
  EXPECT_EQ(c.finC, 10);
  EXPECT_EQ(c.NumAnim, 10);
  QImage avec = A().bitmapVex.copy();
  avec.save("png/animation-trace.png");
  A().Avance = false;
  A().RetourBtnClick();
  EXPECT_EQ(c.DebutC, 9);
  EXPECT_EQ(c.finC, 39);
  // the picture kept the earlier points; without "Trace" only the current one shows
  EXPECT_TRUE(EncreVers(avec, 1, 2, std::sin(0.4)));
  EXPECT_TRUE(EncreVers(avec, 1, 10, std::sin(2.0)));
  A().TraceCB->setChecked(false);
  A().Avance = true;
  A().DebutBtnClick();
  for (int k = 0; k < 10; ++k) A().AvanceBtnClick();
  const QImage sans = A().bitmapVex.copy();
  sans.save("png/animation-point.png");
  EXPECT_FALSE(EncreVers(sans, 1, 2, std::sin(0.4), 1, 2));
  EXPECT_TRUE(EncreVers(sans, 1, 10, std::sin(2.0)));
  // the paint of graph 1 shows the frame
  EXPECT_TRUE(EncreVers(Image(1, "animation-graphe"), 1, 10, std::sin(2.0)));

  // the row chosen under the graph sets the time
  A().VideoTrackBar->setValue(25);
  EXPECT_EQ(A().tempsCourant, 25);
  EXPECT_EQ(ctx().page(1).NumeroAnim, 25);
  EXPECT_EQ(A().VideoTrackBar->toolTip().toStdString(), grandeur(t)->formatNomEtUnite(25));

  // "Lignes figées": the whole line with the moving point
  A().LignePointCB->setChecked(true);
  EXPECT_EQ(c.DebutC, 0);
  EXPECT_EQ(c.finC, 39);
  EXPECT_TRUE(c.trace.contient(trLigne));

  // closing gives the graph back to the usual drawing and tells the other windows the values may have changed
  notifieur.recus.clear();
  A().AnimationNone->trigger();
  EXPECT_FALSE(A().isVisible());
  EXPECT_TRUE(f->SplitterModele->isEnabled());
  EXPECT_FALSE(G().avecAnimTemporelle);
  EXPECT_EQ(notifieur.recus, (std::vector<std::pair<int, intptr_t>>{{majValeur, 0}}));
}

TEST_F(Animation, UnIntervalleVideOuSansNombreNeBloquePas) {
  struct Cas {
    const char* nom;
    double a, b;  // the first and last values of the first quantity
    bool boucle;
    int numero;  // the row shown at the end: the first one for an empty range, the last one for a time that is
                 // not a number (it stands past the end)
  };
  const Cas cas[] = {{"nul", 2, 2, false, 0}, {"nul en boucle", 2, 2, true, 0}, {"NaN", NAN, 3, false, 29},
                     {"NaN à la fin", 0, NAN, false, 29}, {"NaN en boucle", NAN, NAN, true, 29}};
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    TearDown();
    SetUp();
    const TcodeGrandeur t = Ajoute("t", "s"), x = Ajoute("x", "m");
    Page(30, [&](TcodeGrandeur c, int r) {
      if (c == x) return 1.0 * r;
      return r == 0 ? k.a : r == 29 ? k.b : (c == t ? 2.0 : 0.0);
    });
    Prepare();
    A().AnimationTemps->trigger();
    A().BoucleCB->setChecked(k.boucle);
    A().AvanceRapideBtnClick();
    const int ticks = Joue(200);
    // without loop the range ends at once; with it the steps go on, one per tick, and never hang
    if (k.boucle) EXPECT_EQ(ticks, 200);
    else EXPECT_LE(ticks, 2);
    EXPECT_EQ(ctx().page(1).NumeroAnim, k.numero);
  }
}

TEST_F(Animation, LeBoutonSuitLeModeleEtLesGraphes) {
  const TcodeGrandeur t = Ajoute("t", "s"), x = Ajoute("x", "m");
  Page(20, [&](TcodeGrandeur c, int r) { return c == t ? r : c == x ? 2.0 * r : 0.0; });
  Prepare();
  A().AutoriseAnimation(true);
  EXPECT_TRUE(f->AnimBtn->isEnabled());
  EXPECT_EQ(f->AnimBtn->toolTip(), "Animation");
  A().AnimationTemps->trigger();
  ASSERT_TRUE(A().isVisible());
  // the modelling panel cannot open during the animation
  f->AfficheModelisation(true);
  EXPECT_FALSE(f->PanneauModeleOuvert());
  A().AnimationNone->trigger();
  f->AfficheModelisation(true);
  ASSERT_TRUE(f->PanneauModeleOuvert());
  EXPECT_FALSE(f->AnimBtn->isEnabled());
  EXPECT_EQ(f->AnimBtn->toolTip(), "Modélisation active => pas d'animation");
  f->AfficheModelisation(false);
  f->DeuxGraphesClick(DeuxGrVert);
  A().AutoriseAnimation(true);
  EXPECT_FALSE(f->AnimBtn->isEnabled());
  EXPECT_EQ(f->AnimBtn->toolTip(), "Plus d'une page ou d'un graphe => pas d'animation");
  // the menu offers the time with one graph not superposing pages, the parameters with an experimental constant
  f->DeuxGraphesClick(UnGr);
  A().AnimationMenuPopup();
  EXPECT_TRUE(A().AnimationTemps->isVisible());
  EXPECT_FALSE(A().AnimationParam->isVisible());
  G().superposePage = true;
  A().AnimationMenuPopup();
  EXPECT_FALSE(A().AnimationTemps->isVisible());
}

// ---------------------------------------------------------------------------------------------------------------
// parameters

class AnimationParametre : public Animation {
protected:
  TcodeGrandeur x = 0, a = 0, y = 0, z = 0;
  // x, y = a*x drawn against x, z = a+x not drawn, with a 2 on page 1 and 5 on page 2, page 1 current.
  void Document(int lignes = 50) {
    x = Ajoute("x", "m");
    Ajoute("w", "m");
    a = Ajoute("a", "", Constante);
    for (double v : {2.0, 5.0}) {
      Page(lignes, [&](TcodeGrandeur c, int r) { return c == x ? 0.5 * r : 0.0; });
      ctx().pageCouranteP()->ValeurConst[a] = v;
    }
    EXPECT_TRUE(Compile({"y=a*x", "z=a+x"}));
    y = IndexNom("y");
    z = IndexNom("z");
    Prepare();
    Courante(1);
    G().coordonnee[1].nomX = "x";
    G().coordonnee[1].nomY = "y";
    G().NbreOrdonnee = 1;
    A().AnimationParam->trigger();
  }
  void VerifieY(double va) {
    const Tpage& p = *ctx().pageCouranteP();
    EXPECT_DOUBLE_EQ(p.ValeurConst[a], va);
    for (int r = 0; r < p.nmes(); ++r) ASSERT_NEAR(Col(y)[r], va * Col(x)[r], 1e-12) << r;
  }
};

TEST_F(AnimationParametre, LesCurseursViennentDesConstantes) {
  Document();
  ASSERT_TRUE(A().isVisible());
  const TparamAnimation& p = ctx().ParamAnim[0];
  EXPECT_EQ(ctx().NbreParamAnim, 1);
  EXPECT_EQ(p.nomA, "a");
  EXPECT_DOUBLE_EQ(p.DebutA, 2);
  EXPECT_DOUBLE_EQ(p.FinA, 5);
  EXPECT_NEAR(p.PasA, 0.3, 1e-15);  // a tenth of the range for 10 positions
  EXPECT_TRUE(p.Active);
  EXPECT_TRUE(A().groupBoxA[0]->isVisible());
  EXPECT_FALSE(A().groupBoxA[1]->isVisible());
  EXPECT_EQ(A().sliderA[0]->value(), 0);
  // both ends known: the settings dialog is offered at once
  EXPECT_EQ(dialogues, (std::vector<std::pair<int, int>>{{1, 0}}));
  EXPECT_TRUE(A().TitreAnimCB->isVisible());
  EXPECT_FALSE(A().LignePointCB->isVisible());
  EXPECT_FALSE(A().VideoTrackBar->isVisible());
  // a slider moved sets the constant, recomputes the page and tells the page bar
  const int avant = recalculs;
  A().sliderA[0]->setValue(4);
  EXPECT_EQ(recalculs, avant + 1);
  VerifieY(2 + 4 * 0.3);
  EXPECT_EQ(hote->valeursParametre, 1);
  EXPECT_EQ(A().groupBoxA[0]->title().toStdString(),
            grandeur(a)->formatNomEtUnite(3.2) + " [" + formatReel3(2) + ";" + formatReel3(5) + "]");
  // the keys move the current slider
  EXPECT_TRUE(A().ToucheAnimation(Qt::Key_End, false));
  EXPECT_EQ(A().sliderA[0]->value(), 10);
  VerifieY(5);
  EXPECT_TRUE(A().ToucheAnimation(Qt::Key_Left, true));
  EXPECT_EQ(A().sliderA[0]->value(), 2);
  EXPECT_FALSE(A().ToucheAnimation(Qt::Key_A, false));
  QTest::keyClick(f.get(), Qt::Key_Home);  // through the window's keys
  EXPECT_EQ(A().sliderA[0]->value(), 0);
  VerifieY(2);
  // playback steps the current slider, looping with "Bouclage"
  A().BoucleCB->setChecked(true);
  A().FinBtnClick();
  A().AvanceBtnClick();
  EXPECT_EQ(A().sliderA[0]->value(), 0);
  A().RetourBtnClick();
  EXPECT_EQ(A().sliderA[0]->value(), 10);
}

TEST_F(AnimationParametre, UneImageDejaVueRevientDuCacheSansRecalcul) {
  Document();
  // the scales widen until the largest value was seen; each widening empties the cache
  A().sliderA[0]->setValue(10);
  EXPECT_EQ(G().courbesAnim.Count(), 0);
  A().sliderA[0]->setValue(3);
  A().sliderA[0]->setValue(7);
  const int calculs = recalculs, cache = A().framesCache;
  const int frames = G().courbesAnim.Count();
  const TVecteur y7 = Col(y);
  A().sliderA[0]->setValue(3);
  EXPECT_EQ(recalculs, calculs);  // from the cache
  EXPECT_EQ(A().framesCache, cache + 1);
  EXPECT_EQ(G().courbesAnim.Count(), frames);
  VerifieY(2 + 3 * 0.3);
  // the frame drawn shows the values taken back
  const TCourbe& courbe = *G().courbes[0];
  EXPECT_EQ(courbe.finC, 49);
  A().sliderA[0]->setValue(7);
  EXPECT_EQ(recalculs, calculs);
  for (int r = 0; r < 50; ++r) ASSERT_EQ(Col(y)[r], y7[r]);
  // the columns not drawn follow the constant again once the animation ends
  A().AnimationNone->trigger();
  for (int r = 0; r < 50; ++r) ASSERT_DOUBLE_EQ(Col(z)[r], 2 + 7 * 0.3 + Col(x)[r]);
  A().AnimationParam->trigger();
  // a new position is computed
  const int avant8 = recalculs;
  A().sliderA[0]->setValue(8);
  EXPECT_EQ(recalculs, avant8 + 1);
  VerifieY(2 + 8 * 0.3);
  // the dialog confirmed empties the cache (its key holds only while ranges and steps stay)
  A().dialogueParam = [](TparamAnimation* p, int) {
    p[0].PasA = 0.5;
    return true;
  };
  A().OptionsAnimBtnClick();
  EXPECT_EQ(A().sliderA[0]->maximum(), 6);
  EXPECT_EQ(A().sliderA[0]->singleStep(), 6 / 8 + 1);
  A().sliderA[0]->setValue(3);
  EXPECT_GT(recalculs, avant8 + 1);
  VerifieY(3.5);
  // a change of the document's values recomputes the frame
  const int n = recalculs;
  (*ctx().page(1).ValeurVar[x])[0] = 100;
  f->WMVexMaj(majValeur, 0);
  EXPECT_EQ(recalculs, n + 1);
  EXPECT_DOUBLE_EQ(Col(y)[0], 350);
}

TEST_F(AnimationParametre, LeCacheResteDansSonBudget) {
  Document(2000);
  A().sliderA[0]->setValue(10);
  // room for two frames
  A().sliderA[0]->setValue(1);
  const std::size_t une = A().Cache().Octets();
  ASSERT_GT(une, 2 * 2000 * sizeof(double));
  A().budgetCache = 2 * une + une / 2;
  for (int v : {2, 3, 4, 5}) {
    A().sliderA[0]->setValue(v);
    EXPECT_LE(A().Cache().Octets(), A().budgetCache);
    EXPECT_LE(G().courbesAnim.Count(), 2);
  }
  // the frames used last stay, the older ones were dropped
  int n = recalculs;
  A().sliderA[0]->setValue(4);
  EXPECT_EQ(recalculs, n);
  A().sliderA[0]->setValue(2);
  EXPECT_EQ(recalculs, n + 1);
  VerifieY(2.6);
  // a frame larger than the budget is not kept
  A().budgetCache = une / 2;
  G().courbesAnim.Clear();
  A().sliderA[0]->setValue(9);
  EXPECT_EQ(G().courbesAnim.Count(), 0);
  // nor one of a graph with more curves than an entry holds
  A().budgetCache = BudgetCacheAnimation;
  Tpage& p = ctx().page(1);
  while (G().courbes.Count() <= CourbesParFrame)
    G().AjouteCourbe(p.ValeurVar[x].get(), p.ValeurVar[y].get(), 1, p.nmes(), grandeur(x), grandeur(y), 1);
  A().sliderA[0]->setValue(6);
  EXPECT_EQ(G().courbesAnim.Count(), 0);
  n = recalculs;
  A().sliderA[0]->setValue(9);
  A().sliderA[0]->setValue(6);
  EXPECT_EQ(recalculs, n + 2);
}

TEST_F(AnimationParametre, QuinzeConstantesEtLesEmplacementsInactifs) {
  struct Cas {
    const char* nom;
    int constantes;
    bool manqueFin, simulation;
    int curseurs, courant;
    std::vector<bool> actifs;
  };
  const Cas cas[] = {{"quinze constantes", 15, false, false, 13, 0, std::vector<bool>(13, true)},
                     {"la deuxième manque sur la dernière page", 3, true, false, 3, 0, {true, false, true}},
                     {"simulation", 2, false, true, 2, 1, {false, true}}};
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    TearDown();
    SetUp();
    dialogues.clear();
    const TcodeGrandeur xx = Ajoute("x", "m");
    Ajoute("z", "m");
    std::vector<TcodeGrandeur> c;
    for (int i = 0; i < k.constantes; ++i) c.push_back(Ajoute("c" + std::to_string(i + 1), "", Constante));
    for (int p = 1; p <= 2; ++p) {
      Page(10, [&](TcodeGrandeur q, int r) { return q == xx ? r : 0.0; });
      for (int i = 0; i < k.constantes; ++i)
        ctx().pageCouranteP()->ValeurConst[c[i]] = k.manqueFin && p == 2 && i == 1 ? NAN : i + p;
    }
    if (k.simulation) ctx().genreAcquisition = 5;
    Prepare();
    Courante(1);
    A().AnimationParam->trigger();
    EXPECT_EQ(ctx().NbreParamAnim, k.curseurs);
    int visibles = 0;
    for (int i = 0; i < 13; ++i) visibles += A().groupBoxA[i]->isVisible() ? 1 : 0;
    EXPECT_EQ(visibles, k.curseurs);
    for (int i = 0; i < k.curseurs; ++i) {
      EXPECT_EQ(ctx().ParamAnim[i].Active, k.actifs[i]) << i;
      EXPECT_EQ(A().sliderA[i]->isVisible(), k.actifs[i]) << i;
      EXPECT_GT(A().groupBoxA[i]->height(), 0);
    }
    EXPECT_EQ(A().ParamAnimCourant, k.courant);
    if (k.manqueFin) {
      // a missing end: first + 1 until the dialog sets it
      EXPECT_TRUE(ctx().ParamAnim[1].Ainitialiser);
      EXPECT_DOUBLE_EQ(ctx().ParamAnim[1].DebutA, 2);
      EXPECT_DOUBLE_EQ(ctx().ParamAnim[1].FinA, 3);
      EXPECT_LT(A().groupBoxA[1]->height(), A().groupBoxA[0]->height());
    }
    if (k.constantes == 15) Rendu(A(), "animation-parametres");
  }
}

TEST_F(AnimationParametre, LeBandeauDeValeurs) {
  x = Ajoute("x", "m");
  Ajoute("w", "m");
  const TcodeGrandeur c1 = Ajoute("c1", "", Constante), c2 = Ajoute("c2", "", Constante),
                      c3 = Ajoute("c3", "", Constante);
  for (int p = 1; p <= 2; ++p) {
    Page(10, [&](TcodeGrandeur q, int r) { return q == x ? r : 0.0; });
    Tpage& pg = *ctx().pageCouranteP();
    pg.ValeurConst[c1] = p;
    pg.ValeurConst[c2] = p == 2 ? NAN : 1.0;
    pg.ValeurConst[c3] = 3 * p;
  }
  Prepare();
  Courante(1);
  A().AnimationParam->trigger();
  Peint();
  auto bandeaux = [&] {
    std::vector<std::string> textes;
    for (int k = 0; k < G().Dessins.Count(); ++k)
      if (G().Dessins[k]->Identification == identAnimation) textes.push_back(G().Dessins[k]->Texte.at(0));
    return textes;
  };
  A().TitreAnimCB->click();
  EXPECT_EQ(bandeaux(), std::vector<std::string>{"%C1 ; %C3"});
  const Tdessin& d = *G().Dessins[0];
  EXPECT_TRUE(d.avecCadre);
  EXPECT_TRUE(d.isOpaque);
  EXPECT_EQ(d.hauteur, 6);
  EXPECT_EQ(d.x1i, f->PaintBox[1]->width() / 2);
  // ticked twice: still one banner; unticked: none
  A().TitreAnimCB->setChecked(true);
  A().TitreAnimCBClick();
  EXPECT_EQ(bandeaux().size(), 1u);
  A().sliderA[0]->setValue(5);
  const QImage im = A().bitmapVex.copy();
  im.save("png/animation-bandeau.png");
  A().TitreAnimCB->click();
  EXPECT_TRUE(bandeaux().empty());
}

TEST_F(AnimationParametre, LaCourbeDuModeleSuitLaConstante) {
  x = Ajoute("x", "m");
  const TcodeGrandeur w = Ajoute("w", "m");
  a = Ajoute("k", "", Constante);
  for (double v : {2.0, 5.0}) {
    Page(30, [&](TcodeGrandeur c, int r) { return c == x ? 0.5 * r : c == w ? 1.5 * r + 1 : 0.0; });
    ctx().pageCouranteP()->ValeurConst[a] = v;
  }
  Prepare();
  Courante(1);
  f->AfficheModelisation(true);
  f->RemplaceLignesModele({"w(x)=k*x+b"});
  f->ValideModele();
  ASSERT_TRUE(f->etatModele.contient(ModeleDefini)) << ctx().MessageErreur;
  f->LanceAjustement(true);
  const double b = ctx().page(1).ValeurParam[0][1];
  EXPECT_NEAR(b, 1 + 0.5 * 14.5, 1e-6);  // least squares of w - 2x = x + 1 against a constant: 1 + mean x
  f->AfficheModelisation(false);
  A().AnimationParam->trigger();
  A().sliderA[0]->setValue(10);
  A().sliderA[0]->setValue(4);
  // the model curve drawn with the slider's value, against the model evaluated directly
  const TCourbe* m = nullptr;
  for (int k = 0; k < G().courbes.Count(); ++k)
    if (G().courbes[k]->IndexModele == 1 && !G().courbes[k]->CourbeExp) m = G().courbes[k];
  ASSERT_NE(m, nullptr);
  ASSERT_GT(m->finC, 10);
  for (int i = 0; i <= m->finC; ++i) ASSERT_NEAR((*m->valY)[i], 3.2 * (*m->valX)[i] + b, 1e-9) << i;
  // and again from the cache
  A().sliderA[0]->setValue(6);
  const int n = recalculs;
  A().sliderA[0]->setValue(4);
  EXPECT_EQ(recalculs, n);
  for (int i = 0; i <= m->finC; ++i) ASSERT_NEAR((*m->valY)[i], 3.2 * (*m->valX)[i] + b, 1e-9) << i;
  Image(1, "animation-modele");
}

TEST_F(AnimationParametre, LesBlocsDuDocument) {
  Document();
  A().sliderA[0]->setValue(5);
  A().NbreTickBar->setValue(12);
  // written: the animated constants in their 7-line form and the speed
  TFichierTexte ecrit;
  const std::string nom = (temp.path() + "/section.txt").toStdString();
  ASSERT_TRUE(ecrit.OuvreEcriture(nom));
  f->EcritConfig(ecrit);
  ASSERT_TRUE(ecrit.Ferme());
  const auto s = f->Section();
  ASSERT_EQ(s.animation.size(), 1u);
  EXPECT_EQ(s.animation[0].entete, "&0 ANIMATION manuelle");
  EXPECT_EQ(s.animation[0].lignes.size(), 9u);
  EXPECT_EQ(s.animation[0].lignes[0], "7");
  EXPECT_EQ(s.animation[0].lignes[2], "a");
  EXPECT_EQ(s.animation[0].lignes[8], "12");

  // read back into a window that has forgotten them; hostile counts and positions kept within the sliders
  ctx().ParamAnim[0].init();
  sectiongv::TsectionGrapheVar lu = s;
  lu.animation[0].lignes[1] = FormatReelFichier(1e-9);  // a step that would make millions of positions
  lu.animation[0].lignes[8] = "99";
  lu.animationTemporelle = true;
  lu.positionAnimation = 0;
  std::vector<std::string> quatorze = {"7"};
  for (int i = 0; i < 14; ++i)
    for (const char* l : {"1", "c", "0", "1", "1", "0", "0.5"}) quatorze.push_back(l);
  lu.animation.push_back({"&0 ANIMATION valeurs", quatorze});
  f->AppliqueSection(lu);
  const TparamAnimation& p = ctx().ParamAnim[0];
  EXPECT_EQ(p.nomA, "c");  // the second block, cut to 13 constants, came last
  EXPECT_GE(A().sliderA[0]->maximum(), 2);
  EXPECT_LE(A().sliderA[0]->maximum(), PasSliderMax);
  EXPECT_GE(A().NbreTickBar->value(), 1);
  EXPECT_LE(A().NbreTickBar->value(), 18);
  EXPECT_TRUE(A().InitManuelleAfaire);

  // a document saved during a parameter animation starts it again when read
  ctx().ParamAnim[0].init();
  lu = s;
  f->AppliqueSection(lu);
  EXPECT_TRUE(A().AnimationParam->isChecked());
  EXPECT_EQ(A().sliderA[0]->maximum(), 10);
  A().Raz();
  EXPECT_FALSE(A().isVisible());
  A().AnimationParam->setChecked(true);
  A().InitManuelleAfaire = true;
  A().ApresLecture();
  EXPECT_TRUE(A().isVisible());
  EXPECT_FALSE(A().InitManuelleAfaire);
  EXPECT_DOUBLE_EQ(ctx().page(1).ValeurConst[a], 2 + 5 * 0.3);
}

TEST_F(AnimationParametre, LeDialogueSOuvreParLaBoiteEtLesOptions) {
  Document();
  dialogues.clear();
  A().AvanceRapideBtnClick();
  ASSERT_TRUE(horloge->actif);
  // a double click on a box stops the timer and opens the dialog with the slots in use
  QTest::mouseDClick(A().groupBoxA[0], Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(horloge->actif);
  EXPECT_EQ(dialogues.size(), 1u);
  QTest::mouseClick(A().OptionsAnimBtn, Qt::LeftButton);
  EXPECT_EQ(dialogues.size(), 2u);
  // an exponential sweep from 1 to 1000 by 1.05 gives its slider the closed form's number of steps
  A().dialogueParam = [](TparamAnimation* p, int) {
    p[0].DebutA = 1;
    p[0].FinA = 1000;
    p[0].PasA = 1.05;
    p[0].VariationLog = true;
    return true;
  };
  A().OptionsAnimBtnClick();
  EXPECT_NEAR(std::log10(1000) / std::log10(1.05), QuotientExp, 1e-12);
  EXPECT_EQ(A().sliderA[0]->maximum(), PasExp);
  A().sliderA[0]->setValue(10);
  VerifieY(std::pow(1.05, 10));
  A().HelpAnimBtnClick();
  EXPECT_EQ(hote->aides, std::vector<int>{2});
}

TEST_F(AnimationParametre, LeDialogueDuProgrammeRegleLesCurseurs) {
  Document();
  A().dialogueParam = dialogueProgramme;
  struct Cas {
    const char *debut, *fin, *pas;
    double debutA, finA, pasA;
    int positions;
    const char* message;
  };
  const Cas cas[] = {{"1", "1000", "1", 1, 1000, 1.05, PasExp, nullptr},
                     {"0", "50", "1", 0.5, 50, std::pow(10.0, 1.0 / 4096), 8192,
                      "Remplissage exponentiel avec valeur <= 0"}};
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.debut);
    dialoguesParDefaut().erreurs.clear();
    ctx().ParamAnim[0].VariationLog = true;
    bool vu = false;
    QTimer::singleShot(0, f.get(), [&] {
      TAnimParamDlg& d = f->AnimParamDlg();
      vu = d.isVisible() && d.nombre == 1;
      d.ParamGrid->item(1, 1)->setText(k.debut);
      d.ParamGrid->item(1, 2)->setText(k.fin);
      d.ParamGrid->item(1, 3)->setText(k.pas);
      d.accept();
    });
    A().OptionsAnimBtnClick();
    EXPECT_TRUE(vu);
    const TparamAnimation& p = ctx().ParamAnim[0];
    EXPECT_DOUBLE_EQ(p.DebutA, k.debutA);
    EXPECT_DOUBLE_EQ(p.FinA, k.finA);
    EXPECT_NEAR(p.PasA, k.pasA, 1e-12);
    // the sliders refreshed after OK
    EXPECT_EQ(A().sliderA[0]->maximum(), k.positions);
    EXPECT_EQ(A().sliderA[0]->pageStep(), k.positions / 32 + 1);
    if (k.message) EXPECT_EQ(dialoguesParDefaut().erreurs, std::vector<std::string>{k.message});
    else EXPECT_TRUE(dialoguesParDefaut().erreurs.empty());
  }
  // cancelled: nothing changes
  QTimer::singleShot(0, f.get(), [&] { f->AnimParamDlg().reject(); });
  const int n = recalculs;
  A().OptionsAnimBtnClick();
  EXPECT_EQ(recalculs, n);
  EXPECT_EQ(A().sliderA[0]->maximum(), 8192);
}

TEST_F(Animation, LePanneauSeLit) {
  const TcodeGrandeur t = Ajoute("t", "s"), x = Ajoute("x", "m");
  Ajoute("k", "N", Constante);
  Page(30, [&](TcodeGrandeur c, int r) { return c == t ? 0.1 * r : c == x ? r : 0.0; });
  Prepare();
  A().AnimationTemps->trigger();
  A().AvanceBtnClick();
  const QImage panneau = Rendu(A(), "animation-panneau-temps");
  EXPECT_EQ(A().LabelTempsAnim->text().toStdString(), grandeur(t)->formatNomEtUnite(A().tempsCourant));
  // the whole window: the panel at the right of the graph, nothing cut
  Rendu(*f, "animation-fenetre");
  EXPECT_GE(A().width(), A().minimumSizeHint().width());
  for (QWidget* w : std::initializer_list<QWidget*>{A().BoucleCB, A().TraceCB, A().LignePointCB})
    EXPECT_GE(w->width(), w->sizeHint().width()) << w->objectName().toStdString();
  EXPECT_EQ(A().BoucleCB->text(), "Bouclage");
  EXPECT_EQ(A().DebutBtn->toolTip(), "Premier graphe");
  EXPECT_EQ(A().AvanceRapideBtn->toolTip(), "Animation en croissant");
  EXPECT_EQ(A().NbreTickBar->toolTip(), "Vitesse");
  EXPECT_FALSE(panneau.isNull());
}

}  // namespace
