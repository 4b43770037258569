// The Fourier window offscreen: spectra of a two-tone document, the side table and labels, quantity buttons,
// superposed pages, the change notices, the bad documents, the "Fenêtre" menu and the peak-count buttons.
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include "FenetreFourier.h"
#include "fourier/MessagesFourier.h"

namespace {
// The first spectrum curve of page p and quantity named nom (nullptr when none).
TCourbe* Spectre(TgrapheVex& g, int p, const std::string& nom) {
  for (int k = 0; k < g.courbes.Count(); ++k) {
    TCourbe* c = g.courbes[k];
    if (c->Pag == p && c->varY && c->varY->nom == nom) return c;
  }
  return nullptr;
}

TEST_F(FenetreFourier, TwoTonesGiveBarsTableLabelsAndStatus) {
  DocumentDeuxSignaux();
  reglages().HarmAff = true;
  reglages().NbreHarmoniqueAff = 1;
  Ouvre();
  ASSERT_EQ(f->ListeY, std::vector<std::string>{"y"});
  TCourbe* c = Spectre(F(), 1, "y");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Motif, mSpectre);
  EXPECT_EQ(c->DebutC, 1);  // the continuous line left out
  EXPECT_NEAR((*c->valY)[100], 1, 1e-3);
  EXPECT_NEAR((*c->valY)[300], 0.3, 1e-3);
  // the table: names, units at the display power (last line 4095 Hz: kHz), then the peaks by frequency
  EXPECT_EQ(Cellule(0, 0), "f");
  EXPECT_EQ(Cellule(0, 1), "y");
  EXPECT_EQ(Cellule(1, 0), "kHz");
  EXPECT_EQ(Cellule(1, 1), "V");
  EXPECT_NEAR(Nombre(Cellule(2, 0)), 0.1, 1e-9);
  EXPECT_NEAR(Nombre(Cellule(2, 1)), 1, 1e-3);
  EXPECT_NEAR(Nombre(Cellule(3, 0)), 0.3, 1e-9);
  EXPECT_NEAR(Nombre(Cellule(3, 1)), 0.3, 1e-3);
  EXPECT_EQ(f->ValeursGrid->rowCount(), 4);
  // one label, the largest peak; the floating grid lists it
  EXPECT_EQ(Etiquettes(), 1);
  EXPECT_TRUE(f->CurseurGrid->isVisible());
  EXPECT_EQ(f->CurseurGrid->rowCount(), 3);
  // status: the continuous component (0.2 > 1/128) and the resolution 1 Hz
  const QList<QLabel*> panneaux = f->ValeurCouranteH->findChildren<QLabel*>();
  QStringList textes;
  for (QLabel* l : panneaux) textes << l->text().trimmed();
  EXPECT_TRUE(textes.join('|').contains("Continu y=")) << textes.join('|').toStdString();
  EXPECT_TRUE(textes.join('|').contains(QString::fromUtf8("Δf=1 Hz"))) << textes.join('|').toStdString();
  // the bars at 100 and 300 Hz reach their heights on the picture, nothing stands at 200 Hz
  const QImage im = Image(f->PaintBoxFrequence, "deux_tons");
  int x, y, x0, y0;
  F().WindowRT(100, 1, 1, x, y);
  F().WindowRT(100, 0, 1, x0, y0);
  EXPECT_GT(Encre(im, x, y + 3, y0 - 3), (y0 - y) / 2);
  F().WindowRT(300, 0.3, 1, x, y);
  EXPECT_GT(Encre(im, x, y + 3, y0 - 3), (y0 - y) / 2);
  F().WindowRT(200, 0.3, 1, x, y);
  EXPECT_EQ(Encre(im, x, y, y0 - 12), 0);
  // the label of the 100 Hz line, close to the vertical axis, stands over its line, clear of the axis' arrow
  for (int k = 0; k < F().Dessins.Count(); ++k) {
    const Tdessin& d = *F().Dessins[k];
    if (d.Identification != identRaie) continue;
    F().WindowRT(100, 1, 1, x, y);
    EXPECT_GT(d.cadre.Left, F().LimiteCourbe.Left + F().Marge);
    EXPECT_LE(d.cadre.Left, x);
    EXPECT_GE(d.cadre.Right, x);
  }
  Image(f->PaintBoxTemps, "deux_tons_temps");
  QApplication::processEvents();
  QDir().mkpath("png");
  f->grab().save("png/fenetre_fourier.png");
}

