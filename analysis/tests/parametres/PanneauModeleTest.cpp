// The modelling panel of the parameters graph, offscreen: the model typed and fitted, the rows tuned by hand and
// by held buttons (a timer moved by hand), the results, the commands and their keys.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QPushButton>
#include <QTabWidget>
#include <cmath>

#include "FenetreParam.h"
#include "graphvar/tests/ui/FenetreGraphe.h"  // TminuterieTest, the timer moved by hand
#include "analysis/tests/fit/ref/ReferencesGlb.h"
#include "fit/MessagesModele.h"
#include "fit/OptionsModele.h"
#include "graphvar/ui/modelisation/OptionsModeleDlg.h"
#include "data/TexteParametres.h"
#include "fit/MessagesModeleGlb.h"
#include "fit/ModeleGr.h"
#include "graphvar/ui/modelisation/ChoixModeleDlg.h"
#include "model/Dessin.h"
#include "parametres/MessagesParametres.h"
#include "parametres/PanneauModele.h"
#include "platform/TexteQt.h"
#include "platform/ChoixPages.h"

namespace {
class PanneauModele : public FenetreParam {
protected:
  TpanneauModeleGlb& P() { return *f->PanneauGlb; }
  // The window opened on the masses' document, the panel open with these lines.
  void OuvreAvec(const std::vector<std::string>& lignes) {
    DocumentMasses();
    Ouvre();
    f->SetMemoModele(lignes);
    QTest::keyClick(f.get(), Qt::Key_F9);
    Traite();
    ASSERT_TRUE(f->PanneauModeleOuvert());
  }
  static void Traite() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  static double Valeur(const std::string& nom) {
    for (int k = 1; k <= MaxParam; ++k)
      if (Parametre(ParamGlb, k)->nom == nom) return Parametre(ParamGlb, k)->valeurCourante;
    return NaN;
  }
  QStringList Resultats() { return P().memoResultat->toPlainText().split('\n'); }
};

TEST_F(PanneauModele, ModeleTapeEtAjuste) {
  DocumentMasses();
  Ouvre();
  QTest::keyClick(f.get(), Qt::Key_F9);
  Traite();
  ASSERT_TRUE(f->PanneauModeleOuvert());
  // the user types the law and presses "Ajuster"
  P().MemoModele->setFocus();
  QTest::keyClicks(P().MemoModele, "k=a*m+b");
  EXPECT_TRUE(P().MajBtn->isEnabled());
  EXPECT_EQ(f->memoModele, std::vector<std::string>{"k=a*m+b"});
  QTest::mouseClick(P().AjusteBtn, Qt::LeftButton);
  Traite();
  EXPECT_TRUE(dialogues.erreurs.empty());
  EXPECT_NEAR(Valeur("a"), MassesP[0], 1e-9);
  EXPECT_NEAR(Valeur("b"), MassesP[1], 1e-9);
  EXPECT_TRUE(ctx().ParamGlbAjustes);
  // two rows with the names and values, the others hidden
  EXPECT_TRUE(P().panelParam[1]->isVisibleTo(f.get()));
  EXPECT_TRUE(P().panelParam[2]->isVisibleTo(f.get()));
  EXPECT_FALSE(P().panelParam[3]->isVisibleTo(f.get()));
  EXPECT_EQ(P().nomParam[1]->text(), "a");
  EXPECT_EQ(P().editValeur[2]->text(), "9.83");
  const QStringList r = Resultats();
  ASSERT_GE(r.size(), 4);
  EXPECT_TRUE(r[0].startsWith(qs(TexteEcartType)));
  EXPECT_EQ(r[1], qs(TexteIncertType));
  // the model curve is drawn through the points
  Peint();
  ASSERT_EQ(G().courbes.Count(), 2);
  EXPECT_EQ(G().courbes[1]->IndexModele, 1);
  QDir().mkpath("png");
  f->grab().save("png/param_panneau_ajuste.png");
  Image("param_modele_ajuste");
}

TEST_F(PanneauModele, BoutonsDesParametres) {
  OuvreAvec({"k=a*m+b"});
  auto minuterie = std::make_unique<TminuterieTest>();
  TminuterieTest& t = *minuterie;
  P().SetMinuterie(std::move(minuterie));
  Parametre(ParamGlb, 1)->valeurCourante = 3;
  // ten ">" multiply by 1.023^10; "<" undoes one of them
  for (int i = 0; i < 10; ++i) QTest::mouseClick(P().boutonsParam[1][2], Qt::LeftButton);
  EXPECT_NEAR(Valeur("a"), 3 * std::pow(1.023, 10), 1e-12);
  QTest::mouseClick(P().boutonsParam[1][1], Qt::LeftButton);
  EXPECT_NEAR(Valeur("a"), 3 * std::pow(1.023, 9), 1e-12);
  // "<<", ">>" and "±"
  struct Cas {
    int bouton;
    double facteur;
  } cas[] = {{0, 0.5}, {3, 2}, {4, -1}};
  for (const Cas& c : cas) {
    const double avant = Valeur("a");
    QTest::mouseClick(P().boutonsParam[1][c.bouton], Qt::LeftButton);
    EXPECT_DOUBLE_EQ(Valeur("a"), avant * c.facteur) << c.bouton;
  }
  Traite();
  // a tuning by hand: the results say so and the model follows
  EXPECT_FALSE(ctx().ParamGlbAjustes);
  const QStringList r = Resultats();
  ASSERT_GE(r.size(), 3);
  EXPECT_EQ(r.mid(r.size() - 3), (QStringList{qs(TexteManuel1), qs(TexteManuel2), qs(TexteManuel3)}));
  EXPECT_DOUBLE_EQ(ctx().page(2).ValeurTheoriqueGlb[1], Valeur("a") * 0.2 + Valeur("b"));

  // ">>" held: once after 400 ms, then every 100 ms until released
  Parametre(ParamGlb, 2)->valeurCourante = 1;
  QToolButton* b = P().boutonsParam[2][3];
  QTest::mousePress(b, Qt::LeftButton);
  EXPECT_EQ(Valeur("b"), 1);
  ASSERT_TRUE(t.actif);
  EXPECT_EQ(t.demarrages.back(), 400);
  t.Avance(399);
  EXPECT_EQ(Valeur("b"), 1);
  t.Avance(1);
  EXPECT_EQ(Valeur("b"), 2);
  EXPECT_EQ(t.intervalle, 100);
  t.Avance(300);
  EXPECT_EQ(Valeur("b"), 16);
  QTest::mouseRelease(b, Qt::LeftButton);
  EXPECT_FALSE(t.actif);
  t.Avance(1000);
  EXPECT_EQ(Valeur("b"), 32);  // the release is the button's own click
}

TEST_F(PanneauModele, ValeurTapee) {
  OuvreAvec({"k=a*m+b"});
  ASSERT_TRUE(P().TraceAutoCB->isChecked());
  QLineEdit* e = P().editValeur[1];
  e->setFocus();
  e->selectAll();
  QTest::keyClicks(e, "2.5");
  // typing unticks "Tracé auto. ": the model is no longer recomputed on its own
  EXPECT_FALSE(P().TraceAutoCB->isChecked());
  EXPECT_TRUE(G().OptionModele.contient(OmManuel));
  QTest::keyClick(e, Qt::Key_Tab);
  EXPECT_EQ(Valeur("a"), 2.5);
  EXPECT_TRUE(P().editValeur[2]->hasFocus());
  // a text that does not read keeps the focus and stores nothing
  QLineEdit* e2 = P().editValeur[2];
  e2->selectAll();
  QTest::keyClicks(e2, "1e");
  const double avant = Valeur("b");
  QTest::keyClick(e2, Qt::Key_Up);
  EXPECT_EQ(Valeur("b"), avant);
  EXPECT_TRUE(e2->hasFocus());
  EXPECT_TRUE(P().valeursParamChange);
  // ticked again: the model recomputed and OmManuel gone
  QTest::mouseClick(P().TraceAutoCB, Qt::LeftButton);
  EXPECT_FALSE(G().OptionModele.contient(OmManuel));
}

TEST_F(PanneauModele, ToucheEtCommandes) {
  OuvreAvec({"k=a*m+b"});
  // F2 and the keypad's Enter compile; F3 fits
  P().MemoModele->setFocus();
  QTest::keyClicks(P().MemoModele, " ");
  EXPECT_TRUE(f->etatModele.estVide());
  QTest::keyClick(P().MemoModele, Qt::Key_Enter, Qt::KeypadModifier);
  Traite();
  EXPECT_TRUE(f->etatModele.contient(ModeleConstruit));
  EXPECT_EQ(f->memoModele.size(), 1u);  // the key itself was dropped
  QTest::keyClicks(P().MemoModele, " ");
  QTest::keyClick(P().MemoModele, Qt::Key_F2);
  Traite();
  EXPECT_TRUE(f->etatModele.contient(ModeleConstruit));
  QTest::keyClick(P().MemoModele, Qt::Key_F3);
  Traite();
  EXPECT_TRUE(ctx().ParamGlbAjustes);
  // "Pages": the page selection, then the fit
  auto& choix = choixPagesParDefaut();
  ctx().ParamGlbAjustes = false;
  QTest::mouseClick(P().PagesBtn, Qt::LeftButton);
  ASSERT_FALSE(choix.demandes.empty());
  EXPECT_EQ(choix.demandes.back().legende, TxtChoixPagesModele);
  EXPECT_TRUE(choix.demandes.back().appelPrint);
  EXPECT_TRUE(ctx().ParamGlbAjustes);
  // "Méthode du chi2": only with permission bit 4; ticking it switches the uncertainties on
  reglages().modulesPermis &= ~(1u << 4);
  emit P().PopupMenuModele->aboutToShow();
  EXPECT_FALSE(P().Chi2Item->isVisible());
  reglages().modulesPermis |= 1u << 4;
  emit P().PopupMenuModele->aboutToShow();
  EXPECT_TRUE(P().Chi2Item->isVisible());
  EXPECT_FALSE(P().Chi2Item->isChecked());
  reglagesGraphe().traceIncertitudes = false;
  P().Chi2Item->trigger();
  EXPECT_TRUE(optionsModele().AvecChi2);
  EXPECT_TRUE(reglagesGraphe().traceIncertitudes);
  optionsModele().AvecChi2 = false;
}

TEST_F(PanneauModele, ErreurSelectionneeALOuverture) {
  DocumentMasses();
  Ouvre();
  f->SetMemoModele({"k=a*m+b", "k=a*(m+"});
  QTest::keyClick(f.get(), Qt::Key_F9);
  Traite();
  ASSERT_FALSE(dialogues.erreurs.empty());
  const QTextCursor c = P().MemoModele->textCursor();
  EXPECT_EQ(c.selectionStart(), 8 + 7);  // the end of the second line
  EXPECT_TRUE(P().MajBtn->isEnabled());
}

TEST_F(PanneauModele, TitresDuGraphe) {
  OuvreAvec({"k=a*m+b"});
  QTest::mouseClick(P().AjusteBtn, Qt::LeftButton);
  Peint();
  const int avant = G().Dessins.Count();
  // "Titre": the editor's lines framed at the top, in the middle
  QTest::mouseClick(P().TitreModeleBtn, Qt::LeftButton);
  ASSERT_EQ(G().Dessins.Count(), avant + 1);
  const Tdessin& t = *G().Dessins[avant];
  EXPECT_EQ(t.Texte, std::vector<std::string>{"k=a*m+b"});
  EXPECT_TRUE(t.avecCadre);
  EXPECT_EQ(t.hauteur, 4);
  EXPECT_DOUBLE_EQ(t.x1, (G().monde[0].mini + G().monde[0].maxi) / 2);
  EXPECT_DOUBLE_EQ(t.y1, G().monde[1].maxi - (G().monde[1].maxi - G().monde[1].mini) / 20);
  // "Modèle en titre du graphe": the model ticked (one model: ticked by itself) and parameter b
  dialogue = [](QDialog& d) {
    auto& o = static_cast<TOptionsAffModeleDlg&>(d);
    o.ListeParamBox->item(1)->setCheckState(Qt::Checked);
    d.accept();
  };
  P().TitreItem->trigger();
  ASSERT_EQ(G().Dessins.Count(), avant + 2);
  const Tdessin& m = *G().Dessins[avant + 1];
  EXPECT_EQ(m.Texte, (std::vector<std::string>{"%M6", "%P2"}));
  EXPECT_TRUE(m.paramModeleBrut);
  // asked again: the same annotation rewritten
  P().TitreItem->trigger();
  EXPECT_EQ(G().Dessins.Count(), avant + 2);
  Image("param_titres");
  // drawn: the global model and the shared parameter b, not a page's parameter
  const Tdessin& dessine = *G().Dessins[avant + 1];
  ASSERT_EQ(dessine.TexteLoc.size(), 2u);
  EXPECT_EQ(dessine.TexteLoc[0].rfind("k(m)=", 0), 0u) << dessine.TexteLoc[0];
  EXPECT_EQ(dessine.TexteLoc[1], ParamGlbEtPrec(2, true));
}

TEST_F(PanneauModele, NeufEtDixParametresSansRangee) {
  // twelve pages, x every 30 degrees: ten parameters of a discrete Fourier basis, coefficients 1 to 10
  Ajoute("x", Constante);
  Ajoute("y", Constante);
  reglages().AngleEnDegre = true;
  const auto base = [](int k, double x) {
    const double r = x * M_PI / 180;
    return k == 0 ? 1 : k % 2 ? std::cos((k + 1) / 2 * r) : std::sin(k / 2 * r);
  };
  for (int i = 1; i <= 12; ++i) {
    ASSERT_TRUE(NouvellePage());
    const double x = 30 * i;
    double y = 0;
    for (int k = 0; k < 10; ++k) y += (k + 1) * base(k, x);
    ctx().page(i).ValeurConst[IndexNom("x")] = x;
    ctx().page(i).ValeurConst[IndexNom("y")] = y;
  }
  ctx().pageCourante = 1;
  Ouvre();
  f->SetMemoModele({"y=a0+a1*cos(x)+a2*sin(x)+a3*cos(2*x)+a4*sin(2*x)+a5*cos(3*x)+a6*sin(3*x)+a7*cos(4*x)+"
                    "a8*sin(4*x)+a9*cos(5*x)"});
  QTest::keyClick(f.get(), Qt::Key_F9);
  Traite();
  ASSERT_EQ(ctx().NbreParamGlb(), 10) << (dialogues.erreurs.empty() ? "" : dialogues.erreurs[0]);
  QTest::mouseClick(P().AjusteBtn, Qt::LeftButton);
  EXPECT_TRUE(ctx().ParamGlbAjustes);
  for (int p = 1; p <= 8; ++p) EXPECT_TRUE(P().panelParam[p]->isVisibleTo(f.get())) << p;
  for (int k = 0; k < 10; ++k) EXPECT_NEAR(Valeur("a" + std::to_string(k)), k + 1, 1e-9) << k;
  EXPECT_EQ(P().nomParam[8]->text(), "a7");
}

TEST_F(PanneauModele, ModelesPredefinisPlacesALaSouris) {
  reglages().modulesPermis |= 1u << 3;
  optionsModele().AjustageAutoGr = false;
  OuvreAvec({});
  ASSERT_TRUE(P().ModeLinBtn->isVisibleTo(f.get()));
  ctx().page(2).Active = false;
  auto choisit = [this](TgenreModeleGr genre, bool image) {
    dialogue = [genre, image](QDialog& d) {
      auto& g = static_cast<TChoixModeleGlbDlg&>(d);
      g.PageControl->setCurrentIndex(1);
      g.boutons[genre]->click();
      if (image) d.grab().save("png/param_choix_modele.png");
      QTest::mouseClick(g.NouveauBtn, Qt::LeftButton);
    };
    QTest::mouseClick(P().ModeLinBtn, Qt::LeftButton);
    Traite();
    Peint();
  };
  // a decay on rising points does not suit them: refused, nothing else changes
  choisit(mgRadio, true);
  EXPECT_EQ(dialogues.erreurs, std::vector<std::string>{MsgDonneesIncoherentes});
  EXPECT_TRUE(P().LignesModele().empty());
  EXPECT_EQ(ctx().NbreModeleGlb, 0);
  EXPECT_EQ(f->Curseur, curSelect);
  EXPECT_TRUE(ctx().page(2).Active);  // every page taken for the choice

  // a line: placed on the points of all pages, written, computed without a fit, the mouse tool on
  choisit(mgAffine, false);
  EXPECT_EQ(dialogues.erreurs.size(), 1u);
  EXPECT_EQ(P().LignesModele(), std::vector<std::string>{"k=a*m+b"});
  EXPECT_EQ(ctx().NbreModeleGlb, 1);
  EXPECT_EQ(f->Curseur, curModeleGr);
  EXPECT_TRUE(f->etatModele.contient(AjustementGraphique));
  TmodeleGr& m = ModeleGrGlb(1);
  ASSERT_TRUE(m.modeleOK);
  EXPECT_EQ(Valeur("a"), m.parametreGr[1]);
  EXPECT_EQ(Valeur("b"), m.parametreGr[2]);
  EXPECT_FALSE(ctx().ParamGlbAjustes);
  EXPECT_TRUE(f->ModeleCalcule);
  EXPECT_EQ(Resultats().mid(Resultats().size() - 3), (QStringList{qs(TexteManuel1), qs(TexteManuel2), qs(TexteManuel3)}));

  // over a control point: the hand and its hint; a drag sets the parameters and the model follows, unfitted
  const QPoint point(m.Xi[2], m.Yi[2]);
  TsourisGraphe s;
  s.x = point.x();
  s.y = point.y();
  f->PaintBox->souris(s);
  EXPECT_EQ(f->PaintBox->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_FALSE(f->PaintBox->toolTip().isEmpty());
  const double a0 = Valeur("a");
  s.genre = TsourisGraphe::appui;
  s.bouton = Qt::LeftButton;
  f->PaintBox->souris(s);
  s.genre = TsourisGraphe::deplacement;
  s.boutons = Qt::LeftButton;
  s.y -= 40;
  f->PaintBox->souris(s);
  s.genre = TsourisGraphe::relache;
  f->PaintBox->souris(s);
  Traite();
  EXPECT_GT(Valeur("a"), a0);
  EXPECT_EQ(Valeur("a"), m.parametreGr[1]);
  EXPECT_FALSE(ctx().ParamGlbAjustes);
  EXPECT_DOUBLE_EQ(ctx().page(3).ValeurTheoriqueGlb[1], Valeur("a") * masses[2] + Valeur("b"));
  Image("param_modele_graphique");
  f->grab().save("png/param_modele_graphique_fenetre.png");

  // "Ajuster": the least-squares line, the control points back on it
  QTest::mouseClick(P().AjusteBtn, Qt::LeftButton);
  Traite();
  EXPECT_NEAR(Valeur("a"), MassesP[0], 1e-9);
  EXPECT_NEAR(m.parametreGr[1], MassesP[0], 1e-9);
  EXPECT_NEAR(m.parametreGr[2], MassesP[1], 1e-9);
  const QImage image = Image("param_modele_graphique_ajuste");
  m.PlacePixels();
  EXPECT_GT(Encre(image, QPoint(m.Xi[1], m.Yi[1]), 4), 0);

  // typing in the editor gives the tool back
  P().MemoModele->setFocus();
  QTest::keyClick(P().MemoModele, Qt::Key_Space);
  EXPECT_EQ(f->Curseur, curSelect);
}

TEST_F(PanneauModele, ModeleManuelDuDialogue) {
  reglages().modulesPermis |= 1u << 3;
  OuvreAvec({"k=a*m+b"});
  dialogue = [](QDialog& d) {
    auto& g = static_cast<TChoixModeleGlbDlg&>(d);
    g.PageControl->setCurrentIndex(0);
    g.yEdit->setText("k(m)=c*m");
    QTest::mouseClick(g.NouveauBtn, Qt::LeftButton);
  };
  QTest::mouseClick(P().ModeLinBtn, Qt::LeftButton);
  Traite();
  // a plain function replaces the model and is fitted
  EXPECT_EQ(P().LignesModele(), std::vector<std::string>{"k(m)=c*m"});
  EXPECT_TRUE(ctx().ParamGlbAjustes);
  EXPECT_EQ(f->Curseur, curSelect);
}

TEST_F(PanneauModele, HauteursDuPanneau) {
  OuvreAvec({"k=a*m+b"});
  TpanneauModeleGlb& p = P();
  const int barre = p.ToolBarModele->sizeHint().height();
  const int editeur = (std::abs(p.MemoModele->fontMetrics().height()) + 4) * (3 + 2);
  const int zone = 3 * (p.panelParam[1]->sizeHint().height() + 2) + p.BarreBoutons->sizeHint().height() + 2;
  const int juste = barre + editeur + 20 + zone + 76;  // the height that leaves the results their 76 pixels
  enum Regime { naturel, reduit, tiers };
  struct Cas {
    int hauteur;
    Regime regime;
  } cas[] = {{juste + 300, naturel}, {juste, naturel}, {juste - 1, reduit}, {juste - 10, reduit},
             {barre + editeur + 20 + 2 * 76 + 5, reduit}, {barre + editeur + 20 + 2 * 76, tiers}, {160, tiers}};
  for (const Cas& c : cas) {
    p.resize(p.width(), c.hauteur);
    const int memo = p.MemoModele->height();
    const int params = p.ParamScrollBox->height() + p.BarreBoutons->sizeHint().height();
    switch (c.regime) {
      case naturel:
        EXPECT_EQ(memo, editeur) << c.hauteur;
        EXPECT_EQ(params, zone) << c.hauteur;
        break;
      case reduit:
        // the parameter area gives way so that 76 pixels stay below it
        EXPECT_EQ(memo, editeur) << c.hauteur;
        EXPECT_EQ(params, c.hauteur - barre - editeur - 20 - 76) << c.hauteur;
        break;
      case tiers:
        EXPECT_EQ(memo, (c.hauteur - barre) / 3) << c.hauteur;
        EXPECT_EQ(params, (c.hauteur - barre) / 3) << c.hauteur;
        break;
    }
  }
}
}  // namespace
