// VOTable tables: copies of astropy's files in the prefixed form against what astropy reads of them, an
// ephemeris with dates and angles, and the files the reader refuses.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <set>
#include <string>

#include "base/Services.h"
#include "data/TableGrandeurs.h"
#include "documents/MessagesDocuments.h"
#include "documents/qt/FichierVOTable.h"
#include "fileio/MessagesFichier.h"

namespace {

// Paths start from the source directory, so the tests do not depend on the working directory. The
// closing slash is needed: file names and subfolders are appended straight after it.
const std::string Dossier = std::string(VEX_SOURCE_DIR) + "/documents/qt/tests/data/";

// Parses the expected values afresh at each call. The check on opening is an EXPECT because a
// gtest ASSERT can only return from a void function; if the file does not open, the object is
// empty and every key looked up in it gives an empty array or object.
QJsonObject Attendu() {
  QFile f(QString::fromStdString(Dossier + "attendu.json"));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return QJsonDocument::fromJson(f.readAll()).object();
}

// The reader writes into the document held by ctx(), which the tests share, so it is reset on both
// sides of each test. A test that loads several files in a loop must also call ResetContexte()
// itself between loads.
class VOTable : public ::testing::Test {
protected:
  void SetUp() override { ResetContexte(); }
  void TearDown() override { ResetContexte(); }
  TDialoguesMemoire& dialogues() { return dialoguesParDefaut(); }
  // Pages are numbered from 1 to NbrePages, unlike quantities and rows, which count from 0.
  static Tpage& P(int p) { return *ctx().pages[p]; }
  // Page from 1, quantity and row from 0. The index is not checked, so a test first asserts the
  // number of pages and rows. Text cells are read with getTexteVar instead.
  static double V(int p, TcodeGrandeur code, int r) { return (*P(p).ValeurVar[code])[r]; }
  static Tgrandeur& G(TcodeGrandeur code) { return *ctx().grandeurs[code]; }
  // Cells are inserted as raw XML, without escaping, which lets a test put markup inside a cell.
  static std::string Ligne(const std::string& cellules) {
    return "<vot:TR>" + cellules + "</vot:TR>";
  }
  // A prefixed file of the given FIELDs and rows.
  static std::string Fichier(const std::string& champs, const std::string& lignes) {
    return "<?xml version=\"1.0\"?><vot:VOTABLE xmlns:vot=\"http://www.ivoa.net/xml/VOTable/v1.3\"><vot:RESOURCE>"
           "<vot:TABLE>" + champs + "<vot:DATA><vot:TABLEDATA>" + lignes +
           "</vot:TABLEDATA></vot:DATA></vot:TABLE></vot:RESOURCE></vot:VOTABLE>";
  }
};

TEST_F(VOTable, PrefixedCopiesOfAstropyFilesReadAsAstropyReadsThem) {
  const QJsonArray copies = Attendu()["copies"].toArray();
  // Without this check an empty list would let the loop below pass without reading a single file.
  ASSERT_FALSE(copies.isEmpty());
  // an ASCII name of letters and digits that starts with a letter: kept as it is, or with its column number
  auto simple = [](const std::string& n) {
    // Compares ranges rather than calling isalpha, so the bytes of an accented UTF-8 letter are
    // not letters here, whatever the locale.
    auto lettre = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (n.empty() || !lettre(n[0])) return false;
    for (char c : n)
      if (!lettre(c) && !(c >= '0' && c <= '9')) return false;
    return true;
  };
  // Every expected file goes through the same comparison: quantities first, then cells page by
  // page, then the comment and the messages.
  for (const auto& cv : copies) {
    const QJsonObject copie = cv.toObject();
    const std::string fichier = copie["fichier"].toString().toStdString();
    SCOPED_TRACE(fichier);
    ResetContexte();
    // The number of messages is compared for each file at the end of the loop, so those of the
    // file before must go.
    dialogues().informations.clear();
    ASSERT_TRUE(LitFichierVOTable(Dossier + "vot/" + fichier)) << ctx().MessageLecture;
    const QJsonArray champs = copie["champs"].toArray(), types = copie["types"].toArray(),
                     unites = copie["unites"].toArray(), pages = copie["pages"].toArray();
    // one quantity per FIELD, at most 33, each with a name of its own
    ASSERT_EQ(ctx().NbGrandeurs, champs.size());
    // The insertion reports false for a name already present, which is how duplicates are caught.
    std::set<std::string> noms;
    for (int k = 0; k < champs.size(); ++k) {
      const Tgrandeur& g = G(k);
      EXPECT_TRUE(noms.insert(g.nom).second) << g.nom;
      const std::string brut = champs[k].toString().toStdString();
      if (simple(brut)) {
        // The suffix is the column number counted from 1: a second "a" at k = 2 becomes "a3".
        EXPECT_TRUE(g.nom == brut || g.nom == brut + std::to_string(k + 1)) << brut << " " << g.nom;
      }
      const bool texte = types[k].toString() == "texte";
      EXPECT_EQ(g.fonct->genreC, texte ? g_texte : g_experimentale) << g.nom;
      EXPECT_EQ(g.nomUnite(), unites[k].toString().toStdString()) << g.nom;
    }
    // Asserted, not just expected, since the loop below indexes pages and rows by the expected
    // sizes.
    ASSERT_EQ(ctx().NbrePages, pages.size());
    for (int p = 0; p < pages.size(); ++p) {
      const QJsonArray lignes = pages[p].toArray();
      ASSERT_EQ(P(p + 1).nmes(), lignes.size());
      for (int r = 0; r < lignes.size(); ++r) {
        const QJsonArray cellules = lignes[r].toArray();
        for (int k = 0; k < cellules.size(); ++k) {
          SCOPED_TRACE("page " + std::to_string(p + 1) + " row " + std::to_string(r) + " column " +
                       std::to_string(k));
          const QJsonValue c = cellules[k];
          const std::string type = types[k].toString().toStdString();
          if (type == "texte") {
            EXPECT_EQ(P(p + 1).getTexteVar(k, r), c.toString().toStdString());
          } else if (c.isNull()) {
            // JSON has no NaN, so a missing number is stored as null and must be read as NaN.
            EXPECT_TRUE(std::isnan(V(p + 1, k, r))) << V(p + 1, k, r);
          } else if (c.isDouble()) {
            // Exact equality, without tolerance: the number read must be the very double that the
            // JSON gives.
            EXPECT_EQ(V(p + 1, k, r), c.toDouble());
          }
        }
      }
    }
    // The comment goes to the last page. A file without rows has no page at all, and page numbers
    // start at 1, so there is nothing to look up then.
    if (ctx().NbrePages > 0) {
      EXPECT_EQ(P(ctx().NbrePages).CommentaireP, copie["commentaire"].toString().toStdString());
    }
    const bool trop = copie["trop"].toBool();
    // One message at most per file, however many columns are left out.
    EXPECT_EQ(dialogues().informations.size(), trop ? 1u : 0u);
    if (trop && !dialogues().informations.empty()) {
      EXPECT_EQ(dialogues().informations[0], MsgTropDeColonnes);
    }
  }
}

// The missing prefix must be noticed before anything of the open document is touched.
TEST_F(VOTable, AstropyOriginalsWithoutThePrefixAreRefusedAndLeaveTheDocument) {
  for (const auto& cv : Attendu()["copies"].toArray()) {
    const std::string fichier = cv.toObject()["fichier"].toString().toStdString();
    SCOPED_TRACE(fichier);
    ResetContexte();
    // A small document of one quantity and one page of 2 rows, whose three counts are checked
    // again after the refusal.
    AjouteGrandeurExp("z", Variable);
    AjoutePage();
    P(1).SetNmes(2);
    EXPECT_FALSE(LitFichierVOTable(Dossier + "astropy/" + fichier));
    EXPECT_EQ(ctx().MessageLecture, MsgPasVotable);
    EXPECT_EQ(ctx().NbGrandeurs, 1);
    EXPECT_EQ(ctx().NbrePages, 1);
    EXPECT_EQ(P(1).nmes(), 2);
  }
}

TEST_F(VOTable, EphemerisGivesDaysDegreesAndTheTargetInTheComment) {
  const QJsonObject eph = Attendu()["ephemeride"].toObject();
  ASSERT_TRUE(LitFichierVOTable(Dossier + "ephemeride.xml")) << ctx().MessageLecture;
  // the first table's six FIELDs, the second's four named after the column where taken, then the date texts
  const char* noms[] = {"t", "RA", "DEC", "delta", "HA", "x6", "Date7", "RA8", "DEC9", "delta10", "Date"};
  ASSERT_EQ(ctx().NbGrandeurs, 11);
  // The number in a name is its place in the whole list, both tables together: index 6 gives
  // "Date7" and index 7 "RA8". The date texts come after all ten FIELDs, hence code 10 for
  // getTexteVar below.
  for (int k = 0; k < 11; ++k) EXPECT_EQ(G(k).nom, noms[k]);
  EXPECT_EQ(G(0).nomUnite(), "jour");
  EXPECT_EQ(G(0).FnomComplet, "Date (ISO 8601)");
  EXPECT_EQ(G(0).fonct->genreC, g_experimentale);
  EXPECT_EQ(G(1).nomUnite(), "°");
  EXPECT_EQ(G(2).nomUnite(), "°");
  EXPECT_EQ(G(3).nomUnite(), "ua");
  // its unit written before its datatype
  EXPECT_EQ(G(4).fonct->genreC, g_experimentale);
  EXPECT_EQ(G(4).nomUnite(), "°");
  EXPECT_EQ(G(5).nomUnite(), "°");
  EXPECT_EQ(G(10).fonct->genreC, g_texte);
  const QJsonArray pages = eph["pages"].toArray();
  ASSERT_EQ(ctx().NbrePages, pages.size());
  for (int p = 0; p < pages.size(); ++p) {
    const QJsonArray lignes = pages[p].toArray();
    ASSERT_EQ(P(p + 1).nmes(), lignes.size());
    for (int r = 0; r < lignes.size(); ++r) {
      SCOPED_TRACE("page " + std::to_string(p + 1) + " row " + std::to_string(r));
      const QJsonObject l = lignes[r].toObject();
      // every page counts days from the first row of page 1 (1e-8 day: JD arithmetic in astropy)
      EXPECT_NEAR(V(p + 1, 0, r), l["t"].toDouble(), 1e-8);
      EXPECT_EQ(P(p + 1).getTexteVar(10, r), l["date"].toString().toStdString());
      // Angles are compared within 1e-9 degree, whereas delta below must be equal to the last bit.
      EXPECT_NEAR(V(p + 1, 1, r), l["ra"].toDouble(), 1e-9);
      EXPECT_NEAR(V(p + 1, 2, r), l["dec"].toDouble(), 1e-9);
      if (l["delta"].isNull()) {
        EXPECT_TRUE(std::isnan(V(p + 1, 3, r)));
      } else {
        EXPECT_EQ(V(p + 1, 3, r), l["delta"].toDouble());
      }
      // Only some rows carry these keys. An absent key is not null for Qt and would convert to 0,
      // so it has to be told apart from a null, which stands for a missing value.
      if (l.contains("ha")) {
        if (l["ha"].isNull()) {
          EXPECT_TRUE(std::isnan(V(p + 1, 4, r)));
        } else {
          EXPECT_NEAR(V(p + 1, 4, r), l["ha"].toDouble(), 1e-9);
        }
        if (l["x"].isNull()) {
          EXPECT_TRUE(std::isnan(V(p + 1, 5, r)));
        } else {
          EXPECT_EQ(V(p + 1, 5, r), l["x"].toDouble());
        }
      }
    }
  }
  // With two pages, only the last one receives the comment.
  EXPECT_EQ(P(1).CommentaireP, "");
  EXPECT_EQ(P(2).CommentaireP, eph["commentaire"].toString().toStdString());
  EXPECT_TRUE(dialogues().informations.empty());
}

TEST_F(VOTable, CellsOfDatesAndAnglesReadByTheirColumn) {
  // The four columns take different routes: ISO text, an angle in degrees, an angle in hours
  // turned into degrees, and a column of doubles named "Date" that holds Julian days.
  const std::string champs =
      "<vot:FIELD name=\"d\" datatype=\"char\"><vot:DESCRIPTION>ISO</vot:DESCRIPTION></vot:FIELD>"
      "<vot:FIELD name=\"a\" datatype=\"char\" unit='\"d:m:s\"'/>"
      "<vot:FIELD name=\"h\" datatype=\"char\" unit='\"h:m:s\"'/>"
      "<vot:FIELD name=\"Date\" datatype=\"double\"/>";
  // The expected values follow the order of the columns. Both kinds of date count days from
  // 1899-12-30, Julian day 2415018.5: 2451545.0 - 2415018.5 = 36526.5. The .9 second of the first
  // date is dropped. Hours are multiplied by 15: 12 h 30 gives 187.5, and 6 minutes give 0.1 * 15
  // = 1.5. The minus sign covers the whole angle: -(1 + 30/60) = -1.5.
  struct Cas {
    const char* cellules;
    double d, a, h, jour;
  } cas[] = {
      {"<vot:TD>2000-01-01T12:00:00.9</vot:TD><vot:TD>12 34 56.7</vot:TD><vot:TD>12 30 00</vot:TD>"
       "<vot:TD>2451545.0</vot:TD>",
       36526.5, 12 + 34 / 60.0 + 56.7 / 3600, 187.5, 36526.5},
      {"<vot:TD>1999-12-31</vot:TD><vot:TD>-01|30|00</vot:TD><vot:TD> 06 00</vot:TD><vot:TD>2415018.5</vot:TD>",
       // one blank: hours are taken as 0, so "06 00" is 6 minutes
       36525, -1.5, 1.5, 0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.cellules);
    ResetContexte();
    ASSERT_TRUE(LitVOTable(Fichier(champs, Ligne(c.cellules)))) << ctx().MessageLecture;
    EXPECT_DOUBLE_EQ(V(1, 0, 0), c.d);
    EXPECT_DOUBLE_EQ(V(1, 1, 0), c.a);
    EXPECT_DOUBLE_EQ(V(1, 2, 0), c.h);
    EXPECT_DOUBLE_EQ(V(1, 3, 0), c.jour);
    EXPECT_EQ(G(0).FormatU, fDate);
  }
}

TEST_F(VOTable, FieldNamesGiveOneQuantityEach) {
  // The cases in turn: no name, a free name, the same name again, a function's name, characters
  // that a name cannot hold, and a name already given to the unnamed column.
  const std::string champs =
      "<vot:FIELD datatype=\"double\"/><vot:FIELD name=\"a\" datatype=\"double\"/>"
      "<vot:FIELD name=\"a\" datatype=\"double\"/><vot:FIELD name=\"sin\" datatype=\"double\"/>"
      "<vot:FIELD name=\"2 mass (J)\" datatype=\"double\"/><vot:FIELD name=\"x1\" datatype=\"double\"/>";
  ASSERT_TRUE(LitVOTable(Fichier(champs, Ligne("<vot:TD>1</vot:TD><vot:TD>2</vot:TD><vot:TD>3</vot:TD>"
                                               "<vot:TD>4</vot:TD><vot:TD>5</vot:TD><vot:TD>6</vot:TD>"))));
  // An unnamed column is "x" and its number. "2 mass (J)" loses its leading digit, blanks and
  // parentheses. The last FIELD is really called "x1", which the first column has taken, so it
  // gets its number 6 and becomes "x16".
  const char* noms[] = {"x1", "a", "a3", "sin4", "massJ", "x16"};
  ASSERT_EQ(ctx().NbGrandeurs, 6);
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(G(k).nom, noms[k]);
    // Renaming must not shift the data: column k still holds the value k + 1.
    EXPECT_EQ(V(1, k, 0), k + 1);
  }
}

