#include "documents/FenetresDocument.h"

#include <array>

namespace {
TTextesDocumentMemoire textesMemoire;
ITextesDocument* textesEnVigueur = nullptr;
std::array<ISectionFenetre*, 6> sections{};
TGrapheVariabMemoire grapheMemoire;
IGrapheVariabDocument* grapheEnVigueur = nullptr;
TlisteIndicateurs* indicateurs = nullptr;

std::size_t Indice(TsectionFenetre s) { return static_cast<std::size_t>(s); }
}  // namespace

ITextesDocument& textesDocument() { return textesEnVigueur ? *textesEnVigueur : textesMemoire; }

void SetTextesDocument(ITextesDocument* textes) {
  textesEnVigueur = textes;
  if (!textes) textesMemoire = TTextesDocumentMemoire();
}

void EnregistreSectionFenetre(TsectionFenetre section, ISectionFenetre* fenetre) { sections[Indice(section)] = fenetre; }

ISectionFenetre* SectionFenetre(TsectionFenetre section) { return sections[Indice(section)]; }

IGrapheVariabDocument& grapheVariabDocument() { return grapheEnVigueur ? *grapheEnVigueur : grapheMemoire; }

void SetGrapheVariabDocument(IGrapheVariabDocument* graphe) {
  grapheEnVigueur = graphe;
  if (!graphe) grapheMemoire = TGrapheVariabMemoire();
}

TlisteIndicateurs* listeIndicateursDocument() { return indicateurs; }
void SetListeIndicateursDocument(TlisteIndicateurs* liste) { indicateurs = liste; }
