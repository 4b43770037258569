#include "formula/Programme.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "base/Reglages.h"
#include "data/Contexte.h"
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
// them once, or when the recursive evaluation would have stopped early, gives the same result. An indexed read
// is flattened when the program reads it (indice true).
template <class Indice>
bool pur(Pelement e, Indice indice) {
  while (e) {
    switch (e->TypeElement) {
      case Nombre: case RacineMoinsUn: case Grandeur: case Incert: return true;
      case GrandeurIndicee: case IncertIndicee: case FonctionGlb: return indice(e);
      case Operateur:
        if (!pur(e->OperG, indice)) return false;
        e = e->OperD;
        break;
      case Fonction:
        if (tireAuHasard(e)) return false;
        e = e->Operand;
        break;
      case IfThenElse:
        if (!pur(e->test, indice) || !pur(e->positif, indice)) return false;
        e = e->negatif;
        break;
      case PieceWise:
        if (!pur(e->PWtest, indice) || !pur(e->PWthen, indice)) return false;
        e = e->PWtestElse;
        break;
      default: return false;
    }
  }
  return true;
}

// No fault can arise in e (an integer remainder, a missing operand or function). A conditional made only of such
// nodes may compute both branches and then select: the evaluator stops on a fault, where a test that became NaN
// would select the "then" branch. An indexed read faults only through its row (indice: the program reads it).
template <class Indice>
bool sansFaute(Pelement e, Indice indice) {
  if (!e) return false;
  switch (e->TypeElement) {
    case Nombre: case RacineMoinsUn: return true;
    case Grandeur: case Incert: return e->Pvar != nullptr;
    case GrandeurIndicee: case IncertIndicee:
      return indice(e) && (!e->IndexLigne || sansFaute(e->IndexLigne, indice));
    case Operateur: return e->CodeOp != u'M' && sansFaute(e->OperG, indice) && sansFaute(e->OperD, indice);
    case Fonction:
      return e->AdresseF && !tireAuHasard(e) && sansFaute(e->Operand, indice);
    case IfThenElse:
      return sansFaute(e->test, indice) && sansFaute(e->positif, indice) && sansFaute(e->negatif, indice);
    case PieceWise:
      return (!e->PWtest || (sansFaute(e->PWtest, indice) && sansFaute(e->PWthen, indice))) &&
             sansFaute(e->PWtestElse, indice);
    default: return false;
  }
}

enum Tcles { cConstante, cLit, cLitIncert, cOperateur, cPuissance, cFonction, cChoix, cLitIndice };
}  // namespace

// An indexed read of the current page's variable, which the evaluator would make missing or 0 outside the rows.
bool TProgramme::indiceLisible(Pelement e) const {
  if (e->TypeElement == FonctionGlb) return fixes_.count(e) > 0;  // a column function, pure when fixed
  if (!lignesIndicees_ || e->indexPage || !e->Pvariab || e->Pvariab->genreG != Variable) return false;
  if (!e->IndexLigne) return true;
  auto lisible = [this](Pelement f) { return indiceLisible(f); };
  // A fault in the row makes the evaluator's whole result missing; a row that is only NaN reads as the value
  // outside, which must then be NaN too.
  return pur(e->IndexLigne, lisible) && (!reglages().NonDefNulle || sansFaute(e->IndexLigne, lisible));
}

bool TProgramme::LitValeursCourantes() const {
  return std::any_of(code_.begin(), code_.end(), [](const Tinstruction& x) {
    return (x.code == Tcode::Lit || x.code == Tcode::LitIncert) && x.b < 0;
  });
}

inline double TProgramme::lit(const Tinstruction& x, int ligne) const {
  const bool incert = x.code == Tcode::LitIncert;
  if (ligne >= 0 && x.b >= 0) {
    const Tsource& s = sources_[x.b];
    if (s.indice) return incert ? 0 : ligne;
    const TVecteur* col = incert ? s.incertitudes : s.valeurs;
    if (!col || static_cast<size_t>(ligne) >= col->size()) return nan_;
    const double v = (*col)[ligne];
    return s.coeff == 1 ? v : v * s.coeff;
  }
  return incert ? x.g->IncertCourante : x.g->valeurCourante;
}

