#pragma once
// The statistics window's section of a kv3 document ("STATISTIQUE"), as a plain record: the studied quantity and
// the counts variable by name, the curve options and the class mode, the window's place in the manual layout.
// The window fills the record with its current state before reading, so that what a section lacks keeps its
// state, and applies it afterwards.
//
// A document is outside input: a class mode that is not an integer from 0 to 4 is ignored, a place line that is
// not an integer leaves its field absent, and nothing here stops the load.
#include <array>
#include <optional>
#include <string>

#include "documents/FenetresDocument.h"

class TFichierTexte;

struct TsectionStatistique {
  std::string nomStat, nomEffectif;
  bool gauss = false, distribution = false, poisson = false, binomiale = false;
  int classe = 0;  // TClasseStat, 0..4
  // Writer: the place is written (manual layout) with these values.
  bool avecPlace = false;
  std::array<int, 5> place{};  // state, top, left, width, height
  // Reader: the place read, when a "FENETRE" sub-section came.
  std::optional<TplaceFenetre> placeLue;
};

void EcritSectionStatistique(TFichierTexte& f, const TsectionStatistique& s);
// From f.LigneLue (the first "&" line) while lines begin with "&"; leaves f.LigneLue on the first that does not.
void LitSectionStatistique(TFichierTexte& f, TsectionStatistique& s);
