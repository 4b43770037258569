/*
 * Reads and saves the table of universal constants as an INI file. LitConstantes tries the user's
 * folder, then the program's, through Lit, which builds a full list before handing it over.
 * SauveConstantes first refuses names that clash, then writes a new file. Reading does not fall
 * back on the built-in table: the caller learns from trouve that nothing was found.
 */
#include "app/options/Constantes.h"

#include <set>

#include "app/options/MessagesOptions.h"
#include "fileio/Ini.h"

namespace {
std::string Fichier(std::string repertoire) {
  if (!repertoire.empty() && repertoire.back() != '/') repertoire += '/';
  return repertoire + NomFichierConstantes;
}

// On failure constantes is left untouched, so LitConstantes can try the next folder with the same
// vector.
bool Lit(const std::string& nom, std::vector<TconstanteUniv>& constantes) {
  TFichierIni ini;
  if (!ini.Charge(nom)) return false;
  std::vector<TconstanteUniv> r;
  bool definie = false;
  for (const std::string& s : ini.Sections()) {
    r.push_back({s, ini.LitTexte(s, "hint"), ini.LitTexte(s, "valeur")});
    // One section with a definition is enough; sections without one stay in the list.
    definie = definie || !r.back().expr.empty();
  }
  if (!definie) return false;
  constantes = std::move(r);
  return true;
}
}  // namespace

const std::vector<TconstanteUniv>& ConstantesDefaut() {
  static const std::vector<TconstanteUniv> c = {
      {"g", "intensité de la pesanteur à Paris", "g=9.809_m/s2"},
      {"c", "vitesse de la lumière dans le vide", "c=299792458_m/s"},
      {"μ0", "perméabilité du vide", "μ0=4*π*1e-7_H/m"},
      {"ε0", "permittivité du vide", "ε0=8.85418782e-12_F/m"},
      {"kB", "constante de Boltzmann", "kB=1.38066e-23_J/K"},
      {"h", "constante de Planck", "h=6.62e-34_Js"},
      {"F", "constante de Faraday", "F=96485.309_C/mol"},
      {"e", "charge élémentaire", "e=1.60217733e-19_C"},
      {"Na", "constante d'Avogadro", "Na=6.022137e23_mol-1"},
      {"R", "constante des gaz parfaits", "R=8.314_J.mol-1.K-1"},
      {"jour", "jour exprimé en secondes", "jour=86400_s"},
      {"ua", "unité astronomique", "ua=149597870700_m"},
  };
  return c;
}

std::vector<TconstanteUniv> LitConstantes(const std::string& repertoireProgramme,
                                          const std::string& repertoireUtilisateur, bool& trouve) {
  std::vector<TconstanteUniv> r;
  trouve = (!repertoireUtilisateur.empty() && Lit(Fichier(repertoireUtilisateur), r)) ||
           (!repertoireProgramme.empty() && Lit(Fichier(repertoireProgramme), r));
  return r;
}

bool SauveConstantes(const std::string& repertoireUtilisateur, const std::vector<TconstanteUniv>& constantes,
                     std::string& erreur) {
  std::set<std::string> vus;
  // "e" and "E" fold to the same name: the second insert fails and the save stops before anything
  // is written.
  for (const TconstanteUniv& k : constantes)
    if (!vus.insert(PlieNomIni(k.titre)).second) {
      erreur = std::string(MsgConstantesCasse) + k.titre;
      return false;
    }
  // Starts empty, not from the old file, so constants removed from the table do not come back.
  TFichierIni ini;
  ini.DefinitNom(Fichier(repertoireUtilisateur));
  for (const TconstanteUniv& k : constantes) {
    ini.EcritTexte(k.titre, "hint", k.hint);
    ini.EcritTexte(k.titre, "valeur", k.expr);
  }
  std::string detail;
  // The empty test comes first: without a folder the name would be relative to the working
  // directory.
  if (repertoireUtilisateur.empty() || !ini.Sauve(&detail)) {
    erreur = std::string(MsgConstantesNonSauvees) + Fichier(repertoireUtilisateur);
    return false;
  }
  return true;
}
