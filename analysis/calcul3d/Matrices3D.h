#pragma once
// Homogeneous vectors and matrices of the 3-D graph. Points are row vectors: p is transformed as p x M, so that in
// A x B the transformation A applies first.
#include <array>
#include <stdexcept>
#include <string>

namespace calcul3d {

class EVectorError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};
class EMatrixError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

enum TDimension { dimen2D, dimen3D };
enum TCoordinate { coordCartesian, coordSpherical, coordCylindrical };
enum TAxis { axisX, axisY, axisZ };
// The inverse direction negates the angle.
enum TDirection { directionDirecte, directionInverse };

// size 3: 2-D point (x, y, 1); size 4: 3-D point (x, y, z, 1). vector(1..4) reaches x, y, z, h.
struct TVector {
  int size = 4;
  double x = 0, y = 0, z = 0, h = 1;
  double& vector(int i) { return i == 1 ? x : i == 2 ? y : i == 3 ? z : h; }
  double vector(int i) const { return i == 1 ? x : i == 2 ? y : i == 3 ? z : h; }
};

// size 3 for 2-D, 4 for 3-D; matrix[i - 1][j - 1] is the element (i, j).
struct TMatrix {
  int size = 4;
  std::array<std::array<double, 4>, 4> matrix{};
  double& operator()(int i, int j) { return matrix[i - 1][j - 1]; }
  double operator()(int i, int j) const { return matrix[i - 1][j - 1]; }
};

inline double SnapToZero(double x) { return (x < 1e-8 && x > -1e-8) ? 0.0 : x; }

TVector MakeVector2D(double x, double y);
TVector MakeVector3D(double x, double y, double z);
TVector SumVectors(const TVector& u, const TVector& v);
TVector TransformVector(const TVector& u, const TMatrix& m);
TMatrix MatrixProduct(const TMatrix& a, const TMatrix& b);
TMatrix IdentityMatrix(int size);
TMatrix ScalingMatrix(const TVector& s);
TMatrix TranslationMatrix(const TVector& t);
TMatrix RotationMatrix(TDimension dimension, TAxis axe, TDirection direction, double angle);
// Eye in spherical form: azimuth, elevation, distance; screen width, height and distance to the camera.
TMatrix ViewingMatrix(double azimuth, double elevation, double distance, double sx, double sy, double sd);

}  // namespace calcul3d
