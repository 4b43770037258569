/*
 * Transfers extracts of WAV files into the global document and checks what arrives there:
 * quantities, page, comment, times and samples. TvecteurSon reads the file, TransfereSon writes to
 * ctx(), and the outcome comes back as an issue with a message. Sample values are compared with an
 * independent reading by Python, which the tests need at run time. The refusals must leave the
 * document as it was, so those cases also check the counts of pages and quantities. Since ctx() is
 * shared by the whole process, it is reset before each test and again between the cases of a
 * table.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "OutilsDocument.h"
#include "OutilsSon.h"
#include "acquisition/son/TransfertSon.h"
#include "base/Services.h"
#include "data/Contexte.h"
#include "data/Page.h"
#include "fileio/Wav.h"

using namespace son;

namespace {
// Gives each test an empty document and short access to what a transfer wrote in it.
class TransfertSon : public ::testing::Test {
protected:
  void SetUp() override { ResetContexte(); }
  static TvecteurSon Lu(const std::string& nom) {
    TvecteurSon v;
    v.lit(Son(nom));
    return v;
  }
  static std::string Nom(int code) { return ctx().grandeurs[code]->nom; }
  // Pages count from 1, quantities and rows from 0: Valeur(2, 1, 0) is the first sample of the
  // first channel on the second page.
  static double Valeur(int page, int code, int ligne) {
    return (*ctx().pages[page]->ValeurVar[code])[static_cast<size_t>(ligne)];
  }
  // A document of one page of 3 rows with these quantities.
  static void Document(std::initializer_list<std::pair<const char*, TgenreCalcul>> grandeurs) {
    for (const auto& [nom, genre] : grandeurs) AjouteEssai(nom, Variable, genre);
    MajListesGrandeurs();
    ASSERT_TRUE(AjoutePage());
    ctx().pages[ctx().pageCourante]->SetNmes(3);
  }
};

// The WAV read by Python's wave module, every pas-th frame from debut as float32 per channel (numpy).
std::vector<float> Reference(const std::string& nom, int debut, int pas, int lignes) {
  // The script is passed between double quotes in the shell command, so its own strings use single
  // quotes. It takes the frames from d at step p, keeps n of them, and writes them row by row,
  // which leaves the channels interleaved.
  const std::string script =
      "import wave,sys,numpy as np\n"
      "w=wave.open(sys.argv[1]);c=w.getnchannels()\n"
      "a=np.frombuffer(w.readframes(w.getnframes()),dtype='<i2').reshape(-1,c)\n"
      "d,p,n=int(sys.argv[2]),int(sys.argv[3]),int(sys.argv[4])\n"
      "sys.stdout.buffer.write((a[d::p][:n]/32768.0).astype(np.float32).tobytes())\n";
  const std::string s = SortieCommande(std::string(VEX_PYTHON) + " -c \"" + script + "\" '" + nom + "' " +
                                       std::to_string(debut) + " " + std::to_string(pas) + " " + std::to_string(lignes));
  // Four bytes per float32. A failed command gives an empty text and so an empty vector, which the
  // callers must catch by its size before indexing.
  std::vector<float> v(s.size() / 4);
  std::memcpy(v.data(), s.data(), v.size() * 4);
  return v;
}
}  // namespace

TEST_F(TransfertSon, NewDocumentMonoAndStereoMatchPythonsWave) {
  // The two extracts of grand.wav exercise decimation. 0..2199999 needs step 4, since 3 would give
  // 14700 Hz, and yields 550000 rows; 1000..2098151 holds exactly 2097152 samples, so step 2 fills
  // 1048576 rows.
  struct Cas {
    const char* fichier;
    int debut, fin, pas;
    std::vector<std::string> noms;
    const char* commentaire;
  } cas[] = {
      {"mono16.wav", 0, 44099, 1, {"t", "s"}, "Acquisition à fech=44100 Hz"},
      {"mono16.wav", 100, 1099, 1, {"t", "s"}, "Acquisition à fech=44100 Hz"},
      {"grand.wav", 0, 2199999, 4, {"t", "sG", "sD"}, "Acquisition à fech=11025 Hz"},
      {"grand.wav", 1000, 2098151, 2, {"t", "sG", "sD"}, "Acquisition à fech=22050 Hz"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::string(c.fichier) + " " + std::to_string(c.debut));
    // Without it the quantities and page of the previous case would still be there and the counts
    // below would be wrong.
    ResetContexte();
    const TvecteurSon v = Lu(c.fichier);
    const Ttransfert r = TransfereSon(v, c.debut, c.fin, true);
    ASSERT_EQ(r.issue, TissueTransfert::Nouveau) << r.message;
    auto& x = ctx();
    ASSERT_EQ(x.NbGrandeurs, static_cast<int>(c.noms.size()));
    for (size_t k = 0; k < c.noms.size(); ++k) EXPECT_EQ(Nom(static_cast<int>(k)), c.noms[k]);
    EXPECT_EQ(x.grandeurs[0]->nomUnite(), "s");
    EXPECT_EQ(x.NbrePages, 1);
    EXPECT_EQ(x.pageCourante, 1);
    EXPECT_EQ(x.genreAcquisition, 7);
    EXPECT_TRUE(x.DonneesDejaTriees);
    EXPECT_EQ(x.pages[1]->CommentaireP, c.commentaire);
    // The last sample is included, hence the + 1: (1099 - 100) / 1 + 1 = 1000 rows.
    const int lignes = (c.fin - c.debut) / c.pas + 1;
    ASSERT_EQ(x.pages[1]->nmes(), lignes);
    // The first quantity is the time, the others are one channel each.
    const int canaux = static_cast<int>(c.noms.size()) - 1;
    const auto ref = Reference(Son(c.fichier), c.debut, c.pas, lignes);
    // Fatal on purpose: the loops below index ref without any other bound check.
    ASSERT_EQ(ref.size(), static_cast<size_t>(lignes * canaux));
    for (int i = 0; i < lignes; ++i) {
      // Time restarts at 0 whatever debut is, and counts source samples, not rows: at step 4, row
      // 3 is at 12 / 44100 s.
      ASSERT_NEAR(Valeur(1, 0, i), i * c.pas / 44100.0, 1e-12) << i;
      // Exact equality holds because a 16-bit sample over 32768 fits a float without rounding.
      for (int k = 0; k < canaux; ++k)
        ASSERT_EQ(Valeur(1, k + 1, i), ref[static_cast<size_t>(i * canaux + k)]) << i << " channel " << k;
    }
  }
}

// Existing quantities are filled by position, whatever their names: the first takes the time, the
// next ones the channels, and missing ones are created at the end. A stereo sound into x, y
// therefore writes the left channel to y and adds sD. Each slot that is taken must be measured
// (g_experimentale), otherwise the whole transfer is refused.
TEST_F(TransfertSon, OpenDocumentWritesOnlyExperimentalVariables) {
  struct Cas {
    const char* fichier;
    std::vector<std::pair<const char*, TgenreCalcul>> document;
    TissueTransfert issue;
    std::vector<std::string> nomsApres;
  } cas[] = {
      // the positional rule where the first quantities are measured
      {"stereo.wav", {{"x", g_experimentale}, {"y", g_experimentale}}, TissueTransfert::Ajoute, {"x", "y", "sD"}},
      {"stereo.wav", {{"x", g_experimentale}, {"y", g_experimentale}, {"z", g_experimentale}},
       TissueTransfert::Ajoute, {"x", "y", "z"}},
      {"mono16.wav", {{"t", g_experimentale}, {"u", g_experimentale}, {"v", g_fonction}},
       TissueTransfert::Ajoute, {"t", "u", "v"}},
      {"mono16.wav", {{"t", g_experimentale}}, TissueTransfert::Ajoute, {"t", "s"}},
      {"stereo.wav", {{"t", g_experimentale}}, TissueTransfert::Ajoute, {"t", "sG", "sD"}},
      // fewer measured quantities than channels, or a calculated one in their place: refused
      {"stereo.wav", {{"x", g_experimentale}, {"y", g_experimentale}, {"z", g_fonction}}, TissueTransfert::Refuse,
       {"x", "y", "z"}},
      {"mono16.wav", {{"t", g_experimentale}, {"u", g_fonction}}, TissueTransfert::Refuse, {"t", "u"}},
      {"mono16.wav", {{"t", g_fonction}, {"u", g_experimentale}}, TissueTransfert::Refuse, {"t", "u"}},
      {"stereo.wav", {{"x", g_experimentale}, {"sD", g_fonction}}, TissueTransfert::Refuse, {"x", "sD"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::string(c.fichier) + " " + std::to_string(c.document.size()) + " " + c.nomsApres.back());
    ResetContexte();
    for (const auto& [nom, genre] : c.document) AjouteEssai(nom, Variable, genre);
    MajListesGrandeurs();
    ASSERT_TRUE(AjoutePage());
    ctx().pages[1]->SetNmes(3);
    const TvecteurSon v = Lu(c.fichier);
    TNotifieurMemoire notices;
    // Put in place once the document is built, so that notices holds only what the transfer itself
    // sends.
    TServicePose pose(services().notifieur, static_cast<INotifieur*>(&notices));
    const Ttransfert r = TransfereSon(v, 0, v.NbrePoints() - 1, false);
    EXPECT_EQ(r.issue, c.issue) << r.message;
    ASSERT_EQ(ctx().NbGrandeurs, static_cast<int>(c.nomsApres.size()));
    for (size_t k = 0; k < c.nomsApres.size(); ++k) EXPECT_EQ(Nom(static_cast<int>(k)), c.nomsApres[k]);
    // A refusal changes nothing: same quantities, same single page with its 3 rows, and no
    // notification.
    if (c.issue == TissueTransfert::Refuse) {
      EXPECT_FALSE(r.message.empty());
      EXPECT_EQ(ctx().NbrePages, 1);
      EXPECT_EQ(ctx().pages[1]->nmes(), 3);
      EXPECT_TRUE(notices.recus.empty());
      continue;
    }
    EXPECT_EQ(ctx().NbrePages, 2);
    EXPECT_EQ(ctx().pageCourante, 2);
    EXPECT_EQ(ctx().pages[2]->nmes(), 44100);
    EXPECT_EQ(ctx().pages[2]->CommentaireP, "Acquisition à fech=44100 Hz");
    // Last row of the sound: the mono or left channel goes to quantity 1, and the right one,
    // valeurBis, to quantity 2.
    EXPECT_EQ(Valeur(2, 1, 44099), v.valeur[44099]);
    if (v.stereo) {
      EXPECT_EQ(Valeur(2, 2, 12345), v.valeurBis[12345]);
    }
    EXPECT_NEAR(Valeur(2, 0, 44099), 44099 / 44100.0, 1e-12);
    EXPECT_TRUE(ctx().ModifFichier);
    ASSERT_FALSE(notices.recus.empty());
    // The page update has to be the last notice sent, after the others if there are any.
    EXPECT_EQ(notices.recus.back().first, majPages);
  }
}

// The extract is short and would fit in any page, so the page limit alone causes the refusal. The
// last page keeping its 2 rows shows that it was not reused for the sound.
TEST_F(TransfertSon, FullDocumentRefusesAndKeepsItsPages) {
  ASSERT_TRUE(DocumentPlein());
  const TvecteurSon v = Lu("mono16.wav");
  const Ttransfert r = TransfereSon(v, 0, 999, false);
  EXPECT_EQ(r.issue, TissueTransfert::Refuse);
  EXPECT_EQ(r.message, "Nombre maximum de pages atteint : 32");
  EXPECT_EQ(ctx().NbrePages, MaxPages);
  EXPECT_EQ(ctx().pages[MaxPages]->nmes(), 2);
}

// One free place is left, but a mono sound needs two quantities, the time and s. The count staying
// at MaxGrandeurs - 1 shows that the time was not added before the refusal.
TEST_F(TransfertSon, NoRoomForTheSoundsQuantitiesRefuses) {
  // quantities typed but no page yet: the sound makes a new document beside them
  for (int k = 0; k < MaxGrandeurs - 1; ++k) AjouteEssai("g" + std::to_string(k), Variable);
  MajListesGrandeurs();
  const TvecteurSon v = Lu("mono16.wav");
  const Ttransfert r = TransfereSon(v, 0, v.NbrePoints() - 1, false);
  EXPECT_EQ(r.issue, TissueTransfert::Refuse);
  EXPECT_EQ(r.message, "Nombre maximum de grandeurs atteint");
  EXPECT_EQ(ctx().NbGrandeurs, MaxGrandeurs - 1);
  EXPECT_EQ(ctx().NbrePages, 0);
}
