// Equivalence points and tangents: making them from a click (the automatic search by parallel tangents, a single
// tangent), the manual mode's handles, the working tangent and the tangents table.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/Reglages.h"
#include "data/Contexte.h"
#include "data/TableGrandeurs.h"
#include "model/GrapheVex.h"
#include "model/MessagesGraphe.h"
#include "model/ReglagesGraphe.h"
#include "ports/HoteGraphe.h"
#include "text/Dossiers.h"
#include "text/FormatNombre.h"

namespace {

// Pixel distances. A handle is grabbed from less than 10 away, a tangent point must stay more than
// 64 from the other one, and a slope is read only when the mouse is more than 16 from its pivot
// both across and down.
constexpr int SeuilPoignee = 10, SeuilDeplacePoint = 64, SeuilDeplacePente = 16;

// The bounds may come in either order, so falling data needs no special case; a NaN v compares
// false and counts as outside.
bool Entre(double v, double a, double b) { return v >= std::min(a, b) && v <= std::max(a, b); }


bool Finis(std::initializer_list<double> v) {
  return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
}

}  // namespace

// Where the line through (x0, y0) of slope pente cuts the data segment [k, k+1]: true when the cut lies inside the
// segment (both coordinates within its ends).
bool CoupeSegment(const TVecteur& X, const TVecteur& Y, int k, double x0, double y0, double pente, double& v,
                  double& p) {
  // Solves for the abscissa common to the segment's line and the given one. For a segment
  // (0,0)-(2,4) and a level line through (0,3), c = 2, v = -3 / -2 = 1.5 and p = 3, inside. Equal
  // abscissas or equal slopes divide by zero, and the infinite or NaN result fails Entre. v and p
  // are written even when the answer is false.
  const double c = (Y[k + 1] - Y[k]) / (X[k + 1] - X[k]);
  v = (Y[k] - c * X[k] - y0 + pente * x0) / (pente - c);
  p = Y[k] + c * (v - X[k]);
  return Entre(v, X[k], X[k + 1]) && Entre(p, Y[k], Y[k + 1]);
}

// Mean weighted by the two reglages coefficients: with weights 1 and 3, the values 10 and 20 give
// 70 / 4 = 17.5. Weights that add up to zero give NaN, which the searches then reject through
// their finiteness tests.
double MilieuPondere(double premier, double second) {
  const auto& r = reglagesGraphe();
  const double somme = r.coeffBecher + r.coeffBurette;
  return somme != 0 ? (r.coeffBecher * premier + r.coeffBurette * second) / somme : NAN;
}

bool CoupeParDichotomie(const TVecteur& X, const TVecteur& Y, int a, int b, double x0, double y0, double pente,
                        double& v, double& p, std::vector<std::array<int, 2>>* lues) {
  // Signed height of point k above the line; its change of sign between two points brackets the
  // crossing. Each index read is noted in lues, because the remembered refinement compares those
  // rows again before it is reused.
  auto cote = [&](int k) {
    if (lues) lues->push_back({k, k});
    return Y[k] - y0 - pente * (X[k] - x0);
  };
  int bas = a, haut = b;
  const double sBas = cote(bas);
  // The ends must lie strictly on opposite sides. Written as a negation so that a NaN at either
  // end is refused too.
  if (!(sBas * cote(haut) < 0)) return false;
  // bas stays on the side of the first end and haut off it, so the loop ends with two neighbours
  // around the crossing: about ten readings for a thousand points.
  while (haut - bas > 1) {
    const int milieu = bas + (haut - bas) / 2;
    const double s = cote(milieu);
    // A missing value has no side; without this test it would be taken as lying past the crossing
    // and move haut.
    if (std::isnan(s)) return false;
    (s * sBas > 0 ? bas : haut) = milieu;
  }
  if (lues) lues->push_back({bas, bas + 1});
  return CoupeSegment(X, Y, bas, x0, y0, pente, v, p);
}

// --- the object ---

Tequivalence::Tequivalence(TgrapheVex* graphe) : Tdessin(graphe) {}

