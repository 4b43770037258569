#include "documents/FenetresDocument.h"

#include <array>

namespace {
TTextesDocumentMemoire textesMemoire;
ITextesDocument* textesEnVigueur = nullptr;
std::array<ISectionFenetre*, 6> sections{};

std::size_t Indice(TsectionFenetre s) { return static_cast<std::size_t>(s); }
}  // namespace

ITextesDocument& textesDocument() { return textesEnVigueur ? *textesEnVigueur : textesMemoire; }

void SetTextesDocument(ITextesDocument* textes) {
  textesEnVigueur = textes;
  if (!textes) textesMemoire = TTextesDocumentMemoire();
}

void EnregistreSectionFenetre(TsectionFenetre section, ISectionFenetre* fenetre) { sections[Indice(section)] = fenetre; }

ISectionFenetre* SectionFenetre(TsectionFenetre section) { return sections[Indice(section)]; }
