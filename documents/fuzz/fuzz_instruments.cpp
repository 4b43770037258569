// Instrument tables from a buffer. First byte: bit 0 adds the table as a page of an open document (its quantities
// named as the generic tables and the multi-run exports name theirs) instead of opening it, bit 1 sets the
// multi-run flag.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Services.h"
#include "data/TableGrandeurs.h"
#include "documents/lecture/FichiersInstruments.h"
#include "ContexteFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const TcontexteFuzz contexte;
  const bool ajout = data[0] & 1, pasco = data[0] & 2;
  const std::string octets(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (ajout) {
    for (const char* nom : {"t", "U", "d"}) AjouteGrandeurExp(nom, Variable);
    MajListesGrandeurs();
    AjoutePage();
    ctx().pages[1]->SetNmes(3);
  }
  LitCsv(octets, !ajout, pasco);
  dialoguesParDefaut().informations.clear();
  return 0;
}
