// Model curves of the graphs: the values they take from the pages (model values at the data rows), the curves
// sampled over the graph's X range (explicit models, implicit equations, differential models, parametric curves,
// phase portraits, superposed functions), the confidence and prediction bands of linear models, the intersection
// markers and the residual graph. Sampled curves hold their own few points (at most 1,025, 2,001 for a parametric
// curve); differential models are integrated once per page, parameters and range.
#include <QCheckBox>
#include <cmath>
#include <cstring>
#include <numbers>

#include "base/Reglages.h"
#include "data/Liaison.h"
#include "data/TableGrandeurs.h"
#include "fit/OptionsModele.h"
#include "formula/EquaDiff.h"
#include "formula/Modele.h"
#include "model/ReglagesGraphe.h"
#include "signal/Derivees.h"
#include "graphvar/ui/fenetre/GrapheVariab.h"
#include "graphvar/ui/fenetre/MessagesGrapheVariab.h"
#include "ui/PaintBoxGraphe.h"
#include "ports/HoteGraphe.h"
#include <QAction>

namespace {

constexpr int PointsModele = 1025;   // samples of a model curve (193 and the refinements where it bends)
constexpr int PasEquaDiff = 1024;    // steps of a differential model's curve
// Number of model samples along which both edges of a band are computed.
constexpr int PointsBande = 256;

// Models are numbered from 1, and at most four are reachable. With NbreModele = 2, Modele(3) and
// Modele(0) both give null, so a caller that has not checked the count must test the result.
Tmodele* Modele(int m) {
  auto& c = ctx();
  return m >= 1 && m <= std::min(c.NbreModele, 4) ? c.fonctionTheorique[m].get() : nullptr;
}

// The page's values of the model at its rows are made current.
void PageCourante(Tpage& page) {
  AffecteConstParam(page);
  AffecteVariableP(page, false);
}

// Back to the current page once the curves of other pages are made.
struct RetourPageCourante {
  // Runs on each way out of the function that declares it, early returns included. The current
  // page is looked up at that moment, and nothing is done when there is none.
  ~RetourPageCourante() {
    if (Tpage* p = ctx().pageCouranteP()) PageCourante(*p);
  }
};

// Gives a pointer into the page, which keeps ownership. The result is null both for a code outside
// the slots, such as an unknown quantity, and for a slot that has no column.
TVecteur* Colonne(Tpage& page, TcodeGrandeur code) {
  return code >= 0 && code < NbreSlots ? page.ValeurVar[code].get() : nullptr;
}

// The curve's values: arrays of its own holding n samples.
void Echantillons(TCourbe& c, TVecteur x, TVecteur y, int n) {
  // The count is cut to what both arrays really hold, so the two always end up the same length.
  // With n = 0 the curve becomes empty with finC = -1, which is what the finC < 0 and finC >= 0
  // tests elsewhere detect.
  n = std::max(0, std::min({n, static_cast<int>(x.size()), static_cast<int>(y.size())}));
  x.resize(n);
  y.resize(n);
  c.Possede(std::move(x), std::move(y));
  c.DebutC = 0;
  c.finC = n - 1;
}

// An explicit model over [mini, maxi]; false when it could not be sampled.
bool Echantillonne(Tmodele& m, TCourbe& c, double mini, double maxi, bool logX) {
  // A logarithmic range needs two strictly positive bounds. The infinite bounds that an inverse
  // scale can yield are refused here as well.
  if (!(std::isfinite(mini) && std::isfinite(maxi)) || (logX && !(mini > 0 && maxi > 0))) return false;
  TVecteur X(PointsModele), Y(PointsModele);
  // GenereM reports the index of its last sample, hence the fin + 1 passed on as a count. Starting
  // from -1 makes "nothing generated" come out as an empty curve.
  int fin = -1;
  try {
    if (!GenereM(m, X, Y, mini, maxi, logX, fin)) return false;
  } catch (const std::exception&) {
    // The curve is modified only after sampling succeeds, so a failure leaves its former points in
    // place.
    return false;
  }
  Echantillons(c, std::move(X), std::move(Y), fin + 1);
  return true;
}

// An implicit equation in the plane of the axis quantities of worlds 0 and 1; false when it could not be drawn.
bool CourbeEquation(const TgrapheVex& g, Tmodele& m, TCourbe& c) {
  // The unknowns are the quantities carried by the two axes, so without both axes there is no
  // plane to draw in.
  const Tgrandeur *ax = g.monde[0].Axe, *ay = g.monde[1].Axe;
  if (!ax || !ay) return false;
  TVecteur X, Y;
  int fin = -1;
  try {
    GenereEquation(m, X, Y, *ax, *ay, c.Pag, fin);
  } catch (const std::exception&) {
    return false;
  }
  Echantillons(c, std::move(X), std::move(Y), fin + 1);
  return true;
}

}  // namespace

