// Files as instruments write them (the shared real files) open into what pandas and astropy read from them:
// oscilloscope exports of three makers, a spreadsheet CSV with a byte-order mark, a survey FITS spectrum.
#include <string>

#include "EchangeTest.h"
#include "FichiersReels.h"
#include "documents/lecture/FichiersInstruments.h"
#include "documents/lecture/FichiersMesures.h"

namespace {

class FichiersReels : public Echange {};

TEST_F(FichiersReels, InstrumentTablesReadAsTheReferenceReadsThem) {
  for (const char* fichier : {"csv/tds_V354_F0000CH1.CSV", "csv/tds2ch_PHYS471_ROD_PIEZO_1.csv",
                              "csv/tds_fft_PHYS471_TEK0000.CSV", "csv/tds_named_nmr_TEK0001.CSV",
                              "csv/rigol_kernspin_NewFile1.csv", "csv/rigol_modphys_Vpp1_NewFile1.csv",
                              "csv/lab_PHYS471_LASER_MEASURE.csv"}) {
    RazDonnees();
    ASSERT_TRUE(LitFichierCsv(reels::Chemin(fichier), true, false)) << fichier << ": " << ctx().MessageLecture;
    reels::ExpectDocument(fichier);
  }
}

TEST_F(FichiersReels, SurveySpectrumStoredAsRows) {
  const std::string fichier = "fits/lamost_spec-55862-B6212_sp06-003.fits";
  RazDonnees();
  ASSERT_TRUE(LitFichierFits(reels::Chemin(fichier))) << ctx().MessageLecture;
  reels::ExpectDocument(fichier);
}

}  // namespace