TEST_F(VOTable, ColumnsBeyondTheLimitOrTheFieldsAreIgnoredAndTold) {
  std::string champs, cellules;
  // Each cell holds its own column index, so a value read shows which column it came from.
  for (int k = 0; k < 35; ++k) {
    champs += "<vot:FIELD name=\"c" + std::to_string(k) + "\" datatype=\"double\"/>";
    cellules += "<vot:TD>" + std::to_string(k) + "</vot:TD>";
  }
  // Two kinds of excess at once: FIELDs 34 and 35 pass the limit, and the second row has a 36th
  // cell without a FIELD. The file still loads and a single message covers both.
  ASSERT_TRUE(LitVOTable(Fichier(champs, Ligne(cellules) + Ligne(cellules + "<vot:TD>99</vot:TD>"))));
  EXPECT_EQ(ctx().NbGrandeurs, 33);
  // Index 32 is the last column kept; its value in the longer row shows that the extra cells
  // displaced nothing.
  EXPECT_EQ(V(1, 32, 1), 32);
  EXPECT_EQ(dialogues().informations, std::vector<std::string>{std::string(MsgTropDeColonnes)});

  ResetContexte();
  dialogues().informations.clear();
  // Here the number of columns is far below the limit: one cell more than there are FIELDs is
  // enough for the message.
  ASSERT_TRUE(LitVOTable(Fichier("<vot:FIELD name=\"a\" datatype=\"double\"/>",
                                 Ligne("<vot:TD>1</vot:TD><vot:TD>2</vot:TD>"))));
  EXPECT_EQ(ctx().NbGrandeurs, 1);
  EXPECT_EQ(V(1, 0, 0), 1);
  EXPECT_EQ(dialogues().informations, std::vector<std::string>{std::string(MsgTropDeColonnes)});
}

