// The exchange form with the program's own host: tables and macros reach the real main and quantities windows.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <memory>

#include "FenetresApp.h"
#include "app/demarrage/Programme.h"
#include "model/ReglagesGraphe.h"
#include "graphvar/ui/fenetre/GrapheVariab.h"
#include "app/principal/HoteEchange.h"
#include "documents/ui/FormDDE.h"

namespace {

class HoteEchange : public FenetresApp {
protected:
  TEnvironnementMemoire env;
  std::unique_ptr<QObject> forme;

  void SetUp() override {
    FenetresApp::SetUp();
    env.valeurs["XDG_RUNTIME_DIR"] = temp.path().toStdString();
    env.valeurs["HOME"] = temp.path().toStdString();
    services().environnement = &env;
  }
  void TearDown() override {
    forme.reset();
    EnregistreCreateurFenetre(TfenetreEnfant::GrapheVariab, nullptr);
    dossiers().ListeProgAcquisition.clear();
    FenetresApp::TearDown();
  }
  TFormDDE& Forme() {
    Principal();
    forme.reset(CreeFormeEchange(*f));
    return *FormDDE();
  }
  std::string Programme(const QString& nom) {
    const QString chemin = temp.filePath(nom);
    QFile p(chemin);
    EXPECT_TRUE(p.open(QIODevice::WriteOnly));
    p.write("#!/bin/sh\n");
    p.close();
    p.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return chemin.toStdString();
  }
};

// GET|GRID copies the variables table as the window's own "Copier" does: names row, units row, the points, no empty
// entry row.
TEST_F(HoteEchange, GetGridCopieLeTableauDeLaFenetre) {
  TFormDDE& d = Forme();
  ASSERT_TRUE(d.ImportePressePapier("t\tx\r\ns\tm\r\n0\t1,5\r\n1\t2,5\r\n"));
  QApplication::processEvents();
  ASSERT_NE(f->FValeurs, nullptr);
  QGuiApplication::clipboard()->clear();
  EXPECT_EQ(d.macros.ExecuteMacro("GET|GRID"), "OK");
  const QString macro = QGuiApplication::clipboard()->text();
  // the text form leaves out the row numbers; the values as the window shows them
  EXPECT_EQ(macro, "\nt\tx\t\ns\tm\t\n0,000\t1,500\t\n1,000\t2,500\t\n");
  f->FValeurs->CopierTableauClick(false);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), macro);
}

// A program named by a pasted table never enters the user's list, even a full one, and is asked about at each
// start, by its full path.
TEST_F(HoteEchange, ProgrammeNommeParUnTableau) {
  TFormDDE& d = Forme();
  for (char c = 'a'; c < 'a' + 13; ++c) dossiers().ListeProgAcquisition.insert(Programme(QString("acq%1").arg(c)));
  const auto liste = dossiers().ListeProgAcquisition;
  const std::string etranger = Programme("mesure.exe");
  ASSERT_TRUE(d.ImportePressePapier(etranger + "\r\n\r\nt\tx\r\ns\tm\r\n0\t1,5\r\n"));
  EXPECT_EQ(ctx().NomProgAcquisition, etranger);
  EXPECT_EQ(dossiers().ListeProgAcquisition, liste);
  int lancements = 0;
  d.Demarre = [&](const QString&, const QString&) { return ++lancements, true; };
  Dialogues().questions.clear();
  Dialogues().reponses = {false, false};
  d.FocusAcquisition();
  d.FocusAcquisition();
  ASSERT_EQ(Dialogues().questions.size(), 2u);
  EXPECT_EQ(Dialogues().questions[1], "Lancer le programme d'acquisition « " + etranger + " » ?");
  EXPECT_EQ(lancements, 0);
  // the user's own program starts without a question
  ctx().NomProgAcquisition = *liste.begin();
  d.FocusAcquisition();
  EXPECT_EQ(Dialogues().questions.size(), 2u);
  EXPECT_EQ(lancements, 1);
  d.TimerOpenDDE->stop();
}

// CLIP|LOAD: the table as a document from an external program, its "Acquisition" button shown at once.
TEST_F(HoteEchange, ClipLoadMontreLeBoutonAcquisition) {
  TFormDDE& d = Forme();
  QGuiApplication::clipboard()->setText("t\tx\r\ns\tm\r\n0\t1,5\r\n");
  EXPECT_EQ(d.macros.ExecuteMacro("CLIP|LOAD"), "OK");
  EXPECT_EQ(ctx().genreAcquisition, 2);
  EXPECT_TRUE(f->BoutonAcquisition->isVisible());
}

// The option lines of a pasted table reach graph 1 of the variables graph: names, worlds, logarithmic scales,
// grid and orthonormal axes, traces.
TEST_F(HoteEchange, OptionsDuTableauSurLeGraphe) {
  EnregistreFenetresProgramme();
  TFormDDE& d = Forme();
  const std::string table = "t\tu\tv\r\ns\tV\tA\r\n0\t1\t2\r\n1\t2\t3\r\n2\t4\t5\r\n"
                            "&1 NOMX\r\nt\r\n&2 NOMY\r\nu\r\nv\r\n&2 LOGY\r\n0\r\n1\r\n&1 Grille\r\n1\r\n"
                            "&1 ORTHO\r\n1\r\n&2 LIGNE\r\n1\r\n3\r\n&1 DIMPOINT\r\n5\r\n";
  ASSERT_TRUE(d.ImportePressePapier(table));
  auto* graphe = dynamic_cast<TFgrapheVariab*>(f->Fenetre(TfenetreEnfant::GrapheVariab));
  ASSERT_NE(graphe, nullptr);
  const TgrapheVex& g = *graphe->Graphes[1];
  EXPECT_EQ(g.coordonnee[1].nomX, "t");
  EXPECT_EQ(g.coordonnee[2].nomX, "t");
  EXPECT_EQ(g.coordonnee[1].nomY, "u");
  EXPECT_EQ(g.coordonnee[2].nomY, "v");
  EXPECT_EQ(g.NbreOrdonnee, 2);
  // V and A: two vertical worlds, the second logarithmic
  EXPECT_EQ(g.coordonnee[1].iMondeC, 1);
  EXPECT_EQ(g.coordonnee[2].iMondeC, 2);
  EXPECT_EQ(g.monde[1].Graduation, gLin);
  EXPECT_EQ(g.monde[2].Graduation, gLog);
  EXPECT_TRUE(g.OptionGraphe.contient(OgQuadrillage));
  EXPECT_TRUE(g.OptionGraphe.contient(OgOrthonorme));
  EXPECT_TRUE(g.coordonnee[1].Trace.contient(trPoint));
  EXPECT_FALSE(g.coordonnee[1].Trace.contient(trLigne));
  EXPECT_TRUE(g.coordonnee[2].Trace.contient(trPoint));
  EXPECT_TRUE(g.coordonnee[2].Trace.contient(trLigne));
  EXPECT_EQ(reglagesGraphe().taillePoint, 5);
}

}  // namespace
