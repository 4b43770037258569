// The exchange layout read as a new document: one fixture per form and rule.
#include <algorithm>
#include <fstream>

#include "EchangeTest.h"
#include "documents/echange/EchangeCommun.h"
#include "documents/MessagesDocuments.h"
#include "fileio/MessagesFichier.h"
#include "text/Utilitaires.h"

namespace {

// One text to read and what it must give. The vectors noms, unites and colonnes run in parallel:
// entry k of each describes the same quantity, so a new case needs as many units and columns as
// names, with "" for a missing unit. The length of colonnes[k] is also the row count expected on
// the page.
struct CasNoms {
  const char* titre;
  std::string texte;
  std::vector<std::string> noms, unites;
  std::vector<std::vector<double>> colonnes;  // values of each variable, in code order
};

TEST_F(Echange, NomsUnitesEtValeursParForme) {
  // Prefixes count in the TAB form only: "12k" reads as 12000 and "1,5m" as 0.0015 there, while
  // "12k" in a CSV cell reads as 12. A repeated name gets a number, so the second x becomes x2,
  // and a text cell reads as NaN.
  const CasNoms cas[] = {
      {"passation du programme", "C:\\ACQ\\MESURE.EXE\r\n\r\nt\tx\t\r\ns\tm\t\r\n0\t1,5\t\r\n1\t2,5\t\r\n",
       {"t", "x"}, {"s", "m"}, {{0, 1}, {1.5, 2.5}}},
      {"unité en anglais et crochets", "Temps in s\tU[V]\n0\t1\n2\t3\n", {"Temps", "U"}, {"s", "V"}, {{0, 2}, {1, 3}}},
      {"nom repris", "x\tx\n1\t2\n3\t4\n", {"x", "x2"}, {"", ""}, {{1, 3}, {2, 4}}},
      {"CSV point-virgule", "a;b\n1,5;2,3\n2,5;-3,5e2\n", {"a", "b"}, {"", ""}, {{1.5, 2.5}, {2.3, -350}}},
      {"CSV virgule", "a,b\n1.5,2.25\n-1.5,4\n", {"a", "b"}, {"", ""}, {{1.5, -1.5}, {2.25, 4}}},
      {"préfixe en TAB", "t\tR\n0\t12k\n1\t1,5m\n", {"t", "R"}, {"", ""}, {{0, 1}, {12000, 0.0015}}},
      {"préfixe en CSV", "t;R\n0,5;12k\n1,5;3k\n", {"t", "R"}, {"", ""}, {{0.5, 1.5}, {12, 3}}},
      {"blancs", "t/s x/m\n0 1.5\n1 2.5\n", {"t", "x"}, {"s", "m"}, {{0, 1}, {1.5, 2.5}}},
      {"tableau simple", "1 2 3\n4 5 6\n", {"var1", "var2", "var3"}, {"", "", ""}, {{1, 4}, {2, 5}, {3, 6}}},
      {"champ entre guillemets", "nom;x;y\n\"a;\"\"b\";1,5;2\n\"c\";2,5;3\n", {"nom", "x", "y"}, {"", "", ""},
       {{NaN, NaN}, {1.5, 2.5}, {2, 3}}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.titre);
    // Lit clears the document before parsing, so no case sees the quantities of the one before.
    ASSERT_TRUE(Lit(c.texte));
    EXPECT_EQ(Noms(), c.noms);
    for (size_t k = 0; k < c.noms.size(); ++k) {
      EXPECT_EQ(Gr(c.noms[k]).nomUnite(), c.unites[k]) << c.noms[k];
      // The row count is asserted before the values because Val indexes the column directly by
      // row.
      ASSERT_EQ(ctx().page(1).nmes(), static_cast<int>(c.colonnes[k].size()));
      for (size_t r = 0; r < c.colonnes[k].size(); ++r) {
        const double v = Val(c.noms[k], static_cast<int>(r));
        // NaN never compares equal, even to itself, so a missing value needs its own test.
        if (std::isnan(c.colonnes[k][r])) EXPECT_TRUE(std::isnan(v));
        else EXPECT_DOUBLE_EQ(v, c.colonnes[k][r]) << c.noms[k] << " " << r;
      }
    }
  }
}

TEST_F(Echange, SeparateurChoisi) {
  // The header decides before the rows do: "a b" followed by "1.5;2" is still blank-separated. The
  // sep of a case is compared in CSV mode only, so its value in the other cases has no effect.
  const struct {
    const char* texte;
    TformatSepare mode;
    char sep;
  } cas[] = {{"a\tb\n1\t2\n3\t4\n", sTab, ';'},
             {"a;b\n1,5;2,3\n", sCSV, ';'},
             {"a,b\n1.5,2\n", sCSV, ','},
             {"a b\n1.5;2\n", sBlanc, ','},
             {"a b\n1 2\n", sBlanc, ';'}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.texte);
    // The same e serves every case and the choice can overwrite this field, as "a,b" does with
    // ','. Setting it back keeps the cases independent of their order.
    e.separateurCSV = ';';
    e.DefinitTexte(c.texte);
    // The choice is called directly on the stored text, with no LitDonnees, so the test sees the
    // separator alone.
    e.ChoixSeparateur();
    EXPECT_EQ(e.avecTab, c.mode);
    if (c.mode == sCSV) { EXPECT_EQ(e.separateurCSV, c.sep); }
  }
}

