// The magnifier as the chronophotograph window shows it on a real X display (the Xvfb of LoupeEcranTest.cpp): the
// pointer put over a dot of the picture (../chrono/fabrique_chrono.py) while recording, the screenshot shows the disc
// centred on it with the dot enlarged and the cross-hair in the axes colour, the screen unchanged outside the disc;
// the pointer over the magnifier is no leaving of the picture; closing the window takes the magnifier away.
#include <gtest/gtest.h>

#include <QCursor>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <cmath>

#include "platform/tests/EnvironnementX11.h"
#include "acquisition/chrono/ChronoForm.h"
#include "acquisition/ui/HoteAcquisition.h"
#include "loupe/Loupe.h"
#include "text/Dossiers.h"

namespace {

TEST(ChronoLoupeEcran, DisqueSurUnPointDeLaChronophotographie) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  QTemporaryDir temp;
  dossiers().NomFichierIni = temp.filePath("vexmetra.ini").toStdString();
  THoteAcquisitionMemoire hote;
  TChronoForm f(hote);
  f.setWindowFlags(f.windowFlags() | Qt::FramelessWindowHint);
  f.setGeometry(0, 0, 640, 480);
  f.show();
  ASSERT_TRUE(f.OuvreFichier(VEX_CHRONO_TESTS "chrono.png", true));
  f.ApresEchelle(false);
  f.MesureBtn->click();
  f.zoomUD->setValue(2);
  LaisseX11();
  // the dot of series 1 at picture pixel (60, 60): red, 3 pixels round
  const QPoint ecranPoint =
      f.Image->mapToGlobal(QPoint(static_cast<int>(std::lround(60 * f.pasZoom)), static_cast<int>(std::lround(60 * f.pasZoom))));
  QCursor::setPos(ecranPoint);
  LaisseX11();
  const QImage avant = EcranX11();
  ASSERT_TRUE(!TLoupeForm::LoupeForm() || !TLoupeForm::LoupeForm()->isVisible()) << "no magnifier: Loupe x is up";
  f.LoupeBtn->setChecked(true);
  // a move the server reports: to a pixel beside, then back
  QCursor::setPos(ecranPoint + QPoint(1, 0));
  LaisseX11(100);
  QCursor::setPos(ecranPoint);
  LaisseX11();
  TLoupeForm* l = TLoupeForm::LoupeForm();
  ASSERT_TRUE(l && l->isVisible());
  const QImage e = EcranX11();
  e.save(VEX_ARTEFACTS "loupe_chrono_x11.png");
  const TgeometrieLoupe& g = l->Geometrie();
  const QPoint coin = ecranPoint - QPoint(g.demi, g.demi);
  EXPECT_EQ(l->geometry().topLeft(), coin);
  const int c = g.demi, b = g.z * ((2 * g.h + 1) / 3);
  const QColor rouge(200, 0, 0), gris(200, 200, 200);
  struct Cas {
    QPoint p;
    QColor attendu;
    const char* quoi;
  };
  const Cas cas[] = {
      {{c + 3, c + 3}, rouge, "the dot under the pointer, enlarged"},
      {{c - 3, c + 4}, rouge, "the dot, the other side"},
      {{c - 25, c + 25}, gris, "the picture's ground around it"},
      {{2 * b + 5, c}, f.Couleur[0], "the cross-hair's right arm"},
      {{c, b - 5}, f.Couleur[0], "the cross-hair's upper arm"},
      {{c + 2, c}, f.Couleur[0], "the small cross at the centre"},
  };
  for (const Cas& k : cas) EXPECT_EQ(e.pixelColor(coin + k.p), k.attendu) << k.quoi;
  // outside the disc the screen as it was: the window's own picture and the desktop show through
  for (QPoint p : {QPoint(2, 2), QPoint(g.cote - 3, 2), QPoint(2, g.cote - 3), QPoint(g.cote - 3, g.cote - 3)})
    EXPECT_EQ(e.pixelColor(coin + p), avant.pixelColor(coin + p)) << p.x() << "," << p.y();
  // the magnifier came under the pointer: the picture was not left
  EXPECT_TRUE(l->isVisible());
  f.close();
  EXPECT_EQ(TLoupeForm::LoupeForm(), nullptr);
  LaisseX11();
  EXPECT_NE(EcranX11().pixelColor(coin + QPoint(c + 3, c + 3)), rouge);
}

}  // namespace
