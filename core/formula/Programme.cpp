#include "formula/Programme.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "data/Grandeur.h"
#include "formula/Evaluation.h"
#include "formula/MessagesFormule.h"
#include "numeric/Noyaux.h"
#include "numeric/Vecteur.h"

namespace {
constexpr double nan_ = std::numeric_limits<double>::quiet_NaN();

// Both finite: the evaluator makes every operator and function of a NaN or infinite operand NaN.
inline bool valides(double a, double b) { return (a - a) + (b - b) == 0.0; }
inline bool valide(double a) { return a - a == 0.0; }

// A call that may fault: the fault makes its value NaN, as it makes the evaluator's result NaN.
template <class F>
double NanSiFaute(F f) {
  try {
    return f();
  } catch (...) {
    return nan_;
  }
}

// Random functions draw at each call: computed once for two calls, or for a row the evaluator skips, they would
// change what is drawn.
bool tireAuHasard(Pelement f) {
  return f->CodeF == TCodeFonction::aleatoire || f->CodeF == TCodeFonction::CodeBruit;
}

// Only arithmetic on current values is flattened: these nodes read nothing else and change nothing, so computing
// them once, or when the recursive evaluation would have stopped early, gives the same result.
bool pur(Pelement e) {
  while (e) {
    switch (e->TypeElement) {
      case Nombre: case RacineMoinsUn: case Grandeur: case Incert: return true;
      case Operateur:
        if (!pur(e->OperG)) return false;
        e = e->OperD;
        break;
      case Fonction:
        if (tireAuHasard(e)) return false;
        e = e->Operand;
        break;
      case IfThenElse:
        if (!pur(e->test) || !pur(e->positif)) return false;
        e = e->negatif;
        break;
      case PieceWise:
        if (!pur(e->PWtest) || !pur(e->PWthen)) return false;
        e = e->PWtestElse;
        break;
      default: return false;
    }
  }
  return true;
}

// No fault can arise in e (an integer remainder, a missing operand or function). A conditional made only of such
// nodes may compute both branches and then select: the evaluator stops on a fault, where a test that became NaN
// would select the "then" branch.
bool sansFaute(Pelement e) {
  if (!e) return false;
  switch (e->TypeElement) {
    case Nombre: case RacineMoinsUn: return true;
    case Grandeur: case Incert: return e->Pvar != nullptr;
    case Operateur: return e->CodeOp != u'M' && sansFaute(e->OperG) && sansFaute(e->OperD);
    case Fonction:
      return e->AdresseF && !tireAuHasard(e) && sansFaute(e->Operand);
    case IfThenElse: return sansFaute(e->test) && sansFaute(e->positif) && sansFaute(e->negatif);
    case PieceWise:
      return (!e->PWtest || (sansFaute(e->PWtest) && sansFaute(e->PWthen))) && sansFaute(e->PWtestElse);
    default: return false;
  }
}

enum Tcles { cConstante, cLit, cLitIncert, cOperateur, cPuissance, cFonction, cChoix };
}  // namespace

