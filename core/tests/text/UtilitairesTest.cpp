/*
 * Exercises small text helpers: key filters for number entry, character classes for names, numeric
 * line detection, length adjustment, UTF-8 decoding, list search and time of day. Most tests walk
 * a table or a list of inputs. The key filters rewrite their argument by reference, so each key is
 * copied before the call and the copy is compared. The decimal separator lives in the global
 * settings, which the first test resets before each case.
 */
#include <gtest/gtest.h>

#include "base/Reglages.h"
#include "text/StrListe.h"
#include "text/Utilitaires.h"

namespace {

TEST(ToucheReel, SeparateurDesReglages) {
  struct Cas { char separateur; char32_t touche, attendu; };
  // Typing either '.' or ',' gives the configured separator, so with ',' set U'.' comes back as
  // U','. A refused key comes back as 0.
  const Cas cas[] = {
      {',', U'.', U','}, {',', U',', U','}, {'.', U',', U'.'}, {'.', U'.', U'.'},
      {',', U'π', U'π'}, {',', U'Π', U'Π'}, {',', U'µ', U'µ'}, {',', U'k', U'k'}, {',', U'7', U'7'},
      {',', U'\b', U'\b'}, {',', U'^', U'^'},
      {',', U'a', 0}, {',', U'x', 0}, {',', U' ', 0}, {',', U'é', 0}, {',', U'°', 0},
  };
  for (const Cas& c : cas) {
    resetReglages();
    reglages().SeparateurDecimal = c.separateur;
    char32_t t = c.touche;
    FiltreToucheReel(t);
    EXPECT_EQ(t, c.attendu) << static_cast<uint32_t>(c.touche) << " avec " << c.separateur;
  }
}

TEST(ToucheEntier, Filtre) {
  for (char32_t ok : {U'0', U'9', U'%', U'\'', U'\b', U'\t', U'\r'}) {
    char32_t t = ok;
    FiltreToucheEntier(t);
    EXPECT_EQ(t, ok);
  }
  for (char32_t refus : {U'.', U',', U'-', U'a', U'π'}) {
    char32_t t = refus;
    FiltreToucheEntier(t);
    EXPECT_EQ(t, 0u);
  }
}

TEST(CaracteresNom, LettresEtSuite) {
  for (char32_t c : {U'a', U'Z', U'α', U'Ω', U'π', U'Δ'}) {
    EXPECT_TRUE(isLettre(c)) << static_cast<uint32_t>(c);
    EXPECT_TRUE(isCaractereNom(c));
  }
  for (char32_t c : {U'0', U'"', U'%', U'\''}) {
    EXPECT_FALSE(isLettre(c)) << static_cast<uint32_t>(c);
    EXPECT_TRUE(isCaractereNom(c));
  }
  for (char32_t c : {U'é', U'_', U' ', U'+', U'µ'}) {
    EXPECT_FALSE(isCaractereNom(c)) << static_cast<uint32_t>(c);
  }
}

TEST(LigneNumerique, Table) {
  struct Cas { const char* ligne; bool attendu; };
  // A prefix must touch its number: "2.5k" passes, but "1 k" fails because the blank leaves k as
  // an item without a number. A line holding only separators is not numeric.
  const Cas cas[] = {
      {"1.5\t2.5k\t-3E-2", true}, {"12:30:05 2/3", true}, {"2,5;3", true}, {"4.7µ\t1n", true},
      {"1\t2\tx", false}, {"k1", false}, {"1 k", false}, {"abc", false}, {"", false}, {" \t;", false},
      {"1\t2é", false}, {"1E3", true},
  };
  for (const Cas& c : cas) EXPECT_EQ(isLigneNumerique(c.ligne), c.attendu) << c.ligne;
}

TEST(TexteCourt, Ajustements) {
  EXPECT_EQ(AjusteLongueur("abc", 5, U'*'), "abc**");
  EXPECT_EQ(AjusteLongueurBlanc("abcdef", 3), "abc");
  EXPECT_EQ(AjusteLongueurBlanc("abc", 3), "abc");
  EXPECT_EQ(AjusteLongueur("éèà", 2, U'x'), "éè");  // characters, not bytes
  EXPECT_EQ(AjusteLongueur("é", 3, U'µ'), "éµµ");
  EXPECT_EQ(AjusteLongueur("abc", 0, U'*'), "");
  EXPECT_EQ(AjusteLongueur("abc", -4, U'*'), "");

  std::string t = "a b{é}z~\t9";
  // The blank, braces, tilde and tab go as well as the accented letter.
  SupprimeNonAscii(t);
  EXPECT_EQ(t, "abz9");

  // Matches do not overlap, so "aaaa" holds "aa" twice rather than three times, and an empty
  // pattern counts 0.
  EXPECT_EQ(NbreOccurrences("aaaa", "aa"), 2);
  EXPECT_EQ(NbreOccurrences("abcabc", "bc"), 2);
  EXPECT_EQ(NbreOccurrences("abc", ""), 0);
  EXPECT_EQ(NbreOccurrences("", "a"), 0);

  EXPECT_EQ(EnleveCte("Cte:x"), "x");
  EXPECT_EQ(EnleveCte("Cte:αβ"), "αβ");
  EXPECT_EQ(EnleveCte("x"), "x");
  EXPECT_EQ(EnleveCte("Cte"), "Cte");

  // Each byte that cannot be decoded gives its own U+FFFD and decoding resumes at the next byte.
  EXPECT_EQ(VersUtf32("a\xC3"), U"a\uFFFD");
  EXPECT_EQ(VersUtf32("\xFF\xCE\xB1"), U"\uFFFDα");
  EXPECT_EQ(VersUtf32("\xF4\x90\x80\x80"), U"\uFFFD\uFFFD\uFFFD\uFFFD");  // beyond U+10FFFF
  EXPECT_EQ(VersUtf32("\xC1\xBF/"), U"\uFFFD\uFFFD/");                  // overlong '\x7F'
  EXPECT_EQ(VersUtf32("\xED\xA0\x80"), U"\uFFFD\uFFFD\uFFFD");            // a surrogate
  EXPECT_EQ(AjusteLongueur("`\x9a", 3, U'*'), "`\x9a*");  // a stray byte counts as one character
}

TEST(StrListe, MyIndexOf) {
  TstrListe l{"a", "Cte:x", "b", "c", "d", std::string(SeparateurListe), "e"};
  EXPECT_EQ(l.MyIndexOf("x"), 1);
  EXPECT_EQ(l.MyIndexOf("a"), 0);
  EXPECT_EQ(l.MyIndexOf("e"), 6);
  // Searching for the separator gives the index just before it: it stands at 5, hence 4. Alone at
  // index 0 it gives -1, the same as not found.
  EXPECT_EQ(l.MyIndexOf(SeparateurListe), 4);
  EXPECT_EQ(l.MyIndexOf("Cte:x"), -1);
  EXPECT_EQ(l.MyIndexOf("zz"), -1);
  EXPECT_EQ(TstrListe{}.MyIndexOf(SeparateurListe), -1);
  EXPECT_EQ(TstrListe{std::string(SeparateurListe)}.MyIndexOf(SeparateurListe), -1);
}

TEST(Heure, SecondesDepuis) {
  double t = HeureDuJour();
  EXPECT_GE(t, 0.0);
  EXPECT_LT(t, 86400.0);
  double s = SecondesDepuis(t);
  if (s >= 0) {
    EXPECT_LT(s, 5.0);  // negative only across midnight
  }
  EXPECT_NEAR(SecondesDepuis(t - 3600), 3600.0, 5.0);
}

}  // namespace
