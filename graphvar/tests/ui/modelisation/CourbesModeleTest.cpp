// The model curves of the graphs, one case per kind, with their ranges and values; the bands against statsmodels,
// the studentised residuals against numpy, the differential models against scipy (ref/gen_courbes.py); the
// residual graph; what a failed page and a missing model leave.
#include <QAction>
#include <QCheckBox>
#include <QTest>
#include <QTextEdit>

#include "FenetreGraphe.h"
#include "ref/courbes.inc"

namespace {

class ModeleCourbes : public FenetreGraphe {
protected:
  // The model lines taken into account (as the keypad's Enter does) and fitted.
  void Ajuste(const std::string& lignes) {
    f->AfficheModelisation(true);
    f->RemplaceLignesModele(Decoupe(lignes));
    f->ValideModele();
    ASSERT_TRUE(f->etatModele.contient(ModeleDefini)) << ctx().MessageErreur;
    f->LanceAjustement(true);
    Peint();
  }
  static std::vector<std::string> Decoupe(const std::string& t) {
    std::vector<std::string> r;
    size_t d = 0;
    for (size_t k; (k = t.find('\n', d)) != std::string::npos; d = k + 1) r.push_back(t.substr(d, k - d));
    r.push_back(t.substr(d));
    return r;
  }
  // Graph 1's scale set by the user.
  void Verrouille(double x0, double x1, double y0, double y1) {
    TgrapheVex& g = G();
    g.useDefault = g.useDefaultX = true;
    g.monde[0].mini = x0;
    g.monde[0].maxi = x1;
    for (int m = 1; m <= 2; ++m) {
      g.monde[m].mini = y0;
      g.monde[m].maxi = y1;
      g.monde[m].defini = true;
    }
    g.monde[0].defini = true;
    g.modif.ajoute(gmEchelle);
    f->RedessineGraphe(1);
    Peint();
  }
  // Sets parameter nom and recomputes the models without fitting.
  void Fixe(const std::string& nom, double v) {
    ctx().pageCouranteP()->ValeurParam[0][IndexParam(ParamNormal, IndexNom(nom))] = v;
  }
  void Recalcule() {
    f->LanceAjustement(false);
    Peint();
  }
  const TCourbe* Courbe(std::function<bool(const TCourbe&)> choix, int g = 1) {
    for (int k = 0; k < G(g).courbes.Count(); ++k)
      if (choix(*G(g).courbes[k])) return G(g).courbes[k];
    return nullptr;
  }
  const TCourbe* Modele(int m, int g = 1) {
    return Courbe([m](const TCourbe& c) { return c.IndexModele == m && !c.CourbeExp && c.IndexBande == 0; }, g);
  }
  // The value of a sampled curve at x, by linear interpolation between its samples.
  static double Interpole(const TCourbe& c, double x) {
    const TVecteur &X = *c.valX, &Y = *c.valY;
    for (int i = c.DebutC; i < c.finC; ++i)
      if (X[i] <= x && x <= X[i + 1]) return X[i + 1] == X[i] ? Y[i] : Y[i] + (Y[i + 1] - Y[i]) * (x - X[i]) / (X[i + 1] - X[i]);
    return NaN;
  }
};

TEST_F(ModeleCourbes, ExplicitesEnXLineaireEtLogarithmique) {
  const TcodeGrandeur t = Ajoute("t", "s"), y = Ajoute("y", "m");
  Page(20, [&](TcodeGrandeur c, int r) { return c == t ? 0.25 * r + 0.5 : 3 * (0.25 * r + 0.5) - 1; });
  Ouvre();
  Ajuste("y(t)=a*t+b");
  const double a = ctx().page(1).ValeurParam[0][1], b = ctx().page(1).ValeurParam[0][2];
  Verrouille(0, 5, -5, 20);
  const TCourbe* m = Modele(1);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->DebutC, 0);
  EXPECT_EQ(m->finC + 1, 193);  // a line: no refinement
  EXPECT_EQ(static_cast<int>(m->valX->size()), m->finC + 1);  // the curve holds its samples, no more
  EXPECT_DOUBLE_EQ((*m->valX)[0], 0);
  EXPECT_DOUBLE_EQ((*m->valX)[192], 5);
  for (int i = 0; i <= m->finC; i += 16) EXPECT_NEAR((*m->valY)[i], a * (*m->valX)[i] + b, 1e-12);
  // logarithmic X: geometric samples between 10^mini and 10^maxi
  G().monde[0].Graduation = gLog;
  Verrouille(-1, 1, -5, 40);
  m = Modele(1);
  ASSERT_NE(m, nullptr);
  EXPECT_NEAR((*m->valX)[0], 0.1, 1e-12);
  EXPECT_NEAR((*m->valX)[m->finC], 10, 1e-9);
  const double raison = (*m->valX)[1] / (*m->valX)[0];
  EXPECT_NEAR(raison, std::pow(100.0, 1.0 / 192), 1e-9);
  for (int i = 1; i <= m->finC; ++i) EXPECT_GE((*m->valX)[i], (*m->valX)[i - 1]);
  for (int i = 0; i <= m->finC; i += 16) EXPECT_NEAR((*m->valY)[i], a * (*m->valX)[i] + b, 1e-9);
  (void)y;
}

