// Annotations, equivalences and per-page settings in the kv3 text form (byte for byte against fixtures written
// from the format's tables) and in the kvx XML form; damaged sections read without overrun.
#include <gtest/gtest.h>

#include <QDomDocument>
#include <QFile>
#include <cmath>
#include <fstream>
#include <sstream>

#include "OutilsGraphe.h"
#include "fileio/FichierTexte.h"
#include "indicateur/Indicateur.h"
#include "model/Dessin.h"
#include "model/GrapheVex.h"
#include "model/PersistanceGraphe.h"
#include "model/ReglagesGraphe.h"
#include "model/TransfertGraphe.h"
#include "xml/PersistanceXml.h"

namespace {

// What a writer puts in a file, as bytes (lines ending in CR LF).
template <typename F>
std::string Ecrit(F ecrit) {
  // one file per test: ctest runs the tests of this file side by side
  const std::string nom =
      DossierSorties() + "/persistance-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
  TFichierTexte f;
  EXPECT_TRUE(f.OuvreEcriture(nom));
  ecrit(f);
  // Closing comes before the read, so that everything written has reached the disk. The result is
  // checked because a failed flush would otherwise look like a wrong format.
  EXPECT_TRUE(f.Ferme());
  // Binary mode keeps each CR LF pair as it is; the comparisons with the fixtures count every
  // byte.
  std::ifstream in(nom, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Every element gets its own CR LF, the last one included, so a final "" yields an empty line in
// the file rather than nothing.
std::string Lignes(std::initializer_list<std::string> l) {
  std::string s;
  for (const auto& x : l) s += x + "\r\n";
  return s;
}

// A file held in memory, its first line read (the section header the caller leaves current).
void Ouvre(TFichierTexte& f, const std::string& texte) {
  f.OuvreTexte(texte);
  std::string l;
  // The text of the line is dropped here. The loaders receive only f, so they take the header and
  // its count from the reader's own state, and calling one without this first read would start it
  // in the wrong place.
  f.LitLigne(l);
}

// Gives each test an empty document, default settings and an engine with a host. The document and
// the settings are global to the process, so without this reset a value left by one test would
// show up in the next.
class Persistance : public ::testing::Test {
protected:
  void SetUp() override {
    AppliTest();
    DocumentVide();
    reglagesGraphe() = TreglagesGraphe();
    g.SetHote(&hote);
  }
  // Declared before g on purpose of lifetime: members are destroyed in reverse order, so the host
  // outlives the engine that was given its address.
  THoteGrapheMemoire hote;
  TgrapheVex g;
};

// The header count is 14 fixed lines plus 3 lines of text, 17 in all. Reals take 15 significant
// digits, a four-digit exponent and a leading space where a minus sign would go. The sixth line
// packs page, world, kind, line text, one more number and background colour; the seventh packs pen
// colour, style, width and two flags. The last text line is empty and still counts.
const std::string AnnotationKv3 = Lignes({
    "&17 DESSIN",
    " 1.00000000000000E+0000",
    "-2.50000000000000E-0001",
    " 3.00000000000000E+0002",
    " 4.00000000000000E+0000",
    "5",
    "2 2 1 3 1 16777215",
    "255 2 3 1 0",
    "1",
    "0",
    "1",
    "1",
    "1",
    "0",
    "2",
    "premi\xE8re ligne",  // the file's 8-bit code
    "x = 2 \"m\"",
    "",
});

// Reads the fixture, checks the fields, then writes the object again and compares bytes. The field
// checks matter as well: two fields swapped in both the reader and the writer would still give
// identical bytes.
TEST_F(Persistance, AnnotationTexteOctetPourOctet) {
  Tdessin d(&g);
  TFichierTexte f;
  Ouvre(f, AnnotationKv3);
  std::string erreur;
  ASSERT_TRUE(LoadDessin(f, d, &erreur)) << erreur;
  EXPECT_EQ(d.x1, 1);
  EXPECT_EQ(d.y1, -0.25);
  EXPECT_EQ(d.x2, 300);
  EXPECT_EQ(d.hauteur, 5);
  EXPECT_EQ(d.NumPage, 2);
  EXPECT_EQ(d.iMonde, 2);
  EXPECT_EQ(d.Identification, identAnimation);
  EXPECT_EQ(d.TexteLigne, tlEcartY);
  EXPECT_EQ(d.couleurFond, 0xFFFFFFu);
  EXPECT_EQ(d.pen.couleur, 255u);
  EXPECT_EQ(d.pen.style, psDot);
  EXPECT_EQ(d.pen.largeur, 3);
  EXPECT_TRUE(d.isTitre);
  EXPECT_FALSE(d.isOpaque);
  EXPECT_TRUE(d.souligne && !d.vertical && d.avecCadre && d.centre && d.isTexte && !d.avecLigneRappel);
  EXPECT_EQ(d.MotifTexte, mtFleche);
  // The file holds è as the single byte E8, while the string in memory is UTF-8, so the reader
  // converts and the writer has to convert back.
  ASSERT_EQ(d.Texte, (std::vector<std::string>{"première ligne", "x = 2 \"m\"", ""}));
  EXPECT_EQ(NbreData(d), 17);
  const std::string ecrit = Ecrit([&](TFichierTexte& out) {
    // StoreDessin writes the body alone; the caller writes the header. NbreData must therefore
    // agree with what StoreDessin emits, or a later reader would stop too early or run into the
    // next section.
    out.EcritLigne("&" + std::to_string(NbreData(d)) + " DESSIN");
    StoreDessin(out, d);
  });
  EXPECT_EQ(ecrit, AnnotationKv3);
}

// Ten lines whatever the content, since the comment takes exactly one line. That is why the count
// can be a literal here, unlike the annotation's. The colour 65280 is 0x00FF00.
const std::string EquivalenceKv3 = Lignes({
    "&10 TANGENTE3",
    " 1.25000000000000E+0000",
    " 1.00000000000000E+0001",
    " 7.00000000000000E+0000",
    "120",
    "340",
    "2",
    "4",
    "0",
    "au rep\xE8re",
    "65280",
});

TEST_F(Persistance, EquivalenceTexteEnDixLignes) {
  Tequivalence e(&g);
  TFichierTexte f;
  Ouvre(f, EquivalenceKv3);
  ASSERT_TRUE(LoadEquivalence(f, e));
  EXPECT_EQ(e.pente, 1.25);
  EXPECT_EQ(e.ve, 10);
  EXPECT_EQ(e.phe, 7);
  EXPECT_EQ(e.vei, 120);
  EXPECT_EQ(e.phei, 340);
  EXPECT_EQ(e.mondepH, 2);
  EXPECT_EQ(e.ligneRappel, lrEquivalenceManuelle);
  EXPECT_EQ(e.commentaire, "au repère");
  EXPECT_EQ(e.pen.couleur, 65280u);
  EXPECT_EQ(Ecrit([&](TFichierTexte& out) {
              out.EcritLigne("&10 TANGENTE3");
              StoreEquivalence(out, e);
            }),
            EquivalenceKv3);
}

// Damaged sections: defaults for what is out of range, no overrun, the next section read whole; a number line that
// does not convert ends the read with the message.
TEST_F(Persistance, SectionsAbimees) {
  // One damaged section: its text, whether the loader should return true, and a check of the
  // object. The check also runs after a failed read, so it can show which fields were filled
  // before the error.
  struct Cas {
    const char* quoi;
    std::string texte;
    bool lu;
    std::function<void(const Tdessin&)> verifie;
  };
  // Each case damages one thing. In the first, world 99 falls back to 1, style 9 to solid and
  // width 0 to 1. With a count of 2000000000, the end of the text stops the read after the one
  // text line that is there, so the count must not be used to size anything.
  const std::vector<Cas> cas = {
      {"mondes et énumérations hors limites",
       Lignes({"&14 DESSIN", "1", "1", "1", "1", "3", "1 99 -4 77 1 5", "0 9 0 1 1", "0", "0", "0", "0", "0", "0",
               "55"}),
       true,
       [](const Tdessin& d) {
         EXPECT_EQ(d.iMonde, 1);
         EXPECT_EQ(d.Identification, identNone);
         EXPECT_EQ(d.TexteLigne, tlNone);
         EXPECT_EQ(d.pen.style, psSolid);
         EXPECT_EQ(d.pen.largeur, 1);
         EXPECT_EQ(d.MotifTexte, mtNone);
       }},
      {"ligne 6 réduite à la page", Lignes({"&14 DESSIN", "1", "1", "1", "1", "3", "4", "255", "1", "0", "0", "0",
                                             "0", "0", "0"}),
       true,
       [](const Tdessin& d) {
         // The sixth line holds only "4", so the world keeps its default of 1. The missing numbers
         // are not borrowed from the following line: 255 is still read as the pen colour.
         EXPECT_EQ(d.NumPage, 4);
         EXPECT_EQ(d.iMonde, 1);
         EXPECT_EQ(d.pen.couleur, 255u);
       }},
      {"section courte", Lignes({"&3 DESSIN", "1", "2", "3", "&2 AUTRE", "a", "b"}), true,
       [](const Tdessin& d) {
         // The three announced lines fill the first three coordinates. The header "&2 AUTRE" that
         // follows is not taken for the fourth, which stays at 0.
         EXPECT_EQ(d.x2, 3);
         EXPECT_EQ(d.y2, 0);
       }},
      {"compte immense", Lignes({"&2000000000 DESSIN", "1", "1", "1", "1", "3", "1", "0", "0", "0", "0", "0", "0",
                                 "0", "0", "texte"}),
       true, [](const Tdessin& d) { EXPECT_EQ(d.Texte.size(), 1u); }},
      {"nombre illisible", Lignes({"&14 DESSIN", "1", "1", "1", "1", "trois"}), false,
       [](const Tdessin& d) { EXPECT_EQ(d.x1, 1); }},
      {"octets quelconques", std::string("&14 DESSIN\r\n\xff\xfe\x01\r\n\x80\r\n"), true, [](const Tdessin&) {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    // A new object for each case, otherwise values from the previous case could pass for defaults.
    Tdessin d(&g);
    TFichierTexte f;
    Ouvre(f, c.texte);
    std::string erreur;
    EXPECT_EQ(LoadDessin(f, d, &erreur), c.lu);
    EXPECT_EQ(erreur, c.lu ? "" : "Erreur de lecture du fichier");
    c.verifie(d);
  }
  // equivalences: the colour line that is not an integer gives black, extra lines are skipped, worlds checked
  Tequivalence e(&g);
  TFichierTexte f;
  // Twelve lines are announced where the form has ten, so "x" and "y" are the two to skip. World
  // 42 and kind -3 are out of range, and "bleu" stands where an integer colour is expected.
  Ouvre(f, Lignes({"&12 TANGENTE1", "1", "2", "3", "4", "5", "42", "-3", "1", "c", "bleu", "x", "y", "&1 SUITE"}));
  ASSERT_TRUE(LoadEquivalence(f, e));
  EXPECT_EQ(e.mondepH, 1);
  EXPECT_EQ(e.ligneRappel, lrEquivalence);
  EXPECT_EQ(e.pen.couleur, couleurs::noir);
  std::string l;
  // Reading the next line shows that exactly twelve were consumed: one fewer would give "y" here,
  // one more would lose the header.
  f.LitLigne(l);
  EXPECT_EQ(l, "&1 SUITE");
}

TEST_F(Persistance, CodeDeTrace) {
  // A step of 37 samples 443 of the 16384 possible sets, mixing low and high bits without running
  // through them all.
  for (uint32_t bits = 0; bits < (1u << 14); bits += 37) {
    TsetTrace t;
    t.bits = bits;
    TsetTrace attendu = t;
    // These four traces have no place in the file code, so a round trip drops them. The expected
    // set is the original without them.
    for (Ttrace perdu : {trPixel, trCouples, trSpirometrie, trTexte}) attendu.retire(perdu);
    EXPECT_EQ(CodeVersTrace(TraceVersCode(t)).bits, attendu.bits) << bits;
  }
  EXPECT_EQ(TraceVersCode(TsetTrace{trLigne, trCouleursSpectre}), 1 | (1 << 9));
  EXPECT_EQ(CodeVersTrace(0xFC00).bits, 0u);  // bits without a trace are ignored
}

// --- per-page settings ---

class Transfert : public Persistance {
protected:
  // The base class must run first: it empties the document, and would wipe out the variables if
  // they were added before it.
  void SetUp() override {
    Persistance::SetUp();
    AjouteVariable("t", "s");
    AjouteVariable("u", "V");
    AjouteVariable("i", "A");
    // The tests below take indicateurs[2] from this list, so it has to be filled before their
    // bodies run.
    liste.Charge("", "");
  }
  TlisteIndicateurs liste;
};

// Writes a page's settings, compares the text, then reads it back into a fresh object. Only
// settings whose names are variables of the document are written, which leaves two of the six
// here, so the per-setting blocks announce 2 lines.
TEST_F(Transfert, EcritSeulementLesReglagesDeVariables) {
  TtransfertGraphe t;
  // settings 2 and 3 name variables; 1 names a quantity that does not exist
  t.nomX = {"", "t", "t", "t", "X", "X", "X"};
  t.nomY = {"", "zz", "u", "i", "Y", "Y", "Y"};
  t.Ligne[2] = LiSpline;
  t.Ligne[3] = LiModele;
  t.Couleur[2] = 0x123456;
  t.Couleur[3] = 0xFF;
  t.Motif[2] = mCarre;
  t.Motif[3] = mHisto;
  t.Trace[2] = {trLigne, trPoint};
  t.Trace[3] = {trStat};
  t.iMonde[2] = 1;
  t.iMonde[3] = 2;
  t.Grad[1] = gLog;
  t.Zero[0] = false;
  t.AxeInverse[2] = true;
  t.optionGr = {OgQuadrillage, OgPolaire};
  t.optionModele = {OmExtrapole};
  t.UseDefault = true;
  t.FilDeFer = true;
  t.PasPoint = 3;
  t.indicateur = liste.indicateurs[2].get();
  // This value lives in the global settings, not in t, yet it travels with the page's options.
  reglagesGraphe().tracePointDefaut = 2;
  const std::string attendu = Lignes({
      "&1 DEBUT PAGE4", "4",
      "&2 LIGNE", "2", "1",
      "&2 Couleur", std::to_string(0x123456), "255",
      "&2 MOTIF", "3", "9",
      "&2 X", "t", "t",
      "&2 Y", "u", "i",
      "&2 TRACE", "3", "128",
      "&2 MONDE", "1", "2",
      "&3 GRADUATION", "0", "1", "0",
      "&3 ZERO", "0", "1", "1",
      "&3 INVERSE", "0", "0", "1",
      "&13 OPTIONS", "3", "2", "2", "3", "3", "1", "0", "0", "0", "2", "1", "0", "3",
      "&1 FIN", "4",
  });
  EXPECT_EQ(Ecrit([&](TFichierTexte& f) { EcritTransfert(f, t, 4, &liste); }), attendu);
  // and back: the reader starts after the page number and stops on the window's next line
  TFichierTexte f;
  f.OuvreTexte(attendu + Lignes({"fin de section"}));
  std::string l;
  // Three reads pass "&1 DEBUT PAGE4" and "4", and leave "&2 LIGNE" as the current line, which is
  // where LitTransfert expects to begin.
  f.LitLigne(l);
  f.LitLigne(l);
  f.LitLigne(l);
  TtransfertGraphe lu;
  // Cleared so that the 2 checked after the read can only have come from the file.
  reglagesGraphe().tracePointDefaut = 0;
  std::string erreur;
  ASSERT_TRUE(LitTransfert(f, lu, &liste, &erreur)) << erreur;
  EXPECT_EQ(f.LigneLue, "fin de section");
  // Settings are renumbered by the round trip: those written from places 2 and 3 come back in 1
  // and 2. The axis tables (Grad, Zero, AxeInverse) are not filtered and keep their indices.
  EXPECT_EQ(lu.nomX[1], "t");
  EXPECT_EQ(lu.nomY[1], "u");
  EXPECT_EQ(lu.nomY[2], "i");
  EXPECT_EQ(lu.Ligne[1], LiSpline);
  EXPECT_EQ(lu.Couleur[1], 0x123456u);
  EXPECT_EQ(lu.Motif[2], mHisto);
  EXPECT_EQ(lu.Trace[2].bits, TsetTrace{trStat}.bits);
  EXPECT_EQ(lu.iMonde[2], 2);
  EXPECT_EQ(lu.Grad[1], gLog);
  EXPECT_FALSE(lu.Zero[0]);
  EXPECT_TRUE(lu.AxeInverse[2]);
  EXPECT_EQ(lu.optionGr.bits, t.optionGr.bits);
  EXPECT_EQ(lu.optionModele.bits, t.optionModele.bits);
  EXPECT_TRUE(lu.UseDefault && lu.FilDeFer);
  EXPECT_EQ(lu.PasPoint, 3);
  // The same pointer is expected, not an equal copy: the reader finds the indicator again in the
  // list it is given. The list owns it, so it must outlive the settings that point to it.
  EXPECT_EQ(lu.indicateur, liste.indicateurs[2].get());
  EXPECT_EQ(reglagesGraphe().tracePointDefaut, 2);
  // no setting of variables: nothing at all
  TtransfertGraphe vide;
  EXPECT_EQ(Ecrit([&](TFichierTexte& f2) { EcritTransfert(f2, vide, 1, &liste); }), "");
}

TEST_F(Transfert, BlocsAbimes) {
  // As for the annotations, plus the line that must be current after a successful read. That last
  // part shows that a damaged block neither swallows the following one nor leaves some of its own
  // lines behind.
  struct Cas {
    const char* quoi;
    std::string texte;
    bool lu;
    std::function<void(const TtransfertGraphe&)> verifie;
    std::string reste;
  };
  const std::vector<Cas> cas = {
      {"MONDE court puis la section suivante entière",
       Lignes({"&3 MONDE", "2", "&2 Y", "a", "b", "suite"}), true,
       [](const TtransfertGraphe& t) {
         // MONDE announces three lines but has one. The "&" of the next header ends the block
         // early, so Y is still read with both of its names.
         EXPECT_EQ(t.iMonde[1], 2);
         EXPECT_EQ(t.nomY[1], "a");
         EXPECT_EQ(t.nomY[2], "b");
       },
       "suite"},
      {"comptes plus grands que les tableaux",
       Lignes({"&8 X", "a", "b", "c", "d", "e", "f", "g", "h", "&12 ZERO", "0", "0", "0", "0", "0", "0", "0", "0",
               "0", "0", "0", "0", "&20 GRADUATION", "1", "2", "3", "4", "1", "1", "1", "1", "1", "1", "1", "1", "1",
               "1", "1", "1", "1", "1", "1", "1", "suite"}),
       true,
       [](const TtransfertGraphe& t) {
         // Names start at index 1, so "a" to "f" fill 1 to 6. "g" and "h" have no place, but are
         // still consumed so that the next header is found.
         EXPECT_EQ(t.nomX[6], "f");
         EXPECT_FALSE(t.Zero[10]);
         EXPECT_EQ(t.Grad[3], gBits);
       },
       "suite"},
      {"valeurs hors limites",
       Lignes({"&2 MONDE", "11", "-1", "&2 LIGNE", "9", "3", "&1 MOTIF", "99", "&1 GRADUATION", "7", "&13 OPTIONS",
               "0", "0", "x", "3", "3", "0", "0", "0", "0", "99", "0", "0", "0", "suite"}),
       true,
       [](const TtransfertGraphe& t) {
         // 11 and -1 both become world 1. A bad value does not spoil its block: line kind 9 falls
         // back to LiDroite, while the 3 after it is valid and gives LiSinc.
         EXPECT_EQ(t.iMonde[1], 1);
         EXPECT_EQ(t.iMonde[2], 1);
         EXPECT_EQ(t.Ligne[1], LiDroite);
         EXPECT_EQ(t.Ligne[2], LiSinc);
         EXPECT_EQ(t.Motif[1], mCroix);
         EXPECT_EQ(t.Grad[0], gLin);
         EXPECT_EQ(t.indicateur, nullptr);
         EXPECT_EQ(t.PasPoint, 1);
         EXPECT_EQ(reglagesGraphe().tracePointDefaut, 1);
       },
       "suite"},
      {"mot inconnu sauté", Lignes({"&2 AUTRE", "1", "2", "&1 Y", "v", "suite"}), true,
       [](const TtransfertGraphe& t) { EXPECT_EQ(t.nomY[1], "v"); }, "suite"},
      {"la page suivante reste à l'appelant", Lignes({"&1 Y", "v", "&1 FIN", "1", "&1 DEBUT PAGE2", "2"}), true,
       [](const TtransfertGraphe& t) { EXPECT_EQ(t.nomY[1], "v"); }, "&1 DEBUT PAGE2"},
      {"entier illisible", Lignes({"&1 LIGNE", "deux", "suite"}), false, [](const TtransfertGraphe&) {}, ""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    TtransfertGraphe t;
    TFichierTexte f;
    Ouvre(f, c.texte);
    std::string erreur;
    EXPECT_EQ(LitTransfert(f, t, &liste, &erreur), c.lu);
    if (!c.lu) { EXPECT_EQ(erreur, "Erreur de lecture du fichier"); }
    c.verifie(t);
    // The stopping line is compared only after a successful read; a failed one makes no promise
    // about where the reader stands.
    if (c.lu) { EXPECT_EQ(f.LigneLue, c.reste); }
  }
}

// --- XML ---

TEST_F(Persistance, FormesXml) {
  QDomDocument doc;
  QDomElement racine = doc.createElement("Graphe");
  doc.appendChild(racine);
  Tdessin d(&g);
  // Neither 0.1 nor -2.5e-7 is exact in binary, and both are compared for equality after reading,
  // so the XML must carry enough digits to restore the same double.
  d.x1 = 0.1;
  d.y1 = -2.5e-7;
  d.x2 = 3;
  d.y2 = 4;
  d.Identification = identCoord;
  d.NumCoord = 3;
  d.couleurFond = 0xFF8000;  // blue-green-red: a blue component above 65535
  d.pen = {0x00FF00, psDash, 2};
  d.avecCadre = true;
  d.Texte = {"une ligne", "deux \"mots\"", ""};
  QDomElement texte = doc.createElement("TEXTE");
  racine.appendChild(texte);
  StoreDessinXML(texte, d);
  Tequivalence e(&g);
  e.pente = 1.5;
  e.ve = 10.25;
  e.phe = 7;
  e.index1 = 40;
  e.mondepH = 2;
  e.ligneRappel = lrReticule;
  // The characters <, & and " have a meaning in XML; they must be escaped on writing and come back
  // unchanged.
  e.commentaire = "réticule <1> & \"2\"";
  e.pen.couleur = 0xABCDEF;
  QDomElement tangente = doc.createElement("Tangente");
  racine.appendChild(tangente);
  StoreEquivalenceXML(tangente, e);
  const QByteArray xml = doc.toByteArray();
  QFile sortie(QString::fromStdString(DossierSorties() + "/persistance.xml"));
  ASSERT_TRUE(sortie.open(QIODevice::WriteOnly));
  sortie.write(xml);
  // Closed before the external programs open the file, so that they see all of it.
  sortie.close();
  // the XML read by programs we did not write
  const std::string chemin = sortie.fileName().toStdString();
  // Stops the test when the tool is absent, rather than letting the next check fail as if the XML
  // were malformed.
  ASSERT_EQ(std::system("command -v xmllint >/dev/null 2>&1"), 0) << "xmllint absent (scripts/install-deps.sh)";
  EXPECT_EQ(std::system(("xmllint --noout '" + chemin + "'").c_str()), 0);
  // The quotes pass through three readers: \\\" in C++ gives \" to the shell, which gives a plain
  // quote to Python. A failed assert makes Python exit with a non-zero status, which is what the
  // check below sees.
  const std::string py = "/usr/bin/python3 -c \"import xml.etree.ElementTree as E, sys; r = E.parse(sys.argv[1])"
                         ".getroot(); t = r.find('TEXTE'); assert abs(float(t.find('y1').text) + 2.5e-7) < 1e-21;"
                         " assert r.find('Tangente').find('Comment').text == 'réticule <1> & \\\"2\\\"'\" '" +
                         chemin + "'";
  EXPECT_EQ(std::system(py.c_str()), 0);
  // read back into new objects
  QDomDocument relu;
  ASSERT_TRUE(relu.setContent(xml));
  Tdessin d2(&g);
  LoadDessinXML(relu.documentElement().firstChildElement("TEXTE"), d2);
  EXPECT_EQ(d2.x1, d.x1);
  EXPECT_EQ(d2.y1, d.y1);
  EXPECT_EQ(d2.Identification, identCoord);
  EXPECT_EQ(d2.NumCoord, 3);
  EXPECT_EQ(d2.couleurFond, 0xFF8000u);
  EXPECT_EQ(d2.pen.style, psDash);
  EXPECT_EQ(d2.pen.largeur, 2);
  EXPECT_TRUE(d2.avecCadre);
  EXPECT_EQ(d2.Texte, d.Texte);
  Tequivalence e2(&g);
  LoadEquivalenceXML(relu.documentElement().firstChildElement("Tangente"), e2);
  EXPECT_EQ(e2.pente, 1.5);
  EXPECT_EQ(e2.ve, 10.25);
  EXPECT_EQ(e2.index1, 40);
  EXPECT_EQ(e2.mondepH, 2);
  EXPECT_EQ(e2.ligneRappel, lrReticule);
  EXPECT_EQ(e2.commentaire, e.commentaire);
  EXPECT_EQ(e2.pen.couleur, 0xABCDEFu);
  // older and damaged elements: "isCadre" frames, a colour that is not an integer keeps the colour, worlds and
  // kinds out of range take the defaults, unknown names are ignored
  QDomDocument vieux;
  ASSERT_TRUE(vieux.setContent(QByteArray("<S><isCadre>1</isCadre><Couleur>rouge</Couleur><MONDE>40</MONDE>"
                                          "<Ident>9</Ident><PenStyle>-2</PenStyle><Inconnu>3</Inconnu>"
                                          "<isModele>1</isModele><isRappel>12</isRappel></S>")));
  Tdessin d3(&g);
  // Set to something other than the default, so that a colour kept can be told from a colour
  // reset.
  d3.pen.couleur = 0x010203;
  LoadDessinXML(vieux.documentElement(), d3);
  EXPECT_TRUE(d3.avecCadre);
  EXPECT_EQ(d3.pen.couleur, 0x010203u);
  EXPECT_EQ(d3.iMonde, 1);
  EXPECT_EQ(d3.Identification, identNone);
  EXPECT_EQ(d3.pen.style, psSolid);
  Tequivalence e3(&g);
  // The same element is given to both loaders, so each also meets the other's names and must pass
  // over them. World 40 and kind 12 are out of range here.
  LoadEquivalenceXML(vieux.documentElement(), e3);
  EXPECT_EQ(e3.mondepH, 1);
  EXPECT_EQ(e3.ligneRappel, lrEquivalence);
}

}  // namespace
