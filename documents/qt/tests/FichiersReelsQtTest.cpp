// Logger files and VOTables as programs and services write them (the shared real files) open into what
// ElementTree and astropy read from them.
#include <string>

#include "documents/qt/FichierVOTable.h"
#include "documents/qt/FichierVernier.h"
#include "documents/tests/EchangeTest.h"
#include "documents/tests/FichiersReels.h"

namespace {

class FichiersReelsQt : public Echange {
protected:
  void SetUp() override {
    Echange::SetUp();
    dialogues().informations.clear();
    dialogues().erreurs.clear();
  }
};

TEST_F(FichiersReelsQt, LoggerFilesKeepTheirUnitsAndNameTheirQuantities) {
  for (const char* fichier : {"cmbl/olp_example2.cmbl", "cmbl/lpdv_acceleratingcar.cmbl"}) {
    RazDonnees();
    textes().memoGrandeurs.clear();
    ASSERT_TRUE(LitFichierVernier(reels::Chemin(fichier))) << fichier << ": " << ctx().MessageLecture;
    reels::ExpectDocument(fichier);
  }
}

TEST_F(FichiersReelsQt, VOTablesOfTwoServices) {
  for (const char* fichier : {"votable/imcce_3552_coordtype1-rplane1.xml", "votable/vot_vizier_afgl2591_iram.xml"}) {
    RazDonnees();
    ASSERT_TRUE(LitFichierVOTable(reels::Chemin(fichier))) << fichier << ": " << ctx().MessageLecture;
    reels::ExpectDocument(fichier);
  }
}

}  // namespace
