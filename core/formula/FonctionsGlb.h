#pragma once
// Column functions of the formula language: page-wide aggregates cached at row 0, per-row functions of the
// columns (derivative at a point, bounded integrals, equation solving) and the probability laws.
#include "data/Element.h"

// Value of a column-function node at the row loaded in the quantities (the page form x(n) excepted).
double ValeurFonctionGlb(Pelement e);
// The bounded integral node e at the row loaded, as ValeurFonctionGlb gives it, for bounds that are the same on
// every row: computed for this row alone, reading the page only as far as the bounds reach, no sweep left open.
double IntegraleBorneeSeule(Pelement e);
// Loads spectrum bin k into the variables' current values (amplitude column when assigned, else the values),
// k into the row index and the k-th frequency into the frequency quantity.
void AffecteValeurFrequence(int k);
// Rows of the page being computed (the "Npoints" quantity that the binding sets).
int NmesCourant();
// Forgets this thread's cached running sums of the bounded integrals (a document change between two sweeps); a
// new context makes them stale by itself.
void OublieCacheIntegrales();
// The sweep of the rows by the bounded integral e is over, as its last row leaves it: a later edit of a row computes
// its sums again.
void FinBalayageIntegrale(Pelement e);
