// What lies under the mouse: nearest points and curves, axis bands, annotations and equivalences; the cursors
// and reticles that follow the mouse, and the readings of the data reticle. Distances are in pixels of the last
// drawing. A move changes the cursors' state and asks the window for a repaint: the overlay draws them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "data/Contexte.h"
#include "data/TableGrandeurs.h"
#include "model/GrapheVex.h"
#include "ports/HoteGraphe.h"
#include "text/Dossiers.h"
#include "text/FormatNombre.h"

namespace {

// A hit needs a distance strictly under its threshold, and most of these distances add both axes:
// a point 40 pixels across and 30 down counts as 70, beyond the reach of SeuilPoint.
constexpr int SeuilPoint = 64, SeuilEquivalence = 16, SeuilPoignee = 10, SeuilCurseur = 5;

// Nearest integer, halves to even, for |v| < 2^51 (the default rounding mode does the work).
inline double ArrondiPair(double v) {
  // At this magnitude neighbouring doubles are 1 apart, so the addition drops the fraction and the
  // subtraction restores the integer: 2.5 gives 2, 3.5 gives 4. A build that lets floating-point
  // sums be reassociated would cancel the two steps.
  constexpr double magique = 6755399441055744.0;  // 1.5 * 2^52
  return (v + magique) - magique;
}

// Suffix 0 is the abscissa, 1 the ordinate. The limits are inclusive and held as doubles, so they
// compare directly with the rounded pixels.
struct TransformeLineaire {
  double a0, b0, a1, b1, lo0, hi0, lo1, hi1;
};

// Distance of point j to (cx, cy) in pixels, +inf when the point has no pixel within the limits (a missing
// value fails every comparison).
inline double DistancePoint(const double* X, const double* Y, int j, double cx, double cy, int mode,
                            const TransformeLineaire& T) {
  const double rx = ArrondiPair(T.a0 * X[j] + T.b0);
  const bool okx = rx >= T.lo0 && rx <= T.hi0;
  // Returns before Y is read, so a horizontal search can still find a point whose ordinate is
  // missing. Proche passes its enumeration straight through as mode, so dpX must be 1 and dpY must
  // be 2.
  if (mode == 1) return okx ? std::fabs(rx - cx) : HUGE_VAL;
  const double ry = ArrondiPair(T.a1 * Y[j] + T.b1);
  const bool ok = okx && ry >= T.lo1 && ry <= T.hi1;
  // A vertical search ignores the horizontal distance, yet the point must still have a column
  // within the limits.
  const double d = mode == 2 ? std::fabs(ry - cy) : std::fabs(rx - cx) + std::fabs(ry - cy);
  return ok ? d : HUGE_VAL;
}

// Blocks of points: the smallest distance of a block first (branch-free, two points at a time), then, only in a
// block that beats the best so far, the first point reaching it. Returns the first index of the smallest distance
// under `meilleur` (which it lowers), or -1.
int PlusProcheLineaire(const double* X, const double* Y, int debut, int fin, int x, int y, int mode,
                       const TransformeLineaire& T, double& meilleur) {
  constexpr int Bloc = 1024;
  const double cx = x, cy = y;
  int resultat = -1;
  // An empty range, with fin below debut, skips the loop and gives -1.
  for (int b = debut; b <= fin; b += Bloc) {
    const int e = std::min(fin, b + Bloc - 1);
    double mini = HUGE_VAL;
    int j = b;
#if defined(__SSE2__)
    const __m128d magique = _mm_set1_pd(6755399441055744.0), infini = _mm_set1_pd(HUGE_VAL);
    // Only the sign bit is set in -0.0, so the andnot operations below clear it and yield absolute
    // values.
    const __m128d signe = _mm_set1_pd(-0.0);
    const __m128d a0 = _mm_set1_pd(T.a0), b0 = _mm_set1_pd(T.b0), a1 = _mm_set1_pd(T.a1), b1 = _mm_set1_pd(T.b1);
    const __m128d lo0 = _mm_set1_pd(T.lo0), hi0 = _mm_set1_pd(T.hi0), lo1 = _mm_set1_pd(T.lo1), hi1 = _mm_set1_pd(T.hi1);
    const __m128d vx = _mm_set1_pd(cx), vy = _mm_set1_pd(cy);
    __m128d m2 = infini;
    for (; j + 1 <= e; j += 2) {
      // These are the operations of DistancePoint in the same order. They must stay in step,
      // because the second pass looks point by point for the minimum found here.
      const __m128d rx = _mm_sub_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(a0, _mm_loadu_pd(X + j)), b0), magique), magique);
      __m128d ok = _mm_and_pd(_mm_cmpge_pd(rx, lo0), _mm_cmple_pd(rx, hi0));
      __m128d d = _mm_andnot_pd(signe, _mm_sub_pd(rx, vx));
      if (mode != 1) {
        const __m128d ry = _mm_sub_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(a1, _mm_loadu_pd(Y + j)), b1), magique), magique);
        ok = _mm_and_pd(ok, _mm_and_pd(_mm_cmpge_pd(ry, lo1), _mm_cmple_pd(ry, hi1)));
        const __m128d dy = _mm_andnot_pd(signe, _mm_sub_pd(ry, vy));
        d = mode == 2 ? dy : _mm_add_pd(d, dy);
      }
      // Keeps the distance where the mask is set and puts infinity elsewhere, so a NaN from a
      // missing value never reaches the minimum.
      d = _mm_or_pd(_mm_and_pd(ok, d), _mm_andnot_pd(ok, infini));
      m2 = _mm_min_pd(m2, d);
    }
    mini = std::min(_mm_cvtsd_f64(m2), _mm_cvtsd_f64(_mm_unpackhi_pd(m2, m2)));
