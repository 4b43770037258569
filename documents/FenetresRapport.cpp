/*
 * Keeps one pointer per report window, filled by the Enregistre functions and handed back by the
 * getters; the graphs share an array indexed by genre. The pointers are borrowed: nothing here
 * deletes them, and registering again replaces the previous one.
 */
#include "documents/FenetresRapport.h"

#include <array>

namespace {
IValeursRapport* valeurs = nullptr;
IGrapheVariabRapport* grapheVariab = nullptr;
std::array<IGrapheRapport*, 3> graphes{};
std::size_t Indice(TgrapheRapport g) { return static_cast<std::size_t>(g); }
}  // namespace

void EnregistreValeursRapport(IValeursRapport* fenetre) { valeurs = fenetre; }
IValeursRapport* ValeursRapport() { return valeurs; }
void EnregistreGrapheVariabRapport(IGrapheVariabRapport* fenetre) { grapheVariab = fenetre; }
IGrapheVariabRapport* GrapheVariabRapport() { return grapheVariab; }
void EnregistreGrapheRapport(TgrapheRapport genre, IGrapheRapport* fenetre) { graphes[Indice(genre)] = fenetre; }
IGrapheRapport* GrapheRapport(TgrapheRapport genre) { return graphes[Indice(genre)]; }
