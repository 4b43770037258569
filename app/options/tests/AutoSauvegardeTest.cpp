// The auto-save: its name per instance, the ten-minute rule on an injected clock, what it leaves of the open
// document, the file read back, and the files or links it must never follow.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <mutex>

#include "base/Essais.h"
#include "ReglagesCommun.h"
#include "app/options/AutoSauvegarde.h"
#include "data/TableGrandeurs.h"
#include "documents/kv3/EcritureKv3.h"
#include "documents/kv3/FichierKv3.h"
#include "documents/MessagesDocuments.h"

namespace {

class AutoSauvegarde : public Reglages {
protected:
  double maintenant = 1000;
  TautoSauvegarde a;
  std::mutex finsVerrou;

  void SetUp() override {
    Reglages::SetUp();
    dossiers().RepertoireTemp = temp / "tmp/";
    ASSERT_TRUE(PrepareRepertoirePrive(dossiers().RepertoireTemp));
    a.horloge = [this] { return maintenant; };
  }
  void TearDown() override {
    kv3::reglageRangees() = {};
    a.Termine();
    Reglages::TearDown();
  }
  // Two pages of three variables; values of at most 15 significant digits, as typed or read from files.
  static void Document() {
    for (const char* nom : {"t", "x", "y"}) AjouteGrandeurExp(nom, Variable);
    for (int p = 1; p <= 2; ++p) {
      ASSERT_TRUE(NouvellePage());
      Tpage& page = ctx().page(p);
      page.SetNmes(100);
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 100; ++i)
          (*page.ValeurVar[j])[i] = ((i * 7919 + j * 104729 + p) % 1000003 - 500000) / std::pow(10.0, j * 3 + 1);
      (*page.ValeurVar[2])[5] = NAN;
    }
    ctx().pageCourante = 1;
    ctx().ModifFichier = true;  // typed, never saved
  }
  // The same bits, missing values included.
  static void MemesValeurs(const std::vector<std::vector<double>>& a, const std::vector<std::vector<double>>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t k = 0; k < a.size(); ++k) {
      ASSERT_EQ(a[k].size(), b[k].size());
      EXPECT_EQ(std::memcmp(a[k].data(), b[k].data(), a[k].size() * sizeof(double)), 0) << k;
    }
  }
  std::vector<std::vector<double>> Valeurs() const {
    std::vector<std::vector<double>> v;
    for (int p = 1; p <= ctx().NbrePages; ++p)
      for (int j = 0; j < 3; ++j) {
        const double* d = ctx().page(p).ValeurVar[j]->data();
        v.emplace_back(d, d + ctx().page(p).nmes());
      }
    return v;
  }
};

TEST_F(AutoSauvegarde, NomSelonLInstance) {
  a.Initialise(true);
  EXPECT_EQ(a.NomFichierSauvegarde(), dossiers().RepertoireTemp + "Vexmetra.kv3");
  TautoSauvegarde autre, encore;
  autre.Initialise(false);
  encore.Initialise(false);
  // further instances: names of their own, never the first one's
  EXPECT_NE(autre.NomFichierSauvegarde(), a.NomFichierSauvegarde());
  EXPECT_NE(autre.NomFichierSauvegarde(), encore.NomFichierSauvegarde());
  EXPECT_EQ(autre.NomFichierSauvegarde().rfind(dossiers().RepertoireTemp + "Vexmetra-", 0), 0u);
  const std::string nom = autre.NomFichierSauvegarde();
  EXPECT_TRUE(FichierSauvegardeSur(nom));
  autre.Termine();  // a normal close takes its own file away
  EXPECT_FALSE(std::filesystem::exists(nom));
  encore.Termine();
  // without a temporary folder, no auto-save
  dossiers().RepertoireTemp.clear();
  TautoSauvegarde sans;
  sans.Initialise(true);
  EXPECT_TRUE(sans.NomFichierSauvegarde().empty());
  Document();
  EXPECT_FALSE(sans.SauveEtatCourant());
}

