/*
 * Places, picks and moves the handles dragged over the picture, and turns three of them into an
 * angle or two into a distance. Handles are kept in picture pixels; Choisit finds the one under
 * the pointer, then Deplace moves it, checking some moves against the component's screen limits as
 * well. The zoom is the number of picture pixels per screen pixel, and MagnetInterf uses it to
 * convert a catching radius.
 */
#include "acquisition/intensite/calcul/PoigneesOptique.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "acquisition/intensite/calcul/MessagesOptique.h"
#include "text/FormatNombre.h"

namespace optique {

namespace {
// Sum of the horizontal and vertical gaps, not the straight distance: 3 and 4 give 7, so the
// catching zone is a diamond.
int Distance1(TpointI a, TpointI b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }
// |slope| of a-b above 1 (a vertical segment included)
bool Raide(TpointI a, TpointI b) { return std::abs(a.y - b.y) > std::abs(a.x - b.x); }
}  // namespace

double ZoomAffichage(int largeurI, int hauteurI, int largeurPanneau, int hauteurPanneau) {
  if (largeurI <= 0 || hauteurI <= 0) return 1;
  largeurPanneau = std::max(largeurPanneau, 1);
  hauteurPanneau = std::max(hauteurPanneau, 1);
  // Integer quotients: both are 0 only when the picture is smaller than the panel both ways. A
  // 1600 x 1200 picture in 800 x 600 gives 2, so a zoom of 3; a 200 x 150 one is enlarged 4 times,
  // so 0.25. Results are 2 to 6, or 1 down to 1/5.
  const int a = hauteurI / hauteurPanneau, b = largeurI / largeurPanneau;
  if (a != 0 || b != 0) return std::clamp(std::max(a, b), 1, 5) + 1;
  return 1.0 / std::clamp(std::min(largeurPanneau / largeurI, hauteurPanneau / hauteurI), 1, 5);
}

int MagnetInterf(int dimPoint, double zoom) { return static_cast<int>(std::nearbyint(dimPoint * zoom)); }

// For 640 x 480 the profile line runs from (320, 240) to (512, 240) and the scale from (128, 360)
// to (512, 360); divisions truncate.
void TpoigneesOptique::Initialise(int w, int h) {
  auto& P = *this;
  P[bsOrigine] = {w / 2, h / 2};
  P[bsDirection] = {4 * w / 5, h / 2};
  P[bsEchelle1] = {w / 5, 3 * h / 4};
  P[bsEchelle2] = {4 * w / 5, 3 * h / 4};
  P[bsAngle1] = {w / 4, 2 * h / 3};
  P[bsAngle2] = {w / 8, h / 3};
  P[bsAngle3] = {w / 4, h / 3};
}

TstyleDragOptique TpoigneesOptique::Choisit(TpointI pointeur, TMesure mesure, bool modeEchelle, int magnet) const {
  // Five places are just enough for the angle mode, the longest list.
  std::array<TstyleDragOptique, 5> candidats{};
  size_t n = 0;
  switch (mesure) {
    case TMesure::mIntensite:
      candidats[n++] = bsOrigine;
      candidats[n++] = bsDirection;
      if (modeEchelle) {
        candidats[n++] = bsEchelle1;
        candidats[n++] = bsEchelle2;
      }
      break;
    case TMesure::mAngle:
    case TMesure::mDistance:
      candidats[n++] = bsEchelle1;
      candidats[n++] = bsEchelle2;
      candidats[n++] = bsAngle1;
      candidats[n++] = bsAngle2;
      if (mesure == TMesure::mAngle) candidats[n++] = bsAngle3;
      break;
  }
  // The order of the candidates settles overlaps: the first one nearer than magnet wins, even if a
  // later one is closer.
  for (size_t i = 0; i < n; ++i)
    if (Distance1((*this)[candidats[i]], pointeur) < magnet) return candidats[i];
  return bsNone;
}

// Returns true when the handle moved; a refused move returns false and leaves the handles as they
// were.
bool TpoigneesOptique::Deplace(TstyleDragOptique b, TpointI pt, TpointI ecran, bool shift, const Tcontexte& c) {
  auto& P = *this;
  const bool dansComposant = ecran.x >= 0 && ecran.y >= 0 && ecran.x < c.largeurEcran && ecran.y < c.hauteurEcran;
  const bool loinDuBord = ecran.x >= c.dimPoint && ecran.y >= c.dimPoint && ecran.x < c.largeurEcran - c.dimPoint &&
                          ecran.y < c.hauteurEcran - c.dimPoint;
  switch (b) {
    case bsOrigine: {
      if (!loinDuBord) return false;
      TpointI& O = P[bsOrigine];
      TpointI& D = P[bsDirection];
      // Direction follows by the same offset, so the line keeps its length and slope; this must
      // precede O = pt. With a width of 640 and a magnet of 5, moving the origin from x = 320 to
      // 460 takes 512 to 652, brought back to 635.
      D.x += pt.x - O.x;
      D.y += pt.y - O.y;
      O = pt;
      if (D.x > c.largeurI) D.x = c.largeurI - c.magnet;
      if (D.x < c.magnet) D.x = c.magnet;
      D.y = std::max(std::min(D.y, c.hauteurI - c.magnet), c.magnet);
      if (shift && O.x != D.x) {
        if (Raide(O, D)) D.x = O.x;
        else D.y = O.y;
      }
      return true;
    }
    case bsDirection: {
      if (!loinDuBord) return false;
      TpointI& O = P[bsOrigine];
      TpointI& D = P[bsDirection];
      if (Distance1(pt, O) <= c.dimPoint) return false;
      D = pt;
      if (shift && O.x != D.x) {
        // Here the origin is aligned on the dragged end, which stays under the pointer: origin
        // (320, 240) and end (500, 260) put the origin at y = 260.
        if (Raide(O, D)) O.x = D.x;
        else O.y = D.y;
      }
      return true;
    }
    case bsEchelle1:
    case bsEchelle2: {
      if (!dansComposant) return false;
      TpointI& moi = P[b];
      TpointI& autre = P[b == bsEchelle1 ? bsEchelle2 : bsEchelle1];
      // Keeps the two ends apart, so the scale segment cannot shrink to a point.
      if (Distance1(pt, autre) <= (b == bsEchelle1 ? c.dimPoint : c.magnet)) return false;
      moi = pt;
      if (shift) {
        if (Raide(moi, autre)) autre.x = moi.x;
        else autre.y = moi.y;
      }
      return true;
    }
    case bsAngle1:
    case bsAngle3:
      // bsAngle2 is the vertex; an arm end too close to it would leave the angle without a
      // direction.
      if (Distance1(pt, P[bsAngle2]) <= c.magnet) return false;
      P[b] = pt;
      return true;
    case bsAngle2:
      if (Distance1(pt, P[bsAngle1]) <= c.magnet || Distance1(pt, P[bsAngle3]) <= c.magnet) return false;
      P[b] = pt;
      return true;
    case bsNone: break;
  }
  return false;
}

std::string_view TexteStatut(TstyleDragOptique b) {
  switch (b) {
    case bsOrigine: return MsgStatutOrigine;
    case bsDirection: return MsgStatutDirection;
    case bsEchelle1: return MsgStatutEchelle1;
    case bsEchelle2: return MsgStatutEchelle2;
    case bsAngle1: return MsgStatutAngle1;
    case bsAngle2: return MsgStatutAngle2;
    case bsAngle3: return MsgStatutAngle3;
    case bsNone: break;
  }
  return {};
}

std::string_view TexteHint(TstyleDragOptique b) {
  switch (b) {
    case bsOrigine: return MsgHintOrigine;
    case bsDirection: return MsgHintDirection;
    case bsEchelle1:
    case bsEchelle2: return MsgHintEchelle;
    default: return {};
  }
}

// Signed angle at a2 from a1 to a3, from -180 to 180. Screen y points down, so the cross product
// is reversed and counterclockwise on screen is positive: (160, 320), (80, 160), (160, 160) give
// about 63.4.
double AngleDegres(TpointI a1, TpointI a2, TpointI a3) {
  const long long ux = a1.x - a2.x, uy = a1.y - a2.y, vx = a3.x - a2.x, vy = a3.y - a2.y;
  const auto y = static_cast<float>(uy * vx - ux * vy);
  const auto x = static_cast<float>(ux * vx + uy * vy);
  return std::atan2(y, x) * 180.0 / M_PI;
}

std::string TexteAngle(double degres) {
  return std::to_string(static_cast<int>(std::nearbyint(degres))) + " °";
}

std::string TexteDistance(TpointI a1, TpointI a2, double pixel, bool avecUnite) {
  const double d = std::hypot(a1.x - a2.x, a1.y - a2.y) * pixel;
  const double r = std::abs(pixel);
  double affiche = d;
  if (r > 0 && std::isfinite(r)) {
    // The step is the power of ten of one pixel's size, so no digit finer than that is shown: with
    // 0.02 per pixel the step is 0.01, and a 10 by 10 segment, 0.2828, reads 0.28. A zero pixel
    // size skips this, as its logarithm is not finite.
    const double s = std::pow(10.0, std::floor(std::log10(r)));
    if (s > 0 && std::isfinite(d / s)) affiche = std::nearbyint(d / s) * s;
  }
  return formatReel(affiche) + (avecUnite ? " m" : "");
}

}  // namespace optique
