// The Euler window in the program: made by the creator the program registers, opened by the "Graphe Euler"
// button or by a document's section before it exists, its host reaching the frame and the window layout.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTextEdit>
#include <cmath>

#include "FenetresApp.h"
#include "analysis/euler/GrapheEuler.h"
#include "analysis/euler/HoteEuler.h"
#include "app/demarrage/PiecesPrincipal.h"
#include "app/demarrage/Programme.h"
#include "data/Liaison.h"
#include "data/Page.h"
#include "documents/FenetresDocument.h"
#include "fileio/FichierTexte.h"
#include "graphvar/ui/fenetre/GrapheVariab.h"

namespace {

class EulerDuProgramme : public FenetresApp {
protected:
  void TearDown() override {
    EnregistreCreateurFenetre(TfenetreEnfant::GrapheVariab, nullptr);
    EnregistreCreateurFenetre(TfenetreEnfant::GrapheFFT, nullptr);
    EnregistreCreateurFenetre(TfenetreEnfant::GrapheEuler, nullptr);
    EnregistreSectionFenetre(TsectionFenetre::Euler, nullptr);
    DefinitGrapheVariabPrincipal(nullptr);
    FenetresApp::TearDown();
  }
  static void Document() {
    const TcodeGrandeur t = AjouteGrandeurExp("t", Variable), y = AjouteGrandeurExp("y", Variable);
    grandeur(t)->SetNomUnite("s");
    grandeur(y)->SetNomUnite("m");
    MajListesGrandeurs();
    ASSERT_TRUE(NouvellePage());
    Tpage& p = *ctx().pageCouranteP();
    ASSERT_TRUE(p.SetNmes(21));
    for (int r = 0; r < 21; ++r) {
      (*p.ValeurVar[t])[r] = 0.05 * r;
      (*p.ValeurVar[y])[r] = 2 * std::exp(-0.05 * r);
    }
    AffecteConstParam(p);
    AffecteVariableP(p, false);
  }
};

TEST_F(EulerDuProgramme, LeBoutonOuvreLaFenetreEtLaSectionAussi) {
  EnregistreFenetresProgramme();
  Document();
  TFVexmetraMain& m = Principal();
  m.GrandeursOpen();
  m.UpdateMenuItems();
  ASSERT_TRUE(m.BoutonGrapheEuler->isVisible());
  // a section read before the window exists opens it
  ISectionFenetre* section = SectionFenetre(TsectionFenetre::Euler);
  ASSERT_NE(section, nullptr);
  EXPECT_FALSE(section->AEcrire());
  TFichierTexte f;
  f.OuvreTexte("&1 X\r\nt\r\n&1 Y\r\ny\r\n&5 FENETRE\r\n0\r\n-40\r\n30\r\n99999\r\n200\r\n&1 MODELE\r\ny[i]=y[i-1]\r\nfin\r\n");
  std::string ligne;
  f.LitLigne(ligne);
  section->Ouvre();
  section->LitConfig(f);
  EXPECT_EQ(f.LigneLue, "fin");
  auto* e = dynamic_cast<TFgrapheEuler*>(m.Fenetre(TfenetreEnfant::GrapheEuler));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(FgrapheEuler(), e);
  EXPECT_TRUE(section->AEcrire());
  EXPECT_EQ(e->memoModele->toPlainText(), "y[i]=y[i-1]");
  // the document's place puts the program in the manual layout, fitted to the frame's area
  EXPECT_EQ(m.Disposition(), 4);
  const TplaceFenetre place = e->Hote().Place();
  const auto [largeur, hauteur] = e->Hote().Zone();
  ASSERT_TRUE(place.largeur() && place.haut());
  EXPECT_LE(*place.largeur(), largeur);
  EXPECT_GE(*place.haut(), 0);
  // the button shows the same window, active
  m.BoutonGrapheEuler->trigger();
  EXPECT_EQ(m.Fenetre(TfenetreEnfant::GrapheEuler), e);
  EXPECT_EQ(m.ZoneClient()->activeSubWindow()->widget(), e);
  EXPECT_TRUE(e->Hote().FenetreActive());
  Rendu(m, "programme-euler");
}

}  // namespace

namespace {
// Both windows fit from the program's one model table: the recurrences compiled here must not become the variables
// graph's models when it fits again.
TEST_F(EulerDuProgramme, LeGrapheDesVariablesGardeSesModeles) {
  EnregistreFenetresProgramme();
  Document();
  TFVexmetraMain& m = Principal();
  m.GrandeursOpen();
  auto* gv = dynamic_cast<TFgrapheVariab*>(m.Ouvre(TfenetreEnfant::GrapheVariab));
  ASSERT_NE(gv, nullptr);
  auto traite = [] {
    for (int k = 0; k < 6; ++k) QApplication::processEvents();
  };
  gv->memoModele->setPlainText("y=a*exp(-t/b)");
  gv->PosteMessage(WM_VexCalculGraphe, 1);
  gv->PosteMessage(WM_VexCalculGraphe, 3);
  traite();
  ASSERT_EQ(ctx().NbreModele, 1);
  EXPECT_EQ(ctx().fonctionTheorique[1]->enTete, "y");
  auto* e = dynamic_cast<TFgrapheEuler*>(m.Ouvre(TfenetreEnfant::GrapheEuler));
  ASSERT_NE(e, nullptr);
  e->memoModele->setPlainText(QString::fromUtf8("t[i]=t[i-1]+Δt\ny[i]=y[i-1]-Δt*y[i-1]/τ"));
  e->MajBtnClick();
  traite();
  ASSERT_EQ(ctx().NbreModele, 2);
  gv->PosteMessage(WM_VexCalculGraphe, 3);
  traite();
  ASSERT_EQ(ctx().NbreModele, 1);
  EXPECT_EQ(ctx().fonctionTheorique[1]->enTete, "y");
  const int a = IndexParam(ParamNormal, IndexNom("a")), b = IndexParam(ParamNormal, IndexNom("b"));
  ASSERT_TRUE(a >= 1 && a <= MaxParam && b >= 1 && b <= MaxParam);
  EXPECT_NEAR(ctx().page(1).ValeurParam[0][a], 2, 1e-6);
  EXPECT_NEAR(ctx().page(1).ValeurParam[0][b], 1, 1e-6);
}
}  // namespace