TEST_F(ModeleCourbes, EquationsDifferentiellesContreSolveIvp) {
  const TcodeGrandeur t = Ajoute("t", "s"), y = Ajoute("y", "m");
  Page(81, [&](TcodeGrandeur c, int r) { return c == t ? 0.1 * r : 3 * std::exp(-0.1 * r / 2); });
  Ouvre();
  Ajuste("y'=-y/tau");
  Fixe("tau", 2);
  Verrouille(0, 8, 0, 4);
  Recalcule();
  const TCourbe* m = Modele(1);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->finC, 1023);  // 1,024 steps, not one per row of the page's capacity
  for (size_t k = 0; k < std::size(EquaDiffX); ++k) {
    const int j = static_cast<int>(k) * 64;
    EXPECT_DOUBLE_EQ((*m->valX)[j], EquaDiffX[k]);
    EXPECT_NEAR((*m->valY)[j], EquaDiff1Y[k], 1e-8 * std::fabs(EquaDiff1Y[k])) << j;
  }
  // repainted without a change: not integrated again
  const int n = f->NombreIntegrations();
  G().modif.ajoute(gmEchelle);
  f->RedessineGraphe(1);
  Peint();
  EXPECT_EQ(f->NombreIntegrations(), n);
  // a new parameter: integrated again
  Fixe("tau", 3);
  Recalcule();
  EXPECT_EQ(f->NombreIntegrations(), n + 1);
  (void)y;
}

TEST_F(ModeleCourbes, SecondOrdreEtPortraitDePhase) {
  const TcodeGrandeur t = Ajoute("t", "s"), y = Ajoute("y", "m");
  Page(81, [&](TcodeGrandeur c, int r) { return c == t ? 0.1 * r : 2 * std::cos(1.5 * 0.1 * r) + 0.2 * std::sin(1.5 * 0.1 * r); });
  Ouvre();
  Ajuste("y''=-w^2*y");
  Tmodele& mod = *ctx().fonctionTheorique[1];
  const std::string pente = mod.calcul->vary->nom;
  Fixe("w", 1.5);
  Fixe(pente, 0.3);
  Verrouille(0, 8, -3, 3);
  Recalcule();
  const TCourbe* m = Modele(1);
  ASSERT_NE(m, nullptr);
  for (size_t k = 0; k < std::size(EquaDiffX); ++k) {
    const int j = static_cast<int>(k) * 64;
    EXPECT_NEAR((*m->valY)[j], EquaDiff2Y[k], 1e-8) << j;
  }
  // y' against y: the phase portrait, from the same integration
  TgrapheVex& g = G();
  g.coordonnee[1].nomX = "y";
  g.coordonnee[1].nomY = grandeur(mod.indexYp)->nom;
  g.coordonnee[2].nomY.clear();
  g.useDefault = g.useDefaultX = false;
  g.modif.ajoute(gmXY);
  f->RedessineGraphe(1);
  Peint();
  Image(1, "portrait-phase");
  const TCourbe* p = Courbe([](const TCourbe& c) { return c.PortraitDePhase; });
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->ModeleParamX1);
  ASSERT_GE(p->finC, 100);
  // on the ellipse of energy: (y/A)² + (y'/(Aω))² = 1
  const double A2 = 4 + (0.3 / 1.5) * (0.3 / 1.5);
  for (int i = 0; i <= p->finC; i += 50) {
    const double u = (*p->valX)[i], v = (*p->valY)[i];
    EXPECT_NEAR(u * u + v * v / (1.5 * 1.5), A2, 1e-6) << i;
  }
  (void)t;
  (void)y;
}