void TFgrapheVariab::BornesModele(TgrapheVex& g) {
  // the X range of model curves, in physical values
  if (g.OptionGraphe.contient(OgPolaire)) {
    // On a polar graph the abscissa is an angle: one full turn is covered, in the angle unit of
    // the settings, whatever the bounds of the world.
    g.miniMod = 0;
    g.maxiMod = reglages().AngleEnDegre ? 360 : 2 * std::numbers::pi;
    return;
  }
  const Tmonde& w = g.monde[0];
  switch (w.Graduation) {
    case gLog:
      // A logarithmic world holds exponents: bounds of -2 and 3 give a range from 0.01 to 1000.
      g.miniMod = std::pow(10.0, w.mini);
      g.maxiMod = std::pow(10.0, w.maxi);
      break;
    case gInv:
      // Taking the inverse reverses the order, so the bounds are swapped: a world from 2 to 10
      // gives a range from 0.1 to 0.5.
      g.miniMod = 1 / w.maxi;
      g.maxiMod = 1 / w.mini;
      break;
    default:
      g.miniMod = w.mini;
      g.maxiMod = w.maxi;
      break;
  }
}

// Gives the curves their values at the data rows. Fitted models, parametric curves and phase
// portraits are pointed at arrays held by the page, while superposed functions have no such arrays
// and are sampled at once.
void TFgrapheVariab::AffecteCourbesModele(int ig) {
  auto& c = ctx();
  if (!etatModele.contient(ModeleDefini) && !etatModele.contient(SimulationDefinie)) return;
  TgrapheVex& g = *Graphes[ig];
  RetourPageCourante retour;
  for (int k = 0; k < g.courbes.Count(); ++k) {
    TCourbe& courbe = *g.courbes[k];
    if (courbe.Pag < 1 || courbe.Pag > c.NbrePages) continue;
    Tpage& page = c.page(courbe.Pag);
    const int n = page.nmes();
    if (courbe.IndexModele < 0) {
      // A negative index designates a superposed function: -2 is function 2. Zero is neither a
      // model nor a function and goes on to the parametric and phase portrait cases below.
      const int f = -courbe.IndexModele;
      if (f > c.NbreFonctionSuper) continue;
      Tmodele& fs = *c.fonctionSuperposee[f];
      PageCourante(page);
      if (fs.genreC == g_equation) {
        CourbeEquation(g, fs, courbe);
      } else {
        const TVecteur* x = Colonne(page, fs.indexX);
        if (!x || n < 1 || static_cast<int>(x->size()) < n) continue;
        Echantillonne(fs, courbe, (*x)[0], (*x)[n - 1], g.monde[0].Graduation == gLog);
      }
      continue;
    }
    // Band edges are left to CalculBandes, and curves marked CourbeExp keep the values they have.
    if (courbe.IndexBande != 0 || courbe.CourbeExp) continue;
    if (courbe.IndexModele >= 1) {
      Tmodele* mod = Modele(courbe.IndexModele);
      if (!mod) continue;
      const int m = courbe.IndexModele;
      TVecteur* x = Colonne(page, mod->indexX);
      // Until the page's model has been calculated, the column of the quantity being modelled
      // stands in for the theoretical values.
      TVecteur* y = page.ModeleCalcule ? &page.ValeurTheorique[m] : Colonne(page, mod->indexY);
      if (!x || !y) continue;
      // the page's own columns: shared, never copied
      courbe.valX = x;
      courbe.valY = y;
      // The model's row limits are brought back inside the page: with 100 rows, Fin = 120 gives
      // finC = 99 and a negative Debut gives 0.
      courbe.DebutC = std::max(page.Debut[m], 0);
      courbe.finC = std::min(page.Fin[m], n - 1);
      continue;
    }
    // Having exactly two models is what puts numbers 1 and 2 within the range Modele accepts.
    if (courbe.ModeleParametrique && c.NbreModele == 2) {
      Tmodele *m1 = Modele(1), *m2 = Modele(2);
      TVecteur* a = page.ModeleCalcule ? &page.ValeurTheorique[1] : Colonne(page, m1->indexY);
      TVecteur* b = page.ModeleCalcule ? &page.ValeurTheorique[2] : Colonne(page, m2->indexY);
      if (!a || !b) continue;
      // ModeleParamX1 decides which model is the abscissa. The rows of model 1 delimit both
      // arrays, since one pair of limits serves the whole curve.
      courbe.valX = courbe.ModeleParamX1 ? a : b;
      courbe.valY = courbe.ModeleParamX1 ? b : a;
      courbe.DebutC = std::max(page.Debut[1], 0);
      courbe.finC = std::min(page.Fin[1], n - 1);
    } else if (courbe.PortraitDePhase && c.NbreModele == 1) {
      Tmodele* m1 = Modele(1);
      TVecteur* a = page.ModeleCalcule ? &page.ValeurTheorique[1] : Colonne(page, m1->indexY);
      // The ordinate paired with y is its derivative, taken from the smoothed values once the
      // model is calculated and from the plain column before that. A model without a valid
      // derivative slot leaves the curve unchanged.
      TVecteur* b = m1->indexYp >= 0 && m1->indexYp < NbreSlots
                        ? (page.ModeleCalcule ? page.ValeurLisse(m1->indexYp) : Colonne(page, m1->indexYp))
                        : nullptr;
      if (!a || !b) continue;
      courbe.valX = courbe.ModeleParamX1 ? a : b;
      courbe.valY = courbe.ModeleParamX1 ? b : a;
      courbe.DebutC = std::max(page.Debut[1], 0);
      courbe.finC = std::min(page.Fin[1], n - 1);
    }
  }
}

