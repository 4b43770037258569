/*
 * Tests the merge dialog in two ways: built directly, to read its texts and check that nothing is
 * cut or overlaps, and opened through DemandeFusion, to check the answer given by each way of
 * closing it. For the second, a sink set with DefinitPuitsDialogues receives the dialog, picks an
 * entry in its list and queues the click or key that ends it. The sink and the installed dialog
 * function are shared state, so they are cleared after each test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include "documents/kv3/FichierKv3.h"
#include "documents/ui/FusionDlg.h"
#include "platform/Dialogues.h"

namespace {
class FusionDlgTest : public ::testing::Test {
protected:
  // Runs even after a failed assertion, so a sink holding references to a finished test's locals
  // is not left for the next one.
  void TearDown() override {
    DefinitPuitsDialogues(nullptr);
    SetDialogueFusion({});
  }
};
}  // namespace

TEST_F(FusionDlgTest, TextesEtRendu) {
  TFusionDlg d;
  d.nom = "Δt";
  d.FormActivate({"t", "x", "position"});
  EXPECT_EQ(d.windowTitle(), "Fusion de fichier");
  EXPECT_EQ(d.Label1->text(), "Δt n'existe pas");
  EXPECT_EQ(d.BitBtn1->text(), "Créer une nouvelle grandeur expérimentale");
  EXPECT_EQ(d.BitBtn2->text(), "Mettre à la place de");
  EXPECT_EQ(d.NomCB->count(), 3);
  EXPECT_EQ(d.NomCB->currentText(), "t");
  d.show();
  QApplication::processEvents();
  // nothing cut: every button shows its whole text
  for (QPushButton* b : {d.BitBtn1, d.BitBtn2, d.HelpBtn})
    EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text())) << b->text().toStdString();
  EXPECT_FALSE(d.BitBtn2->geometry().intersects(d.NomCB->geometry()));
  QTemporaryDir temp;
  const QString png = qEnvironmentVariableIsSet("VEX_RENDU") ? qEnvironmentVariable("VEX_RENDU") : temp.filePath("fusion.png");
  EXPECT_TRUE(d.grab().save(png));
}

TEST_F(FusionDlgTest, ReponsesParLesBoutons) {
  InstalleDialogueFusion();
  struct Cas {
    const char* bouton;
    int choix;
    TreponseFusion attendue;
    std::string nom;
  };
  // An empty bouton stands for the Escape key. The nom column counts only for Remplacer, where
  // index 1 of {"t", "x"} must come back as "x".
  const Cas cas[] = {{"BitBtn1", 0, TreponseFusion::Creer, "t"},
                     {"BitBtn2", 1, TreponseFusion::Remplacer, "x"},
                     {"HelpBtn", 0, TreponseFusion::Abandon, "t"},
                     {"", 0, TreponseFusion::Abandon, "t"}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.bouton);
    DefinitPuitsDialogues([&](QDialog& dialogue) {
      auto& d = static_cast<TFusionDlg&>(dialogue);
      EXPECT_EQ(d.Label1->text(), "v n'existe pas");
      d.NomCB->setCurrentIndex(c.choix);
      const std::string bouton = c.bouton;
      QPushButton* b = bouton == "BitBtn1" ? d.BitBtn1 : bouton == "BitBtn2" ? d.BitBtn2 : d.HelpBtn;
      // Queued so that it acts once the dialog is waiting for its answer; b and bouton are copied
      // because the sink has returned by then.
      QTimer::singleShot(0, &d, [&d, b, bouton] {
        if (bouton.empty()) QTest::keyClick(&d, Qt::Key_Escape);
        else QTest::mouseClick(b, Qt::LeftButton);
      });
    });
    std::string choisi;
    const TreponseFusion r = DemandeFusion("v", {"t", "x"}, choisi);
    EXPECT_EQ(r, c.attendue);
    if (r == TreponseFusion::Remplacer) {
      EXPECT_EQ(choisi, c.nom);
    }
  }
}
