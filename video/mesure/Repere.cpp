/*
 * Geometry behind the axes and scale that are placed on a picture: a typed length and a drawn
 * segment become metres per pixel, and a moved handle makes the other one, or both, be placed
 * again at a right angle. The functions share no state, and the caller's values change through
 * references, which the two length functions leave alone when they return false. Angles come from
 * atan2 with y downwards, so signeY, used as a factor of 1 or -1, decides on which side of the x
 * axis the y axis lies.
 */
#include "video/mesure/Repere.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "text/LectureNombre.h"

namespace {
double Distance(TpointD a, TpointD b) { return std::hypot(a.x - b.x, a.y - b.y); }
// Round of the design: to the nearest, halves away from zero; finite values only
double Arrondi(double v) { return std::isfinite(v) ? std::round(v) : 0.0; }
}  // namespace

bool LitLongueurEchelle(std::string_view texte, double& longueur) {
  const double v = StrToFloatPoint(texte);
  if (!std::isfinite(v) || !(v > 0)) return false;
  longueur = v;
  return true;
}

bool CalculeEchelle(double longueur, TpointD a, TpointD b, double& echelle) {
  const double d = Distance(a, b);
  if (!(d > 0) || !std::isfinite(d)) return false;
  const double e = longueur / d;
  // Extreme operands can still overflow the quotient or bring it down to 0, and a length of 0 or
  // less ends here too.
  if (!std::isfinite(e) || !(e > 0)) return false;
  echelle = e;
  return true;
}

bool CaractereEchelle(char32_t c) {
  return c == 8 || c == 9 || c == '%' || c == '\'' || c == '+' || c == ',' || c == '-' || c == '.' ||
         (c >= '0' && c <= '9') || c == 'E' || c == 'e';
}

TstyleDrag AxeSousPoint(TpointD p, TpointD eO, double angleX, int signeY) {
  if (Distance(p, eO) < 100) return bsNone;
  const double a = std::atan2(p.y - eO.y, p.x - eO.x);
  if (std::abs(angleX - a) < 0.02) return bsAxeX;
  if (std::abs(angleX + signeY * std::numbers::pi / 2 - a) < 0.02) return bsAxeY;
  return bsNone;
}

void AjusteAxes(TstyleDrag mode, TpointD eO, TpointD& eX, TpointD& eY, double angleX, int signeY) {
  const double s = signeY;
  if (mode == bsAxeX) {
    const double a = std::atan2(eX.y - eO.y, eX.x - eO.x);
    const double r = Arrondi(Distance(eY, eO));
    // With eO (0, 0), eX (100, 0), eY 80 away and s = -1, b is -pi/2 and eY lands on (0, -80),
    // above the origin.
    const double b = s * std::numbers::pi / 2 + a;
    eY = {eO.x + Arrondi(std::cos(b) * r), eO.y + Arrondi(r * std::sin(b))};
  } else if (mode == bsAxeY) {
    const double a = std::atan2(s * (eO.x - eY.x), s * (eY.y - eO.y));
    const double r = Arrondi(Distance(eX, eO));
    eX = {eO.x + Arrondi(std::cos(a) * r), eO.y + Arrondi(r * std::sin(a))};
  } else if (mode == bsOrigine) {
    // The lengths run from the moved origin to the handles' former places; the directions come
    // from angleX alone.
    const double r = Arrondi(Distance(eX, eO));
    eX = {eO.x + Arrondi(std::cos(angleX) * r), eO.y + Arrondi(r * std::sin(angleX))};
    const double t = Arrondi(Distance(eY, eO));
    eY = {eO.x - s * Arrondi(std::sin(angleX) * t), eO.y + s * Arrondi(t * std::cos(angleX))};
  }
}

double DistanceBord(double a, TpointD o, int largeur, int hauteur) {
  const double d = std::min(largeur, hauteur);
  const double t = std::tan(a);
  // the horizontal edge the direction meets
  const double v = a > 0 ? hauteur : 0;
  // At a = 0 the tangent is 0 and the division below gives an infinity or NaN, so d1 keeps this
  // fallback.
  double d1 = d;
  const double x = (v - o.y) / t + o.x;
  if (std::isfinite(x) && x >= 0 && x <= largeur) d1 = Arrondi(std::hypot(o.y - v, o.x - x));
  // the vertical edge
  const double u = std::abs(a) < std::numbers::pi / 2 ? largeur : 0;
  double d2 = d;
  const double y = t * (u - o.x) + o.y;
  if (std::isfinite(y) && y >= 0 && y <= hauteur) d2 = Arrondi(std::hypot(u - o.x, y - o.y));
  return std::min(d1, d2);
}
