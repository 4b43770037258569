/*
 * Holds the links between the document code and the windows, and reads or writes the quantities
 * window's place. Texts and variables graph fall back on in-memory objects while no window has set
 * its own; sections and the indicator list are null until set. The pointers are not owned, so a
 * window must withdraw before it is destroyed.
 */
#include "documents/FenetresDocument.h"

#include <array>
#include <charconv>

#include "fileio/FichierTexte.h"

namespace {
TTextesDocumentMemoire textesMemoire;
ITextesDocument* textesEnVigueur = nullptr;
// One slot for each TsectionFenetre value, used as an index: a new section needs a larger array.
std::array<ISectionFenetre*, 6> sections{};
TGrapheVariabMemoire grapheMemoire;
IGrapheVariabDocument* grapheEnVigueur = nullptr;
TlisteIndicateurs* indicateurs = nullptr;

std::size_t Indice(TsectionFenetre s) { return static_cast<std::size_t>(s); }
}  // namespace

ITextesDocument& textesDocument() { return textesEnVigueur ? *textesEnVigueur : textesMemoire; }

void SetTextesDocument(ITextesDocument* textes) {
  textesEnVigueur = textes;
  // Withdrawing the window also blanks the in-memory texts, so contents from an earlier use do not
  // reappear.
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

void EcritPlaceFenetre(TFichierTexte& f, int etat, int haut, int gauche, int largeur, int hauteur) {
  f.EcritLigne("&5 FENETRE");
  for (int v : {etat, haut, gauche, largeur, hauteur}) f.EcritEntier(v);
}

std::optional<TplaceFenetre> LitPlaceFenetre(TFichierTexte& f) {
  std::optional<TplaceFenetre> place;
  std::string ligne;
  while (!f.LigneLue.empty() && f.LigneLue[0] == '&') {
    const bool fenetre = f.LigneLue.find("FENETRE") != std::string::npos;
    // The place always takes five lines, whatever count its heading shows; other sub-sections rely
    // on theirs to be skipped.
    const int n = fenetre ? 5 : NbreItemSection(f.LigneLue);
    TplaceFenetre lue;
    for (int k = 0; k < n && !f.FinFichier; ++k) {
      f.LitLigne(ligne);
      if (!fenetre || f.FinFichier) continue;
      const size_t debut = ligne.find_first_not_of(" \t");
      const size_t fin = ligne.find_last_not_of(" \t");
      int v = 0;
      if (debut == std::string::npos) continue;
      const char* a = ligne.data() + debut;
      const char* b = ligne.data() + fin + 1;
      const auto [p, ec] = std::from_chars(a, b, v);
      // The whole trimmed line must be a number: "12" is kept, "12a" leaves the field absent, and
      // the next line still goes to the next field.
      if (ec == std::errc() && p == b) lue.champs[static_cast<size_t>(k)] = v;
    }
    // If several such sub-sections follow each other, the last one wins.
    if (fenetre) place = lue;
    if (f.FinFichier) break;
    f.LitLigne(ligne);
  }
  return place;
}
