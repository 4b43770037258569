// Curves drawn as other pictures: logic-analyser bit lanes, light-intensity bands, a sonagram, indicator and
// spectrum colours, histogram bars, pair lines, residues, texts at the points, velocity and acceleration vectors.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "data/Contexte.h"
#include "data/Grandeur.h"
#include "indicateur/Indicateur.h"
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"
#include "ports/HoteGraphe.h"

namespace {

// Turns one curve's rows into drawing calls on the canvas. The curve methods clamp the row range
// to the valid indices, map values to pixels through the axis worlds, and treat a result
// recognised by codePixel as off the axis: the point is dropped, the drawing stops, or the value
// is pulled back to an edge. The two intensity methods share the helpers here, which find each
// column's neighbouring rows, interpolate between them and turn the result into a brightness. Some
// state outlives a call: the hatch index moves on with each histogram, and the vector scale
// remembers that its legend is drawn. Methods that change the brush, pen or text settings reset
// the brush to clear at the end, since later shapes would otherwise be filled.
int Arrondi(double v) { return static_cast<int>(std::nearbyint(v)); }

// The level of an intensity (0..255, saturated), -1 when the computation fails.
int Niveau(double v, double norme) {
  // The caller passes a norm already raised to the same gamma, so a value equal to the axis
  // maximum gives 255. With gamma 1, half the maximum gives 127.5, rounded to 128. A zero norm
  // makes the quotient infinite or NaN, which the next test turns into -1.
  const double g = 255 * std::pow(v, reglagesGraphe().gammaIntensite) / norme;
  if (!std::isfinite(g)) return -1;
  return static_cast<int>(std::clamp(std::nearbyint(g), 0.0, 255.0));
}

// For each column x, the rows L (pixel ≤ x, nearest) and R (pixel ≥ x, nearest) among the curve's rows, found in
// one sweep over the rows: columns are visited in order while the rows are taken in any order.
struct Voisins {
  // gauche and droite hold row indices, with -1 for none; dGauche and dDroite hold their distances
  // in pixels. The starting distance acts as an upper limit, because a row is accepted only when
  // it is strictly nearer than what is stored.
  std::vector<int> gauche, droite, dGauche, dDroite;
  Voisins(int colonnes, int distanceDepart)
      : gauche(colonnes, -1), droite(colonnes, -1), dGauche(colonnes, distanceDepart),
        dDroite(colonnes, distanceDepart) {}
};

// The value of column p from its neighbours, -1 when it has none.
double Interpole(const Voisins& v, int p, const TVecteur& Y) {
  const int L = v.gauche[p], R = v.droite[p];
  // Both callers test the two indices before using the value, so NaN serves only as a guard here.
  if (L < 0 || R < 0) return NAN;
  // A row lying exactly on the column is stored as both neighbours. Returning here also keeps the
  // division below away from a zero sum of distances.
  if (L == R) return std::fabs(Y[R]);
  const double dL = v.dGauche[p], dR = v.dDroite[p];
  // The weights are crossed so that the nearer row counts more: with dL = 1, dR = 3, Y[L] = 8 and
  // Y[R] = 4 the result is (1*4 + 3*8) / 4 = 7.
  return std::fabs(dL * Y[R] + dR * Y[L]) / (dL + dR);
}

}  // namespace

// Draws one square wave per bit of the rounded values. Returns false, with nothing drawn, when the
// range is empty or when a row after the first is outside 0 to 256 (256 excluded) or NaN; the
// negated comparison is what catches NaN. The first row is exempt from that test, so its byte is
// made valid by clamping instead.
bool TgrapheVex::TraceBits(const TCourbe& c) {
  const Tmonde& w = monde[c.iMondeC];
  const TVecteur& X = *c.valX;
  const TVecteur& Y = *c.valY;
  const int debut = std::max(c.DebutC, 0), fin = std::min(c.finC, c.DernierIndex());
  if (fin < debut) return false;
  for (int i = debut + 1; i <= fin; ++i)
    if (!(Y[i] >= 0 && Y[i] < 256)) return false;
  // each row's pixel and byte once for every lane
  const int n = fin - debut + 1;
  std::vector<int> xs(n);
  std::vector<uint8_t> octets(n);
  for (int i = 0; i < n; ++i) {
    const double v = std::nearbyint(Y[debut + i]);
    // Clamping is needed even for rows that passed the test: 255.7 rounds to 256, which would wrap
    // to 0 in a byte. A first row that is not finite becomes 0.
    octets[i] = std::isfinite(v) ? static_cast<uint8_t>(std::clamp(v, 0.0, 255.0)) : 0;
    const int px = monde[0].affecteEntier(X[debut + i]);
    // Rows beyond the axis are moved to its end pixels rather than dropped, so each lane stays one
    // unbroken line and runs to the edge.
    xs[i] = codePixel(px) ? (px == PixelApresMaxi ? monde[0].maxiInt : monde[0].miniInt) : px;
  }
  std::vector<Tpixel> p;
  p.reserve(2048);
  for (int j = 0; j < w.nombreBits; ++j) {
    // Lane j shows bit j at its own height. A byte of 5 (binary 101) puts lanes 0 and 2 at haut
    // and lane 1 at bas.
    const int bas = w.courbeBottom + w.ecartBit * j, haut = bas + w.valeurBit;
    const int masque = 1 << j;
    auto niveau = [&](int i) { return (octets[i] & masque) ? haut : bas; };
    p.clear();
    int precedent = niveau(0);
    p.push_back({xs[0], precedent});
    // a vertex equal to the one before it adds nothing to the picture, nor do the vertices of one pixel column
    // between its first, lowest, highest and last
    auto ajoute = [&](int x, int y) {
      if (p.back().x != x || p.back().y != y) p.push_back({x, y});
    };
    for (int i = 1; i < n; ++i) {
      const int n2 = niveau(i);
      // Go across at the old level first, then up or down at the new pixel. Swapping these two
      // calls would give slanted edges instead of vertical ones.
      ajoute(xs[i], precedent);
      ajoute(xs[i], n2);
      precedent = n2;
      // A row adds at most two vertices, so flushing at 2047 keeps the list within the 2048
      // reserved. The last vertex is copied before the reduction and starts the next batch,
      // otherwise a gap would appear between the two polylines.
      if (p.size() >= 2047) {
        const Tpixel dernier = p.back();
        ReduitColonnes(p);
        canvas->Polyligne(p.data(), static_cast<int>(p.size()));
        p.clear();
        p.push_back(dernier);
      }
    }
    ReduitColonnes(p);
    if (p.size() >= 2) canvas->Polyligne(p.data(), static_cast<int>(p.size()));
  }
  return true;
}

