// The Fourier window's graphs saved as pictures through the graph windows' save routine (read back by Qt's image
// reader and, for SVG, by xmllint), the replace confirmation, refused formats and folders; printed to PDF (checked
// by pdfinfo and pdftotext), by Alt+I and inside a report; written for LaTeX with their suffixes; copied to the
// clipboard; the colours' options asked of the program.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "FenetreFourier.h"
#include "export/Exports.h"
#include "fourier/MessagesFourier.h"
#include "platform/Impression.h"
#include "text/Dossiers.h"

namespace {
class ExportsFFT : public FenetreFourier {
protected:
  QTemporaryDir temp;
  QString F(const QString& nom) { return temp.path() + "/" + nom; }
  struct Sortie {
    int code = -1;
    QString texte;
  };
  static Sortie Execute(const QString& programme, const QStringList& arguments) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programme, arguments);
    if (!p.waitForFinished(60000)) return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
  }
  // "Page size: w x h pts" of pdfinfo.
  static QSizeF Page(const QString& pdf) {
    const Sortie s = Execute("pdfinfo", {pdf});
    EXPECT_EQ(s.code, 0) << "pdfinfo (poppler-utils, scripts/install-deps.sh): " << s.texte.toStdString();
    for (const QString& l : s.texte.split('\n'))
      if (l.startsWith("Page size:")) {
        const QStringList m = l.mid(10).simplified().split(' ');
        if (m.size() >= 3) return {m[0].toDouble(), m[2].toDouble()};
      }
    return {};
  }
  static void VersPdf(QPrinter& imprimante, const QString& pdf) {
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    imprimante.setOutputFileName(pdf);
  }
  // "Pages: n" of pdfinfo.
  static int Pages(const QString& pdf) {
    const Sortie s = Execute("pdfinfo", {pdf});
    for (const QString& l : s.texte.split('\n'))
      if (l.startsWith("Pages:")) return l.mid(6).trimmed().toInt();
    return 0;
  }
};

TEST_F(ExportsFFT, ImagesDesDeuxGraphes) {
  DocumentDeuxSignaux();
  Ouvre();
  for (const char* ext : {"png", "jpg", "bmp", "svg"}) {
    for (bool temps : {false, true}) {
      const QString nom = F(QString(temps ? "temps." : "spectre.") + ext);
      ASSERT_TRUE(f->EnregistreGraphe(nom.toStdString(), temps)) << ext;
      QImageReader lecteur(nom);
      const QImage image = lecteur.read();
      EXPECT_FALSE(image.isNull()) << nom.toStdString() << " " << lecteur.errorString().toStdString();
      EXPECT_GT(image.width(), 100);
    }
  }
  const Sortie lint = Execute("xmllint", {"--noout", F("spectre.svg")});
  EXPECT_EQ(lint.code, 0) << "xmllint (libxml2-utils, scripts/install-deps.sh): " << lint.texte.toStdString();
  // a name without extension is a PNG
  ASSERT_TRUE(f->EnregistreGraphe(F("sans").toStdString(), false));
  EXPECT_TRUE(QFileInfo::exists(F("sans.png")));
  EXPECT_TRUE(dialogues.erreurs.empty());
}

// An existing file is replaced only when the user says so; a format no writer takes and a folder that cannot be
// written are told, nothing written.
TEST_F(ExportsFFT, RemplacementEtRefus) {
  DocumentDeuxSignaux();
  Ouvre();
  const QString nom = F("spectre.png");
  {
    QFile ancien(nom);
    ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
    ancien.write("ancien");
  }
  dialogues.reponses = {false};
  EXPECT_FALSE(f->EnregistreGraphe(nom.toStdString(), false));
  ASSERT_EQ(dialogues.questions.size(), 1u);
  EXPECT_EQ(dialogues.questions[0], "Le fichier " + nom.toStdString() + " existe déjà. Le remplacer ?");
  EXPECT_EQ(QFileInfo(nom).size(), 6);
  dialogues.reponses = {true};
  EXPECT_TRUE(f->EnregistreGraphe(nom.toStdString(), false));
  EXPECT_FALSE(QImageReader(nom).read().isNull());

  struct Cas {
    QString nom;
    const char* message;
  } cas[] = {{F("spectre.eps"), "Format « .eps » impossible"},
             {F("absent/spectre.svg"), "Impossible d'enregistrer le graphe dans « "}};
  for (const Cas& c : cas) {
    dialogues.erreurs.clear();
    EXPECT_FALSE(f->EnregistreGraphe(c.nom.toStdString(), false));
    ASSERT_EQ(dialogues.erreurs.size(), 1u) << c.nom.toStdString();
    EXPECT_NE(dialogues.erreurs[0].find(c.message), std::string::npos) << dialogues.erreurs[0];
    EXPECT_FALSE(QFileInfo::exists(c.nom));
  }
}

