// The scans of a script read from a document: the import line and the assigned names.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "AnalysePython.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> lignes(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') lignes.emplace_back();
    else lignes.back() += static_cast<char>(data[i]);
  }
  const TimportPython import = VerifImportPython(lignes, "Vexmetra");
  CiblesPython(lignes, import.prefixe);
  CiblesPython(lignes, "r.");
  ContientShow(lignes);
  return 0;
}
