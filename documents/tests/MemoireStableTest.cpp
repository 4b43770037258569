// A long session compiles the same memo and writes the same report again and again (every F2, every report): the
// heap must stay flat, nothing kept per compilation.
#include <gtest/gtest.h>

#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/Reglages.h"
#include "calc/Definitions.h"
#include "data/Contexte.h"
#include "data/LignesLatex.h"
#include "data/TableGrandeurs.h"
#include "documents/GenerationLatex.h"
#include "formula/Compilation.h"
#include "OutilsDocument.h"

namespace fs = std::filesystem;

namespace {

size_t TasOccupe() { return mallinfo2().uordblks; }

TEST(MemoireStable, MemeMemoEtMemeRapportCentMilleFois) {
  ResetContexte();
  ASSERT_TRUE(AjoutePage());
  const TcodeGrandeur x = AjouteEssai("x", Variable, g_experimentale, "V");
  AjouteEssai("k", Constante, g_experimentale, "A");
  Tpage& p = ctx().page(1);
  p.SetNmes(8);
  for (int r = 0; r < 8; ++r) (*p.ValeurVar[x])[r] = 1 + 0.5 * r;
  p.ValeurConst[IndexNomGrandeur("k")] = 2;
  grandeur(x)->IncertCalcB->expression = "0.01*x+0.02";
  ASSERT_TRUE(CompileIncertitude(*grandeur(x)));
  // computed columns and constants, an uncertainty read by a formula, a column function, a previous row
  const std::vector<std::string> memo = {"P=x*k_mW", "r=u(P)/P", "s=sin(x)", "m=MOY(x)", "c=2*k", "q=x[i-1]"};
  const fs::path fichier = fs::temp_directory_path() / ("memoire_stable_" + std::to_string(::getpid()) + ".tex");
  std::string erreur;
  int tours = 0;
  auto tour = [&] {
    int pos = 0, lon = 0;
    ASSERT_TRUE(CompileDefinitions(memo, pos, lon)) << ctx().MessageErreur << " at " << pos;
    EnteteLatex("Rapport", "Moi", "");
    for (int k = 0; k < NbGrandeurs(); ++k) GrandeurVersLatex(k);
    FinLatex();
    // the file now and then: the disk would set the pace, not the memory
    if (++tours % 1000 == 0) ASSERT_TRUE(EcritFichierLatex(fichier.string(), &erreur)) << erreur;
  };
  // the first rounds fill what lives for the whole run (caches, the removed-quantity ring)
  for (int n = 0; n < 1000; ++n) tour();
  const size_t avant = TasOccupe();
  for (int n = 0; n < 100000; ++n) tour();
  const size_t apres = TasOccupe();
  fs::remove(fichier);
  // 100,000 rounds keeping even 8 bytes each would add 800 KB
  EXPECT_LT(apres, avant + 64 * 1024) << "avant " << avant << " apres " << apres;
}

}  // namespace