TEST_F(ModeleCourbes, UnSystemeDEquationsEstIntegreUneFois) {
  const TcodeGrandeur t = Ajoute("t", "s"), x = Ajoute("x", "m"), y = Ajoute("y", "m");
  Page(60, [&](TcodeGrandeur c, int r) {
    const double s = 0.1 * r;
    return c == t ? s : c == x ? std::cos(s) : 0.5 * std::cos(s);
  });
  Ouvre();
  Ajuste("x''=-w^2*x\ny''=-w^2*y");
  ASSERT_EQ(ctx().NbreModele, 2);
  ASSERT_TRUE(f->modelisation.IsModeleSysteme);
  const int n = f->NombreIntegrations();
  f->CourbesModelePerimees();
  Peint();
  EXPECT_EQ(f->NombreIntegrations(), n + 1);  // both curves from one integration
  const TCourbe *m1 = Modele(1), *m2 = Modele(2);
  ASSERT_TRUE(m1 && m2);
  EXPECT_EQ(*m1->valX, *m2->valX);
  EXPECT_NE(*m1->valY, *m2->valY);
}

TEST_F(ModeleCourbes, ParametriqueEtFonctionSuperposee) {
  const TcodeGrandeur t = Ajoute("t", "s"), x = Ajoute("x", "m"), y = Ajoute("y", "m");
  Page(40, [&](TcodeGrandeur c, int r) {
    const double s = 0.15 * r;
    return c == t ? s : c == x ? 2 * std::cos(s) : 2 * std::sin(s);
  });
  Ouvre();
  TgrapheVex& g = G();
  g.coordonnee[1].nomX = "x";
  g.coordonnee[1].nomY = "y";
  g.coordonnee[2].nomY.clear();
  g.modif.ajoute(gmXY);
  Ajuste("x(t)=A*cos(t)\ny(t)=A*sin(t)\nx(t):=1.5*t");
  const TCourbe* p = Courbe([](const TCourbe& c) { return c.ModeleParametrique; });
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->ModeleParamX1);  // model 1 horizontally
  ASSERT_GT(p->finC, 100);
  for (int i = 0; i <= p->finC; i += 20) EXPECT_NEAR(std::hypot((*p->valX)[i], (*p->valY)[i]), 2, 1e-6) << i;
  // a superposed function of x against t, on a graph of x against t
  g.coordonnee[1].nomX = "t";
  g.coordonnee[1].nomY = "x";
  g.modif.ajoute(gmXY);
  f->RedessineGraphe(1);
  Peint();
  const TCourbe* s = Courbe([](const TCourbe& c) { return c.IndexModele == -1; });
  ASSERT_NE(s, nullptr);
  EXPECT_GE(s->finC + 1, 193);
  for (int i = 0; i <= s->finC; i += 30) EXPECT_NEAR((*s->valY)[i], 1.5 * (*s->valX)[i], 1e-12);
  EXPECT_EQ(s->Couleur, CouleurModele(-1));
  (void)y;
}

TEST_F(ModeleCourbes, PortraitDePhaseDUnModeleExplicite) {
  const TcodeGrandeur t = Ajoute("t", "s"), y = Ajoute("y", "m");
  Page(60, [&](TcodeGrandeur c, int r) { return c == t ? 0.1 * r : 2 * std::sin(1.2 * 0.1 * r); });
  // the derivative quantity of y, as the quantities window makes it
  const TcodeGrandeur dy = AjouteDerivee(grandeur(y), grandeur(t), true, true);
  ASSERT_NE(dy, grandeurInconnue);
  MajListesGrandeurs();
  Ouvre();
  TgrapheVex& g = G();
  g.coordonnee[1].nomX = "y";
  g.coordonnee[1].nomY = grandeur(dy)->nom;
  for (int i = 2; i <= 6; ++i) g.coordonnee[i].nomY.clear();
  g.modif.ajoute(gmXY);
  Ajuste("y(t)=A*sin(w*t)");
  const TCourbe* p = Courbe([](const TCourbe& c) { return c.PortraitDePhase; });
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->ModeleParamX1);
  const double A = ctx().page(1).ValeurParam[0][IndexParam(ParamNormal, IndexNom("A"))];
  const double w = ctx().page(1).ValeurParam[0][IndexParam(ParamNormal, IndexNom("w"))];
  // (y, y') on the ellipse, away from the ends where the derivative is one-sided
  for (int i = 20; i <= p->finC - 20; i += 25) {
    const double u = (*p->valX)[i], v = (*p->valY)[i];
    EXPECT_NEAR(u * u / (A * A) + v * v / (A * A * w * w), 1, 3e-3) << i;  // a derivative of samples
  }
}