// Returns the stored solution when the generation, parameters, range, starting row and last model
// all match, and integrates again otherwise. Null means the integration failed. The result belongs
// to the cache, so callers copy the arrays they need.
const TFgrapheVariab::TintegrationCache* TFgrapheVariab::Integre(int ig, Tpage& page, int m1, int m2, double mini,
                                                                 double maxi, int debut) {
  // There is one entry per graph, page and first model. A request with another range or another m2
  // overwrites it, so a pointer obtained earlier then shows the new solution.
  TintegrationCache& e = integrationsCache_[{ig, page.Numero, m1}];
  // compared bit for bit: unused parameters are NaN
  if (e.generation == generation_ && std::memcmp(e.parametres.data(), page.ValeurParam[0].data(), sizeof e.parametres) == 0 &&
      e.mini == mini && e.maxi == maxi &&
      e.debut == debut && e.m2 == m2 && !e.X.empty())
    return &e;
  // The entry is emptied before integrating, so no array of the former solution can be mixed with
  // the new one.
  e = TintegrationCache{};
  // Counts the integrations actually started; a request served from the cache does not reach this
  // line.
  ++integrations_;
  const Tmodele* m = Modele(m1);
  bool ok = false;
  try {
    // The kind of model m1 alone selects the integrator for all models from m1 to m2. The
    // second-order one also fills Yp, which the phase portraits read.
    ok = m && m->genreC == g_diff2 ? SimuleEquaDiff2(page, debut, e.X, m2, m1, e.Yp, e.Y, maxi, mini, PasEquaDiff)
                                   : SimuleEquaDiff1(page, debut, e.X, m2, m1, e.Y, maxi, mini, PasEquaDiff);
  } catch (const std::exception&) {
    ok = false;
  }
  if (!ok) {
    // An empty X marks the entry as unusable: the test at the top rejects it, so the next call
    // tries again instead of returning a failed result.
    e.X.clear();
    return nullptr;
  }
  e.generation = generation_;
  e.parametres = page.ValeurParam[0];
  e.mini = mini;
  e.maxi = maxi;
  e.debut = debut;
  e.m2 = m2;
  return &e;
}

