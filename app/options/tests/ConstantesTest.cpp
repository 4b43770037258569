// The universal constants file: the built-ins, the program's copy and the user's, which wins and is the one saved.
#include "ReglagesCommun.h"
#include "app/options/Constantes.h"
#include "app/options/MessagesOptions.h"

namespace {

// Checks how the universal constants are read and saved, using two folders under the test's
// temporary one. SetUp only builds the two paths, so each test starts with no constants file and
// writes the copies it needs. LitConstantes gives back the list and reports through its bool
// whether a file was used; SauveConstantes returns false and fills the error text when it fails.
class Constantes : public Reglages {
protected:
  std::string programme, utilisateur;
  void SetUp() override {
    Reglages::SetUp();
    // The final '/' matters: the tests append "constante.ini" directly to these strings.
    programme = temp / "programme/";
    utilisateur = temp / "utilisateur/";
  }
  static std::vector<std::string> Titres(const std::vector<TconstanteUniv>& c) {
    std::vector<std::string> t;
    for (const auto& k : c) t.push_back(k.titre);
    return t;
  }
};

TEST_F(Constantes, SansFichierRienPuisLesDouzeEnregistresDansLOrdre) {
  // Starts at the opposite of the expected result, so the check fails if the call leaves it
  // untouched.
  bool trouve = true;
  EXPECT_TRUE(LitConstantes(programme, utilisateur, trouve).empty());
  EXPECT_FALSE(trouve);
  ASSERT_EQ(ConstantesDefaut().size(), 12u);
  EXPECT_EQ(ConstantesDefaut()[2].expr, "μ0=4*π*1e-7_H/m");
  std::string erreur;
  ASSERT_TRUE(SauveConstantes(utilisateur, ConstantesDefaut(), erreur));
  const TFichierIni ini(utilisateur + "constante.ini");
  // Comparing vectors also checks the order of the sections.
  EXPECT_EQ(ini.Sections(), Titres(ConstantesDefaut()));
  EXPECT_EQ(ini.LitTexte("ua", "hint"), "unité astronomique");
  EXPECT_EQ(ini.LitTexte("ε0", "valeur"), "ε0=8.85418782e-12_F/m");
  EXPECT_FALSE(std::filesystem::exists(programme + "constante.ini"));
  EXPECT_EQ(LitConstantes(programme, utilisateur, trouve), ConstantesDefaut());
  EXPECT_TRUE(trouve);
}

TEST_F(Constantes, LaCopieDeLUtilisateurGagne) {
  TDossierTemp::Ecrit(programme + "constante.ini", "[g]\nhint=pesanteur\nvaleur=g=9.81_m/s2\n");
  bool trouve = false;
  auto c = LitConstantes(programme, utilisateur, trouve);
  ASSERT_TRUE(trouve);
  EXPECT_EQ(c, (std::vector<TconstanteUniv>{{"g", "pesanteur", "g=9.81_m/s2"}}));
  std::string texte;
  // 25 records are more than the twelve built-ins, and sorting the titles as text would put k9
  // last instead of k25.
  for (int i = 1; i <= 25; ++i)
    texte += "[k" + std::to_string(i) + "]\nhint=constante " + std::to_string(i) + "\nvaleur=k" + std::to_string(i) +
             "=" + std::to_string(i) + "\n";
  TDossierTemp::Ecrit(utilisateur + "constante.ini", texte);
  c = LitConstantes(programme, utilisateur, trouve);
  ASSERT_EQ(c.size(), 25u);
  EXPECT_EQ(c[24], (TconstanteUniv{"k25", "constante 25", "k25=25"}));
  // a damaged user copy: the program's copy
  TDossierTemp::Ecrit(utilisateur + "constante.ini", std::string("\x00\x01[\xff\xfe", 6));
  // trouve is still true from the call before, so the titles tell which copy was read.
  c = LitConstantes(programme, utilisateur, trouve);
  EXPECT_EQ(Titres(c), (std::vector<std::string>{"g"}));
  // both damaged: nothing (the dialog then offers the built-ins)
  TDossierTemp::Ecrit(programme + "constante.ini", "pas un fichier de constantes");
  EXPECT_TRUE(LitConstantes(programme, utilisateur, trouve).empty());
  EXPECT_FALSE(trouve);
}

TEST_F(Constantes, EcrituresImpossibles) {
  std::string erreur;
  // a user folder where nothing can be written: a French message, nothing made
  TDossierTemp::Ecrit(temp / "fichier", "x");
  // "fichier" is a regular file, so no folder can exist under that path, whatever the user's
  // rights.
  EXPECT_FALSE(SauveConstantes(temp / "fichier/", ConstantesDefaut(), erreur));
  EXPECT_EQ(erreur, std::string(MsgConstantesNonSauvees) + temp / "fichier/constante.ini");
  // two names the file cannot tell apart
  erreur.clear();
  std::vector<TconstanteUniv> c = {{"g", "pesanteur", "g=9.81_m/s2"}, {"G", "gravitation", "G=6.674e-11_N.m2/kg2"}};
  EXPECT_FALSE(SauveConstantes(utilisateur, c, erreur));
  EXPECT_EQ(erreur, std::string(MsgConstantesCasse) + "G");
  // The clash between "g" and "G" must be refused before anything reaches the disk.
  EXPECT_FALSE(std::filesystem::exists(utilisateur + "constante.ini"));
}

}  // namespace
