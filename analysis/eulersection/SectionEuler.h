#pragma once
// The Euler window's section of a document ("EULER"), as a plain record: its axes, its place in the manual layout
// and its model lines, read and written here without any widget. The window fills the record before writing and
// applies what a read gave afterwards.
//
// A document is outside input: indices, worlds and enumerations are taken only within their ranges (otherwise the
// element or line is left out and the window keeps its current value), and nothing here ever stops the load.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "documents/FenetresDocument.h"

class TFichierTexte;

namespace sectioneuler {

constexpr int NbreOrdonnees = 6;
constexpr int NbreMondes = 11;  // 0 horizontal, 1..10 vertical
// Ranges of the graph engine's enumerations kept as integers: Tligne, Tmotif, Tgraduation.
constexpr int NbreLignes = 4, NbreMotifs = 17, NbreGraduations = 5;

// One ordinate setting. The numbers are those a document gave (absent: keep the current value).
struct Tordonnee {
  std::string nomX, nomY;
  std::optional<int> Ligne, Motif, monde;
  std::optional<int32_t> couleur;
  std::optional<uint32_t> trace;  // the 16-bit trace code of the kvx documents
  bool operator==(const Tordonnee&) const = default;
};

struct TsectionEuler {
  std::array<Tordonnee, NbreOrdonnees + 1> ordonnee;  // 1..6
  std::array<std::optional<int>, NbreMondes> graduation;
  std::array<std::optional<bool>, NbreMondes> zero, inverse;
  // kv3 "FENETRE": written when set; read, it switches the program to the manual layout
  std::optional<TplaceFenetre> place;
  // The model memo: written when the model is defined; read, modeleLu tells that the document had one.
  bool modeleDefini = false, modeleLu = false;
  std::vector<std::string> modele;
  // kvx "OPTIONS"
  std::optional<uint32_t> OptGraphe, OptModele;
  std::optional<bool> Ellipse, CouleurVitesseImposee;
  std::optional<int> ReperePage;
  std::optional<double> MaxiTemps, MiniTemps;
  std::optional<bool> SuperPage, UseDefault;
};

// kv3: the sub-sections after the section line ("&1 X", its name, "&1 Y", its name, "&5 FENETRE" and five
// integers, "&n MODELE" and the memo's n lines). Names and model lines in the program's 8-bit table, so that
// Δ, τ or ω come back as written.
void EcritSection(TFichierTexte& f, const TsectionEuler& s);
// From f.LigneLue on, while lines begin with "&"; leaves f.LigneLue on the first line that does not.
void LitSection(TFichierTexte& f, TsectionEuler& s);

// A place read from a document fitted to the area (largeur x hauteur) that holds the window: the state kept only
// when 0, 1 or 2, the size within the area (at least 100 x 80), the corner moved so that the window lies inside.
TplaceFenetre BornePlace(const TplaceFenetre& p, int largeur, int hauteur);

// The model memo as the one text of the kvx element "MODELE" (lines apart by a carriage return; a line holding a
// blank, a control character or a double quote quoted; an empty line written as nothing) and back. Empty lines do
// not come back.
std::string TexteModele(const std::vector<std::string>& lignes);
std::vector<std::string> LignesModele(std::string_view texte);

}  // namespace sectioneuler
