// Axes of a graph: lines, arrows, ticks, grid, labels, the special axes of each graduation, the polar frame and
// the axis titles whose rectangles the mouse tests.
#include <algorithm>
#include <cmath>

#include "data/Grandeur.h"
#include "model/GrapheVex.h"
#include "base/Reglages.h"
#include "model/ReglagesGraphe.h"
#include "ports/HoteGraphe.h"
#include "text/FormatNombre.h"

namespace {
// The values add up from a horizontal and a vertical part: 2 for right, 6 for centre, 8 for
// bottom, hence 10 for bottom right.
constexpr int alGaucheHaut = 0, alDroiteHaut = 2, alCentreHaut = 6, alGaucheBas = 8, alDroiteBas = 10;

// False for a null pointer or a quantity without a function, so callers need no test of their own.
bool estTexte(const Tgrandeur* g) { return g && g->fonct && g->fonct->genreC == g_texte; }

}  // namespace

// State of one DrawAxis call.
struct TdessinAxes {
  // The constructor sets widths and colours; DrawAxis then fills X0, Y0 and the label limits
  // before the first axis is drawn. X0 is the column of the current vertical axis and Y0 the row
  // of the horizontal one.
  TgrapheVex& g;
  int wa = 0, wt = 1;
  TColor grille = 0, grilleClaire = 0;
  int X0 = 0, Y0 = 0;
  // Side on which a vertical axis puts its ticks and labels: -1 for the left, 1 for the right.
  int sx = -1;
  TColor couleur = 0;
  // Set by the first linear vertical axis that draws the grid, so that a second scale does not lay
  // its own lines over it.
  bool grilleFaite = false;
  int labelGauche = 0, labelDroite = 0;
  TColor fond = 0xFFFFFF;

  explicit TdessinAxes(TgrapheVex& graphe) : g(graphe) {
    const auto& r = reglagesGraphe();
    // Widths follow the output size through integer division: 4000 pixels give wa = 5 and wt at
    // least 2, while under 800 pixels wa is 0 and widthGrid alone can raise wt.
    wa = g.LimiteFenetre.Width() / 800;
    wt = std::max(wa / 2, r.widthGrid);
    grille = r.couleurAxe;
    grilleClaire = CouleurClaire(grille);
    fond = g.hote().CouleurFenetre();
  }
  bool grilleOption() const { return g.OptionGraphe.contient(OgQuadrillage); }
  void Texte(int x, int y, const std::string& s, int align, bool avecFond) {
    g.SetTextAlign(align);
    if (avecFond) g.MyTextOutFond(x, y, s, fond);
    else g.MyTextOut(x, y, s);
  }
  // Tick or grid line at column c of the horizontal axis.
  void TickX(int c, bool majeur) {
    // With the grid option a line across the whole plot replaces the tick. Without it the tick
    // starts on the axis and goes down, half as long for a minor graduation.
    if (grilleOption()) {
      if (majeur) g.CreatePen(psSolid, wt, grille);
      else g.CreatePen(psDot, 1, grilleClaire);
      g.Segment(c, g.LimiteCourbe.Top, c, g.LimiteCourbe.Bottom);
    } else {
      const int l = g.Marge * reglagesGraphe().tailleTick;
      g.CreatePen(psSolid, wt, couleurs::noir);
      g.Segment(c, Y0, c, Y0 + (majeur ? l : l / 2));
    }
  }
  // Tick or grid line at row r of a vertical axis.
  void TickY(int r, bool majeur, bool avecGrille) {
    if (avecGrille) {
      if (majeur) g.CreatePen(psSolid, wt, grille);
      else g.CreatePen(psDot, 1, grilleClaire);
      g.Segment(g.LimiteCourbe.Left, r, g.LimiteCourbe.Right, r);
    } else {
      const int l = g.Marge * reglagesGraphe().tailleTick;
      g.CreatePen(psSolid, wt, couleur);
      g.Segment(X0, r, X0 + sx * (majeur ? l : l / 2), r);
    }
  }
  // Rows grow downwards. The 3 * Marge left free at the top are the height of the arrow head drawn
  // by AxeVertical, so no graduation runs into it.
  bool DansBande(const Tmonde& w, int r) const { return r > w.courbeTop + 3 * g.Marge && r <= w.courbeBottom; }
  bool DansPlotX(int c) const { return c >= g.LimiteCourbe.Left && c <= g.LimiteCourbe.Right; }

