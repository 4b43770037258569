#include "base/Vectoriel.h"
#include "calc/Recalcul.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "base/Avancement.h"
#include "base/Processeurs.h"
#include "base/Reglages.h"
#include "calc/CalculColonnes.h"
#include "calc/RecalculInterne.h"
#include "data/Contexte.h"
#include "data/Liaison.h"
#include "formula/Evaluation.h"
#include "formula/FonctionsGlb.h"
#include "formula/Incertitude.h"
#include "formula/Programme.h"
#include "signal/Derivees.h"

namespace recalcul {
// Evaluation keeping the message of a failure.
double Evalue(Pelement arbre) {
  try {
    return CalculAvecMessage(arbre);
  } catch (const std::exception& e) {
    ctx().MessageErreurCalcul = e.what();
    return NaN;
  }
}

TVecteur& Colonne(Tpage& page, Pcolonne& col) {
  if (!col) col = std::make_unique<TVecteur>();
  // through the page's allocation: the reserve's memory, huge pages, the tests' failing allocations
  if (const size_t n = static_cast<size_t>(page.NmesMax) + 1; col->size() < n) RedimensionneColonne(*col, n, NaN);
  return *col;
}

}  // namespace recalcul

using namespace recalcul;

namespace {
// The page a worker thread recomputes (nullptr on the calling thread). A worker reads the page's own columns, never
// the quantities' bindings, and writes nothing but the page; whatever needs more (a row loop, a constant, a column
// function) throws NonParallele, and the page is computed again on the calling thread, in page order.
thread_local Tpage* pageTache = nullptr;
struct NonParallele {};

inline void SurLaTache() {
  if (pageTache) throw NonParallele{};
}

// The uncertainty column of a variable as its rows are computed: an absent column is made on the first value that
// is not missing (absent, it reads as missing values), so that quantities without uncertainties carry none.
class IncertitudesEcrites {
public:
  IncertitudesEcrites(Tpage& page, TcodeGrandeur code, int n, bool actives = true)
      : page_(page), code_(code), n_(n), actives_(actives) {
    if (actives_ && page.IncertVar[code]) col_ = &Colonne(page, page.IncertVar[code]);
  }
  bool Actives() const { return actives_; }
  TVecteur* colonne() const { return col_; }
  void Ecrit(int r, double u) {
    if (!col_) {
      // a worker thread leaves the quantities' bindings alone
      if (std::isnan(u) || !(col_ = page_.IncertEcrite(code_, !pageTache))) return;
      col_ = &Colonne(page_, page_.IncertVar[code_]);
    }
    (*col_)[r] = u;
  }
  // rows [0, n) missing
  void Manquantes() {
    if (col_) std::fill(col_->begin(), col_->begin() + n_, NaN);
  }

private:
  Tpage& page_;
  TcodeGrandeur code_;
  int n_;
  bool actives_;
  TVecteur* col_ = nullptr;
};

// Loads one row into the current values of only the variables a formula reads (and the row index), as
// AffecteValeurLigne does for all of them: a page of many quantities is computed in one pass per quantity.
class LigneLocale {
public:
  explicit LigneLocale(const TsetGrandeur& depend) {
    auto& c = ctx();
    for (int n = 0; n < c.Variab.Nbre; ++n) {
      const TcodeGrandeur k = c.Variab.index[n];
      if (depend.test(k) && c.grandeurs[k]) {
        vars_.push_back(c.grandeurs[k]);
        codes_.push_back(k);
      }
    }
    indice_ = c.grandeurs[cIndice];
  }
  void Charge(int r) const {
    SurLaTache();
    for (Tgrandeur* g : vars_) {
      const TVecteur* v = g->valeur;
      const TVecteur* u = g->ValIncert;
      g->valeurCourante = v && static_cast<size_t>(r) < v->size() ? (*v)[r] : NaN;
      g->IncertCourante = u && static_cast<size_t>(r) < u->size() ? (*u)[r] : NaN;
      if (const double k = g->CoeffColonneSI(si_); k != 1) {
        g->valeurCourante *= k;
        if (!std::isnan(g->IncertCourante)) g->IncertCourante *= k;
      }
    }
    if (indice_) {
      indice_->valeurCourante = r;
      indice_->IncertCourante = 0;
    }
  }
  // The uncertainty of g is missing (NaN) at every row 0..n-1 as Charge and Declare load it; false when unsure.
  bool IncertitudeManquante(const Tgrandeur* g, int n) const {
    if (!g || g == indice_) return false;
    const auto i = std::find(vars_.begin(), vars_.end(), g);
    if (i == vars_.end()) {
      SurLaTache();
      return std::isnan(g->IncertCourante);
    }
    const TVecteur* u = incertitudes(static_cast<size_t>(i - vars_.begin()));
    if (!u) return true;
    const int fin = static_cast<int>(std::min(u->size(), static_cast<size_t>(n)));
    return std::all_of(u->begin(), u->begin() + fin, [](double x) { return std::isnan(x); });
  }
  // The same rows, for a program that reads them by blocks.
  void Declare(TProgramme& p) const {
    for (size_t i = 0; i < vars_.size(); ++i)
      p.Colonne(vars_[i], valeurs(i), incertitudes(i), vars_[i]->CoeffColonneSI(si_));
    if (indice_) p.IndiceLigne(indice_);
  }
  // The current values at row r as the row loop leaves them (a worker leaves the quantities alone).
  void ChargeFin(int r) const {
    if (!pageTache) Charge(r);
  }

private:
  // A worker reads the columns of its page, which AffecteVariableP would bind.
  const TVecteur* valeurs(size_t i) const {
    return pageTache ? pageTache->ValeurVar[codes_[i]].get() : vars_[i]->valeur;
  }
  const TVecteur* incertitudes(size_t i) const {
    return pageTache ? pageTache->IncertVar[codes_[i]].get() : vars_[i]->ValIncert;
  }

