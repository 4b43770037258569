/*
 * Checks how kv3 document files are read: the reference file, older forms, damaged or cut rows,
 * exaggerated counts, failing allocations and files that are no document. Most tests assemble the
 * file's text in code, write it to the temporary folder, open it with Ouvre, then look at the
 * current document, its texts and the messages recorded by the in-memory dialogues. Since the
 * document, the messages and the row settings are shared, a test that opens several files calls
 * SetUp before each one. A count in a section header says how many lines follow it, and several
 * tests make it false on purpose.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>

#include "Kv3Test.h"
#include "documents/kv3/EcritureKv3.h"
#include "base/Essais.h"
#include "base/Reglages.h"
#include "calc/Definitions.h"
#include "fileio/Codec8.h"

namespace fs = std::filesystem;

using Lecture = Kv3;

namespace {
// A file from lines in UTF-8 ("£" written as its byte), each ended by CR LF.
std::string Fichier(std::initializer_list<std::string> lignes, const std::string& fin = "\r\n") {
  // The last line gets its ending too, so pieces built by separate calls, or rows written by hand,
  // can be joined directly.
  std::string o;
  for (const auto& l : lignes) o += EncodeCp1252(l) + fin;
  return o;
}
// The reader does not need this exact first line: a case below opens with other words around
// VEXMETRA WINDOWS, while a first line of plain text is refused.
const std::string Entete = "MORVAINE VEXMETRA WINDOWS 1.0";

// One variable x, one page of the given rows (already written).
std::string UnePage(const std::string& valeurs, int n) {
  // The number n is only what the header announces. It need not match the rows in valeurs, which
  // is how the tests describe truncated files and false counts.
  return Fichier({Entete, "£1 NOM VAR", "x", "£1 GENRE VAR", "0", "£1 PAGE COMMENT", "p", "&" + std::to_string(n) + " VALEUR VAR"}) +
         valeurs + Fichier({"&2 OPTIONS", "1", "1"});
}

// A window that keeps the lines handed to it, so that a test can compare exactly what the reader
// passed on from its section.
struct Euler : ISectionFenetre {
  bool ouverte = false;
  std::vector<std::string> lues;
  bool AEcrire() const override { return true; }
  void EcritConfig(TFichierTexte&) override {}
  void Ouvre() override { ouverte = true; }
  // On entry LigneLue already holds the first sub-section header. The loop must leave LigneLue on
  // the first line that does not start with '&', because the reader goes on from there.
  void LitConfig(TFichierTexte& f) override {
    std::string l;
    while (!f.LigneLue.empty() && f.LigneLue[0] == '&') {
      lues.push_back(f.LigneLue);
      // The header's count decides how many lines belong to the sub-section: "&2 MODELE" takes two
      // and "&0 FIN" none. The extra LitLigne after this loop then moves to the next header.
      for (int i = NbreItemSection(f.LigneLue); i > 0; --i) {
        f.LitLigne(l);
        lues.push_back(l);
      }
      f.LitLigne(l);
    }
  }
};
}  // namespace

TEST_F(Lecture, FichierDeReferenceOuvertPuisReecritALIdentique) {
  ASSERT_TRUE(Ouvre(DossierDonnees + "essai.kv3"));
  auto& c = ctx();
  ASSERT_EQ(c.NbGrandeurs, 7);
  EXPECT_EQ(G("nom").fonct->genreC, g_texte);
  EXPECT_EQ(G("a").fonct->genreC, g_fonction);
  EXPECT_EQ(G("a").nomUnite(), "m·s⁻²");
  EXPECT_EQ(G("k").fonct->genreC, g_PythonConst);
  EXPECT_EQ(G("Δt").nomUnite(), "s");
  EXPECT_EQ(G("x").IncertCalcA->expression, "0.01");
  EXPECT_TRUE(G("x").AffSignif);
  EXPECT_EQ(c.NbrePages, 2);
  // ConstruitEssai gives this page four rows, the last with neither t nor x; the opened page
  // counts three, as trailing rows without values are not kept.
  EXPECT_EQ(P(1).nmes(), 3);
  EXPECT_EQ(V(1, "x", 0), 1.5);
  EXPECT_TRUE(std::isnan(V(1, "x", 1)));
  EXPECT_EQ(V(1, "x", 2), INFINITY);
  EXPECT_EQ(V(2, "x", 0), -INFINITY);
  EXPECT_EQ(V(2, "x", 1), -2.5e-300);
  EXPECT_EQ(P(1).getTexteVar(IndexNom("nom"), 2), "c");
  EXPECT_EQ(P(1).CommentaireP, "première");
  EXPECT_EQ(P(2).ValeurConst[IndexNom("θ")], -1e300);
  EXPECT_EQ(P(1).ValeurConst[IndexNom("k")], 2);
  EXPECT_FALSE(P(2).Active);
  EXPECT_EQ(P(1).ValeurParam[0][1], 1.25);
  EXPECT_EQ(P(1).Fin[1], 2);
  ASSERT_EQ(P(1).ListeRepere.size(), 1u);
  EXPECT_EQ(P(1).ListeRepere[0].Texte, "pic");
  EXPECT_EQ(c.NbreParamNormal(), 3);
  EXPECT_EQ(c.ListeConstAffichees, std::vector<std::string>{"θ"});
  EXPECT_EQ(textesDocument().MemoGrandeurs(), (std::vector<std::string>{"a=2*x/t^2", "'essai"}));
  EXPECT_EQ(c.TexteModelisation, std::vector<std::string>{"x=A*t"});
  EXPECT_TRUE(grapheVariabDocument().ModelePagesIndependantes());
  // The flag must be down once the open returns, whether it succeeded or not; the truncation test
  // checks the same after failures.
  EXPECT_FALSE(c.LectureEnCours);
  EXPECT_TRUE(dialogues().informations.empty());
  // read, written, identical
  c.NbreParamNormal() = 1;  // the document's own count: the slots beyond are the per-page names
  c.NbreModele = 1;
  ASSERT_TRUE(EcritFichierKv3(dossier / "relu.kv3"));
  AttendMemeDocument(DossierDonnees + "essai.kv3", dossier / "relu.kv3");
}

TEST_F(Lecture, FormesAnciennesEtCasParticuliers) {
  struct Cas {
    const char* nom;
    std::string octets;
    std::function<void()> verifie;
  };
  // The name is taken from the document rather than written out, so the expected loop bounds
  // follow whatever the point count is called.
  const std::string npoints = ctx().grandeurs[cNpoints]->nom;
  const Cas cas[] = {
      {"section inconnue sautée avec ses sous-sections",
       Fichier({"xx VEXMETRA WINDOWS 2.0", "£1 INCONNU", "a", "&2 SOUS", "b", "c", "£1 NOM VAR", "x", "£1 PAGE COMMENT", "",
                "&1 VALEUR VAR", "3 ", "&1 ORIGINE TEMPS", "0", "&1 INCERT GLB", "0", "&2 OPTIONS", "1", "1"}),
       [] {
         // The unknown section has one line and a sub-section of two. Had any of them been taken
         // for a name or a header, x would not be the only quantity.
         EXPECT_EQ(ctx().NbGrandeurs, 1);
         EXPECT_EQ(V(1, "x", 0), 3);
       }},
      {"anciennes expressions",
       Fichier({Entete, "£7 MEMO GRANDEURS", "for i:=1 to nbre do", "for i:=2 to nombre do", "for k:=0 to npoints do",
                "for k:=3 to n do", "FOR j:=1 TO Nmax DO", "y=envneg(u)", "z=envneg(sin(u))+(2)", "£1 NOM VAR", "x",
                "£1 PAGE COMMENT", "", "&1 BITMAP", "../../Photo.JPG", "&2 OPTIONS", "1", "1"}),
       [&] {
         // A loop bound written nbre, nombre, npoints or n becomes the current name of the point
         // count, while Nmax is left alone. In envneg(sin(u))+(2) the added ",min" goes before the
         // parenthesis that closes envneg, neither the first one met nor the last of the line.
         EXPECT_EQ(textesDocument().MemoGrandeurs(),
                   (std::vector<std::string>{"for i:=1 to " + npoints + " do", "for i:=2 to " + npoints + " do",
                                             "for k:=0 to " + npoints + " do", "for k:=3 to " + npoints + " do",
                                             "FOR j:=1 TO Nmax DO", "y=env(u,min)", "z=env(sin(u),min)+(2)"}));
         // an attached file names a file of the document's folder, nothing outside it
         EXPECT_EQ(P(1).NomFichierBitMapStocke(), "Photo.JPG");
       }},
      {"noms anciens, NOM SAUVE, DATETIME, octets 123 à 127",
       Fichier({Entete, "£3 NOM VAR", "Longueur d''onde", "%", "Longueur d'onde", "£2 NOM SAUVE", "p1", "p2",
                "£0 DATETIME", "12/01/2001", "10:00", "£1 NOM CONST", "c{|}~\x7F", "£1 PAGE COMMENT", "", "&2 OPTIONS", "1",
                "1"}),
       [] {
         // Three variable names and one constant give three quantities: the two spellings of the
         // wavelength name differ only in the doubled apostrophe and end up as one. The constant's
         // bytes 123 to 127 become a, b, σ, c and d, hence cabσcd.
         EXPECT_EQ(ctx().NbGrandeurs, 3);
         EXPECT_NE(IndexNom("λ"), grandeurInconnue);
         EXPECT_NE(IndexNom("T"), grandeurInconnue);
         // The names of NOM SAUVE fill the parameter slots without raising the count of
         // parameters, which stays 0.
         EXPECT_EQ(ctx().parametres[ParamNormal - ParamGlb][2]->nom, "p2");
         EXPECT_EQ(ctx().NbreParamNormal(), 0);
         EXPECT_NE(IndexNom("cabσcd"), grandeurInconnue);
       }},
      {"lignes en LF seul et £ en UTF-8",
       Fichier({Entete, "\xC3\x82£1 NOM VAR", "x", "£1 PAGE COMMENT", "", "&2 VALEUR VAR", "1 ", "2 ", "&2 OPTIONS", "1", "1"},
               "\n"),
       [] {
         // In the text above, the letter before the pound sign becomes byte C2 and the sign itself
         // A3; side by side they are the UTF-8 form of "£", which must be recognised as a section
         // mark like the single byte.
         EXPECT_EQ(P(1).nmes(), 2);
         EXPECT_EQ(V(1, "x", 1), 2);
       }},
      {"valeurs manquantes et infinies dans les rangées, dernière rangée incomplète gardée",
       Fichier({Entete, "£2 NOM VAR", "x", "y", "£1 PAGE COMMENT", "", "&4 VALEUR VAR", "1 +Inf ", "-Inf Nan ",
                " 1.00000000000000E-0026 4,5 ", "Nan 7 ", "£2 NOM CONST", "c", "d", "£1 PAGE COMMENT", "",
                "&2 VALEUR CONST", " 1.00000000000000E-0026", "Nan", "&3 VALEUR VAR", "1 1 ", "Nan Nan ", "Nan Nan "}),
       [] {
         EXPECT_EQ(P(1).nmes(), 4);
         EXPECT_EQ(V(1, "y", 0), INFINITY);
         EXPECT_EQ(V(1, "x", 1), -INFINITY);
         // In a column this tiny number is an ordinary value. The same text given for constant c
         // on the second page means a missing value, as checked below.
         EXPECT_EQ(V(1, "x", 2), 1e-26);
         // A decimal comma is accepted: "4,5" reads as 4.5.
         EXPECT_EQ(V(1, "y", 2), 4.5);
         // The last row lacks x but has y, and one value is enough for the row to count.
         EXPECT_EQ(V(1, "y", 3), 7);
         EXPECT_TRUE(std::isnan(P(2).ValeurConst[IndexNom("c")]));
         EXPECT_EQ(P(2).nmes(), 1);  // rows whose values are all missing are padding
       }},
      {"constantes Python, descriptions des constantes texte, panneau",
       Fichier({Entete, "£3 NOM CONST", "a", "p", "q", "£3 GENRE CONST", "0", "25", "25", "£1 NOM TC", "tc", "£1 SIGNIF TC",
                "texte", "£1 PANEL CONST", "p", "£1 PAGE COMMENT", "", "&1 VALEUR CONST", "5", "&2 VALEUR PYCONST", "6",
                "7", "&1 TEXTE CONST", "bonjour", "&2 OPTIONS", "1", "1"}),
       [] {
         // Constants of genre 25 take their values from VALEUR PYCONST, in order, so VALEUR CONST
         // announces a single line, for a. Sharing out the values by position among all three
         // constants would shift them.
         EXPECT_EQ(P(1).ValeurConst[IndexNom("a")], 5);
         EXPECT_EQ(P(1).ValeurConst[IndexNom("p")], 6);
         EXPECT_EQ(P(1).ValeurConst[IndexNom("q")], 7);
         EXPECT_EQ(G("tc").fonct->expression, "texte");
         EXPECT_EQ(P(1).TexteConst[IndexNom("tc")], "bonjour");
         EXPECT_EQ(ctx().ListeConstAffichees, std::vector<std::string>{"p"});
       }},
      {"simulation de 11 rangées",
       Fichier({Entete, "£1 NOM VAR", "t", "£2 ACQUISITION", "simulation", "prog", "£1 PAGE COMMENT", "", "&11 VALEUR VAR",
                "0 ", "0.1 ", "0.2 ", "0.3 ", "0.4 ", "0.5 ", "0.6 ", "0.7 ", "0.8 ", "0.9 ", "1 "}),
       [] {
         EXPECT_EQ(ctx().genreAcquisition, 5);
         EXPECT_EQ(ctx().NomProgAcquisition, "prog");
         EXPECT_EQ(P(1).miniSimulation, 0);
         // The end lies one step past the last row: 11 rows from 0 to 1 have a step of 1/10, so
         // the range ends at 1.1.
         EXPECT_DOUBLE_EQ(P(1).maxiSimulation, 1.1);
       }},
      {"simulation d'une rangée : pas de division par zéro",
       Fichier({Entete, "£1 NOM VAR", "t", "£2 ACQUISITION", "SIMULATION", "", "£1 PAGE COMMENT", "", "&1 VALEUR VAR", "2 "}),
       [] {
         EXPECT_EQ(P(1).miniSimulation, 2);
         // A single row has no step, since the interval count would be zero; the range is then
         // taken as 1 wide, from 2 to 3.
         EXPECT_EQ(P(1).maxiSimulation, 3);
       }},
      {"options et variables texte sans texte",
       Fichier({Entete, "£2 NOM VAR", "x", "tx", "£2 GENRE VAR", "0", "21", "£1 TRIGO", "0", "£1 uniteSI", "1",
                "£1 ELLIPSE", "1", "£1 CHI2", "1", "£1 TRIDATA", "1", "£2 DOSAGE", "2", "3", "£1 GrandeurTri", "x",
                "£1 PAGE COMMENT", "", "&2 OPTIONS", "0", "0"}),
       [] {
         EXPECT_FALSE(reglages().AngleEnDegre);
         EXPECT_TRUE(reglages().UniteSI);
         EXPECT_TRUE(grapheVariabDocument().AffIncertitude());
         EXPECT_TRUE(grapheVariabDocument().AvecChi2());
         EXPECT_TRUE(ctx().DonneesDejaTriees);
         // DOSAGE holds two numbers and the burette's is the second.
         EXPECT_EQ(P(1).StoechBurette, 3);
         EXPECT_EQ(ctx().nomTri, "x");
         EXPECT_FALSE(P(1).Active);
         // Genre 21 announces a text variable, but the page brings no text for it, so the quantity
         // does not stay a text one.
         EXPECT_EQ(G("tx").fonct->genreC, g_forward);
       }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // The fixture prepares the document only once per test. Without this call the settings,
    // messages and texts of one case would reach the next.
    SetUp();
    TDossierTemp::Ecrit(dossier / "cas.kv3", c.octets);
    ASSERT_TRUE(Ouvre(dossier / "cas.kv3")) << ctx().MessageLecture;
    c.verifie();
  }
}

TEST_F(Lecture, SectionDUneFenetreRemiseASaFenetre) {
  Euler euler;
  // The address of a local object is registered here; TearDown runs SetUp, which removes the
  // window registrations before another test starts.
  EnregistreSectionFenetre(TsectionFenetre::Euler, &euler);
  TDossierTemp::Ecrit(dossier / "e.kv3",
                      Fichier({Entete, "£1 NOM VAR", "x", "£0 EULER", "&2 MODELE", "a", "b", "&0 FIN", "£0 FOURIER",
                               "&1 X", "y", "£1 PAGE COMMENT", "", "&2 OPTIONS", "1", "1"}));
  ASSERT_TRUE(Ouvre(dossier / "e.kv3"));
  EXPECT_TRUE(euler.ouverte);
  // The window gets its own sub-sections up to the next "£" line, and nothing of FOURIER.
  EXPECT_EQ(euler.lues, (std::vector<std::string>{"&2 MODELE", "a", "b", "&0 FIN"}));
  EXPECT_EQ(ctx().NbrePages, 1);  // the Fourier window, absent, was skipped with its sub-section
}

TEST_F(Lecture, FichiersIncorrects) {
  // not a document: nothing changes
  ConstruitEssai();
  TDossierTemp::Ecrit(dossier / "autre.kv3", "Bonjour\r\n£1 NOM VAR\r\nz\r\n");
  // LitFichierKv3 is called directly because Ouvre would empty the document first, and the test
  // could no longer see that a refused file leaves the current one whole.
  ctx().NomFichierData = dossier / "autre.kv3";
  EXPECT_FALSE(LitFichierKv3());
  EXPECT_EQ(ctx().MessageLecture, "Format fichier incorrect");
  EXPECT_EQ(ctx().NbGrandeurs, 7);
  EXPECT_EQ(ctx().NbrePages, 2);
  // an unreadable integer: the read stops, what was read stays
  TDossierTemp::Ecrit(dossier / "debut.kv3", UnePage("1 \r\n2 \r\n", 2) + Fichier({"&1 DEBUT", "deux", "£1 PAGE COMMENT", ""}));
  EXPECT_FALSE(Ouvre(dossier / "debut.kv3"));
  EXPECT_EQ(ctx().MessageLecture, "Erreur de lecture du fichier");
  // The rows came before the bad integer, so they remain although the open reports failure.
  EXPECT_EQ(P(1).nmes(), 2);
  // no page at all
  TDossierTemp::Ecrit(dossier / "vide.kv3", Fichier({Entete, "£1 NOM VAR", "x"}));
  // The first line is right and a name is read, yet a document without a page is refused, with a
  // message other than the one for a wrong format.
  EXPECT_FALSE(Ouvre(dossier / "vide.kv3"));
  EXPECT_EQ(ctx().MessageLecture, "Données du fichier incorrectes");
  EXPECT_FALSE(Ouvre(dossier / "absent.kv3"));
  EXPECT_FALSE(ctx().MessageLecture.empty());
}

TEST_F(Lecture, RangeesAbimeesOuTronqueesGardeesAvecAvertissement) {
  struct Cas {
    const char* nom;
    std::string rangees;
    int annoncees, gardees;
  };
  // A bad row ends the reading of rows even when good ones follow: in "1, blanks, 3" only the
  // first is kept, although the third could be read.
  const Cas cas[] = {{"10 annoncées, 8 présentes", "1 \r\n2 \r\n3 \r\n4 \r\n5 \r\n6 \r\n7 \r\n8 \r\n", 10, 8},
                     {"une rangée de blancs", "1 \r\n   \r\n3 \r\n", 3, 1},
                     {"une rangée trop courte", "1 \r\n\r\n", 2, 1}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    SetUp();
    TDossierTemp::Ecrit(dossier / "r.kv3", UnePage(c.rangees, c.annoncees));
    const bool ok = Ouvre(dossier / "r.kv3");
    // Missing rows are a warning and not a failure: the open succeeds with what could be read.
    EXPECT_TRUE(ok);
    EXPECT_EQ(P(1).nmes(), c.gardees);
    EXPECT_EQ(dialogues().informations, std::vector<std::string>{"Fichier incomplet : données manquantes page 1"});
  }
  // the sub-section after the short rows is read
  SetUp();
  TDossierTemp::Ecrit(dossier / "r.kv3", UnePage("1 \r\n", 5));
  ASSERT_TRUE(Ouvre(dossier / "r.kv3"));
  EXPECT_TRUE(P(1).Active);
}

// Value rows are parsed by lots on worker threads while the next lot is read: the same rows, the same warning and
// the same next sub-section whatever the lots and the threads, wherever the rows end or break.
TEST_F(Lecture, RangeesParLotsCommeEnSerie) {
  struct Cas {
    const char* nom;
    int presentes;   // rows in the file, 1000 announced
    int abimee;      // this row damaged (-1: none)
    const char* par; // what the damaged row holds
    int gardees;
  };
  // The damaged rows sit at awkward places for lots of 64: row 64 opens the second lot and row 127
  // closes it. Row 127 is wrong for another reason too, as it holds one number where two columns
  // are expected.
  const Cas cas[] = {{"complètes", 1000, -1, "", 1000},    {"tronquées", 700, -1, "", 700},
                     {"abîmée au milieu", 1000, 333, "x", 333}, {"abîmée en fin de lot", 1000, 127, "7", 127},
                     {"abîmée à la dernière", 1000, 999, "?", 999}, {"ligne vide", 1000, 500, "", 500},
                     {"ligne de blancs", 1000, 64, "   ", 64}};
  // Each pair gives the number of tasks, then the rows per lot. Lots of 1 make each row a
  // boundary, 1000 puts the whole page in one lot, and 7 leaves an incomplete last lot, since 1000
  // = 142 × 7 + 6.
  const kv3::TreglageRangees reglages[] = {{1, 0}, {4, 64}, {3, 1}, {8, 1000}, {2, 7}};
  for (const auto& c : cas) {
    std::string rangees;
    // Each good row holds its own number and its opposite, so a row stored at the wrong place or a
    // swapped column shows at once.
    for (int r = 0; r < c.presentes; ++r)
      rangees += (r == c.abimee ? std::string(c.par) : std::to_string(r) + " " + std::to_string(-r)) + "\r\n";
    // OPTIONS starts with 0, which makes the page inactive. A page is active until told otherwise,
    // so Active shows whether the reader got as far as this sub-section.
    const std::string texte = Fichier({Entete, "£2 NOM VAR", "x", "y", "£2 GENRE VAR", "0", "0", "£1 PAGE COMMENT", "p",
                                       "&1000 VALEUR VAR"}) +
                              rangees + Fichier({"&2 OPTIONS", "0", "1"});
    for (const auto& reglage : reglages) {
      SCOPED_TRACE(std::string(c.nom) + " " + std::to_string(reglage.taches) + " " + std::to_string(reglage.lignesParBloc));
      SetUp();
      // The setting comes after SetUp, which would put the default back.
      kv3::reglageRangees() = reglage;
      TDossierTemp::Ecrit(dossier / "r.kv3", texte);
      const bool ok = Ouvre(dossier / "r.kv3");
      kv3::reglageRangees() = {};
      ASSERT_TRUE(ok);
      ASSERT_EQ(P(1).nmes(), c.gardees);
      for (int r = 0; r < c.gardees; ++r) {
        ASSERT_EQ(V(1, "x", r), r) << r;
        ASSERT_EQ(V(1, "y", r), -r) << r;
      }
      // the rows past a damaged one leave no values where the page grows next
      const int garde = std::min<int>(P(1).NmesMax, c.presentes);
      for (int r = c.gardees; r < garde; ++r) {
        ASSERT_TRUE(std::isnan(V(1, "x", r))) << r;
        ASSERT_TRUE(std::isnan(V(1, "y", r))) << r;
      }
      // the sub-section after the rows is read, unless an empty line ended the reading
      EXPECT_EQ(P(1).Active, c.abimee >= 0 && !*c.par);
      const bool complet = c.gardees == 1000;
      EXPECT_EQ(dialogues().informations,
                complet ? std::vector<std::string>{}
                        : std::vector<std::string>{"Fichier incomplet : données manquantes page 1"});
    }
  }
}

TEST_F(Lecture, RangeesSansMemoire) {
  // a column allocation failing anywhere in the open: the rows stored are the file's, and a shortfall is said
  std::string rangees;
  for (int r = 0; r < 5000; ++r) rangees += std::to_string(r) + "\r\n";
  TDossierTemp::Ecrit(dossier / "m.kv3", UnePage(rangees, 5000));
  // The count moves the failing allocation one step later on each turn, so the failure falls on a
  // different moment of the open.
  for (int apres = 0; apres < 8; ++apres) {
    SCOPED_TRACE(apres);
    SetUp();
    kv3::reglageRangees() = {3, 1000};
    echecAllocation::Programme(apres);
    const bool ok = Ouvre(dossier / "m.kv3");
    // The simulated failure is switched off right after the open, so that it cannot strike the
    // checks or the preparation of the next turn.
    echecAllocation::Programme(-1);
    kv3::reglageRangees() = {};
    if (!ok) continue;  // the page itself could not be made
    // The count may be anything up to 5000. What matters is that the rows counted are right and
    // that the message matches the shortfall.
    const int n = P(1).nmes();
    for (int r = 0; r < n; ++r) ASSERT_EQ(V(1, "x", r), r) << r;
    if (n < 5000)
      EXPECT_EQ(dialogues().informations, std::vector<std::string>{"Mémoire insuffisante : lignes non lues page 1"});
    else
      EXPECT_TRUE(dialogues().informations.empty());
  }
}

TEST_F(Lecture, ColonnesCalculeesFaitesAuPremierCalcul) {
  // The open makes the measured quantities' columns only; the compilation that follows makes the computed ones at
  // the page's capacity, with the values it gives when the open had made them.
  constexpr int n = 5000;  // past a new page's capacity
  // Four variables are declared, t and x measured, a and v computed from the memo lines. The rows
  // written below hold only two numbers, those of t and x.
  std::string o = Fichier({Entete, "£4 NOM VAR", "t", "x", "a", "v", "£4 GENRE VAR", "0", "0", "1", "2",
                           "£2 MEMO GRANDEURS", "a=2*x", "v=DIFF(x,t)"});
  for (int p = 1; p <= 3; ++p) {
    o += Fichier({"£1 PAGE COMMENT", "p" + std::to_string(p), "&" + std::to_string(n) + " VALEUR VAR"});
    // The values of x repeat every 11 rows and depend on the page: on page 2, row 6 gives 12 mod
    // 11 = 1, written 1.25. A column computed from another page's data would therefore differ.
    for (int r = 0; r < n; ++r) o += std::to_string(r) + " " + std::to_string((r * p) % 11) + ".25\r\n";
    o += Fichier({"&2 OPTIONS", "1", "1"});
  }
  TDossierTemp::Ecrit(dossier / "c.kv3", o);
  std::vector<std::vector<double>> reference;
  // The first pass makes the computed columns in full before compiling and supplies the reference;
  // the second leaves that work to the compilation.
  for (const bool faites : {true, false}) {
    SCOPED_TRACE(faites ? "faites avant" : "faites par la compilation");
    SetUp();
    ASSERT_TRUE(Ouvre(dossier / "c.kv3"));
    ASSERT_EQ(ctx().NbrePages, 3);
    for (int p = 1; p <= 3; ++p) {
      // A full column has one place more than NmesMax, which is the length the compilation must
      // also reach.
      const size_t capacite = static_cast<size_t>(P(p).NmesMax) + 1;
      ASSERT_EQ(P(p).nmes(), n);
      EXPECT_EQ(P(p).ValeurVar[IndexNom("t")]->size(), capacite);
      EXPECT_EQ(P(p).ValeurVar[IndexNom("x")]->size(), capacite);
      EXPECT_LT(P(p).ValeurVar[IndexNom("a")]->size(), capacite);
      EXPECT_LT(P(p).ValeurVar[IndexNom("v")]->size(), capacite);
      // the page as it was before: every variable's columns at its capacity
      if (faites)
        for (const char* nom : {"a", "v"}) ASSERT_TRUE(P(p).ColonneEntiere(IndexNom(nom)));
    }
    std::vector<std::string> memo = textesDocument().MemoGrandeurs();
    TerreurMemo erreur;
    bool predefinie = false;
    ASSERT_TRUE(CompileLignesMemo(memo, erreur, predefinie)) << ctx().MessageErreur;
    std::vector<std::vector<double>> lu;
    for (int p = 1; p <= 3; ++p)
      for (const char* nom : {"a", "v"}) {
        const TVecteur& c = *P(p).ValeurVar[IndexNom(nom)];
        ASSERT_EQ(c.size(), static_cast<size_t>(P(p).NmesMax) + 1) << p << nom;
        // The places past the last row must be missing values, otherwise a page that grows would
        // show leftovers.
        for (size_t r = n; r < c.size(); ++r) ASSERT_TRUE(std::isnan(c[r])) << p << nom << r;
        lu.emplace_back(c.begin(), c.begin() + n);
      }
    for (int p = 1; p <= 3; ++p)
      for (int r = 0; r < n; ++r) ASSERT_EQ(V(p, "a", r), 2 * V(p, "x", r)) << p << " " << r;
    // The first pass is compared with itself; only the second one really tests something. The
    // bytes are compared because == would reject two identical NaN and accept 0 against -0.
    if (reference.empty()) reference = lu;
    for (size_t k = 0; k < lu.size(); ++k)
      for (int r = 0; r < n; ++r)
        ASSERT_EQ(std::memcmp(&lu[k][r], &reference[k][r], sizeof(double)), 0) << k << " " << r;
  }
}

TEST_F(Lecture, ComptesMensongersBornes) {
  // 10^9 rows announced: only what the file holds is allocated
  TDossierTemp::Ecrit(dossier / "n.kv3", UnePage("1 \r\n2 \r\n", 1'000'000'000));
  ASSERT_TRUE(Ouvre(dossier / "n.kv3"));
  EXPECT_EQ(P(1).nmes(), 2);
  // The capacity must follow the rows actually found. Reserving for the announced billion would
  // exhaust memory because of one false number in a small file.
  EXPECT_LE(P(1).NmesMax, 2048);
  // 150 names, 40 pages
  std::string o = Fichier({Entete, "£150 NOM VAR"});
  for (int i = 0; i < 150; ++i) o += Fichier({"v" + std::to_string(i)});
  // Each row still holds 150 numbers though only 100 quantities can exist, so the surplus has to
  // be passed over without the row being taken for damaged.
  std::string rangee;
  for (int i = 0; i < 150; ++i) rangee += "1 ";
  for (int p = 0; p < 40; ++p)
    o += Fichier({"£1 PAGE COMMENT", "page " + std::to_string(p), "&1 VALEUR VAR", rangee, "&2 OPTIONS", "1", "1"});
  TDossierTemp::Ecrit(dossier / "m.kv3", o);
  SetUp();
  ASSERT_TRUE(Ouvre(dossier / "m.kv3"));
  EXPECT_EQ(ctx().NbGrandeurs, 100);
  EXPECT_EQ(ctx().NbrePages, 32);
  // Both limits are exceeded, and the user gets one message with a line for each rather than two
  // messages.
  EXPECT_EQ(dialogues().informations,
            std::vector<std::string>{"32 pages au maximum\n100 grandeurs au maximum"});
  // more than 1,048,576 rows: the first ones are kept
  std::string rangees;
  rangees.reserve(2 * (MaxLignes + 3));
  // Three rows beyond the limit are enough to see that the surplus is dropped and that the limit
  // is reported.
  for (int r = 0; r < MaxLignes + 3; ++r) rangees += "1\n";
  TDossierTemp::Ecrit(dossier / "l.kv3", UnePage(rangees, MaxLignes + 3));
  SetUp();
  ASSERT_TRUE(Ouvre(dossier / "l.kv3"));
  EXPECT_EQ(P(1).nmes(), MaxLignes);
  EXPECT_EQ(dialogues().informations, std::vector<std::string>{"Nombre maximal de lignes atteint (1 048 576)"});
}

TEST_F(Lecture, ToutesLesTroncaturesSOuvrentSansPlantage) {
  const std::string complet = TDossierTemp::Lit(DossierDonnees + "essai.kv3");
  std::vector<std::size_t> coupures;
  // Cuts right after each line end give files whose lines are whole but whose sections stop early.
  for (std::size_t i = 0; i < complet.size(); ++i)
    if (complet[i] == '\n') coupures.push_back(i + 1);
  // Cuts every 37 bytes add the other kind, falling inside a header, a name or a number.
  for (std::size_t i = 1; i < complet.size(); i += 37) coupures.push_back(i);
  for (std::size_t coupure : coupures) {
    SCOPED_TRACE(coupure);
    SetUp();
    TDossierTemp::Ecrit(dossier / "t.kv3", complet.substr(0, coupure));
    const bool ok = Ouvre(dossier / "t.kv3");
    // A cut may make the file unreadable, for instance before its first page, but a refusal must
    // come with a message.
    if (!ok) {
      EXPECT_FALSE(ctx().MessageLecture.empty());
    }
    EXPECT_LE(ctx().NbrePages, 2);
    EXPECT_FALSE(ctx().LectureEnCours);
    // cut inside the rows of a page: the user is told
    const std::size_t rangees2 = complet.find("&2 VALEUR VAR");
    // The text searched for is 13 characters long and its line end takes 2 more, so a cut beyond
    // 15 keeps at least one byte of page 2's rows. The upper bound is the sub-section that follows
    // them. In between, the open must succeed and name the page.
    if (coupure > rangees2 + 15 && coupure < complet.find("&2 TEXTE VAR")) {
      ASSERT_TRUE(ok);
      EXPECT_EQ(dialogues().informations, std::vector<std::string>{"Fichier incomplet : données manquantes page 2"});
    }
  }
}
