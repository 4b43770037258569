// The mouse tools of the variables graph driven by real presses, moves, releases, keys and touches on the
// offscreen window: the document, the graph's worlds and the overlay read afterwards.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "FenetreGraphe.h"
#include "data/Sauvegarde.h"
#include "text/Dossiers.h"
#include "ui/CurseurDonneesDlg.h"
#include "ui/MessagesOutils.h"
#include "ui/Outils.h"
#include "ui/PositionsDlg.h"
#include "ui/TangentesTable.h"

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
    DefinitPuitsDialogues([this](QDialog& d) {
      if (auto* b = qobject_cast<QMessageBox*>(&d)) {
        boites.push_back(b->text());
        QMessageBox::StandardButton r = QMessageBox::Yes;
        if (!reponses.empty()) {
          r = reponses.front();
          reponses.pop_front();
        }
        QTimer::singleShot(0, b, [b, r] {
          if (QAbstractButton* k = b->button(r)) k->click();
          else b->reject();
        });
        return;
      }
      titres.push_back(d.windowTitle());
      QTimer::singleShot(0, &d, [this, &d] {
        if (dialogue) dialogue(d);
        if (d.isVisible()) d.reject();
      });
    });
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
  void Clic(QPoint p, int i = 1) {
    QTest::mouseMove(B(i), p);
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
  Glisse(Pixel(1.05, 90), Pixel(2.05, 10));
  // the page's rows confirmed, then the other pages asked once, then their rows confirmed
  const auto& q = dialoguesParDefaut().questions;
  EXPECT_EQ(std::count(q.begin(), q.end(), std::string(MsgToutesPages)), 1);
  EXPECT_LT(ctx().page(1).nmes(), 40);
  EXPECT_LT(ctx().page(2).nmes(), 40);
}

}  // namespace