// Paints the curve as vertical lines whose yellow brightness follows the value. Seeds the columns
// next to each row, spreads those neighbours both ways, then interpolates, so the rows need not be
// sorted by abscissa.
void TgrapheVex::TraceIntensite(const TCourbe& c) {
  const Tmonde& w = monde[c.iMondeC];
  const int largeur = LimiteCourbe.Right - Marge - LimiteCourbe.Left;
  if (largeur < 0) return;
  // Above 1023 pixels the columns widen to keep their number bounded. The step is forced odd so
  // that a pen of that width is centred on its column: a width of 1024 gives 2, raised to 3, hence
  // 342 columns starting at Left + 1.
  int s = 1;
  if (largeur >= 1024) {
    s = largeur / 1024 + 1;
    if (s % 2 == 0) ++s;
  }
  const int colonnes = largeur / s + 1, x0 = LimiteCourbe.Left + s / 2;
  const double norme = std::pow(std::fabs(w.maxi), reglagesGraphe().gammaIntensite);
  const TVecteur& X = *c.valX;
  const TVecteur& Y = *c.valY;
  const int debut = std::max(c.DebutC, 0), fin = std::min(c.finC, c.DernierIndex());
  // one sweep over the rows: each row is the left neighbour of the columns at or after its pixel, up to the next
  // column, and the right neighbour of the one at or before it
  Voisins v(colonnes, LimiteCourbe.Width());
  for (int i = debut; i <= fin; ++i) {
    int px;
    if (!monde[0].PixelLibre(monde[0].VersMonde(X[i]), px)) continue;
    // columns x with px ≤ x: the first is ceil((px − x0) / s)
    const double q = static_cast<double>(px - x0) / s;
    // With x0 = 11, s = 3 and px = 15, q is 1.33: the row becomes left neighbour of column 2 (x =
    // 17, distance 2) and right neighbour of column 1 (x = 14, distance 1). Working in double
    // makes floor and ceil correct for pixels left of x0, where integer division would round
    // towards zero.
    const double premiere = std::ceil(q), derniere = std::floor(q);
    if (premiere >= 0 && premiere < colonnes) {
      const int p = static_cast<int>(premiere);
      const int d = x0 + p * s - px;
      // The strict comparison keeps the first row met when several fall at the same distance.
      if (d < v.dGauche[p]) v.dGauche[p] = d, v.gauche[p] = i;
    }
    if (derniere >= 0 && derniere < colonnes) {
      const int p = static_cast<int>(derniere);
      const int d = px - (x0 + p * s);
      if (d < v.dDroite[p]) v.dDroite[p] = d, v.droite[p] = i;
    }
  }
  // a column without a row at its own place takes the nearest on each side
  for (int p = 1; p < colonnes; ++p)
    if (v.gauche[p - 1] >= 0 && v.dGauche[p - 1] + s < v.dGauche[p])
      v.dGauche[p] = v.dGauche[p - 1] + s, v.gauche[p] = v.gauche[p - 1];
  // Right neighbours spread from right to left, the reverse of the pass above. Each pass must run
  // in its own direction, because a column reads the result its neighbour has just received.
  for (int p = colonnes - 2; p >= 0; --p)
    if (v.droite[p + 1] >= 0 && v.dDroite[p + 1] + s < v.dDroite[p])
      v.dDroite[p] = v.dDroite[p + 1] + s, v.droite[p] = v.droite[p + 1];
  Tstylo stylo;
  stylo.largeur = s;
  for (int p = 0; p < colonnes; ++p) {
    const int x = x0 + p * s;
    // Columns before the first row or after the last lack a neighbour on one side and stay
    // unpainted: there is no extrapolation.
    if (v.gauche[p] < 0 || v.droite[p] < 0) continue;
    const int g = Niveau(Interpole(v, p, Y), norme);
    stylo.couleur = g < 0 ? couleurs::noir : RGB(g, g, 0);
    canvas->SetStylo(stylo);
    canvas->Ligne(x, w.courbeBottom, x, w.courbeTop);
  }
}

