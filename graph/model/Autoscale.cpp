// Ranges of the worlds, the plot rectangle, the bands and maps of the worlds.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "base/Processeurs.h"
#include "base/Reglages.h"
#include "data/Contexte.h"
#include "data/TableGrandeurs.h"
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"

namespace {

// Angles read from the data pass through here before any cosine or sine, so the AngleEnDegre
// setting is honoured in one place: 180 gives pi in degree mode and stays 180 otherwise.
double versRadian(double angle) { return reglages().AngleEnDegre ? angle * std::numbers::pi / 180 : angle; }

// When ArrondiEntier reports failure the caller's defaut is used instead, so the pixel arithmetic
// goes on with a chosen value.
int arrondi(double v, int defaut = 0) {
  int32_t n;
  return ArrondiEntier(v, n) ? n : defaut;
}

// The zero test of the axes through zero; may set a bound to 0.
bool testeZero(Tmonde& w) {
  // A product of zero or less means that the bounds straddle or touch zero, so zero is already in
  // range.
  if (w.mini * w.maxi <= 0) return true;
  // A lower bound under a hundredth of the upper one is pulled to zero: 0.5 to 100 becomes 0 to
  // 100, while 2 to 100 is left alone and fails the test. The next test mirrors this for negative
  // ranges.
  if (w.mini > 0 && w.maxi > 0 && w.mini < w.maxi / 100) {
    w.mini = 0;
    return true;
  }
  if (w.mini < 0 && w.maxi < 0 && std::fabs(w.maxi) < std::fabs(w.mini) / 100) {
    w.maxi = 0;
    return true;
  }
  return false;
}

// Stands in for a null column, so that callers can hold a reference in both cases.
const TVecteur vide;
const TVecteur& vecteur(const TVecteur* v) { return v ? *v : vide; }

}  // namespace

// Treats X as the angle and Y as the radius, and widens world 0 with the horizontal projections
// and the curve's own world with the vertical ones. Radii are measured from zeroPolaire, which is
// therefore settled before the loop.
void TgrapheVex::TrouvePolaire(const TCourbe& c) {
  const TVecteur& X = vecteur(c.valX);
  const TVecteur& Y = vecteur(c.valY);
  const int fin = std::min(c.finC, c.DernierIndex());
  const int debut = std::max(c.DebutC, 0);
  // Only a centre that is already negative follows the data. With zeroPolaire at -5 and a smallest
  // Y of -23 it drops to -23, then is rounded down to -30, so that value is drawn at radius 7.
  if (zeroPolaire < 0) {
    double lo, hi;
    if (BornesFinies(Y, debut, fin, lo, hi) && lo < zeroPolaire) zeroPolaire = lo;
    zeroPolaire = std::floor(zeroPolaire / 10) * 10;
  }
  Tmonde& m0 = monde[0];
  Tmonde& mc = monde[c.iMondeC];
  for (int i = debut; i <= fin; ++i) {
    if (std::isnan(X[i]) || std::isnan(Y[i])) continue;
    const double angle = versRadian(X[i]);
    const double r = Y[i] - zeroPolaire;
    m0.affecteMinMax(std::cos(angle) * r);
    mc.affecteMinMax(std::sin(angle) * r);
  }
}