// Replaces the values at the rows by finer samples for the curves of fitted models. The range
// comes from the graph's scales through BornesModele, which must therefore run before the loop.
void TFgrapheVariab::GenereCourbesModele(int ig) {
  auto& c = ctx();
  if (c.NbreModele <= 0 || !etatModele.contient(ModeleDefini)) return;
  TgrapheVex& g = *Graphes[ig];
  BornesModele(g);
  RetourPageCourante retour;
  const bool logX = g.monde[0].Graduation == gLog;
  for (int k = 0; k < g.courbes.Count(); ++k) {
    TCourbe& courbe = *g.courbes[k];
    if (courbe.Pag < 1 || courbe.Pag > c.NbrePages) continue;
    Tpage& page = c.page(courbe.Pag);
    // a page whose model failed keeps its curves as they were
    if (page.ModeleErrone) continue;
    const int n = page.nmes();
    // the range of the first quantity over the page, or the graph's time range when its scales are the user's
    auto plageTemps = [&](double& lo, double& hi) {
      // Without user scales, the smallest and largest values of the column are sought rather than
      // its first and last rows, so the rows need not be in increasing order.
      if (g.useDefault) {
        lo = g.MiniTemps;
        hi = g.MaxiTemps;
        return true;
      }
      const TVecteur* t = Colonne(page, 0);
      if (!t || n < 1 || static_cast<int>(t->size()) < n) return false;
      MinMaxTableau(t->data(), n, lo, hi);
      return true;
    };
    // Keeps the ordinary model curves. Bands are excluded, as are data curves, histograms,
    // parametric curves and phase portraits; the last two are handled further down.
    const bool modeleAjuste = courbe.IndexModele >= 1 && courbe.IndexBande == 0 && !courbe.CourbeExp &&
                              courbe.Motif != mHisto && !courbe.ModeleParametrique && !courbe.PortraitDePhase;
    if (modeleAjuste) {
      const int m = courbe.IndexModele;
      Tmodele* mod = Modele(m);
      if (!mod) continue;  // a model above the count
      // Sampling evaluates the model with the values currently assigned, so those of the curve's
      // own page must be in place first. Otherwise the curve would be drawn with another page's
      // parameters.
      PageCourante(page);
      switch (mod->genreC) {
        case g_fonction: {
          // When the curve's abscissa is the model's own variable, the model can be drawn across
          // the whole graph. Otherwise the graph's bounds concern another quantity, and the range
          // has to come from elsewhere.
          if (courbe.varX && IndexNom(courbe.varX->nom) == mod->indexX) {
            Echantillonne(*mod, courbe, g.miniMod, g.maxiMod, logX);
          } else {
            double lo = 0, hi = 0;
            if (mod->indexX == 0 && g.useDefault) {
              lo = g.MiniTemps;
              hi = g.MaxiTemps;
            } else {
              // The range is read from the values the curve holds now, before sampling replaces
              // them. Here continue moves on to the next curve, so the derivative after the switch
              // is skipped too.
              if (!courbe.valX || courbe.finC < 0 || static_cast<int>(courbe.valX->size()) <= courbe.finC) continue;
              MinMaxTableau(courbe.valX->data(), courbe.finC + 1, lo, hi);
            }
            Echantillonne(*mod, courbe, lo, hi, false);
          }
          break;
        }
        case g_equation: CourbeEquation(g, *mod, courbe); break;
        case g_diff1:
        case g_diff2: {
          // a system: one integration of every model, made for model 1's curve and read by the others
          const bool systeme = modelisation.IsModeleSysteme && c.NbreModele > 1;
          // In a system of three models, the curve of model 2 asks for m1 = 1 and m2 = 3, then
          // reads Y[2]. The curves of all three thus share one cache entry. Outside a system,
          // model 2 is integrated alone with m1 = m2 = 2.
          const int m1 = systeme ? 1 : m, m2 = systeme ? c.NbreModele : m;
          const TintegrationCache* e =
              Integre(ig, page, m1, m2, g.miniMod, g.maxiMod, std::clamp(page.Debut[m1], 0, std::max(n - 1, 0)));
          if (!e) break;
          const int N = static_cast<int>(e->X.size()) - 1;
          // The arrays are copied, not moved: the cache entry must stay whole for the curves of
          // the other models and for the next call.
          Echantillons(courbe, e->X, e->Y[m], N);
          break;
        }
        default: break;
      }
      // the derivative of model 1's curve, when the tangent tools ask for it
      if (m == 1 && courbe.valYder && courbe.valX && courbe.valY && courbe.finC >= 0)
        DeriveeVecteur(*courbe.valX, *courbe.valY, courbe.finC + 1, reglages().DeriveeNbrePoints,
                       reglages().DeriveeDegre, *courbe.valYder);
      continue;
    }
    if (courbe.ModeleParametrique && c.NbreModele == 2) {
      double lo = 0, hi = 0;
      if (!plageTemps(lo, hi)) continue;
      PageCourante(page);
      TVecteur X, Y;
      int fin = -1;
      try {
        GenereCourbeParametree(X, Y, fin, lo, hi);
      } catch (const std::exception&) {
        continue;
      }
      // The generated pair is exchanged when model 1 is not the abscissa, the same convention as
      // for the values at the rows.
      if (courbe.ModeleParamX1) Echantillons(courbe, std::move(X), std::move(Y), fin + 1);
      else Echantillons(courbe, std::move(Y), std::move(X), fin + 1);
    } else if (courbe.PortraitDePhase && c.NbreModele == 1) {
      Tmodele* m1 = Modele(1);
      double lo = 0, hi = 0;
      if (!plageTemps(lo, hi)) continue;
      PageCourante(page);
      if (m1->genreC == g_fonction) {
        TVecteur X(PointsModele), Y(PointsModele);
        int fin = -1;
        try {
          if (!GenereM(*m1, X, Y, lo, hi, false, fin)) continue;
        } catch (const std::exception&) {
          continue;
        }
        const int nb = fin + 1;
        TVecteur dY;
        // An explicit model supplies only y, so y' is derived numerically from the samples, with
        // the same number of points and degree as the data derivatives. It must be computed before
        // Y is moved into the curve.
        DeriveeVecteur(X, Y, nb, reglages().DeriveeNbrePoints, reglages().DeriveeDegre, dY);
        // (y', y) or (y, y')
        if (courbe.ModeleParamX1) Echantillons(courbe, std::move(Y), std::move(dY), nb);
        else Echantillons(courbe, std::move(dY), std::move(Y), nb);
      } else if (m1->genreC == g_diff2) {
        // A second-order integration already yields y' along with y, so no numerical derivative is
        // needed. Models of other kinds leave the portrait as it was.
        const TintegrationCache* e =
            Integre(ig, page, 1, 1, lo, hi, std::clamp(page.Debut[1], 0, std::max(n - 1, 0)));
        if (!e) continue;
        const int N = static_cast<int>(e->X.size()) - 1;
        if (courbe.ModeleParamX1) Echantillons(courbe, e->Y[1], e->Yp[1], N);
        else Echantillons(courbe, e->Yp[1], e->Y[1], N);
      }
    }
  }
}

