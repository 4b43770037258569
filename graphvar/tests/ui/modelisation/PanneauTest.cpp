// The modelling panel driven with keys and clicks: the model typed and taken into account, the fit, the result
// lines, the parameter rows (typing, nudges, auto-repeat, keys), the initial values of differential models, the
// intersections, the origin of the abscissa and the busy guard of a fit.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>

#include "DonneesEssai.h"
#include "FenetreGraphe.h"
#include "graphvar/tests/JeuNist.h"
#include "base/Essais.h"
#include "calc/Definitions.h"
#include "data/Sauvegarde.h"
#include "fit/MessagesModele.h"
#include "platform/GripSplitter.h"
#include "text/FormatNombre.h"
#include "text/LectureNombre.h"

namespace {

class Panneau : public FenetreGraphe {
protected:
  TcodeGrandeur t = 0, y = 0;
  // y = 2 t + 1 with a small wobble, 30 rows
  void Droite() {
    t = Ajoute("t", "s");
    y = Ajoute("y", "m");
    Page(30, [&](TcodeGrandeur c, int r) { return c == t ? 0.1 * r : 2 * (0.1 * r) + 1 + 0.01 * ((r * 7) % 5 - 2); });
  }
  void Modele(const QString& ligne) {
    f->AfficheModelisation(true);
    f->memoModele->setFocus();
    f->memoModele->clear();
    const QStringList lignes = ligne.split('\n');
    for (int i = 0; i < lignes.size(); ++i) {
      if (i > 0) QTest::keyClick(f->memoModele, Qt::Key_Return);
      QTest::keyClicks(f->memoModele, lignes[i]);
    }
    QTest::keyClick(f->memoModele, Qt::Key_Enter, Qt::KeypadModifier);
    QApplication::processEvents();
  }
  double Param(int p) { return ctx().pageCouranteP()->ValeurParam[0][p]; }
  std::vector<std::string> Lignes() {
    std::vector<std::string> r;
    for (QTextBlock b = f->memoResultat->document()->begin(); b.isValid(); b = b.next())
      r.push_back(b.text().toStdString());
    return r;
  }
};

TEST_F(Panneau, UnModeleTapeEstPrisEnCompteEtAjuste) {
  Droite();
  Ouvre();
  f->AfficheModelisation(true);
  f->memoModele->setFocus();
  QTest::keyClicks(f->memoModele, "y(t)=a*t+b");
  EXPECT_TRUE(f->etatModele.estVide());
  // the main keyboard's Return only breaks the line
  QTest::keyClick(f->memoModele, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_FALSE(f->etatModele.contient(ModeleDefini));
  QTest::keyClick(f->memoModele, Qt::Key_Backspace);
  f->messagesPostes.clear();
  QTest::keyClick(f->memoModele, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(f->messagesPostes, (std::vector<std::pair<int, int>>{{WM_VexCalculGraphe, 1}}));
  QApplication::processEvents();
  EXPECT_TRUE(f->etatModele.contient(ModeleDefini));
  EXPECT_EQ(ctx().NbreParamNormal(), 2);
  EXPECT_TRUE(f->panelParam[1]->isVisible());
  EXPECT_TRUE(f->panelParam[2]->isVisible());
  EXPECT_FALSE(f->panelParam[3]->isVisible());
  EXPECT_EQ(f->labelParam[1]->text(), "a");
  QTest::mouseClick(f->AjusteBtn, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(ctx().page(1).ModeleCalcule);
  EXPECT_NEAR(Param(1), 2, 0.02);
  EXPECT_NEAR(Param(2), 1, 0.02);
  EXPECT_EQ(f->editValeur[1]->text(), QString::fromStdString(formatChiffres(3, Param(1))));
  // the result lines in their colours, their hints beside them
  const auto lignes = Lignes();
  ASSERT_FALSE(lignes.empty());
  ASSERT_EQ(f->hintMemoResultat.size(), lignes.size());
  EXPECT_NE(std::find(lignes.begin(), lignes.end(), std::string(TexteIntervalle95)), lignes.end());
  bool couleur = false;
  for (QTextBlock b = f->memoResultat->document()->begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().foreground().color() != QColor(Qt::black)) couleur = true;
  EXPECT_TRUE(couleur);
  // the model curve is drawn, in its sampled points
  Peint();
  ASSERT_GE(f->courbeModele1, 0);
  const TCourbe& m = *G().courbes[f->courbeModele1];
  EXPECT_EQ(m.IndexModele, 1);
  EXPECT_LE(m.valX->size(), 1025u);
  EXPECT_GE(m.finC, 192);
  f->resize(1000, 700);
  Peint();
  Rendu(*f, "panneau-modelisation");
}

TEST_F(Panneau, NudgesEtSaisieDesParametres) {
  Droite();
  Ouvre();
  Modele("y(t)=a*t+b");
  ASSERT_TRUE(f->etatModele.contient(ModeleDefini));
  Tpage& p = *ctx().pageCouranteP();
  const struct {
    int bouton;
    double facteur;
  } cas[] = {{3, 2}, {0, 0.5}, {2, 1.023}, {1, 1 / 1.023}, {4, -1}};
  for (const auto& k : cas) {
    p.ValeurParam[0][1] = 3;
    QTest::mouseClick(f->boutonsParam[1][k.bouton], Qt::LeftButton);
    EXPECT_DOUBLE_EQ(p.ValeurParam[0][1], 3 * k.facteur) << k.bouton;
  }
  // "<" then ">" comes back, up to rounding
  p.ValeurParam[0][2] = 7;
  QTest::mouseClick(f->boutonsParam[2][1], Qt::LeftButton);
  QTest::mouseClick(f->boutonsParam[2][2], Qt::LeftButton);
  EXPECT_NEAR(p.ValeurParam[0][2], 7, 1e-12);
  // typed with a decimal comma, or with a prefix; only the current page changes
  const struct {
    const char* texte;
    double valeur;
  } saisies[] = {{"2,5", 2.5}, {"2.5k", 2500}, {"-1e-3", -1e-3}};
  for (const auto& s : saisies) {
    f->editValeur[1]->setFocus();
    f->editValeur[1]->selectAll();
    QTest::keyClicks(f->editValeur[1], s.texte);
    QTest::keyClick(f->editValeur[1], Qt::Key_Return);
    EXPECT_DOUBLE_EQ(p.ValeurParam[0][1], s.valeur) << s.texte;
    EXPECT_TRUE(f->editValeur[2]->hasFocus()) << s.texte;  // Return goes down a row
  }
  // "abc": nothing changes, the edit keeps the focus, no message
  dialoguesParDefaut().erreurs.clear();
  f->editValeur[1]->setFocus();
  f->editValeur[1]->selectAll();
  QTest::keyClicks(f->editValeur[1], "1,5");
  f->editValeur[1]->setText("abc");
  QTest::keyClick(f->editValeur[1], Qt::Key_Down);
  EXPECT_DOUBLE_EQ(p.ValeurParam[0][1], -1e-3);
  EXPECT_TRUE(f->editValeur[1]->hasFocus());
  EXPECT_TRUE(f->ValeursParamChange);
  EXPECT_TRUE(dialoguesParDefaut().erreurs.empty());
  // 1,5 typed and then ">>": 1.5 stored first, then doubled
  f->editValeur[1]->selectAll();
  QTest::keyClicks(f->editValeur[1], "1,5");
  QTest::mouseClick(f->boutonsParam[1][3], Qt::LeftButton);
  EXPECT_DOUBLE_EQ(p.ValeurParam[0][1], 3);
  // Up in row 1 and Return in the last row stay where they are; Left and Right validate only
  f->editValeur[2]->setFocus();
  f->editValeur[2]->selectAll();
  QTest::keyClicks(f->editValeur[2], "4");
  QTest::keyClick(f->editValeur[2], Qt::Key_Left);
  EXPECT_DOUBLE_EQ(p.ValeurParam[0][2], 4);
  EXPECT_TRUE(f->editValeur[2]->hasFocus());
  QTest::keyClick(f->editValeur[2], Qt::Key_Return);
  EXPECT_TRUE(f->editValeur[2]->hasFocus());
  f->editValeur[1]->setFocus();
  QTest::keyClick(f->editValeur[1], Qt::Key_Up);
  EXPECT_TRUE(f->editValeur[1]->hasFocus());
}

TEST_F(Panneau, RepetitionAutomatiqueSurUneHorlogeDeTest) {
  Droite();
  Ouvre();
  Modele("y(t)=a*t+b");
  auto horloge = std::make_unique<TminuterieTest>();
  TminuterieTest& h = *horloge;
  f->SetMinuterie(std::move(horloge));
  Tpage& p = *ctx().pageCouranteP();
  p.ValeurParam[0][1] = 1;
  QToolButton* b = f->boutonsParam[1][3];  // ">>"
  QTest::mousePress(b, Qt::LeftButton);
  EXPECT_EQ(h.demarrages, std::vector<int>{400});
  h.Avance(399);
  EXPECT_DOUBLE_EQ(p.ValeurParam[0][1], 1);
  h.Avance(1);  // 400 ms: one step
  EXPECT_DOUBLE_EQ(p.ValeurParam[0][1], 2);
  h.Avance(600);  // then one every 100 ms
  EXPECT_DOUBLE_EQ(p.ValeurParam[0][1], 128);
  QTest::mouseRelease(b, Qt::LeftButton);  // and one on release
  EXPECT_DOUBLE_EQ(p.ValeurParam[0][1], 256);
  EXPECT_FALSE(h.actif);
  // the sign button never repeats
  h.demarrages.clear();
  QTest::mousePress(f->boutonsParam[1][4], Qt::LeftButton);
  EXPECT_TRUE(h.demarrages.empty());
  QTest::mouseRelease(f->boutonsParam[1][4], Qt::LeftButton);
  EXPECT_DOUBLE_EQ(p.ValeurParam[0][1], -256);
}

TEST_F(Panneau, TraceAutomatiqueOuManuel) {
  Droite();
  Ouvre();
  Modele("y(t)=a*t+b");
  QTest::mouseClick(f->AjusteBtn, Qt::LeftButton);
  QApplication::processEvents();
  Peint();
  const TCourbe* m = G().courbes[f->courbeModele1];
  ASSERT_NE(m, nullptr);
  const double avant = (*m->valY)[0];
  // cleared: a nudge changes the value shown, not the curve
  const QPoint caseACocher(6, f->TraceAutoCB->height() / 2);
  QTest::mouseClick(f->TraceAutoCB, Qt::LeftButton, {}, caseACocher);
  EXPECT_TRUE(G().OptionModele.contient(OmManuel));
  f->messagesPostes.clear();
  QTest::mouseClick(f->boutonsParam[2][3], Qt::LeftButton);
  EXPECT_TRUE(f->messagesPostes.empty());
  EXPECT_EQ(f->editValeur[2]->text(), QString::fromStdString(formatChiffres(3, Param(2))));
  Peint();
  m = G().courbes[f->courbeModele1];
  EXPECT_DOUBLE_EQ((*m->valY)[0], avant);
  // ticked: the model is computed again with the new value, without a fit
  QTest::mouseClick(f->TraceAutoCB, Qt::LeftButton, {}, caseACocher);
  QTest::mouseClick(f->boutonsParam[2][3], Qt::LeftButton);
  EXPECT_EQ(f->messagesPostes, (std::vector<std::pair<int, int>>{{WM_VexCalculGraphe, 4}}));
  QApplication::processEvents();
  Peint();
  m = G().courbes[f->courbeModele1];
  EXPECT_NEAR((*m->valY)[0], Param(1) * (*m->valX)[0] + Param(2), 1e-9);
  EXPECT_NE((*m->valY)[0], avant);
}

TEST_F(Panneau, MessagesIgnoresEtAjustementDejaEnCours) {
  Droite();
  Ouvre();
  Modele("y(t)=a*t+b");
  for (int w : {2, 5, 0, -1}) {
    f->WMVexCalcul(w);
    EXPECT_FALSE(ctx().page(1).ModeleCalcule) << w;
  }
  // "Ajuster" during a fit: refused, the first goes on, nothing lost
  f->occupe = true;
  QTest::mouseClick(f->AjusteBtn, Qt::LeftButton);
  EXPECT_FALSE(ctx().page(1).ModeleCalcule);
  f->occupe = false;
  // a page deleted or the window closed while a fit lets events run: refused
  ctx().calculEnCours = true;
  EXPECT_TRUE(CommandeRefuseePendantCalcul());
  ctx().calculEnCours = false;
  f->occupe = true;
  EXPECT_FALSE(f->close());
  f->occupe = false;
}

TEST_F(Panneau, RedessinPendantLAjustementSeulementAvecVisuAjuste) {
  const TcodeGrandeur tt = Ajoute("t", "s");
  const TcodeGrandeur yy = Ajoute("y", "V");
  Page(200, [&](TcodeGrandeur c, int r) { return c == tt ? 0.05 * r : 3 * std::exp(-0.05 * r / 1.7) + 0.2; });
  Ouvre();
  Modele("y(t)=A*exp(-t/tau)+B");
  for (bool visu : {false, true}) {
    optionsModele().VisuAjuste = visu;
    for (int p = 1; p <= 3; ++p) ctx().page(1).ValeurParam[0][p] = 1;
    // the paints made while the fit runs: the picture drawn again only with the option
    int pendant = 0;
    f->PaintBox[1]->dessin = [this, &pendant](TgrapheVex&) {
      if (f->occupe) ++pendant;
    };
    QTest::mouseClick(f->AjusteBtn, Qt::LeftButton);
    f->PaintBox[1]->dessin = nullptr;
    EXPECT_EQ(pendant > 0, visu) << visu;
    EXPECT_TRUE(ctx().page(1).ModeleCalcule);
  }
  (void)yy;
}

TEST_F(Panneau, EquaDiffPrendLesValeursInitialesDesDonnees) {
  reglages().AjusteOrigine = true;  // the initial value is a parameter too
  const TcodeGrandeur tt = Ajoute("t", "s");
  const TcodeGrandeur yy = Ajoute("y", "m");
  Page(40, [&](TcodeGrandeur c, int r) {
    const double s = 0.1 * r;
    return c == tt ? s : 2 * std::cos(3 * s) + 0.5;
  });
  Ouvre();
  Modele("y''=-w^2*y");
  ASSERT_TRUE(f->etatModele.contient(ModeleDefini)) << ctx().MessageErreur;
  EXPECT_TRUE(f->InitEquaDiffBtn->isVisibleTo(f.get()));
  Tpage& p = *ctx().pageCouranteP();
  p.Debut[1] = 0;
  const Tmodele& m = *ctx().fonctionTheorique[1];
  const int py0 = IndexParam(ParamNormal, IndexNom(m.calcul->varx->nom));
  const int pv0 = IndexParam(ParamNormal, IndexNom(m.calcul->vary->nom));
  ASSERT_TRUE(py0 >= 1 && py0 <= 10 && pv0 >= 1 && pv0 <= 10);
  // the derivative column of y, as the quantities window computes it
  TVecteur& v = *p.ValeurVar[m.indexYp];
  for (int r = 0; r < 40; ++r) v[r] = -6 * std::sin(0.3 * r) + 0.1 * r;
  QTest::mouseClick(f->InitEquaDiffBtn, Qt::LeftButton);
  EXPECT_DOUBLE_EQ(p.ValeurParam[0][py0], 2.5);
  EXPECT_DOUBLE_EQ(p.ValeurParam[0][pv0], (v[0] + v[1] + v[2]) / 3);  // rows 0 to 2 when the start is 0
  EXPECT_EQ(f->editValeur[pv0]->text(), QString::fromStdString(formatChiffres(3, p.ValeurParam[0][pv0])));
  // from row 10: rows 8 to 12
  p.Debut[1] = 10;
  QTest::mouseClick(f->InitEquaDiffBtn, Qt::LeftButton);
  EXPECT_DOUBLE_EQ(p.ValeurParam[0][pv0], (v[8] + v[9] + v[10] + v[11] + v[12]) / 5);
  (void)yy;
}

TEST_F(Panneau, LesIntersectionsNeRetirentQueLeursMarques) {
  Droite();
  Ouvre();
  Tpage& p = *ctx().pageCouranteP();
  Modele("y(t)=a*t+b\ny(t)=c*t+d");
  ASSERT_EQ(ctx().NbreModele, 2);
  p.Debut[1] = 0;
  p.Fin[1] = 14;
  p.Debut[2] = 15;
  p.Fin[2] = 29;
  f->IntersectionItem->setVisible(true);
  f->IntersectionItem->setChecked(true);
  QTest::mouseClick(f->AjusteBtn, Qt::LeftButton);
  QApplication::processEvents();
  Peint();
  TlisteEquivalence& l = G().Equivalences[1];
  // a reticle point of the user stays
  auto* utilisateur = new Tequivalence(&G());
  utilisateur->ligneRappel = lrReticule;
  utilisateur->indexModele = 0;
  l.Add(utilisateur);
  int marques = 0;
  for (int k = 0; k < l.Count(); ++k) marques += l[k]->indexModele == 2;
  EXPECT_EQ(marques, 1);
  f->IntersectionItem->trigger();  // switched off
  EXPECT_FALSE(f->IntersectionItem->isChecked());
  EXPECT_FALSE(f->intersectionTer->isChecked());
  ASSERT_EQ(l.Count(), 1);
  EXPECT_EQ(l[0], utilisateur);
}

// The values shown after fitting Misra1a from its first start: 3 significant digits in the edits, the result
// lines' digits, against the certified values.
TEST_F(Panneau, Misra1aDeBoutEnBout) {
  const JeuNist jeu = LitJeuNist("Misra1a", 2);
  ASSERT_TRUE(jeu.lu);
  ASSERT_EQ(jeu.valeurs.size(), 2u);
  const std::vector<double>& Y = jeu.donnees[0];
  const std::vector<double>& X = jeu.donnees[1];
  // the second start, as close as a user would set it
  const double depart[2] = {jeu.valeurs[0][1], jeu.valeurs[1][1]};
  const double certifie[2] = {jeu.valeurs[0][2], jeu.valeurs[1][2]};
  ASSERT_EQ(X.size(), 14u);
  const TcodeGrandeur cx = Ajoute("x"), cy = Ajoute("y");
  Page(14, [&](TcodeGrandeur c, int r) { return c == cx ? X[r] : Y[r]; });
  Ouvre();
  Modele("y(x)=b1*(1-exp(-b2*x))");
  ASSERT_TRUE(f->etatModele.contient(ModeleDefini));
  Tpage& p = *ctx().pageCouranteP();
  p.ValeurParam[0][1] = depart[0];
  p.ValeurParam[0][2] = depart[1];
  for (int k = 0; k < 3; ++k) QTest::mouseClick(f->AjusteBtn, Qt::LeftButton);
  for (const auto& e : dialoguesParDefaut().erreurs) ADD_FAILURE() << e;
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(p.ValeurParam[0][i + 1], certifie[i], 1e-6 * std::fabs(certifie[i]));
    EXPECT_EQ(f->editValeur[i + 1]->text().toStdString(), formatChiffres(3, certifie[i]));
    // the result line "bi=value ..." holds the value to as many digits as its uncertainty allows
    bool trouve = false;
    for (const std::string& l : Lignes()) {
      const std::string debut = std::string("b") + char('1' + i) + "=";
      if (l.rfind(debut, 0) != 0) continue;
      // "bi=(value ±uncertainty)prefix unit"
      const size_t ouvre = l.find('('), blanc = l.find(' ', ouvre), ferme = l.find(')');
      ASSERT_TRUE(ouvre != std::string::npos && blanc != std::string::npos && ferme != std::string::npos) << l;
      std::string nombre = l.substr(ouvre + 1, blanc - ouvre - 1);
      const std::string suite = l.substr(ferme + 1);
      if (suite.rfind("µ", 0) == 0) nombre += "µ";
      else if (!suite.empty() && std::string("munkM").find(suite[0]) != std::string::npos) nombre += suite[0];
      double v = NaN;
      ASSERT_TRUE(LitNombrePrefixe(nombre, v)) << l;
      EXPECT_NEAR(v, certifie[i], 1e-3 * std::fabs(certifie[i])) << l;
      trouve = true;
    }
    EXPECT_TRUE(trouve) << i;
  }
  (void)cy;
}

TEST_F(Panneau, ChangementDOrigine) {
  const TcodeGrandeur tt = Ajoute("t", "s");
  const TcodeGrandeur yy = Ajoute("y", "m");
  Page(10, [&](TcodeGrandeur c, int r) { return c == tt ? 1.0 * r : 3.0 * r; });
  Ouvre();
  const TVecteur avant = *ctx().page(1).ValeurVar[tt];
  int reponse = 2;
  std::vector<std::string> lignesProposees;
  f->choixOrigine = [&](const std::string& nom, const std::string& ligne) {
    EXPECT_EQ(nom, "t");
    lignesProposees.push_back(ligne);
    return reponse;
  };
  f->xOrigine = 2.5;
  // cancel: nothing
  notifieur.recus.clear();
  f->WMVexOrigine();
  for (int r = 0; r < 10; ++r) EXPECT_EQ((*ctx().page(1).ValeurVar[tt])[r], avant[r]);
  EXPECT_TRUE(notifieur.recus.empty());
  // the second answer: the constant δt and the variable t0 = t - δt, which compiles
  reponse = 7;
  f->WMVexOrigine();
  for (const auto& e : dialoguesParDefaut().erreurs) ADD_FAILURE() << e;
  const TcodeGrandeur d = IndexNom("δt"), t0 = IndexNom("t0");
  ASSERT_NE(d, grandeurInconnue);
  ASSERT_NE(t0, grandeurInconnue);
  EXPECT_EQ(lignesProposees.back(), "t0=t-δt");
  EXPECT_EQ(hote->lignes, std::vector<std::string>{"t0=t-δt"});
  EXPECT_EQ(grandeur(d)->genreG, Constante);
  EXPECT_EQ(ctx().page(1).ValeurConst[d], 2.5);
  EXPECT_EQ(grandeur(t0)->fonct->genreC, g_fonction);
  EXPECT_DOUBLE_EQ((*ctx().page(1).ValeurVar[t0])[4], 4 - 2.5);
  EXPECT_TRUE(ctx().ModifFichier);
  // the definition line compiles with the rest of the quantities window's lines
  int pos = 0, lon = 0;
  EXPECT_TRUE(CompileDefinitions(hote->lignes, pos, lon)) << ctx().MessageErreur;
  // a second use: the same quantities, new values
  const int nb = ctx().NbGrandeurs;
  f->xOrigine = 1;
  f->WMVexOrigine();
  EXPECT_EQ(ctx().NbGrandeurs, nb);
  EXPECT_EQ(hote->lignes.size(), 1u);
  EXPECT_DOUBLE_EQ((*ctx().page(1).ValeurVar[IndexNom("t0")])[4], 3);
  // the first answer: the column itself shifted by xOrigine exactly
  reponse = 6;
  ctx().ModifFichier = false;
  f->xOrigine = 0.25;
  f->WMVexOrigine();
  for (int r = 0; r < 10; ++r) EXPECT_EQ((*ctx().page(1).ValeurVar[tt])[r], avant[r] - 0.25);
  EXPECT_TRUE(ctx().ModifFichier);
  EXPECT_NE(std::find(notifieur.recus.begin(), notifieur.recus.end(), std::pair<int, intptr_t>{majValeur, 0}),
            notifieur.recus.end());
  // the shift is undone to the same bits, with the values notice
  ASSERT_NE(ctx().pileSauvegarde.Peek(), nullptr);
  EXPECT_EQ(ctx().pileSauvegarde.Peek()->undo, UmodifVariab);
  notifieur.recus.clear();
  ASSERT_TRUE(AnnuleDerniereSuppression());
  for (int r = 0; r < 10; ++r) EXPECT_EQ((*ctx().page(1).ValeurVar[tt])[r], avant[r]);
  EXPECT_EQ(ctx().pileSauvegarde.Peek(), nullptr);
  EXPECT_NE(std::find(notifieur.recus.begin(), notifieur.recus.end(), std::pair<int, intptr_t>{majValeur, 0}),
            notifieur.recus.end());
  // no memory for the snapshot: the column is left as it was, with a message
  const size_t erreurs = dialoguesParDefaut().erreurs.size();
  echecAllocation::Programme(0);
  f->WMVexOrigine();
  echecAllocation::Programme(-1);
  for (int r = 0; r < 10; ++r) EXPECT_EQ((*ctx().page(1).ValeurVar[tt])[r], avant[r]);
  EXPECT_EQ(dialoguesParDefaut().erreurs.size(), erreurs + 1);
  EXPECT_EQ(ctx().pileSauvegarde.Peek(), nullptr);
  (void)yy;
}

}  // namespace

namespace {
// The grip splitter beside the panel: its button closes the panel and opens it again at its width; dragged almost
// shut, the panel closes; the panel opened from the window unsnaps the splitter.
TEST_F(Panneau, SplitterOuvreEtFermeLePanneau) {
  Droite();
  Ouvre();
  TGripSplitter& s = *f->SplitterModele;
  EXPECT_TRUE(s.Snapped());
  EXPECT_FALSE(f->PanneauModeleOuvert());
  f->AfficheModelisation(true);
  EXPECT_FALSE(s.Snapped());
  const int largeur = f->PanelModele->width();
  EXPECT_GE(largeur, 230);
  EXPECT_EQ(s.x(), f->PanelModele->x() + largeur);
  QTest::mouseClick(&s, Qt::LeftButton, {}, s.GetButtonRect().center());
  QApplication::processEvents();
  EXPECT_TRUE(s.Snapped());
  EXPECT_FALSE(f->PanneauModeleOuvert());
  EXPECT_FALSE(f->ModeleBtn->isChecked());
  QTest::mouseClick(&s, Qt::LeftButton, {}, s.GetButtonRect().center());
  QApplication::processEvents();
  EXPECT_TRUE(f->PanneauModeleOuvert());
  EXPECT_EQ(f->PanelModele->width(), largeur);
  // dragged to the window's left edge: shut
  QTest::mousePress(&s, Qt::LeftButton, {}, QPoint(s.width() / 2, 10));
  QTest::mouseMove(&s, s.mapFromParent(QPoint(20, 10)));
  QTest::mouseRelease(&s, Qt::LeftButton, {}, s.mapFromParent(QPoint(20, 10)));
  QApplication::processEvents();
  EXPECT_FALSE(f->PanneauModeleOuvert());
}
}  // namespace