// Looks up the derivative columns of each curve that asks for velocity or acceleration arrows,
// stores them in the curve and finds their extent in mondeVecteur. A curve whose arrows cannot be
// made loses the trace flag.
void TgrapheVex::TrouveVecteurs() {
  mondeVecteur[1].raz();
  mondeVecteur[2].raz();
  const bool polaire = OptionGraphe.contient(OgPolaire);
  for (int k = 0; k < courbes.Count(); ++k) {
    TCourbe& c = *courbes[k];
    // Velocity comes first because the polar acceleration below reads the first derivatives that
    // this pass stores in valXder and valYder.
    for (int ordre = 1; ordre <= 2; ++ordre) {
      const Ttrace tr = ordre == 1 ? trVitesse : trAcceleration;
      if (!c.trace.contient(tr)) continue;
      bool ok = false;
      Tpage* page = c.Pag >= 0 && c.Pag <= MaxPages ? ctx().pages[c.Pag].get() : nullptr;
      if (page && c.varX && c.varY) {
        const int cx = ordre == 1 ? ChercheVitesse(c.varX->nom) : ChercheAcceleration(c.varX->nom);
        const int cy = ordre == 1 ? ChercheVitesse(c.varY->nom) : ChercheAcceleration(c.varY->nom);
        const int codeX = IndexNom(c.varX->nom);
        if (cx >= 0 && cx < NbreSlots && cy >= 0 && cy < NbreSlots && grandeur(cx) && grandeur(cy)) {
          c.varDer[ordre] = grandeur(cx);
          // True when the curve plots the page's own column. Its derivatives are then taken from
          // the page's columns too; otherwise both come from ValeurLisse.
          const bool propre = codeX >= 0 && codeX < NbreSlots && page->ValeurVar[codeX].get() == c.valX;
          TVecteur* dx = propre ? page->ValeurVar[cx].get() : page->ValeurLisse(cx);
          TVecteur* dy = propre ? page->ValeurVar[cy].get() : page->ValeurLisse(cy);
          if (dx && dy) {
            (ordre == 1 ? c.valXder : c.valXder2) = dx;
            (ordre == 1 ? c.valYder : c.valYder2) = dy;
            const int n = page->nmes();
            TmondeVecteur& mv = mondeVecteur[ordre];
            if (!polaire) {
              mv.Trouve(*dx, *dy, n);
            } else if (c.valY && c.valXder && c.valYder) {
              const TVecteur& r = *c.valY;
              const int nn = std::min<int>({n, static_cast<int>(r.size()), static_cast<int>(c.valXder->size()),
                                            static_cast<int>(c.valYder->size()), static_cast<int>(dx->size()),
                                            static_cast<int>(dy->size())});
              // In polar mode vx is the component across the radius and vy the one along it. With
              // r = 2, an angular rate of 3 and a constant radius, the velocity is (6, 0); if the
              // rate is constant too, the acceleration is (0, -18).
              TVecteur vx(std::max(nn, 0)), vy(std::max(nn, 0));
              for (int j = 0; j < nn; ++j) {
                const double tp = (*c.valXder)[j], rp = (*c.valYder)[j];
                if (ordre == 1) {
                  vx[j] = tp * r[j];
                  vy[j] = rp;
                } else {
                  vx[j] = 2 * tp * rp + r[j] * (*dx)[j];
                  vy[j] = (*dy)[j] - tp * tp * r[j];
                }
              }
              mv.Trouve(vx, vy, nn);
            }
            ok = mv.defini;
            // The two vector worlds are shared by all curves, so the last curve to reach this line
            // decides which vertical world sets the arrows' proportions.
            if (ok) mv.MondeOrd = c.iMondeC;
          }
        }
      }
      if (!ok) c.trace.retire(tr);
    }
  }
}

