#pragma once
// The light intensity window's settings: section "Optique" of the user settings file.
#include <string>

class TFichierIni;

namespace optique {

struct TreglagesOptique {
  int Largeur = 1;             // overlay line width, 1..5
  std::string Echelle = "10";  // scale length text
  int Luminance = 1;           // luminance formula (read only)
  std::string Origine = "0";   // scale origin text
  int Gamma = 100;             // gamma x 100, 100..300
  int Unite = 2;               // "m", "mm", "µm", "nm"
  int TypeEchelle = 0;         // "Echelle", "Pixel", "Index"
  int Moyenne = 0;             // averaging half-width, 0..128
  int FilterOpen = 0;          // open dialog's filter
  int CouleurAngle = 0;        // overlay colour, 0xBBGGRR

  void Lit(const TFichierIni& ini);
  void Ecrit(TFichierIni& ini) const;
};

}  // namespace optique
