// Fit results kept in the document: modelled values on every page and at the junction of two models, the model
// as a formula line, the parameters as constants page by page or as global lines, a full quantity table, and the
// Monte-Carlo spread of the parameters (its failed fits left out, its stop honoured).
#include <fstream>
#include <sstream>

#include "DocumentAjustement.h"
#include "calc/Definitions.h"
#include "calc/Recalcul.h"
#include "data/Page.h"
#include "fit/SauveModele.h"
#include "formula/MessagesFormule.h"
#include "text/LectureNombre.h"

namespace {

class SauveModele : public DocumentAjustement {
protected:
  // y = 2t + 1 on page 1 and y = 3t - 1 on page 2, the model y(t)=a*t+b fitted on each.
  void DeuxPages() {
    Variable("t", Abscisses(10, 0, 1), "s");
    Variable("y", Echantillons(Abscisses(10, 0, 1), [](double t) { return 2 * t + 1; }), "m");
    ASSERT_TRUE(AjoutePage());
    Tpage& p2 = page();
    ASSERT_TRUE(p2.SetNmes(10));
    for (int r = 0; r < 10; ++r) {
      (*p2.ValeurVar[IndexNom("t")])[r] = r;
      (*p2.ValeurVar[IndexNom("y")])[r] = 3.0 * r - 1;
    }
    AffecteVariableP(p2, false);
    Ajuste({"y(t)=a*t+b"});
    Courante(1);
    modelisation.AjusteModeles(true);
  }
  void Courante(int p) {
    ctx().pageCourante = static_cast<TCodePage>(p);
    AffecteConstParam(page());
    AffecteVariableP(page(), false);
  }
};

TEST_F(SauveModele, ValeursModeliseesSurChaquePage) {
  DeuxPages();
  int autres = -1;
  const auto aRemplir = ModelesAremplir(autres);
  EXPECT_EQ(autres, 0);
  EXPECT_EQ(NomModeleSauve(), "yth");
  TcodeGrandeur existante = 0;
  ASSERT_EQ(VerifNomSauve("yth", existante), TnomSauve::Accepte);
  const TcodeGrandeur code = SauveValeursModele("yth", existante, aRemplir);
  ASSERT_NE(code, grandeurInconnue);
  EXPECT_EQ(grandeur(code)->nom, "yth");
  EXPECT_EQ(grandeur(code)->nomUnite(), "m");
  EXPECT_EQ(grandeur(code)->genreG, ::Variable);
  EXPECT_EQ(grandeur(code)->fonct->genreC, g_experimentale);
  for (int p = 1; p <= 2; ++p)
    for (int r = 0; r < 10; ++r)
      EXPECT_NEAR((*ctx().page(p).ValeurVar[code])[r], p == 1 ? 2.0 * r + 1 : 3.0 * r - 1, 1e-9) << p << " " << r;
  EXPECT_TRUE(ctx().ModifFichier);
}

TEST_F(SauveModele, NomsRefusesOuEcrasables) {
  DeuxPages();
  TcodeGrandeur existante = grandeurInconnue;
  // an experimental variable may be overwritten; a name in use otherwise, or a bad name, is refused
  EXPECT_EQ(VerifNomSauve("y", existante), TnomSauve::Ecrasable);
  EXPECT_EQ(existante, IndexNom("y"));
  int pos = 0, lon = 0;
  ASSERT_TRUE(CompileDefinitions({"z=2*t"}, pos, lon));
  EXPECT_EQ(VerifNomSauve("z", existante), TnomSauve::Refuse);
  EXPECT_EQ(ctx().MessageErreur, MsgNomExistant);
  EXPECT_EQ(VerifNomSauve("2y", existante), TnomSauve::Refuse);
  EXPECT_EQ(ctx().MessageErreur, MsgNomLettre);
  // overwriting writes into the old column and adds nothing
  const int avant = ctx().NbGrandeurs;
  int autres = 0;
  EXPECT_EQ(SauveValeursModele("y", IndexNom("y"), ModelesAremplir(autres)), IndexNom("y"));
  EXPECT_EQ(ctx().NbGrandeurs, avant);
}

TEST_F(SauveModele, JonctionDeDeuxModeles) {
  // two straight lines meeting at t=2.5: the rows after the junction come from model 2
  Variable("t", Abscisses(8, 0, 1));
  Variable("y", {0, 1, 2, 3, 2, 1, 0, -1});
  hote.memo = {"y(t)=a*t+b", "y(t)=c*t+d"};
  modelisation.MemoModeleChange();
  ASSERT_TRUE(modelisation.DefinitModeles());
  ASSERT_EQ(ctx().NbreModele, 2);
  Tpage& p = page();
  p.ValeurTheorique[1].assign(8, 1.0);
  p.ValeurTheorique[2].assign(8, 2.0);
  p.Debut = {0, 0, 5, 0, 0};
  p.Fin = {0, 1, 7, 0, 0};
  p.X_inter[2] = 2.5;
  int autres = 0;
  const auto aRemplir = ModelesAremplir(autres);
  EXPECT_EQ(autres, 1);
  const TcodeGrandeur code = SauveValeursModele("yth", grandeurInconnue, aRemplir);
  ASSERT_NE(code, grandeurInconnue);
  const std::vector<double> attendu = {1, 1, 1, 2, 2, 2, 2, 2};
  EXPECT_EQ(TVecteur(p.ValeurVar[code]->begin(), p.ValeurVar[code]->begin() + 8), attendu);
  // no junction: model 2 from its own first row
  p.X_inter[2] = NAN;
  SauveValeursModele("yth", code, aRemplir);
  EXPECT_EQ(TVecteur(p.ValeurVar[code]->begin(), p.ValeurVar[code]->begin() + 8),
            (std::vector<double>{1, 1, 1, 1, 1, 2, 2, 2}));
}

TEST_F(SauveModele, LigneDeFormule) {
  struct Cas {
    std::string modele, ligne;
  } cas[] = {
      {"y(t)=a*t+b", "yth=a*t+b"},
      {"y'=-y/tau", "yth'=-yth/tau"},
      {"y''=-y*w-y'/tau", "yth\"=-yth*w-yth'/tau"},
      {"y'=(y-yy)*k+y", "yth'=(yth-yy)*k+yth"},
  };
  Variable("t", Abscisses(10, 0, 1));
  Variable("y", Abscisses(10, 1, 1));
  Variable("yy", Abscisses(10, 1, 1));
  for (const Cas& c : cas) {
    hote.memo = {c.modele};
    modelisation.MemoModeleChange();
    ASSERT_TRUE(modelisation.DefinitModeles()) << c.modele << " " << ctx().MessageErreur;
    EXPECT_EQ(LigneFormuleModele("yth"), c.ligne) << c.modele;
  }
  EXPECT_EQ(RemplaceNomModele("y+y2*(y)-y", "y", "z"), "z+y2*(z)-z");
}

TEST_F(SauveModele, ParametresPageParPageEtGlobaux) {
  DeuxPages();
  reglages().SeparateurDecimal = '.';
  // the global lines: each value formatted by its unit, then its unit
  Fixe("a", 1.5);
  Fixe("b", 0.25);
  const auto lignes = LignesParametresGlobaux();
  ASSERT_EQ(lignes.size(), 2u);
  EXPECT_EQ(lignes[0], "a=1.500_m/s");
  EXPECT_EQ(lignes[1], "b=0.2500_m");
  Courante(1);
  modelisation.AjusteModeles(true);
  const int avant = ctx().NbGrandeurs;
  ASSERT_TRUE(SauveParametresPages());
  EXPECT_EQ(ctx().NbGrandeurs, avant + 2);
  const TcodeGrandeur a = IndexNom("a"), b = IndexNom("b");
  ASSERT_LT(a, MaxGrandeurs);
  EXPECT_EQ(grandeur(a)->genreG, Constante);
  EXPECT_EQ(grandeur(a)->nomUnite(), "m/s");
  EXPECT_NEAR(ctx().page(1).ValeurConst[a], 2, 1e-9);
  EXPECT_NEAR(ctx().page(2).ValeurConst[a], 3, 1e-9);
  EXPECT_NEAR(ctx().page(2).ValeurConst[b], -1, 1e-9);
}

TEST_F(SauveModele, ParametresChoisisPagesIndependantes) {
  DeuxPages();
  // page 2 has its own model without b but with c
  ctx().page(1).nomParam = {"", "a", "b"};
  ctx().page(2).nomParam = {"", "c", "a"};
  ctx().page(2).ValeurParam[0][1] = 7;
  ctx().page(2).ValeurParam[0][2] = 5;
  ctx().page(2).incertParam[2] = 0.5;
  const auto noms = NomsParametresSauves(true);
  EXPECT_EQ(noms, (std::vector<std::string>{"a", "b", "c"}));
  ASSERT_TRUE(SauveParametres(noms, {true, true, false}, true));
  const TcodeGrandeur a = IndexNom("a"), b = IndexNom("b");
  EXPECT_EQ(IndexNomGrandeur("c"), grandeurInconnue);
  EXPECT_NEAR(ctx().page(2).ValeurConst[a], 5, 1e-12);
  EXPECT_NEAR(ctx().page(2).IncertConst[a], 0.5, 1e-12);
  EXPECT_TRUE(std::isnan(ctx().page(2).ValeurConst[b]));
  EXPECT_NEAR(ctx().page(1).ValeurConst[b], 1, 1e-9);
  // without independent pages the position in the list gives the parameter
  ASSERT_TRUE(SauveParametres({"a", "b"}, {false, true}, false));
  EXPECT_NEAR(ctx().page(2).ValeurConst[b], 5, 1e-12);
}

TEST_F(SauveModele, TablePleineNeChangeRien) {
  DeuxPages();
  for (int k = ctx().NbGrandeurs; k < MaxGrandeurs; ++k)
    ASSERT_NE(AjouteGrandeurExp("q" + std::to_string(k), Constante), grandeurInconnue);
  ctx().ModifFichier = false;
  int autres = 0;
  EXPECT_EQ(SauveValeursModele("yth", grandeurInconnue, ModelesAremplir(autres)), grandeurInconnue);
  EXPECT_FALSE(SauveParametresPages());
  EXPECT_FALSE(SauveParametres({"a", "b"}, {true, true}, false));
  EXPECT_EQ(ctx().NbGrandeurs, MaxGrandeurs);
  EXPECT_EQ(IndexNomGrandeur("yth"), grandeurInconnue);
  EXPECT_EQ(IndexNomGrandeur("a"), grandeurInconnue);
  EXPECT_FALSE(ctx().ModifFichier);
}

// A pump that stops after a number of rounds.
class TpompeArret : public IProgression {
public:
  int tours = 0, arret = 1 << 30;
  bool Pompe() override { return ++tours > arret; }
};

TEST_F(SauveModele, MonteCarloEcartTypeEtEchecs) {
  // y = 2 x + 1 with Gaussian noise of 0.5 on 1000 rows: the spread of a and b over 1024 draws matches the standard
  // errors of scipy's curve_fit (ref/gen_modelesgr.py) within 10 %
  std::ifstream ref(std::string(VEX_SOURCE_DIR) + "/graphvar/tests/fit/ref/modelesgr.txt");
  double sa = NAN, sb = NAN;
  for (std::string l; std::getline(ref, l);)
    if (l.rfind("montecarlo 0.5 1000 ", 0) == 0) {
      std::istringstream in(l.substr(20));
      std::string a, b;
      in >> a >> b;
      sa = StrToFloatPoint(a);
      sb = StrToFloatPoint(b);
    }
  ASSERT_TRUE(std::isfinite(sa) && std::isfinite(sb));
  Variable("x", Abscisses(1000, 0, 0.01));
  int pos = 0, lon = 0;
  ASSERT_TRUE(CompileDefinitions({"y=2*x+1+NOISE(0.5)"}, pos, lon)) << ctx().MessageErreur;
  services().aleatoire->Graine(12345);
  auto tirage = [this] {
    RecalculP(page());
    AffecteVariableP(page(), false);
  };
  tirage();
  Ajuste({"y(x)=a*x+b"});
  TpompeArret pompe;
  services().progression = &pompe;
  const TresultatMonteCarlo r = MonteCarlo(modelisation, tirage);
  EXPECT_EQ(r.essais, TiragesMonteCarlo);
  EXPECT_EQ(r.retenus, TiragesMonteCarlo);
  ASSERT_EQ(r.noms, (std::vector<std::string>{"a", "b"}));
  EXPECT_NEAR(r.moyenne[0], 2, 3 * sa);
  EXPECT_NEAR(r.moyenne[1], 1, 3 * sb);
  EXPECT_NEAR(r.ecartType[0] / sa, 1, 0.1);
  EXPECT_NEAR(r.ecartType[1] / sb, 1, 0.1);

  // every third draw leaves no value to fit: that fit fails, its start values are left out and the rounds counted
  int n = 0;
  auto tirageEchec = [&] {
    tirage();
    if (++n % 3 == 0)
      for (double& v : *page().ValeurVar[IndexNom("y")]) v = NAN;
  };
  const TresultatMonteCarlo e = MonteCarlo(modelisation, tirageEchec, 30);
  EXPECT_EQ(e.essais, 30);
  EXPECT_EQ(e.retenus, 20);
  EXPECT_FALSE(e.interrompu);
  EXPECT_NEAR(e.moyenne[1], 1, 0.2);

  // the stop asked through the pump ends the run; under 2 fits kept, no statistics
  pompe.tours = 0;
  pompe.arret = 1;
  const TresultatMonteCarlo s = MonteCarlo(modelisation, tirage, 100);
  EXPECT_TRUE(s.interrompu);
  EXPECT_EQ(s.essais, 1);
  EXPECT_TRUE(std::isnan(s.moyenne[0]));
  EXPECT_TRUE(std::isnan(s.ecartType[1]));
}

}  // namespace