namespace {
// The registers read from memory.
struct Registres {
  explicit Registres(const double* r) : r_(r) {}
  double operator()(int32_t k) const { return r_[k]; }
  const double* r_;
};

// nearbyint in the default rounding, without the library call: below 2^52 adding and taking away 2^52 rounds to
// an integer, ties to even; beyond, every double is one.
inline double Arrondi(double x) {
  constexpr double m = 4503599627370496.0;
  const double a = std::fabs(x);
  if (!(a < m)) return x;
  return std::copysign((a + m) - m, x);
}
}  // namespace

inline double TProgramme::litIndice(const Tindice& c, double ligne) const {
  // the row stays a double until it is known to lie within the column
  const double r = Arrondi(ligne);
  if (!c.colonne || !(r >= 0 && r < c.lignes && r < static_cast<double>(c.colonne->size())))
    return c.absente && r >= 0 && r < c.lignes ? nan_ : c.dehors;
  const double v = (*c.colonne)[static_cast<size_t>(r)];
  return c.coeff == 1 ? v : v * c.coeff;
}

// An operation with a finite operand k that stays over the rows, on a value v.
inline double TProgramme::operationK(Tcode code, double v, double k) {
  if (!valide(v)) return nan_;
  switch (code) {
    case Tcode::SommeK: return v + k;
    case Tcode::DifferenceK: return v - k;
    case Tcode::KDifference: return k - v;
    case Tcode::ProduitK: return v * k;
    case Tcode::QuotientK: return v / k;
    default: return k / v;
  }
}

// r(k): the value of register k.
template <class Registres>
[[gnu::always_inline]] inline double TProgramme::calcule(const Tinstruction& x, Registres r, int ligne) const {
  switch (x.code) {
    case Tcode::Lit:
    case Tcode::LitIncert: return lit(x, ligne);
    case Tcode::LitIndice: return litIndice(indices_[x.c], r(x.a));
    case Tcode::LitDecale: {
      const Tindice& c = indices_[x.c];
      const double L = lit(x, ligne);
      if (x.op == 0) return litIndice(c, L);
      return litIndice(c, !valides(L, c.decalage) ? nan_ : x.op == u'+' ? L + c.decalage : L - c.decalage);
    }
    case Tcode::LitDecaleLigne: {
      // the same as LitDecale for a whole row and a whole shift, in integers
      const Tindice& c = *x.indice;
      const int64_t k = static_cast<int64_t>(ligne) + x.a;
      if (!c.colonne || k < 0 || k >= c.lignesEntier || static_cast<size_t>(k) >= c.colonne->size())
        return c.absente && k >= 0 && k < c.lignesEntier ? nan_ : c.dehors;
      const double v = (*c.colonne)[static_cast<size_t>(k)];
      return c.coeff == 1 ? v : v * c.coeff;
    }
    case Tcode::LitLigne: {
      const Tsource& s = sources_[x.b];
      const TVecteur* col = s.valeurs;
      if (!col || static_cast<size_t>(ligne) >= col->size()) return nan_;
      const double v = (*col)[static_cast<size_t>(ligne)];
      return s.coeff == 1 ? v : v * s.coeff;
    }
    case Tcode::SommeK: case Tcode::DifferenceK: case Tcode::KDifference: case Tcode::ProduitK:
    case Tcode::QuotientK: case Tcode::KQuotient:
      return operationK(x.code, r(x.a), x.k);
    case Tcode::Somme: return valides(r(x.a), r(x.b)) ? r(x.a) + r(x.b) : nan_;
    case Tcode::Difference: return valides(r(x.a), r(x.b)) ? r(x.a) - r(x.b) : nan_;
    case Tcode::Produit: return valides(r(x.a), r(x.b)) ? r(x.a) * r(x.b) : nan_;
    case Tcode::Quotient: return valides(r(x.a), r(x.b)) ? r(x.a) / r(x.b) : nan_;
    case Tcode::PuissanceEntiere: {
      // x^1 and x^2 are exactly what the repeated multiplication gives
      const double L = r(x.a);
      return !valide(L) ? nan_ : x.b == 1 ? L : x.b == 2 ? L * L : PuissanceEntiereReel(L, x.b);
    }
    case Tcode::Binaire: return valides(r(x.a), r(x.b)) ? OperationBinaire(x.op, r(x.a), r(x.b)) : nan_;
    // the kernels of these four, without the call
    case Tcode::Oppose: return valide(r(x.a)) ? -r(x.a) : nan_;
    case Tcode::Inverse: return valide(r(x.a)) ? 1.0 / r(x.a) : nan_;
    case Tcode::Carre: return valide(r(x.a)) ? r(x.a) * r(x.a) : nan_;
    case Tcode::Racine: return valide(r(x.a)) ? std::sqrt(r(x.a)) : nan_;
    case Tcode::Choix: return r(x.a) <= 0 ? r(x.c) : r(x.b);  // a NaN test takes "then", as the evaluator does
    case Tcode::Fonction: return valide(r(x.a)) ? x.f(r(x.a)) : nan_;
    case Tcode::Arbre: return ValeurElement(x.e);
    case Tcode::Nul: throw EMathError(MsgFonctionNonInitialisee);
  }
  return nan_;
}

