/*
 * Solves a small linear system by reducing a private copy of the augmented matrix to triangular
 * form, then finding the unknowns from last to first.
 */
#include "numeric/Systeme.h"

#include <cmath>
#include <utility>

#include "numeric/MessagesNumeric.h"

void ResoutSystemeLineaire(const TMatriceSysteme& M, int n, TSolutionSysteme& x) {
  if (n < 1 || n > 5) throw EsystemeLineaireError(MsgErreurSystemeLineaire);
  TMatriceSysteme A = M;
  for (int i = 1; i <= n; ++i) {
    // Partial pivoting on the largest magnitude; a NaN entry is never preferred to a number.
    int p = i;
    double meilleur = std::fabs(A[i][i]);
    for (int j = i + 1; j <= n; ++j) {
      const double v = std::fabs(A[j][i]);
      if (v > meilleur || (std::isnan(meilleur) && !std::isnan(v))) {
        p = j;
        meilleur = v;
      }
    }
    if (!(meilleur > 1e-100)) throw EsystemeLineaireError(MsgErreurSystemeLineaire);
    // Columns left of i are already zero in both rows, so the swap can start at i; it must include
    // the right-hand side in column n + 1.
    if (p != i)
      for (int k = i; k <= n + 1; ++k) std::swap(A[i][k], A[p][k]);
    for (int j = i + 1; j <= n; ++j) {
      const double r = A[j][i] / A[i][i];
      for (int k = i + 1; k <= n + 1; ++k) A[j][k] -= r * A[i][k];
      A[j][i] = 0.0;
    }
  }
  // Row i needs only the unknowns after it, hence the descending order.
  for (int i = n; i >= 1; --i) {
    double s = A[i][n + 1];
    for (int k = i + 1; k <= n; ++k) s -= A[i][k] * x[k - 1];
    x[i - 1] = s / A[i][i];
  }
}
