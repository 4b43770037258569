/*
 * Checks that values written as XML child elements read back unchanged, and pins down what the
 * readers return for arbitrary text. The fixture runs each test under a French default locale,
 * whose decimal sign is a comma, so a number formatted or parsed through the locale would show up.
 * The round trip goes through real text and a fresh parse, while the table test feeds hand-written
 * strings straight to the readers.
 */
#include <gtest/gtest.h>

#include <QDomDocument>
#include <QLocale>
#include <cmath>

#include "platform/NoeudsXml.h"

namespace {

// Writes the elements, turns the document into text and parses it again, as a saved file would be.
QDomElement relu(QDomDocument& doc, const QString& nom) {
  // The caller's doc ends up holding the newly parsed tree, so the returned element belongs to a
  // document that outlives this call. The next call then serialises that parsed copy again.
  QDomDocument copie;
  EXPECT_TRUE(static_cast<bool>(copie.setContent(doc.toString())));
  doc = copie;
  return doc.documentElement().firstChildElement(nom);
}

class NoeudsXmlTest : public ::testing::Test {
protected:
  // Built with the fixture, before SetUp changes the default, so it holds the locale that TearDown
  // puts back for later tests.
  QLocale avant;
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
  void TearDown() override { QLocale::setDefault(avant); }
};

TEST_F(NoeudsXmlTest, AllerRetour) {
  QDomDocument doc;
  QDomNode racine = doc.appendChild(doc.createElement("vexmetra"));
  EcritNoeudTexte(racine, "titre", "Chute libre · g≈9,81 <&>");
  EcritNoeudEntier(racine, "pages", 32);
  EcritNoeudReel(racine, "pas", 0.1);
  // Needs the exponent and the sign to survive; a fixed number of decimals would turn it into 0.
  EcritNoeudReel(racine, "petit", -2.5e-300);
  EcritNoeudVariant(racine, "variant", 1234.5);
  EcritNoeudBool(racine, "vrai", true);
  EcritNoeudBool(racine, "faux", false);
  EcritNoeudEntier(racine, "couleur", 0xFF8000);

  EXPECT_EQ(doc.documentElement().firstChildElement("pas").text(), "0.1");  // '.' whatever the locale
  EXPECT_EQ(doc.documentElement().firstChildElement("variant").text(), "1234.5");

  EXPECT_EQ(relu(doc, "titre").text(), "Chute libre · g≈9,81 <&>");
  EXPECT_EQ(LitNoeudEntier(relu(doc, "pages")), 32);
  // Compared for strict equality: the text must carry enough digits to give back the very same
  // double.
  EXPECT_EQ(LitNoeudReel(relu(doc, "pas")), 0.1);
  EXPECT_EQ(LitNoeudReel(relu(doc, "petit")), -2.5e-300);
  EXPECT_EQ(LitNoeudReel(relu(doc, "variant")), 1234.5);
  EXPECT_TRUE(LitNoeudBool(relu(doc, "vrai")));
  EXPECT_FALSE(LitNoeudBool(relu(doc, "faux")));
  EXPECT_EQ(LitNoeudMot(relu(doc, "couleur")), 0xFF8000);
}

TEST_F(NoeudsXmlTest, LectureDeTextesQuelconques) {
  // One text and what each of the four readers must make of it. Of these texts only "0" is false;
  // the integer falls back to 0, the real to NaN and the word to the default passed by the caller.
  struct Cas { const char* texte; bool b; int entier; double reel; int32_t mot; };
  const double nan = std::nan("");
  const Cas cas[] = {
      {"", true, 0, nan, -7},
      {"0", false, 0, 0, 0},
      {"1", true, 1, 1, 1},
      {" 2 ", true, 2, 2, 2},
      {"2,5", true, 0, 2.5, -7},
      {"2.5", true, 0, 2.5, -7},
      {"-12", true, -12, -12, -12},
      {"70000", true, 70000, 70000, 70000},            // a colour is not cut to 16 bits
      {"16777215", true, 16777215, 16777215, 0xFFFFFF},
      {"$FF8000", true, 0xFF8000, nan, 0xFF8000},
      {"0xFFFFFFFF", true, 0, nan, -1},
      {"4294967296", true, 0, 4294967296.0, -7},
      {"99999999999999999999", true, 0, 1e20, -7},
      {"rouge", true, 0, nan, -7},
      {"12abc", true, 0, nan, -7},
      {"--1", true, 0, nan, -7},
  };
  for (const Cas& c : cas) {
    QDomDocument doc;
    QDomNode racine = doc.appendChild(doc.createElement("r"));
    QDomElement e = EcritNoeudTexte(racine, "x", QString::fromUtf8(c.texte));
    EXPECT_EQ(LitNoeudBool(e), c.b) << c.texte;
    EXPECT_EQ(LitNoeudEntier(e), c.entier) << c.texte;
    double r = LitNoeudReel(e);
    // NaN differs from itself, so an expected NaN has to be tested with isnan rather than ==.
    EXPECT_TRUE(std::isnan(c.reel) ? std::isnan(r) : r == c.reel) << c.texte << " " << r;
    // With -7 as the default, a rejected text cannot be mistaken for a value read as 0.
    // "0xFFFFFFFF" gives -1, its 32 bits taken as signed, and "4294967296" needs a 33rd bit and
    // gives -7.
    EXPECT_EQ(LitNoeudMot(e, -7), c.mot) << c.texte;
  }
  EXPECT_TRUE(LitNoeudBool(QDomElement()));  // a missing element reads as empty
  EXPECT_EQ(LitNoeudEntier(QDomElement()), 0);
  EXPECT_TRUE(std::isnan(LitNoeudReel(QDomElement())));
}

TEST_F(NoeudsXmlTest, EcritSousLeDocument) {
  // The parent here is the document itself, so the new element must become its root.
  QDomDocument doc("vexmetra");
  QDomElement e = EcritNoeudEntier(doc, "seul", 5);
  EXPECT_EQ(doc.documentElement(), e);
  EXPECT_EQ(LitNoeudEntier(doc.documentElement()), 5);
}

}  // namespace
