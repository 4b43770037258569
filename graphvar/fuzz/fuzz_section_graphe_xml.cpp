// The variables graph's element of a kvx document is outside input: any XML must read into the record and the
// first graph with every index kept within its table.
#include <QDomDocument>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "blocs/BlocsGraphe.h"
#include "model/GrapheVex.h"
#include "sectionxml/SectionXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) return 0;
  QDomDocument doc;
  if (!doc.setContent(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)))) return 0;
  static TgrapheVex* graphe = new TgrapheVex;
  static TblocsGraphe::Ttransferts transferts;
  TblocsGraphe blocs({nullptr, graphe, nullptr, nullptr}, transferts, nullptr);
  sectiongv::TsectionGrapheVar s;
  sectiongv::LitSectionXml(doc.documentElement(), s, &blocs);
  for (int i = 1; i <= sectiongv::NbreOrdonnees; ++i) {
    const auto& o = s.graphe[1].ordonnee[i];
    if (o.iMonde < 1 || o.iMonde >= sectiongv::NbreMondes || o.Motif < 0 || o.Motif >= sectiongv::NbreMotifs ||
        o.Ligne < 0 || o.Ligne >= sectiongv::NbreLignes)
      std::abort();
  }
  // written again, then dropped for the next input
  s.nbrePages = 32;
  QDomDocument sortie;
  QDomElement racine = sortie.createElement("Graphe");
  sortie.appendChild(racine);
  sectiongv::EcritSectionXml(racine, s, &blocs);
  graphe->Dessins.Clear();
  for (auto& liste : graphe->Equivalences) liste.Clear();
  return 0;
}
