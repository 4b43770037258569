// Graphical models: the points placed from the parameters, and the parameters from a dragged point.
#include <algorithm>
#include <cmath>

#include "fit/ModeleGr.h"
#include "fit/ModeleGrCommun.h"
#include "fit/OptionsModele.h"
#include "numeric/Noyaux.h"
#include "numeric/Systeme.h"

namespace {
using modelegr::demiTour;
using modelegr::E;
using modelegr::fini;
using modelegr::Pi;
}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// points from parameters

void TmodeleGr::AffecteTout() {
  // A failed placing clears modeleOK, but a good one does not set it again; that is left to
  // AffecteUnPoint. The pixels are refreshed in both cases, and PlacePixels leaves out the points
  // that are not finite.
  if (!affecteTout()) modeleOK = false;
  PlacePixels();
}

// Computes the control points from the parameters. The kinds that write only Ys keep the abscissas
// where they are and slide the points vertically onto the curve; the others derive both
// coordinates. Formulas must stay the exact inverse of those in affecteUnPoint, or a point would
// jump after being dragged. Xs and Ys are written before the final test, so after false they may
// hold infinities or NaN.
bool TmodeleGr::affecteTout() {
  const double h = demiTour();
  const bool cosinus = optionsModele().ModeleCosinus;
  const bool decibel = optionsModele().ModeleDecibel;
  const bool qualite = optionsModele().ModeleQualite;
  // Fraction of a period at which the top falls for a zero phase: a whole period for a cosine, a
  // quarter for a sine. With T = 4, a sine of phase 0 tops at 1, and a cosine of phase 90 degrees
  // at 4*(1 - 90/360) = 3.
  const double c = cosinus ? 1 : 0.25;
  // Q from the third parameter of the filter kinds
  auto facteurQ = [&] { return qualite ? P(3) : 0.5 / P(3); };
  switch (Genre) {
    case mgAffine:
      for (int k = 1; k <= 2; ++k) Ys[k] = P(1) * Xs[k] + P(2);
      break;
    case mgParabolique:
      for (int k = 1; k <= 3; ++k) Ys[k] = P(1) + P(2) * Xs[k] + P(3) * Xs[k] * Xs[k];
      break;
    case mgLineaire: Ys[1] = P(1) * Xs[1]; break;
    case mgPuissance:
      for (int k = 1; k <= 2; ++k) Ys[k] = P(1) * std::pow(Xs[k], P(2));
      break;
    case mgHyperbolique:
      for (int k = 1; k <= 2; ++k) Ys[k] = P(1) * Xs[k] / (Xs[k] + P(2));
      break;
    case mgLogistique:
      for (int k = 1; k <= 2; ++k) Ys[k] = P(1) / (1 + std::exp((P(2) - Xs[k]) / P(3)));
      break;
    case mgDoubleExponentielle:
      Xs[1] = P(2);
      Xs[2] = P(3);
      Ys[1] = Ys[2] = P(1);
      break;
    case mgAffineDouble:
      for (int k = 1; k <= 2; ++k) Ys[k] = P(1) * Xs[k] + P(2);
      for (int k = 3; k <= 4; ++k) Ys[k] = P(3) * Xs[k] + P(4);
      break;
    case mgSinus:
    case mgSinusAmorti:
    case mgSinusDiverge:
      Xs[1] = P(3);
      Ys[1] = P(1);
      Xs[2] = suitPeriode(P(3) * (c - P(4) / (2 * h)), P(3));
      Ys[2] = P(1) + P(2);
      if (Genre == mgSinusAmorti) {
        // The top is lowered by the envelope at its own abscissa, so Xs[2] must be final, period
        // shift included, before this line. Point 3 then marks the time constant, where the
        // envelope has fallen to 1/e of the amplitude.
        Ys[2] = P(1) + P(2) * std::exp(-Xs[2] / P(5));
        Xs[3] = P(5);
        Ys[3] = P(1) + P(2) / E;
      } else if (Genre == mgSinusDiverge) {
        Ys[2] = P(1) + P(2) * std::exp(Xs[2] / P(5));
        Xs[3] = P(5);
        Ys[3] = P(1) + P(2) * E;
      }
      break;
    case mgQualite:
      Xs[1] = 2 * Pi / P(3);
      Ys[1] = P(1);
      Xs[2] = suitPeriode(((cosinus ? 2 * Pi : Pi / 2) - P(5)) / P(3), 2 * Pi / P(3));
      Ys[2] = P(1) + P(2) * std::exp(-Xs[2] * P(4) * P(3));
      // The envelope is exp(-P(4)*P(3)*x), so its time constant is 1/(P(4)*P(3)). A zero in either
      // parameter gives an infinite abscissa, which the test at the end turns into false.
      Xs[3] = 1 / (P(4) * P(3));
      Ys[3] = P(1) + P(2) / E;
      break;
    case mgEchelon:
    case mgRadio:
    case mgPasseBas1:
    case mgPasseHaut1:
      Xs[1] = P(2);
      Ys[1] = P(1);
      break;
    case mgPasseBande:
      // point 2 at the gain where the two asymptotes cross: G0/Q
      Xs[1] = Xs[2] = P(2);
      Ys[1] = P(1);
      // When the third parameter is m, facteurQ turns it into 1/(2m): m = 0.05 is Q = 10, and
      // point 2 sits 20 dB under point 1, or at a tenth of its gain on a linear scale.
      Ys[2] = decibel ? P(1) - 20 * std::log10(facteurQ()) : std::fabs(P(1) / facteurQ());
      break;
    case mgPasseBas2:
    case mgPasseHaut2:
      // point 2 at the gain of the characteristic frequency: G0·Q
      Xs[1] = Xs[2] = P(2);
      Ys[1] = P(1);
      Ys[2] = decibel ? P(1) + 20 * std::log10(facteurQ()) : std::fabs(P(1) * facteurQ());
      break;
    case mgGauss:
      Xs[1] = P(2);
      Ys[1] = P(1);
      // Point 2 is a handle for the width, level with the peak and not on the curve: its distance
      // from point 1 is the standard deviation, and its height plays no part in the inverse.
      Xs[2] = P(2) + P(3);
      Ys[2] = P(1);
      break;
    case mgLorentz:
      Xs[1] = P(2);
      // The curve is P(1)/((x-P(2))^2 + (P(3)/2)^2), whose top is 4*P(1)/P(3)^2. With P(1) = 1 and
      // P(3) = 2 the top is 1, and point 2 stands one unit to the right of it.
      Ys[1] = 4 * P(1) / (P(3) * P(3));
      Xs[2] = P(2) + P(3) / 2;
      Ys[2] = Ys[1];
      break;
    case mgSigmoide:
      // two abscissas symmetric about X0, 4·X0/|b| apart: the tangent at X0 meets the plateaus there
      Xs[1] = P(3) + 2 * P(3) / P(4);
      Xs[2] = P(3) - 2 * P(3) / P(4);
      Ys[1] = P(1);
      Ys[2] = P(2);
      break;
    case mgManuel: return false;
  }
  // Catches the divisions by zero and overflows of all the cases above at once.
  for (int k = 1; k <= NbrePointsGr(Genre); ++k)
    if (!fini(Xs[k]) || !fini(Ys[k])) return false;
  // Set only after a complete placing, so that suitPeriode never takes its reference from a point
  // that was not yet placed.
  suiviX2_ = true;
  return true;
}

