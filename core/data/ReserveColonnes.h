#pragma once
// The memory of page-long columns. A block the system gives for the first time costs far more to touch than to
// fill (a fault at each small page), and the C library gives large blocks back to the system when they are freed,
// or, once it has raised its thresholds, grows its heap with fresh memory instead: a recalculation that frees and
// makes its columns again would touch fresh memory at every pass. Blocks freed while a document is open are kept
// here by size and given to the next column of that size; closing the document gives them back to the system.
#include <cstddef>
#include <memory>

#include "numeric/Vecteur.h"

// Frees a page's column: its block goes to the reserve when the reserve takes it.
struct TrendColonne {
  TrendColonne() = default;
  TrendColonne(std::default_delete<TVecteur>) {}  // a column made by make_unique becomes a page's column
  void operator()(TVecteur* v) const noexcept;
};
using Pcolonne = std::unique_ptr<TVecteur, TrendColonne>;

namespace reserveColonnes {
// Blocks below this size stay with the C library, which reuses them itself.
constexpr size_t TailleMinimale = size_t{128} << 10;
// The most the reserve holds: 64 columns of 1,048,576 rows, a recalculation of a large page several times over,
// while memory a document no longer uses is not held beyond that. A block beyond is freed.
constexpr size_t TailleMaximale = size_t{512} << 20;
// Takes the block of v when it is large enough and the bound allows; v is then empty.
void Rend(TVecteur& v) noexcept;
// v grows to n values (the new ones remplissage) in a kept block of exactly n values, its own block kept in turn;
// false, v unchanged, when none is kept.
bool Prend(TVecteur& v, size_t n, double remplissage);
// Gives every kept block back to the system.
void Vide();
// What is kept.
size_t Octets();
size_t Blocs();
}  // namespace reserveColonnes