#endif
    // Takes the odd point left over by the pairs, or the whole block when SSE2 is absent.
    for (; j <= e; ++j) mini = std::min(mini, DistancePoint(X, Y, j, cx, cy, mode, T));
    // The strict test leaves a tie with the earlier block, and so with the lower index.
    if (!(mini < meilleur)) continue;
    // this block holds a nearer point: its first nearest, found again one point at a time
    for (int k = b; k <= e; ++k) {
      const double d = DistancePoint(X, Y, k, cx, cy, mode, T);
      // The best is lowered along the way, so the last index kept is the first to reach the
      // block's minimum: distances 9, 4, 4 under a best of 64 keep the first point, then the
      // second, and refuse the third.
      if (d < meilleur) {
        resultat = k;
        meilleur = d;
      }
    }
  }
  return resultat;
}

}  // namespace

// Searches points debut to fin for the nearest one strictly under seuil, through a fast path for
// linear axes and a general one through WindowRT. On failure it returns -1, distance holds seuil,
// and px and py are left untouched. On equal distances the lowest index wins in both paths.
int TgrapheVex::Proche(const TCourbe& c, int debut, int fin, int x, int y, TdistanceProche mode, int seuil, int& px,
                       int& py, int& distance) const {
  distance = seuil;
  if (!c.valX || !c.valY) return -1;
  debut = std::max(debut, 0);
  fin = std::min(fin, c.DernierIndex());
  // An index outside 1 to 10 falls back to world 1, which keeps monde[m] in range and off world 0,
  // the abscissa.
  const TindiceMonde m = c.iMondeC >= 1 && c.iMondeC <= 10 ? c.iMondeC : 1;
  const double* X = c.valX->data();
  const double* Y = c.valY->data();
  int resultat = -1;
  const Tmonde& w0 = monde[0];
  const Tmonde& wm = monde[m];
  // Polar plots and these graduations are not a plain a·v + b on each axis, so they must go
  // through WindowRT. A new nonlinear graduation has to be excluded here too.
  const bool lineaire = !OptionGraphe.contient(OgPolaire) && w0.Graduation != gLog && w0.Graduation != gInv &&
                        wm.Graduation != gLog && wm.Graduation != gInv && wm.Graduation != gdB;
  if (lineaire) {
    // the world transform written out: pixel = nearest(a·v + b), within the worlds' integer limits
    const TransformeLineaire T{w0.a, w0.b, wm.a, wm.b, static_cast<double>(w0.miniInt), static_cast<double>(w0.maxiInt),
                               static_cast<double>(wm.miniInt), static_cast<double>(wm.maxiInt)};
    double meilleur = seuil;
    resultat = PlusProcheLineaire(X, Y, debut, fin, x, y, mode, T, meilleur);
    if (resultat >= 0) {
      // Rounded pixels and mouse coordinates are both whole numbers, so the cast loses nothing.
      distance = static_cast<int>(meilleur);
      px = static_cast<int>(ArrondiPair(w0.a * X[resultat] + w0.b));
      py = wm.affecteEntier(Y[resultat]);
    }
    return resultat;
  }
  for (int j = debut; j <= fin; ++j) {
    int xi, yi;
    WindowRT(X[j], Y[j], m, xi, yi);
    // A horizontal search accepts a point without a row, as the fast path does; px is then usable
    // but py may not be, which is why Deplace tests it.
    if (codePixel(xi) || (mode != dpX && codePixel(yi))) continue;
    const int64_t d = mode == dpX ? Manhattan(xi, 0, x, 0) : mode == dpY ? Manhattan(0, yi, 0, y) : Manhattan(xi, yi, x, y);
    if (d < distance) {
      distance = static_cast<int>(d);
      resultat = j;
      px = xi;
      py = yi;
    }
  }
  return resultat;
}

