// The manual frequency scale and the saving of a frequency as constants, through the window's commands: the range
// imposed and its fallbacks, the automatic scale again, the constants made, found again and refused, and the side
// table's row saved in the quantities' own units.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include "FenetreFourier.h"
#include "fourier/DialoguesFrequence.h"
#include "fourier/MessagesFourier.h"

namespace {
class DialoguesFrequence : public FenetreFourier {
protected:
  // The save dialog's rows as the dialog shows them.
  struct Ligne {
    std::string nom, sens;
    bool cochee;
  };
  static Ligne Lue(TSaveHarmoniqueDlg& d, int r) {
    return {d.edit[r]->text().toStdString(), d.signif[r]->text().toStdString(),
            d.ParamListBox->item(r)->checkState() == Qt::Checked};
  }
  static const Tgrandeur* Cherche(const std::string& nom) {
    const TcodeGrandeur code = IndexNom(nom);
    return code == grandeurInconnue ? nullptr : grandeur(code);
  }
};

TEST_F(DialoguesFrequence, EchelleManuelleEtAutomatique) {
  DocumentDeuxSignaux();
  Ouvre();
  const double FreqMax = F().monde[0].maxi;
  ASSERT_GT(FreqMax, 1000);
  struct Cas {
    const char *mini, *maxi;
    double attenduMini, attenduMaxi;
  } cas[] = {{"100", "", 100, 10000}, {"n'importe", "50", 1, 50}, {"500", "2000", 500, 2000}, {"250", "2e3", 250, 2000}};
  for (const Cas& c : cas) {
    std::string montre;
    dialogue = [&](QDialog& d) {
      auto& z = static_cast<TZoomManuelFFTdlg&>(d);
      montre = z.FmaxEdit->text().toStdString();
      z.FminEdit->setText(c.mini);
      z.FmaxEdit->setText(c.maxi);
      z.OKBtn->click();
    };
    f->ZoomManuelBtnClick();
    Peint();
    EXPECT_FALSE(montre.empty()) << c.mini;
    EXPECT_TRUE(F().useDefaultX) << c.mini;
    EXPECT_DOUBLE_EQ(F().monde[0].mini, c.attenduMini) << c.mini;
    EXPECT_DOUBLE_EQ(F().monde[0].maxi, c.attenduMaxi) << c.mini;
    emit f->PopupMenuFFT->aboutToShow();
    EXPECT_TRUE(f->ZoomManuelItem->isChecked());
  }
  // the dialog shows the range in force; the labels name the frequency quantity and its unit
  std::string montre;
  dialogue = [&](QDialog& d) {
    auto& z = static_cast<TZoomManuelFFTdlg&>(d);
    montre = z.FminEdit->text().toStdString() + "|" + z.FmaxEdit->text().toStdString();
    EXPECT_EQ(z.MiniLabel->text().toStdString(), "f Mini (Hz)");
    EXPECT_EQ(z.MaxiLabel->text().toStdString(), "f Maxi (Hz)");
    QDir().mkpath("png");
    z.grab().save("png/echelle_manuelle_fft.png");
    z.CancelBtn->click();
  };
  f->ZoomManuelBtnClick();
  EXPECT_EQ(Nombre(montre.substr(0, montre.find('|'))), 250);
  EXPECT_EQ(Nombre(montre.substr(montre.find('|') + 1)), 2000);
  // "Echelle automatique": the spectra's range again, the item unchecked
  Peint();
  EXPECT_FALSE(F().useDefaultX);
  EXPECT_DOUBLE_EQ(F().monde[0].maxi, FreqMax);
  emit f->PopupMenuFFT->aboutToShow();
  EXPECT_FALSE(f->ZoomManuelItem->isChecked());
}

TEST_F(DialoguesFrequence, FrequenceSauveeEnConstantes) {
  DocumentDeuxSignaux();
  Ouvre();
  // first use: "f0" and "y0" proposed, the frequency row alone checked
  dialogue = [&](QDialog& d) {
    auto& s = static_cast<TSaveHarmoniqueDlg&>(d);
    const Ligne f0 = Lue(s, 0), y0 = Lue(s, 1);
    EXPECT_EQ(f0.nom, "f0");
    EXPECT_EQ(y0.nom, "y0");
    EXPECT_TRUE(f0.cochee);
    EXPECT_FALSE(y0.cochee);
    EXPECT_EQ(Nombre(s.valeurText[0]->text().toStdString()), 100);
    s.signif[0]->setText(QString::fromUtf8("fréquence du fondamental"));
    s.ParamListBox->item(1)->setCheckState(Qt::Checked);
    s.OKBtn->click();
  };
  notifieur.recus.clear();
  f->SauveFrequence(100, 0.75);
  const Tgrandeur* f0 = Cherche("f0");
  const Tgrandeur* y0 = Cherche("y0");
  ASSERT_NE(f0, nullptr);
  ASSERT_NE(y0, nullptr);
  EXPECT_EQ(f0->genreG, Constante);
  EXPECT_TRUE(f0->isCurseur);
  EXPECT_EQ(f0->optionCurseurF, gFrequence);
  EXPECT_EQ(y0->optionCurseurF, gAmplitude);
  EXPECT_EQ(f0->nomUnite(), "Hz");
  EXPECT_EQ(y0->nomUnite(), "V");
  EXPECT_EQ(ctx().page(1).ValeurConst[IndexNom("f0")], 100);
  EXPECT_EQ(ctx().page(1).ValeurConst[IndexNom("y0")], 0.75);
  ASSERT_FALSE(notifieur.recus.empty());
  EXPECT_EQ(notifieur.recus.back().first, majGrandeur);
  // second use: the constants found again with their meanings; saving under f0 changes only its value
  dialogue = [&](QDialog& d) {
    auto& s = static_cast<TSaveHarmoniqueDlg&>(d);
    const Ligne l0 = Lue(s, 0), l1 = Lue(s, 1);
    EXPECT_EQ(l0.nom, "f0");
    EXPECT_EQ(l0.sens, "fréquence du fondamental");
    EXPECT_TRUE(l0.cochee);
    EXPECT_EQ(l1.nom, "y0");
    s.ParamListBox->item(1)->setCheckState(Qt::Unchecked);
    s.signif[0]->setText("autre");
    QDir().mkpath("png");
    s.grab().save("png/sauve_frequence.png");
    s.OKBtn->click();
  };
  notifieur.recus.clear();
  const int grandeurs = ctx().NbGrandeurs;
  f->SauveFrequence(300, 0.3);
  EXPECT_EQ(ctx().NbGrandeurs, grandeurs);
  EXPECT_EQ(ctx().page(1).ValeurConst[IndexNom("f0")], 300);
  EXPECT_EQ(ctx().page(1).ValeurConst[IndexNom("y0")], 0.75);
  EXPECT_EQ(Cherche("f0")->fonct->expression, "fréquence du fondamental");
  ASSERT_FALSE(notifieur.recus.empty());
  EXPECT_EQ(notifieur.recus.back().first, majValeurParam);
}

TEST_F(DialoguesFrequence, NomsRefuses) {
  DocumentDeuxSignaux();
  Ouvre();
  struct Cas {
    const char* nom;
    const char* message;
  } cas[] = {{"", "Nom vide"}, {"2x", "Nom vide"}, {"y", TxtPasUneConstante}, {"t", TxtPasUneConstante}};
  for (const Cas& c : cas) {
    dialogues.erreurs.clear();
    bool ouvert = false, focus = false;
    dialogue = [&](QDialog& d) {
      auto& s = static_cast<TSaveHarmoniqueDlg&>(d);
      s.edit[0]->setText(c.nom);
      s.OKBtn->click();
      ouvert = s.isVisible();
      focus = s.focusWidget() == s.edit[0];
      s.reject();
    };
    const int grandeurs = ctx().NbGrandeurs;
    f->SauveFrequence(100, 1);
    EXPECT_TRUE(ouvert) << c.nom;
    EXPECT_TRUE(focus) << c.nom;
    ASSERT_EQ(dialogues.erreurs.size(), 1u) << c.nom;
    EXPECT_EQ(dialogues.erreurs[0], c.message) << c.nom;
    EXPECT_EQ(ctx().NbGrandeurs, grandeurs) << c.nom;
  }
  EXPECT_TRUE(std::isnan(ctx().page(1).ValeurConst[IndexNom("y")]));
}

// The side table shows kHz; its row is saved in hertz, as the frequency quantity's unit says.
TEST_F(DialoguesFrequence, LigneDuTableauEnUnitesPropres) {
  DocumentDeuxSignaux();
  Ouvre();
  ASSERT_EQ(Cellule(1, 0), "kHz");
  f->ValeursGrid->setCurrentCell(3, 0);
  emit f->PopupMenuGrid->aboutToShow();
  EXPECT_TRUE(f->EnregistrerLigneItem->isVisible());
  std::array<double, 2> valeurs{};
  dialogue = [&](QDialog& d) {
    auto& s = static_cast<TSaveHarmoniqueDlg&>(d);
    valeurs = s.valeur;
    s.OKBtn->click();
  };
  f->EnregistrerLigneItem->trigger();
  EXPECT_NEAR(valeurs[0], 300, 1e-9);
  EXPECT_NEAR(valeurs[1], 0.3, 1e-3);
  EXPECT_NEAR(ctx().page(1).ValeurConst[IndexNom("f0")], 300, 1e-9);
  EXPECT_EQ(Cherche("f0")->nomUnite(), "Hz");
  // the name and unit rows hold no line to save
  f->ValeursGrid->setCurrentCell(1, 0);
  emit f->PopupMenuGrid->aboutToShow();
  EXPECT_FALSE(f->EnregistrerLigneItem->isVisible());
}
}  // namespace