// Does the same work in grey on a fixed grid of 512 columns, independent of the screen's pixels,
// then sends a single image for the canvas to stretch over the plot.
void TgrapheVex::TraceIntensiteImprimante(const TCourbe& c) {
  const Tmonde& w = monde[c.iMondeC];
  const Tmonde& w0 = monde[0];
  constexpr int Colonnes = 512;
  const double norme = std::pow(std::fabs(w.maxi), reglagesGraphe().gammaIntensite);
  const TVecteur& X = *c.valX;
  const TVecteur& Y = *c.valY;
  const int debut = std::max(c.DebutC, 0), fin = std::min(c.finC, c.DernierIndex());
  Voisins v(Colonnes, Colonnes);
  const double lo = w0.VersPhysique(w0.mini), hi = w0.VersPhysique(w0.maxi);
  for (int i = debut; i <= fin; ++i) {
    const double r = std::nearbyint((X[i] - lo) / (hi - lo) * Colonnes);
    // Written as a negated range so that NaN is rejected too, and done before the cast, since
    // converting an oversized double to int is undefined.
    if (!(r > -1e6 && r < 1e6)) continue;
    const int px = static_cast<int>(r);
    if (px >= 0 && px < Colonnes && 0 < v.dGauche[px]) v.dGauche[px] = 0, v.gauche[px] = i;
    if (px >= 0 && px < Colonnes && 0 < v.dDroite[px]) v.dDroite[px] = 0, v.droite[px] = i;
    if (px < 0 && -px < v.dDroite[0]) v.dDroite[0] = -px, v.droite[0] = i;
    if (px >= Colonnes && px - Colonnes + 1 < v.dGauche[Colonnes - 1])
      v.dGauche[Colonnes - 1] = px - Colonnes + 1, v.gauche[Colonnes - 1] = i;
  }
  for (int p = 1; p < Colonnes; ++p)
    if (v.gauche[p - 1] >= 0 && v.dGauche[p - 1] + 1 < v.dGauche[p])
      v.dGauche[p] = v.dGauche[p - 1] + 1, v.gauche[p] = v.gauche[p - 1];
  for (int p = Colonnes - 2; p >= 0; --p)
    if (v.droite[p + 1] >= 0 && v.dDroite[p + 1] + 1 < v.dDroite[p])
      v.dDroite[p] = v.dDroite[p + 1] + 1, v.droite[p] = v.droite[p + 1];
  std::vector<uint32_t> image(Colonnes * 10, RGB(16, 16, 16));
  for (int p = 0; p < Colonnes; ++p) {
    int g = v.gauche[p] >= 0 && v.droite[p] >= 0 ? Niveau(Interpole(v, p, Y), norme) : -1;
    // Raises failed levels (-1) and very dark ones to the same grey of 16, so a column without
    // data looks like the darkest shade.
    g = std::max(g, 16);
    // The ten rows are identical; the picture varies only from left to right.
    for (int y = 0; y < 10; ++y) image[y * Colonnes + p] = RGB(g, g, g);
  }
  canvas->Image({LimiteCourbe.Left, w.courbeTop, LimiteCourbe.Right, w.courbeBottom}, Colonnes, 10, image);
}