  std::vector<Tgrandeur*> vars_;
  std::vector<TcodeGrandeur> codes_;
  Tgrandeur* indice_ = nullptr;
  bool si_ = reglages().UniteSI;
};

// Every child of a node, for the walks below over whole trees.
std::array<Pelement, 18> Fils(Pelement e) {
  return {e->OperG,      e->OperD,      e->Operand,    e->test,         e->positif,    e->negatif,
          e->PWtest,     e->PWthen,     e->PWtestElse, e->OperandGlb,   e->OperandDer, e->OperandDebut,
          e->OperandFin, e->IndexLigne, e->indexPage,  e->IndexLigneE,  e->Istart,     e->Iend};
}

// The value of e is the same at every row of the page: numbers, quantities that are not columns, functions of them.
bool FixeSurLaPage(Pelement e) {
  if (!e) return false;
  switch (e->TypeElement) {
    case Nombre: return true;
    case Grandeur: return e->Pvar && e->Pvar->genreG != Variable && e->Pvar != ctx().grandeurs[cIndice];
    case Operateur: return FixeSurLaPage(e->OperG) && (!e->OperD || FixeSurLaPage(e->OperD));
    case Fonction:
      return e->CodeF != TCodeFonction::aleatoire && e->CodeF != TCodeFonction::CodeBruit && FixeSurLaPage(e->Operand);
    default: return false;
  }
}

// The bounded integrals of a tree whose bounds are fixed on the page: the row loop computes them once, at row 0,
// and reads the same number at every row after it.
bool IntegraleFixe(Pelement e) {
  return e->TypeElement == FonctionGlb && e->CodeFglb == IntegraleDefinie && FixeSurLaPage(e->OperandDebut) &&
         FixeSurLaPage(e->OperandFin);
}

void IntegralesFixes(Pelement e, std::vector<Pelement>& integrales) {
  if (!e) return;
  if (IntegraleFixe(e)) {
    if (std::find(integrales.begin(), integrales.end(), e) == integrales.end()) integrales.push_back(e);
    return;
  }
  for (Pelement f : Fils(e)) IntegralesFixes(f, integrales);
}

// The trees over rows 0..n-1 by blocks of rows, each block handed to `range`; false, with nothing computed, when
// they do not flatten whole (the caller then loops over the rows).
template <class Range>
bool ParBlocs(const LigneLocale& ligne, std::initializer_list<Pelement> arbres, int n, Range range) {
  TProgramme p;
  ligne.Declare(p);
  std::vector<Pelement> integrales;
  if (n > 0)
    for (Pelement a : arbres) IntegralesFixes(a, integrales);
  if (!integrales.empty()) {
    // the integrals as numbers: computed only when the rest flattens, else the row loop computes them
    TProgramme essai;
    ligne.Declare(essai);
    for (Pelement e : integrales) essai.Fixe(e, 0);
    for (Pelement a : arbres) essai.Ajoute(a);
    if (!essai.ParLignes()) return false;
    SurLaTache();
    ligne.Charge(0);
    for (Pelement e : integrales) p.Fixe(e, IntegraleBorneeSeule(e));
  }
  for (Pelement a : arbres) p.Ajoute(a);
  if (!p.ParLignes()) return false;
  if (pageTache && p.LitValeursCourantes()) throw NonParallele{};
  for (int debut = 0; debut < n; debut += TProgramme::TailleBloc) {
    const int m = std::min(TProgramme::TailleBloc, n - debut);
    p.ExecuteLignes(0, debut, m);
    range(p, debut, m);
  }
  // the current values left as the row loop leaves them
  if (n > 0) ligne.ChargeFin(n - 1);
  for (Pelement e : integrales) FinBalayageIntegrale(e);
  return true;
}

// Evaluating e changes nothing outside its own nodes: no random draw, no column function (some of them load rows
// or set current values), except, with `integrales`, the bounded integrals over fixed bounds that the blocks compute
// once (IntegralesSeules then does what they do).
bool SansEffet(Pelement e, bool integrales = false) {
  if (!e) return true;
  auto sans = [integrales](Pelement f) { return SansEffet(f, integrales); };
  switch (e->TypeElement) {
    case Nombre: case RacineMoinsUn: case Grandeur: case Incert: return true;
    case Operateur: return sans(e->OperG) && sans(e->OperD);
    case Fonction:
      return e->CodeF != TCodeFonction::aleatoire && e->CodeF != TCodeFonction::CodeBruit && sans(e->Operand);
    case IfThenElse: return sans(e->test) && sans(e->positif) && sans(e->negatif);
    case PieceWise: return sans(e->PWtest) && sans(e->PWthen) && sans(e->PWtestElse);
    case GrandeurIndicee: case IncertIndicee: return sans(e->IndexLigne) && sans(e->indexPage);
    case FonctionGlb: return integrales && IntegraleFixe(e) && SansEffet(e->OperandGlb);
    default: return false;
  }
}

// The fixed bounded integrals of a tree computed as ParBlocs computes them (at row 0, the current values left as
// they leave them), for a tree whose rows are known without computing them; the sweeps to close once the rows are
// loaded as the row loop leaves them.
std::vector<Pelement> IntegralesSeules(const LigneLocale& ligne, Pelement arbre, int n) {
  std::vector<Pelement> integrales;
  if (n > 0) IntegralesFixes(arbre, integrales);
  if (integrales.empty()) return integrales;
  SurLaTache();
  ligne.Charge(0);
  for (Pelement e : integrales) IntegraleBorneeSeule(e);
  return integrales;
}

// e is NaN at every row: an operator or function is NaN as soon as one operand is, so one uncertainty reached
// through them alone that is missing on every row is enough.
bool ToujoursManquante(Pelement e, const LigneLocale& ligne, int n) {
  if (!e) return false;
  switch (e->TypeElement) {
    case Operateur: return ToujoursManquante(e->OperG, ligne, n) || ToujoursManquante(e->OperD, ligne, n);
    case Fonction: return ToujoursManquante(e->Operand, ligne, n);
    case Incert: return ligne.IncertitudeManquante(e->Pvar, n);
    default: return false;
  }
}

void LigneParLigne(Tpage& page, TcodeGrandeur code, bool lisse) {
  auto& c = ctx();
  Tgrandeur& g = *c.grandeurs[code];
  const int n = page.nmes();
  TVecteur* col = lisse ? page.ValeurLisse(code) : page.ValeurVar[code].get();
  if (!col) return;
  if (static_cast<int>(col->size()) < n) col->resize(static_cast<size_t>(n), NaN);
  IncertitudesEcrites inc(page, code, n, !c.IncertitudeDifferee && !pageTache);
  const Pelement arbre = g.fonct->calcul;
  const bool divise = reglages().UniteSI && g.UniteImposee;
  const LigneLocale ligne(g.fonct->depend);
  const Pelement incert = inc.Actives() ? g.IncertCalcA->calcul : nullptr;
  // a formula reading its own quantity sees the previous row's result: row by row only
  if (arbre && !g.fonct->depend.test(code) &&
      ParBlocs(ligne, {arbre, incert ? incert : elementZero}, n, [&](const TProgramme& p, int debut, int m) {
        const double *v = p.ResultatLignes(0), *u = p.ResultatLignes(1);
        double* dv = col->data() + debut;
        for (int l = 0; l < m; ++l) dv[l] = divise ? v[l] / g.coeffSI : v[l];
        if (inc.Actives())
          for (int l = 0; l < m; ++l)
            inc.Ecrit(debut + l, incert && !std::isnan(dv[l]) ? (divise ? u[l] / g.coeffSI : u[l]) : NaN);
      })) {
    if (n > 0 && !pageTache) g.valeurCourante = (*col)[n - 1];
    return;
  }
  for (int r = 0; r < n; ++r) {
    ligne.Charge(r);
    double v = Evalue(arbre);
    if (divise) v /= g.coeffSI;
    (*col)[r] = v;
    g.valeurCourante = v;
    if (inc.Actives()) {
      double u = NaN;
      if (!std::isnan(v)) CalculIncertitudeFonct(g, u);
      inc.Ecrit(r, divise ? u / g.coeffSI : u);
    }
  }
}

// The codes whose uncertainty a tree reads (u(x), u(x)[i]).
void IncertitudesLues(Pelement e, TsetGrandeur& lues) {
  if (!e) return;
  if (e->TypeElement == Incert || e->TypeElement == IncertIndicee) {
    const TcodeGrandeur k = CodeGrandeur(e->TypeElement == Incert ? e->Pvar : e->Pvariab);
    if (k >= 0 && k < NbreSlots) lues.set(k);
  }
  for (Pelement f : Fils(e)) IncertitudesLues(f, lues);
}

// Before code `avant` is computed, the uncertainties its formula reads, of quantities computed before it, with
// those their own formulas read (once each: `faites`). The pass over every code at the end computes them again,
// unchanged.
void IncertitudesAvant(Tpage& page, TcodeGrandeur avant, TsetGrandeur& faites) {
  auto& c = ctx();
  auto lues = [&](TcodeGrandeur k) {
    TsetGrandeur s;
    const Tgrandeur& g = *c.grandeurs[k];
    IncertitudesLues(k == avant ? g.fonct->calcul : g.IncertCalcA->calcul, s);
    if (k != avant) IncertitudesLues(g.IncertCalcB->calcul, s);
    return s;
  };
  auto prepare = [&](auto& soi, TcodeGrandeur k) -> void {
    const TsetGrandeur s = lues(k);
    for (TcodeGrandeur j = 0; j < avant; ++j) {
      if (!s.test(j) || faites.test(j) || !c.grandeurs[j]) continue;
      faites.set(j);
      soi(soi, j);
      CalculIncertG(page, j);
    }
  };
  prepare(prepare, avant);
}

// The uncertainty formulas of a measured quantity by blocks of rows, as CalculIncertitudeExp gives them row by row
// (the quantity's own value read as its column holds it, as the row loop sets it); false, with nothing computed,
// when they do not flatten or the loop would read something else: the column scaled to SI, the quantity's own
// uncertainty (written as the rows go), a fault raised in a row.
bool IncertitudeExpParBlocs(Tgrandeur& g, TcodeGrandeur code, const LigneLocale& ligne, IncertitudesEcrites& inc,
                            int n) {
  if (g.CoeffColonneSI(reglages().UniteSI) != 1) return false;
  const Tfonction &A = *g.IncertCalcA, &B = *g.IncertCalcB;
  TsetGrandeur lues;
  IncertitudesLues(A.calcul, lues);
  IncertitudesLues(B.calcul, lues);
  if (lues.test(code)) return false;
  const Pelement a = A.expression.empty() ? elementZero : A.calcul, b = B.expression.empty() ? elementZero : B.calcul;
  try {
    return ParBlocs(ligne, {a, b}, n, [&](const TProgramme& p, int debut, int m) {
      const double *ua = p.ResultatLignes(0), *ub = p.ResultatLignes(1);
      for (int l = 0; l < m; ++l) inc.Ecrit(debut + l, std::sqrt(ub[l] * ub[l] + ua[l] * ua[l]));
    });
  } catch (const std::exception&) {
    return false;
  }
}

// Kinds computed by their own column routines (derivatives, smoothings, levels, spectra).
void ColonneNonCalculee(Tpage& page, TcodeGrandeur code, bool lisse) {
  SurLaTache();
  CalculColonneSpeciale(page, code, lisse);
}

}  // namespace

