/*
 * Fits the parameters of one page by least squares. Prepare builds one Suivi per model; Evalue
 * then computes values and derivatives at the page's current parameters, and accumule turns them
 * into the residual sums and the normal equations A_ and B_. tests compares the sums with the
 * previous ones and sets converge and diverge, which GaussNewton and LevenbergMarquardt read to
 * accept, shorten or undo the step that calculPas solved and applique wrote into the page. Prepare
 * must have succeeded and Evalue have run before either loop starts, because both begin by
 * factorising A_. After parameters are changed or restored, the sums stay those of the old point
 * until Evalue runs again.
 */
#include "fit/MoteurAjustement.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/Reglages.h"
#include "base/Services.h"
#include "data/TableGrandeurs.h"
#include "fit/MessagesModele.h"
#include "fit/Modelisation.h"
#include "fit/OptionsModele.h"
#include "formula/Compilation.h"
#include "formula/Evaluation.h"
#include "data/Liaison.h"
#include "formula/Modele.h"
#include "numeric/TablesStat.h"

namespace {
// Rows are handled in blocks of this size, and the work buffers are sized by it, so a block passed
// to accumule must not be longer.
constexpr int Bloc = TProgramme::TailleBloc;

// May be null, hence the tests of the callers before they read the unit coefficient or the current
// value.
Tgrandeur* parametre(int p) { return ctx().parametres[ParamNormal - ParamGlb][p].get(); }

// Null for a code outside the slots, such as a negative one, and for an empty slot; lit and
// accumule accept that null.
const TVecteur* colonne(const std::array<Pcolonne, NbreSlots>& cols, TcodeGrandeur code) {
  return code >= 0 && code < NbreSlots ? cols[code].get() : nullptr;
}

// A missing column or a row past its end reads as NaN, so that the finite tests further on treat
// it like an undefined measurement.
double lit(const TVecteur* v, int i) {
  return v && i >= 0 && static_cast<size_t>(i) < v->size() ? (*v)[i] : NaN;
}

// Σ a·b over n rows with eight partial sums: one running sum waits on each addition, eight fill the pipeline and
// vectorise.
double ProduitScalaire(const double* a, const double* b, int n) {
  // With n = 19, two passes cover rows 0 to 15 and the remaining rows 16 to 18 go into reste.
  double s[8] = {};
  int l = 0;
  for (; l + 8 <= n; l += 8)
    for (int u = 0; u < 8; ++u) s[u] += a[l + u] * b[l + u];
  double reste = 0;
  for (; l < n; ++l) reste += a[l] * b[l];
  return ((s[0] + s[1]) + (s[2] + s[3])) + ((s[4] + s[5]) + (s[6] + s[7])) + reste;
}
}  // namespace

// One model of the fit: its rows, its program, its sums.
struct TMoteurAjustement::Suivi {
  int m = 0;
  Tmodele* mod = nullptr;
  int debut = 0, fin = -1;
  std::vector<uint8_t> actif;  // rows debut..fin
  const TVecteur *y = nullptr, *uy = nullptr, *ux = nullptr;
  double coeffX = 1;
  // Kept in ascending order by Prepare, which scans the positions from 0 up.
  std::vector<int> J;  // positions in P of the parameters whose derivative is computed
  // S is the unweighted sum of squared residuals at the point just evaluated, Sold the one of the
  // point the step started from; chi2 and chi2old pair the same way. w is the model's weight in a
  // joint fit and stays 1 otherwise.
  double S = 0, Sold = 0, chi2 = 0, chi2old = 0, w = 1;
  // explicit and implicit models: the model, its derivatives and its derivative by x as one program
  TProgramme programme;
  bool parLignes = false, avecDx = false;
  int kValeur = 0, kDx = 0;
  // Indexed by position in P_, not by rank in J, as are the derivative pointers given to accumule.
  std::array<int, MaxParam> kDer{};
  // differential models: the sensitivity columns of every parameter
  std::array<TVecteur, MaxParam + 1> sensibilite;
};

// Selects the parameters to move: every normal parameter in a joint fit, else those at least one
// of the given models depends on. P_ maps a matrix index to a parameter number, which starts at 1.
// Column j of g_ begins at j * Bloc.
TMoteurAjustement::TMoteurAjustement(TModelisation& modelisation, Tpage& page, std::vector<int> modeles, bool joint,
                                     bool erreursVisibles)
    : mod_(modelisation), page_(page), modeles_(std::move(modeles)), joint_(joint), visibles_(erreursVisibles) {
  auto& c = ctx();
  const int np = std::clamp(c.NbreParamNormal(), 0, MaxParam);
  for (int p = 1; p <= np; ++p) {
    bool propre = joint_;
    for (int m : modeles_) propre = propre || c.fonctionTheorique[m]->depend.test(CodeParam(ParamNormal, p));
    if (propre) P_.push_back(p);
  }
  n_ = static_cast<int>(P_.size());
  r_.resize(Bloc);
  w_.resize(Bloc);
  wr_.resize(Bloc);
  fin_.resize(Bloc);
  g_.resize(static_cast<size_t>(Bloc) * MaxParam);
  wg_.resize(static_cast<size_t>(Bloc) * MaxParam);
}

TMoteurAjustement::~TMoteurAjustement() = default;

double TMoteurAjustement::S(int m) const {
  for (const auto& s : suivis_)
    if (s->m == m) return s->S;
  return NaN;
}

