// One curve: markers, lines clipped at the world's band and decimated to the output's width, smoothing.
#include <algorithm>
#include <cmath>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "base/Processeurs.h"
#include "base/Reglages.h"
#include "data/Contexte.h"
#include "data/TableGrandeurs.h"
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"
#include "ports/HoteGraphe.h"
#include "signal/Derivees.h"
#include "signal/Splines.h"

// Vertices sent to the canvas: runs in one pixel column reduced to at most four vertices.
void ReduitColonnes(std::vector<Tpixel>& p) {
  if (p.size() < 3) return;
  std::vector<Tpixel> r;
  r.reserve(p.size());
  size_t i = 0;
  while (i < p.size()) {
    size_t j = i;
    int lo = p[i].y, hi = p[i].y;
    while (j + 1 < p.size() && p[j + 1].x == p[i].x) {
      ++j;
      lo = std::min(lo, p[j].y);
      hi = std::max(hi, p[j].y);
    }
    r.push_back(p[i]);
    if (j > i) {
      const int a = p[i].y, b = p[j].y;
      if (lo < std::min(a, b)) r.push_back({p[i].x, lo});
      if (hi > std::max(a, b)) r.push_back({p[i].x, hi});
      r.push_back(p[j]);
    }
    i = j + 1;
  }
  p.swap(r);
}

namespace {
void Reduit(std::vector<Tpixel>& p) { ReduitColonnes(p); }
}  // namespace

bool& TraceChaquePoint() {
  static bool chaque = false;
  return chaque;
}

// The walk along a curve's points with the band's clipping state machine.
struct TtraceLigne {
  TgrapheVex& g;
  const Tmonde& w;
  std::vector<Tpixel> poly;
  int limite;
  bool reduction;
  int s = 0;  // pseudo-3D shift
  int haut = 0, bas = 0;
  enum Etat { dedans, dessus, dessous, rompu } etat = rompu;
  Tpixel precedent{};
  double yPrecedent = 0;

  TtraceLigne(TgrapheVex& graphe, const Tmonde& monde, int lim, bool reduit)
      : g(graphe), w(monde), limite(lim), reduction(reduit) {
    poly.reserve(lim + 2);
    haut = g.axeYpositif ? w.courbeBottom - g.margeHautBas : w.courbeTop - g.margeHautBas;
    bas = g.axeYpositif ? w.courbeTop + g.margeHautBas : w.courbeBottom + g.margeHautBas;
  }
  void Ajoute(int x, int y) { poly.push_back({x + s, y - s}); }
  void Trace() {
    if (poly.size() >= 2) {
      if (reduction) Reduit(poly);
      g.canvas->Polyligne(poly.data(), static_cast<int>(poly.size()));
    }
    poly.clear();
  }
  void Continue() {
    if (static_cast<int>(poly.size()) > limite) {
      const Tpixel dernier = poly.back();
      Trace();
      poly.push_back(dernier);
    }
  }
  // Column where the segment from the previous point to (x, yc) crosses row e.
  int Croisement(double e, int x, double yc) const {
    if (yPrecedent == yc) return x;
    const double v = (e - yc) * (precedent.x - x) / (yPrecedent - yc) + x;
    return static_cast<int>(std::nearbyint(std::clamp(v, -1e9, 1e9)));
  }
  void Point(double xr, double yr, TindiceMonde m) {
    double X = xr, Y = yr;
    g.RTversXY(X, Y, m);
    const int xi = g.monde[0].affecteEntier(X);
    const int code = w.affecteEntier(Y);
    int yv;
    if (xi == PixelNonDefini || code == PixelNonDefini || xi < 0 || !w.PixelLibre(Y, yv)) {
      Trace();
      etat = rompu;
      return;
    }
    const double yc = w.a * Y + w.b;
    // above and below in rows: rows grow downwards unless the axis runs downward
    const bool auDessus = code == (g.axeYpositif ? PixelApresMaxi : PixelAvantMini);
    const bool auDessous = code == (g.axeYpositif ? PixelAvantMini : PixelApresMaxi);
    const Etat e = auDessus ? dessus : auDessous ? dessous : dedans;
    const double bordDessus = haut, bordDessous = bas;
    if (e == dedans) {
      if (etat == dessus || etat == dessous) {
        const int bord = etat == dessus ? haut : bas;
        Ajoute(Croisement(etat == dessus ? bordDessus : bordDessous, xi, yc), bord);
      }
      Ajoute(xi, yv);
    } else if (etat == dedans) {
      const int bord = e == dessus ? haut : bas;
      Ajoute(Croisement(bord, xi, yc), bord);
      Trace();
    } else if ((etat == dessus && e == dessous) || (etat == dessous && e == dessus)) {
      const int b1 = etat == dessus ? haut : bas, b2 = e == dessus ? haut : bas;
      Ajoute(Croisement(b1, xi, yc), b1);
      Ajoute(Croisement(b2, xi, yc), b2);
      Trace();
    }
    etat = e;
    precedent = {xi, yv};
    yPrecedent = yc;
    Continue();
  }
};

