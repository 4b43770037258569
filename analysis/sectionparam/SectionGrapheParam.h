#pragma once
// The parameters graph's section of a kv3 document ("GRAPHE CONST") and its kvx element ("GrapheP"), as a plain
// record: the window fills it with its current state, the readers change what the document holds, the window
// applies it. A document is outside input: counts, indexes and enumerations are checked, a line that does not read
// keeps the value it would have replaced, and nothing here stops the load.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TFichierTexte;

namespace sectiongp {

constexpr int NbreOrdonnees = 6;
constexpr int NbreMondes = 11;  // 0 abscissa, 1..10 ordinates
// Ranges of the engine's enumerations kept as integers: Tligne, Tmotif, Tgraduation; the trace and model-option
// sets as bits.
constexpr int NbreLignes = 4, NbreMotifs = 17, NbreGraduations = 5;
constexpr uint32_t MasqueTrace = (1u << 14) - 1, MasqueOptionGraphe = (1u << 8) - 1, MasqueOptionModele = 7;
constexpr int TraceSonagramme = 11;  // a bit the readers drop

struct Tordonnee {
  std::string nomX, nomY;
  int iMonde = 1;
  int Ligne = 0;  // Tligne
  int32_t couleur = 0;
  int Motif = 0;  // Tmotif
  uint32_t Trace = 1;  // bit k for Ttrace ordinal k
  bool operator==(const Tordonnee&) const = default;
};

// The window's place in the manual layout: state (0 normal, 1 minimized, 2 maximized), top, left, width, height.
struct Tplace {
  int etat = 0, haut = 0, gauche = 0, largeur = 0, hauteur = 0;
  bool operator==(const Tplace&) const = default;
};

struct TsectionGrapheParam {
  int NbreOrdonnee = 1;                               // writer: settings 1..n are written
  std::array<Tordonnee, NbreOrdonnees + 1> ordonnee;  // 1..6
  std::array<int, NbreMondes> Graduation{};           // Tgraduation of each world
  std::array<bool, NbreMondes> zeroInclus{};
  uint32_t OptionGraphe = 0, OptionModele = 0;
  bool useDefault = false;
  // The model editor's lines (the kvx element carries them; the kv3 document has its own section).
  std::vector<std::string> modele;
  // writer: the model element is written (a global model exists or the editor holds lines)
  bool avecModele = false;
  // writer: the place is written (manual layout); reader: the place read, if any
  std::optional<Tplace> place;
};

// The kv3 lines after the section's header: "&n X", "&n Y", "&n MONDE" lists and the "FENETRE" block.
void EcritSection(TFichierTexte& f, const TsectionGrapheParam& s);
// Reads from f.LigneLue while lines begin with "&"; returns with f.LigneLue on the first line that does not (or
// at the end of the file). Lists of more than six keep the first six.
void LitSection(TFichierTexte& f, TsectionGrapheParam& s);

}  // namespace sectiongp
