// The Fourier window's graphs saved as pictures through the graph windows' save routine (read back by Qt's image
// reader and, for SVG, by xmllint), the replace confirmation, refused formats and folders; printed to PDF (checked
// by pdfinfo and pdftotext); written for LaTeX with their suffixes.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>

#include "FenetreFourier.h"
#include "platform/Impression.h"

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
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    imprimante.setOutputFileName(pdf);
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