TEST_F(Echange, PassationEnregistreLeProgrammeEtLaPage) {
  // The list holds a different program, so an entry added by the read would show in the comparison
  // below.
  dossiers().ListeProgAcquisition = {"/opt/acq/choisi"};
  ASSERT_TRUE(Lit("/opt/acq/mesure.exe\r\n\r\nt\tx\t\r\ns\tm\t\r\n0\t1,5\t\r\n"));
  EXPECT_EQ(ctx().NomProgAcquisition, "/opt/acq/mesure.exe");
  // the document's program, never the user's list: starting it will ask first
  EXPECT_EQ(dossiers().ListeProgAcquisition, (decltype(dossiers().ListeProgAcquisition){"/opt/acq/choisi"}));
  // The program just read from the text is not a chosen one; membership of the list is what makes
  // the difference between these two answers.
  EXPECT_FALSE(ProgAcquisitionChoisi("/opt/acq/mesure.exe"));
  EXPECT_TRUE(ProgAcquisitionChoisi("/opt/acq/choisi"));
  // SetUp does not clear this list itself, and the next test expects it to be empty.
  dossiers().ListeProgAcquisition.clear();
  EXPECT_EQ(ctx().page(1).CommentaireP, "");
  EXPECT_EQ(ctx().pageCourante, 1);
}

TEST_F(Echange, PassationParLeProgrammeLuiMeme) {
  // the program's own windows name it on line 1: neither a comment nor an external program
  const std::string moi = echange::ProgrammeCourant();
  // With an empty name the text would begin with a blank line and the case would no longer be
  // exercised.
  ASSERT_FALSE(moi.empty());
  ASSERT_TRUE(Lit(moi + "\r\n\r\nt\tX\t\r\ns\t\t\r\n0\t1.5\t\r\n1\t2\t\r\n"));
  EXPECT_EQ(ctx().NomProgAcquisition, "");
  EXPECT_TRUE(textes().memoGrandeurs.empty());
  EXPECT_EQ(ctx().page(1).CommentaireP, "");
  EXPECT_EQ(ctx().page(1).nmes(), 2);
  EXPECT_TRUE(dossiers().ListeProgAcquisition.empty());
}

TEST_F(Echange, CommentaireSeulEnTete) {
  ASSERT_TRUE(Lit("Mesure du 3 mai\n1\t2\n3\t4\n"));
  EXPECT_EQ(ctx().page(1).CommentaireP, "Mesure du 3 mai");
  // The leading line is kept twice: as it stands in the page comment, and in the memo behind an
  // apostrophe, the mark of a comment line there.
  EXPECT_EQ(textes().memoGrandeurs, std::vector<std::string>{"'Mesure du 3 mai"});
  EXPECT_EQ(Noms(), (std::vector<std::string>{"var1", "var2"}));
  EXPECT_EQ(Val("var2", 1), 4);
}

// A sigma_x column makes no third quantity: its cells become the uncertainties of x, row by row.
TEST_F(Echange, IncertitudesParColonneSigma) {
  ASSERT_TRUE(Lit("t\tx\tsigma_x\ns\tm\t\n0\t1\t0,1\n1\t2\t0,2\n"));
  EXPECT_EQ(Noms(), (std::vector<std::string>{"t", "x"}));
  EXPECT_DOUBLE_EQ(Inc("x", 0), 0.1);
  EXPECT_DOUBLE_EQ(Inc("x", 1), 0.2);
  EXPECT_DOUBLE_EQ(Val("x", 1), 2);
}

