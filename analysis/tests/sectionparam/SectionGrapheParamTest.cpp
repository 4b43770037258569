// The parameters graph's kv3 section as a plain record: round trip, the order in which list kinds are recognised,
// long lists, and damaged input that must neither stop the reading nor write outside the six settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fileio/FichierTexte.h"
#include "sectionparam/SectionGrapheParam.h"

using namespace sectiongp;

namespace {

// Reads the lines (then the next section of the document) into s; the line left current.
std::string Lit(const std::vector<std::string>& lignes, TsectionGrapheParam& s) {
  std::string t;
  for (const auto& l : lignes) t += l + "\r\n";
  t += "\xA3" "0 FIN\r\n";
  TFichierTexte f;
  f.OuvreTexte(t);
  std::string l;
  f.LitLigneAnsi(l);
  LitSection(f, s);
  return f.LigneLue;
}

std::string Ecrit(const TsectionGrapheParam& s) {
  TFichierTexte f;
  f.OuvreEcritureMemoire();
  EcritSection(f, s);
  return f.PrendTexte();
}

TsectionGrapheParam SixOrdonnees() {
  TsectionGrapheParam s;
  s.NbreOrdonnee = 6;
  const char* noms[] = {"", "k", "α", "m2", "τ", "b", "c"};
  for (int i = 1; i <= 6; ++i) {
    s.ordonnee[i].nomX = "m";
    s.ordonnee[i].nomY = noms[i];
    s.ordonnee[i].iMonde = i <= 3 ? i : 1;
  }
  return s;
}

}  // namespace

TEST(SectionGrapheParam, AllerRetourAvecEtSansPlace) {
  for (bool place : {false, true}) {
    TsectionGrapheParam ecrite = SixOrdonnees();
    if (place) ecrite.place = Tplace{2, 15, 25, 640, 300};
    const std::string texte = Ecrit(ecrite);
    EXPECT_EQ(texte.find("FENETRE") != std::string::npos, place);
    // the Greek names go through the document's 8-bit table, one byte each
    EXPECT_NE(texte.find("\r\n\x80\r\n"), std::string::npos);
    TFichierTexte f;
    f.OuvreTexte(texte + "\xA3" "0 FIN\r\n");
    std::string l;
    f.LitLigne(l);
    TsectionGrapheParam lue;
    LitSection(f, lue);
    EXPECT_EQ(f.LigneLue, "£0 FIN");
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(lue.ordonnee[i], ecrite.ordonnee[i]) << i;
    EXPECT_EQ(lue.place, ecrite.place);
  }
}

TEST(SectionGrapheParam, ListesReconnuesEtBornees) {
  struct Cas {
    const char* nom;
    std::vector<std::string> lignes;
    std::vector<std::string> nomsY;  // settings 1..6 afterwards
    std::vector<int> mondes;
  } cas[] = {
      // "FENETRE" before "MONDE" before "Y" before "X": a header naming several kinds is the first of them
      {"ordre", {"&1 XY", "k", "&1 X MONDE", "3", "&5 FENETRE Y", "0", "1", "2", "3", "4"},
       {"k", "", "", "", "", ""}, {3, 1, 1, 1, 1, 1}},
      // eight names: the first six kept, the other two skipped by the count
      {"long", {"&8 Y", "a", "b", "c", "d", "e", "f", "g", "h", "&1 MONDE", "2"},
       {"a", "b", "c", "d", "e", "f"}, {2, 1, 1, 1, 1, 1}},
      // worlds outside 1..10 or not numbers keep the previous world
      {"mondes", {"&4 MONDE", "0", "11", "deux", "10"}, {"", "", "", "", "", ""}, {1, 1, 1, 10, 1, 1}},
      // an unknown list is skipped by its count, a list without count has none
      {"inconnue", {"&2 COULEUR", "Y", "X", "&Y", "&1 Y", "z"}, {"z", "", "", "", "", ""}, {1, 1, 1, 1, 1, 1}},
  };
  for (const Cas& c : cas) {
    TsectionGrapheParam s;
    EXPECT_EQ(Lit(c.lignes, s), "£0 FIN") << c.nom;
    for (int i = 1; i <= 6; ++i) {
      EXPECT_EQ(s.ordonnee[i].nomY, c.nomsY[i - 1]) << c.nom << " " << i;
      EXPECT_EQ(s.ordonnee[i].iMonde, c.mondes[i - 1]) << c.nom << " " << i;
    }
  }
}

TEST(SectionGrapheParam, FenetreEndommageeEtFinDeFichier) {
  // a place that does not read whole is not taken
  TsectionGrapheParam s;
  Lit({"&5 FENETRE", "0", "1", "x", "3", "4"}, s);
  EXPECT_FALSE(s.place);
  Lit({"&5 FENETRE", "1", "-20", "30", "400", "250"}, s);
  EXPECT_EQ(s.place, (Tplace{1, -20, 30, 400, 250}));
  // a section cut short by the end of the file stops there
  TFichierTexte f;
  f.OuvreTexte("&6 Y\r\nk\r\nm");
  std::string l;
  f.LitLigne(l);
  TsectionGrapheParam t;
  LitSection(f, t);
  EXPECT_EQ(t.ordonnee[1].nomY, "k");
  EXPECT_EQ(t.ordonnee[2].nomY, "m");
  EXPECT_TRUE(f.FinFichier);
}
