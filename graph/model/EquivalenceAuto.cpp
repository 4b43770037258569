// The refinement of an automatic equivalence at each drawing: local parabolas at the two tangent points, local
// logarithmic models of a pH curve, a local cubic x = P(y) cut with the middle parallel, else the data segments.
// Every window is checked against the page first: a step that would leave it fails.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <tuple>

#include "data/Contexte.h"
#include "data/TableGrandeurs.h"
#include "model/GrapheVex.h"
#include "model/ModeleEquivalence.h"
#include "model/ReglagesGraphe.h"
#include "numeric/Systeme.h"
#include "ports/HoteGraphe.h"
#include "signal/Derivees.h"

namespace {

constexpr int Entrees = 41, Milieu20 = 20;
// Beyond this many points between the tangent points the searches halve their range instead of reading it all.
constexpr int SegmentsParcourus = 64;


// The entry of P whose value is nearest to cible (the first on ties) and whether it is far (more than 10 %).
int PlusProche(const TVecteur& P, double cible, bool& loin) {
  int j = 0;
  double meilleur = HUGE_VAL;
  for (int k = 0; k < Entrees; ++k) {
    const double d = std::fabs(P[k] - cible);
    if (d < meilleur) {
      meilleur = d;
      j = k;
    }
  }
  loin = meilleur / std::fabs(cible) > 0.1;
  return j;
}

TcourbeLocale Locale(const TVecteur& x, const TVecteur& y, int N0, TColor couleur) {
  return {TVecteur(x.begin(), x.begin() + Entrees), TVecteur(y.begin(), y.begin() + Entrees), Entrees, N0, couleur};
}

// The cubic x = P(y) fitted on five points, in powers of u = (y - y0) / s for a well-conditioned system.
struct Cubique {
  double a[4] = {};
  double y0 = 0, s = 1;
  double P(double y) const {
    const double u = (y - y0) / s;
    return a[0] + u * (a[1] + u * (a[2] + u * a[3]));
  }
  double Derivee(double y) const {
    const double u = (y - y0) / s;
    return (a[1] + u * (2 * a[2] + 3 * u * a[3])) / s;
  }
};

Cubique AjusteCubique(const TVecteur& X, const TVecteur& Y, int c) {
  Cubique q;
  q.y0 = Y[c];
  q.s = 0;
  for (int k = c - 2; k <= c + 2; ++k) q.s = std::max(q.s, std::fabs(Y[k] - q.y0));
  TMatriceSysteme M;
  double sommes[7] = {};
  double second[4] = {};
  for (int k = c - 2; k <= c + 2; ++k) {
    const double u = (Y[k] - q.y0) / q.s;
    double puissance = 1;
    for (int p = 0; p <= 6; ++p) {
      sommes[p] += puissance;
      if (p <= 3) second[p] += X[k] * puissance;
      puissance *= u;
    }
  }
  for (int r = 0; r < 4; ++r) {
    for (int col = 0; col < 4; ++col) M[r + 1][col + 1] = sommes[r + col];
    M[r + 1][5] = second[r];
  }
  TSolutionSysteme x{};
  try {
    if (!(q.s > 0) || !std::isfinite(q.s)) throw EsystemeLineaireError("");
    ResoutSystemeLineaire(M, 4, x);
    for (int k = 0; k < 4; ++k) q.a[k] = x[k];
  } catch (const EsystemeLineaireError&) {
    // the monotonic test rejects it
    q.a[0] = 0;
    q.a[1] = NAN;
    q.a[2] = q.a[3] = 0;
  }
  return q;
}

TColor CouleurLocale(IHoteGraphe& hote) {
  const auto& reglages = reglagesGraphe();
  return reglages.couleurMethodeTangenteDefinie ? reglages.couleurMethodeTangente : hote.CouleurSurbrillance();
}

}  // namespace