TEST_F(Echange, UnitesSignificationsEtConstantes) {
  // Two blocks parted by an empty line, each with names, units and meanings. The first holds the
  // variables; the second, with its single row of values, holds the constants.
  const std::string texte =
      "t\tU\n"
      "s\tV\n"
      "temps\ttension\n"
      "0\t1\n"
      "1\t2\n"
      "\n"
      "R\tC\n"
      "ohm\tF\n"
      "résistance\tcapacité\n"
      "100\t0,001\n";
  ASSERT_TRUE(Lit(texte));
  // The meaning of a quantity read from data is stored in fonct->expression.
  EXPECT_EQ(Gr("U").fonct->expression, "tension");
  EXPECT_EQ(Gr("R").genreG, Constante);
  EXPECT_EQ(Gr("C").nomUnite(), "F");
  EXPECT_EQ(Gr("R").fonct->expression, "résistance");
  // A constant has one value per page, found by the index of its quantity rather than by a row.
  EXPECT_DOUBLE_EQ(ctx().page(1).ValeurConst[IndexNom("C")], 0.001);
  const auto& memo = textes().memoGrandeurs;
  EXPECT_NE(std::find(memo.begin(), memo.end(), "'U=tension"), memo.end());
  EXPECT_NE(std::find(memo.begin(), memo.end(), "'C=capacité"), memo.end());
}

TEST_F(Echange, DateEtHeureDonnentUneAbscisse) {
  TgrapheEchange recu;
  // The lambda keeps a reference to the local recu. The fixture resets the host after each test,
  // so the callback does not reach the next one.
  hoteEchange().OptionsGraphe = [&](const TgrapheEchange& g) { recu = g; };
  ASSERT_TRUE(Lit("jour\theure\tT\n30/12/1899\t12:00:00\t20\n01/01/2024\t06:30:00\t21\n"));
  EXPECT_EQ(Gr("jour").FormatU, fDate);
  EXPECT_EQ(Gr("heure").FormatU, fTime);
  // 30/12/1899 is day 0 and a time is a fraction of a day, so 12:00:00 gives 0.5 and the sum
  // jour+heure is a full date and time.
  EXPECT_DOUBLE_EQ(Val("jour", 0), 0);
  EXPECT_DOUBLE_EQ(Val("heure", 0), 0.5);
  // datetime(2024,1,1) - datetime(1899,12,30) = 45292 days
  EXPECT_DOUBLE_EQ(Val("jour", 1), 45292);
  EXPECT_DOUBLE_EQ(Val("heure", 1), 6.5 / 24);
  const auto& memo = textes().memoGrandeurs;
  // The size is unsigned, so size() - 2 on a shorter memo would wrap to a huge index.
  ASSERT_GE(memo.size(), 2u);
  EXPECT_EQ(memo[memo.size() - 2], "t=jour+heure");
  EXPECT_EQ(memo.back(), "'t=date et heure");
  EXPECT_EQ(recu.nomX, std::vector<std::string>{"t"});
  EXPECT_EQ(recu.nomY, std::vector<std::string>{"T"});
  EXPECT_TRUE(recu.configCharge);
}

TEST_F(Echange, DateIllisibleTraceDesPoints) {
  int points = 0;
  hoteEchange().TracePoints = [&] { ++points; };
  ASSERT_TRUE(Lit("n\tjour\n1\t31/02/2024\n2\t01/03/2024\n"));
  // 31 February does not exist, so the cell becomes NaN while the row stays and the read succeeds.
  EXPECT_TRUE(std::isnan(Val("jour", 0)));
  EXPECT_EQ(points, 1);
}

