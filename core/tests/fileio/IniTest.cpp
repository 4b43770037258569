/*
 * Covers a settings file made of sections with key=value lines: loading from several encodings,
 * typed reads with defaults, edits, and saving. Names are found without regard to case, accented
 * letters included, but keep the spelling they were first given. Loading replaces all earlier
 * content, and edits stay in memory until Sauve writes them to the file the object is named after.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "DossierTemp.h"
#include "fileio/Ini.h"

TEST(FichierIni, SectionsEtClesSansCasse) {
  TFichierIni ini;
  ini.ChargeTexte("; tête\r\n[Hélianthine]\r\npka = 3,8\r\nDPKA=0.7\r\nCouleurBase=$0F45FF\r\n\r\n"
                  "[ÉTÉ]\nclé=valeur avec = dedans\nclé=seconde\n[hélianthine]\nautre=1\n");
  EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"Hélianthine", "ÉTÉ"}));
  EXPECT_TRUE(ini.SectionExiste("HÉLIANTHINE"));
  EXPECT_TRUE(ini.SectionExiste("été"));
  // The first "=" ends the key, so later ones belong to the value, and the first of two equal keys
  // wins.
  EXPECT_EQ(ini.LitTexte("été", "CLÉ"), "valeur avec = dedans");
  EXPECT_EQ(ini.LitTexte("hélianthine", "Pka"), "3,8");
  EXPECT_DOUBLE_EQ(LitReelIni(ini, "Hélianthine", "pka", 7), 3.8);
  EXPECT_DOUBLE_EQ(LitReelIni(ini, "Hélianthine", "dpka", 1), 0.7);
  // A leading $ marks a hexadecimal number.
  EXPECT_EQ(ini.LitEntier("hélianthine", "CouleurBase", 0), 0x0F45FF);
  EXPECT_EQ(ini.LitEntier("hélianthine", "autre", 0), 1);
  // Two headers that differ only in case make one section, so "autre", written under the second,
  // follows the keys of the first.
  EXPECT_EQ(ini.Cles("HÉLIANTHINE"), (std::vector<std::string>{"pka", "DPKA", "CouleurBase", "autre"}));
}

TEST(FichierIni, ValeursAbsentesOuIllisibles) {
  TFichierIni ini;
  ini.ChargeTexte("[a]\nx=\ny=abc\nn=12x\nm=-5\nb=0\n");
  // An empty value counts as absent and gives the default; text that is no number gives NaN.
  // Integers differ: "12x" falls back to the default.
  EXPECT_EQ(LitReelIni(ini, "a", "x", 7), 7);  // empty
  EXPECT_EQ(LitReelIni(ini, "a", "absente", 7), 7);
  EXPECT_EQ(LitReelIni(ini, "autre", "x", 7), 7);
  EXPECT_TRUE(std::isnan(LitReelIni(ini, "a", "y", 7)));
  EXPECT_EQ(ini.LitEntier("a", "n", 3), 3);
  EXPECT_EQ(ini.LitEntier("a", "m", 3), -5);
  EXPECT_FALSE(ini.LitBooleen("a", "b", true));
  EXPECT_TRUE(ini.LitBooleen("a", "absente", true));
  EXPECT_EQ(ini.LitTexte("a", "absente", "déf"), "déf");
}

TEST(FichierIni, Windows1252QuandPasUtf8) {
  TFichierIni ini;
  // E9 followed by a plain letter is not valid UTF-8, so the whole text is read as Windows-1252.
  ini.ChargeTexte("[Ph\xE9nolphtal\xE9ine]\r\npka=9.1\r\n");
  EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"Phénolphtaléine"}));
  ini.ChargeTexte("\xEF\xBB\xBF[Phénol]\npka=1\n");  // with a byte-order mark
  EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"Phénol"}));
}

TEST(FichierIni, Utf16AvecSignature) {
  using namespace std::string_literals;
  // "[Dérivée]\r\nDegré=3\r\nx=<U+1D70B>\r\n" encoded by Python's str.encode("utf-16-le")
  const std::string le =
      "\x5B\x00\x44\x00\xE9\x00\x72\x00\x69\x00\x76\x00\xE9\x00\x65\x00\x5D\x00\x0D\x00\x0A\x00\x44\x00\x65\x00\x67"
      "\x00\x72\x00\xE9\x00\x3D\x00\x33\x00\x0D\x00\x0A\x00\x78\x00\x3D\x00\x35\xD8\x0B\xDF\x0D\x00\x0A\x00"s;
  TFichierIni ini;
  // The s suffix keeps the zero bytes, which would otherwise end the string at the first one.
  ini.ChargeTexte("\xFF\xFE"s + le);
  EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"Dérivée"}));
  EXPECT_EQ(ini.LitEntier("dérivée", "DEGRÉ", 0), 3);
  // Needs two units, D835 and DF0B, joined into one character.
  EXPECT_EQ(ini.LitTexte("Dérivée", "x"), "\U0001D70B");
  std::string be = le;  // the same text big-endian
  for (std::size_t i = 0; i + 1 < be.size(); i += 2) std::swap(be[i], be[i + 1]);
  ini.ChargeTexte("\xFE\xFF"s + be);
  EXPECT_EQ(ini.LitEntier("Dérivée", "Degré", 0), 3);
  // a lone surrogate and an odd last byte read as U+FFFD, never past the end
  ini.ChargeTexte("\xFF\xFE[\0a\0]\0\n\0x\0=\0\x00\xD8y\0z"s);
  // The unit D800 has no partner, so the y after it is kept and not swallowed, and the single byte
  // z is half a unit.
  EXPECT_EQ(ini.LitTexte("a", "x"), "\uFFFDy\uFFFD");
}

TEST(FichierIni, EcritureConserveLeResteEtRelitPareil) {
  TDossierTemp d;
  std::string nom = d / "r.ini";
  TDossierTemp::Ecrit(nom, "; commentaire\n[A]\nx=1\n\n[B]\ny=2\n");
  TFichierIni ini(nom);
  // Asked for as "a" but stored in [A]. The new key goes after the section's last line and before
  // the blank line, as the saved text below shows.
  ini.EcritReel("a", "pka", 4.66);
  ini.EcritEntier("Nouvelle", "n", 16711680);
  // A line break would start a new line in the file, so it is saved as a space.
  ini.EcritTexte("B", "y", "trois\nlignes");
  ini.EffaceCle("A", "x");
  std::string erreur;
  ASSERT_TRUE(ini.Sauve(&erreur)) << erreur;
  EXPECT_EQ(TDossierTemp::Lit(nom), "; commentaire\n[A]\npka=4.66\n\n[B]\ny=trois lignes\n\n[Nouvelle]\nn=16711680\n");
  TFichierIni relu(nom);
  EXPECT_EQ(relu.Texte(), ini.Texte());
  EXPECT_EQ(LitReelIni(relu, "A", "PKA", 0), 4.66);
  relu.EcritTexte("nom]à crochet", "k", "1");
  relu.EcritTexte("deux\nlignes", "k", "2");
  TFichierIni encore;
  // Reading back must cope with a "]" inside a name, with a line break that became a space, and
  // with a remark after the header.
  encore.ChargeTexte(relu.Texte() + "[C] ; note\nk=3\n");
  EXPECT_EQ(encore.LitTexte("NOM]À CROCHET", "k"), "1");
  EXPECT_EQ(encore.LitTexte("deux lignes", "k"), "2");
  EXPECT_EQ(encore.LitTexte("c", "k"), "3");
  encore.ChargeTexte("[a\rb]\nk=1\n[\ra\rb]\nj=2\n");  // a lone CR inside a header line
  // The CR inside each header becomes a space and the one at the start is trimmed, so both headers
  // name the section "a b".
  EXPECT_EQ(encore.Sections(), (std::vector<std::string>{"a b"}));
  EXPECT_EQ(encore.LitTexte("a b", "j"), "2");
  relu.EffaceSection("b");
  EXPECT_EQ(relu.Sections(), (std::vector<std::string>{"A", "Nouvelle", "nom]à crochet", "deux lignes"}));
}

TEST(FichierIni, FichierAbsentEtEchecDeSauvegarde) {
  TDossierTemp d;
  TFichierIni ini;
  std::string erreur;
  EXPECT_FALSE(ini.Charge(d / "absent.ini", &erreur));
  EXPECT_FALSE(erreur.empty());
  EXPECT_TRUE(ini.Sections().empty());
  // A failed load leaves an empty object that can still be filled.
  ini.EcritTexte("s", "k", "v");
  ini.DefinitNom(d / "pas/la.ini");
  // Still holds the message of the failed load, so it is emptied before the save is checked.
  erreur.clear();
  EXPECT_FALSE(ini.Sauve(&erreur));
  EXPECT_EQ(erreur, "Impossible d'écrire le fichier " + (d / "pas/la.ini"));
}