// Must run after the worlds are projected, since it reads their slopes a, in pixels per unit.
void TgrapheVex::EchelleVecteurs() {
  const double lv = reglagesGraphe().longueurVecteur;
  for (int k = 1; k <= 2; ++k) {
    TmondeVecteur& mv = mondeVecteur[k];
    if (!mv.defini) continue;
    const Tmonde& m0 = monde[0];
    const Tmonde& mm = monde[std::clamp(mv.MondeOrd, 1, 10)];
    // The reference length goes to one axis and the other follows from the ratio of the slopes,
    // which keeps the arrows' directions consistent with the plotted curve. With slopes 10 and
    // -20, an ax of 4 gives an ay of -8.
    if (m0.a < -monde[1].a) {
      mv.ax = mv.Dimension * lv / mv.maxi;
      mv.ay = mv.ax * mm.a / m0.a;
    } else {
      mv.ay = -mv.Dimension * lv / mv.maxi;
      mv.ax = mv.ay * m0.a / mm.a;
    }
    if (etatDessin().enImpression && PixelsPerInchX > 1) {
      const double d = PixelsPerInchX;
      for (int f : {1, 2, 5}) {
        // In print, c is the whole number of centimetres covered by f scale units, and the first f
        // that reaches one centimetre is kept. At 254 pixels per inch, with echelle 1 and ax 60, f
        // = 1 gives 0 and f = 2 gives 1, so ax becomes 50. If even 5 units stay under a
        // centimetre, the scale is left as it is.
        const double c = std::floor(f * mv.echelle * mv.ax * 2.54 / d);
        if (c > 0 || f == 5) {
          if (c >= 1) {
            mv.ax = d * c / (f * mv.echelle * 2.54);
            mv.ay = mv.ax * mm.a / m0.a;
          }
          break;
        }
      }
    }
  }
}

void TgrapheVex::EchelleHorizontale() {
  Tmonde& w = monde[0];
  // A lower bound within 1% of the span from zero is snapped to it: 0.5 to 100 starts at 0. This
  // precedes the width check because it can change the span.
  if (std::fabs(w.mini) < 0.01 * (w.maxi - w.mini)) w.mini = 0;
  if (w.maxi - w.mini < 1e-12) w.maxi = w.mini + 1e-9;
  if (w.FormatDate()) w.zeroInclus = false;
  const int L = LimiteCourbe.Left, R = LimiteCourbe.Right;
  w.Projette(L, R);
  // The integer limits reach one margin beyond the plot on both sides.
  w.maxiInt = R + Marge;
  w.miniInt = L - Marge;
  w.setDelta(grandAxeX);
}

// Gives one vertical world a usable span, projects it on its band and prepares its graduation.
// World 0 must already be projected, because AjusteOrthonorme compares both slopes.
void TgrapheVex::EchelleVerticale(TindiceMonde m) {
  Tmonde& w = monde[m];
  if (std::fabs(w.mini) < 0.01 * (w.maxi - w.mini)) w.mini = 0;
  const double span = w.maxi - w.mini;
  // Minimum spans depend on the graduation, as log worlds hold powers of ten: a flat one gets a
  // full decade, a dB one 20 and a bit one 8. Writing the tests as !(span >= x) also catches a NaN
  // span.
  switch (w.Graduation) {
    case gLog:
      if (!(span >= 0.1)) w.maxi = w.mini + 1;
      break;
    case gdB:
      if (!(span >= 1)) w.maxi = w.mini + 20;
      break;
    case gBits:
      if (!(span >= 1)) w.maxi = w.mini + 8;
      break;
    default:
      if (!(span >= 1e-30)) w.maxi = w.mini + 0.001;
      break;
  }
  const int T = w.courbeTop, B = w.courbeBottom;
  // Bottom is passed first because pixel rows grow downwards: mini lands on the bottom edge and
  // the slope a is negative.
  w.Projette(B, T);
  const int e = (B - T) / 8;
  w.maxiInt = B + e;
  w.miniInt = T - e;
  // Comes before setDelta, since it may change this world's slope and visible bounds.
  if (OptionGraphe.contient(OgPolaire) || OptionGraphe.contient(OgOrthonorme)) AjusteOrthonorme(m);
  w.setDelta(grandAxeY);
  w.nombreBits = 0;
  if (w.Graduation == gBits && w.mini > -512 && w.maxi < 1536) {
    // Number of bits needed to reach maxi: 200 has a base-2 logarithm of about 7.6, hence 8 bits.
    // On a band 400 pixels high ecartBit is then -50, negative because bits stack upwards, and
    // valeurBit is -37.
    const double nb = std::ceil(std::log(w.maxi) / std::log(2.0));
    w.nombreBits = std::clamp(nb > 0 && nb < 100 ? static_cast<int>(nb) : 1, 1, 10);
    w.ecartBit = (T - B) / w.nombreBits;
    w.valeurBit = w.ecartBit * 3 / 4;
  }
}