void CalculColonneExpression(const Tfonction& f, TcodeGrandeur code, TVecteur& col, int n) {
  TcalculEnCours garde;
  n = std::min(n, static_cast<int>(col.size()));
  if (n <= 0) return;
  const LigneLocale ligne(f.depend);
  if (f.calcul && !f.depend.test(code) &&
      ParBlocs(ligne, {f.calcul}, n, [&](const TProgramme& p, int debut, int m) {
        std::copy_n(p.ResultatLignes(0), m, col.data() + debut);
      }))
    return;
  for (int r = 0; r < n; ++r) {
    ligne.Charge(r);
    col[r] = Evalue(f.calcul);
  }
}

namespace {
// The computed quantities of the bound page (or pageTache) in code order, their uncertainties deferred.
void ValeursPage(Tpage& page) {
  auto& c = ctx();
  if (c.genreAcquisition == 5) {
    SurLaTache();
    AbscisseSimulee(page);
  }
  int premier = c.NbGrandeurs;
  bool systemes = false;
  for (int k = 0; k < c.NbGrandeurs; ++k) {
    const TgenreCalcul genre = c.grandeurs[k]->fonct->genreC;
    if (genre == g_forward) break;
    if (GenreDiff(genre) || genre == g_euler) {
      premier = k;
      systemes = true;
      break;
    }
  }
  TsetGrandeur incertitudesFaites;
  auto simple = [&](int k) {
    const Tgrandeur& g = *c.grandeurs[k];
    if (!EstCalculee(g) || g.fonct->isSysteme) return;
    // a formula reading u(...) finds it computed, as after the page's recalculation
    if (g.fonct->depend.any()) IncertitudesAvant(page, k, incertitudesFaites);
    calcColonneP(page, k, false);
  };
  for (int k = 0; k < premier; ++k) simple(k);
  if (systemes) {
    SurLaTache();
    int b = c.NbGrandeurs;
    SystemeRecurrence(page, b);
    SystemeDifferentiel(page, b);
    for (int k = b + 1; k < c.NbGrandeurs; ++k) simple(k);
  }
}

void IncertitudesPage(Tpage& page) {
  for (int k = 0; k < ctx().NbGrandeurs; ++k) CalculIncertG(page, k);
  page.ModifiedP = false;
}

// What makes every page go back to the calling thread at once: a simulation, a system, uncertainty formulas of
// measured quantities (row loops), computed constants.
bool MemoParallele() {
  auto& c = ctx();
  if (c.genreAcquisition == 5) return false;
  for (int k = 0; k < c.NbGrandeurs; ++k) {
    const Tgrandeur& g = *c.grandeurs[k];
    const TgenreCalcul genre = g.fonct->genreC;
    if (GenreDiff(genre) || genre == g_euler || g.fonct->isSysteme) return false;
    if (EstCalculee(g) && g.genreG != Variable) return false;
    if (genre == g_experimentale && (!g.IncertCalcA->expression.empty() || !g.IncertCalcB->expression.empty()))
      return false;
  }
  return true;
}

// Pages 1..m on worker threads (the calling thread one of them); refaire[p] is set for a page a worker could not
// compute alone. The listener, when there is one, hears of the rows of the pages done, on the calling thread only.
void PagesEnParallele(int m, int taches, std::vector<char>& refaire, IAvancement* ecoute) {
  auto& c = ctx();
  // Outdating the Fourier columns unbinds them from the quantities: done here, before the workers start, in the
  // order the pages would do it (they never read those columns).
  for (int p = 1; p <= m; ++p) {
    Tpage& page = *c.pages[p];
    for (int k = 0; k < c.NbGrandeurs; ++k) {
      const Tgrandeur& g = *c.grandeurs[k];
      if (EstCalculee(g) && !g.fonct->isSysteme && (page.nmes() > 0 || g.genreG == ConstanteGlb))
        page.PerimeFourierP(k);
    }
  }
  std::atomic<int> suivante{1}, finis{0};
  std::atomic<int64_t> faites{0};
  int64_t dites = 0;
  std::mutex attente;
  std::condition_variable pageFaite;
  auto dit = [&] {
    const int64_t f = faites.load();
    if (f > dites) ecoute->Avance(f - dites);
    dites = f;
  };
  auto tache = [&](bool appelant) {
    for (int p; (p = suivante.fetch_add(1)) <= m;) {
      pageTache = c.pages[p].get();
      try {
        ValeursPage(*pageTache);
        IncertitudesPage(*pageTache);
        faites += pageTache->nmes();
      } catch (...) {
        refaire[static_cast<size_t>(p)] = 1;
      }
      pageTache = nullptr;
      if (!ecoute) continue;
      if (appelant) dit();
      else pageFaite.notify_one();
    }
  };
  std::vector<std::thread> ouvriers;
  for (int i = 1; i < taches; ++i) {
    try {
      ouvriers.emplace_back([&] {
        tache(false);
        ++finis;
        pageFaite.notify_one();
      });
    } catch (const std::system_error&) {
      break;  // fewer threads: the calling thread takes the rest
    }
  }
  tache(true);
  // the calling thread's pages done, it tells those of the workers as they end (the wait is bounded: a notice
  // given before the wait starts is not lost for long)
  if (ecoute)
    while (finis.load() < static_cast<int>(ouvriers.size())) {
      {
        std::unique_lock verrou(attente);
        pageFaite.wait_for(verrou, std::chrono::milliseconds(50));
      }
      dit();
    }
  for (std::thread& t : ouvriers) t.join();
  if (ecoute) dit();
}
}  // namespace