[[gnu::always_inline]] inline double TProgramme::calcule(const Tinstruction& x, const double* r) {
  switch (x.code) {
    case Tcode::Lit: return x.g->valeurCourante;
    case Tcode::LitIncert: return x.g->IncertCourante;
    case Tcode::Somme: return valides(r[x.a], r[x.b]) ? r[x.a] + r[x.b] : nan_;
    case Tcode::Difference: return valides(r[x.a], r[x.b]) ? r[x.a] - r[x.b] : nan_;
    case Tcode::Produit: return valides(r[x.a], r[x.b]) ? r[x.a] * r[x.b] : nan_;
    case Tcode::Quotient: return valides(r[x.a], r[x.b]) ? r[x.a] / r[x.b] : nan_;
    case Tcode::PuissanceEntiere: {
      // x^1 and x^2 are exactly what the repeated multiplication gives
      const double L = r[x.a];
      return !valide(L) ? nan_ : x.b == 1 ? L : x.b == 2 ? L * L : PuissanceEntiereReel(L, x.b);
    }
    case Tcode::Binaire: return valides(r[x.a], r[x.b]) ? OperationBinaire(x.op, r[x.a], r[x.b]) : nan_;
    // the kernels of these four, without the call
    case Tcode::Oppose: return valide(r[x.a]) ? -r[x.a] : nan_;
    case Tcode::Inverse: return valide(r[x.a]) ? 1.0 / r[x.a] : nan_;
    case Tcode::Carre: return valide(r[x.a]) ? r[x.a] * r[x.a] : nan_;
    case Tcode::Racine: return valide(r[x.a]) ? std::sqrt(r[x.a]) : nan_;
    case Tcode::Choix: return r[x.a] <= 0 ? r[x.c] : r[x.b];  // a NaN test takes "then", as the evaluator does
    case Tcode::Fonction: return valide(r[x.a]) ? x.f(r[x.a]) : nan_;
    case Tcode::Arbre: return ValeurElement(x.e);
    case Tcode::Nul: throw EMathError(MsgFonctionNonInitialisee);
  }
  return nan_;
}

double TProgramme::plie(const Tinstruction& i) {
  return NanSiFaute([&] { return calcule(i, reg_.data()); });
}

void TProgramme::Volatile(const Tgrandeur* g) { volatiles_.push_back(g); }

void TProgramme::Colonne(const Tgrandeur* g, const TVecteur* valeurs, const TVecteur* incertitudes, double coeff) {
  sources_.push_back({g, valeurs, incertitudes, coeff, false});
}

void TProgramme::IndiceLigne(const Tgrandeur* g) { sources_.push_back({g, nullptr, nullptr, 1, true}); }

const TProgramme::Tsource* TProgramme::source(const Tgrandeur* g) const {
  for (const Tsource& s : sources_)
    if (s.g == g) return &s;
  return nullptr;
}

bool TProgramme::estVolatile(const Tgrandeur* g) const {
  return std::find(volatiles_.begin(), volatiles_.end(), g) != volatiles_.end();
}

void TProgramme::NouvelleEtape() { debut_.push_back(static_cast<int>(code_.size())); }

int TProgramme::constante(double x) {
  const Tcle cle{cConstante, 0, 0, nullptr, std::bit_cast<uint64_t>(x)};
  if (auto it = vus_.find(cle); it != vus_.end()) return it->second;
  const int r = static_cast<int>(reg_.size());
  reg_.push_back(x);
  constante_.push_back(true);
  vus_.emplace(cle, r);
  return r;
}

int TProgramme::emet(const Tcle& cle, Tinstruction i) {
  if (auto it = vus_.find(cle); it != vus_.end()) return it->second;
  bool nombres;
  switch (i.code) {
    case Tcode::Somme: case Tcode::Difference: case Tcode::Produit: case Tcode::Quotient: case Tcode::Binaire:
      nombres = constante_[i.a] && constante_[i.b];
      break;
    case Tcode::PuissanceEntiere: case Tcode::Oppose: case Tcode::Inverse: case Tcode::Carre: case Tcode::Racine:
    case Tcode::Fonction:
      nombres = constante_[i.a];
      break;
    case Tcode::Choix: nombres = constante_[i.a] && constante_[i.b] && constante_[i.c]; break;
    default: nombres = false;
  }
  if (nombres) return constante(plie(i));
  const int r = nouveau(i);
  vus_.emplace(cle, r);
  return r;
}

int TProgramme::nouveau(Tinstruction i) {
  i.dest = static_cast<int32_t>(reg_.size());
  reg_.push_back(nan_);
  constante_.push_back(false);
  code_.push_back(i);
  return i.dest;
}