namespace {
// Nearest integer, ties to even: std::nearbyint in the default rounding mode, without a library call. For |v| below
// 2^31, which the callers check first.
inline int Arrondi(double v) {
#ifdef __SSE2__
  return _mm_cvtsd_si32(_mm_set_sd(v));  // rounds by the current mode, as nearbyint does
#else
  return static_cast<int>(std::nearbyint(v));
#endif
}

// Hands f the points debut..fin that a drawing at the window's resolution needs: of each run of consecutive points
// in one pixel column, the first, the lowest, the highest and the last, in their order, and the lowest and highest of
// those within the row limits (the walk draws those where they are, and cuts those beyond at the band's edge); a
// point without a pixel (missing value, out of the window) is handed on its own, as it breaks the line. The drawing
// of these points covers the same pixels as that of every point, and costs one vertex run per column. pixel(i, xi,
// q) gives point i's column (negative: none) and its row before rounding; rows miniY..maxiY are within the limits.
template <class P, class F>
void ParColonnes(int debut, int fin, int miniY, int maxiY, P&& pixel, F&& f) {
  constexpr int aucun = -1;
  int colonne = -1, premier = 0, dernier = 0, bas = 0, haut = 0, basDedans = aucun, hautDedans = aucun;
  double yBas = 0, yHaut = 0, yBasDedans = 0, yHautDedans = 0;
  auto dedans = [&](double q) {
    const int r = Arrondi(q);
    return r >= miniY && r <= maxiY;
  };
  auto vide = [&] {
    if (colonne < 0) return;
    colonne = -1;
    int ordre[6] = {premier, bas, haut, basDedans, hautDedans, dernier};
    std::sort(ordre, ordre + 6);
    int precedent = aucun;
    for (int i : ordre)
      if (i != precedent) {
        f(i);
        precedent = i;
      }
  };
  for (int i = debut; i <= fin; ++i) {
    int xi;
    double q;
    pixel(i, xi, q);
    if (xi < 0 || !(q > -2.0e9 && q < 2.0e9)) [[unlikely]] {
      vide();
      f(i);
      continue;
    }
    if (xi != colonne) {
      vide();
      colonne = xi;
      premier = bas = haut = i;
      yBas = yHaut = q;
      basDedans = hautDedans = aucun;
      if (dedans(q)) {
        basDedans = hautDedans = i;
        yBasDedans = yHautDedans = q;
      }
    } else {
      if (q < yBas) {
        bas = i;
        yBas = q;
      } else if (q > yHaut) {
        haut = i;
        yHaut = q;
      }
      if ((basDedans == aucun || q < yBasDedans || q > yHautDedans) && dedans(q)) {
        if (basDedans == aucun || q < yBasDedans) {
          basDedans = i;
          yBasDedans = q;
        }
        if (hautDedans == aucun || q > yHautDedans) {
          hautDedans = i;
          yHautDedans = q;
        }
      }
    }
    dernier = i;
  }
  vide();
}

// The same for a curve of the graph in world m: on linear axes the map to pixels is inlined with its coefficients
// read once (a long curve spends its time here); other scales go through the graph's own transform.
template <class F>
void ParColonnes(const TgrapheVex& g, const TVecteur& X, const TVecteur& Y, int debut, int fin, TindiceMonde m, F&& f) {
  if (TraceChaquePoint()) {
    for (int i = debut; i <= fin; ++i) f(i);
    return;
  }
  const Tmonde& mx = g.monde[0];
  const Tmonde& my = g.monde[std::clamp<int>(m, 0, 10)];
  const bool lineaire = !g.OptionGraphe.contient(OgPolaire) && mx.Graduation != gLog && mx.Graduation != gInv &&
                        my.Graduation != gLog && my.Graduation != gInv && my.Graduation != gdB;
  if (!lineaire) {
    ParColonnes(
        debut, fin, my.miniInt, my.maxiInt,
        [&](int i, int& xi, double& q) {
          double xr = X[i], yr = Y[i];
          g.RTversXY(xr, yr, m);
          xi = mx.affecteEntier(xr);
          q = my.a * yr + my.b;
        },
        f);
    return;
  }
  const double* x = X.data();
  const double* y = Y.data();
  const double ax = mx.a, bx = mx.b, ay = my.a, by = my.b;
  const int mini = std::max(mx.miniInt, 0), maxi = mx.maxiInt;
  auto pixel = [&](int i, int& xi, double& q) {
    // as Tmonde::affecteEntier, every code there being negative
    const double p = ax * x[i] + bx;
    xi = -1;
    if (p > -2.0e9 && p < 2.0e9) [[likely]] {
      const int ip = Arrondi(p);
      if (ip >= mini && ip <= maxi) xi = ip;
    }
    q = ay * y[i] + by;
  };
  // A long curve in parts on threads, each part starting where a column starts or a point breaks the line: there the
  // walk along the whole curve starts afresh too, so the parts hand on the same points.
  constexpr int PointsParPartie = 1 << 15;
  // the processors are asked (a system call) only for a curve long enough
  const int morceaux = (fin - debut + 1) / PointsParPartie;
  const int parties = morceaux < 2 ? morceaux : std::min(ProcesseursDisponibles(), morceaux);
  if (parties < 2) {
    ParColonnes(debut, fin, my.miniInt, my.maxiInt, pixel, f);
    return;
  }
  auto rompt = [&](int i) {
    int xi;
    double q;
    pixel(i, xi, q);
    return xi < 0 || !(q > -2.0e9 && q < 2.0e9) ? -1 : xi;
  };
  std::vector<int> bornes{debut};
  for (int k = 1; k < parties; ++k) {
    int i = std::max(debut + static_cast<int>(static_cast<int64_t>(fin - debut + 1) * k / parties), bornes.back() + 1);
    for (int avant = i <= fin ? rompt(i - 1) : -1; i <= fin; ++i) {
      const int ici = rompt(i);
      if (ici < 0 || avant < 0 || ici != avant) break;
      avant = ici;
    }
    if (i <= fin) bornes.push_back(i);
  }
  bornes.push_back(fin + 1);
  const std::size_t n = bornes.size() - 1;
  std::vector<std::vector<int>> remis(n);
  auto partie = [&](std::size_t k) {
    ParColonnes(bornes[k], bornes[k + 1] - 1, my.miniInt, my.maxiInt, pixel, [&remis, k](int i) { remis[k].push_back(i); });
  };
  EnParallele(n, partie);
  for (const auto& r : remis)
    for (int i : r) f(i);
}
}  // namespace

