// Document lines read through the line codec, and settings files through the INI codec.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fileio/Codec8.h"
#include "fileio/FichierTexte.h"
#include "fileio/Ini.h"

// Input starting with '[' goes through the INI codec, anything else through the line codec, whose
// typed readers take turns until the end of the text. Section names must survive writing and
// rereading, and each turn must leave valid UTF-8 in LigneLue, or the run aborts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string octets(reinterpret_cast<const char*>(data), size);
  if (!octets.empty() && octets[0] == '[') {
    TFichierIni ini;
    ini.ChargeTexte(octets);
    for (const auto& s : ini.Sections())
      for (const auto& c : ini.Cles(s)) LitReelIni(ini, s, c, 0);
    TFichierIni relu;
    relu.ChargeTexte(ini.Texte());
    if (relu.Sections() != ini.Sections()) std::abort();
    return 0;
  }
  TFichierTexte f;
  f.OuvreTexte(octets);
  f.VerifEnteteFichier();
  std::string ligne;
  for (int k = 0; !f.FinFichier; ++k) {
    switch (k % 5) {
      case 0: f.LitLigne(ligne); break;
      case 1: f.LitLigneAnsi(ligne); break;
      case 2: {
        double x;
        f.LitReel(x);
        // Runs even when the read before it has just reached the end, so the default is tried
        // there too.
        f.LitReelDefaut(1);
        break;
      }
      case 3: f.LitCouleur(0); break;
      default: f.LitBooleen(); break;
    }
    if (!EstUtf8Valide(f.LigneLue)) std::abort();
    NbreItemSection(f.LigneLue);
    isCommentaire(f.LigneLue);
    // what is read can be written again
    std::size_t perdus = 0;
    // Losses are accepted here: perdus is never checked.
    EncodeAnsi(f.LigneLue, &perdus);
    EncodeCp1252(f.LigneLue, &perdus);
  }
  f.Abandonne();
  return 0;
}
