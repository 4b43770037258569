/*
 * Locates coloured targets on one frame and records their centres. SuitCibles extrapolates each
 * target from the store's last two frames, lets CherchePosition find a matching pixel near there,
 * then has AffineCible centre it. The searches for all targets finish before the first refinement,
 * because refining paints into fin and is followed by a write to the store. Each frame reads the
 * positions at nmes - 1 and nmes - 2, so frames must be processed in order, after a starting
 * position has been stored for each target.
 */
#include "video/mesure/Suivi.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// Compared with sums of three channel differences, which run from 0 to 765. The values must rise:
// the last one serves as the common cut-off and the first is the strictest colour match.
constexpr int Seuils[] = {32, 48, 64, 80, 96};
constexpr int NbSeuils = 5;

int Ecart(const uint8_t* p, TcouleurCible c) { return std::abs(p[0] - c.c0) + std::abs(p[1] - c.c1) + std::abs(p[2] - c.c2); }
int Ecart(const uint8_t* p, const uint8_t* q) { return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]); }

int Arrondi(double v) {
  if (!std::isfinite(v)) return 0;
  // Converting an out-of-range double to int is undefined, hence the clamp; 1e9 also leaves room
  // to add a box half-width without overflow.
  return static_cast<int>(std::clamp(std::round(v), -1e9, 1e9));
}
}  // namespace

TcouleurCible LitCouleurCible(const TvuePixels& image, double px, double py) {
  TcouleurCible c;
  if (image.largeur < 3 || image.hauteur < 3) return c;
  // The centre stays one pixel inside so that the 3 x 3 block fits; the size test above also keeps
  // clamp's lower bound from exceeding its upper one.
  const int x = std::clamp(Arrondi(px), 1, image.largeur - 2);
  const int y = std::clamp(Arrondi(py), 1, image.hauteur - 2);
  int s[3] = {0, 0, 0};
  for (int j = y - 1; j <= y + 1; ++j)
    for (int i = x - 1; i <= x + 1; ++i)
      for (int k = 0; k < 3; ++k) s[k] += image.Pixel(i, j)[k];
  return {s[0] / 9, s[1] / 9, s[2] / 9};
}

TcibleTrouvee CherchePosition(const TvuePixels& courante, const TvuePixels& init, TcouleurCible couleur,
                              TpointPixel prev, TpointPixel pred) {
  const int wx = courante.largeur / 16, wy = courante.hauteur / 16;
  // the five thresholds of each search in one pass: for threshold T, best[T] starts at T and the first pixel in
  // scan order with the least distance below it wins, as if the zone were scanned once per threshold
  int bestMobile[NbSeuils], bestCouleur[NbSeuils];
  TpointPixel posMobile[NbSeuils] = {}, posCouleur[NbSeuils] = {};
  for (int t = 0; t < NbSeuils; ++t) bestMobile[t] = bestCouleur[t] = Seuils[t];
  // The bounds are open: with both rows at 100 and wy = 30, rows 71 to 129 are scanned. Rows lying
  // between two distant boxes are skipped by the test on wy below.
  const int haut = std::max(0, std::min(prev.y, pred.y) - wy + 1);
  const int bas = std::min(courante.hauteur - 1, std::max(prev.y, pred.y) + wy - 1);
  for (int r = haut; r <= bas; ++r) {
    // the row's columns in either box (open bounds), left to right, each once
    int g[2], d[2], n = 0;
    for (TpointPixel b : {prev, pred}) {
      if (std::abs(r - b.y) >= wy) continue;
      g[n] = std::max(0, b.x - wx + 1);
      d[n] = std::min(courante.largeur - 1, b.x + wx - 1);
      if (g[n] <= d[n]) ++n;
    }
    if (n == 2 && g[1] < g[0]) {
      std::swap(g[0], g[1]);
      std::swap(d[0], d[1]);
    }
    // Overlapping or touching runs are joined, so 10..40 and 41..70 become 10..70. Each pixel is
    // then met once and from left to right, which the rule for ties depends on.
    if (n == 2 && g[1] <= d[0] + 1) {
      d[0] = std::max(d[0], d[1]);
      n = 1;
    }
    for (int s = 0; s < n; ++s) {
      const uint8_t* p = courante.Pixel(g[s], r);
      const uint8_t* q = init.Pixel(g[s], r);
      for (int i = g[s]; i <= d[s]; ++i, p += 3, q += 3) {
        const int e = Ecart(p, couleur);
        if (e >= Seuils[NbSeuils - 1]) continue;
        const int c = Ecart(p, q);
        for (int t = 0; t < NbSeuils; ++t) {
          // A higher threshold accepts a looser colour but asks for a larger change: e = 40 with c
          // = 70 fits 48 and 64, but not 32 (colour too far) or 80 (change too small).
          if (c > Seuils[t] && e < bestMobile[t]) {
            bestMobile[t] = e;
            posMobile[t] = {i, r};
          }
          if (e < bestCouleur[t]) {
            bestCouleur[t] = e;
            posCouleur[t] = {i, r};
          }
        }
      }
    }
  }
  for (const auto* cherche : {&posMobile, &posCouleur}) {
    const int* best = cherche == &posMobile ? bestMobile : bestCouleur;
    // Slots start at (0, 0), so a coordinate of 0 counts as nothing found. Every threshold is
    // tried on the changed pixels before colour alone is considered.
    for (int t = 0; t < NbSeuils; ++t)
      if ((*cherche)[t].x >= 1 && (*cherche)[t].y >= 1) return {true, (*cherche)[t].x, (*cherche)[t].y, best[t]};
  }
  return {};
}

