// The parameters graph's commands: the coordinates and manual-scale dialogs driven through their widgets, the zoom
// rubber band, pictures saved (formats, an existing file, a failed write), printing on a PDF printer and its
// failure, the copy.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "FenetreParam.h"
#include "graphvar/ui/dialogues/CoordonneesDlg.h"
#include "graphvar/ui/dialogues/ZoomManuelDlg.h"
#include "graphvar/ui/fenetre/ImagesGraphe.h"
#include "model/Dessin.h"
#include "platform/Impression.h"

namespace {
// Runs the parameter graph's commands from the widget or menu handler down to their effect on the
// graph's model, the disk, a PDF printer or the clipboard. A test loads the masses document, opens
// the window, and sets the dialogue hook before the command that opens a dialog, since the hook
// acts while the dialog is up. Peint comes before reading anything the drawing recomputes, such as
// curves and scales. Questions and errors land in dialogues, whose reponses queue decides the
// confirmations.
class CommandesParam : public FenetreParam {};
}  // namespace

TEST_F(CommandesParam, DialogueDesCoordonnees) {
  DocumentMasses();
  Ouvre();
  // An equivalence and the default flag are planted so that accepting new coordinates can be seen
  // to clear both.
  G().Equivalences[0].Add(new Tequivalence(0.2, 9, 0.2, 9, 0.2, 9, 0, &G()));
  G().useDefault = true;
  bool vu = false;
  dialogue = [&](QDialog& d) {
    auto& c = static_cast<TFcoordonneesPhys&>(d);
    vu = true;
    EXPECT_TRUE(c.ListeConst);
    EXPECT_FALSE(c.SuperPagesCB->isVisible());
    EXPECT_FALSE(c.SuperPagesCB->isChecked());
    const int phi = c.ListeY->findText("phi", Qt::MatchContains);
    EXPECT_GE(phi, 0);
    // Selecting by code does not emit activated, which Qt keeps for a user's choice, so the signal
    // is emitted by hand to run the dialog's handler.
    c.ListeY->setCurrentIndex(phi);
    emit c.ListeY->activated(phi);
    QDir().mkpath("png");
    c.grab().save("png/param_coordonnees.png");
    c.OKBtn->click();
  };
  QTest::mouseClick(f->CordonneesBtn, Qt::LeftButton);
  // The curves are rebuilt by the paint; the values read from courbes below would otherwise still
  // be those of the old Y.
  Peint();
  // The checks inside the hook do not run if no dialog opens, so without vu the test could pass
  // for nothing.
  ASSERT_TRUE(vu);
  EXPECT_EQ(G().coordonnee[1].nomY, "phi");
  EXPECT_FALSE(G().superposePage);
  EXPECT_FALSE(G().useDefault);
  EXPECT_EQ(G().Equivalences[0].Count(), 0);
  EXPECT_DOUBLE_EQ((*G().courbes[0]->valY)[2], 0.2);
  // cancelled: nothing changes
  G().Equivalences[0].Add(new Tequivalence(0.2, 9, 0.2, 9, 0.2, 9, 0, &G()));
  // With no hook the dialog ends as a cancel, and the equivalence just added must survive it.
  dialogue = nullptr;
  f->CoordonneesItemClick();
  EXPECT_EQ(G().Equivalences[0].Count(), 1);
  EXPECT_EQ(G().coordonnee[1].nomY, "phi");
}

TEST_F(CommandesParam, EchelleManuelleEtZoom) {
  DocumentMasses();
  Ouvre();
  struct Cas {
    int resultat;
    bool defini;
  } cas[] = {{QDialog::Accepted, true}, {TZoomManuelDlg::EchelleAuto, false}};
  for (const Cas& c : cas) {
    dialogue = [&](QDialog& d) {
      auto& z = static_cast<TZoomManuelDlg&>(d);
      if (c.resultat == QDialog::Accepted) z.OKBtn->click();
      else z.ZoomAutoBtn->click();
    };
    // The flag starts at the opposite of what is expected, false before OK and true before Auto,
    // so a button that did nothing would fail.
    G().monde[0].defini = !c.defini;
    f->ZoomManuelItemClick();
    EXPECT_EQ(G().monde[0].defini, c.defini) << c.resultat;
    Peint();
  }
  // the zoom tool: a rectangle round the last two points becomes the scale
  const QPoint a = Pixel(0, 3), b = Pixel(0, 4);
  QTest::mouseClick(f->ZoomAvantBtn, Qt::LeftButton);
  EXPECT_EQ(f->Curseur, curZoomAv);
  TsourisGraphe s;
  s.genre = TsourisGraphe::appui;
  s.bouton = Qt::LeftButton;
  s.x = a.x() - 10;
  // Screen y grows downwards: the smaller of the two less 10 is the top of the rectangle, and the
  // larger plus 10 its bottom.
  s.y = std::min(a.y(), b.y()) - 10;
  f->PaintBox->souris(s);
  s.genre = TsourisGraphe::deplacement;
  s.boutons = Qt::LeftButton;
  s.x = b.x() + 10;
  s.y = std::max(a.y(), b.y()) + 10;
  f->PaintBox->souris(s);
  EXPECT_TRUE(G().superposition.elastique);
  // s still holds the position of the move, so the release closes the rectangle where the drag
  // ended.
  s.genre = TsourisGraphe::relache;
  f->PaintBox->souris(s);
  Peint();
  EXPECT_EQ(f->Curseur, curSelect);
  // The 10-pixel margin is narrower than the gap between points, so the new minimum falls between
  // masses[2] and masses[3] and just the last two points stay in range.
  EXPECT_GT(G().monde[0].mini, masses[2]);
  EXPECT_LT(G().monde[0].mini, masses[3]);
  EXPECT_GT(G().monde[0].maxi, masses[4]);
  // "Auto" frees the scale again
  QTest::mouseClick(f->ZoomAutoBtn, Qt::LeftButton);
  Peint();
  // The minimum is below the smallest mass again, so all the points are back in range.
  EXPECT_LT(G().monde[0].mini, masses[0]);
}

