// The Fourier window's kv3 section as a plain record: the written layout against a text written by hand, round
// trips, short and damaged sub-sections, values out of their range.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "fileio/FichierTexte.h"
#include "section/SectionFourier.h"

using namespace sectionfft;

namespace {

// Annotations as lines of text; a line "casse" makes its annotation unreadable.
class TdessinsTexte : public IDessinsFourier {
public:
  // One entry per annotation, one string per line. It is the source when writing and receives the
  // result when reading.
  std::vector<std::vector<std::string>> dessins;
  int NbreDessins() const override { return static_cast<int>(dessins.size()); }
  // This count ends up in the header, so it must equal the number of lines EcritDessin writes.
  int NbreDataDessin(int k) const override { return static_cast<int>(dessins[static_cast<size_t>(k)].size()); }
  // Writes the body only; the "&n DESSIN" header comes from EcritSection.
  void EcritDessin(TFichierTexte& f, int k) const override {
    for (const auto& l : dessins[static_cast<size_t>(k)]) f.EcritLigneAnsi(l);
  }
  // The header is the current line on entry and gives the number of lines to read. The annotation
  // is stored only once complete, so a failure leaves dessins unchanged.
  bool LitDessin(TFichierTexte& bloc) override {
    std::vector<std::string> d;
    const int n = NbreItemSection(bloc.LigneLue);
    std::string l;
    for (int i = 0; i < n; ++i) {
      bloc.LitLigneAnsi(l);
      // The end of the file is tested after each read, because a header can announce more lines
      // than remain.
      if (bloc.FinFichier || l == "casse") return false;
      d.push_back(l);
    }
    dessins.push_back(d);
    return true;
  }
};

std::string Texte(const std::vector<std::string>& lignes) {
  std::string t;
  for (const auto& l : lignes) t += l + "\r\n";
  return t;
}

// Reads the lines followed by the next section; the line left current.
std::string Lit(const std::vector<std::string>& lignes, TsectionFourier& s, IDessinsFourier* d = nullptr) {
  TFichierTexte f;
  f.OuvreTexte(Texte(lignes) + "\xA3" "0 FIN\r\n");
  std::string l;
  // LitSection works from the current line, so the first header has to be loaded beforehand.
  f.LitLigneAnsi(l);
  LitSection(f, s, d);
  // Callers compare this with the closing line to prove that the read neither stopped early nor
  // ran into the next section.
  return f.LigneLue;
}

std::string Ecrit(const TsectionFourier& s, const IDessinsFourier* d = nullptr) {
  TFichierTexte f;
  f.OuvreEcritureMemoire();
  EcritSection(f, s, d);
  return f.PrendTexte();
}

// The options sub-section with its first n lines.
std::vector<std::string> Options(int n) {
  // The order is fixed, since options have no names in the file and are known only by their rank:
  // the 6th is the precision per mille, the 14th DecadedB, the 18th FreqSonMax.
  const std::vector<std::string> toutes = {"1", "3", "0", " 1.00000000000000E-0004", "4096", "20", "1", "1", "1", "2",
                                           "1", "0", "150", "3", "7", " 5.00000000000000E-0002", "2",
                                           " 4.00000000000000E+0003"};
  std::vector<std::string> r = {"&" + std::to_string(n) + " OPTIONS"};
  // n must lie between 0 and 18, or the range would run past the list.
  r.insert(r.end(), toutes.begin(), toutes.begin() + n);
  return r;
}

// The first list is taken by value, so the caller's own list is left as it was.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(SectionFourier, LayoutWrittenAsTheTableSays) {
  TsectionFourier s;
  // The second name is two bytes in memory as UTF-8 but the single byte 8E in the file, so the
  // comparison also covers the conversion.
  s.ListeY = {"y", "\xCF\x83"};  // σ
  s.nomFrequence = "f";
  s.superposePage = true;
  s.graduation = 3;
  s.MinidB = 1e-6;
  s.nbreLignes = 8192;
  // Stored per mille as a whole number: 0.005 is written "5".
  s.PrecisionFFT = 0.005;
  s.enveloppeSpectre = true;
  s.ordonneeFFT = 2;
  s.temps = true;
  s.hauteurTemps = 120;
  s.DecadedB = 2;
  s.NbreHarmAff = 10;
  s.PasSonAff = 0.03;
  s.PasSonCalcul = 1;
  s.FreqSonMax = 11000;
  // The first field only says that a place exists. It is not written; the five numbers after it
  // are.
  s.place = {true, 0, 10, 20, 640, 480};
  TdessinsTexte d;
  d.dessins = {{"a", "b", "c"}, {"t"}};
  // by hand: k + 1 + 2 + 19 lines, the annotations with their headers, then 6 window lines
  const std::string attendu = Texte({"&2 Y", "y", "\x8E", "&1 F", "f", "&18 OPTIONS", "1", "3", "0",
                                     " 1.00000000000000E-0006", "8192", "5", "1", "0", "0", "2", "0", "1", "120", "2",
                                     "10", " 3.00000000000000E-0002", "1", " 1.10000000000000E+0004", "&3 DESSIN", "a",
                                     "b", "c", "&1 DESSIN", "t", "&5 FENETRE", "0", "10", "20", "640", "480"});
  EXPECT_EQ(Ecrit(s, &d), attendu);
  // read back whole
  TsectionFourier lu;
  TdessinsTexte dl;
  // Texte adds a line ending to each entry, so the final CR LF is removed here; otherwise an empty
  // line would come before the closing one.
  EXPECT_EQ(Lit({attendu.substr(0, attendu.size() - 2)}, lu, &dl), "\xC2\xA3" "0 FIN");
  EXPECT_EQ(lu.ListeY, s.ListeY);
  EXPECT_EQ(lu.nomFrequence, "f");
  EXPECT_TRUE(lu.superposePage);
  EXPECT_EQ(lu.graduation, 3);
  EXPECT_DOUBLE_EQ(lu.MinidB, 1e-6);
  EXPECT_DOUBLE_EQ(lu.PrecisionFFT, 0.005);
  EXPECT_TRUE(lu.enveloppeSpectre);
  EXPECT_EQ(lu.ordonneeFFT, 2);
  EXPECT_EQ(lu.hauteurTemps, 120);
  EXPECT_EQ(lu.DecadedB, 2);
  EXPECT_DOUBLE_EQ(lu.PasSonAff, 0.03);
  EXPECT_DOUBLE_EQ(lu.FreqSonMax, 11000);
  EXPECT_TRUE(lu.place.present);
  EXPECT_EQ(lu.place.largeur, 640);
  EXPECT_EQ(lu.place.hauteur, 480);
  EXPECT_EQ(dl.dessins, d.dessins);
}