int& TachesRecalcul() {
  static int taches = 0;
  return taches;
}

void RecalculeTout() {
  auto& c = ctx();
  TcalculEnCours garde;
  for (int n = 0; n < c.Const.Nbre; ++n) {
    Tgrandeur* g = c.grandeurs[c.Const.index[n]];
    for (int p = 1; p <= c.NbrePages; ++p) {
      g->valeurPage[p] = c.pages[p]->ValeurConst[c.Const.index[n]];
      g->IncertPage[p] = c.pages[p]->IncertConst[c.Const.index[n]];
    }
  }
  for (int i = 1; i <= c.NbreParamNormal() && i <= MaxParam; ++i) {
    Tgrandeur* g = c.parametres[ParamNormal - ParamGlb][i].get();
    for (int p = 1; p <= c.NbrePages; ++p) {
      g->valeurPage[p] = c.pages[p]->ValeurParam[0][i];
      g->IncertPage[p] = c.pages[p]->incertParam[i];
    }
  }
  // Pages are independent: all but the last on worker threads, then, in page order, those a worker gave back and
  // the last, which leaves the quantities as the serial loop does.
  const int reglage = TachesRecalcul();
  const int taches = reglage > 0 ? reglage : ProcesseursDisponibles();
  const int paralleles = c.NbrePages - 1;
  long long lignes = 0;
  for (int p = 1; p <= paralleles; ++p) lignes += c.pages[p]->nmes();
  std::vector<char> refaire(static_cast<size_t>(c.NbrePages) + 1, 0);
  const bool parallele = taches > 1 && paralleles >= 2 && c.NbGrandeurs > 0 && MemoParallele() &&
                         (reglage > 1 || lignes >= 65536);
  // many pages of many rows: the progress is shown, page by page, when nothing else (an open) listens already
  std::unique_ptr<IAvancement> ecoute;
  const int64_t total = lignes + (c.NbrePages > 0 ? c.pages[c.NbrePages]->nmes() : 0);
  if (c.NbrePages >= 2 && c.NbGrandeurs > 0 && total >= 65536 && !avancement() && avancementCalcul())
    ecoute = avancementCalcul()(total);
  if (parallele) {
    LibereRegistresVectoriels();
    PagesEnParallele(paralleles, std::min(taches, paralleles), refaire, ecoute.get());
  }
  for (int p = 1; p <= c.NbrePages; ++p)
    if (!parallele || p > paralleles || refaire[static_cast<size_t>(p)]) {
      RecalculP(*c.pages[p]);
      if (ecoute) ecoute->Avance(c.pages[p]->nmes());
    }
  if (Tpage* page = c.pageCouranteP()) {
    AffecteConstParam(*page);
    AffecteVariableP(*page, false);
  }
}

