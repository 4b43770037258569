#pragma once
// What the files of the page recalculation share.
#include <memory>

#include "data/Contexte.h"

namespace recalcul {

inline bool EstCalculee(const Tgrandeur& g) {
  const TgenreCalcul genre = g.fonct->genreC;
  return genre != g_experimentale && genre != g_forward && genre != g_texte;
}

inline bool GenreDiff(TgenreCalcul g) { return g == g_diff1 || g == g_diff2; }

// Evaluation keeping the message of a failure.
double Evalue(Pelement arbre);
// A column of the page (a code's values or uncertainties), made at the page's capacity, as the page makes its own,
// when absent or left short by a growth. May throw std::bad_alloc.
TVecteur& Colonne(Tpage& page, Pcolonne& col);

// The differential system (fourth-order Runge-Kutta over the abscissa) and the recurrence system of the page, with
// the quantities computed inside them; b receives the smallest code of a member.
void SystemeDifferentiel(Tpage& page, int& b);
void SystemeRecurrence(Tpage& page, int& b);

// The abscissa of a simulated page, linear or geometric from the page's bounds.
void AbscisseSimulee(Tpage& page);

}  // namespace recalcul
