// The parameters graph: its default axes, its points (one per page, drawn where the world transforms put them),
// the quantity buttons, text constants as labels, variables at the slider's row, pages switched by their point,
// fixed reticles, the change notices, and the curves that go with a data curve.
#include <QSlider>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <cmath>

#include "FenetreParam.h"
#include "parametres/PanneauModele.h"
#include "formula/Modele.h"
#include "model/Dessin.h"
#include "signal/Splines.h"

namespace {
class GrapheParam : public FenetreParam {
protected:
  std::vector<std::string> BoutonsMontres() {
    std::vector<std::string> noms;
    for (QToolButton* b : f->BoutonsGrandeurs)
      if (b->isVisibleTo(f.get())) noms.push_back(b->text().toStdString());
    return noms;
  }
  QToolButton* Bouton(const std::string& nom) {
    for (QToolButton* b : f->BoutonsGrandeurs)
      if (b->isVisibleTo(f.get()) && b->text().toStdString() == nom) return b;
    ADD_FAILURE() << nom;
    return nullptr;
  }
  std::vector<std::string> Ordonnees() {
    std::vector<std::string> noms;
    for (int i = 1; i <= G().NbreOrdonnee; ++i) noms.push_back(G().coordonnee[i].nomY);
    return noms;
  }
};
}  // namespace