namespace {
// Moves (x, y) onto the pixel found; y stays when the point's row has no pixel (horizontal searches).
int Deplace(int i, int px, int py, int& x, int& y) {
  if (i >= 0) {
    x = px;
    if (!codePixel(py)) y = py;
  }
  return i;
}
}  // namespace

// The mouse position comes in through x and y and leaves as the pixel of the point found; on
// failure both are unchanged. With limite the search covers the curve's DebutC to finC, otherwise
// every measurement of the current page, and no page means an empty range.
int TgrapheVex::PointProche(int& x, int& y, int indexCourbe, bool limite, bool Xseul) const {
  const TCourbe* c = courbes[indexCourbe];
  if (!c) return -1;
  int debut = 0, fin;
  if (limite) {
    debut = c->DebutC;
    fin = c->finC;
  } else {
    const Tpage* page = ctx().pageCouranteP();
    fin = page ? page->nmes() - 1 : -1;
  }
  int px = x, py = y, d;
  const int i = Proche(*c, debut, fin, x, y, Xseul ? dpX : dpManhattan, SeuilPoint, px, py, d);
  return Deplace(i, px, py, x, y);
}

int TgrapheVex::PointProcheModele(int& x, int& y) const {
  // The failed first search leaves x and y alone, so the horizontal fallback starts from the same
  // mouse position.
  const int i = PointProche(x, y, indexReticuleModele, true, false);
  return i >= 0 ? i : PointProche(x, y, indexReticuleModele, true, true);
}

int TgrapheVex::PointProcheModeleX(int& x, int& y) const {
  const TCourbe* c = courbes[indexReticuleModele];
  if (!c) return -1;
  int px = x, py = y, d;
  // The threshold is the cursor's present gap to the mouse, so the cursor only goes to a strictly
  // nearer column. With the cursor at 100 and the mouse at 112, a point at 105 (7 away) is
  // accepted and one at 124 (12 away) is refused.
  const int seuil = std::abs(x - CurseurOsc[1].xi);
  const int i = Proche(*c, c->DebutC, c->finC, x, y, dpX, seuil, px, py, d);
  return Deplace(i, px, py, x, y);
}