// The spectrum alone on a landscape page; with the time graph or the tables, portrait; a printer error ends the job.
TEST_F(ExportsFFT, ImpressionEnPdf) {
  DocumentDeuxSignaux();
  Ouvre();
  struct Cas {
    bool temps, tableau;
    std::deque<bool> reponses;
    bool paysage;
    int axesY;  // "y/V" once per graph printed
  } cas[] = {{false, false, {true}, true, 1}, {true, false, {true}, false, 2}, {false, true, {true, true}, false, 1}};
  int k = 0;
  for (const Cas& c : cas) {
    f->TempsBtn->setChecked(c.temps);
    f->TableauBtn->setChecked(c.tableau);
    Peint();
    const QString pdf = F(QString("impression%1.pdf").arg(k++));
    QPrinter imprimante(QPrinter::HighResolution);
    VersPdf(imprimante, pdf);
    DefinitImprimante(&imprimante);
    dialogues.reponses = c.reponses;
    dialogues.questions.clear();
    EXPECT_TRUE(f->ImprimeClick());
    DefinitImprimante(nullptr);
    EXPECT_EQ(dialogues.questions.size(), c.reponses.size());
    const QSizeF page = Page(pdf);
    EXPECT_EQ(page.width() > page.height(), c.paysage) << page.width() << " x " << page.height();
    const Sortie texte = Execute("pdftotext", {pdf, "-"});
    EXPECT_EQ(texte.code, 0) << "pdftotext (poppler-utils, scripts/install-deps.sh)";
    EXPECT_EQ(texte.texte.count("y/V"), c.axesY) << texte.texte.toStdString();
    // the side table's first peak as its cell shows it
    const QString pic = QString::fromStdString(Cellule(2, 0)).trimmed();
    ASSERT_FALSE(pic.isEmpty());
    EXPECT_EQ(texte.texte.contains(pic), c.tableau) << pic.toStdString();
  }
  // "No" to the first question prints nothing
  dialogues.reponses = {false};
  EXPECT_FALSE(f->ImprimeClick());
  // no printer: its message, and the job ends
  QPrinter sansFichier(QPrinter::HighResolution);
  sansFichier.setOutputFormat(QPrinter::PdfFormat);
  DefinitImprimante(&sansFichier);
  dialogues.erreurs.clear();
  dialogues.reponses = {true};
  f->TableauBtn->setChecked(false);
  EXPECT_FALSE(f->ImprimeClick());
  EXPECT_EQ(dialogues.erreurs.size() + dialoguesParDefaut().erreurs.size(), 1u);
  EXPECT_EQ(CanevasImpression(), nullptr);
  DefinitImprimante(nullptr);
}

// Alt+I prints as the menu's command does: its first question is asked, and "No" prints nothing.
TEST_F(ExportsFFT, AltIImprime) {
  DocumentDeuxSignaux();
  Ouvre();
  EXPECT_EQ(f->ImprimerItem->shortcut(), QKeySequence("Alt+I"));
  f->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
  f->PaintBoxFrequence->setFocus();
  dialogues.reponses = {false};
  dialogues.questions.clear();
  QTest::keyClick(f->PaintBoxFrequence, Qt::Key_I, Qt::AltModifier);
  ASSERT_EQ(dialogues.questions.size(), 1u);
  EXPECT_EQ(dialogues.questions[0], TxtImpressionGraphe);
}

// In a report the window's graphs follow what is already on the page; on a landscape printer they start after it,
// each on a page of its own. The time graph goes when it is shown.
TEST_F(ExportsFFT, ImprimerGrapheDansUnRapport) {
  DocumentDeuxSignaux();
  Ouvre();
  struct Cas {
    QPageLayout::Orientation orientation;
    bool temps;
    int pages, axesY;
  } cas[] = {{QPageLayout::Landscape, true, 3, 2},
             {QPageLayout::Landscape, false, 2, 1},
             {QPageLayout::Portrait, true, 1, 2}};
  int k = 0;
  for (const Cas& c : cas) {
    f->TempsBtn->setChecked(c.temps);
    Peint();
    const QString pdf = F(QString("rapport%1.pdf").arg(k++));
    QPrinter imprimante(QPrinter::HighResolution);
    VersPdf(imprimante, pdf);
    imprimante.setPageOrientation(c.orientation);
    {
      QPainter p(&imprimante);
      p.drawText(QPointF(100, 100), "Compte rendu");
      int bas = 400;
      f->ImprimerGraphe(p, bas);
      EXPECT_GT(bas, c.orientation == QPageLayout::Landscape ? 0 : 400);
    }
    EXPECT_EQ(Pages(pdf), c.pages) << pdf.toStdString();
    const QSizeF page = Page(pdf);
    EXPECT_EQ(page.width() > page.height(), c.orientation == QPageLayout::Landscape);
    const Sortie texte = Execute("pdftotext", {pdf, "-"});
    EXPECT_EQ(texte.code, 0) << "pdftotext (poppler-utils, scripts/install-deps.sh)";
    EXPECT_EQ(texte.texte.count("y/V"), c.axesY) << texte.texte.toStdString();
    // the report's text stays on the first page, the graphs after it
    EXPECT_LT(texte.texte.indexOf("Compte rendu"), texte.texte.indexOf("y/V"));
  }
}

