#pragma once
// What the light intensity window computes on a picture without drawing: the measurement line and its kind, the
// scale read from the edits, the profile along the line averaged over a band of lines, and the table handed to the
// document. The picture is a plain RGB buffer so that tests and the fuzz target drive it without a window.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "acquisition/intensite/calcul/VecteurOptique.h"

namespace optique {

// A point in picture pixels.
struct TpointI {
  int x = 0, y = 0;
  bool operator==(const TpointI&) const = default;
};

// Three bytes a pixel (red, green, blue), rows ligne bytes apart.
struct TimageRGB {
  const uint8_t* pixels = nullptr;
  int largeur = 0, hauteur = 0;
  ptrdiff_t ligne = 0;
};

// Horizontal, vertical, oblique closer to horizontal, oblique closer to vertical.
enum class Taxe { aX, aY, apX, apY };
struct TaxeMesure {
  Taxe axe = Taxe::aX;
  double Pente = 0;    // (O.y - D.y) / (O.x - D.x) of an oblique line
  double invCosa = 1;  // length along the line per step along its main axis
};
TaxeMesure ClasseAxe(TpointI O, TpointI D);

enum class TtypeEchelle { Echelle, Pixel, Index };
// Settings "Luminance": 0 sum, 1 largest, 2 middle of largest and smallest, 3 and more the weighted sum.
enum TcalculLuminance { cSomme = 0, cMaxi = 1, cMinMax = 2 };
double Luminance(int calcul, int r, int g, int b);

// The scale and gamma as the edits give them, in metres.
struct Techelle {
  double origineEchelle = 0;
  double longueurRef = 1;
  double coeffUnite = 1;
  double Gamma = 1;
  bool origineIncorrecte = false;  // the origin edit goes back to "0"
  bool longueurIncorrecte = false;  // the length edit goes back to "10"
};
// unite: index of "m", "mm", "µm", "nm". Unreadable gamma gives 1; an unreadable origin 0; an unreadable length one
// unit.
Techelle LitEchelle(TtypeEchelle type, int unite, std::string_view echelle, std::string_view origine,
                    std::string_view gamma);

// Metres (or indices) per picture pixel along the scale: "Echelle" the scale's length over its segment, "Pixel" the
// typed pixel size, "Index" 1.
double PixelEchelle(TtypeEchelle type, double longueurRef, TpointI echelleO, TpointI echelleA);

struct TparamProfil {
  TpointI O, D;                  // measurement position and direction
  TpointI echelleO, echelleA;    // scale points
  TtypeEchelle type = TtypeEchelle::Index;
  Techelle echelle;
  int moyenneI = 0;              // 2 moyenneI + 1 lines averaged (0..128)
  int calculLuminance = cMaxi;
};

struct TprofilOptique {
  grapheu::TvecteurOptique Intensite, Position, rouge, vert, bleu;
  int Debut = 0, Fin = 0;
  double pixel = 1;  // abscissa step per index
  TaxeMesure axe;
  // Empty profiles have Debut = Fin.
  bool Vide() const { return Debut >= Fin; }
};

// The whole profile of the picture along the line (p is the reused storage: it is never reallocated). Pixels
// outside the picture are never read: one met by a band line sets what was summed for that index to 0, and the
// later lines of the band are still added.
void CalculeProfil(const TimageRGB& image, const TparamProfil& param, TprofilOptique& p);

// The table handed to the document: sender line, symbols, units, meanings, one row per index, and "&1 FICHIER"
// with the picture's file when it has one. Components in the order B, R, G, L, only those switched on.
struct TcomposantesOptique {
  bool bleu = false, rouge = false, vert = false, luminance = true;
};
std::string TexteTransfertOptique(std::string_view programme, const TprofilOptique& p, TcomposantesOptique c,
                                  TtypeEchelle type, std::string_view nomFichier);

}  // namespace optique
