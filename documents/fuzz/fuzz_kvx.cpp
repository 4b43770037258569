// kvx documents from a buffer, read into an empty document with stub window hooks, then written again.
#include <QDomElement>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/Services.h"
#include "data/Contexte.h"
#include "documents/FenetresDocument.h"
#include "documents/qt/FichierKvx.h"
#include "ContexteFuzz.h"

namespace {
// A window that keeps what it was handed and writes it back.
struct Fenetre : ISectionFenetre {
  QDomElement lu;
  bool AEcrire() const override { return true; }
  void EcritConfig(TFichierTexte&) override {}
  void LitConfig(TFichierTexte&) override {}
  void EcritConfigXML(QDomElement& e) override {
    for (QDomNode n = lu.firstChild(); !n.isNull(); n = n.nextSibling()) e.appendChild(e.ownerDocument().importNode(n, true));
  }
  void LitConfigXML(const QDomElement& e) override { lu = e; }
};
Fenetre fenetres[6];
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TcontexteFuzz contexte;
  SetTextesDocument(nullptr);
  for (int s = 0; s < 6; ++s) {
    fenetres[s].lu = QDomElement();
    EnregistreSectionFenetre(static_cast<TsectionFenetre>(s), &fenetres[s]);
  }
  if (LitKvx(std::string_view(reinterpret_cast<const char*>(data), size))) EcritKvx(0);
  dialoguesParDefaut().informations.clear();
  return 0;
}