TMoteurAjustement::Suivi* TMoteurAjustement::suivi(int m) {
  for (auto& s : suivis_)
    if (s->m == m) return s.get();
  return nullptr;
}

void TMoteurAjustement::erreur(const std::string& message) {
  if (visibles_) AfficheErreur(message);
}

// Sets up the per-model state and the page's interval. False means no fit can start: too few
// usable points, or data that are all practically zero, the latter told apart by donneesNulles_.
bool TMoteurAjustement::Prepare() {
  auto& c = ctx();
  auto& opt = optionsModele();
  const bool si = reglages().UniteSI;
  suivis_.clear();
  chi2Actif_ = opt.AvecChi2;
  // The weighting is shared by all the models of the fit, so one model that does not permit chi2
  // switches the option off for the others too, and the menus have to follow.
  for (int m : modeles_) chi2Actif_ = chi2Actif_ && chi2Permis(*c.fonctionTheorique[m]);
  if (opt.AvecChi2 && !chi2Actif_) {
    opt.AvecChi2 = false;
    mod_.hote().MajMenusModele();
  }
  page_.chi2Actif = chi2Actif_;
  const int nmes = page_.nmes();
  for (int m : modeles_) {
    // Allocated on its own so that its address stays fixed when suivis_ grows: sens_ keeps
    // pointers to the sensibilite columns inside it.
    auto s = std::make_unique<Suivi>();
    Tmodele& mod = *c.fonctionTheorique[m];
    s->m = m;
    s->mod = &mod;
    // References on purpose: a reversed or overlong interval is put right on the page itself. With
    // no measurement, fin is clamped to -1 and debut to 0, so N is 0 and the fit is refused.
    int& debut = page_.Debut[m];
    int& fin = page_.Fin[m];
    if (fin < debut) std::swap(debut, fin);
    debut = std::clamp(debut, 0, std::max(nmes - 1, 0));
    fin = std::clamp(fin, -1, nmes - 1);
    s->debut = debut;
    s->fin = fin;
    const int N = fin - debut + 1;
    if (N < mod.NbreParamModele || N < 1) {
      AfficheErreur(MsgNbreValeurs);
      return false;
    }
    s->y = colonne(page_.ValeurVar, mod.indexY);
    s->uy = colonne(page_.IncertVar, mod.indexY);
    s->ux = colonne(page_.IncertVar, mod.indexX);
    const Tgrandeur* y = mod.addrY;
    mod.CoeffSI = si && y && y->fonct->genreC == g_experimentale ? y->coeffSI : 1;
    const Tgrandeur* x = mod.indexX >= 0 && mod.indexX < NbreSlots ? grandeur(mod.indexX) : nullptr;
    s->coeffX = si && x ? x->coeffSI : 1;
    // Ends up as the degrees of freedom: 10 rows, 3 parameters and 2 inactive rows give 10 - 3 - 2
    // = 5. An exact fit, 3 rows for 3 parameters, counts as 1 to keep the later divisions by it
    // defined; one inactive row then brings it to 0 and the fit is refused.
    mod.NbrePointsModele = N - mod.NbreParamModele;
    if (mod.NbrePointsModele == 0) mod.NbrePointsModele = 1;
    mod.SommeCarreY = 0;
    s->actif.assign(static_cast<size_t>(N), 0);
    for (int i = debut; i <= fin; ++i) {
      if (PointActifModele(page_, mod, i)) {
        s->actif[i - debut] = 1;
        const double v = lit(s->y, i);
        mod.SommeCarreY += v * v;
      } else {
        --mod.NbrePointsModele;
      }
    }
    if (mod.NbrePointsModele < 1) {
      AfficheErreur(MsgNbreValeurs);
      return false;
    }
    // The loop summed the stored values, whereas residuals are formed on values times CoeffSI, so
    // the reference sum needs the square of that coefficient.
    mod.SommeCarreY *= mod.CoeffSI * mod.CoeffSI;
    // There is no previous point yet: these wide bounds stand in for it, so that the first
    // evaluation counts as a divergence only when it is very far from the data.
    s->Sold = 2 * mod.SommeCarreY;
    s->chi2old = 100.0 * mod.NbrePointsModele;
    if (joint_) mod.sigmaY = NaN;
    auto& vdx = mod_.ValeurDeriveeX[m];
    if (vdx.size() < static_cast<size_t>(nmes)) vdx.assign(static_cast<size_t>(nmes), 0);
    TVecteur& T = page_.ValeurTheorique[m];
    if (T.size() < static_cast<size_t>(nmes)) T.resize(static_cast<size_t>(nmes), NaN);
    const bool differentiel = mod.genreC == g_diff1 || mod.genreC == g_diff2;
    // A differential model takes every fitted parameter, even one it does not mention, since the
    // equations integrated with it can carry that parameter's influence into its solution.
    for (int j = 0; j < n_; ++j)
      if (differentiel || mod.depend.test(CodeParam(ParamNormal, P_[j]))) s->J.push_back(j);
    if (mod.genreC == g_fonction || mod.genreC == g_equation) {
      // the model, its derivatives and its derivative by x as one program, over the columns it reads
      TProgramme& p = s->programme;
      // Binds just the variables the model depends on. The scale factor given here makes the
      // program work in the same units as the residuals.
      for (int k = 0; k < c.NbGrandeurs; ++k) {
        const Tgrandeur* g = grandeur(k);
        if (!mod.depend.test(k) || !g || g->genreG != Variable) continue;
        p.Colonne(g, colonne(page_.ValeurVar, k), colonne(page_.IncertVar, k),
                  si && g->fonct->genreC == g_experimentale ? g->coeffSI : 1);
      }
      if (Tgrandeur* indice = grandeur(cIndice)) p.IndiceLigne(indice);
      s->kValeur = p.Ajoute(mod.calcul);
      for (int j : s->J) s->kDer[j] = p.Ajoute(mod_.derf[m][P_[j]]);
      s->avecDx = chi2Actif_ && mod.fchi2;
      if (s->avecDx) s->kDx = p.Ajoute(mod.fchi2);
      s->parLignes = p.ParLignes();
    } else if (differentiel) {
      for (int p = 1; p <= std::clamp(c.NbreParamNormal(), 0, MaxParam); ++p) {
        s->sensibilite[p].assign(static_cast<size_t>(fin + 1), NaN);
        sens_[m].equation[p] = mod_.derf[m][p];
        sens_[m].colonne[p] = &s->sensibilite[p];
      }
    }
    suivis_.push_back(std::move(s));
  }
  // Balances models of different magnitude: with sums of squares 100 for the first and 4 for the
  // second, the second gets w = 25, so equal relative deviations count equally. Chi2 weights
  // already do this row by row.
  if (joint_)
    for (auto& s : suivis_)
      s->w = chi2Actif_ ? 1 : suivis_.front()->mod->SommeCarreY / s->mod->SommeCarreY;
  for (int p : P_) page_.incertParam[p] = NaN;
  const double scy = suivis_.empty() ? 0 : suivis_.front()->mod->SommeCarreY;
  // Written as a negated comparison so that a NaN sum is not taken for zero data. With 100 rows
  // the threshold is 1e-20.
  donneesNulles_ = !(scy > nmes * 1e-22 || std::isnan(scy));
  return !donneesNulles_;
}