bool TgrapheVex::EstTri(const TCourbe& c) const {
  if (!c.varX) return false;
  const int tri = ctx().indexTri;
  return (tri >= 0 && tri < NbreSlots && grandeur(tri) == c.varX) || grandeur(cFrequence) == c.varX;
}

void TgrapheVex::LisseCourbe(TCourbe& c, int& debut, int& fin, TVecteur& lx, TVecteur& ly) {
  const int W = std::max(LimiteFenetre.Width(), 1);
  const int N = fin - debut + 1;
  const int q = W / std::max(N, 1);
  if (c.OptionLigne == LiSinc && q <= 2) return;
  TVecteur x, y;
  x.reserve(N);
  y.reserve(N);
  for (int i = debut; i <= fin; ++i) {
    const double a = (*c.valX)[i], b = (*c.valY)[i];
    if (std::isnan(a) || std::isnan(b)) continue;
    x.push_back(a);
    y.push_back(b);
  }
  int n = static_cast<int>(x.size());
  if (n < 2) return;
  if (c.OptionLigne == LiSpline) CourbeBspline(x, y, reglagesGraphe().ordreSpline, lx, ly, n);
  else SurEchantillonne(x, y, q, lx, ly, n);
  n = std::min<int>({n, static_cast<int>(lx.size()), static_cast<int>(ly.size())});
  if (n < 2) return;
  if (EstTri(c)) {
    if (!c.valYder) {
      // creating the derivative quantity changes the document: not while painting
      Tgrandeur* vx = c.varX;
      Tgrandeur* vy = c.varY;
      if (vx && vy) hote().Differe([vx, vy] { AjouteDerivee(vy, vx, true, true); });
    } else {
      // the page's derivative column rewritten from the smoothed curve, within both arrays
      TVecteur& d = *c.valYder;
      const int derniere = std::min<int>(fin - 1, static_cast<int>(d.size()) - 1);
      int j = 1;
      for (int i = debut + 1; i <= derniere; ++i) {
        const double xi = (*c.valX)[i];
        if (std::isnan(xi)) continue;
        while (j < n - 2 && lx[j] < xi) ++j;
        d[i] = DeriveeParabole(lx, ly, j, xi);
      }
    }
  }
  debut = 0;
  fin = n - 1;
}

