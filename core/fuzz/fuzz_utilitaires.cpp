// Pasted lines, name lists, user-dirs.dirs files and the animation parameters of a document.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fileio/FichierTexte.h"
#include "text/Dossiers.h"
#include "text/ParamAnimation.h"
#include "text/StrListe.h"
#include "text/Utilitaires.h"

// Feeds one arbitrary byte string to the text helpers in turn and aborts when a checked property
// fails. Malformed bytes may change on the first decoding, but encoding that result and decoding
// it again must give the same code points. The input's size also picks the numeric arguments, so
// an input replays identically.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string octets(reinterpret_cast<const char*>(data), size);
  isLigneNumerique(octets);
  std::u32string u = VersUtf32(octets);
  std::string r;
  for (char32_t c : u) AjouteUtf8(r, c);
  if (VersUtf32(r) != u) std::abort();
  int n = static_cast<int>(size % 40);
  std::string a = AjusteLongueur(octets, n, U'µ');
  if (VersUtf32(a).size() != static_cast<size_t>(n)) std::abort();
  EnleveCte(octets);
  NbreOccurrences(octets, octets.substr(0, size % 5));
  std::string s = octets;
  SupprimeNonAscii(s);
  LitUserDirs(octets, "XDG_DOCUMENTS_DIR", "/home/eleve");

  TstrListe liste;
  // The bound is inclusive: an empty text gives one empty item, and "a\n" gives two, "a" and "".
  for (size_t d = 0, f; d <= octets.size(); d = f + 1) {
    f = octets.find('\n', d);
    if (f == std::string::npos) f = octets.size();
    liste.push_back(octets.substr(d, f - d));
  }
  for (const std::string& e : liste)
    if (EnleveCte(e) != SeparateurListe && liste.MyIndexOf(EnleveCte(e)) < 0) std::abort();

  TFichierTexte fichier;
  fichier.OuvreTexte(octets);
  TparamAnimation p;
  p.litFichier(fichier, static_cast<int>(size % 12));
  int pas = p.sliderMaxValue();
  if (pas < 2 || pas > PasSliderMax) std::abort();
  return 0;
}
