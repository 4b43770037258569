#pragma once
// What the light plots of the acquisition windows compute without drawing: their linear world, the screen-based
// size of point marks, the pixel columns of a sound's envelope.
#include <cstdint>

namespace grapheu {

// A linear map between world values and pixels (not the graph engine's world).
struct Tmonde {
  double mini = 0, maxi = 1;
  double a = 1;  // pixels per world unit
  double b = 0;  // pixel of the world value 0
  // Rounded half to even; -1 for a NaN or infinite value; far values are held within the int range.
  void ToScreen(double valeur, int& pixel) const;
  void ToReal(int pixel, double& valeur) const;
};

// Size of point marks, arrow heads and picking tolerance: the screen width div 256, at least 5.
int DimPointEcran(int largeurEcran);
// Set once at start from the primary screen.
extern int dimPointEcran;

// For each pixel column c in [0, colonnes), the smallest and the largest of the k samples from
// debut + c * k; the caller guarantees they lie inside the sound.
void EnveloppeColonnes(const float* echantillons, int64_t debut, int64_t k, int colonnes, float* mins, float* maxs);

}  // namespace grapheu