void TgrapheVex::AjusteOrthonorme(TindiceMonde m) {
  Tmonde& m0 = monde[0];
  Tmonde& mm = monde[m];
  // Different units or a non-linear axis only raise verifierOrtho; the scales are still equalised
  // below.
  if (!OptionGraphe.contient(OgPolaire) && m0.Axe && mm.Axe && !m0.Axe->nomUnite().empty() &&
      !mm.Axe->nomUnite().empty()) {
    if (m0.Axe->nomUnite() != mm.Axe->nomUnite() || m0.Graduation != gLin || mm.Graduation != gLin)
      verifierOrtho = true;
  }
  // Ratio of the physical lengths of one unit on the two axes; dividing by the pixels per inch
  // allows for devices whose pixels are not square.
  const double r = std::fabs((m0.a / PixelsPerInchX) / (mm.a / PixelsPerInchY));
  if (!(r <= 100 && r >= 0.01)) verifierOrtho = true;
  if (!std::isfinite(r)) return;
  // The axis with the longer unit is always the one reduced, so its visible range grows and no
  // data leaves the plot. Ratios within 0.2% of 1 are left alone.
  if (r > 1.002) {
    const double a0 = std::copysign(std::fabs(mm.a) * PixelsPerInchX / PixelsPerInchY, m0.a);
    const double c = (m0.mini + m0.maxi) / 2;
    // Keeps the middle value on its pixel. With a = 20, b = 0 and a range of 0 to 10, reducing a
    // to 10 gives b = 50, and the value 5 stays at pixel 100. On a plot from 0 to 200 the visible
    // range becomes -5 to 15.
    m0.b += c * (m0.a - a0);
    m0.a = a0;
    m0.miniOrtho = (LimiteCourbe.Left - m0.b) / a0;
    m0.maxiOrtho = (LimiteCourbe.Right - m0.b) / a0;
    if (m0.miniOrtho > m0.maxiOrtho) std::swap(m0.miniOrtho, m0.maxiOrtho);
    m0.Orthonorme = true;
    // World 0 was graduated before this call, so it has to be redone here; the vertical world is
    // graduated by the caller afterwards.
    m0.setDelta(grandAxeX);
  } else if (r < 0.998) {
    const double am = std::copysign(std::fabs(m0.a) * PixelsPerInchY / PixelsPerInchX, mm.a);
    const double c = (mm.mini + mm.maxi) / 2;
    mm.b += c * (mm.a - am);
    mm.a = am;
    mm.maxiOrtho = (mm.courbeTop - mm.b) / am;
    mm.miniOrtho = (mm.courbeBottom - mm.b) / am;
    if (mm.miniOrtho > mm.maxiOrtho) std::swap(mm.miniOrtho, mm.maxiOrtho);
    mm.Orthonorme = true;
  }
}

// Decides whether each axis is drawn through the other's zero. It may move bounds through
// testeZero, so it has to run before the projection.
void TgrapheVex::ZeroGradue() {
  GraduationZeroX = GraduationZeroY = false;
  if (!OptionGraphe.contient(OgZeroGradue) || OptionGraphe.contient(OgAnalyseurLogique) ||
      OptionGraphe.contient(OgPolaire))
    return;
  GraduationZeroY = monde[1].Graduation == gLin && testeZero(monde[1]);
  // Several vertical worlds normally have their zeros at different heights, so a single axis
  // through zero is given up unless OgMemeZero aligns them.
  if (GraduationZeroY && !OptionGraphe.contient(OgMemeZero))
    for (int m = 2; m <= 10; ++m)
      if (monde[m].defini) GraduationZeroY = false;
  GraduationZeroX = monde[0].Graduation == gLin && testeZero(monde[0]);
}

