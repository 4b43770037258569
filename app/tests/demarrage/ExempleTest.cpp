#include <gtest/gtest.h>

#include <QHeaderView>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>

#include "FenetresApp.h"
#include "app/demarrage/Programme.h"

namespace {

// The program as "make run" starts it, on the example of examples/: forms from the program block, the file of the
// command line opened once the loop runs.
class Exemple : public FenetresApp {};

TEST_F(Exemple, ProgramShowsTheExample) {
  EnregistreFormatsDocuments();
  const std::string exemple = VEX_SOURCE_DIR "/examples/condensateur.kv3";
  TFVexmetraMain* principal = CreeFormesProgramme({});
  principal->resize(1000, 700);
  principal->show();
  principal->WMVexOuvreFichier(exemple);
  QApplication::processEvents();
  EXPECT_EQ(principal->windowTitle().toStdString(), "Vexmetra Windows [" + exemple + "]");
  ASSERT_TRUE(Dialogues().erreurs.empty()) << Dialogues().erreurs[0];
  TFValeurs& v = *principal->FValeurs;
  // layout 0: the quantities window fills the client area
  QMdiSubWindow* cadre = principal->Cadre(&v);
  ASSERT_NE(cadre, nullptr);
  EXPECT_TRUE(cadre->isMaximized());
  EXPECT_EQ(cadre->geometry(), principal->ZoneClient()->viewport()->rect());
  EXPECT_TRUE(v.Memo->toPlainText().contains("u=E*exp(-t/\u03C4)"));
  Rendu(*principal, "exemple-expressions");

  v.Feuillets->setCurrentWidget(v.VariabSheet);
  QApplication::processEvents();
  QAbstractItemModel* m = v.GridVariab->model();
  std::vector<std::string> entetes;
  for (int c = 0; c < m->columnCount(); ++c)
    entetes.push_back(m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().section('\n', 0, 0).toStdString());
  EXPECT_EQ(entetes, (std::vector<std::string>{"t", "u", "i"}));
  EXPECT_EQ(m->rowCount(), ctx().page(1).nmes());
  // row 3: t = 3 x 1.953125 ms, u = 5 exp(-t / 0.1 s) = 4.71544 V, shown to the file's 4 digits
  EXPECT_EQ(m->index(3, 1).data().toString().toStdString(), "4,715");
  const QImage image = Rendu(*principal, "exemple-tableau");
  const QHeaderView* h = v.GridVariab->horizontalHeader();
  const QRect entete(h->mapTo(principal, QPoint(h->sectionViewportPosition(1), 0)), QSize(h->sectionSize(1), h->height()));
  const QRect cellule(v.GridVariab->viewport()->mapTo(principal, v.GridVariab->visualRect(m->index(3, 1)).topLeft()),
                      v.GridVariab->visualRect(m->index(3, 1)).size());
  EXPECT_GT(Dessine(image, entete), 10);
  EXPECT_GT(Dessine(image, cellule), 10);
  // the global constants under "Paramètres"
  v.Feuillets->setCurrentWidget(v.ParamSheet);
  QApplication::processEvents();
  EXPECT_EQ(v.GridParamGlb->model()->columnCount(), 4);
  EXPECT_EQ(v.GridParamGlb->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "E\nV");
  Rendu(*principal, "exemple-parametres");
  DetruitFormesProgramme();
}

// The examples of the Help menu as the built program finds them beside itself: each item opens its document as a
// new one, unchanged.
TEST_F(Exemple, ExemplesDuMenu) {
  EnregistreFormatsDocuments();
  const std::string repertoireTemp = dossiers().RepertoireTemp, donnees = dossiers().RepertoireData;
  // the folders of a user whose home is the test's own
  TEnvironnementMemoire env;
  env.valeurs["HOME"] = temp.path().toStdString();
  env.valeurs["XDG_CACHE_HOME"] = temp.filePath("cache").toStdString();
  TServicePose<IEnvironnement> pose(services().environnement, &env);
  InitDossiers(VEX_PROGRAMME);
  dossiers().RepertoireTemp = repertoireTemp;
  dossiers().RepertoireData = donnees;
  EXPECT_EQ(dossiers().RepertoireExemples, std::string(VEX_BINAIRES) + "/Exemples/");
  TFVexmetraMain* principal = CreeFormesProgramme({});
  principal->resize(1000, 700);
  principal->show();
  ASSERT_TRUE(principal->MenuExemples->menuAction()->isVisible());
  int ouverts = 0;
  for (int i = 0; i < 10; ++i) {
    QAction* a = principal->ActionsExemples[i];
    if (!a->isVisible()) continue;
    ctx().ModifFichier = false;
    a->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(Dialogues().erreurs.empty()) << a->text().toStdString() << " " << Dialogues().erreurs[0];
    EXPECT_GT(ctx().NbrePages, 0) << a->text().toStdString();
    EXPECT_FALSE(ctx().AlerteCalcul) << a->text().toStdString();
    // a new document: its first save asks for a name, the installed copy stays as it is
    EXPECT_TRUE(ctx().NomFichierData.empty()) << ctx().NomFichierData;
    EXPECT_FALSE(ctx().ModifFichier) << a->text().toStdString();
    EXPECT_EQ(principal->windowTitle(), "Vexmetra Windows");
    Rendu(*principal, QString("exemple-%1").arg(i));
    ++ouverts;
  }
  EXPECT_EQ(ouverts, 10);
  DetruitFormesProgramme();
}

}  // namespace