  void LigneHorizontale() {
    g.CreatePen(psSolid, wa, couleurs::noir);
    g.Segment(g.LimiteFenetre.Left, Y0, g.LimiteFenetre.Right, Y0);
  }
  // Draws with the current pen, so the caller must have drawn the line of the axis just before.
  void FlecheDroite(int y) {
    const int r = g.LimiteFenetre.Right, m = g.Marge;
    g.Segment(r - 3 * m, y + m, r, y);
    g.Segment(r - 3 * m, y - m, r, y);
  }
  void AxeVertical(const Tmonde& w) {
    g.CreatePen(psSolid, wa, couleur);
    g.Segment(X0, w.courbeBottom, X0, w.courbeTop);
    if (g.avecAxeY) {
      const int m = g.Marge, t = w.courbeTop;
      g.Segment(X0 - m, t + 3 * m, X0, t);
      g.Segment(X0 + m, t + 3 * m, X0, t);
    }
  }

  void LineaireX() {
    const Tmonde& w = g.monde[0];
    const double fin = w.Orthonorme ? w.maxiOrtho : w.maxi;
    // The negated test also rejects a step that is not a number. The limit of 10000 steps keeps a
    // tiny step on a wide range from blocking the drawing.
    if (!(w.deltaAxe > 0) || (fin - w.pointDebut) / w.deltaAxe > 10000) return;
    int tick = w.TickDebut;
    // The margin of a millionth of a step saves the last graduation from accumulated rounding: 0.1
    // added three times slightly exceeds 0.3 and would otherwise be lost.
    for (double v = w.pointDebut; v <= fin + w.deltaAxe * 1e-6; v += w.deltaAxe, ++tick) {
      int c;
      if (!w.PixelLibre(v, c)) break;
      // The column of the vertical axis is skipped, as a tick or label there would fall on the
      // axis itself.
      if (!DansPlotX(c) || c == X0) continue;
      // In C++ the remainder takes the sign of tick. Adding Nticks brings it into 0 to Nticks - 1:
      // with 5, tick -7 gives 3 (minor) and -5 gives 0 (major). Nticks must not be 0.
      const bool majeur = ((tick % w.Nticks) + w.Nticks) % w.Nticks == 0;
      TickX(c, majeur);
      if (majeur && c >= labelGauche && c <= labelDroite) {
        // Steps that cross the origin can end on about 3e-17 instead of 0, which would print as a
        // strange label.
        const double val = std::fabs(v) < w.deltaAxe * 1e-6 ? 0.0 : v;
        const std::string s = w.graduationPiActive ? formatAnglePi(val) : w.FormatMonde(val);
        Texte(c, Y0 + g.Marge, s, alCentreHaut, g.GraduationZeroX);
      }
    }
    LigneHorizontale();
  }

  void LineaireY(TindiceMonde m, int align) {
    const Tmonde& w = g.monde[m];
    // In logic analyser mode each linear world draws its own grid; otherwise the first one to ask
    // draws it for all.
    const bool avecGrille =
        grilleOption() && (!grilleFaite || g.OptionGraphe.contient(OgAnalyseurLogique));
    if (avecGrille) grilleFaite = true;
    const double fin = w.Orthonorme ? w.maxiOrtho : w.maxi;
    if (w.deltaAxe > 0 && (fin - w.pointDebut) / w.deltaAxe < 10000) {
      int tick = w.TickDebut;
      for (double v = w.pointDebut; v <= fin + w.deltaAxe * 1e-6; v += w.deltaAxe, ++tick) {
        int r;
        if (!w.PixelLibre(v, r)) break;
        if (!DansBande(w, r) || r == Y0) continue;
        const bool majeur = ((tick % w.Nticks) + w.Nticks) % w.Nticks == 0;
        TickY(r, majeur, avecGrille);
        if (majeur) {
          const double val = std::fabs(v) < w.deltaAxe * 1e-6 ? 0.0 : v;
          const std::string s = w.graduationPiActive ? formatAnglePi(val) : w.FormatMonde(val);
          Texte(X0 + sx * g.Marge, r + g.Marge, s, align, g.GraduationZeroY);
        }
      }
    }
    AxeVertical(w);
  }

