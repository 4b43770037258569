// Delimited texts: any bytes split without fault, and what is split and joined again splits the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "text/TexteDelimite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const char separateur = static_cast<char>(data[0]);
  if (separateur == '"') return 0;  // a quote cannot separate quoted items
  const std::string texte(reinterpret_cast<const char*>(data) + 1, size - 1);
  const auto items = ListeDelimitee(texte, separateur);
  if (ListeDelimitee(TexteDelimite(items, separateur), separateur) != items) std::abort();
  return 0;
}
