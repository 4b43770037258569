// Spreadsheet texts written by LibreOffice Calc (data/tableur/gen_tableur.py): each opens into the numbers Python's
// csv module reads from it, with the names and units the header rules give.
#include "EchangeTest.h"

namespace {

const std::string Dossier = std::string(VEX_SOURCE_DIR) + "/documents/tests/data/tableur/";

TEST_F(Echange, FeuillesDeCalculDeReference) {
  for (const char* nom : {"fr_pv_utf8.csv", "fr_pv_cp1252.csv", "en_v_utf8.csv", "en_v_cp1252.csv",
                          "fr_tab_utf8.txt", "fr_tab_cp1252.txt"}) {
    SCOPED_TRACE(nom);
    RazDonnees();
    ASSERT_TRUE(e.ImporteFichierTableur(Dossier + nom));
    EXPECT_EQ(Noms(), (std::vector<std::string>{"Temprature", "U", "note", "jour"}));
    EXPECT_EQ(Gr("Temprature").nomUnite(), "°C");
    EXPECT_EQ(Gr("U").nomUnite(), "V");
    EXPECT_EQ(Gr("jour").FormatU, fDate);
    const auto attendu = ValeursAttendues(Dossier + nom + ".attendu");
    ASSERT_EQ(ctx().page(1).nmes(), static_cast<int>(attendu.size()));
    for (size_t r = 0; r < attendu.size(); ++r)
      for (size_t k = 0; k < attendu[r].size(); ++k) {
        const double v = (*ctx().page(1).ValeurVar[static_cast<int>(k)])[r];
        if (std::isnan(attendu[r][k])) EXPECT_TRUE(std::isnan(v)) << r << " " << k;
        else EXPECT_DOUBLE_EQ(v, attendu[r][k]) << r << " " << k;
      }
  }
}

}  // namespace
