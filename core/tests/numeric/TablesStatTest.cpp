#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "numeric/TablesStat.h"

namespace {
TEST(TablesStat, Student) {
  struct Cas { int n; double t95, t99; };
  const Cas cas[] = {{0, 0, 0}, {-5, 0, 0}, {INT_MIN, 0, 0}, {1, 12.71, 63.65}, {2, 4.3, 9.925}, {10, 2.228, 3.169},
                     {13, 2.16, 3.012}, {20, 2.086, 2.845}};
  for (const auto& c : cas) {
    EXPECT_EQ(StudentT95(c.n), c.t95) << c.n;
    EXPECT_EQ(StudentT99(c.n), c.t99) << c.n;
  }
  EXPECT_NEAR(StudentT95(21), 2.08017, 1e-5);
  EXPECT_NEAR(StudentT99(21), 2.83608, 1e-5);
  EXPECT_NEAR(StudentT95(INT_MAX), 1.96, 1e-8);
  EXPECT_NEAR(StudentT99(INT_MAX), 2.576, 1e-8);
  // the formula beyond the table against scipy: StatistiqueReferenceTest
}

struct RefSequences {
  int r, n1, n2;
  double p;
};
const RefSequences refs[] = {
#include "ref/sequences.inc"
};

TEST(TablesStat, SequencesContreEnumerationEtLoiNormale) {
  for (const auto& c : refs) {
    EXPECT_NEAR(ProbaSequences(c.r, c.n1, c.n2), c.p, 1e-12 * c.p + 1e-300) << c.r << " " << c.n1 << " " << c.n2;
  }
}

TEST(TablesStat, SequencesCasParticuliers) {
  EXPECT_NEAR(ProbaSequences(2, 5, 5), 4.0 / 252, 1e-15);
  double somme = 0;
  for (int k = 2; k <= 7; ++k) somme += ProbaNbreSequences(k, 3, 10);
  EXPECT_NEAR(somme, 1, 1e-14);
  EXPECT_NEAR(ProbaNbreSequences(7, 3, 10), 84.0 / 286, 1e-15);
  // r equal to an integral mean: P(R = mu) is counted once, so the p-value is 1, not above it
  EXPECT_DOUBLE_EQ(ProbaSequences(11, 10, 10), 1);
  EXPECT_DOUBLE_EQ(ProbaSequences(3, 2, 2), 1);
  // with 20 elements in all the exact law still holds, so (10,10) and (3,17) differ from the normal value
  EXPECT_NEAR(ProbaSequences(5, 10, 10), [] {
    double p = 0;
    for (int k = 2; k <= 5; ++k) p += ProbaNbreSequences(k, 10, 10);
    for (int k = 17; k <= 21; ++k) p += ProbaNbreSequences(k, 10, 10);
    return p;
  }(), 1e-15);
  // degenerate or absurd counts: defined values, no overflow
  EXPECT_EQ(ProbaSequences(1, 0, 7), 1);
  EXPECT_EQ(ProbaSequences(3, -4, 7), 1);
  const double loin[] = {ProbaSequences(INT_MIN, 5, 5), ProbaSequences(INT_MAX, 5, 5),
                         ProbaSequences(INT_MAX, INT_MAX, 5), ProbaSequences(3, INT_MAX, INT_MAX)};
  for (double p : loin) EXPECT_FALSE(std::isinf(p));
  EXPECT_EQ(ProbaSequences(INT_MIN, 5, 5), 0);
  EXPECT_TRUE(std::isnan(ProbaNbreSequences(3, INT_MAX, INT_MAX)));
}
}  // namespace
