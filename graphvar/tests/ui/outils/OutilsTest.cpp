// The mouse tools of the variables graph driven by real presses, moves, releases, keys and touches on the
// offscreen window: the document, the graph's worlds and the overlay read afterwards.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "FenetreGraphe.h"
#include "data/Sauvegarde.h"
#include "platform/Impression.h"
#include "indicateur/Indicateur.h"
#include "text/Dossiers.h"
#include "graphvar/ui/outils/CurseurDonneesDlg.h"
#include "graphvar/ui/outils/MessagesOutils.h"
#include "graphvar/ui/outils/Outils.h"
#include "graphvar/ui/dialogues/PositionsDlg.h"
#include "graphvar/ui/outils/TangentesTable.h"

namespace {

class Outils : public FenetreGraphe {
protected:
  TcodeGrandeur t = 0, x = 0, y = 0;
  // What a dialog of the tools does when it opens (nothing: cancelled).
  std::function<void(QDialog&)> dialogue;
  std::vector<QString> titres;

  void SetUp() override {
    FenetreGraphe::SetUp();
    dossiers().MethodeTangente = dossiers().MethodeTangenteDialogue = lrEquivalence;
    dossiers().ReticuleData = true;
    reglages().DeriveeNbrePoints = 5;
    // the main window's relay: the current point goes to the quantities window only
    notifieur.relais = [this](int t, intptr_t c) {
      if (f && t != majPointCourant) f->WMVexMaj(t, c);
    };
    autreDialogue = [this](QDialog& d) {
      titres.push_back(d.windowTitle());
      QTimer::singleShot(0, &d, [this, &d] {
        if (dialogue) dialogue(d);
        if (d.isVisible()) d.reject();
      });
    };
  }
  void Document(int n = 40, int pages = 1) {
    t = Ajoute("t", "s");
    x = Ajoute("x", "m");
    y = Ajoute("y", "m");
    for (int p = 1; p <= pages; ++p)
      Page(n, [&](TcodeGrandeur c, int r) { return c == t ? 0.1 * r : c == x ? 2.0 * r + p : 3.0 * r * 0.1 + 1; });
  }
  ToutilsGraphe& O() { return *f->outils; }
  QWidget* B(int i = 1) { return f->PaintBox[i]; }
  QPoint Pixel(double vx, double vy, TindiceMonde m = 1, int i = 1) {
    int px, py;
    G(i).WindowRT(vx, vy, m, px, py);
    return {px, py};
  }
  // The pixel of abscissa v at the top (haut) or the bottom of the plot.
  QPoint Colonne(double v, bool haut, int i = 1) {
    const Trect& r = G(i).LimiteCourbe;
    return {Pixel(v, 0, 1, i).x(), haut ? r.Top + 2 : r.Bottom - 2};
  }
  QPoint Centre(int i = 1) {
    const Trect& r = G(i).LimiteCourbe;
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  void Glisse(QPoint a, QPoint b, int pas = 4, int i = 1, Qt::KeyboardModifiers m = {}) {
    QTest::mousePress(B(i), Qt::LeftButton, m, a);
    for (int k = 1; k <= pas; ++k) QTest::mouseMove(B(i), a + (b - a) * k / pas);
    QTest::mouseRelease(B(i), Qt::LeftButton, m, b);
    QApplication::processEvents();
  }
  // The pointer moved to p (through a neighbour, so that the move is seen even when it stood there).
  void Vers(QPoint p, int i = 1) {
    QTest::mouseMove(B(i), p + QPoint(1, 1));
    QTest::mouseMove(B(i), p);
  }
  void Clic(QPoint p, int i = 1) {
    Vers(p, i);
    QTest::mouseClick(B(i), Qt::LeftButton, {}, p);
    QApplication::processEvents();
  }
  void Touche(int k, Qt::KeyboardModifiers m = {}) {
    QTest::keyClick(f.get(), static_cast<Qt::Key>(k), m);
    QApplication::processEvents();
  }
  void Choisit(Tcurseur t, bool ctrl = false) { O().ChoixCurseurClick(t, ctrl); }
};

// ---------------------------------------------------------------------------------------------------------------
// zoom, axis drags, pan

TEST_F(Outils, ZoomAxesEtDeplacement) {
  Document();
  Ouvre();
  TgrapheVex& g = G();
  const double x0 = g.monde[0].mini, x1 = g.monde[0].maxi;
  // a zoom rectangle without width only returns to selection
  f->ZoomAvantItemClick();
  EXPECT_EQ(f->Curseur, curZoomAv);
  Glisse(Centre(), Centre() + QPoint(0, 40));
  EXPECT_EQ(f->Curseur, curSelect);
  EXPECT_EQ(g.monde[0].mini, x0);
  EXPECT_EQ(g.monde[0].maxi, x1);
  EXPECT_FALSE(f->CurMovePermis);
  // a real one zooms and allows panning
  f->ZoomAvantItemClick();
  const QPoint a = Pixel(1, 10), b = Pixel(3, 4);
  Glisse(a, b);
  Peint();
  EXPECT_NEAR(g.monde[0].mini, 1, 0.02);
  EXPECT_NEAR(g.monde[0].maxi, 3, 0.02);
  EXPECT_TRUE(g.useDefault);
  EXPECT_TRUE(f->CurMovePermis);
  // pan: the graph follows the hand
  const double m0 = g.monde[0].mini, a0 = g.monde[0].a;
  const QPoint c = Centre();
  QTest::mousePress(B(), Qt::LeftButton, {}, c);
  EXPECT_EQ(f->Curseur, curMove);
  QTest::mouseMove(B(), c + QPoint(4, 0));
  EXPECT_EQ(g.monde[0].mini, m0);  // under 9 pixels nothing moves
  QTest::mouseMove(B(), c + QPoint(30, 0));
  EXPECT_NEAR(g.monde[0].mini, m0 - 30 / a0, 1e-9);
  QTest::mouseRelease(B(), Qt::LeftButton, {}, c + QPoint(30, 0));
  EXPECT_EQ(f->Curseur, curSelect);
  // axis ends: under 9 pixels nothing, further the scale changes
  f->ZoomAutoItemClick();
  f->CurMovePermis = false;
  Peint();
  const double maxi = g.monde[0].maxi;
  const int bande = (g.LimiteCourbe.Bottom + g.LimiteFenetre.Bottom) / 2;
  const QPoint droite(g.LimiteCourbe.Right - 120, bande);
  Glisse(droite, droite + QPoint(6, 0), 2);
  EXPECT_EQ(g.monde[0].maxi, maxi);
  EXPECT_EQ(f->Curseur, curSelect);
  Glisse(droite, droite - QPoint(60, 0), 3);
  EXPECT_GT(g.monde[0].maxi, maxi);
  EXPECT_TRUE(g.useDefaultX);
}

// ---------------------------------------------------------------------------------------------------------------
// annotations

TEST_F(Outils, LignesEtTextes) {
  Document();
  Ouvre();
  TgrapheVex& g = G();
  // a line shorter than 3 pixels is refused
  Choisit(curLigne);
  const QPoint p = Centre();
  Glisse(p, p + QPoint(1, 1), 1);
  ASSERT_FALSE(dialoguesParDefaut().erreurs.empty());
  EXPECT_EQ(dialoguesParDefaut().erreurs.back(), MsgLigneGlisser);
  EXPECT_EQ(g.Dessins.Count(), 0);
  EXPECT_EQ(f->Curseur, curSelect);
  // a real one is added where it was dragged
  Choisit(curLigne);
  Glisse(p, p + QPoint(80, -30));
  ASSERT_EQ(g.Dessins.Count(), 1);
  EXPECT_FALSE(g.Dessins[0]->isTexte);
  EXPECT_EQ(g.Dessins[0]->x1i, p.x());
  EXPECT_EQ(g.Dessins[0]->x2i, p.x() + 80);
  // a text: its dialog confirmed adds it, cancelled drops it
  dialogue = [](QDialog& d) {
    if (auto* e = d.findChild<QPlainTextEdit*>()) e->setPlainText("pH = 7");  // an empty text is not kept
    d.accept();
  };
  Choisit(curTexte);
  Clic(p + QPoint(-100, 50));
  ASSERT_EQ(g.Dessins.Count(), 2) << titres.size() << " " << f->Curseur;
  EXPECT_TRUE(g.Dessins[1]->isTexte);
  dialogue = nullptr;
  Choisit(curTexte);
  Clic(p + QPoint(-100, 80));
  EXPECT_EQ(g.Dessins.Count(), 2);
  // the eraser takes the annotation under it, then returns to selection
  Choisit(curEfface);
  Clic(p + QPoint(40, -15));
  EXPECT_EQ(g.Dessins.Count(), 1);
  EXPECT_EQ(f->Curseur, curSelect);
}

// ---------------------------------------------------------------------------------------------------------------
// the eraser

TEST_F(Outils, GommeClicRectangleEtAnnulation) {
  Document(40);
  Ouvre();
  TgrapheVex& g = G();
  Tpage& page = ctx().page(1);
  // a click takes the nearest row of the first curve
  Choisit(curEfface);
  Clic(Pixel(0.5, 11));  // row 5 of x = 2r + 1
  EXPECT_EQ(page.nmes(), 39);
  EXPECT_EQ((*page.ValeurVar[x])[5], 13);
  EXPECT_EQ(f->Curseur, curSelect);  // without Ctrl, one erase
  // with Ctrl the eraser stays; a rectangle takes the rows whose x and t lie inside, after the question
  Choisit(curEfface, true);
  std::vector<double> avant(page.ValeurVar[x]->begin(), page.ValeurVar[x]->begin() + page.nmes());
  const std::vector<double> tAvant(page.ValeurVar[t]->begin(), page.ValeurVar[t]->begin() + page.nmes());
  const QPoint a = Pixel(1.05, 60), b = Pixel(2.05, 20);
  double t1, x1v, t2, x2v;
  Peint();
  Glisse(a, b);
  g.MondeRT(a.x(), a.y(), 1, t1, x1v);
  g.MondeRT(b.x(), b.y(), 1, t2, x2v);
  EXPECT_EQ(f->Curseur, curEfface);
  // the reference: numpy's boolean mask over the same columns and rectangle
  const Sortie s = Python(
      "import numpy as np,sys\n"
      "a=np.array([float(v) for v in sys.argv[1].split()]);t=np.array([float(v) for v in sys.argv[2].split()])\n"
      "t1,t2,x1,x2=map(float,sys.argv[3:7])\n"
      "m=(t>min(t1,t2))&(t<max(t1,t2))&(a>min(x1,x2))&(a<max(x1,x2))\n"
      "print(' '.join(repr(v) for v in a[~m]))\n",
      {[&] {
         QStringList l;
         for (double v : avant) l << QString::number(v, 'g', 17);
         return l.join(' ');
       }(),
       [&] {
         QStringList l;
         for (double v : tAvant) l << QString::number(v, 'g', 17);
         return l.join(' ');
       }(),
       QString::number(t1, 'g', 17), QString::number(t2, 'g', 17), QString::number(x1v, 'g', 17),
       QString::number(x2v, 'g', 17)});
  ASSERT_EQ(s.code, 0) << s.texte.toStdString();
  const QStringList restes = s.texte.trimmed().split(' ', Qt::SkipEmptyParts);
  ASSERT_EQ(page.nmes(), restes.size());
  ASSERT_LT(page.nmes(), 39);
  for (int r = 0; r < page.nmes(); ++r) EXPECT_EQ((*page.ValeurVar[x])[r], restes[r].toDouble()) << r;
  // undo brings the rows back
  const int reste = page.nmes();
  ASSERT_TRUE(AnnuleDerniereSuppression());
  EXPECT_EQ(ctx().page(1).nmes(), 39);
  EXPECT_GT(39, reste);
  // on an empty page nothing happens
  Tpage& p = ctx().page(1);
  p.SetNmes(0);
  Glisse(a, b);
  EXPECT_EQ(p.nmes(), 0);
  O().SetCurseur(curSelect);
}

TEST_F(Outils, GommeSurToutesLesPagesActives) {
  Document(40, 2);
  for (int p = 1; p <= 2; ++p) ctx().page(p).Active = true;
  Ouvre();
  G().superposePage = true;
  f->RedessineGraphe(1);
  Peint();
  Choisit(curEfface);
  Glisse(Colonne(1.05, true), Colonne(2.05, false));
  // the page's rows confirmed, then the other pages asked once, then their rows confirmed
  const auto& q = dialoguesParDefaut().questions;
  EXPECT_EQ(std::count(q.begin(), q.end(), std::string(MsgToutesPages)), 1);
  EXPECT_LT(ctx().page(1).nmes(), 40);
  EXPECT_LT(ctx().page(2).nmes(), 40);
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------------------------------------------
// fit bounds

TEST_F(Outils, BornesParRectangle) {
  Document(40);
  Ouvre();
  f->AfficheModelisation(true);
  f->RemplaceLignesModele({"x(t)=a*t+b"});
  f->ValideModele();
  ASSERT_EQ(ctx().NbreModele, 1) << ctx().MessageErreur;
  Peint();
  Tpage& page = ctx().page(1);
  TgrapheVex& g = G();
  struct Cas {
    int interval;
    double t1, t2;  // the rectangle's abscissas; its ordinates hold every row
    int debut, fin;  // the interval afterwards
    bool choix;      // the model choice opened on its manual page
  } cas[] = {
      {1, 1.05, 2.05, 11, 20, false},
      {1, 3.95, 4.02, 11, 20, false},  // no row inside: nothing changes
      {2, 0.55, 1.55, 6, 15, true},  // a new interval after the only model
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.interval);
    int choisi = 0;
    dialogue = [&](QDialog& d) {
      // the model choice, on its manual page
      if (auto* onglets = d.findChild<QTabWidget*>("PageControl")) {
        EXPECT_EQ(onglets->currentIndex(), 0);
        choisi = c.interval;
      }
    };
    const auto actifs = [&] {
      std::vector<bool> a;
      for (int r = 0; r < page.nmes(); ++r) a.push_back(page.getPointActif(r));
      return a;
    }();
    const std::array<int, 5> debut = page.Debut, fin = page.Fin;
    f->BorneActive = c.interval;
    O().SetCurseur(curBornes);
    Glisse(Colonne(c.t1, true), Colonne(c.t2, false));
    EXPECT_EQ(f->Curseur, curSelect);
    EXPECT_EQ(page.Debut[c.interval], c.debut);
    EXPECT_EQ(page.Fin[c.interval], c.fin);
    EXPECT_EQ(choisi, c.choix ? c.interval : 0);
    if (c.t1 > 3.9) {
      EXPECT_EQ(page.Debut, debut);
      EXPECT_EQ(page.Fin, fin);
      for (int r = 0; r < page.nmes(); ++r) EXPECT_EQ(page.getPointActif(r), actifs[r]) << r;
      EXPECT_EQ(TextePanneau(f->HeaderXY, 0), QString::fromUtf8(MsgAucunPointBornes));
    } else if (c.interval == 1) {
      // interval 1 of a small page: the rows outside become inactive
      for (int r = 0; r < page.nmes(); ++r) EXPECT_EQ(page.getPointActif(r), r >= 11 && r <= 20) << r;
    }
  }
  (void)g;
}

// ---------------------------------------------------------------------------------------------------------------
// origin of the abscissa

TEST_F(Outils, OrigineDeLAbscisse) {
  Document(40);
  Ouvre();
  Tpage& page = ctx().page(1);
  const std::vector<double> tAvant(page.ValeurVar[t]->begin(), page.ValeurVar[t]->begin() + 40);
  // the dialog offers both buttons; Yes shifts the column itself
  QStringList boutons;
  dialogue = [&](QDialog& d) {
    boutons.clear();
    for (auto* b : d.findChildren<QPushButton*>()) boutons << b->text();
    Rendu(d, "origine");
    d.findChild<QPushButton*>("TempsCourantBtn")->click();
  };
  O().OrigineBtnClick();
  EXPECT_EQ(f->Curseur, curOrigine);
  EXPECT_EQ(dialoguesParDefaut().informations.back(), MsgPlacerOrigine);
  QTest::mouseMove(B(), Pixel(1.0, 20));
  EXPECT_EQ(O().XorigineInt, Pixel(1.0, 20).x());
  const QImage im = Image(1, "origine-ligne");
  EXPECT_GT(Pixels(im, QRect(O().XorigineInt - 1, 0, 3, im.height()), Qt::red, 60), im.height() / 3);
  QTest::mouseClick(B(), Qt::LeftButton, {}, Pixel(1.0, 20));
  QApplication::processEvents();
  EXPECT_EQ(f->Curseur, curSelect);
  EXPECT_TRUE(boutons.contains("Change l'origine de t"));
  EXPECT_TRUE(boutons.contains("Crée t0=t-δt"));
  const double t0 = f->xOrigine;
  EXPECT_NEAR(t0, 1.0, 0.02);
  for (int r = 0; r < 40; ++r) EXPECT_EQ((*page.ValeurVar[t])[r], tAvant[r] - t0) << r;
  // No creates t0 = t - δt with δt the origin, compiled
  dialogue = [&](QDialog& d) { d.findChild<QPushButton*>("NouveauTempsBtn")->click(); };
  O().OrigineBtnClick();
  QTest::mouseClick(B(), Qt::LeftButton, {}, Pixel(2.0, 20));
  QApplication::processEvents();
  const TcodeGrandeur cte = IndexNom("δt"), var = IndexNom("t0");
  ASSERT_NE(cte, grandeurInconnue);
  ASSERT_NE(var, grandeurInconnue);
  EXPECT_EQ(page.ValeurConst[cte], f->xOrigine);
  ASSERT_NE(grandeur(var)->fonct->calcul, nullptr);
  for (int r = 0; r < 40; ++r) EXPECT_EQ((*page.ValeurVar[var])[r], (*page.ValeurVar[t])[r] - f->xOrigine) << r;
  EXPECT_EQ(hote->lignes.back(), "t0=t-δt");
  // refusals: a computed abscissa, superposed pages
  grandeur(t)->fonct->genreC = g_fonction;
  O().OrigineBtnClick();
  EXPECT_EQ(f->Curseur, curSelect);
  EXPECT_EQ(dialoguesParDefaut().erreurs.back(), MsgOrigineExp);
  grandeur(t)->fonct->genreC = g_experimentale;
  G().superposePage = true;
  O().OrigineBtnClick();
  EXPECT_EQ(f->Curseur, curSelect);
  EXPECT_EQ(dialoguesParDefaut().erreurs.back(), MsgUnePage);
}

// ---------------------------------------------------------------------------------------------------------------
// gestures

TEST_F(Outils, PincementEtGlissementAuDoigt) {
  Document(40);
  Ouvre();
  TgrapheVex& g = G();
  QPointingDevice* ecran = QTest::createTouchDevice();
  const QPoint c = Centre();
  const double largeur = g.monde[0].maxi - g.monde[0].mini;
  // a pinch of 80 pixels changes the scale by the engine's rule and keeps the user's scale
  QTest::touchEvent(B(), ecran).press(0, c - QPoint(30, 0)).press(1, c + QPoint(30, 0));
  QTest::touchEvent(B(), ecran).move(0, c - QPoint(50, 0)).move(1, c + QPoint(50, 0));
  QTest::touchEvent(B(), ecran).move(0, c - QPoint(70, 0)).move(1, c + QPoint(70, 0));
  QTest::touchEvent(B(), ecran).release(0, c - QPoint(70, 0)).release(1, c + QPoint(70, 0));
  QApplication::processEvents();
  EXPECT_TRUE(g.useDefault);
  EXPECT_NE(g.monde[0].maxi - g.monde[0].mini, largeur);
  // a small pinch (under the engine's threshold) changes nothing
  f->RedessineGraphe(1);
  Peint();
  const double m0 = g.monde[0].mini, m1 = g.monde[0].maxi;
  QTest::touchEvent(B(), ecran).press(0, c - QPoint(30, 0)).press(1, c + QPoint(30, 0));
  QTest::touchEvent(B(), ecran).move(0, c - QPoint(33, 0)).move(1, c + QPoint(33, 0));
  QTest::touchEvent(B(), ecran).release(0, c - QPoint(33, 0)).release(1, c + QPoint(33, 0));
  f->RedessineGraphe(1);
  Peint();
  EXPECT_EQ(g.monde[0].mini, m0);
  EXPECT_EQ(g.monde[0].maxi, m1);
  // one finger with the modelling panel closed: the fit bounds of interval 1
  f->ZoomAutoItemClick();
  Peint();
  const QPoint a = Colonne(1.05, true), b = Colonne(2.05, false);
  QTest::touchEvent(B(), ecran).press(0, a);
  QTest::touchEvent(B(), ecran).move(0, (a + b) / 2);
  QTest::touchEvent(B(), ecran).move(0, b);
  QTest::touchEvent(B(), ecran).release(0, b);
  QApplication::processEvents();
  EXPECT_EQ(ctx().page(1).Debut[1], 11);
  EXPECT_EQ(ctx().page(1).Fin[1], 20);
  // an invalid graph ignores them
  g.grapheOK = false;
  const std::array<int, 5> debut = ctx().page(1).Debut;
  O().Geste(1, 260, 1, a.x(), a.y(), 0);
  O().Geste(1, 260, 3, b.x() + 50, b.y(), 0);
  EXPECT_EQ(ctx().page(1).Debut, debut);
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------------------------------------------
// reticles

TEST_F(Outils, ReticuleLibreCycleEtEcarts) {
  Document(40);
  Ouvre();
  TgrapheVex& g = G();
  Choisit(curReticule);
  EXPECT_EQ(dossiers().MethodeTangente, lrReticule);
  EXPECT_EQ(g.cCourant, 1);
  const QPoint p1 = Pixel(1, 20), p2 = Pixel(3, 60);
  Vers(p1);
  EXPECT_EQ(g.CurseurOsc[1].xi, p1.x());
  EXPECT_TRUE(O().LabelX->isVisible()) << O().LabelX->text().toStdString();
  EXPECT_TRUE(O().LabelX->text().startsWith("t=")) << O().LabelX->text().toStdString();
  EXPECT_TRUE(f->LabelY->text().startsWith("x=")) << f->LabelY->text().toStdString();
  EXPECT_FALSE(O().LabelDeltaX->isVisible());
  // the moving cursor goes 1 -> 2 -> 3 -> 1
  std::vector<int> suite;
  for (int k = 0; k < 3; ++k) {
    QTest::mouseClick(B(), Qt::LeftButton, {}, p1);
    suite.push_back(g.cCourant);
  }
  EXPECT_EQ(suite, (std::vector<int>{2, 3, 1}));
  QTest::mouseClick(B(), Qt::LeftButton, {}, p1);
  QTest::mouseMove(B(), p2);
  EXPECT_TRUE(O().LabelDeltaX->isVisible());
  EXPECT_TRUE(O().mesureDelta);
  EXPECT_NEAR(g.valeurCurseur[3], 2, 0.02);  // Δt of the two cursors
  EXPECT_TRUE(O().LabelDeltaX->text().startsWith(QString::fromUtf8("Δt=")));
  EXPECT_TRUE(O().LabelDeltaY->text().startsWith(QString::fromUtf8("Δx=")));
  const QImage im = Image(1, "reticule-libre");
  EXPECT_TRUE(EncreVers(im, 1, 3, 60, 1, 1));
  // a logarithmic ordinate gives the ratio, a decibel one 20 log10 of it
  struct Cas {
    Tgraduation gr;
    double mini, maxi;  // of the world, as it stores them
    const char* debut;
    double attendu;
  } cas[] = {{gLog, 0, 2, "÷x=", 3.0}, {gdB, 0, 40, "Δx=", 20 * std::log10(3.0)}};
  for (const Cas& c : cas) {
    g.monde[1].Graduation = c.gr;
    g.monde[1].mini = c.mini;
    g.monde[1].maxi = c.maxi;
    g.useDefault = true;
    g.modif.ajoute(gmEchelle);
    f->RedessineGraphe(1);
    Peint();
    // cursor 1 fixed at x = 10, cursor 2 moving at x = 30
    int ax, ay, bx, by;
    g.WindowRT(1, 10, 1, ax, ay);
    g.WindowRT(3, 30, 1, bx, by);
    g.cCourant = 1;
    QTest::mouseMove(B(), QPoint(ax, ay));
    QTest::mouseClick(B(), Qt::LeftButton, {}, QPoint(ax, ay));
    ASSERT_EQ(g.cCourant, 2);
    QTest::mouseMove(B(), QPoint(bx, by));
    EXPECT_TRUE(O().LabelDeltaY->text().startsWith(QString::fromUtf8(c.debut))) << O().LabelDeltaY->text().toStdString();
    EXPECT_NEAR(g.valeurCurseur[4], c.attendu, 0.05 * c.attendu) << c.debut;
  }
  g.monde[1].Graduation = gLin;
  // Escape ends the reticle
  Touche(Qt::Key_Escape);
  EXPECT_EQ(f->Curseur, curSelect);
}

TEST_F(Outils, ReticuleDonneesAuClavier) {
  Document(50);
  Ouvre();
  TgrapheVex& g = G();
  dialogue = [](QDialog& d) {
    Rendu(d, "curseur-donnees");
    d.findChild<QPushButton*>("OKBtn")->click();
  };
  Choisit(curReticuleData);
  ASSERT_EQ(f->Curseur, curReticuleData);
  EXPECT_EQ(titres.back(), QString::fromUtf8(TxtCurseurDonnees));
  Peint();
  ASSERT_GE(g.CurseurOsc[4].indexCourbe, 0);
  QTest::mouseMove(B(), Pixel(2.5, 51));
  struct Cas {
    int touche, depuis, attendu;
  } cas[] = {{Qt::Key_End, 10, 49}, {Qt::Key_Home, 30, 0}, {Qt::Key_PageDown, 45, 49}, {Qt::Key_PageUp, 5, 0},
             {Qt::Key_Right, 7, 8},  {Qt::Key_Left, 7, 6},  {Qt::Key_PageDown, 20, 30}, {Qt::Key_Return, 12, 12}};
  for (const Cas& c : cas) {
    g.cCourant = 4;
    g.SetSegmentReal(c.depuis);
    QTest::mouseMove(B(), QPoint(g.CurseurOsc[4].xi, g.CurseurOsc[4].yi));
    Touche(c.touche);
    EXPECT_EQ(g.CurseurOsc[4].indexPoint, c.attendu) << c.touche;
    EXPECT_EQ(f->indexPointCourant, c.attendu) << c.touche;
  }
  // keys do nothing with the pointer outside the graph
  QTest::mouseMove(B(), QPoint(-5, -5));
  Touche(Qt::Key_Home);
  EXPECT_EQ(g.CurseurOsc[4].indexPoint, 12);
  // a data-cursor dialog over ordinates without names is cancelled
  for (int k = 1; k <= MaxOrdonnee; ++k) g.coordonnee[k].nomY.clear();
  TReticuleDataDlg d(g, f.get());
  EXPECT_TRUE(d.ListeVar.isEmpty());
  d.OKBtnClick();
  EXPECT_EQ(d.result(), QDialog::Rejected);
}

TEST_F(Outils, EpinglesEtTouchesDeFonction) {
  Document(40);
  ctx().ContientAleatoire = true;
  Ouvre();
  TgrapheVex& g = G();
  Choisit(curReticule);
  const QPoint p = Pixel(2, 41);
  QTest::mouseMove(B(), p);
  // space puts a pin at the mouse, space again at the same place takes it away
  Touche(Qt::Key_Space);
  ASSERT_EQ(g.Equivalences[1].Count(), 1);
  EXPECT_EQ(g.Equivalences[1][0]->ligneRappel, lrReticule);
  Touche(Qt::Key_Space);
  EXPECT_EQ(g.Equivalences[1].Count(), 0);
  // Delete takes a pin near the mouse
  Touche(Qt::Key_Space);
  Touche(Qt::Key_Delete);
  EXPECT_EQ(g.Equivalences[1].Count(), 0);
  // three cursors: gap pins between cursors 1 and 2
  QTest::mouseClick(B(), Qt::LeftButton, {}, p);
  QTest::mouseMove(B(), Pixel(3, 61));
  QTest::mouseClick(B(), Qt::LeftButton, {}, Pixel(3, 61));
  QTest::mouseMove(B(), Pixel(1, 11));
  Touche(Qt::Key_Space);
  ASSERT_EQ(g.Equivalences[1].Count(), 3);
  EXPECT_EQ(g.Equivalences[1][0]->ligneRappel, lrX);
  EXPECT_EQ(g.Equivalences[1][2]->ligneRappel, lrPente);
  // F10 saves the position (its dialog), Escape ends
  Touche(Qt::Key_F10);
  EXPECT_EQ(titres.back(), QString::fromUtf8(TxtSauvePosition));
  Vers(Pixel(1, 11));  // the dialog took the pointer away from the graph
  Touche(Qt::Key_Escape);
  EXPECT_EQ(f->Curseur, curSelect);
  // with the standard tool: Backspace takes pins near the mouse, space inverts the current point, Delete
  // removes its row
  Vers(Pixel(3, 61));
  Touche(Qt::Key_Backspace);
  EXPECT_EQ(g.Equivalences[1].Count(), 0);
  QTest::mouseClick(B(), Qt::LeftButton, {}, Pixel(1, 21));
  ASSERT_EQ(f->indexPointCourant, 10);
  EXPECT_EQ(TextePanneau(f->HeaderXY, 3), QString::fromUtf8(HintSupprDesactive).mid(1));
  Touche(Qt::Key_Space);
  EXPECT_FALSE(ctx().page(1).getPointActif(10));
  Peint();  // the graph drawn again forgets the point
  QTest::mouseClick(B(), Qt::LeftButton, {}, Pixel(1, 21));
  EXPECT_EQ(TextePanneau(f->HeaderXY, 3), QString::fromUtf8(HintSupprActive).mid(1));
  Touche(Qt::Key_Delete);
  EXPECT_EQ(ctx().page(1).nmes(), 39);
  // an annotation current with the standard tool: Delete removes it, not the point
  auto* d = new Tdessin(&g);
  d->isTexte = false;
  d->x1i = 100, d->y1i = 100, d->x2i = 200, d->y2i = 150;
  g.Dessins.Add(d);
  g.DessinCourant = d;
  f->indexPointCourant = 5;
  Touche(Qt::Key_Delete);
  EXPECT_EQ(g.Dessins.Count(), 0);
  EXPECT_EQ(ctx().page(1).nmes(), 39);
  // F9 opens and closes the modelling panel; F2 and F3 take and fit the model; F4 draws again
  Touche(Qt::Key_F9);
  EXPECT_TRUE(f->PanneauModeleOuvert());
  f->RemplaceLignesModele({"x(t)=a*t+b"});
  f->MajBtn->setEnabled(true);
  Touche(Qt::Key_F2);
  EXPECT_TRUE(std::find(f->messagesPostes.begin(), f->messagesPostes.end(), std::make_pair(int(WM_VexCalculGraphe), 1)) !=
              f->messagesPostes.end());
  QApplication::processEvents();
  ASSERT_TRUE(f->etatModele.contient(ModeleDefini));
  Touche(Qt::Key_F3);
  EXPECT_TRUE(ctx().page(1).ModeleCalcule);
  int tirages = 0;
  O().tirage = [&] { ++tirages; };
  Touche(Qt::Key_F4);
  EXPECT_EQ(tirages, 1);
  Touche(Qt::Key_F9);
  EXPECT_FALSE(f->PanneauModeleOuvert());
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------------------------------------------
// tangents

class Dosage : public Outils {
protected:
  TcodeGrandeur V = 0, pH = 0;
  // A strong acid (C = 0.1 mol/L, 10 mL) titrated by a strong base of the same concentration: pH from the charge
  // balance h - Kw/h = (Ca Va - Cb V) / (Va + V), V from 0 to 20 mL by 0.2 mL.
  static double PH(double v) {
    const double Ca = 0.1, Va = 10, Cb = 0.1, Kw = 1e-14;
    const double d = (Ca * Va - Cb * v) / (Va + v);
    const double h = d >= 0 ? (d + std::sqrt(d * d + 4 * Kw)) / 2 : 2 * Kw / (-d + std::sqrt(d * d + 4 * Kw));
    return -std::log10(h);
  }
  void Titrage(int pages = 1) {
    V = Ajoute("V", "mL");
    pH = Ajoute("pH");
    for (int p = 1; p <= pages; ++p) Page(101, [&](TcodeGrandeur c, int r) { return c == V ? 0.2 * r : PH(0.2 * r); });
  }
  // The tangents dialog answered with the method m (0 by click, 1 movable, 2 single).
  void Methode(int m, bool suppr = false) {
    dialogue = [m, suppr](QDialog& d) {
      auto* c = d.findChild<QComboBox*>("TangenteCB");
      if (!c) return;
      c->setCurrentIndex(m);
      d.findChild<QCheckBox*>("SupprCB")->setChecked(suppr);
      Rendu(d, QString("tangentes-dialogue-%1").arg(m));
      // the options: the stoichiometry tab only for the methods, the extension only for a single tangent
      auto* options = d.findChild<QToolButton*>("OptionsBtn");
      options->setChecked(true);
      auto* onglets = d.findChild<QTabWidget*>("OptionsPC");
      EXPECT_TRUE(onglets->isVisible());
      EXPECT_EQ(onglets->isTabVisible(1), m != 2);
      EXPECT_EQ(d.findChild<QComboBox*>("LargeurCB")->isVisibleTo(onglets), m == 2);
      onglets->setCurrentIndex(m == 2 ? 2 : 1);
      Rendu(d, QString("tangentes-options-%1").arg(m));
      options->setChecked(false);
      d.findChild<QPushButton*>("OKBtn")->click();
    };
  }
};

TEST_F(Dosage, TangentesDeplacablesPlaceesSeules) {
  Titrage();
  Ouvre();
  Methode(1);
  Choisit(curEquivalence);
  EXPECT_EQ(titres.back(), QString::fromUtf8(TxtTraceTangentes));
  EXPECT_EQ(f->Curseur, curSelect);  // placed at once, back to selection
  TgrapheVex& g = G();
  ASSERT_NE(IndexNom("derpH"), grandeurInconnue);  // the derivative made through the quantities' lines
  EXPECT_EQ(hote->lignes.back(), "derpH=d(pH)/d(V)");
  ASSERT_GE(g.Equivalences[1].Count(), 1);
  const Tequivalence& e = *g.Equivalences[1][0];
  EXPECT_EQ(e.ligneRappel, lrEquivalenceManuelle);
  // within one row of 10 mL, as the steepest point of numpy's gradient on the same data
  EXPECT_NEAR(e.ve, 10, 0.2 + 1e-9);
  QStringList v, p;
  for (int r = 0; r < 101; ++r) {
    v << QString::number(0.2 * r, 'g', 17);
    p << QString::number(PH(0.2 * r), 'g', 17);
  }
  const Sortie s = Python(
      "import numpy as np,sys\n"
      "v=np.array([float(a) for a in sys.argv[1].split()]);p=np.array([float(a) for a in sys.argv[2].split()])\n"
      "print(repr(v[np.argmax(np.abs(np.gradient(p,v)))]))\n",
      {v.join(' '), p.join(' ')});
  ASSERT_EQ(s.code, 0) << s.texte.toStdString();
  EXPECT_NEAR(e.ve, s.texte.trimmed().toDouble(), 0.2 + 1e-9);
  const double ve = e.ve;
  const QImage im = Image(1, "tangentes-deplacables");
  // drawn, and still there once the graph is drawn again with the derivative made: the recall line of the point
  // at its ordinate, away from the curve
  ASSERT_GE(g.Equivalences[1].Count(), 1);
  EXPECT_EQ(g.Equivalences[1][0]->ve, ve);
  int encre = 0;
  for (double v = 2; v < 8; v += 0.5) encre += EncreVers(im, 1, v, g.Equivalences[1][0]->phe, 1, 2);
  EXPECT_GE(encre, 8);
}

TEST_F(Dosage, TangentesAuClicEtRefus) {
  Titrage(2);
  Ouvre();
  TgrapheVex& g = G();
  // by click: the tool stays, a click near the jump makes an equivalence
  Methode(0);
  Choisit(curEquivalence);
  ASSERT_EQ(f->Curseur, curEquivalence);
  EXPECT_NE(g.UnitePente, nullptr);
  Peint();  // the graph drawn again with the derivative made
  Clic(Pixel(9.6, PH(9.6)));
  ASSERT_EQ(g.Equivalences[1].Count(), 1);
  EXPECT_NEAR(g.Equivalences[1][0]->ve, 10, 0.2 + 1e-9);
  // the reticle menu, then the table of tangents (modal)
  QTest::mouseClick(B(), Qt::RightButton, {}, Centre());
  ASSERT_EQ(O().dernierMenu, O().MenuReticule);
  EXPECT_TRUE(O().tableauXYItemBis->isVisible());
  EXPECT_EQ(O().tableauXYItemBis->text(), QString::fromUtf8(TxtTableauTangentes));
  EXPECT_EQ(O().FinReticuleItem->text(), QString::fromUtf8("Terminez équivalence (ESC)"));
  QStringList lignes;
  dialogue = [&](QDialog& d) {
    auto* t = d.findChild<QTableWidget*>("Tableau");
    if (!t) return;
    for (int r = 0; r < t->rowCount(); ++r)
      lignes << (t->item(r, 0) ? t->item(r, 0)->text() : QString()) + "|" + (t->item(r, 2) ? t->item(r, 2)->text() : QString());
    Rendu(d, "tableau-tangentes");
  };
  O().tableauXYItemBis->trigger();
  EXPECT_EQ(titres.back(), QString::fromUtf8(TxtEquivalence));
  ASSERT_EQ(lignes.size(), 4);
  EXPECT_TRUE(lignes[0].startsWith("V|derpH")) << lignes[0].toStdString();
  // tangents on a logarithmic graduation, or without a left axis, are refused
  Methode(0);
  g.monde[0].Graduation = gLog;
  O().SetCurseur(curSelect);
  Choisit(curEquivalence);
  EXPECT_EQ(f->Curseur, curSelect);
  EXPECT_EQ(dialoguesParDefaut().erreurs.back(), MsgNonLineaire);
  g.monde[0].Graduation = gLin;
  Tgrandeur* axe = g.monde[1].Axe;
  g.monde[1].Axe = nullptr;
  Choisit(curEquivalence);
  EXPECT_EQ(f->Curseur, curSelect);
  EXPECT_EQ(dialoguesParDefaut().erreurs.back(), MsgAxeGauche);
  g.monde[1].Axe = axe;
  // a single tangent: the tool starts, the dialog showed its extension
  Methode(2);
  Choisit(curEquivalence);
  EXPECT_EQ(f->Curseur, curEquivalence);
  EXPECT_EQ(dossiers().MethodeTangente, lrTangente);
  O().SetCurseur(curSelect);
  // "Trier" orders the tangents by abscissa on every page, not only the current one
  for (int p = 1; p <= 2; ++p) {
    g.Equivalences[p].Clear();
    for (double ve : {12.0, 3.0, 7.0}) {
      auto* e = new Tequivalence(&g);
      e->ve = ve;
      g.Equivalences[p].Add(e);
    }
  }
  O().TableauTangentes().TriBtnClick();
  for (int p = 1; p <= 2; ++p)
    EXPECT_EQ((std::vector<double>{g.Equivalences[p][0]->ve, g.Equivalences[p][1]->ve, g.Equivalences[p][2]->ve}),
              (std::vector<double>{3, 7, 12}));
  // comments typed in the table go into the recall lines when it closes
  g.Equivalences[1].Clear();
  auto* pin = new Tequivalence(&g);
  pin->ligneRappel = lrReticule;
  pin->ve = 4;
  g.Equivalences[1].Add(pin);
  dossiers().MethodeTangente = lrReticule;
  dialogue = [&](QDialog& d) {
    auto* t = d.findChild<QTableWidget*>("Tableau");
    if (t) t->setItem(2, 2, new QTableWidgetItem("virage"));
  };
  O().TableauXYItemClick();
  EXPECT_EQ(g.Equivalences[1][0]->commentaire, "virage");
  // "Vider tableau" empties the lists
  O().ViderXYItemClick();
  EXPECT_EQ(g.Equivalences[1].Count(), 0);
}

// ---------------------------------------------------------------------------------------------------------------
// model values, saved positions, menus

TEST_F(Outils, ValeursModeliseesDansLeTableau) {
  Document(40);
  Ouvre();
  f->AfficheModelisation(true);
  f->RemplaceLignesModele({"x(t)=a*t+b"});
  f->ValideModele();
  f->LanceAjustement(true);
  Peint();
  ASSERT_TRUE(ctx().page(1).ModeleCalcule);
  Choisit(curModele);
  ASSERT_EQ(f->Curseur, curModele);
  TCurseurModeleDlg& d = O().TableauTangentes();
  ASSERT_TRUE(d.isVisible());  // modeless for the model values
  EXPECT_EQ(d.windowTitle(), QString::fromUtf8(TxtValeursModelisees));
  QTableWidget* t = d.Tableau;
  ASSERT_GE(t->rowCount(), 3);
  // X -> Y: x = 20 t + 1
  t->setItem(2, 0, new QTableWidgetItem("1,5"));
  t->setCurrentCell(2, 0);
  QTest::keyClick(t, Qt::Key_Return);
  ASSERT_NE(t->item(2, 1), nullptr);
  EXPECT_NEAR(t->item(2, 1)->text().replace(',', '.').toDouble(), 31, 1e-6);
  // Y -> X, on the model's curve
  t->setItem(3, 1, new QTableWidgetItem("41"));
  t->setCurrentCell(3, 1);
  QTest::keyClick(t, Qt::Key_Return);
  ASSERT_NE(t->item(3, 0), nullptr);
  EXPECT_NEAR(t->item(3, 0)->text().replace(',', '.').toDouble(), 2, 1e-3);
  ASSERT_EQ(G().Equivalences[1].Count(), 2);
  EXPECT_EQ(G().Equivalences[1][1]->ligneRappel, lrXdeY);
  EXPECT_NEAR(G().Equivalences[1][1]->ve, 2, 1e-3);
  Rendu(d, "tableau-valeurs");
  // the axes menu names the table after its first line
  QTest::mouseClick(B(), Qt::RightButton, {}, Centre());
  EXPECT_EQ(O().TableauXYItem->text(), QString::fromUtf8(TxtTableauValeurs));
  EXPECT_EQ(O().ViderXYItem->text(), QString::fromUtf8(TxtRazValeurs));
  d.close();
}

TEST_F(Outils, PositionEnregistreeEnConstantes) {
  Document(40);
  Ouvre();
  TgrapheVex& g = G();
  Choisit(curReticule);
  Vers(Pixel(1.5, 31));
  int ouvertures = 0;
  dialogue = [&](QDialog& d) {
    auto* l = d.findChild<QListWidget*>("ParamListBox");
    if (!l) return;
    ++ouvertures;
    if (ouvertures == 1) Rendu(d, "sauve-position");
    d.findChild<QPushButton*>("OKBtn")->click();
  };
  O().SavePosItemClick();
  const TcodeGrandeur t0 = IndexNom("t0"), x0 = IndexNom("x0");
  ASSERT_NE(t0, grandeurInconnue);
  ASSERT_NE(x0, grandeurInconnue);
  EXPECT_TRUE(grandeur(t0)->isCurseur);
  EXPECT_EQ(grandeur(x0)->optionCurseur, coY);
  EXPECT_EQ(grandeur(t0)->nomUnite(), "s");
  EXPECT_NEAR(ctx().page(1).ValeurConst[t0], 1.5, 0.02);
  const int n = ctx().NbGrandeurs;
  // again elsewhere: the same constants, new values
  Vers(Pixel(2.5, 51));
  O().SavePosItemClick();
  EXPECT_EQ(ctx().NbGrandeurs, n);
  EXPECT_NEAR(ctx().page(1).ValeurConst[t0], 2.5, 0.02);
  // a name that cannot be used keeps the dialog open with "Nom vide"
  TSavePositionDlg dlg(f.get());
  dlg.curseur = curReticule;
  dlg.graphe = &g;
  dlg.nomX = "t";
  dlg.nomY = "x";
  dlg.Ouvre();
  dlg.ParamListBox->item(0)->setCheckState(Qt::Unchecked);
  dlg.ParamListBox->item(1)->setCheckState(Qt::Checked);
  dlg.edit[1]->setText("2 x");
  dlg.OKBtnClick();
  EXPECT_EQ(dialoguesParDefaut().erreurs.back(), MsgNomVide);
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  // a full table of quantities: told, nothing made
  while (ctx().NbGrandeurs < MaxGrandeurs) AjouteGrandeurExp("k" + std::to_string(ctx().NbGrandeurs), Constante);
  dlg.edit[1]->setText("nouveau");
  dlg.OKBtnClick();
  EXPECT_EQ(dialoguesParDefaut().erreurs.back(), MsgGrandeursPleines);
  EXPECT_EQ(IndexNom("nouveau"), grandeurInconnue);
}

TEST_F(Outils, MenusDuGraphe) {
  Document(40);
  Ouvre();
  TgrapheVex& g = G();
  ASSERT_EQ(g.NbreOrdonnee, 2);
  // a right click near the second ordinate names it, with two blanks after "de"
  QTest::mouseClick(B(), Qt::RightButton, {}, Pixel(2, 3 * 20 * 0.1 + 1));
  ASSERT_EQ(O().dernierMenu, O().MenuAxes);
  EXPECT_EQ(O().ProprieteCourbe->text(), QString::fromUtf8("Caractéristiques de  y=f(t)"));
  EXPECT_FALSE(O().TableauXYItem->isVisible());
  EXPECT_FALSE(O().SavePosItem->isVisible());
  EXPECT_TRUE(f->IdentAction->isVisible());  // two ordinates to identify
  EXPECT_TRUE(O().MenuAxes->actions().contains(f->IdentAction));
  // the program's own cursors: drawn, each with a visible stroke
  for (int n = 1; n <= 9; ++n) {
    const QCursor c = CurseurProgramme(n);
    const QImage im = c.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(im.isNull()) << n;
    int trait = 0, halo = 0;
    for (int y = 0; y < im.height(); ++y)
      for (int x = 0; x < im.width(); ++x) {
        const QRgb p = im.pixel(x, y);
        if (qAlpha(p) < 128) continue;
        trait += qRed(p) < 60;
        halo += qRed(p) > 200;
      }
    EXPECT_GT(trait, 10) << n;
    EXPECT_GT(halo, 10) << n;
    if (n == 2) im.save("png/curseur-gomme.png");
  }
  Choisit(curEfface);
  EXPECT_EQ(B()->cursor().shape(), Qt::BitmapCursor);
  O().SetCurseur(curSelect);
  // the tool menu hides the model tools without a computed model
  O().CurseurMenuPopup();
  EXPECT_FALSE(O().CurModeleItem->isVisible());
  EXPECT_EQ(O().CurGommesItem->text(), QString::fromUtf8(TxtCurGommes));
  // data reticle: the end item of the reticle menu
  dialogue = [](QDialog& d) { d.findChild<QPushButton*>("OKBtn")->click(); };
  Choisit(curReticuleData);
  QTest::mouseClick(B(), Qt::RightButton, {}, Centre());
  EXPECT_EQ(O().dernierMenu, O().MenuReticule);
  EXPECT_EQ(O().FinReticuleItem->text(), QString::fromUtf8("Terminez réticule données (ESC)"));
  EXPECT_FALSE(O().tableauXYItemBis->isVisible());
  O().FinReticuleItem->trigger();
  EXPECT_EQ(f->Curseur, curSelect);
  // a graph showing an indicator: a right click in its left margin offers the program's indicators
  TlisteIndicateurs liste;
  for (const auto& d : IndicateursDefaut)
    liste.indicateurs.push_back(std::make_unique<Tindicateur>(d.nom, d.pKa, d.dpka, d.couleurBase, d.couleurAcide));
  O().listeIndicateurs = [&] { return &liste; };
  g.indicateur = liste.indicateurs[0].get();
  QTest::mouseClick(B(), Qt::RightButton, {}, QPoint(2, Centre().y()));
  ASSERT_EQ(O().dernierMenu, O().MenuIndicateur);
  ASSERT_EQ(O().MenuIndicateur->actions().size(), 9);
  const QString premier = O().MenuIndicateur->actions()[1]->text();
  EXPECT_TRUE(premier.startsWith(QString::fromUtf8(IndicateursDefaut[1].nom) + " (")) << premier.toStdString();
  O().MenuIndicateur->actions()[1]->trigger();
  EXPECT_EQ(g.indicateur, liste.indicateurs[1].get());
  EXPECT_EQ(ctx().page(1).indicateurP, liste.indicateurs[1].get());
  g.indicateur = nullptr;
  ctx().page(1).indicateurP = nullptr;
  // vector-click mode: a click on a point of a curve drawing vectors turns its vector on, then off
  reglagesGraphe().selectionVecteurs = true;
  Peint();
  g.courbes[0]->trace.ajoute(trVitesse);
  Vers(Pixel(0.5, 11));
  EXPECT_EQ(O().hint, QString::fromUtf8(HintVecteur));
  QTest::mouseClick(B(), Qt::LeftButton, {}, Pixel(0.5, 11));
  EXPECT_TRUE(g.courbes[0]->PointSelect[5]);
  QTest::mouseClick(B(), Qt::LeftButton, {}, Pixel(0.5, 11));
  EXPECT_FALSE(g.courbes[0]->PointSelect[5]);
  reglagesGraphe().selectionVecteurs = false;
  g.courbes[0]->trace.retire(trVitesse);
  // an annotation under the mouse: its menu; deleting a line attached to a text frees the text
  auto* texte = new Tdessin(&g);
  texte->Texte = {"A"};
  auto* ligne = new Tdessin(&g);
  ligne->isTexte = false;
  ligne->Identification = identDroite;
  ligne->x1i = 100, ligne->y1i = 100, ligne->x2i = 300, ligne->y2i = 100;
  ligne->proprietaire = texte;
  texte->sousDessin = ligne;
  texte->TexteLigne = tlPente;
  g.Dessins.Add(texte);
  g.Dessins.Add(ligne);
  g.DessinCourant = nullptr;
  QTest::mouseClick(B(), Qt::RightButton, {}, QPoint(200, 100));
  EXPECT_EQ(O().dernierMenu, O().MenuDessin);
  O().DessinSupprimerItem->trigger();
  EXPECT_EQ(g.Dessins.Count(), 1);
  EXPECT_EQ(texte->sousDessin, nullptr);
  EXPECT_EQ(texte->TexteLigne, tlNone);
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------------------------------------------
// printouts

TEST_F(Outils, ImpressionDuGrapheEtDuTableau) {
  Document(40);
  Ouvre();
  auto pdf = [&](const QString& nom) { return temp.filePath(nom); };
  auto pages = [&](const QString& nom) {
    const Sortie s = Execute("pdfinfo", {pdf(nom)});
    return s.texte;
  };
  // one graph in landscape: printed at once, without a question
  {
    QPrinter imprimante(QPrinter::HighResolution);
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    imprimante.setOutputFileName(pdf("paysage.pdf"));
    imprimante.setPageOrientation(QPageLayout::Landscape);
    DefinitImprimante(&imprimante);
    dialoguesParDefaut().questions.clear();
    QTest::keyClick(f.get(), Qt::Key_I, Qt::AltModifier);
    DefinitImprimante(nullptr);
    EXPECT_TRUE(dialoguesParDefaut().questions.empty());
    const Sortie texte = Execute("pdftotext", {pdf("paysage.pdf"), "-"});
    EXPECT_EQ(texte.texte.count("t/s"), 1) << texte.texte.toStdString();
    const QString info = pages("paysage.pdf");
    const QRegularExpressionMatch m = QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+)").match(info);
    ASSERT_TRUE(m.hasMatch()) << info.toStdString();
    EXPECT_GT(m.captured(1).toDouble(), m.captured(2).toDouble());  // landscape
  }
  // two graphs side by side: the question first; No prints nothing, Yes both in portrait
  f->DeuxGraphesClick(DeuxGrVert);
  Peint();
  for (bool oui : {false, true}) {
    QPrinter imprimante(QPrinter::HighResolution);
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    const QString nom = oui ? "deux.pdf" : "refus.pdf";
    imprimante.setOutputFileName(pdf(nom));
    DefinitImprimante(&imprimante);
    dialoguesParDefaut().questions.clear();
    dialoguesParDefaut().reponses = {oui};
    O().ImprimeGrItemClick();
    DefinitImprimante(nullptr);
    ASSERT_EQ(dialoguesParDefaut().questions.size(), 1u);
    EXPECT_EQ(dialoguesParDefaut().questions[0], MsgImpressionGraphe);
    EXPECT_EQ(QFile::exists(pdf(nom)), oui);
  }
  const Sortie deux = Execute("pdftotext", {pdf("deux.pdf"), "-"});
  EXPECT_EQ(deux.texte.count("t/s"), 2) << deux.texte.toStdString();
  // the tangents table: its comment, its caption and its rows
  TCurseurModeleDlg& d = O().TableauTangentes();
  d.Remplit({{"t", "x", "Commentaire"}, {"s", "m", ""}, {"1,5", "31", "premier"}, {"", "", ""}});
  d.Memo->setPlainText("Dosage du 17");
  {
    QPrinter imprimante(QPrinter::HighResolution);
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    imprimante.setOutputFileName(pdf("tableau.pdf"));
    DefinitImprimante(&imprimante);
    EXPECT_TRUE(d.PrintBtnClick());
    DefinitImprimante(nullptr);
    const Sortie texte = Execute("pdftotext", {pdf("tableau.pdf"), "-"});
    EXPECT_TRUE(texte.texte.contains("Dosage du 17")) << texte.texte.toStdString();
    EXPECT_TRUE(texte.texte.contains("premier"));
  }
  // a printer that cannot print: the error is shown, not swallowed
  QPrinter sansFichier(QPrinter::HighResolution);
  sansFichier.setOutputFormat(QPrinter::PdfFormat);
  DefinitImprimante(&sansFichier);
  dialoguesParDefaut().erreurs.clear();
  EXPECT_FALSE(d.PrintBtnClick());
  EXPECT_EQ(dialoguesParDefaut().erreurs.size(), 1u);
  DefinitImprimante(nullptr);
}

// ---------------------------------------------------------------------------------------------------------------
// the pointer by the keys, the model reticle, the eraser on a manual equivalence

TEST_F(Outils, PointeurAuClavierEtReticuleModele) {
  Document(40);
  Ouvre();
  const QPoint c = Centre();
  Vers(c);
  struct Cas {
    int touche;
    Qt::KeyboardModifiers m;
    int dx, dy;
  } cas[] = {{Qt::Key_Left, {}, -1, 0},   {Qt::Key_Left, Qt::ShiftModifier, -4, 0}, {Qt::Key_Up, {}, 0, -1},
             {Qt::Key_Down, Qt::ShiftModifier, 0, 4}, {Qt::Key_PageUp, {}, -16, 0}, {Qt::Key_PageDown, {}, 16, 0},
             {Qt::Key_4, Qt::KeypadModifier, -1, 0}, {Qt::Key_6, Qt::KeypadModifier, 1, 0}};
  for (const Cas& k : cas) {
    const Tpixel avant = O().souris;
    Touche(k.touche, k.m);
    EXPECT_EQ(O().souris.x - avant.x, k.dx) << k.touche;
    EXPECT_EQ(O().souris.y - avant.y, k.dy) << k.touche;
  }
  // the readings follow the pointer moved by the keys
  EXPECT_TRUE(TextePanneau(f->HeaderXY, 1).startsWith("t="));
  // the model reticle: 2 pixels a key, 8 with Shift
  f->AfficheModelisation(true);
  f->RemplaceLignesModele({"x(t)=a*t+b"});
  f->ValideModele();
  f->LanceAjustement(true);
  Peint();
  Choisit(curReticuleModele);
  Peint();
  TgrapheVex& g = G();
  ASSERT_GE(g.indexReticuleModele, 0);
  Vers(QPoint(g.CurseurOsc[1].xi, g.CurseurOsc[1].yi));
  const int x0 = g.CurseurOsc[1].xi;
  Touche(Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_NEAR(g.CurseurOsc[1].xi, x0 - 8, 3);
  Touche(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_NEAR(g.CurseurOsc[1].xi, x0, 3);
  const int x1 = g.CurseurOsc[1].xi;
  Touche(Qt::Key_Right);
  EXPECT_GE(g.CurseurOsc[1].xi, x1);
  EXPECT_LE(g.CurseurOsc[1].xi, x1 + 3);
  Touche(Qt::Key_Escape);
  EXPECT_EQ(f->Curseur, curSelect);
}

TEST_F(Outils, GommeSurEquivalenceManuelle) {
  Document(40);
  Ouvre();
  TgrapheVex& g = G();
  dossiers().MethodeTangente = lrEquivalenceManuelle;
  // two equivalences; the eraser takes the one under the mouse, not the first of the page
  for (double t : {1.0, 3.0}) {
    // flat parallels, far from each other
    auto* e = new Tequivalence(t - 0.3, 20 * t + 1, t + 0.3, 20 * t + 1, t, 20 * t + 1, 0, &g);
    e->ligneRappel = lrEquivalenceManuelle;
    g.Equivalences[1].Add(e);
  }
  Peint();
  Choisit(curEfface);
  Clic(Pixel(3.0, 61));
  ASSERT_EQ(g.Equivalences[1].Count(), 1);
  EXPECT_EQ(g.Equivalences[1][0]->ve, 1.0);
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------------------------------------------
// graphical models

TEST_F(Outils, PointDeControleDUnModeleGraphique) {
  Document(40);
  Ouvre();
  optionsModele().ModeleManuel = false;  // the points are dragged, not the parameters typed
  f->ModeleGraphiqueRapide(mgAffine);
  Peint();
  ASSERT_TRUE(f->IsModeleVarevo);
  ASSERT_EQ(f->Curseur, curModeleGr);
  TmodeleGr& m = ModeleGr(1);
  ASSERT_TRUE(m.modeleOK);
  Tpage& page = ctx().page(1);
  const TableauParam avant = page.ValeurParam[0];
  m.PlacePixels();
  const QPoint p2(m.Xi[2], m.Yi[2]);
  // the point's hint under the mouse
  Vers(p2);
  EXPECT_EQ(O().hint, QString::fromStdString(m.GetHint(2)));
  // a drag of 1 pixel: the timer does not apply the model; further, it does
  QTest::mousePress(B(), Qt::LeftButton, {}, p2);
  EXPECT_EQ(O().IndexPointModeleGr, 2);
  QTest::mouseMove(B(), p2 + QPoint(1, 0));
  EXPECT_TRUE(O().mouseMoving);
  O().oldCursorPos = {p2.x(), p2.y()};
  O().TimerModeleTimer();
  auto parametres = [&] { return std::make_pair(page.ValeurParam[0][1], page.ValeurParam[0][2]); };
  const auto depart = std::make_pair(avant[1], avant[2]);
  EXPECT_EQ(parametres(), depart);
  QTest::mouseMove(B(), p2 + QPoint(0, -60));
  O().TimerModeleTimer();
  EXPECT_NE(parametres(), depart);
  QTest::mouseRelease(B(), Qt::LeftButton, {}, p2 + QPoint(0, -60));
  EXPECT_EQ(O().IndexPointModeleGr, 0);
  EXPECT_FALSE(O().TimerModele->isActive());
  // the point and the model curve went up with the mouse
  m.PlacePixels();
  EXPECT_NEAR(m.Yi[2], p2.y() - 60, 2);
  const QImage im = Image(1, "modele-graphique");
  EXPECT_GT(Pixels(im, QRect(m.Xi[2] - 4, m.Yi[2] - 4, 9, 9), VersQColor(m.couleur), 60), 8);  // its square
  const TCourbe* courbe = nullptr;
  for (int k = 0; k < G().courbes.Count(); ++k)
    if (G().courbes[k]->IndexModele == 1 && !G().courbes[k]->CourbeExp) courbe = G().courbes[k];
  ASSERT_NE(courbe, nullptr);
  double t2, x2;
  G().MondeRT(p2.x(), p2.y() - 60, 1, t2, x2);
  const TVecteur &X = *courbe->valX, &Y = *courbe->valY;
  int proche = courbe->DebutC;
  for (int i = courbe->DebutC; i <= courbe->finC; ++i)
    if (std::fabs(X[i] - t2) < std::fabs(X[proche] - t2)) proche = i;
  EXPECT_NEAR(Y[proche], x2, 0.05 * std::fabs(x2) + 1);
  // the graphical model is offered again by a click on its curve (away from the data) with the standard tool
  O().SetCurseur(curSelect);
  Clic(QPoint(m.Xi[2], m.Yi[2]));
  EXPECT_EQ(f->Curseur, curModeleGr);
}

}  // namespace

namespace {

TEST_F(Outils, DeuxCurseursDeDonneesSelonLesUnites) {
  Document(40);
  Ouvre();
  TgrapheVex& g = G();
  struct Cas {
    const char* uniteY;
    bool pente;  // slope and Y difference offered
  } cas[] = {{"m", true}, {"mV", false}};
  for (const Cas& c : cas) {
    grandeur(y)->SetNomUnite(c.uniteY);
    TReticuleDataDlg d(g, f.get());
    d.DeuxCurseursCB->setChecked(true);
    EXPECT_TRUE(d.Curseur2GB->isVisibleTo(&d));
    d.Curseur1GB->setCurrentText("x");
    d.Curseur2GB->setCurrentText("y");
    for (QCheckBox* b : {d.PenteCB, d.deltaYCB, d.DeltaXCB}) b->setChecked(true);
    d.OKBtnClick();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(g.CurseurOsc[5].grandeurY, grandeur(y));
    EXPECT_TRUE(g.optionCurseur.contient(coDeltaX));
    EXPECT_EQ(g.optionCurseur.contient(coPente), c.pente) << c.uniteY;
    EXPECT_EQ(g.optionCurseur.contient(coDeltaY), c.pente) << c.uniteY;
  }
  // one cursor: the second forgets its quantity and the differences
  TReticuleDataDlg d(g, f.get());
  d.DeuxCurseursCB->setChecked(false);
  EXPECT_FALSE(d.Curseur2GB->isVisibleTo(&d));
  d.OKBtnClick();
  EXPECT_EQ(g.CurseurOsc[5].grandeurY, nullptr);
  EXPECT_FALSE(g.optionCurseur.contient(coDeltaX));
}

}  // namespace
