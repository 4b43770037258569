// Whole kv3 documents from a buffer. First byte even: read into an empty document, then written again. Odd:
// merged into a small open document, then its calculations imported (the merge dialog answers by the byte).
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Services.h"
#include "data/TableGrandeurs.h"
#include "documents/FenetresDocument.h"
#include "documents/kv3/FichierKv3.h"
#include "fileio/FichierTexte.h"
#include "ContexteFuzz.h"

namespace {
// A window that takes its sub-sections as the contract says.
struct Fenetre : ISectionFenetre {
  bool AEcrire() const override { return true; }
  void EcritConfig(TFichierTexte& f) override { f.EcritLigne("&0 X"); }
  void LitConfig(TFichierTexte& f) override {
    std::string l;
    while (!f.LigneLue.empty() && f.LigneLue[0] == '&') {
      for (int n = NbreItemSection(f.LigneLue); n > 0 && !f.FinFichier; --n) f.LitLigne(l);
      f.LitLigne(l);
    }
  }
};
// The quantities window reads its place as the program does.
struct FenetreTxt : Fenetre {
  void LitConfig(TFichierTexte& f) override { (void)LitPlaceFenetre(f); }
};
Fenetre fenetres[6];
FenetreTxt fenetreTxt;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const TcontexteFuzz contexte;
  SetTextesDocument(nullptr);
  SetGrapheVariabDocument(nullptr);
  for (int s = 0; s < 6; ++s) EnregistreSectionFenetre(static_cast<TsectionFenetre>(s), &fenetres[s]);
  EnregistreSectionFenetre(TsectionFenetre::FenetreTxt, &fenetreTxt);
  const uint8_t mode = data[0];
  std::string octets(reinterpret_cast<const char*>(data) + 1, size - 1);
  TFichierTexte f;
  if (mode % 2 == 0) {
    f.OuvreTexte(octets);
    LitFichierKv3(f);
    // what was read can be written (to nowhere: the write is dropped)
    TFichierTexte sortie;
    sortie.OuvreEcriture("/nonexistent-vexmetra-fuzz/x.kv3");
    EcritFichierKv3(sortie, "/nonexistent-vexmetra-fuzz/x.kv3", TsauvegardeKv3::Copie);
    return 0;
  }
  AjouteGrandeurExp("t", Variable);
  AjouteGrandeurExp("x", Variable);
  AjouteGrandeurExp("c", Constante);
  AjoutePage();
  ctx().pages[1]->SetNmes(3);
  textesDocument().SetMemoGrandeurs({"y=2*x"});
  const auto reponse = static_cast<TreponseFusion>((mode >> 1) % 3);
  SetDialogueFusion([&](const std::string&, const std::vector<std::string>& noms, std::string& choisi) {
    if (!noms.empty()) choisi = noms[(mode >> 3) % noms.size()];
    return reponse;
  });
  f.OuvreTexte(octets);
  AjouteFichierKv3(f, "fuzz.kv3");
  f.OuvreTexte(octets);
  LitCalculKv3(f);
  SetDialogueFusion({});
  return 0;
}
