// Instrument tables (CSV and text exports): the layouts of data/instruments/gen_instruments.py open into the values
// Python reads from them (pandas, datetime, astropy), the spreadsheet texts of LibreOffice too; added pages, and the
// files the reader refuses or cuts.
#include <algorithm>
#include <string>
#include <vector>

#include "EchangeTest.h"
#include "documents/lecture/FichiersInstruments.h"
#include "documents/MessagesDocuments.h"
#include "calc/Definitions.h"

namespace {

const std::string Dossier = std::string(VEX_SOURCE_DIR) + "/documents/tests/data/instruments/";
const std::string DossierTableur = std::string(VEX_SOURCE_DIR) + "/documents/tests/data/tableur/";

class Instruments : public Echange {
protected:
  void SetUp() override {
    Echange::SetUp();
    dialogues().informations.clear();
    dialogues().erreurs.clear();
  }
  // A new document from the file, as the main window opens it: emptied first.
  static bool Ouvre(const std::string& chemin, bool pasco = false) {
    RazDonnees();
    return LitFichierCsv(chemin, true, pasco);
  }
  // The pages' rows one after the other, the quantities of codes in order, against the reference values.
  static void ExpectValeurs(const std::string& attendu, const std::vector<int>& codes) {
    const auto lignes = ValeursAttendues(attendu);
    std::size_t r = 0;
    for (int p = 1; p <= ctx().NbrePages; ++p)
      for (int i = 0; i < ctx().page(p).nmes(); ++i, ++r) {
        ASSERT_LT(r, lignes.size()) << "more rows than expected";
        for (std::size_t k = 0; k < codes.size(); ++k) {
          const double v = (*ctx().page(p).ValeurVar[codes[k]])[static_cast<std::size_t>(i)];
          const double a = lignes[r][k];
          if (std::isnan(a)) {
            EXPECT_TRUE(std::isnan(v)) << "page " << p << " row " << i << " column " << k;
            continue;
          }
          EXPECT_NEAR(v, a, 1e-9 * std::max(1.0, std::fabs(a))) << "page " << p << " row " << i << " column " << k;
        }
      }
    EXPECT_EQ(r, lignes.size());
  }
  static std::vector<int> Codes(int n) {
    std::vector<int> c(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) c[static_cast<std::size_t>(k)] = k;
    return c;
  }
};

struct TcasReference {
  const char* fichier;
  std::vector<std::string> noms, unites;
  int pages;
};

TEST_F(Instruments, LayoutsOpenIntoTheReferenceValues) {
  const TcasReference cas[] = {
      {"titre.csv", {"Temps", "Tension", "Intensite", "Q"}, {"s", "V", "mA", ""}, 1},
      {"unites.csv", {"x", "y", "z"}, {"V", "s", "A²"}, 1},
      {"utf8.csv", {"t", "T"}, {"", "°C"}, 1},
      {"paires.csv", {"t", "U"}, {"", ""}, 1},
      {"iso.csv", {"Horodatage", "T"}, {"", ""}, 1},
      {"jour_heure.csv", {"Jour", "Heure", "T"}, {"", "", ""}, 1},
      {"date.csv", {"t", "Masse", "Date"}, {"jour", "g", ""}, 1},
      {"angles.csv", {"n", "h"}, {"", ""}, 1},
      {"pasco.csv", {"t", "d", "v"}, {"s", "m", "m/s"}, 2},
      {"oscillo_200.csv", {"t", "V"}, {"s", "V"}, 1},
      {"oscillo_sans_temps.csv", {"t", "V"}, {"s", "V"}, 1},
      {"oscillo_memoire.csv", {"t", "CH1"}, {"s", "V"}, 1},
      {"oscillo_points.csv", {"t", "CH2"}, {"s", "V"}, 1},
      {"camera.csv", {"index", "t", "T"}, {"", "s", "°C"}, 1},
      {"spectro.csv", {"Longueurdonde", "Absorption"}, {"nm", "ua"}, 1},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.fichier);
    textes().memoGrandeurs.clear();
    ASSERT_TRUE(Ouvre(Dossier + c.fichier)) << ctx().MessageLecture;
    if (!c.noms.empty()) {
      EXPECT_EQ(Noms(), c.noms);
    }
    for (std::size_t k = 0; k < c.unites.size(); ++k) EXPECT_EQ(ctx().grandeurs[static_cast<int>(k)]->nomUnite(), c.unites[k]);
    EXPECT_EQ(ctx().NbrePages, c.pages);
    const int colonnes = static_cast<int>(ValeursAttendues(Dossier + c.fichier + ".attendu")[0].size());
    ExpectValeurs(Dossier + c.fichier + ".attendu", Codes(colonnes));
    EXPECT_TRUE(dialogues().informations.empty());
  }
}

