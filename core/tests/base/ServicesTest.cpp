/*
 * Checks the replaceable services and the settings, both reached through global accessors: what
 * the default in-memory fakes record, what the two reset functions put back, and that the same
 * seed gives the same random number again.
 */
#include <gtest/gtest.h>

#include "base/Reglages.h"
#include "base/Services.h"

TEST(Services, FakesRecordAndResetRestoresDefaults) {
  resetServices();
  EnvoieMaj(majTri);
  AfficheErreur("Unité incorrecte");
  // One answer is given for two questions: the first OuiNon takes the false, the second finds none
  // left and gets true.
  dialoguesParDefaut().reponses = {false};
  EXPECT_FALSE(OuiNon("Effacer ?"));
  EXPECT_TRUE(OuiNon("Encore ?"));
  ASSERT_EQ(notifieurParDefaut().recus.size(), 1u);
  EXPECT_EQ(notifieurParDefaut().recus[0].first, majTri);
  EXPECT_EQ(dialoguesParDefaut().erreurs.front(), "Unité incorrecte");

  TDialoguesMemoire autre;
  services().dialogues = &autre;
  AfficheErreur("x");
  EXPECT_EQ(autre.erreurs.size(), 1u);
  resetServices();
  EXPECT_EQ(services().dialogues, &dialoguesParDefaut());
  EXPECT_TRUE(dialoguesParDefaut().erreurs.empty());
}

TEST(Services, RandomSourceRepeatsAfterSeeding) {
  resetServices();
  services().aleatoire->Graine(42);
  double a = services().aleatoire->Uniforme();
  services().aleatoire->Graine(42);
  EXPECT_EQ(a, services().aleatoire->Uniforme());
  EXPECT_GE(a, 0.0);
  EXPECT_LT(a, 1.0);
}

TEST(Reglages, ResetRestoresDefaults) {
  reglages().AngleEnDegre = false;
  reglages().ChiffresSignif = 7;
  resetReglages();
  EXPECT_TRUE(reglages().AngleEnDegre);
  EXPECT_EQ(reglages().ChiffresSignif, 4);
}