TEST_F(VOTable, PagesAndRowsStopAtTheDocumentsLimits) {
  std::string tables;
  // One table more than the 32 pages allowed. Each holds its own index, so page 32 must show 31
  // and the table of index 32 is dropped.
  for (int p = 0; p < 33; ++p)
    tables += "<vot:TABLEDATA>" + Ligne("<vot:TD>" + std::to_string(p) + "</vot:TD>") + "</vot:TABLEDATA>";
  // The FIELD stands directly under the root, with no RESOURCE or TABLE around it and no
  // declaration of the prefix, and it serves for all the tables that follow.
  const std::string debut = "<vot:VOTABLE><vot:FIELD name=\"a\" datatype=\"double\"/>";
  ASSERT_TRUE(LitVOTable(debut + tables + "</vot:VOTABLE>"));
  EXPECT_EQ(ctx().NbrePages, 32);
  EXPECT_EQ(V(32, 0, 0), 31);
  EXPECT_EQ(dialogues().informations, std::vector<std::string>{std::string(MsgMaxPages)});

  ResetContexte();
  dialogues().informations.clear();
  std::string lignes;
  // A row takes 9 characters, so 11 for each is enough to build this long text without
  // reallocating.
  lignes.reserve(11 * (MaxLignes + 2));
  // An empty row still counts as a row; two more than the limit are given, and the reading
  // succeeds with the first MaxLignes.
  for (int r = 0; r < MaxLignes + 2; ++r) lignes += "<vot:TR/>";
  ASSERT_TRUE(LitVOTable(debut + "<vot:TABLEDATA>" + lignes + "</vot:TABLEDATA></vot:VOTABLE>"));
  EXPECT_EQ(P(1).nmes(), MaxLignes);
  EXPECT_EQ(dialogues().informations, std::vector<std::string>{std::string(MsgMaxLignes)});
}

