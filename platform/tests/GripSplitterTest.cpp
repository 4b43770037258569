/*
 * Drives the splitter bar with simulated mouse events and checks how it sizes, collapses and
 * restores the panel it is associated with. Most tests use a window whose panel is placed by hand;
 * two others put panel and bar in a layout, where the neighbouring widget takes the remaining
 * space. SetAssociate ties the bar to a panel and a side, and from then on the geometry of both is
 * checked together. The last test looks at the drawn pixels.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "platform/GripSplitter.h"

namespace {

// A 800 × 580 window with a panel placed by hand against its left side and the bar beside it.
struct Fenetre {
  // The window owns the panel and the bar as its children, so the two pointers below need no
  // deletion.
  QWidget fenetre;
  QWidget* panneau;
  TGripSplitter* barre;
  explicit Fenetre(TcoteBarre cote = TcoteBarre::Gauche, int taille = 300) {
    fenetre.resize(800, 580);
    panneau = new QWidget(&fenetre);
    // The panel gets its place before SetAssociate, which sets the bar against the panel's inner
    // edge: a left panel 300 wide puts it at x = 300.
    switch (cote) {
      case TcoteBarre::Droite: panneau->setGeometry(800 - taille, 0, taille, 580); break;
      case TcoteBarre::Haut: panneau->setGeometry(0, 0, 800, taille); break;
      case TcoteBarre::Bas: panneau->setGeometry(0, 580 - taille, 800, taille); break;
      default: panneau->setGeometry(0, 0, taille, 580); break;
    }
    barre = new TGripSplitter(&fenetre);
    fenetre.show();
    barre->SetAssociate(panneau, cote);
  }
  // The mouse pressed on the bar away from its button, moved to x (or y) in the window, released.
  void Glisse(int position, bool horizontal = true) {
    // The press is 20 from the end of the bar, outside the button, which covers 194 to 386 on a
    // bar 580 long. Held at its middle, 8 from its edge, the bar ends 8 before the mouse.
    const QPoint depart = horizontal ? QPoint(barre->width() / 2, 20) : QPoint(20, barre->height() / 2);
    QTest::mousePress(barre, Qt::LeftButton, {}, depart);
    const QPoint cible = horizontal ? QPoint(position, 20) : QPoint(20, position);
    QTest::mouseMove(barre, barre->mapFromParent(cible));
    // The target is mapped again because the bar may have moved since the press, and event
    // positions are relative to it.
    QTest::mouseRelease(barre, Qt::LeftButton, {}, barre->mapFromParent(cible));
  }
  void ClicBouton() { QTest::mouseClick(barre, Qt::LeftButton, {}, barre->GetButtonRect().center()); }
};

TEST(GripSplitter, ValeursDeDepart) {
  // Without an associated panel the bar is inactive, has no button and refuses the snapped state.
  TGripSplitter s;
  EXPECT_EQ(s.Size(), 16);
  EXPECT_EQ(s.MinSplitSize(), 50);
  EXPECT_EQ(s.MaxSplitSize(), 0);
  EXPECT_FALSE(s.Snapped());
  EXPECT_FALSE(s.Actif());
  EXPECT_EQ(s.SizingCursor(), Qt::SplitHCursor);
  EXPECT_TRUE(s.GetButtonRect().isEmpty());
  // negative sizes
  s.SetSize(-3);
  EXPECT_EQ(s.Size(), 1);
  s.SetMinSplitSize(-5);
  EXPECT_EQ(s.MinSplitSize(), 0);
  s.SetMaxSplitSize(-5);
  EXPECT_EQ(s.MaxSplitSize(), 0);
  // inactive, the snapped state is not kept
  s.SetSnapped(true);
  EXPECT_FALSE(s.Snapped());
}

TEST(GripSplitter, LimitesSeSuivent) {
  TGripSplitter s;
  s.SetMinSplitSize(230);
  s.SetMaxSplitSize(340);
  // A maximum set below the minimum of 230 pulls the minimum down to 200; later a minimum of 260
  // pushes the maximum up. A maximum of 0 means no limit and must not be pushed.
  s.SetMaxSplitSize(200);
  EXPECT_EQ(s.MinSplitSize(), 200);
  EXPECT_EQ(s.MaxSplitSize(), 200);
  s.SetMinSplitSize(260);
  EXPECT_EQ(s.MaxSplitSize(), 260);
  s.SetMaxSplitSize(0);  // no limit
  s.SetMinSplitSize(400);
  EXPECT_EQ(s.MaxSplitSize(), 0);
}

TEST(GripSplitter, GlisserUnPanneauGauche) {
  // Away from the limits the width is the mouse position less 8: 300 gives 292 and 239 gives 231.
  // 500 is cut to the maximum of 340. At 120 the panel still stops at its minimum of 230, while at
  // 114 it collapses.
  struct Cas {
    int souris;
    int largeur;
    bool replie;
  } cas[] = {{120, 230, false}, {114, 0, true}, {300, 292, false}, {500, 340, false}, {238, 230, false},
             {239, 231, false}};
  Fenetre f;
  f.barre->SetMinSplitSize(230);
  f.barre->SetMaxSplitSize(340);
  int redimensionnements = 0;
  f.barre->OnResize = [&](TGripSplitter&) { ++redimensionnements; };
  EXPECT_EQ(f.barre->geometry(), QRect(300, 0, 16, 580));
  EXPECT_EQ(f.barre->SizingCursor(), Qt::SplitHCursor);
  // The drags follow one another on the same window, so the third one starts from the collapsed
  // panel and has to open it again.
  for (const Cas& c : cas) {
    f.Glisse(c.souris);
    EXPECT_EQ(f.panneau->width(), c.largeur) << c.souris;
    EXPECT_EQ(f.barre->Snapped(), c.replie) << c.souris;
    // the bar follows the panel
    EXPECT_EQ(f.barre->x(), c.largeur) << c.souris;
  }
  // Six drags give six calls in all, including the one that collapses the panel.
  EXPECT_EQ(redimensionnements, 6);
}

TEST(GripSplitter, GlisserLesAutresCotes) {
  Fenetre droite(TcoteBarre::Droite, 200);
  droite.barre->SetMinSplitSize(100);
  EXPECT_EQ(droite.barre->geometry(), QRect(584, 0, 16, 580));
  // The bar goes to 500 - 8 = 492 and ends at 508, which leaves the panel 800 - 508 = 292.
  droite.Glisse(500);
  EXPECT_EQ(droite.panneau->geometry(), QRect(508, 0, 292, 580));
  // Only 800 - 768 = 32 would remain, far below the minimum of 100, so the panel collapses.
  droite.Glisse(760);
  EXPECT_TRUE(droite.barre->Snapped());
  EXPECT_EQ(droite.panneau->width(), 0);

  Fenetre haut(TcoteBarre::Haut, 150);
  haut.barre->SetMinSplitSize(100);
  EXPECT_EQ(haut.barre->SizingCursor(), Qt::SplitVCursor);
  EXPECT_EQ(haut.barre->geometry(), QRect(0, 150, 800, 16));
  haut.Glisse(300, false);
  EXPECT_EQ(haut.panneau->height(), 292);

  Fenetre bas(TcoteBarre::Bas, 150);
  bas.barre->SetMinSplitSize(100);
  // The bar's top goes to 380 - 8 = 372, the panel starts at 388 and keeps 580 - 388 = 192.
  bas.Glisse(380, false);
  EXPECT_EQ(bas.panneau->geometry(), QRect(0, 388, 800, 192));
  EXPECT_EQ(bas.barre->y(), 372);
}

TEST(GripSplitter, BoutonReplieEtRestaure) {
  Fenetre f;
  f.barre->SetMinSplitSize(230);
  f.ClicBouton();
  EXPECT_TRUE(f.barre->Snapped());
  EXPECT_EQ(f.panneau->width(), 0);
  f.ClicBouton();
  EXPECT_FALSE(f.barre->Snapped());
  EXPECT_EQ(f.panneau->width(), 300);
  // snapped by dragging from a panel at its minimum, then the button: the minimum
  f.Glisse(10);
  ASSERT_TRUE(f.barre->Snapped());
  // The width from before the drag, 300, has to come back.
  f.ClicBouton();
  EXPECT_EQ(f.panneau->width(), 300);
  f.barre->SetSnapped(true);
  // A resize while snapped must not replace the remembered width of 300.
  f.panneau->resize(0, 580);
  f.barre->SetSnapped(false);
  EXPECT_EQ(f.panneau->width(), 300);
  // a panel that had been 0 wide comes back at the minimum
  Fenetre vide(TcoteBarre::Gauche, 0);
  // The minimum is 0 while the panel is collapsed, so that its remembered width is 0; the later
  // minimum of 230 then decides the width on return.
  vide.barre->SetMinSplitSize(0);
  vide.barre->SetSnapped(true);
  vide.barre->SetMinSplitSize(230);
  vide.barre->SetSnapped(false);
  EXPECT_EQ(vide.panneau->width(), 230);
}

TEST(GripSplitter, RectangleDuBouton) {
  Fenetre f;
  ASSERT_EQ(f.barre->size(), QSize(16, 580));
  const QRect b = f.barre->GetButtonRect();
  // The button reaches 96 on each side of the middle at 290, hence 194 to 386.
  EXPECT_EQ(b.top(), 194);
  EXPECT_EQ(b.top() + b.height(), 386);
  EXPECT_EQ(b.left(), 0);
  EXPECT_EQ(b.width(), 16);
  // a short bar: at most a third of its length on each side of the middle
  f.fenetre.resize(800, 90);
  f.panneau->resize(300, 90);
  // A third of 90 is 30, less than 96, so the button runs from 45 - 30 = 15 over a length of 60.
  EXPECT_EQ(f.barre->GetButtonRect(), QRect(0, 15, 16, 60));
}

TEST(GripSplitter, BarreRedimensionneeDuDehors) {
  Fenetre f;
  // A resize from outside becomes the bar's new Size, and the bar stays against the panel.
  f.barre->resize(24, 580);
  EXPECT_EQ(f.barre->Size(), 24);
  EXPECT_EQ(f.barre->geometry(), QRect(300, 0, 24, 580));
  // the panel resized by its owner: the bar follows
  f.panneau->resize(320, 580);
  EXPECT_EQ(f.barre->x(), 320);
}

TEST(GripSplitter, PanneauDetruit) {
  Fenetre f;
  f.barre->SetSnapped(true);
  // The panel is deleted while snapped: the bar must forget both the panel and that state instead
  // of keeping a dangling pointer.
  delete f.panneau;
  EXPECT_FALSE(f.barre->Actif());
  EXPECT_FALSE(f.barre->Snapped());
  EXPECT_EQ(f.barre->Associate(), nullptr);
  EXPECT_TRUE(f.barre->GetButtonRect().isEmpty());
  // the mouse does nothing
  QTest::mouseClick(f.barre, Qt::LeftButton, {}, QPoint(8, 290));
  EXPECT_FALSE(f.barre->Snapped());
}

TEST(GripSplitter, DansUneMiseEnPage) {
  QWidget fenetre;
  fenetre.resize(800, 580);
  auto* l = new QHBoxLayout(&fenetre);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(0);
  auto* panneau = new QWidget;
  auto* barre = new TGripSplitter;
  auto* reste = new QWidget;
  l->addWidget(panneau);
  l->addWidget(barre);
  l->addWidget(reste, 1);
  fenetre.show();
  barre->SetMinSplitSize(230);
  barre->SetMaxSplitSize(340);
  barre->SetAssociate(panneau, TcoteBarre::Gauche);
  // The layout does its work in the event loop, so the geometry is read only after the events have
  // run.
  QApplication::processEvents();
  // The panel has no content to give it a width, so the minimum of 230 applies as soon as it is
  // associated.
  EXPECT_EQ(panneau->width(), 230);
  EXPECT_EQ(barre->geometry(), QRect(230, 0, 16, 580));
  QTest::mousePress(barre, Qt::LeftButton, {}, QPoint(8, 20));
  QTest::mouseMove(barre, barre->mapFromParent(QPoint(300, 20)));
  QTest::mouseRelease(barre, Qt::LeftButton, {}, barre->mapFromParent(QPoint(300, 20)));
  EXPECT_EQ(panneau->width(), 292);
  EXPECT_EQ(barre->x(), 292);
  QTest::mouseClick(barre, Qt::LeftButton, {}, barre->GetButtonRect().center());
  EXPECT_EQ(panneau->width(), 0);
  EXPECT_EQ(barre->x(), 0);
  // With the panel at 0, the neighbour gets all but the bar: 800 - 16 = 784.
  EXPECT_EQ(reste->geometry(), QRect(16, 0, 784, 580));
}

// Dragged past the window's edge, the panel grows only as far as the window holds it: the window keeps its size.
TEST(GripSplitter, GlisserResteDansLaFenetre) {
  for (TcoteBarre cote : {TcoteBarre::Droite, TcoteBarre::Gauche}) {
    QWidget fenetre;
    fenetre.resize(900, 580);
    auto* l = new QHBoxLayout(&fenetre);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    auto* panneau = new QWidget;
    auto* barre = new TGripSplitter;
    auto* graphe = new QWidget;
    // This minimum is what stops the drag: 900 - 16 - 300 = 584 is left for the panel. No maximum
    // is set on the bar.
    graphe->setMinimumWidth(300);
    if (cote == TcoteBarre::Droite) {
      l->addWidget(graphe, 1);
      l->addWidget(barre);
      l->addWidget(panneau);
    } else {
      l->addWidget(panneau);
      l->addWidget(barre);
      l->addWidget(graphe, 1);
    }
    fenetre.show();
    barre->SetMinSplitSize(200);
    barre->SetAssociate(panneau, cote);
    QApplication::processEvents();
    // Both targets lie far outside the window, on the side towards which the panel grows.
    const int loin = cote == TcoteBarre::Droite ? -2500 : 3000;
    QTest::mousePress(barre, Qt::LeftButton, {}, QPoint(8, 20));
    QTest::mouseMove(barre, barre->mapFromParent(QPoint(loin, 20)));
    QTest::mouseRelease(barre, Qt::LeftButton, {}, barre->mapFromParent(QPoint(loin, 20)));
    QApplication::processEvents();
    EXPECT_EQ(fenetre.width(), 900);
    EXPECT_EQ(panneau->width(), 900 - 16 - 300);
    EXPECT_EQ(graphe->width(), 300);
  }
}

// The bar drawn with its caption running upwards, its button and arrow in the middle.
TEST(GripSplitter, Image) {
  Fenetre f;
  f.fenetre.resize(340, 580);
  f.barre->SetCaption("Modélisation");
  f.barre->SetColor(QColor(230, 230, 230));
  QWidget* autre = new QWidget(&f.fenetre);
  autre->setGeometry(316, 0, 24, 580);
  QApplication::processEvents();
  QDir().mkpath("png");
  QImage image = f.barre->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_TRUE(image.save("png/grip-splitter.png"));
  // the caption runs upwards, centred along the bar: its dark pixels make a tall, narrow band
  int haut = image.height(), bas = -1, gauche = image.width(), droite = -1;
  // The bounds start inverted, so a bar without dark pixels leaves bas at -1 and stops at the
  // assertion below. The bar's own grey of 230 is well above the threshold of 100.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 100) {
        haut = std::min(haut, y);
        bas = std::max(bas, y);
        gauche = std::min(gauche, x);
        droite = std::max(droite, x);
      }
  ASSERT_GE(bas, 0);
  EXPECT_GT(bas - haut, 70);
  EXPECT_LT(droite - gauche, 16);
  // Half of the bar's 580 is 290.
  EXPECT_NEAR((haut + bas) / 2, 290, 6);
  // hovered, the button is drawn
  QTest::mouseMove(f.barre, QPoint(8, 100));
  const QImage survol = f.barre->grab().toImage().convertToFormat(QImage::Format_RGB32);
  int differents = 0;
  // The mouse is at y = 100, outside the button, yet the comparison covers the button's rows:
  // hovering the bar anywhere must bring it out.
  for (int y = 194; y < 386; ++y)
    for (int x = 0; x < 16; ++x) differents += survol.pixel(x, y) != image.pixel(x, y);
  EXPECT_GT(differents, 20);
  // snapped, the hover shows the raised button
  f.barre->SetSnapped(true);
  QTest::mouseMove(f.barre, f.barre->GetButtonRect().center());
  // Only the saving is checked; the picture is left for the eye.
  ASSERT_TRUE(f.barre->grab().save("png/grip-splitter-replie.png"));
}

}  // namespace
