// The universal constants dialog and the default colours dialog, driven as a user would.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest/QTest>

#include "ReglagesApp.h"
#include "app/options/ui/ConstanteUnivDlg.h"
#include "app/options/ui/OptionCouleurDlg.h"
#include "app/options/Constantes.h"
#include "app/options/MessagesOptions.h"
#include "model/GrapheVex.h"
#include "platform/BoiteCouleur.h"

namespace {

// Gives the dialog the two folders it works with: the program's and the user's. Both paths end
// with a separator, because file names are appended to them directly.
class ConstantesDlg : public ReglagesApp {
protected:
  std::string programme, utilisateur;
  void SetUp() override {
    ReglagesApp::SetUp();
    programme = Programme();
    utilisateur = dossiers().RepertoireUtilisateur;
  }
  // The table owns the item it is given and deletes the one it replaces, so a fresh item is needed
  // for each call.
  static void Cellule(QTableWidget* t, int r, int c, const QString& texte) {
    t->setItem(r, c, new QTableWidgetItem(texte));
  }
};

// With no file in either folder the dialog falls back on its built-in list. The table then has 19
// rows: 12 constants in rows 0 to 11 and 7 blank ones from row 12 on.
TEST_F(ConstantesDlg, SansFichierLesDouzeConstantes) {
  TConstanteUnivDlg d(programme, utilisateur);
  EXPECT_EQ(d.windowTitle(), "Constantes universelles");
  EXPECT_EQ(d.Tableau->horizontalHeaderItem(0)->text(), "Titre");
  EXPECT_EQ(d.Tableau->horizontalHeaderItem(1)->text(), "Aide");
  EXPECT_EQ(d.Tableau->horizontalHeaderItem(2)->text(), "Valeur");
  EXPECT_EQ(d.Tableau->rowCount() + 1, 20);  // with the header row
  ASSERT_EQ(d.titreConstante.size(), 12u);
  EXPECT_EQ(d.titreConstante[2], "μ0");
  EXPECT_EQ(d.hintConstante[11], "unité astronomique");
  EXPECT_EQ(d.exprConstante[0], "g=9.809_m/s2");
  EXPECT_EQ(d.Tableau->item(3, 2)->text(), "ε0=8.85418782e-12_F/m");
  EXPECT_EQ(d.Tableau->item(12, 0)->text(), "");
  d.resize(d.sizeHint());
  d.show();
  const QImage image = Rendu(d, "constantes");
  EXPECT_GT(Dessine(image, d.Tableau->geometry()), 1000);
  EXPECT_FALSE(d.HelpBtn->isVisible());

  // "&Défaut" then "Enregistrer": twelve sections in order, in the user's copy only
  Cellule(d.Tableau, 14, 0, "x");
  Cellule(d.Tableau, 14, 1, "un essai");
  Cellule(d.Tableau, 14, 2, "x=1");
  // Row 14 was completely filled in, so it would have been saved as a 13th section if this button
  // had not emptied it.
  QTest::mouseClick(d.DefautBtn, Qt::LeftButton);
  EXPECT_EQ(d.Tableau->item(14, 0)->text(), "");
  QTest::mouseClick(d.SaveBtn, Qt::LeftButton);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  // Read again from the disk, so that the check covers what was written and not the dialog's own
  // lists.
  const TFichierIni ini(utilisateur + "constante.ini");
  ASSERT_EQ(ini.Sections().size(), 12u);
  for (size_t i = 0; i < 12; ++i) EXPECT_EQ(ini.Sections()[i], ConstantesDefaut()[i].titre);
  EXPECT_FALSE(std::filesystem::exists(programme + "constante.ini"));
}

TEST_F(ConstantesDlg, FichierDe25SectionsEtLignesIncompletes) {
  std::string texte;
  // Section 3, for example, reads hint=constante 3 and valeur=k3=3_m. The value holds a second
  // "=", so the reader must split the line at the first one only.
  for (int i = 1; i <= 25; ++i)
    texte += "[k" + std::to_string(i) + "]\nhint=constante " + std::to_string(i) + "\nvaleur=k" + std::to_string(i) +
             "=" + std::to_string(i) + "_m\n";
  TDossierTemp::Ecrit(programme + "constante.ini", texte);
  TConstanteUnivDlg d(programme, utilisateur);
  // 25 constants make 25 rows, so the grid grows past its usual 19 rows and no blank one is added.
  EXPECT_EQ(d.Tableau->rowCount() + 1, 26);
  ASSERT_EQ(d.exprConstante.size(), 25u);
  EXPECT_EQ(d.exprConstante[24], "k25=25_m");

  // editing without "Enregistrer" leaves the lists as they were
  Cellule(d.Tableau, 0, 2, "k1=2_m");
  d.reject();
  // Only the lists are unchanged: the edited cell is still in the grid, and the save below stores
  // k1=2_m from it.
  EXPECT_EQ(d.exprConstante[0], "k1=1_m");
  // a row without description is dropped; the user's copy is written, the program's left alone
  Cellule(d.Tableau, 1, 1, "");
  QTest::mouseClick(d.SaveBtn, Qt::LeftButton);
  ASSERT_EQ(d.titreConstante.size(), 24u);
  // k2 was the row without description; the rows after it move up by one.
  EXPECT_EQ(d.titreConstante[1], "k3");
  EXPECT_EQ(d.exprConstante[0], "k1=2_m");
  EXPECT_EQ(TFichierIni(utilisateur + "constante.ini").Sections().size(), 24u);
  // The whole text is compared, so even a rewrite with the same constants in another layout would
  // fail.
  EXPECT_EQ(TDossierTemp::Lit(programme + "constante.ini"), texte);
  // at the next start the user's copy wins
  TConstanteUnivDlg ensuite(programme, utilisateur);
  // Both files now exist, with 25 and 24 sections, so the count tells which one was read.
  EXPECT_EQ(ensuite.titreConstante.size(), 24u);
}

TEST_F(ConstantesDlg, EcritureImpossible) {
  // the user folder is a file: a French message, the grid and the lists kept, the dialog still open
  TDossierTemp::Ecrit(dossier / "fichier", "x");
  // A regular file used as a folder makes the write fail whatever rights the test runs with.
  TConstanteUnivDlg d(programme, dossier / "fichier/");
  d.show();
  Cellule(d.Tableau, 12, 0, "RT");
  Cellule(d.Tableau, 12, 1, "rayon terrestre");
  Cellule(d.Tableau, 12, 2, "RT=6371e3_m");
  QTest::mouseClick(d.SaveBtn, Qt::LeftButton);
  EXPECT_EQ(Dialogues().erreurs,
            std::vector<std::string>{std::string(MsgConstantesNonSauvees) + dossier / "fichier/constante.ini"});
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(d.Tableau->item(12, 0)->text(), "RT");
  // The 13th constant stays in the grid but does not enter the lists, which change only when the
  // save succeeds.
  EXPECT_EQ(d.titreConstante.size(), 12u);
  // two names the file cannot tell apart (g is a built-in)
  Dialogues().erreurs.clear();
  TConstanteUnivDlg e(programme, utilisateur);
  e.show();
  Cellule(e.Tableau, 12, 0, "G");
  Cellule(e.Tableau, 12, 1, "gravitation");
  Cellule(e.Tableau, 12, 2, "G=6.674e-11_N.m2/kg2");
  // The clash is found before anything is written, so no user file appears, and the message names
  // the added constant G.
  QTest::mouseClick(e.SaveBtn, Qt::LeftButton);
  EXPECT_EQ(Dialogues().erreurs, std::vector<std::string>{std::string(MsgConstantesCasse) + "G"});
  EXPECT_FALSE(std::filesystem::exists(utilisateur + "constante.ini"));
}

class CouleursDlg : public ReglagesApp {
protected:
  // A colour chosen in a box as the user does (the handler runs).
  static void Choisit(TBoiteCouleur* b, TColor c) {
    // findData gives -1 for a missing colour, and item 0 is the custom entry, so a named colour is
    // at 1 or above. The lookup needs the uint type under which the items are stored.
    const int i = b->findData(QVariant::fromValue<uint>(c));
    ASSERT_GE(i, 1);
    b->setCurrentIndex(i);
    // setCurrentIndex alone does not emit activated, which Qt keeps for a user's choice; without
    // this line the dialog's handler would not run.
    emit b->activated(i);
  }
  static void Choisit(QComboBox* b, int i) {
    b->setCurrentIndex(i);
    emit b->activated(i);
  }
};

TEST_F(CouleursDlg, RenduDesOnglets) {
  TOptionCouleurDlg d(nullptr);
  d.show();
  d.resize(d.sizeHint());
  EXPECT_EQ(d.windowTitle(), "Choix des couleurs par défaut");
  const QStringList onglets = {"&Pages", "&Modéles", "Courbes", "Réticule"};
  // A fatal check, because the loop below indexes onglets with the dialog's own tab count.
  ASSERT_EQ(d.Onglets->count(), onglets.size());
  for (int i = 0; i < d.Onglets->count(); ++i) {
    EXPECT_EQ(d.Onglets->tabText(i), onglets[i]);
    d.Onglets->setCurrentIndex(i);
    Rendu(d, "couleurs_" + QString::number(i));
    for (QWidget* w : d.Onglets->currentWidget()->findChildren<QWidget*>()) {
      // Controls on the tabs not shown have no meaningful position yet; each is checked when its
      // own tab is current.
      if (!w->isVisible()) continue;
      const QRect r(w->mapTo(&d, QPoint(0, 0)), w->size());
      EXPECT_TRUE(d.rect().contains(r)) << w->objectName().toStdString() << " " << i;
    }
  }
  // Pages and curves are numbered from 1, and the dialog opens on entry 1 of each table.
  EXPECT_EQ(d.PageSE->value(), 1);
  EXPECT_EQ(d.CouleurComboPage->couleur(), reglagesGraphe().couleurPages[1]);
  EXPECT_EQ(d.CourbeSE->value(), 1);
}

TEST_F(CouleursDlg, PagesEtRaz) {
  TOptionCouleurDlg d(nullptr);
  d.show();
  // a page chosen shows its styles; a change is stored at once, page 25 too (in memory only)
  d.PageSE->setValue(25);
  EXPECT_EQ(d.CouleurComboPage->couleur(), reglagesGraphe().couleurPages[25]);
  Choisit(d.CouleurComboPage, RGB(255, 255, 0));
  Choisit(d.LigneComboPage, 3);
  Choisit(d.PointComboPage, 6);
  EXPECT_EQ(reglagesGraphe().couleurPages[25], RGB(255, 255, 0));
  // The index in the box is turned into a style: line entry 3 is psDashDot and point entry 6 is
  // mCarrePlein.
  EXPECT_EQ(reglagesGraphe().stylePages[25], psDashDot);
  EXPECT_EQ(reglagesGraphe().motifPages[25], mCarrePlein);
  TFichierIni ini;
  // Saved into an ini object without a file name, just to see which keys are written; page 25 has
  // no key of its own.
  SauveConfig(ini);
  EXPECT_FALSE(ini.CleExiste("Color", "C25"));
  // "RàZ": page 5 takes curve 2's colour and marker; pages after 16 and the line styles stay
  const TstylePen style5 = reglagesGraphe().stylePages[5];
  QTest::mouseClick(d.RazBtn, Qt::LeftButton);
  EXPECT_EQ(reglagesGraphe().couleurPages[5], reglagesGraphe().couleurCoord[2]);
  EXPECT_EQ(reglagesGraphe().couleurPages[5], RGB(0, 0, 255));
  EXPECT_EQ(reglagesGraphe().motifPages[5], reglagesGraphe().motifCoord[2]);
  EXPECT_EQ(reglagesGraphe().stylePages[5], style5);
  EXPECT_EQ(reglagesGraphe().couleurPages[25], RGB(255, 255, 0));
  // The page selector is still on 25, a page the reset leaves alone, so the box keeps its yellow.
  EXPECT_EQ(d.CouleurComboPage->couleur(), RGB(255, 255, 0));
  // the model colours at once
  Choisit(d.SuperCB[2], RGB(0, 128, 0));
  // The third box, SuperCB[2], sets the colour of model number -3.
  EXPECT_EQ(reglagesGraphe().CouleurModele(-3), RGB(0, 128, 0));
  // Changes go straight to the settings, so closing with reject() undoes nothing.
  d.reject();
  EXPECT_EQ(reglagesGraphe().CouleurModele(-3), RGB(0, 128, 0));
}

TEST_F(CouleursDlg, FondsDuTexteEtOK) {
  int restyles = 0;
  // A global callback that refers to a local counter; it has to be removed at the end of the test,
  // before the counter goes out of scope.
  RestyleGraphesVariab() = [&restyles] { ++restyles; };
  TOptionCouleurDlg d(nullptr);
  d.show();
  // "Etiquette" chosen after "Fond du texte" is what OK stores
  Choisit(d.FondTexteColor, RGB(255, 255, 0));
  Choisit(d.EtiquetteColor, RGB(255, 255, 255));
  d.WidthEcranSE->setValue(4);
  d.WidthGridSE->setValue(2);
  d.TailleTickSE->setValue(3);
  Choisit(d.TangenteStyle, 1);
  Choisit(d.MethodeColor, RGB(255, 0, 0));
  d.ReperageRG->button(1)->click();
  QTest::mouseClick(d.OKBtn, Qt::LeftButton);
  // A reference to the live settings, so the later checks through rg see the second OK as well.
  const auto& rg = reglagesGraphe();
  EXPECT_EQ(rg.couleurFondReticule, RGB(255, 255, 255));
  EXPECT_EQ(rg.widthEcran, 4);
  EXPECT_EQ(rg.widthGrid, 2);
  EXPECT_EQ(rg.tailleTick, 3);
  EXPECT_EQ(rg.penStyleTangente, psDash);
  EXPECT_EQ(rg.reperePage, 1);
  EXPECT_EQ(ChercheCle("Color", "MethTangente")->valeur(), RGB(255, 0, 0));
  // All the changes above lead to a single restyling, made by OK.
  EXPECT_EQ(restyles, 1);
  // a lone change of "Fond du texte" is not lost
  d.show();
  // Both boxes feed couleurFondReticule. This time "Etiquette" is not touched, so its old white
  // must not overwrite the new yellow.
  Choisit(d.FondTexteColor, RGB(255, 255, 0));
  QTest::mouseClick(d.OKBtn, Qt::LeftButton);
  EXPECT_EQ(rg.couleurFondReticule, RGB(255, 255, 0));
  RestyleGraphesVariab() = nullptr;
}

TEST_F(CouleursDlg, LesCourbesDuGrapheDonneChangentTouteDeSuite) {
  TgrapheVex graphe;
  const TColor couleur2 = graphe.coordonnee[2].couleur;
  // Curve 3 of the graph gets values of its own, so that the dialog can be seen to show the
  // default colour and not the graph's.
  graphe.coordonnee[3].couleur = RGB(128, 0, 128);
  graphe.coordonnee[3].Motif = mCercle;
  {
    TOptionCouleurDlg d(&graphe);
    d.show();
    d.CourbeSE->setValue(3);
    EXPECT_EQ(d.CouleurComboCourbe->couleur(), reglagesGraphe().couleurCoord[3]);
    Choisit(d.PointComboCourbe, 4);
    Choisit(d.CouleurComboCourbe, RGB(0, 128, 128));
    EXPECT_TRUE(d.Modification);
    d.Onglets->setCurrentIndex(2);
    Rendu(d, "couleurs_graphe");
    d.reject();
  }
  // Both the graph and the defaults took the change, though the dialog was closed with reject();
  // curve 2 was not touched.
  EXPECT_EQ(graphe.coordonnee[3].Motif, mLosange);
  EXPECT_EQ(graphe.coordonnee[3].couleur, RGB(0, 128, 128));
  EXPECT_EQ(reglagesGraphe().motifCoord[3], mLosange);
  EXPECT_EQ(graphe.coordonnee[2].couleur, couleur2);
  // without a graph only the defaults change
  TOptionCouleurDlg sans(nullptr);
  sans.show();
  sans.CourbeSE->setValue(3);
  Choisit(sans.PointComboCourbe, 1);
  EXPECT_EQ(reglagesGraphe().motifCoord[3], mCroixDiag);
  // The default marker moved on to mCroixDiag while the graph keeps the diamond set through the
  // first dialog.
  EXPECT_EQ(graphe.coordonnee[3].Motif, mLosange);
}

}  // namespace