// A report job in landscape that has printed nothing yet (no user name) starts with these graphs, not with a
// blank page; after a printed line they go to pages of their own.
TEST_F(ExportsFFT, RapportQuiCommenceParCesGraphes) {
  DocumentDeuxSignaux();
  Ouvre();
  f->TempsBtn->setChecked(true);
  Peint();
  const std::string nom = dossiers().NomUtilisateur;
  struct Cas {
    const char* entete;
    int pages;
  } cas[] = {{"", 2}, {"Compte rendu", 3}};
  int k = 0;
  for (const Cas& c : cas) {
    const QString pdf = F(QString("debut%1.pdf").arg(k++));
    QPrinter imprimante(QPrinter::HighResolution);
    VersPdf(imprimante, pdf);
    DefinitImprimante(&imprimante);
    dossiers().NomUtilisateur = c.entete;
    int y = 0;
    ASSERT_TRUE(DebutImpression(QPageLayout::Landscape, y));
    f->ImprimerGraphe(*CanevasImpression(), y);
    FinImpression();
    DefinitImprimante(nullptr);
    EXPECT_EQ(Pages(pdf), c.pages) << c.entete;
    const Sortie texte = Execute("pdftotext", {pdf, "-"});
    EXPECT_EQ(texte.texte.count("y/V"), 2) << texte.texte.toStdString();
  }
  dossiers().NomUtilisateur = nom;
}

// The time graph's "Copier" puts its picture on the clipboard with the analysed interval marked (a copy without the
// marks differs), and leaves the graph unmarked; "Options graphiques" asks the program for the spectrum's colours.
TEST_F(ExportsFFT, CopierTempsEtOptionsGraphiques) {
  DocumentDeuxSignaux();
  Ouvre();
  ctx().page(1).debutFFT = 0;
  ctx().page(1).finFFT = 2047;
  Peint();
  reglagesGraphe().FormatPressePapier = gcPng;
  QApplication::clipboard()->clear();
  ASSERT_TRUE(VersPressePapier(T(), gcPng));
  const QImage sansMarques = QApplication::clipboard()->image();
  ASSERT_FALSE(sansMarques.isNull());
  QApplication::clipboard()->clear();
  f->CopierTempsItem->trigger();
  const QImage copie = QApplication::clipboard()->image();
  ASSERT_FALSE(copie.isNull());
  EXPECT_EQ(copie.size(), sansMarques.size());
  EXPECT_NE(copie, sansMarques);
  EXPECT_FALSE(T().withDebutFin);
  EXPECT_EQ(f->CopierTempsItem->text(), TxtCopier);
  EXPECT_TRUE(f->PopupMenuTemps->actions().contains(f->CopierTempsItem));

  EXPECT_TRUE(f->PopupMenuFFT->actions().contains(f->OptionsGraphiquesItem));
  EXPECT_EQ(f->OptionsGraphiquesItem->text(), TxtOptionsGraphiques);
  hote->couleurs.clear();
  f->OptionsGraphiquesItem->trigger();
  EXPECT_EQ(hote->couleurs, std::vector<TgrapheVex*>{f->GrapheFrequence.get()});
}

// LaTeX: the time graph under "T", the spectrum under "F", no spectrum in sonagram mode.
TEST_F(ExportsFFT, LatexAvecSuffixes) {
  DocumentDeuxSignaux();
  Ouvre();
  const std::string base = F("rapport").toStdString();
  ctx().LignesLatex.clear();
  auto fichiers = [&](const char* motif) { return QDir(temp.path()).entryList({motif}, QDir::Files).size(); };
  EXPECT_TRUE(f->VersLatex(base));
  EXPECT_GT(fichiers("rapportT*.txt"), 0);
  EXPECT_GT(fichiers("rapportF*.txt"), 0);
  QDir(temp.path()).removeRecursively();
  QDir().mkpath(temp.path());
  ctx().LignesLatex.clear();
  f->TempsBtn->setChecked(false);
  EXPECT_TRUE(f->VersLatex(base));
  EXPECT_EQ(fichiers("rapportT*.txt"), 0);
  EXPECT_GT(fichiers("rapportF*.txt"), 0);
  // in sonagram mode the map has no LaTeX form: the time graph alone
  QDir(temp.path()).removeRecursively();
  QDir().mkpath(temp.path());
  f->TempsBtn->setChecked(true);
  f->SonagrammeBtn->setEnabled(true);
  f->SonagrammeBtn->click();
  Peint();
  ASSERT_TRUE(f->SonagrammeBtn->isChecked());
  EXPECT_TRUE(f->VersLatex(base));
  EXPECT_GT(fichiers("rapportT*.txt"), 0);
  EXPECT_EQ(fichiers("rapportF*.txt"), 0);
}

}  // namespace