Tequivalence::Tequivalence(double ax1, double ay1, double ax2, double ay2, double ave, double aphe, double apente,
                           TgrapheVex* graphe)
    : Tdessin(graphe) {
  x1 = ax1;
  y1 = ay1;
  x2 = ax2;
  y2 = ay2;
  ve = ave;
  phe = aphe;
  pente = apente;
  isTexte = false;
}

Tequivalence* Tequivalence::CreateVide(TgrapheVex* graphe) {
  auto* e = new Tequivalence(1, 1, 1, 1, 10, 10, 1, graphe);
  e->pen.couleur = couleurs::noir;
  return e;
}

Tequivalence::~Tequivalence() {
  if (!Fgraphe) return;
  // Both are plain pointers to this object and would dangle after it goes. They can be cleared
  // only while Fgraphe is set, which is why code about to delete an equivalence sets it first.
  if (Fgraphe->EquivalenceCourante == this) Fgraphe->EquivalenceCourante = nullptr;
  if (Fgraphe->superposition.tangenteFugitive == this) Fgraphe->superposition.tangenteFugitive = nullptr;
}

int CompareEquivalence(const Tequivalence& a, const Tequivalence& b) {
  const bool na = std::isnan(a.ve), nb = std::isnan(b.ve);
  // NaN compares false with everything and would seem equal to every abscissa, which breaks
  // sorting. Two missing abscissas are equal to each other and come before any number: 3, NaN, 1
  // sorts as NaN, 1, 3.
  if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
  return a.ve < b.ve ? -1 : (a.ve > b.ve ? 1 : 0);
}

// --- data of the tools ---

const TVecteur* TgrapheVex::ColonnePage(int page, const Tgrandeur* g) const {
  auto& c = ctx();
  if (!g || page < 1 || page > c.NbrePages || !c.pages[page]) return nullptr;
  const Tpage& p = *c.pages[page];
  for (int k = 0; k < c.NbGrandeurs; ++k)
    if (c.grandeurs[k] == g) {
      const TVecteur* v = p.ValeurVar[k].get();
      // A column shorter than the page is treated as absent, so a caller that gets a pointer may
      // index it up to nmes() - 1 without a further test.
      return v && static_cast<int>(v->size()) >= p.nmes() ? v : nullptr;
    }
  return nullptr;
}

Tgrandeur* TgrapheVex::AxeEquivalence(TindiceMonde m) const {
  if (m < 0 || m > 10) m = 1;
  // The curve chosen for equivalences decides the quantity when it is drawn in world m; otherwise
  // the axis of that world does.
  const TCourbe* c = courbes[indexCourbeEquivalence];
  if (c && c->varY && c->iMondeC == m) return c->varY;
  return monde[m].Axe;
}

TcodeGrandeur TgrapheVex::CodeDerivee() const {
  Tgrandeur* y = AxeEquivalence(mondeDerivee);
  Tgrandeur* x = monde[0].Axe;
  return y && x ? AjouteDerivee(y, x, false, false) : grandeurInconnue;
}

// --- the automatic search ---