// Brings the zeros of the linear vertical worlds to one pixel row z, then recomputes slopes and
// bounds. It relies on b being the row of value 0, so the worlds must be projected first.
void TgrapheVex::MemeZero() {
  int somme = 0, nombre = 0;
  for (int m = 1; m <= 10; ++m) {
    const Tmonde& w = monde[m];
    if (!w.defini || w.Graduation != gLin) continue;
    const int haut = std::min(w.courbeTop, w.courbeBottom), bas = std::max(w.courbeTop, w.courbeBottom);
    somme += std::clamp(arrondi(w.b, bas), haut, bas);
    ++nombre;
  }
  if (nombre < 2) return;
  int z = somme / nombre;
  const int c = (monde[1].courbeTop + monde[1].courbeBottom) / 2;
  for (int m = 1; m <= 10; ++m) {
    const Tmonde& w = monde[m];
    if (!w.defini || w.Graduation != gLin) continue;
    // Starting from the mean, z moves to whichever zero is nearer the middle of the band. For a
    // band from 0 to 400 with zeros at 380 and 390, the mean 385 gives way to 380.
    if (std::fabs(w.b - c) < std::abs(z - c)) z = arrondi(w.b, z);
  }
  for (int m = 1; m <= 10; ++m) {
    Tmonde& w = monde[m];
    if (!w.defini || w.Graduation != gLin) continue;
    double a = w.a;
    // The slope is flattened when a bound would fall outside the band. With z = 300, bottom 400,
    // mini -10 and a = -20, the lower bound would sit at 500, so a becomes -10.
    if (a * w.mini + z > w.courbeBottom && w.mini != 0) a = (w.courbeBottom - z) / w.mini;
    if (a * w.maxi + z < w.courbeTop && w.maxi != 0) a = (w.courbeTop - z) / w.maxi;
    if (!(a < 0 || a > 0) || !std::isfinite(a)) continue;  // a zero on the band's edge: leave this world
    w.a = a;
    w.b = z;
    w.mini = (w.courbeBottom - z) / a;
    w.maxi = (w.courbeTop - z) / a;
  }
}

void TgrapheVex::BandesAnalyseur(int n) {
  int g;
  if (superposePage) {
    g = Marge;
    LimiteCourbe.Top += HautCarac + Marge;
  } else {
    g = HautCarac + Marge;
  }
  // Each band takes an equal share minus its gap g. For 400 pixels, 4 worlds and g = 20, h is 80
  // and the bands run 20-100, 120-200 and so on up to 320-400.
  const int h = (LimiteCourbe.Bottom - LimiteCourbe.Top) / std::max(n, 1) - g;
  int k = 0;
  for (int m = 1; m <= 10; ++m) {
    Tmonde& w = monde[m];
    if (!w.defini) continue;
    w.courbeTop = LimiteCourbe.Top + k * h + g * (k + 1);
    w.courbeBottom = w.courbeTop + h;
    ++k;
  }
}

// Returns a reference so that the threshold, 2097152 points at first, can be changed by the
// caller.
long long& SeuilBornesParalleles() {
  static long long seuil = 1 << 21;
  return seuil;
}