int TgrapheVex::FinCourbeEquivalence(int page, int N) const {
  int fin = N - 1;
  if (const TCourbe* c = courbes[indexCourbeEquivalence]; c && c->Pag == page) fin = std::min(fin, c->finC);
  return fin;
}

const TaffinageEquivalence* TgrapheVex::AffinageMemorise(Tequivalence& e, int page) {
  auto& ctxt = ctx();
  if (page < 1 || page > ctxt.NbrePages) return nullptr;
  const TindiceMonde m = e.mondepH >= 1 && e.mondepH <= 10 ? e.mondepH : 1;
  const Tgrandeur* axeY = AxeEquivalence(m);
  const TVecteur* X = ColonnePage(page, monde[0].Axe);
  const TVecteur* Y = ColonnePage(page, axeY);
  if (!X || !Y) return nullptr;
  TaffinageMemorise cle;
  cle.page = page;
  cle.a = e.index1;
  cle.b = e.index2;
  cle.N = ctxt.page(page).nmes();
  cle.finCourbe = FinCourbeEquivalence(page, cle.N);
  cle.monde = m;
  cle.X = X;
  cle.Y = Y;
  cle.axeX = monde[0].Axe;
  cle.axeY = axeY;
  cle.pH = axeY->nom == "pH";
  cle.coeffBecher = reglagesGraphe().coeffBecher;
  cle.coeffBurette = reglagesGraphe().coeffBurette;
  cle.couleur = CouleurLocale(hote());
  cle.tailleX = X->size();
  cle.tailleY = Y->size();
  TaffinageMemorise* memo = e.affinageMemorise.get();
  auto memesLues = [&] {
    size_t k = 0;
    for (const auto& [d, f] : memo->r.lues)
      for (int i = d; i <= f; ++i, ++k)
        if (std::memcmp(&memo->lusX[k], &(*X)[i], sizeof(double)) != 0 ||
            std::memcmp(&memo->lusY[k], &(*Y)[i], sizeof(double)) != 0)
          return false;
    return true;
  };
  const bool valable = memo && memo->page == cle.page && memo->a == cle.a && memo->b == cle.b && memo->N == cle.N &&
                       memo->finCourbe == cle.finCourbe && memo->tailleX == cle.tailleX &&
                       memo->tailleY == cle.tailleY && memo->monde == cle.monde && memo->X == cle.X &&
                       memo->Y == cle.Y && memo->axeX == cle.axeX && memo->axeY == cle.axeY && memo->pH == cle.pH &&
                       memo->coeffBecher == cle.coeffBecher && memo->coeffBurette == cle.coeffBurette &&
                       memo->couleur == cle.couleur && memesLues();
  if (!valable) {
    if (!memo) {
      e.affinageMemorise = std::make_unique<TaffinageMemorise>();
      memo = e.affinageMemorise.get();
    }
    TaffinageEquivalence r = std::move(memo->r);
    cle.lusX = std::move(memo->lusX);
    cle.lusY = std::move(memo->lusY);
    cle.ok = AffineEquivalence(e, page, r);
    // the rows read lie within the page (every window is checked against it before it is read)
    cle.lusX.clear();
    cle.lusY.clear();
    for (auto& [d, f] : r.lues) {
      d = std::max(d, 0);
      f = std::min(f, cle.N - 1);
      for (int i = d; i <= f; ++i) {
        cle.lusX.push_back((*X)[i]);
        cle.lusY.push_back((*Y)[i]);
      }
    }
    cle.r = std::move(r);
    cle.resultats = {e.x1, e.y1, e.x2, e.y2, e.pente, e.ve, e.phe};
    *memo = std::move(cle);
  } else if (memo->ok) {
    std::tie(e.x1, e.y1, e.x2, e.y2, e.pente, e.ve, e.phe) = std::tuple_cat(memo->resultats);
  }
  return memo->ok ? &memo->r : nullptr;
}