  // Decade labels and the intermediate values 2..9 a log axis has room for.
  void LogX() {
    // The bounds of a logarithmic world are exponents, so maxi - mini is directly the number of
    // decades.
    const Tmonde& w = g.monde[0];
    const int lc = g.LargCarac;
    const double decades = w.maxi - w.mini;
    // Far enough to the left that the first label is never refused for lack of space.
    int dernierLabel = -1000000;
    // Rounding outwards takes in the decades that are only partly visible, whose intermediate
    // values may fall inside the plot: bounds 0.5 and 2.2 run from 0 to 3.
    for (int a = static_cast<int>(std::floor(w.mini)); a <= static_cast<int>(std::ceil(w.maxi)); ++a) {
      int c, cn;
      if (!w.PixelLibre(a, c) || !w.PixelLibre(a + 1, cn)) break;
      if (DansPlotX(c) && c != X0) {
        TickX(c, true);
        if (c >= labelGauche && c <= labelDroite) {
          Texte(c, Y0 + g.Marge, w.FormatMonde(std::pow(10.0, a)), alCentreHaut, g.GraduationZeroX);
          dernierLabel = c;
        }
      }
      const int cc = c < g.LimiteCourbe.Left ? -5 * lc : c;
      const int cs = cn > g.LimiteCourbe.Right ? g.LimiteFenetre.Left : cn;
      const long n = std::lround(2.0 * (cs - cc) / (15.0 * lc));
      for (int i = 2; i <= 9; ++i) {
        int ci;
        // The value i lies log10(i) into its decade, so 2 comes at 0.301 of the way.
        if (!w.PixelLibre(a + std::log10(static_cast<double>(i)), ci)) continue;
        if (!DansPlotX(ci) || ci == X0) continue;
        // From 6 decades on only 2 and 5 keep a full graduation, and from 9 on none does. The
        // others get a short tick without a label, even when the grid is on.
        const bool simple = (decades >= 6 && i != 2 && i != 5) || decades >= 9;
        if (simple) {
          const int l = g.Marge * reglagesGraphe().tailleTick / 2;
          g.CreatePen(psSolid, wt, couleurs::noir);
          g.Segment(ci, Y0, ci, Y0 + l);
          continue;
        }
        TickX(ci, false);
        // n measures the room in the decade. With characters 10 pixels wide, a decade of 150
        // pixels inside the plot gives 2 and only 3 may be labelled, 300 gives 4 and allows 2 and
        // 5, and 450 gives 6 and allows them all.
        const bool permis = n == 0 ? false : n <= 2 ? i == 3 : n <= 5 ? (i == 2 || i == 5) : true;
        // A label also needs five character widths to the last one written and to the next decade.
        if (permis && ci > dernierLabel + 5 * lc && ci < cn - 5 * lc && ci <= labelDroite) {
          Texte(ci, Y0 + g.Marge, w.FormatMonde(i * std::pow(10.0, a)), alCentreHaut, g.GraduationZeroX);
          dernierLabel = ci;
        }
      }
    }
    LigneHorizontale();
  }

  void LogY(TindiceMonde m, int align) {
    const Tmonde& w = g.monde[m];
    const bool avecGrille = grilleOption() && m == 1;
    const double decades = w.maxi - w.mini;
    const int hc = g.HautCarac;
    for (int a = static_cast<int>(std::floor(w.mini)); a <= static_cast<int>(std::ceil(w.maxi)); ++a) {
      int r, rn;
      if (!w.PixelLibre(a, r) || !w.PixelLibre(a + 1, rn)) break;
      // Rows decrease as values rise, so each label must lie two text heights above this row,
      // which starts at the decade and moves up with every label written.
      int dernier = r;
      if (DansBande(w, r)) {
        TickY(r, true, avecGrille);
        Texte(X0 + sx * g.Marge, r + g.Marge, w.FormatMonde(std::pow(10.0, a)), align, false);
      }
      // When the next decade is above the band its label is not drawn, so it reserves no space:
      // two text heights beyond the window top reduce the test below to staying inside the window.
      const int suivante = rn < w.courbeTop ? g.LimiteFenetre.Top - 2 * hc : rn;
      for (int i = 2; i <= 9; ++i) {
        int ri;
        if (!w.PixelLibre(a + std::log10(static_cast<double>(i)), ri) || !DansBande(w, ri)) continue;
        const bool simple = (decades > 4 && i != 2 && i != 5) || decades > 6;
        if (simple) {
          const int l = g.Marge * reglagesGraphe().tailleTick / 2;
          g.CreatePen(psSolid, wt, couleur);
          g.Segment(X0, ri, X0 + sx * l, ri);
          continue;
        }
        TickY(ri, false, avecGrille);
        if (ri < dernier - 2 * hc && ri > suivante + 2 * hc) {
          Texte(X0 + sx * g.Marge, ri + g.Marge, w.FormatMonde(i * std::pow(10.0, a)), align, false);
          dernier = ri;
        }
      }
    }
    AxeVertical(w);
  }