double TProgramme::plie(const Tinstruction& i) {
  return NanSiFaute([&] { return calcule(i, Registres(reg_.data()), -1); });
}

void TProgramme::Volatile(const Tgrandeur* g) { volatiles_.push_back(g); }

void TProgramme::Colonne(const Tgrandeur* g, const TVecteur* valeurs, const TVecteur* incertitudes, double coeff) {
  sources_.push_back({g, valeurs, incertitudes, coeff, false});
}

void TProgramme::IndiceLigne(const Tgrandeur* g) { sources_.push_back({g, nullptr, nullptr, 1, true}); }

void TProgramme::LignesIndicees() { lignesIndicees_ = true; }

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
  if (!fixes_.empty())
    if (const auto f = fixes_.find(e); f != fixes_.end()) return constante(f->second);
  const int etape = NbreEtapes() - 1;
  auto lisible = [this](Pelement f) { return indiceLisible(f); };
  switch (e->TypeElement) {
    case Nombre: return constante(e->Valeur);
    case RacineMoinsUn: return constante(0);
    case Grandeur:
    case Incert: {
      if (!e->Pvar) return constante(nan_);
      const bool incert = e->TypeElement == Incert;
      const Tsource* s = source(e->Pvar);
      const int b = s ? static_cast<int>(s - sources_.data()) : -1;
      // row by row, a stage may read a row that the stage before wrote
      const bool relu = estVolatile(e->Pvar) || (lignesIndicees_ && s);
      return emet({incert ? cLitIncert : cLit, relu ? etape : -1, 0, e->Pvar, 0},
                  {.code = incert ? Tcode::LitIncert : Tcode::Lit, .b = b, .g = e->Pvar});
    }
    case GrandeurIndicee:
    case IncertIndicee:
      if (indiceLisible(e)) return compileIndice(e);
      break;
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
      if (sansFaute(e, lisible)) return compileChoix(e->test, e->positif, e->negatif);
      break;
    case PieceWise:
      // a chain of (test, value) links ending with a link without test
      if (sansFaute(e, lisible))
        return e->PWtest ? compileChoix(e->PWtest, e->PWthen, e->PWtestElse) : compile(e->PWtestElse);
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

// What ValeurIndicee reads for the current page, fixed now: the column, its rows, the scale of an experimental
// quantity in SI units and the value outside the rows.
int TProgramme::compileIndice(Pelement e) {
  auto& c = ctx();
  const Tgrandeur* g = e->Pvariab;
  const bool incert = e->TypeElement == IncertIndicee;
  const int p = c.pageCourante;
  const bool pageValide = p >= 1 && p <= c.NbrePages && c.pages[p];
  Tindice ind{};
  ind.colonne = pageValide ? (incert ? g->ValIncert : g->valeur) : nullptr;
  ind.lignes = pageValide ? c.pages[p]->nmes() : 0;
  ind.lignesEntier = pageValide ? c.pages[p]->nmes() : 0;
  ind.coeff = g->CoeffColonneSI(reglages().UniteSI);
  ind.dehors = reglages().NonDefNulle ? 0 : nan_;
  ind.absente = incert && pageValide && !ind.colonne && g->valeur && g->genreG == Variable;
  // rows beyond the value column are outside as well
  if (ind.absente) ind.lignesEntier = std::min<int64_t>(ind.lignesEntier, static_cast<int64_t>(g->valeur->size()));
  if (ind.absente) ind.lignes = static_cast<double>(ind.lignesEntier);
  const int etape = NbreEtapes() - 1;
  // columns change from row to row: an indexed read is shared within its stage only
  const Tcle cle{cLitIndice, etape, 0, e, 0};
  if (auto it = vus_.find(cle); it != vus_.end()) return it->second;
  Pelement i = e->IndexLigne;
  Tinstruction x{.code = Tcode::LitIndice};
  auto quantite = [](Pelement f) { return f && f->TypeElement == Grandeur && f->Pvar; };
  if (quantite(i) || (i && i->TypeElement == Operateur && (i->CodeOp == u'+' || i->CodeOp == u'-') &&
                      quantite(i->OperG) && i->OperD && i->OperD->TypeElement == Nombre)) {
    // u[i], u[i-1]: the row from the index quantity in the same instruction
    Pelement base = quantite(i) ? i : i->OperG;
    const Tsource* s = source(base->Pvar);
    x.code = Tcode::LitDecale;
    x.op = base == i ? 0 : i->CodeOp;
    x.b = s ? static_cast<int>(s - sources_.data()) : -1;
    x.g = base->Pvar;
    ind.decalage = base == i ? 0 : i->OperD->Valeur;
  } else {
    x.a = i ? compile(i) : constante(e->Numero);  // a row read in another column is added first
  }
  x.c = static_cast<int32_t>(indices_.size());
  indices_.push_back(ind);
  const int r = nouveau(x);
  vus_.emplace(cle, r);
  return r;
}

int TProgramme::Ajoute(Pelement arbre) {
  int r;
  if (!arbre || !pur(arbre, [this](Pelement e) { return indiceLisible(e); })) {
    parLignes_ = false;
    r = arbre ? nouveau({.code = Tcode::Arbre, .e = arbre}) : nouveau({.code = Tcode::Nul});
  } else {
    r = compile(arbre);
  }
  sortie_.push_back(r);
  sortieEtape_.resize(static_cast<size_t>(NbreEtapes()), -1);
  sortieEtape_.back() = r;
  return static_cast<int>(sortie_.size()) - 1;
}

size_t TProgramme::finEtape(int etape) const {
  return etape + 1 < NbreEtapes() ? static_cast<size_t>(debut_[etape + 1]) : code_.size();
}

void TProgramme::prepareExecution() {
  rapide_.clear();
  debutRapide_.clear();
  const size_t n = reg_.size();
  std::vector<const double*> adresse(n);
  for (size_t k = 0; k < n; ++k) adresse[k] = &reg_[k];
  // A reading is folded into its readers unless its register must hold the value: a result, the row of an indexed
  // reading, or a program with whole trees (which may change current values while they run).
  std::vector<char> garde(n, false);
  const std::vector<int> lecteurs = compteLecteurs();
  bool arbre = false;
  for (const Tinstruction& x : code_) {
    if (x.code == Tcode::LitIndice) garde[x.a] = true;
    arbre = arbre || x.code == Tcode::Arbre;
  }
  for (int s : sortie_) garde[s] = true;
  std::vector<int> produit(n, -1);  // the register's product in rapide_, which its one reader may take over
  std::vector<char> repris;
  for (int etape = 0; etape < NbreEtapes(); ++etape) {
    const size_t premiere = rapide_.size();
    for (size_t i = static_cast<size_t>(debut_[etape]); i < finEtape(etape); ++i) {
      const Tinstruction& x = code_[i];
      double* dest = &reg_[x.dest];
      auto A = [&](int32_t k) { return adresse[k]; };
      Trapidite o{.code = Trapide::Instruction, .dest = dest, .x = &x};
      switch (x.code) {
        case Tcode::Lit:
        case Tcode::LitIncert: {
          const double* v = x.code == Tcode::LitIncert ? &x.g->IncertCourante : &x.g->valeurCourante;
          if (!arbre && !garde[x.dest]) {
            adresse[x.dest] = v;
            continue;
          }
          o = {.code = Trapide::Copie, .dest = dest, .a = v};
          break;
        }
        case Tcode::Somme: case Tcode::Difference: {
          const bool somme = x.code == Tcode::Somme;
          o = {.code = somme ? Trapide::Somme : Trapide::Difference, .dest = dest, .a = A(x.a), .b = A(x.b)};
          // the product of an operand, computed in this stage and read here alone, is computed here
          auto prend = [&](int32_t k) -> const Trapidite* {
            const int j = produit[k];
            if (j < static_cast<int>(premiere) || lecteurs[k] != 1 || garde[k] || x.a == x.b ||
                rapide_[static_cast<size_t>(j)].dest != &reg_[k])
              return nullptr;
            repris[static_cast<size_t>(j)] = true;
            return &rapide_[static_cast<size_t>(j)];
          };
          const Trapidite* p = prend(x.a);
          const Trapidite* q = prend(x.b);
          if (p && q) {
            o = {.code = somme ? Trapide::ProduitsSomme : Trapide::ProduitsDifference, .dest = dest, .a = p->a,
                 .b = p->b, .c = q->a, .d = q->b};
          } else if (p) {
            o = {.code = somme ? Trapide::ProduitSomme : Trapide::ProduitDifference, .dest = dest, .a = p->a,
                 .b = p->b, .c = A(x.b)};
          } else if (q) {
            // a sum is the same bits either way round
            o = {.code = somme ? Trapide::ProduitSomme : Trapide::DifferenceProduit, .dest = dest, .a = q->a,
                 .b = q->b, .c = A(x.a)};
          }
          break;
        }
        case Tcode::Produit:
          o = {.code = Trapide::Produit, .dest = dest, .a = A(x.a), .b = A(x.b)};
          produit[x.dest] = static_cast<int>(rapide_.size());
          break;
        case Tcode::Quotient: o = {.code = Trapide::Quotient, .dest = dest, .a = A(x.a), .b = A(x.b)}; break;
        case Tcode::Binaire: o = {.code = Trapide::Binaire, .op = x.op, .dest = dest, .a = A(x.a), .b = A(x.b)}; break;
        case Tcode::PuissanceEntiere:
          o = {.code = Trapide::PuissanceEntiere, .n = x.b, .dest = dest, .a = A(x.a)};
          break;
        case Tcode::Oppose: o = {.code = Trapide::Oppose, .dest = dest, .a = A(x.a)}; break;
        case Tcode::Inverse: o = {.code = Trapide::Inverse, .dest = dest, .a = A(x.a)}; break;
        case Tcode::Carre: o = {.code = Trapide::Carre, .dest = dest, .a = A(x.a)}; break;
        case Tcode::Racine: o = {.code = Trapide::Racine, .dest = dest, .a = A(x.a)}; break;
        case Tcode::Choix: o = {.code = Trapide::Choix, .dest = dest, .a = A(x.a), .b = A(x.b), .c = A(x.c)}; break;
        case Tcode::Fonction: o = {.code = Trapide::Fonction, .dest = dest, .a = A(x.a), .f = x.f}; break;
        default: break;
      }
      rapide_.push_back(o);
      repris.push_back(false);
    }
    // the products taken over leave their place
    size_t k = premiere;
    for (size_t j = premiere; j < rapide_.size(); ++j)
      if (!repris[j]) rapide_[k++] = rapide_[j];
    rapide_.resize(k);
    repris.resize(k);
    debutRapide_.push_back(static_cast<int>(premiere));
  }
  debutRapide_.push_back(static_cast<int>(rapide_.size()));
  rapideCode_ = code_.size();
  rapideRegistres_ = reg_.data();
}

void TProgramme::Execute(int etape) {
  // (again when trees were added since)
  if (rapideCode_ != code_.size() || rapideRegistres_ != reg_.data() || debutRapide_.empty()) prepareExecution();
  size_t i = static_cast<size_t>(debutRapide_[etape]);
  const size_t fin = static_cast<size_t>(debutRapide_[etape + 1]);
  const Trapidite* code = rapide_.data();
  for (;;) {
    try {
      for (; i < fin; ++i) {
        const Trapidite& o = code[i];
        double v;
        switch (o.code) {
          case Trapide::Copie: v = *o.a; break;
          case Trapide::Somme: v = valides(*o.a, *o.b) ? *o.a + *o.b : nan_; break;
          case Trapide::Difference: v = valides(*o.a, *o.b) ? *o.a - *o.b : nan_; break;
          case Trapide::Produit: v = valides(*o.a, *o.b) ? *o.a * *o.b : nan_; break;
          case Trapide::Quotient: v = valides(*o.a, *o.b) ? *o.a / *o.b : nan_; break;
          case Trapide::ProduitSomme: case Trapide::ProduitDifference: case Trapide::DifferenceProduit: {
            const double p = valides(*o.a, *o.b) ? *o.a * *o.b : nan_, c = *o.c;
            v = !valides(p, c) ? nan_ : o.code == Trapide::ProduitSomme ? p + c
                : o.code == Trapide::ProduitDifference ? p - c : c - p;
            break;
          }
          case Trapide::ProduitsSomme: case Trapide::ProduitsDifference: {
            const double p = valides(*o.a, *o.b) ? *o.a * *o.b : nan_, q = valides(*o.c, *o.d) ? *o.c * *o.d : nan_;
            v = !valides(p, q) ? nan_ : o.code == Trapide::ProduitsSomme ? p + q : p - q;
            break;
          }
          case Trapide::PuissanceEntiere: {
            const double L = *o.a;
            v = !valide(L) ? nan_ : o.n == 1 ? L : o.n == 2 ? L * L : PuissanceEntiereReel(L, o.n);
            break;
          }
          case Trapide::Binaire: v = valides(*o.a, *o.b) ? OperationBinaire(o.op, *o.a, *o.b) : nan_; break;
          case Trapide::Oppose: v = valide(*o.a) ? -*o.a : nan_; break;
          case Trapide::Inverse: v = valide(*o.a) ? 1.0 / *o.a : nan_; break;
          case Trapide::Carre: v = valide(*o.a) ? *o.a * *o.a : nan_; break;
          case Trapide::Racine: v = valide(*o.a) ? std::sqrt(*o.a) : nan_; break;
          case Trapide::Choix: v = *o.a <= 0 ? *o.c : *o.b; break;  // a NaN test takes "then"
          case Trapide::Fonction: v = valide(*o.a) ? o.f(*o.a) : nan_; break;
          default: v = calcule(*o.x, Registres(reg_.data()), -1); break;
        }
        *o.dest = v;
      }
      return;
    } catch (...) {
      if (code[i].code == Trapide::Instruction && code[i].x->code == Tcode::Nul) throw;
      // a fault makes this subexpression NaN, and so every result that uses it
      *code[i].dest = nan_;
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
    case Tcode::LitIndice:
      for (int l = 0; l < n; ++l) o[l] = litIndice(indices_[x.c], a[l]);
      return;
    case Tcode::LitDecale:
      for (int l = 0; l < n; ++l) o[l] = calcule(x, Registres(nullptr), debut + l);
      return;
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

std::vector<int> TProgramme::compteLecteurs() const {
  std::vector<int> lecteurs(reg_.size(), 0);
  for (const Tinstruction& x : code_) {
    switch (x.code) {
      case Tcode::Somme: case Tcode::Difference: case Tcode::Produit: case Tcode::Quotient: case Tcode::Binaire:
        ++lecteurs[x.a];
        ++lecteurs[x.b];
        break;
      case Tcode::Choix:
        ++lecteurs[x.a];
        ++lecteurs[x.b];
        ++lecteurs[x.c];
        break;
      case Tcode::PuissanceEntiere: case Tcode::Oppose: case Tcode::Inverse: case Tcode::Carre: case Tcode::Racine:
      case Tcode::Fonction: case Tcode::LitIndice:
        ++lecteurs[x.a];
        break;
      default: break;
    }
  }
  for (int s : sortie_) ++lecteurs[s];
  return lecteurs;
}

void TProgramme::PrepareUneAUne() {
  const std::vector<int> lecteurs = compteLecteurs();
  // an instruction varies from row to row when it reads a declared column or uses what does
  std::vector<char> varie(reg_.size(), false);
  varie_.assign(static_cast<size_t>(NbreEtapes()), {});
  sortieEtape_.resize(static_cast<size_t>(NbreEtapes()), -1);
  for (int etape = 0; etape < NbreEtapes(); ++etape)
    for (size_t i = static_cast<size_t>(debut_[etape]); i < finEtape(etape); ++i) {
      const Tinstruction& x = code_[i];
      bool v = false;
      switch (x.code) {
        case Tcode::Lit: case Tcode::LitIncert: v = x.b >= 0; break;
        case Tcode::LitIndice: case Tcode::LitDecale: v = true; break;
        case Tcode::Somme: case Tcode::Difference: case Tcode::Produit: case Tcode::Quotient: case Tcode::Binaire:
          v = varie[x.a] || varie[x.b];
          break;
        case Tcode::Choix: v = varie[x.a] || varie[x.b] || varie[x.c]; break;
        case Tcode::Arbre: case Tcode::Nul: break;
        default: v = varie[x.a]; break;
      }
      varie[x.dest] = v;
      if (v) {
        Tinstruction y = x;
        // the row's own forms of the column readings, and of the operations with an operand that stays
        if (x.code == Tcode::LitDecale && x.b >= 0 && sources_[x.b].indice) {
          const double d = x.op == u'-' ? -indices_[x.c].decalage : x.op == u'+' ? indices_[x.c].decalage : 0;
          if (d == std::trunc(d) && std::fabs(d) <= 1e9) {
            y.code = Tcode::LitDecaleLigne;
            y.a = static_cast<int32_t>(d);
            y.indice = &indices_[x.c];
          }
        } else if (x.code == Tcode::Lit && !sources_[x.b].indice) {
          y.code = Tcode::LitLigne;
        } else if (x.code == Tcode::Somme || x.code == Tcode::Difference || x.code == Tcode::Produit ||
                   x.code == Tcode::Quotient) {
          const bool gauche = !varie[x.a];  // the operand that stays, on the left
          if (gauche || !varie[x.b]) {
            y.k = reg_[gauche ? x.a : x.b];
            y.a = gauche ? x.b : x.a;
            switch (x.code) {
              case Tcode::Somme: y.code = Tcode::SommeK; break;
              case Tcode::Produit: y.code = Tcode::ProduitK; break;
              case Tcode::Difference: y.code = gauche ? Tcode::KDifference : Tcode::DifferenceK; break;
              default: y.code = gauche ? Tcode::KQuotient : Tcode::QuotientK; break;
            }
            // with that operand missing or infinite, the result is missing on every row
            if (!valide(y.k)) {
              varie[x.dest] = false;
              reg_[x.dest] = nan_;
              continue;
            }
            // applied to the instruction before, when this one alone reads its result
            std::vector<Tinstruction>& v = varie_[etape];
            if (!v.empty() && v.back().dest == y.a && lecteurs[y.a] == 1 && v.back().nSuite < 2 &&
                y.code != Tcode::QuotientK && y.code != Tcode::KQuotient) {
              Tinstruction& p = v.back();
              const int s = p.nSuite++;
              switch (y.code) {
                case Tcode::SommeK: p.plus[s] = y.k; break;
                case Tcode::DifferenceK: p.plus[s] = -y.k; break;
                case Tcode::KDifference: p.fois[s] = -1; p.plus[s] = y.k; break;
                default: p.fois[s] = y.k; break;
              }
              p.dest = y.dest;
              continue;
            }
          }
        }
        varie_[etape].push_back(y);
      } else {
        reg_[x.dest] = NanSiFaute([&] { return calcule(x, Registres(reg_.data()), -1); });
      }
    }
}

[[gnu::always_inline]] inline double TProgramme::ligne(int etape, int r) {
  const Tinstruction* code = varie_[etape].data();
  const size_t n = varie_[etape].size();
  double* reg = reg_.data();
  const int sortie = sortieEtape_[etape];
  size_t k = 0;
  for (;;) {
    try {
      // the value just computed is passed on in a register, not through memory
      double dernier = 0;
      int32_t destDernier = -1;
      auto registre = [&](int32_t j) { return j == destDernier ? dernier : reg[j]; };
      for (; k < n; ++k) {
        const Tinstruction& x = code[k];
        double v = calcule(x, registre, r);
        for (int s = 0; s < x.nSuite; ++s) v = valide(v) ? v * x.fois[s] + x.plus[s] : nan_;
        dernier = v;
        destDernier = x.dest;
        reg[x.dest] = v;
      }
      return sortie < 0 ? nan_ : registre(sortie);
    } catch (...) {
      // a fault makes this subexpression NaN, and so every result that uses it
      reg[code[k].dest] = nan_;
      ++k;
    }
  }
}

double TProgramme::ExecuteLigne(int etape, int r) {
  if (etape < 0 || static_cast<size_t>(etape) >= varie_.size()) return nan_;  // PrepareUneAUne not run
  return ligne(etape, r);
}

void TProgramme::ExecuteLignesUneAUne(int debut, int fin, const std::vector<TVecteur*>& colonnes,
                                      const std::vector<int>& premieres, bool nanEnZero) {
  const int etapes = std::min({static_cast<int>(varie_.size()), static_cast<int>(colonnes.size()),
                               static_cast<int>(premieres.size())});
  for (int r = debut; r <= fin; ++r)
    for (int k = 0; k < etapes; ++k) {
      if (premieres[k] > r) continue;
      const double v = ligne(k, r);
      TVecteur* col = colonnes[k];
      if (col && static_cast<size_t>(r) < col->size()) (*col)[r] = nanEnZero && std::isnan(v) ? 0 : v;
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