TEST_F(VOTable, UnreadableFilesEmptyTheDocument) {
  // Fully expanded, the cell would hold only 7 * 6 * 10 = 420 characters, so the refusal does not
  // depend on a huge size.
  const std::string bombe =
      "<?xml version=\"1.0\"?><!DOCTYPE vot:VOTABLE [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">"
      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;\">]><vot:VOTABLE><vot:FIELD name=\"x\" datatype=\"char\"/>"
      "<vot:TABLEDATA><vot:TR><vot:TD>&c;</vot:TD></vot:TR></vot:TABLEDATA></vot:VOTABLE>";
  // The entity names a file outside the document; the whole reading fails rather than giving a
  // cell with that content.
  const std::string externe =
      "<?xml version=\"1.0\"?><!DOCTYPE vot:VOTABLE [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
      "<vot:VOTABLE><vot:TABLEDATA><vot:TR><vot:TD>&e;</vot:TD></vot:TR></vot:TABLEDATA></vot:VOTABLE>";
  // In the "cut short" case the 200 characters kept end just after this FIELD, so the error comes
  // once a column has been declared. It must be gone from the document all the same.
  const std::string a = "<vot:FIELD name=\"a\" datatype=\"char\"><vot:DESCRIPTION>ISO date</vot:DESCRIPTION>"
                        "</vot:FIELD>";
  // Two messages separate the causes: MsgErreurLectureFichier for text that fails as XML or has
  // markup in a cell, MsgPasVotable for well-formed XML whose root is not written vot:VOTABLE. The
  // prefix is compared as spelled, so "v:" is refused.
  struct Cas {
    const char* nom;
    std::string contenu;
    std::string_view message;
  } cas[] = {
      {"empty", "", MsgErreurLectureFichier},
      {"not XML", "a,b\n1,2\n", MsgErreurLectureFichier},
      {"no prefix", "<VOTABLE><RESOURCE/></VOTABLE>", MsgPasVotable},
      {"other prefix", "<v:VOTABLE xmlns:v=\"x\"/>", MsgPasVotable},
      {"entity bomb", bombe, MsgErreurLectureFichier},
      {"external entity", externe, MsgErreurLectureFichier},
      {"cut short", Fichier(a, Ligne("<vot:TD>2020-01-01</vot:TD>")).substr(0, 200), MsgErreurLectureFichier},
      {"element in a cell", Fichier(a, Ligne("<vot:TD><b>1</b></vot:TD>")), MsgErreurLectureFichier},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    ResetContexte();
    EXPECT_FALSE(LitVOTable(c.contenu));
    EXPECT_EQ(ctx().MessageLecture, c.message);
    EXPECT_EQ(ctx().NbGrandeurs, 0);
    EXPECT_EQ(ctx().NbrePages, 0);
  }
}

