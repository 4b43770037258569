// The 3-D graph in the program: made by the creator the program registers, opened by the "Graphe 3D" button on a
// document already read, its button pressed while it is active, its graph copied by Edit > Copier.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <cmath>

#include "FenetresApp.h"
#include "analysis/graphe3d/Graphe3D.h"
#include "app/demarrage/PiecesPrincipal.h"
#include "app/demarrage/Programme.h"
#include "data/Liaison.h"
#include "data/Page.h"
#include "documents/FenetresDocument.h"

namespace {

class Graphe3DDuProgramme : public FenetresApp {
protected:
  void TearDown() override {
    for (int f = 0; f < static_cast<int>(TfenetreEnfant::Nombre); ++f)
      EnregistreCreateurFenetre(static_cast<TfenetreEnfant>(f), nullptr);
    DefinitGrapheVariabPrincipal(nullptr);
    FenetresApp::TearDown();
  }
};

TEST_F(Graphe3DDuProgramme, LeBoutonOuvreLeGrapheEtLeCopie) {
  EnregistreFenetresProgramme();
  for (const char* n : {"t", "x", "y", "z"}) AjouteGrandeurExp(n, Variable);
  MajListesGrandeurs();
  ASSERT_TRUE(NouvellePage());
  Tpage& p = *ctx().pageCouranteP();
  ASSERT_TRUE(p.SetNmes(50));
  for (int r = 0; r < 50; ++r) {
    (*p.ValeurVar[0])[r] = 0.1 * r;
    (*p.ValeurVar[1])[r] = std::cos(0.3 * r);
    (*p.ValeurVar[2])[r] = std::sin(0.3 * r);
    (*p.ValeurVar[3])[r] = 0.05 * r;
  }
  AffecteConstParam(p);
  AffecteVariableP(p, false);
  TFVexmetraMain& m = Principal();
  m.GrandeursOpen();
  m.UpdateMenuItems();
  ASSERT_TRUE(m.BoutonGraphe3D->isVisible());
  m.BoutonGraphe3D->trigger();
  auto* g = dynamic_cast<Tfgraphe3D*>(m.Fenetre(TfenetreEnfant::Graphe3D));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->windowTitle(), QString::fromUtf8("Graphe des paramètres"));
  EXPECT_EQ(m.ZoneClient()->activeSubWindow()->widget(), g);
  EXPECT_TRUE(m.BoutonGraphe3D->isChecked());
  // the same window again
  m.BoutonGraphe3D->trigger();
  EXPECT_EQ(m.Fenetre(TfenetreEnfant::Graphe3D), g);
  // drawn at once on a document already read: x, y, z of the trajectory by default
  QApplication::processEvents();
  const QImage image = Rendu(m, "programme-graphe3d");
  EXPECT_EQ(g->vue.Coordonnee.nomX + g->vue.Coordonnee.nomY + g->vue.Coordonnee.nomZ, "txy");
  QGuiApplication::clipboard()->clear();
  m.UpdateMenuItems();
  m.CopyItemClick();
  EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());
}

}  // namespace
