// The variables graph in the program: created from its slot, shown at the end of a load of a document with two
// variables, F5 toggling with the quantities window, its notices relayed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>

#include "FenetresApp.h"
#include "app/demarrage/Programme.h"
#include "base/Services.h"
#include "data/TableGrandeurs.h"
#include "graphvar/ui/fenetre/GrapheVariab.h"
#include "text/Dossiers.h"
#include "ui/PaintBoxGraphe.h"

namespace {

class GrapheDuProgramme : public FenetresApp {
protected:
  void TearDown() override {
    EnregistreCreateurFenetre(TfenetreEnfant::GrapheVariab, nullptr);
    FenetresApp::TearDown();
  }
};

TEST_F(GrapheDuProgramme, LExempleSOuvreSurLeGraphe) {
  EnregistreFormatsDocuments();
  EnregistreFenetresProgramme();
  Principal();
  const std::string exemple = VEX_SOURCE_DIR "/examples/condensateur.kv3";
  f->WMVexOuvreFichier(exemple);
  QApplication::processEvents();
  ASSERT_TRUE(Dialogues().erreurs.empty()) << Dialogues().erreurs[0];
  auto* graphe = dynamic_cast<TFgrapheVariab*>(f->Fenetre(TfenetreEnfant::GrapheVariab));
  ASSERT_NE(graphe, nullptr);
  EXPECT_EQ(FgrapheVariab(), graphe);
  EXPECT_EQ(f->ZoneClient()->activeSubWindow()->widget(), graphe);
  EXPECT_FALSE(graphe->majFichierEnCours);
  // the end of the window's resizing, without its 200 ms
  auto finRedimensionnement = [graphe] {
    if (graphe->Sizing) graphe->TimerSizing->start(0);
    while (graphe->Sizing) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  };
  finRedimensionnement();
  graphe->PaintBox[1]->repaint();
  EXPECT_TRUE(graphe->Graphes[1]->grapheOK);
  EXPECT_GE(graphe->Graphes[1]->courbes.Count(), 1);
  EXPECT_GE(graphe->NombreTraces(1), 1);
  Rendu(*f, "programme-graphe");
  // F5: the quantities window, and back
  f->ActionGraphe->trigger();
  EXPECT_EQ(f->ZoneClient()->activeSubWindow()->widget(), f->FValeurs);
  f->ActionGraphe->trigger();
  EXPECT_EQ(f->ZoneClient()->activeSubWindow()->widget(), graphe);
  // a change of values reaches it through the relay: its curves are built again
  const int traces = graphe->NombreTraces(1);
  f->DiffuseMaj(majValeur);
  EXPECT_TRUE(graphe->Graphes[1]->modif.contient(gmValeurs));
  finRedimensionnement();
  graphe->PaintBox[1]->repaint();
  EXPECT_GT(graphe->NombreTraces(1), traces);
}

// F2 in the model editor takes the model into account; the main window's F2 (save) does not take the key there.
TEST_F(GrapheDuProgramme, F2DansLeModeleNEnregistrePas) {
  EnregistreFormatsDocuments();
  EnregistreFenetresProgramme();
  Principal();
  const QString copie = temp.filePath("condensateur.kv3");
  ASSERT_TRUE(QFile::copy(VEX_SOURCE_DIR "/examples/condensateur.kv3", copie));
  f->WMVexOuvreFichier(copie.toStdString());
  QApplication::processEvents();
  auto* graphe = dynamic_cast<TFgrapheVariab*>(f->Fenetre(TfenetreEnfant::GrapheVariab));
  ASSERT_NE(graphe, nullptr);
  graphe->AfficheModelisation(true);
  graphe->memoModele->setFocus();
  QTest::keyClicks(graphe->memoModele, "u=a*exp(-t/b)");
  ctx().ModifFichier = true;
  QFile fichier(copie);
  ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
  const QByteArray avant = fichier.readAll();
  fichier.close();
  QTest::keyClick(graphe->memoModele, Qt::Key_F2);
  QApplication::processEvents();
  EXPECT_TRUE(graphe->etatModele.contient(ModeleDefini));
  ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
  EXPECT_EQ(fichier.readAll(), avant);
  EXPECT_TRUE(ctx().ModifFichier);
  // elsewhere F2 saves
  graphe->AfficheModelisation(false);
  f->GrandeursBtnClick();
  f->FValeurs->Feuillets->setCurrentWidget(f->FValeurs->VariabSheet);
  f->FValeurs->GridVariab->setFocus();
  ASSERT_TRUE(f->FValeurs->GridVariab->hasFocus());
  QTest::keyClick(f->FValeurs->GridVariab, Qt::Key_F2);
  EXPECT_FALSE(ctx().ModifFichier);
}

// A slider of the parameter animation moved a constant: the graph asks the program's page bar to show it again;
// its help goes to the help's table of contents.
TEST_F(GrapheDuProgramme, LeGrapheRafraichitLaBarreDesPages) {
  EnregistreFormatsDocuments();
  EnregistreFenetresProgramme();
  Principal();
  f->WMVexOuvreFichier(VEX_SOURCE_DIR "/examples/condensateur.kv3");
  QApplication::processEvents();
  auto* graphe = dynamic_cast<TFgrapheVariab*>(f->Fenetre(TfenetreEnfant::GrapheVariab));
  ASSERT_NE(graphe, nullptr);
  auto& c = ctx();
  const TcodeGrandeur k = AjouteGrandeurExp("k", Constante);
  ASSERT_NE(k, grandeurInconnue);
  MajListesGrandeurs();
  c.ListeConstAffichees = {"k"};
  c.pageCouranteP()->ValeurConst[k] = 7777;
  auto texte = [this] {
    std::string r;
    for (QLabel* l : f->ConstHeader->findChildren<QLabel*>()) r += l->text().toStdString();
    return r;
  };
  EXPECT_EQ(texte().find("777"), std::string::npos);
  graphe->Hote().AffValeurParametre();
  EXPECT_NE(texte().find("777"), std::string::npos) << texte();
}

// What a new user does: the example of the Help menu opened as a new document, a definition typed and taken by
// F2, a fit, the first save asking for a name in the user's folder (the example stays as installed), the
// document opened again and closed without any question.
class ParcoursUtilisateur : public GrapheDuProgramme {
protected:
  std::string documents;
  std::vector<QString> dossiersProposes;  // the folder each save dialog started in
  QString nomChoisi;
  void SetUp() override {
    GrapheDuProgramme::SetUp();
    // the folders of a user whose home is the test's own (the private temporary folder under it)
    env.valeurs["HOME"] = temp.path().toStdString();
    env.valeurs["XDG_CACHE_HOME"] = temp.filePath("cache").toStdString();
    pose = std::make_unique<TServicePose<IEnvironnement>>(services().environnement, &env);
    InitDossiers(VEX_PROGRAMME);
    documents = temp.filePath("documents").toStdString();
    QDir().mkpath(QString::fromStdString(documents));
    dossiers().RepertoireData = documents;
    // message boxes as the fixture answers them; save dialogs answered with nomChoisi
    DefinitPuitsDialogues([this](QDialog& d) {
      if (auto* fd = qobject_cast<QFileDialog*>(&d)) {
        dossiersProposes.push_back(fd->directory().absolutePath());
        const QString nom = nomChoisi;
        QTimer::singleShot(0, fd, [fd, nom] {
          fd->selectFile(nom);
          static_cast<QDialog*>(fd)->accept();  // the file dialog's own accept, through its public base
        });
        return;
      }
      if (auto* b = qobject_cast<QMessageBox*>(&d)) Repond(b);
    });
    EnregistreFormatsDocuments();
    EnregistreFenetresProgramme();
  }
  void TearDown() override {
    GrapheDuProgramme::TearDown();
    pose.reset();
  }
  TFgrapheVariab* Graphe() { return dynamic_cast<TFgrapheVariab*>(f->Fenetre(TfenetreEnfant::GrapheVariab)); }
  void OuvreExemple(const std::string& nom) {
    const auto i = std::find(f->ExemplesList.begin(), f->ExemplesList.end(), nom) - f->ExemplesList.begin();
    ASSERT_LT(static_cast<size_t>(i), f->ExemplesList.size()) << nom;
    f->ActionsExemples[static_cast<size_t>(i)]->trigger();
    QApplication::processEvents();
  }
  static QByteArray Contenu(const QString& nom) {
    QFile fichier(nom);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
  }

private:
  TEnvironnementMemoire env;
  std::unique_ptr<TServicePose<IEnvironnement>> pose;
};

TEST_F(ParcoursUtilisateur, ExempleDefinitionModeleEnregistrementRelecture) {
  Principal();
  const QString exemple = QString::fromStdString(dossiers().RepertoireExemples) + "condensateur.kv3";
  const QByteArray installe = Contenu(exemple);
  ASSERT_FALSE(installe.isEmpty());
  OuvreExemple("condensateur.kv3");
  ASSERT_TRUE(Dialogues().erreurs.empty()) << Dialogues().erreurs[0];
  auto& c = ctx();
  EXPECT_GT(c.NbrePages, 0);
  EXPECT_TRUE(c.NomFichierData.empty()) << c.NomFichierData;
  EXPECT_FALSE(c.ModifFichier);
  EXPECT_EQ(f->windowTitle(), "Vexmetra Windows");
  for (const std::string& r : f->MruList) EXPECT_EQ(r.find("Exemples"), std::string::npos) << r;

  // a definition typed in the expressions, taken by F2
  f->GrandeursBtnClick();
  TFValeurs& v = *f->FValeurs;
  v.Feuillets->setCurrentWidget(v.ExpSheet);
  v.Memo->setFocus();
  v.Memo->moveCursor(QTextCursor::End);
  QTest::keyClick(v.Memo, Qt::Key_Return);
  QTest::keyClicks(v.Memo, "w=2*u");
  QTest::keyClick(v.Memo, Qt::Key_F2);
  QApplication::processEvents();
  ASSERT_NE(IndexNomGrandeur("w"), grandeurInconnue) << v.Memo->toPlainText().toStdString();
  EXPECT_TRUE(c.ModifFichier);
  EXPECT_TRUE(Contenu(exemple) == installe) << "F2 in the expressions does not save";

  // a fit
  f->GrapheBtnClick(true);
  TFgrapheVariab* graphe = Graphe();
  ASSERT_NE(graphe, nullptr);
  graphe->AfficheModelisation(true);
  graphe->memoModele->setFocus();
  graphe->memoModele->clear();
  QTest::keyClicks(graphe->memoModele, "u=a*exp(-t/b)");
  // the update button shows the red check mark the results speak of
  ASSERT_TRUE(graphe->MajBtn->isEnabled());
  const QImage bouton = Rendu(*graphe->MajBtn, "parcours-coche-rouge");
  int rouges = 0;
  for (int y = 0; y < bouton.height(); ++y)
    for (int x = 0; x < bouton.width(); ++x) {
      const QColor k = bouton.pixelColor(x, y);
      rouges += k.red() > 180 && k.green() < 80 && k.blue() < 80;
    }
  EXPECT_GT(rouges, 10);
  QTest::keyClick(graphe->memoModele, Qt::Key_F2);
  QApplication::processEvents();
  ASSERT_TRUE(graphe->etatModele.contient(ModeleDefini));
  graphe->AjusteBtnClick();
  // the curves are built again at the graph's next drawing, once its resizing is over
  if (graphe->Sizing) graphe->TimerSizing->start(0);
  while (graphe->Sizing) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  graphe->PaintBox[1]->repaint();
  // the model curve in the model colour of the options, not in its data's
  int modeles = 0;
  for (int i = 0; i < graphe->Graphes[1]->courbes.Count(); ++i) {
    const TCourbe* k = graphe->Graphes[1]->courbes.Get(i);
    if (k->IndexModele != 1 || k->CourbeExp || !k->trace.contient(trLigne)) continue;
    ++modeles;
    EXPECT_EQ(k->Couleur, reglagesGraphe().CouleurModele(1));
  }
  EXPECT_EQ(modeles, 1);
  // each parameter box shows the beginning of its value
  for (int p = 1; p <= 2; ++p) EXPECT_EQ(graphe->editValeur[p]->cursorPosition(), 0) << p;
  Rendu(*f, "parcours-modele");

  // the first save asks for a name, in the user's documents folder
  nomChoisi = QString::fromStdString(documents) + "/mon-condensateur.kv3";
  f->ActionEnregistrer->trigger();
  QApplication::processEvents();
  ASSERT_EQ(dossiersProposes.size(), 1u);
  EXPECT_EQ(dossiersProposes[0], QString::fromStdString(documents));
  EXPECT_EQ(c.NomFichierData, nomChoisi.toStdString());
  EXPECT_FALSE(c.ModifFichier);
  EXPECT_TRUE(Contenu(exemple) == installe) << "the installed example is never written";
  EXPECT_FALSE(Contenu(nomChoisi).isEmpty());

  // opened again: nothing asked on the way, nothing changed by looking
  boites.clear();
  ASSERT_TRUE(f->LitFichier(nomChoisi.toStdString(), true, false));
  QApplication::processEvents();
  EXPECT_TRUE(boites.empty()) << boites[0].toStdString();
  EXPECT_NE(IndexNomGrandeur("w"), grandeurInconnue);
  EXPECT_TRUE(Graphe()->memoModele->toPlainText().contains("u=a*exp(-t/b)"));
  f->GrapheBtnClick(true);
  f->GrandeursBtnClick();
  f->FValeurs->Feuillets->setCurrentWidget(f->FValeurs->VariabSheet);
  QApplication::processEvents();
  EXPECT_FALSE(c.ModifFichier);
  EXPECT_TRUE(f->VerifSauve());
  EXPECT_TRUE(boites.empty()) << boites[0].toStdString();
  // saving into the examples folder is refused with a message
  Dialogues().erreurs.clear();
  OuvreExemple("condensateur.kv3");
  EXPECT_FALSE(f->EnregistreSous(exemple.toStdString(), 1));
  ASSERT_EQ(Dialogues().erreurs.size(), 1u);
  EXPECT_EQ(Dialogues().erreurs[0], "Le dossier des exemples n'est pas modifiable : enregistrez le document sous un autre nom");
  EXPECT_TRUE(Contenu(exemple) == installe);
}

// A file that is not a document leaves the open one, its windows and the tool bar as they were, however often.
TEST_F(ParcoursUtilisateur, UnFichierIllisibleLaisseLeDocument) {
  Principal();
  const QString copie = temp.filePath("condensateur.kv3");
  ASSERT_TRUE(QFile::copy(VEX_SOURCE_DIR "/examples/condensateur.kv3", copie));
  ASSERT_TRUE(f->LitFichier(copie.toStdString(), true, false));
  QApplication::processEvents();
  auto& c = ctx();
  // a change not yet saved
  c.page(1).CommentaireP = "essai du mardi";
  c.ModifFichier = true;
  const int lignes = c.page(1).nmes(), grandeurs = c.NbGrandeurs;
  QMdiSubWindow* actif = f->ZoneClient()->activeSubWindow();
  ASSERT_NE(actif, nullptr);
  const QRect place = actif->geometry();
  const QString titre = f->windowTitle();
  const std::vector<std::string> recents = f->MruList;
  const QString texte = temp.filePath("notes.kv3"), binaire = temp.filePath("image.kv3");
  {
    QFile t(texte);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("Ceci est un texte\nsans rien d'un document\n");
    QFile b(binaire);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    b.write(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  }
  int echecs = 0;
  for (const QString& mauvais : {texte, binaire, texte}) {
    SCOPED_TRACE(mauvais.toStdString());
    Dialogues().erreurs.clear();
    boites.clear();
    reponses = {QMessageBox::No};  // "Sauvegarde des modifications de condensateur.kv3": no
    EXPECT_FALSE(f->LitFichier(mauvais.toStdString(), true, false));
    QApplication::processEvents();
    ++echecs;
    EXPECT_EQ(boites.size(), 1u);
    ASSERT_EQ(Dialogues().erreurs.size(), 1u);
    EXPECT_EQ(c.NomFichierData, copie.toStdString());
    EXPECT_TRUE(c.ModifFichier);
    ASSERT_EQ(c.NbrePages, 1);
    EXPECT_EQ(c.page(1).nmes(), lignes);
    EXPECT_EQ(c.NbGrandeurs, grandeurs);
    EXPECT_EQ(c.page(1).CommentaireP, "essai du mardi");
    EXPECT_TRUE(f->PanelStatut->isVisible()) << "after " << echecs << " failures";
    EXPECT_EQ(f->windowTitle(), titre);
    EXPECT_EQ(f->MruList, recents);
    EXPECT_EQ(f->ZoneClient()->activeSubWindow(), actif);
    EXPECT_EQ(actif->geometry(), place);
    EXPECT_FALSE(actif->isMinimized());
  }
  // no file left behind in the private temporary folder
  ASSERT_FALSE(dossiers().RepertoireTemp.empty());
  EXPECT_TRUE(QDir(QString::fromStdString(dossiers().RepertoireTemp)).entryList({"ouverture-*"}, QDir::Files).isEmpty());
}

// The layouts of the Fenêtre menu keep the windows usable: a cascade leaves each window most of the area, and a
// client area that changes size (main window maximised, page bar shown for a second page) is arranged again.
TEST_F(ParcoursUtilisateur, DispositionsSuiventLaZoneClient) {
  Principal();
  const QString copie = temp.filePath("condensateur.kv3");
  ASSERT_TRUE(QFile::copy(VEX_SOURCE_DIR "/examples/condensateur.kv3", copie));
  ASSERT_TRUE(f->LitFichier(copie.toStdString(), true, false));
  QApplication::processEvents();
  QMdiArea* zone = f->ZoneClient();
  auto visibles = [zone] {
    QList<QMdiSubWindow*> l;
    for (QMdiSubWindow* w : zone->subWindowList())
      if (w->isVisible() && !w->isMinimized()) l << w;
    return l;
  };
  // cascade: every window at least half the area in each direction
  f->WindowClick(1);
  QApplication::processEvents();
  ASSERT_GE(visibles().size(), 2);
  for (QMdiSubWindow* w : visibles()) {
    EXPECT_GE(w->height(), zone->viewport()->height() / 2) << w->windowTitle().toStdString();
    EXPECT_GE(w->width(), zone->viewport()->width() / 2) << w->windowTitle().toStdString();
  }
  Rendu(*f, "disposition-cascade");
  // side by side, then the main window made larger as a maximisation does
  f->WindowClick(2);
  QApplication::processEvents();
  f->resize(1400, 900);
  QApplication::processEvents();
  QApplication::processEvents();
  auto couvre = [&](const char* quand) {
    int largeur = 0;
    for (QMdiSubWindow* w : visibles()) {
      largeur += w->width();
      EXPECT_EQ(w->height(), zone->contentsRect().height()) << quand;
      EXPECT_TRUE(QRect(QPoint(0, 0), zone->contentsRect().size()).contains(w->geometry())) << quand;
    }
    EXPECT_EQ(largeur, zone->contentsRect().width()) << quand;
    EXPECT_FALSE(zone->verticalScrollBar()->isVisible()) << quand;
    EXPECT_FALSE(zone->horizontalScrollBar()->isVisible()) << quand;
  };
  couvre("agrandie");
  Rendu(*f, "disposition-mosaique-agrandie");
  // a second page: the page bar takes its height from the client area
  const int hauteur = zone->height();
  ctx().genreAcquisition = 0;
  f->PageAddClick();
  QApplication::processEvents();
  QApplication::processEvents();
  ASSERT_EQ(ctx().NbrePages, 2);
  ASSERT_TRUE(f->PanelPage->isVisible());
  EXPECT_LT(zone->height(), hauteur);
  couvre("deuxieme page");
  Rendu(*f, "disposition-deux-pages");
}

}  // namespace
