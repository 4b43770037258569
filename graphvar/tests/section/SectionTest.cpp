// The variables graph's kv3 section as a plain record: round trips, the blocks of older files, and damaged input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fileio/FichierTexte.h"
#include "section/SectionGrapheVar.h"

using namespace sectiongv;

namespace {

// The section's lines followed by the next section of the document.
std::string Texte(const std::vector<std::string>& lignes) {
  std::string t;
  for (const auto& l : lignes) t += l + "\r\n";
  // The literal is split because a hex escape takes in every hex digit after it: "\xA30" would be
  // read as one oversized character, not as the byte A3 followed by 0. A3 is the pound sign in the
  // one-byte ANSI code.
  return t + "\xA3" "0 FIN\r\n";
}

// Reads the lines into s (filled beforehand by the caller as the window would); the line left current.
std::string Lit(const std::vector<std::string>& lignes, TsectionGrapheVar& s) {
  TFichierTexte f;
  f.OuvreTexte(Texte(lignes));
  std::string l;
  // LitSection starts on the line already current, so the first header has to be read before the
  // call. It also leaves the line that stopped it in LigneLue, which lets callers check where the
  // section ended.
  f.LitLigneAnsi(l);
  LitSection(f, s);
  return f.LigneLue;
}

// Gives each test a directory of its own, made before it and deleted after, so AllerRetour can use
// the fixed name s.kv3 without meeting the file of another test or of a parallel run.
class Section : public ::testing::Test {
protected:
  std::filesystem::path dossier;
  void SetUp() override {
    // A writable array, not a pointer to a literal: mkdtemp replaces the six X in place with the
    // unique name it created.
    char modele[] = "/tmp/sectiongvXXXXXX";
    ASSERT_NE(mkdtemp(modele), nullptr);
    dossier = modele;
  }
  void TearDown() override { std::filesystem::remove_all(dossier); }
  // Written to a file, then read back from its first line.
  TsectionGrapheVar AllerRetour(const TsectionGrapheVar& s) {
    const std::string nom = (dossier / "s.kv3").string();
    TFichierTexte f;
    EXPECT_TRUE(f.OuvreEcriture(nom));
    EcritSection(f, s);
    // Stands for the section that follows in a real document. Here the pound sign is written as
    // its two UTF-8 bytes, where Texte uses the single ANSI byte.
    f.EcritLigne("\xC2\xA3" "0 FIN");
    EXPECT_TRUE(f.Ferme());
    TFichierTexte r;
    EXPECT_TRUE(r.OuvreLecture(nom));
    std::string l;
    r.LitLigneAnsi(l);
    // Starts from a default record, unlike Lit where the caller prepares it, so a field that was
    // not written comes back as its default and fails a comparison with any other value.
    TsectionGrapheVar lu;
    LitSection(r, lu);
    // Stopping exactly here shows that the counts in the written headers agree with the lines
    // under them: one too many would swallow this line, one too few would leave the reader inside
    // a block.
    EXPECT_EQ(r.LigneLue, "\xC2\xA3" "0 FIN");
    return lu;
  }
};

// Fills a record whose names, indicators, point steps and polar zeros differ between graphs, so a
// block read into the wrong graph shows up in the comparison.
TsectionGrapheVar Exemple() {
  TsectionGrapheVar s;
  const char* const noms[][2] = {{"t", "x"}, {"t", "λ"}, {"τ", "ω"}};
  for (int g = 1; g <= 3; ++g) {
    Tgraphe& G = s.graphe[g];
    G.aEcrire = true;
    G.NbreOrdonnee = g == 3 ? 1 : 2;
    for (int i = 1; i <= G.NbreOrdonnee; ++i) {
      Tordonnee& o = G.ordonnee[i];
      o.nomX = noms[g - 1][0];
      o.nomY = i == 1 ? noms[g - 1][1] : "y";
      // Gives 2 and 3 on graph 1, 3 and 0 on graph 2, and 0 for the single ordinate of graph 3, so
      // the values 0, 2 and 3 are covered.
      o.Ligne = (g + i) % 4;
      // The shift gives 0xFF0000 for the first ordinate and 0x00FF00 for the second; blue is in
      // the high byte, so a red and blue swap would be noticed.
      o.couleur = 0xFF0000 >> (8 * (i - 1));  // pure blue first
      o.Motif = 5 + i;
      // Bits 0 and 8 give 0x101; graph 1 adds bit 12, which makes 0x1101.
      o.Trace = (1u << 0) | (1u << 8) | (g == 1 ? 1u << 12 : 0);
      o.iMonde = i;
    }
    G.Graduation = {1, 0, 4};
    G.zeroInclus = {false, true, false};
    G.axeInverse = {true, false, true};
    G.OptionGraphe = 0x21 + g;
    G.OptionModele = 2;
    G.superposePage = g == 2;
    G.FilDeFer = g == 3;
    // Gives -1, 0 and 1 for the three graphs: no indicator, then the first two values of the list,
    // so 0 must not be confused with none.
    G.indicateur = g - 2;
    G.PasPoint = 3 * g;
    // 0.25, 0.5 and 0.75 are exact in binary, which allows the exact comparison after the trip
    // through text.
    G.zeroPolaire = 0.25 * g;
  }
  s.graphe[1].reticule[0] = {10, 20, 7, 1.5, -2.25, 1, 2, "x"};
  s.graphe[1].reticule[1] = {30, 40, 9, 3.5, 4.75, 1, 2, ""};
  s.graphe[1].optionCurseur = 19;
  // The reticules above depend on this tool: with OutilSelect the CURSEUR block is not written and
  // they do not come back.
  s.outil = OutilReticuleData;
  s.options.tracePointDefaut = 2;
  s.options.ordreSpline = 5;
  s.options.taillePoint = 4;
  s.options.AffIncertitude = true;
  s.options.identification = true;
  s.options.echelleVecteur = 2.5;
  s.options.niveauGris = 1.9;
  s.options.NvecteurMax = 40;
  s.options.NtexteMax = 12;
  s.options.widthEcran = 3;
  s.options.BandeConfiance = true;
  s.ecritModeleCalc = true;
  s.nbrePages = 12;
  // Marks the first and the last of the 12 pages, to catch an offset of one at either end.
  s.ModeleCalc[1] = s.ModeleCalc[12] = true;
  s.fenetre = {true, 2, 10, 20, 640, 480};
  s.animationTemporelle = true;
  s.positionAnimation = 17;
  s.lignePoint = false;
  // The 9 in the header must equal the number of lines that follow, since the reader goes by that
  // count.
  s.animation.push_back({"&9 ANIMATION manuelle", {"7", "c", "1", "2", "0.1", "0", "1", "1", "50"}});
  return s;
}

TEST_F(Section, AllerRetourDeTroisGraphes) {
  const TsectionGrapheVar s = Exemple();
  const TsectionGrapheVar lu = AllerRetour(s);
  EXPECT_TRUE(lu.configCharge);
  EXPECT_EQ(lu.nbreGraphe, 2);  // the last suffixed blocks were graph 3's
  for (int g = 1; g <= 3; ++g) {
    const Tgraphe &a = s.graphe[g], &b = lu.graphe[g];
    for (int i = 1; i <= a.NbreOrdonnee; ++i) EXPECT_EQ(a.ordonnee[i], b.ordonnee[i]) << g << " " << i;
    for (int w = 0; w < 3; ++w) {
      EXPECT_EQ(a.Graduation[w], b.Graduation[w]);
      EXPECT_EQ(a.zeroInclus[w], b.zeroInclus[w]);
      EXPECT_EQ(a.axeInverse[w], b.axeInverse[w]);
    }
    EXPECT_EQ(a.OptionGraphe, b.OptionGraphe);
    EXPECT_EQ(a.OptionModele, b.OptionModele);
    EXPECT_EQ(a.superposePage, b.superposePage);
    EXPECT_EQ(a.FilDeFer, b.FilDeFer);
    // Any negative indicator is expected back as -1, the one value for none.
    EXPECT_EQ(a.indicateur < 0 ? -1 : a.indicateur, b.indicateur);
    EXPECT_EQ(a.PasPoint, b.PasPoint);
    EXPECT_EQ(a.zeroPolaire, b.zeroPolaire);
    EXPECT_FALSE(b.useDefault);
  }
  EXPECT_EQ(lu.graphe[1].reticule, s.graphe[1].reticule);
  EXPECT_EQ(lu.graphe[1].optionCurseur, 19u);
  EXPECT_EQ(lu.options.tracePointDefaut, 2);
  EXPECT_EQ(lu.options.ordreSpline, 5);
  EXPECT_EQ(lu.options.taillePoint, 4);
  EXPECT_TRUE(lu.options.AffIncertitude && lu.options.identification && lu.options.BandeConfiance);
  EXPECT_FALSE(lu.options.BandePrediction);
  EXPECT_DOUBLE_EQ(lu.options.echelleVecteur, 2.5);
  EXPECT_DOUBLE_EQ(lu.options.niveauGris, 1.9);
  EXPECT_EQ(lu.options.NvecteurMax, 40);
  EXPECT_EQ(lu.options.NtexteMax, 12);
  EXPECT_EQ(lu.options.widthEcran, 3);
  // Goes past the 12 written pages up to the 32 the table holds: the pages that were not written
  // must stay clear.
  for (int p = 1; p <= 32; ++p) EXPECT_EQ(lu.ModeleCalc[p], p == 1 || p == 12) << p;
  EXPECT_TRUE(lu.fenetre.present);
  EXPECT_EQ(lu.fenetre.largeur, 640);
  EXPECT_EQ(lu.fenetre.hauteur, 480);
  EXPECT_TRUE(lu.animationTemporelle);
  EXPECT_EQ(lu.positionAnimation, 17);
  EXPECT_FALSE(lu.lignePoint);
  ASSERT_EQ(lu.animation.size(), 1u);
  EXPECT_EQ(lu.animation[0].entete, "&9 ANIMATION manuelle");
  EXPECT_EQ(lu.animation[0].lignes, s.animation[0].lignes);
}

TEST_F(Section, UnSeulGrapheSansReticuleNiModele) {
  TsectionGrapheVar s = Exemple();
  // Clearing aEcrire is enough to keep a graph out of the file even though its ordinates are still
  // filled in.
  s.graphe[2].aEcrire = s.graphe[3].aEcrire = false;
  s.outil = OutilSelect;
  s.ecritModeleCalc = false;
  s.fenetre.present = false;
  s.animationTemporelle = false;
  s.animation.clear();
  TsectionGrapheVar lu = AllerRetour(s);
  EXPECT_EQ(lu.nbreGraphe, 0);
  EXPECT_EQ(lu.graphe[2].ordonnee[1].nomY, "");
  EXPECT_EQ(lu.graphe[1].reticule[0].nom, "");  // no CURSEUR block
  EXPECT_FALSE(lu.ModeleCalc[1]);
  EXPECT_FALSE(lu.fenetre.present);
  EXPECT_FALSE(lu.animationTemporelle);
}

TEST_F(Section, OptionsDesFichiersAnciens) {
  // 5 lines: the later options keep what the window had; 30 lines: the last 5 skipped
  TsectionGrapheVar s;
  s.options.niveauGris = 2.2;
  s.graphe[1].PasPoint = 9;
  // The five lines go in order to OptionGraphe, OptionModele, the default trace, the spline order
  // and the point size. The final "fin" has no ampersand and so ends the section.
  const std::string suite = Lit({"&5 OPTIONS", "3", "1", "x", "4", "6", "&1 X", "t", "fin"}, s);
  EXPECT_EQ(suite, "fin");
  EXPECT_EQ(s.graphe[1].OptionGraphe, 3u);
  EXPECT_EQ(s.graphe[1].OptionModele, 1u);
  EXPECT_EQ(s.options.tracePointDefaut, 1);  // unreadable: points
  EXPECT_EQ(s.options.ordreSpline, 4);
  EXPECT_EQ(s.options.taillePoint, 6);
  EXPECT_DOUBLE_EQ(s.options.niveauGris, 2.2);
  EXPECT_EQ(s.graphe[1].PasPoint, 9);
  EXPECT_EQ(s.graphe[1].ordonnee[1].nomX, "t");

  std::vector<std::string> trente = {"&30 OPTIONS"};
  for (int k = 1; k <= 25; ++k) trente.push_back(k == 15 ? "0.1" : k == 16 ? "4" : "1");
  // These lines look like headers on purpose. They must be passed over by the count of 30; taken
  // as headers, they would upset the reading of the Y block that follows.
  for (int k = 26; k <= 30; ++k) trente.push_back("&9 piège");
  trente.push_back("&1 Y");
  trente.push_back("y");
  TsectionGrapheVar t;
  Lit(trente, t);
  EXPECT_DOUBLE_EQ(t.options.niveauGris, 0.4);  // clamped
  EXPECT_EQ(t.graphe[1].PasPoint, 4);
  EXPECT_EQ(t.graphe[1].ordonnee[1].nomY, "y");
  EXPECT_TRUE(t.options.BandePrediction);
  TsectionGrapheVar u;
  Lit({"&15 OPTIONS", "0", "0", "1", "3", "3", "0", "0", "0", "0", "-1", "0", "0", "100", "0", "3"}, u);
  EXPECT_DOUBLE_EQ(u.options.niveauGris, 2.7);
}

TEST_F(Section, ClesAnciennes) {
  TsectionGrapheVar s;
  Lit({"&3 Maxi", "10", "20", "30", "&2 MINI", "-1", "-2", "&2 TEMPSMINMAX", "0.5", "9.5", "&9 RetModele", "5",
       "6", "7", "1.25", "2.5", "0", "1", "x", "3", "&2 X", "Longueur d''onde", "Longueur d'onde", "fin"},
      s);
  EXPECT_EQ(s.graphe[1].maxDefaut[0], 10);
  EXPECT_EQ(s.graphe[1].maxDefaut[2], 30);
  EXPECT_EQ(s.graphe[1].minDefaut[1], -2);
  EXPECT_EQ(s.graphe[1].MiniTemps, 0.5);
  EXPECT_EQ(s.graphe[1].MaxiTemps, 9.5);
  // The first eight lines of RetModele fill the second reticule in field order, and the ninth is
  // the cursor option. Reading this block also selects the model reticule as the tool.
  EXPECT_EQ(s.graphe[1].reticule[1], (Treticule{5, 6, 7, 1.25, 2.5, 0, 1, "x"}));
  EXPECT_EQ(s.graphe[1].optionCurseur, 3u);
  EXPECT_EQ(s.outil, OutilReticuleModele);
  // Both spellings of the old name, with the apostrophe doubled or single, become the Greek
  // letter.
  EXPECT_EQ(s.graphe[1].ordonnee[1].nomX, "λ");
  EXPECT_EQ(s.graphe[1].ordonnee[2].nomX, "λ");
}

TEST_F(Section, BlocsSautesParLeurCompte) {
  // annotations, tangents and per-page settings are skipped; a graphical model's VAREVO is kept up to its 18th line
  for (int n : {16, 18, 20}) {
    std::vector<std::string> l = {"&" + std::to_string(n) + " VAREVO"};
    // Every other line imitates an X header, so a reader that looked for headers instead of
    // counting would set nomX, which is checked to be empty below.
    for (int k = 0; k < n; ++k) l.push_back(k % 2 ? "&3 X" : "12");
    // DESSIN and TANGENTE12 are passed by their counts of 16 and 10, while the page block runs
    // from DEBUT to FIN with whole blocks inside it. That makes the three skipped blocks counted
    // below.
    l.insert(l.end(), {"&16 DESSIN", "1", "2", "3", "4", "3", "1 1 0 0 1 0", "0 0 1 0 0", "0", "0", "0", "1", "1",
                       "0", "0", "Texte", "Ligne 2", "&10 TANGENTE12", "1", "2", "3", "4", "5", "1", "3", "0", "",
                       "0", "&1 DEBUT PAGE2", "2", "&2 LIGNE", "0", "0", "&1 MONDE", "&1 X", "z", "&1 FIN", "2",
                       "&1 Y", "y", "fin"});
    TsectionGrapheVar s;
    EXPECT_EQ(Lit(l, s), "fin") << n;
    EXPECT_EQ(s.graphe[1].ordonnee[1].nomY, "y");
    EXPECT_EQ(s.graphe[1].ordonnee[1].nomX, "");  // the page's X stays in its block
    EXPECT_EQ(s.graphe[1].ordonnee[1].Ligne, 0);
    EXPECT_EQ(s.blocsSautes, 3);
    EXPECT_TRUE(s.varevoLu);
    // For n = 20 the last two lines are read but not kept, giving 18; for 16 and 18 all are kept.
    EXPECT_EQ(static_cast<int>(s.varevo.size()), std::min(n, 18));
  }
}

TEST_F(Section, MondeEtGraduationFinissentSurUnEntete) {
  TsectionGrapheVar s;
  // MONDE announces 6 lines and has 2, GRADUATION announces 3 and has 1. These blocks must stop at
  // the next header despite their count, or the Y names would be lost.
  Lit({"&6 MONDE", "2", "3", "&3 GRADUATION", "1", "&2 Y", "a", "b", "fin"}, s);
  EXPECT_EQ(s.graphe[1].ordonnee[1].iMonde, 2);
  EXPECT_EQ(s.graphe[1].ordonnee[2].iMonde, 3);
  EXPECT_EQ(s.graphe[1].Graduation[0], 1);
  EXPECT_EQ(s.graphe[1].ordonnee[2].nomY, "b");
}

TEST_F(Section, EntreesEndommagees) {
  const std::vector<std::string> sept = {"&7 Y", "a", "b", "c", "d", "e", "f", "g"};
  struct Cas {
    const char* nom;
    std::vector<std::string> lignes;
    bool finLue = true;  // the line after the section is reached (false: the file ends inside a block)
  };
  std::vector<std::string> quarante = {"&40 MODELECALC"};
  for (int k = 0; k < 40; ++k) quarante.push_back("1");
  std::vector<std::string> animation = {"&100 ANIMATION manuelle", "7"};
  // With the "7" above this makes the 100 lines announced, so the block is dropped for its size
  // and not for a wrong count.
  for (int k = 0; k < 99; ++k) animation.push_back("1");
  const Cas cas[] = {
      {"sept ordonnées", sept},
      {"quarante pages", quarante},
      {"quatorze constantes animées", animation},
      {"compte nul", {"&0 LIGNE", "&0 X", "&0 OPTIONS"}},
      {"compte négatif", {"&-5 X"}},
      {"monde 99", {"&2 MONDE", "99", "-3"}},
      {"motif 255", {"&2 MOTIF", "255", "-1", "&2 LIGNE", "7", "x"}},
      {"graduation 12", {"&3 GRADUATION", "12", "-1", "1e9"}},
      {"tangentes des pages 0 et 33",
       {"&10 TANGENTE0", "", "", "", "", "", "", "", "", "", "", "&10 TANGENTE33", "", "", "", "", "", "", "", "", "",
        ""}},
      {"indicateur", {"&10 OPTIONS", "1", "1", "1", "3", "3", "0", "0", "0", "0", "-5", "&10 OPTIONSBis", "1", "1",
                      "1", "3", "3", "0", "0", "0", "0", "999"}},
      {"lignes non numériques", {"&3 COULEUR", "bleu", "1e300", "nan", "&2 TRACE", "x", "-1", "&5 FENETRE", "a",
                                 "b", "c", "d", "e", "&17 CURSEUR", "x", "y", "z"}, false},
      {"fichier tronqué", {"&25 OPTIONS", "1", "2"}, false},
      {"en-tête seul", {"&"}},
  };
  for (const Cas& k : cas) {
    TsectionGrapheVar s;
    // Distinctive colours, so that a fallback to the setting can be told from a colour left at
    // zero.
    s.couleurDefaut[1] = 0x123456;
    s.couleurDefaut[2] = 0x654321;
    std::vector<std::string> l = k.lignes;
    l.push_back("fin");
    TFichierTexte f;
    std::string t;
    // Unlike Texte, no following section is added, so a block that announces too many lines runs
    // into the end of the file.
    for (const auto& x : l) t += x + "\r\n";
    f.OuvreTexte(t);
    std::string premiere;
    f.LitLigneAnsi(premiere);
    LitSection(f, s);
    if (k.finLue) {
      EXPECT_EQ(f.LigneLue, "fin") << k.nom;
    } else {
      // The block has taken "fin" as one of its own lines: "&25 OPTIONS" finds 3 lines in all and
      // "&17 CURSEUR" finds 4, so nothing is left to be current.
      EXPECT_EQ(f.LigneLue, "") << k.nom;
    }
    for (int g = 1; g <= 3; ++g)
      for (int i = 1; i <= 6; ++i) {
        // Checked on all graphs and ordinates after each case, including those the input does not
        // mention: whatever is read, worlds stay in 1 to 10 and patterns and line styles inside
        // their tables.
        const Tordonnee& o = s.graphe[g].ordonnee[i];
        EXPECT_TRUE(o.iMonde >= 1 && o.iMonde <= 10) << k.nom;
        EXPECT_TRUE(o.Motif >= 0 && o.Motif < NbreMotifs) << k.nom;
        EXPECT_TRUE(o.Ligne >= 0 && o.Ligne < NbreLignes) << k.nom;
        // A trace of -1 would set all the bits of the mask; these two must still be clear after
        // reading.
        EXPECT_EQ(o.Trace & ((1u << TraceTexte) | (1u << TraceSonagramme)), 0u);
      }
    for (int w = 0; w < NbreMondes; ++w) EXPECT_TRUE(s.graphe[1].Graduation[w] >= 0 && s.graphe[1].Graduation[w] < 5);
    const std::string nom = k.nom;
    if (nom == "sept ordonnées") {
      // There are 6 ordinates at most: the seventh name, "g", is read and dropped.
      EXPECT_EQ(s.graphe[1].ordonnee[6].nomY, "f");
    } else if (nom == "quarante pages") {
      EXPECT_TRUE(s.ModeleCalc[32]);
    } else if (nom == "quatorze constantes animées") {
      EXPECT_TRUE(s.animation.empty());  // not kept: beyond 13 constants
    } else if (nom == "monde 99") {
      EXPECT_EQ(s.graphe[1].ordonnee[1].iMonde, 1);
    } else if (nom == "indicateur") {
      // The -5 is brought back to -1. The block with the suffix Bis belongs to graph 2.
      EXPECT_EQ(s.graphe[1].indicateur, -1);
      EXPECT_EQ(s.graphe[2].indicateur, 999);  // beyond the list: the window gives no indicator
    } else if (nom == "lignes non numériques") {
      EXPECT_EQ(s.graphe[1].ordonnee[1].couleur, 0x123456);  // the options' colour of the setting
      EXPECT_EQ(s.graphe[1].ordonnee[2].couleur, 0x654321);
      EXPECT_FALSE(s.fenetre.present);
    }
  }
}

TEST_F(Section, SAreteSurLaPremiereLigneSansEsperluette) {
  TsectionGrapheVar s;
  // The empty line stops the reading because it does not start with an ampersand, so the valid Y
  // block after it is not reached.
  EXPECT_EQ(Lit({"&1 X", "t", "", "&1 Y", "y"}, s), "");
  EXPECT_EQ(s.graphe[1].ordonnee[1].nomY, "");
}

}  // namespace
