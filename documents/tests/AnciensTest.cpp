// Documents of the DOS-era program (.kvd) and LAB object files, from fixtures that gen_anciens.py writes by hand
// from the two formats, and from files built here for the faults the readers must survive.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "Kv3Test.h"
#include "base/Reglages.h"
#include "calc/Definitions.h"
#include "documents/lecture/FichiersAnciens.h"
#include "documents/MessagesDocuments.h"
#include "fileio/MessagesFichier.h"

namespace {

const std::string Anciens = DossierDonnees + "anciens/";

using Anciens_ = Kv3;
// These two add nothing to Kv3; they give each format its own suite name over the same
// preparation.
class Kvd : public Kv3 {};
class Lab : public Kv3 {};

// The whole line must match, not a part of it.
bool Contient(const std::vector<std::string>& l, const std::string& s) {
  return std::find(l.begin(), l.end(), s) != l.end();
}

// Both tables agree with code page 437 where Python's codec says so, and make their own choices elsewhere.
TEST(TablesAnciennes, CodePage437EtChoixPropres) {
  std::ifstream f(Anciens + "cp437.txt");
  std::string format, caractere;
  int octet = 0, n = 0;
  // Each row gives a format, a byte and the expected character. Extraction skips blanks, so bytes
  // that decode to a space or a tab cannot be listed there and are checked in the arrays below.
  while (f >> format >> octet >> caractere) {
    const std::string o(1, static_cast<char>(octet));
    EXPECT_EQ(format == "lab" ? DecodeLigneLab(o) : DecodeLigneKvd(o), caractere) << format << " " << octet;
    ++n;
  }
  // Without this count a missing or truncated fixture would pass, as the loop would just run fewer
  // times.
  EXPECT_EQ(n, 44);
  // The places where the reader leaves the code page: 225 is ß there but β here, and 251 is the
  // square root sign there but £ here.
  const std::pair<int, std::string> kvd[] = {{225, "β"}, {233, "θ"}, {236, "i"}, {237, "o"}, {251, "£"},
                                             {159, "Ÿ"}, {134, " "}, {255, " "}, {'A', "A"}, {9, "\t"}};
  for (const auto& [b, c] : kvd) EXPECT_EQ(DecodeLigneKvd(std::string(1, static_cast<char>(b))), c) << b;
  // An empty expected string means that the byte is dropped, as for the tab and 30, whereas 31 is
  // kept.
  const std::pair<int, std::string> lab[] = {{0xE0, ""}, {0xE1, "à"}, {0xE4, "a"}, {0xE7, "ç"}, {0xEF, "i"},
                                             {0xB0, "°"}, {0x86, ""}, {9, ""}, {30, ""}, {31, "\x1F"}};
  for (const auto& [b, c] : lab) EXPECT_EQ(DecodeLigneLab(std::string(1, static_cast<char>(b))), c) << b;
  // a line is its first 255 bytes
  EXPECT_EQ(DecodeLigneKvd(std::string(300, 'a')).size(), 255u);
  EXPECT_EQ(DecodeLigneLab(std::string(300, 'a')).size(), 255u);
}

// Follows one complete file through everything the reader fills: quantities, settings, memo,
// pages, and finally the compiler.
TEST_F(Kvd, DocumentComplet) {
  ASSERT_TRUE(LitFichierKvd(Anciens + "essai.kvd")) << ctx().MessageLecture;
  auto& c = ctx();
  // Fatal on purpose, since the loop below indexes seven quantities.
  ASSERT_EQ(c.NbGrandeurs, 7);
  const char* noms[] = {"t", "x", "vp", "α", "y", "g", "m"};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(c.grandeurs[k]->nom, noms[k]);
  EXPECT_EQ(G("g").genreG, Constante);
  // The kind comes from the formula found in the memo: DIFF gives a derivative, SOLVE a forward
  // definition, and an ordinary expression a function.
  EXPECT_EQ(G("vp").fonct->genreC, g_derivee);
  EXPECT_EQ(G("α").fonct->genreC, g_fonction);
  EXPECT_EQ(G("y").fonct->genreC, g_forward);
  EXPECT_EQ(G("x").fonct->genreC, g_experimentale);
  // The label of a quantity goes to two places: its expression here, and a memo comment of the
  // form "'y:énergie µJ" below.
  EXPECT_EQ(G("y").fonct->expression, "énergie µJ");
  EXPECT_EQ(G("α").nomUnite(), "°");
  EXPECT_EQ(G("vp").nomUnite(), "m/s");
  EXPECT_EQ(G("g").nomUnite(), "m/s²");
  EXPECT_EQ(G("m").nomUnite(), "kg");
  EXPECT_EQ(G("g").fonct->expression, "pesanteur");
  EXPECT_EQ(G("t").IncertCalcA->expression, "0.1E-3");
  EXPECT_EQ(c.genreAcquisition, 1);
  EXPECT_EQ(c.NomProgAcquisition, MsgAcquisitionDos);
  EXPECT_TRUE(reglages().AngleEnDegre);
  EXPECT_EQ(c.TexteModelisation, std::vector<std::string>{"y(t)=a*t+b"});
  const auto memo = textesDocument().MemoGrandeurs();
  for (const char* l : {"'Mesures de la période", "'t:temps", "'vp:vitesse", "'y:énergie µJ", "vp=DIFF(x,t)",
                        "α=2E+3*x+1E3+3E-6", "y=SOLVE(y*y-(vp*2))", "'g:pesanteur"})
    EXPECT_TRUE(Contient(memo, l)) << l;
  // A quantity without a label must not leave a bare comment line in the memo.
  EXPECT_FALSE(Contient(memo, "'α:"));
  // The name v' cannot stay, as an apostrophe opens a comment; the quantity is now vp and a single
  // message reports the old spelling.
  ASSERT_EQ(dialogues().informations.size(), 1u);
  EXPECT_NE(dialogues().informations[0].find(std::string(MsgApostropheVariable) + " : v'"), std::string::npos);

  ASSERT_EQ(c.NbrePages, 2);
  EXPECT_EQ(P(1).CommentaireP, "Page un");
  ASSERT_EQ(P(1).nmes(), 3);
  EXPECT_EQ(P(1).finFFT, 3);
  EXPECT_EQ(V(1, "x", 0), 0);
  EXPECT_EQ(V(1, "t", 1), 0.1);
  EXPECT_EQ(V(1, "x", 1), 0.05);
  EXPECT_EQ(V(1, "y", 1), 3);  // the sixth number of the row has no variable
  EXPECT_EQ(V(1, "t", 2), 5);
  // A value absent from a row is read as NaN, not as 0, while t in that same row keeps its 5.
  EXPECT_TRUE(std::isnan(V(1, "x", 2)));
  EXPECT_EQ(P(1).ValeurConst[IndexNom("g")], 9.81);
  EXPECT_EQ(P(1).ValeurConst[IndexNom("m")], 0.1);
  // Entry 0 is unused and models take entries 1 to 4. The page has 3 rows, so every range ends at
  // index 2.
  EXPECT_EQ(P(1).Debut, (std::array<int, 5>{0, 0, 1, 2, 3}));
  EXPECT_EQ(P(1).Fin, (std::array<int, 5>{0, 2, 2, 2, 2}));
  EXPECT_EQ(P(1).ValeurParam[0][2], 2.5);
  EXPECT_EQ(P(2).CommentaireP, "Page deux é");
  EXPECT_EQ(P(2).nmes(), 1);
  EXPECT_EQ(V(2, "y", 0), 5);
  // Constants are held per page: m is 0.1 on the first page and 2 on this one.
  EXPECT_EQ(P(2).ValeurConst[IndexNom("m")], 2);

  // the rewritten definitions are formulas of the present language
  std::vector<std::string> definitions;
  // Comment lines are taken out first, so that only formulas reach the compiler.
  for (const auto& l : memo)
    if (!isCommentaire(l)) definitions.push_back(l);
  int pos = 0, longueur = 0;
  // On failure, pos tells where the compiler stopped, and the whole list is printed beside it.
  EXPECT_TRUE(CompileDefinitions(definitions, pos, longueur)) << c.MessageErreur << " at " << pos << "\n"
                                                     << ::testing::PrintToString(definitions);
}

// Several names carrying an apostrophe are changed at once, and the formulas that use them must
// follow, as in dp=ap+bp+cp+ep.
TEST_F(Kvd, RenommagesConfigurationEtPagesEnTrop) {
  ASSERT_TRUE(LitFichierKvd(Anciens + "renommages.kvd")) << ctx().MessageLecture;
  auto& c = ctx();
  const char* noms[] = {"ap", "bp", "cp", "dp", "ep", "t"};
  ASSERT_EQ(c.NbGrandeurs, 6);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(c.grandeurs[k]->nom, noms[k]);
  EXPECT_EQ(G("ap").fonct->expression, "β et θ");
  const auto memo = textesDocument().MemoGrandeurs();
  EXPECT_TRUE(Contient(memo, "dp=ap+bp+cp+ep"));
  EXPECT_TRUE(Contient(memo, "ep=INTG(ap,t)"));
  EXPECT_EQ(G("ep").fonct->genreC, g_integrale);
  // In the model text the apostrophes denote derivatives, so the renaming must leave y'' and x''
  // alone.
  EXPECT_EQ(c.TexteModelisation, (std::vector<std::string>{"y''(t)=-k*y", "x''(t)=-w*x"}));
  EXPECT_FALSE(reglages().AngleEnDegre);
  // Pages past the limit are dropped without failing the read; page 32 is the last one kept.
  EXPECT_EQ(c.NbrePages, MaxPages);
  EXPECT_EQ(P(32).CommentaireP, "page 32");
  EXPECT_EQ(V(32, "t", 0), 6);
  // The renaming and the dropped pages are reported together in one message, not one after the
  // other.
  ASSERT_EQ(dialogues().informations.size(), 1u);
  const std::string& info = dialogues().informations[0];
  EXPECT_NE(info.find(" : e'"), std::string::npos);
  EXPECT_NE(info.find(MsgMaxPages), std::string::npos);
}

TEST_F(Kvd, FichiersRefuses) {
  EXPECT_FALSE(LitFichierKvd(Anciens + "entete.kvd"));
  EXPECT_EQ(ctx().MessageLecture, MsgFormatFichierIncorrect);
  EXPECT_FALSE(LitFichierKvd(Anciens + "sansnoms.kvd"));
  EXPECT_EQ(ctx().MessageLecture, MsgImpossibleAjouter);
  // A refused file must not leave quantities behind.
  EXPECT_EQ(ctx().NbGrandeurs, 0);
  EXPECT_FALSE(LitFichierKvd(Anciens + "absent.kvd"));
  // Only the presence of a message is checked for a file that does not exist.
  EXPECT_FALSE(ctx().MessageLecture.empty());
}

// Rows beyond the last a page can hold are dropped and said; reading goes on to the end.
TEST_F(Kvd, LignesEnTrop) {
  // The escape ends at 7F because p is no hexadecimal digit. This marker opens the page whose rows
  // follow.
  std::string f = "VEXMETRA 2.0\r\n\r\nx\r\n\r\n\x7Fp\r\n";
  // A row takes 3 bytes, so the text is allocated once instead of growing row by row.
  f.reserve(f.size() + 3 * (MaxLignes + 3));
  // Two rows more than a page holds, so that dropping really takes place.
  for (int r = 0; r < MaxLignes + 2; ++r) f += "1\r\n";
  ASSERT_TRUE(LitKvd(f));
  EXPECT_EQ(P(1).nmes(), MaxLignes);
  ASSERT_EQ(dialogues().informations.size(), 1u);
  EXPECT_NE(dialogues().informations[0].find(MsgMaxLignes), std::string::npos);
}

// Two curves drawn against the same abscissa give three quantities, not four: t appears once.
TEST_F(Lab, AbscissePartagee) {
  ASSERT_TRUE(LitFichierLab(Anciens + "partage.LAB")) << ctx().MessageLecture;
  auto& c = ctx();
  ASSERT_EQ(c.NbGrandeurs, 3);
  EXPECT_EQ(c.grandeurs[0]->nom, "t");
  EXPECT_EQ(c.grandeurs[1]->nom, "tension");
  EXPECT_EQ(c.grandeurs[2]->nom, "intensite");
  EXPECT_EQ(G("t").nomUnite(), "s");
  EXPECT_EQ(G("intensite").nomUnite(), "mA");
  ASSERT_EQ(c.NbrePages, 1);
  ASSERT_EQ(P(1).nmes(), 5) << "the trailing row of zeros is removed";
  EXPECT_EQ(V(1, "t", 4), 0.4);
  EXPECT_EQ(V(1, "tension", 3), 4.5);
  EXPECT_EQ(V(1, "intensite", 2), 30);
  EXPECT_EQ(P(1).CommentaireP, " Charge tension essai 1  temps  Courant courant ");
  // The formula for u2 comes back behind an apostrophe, so it is kept for the user to read but is
  // not compiled.
  EXPECT_EQ(textesDocument().MemoGrandeurs(),
            (std::vector<std::string>{"'Charge d'un condensateur", "'Mesure a l'oscilloscope", "'u2=tension*2_V"}));
}

// Vectors plotted against different abscissas cannot share rows, so each abscissa gets its page. A
// quantity that belongs to the other page is NaN there.
TEST_F(Lab, DeuxUnitesDAbscisseDeuxPages) {
  ASSERT_TRUE(LitFichierLab(Anciens + "deuxpages.LAB")) << ctx().MessageLecture;
  auto& c = ctx();
  ASSERT_EQ(c.NbGrandeurs, 3);
  EXPECT_EQ(c.grandeurs[2]->nom, "frequence");
  ASSERT_EQ(c.NbrePages, 2);
  EXPECT_EQ(P(2).nmes(), 4);
  EXPECT_EQ(V(2, "tension", 3), 11);
  EXPECT_TRUE(std::isnan(V(2, "t", 0)));
  // the page is as long as its longest vector; the shorter ones are missing beyond their values
  EXPECT_EQ(P(1).nmes(), 4);
  EXPECT_EQ(V(1, "frequence", 3), 400);
  EXPECT_EQ(V(1, "tension", 2), 7);
  EXPECT_TRUE(std::isnan(V(1, "tension", 3)));
  EXPECT_TRUE(std::isnan(V(1, "t", 3)));
}

// Files of which nothing can be made, and objects the reader drops: all end in "Données du fichier incorrectes"
// with an empty document, without a large allocation.
TEST_F(Lab, ObjetsInutilisables) {
  const std::string courbe = "[courbe]\r\noid=1\r\nvx=1\r\nvy=1\r\n";
  // In order: an empty file, a huge count with three values behind it, a blank identifier, an
  // identifier of 513, fewer values than announced at the end of the file, and no count at all.
  // The curve is added so that the vector would be used if it were accepted.
  const std::string cas[] = {
      "",
      "[vecteur]\r\noid=1\r\nunit\x82=1\r\npoints=1e12\r\n1 2 3\r\n" + courbe,
      "[vecteur]\r\noid=\r\nunit\x82=1\r\npoints=2\r\n1 2\r\n" + courbe,
      "[vecteur]\r\noid=513\r\nunit\x82=1\r\npoints=2\r\n1 2\r\n[courbe]\r\noid=1\r\nvx=513\r\nvy=513\r\n",
      "[vecteur]\r\noid=1\r\nunit\x82=1\r\npoints=3\r\n1 2",
      "[vecteur]\r\noid=1\r\nunit\x82=1\r\n" + courbe,
  };
  for (const std::string& f : cas) {
    // Each case starts from an empty document, or the count of quantities could reflect the case
    // before.
    SetUp();
    EXPECT_FALSE(LitLab(f)) << f;
    EXPECT_EQ(ctx().MessageLecture, MsgDonneesIncorrectes) << f;
    EXPECT_EQ(ctx().NbGrandeurs, 0) << f;
  }
  EXPECT_FALSE(LitFichierLab(Anciens + "ordre.LAB"));
  EXPECT_EQ(ctx().MessageLecture, MsgDonneesIncorrectes);
}

// With every slot of the unit table taken, the vector that needs a unit of its own stays unused.
TEST_F(Lab, TableDesUnitesPleine) {
  std::string f;
  for (int u = 1; u <= 511; ++u) f += "[unit\x82]\r\noid=" + std::to_string(u) + "\r\nsymbole=\"u" + std::to_string(u) + "\"\r\n";
  auto vecteur = [](int oid, int unite, const std::string& nom) {
    return "[vecteur]\r\noid=" + std::to_string(oid) + "\r\nunit\x82=" + std::to_string(unite) + "\r\nnom=\"" + nom +
           "\"\r\npoints=2\r\n1 2\r\n";
  };
  // Vectors a and c have the same unit, and both serve as abscissa. The second curve loses c but
  // still brings d, hence three quantities: a, b and d.
  f += vecteur(1, 1, "a") + vecteur(2, 2, "b") + vecteur(3, 1, "c") + vecteur(4, 3, "d");
  f += "[courbe]\r\noid=1\r\nvx=1\r\nvy=2\r\n[courbe]\r\noid=2\r\nvx=3\r\nvy=4\r\n";
  ASSERT_TRUE(LitLab(f)) << ctx().MessageLecture;
  EXPECT_EQ(ctx().NbGrandeurs, 3);
  EXPECT_EQ(IndexNom("c"), grandeurInconnue);
}

}  // namespace
