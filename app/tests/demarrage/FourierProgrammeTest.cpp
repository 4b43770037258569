// The Fourier window in the program: made by the creator the program registers, opened by the "Fourier" button,
// fed through the relay, its host reaching the program's dialogs, the variables graph and the window layout.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <cmath>
#include <numbers>

#include "FenetresApp.h"
#include "analysis/fourier/GrapheFFT.h"
#include "analysis/fourier/HoteFourier.h"
#include "analysis/fourier/OptionsFFTDlg.h"
#include "app/demarrage/PiecesPrincipal.h"
#include "app/demarrage/Programme.h"
#include "app/options/ui/OptionCouleurDlg.h"
#include "app/valeurs/ModifDlg.h"
#include "data/Liaison.h"
#include "data/Page.h"
#include "documents/FenetresDocument.h"
#include "documents/kv3/FichierKv3.h"
#include "documents/FenetresRapport.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include "model/Dessin.h"
#include "base/Reglages.h"
#include <QSplitter>
#include <QToolButton>
#include <fstream>
#include "graphvar/ui/fenetre/GrapheVariab.h"
#include "model/GrapheVex.h"
#include "ui/PaintBoxGraphe.h"

namespace {

class FourierDuProgramme : public FenetresApp {
protected:
  void TearDown() override {
    EnregistreCreateurFenetre(TfenetreEnfant::GrapheVariab, nullptr);
    EnregistreCreateurFenetre(TfenetreEnfant::GrapheFFT, nullptr);
    DefinitGrapheVariabPrincipal(nullptr);
    EnregistreSectionFenetre(TsectionFenetre::Fourier, nullptr);
    FenetresApp::TearDown();
    resetReglages();
  }
  // t (s) and y (V): 100 Hz of amplitude 1, 8192 rows at 8192 Hz.
  static void Document() {
    const TcodeGrandeur t = AjouteGrandeurExp("t", Variable), y = AjouteGrandeurExp("y", Variable);
    grandeur(t)->SetNomUnite("s");
    grandeur(y)->SetNomUnite("V");
    MajListesGrandeurs();
    ASSERT_TRUE(NouvellePage());
    Tpage& p = *ctx().pageCouranteP();
    ASSERT_TRUE(p.SetNmes(8192));
    for (int r = 0; r < 8192; ++r) {
      (*p.ValeurVar[t])[r] = r / 8192.0;
      (*p.ValeurVar[y])[r] = std::sin(2 * std::numbers::pi * 100 * r / 8192.0);
    }
    AffecteConstParam(p);
    AffecteVariableP(p, false);
  }
  static void Peint(TFGrapheFFT& fft) {
    for (int k = 0; k < 3; ++k) {
      QApplication::processEvents();
      fft.PaintBoxFrequence->repaint();
    }
  }
};

TEST_F(FourierDuProgramme, LeBoutonOuvreLaFenetreDuProgramme) {
  EnregistreFenetresProgramme();
  Document();
  TFVexmetraMain& m = Principal();
  m.GrandeursOpen();
  m.UpdateMenuItems();
  EXPECT_TRUE(m.BoutonFourier->isVisible());
  EXPECT_TRUE(m.BoutonFourier->isEnabled());
  m.BoutonFourier->trigger();
  auto* fft = dynamic_cast<TFGrapheFFT*>(m.Fenetre(TfenetreEnfant::GrapheFFT));
  ASSERT_NE(fft, nullptr);
  EXPECT_EQ(m.ZoneClient()->activeSubWindow()->widget(), fft);
  EXPECT_TRUE(fft->Hote().FenetreActive());
  // opened on a document already read, it shows its spectrum at once
  Peint(*fft);
  TgrapheVex& F = *fft->GrapheFrequence;
  ASSERT_EQ(F.courbes.Count(), 1);
  EXPECT_NEAR((*F.courbes[0]->valY)[100], 1, 1e-3);
  EXPECT_TRUE(F.grapheOK);
  Rendu(m, "programme-fourier");
  // the relay brings it the document's changes
  const int reconstructions = fft->reconstructions;
  (*ctx().page(1).ValeurVar[1])[0] = 0.5;
  m.DiffuseMaj(majValeur);
  Peint(*fft);
  EXPECT_EQ(fft->reconstructions, reconstructions + 1);
  // the button again shows the same window
  m.BoutonFourier->trigger();
  EXPECT_EQ(m.Fenetre(TfenetreEnfant::GrapheFFT), fft);
  // a page change heard by the variables graph's animation reaches it alone, as code 4
  m.GrapheBtnClick(true);
  auto* graphe = dynamic_cast<TFgrapheVariab*>(m.Fenetre(TfenetreEnfant::GrapheVariab));
  ASSERT_NE(graphe, nullptr);
  F.modif = {};
  graphe->Hote().MajFourier();
  EXPECT_TRUE(F.modif.contient(gmValeurs));
  EXPECT_FALSE(fft->Hote().FenetreActive());
}

TEST_F(FourierDuProgramme, LHoteOuvreLesDialoguesDuProgramme) {
  EnregistreFenetresProgramme();
  Document();
  TFVexmetraMain& m = Principal();
  m.FourierBtnClick();
  auto* fft = dynamic_cast<TFGrapheFFT*>(m.Fenetre(TfenetreEnfant::GrapheFFT));
  ASSERT_NE(fft, nullptr);
  int proprietes = 0, couleurs = 0;
  DefinitPuitsDialogues([&](QDialog& d) {
    if (auto* p = dynamic_cast<TModifDlg*>(&d)) {
      ++proprietes;
      EXPECT_EQ(p->index, cFrequence);
    }
    if (dynamic_cast<TOptionCouleurDlg*>(&d)) ++couleurs;
    QTimer::singleShot(0, &d, [&d] { d.reject(); });
  });
  EXPECT_FALSE(fft->Hote().ProprietesGrandeur(cFrequence));
  EXPECT_EQ(proprietes, 1);
  fft->Hote().OptionsCouleurs(nullptr);
  EXPECT_EQ(couleurs, 1);
  // no variables graph yet: no first curve
  EXPECT_EQ(fft->Hote().GrandeurPremiereCourbe(), nullptr);
}

// The end of a load shows the minimized window again, except when the user places the windows himself.
TEST_F(FourierDuProgramme, FinDeChargementEtDisposition) {
  EnregistreFenetresProgramme();
  Document();
  TFVexmetraMain& m = Principal();
  m.GrandeursOpen();
  m.FourierBtnClick();
  auto* fft = dynamic_cast<TFGrapheFFT*>(m.Fenetre(TfenetreEnfant::GrapheFFT));
  ASSERT_NE(fft, nullptr);
  QMdiSubWindow* cadre = m.Cadre(fft);
  ASSERT_NE(cadre, nullptr);
  for (int disposition : {0, 1, 4}) {
    m.SetDisposition(disposition);
    cadre->showMinimized();
    QApplication::processEvents();
    ASSERT_TRUE(cadre->isMinimized());
    m.EnvoieA(TfenetreEnfant::GrapheFFT, majRaz);
    m.DiffuseMaj(majValeur);
    QApplication::processEvents();
    EXPECT_EQ(cadre->isMinimized(), disposition == 4) << disposition;
    EXPECT_EQ(cadre->isMaximized(), disposition == 0) << disposition;
  }
}

}  // namespace

