#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/TexteDelimite.h"

namespace {

using Liste = std::vector<std::string>;

struct Cas {
  Liste items;
  char separateur;
  std::string texte;
};

// Written texts read back as the same items.
const Cas AllerRetour[] = {
    {{}, '\r', ""},
    {{"a"}, '\r', "a"},
    {{"y=2*x", "z=y+1"}, '\r', "y=2*x\rz=y+1"},
    {{"y = 2*x"}, '\r', "\"y = 2*x\""},
    {{"dit \"oui\""}, '\r', "\"dit \"\"oui\"\"\""},
    {{"a", "", "b"}, '\r', "a\r\"\"\rb"},
    {{""}, '\r', "\"\""},
    {{"\ttab"}, '\r', "\"\ttab\""},
    {{"a\rb"}, '\r', "\"a\rb\""},
    {{"1.5", "NAN", "-2E-300"}, ' ', "1.5 NAN -2E-300"},
    {{"a b", "c"}, ' ', "\"a b\" c"},
    {{"a,b", "c"}, ',', "\"a,b\",c"},
    {{"αβ µs", "é"}, '\r', "\"αβ µs\"\ré"},
};

TEST(TexteDelimite, EcritEtRelit) {
  for (const Cas& c : AllerRetour) {
    EXPECT_EQ(TexteDelimite(c.items, c.separateur), c.texte);
    EXPECT_EQ(ListeDelimitee(c.texte, c.separateur), c.items) << c.texte;
  }
}

// Texts written by other tools: blanks and controls outside quotes separate, runs of them count once, an
// unterminated quote runs to the end, a separator that ends the text gives one more empty item.
TEST(TexteDelimite, LitLesTextesQuelconques) {
  const Cas lus[] = {
      {{"a", "b"}, '\r', "a b"},
      {{"a", "b"}, '\r', "  a\r\n\r\n  b  "},
      {{"a", "b"}, '\r', "a\nb"},
      {{"1", "2", "3"}, ' ', "1   2\t3\n"},
      {{"ab", "cd"}, '\r', "\"ab\"cd"},
      {{"a b"}, ' ', "\"a b"},
      {{"a", ""}, ',', "a,"},
      {{"a", "b"}, ',', "a , b"},
      {{}, ' ', "   \r\n"},
  };
  for (const Cas& c : lus) EXPECT_EQ(ListeDelimitee(c.texte, c.separateur), c.items) << c.texte;
}

TEST(TexteDelimite, LecteurSansCopie) {
  const std::string texte = "12 \"3 4\" 5";
  TlecteurDelimite l(texte, ' ');
  std::string_view item;
  ASSERT_TRUE(l.Suivant(item));
  EXPECT_EQ(item, "12");
  EXPECT_EQ(item.data(), texte.data());  // an unquoted item is a view of the text
  ASSERT_TRUE(l.Suivant(item));
  EXPECT_EQ(item, "3 4");
  ASSERT_TRUE(l.Suivant(item));
  EXPECT_EQ(item, "5");
  EXPECT_FALSE(l.Suivant(item));
  EXPECT_FALSE(l.Suivant(item));
}

}  // namespace
