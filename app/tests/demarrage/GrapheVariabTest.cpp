// The variables graph in the program: created from its slot, shown at the end of a load of a document with two
// variables, F5 toggling with the quantities window, its notices relayed.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "FenetresApp.h"
#include "app/demarrage/Programme.h"
#include "data/TableGrandeurs.h"
#include "graphvar/ui/fenetre/GrapheVariab.h"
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

}  // namespace