// Samples the superposed functions over the graph's range, using the parameters of each curve's
// page.
void TFgrapheVariab::GenereCourbesSimulation(int ig) {
  auto& c = ctx();
  if (c.NbreFonctionSuper <= 0 || !etatModele.contient(SimulationDefinie)) return;
  TgrapheVex& g = *Graphes[ig];
  BornesModele(g);
  RetourPageCourante retour;
  for (int k = 0; k < g.courbes.Count(); ++k) {
    TCourbe& courbe = *g.courbes[k];
    const int f = -courbe.IndexModele;
    // The sign was reversed just above, so f < 1 discards fitted models and curves without a
    // model.
    if (f < 1 || f > c.NbreFonctionSuper || courbe.Pag < 1 || courbe.Pag > c.NbrePages) continue;
    Tmodele& fs = *c.fonctionSuperposee[f];
    Tpage& page = c.page(courbe.Pag);
    PageCourante(page);
    if (fs.genreC == g_equation) {
      CourbeEquation(g, fs, courbe);
      continue;
    }
    const TcodeGrandeur x = courbe.varX ? IndexNom(courbe.varX->nom) : grandeurInconnue;
    // The range depends on what the abscissa is: the function's own variable takes the graph's
    // bounds, the first quantity under user scales takes the time range, and any other quantity
    // takes the extremes of its column. Logarithmic spacing applies to the first case only.
    if (x == fs.indexX) {
      Echantillonne(fs, courbe, g.miniMod, g.maxiMod, g.monde[0].Graduation == gLog);
    } else if (x == 0 && g.useDefault) {
      Echantillonne(fs, courbe, g.MiniTemps, g.MaxiTemps, false);
    } else {
      // the curve's own X values: the page's column of its abscissa
      const TVecteur* vx = Colonne(page, x);
      const int n = page.nmes();
      if (!vx || n < 1 || static_cast<int>(vx->size()) < n) continue;
      double lo = 0, hi = 0;
      MinMaxTableau(vx->data(), n, lo, hi);
      Echantillonne(fs, courbe, lo, hi, false);
    }
  }
}

