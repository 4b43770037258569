#pragma once
// The bracket around a compilation of the definition lines.

// Takes the computed quantities out (into the removed-quantity ring, where the compiler finds their properties),
// keeping the experimental and text quantities at the front in their order.
void PrepareCompilation();
// Gives the compiled quantities their codes, units and kinds, folds SI powers of global constants, follows the
// given angle units and recomputes every page.
void FinCompilation();
