// Page markers shown as labelled vertical lines: rebuilt for the current page at every drawing.
#include "data/Contexte.h"
#include "data/TableGrandeurs.h"
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"

// The old markers are deleted before the early returns, so they disappear even when the page or
// the coordinates allow no new ones.
void TgrapheVex::SetRepere() {
  // Deleting from the end keeps the indexes still to be visited unchanged.
  for (int i = Dessins.Count() - 1; i >= 0; --i)
    if (Dessins[i]->repere >= 0) Dessins.Delete(i);
  auto& c = ctx();
  const TCoordonnee& coord = coordonnee[1];
  if (c.pageCourante <= 0 || c.pageCourante > c.NbrePages || coord.codeX != 0) return;
  if (coord.codeY < 0 || coord.codeY >= grandeurInconnue) return;
  const Tgrandeur* y = grandeur(coord.codeY);
  if (!y || y->genreG != Variable) return;
  const TindiceMonde m = coord.iMondeC >= 1 && coord.iMondeC <= 10 ? coord.iMondeC : 1;
  // maxi is a world value, a logarithm on a log axis, whereas annotations hold physical ones,
  // hence the conversion.
  const double ym = monde[m].VersPhysique(monde[m].maxi);
  const auto& r = reglagesGraphe();
  const TlisteRepere& reperes = c.page(c.pageCourante).ListeRepere;
  for (size_t k = 0; k < reperes.size(); ++k) {
    auto* d = new Tdessin(this);
    d->x1 = d->x2 = reperes[k].Valeur;
    d->y1 = d->y2 = ym;
    d->iMonde = m;
    d->pen.style = r.penStyleReticule[1];
    d->pen.couleur = r.couleurReticule[1];
    d->isTexte = true;
    d->isOpaque = true;
    d->vertical = false;
    d->MotifTexte = mtVert;
    d->Texte = {reperes[k].Texte};
    // A value of 0 or more is what marks this annotation for deletion at the next call.
    d->repere = static_cast<int>(k);
    d->NumPage = c.pageCourante;
    Dessins.Add(d);
  }
}
