/*
 * Copies the window's settings between the struct and the ini file. Lit replaces each field,
 * falling back on a default for a missing key, and Ecrit stores them under the same keys, which
 * must therefore stay identical in both methods.
 */
#include "acquisition/intensite/calcul/ReglagesOptique.h"

#include <algorithm>

#include "fileio/Ini.h"

namespace optique {

namespace {
constexpr std::string_view Section = "Optique";
// Brings a number edited by hand back into range: Largeur 9 is read as 5. The clamp is done in
// long long, before the conversion to int.
int Entier(const TFichierIni& ini, std::string_view cle, int defaut, int mini, int maxi) {
  return static_cast<int>(std::clamp<long long>(ini.LitEntier(Section, cle, defaut), mini, maxi));
}
}  // namespace

void TreglagesOptique::Lit(const TFichierIni& ini) {
  Largeur = Entier(ini, "Largeur", 1, 1, 5);
  Echelle = ini.LitTexte(Section, "Echelle", "10");
  Luminance = Entier(ini, "Luminance", 1, 0, 3);
  Origine = ini.LitTexte(Section, "Origine", "0");
  Gamma = Entier(ini, "Gamma", 100, 100, 300);
  Unite = Entier(ini, "Unité", 2, 0, 3);
  TypeEchelle = Entier(ini, "TypeEchelle", 0, 0, 2);
  Moyenne = Entier(ini, "Moyenne", 0, 0, 128);
  FilterOpen = Entier(ini, "FilterOpen", 0, 0, 4);
  CouleurAngle = Entier(ini, "CouleurAngle", 0, 0, 0xFFFFFF);
}

// Luminance is left out, so saving does not set that key.
void TreglagesOptique::Ecrit(TFichierIni& ini) const {
  ini.EcritEntier(Section, "Largeur", Largeur);
  ini.EcritTexte(Section, "Echelle", Echelle);
  ini.EcritTexte(Section, "Origine", Origine);
  ini.EcritEntier(Section, "Gamma", Gamma);
  ini.EcritEntier(Section, "Unité", Unite);
  ini.EcritEntier(Section, "TypeEchelle", TypeEchelle);
  ini.EcritEntier(Section, "Moyenne", Moyenne);
  ini.EcritEntier(Section, "FilterOpen", FilterOpen);
  ini.EcritEntier(Section, "CouleurAngle", CouleurAngle);
}

}  // namespace optique
