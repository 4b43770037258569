// The Euler window's section: the kv3 sub-sections in their order and count, the model lines with their Greek
// letters, the kvx element with its quoted model text, and what a document may not set.
#include <gtest/gtest.h>

#include <QDomDocument>
#include <string>
#include <vector>

#include "eulersection/SectionEuler.h"
#include "eulerxml/SectionEulerXml.h"
#include "fileio/FichierTexte.h"

namespace {
using namespace sectioneuler;

std::string Ecrit(const TsectionEuler& s) {
  TFichierTexte f;
  f.OuvreEcritureMemoire();
  EcritSection(f, s);
  return f.PrendTexte();
}

std::vector<std::string> Lignes(const std::string& texte) {
  std::vector<std::string> l;
  size_t a = 0;
  while (a < texte.size()) {
    const size_t b = texte.find("\r\n", a);
    l.push_back(texte.substr(a, b - a));
    a = b == std::string::npos ? texte.size() : b + 2;
  }
  return l;
}

// Reads a section followed by a line that ends it; that line must stay the one read.
TsectionEuler Lit(const std::string& texte) {
  TFichierTexte f;
  f.OuvreTexte(texte + "\xa3" "0 FIN\r\n");
  std::string ligne;
  f.LitLigne(ligne);
  TsectionEuler s;
  LitSection(f, s);
  EXPECT_EQ(f.LigneLue, "\xc2\xa3" "0 FIN");
  return s;
}

TsectionEuler Exemple() {
  TsectionEuler s;
  s.ordonnee[1].nomX = "t";
  s.ordonnee[1].nomY = "v";
  s.modeleDefini = true;
  s.modele = {"t[i]=t[i-1]+Δt", "' chute libre", "v[i]=v[i-1]+Δt*g"};
  TplaceFenetre p;
  p.champs = {2, 10, 20, 640, 480};
  s.place = p;
  return s;
}

TEST(SectionEuler, Kv3WrittenInOrderAndReadBack) {
  const TsectionEuler s = Exemple();
  const std::vector<std::string> l = Lignes(Ecrit(s));
  ASSERT_EQ(l.size(), 14u);
  EXPECT_EQ(l[0], "&1 X");
  EXPECT_EQ(l[2], "&1 Y");
  EXPECT_EQ(l[4], "&5 FENETRE");
  EXPECT_EQ(l[5], "2");
  EXPECT_EQ(l[9], "480");
  EXPECT_EQ(l[10], "&3 MODELE");
  const TsectionEuler r = Lit(Ecrit(s));
  EXPECT_EQ(r.ordonnee[1], s.ordonnee[1]);
  ASSERT_TRUE(r.place);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(r.place->champs[k], s.place->champs[k]) << k;
  EXPECT_TRUE(r.modeleLu);
  // the Greek letters of the recurrences come back as written
  EXPECT_EQ(r.modele, s.modele);

  // without a defined model nor the manual layout: names only, and nothing read into the memo
  TsectionEuler sans = s;
  sans.modeleDefini = false;
  sans.place.reset();
  EXPECT_EQ(Lignes(Ecrit(sans)).size(), 4u);
  const TsectionEuler r2 = Lit(Ecrit(sans));
  EXPECT_FALSE(r2.modeleLu);
  EXPECT_TRUE(r2.modele.empty());
  EXPECT_FALSE(r2.place);
}

TEST(SectionEuler, Kv3OddSubSections) {
  struct Cas {
    const char* nom;
    std::string texte;
    std::vector<std::string> modele;
    std::string nomY2;
    std::optional<int> largeur;
  };
  const Cas cas[] = {
      // an unknown keyword skipped by its count
      {"inconnu", "&2 AUTRE\r\na\r\nb\r\n&1 MODELE\r\nx[i]=1\r\n", {"x[i]=1"}, "", std::nullopt},
      // a window field that is no integer is absent; the others are read
      {"fenetre", "&5 FENETRE\r\n0\r\n1\r\n2\r\ntrois\r\n4\r\n", {}, "", std::nullopt},
      {"fenetre", "&5 FENETRE\r\n0\r\n1\r\n2\r\n 33 \r\n4\r\n", {}, "", 33},
      // several vertical names: settings 1 and 2
      {"deux Y", "&2 Y\r\nv\r\nx\r\n", {}, "x", std::nullopt},
      // a count beyond the end of the file
      {"tronque", "&9 MODELE\r\na[i]=1\r\n", {"a[i]=1"}, "", std::nullopt},
  };
  for (const Cas& c : cas) {
    TFichierTexte f;
    f.OuvreTexte(c.texte);
    std::string ligne;
    f.LitLigne(ligne);
    TsectionEuler s;
    LitSection(f, s);
    EXPECT_EQ(s.modele, c.modele) << c.nom;
    EXPECT_EQ(s.ordonnee[2].nomY, c.nomY2) << c.nom;
    if (s.place) {
      EXPECT_EQ(s.place->champs[3], c.largeur) << c.nom;
    }
  }
}

TEST(SectionEuler, ModelTextQuotedAsTheKvxHoldsIt) {
  struct Cas {
    std::vector<std::string> lignes;
    std::string texte;
    std::vector<std::string> relues;
  };
  const Cas cas[] = {
      {{"v[i]=v[i-1]+Δt*g"}, "v[i]=v[i-1]+Δt*g", {"v[i]=v[i-1]+Δt*g"}},
      // a comment with blanks survives between quotes; an empty line is written as nothing and does not come back
      {{"' la chute", "", "y[i]=y[i-1]"}, "\"' la chute\"\r\ry[i]=y[i-1]", {"' la chute", "y[i]=y[i-1]"}},
      {{"a=\"b\""}, "\"a=\"\"b\"\"\"", {"a=\"b\""}},
      {{""}, "\"\"", {""}},
      {{}, "", {}},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(TexteModele(c.lignes), c.texte);
    EXPECT_EQ(LignesModele(c.texte), c.relues) << c.texte;
  }
}

QDomElement Element(QDomDocument& d, const QString& xml) {
  EXPECT_TRUE(d.setContent(xml));
  return d.documentElement();
}

TEST(SectionEuler, KvxRoundTrip) {
  TsectionEuler s = Exemple();
  s.ordonnee[1].Ligne = 2;
  s.ordonnee[1].couleur = 0x123456;
  s.ordonnee[1].Motif = 5;
  s.ordonnee[1].trace = 3;
  s.ordonnee[1].monde = 1;
  s.graduation[1] = 1;
  s.zero[1] = true;
  s.OptGraphe = 5;
  s.CouleurVitesseImposee = true;
  s.ReperePage = 2;
  QDomDocument d;
  QDomElement e = d.createElement("EULER");
  d.appendChild(e);
  EcritSectionXml(e, s);
  QDomDocument d2;
  TsectionEuler r;
  LitSectionXml(Element(d2, d.toString()), r);
  EXPECT_EQ(r.ordonnee[1], s.ordonnee[1]);
  EXPECT_EQ(r.graduation[1], 1);
  EXPECT_EQ(r.zero[1], true);
  EXPECT_EQ(r.OptGraphe, 5u);
  EXPECT_EQ(r.CouleurVitesseImposee, true);
  EXPECT_EQ(r.ReperePage, 2);
  EXPECT_TRUE(r.modeleLu);
  EXPECT_EQ(r.modele, s.modele);
  // without a defined model: no element, nothing read
  s.modeleDefini = false;
  QDomDocument d3;
  QDomElement e3 = d3.createElement("EULER");
  d3.appendChild(e3);
  EcritSectionXml(e3, s);
  EXPECT_TRUE(e3.firstChildElement("MODELE").isNull());
}

TEST(SectionEuler, KvxValuesOutOfRangeLeftOut) {
  struct Cas {
    const char* xml;
    bool nomLu;
    std::optional<int> monde, graduation, ligne, motif;
  };
  const Cas cas[] = {
      {"<EULER><COORD Index=\"1\"><X>t</X><MONDE>3</MONDE><GRADUATION>2</GRADUATION><LIGNE>1</LIGNE><MOTIF>16</MOTIF>"
       "</COORD></EULER>", true, 3, 2, 1, 16},
      {"<EULER><COORD Index=\"0\"><X>t</X></COORD></EULER>", false, {}, {}, {}, {}},
      {"<EULER><COORD Index=\"7\"><X>t</X></COORD></EULER>", false, {}, {}, {}, {}},
      {"<EULER><COORD Index=\"deux\"><X>t</X></COORD></EULER>", false, {}, {}, {}, {}},
      {"<EULER><COORD Index=\"1\"><X>t</X><MONDE>0</MONDE><GRADUATION>5</GRADUATION><LIGNE>4</LIGNE>"
       "<MOTIF>-1</MOTIF></COORD></EULER>", true, {}, {}, {}, {}},
      {"<EULER><COORD Index=\"1\"><X>t</X><MONDE>11</MONDE><GRADUATION>4</GRADUATION></COORD></EULER>", true, {}, 4,
       {}, {}},
  };
  for (const Cas& c : cas) {
    QDomDocument d;
    TsectionEuler s;
    LitSectionXml(Element(d, c.xml), s);
    EXPECT_EQ(s.ordonnee[1].nomX == "t", c.nomLu) << c.xml;
    EXPECT_EQ(s.ordonnee[1].monde, c.monde) << c.xml;
    EXPECT_EQ(s.graduation[c.monde.value_or(1)], c.graduation) << c.xml;
    EXPECT_EQ(s.ordonnee[1].Ligne, c.ligne) << c.xml;
    EXPECT_EQ(s.ordonnee[1].Motif, c.motif) << c.xml;
  }
}

}  // namespace

namespace {
TEST(SectionEuler, PlaceFittedToTheArea) {
  using sectioneuler::BornePlace;
  struct Cas {
    std::array<std::optional<int>, 5> lu, attendu;
  };
  const Cas cas[] = {
      {{0, 10, 20, 300, 200}, {0, 10, 20, 300, 200}},
      // an unknown state is left out; a window larger than the area and beyond it comes back inside
      {{7, -50, 5000, 99999, 99999}, {std::nullopt, 0, 0, 1000, 700}},
      {{2, 650, 900, 300, 200}, {2, 500, 700, 300, 200}},
      {{1, std::nullopt, 10, -5, std::nullopt}, {1, std::nullopt, 10, 100, std::nullopt}},
  };
  for (const Cas& c : cas) {
    TplaceFenetre p;
    p.champs = c.lu;
    EXPECT_EQ(BornePlace(p, 1000, 700).champs, c.attendu);
  }
}
}  // namespace