void TgrapheVex::TraceLigne(int index, TColor k) {
  TCourbe& c = *courbes[index];
  const Tmonde& w = monde[c.iMondeC];
  const bool polaire = OptionGraphe.contient(OgPolaire);
  const int W = std::max(LimiteFenetre.Width(), 1);
  int debut = std::max(c.DebutC, 0), fin = std::min(c.finC, c.DernierIndex());
  if (fin < debut) return;
  const bool decale = c.decalage != 0;
  const bool trie = EstTri(c);
  int N = fin - debut + 1;
  if (!decale && !trie && W < N) {
    // many points on an abscissa that is not monotonic: plain polylines, no clipping
    std::vector<Tpixel> p;
    p.reserve(2050);
    auto trace = [&] {
      if (p.size() >= 2) {
        Reduit(p);
        canvas->Polyligne(p.data(), static_cast<int>(p.size()));
      }
      p.clear();
    };
    for (int i = debut; i <= fin; ++i) {
      int x, y;
      WindowRT((*c.valX)[i], (*c.valY)[i], c.iMondeC, x, y);
      if (x < 0 || y < 0) {
        trace();
        continue;
      }
      p.push_back({x, y});
      if (p.size() >= 2048) {
        const Tpixel dernier = p.back();
        trace();
        p.push_back(dernier);
      }
    }
    trace();
    return;
  }
  if ((N >= 2 * W || decale) && !polaire) {
    auto xPixel = [&](int i) {
      double X = (*c.valX)[i], Y = 0;
      RTversXY(X, Y, c.iMondeC);
      return monde[0].affecteEntier(X);
    };
    while (debut < fin && xPixel(debut) < 0) ++debut;
    while (fin > debut && xPixel(fin) < 0) --fin;
    N = fin - debut + 1;
  }
  TVecteur lx, ly;
  const TVecteur* X = c.valX;
  const TVecteur* Y = c.valY;
  if (!decale && ((c.OptionLigne == LiSpline && N < W / 2) || (c.OptionLigne == LiSinc && trie))) {
    const int d0 = debut, f0 = fin;
    LisseCourbe(c, debut, fin, lx, ly);
    if (debut != d0 || fin != f0) {
      X = &lx;
      Y = &ly;
    }
  }
  TtraceLigne t(*this, w, decale ? 2047 : 1024, !decale);
  if (decale) t.s = c.decalage * etatDessin().facteurTrait;
  ParColonnes(*this, *X, *Y, debut, fin, c.iMondeC, [&](int i) { t.Point((*X)[i], (*Y)[i], c.iMondeC); });
  t.Trace();
  (void)k;
}

