// Logger data files (data/vernier/gen_vernier.py): data sets as pages against the values ElementTree reads, names,
// units, meanings, constants and the calculated columns' formula lines; added files; the files that do not read.
#include <string>
#include <vector>

#include "calc/Definitions.h"
#include "documents/MessagesDocuments.h"
#include "documents/qt/FichierVernier.h"
#include "documents/tests/EchangeTest.h"
#include "fileio/MessagesFichier.h"

namespace {

const std::string Dossier = std::string(VEX_SOURCE_DIR) + "/documents/qt/tests/data/vernier/";

class Vernier : public Echange {
protected:
  void SetUp() override {
    Echange::SetUp();
    dialogues().informations.clear();
    dialogues().erreurs.clear();
  }
  static bool Ouvre(const std::string& fichier) {
    RazDonnees();
    textes().memoGrandeurs.clear();
    return LitFichierVernier(Dossier + fichier);
  }
  // A document of one data set: the columns' XML, their cells.
  static std::string Fichier(const std::string& colonnes) {
    return "<?xml version=\"1.0\"?><Document><DataSet>" + colonnes + "</DataSet></Document>";
  }
  static std::string Colonne(const std::string& court, const std::string& cellules, const std::string& id = "1") {
    return "<DataColumn><DataObjectShortName>" + court + "</DataObjectShortName><ID>" + id +
           "</ID><ColumnCells>" + cellules + "</ColumnCells></DataColumn>";
  }
};

TEST_F(Vernier, DataSetsBecomePagesWithNamesUnitsMeaningsAndConstants) {
  ASSERT_TRUE(Ouvre("essai.cmbl")) << ctx().MessageLecture;
  // the data set of 2 rows after the first is not kept
  ASSERT_EQ(ctx().NbrePages, 2);
  EXPECT_EQ(ctx().page(1).CommentaireP, "Essai 1");
  EXPECT_EQ(ctx().page(2).CommentaireP, "Essai 2");
  EXPECT_EQ(Noms(), (std::vector<std::string>{"Time", "Position", "invV", "x1", "Tempss", "g", "m"}));
  EXPECT_EQ(Gr("Time").nomUnite(), "s");
  EXPECT_EQ(Gr("invV").nomUnite(), "m/s\u00B2");
  EXPECT_EQ(Gr("x1").nomUnite(), "V");
  EXPECT_EQ(Gr("Tempss").nomUnite(), "Hz");
  EXPECT_EQ(Gr("invV").FnomComplet, "Vitessem/s2");
  EXPECT_EQ(Gr("Tempss").FnomComplet, "");
  EXPECT_EQ(Gr("g").genreG, Constante);
  EXPECT_EQ(Gr("g").nomUnite(), "m/s²");
  for (int p : {1, 2}) {
    EXPECT_EQ(ctx().page(p).ValeurConst[IndexNom("g")], 9.81);
    EXPECT_EQ(ctx().page(p).ValeurConst[IndexNom("m")], 0.5);
  }
  const auto attendu = ValeursAttendues(Dossier + "essai.cmbl.attendu");
  std::size_t r = 0;
  for (int p = 1; p <= 2; ++p)
    for (int i = 0; i < ctx().page(p).nmes(); ++i, ++r)
      for (int k = 0; k < 5; ++k) {
        const double v = (*ctx().page(p).ValeurVar[k])[static_cast<std::size_t>(i)];
        if (std::isnan(attendu[r][static_cast<std::size_t>(k)])) {
          EXPECT_TRUE(std::isnan(v)) << p << " " << i << " " << k;
          continue;
        }
        EXPECT_EQ(v, attendu[r][static_cast<std::size_t>(k)]) << p << " " << i << " " << k;
      }
  EXPECT_EQ(r, attendu.size());
  EXPECT_TRUE(dialogues().erreurs.empty());
}

TEST_F(Vernier, CalculatedColumnsBecomeFormulaLinesThatCompile) {
  ASSERT_TRUE(Ouvre("essai.cmbl"));
  // every sinh is translated, not only the first
  EXPECT_EQ(textes().memoGrandeurs, (std::vector<std::string>{"v=diff(Position,Time)", "w=2*sh(Position)+sh(Time)"}));
  int position = 0, longueur = 0;
  EXPECT_TRUE(CompileDefinitions(textes().memoGrandeurs, position, longueur)) << ctx().MessageErreur;
  EXPECT_EQ(Gr("v").fonct->genreC, g_derivee);
}

TEST_F(Vernier, AddedFilesMatchByNamesAndAFaultyOneLeavesTheDocument) {
  ASSERT_TRUE(Ouvre("essai.cmbl"));
  ASSERT_TRUE(AjouteFichierVernier(Dossier + "ajout.cmbl"));
  ASSERT_EQ(ctx().NbrePages, 3);
  EXPECT_EQ(ctx().page(3).CommentaireP, "Ajout");
  EXPECT_EQ(Val("Position", 2, 3), 5);
  EXPECT_EQ(textes().memoGrandeurs.size(), 2u);
  // a data set with other columns adds nothing; a malformed file leaves the open document as it was
  EXPECT_FALSE(LitVernier(Fichier(Colonne("a", "1 2 3 4"))));
  EXPECT_EQ(ctx().MessageLecture, MsgDonneesIncorrectes);
  const std::string tronque = "<?xml version=\"1.0\"?><Document><MathConstantValue>2</MathConstantValue>"
                              "<MathConstantEditable>1</MathConstantEditable><MathConstantName>nouvelle</MathConstantName>" +
                              std::string("<DataSet>") + Colonne("Time", "1 2 3") + "<DataColumn>";
  EXPECT_FALSE(LitVernier(tronque));
  EXPECT_EQ(ctx().MessageLecture, MsgErreurLectureFichier);
  EXPECT_EQ(dialogues().erreurs, std::vector<std::string>{std::string(MsgErreurLectureFichier)});
  EXPECT_EQ(ctx().NbrePages, 3);
  EXPECT_EQ(Noms(), (std::vector<std::string>{"Time", "Position", "invV", "x1", "Tempss", "g", "m"}));
  EXPECT_EQ(Val("Position", 1, 1), 2.5);
  EXPECT_EQ(textes().memoGrandeurs.size(), 2u);
}

TEST_F(Vernier, FilesThatDoNotRead) {
  struct Cas {
    const char* nom;
    std::string texte;
    std::string_view message;
  };
  const Cas cas[] = {
      {"not XML", "Temps;U\n1;2\n", MsgErreurLectureFichier},
      {"an identifier that is not an integer", Fichier(Colonne("t", "1 2 3", "un")), MsgErreurLectureFichier},
      {"an entity declared", "<?xml version=\"1.0\"?><!DOCTYPE D [<!ENTITY e \"1 2 3\">]><D><DataSet>" +
                                 Colonne("t", "&e;") + "</DataSet></D>", MsgErreurLectureFichier},
      {"no data set of more than 2 rows", Fichier(Colonne("t", "1 2")), MsgDonneesIncorrectes},
      {"empty cells", Fichier(Colonne("t", "")), MsgDonneesIncorrectes},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    RazDonnees();
    EXPECT_FALSE(LitVernier(c.texte));
    EXPECT_EQ(ctx().MessageLecture, c.message);
  }
  // a data set of 2 rows: the reading fails and leaves nothing of the file
  RazDonnees();
  EXPECT_FALSE(LitVernier(Fichier(Colonne("t", "1 2") + Colonne("b", "3 4", "2"))));
  EXPECT_EQ(ctx().NbrePages, 0);
  EXPECT_EQ(ctx().NbGrandeurs, 0);
}

TEST_F(Vernier, CellsAndTablesBeyondTheirLimits) {
  // a Z after the 16th character: the column is read, its unreadable tokens missing
  RazDonnees();
  ASSERT_TRUE(LitVernier(Fichier(Colonne("a", "1 2 3 4 5 6 7 8 9 10 Z 12"))));
  EXPECT_EQ(ctx().page(1).nmes(), 12);
  EXPECT_TRUE(std::isnan(Val("a", 10)));
  // 120 children of a data set: 101 positions are read
  std::string colonnes;
  for (int k = 0; k < 120; ++k) colonnes += Colonne("c" + std::to_string(k), "1 2 3", std::to_string(k));
  RazDonnees();
  ASSERT_TRUE(LitVernier(Fichier(colonnes)));
  EXPECT_EQ(ctx().NbGrandeurs, 100);
  EXPECT_EQ(dialogues().informations, std::vector<std::string>{std::string(MsgTropDeColonnes)});
}

}  // namespace

