// The 3-D graph's vectors and matrices against numpy and scipy's rotations (ref/gen_3d.py).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "calcul3d/Matrices3D.h"
#include "model/TypesGraphe.h"

using namespace calcul3d;

namespace {
#include "ref/ref_3d.inc"

// The table is row by row: t[6] goes to matrix[1][2]. That array counts from 0 while operator()
// counts from 1, so the same element is read back as m(2, 3).
TMatrix DeTable(const double (&t)[16]) {
  TMatrix m;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m.matrix[i][j] = t[4 * i + j];
  return m;
}

// A wrong size leaves only this helper, before any element is read; the calling test goes on. The
// tolerance is absolute, whatever the size of the elements.
void ExpectMatrice(const TMatrix& m, const TMatrix& ref, double tol = 1e-12) {
  ASSERT_EQ(m.size, 4);
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) EXPECT_NEAR(m(i, j), ref(i, j), tol) << "(" << i << ", " << j << ")";
}

// Runs f and turns its outcome into text that a test can compare. The prefix tells which of the
// two exception types was caught, so a right message carried by the wrong type still fails. An
// exception of another type passes through to the test framework.
template <class F>
std::string Message(F f) {
  try {
    f();
  } catch (const EMatrixError& e) {
    return std::string("matrix: ") + e.what();
  } catch (const EVectorError& e) {
    return std::string("vector: ") + e.what();
  }
  return "no error";
}
}  // namespace

TEST(Matrices3D, PointsAndSimpleMatrices) {
  const TVector p = TransformVector(MakeVector3D(1, 2, 3), IdentityMatrix(4));
  EXPECT_EQ(p.size, 4);
  EXPECT_EQ(p.x, 1);
  EXPECT_EQ(p.y, 2);
  EXPECT_EQ(p.z, 3);
  EXPECT_EQ(p.h, 1);

  const TVector q = MakeVector2D(4, 5);
  EXPECT_EQ(q.size, 3);
  EXPECT_EQ(q.vector(3), 1);

  // scaling then translation, as a row vector goes through them
  const TMatrix m = MatrixProduct(ScalingMatrix(MakeVector3D(2, -3, 0.5)), TranslationMatrix(MakeVector3D(1, 1, -4)));
  // x = 1 * 2 + 1 = 3, y = 2 * -3 + 1 = -5, z = 4 * 0.5 - 4 = -2. Translating first would give (4,
  // -9, 0), so these values also fix the order of the product.
  const TVector r = TransformVector(MakeVector3D(1, 2, 4), m);
  EXPECT_DOUBLE_EQ(r.x, 3);
  EXPECT_DOUBLE_EQ(r.y, -5);
  EXPECT_DOUBLE_EQ(r.z, -2);
  EXPECT_EQ(r.h, 1);

  // 2-D: (x, y, 1) through a 3 x 3 translation
  const TVector s = TransformVector(MakeVector2D(1, 2), TranslationMatrix(MakeVector2D(10, 20)));
  EXPECT_EQ(s.x, 11);
  EXPECT_EQ(s.y, 22);
  EXPECT_EQ(s.vector(3), 1);

  const TVector t = SumVectors(MakeVector3D(1, 2, 3), MakeVector3D(0.5, 0.5, 0.5));
  EXPECT_EQ(t.x, 1.5);
  EXPECT_EQ(t.z, 3.5);
  // The homogeneous coordinate is not added with the others: it stays 1, not 2, so the sum is
  // still a point that translations move normally.
  EXPECT_EQ(t.h, 1);

  // tiny results snap to 0
  EXPECT_EQ(SnapToZero(9e-9), 0);
  EXPECT_EQ(SnapToZero(-9e-9), 0);
  // Together with the two values above, this places the threshold between 9e-9 and 1.1e-8; a value
  // beyond it comes back unchanged.
  EXPECT_EQ(SnapToZero(1.1e-8), 1.1e-8);
}

TEST(Matrices3D, SizeMismatchesRaiseTheirErrors) {
  const TMatrix m3 = IdentityMatrix(3), m4 = IdentityMatrix(4);
  EXPECT_EQ(Message([&] { MatrixProduct(m3, m4); }), "matrix: MultiplyMatrices error");
  // A 2-D vector has three components with its homogeneous one, so it fits a 3 x 3 matrix and not
  // this 4 x 4 one.
  EXPECT_EQ(Message([&] { TransformVector(MakeVector2D(1, 2), m4); }), "matrix: Transform multiply error");
  EXPECT_EQ(Message([&] { SumVectors(MakeVector2D(1, 2), MakeVector3D(1, 2, 3)); }), "vector: Vector Addition Mismatch");
  EXPECT_EQ(Message([&] { RotationMatrix(dimen2D, axisX, directionDirecte, 1); }),
            "matrix: Invalid 2D rotation matrix.  Specify axisZ");
  EXPECT_EQ(Message([&] { RotationMatrix(dimen2D, axisY, directionDirecte, 1); }),
            "matrix: Invalid 2D rotation matrix.  Specify axisZ");
  // The same call with the one axis that leaves the plane in place, which shows that the axis
  // alone caused the two errors above.
  EXPECT_EQ(Message([&] { RotationMatrix(dimen2D, axisZ, directionDirecte, 1); }), "no error");
}