// Shifts x by whole periods to the top nearest the present Xs[2]. With a period of 4, x = 1 and a
// point at 9.4, k = round(2.1) = 2 and the result is 9. Without a usable reference or period, x
// comes back unchanged.
double TmodeleGr::suitPeriode(double x, double periode) const {
  // the top of a sinusoid repeats every period: once placed, the point keeps to the period it was in
  if (!suiviX2_ || !fini(Xs[2]) || !fini(x) || !fini(periode) || periode == 0) return x;
  const double k = std::round((Xs[2] - x) / periode);
  return fini(k) ? x + k * periode : x;
}

void TmodeleGr::PlacePixels() {
  if (!Graphe) return;
  for (int k = 1; k <= std::min(NbrePointsGr(Genre), 4); ++k) {
    // A point that is not finite keeps its former pixel position.
    if (!fini(Xs[k]) || !fini(Ys[k])) continue;
    Graphe->WindowRT(Xs[k], Ys[k], mondeGr, Xi[k], Yi[k]);
  }
}

// ---------------------------------------------------------------------------------------------------------------
// parameters from a dragged point

void TmodeleGr::AffecteUnPoint(int index, int x, int y) {
  // An index outside the kind's points changes nothing, not even modeleOK. mgManuel has no point,
  // so it always leaves here.
  if (index < 1 || index > std::min(NbrePointsGr(Genre), 4)) return;
  if (Graphe) {
    const int gauche = Graphe->LimiteGauche(), droite = Graphe->LimiteDroite();
    // std::clamp requires ordered bounds, hence the test. Only the abscissa is held inside the
    // graph.
    if (gauche <= droite) x = std::clamp(x, gauche, droite);
    Graphe->MondeRT(x, y, mondeGr, Xs[index], Ys[index]);
  }
  Xi[index] = x;
  Yi[index] = y;
  modeleOK = affecteUnPoint(index);
}

