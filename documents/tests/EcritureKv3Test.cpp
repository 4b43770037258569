#include <sys/resource.h>

#include <csignal>
#include <limits>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Kv3Test.h"
#include "fileio/ReelFichier.h"

namespace fs = std::filesystem;

using Ecriture = Kv3;

namespace {
int Temporaires(const TDossierTemp& d) {
  int n = 0;
  for (auto& e : fs::directory_iterator(d.chemin()))
    if (e.path().extension() == ".tmp") ++n;
  return n;
}

// A window that writes two sub-sections of its own.
struct FenetreTemoin : ISectionFenetre {
  bool existe = true;
  std::vector<std::string> lues;
  bool AEcrire() const override { return existe; }
  void EcritConfig(TFichierTexte& f) override {
    f.EcritLigne("&1 REGLAGE");
    f.EcritLigneAnsi("λ=1");
    f.EcritLigne("&0 VIDE");
  }
  void LitConfig(TFichierTexte& f) override {
    std::string l;
    while (!f.LigneLue.empty() && f.LigneLue[0] == '&') {
      lues.push_back(f.LigneLue);
      const int n = NbreItemSection(f.LigneLue);
      for (int i = 0; i < n; ++i) {
        f.LitLigneAnsi(l);
        lues.push_back(l);
      }
      f.LitLigne(l);
    }
  }
};
}  // namespace

TEST_F(Ecriture, DocumentEnMemoireEgalAuFichierDeReference) {
  ConstruitEssai();
  ctx().ModifFichier = true;
  ASSERT_TRUE(EcritFichierKv3(dossier / "essai.dat"));
  EXPECT_FALSE(fs::exists(dossier / "essai.dat"));
  EXPECT_EQ(TDossierTemp::Lit(dossier / "essai.kv3"), TDossierTemp::Lit(DossierDonnees + "essai.kv3"));
  // the user's save removed the empty trailing row and cleared the flag
  EXPECT_EQ(P(1).nmes(), 3);
  EXPECT_FALSE(ctx().ModifFichier);
  EXPECT_TRUE(dialogues().erreurs.empty());
  EXPECT_TRUE(dialogues().informations.empty());
}

TEST_F(Ecriture, LaCopieNeChangeRienAuDocument) {
  ConstruitEssai();
  ctx().ModifFichier = true;
  ASSERT_TRUE(EcritFichierKv3(dossier / "auto.kv3", TsauvegardeKv3::Copie));
  EXPECT_EQ(TDossierTemp::Lit(dossier / "auto.kv3"), TDossierTemp::Lit(DossierDonnees + "essai.kv3"));
  EXPECT_EQ(P(1).nmes(), 4);
  EXPECT_TRUE(ctx().ModifFichier);
}

TEST_F(Ecriture, ReelsEcritsCommeLeFormatLeDit) {
  // reels.txt: doubles and their 23 characters, from Python's '%.14E' re-padded (gen_kv3.py)
  std::ifstream f(DossierDonnees + "reels.txt");
  std::string hex, attendu;
  int n = 0;
  std::string ligne;
  while (std::getline(f, ligne)) {
    const auto blanc = ligne.find(' ');
    hex = ligne.substr(0, blanc);
    attendu = ligne.substr(blanc + 1);
    const double x = std::strtod(hex.c_str(), nullptr);  // hexadecimal floats do not depend on the locale
    ASSERT_EQ(FormatReelFichier(x), attendu) << hex;
    ++n;
  }
  EXPECT_GT(n, 9000);
}

TEST_F(Ecriture, EchecsDEcritureGardentLAncienFichier) {
  ConstruitEssai();
  const std::string nom = dossier / "vieux.kv3";
  TDossierTemp::Ecrit(nom, "ancien");
  fs::create_directory(dossier / "dossier.kv3");
  TDossierTemp::Ecrit(dossier / "fichier", "x");
  for (const std::string& cible : {dossier / "absent/doc.kv3", dossier / "dossier.kv3", dossier / "fichier/doc.kv3"}) {
    ctx().ModifFichier = true;
    dialogues().erreurs.clear();
    EXPECT_FALSE(EcritFichierKv3(cible)) << cible;
    EXPECT_EQ(dialogues().erreurs, std::vector<std::string>{"Erreur d'écriture du fichier"}) << cible;
    EXPECT_TRUE(ctx().ModifFichier);
    EXPECT_EQ(Temporaires(dossier), 0);
  }
  EXPECT_TRUE(fs::is_directory(dossier / "dossier.kv3"));
  // a full disk, as a file size limit makes it: the document needs more than the limit
  P(1).SetNmes(200000);
  for (int r = 0; r < 200000; ++r) V(1, "t", r) = r;
  ASSERT_TRUE(EcritFichierKv3(dossier / "entier.kv3", TsauvegardeKv3::Copie));
  ASSERT_GT(fs::file_size(dossier / "entier.kv3"), 1'000'000u);
  fs::remove(dossier / "entier.kv3");
  auto signal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit ancienne{};
  getrlimit(RLIMIT_FSIZE, &ancienne);
  rlimit limite = ancienne;
  limite.rlim_cur = 1'000'000;
  setrlimit(RLIMIT_FSIZE, &limite);
  dialogues().erreurs.clear();
  ctx().ModifFichier = true;
  const bool ok = EcritFichierKv3(nom);
  setrlimit(RLIMIT_FSIZE, &ancienne);
  std::signal(SIGXFSZ, signal);
  EXPECT_FALSE(ok);
  EXPECT_EQ(dialogues().erreurs, std::vector<std::string>{"Erreur d'écriture du fichier"});
  EXPECT_TRUE(ctx().ModifFichier);
  EXPECT_EQ(TDossierTemp::Lit(nom), "ancien");
  EXPECT_EQ(Temporaires(dossier), 0);
}

