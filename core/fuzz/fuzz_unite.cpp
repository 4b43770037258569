// Unit texts come from files and from users: any bytes must leave a unit, valid or not, and nothing else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "units/Unite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // the first byte picks a power for the arithmetic; the rest is split in two texts at the first newline
  if (size == 0) return 0;
  const int n = static_cast<int8_t>(data[0]);
  std::string_view texte(reinterpret_cast<const char*>(data + 1), size - 1);
  const size_t nl = texte.find('\n');
  std::string_view texte2 = nl == std::string_view::npos ? std::string_view() : texte.substr(nl + 1);
  texte = texte.substr(0, nl);

  Tunite u, v;
  u.SetNomUnite(texte);
  v.SetNomUnite(texte2);
  if (!u.Correct && (u.puissance != 0 || u.coeffSI != 1)) abort();

  // the normalised text reads back as the same unit
  Tunite w;
  w.SetNomUnite(u.nomUnite());
  if (u.Correct != w.Correct) abort();
  if (u.Correct && (!UnitesIdentiques(u, w) || u.sansDim != w.sansDim || u.DimensionPart != w.DimensionPart)) abort();

  try {
    Tunite r;
    r.AdUnite('+', u, v);
    r.AdUnite('-', r, v);
    r.MulUnite('*', u, n);
    r.MulUnite('/', v, n);
    r.PuissUnite('*', n);
    r.PuissUnite('/', n);
    r.InverseUnite();
    r.VerifUniteEgale(u, v);
  } catch (const EUniteError&) {
  }
  return 0;
}