int TgrapheVex::PointProcheModeleY(int& x, int& y) const {
  const TCourbe* c = courbes[indexReticuleModele];
  if (!c) return -1;
  int px = x, py = y, d;
  // Same rule as in PointProcheModeleX, measured on rows: once the cursor is level with the mouse
  // the threshold is 0 and no point is taken.
  const int seuil = std::abs(y - CurseurOsc[1].yi);
  const int i = Proche(*c, c->DebutC, c->finC, x, y, dpY, seuil, px, py, d);
  return Deplace(i, px, py, x, y);
}

// The coordinates go on by value, so x and y do not move despite being references.
int TgrapheVex::CourbeProche(int& x, int& y) const { return CourbeLaPlusProche(x, y, false); }

int TgrapheVex::CourbeModeleProche(int& x, int& y) const { return CourbeLaPlusProche(x, y, true); }

int TgrapheVex::CourbeLaPlusProche(int x, int y, bool modele) const {
  const int page = ctx().pageCourante;
  int meilleure = -1, meilleur = SeuilPoint;
  for (int k = 0; k < courbes.Count(); ++k) {
    const TCourbe& c = *courbes[k];
    if (c.Pag != page || (modele && (c.IndexModele != 1 || c.CourbeExp))) continue;
    int px, py, d;
    // The best distance so far serves as the next threshold, so a later curve must be strictly
    // nearer; on a tie the earlier one in the list stays.
    if (Proche(c, c.DebutC, c.finC, x, y, dpManhattan, meilleur, px, py, d) >= 0) {
      meilleur = d;
      meilleure = k;
    }
  }
  return meilleure;
}

int TgrapheVex::CoordProche(int& x, int& y) const {
  // CourbeProche gives -1 when no curve is near; the null test below relies on the list answering
  // null for that index.
  const TCourbe* c = courbes[CourbeProche(x, y)];
  if (!c) return 1;
  auto quantite = [](int code) { return code >= 0 && code < NbreSlots ? grandeur(code) : nullptr; };
  // Finds the ordinate whose pair of quantities is the curve's own, comparing pointers; 1 is the
  // answer when none matches.
  for (int i = 1; i <= std::min(NbreOrdonnee, MaxOrdonnee); ++i)
    if (quantite(coordonnee[i].codeX) == c->varX && quantite(coordonnee[i].codeY) == c->varY) return i;
  return 1;
}

int TgrapheVex::MondeProche(int x, int y) const {
  // Runs downwards, so where bands overlap the highest world number wins. World 1 is the fallback,
  // even if it is not defined.
  for (int m = 10; m >= 1; --m)
    if (monde[m].defini && monde[m].courbeTop < y && y < monde[m].courbeBottom) return m;
  return 1;
}

bool TgrapheVex::isAxeX(int x, int y, bool& adroite) const {
  // Set before the band test, so it is meaningful only when the function returns true.
  adroite = x > (LimiteCourbe.Left + LimiteCourbe.Right) / 2;
  // The last 8 character widths on the right are left out of the band: with a right edge at 800
  // and characters 7 wide, x must stay below 744.
  return LimiteCourbe.Bottom < y && y < LimiteFenetre.Bottom && LimiteCourbe.Left < x &&
         x < LimiteFenetre.Right - 8 * LargCarac;
}

bool TgrapheVex::isAxeY(int x, int y, bool& enhaut) const {
  enhaut = y < (LimiteCourbe.Top + LimiteCourbe.Bottom) / 2;
  return LimiteFenetre.Left < x && x < LimiteCourbe.Left && LimiteCourbe.Top < y && y < LimiteCourbe.Bottom;
}

int TgrapheVex::basCourbe() const { return axeYpositif ? LimiteCourbe.Top : LimiteCourbe.Bottom; }

// --- cursors ---

