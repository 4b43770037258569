// The parameters graph's element of a kvx document is outside input: any XML must read into the record with every
// index, world and enumeration kept within its range.
#include <QDomDocument>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "sectionparamxml/SectionGrapheParamXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) return 0;
  QDomDocument doc;
  if (!doc.setContent(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)))) return 0;
  sectiongp::TsectionGrapheParam s;
  int dessins = 0;
  sectiongp::LitSectionXml(doc.documentElement(), s, [&](const QDomElement&) { ++dessins; });
  for (int i = 1; i <= sectiongp::NbreOrdonnees; ++i) {
    const auto& o = s.ordonnee[i];
    if (o.iMonde < 1 || o.iMonde >= sectiongp::NbreMondes || o.Motif < 0 || o.Motif >= sectiongp::NbreMotifs ||
        o.Ligne < 0 || o.Ligne >= sectiongp::NbreLignes || (o.Trace & ~sectiongp::MasqueTrace))
      std::abort();
  }
  for (int g : s.Graduation)
    if (g < 0 || g >= sectiongp::NbreGraduations) std::abort();
  QDomDocument sortie;
  QDomElement racine = sortie.createElement("GrapheP");
  sortie.appendChild(racine);
  s.NbreOrdonnee = 6;
  s.avecModele = true;
  sectiongp::EcritSectionXml(racine, s);
  return 0;
}
