/*
 * Exercises the reader and writer of the program's text files, on files in temporary folders and
 * on text held in memory. Most tests share the single object f, and each Ouvre, OuvreLecture or
 * OuvreEcriture starts it on new content. Reading keeps two pieces of state that callers depend
 * on: FinFichier, set by a read that finds nothing left, and LigneLue, the last line read as text.
 * Writing goes to a temporary file that takes the target's place only when Ferme succeeds, so the
 * tests look at the folder as well as at the returned values.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "DossierTemp.h"
#include "base/Essais.h"
#include "fileio/FichierTexte.h"
#include "fileio/ReelFichier.h"

namespace {
// The file object of these tests, and the routines on it.
TFichierTexte f;
// This reference and the next are bound to members of f and follow it from test to test. They must
// stay below f, since objects in one source file are built in the order they are written.
bool& FinFichier = f.FinFichier;
std::string& LigneLue = f.LigneLue;
void Ouvre(const std::string& octets) { f.OuvreTexte(octets); }
bool VerifEnteteFichier() { return f.VerifEnteteFichier(); }
void LitLigne(std::string& t) { f.LitLigne(t); }
void LitLigneAnsi(std::string& t) { f.LitLigneAnsi(t); }
void LitReel(double& x) { f.LitReel(x); }
double LitReelDefaut(double d) { return f.LitReelDefaut(d); }
bool LitBooleen() { return f.LitBooleen(); }
int32_t LitCouleur(int32_t d) { return f.LitCouleur(d); }
void EcritLigneAnsi(std::string_view t) { f.EcritLigneAnsi(t); }
}  // namespace

TEST(FichierTexte, EnteteReconnuOuNon) {
  struct Cas {
    std::string premiere;
    bool attendu;
  };
  // The words "VEXMETRA WINDOWS" are looked for anywhere in the line and with regard to case; what
  // stands before or after them does not matter.
  const Cas cas[] = {{"MORVAINE VEXMETRA WINDOWS 1.0", true}, {"xx VEXMETRA WINDOWS", true},
                     {"VEXMETRA", false}, {"", false}, {"vexmetra windows", false}};
  for (const auto& c : cas) {
    Ouvre(c.premiere + "\r\nsuite\r\n");
    EXPECT_EQ(VerifEnteteFichier(), c.attendu) << c.premiere;
    EXPECT_EQ(LigneLue, c.premiere);
    EXPECT_FALSE(FinFichier);
  }
  // An empty text differs from an empty first line: the read finds no line at all, so the end is
  // flagged.
  Ouvre("");
  EXPECT_FALSE(VerifEnteteFichier());
  EXPECT_TRUE(FinFichier);
}

TEST(FichierTexte, CrLfEtLfLusPareil) {
  for (std::string fin : {"\r\n", "\n"}) {
    // The literal is split after \xA3 because the digit 2 would otherwise be taken as part of the
    // hexadecimal escape.
    Ouvre("a" + fin + fin + "\xA3" "2 NOM VAR" + fin + "x\xB0" + fin);
    std::string l;
    LitLigne(l);
    EXPECT_EQ(l, "a");
    LitLigne(l);
    EXPECT_EQ(l, "");
    // An empty line and the end of the file both give "", so only FinFichier tells them apart.
    EXPECT_FALSE(FinFichier);
    LitLigne(l);
    EXPECT_EQ(l, "£2 NOM VAR");
    EXPECT_EQ(NbreItemSection(l), 2);
    LitLigneAnsi(l);
    EXPECT_EQ(l, "x°");
    EXPECT_EQ(LigneLue, "x°");
    EXPECT_FALSE(FinFichier);  // the last line is read normally
    LitLigne(l);
    EXPECT_EQ(l, "");
    EXPECT_EQ(LigneLue, "");
    EXPECT_TRUE(FinFichier);
  }
  // a last line without its end
  Ouvre("un\r\ndeux");
  std::string l;
  LitLigne(l);
  LitLigne(l);
  EXPECT_EQ(l, "deux");
}

TEST(FichierTexte, LitLigneEnleveUnAChapeauInitial) {
  struct Cas {
    std::string octets, attendu;
  };
  // "£" saved as UTF-8 (C2 A3) still opens a section
  const Cas cas[] = {{"\xC2\xA3" "3 X", "£3 X"}, {"\xC2", "Â"}, {"\xC2\xC2" "a", "Âa"}, {"\x80\x9F", "€Ÿ"}};
  for (const auto& c : cas) {
    Ouvre(c.octets + "\r\n");
    std::string l;
    LitLigne(l);
    EXPECT_EQ(l, c.attendu);
  }
}

TEST(FichierTexte, LigneLongueLueEntiere) {
  // texts are no longer cut at 255 bytes, either way
  TDossierTemp d;
  std::string longue(300, 'n');
  longue += "μ";
  std::string nom = d / "long.kv3";
  f.OuvreEcriture(nom);
  EcritLigneAnsi(longue);
  EcritLigneAnsi("suivante");
  ASSERT_TRUE(f.Ferme());
  // The μ becomes the single byte B5, so the first line is 301 bytes long before its end.
  EXPECT_EQ(TDossierTemp::Lit(nom), std::string(300, 'n') + "\xB5\r\nsuivante\r\n");
  ASSERT_TRUE(f.OuvreLecture(nom));
  std::string l;
  LitLigneAnsi(l);
  EXPECT_EQ(l, longue);
  LitLigneAnsi(l);
  EXPECT_EQ(l, "suivante");
  f.Ferme();
  // a line far longer than the read buffer
  std::string enorme(3'000'000, 'z');
  TDossierTemp::Ecrit(nom, "a\n" + enorme + "\r\nb");
  ASSERT_TRUE(f.OuvreLecture(nom));
  LitLigneAnsi(l);
  LitLigneAnsi(l);
  EXPECT_EQ(l, enorme);
  LitLigneAnsi(l);
  EXPECT_EQ(l, "b");
  f.Ferme();
}

TEST(FichierTexte, Reels) {
  // One case per line: the value 1E-26 that marks a missing number, text that is no number, a
  // number followed by a word, the two special words, and a decimal comma.
  Ouvre(" 1.00000000000000E-0026\r\nabc\r\n 2.50000000000000E+0003 reste\r\n                    Nan\r\n"
        "                   -Inf\r\n4,5\r\n");
  // Reading a number must leave LigneLue alone, so it is given a value that no line contains.
  LigneLue = "inchangée";
  double x = 0;
  LitReel(x);
  EXPECT_TRUE(std::isnan(x));  // the missing-value marker
  LitReel(x);
  EXPECT_TRUE(std::isnan(x));
  LitReel(x);
  EXPECT_EQ(x, 2500.0);
  LitReel(x);
  EXPECT_TRUE(std::isnan(x));
  LitReel(x);
  EXPECT_EQ(x, -HUGE_VAL);
  LitReel(x);
  EXPECT_EQ(x, 4.5);
  EXPECT_EQ(LigneLue, "inchangée");
  LitReel(x);  // past the end
  EXPECT_TRUE(std::isnan(x));

  Ouvre("INF\r\n nan \r\n-inf\r\n2,5\r\nxyz\r\n");
  // Infinity and NaN in whatever case give the caller's default, but text that is no number gives
  // NaN and not the default, as the last line shows.
  EXPECT_EQ(LitReelDefaut(5), 5);
  EXPECT_EQ(LitReelDefaut(6), 6);
  EXPECT_EQ(LitReelDefaut(7), 7);
  EXPECT_EQ(LitReelDefaut(8), 2.5);
  EXPECT_TRUE(std::isnan(LitReelDefaut(9)));
}

TEST(FichierTexte, EcritureDesReels) {
  struct Cas {
    double x;
    std::string texte;
  };
  // Every form is 23 characters wide: a sign or space, one digit, the point, 14 decimals, E, the
  // exponent's sign and four digits. The words are padded on the left to the same width.
  const Cas cas[] = {{1.5, " 1.50000000000000E+0000"},
                     {-2.5e-300, "-2.50000000000000E-0300"},
                     {0.0, " 0.00000000000000E+0000"},
                     {1e-26, " 1.00000000000000E-0026"},
                     {1.0 / 3, " 3.33333333333333E-0001"},
                     {std::nan(""), "                    Nan"},
                     {HUGE_VAL, "                   +Inf"},
                     {-HUGE_VAL, "                   -Inf"}};
  for (const auto& c : cas) {
    EXPECT_EQ(FormatReelFichier(c.x), c.texte);
    EXPECT_EQ(c.texte.size(), 23u);
  }
  // read back to 15 significant digits
  TDossierTemp d;
  f.OuvreEcriture(d / "r.kv3");
  f.EcritReel(M_PI);
  f.EcritReel(HUGE_VAL);
  ASSERT_TRUE(f.Ferme());
  ASSERT_TRUE(f.OuvreLecture(d / "r.kv3"));
  double x;
  LitReel(x);
  // With 14 decimals the rounding error is at most half a unit of the last one, 5e-15, so 1e-14
  // leaves room.
  EXPECT_NEAR(x, M_PI, 1e-14);
  LitReel(x);
  EXPECT_EQ(x, HUGE_VAL);
  f.Ferme();
}

TEST(FichierTexte, BooleensEtCouleurs) {
  Ouvre("0\r\n\r\n1\r\n01\r\nx\r\n");
  // The first character decides: "01" is false like "0", an empty line is false, and any other
  // start shown here is true.
  const bool attendus[] = {false, false, true, false, true};
  for (bool b : attendus) EXPECT_EQ(LitBooleen(), b);
  Ouvre("255\r\n16777217\r\n-1\r\n2.5\r\nrouge\r\n\r\n1e300\r\n");
  // Values keep their low 24 bits: 16777217 is 0x1000001 and gives 1, and -1 gives 0xFFFFFF. The
  // fraction of 2.5 is cut. A word, an empty line and a number too large for the type give the
  // default 7.
  const int32_t couleurs[] = {255, 1, 0xFFFFFF, 2, 7, 7, 7};
  for (int32_t c : couleurs) EXPECT_EQ(LitCouleur(7), c);
}

TEST(FichierTexte, NbreItemSectionEtCommentaires) {
  struct Cas {
    std::string ligne;
    int n;
  };
  // The count is the run of digits right after the first character, whatever that is; £ counts as
  // one although it takes two bytes in UTF-8. No digits give 0, and a count too large for an int
  // stops at INT_MAX instead of wrapping.
  const Cas cas[] = {{"&12 TEXTE VAR", 12}, {"£12 NOM VAR", 12}, {"& OPTIONS", 0}, {"&", 0}, {"", 0},
                     {"x7", 7}, {"&99999999999 X", INT_MAX}, {"&3a", 3}};
  for (const auto& c : cas) EXPECT_EQ(NbreItemSection(c.ligne), c.n) << c.ligne;
  // A comment is a blank line or one whose first visible character is ' or ;. The same marks later
  // in a line mean nothing.
  for (std::string l : {"", "   ", "\t", "'abc", "  ;x"}) EXPECT_TRUE(isCommentaire(l)) << l;
  for (std::string l : {"a", " a;", "x'"}) EXPECT_FALSE(isCommentaire(l)) << l;
}

TEST(FichierTexte, LignesEcritesEnCrLfEtCaracteresPerdusComptes) {
  TDossierTemp d;
  std::string nom = d / "e.kv3";
  f.OuvreEcriture(nom);
  f.EcritLigne("MORVAINE VEXMETRA WINDOWS 1.0");
  f.EcritLigne("£1 TRIGO");
  EcritLigneAnsi("μ0 = 4π·10⁻⁷");
  f.EcritEntier(-12);
  EXPECT_EQ(f.CaracteresPerdus, 0u);
  EcritLigneAnsi("a ≤ b {c}");
  // The braces are written as they are but count with ≤, because their bytes read back as other
  // characters. The counter adds up over the whole file.
  EXPECT_EQ(f.CaracteresPerdus, 3u);
  EcritLigneAnsi("deux\r\nlignes");  // stays one line
  // CR and LF each become a space and count as lost, taking the total from 3 to 5. Left in, they
  // would split the text and shift each later line.
  EXPECT_EQ(f.CaracteresPerdus, 5u);
  ASSERT_TRUE(f.Ferme());
  EXPECT_EQ(TDossierTemp::Lit(nom),
            "MORVAINE VEXMETRA WINDOWS 1.0\r\n\xA3" "1 TRIGO\r\n\xB5" "0 = 4\x8B\xB7" "10\xAA\xAD\r\n-12\r\n"
            "a ? b {c}\r\ndeux  lignes\r\n");
  ASSERT_TRUE(f.OuvreLecture(nom));
  EXPECT_TRUE(VerifEnteteFichier());
  std::string l;
  LitLigne(l);
  EXPECT_EQ(NbreItemSection(l), 1);
  LitLigneAnsi(l);
  EXPECT_EQ(l, "μ0 = 4π·10⁻⁷");
  f.Ferme();
}

TEST(FichierTexte, EchecsSignales) {
  TDossierTemp d;
  std::string erreur;
  EXPECT_FALSE(f.OuvreLecture(d / "absent.kv3", &erreur));
  EXPECT_EQ(erreur, "Impossible de lire le fichier " + (d / "absent.kv3"));
  // A failed opening leaves the object at its end, so a caller that reads anyway gets empty lines
  // instead of the rest of an earlier file.
  EXPECT_TRUE(FinFichier);
  std::string l = "x";
  LitLigne(l);
  EXPECT_EQ(l, "");
  EXPECT_FALSE(f.OuvreLecture(d.chemin(), &erreur));  // a folder
  EXPECT_EQ(erreur, "Impossible de lire le fichier " + d.chemin());

  // a failed save reports it and leaves the old file as it was
  std::string nom = d / "vieux.kv3";
  TDossierTemp::Ecrit(nom, "ancien");
  {
    TEcritureRefusee refus(d.chemin());
    // The result is not looked at here on purpose: lines may be written after a failed opening,
    // and the failure is still reported by Ferme.
    f.OuvreEcriture(nom);
    EcritLigneAnsi("nouveau");
    // Still holds the message of the folder case above; emptied so that the next check sees only
    // what Ferme wrote.
    erreur.clear();
    EXPECT_FALSE(f.Ferme(&erreur));
    EXPECT_EQ(erreur, "Impossible d'écrire le fichier " + nom);
  }
  EXPECT_EQ(TDossierTemp::Lit(nom), "ancien");
  f.OuvreEcriture(d / "pas-de-dossier/x.kv3");
  // The folder does not exist, so nothing could be opened, yet writing must do no harm until Ferme
  // returns false.
  EcritLigneAnsi("x");
  EXPECT_FALSE(f.Ferme(&erreur));
  EXPECT_EQ(erreur, "Impossible d'écrire le fichier " + (d / "pas-de-dossier/x.kv3"));
  EXPECT_EQ(TDossierTemp::Lit(nom), "ancien");
  // a file being written and dropped leaves no trace
  f.OuvreEcriture(nom);
  EcritLigneAnsi("nouveau");
  f.Abandonne();
  EXPECT_EQ(TDossierTemp::Lit(nom), "ancien");
}

namespace {
// Files beside the target whose name marks them as temporary saves.
int Temporaires(const TDossierTemp& d) {
  int n = 0;
  for (auto& e : std::filesystem::directory_iterator(d.chemin()))
    if (e.path().extension() == ".tmp") ++n;
  return n;
}
}  // namespace

TEST(FichierTexte, EcritureParBlocsDansUnTemporaire) {
  TDossierTemp d;
  const std::string nom = d / "gros.kv3";
  TDossierTemp::Ecrit(nom, "ancien");
  ASSERT_TRUE(f.OuvreEcriture(nom));
  const std::string ligne(1000, 'x');
  // Each line takes 1000 characters and two end bytes, 5,010,000 bytes in all.
  for (int k = 0; k < 5000; ++k) f.EcritLigne(ligne);
  // about 5 MB written: most of it is already in the temporary file, the target is untouched
  EXPECT_EQ(Temporaires(d), 1);
  std::uintmax_t taille = 0;
  for (auto& e : std::filesystem::directory_iterator(d.chemin()))
    if (e.path().extension() == ".tmp") taille = e.file_size();
  // More than 3 MB on disk before Ferme shows that the text is written out in blocks and not
  // gathered in memory until the end.
  EXPECT_GT(taille, 3'000'000u);
  EXPECT_EQ(TDossierTemp::Lit(nom), "ancien");
  ASSERT_TRUE(f.Ferme());
  EXPECT_EQ(Temporaires(d), 0);
  EXPECT_EQ(std::filesystem::file_size(nom), 5000u * 1002u);
  // dropped half-way: the temporary file goes, the target stays
  ASSERT_TRUE(f.OuvreEcriture(nom));
  for (int k = 0; k < 3000; ++k) f.EcritLigne(ligne);
  f.Abandonne();
  EXPECT_EQ(Temporaires(d), 0);
  EXPECT_EQ(std::filesystem::file_size(nom), 5000u * 1002u);
}

// Written into memory: the same bytes as into a file, past the size of a block and for large row blocks too;
// no file anywhere.
TEST(FichierTexte, EcritureEnMemoireCommeDansUnFichier) {
  TDossierTemp d;
  const std::string nom = d / "copie.kv3";
  const std::string ligne(1000, 'x'), rangees = std::string(3000, 'r') + "\r\n";
  // The same calls go to both objects, so a difference can only come from the destination. The
  // sizes are chosen to fill blocks several times, and the last EcritLignes hands over 5 MB in a
  // single call.
  auto ecrit = [&](TFichierTexte& g) {
    g.EcritLigne("é");
    for (int k = 0; k < 3000; ++k) g.EcritLigne(ligne);
    for (int k = 0; k < 2000; ++k) g.EcritLignes(rangees);
    g.EcritLignes(std::string(5'000'000, 'z'));
    g.EcritEntier(-12);
  };
  ASSERT_TRUE(f.OuvreEcriture(nom));
  ecrit(f);
  ASSERT_TRUE(f.Ferme());
  TFichierTexte m;
  m.OuvreEcritureMemoire();
  ecrit(m);
  const std::string texte = m.PrendTexte();
  EXPECT_EQ(texte.size(), std::filesystem::file_size(nom));
  // Compared inside EXPECT_TRUE so that a failure does not print megabytes of text.
  EXPECT_TRUE(texte == TDossierTemp::Lit(nom));
  EXPECT_EQ(Temporaires(d), 0);
  EXPECT_FALSE(m.EstOuvert());
  // The first call handed the text over and closed the object, so a second one has nothing left to
  // give.
  EXPECT_TRUE(m.PrendTexte().empty());
}

TEST(FichierTexte, DisquePleinLaisseLAncienFichier) {
  // a file size limit makes writes fail as a full disk does
  TDossierTemp d;
  const std::string nom = d / "plein.kv3";
  TDossierTemp::Ecrit(nom, "ancien");
  // Passing the size limit raises SIGXFSZ, which ends the process by default. Ignored, the signal
  // leaves the write to fail with an error, as on a full disk.
  auto ancienSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit ancienne{};
  getrlimit(RLIMIT_FSIZE, &ancienne);
  rlimit limite = ancienne;
  // Only the soft limit is lowered, so the process may raise it again afterwards. The 4000 lines
  // come to 4,008,000 bytes, twice what is allowed.
  limite.rlim_cur = 2'000'000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
  ASSERT_TRUE(f.OuvreEcriture(nom));
  for (int k = 0; k < 4000; ++k) f.EcritLigne(std::string(1000, 'y'));
  std::string erreur;
  const bool ok = f.Ferme(&erreur);
  // The limit holds for the whole process, so it is lifted before the checks; the result of Ferme
  // waits in ok until then.
  setrlimit(RLIMIT_FSIZE, &ancienne);
  std::signal(SIGXFSZ, ancienSignal);
  EXPECT_FALSE(ok);
  EXPECT_EQ(erreur, "Impossible d'écrire le fichier " + nom);
  EXPECT_EQ(TDossierTemp::Lit(nom), "ancien");
  EXPECT_EQ(Temporaires(d), 0);
}

TEST(FichierTexte, EntiersEtOctets) {
  Ouvre("12\r\n +7 \r\n-3\r\n1.5\r\n\r\n99999999999\r\n");
  EXPECT_EQ(f.LitEntier(), 12);
  EXPECT_EQ(f.LitEntier(), 7);
  EXPECT_EQ(f.LitEntier(), -3);
  // A fraction, an empty line and a number too large for the type: an integer that cannot be read
  // exactly throws, unlike reals, which become NaN.
  for (int k = 0; k < 3; ++k) EXPECT_THROW(f.LitEntier(), ELectureFichier);
  EXPECT_THROW(f.LitEntier(), ELectureFichier);  // past the end

  Ouvre(" 1.5 2\r\n\xC2\xA3" "1 PAGE\r\n");
  std::string_view o;
  LigneLue = "avant";
  // LitOctets gives the undecoded bytes of a line and leaves LigneLue alone, which suits rows of
  // numbers that need no decoding.
  ASSERT_TRUE(f.LitOctets(o));
  EXPECT_EQ(o, " 1.5 2");
  EXPECT_EQ(LigneLue, "avant");
  ASSERT_TRUE(f.LitOctets(o));
  std::string l;
  // PrendLigne finishes what LitOctets began, with the result LitLigne would have given: the
  // leading C2 is dropped and LigneLue is set. The view does not own its bytes, so it is used
  // before the next read.
  f.PrendLigne(o, l);
  EXPECT_EQ(l, "£1 PAGE");
  EXPECT_EQ(LigneLue, "£1 PAGE");
  // At the end, LigneLue is emptied and FinFichier set, just as LitLigne does.
  EXPECT_FALSE(f.LitOctets(o));
  EXPECT_TRUE(FinFichier);
  EXPECT_EQ(LigneLue, "");
}

TEST(FichierTexte, BlocsEtOctetsRendus) {
  // bytes taken by blocks across the read buffer, lines or not; those given back are read first, then the rest
  TDossierTemp d;
  std::string contenu;
  for (int i = 0; i < 300000; ++i) contenu += std::to_string(i) + "\r\n";
  const std::string nom = d / "blocs.txt";
  TDossierTemp::Ecrit(nom, "tête\n" + contenu);
  for (bool fichier : {true, false}) {
    SCOPED_TRACE(fichier);
    if (fichier) ASSERT_TRUE(f.OuvreLecture(nom));
    else Ouvre("tête\n" + contenu);
    std::string l;
    LitLigne(l);
    // The text is 2,288,890 bytes long, so this block ends in the middle of it.
    std::string lus(1'500'000, '?');
    ASSERT_EQ(f.LitBloc(lus.data(), lus.size()), lus.size());
    EXPECT_EQ(lus, contenu.substr(0, lus.size()));
    // all but the first line given back
    const std::size_t fin = lus.find('\n') + 1;
    // The first line is "0" with its two end bytes, so fin is 3 and the bytes given back start at
    // "1".
    f.Rend(std::string_view(lus).substr(fin));
    LitLigne(l);
    EXPECT_EQ(l, "1");
    std::string reste(contenu.size(), '?');
    // Two lines of 3 bytes each are gone by now. The request is larger than what is left, so the
    // number of bytes really copied is returned, and 0 once nothing remains.
    EXPECT_EQ(f.LitBloc(reste.data(), reste.size()), contenu.size() - fin - 3);
    EXPECT_EQ(reste.substr(0, contenu.size() - fin - 3), contenu.substr(fin + 3));
    EXPECT_EQ(f.LitBloc(reste.data(), reste.size()), 0u);
    // Bytes may be given back even at the end, and they are then read as a normal last line.
    f.Rend("fin");
    LitLigne(l);
    EXPECT_EQ(l, "fin");
    EXPECT_FALSE(FinFichier);
    LitLigne(l);
    EXPECT_TRUE(FinFichier);
    f.Ferme();
  }
}

TEST(FichierTexte, RangeesDeReels) {
  struct Cas {
    std::string item;
    double attendu;  // NaN: missing
  };
  // Case matters here, unlike in LitReelDefaut: "Inf" is infinite but "inf" is missing. A value
  // too large for a double is missing too, while one too small becomes 0.
  const Cas cas[] = {{" 1.50000000000000E+0000", 1.5},   {"-2.5E-0300", -2.5e-300}, {"+Inf", HUGE_VAL},
                     {"Inf", HUGE_VAL},                   {"-Inf", -HUGE_VAL},       {"Nan", NAN},
                     {"4,25", 4.25},                      {"+3", 3},                 {"abc", NAN},
                     {"inf", NAN},                        {"1e400", NAN},            {"1e-400", 0.0},
                     {"", NAN}};
  for (const auto& c : cas) {
    std::string_view t = c.item;
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    const double x = LitReelItem(t);
    // NaN is not equal to itself, so it needs its own check.
    if (std::isnan(c.attendu)) {
      EXPECT_TRUE(std::isnan(x)) << c.item;
    } else {
      EXPECT_EQ(x, c.attendu) << c.item;
    }
  }
  double v[4] = {};
  // The row has five items, but the array has room for four: reading stops there and returns 4.
  // Spaces and tabs both separate items.
  EXPECT_EQ(LitRangee("  1 \t 2   Nan  -Inf 5 ", v, 4), 4);
  EXPECT_EQ(v[1], 2);
  EXPECT_TRUE(std::isnan(v[2]));
  EXPECT_EQ(v[3], -HUGE_VAL);
  // A short row returns the number of values found, so the caller must not use the entries after
  // them.
  EXPECT_EQ(LitRangee("7 8", v, 4), 2);
  EXPECT_EQ(LitRangee("   ", v, 4), 0);
}
