// The Fourier window's element of a kvx document is outside input: any XML must read into the record with every
// setting in its range, and write again.
#include <QDomDocument>
#include <cstddef>
#include <cstdint>

#include "Verifie.h"
#include "sectionxml/SectionFourierXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) return 0;
  QDomDocument doc;
  if (!doc.setContent(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)))) return 0;
  sectionfft::TsectionFourier s;
  sectionfft::LitSectionXml(doc.documentElement(), s);
  VerifieSectionFourier(s);
  QDomDocument sortie;
  QDomElement racine = sortie.createElement("FOURIER");
  sortie.appendChild(racine);
  sectionfft::EcritSectionXml(racine, s);
  return 0;
}