void TgrapheVex::TraceCourbe(int index) {
  TCourbe* pc = courbes[index];
  if (!pc || !canvas) return;
  TCourbe& c = *pc;
  const auto& r = reglagesGraphe();
  if (c.DebutC < 0) c.DebutC = 0;
  if (c.finC < 0) {
    const Tpage* p = c.Pag >= 0 && c.Pag <= MaxPages ? ctx().pages[c.Pag].get() : nullptr;
    c.finC = p ? p->nmes() - 1 : c.DernierIndex();
  }
  c.iMondeC = std::clamp(c.iMondeC, 1, 10);
  if (!monde[0].Axe) monde[0].Axe = c.varX;
  if (!monde[c.iMondeC].Axe) monde[c.iMondeC].Axe = c.varY;
  if (c.finC < c.DebutC || c.DernierIndex() < c.DebutC) return;
  TColor k;
  if (superposePage && c.Pag != 0 && r.reperePage == 2) k = CouleurPage(c.Pag, hote());
  else k = etatDessin().enMonochrome ? couleurs::noir : c.Couleur;
  if (c.trace.contient(trCouples) || c.trace.contient(trStat)) c.trace.retire(trPoint);
  const auto& e = etatDessin();
  if (monde[c.iMondeC].Graduation == gBits) {
    // the lanes in the curve's own line pen
    CreatePen(c.StyleT, c.penWidthC ? c.penWidthC : penWidth, k);
    if (TraceBits(c)) return;
  }
  if (c.trace.contient(trIntensite)) {
    if (e.enImpression) TraceIntensiteImprimante(c);
    else TraceIntensite(c);
  }
  if (c.trace.contient(trIndicateur) && (!indicateur || r.optionsIndicateur == 0 || r.optionsIndicateur == 4))
    c.trace.retire(trIndicateur);
  if (c.trace.contient(trIndicateur)) {
    const Tpage* p = c.Pag >= 0 && c.Pag <= MaxPages ? ctx().pages[c.Pag].get() : nullptr;
    if (p && p->indicateurP) indicateur = p->indicateurP;
    TraceIndicateur(c);
  }
  if (c.trace.contient(trCouleursSpectre) && !e.enMonochrome) TraceBandeSpectre();
  if (c.trace.contient(trSonagramme)) {
    TraceSonagramme(c);
    return;
  }
  if (c.trace.contient(trPoint)) {
    const bool pixel = (r.taillePoint == 1 && !r.traceIncertitudes) || c.Motif == mPixel;
    TraceMarqueurs(index, k, pixel);
    if (c.trace.contient(trIndicateur) && superposePage && c.Pag != 0 && r.reperePage == 2)
      k = CouleurPage(c.Pag, hote());
  }
  if (superposePage && c.Pag != 0 && r.reperePage == 0)
    CreatePen(r.stylePages[((c.Pag % 32) + 32) % 32], penWidth, k);
  else
    CreatePen(c.StyleT, c.penWidthC ? c.penWidthC : penWidth, k);
  if (c.trace.contient(trLigne)) TraceLigne(index, k);
  if (c.trace.contient(trStat)) TraceStat(c, k);
  if (!(reglages().modulesPermis & (1u << 12))) c.trace.retire(trCouples);
  if (c.trace.contient(trCouples)) TraceCouples(c);
  if (c.trace.contient(trTexte)) TraceTextes(c, k);
  if (c.trace.contient(trResidus)) TraceResidus(c, k);
  if (!(reglages().modulesPermis & (1u << 13))) {
    c.trace.retire(trVitesse);
    c.trace.retire(trAcceleration);
  }
  // a drawing that fails takes the kind off the curve for good
  if (c.trace.contient(trVitesse) && !TraceVecteurs(c, k, 1)) c.trace.retire(trVitesse);
  if (c.trace.contient(trAcceleration) && !TraceVecteurs(c, k, 2)) c.trace.retire(trAcceleration);
  if (c.CourbeExp && borneVisible && (reglages().modulesPermis & (1u << 5)) && c.Pag == ctx().pageCourante &&
      !e.enImpression && !e.enMetafile && !e.enBitmap && c.DebutC >= 0 && c.finC <= c.DernierIndex()) {
    int x, y;
    WindowRT((*c.valX)[c.DebutC], (*c.valY)[c.DebutC], c.iMondeC, x, y);
    traceBorne(x, y, bsDebut, k, c.IndexModele);
    WindowRT((*c.valX)[c.finC], (*c.valY)[c.finC], c.iMondeC, x, y);
    traceBorne(x, y, bsFin, k, c.IndexModele);
  }
  if (!OptionGraphe.contient(OgPolaire) && c.varY) {
    auto manque = [](const Tmonde& w, const std::string& nom) {
      return std::find(w.TitreAxe.begin(), w.TitreAxe.end(), nom) == w.TitreAxe.end();
    };
    if (avecAxeY && manque(monde[c.iMondeC], c.varY->nom)) TraceTitreAxe(c.varY, c.iMondeC, index);
    else if (empilePage && c.iMondeC == mondeDebut && manque(monde[mondeDebut], c.varY->nom))
      TraceTitreAxe(c.varY, mondeDebut, index);
    if (avecAxeX && c.varX && manque(monde[0], c.varX->nom)) TraceTitreAxe(c.varX, 0, index);
  }
}
