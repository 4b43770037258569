// A spreadsheet text file from a buffer: signature and encoding detection (UTF-8, UTF-16, Windows-1252, the
// 16-bit spectrometer export), then the table read as a new document.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Services.h"
#include "data/TableGrandeurs.h"
#include "documents/echange/Echange.h"
#include "text/Dossiers.h"
#include "ContexteFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TcontexteFuzz contexte;
  dossiers().NomFichierIni.clear();
  hoteEchange() = {};
  TechangeTableau e;
  e.DefinitTexte(DecodeTexteTableur(std::string_view(reinterpret_cast<const char*>(data), size)));
  e.LitDonnees();
  dialoguesParDefaut().informations.clear();
  return 0;
}
