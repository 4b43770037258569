#pragma once
// A host with no window: the lines it is given, the graph on x and y, the panel open, nothing shown.
#include <string>
#include <vector>

#include "fit/ModeleGlb.h"

class THoteModeleGlbNul : public IHoteModeleGlb {
public:
  std::vector<std::string> lignes;
  std::vector<std::string> LignesModele() override { return lignes; }
  void EcritLignesModele(const std::vector<std::string>& l) override { lignes = l; }
  void SelectionneErreur(int, int) override {}
  void MajBtnActif(bool) override {}
  void LabelErreur(const std::string&) override {}
  std::string AbscisseGraphe() override { return "x"; }
  std::string OrdonneeGraphe() override { return "y"; }
  void GrapheSelonModele(const std::string&, const std::string&) override {}
  void ModeleModifie() override {}
  void PageDesactivee(int) override {}
  bool PanneauOuvert() override { return true; }
  bool Manuel() override { return false; }
};
