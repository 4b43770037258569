#pragma once
// The command line of the program: the file it opens, whether a further instance is wanted, whether the Options
// menu shows. Switches are exact tokens ("/N", "/O", "/O+", "/O-", the same with '-', the letter in either case);
// every other argument ("/home/..." too) is a piece of the file name, the pieces joined with one blank, so that a
// path the shell split at its blanks is whole again.
#include <string>
#include <vector>

struct TligneCommande {
  std::string fichier;
  bool autreInstance = false;
  bool optionsVisibles = true;
};

// arguments: without the program's name.
TligneCommande AnalyseLigneCommande(const std::vector<std::string>& arguments);