TEST_F(ModeleCourbes, DeriveeDuModele1) {
  const TcodeGrandeur t = Ajoute("t", "s"), y = Ajoute("y", "m");
  Page(20, [&](TcodeGrandeur c, int r) { return c == t ? 0.2 * r : 0.5 * (0.2 * r) * (0.2 * r); });
  Ouvre();
  Ajuste("y(t)=a*t^2");
  TCourbe* m = const_cast<TCourbe*>(Modele(1));
  ASSERT_NE(m, nullptr);
  TVecteur derivee;
  m->valYder = &derivee;  // asked by the tangent tools
  G().modif.ajoute(gmEchelle);
  f->RedessineGraphe(1);
  Peint();
  m = const_cast<TCourbe*>(Modele(1));
  ASSERT_EQ(m->valYder, &derivee);
  ASSERT_GE(static_cast<int>(derivee.size()), m->finC + 1);
  const double a = ctx().page(1).ValeurParam[0][1];
  for (int i = 10; i <= m->finC - 10; i += 30) EXPECT_NEAR(derivee[i], 2 * a * (*m->valX)[i], 1e-6) << i;
  m->valYder = nullptr;
  (void)y;
}

TEST_F(ModeleCourbes, BandesContreStatsmodels) {
  const TcodeGrandeur t = Ajoute("t", "s"), y = Ajoute("y", "m");
  Page(20, [&](TcodeGrandeur c, int r) { return c == t ? 0.25 * r : 1.5 * (0.25 * r) + 2 + 0.3 * std::sin(3.7 * r); });
  Ouvre();
  f->sectionLue.options.BandeConfiance = f->sectionLue.options.BandePrediction = true;
  Ajuste("y(t)=a*t+b");
  Verrouille(0, 5, 0, 12);
  auto bande = [&](int k) { return Courbe([k](const TCourbe& c) { return c.IndexBande == k; }); };
  for (int k = 1; k <= 4; ++k) {
    const TCourbe* c = bande(k);
    ASSERT_NE(c, nullptr) << k;
    EXPECT_EQ(c->finC + 1, 193) << k;  // the bands stop at the points generated
    EXPECT_EQ(c->valX->size(), 193u);
  }
  const double* attendus[5] = {nullptr, ConfianceBas, ConfianceHaut, PredictionBas, PredictionHaut};
  for (size_t i = 0; i < std::size(BandeX); ++i)
    for (int k = 1; k <= 4; ++k)
      // the program's Student table holds t95 to 4 digits: the half-widths agree to that
      EXPECT_NEAR(Interpole(*bande(k), BandeX[i]), attendus[k][i], 5e-5 * std::fabs(attendus[k][i]))
          << k << " " << BandeX[i];
  Image(1, "bandes");
  (void)y;
}

