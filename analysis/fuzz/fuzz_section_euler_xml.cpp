// The Euler window's element of a kvx document is outside input: any XML must read into the record with every
// index, world and enumeration within its range, and write back.
#include <QDomDocument>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "eulerxml/SectionEulerXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) return 0;
  QDomDocument doc;
  if (!doc.setContent(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)))) return 0;
  namespace se = sectioneuler;
  se::TsectionEuler s;
  se::LitSectionXml(doc.documentElement(), s);
  for (const auto& o : s.ordonnee) {
    if (o.monde && (*o.monde < 1 || *o.monde >= se::NbreMondes)) std::abort();
    if (o.Motif && (*o.Motif < 0 || *o.Motif >= se::NbreMotifs)) std::abort();
    if (o.Ligne && (*o.Ligne < 0 || *o.Ligne >= se::NbreLignes)) std::abort();
  }
  for (const auto& g : s.graduation)
    if (g && (*g < 0 || *g >= se::NbreGraduations)) std::abort();
  s.modeleDefini = s.modeleLu;
  QDomDocument sortie;
  QDomElement racine = sortie.createElement("EULER");
  sortie.appendChild(racine);
  se::EcritSectionXml(racine, s);
  return 0;
}