// Rebuilds the scales in dependent stages: data bounds, vectors, plot rectangle, bands, then
// projection. Margins depend on the bounds and slopes depend on the margins, so the stages cannot
// be swapped.
void TgrapheVex::ChercheMonde() {
  grapheOK = true;
  const bool polaire = OptionGraphe.contient(OgPolaire);
  const bool analyseur = OptionGraphe.contient(OgAnalyseurLogique);
  for (auto& w : monde) w.autoTick = AutoTick;
  // Bounds are searched only while world 0 is undefined; otherwise the existing ones are kept and
  // just the layout is redone.
  if (!monde[0].defini) {
    if (!useDefaultX) monde[0].raz(polaire);
    if (!useDefault)
      for (int m = 1; m <= 10; ++m) monde[m].raz(polaire);
    bool avecIndicateur = false;
    // Model curves count only with OmEchelle; experimental curves and those of index 0 always do.
    auto retenue = [&](const TCourbe& c) {
      return c.IndexModele == 0 || c.CourbeExp || (c.IndexModele > 0 && OptionModele.contient(OmEchelle));
    };
    // Long curves (pages of a million points): the bounds of their columns found on threads, a whole column each,
    // then taken in the curves' order as the loop below would find them.
    struct Tbornes {
      bool trouve = false;
      double lo = NAN, hi = NAN;
    };
    std::vector<std::array<Tbornes, 2>> bornes;
    if (!useDefault && !polaire) {
      long long points = 0;
      for (int k = 0; k < courbes.Count(); ++k)
        if (retenue(*courbes[k])) points += std::max(courbes[k]->finC - courbes[k]->DebutC, 0);
      const int taches = std::min(ProcesseursDisponibles(), courbes.Count());
      if (points >= SeuilBornesParalleles() && taches >= 2) {
        bornes.resize(static_cast<std::size_t>(courbes.Count()));
        EnParallele(static_cast<std::size_t>(taches), [&](std::size_t t) {
          // Curves are dealt out in turn: with 3 tasks, the first takes 0, 3, 6. Each task writes
          // only its own curves' entries, and the vector is sized beforehand, so no lock is
          // needed.
          for (std::size_t k = t; k < bornes.size(); k += static_cast<std::size_t>(taches)) {
            const TCourbe& c = *courbes[static_cast<int>(k)];
            if (!retenue(c) || c.finC < c.DebutC) continue;
            for (int a = useDefaultX ? 1 : 0; a < 2; ++a) {
              const TVecteur& v = vecteur(a == 0 ? c.valX : c.valY);
              Tbornes& b = bornes[k][static_cast<std::size_t>(a)];
              b.trouve = BornesFinies(v, c.DebutC, c.finC, b.lo, b.hi);
            }
          }
        });
      }
    }
    auto trouve = [&](int k, int a, Tmonde& w) {
      const TCourbe& c = *courbes[k];
      if (bornes.empty() || c.finC < c.DebutC) return w.Trouve(vecteur(a == 0 ? c.valX : c.valY), c.DebutC, c.finC);
      const Tbornes& b = bornes[static_cast<std::size_t>(k)][static_cast<std::size_t>(a)];
      return w.Etend(b.trouve, b.lo, b.hi);
    };
    for (int k = 0; k < courbes.Count(); ++k) {
      TCourbe& c = *courbes[k];
      if (!retenue(c)) continue;
      const TindiceMonde m = std::clamp(c.iMondeC, 1, 10);
      if (!useDefault) {
        ++lecturesDonnees;
        if (useDefaultX) {
          trouve(k, 1, monde[m]);
        } else if (polaire) {
          TrouvePolaire(c);
        } else {
          trouve(k, 0, monde[0]);
          trouve(k, 1, monde[m]);
        }
      }
      monde[m].defini = true;
      monde[0].defini = true;
      if (c.trace.contient(trIndicateur)) avecIndicateur = true;
    }
    if (!avecIndicateur) indicateur = nullptr;
    for (int m = 0; m <= 10; ++m) {
      Tmonde& w = monde[m];
      const bool recalcule = m == 0 ? !useDefaultX : !useDefault;
      if (w.Graduation != gInv || !w.defini || !recalcule) continue;
      // The bounds were found on raw values, and inversion swaps them: 2 to 4 becomes 0.25 to 0.5.
      // A range that touches zero, is infinite or is still empty has no usable inverse, so it gets
      // 1 to 10 and a warning flag.
      if (w.mini * w.maxi > 0 && std::isfinite(w.mini) && std::isfinite(w.maxi) && w.mini < MondeVide) {
        const double lo = 1 / w.maxi, hi = 1 / w.mini;
        w.mini = lo;
        w.maxi = hi;
      } else {
        verifierInv = true;
        w.mini = 1;
        w.maxi = 10;
      }
    }
  }
  TrouveVecteurs();
  for (auto& w : monde) w.setDefaut();
  int n = 1;
  if (analyseur) {
    n = 0;
    double lo = MondeVide, hi = -MondeVide;
    // Counting down leaves mondeDebut on the lowest defined world.
    for (int m = 10; m >= 1; --m)
      if (monde[m].defini) {
        ++n;
        mondeDebut = m;
        lo = std::min(lo, monde[m].mini);
        hi = std::max(hi, monde[m].maxi);
      }
    if (OptionGraphe.contient(OgMemeEchelle) && n > 0)
      for (int m = 1; m <= 10; ++m)
        if (monde[m].defini) {
          monde[m].mini = lo;
          monde[m].maxi = hi;
        }
    n = std::max(n, 1);
  }
  const int W = LimiteFenetre.Width(), H = LimiteFenetre.Height();
  grapheOK = 20 * n + 20 < H;
  // Axes are dropped when text would crowd the window. With 16-pixel characters and one band, the
  // Y axis needs a height of at least 105, and the long form 205.
  avecAxeY = !sansAxeY && HautCarac * 5 * n / 4 < H / 5;
  avecAxeX = !sansAxeX && LargCarac * 20 < W;
  grandAxeY = HautCarac * 10 * n / 4 < H / 5;
  grandAxeX = LargCarac * 40 < W;

  LimiteCourbe = LimiteFenetre;
  LimiteCourbe.Left += Marge;
  LimiteCourbe.Bottom -= Marge;
  if (!analyseur) LimiteCourbe.Top += HautCarac + Marge;
  LimiteCourbe.Right -= Marge;
  if (identificationPages && superposePage) LimiteCourbe.Right -= 20 * LargCarac;

  // Runs before the label margins, which depend on where the axes will stand.
  ZeroGradue();

  if (avecAxeY) {
    const int w = (monde[1].NbreChiffres + 1) * LargCarac;
    if (monde[1].defini && !polaire && !GraduationZeroX) {
      LimiteCourbe.Left += w;
    } else if (GraduationZeroX) {
      // Fraction of the width to the left of zero: -2 to 8 gives 0.2. Room is added only if the
      // labels do not fit in that part.
      const double f = monde[0].mini / (monde[0].mini - monde[0].maxi);
      if (arrondi(LimiteCourbe.Width() * f) < w) LimiteCourbe.Left += w;
    }
    if (monde[2].defini && !analyseur) LimiteCourbe.Right -= (monde[2].NbreChiffres + 1) * LargCarac;
  }
  if (avecAxeX && !polaire && !GraduationZeroY) {
    LimiteCourbe.Bottom -= 2 * HautCarac + Marge;
  } else if (GraduationZeroY) {
    const double f = monde[1].mini / (monde[1].mini - monde[1].maxi);
    if (arrondi(LimiteCourbe.Height() * f) < 2 * HautCarac) LimiteCourbe.Bottom -= 2 * HautCarac;
  }

  for (int m = 1; m <= 10; ++m) {
    monde[m].courbeTop = LimiteCourbe.Top;
    monde[m].courbeBottom = LimiteCourbe.Bottom;
  }
  mondeVecteur[1].Dimension = mondeVecteur[2].Dimension = LimiteCourbe.Width() + LimiteCourbe.Height();
  if (analyseur) BandesAnalyseur(n);

  grapheOK = grapheOK && monde[0].defini;
  if (grapheOK) {
    // The horizontal world goes first, as the orthonormal adjustment of the vertical ones needs
    // its slope.
    EchelleHorizontale();
    for (int m = 1; m <= 10; ++m)
      if (monde[m].defini) EchelleVerticale(m);
    if (OptionGraphe.contient(OgOrthonorme)) ZeroGradue();
    EchelleVecteurs();
    if (OptionGraphe.contient(OgMemeZero) && !analyseur) MemeZero();
  }
  NoteErreursGraduation();
}