// Recomputes everything at the page's current parameters: values, sums, normal equations, then the
// flags. Errors, exceptions included, end up in erreurCalcul or erreurParam with a message instead
// of leaving the method.
void TMoteurAjustement::Evalue() {
  auto& c = ctx();
  AffecteConstParam(page_);
  AffecteVariableP(page_, false);
  mod_.erreurCalcul = mod_.erreurParam = false;
  for (auto& s : suivis_) {
    s->S = s->chi2 = 0;
    s->mod->ErreurModele = false;
    s->mod->PosErreurModele = -1;
  }
  // accumule adds to these block after block and model after model, so they have to start from
  // zero at each evaluation.
  for (auto& l : A_) l.fill(0);
  B_.fill(0);
  Sp_ = 0;
  for (int p : P_) {
    const Tgrandeur* g = parametre(p);
    if (!std::isfinite(page_.ValeurParam[0][p]) || !g || !std::isfinite(g->valeurCourante)) mod_.erreurParam = true;
  }
  // The models are skipped and their sums stay 0, which tests() reads as a perfect fit. Callers
  // must therefore look at the two error flags and not at converge alone.
  if (mod_.erreurParam) {
    c.MessageErreurCalcul = MsgErreurCalcul;
  } else {
    try {
      bool differentiels = false;
      for (auto& s : suivis_) {
        if (mod_.erreurCalcul) break;
        switch (s->mod->genreC) {
          case g_fonction:
          case g_equation: evalueExplicite(*s); break;
          case g_diff1:
          case g_diff2: differentiels = true; break;
          default:
            // recurrences have no derivative here
            mod_.erreurCalcul = true;
            c.MessageErreurCalcul = MsgErreurCalcul;
            break;
        }
      }
      // Once, after the loop, because one integration serves all the differential models together.
      if (differentiels && !mod_.erreurCalcul) evalueDifferentiels();
    } catch (const std::exception& e) {
      mod_.erreurCalcul = true;
      c.MessageErreurCalcul = e.what();
    }
  }
  tests();
}

// Runs the compiled program block by block and hands each block to accumule. Programs that cannot
// run over a block go row by row; there, inactive rows are not computed and their derivative cells
// keep old contents, which accumule must ignore.
void TMoteurAjustement::evalueExplicite(Suivi& s) {
  auto& c = ctx();
  const int nJ = static_cast<int>(s.J.size());
  std::array<const double*, MaxParam> g{};
  std::vector<double>& tampon = g_;  // row-by-row results
  double v[Bloc], dx[Bloc];
  for (int debut = s.debut; debut <= s.fin; debut += Bloc) {
    const int n = std::min(Bloc, s.fin - debut + 1);
    if (s.parLignes) {
      s.programme.ExecuteLignes(0, debut, n);
      const double* pv = s.programme.ResultatLignes(s.kValeur);
      std::copy(pv, pv + n, v);
      // Entries of parameters outside J stay null; accumule goes through J and does not touch
      // them.
      for (int k = 0; k < nJ; ++k) g[s.J[k]] = s.programme.ResultatLignes(s.kDer[s.J[k]]);
      if (s.avecDx) std::copy_n(s.programme.ResultatLignes(s.kDx), n, dx);
    } else {
      for (int l = 0; l < n; ++l) {
        if (!s.actif[debut + l - s.debut]) {
          v[l] = 0;
          continue;
        }
        AffecteValeurLigne(debut + l);
        s.programme.Execute();
        v[l] = s.programme.Resultat(s.kValeur);
        for (int k = 0; k < nJ; ++k) tampon[static_cast<size_t>(s.J[k]) * Bloc + l] = s.programme.Resultat(s.kDer[s.J[k]]);
        if (s.avecDx) dx[l] = s.programme.Resultat(s.kDx);
      }
      for (int k = 0; k < nJ; ++k) g[s.J[k]] = &tampon[static_cast<size_t>(s.J[k]) * Bloc];
    }
    // A zero slope removes the abscissa's uncertainty from the weights.
    if (!s.avecDx) std::fill_n(dx, n, 0.0);
    if (!accumule(s, debut, n, v, g.data(), dx)) return;
  }
  (void)c;
}

