#pragma once
// The scale of one axis: range, graduation kind, linear map to pixels, band and graduation state.
#include <cmath>
#include <string>
#include <vector>

#include "model/TypesGraphe.h"
#include "numeric/Vecteur.h"

class Tgrandeur;

// Codes of pixel conversions that give no position.
constexpr int PixelNonDefini = -100;  // not a number, or beyond any integer
constexpr int PixelApresMaxi = -200;  // beyond the high pixel limit
constexpr int PixelAvantMini = -300;  // beyond the low pixel limit
constexpr bool codePixel(int p) { return p == PixelNonDefini || p == PixelApresMaxi || p == PixelAvantMini; }

constexpr double MondeVide = 1e36;

class Tmonde {
public:
  Tmonde();

  void raz(bool IsPolaire);
  void affecteMinMax(double x);
  bool Trouve(const TVecteur& V, int Debut, int Fin);
  // The same from V's bounds found already (BornesFinies over the rows Trouve reads, trouve its result).
  bool Etend(bool trouve, double lo, double hi);
  void setDefaut();
  void SetMinMaxDefaut(double min, double max);
  // Pixel of world value r, or one of the three codes above.
  int affecteEntier(double r) const {
    const double p = a * r + b;
    if (!(p > -2.0e9 && p < 2.0e9)) return PixelNonDefini;
    const int ip = static_cast<int>(std::nearbyint(p));
    if (ip > maxiInt) return PixelApresMaxi;
    if (ip < miniInt) return PixelAvantMini;
    return ip;
  }
  // Pixel without the limits; false for NaN or overflow.
  bool PixelLibre(double r, int& p) const {
    const double q = a * r + b;
    if (!(q > -2.0e9 && q < 2.0e9)) return false;
    p = static_cast<int>(std::nearbyint(q));
    return true;
  }
  // The linear map putting mini on pixel `debut` and maxi on pixel `fin` (the other way with axeInverse).
  void Projette(int debut, int fin);
  // Graduations (Graduation.cpp).
  void setDelta(bool grandAxe);
  std::string FormatMonde(double x) const;

  // True when the axis quantity shows dates, times or durations of days.
  bool FormatDate() const;
  bool FormatLongueDuree() const;
  // Physical value to world value and back, by graduation (gdB as for Y).
  double VersMonde(double v) const;
  double VersPhysique(double v) const;

  double minDefaut = 0, maxDefaut = 1;
  int miniInt = 0, maxiInt = 0;
  double mini = 0, maxi = 0;
  bool horizontal = false;
  bool axeInverse = false;
  double miniOrtho = 0, maxiOrtho = 0;
  double MinidB = 1e-6;
  double a = 1, b = 0;
  int ecartBit = 0, valeurBit = 0, nombreBits = 0;
  Tgraduation Graduation = gLin;
  bool defini = false;
  bool zeroInclus = true;
  bool autoTick = true;
  Tgrandeur* Axe = nullptr;  // not owned
  double deltaAxe = 1, Fexposant = 1, pointDebut = 0;
  int Nticks = 1, TickDebut = 0;
  bool graduationPiActive = false;
  int NbreChiffres = 3, NbreDecimal = 0;
  std::vector<std::string> TitreAxe;
  int xTitre = 0, yTitre = 0;
  int courbeBottom = 0, courbeTop = 0;
  std::string formatDuree;
  double ArrondiAxe = 1;
  bool Orthonorme = false;
  bool Polaire = false;
  // An imposed step was refused by the last setDelta (the host tells the user after the paint).
  bool erreurGraduation = false;

private:
  bool PasDuree();
  bool PasDate();
  void PasDegre();
  void PasPi();
};

class TmondeVecteur {
public:
  void raz();
  void Trouve(const TVecteur& Vx, const TVecteur& Vy, int Nbre);
  void GetEntier(double x, double y, int& xi, int& yi) const;
  void GetPolaire(double r, double teta, double rp, double tetap, double rs, double tetas, double& x,
                  double& y) const;

  double maxi = 0;
  double ax = 0, ay = 0;
  bool defini = false;
  bool vitesse = true;
  bool echelleTrace = false;
  int Dimension = 0;
  double echelle = 1;
  TindiceMonde MondeOrd = 1;
};

// Smallest and largest finite values of V[debut..fin] (indices clipped); false when there is none.
bool BornesFinies(const TVecteur& V, int debut, int fin, double& lo, double& hi);
// The points of a graph's curves from which their bounds are found on threads.
long long& SeuilBornesParalleles();
