// The magnifier over the curve digitiser on a real X display (an Xvfb of the test's own, the xcb platform): while
// measuring it shows, centred on the pointer, the graph enlarged with the cross-hair in the axes' colour, the window
// visible around the disc; closing the window leaves none behind.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>

#include "platform/tests/EnvironnementX11.h"
#include "acquisition/numerise/CourbesForm.h"
#include "acquisition/ui/HoteAcquisition.h"
#include "loupe/Loupe.h"
#include "platform/BoiteCouleur.h"
#include "text/Dossiers.h"

namespace {
const auto* const gEnvironnement = ::testing::AddGlobalTestEnvironment(new EnvironnementX11("1280x900x24"));

TEST(LoupeCourbes, DisqueSurLeGrapheEtFenetreAutour) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  // the window writes its settings when it closes: a folder of the test's own
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  dossiers().NomFichierIni = dossier.filePath("vexmetra.ini").toStdString();
  THoteAcquisitionMemoire hote;
  auto f = std::make_unique<TCourbesForm>(hote);
  f->setGeometry(0, 0, 1200, 800);
  f->show();
  LaisseX11();
  ASSERT_TRUE(f->OuvreFichier(VEX_COURBES_TESTS "lineaire.png", true));
  f->CouleurAxeCB->changement(0x0000FF);  // red, not on the graph
  f->LoupeBtn->setChecked(true);
  f->zoomUD->setValue(3);
  f->MesureBtn->click();
  LaisseX11();
  const QImage avant = EcranX11();
  // the pointer over the first curve's point (280, 342)
  const QPoint p = f->Ecran({280, 342});
  f->ImageMouseMove(p);
  LaisseX11();
  const QImage e = EcranX11();
  e.save("png/loupe_courbes_x11.png");
  const TLoupeForm* l = TLoupeForm::LoupeForm();
  ASSERT_TRUE(l && l->isVisible());
  const QPoint centre = f->Image->mapToGlobal(p), coin = centre - QPoint(l->Geometrie().demi, l->Geometrie().demi);
  const QColor rouge(255, 0, 0);
  // the cross-hair's arms and the small cross at the centre
  EXPECT_EQ(e.pixelColor(centre + QPoint(2, 0)), rouge);
  EXPECT_EQ(e.pixelColor(coin + QPoint(3, l->Geometrie().demi)), rouge);
  EXPECT_EQ(e.pixelColor(coin + QPoint(l->Geometrie().demi, 3)), rouge);
  // outside the disc the window shows through
  const QPoint dehors = coin + QPoint(l->Geometrie().cote - 3, l->Geometrie().cote - 3);
  EXPECT_EQ(e.pixelColor(dehors), avant.pixelColor(dehors));
  // the window closed and freed while it shows: none left
  f->close();
  f.reset();
  LaisseX11();
  EXPECT_EQ(TLoupeForm::LoupeForm(), nullptr);
  EXPECT_NE(EcranX11().pixelColor(centre + QPoint(2, 0)), rouge);
}

}  // namespace