void TMoteurAjustement::evalueDifferentiels() {
  auto& c = ctx();
  // a system is integrated together, over model 1's interval
  int m1 = 5, m2 = 0;
  for (auto& s : suivis_) m1 = std::min(m1, s->m), m2 = std::max(m2, s->m);
  if (mod_.IsModeleSysteme) {
    m1 = 1;
    m2 = c.NbreModele;
  }
  std::array<TVecteur, MaxParam + 1> vides;
  for (int m = m1; m <= m2; ++m) {
    Tmodele& mod = *c.fonctionTheorique[m];
    // The integration covers one interval for all, so the first model's bounds replace those of
    // the others on the page.
    if (m > m1) {
      page_.Debut[m] = page_.Debut[m1];
      page_.Fin[m] = page_.Fin[m1];
    }
    if (mod.genreC == g_diff2 && mod.indexYp >= 0 && mod.indexYp < NbreSlots && page_.ValeurVar[mod.indexYp])
      page_.GenereLisseP(mod.indexYp);
    if (!suivi(m)) {  // integrated with the fit's models without being fitted: its own sensitivity columns
      for (int p = 1; p <= std::clamp(c.NbreParamNormal(), 0, MaxParam); ++p) {
        sens_[m].equation[p] = mod_.derf[m][p];
        sens_[m].colonne[p] = nullptr;
      }
    }
  }
  (void)vides;
  const bool ordre2 = c.fonctionTheorique[m1]->genreC == g_diff2;
  try {
    if (ordre2) IntegreEquaDiff2Sens(sens_, m1, m2);
    else IntegreEquaDiff1Sens(sens_, m1, m2);
  } catch (const std::exception& e) {
    mod_.erreurCalcul = true;
    c.MessageErreurCalcul = e.what();
    return;
  }
  std::array<const double*, MaxParam> g{};
  double v[Bloc], dx[Bloc] = {};
  for (auto& s : suivis_) {
    const TVecteur& T = page_.ValeurTheorique[s->m];
    const double coeff = s->mod->CoeffSI;
    for (int debut = s->debut; debut <= s->fin; debut += Bloc) {
      const int n = std::min(Bloc, s->fin - debut + 1);
      // The integrated curve is stored in the quantity's own unit; the residuals need it in the
      // fit's unit, and accumule divides by the same coefficient when it stores the value back.
      for (int l = 0; l < n; ++l) v[l] = lit(&T, debut + l) * coeff;
      for (int j : s->J) {
        const TVecteur& col = s->sensibilite[P_[j]];
        double* t = &g_[static_cast<size_t>(j) * Bloc];
        for (int l = 0; l < n; ++l) t[l] = lit(&col, debut + l);
        g[j] = t;
      }
      if (!accumule(*s, debut, n, v, g.data(), dx)) return;
    }
  }
}