TEST_F(FenetreFourier, OrdinateKindsAndTheNullSpectrum) {
  DocumentDeuxSignaux();
  Ouvre();
  struct Cas {
    int ordonnee;
    double continu, principal;
  } cas[] = {{ordPuissance, 0.04, 1}, {ordReduite, 0.2, 1}, {ordAmplitude, 0.2, 1}};
  for (const Cas& k : cas) {
    f->ordonneeFFTgr = k.ordonnee;
    f->ContinuInclus = true;
    F().modif = {gmEchelle};
    f->WMVexMaj(majValeur, 0);
    Peint();
    TCourbe* c = Spectre(F(), 1, "y");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->DebutC, 0);
    EXPECT_NEAR((*c->valY)[0], k.continu, 1e-3) << k.ordonnee;
    EXPECT_NEAR((*c->valY)[100], k.principal, 2e-3) << k.ordonnee;
    if (k.ordonnee == ordPuissance) {
      EXPECT_NEAR((*c->valY)[300], 0.09, 1e-3);
    }
  }
  // a null signal, reduced: finite bars, the axis computed
  for (int r = 0; r < 8192; ++r) (*ctx().page(1).ValeurVar[1])[r] = 0;
  f->ordonneeFFTgr = ordReduite;
  f->WMVexMaj(majValeur, 0);
  Peint();
  TCourbe* c = Spectre(F(), 1, "y");
  ASSERT_NE(c, nullptr);
  for (int i = 0; i <= c->finC; ++i) ASSERT_TRUE(std::isfinite((*c->valY)[i])) << i;
  EXPECT_TRUE(std::isfinite(F().monde[1].maxi));
}

TEST_F(FenetreFourier, BadDocuments) {
  // one variable only
  Ajoute("t", "s");
  Page(64, 64, Signal);
  Courante(1);
  Ouvre();
  EXPECT_EQ(dialogues.erreurs, std::vector<std::string>{TxtDeuxVariables});
  EXPECT_EQ(F().courbes.Count(), 0);
  EXPECT_EQ(T().courbes.Count(), 0);
  // fewer than 16 rows: no rebuild, no curve
  f.reset();
  ResetContexte();
  DocumentDeuxSignaux(15);
  dialogues.erreurs.clear();
  Ouvre();
  EXPECT_EQ(F().courbes.Count(), 0);
  EXPECT_EQ(Reconstructions(), 0);
  // a missing value in the analysed rows: that page adds no curve, nothing infinite reaches the axes
  f.reset();
  ResetContexte();
  DocumentDeuxSignaux(256);
  (*ctx().page(1).ValeurVar[1])[30] = NAN;
  Ouvre();
  EXPECT_EQ(Spectre(F(), 1, "y"), nullptr);
  // a quantity deleted leaves the list at the next rebuild
  f->ListeY = {"y", "inconnue"};
  F().modif = {gmXY};
  f->WMVexMaj(majGrandeur, 0);
  Peint();
  EXPECT_EQ(f->ListeY, std::vector<std::string>{"y"});
}

TEST_F(FenetreFourier, QuantityButtons) {
  Ajoute("t", "s");
  for (const char* n : {"a", "b", "c", "d", "e", "g", "h"}) Ajoute(n, "V");
  Page(256, 256, [](int code, double t) { return std::sin(2 * std::numbers::pi * 8 * code * t); });
  Courante(1);
  Ouvre();
  ASSERT_EQ(f->ListeY, std::vector<std::string>{"a"});
  // the sort variable has no button; the others, in order
  EXPECT_EQ(f->BoutonsGrandeurs[0]->text(), "a");
  EXPECT_EQ(f->BoutonsGrandeurs[6]->text(), "h");
  EXPECT_FALSE(f->BoutonsGrandeurs[7]->isVisibleTo(f.get()));
  for (int i = 1; i < 7; ++i) QTest::mouseClick(f->BoutonsGrandeurs[i], Qt::LeftButton);
  // the seventh drops the oldest
  EXPECT_EQ(f->ListeY, (std::vector<std::string>{"b", "c", "d", "e", "g", "h"}));
  EXPECT_FALSE(f->BoutonsGrandeurs[0]->isChecked());
  Peint();
  EXPECT_EQ(F().courbes.Count(), 6);
  // released one by one: the last one released brings the second variable back
  for (int i = 1; i < 7; ++i) QTest::mouseClick(f->BoutonsGrandeurs[i], Qt::LeftButton);
  EXPECT_EQ(f->ListeY, std::vector<std::string>{"a"});
  EXPECT_TRUE(f->BoutonsGrandeurs[0]->isChecked());
}

