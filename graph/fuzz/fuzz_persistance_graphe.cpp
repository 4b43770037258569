// The readers of the graph engine's pieces of a document: annotations and equivalences in their kv3 and kvx forms
// and the per-page settings, on any bytes; the annotations' placeholders are expanded as a drawing would.
#include <QDomDocument>
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/Contexte.h"
#include "fileio/FichierTexte.h"
#include "model/Dessin.h"
#include "model/GrapheVex.h"
#include "model/PersistanceGraphe.h"
#include "model/TransfertGraphe.h"
#include "xml/PersistanceXml.h"

namespace {

void Developpe(Tdessin& d) {
  d.TexteLoc = d.Texte;
  d.NumeroPage = d.NumPage;
  for (int i = 0; i < static_cast<int>(d.TexteLoc.size()); ++i) d.SetPourCent(i);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static TgrapheVex* g = new TgrapheVex;
  const int genre = data[0] % 5;
  const std::string texte(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string erreur;
  if (genre < 3) {
    TFichierTexte f;
    f.OuvreTexte(texte);
    std::string ligne;
    f.LitLigne(ligne);
    if (genre == 0) {
      Tdessin d(g);
      LoadDessin(f, d, &erreur);
      Developpe(d);
    } else if (genre == 1) {
      Tequivalence e(g);
      LoadEquivalence(f, e, &erreur);
    } else {
      TtransfertGraphe t;
      LitTransfert(f, t, nullptr, &erreur);
    }
    return 0;
  }
  QDomDocument doc;
  if (!doc.setContent(QByteArray::fromStdString(texte))) return 0;
  if (genre == 3) {
    Tdessin d(g);
    LoadDessinXML(doc.documentElement(), d);
    Developpe(d);
  } else {
    Tequivalence e(g);
    LoadEquivalenceXML(doc.documentElement(), e);
  }
  return 0;
}