TEST_F(Echange, Sections) {
  TgrapheEchange recu;
  hoteEchange().OptionsGraphe = [&](const TgrapheEchange& g) { recu = g; };
  // A section opens with "&n NAME" and owns the n lines after it. The count must match, since it
  // tells where the next section begins. An unknown name such as INCONNUE does not make the read
  // fail.
  const std::string texte =
      "t\tU\tI\tnom\n"
      "s\tV\tA\t\n"
      "0\t1\t2\t0\n"
      "1\t3\t4\t0\n"
      "&2 INCERT\n"
      "0,1\t0,2\n"
      "0,3\tfaux\n"
      "&3 VARIAB_TEXTE\n"
      "nom\n"
      "premier\n"
      "second\n"
      "&2 VARIAB_TEXTE\n"
      "U\n"
      "x\n"
      "&1 FICHIER\n"
      "C:\\images\\photo.jpg\n"
      "&2 REPERE\n"
      "0,5\tdébut\n"
      "1\ttrop court\n"
      "&3 NOMY\n"
      "U\nU\nI\n"
      "&2 LIGNE\n"
      "3\n9\n"
      "&2 LOGY\n"
      "0\n1\n"
      "&1 INCONNUE\n"
      "rien\n";
  ASSERT_TRUE(Lit(texte));
  const Tpage& p = ctx().page(1);
  EXPECT_DOUBLE_EQ(Inc("t", 0), 0.1);
  EXPECT_DOUBLE_EQ(Inc("U", 0), 0.2);
  EXPECT_DOUBLE_EQ(Inc("t", 1), 0.3);
  // Uncertainties follow the column order, t then U. The cell "faux" is no number, so it alone is
  // missing and the 0,3 beside it is kept.
  EXPECT_TRUE(std::isnan(Inc("U", 1)));
  EXPECT_EQ(Gr("nom").fonct->genreC, g_texte);
  // A text section gives the name first and then one line per row: 3 lines for 2 rows, with
  // "second" at row 1.
  EXPECT_EQ(p.getTexteVar(IndexNom("nom"), 1), "second");
  // the section whose count is not rows + 1 is skipped
  EXPECT_EQ(Gr("U").fonct->genreC, g_experimentale);
  // Only the file name of the Windows path is kept.
  EXPECT_EQ(p.NomFichierBitMapStocke(), "photo.jpg");
  // Of the two REPERE lines one marker remains; the refused line does not fail the read.
  ASSERT_EQ(p.ListeRepere.size(), 1u);
  EXPECT_EQ(recu.nomY, (std::vector<std::string>{"U", "U", "I"}));
  EXPECT_EQ(recu.mondeY, (std::vector<int>{1, 1, 2}));
  EXPECT_EQ(recu.ligne[1], 3);
  // The line "9" leaves its entry without a value, while the "3" before it is stored.
  EXPECT_FALSE(recu.ligne[2].has_value());
  // These entries count from 1, so index 2 is the second LOGY line, "1".
  EXPECT_EQ(recu.logMonde[2], true);
  EXPECT_TRUE(recu.ordonneesMemeMonde);
}

TEST_F(Echange, IncertitudesParFormule) {
  // With FONCT the section holds one formula per variable instead of one line per row: "0.1" is
  // for t and "0.01*x" for x.
  ASSERT_TRUE(Lit("t\tx\n0\t1\n1\t2\n&2 INCERT FONCT\n0.1\n0.01*x\n"));
  EXPECT_EQ(Gr("x").IncertCalcA->expression, "0.01*x");
}

TEST_F(Echange, Oscilloscope) {
  const std::string texte =
      "Oscilloscope\n"
      "TIME STEP:\n"
      "1 = 10ms\n"
      "VOLTAGE STEP:\n"
      "CH1: 32 = 1V\n"
      "CH2: 0 = 500mV\n"
      "0\t160\t128\n"
      "1\t96\t130\n";
  ASSERT_TRUE(Lit(texte));
  EXPECT_EQ(Noms(), (std::vector<std::string>{"t", "V1", "V2"}));
  // One sample is 10 ms, so the time column is multiplied by 0.01.
  EXPECT_DOUBLE_EQ(Val("t", 1), 0.01);
  // Samples are centred on 128 and CH1 has 32 steps per volt: (160 - 128) / 32 = 1, and 96 gives
  // -1.
  EXPECT_DOUBLE_EQ(Val("V1", 0), 1);
  EXPECT_DOUBLE_EQ(Val("V1", 1), -1);
  // a step count of zero gives the factor 1, never an infinite one
  EXPECT_DOUBLE_EQ(Val("V2", 1), 2);
  EXPECT_EQ(ctx().page(1).CommentaireP, "Oscilloscope");
}

TEST_F(Echange, FormeEchelleGardeLaDerniereLettre) {
  // Each column is described by its quoted meaning, its name and "/unit". The last unit ends with
  // the line, so "mV" must come out whole.
  ASSERT_TRUE(Lit("MIN=0\nMAX=10 SCALE=1\n#DEF= \"durée\" t /ms \"tension\" U /mV\n1 2\n3 4\n"));
  EXPECT_EQ(Noms(), (std::vector<std::string>{"t", "U"}));
  EXPECT_EQ(Gr("t").nomUnite(), "ms");
  EXPECT_EQ(Gr("U").nomUnite(), "mV");
  EXPECT_EQ(Gr("U").fonct->expression, "tension");
  EXPECT_EQ(Val("U", 1), 4);
  EXPECT_TRUE(ctx().ModifFichier);
}

