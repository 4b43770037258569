/*
 * Converts between civil dates and day counts, each function undoing the other. Years start in
 * March, so that a leap day falls last and the month lengths follow one linear formula.
 */
#include "numeric/Calendrier.h"

namespace {
constexpr long long JourZero = -25569;  // 30/12/1899 counted from 01/01/1970
}  // namespace

// Counted internally from 1 March 0000, in eras of 400 years (146097 days).
long long JoursDepuisCivil(long long a, unsigned m, unsigned j) {
  a -= m <= 2;
  // Rounds towards minus infinity, so ae stays within 0..399 for negative years too: year -1 gives
  // era -1 and ae 399.
  long long ere = (a >= 0 ? a : a - 399) / 400;
  unsigned ae = static_cast<unsigned>(a - ere * 400);
  unsigned ja = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + j - 1;
  unsigned je = ae * 365 + ae / 4 - ae / 100 + ja;
  return ere * 146097 + static_cast<long long>(je) - 719468 - JourZero;
}

void CivilDepuisJours(long long z, long long& a, unsigned& m, unsigned& j) {
  z += 719468 + JourZero;
  long long ere = (z >= 0 ? z : z - 146096) / 146097;
  unsigned je = static_cast<unsigned>(z - ere * 146097);
  unsigned ae = (je - je / 1460 + je / 36524 - je / 146096) / 365;
  unsigned ja = je - (365 * ae + ae / 4 - ae / 100);
  unsigned mp = (5 * ja + 2) / 153;
  j = ja - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  a = static_cast<long long>(ae) + ere * 400 + (m <= 2);
}
