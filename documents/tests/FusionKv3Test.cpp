/*
 * Tests two ways of bringing a second KV3 file into an open document: AjouteFichierKv3 merges its
 * pages, LitCalculKv3 takes its definitions. Helpers build the file as text, the test writes it to
 * the fixture's folder, and the checks read the global context, the document texts and the
 * recorded dialogues. That state is global, so the table-driven tests call SetUp again for each
 * case, then DocumentOuvert, before they read the file.
 */
#include <filesystem>

#include "Kv3Test.h"
#include "fileio/Codec8.h"

using Fusion = Kv3;

namespace {
// Lines are given in UTF-8 and stored in code page 1252 with CRLF ends, so the "£" that starts a
// section header is a single byte in the file.
std::string Fichier(std::initializer_list<std::string> lignes) {
  std::string o;
  for (const auto& l : lignes) o += EncodeCp1252(l) + "\r\n";
  return o;
}
const std::string Entete = "MORVAINE VEXMETRA WINDOWS 1.0";

// The open document: t and x measured on one page of two rows, y = 2*x computed, a constant c.
void DocumentOuvert() {
  Ajoute("t", Variable, g_experimentale, "s");
  Ajoute("x", Variable, g_experimentale, "m");
  Ajoute("y", Variable, g_fonction, "");
  Ajoute("c", Constante, g_experimentale, "");
  // "vt=t*2" and "y2=y" surround the definition of y so that a case can prove that removing y
  // takes neither a neighbour nor a line that merely uses y.
  textesDocument().SetMemoGrandeurs({"vt=t*2", "y=2*x", "y2=y"});
  AjoutePage();
  P(1).SetNmes(2);
  for (int r = 0; r < 2; ++r) {
    V(1, "t", r) = r;
    V(1, "x", r) = 10 + r;
  }
  P(1).ValeurConst[IndexNom("c")] = 1;
}

// A second file of one page with the given variables (all measured) and rows.
std::string Autre(const std::vector<std::string>& noms, const std::vector<std::string>& rangees,
                  const std::vector<std::string>& plus = {}) {
  // The counts come from the arguments: {"t", "x"} with the row "5 50 " gives "£2 NOM VAR", t, x,
  // "£2 GENRE VAR", 0, 0, then one page holding "&1 VALEUR VAR" and that row.
  std::string o = Fichier({Entete, "£" + std::to_string(noms.size()) + " NOM VAR"});
  for (const auto& n : noms) o += Fichier({n});
  o += Fichier({"£" + std::to_string(noms.size()) + " GENRE VAR"});
  for (std::size_t i = 0; i < noms.size(); ++i) o += Fichier({"0"});
  // Extra sections go in before the first page, where constants and memos are declared.
  for (const auto& l : plus) o += Fichier({l});
  o += Fichier({"£1 PAGE COMMENT", "mesures", "&" + std::to_string(rangees.size()) + " VALEUR VAR"});
  for (const auto& r : rangees) o += Fichier({r});
  return o + Fichier({"&2 OPTIONS", "1", "1"});
}
}  // namespace