void RecalculP(Tpage& page) {
  LibereRegistresVectoriels();  // the window that asked may just have drawn
  auto& c = ctx();
  if (c.NbGrandeurs == 0) return;
  TcalculEnCours garde;
  const bool differe = c.IncertitudeDifferee;
  c.IncertitudeDifferee = true;
  AffecteConstParam(page);
  AffecteVariableP(page, false);
  ValeursPage(page);
  c.IncertitudeDifferee = differe;
  IncertitudesPage(page);
}

void calculGlb(Tpage& page) {
  auto& c = ctx();
  TcalculEnCours garde;
  AffecteConstParam(page);
  TsetGrandeur passe;
  for (int k = 0; k < c.NbGrandeurs; ++k) {
    const Tgrandeur& g = *c.grandeurs[k];
    const TgenreCalcul genre = g.fonct->genreC;
    if (genre == g_experimentale || genre == g_texte) continue;
    const Pelement e = g.fonct->calcul;
    if ((e && e->TypeElement == FonctionGlb) || (g.fonct->depend & passe).any() || g.fonct->ContientCalculGlb) {
      calcColonneP(page, k, false);
      passe.set(k);
    }
  }
}

void RemplitVarLisse(Tpage& page) {
  auto& c = ctx();
  TcalculEnCours garde;
  AffecteConstParam(page);
  const int n = page.nmes();
  auto valide = [&](TcodeGrandeur k) { return k >= 0 && k < c.NbGrandeurs; };
  const int nbre = std::min(c.NbreModele, 4);
  TsetGrandeur S, ordonnees;
  for (int k = 1; k <= nbre; ++k) {
    const Tmodele& m = *c.fonctionTheorique[k];
    if (valide(m.indexY)) S.set(m.indexY);
    if (valide(m.indexX)) page.LibereLisseP(m.indexX);
  }
  ordonnees = S;
  for (int k = 1; k <= nbre; ++k) {
    const Tmodele& m = *c.fonctionTheorique[k];
    if (!valide(m.indexY)) continue;
    bool fusion = false;
    int finPrecedente = 0;
    for (int j = 1; j < k; ++j) {
      fusion = fusion || c.fonctionTheorique[j]->indexY == m.indexY;
      finPrecedente = std::max(finPrecedente, page.Fin[j]);
    }
    int debut = 0;
    if (fusion) {
      debut = page.Debut[k];
      const TVecteur* x = valide(m.indexX) ? page.ValeurVar[m.indexX].get() : nullptr;
      if (x && !std::isnan(page.X_inter[k]))
        while (debut > 1 && debut > page.Fin[k - 1] && debut < static_cast<int>(x->size()) &&
               (*x)[debut] > page.X_inter[k])
          --debut;
      debut = std::max(debut, finPrecedente);
    } else {
      page.GenereLisseP(m.indexY);
    }
    TVecteur* lisse = page.ValeurLisse(m.indexY);
    const TVecteur& theorique = page.ValeurTheorique[k];
    if (!lisse || !page.LisseEstSepare(m.indexY)) continue;
    const int fin = std::min({n, static_cast<int>(lisse->size()), static_cast<int>(theorique.size())});
    for (int r = std::max(debut, 0); r < fin; ++r) (*lisse)[r] = theorique[r];
  }
  if (nbre >= 1 && c.fonctionTheorique[1]->genreC == g_diff2)
    for (int k = 1; k <= nbre; ++k)
      if (valide(c.fonctionTheorique[k]->indexYp)) S.set(c.fonctionTheorique[k]->indexYp);
  for (int k = 0; k < c.NbGrandeurs; ++k) {
    const Tgrandeur& g = *c.grandeurs[k];
    if (g.genreG != Variable || ordonnees.test(k)) continue;
    const TgenreCalcul genre = g.fonct->genreC;
    if (genre == g_experimentale || genre == g_texte || !(g.fonct->depend & S).any()) {
      page.LibereLisseP(k);
    } else {
      calcColonneP(page, k, true);
      S.set(k);
    }
  }
  AffecteVariableP(page, false);
}

