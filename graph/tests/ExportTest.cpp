// Pictures of a small document: files by extension, clipboard, printer pages (PDF); the engine back to its screen
// state afterwards; failures told to the user.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <cmath>

#include "base/Essais.h"
#include "OutilsGraphe.h"
#include "base/Services.h"
#include "export/Exports.h"
#include "model/MessagesGraphe.h"
#include "model/ReglagesGraphe.h"

namespace {

// Gives the tests an engine that has already drawn two pages of curves on a 640 x 360 image. That
// drawn state is the reference: the tests export, then check that window, scales and canvas are
// what they were before.
class Export : public ::testing::Test {
protected:
  void SetUp() override {
    AppliTest();
    DocumentVide();
    resetServices();
    t = AjouteVariable("t", "s");
    u = AjouteVariable("u", "V");
    i = AjouteVariable("i", "mA");
    for (int p = 1; p <= 2; ++p) {
      const int n = AjoutePageDonnees(120);
      for (int k = 0; k < 120; ++k) {
        Colonne(n, t)[k] = k / 10.0;
        // The amplitudes depend on the page, so the curves of the two pages differ: u reaches
        // about 1 then 2, i reaches 20 then 10.
        Colonne(n, u)[k] = p * std::sin(k / 10.0);
        Colonne(n, i)[k] = 20 * std::cos(k / 10.0) / p;
      }
    }
    g.SetHote(&hote);
    g.superposePage = true;
    for (int p = 1; p <= 2; ++p) {
      Tpage& pg = ctx().page(p);
      // u goes to world 1 and i to world 2, so two ordinate axes with different scales take part
      // in the exports.
      g.AjouteCourbe(pg.ValeurVar[t].get(), pg.ValeurVar[u].get(), 1, 120, grandeur(t), grandeur(u), p)->trace = {
          trLigne, trPoint};
      g.AjouteCourbe(pg.ValeurVar[t].get(), pg.ValeurVar[i].get(), 2, 120, grandeur(t), grandeur(i), p)->trace = {
          trLigne};
    }
    // the window's screen state
    ecran = std::make_unique<ImageTest>(640, 360);
    // The engine gets a bare pointer to a canvas owned by ecran, which is why ecran is a member
    // and not a local of SetUp.
    g.canvas = ecran->canvas.get();
    g.LimiteFenetre = {0, 0, 640, 360};
    // A first drawing is needed here: it sets the curve area, scales and title regions that the
    // tests copy before exporting.
    g.Draw();
  }
  TcodeGrandeur t = 0, u = 0, i = 0;
  // Declared before g, so it is destroyed after it and the engine's host pointer stays valid for
  // the engine's whole life.
  THoteGrapheMemoire hote;
  TgrapheVex g;
  std::unique_ptr<ImageTest> ecran;
};

TEST_F(Export, FichiersSelonLExtension) {
  // Copies, not references: the export works on the same engine and would change what a reference
  // shows.
  const Trect fenetre = g.LimiteFenetre, courbe = g.LimiteCourbe;
  const auto regions = g.coordonnee;
  // Scale of the abscissa, in pixels per unit. A scale left over from the 800-pixel picture would
  // differ from the one for 640 pixels.
  const double a0 = g.monde[0].a;
  for (const char* nom : {"g.png", "g.jpg", "g.bmp"}) {
    const std::string chemin = DossierSorties() + nom;
    // Removes the result of an earlier run, so the picture read below can only come from this
    // export.
    QFile::remove(QString::fromStdString(chemin));
    ASSERT_TRUE(VersFichier(g, chemin)) << nom;
    QImageReader lecteur(QString::fromStdString(chemin));
    const QImage image = lecteur.read();
    ASSERT_FALSE(image.isNull()) << nom;
    EXPECT_EQ(image.size(), QSize(800, 450)) << nom;
    EXPECT_FALSE(image.hasAlphaChannel()) << nom;
    if (std::string(nom) != "g.jpg") { EXPECT_EQ(image.depth() == 24 || image.depth() == 32, true); }
    // the engine is back to its screen state, and the window asked to repaint
    EXPECT_EQ(g.LimiteFenetre, fenetre);
    EXPECT_EQ(g.LimiteCourbe, courbe);
    EXPECT_EQ(g.monde[0].a, a0);
    EXPECT_EQ(g.canvas, ecran->canvas.get());
    // Ordinates are numbered from 1 here; entry 0 is not compared.
    for (int k = 1; k <= MaxOrdonnee; ++k) EXPECT_EQ(g.coordonnee[k].regionTitre, regions[k].regionTitre);
    EXPECT_FALSE(etatDessin().enBitmap);
  }
  // One repaint request for each of the three files; the drawing in SetUp counts for none.
  EXPECT_EQ(hote.repeints, 3);
  EXPECT_TRUE(hote.erreurs.empty());
  // the bitmap file is 24-bit
  QFile f(QString::fromStdString(DossierSorties() + "g.bmp"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // In a BMP the bits per pixel are a two-byte little-endian number at offset 28: 14 bytes of file
  // header, then 14 into the next one. Thirty bytes are just enough to hold it, and 24 fits in the
  // low byte.
  const QByteArray entete = f.read(30);
  EXPECT_EQ(static_cast<unsigned char>(entete[28]), 24);
}

// Three ways to fail: a missing folder, an unknown extension and a refused write. The host's list
// is not emptied between them, so the expected size goes 1, 2, 3.
TEST_F(Export, EchecsDitsALUtilisateur) {
  const std::string chemin = "/nonexistent-folder/graphe.png";
  EXPECT_FALSE(VersFichier(g, chemin));
  ASSERT_EQ(hote.erreurs.size(), 1u);
  EXPECT_EQ(hote.erreurs[0], "Impossible d'enregistrer le graphe dans « /nonexistent-folder/graphe.png »");
  // The capitals matter: the message must quote the extension as it was typed.
  const std::string gif = DossierSorties() + "graphe.GIF";
  QFile::remove(QString::fromStdString(gif));
  EXPECT_FALSE(VersFichier(g, gif));
  ASSERT_EQ(hote.erreurs.size(), 2u);
  EXPECT_EQ(hote.erreurs[1], "Extension « .GIF » inconnue : les formats possibles sont EMF, WMF, BMP, PNG, JPG");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(gif)));
  // a file in place stays whole when the new one cannot be written
  const std::string existant = DossierSorties() + "refuse";
  QDir().mkpath(QString::fromStdString(existant));
  {
    // The inner block closes the file, so its content is on disk before the export tries to
    // replace it.
    QFile ancien(QString::fromStdString(existant + "/x.png"));
    ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
    ancien.write("ancien");
  }
  {
    // refus lives just for this export; the file is read back after its destruction.
    TEcritureRefusee refus(existant);
    EXPECT_FALSE(VersPng(g, existant + "/x.png"));
  }
  EXPECT_EQ(hote.erreurs.size(), 3u);
  QFile relu(QString::fromStdString(existant + "/x.png"));
  ASSERT_TRUE(relu.open(QIODevice::ReadOnly));
  EXPECT_EQ(relu.readAll(), "ancien");
  // Hidden files are counted too, so a temporary file left behind under a dotted name would make
  // the count 2.
  EXPECT_EQ(QDir(QString::fromStdString(existant)).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(Export, PressePapier) {
  ASSERT_TRUE(VersPressePapier(g, gcPng));
  const QImage lue = QGuiApplication::clipboard()->image();
  ASSERT_FALSE(lue.isNull());
  EXPECT_EQ(lue.size(), QSize(800, 450));
  // the picture holds the curves: not a blank page
  int encre = 0;
  // Looks at one pixel in nine, 150 rows of 267, or 40050 samples. The mask drops the alpha byte,
  // so opaque white counts as blank; 500 is a little over 1% of the samples.
  for (int y = 0; y < 450; y += 3)
    for (int x = 0; x < 800; x += 3) encre += (lue.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
  EXPECT_GT(encre, 500);
}

// Counts page objects in the raw bytes of the PDF. The character after "/Page" is part of each
// pattern so that the "/Type /Pages" tree node is left out. A file that can't be opened gives -1,
// which no expected count equals.
int PagesPdf(const QString& nom) {
  QFile f(nom);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QByteArray d = f.readAll();
  return d.count("/Type /Page\n") + d.count("/Type /Page ") + d.count("/Type /Page>") + d.count("/Type /Page/");
}

TEST_F(Export, Imprimante) {
  for (auto orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
    const QString nom = QString::fromStdString(DossierSorties()) +
                        (orientation == QPageLayout::Portrait ? "portrait.pdf" : "paysage.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(nom);
    printer.setPageOrientation(orientation);
    QPainter p(&printer);
    ASSERT_TRUE(p.isActive());
    const Trect fenetre = g.LimiteFenetre;
    // Carries the bottom of the last graph from one call to the next: 0 for an empty page, then
    // the value left by the first graph tells the second where the free space begins.
    int bas = 0;
    ASSERT_TRUE(VersImprimante(g, p, 0.6, bas));
    const int premier = bas;
    EXPECT_GT(bas, 0);
    // a second graph taller than the rest of the page starts a new one
    ASSERT_TRUE(VersImprimante(g, p, 0.6, bas));
    // Tells a new page from a continued one. If the first graph ends at 1000, a second one below
    // it would end near 2000, while on a fresh page it ends near 1000 again; the limit is 1500.
    if (orientation == QPageLayout::Portrait) { EXPECT_LT(bas, premier + premier / 2); }
    // The PDF is complete once the painter has ended, so this must come before the pages are
    // counted.
    p.end();
    EXPECT_EQ(PagesPdf(nom), 2) << nom.toStdString();
    // rasterised by poppler when it is installed: two pages, each with ink
    if (QFile::exists("/usr/bin/pdftoppm")) {
      const QString prefixe = nom + "-page";
      ASSERT_EQ(QProcess::execute("/usr/bin/pdftoppm", {"-r", "30", "-png", nom, prefixe}), 0);
      for (const char* n : {"-1.png", "-2.png"}) {
        const QImage page(prefixe + n);
        ASSERT_FALSE(page.isNull()) << n;
        // Dark pixels, on every second row and column; at 30 dots per inch a page is small, hence
        // the low threshold.
        int encre = 0;
        for (int yy = 0; yy < page.height(); yy += 2)
          for (int xx = 0; xx < page.width(); xx += 2) encre += qGray(page.pixel(xx, yy)) < 128;
        EXPECT_GT(encre, 20) << nom.toStdString() << n;
      }
      EXPECT_FALSE(QFile::exists(prefixe + "-3.png"));
    }
    EXPECT_EQ(g.LimiteFenetre, fenetre);
    EXPECT_EQ(etatDessin().facteurTrait, 1);
    EXPECT_FALSE(etatDessin().enImpression || etatDessin().enMonochrome);
    EXPECT_EQ(g.PixelsPerInchX, 1);
  }
}

// A painter on an image stands for the missing printer. The monochrome setting is switched on
// first, so the last check shows that the failure leaves no monochrome state behind. The message
// is expected in the default dialogues, not in the host's list.
TEST_F(Export, ImprimanteIndisponible) {
  QImage image(10, 10, QImage::Format_RGB32);
  QPainter p(&image);  // not a printer
  reglagesGraphe().imprimanteMonochrome = true;
  int bas = 0;
  EXPECT_FALSE(VersImprimante(g, p, 0.5, bas));
  ASSERT_EQ(dialoguesParDefaut().erreurs.size(), 1u);
  EXPECT_EQ(dialoguesParDefaut().erreurs[0], "Impossible de se connecter (HP LaserJet 1600 ?)");
  EXPECT_EQ(g.canvas, ecran->canvas.get());
  EXPECT_EQ(etatDessin().facteurTrait, 1);
  EXPECT_FALSE(etatDessin().enMonochrome);
}

}  // namespace