bool TgrapheVex::ChercheVpH(int i, int& iApres, double& penteTg) {
  auto& c = ctx();
  const int page = c.pageCourante;
  const TcodeGrandeur kd = CodeDerivee();
  const TVecteur* pX = ColonnePage(page, monde[0].Axe);
  const TVecteur* pY = ColonnePage(page, AxeEquivalence(mondeDerivee));
  const TVecteur* pD = kd != grandeurInconnue ? ColonnePage(page, grandeur(kd)) : nullptr;
  if (!pX || !pY || !pD) return false;
  const TVecteur &X = *pX, &Y = *pY, &D = *pD;
  const int N = c.page(page).nmes();
  if (i < 0 || i >= N) return false;
  penteTg = D[i];
  const double f = std::fabs(penteTg);
  if (!std::isfinite(f)) return false;
  // Direction of the abscissas around the click, taken over up to two points on each side and
  // clamped to the page. It tells the walk below which way larger abscissas lie.
  const bool decroissant = X[std::min(i + 2, N - 1)] <= X[std::max(i - 2, 0)];
  // the jump: points steeper than the click, then the first point after it less steep; a missing derivative is
  // passed over
  int a, b, k = i;
  while (k < N && !(std::fabs(D[k]) > f)) ++k;
  // The click lies before the jump. With |D| = 1, 2, 9, 4, 0.5 and a click on index 1, the first
  // loop stops at 9 and the second at 0.5, so a = 1 and b = 4.
  if (k < N) {
    while (k < N && !(std::fabs(D[k]) < f)) ++k;
    if (k >= N) return false;
    a = i;
    b = k;
  } else {
    // Nothing steeper follows the click, so the jump is sought backwards and the click becomes its
    // far end. With |D| = 0.5, 4, 9, 2, 1 and a click on index 3, a = 0 and b = 3.
    k = i - 1;
    while (k >= 0 && !(std::fabs(D[k]) > f)) --k;
    if (k < 0) return false;
    while (k >= 0 && !(std::fabs(D[k]) < f)) --k;
    if (k < 0) return false;
    a = k;
    b = i;
  }
  TtravailVpH t;
  t.a = a;
  t.x1 = X[a];
  t.y1 = Y[a];
  // the second tangent point where the derivative, interpolated on [b - 1, b], equals the click's
  t.x2 = X[b] + (penteTg - D[b]) * (X[b] - X[b - 1]) / (D[b] - D[b - 1]);
  // The ordinate is read on the same chord [b - 1, b]. When the jump was found backwards, D[b] is
  // the click's own slope, the correction is zero and the second point is the clicked one.
  t.y2 = Y[b] + (t.x2 - X[b]) * (Y[b] - Y[b - 1]) / (X[b] - X[b - 1]);
  const double xm = MilieuPondere(t.x1, t.x2), ym = MilieuPondere(t.y1, t.y2);
  if (!Finis({t.x1, t.y1, t.x2, t.y2, xm, ym})) return false;
  // the middle parallel cut with the curve, from the middle of the jump towards the cut
  int G = (a + b) / 2;
  const int m = std::min(std::abs(G - b), 16);
  double v0, p0;
  bool trouve = CoupeSegment(X, Y, G, xm, ym, penteTg, v0, p0);
  t.ve = v0;
  t.phe = p0;
  for (int essai = 0; !trouve && essai < m; ++essai) {
    // The last computed cut, even outside its segment, shows on which side to continue; with
    // falling abscissas the step is reversed.
    const bool avance = (X[G] < t.ve && !decroissant) || (X[G] >= t.ve && decroissant);
    const int suivant = avance ? G + 1 : G - 1;
    // CoupeSegment reads G and G + 1, so G may not go beyond b - 1.
    if (suivant < a || suivant > b - 1) break;
    G = suivant;
    trouve = CoupeSegment(X, Y, G, xm, ym, penteTg, t.ve, t.phe);
  }
  // on a dense page the cut lies further than 16 points from the middle of the jump
  if (!trouve) trouve = CoupeParDichotomie(X, Y, a, b, xm, ym, penteTg, t.ve, t.phe);
  // With no segment cut, the estimate from the middle segment is restored, and the closing test
  // decides whether it is close enough.
  if (!trouve) {
    t.ve = v0;
    t.phe = p0;
  }
  travailVpH = t;
  iApres = b;
  const Tmonde& w = monde[0];
  // The range test is made in world coordinates, those of mini and maxi. The distance test stays
  // in physical ones: for a middle of 12 the point must lie within 0.96 of it.
  const double vm = w.VersMonde(t.ve);
  // the point must lie within the X range and near the weighted middle (a negative middle as well)
  return Finis({t.ve, t.phe}) && w.mini < vm && vm < w.maxi && std::fabs(t.ve - xm) < 0.08 * std::fabs(xm);
}