TEST_F(AutoSauvegarde, RegleDesDixMinutes) {
  a.Initialise(true);
  Document();
  maintenant += 600;  // exactly ten minutes: no write
  EXPECT_FALSE(a.VerifSauvegarde());
  EXPECT_FALSE(std::filesystem::exists(a.NomFichierSauvegarde()));
  maintenant += 1;
  EXPECT_TRUE(a.VerifSauvegarde());
  EXPECT_TRUE(std::filesystem::exists(a.NomFichierSauvegarde()));
  EXPECT_EQ(a.HeureSauvegarde(), maintenant);
  EXPECT_EQ(ctx().page(2).NbrePointsSauves, 100);
  maintenant += 300;
  EXPECT_FALSE(a.VerifSauvegarde());
}

TEST_F(AutoSauvegarde, LeFichierRelu) {
  a.Initialise(true);
  Document();
  ctx().NomFichierData = "/home/eleve/mesures.kv3";
  ASSERT_TRUE(a.SauveEtatCourant());
  // the auto-save never counts as saving the user's document
  EXPECT_TRUE(ctx().ModifFichier);
  EXPECT_EQ(ctx().NomFichierData, "/home/eleve/mesures.kv3");
  const auto avant = Valeurs();
  ResetContexte();
  ctx().NomFichierData = a.NomFichierSauvegarde();
  ASSERT_TRUE(LitFichierKv3());
  MemesValeurs(Valeurs(), avant);
}

// A document unchanged since it was opened or saved is in its file: no copy of it (a copy of a large document
// takes seconds).
TEST_F(AutoSauvegarde, JamaisDUnDocumentInchange) {
  a.Initialise(true);
  Document();
  const std::string nom = a.NomFichierSauvegarde();
  ctx().ModifFichier = false;  // as just opened or saved
  EXPECT_FALSE(a.SauveEtatCourant());
  maintenant += 601;
  EXPECT_FALSE(a.VerifSauvegarde());
  EXPECT_FALSE(std::filesystem::exists(nom));
  // a change is kept
  ctx().ModifFichier = true;
  EXPECT_TRUE(a.VerifSauvegarde());
  EXPECT_TRUE(std::filesystem::exists(nom));
}

// Nor of one unchanged since the last auto-save: the timer and the requests find nothing new until a change.
TEST_F(AutoSauvegarde, JamaisDeuxFoisSansChangement) {
  a.Initialise(true);
  Document();
  const std::string nom = a.NomFichierSauvegarde();
  ASSERT_TRUE(a.SauveEtatCourant());
  std::filesystem::remove(nom);
  EXPECT_FALSE(a.SauveEtatCourant());
  maintenant += 601;
  EXPECT_FALSE(a.VerifSauvegarde());
  EXPECT_FALSE(std::filesystem::exists(nom));
  a.DocumentChange();
  EXPECT_TRUE(a.SauveEtatCourant());
  EXPECT_TRUE(std::filesystem::exists(nom));
  EXPECT_FALSE(a.SauveEtatCourant());
  // a new temporary folder or instance: written again
  a.Initialise(true);
  EXPECT_TRUE(a.SauveEtatCourant());
}

TEST_F(AutoSauvegarde, QuandRienNEstEcrit) {
  a.Initialise(true);
  // no page
  EXPECT_FALSE(a.SauveEtatCourant());
  Document();
  // a document being read
  ctx().LectureEnCours = true;
  EXPECT_FALSE(a.SauveEtatCourant());
  ctx().LectureEnCours = false;
  // the general file forbids it
  optionsProgramme().SauvegardeActive = false;
  EXPECT_FALSE(a.SauveEtatCourant());
  EXPECT_FALSE(std::filesystem::exists(a.NomFichierSauvegarde()));
  optionsProgramme().SauvegardeActive = true;
  // a folder where nothing can be created: no file, no message
  TDossierTemp::Ecrit(temp / "fichier", "x");
  dossiers().RepertoireTemp = temp / "fichier/";
  TautoSauvegarde b;
  b.Initialise(true);
  EXPECT_FALSE(b.SauveEtatCourant());
  EXPECT_TRUE(dialoguesParDefaut().erreurs.empty());
}