// Recomputes all the parameters from all the points; index matters only to the filters, whose two
// points share an abscissa. Nothing is tested on the way: coinciding points give infinities or
// NaN, which the loop at the end reports as false with the parameters already overwritten.
bool TmodeleGr::affecteUnPoint(int index) {
  const double h = demiTour();
  const bool cosinus = optionsModele().ModeleCosinus;
  const bool decibel = optionsModele().ModeleDecibel;
  const bool qualite = optionsModele().ModeleQualite;
  // the phase of a sinusoid from points 1 (period) and 2 (top)
  auto phase = [&] {
    // u counts the periods from the origin to the top, and only its fraction matters. With a
    // period of 4 and the top at 9, u = 2.25 gives -Pi/2, to which a sine adds Pi/2: phase 0.
    const double u = Xs[2] / Xs[1];
    const double phi = -2 * Pi * (u - std::trunc(u)) + (cosinus ? 0 : Pi / 2);
    return RadianVersAngle(phi);
  };
  // the other point of the filters follows the dragged one's abscissa
  auto memeAbscisse = [&] {
    const int autre = index == 1 ? 2 : 1;
    Xs[autre] = Xs[index];
    // AffecteUnPoint updates the pixels of the dragged point alone, so the one that follows it is
    // converted here.
    if (Graphe) Graphe->WindowRT(Xs[autre], Ys[autre], mondeGr, Xi[autre], Yi[autre]);
    P(2) = Xs[index];
  };
  switch (Genre) {
    case mgAffine:
    case mgAffineDouble:
      P(1) = (Ys[1] - Ys[2]) / (Xs[1] - Xs[2]);
      P(2) = Ys[1] - P(1) * Xs[1];
      if (Genre == mgAffineDouble) {
        P(3) = (Ys[3] - Ys[4]) / (Xs[3] - Xs[4]);
        P(4) = Ys[3] - P(3) * Xs[3];
      }
      break;
    case mgParabolique: {
      TMatriceSysteme M;
      for (int r = 1; r <= 3; ++r) {
        M[r][1] = 1;
        M[r][2] = Xs[r];
        M[r][3] = Xs[r] * Xs[r];
        M[r][4] = Ys[r];
      }
      TSolutionSysteme s{};
      // Each row says that the parabola passes through one point, with the ordinate in column 4.
      // The matrix is numbered from 1 and the solution from 0. Two points at the same abscissa
      // make the system singular, and the parameters then keep their values.
      try {
        ResoutSystemeLineaire(M, 3, s);
      } catch (const EsystemeLineaireError&) {
        return false;
      }
      P(1) = s[0];
      P(2) = s[1];
      P(3) = s[2];
      break;
    }
    case mgLineaire: P(1) = Ys[1] / Xs[1]; break;
    case mgPuissance:
      // The exponent comes first because the factor needs it. Points (1, 3) and (2, 12) give
      // log(1/4)/log(1/2) = 2, then a factor of 3.
      P(2) = std::log(Ys[1] / Ys[2]) / std::log(Xs[1] / Xs[2]);
      P(1) = Ys[1] * std::pow(Xs[1], -P(2));
      break;
    case mgHyperbolique:
      // Obtained by eliminating P(1) between the two points. Points (1, 1) and (3, 1.5) give
      // 1.5/1.5 = 1, then P(1) = 2.
      P(2) = Xs[2] * Xs[1] * (Ys[2] - Ys[1]) / (Xs[2] * Ys[1] - Xs[1] * Ys[2]);
      P(1) = (Xs[1] + P(2)) * Ys[1] / Xs[1];
      break;
    case mgSinus:
    case mgSinusAmorti:
    case mgSinusDiverge:
      P(1) = Ys[1];
      P(2) = Ys[2] - Ys[1];
      P(3) = Xs[1];
      P(4) = phase();
      if (Genre == mgSinusAmorti) {
        P(5) = Xs[3];
        // Ys[2] - Ys[1] is the height of the top, already damped; dividing by the envelope at
        // Xs[2] brings it back to the amplitude at the origin. P(5) must be set before.
        P(2) = P(2) * std::exp(Xs[2] / P(5));
      } else if (Genre == mgSinusDiverge) {
        P(5) = Xs[3];
        P(2) = P(2) * std::exp(-Xs[2] / P(5));
      }
      break;
    case mgQualite:
      P(1) = Ys[1];
      P(2) = Ys[2] - Ys[1];
      P(3) = 2 * Pi / Xs[1];
      P(5) = phase();
      // P(3) must already be known here, and the next line needs both P(3) and P(4) to undo the
      // damping.
      P(4) = 1 / (Xs[3] * P(3));
      P(2) = P(2) * std::exp(Xs[2] * P(4) * P(3));
      break;
    case mgEchelon:
    case mgRadio:
    case mgPasseBas1:
    case mgPasseHaut1:
      P(1) = Ys[1];
      P(2) = Xs[1];
      break;
    case mgPasseBande: {
      memeAbscisse();
      P(1) = Ys[1];
      const double Q = decibel ? std::pow(10.0, (Ys[1] - Ys[2]) / 20) : Ys[1] / Ys[2];
      P(3) = qualite ? Q : 0.5 / Q;
      break;
    }
    case mgPasseBas2:
    case mgPasseHaut2: {
      memeAbscisse();
      P(1) = Ys[1];
      const double Q = decibel ? std::pow(10.0, (Ys[2] - Ys[1]) / 20) : Ys[2] / Ys[1];
      P(3) = qualite ? Q : 0.5 / Q;
      break;
    }
    case mgGauss:
      P(2) = Xs[1];
      P(1) = Ys[1];
      P(3) = Xs[2] - Xs[1];
      break;
    case mgLorentz:
      P(2) = Xs[1];
      P(3) = 2 * (Xs[2] - Xs[1]);
      P(1) = P(3) * P(3) * Ys[1] / 4;
      break;
    case mgLogistique:
      // Point 1 is taken as the middle of the rise, where the curve is at half its plateau. The
      // ordinate of point 2 is not read.
      P(1) = 2 * Ys[1];
      P(2) = Xs[1];
      P(3) = Xs[2] - Xs[1];
      break;
    case mgDoubleExponentielle:
      P(1) = Ys[1];
      P(2) = Xs[1];
      P(3) = Xs[2];
      break;
    case mgSigmoide:
      // the inverse of the placing: X0 midway, the exponent from the distance of the points
      P(3) = (Xs[1] + Xs[2]) / 2;
      P(1) = Ys[1];
      P(2) = Ys[2];
      // With the points at 5 and 15, X0 is 10 and the exponent -4*10/10 = -4; placing these values
      // again gives back 5 and 15.
      P(4) = -4 * P(3) / (Xs[2] - Xs[1]);
      break;
    case mgManuel: return false;
  }
  for (int k = 1; k <= NbreParamGr(Genre); ++k)
    if (!fini(P(k))) return false;
  (void)h;
  return true;
}