void TgrapheVex::AjouteEquivalence(int i, bool effaceDouble) {
  auto& c = ctx();
  const int page = c.pageCourante;
  if (page < 1 || page > MaxPages) return;
  const TcodeGrandeur kd = CodeDerivee();
  if (kd == grandeurInconnue) return;
  Tgrandeur* axeY = AxeEquivalence(mondeDerivee);
  const TVecteur* pX = ColonnePage(page, monde[0].Axe);
  const TVecteur* pY = ColonnePage(page, axeY);
  const TVecteur* pD = ColonnePage(page, grandeur(kd));
  const int N = c.page(page).nmes();
  if (!pX || !pY || !pD || i < 0 || i >= N) return;
  const TVecteur &X = *pX, &Y = *pY, &D = *pD;
  const TligneRappel methode = dossiers().MethodeTangente;
  int iApres = 0;
  double penteTg = 0;
  TtravailVpH t;
  switch (methode) {
    case lrEquivalence:
    case lrEquivalenceManuelle:
      if (!ChercheVpH(i, iApres, penteTg)) return;
      t = travailVpH;
      break;
    case lrTangente:
      // A single tangent has one point, so both tangent points and the equivalence point coincide
      // at the click.
      t = {X[i], Y[i], X[i], Y[i], X[i], Y[i], i};
      penteTg = D[i];
      if (!Finis({X[i], Y[i], penteTg})) return;
      break;
    default: return;
  }
  // The stored slope is scaled under UniteSI, while the status text further down shows the
  // unscaled derivative.
  const double p = reglages().UniteSI ? penteTg * reglagesGraphe().coeffPente : penteTg;
  // a second click near an equivalence's first tangent point removes it
  const double tol = std::fabs(X[std::min(i + 1, N - 1)] - X[std::max(i - 1, 0)]) / 4;
  TlisteEquivalence& liste = Equivalences[page];
  for (int k = 0; k < liste.Count(); ++k) {
    Tequivalence* e = liste[k];
    if (!(std::fabs(e->x1 - X[i]) <= tol)) continue;
    // An equivalence already there ends the call either way: it is deleted or left as it is, and
    // no second one is added on top.
    if (effaceDouble) {
      e->Fgraphe = this;  // so that what refers to it is cleared as it goes
      liste.Delete(k);
      modif.ajoute(gmEquivalence);
    }
    return;
  }
  auto* e = new Tequivalence(t.x1, t.y1, t.x2, t.y2, t.ve, t.phe, p, this);
  // the search may have found the jump before the click: the first tangent point is then before it
  e->index1 = methode == lrTangente ? i : t.a;
  e->index2 = iApres;
  e->mondepH = mondeDerivee;
  e->ligneRappel = methode;
  liste.Add(e);
  modif.ajoute(gmEquivalence);
  Tgrandeur* derivee = grandeur(kd);
  auto nomEtValeur = [](Tgrandeur* g, double v) { return g ? g->formatNomEtUnite(v) : formatReel(v); };
  StatusSegment[0] = {monde[0].Axe ? monde[0].Axe->nom : "", axeY ? axeY->nom : "", derivee->nom};
  StatusSegment[1] = {nomEtValeur(monde[0].Axe, t.ve), nomEtValeur(axeY, t.phe), derivee->formatNomEtUnite(penteTg)};
  if (methode == lrEquivalenceManuelle) EquivalenceCourante = e;
}

// --- manual mode ---

