// The colours dialog: page, curve and model styles stored at once and kept after "&Abandon", the axis, tangent
// and reticle settings only by "&OK", the page list in each entry's colour, the pictures of the styles, the
// selection kept from one showing to the next; and a picture of every page.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "ConfigCommun.h"
#include "config/fenetre/AideConfig.h"
#include "config/fenetre/CfgOptionCouleurDlg.h"
#include "config/fenetre/ImagesStyles.h"

TEST_F(ConfigFenetre, CouleursDesPagesGardeesApresAbandon) {
  EcritGeneral("[PointStyle]\nC5=2\n[Color]\nTangente=255\n");
  TCfgOptionsDlg f(General());
  f.show();
  pendant = [&](QDialog& d) {
    auto* c = dynamic_cast<TCfgOptionCouleurDlg*>(&d);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Onglets->currentIndex(), 1);  // "&Modéles" first
    EXPECT_EQ(c->Onglets->tabText(1), "&Modéles");
    c->ListeCourbe->setCurrentIndex(5);
    EXPECT_EQ(c->PointCombo->currentIndex(), 2);  // read from the file
    EXPECT_EQ(c->LigneCombo->currentIndex(), 0);  // missing: 0, not the table's 0 for entry 5 by chance
    c->ListeCourbe->setCurrentIndex(3);
    EXPECT_EQ(c->LigneCombo->currentIndex(), 0);  // a file lacking PenStyle C3 gives 0
    ChoisitCouleur(c->CouleurCombo, 0x00FFFF);
    // the line of entry 3 in its new colour at once
    EXPECT_EQ(c->ListeCourbe->itemData(3, Qt::ForegroundRole).value<QColor>(), QColor(255, 255, 0));
    EXPECT_EQ(c->ListeCourbe->itemData(1, Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 255));
    Choisit(c->PointCombo, 6);
    Choisit(c->LigneCombo, 4);
    EXPECT_EQ(c->TangenteColor->couleur(), 255u);
    ChoisitCouleur(c->TangenteColor, 0xFF0000);
    ChoisitCouleur(c->ColorModeleCB[5], 0x008000);  // "Superposition 2"
    c->CourbeSE->setValue(2);
    Choisit(c->PointComboBis, 5);
    ChoisitCouleur(c->CouleurComboBis, 0x808000);
  };
  accepter = false;  // "&Abandon"
  f.OptionsBtn->click();
  EXPECT_EQ(f.reglages.Pages[3].couleur, 0x00FFFF);
  EXPECT_EQ(f.reglages.Pages[3].point, 6);
  EXPECT_EQ(f.reglages.Pages[3].pen, 4);
  EXPECT_EQ(f.reglages.CouleurTangente, 255);  // dropped
  EXPECT_EQ(f.reglages.Modele(-2), 0x008000);
  EXPECT_EQ(f.reglages.Courbes[1].point, 5);
  EXPECT_EQ(f.reglages.Courbes[1].couleur, 0x808000);
  f.OKBtn->click();
  const TFichierIni ini(General());
  EXPECT_EQ(ini.LitTexte("Color", "C3"), "65535");
  EXPECT_EQ(ini.LitTexte("PointStyle", "C3"), "6");
  EXPECT_EQ(ini.LitTexte("PenStyle", "C3"), "4");
  EXPECT_EQ(ini.LitTexte("Color", "Tangente"), "255");
  EXPECT_EQ(ini.LitTexte("Color", "M-2"), "32768");
  EXPECT_EQ(ini.LitTexte("Color", "S2"), "32768");
  EXPECT_EQ(ini.LitTexte("Color", "O2"), "8421376");
}