  // Ticks at round physical values of an inverse world (world values are 1/x).
  void Inverse(TindiceMonde m, int align) {
    const Tmonde& w = g.monde[m];
    const bool horizontal = m == 0;
    const bool positif = w.mini > 0;
    // Works on magnitudes, so a negative world swaps its bounds: -5 to -0.5 gives lo = 0.5 and hi
    // = 5. A world that touches or crosses zero leaves lo or hi not positive and stops at the next
    // line, since 1/x has no finite value there.
    const double lo = positif ? w.mini : -w.maxi, hi = positif ? w.maxi : -w.mini;
    if (!(lo > 0) || !(hi > 0)) return;
    // A world from 0.02 to 0.5 gives k from -2 to 0, hence the physical values 100, 10 and 1.
    const int k0 = static_cast<int>(std::floor(std::log10(lo))), k1 = static_cast<int>(std::ceil(std::log10(hi)));
    if (k1 - k0 > 40) return;
    const bool intermediaires = w.maxi / w.mini <= 100;
    int dernier = -1000000;
    // Puts the physical value x at world position 1/x. The spacing uses an absolute distance
    // because the calls do not come in one screen direction: after each power of ten the
    // intermediate values go back over a decade.
    auto place = [&](double x, bool majeur, bool label) {
      int p;
      if (!w.PixelLibre(1 / x, p)) return;
      if (horizontal) {
        if (!DansPlotX(p) || p == X0) return;
        TickX(p, majeur);
        if (label && p >= labelGauche && p <= labelDroite && std::abs(p - dernier) >= w.NbreChiffres * g.LargCarac) {
          Texte(p, Y0 + g.Marge, w.FormatMonde(x), alCentreHaut, g.GraduationZeroX);
          dernier = p;
        }
      } else {
        if (!DansBande(w, p)) return;
        TickY(p, majeur, grilleOption() && m == 1);
        if (label && std::abs(p - dernier) >= 2 * g.HautCarac) {
          Texte(X0 + sx * g.Marge, p + g.Marge, w.FormatMonde(x), align, false);
          dernier = p;
        }
      }
    };
    for (int k = k0; k <= k1; ++k) {
      const double x = positif ? std::pow(10.0, -k) : -std::pow(10.0, -k);
      place(x, true, true);
      // Positive worlds fill the decade below x, so x = 10 gives 2 to 9; negative ones fill the
      // decade beyond it, so -1 gives -2 to -9.
      for (int l = 2; l <= 9; ++l)
        place(positif ? x * l / 10 : -std::pow(10.0, -k) * l, intermediaires, intermediaires);
    }
    if (horizontal) LigneHorizontale();
    else AxeVertical(w);
  }

  void Bits(TindiceMonde m) {
    const Tmonde& w = g.monde[m];
    g.CreatePen(psSolid, wa, couleurs::argent);
    // Each bit has its own strip with one line for level 0 and one for level 1, valeurBit rows
    // apart, and its label is set halfway between them.
    for (int k = 0; k < w.nombreBits; ++k) {
      const int base = w.courbeBottom + k * w.ecartBit;
      g.Segment(X0, base, g.LimiteCourbe.Right, base);
      Texte(X0 + sx * g.Marge, base + w.valeurBit / 2, "bit " + std::to_string(k), sx < 0 ? alDroiteBas : alGaucheBas,
            g.GraduationZeroY);
      g.Segment(X0, base + w.valeurBit, g.LimiteCourbe.Right, base + w.valeurBit);
    }
    AxeVertical(w);
  }

  void LigneZero(TindiceMonde m) {
    const Tmonde& w = g.monde[m];
    if (w.Graduation != gLin) return;
    int r;
    // The line is left out when it falls on Y0, where the horizontal axis is already drawn.
    if (!w.PixelLibre(0, r) || r < w.courbeTop || r > w.courbeBottom || r == Y0) return;
    g.CreatePen(psSolid, wa, m == 1 ? couleurs::noir : couleur);
    g.Segment(g.LimiteCourbe.Left, r, g.LimiteCourbe.Right, r);
    if (!g.avecAxeY) FlecheDroite(r);
  }

