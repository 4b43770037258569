// Oscilloscope waveforms in HDF5 (data/hdf5/gen_hdf5.py, written by h5py): the time base and the voltages against
// the rows numpy computes, the step that keeps fewer than 65,536 rows, the origin rules, and the files refused.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Kv3Test.h"
#include "documents/lecture/FichiersInstruments.h"
#include "documents/MessagesDocuments.h"

namespace {

const std::string Dossier = DossierDonnees + "hdf5/";

class Hdf5 : public Kv3 {
protected:
  void SetUp() override {
    Kv3::SetUp();
    dialogues().informations.clear();
  }
  // Emptying the document first lets one test open several files in a row, since what a previous
  // file left would otherwise add to the counts checked afterwards.
  static bool Ouvre(const std::string& fichier) {
    RazDonnees();
    return LitFichierHdf5(Dossier + fichier);
  }
  // The page against "<file>.attendu": the row count, then rows "i t V1 V2 ...".
  static void ExpectPage(const std::string& fichier) {
    std::ifstream f(Dossier + fichier + ".attendu");
    int lignes = 0, pas = 0;
    f >> lignes >> pas;
    ASSERT_EQ(P(1).nmes(), lignes);
    std::string ligne;
    // The two numbers are read with >>, which stops before the line end, so this call finishes the
    // header line and the loop starts on the first row.
    std::getline(f, ligne);
    while (std::getline(f, ligne)) {
      std::istringstream l(ligne);
      int i;
      l >> i;
      double v;
      // The position of a value in the row is the code of its quantity, time being 0. Each row
      // carries its own index i, so the reference may list only some of the page's rows.
      for (int code = 0; l >> v; ++code)
        EXPECT_NEAR((*P(1).ValeurVar[code])[static_cast<std::size_t>(i)], v, 1e-12 * std::max(1.0, std::fabs(v)))
            << fichier << " row " << i << " code " << code;
    }
  }
};

TEST_F(Hdf5, ChannelsGiveTimeAndVoltagesOnOnePage) {
  ASSERT_TRUE(Ouvre("deux_voies.h5"));
  ASSERT_EQ(ctx().NbGrandeurs, 3);
  EXPECT_EQ(G("t").nomUnite(), "s");
  EXPECT_EQ(G("t").FnomComplet, "temps");
  EXPECT_EQ(G("V1").nomUnite(), "V");
  EXPECT_EQ(G("V2").FnomComplet, "tension");
  EXPECT_EQ(ctx().NbrePages, 1);
  ExpectPage("deux_voies.h5");
}

TEST_F(Hdf5, StepKeepsFewerThan65536RowsAndOriginRules) {
  struct Cas {
    const char* fichier;
    int lignes;
  };
  // The step is the sample count div 65,536, plus 1: 65,535 gives 1 and keeps all rows, 65,536
  // gives 2 and keeps 32,768, and 1,000,000 gives 16 and keeps 62,500.
  for (const Cas c : {Cas{"pas_65535.h5", 65535}, {"pas_65536.h5", 32768}, {"pas_100000.h5", 50000},
                      {"pas_1000000.h5", 62500}, {"origine_disp.h5", 500}, {"origine_disp0.h5", 500},
                      {"origine_xorg.h5", 500}, {"cycle.h5", 300}, {"attributs.h5", 400}}) {
    SCOPED_TRACE(c.fichier);
    ASSERT_TRUE(Ouvre(c.fichier)) << ctx().MessageLecture;
    EXPECT_EQ(P(1).nmes(), c.lignes);
    ExpectPage(c.fichier);
    // Thinning a long record is normal reading, so the user gets no message about it.
    EXPECT_TRUE(dialogues().informations.empty());
  }
}

TEST_F(Hdf5, FilesWithoutWaveformAreRefusedQuietly) {
  const std::string texte = dossier / "texte.h5";
  std::ofstream(texte) << "Ceci n'est pas un fichier HDF5\n";
  // nothing of the library's own error printing reaches the standard error
  testing::internal::CaptureStderr();
  for (const std::string& chemin : {texte, Dossier + "sans_xinc.h5", Dossier + "absent.h5"}) {
    SCOPED_TRACE(chemin);
    RazDonnees();
    EXPECT_FALSE(LitFichierHdf5(chemin));
    EXPECT_EQ(ctx().MessageLecture, MsgDonneesIncorrectes);
  }
  // LitHdf5 takes the bytes themselves, so text and empty input are tried without a file on disk.
  EXPECT_FALSE(LitHdf5(std::string(100, 'x')));
  EXPECT_FALSE(LitHdf5({}));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(Hdf5, MoreDatasetsThanADocumentHoldsAreLeftOut) {
  ASSERT_TRUE(Ouvre("cent_voies.h5"));
  EXPECT_EQ(ctx().NbGrandeurs, 100);
  // Time takes one of the 100 places, which leaves 99 for voltages: V99 is the last one kept.
  EXPECT_EQ(G("V99").nomUnite(), "V");
  EXPECT_EQ((*P(1).ValeurVar[IndexNom("V99")])[0], 98);
  EXPECT_EQ(dialogues().informations, std::vector<std::string>{std::string(MsgTropDeColonnes)});
}

TEST_F(Hdf5, DatasetDeclaringABillionSamplesReadsOnlyThoseKept) {
  ASSERT_TRUE(Ouvre("milliard.h5"));
  // 10^9 div 65,536 + 1 = 15,259 is the step
  EXPECT_EQ(P(1).nmes(), 1000000000 / 15259);
  EXPECT_EQ(V(1, "V1", 0), 0.5);
  EXPECT_EQ(V(1, "V1", P(1).nmes() - 1), 0.5);
  EXPECT_NEAR(V(1, "t", 2), 2 * 15259 * 1e-9, 1e-18);
}

TEST_F(Hdf5, LibraryIsReadyOnce) {
  // The second call finds the library already loaded and must still answer true.
  EXPECT_TRUE(ChargeHdf5());
  EXPECT_TRUE(ChargeHdf5());
}

}  // namespace