TEST(Matrices3D, RotationsAsScipyTurnsRowVectors) {
  for (const auto& c : casRotations) {
    SCOPED_TRACE(testing::Message() << "axis " << c.axe << " angle " << c.angle << " inverse " << c.inverse);
    ExpectMatrice(RotationMatrix(dimen3D, static_cast<TAxis>(c.axe), c.inverse ? directionInverse : directionDirecte,
                                 c.angle),
                  DeTable(c.m));
  }
  // cos(pi/2) snapped: exactly 0 on the diagonal
  const TMatrix z = RotationMatrix(dimen3D, axisZ, directionDirecte, std::numbers::pi / 2);
  EXPECT_EQ(z(1, 1), 0.0);
  EXPECT_EQ(z(2, 2), 0.0);
  // The sign fixes the direction: the row vector (1, 0, 0) comes out as the first row, (0, -1, 0),
  // so a direct quarter turn takes x to -y.
  EXPECT_EQ(z(1, 2), -1.0);
  EXPECT_EQ(z(2, 1), 1.0);
  // the 2-D rotation is the top-left corner of the 3-D one about z
  const TMatrix z2 = RotationMatrix(dimen2D, axisZ, directionDirecte, 0.8);
  const TMatrix z3 = RotationMatrix(dimen3D, axisZ, directionDirecte, 0.8);
  EXPECT_EQ(z2.size, 3);
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j) EXPECT_EQ(z2(i, j), z3(i, j));
  EXPECT_EQ(z2(3, 3), 1);
}

TEST(Matrices3D, ProductAppliesTheLeftMatrixFirst) {
  const TMatrix a = DeTable(produitA), b = DeTable(produitB);
  ExpectMatrice(MatrixProduct(a, b), DeTable(produitAB));
  const TVector p = MakeVector3D(0.3, -1.7, 2.2);
  // Goes through a and then b in two steps, to be compared with a single pass through their
  // product. Since points are row vectors, the matrix on the left acts first; with b * a the two
  // results would differ for general matrices.
  const TVector deux = TransformVector(TransformVector(p, a), b);
  const TVector une = TransformVector(p, MatrixProduct(a, b));
  EXPECT_NEAR(deux.x, une.x, 1e-12);
  EXPECT_NEAR(deux.y, une.y, 1e-12);
  EXPECT_NEAR(deux.z, une.z, 1e-12);
}

TEST(Matrices3D, ViewingMatrixAsAPinholeCamera) {
  // theta = phi = 0, D = 10, Sx = Sy = 5, Sd = 30: origin at (0, 0, 10), x and y scaled by 12
  const TMatrix v0 = ViewingMatrix(0, 0, 10, 5, 5, 30);
  const TVector o = TransformVector(MakeVector3D(0, 0, 0), v0);
  EXPECT_NEAR(o.x, 0, 1e-12);
  EXPECT_NEAR(o.y, 0, 1e-12);
  EXPECT_NEAR(o.z, 10, 1e-12);
  const TVector ex = TransformVector(MakeVector3D(1, 0, 0), v0);
  // Subtracting the image of the origin removes the translation, leaving only the scale along x.
  EXPECT_NEAR(ex.x - o.x, 12, 1e-12);
  const TVector ez = TransformVector(MakeVector3D(0, 0, 1), v0);
  // At these angles the world's z axis shows up along the view's y, with the same scale as x.
  EXPECT_NEAR(ez.y - o.y, 12, 1e-12);

  for (const auto& c : casVues) {
    SCOPED_TRACE(testing::Message() << "theta " << c.theta << " phi " << c.phi << " D " << c.d);
    const TMatrix m = ViewingMatrix(c.theta, c.phi, c.d, c.sx, c.sy, c.sd);
    ExpectMatrice(m, DeTable(c.m), 1e-9);
    for (int k = 0; k < 6; ++k) {
      // These are coordinates before the perspective division: z is still the depth, and x and y
      // have not been divided by it.
      const TVector p = TransformVector(MakeVector3D(pointsVue[k][0], pointsVue[k][1], pointsVue[k][2]), m);
      EXPECT_NEAR(p.x, c.points[k][0], 1e-9) << "point " << k;
      EXPECT_NEAR(p.y, c.points[k][1], 1e-9) << "point " << k;
      EXPECT_NEAR(p.z, c.points[k][2], 1e-9) << "point " << k;
    }
    // the world origin on the viewing axis, at depth D
    EXPECT_NEAR(c.points[0][2], c.d, 1e-9);
  }
}
