#pragma once
// The live plot of the board windows, without its drawing: the worlds of its seven axes (abscissa and six channels),
// their bounds and graduation, and the band-limited oversampling of the curves. Plain C++ so that the reception path
// and its fuzz target take it without Qt; the drawing is in acquisition/ui/GrapheArduino.h.
#include <array>
#include <memory>
#include <string>

#include "text/TypesVex.h"

constexpr int NbreMaxArduino = 8192;
using TvecteurArduino = std::array<double, NbreMaxArduino + 1>;
constexpr int NbreMondesArduino = 7;  // world 0 the abscissa, 1 to 6 the channels
constexpr int OrdreSincMax = 14;     // the kernel table covers every tap up to this factor

// The Lanczos kernel of order 7 at x = i / N: sinc(x)·sinc(x/7).
double NoyauLanczos7(int i, int N);

class TmondeArduino {
public:
  std::string miniStr, maxiStr;  // typed bounds; empty or unreadable = automatic
  TCoefUnite Fcoeff = nulle;
  double a = 1, b = 0;  // pixel = a·x + b
  double mini = 0, maxi = 0;
  TvecteurArduino Valeur{};
  TvecteurArduino ValeurNew{};
  TvecteurArduino ValeurSinc{};
  std::string nom, unite;
  double deltaAxe = 1;
  int NbreChiffres = 3;
  double coeffDix = 1;
  double PointDebut = 0;
  double valeurC = 0;
  bool MinMaxData = false;
  bool MinMaxCourant = false;

  void GetMinMaxMonde(int Npoints, int NpointsNew);
  void setDelta();
  // a·x + b rounded half to even; false for a value that has no pixel (NaN, infinite, a or b not finite). Far
  // values are held within ±10^6 pixels, which the painter clips.
  bool RealToWindow(double x, int& pixel) const;
  std::string formatMonde(double x) const;
  std::string getTitre() const;
  std::string getTitreOscillo() const;
};

struct TrectArduino {
  int left = 0, top = 0, right = 0, bottom = 0;
};

class TgrapheArduino {
public:
  TgrapheArduino();
  std::array<std::unique_ptr<TmondeArduino>, NbreMondesArduino> monde;
  TrectArduino LimiteCourbe;
  int mondeMax = 1;
  int indexRoll = 0;
  bool modePoint = false;
  double deltatRoll = 0;
  int ordreSinc = 1;
  bool avecSinc = false;
  bool isOscillo = false;
  int NbreSinc = 0;
  int NbrePointsNew = 0;

  int NbrePoints() const { return FNbrePoints; }
  // 0 starts a new acquisition: every world's bounds and the roll position are cleared.
  void setNbrePoints(int n);
  // ValeurSinc of world 0 and of world m from their Valeur (factor ordreSinc, capped by the points and by 14).
  void InterpoleSincOsc(int m);

private:
  int FNbrePoints = 0;
  std::array<double, 211> noyau_{};
  int noyauPour_ = 0;  // the factor noyau_ was computed for
};
