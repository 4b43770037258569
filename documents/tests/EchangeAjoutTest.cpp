// Tables added to the open document (page, rows, columns), the spreadsheet text files and the macro commands.
#include <fstream>

#include "EchangeTest.h"
#include "documents/echange/EchangeCommun.h"
#include "documents/echange/CopieRTF.h"
#include "documents/kv3/FichierKv3.h"
#include "documents/Macros.h"
#include "documents/MessagesDocuments.h"
#include "base/Essais.h"
#include "fileio/Codec8.h"
#include "fileio/Ini.h"
#include "text/Utilitaires.h"

namespace {

// The layout expected from an acquisition program: its path, a comment line left blank here,
// names, units, then two rows.
const std::string Premier = "/opt/acq/mesure.exe\r\n\r\nt\tx\t\r\ns\tm\t\r\n0\t1\t\r\n1\t2\t\r\n";

// Each test starts with Premier already open: one page, t and x, two rows.
class Ajout : public Echange {
protected:
  void SetUp() override {
    Echange::SetUp();
    ASSERT_TRUE(Lit(Premier));
    // Opening the table may have left notifications and messages; they are cleared so that a test
    // sees only what the addition produces.
    notifieurParDefaut().recus.clear();
    dialogues().erreurs.clear();
    dialogues().informations.clear();
  }
  // The result tells what was done: 1 when the data were added, 2 when nothing was.
  int Ajoute(const std::string& texte) {
    e.DefinitTexte(texte);
    return e.AjouteDonnees();
  }
  bool Notifie(int code) {
    for (const auto& r : notifieurParDefaut().recus)
      if (r.first == code) return true;
    return false;
  }
};

TEST_F(Ajout, SecondeSerieMemesNoms) {
  int dialogue = 0;
  // The comma counts the call and then answers 2, which means giving up. A dialog opened by
  // mistake would thus show twice, in the counter and in the result.
  hoteEchange().AjoutPage = [&](const auto&, const auto&) { return ++dialogue, 2; };
  ASSERT_EQ(Ajoute("/opt/acq/mesure.exe\r\nessai 2\r\nt\tx\t\r\ns\tm\t\r\n0\t5\t\r\n1\t6\t\r\n2\t7\t\r\n"), 1);
  EXPECT_EQ(dialogue, 0);
  EXPECT_EQ(ctx().NbrePages, 2);
  EXPECT_EQ(ctx().page(2).nmes(), 3);
  EXPECT_EQ(Val("x", 2, 2), 7);
  // The line after the program path becomes the comment of the new page.
  EXPECT_EQ(ctx().page(2).CommentaireP, "essai 2");
  EXPECT_TRUE(Notifie(majPages));
  EXPECT_TRUE(ctx().ModifFichier);
}

// Text headed by the path of the running program is a copy from itself, so the page is added but
// the path is not recorded as the acquisition program.
TEST_F(Ajout, PageDuProgrammeLuiMeme) {
  const std::string moi = echange::ProgrammeCourant();
  // With an empty path the text would begin with a blank line and no longer test this case.
  ASSERT_FALSE(moi.empty());
  ctx().NomProgAcquisition.clear();
  ASSERT_EQ(Ajoute(moi + "\r\n\r\nt\tx\t\r\ns\tm\t\r\n0\t5\t\r\n1\t6\t\r\n"), 1);
  EXPECT_EQ(ctx().NbrePages, 2);
  EXPECT_EQ(ctx().page(2).CommentaireP, "");
  EXPECT_EQ(ctx().NomProgAcquisition, "");
}

TEST_F(Ajout, ColonneEnPlusParLeDialogue) {
  std::vector<std::string> actuelles, lues;
  // Captured by reference, so changing it later changes the answer of the same dialog.
  int reponse = 2;
  hoteEchange().AjoutPage = [&](const auto& a, const auto& l) {
    actuelles = a;
    lues = l;
    return reponse;
  };
  const std::string texte = "t\tx\ty\n0\t1\t2\n1\t3\t4\n";
  // Abandon: nothing added
  EXPECT_EQ(Ajoute(texte), 2);
  EXPECT_EQ(ctx().NbrePages, 1);
  EXPECT_EQ(ctx().NbGrandeurs, 2);
  EXPECT_EQ(actuelles, (std::vector<std::string>{"t", "x"}));
  EXPECT_EQ(lues, (std::vector<std::string>{"t", "x", "y"}));
  reponse = 1;
  // The same text with the other answer creates y and fills page 2, where its second row is 4.
  EXPECT_EQ(Ajoute(texte), 1);
  EXPECT_EQ(Noms(), (std::vector<std::string>{"t", "x", "y"}));
  EXPECT_EQ(Val("y", 1, 2), 4);
}

TEST_F(Ajout, LignesSeulesEtSigma) {
  // Without a header the columns are matched by position: the first is t and the second x.
  EXPECT_EQ(Ajoute("0\t10\n1\t20\n"), 1);
  EXPECT_EQ(Val("x", 1, 2), 20);
  hoteEchange().AjoutPage = [](const auto&, const auto&) { return 1; };
  // The sigma_ prefix sends a column to the uncertainty of the quantity named after it. The values
  // use a decimal comma, so "0,5" must be read as 0.5.
  EXPECT_EQ(Ajoute("t\tx\tsigma_x\tsigma_z\n0\t1\t0,5\t9\n1\t2\t0,5\t9\n"), 1);
  EXPECT_DOUBLE_EQ(Inc("x", 0, 3), 0.5);
  // a "sigma_" of no quantity is dropped: nothing created, nothing stored
  EXPECT_EQ(ctx().NbGrandeurs, 2);
}

// Two lines of words hold no row of numbers, so nothing is added and the page count stays at 1.
TEST_F(Ajout, RienSansLigneNumerique) {
  EXPECT_EQ(Ajoute("t\tx\nrien\tdu tout\n"), 2);
  EXPECT_EQ(ctx().NbrePages, 1);
}

TEST_F(Ajout, TrenteDeuxPages) {
  // The document already has page 1, so this fills it exactly up to the limit; the next addition
  // must be refused with a message.
  for (int p = 2; p <= MaxPages; ++p) ASSERT_EQ(Ajoute("0\t1\n"), 1) << p;
  EXPECT_EQ(Ajoute("0\t1\n"), 2);
  EXPECT_EQ(ctx().NbrePages, MaxPages);
  ASSERT_FALSE(dialogues().informations.empty());
  EXPECT_EQ(dialogues().informations.back(), std::string(MsgMaxPages));
}

TEST_F(Ajout, NouveauFichierGardeLeGenre) {
  ctx().genreAcquisition = 2;
  // Answer 6 asks for a new document: t and x disappear and the columns of the text replace them,
  // but the acquisition kind is carried over.
  hoteEchange().AjoutPage = [](const auto&, const auto&) { return 6; };
  EXPECT_EQ(e.AjouteTexte("a\tb\tc\n1\t2\t3\n4\t5\t6\n"), 6);
  EXPECT_EQ(Noms(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(ctx().genreAcquisition, 2);
  // the new document declined at the question about the open one: nothing done
  hoteEchange().VerifSauve = [] { return false; };
  EXPECT_EQ(e.AjouteTexte("d\te\n1\t2\n"), 2);
  EXPECT_EQ(Noms(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(ctx().genreAcquisition, 2);
}

TEST_F(Ajout, LignesEtColonnes) {
  EXPECT_FALSE(e.AjouteLignesTexte("pas de tableau\n"));
  // The rows go after the two already there, so x in row 3 is the 4 of the second line.
  ASSERT_TRUE(e.AjouteLignesTexte("2\t3\n3\t4\n"));
  EXPECT_EQ(ctx().page(1).nmes(), 4);
  EXPECT_EQ(Val("x", 3), 4);
  EXPECT_TRUE(Notifie(majValeur));
  // columns: only the new one is filled, on the rows the page has
  EXPECT_FALSE(e.AjouteColonnesTexte("t\tx\n0\t1\n"));
  // The 9s for t are ignored because t already exists. The text has five rows and the page four,
  // so 5.5 is dropped and the page does not grow.
  ASSERT_TRUE(e.AjouteColonnesTexte("t\tv\n\tm/s\n9\t1,5\n9\t2,5\n9\t3,5\n9\t4,5\n9\t5,5\n"));
  EXPECT_EQ(Gr("v").nomUnite(), "m/s");
  EXPECT_EQ(Val("t", 0), 0);
  EXPECT_DOUBLE_EQ(Val("v", 3), 4.5);
  EXPECT_EQ(ctx().page(1).nmes(), 4);
}

TEST_F(Ajout, PressePapierVideOuIllisible) {
  // An empty text is refused before the open document is touched, hence the two quantities still
  // there. An unreadable one is refused later, when the document has already been emptied.
  EXPECT_FALSE(e.ImporteTexte(""));
  EXPECT_EQ(ctx().NbGrandeurs, 2);
  EXPECT_FALSE(e.ImporteTexte("bonjour\nle monde\n"));
  ASSERT_FALSE(dialogues().erreurs.empty());
  EXPECT_EQ(dialogues().erreurs.back(), std::string(MsgPressePapierNonReconnu));
  EXPECT_EQ(ctx().NbrePages, 0);
}

TEST_F(Ajout, ImportePressePapierParLeChemin) {
  std::vector<std::string> appels;
  auto& h = hoteEchange();
  // Stands for a user who agrees to leave the open document: the hook empties it and then answers
  // true.
  h.VerifSauve = [&] { return appels.push_back("VerifSauve"), RazDonnees(), true; };
  // It clears the modified flag, so the flag found set below proves that the import raises it
  // after this call.
  h.FinOuvertureFichier = [&](bool ok) { appels.push_back(ok ? "Fin" : "Echec"); ctx().ModifFichier = false; };
  h.SauveEtatCourant = [&] { appels.push_back("Sauve"); };
  ASSERT_TRUE(e.ImporteTexte("a\tb\n1\t2\n3\t4\n"));
  // The order matters: the question comes before any reading, and the state is saved once the
  // opening is finished.
  EXPECT_EQ(appels, (std::vector<std::string>{"VerifSauve", "Fin", "Sauve"}));
  EXPECT_EQ(ctx().genreAcquisition, 3);
  EXPECT_TRUE(ctx().ModifFichier);
  // Data from the clipboard come from no file, so the document has no name yet.
  EXPECT_TRUE(ctx().NomFichierData.empty());
  // a refused question leaves the document as it was
  h.VerifSauve = [] { return false; };
  EXPECT_FALSE(e.ImporteTexte("c\td\n1\t2\n"));
  EXPECT_EQ(Noms(), (std::vector<std::string>{"a", "b"}));
}

// ---------------------------------------------------------------- spreadsheet files

TEST_F(Echange, FichierTableurEncodages) {
  const std::string utf8 = "Température\tU\n1\t2\n3\t4\n";
  // The same table in four encodings, which must all give the same document.
  const struct {
    const char* nom;
    std::string octets;
  } cas[] = {{"utf8.txt", utf8},
             {"bom.txt", "\xEF\xBB\xBF" + utf8},
             {"cp1252.txt", EncodeCp1252(utf8)},
             {"utf16.txt", [&] {
                std::string s = "\xFF\xFE";
                // Low byte first, as the two leading bytes announce. Two bytes per character are
                // enough because the text has none beyond the 16-bit range.
                for (char32_t c : VersUtf32(utf8)) s += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
                return s;
              }()}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    TDossierTemp::Ecrit(dossier / c.nom, c.octets);
    // Emptied so that a file that failed to load could not pass with the result of the one before.
    RazDonnees();
    ASSERT_TRUE(e.ImporteFichierTableur(dossier / c.nom));
    // The accented letter is left out of the name, which must come out the same whichever encoding
    // was read.
    EXPECT_EQ(Noms(), (std::vector<std::string>{"Temprature", "U"}));
    EXPECT_EQ(Gr("Temprature").fonct->expression, "");
    EXPECT_EQ(Val("U", 1), 4);
    EXPECT_EQ(ctx().genreAcquisition, 1);
  }
}

TEST_F(Echange, ExportSpectrometreLuEnMemoire) {
  std::string texte = "Fichier C:\\mesures\\lampe.spc\r\nlambda\tI\r\r\n400\t1,5\r\r\n500\t2,5\r\r\n";
  std::string octets;
  // Two bytes per character as above, but with no leading mark, so the reader must recognise the
  // content itself.
  for (char32_t c : VersUtf32(texte)) octets += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  EXPECT_TRUE(EstExportSpectrometre(octets));
  // The same words in one byte per character are not such an export.
  EXPECT_FALSE(EstExportSpectrometre(texte));
  // The line naming the source file is removed, and each doubled carriage return becomes a single
  // one.
  EXPECT_EQ(DecodeTexteTableur(octets), "lambda\tI\r\n400\t1,5\r\n500\t2,5\r\n");
  TDossierTemp::Ecrit(dossier / "lampe.txt", octets);
  ASSERT_TRUE(e.ImporteFichierTableur(dossier / "lampe.txt"));
  EXPECT_DOUBLE_EQ(Val("I", 1), 2.5);
  // nothing was written beside the file or in the current folder
  EXPECT_FALSE(std::filesystem::exists("vspecvexmetra.txt"));
}

// The two failures are told apart: a missing file is named in the message, while one without a
// table gets the general wording.
TEST_F(Echange, FichierIllisible) {
  EXPECT_FALSE(e.ImporteFichierTableur(dossier / "absent.dat"));
  EXPECT_NE(ctx().MessageLecture.find("absent.dat"), std::string::npos);
  TDossierTemp::Ecrit(dossier / "texte.dat", "bonjour\nle monde\n");
  EXPECT_FALSE(e.ImporteFichierTableur(dossier / "texte.dat"));
  EXPECT_EQ(ctx().MessageLecture, "Format fichier incorrect");
}

TEST_F(Echange, NomsMemorisesParNomDeReference) {
  // Plays the user who renames the second column and gives it a unit.
  hoteEchange().AffecteNoms = [](TnomsMemorises& n) {
    n.lignes[1].nom = "T";
    n.lignes[1].unite = "°C";
    return true;
  };
  // a two-line header: the dialog names the columns
  TDossierTemp::Ecrit(dossier / "meteo.dat", "Temps\t%\nheure\tTEMPERATURE\n1\t20\n2\t21\n");
  ASSERT_TRUE(e.ImporteFichierTableur(dossier / "meteo.dat"));
  EXPECT_EQ(Gr("T").nomUnite(), "°C");
  TFichierIni ini(dossiers().NomFichierIni);
  ASSERT_FALSE(ini.Cles(SectionNomMeteo).empty());
  // more than 256 stored names: each column still updates its own entry
  for (int k = 0; k < 300; ++k) ini.EcritTexte(SectionNomMeteo, "n" + std::to_string(k), "n" + std::to_string(k));
  // TnomsMemorises does not use this ini object, so the names must be on disk before it loads
  // them.
  ini.Sauve();
  RazDonnees();
  ASSERT_TRUE(Lit("n299\tn3\n1\t2\n3\t4\n"));
  TnomsMemorises n;
  n.Charge();
  n.Active();
  ASSERT_EQ(n.IndexMeteo.size(), 2u);
  // IndexMeteo leads from a column of the table to its stored entry; the first column must find
  // n299 beyond the 256th name.
  EXPECT_EQ(n.NomRef[n.IndexMeteo[0]], "n299");
  n.lignes[0].unite = "V";
  ASSERT_TRUE(n.Valide());
  // Opened anew, to check what was written to disk and not what is held in memory.
  TFichierIni relu(dossiers().NomFichierIni);
  EXPECT_EQ(relu.LitTexte(SectionUniteMeteo, "n299"), "V");
  // 299 less 256 is 43: an index cut to one byte could have put the unit on n43.
  EXPECT_EQ(relu.LitTexte(SectionUniteMeteo, "n43"), "");
  // a name the language refuses keeps the dialog open
  n.lignes[1].nom = "2x";
  EXPECT_FALSE(n.Valide());
}

class Export : public Ajout {
protected:
  std::string Exporte(const std::string& nom, bool vrai = false, bool seules = false) {
    // The choices go back through the two references. The hook copies its arguments because it
    // stays installed after this method returns.
    hoteEchange().ChoixColonnes = [=](std::vector<TcodeGrandeur>&, bool& v, bool& s, bool) {
      v = vrai;
      s = seules;
      return true;
    };
    EXPECT_TRUE(e.ExporteFichierTableur(dossier / nom));
    // The file is read back as raw bytes, so line ends and separators are compared exactly, and
    // only the characters are converted.
    return DecodeCp1252(TDossierTemp::Lit(dossier / nom));
  }
};

TEST_F(Export, FormesParExtension) {
  reglages().SeparateurDecimal = ',';
  Val("x", 1);
  (*ctx().page(1).ValeurVar[1])[1] = 2.5;
  // A .csv follows the decimal setting, so with a decimal comma the columns are separated by
  // semicolons.
  EXPECT_EQ(Exporte("a.csv"), "t;x\ns;m\n0;1\n1;2,5\n");
  // The true form has commas between columns and a decimal point despite the setting. The
  // extension is recognised in capitals too.
  EXPECT_EQ(Exporte("b.CSV", true), "t,x\ns,m\n0,1\n1,2.5\n");
  // With values alone, the names and units disappear. Text files have tabs and a decimal point,
  // whatever the setting.
  EXPECT_EQ(Exporte("c.txt", false, true), "0\t1\r\n1\t2.5\r\n");
  AjouteGrandeurExp("g", Constante);
  // The lists are refreshed after the constant is added and before its index is looked up to store
  // the value.
  MajListesGrandeurs();
  ctx().page(1).ValeurConst[IndexNom("g")] = 9.81;
  ctx().page(1).CommentaireP = "chute";
  // The .dat form holds two blocks: the page comment with the variables, then the constants,
  // padded with tabs to the same number of columns.
  EXPECT_EQ(Exporte("d.dat"), "chute\r\nt\tx\r\ns\tm\r\n\t\r\n0\t1\r\n1\t2.5\r\n\r\ng\t\r\n\t\r\n\t\r\n9.81\t\r\n");
}

TEST_F(Export, DossierEnLectureSeule) {
  const std::string d = dossier / "ro";
  std::filesystem::create_directory(d);
  // Written before the refusal below takes effect, so there is an old file to protect.
  TDossierTemp::Ecrit(d + "/a.csv", "ancien");
  TEcritureRefusee refus(d + "/");
  EXPECT_FALSE(e.ExporteFichierTableur(d + "/a.csv"));
  ASSERT_FALSE(dialogues().erreurs.empty());
  EXPECT_EQ(dialogues().erreurs.back(), std::string(MsgErreurEcriture));
  // A failed export must leave the previous file whole, not emptied or half written.
  EXPECT_EQ(TDossierTemp::Lit(d + "/a.csv"), "ancien");
}

// ---------------------------------------------------------------- rich text

TEST(CopieRTF, LignesDeLaGrille) {
  // The cells are copied into the function because it outlives the argument. At least one row is
  // needed, and the first one sets the number of columns.
  auto grille = [](std::vector<std::vector<std::string>> cellules) {
    TgrilleTexte g;
    g.lignes = static_cast<int>(cellules.size());
    g.colonnes = static_cast<int>(cellules[0].size());
    g.cellule = [cellules](int l, int c) { return cellules[l][c]; };
    return g;
  };
  // A first column headed "i", or with an empty heading as further down, is a row number and is
  // left out; one headed "n" is data and stays.
  EXPECT_EQ(LignesGrille(grille({{"i", "t", "x"}, {"", "s", "m"}, {"1", "0", "2"}}), false),
            (std::vector<std::string>{"t\tx\t", "s\tm\t", "0\t2\t"}));
  EXPECT_EQ(LignesGrille(grille({{"n", "t"}, {"1", "s"}}), false), (std::vector<std::string>{"n\tt\t", "1\ts\t"}));
  std::vector<std::vector<std::string>> vingt;
  for (int r = 0; r < 20; ++r) vingt.push_back({"", std::to_string(r), "a", "b"});
  vingt[0][0] = "";
  const auto l = LignesGrille(grille(vingt), true);
  ASSERT_EQ(l.size(), 9u);
  EXPECT_EQ(l[0], "0\t1\t2\t3\t4\t5\t6\t7\t8");
  EXPECT_EQ(l[6], "18\t19");
}

TEST(CopieRTF, Formes) {
  TcopieRTF r;
  r.RazRTF();
  EXPECT_EQ(r.Texte(), "");
  r.AjouteMemo({"a=1", "b{2}\\é"});
  r.AjouteStringList({"x"});
  EXPECT_EQ(r.Texte(), "\na=1\nb{2}\\é\n\n\nx");
  // Braces and backslashes steer the format, so they are escaped in the rich form while the plain
  // text keeps them bare. The é becomes its code, 233, followed by a question mark for readers
  // without Unicode. Sizes are in half points, so fs20 is 10 points.
  const std::string rtf = r.Rtf();
  EXPECT_NE(rtf.find("\\fs20"), std::string::npos);
  EXPECT_NE(rtf.find("b\\{2\\}\\\\\\u233?"), std::string::npos);
  EXPECT_NE(rtf.find("\\tx6720"), std::string::npos);
}

// ---------------------------------------------------------------- macros

TEST(Macros, Analyse) {
  // The argument runs from the first opening parenthesis to the last closing one, so a(1).csv
  // stays whole. When the closing one comes first, the line is a command without argument.
  const struct {
    const char* ligne;
    const char* commande;
    const char* argument;
  } cas[] = {{"FILE|LOAD(/a/b.kv3)", "FILE|LOAD", "/a/b.kv3"},
             {"FOCUS", "FOCUS", ""},
             {"FILE|ADD(a(1).csv)", "FILE|ADD", "a(1).csv"},
             {"X)(", "X)(", ""},
             {"CLIP|ADD()", "CLIP|ADD", ""}};
  for (const auto& c : cas) {
    const Tmacro m = AnalyseMacro(c.ligne);
    EXPECT_EQ(m.commande, c.commande) << c.ligne;
    EXPECT_EQ(m.argument, c.argument) << c.ligne;
  }
}

class Macro : public Ajout {
protected:
  std::string presse;
  std::vector<std::string> lus;
  // The executor works on the same exchange object as the fixture, so its effects show in the open
  // document.
  TexecuteurMacros x{e};
  void SetUp() override {
    Ajout::SetUp();
    x.TextePressePapier = [this] { return presse; };
    // Records the name and reports success without opening anything, so the tests count the loads
    // requested.
    x.LitFichier = [this](const std::string& n) { return lus.push_back(n), true; };
  }
};

TEST_F(Macro, Commandes) {
  const std::string a = dossier / "a.kv3";
  // The file has to exist, as a missing one gives an error further down; its content does not
  // matter.
  TDossierTemp::Ecrit(a, "x");
  EXPECT_EQ(x.ExecuteMacro("file|load(" + a + ")"), "OK");
  EXPECT_EQ(lus, std::vector<std::string>{a});
  // a .csv argument opens the document of the same name
  EXPECT_EQ(x.ExecuteMacro("FILE|LOAD(" + (dossier / "a.csv") + ")"), "OK");
  EXPECT_EQ(lus.size(), 2u);
  ctx().NomFichierData = a;
  // This document is now the open one, so the command succeeds without a new load and the count
  // stays at 2.
  EXPECT_EQ(x.ExecuteMacro("FILE|LOAD(" + a + ")"), "OK");
  EXPECT_EQ(lus.size(), 2u);
  // Searching backwards from position 0 tests that the answer begins with "ERR ", whatever text
  // comes after.
  EXPECT_EQ(x.ExecuteMacro("FILE|LOAD(" + (dossier / "absent.kv3") + ")").rfind("ERR ", 0), 0u);
  EXPECT_EQ(x.ExecuteMacro("FOO"), "ERR Fonction inconnue : FOO");
  EXPECT_EQ(dialogues().erreurs.back(), "Fonction inconnue : FOO");
  // Two commands joined by a carriage return are refused and load nothing.
  EXPECT_EQ(x.ExecuteMacro("FILE|LOAD(a)\rFOO").rfind("ERR ", 0), 0u);
  EXPECT_EQ(lus.size(), 2u);
}

TEST_F(Macro, AjoutsParLePressePapier) {
  presse = "/opt/autre/prog.exe\r\n\r\nt\tx\r\n0\t3\r\n";
  EXPECT_EQ(x.ExecuteMacro("CLIP|ADD"), "OK");
  EXPECT_EQ(ctx().NbrePages, 2);
  presse = "5\t6\n";
  // PLUS adds the row to the current page, which goes from one row to two, where ADD had made a
  // new page.
  EXPECT_EQ(x.ExecuteMacro("CLIP|PLUS"), "OK");
  EXPECT_EQ(ctx().pageCouranteP()->nmes(), 2);
  presse = "/opt/x/acq.exe\r\nt\tx\r\n";
  EXPECT_EQ(x.ExecuteMacro("FOCUS"), "OK");
  // FOCUS takes the name of the acquisition program from the first line of the clipboard.
  EXPECT_EQ(ctx().NomProgAcquisition, "/opt/x/acq.exe");
}

TEST_F(Macro, AjoutDeFichierParSonExtension) {
  const std::string csv = dossier / "x.csv";
  TDossierTemp::Ecrit(csv, "t\tx\n7\t8\n");
  // A document of the same name lies beside the table; it cannot be read, so success shows that
  // the extension given was respected.
  TDossierTemp::Ecrit(dossier / "x.KV3", "ne doit pas être lu");
  EXPECT_EQ(x.ExecuteMacro("FILE|ADD(" + csv + ")"), "OK");
  EXPECT_EQ(ctx().NbrePages, 2);
  EXPECT_EQ(Val("x", 0, 2), 8);
  // A folder is refused with an error and the page count does not move.
  EXPECT_EQ(x.ExecuteMacro("FILE|ADD(" + dossier.chemin() + ")").rfind("ERR ", 0), 0u);
  EXPECT_EQ(ctx().NbrePages, 2);
}

TEST_F(Macro, GrilleCopiee) {
  std::string copie;
  x.CopieRTF = [&](const TcopieRTF& r) { copie = r.Texte(); };
  // A two by two grid with names above units; both columns are data, so neither is left out of the
  // copy.
  hoteEchange().GrilleVariables = [] {
    TgrilleTexte g;
    g.lignes = 2;
    g.colonnes = 2;
    g.cellule = [](int l, int c) { return l == 0 ? (c ? "x" : "t") : (c ? "m" : "s"); };
    return g;
  };
  EXPECT_EQ(x.ExecuteMacro("GET|GRID"), "OK");
  EXPECT_EQ(copie, "\nt\tx\t\ns\tm\t\n");
}

}  // namespace