bool TgrapheVex::AffineEquivalence(Tequivalence& e, int page, TaffinageEquivalence& r) {
  r = TaffinageEquivalence{};
  auto& ctxt = ctx();
  if (page < 1 || page > ctxt.NbrePages) return false;
  const TindiceMonde m = e.mondepH >= 1 && e.mondepH <= 10 ? e.mondepH : 1;
  Tgrandeur* axeY = AxeEquivalence(m);
  const TVecteur* pX = ColonnePage(page, monde[0].Axe);
  const TVecteur* pY = ColonnePage(page, axeY);
  if (!pX || !pY) return false;
  const TVecteur &X = *pX, &Y = *pY;
  const int N = ctxt.page(page).nmes();
  const int finCourbe = FinCourbeEquivalence(page, N);
  const int a = e.index1, b = e.index2;
  r.a = a;
  r.b = b;
  int64_t n = (static_cast<int64_t>(b) - a) * 2 / 3;
  if (n % 2 == 0) ++n;
  r.n = static_cast<int>(std::clamp<int64_t>(n, 3, 7));
  const int h = r.h = r.n / 2;
  if (a < h || b >= N || b > finCourbe - h || a >= b) return false;
  const TColor couleurLocale = CouleurLocale(hote());
  auto lit = [&](int premiere, int derniere) { r.lues.push_back({premiere, derniere}); };

  // 2. the parabola at a: the first tangent point and the slope
  lit(a - h, a + h);
  lit(b - 1 - h, b + 1 + h);  // the parabola at b and its retries
  PolynomeLocal(X, Y, r.n, r.Xa, r.Ya, r.Pa, a);
  double x1 = r.Xa[Milieu20], y1 = r.Ya[Milieu20], pente = r.Pa[Milieu20];
  // 3. the parabola at b: the point with the same slope, retried one point before or after when it falls at an end
  bool loin = false;
  PolynomeLocal(X, Y, r.n, r.Xb, r.Yb, r.Pb, b);
  r.j = PlusProche(r.Pb, pente, loin);
  if (r.j == 0 && (a + b + 1) / 2 < b) {
    PolynomeLocal(X, Y, r.n, r.Xb, r.Yb, r.Pb, b - 1);
    r.j = PlusProche(r.Pb, pente, loin);
  }
  if (r.j == Entrees - 1) {
    if (b + 1 > finCourbe - h) return false;
    PolynomeLocal(X, Y, r.n, r.Xb, r.Yb, r.Pb, b + 1);
    r.j = PlusProche(r.Pb, pente, loin);
  }
  if ((r.j == 0 || r.j == Entrees - 1) && loin) return false;
  double x2 = r.Xb[r.j], y2 = r.Yb[r.j];
  // 4. and 5. the weighted middle, moved onto the data segments its parallel cuts
  double ve = MilieuPondere(x1, x2), phe = MilieuPondere(y1, y2);
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(pente) || !std::isfinite(ve) || !std::isfinite(phe))
    return false;
  // the first data segment of [a, b] the line through (v, p) cuts; on a dense page, where a and b lie far apart,
  // the one where the curve crosses it, found by halving (a jump crosses it once), so that the work per
  // equivalence stays bounded
  auto coupeSegments = [&](double& v, double& p) {
    const double v0 = v, p0 = p;
    double cv, cp;
    if (b - a > SegmentsParcourus && CoupeParDichotomie(X, Y, a, b, v0, p0, pente, cv, cp, &r.lues)) {
      v = cv;
      p = cp;
      return true;
    }
    lit(a, b);
    for (int k = a; k < b; ++k) {
      if (CoupeSegment(X, Y, k, v0, p0, pente, cv, cp)) {
        v = cv;
        p = cp;
        return true;
      }
    }
    return false;
  };
  coupeSegments(ve, phe);

  // 6. a pH curve: the logarithmic models on each side, when their slopes match
  if (axeY && axeY->nom == "pH") {
    const TcodeGrandeur codeX = IndexNomGrandeur(monde[0].Axe->nom), codeY = IndexNomGrandeur(axeY->nom);
    auto ajuste = [&](tModeleEquivalence& modele, int centre, bool avant, double p) {
      modele.debut = centre - h;
      modele.fin = centre + h;
      modele.signe = p >= 0 ? 1 : -1;
      modele.NParam = 2;
      modele.indexX = codeX;
      modele.indexY = codeY;
      const int k = avant ? modele.fin + 1 : modele.debut - 1;
      if (modele.debut < 0 || modele.fin >= N || k < 0 || k >= N) return false;
      lit(modele.debut - 1, modele.fin + 1);
      modele.valeurParam[1] = Y[centre];
      modele.valeurParam[2] = X[k];
      return modele.EffectueModeleNum(X, Y);
    };
    tModeleEquivalence& avant = modeleAvant();
    tModeleEquivalence& apres = modeleApres();
    const bool okAvant = ajuste(avant, a, true, pente);
    const bool okApres = okAvant && ajuste(apres, b, false, pente);
    if (okApres) {
      bool l;
      const double penteAvant = avant.Yder[Milieu20];
      int jp = PlusProche(apres.Yder, penteAvant, l);
      if (std::fabs(apres.Yder[jp] - penteAvant) <= 0.1 * std::fabs(pente)) {
        x1 = avant.Xl[Milieu20];
        y1 = avant.Yl[Milieu20];
        x2 = apres.Xl[jp];
        y2 = apres.Yl[jp];
        pente = penteAvant;
        ve = MilieuPondere(x1, x2);
        phe = MilieuPondere(y1, y2);
        if (b - 1 - h >= 0) lit(b - 1 - h, b - 1 - h);
        if (b - 1 - h >= 0 && ve < X[b - 1 - h] && ajuste(apres, b - 1, false, pente)) {
          jp = PlusProche(apres.Yder, pente, l);
          if (std::fabs(apres.Yder[jp] - pente) <= 0.1 * std::fabs(pente)) {
            x2 = apres.Xl[jp];
            y2 = apres.Yl[jp];
            ve = MilieuPondere(x1, x2);
            phe = MilieuPondere(y1, y2);
          }
        }
        r.modeles = true;
        r.courbes.push_back(Locale(avant.Xl, avant.Yl, Milieu20, couleurLocale));
        r.courbes.push_back(Locale(apres.Xl, apres.Yl, jp, couleurLocale));
      }
    }
  }
  // 7. otherwise the parabolas
  if (!r.modeles) {
    r.courbes.push_back(Locale(r.Xa, r.Ya, Milieu20, couleurLocale));
    r.courbes.push_back(Locale(r.Xb, r.Yb, r.j, couleurLocale));
  }

  // 8. the cubic x = P(y) around the point nearest to it, cut with the middle parallel by Newton's method
  auto cubique = [&]() {
    int c = (a + b) / 2;
    lit(a, a);
    double dmin = std::fabs(X[a] - ve);
    auto essaie = [&](int k) {
      if (const double d = std::fabs(X[k] - ve); d < dmin) {
        dmin = d;
        c = k;
      }
    };
    if (b - a > SegmentsParcourus && X[a] != X[b]) {
      // a dense page: the abscissas between the tangent points are ordered, the nearest one found by halving
      lit(b, b);
      const bool croissant = X[a] < X[b];
      int bas = a + 1, haut = b;
      while (bas < haut) {
        const int m = bas + (haut - bas) / 2;
        lit(m, m);
        if (croissant ? X[m] < ve : X[m] > ve) bas = m + 1;
        else haut = m;
      }
      lit(bas - 1, bas);
      if (bas - 1 > a) essaie(bas - 1);
      essaie(bas);
    } else {
      lit(a + 1, b);
      for (int k = a + 1; k <= b; ++k) essaie(k);
    }
    r.c = c;
    if (c - 2 < 0 || c + 2 >= N) return false;
    lit(c - 2, c + 2);
    const Cubique q = AjusteCubique(X, Y, c);
    r.Xc.assign(42, 0.0);
    r.Yc.assign(42, 0.0);
    for (int k = 0; k <= 20; ++k) {
      r.Yc[k] = Y[c - 2] + (Y[c] - Y[c - 2]) * k / 20;
      r.Yc[20 + k] = Y[c] + (Y[c + 2] - Y[c]) * k / 20;
    }
    for (int k = 0; k < Entrees; ++k) r.Xc[k] = q.P(r.Yc[k]);
    const double d0 = q.Derivee(r.Yc[0]);
    for (int k = 0; k < Entrees; ++k) {
      const double d = q.Derivee(r.Yc[k]);
      if (!std::isfinite(d) || !std::isfinite(r.Xc[k])) return false;
      if (d * d0 < 0 && std::fabs(d) > std::fabs(d0) / 32) return false;
    }
    auto F = [&](double yy) { return q.P(yy) - ve - (yy - phe) / pente; };
    const double t = std::max(std::fabs(phe) * 1e-8, 1e-15);
    double yy = phe, f = F(yy), R = f * f;
    bool resolu = false;
    for (int pas = 1; pas <= 11 && !resolu; ++pas) {
      const double delta = -f / (q.Derivee(yy) - 1 / pente);
      double y1n = yy + delta, f1 = F(y1n), R1 = f1 * f1;
      double correction = delta;
      for (int k = 0; k < 5 && R1 > R; ++k) {
        correction /= 3;
        y1n = yy + correction;
        f1 = F(y1n);
        R1 = f1 * f1;
      }
      if (!std::isfinite(R1) || R1 > R) return false;
      yy = y1n;
      f = f1;
      R = R1;
      resolu = R <= t;
    }
    // a cubic of five points holds only between them: a cut found beyond them, or far from the point, is not taken
    const auto [bas, haut] = std::minmax({Y[c - 2], Y[c - 1], Y[c], Y[c + 1], Y[c + 2]});
    if (!resolu || !(yy >= bas && yy <= haut) || !(phe / 20 > std::fabs(phe - yy))) return false;
    phe = yy;
    ve = q.P(phe);
    int point = 0;
    for (int k = 1; k < Entrees; ++k)
      if (std::fabs(r.Yc[k] - phe) < std::fabs(r.Yc[point] - phe)) point = k;
    r.courbes.push_back(Locale(r.Xc, r.Yc, point, couleurs::argent));
    return std::isfinite(ve);
  };
  r.cubiqueOK = cubique();
  // 9. otherwise the data segments
  if (!r.cubiqueOK) {
    const double v0 = ve, p0 = phe;
    r.disque = coupeSegments(ve, phe);
    if (!r.disque) {
      ve = v0;
      phe = p0;
    }
  }
  e.x1 = x1;
  e.y1 = y1;
  e.x2 = x2;
  e.y2 = y2;
  e.pente = pente;
  e.ve = ve;
  e.phe = phe;
  return true;
}

bool CoupeDroite(double x, double y, double pente, double xMin, double yMin, double xMax, double yMax, double& xa,
                 double& ya, double& xb, double& yb) {
  if (xMin > xMax) std::swap(xMin, xMax);
  if (yMin > yMax) std::swap(yMin, yMax);
  if (pente != 0) {
    xa = (yMin - y) / pente + x;
    xb = (yMax - y) / pente + x;
    if (xa > xb) std::swap(xa, xb);
    if (!(xa <= xMax && xb >= xMin)) return false;
    xa = std::max(xa, xMin);
    xb = std::min(xb, xMax);
  } else {
    xa = xMin;
    xb = xMax;
  }
  ya = y + pente * (xa - x);
  yb = y + pente * (xb - x);
  return std::isfinite(xa) && std::isfinite(xb) && std::isfinite(ya) && std::isfinite(yb);
}