// Optional parts are chosen by bits: 2 draws a strip of colours along the vertical axis, 1 a
// hatched zone around pKa, 4 the indicator's name. A setting of 3 draws the strip and the zone.
void TgrapheVex::TraceIndicateur(const TCourbe& c) {
  if (!indicateur) return;
  const auto& r = reglagesGraphe();
  const Tmonde& w = monde[c.iMondeC];
  Tindicateur& ind = *indicateur;
  if (r.optionsIndicateur & 2) {
    // Limits the number of samples on tall plots: a height of 600 gives a step of 3 and 201
    // samples. Below 256 the step is 1, so one-pixel lines leave no gaps.
    const int B = std::abs(w.courbeBottom - w.courbeTop), pas = B / 256 + 1;
    const int t = axeYpositif ? w.courbeBottom : w.courbeTop;
    canvas->SetBrosse(bsSolid, couleurs::blanc);
    for (int i = 0; i <= B / pas; ++i) {
      const int y = t + pas * i;
      double xr, ph;
      MondeRT(LimiteCourbe.Left, y, c.iMondeC, xr, ph);
      const TColor couleur = ind.couleurph(ph);
      if (B >= 256) {
        CreatePen(psClear, 1, couleur);
        CreateSolidBrush(couleur);
        // Rectangles reach one step either side of y, so neighbours overlap and the next one
        // covers half of the previous; no background shows between samples.
        canvas->Rectangle(LimiteFenetre.Left, y - pas, LimiteFenetre.Left + LargCarac, y + pas);
      } else {
        CreatePen(psSolid, 1, couleur);
        Segment(LimiteFenetre.Left, y, LimiteFenetre.Left + LargCarac, y);
      }
    }
    canvas->SetBrosse(bsClear, 0);
  }
  if (r.optionsIndicateur & 1) {
    int xa, ya, xb, yb;
    // The two conversions give opposite corners of the zone: the left end of the axis with pKa +
    // dpka, the right end with pKa - dpka. If one coordinate is off the axis, the whole zone is
    // left out.
    WindowRT(monde[0].VersPhysique(monde[0].mini), ind.pKa + ind.dpka, c.iMondeC, xa, ya);
    WindowRT(monde[0].VersPhysique(monde[0].maxi), ind.pKa - ind.dpka, c.iMondeC, xb, yb);
    const TColor couleur = ind.couleurph(ind.pKa);
    CreatePen(psClear, 1, couleur);
    createHatchBrush(bsBDiagonal, couleur);
    if (!codePixel(xa) && !codePixel(ya) && !codePixel(xb) && !codePixel(yb))
      canvas->Rectangle(xa + 2, ya, xb, yb);
    canvas->SetBrosse(bsClear, 0);
  }
  if (r.optionsIndicateur & 4) {
    int x, y;
    WindowRT(monde[0].VersPhysique(monde[0].mini), ind.pKa, c.iMondeC, x, y);
    if (!codePixel(x) && !codePixel(y)) {
      canvas->SetCouleurTexte(ind.couleurph(ind.pKa));
      canvas->SetTexteOpaque(true, hote().CouleurFenetre());
      canvas->Texte(x + LargCarac, y, " " + ind.nom + " ");
      // Opaque text is switched off again so that later labels do not erase what lies behind them.
      canvas->SetTexteOpaque(false, hote().CouleurFenetre());
    }
  }
}

// Samples the horizontal axis along the bottom of the window, converting each pixel back to a
// wavelength and then a colour. A width of 1000 gives a step of 4 and 251 samples; as in the
// indicator strip, wide plots use overlapping rectangles and narrow ones use lines.
void TgrapheVex::TraceBandeSpectre() {
  const int W = LimiteCourbe.Right - LimiteCourbe.Left, b = W / 256 + 1;
  const int y0 = LimiteFenetre.Bottom;
  for (int i = 0; i <= W / b; ++i) {
    const int x = LimiteCourbe.Left + b * i;
    double lambda, y;
    MondeRT(x, y0, 1, lambda, y);
    const TColor couleur = LambdaVersCouleur(lambda);
    if (W >= 256) {
      CreatePen(psClear, 1, couleur);
      CreateSolidBrush(couleur);
      canvas->Rectangle(x - b, y0 - LargCarac, x + b, y0);
    } else {
      CreatePen(psSolid, 1, couleur);
      Segment(x, y0, x, y0 - LargCarac);
    }
  }
  canvas->SetBrosse(bsClear, 0);
}