TEST_F(ModeleCourbes, GrapheDesResidus) {
  const TcodeGrandeur t = Ajoute("t", "s"), y = Ajoute("y", "m");
  Page(20, [&](TcodeGrandeur c, int r) { return c == t ? 0.25 * r : 1.5 * (0.25 * r) + 2 + 0.3 * std::sin(3.7 * r); });
  Ouvre();
  Ajuste("y(t)=a*t+b");
  f->ResidusItem->setChecked(true);
  Peint();
  ASSERT_TRUE(f->PaintBox[3]->isVisible());
  ASSERT_TRUE(f->ResidusStudentCB->isVisible());
  TgrapheVex& g3 = G(3);
  ASSERT_GE(g3.courbes.Count(), 1);
  const TCourbe& r = *g3.courbes[0];
  EXPECT_EQ(r.trace, TsetTrace{trResidus});
  EXPECT_EQ(r.Couleur, couleurs::rouge);
  ASSERT_EQ(r.finC, 19);
  // its points drawn as red crosses by a companion on the same values
  ASSERT_GE(g3.courbes.Count(), 2);
  EXPECT_EQ(g3.courbes[1]->valY, r.valY);
  EXPECT_EQ(g3.courbes[1]->trace, TsetTrace{trPoint});
  EXPECT_EQ(g3.courbes[1]->Motif, mCroix);
  EXPECT_FALSE(g3.withResidusStudent);
  // studentised: against numpy, with the lines at ±t95 and their labels
  QTest::mouseClick(f->ResidusStudentCB, Qt::LeftButton, {}, QPoint(6, f->ResidusStudentCB->height() / 2));
  Peint();
  ASSERT_TRUE(f->ResidusStudentCB->isChecked());
  const TCourbe& s = *g3.courbes[0];
  for (int i = 0; i < 20; ++i) EXPECT_NEAR((*s.valY)[i], ResidusStudent[i], 1e-9) << i;
  EXPECT_TRUE(g3.withResidusStudent);
  ASSERT_EQ(g3.courbes.Count(), 4);
  EXPECT_NEAR((*g3.courbes[2]->valY)[0], -T95Residus, 1e-3);  // the table's 4 digits
  EXPECT_NEAR((*g3.courbes[3]->valY)[0], T95Residus, 1e-3);
  EXPECT_EQ(g3.Dessins.Count(), 2);
  EXPECT_EQ(g3.Dessins[0]->Texte, std::vector<std::string>{"95%"});
  EXPECT_GE(g3.monde[1].maxi, 1.1 * (T95Residus - 1e-3));
  EXPECT_DOUBLE_EQ(g3.monde[1].mini, -g3.monde[1].maxi);
  f->resize(1000, 700);
  Peint();
  const QImage im = Rendu(*f, "residus-studentises");
  // the red crosses where the worlds put them
  const QPoint coin = f->PaintBox[3]->mapTo(f.get(), QPoint(0, 0));
  int rouges = 0;
  for (int i = 0; i < 20; ++i) {
    int px, py;
    g3.WindowRT((*s.valX)[i], (*s.valY)[i], 1, px, py);
    rouges += Pixels(im, QRect(coin.x() + px - 3, coin.y() + py - 3, 7, 7), QColor(255, 0, 0), 60) > 0;
  }
  EXPECT_EQ(rouges, 20);
}

TEST_F(ModeleCourbes, ResidusDeDeuxModelesSurDeuxIntervallesDe1500Lignes) {
  const TcodeGrandeur t = Ajoute("t", "s"), y = Ajoute("y", "m");
  Page(3000, [&](TcodeGrandeur c, int r) {
    const double s = 0.01 * r;
    return c == t ? s : (r < 1500 ? 2 * s : 45 - s) + 0.01 * std::sin(0.7 * r);
  });
  Ouvre();
  Tpage& p = ctx().page(1);
  f->AfficheModelisation(true);
  f->RemplaceLignesModele({"y(t)=a*t+b", "y(t)=c*t+d"});
  f->ValideModele();
  p.Debut[1] = 0;
  p.Fin[1] = 1499;
  p.Debut[2] = 1500;
  p.Fin[2] = 2999;
  f->LanceAjustement(true);
  ASSERT_TRUE(p.ModeleCalcule);
  f->ResidusItem->setChecked(true);
  Peint();
  const TgrapheVex& g3 = G(3);
  ASSERT_GE(g3.courbes.Count(), 1);
  const TCourbe& r = *g3.courbes[0];
  // model 1's rows first, then model 2's, in arrays sized to them
  ASSERT_EQ(r.finC, 2999);
  EXPECT_EQ(r.valX->size(), 3000u);
  EXPECT_DOUBLE_EQ((*r.valX)[0], 0);
  EXPECT_DOUBLE_EQ((*r.valX)[1500], 15);
  for (int i = 0; i < 3000; i += 500) EXPECT_LT(std::fabs((*r.valY)[i]), 0.05) << i;
  (void)y;
}

TEST_F(ModeleCourbes, PageEnEchecEtModelesManquants) {
  const TcodeGrandeur t = Ajoute("t", "s"), y = Ajoute("y", "m");
  Page(20, [&](TcodeGrandeur c, int r) { return c == t ? 0.25 * r : 3 * (0.25 * r) - 1; });
  Ouvre();
  Ajuste("y(t)=a*t+b");
  const TCourbe* m = Modele(1);
  ASSERT_NE(m, nullptr);
  const TVecteur avant = *m->valY;
  // a page whose model failed keeps its model curve as it was
  ctx().page(1).ModeleErrone = true;
  ctx().page(1).ValeurParam[0][1] = 100;
  f->GenereCourbesModele(1);
  EXPECT_EQ(*Modele(1)->valY, avant);
  // a curve of a model above the count is skipped
  ctx().page(1).ModeleErrone = false;
  TCourbe* k = const_cast<TCourbe*>(Modele(1));
  k->IndexModele = 3;
  f->GenereCourbesModele(1);
  f->AffecteCourbesModele(1);
  EXPECT_EQ(*k->valY, avant);
  (void)y;
}

}  // namespace