TEST_F(Ecriture, CaracteresSansCodeDansLesFormulesEtAvertissement) {
  Ajoute("x", Variable, g_experimentale, "");
  G("x").IncertCalcA->expression = "0.1∙x";
  AjoutePage();
  textesDocument().SetMemoGrandeurs({"y=if(x≤1,x⋅2,x≥3)", "z=x"});
  ctx().TexteModelisation = {"x=a∙t"};
  ASSERT_TRUE(EcritFichierKv3(dossier / "f.kv3"));
  const std::string octets = TDossierTemp::Lit(dossier / "f.kv3");
  EXPECT_NE(octets.find("y=if(x<=1,x\xB7" "2,x>=3)\r\n"), std::string::npos);
  EXPECT_NE(octets.find("0.1\xB7x\r\n"), std::string::npos);
  EXPECT_NE(octets.find("x=a\xB7t\r\n"), std::string::npos);
  EXPECT_TRUE(dialogues().informations.empty());
  // characters that still have no byte: one warning naming what lost them
  G("x").fonct->expression = "≈ mesure";
  textesDocument().SetMemoGrandeurs({"'coût ≈ 2 €", "z=x"});
  ASSERT_TRUE(EcritFichierKv3(dossier / "f.kv3"));
  ASSERT_EQ(dialogues().informations.size(), 1u);
  EXPECT_NE(dialogues().informations[0].find("format kvx"), std::string::npos);
  EXPECT_NE(dialogues().informations[0].find("x, « 'coût ≈ 2 € »"), std::string::npos) << dialogues().informations[0];
}

TEST_F(Ecriture, PiecesJointesCopieesPourLUtilisateurSeulement) {
  fs::create_directory(dossier / "ancien");
  fs::create_directory(dossier / "nouveau");
  TDossierTemp::Ecrit(dossier / "ancien/photo.jpg", "image");
  ctx().NomFichierData = dossier / "ancien/doc.kv3";
  Ajoute("x", Variable, g_experimentale, "");
  for (int p = 1; p <= 3; ++p) NouvellePage();
  P(3).SetNomFichierBitMapDocument("photo.jpg");
  // the auto-save and the exchange copies leave the attachment as it is
  ASSERT_TRUE(EcritFichierKv3(dossier / "nouveau/auto.kv3", TsauvegardeKv3::Copie));
  EXPECT_FALSE(fs::exists(dossier / "nouveau/auto3.jpg"));
  EXPECT_EQ(P(3).NomFichierBitMapStocke(), "photo.jpg");
  EXPECT_NE(TDossierTemp::Lit(dossier / "nouveau/auto.kv3").find("&1 BITMAP\r\nphoto.jpg\r\n"), std::string::npos);
  // Save As: copied beside the new document (the core names the copy with its upper-case extension), never over
  // an existing file
  TDossierTemp::Ecrit(dossier / "nouveau/essai3.JPG", "déjà là");
  ASSERT_TRUE(EcritFichierKv3(dossier / "nouveau/essai.kv3"));
  EXPECT_EQ(TDossierTemp::Lit(dossier / "nouveau/essai3.JPG"), "déjà là");
  EXPECT_EQ(P(3).NomFichierBitMapStocke(), "essai3.JPG");
  EXPECT_NE(TDossierTemp::Lit(dossier / "nouveau/essai.kv3").find("&1 BITMAP\r\nessai3.JPG\r\n"), std::string::npos);
  fs::remove(dossier / "nouveau/essai3.JPG");
  P(3).SetNomFichierBitMapDocument("photo.jpg");
  ASSERT_TRUE(EcritFichierKv3(dossier / "nouveau/essai.kv3"));
  EXPECT_EQ(TDossierTemp::Lit(dossier / "nouveau/essai3.JPG"), "image");
}

