// The 3-D graph window offscreen: the curves where numpy puts them (../calcul3d/ref/gen_3d.py), the drag, the change
// notices, the coordinates dialog, the pictures, the copy and the printing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QPrinter>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../calcul3d/Document3D.h"
#include "base/Reglages.h"
#include "base/Services.h"
#include "data/Contexte.h"
#include "data/Grandeur.h"
#include "data/Page.h"
#include "graphe3d/Coordonnees3D.h"
#include "graphe3d/Graphe3D.h"
#include "model/ReglagesGraphe.h"
#include "model/TypesGraphe.h"
#include "platform/Dialogues.h"
#include "platform/Impression.h"

namespace {
#include "../calcul3d/ref/ref_3d.inc"

// Drives the 3-D graph window against process-wide state, so SetUp and TearDown both put the
// context, the settings and the services back to a known start. A test fills a document first and
// opens the window next; the file notice sent by Ouvre then starts the drawing. Results are read
// back from the pixels of the grabbed paint box, the angles and names held in the view, the
// messages kept by dialogues, and the files written. Dialogs are answered by a hook, so no test
// waits for a user.
class Graphe3D : public ::testing::Test {
protected:
  std::unique_ptr<Tfgraphe3D> f;
  TDialoguesMemoire dialogues;

  void SetUp() override {
    ResetContexte();
    resetReglagesGraphe();
    resetReglages();
    services().dialogues = &dialogues;
    // The acceptance is posted to the event loop instead of made at once, so it takes effect when
    // the dialog is already running. The timer belongs to d and is dropped if d is destroyed
    // first.
    DefinitPuitsDialogues([](QDialog& d) { QTimer::singleShot(0, &d, [&d] { d.accept(); }); });
  }
  void TearDown() override {
    // The window goes first, while the context and services it was built on still stand. Members
    // die in reverse order of declaration, so without this line dialogues would be destroyed
    // before f.
    f.reset();
    DefinitPuitsDialogues(nullptr);
    resetServices();
    ResetContexte();
    resetReglagesGraphe();
    resetReglages();
  }
  // pages is nested page, then variable in the order of noms, then point: Trajectoire gives one
  // page of four variables with four points each.
  static void Pages(const std::vector<std::string>& noms, const std::vector<std::vector<std::vector<double>>>& pages) {
    PagesDocument3D(noms, pages);
  }
  // valeurs holds one value per page, in page order.
  static void ParametreModele(const std::string& nom, const std::vector<double>& valeurs) {
    ParametreModeleDocument3D(nom, valeurs);
  }
  // x, y, z of the reference curve and the time: more than three variables, so Y may be one of them.
  static void Trajectoire() {
    Pages({"x", "y", "z", "t"}, {{{1, 2, 3, 4}, {0.5, 1.0, -1.0, 2.0}, {2.0, -1.0, 3.0, 0.5}, {0, 1, 2, 3}}});
  }
  // The window shown with a paint box of the reference canvas's size, after a document's read.
  Tfgraphe3D& Ouvre() {
    f = std::make_unique<Tfgraphe3D>();
    // f owns the window; deletion on close as well would free it twice.
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->PaintBox->setFixedSize(401, 301);
    f->show();
    // A window just created stays blank until a document notice arrives, so showing it is not
    // enough.
    f->WMVexMaj(majFichier, 0);
    QApplication::processEvents();
    return *f;
  }
  QImage Ecran(const char* nom) {
    const QImage image = f->PaintBox->grab().toImage();
    QDir().mkpath("png");
    image.save(QString("png/%1.png").arg(nom));
    return image;
  }
  // True when a pixel of that colour lies within 1 px of p.
  static bool Voisin(const QImage& image, Tpixel p, QColor couleur) {
    // The colour must match exactly but the place may be off by one pixel each way, which absorbs
    // a different rounding between the reference and the painter: for p at (10, 20), columns 9 to
    // 11 and rows 19 to 21 are tried.
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (image.pixelColor(p.x + dx, p.y + dy) == couleur) return true;
    return false;
  }
  static void Souris(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButtons boutons) {
    // In Qt a move names no button as its cause and carries the held ones in the state, while a
    // release is caused by the left button with the state already empty. Callers therefore pass
    // NoButton in boutons for a release.
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  boutons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
};

// Axes are looked for in red and curves in blue, so a curve crossing an axis's place cannot pass
// for it.
const QColor rouge(255, 0, 0), bleu(0, 0, 255);

}  // namespace

TEST_F(Graphe3D, CurvesAndAxesWhereNumpySeesThem) {
  struct Cas {
    const char* nom;
    bool parametre;
    // Lists 0 to 2 are the points of the three axes; from 3 on there is one list per curve.
    const std::vector<std::vector<Tpixel>>& attendu;
  };
  for (const Cas& c : {Cas{"variable", false, vueVariable}, Cas{"parametre", true, vueParametre}}) {
    SCOPED_TRACE(c.nom);
    ResetContexte();
    if (c.parametre) {
      // With x and z as the only variables, Y has to come from the parameter k, whose three values
      // go with the three pages.
      Pages({"x", "z"}, {{{0, 1, 2}, {1, 2, 1}}, {{0, 1, 2}, {2, 3, 2}}, {{0.5, 1.5, 2}, {1, 0.5, -2}}});
      ParametreModele("k", {1.5, 2.5, 4.0});
    } else {
      Trajectoire();
    }
    Tfgraphe3D& w = Ouvre();
    const QImage image = Ecran(c.parametre ? "graphe3d_parametre" : "graphe3d_variable");
    EXPECT_EQ(w.vue.ordonneeParam, c.parametre);
    for (size_t a = 0; a < 3; ++a)
      for (Tpixel p : c.attendu[a]) EXPECT_TRUE(Voisin(image, p, rouge)) << "axe " << a << " en " << p.x << "," << p.y;
    for (size_t k = 3; k < c.attendu.size(); ++k)
      for (Tpixel p : c.attendu[k]) EXPECT_TRUE(Voisin(image, p, bleu)) << "courbe " << k << " en " << p.x << "," << p.y;
  }
}

TEST_F(Graphe3D, NothingDrawnWhileADocumentIsRead) {
  Trajectoire();
  f = std::make_unique<Tfgraphe3D>();
  f->setAttribute(Qt::WA_DeleteOnClose, false);
  f->PaintBox->setFixedSize(401, 301);
  f->show();
  auto blanc = [this] {
    // One point of the first curve and one of the first axis stand for the whole drawing. The grab
    // paints the box anew, so the answer reflects the state left by the last notice.
    const QImage i = f->PaintBox->grab().toImage();
    return i.pixelColor(vueVariable[3][0].x, vueVariable[3][0].y) == QColor(Qt::white) &&
           i.pixelColor(vueVariable[0][0].x, vueVariable[0][0].y) == QColor(Qt::white);
  };
  EXPECT_TRUE(blanc()) << "created: waits for a document";
  // the notices that redraw, the reset that stops the drawing, the new document that starts it again
  struct Cas {
    int maj;
    bool dessine;
  };
  // A majRaz before a drawing notice blanks the box, so what appears next is due to that notice
  // alone. majPointCourant is the exception: it follows majFichier directly and shows that the
  // drawing stays.
  const Cas cas[] = {{majModele, true},       {majRaz, false},  {majGrandeur, true},   {majRaz, false},
                     {majValeur, true},       {majRaz, false},  {majPages, true},      {majRaz, false},
                     {majSupprPage, true},    {majRaz, false},  {majTri, true},        {majRaz, false},
                     {majValeurParam, true},  {majRaz, false},  {majFichier, true},    {majPointCourant, true}};
  for (const Cas& c : cas) {
    f->WMVexMaj(c.maj, 0);
    EXPECT_EQ(!blanc(), c.dessine) << "notice " << c.maj;
  }
  // the print button follows the modules allowed
  reglages().modulesPermis &= ~(1u << 10);
  f->WMVexMaj(majPreferences, 0);
  EXPECT_FALSE(f->ImprimeBtn->isVisible());
  reglages().modulesPermis |= 1u << 10;
  f->WMVexMaj(majPreferences, 0);
  // isVisible is also false inside a hidden window, so seeing the button come back proves that the
  // permission bit alone had hidden it.
  EXPECT_TRUE(f->ImprimeBtn->isVisible());
}

TEST_F(Graphe3D, DragTurnsTheView) {
  Trajectoire();
  Tfgraphe3D& w = Ouvre();
  QWidget* b = w.PaintBox;
  // right across the whole box: +1.1 rad, then clamped at 1.3
  Souris(b, QEvent::MouseButtonPress, {0, 150}, Qt::LeftButton);
  Souris(b, QEvent::MouseMove, {401, 150}, Qt::LeftButton);
  Souris(b, QEvent::MouseButtonRelease, {401, 150}, Qt::NoButton);
  // With 1.1 rad for a full width, 1.2 means the view started at 0.1. The same width again would
  // reach 2.3, so the 1.3 expected next is the limit and not a sum, which is why it is compared
  // without a tolerance.
  EXPECT_NEAR(w.vue.Azimuth, 1.2, 1e-12);
  Souris(b, QEvent::MouseButtonPress, {0, 0}, Qt::LeftButton);
  Souris(b, QEvent::MouseMove, {401, 301}, Qt::LeftButton);
  Souris(b, QEvent::MouseButtonRelease, {401, 301}, Qt::NoButton);
  EXPECT_DOUBLE_EQ(w.vue.Azimuth, 1.3);
  EXPECT_DOUBLE_EQ(w.vue.Elevation, 0.7);
  // a move without the button turns nothing
  Souris(b, QEvent::MouseMove, {0, 0}, Qt::NoButton);
  EXPECT_DOUBLE_EQ(w.vue.Azimuth, 1.3);
  // the view drawn is the turned one
  w.vue.Azimuth = 0.7, w.vue.Elevation = -0.2;
  // The angles were written straight into the view with no notice sent; the grab projects the
  // curve again with them.
  const QImage image = Ecran("graphe3d_tourne");
  for (Tpixel p : vueVariableTournee[3]) EXPECT_TRUE(Voisin(image, p, bleu)) << p.x << "," << p.y;
}

TEST_F(Graphe3D, CoordinatesDialog) {
  // three variables: Y among the constants and parameters, box checked and greyed
  Pages({"x", "z", "u"}, {{{0, 1}, {1, 2}, {3, 4}}, {{0, 1}, {1, 2}, {3, 4}}});
  ParametreModele("k", {1, 2});
  TFcoordonnees3D d;
  calcul3d::TcoordonneeGraphe3D c;
  // X names nothing in the document and Y names a variable where constants and parameters are
  // offered, so these two fall back to x and k. Z is valid and is kept.
  c.nomX = "absent", c.nomY = "x", c.nomZ = "u";
  d.Prepare(c);
  EXPECT_TRUE(d.YParamCB->isChecked());
  EXPECT_FALSE(d.YParamCB->isEnabled());
  EXPECT_EQ(d.ListeX->currentText(), "x");
  EXPECT_EQ(d.ListeY->currentText(), "k");
  EXPECT_EQ(d.ListeZ->currentText(), "u");
  d.WidthEcranSE->setValue(3);
  // Lit returns the names through c but puts the line width in the shared graph settings.
  d.Lit(c);
  EXPECT_EQ(c.nomY, "k");
  EXPECT_EQ(reglagesGraphe().widthEcran, 3);

  // four variables: the box is free and switches the Y list
  ResetContexte();
  Pages({"x", "y", "z", "t"}, {{{0, 1}, {1, 2}, {3, 4}, {5, 6}}});
  ParametreModele("k", {1});
  c = {};
  d.Prepare(c);
  EXPECT_TRUE(d.YParamCB->isEnabled());
  EXPECT_FALSE(d.YParamCB->isChecked());
  // Joining the three texts checks in one go that empty names give three different variables in
  // document order.
  EXPECT_EQ(d.ListeX->currentText() + d.ListeY->currentText() + d.ListeZ->currentText(), "xyz");
  d.YParamCB->setChecked(true);
  EXPECT_EQ(d.ListeY->currentText(), "k");
  EXPECT_EQ(d.ListeY->count(), 1);
  d.YParamCB->setChecked(false);
  // Unchecking fills the list again from its start: Y was y before the switch and is x after it.
  EXPECT_EQ(d.ListeY->currentText(), "x");

  // OK through the window: the names taken and the graph redrawn with them
  Tfgraphe3D& w = Ouvre();
  w.vue.Coordonnee = {};
  // The hook set in SetUp accepts the dialog, so this call returns with the names the dialog
  // proposed for empty coordinates.
  w.CoordonneesClick();
  EXPECT_EQ(w.vue.Coordonnee.nomX + w.vue.Coordonnee.nomY + w.vue.Coordonnee.nomZ, "xyz");
  EXPECT_TRUE(w.vue.modification);
  const QImage dialogue = w.Fcoordonnees3D->grab().toImage();
  dialogue.save("png/graphe3d_coordonnees.png");
}

TEST_F(Graphe3D, PicturesCopyAndPrint) {
  Trajectoire();
  Tfgraphe3D& w = Ouvre();
  QTemporaryDir dir;
  const std::string base = dir.path().toStdString() + "/g";
  for (const char* ext : {".png", ".jpg", ".bmp", ".svg", ".pdf", ".emf"}) {
    SCOPED_TRACE(ext);
    EXPECT_TRUE(w.Enregistre(base + ext));
    EXPECT_GT(QFile(QString::fromStdString(base + ext)).size(), 100);
  }
  // PNG by default, with the curve on it
  ASSERT_TRUE(w.Enregistre(base + "2"));
  // PNG is lossless, so the curve's pixels can be compared with bleu itself.
  const QImage png(QString::fromStdString(base + "2.png"));
  ASSERT_FALSE(png.isNull());
  int bleus = 0;
  for (int y = 0; y < png.height(); ++y)
    for (int x = 0; x < png.width(); ++x) bleus += png.pixelColor(x, y) == bleu;
  EXPECT_GT(bleus, 50);
  // an existing file is replaced only when confirmed
  dialogues.reponses = {false};
  const QDateTime avant = QFileInfo(QString::fromStdString(base + ".png")).lastModified();
  EXPECT_FALSE(w.Enregistre(base + ".png"));
  EXPECT_EQ(dialogues.questions.back(), "Le fichier " + base + ".png existe déjà. Le remplacer ?");
  EXPECT_EQ(QFileInfo(QString::fromStdString(base + ".png")).lastModified(), avant);
  // unknown format, unwritable place: told, nothing written
  EXPECT_FALSE(w.Enregistre(base + ".eps"));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(base + ".eps")));
  EXPECT_FALSE(w.Enregistre(dir.path().toStdString() + "/absent/g.png"));
  // Nothing cleared the list since the start, so two entries also mean that the successful saves
  // and the refused replacement reported no error.
  ASSERT_EQ(dialogues.erreurs.size(), 2u);
  EXPECT_EQ(dialogues.erreurs[1], "Impossible d'enregistrer le graphe dans « " + dir.path().toStdString() + "/absent/g.png »");

  // the copy: a picture on the clipboard
  QGuiApplication::clipboard()->clear();
  w.CopierBtn->click();
  EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());

  // printing on a printer set to PDF, once confirmed
  QPrinter imprimante(QPrinter::HighResolution);
  imprimante.setOutputFormat(QPrinter::PdfFormat);
  const QString pdf = dir.path() + "/impression.pdf";
  imprimante.setOutputFileName(pdf);
  DefinitImprimante(&imprimante);
  dialogues.reponses = {false};
  w.ImprimeClick();
  EXPECT_FALSE(QFile::exists(pdf));
  w.ImprimeClick();
  // imprimante is a local, so it is detached before the ASSERTs that follow: one of them failing
  // leaves the test at once and would keep a dangling pointer registered.
  DefinitImprimante(nullptr);
  EXPECT_EQ(dialogues.questions.back(), "Impression du graphe");
  ASSERT_GT(QFile(pdf).size(), 500);
  // read by poppler: one landscape page holding the three axes' names, and the red axes drawn on it
  const std::string p = pdf.toStdString(), sortie = dir.path().toStdString() + "/impression";
  ASSERT_EQ(std::system(("pdfinfo '" + p + "' > '" + sortie + ".info'").c_str()), 0) << "pdfinfo (poppler-utils)";
  QFile info(QString::fromStdString(sortie + ".info"));
  ASSERT_TRUE(info.open(QIODevice::ReadOnly));
  const QString texteInfo = QString::fromUtf8(info.readAll());
  // The line break in the pattern keeps a count such as 10 or 12 from matching as 1.
  EXPECT_TRUE(texteInfo.contains(QRegularExpression("Pages:\\s+1\\n"))) << texteInfo.toStdString();
  const QRegularExpressionMatch taille = QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+)").match(texteInfo);
  ASSERT_TRUE(taille.hasMatch());
  EXPECT_GT(taille.captured(1).toDouble(), taille.captured(2).toDouble());
  ASSERT_EQ(std::system(("pdftotext '" + p + "' '" + sortie + ".txt'").c_str()), 0);
  QFile texte(QString::fromStdString(sortie + ".txt"));
  ASSERT_TRUE(texte.open(QIODevice::ReadOnly));
  const QString lu = QString::fromUtf8(texte.readAll());
  // pdftotext sees characters only, so this also requires the names to be printed as text and not
  // as outlines.
  for (const char* nom : {"x", "y", "z"}) EXPECT_TRUE(lu.contains(nom)) << lu.toStdString();
  // With -singlefile the tool adds no page number, so the picture is found at sortie plus .png.
  ASSERT_EQ(std::system(("pdftoppm -png -r 40 -singlefile '" + p + "' '" + sortie + "'").c_str()), 0);
  const QImage page(QString::fromStdString(sortie + ".png"));
  ASSERT_FALSE(page.isNull());
  int rouges = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const QColor c = page.pixelColor(x, y);
      // At 40 dpi thin lines blend with the white paper, so near-red is accepted: (255, 60, 60)
      // counts, a half-covered (255, 128, 128) does not.
      rouges += c.red() > 200 && c.green() < 80 && c.blue() < 80;
    }
  EXPECT_GT(rouges, 50);
}
