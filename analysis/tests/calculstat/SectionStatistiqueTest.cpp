// The statistics window's section of a kv3 document: the lines written, by hand, and what reading does with short,
// long and faulty sub-sections.
#include <gtest/gtest.h>

#include <string>

#include "calculstat/SectionStatistique.h"
#include "fileio/FichierTexte.h"

namespace {

// Writes the section to a file held in memory and hands back its text, so that lines can be
// compared byte by byte, line ends included.
std::string Ecrit(const TsectionStatistique& s) {
  TFichierTexte f;
  f.OuvreEcritureMemoire();
  EcritSectionStatistique(f, s);
  return f.PrendTexte();
}

// Reads from the first line; returns the line left for the document reader.
std::string Lit(const std::string& texte, TsectionStatistique& s) {
  TFichierTexte f;
  f.OuvreTexte(texte);
  std::string l;
  // The section reader takes up at the line already read, so the first one has to be loaded before
  // the call.
  f.LitLigne(l);
  LitSectionStatistique(f, s);
  return f.LigneLue;
}

}  // namespace

TEST(SectionStatistique, WrittenLinesWithAndWithoutThePlace) {
  TsectionStatistique s;
  s.nomStat = "µs";
  s.nomEffectif = "n";
  s.gauss = true;
  s.classe = 2;
  s.binomiale = true;
  // The number after & is the count of lines that follow in the sub-section. The five options are
  // Gauss, distribution, class mode, Poisson and binomial, here 1, 0, 2, 0, 1. The µ of the name
  // is written as the single byte B5; the escape ends there because s is not a hexadecimal digit.
  const std::string dix = "&1 X\r\n\xB5s\r\n&1 Y\r\nn\r\n&5 OPTIONS\r\n1\r\n0\r\n2\r\n0\r\n1\r\n";
  EXPECT_EQ(Ecrit(s), dix);
  s.avecPlace = true;
  // The order is state, top, left, width, height, the same as that of the lines written.
  s.place = {2, 10, 20, 640, 480};
  EXPECT_EQ(Ecrit(s), dix + "&5 FENETRE\r\n2\r\n10\r\n20\r\n640\r\n480\r\n");
}

TEST(SectionStatistique, ReadsBackWhatItWrote) {
  TsectionStatistique s;
  s.nomStat = "Δt";
  s.nomEffectif = "N°";
  s.gauss = s.distribution = s.poisson = true;
  s.classe = 4;
  s.avecPlace = true;
  s.place = {0, -5, 7, 300, 200};
  TsectionStatistique r;
  // The added line belongs to no sub-section, so the reader must stop on it and leave it as the
  // current line.
  EXPECT_EQ(Lit(Ecrit(s) + "£0 SUITE\r\n", r), "£0 SUITE");
  EXPECT_EQ(r.nomStat, s.nomStat);
  EXPECT_EQ(r.nomEffectif, s.nomEffectif);
  EXPECT_TRUE(r.gauss && r.distribution && r.poisson && !r.binomiale);
  EXPECT_EQ(r.classe, 4);
  // What is read goes to placeLue, apart from the place to be written, and it stays unset when the
  // section holds no place.
  ASSERT_TRUE(r.placeLue);
  EXPECT_EQ(r.placeLue->haut(), -5);
  EXPECT_EQ(r.placeLue->largeur(), 300);
}

TEST(SectionStatistique, ShortLongAndFaultySubSections) {
  // The fields after texte are the state expected once the text is read, and reste is the line on
  // which the reader stops.
  struct Cas {
    const char* nom;
    std::string texte;
    bool gauss, distribution, poisson, binomiale;
    int classe;
    std::string reste;
  };
  // the record starts with Poisson and binomial on and class mode 1
  const std::vector<Cas> cas = {
      {"three options", "&3 OPTIONS\r\n1\r\n0\r\n2\r\nfin\r\n", true, false, true, true, 2, "fin"},
      {"seven options, two skipped", "&7 OPTIONS\r\n1\r\n1\r\n3\r\n0\r\n0\r\n&9 Z\r\nx\r\nfin\r\n", true, true, false,
       false, 3, "fin"},
      {"class mode out of range", "&3 OPTIONS\r\n0\r\n1\r\n7\r\nfin\r\n", false, true, true, true, 1, "fin"},
      {"class mode not an integer", "&3 OPTIONS\r\n0\r\n1\r\n2.5\r\nfin\r\n", false, true, true, true, 1, "fin"},
      {"class mode negative", "&3 OPTIONS\r\n0\r\n1\r\n-1\r\nfin\r\n", false, true, true, true, 1, "fin"},
      {"unknown sub-section skipped by its count", "&2 AUTRE\r\n&1 X\r\n1\r\nfin\r\n", false, false, true, true, 1,
       "fin"},
      {"cut short by the end of the file", "&5 OPTIONS\r\n1\r\n1\r\n", true, true, true, true, 1, ""},
  };
  // In the seven-option case the two surplus lines are "&9 Z" and "x": they are skipped by the
  // count, although the first looks like a heading. With three options Poisson and binomial keep
  // their starting values, and a class mode of 7, 2.5 or -1 leaves the mode at 1. When the file
  // ends early, the options already read remain.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TsectionStatistique r;
    // Set to true, against the default, so that an option missing from the text can be told from
    // one read as 0.
    r.poisson = r.binomiale = true;
    r.classe = 1;
    EXPECT_EQ(Lit(c.texte, r), c.reste);
    EXPECT_EQ(r.gauss, c.gauss);
    EXPECT_EQ(r.distribution, c.distribution);
    EXPECT_EQ(r.poisson, c.poisson);
    EXPECT_EQ(r.binomiale, c.binomiale);
    EXPECT_EQ(r.classe, c.classe);
    // The skipped sub-section AUTRE contains the line "&1 X". Were it taken for a heading, the
    // name would become "1".
    EXPECT_TRUE(r.nomStat.empty());
  }
}

TEST(SectionStatistique, PlaceLinesThatAreNoIntegersAreAbsent) {
  TsectionStatistique r;
  // Each line is judged alone and keeps its position: "haut" is no number and 99999999999 does not
  // fit a 32-bit integer, so the top and the width are absent while the left still gets 3. Spaces
  // around 40 are accepted.
  EXPECT_EQ(Lit("&5 FENETRE\r\n1\r\nhaut\r\n3\r\n99999999999\r\n 40 \r\nfin\r\n", r), "fin");
  ASSERT_TRUE(r.placeLue);
  EXPECT_EQ(r.placeLue->etat(), 1);
  EXPECT_FALSE(r.placeLue->haut());
  EXPECT_EQ(r.placeLue->gauche(), 3);
  EXPECT_FALSE(r.placeLue->largeur());
  EXPECT_EQ(r.placeLue->hauteur(), 40);
}