void TgrapheVex::InitReticule(int x, int y) {
  if (!monde[0].defini) return;
  const TindiceMonde m = monde[1].defini ? 1 : monde[2].defini ? 2 : 0;
  if (m == 0) return;
  // The three cursors start on the same pixel, and their values are read back from it through the
  // inverse transform, not from a point of a curve.
  for (int k = 1; k <= 3; ++k) {
    TcurseurOsc& c = CurseurOsc[k];
    c.xi = x;
    c.yi = y;
    c.mondeC = m;
    c.grandeurY = monde[m].Axe;
    MondeRT(x, y, m, c.valeurX, c.valeurY);
  }
  cCourant = 1;
  superposition.reticule[1] = true;
  hote().DemandeRepeint();
}

// Picks the current cursor among 4 and 5, or 0 when neither is within reach. If both are, 5 wins
// because the loop goes on after 4. With force, 5 is taken only if it has a curve and is strictly
// nearer; otherwise 4 is.
void TgrapheVex::GetCurseurProche(int x, int y, bool force) {
  cCourant = 0;
  auto distance = [&](int k) { return Manhattan(CurseurOsc[k].xi, CurseurOsc[k].yi, x, y); };
  for (int k = 4; k <= 5; ++k)
    if (CurseurOsc[k].indexCourbe >= 0 && distance(k) < SeuilCurseur) cCourant = k;
  if (cCourant == 0 && force)
    cCourant = CurseurOsc[5].indexCourbe >= 0 && distance(5) < distance(4) ? 5 : 4;
}

bool TgrapheVex::GetReticuleModeleProche(int x, int y) const {
  return Manhattan(CurseurOsc[1].xi, CurseurOsc[1].yi, x, y) < SeuilCurseur;
}

namespace {
// The cursor on point i of the curve, at that point's pixel (x, y).
void PlaceCurseur(TcurseurOsc& c, const TCourbe& courbe, int i, int x, int y) {
  c.indexPoint = i;
  c.xi = x;
  c.yi = y;
  c.valeurX = (*courbe.valX)[i];
  c.valeurY = (*courbe.valY)[i];
}
}  // namespace

void TgrapheVex::SetSegmentInt(int x, int y) {
  const int k = cCourant;
  if (k < 1 || k > 5 || !monde[0].defini || (!monde[1].defini && !monde[2].defini)) return;
  TcurseurOsc& c = CurseurOsc[k];
  // The cursor's own curve is tried first, so it stays there while a point is within reach, even
  // if another curve passes closer.
  int i = PointProche(x, y, c.indexCourbe, true, false);
  if (i < 0) {
    int cx = x, cy = y;
    const int autre = CourbeProche(cx, cy);
    if (autre >= 0) {
      i = PointProche(x, y, autre, true, false);
      if (i >= 0) {
        // Curve, world and quantity must change together, since the readings use the world and
        // quantity to format the value.
        c.indexCourbe = autre;
        c.mondeC = courbes[autre]->iMondeC;
        c.grandeurY = courbes[autre]->varY;
      }
    }
  }
  if (i >= 0) PlaceCurseur(c, *courbes[c.indexCourbe], i, x, y);
  hote().DemandeRepeint();
}

void TgrapheVex::SetSegmentReal(int i) {
  const int k = cCourant;
  if (k < 1 || k > 5 || !monde[0].defini || (!monde[1].defini && !monde[2].defini)) return;
  TcurseurOsc& c = CurseurOsc[k];
  const TCourbe* courbe = courbes[c.indexCourbe];
  if (!courbe || i < 0 || i > courbe->DernierIndex()) return;
  c.indexPoint = i;
  c.valeurX = (*courbe->valX)[i];
  c.valeurY = (*courbe->valY)[i];
  // The cursor's own world has priority and the curve's serves only while the cursor has none.
  // Neither the cursor's world nor its quantity is updated here.
  WindowRT(c.valeurX, c.valeurY, c.mondeC >= 1 ? c.mondeC : courbe->iMondeC, c.xi, c.yi);
  hote().DemandeRepeint();
}