TEST_F(Fusion, CasDeFusion) {
  struct Cas {
    const char* nom;
    std::string fichier;
    // Returned by the merge dialogue when the file has a variable the document lacks; choix names
    // the variable to replace, and oui queues the answers to yes/no questions.
    TreponseFusion reponse;
    std::string choix;
    std::vector<bool> oui;
    std::function<void()> verifie;
  };
  const Cas cas[] = {
      {"mêmes variables", Autre({"t", "x"}, {"5 50 ", "6 60 "}, {"£1 NOM CONST", "c", "£1 MEMO GRANDEURS", "z=3*x"}),
       TreponseFusion::Abandon, "", {},
       [&] {
         ASSERT_EQ(ctx().NbrePages, 2);
         // A merged page's comment is prefixed with the name of the file it came from.
         EXPECT_EQ(P(2).CommentaireP, "b.kv3 : mesures");
         EXPECT_EQ(V(2, "x", 1), 60);
         EXPECT_EQ(textesDocument().MemoGrandeurs().back(), "z=3*x");
         EXPECT_TRUE(dialogues().erreurs.empty());
       }},
      {"variable inconnue créée : valeurs manquantes sur les pages existantes", Autre({"t", "v"}, {"5 7 "}),
       TreponseFusion::Creer, "", {},
       [&] {
         const TcodeGrandeur v = IndexNom("v");
         ASSERT_NE(v, grandeurInconnue);
         EXPECT_TRUE(std::isnan((*P(1).ValeurVar[v])[0]));
         EXPECT_TRUE(std::isnan((*P(1).ValeurVar[v])[1]));
         EXPECT_EQ((*P(2).ValeurVar[v])[0], 7);
         EXPECT_TRUE(std::isnan(V(2, "x", 0)));  // the file has no x
       }},
      {"variable mise à la place d'une autre", Autre({"t", "v"}, {"5 7 "}), TreponseFusion::Remplacer, "x", {},
       [&] {
         EXPECT_EQ(IndexNom("v"), grandeurInconnue);
         // The 7 of the file's v column lands in x, and no quantity v is created.
         EXPECT_EQ(V(2, "x", 0), 7);
       }},
      {"abandon", Autre({"t", "v"}, {"5 7 "}), TreponseFusion::Abandon, "", {},
       [&] {
         EXPECT_EQ(ctx().NbrePages, 1);
         EXPECT_EQ(dialogues().erreurs, std::vector<std::string>{"Erreur à la lecture du fichier"});
       }},
      {"grandeur calculée devenue expérimentale : seule sa définition part", Autre({"t", "x", "y"}, {"5 7 8 "}),
       TreponseFusion::Abandon, "", {true},
       [&] {
         EXPECT_EQ(dialogues().questions, std::vector<std::string>{"Transformer y en grandeur experimentale ?"});
         EXPECT_EQ(G("y").fonct->genreC, g_experimentale);
         // Only "y=2*x" goes; "y2=y" stays, since y still exists as a measured quantity.
         EXPECT_EQ(textesDocument().MemoGrandeurs(), (std::vector<std::string>{"vt=t*2", "y2=y"}));
         EXPECT_EQ(V(2, "y", 0), 8);
         EXPECT_TRUE(std::isnan(V(1, "y", 0)));
       }},
      {"refus de la transformation", Autre({"t", "x", "y"}, {"5 7 8 "}), TreponseFusion::Abandon, "", {false},
       [&] {
         EXPECT_EQ(G("y").fonct->genreC, g_fonction);
         EXPECT_EQ(ctx().NbrePages, 1);
         EXPECT_EQ(dialogues().erreurs, std::vector<std::string>{"Erreur à la lecture du fichier"});
       }},
      {"constante calculée", Autre({"t", "x"}, {"5 7 "}, {"£1 NOM CONST", "y"}), TreponseFusion::Abandon, "", {},
       [&] {
         // The file declares y as a constant while the document computes it as a variable, so the
         // merge stops without adding a page.
         EXPECT_EQ(ctx().NbrePages, 1);
         EXPECT_EQ(dialogues().erreurs, std::vector<std::string>{"Erreur à la lecture du fichier"});
       }},
      {"mauvais en-tête", "Bonjour\r\n", TreponseFusion::Abandon, "", {},
       [&] {
         EXPECT_EQ(ctx().NbrePages, 1);
         EXPECT_EQ(dialogues().erreurs, std::vector<std::string>{"Format fichier incorrect"});
       }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // Without a fresh start, pages, messages and answers of the previous case would add to this
    // one.
    SetUp();
    DocumentOuvert();
    std::vector<std::string> demandes;
    SetDialogueFusion([&](const std::string& nom, const std::vector<std::string>& exp, std::string& choisi) {
      demandes.push_back(nom);
      // The variables offered for replacement are the measured ones: y is computed and c is a
      // constant, so neither is listed.
      EXPECT_EQ(exp, (std::vector<std::string>{"t", "x"}));
      choisi = c.choix;
      return c.reponse;
    });
    for (bool b : c.oui) dialogues().reponses.push_back(b);
    TDossierTemp::Ecrit(dossier / "b.kv3", c.fichier);
    AjouteFichierKv3(dossier / "b.kv3");
    c.verifie();
  }
}

TEST_F(Fusion, PagesPleines) {
  DocumentOuvert();
  // Adds pages until NouvellePage refuses, so the merge starts from a full document.
  while (NouvellePage()) {
  }
  TDossierTemp::Ecrit(dossier / "b.kv3", Autre({"t", "x"}, {"5 50 "}));
  AjouteFichierKv3(dossier / "b.kv3");
  EXPECT_EQ(ctx().NbrePages, 32);
  EXPECT_EQ(dialogues().informations, std::vector<std::string>{"32 pages au maximum"});
}

TEST_F(Fusion, FusionnerEgaleLireLesDeuxEtMettreBoutABout) {
  // A is the golden document, B a copy of it with other values: merging B into A gives A's pages then B's
  ConstruitEssai();
  // One constant and one cell are changed so that B's pages can be told from A's; with equal
  // copies, a merge that repeated A's pages would pass.
  P(1).ValeurConst[IndexNom("θ")] = 7;
  V(2, "x", 1) = 42;
  ASSERT_TRUE(EcritFichierKv3(dossier / "b.kv3", TsauvegardeKv3::Copie));
  // The document in memory now holds B's values, so A is read again from its file.
  ASSERT_TRUE(Ouvre(DossierDonnees + "essai.kv3"));
  AjouteFichierKv3(dossier / "b.kv3");
  ASSERT_EQ(ctx().NbrePages, 4);
  // the oracle: B read on its own
  std::vector<std::vector<double>> x;
  std::vector<std::string> textes;
  // The merged pages 3 and 4 are copied out now because opening B replaces the document; x[0] and
  // textes[0] then belong to B's page 1.
  for (int p = 3; p <= 4; ++p) {
    x.emplace_back();
    for (int r = 0; r < P(p).nmes(); ++r) x.back().push_back(V(p, "x", r));
    textes.push_back(P(p).getTexteVar(IndexNom("nom"), 0));
  }
  const double theta = P(3).ValeurConst[IndexNom("θ")];
  const std::string commentaire = P(3).CommentaireP;
  ASSERT_TRUE(Ouvre(dossier / "b.kv3"));
  for (int p = 1; p <= 2; ++p) {
    ASSERT_EQ(static_cast<int>(x[p - 1].size()), P(p).nmes());
    for (int r = 0; r < P(p).nmes(); ++r) {
      const double a = x[p - 1][r], b = V(p, "x", r);
      // NaN differs from itself, so a missing value on both sides needs its own test.
      EXPECT_TRUE(a == b || (std::isnan(a) && std::isnan(b)));
    }
    EXPECT_EQ(textes[p - 1], P(p).getTexteVar(IndexNom("nom"), 0));
  }
  EXPECT_EQ(theta, P(1).ValeurConst[IndexNom("θ")]);
  EXPECT_EQ(commentaire, "b.kv3 : " + P(1).CommentaireP);
}

TEST_F(Fusion, ImportDesCalculs) {
  struct Cas {
    const char* nom;
    std::string fichier;
    std::function<void()> verifie;
  };
  int compilations = 0;
  struct Textes : TTextesDocumentMemoire {
    int* compte = nullptr;
    // Counts the recompilations through a pointer, which must be set before anything calls this.
    void Recompile() override { ++*compte; }
  };
  const Cas cas[] = {
      {"nouvelles définitions seulement",
       Autre({"t", "x", "w"}, {"1 2 3 "},
             {"£2 NOM CONST", "c", "d", "£3 MEMO GRANDEURS", "y=3*x", "z[0]=1", "'note", "£1 MEMO PYTHON", "print(1)",
              "£1 MODELISATION", "x=a*t"}),
       [&] {
         // "y=3*x" is left out because y already has a definition; the other lines follow the
         // "'Ajout" marker, after the existing ones.
         EXPECT_EQ(textesDocument().MemoGrandeurs(),
                   (std::vector<std::string>{"vt=t*2", "y=2*x", "y2=y", "'Ajout", "z[0]=1", "'note"}));
         EXPECT_EQ(textesDocument().MemoPython(), std::vector<std::string>{"print(1)"});
         EXPECT_EQ(ctx().TexteModelisation, std::vector<std::string>{"x=a*t"});
         EXPECT_NE(IndexNom("d"), grandeurInconnue);
         EXPECT_EQ(compilations, 1);
         EXPECT_EQ(notifieurParDefaut().recus.back().first, majFichier);
       }},
      {"variables incompatibles", Autre({"t", "w"}, {"1 2 "}, {"£1 MEMO GRANDEURS", "z=3*x"}),
       [&] {
         // The file lacks x, which the document measures. An extra variable alone is no obstacle:
         // the first case has w and is accepted.
         EXPECT_EQ(dialogues().erreurs, std::vector<std::string>{"Nom de variables non compatibles"});
         EXPECT_EQ(compilations, 0);
       }},
      {"constantes de la première page",
       Fichier({Entete, "£2 NOM VAR", "t", "x", "£1 NOM CONST", "c", "£1 PAGE COMMENT", "", "&1 VALEUR CONST", "abc",
                "£1 PAGE COMMENT", "", "&1 VALEUR CONST", "9"}),
       [&] {
         // c was 1 in the open document. The first page's "abc" replaces it with 0, and the second
         // page's 9 is ignored.
         EXPECT_EQ(P(1).ValeurConst[IndexNom("c")], 0);  // an unreadable value gives 0
         EXPECT_EQ(compilations, 1);
       }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    SetUp();
    compilations = 0;
    Textes textes;
    textes.compte = &compilations;
    // Registered before DocumentOuvert, which writes its memo into whichever texts are current.
    SetTextesDocument(&textes);
    DocumentOuvert();
    TDossierTemp::Ecrit(dossier / "c.kv3", c.fichier);
    LitCalculKv3(dossier / "c.kv3");
    c.verifie();
    // textes ends with this iteration, so it must not stay registered.
    SetTextesDocument(nullptr);
  }
  SetUp();
  LitCalculKv3(dossier / "absent.kv3");
  EXPECT_EQ(dialogues().erreurs, std::vector<std::string>{"Fichier non trouvé : " + (dossier / "absent.kv3")});
}