// Stretches the bounds to hold one more point, without redoing the projection.
void TgrapheVex::AjoutePoint(TindiceMonde m, double XX, double YY) {
  if (m < 1 || m > 10) m = 1;
  Tmonde& m0 = monde[0];
  double x = XX;
  // The logarithm of a value that is not positive becomes NaN, which fails both comparisons below
  // and leaves the bounds untouched.
  if (m0.Graduation == gLog) x = x > 0 ? std::log10(x) : NAN;
  else if (m0.Graduation == gInv) x = 1 / x;
  if (x > m0.maxi) m0.maxi = x;
  if (x < m0.mini) m0.mini = x;
  Tmonde& w = monde[m];
  const double y = w.VersMonde(YY);
  if (y > w.maxi) w.maxi = y;
  if (y < w.mini) w.mini = y;
}

// Only ever widens the worlds, and returns whether a bound moved.
bool TgrapheVex::AjusteMonde() {
  bool bouge = false;
  auto elargit = [&bouge](Tmonde& w, double lo, double hi) {
    double l = lo, h = hi;
    if (w.Graduation == gInv || w.Graduation == gBits) return;
    if (w.Graduation == gLog) {
      l = lo > 0 ? std::log10(lo) : NAN;
      h = hi > 0 ? std::log10(hi) : NAN;
    } else if (w.Graduation == gdB) {
      l = lo > 0 ? 20 * std::log10(lo) : NAN;
      h = hi > 0 ? 20 * std::log10(hi) : NAN;
    }
    if (l < w.mini) {
      w.mini = l;
      bouge = true;
    }
    if (h > w.maxi) {
      w.maxi = h;
      bouge = true;
    }
  };
  const bool polaire = OptionGraphe.contient(OgPolaire);
  for (int k = 0; k < courbes.Count(); ++k) {
    const TCourbe& c = *courbes[k];
    const TindiceMonde m = std::clamp(c.iMondeC, 1, 10);
    const int fin = std::min(c.finC, c.DernierIndex());
    const int debut = std::max(c.DebutC, 0);
    // Also covers curves without values: DernierIndex is then -1, so the column pointers are not
    // dereferenced below.
    if (fin < debut) continue;
    if (polaire) {
      for (int i = debut; i <= fin; ++i) {
        const double angle = versRadian((*c.valX)[i]);
        const double r = (*c.valY)[i] - zeroPolaire;
        const double x = std::cos(angle) * r, y = std::sin(angle) * r;
        if (x < monde[0].mini) monde[0].mini = x, bouge = true;
        if (x > monde[0].maxi) monde[0].maxi = x, bouge = true;
        if (y < monde[m].mini) monde[m].mini = y, bouge = true;
        if (y > monde[m].maxi) monde[m].maxi = y, bouge = true;
      }
      continue;
    }
    double lo, hi;
    if (BornesFinies(*c.valY, debut, fin, lo, hi)) elargit(monde[m], lo, hi);
    if (BornesFinies(*c.valX, debut, fin, lo, hi)) elargit(monde[0], lo, hi);
  }
  if (bouge)
    for (int m = 1; m <= 10; ++m) {
      Tmonde& w = monde[m];
      // Adds 1/64 of the span as breathing room, but never across zero: 0 to 64 becomes 0 to 65,
      // with the zero bound kept.
      const double d = (w.maxi - w.mini) / 64;
      if (w.maxi * (w.maxi + d) > 0) w.maxi += d;
      if (w.mini * (w.mini - d) > 0) w.mini -= d;
    }
  return bouge;
}
