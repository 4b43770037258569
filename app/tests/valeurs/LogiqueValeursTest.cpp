/*
 * Checks the calculations behind the values window without opening one: memo tidying, simulation
 * bounds, column fills, editable columns, display prefixes, automatic increment and accepted keys.
 * Pages, quantities, loops and the DataModif flag are global, so the fixture resets them around
 * each test, and loops whose cases need a fresh simulation page call SetUp() again. Most tests run
 * a table of cases through one function. The fills, the compiled definitions and the default
 * number format are instead compared with values read from a reference file, which is loaded on
 * first use and then shared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "app/valeurs/GrillesValeurs.h"
#include "app/valeurs/LogiqueValeurs.h"
#include "base/Reglages.h"
#include "calc/Recalcul.h"
#include "data/TableGrandeurs.h"
#include "formula/Boucles.h"
#include "calc/Definitions.h"
#include "data/Liaison.h"
#include "text/FormatNombre.h"
#include "text/LectureNombre.h"

namespace {

// References computed with numpy by tests/ref/references.py: set -> row -> value, and the %.4g texts.
struct References {
  // Keyed by row number because only chosen rows of a column are stored; a set missing from the
  // file makes at() throw, so the test fails instead of comparing nothing.
  std::map<std::string, std::map<int, double>> valeurs;
  std::vector<std::pair<double, std::string>> g4;
  // Each line has three words. After "g4" come a number and its text; after another name come a
  // row and its value. A file that cannot be opened leaves both containers empty.
  References() {
    std::ifstream f(VEX_SOURCE_DIR "/app/tests/ref/references.txt");
    std::string ligne;
    while (std::getline(f, ligne)) {
      std::istringstream l(ligne);
      std::string nom, a, b;
      l >> nom >> a >> b;
      // The file uses decimal points, hence StrToFloatPoint. The text b is kept as written and
      // converted only when compared.
      if (nom == "g4") g4.emplace_back(StrToFloatPoint(a), b);
      else valeurs[nom][std::stoi(a)] = StrToFloatPoint(b);
    }
  }
};
const References& Ref() {
  static References r;
  return r;
}

class Logique : public ::testing::Test {
protected:
  // DataModif is a separate global, set back by hand so that a test which raises it cannot
  // influence the next.
  void SetUp() override {
    ResetContexte();
    listeBoucle().Clear();
    DataModif = false;
  }
  void TearDown() override {
    listeBoucle().Clear();
    ResetContexte();
  }
  // A simulation document of one page whose control variable is t (s).
  Tpage& Simulation() {
    // The kind of acquisition is set before the page is prepared. A page fresh from here has 256
    // points from 0 to 1, the values the rejected edits must leave unchanged.
    ctx().genreAcquisition = 5;
    AjoutePage();
    const TcodeGrandeur t = AjouteGrandeurExp("t", Variable);
    grandeur(t)->SetNomUnite("s");
    PrepareSimulation(ctx().page(1));
    return ctx().page(1);
  }
};

// Blank lines at the head go, those at the end shrink to a single empty one, and those between
// definitions stay. A memo of blanks only becomes empty.
TEST_F(Logique, MemoTidying) {
  struct Cas {
    std::vector<std::string> avant, apres;
  } cas[] = {
      {{"", " ", "y=2*x", "z=3", "", "", ""}, {"y=2*x", "z=3", ""}},
      {{"y=2*x", ""}, {"y=2*x", ""}},
      {{"", ""}, {}},
      {{"a=1", "", "b=2", "", ""}, {"a=1", "", "b=2", ""}},
      {{}, {}},
  };
  for (auto c : cas) {
    RangeMemo(c.avant);
    EXPECT_EQ(c.avant, c.apres);
  }
}

// A bound that reaches or passes the other one moves it: a minimum of 2 against a maximum of 1
// gives 2 to 4, and a maximum of 0 against a minimum of 0 gives -1 to 0.
TEST_F(Logique, ControlVariableBoxEdits) {
  using C = TchampSimulation;
  struct Cas {
    // The box being validated; the other texts are ignored unless majNmes says the count is also
    // waiting to be read.
    C champ;
    TchampsSimulation texte;
    // Set when a typed count has not been taken yet. Editing the minimum to 0,5 with 512 pending
    // then changes both values.
    bool majNmes;
    bool ok;
    // The count loses its sign and is held between 16 and 1048576: -300 gives 300, 10 gives 16 and
    // 2000000 gives 1048576.
    int nmes;
    // A step sets the count first and can then move the maximum. A step of 0,01 over 0 to 1 gives
    // 100 points; 0,25 would give 4, raised to 16, so the maximum becomes 16 * 0.25 = 4. The sign
    // of the step is dropped.
    double mini, maxi;
    const char* message;
  } cas[] = {
      {C::Mini, {"0,25", "", "", ""}, false, true, 256, 0.25, 1, ""},
      {C::Mini, {"2", "", "", ""}, false, true, 256, 2, 4, ""},
      {C::Mini, {"1", "", "", ""}, false, true, 256, 1, 2, ""},
      {C::Maxi, {"", "10", "", ""}, false, true, 256, 0, 10, ""},
      {C::Maxi, {"", "0", "", ""}, false, true, 256, -1, 0, ""},  // the minimum equal to the maximum
      {C::Maxi, {"", "2k", "", ""}, false, true, 256, 0, 2000, ""},
      {C::Maxi, {"", "deux", "", ""}, false, false, 256, 0, 1, "Nombre mal écrit"},
      {C::Nmes, {"", "", "1000", ""}, false, true, 1000, 0, 1, ""},
      {C::Nmes, {"", "", "-300", ""}, false, true, 300, 0, 1, ""},
      {C::Nmes, {"", "", "10", ""}, false, true, 16, 0, 1, ""},
      {C::Nmes, {"", "", "2000000", ""}, false, true, 1048576, 0, 1, ""},
      {C::Nmes, {"", "", "abc", ""}, false, false, 256, 0, 1, "Le nombre de points doit être un nombre entier"},
      {C::Nmes, {"", "", "12,5", ""}, false, false, 256, 0, 1, "Le nombre de points doit être un nombre entier"},
      {C::Mini, {"0,5", "", "512", ""}, true, true, 512, 0.5, 1, ""},
      {C::Delta, {"", "", "", "0,01"}, false, true, 100, 0, 1, ""},
      {C::Delta, {"", "", "", "-0,25"}, false, true, 16, 0, 4, ""},
      {C::Delta, {"", "", "", "0"}, false, false, 256, 0, 1, "Le pas doit être un nombre non nul"},
      {C::Delta, {"", "", "", "1/0"}, false, false, 256, 0, 1, "Le pas doit être un nombre non nul"},
      {C::Delta, {"", "", "", "1E-9"}, false, true, 1048576, 0, 1e-9 * 1048576, ""},
  };
  for (const auto& c : cas) {
    // A validated edit is written into the page, so each case needs a new document to start from
    // 256 points between 0 and 1.
    SetUp();
    Tpage& page = Simulation();
    bool majNmes = c.majNmes;
    std::string message;
    const std::string quoi = c.texte.mini + c.texte.maxi + c.texte.nmes + c.texte.delta;
    EXPECT_EQ(ValideSimulation(page, c.champ, c.texte, majNmes, message), c.ok) << quoi;
    EXPECT_EQ(message, c.message) << quoi;
    EXPECT_EQ(page.nmes(), c.nmes) << quoi;
    EXPECT_DOUBLE_EQ(page.miniSimulation, c.mini) << quoi;
    EXPECT_DOUBLE_EQ(page.maxiSimulation, c.maxi) << quoi;
    // An accepted edit must clear the pending flag; nothing is required of it after a refusal.
    if (c.ok) { EXPECT_FALSE(majNmes) << quoi; }
  }
}

TEST_F(Logique, CountReadByTheRecomputation) {
  Tpage& page = Simulation();
  TbornesSimulation b;
  std::string message;
  ASSERT_TRUE(LitBornesSimulation(page, {"1", "3", "5000000", ""}, b, message));
  EXPECT_EQ(b.nmes, 1048576);
  EXPECT_EQ(b.mini, 1);
  EXPECT_EQ(b.maxi, 3);
  // unreadable bounds fall back on the page's data
  RecalculP(page);
  ASSERT_TRUE(LitBornesSimulation(page, {"?", "?", "256", ""}, b, message));
  EXPECT_DOUBLE_EQ(b.mini, 0);
  EXPECT_DOUBLE_EQ(b.maxi, 1);
  // The count has no such fallback: when it is unreadable the call fails and gives the message,
  // even with valid bounds.
  EXPECT_FALSE(LitBornesSimulation(page, {"0", "1", "beaucoup", ""}, b, message));
  EXPECT_EQ(message, "Le nombre de points doit être un nombre entier");
}

TEST_F(Logique, LinearAndExponentialFillsAgainstNumpy) {
  for (const char* jeu : {"lin", "geo"}) {
    SetUp();
    Tpage& page = Simulation();
    const bool geo = std::string(jeu) == "geo";
    ctx().RemplissageExponentiel = geo;
    // The exponential fill multiplies from one point to the next, so its bounds are strictly
    // positive, here five decades from 0.01 to 1000. The linear fill crosses zero.
    AppliqueBornes(page, {4096, geo ? 0.01 : -2.5, geo ? 1000.0 : 7.5});
    RecalculP(page);
    const TVecteur& x = *page.ValeurVar[0];
    ASSERT_FALSE(Ref().valeurs.at(jeu).empty());
    // The tolerance is relative for values above 1 in magnitude and absolute below, since the
    // linear fill passes close to zero.
    for (const auto& [r, v] : Ref().valeurs.at(jeu)) EXPECT_NEAR(x[r], v, 1e-12 * std::max(1.0, std::fabs(v))) << jeu << r;
  }
}

TEST_F(Logique, LargerCountShowsNoStaleValues) {
  Tpage& page = Simulation();
  const TcodeGrandeur u = AjouteGrandeurExp("u", Variable);
  AppliqueBornes(page, {1000, 0, 1});
  // The known value 5 in every row shows afterwards which rows survived the shrinking to 100
  // points.
  for (int r = 0; r < 1000; ++r) (*page.ValeurVar[u])[r] = 5;
  AppliqueBornes(page, {100, 0, 1});
  AppliqueBornes(page, {1000, 0, 1});
  // Row 99 is the last one kept by the smaller count and row 100 the first one given back by the
  // larger, so the pair checks the exact boundary.
  EXPECT_DOUBLE_EQ((*page.ValeurVar[u])[99], 5);
  EXPECT_TRUE(std::isnan((*page.ValeurVar[u])[100]));
  EXPECT_TRUE(std::isnan((*page.ValeurVar[u])[999]));
}

TEST_F(Logique, DefinitionsOverAMillionRowsAgainstNumpy) {
  AjoutePage();
  const TcodeGrandeur x = AjouteGrandeurExp("x", Variable), t = AjouteGrandeurExp("t", Variable);
  grandeur(t)->SetNomUnite("s");
  Tpage& page = ctx().page(1);
  ASSERT_TRUE(page.SetNmes(MaxLignes));
  for (int i = 0; i < MaxLignes; ++i) {
    (*page.ValeurVar[x])[i] = i / 1000.0;
    (*page.ValeurVar[t])[i] = i * 1e-4;
  }
  // The constant carries its unit after the underscore, so t/τ is a ratio of seconds and the
  // exponential receives a plain number.
  std::vector<std::string> lignes = {"\u03C4=2_s", "y=2*x+3", "z=sqrt(x^2+1)", "w=exp(-t/\u03C4)"};
  TerreurMemo erreur;
  bool predefinie = false;
  ASSERT_TRUE(CompileLignesMemo(lignes, erreur, predefinie)) << ctx().MessageErreur;
  for (const char* nom : {"y", "z", "w"}) {
    const TVecteur& col = *page.ValeurVar[IndexNomGrandeur(nom)];
    // Purely relative, because w becomes tiny: at t = 100 it is exp(-50), about 2e-22, and a fixed
    // tolerance of 1e-12 would accept a zero there.
    for (const auto& [r, v] : Ref().valeurs.at(nom)) EXPECT_NEAR(col[r], v, 1e-12 * std::fabs(v)) << nom << " " << r;
  }
}

TEST_F(Logique, EditableColumns) {
  struct Cas {
    int genreAcquisition;
    // dataModif matters for kind 2, where it makes x editable; incertitudes adds one column after
    // each quantity and so doubles the flags from four to eight.
    bool dataModif, incertitudes;
    std::vector<bool> editables;  // columns x, nom (text), y=2*x, e (equation), each with its uncertainty
  } cas[] = {
      {0, false, false, {true, true, false, true}},
      {1, false, false, {true, true, false, true}},
      {3, false, false, {true, true, false, true}},
      {2, false, false, {false, true, false, true}},
      {2, true, false, {true, true, false, true}},
      {5, false, false, {false, true, false, true}},
      // y's uncertainty has a formula of its own; a text has none
      {0, false, true, {true, true, true, false, false, false, true, true}},
  };
  AjoutePage();
  AjouteGrandeurExp("x", Variable);
  const TcodeGrandeur texte = AjouteGrandeurExp("nom", Variable);
  // The quantity becomes a text by its kind alone. Its cells stay editable, but its uncertainty
  // column does not.
  grandeur(texte)->fonct->genreC = g_texte;
  int pos = 0, lon = 0;
  // Both lines define a quantity, yet they differ in the grid: y, given by a formula, is
  // read-only, while e, given by an equation, can be edited.
  ASSERT_TRUE(CompileDefinitions({"y=2*x", "e=SOLVE(e^2-x,0,10)"}, pos, lon)) << ctx().MessageErreur;
  grandeur(IndexNomGrandeur("y"))->IncertCalcA->expression = "0.1";
  for (const auto& c : cas) {
    ctx().genreAcquisition = c.genreAcquisition;
    DataModif = c.dataModif;
    std::vector<bool> r;
    for (const TcolonneGrille& col : ColonnesVariab(c.incertitudes)) r.push_back(col.editable);
    EXPECT_EQ(r, c.editables) << c.genreAcquisition << c.dataModif << c.incertitudes;
  }
}

TEST_F(Logique, DisplayPrefixes) {
  struct Cas {
    double M;
    // p is the power of ten the unit already carries, and the result added to p is a multiple of
    // 3. For 1500 with p = -2 the value is 15, so the answer is 2. For 2.5e-7 it is -9, shown as
    // 250. Just under 1, 0.998 goes to 998 with -3 but 0.9995 stays at 0.
    int p, puissance;
  } cas[] = {{1500, 0, 3},  {999, 0, 0},     {1000, 0, 3},   {0.5, 0, -3}, {2.5e-7, 0, -9}, {0, 0, 0},
             {NaN, 0, 0},   {1500, 3, 3},    {1500, -2, 2},  {1.5e7, 3, 6}, {0.998, 0, -3}, {0.9995, 0, 0}};
  for (const auto& c : cas) EXPECT_EQ(PuissanceAffichage(c.M, c.p), c.puissance) << c.M << " " << c.p;
  // NaN and infinity are skipped and the sign is ignored, which leaves 1500.
  const double v[] = {NaN, -1500, 3, HUGE_VAL, 12};
  EXPECT_DOUBLE_EQ(MaxAbsFini(v, 5), 1500);

  // the quantity's own rules: a format of its own, a unit, a computed column
  AjoutePage();
  AjouteGrandeurExp("x", Variable);
  Tpage& page = ctx().page(1);
  page.SetNmes(3);
  // x is 0, 500, 1000, so d = 1.5*x peaks at 1500, which a prefix turns into 1.5 with a power of
  // 3.
  for (int r = 0; r < 3; ++r) (*page.ValeurVar[0])[r] = 500.0 * r;
  int pos = 0, lon = 0;
  ASSERT_TRUE(CompileDefinitions({"d=1.5*x"}, pos, lon));
  Tgrandeur& d = *grandeur(IndexNomGrandeur("d"));
  d.SetNomUnite("m");
  // Marks the unit as not given by the user, the condition for a prefix to be allowed.
  d.UniteDonnee = false;
  PrefixeVariab(d, page, false);
  EXPECT_EQ(d.PuissAff, 0);  // default format: never prefixed
  d.FormatU = fExponent;
  PrefixeVariab(d, page, false);
  EXPECT_EQ(d.PuissAff, 3);
  EXPECT_DOUBLE_EQ(d.CoeffAff, 1e-3);
  EXPECT_EQ(d.NomAff(d.PuissAff), "km");
  d.UniteDonnee = true;  // a unit the user gave stays as it is
  PrefixeVariab(d, page, false);
  EXPECT_EQ(d.PuissAff, 0);
}

TEST_F(Logique, AutomaticIncrement) {
  struct Cas {
    std::vector<double> valeurs;
    // The last value as typed, because its written digits set the resolution passed along with the
    // values. Comma, point and exponent are all read.
    const char* dernier;
    double suivante;  // NaN: none
  } cas[] = {
      {{0, 1, 2}, "2", 3},         {{0, 1, 2.5}, "2.5", NaN}, {{0, 0.5, 1}, "1", 1.5},
      {{1.0, 1.1, 1.2}, "1,2", 1.3}, {{0, 1}, "1", NaN},      {{5, 10, 15}, "1.5E1", 20},
  };
  for (const auto& c : cas) {
    // Three values in even steps give the next one, as 5, 10, 15 give 20. Two values are too few,
    // and 0, 1, 2.5 have unequal steps.
    const auto r = ValeurSuivante(c.valeurs.data(), static_cast<int>(c.valeurs.size()), ResolutionTexte(c.dernier));
    if (std::isnan(c.suivante)) EXPECT_FALSE(r.has_value()) << c.dernier;
    else {
      ASSERT_TRUE(r.has_value()) << c.dernier;
      EXPECT_NEAR(*r, c.suivante, 1e-12) << c.dernier;
    }
  }
  // The resolution is half a unit of the last written digit, so a trailing zero counts: 2.5 gives
  // 0.05 and 2.50 gives 0.005.
  EXPECT_DOUBLE_EQ(ResolutionTexte("2.5"), 0.05);
  EXPECT_DOUBLE_EQ(ResolutionTexte("12"), 0.5);
  EXPECT_DOUBLE_EQ(ResolutionTexte("2.50"), 0.005);
  EXPECT_TRUE(std::isnan(ResolutionTexte("abc")));
}

TEST_F(Logique, DefaultFormatHasFourSignificantDigitsAsPrintf) {
  ASSERT_FALSE(Ref().g4.empty());
  Tgrandeur g;
  g.init("x", "", Variable, "");
  for (const auto& [v, texte] : Ref().g4) {
    const std::string affiche = g.formatNombre(v);
    // Both texts are read back as numbers, since the display and printf write the same value
    // differently, starting with the decimal comma.
    EXPECT_DOUBLE_EQ(GetFloat(affiche), StrToFloatPoint(texte)) << v << " " << affiche << " " << texte;
  }
}

TEST_F(Logique, KeysACellAccepts) {
  Tgrandeur g;
  g.init("x", "", Variable, "");
  struct Cas {
    TnombreFormat format;
    const char* unite;
    bool texte;
    // Strings of char32_t keep µ, é and the degree sign as one element each, so the loops test
    // whole characters. The backspace is among the permitted keys.
    std::u32string permises, refusees;
  } cas[] = {
      {fDefaut, "", false, U"0123456789.,-+eEkmµ/()*^\b", U"abc: \u00B0"},
      {fDefaut, "\u00B0", false, U"0123456789'\":+-\u00B0", U".aE"},
      {fDate, "", false, U"0123456789/", U": -."},
      {fDateTime, "", false, U"0123456789/: ", U"-."},
      {fTime, "", false, U"0123456789:", U"/ ."},
      {fLongueDuree, "", false, U"0123456789:", U"/ ."},
      {fDefaut, "", true, U"abc xyz/:é", U""},
  };
  for (const auto& c : cas) {
    // One quantity serves all the cases, so format, unit and kind are all set again each time; a
    // text kind left over would accept letters.
    g.FormatU = c.format;
    g.SetNomUnite(c.unite);
    g.fonct->genreC = c.texte ? g_texte : g_experimentale;
    for (char32_t t : c.permises) EXPECT_TRUE(ToucheCellulePermise(g, t)) << static_cast<int>(t);
    for (char32_t t : c.refusees) EXPECT_FALSE(ToucheCellulePermise(g, t)) << static_cast<int>(t);
  }
}

}  // namespace
