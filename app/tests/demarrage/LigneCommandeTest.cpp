/*
 * Runs a table of argument lists through AnalyseLigneCommande and checks the file name, the
 * further-instance flag and the options visibility that come back. Arguments that are not exact
 * switches are joined with single spaces, so a path the shell split at a space becomes one name
 * again.
 */
#include <gtest/gtest.h>

#include "app/demarrage/LigneCommande.h"

namespace {

TEST(LigneCommande, ArgumentsToFileFurtherInstanceAndOptions) {
  struct Cas {
    std::vector<std::string> arguments;
    const char* fichier;
    // With no argument these are false and true; among these rows only an N switch changes the
    // first, and only O followed by a minus the second.
    bool autreInstance, optionsVisibles;
  } cas[] = {
      {{}, "", false, true},
      {{"a", "b"}, "a b", false, true},
      {{"/home/élève/mes", "essais.kv3"}, "/home/élève/mes essais.kv3", false, true},
      {{"/N"}, "", true, true},
      {{"/n"}, "", true, true},
      {{"-N", "x.kv3"}, "x.kv3", true, true},
      {{"/Nx"}, "/Nx", false, true},  // not a switch: a piece of the name
      {{"/O-"}, "", false, false},
      {{"-o-"}, "", false, false},
      {{"/O"}, "", false, true},
      {{"/O+"}, "", false, true},
      {{"/Ox"}, "/Ox", false, true},
      {{"/N+"}, "/N+", false, true},
      {{"/Optique/tp.kv3"}, "/Optique/tp.kv3", false, true},
      {{"-", "/", "O"}, "- / O", false, true},
      {{"/O-", "/O+"}, "", false, false},  // the first switch of the letter decides
      {{"a", "/N", "b", "/O-"}, "a b", true, false},
      {{"", "a"}, "a", false, true},
  };
  for (const auto& c : cas) {
    const TligneCommande l = AnalyseLigneCommande(c.arguments);
    std::string texte;
    // Brackets keep empty arguments visible in a failure message: the last row prints as [][a].
    for (const auto& a : c.arguments) texte += "[" + a + "]";
    EXPECT_EQ(l.fichier, c.fichier) << texte;
    EXPECT_EQ(l.autreInstance, c.autreInstance) << texte;
    EXPECT_EQ(l.optionsVisibles, c.optionsVisibles) << texte;
  }
}

}  // namespace