// Adds one block to the sums: residual = model - data, B_ += w·r·∂f and A_ += w·∂f·∂f. A row left
// out has r = w = 0. Returns false at the second non-finite row of the model, in which case the
// sums are incomplete and the caller must stop.
bool TMoteurAjustement::accumule(Suivi& s, int debut, int n, const double* v, const double* const* g,
                                 const double* dx) {
  auto& c = ctx();
  Tmodele& mod = *s.mod;
  TVecteur& T = page_.ValeurTheorique[s.m];
  TVecteur& vdx = mod_.ValeurDeriveeX[s.m];
  const double coeff = mod.CoeffSI;
  const double* r0 = s.y ? s.y->data() : nullptr;
  const size_t ny = s.y ? s.y->size() : 0;
  const int nJ = static_cast<int>(s.J.size());
  double* r = r_.data();
  double* w = w_.data();
  // x - x is 0 for a finite x: fin[l] is 0 when the value and every derivative of row l are finite
  double* fin = fin_.data();
  // Infinity minus itself and NaN minus itself are both NaN, which survives the additions and
  // differs from 0. Compiler options that assume finite arithmetic would fold this to 0 and
  // disable the check.
  for (int l = 0; l < n; ++l) fin[l] = v[l] - v[l];
  for (int k = 0; k < nJ; ++k) {
    const double* a = g[s.J[k]];
    for (int l = 0; l < n; ++l) fin[l] += a[l] - a[l];
  }
  bool propre = !chi2Actif_ && r0 && static_cast<size_t>(debut) + n <= ny &&
                std::find(&s.actif[debut - s.debut], &s.actif[debut - s.debut] + n, 0) == &s.actif[debut - s.debut] + n;
  for (int l = 0; l < n && propre; ++l) propre = fin[l] == 0;
  if (propre) {
    // every row active and finite, no weights to compute: the common block, without a branch per row
    double* t = T.data() + debut;
    const double* y = r0 + debut;
    if (coeff != 1)
      for (int l = 0; l < n; ++l) t[l] = v[l] / coeff;
    else
      std::copy_n(v, n, t);
    std::fill_n(vdx.data() + debut, n, 0.0);
    for (int l = 0; l < n; ++l) r[l] = v[l] - y[l] * coeff;
    std::fill_n(w, n, s.w);
  } else {
    for (int l = 0; l < n; ++l) {
      const int i = debut + l;
      r[l] = 0;
      w[l] = 0;
      // The stored model value of an inactive row is left as it was.
      if (!s.actif[i - s.debut]) continue;
      // an infinite value is no more a model value than NaN
      if (fin[l] != 0) {
        // one bad point is left out and reported; a second one fails the evaluation
        if (mod.ErreurModele) {
          mod_.erreurCalcul = true;
          c.MessageErreurCalcul = MsgErreurCalcul;
          return false;
        }
        mod.ErreurModele = true;
        mod.PosErreurModele = i;
        c.MessageErreurCalcul = MsgErreurCalcul;
        continue;
      }
      T[i] = coeff != 1 ? v[l] / coeff : v[l];
      const double d = chi2Actif_ && std::isfinite(dx[l]) ? dx[l] : 0;
      vdx[i] = d;
      const double yi = (static_cast<size_t>(i) < ny ? r0[i] : NaN) * coeff;
      const double res = v[l] - yi;
      double poids = s.w;
      if (chi2Actif_) {
        double sy = lit(s.uy, i) * coeff;
        if (!std::isfinite(sy)) sy = 0;
        // The abscissa's uncertainty is carried to the ordinate through the slope. With sy = 0.3,
        // ux = 0.1, slope 4 and coeffX 1, sx is 0.4 and the weight 1 / (0.09 + 0.16) = 4.
        double sx = lit(s.ux, i) * d * s.coeffX;
        if (!std::isfinite(sx)) sx = 0;
        poids = 1 / (sy * sy + sx * sx);
        if (!std::isfinite(poids)) {
          // Without any usable uncertainty, a thousandth of the value is assumed: y = 2 gives 1e6
          // / 4 = 250000. For y = 0 the weight becomes 0: the row leaves the normal equations but
          // its residual still counts in S.
          poids = 1e6 / (yi * yi);
          if (!std::isfinite(poids)) poids = 0;
        }
      }
      r[l] = res;
      w[l] = poids;
    }
  }
  // rows left out have r = 0
  const double carres = ProduitScalaire(r, r, n);
  s.S += carres;
  // The normal equations over the block (only the lower triangle), as dot products of weighted columns. Rows left
  // out weigh 0 but may hold NaN derivatives: clean copies (the diff. columns were copied into g_ already). In the
  // per-model fit without chi2 every other weight is 1, and 1·x is x: nothing to weigh.
  const bool unite = !chi2Actif_ && s.w == 1;
  // With unit weights wr is r itself, not a copy, so nothing below may write through it.
  double* wr = unite ? r : wr_.data();
  int exclus = 0;
  for (int l = 0; l < n; ++l) exclus += w[l] == 0;
  if (!unite)
    for (int l = 0; l < n; ++l) wr[l] = w[l] * r[l];
  const double sp = unite ? carres : ProduitScalaire(wr, r, n);
  Sp_ += sp;
  if (chi2Actif_) s.chi2 += sp;
  std::array<const double*, MaxParam> gj{}, wg{};
  for (int k = 0; k < nJ; ++k) {
    const int j = s.J[k];
    const double* a = g[j];
    if (exclus > 0) {
      // t may be the very column a points to; this works because each cell is read before it is
      // written.
      double* t = &g_[static_cast<size_t>(j) * Bloc];
      for (int l = 0; l < n; ++l) {
        const double x = a[l];
        t[l] = w[l] == 0 ? 0 : x;
      }
      a = t;
    }
    gj[k] = wg[k] = a;
    if (!unite) {
      double* u = &wg_[static_cast<size_t>(k) * Bloc];
      for (int l = 0; l < n; ++l) u[l] = w[l] * a[l];
      wg[k] = u;
    }
  }
  for (int k = 0; k < nJ; ++k) {
    const int J1 = s.J[k];
    B_[J1] += ProduitScalaire(wr, gj[k], n);
    for (int q = 0; q <= k; ++q) {
      const int J2 = s.J[q];
      // The max and min keep the entry in the lower triangle, the half that factorise and
      // calculPas read.
      A_[std::max(J1, J2)][std::min(J1, J2)] += ProduitScalaire(wg[k], gj[q], n);
    }
  }
  return true;
}

// Compares the new sums with those of the point the step left. converge requires every model to
// agree, while a single model is enough for diverge. The 1e-7 margin keeps rounding noise from
// passing for a rise.
void TMoteurAjustement::tests() {
  converge = true;
  diverge = false;
  bool indefini = false;
  for (auto& s : suivis_) {
    Tmodele& mod = *s->mod;
    const double npm = mod.NbrePointsModele;
    page_.PrecisionModele[s->m] = std::sqrt(s->S / mod.SommeCarreY);
    page_.Chi2[s->m] = s->chi2;
    double d;
    if (chi2Actif_) {
      mod.chi2Relatif = s->chi2 / npm;
      d = s->chi2 - s->chi2old;
      const double ref = joint_ ? 0.001 * npm : 0.001 * s->chi2old;
      converge = converge && (std::fabs(d) < ref || s->chi2 < 0.1 * npm);
      diverge = diverge || d > 1e-7 * s->chi2;
    } else {
      mod.sigmaY = std::sqrt(s->S / npm);
      d = s->S - s->Sold;
      diverge = diverge || d > 1e-7 * s->S;
      // From Sold = 10 to S = 9.995 the change 0.005 is below 0.01, so the model counts as
      // converged; a relative deviation under 0.001 is enough too.
      converge = converge && (std::fabs(d) < 0.001 * s->Sold || page_.PrecisionModele[s->m] < 0.001);
    }
    if (std::isnan(d)) indefini = true;
    if (std::isinf(d)) diverge = true;  // an overflowing sum never counts as a descent
  }
  // NaN fails every comparison above and would pass for a normal descent. Raising both flags makes
  // the loops reject the step.
  if (indefini) diverge = converge = true;
}