void TgrapheVex::GetEquivalence(int x, int y, Tequivalence*& AEquivalence, TselectEquivalence& selectEq) {
  selectEq = seNone;
  AEquivalence = nullptr;
  const int page = ctx().pageCourante;
  if (page < 0 || page > MaxPages || dossiers().MethodeTangente != lrEquivalenceManuelle) return;
  TlisteEquivalence& liste = Equivalences[page];
  for (int k = 0; k < liste.Count(); ++k) {
    Tequivalence* e = liste[k];
    // An equivalence may carry a world number outside 1 to 10; it would index monde out of range.
    const TindiceMonde m = e->mondepH >= 1 && e->mondepH <= 10 ? e->mondepH : 1;
    TselectEquivalence s = seNone;
    auto proche = [&](int px, int py) { return Manhattan(x, y, px, py) < SeuilPoignee; };
    // the slope from a handle to the mouse, in world units, near the equivalence's
    auto parallele = [&](int px, int py) {
      const int64_t dx = int64_t{x} - px;
      // Close to the handle's vertical the slope is not usable, and at dx = 0 it would divide by
      // zero.
      if (dx >= -SeuilPoignee && dx <= SeuilPoignee) return false;
      // A pixel slope becomes a world slope through the two axis scales. With scales 100 and -50,
      // a mouse 20 to the right and 10 up gives 100 * -10 / 20 / -50 = 1.
      const double p = monde[0].a * (static_cast<double>(y) - py) / static_cast<double>(dx) / monde[m].a;
      return std::fabs(p - e->pente) < 0.1 * std::fabs(e->pente);
    };
    // Later matches replace earlier ones, so a parallel wins over a point and sePenteEq wins over
    // all. Between equivalences, the first in the list with any match is taken.
    if (proche(e->x1i, e->y1i)) s = sePoint1;
    if (proche(e->x2i, e->y2i)) s = sePoint2;
    if (proche(e->vei, e->phei)) s = sePointEq;
    if (parallele(e->x2i, e->y2i)) s = sePente2;
    if (parallele(e->x1i, e->y1i)) s = sePente1;
    if (parallele(e->vei, e->phei)) s = sePenteEq;
    if (s != seNone) {
      // Modif refuses to work without its graph, so the link is set before the equivalence is
      // handed out.
      e->Fgraphe = this;
      AEquivalence = e;
      selectEq = s;
      return;
    }
  }
}

// The pixels of the tangent points are the source here: physical values are derived from them,
// then the weighted middle, then its pixel. The slope is left alone, so callers move x1i to y2i
// first.
void Tequivalence::Recalcule() {
  TgrapheVex& g = *Fgraphe;
  g.MondeRT(x1i, y1i, mondepH, x1, y1);
  g.MondeRT(x2i, y2i, mondepH, x2, y2);
  ve = MilieuPondere(x1, x2);
  phe = MilieuPondere(y1, y2);
  g.WindowRT(ve, phe, mondepH, vei, phei);
}

bool Tequivalence::Modif(int x, int y, TselectEquivalence selectEq) {
  if (!Fgraphe) return false;
  TgrapheVex& g = *Fgraphe;
  auto loin = [&](int px, int py) { return Manhattan(x, y, px, py) > SeuilDeplacePoint; };
  auto tourne = [&](int px, int py, double wx, double wy) {
    // Each axis is tested separately. The horizontal distance keeps the divisor below from
    // vanishing, and a refused move leaves pente unchanged.
    if (Manhattan(x, 0, px, 0) <= SeuilDeplacePente || Manhattan(0, y, 0, py) <= SeuilDeplacePente) return false;
    double xr, yr;
    g.MondeRT(x, y, mondepH, xr, yr);
    pente = (yr - wy) / (xr - wx);
    return true;
  };
  switch (selectEq) {
    case sePoint1:
      if (!loin(x2i, y2i)) return false;
      x1i = x;
      y1i = y;
      Recalcule();
      return true;
    case sePoint2:
      if (!loin(x1i, y1i)) return false;
      x2i = x;
      y2i = y;
      Recalcule();
      return true;
    case sePointEq: {
      // The equivalence point is never set directly: both tangent points are shifted by the same
      // pixels and Recalcule places it again between them.
      const int dx = x - vei, dy = y - phei;
      x1i += dx;
      y1i += dy;
      x2i += dx;
      y2i += dy;
      Recalcule();
      return true;
    }
    case sePente1: return tourne(x1i, y1i, x1, y1);
    case sePente2: return tourne(x2i, y2i, x2, y2);
    case sePenteEq: return tourne(vei, phei, ve, phe);
    case seNone: break;
  }
  return false;
}

// --- the working tangent ---

