// The spectrum's tools besides the reticle: lines and texts added, annotations dragged, edited and removed, the zoom
// rectangle, the pan that stops at 0, the drag of the frequency scale, Escape, the keys that move the pointer and
// the reticle's labels. Drags are QMouseEvents sent to the paint box (QTest's move carries no button).
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include "FenetreFourier.h"
#include "model/Dessin.h"
#include "ui/TexteDlg.h"

namespace {
class OutilsFFT : public FenetreFourier {
protected:
  void Souris(QEvent::Type type, int x, int y, Qt::MouseButton bouton, Qt::MouseButtons boutons) {
    QMouseEvent e(type, QPointF(x, y), f->PaintBoxFrequence->mapToGlobal(QPointF(x, y)), bouton, boutons,
                  Qt::NoModifier);
    QApplication::sendEvent(f->PaintBoxFrequence, &e);
  }
  // Press at (x1, y1), moves to (x2, y2) in steps, release there.
  void Glisse(int x1, int y1, int x2, int y2, int pas = 4) {
    Souris(QEvent::MouseButtonPress, x1, y1, Qt::LeftButton, Qt::LeftButton);
    for (int k = 1; k <= pas; ++k)
      Souris(QEvent::MouseMove, x1 + (x2 - x1) * k / pas, y1 + (y2 - y1) * k / pas, Qt::NoButton, Qt::LeftButton);
    Souris(QEvent::MouseButtonRelease, x2, y2, Qt::LeftButton, Qt::NoButton);
  }
  std::vector<Tdessin*> Annotations() {
    std::vector<Tdessin*> r;
    for (int k = 0; k < F().Dessins.Count(); ++k)
      if (F().Dessins[k]->Identification != identRaie) r.push_back(F().Dessins[k]);
    return r;
  }
  int X(double frequence) { return F().WindowX(frequence); }
  int Milieu() { return (F().LimiteCourbe.Top + F().LimiteCourbe.Bottom) / 2; }
};

// A line is drawn by dragging, the rubber line overlay state only; a click without a drag says why nothing is
// added; a text opens its dialog and joins the graph only when confirmed.
TEST_F(OutilsFFT, LignesEtTextes) {
  DocumentDeuxSignaux();
  reglages().NbreHarmoniqueAff = 0;
  Ouvre();
  const int dessins = f->PaintBoxFrequence->nombreDessins();
  f->LigneItem->trigger();
  EXPECT_EQ(f->CurseurF, TFGrapheFFT::curLigneF);
  Souris(QEvent::MouseButtonPress, X(100), Milieu(), Qt::LeftButton, Qt::LeftButton);
  Souris(QEvent::MouseMove, X(200), Milieu() - 40, Qt::NoButton, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(F().superposition.ligneElastique);
  f->PaintBoxFrequence->repaint();
  EXPECT_EQ(f->PaintBoxFrequence->nombreDessins(), dessins);
  Souris(QEvent::MouseButtonRelease, X(200), Milieu() - 40, Qt::LeftButton, Qt::NoButton);
  ASSERT_EQ(Annotations().size(), 1u);
  EXPECT_FALSE(Annotations()[0]->isTexte);
  EXPECT_NEAR(Annotations()[0]->x1, 100, 5);
  EXPECT_NEAR(Annotations()[0]->x2, 200, 5);
  EXPECT_EQ(f->CurseurF, TFGrapheFFT::curSelectF);
  EXPECT_FALSE(F().superposition.ligneElastique);

  f->LigneItem->trigger();
  Glisse(X(300), Milieu(), X(300) + 1, Milieu() + 1, 1);
  EXPECT_EQ(Annotations().size(), 1u);
  ASSERT_EQ(dialogues.erreurs.size(), 1u);
  EXPECT_EQ(dialogues.erreurs[0], "Définition de ligne par glisser");

  for (bool accepte : {false, true}) {
    dialogue = [accepte](QDialog& d) {
      auto* t = dynamic_cast<TLectureTexteDlg*>(&d);
      ASSERT_NE(t, nullptr);
      t->Edit->setPlainText("pic");
      accepte ? d.accept() : d.reject();
    };
    f->TexteItem->trigger();
    Glisse(X(400), Milieu(), X(420), Milieu() - 20);
    EXPECT_EQ(Annotations().size(), accepte ? 2u : 1u);
    EXPECT_EQ(f->CurseurF, TFGrapheFFT::curSelectF);
  }
  ASSERT_TRUE(Annotations()[1]->isTexte);
  EXPECT_EQ(Annotations()[1]->Texte, std::vector<std::string>{"pic"});
  Image(f->PaintBoxFrequence, "fourier-ligne-texte");
}

// An annotation is dragged by an end, edited after a double click, and removed from its pop-up menu.
TEST_F(OutilsFFT, AnnotationsDeplaceesModifieesSupprimees) {
  DocumentDeuxSignaux();
  reglages().NbreHarmoniqueAff = 0;
  Ouvre();
  f->LigneItem->trigger();
  Glisse(X(100), Milieu(), X(200), Milieu() - 40);
  ASSERT_EQ(Annotations().size(), 1u);
  Peint();
  Tdessin* d = Annotations()[0];
  // the second end, dragged
  Glisse(d->x2i, d->y2i, X(250), Milieu() + 20);
  EXPECT_NEAR(d->x2, 250, 5);
  EXPECT_NEAR(d->x1, 100, 5);
  Peint();
  // a double click edits it
  int dialogues = 0;
  dialogue = [&](QDialog& dlg) {
    ++dialogues;
    dlg.reject();
  };
  Souris(QEvent::MouseButtonPress, d->x2i, d->y2i, Qt::LeftButton, Qt::LeftButton);
  Souris(QEvent::MouseButtonRelease, d->x2i, d->y2i, Qt::LeftButton, Qt::NoButton);
  Souris(QEvent::MouseButtonDblClick, d->x2i, d->y2i, Qt::LeftButton, Qt::LeftButton);
  Souris(QEvent::MouseButtonRelease, d->x2i, d->y2i, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(dialogues, 1);
  // the right button over it: its menu, whose "Supprimer" removes it
  Souris(QEvent::MouseButtonPress, d->x2i, d->y2i, Qt::RightButton, Qt::RightButton);
  QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(d->x2i, d->y2i));
  QApplication::sendEvent(f->PaintBoxFrequence, &menu);
  QApplication::processEvents();
  EXPECT_TRUE(f->MenuDessin->isVisible());
  f->MenuDessin->hide();
  f->SupprimerDessinItem->trigger();
  EXPECT_TRUE(Annotations().empty());
  // elsewhere the spectrum's own menu
  Souris(QEvent::MouseButtonPress, X(700), Milieu(), Qt::RightButton, Qt::RightButton);
  QContextMenuEvent ailleurs(QContextMenuEvent::Mouse, QPoint(X(700), Milieu()));
  QApplication::sendEvent(f->PaintBoxFrequence, &ailleurs);
  QApplication::processEvents();
  EXPECT_TRUE(f->PopupMenuFFT->isVisible());
  f->PopupMenuFFT->hide();
}

// "Loupe" zooms on the dragged band and makes the scale manual; then a drag pans the axis, which stops at 0; the
// automatic scale ends the pan.
TEST_F(OutilsFFT, LoupeEtDeplacement) {
  DocumentDeuxSignaux();
  Ouvre();
  QTest::mouseClick(f->LoupeBtn, Qt::LeftButton);
  EXPECT_EQ(f->CurseurF, TFGrapheFFT::curZoomF);
  const int x1 = X(200), x2 = X(400);
  Glisse(x1, Milieu(), x2, Milieu());
  Peint();
  EXPECT_NEAR(F().monde[0].mini, 200, 5);
  EXPECT_NEAR(F().monde[0].maxi, 400, 5);
  EXPECT_TRUE(F().useDefaultX);
  EXPECT_TRUE(f->CurMovePermis);
  EXPECT_EQ(f->CurseurF, TFGrapheFFT::curSelectF);
  // panned left by 50 Hz: the axis moves up
  const double mini = F().monde[0].mini, largeur = F().monde[0].maxi - F().monde[0].mini;
  Glisse(X(350), Milieu(), X(300), Milieu(), 1);
  EXPECT_NEAR(F().monde[0].mini, mini + 50, 1);
  EXPECT_EQ(f->CurseurF, TFGrapheFFT::curSelectF);
  Peint();
  // far to the right: it stops at 0, the width kept
  for (int k = 0; k < 3; ++k) {
    Glisse(F().LimiteCourbe.Left + 10, Milieu(), F().LimiteCourbe.Right - 10, Milieu(), 1);
    Peint();
  }
  EXPECT_DOUBLE_EQ(F().monde[0].mini, 0);
  EXPECT_NEAR(F().monde[0].maxi, largeur, 1e-9 * largeur);
  f->ZoomAutoBtn->click();
  EXPECT_FALSE(f->CurMovePermis);
  // Escape abandons a zoom rectangle being drawn
  QTest::mouseClick(f->LoupeBtn, Qt::LeftButton);
  Souris(QEvent::MouseButtonPress, x1, Milieu(), Qt::LeftButton, Qt::LeftButton);
  Souris(QEvent::MouseMove, x2, Milieu(), Qt::NoButton, Qt::LeftButton);
  EXPECT_TRUE(f->ZoomEnCours);
  QTest::keyClick(f.get(), Qt::Key_Escape);
  EXPECT_FALSE(f->ZoomEnCours);
  EXPECT_FALSE(F().superposition.elastique);
  EXPECT_EQ(f->CurseurF, TFGrapheFFT::curSelectF);
}

// Dragging the graduations of the frequency axis changes its scale.
TEST_F(OutilsFFT, GlisserLesGraduations) {
  DocumentDeuxSignaux();
  Ouvre();
  const double maxi = F().monde[0].maxi;
  const int y = F().LimiteCourbe.Bottom + 4;
  bool adroite;
  const int x = X(maxi * 0.75);
  ASSERT_TRUE(F().isAxeX(x, y, adroite));
  Glisse(x, y, X(maxi * 0.375), y);
  EXPECT_TRUE(F().useDefaultX);
  EXPECT_NE(F().monde[0].maxi, maxi);
  EXPECT_EQ(f->CurseurF, TFGrapheFFT::curSelectF);
}

// Escape drops a pending line and keeps the reticle; the arrow keys move the pointer, and the reticle's labels
// follow it and read as the status bar does.
TEST_F(OutilsFFT, ToucheEchapEtFleches) {
  DocumentDeuxSignaux();
  Ouvre();
  QTest::mouseMove(f->PaintBoxFrequence, QPoint(X(150), Milieu()));
  f->LigneItem->trigger();
  QTest::keyClick(f.get(), Qt::Key_Escape);
  EXPECT_EQ(f->CurseurF, TFGrapheFFT::curSelectF);
  EXPECT_EQ(F().DessinCourant, nullptr);
  Glisse(X(100), Milieu(), X(200), Milieu() - 40);
  EXPECT_TRUE(Annotations().empty());

  f->ReticuleItem->trigger();
  QTest::mouseMove(f->PaintBoxFrequence, QPoint(X(160), Milieu()));
  QApplication::processEvents();
  QTest::keyClick(f.get(), Qt::Key_Escape);
  EXPECT_EQ(f->CurseurF, TFGrapheFFT::curReticuleF);
  ASSERT_TRUE(f->LabelX->isVisible());
  ASSERT_TRUE(f->LabelY->isVisible());
  auto centre = [&] { return f->LabelX->x() + f->LabelX->width() / 2; };
  const int x0 = centre();
  EXPECT_NEAR(x0, X(160), 1);
  struct Cas {
    Qt::Key touche;
    Qt::KeyboardModifiers mod;
    int dx;
  } cas[] = {{Qt::Key_Right, Qt::NoModifier, 1},  {Qt::Key_Right, Qt::ShiftModifier, 4}, {Qt::Key_Left, Qt::NoModifier, -1},
             {Qt::Key_Left, Qt::ShiftModifier, -4}, {Qt::Key_PageDown, Qt::NoModifier, 16}, {Qt::Key_PageUp, Qt::NoModifier, -16}};
  for (const Cas& c : cas) {
    const int avant = centre();
    QTest::keyClick(f.get(), c.touche, c.mod);
    EXPECT_NEAR(centre() - avant, c.dx, 1) << c.touche;
  }
  // the labels say what status panels 2 and 3 say
  EXPECT_TRUE(f->LabelX->text().trimmed().startsWith("f="));
  EXPECT_TRUE(f->LabelY->text().trimmed().startsWith("y="));
  EXPECT_EQ(f->LabelX->y(), F().LimiteCourbe.Bottom + 4);
  Image(f->PaintBoxFrequence, "fourier-reticule-etiquettes");
  f->StandardItem->trigger();
  EXPECT_FALSE(f->LabelX->isVisible());
}

}  // namespace