TEST_F(AutoSauvegarde, UnLienPlanteNEstJamaisSuivi) {
  a.Initialise(true);
  Document();
  const std::string cible = temp / "cible.txt";
  TDossierTemp::Ecrit(cible, "à garder");
  ASSERT_EQ(symlink(cible.c_str(), a.NomFichierSauvegarde().c_str()), 0);
  EXPECT_FALSE(FichierSauvegardeSur(a.NomFichierSauvegarde()));
  ASSERT_TRUE(a.SauveEtatCourant());
  // the link was replaced by the file, its target left as it was
  EXPECT_EQ(TDossierTemp::Lit(cible), "à garder");
  struct stat st {};
  ASSERT_EQ(lstat(a.NomFichierSauvegarde().c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_TRUE(FichierSauvegardeSur(a.NomFichierSauvegarde()));
  // a folder at the name is not a file to read back
  EXPECT_FALSE(FichierSauvegardeSur(temp.chemin()));
  EXPECT_FALSE(FichierSauvegardeSur(temp / "absent.kv3"));
}

TEST_F(AutoSauvegarde, UneEcritureQuiEchoueGardeLaCopiePrecedente) {
  a.Initialise(true);
  Document();
  ASSERT_TRUE(a.SauveEtatCourant());
  const std::string avant = TDossierTemp::Lit(a.NomFichierSauvegarde());
  // the next write is refused by its folder: said, and the previous copy stays whole
  ctx().ModifFichier = true;
  a.DocumentChange();
  {
    TEcritureRefusee refus(dossiers().RepertoireTemp);
    EXPECT_FALSE(a.SauveEtatCourant());
  }
  EXPECT_EQ(TDossierTemp::Lit(a.NomFichierSauvegarde()), avant);
  // no temporary file left beside it
  int fichiers = 0;
  for (const auto& e : std::filesystem::directory_iterator(dossiers().RepertoireTemp)) {
    (void)e;
    ++fichiers;
  }
  EXPECT_EQ(fichiers, 1);
}

// A document under the size written off the window's thread: its value rows formatted on worker threads, the file
// complete when the call returns and equal to the document as it was then.
TEST_F(AutoSauvegarde, GrandDocumentEcritAvantLeRetour) {
  a.Initialise(true);
  Document();
  kv3::reglageRangees() = {3, 7};
  ctx().ModifFichier = true;
  const auto avant = Valeurs();
  ASSERT_TRUE(a.SauveEtatCourant());
  kv3::reglageRangees() = {};
  EXPECT_TRUE(ctx().ModifFichier);
  EXPECT_EQ(ctx().page(1).NbrePointsSauves, 100);
  (*ctx().page(1).ValeurVar[0])[0] = 12345;  // changed after the auto-save
  ResetContexte();
  ctx().NomFichierData = a.NomFichierSauvegarde();
  ASSERT_TRUE(LitFichierKv3());
  MemesValeurs(Valeurs(), avant);
}

// A large document is written off the calling thread: the file holds the bytes of a normal save of the document as
// it was when asked, whatever is changed meanwhile; the change is in the next auto-save, which an auto-save asked
// during the write brings at once.
TEST_F(AutoSauvegarde, EcritureEnArrierePlan) {
  const std::string copie = temp / "copie.kv3";
  auto octetsCopie = [&] {
    EXPECT_TRUE(EcritFichierKv3(copie, TsauvegardeKv3::Copie));
    return TDossierTemp::Lit(copie);
  };
  a.Initialise(true);
  Document();
  // rows of several lengths, a text page comment, a missing value at a column's end
  ctx().page(2).SetNmes(60000);
  for (int i = 100; i < 60000; ++i)
    for (int j = 0; j < 3; ++j) (*ctx().page(2).ValeurVar[j])[i] = i * 0.25 + j;
  (*ctx().page(2).ValeurVar[1])[59999] = NAN;
  ctx().page(1).CommentaireP = "première page";
  a.lignesArrierePlan = 0;
  std::vector<std::function<void()>> fins;
  a.surFenetre = [&](std::function<void()> f) {
    std::lock_guard verrou(finsVerrou);
    fins.push_back(std::move(f));
  };
  // by a process of its own, then by a thread from a copy; the rows formatted on the writer's thread or on three
  const std::pair<bool, kv3::TreglageRangees> facons[] = {{true, {1, 0}}, {true, {3, 700}}, {false, {1, 0}},
                                                          {false, {3, 700}}};
  for (const auto& [processus, reglage] : facons) {
    SCOPED_TRACE(std::to_string(processus) + " " + std::to_string(reglage.taches));
    a.parProcessus = processus;
    kv3::reglageRangees() = reglage;
    a.DocumentChange();
    const std::string avant = octetsCopie();
    ASSERT_TRUE(a.SauveEtatCourant());
    EXPECT_TRUE(a.EnCours());
    EXPECT_EQ(a.LignesAEcrire(), 60100);
    // changed at once, the write still running
    (*ctx().page(2).ValeurVar[0])[59000] = -1;
    ctx().page(1).SetNmes(50);
    a.DocumentChange();
    EXPECT_FALSE(a.SauveEtatCourant());  // asked during the write
    a.Attends();
    EXPECT_TRUE(TDossierTemp::Lit(a.NomFichierSauvegarde()) == avant);
    // the one asked during the write follows at once, with the change
    EXPECT_TRUE(a.EnCours());
    a.Attends();
    EXPECT_FALSE(a.EnCours());
    EXPECT_EQ(a.LignesEcrites(), a.LignesAEcrire());
    EXPECT_TRUE(TDossierTemp::Lit(a.NomFichierSauvegarde()) == octetsCopie());
    EXPECT_EQ(ctx().page(1).NbrePointsSauves, 50);
    EXPECT_FALSE(a.SauveEtatCourant());  // nothing new
    ctx().page(1).SetNmes(100);
  }
  // the ends handed to the window's thread find their writes taken in already
  std::lock_guard verrou(finsVerrou);
  EXPECT_EQ(fins.size(), 8u);
  for (auto& f : fins) f();
  EXPECT_FALSE(a.EnCours());
  // nothing left beside the file
  int fichiers = 0;
  for (const auto& e : std::filesystem::directory_iterator(dossiers().RepertoireTemp)) {
    (void)e;
    ++fichiers;
  }
  EXPECT_EQ(fichiers, 1);
  EXPECT_TRUE(dialoguesParDefaut().erreurs.empty());
}

// A write off the thread that fails (a folder stands at the file's name) says so when it ends, on the window's
// thread; the document is written by the next auto-save.
TEST_F(AutoSauvegarde, EcritureEnArrierePlanQuiEchoue) {
  a.Initialise(true);
  Document();
  a.lignesArrierePlan = 0;
  std::filesystem::create_directory(a.NomFichierSauvegarde());
  ASSERT_TRUE(a.SauveEtatCourant());
  a.Attends();
  ASSERT_EQ(dialoguesParDefaut().erreurs.size(), 1u);
  EXPECT_EQ(dialoguesParDefaut().erreurs[0], MsgErreurEcriture);
  EXPECT_EQ(ctx().page(1).NbrePointsSauves, 0);
  std::filesystem::remove(a.NomFichierSauvegarde());
  ASSERT_TRUE(a.SauveEtatCourant());
  a.Attends();
  EXPECT_TRUE(std::filesystem::is_regular_file(a.NomFichierSauvegarde()));
  EXPECT_EQ(ctx().page(1).NbrePointsSauves, 100);
  EXPECT_EQ(dialoguesParDefaut().erreurs.size(), 1u);
}

}  // namespace
