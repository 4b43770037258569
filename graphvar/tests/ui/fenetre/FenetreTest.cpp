// The window over a document of two pages (t in s, x in m, y in mV): its default graph, its drawing checked by
// the world transforms, its reactions to the change notices, its layouts and its deferred redraw.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QSplitter>
#include <QTest>
#include <QToolButton>

#include "FenetreGraphe.h"
#include "model/MessagesGraphe.h"
#include "graphvar/ui/fenetre/MessagesGrapheVariab.h"

namespace {

// The quantity codes stay 0 until Document() has run. A test that needs other quantities calls
// Ajoute and Page itself and leaves these three unused.
class Fenetre : public FenetreGraphe {
protected:
  TcodeGrandeur t = 0, x = 0, y = 0;
  // Declares the quantities before adding pages, since Page's callback picks its formula by
  // comparing the codes that Ajoute returned. It must run before Ouvre for the window to open on
  // this data.
  void Document(int pages = 2, int n = 40) {
    t = Ajoute("t", "s");
    x = Ajoute("x", "m");
    y = Ajoute("y", "mV");
    for (int p = 1; p <= pages; ++p)
      Page(n, [&](TcodeGrandeur c, int r) {
        // Page p gets x = (1 + p)·t, so the slope is 2 on page 1 and 3 on page 2. With 40 rows t
        // ends at 3.9, where y on page 1 is 500·sin(3.9) + 100, about -244; the logarithmic axis
        // test relies on that negative end.
        const double s = 0.1 * r;
        return c == t ? s : c == x ? (1 + p) * s : 500 * std::sin(s) + 100 * p;
      });
  }
};

TEST_F(Fenetre, LeGrapheParDefautRangeLesGrandeursParUnite) {
  Document();
  Ouvre();
  const TgrapheVex& g = G();
  ASSERT_EQ(g.NbreOrdonnee, 2);
  EXPECT_EQ(g.coordonnee[1].nomX, "t");
  EXPECT_EQ(g.coordonnee[1].nomY, "x");
  // Worlds are numbered as units turn up: metres take world 1, so millivolts have to open world 2.
  EXPECT_EQ(g.coordonnee[1].iMondeC, 1);
  EXPECT_EQ(g.coordonnee[2].nomY, "y");
  EXPECT_EQ(g.coordonnee[2].iMondeC, 2);  // another unit: another world
  EXPECT_TRUE(g.grapheOK);
  // Two ordinates give two curves although the document holds two pages, so the second page adds
  // none here.
  EXPECT_EQ(g.courbes.Count(), 2);
  // All three quantities are offered as abscissa, including the two that are already plotted as
  // ordinates.
  EXPECT_EQ(f->AbscisseCB->count(), 3);
  EXPECT_EQ(f->AbscisseCB->currentText(), "t");
  // the quantity buttons: one per variable
  EXPECT_EQ(f->BoutonsGrandeurs[1]->text(), "x");
  // Buttons are indexed from 0 in the order of declaration, so t is button 0 and x is button 1.
  EXPECT_EQ(f->BoutonsGrandeurs[1]->toolTip(), "Clic x=ordonnée ; clic droit : à droite");
}

TEST_F(Fenetre, LeDessinSuitLesMondes) {
  Document();
  Ouvre();
  const QImage im = Image(1, "graphe-defaut");
  TgrapheVex& g = G();
  ASSERT_TRUE(g.grapheOK);
  // the plotted points of page 1 lie where the worlds put them; an empty corner of the plot stays empty
  const TVecteur& X = *ctx().page(1).ValeurVar[x];
  const TVecteur& T = *ctx().page(1).ValeurVar[t];
  const TVecteur& Y = *ctx().page(1).ValeurVar[y];
  // Rows 0, 5, ... 35 make 8 rows, probed once on each of the two curves: 16 hits means that no
  // probed point lacks ink. The last argument is the world, 1 for x and 2 for y; with the wrong
  // one the point would be sought on the other scale.
  int vus = 0;
  for (int r = 0; r < 40; r += 5) {
    vus += EncreVers(im, 1, T[r], X[r], 1);
    vus += EncreVers(im, 1, T[r], Y[r], 2);
  }
  EXPECT_EQ(vus, 16);
  int px0, py0, px1, py1;
  // WindowRT turns values into pixels through world 1 and returns them in its last two arguments.
  // Row 10 is (1.0, 2.0) and row 39 is (3.9, 7.8); since pixel rows count downwards, the larger x
  // must have the smaller py.
  g.WindowRT(T[10], X[10], 1, px0, py0);
  g.WindowRT(T[39], X[39], 1, px1, py1);
  EXPECT_LT(px0, px1);
  EXPECT_GT(py0, py1);  // x grows upwards
  EXPECT_TRUE(g.LimiteCourbe.Contient(px0, py0));
  // two colours: the options' first two colours of the settings
  EXPECT_GT(Pixels(im, im.rect(), VersQColor(reglagesGraphe().couleurCoord[2]), 30), 20);
  EXPECT_EQ(f->NombreTraces(2), 0);  // hidden graphs are not drawn
}

TEST_F(Fenetre, UnDocumentSansDonneesDonneUnGrapheVide) {
  // one variable; then no page at all
  Ajoute("t", "s");
  // With t alone there is an abscissa but nothing to plot against it, so the graph must stay
  // invalid and without curves while keeping the default options.
  Page(5, [](TcodeGrandeur, int r) { return r; });
  Ouvre();
  EXPECT_FALSE(G().grapheOK);
  EXPECT_EQ(G().courbes.Count(), 0);
  EXPECT_EQ(G().OptionGraphe, reglagesGraphe().OptionGrapheDefaut);
  Image(1, "une-variable");
  // The window is destroyed before the context it draws from is reset; Ouvre then builds a new one
  // over a document with no page.
  f.reset();
  ResetContexte();
  Ouvre();
  EXPECT_EQ(f->NombreTraces(1), 0);
  EXPECT_EQ(G().courbes.Count(), 0);
}

TEST_F(Fenetre, DesReglagesNommantDesGrandeursDisparuesRetombentSurLeGrapheParDefaut) {
  Document();
  Ouvre();
  TgrapheVex& g = G();
  g.coordonnee[1].nomY = "z";
  g.coordonnee[1].nomX = "u";
  g.coordonnee[2].nomY = "w";
  // The names were changed directly in the settings, so the graph has to be told by hand: gmXY
  // marks the coordinates as changed before the redraw is requested.
  g.modif.ajoute(gmXY);
  f->RedessineGraphe(1);
  Peint();
  // No ordinate name could be resolved, so the whole default graph is rebuilt, with y back in its
  // own world, instead of the settings being dropped one at a time.
  EXPECT_EQ(g.NbreOrdonnee, 2);
  EXPECT_EQ(g.coordonnee[1].nomY, "x");
  EXPECT_EQ(g.coordonnee[2].nomY, "y");
  EXPECT_EQ(g.coordonnee[2].iMondeC, 2);
}

TEST_F(Fenetre, UneVariableLongitudeDonneUnGraphePolaire) {
  const TcodeGrandeur lon = Ajoute("Longitude", "rad");
  const TcodeGrandeur d = Ajoute("Distance", "m");
  // The angle runs from 0 to 0.2·29 = 5.8 rad, a little less than a full turn, and the distance
  // from 1 to 3.9.
  Page(30, [&](TcodeGrandeur c, int r) { return c == lon ? 0.2 * r : 1 + 0.1 * r; });
  Ouvre();
  TgrapheVex& g = G();
  // An unknown name and an empty one leave no usable ordinate, which forces the default graph to
  // be chosen again at the next redraw.
  g.coordonnee[1].nomY = "nulle";
  g.coordonnee[2].nomY.clear();
  g.modif.ajoute(gmXY);
  f->RedessineGraphe(1);
  Image(1, "polaire");
  EXPECT_TRUE(g.OptionGraphe.contient(OgPolaire));
  EXPECT_TRUE(g.OptionGraphe.contient(OgOrthonorme));
  EXPECT_EQ(g.coordonnee[1].nomX, "Longitude");
  EXPECT_EQ(g.coordonnee[1].nomY, "Distance");
  EXPECT_EQ(g.coordonnee[1].Trace, TsetTrace{trPoint});
  EXPECT_EQ(reglagesGraphe().taillePoint, 4);
  EXPECT_EQ(g.NbreOrdonnee, 1);
  (void)d;
}

TEST_F(Fenetre, UnAxeLogSurDesValeursNegativesPrevientUneFois) {
  Document();
  Ouvre();
  // World 2 is the one that holds y, so x in world 1 keeps its linear scale.
  G().monde[2].Graduation = gLog;  // y holds negative values
  G().modif.ajoute(gmXY);
  f->RedessineGraphe(1);
  Peint();
  // Pending events are run before counting, so that a message delayed to the event loop is counted
  // too.
  QApplication::processEvents();
  const auto& e = dialoguesParDefaut().erreurs;
  EXPECT_EQ(std::count(e.begin(), e.end(), std::string(MsgLogImpossible)), 1);
  f->RedessineGraphe(1);
  Peint();
  QApplication::processEvents();
  // The error list is not cleared in between, so a count still at 1 means that the second drawing
  // added no warning.
  EXPECT_EQ(std::count(e.begin(), e.end(), std::string(MsgLogImpossible)), 1);
}

// The change notices, code by code: what they leave in graph 1's modification set (read by a paint hook before
// it is emptied), what they show and what they post.
TEST_F(Fenetre, NoticesDeChangement) {
  Document();
  Ouvre();
  // The panel is opened first so that the check after the reset, which expects it closed, proves
  // something.
  f->AfficheModelisation(true);
  Peint();
  struct Cas {
    int code;
    TsetModifGraphe modif;  // after the reaction, before the common tail redraws
    bool redessine;
  };
  const Cas cas[] = {
      {majModele, {gmXY, gmValeurModele}, true},
      {majGrandeur, {gmXY}, true},
      {majValeur, {gmXY, gmValeurs}, true},
      {majFichier, {gmXY}, false},  // not loading: nothing more
      {majPageCourante, {gmXY, gmPage, gmValeurModele}, true},
      {majPages, {gmXY, gmPage, gmValeurModele}, true},
      {majSupprPage, {gmXY, gmPage, gmValeurModele}, true},
      {8, {gmXY}, true},
      {majTri, {gmXY}, false},  // the window is the active one
      {majPolice, {}, false},
      {11, {gmXY}, true},
      {majIncertitude, {gmXY, gmValeurs}, true},
      {13, {gmXY}, true},
      {majPointCourant, {gmXY}, false},
      {majUniteVariab, {gmXY}, true},
      {16, {gmXY, gmValeurs}, true},
      {17, {gmXY}, true},
      {majModeleParam, {gmXY}, true},
      {majUniteParam, {gmXY}, true},
      {majPointsGraphe, {gmValeurs}, true},
      {21, {gmXY}, true},
      {majNomGrandeur, {gmXY}, true},
      {majSupprPoints, {gmValeurs}, true},
      {majPagesActives, {gmXY, gmOptions}, true},
      {majPreferences, {}, false},
      {majGroupePages, {gmXY, gmOptions, gmValeurModele}, true},
      {majOptionsGraphe, {gmXY}, true},
      {majOrigine, {gmXY, gmValeurs}, true},
      {majAvantPage, {}, false},
      {majValeurParam, {gmXY, gmValeurs}, true},
      {majDerivee, {gmEquivalence}, true},
  };
  for (const Cas& k : cas) {
    // Flushes whatever the previous case left to draw; otherwise that drawing could be counted for
    // this notice.
    Peint();
    G().modif = {};
    const int avant = f->NombreTraces(1);
    f->messagesPostes.clear();
    f->WMVexMaj(k.code, 0);
    // Read straight after the call and before Peint, while the set still holds what the notice put
    // there.
    EXPECT_EQ(G().modif, k.modif) << k.code;
    Peint();
    // Compares with "greater than", so a notice may cause more than one drawing without failing.
    EXPECT_EQ(f->NombreTraces(1) > avant, k.redessine) << k.code;
    EXPECT_TRUE(f->messagesPostes.empty()) << k.code;  // no model computed: nothing to fit
  }
  // the reset: nothing left, nothing drawn until the next document
  f->WMVexMaj(majRaz, 0);
  EXPECT_TRUE(f->majFichierEnCours);
  EXPECT_FALSE(f->PanneauModeleOuvert());
  EXPECT_TRUE(f->memoModele->toPlainText().isEmpty());
  EXPECT_EQ(f->nbreGraphe, UnGr);
}

TEST_F(Fenetre, UnePageCalculeeDemandeLAjustementDesAutres) {
  Document();
  Ouvre();
  // The line fits both pages exactly but with different results: a = 2 on page 1, a = 3 on page 2,
  // and b = 0 on both. A fit of one page therefore cannot serve for the other.
  f->memoModele->setPlainText("x(t)=a*t+b");
  f->AfficheModelisation(true);
  f->LanceAjustement(true);
  ASSERT_TRUE(ctx().page(1).ModeleCalcule);
  // Drops what the first fit may have posted, as the comparison below expects exactly one message.
  f->messagesPostes.clear();
  // The context changes page before the notice is sent: the notice carries no page number, its
  // second argument being 0.
  ctx().pageCourante = 2;
  f->WMVexMaj(majPageCourante, 0);
  EXPECT_EQ(f->messagesPostes, (std::vector<std::pair<int, int>>{{WM_VexCalculGraphe, 3}}));
  // The fit of page 2 is posted, not done inside the notice, so the event loop has to run before
  // its result can be checked.
  QApplication::processEvents();
  EXPECT_TRUE(ctx().page(2).ModeleCalcule);
}

TEST_F(Fenetre, Dispositions) {
  Document();
  Ouvre();
  const struct {
    TnbreGraphe n;
    bool bis, ter;
  } cas[] = {{DeuxGrVert, true, false}, {DeuxGrHoriz, false, true}, {UnGr, false, false}};
  // The order matters: going from side by side to one below the other must hide graph 2 as well as
  // show graph 3, and the last case must hide both.
  for (const auto& k : cas) {
    // Graph 2 is made current beforehand, so that finding graph 1 current afterwards shows that
    // the change of layout did it.
    f->SetGrapheCourant(2);
    f->DeuxGraphesClick(k.n);
    Peint();
    EXPECT_EQ(f->indexGrCourant, 1);
    EXPECT_EQ(f->GrapheCourant, &G(1));
    EXPECT_EQ(f->PanelBis->isVisible(), k.bis);
    EXPECT_EQ(f->PaintBox[2]->isVisible(), k.bis);
    EXPECT_EQ(f->PaintBox[3]->isVisible(), k.ter);
    if (k.bis) {
      EXPECT_NEAR(f->PaintBox[2]->width(), f->PaintBox[1]->width(), 4);
      EXPECT_GT(f->NombreTraces(2), 0);
      Rendu(*f, "disposition-cote");
    }
    if (k.ter) {
      EXPECT_NEAR(f->PaintBox[3]->height(), f->PaintBox[1]->height(), 4);
      Rendu(*f, "disposition-dessous");
    }
  }
  // a click on a graph makes it current
  f->DeuxGraphesClick(DeuxGrVert);
  Peint();
  QTest::mouseClick(f->PaintBox[2], Qt::LeftButton, {}, QPoint(50, 50));
  EXPECT_EQ(f->indexGrCourant, 2);
}

TEST_F(Fenetre, CinqRedimensionnementsUnSeulDessin) {
  Document();
  Ouvre();
  Peint();
  const int avant = f->NombreTraces(1);
  for (int k = 0; k < 5; ++k) {
    f->resize(700 + 20 * k, 500);
    // Lets each new size reach the window separately. The five rounds must finish before the
    // redraw delay runs out, or Sizing would already be false below.
    QApplication::processEvents();
  }
  EXPECT_TRUE(f->Sizing);
  EXPECT_EQ(f->NombreTraces(1), avant);
  // Waits longer than the redraw delay; if that delay is raised to 350 ms or more, this wait has
  // to grow with it.
  QTest_qWait(350);
  QApplication::processEvents();
  EXPECT_FALSE(f->Sizing);
  EXPECT_EQ(f->NombreTraces(1), avant + 1);
}

TEST_F(Fenetre, BarreDesGrandeurs) {
  const TcodeGrandeur a = Ajoute("t", "s");
  std::vector<TcodeGrandeur> v;
  // Seven quantities share one unit, so they would all fit in world 1 and the limit of six
  // settings is what leaves "g" out.
  for (const char* nom : {"a", "b", "c", "d", "e", "f", "g"}) v.push_back(Ajoute(nom, "V"));
  Page(10, [](TcodeGrandeur c, int r) { return c * r; });
  Ouvre();
  TgrapheVex& g = G();
  ASSERT_EQ(g.NbreOrdonnee, 6);  // the default graph: six settings at most
  // a click removes the ordinate it names
  QTest::mouseClick(f->BoutonsGrandeurs[2], Qt::LeftButton);
  Peint();
  EXPECT_EQ(g.NbreOrdonnee, 5);
  for (int i = 1; i <= 5; ++i) EXPECT_NE(g.coordonnee[i].nomY, "b");
  // again: it comes back, last, in the first colour no setting uses (the one "b" had)
  const TColor libre = reglagesGraphe().couleurCoord[2];
  QTest::mouseClick(f->BoutonsGrandeurs[2], Qt::LeftButton);
  Peint();
  EXPECT_EQ(g.NbreOrdonnee, 6);
  EXPECT_EQ(g.coordonnee[6].nomY, "b");
  EXPECT_EQ(g.coordonnee[6].nomX, "t");
  EXPECT_EQ(g.coordonnee[6].iMondeC, 1);
  EXPECT_EQ(g.coordonnee[6].couleur, libre);
  EXPECT_EQ(g.coordonnee[6].Motif, reglagesGraphe().motifCoord[2]);
  // a seventh replaces setting 1; a right click puts it on the right-hand axis
  QTest::mouseClick(f->BoutonsGrandeurs[7], Qt::RightButton);
  Peint();
  EXPECT_EQ(g.NbreOrdonnee, 6);
  // The names are gathered and searched because the place that "g" takes in the list is not part
  // of what is checked.
  const auto ordonnees = [&] {
    std::vector<std::string> r;
    for (int i = 1; i <= g.NbreOrdonnee; ++i) r.push_back(g.coordonnee[i].nomY);
    return r;
  }();
  EXPECT_NE(std::find(ordonnees.begin(), ordonnees.end(), "g"), ordonnees.end());
  EXPECT_EQ(std::find(ordonnees.begin(), ordonnees.end(), "a"), ordonnees.end());
  for (int i = 1; i <= g.NbreOrdonnee; ++i)
    if (g.coordonnee[i].nomY == "g") { EXPECT_EQ(g.coordonnee[i].iMondeC, 2); }
  (void)a;
}

TEST_F(Fenetre, BoiteDesAbscisses) {
  Document();
  Ouvre();
  const int avant = f->NombreTraces(1);
  // Entry 0 is t, the abscissa already in use. The handler is called directly after the index is
  // set from code.
  f->AbscisseCB->setCurrentIndex(0);
  f->AbscisseCBClick();  // the same: nothing
  Peint();
  EXPECT_EQ(f->NombreTraces(1), avant);
  f->AbscisseCB->setCurrentIndex(1);
  f->AbscisseCBClick();
  Peint();
  EXPECT_EQ(G().coordonnee[1].nomX, "x");
  // One choice changes the abscissa of both settings, even that of setting 1, whose ordinate was
  // x.
  EXPECT_EQ(G().coordonnee[2].nomX, "x");
  EXPECT_GT(f->NombreTraces(1), avant);
}

TEST_F(Fenetre, EchelleBloqueeSurvitAUnChangementDeValeurs) {
  Document();
  Ouvre();
  TgrapheVex& g = G();
  // Despite its name, this flag keeps the bounds set just below: x jumps from 0.6 to 1000 at row
  // 3, and world 1 must still run from -50 to 50 until the automatic zoom clears the flag.
  g.useDefault = true;
  g.monde[1].mini = -50;
  g.monde[1].maxi = 50;
  (*ctx().page(1).ValeurVar[x])[3] = 1000;
  f->WMVexMaj(majValeur, 0);
  Peint();
  EXPECT_TRUE(g.useDefault);
  EXPECT_EQ(g.monde[1].mini, -50);
  EXPECT_EQ(g.monde[1].maxi, 50);
  f->ZoomAutoItemClick();
  Peint();
  EXPECT_FALSE(g.useDefault);
  EXPECT_GE(g.monde[1].maxi, 1000);
}

TEST_F(Fenetre, DialoguesDesCoordonneesEtDeLEchelle) {
  Document();
  Ouvre();
  TgrapheVex& g = G();
  // the coordinates dialog edits a copy: cancelled, nothing; OK, the copy applied
  bool reponse = false;
  // The answer is captured by reference, so the same function first cancels and then accepts the
  // same edits.
  f->dialogueCoordonnees = [&](TgrapheVex&, TtransfertGraphe& t, bool&) {
    t.nomY[1] = "y";
    t.iMonde[1] = 2;
    t.optionGr = {OgQuadrillage};
    return reponse;
  };
  QTest::mouseClick(f->CoordonneesBtn, Qt::LeftButton);
  EXPECT_EQ(g.coordonnee[1].nomY, "x");
  reponse = true;
  QTest::mouseClick(f->CoordonneesBtn, Qt::LeftButton);
  Peint();
  EXPECT_EQ(g.coordonnee[1].nomY, "y");
  EXPECT_TRUE(g.OptionGraphe.contient(OgQuadrillage));
  // Accepting also stores the chosen options as the default ones, so later graphs are affected as
  // well as this one.
  EXPECT_EQ(reglagesGraphe().OptionGrapheDefaut, TsetOptionGraphe{OgQuadrillage});
  EXPECT_TRUE(f->orthoAverifier);
  // the manual scale: OK locks world 0, "Echelle Auto." and cancel do not
  int resultat = 2;
  f->dialogueZoomManuel = [&](TgrapheVex&) { return resultat; };
  g.modif = {};
  QTest::mouseClick(f->ZoomManuelBtn, Qt::LeftButton);
  EXPECT_TRUE(g.modif.vide());
  resultat = 7;
  QTest::mouseClick(f->ZoomManuelBtn, Qt::LeftButton);
  EXPECT_TRUE(g.modif.contient(gmEchelle));
  EXPECT_FALSE(g.monde[0].defini);
  Peint();
  resultat = 1;
  QTest::mouseClick(f->ZoomManuelBtn, Qt::LeftButton);
  EXPECT_TRUE(g.monde[0].defini);
}

}  // namespace

TEST_F(Fenetre, LeBoutonCBSuitLeModuleEtNommeLaVitesseEtLaConcentration) {
  Document();
  for (bool module : {false, true}) {
    SCOPED_TRACE(module);
    // The bit is set or cleared before Ouvre so that the window opens with the module in the state
    // under test.
    if (module) reglages().modulesPermis |= 1u << 12;
    else reglages().modulesPermis &= ~(1u << 12);
    Ouvre();
    // isVisibleTo asks whether the button would show if the window did, so the result does not
    // depend on the window being on screen.
    EXPECT_EQ(f->CornishBtn->isVisibleTo(f.get()), module);
    if (!module) continue;
    // Neither name exists in the document. No repaint comes between here and the click, so the
    // names are passed to the host as written, ordinate first and abscissa second.
    f->Graphes[1]->coordonnee[1].nomX = "S";
    f->Graphes[1]->coordonnee[1].nomY = "v";
    f->CornishBtn->click();
    ASSERT_EQ(hote->cornish.size(), 1u);
    EXPECT_EQ(hote->cornish[0], (std::pair<std::string, std::string>{"v", "S"}));
  }
}