TEST(SectionFourier, NothingWrittenWithoutQuantities) {
  TsectionFourier s;
  // Even a place to save does not bring out a section when ListeY is empty.
  s.place.present = true;
  EXPECT_EQ(Ecrit(s), "");
}

TEST(SectionFourier, ShortAndLongSubSections) {
  struct Cas {
    const char* nom;
    std::vector<std::string> lignes;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*verifie)(const TsectionFourier&);
  };
  const Cas cas[] = {
      {"precision 2 per mille counts as 10", {"&6 OPTIONS", "0", "0", "0", "1e-6", "100", "2"},
       [](const TsectionFourier& s) { EXPECT_DOUBLE_EQ(s.PrecisionFFT, 0.010); }},
      {"14 options leave the last four", Options(14),
       [](const TsectionFourier& s) {
         EXPECT_EQ(s.DecadedB, 3);
         EXPECT_TRUE(s.enveloppeSpectre);
         EXPECT_EQ(s.hauteurTemps, 150);
         EXPECT_EQ(s.NbreHarmAff, 10);
         EXPECT_DOUBLE_EQ(s.PasSonAff, 0.03);
         EXPECT_EQ(s.PasSonCalcul, 1);
         EXPECT_DOUBLE_EQ(s.FreqSonMax, 11000);
       }},
      {"all 18", Options(18),
       [](const TsectionFourier& s) {
         EXPECT_TRUE(s.superposePage);
         EXPECT_EQ(s.graduation, 3);
         EXPECT_DOUBLE_EQ(s.MinidB, 1e-4);
         // The 6th line holds "20", hence 20 / 1000.
         EXPECT_DOUBLE_EQ(s.PrecisionFFT, 0.020);
         EXPECT_TRUE(s.sonagramme);
         EXPECT_TRUE(s.OptimiseNbreHarm);
         EXPECT_EQ(s.ordonneeFFT, 2);
         EXPECT_TRUE(s.ContinuInclus);
         EXPECT_FALSE(s.temps);
         EXPECT_EQ(s.NbreHarmAff, 7);
         EXPECT_DOUBLE_EQ(s.PasSonAff, 0.05);
         EXPECT_EQ(s.PasSonCalcul, 2);
         EXPECT_DOUBLE_EQ(s.FreqSonMax, 4000);
       }},
      {"option 17 written 5 reads 3",
       {"&18 OPTIONS", "0", "0", "0", "1e-6", "100", "5", "0", "0", "0", "0", "0", "1", "0", "0", "10", "0.03", "5",
        "11000"},
       [](const TsectionFourier& s) { EXPECT_EQ(s.PasSonCalcul, 3); }},
      {"lines beyond 18 skipped",
       [] {
         auto v = Options(18);
         // Only the announced count changes. The two "9" lines appended below make up the 20, and
         // "&1 F" must still be recognised after them.
         v[0] = "&20 OPTIONS";
         return v;
       }() + std::vector<std::string>{"9", "9", "&1 F", "g"},
       [](const TsectionFourier& s) {
         EXPECT_DOUBLE_EQ(s.FreqSonMax, 4000);
         EXPECT_EQ(s.nomFrequence, "g");
       }},
      {"eight names keep six", {"&8 Y", "a", "b", "c", "d", "e", "f", "g", "h"},
       [](const TsectionFourier& s) { EXPECT_EQ(s.ListeY, (std::vector<std::string>{"a", "b", "c", "d", "e", "f"})); }},
      {"unknown and memo sub-sections skipped by count", {"&2 AUTRE", "&1 F", "x", "&1 MEMO", "&1 F", "&1 F", "nu"},
       [](const TsectionFourier& s) {
         // The "&1 F" lines inside the skipped blocks count as content: "&2 AUTRE" swallows "&1 F"
         // and "x", and "&1 MEMO" swallows the next "&1 F". Only the last one is a real header.
         EXPECT_EQ(s.nomFrequence, "nu");
         // The unknown block is counted, the memo is not.
         EXPECT_EQ(s.blocsSautes, 1);
       }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TsectionFourier s;
    // An earlier name shows that a Y block replaces the list: the case with eight names expects
    // "a" to "f" without "old".
    s.ListeY = {"old"};
    s.FreqSonMax = 11000;
    EXPECT_EQ(Lit(c.lignes, s), "\xC2\xA3" "0 FIN");
    c.verifie(s);
  }
}