void calcColonneP(Tpage& page, TcodeGrandeur code, bool lisse) {
  auto& c = ctx();
  if (code < 0 || code >= c.NbGrandeurs) return;
  Tgrandeur& g = *c.grandeurs[code];
  if (page.nmes() == 0 && g.genreG != ConstanteGlb) return;
  if (!pageTache) page.PerimeFourierP(code);  // else done before the workers start
  if (lisse) {
    page.GenereLisseP(code);
    if (!page.LisseEstSepare(code)) return;
  }
  if (!pageTache) AffecteVariableP(page, lisse);
  try {
    switch (g.genreG) {
      case Constante: {
        SurLaTache();
        if (Tgrandeur* i = c.grandeurs[cIndice]) i->valeurCourante = 0;
        double v = Evalue(g.fonct->calcul);
        if (reglages().UniteSI && g.UniteImposee) v *= g.coeffSI;
        g.valeurCourante = v;
        page.ValeurConst[code] = v;
        return;
      }
      case ConstanteGlb:
        SurLaTache();
        if (Tgrandeur* i = c.grandeurs[cIndice]) i->valeurCourante = 0;
        g.valeurCourante = Evalue(g.fonct->calcul);
        CalculIncertG(page, code);
        return;
      case Variable: break;
      default: return;
    }
    // a page grown by a file's reader has left the column short until its first calculation
    page.ColonneEntiere(code);
    switch (g.fonct->genreC) {
      case g_experimentale: case g_diff1: case g_diff2: case g_forward: case g_texte: case g_euler: return;
      case g_fonction: case g_equation: case g_a_affecter: case g_decalage: case g_PythonVar: case g_PythonConst:
        if (!g.fonct->isSysteme) LigneParLigne(page, code, lisse);
        return;
      default: ColonneNonCalculee(page, code, lisse); return;
    }
  } catch (const std::exception& e) {
    SurLaTache();
    c.MessageErreurCalcul = e.what();
  }
}