// Draws the time and frequency cells, as one stretched image when the grid is regular and
// otherwise as separate rectangles, which follow uneven or non-linear axes. Both ways take their
// colour from the same lambda, so they must keep the same cell indices: j counts time columns from
// 0, k frequency bins from 1.
void TgrapheVex::TraceSonagramme(const TCourbe& c) {
  const TEtatSonagramme* s = sonagramme;
  if (!s || !c.valX || !c.valY) return;
  const auto& r = reglagesGraphe();
  const TVecteur& X = *c.valX;
  const TVecteur& F = *c.valY;
  if (F.size() < 2 || X.empty()) return;
  const double df = F[1];
  // the bins before the first zero frequency, at most 511 and within the column
  int n = 0;
  while (n < 511 && n + 1 < static_cast<int>(F.size()) && F[n + 1] != 0) ++n;
  CreatePen(psClear, 1, couleurs::noir);
  int cx = monde[0].affecteEntier(X[0]);
  if (codePixel(cx)) return;
  cx += 4;
  const int colonnes = std::min(s->NbreLignesSon, TailleSonagramme - 1);
  int colonnes0 = colonnes;  // the columns still to draw as rectangles
  auto couleurCellule = [&](int j, int k) {
    double m = s->Sonagramme[static_cast<size_t>(j) * TailleSonagramme + k];
    if (r.decadesSonagramme > 0) {
      // Maps the chosen number of decades below 1 onto 0 to 1: with 3 decades, 0.01 gives -2/3 + 1
      // = 0.33 and 0.001 gives 0. A zero amplitude has a logarithm of minus infinity and ends at 0
      // through the negated test.
      m = std::log10(m) / r.decadesSonagramme + 1;
      if (!(m > 0)) m = 0;
    }
    if (!std::isfinite(m)) m = 0;
    m = std::min(m, 1.0);
    if (r.faussesCouleurs) return CouleurDegrade(m);
    // Grey is inverted: silence is white and full amplitude black.
    const int gris = 255 - Arrondi(255 * m);
    return RGB(gris, gris, gris);
  };
  // Evenly spaced columns and bins on linear axes, all inside the plot: the cells are one picture stretched over
  // their rectangle (the same cells, drawn in one go rather than as half a million rectangles).
  const int64_t derniere = static_cast<int64_t>(colonnes) * s->PasEchantillonsSon;
  // Checked before anything is indexed: the last time entry must exist in X and the amplitude
  // table must hold all the columns. A failure here is not an error, it only leaves the work to
  // the rectangle loop.
  if (colonnes > 0 && n > 0 && monde[0].Graduation == gLin && monde[1].Graduation == gLin &&
      derniere < static_cast<int64_t>(X.size()) &&
      static_cast<size_t>(colonnes) * TailleSonagramme <= s->Sonagramme.size()) {
    const double pasT = X[static_cast<size_t>(derniere)] - X[0];
    bool regulier = std::isfinite(pasT) && pasT != 0 && std::isfinite(df) && df != 0;
    for (int j = 1; j <= colonnes && regulier; ++j) {
      const double t = X[static_cast<size_t>(static_cast<int64_t>(j) * s->PasEchantillonsSon)] - X[0];
      // Each time must sit on the straight line from first to last, within a billionth of the
      // total span; a single stray one rules out the image.
      regulier = std::fabs(t - pasT * j / colonnes) <= 1e-9 * std::fabs(pasT);
    }
    for (int k = 1; k <= n && regulier; ++k) regulier = std::fabs(F[k] - k * df) <= 1e-9 * std::fabs(df) * k;
    const int droite = monde[0].affecteEntier(X[static_cast<size_t>(derniere)]);
    // A bin is centred on its frequency. With df = 10 and three bins the picture runs from 5 to
    // 35, and bin 2 covers 15 to 25.
    const int bas = monde[1].affecteEntier(df / 2), haut = monde[1].affecteEntier(df / 2 + F[n]);
    if (regulier && !codePixel(droite) && !codePixel(bas) && !codePixel(haut)) {
      std::vector<uint32_t> image(static_cast<size_t>(colonnes) * n);
      for (int j = 0; j < colonnes; ++j)
        for (int k = 1; k <= n; ++k) image[static_cast<size_t>(n - k) * colonnes + j] = couleurCellule(j, k);
      canvas->Image({cx, std::min(haut, bas + 1), droite + 1, std::max(haut, bas + 1)}, colonnes, n, image);
      cx = droite;
      // Leaves the loop below nothing to draw, so the cells are not painted twice.
      colonnes0 = 0;
    }
  }
  for (int j = 0; j < colonnes0; ++j) {
    const int64_t entree = static_cast<int64_t>(j + 1) * s->PasEchantillonsSon;
    // a time column shorter than the sonagram: the columns it has
    if (entree >= static_cast<int64_t>(X.size())) break;
    const int e = monde[0].affecteEntier(X[static_cast<size_t>(entree)]);
    // A column edge off the axis ends the drawing; the columns already painted stay.
    if (codePixel(e)) break;
    int g = monde[1].affecteEntier(df / 2);
    if (codePixel(g)) g = monde[1].courbeBottom;
    if (static_cast<size_t>(j + 1) * TailleSonagramme > s->Sonagramme.size()) break;
    for (int k = 1; k <= n; ++k) {
      int h = monde[1].affecteEntier(df / 2 + F[k]);
      // A bin edge off the axis is pulled to the matching plot edge, so a partly visible cell is
      // cut instead of lost.
      if (codePixel(h)) h = h == PixelAvantMini ? monde[1].courbeBottom : monde[1].courbeTop;
      CreateSolidBrush(couleurCellule(j, static_cast<int>(k)));
      // The extra pixel makes each cell overlap the next, which starts at e or ends at h, so no
      // seams show.
      canvas->Rectangle(cx, h, e + 1, g + 1);
      g = h;
    }
    cx = e;
  }
  canvas->SetBrosse(bsClear, 0);
  if (r.faussesCouleurs) {
    const Tmonde& w = monde[1];
    const int t = axeYpositif ? w.courbeTop : w.courbeBottom;
    // At least 1, so that a plot of zero height does not divide zero by zero. A height of 300
    // gives a step of 2 and 150 divisions, the last reaching exactly 1.
    const int B = std::abs(w.courbeBottom - w.courbeTop), pas = B / 256 + 1, nb = std::max(B / pas, 1);
    for (int i = 0; i <= B / pas; ++i) {
      CreatePen(psSolid, pas, CouleurDegrade(static_cast<double>(i) / nb));
      Segment(LimiteFenetre.Left, t - pas * i, LimiteFenetre.Left + LargCarac, t - pas * i);
    }
  }
}