void TgrapheVex::SetReticuleModele(int x, int y, bool selonX, bool selonY) {
  TcurseurOsc& c = CurseurOsc[1];
  if (!monde[0].defini || c.mondeC < 1 || c.mondeC > 10 || !monde[c.mondeC].defini) return;
  // With neither flag set, the search is vertical. On success x and y already hold the point's
  // pixel when PlaceCurseur receives them.
  const int i = selonX && selonY ? PointProcheModele(x, y) : selonX ? PointProcheModeleX(x, y) : PointProcheModeleY(x, y);
  if (i >= 0) PlaceCurseur(c, *courbes[indexReticuleModele], i, x, y);
  hote().DemandeRepeint();
}

// Builds parallel lists of labels and values: readings of cursors 4 and 5, then their difference
// and slope, then speeds and accelerations. The lists are copied to the grid on every exit.
void TgrapheVex::SetStatusReticuleData(std::vector<TligneGrille>& grille) {
  auto& labels = StatusSegment[0];
  auto& valeurs = StatusSegment[1];
  labels.clear();
  valeurs.clear();
  auto liste = [&](std::string l, std::string v) {
    labels.push_back(std::move(l));
    valeurs.push_back(std::move(v));
  };
  auto nom = [](Tgrandeur* g) { return g ? g->nom : std::string(); };
  auto remplit = [&] {
    const size_t n = labels.size();
    // The grid grows but never shrinks: with 9 rows and 5 readings, the last 4 rows are blanked.
    if (grille.size() < n) grille.resize(n);
    for (size_t i = 0; i < grille.size(); ++i) grille[i] = i < n ? TligneGrille{labels[i], valeurs[i]} : TligneGrille{};
  };
  const int c = cCourant, o = c == 4 ? 5 : 4;
  auto mondeDefini = [&](TindiceMonde m) { return m >= 0 && m <= 10 && monde[m].defini; };
  // No current cursor is a valid case: the readings of 4 and 5 are still listed, only the
  // difference between them is skipped.
  if (!monde[0].defini || (c != 0 && (c < 1 || c > 5 || !mondeDefini(CurseurOsc[c].mondeC)))) {
    remplit();
    return;
  }
  Tgrandeur* axeX = monde[0].Axe;
  for (int k = 4; k <= 5; ++k) {
    TcurseurOsc& u = CurseurOsc[k];
    if (u.mondeC == 0) continue;
    liste("n°", std::to_string(u.indexPoint));
    if (optionCurseur.contient(coY)) {
      // The stored value is a plain ratio and becomes decibels only for display: 10 reads as 20
      // dB.
      const bool dB = mondeDefini(u.mondeC) && monde[u.mondeC].Graduation == gdB;
      std::string v = dB ? formatChiffres(3, 20 * std::log10(u.valeurY)) + " dB"
                         : u.grandeurY ? u.grandeurY->formatValeurEtUnite(u.valeurY) : formatReel(u.valeurY);
      liste(nom(u.grandeurY), std::move(v));
    }
    if (optionCurseur.contient(coX))
      liste(nom(axeX), axeX ? axeX->formatValeurEtUnite(u.valeurX) : formatReel(u.valeurX));
  }
  if (c != 0) {
    const TcurseurOsc& uc = CurseurOsc[c];
    const TcurseurOsc& uo = CurseurOsc[o];
    if (optionCurseur.contient(coPente) || optionCurseur.contient(coDeltaX) || optionCurseur.contient(coDeltaY) ||
        uo.mondeC != 0) {
      bool sansPente = uc.xi == uo.xi;
      // The world of cursor 4 governs both ordinates; the ordinate difference is therefore listed
      // below only when both cursors share a world.
      const TindiceMonde W = mondeDefini(CurseurOsc[4].mondeC) ? CurseurOsc[4].mondeC : 1;
      // the difference between the two cursors by the graduation of a world: label, text and value (false when
      // that graduation gives no slope; dB and bits only on the ordinate)
      struct Ecart {
        std::string label, valeur;
        double v = 1;
        bool pente = true;
      };
      // Here c is the current cursor's value and o the other's, so the sign follows which cursor
      // is current. Linear 5 and 3 give 2; logarithmic 100 and 10 show the ratio 10 and give 1;
      // inverse 4 and 2 give 0.25; decibel 10 and 1 give 20. Bits keep 1, so the slope becomes the
      // inverse of the abscissa difference.
      auto ecart = [&](Tgraduation gr, Tgrandeur* axe, double c, double o, bool ordonnee) {
        Ecart e;
        const std::string delta = "\u0394" + nom(axe);
        if (gr == gLin) e = {delta, "", c - o}, e.valeur = axe ? axe->formatValeurEtUnite(e.v) : formatReel(e.v);
        else if (gr == gLog) e = {nom(axe) + "*", formatReel(c / o), std::log10(c / o)};
        else if (gr == gInv) e = {delta, "", 1 / o - 1 / c}, e.valeur = formatReel(e.v);
        else if (gr == gdB && ordonnee) e = {delta, "", 20 * std::log10(c / o)}, e.valeur = formatChiffres(3, e.v) + " dB";
        else if (gr == gBits && ordonnee) e = {nom(axe), "", 1};
        else e.pente = false;
        return e;
      };
      const Ecart ey = ecart(monde[W].Graduation, monde[W].Axe, uc.valeurY, uo.valeurY, true);
      sansPente = sansPente || !ey.pente;
      const double a = ey.v;
      // The logarithm of a zero or negative ratio is not finite; if a slope was still possible,
      // all the difference lines are dropped.
      bool echec = !std::isfinite(a) && !sansPente;
      if (!echec) {
        if (optionCurseur.contient(coDeltaY) && CurseurOsc[4].mondeC == CurseurOsc[5].mondeC && ey.pente)
          liste(ey.label, ey.valeur);
        const Ecart ex = ecart(monde[0].Graduation, axeX, uc.valeurX, uo.valeurX, false);
        sansPente = sansPente || !ex.pente;
        const double d = ex.v;
        echec = !sansPente && !std::isfinite(d);
        if (!echec && optionCurseur.contient(coDeltaX) && ex.pente) liste(ex.label, ex.valeur);
        if (!echec && !sansPente && optionCurseur.contient(coPente) && d != 0) {
          SetUnitePente(W);
          // Both differences follow their axis graduation: on two logarithmic axes, an ordinate
          // ratio of 100 over an abscissa ratio of 10 gives 2 / 1 = 2, the exponent of a power
          // law.
          liste("", UnitePente->FormatNomPente(a / d));
        }
      }
    }
  }
  for (int k = 4; k <= 5; ++k) {
    const TcurseurOsc& u = CurseurOsc[k];
    const TCourbe* courbe = courbes[u.indexCourbe];
    if (u.mondeC == 0 || !courbe) continue;
    auto module = [&](const TVecteur* vx, const TVecteur* vy) {
      const int i = u.indexPoint;
      // The index is checked against the shorter vector, since it comes from the curve's values
      // and not from its derivatives. An empty text leaves the label without a value.
      if (!vx || !vy || i < 0 || i >= static_cast<int>(std::min(vx->size(), vy->size()))) return std::string();
      return formatReel(std::hypot((*vx)[i], (*vy)[i]));
    };
    if (courbe->trace.contient(trVitesse)) liste("v", module(courbe->valXder, courbe->valYder));
    if (courbe->trace.contient(trAcceleration)) liste("a", module(courbe->valXder2, courbe->valYder2));
  }
  remplit();
}

