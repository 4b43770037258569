// The Fourier window's kvx element: the children in the table's order (checked by Python's xml.etree), a round trip
// through the record, the ordinate preset read back, values out of range ignored.
#include <gtest/gtest.h>

#include <QDomDocument>
#include <QDomElement>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "sectionxml/SectionFourierXml.h"

using namespace sectionfft;

namespace {

// The list holds a name with an inner space, "u 2", so the writer has to quote it; the order test
// expects the Y child to read y "u 2". The RoundTrip test compares against these same numbers, so
// a change here must be repeated there.
TsectionFourier Exemple() {
  TsectionFourier s;
  s.ListeY = {"y", "u 2"};
  s.nomFrequence = "\xCF\x83";  // σ
  s.superposePage = true;
  s.graduation = 3;
  s.MinidB = 1e-5;
  s.PrecisionFFT = 0.007;
  s.enveloppeSpectre = true;
  s.sonagramme = true;
  s.OptimiseNbreHarm = true;
  s.ordonneeFFT = 2;
  s.ContinuInclus = true;
  s.temps = false;
  s.hauteurTemps = 130;
  s.DecadedB = 3;
  s.NbreHarmAff = 12;
  s.PasSonAff = 0.025;
  s.PasSonCalcul = 2;
  s.FreqSonMax = 4000;
  s.FenetreFFT = 3;
  return s;
}

// EcritSectionXml fills an element it is given, so the FOURIER root is made and attached here
// before the call.
QString Ecrit(const TsectionFourier& s) {
  QDomDocument doc;
  QDomElement e = doc.createElement("FOURIER");
  doc.appendChild(e);
  EcritSectionXml(e, s);
  return doc.toString();
}

// The start record is taken by value and returned after reading, so a field the XML does not set
// keeps the caller's value. EXPECT_TRUE does not stop on malformed XML: the failure is recorded
// and reading goes on.
TsectionFourier Lit(const QString& xml, TsectionFourier s = {}) {
  QDomDocument doc;
  EXPECT_TRUE(doc.setContent(xml));
  LitSectionXml(doc.documentElement(), s);
  return s;
}

// PrecisionFFT is expected twice, on either side of EnveloppeSpectre, so a search by tag name
// alone would not settle which one is meant.
TEST(SectionFourierXml, ChildrenInTheTablesOrder) {
  const auto chemin = std::filesystem::temp_directory_path() / "section_fourier_test.xml";
  {
    // The inner block destroys the stream, which flushes and closes the file before Python opens
    // it.
    std::ofstream o(chemin);
    o << Ecrit(Exemple()).toStdString();
  }
  // The script prints the root tag and the child tags on one line, then the text of Y on a second.
  const std::string commande = "/usr/bin/python3 -c \"import sys, xml.etree.ElementTree as E; r = E.parse(sys.argv[1])"
                               ".getroot(); print(r.tag, *[c.tag for c in r]); print(r.find('Y').text)\" " +
                               chemin.string();
  // A missing interpreter does not make popen return null, since the shell itself starts; it shows
  // in the exit status given by pclose.
  FILE* p = popen(commande.c_str(), "r");
  ASSERT_NE(p, nullptr) << "/usr/bin/python3 is needed (scripts/install-deps.sh)";
  std::string sortie;
  char tampon[512];
  while (fgets(tampon, sizeof tampon, p)) sortie += tampon;
  ASSERT_EQ(pclose(p), 0) << "/usr/bin/python3 is needed (scripts/install-deps.sh); output: " << sortie;
  std::filesystem::remove(chemin);
  EXPECT_EQ(sortie,
            "FOURIER Y X SuperPage Graduation FENETRE MinidB PrecisionFFT EnveloppeSpectre PrecisionFFT SonagrammeBtn "
            "NbreHarmOpt TypeOrdonnee ContinuInclus TempsBtn DecadedB NbreHarmAff PasSonagrammeAff PasSonCalcul "
            "HauteurTemps FreqMaxSonagramme\n"
            "y \"u 2\"\n");
}

TEST(SectionFourierXml, RoundTrip) {
  const TsectionFourier s = Exemple();
  const TsectionFourier lu = Lit(Ecrit(s));
  EXPECT_EQ(lu.ListeY, s.ListeY);
  EXPECT_EQ(lu.nomFrequence, s.nomFrequence);
  EXPECT_TRUE(lu.listeYLue && lu.nomFrequenceLu);
  EXPECT_TRUE(lu.superposePage);
  EXPECT_EQ(lu.graduation, 3);
  EXPECT_DOUBLE_EQ(lu.MinidB, 1e-5);
  // from the second "PrecisionFFT"
  EXPECT_DOUBLE_EQ(lu.PrecisionFFT, 0.007);
  EXPECT_TRUE(lu.enveloppeSpectre && lu.sonagramme && lu.OptimiseNbreHarm && lu.ContinuInclus);
  EXPECT_FALSE(lu.temps);
  // the ordinate preset is read back as the kv3 form reads it
  EXPECT_EQ(lu.ordonneeFFT, 2);
  EXPECT_EQ(lu.hauteurTemps, 130);
  EXPECT_EQ(lu.DecadedB, 3);
  EXPECT_EQ(lu.NbreHarmAff, 12);
  EXPECT_DOUBLE_EQ(lu.PasSonAff, 0.025);
  EXPECT_EQ(lu.PasSonCalcul, 2);
  EXPECT_DOUBLE_EQ(lu.FreqSonMax, 4000);
  EXPECT_EQ(lu.FenetreFFT, 3);
  EXPECT_FALSE(lu.place.present);
}

// Reading starts from the example, so a refused value shows as the old one: Graduation 9 leaves 3,
// DecadedB 12 leaves 3.
TEST(SectionFourierXml, ValuesOutOfRangeIgnored) {
  TsectionFourier avant = Exemple();
  const TsectionFourier lu = Lit(
      "<FOURIER><Graduation>9</Graduation><TypeOrdonnee>-1</TypeOrdonnee><FENETRE>5</FENETRE><MinidB>x</MinidB>"
      "<PrecisionFFT>5</PrecisionFFT><DecadedB>12</DecadedB><NbreHarmAff>-3</NbreHarmAff>"
      "<PasSonagrammeAff>0</PasSonagrammeAff><PasSonCalcul>9</PasSonCalcul><HauteurTemps>-1</HauteurTemps>"
      "<FreqMaxSonagramme>nan</FreqMaxSonagramme><DESSIN>1</DESSIN><Inconnu/><Y>a b c d e f g h</Y></FOURIER>",
      avant);
  EXPECT_EQ(lu.graduation, 3);
  EXPECT_EQ(lu.ordonneeFFT, 2);
  EXPECT_EQ(lu.FenetreFFT, 3);
  EXPECT_DOUBLE_EQ(lu.MinidB, 1e-5);
  EXPECT_DOUBLE_EQ(lu.PrecisionFFT, 0.007);
  EXPECT_EQ(lu.DecadedB, 3);
  EXPECT_EQ(lu.NbreHarmAff, 12);
  EXPECT_DOUBLE_EQ(lu.PasSonAff, 0.025);
  // The start value is 2, so 3 proves that 9 was brought to the upper bound and not ignored like
  // its neighbours.
  EXPECT_EQ(lu.PasSonCalcul, 3);  // kept between 1 and 3
  EXPECT_EQ(lu.hauteurTemps, 130);
  EXPECT_DOUBLE_EQ(lu.FreqSonMax, 4000);
  // Eight names are given and six are kept.
  EXPECT_EQ(lu.ListeY.size(), 6u);
}

}  // namespace