TEST_F(FenetreFourier, SuperposedPagesOnePerActivePageTableOfTheCurrentOne) {
  Ajoute("t", "s");
  Ajoute("y", "V");
  Page(8192, 8192, Signal);
  Page(4096, 4096, [](int, double t) { return 0.5 * std::sin(2 * std::numbers::pi * 200 * t); });
  Page(1024, 1024, Signal);
  ctx().page(3).Active = false;
  Courante(2);
  Ouvre();
  f->WMVexMaj(majPagesActives, 2);
  Peint();
  ASSERT_EQ(F().courbes.Count(), 2);
  TCourbe *a = Spectre(F(), 1, "y"), *b = Spectre(F(), 2, "y");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->Couleur, CouleurPage(1, F().hote()));
  EXPECT_EQ(b->Couleur, CouleurPage(2, F().hote()));
  EXPECT_EQ(f->CourbeCourante, 1);
  // only the current page fills the table: 200 Hz
  EXPECT_NEAR(Nombre(Cellule(2, 0)), 0.2, 1e-9);
  EXPECT_EQ(f->ValeursGrid->rowCount(), 3);
  // the automatic scale keeps 512 lines of page 1 (300 Hz) and 256 of page 2 (200 Hz): both drawn to 511 Hz
  reglages().Optimise = true;
  f->WMVexMaj(majValeur, 0);
  Peint();
  a = Spectre(F(), 1, "y");
  b = Spectre(F(), 2, "y");
  ASSERT_TRUE(a && b);
  EXPECT_DOUBLE_EQ((*a->valX)[a->finC], 511);
  EXPECT_DOUBLE_EQ((*b->valX)[b->finC], 511);
  // successive curves are shifted by DecalageFFT pixels
  EXPECT_EQ(a->decalage, 0);
  EXPECT_EQ(b->decalage, reglages().DecalageFFT);
  Image(f->PaintBoxFrequence, "pages_superposees");
  // separate curves: one band each
  F().OptionGraphe.ajoute(OgAnalyseurLogique);
  f->WMVexMaj(majValeur, 0);
  Peint();
  EXPECT_EQ(Spectre(F(), 1, "y")->iMondeC, 1);
  EXPECT_EQ(Spectre(F(), 2, "y")->iMondeC, 2);
  Image(f->PaintBoxFrequence, "courbes_separees");
}

TEST_F(FenetreFourier, ChangeNotices) {
  DocumentDeuxSignaux(256, 2);
  Ouvre();
  struct Cas {
    const char* nom;
    int code;
    intptr_t valeur;
    bool superpose, active;
    bool rebuild, razSon;
  } cas[] = {
      {"1", majGrandeur, 0, false, false, true, true},
      {"2", majValeur, 0, false, false, true, true},
      {"3", majFichier, 0, false, false, false, true},
      {"4", majPageCourante, 0, false, false, true, true},
      {"4 superposed", majPageCourante, 0, true, false, false, true},
      {"6", majSupprPage, 0, false, false, true, true},
      {"6 superposed", majSupprPage, 0, true, false, false, true},
      {"9 inactive", majTri, 0, false, false, true, true},
      {"9 active", majTri, 0, false, true, false, false},
      {"24 0", majPagesActives, 0, false, false, true, true},
      {"24 1", majPagesActives, 1, true, false, true, true},
      {"24 3", majPagesActives, 3, false, false, true, true},
      {"26", majGroupePages, 0, false, false, true, true},
      {"30", majValeurParam, 0, false, false, true, true},
      {"14", majPointCourant, 0, false, false, false, true},
      {"7", majRaz, 0, false, false, false, false},
  };
  for (const Cas& c : cas) {
    f->WMVexMaj(majPagesActives, c.superpose ? 2 : 1);
    Peint();
    hote->active = c.active;
    f->RazSon = false;
    const int avant = Reconstructions();
    f->WMVexMaj(c.code, c.valeur);
    Peint();
    EXPECT_EQ(Reconstructions() > avant, c.rebuild) << c.nom;
    EXPECT_EQ(f->RazSon, c.razSon) << c.nom;
  }
  EXPECT_FALSE(F().superposePage);
  // after 7 nothing is drawn until the next data notice
  EXPECT_TRUE(f->majFichierEnCours);
  f->WMVexMaj(majValeur, 0);
  EXPECT_FALSE(f->majFichierEnCours);
  // the end of a load shows a minimized window again, except in the manual layout
  for (int disposition : {0, 2, 4}) {
    hote->disposition = disposition;
    hote->restaurations = 0;
    f->WMVexMaj(majRaz, 0);
    f->WMVexMaj(majFichier, 0);
    f->WMVexMaj(majValeur, 0);
    EXPECT_EQ(hote->restaurations, disposition == 4 ? 0 : 1) << disposition;
  }
}

