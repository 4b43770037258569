/*
 * Drives the acid-base indicator dialog through its real controls and checks its list, its painted
 * pH strip, its edits, its saved file and the text of its numbers. The fixture gives each dialog a
 * program folder and a user folder, both empty unless a test writes an indicateur.ini. Edits act
 * directly on the selected indicator, which the tests read through the dialog's indicateur pointer
 * before any OK or save. Settings, services and the dialog sink are global, so they are reset
 * around each fixture test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include "platform/BoiteCouleur.h"
#include "app/options/ui/IndicateurDlg.h"
#include "base/Reglages.h"
#include "base/Services.h"
#include "fileio/Ini.h"
#include "platform/Dialogues.h"

namespace {

class IndicateurDlgTest : public ::testing::Test {
protected:
  QTemporaryDir temp;
  std::string programme, utilisateur;

  void SetUp() override {
    resetReglages();
    resetServices();
    // The trailing slash matters, as the file name is appended to the path without a separator.
    programme = temp.filePath("programme/").toStdString();
    utilisateur = temp.filePath("utilisateur/").toStdString();
    QDir().mkpath(QString::fromStdString(programme));
    QDir().mkpath(QString::fromStdString(utilisateur));
  }
  void TearDown() override {
    // A test's sink may refer to its local variables, so it must not outlive the test.
    DefinitPuitsDialogues(nullptr);
    resetReglages();
    resetServices();
  }

  void Ecrit(const std::string& dossier, const char* texte) {
    QFile f(QString::fromStdString(dossier + "indicateur.ini"));
    // The file is closed by its destructor on return, so the text is complete before a dialog
    // reads it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texte);
  }

  // The dialog drawn offscreen, saved as PNG and read back.
  QImage Rendu(TindicateurDlg& d) {
    // The dialog must be shown and its events handled first, or the strip would be grabbed before
    // it has its final size.
    d.show();
    QApplication::processEvents();
    QString png = temp.filePath("indicateurs.png");
    EXPECT_TRUE(d.grab().save(png));
    d.hide();
    return QImage(png).convertToFormat(QImage::Format_RGB32);
  }

  // The strip's colour at pH 0..14, probed in the middle of its height.
  static QColor Sonde(const QImage& image, const TindicateurDlg& d, double ph) {
    QPoint origine = d.PaintBox1->mapTo(&d, QPoint(0, 0));
    int w = d.PaintBox1->width();
    // The column is ph * w / 14, rounded: for a width of 420, pH 7 is column 210. pH 14 would be
    // column 420, one past the edge, and is brought back to 419.
    int x = std::min(w - 1, static_cast<int>(std::lround(ph * w / 14)));
    return image.pixelColor(origine.x() + x, origine.y() + d.PaintBox1->height() / 2);
  }

  static void Tape(QLineEdit* e, const QString& texte) {
    // With the whole text selected, the first key typed replaces it; real key events run the
    // handlers that setText would leave out.
    e->selectAll();
    QTest::keyClicks(e, texte);
  }
};

TEST_F(IndicateurDlgTest, SansFichierLesNeufIndicateurs) {
  TindicateurDlg d(programme, utilisateur);
  EXPECT_EQ(d.windowTitle(), "Indicateurs acide base");
  ASSERT_EQ(d.IndicateurCB->count(), 9);
  EXPECT_EQ(d.IndicateurCB->itemText(1), "Hélianthine");
  EXPECT_EQ(d.IndicateurCB->itemText(8), "Vert de bromocrésol");
  // the selected indicator is the one shown and edited
  EXPECT_EQ(d.IndicateurCB->currentIndex(), 0);
  EXPECT_EQ(d.indicateur, d.indicateurs.indicateurs[0].get());
  EXPECT_EQ(d.nomEdit->text(), "Bleu de thymol A");
  EXPECT_EQ(d.pkaEdit->text(), "2,00");
  EXPECT_EQ(d.dpkaEdit->text(), "0,80");
  // A TColor holds red in its low byte, then green, then blue, so 0x00FFFF is red plus green:
  // yellow.
  EXPECT_EQ(d.acideCB->couleur(), 0x00FFFFu);
  EXPECT_EQ(d.acideCB->currentText(), "Jaune");
  EXPECT_EQ(d.baseCB->couleur(), 0x0F45FFu);  // not a named colour: the custom item
  EXPECT_EQ(d.baseCB->currentIndex(), 0);
  // Showing a colour without a name must not add anything to the indicator list.
  EXPECT_EQ(d.IndicateurCB->count(), 9);
}

TEST_F(IndicateurDlgTest, BandeDePh0a14) {
  TindicateurDlg d(programme, utilisateur);
  d.AddClick();  // "BBT": pKa 7, dpka 1
  ASSERT_EQ(d.IndicateurCB->count(), 10);
  EXPECT_EQ(d.IndicateurCB->currentText(), "BBT");
  EXPECT_EQ(d.nomEdit->text(), "BBT");
  EXPECT_EQ(d.pkaEdit->text(), "7,00");
  QImage image = Rendu(d);
  ASSERT_FALSE(image.isNull());
  EXPECT_GE(d.width(), 427);
  EXPECT_EQ(d.PaintBox1->height(), 57);
  EXPECT_EQ(d.PaintBox1->width(), d.width() - 2 * d.PaintBox1->x());  // across the top

  Tindicateur& bbt = *d.indicateur;
  const QColor acide = VersQColor(bbt.couleurAcide()), base = VersQColor(bbt.couleurBase());
  // With pKa 7 and dpka 1 the colour turns between pH 6 and 8; the probes at 5.8 and 8.2 lie just
  // outside.
  for (double ph : {0.0, 3.0, 5.8}) EXPECT_EQ(Sonde(image, d, ph), acide) << ph;
  for (double ph : {8.2, 11.0, 14.0}) EXPECT_EQ(Sonde(image, d, ph), base) << ph;
  // the middle column, drawn in the colour of its own pH
  const int w = d.PaintBox1->width();
  const QColor milieu = Sonde(image, d, 7);
  // The expected colour is worked out for the pH of the rounded column, not for 7 itself: a width
  // of 425 gives column 213, which is pH 7.016.
  EXPECT_EQ(milieu, VersQColor(bbt.couleurph(std::lround(7.0 * w / 14) * 14.0 / w)));
  EXPECT_GT(milieu.green(), milieu.red());  // half way round from blue to yellow: green
  // the hue turns steadily across the zone
  int precedente = -1;
  // 0.25 is exact in binary, so the loop does reach 8.0 and makes nine probes. Equal neighbours
  // are allowed, because the hue may only fall or stay.
  for (double ph = 6.0; ph <= 8.0; ph += 0.25) {
    int teinte = Sonde(image, d, ph).hslHue();
    if (precedente >= 0) { EXPECT_LE(teinte, precedente) << ph; }
    precedente = teinte;
  }
  // a pKa that is not a number: the acid colour everywhere
  Tape(d.pkaEdit, "abc");
  // The pKa becomes NaN instead of keeping its old value, and the painting has to cope with it.
  EXPECT_TRUE(std::isnan(bbt.pKa));
  image = Rendu(d);
  for (double ph : {0.0, 7.0, 14.0}) EXPECT_EQ(Sonde(image, d, ph), acide) << ph;
}

TEST_F(IndicateurDlgTest, SaisiesEtAffichage) {
  // Takes both decimal signs, "4,66" and "0.8". The colours are decimal: 255 is 0x0000FF, red, and
  // 65280 is 0x00FF00, pure green. The file's single section replaces the nine built-in
  // indicators.
  Ecrit(programme, "[Essai]\npka=4,66\ndpka=0.8\nCouleurBase=255\nCouleurAcide=65280\n");
  TindicateurDlg d(programme, utilisateur);
  ASSERT_EQ(d.IndicateurCB->count(), 1);
  // shown with the digits it has; showing it leaves it unchanged
  EXPECT_EQ(d.pkaEdit->text(), "4,66");
  EXPECT_EQ(d.indicateur->pKa, 4.66);
  EXPECT_EQ(d.baseCB->currentText(), "Rouge");
  EXPECT_EQ(d.acideCB->currentText(), "Citron vert");
  // Selecting the same entry again rewrites the edits, and that must not pass a rounded text back
  // into the pKa.
  d.IndicateurCBChange(0);
  EXPECT_EQ(d.indicateur->pKa, 4.66);

  Tape(d.pkaEdit, "5.25");
  EXPECT_EQ(d.indicateur->pKa, 5.25);
  Tape(d.dpkaEdit, "1,5");
  EXPECT_EQ(d.indicateur->dpka, 1.5);

  // a colour picked in a box applies at once
  d.baseCB->setCurrentIndex(d.baseCB->findText("Bleu"));
  emit d.baseCB->activated(d.baseCB->currentIndex());
  EXPECT_EQ(d.indicateur->couleurBase(), 0xFF0000u);

  // the name changes when the edit is left; the list keeps the name the indicator was added with
  Tape(d.nomEdit, "Nouveau");
  // Unlike the numbers, the name is not taken over while it is being typed.
  EXPECT_EQ(d.indicateur->nom, "Essai");
  QTest::keyClick(d.nomEdit, Qt::Key_Return);
  EXPECT_EQ(d.indicateur->nom, "Nouveau");
  EXPECT_EQ(d.IndicateurCB->itemText(0), "Essai");
}

TEST_F(IndicateurDlgTest, CouleurPersonnalisee) {
  TindicateurDlg d(programme, utilisateur);
  bool accepter = true;
  DefinitPuitsDialogues([&](QDialog& boite) {
    auto* c = dynamic_cast<QColorDialog*>(&boite);
    ASSERT_NE(c, nullptr);
    c->setCurrentColor(QColor(0x12, 0x34, 0x56));
    // accepter is copied when the dialog opens, so each opening uses the value set just before it;
    // the zero timer answers once the dialog's loop is running.
    QTimer::singleShot(0, c, [c, accepter] { accepter ? c->accept() : c->reject(); });
  });
  const TColor avant = d.indicateur->couleurAcide();
  accepter = false;
  // Item 0 is the custom colour, and activating it is what opens the colour dialog.
  d.acideCB->setCurrentIndex(0);
  emit d.acideCB->activated(0);
  EXPECT_EQ(d.indicateur->couleurAcide(), avant);  // cancelled
  // After a cancel the box must show the indicator's colour again, as its selection had already
  // moved.
  EXPECT_EQ(d.acideCB->couleur(), avant);
  accepter = true;
  d.acideCB->setCurrentIndex(0);
  emit d.acideCB->activated(0);
  EXPECT_EQ(d.indicateur->couleurAcide(), RGB(0x12, 0x34, 0x56));
}

TEST_F(IndicateurDlgTest, SauverEtRelire) {
  {
    TindicateurDlg d(programme, utilisateur);
    d.AddClick();
    Tape(d.pkaEdit, "4,66");
    d.SaveBtnClick();
    EXPECT_TRUE(dialoguesParDefaut().erreurs.empty());
  }
  // The first dialog is gone by now, so what this one shows can only come from the saved file.
  TindicateurDlg relu(programme, utilisateur);
  ASSERT_EQ(relu.IndicateurCB->count(), 10);
  relu.IndicateurCBChange(9);
  EXPECT_EQ(relu.indicateur->nom, "BBT");
  EXPECT_EQ(relu.indicateur->pKa, 4.66);
  EXPECT_EQ(relu.pkaEdit->text(), "4,66");
}

TEST_F(IndicateurDlgTest, SauvegardeImpossible) {
  // neither folder exists: nothing can be written
  TindicateurDlg d(temp.filePath("absent/p/").toStdString(), temp.filePath("absent/u/").toStdString());
  d.SaveBtnClick();
  EXPECT_EQ(dialoguesParDefaut().erreurs, std::vector<std::string>{"Impossible d'enregistrer indicateur.ini"});
}

TEST_F(IndicateurDlgTest, OKEtAnnuler) {
  struct Cas {
    bool parOK;
    int resultat;
  };
  for (Cas c : {Cas{true, QDialog::Accepted}, Cas{false, QDialog::Rejected}}) {
    TindicateurDlg d(programme, utilisateur);
    // Queued before exec(), which blocks, so the typing happens inside the dialog's own loop while
    // the captured locals are still alive.
    QTimer::singleShot(0, &d, [&] {
      Tape(d.pkaEdit, "3,5");
      QTest::keyClick(d.pkaEdit, Qt::Key_Return);  // ends the edit, keeps the dialog open
      EXPECT_TRUE(d.isVisible());
      if (c.parOK) d.OKBtn->click();
      else QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(d.exec(), c.resultat);
    EXPECT_EQ(d.indicateurs.indicateurs[0]->pKa, 3.5);  // changes act at once, cancelled or not
  }
}

TEST(TexteReelIndicateur, AuMoinsDeuxDecimales) {
  // This test has no fixture and changes the global decimal sign, so it resets the settings at
  // both ends.
  resetReglages();
  const struct {
    double x;
    const char* texte;
  } cas[] = {{7, "7,00"}, {4.66, "4,66"}, {4.666, "4,666"}, {0.8, "0,80"}, {-1.5, "-1,50"}, {1e-7, "1E-7"}};
  for (const auto& c : cas) EXPECT_EQ(TexteReelIndicateur(c.x), c.texte) << c.x;
  EXPECT_EQ(TexteReelIndicateur(std::nan("")), "");
  reglages().SeparateurDecimal = '.';
  EXPECT_EQ(TexteReelIndicateur(4.66), "4.66");
  resetReglages();
}

}  // namespace