TEST_F(ConfigFenetre, CouleursOKEtSelectionGardee) {
  TCfgOptionsDlg f(General());
  f.show();
  int fois = 0;
  pendant = [&](QDialog& d) {
    auto* c = dynamic_cast<TCfgOptionCouleurDlg*>(&d);
    ASSERT_NE(c, nullptr);
    if (fois++ == 0) {
      EXPECT_EQ(c->ListeCourbe->currentIndex(), 0);
      EXPECT_EQ(c->ListeCourbe->currentText(), "Pages inactives");
      EXPECT_EQ(c->ListeCourbe->itemText(16), "Page n°16");
      EXPECT_EQ(c->CourbeSE->value(), 1);
      EXPECT_EQ(c->LigneComboBis->count(), 5);
      EXPECT_EQ(c->PointComboBis->count(), 7);
      EXPECT_EQ(c->TangenteCB->itemText(2), "Pointillés");
      c->ListeCourbe->setCurrentIndex(7);
      c->CourbeSE->setValue(4);
      Choisit(c->LigneComboBis, 1);  // the line style of a curve: shown, never stored
      ChoisitCouleur(c->AxeColorCombo, 0x0000FF);
      ChoisitCouleur(c->ReticuleColor, 0x800080);
      ChoisitCouleur(c->FondReticuleColor, 0xFFFFFF);
      Choisit(c->ReticuleCB, 3);
      Choisit(c->TangenteCB, 2);
      c->OKBtn->click();
    } else {
      // the entry and curve left at the last close
      EXPECT_EQ(c->ListeCourbe->currentIndex(), 7);
      EXPECT_EQ(c->CourbeSE->value(), 4);
      EXPECT_EQ(c->PointCombo->currentIndex(), 0);  // entry 7: 7 mod 7
      EXPECT_EQ(c->LigneCombo->currentIndex(), 2);  // 7 mod 5
      EXPECT_EQ(c->LigneComboBis->currentIndex(), 1);
      EXPECT_EQ(c->ReticuleCB->currentIndex(), 3);
    }
  };
  accepter = true;
  f.OptionsBtn->click();
  // the window takes the axis colour back at once
  EXPECT_EQ(f.AxeColorCombo->couleur(), 0x0000FFu);
  EXPECT_EQ(f.reglages.CouleurReticule, 0x800080);
  EXPECT_EQ(f.reglages.FondReticule, 0xFFFFFF);
  EXPECT_EQ(f.reglages.PenReticule, 3);
  EXPECT_EQ(f.reglages.PenTangente, 2);
  accepter = false;
  f.OptionsBtn->click();
  EXPECT_EQ(fois, 2);
  f.OKBtn->click();
  const TFichierIni ini(General());
  EXPECT_EQ(ini.LitTexte("Color", "Axe"), "255");
  EXPECT_EQ(ini.LitTexte("Color", "Reticule"), "8388736");
  EXPECT_EQ(ini.LitTexte("Color", "Réticule"), "8388736");
  EXPECT_EQ(ini.LitTexte("Color", "FondMarque"), "16777215");
  EXPECT_EQ(ini.LitTexte("Color", "FondReticule"), "16777215");
  EXPECT_EQ(ini.LitTexte("PenStyle", "Reticule"), "3");
}

TEST_F(ConfigFenetre, ImagesDesStylesEtDuDialogue) {
  // the pictures: their sizes, a solid line unbroken, a dotted one broken, a filled shape darker than its outline
  struct Cas {
    QImage image;
    int largeur, hauteur;
  };
  for (const Cas& c : {Cas{ImageTrait(0).toImage(), 35, 10}, Cas{ImagePoint(6).toImage(), 15, 15}}) {
    EXPECT_EQ(c.image.width(), c.largeur);
    EXPECT_EQ(c.image.height(), c.hauteur);
  }
  auto noirs = [](const QImage& i) {
    int n = 0;
    for (int y = 0; y < i.height(); ++y)
      for (int x = 0; x < i.width(); ++x) n += qGray(i.pixel(x, y)) < 128;
    return n;
  };
  EXPECT_EQ(noirs(ImageTrait(0).toImage()), 35);
  EXPECT_LT(noirs(ImageTrait(2).toImage()), 30);
  EXPECT_GT(noirs(ImagePoint(6).toImage()), noirs(ImagePoint(3).toImage()));
  EXPECT_GT(noirs(ImagePoint(5).toImage()), noirs(ImagePoint(2).toImage()));

  TreglagesConfig r;
  TCfgOptionCouleurDlg d(r);
  int aides = 0;
  d.aide = [&] { ++aides; };
  d.setFont(QFont("DejaVu Sans", 9));
  d.show();
  d.HelpBtn->click();
  EXPECT_EQ(aides, 1);
  for (int i = 0; i < d.Onglets->count(); ++i) {
    d.Onglets->setCurrentIndex(i);
    QApplication::processEvents();
    ASSERT_TRUE(d.grab().save(QString("config_couleurs%1.png").arg(i)));
  }
  // the page list opened: each line in its own colour
  d.Onglets->setCurrentIndex(0);
  d.ListeCourbe->showPopup();
  QApplication::processEvents();
  QWidget* liste = d.ListeCourbe->view()->window();
  ASSERT_TRUE(liste->grab().save("config_couleurs_liste.png"));
  d.ListeCourbe->hidePopup();
  TAideDlg aide(temp / "programme");
  aide.setFont(QFont("DejaVu Sans", 9));
  aide.show();
  ASSERT_TRUE(aide.grab().save("config_aide.png"));
}