TEST_F(Instruments, HeaderLinesGiveCommentDescriptionsFormatsAndMemo) {
  ASSERT_TRUE(Ouvre(Dossier + "titre.csv"));
  EXPECT_EQ(ctx().page(1).CommentaireP, "Charge du condensateur");
  EXPECT_EQ(Gr("Tension").FnomComplet, "tension aux bornes");
  ASSERT_TRUE(Ouvre(Dossier + "unites.csv"));
  EXPECT_EQ(Gr("y").FnomComplet, "durée");
  ASSERT_TRUE(Ouvre(Dossier + "iso.csv"));
  EXPECT_EQ(Gr("Horodatage").FormatU, fDateTime);
  textes().memoGrandeurs.clear();
  ASSERT_TRUE(Ouvre(Dossier + "jour_heure.csv"));
  EXPECT_EQ(Gr("Jour").FormatU, fDate);
  EXPECT_EQ(Gr("Heure").FormatU, fTime);
  EXPECT_EQ(textes().memoGrandeurs, (std::vector<std::string>{"t=Jour+Heure", "'t=date et heure"}));
  ASSERT_TRUE(Ouvre(Dossier + "date.csv"));
  EXPECT_EQ(Gr("t").FormatU, fDefaut);
  EXPECT_EQ(Gr("Date").fonct->genreC, g_texte);
  EXPECT_EQ(ctx().page(1).getTexteVar(IndexNom("Date"), 0), "04 mars 2021");
  EXPECT_EQ(ctx().page(1).getTexteVar(IndexNom("Date"), 3), "29 févr. 2024");
  ASSERT_TRUE(Ouvre(Dossier + "pasco.csv"));
  EXPECT_EQ(ctx().page(1).CommentaireP, "Run #1");
  EXPECT_EQ(ctx().page(2).CommentaireP, "Run #3");
  EXPECT_EQ(Gr("d").FnomComplet, "position");
  ASSERT_TRUE(Ouvre(Dossier + "camera.csv"));
  EXPECT_EQ(Gr("t").FormatU, fTime);
  EXPECT_EQ(ctx().page(1).CommentaireP, "IR Camera export,serie 12");
}

// Spreadsheet texts of LibreOffice (";" with decimal commas, "," with points, "," with quoted decimal commas) open
// through the instrument reader into the numbers Python's csv module reads; the column of text cells goes.
TEST_F(Instruments, LibreOfficeTextsOpenIntoTheNumbersOfPythonsCsv) {
  for (const std::string& chemin : {DossierTableur + "fr_pv_utf8.csv", DossierTableur + "fr_pv_cp1252.csv",
                                   DossierTableur + "en_v_utf8.csv", DossierTableur + "en_v_cp1252.csv",
                                   Dossier + "fr_v_utf8.csv"}) {
    SCOPED_TRACE(chemin);
    ASSERT_TRUE(Ouvre(chemin)) << ctx().MessageLecture;
    ASSERT_EQ(ctx().NbGrandeurs, 3);
    EXPECT_EQ(ctx().grandeurs[1]->nom, "U");
    EXPECT_EQ(ctx().grandeurs[1]->nomUnite(), "V");
    EXPECT_EQ(ctx().grandeurs[2]->nom, "jour");
    const auto attendu = ValeursAttendues(chemin + ".attendu");
    ASSERT_EQ(ctx().page(1).nmes(), static_cast<int>(attendu.size()));
    for (std::size_t r = 0; r < attendu.size(); ++r)
      for (auto [code, k] : {std::pair{0, 0}, {1, 1}, {2, 3}}) {
        const double v = (*ctx().page(1).ValeurVar[code])[r];
        if (std::isnan(attendu[r][k])) {
          EXPECT_TRUE(std::isnan(v)) << r << " " << k;
          continue;
        }
        EXPECT_DOUBLE_EQ(v, attendu[r][k]) << r << " " << k;
      }
  }
}

TEST_F(Instruments, QuotedFieldsAndUnquotedQuotes) {
  struct Cas {
    std::string texte;
    std::vector<double> ligne0;
  };
  const Cas cas[] = {
      // a quoted text holding the delimiter is one field; the row keeps its numbers
      {"a;b;c\n1;\"x;y\";3\n2;5;4\n", {1, NaN, 3}},
      // a decimal comma in quotes in a comma-separated file
      {"a,b\n\"1,5\",\"-2,25\"\n3,4\n", {1.5, -2.25}},
      // a field that only ends with a quote is no quoted field: 12°30'15"
      {"a;h\n1;12°30'15\"\n", {1, 12.504166666666666}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.texte);
    RazDonnees();
    ASSERT_TRUE(LitCsv(c.texte, true, false)) << ctx().MessageLecture;
    for (std::size_t k = 0; k < c.ligne0.size(); ++k) {
      const double v = (*ctx().page(1).ValeurVar[static_cast<int>(k)])[0];
      if (std::isnan(c.ligne0[k])) EXPECT_TRUE(std::isnan(v));
      else EXPECT_NEAR(v, c.ligne0[k], 1e-12);
    }
  }
}

