#pragma once
// One page's copy of the variables graph's settings: its ordinate settings, each world's graduation, zero,
// decibel floor and reversal, and the graph's options. The coordinates dialog edits it; the variables graph keeps
// one per page when settings follow the page, and copies it to and from its first graph.
#include <array>
#include <string>

#include "model/TypesGraphe.h"

class TgrapheVex;
class Tindicateur;

class TtransfertGraphe {
public:
  // Six settings of "Y" against "X" in world 1, joined points in the options' colours and markers; every world
  // linear, with zero, not reversed; no options.
  TtransfertGraphe();

  // Copies the graph's settings in.
  void AssignEntree(const TgrapheVex& Agraphe);
  // Applies them to the graph: a world keeps zero only when linear (the copy's own flag cleared too), is reversed
  // only without the orthonormal and same-zero options; the indicator also goes to the current page.
  void AssignSortie(TgrapheVex& Agraphe);

  std::array<Tgraduation, NbreMondes> Grad{};
  std::array<bool, NbreMondes> Zero{};
  std::array<double, NbreMondes> MinidB{};
  std::array<bool, NbreMondes> AxeInverse{};
  // entries 1..6
  std::array<TsetTrace, MaxOrdonnee + 1> Trace{};
  std::array<Tligne, MaxOrdonnee + 1> Ligne{};
  std::array<std::string, MaxOrdonnee + 1> nomX, nomY;
  std::array<TindiceMonde, MaxOrdonnee + 1> iMonde{};
  std::array<TColor, MaxOrdonnee + 1> Couleur{};
  std::array<TstylePen, MaxOrdonnee + 1> Style{};
  std::array<Tmotif, MaxOrdonnee + 1> Motif{};
  TsetOptionGraphe optionGr;
  TsetOptionModele optionModele;
  bool SuperposePage = false;
  double ZeroPolaire = 0;
  bool FilDeFer = false, UseDefault = false, UseDefaultX = false;
  int PasPoint = 1;
  bool AutoTick = true;
  Tindicateur* indicateur = nullptr;  // not owned
};
