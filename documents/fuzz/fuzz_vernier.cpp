// Logger data files from a buffer. First byte: bit 0 reads it into a document that already has a page of the
// quantities a file may name, so that its data sets are added.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Services.h"
#include "data/TableGrandeurs.h"
#include "documents/qt/FichierVernier.h"
#include "ContexteFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const TcontexteFuzz contexte;
  if (data[0] & 1) {
    for (const char* nom : {"t", "x"}) AjouteGrandeurExp(nom, Variable);
    MajListesGrandeurs();
    AjoutePage();
    ctx().pages[1]->SetNmes(3);
  }
  LitVernier(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  dialoguesParDefaut().informations.clear();
  dialoguesParDefaut().erreurs.clear();
  return 0;
}