// Draws bars between successive abscissas: row i gives the height and right edge of a bar, the
// previous kept row its left edge. The first row therefore gives only an edge, and its value is
// not drawn.
void TgrapheVex::TraceStat(const TCourbe& c, TColor k) {
  static constexpr TstyleBrush hachures[3] = {bsBDiagonal, bsHorizontal, bsVertical};
  createHatchBrush(hachures[indexHisto], k);
  // Kept between calls so that successive histograms get different hatchings, in a cycle of three.
  indexHisto = (indexHisto + 1) % 3;
  const Tmonde& w = monde[c.iMondeC];
  int y0;
  if (!w.PixelLibre(0, y0)) y0 = w.courbeBottom;
  const int debut = std::max(c.DebutC, 0), fin = std::min(c.finC, c.DernierIndex());
  if (fin < debut) return;
  int xl, yl;
  WindowRT((*c.valX)[debut], (*c.valY)[debut], c.iMondeC, xl, yl);
  // Leaves room for the outline on both sides of an edge. With a pen of 3, e is 2, and edges at
  // 100, 140 and 180 give bars from 100 to 138 and from 142 to 178.
  const int e = penWidth / 2 + 1;
  for (int i = debut + 1; i <= fin; ++i) {
    int x, y;
    WindowRT((*c.valX)[i], (*c.valY)[i], c.iMondeC, x, y);
    // A row skipped here does not move xl, so the next bar starts from the last usable edge.
    if (x <= 0 || codePixel(x)) continue;
    if (codePixel(y)) y = y == PixelApresMaxi ? w.courbeTop : w.courbeBottom;
    const double v = (*c.valY)[i];
    // Zero and negative values draw no bar, yet xl still advances and the next bar keeps its
    // place.
    if (v > 0 || std::isnan(v)) canvas->Rectangle(xl, y, x - e, y0);
    xl = x + e;
  }
  canvas->SetBrosse(bsClear, 0);
}

// Draws for each pair the line that cuts the horizontal axis at x and the vertical one at y. For x
// = 2 and y = 6 it passes through (2, 0) with slope -3 and so reaches (0, 6).
void TgrapheVex::TraceCouples(const TCourbe& c) {
  const Tmonde& w0 = monde[0];
  const Tmonde& w1 = monde[1];
  const double x0 = w0.VersPhysique(w0.mini), x1 = w0.VersPhysique(w0.maxi);
  const double y0 = w1.VersPhysique(w1.mini), y1 = w1.VersPhysique(w1.maxi);
  const int debut = std::max(c.DebutC, 0), fin = std::min(c.finC, c.DernierIndex());
  for (int i = debut; i <= fin; ++i) {
    const double x = (*c.valX)[i], y = (*c.valY)[i];
    // x = 0 gives an infinite slope: skipped
    if (!(x != 0) || !std::isfinite(x) || !std::isfinite(y)) continue;
    TraceDroiteMonde(1, x, 0, -y / x, x0, y0, x1, y1);
  }
}

// Draws each active point as an uncertainty shape, or as a stem from the zero level topped by a
// small square when it has no uncertainty to show. Points count as active when the curve has no
// page or the row is beyond the page's data.
void TgrapheVex::TraceResidus(const TCourbe& c, TColor k) {
  const auto& r = reglagesGraphe();
  const Tmonde& w = monde[c.iMondeC];
  int y0;
  if (!w.PixelLibre(0, y0)) y0 = w.courbeBottom;
  const Tpage* page = c.Pag >= 0 && c.Pag <= MaxPages ? ctx().pages[c.Pag].get() : nullptr;
  const int debut = std::max(c.DebutC, 0), fin = std::min(c.finC, c.DernierIndex());
  // Gives a half-length in pixels, positive whatever the sign of the inputs. It is 0 for a missing
  // or short column and for a result that is not finite, and the cap of 1e6 keeps the cast in
  // range.
  auto incertitude = [&](const TVecteur* u, int i, double a) {
    if (!u || i >= static_cast<int>(u->size())) return 0;
    const double v = std::nearbyint(r.coeffIncertitude * (*u)[i] * a);
    return std::isfinite(v) ? static_cast<int>(std::min(std::fabs(v), 1e6)) : 0;
  };
  const int d = dimPoint;
  for (int i = debut; i <= fin; ++i) {
    if (page && i < page->nmes() && !page->getPointActif(i)) continue;
    int x, y;
    WindowRT((*c.valX)[i], (*c.valY)[i], c.iMondeC, x, y);
    if (codePixel(x) || codePixel(y)) continue;
    const int ux = r.traceIncertitudes && c.varX ? incertitude(c.incertX, i, monde[0].a) : 0;
    const int uy = r.traceIncertitudes ? incertitude(c.incertY, i, w.a) : 0;
    if (ux + uy != 0) {
      // Form 1 is a cross. Otherwise a single non-zero uncertainty gives a segment, since a box or
      // ellipse would have no thickness, and two give a rectangle for form 2 or an ellipse.
      switch (r.formeIncertitude) {
        case 1:
          Segment(x, y - uy, x, y + uy);
          Segment(x - ux, y, x + ux, y);
          break;
        default:
          canvas->Pixel(x, y, k);
          if (ux == 0) Segment(x, y - uy, x, y + uy);
          else if (uy == 0) Segment(x - ux, y, x + ux, y);
          else if (r.formeIncertitude == 2) canvas->Rectangle(x - ux, y - uy, x + ux, y + uy);
          else canvas->Ellipse(x - ux, y - uy, x + ux + 1, y + uy + 1);
      }
    } else {
      Segment(x, y0, x, y);
      canvas->Rectangle(x - d, y - d, x + d, y + d);
    }
  }
}

