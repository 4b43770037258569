/*
 * Checks the text scans that run on a script before Python sees it: finding the import line and
 * its prefix, listing the module names that are assigned, and spotting a call to show(). The cases
 * are tables of lines with their expected results.
 */
#include <gtest/gtest.h>

#include "AnalysePython.h"

// A commented import is skipped, spaces and tabs around "as" are accepted, and a missing alias
// falls back to the module's own name. Without any import the prefix is still "Vexmetra.", with
// trouve false.
TEST(AnalysePython, LigneImport) {
  struct Cas {
    std::vector<std::string> lignes;
    std::string prefixe;
    bool trouve, etoile;
  } cas[] = {
      {{"#import Vexmetra as faux", "import Vexmetra"}, "Vexmetra.", true, false},
      {{"import Vexmetra as r", "r.k = 2"}, "r.", true, false},
      {{"import Vexmetra  as\tdonnees # base"}, "donnees.", true, false},
      {{"import Vexmetra # basique"}, "Vexmetra.", true, false},
      {{"from Vexmetra import *"}, "Vexmetra.", true, true},
      {{"import math", "print(1)"}, "Vexmetra.", false, false},
      {{"import Vexmetra as"}, "Vexmetra.", true, false},
      {{"import Vexmetra as λ"}, "λ.", true, false},
  };
  for (const Cas& c : cas) {
    const TimportPython r = VerifImportPython(c.lignes, "Vexmetra");
    EXPECT_EQ(r.prefixe, c.prefixe) << c.lignes[0];
    EXPECT_EQ(r.trouve, c.trouve) << c.lignes[0];
    EXPECT_EQ(r.etoile, c.etoile) << c.lignes[0];
  }
}

// The flag in each target is true for an indexed assignment, z[i] = 1, and false for a plain one,
// k = 2. Comparisons, reads and a prefix inside a longer word give no target, while += counts as
// an assignment.
TEST(AnalysePython, Affectations) {
  struct Cas {
    std::string ligne, prefixe;
    std::vector<TciblePython> cibles;
  } cas[] = {
      {"for i in range(0,N) : Vexmetra.z[i]=1", "Vexmetra.", {{"z", true}}},
      {" Vexmetra.z[i]=Vexmetra.x[i]+Vexmetra.y[i]", "Vexmetra.", {{"z", true}}},
      {"r.k = 2", "r.", {{"k", false}}},
      {"r.k = 2", "Vexmetra.", {}},
      {"if a == b :", "Vexmetra.", {}},
      {"if Vexmetra.a == 1 :", "Vexmetra.", {}},
      {"N=len(Vexmetra.t)", "Vexmetra.", {}},
      {"print(Vexmetra.z)", "Vexmetra.", {}},
      {"  Vexmetra.λ2[i] = 0", "Vexmetra.", {{"λ2", true}}},
      {"Vexmetra.k += 1", "Vexmetra.", {{"k", false}}},
      {"xVexmetra.k = 1", "Vexmetra.", {}},
      {"=", "Vexmetra.", {}},
      {"Vexmetra.z] = 1", "Vexmetra.", {}},
      {"", "Vexmetra.", {}},
  };
  for (const Cas& c : cas) EXPECT_EQ(CiblesPython({c.ligne}, c.prefixe), c.cibles) << c.ligne;
  // each name once, in the order of its first assignment
  EXPECT_EQ(CiblesPython({"Vexmetra.b = 1", "Vexmetra.a[0] = 1", "Vexmetra.b = 2"}, "Vexmetra."),
            (std::vector<TciblePython>{{"b", false}, {"a", true}}));
}

// The parentheses matter: naming show without calling it is not reported.
TEST(AnalysePython, Show) {
  EXPECT_TRUE(ContientShow({"import matplotlib.pyplot as plt", "plt.show()"}));
  EXPECT_FALSE(ContientShow({"plt.show"}));
}