// --- annotations and equivalences ---

int TgrapheVex::DistanceDessin(int index, int x, int y) const {
  const Tdessin* d = Dessins[index];
  if (!d) return std::numeric_limits<int>::max();
  const int64_t dx = int64_t{d->x2i} - d->x1i, dy = int64_t{d->y2i} - d->y1i;
  // At least 1, so that coinciding ends do not divide by zero; the product is then 0, and so is
  // the distance.
  const int64_t L = std::max<int64_t>(std::llround(std::sqrt(static_cast<double>(dx * dx + dy * dy))), 1);
  const int64_t produit =
      std::llabs((int64_t{d->y1i} - d->y2i) * x + dx * y + int64_t{d->y2i} * d->x1i - int64_t{d->y1i} * d->x2i);
  return static_cast<int>(std::min<int64_t>(produit / L, std::numeric_limits<int>::max()));
}

// The first movable drawing hit in list order is taken, not the nearest. The selection is cleared
// beforehand, so a miss leaves none.
void TgrapheVex::SetDessinCourant(int x, int y) {
  posDessinCourant = sdNone;
  DessinCourant = nullptr;
  for (int i = 0; i < Dessins.Count(); ++i) {
    Tdessin* d = Dessins[i];
    if (!d->Deplacable) continue;
    TselectDessin partie = sdNone;
    if (d->isTexte) {
      const Trect& r = d->cadre;
      // The frame comes before the motif. A vertical motif then answers along its whole column and
      // a horizontal one along its whole row, while other motifs answer only near their anchor.
      if (x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom) partie = sdCadre;
      else if (d->MotifTexte == mtVert) partie = std::abs(x - d->x1i) < SeuilCurseur ? sdVert : sdNone;
      else if (d->MotifTexte == mtHoriz) partie = std::abs(y - d->y1i) < SeuilCurseur ? sdHoriz : sdNone;
      else if (d->MotifTexte != mtNone && Manhattan(x, y, d->x1i, d->y1i) < SeuilPoignee)
        partie = sdPoint1;
    } else {
      const double dx = static_cast<double>(d->x2i) - d->x1i, dy = static_cast<double>(d->y2i) - d->y1i;
      const int L = static_cast<int>(std::max(std::nearbyint(std::sqrt(dx * dx + dy * dy)), 1.0));
      if (DistanceDessin(i, x, y) < SeuilEquivalence) {
        // As the line distance ignores the ends, this third of the length bounds the reach of each
        // handle. On a horizontal line of 90 pixels, a mouse 20 from the first end takes that end
        // and lowers the limit to 20, so the centre, 25 away, is refused.
        int limite = L / 3;
        auto essaie = [&](int px, int py, TselectDessin p) {
          const int64_t m = Manhattan(x, y, px, py);
          if (m < limite) {
            limite = static_cast<int>(m);
            partie = p;
          }
        };
        essaie(d->x1i, d->y1i, sdPoint1);
        essaie(d->x2i, d->y2i, sdPoint2);
        essaie((d->x1i + d->x2i) / 2, (d->y1i + d->y2i) / 2, sdCentre);
      }
    }
    if (partie != sdNone) {
      d->Fgraphe = this;
      DessinCourant = d;
      posDessinCourant = partie;
      return;
    }
  }
}

// Removes the nearest equivalence of the current page within reach. The result is true in every
// case, so it does not tell whether anything was removed.
bool TgrapheVex::SupprReticule(int x, int y) {
  const int p = ctx().pageCourante;
  if (p < 0 || p > MaxPages) return true;
  TlisteEquivalence& liste = Equivalences[p];
  Tequivalence* trouvee = nullptr;
  int meilleur = SeuilEquivalence;
  for (int i = 0; i < liste.Count(); ++i) {
    Tequivalence* e = liste[i];
    int xi, yi;
    // Pixels are computed afresh from the stored values in world 1, and points without a pixel are
    // passed over.
    WindowRT(e->ve, e->phe, 1, xi, yi);
    if (codePixel(xi) || codePixel(yi)) continue;
    const int64_t d = Manhattan(xi, yi, x, y);
    if (d < meilleur) {
      meilleur = static_cast<int>(d);
      trouvee = e;
    }
  }
  // Removal waits for the end of the loop, so the indexes and the count stay valid during the
  // search.
  if (trouvee) {
    trouvee->Fgraphe = this;  // so that the engine's current equivalence is cleared with it
    liste.Remove(trouvee);
  }
  return true;
}