namespace {

// The window's state that a document keeps, set away from every default.
void Regle(TFGrapheFFT& w) {
  TReglagesCalcul& r = reglages();
  TgrapheVex& F = *w.GrapheFrequence;
  F.monde[1].Graduation = gdB;
  F.monde[1].MinidB = 1e-4;
  r.SeuilHarmonique = 0.02;
  r.Optimise = true;
  r.NbreHarmoniqueAff = 7;
  r.PasSonagramme = 0.05;
  r.FacteurSonagramme = 2;
  r.FreqMaxSonagramme = 4000;
  r.FenetreFFT = 3;
  reglagesGraphe().decadesSonagramme = 3;
  w.OptionsFFTDlg->OrdonneeFFT = 2;
  w.ContinuInclus = true;
  w.enveloppeSpectre = true;
  w.TempsBtn->setChecked(false);
  // a text of the user's, and a peak label the window makes again by itself
  for (Tidentification id : {identNone, identRaie}) {
    auto* d = new Tdessin(&F);
    d->isTexte = true;
    d->Identification = id;
    d->x1 = d->x2 = 100;
    d->y1 = d->y2 = 0.5;
    d->iMonde = 1;
    d->Texte = {id == identRaie ? "raie" : "fondamental"};
    F.Dessins.Add(d);
  }
}

void Defaut(TFGrapheFFT& w) {
  resetReglages();
  resetReglagesGraphe();
  TgrapheVex& F = *w.GrapheFrequence;
  F.monde[1].Graduation = gLin;
  F.monde[1].MinidB = 1e-6;
  w.OptionsFFTDlg->OrdonneeFFT = 0;
  w.ContinuInclus = w.enveloppeSpectre = false;
  w.TempsBtn->setChecked(true);
  w.ListeY.clear();
  F.Dessins.Clear();
}

std::vector<std::string> Textes(const TgrapheVex& F) {
  std::vector<std::string> t;
  for (int i = 0; i < F.Dessins.Count(); ++i)
    if (F.Dessins[i]->Identification != identRaie) t.push_back(F.Dessins[i]->Texte.empty() ? "" : F.Dessins[i]->Texte[0]);
  return t;
}

}  // namespace

