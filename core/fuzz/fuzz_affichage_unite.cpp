// Display of any unit the arithmetic can produce: exponents, parts, kinds and flags from the bytes, then every
// text routine. Only the unit error may leave NomAff; the value texts never raise.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "units/AffichageUnite.h"
#include "units/Unite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // 7 + 6 exponents, power, kind, flags, display power, then a double, then the unit text
  constexpr size_t entete = 13 + 4 + sizeof(double);
  if (size < entete) return 0;
  Tunite u;
  u.SetNomUnite(std::string_view(reinterpret_cast<const char*>(data + entete), size - entete));
  for (int i = 0; i < NbreDimension; ++i) u.Dimension[i] = static_cast<int8_t>(data[i]);
  for (int i = 0; i < NbreDimensionPart; ++i) u.DimensionPart[i] = static_cast<int8_t>(data[7 + i]);
  u.puissance = static_cast<int8_t>(data[13]);
  u.sansDim = static_cast<TuniteSansDim>(data[14] % 6);
  const uint8_t f = data[15];
  u.Correct = f & 1;
  u.UniteDonnee = f & 2;
  u.UniteImposee = f & 4;
  u.isCelsius = f & 8;
  u.Adaptable = f & 16;
  u.FormatU = static_cast<TnombreFormat>((f >> 5) % 3);  // fDefaut, fExponent, fFixed
  const int p = static_cast<int8_t>(data[16]) * 3;
  double x;
  std::memcpy(&x, data + 17, sizeof x);
  u.nom = "x";

  try {
    Tunite v = u;
    v.NomAff(p);
  } catch (const EUniteError&) {
  }
  Tunite v = u;
  v.formatValeurEtUnite(x);
  for (TincertitudeAffichee incertitude : {incertSiDefinie, incertAjustee, incertAbsente}) {
    v = u;
    v.formatNomPrecisionUnite(x, x / 7, incertitude, p % 2 == 0);
  }
  v = u;
  v.FormatNomPenteUnite(x);
  v = u;
  v.UniteAxe(x);
  v = u;
  v.setRadianDegre();
  Tunite d, ux = u, uy;
  uy.SetNomUnite("m");
  d.UniteDerivee(ux, uy, data[14] % 4, (data[14] >> 2) % 4);
  Tunite t = u;
  t.VerifTaux(uy, ux);
  return 0;
}
