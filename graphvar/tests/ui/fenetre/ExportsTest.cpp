// The graphs saved as pictures and printed, the files checked by programs we did not write: python3-pil for PNG,
// JPEG and BMP, xmllint and rsvg-convert for SVG, pdftotext and pdfinfo for PDF.
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>

#include "FenetreGraphe.h"
#include "platform/Impression.h"
#include "graphvar/ui/fenetre/MessagesGrapheVariab.h"

namespace {

class Exports : public FenetreGraphe {
protected:
  QString dossier;
  void SetUp() override {
    FenetreGraphe::SetUp();
    // a dot in a folder's name: the companions' letter goes before the file name's extension only
    dossier = temp.path() + "/mesures.v2";
    QDir().mkpath(dossier);
    const TcodeGrandeur t = Ajoute("t", "s"), x = Ajoute("x", "m"), y = Ajoute("λ", "mV");
    Page(30, [&](TcodeGrandeur c, int r) { return c == t ? 0.1 * r : c == x ? 2.0 * r : 50 * std::sin(0.3 * r); });
    Ouvre();
  }
  QString F(const QString& nom) { return dossier + "/" + nom; }
  // Size and mode of a picture as python3-pil reads it.
  static QString Pil(const QString& nom) {
    const Sortie s = Python("from PIL import Image; import sys; i = Image.open(sys.argv[1]); i.load(); "
                            "print(i.format, i.size[0], i.size[1], i.mode)",
                            {nom});
    EXPECT_EQ(s.code, 0) << s.texte.toStdString();
    return s.texte.trimmed();
  }
};

TEST_F(Exports, ImagesEtCompagnonsLusParPil) {
  const struct {
    const char* nom;
    const char* format;
  } cas[] = {{"essai.png", "PNG"}, {"essai.jpg", "JPEG"}, {"essai.jpeg", "JPEG"}, {"essai.bmp", "BMP"}};
  f->DeuxGraphesClick(DeuxGrVert);
  Peint();
  for (const auto& k : cas) {
    ASSERT_TRUE(f->EnregistreGraphes(F(k.nom).toStdString())) << k.nom;
    const QFileInfo i(F(k.nom));
    const QString compagnon = dossier + "/essai2." + i.suffix();
    ASSERT_TRUE(QFileInfo::exists(compagnon)) << compagnon.toStdString();
    EXPECT_EQ(Pil(F(k.nom)), QString("%1 800 450 RGB").arg(k.format)) << k.nom;
    EXPECT_EQ(Pil(compagnon), QString("%1 800 450 RGB").arg(k.format)) << k.nom;
  }
  // nothing went before the first dot of the path
  EXPECT_FALSE(QFileInfo::exists(temp.path() + "/mesures2.v2"));
  // below: "3"; one graph with residuals: "R"
  f->DeuxGraphesClick(DeuxGrHoriz);
  Peint();
  ASSERT_TRUE(f->EnregistreGraphes(F("bas.png").toStdString()));
  EXPECT_TRUE(QFileInfo::exists(F("bas3.png")));
  f->DeuxGraphesClick(UnGr);
  ASSERT_TRUE(f->EnregistreGraphes(F("seul.png").toStdString()));
  const QStringList fichiers = QDir(dossier).entryList(QStringList{"seul*"}, QDir::Files);
  EXPECT_EQ(fichiers, QStringList{"seul.png"});
}

TEST_F(Exports, SvgEtPdfLusParDAutresProgrammes) {
  ASSERT_TRUE(f->EnregistreGraphes(F("graphe.svg").toStdString()));
  const Sortie lint = Execute("xmllint", {"--noout", F("graphe.svg")});
  EXPECT_EQ(lint.code, 0) << lint.texte.toStdString();
  const Sortie rsvg = Execute("rsvg-convert", {"-o", F("graphe-svg.png"), F("graphe.svg")});
  EXPECT_EQ(rsvg.code, 0) << rsvg.texte.toStdString();
  // rsvg-convert rounds the size up to whole pixels
  const QStringList png = Pil(F("graphe-svg.png")).split(' ');
  ASSERT_EQ(png.size(), 4);
  EXPECT_EQ(png[0], "PNG");
  EXPECT_NEAR(png[1].toInt(), 800, 1);
  EXPECT_NEAR(png[2].toInt(), 450, 1);
  QDir().mkpath("png");
  QFile::remove("png/export-svg.png");
  QFile::copy(F("graphe-svg.png"), "png/export-svg.png");
  // the rendered SVG shows the curves: something drawn well inside the picture
  const QImage rendu(F("graphe-svg.png"));
  int encre = 0;
  for (int yy = 100; yy < 350; yy += 2)
    for (int xx = 100; xx < 700; xx += 2) encre += qGray(rendu.pixel(xx, yy)) < 200;
  EXPECT_GT(encre, 50);

  ASSERT_TRUE(f->EnregistreGraphes(F("graphe.pdf").toStdString()));
  const Sortie texte = Execute("pdftotext", {F("graphe.pdf"), "-"});
  EXPECT_EQ(texte.code, 0);
  EXPECT_TRUE(texte.texte.contains("t/s")) << texte.texte.toStdString();
  const Sortie info = Execute("pdfinfo", {F("graphe.pdf")});
  EXPECT_TRUE(info.texte.contains(QRegularExpression("Pages: +1\\n"))) << info.texte.toStdString();
}

TEST_F(Exports, FormatsRefusesEtFichiersExistants) {
  auto& erreurs = dialoguesParDefaut().erreurs;
  // EPS and the old 16-bit metafile have no writer: said, nothing written under that name
  for (const char* nom : {"graphe.eps", "graphe.wmf"}) {
    EXPECT_FALSE(f->EnregistreGraphes(F(nom).toStdString()));
    ASSERT_FALSE(erreurs.empty());
    EXPECT_EQ(erreurs.back(), "Format « ." + QFileInfo(nom).suffix().toStdString() +
                                  " » impossible : enregistrer le graphe en PNG, JPEG, BMP, SVG, PDF ou EMF");
    EXPECT_FALSE(QFileInfo::exists(F(nom)));
  }
  // the enhanced metafile: its header record, with the format's signature " EMF" at byte 40
  const size_t avant = erreurs.size();
  ASSERT_TRUE(f->EnregistreGraphes(F("graphe.emf").toStdString()));
  EXPECT_EQ(erreurs.size(), avant);
  QFile emf(F("graphe.emf"));
  ASSERT_TRUE(emf.open(QIODevice::ReadOnly));
  const QByteArray octets = emf.readAll();
  ASSERT_GT(octets.size(), 1000);
  EXPECT_EQ(octets.left(4), QByteArray("\x01\x00\x00\x00", 4));
  EXPECT_EQ(octets.mid(40, 4), " EMF");
  // no extension: PNG
  ASSERT_TRUE(f->EnregistreGraphes(F("sans").toStdString()));
  EXPECT_EQ(Pil(F("sans.png")).section(' ', 0, 0), "PNG");
  // an existing file: asked; No leaves it as it was
  QFile ancien(F("ancien.png"));
  ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
  ancien.write("ancien");
  ancien.close();
  auto& d = dialoguesParDefaut();
  d.questions.clear();
  d.reponses = {false};
  EXPECT_FALSE(f->EnregistreGraphes(F("ancien.png").toStdString()));
  ASSERT_EQ(d.questions.size(), 1u);
  EXPECT_EQ(d.questions[0], "Le fichier " + F("ancien.png").toStdString() + " existe déjà. Le remplacer ?");
  QFile relu(F("ancien.png"));
  ASSERT_TRUE(relu.open(QIODevice::ReadOnly));
  EXPECT_EQ(relu.readAll(), "ancien");
  relu.close();
  d.reponses = {true};
  EXPECT_TRUE(f->EnregistreGraphes(F("ancien.png").toStdString()));
  EXPECT_EQ(Pil(F("ancien.png")).section(' ', 0, 0), "PNG");
  // a folder that cannot be written: the message, and false
  EXPECT_FALSE(f->EnregistreGraphes((dossier + "/absent/x.svg").toStdString()));
  EXPECT_NE(erreurs.back().find("absent/x.svg"), std::string::npos);
}

TEST_F(Exports, ImpressionEnPdf) {
  QPrinter imprimante(QPrinter::HighResolution);
  imprimante.setOutputFormat(QPrinter::PdfFormat);
  imprimante.setOutputFileName(F("impression.pdf"));
  DefinitImprimante(&imprimante);
  f->DeuxGraphesClick(DeuxGrHoriz);
  Peint();
  EXPECT_TRUE(f->ImprimeGraphes());
  DefinitImprimante(nullptr);
  const Sortie texte = Execute("pdftotext", {F("impression.pdf"), "-"});
  EXPECT_EQ(texte.code, 0);
  EXPECT_GE(texte.texte.count("t/s"), 2) << texte.texte.toStdString();  // the two graphs
  EXPECT_TRUE(texte.texte.contains("x/m"));
  QDir().mkpath("png");
  Execute("pdftoppm", {"-png", "-r", "40", "-singlefile", F("impression.pdf"), "png/impression"});
  // no printer: its message, and the job ends
  QPrinter sansFichier(QPrinter::HighResolution);
  sansFichier.setOutputFormat(QPrinter::PdfFormat);
  DefinitImprimante(&sansFichier);
  dialoguesParDefaut().erreurs.clear();
  EXPECT_FALSE(f->ImprimeGraphes());
  EXPECT_EQ(dialoguesParDefaut().erreurs.size(), 1u);
  EXPECT_EQ(CanevasImpression(), nullptr);
  DefinitImprimante(nullptr);
}

}  // namespace