// Saved with the document and read back through the program's registry: kv3 with the annotations and the place in
// the manual layout, kvx with the analysis window; a document that holds the section opens the window.
TEST_F(FourierDuProgramme, SectionDuDocument) {
  EnregistreFenetresProgramme();
  EnregistreFormatsDocuments();
  Document();
  TFVexmetraMain& m = Principal();
  m.GrandeursOpen();
  m.SetDisposition(4);
  m.FourierBtnClick();
  auto* fft = dynamic_cast<TFGrapheFFT*>(m.Fenetre(TfenetreEnfant::GrapheFFT));
  ASSERT_NE(fft, nullptr);
  Peint(*fft);
  ASSERT_EQ(fft->ListeY, (std::vector<std::string>{"y"}));
  Regle(*fft);
  QMdiSubWindow* cadre = m.Cadre(fft);
  cadre->showNormal();
  cadre->setGeometry(30, 40, 420, 330);
  const std::string kv3 = temp.filePath("fourier.kv3").toStdString();
  ASSERT_TRUE(EcritFichierKv3(kv3, TsauvegardeKv3::Copie));
  {
    std::ifstream in(kv3, std::ios::binary);
    const std::string texte((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(texte.find("\xA3" "0 FOURIER\r\n&1 Y\r\ny\r\n&1 F\r\nf\r\n&18 OPTIONS\r\n"), std::string::npos);
    EXPECT_EQ(texte.find("raie"), std::string::npos);
    EXPECT_NE(texte.find("&5 FENETRE\r\n0\r\n40\r\n30\r\n420\r\n330\r\n"), std::string::npos);
  }
  Defaut(*fft);
  cadre->setGeometry(0, 0, 200, 150);
  ASSERT_TRUE(m.LitFichier(kv3, false, false)) << ctx().MessageLecture;
  QApplication::processEvents();
  ASSERT_EQ(m.Fenetre(TfenetreEnfant::GrapheFFT), fft);
  EXPECT_TRUE(cadre->isVisible());
  EXPECT_EQ(fft->ListeY, (std::vector<std::string>{"y"}));
  EXPECT_EQ(fft->GrapheFrequence->monde[1].Graduation, gdB);
  EXPECT_DOUBLE_EQ(fft->GrapheFrequence->monde[1].MinidB, 1e-4);
  EXPECT_DOUBLE_EQ(reglages().SeuilHarmonique, 0.02);
  EXPECT_TRUE(reglages().Optimise);
  EXPECT_EQ(reglages().NbreHarmoniqueAff, 7);
  EXPECT_DOUBLE_EQ(reglages().PasSonagramme, 0.05);
  EXPECT_EQ(reglages().FacteurSonagramme, 2);
  EXPECT_DOUBLE_EQ(reglages().FreqMaxSonagramme, 4000);
  EXPECT_EQ(reglagesGraphe().decadesSonagramme, 3);
  EXPECT_EQ(fft->OptionsFFTDlg->OrdonneeFFT, 2);
  EXPECT_TRUE(fft->ContinuInclus && fft->enveloppeSpectre);
  EXPECT_FALSE(fft->TempsBtn->isChecked());
  EXPECT_EQ(reglages().FenetreFFT, 0);  // kvx only
  EXPECT_EQ(Textes(*fft->GrapheFrequence), (std::vector<std::string>{"fondamental"}));
  EXPECT_EQ(cadre->geometry(), QRect(30, 40, 420, 330));
  Peint(*fft);
  Rendu(*cadre, "fourier-section-relue");

  // kvx: the analysis window and the ordinate preset come back, the annotations are not in it
  Regle(*fft);
  fft->GrapheFrequence->Dessins.Clear();
  const std::string kvx = temp.filePath("fourier.kvx").toStdString();
  ASSERT_TRUE(m.EnregistreSous(kvx, 4));
  Defaut(*fft);
  ASSERT_TRUE(m.LitFichier(kvx, false, false)) << ctx().MessageLecture;
  QApplication::processEvents();
  EXPECT_EQ(fft->ListeY, (std::vector<std::string>{"y"}));
  EXPECT_EQ(reglages().FenetreFFT, 3);
  EXPECT_EQ(fft->OptionsFFTDlg->OrdonneeFFT, 2);
  EXPECT_DOUBLE_EQ(reglages().SeuilHarmonique, 0.02);
  EXPECT_EQ(fft->GrapheFrequence->monde[1].Graduation, gdB);
  EXPECT_TRUE(Textes(*fft->GrapheFrequence).empty());

  // the reports and Edit > Copier reach it
  ASSERT_NE(GrapheRapport(TgrapheRapport::Fourier), nullptr);
  EXPECT_EQ(GrapheRapport(TgrapheRapport::Fourier)->Tableaux().size(), 1u);
  ASSERT_TRUE(static_cast<bool>(m.CopieFenetre(TfenetreEnfant::GrapheFFT)));
  QGuiApplication::clipboard()->clear();
  Peint(*fft);
  m.CopieFenetre(TfenetreEnfant::GrapheFFT)();
  EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->formats().isEmpty());

  // a program without the window opens it for a document that holds its section
  f.reset();
  TFVexmetraMain& autre = Principal();
  ASSERT_EQ(autre.Fenetre(TfenetreEnfant::GrapheFFT), nullptr);
  ASSERT_TRUE(autre.LitFichier(kv3, false, false)) << ctx().MessageLecture;
  QApplication::processEvents();
  auto* ouverte = dynamic_cast<TFGrapheFFT*>(autre.Fenetre(TfenetreEnfant::GrapheFFT));
  ASSERT_NE(ouverte, nullptr);
  EXPECT_EQ(ouverte->ListeY, (std::vector<std::string>{"y"}));
  EXPECT_EQ(Textes(*ouverte->GrapheFrequence), (std::vector<std::string>{"fondamental"}));
}