  // Title, graduations and zero line of vertical world m.
  void AxeY(TindiceMonde m, bool estMonde2) {
    Tmonde& w = g.monde[m];
    // The first curve plotted in this world gives its quantity, title and colour. If there is
    // none, the world is marked undefined, which DrawAxis tests again after the call.
    int premiere = -1;
    for (int i = 0; i < g.courbes.Count(); ++i)
      if (g.courbes[i]->iMondeC == m) {
        premiere = i;
        break;
      }
    if (premiere < 0) {
      w.defini = false;
      return;
    }
    const TCourbe& c = *g.courbes[premiere];
    w.Axe = c.varY;
    if (estTexte(w.Axe)) return;
    couleur = CouleurAxe(m, c);
    if (!g.empilePage && w.Axe) g.TraceTitreAxe(w.Axe, m, premiere);
    // TraceTitreAxe has changed the text colour, so it is set again for the graduation labels.
    g.canvas->SetCouleurTexte(couleur);
    const int align = estMonde2 ? alGaucheBas : alDroiteBas;
    if (g.OptionGraphe.contient(OgAnalyseurLogique) && !g.avecAxeY) {
      LigneZero(m);
      return;
    }
    if (g.avecAxeY) {
      switch (w.Graduation) {
        case gLog: LogY(m, align); break;
        case gInv: Inverse(m, align); break;
        case gBits: Bits(m); break;
        default: LineaireY(m, align); break;
      }
    }
    LigneZero(m);
  }

  // The curve's colour serves only to tell several vertical scales apart: if all curves are in
  // world 1 the axis stays black.
  TColor CouleurAxe(TindiceMonde m, const TCourbe& c) const {
    if (g.OptionGraphe.contient(OgAnalyseurLogique)) return couleurs::noir;
    for (int i = 0; i < g.courbes.Count(); ++i)
      if (g.courbes[i]->iMondeC != 1) return etatDessin().enMonochrome ? couleurs::noir : c.Couleur;
    return couleurs::noir;
  }

  void Polaire() {
    Tmonde& m0 = g.monde[0];
    Tmonde& m1 = g.monde[1];
    int xc = 0, yc = 0;
    m1.xTitre = g.LimiteCourbe.Right - g.Marge;
    // a centre beyond any pixel (degenerate or overflowing scales): no polar axes to draw
    if (!m0.PixelLibre(0, xc) || !m1.PixelLibre(0, yc)) return;
    m1.yTitre = yc + g.Marge;
    const Trect& f = g.LimiteFenetre;
    if (!g.avecAxeX) {
      g.CreatePen(psSolid, wa, couleurs::noir);
      g.Segment(f.Left, yc, f.Right, yc);
      g.Segment(xc, f.Top, xc, f.Bottom);
      return;
    }
    // Both directions share the graduations of the world with the larger maximum, so that circles
    // and ticks agree.
    const Tmonde& gr = m1.maxi >= m0.maxi ? m1 : m0;
    double xr, yr;
    g.MondeXY(f.Right, f.Top, 1, xr, yr);
    // The top right corner of the window gives the largest radius worth graduating.
    const double rayon = std::max(std::fabs(xr), std::fabs(yr));
    // The pixel bounds of both worlds are saved, widened for the loop and put back at the end. A
    // return added in between would leave the worlds altered.
    const int a0 = m0.miniInt, b0 = m0.maxiInt, a1 = m1.miniInt, b1 = m1.maxiInt;
    const int large = 3 * std::max({std::abs(f.Left), std::abs(f.Right), std::abs(f.Top), std::abs(f.Bottom)});
    m0.miniInt = m1.miniInt = -large;
    m0.maxiInt = m1.maxiInt = large;
    auto dansSortie = [&f](int x, int y) { return x >= f.Left && x <= f.Right && y >= f.Top && y <= f.Bottom; };
    if (gr.deltaAxe > 0 && rayon / gr.deltaAxe < 2000) {
      int tick = gr.TickDebut;
      // Beyond this column a label of NbreChiffres + 8 characters would pass the right edge.
      const int droiteLabel = f.Right - g.LargCarac * (gr.NbreChiffres + 8);
      for (double v = gr.pointDebut; v <= rayon; v += gr.deltaAxe, ++tick) {
        const bool majeur = tick % gr.Nticks == 0;
        int xp, yp, xm, ym;
        if (!m0.PixelLibre(v, xp) || !m1.PixelLibre(v, yp) || !m0.PixelLibre(-v, xm) || !m1.PixelLibre(-v, ym))
          continue;
        if (grilleOption() && dansSortie(xp, yp)) {
          if (majeur) g.CreatePen(psSolid, wt, grille);
          else g.CreatePen(psDot, 1, grilleClaire);
          // Without a clear brush each larger circle would fill over what is already drawn inside
          // it.
          g.canvas->SetBrosse(bsClear, 0);
          g.canvas->Ellipse(xm, yp, xp + 1, ym + 1);
        }
        g.CreatePen(psSolid, wt, couleurs::noir);
        for (int x : {xp, xm})
          if (dansSortie(x, yc)) g.Segment(x, yc - g.Marge, x, yc + g.Marge);
        for (int y : {yp, ym})
          if (dansSortie(xc, y)) g.Segment(xc - g.Marge, y, xc + g.Marge, y);
        // The centre stands for zeroPolaire rather than 0, so the label adds it back: with -40 at
        // the centre, the circle at 10 reads -30.
        if (majeur && xp < droiteLabel && dansSortie(xp, yc))
          Texte(xp, yc + g.Marge, gr.FormatMonde(v + g.zeroPolaire), grilleOption() ? alGaucheHaut : alCentreHaut,
                true);
      }
    }
    g.CreatePen(psDashDot, wt, couleurs::noir);
    g.Segment(f.Left, yc, f.Right, yc);
    g.Segment(xc, f.Top, xc, f.Bottom);
    if (grilleOption()) {
      g.CreatePen(psDashDot, 1, grilleClaire);
      const double demi = std::max(f.Width(), f.Height());
      // Slopes of 15 to 75 degrees, each with both signs, give a ray every 15 degrees; 0 and 90
      // are the axes drawn above.
      for (int i = 1; i <= 5; ++i) {
        const double p = std::tan(i * 3.14159265358979323846 / 12);
        for (double s : {p, -p}) {
          // the line through the centre, cut at the output's width either way
          const double dx = demi / std::sqrt(1 + s * s);
          g.Segment(static_cast<int>(xc - dx), static_cast<int>(yc + s * dx), static_cast<int>(xc + dx),
                    static_cast<int>(yc - s * dx));
        }
      }
    }
    m0.miniInt = a0;
    m0.maxiInt = b0;
    m1.miniInt = a1;
    m1.maxiInt = b1;
    if (m1.Axe) g.TraceTitreAxe(m1.Axe, 1, 0);
    g.canvas->SetCouleurTexte(couleurs::noir);
  }
};