void Tequivalence::SetValeurEquivalence(int i) {
  if (!Fgraphe) return;
  TgrapheVex& g = *Fgraphe;
  // The curve index may have gone stale when curves were removed; the first curve then serves.
  if (g.indexCourbeEquivalence < 0 || g.indexCourbeEquivalence >= g.courbes.Count()) g.indexCourbeEquivalence = 0;
  const TCourbe* c = g.courbes[g.indexCourbeEquivalence];
  if (!c || i < 0 || i > c->DernierIndex()) return;
  ve = (*c->valX)[i];
  phe = (*c->valY)[i];
  // Stays 0, a level tangent, when neither source below has a derivative at i.
  pente = 0;
  // the curve's own derivative (a smoothed or model curve has one), else the page's derivative quantity
  if (c->valYder && i < static_cast<int>(c->valYder->size())) {
    pente = (*c->valYder)[i];
  } else if (c->varY && c->varX) {
    const TcodeGrandeur k = AjouteDerivee(c->varY, c->varX, false, false);
    const TVecteur* d = k != grandeurInconnue ? g.ColonnePage(c->Pag, grandeur(k)) : nullptr;
    if (d && i < static_cast<int>(d->size())) pente = (*d)[i];
  }
}

void Tequivalence::DrawFugitif() {
  if (!Fgraphe) return;
  Tequivalence*& t = Fgraphe->superposition.tangenteFugitive;
  // If another tangent is showing, it is replaced by this one rather than switched off.
  t = t == this ? nullptr : this;
  Fgraphe->hote().DemandeRepeint();
}

// --- the table ---

void TgrapheVex::RemplitTableauEquivalence() {
  const TligneRappel methode = dossiers().MethodeTangente;
  const bool pentes = methode == lrEquivalence || methode == lrTangente || methode == lrEquivalenceManuelle;
  const TcodeGrandeur kd = CodeDerivee();
  // Slope methods cannot fill their third column without a derivative, so the host's table is left
  // as it was.
  if (pentes && kd == grandeurInconnue) return;
  Tgrandeur* derivee = kd != grandeurInconnue ? grandeur(kd) : nullptr;
  const bool commentaire = methode == lrXdeY || methode == lrReticule;
  auto nom = [](Tgrandeur* g) { return g ? g->nom : std::string(); };
  auto unite = [](Tgrandeur* g) -> std::string {
    if (!g) return {};
    try {
      // Working out the displayed unit may throw; the plain unit name then keeps the table from
      // being lost for one heading.
      return g->NomAff(0);
    } catch (const EUniteError&) {
      return g->nomUnite();
    }
  };
  Tgrandeur* axeY = AxeEquivalence(mondeDerivee);
  std::vector<std::vector<std::string>> lignes;
  lignes.push_back({nom(monde[0].Axe), nom(axeY), commentaire ? std::string(MsgCommentaire) : nom(derivee)});
  lignes.push_back({unite(monde[0].Axe), unite(axeY), commentaire ? std::string() : unite(derivee)});
  const int page = ctx().pageCourante;
  if (page >= 0 && page <= MaxPages) {
    const TlisteEquivalence& liste = Equivalences[page];
    for (int k = 0; k < liste.Count(); ++k) {
      const Tequivalence& e = *liste[k];
      // Decided by the way each equivalence was made, while the heading follows the current
      // method, so a page holding several kinds shows slopes and comments in the same column.
      const bool pente =
          e.ligneRappel == lrEquivalence || e.ligneRappel == lrTangente || e.ligneRappel == lrEquivalenceManuelle;
      lignes.push_back({formatReel(e.ve), formatReel(e.phe), pente ? formatReel(e.pente) : e.commentaire});
    }
  }
  // Closes the table with an empty row: two equivalences give five rows, counting names and units.
  lignes.push_back({"", "", ""});
  hote().RemplitTableauTangentes(lignes);
}

void TgrapheVex::TrieEquivalences() {
  // Sorts the lists of all pages, not just the current one, so an index into a list does not
  // survive this call.
  for (auto& l : Equivalences) l.Trie(CompareEquivalence);
}
