// Typed numbers: any bytes must give a value or EGetFloatError, nothing else, with either decimal separator.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/Reglages.h"
#include "text/FormatNombre.h"
#include "text/LectureNombre.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // the first byte picks the separator and the number format of the cell
  reglages().SeparateurDecimal = (data[0] & 1) ? ',' : '.';
  const auto format = static_cast<TnombreFormat>((data[0] >> 1) % (fHexa + 1));
  std::string_view texte(reinterpret_cast<const char*>(data + 1), size - 1);
  double v = 0;
  try {
    v = GetFloat(texte);
    if (std::isinf(v)) std::abort();  // an infinite result is given as NaN
  } catch (const EGetFloatError&) {
  }
  try {
    v = GetFloatFormat(texte, format);
  } catch (const EGetFloatError&) {
  }
  FormatSelonGenre(format, data[0] >> 4, v);
  double lu = StrToFloatPoint(texte);
  if (std::isfinite(lu) && StrToFloatPoint(FloatToStrPoint(lu)) != lu) std::abort();
  LitNombrePrefixe(texte, lu);
  return 0;
}