// Out-of-range values are ignored, the value before them kept; the place only when whole and sensible.
TEST(SectionFourier, ValuesOutOfRangeKeepTheCurrentOnes) {
  // Valid starting values, so that a rejected line can be told from one that was applied.
  TsectionFourier s;
  s.graduation = 1;
  s.ordonneeFFT = 1;
  s.DecadedB = 2;
  s.NbreHarmAff = 5;
  s.hauteurTemps = 80;
  s.MinidB = 1e-5;
  s.PasSonAff = 0.02;
  s.FreqSonMax = 5000;
  s.PrecisionFFT = 0.004;
  const std::vector<std::string> lignes = {
      "&18 OPTIONS", "x", "7", "0", "-1", "oui", "5000", "0", "0", "0", "3", "0", "1", "-4", "99", "1000",
      "nan", "x", "-2", "&5 FENETRE", "5", "0", "0", "100", "100", "&5 FENETRE", "0", "0", "0", "100", "large"};
  EXPECT_EQ(Lit(lignes, s), "\xC2\xA3" "0 FIN");
  EXPECT_EQ(s.graduation, 1);
  // The 10th line holds 3, which is refused, whereas 2 is accepted in the tests above.
  EXPECT_EQ(s.ordonneeFFT, 1);
  EXPECT_EQ(s.DecadedB, 2);
  EXPECT_EQ(s.NbreHarmAff, 5);
  EXPECT_EQ(s.hauteurTemps, 80);
  EXPECT_DOUBLE_EQ(s.MinidB, 1e-5);
  // 5000 per mille is refused and the old precision stays, whereas 2 per mille is raised to 0.010
  // in the previous test.
  EXPECT_DOUBLE_EQ(s.PrecisionFFT, 0.004);
  EXPECT_DOUBLE_EQ(s.PasSonAff, 0.02);
  // This field was not set above, so the unreadable "x" must leave its default.
  EXPECT_EQ(s.PasSonCalcul, 1);
  EXPECT_DOUBLE_EQ(s.FreqSonMax, 5000);
  // The first place block is refused for its leading 5, the second because "large" is not a
  // number. Neither may leave a partly filled place marked as present.
  EXPECT_FALSE(s.place.present);
}