// The distance is the sum of the horizontal and vertical gaps in pixels. Where points overlap the
// lowest index wins, as for a filter with Q = 1, whose two points coincide. 0 means that no point
// is near.
int TmodeleGr::GetIndex(int x, int y) const {
  for (int k = 1; k <= std::min(NbrePointsGr(Genre), 3); ++k)
    if (std::abs(x - Xi[k]) + std::abs(y - Yi[k]) < 5) return k;
  return 0;
}

// Tells what dragging the point will set. Index 0, the answer of GetIndex for no point, gives an
// empty text, as does any index the kind does not use.
std::string TmodeleGr::GetHint(int index) const {
  const std::string sep = " ; ";
  switch (Genre) {
    case mgSinus:
    case mgSinusAmorti:
    case mgSinusDiverge:
    case mgQualite:
      if (index == 1) return HintPeriode;
      if (index == 2) return HintMaxSinus;
      if (index == 3) return HintConstanteTemps;
      return {};
    case mgEchelon: return index == 1 ? std::string(HintConstanteTemps) + sep + HintAsymptote : std::string();
    case mgRadio: return index == 1 ? std::string(HintConstanteTemps) + sep + HintValeurInitiale : std::string();
    case mgPasseBas1:
    case mgPasseHaut1: return index == 1 ? std::string(HintFrequence) + sep + HintGainMax : std::string();
    case mgPasseBande:
      if (index == 1) return std::string(HintFrequence) + sep + HintGainMax;
      if (index == 2) return std::string(" \t") + HintAsymptotes;
      return {};
    case mgPasseBas2:
    case mgPasseHaut2:
      if (index == 1) return std::string(HintFrequence) + sep + (Genre == mgPasseBas2 ? HintGainContinu : HintGainHF);
      if (index == 2) return std::string(HintFrequence) + sep + HintGainCoupure;
      return {};
    case mgSigmoide:
      if (index == 1) return std::string(HintPlateauInf) + HintPente;
      if (index == 2) return std::string(HintPlateauSup) + HintPente;
      return {};
    case mgGauss:
      if (index == 1) return HintMoyenneMax;
      if (index == 2) return HintEcartType;
      return {};
    case mgLorentz:
    case mgLogistique:
    case mgDoubleExponentielle:
      if (index == 1) return HintMoyenneMax;
      if (index == 2) return HintDemiLargeur;
      return {};
    case mgAffine:
    case mgParabolique:
    case mgPuissance:
    case mgHyperbolique:
    case mgLineaire:
    case mgAffineDouble: return index >= 1 && index <= NbrePointsGr(Genre) ? HintReference : "";
    case mgManuel: return {};
  }
  return {};
}