TEST_F(Instruments, FilesThatGiveNoDataAreRefused) {
  struct Cas {
    std::string nom, texte;
    bool pasco;
  };
  std::string courtes = "Run #1,Run #1,Run #1,Run #2,Run #2,Run #2\nTime (s),Position (m),Velocity (m/s),Time (s),"
                        "Position (m),Velocity (m/s)\n";
  for (int i = 0; i < 7; ++i) courtes += "0.1,0.2,0.3,0.1,0.2,0.3\n";
  const Cas cas[] = {
      {"empty file", "", false},
      {"title only", "Mesures du jour\n", false},
      {"header only", "t;U\n", false},
      {"multi-run export whose runs all have fewer than 8 rows", courtes, false},
      {"bytes that are no table", std::string("\x01\x02\xff\xfe\n\n", 6), true},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    RazDonnees();
    EXPECT_FALSE(LitCsv(c.texte, true, c.pasco));
    EXPECT_EQ(ctx().MessageLecture, MsgDonneesIncorrectes);
    EXPECT_EQ(ctx().NbrePages, 0);
    EXPECT_EQ(ctx().NbGrandeurs, 0);
  }
  // 100 oscilloscope samples are no waveform
  EXPECT_FALSE(Ouvre(Dossier + "oscillo_100.csv"));
  EXPECT_EQ(ctx().MessageLecture, MsgDonneesIncorrectes);
  EXPECT_FALSE(LitFichierCsv(Dossier + "absent.csv", true, false));
  EXPECT_FALSE(ctx().MessageLecture.empty());
}

TEST_F(Instruments, BeyondTheTablesIsLeftOutAndSaidOnce) {
  // 300 fields: the first 100 are read
  std::string entete, ligne;
  for (int i = 1; i <= 300; ++i) {
    entete += (i > 1 ? ";" : "") + std::string("c") + std::to_string(i);
    ligne += (i > 1 ? ";" : "") + std::to_string(i);
  }
  RazDonnees();
  ASSERT_TRUE(LitCsv(entete + "\n" + ligne + "\n" + ligne + "\n", true, false));
  EXPECT_EQ(ctx().NbGrandeurs, 100);
  EXPECT_EQ(Val("c100", 1), 100);
  EXPECT_EQ(dialogues().informations, std::vector<std::string>{std::string(MsgTropDeColonnes)});
  // 2,000,000 rows: a page holds 1,048,576
  dialogues().informations.clear();
  std::string grand = "t;U\n";
  grand.reserve(2000000 * 8);
  for (int i = 0; i < 2000000; ++i) grand += std::to_string(i % 1000) + ";1\n";
  RazDonnees();
  ASSERT_TRUE(LitCsv(grand, true, false));
  EXPECT_EQ(ctx().page(1).nmes(), MaxLignes);
  EXPECT_EQ(Val("t", MaxLignes - 1), (MaxLignes - 1) % 1000);
  EXPECT_EQ(dialogues().informations, std::vector<std::string>{std::string(MsgMaxLignes)});
}

