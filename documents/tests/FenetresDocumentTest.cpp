#include <gtest/gtest.h>

#include "documents/FenetresDocument.h"

namespace {
struct SectionTemoin : ISectionFenetre {
  bool AEcrire() const override { return true; }
  void EcritConfig(TFichierTexte&) override {}
  void LitConfig(TFichierTexte&) override {}
};
}  // namespace

TEST(FenetresDocument, TextesEnMemoireTantQueRienNEstEnregistre) {
  SetTextesDocument(nullptr);
  textesDocument().SetMemoGrandeurs({"y=2*x"});
  EXPECT_EQ(textesDocument().MemoGrandeurs(), std::vector<std::string>{"y=2*x"});
  TTextesDocumentMemoire fenetre;
  SetTextesDocument(&fenetre);
  EXPECT_TRUE(textesDocument().MemoGrandeurs().empty());
  textesDocument().SetMemoModeleGlb({"a"});
  EXPECT_TRUE(fenetre.FenetreModeleGlbExiste());
  SetTextesDocument(nullptr);  // the default comes back empty
  EXPECT_TRUE(textesDocument().MemoGrandeurs().empty());
}

TEST(FenetresDocument, SectionsEnregistreesPuisRetirees) {
  SectionTemoin temoin;
  EXPECT_EQ(SectionFenetre(TsectionFenetre::GrapheVar), nullptr);
  EnregistreSectionFenetre(TsectionFenetre::GrapheVar, &temoin);
  EXPECT_EQ(SectionFenetre(TsectionFenetre::GrapheVar), &temoin);
  EXPECT_EQ(SectionFenetre(TsectionFenetre::Euler), nullptr);
  EnregistreSectionFenetre(TsectionFenetre::GrapheVar, nullptr);
  EXPECT_EQ(SectionFenetre(TsectionFenetre::GrapheVar), nullptr);
}

TEST(FenetresDocument, GrapheDesVariablesEtIndicateurs) {
  SetGrapheVariabDocument(nullptr);
  grapheVariabDocument().SetAvecChi2(true);
  grapheVariabDocument().AjouteEquivalence(1, {});
  EXPECT_TRUE(grapheVariabDocument().AvecChi2());
  EXPECT_TRUE(grapheVariabDocument().Equivalences(1).empty());  // no window: no equivalence point kept
  TGrapheVariabMemoire fenetre;
  SetGrapheVariabDocument(&fenetre);
  EXPECT_FALSE(grapheVariabDocument().AvecChi2());
  SetGrapheVariabDocument(nullptr);
  EXPECT_FALSE(grapheVariabDocument().AvecChi2());  // the default comes back as new
  EXPECT_EQ(listeIndicateursDocument(), nullptr);
}