TEST(SectionFourier, DamagedAnnotationsDroppedAndTheReadGoesOn) {
  TsectionFourier s;
  TdessinsTexte d;
  EXPECT_EQ(Lit({"&2 DESSIN", "a", "casse", "&1 DESSIN", "b", "&1 DESSIN", "c", "&1 F", "g"}, s, &d),
            "\xC2\xA3" "0 FIN");
  EXPECT_EQ(s.blocsEndommages, 1);
  // The "a" read before the damage is not kept, and the sound annotations stay in file order.
  EXPECT_EQ(d.dessins, (std::vector<std::vector<std::string>>{{"b"}, {"c"}}));
  EXPECT_EQ(s.nomFrequence, "g");
  // without anyone to read them, they are skipped
  TsectionFourier t;
  EXPECT_EQ(Lit({"&1 DESSIN", "a", "&1 F", "g"}, t), "\xC2\xA3" "0 FIN");
  // With no reader given, the annotation counts as a skipped block, not a damaged one.
  EXPECT_EQ(t.blocsSautes, 1);
  EXPECT_EQ(t.nomFrequence, "g");
}

// A count beyond the end of the file: the read stops there, with no line left that begins with "&".
TEST(SectionFourier, TruncatedFile) {
  // Each header promises more lines than follow, for example 30 options with only two present. The
  // last text also lacks its final line ending.
  for (const std::string& texte : {std::string("&30 OPTIONS\r\n1\r\n2\r\n"), std::string("&9 Y\r\na\r\n"),
                                   std::string("&5 DESSIN\r\nx\r\n"), std::string("&5 FENETRE\r\n1")}) {
    SCOPED_TRACE(texte);
    TFichierTexte f;
    f.OuvreTexte(texte);
    std::string l;
    f.LitLigneAnsi(l);
    TsectionFourier s;
    TdessinsTexte d;
    LitSection(f, s, &d);
    // The empty test comes first because front() on an empty string is undefined.
    EXPECT_TRUE(f.LigneLue.empty() || f.LigneLue.front() != '&');
    // One window line out of five is not enough to make a place.
    EXPECT_FALSE(s.place.present);
  }
}

}  // namespace
