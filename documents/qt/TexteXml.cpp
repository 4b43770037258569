#include "documents/qt/TexteXml.h"

namespace {
bool CaractereXml(char16_t c) { return c >= 0x20 ? c != 0xFFFE && c != 0xFFFF : c == '\t' || c == '\n' || c == '\r'; }
}  // namespace

QString TexteXml(QString texte) {
  // surrogate pairs are left alone: both halves are at or above 0x20
  texte.removeIf([](QChar c) { return !CaractereXml(c.unicode()); });
  return texte;
}

QString TexteXml(std::string_view utf8) {
  return TexteXml(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}