void TgrapheVex::TraceTextes(const TCourbe& c, TColor k) {
  const auto& r = reglagesGraphe();
  const Tmonde& w = monde[c.iMondeC];
  const int W = LimiteFenetre.Width(), H = LimiteFenetre.Height();
  // The height is a percentage of the mean of the window's sides: 800 by 600 with a setting of 3
  // gives 21. The clamp below keeps it at 1 or more.
  const double hauteur = std::nearbyint(((W + H) / 2) * r.tailleTexteGraphe / 100.0);
  const int h = std::isfinite(hauteur) ? static_cast<int>(std::clamp(hauteur, 1.0, 10000.0)) : 1;
  canvas->SetPolice("DejaVu Sans", h, false, false);
  canvas->SetCouleurTexte(k);
  canvas->SetBrosse(bsClear, 0);
  const int ancien = alignement;
  SetTextAlign(30);
  const int debut = std::max(c.DebutC, 0), fin = std::min(c.finC, c.DernierIndex());
  // Spaces the texts to respect the maximum: 200 rows and a limit of 50 give 199 / 50 + 1 = 4.
  // PasPoint can only widen the spacing.
  const int pas = std::max((fin - debut) / std::max(r.nbreTexteMax, 1) + 1, std::max(PasPoint, 1));
  const int haut = std::min(w.courbeTop, w.courbeBottom), bas = std::max(w.courbeTop, w.courbeBottom);
  const Tpage* page = c.Pag >= 0 && c.Pag <= MaxPages ? ctx().pages[c.Pag].get() : nullptr;
  for (int i = debut; i <= fin; ++i) {
    // The modulo counts from row 0, not from debut, so a given row keeps or loses its text
    // regardless of where the range starts, as long as the spacing is the same.
    if (i % pas != 0 || i >= static_cast<int>(c.texteC.size())) continue;
    int x, y;
    WindowRT((*c.valX)[i], (*c.valY)[i], c.iMondeC, x, y);
    if (codePixel(x) || codePixel(y) || x <= 0 || !(y > haut && y < bas)) continue;
    if (!(x > LimiteCourbe.Left && x < LimiteCourbe.Right)) continue;
    const bool inactif = page && i < page->nmes() && !page->getPointActif(i);
    canvas->SetCouleurTexte(inactif ? couleurs::argent : k);
    MyTextOut(x, y, c.texteC[i]);
  }
  // Alignment and font are put back, because text drawn later relies on them.
  SetTextAlign(ancien);
  canvas->SetPolice("DejaVu Sans", HautCarac, false, false);
}

