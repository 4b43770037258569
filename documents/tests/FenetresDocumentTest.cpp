/*
 * Checks the global registrations that tie a document to its windows, then the text section that
 * stores a window's place. The first three tests register objects that live on their own stack, so
 * each ends by putting nullptr back before the object dies. The last two use no registration: one
 * parses text held in memory, the other writes a place to a temporary file and reads it back.
 */
#include <gtest/gtest.h>

#include "documents/FenetresDocument.h"
#include "fileio/FichierTexte.h"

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
  // The default held "y=2*x" before the window was registered, so an empty memo here proves that
  // the exchange dropped it.
  SetTextesDocument(nullptr);  // the default comes back empty
  EXPECT_TRUE(textesDocument().MemoGrandeurs().empty());
}

TEST(FenetresDocument, SectionsEnregistreesPuisRetirees) {
  SectionTemoin temoin;
  EXPECT_EQ(SectionFenetre(TsectionFenetre::GrapheVar), nullptr);
  EnregistreSectionFenetre(TsectionFenetre::GrapheVar, &temoin);
  EXPECT_EQ(SectionFenetre(TsectionFenetre::GrapheVar), &temoin);
  // A second key stays null, which shows that a registration fills its own slot and no other.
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

// The quantities window's place from a document: the reading stops on the first line after its sub-sections, or at
// the end of the file, whatever the counts and fields say.
TEST(FenetresDocument, PlaceDeLaFenetreDesGrandeurs) {
  struct Cas {
    const char* texte;
    bool trouvee;
    std::array<std::optional<int>, 5> champs;
    // What LigneLue must hold after the call: the first line left for the next reader, or an empty
    // string at the end of the file.
    const char* suivante;
  };
  const std::optional<int> x;
  // In the second case the count of 2 makes the first "&5 FENETRE" and its "7" plain content of
  // AUTRE, so the place comes from the second header.
  const Cas cas[] = {
      {"&5 FENETRE\r\n0\r\n20\r\n30\r\n400\r\n300\r\nsuite\r\n", true, {0, 20, 30, 400, 300}, "suite"},
      {"&2 AUTRE\r\n&5 FENETRE\r\n7\r\n&5 FENETRE\r\n2\r\n-5\r\n 8 \r\n1\r\n1\r\nfin\r\n", true,
       {2, -5, 8, 1, 1}, "fin"},
      // fields that are no integers are absent
      {"&5 FENETRE\r\n1,5\r\nabc\r\n\r\n99999999999\r\n12x\r\nsuite\r\n", true, {x, x, x, x, x}, "suite"},
      // a count larger than the file, a section cut short
      {"&999999999 AUTRE\r\na\r\nb\r\n", false, {}, ""},
      {"&5 FENETRE\r\n0\r\n20\r\n", true, {0, 20, x, x, x}, ""},
      {"pas une section\r\n", false, {}, "pas une section"},
  };
  for (const Cas& c : cas) {
    TFichierTexte f;
    f.OuvreTexte(c.texte);
    std::string l;
    // LitPlaceFenetre starts from a line already read, so the caller loads the first one.
    f.LitLigne(l);
    const std::optional<TplaceFenetre> place = LitPlaceFenetre(f);
    ASSERT_EQ(place.has_value(), c.trouvee) << c.texte;
    if (place) {
      EXPECT_EQ(place->champs, c.champs) << c.texte;
    }
    EXPECT_EQ(f.LigneLue, c.suivante) << c.texte;
  }
}

TEST(FenetresDocument, PlaceEcriteRelue) {
  TFichierTexte f;
  const std::string nom = ::testing::TempDir() + "place.txt";
  ASSERT_TRUE(f.OuvreEcriture(nom));
  EcritPlaceFenetre(f, 2, -10, 15, 640, 480);
  // Closing first puts the whole section on disk before the second object opens it.
  ASSERT_TRUE(f.Ferme());
  TFichierTexte g;
  ASSERT_TRUE(g.OuvreLecture(nom));
  std::string l;
  g.LitLigne(l);
  EXPECT_EQ(l, "&5 FENETRE");
  const auto place = LitPlaceFenetre(g);
  ASSERT_TRUE(place);
  EXPECT_EQ(place->champs, (std::array<std::optional<int>, 5>{2, -10, 15, 640, 480}));
}