TEST_F(Ecriture, SectionsDesFenetres) {
  Ajoute("x", Variable, g_experimentale, "");
  AjoutePage();
  FenetreTemoin euler, texte;
  texte.existe = false;  // the quantities window outside the manual layout
  EnregistreSectionFenetre(TsectionFenetre::Euler, &euler);
  EnregistreSectionFenetre(TsectionFenetre::FenetreTxt, &texte);
  ASSERT_TRUE(EcritFichierKv3(dossier / "f.kv3"));
  const std::string octets = TDossierTemp::Lit(dossier / "f.kv3");
  EXPECT_NE(octets.find("CLAVIER\r\n\r\n\xA3" "0 EULER\r\n&1 REGLAGE\r\n\x88=1\r\n&0 VIDE\r\n\xA3" "1 PAGE COMMENT"),
            std::string::npos);
  EXPECT_EQ(octets.find("FenetreTxt"), std::string::npos);
  texte.existe = true;
  ASSERT_TRUE(EcritFichierKv3(dossier / "f.kv3"));
  EXPECT_NE(TDossierTemp::Lit(dossier / "f.kv3").find("\xA3" "0 FenetreTxt\r\n&1 REGLAGE"), std::string::npos);
  // read back: each window gets its sub-sections, the first "&" line already read
  ASSERT_TRUE(Ouvre(dossier / "f.kv3"));
  EXPECT_EQ(euler.lues, (std::vector<std::string>{"&1 REGLAGE", "λ=1", "&0 VIDE"}));
  EXPECT_EQ(texte.lues, euler.lues);
}

TEST_F(Ecriture, ParametresParPageEtLignesVides) {
  Ajoute("x", Variable, g_experimentale, "");
  Ajoute("y", Variable, g_experimentale, "");
  Ajoute("py", Variable, g_PythonVar, "");
  AjoutePage();
  P(1).SetNmes(4);
  const double x[] = {1, NAN, NAN, NAN}, y[] = {1, 2, NAN, NAN};
  for (int r = 0; r < 4; ++r) {
    V(1, "x", r) = x[r];
    V(1, "y", r) = y[r];
  }
  ASSERT_TRUE(EcritFichierKv3(dossier / "f.kv3"));
  EXPECT_EQ(P(1).nmes(), 2);  // a row with one value missing stays
  // without experimental variables the rows stay, as empty lines
  ResetContexte();
  Ajoute("py", Variable, g_PythonVar, "");
  AjoutePage();
  P(1).SetNmes(2);
  ASSERT_TRUE(EcritFichierKv3(dossier / "f.kv3"));
  EXPECT_EQ(P(1).nmes(), 2);
  EXPECT_NE(TDossierTemp::Lit(dossier / "f.kv3").find("&2 VALEUR VAR\r\n\r\n\r\n&2 VALEUR PYTHON\r\n"), std::string::npos);
}

// The value rows of a large page are formatted by worker threads in blocks and written in order: the same bytes
// as one thread writes, whatever the blocks and the threads, on every page and in every value block.
TEST_F(Ecriture, RangeesEnParalleleCommeEnSerie) {
  for (const char* nom : {"x", "y", "z", "w"}) Ajoute(nom, Variable, g_experimentale, "");
  Ajoute("py", Variable, g_PythonVar, "");
  const double speciaux[] = {NAN, INFINITY, -INFINITY, -0.0, 4.9e-324, -1.7976931348623157e308, 1e-300, 0.1, 5e-5};
  for (int p = 1; p <= 2; ++p) {
    AjoutePage();
    const int n = p == 1 ? 1003 : 64;
    P(p).SetNmes(n);
    for (int r = 0; r < n; ++r) {
      int k = 0;
      for (const char* nom : {"x", "y", "z", "w", "py"})
        V(p, nom, r) = r % 37 == k ? speciaux[(r + k) % std::size(speciaux)] : (r * 7919 + ++k * 104729) / 997.0 - 500;
    }
    // typed uncertainties on x make the uncertainty block; z has no uncertainty column (missing values), w a
    // short value column
    for (int r = 0; r < n; r += 3) (*P(p).IncertEcrite(IndexNom("x")))[r] = 0.01 * r;
    ASSERT_FALSE(P(p).IncertVar[IndexNom("z")]);
    P(p).ValeurVar[IndexNom("w")]->resize(n / 2);
  }
  kv3::reglageRangees() = {1, 0};
  ASSERT_TRUE(EcritFichierKv3(dossier / "serie.kv3", TsauvegardeKv3::Copie));
  const std::string serie = TDossierTemp::Lit(dossier / "serie.kv3");
  for (const char* bloc : {"&1003 VALEUR VAR\r\n", "&1003 VALEUR PYTHON\r\n", "&1003 INCERT VAR\r\n", "&64 INCERT VAR\r\n"})
    EXPECT_NE(serie.find(bloc), std::string::npos) << bloc;
  EXPECT_EQ(serie.find(" 0 "), std::string::npos);  // z's uncertainties written as missing values
  struct Cas {
    int taches, lignesParBloc;
  };
  for (const Cas c : {Cas{3, 7}, Cas{8, 1}, Cas{2, 1000}, Cas{1, 5}, Cas{4, std::numeric_limits<int>::max()}}) {
    kv3::reglageRangees() = {c.taches, c.lignesParBloc};
    ASSERT_TRUE(EcritFichierKv3(dossier / "parallele.kv3", TsauvegardeKv3::Copie));
    EXPECT_TRUE(TDossierTemp::Lit(dossier / "parallele.kv3") == serie) << c.taches << " " << c.lignesParBloc;
  }
}