TEST_F(FenetreFourier, AnalysisWindowMenuRecomputesAndAnnounces) {
  DocumentDeuxSignaux();
  Ouvre();
  notifieur.recus.clear();
  f->FenetrageMenu->popup(QPoint(0, 0));
  QApplication::processEvents();
  EXPECT_TRUE(f->FenetreItems[0]->isChecked());
  f->FenetreItems[1]->trigger();
  f->FenetrageMenu->hide();
  EXPECT_EQ(reglages().FenetreFFT, 1);
  ASSERT_EQ(notifieur.recus.size(), 1u);
  EXPECT_EQ(notifieur.recus[0].first, majValeur);
  Peint();
  // Hamming: the windowed signal joins the raw one on the time graph
  EXPECT_EQ(T().courbes.Count(), 2);
  EXPECT_NEAR((*Spectre(F(), 1, "y")->valY)[100], 1, 2e-3);
}

TEST_F(FenetreFourier, SonagramNeeds8192Rows) {
  for (int n : {8191, 8192}) {
    f.reset();
    ResetContexte();
    DocumentDeuxSignaux(n);
    Ouvre();
    EXPECT_EQ(f->SonagrammeBtn->isEnabled(), n == 8192) << n;
    EXPECT_EQ(f->SonagrammeBtn->toolTip().toStdString(), n == 8192 ? HintSonagramme : HintSonagrammeNon);
  }
}

TEST_F(FenetreFourier, PeakLabelsCountAndRange) {
  DocumentDeuxSignaux();
  reglages().HarmAff = true;
  reglages().NbreHarmoniqueAff = 2;
  Ouvre();
  EXPECT_EQ(Etiquettes(), 2);
  // two clicks before the repaint change the count once
  f->HarmMoinsBtn->click();
  f->HarmMoinsBtn->click();
  EXPECT_EQ(reglages().NbreHarmoniqueAff, 1);
  Peint();
  EXPECT_EQ(Etiquettes(), 1);
  QTest::mouseClick(f->HarmMoinsBtn, Qt::LeftButton);
  Peint();
  EXPECT_EQ(reglages().NbreHarmoniqueAff, 0);
  EXPECT_EQ(Etiquettes(), 0);
  EXPECT_FALSE(f->CurseurGrid->isVisible());
  EXPECT_NEAR(Nombre(Cellule(2, 0)), 0.1, 1e-9);  // the table stays filled
  f->HarmPlusBtn->click();
  f->HarmPlusBtn->click();
  Peint();
  EXPECT_EQ(Etiquettes(), 1);
  EXPECT_TRUE(reglages().HarmAff);
  // a peak beyond the X maximum keeps its row but gets no label
  reglages().NbreHarmoniqueAff = 2;
  F().useDefaultX = true;
  F().monde[0].mini = 0;
  F().monde[0].maxi = 200;
  F().monde[0].SetMinMaxDefaut(0, 200);
  F().monde[0].defini = true;
  f->majRaiesAfaire = true;
  f->PaintBoxFrequence->Invalide();
  Peint();
  EXPECT_EQ(Etiquettes(), 1) << F().monde[0].maxi << " " << f->listePic[1].picsF[0] << " " << f->listePic[1].picsF[1];
  EXPECT_NEAR(Nombre(Cellule(3, 0)), 0.3, 1e-9);
}

TEST_F(FenetreFourier, SideTableCommands) {
  DocumentDeuxSignaux(1024);
  Ouvre();
  f->ValeursGridDoubleClick(0, 0);
  f->ValeursGridDoubleClick(1, 1);
  f->ValeursGridDoubleClick(3, 1);
  EXPECT_EQ(hote->proprietes, (std::vector<TcodeGrandeur>{cFrequence, IndexNom("y")}));
  f->CopierTableauClick();
  const QMimeData* m = QApplication::clipboard()->mimeData();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->hasFormat("text/rtf"));
  EXPECT_TRUE(m->text().contains("kHz")) << m->text().toStdString();
}
}  // namespace