int TProgramme::compile(Pelement e) {
  if (!e) return constante(nan_);  // a missing operand makes the whole result NaN, as a fault does
  const int etape = NbreEtapes() - 1;
  switch (e->TypeElement) {
    case Nombre: return constante(e->Valeur);
    case RacineMoinsUn: return constante(0);
    case Grandeur:
    case Incert: {
      if (!e->Pvar) return constante(nan_);
      const bool incert = e->TypeElement == Incert;
      const Tsource* s = source(e->Pvar);
      const int b = s ? static_cast<int>(s - sources_.data()) : -1;
      return emet({incert ? cLitIncert : cLit, estVolatile(e->Pvar) ? etape : -1, 0, e->Pvar, 0},
                  {.code = incert ? Tcode::LitIncert : Tcode::Lit, .b = b, .g = e->Pvar});
    }
    case Operateur: {
      const int a = compile(e->OperG), b = compile(e->OperD);
      if (e->CodeOp == u'^' && constante_[b]) {
        const double R = reg_[b];
        if (std::isfinite(R) && R == std::trunc(R) && std::fabs(R) <= 2147483647.0) {
          const int n = static_cast<int>(R);
          return emet({cPuissance, a, n, nullptr, 0}, {.code = Tcode::PuissanceEntiere, .a = a, .b = n});
        }
      }
      Tcode code;
      switch (e->CodeOp) {
        case u'+': code = Tcode::Somme; break;
        case u'-': code = Tcode::Difference; break;
        case u'*': code = Tcode::Produit; break;
        case u'/': code = Tcode::Quotient; break;
        default: code = Tcode::Binaire; break;
      }
      return emet({cOperateur, a, b, nullptr, e->CodeOp}, {.code = code, .op = e->CodeOp, .a = a, .b = b});
    }
    case Fonction: {
      if (!e->AdresseF) return constante(nan_);
      const int a = compile(e->Operand);
      Tcode code = Tcode::Fonction;
      if (e->AdresseF == AdresseFonction[e->CodeF]) {
        switch (e->CodeF) {
          case TCodeFonction::oppose: code = Tcode::Oppose; break;
          case TCodeFonction::inverse: code = Tcode::Inverse; break;
          case TCodeFonction::Carre: code = Tcode::Carre; break;
          case TCodeFonction::racine: code = Tcode::Racine; break;
          default: break;
        }
      }
      return emet({cFonction, a, 0, nullptr, std::bit_cast<uint64_t>(e->AdresseF)},
                  {.code = code, .a = a, .f = e->AdresseF});
    }
    case IfThenElse:
      if (sansFaute(e)) return compileChoix(e->test, e->positif, e->negatif);
      break;
    case PieceWise:
      // a chain of (test, value) links ending with a link without test
      if (sansFaute(e)) return e->PWtest ? compileChoix(e->PWtest, e->PWthen, e->PWtestElse) : compile(e->PWtestElse);
      break;
    default: break;
  }
  // Other conditionals keep their lazy branches: the recursive evaluator takes them whole.
  parLignes_ = false;
  return nouveau({.code = Tcode::Arbre, .e = e});
}

int TProgramme::compileChoix(Pelement test, Pelement alors, Pelement sinon) {
  const int a = compile(test), b = compile(alors), c = compile(sinon);
  return emet({cChoix, a, b, nullptr, static_cast<uint64_t>(c)}, {.code = Tcode::Choix, .a = a, .b = b, .c = c});
}

int TProgramme::Ajoute(Pelement arbre) {
  int r;
  if (!arbre || !pur(arbre)) {
    parLignes_ = false;
    r = arbre ? nouveau({.code = Tcode::Arbre, .e = arbre}) : nouveau({.code = Tcode::Nul});
  } else {
    r = compile(arbre);
  }
  sortie_.push_back(r);
  return static_cast<int>(sortie_.size()) - 1;
}

size_t TProgramme::finEtape(int etape) const {
  return etape + 1 < NbreEtapes() ? static_cast<size_t>(debut_[etape + 1]) : code_.size();
}

