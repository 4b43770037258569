/*
 * Numbers the savable entries of the graph's Dessins list densely from 0, so counting, sizing and
 * writing agree on what index k means, while reading appends to that same list.
 */
#include "blocs/DessinsFourier.h"

#include <memory>

#include "fileio/FichierTexte.h"
#include "model/Dessin.h"
#include "model/GrapheVex.h"
#include "model/PersistanceGraphe.h"

bool TdessinsFourier::ASauver(const Tdessin& d) { return d.Identification != identRaie; }

const Tdessin* TdessinsFourier::Dessin(int k) const {
  // k drops only on savable entries: with savable, label, savable, k = 1 returns the third.
  for (int i = 0; i < graphe_.Dessins.Count(); ++i)
    if (ASauver(*graphe_.Dessins[i]) && k-- == 0) return graphe_.Dessins[i];
  return nullptr;
}

int TdessinsFourier::NbreDessins() const {
  int n = 0;
  for (int i = 0; i < graphe_.Dessins.Count(); ++i)
    if (ASauver(*graphe_.Dessins[i])) ++n;
  return n;
}

int TdessinsFourier::NbreDataDessin(int k) const {
  const Tdessin* d = Dessin(k);
  return d ? NbreData(*d) : 0;
}

void TdessinsFourier::EcritDessin(TFichierTexte& f, int k) const {
  if (const Tdessin* d = Dessin(k)) StoreDessin(f, *d);
}

bool TdessinsFourier::LitDessin(TFichierTexte& bloc) {
  // The unique_ptr frees the drawing when loading fails, leaving the list unchanged.
  auto d = std::make_unique<Tdessin>(&graphe_);
  if (!LoadDessin(bloc, *d)) return false;
  graphe_.Dessins.Add(d.release());
  return true;
}
