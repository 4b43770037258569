// The Euler window's kv3 section is outside input: any lines must read into the record, with the place's fields
// and the names within their tables, and write back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "eulersection/SectionEuler.h"
#include "fileio/FichierTexte.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) return 0;
  TFichierTexte f;
  f.OuvreTexte(std::string(reinterpret_cast<const char*>(data), size));
  std::string ligne;
  f.LitLigne(ligne);
  sectioneuler::TsectionEuler s;
  sectioneuler::LitSection(f, s);
  if (!f.LigneLue.empty() && f.LigneLue[0] == '&') std::abort();
  if (s.modele.size() > size) std::abort();
  s.modeleDefini = s.modeleLu;
  TFichierTexte sortie;
  sortie.OuvreEcritureMemoire();
  sectioneuler::EcritSection(sortie, s);
  (void)sortie.PrendTexte();
  (void)sectioneuler::LignesModele(sectioneuler::TexteModele(s.modele));
  return 0;
}
