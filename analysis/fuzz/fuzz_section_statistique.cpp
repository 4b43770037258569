// The statistics window's section of a kv3 document is outside input: any lines must read into the record with a
// class mode from 0 to 4, and leave the reader on a line that does not begin with "&" (or at the end).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "calculstat/SectionStatistique.h"
#include "fileio/FichierTexte.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) return 0;
  TFichierTexte f;
  f.OuvreTexte(std::string(reinterpret_cast<const char*>(data), size));
  std::string l;
  f.LitLigne(l);
  TsectionStatistique s;
  LitSectionStatistique(f, s);
  if (!f.FinFichier && !f.LigneLue.empty() && f.LigneLue.front() == '&') std::abort();
  if (s.classe < 0 || s.classe > 4) std::abort();
  return 0;
}