TEST_F(Echange, FormeVernier) {
  // After the format line come a title, a group line, then names, meanings and units in that
  // order, and an empty line before the values.
  const std::string texte =
      "Vernier Format 2\n"
      "Expérience\n"
      "Groupe 3\n"
      "Temps\tPosition\n"
      "durée\tdistance\n"
      "s\tm\n"
      "\n"
      "0\t0,5\n"
      "1\t0,75\n";
  ASSERT_TRUE(Lit(texte));
  EXPECT_EQ(Noms(), (std::vector<std::string>{"Temps", "Position"}));
  EXPECT_EQ(Gr("Position").nomUnite(), "m");
  EXPECT_EQ(Gr("Position").fonct->expression, "distance");
  EXPECT_DOUBLE_EQ(Val("Position", 1), 0.75);
  // The title becomes the first memo line, behind an apostrophe.
  EXPECT_EQ(textes().memoGrandeurs.front(), "'Expérience");
}

TEST_F(Echange, TableauSimpleAvecLeDialogueDesNoms) {
  int vu = 0;
  hoteEchange().AffecteNoms = [&](TnomsMemorises& n) {
    ++vu;
    EXPECT_TRUE(n.signifEditable);
    // The order is meaning, name, unit. Only the first column is filled in, so the other two keep
    // var2 and var3.
    n.lignes[0] = {"durée", "t", "s"};
    return true;
  };
  ASSERT_TRUE(Lit("0 1 2\n1 3 4\n"));
  EXPECT_EQ(vu, 1);
  EXPECT_EQ(Noms(), (std::vector<std::string>{"t", "var2", "var3"}));
  EXPECT_EQ(Gr("t").nomUnite(), "s");
  // the next plain table is offered the stored names by position
  hoteEchange().AffecteNoms = nullptr;
  // No dialogue answers this time: the names kept from the previous read survive the clearing done
  // by Lit.
  ASSERT_TRUE(Lit("5 6\n7 8\n"));
  EXPECT_EQ(Noms(), (std::vector<std::string>{"t", "var2"}));
  EXPECT_EQ(Gr("t").fonct->expression, "durée");
}

TEST_F(Echange, TexteRefuse) {
  // Nothing here gives a row of numbers: no text, empty lines, plain words, and a well-formed
  // table of letters.
  for (const char* t : {"", "\n\n", "bonjour\nle monde\n", "a\tb\nc\td\ne\tf\n"}) {
    SCOPED_TRACE(t);
    EXPECT_FALSE(Lit(t));
  }
}

TEST_F(Echange, TropDeColonnes) {
  std::string noms, valeurs;
  for (int k = 0; k < 200; ++k) {
    noms += "c" + std::to_string(k) + "\t";
    valeurs += std::to_string(k) + "\t";
  }
  // The messages are shared by the tests, so they are cleared for back() to belong to this read.
  dialogues().informations.clear();
  ASSERT_TRUE(Lit(noms + "\n" + valeurs + "\n" + valeurs + "\n"));
  // the header gives 32 names at most; nothing beyond the tables is stored
  EXPECT_EQ(ctx().NbGrandeurs, MaxNomsEntete);
  // The names start at c0, so c31 is the 32nd and last one kept.
  EXPECT_EQ(Val("c31", 1), 31);
  EXPECT_EQ(ctx().grandeurs[grandeurInconnue], nullptr);

  std::string plain;
  for (int k = 0; k < 200; ++k) plain += std::to_string(k) + " ";
  ASSERT_TRUE(Lit(plain + "\n" + plain + "\n"));
  EXPECT_EQ(ctx().NbGrandeurs, MaxGrandeurs);
  // Default names count from 1 and the values from 0, hence 99 in var100.
  EXPECT_EQ(Val("var100", 1), 99);
  ASSERT_FALSE(dialogues().informations.empty());
  EXPECT_EQ(dialogues().informations.back(), std::string(MsgTropDeColonnes));
}