// Works in two stages: it first assigns quantities to the worlds and computes the axis position
// and title anchors, then draws. With initialisation set it stops after the first. The title of
// the horizontal axis comes before its graduations, and world 1 before world 2, which moves the
// shared X0 to the right.
void TgrapheVex::DrawAxis(bool initialisation) {
  if (!canvas) return;
  TdessinAxes d(*this);
  const bool analyseur = OptionGraphe.contient(OgAnalyseurLogique);
  if (courbes.Count() > 0) {
    if (courbes[0]->varX) monde[0].Axe = courbes[0]->varX;
    // A world that has no quantity yet takes the ordinate of the first curve plotted in it.
    for (int m = 1; m <= 10; ++m)
      if (!monde[m].Axe)
        for (int i = 0; i < courbes.Count(); ++i)
          if (courbes[i]->iMondeC == m) {
            monde[m].Axe = courbes[i]->varY;
            break;
          }
  }
  d.X0 = LimiteCourbe.Left;
  if (GraduationZeroX) monde[0].PixelLibre(0, d.X0);
  d.Y0 = LimiteCourbe.Bottom;
  if (GraduationZeroY) monde[1].PixelLibre(0, d.Y0);
  // TraceTitreAxe appends to these lists, so without clearing they would grow at each redraw.
  for (auto& w : monde) w.TitreAxe.clear();
  monde[0].xTitre = LimiteFenetre.Right - Marge;
  monde[0].yTitre = d.Y0 + HautCarac + Marge;
  for (int m = 1; m <= 10; ++m) {
    Tmonde& w = monde[m];
    // Analyser titles go above their own band, or all at the window top when the pages are
    // superposed. Otherwise world 1 starts left of its axis, world 2 at the right edge and the
    // others in the middle.
    if (analyseur) {
      w.xTitre = LimiteFenetre.Left + Marge;
      w.yTitre = superposePage ? LimiteFenetre.Top : w.courbeTop - HautCarac;
    } else {
      w.yTitre = LimiteFenetre.Top;
      w.xTitre = m == 1   ? d.X0 - monde[1].NbreChiffres * LargCarac
                 : m == 2 ? LimiteFenetre.Right - Marge
                          : (LimiteFenetre.Left + LimiteFenetre.Right) / 2;
    }
  }
  if (initialisation) return;
  canvas->SetCouleurTexte(couleurs::noir);
  if (OptionGraphe.contient(OgPolaire)) {
    d.Polaire();
    SetTextAlign(0);
    return;
  }
  // horizontal axis
  Tmonde& m0 = monde[0];
  // Marks x = 0 inside the plot. The strict bounds leave it out when it would coincide with an
  // edge.
  if (m0.Graduation == gLin && !GraduationZeroY) {
    int c;
    if (m0.PixelLibre(0, c) && c > LimiteCourbe.Left && c < LimiteCourbe.Right) {
      CreatePen(psSolid, d.wa, couleurs::noir);
      Segment(c, LimiteCourbe.Top, c, LimiteCourbe.Bottom);
    }
  }
  // Labels are centred on their graduation, so half a label must fit on either side: 6 characters
  // of 10 pixels keep the centres 30 pixels from the window edges.
  const int demiLabel = m0.NbreChiffres * LargCarac / 2;
  d.labelGauche = LimiteFenetre.Left + demiLabel;
  d.labelDroite = LimiteFenetre.Right - demiLabel;
  if (m0.Axe) TraceTitreAxe(m0.Axe, 0, 0);
  canvas->SetCouleurTexte(couleurs::noir);
  d.LigneHorizontale();
  d.FlecheDroite(d.Y0);
  if (avecAxeX) {
    switch (m0.Graduation) {
      case gLog: d.LogX(); break;
      case gInv: d.Inverse(0, 0); break;
      default: d.LineaireX(); break;
    }
    // With no quantity for the horizontal axis, x = 0 gets a full vertical axis with its arrow
    // head.
    if (!m0.Axe && m0.Graduation == gLin) {
      int c;
      if (m0.PixelLibre(0, c) && c > LimiteCourbe.Left && c < LimiteCourbe.Right) {
        CreatePen(psSolid, d.wa, couleurs::noir);
        Segment(c, LimiteCourbe.Bottom, c, LimiteCourbe.Top);
        Segment(c - Marge, LimiteCourbe.Top + 3 * Marge, c, LimiteCourbe.Top);
        Segment(c + Marge, LimiteCourbe.Top + 3 * Marge, c, LimiteCourbe.Top);
      }
    }
  }
  if (monde[1].defini) d.AxeY(1, false);
  if (OptionGraphe.contient(OgPseudo3D) && monde[1].defini) {
    int x0, y0;
    WindowXY(0, 0, 1, x0, y0);
    if (!codePixel(x0) && !codePixel(y0)) {
      // The oblique axis is as long as the total shift of the curves: 4 curves at 10 pixels give
      // 30, and no curve gives 0.
      const int l = reglagesGraphe().decalagePseudo3D * std::max(courbes.Count() - 1, 0);
      CreatePen(psSolid, d.wa, couleurs::noir);
      Segment(x0, y0, x0 + l, y0 - l);
    }
  }
  if (monde[2].defini) {
    // Must follow the drawing of world 1, which needs X0 on its own side. In analyser mode all the
    // axes stay on the left.
    if (!analyseur) {
      d.X0 = LimiteCourbe.Right;
      d.sx = 1;
    }
    d.AxeY(2, !analyseur);
  }
  if (analyseur)
    for (int m = 3; m <= 10; ++m) {
      if (!monde[m].defini) continue;
      d.AxeY(m, false);
      // Tested again because AxeY clears defini when no curve uses the world. The line separates
      // this band from the one below.
      if (monde[m].defini && avecAxeY) {
        CreatePen(psSolid, d.wa, couleurs::noir);
        Segment(LimiteCourbe.Left, monde[m].courbeBottom, LimiteCourbe.Right, monde[m].courbeBottom);
      }
    }
  SetTextAlign(0);
}

