// The simulated abscissa: a page computed from bounds and a row count instead of measured values.
#include <algorithm>
#include <cmath>

#include "base/Reglages.h"
#include "base/Services.h"
#include "calc/Recalcul.h"
#include "calc/RecalculInterne.h"
#include "numeric/Noyaux.h"

namespace recalcul {

void AbscisseSimulee(Tpage& page) {
  auto& c = ctx();
  // Comes before the row count is read, because in a simulation this call may raise it to 8 and
  // rewrites the page's bounds.
  const double pas = GetDeltaSimulation(page);
  const int n = page.nmes();
  if (c.NbGrandeurs == 0 || n == 0) return;
  TVecteur& x = Colonne(page, page.ValeurVar[0]);
  x[0] = page.miniSimulation;
  // The geometric form multiplies the previous row, the linear one starts again from the lower
  // bound so that rounding does not build up. The upper bound is not reached: 0 to 10 over 10 rows
  // gives 0, 1, ... 9.
  for (int r = 1; r < n; ++r) x[r] = c.RemplissageExponentiel ? x[r - 1] * pas : page.miniSimulation + pas * r;
  page.debutFFT = 0;
  page.finFFT = n - 1;
  // Largest power of two within the row count: 100 rows give 64.
  int N = 1;
  while (N * 2 <= n) N *= 2;
  page.NbreFFT = N;
  page.PeriodeFFT = page.maxiSimulation - page.miniSimulation;
  page.ModifiedP = true;
  if (Tgrandeur* delta = c.grandeurs[cDeltaT]) delta->valeurCourante = pas;
  reglages().TolerancePeigne = pas / 2;
}

}  // namespace recalcul

double GetDeltaSimulation(Tpage& page) {
  auto& c = ctx();
  if (c.genreAcquisition != 5 && ctx().genreAcquisition != 5) return 1;
  if (page.nmes() < 8) page.SetNmes(8);
  const int n = page.nmes();
  double mini = page.miniSimulation, maxi = page.maxiSimulation, pas;
  if (c.RemplissageExponentiel) {
    mini = std::fabs(mini);
    maxi = std::fabs(maxi);
    if (mini > maxi) std::swap(mini, maxi);
    // A geometric progression cannot start at zero: bounds 0 and 50 become 0.05 and 50.
    if (mini == 0) {
      AfficheErreur(MsgRemplissageExp);
      if (maxi == 0) maxi = 1;
      mini = maxi / 1000;
    }
    pas = std::pow(10.0, std::log10(maxi / mini) / n);
    if (pas == 1) {
      pas = 1.01;
      maxi = mini * std::pow(1.01, n);
    }
  } else {
    if (mini > maxi) std::swap(mini, maxi);
    pas = (maxi - mini) / n;
    // Equal bounds give no usable step: 5 to 5 over 10 rows becomes 5 to 15.
    if (pas < 1e-12) {
      pas = 1;
      maxi = mini + n;
    }
  }
  page.miniSimulation = mini;
  page.maxiSimulation = maxi;
  page.FdeltaSimulation = pas;
  return pas;
}
