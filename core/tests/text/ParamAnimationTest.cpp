/*
 * Checks the parameters of an animation in two respects: how sliderMaxValue turns a range and step
 * into a slider count, and how a section of a data file is written and read back. sliderMaxValue
 * also repairs the object's bounds and step, so the tests look at the fields after the call. The
 * file tests use FichierLignes, a list of lines with a read position, in place of a real file
 * object. One of them also sends the text through a file on disk.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string_view>
#include <vector>

#include "fileio/Fichiers.h"
#include "text/FormatNombre.h"
#include "text/LectureNombre.h"
#include "text/ParamAnimation.h"

namespace {

TEST(ParamAnimation, Init) {
  TparamAnimation p;
  EXPECT_TRUE(p.nomA.empty());
  EXPECT_EQ(p.codeA, 255);
  EXPECT_TRUE(std::isnan(p.ValeurA) && std::isnan(p.DebutA) && std::isnan(p.FinA) && std::isnan(p.PasA));
  EXPECT_FALSE(p.Active || p.VariationLog || p.Ainitialiser);
}

TEST(ParamAnimation, SliderMaxValue) {
  // A linear count is the width divided by the step; in log mode the step is a factor, so 1 to
  // 1000 by 10 makes 3. A zero or undefined step gives 16 steps. Above 8192 the count is capped
  // and the step widened to keep the bounds. Below 2 the end moves to twice the start: 5 to 5.1
  // becomes 5 to 10 in two steps of 5, and a start of 0 is first replaced by 1e-9.
  struct Cas { const char* nom; bool log; double debut, fin, pas; int pas_attendus; double debutA, finA, pasA; };
  const double nan = std::nan("");
  const Cas cas[] = {
      {"0,0,0", false, 0, 0, 0, 16, 0, 1, 0.0625},
      {"pas nul", false, 0, 8, 0, 16, 0, 8, 0.5},
      {"ordinaire", false, 0, 10, 1, 10, 0, 10, 1},
      {"trop de pas", false, 0, 1e6, 1, 8192, 0, 1e6, 1e6 / 8192},
      {"moins de 2", false, 5, 5.1, 1, 2, 5, 10, 5},
      {"debut nul", false, 0, 0.1, 1, 2, 1e-9, 2e-9, 1e-9},
      {"indefini", false, nan, nan, nan, 16, 0, 1, 0.0625},
      {"log ordinaire", true, 1, 1000, 10, 3, 1, 1000, 10},
      {"log debut nul", true, 0, 10, 2, 16, 1, 10, std::pow(10.0, 1.0 / 16)},
      {"log bornes egales", true, 2, 2, 1, 16, 2, 20, std::pow(10.0, 1.0 / 16)},
      {"log indefini", true, nan, nan, nan, 16, 1, 10, std::pow(10.0, 1.0 / 16)},
      {"log facteur < 1", true, 1, 100, 0.5, 2, 1, 2, std::sqrt(2.0)},
  };
  for (const Cas& c : cas) {
    TparamAnimation p;
    p.VariationLog = c.log;
    p.DebutA = c.debut;
    p.FinA = c.fin;
    p.PasA = c.pas;
    EXPECT_EQ(p.sliderMaxValue(), c.pas_attendus) << c.nom;
    EXPECT_DOUBLE_EQ(p.DebutA, c.debutA) << c.nom;
    EXPECT_DOUBLE_EQ(p.FinA, c.finA) << c.nom;
    EXPECT_DOUBLE_EQ(p.PasA, c.pasA) << c.nom;
  }
}

TEST(ParamAnimation, LogTropDePas) {
  TparamAnimation p;
  p.VariationLog = true;
  p.DebutA = 1;
  p.FinA = 1e9;
  // This factor would need about 207000 steps to cover nine decades. After the cap, 8192
  // applications of the new factor must still reach 1e9.
  p.PasA = 1.0001;
  EXPECT_EQ(p.sliderMaxValue(), 8192);
  EXPECT_NEAR(std::log10(p.PasA) * 8192, 9.0, 1e-9);
}

// Whatever the range, the count stays within what a slider takes and the range comes back usable.
TEST(ParamAnimation, ToujoursEntre2Et8192) {
  // The 13 values are tried as start, end and step in both modes, 4394 combinations, including
  // reversed bounds, infinities and NaN.
  const double v[] = {-1e300, -5, -1, -1e-12, 0, 1e-12, 0.5, 1, 3, 1e300, INFINITY, -INFINITY, NAN};
  for (bool log : {false, true})
    for (double d : v)
      for (double f : v)
        for (double s : v) {
          // A new object is needed for each combination, because the call rewrites the fields.
          TparamAnimation p;
          p.VariationLog = log;
          p.DebutA = d;
          p.FinA = f;
          p.PasA = s;
          int n = p.sliderMaxValue();
          EXPECT_GE(n, 2);
          EXPECT_LE(n, 8192);
        }
}

}  // namespace

namespace {

// Lines of a data file kept in memory, saved and read back with the program's file routines.
struct FichierLignes {
  std::vector<std::string> lignes;
  size_t pos = 0;
  void EcritReel(double x) { lignes.push_back(FloatToStrPoint(x)); }
  void EcritLigneAnsi(std::string_view t) { lignes.emplace_back(t); }
  void EcritEntier(long long n) { lignes.push_back(std::to_string(n)); }
  // Past the end an empty line is returned and pos stays put, so pos counts the lines really
  // taken.
  void LitLigne(std::string& t) { t = pos < lignes.size() ? lignes[pos++] : std::string(); }
  void LitLigneAnsi(std::string& t) { LitLigne(t); }
  // The default replaces just the three words FloatToStrPoint writes for non-finite values. Other
  // unreadable text comes back as NaN, so a damaged line stays distinct from an undefined value.
  double LitReelDefaut(double defaut) {
    std::string t;
    LitLigne(t);
    if (t == "NAN" || t == "INF" || t == "-INF") return defaut;
    return StrToFloatPoint(t);
  }
};

TEST(ParamAnimation, FichierAllerRetour) {
  // mkdtemp overwrites the XXXXXX in place, so the path must be a writable array and not a pointer
  // to a literal.
  char modele[] = "/tmp/vexanimXXXXXX";
  ASSERT_NE(mkdtemp(modele), nullptr);
  const std::string fichier = std::string(modele) + "/anim.txt";

  TparamAnimation p;
  p.nomA = "ω₀";
  p.codeA = 12;
  // Values such as 0.1 and 1/3 have no exact binary form, so the strict equalities below hold only
  // if the text keeps enough digits.
  p.DebutA = 0.1;
  p.FinA = 2.5e-3 * 1000;
  p.PasA = 1.0 / 3;
  p.ValeurA = 0.7;
  p.Active = true;
  p.VariationLog = false;
  FichierLignes ecrit;
  p.ecritFichier(ecrit);
  ASSERT_EQ(ecrit.lignes.size(), 7u);
  std::string texte;
  for (const std::string& l : ecrit.lignes) texte += l + "\r\n";
  ASSERT_TRUE(EcritFichierAtomique(fichier, texte));

  FichierLignes lu;
  std::string relu = *LitFichierEntier(fichier);
  // Cuts at each CRLF; the final one closes the last line and adds no empty line after it.
  for (size_t d = 0, f; (f = relu.find("\r\n", d)) != std::string::npos; d = f + 2)
    lu.lignes.push_back(relu.substr(d, f - d));
  TparamAnimation q;
  q.litFichier(lu, 7);
  EXPECT_EQ(q.nomA, p.nomA);
  EXPECT_EQ(q.PasA, p.PasA);
  EXPECT_EQ(q.DebutA, p.DebutA);
  EXPECT_EQ(q.FinA, p.FinA);
  EXPECT_EQ(q.ValeurA, p.ValeurA);
  EXPECT_TRUE(q.Active);
  EXPECT_FALSE(q.VariationLog);
  EXPECT_EQ(q.codeA, 255);  // the code is found again from the name
  std::filesystem::remove_all(modele);
}

TEST(ParamAnimation, LectureDefautsEtSection) {
  struct Cas {
    const char* nom;
    std::vector<std::string> lignes;
    int n;
    double pas, debut, fin, valeur;
    bool actif, log;
    size_t lues;
  };
  // The lines are step, name, start, end, active, log, then the value. Reversed bounds are swapped
  // and a negative step loses its sign. A section of six lines has no value line, and the value
  // then takes the start. Lines beyond the seventh are read and ignored, so that the next section
  // starts in the right place.
  const Cas cas[] = {
      {"bornes inversees, pas negatif", {"-0.5", "k", "10", "2", "1", "0", "4", "x", "y"}, 9, 0.5, 2, 10, 4, true,
       false, 9},
      {"valeurs absentes", {"INF", "k", "NAN", "-INF", "2", "-1", "INF"}, 7, 1, 0, 16, 0, true, false, 7},
      {"ancienne section a 6 lignes", {"2", "k", "1", "5", "0", "1"}, 6, 2, 1, 5, 1, false, true, 6},
      {"illisibles", {"abc", "k", "1,5", "", " 3", "+2"}, 6, NAN, 1.5, NAN, 1.5, true, true, 6},
  };
  for (const Cas& c : cas) {
    FichierLignes f;
    f.lignes = c.lignes;
    // An extra line stands for the next section: pos must stop before it, at exactly n lines.
    f.lignes.push_back("suite");
    TparamAnimation p;
    p.litFichier(f, c.n);
    // NaN differs from itself under ==, so two NaN are counted as equal here.
    auto meme = [](double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; };
    EXPECT_TRUE(meme(p.PasA, c.pas)) << c.nom << " " << p.PasA;
    EXPECT_TRUE(meme(p.DebutA, c.debut)) << c.nom << " " << p.DebutA;
    EXPECT_TRUE(meme(p.FinA, c.fin)) << c.nom << " " << p.FinA;
    EXPECT_TRUE(meme(p.ValeurA, c.valeur)) << c.nom << " " << p.ValeurA;
    EXPECT_EQ(p.Active, c.actif) << c.nom;
    EXPECT_EQ(p.VariationLog, c.log) << c.nom;
    EXPECT_EQ(f.pos, c.lues) << c.nom;
    EXPECT_EQ(p.nomA, "k");
  }
}

}  // namespace