// Writes the title of quantity g for world m and moves the anchor xTitre past it, so that a
// further title on the same line follows on. For vertical worlds it also records the rectangle
// covered.
void TgrapheVex::TraceTitreAxe(Tgrandeur* g, TindiceMonde m, int indexCourbe) {
  if (!canvas || !g || estTexte(g) || m < 0 || m > 10) return;
  Tmonde& w = monde[m];
  const TCourbe* c = courbes[indexCourbe];
  TColor couleur = couleurs::noir;
  if (!(m == 0 && UnAxeX) && !superposePage && c) couleur = etatDessin().enMonochrome ? couleurs::noir : c->Couleur;
  canvas->SetCouleurTexte(couleur);
  const bool analyseur = OptionGraphe.contient(OgAnalyseurLogique);
  // d is the direction in which the line grows: titles anchored on the right are right-aligned and
  // extend to the left.
  int d = 1, align = 0;
  if (m == 0 || OptionGraphe.contient(OgPolaire) || (m == 2 && !analyseur)) {
    align = 2;
    d = -1;
  }
  // Outside analyser mode, worlds 3 and above share the anchor of world 3, so their titles line up
  // side by side instead of overlapping.
  Tmonde& ligne = (m >= 3 && !analyseur) ? monde[3] : w;
  std::string nom = g->fonct && !g->fonct->expression.empty() && g->nom.empty() ? g->fonct->expression : g->nom;
  if (w.Graduation == gInv) nom = "1/" + nom;
  std::string unite;
  if (w.Graduation == gdB) unite = "/dB";
  else {
    // A unit that cannot be worked out must not stop the drawing; the title then shows the name
    // alone.
    try {
      unite = g->UniteAxe(w.Fexposant);
    } catch (...) {
      unite.clear();
    }
  }
  // Applies only when the first curve is drawn as residuals and nothing else. Studentised
  // residuals have no dimension, so their unit is removed.
  if (m == 1 && courbes.Count() > 0 && courbes[0]->trace == TsetTrace{trResidus}) {
    if (withResidusStudent) {
      unite.clear();
      nom = "ti* (" + nom + ")";
    } else {
      nom = "\u0394" + nom;
    }
  }
  // Kept before the writing moves xTitre, as the other end of the title's rectangle.
  const int debutX = ligne.xTitre;
  const bool avecFond = GraduationZeroX || GraduationZeroY;
  auto ecrit = [&](const std::string& s, bool italique) {
    if (s.empty()) return;
    canvas->SetPolice(reglages().NomPoliceGraphe, HautCarac, italique, false);
    // Measured after the font is set, since italics change the width.
    const int l = canvas->TailleTexte(s).largeur;
    // With several curves a copy of the point marker goes in front of the text. A right-aligned
    // title extends to the left, so its marker is placed beyond the width of the text.
    if (courbes.Count() > 1 && (m == 1 || m == 2) && !superposePage && c && c->trace.contient(trPoint)) {
      const int motifX = m == 1 ? ligne.xTitre : ligne.xTitre - l - LargCarac;
      CreatePen(psSolid, penWidth, c->Couleur);
      TraceMotif(motifX, ligne.yTitre + HautCarac / 2, c->Motif);
      if (m == 1) ligne.xTitre += LargCarac;
    }
    SetTextAlign(align);
    if (avecFond) MyTextOutFond(ligne.xTitre, ligne.yTitre, s, hote().CouleurFenetre());
    else MyTextOut(ligne.xTitre, ligne.yTitre, s);
    ligne.xTitre += d * l;
  };
  if (reglagesGraphe().titreItalique) {
    // Name and unit are written separately so that only the name is italic. A line growing
    // leftwards needs the unit first for the result to read name then unit.
    if (d < 0) {
      ecrit(unite, false);
      ligne.xTitre += d * LargCarac;
      ecrit(nom, true);
    } else {
      ecrit(nom, true);
      ligne.xTitre += d * LargCarac;
      ecrit(unite, false);
    }
    canvas->SetPolice(reglages().NomPoliceGraphe, HautCarac, false, false);
  } else {
    ecrit(nom + unite, false);
  }
  ligne.xTitre += d * LargCarac;
  if (m >= 1) {
    for (int i = 1; i <= MaxOrdonnee; ++i)
      if (coordonnee[i].nomY == g->nom) {
        coordonnee[i].iCourbe = indexCourbe;
        coordonnee[i].avecRegionTitre = true;
        // The anchor may have moved either way: from 500 to 420 the rectangle must still run from
        // 420 to 500. It includes the gap of one character added after the title.
        const int a = std::min(debutX, ligne.xTitre), b = std::max(debutX, ligne.xTitre);
        coordonnee[i].regionTitre = {a, ligne.yTitre, b, ligne.yTitre + HautCarac};
        break;
      }
  }
  w.TitreAxe.push_back(g->nom);
}
