/*
 * Prepares what the graph tests share: one Qt application per process, a blank document, and a
 * picture whose pixels can be read back. A test resets the document, adds variables before pages,
 * then fills columns through the global context. ImageTest stacks a canvas on a painter on an
 * image. Drawing goes down that stack, and Termine must close it before pixels are read.
 */
#include "OutilsGraphe.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QApplication>
#include <QMouseEvent>

#include "OutilsDocument.h"
#include "base/Reglages.h"
#include "base/Services.h"
#include "model/ReglagesGraphe.h"

// The font library keeps a cache for the whole process: not a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

void AppliTest() {
  // QApplication keeps a reference to argc and uses argv for its whole life, so these are static.
  // The application is created once, on the first call, and is left undeleted.
  static int argc = 1;
  static char nom[] = "graph_tests";
  static char* argv[] = {nom, nullptr};
  static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
  (void)app;
}

void DocumentVide() {
  ResetContexte();
  resetReglagesGraphe();
}

TcodeGrandeur AjouteVariable(const std::string& nom, const std::string& unite) {
  return AjouteEssai(nom, Variable, g_experimentale, unite);
}

int AjoutePageDonnees(int n) {
  NouvellePage();
  ctx().pageCouranteP()->SetNmes(n);
  return ctx().pageCourante;
}

TVecteur& Colonne(int page, TcodeGrandeur code) { return *ctx().page(page).ValeurVar[code]; }

ImageTest::ImageTest(int w, int h, int dpi) : image(w, h, QImage::Format_RGB32) {
  AppliTest();
  // Qt stores resolution per metre: 96 / 0.0254 = 3779.5, rounded to 3780.
  const int parMetre = static_cast<int>(dpi / 0.0254 + 0.5);
  image.setDotsPerMeterX(parMetre);
  image.setDotsPerMeterY(parMetre);
  image.fill(Qt::white);
  painter = std::make_unique<QPainter>(&image);
  canvas = std::make_unique<TcanvasQt>(*painter);
  canvas->SetPolice("DejaVu Sans", 14, false, false);
}

ImageTest::~ImageTest() { Termine(); }

void ImageTest::Termine() {
  // The canvas was built on *painter, so it goes first. The isActive test lets Sauve and then the
  // destructor both call this.
  canvas.reset();
  if (painter && painter->isActive()) painter->end();
}

std::string DossierSorties() {
  QDir().mkpath("png");
  return "png/";
}

void ImageTest::Sauve(const std::string& nom) {
  Termine();
  image.save(QString::fromStdString(DossierSorties() + nom));
}

bool ImageTest::Encre(int x, int y) const {
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return false;
  return (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
}

Trect ImageTest::BoiteEncre(const Trect& r) const {
  // Starts inverted so the first ink pixel sets all four sides. The result includes its Right and
  // Bottom, whereas r excludes them.
  Trect b{r.Right, r.Bottom, r.Left - 1, r.Top - 1};
  for (int y = std::max(0, r.Top); y < std::min(image.height(), r.Bottom); ++y)
    for (int x = std::max(0, r.Left); x < std::min(image.width(), r.Right); ++x)
      if (Encre(x, y)) {
        b.Left = std::min(b.Left, x);
        b.Top = std::min(b.Top, y);
        b.Right = std::max(b.Right, x);
        b.Bottom = std::max(b.Bottom, y);
      }
  return b;
}

TColor CouleurPixel(const QImage& im, int x, int y) { return VersTColor(im.pixelColor(x, y)); }

bool CouleurProche(const QImage& im, int x, int y, TColor c, int r) {
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx)
      if (x + dx >= 0 && y + dy >= 0 && x + dx < im.width() && y + dy < im.height() &&
          CouleurPixel(im, x + dx, y + dy) == c)
        return true;
  return false;
}

void GlisseSouris(QWidget& w, int x, int y) {
  QMouseEvent e(QEvent::MouseMove, QPointF(x, y), w.mapToGlobal(QPointF(x, y)), Qt::NoButton, Qt::LeftButton,
                Qt::NoModifier);
  QCoreApplication::sendEvent(&w, &e);
}

namespace {
// The application exists before any fixture is built (widgets are members of some).
class EnvironnementQt : public ::testing::Environment {
public:
  void SetUp() override {
    // Qt picks its platform plugin when the application is constructed, so the variable must be
    // set before AppliTest. A value already set wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    AppliTest();
  }
};
const auto* const gEnvironnement = ::testing::AddGlobalTestEnvironment(new EnvironnementQt);
}  // namespace