TEST_F(CommandesParam, ImagesEnregistrees) {
  DocumentMasses();
  Ouvre();
  QTemporaryDir dossier;
  const std::string png = dossier.filePath("graphe").toStdString();
  struct Cas {
    std::string nom;
    bool ecrit;
    // Part of the expected message, or null when the save must succeed without one.
    const char* erreur;
  } cas[] = {
      {png, true, nullptr},                                   // no extension: PNG
      {dossier.filePath("g.jpg").toStdString(), true, nullptr},
      {dossier.filePath("g.svg").toStdString(), true, nullptr},
      {dossier.filePath("g.eps").toStdString(), false, "Format"},  // no writer: said, nothing written
      {dossier.filePath("absent/g.png").toStdString(), false, "graphe"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    dialogues.erreurs.clear();
    EXPECT_EQ(EnregistreImageGraphe(G(), f->PaintBox, c.nom), c.ecrit);
    QApplication::processEvents();  // a box asked during a drawing comes after it
    // Works out the name to look for on disk: graphe becomes graphe.png, while g.eps is kept as it
    // is and must not exist.
    const QString fichier = QFileInfo(QString::fromStdString(c.nom)).suffix().isEmpty()
                                ? QString::fromStdString(c.nom + ".png")
                                : QString::fromStdString(c.nom);
    EXPECT_EQ(QFileInfo::exists(fichier), c.ecrit);
    if (c.erreur) {
      ASSERT_EQ(dialogues.erreurs.size(), 1u);
      EXPECT_NE(dialogues.erreurs[0].find(c.erreur), std::string::npos) << dialogues.erreurs[0];
    } else {
      EXPECT_TRUE(dialogues.erreurs.empty());
    }
  }
  EXPECT_FALSE(QImage(QString::fromStdString(png + ".png")).isNull());
  // an existing file is replaced only when the user says so
  const qint64 taille = QFileInfo(QString::fromStdString(png + ".png")).size();
  // Cutting the file to 10 bytes marks it: still 10 after a refusal means it was left alone, and
  // the first size after a yes means it was written again in full.
  QFile(QString::fromStdString(png + ".png")).resize(10);
  dialogues.reponses = {false};
  EXPECT_FALSE(EnregistreImageGraphe(G(), f->PaintBox, png + ".png"));
  EXPECT_EQ(QFileInfo(QString::fromStdString(png + ".png")).size(), 10);
  ASSERT_EQ(dialogues.questions.size(), 1u);
  EXPECT_NE(dialogues.questions[0].find("existe déjà"), std::string::npos);
  dialogues.reponses = {true};
  EXPECT_TRUE(EnregistreImageGraphe(G(), f->PaintBox, png + ".png"));
  EXPECT_EQ(QFileInfo(QString::fromStdString(png + ".png")).size(), taille);
}

TEST_F(CommandesParam, ImpressionEtCopie) {
  DocumentMasses();
  Ouvre();
  // the whole window as the user sees it
  f->grab().save("png/param_fenetre.png");
  QTemporaryDir dossier;
  QPrinter imprimante;
  imprimante.setOutputFormat(QPrinter::PdfFormat);
  const QString pdf = dossier.filePath("graphe.pdf");
  imprimante.setOutputFileName(pdf);
  DefinitImprimante(&imprimante);
  // "No" to the confirmation: nothing printed
  dialogues.reponses = {false};
  QTest::mouseClick(f->ImprimeBtn, Qt::LeftButton);
  EXPECT_EQ(dialogues.questions, (std::vector<std::string>{"Impression du graphe"}));
  EXPECT_FALSE(QFileInfo::exists(pdf));
  f->ImprimeGrItemClick();
  EXPECT_TRUE(QFileInfo::exists(pdf));
  EXPECT_GT(QFileInfo(pdf).size(), 1000);
  // The printing canvas is shared state; it must be gone after a print, and after the failed one
  // below too, or later drawing could still go to the printer.
  EXPECT_EQ(CanevasImpression(), nullptr);
  // a printer that cannot start says why and nothing is left open
  imprimante.setOutputFileName(dossier.filePath("absent/graphe.pdf"));
  dialogues.erreurs.clear();
  f->ImprimeGrItemClick();
  EXPECT_EQ(dialogues.erreurs.size(), 1u);
  EXPECT_EQ(CanevasImpression(), nullptr);
  DefinitImprimante(nullptr);
  // the copy puts a picture on the clipboard
  QApplication::clipboard()->clear();
  // The clipboard format is a setting; PNG is chosen so that the result can be read back as an
  // image.
  reglagesGraphe().FormatPressePapier = gcPng;
  f->CopierItemClick();
  EXPECT_FALSE(QApplication::clipboard()->image().isNull());
}
