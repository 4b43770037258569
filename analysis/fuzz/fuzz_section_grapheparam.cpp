// The parameters graph's section of a kv3 document is outside input: any lines must read into the record with
// every world and setting kept within its table, and leave the reader on a line that does not begin with "&".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fileio/FichierTexte.h"
#include "sectionparam/SectionGrapheParam.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) return 0;
  TFichierTexte f;
  f.OuvreTexte(std::string(reinterpret_cast<const char*>(data), size));
  std::string l;
  f.LitLigneAnsi(l);
  sectiongp::TsectionGrapheParam s;
  sectiongp::LitSection(f, s);
  if (!f.FinFichier && !f.LigneLue.empty() && f.LigneLue.front() == '&') std::abort();
  for (int i = 1; i <= sectiongp::NbreOrdonnees; ++i)
    if (s.ordonnee[i].iMonde < 1 || s.ordonnee[i].iMonde >= sectiongp::NbreMondes) std::abort();
  // written again into memory
  TFichierTexte sortie;
  sortie.OuvreEcritureMemoire();
  s.NbreOrdonnee = 6;
  sectiongp::EcritSection(sortie, s);
  sortie.PrendTexte();
  return 0;
}
