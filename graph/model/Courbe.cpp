/*
 * Sets up a plotted curve from the graph settings and manages where its values live. It starts by
 * pointing at vectors held elsewhere and can later take over its own, so readers use the same raw
 * pointers in both cases.
 */
#include "model/Courbe.h"

#include <algorithm>

#include "model/ReglagesGraphe.h"

TCourbe::TCourbe(TVecteur* AX, TVecteur* AY, int D, int F, Tgrandeur* VX, Tgrandeur* VY)
    : valX(AX), valY(AY), DebutC(D), finC(F), varX(VX), varY(VY) {
  switch (reglagesGraphe().tracePointDefaut) {
    case 0: trace = {trLigne}; break;
    case 1: trace = {trPoint}; break;
    case 2: trace = {trLigne, trPoint}; break;
    default: break;
  }
  const auto& r = reglagesGraphe();
  Couleur = r.couleurPages[1];
  StyleT = r.stylePages[1];
  Motif = r.motifPages[1];
}

TCourbe::~TCourbe() = default;

void TCourbe::setStyle(TColor Acouleur, TstylePen Astyle, Tmotif Amotif) {
  Couleur = Acouleur;
  StyleT = Astyle;
  Motif = Amotif;
  dimPointC = 0;
  penWidthC = 0;
}

void TCourbe::Possede(TVecteur x, TVecteur y) {
  // A second call frees the vectors taken earlier, so pointers kept to them become invalid.
  propreX_ = std::make_unique<TVecteur>(std::move(x));
  propreY_ = std::make_unique<TVecteur>(std::move(y));
  valX = propreX_.get();
  valY = propreY_.get();
  Adetruire = true;
}

void TCourbe::PossedeIncert(TVecteur ix, TVecteur iy) {
  propreIncertX_ = std::make_unique<TVecteur>(std::move(ix));
  propreIncertY_ = std::make_unique<TVecteur>(std::move(iy));
  incertX = propreIncertX_.get();
  incertY = propreIncertY_.get();
  DetruireIncert = true;
}

int TCourbe::DernierIndex() const {
  if (!valX || !valY) return -1;
  // Lengths 5 and 3 give 2; an empty vector gives -1.
  return static_cast<int>(std::min(valX->size(), valY->size())) - 1;
}