// Computes the two edges of each band together, because a single call to GenereBande serves both.
// Nothing is drawn for a pair that lacks its second curve or whose page has no calculated model.
void TFgrapheVariab::CalculBandes(int ig) {
  auto& c = ctx();
  TgrapheVex& g = *Graphes[ig];
  BornesModele(g);
  RetourPageCourante retour;
  for (int k = 0; k < g.courbes.Count(); ++k) {
    TCourbe& bas = *g.courbes[k];
    // Bands go by pairs, 1 with 2 and 3 with 4. The odd index starts the work and the even one is
    // filled along with it.
    if (bas.IndexBande != 1 && bas.IndexBande != 3) continue;
    TCourbe* haut = nullptr;
    // The partner must have the same page and model, and it is sought only after the first curve,
    // so the order of the list matters.
    for (int j = k + 1; j < g.courbes.Count() && !haut; ++j) {
      TCourbe& h = *g.courbes[j];
      if (h.IndexBande == bas.IndexBande + 1 && h.Pag == bas.Pag && h.IndexModele == bas.IndexModele) haut = &h;
    }
    Tmodele* mod = Modele(bas.IndexModele);
    if (!haut || !mod || bas.Pag < 1 || bas.Pag > c.NbrePages) continue;
    Tpage& page = c.page(bas.Pag);
    const int m = bas.IndexModele;
    TVecteur* x = Colonne(page, mod->indexX);
    TVecteur* y = Colonne(page, mod->indexY);
    if (!x || !y || !page.ModeleCalcule) continue;
    PageCourante(page);
    TVecteur X(PointsBande), Y(PointsBande);
    int fin = -1;
    try {
      if (!GenereM(*mod, X, Y, g.miniMod, g.maxiMod, false, fin)) continue;
    } catch (const std::exception&) {
      continue;
    }
    // The statistics are set up again for each band, from the data rows the model covers. They
    // must precede GenereBande, which would otherwise work on the rows of the previous band.
    page.Stat2->Init(*x, *y, std::max(page.Debut[m], 0), std::min(page.Fin[m], page.nmes() - 1));
    TVecteur Xb, Yb;
    // X and Y enter as the model's samples and are handed to the second curve afterwards, so they
    // can be moved only once this call is over. The last argument tells pair 1-2 from pair 3-4.
    page.Stat2->GenereBande(Xb, Yb, X, Y, fin, bas.IndexBande == 1);
    // both edges end at the points generated
    Echantillons(bas, std::move(Xb), std::move(Yb), fin + 1);
    Echantillons(*haut, std::move(X), std::move(Y), fin + 1);
  }
}

// Brings the markers of the current page on graph 1 into line with its intersection values:
// existing markers are moved, new ones are added and those without a valid point are removed.
void TFgrapheVariab::MajIntersections() {
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  if (!page) return;
  TgrapheVex& g = *Graphes[1];
  TlisteEquivalence& liste = g.Equivalences[std::clamp(c.pageCourante, 0, 32)];
  // A marker is recognised by its kind and model number together, so other entries of the list are
  // untouched. The loop runs backwards because a deletion shifts the entries after it.
  auto retire = [&](int i) {
    for (int k = liste.Count() - 1; k >= 0; --k)
      if (liste[k]->ligneRappel == lrReticule && liste[k]->indexModele == i) liste.Delete(k);
  };
  const bool actif = IntersectionItem->isVisible() && IntersectionItem->isChecked() && c.NbreModele >= 2;
  if (!actif) {
    for (int i = 2; i <= 4; ++i) retire(i);
    return;
  }
  for (int i = 2; i <= 4; ++i) {
    if (i > c.NbreModele || !isReelValide(page->X_inter[i]) || !isReelValide(page->Y_inter[i])) {
      retire(i);
      continue;
    }
    // An existing marker is reused, which avoids adding a duplicate at each update and keeps its
    // other properties.
    Tequivalence* e = nullptr;
    for (int k = 0; k < liste.Count() && !e; ++k)
      if (liste[k]->ligneRappel == lrReticule && liste[k]->indexModele == i) e = liste[k];
    if (!e) {
      e = new Tequivalence(&g);
      e->ligneRappel = lrReticule;
      e->indexModele = i;
      e->mondepH = 1;
      e->varY = g.monde[1].Axe;
      liste.Add(e);
    }
    e->ve = page->X_inter[i];
    e->phe = page->Y_inter[i];
    e->x1 = e->x2 = e->ve;
    e->y1 = e->y2 = e->phe;
  }
}

