/*
 * Runs print jobs into a PDF file and reads them back as text, or checks the shared print state
 * directly. A job goes from DebutImpression, which sets y below the user's name, through routines
 * that print and move y on, to FinImpression, which closes the file and gives the printer its
 * orientation back. The PDF can be read only after that last call. The printer, settings and
 * services are global, so the fixture sets and resets them around the tests.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "base/Reglages.h"
#include "base/Services.h"
#include "platform/Impression.h"
#include "text/Dossiers.h"

namespace {

// Jobs printed to a PDF file, read back as text by pdftotext (poppler-utils).
class ImpressionTest : public ::testing::Test {
protected:
  QTemporaryDir dossier;
  // DefinitImprimante receives the address of this printer, so TearDown takes it back before the
  // fixture is destroyed.
  QPrinter imprimante{QPrinter::HighResolution};
  QString pdf;

  void SetUp() override {
    resetReglages();
    resetServices();
    dossiers().NomUtilisateur = "Marie Curie";
    pdf = dossier.filePath("sortie.pdf");
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    imprimante.setOutputFileName(pdf);
    imprimante.setPageSize(QPageSize(QPageSize::A4));
    imprimante.setPageOrientation(QPageLayout::Portrait);
    DefinitImprimante(&imprimante);
  }
  void TearDown() override {
    // Closes a job that a failed assertion left open, while its printer is still set.
    FinImpression();
    DefinitImprimante(nullptr);
    resetReglages();
    resetServices();
    resetDossiers();
  }

  // The pages of the PDF as laid-out text.
  QStringList Pages() {
    QString outil = QStandardPaths::findExecutable("pdftotext");
    // An empty list is also what a missing tool gives, which is why the tests reading text check
    // for the tool first.
    if (outil.isEmpty()) return {};
    QProcess p;
    p.start(outil, {"-layout", pdf, "-"});
    EXPECT_TRUE(p.waitForFinished(30000));
    // pdftotext ends a page with a form feed, so the split leaves an empty piece after the last
    // one, removed below.
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split('\f');
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
    return pages;
  }

  // Row 0 holds the column names, row 1 the units (none for the columns after the first) and the
  // data start at row 2. A data cell spells out its own row and column, so the printed text shows
  // which cells came out and where.
  static TGrilleTexte Grille(int colonnes, int lignes) {
    return {colonnes, lignes, [](int c, int l) {
              if (l == 0) return QString(c == 0 ? "t" : "x");
              if (l == 1) return QString(c == 0 ? "s" : "");
              return QString("L%1C%2").arg(l).arg(c);
            }};
  }
};

// A macro, since a fatal assertion inside a function would leave that function and not the test.
#define EXIGE_PDFTOTEXT()                                                 \
  ASSERT_FALSE(QStandardPaths::findExecutable("pdftotext").isEmpty()) \
      << "pdftotext absent (poppler-utils, scripts/install-deps.sh)"

TEST_F(ImpressionTest, GrilleDeDeuxCentsLignesEchantillonnee) {
  EXIGE_PDFTOTEXT();
  int y = 0;
  ASSERT_TRUE(DebutImpression(QPageLayout::Portrait, y));
  EXPECT_GT(y, etatImpression().marge);
  int avant = y;
  ImprimeGrille(Grille(2, 200), y);
  EXPECT_GT(y, avant);
  FinImpression();

  QStringList pages = Pages();
  ASSERT_FALSE(pages.isEmpty());
  EXPECT_TRUE(pages[0].trimmed().startsWith("Marie Curie"));
  QString texte = pages.join('\n');
  EXPECT_TRUE(texte.contains(QRegularExpression("\\bt\\s+x\\b")));  // headers on one line
  std::vector<int> vues;
  // Both cells must be found side by side; comparing their row numbers then proves that they come
  // from the same grid row.
  auto it = QRegularExpression("L(\\d+)C0\\s+L(\\d+)C1").globalMatch(texte);
  while (it.hasNext()) {
    auto m = it.next();
    EXPECT_EQ(m.captured(1), m.captured(2));  // a grid row stays one printed line
    vues.push_back(m.captured(1).toInt());
  }
  // Of 200 rows one in four is printed, starting with the first data row: 2, 6, 10 and so on up to
  // 198.
  std::vector<int> attendues{2};
  for (int l = 6; l < 200; l += 4) attendues.push_back(l);
  EXPECT_EQ(vues, attendues);
}

TEST_F(ImpressionTest, PetiteGrilleToutesLesLignes) {
  EXIGE_PDFTOTEXT();
  int y = 0;
  ASSERT_TRUE(DebutImpression(QPageLayout::Portrait, y));
  ImprimeGrille(Grille(1, 63), y);  // below 64 rows every one is printed
  FinImpression();
  QString texte = Pages().join('\n');
  for (int l = 2; l < 63; ++l) EXPECT_TRUE(texte.contains(QString("L%1C0\n").arg(l))) << l;
}

TEST_F(ImpressionTest, OrientationRendueEnFin) {
  struct Cas {
    QPageLayout::Orientation avant, travail;
  };
  for (Cas c : {Cas{QPageLayout::Portrait, QPageLayout::Landscape}, Cas{QPageLayout::Landscape, QPageLayout::Portrait}}) {
    imprimante.setPageOrientation(c.avant);
    int y = 0;
    ASSERT_TRUE(DebutImpression(c.travail, y));
    EXPECT_EQ(imprimante.pageLayout().orientation(), c.travail);
    // This is a reference to the shared state, so the values checked after InitPageImprimante are
    // the new ones.
    const TetatImpression& e = etatImpression();
    EXPECT_EQ(e.largeurPage > e.hauteurPage, c.travail == QPageLayout::Landscape);
    // The margin starts at a 21st of the width in both orientations; InitPageImprimante then makes
    // it a 30th in landscape.
    EXPECT_EQ(e.marge, e.largeurPage / 21);
    InitPageImprimante(y);
    EXPECT_EQ(e.marge, e.largeurPage / (c.travail == QPageLayout::Landscape ? 30 : 21));
    FinImpression();
    EXPECT_EQ(imprimante.pageLayout().orientation(), c.avant);
    EXPECT_EQ(CanevasImpression(), nullptr);
  }
}

TEST_F(ImpressionTest, GrilleTransposee) {
  EXIGE_PDFTOTEXT();
  // Columns and rows are exchanged on paper, so a grid row takes up a printed column; the limit is
  // 64 rows.
  reglages().PermuteColLig = true;
  int y = 0;
  ASSERT_TRUE(DebutImpression(QPageLayout::Portrait, y));
  // 65 rows: refused before anything is drawn
  int avant = y;
  ImprimeGrille(Grille(2, 65), y);
  EXPECT_EQ(dialoguesParDefaut().erreurs, std::vector<std::string>{"Impression de grand tableau interdite"});
  EXPECT_EQ(y, avant);
  EXPECT_EQ(etatImpression().y, avant);
  FinImpression();
  QStringList pages = Pages();
  // The refused grid leaves a page with the user's name alone.
  ASSERT_EQ(pages.size(), 1);
  EXPECT_EQ(pages[0].trimmed(), "Marie Curie");

  // 64 rows: each grid column is a printed line, its header with the unit first
  dialoguesParDefaut().erreurs.clear();
  // The second job writes to the same file and replaces the first.
  ASSERT_TRUE(DebutImpression(QPageLayout::Portrait, y));
  ImprimeGrille(Grille(2, 64), y);
  FinImpression();
  EXPECT_TRUE(dialoguesParDefaut().erreurs.empty());
  QString texte = Pages().join('\n');
  // The transposed columns may spread over several blocks, so only the start of the printed line
  // is matched: name, unit, then rows 2 and 3.
  EXPECT_TRUE(texte.contains(QRegularExpression("t \\(s\\)\\s+L2C0\\s+L3C0")));
  EXPECT_TRUE(texte.contains(QRegularExpression("\\n\\s*x\\s+L2C1\\s+L3C1")));  // no empty unit
  for (int l = 2; l < 64; ++l) EXPECT_TRUE(texte.contains(QString("L%1C1").arg(l))) << l;
}

TEST_F(ImpressionTest, SautsDePage) {
  EXIGE_PDFTOTEXT();
  int y = 0;
  ASSERT_TRUE(DebutImpression(QPageLayout::Portrait, y));
  for (int i = 0; i < 150; ++i) {
    ImprimeLigne(QString("ligne %1").arg(i), y);
    // A line that would pass the bottom limit has to go to a new page, so y never ends up beyond
    // it.
    EXPECT_LE(y, etatImpression().limiteBas);
  }
  FinImpression();
  QStringList pages = Pages();
  EXPECT_GE(pages.size(), 2);
  QString texte = pages.join('\n');
  // The line end in the search keeps "ligne 1" from being found in "ligne 10".
  for (int i = 0; i < 150; ++i) EXPECT_TRUE(texte.contains(QString("ligne %1\n").arg(i))) << i;
}

TEST_F(ImpressionTest, PositionCourante) {
  int y = 0;
  ASSERT_TRUE(DebutImpression(QPageLayout::Portrait, y));
  const TetatImpression& e = etatImpression();
  const int h = CanevasImpression()->fontMetrics().height();
  EXPECT_EQ(e.marge, e.largeurPage / 21);
  EXPECT_EQ(e.limiteDroite, e.largeurPage - e.marge);
  EXPECT_EQ(e.limiteBas, e.hauteurPage - e.marge);
  EXPECT_EQ(y, e.marge + h);  // after the user's name
  EcritCelluleImpression("a", 500, 3);
  // A cell moves x by its width times the last argument, 500 * 3 = 1500, and leaves y alone.
  EXPECT_EQ(e.x, e.marge + 1500);
  EXPECT_EQ(e.y, y);
  LigneSuivanteImpression();
  EXPECT_EQ(e.x, e.marge);
  EXPECT_EQ(e.y, y + h);
  NouvellePageImpression();
  // A new page starts right at the margin, without the line that the user's name takes on the
  // first.
  EXPECT_EQ(e.y, e.marge);
  FinImpression();
}

TEST_F(ImpressionTest, ReserveLignes) {
  int y = 0;
  ASSERT_TRUE(DebutImpression(QPageLayout::Portrait, y));
  int h = CanevasImpression()->fontMetrics().height();
  int avant = y;
  ReserveLignes(3, y);
  EXPECT_EQ(y, avant + h);  // room left: one empty line
  // Two line heights above the paper's edge there is no room for three lines, even before the
  // margin is counted.
  y = etatImpression().hauteurPage - 2 * h;
  ReserveLignes(3, y);
  EXPECT_EQ(y, etatImpression().marge);  // a new page
  FinImpression();
}

// Without a printer Qt's PDF printer writes a file the user names: complete under its name, nothing else left
// in the folder, and the next job asks again; a cancelled choice prints nothing and says nothing.
TEST_F(ImpressionTest, SansImprimanteUnFichierPdf) {
  QPrinter sansSortie{QPrinter::HighResolution};
  sansSortie.setOutputFormat(QPrinter::NativeFormat);
  sansSortie.setPrinterName("imprimante-absente-vexmetra");
  DefinitImprimante(&sansSortie);
  // The first answer names a file and the second, empty, stands for a cancelled choice. The
  // counter picks the answer and shows how often the question was asked.
  std::vector<std::string> choix = {dossier.filePath("rapport.pdf").toStdString(), ""};
  int demandes = 0;
  DefinitChoixFichierPdf([&] { return choix[static_cast<size_t>(demandes++)]; });
  std::string erreur;
  int y = 0;
  ASSERT_TRUE(DebutImpression(QPageLayout::Portrait, y, &erreur)) << erreur;
  ImprimeLigne("Bonjour PDF", y);
  FinImpression();
  EXPECT_EQ(demandes, 1);
  pdf = dossier.filePath("rapport.pdf");
  const QStringList pages = Pages();
  ASSERT_EQ(pages.size(), 1);
  EXPECT_TRUE(pages[0].contains("Bonjour PDF")) << pages[0].toStdString();
  // Hidden files are listed too, so that a temporary file left by the job would be seen.
  EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"rapport.pdf"});
  // The chosen name must not stay in the printer, or the next job would overwrite that file
  // without asking.
  EXPECT_TRUE(sansSortie.outputFileName().isEmpty());
  // cancelled
  EXPECT_FALSE(DebutImpression(QPageLayout::Portrait, y, &erreur));
  EXPECT_EQ(demandes, 2);
  EXPECT_TRUE(erreur.empty()) << erreur;
  EXPECT_EQ(CanevasImpression(), nullptr);
  EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"rapport.pdf"});
  // The function refers to local variables of this test, so it must be removed before they go.
  DefinitChoixFichierPdf(nullptr);
}

TEST_F(ImpressionTest, SansImprimanteRienNEstImprime) {
  std::string erreur;
  // An arbitrary value that has to survive the failed starts and the calls made without a job.
  int y = 7;
  // a printer without a destination: what Qt gives when the system has none
  QPrinter sansSortie{QPrinter::HighResolution};
  sansSortie.setOutputFormat(QPrinter::PdfFormat);
  sansSortie.setOutputFileName(QString());
  DefinitImprimante(&sansSortie);
  EXPECT_FALSE(DebutImpression(QPageLayout::Landscape, y, &erreur));
  EXPECT_EQ(erreur, "Aucune imprimante n'est disponible");
  EXPECT_EQ(CanevasImpression(), nullptr);

  // a destination that cannot be written
  imprimante.setOutputFileName(dossier.filePath("absent/sortie.pdf"));
  DefinitImprimante(&imprimante);
  EXPECT_FALSE(DebutImpression(QPageLayout::Landscape, y, &erreur));
  EXPECT_EQ(erreur, "L'impression n'a pas pu commencer");
  // Landscape was asked for, so a failed start must also put the orientation back.
  EXPECT_EQ(imprimante.pageLayout().orientation(), QPageLayout::Portrait);
  EXPECT_EQ(CanevasImpression(), nullptr);

  // without a job the printing routines do nothing
  ImprimeLigne("perdu", y);
  ImprimeGrille(Grille(2, 10), y);
  ReserveLignes(2, y);
  EXPECT_EQ(y, 7);
  EXPECT_FALSE(QFile::exists(pdf));
  EXPECT_TRUE(dialoguesParDefaut().erreurs.empty());
}

TEST_F(ImpressionTest, ReglesDeGrille) {
  reglages().ImpressionGrille = true;
  int y = 0;
  ASSERT_TRUE(DebutImpression(QPageLayout::Portrait, y));
  // Thirty columns do not fit across a portrait page.
  ImprimeGrille(Grille(30, 10), y);  // columns in several blocks
  reglages().PermuteColLig = true;
  // Forty rows stay under the limit for a transposed grid, so this one is printed too.
  ImprimeGrille(Grille(2, 40), y);
  FinImpression();
  // Text extraction does not show ruled lines, so the test only makes sure that both layouts go
  // through and produce a file.
  EXPECT_GT(QFile(pdf).size(), 0);
}

}  // namespace