// Cholesky factorisation A = UᵀU, with the diagonal first multiplied by 1 + lambda, followed by
// the inverse into C. Frozen parameters are reported in gele and get zero rows and columns in C,
// hence a zero step; the return value carries no information.
bool TMoteurAjustement::factorise(double lambda, Matrice& C, std::array<bool, MaxParam>& gele) const {
  const int n = n_;
  Matrice U{};
  gele.fill(false);
  for (int j = 0; j < n; ++j) {
    const double diag = (1 + lambda) * A_[j][j];
    double s = diag;
    // Two identical columns, A = [4 4; 4 4], give U00 = 2 and U01 = 2, then a second pivot of 4 -
    // 4 = 0: the second parameter is frozen. The negated test below also catches a NaN pivot.
    for (int k = 0; k < j; ++k) s -= U[k][j] * U[k][j];
    // a pivot that lost every digit to the columns before it: that parameter is frozen for this step
    if (!(s > 1e-14 * diag) || !std::isfinite(s)) {
      gele[j] = true;
      for (int i = 0; i < n; ++i) U[j][i] = U[i][j] = 0;
      continue;
    }
    U[j][j] = std::sqrt(s);
    for (int i = j + 1; i < n; ++i) {
      double t = A_[i][j];
      for (int k = 0; k < j; ++k) t -= U[k][j] * U[k][i];
      U[j][i] = t / U[j][j];
    }
  }
  // the inverse, column by column: Uᵀz = e_p, then Ux = z
  for (int p = 0; p < n; ++p) {
    std::array<double, MaxParam> z{};
    for (int i = 0; i < n; ++i) {
      if (U[i][i] == 0) continue;
      double t = i == p ? 1 : 0;
      for (int k = 0; k < i; ++k) t -= U[k][i] * z[k];
      z[i] = t / U[i][i];
    }
    for (int i = n - 1; i >= 0; --i) {
      if (U[i][i] == 0) {
        C[i][p] = 0;
        continue;
      }
      double t = z[i];
      for (int k = i + 1; k < n; ++k) t -= U[i][k] * C[k][p];
      C[i][p] = std::isfinite(t / U[i][i]) ? t / U[i][i] : 0;
    }
  }
  return true;
}

// Turns the diagonal of the undamped inverse into standard uncertainties. Chi2 weights already
// contain the measurement errors, so no scale is applied; otherwise the scatter of the residuals
// supplies it.
void TMoteurAjustement::incertitudes(const Matrice& C, const std::array<bool, MaxParam>& gele) {
  auto& c = ctx();
  const bool si = reglages().UniteSI;
  for (int j = 0; j < n_; ++j) {
    const int p = P_[j];
    const TcodeGrandeur code = CodeParam(ParamNormal, p);
    double s = 1;
    int nu = 0;
    double num = 0, den = 0;
    for (auto& su : suivis_) {
      const Tmodele& mod = *su->mod;
      if (!mod.depend.test(code) && joint_) continue;
      nu += mod.NbrePointsModele;
      // Pools the scatter of the models that use this parameter. With a single model of weight 1
      // the quotient reduces to its sigmaY.
      num += (mod.sigmaY * su->w) * (mod.sigmaY * su->w) * mod.NbrePointsModele;
      den += mod.NbrePointsModele * su->w;
    }
    if (!chi2Actif_) s = joint_ ? std::sqrt(num / den) : suivis_.front()->mod->sigmaY;
    double u = std::sqrt(C[j][j]) * s;
    // Kept in the fit's own units, before the conversions below, because stabilise divides the raw
    // steps by it.
    ecart_[j] = gele[j] ? NaN : u;
    const Tgrandeur* g = parametre(p);
    if (si && g) u /= g->coeffSI;
    // For a parameter fitted through its inverse q, p = 1/q gives dp = dq/q²: q = 4 and dq = 0.08
    // give 0.005.
    if (ctx().ParamInverse[p] && g) u /= g->valeurCourante * g->valeurCourante;
    if (gele[j] || !std::isfinite(u)) u = NaN;
    page_.incertParam[p] = u;
    page_.incert95Param[p] = StudentT95(nu) * u;
    if (chi2Actif_)
      for (int k = 0; k < n_; ++k) page_.CovarianceParam[p][P_[k]] = C[std::max(j, k)][std::min(j, k)];
  }
  (void)c;
}

