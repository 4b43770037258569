// The Fourier window's kv3 section is outside input: any lines must read into the record with every setting in its
// range, the annotations read alone by the graph engine's form, and leave the reader on a line that does not begin
// with "&". The record is written again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Verifie.h"
#include "blocs/DessinsFourier.h"
#include "fileio/FichierTexte.h"
#include "model/GrapheVex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) return 0;
  static TgrapheVex* graphe = new TgrapheVex;
  TdessinsFourier dessins(*graphe);
  TFichierTexte f;
  f.OuvreTexte(std::string(reinterpret_cast<const char*>(data), size));
  std::string l;
  f.LitLigneAnsi(l);
  sectionfft::TsectionFourier s;
  sectionfft::LitSection(f, s, &dessins);
  if (!f.LigneLue.empty() && f.LigneLue.front() == '&') std::abort();
  VerifieSectionFourier(s);
  TFichierTexte sortie;
  sortie.OuvreEcritureMemoire();
  sectionfft::EcritSection(sortie, s, &dessins);
  (void)sortie.PrendTexte();
  // dropped for the next input
  graphe->Dessins.Clear();
  return 0;
}