TpointPixel AffineCible(const TvuePixels& courante, const TvuePixels& init, TvuePixels* fin, TcouleurCible couleur,
                        int x, int y, int tolerance) {
  // the row half-height comes from the width and the column half-width from the height
  const int dy = courante.largeur / 24, dx = courante.hauteur / 24;
  // The bounds start crossed: with x = 100 and dx = 20 they are 120 and 80, so when no pixel
  // qualifies their mean gives x back.
  int minC = x + dx, maxC = x - dx, minR = y + dy, maxR = y - dy;
  const int r0 = std::max(0, y - dy), r1 = std::min(courante.hauteur - 1, y + dy);
  const int c0 = std::max(0, x - dx), c1 = std::min(courante.largeur - 1, x + dx);
  for (int r = r0; r <= r1; ++r) {
    const uint8_t* p = courante.Pixel(c0, r);
    const uint8_t* q = init.Pixel(c0, r);
    uint8_t* f = fin ? fin->Pixel(c0, r) : nullptr;
    for (int i = c0; i <= c1; ++i, p += 3, q += 3) {
      const int d = Ecart(p, couleur);
      if (d < 192 && f) std::copy(p, p + 3, f + 3 * (i - c0));
      if (d < tolerance && Ecart(p, q) > 192) {
        minC = std::min(minC, i);
        maxC = std::max(maxC, i);
        minR = std::min(minR, r);
        maxR = std::max(maxR, r);
      }
    }
  }
  return {(minC + maxC) / 2, (minR + maxR) / 2};
}

bool SuitCibles(const TvuePixels& courante, const TvuePixels& init, TvuePixels* fin,
                const std::array<TcouleurCible, TCorrectionRS::MaxObjets>& couleurs, int premier, int dernier,
                TCorrectionRS& store, int nmes) {
  if (nmes < 1 || nmes >= TCorrectionRS::MaxImages || premier < 0 || dernier >= TCorrectionRS::MaxObjets ||
      premier > dernier || courante.largeur != init.largeur || courante.hauteur != init.hauteur ||
      courante.largeur < 1 || courante.hauteur < 1 ||
      (fin && (fin->largeur != courante.largeur || fin->hauteur != courante.hauteur)))
    return false;
  std::array<TcibleTrouvee, TCorrectionRS::MaxObjets> trouve{};
  for (int k = premier; k <= dernier; ++k) {
    const auto& xy = store.XY[static_cast<size_t>(k)];
    const TpointRS p1 = xy[static_cast<size_t>(nmes - 1)];
    const TpointPixel prev{Arrondi(p1.x), Arrondi(p1.y)};
    TpointPixel pred = prev;
    if (nmes >= 2) {
      const TpointRS p2 = xy[static_cast<size_t>(nmes - 2)];
      // Positions 100 then 112 predict 124. On frame 1 no speed is known and both boxes coincide.
      pred = {Arrondi(2.0 * prev.x - p2.x), Arrondi(2.0 * prev.y - p2.y)};
    }
    trouve[static_cast<size_t>(k)] = CherchePosition(courante, init, couleurs[static_cast<size_t>(k)], prev, pred);
    // one target lost: the frame is not recorded, so no target keeps a stale position
    if (!trouve[static_cast<size_t>(k)].trouvee) return false;
  }
  for (int k = premier; k <= dernier; ++k) {
    const TcibleTrouvee& t = trouve[static_cast<size_t>(k)];
    // The margin of 16 over the found pixel's own distance lets slightly different shades count: a
    // best of 30 accepts distances below 46.
    const TpointPixel c = AffineCible(courante, init, fin, couleurs[static_cast<size_t>(k)], t.x, t.y, t.meilleur + 16);
    store.XY[static_cast<size_t>(k)][static_cast<size_t>(nmes)] = {static_cast<float>(c.x), static_cast<float>(c.y)};
  }
  return true;
}
