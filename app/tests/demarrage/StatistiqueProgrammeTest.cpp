// The statistics and Cornish-Bowden windows in the program: the "Statistique" button, the document section that
// opens the window, and the variables graph's "C.B." button.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>

#include "FenetresApp.h"
#include "analysis/cornish/FenetreCornish.h"
#include "analysis/statistique/FenetreStatistique.h"
#include "analysis/statistique/StatOptDlg.h"
#include "app/demarrage/PiecesPrincipal.h"
#include "app/demarrage/Programme.h"
#include "data/Liaison.h"
#include "data/Page.h"
#include "documents/FenetresDocument.h"
#include "fileio/FichierTexte.h"
#include "graphvar/ui/fenetre/GrapheVariab.h"
#include "ui/PaintBoxGraphe.h"
#include <QCheckBox>

namespace {

// Window creators and the main variables graph are registered through free functions, so they
// outlive a test; this fixture's teardown has to take them back.
class StatistiqueDuProgramme : public FenetresApp {
protected:
  // Clears the graph and statistics creators and the main graph pointer before the base class
  // takes down its own state, so that no later test opens a window through them.
  void TearDown() override {
    EnregistreCreateurFenetre(TfenetreEnfant::GrapheVariab, nullptr);
    EnregistreCreateurFenetre(TfenetreEnfant::Statistique, nullptr);
    DefinitGrapheVariabPrincipal(nullptr);
    FenetresApp::TearDown();
  }
  // S (mol) and v (mol/s): the Michaelis-Menten law with KM = 2.5 mol and Vlim = 8 mol/s.
  static void Document() {
    const TcodeGrandeur s = AjouteGrandeurExp("S", Variable), v = AjouteGrandeurExp("v", Variable);
    grandeur(s)->SetNomUnite("mol");
    grandeur(v)->SetNomUnite("mol/s");
    MajListesGrandeurs();
    // The ASSERT macros leave by a bare return, which is why this helper must return void.
    ASSERT_TRUE(NouvellePage());
    Tpage& p = *ctx().pageCouranteP();
    const double S[] = {0.5, 1, 2, 3, 5, 8, 12};
    ASSERT_TRUE(p.SetNmes(7));
    // The points lie exactly on the law, for example S = 0.5 gives v = 8 * 0.5 / 3 = 1.333 and S =
    // 5 gives 40 / 7.5 = 5.333. Noisy values would break the 1e-12 tolerance on KM further down.
    for (int r = 0; r < 7; ++r) {
      (*p.ValeurVar[s])[r] = S[r];
      (*p.ValeurVar[v])[r] = 8 * S[r] / (2.5 + S[r]);
    }
    AffecteConstParam(p);
    AffecteVariableP(p, false);
  }
  // processEvents() delivers the queued resizes and layouts, then repaint() draws before it
  // returns. The rounds are repeated because one paint can queue more events.
  static void Peint(TpaintBoxGraphe& b) {
    for (int k = 0; k < 3; ++k) {
      QApplication::processEvents();
      b.repaint();
    }
  }
};

TEST_F(StatistiqueDuProgramme, ButtonAndDocumentSectionOpenTheWindow) {
  EnregistreFenetresProgramme();
  Document();
  TFVexmetraMain& m = Principal();
  m.GrandeursOpen();
  // a document's section read before the window exists opens it, which then reads its lines
  ISectionFenetre* entree = SectionFenetre(TsectionFenetre::Statistique);
  // The section has an entry even while its window is closed, but with nothing to write. Once the
  // window exists, the same lookup returns the window itself.
  ASSERT_NE(entree, nullptr);
  EXPECT_FALSE(entree->AEcrire());
  TFichierTexte l;
  // The number after "&" is the count of lines that follow in the section: one for "X", two for
  // "OPTIONS".
  l.OuvreTexte("&1 X\r\nv\r\n&2 OPTIONS\r\n1\r\n1\r\nfin\r\n");
  std::string ligne;
  // LitConfig expects the first header to be read already. It stops on the first line it does not
  // own, here "fin", left in LigneLue for its caller.
  l.LitLigne(ligne);
  entree->Ouvre();
  // The entry obtained before the opening is still the one used; the values read through it must
  // arrive in the new window.
  entree->LitConfig(l);
  EXPECT_EQ(l.LigneLue, "fin");
  auto* s = dynamic_cast<TFstatistique*>(m.Fenetre(TfenetreEnfant::Statistique));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(SectionFenetre(TsectionFenetre::Statistique), s);
  EXPECT_EQ(s->choix.NomStat, "v");
  EXPECT_TRUE(s->OptDlg->GaussCB->isChecked());
  // the button shows it
  m.UpdateMenuItems();
  EXPECT_TRUE(m.BoutonStatistique->isVisible());
  m.BoutonStatistique->trigger();
  EXPECT_EQ(m.ZoneClient()->activeSubWindow()->widget(), s);
  s->WMVexMaj(majFichier, 0);
  Peint(*s->PaintBox);
  EXPECT_TRUE(s->dessinable);
  EXPECT_EQ(s->windowTitle().toStdString(), "Statistique : v");
  Rendu(m, "programme-statistique");
  // a document's place beyond the screen: the frame stays within the client area
  TFichierTexte place;
  place.OuvreTexte("&5 FENETRE\r\n0\r\n-50\r\n99999\r\n99999\r\n99999\r\nfin\r\n");
  place.LitLigne(ligne);
  s->LitConfig(place);
  QMdiSubWindow* cadre = m.Cadre(s);
  ASSERT_NE(cadre, nullptr);
  // A sub-window's geometry is given in its viewport's coordinates, so the two rectangles compare
  // directly, and one edge sticking out is enough to fail.
  EXPECT_TRUE(m.ZoneClient()->viewport()->rect().contains(cadre->geometry()));
}

TEST_F(StatistiqueDuProgramme, CornishBowdenFromTheVariablesGraph) {
  EnregistreFenetresProgramme();
  Document();
  // Set before the graph is opened, because its C.B. button is then required to be visible.
  reglages().modulesPermis |= 1u << 12;
  TFVexmetraMain& m = Principal();
  m.GrandeursOpen();
  auto* g = dynamic_cast<TFgrapheVariab*>(m.Ouvre(TfenetreEnfant::GrapheVariab));
  ASSERT_NE(g, nullptr);
  m.BoutonGraphe->trigger();
  QApplication::processEvents();
  // The click takes its two quantities from these names, which give the title "v = f(S)".
  g->Graphes[1]->coordonnee[1].nomX = "S";
  g->Graphes[1]->coordonnee[1].nomY = "v";
  // isVisibleTo(g) leaves out whether g itself is on screen.
  ASSERT_TRUE(g->CornishBtn->isVisibleTo(g));
  g->CornishBtn->click();
  QMdiSubWindow* cadre = m.ZoneClient()->activeSubWindow();
  ASSERT_NE(cadre, nullptr);
  auto* c = dynamic_cast<TFcornish*>(cadre->widget());
  ASSERT_NE(c, nullptr);
  Peint(*c->PaintBox);
  EXPECT_EQ(c->windowTitle().toStdString(), "Cornish-Bowden (KM) : v = f(S)");
  const TcodeGrandeur k = IndexNomGrandeur("KM");
  // Checked before k is used as an index: an unknown name would give no valid place in
  // ValeurConst.
  ASSERT_NE(k, grandeurInconnue);
  EXPECT_NEAR(ctx().page(1).ValeurConst[k], 2.5, 1e-12);
  // the relay brings it the document's changes
  c->MajGraphe = false;
  // The flag was lowered by hand just above, so only the relayed message can have raised it.
  EnvoieMaj(majPageCourante);
  EXPECT_TRUE(c->MajGraphe);
  Rendu(m, "programme-cornish");
}

}  // namespace

