// Counting files and CCD profiles from a buffer. First byte: bit 0 chooses the CCD profile, bit 1 adds the file to
// an open document of the reader's own quantities instead of opening it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Services.h"
#include "data/TableGrandeurs.h"
#include "documents/lecture/FichiersMesures.h"
#include "ContexteFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const TcontexteFuzz contexte;
  const bool eps = data[0] & 1, ajout = data[0] & 2;
  std::string octets(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (ajout) {
    AjouteGrandeurExp("a", Variable);
    AjouteGrandeurExp("b", Variable);
    if (!eps) {
      AjouteGrandeurExp("c", Constante);
      AjouteGrandeurExp("d", Constante);
    }
    AjoutePage();
    ctx().pages[1]->SetNmes(3);
  }
  if (eps) LitEps(octets, ajout);
  else LitCpt(octets, ajout);
  dialoguesParDefaut().informations.clear();
  return 0;
}
