// kvd documents and LAB object files from a buffer, each read into an empty document (the first byte chooses).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/Services.h"
#include "data/Contexte.h"
#include "documents/FenetresDocument.h"
#include "documents/lecture/FichiersAnciens.h"
#include "ContexteFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const TcontexteFuzz contexte;
  SetTextesDocument(nullptr);
  const std::string_view octets(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 0) LitKvd(octets);
  else LitLab(octets);
  dialoguesParDefaut().informations.clear();
  return 0;
}