TEST_F(Echange, LignesBorneesAUnePage) {
  // This short header is a placeholder: substr(2) drops its two characters before the real header
  // "a\tb" is put in front.
  std::string texte = "n\n";
  texte.reserve(8 * 1100000);
  for (int k = 0; k < MaxLignes + 5; ++k) texte += "1\t2\n";
  dialogues().informations.clear();
  ASSERT_TRUE(Lit("a\tb\n" + texte.substr(2)));
  EXPECT_EQ(ctx().page(1).nmes(), MaxLignes);
  ASSERT_FALSE(dialogues().informations.empty());
  EXPECT_EQ(dialogues().informations.back(), std::string(MsgMaxLignes));
}

}  // namespace

// Tables as spreadsheets and programs write them: the separator and the decimal mark chosen from the whole table's
// start (first rows of integers say nothing of the decimal mark), ISO dates, one column, stray quotes. Dates as
// days since 30/12/1899 by Python's datetime.
TEST_F(Echange, TablesOfTheWild) {
  // Unlike CasNoms, the expected values go by row: lignes[r][k] is row r of quantity k.
  struct Cas {
    const char* nom;
    std::string texte;
    std::vector<std::string> noms;
    std::vector<std::vector<double>> lignes;
  } cas[] = {
      {"years and counts, integers first", "YEAR,SUNACTIVITY\n1700,5\n1701,11\n1702,16\n1703,23\n1749,80.9\n",
       {"YEAR", "SUNACTIVITY"}, {{1700, 5}, {1701, 11}, {1702, 16}, {1703, 23}, {1749, 80.9}}},
      {"quoted names", "\"YEAR\",\"SUNACTIVITY\"\n1700,5\n1701,11\n", {"YEAR", "SUNACTIVITY"}, {{1700, 5}, {1701, 11}}},
      {"names with an underscore part", "x;x_err\n1,5;0,1\n2;0,2\n", {"x", "xerr"}, {{1.5, 0.1}, {2, 0.2}}},
      {"decimal commas parted by blanks", "a b\n1,5 2,25\n3 4,5\n", {"a", "b"}, {{1.5, 2.25}, {3, 4.5}}},
      {"stray quote", "t;U\";I\n0;1;2\n1;3;4\n", {"t", "U", "I"}, {{0, 1, 2}, {1, 3, 4}}},
      {"ISO dates", "jour;T\n2008-03-18;12.5\n2008-03-18T10:20:00;13\n", {"jour", "T"},
       {{39525.0, 12.5}, {39525.430555555555, 13}}},
      {"one column", "1.5\n2.5\n-3\n", {"var1"}, {{1.5}, {2.5}, {-3}}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    ASSERT_TRUE(Lit(c.texte)) << ctx().MessageLecture;
    EXPECT_EQ(Noms(), c.noms);
    ASSERT_EQ(ctx().page(1).nmes(), static_cast<int>(c.lignes.size()));
    for (std::size_t r = 0; r < c.lignes.size(); ++r)
      for (std::size_t k = 0; k < c.lignes[r].size(); ++k)
        EXPECT_DOUBLE_EQ(Val(c.noms[k], static_cast<int>(r)), c.lignes[r][k]) << r << " " << k;
  }
  // the dates keep their date form
  ASSERT_TRUE(Lit(cas[5].texte));
  // The index 5 is the position of the ISO dates case, so a case inserted before it shifts the
  // index.
  EXPECT_EQ(Gr("jour").FormatU, fDateTime);
}

// A file whose quantities were made but whose rows give nothing: the read fails and takes them away again, in a new
// document as in the open one it was to join.
TEST_F(Echange, FailedFileLeavesTheDocumentAsItWas) {
  const std::string fichier = dossier.chemin() + "sans_lignes.txt";
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // read. The empty first cell of each row is what leaves the table without usable rows.
  std::ofstream(fichier, std::ios::binary) << "a\tb\n\t1\n\t2\n";
  RazDonnees();
  EXPECT_FALSE(e.ImporteFichierTableur(fichier));
  EXPECT_EQ(ctx().MessageLecture, MsgFormatFichierIncorrect);
  EXPECT_EQ(ctx().NbGrandeurs, 0);
  EXPECT_EQ(ctx().NbrePages, 0);
  ASSERT_TRUE(Lit("x\ty\n1\t2\n3\t4\n"));
  // There is no RazDonnees here, so the file is read into the open document, whose two quantities,
  // page and rows must survive the failure.
  EXPECT_FALSE(e.ImporteFichierTableur(fichier));
  EXPECT_EQ(Noms(), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(ctx().NbrePages, 1);
  EXPECT_EQ(ctx().page(1).nmes(), 2);
}