// Follows the button's pressed state through its own clicks and through window changes made
// without it. A second trigger must not release it, as it would a plain checkable button.
TEST_F(StatistiqueDuProgramme, ActivatingTheWindowPressesTheButton) {
  EnregistreFenetresProgramme();
  Document();
  TFVexmetraMain& m = Principal();
  m.GrandeursOpen();
  m.UpdateMenuItems();
  m.BoutonStatistique->trigger();
  QWidget* s = m.Fenetre(TfenetreEnfant::Statistique);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(m.BoutonStatistique->isChecked());
  // a click while it is active leaves it down
  m.BoutonStatistique->trigger();
  EXPECT_TRUE(m.BoutonStatistique->isChecked());
  // Released by hand, so that the last check can only pass if activating the window presses the
  // button again.
  m.BoutonStatistique->setChecked(false);
  m.GrandeursBtnClick();
  EXPECT_EQ(m.ZoneClient()->activeSubWindow(), m.Cadre(m.Fenetre(TfenetreEnfant::Valeurs)));
  EXPECT_FALSE(m.BoutonStatistique->isChecked());
  m.ZoneClient()->setActiveSubWindow(m.Cadre(s));
  EXPECT_EQ(m.ZoneClient()->activeSubWindow(), m.Cadre(s));
  EXPECT_TRUE(m.BoutonStatistique->isChecked());
}
