/*
 * Composes the view transformation of the 3-D graph from elementary matrices. The scaling,
 * translation and rotation builders start from IdentityMatrix, and MatrixProduct chains their
 * results. Sums smaller than 1e-8 in size are snapped to 0, and operands of different sizes throw.
 */
#include "calcul3d/Matrices3D.h"

#include <cmath>
#include <numbers>

namespace calcul3d {

// In 2-D z plays the homogeneous coordinate, because vector(3) is the last component of a size 3
// vector; it must be 1 for translations to act.
TVector MakeVector2D(double x, double y) { return TVector{3, x, y, 1, 1}; }

TVector MakeVector3D(double x, double y, double z) { return TVector{4, x, y, z, 1}; }

TVector SumVectors(const TVector& u, const TVector& v) {
  if (u.size != v.size || u.size < 3) throw EVectorError("Vector Addition Mismatch");
  TVector r = u;
  for (int i = 1; i < u.size; ++i) r.vector(i) = u.vector(i) + v.vector(i);
  r.vector(u.size) = 1;
  return r;
}

TVector TransformVector(const TVector& u, const TMatrix& m) {
  if (u.size != m.size || u.size < 3) throw EMatrixError("Transform multiply error");
  TVector r = u;
  const int n = u.size;
  for (int i = 1; i < n; ++i) {
    double s = 0;
    // The sum includes the last component, which brings in the translation row.
    for (int j = 1; j <= n; ++j) s += u.vector(j) * m(j, i);
    r.vector(i) = SnapToZero(s);
  }
  r.vector(n) = 1;
  return r;
}

TMatrix MatrixProduct(const TMatrix& a, const TMatrix& b) {
  if (a.size != b.size || a.size < 3) throw EMatrixError("MultiplyMatrices error");
  TMatrix c;
  c.size = a.size;
  for (int i = 1; i <= a.size; ++i)
    for (int j = 1; j <= a.size; ++j) {
      double s = 0;
      for (int k = 1; k <= a.size; ++k) s += a(i, k) * b(k, j);
      c(i, j) = SnapToZero(s);
    }
  return c;
}

TMatrix IdentityMatrix(int size) {
  TMatrix m;
  m.size = size;
  for (int i = 1; i <= size; ++i) m(i, i) = 1;
  return m;
}

TMatrix ScalingMatrix(const TVector& s) {
  TMatrix m = IdentityMatrix(s.size);
  for (int i = 1; i < s.size; ++i) m(i, i) = s.vector(i);
  return m;
}

TMatrix TranslationMatrix(const TVector& t) {
  TMatrix m = IdentityMatrix(t.size);
  for (int j = 1; j < t.size; ++j) m(t.size, j) = t.vector(j);
  return m;
}

TMatrix RotationMatrix(TDimension dimension, TAxis axe, TDirection direction, double angle) {
  if (direction == directionInverse) angle = -angle;
  // Snapping makes a quarter turn exact: cos(pi / 2) comes out near 6e-17.
  const double c = SnapToZero(std::cos(angle)), s = SnapToZero(std::sin(angle));
  if (dimension == dimen2D) {
    if (axe != axisZ) throw EMatrixError("Invalid 2D rotation matrix.  Specify axisZ");
    TMatrix m = IdentityMatrix(3);
    m(1, 1) = c, m(1, 2) = -s;
    m(2, 1) = s, m(2, 2) = c;
    return m;
  }
  TMatrix m = IdentityMatrix(4);
  switch (axe) {
    case axisX:
      m(2, 2) = c, m(2, 3) = -s;
      m(3, 2) = s, m(3, 3) = c;
      break;
    case axisY:
      m(1, 1) = c, m(1, 3) = s;
      m(3, 1) = -s, m(3, 3) = c;
      break;
    case axisZ:
      m(1, 1) = c, m(1, 2) = -s;
      m(2, 1) = s, m(2, 2) = c;
      break;
  }
  return m;
}

TMatrix ViewingMatrix(double azimuth, double elevation, double distance, double sx, double sy, double sd) {
  const double ct = std::cos(azimuth), st = std::sin(azimuth);
  const double cp = std::cos(elevation), sp = std::sin(elevation);
  // The translation carries the origin to this point and the rotations bring it onto the viewing
  // axis: at zero angles it goes from (0, distance, 0) to (0, 0, -distance), and the scaling by -1
  // makes its depth +distance.
  const TVector oeil = MakeVector3D(-distance * cp * st, distance * cp * ct, -distance * sp);
  TMatrix m = TranslationMatrix(oeil);
  m = MatrixProduct(m, RotationMatrix(dimen3D, axisX, directionDirecte, std::numbers::pi / 2));
  m = MatrixProduct(m, RotationMatrix(dimen3D, axisY, directionDirecte, azimuth));
  m = MatrixProduct(m, RotationMatrix(dimen3D, axisX, directionDirecte, -elevation));
  // A point at half the screen width, at the screen's depth, gets x = z, the edge of the viewing
  // pyramid: with sd = 50 and sx = 40 the factor is 2.5 and x = 20 becomes 50.
  return MatrixProduct(m, ScalingMatrix(MakeVector3D(2 * sd / sx, 2 * sd / sy, -1)));
}

}  // namespace calcul3d