void TProgramme::Execute(int etape) {
  size_t i = static_cast<size_t>(debut_[etape]);
  const size_t fin = finEtape(etape);
  double* r = reg_.data();
  const Tinstruction* code = code_.data();
  for (;;) {
    try {
      for (; i < fin; ++i) {
        const Tinstruction& x = code[i];
        const double v = calcule(x, r);
        r[x.dest] = v;
      }
      return;
    } catch (...) {
      if (code[i].code == Tcode::Nul) throw;
      // a fault makes this subexpression NaN, and so every result that uses it
      r[code[i].dest] = nan_;
      ++i;
    }
  }
}

void TProgramme::ExecuteTout() {
  for (int k = 0; k < NbreEtapes(); ++k) Execute(k);
}

namespace {
// One operation over a block of rows. The operation is done on every row, then x - x (0 for a finite x, NaN for
// an infinite or missing one) is subtracted: r - 0 is r, zeros keep their sign, and a non-finite operand makes the
// row NaN as in the recursive evaluator. No branch, so the compiler vectorises the loops.
template <class Op>
void Binaire(double* __restrict o, const double* a, const double* b, int n, Op op) {
  for (int l = 0; l < n; ++l) o[l] = op(a[l], b[l]) - ((a[l] - a[l]) + (b[l] - b[l]));
}

template <class Op>
void Unaire(double* __restrict o, const double* a, int n, Op op) {
  for (int l = 0; l < n; ++l) o[l] = op(a[l]) - (a[l] - a[l]);
}

void Lignes(double* o, const TVecteur* col, double coeff, int debut, int n) {
  const int fin = col ? static_cast<int>(std::min<size_t>(col->size(), static_cast<size_t>(debut) + n)) : 0;
  int l = 0;
  if (coeff == 1)
    for (; debut + l < fin; ++l) o[l] = (*col)[debut + l];
  else
    for (; debut + l < fin; ++l) o[l] = (*col)[debut + l] * coeff;
  for (; l < n; ++l) o[l] = nan_;
}
}  // namespace