TEST_F(GrapheParam, AxesParDefautSelonLeDocument) {
  struct Cas {
    const char* nom;
    int constantes, parametres;
    const char *x1, *y1;  // setting 1 given (nullptr: none)
    const char *x, *y;    // setting 1 afterwards
    int n;
  } cas[] = {
      {"sans constante, un paramètre", 0, 1, nullptr, nullptr, "k", "y", 1},
      {"sans constante, deux paramètres", 0, 2, nullptr, nullptr, "k", "phi", 1},
      {"une constante, sans paramètre", 1, 0, nullptr, nullptr, "m", "y", 1},
      {"une constante, un paramètre", 1, 1, nullptr, nullptr, "m", "k", 1},
      {"deux constantes", 2, 2, nullptr, nullptr, "m", "V", 1},
      {"abscisse variable", 1, 1, "t", "k", "m", "k", 1},
      {"abscisse inconnue", 2, 1, "zz", "k", "m", "V", 1},
      {"ordonnée inconnue", 1, 2, "m", "zz", "m", "k", 1},
      {"réglage gardé", 2, 2, "V", "phi", "V", "phi", 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    ResetContexte();
    Ajoute("t", Variable);
    Ajoute("y", Variable);
    if (c.constantes >= 1) Ajoute("m", Constante);
    if (c.constantes >= 2) Ajoute("V", Constante);
    const std::vector<std::string> noms = {"k", "phi"};
    Parametres({noms.begin(), noms.begin() + c.parametres});
    for (int p = 0; p < 3; ++p) Page(4);
    f = std::make_unique<TfgrapheParam>(nullptr);
    for (auto& co : G().coordonnee) co.nomX = co.nomY = "";
    if (c.x1) {
      G().coordonnee[1].nomX = c.x1;
      G().coordonnee[1].nomY = c.y1;
    }
    f->VerifCoordonnees();
    EXPECT_EQ(G().coordonnee[1].nomX, c.x);
    EXPECT_EQ(G().coordonnee[1].nomY, c.y);
    EXPECT_EQ(G().NbreOrdonnee, c.n);
    EXPECT_EQ(G().coordonnee[1].codeX, IndexNom(c.x));
    EXPECT_EQ(G().coordonnee[1].codeY, IndexNom(c.y));
    f.reset();
  }
  // settings with a name missing move behind the complete ones and are cleared
  ResetContexte();
  Ajoute("m", Constante);
  Parametres({"k", "phi"});
  Page(2);
  f = std::make_unique<TfgrapheParam>(nullptr);
  G().coordonnee[1] = {};
  G().coordonnee[2].nomX = "m";
  G().coordonnee[2].nomY = "phi";
  G().coordonnee[3].nomX = "m";
  G().coordonnee[4].nomX = "zz";
  G().coordonnee[4].nomY = "k";
  f->VerifCoordonnees();
  EXPECT_EQ(Ordonnees(), (std::vector<std::string>{"phi", "k"}));
  EXPECT_EQ(G().coordonnee[2].nomX, "m");  // an unknown abscissa takes the first setting's
  for (int i = 3; i <= 6; ++i) EXPECT_TRUE(G().coordonnee[i].nomX.empty() && G().coordonnee[i].nomY.empty()) << i;
}

TEST_F(GrapheParam, UnPointParPage) {
  DocumentMasses();
  Ouvre();
  ASSERT_TRUE(G().grapheOK);
  EXPECT_EQ(G().coordonnee[1].nomX, "m");
  EXPECT_EQ(G().coordonnee[1].nomY, "k");
  ASSERT_EQ(G().courbes.Count(), 1);
  const TCourbe& c = *G().courbes[0];
  ASSERT_EQ(c.DernierIndex(), 4);
  const QImage im = Image("param_points");
  for (int p = 0; p < 5; ++p) {
    EXPECT_DOUBLE_EQ((*c.valX)[p], masses[p]);
    EXPECT_DOUBLE_EQ((*c.valY)[p], raideurs[p]);
    const QPoint q = Pixel(0, p);
    EXPECT_TRUE(f->PaintBox->rect().contains(q)) << p;
    EXPECT_GT(Encre(im, q), 3) << p;
  }
  // nothing drawn far from the points inside the plot, between the first two points
  const QPoint a = Pixel(0, 0), b = Pixel(0, 1);
  EXPECT_EQ(Encre(im, QPoint((a.x() + b.x()) / 2, (a.y() + b.y()) / 2 + 40), 2), 0);
  // the hint over a point names its page's state
  ctx().page(3).Active = false;
  TsourisGraphe s;
  s.x = Pixel(0, 2).x() + 3;
  s.y = Pixel(0, 2).y();
  f->PaintBox->souris(s);
  EXPECT_EQ(f->PaintBox->toolTip().toStdString(), "Page inactive (double clic sur le point pour changer l'état)");
  s.x = Pixel(0, 1).x();
  s.y = Pixel(0, 1).y() - 2;
  f->PaintBox->souris(s);
  EXPECT_EQ(f->PaintBox->toolTip().toStdString(), "Page active (double clic sur le point pour changer l'état)");
}

TEST_F(GrapheParam, BoutonsDesGrandeurs) {
  DocumentMasses();
  const TcodeGrandeur V = Ajoute("V", Constante);
  Parametres({"k", "phi", "A", "B", "C"});
  for (int p = 1; p <= 5; ++p) ctx().page(p).ValeurConst[V] = p;
  Ouvre();
  EXPECT_EQ(BoutonsMontres(), (std::vector<std::string>{"m", "V", "k", "phi", "A", "B", "C"}));
  // two constants: V against m
  EXPECT_EQ(Ordonnees(), (std::vector<std::string>{"V"}));
  for (const char* nom : {"k", "phi", "A", "B", "C"}) {
    QTest::mouseClick(Bouton(nom), Qt::LeftButton);
    Peint();
  }
  EXPECT_EQ(Ordonnees(), (std::vector<std::string>{"V", "k", "phi", "A", "B", "C"}));
  for (int i = 2; i <= 6; ++i) EXPECT_EQ(G().coordonnee[i].nomX, "m");
  EXPECT_EQ(G().courbes.Count(), 6);
  Image("param_six");
  // a shown ordinate's button removes it
  QTest::mouseClick(Bouton("phi"), Qt::LeftButton);
  Peint();
  EXPECT_EQ(Ordonnees(), (std::vector<std::string>{"V", "k", "A", "B", "C"}));
  QTest::mouseClick(Bouton("phi"), Qt::LeftButton);
  Peint();
  EXPECT_EQ(Ordonnees(), (std::vector<std::string>{"V", "k", "A", "B", "C", "phi"}));
  // a seventh replaces the first
  QTest::mouseClick(Bouton("m"), Qt::LeftButton);
  Peint();
  EXPECT_EQ(Ordonnees(), (std::vector<std::string>{"m", "k", "A", "B", "C", "phi"}));
}

TEST_F(GrapheParam, ConstanteTexteEnEtiquettes) {
  DocumentMasses();
  const TcodeGrandeur nom = Ajoute("ressort", Constante);
  grandeur(nom)->fonct->genreC = g_texte;
  MajListesGrandeurs();
  for (int p = 1; p <= 5; ++p) ctx().page(p).TexteConst[nom] = "R" + std::to_string(p);
  Ouvre();
  EXPECT_EQ(BoutonsMontres(), (std::vector<std::string>{"m", "ressort", "k", "phi"}));
  // two constants: the text one is the ordinate, which makes no curve
  EXPECT_EQ(Ordonnees(), (std::vector<std::string>{"ressort"}));
  EXPECT_EQ(G().courbes.Count(), 0);
  EXPECT_FALSE(G().grapheOK);
  QTest::mouseClick(Bouton("k"), Qt::LeftButton);
  Peint();
  ASSERT_EQ(G().courbes.Count(), 1);
  const TCourbe& c = *G().courbes[0];
  EXPECT_EQ(*c.valY, (TVecteur{raideurs, raideurs + 5}));
  EXPECT_TRUE(c.trace.contient(trTexte));
  EXPECT_EQ(c.texteC, (std::vector<std::string>{"R1", "R2", "R3", "R4", "R5"}));
  Image("param_textes");
  // the pages' comments take their place while identification is on, and leave it when it goes off
  QTest::mouseClick(f->IdentPagesBtn, Qt::LeftButton);
  Peint();
  EXPECT_EQ(G().courbes[0]->texteC[2], "essai 3");
  QTest::mouseClick(f->IdentPagesBtn, Qt::LeftButton);
  Peint();
  EXPECT_EQ(G().courbes[0]->texteC[2], "R3");
  // the text constant taken away: no more labels
  QTest::mouseClick(Bouton("ressort"), Qt::LeftButton);
  Peint();
  EXPECT_FALSE(G().courbes[0]->trace.contient(trTexte));
}

TEST_F(GrapheParam, VariableALaLigneDuCurseur) {
  DocumentMasses();
  Ouvre();
  EXPECT_FALSE(f->TempsTB->isVisible());
  G().coordonnee[1].nomY = "y";
  G().modif.ajoute(gmXY);
  f->Redessine();
  f->hide();
  f->show();
  Peint();
  ASSERT_TRUE(f->TempsTB->isVisible());
  // page p (20 + 10 (p - 1) rows) holds y = p · row; beyond a page's rows its last row is read
  struct Cas {
    int position;
    std::vector<double> attendu;
  } cas[] = {{5, {5, 10, 15, 20, 25}}, {25, {19, 50, 75, 100, 125}}, {45, {19, 58, 117, 180, 225}}};
  f->TempsTB->setMaximum(100);
  for (const Cas& c : cas) {
    f->TempsTB->setValue(c.position);
    Peint();
    const TCourbe& courbe = *G().courbes[0];
    for (int p = 0; p < 5; ++p) EXPECT_DOUBLE_EQ((*courbe.valY)[p], c.attendu[p]) << c.position << " " << p;
  }
  Image("param_variable");
}

TEST_F(GrapheParam, DoubleClicEtEspaceChangentLaPage) {
  DocumentMasses();
  Ouvre();
  int ajustements = 0;
  f->lanceAjustement = [&](bool ajuste) { ajustements += ajuste; };
  const QPoint q = Pixel(0, 1);
  // without a built linear model: the model is forgotten
  f->etatModele.ajoute(ModeleDefini);
  f->ModeleCalcule = true;
  QTest::mouseDClick(f->PaintBox, Qt::LeftButton, {}, q);
  QTest::mouseRelease(f->PaintBox, Qt::LeftButton, {}, q);
  Peint();
  EXPECT_FALSE(ctx().page(2).Active);
  EXPECT_FALSE(f->ModeleCalcule);
  EXPECT_TRUE(f->etatModele.estVide());
  EXPECT_EQ(ajustements, 0);
  // a built linear model is fitted again at once
  f->etatModele.ajoute(ModeleConstruit);
  f->etatModele.ajoute(ModeleLineaire);
  QTest::mouseDClick(f->PaintBox, Qt::LeftButton, {}, q);
  QTest::mouseRelease(f->PaintBox, Qt::LeftButton, {}, q);
  EXPECT_TRUE(ctx().page(2).Active);
  EXPECT_EQ(ajustements, 1);
  // Space toggles the page under the pointer and leaves the model state alone
  f->ModeleCalcule = true;
  f->Espace(Pixel(0, 3).x() + 2, Pixel(0, 3).y() + 1);
  EXPECT_FALSE(ctx().page(4).Active);
  EXPECT_TRUE(f->ModeleCalcule);
  EXPECT_TRUE(f->etatModele.contient(ModeleConstruit));
  // far from any point: nothing
  f->Espace(Pixel(0, 3).x(), Pixel(0, 3).y() + 70);
  EXPECT_EQ(f->PageProche(Pixel(0, 3).x(), Pixel(0, 3).y() + 70), -1);
  for (int p = 1; p <= 5; ++p) EXPECT_EQ(ctx().page(p).Active, p != 4) << p;
}

TEST_F(GrapheParam, PointLePlusProche) {
  DocumentMasses();
  // pages 4 and 5 give the same point: the first of them is found
  ctx().page(5).ValeurConst[IndexNom("m")] = masses[3];
  ctx().page(5).ValeurParam[0][1] = raideurs[3];
  Ouvre();
  struct Cas {
    int dx, dy, point, page;
  } cas[] = {{0, 0, 0, 1}, {30, 33, 0, 1}, {40, 24, 0, -1}, {2, -3, 2, 3}, {0, 0, 4, 4}, {-5, 0, 3, 4}};
  for (const Cas& c : cas) {
    const QPoint q = Pixel(0, c.point);
    EXPECT_EQ(f->PageProche(q.x() + c.dx, q.y() + c.dy), c.page) << c.dx << " " << c.dy << " " << c.point;
  }
}

TEST_F(GrapheParam, ReticulesFixes) {
  DocumentMasses();
  Ouvre();
  TlisteEquivalence& liste = G().Equivalences[0];
  // an equivalence of another kind is left alone
  auto* autre = new Tequivalence(0.3, 10, 0.3, 10, 0.3, 10, 0, &G());
  autre->ligneRappel = lrTangente;
  liste.Add(autre);
  f->SetCurseur(curReticule);
  const QPoint q(Pixel(0, 2).x() + 20, Pixel(0, 2).y() + 15);
  f->Espace(q.x(), q.y());
  ASSERT_EQ(liste.Count(), 2);
  const Tequivalence& e = *liste[1];
  EXPECT_EQ(e.ligneRappel, lrReticule);
  EXPECT_EQ(e.mondepH, 1);
  double x = 0, y = 0;
  G().MondeXY(q.x(), q.y(), 1, x, y);
  EXPECT_DOUBLE_EQ(e.ve, x);
  EXPECT_DOUBLE_EQ(e.phe, y);
  Image("param_reticule");
  // within 12 pixels of it: removed; the other kind stays
  f->Espace(q.x() + 5, q.y() - 5);
  ASSERT_EQ(liste.Count(), 1);
  EXPECT_EQ(liste[0], autre);
  f->Espace(q.x(), q.y());
  f->Espace(q.x() + 200, q.y());
  EXPECT_EQ(liste.Count(), 3);
  // outside the box nothing happens; "Suppr. réticule" empties the list
  f->Espace(-5, -5);
  EXPECT_EQ(liste.Count(), 3);
  QTest::mouseClick(f->SupprReticuleBtn, Qt::LeftButton);
  EXPECT_EQ(liste.Count(), 0);
}

TEST_F(GrapheParam, AvisDeChangement) {
  DocumentMasses();
  Ouvre();
  struct Cas {
    int code;
    bool reconstruit, videEtat;
  } cas[] = {{majModele, true, true},        {majGrandeur, true, true},     {majValeur, true, true},
             {majPages, true, true},         {majSupprPage, true, true},    {majTri, true, true},
             {majModeleParam, true, false},  {majPagesActives, true, true}, {majValeurParam, true, true},
             {majFichier, false, false},     {majPolice, false, false},     {majPreferences, false, false},
             {majPageCourante, false, false}};
  for (const Cas& c : cas) {
    f->etatModele.vide();
    f->etatModele.ajoute(ModeleDefini);
    f->SetCurseur(curModeleGr);
    G().useDefault = true;
    G().modif = {};
    int panneau = 0;
    f->majPanneauModele = [&] { ++panneau; };
    f->WMVexMaj(c.code, 0);
    EXPECT_EQ(G().modif.contient(gmXY), c.reconstruit) << c.code;
    EXPECT_EQ(G().modif.contient(gmModele), c.code == majModeleParam) << c.code;
    EXPECT_EQ(f->etatModele.estVide(), c.videEtat) << c.code;
    EXPECT_EQ(f->Curseur == curSelect, c.videEtat) << c.code;
    EXPECT_EQ(G().useDefault, !c.videEtat) << c.code;
    EXPECT_EQ(panneau, c.code == majModeleParam ? 1 : 0) << c.code;
  }
  // a reset stops the painting until a load ends
  const int dessins = f->PaintBox->nombreDessins();
  f->WMVexMaj(majRaz, 0);
  EXPECT_TRUE(f->majFichierEnCours);
  G().modif.ajoute(gmXY);
  f->Redessine();
  Peint();
  EXPECT_TRUE(G().modif.contient(gmXY));  // nothing built
  EXPECT_GT(f->PaintBox->nombreDessins(), dessins);
  f->WMVexMaj(majFichier, 0);
  Peint();
  EXPECT_FALSE(f->majFichierEnCours);
  EXPECT_TRUE(G().modif.vide());
  EXPECT_EQ(hote->restaurations, 2);  // the first load and this one, not in the manual layout
}

TEST_F(GrapheParam, TracesDesCourbes) {
  DocumentMasses();
  Ouvre();
  struct Cas {
    int defaut;
    TsetTrace trace;
    Tligne ligne;
    TsetTrace attendue;
    Tligne ligneAttendue;
    int courbes;
  } cas[] = {
      {0, {}, LiDroite, {trLigne}, LiDroite, 1},
      {1, {}, LiDroite, {trPoint}, LiDroite, 1},
      {2, {}, LiDroite, {trPoint}, LiDroite, 2},  // points, and the smoothing curve beside them
      {1, {trLigne}, LiModele, {trLigne}, LiDroite, 1},  // no global model: a plain line
      {1, {trLigne, trPoint}, LiSpline, {trPoint}, LiDroite, 2},
  };
  for (const Cas& c : cas) {
    reglagesGraphe().tracePointDefaut = c.defaut;
    G().coordonnee[1].Trace = c.trace;
    G().coordonnee[1].Ligne = c.ligne;
    G().modif.ajoute(gmXY);
    f->Redessine();
    Peint();
    ASSERT_EQ(G().courbes.Count(), c.courbes) << c.defaut;
    EXPECT_EQ(G().courbes[0]->trace, c.attendue) << c.defaut;
    EXPECT_EQ(G().courbes[0]->OptionLigne, c.ligneAttendue) << c.defaut;
    if (c.courbes == 2) {
      // the smoothing curve: the core's B-spline through the five points, a solid line
      const TCourbe& l = *G().courbes[1];
      TVecteur X, Y;
      int n = 5;
      CourbeBspline(*G().courbes[0]->valX, *G().courbes[0]->valY, reglagesGraphe().ordreSpline, X, Y, n);
      ASSERT_GT(n, 5);
      ASSERT_EQ(l.DernierIndex(), n - 1);
      for (int i = 0; i < n; i += 7) EXPECT_DOUBLE_EQ((*l.valY)[i], Y[i]) << i;
      EXPECT_EQ(l.trace, TsetTrace{trLigne});
      EXPECT_EQ(l.IndexModele, 0);
    }
  }
  Image("param_lissage");
  // uncertainties carried when shown; spectrum markers shifted by their rank
  grapheVariabDocument().SetAffIncertitude(true);
  reglagesGraphe().tracePointDefaut = 1;
  G().coordonnee[1].Trace = {trPoint};
  G().coordonnee[1].Ligne = LiDroite;
  G().coordonnee[2] = G().coordonnee[1];
  G().coordonnee[2].nomY = "phi";
  G().coordonnee[2].Motif = mSpectre;
  G().modif.ajoute(gmXY);
  f->Redessine();
  Peint();
  ASSERT_EQ(G().courbes.Count(), 2);
  ASSERT_TRUE(G().courbes[0]->incertY);
  EXPECT_DOUBLE_EQ((*G().courbes[0]->incertY)[3], 0.2);
  EXPECT_EQ(G().courbes[1]->decalage, reglages().DecalageFFT);
  EXPECT_EQ(G().courbes[0]->decalage, 0);
  grapheVariabDocument().SetAffIncertitude(false);
}

TEST_F(GrapheParam, CourbeDuModeleGlobal) {
  DocumentMasses();
  // k = a·m + b, with a and b shared by the pages
  auto& c = ctx();
  Parametre(ParamGlb, 1)->nom = "a";
  Parametre(ParamGlb, 2)->nom = "b";
  c.NbreParam[0] = 2;
  Parametre(ParamGlb, 1)->valeurCourante = 2;
  Parametre(ParamGlb, 2)->valeurCourante = 9.5;
  Tmodele& m = *c.fonctionTheoriqueGlb[1];
  m.GenreParam = ParamGlb;
  int pos = 0, lon = 0;
  ASSERT_TRUE(compileM(m, "k=a*m+b", pos, lon)) << pos;
  c.NbreModeleGlb = 1;
  for (int p = 1; p <= 5; ++p) c.page(p).ValeurTheoriqueGlb[1] = 2 * masses[p - 1] + 9.5;
  Ouvre();
  G().OptionModele.retire(OmExtrapole);
  f->etatModele.ajoute(ModeleDefini);
  f->ModeleCalcule = true;
  QTest::keyClick(f.get(), Qt::Key_F9);  // the modelling panel opened
  Peint();
  ASSERT_TRUE(f->PanneauModeleOuvert());
  ASSERT_EQ(G().courbes.Count(), 2);
  EXPECT_EQ(G().courbes[0]->trace, TsetTrace{trPoint});
  const TCourbe& modele = *G().courbes[1];
  EXPECT_EQ(modele.IndexModele, 1);
  EXPECT_EQ(modele.trace, TsetTrace{trLigne});
  ASSERT_EQ(modele.DernierIndex(), 4);
  for (int p = 0; p < 5; ++p) EXPECT_DOUBLE_EQ((*modele.valY)[p], 2 * masses[p] + 9.5) << p;
  // extrapolated: 257 points of the line over the abscissa range
  G().OptionModele.ajoute(OmExtrapole);
  G().modif.ajoute(gmModele);
  f->Redessine();
  const QImage im = Image("param_modele");
  const TCourbe& e = *G().courbes[1];
  ASSERT_EQ(e.DernierIndex(), 256);
  for (int i = 0; i <= 256; i += 32) EXPECT_NEAR((*e.valY)[i], 2 * (*e.valX)[i] + 9.5, 1e-12) << i;
  EXPECT_LE((*e.valX)[0], masses[0]);
  EXPECT_GE((*e.valX)[256], masses[4]);
  // the line passes at the model's value of the middle of the range
  int xi = 0, yi = 0;
  G().WindowRT(0.3, 2 * 0.3 + 9.5, 1, xi, yi);
  EXPECT_GT(Encre(im, {xi, yi}, 2), 0);
  // a model of other quantities adds no curve
  G().coordonnee[1].nomY = "phi";
  G().modif.ajoute(gmXY);
  f->Redessine();
  Peint();
  EXPECT_EQ(G().courbes.Count(), 1);
  // F9 again closes the panel: the settings' own trace comes back
  QTest::keyClick(f.get(), Qt::Key_F9);
  Peint();
  EXPECT_FALSE(f->PanneauModeleOuvert());
}

// An activation presses the main window's button and shows "Modèle" with permission bit 3; another window made
// active releases the button.
TEST_F(GrapheParam, ActivationEnfonceLeBouton) {
  DocumentMasses();
  reglages().modulesPermis &= ~(1u << 3);
  Ouvre();
  EXPECT_EQ(hote->enfonce, std::optional<bool>(true));
  EXPECT_FALSE(f->PanneauGlb->ModeLinBtn->isVisibleTo(f.get()));
  f->Activation(false);
  EXPECT_EQ(hote->enfonce, std::optional<bool>(false));
  reglages().modulesPermis |= 1u << 3;
  f->Activation(true);
  EXPECT_EQ(hote->enfonce, std::optional<bool>(true));
  EXPECT_TRUE(f->PanneauGlb->ModeLinBtn->isVisibleTo(f.get()));
}

// A global constant (one value for every page) beside values that change from page to page: the same ordinate on
// every page, the per-page constant and parameter as they are.
TEST_F(GrapheParam, ConstanteGlobaleEtValeursParPage) {
  DocumentMasses();
  const TcodeGrandeur g = Ajoute("g", ConstanteGlb, "m/s²");
  grandeur(g)->valeurCourante = 9.81;
  for (int p = 1; p <= 5; ++p) ctx().page(p).ValeurConst[g] = 100 + p;  // not the global constant's value
  Ouvre();
  G().coordonnee[1].nomX = "m";
  G().coordonnee[1].nomY = "g";
  G().coordonnee[2].nomX = "m";
  G().coordonnee[2].nomY = "k";
  G().coordonnee[2].iMondeC = 1;
  G().NbreOrdonnee = 2;
  G().modif.ajoute(gmXY);
  f->Redessine();
  Image("param_constante_globale");
  ASSERT_EQ(G().courbes.Count(), 2);
  const TCourbe& constante = *G().courbes[0];
  const TCourbe& parPage = *G().courbes[1];
  ASSERT_EQ(constante.DernierIndex(), 4);
  ASSERT_EQ(parPage.DernierIndex(), 4);
  for (int p = 0; p < 5; ++p) {
    EXPECT_DOUBLE_EQ((*constante.valX)[p], masses[p]) << p;
    EXPECT_DOUBLE_EQ((*constante.valY)[p], 9.81) << p;
    EXPECT_DOUBLE_EQ((*parPage.valY)[p], raideurs[p]) << p;
  }
  // and the other way round: the global constant as abscissa puts every page at one abscissa
  G().coordonnee[1].nomX = "g";
  G().coordonnee[1].nomY = "k";
  G().NbreOrdonnee = 1;
  G().modif.ajoute(gmXY);
  f->Redessine();
  Peint();
  ASSERT_GE(G().courbes.Count(), 1);
  for (int p = 0; p < 5; ++p) EXPECT_DOUBLE_EQ((*G().courbes[0]->valX)[p], 9.81) << p;
}