// Draws vectors of genre 1 or 2 at the selected points, then the scale legend. Returns false as
// soon as a vector has no defined pixel size, leaving the remaining rows and the legend undrawn;
// missing derivative columns return true, as there is simply nothing to draw.
bool TgrapheVex::TraceVecteurs(TCourbe& c, TColor k, int genre) {
  const auto& r = reglagesGraphe();
  const TVecteur* VX = genre == 1 ? c.valXder : c.valXder2;
  const TVecteur* VY = genre == 1 ? c.valYder : c.valYder2;
  const bool polaire = OptionGraphe.contient(OgPolaire);
  if (!VX || !VY) return true;
  if (polaire && (!c.valXder || !c.valYder || (genre == 2 && (!c.valXder2 || !c.valYder2)))) return true;
  TmondeVecteur& mv = mondeVecteur[genre];
  TColor couleur;
  if (r.couleurVecteurImposee) {
    couleur = r.couleurVecteur[genre - 1];
    // An imposed colour that would vanish against the background is replaced by blue or red
    // according to the genre.
    if (couleur == hote().CouleurFenetre() || couleur == couleurs::blanc)
      couleur = genre == 1 ? couleurs::bleu : couleurs::rouge;
  } else {
    couleur = k;
    if (genre == 2) couleur = RGB(RougeDe(k) / 2, VertDe(k) / 2, BleuDe(k) / 2);
  }
  const int L = std::max((LimiteFenetre.Right - LimiteFenetre.Left) / 100, 6);
  CreateSolidBrush(couleur);
  CreatePen(psSolid, penWidth, couleur);
  const int debut = std::max(c.DebutC, 0);
  const int fin = std::min({c.finC, c.DernierIndex(), static_cast<int>(VX->size()) - 1, static_cast<int>(VY->size()) - 1});
  const int pas = (fin - debut) / std::max(r.nbreVecteurs, 1) + 1;
  auto fleche = [&](int px, int py, int dx, int dy) {
    const Tpixel T{px + dx, py + dy};
    Segment(px, py, T.x, T.y);
    const double l = std::nearbyint(std::sqrt(double(dx) * dx + double(dy) * dy));
    // Short vectors get no head. The test also protects the divisions below, since l is then at
    // least 6, and its negated form stops NaN.
    if (!(l >= L)) return;
    const int ux = Arrondi(L * dx / l), uy = Arrondi(L * dy / l);
    const Tpixel Q{T.x - ux, T.y - uy};
    // The tip is T and the base lies L pixels back, widened by a quarter of L at right angles on
    // each side. For L = 8 and a horizontal arrow, the corners are 8 pixels behind the tip and 2
    // above and below.
    const Tpixel tri[3] = {T, {Q.x - uy / 4, Q.y + ux / 4}, {Q.x + uy / 4, Q.y - ux / 4}};
    canvas->Polygone(tri, 3);
  };
  auto composantes = [&](int i, double& vx, double& vy) {
    if (polaire) {
      const double rs = genre == 2 ? (*c.valXder2)[i] : 0, ts = genre == 2 ? (*c.valYder2)[i] : 0;
      mv.GetPolaire((*c.valX)[i], (*c.valY)[i], (*c.valXder)[i], (*c.valYder)[i], rs, ts, vx, vy);
    } else {
      vx = (*VX)[i];
      vy = (*VY)[i];
    }
  };
  auto ligne = [&](int i) {
    double vx, vy;
    if (std::isnan((*VX)[i]) || std::isnan((*VY)[i])) return true;
    int px, py;
    WindowRT((*c.valX)[i], (*c.valY)[i], c.iMondeC, px, py);
    if (codePixel(px) || codePixel(py) || px <= 0 || py <= 0) return true;
    composantes(i, vx, vy);
    int dx, dy;
    mv.GetEntier(vx, vy, dx, dy);
    if (dx == PixelNonDefini || dy == PixelNonDefini) return false;
    fleche(px, py, dx, dy);
    if (genre == 2 && r.prolongeAcceleration) {
      const double m = std::max(std::fabs(vx), std::fabs(vy));
      // Stretches the vector until its larger component reaches mv.maxi, by at most 100 times,
      // before dividing by the length setting. With a maximum of 10, components 2 and 1 and a
      // setting of 1, f is 5 and the dashed line represents (10, 5).
      const double f = std::min(std::fabs(mv.maxi / m), 100.0) / r.longueurVecteur;
      int ex, ey;
      mv.GetEntier(vx * f, vy * f, ex, ey);
      if (ex != PixelNonDefini && ey != PixelNonDefini) {
        CreatePen(psDash, 1, couleur);
        Segment(px, py, px + ex, py + ey);
        CreatePen(psSolid, penWidth, couleur);
      }
    }
    if (genre == 1 && r.projetteVitesse) {
      int ax, ay, bx, by;
      mv.GetEntier(vx, 0, ax, ay);
      mv.GetEntier(0, vy, bx, by);
      CreatePen(psSolid, 1, couleur);
      if (ax != PixelNonDefini && ay != PixelNonDefini) fleche(px, py, ax, ay);
      if (bx != PixelNonDefini && by != PixelNonDefini) fleche(px, py, bx, by);
      // The thick pen must come back here, as the next row's main arrow does not set its own.
      CreatePen(psSolid, penWidth, couleur);
    }
    return true;
  };
  bool ok = true;
  if (avecAnimTemporelle) {
    // In an animation only the current row gets a vector; a row outside the range draws none and
    // still counts as success.
    if (c.NumAnim >= debut && c.NumAnim <= fin) ok = ligne(c.NumAnim);
  } else {
    for (int i = debut; i <= fin && ok; ++i) {
      // A manual selection covers only the first 256 rows, and the index test must come before
      // PointSelect is read.
      const bool choisi = r.selectionVecteurs ? (i < 256 && c.PointSelect[static_cast<size_t>(i)]) : i % pas == 0;
      if (choisi) ok = ligne(i);
    }
  }
  // The legend is drawn once per vector scale, even when several curves share it. The genre places
  // it at one third or two thirds of the width, so the two legends do not start at the same spot.
  if (ok && !mv.echelleTrace) {
    const int xs = (LimiteFenetre.Right - LimiteFenetre.Left) * genre / 3;
    const int ys = axeYpositif ? LimiteFenetre.Bottom - 5 * HautCarac / 4 : LimiteFenetre.Top + 5 * HautCarac / 2;
    const double axe = mv.ax;
    const bool ortho = OptionGraphe.contient(OgOrthonorme) || mv.ay > mv.ax;
    if (!ortho) mv.ax = std::fabs(mv.ay);
    int dx, dy;
    mv.GetEntier(mv.echelle, 0, dx, dy);
    // The changed value serves only the single conversion above; it must be restored before other
    // vectors use the same scale.
    mv.ax = axe;
    if (dx != PixelNonDefini) fleche(xs, ys, dx, 0);
    Tgrandeur* q = c.varDer[genre];
    if (q) {
      canvas->SetCouleurTexte(couleur);
      canvas->SetBrosse(bsClear, 0);
      const int yt = axeYpositif ? ys + 3 * HautCarac / 2 : ys - 3 * HautCarac / 2;
      canvas->Texte(xs, yt, q->formatValeurEtUnite(mv.echelle));
    }
    mv.echelleTrace = true;
  }
  canvas->SetBrosse(bsClear, 0);
  return ok;
}
