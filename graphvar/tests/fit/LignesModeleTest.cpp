/*
 * Compiles memo lines into models and checks the outcome: state flags, model counts, linearity and
 * derivatives, or a single error message with the selection that marks its place. The memo text
 * sits in the host, which also records the selection, the button state and the requests made to
 * the window. Successive Definit calls within a test work on the same document, so several tests
 * check what a new memo changes, keeps or asks again after the previous one. Only the odd memos at
 * the end go on to a fit.
 */
#include "DocumentAjustement.h"

#include "formula/Compilation.h"
#include "formula/Derivation.h"
#include "formula/Evaluation.h"
#include "formula/MessagesFormule.h"
#include "formula/Modele.h"

namespace {

class LignesModele : public DocumentAjustement {
protected:
  void SetUp() override {
    DocumentAjustement::SetUp();
    const auto x = Abscisses(21, 0, 0.1);
    t = Variable("t", x);
    y = Variable("y", Echantillons(x, [](double v) { return 2 * v + 1; }));
  }
  // Compiles without fitting and returns whether the memo reads. On failure the details are in
  // erreurs() and hote.selection, and erreurs() keeps growing until a test clears it.
  bool Definit(const std::vector<std::string>& lignes) {
    hote.memo = lignes;
    return modelisation.DefinitModeles();
  }
  Tgrandeur *t = nullptr, *y = nullptr;
};

TEST_F(LignesModele, LinesClassifiedWithTheirStateAndErrors) {
  struct Cas {
    std::vector<std::string> lignes;
    const char* message;  // "" when the memo reads
    // Compared only for memos that read; modeles counts the "=" models and dessines the ":="
    // curves.
    int modeles, dessines;
    bool defini, pasDeModele, simulation;
    // Line and start count from 0: in "y( z ) = a*t" the unknown z is at 3 with length 1. A length
    // of 0 means that the length is not checked, and -1 stands in rows without an error.
    int ligne, debut, longueur;  // selection on error
  } const cas[] = {
      {{"' a comment", "; another", "", "   "}, "", 0, 0, false, true, false, -1, 0, 0},
      {{"y(t)=a*t", "a=1.5"}, "", 1, 0, true, false, false, -1, 0, 0},
      {{"a=1.5", "y(t)=a*t"}, MsgVariableInconnue, 0, 0, false, false, false, 0, 0, 1},
      {{"y(t)=a*t", "y(t)=b*t", "y(t)=c*t", "y(t)=d*t", "y(t)=e*t"}, MsgMaxModeles, 4, 0, false, false, false, 4, 0, 0},
      {{"y(t):=t^2"}, "", 0, 1, false, true, true, -1, 0, 0},
      {{"y'':=-y"}, MsgMemeType, 0, 1, false, false, false, 0, 0, 7},
      {{"y(t)=a*t", "y a t"}, MsgSyntaxeFonctions, 1, 0, false, false, false, 1, 0, 5},
      {{"y( z ) = a*t"}, MsgVariableInconnue, 1, 0, false, false, false, 0, 3, 1},
      {{"y(t)="}, MsgExpressionVide, 1, 0, false, false, false, 0, 4, 0},
      {{"y(t)=a*t\r", "\r"}, "", 1, 0, true, false, false, -1, 0, 0},
  };
  // Line order matters in these cases: "a=1.5" is accepted after "y(t)=a*t", which introduces a,
  // but refused before it as an unknown variable.
  for (const auto& c : cas) {
    SCOPED_TRACE(c.lignes.front());
    erreurs().clear();
    const bool ok = Definit(c.lignes);
    EXPECT_EQ(ok, !*c.message);
    if (*c.message) {
      ASSERT_EQ(erreurs().size(), 1u);
      EXPECT_EQ(erreurs()[0].rfind(c.message, 0), 0u) << erreurs()[0];
      EXPECT_EQ(hote.selection.ligne, c.ligne);
      EXPECT_EQ(hote.selection.debut, c.debut);
      if (c.longueur > 0) {
        EXPECT_EQ(hote.selection.longueur, c.longueur);
      }
      EXPECT_TRUE(hote.majBtn);
    } else {
      EXPECT_TRUE(erreurs().empty());
      EXPECT_EQ(ctx().NbreModele, c.modeles);
      EXPECT_EQ(ctx().NbreFonctionSuper, c.dessines);
    }
    EXPECT_EQ(modelisation.etatModele.contient(ModeleDefini), c.defini);
    EXPECT_EQ(modelisation.etatModele.contient(PasDeModele), c.pasDeModele);
    EXPECT_EQ(modelisation.etatModele.contient(SimulationDefinie), c.simulation);
    EXPECT_EQ(modelisation.etatModele.contient(ModeleConstruit), c.defini);
  }
}

TEST_F(LignesModele, LinearityAdditiveParametersAndDerivatives) {
  ASSERT_TRUE(Definit({"y(t)=a*t+b"}));
  EXPECT_TRUE(modelisation.etatModele.contient(ModeleLineaire));
  // b is only added, so its derivative is 1 whatever the data; a multiplies t and does not count
  // as additive.
  EXPECT_TRUE(modelisation.ParamAdditif[Param("b")]);
  EXPECT_FALSE(modelisation.ParamAdditif[Param("a")]);
  EXPECT_TRUE(ctx().fonctionTheorique[1]->Lineaire);
  EXPECT_TRUE(ctx().fonctionTheorique[1]->LineaireVar);
  EXPECT_EQ(ctx().fonctionTheorique[1]->NbreParamModele, 2);
  ASSERT_TRUE(Definit({"y(t)=a*exp(-t/b)"}));
  EXPECT_FALSE(modelisation.etatModele.contient(ModeleLineaire));
  EXPECT_FALSE(ctx().fonctionTheorique[1]->Lineaire);
  EXPECT_EQ(page().nomParam[1], "a");
  EXPECT_EQ(page().nomParam[2], "b");
  EXPECT_TRUE(page().nomParam[3].empty());
}

TEST_F(LignesModele, DivisorInvertedThenUndoneAndCompiledAgain) {
  ASSERT_TRUE(Definit({"y(t)=a*exp(-t/tau)"}));
  EXPECT_TRUE(ctx().ParamInverse[Param("tau")]);
  // tau used elsewhere than as a divisor on a later line: every line compiles again, tau no longer inverted
  ASSERT_TRUE(Definit({"y(t)=a*exp(-t/tau)", "y(t)=tau*t"}));
  EXPECT_FALSE(ctx().ParamInverse[Param("tau")]);
  EXPECT_EQ(ctx().NbreModele, 2);
  // the parameter's derivative is by tau itself again
  Tgrandeur* tau = grandeur(IndexNom("tau"));
  Tgrandeur* a = grandeur(IndexNom("a"));
  // CalculExpression works from the current values, so each quantity in the derivative needs one
  // first.
  a->valeurCourante = 2;
  tau->valeurCourante = 0.5;
  t->valeurCourante = 1;
  const double d = CalculExpression(modelisation.derf[1][Param("tau")]);
  // The derivative of a·exp(-t/tau) by tau is a·exp(-t/tau)·t/tau², here 2·e⁻²/0.25, about 1.083.
  // By 1/tau it would be about -0.271, so a leftover inversion shows at once.
  EXPECT_NEAR(d, 2 * std::exp(-2) * 1 / 0.25, 1e-12);
}

TEST_F(LignesModele, MissingDataAtTheEndsMoveTheInterval) {
  Tpage& p = page();
  (*p.ValeurVar[y->indexG])[0] = NaN;
  (*p.ValeurVar[y->indexG])[20] = NaN;
  // The interval covers the empty end rows before the memo is compiled, because it is
  // DefinitModeles that pulls it in to 1 and 19.
  p.Debut[1] = 0;
  p.Fin[1] = 20;
  ASSERT_TRUE(Definit({"y(t)=a*t+b"}));
  EXPECT_EQ(p.Debut[1], 1);
  EXPECT_EQ(p.Fin[1], 19);
}

TEST_F(LignesModele, GreekAndPiAskOnceForRadians) {
  ASSERT_TRUE(Definit({"y(t)=A*cos(ω*t)", "y(t)=B*sin(2*pi*t/T)"}));
  // Both lines give a reason to ask, ω in one and pi in the other, yet the memo asks once. The
  // counter is never reset, so 1 after the next memo means no new request.
  EXPECT_EQ(hote.radian, 1);
  ASSERT_TRUE(Definit({"y(t)=a*t"}));
  EXPECT_EQ(hote.radian, 1);
}

TEST_F(LignesModele, BlankLinesAtTheEndsAreTakenAway) {
  ASSERT_TRUE(Definit({"", "", "y(t)=a*t", "", "", ""}));
  // Leading blanks all go, while one blank line is kept at the end. The model's line number
  // follows the shortened memo, from 2 to 0.
  EXPECT_EQ(hote.memo, (std::vector<std::string>{"y(t)=a*t", ""}));
  EXPECT_EQ(ctx().fonctionTheorique[1]->LigneMemo, 0);
}

TEST_F(LignesModele, DifferentialModelsAndSystems) {
  reglages().AjusteOrigine = true;
  ASSERT_TRUE(Definit({"y''=-w^2*y"}));
  EXPECT_TRUE(hote.equaDiffVisible);
  EXPECT_EQ(hote.hintEquaDiff.rfind(MsgInitialise, 0), 0u);
  EXPECT_TRUE(modelisation.IsModeleSysteme);
  // the sensitivity of y to its own initial value starts at 1
  const Tmodele& m = *ctx().fonctionTheorique[1];
  ASSERT_TRUE(m.calcul && m.calcul->varx);
  // With AjusteOrigine on, the initial value is itself a parameter, found under the name of its
  // variable. The check that follows keeps an unknown name from indexing derf.
  const int k0 = IndexParam(ParamNormal, IndexNom(m.calcul->varx->nom));
  ASSERT_GE(k0, 1);
  EXPECT_EQ(modelisation.derf[1][k0]->valeurGlb, 1);
  // The initial value does not depend on w, so this sensitivity starts from 0.
  EXPECT_EQ(modelisation.derf[1][Param("w")]->valeurGlb, 0);
  ASSERT_TRUE(Definit({"y(t)=a*t", "y'=-k*y"}));
  EXPECT_FALSE(modelisation.IsModeleSysteme);
}

TEST_F(LignesModele, GraphCheckAsksFromTheSecondBuild) {
  // The first graph shows z against t while the model gives y, so there is something to correct.
  // The first build leaves it alone, the second asks and changes it to y, and the third finds
  // nothing to ask; questions accumulate, so the total stays at 1.
  hote.graphes = {{{"t", "z"}}, {}, {}};
  ASSERT_TRUE(Definit({"y(t)=a*t+b"}));
  EXPECT_TRUE(dialoguesParDefaut().questions.empty());
  ASSERT_TRUE(Definit({"y(t)=a*t+b"}));
  ASSERT_EQ(dialoguesParDefaut().questions.size(), 1u);
  EXPECT_EQ(dialoguesParDefaut().questions[0], MsgModifGraphe);
  EXPECT_EQ(hote.graphes[0], (std::vector<TCoordonneeGraphe>{{"t", "y"}}));
  ASSERT_TRUE(Definit({"y(t)=a*t+b"}));
  EXPECT_EQ(dialoguesParDefaut().questions.size(), 1u);  // the graph shows the model now
}

TEST_F(LignesModele, MemoChangeAsksForAFit) {
  hote.memo = {"y(t)=a*t"};
  modelisation.MemoModeleChange();
  ASSERT_EQ(modelisation.Resultats.size(), 3u);
  EXPECT_EQ(modelisation.Resultats[0].texte, LigneOptimisation1);
  EXPECT_EQ(modelisation.Resultats[2].couleur, clRouge);
  EXPECT_TRUE(hote.majBtn);
  hote.memo = {"y=a"};
  // Neither DefinitModeles nor AjusteModeles runs in this test: the change of text alone brings up
  // the request for a fit, and here takes it away again.
  modelisation.MemoModeleChange();
  EXPECT_TRUE(modelisation.Resultats.empty());
  EXPECT_FALSE(hote.majBtn);
}

// Odd memos: one that does not read says so once and leaves no model; one that reads gives its model, which fits.
TEST_F(LignesModele, OddMemosSayWhatFails) {
  // The limits are covered too: 1e400 is beyond the range of a double but the line must still
  // read, while five ":=" curves beside one model are refused.
  const struct {
    std::vector<std::string> lignes;
    bool lu;
  } cas[] = {
      {{"="}, false},
      {{":="}, false},
      {{"y(t)=(((", "y(t)=a*t"}, false},
      {{"y(t)=1e400*a"}, true},
      {{"\x01\x02=\x03"}, false},
      {{"π=ω"}, false},
      {{"y(t)=a*t", ""}, true},
      {{"y[i]=y[i-1]*k"}, true},
      {{"y(t)=a*t", "y(t):=b*t", "y(t):=c", "y(t):=d", "y(t):=e", "y(t):=f"}, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.lignes.front());
    erreurs().clear();
    // Cleared for each memo, so that a true value below comes from this one and not from an
    // earlier failure.
    hote.majBtn = false;
    EXPECT_EQ(Definit(c.lignes), c.lu);
    if (c.lu) {
      EXPECT_TRUE(erreurs().empty());
      EXPECT_TRUE(modelisation.etatModele.contient(ModeleDefini));
    } else {
      ASSERT_EQ(erreurs().size(), 1u);
      EXPECT_FALSE(erreurs()[0].empty());
      EXPECT_TRUE(hote.majBtn);
      EXPECT_FALSE(modelisation.etatModele.contient(ModeleDefini));
    }
    // Runs after refused memos as well, so the fit must also return when no model is defined.
    modelisation.AjusteModeles(true);
  }
}

}  // namespace
