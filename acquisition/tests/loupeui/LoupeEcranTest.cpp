// The magnifier on a real X display (an Xvfb of the test's own, the xcb platform): a screenshot shows the disc with
// the picture enlarged and the cross-hair, and, outside the disc and beyond the picture's edge, what lies under it;
// freed, it leaves nothing on the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <memory>

#include "EcranX11.h"
#include "Xvfb.h"
#include "loupe/Loupe.h"

namespace {
Xvfb* serveur = nullptr;

class EnvironnementX11 : public ::testing::Environment {
public:
  void SetUp() override {
    serveur = new Xvfb("640x480x24");
    ASSERT_FALSE(serveur->affichage.empty()) << "Xvfb is needed (scripts/install-deps.sh)";
    qputenv("DISPLAY", serveur->affichage.c_str());
    qputenv("QT_QPA_PLATFORM", "xcb");
    static int argc = 1;
    static char nom[] = "acquisition_loupe_ui_tests";
    static char* argv[] = {nom, nullptr};
    app_ = new QApplication(argc, argv);
  }
  void TearDown() override {
    delete app_;
    delete serveur;
  }

private:
  QApplication* app_ = nullptr;
};
const auto* const gEnvironnement = ::testing::AddGlobalTestEnvironment(new EnvironnementX11);

TEST(LoupeEcran, DisqueReticuleEtTransparence) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  // the desktop: green everywhere
  QWidget fond(nullptr, Qt::FramelessWindowHint);
  fond.setAutoFillBackground(true);
  QPalette p = fond.palette();
  p.setColor(QPalette::Window, QColor(0, 255, 0));
  fond.setPalette(p);
  fond.setGeometry(0, 0, 640, 480);
  fond.show();
  Laisse();
  // a blue picture seen near its top-left corner, 5 times
  QImage image(200, 200, QImage::Format_RGB888);
  image.fill(QColor(0, 0, 255));
  const TgeometrieLoupe g = GeometrieLoupe(3, 4, 5, 200, 200);
  const QPoint pointeur(300, 200);
  TLoupeForm::Loupe().Affiche(image, 1.0, g, pointeur, Qt::black, false, nullptr);
  Laisse();
  const QImage e = Ecran();
  e.save(VEX_ARTEFACTS "loupe_x11.png");
  const QPoint coin = pointeur - QPoint(g.demi, g.demi);
  auto vu = [&](int x, int y) { return e.pixelColor(coin + QPoint(x, y)); };
  const QColor vert(0, 255, 0), bleu(0, 0, 255), noir(0, 0, 0);
  struct Cas {
    int x, y;
    QColor attendu;
    const char* quoi;
  };
  const int c = g.demi, b = g.z * ((2 * g.h + 1) / 3);
  const Cas cas[] = {
      {c + 20, c + 20, bleu, "the picture, enlarged, inside the disc"},
      {2 * b + 5, c, noir, "the cross-hair's right arm"},
      {c, 2 * b + 5, noir, "the cross-hair's lower arm"},
      {c + 2, c, noir, "the small cross at the centre"},
      {c + 10, c + 3, bleu, "the cross-hair's open middle"},
      {g.bandeGauche - 5, c + 20, vert, "beyond the picture's left edge: what lies under"},
      {c + 20, g.bandeHaut - 5, vert, "beyond the picture's top edge"},
      {g.cote - 3, g.cote - 3, vert, "the square's corner outside the disc"},
      {-5, c, vert, "beside the magnifier"},
  };
  for (const Cas& k : cas) EXPECT_EQ(vu(k.x, k.y), k.attendu) << k.quoi;
  // freed: nothing left on the screen
  TLoupeForm::Libere();
  Laisse();
  const QImage apres = Ecran();
  EXPECT_EQ(apres.pixelColor(coin + QPoint(c + 20, c + 20)), vert);
  EXPECT_EQ(apres.pixelColor(coin + QPoint(2 * b + 5, c)), vert);
}

}  // namespace