// Uncertainties and the reference step come from the undamped matrix, whatever lambda is; Delta_
// then comes from the damped one. With avecPas false, only the uncertainties and the frozen set
// are refreshed.
void TMoteurAjustement::calculPas(double lambda, bool avecPas) {
  auto& c = ctx();
  Matrice C{};
  std::array<bool, MaxParam> gele{};
  factorise(0, C, gele);
  gele_ = gele;
  incertitudes(C, gele);
  if (!avecPas) return;
  // -C·B over the lower triangle of the symmetric C
  auto pas = [&](int j) {
    double d = 0;
    for (int k = 0; k < n_; ++k) d -= C[std::max(j, k)][std::min(j, k)] * B_[k];
    return d;
  };
  // Has to precede the damped factorisation, which overwrites C.
  for (int j = 0; j < n_; ++j) pasNonAmorti_[j] = pas(j);
  if (lambda != 0) factorise(lambda, C, gele);
  mod_.erreurCalcul = false;
  for (int j = 0; j < n_; ++j) {
    double d = pas(j);
    // An undefined component leaves its parameter in place and blanks its uncertainty, instead of
    // spoiling the whole step.
    if (!std::isfinite(d)) {
      page_.incertParam[P_[j]] = page_.incert95Param[P_[j]] = NaN;
      d = 0;
    } else if (std::fabs(d) > 1e36 && !mod_.erreurCalcul) {
      mod_.erreurCalcul = true;
      c.MessageErreurCalcul = MsgErreurCalcul;
    }
    Delta_[j] = d;
  }
}

// Writes depart plus the fraction f of the step. It starts from depart and not from the present
// values, so shorter fractions can be tried in turn without adding up. For an inverse parameter
// with coefficient 1, p = 0.5 and a step of 2 give 1 / (2 + 2) = 0.25.
void TMoteurAjustement::applique(const TableauParam& depart, double f) {
  const bool si = reglages().UniteSI;
  TableauParam& v = page_.ValeurParam[0];
  for (int j = 0; j < n_; ++j) {
    const int p = P_[j];
    const Tgrandeur* g = parametre(p);
    const double coeff = si && g ? g->coeffSI : 1;
    if (ctx().ParamInverse[p]) v[p] = 1 / (1 / depart[p] + f * Delta_[j] * coeff);  // the fit works on 1/(p·coeff)
    else v[p] = depart[p] + f * Delta_[j] / coeff;
  }
}

void TMoteurAjustement::restaure(const TableauParam& valeurs) {
  TableauParam& v = page_.ValeurParam[0];
  for (int p : P_) v[p] = valeurs[p];
}

void TMoteurAjustement::iteration(int it) {
  mod_.hote().Iteration(it);
  services().progression->Pompe();
}

// Reads A_ as the last Evalue left it; the loops call it before their first step to know what the
// data could not determine from the outset.
std::array<bool, MaxParam> TMoteurAjustement::geles() const {
  Matrice C{};
  std::array<bool, MaxParam> gele{};
  factorise(0, C, gele);
  return gele;
}

// A parameter that was determined at the start but is frozen at the end means the fit moved to
// where the data no longer fix it, so the starting values return. One frozen from the start is
// accepted. gele_ must come from a calculPas at the final point.
bool TMoteurAjustement::determine(const TableauParam& depart, const std::array<bool, MaxParam>& geleDepart) {
  bool perdu = false;
  for (int j = 0; j < n_; ++j) perdu = perdu || (gele_[j] && !geleDepart[j]);
  if (!perdu) return true;
  restaure(depart);
  Evalue();
  erreur(MsgDivergence);
  return false;
}

// Measures the undamped step in units of each parameter's uncertainty and keeps the largest. After
// 5e-4, a step of 2e-4 lets the loop go on, while 6e-4 ends it. Since precedent is overwritten,
// calling it twice at one point would compare a step with itself.
bool TMoteurAjustement::stabilise(double& precedent) const {
  // exact data: the sum is rounding, and so is the step computed from it
  bool arrondi = true;
  for (const auto& s : suivis_) arrondi = arrondi && s->S <= 1e-24 * s->mod->SommeCarreY;
  if (arrondi) return true;
  double pas = 0;
  for (int j = 0; j < n_; ++j)
    if (!gele_[j]) pas = std::max(pas, std::fabs(pasNonAmorti_[j]) / ecart_[j]);
  if (std::isnan(pas)) pas = INFINITY;
  // a slow descent goes on while its steps keep shrinking; below a thousandth of an uncertainty a step that no
  // longer shrinks is the rounding of an ill-conditioned matrix
  const bool fini = pas <= 1e-6 || (pas <= 1e-3 && pas >= precedent);
  precedent = pas;
  return fini;
}

// Takes the full undamped step once more and keeps it unless the sum rises or the model fails.
// Relies on pasNonAmorti_ and Sold belonging to the current point, as they do right after
// calculPas at the top of the loops.
void TMoteurAjustement::dernierPas() {
  const TableauParam avant = page_.ValeurParam[0];
  Delta_ = pasNonAmorti_;
  applique(avant, 1);
  Evalue();
  if (diverge || mod_.erreurCalcul || mod_.erreurParam) {
    restaure(avant);
    Evalue();
  }
  diverge = false;
  converge = true;
}

bool TMoteurAjustement::nonStabilise(const TableauParam& depart) {
  restaure(depart);
  Evalue();
  converge = false;
  erreur(MsgDivergence);
  return false;
}