TEST_F(Instruments, ColumnsWithoutValuesInTheirFirstRows) {
  // a new document drops them, looking only at the rows there are
  RazDonnees();
  ASSERT_TRUE(LitCsv("a;b;c\n1;;3\n2;;\n", true, false));
  EXPECT_EQ(Noms(), (std::vector<std::string>{"a", "c"}));
  // an added page keeps every quantity of the document, though empty in the file
  RazDonnees();
  ASSERT_TRUE(LitCsv("a;b;c\n1;5;3\n2;6;4\n", true, false));
  ASSERT_TRUE(LitCsv("a;b;c\n1;;3\n2;;4\n3;;5\n4;;6\n5;;7\n", false, false));
  EXPECT_EQ(Noms(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(ctx().NbrePages, 2);
  EXPECT_EQ(Val("b", 1, 1), 6);
  EXPECT_TRUE(std::isnan(Val("b", 0, 2)));
  EXPECT_EQ(Val("c", 4, 2), 7);
}

TEST_F(Instruments, AddedPagesMatchTheDocumentsNames) {
  ASSERT_TRUE(Ouvre(Dossier + "titre.csv"));
  // the same header: the columns go to their quantities, in the file's order
  ASSERT_TRUE(AjouteFichierCsv(Dossier + "titre.csv"));
  EXPECT_EQ(ctx().NbrePages, 2);
  EXPECT_EQ(ctx().pageCourante, 2);
  EXPECT_EQ(ctx().page(2).nmes(), 5);
  EXPECT_EQ(Val("Tension", 1, 2), 1.25);
  // (a Windows-1252 file: its é reads as e)
  ASSERT_TRUE(LitCsv("Q;Temps (s);Intensit\xE9;Tension\n7;1;2;3\n", false, false));
  EXPECT_EQ(Val("Q", 0, 3), 7);
  EXPECT_EQ(Val("Tension", 0, 3), 3);
  // a header that does not match: nothing is read, the document is as it was
  for (const char* texte : {"Temps;Tension;Autre;Q\n1;2;3;4\n", "Temps;Tension\n1;2\n"}) {
    SCOPED_TRACE(texte);
    EXPECT_FALSE(LitCsv(texte, false, false));
    EXPECT_EQ(ctx().MessageLecture, MsgDonneesIncorrectes);
    EXPECT_EQ(ctx().NbrePages, 3);
    EXPECT_EQ(ctx().pageCourante, 3);
    EXPECT_EQ(Noms(), (std::vector<std::string>{"Temps", "Tension", "Intensite", "Q"}));
  }
  // an added multi-run export brings its runs as pages, a failed one nothing
  RazDonnees();
  ASSERT_TRUE(Ouvre(Dossier + "pasco.csv"));
  ASSERT_TRUE(LitFichierCsv(Dossier + "pasco.csv", false, true));
  EXPECT_EQ(ctx().NbrePages, 4);
  EXPECT_EQ(Noms(), (std::vector<std::string>{"t", "d", "v"}));
  EXPECT_FALSE(LitCsv("Run #1,Run #1\nTime (s),Autre (m)\n1,2\n", false, true));
  EXPECT_EQ(ctx().NbrePages, 4);
  EXPECT_EQ(Noms(), (std::vector<std::string>{"t", "d", "v"}));
}

TEST_F(Instruments, DateAndTimeMemoLineCompiles) {
  ASSERT_TRUE(Ouvre(Dossier + "jour_heure.csv"));
  int position = 0, longueur = 0;
  EXPECT_TRUE(CompileDefinitions(textes().memoGrandeurs, position, longueur)) << ctx().MessageErreur;
  EXPECT_EQ(Gr("t").fonct->genreC, g_fonction);
}

}  // namespace

// Tables that instruments and programs write beside the layouts above: ISO dates, columns parted by blanks, a
// single column, a units line under the names. Dates as days since 30/12/1899 by Python's datetime.
TEST_F(Instruments, TablesOfTheWild) {
  struct Cas {
    const char* nom;
    std::string texte;
    std::vector<std::string> noms, unites;
    std::vector<std::vector<double>> lignes;
  } cas[] = {
      {"ISO dates", "jour;T\n2008-03-18;12,5\n2008-03-19;13\n", {"jour", "T"}, {"", ""}, {{39525.0, 12.5}, {39526, 13}}},
      {"blanks", "t x\n0 1.5\n1   2.5\n", {"t", "x"}, {"", ""}, {{0, 1.5}, {1, 2.5}}},
      {"one column", "1.5\n2.5\n-3\n", {"t"}, {"s"}, {{1.5}, {2.5}, {-3}}},
      {"units line", "X,CH1,CH2,\nSecond,Volt,Volt,\n1e-3,2,3, \n2e-3,4,5, \n", {"X", "CH1", "CH2"}, {"s", "V", "V"},
       {{1e-3, 2, 3}, {2e-3, 4, 5}}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    RazDonnees();
    ASSERT_TRUE(LitCsv(c.texte, true, false)) << ctx().MessageLecture;
    EXPECT_EQ(Noms(), c.noms);
    for (std::size_t k = 0; k < c.unites.size(); ++k) EXPECT_EQ(ctx().grandeurs[static_cast<int>(k)]->nomUnite(), c.unites[k]);
    ASSERT_EQ(ctx().page(1).nmes(), static_cast<int>(c.lignes.size()));
    for (std::size_t r = 0; r < c.lignes.size(); ++r)
      for (std::size_t k = 0; k < c.lignes[r].size(); ++k)
        EXPECT_DOUBLE_EQ((*ctx().page(1).ValeurVar[static_cast<int>(k)])[r], c.lignes[r][k]) << r << " " << k;
  }
}