// A cell that does not read is a missing value; the other cells and rows are read.
TEST_F(VOTable, UnreadableCellsAreMissing) {
  const std::string champs =
      "<vot:FIELD name=\"d\" datatype=\"char\"><vot:DESCRIPTION>ISO date</vot:DESCRIPTION></vot:FIELD>"
      "<vot:FIELD name=\"a\" datatype=\"char\" unit='\"d:m:s\"'/><vot:FIELD name=\"h\" datatype=\"char\" unit='\"h:m:s\"'/>"
      "<vot:FIELD name=\"n\" datatype=\"int\"/><vot:FIELD name=\"x\" datatype=\"double\"/>";
  // The first row fails in four ways: a month 13, an angle without separators (12.5 is not taken
  // as decimal degrees), an hour of 25 and an empty integer. In the second row a word stands for a
  // date and letters for a number.
  const std::string lignes = Ligne("<vot:TD>2020-13-01T00:00:00</vot:TD><vot:TD>12.5</vot:TD><vot:TD>25 00 00</vot:TD>"
                                   "<vot:TD></vot:TD><vot:TD>1.5</vot:TD>") +
                             Ligne("<vot:TD>hier</vot:TD><vot:TD>+40:11:19.8</vot:TD><vot:TD>20:29:24.87</vot:TD>"
                                   "<vot:TD>16800</vot:TD><vot:TD>abc</vot:TD>");
  ASSERT_TRUE(LitVOTable(Fichier(champs, lignes))) << ctx().MessageLecture;
  ASSERT_EQ(P(1).nmes(), 2);
  // The integer column is missing as NaN too, not as 0.
  for (int k : {0, 1, 2, 3}) EXPECT_TRUE(std::isnan(V(1, k, 0))) << k;
  EXPECT_EQ(V(1, 4, 0), 1.5);
  EXPECT_TRUE(std::isnan(V(1, 0, 1)));
  // astropy.coordinates.Angle("+40:11:19.8", unit="deg") and Angle("20:29:24.87", unit="hourangle")
  EXPECT_NEAR(V(1, 1, 1), 40.18883333333333, 1e-12);
  // (20 + 29/60 + 24.87/3600) * 15 = 307.353625 degrees.
  EXPECT_NEAR(V(1, 2, 1), 307.35362499999997, 1e-12);
  EXPECT_EQ(V(1, 3, 1), 16800);
  EXPECT_TRUE(std::isnan(V(1, 4, 1)));
}

TEST_F(VOTable, DeclarationWithoutEntitiesAndFilesWithoutRowsAreRead) {
  // A DOCTYPE alone is accepted; it is the declaration of entities that makes the cases of the
  // test above fail. Its name has no prefix here, and only the root element needs one.
  ASSERT_TRUE(LitVOTable("<?xml version=\"1.0\"?><!DOCTYPE VOTABLE SYSTEM \"http://example.org/VOTable.dtd\">"
                         "<vot:VOTABLE><vot:FIELD name=\"a\" datatype=\"int\"/><vot:TABLEDATA><vot:TR><vot:TD>3"
                         "</vot:TD></vot:TR></vot:TABLEDATA></vot:VOTABLE>"));
  EXPECT_EQ(ctx().NbGrandeurs, 1);
  EXPECT_EQ(V(1, 0, 0), 3);
  ResetContexte();
  // Without TABLEDATA the reading succeeds: the quantity is created but no page is.
  ASSERT_TRUE(LitVOTable("<vot:VOTABLE><vot:FIELD name=\"a\" datatype=\"int\"/></vot:VOTABLE>"));
  EXPECT_EQ(ctx().NbGrandeurs, 1);
  EXPECT_EQ(ctx().NbrePages, 0);
}

}  // namespace