// Full steps, halved while the sum rises. On failure the starting parameters are put back.
// restauration holds the last accepted point, but is written here only after a first success, so
// it must already contain the starting values on entry.
bool TMoteurAjustement::GaussNewton(bool derniere) {
  auto& c = ctx();
  int it = 0;
  double prevu = NaN, sommeDepart = NaN;
  const TableauParam depart = page_.ValeurParam[0];
  const auto geleDepart = geles();
  // The stop rules say when to look closer; the loop ends where the point has settled (see stabilise).
  bool examine = false;
  double pas = INFINITY;
  arret32 = false;
  do {
    ++it;
    // Taken before the trial step, so each halving is compared with the same accepted point.
    for (auto& s : suivis_) s->Sold = s->S, s->chi2old = s->chi2;
    calculPas(0);
    if (mod_.erreurCalcul) {
      erreur(std::string(MsgHorsDomaine) + " : " + c.MessageErreurCalcul);
      restaure(depart);
      return false;
    }
    if (examine && stabilise(pas)) {
      dernierPas();
      break;
    }
    if (it == 1) {
      prevu = 0;
      // The fall of the weighted sum that the linearised model promises for a full step, used to
      // recognise a start that is already at the minimum.
      for (int j = 0; j < n_; ++j) prevu -= B_[j] * Delta_[j];
      sommeDepart = Sp_;
    }
    const TableauParam avant = page_.ValeurParam[0];
    applique(avant, 1);
    Evalue();
    if (mod_.erreurParam) {
      erreur(std::string(MsgHorsDomaine) + " : " + c.MessageErreurCalcul);
      restaure(depart);
      return false;
    }
    int h = 0;
    double f = 1;
    // At most six halvings, so the shortest step tried is 1/64 of the full one.
    while ((diverge || mod_.erreurCalcul) && h < 6) {
      ++h;
      f /= 2;
      applique(avant, f);
      Evalue();
    }
    // a step that cannot be made to lower the sum: the last accepted point is the result when it meets the stop
    // rule (the start: when the step promised little) and has settled
    if (diverge && (converge || it <= 1)) {
      // With a starting sum of 50, a promised fall of 0.02 is under 0.05: the start itself is then
      // taken as the minimum, provided it has settled.
      const bool departMinimum = it > 1 || prevu < 0.001 * sommeDepart;
      if (departMinimum) {
        restaure(restauration);
        Evalue();
        calculPas(0);
        if (!stabilise(pas)) return nonStabilise(depart);
        diverge = false;
        converge = true;
        break;
      }
      diverge = true;
    }
    if (mod_.erreurCalcul || mod_.erreurParam || diverge) {
      const bool calcul = mod_.erreurCalcul || mod_.erreurParam;
      // Copied, like the flag above, before Evalue resets the flags and possibly replaces the
      // message.
      const std::string message = c.MessageErreurCalcul;
      restaure(depart);  // the points passed on the way are no result
      Evalue();
      erreur(calcul ? std::string(MsgHorsDomaine) + " : " + message : std::string(MsgDivergence));
      return false;
    }
    restauration = page_.ValeurParam[0];
    // The stop rule merely asks for a closer look in the next round. Clearing converge here makes
    // a loop that runs out of iterations end as not converged.
    examine = converge;
    converge = false;
    iteration(it);
  } while (it <= 32);
  arret32 = !converge;
  // Refreshes the uncertainties at the final point; they still belonged to the point before the
  // last step.
  calculPas(0, false);
  if (!determine(depart, geleDepart)) return false;
  if (arret32 && derniere) erreur(MsgArret32);
  return true;
}

// Each accepted step divides the damping by ten down to about 0.0001, and further once the stop
// rule has been met; each rejected one multiplies it by ten. This loop reads restauration without
// writing it, so it must hold the values to fall back on before the call.
bool TMoteurAjustement::LevenbergMarquardt(bool derniere) {
  auto& c = ctx();
  double lambda = 0.001;
  int it = 0;
  const TableauParam depart = page_.ValeurParam[0];
  const auto geleDepart = geles();
  bool examine = false, nouveau = true;
  double pas = INFINITY;
  arret32 = false;
  do {
    ++it;
    for (auto& s : suivis_) s->Sold = s->S, s->chi2old = s->chi2;
    calculPas(lambda);
    // judged by the undamped step: a damped one is short wherever the damping holds it back
    if (examine && nouveau && stabilise(pas)) {
      dernierPas();
      break;
    }
    const TableauParam avant = page_.ValeurParam[0];
    applique(avant, 1);
    Evalue();
    if (mod_.erreurParam) {
      erreur(std::string(MsgHorsDomaine) + " : " + c.MessageErreurCalcul);
      restaure(restauration);
      return false;
    }
    if (diverge || mod_.erreurCalcul) {
      restaure(avant);
      // From 0.001, seven raises in a row lead to about 10000; a further rejection there ends the
      // fit.
      if (lambda >= 10000) {
        restaure(restauration);
        Evalue();
        erreur(MsgDivergence);
        return false;
      }
      lambda *= 10;
      // The sums and matrices still describe the rejected point; the next round reads them as
      // those of the restored one.
      Evalue();
      ++it;
      // Prevents stabilise from judging the same point again, where the unchanged step would look
      // like one that has ceased to shrink.
      nouveau = false;
    } else {
      // near the minimum the damping fades out, or steps along the flat directions stay far too short to settle
      if (lambda > 0.0001 || examine) lambda = std::max(lambda / 10, 1e-15);
      examine = converge;
      nouveau = true;
    }
    converge = false;
    iteration(it);
  } while (it <= 32);
  if (diverge && !converge) {  // a sum that became undefined
    restaure(restauration);
    Evalue();
    erreur(MsgDivergence);
    return false;
  }
  arret32 = !converge;
  calculPas(0, false);
  if (!determine(depart, geleDepart)) return false;
  if (arret32 && derniere) erreur(MsgArret32);
  return true;
}