void TFgrapheVariab::TraceResidus() {
  auto& c = ctx();
  PanelBis->hide();
  PaintBox[2]->hide();
  PaintBox[3]->hide();
  ResidusStudentCB->hide();
  Tmodele* m1 = Modele(1);
  Tpage* page = c.pageCouranteP();
  TgrapheVex& g = *Graphes[3];
  // Cleared first, so that each early return below leaves the graph marked as having nothing to
  // draw.
  g.grapheOK = false;
  if (!m1 || !m1->ResiduStat->StatOK || !page) return;
  g.grapheOK = c.Variab.Nbre > 1 && c.NbrePages >= 1 && page->ModeleCalcule && etatModele.contient(ModeleDefini) &&
               etatModele.contient(ModeleConstruit);
  if (!g.grapheOK) return;
  ResidusStudentCB->show();
  PaintBox[3]->show();
  g.OptionGraphe = {};
  g.superposePage = false;
  g.raz();
  // Set again after raz(), so the graph is marked as drawable whatever the reset did to the flag.
  g.grapheOK = true;
  g.Dessins.Clear();
  const bool student = ResidusStudentCB->isChecked();
  // Uncertainties go with plain residuals only; they are not drawn once the residuals are
  // studentised.
  const bool incert = reglagesGraphe().traceIncertitudes && !student;
  Tgrandeur* gx = grandeur(m1->indexX);
  Tgrandeur* gy = grandeur(m1->indexY);
  const TVecteur* x = Colonne(*page, m1->indexX);
  if (!gx || !gy || !x) return;
  // the rows of model 1, then those of model 2, each within its own statistics
  TVecteur X, Y, dX, dY;
  for (int m = 1; m <= std::min(c.NbreModele, 2); ++m) {
    const Tmodele* mod = Modele(m);
    if (!mod || !mod->ResiduStat->StatOK) continue;
    const TcalculStatistiqueResidu& s = *mod->ResiduStat;
    const TVecteur& r = student ? s.ResidusStudent : s.Residus;
    const int debut = std::max(page->Debut[m], 0);
    const int fin = std::min(page->Fin[m], page->nmes() - 1);
    // The shortest of three lengths wins: rows 5 to 20 make 16, but with 14 residuals only 14
    // points are taken. An empty row range gives n <= 0 and adds nothing.
    const int n = std::min({fin - debut + 1, s.Nbre(), static_cast<int>(r.size())});
    for (int j = 0; j < n; ++j) {
      // Residuals are numbered from the model's first row, so residual 0 belongs to row debut, not
      // to row 0 of the page.
      const int ligne = debut + j;
      if (static_cast<size_t>(ligne) >= x->size()) break;
      X.push_back((*x)[ligne]);
      Y.push_back(r[j]);
      if (incert && m == 1) {
        const TVecteur* ux = page->IncertVar[m1->indexX].get();
        const TVecteur* uy = page->IncertVar[m1->indexY].get();
        // an uncertainty column not made yet is missing at every row
        auto lue = [&](const TVecteur* u, TcodeGrandeur k) {
          if (u) return static_cast<size_t>(ligne) < u->size() ? (*u)[ligne] : 0.0;
          return k >= 0 && k < NbreSlots && page->ValeurVar[k] ? NaN : 0.0;
        };
        dX.push_back(lue(ux, m1->indexX));
        dY.push_back(lue(uy, m1->indexY));
      }
    }
  }
  const int N = static_cast<int>(X.size());
  TCourbe* courbe = g.AjouteCourbe(nullptr, nullptr, 1, N, gx, gy, c.pageCourante);
  // The largest distance from zero, error bars included: residuals of 2 and -3 with an uncertainty
  // of 0.5 give 3.5. It must be computed before Y and dY are moved away. Without any valid
  // residual the result is infinite.
  const double ecartMax = [&] {
    double mini = INFINITY, maxi = -INFINITY;
    for (int i = 0; i < N; ++i) {
      if (!isReelValide(Y[i])) continue;
      const double u = incert && i < static_cast<int>(dY.size()) && isReelValide(dY[i]) ? dY[i] : 0;
      mini = std::min(mini, Y[i] - u);
      maxi = std::max(maxi, Y[i] + u);
    }
    return std::max(std::fabs(mini), std::fabs(maxi));
  }();
  courbe->Possede(std::move(X), std::move(Y));
  if (incert && !dX.empty()) {
    // uncertainties of model 1's rows; those of model 2's rows are none
    dX.resize(N, 0.0);
    dY.resize(N, 0.0);
    courbe->PossedeIncert(std::move(dX), std::move(dY));
  }
  courbe->DebutC = 0;
  courbe->finC = N - 1;
  courbe->setStyle(couleurs::rouge, psSolid, mCroix);
  courbe->trace = {trResidus};
  // the engine takes a curve of residuals for the axis title and draws its points from a companion on the same
  // values
  TCourbe* points = g.AjouteCourbe(courbe->valX, courbe->valY, 1, N, gx, gy, c.pageCourante);
  points->incertX = courbe->incertX;
  points->incertY = courbe->incertY;
  points->setStyle(couleurs::rouge, psSolid, mCroix);
  points->trace = {trPoint};
  const TgrapheVex& g1 = *Graphes[1];
  // Copying the whole abscissa world of graph 1 keeps the residuals lined up under the data. The
  // copy also brings that graph's axis, hence the assignment that follows.
  g.monde[0] = g1.monde[0];
  g.monde[0].Axe = gx;
  g.monde[1].Axe = gy;
  g.monde[1].Graduation = gLin;
  // The infinite result obtained when there is no valid residual is replaced by 1, so the scale
  // stays usable.
  double maxi = std::isfinite(ecartMax) ? ecartMax : 1;
  if (student) {
    const double t95 = m1->ResiduStat->t95;
    // The margin keeps both threshold lines inside the frame: with t95 = 2 the scale reaches at
    // least 2.2, even if all residuals are smaller.
    maxi = std::max(maxi, 1.1 * t95);
    for (double niveau : {-t95, t95}) {
      TCourbe* l = g.AjouteCourbe(nullptr, nullptr, 1, 2, gx, gy, c.pageCourante);
      // Two points are enough for a horizontal line across the full width of the graph.
      l->Possede({g1.monde[0].mini, g1.monde[0].maxi}, {niveau, niveau});
      l->setStyle(couleurs::marine, psSolid, mCroix);
      l->trace = {trLigne};
      auto* texte = new Tdessin(&g);
      texte->Texte = {Txt95};
      texte->isOpaque = true;
      texte->couleurFond = g.hote().CouleurFenetre();
      texte->x1 = texte->x2 = (g1.monde[0].mini + g1.monde[0].maxi) / 3;
      texte->y1 = texte->y2 = niveau;
      texte->iMonde = 1;
      texte->pen.couleur = couleurs::marine;
      texte->MotifTexte = mtNone;
      texte->Deplacable = false;
      g.Dessins.Add(texte);
    }
  }
  // Residuals that are all exactly zero would give a scale of zero height.
  if (maxi <= 0) maxi = 1;
  // The scale is symmetric so that the zero residual stays at mid-height.
  g.monde[1].mini = -maxi;
  g.monde[1].maxi = maxi;
  g.withResidusStudent = student;
  g.monde[0].defini = true;
  g.monde[1].defini = true;
  g.monde[1].minDefaut = -maxi;
  g.monde[1].maxDefaut = maxi;
  g.monde[0].minDefaut = g1.monde[0].mini;
  g.monde[0].maxDefaut = g1.monde[0].maxi;
  g.modif = {};
}
