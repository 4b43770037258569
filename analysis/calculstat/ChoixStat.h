#pragma once
// What the statistics window studies: the quantity (by name, the lasting choice) and the counts or frequencies
// variable, turned back into codes at each full recomputation, with the recognition of a table of values with
// counts; the refill of every page's statistics. Plain C++ over the document's context.
#include <string>

#include "data/Codes.h"
#include "stats/Statistique.h"

class Tpage;

// Counts test: every count within 1e-6 of a non-negative integer and the values pairwise different (a sort, so
// O(n log n)). Frequencies test: their sum within 0.01 of 1 or within 1 of 100.
bool TestEffectifs(const Tpage& page, TcodeGrandeur valeurs, TcodeGrandeur effectifs);
bool TestFrequences(const Tpage& page, TcodeGrandeur frequences);

class TchoixStat {
public:
  std::string NomStat, NomEffectif;
  TClasseStat classe = csAuto;  // the options dialog's class mode
  TcodeGrandeur indexStat = 1, indexEffectif = 0;
  // Across-pages statistics (one value per page) for a constant or a model parameter; kept sorted.
  TcalculStatistique StatGlb;
  TcalculStatistique* statCourante = nullptr;

  TchoixStat();
  // The studied quantity is a variable (its values are a page's rows).
  bool EstVariable() const;
  // Choice of the quantities at the start of a full recomputation; false when the document has no quantity.
  bool Choisit();
  // Every page's statistics filled again from the document.
  void RemplitPages();
  // One page's statistics, when the studied quantity is a variable and they hold no values yet.
  void RemplitPage(int numero);
  // The statistics shown for page `numero`: its own for a variable, StatGlb otherwise.
  TcalculStatistique* StatPage(int numero);
  // statCourante taken anew for the current page.
  void PrendStatCourante();

private:
  void RemplitUnePage(int numero);
};