void TProgramme::calculeLignes(size_t i, int debut, int n) {
  const Tinstruction& x = code_[i];
  // the rows of a register (b and c are registers only for the operators and selections)
  auto R = [this](int k) { return &bloc_[static_cast<size_t>(k) * TailleBloc]; };
  double* o = R(x.dest);
  const double* a = R(x.a);
  if (const int j = jumeau_[i]; j != -1) {
    if (j == -2) return;  // computed with its twin
    const bool sinus = x.f == AdresseFonction[TCodeFonction::sinus];
    double* s = sinus ? o : R(code_[j].dest);
    double* c = sinus ? R(code_[j].dest) : o;
    for (int l = 0; l < n; ++l) {
      if (valide(a[l])) {
        SinusCosinusAngle(a[l], s[l], c[l]);
      } else {
        s[l] = c[l] = nan_;
      }
    }
    return;
  }
  switch (x.code) {
    case Tcode::Lit:
    case Tcode::LitIncert: {
      const bool incert = x.code == Tcode::LitIncert;
      if (x.b < 0) {
        std::fill(o, o + n, incert ? x.g->IncertCourante : x.g->valeurCourante);
        return;
      }
      const Tsource& s = sources_[x.b];
      if (s.indice) {
        for (int l = 0; l < n; ++l) o[l] = incert ? 0 : debut + l;
        return;
      }
      Lignes(o, incert ? s.incertitudes : s.valeurs, s.coeff, debut, n);
      return;
    }
    case Tcode::Somme: Binaire(o, a, R(x.b), n, [](double u, double v) { return u + v; }); return;
    case Tcode::Difference: Binaire(o, a, R(x.b), n, [](double u, double v) { return u - v; }); return;
    case Tcode::Produit: Binaire(o, a, R(x.b), n, [](double u, double v) { return u * v; }); return;
    case Tcode::Quotient: Binaire(o, a, R(x.b), n, [](double u, double v) { return u / v; }); return;
    case Tcode::PuissanceEntiere: {
      const int k = x.b;
      if (k == 1) Unaire(o, a, n, [](double u) { return u; });
      else if (k == 2) Unaire(o, a, n, [](double u) { return u * u; });
      else Unaire(o, a, n, [k](double u) { return PuissanceEntiereReel(u, k); });
      return;
    }
    case Tcode::Oppose: Unaire(o, a, n, [](double u) { return -u; }); return;
    case Tcode::Inverse: Unaire(o, a, n, [](double u) { return 1.0 / u; }); return;
    case Tcode::Carre: Unaire(o, a, n, [](double u) { return u * u; }); return;
    case Tcode::Racine: Unaire(o, a, n, [](double u) { return std::sqrt(u); }); return;
    case Tcode::Choix: {
      const double *p = R(x.b), *q = R(x.c);
      for (int l = 0; l < n; ++l) o[l] = a[l] <= 0 ? q[l] : p[l];
      return;
    }
    case Tcode::Binaire: {
      // the comparisons without calls; the other operators row by row
      const double* b = R(x.b);
      switch (x.op) {
        case u'<': Binaire(o, a, b, n, [](double u, double v) { return u < v ? 1.0 : 0.0; }); return;
        case u'>': Binaire(o, a, b, n, [](double u, double v) { return u > v ? 1.0 : 0.0; }); return;
        case u'\u2264': Binaire(o, a, b, n, [](double u, double v) { return u <= v ? 1.0 : 0.0; }); return;
        case u'\u2265': Binaire(o, a, b, n, [](double u, double v) { return u >= v ? 1.0 : 0.0; }); return;
        case u'=': Binaire(o, a, b, n, [](double u, double v) { return u == v ? 1.0 : -1.0; }); return;
        default: break;
      }
      for (int l = 0; l < n; ++l)
        o[l] = NanSiFaute([&] { return valides(a[l], b[l]) ? OperationBinaire(x.op, a[l], b[l]) : nan_; });
      return;
    }
    case Tcode::Fonction:
      for (int l = 0; l < n; ++l) o[l] = NanSiFaute([&] { return valide(a[l]) ? x.f(a[l]) : nan_; });
      return;
    default: return;  // readings of whole trees never run by rows
  }
}

void TProgramme::prepareLignes() {
  bloc_.assign(reg_.size() * TailleBloc, nan_);
  for (size_t k = 0; k < reg_.size(); ++k)
    if (constante_[k]) std::fill_n(&bloc_[k * TailleBloc], TailleBloc, reg_[k]);
  // sine and cosine of one operand (the derivative of a sinusoid beside it): one range reduction for both
  jumeau_.assign(code_.size(), -1);
  const TFonctionMath sinus = AdresseFonction[TCodeFonction::sinus], cosinus = AdresseFonction[TCodeFonction::cosinus];
  for (int etape = 0; etape < NbreEtapes(); ++etape) {
    const size_t fin = finEtape(etape);
    for (size_t i = static_cast<size_t>(debut_[etape]); i < fin; ++i) {
      const Tinstruction& x = code_[i];
      if (x.code != Tcode::Fonction || (x.f != sinus && x.f != cosinus) || jumeau_[i] != -1) continue;
      const TFonctionMath autre = x.f == sinus ? cosinus : sinus;
      for (size_t j = i + 1; j < fin; ++j) {
        if (code_[j].code == Tcode::Fonction && code_[j].f == autre && code_[j].a == x.a && jumeau_[j] == -1) {
          jumeau_[i] = static_cast<int32_t>(j);
          jumeau_[j] = -2;
          break;
        }
      }
    }
  }
}

void TProgramme::ExecuteLignes(int etape, int debut, int n) {
  // (again when trees were added since)
  if (jumeau_.size() != code_.size() || bloc_.size() != reg_.size() * TailleBloc) prepareLignes();
  const size_t fin = finEtape(etape);
  for (size_t i = static_cast<size_t>(debut_[etape]); i < fin; ++i) calculeLignes(i, debut, n);
}
