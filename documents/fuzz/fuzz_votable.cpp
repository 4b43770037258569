// VOTable files from a buffer, read into an empty document.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/Services.h"
#include "data/Contexte.h"
#include "documents/qt/FichierVOTable.h"
#include "ContexteFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TcontexteFuzz contexte;
  LitVOTable(std::string_view(reinterpret_cast<const char*>(data), size));
  dialoguesParDefaut().informations.clear();
  return 0;
}