void CalculIncertG(Tpage& page, TcodeGrandeur code) {
  auto& c = ctx();
  if (code < 0 || code >= c.NbGrandeurs) return;
  Tgrandeur& g = *c.grandeurs[code];
  const TgenreCalcul genre = g.fonct->genreC;
  const bool formules = !g.IncertCalcA->expression.empty() || !g.IncertCalcB->expression.empty();
  const int n = page.nmes();
  switch (g.genreG) {
    case Variable: {
      if (genre == g_experimentale && !formules) return;
      if (n == 0 || !page.ValeurVar[code]) return;
      IncertitudesEcrites inc(page, code, n);
      if (!pageTache) g.ValIncert = inc.colonne();
      // bound to the column once made
      struct Lie {
        Tgrandeur& g;
        IncertitudesEcrites& inc;
        ~Lie() {
          if (!pageTache) g.ValIncert = inc.colonne();
        }
      } lie{g, inc};
      if (genre == g_experimentale) {
        const TVecteur& val = *page.ValeurVar[code];
        const LigneLocale ligne(g.IncertCalcA->depend | g.IncertCalcB->depend);
        if (IncertitudeExpParBlocs(g, code, ligne, inc, n)) {
          if (!pageTache) g.valeurCourante = val[n - 1];
          return;
        }
        for (int r = 0; r < n; ++r) {
          ligne.Charge(r);
          g.valeurCourante = val[r];
          double u = inc.colonne() ? (*inc.colonne())[r] : NaN;
          CalculIncertitudeExp(g, u);
          inc.Ecrit(r, u);
        }
      } else if (genre == g_fonction) {
        const LigneLocale ligne(g.fonct->depend);
        const Pelement incert = g.IncertCalcA->calcul;
        // Propagating nothing but missing uncertainties gives NaN at every row: most documents have none, and the
        // propagation would cost as much as the values.
        if (!incert || (SansEffet(incert, true) && ToujoursManquante(incert, ligne, n))) {
          const std::vector<Pelement> integrales = IntegralesSeules(ligne, incert, n);
          inc.Manquantes();
          ligne.ChargeFin(n - 1);  // the current values as the row loop leaves them
          for (Pelement e : integrales) FinBalayageIntegrale(e);
          return;
        }
        // the column in the quantity's own unit, as its values
        const double coeff = g.CoeffColonneSI(reglages().UniteSI);
        if (ParBlocs(ligne, {incert}, n, [&](const TProgramme& p, int debut, int m) {
              const double* u = p.ResultatLignes(0);
              for (int l = 0; l < m; ++l) inc.Ecrit(debut + l, coeff == 1 ? u[l] : u[l] / coeff);
            }))
          return;
        for (int r = 0; r < n; ++r) {
          ligne.Charge(r);
          double u = NaN;
          CalculIncertitudeFonct(g, u);
          inc.Ecrit(r, coeff == 1 ? u : u / coeff);
        }
      } else if (genre == g_derivee) {
        SurLaTache();
        const Pelement e = g.fonct->calcul;
        const TcodeGrandeur cx = e ? CodeGrandeur(e->varx) : grandeurInconnue;
        const TcodeGrandeur cy = e ? CodeGrandeur(e->vary) : grandeurInconnue;
        if (cx >= c.NbGrandeurs || cy >= c.NbGrandeurs || !page.ValeurVar[cx] || !page.ValeurVar[cy]) return;
        // a missing uncertainty of either makes every row's missing
        if (!page.IncertVar[cx] || !page.IncertVar[cy]) {
          inc.Manquantes();
          return;
        }
        int p = 0;
        const double q = e->OperandDebut ? CalculExpression(e->OperandDebut) : NaN;
        if (std::isfinite(q) && std::fabs(q) < 1e6) p = static_cast<int>(std::nearbyint(q));
        if (p % 2 == 0) ++p;
        if (p < 3 || p > 11) p = reglages().DeriveeNbrePoints;
        try {
          TVecteur u(static_cast<size_t>(n), NaN);
          IncertitudeDerivee(*page.ValeurVar[cx], *page.ValeurVar[cy], *page.IncertVar[cx], n, u,
                             *page.IncertVar[cy], p);
          for (int r = 0; r < n; ++r) inc.Ecrit(r, u[r]);
        } catch (const std::exception&) {
          // the column stays as it was
        }
      } else {
        inc.Manquantes();
      }
      return;
    }
    case Constante: {
      double u = page.IncertConst[code];
      if (genre == g_experimentale) {
        if (formules) {
          SurLaTache();
          if (Tgrandeur* i = c.grandeurs[cIndice]) i->valeurCourante = 0;
          g.valeurCourante = page.ValeurConst[code];
          CalculIncertitudeExp(g, u);
        }
      } else if (genre == g_fonction) {
        SurLaTache();
        CalculIncertitudeFonct(g, u);
      } else {
        u = NaN;
      }
      page.IncertConst[code] = u;
      if (!pageTache) g.IncertCourante = u;
      return;
    }
    case ConstanteGlb:
      if (genre == g_fonction && g.IncertCalcA->calcul) {
        SurLaTache();
        CalculIncertitudeFonct(g, g.IncertCourante);
      } else if (genre != g_fonction && genre != g_experimentale && !pageTache) {
        g.IncertCourante = NaN;
      }
      return;
    default: return;
  }
}

void CalculLigne(Tpage& page, int numeroLigne) {
  auto& c = ctx();
  AffecteConstParam(page);
  AffecteValeurLigne(numeroLigne);
  const bool si = reglages().UniteSI;
  // element numeroLigne of a column, when the column has it
  auto cellule = [numeroLigne](TVecteur* v) -> double* {
    return v && numeroLigne >= 0 && static_cast<size_t>(numeroLigne) < v->size() ? &(*v)[numeroLigne] : nullptr;
  };
  for (int k = 0; k < c.NbGrandeurs; ++k) {
    Tgrandeur* g = c.grandeurs[k];
    if (!g || g->genreG != Variable) continue;
    double* incert = cellule(page.IncertVar[k].get());
    // an absent column reads as missing values; it is made when the row gets one
    double absente = NaN;
    if (!page.IncertVar[k] && cellule(page.ValeurVar[k].get())) incert = &absente;
    // the quantities after it read this row's uncertainty as the page's recalculation leaves it
    switch (g->fonct->genreC) {
      case g_experimentale: {
        if (!incert) break;
        const double coeff = g->CoeffColonneSI(si);
        const double courante = g->valeurCourante;
        if (double* v = cellule(page.ValeurVar[k].get())) g->valeurCourante = *v;  // the raw value, as the page does
        CalculIncertitudeExp(*g, *incert);
        g->valeurCourante = courante;
        g->IncertCourante = std::isnan(*incert) ? *incert : *incert * coeff;
        break;
      }
      case g_fonction:
      case g_equation: {
        const double coeff = g->CoeffColonneSI(si);
        double v = NaN, u = NaN;
        try {
          v = CalculExpression(g->fonct->calcul);
          if (g->fonct->genreC == g_fonction && !std::isnan(v)) CalculIncertitudeFonct(*g, u);
        } catch (const std::exception&) {
          v = NaN;
        }
        g->valeurCourante = v;
        g->IncertCourante = u;
        if (double* cell = cellule(g->valeur)) *cell = coeff != 1 ? v / coeff : v;
        if (incert) *incert = coeff != 1 ? u / coeff : u;
        break;
      }
      default:
        if (incert) *incert = NaN;
        break;
    }
    if (incert == &absente && !std::isnan(absente))
      if (TVecteur* u = page.IncertEcrite(k)) (*u)[numeroLigne] = absente;
  }
  page.ModifiedP = true;
}
