/*
 * Compiles the model lines typed by the user and computes the points of their curves. compileM
 * reads the left side (quantity, abscissa, order of a differential equation, recurrence) and hands
 * the right side to compileFormule, which builds the tree, settles the abscissa, and for plain
 * functions puts dividing parameters in inverse form and looks for a sinusoid. The Genere
 * functions then evaluate that tree by writing trial values into the shared valeurCourante of the
 * quantities, so they overwrite the row loaded there. The inverse-form flags of the parameters
 * live in the context and are shared by all these steps.
 */
#include "formula/Modele.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "base/Reglages.h"
#include "data/Liaison.h"
#include "data/TableGrandeurs.h"
#include "formula/Analyse.h"
#include "formula/AnalyseExpression.h"
#include "formula/Compilation.h"
#include "formula/Evaluation.h"
#include "formula/MessagesFormule.h"
#include "stats/Statistique.h"

namespace {
constexpr double nan_ = std::numeric_limits<double>::quiet_NaN();

// Characters debut to fin - 1; crossed bounds or a start past the end give an empty string, where
// substr alone could throw.
std::u32string sous(const std::u32string& s, size_t debut, size_t fin) {
  return debut < fin && debut < s.size() ? s.substr(debut, fin - debut) : std::u32string();
}

// n is set in both outcomes, to grandeurInconnue on failure; InverseDiviseurs relies on this and
// ignores the returned value.
bool estParametreModele(Pelement e, int& n) {
  n = grandeurInconnue;
  if (!e || e->TypeElement != Grandeur || !e->Pvar || e->Pvar->genreG != ParamNormal) return false;
  const int k = e->Pvar->indexG - BaseParam(ParamNormal);
  if (k < 1 || k > MaxParam) return false;
  n = k;
  return true;
}

}  // namespace

bool DiviseurInverse(Pelement e) {
  int n;
  return estParametreModele(e, n) && ctx().ParamInverse[n];
}

namespace {
// Replaces a division by a page parameter with a product and flags the parameter, whose value then
// stands for its inverse: t/τ with τ = 0.5 becomes t*2. This holds only while the parameter serves
// purely as a divisor, so one met as another direct operand loses the form. One branch is followed
// by the loop, the others by recursion.
void InverseDiviseurs(Pelement e) {
  while (e) {
    switch (e->TypeElement) {
      case Fonction: e = e->Operand; break;
      case IfThenElse:
        InverseDiviseurs(e->test);
        InverseDiviseurs(e->positif);
        e = e->negatif;
        break;
      case PieceWise:
        InverseDiviseurs(e->PWtest);
        InverseDiviseurs(e->PWthen);
        e = e->PWtestElse;
        break;
      case FonctionGlb: e = e->OperandGlb; break;
      case Operateur: {
        int a, b;
        estParametreModele(e->OperD, a);
        estParametreModele(e->OperG, b);
        // ParamInversable stays false once the form has been given up, so later divisions by that
        // parameter remain divisions.
        if (e->CodeOp == u'/' && a != grandeurInconnue && ctx().ParamInversable[a]) {
          ctx().ParamInverse[a] = true;
          e->CodeOp = u'*';
          InverseDiviseurs(e->OperG);
        } else {
          if (a != grandeurInconnue) AbandonneInverse(a);
          InverseDiviseurs(e->OperG);
          InverseDiviseurs(e->OperD);
        }
        // A parameter on the left is used directly: in (a*t)/τ, τ can be inverted but a cannot.
        if (b != grandeurInconnue) AbandonneInverse(b);
        return;
      }
      default: return;
    }
  }
}

bool estCarNom(char32_t c) { return isCaractereNom(c); }

// Parameter number of the name (127 when it is not a parameter of the model's kind).
int numeroParametre(const Tmodele& m, const std::u32string& nom) {
  if (nom.empty()) return grandeurInconnue;
  const TcodeGrandeur code = IndexNom(VersUtf8(nom));
  if (code == grandeurInconnue) return grandeurInconnue;
  const int k = IndexParam(m.GenreParam, code);
  return k >= 1 && k <= MaxParam ? k : grandeurInconnue;
}

// Works on the text, not on the tree. In "A*sin(2*pi*f*t+phi)", with t as quantity 0, "*SIN(" is
// found at 1, the name before it gives the amplitude A, the argument starts at 1 + 5 = 6, the name
// after its sign gives the phase phi, and the name before "*t" gives f.
void ChercheSinusoide(Tmodele& m) {
  m.IsSinusoide = false;
  const std::u32string texte = VersUtf32(m.expression);
  const std::u32string U = MajusculesAscii(texte);
  size_t p = U.find(U"*SIN(");
  if (p != std::u32string::npos) {
    m.IsCosinus = false;
  } else {
    p = U.find(U"*COS(");
    m.IsCosinus = p != std::u32string::npos;
  }
  if (p == std::u32string::npos || p < 1) return;
  m.Amplitude = m.Phase = m.PeriodeOuFrequence = grandeurInconnue;
  size_t d = p;
  while (d > 0 && estCarNom(texte[d - 1])) --d;
  m.Amplitude = numeroParametre(m, texte.substr(d, p - d));
  if (m.Amplitude == grandeurInconnue) return;
  const size_t debutArg = p + 5;
  size_t fin = debutArg;
  // Counts parentheses so that a nested pair does not end the argument; without a closing one it
  // runs to the end of the text.
  for (int niveau = 1; fin < texte.size(); ++fin) {
    if (texte[fin] == U'(') ++niveau;
    else if (texte[fin] == U')' && --niveau == 0) break;
  }
  const std::u32string arg = sous(texte, debutArg, fin);
  size_t s = arg.find(U'+');
  if (s == std::u32string::npos) s = arg.find(U'-');
  if (s == std::u32string::npos) return;
  size_t e = s + 1;
  while (e < arg.size() && estCarNom(arg[e])) ++e;
  m.Phase = numeroParametre(m, arg.substr(s + 1, e - s - 1));
  if (m.Phase == grandeurInconnue) return;
  // Amplitude and phase are enough; the period or frequency may remain unknown.
  m.IsSinusoide = true;
  const std::u32string nom0 = VersUtf32(grandeur(0) ? grandeur(0)->nom : std::string());
  if (!nom0.empty()) {
    const size_t q = arg.find(U"*" + nom0);
    if (q != std::u32string::npos) {
      size_t a = q;
      while (a > 0 && estCarNom(arg[a - 1])) --a;
      const int k = numeroParametre(m, arg.substr(a, q - a));
      if (k != grandeurInconnue) m.PeriodeOuFrequence = k;
    }
    const size_t r = arg.find(nom0 + U"/");
    if (r != std::u32string::npos) {
      size_t a = r + nom0.size() + 1, b = a;
      while (b < arg.size() && estCarNom(arg[b])) ++b;
      const int k = numeroParametre(m, arg.substr(a, b - a));
      if (k != grandeurInconnue) m.PeriodeOuFrequence = k;
    }
  }
  auto& c = ctx();
  // Runs after the text search and overrides it: the first remaining parameter whose name starts
  // with one of these letters is taken.
  for (int k = 1; k <= std::min(c.NbreParam[m.GenreParam - ParamGlb], MaxParam); ++k) {
    if (k == m.Phase || k == m.Amplitude) continue;
    const Tgrandeur* g = Parametre(m.GenreParam, k);
    if (!g || g->nom.empty()) continue;
    const char32_t c0 = VersUtf32(g->nom)[0];
    if (dansEnsemble(U"TtFfωΩ", c0)) {
      m.PeriodeOuFrequence = k;
      break;
    }
  }
  // the inverse form concerns the page parameters only
  if (m.GenreParam != ParamNormal) return;
  if (m.PeriodeOuFrequence != grandeurInconnue) AbandonneInverse(m.PeriodeOuFrequence);
  AbandonneInverse(m.Phase);
}

// The compile step of compileM, the formula in m.expression.
bool compileFormule(Tmodele& m, int& posErreur, int& LongErreur, int ordre) {
  auto& c = ctx();
  if (m.expression.empty()) {
    c.MessageErreur = MsgExpressionVide;
    return false;
  }
  // Filled before compileF with the page's quantities and the parameters of the model's kind; a
  // model across pages gets the page parameters too.
  m.depend.reset();
  for (int k = 0; k < c.NbGrandeurs; ++k) m.depend.set(k);
  for (int k = 1; k <= std::min(c.NbreParam[m.GenreParam - ParamGlb], MaxParam); ++k)
    m.depend.set(CodeParam(m.GenreParam, k));
  if (m.GenreParam == ParamGlb)
    for (int k = 1; k <= std::min(c.NbreParamNormal(), MaxParam); ++k) m.depend.set(CodeParam(ParamNormal, k));
  if (ordre == -1) m.depend.set(cDeltaT);
  if (!compileF(m, posErreur, LongErreur, m.Ajuste, m.GenreParam, ordre)) return false;
  TgenreGrandeur gf = Variable;
  genreFonction(m, gf);
  // the compiler writes y[i-1] of a recurrence line as series nodes, which the classification does not see
  if (ordre == -1 && m.genreC == g_fonction) m.genreC = g_euler;
  // A recurrence is accepted only when the left side was written with [i].
  if (m.genreC == g_euler && ordre != -1) throw ECompile(MsgSuperposition);
  auto estVariable = [&](TcodeGrandeur k) { return k != grandeurInconnue && grandeur(k) && grandeur(k)->genreG == Variable; };
  if ((m.genreC == g_fonction || m.genreC == g_equation) && m.indexX != grandeurInconnue) {
    // A page model needs a variable as abscissa, a model across pages anything but a variable. One
    // of the wrong kind is dropped here, and the search below picks another.
    if ((m.GenreParam == ParamGlb) == estVariable(m.indexX)) m.indexX = grandeurInconnue;
  }
  if ((m.genreC == g_fonction || m.genreC == g_equation || m.genreC == g_euler) && m.indexX == grandeurInconnue) {
    for (int k = 0; k < c.NbGrandeurs && m.indexX == grandeurInconnue; ++k) {
      if (!m.depend.test(k) || k == m.indexY || !grandeur(k)) continue;
      const TgenreGrandeur genre = grandeur(k)->genreG;
      if ((m.GenreParam == ParamGlb && genre == Constante) || (m.GenreParam != ParamGlb && genre == Variable))
        m.indexX = k;
    }
    // Nothing suitable is read by the formula. A page model such as y = a then takes the first
    // variable other than y, while a model across pages looks for a page parameter that it reads.
    if (m.indexX == grandeurInconnue) {
      if (m.GenreParam == ParamGlb) {
        for (int k = 1; k <= std::min(c.NbreParamNormal(), MaxParam); ++k)
          if (m.depend.test(CodeParam(ParamNormal, k))) {
            m.indexX = CodeParam(ParamNormal, k);
            break;
          }
      } else {
        for (int k = 0; k < c.NbGrandeurs; ++k)
          if (k != m.indexY && estVariable(k)) {
            m.indexX = k;
            break;
          }
      }
    }
  }
  // True when depend holds nothing besides the given codes.
  auto inclus = [&](std::initializer_list<TcodeGrandeur> codes) {
    TsetGrandeur reste = m.depend;
    for (TcodeGrandeur k : codes)
      if (k >= 0 && k < 256) reste.reset(k);
    return reste.none();
  };
  switch (m.genreC) {
    case g_fonction: {
      m.Implicite = inclus({m.indexX});
      // The formula does not read its abscissa directly. Computed variables that it reads and that
      // depend on the abscissa go through ChangementVariable, as v = 2*t would in y(t) = a*v; the
      // dependences are then worked out again.
      if (m.indexX != grandeurInconnue && !m.depend.test(m.indexX)) {
        Tgrandeur* x = grandeur(m.indexX);
        for (int k = 0; k < c.NbGrandeurs; ++k) {
          Tgrandeur* g = grandeur(k);
          if (!m.depend.test(k) || !g || g->genreG != Variable || g->fonct->genreC != g_fonction) continue;
          if (x && g->fonct->depend.test(m.indexX)) ChangementVariable(m, g);
        }
        SetDependF(m);
      }
      // The derivative quantity is added only when the abscissa is the first column.
      if (m.indexX != 0) {
        m.indexYp = grandeurInconnue;
      } else {
        m.indexYp = AjouteDerivee(m.addrY, grandeur(0), false, false);
      }
      break;
    }
    case g_equation: m.Implicite = true; break;
    case g_diff1: m.Implicite = inclus({m.indexX, m.indexY}); break;
    case g_diff2:
      m.indexYp = CodeGrandeur(m.addrYp);
      m.Implicite = inclus({m.indexX, m.indexY, m.indexYp});
      break;
    case g_euler: m.Implicite = false; break;
    default: throw ECompile(MsgSuperposition);
  }
  if (m.GenreParam != ParamNormal && m.genreC != g_fonction) throw ECompile(MsgFonctionParametres);
  if (m.GenreParam == ParamNormal && m.genreC == g_fonction && ordre != -1) {
    // ChercheSinusoide reads the typed text, so the divisions rewritten here do not hide a form
    // such as t/T from it.
    InverseDiviseurs(m.calcul);
    ChercheSinusoide(m);
  }
  // a sinusoid across pages is tidied after its fit too (amplitude positive, phase within one turn)
  if (m.GenreParam == ParamGlb && m.genreC == g_fonction) ChercheSinusoide(m);
  return true;
}

// Shell sort of (X, Y, T) by key K (gaps 1, 4, 13, ... divided by 3).
void TriConjoint(std::vector<double>& K, std::vector<TVecteur*> autres, int n) {
  // The permutation is worked out once and then applied to each vector: keys {3, 1, 2} give the
  // order {1, 2, 0}. The sort is stable, so points with equal keys keep their order. A NaN key
  // would break the comparison, which is why GenereM removes undefined points first.
  std::vector<int> ordre(n);
  std::iota(ordre.begin(), ordre.end(), 0);
  std::stable_sort(ordre.begin(), ordre.end(), [&](int a, int b) { return K[a] < K[b]; });
  std::vector<double> tmp(n);
  auto applique = [&](double* v) {
    for (int i = 0; i < n; ++i) tmp[i] = v[ordre[i]];
    std::copy(tmp.begin(), tmp.end(), v);
  };
  applique(K.data());
  for (TVecteur* v : autres) applique(v->data());
}
}  // namespace

// Replaces characters one for one, so a position found in the result is valid in the source text.
std::u32string MajusculesAscii(std::u32string texte) {
  for (char32_t& c : texte)
    if (c >= U'a' && c <= U'z') c -= U'a' - U'A';
  return texte;
}

// Numbers outside 1 to MaxParam, such as the unknown code, are ignored. ParamInverseChange is
// raised only if the parameter was in inverse form, since a division may then already have been
// rewritten as a product.
void AbandonneInverse(int n) {
  if (n < 1 || n > MaxParam) return;
  if (ctx().ParamInverse[n]) {
    ctx().ParamInverse[n] = false;
    ctx().ParamInverseChange = true;
  }
  ctx().ParamInversable[n] = false;
}

// Returns false with the text in ctx().MessageErreur when a compile error occurs; exceptions of
// other types pass through to the caller.
bool compileM(Tmodele& m, const std::string& ligne, int& posErreur, int& LongErreur) {
  auto& c = ctx();
  c.MessageErreur.clear();
  const std::u32string U = VersUtf32(ligne);
  try {
    // ":=" is looked for first because it contains "=". It marks a model whose Ajuste is false.
    size_t b = U.find(U":=");
    size_t debutFormule;
    if (b != std::u32string::npos) {
      m.Ajuste = false;
      debutFormule = b + 2;
    } else {
      b = U.find(U'=');
      if (b == std::u32string::npos) throw ECompile(MsgSyntaxeFonctions);
      m.Ajuste = true;
      debutFormule = b + 1;
    }
    m.indexX = grandeurInconnue;
    m.indexYp = grandeurInconnue;
    m.genreC = g_fonction;
    size_t i = U.find_first_of(U"\"'(:=[");
    if (i == std::u32string::npos || i > b) i = b;
    std::u32string nom = U.substr(0, i);
    m.indexY = IndexNom(VersUtf8(nom));
    // The quote may belong to the name of a quantity: when y is unknown but y' exists, y' is the
    // quantity. When y exists, the quote is left for the loop below, which reads it as a
    // derivative.
    if (m.indexY == grandeurInconnue && i < U.size() && U[i] == U'\'') {
      m.indexY = IndexNom(VersUtf8(nom + U"'"));
      if (m.indexY != grandeurInconnue) nom += U"'", ++i;
    }
    if (m.indexY == grandeurInconnue && i < U.size() && U[i] == U'"') {
      m.indexY = IndexNom(VersUtf8(nom + U"\""));
      if (m.indexY != grandeurInconnue) nom += U"\"", ++i;
    }
    int ordre = 0;
    // With order -1 the quotes that follow are not counted.
    if (U.compare(i, 3, U"[i]") == 0) {
      ordre = -1;
      i += 3;
    }
    if (m.indexY == grandeurInconnue) {
      posErreur = 0;
      LongErreur = static_cast<int>(nom.size());
      throw ECompile(MsgVariableInconnue);
    }
    m.addrY = grandeur(m.indexY);
    size_t posAbscisse = 0, longDernier = nom.size();
    bool abscisseDonnee = false;
    for (; i < b; ++i) {
      if (U[i] == U'(') {
        size_t f = U.find(U')', i + 1);
        // A closing parenthesis that is missing or lies beyond the sign is replaced by the sign's
        // position.
        if (f == std::u32string::npos || f > b) f = b;
        const std::u32string nx = sous(U, i + 1, f);
        posAbscisse = i + 1;
        longDernier = nx.size();
        m.indexX = IndexNom(VersUtf8(nx));
        abscisseDonnee = true;
        if (m.indexX == grandeurInconnue) {
          // Positions count from 1: in "y(q)=..." the parenthesis has index 1 and q is at position
          // 3.
          posErreur = static_cast<int>(i + 2);
          LongErreur = static_cast<int>(nx.size());
          throw ECompile(MsgVariableInconnue);
        }
        // Jumps over the abscissa, so quotes in its name do not raise the order.
        i = f;
      } else if (U[i] == U'\'' && ordre >= 0) {
        ordre += 1;
      } else if (U[i] == U'"' && ordre >= 0) {
        ordre += 2;
      }
    }
    if (ordre > 2) {
      posErreur = 0;
      LongErreur = static_cast<int>(b);
      throw ECompile(MsgOrdreEquaDiff);
    }
    if (ordre == 1 || ordre == 2) {
      // A differential equation is integrated along the first column: another abscissa is refused,
      // and so is the first column as the unknown.
      if ((abscisseDonnee && m.indexX != 0) || m.indexY == 0) {
        posErreur = static_cast<int>(posAbscisse + 1);
        LongErreur = static_cast<int>(longDernier);
        throw ECompile(MsgPremiereColonne);
      }
      m.indexX = 0;
    }
    m.expression = VersUtf8(U.substr(debutFormule));
    m.enTete = VersUtf8(U.substr(0, b));
    int posF = 0, longF = 0;
    bool ok;
    try {
      ok = compileFormule(m, posF, longF, ordre);
    } catch (const ECompile&) {
      // Releases the tree of the failed compilation before the outer handler turns the exception
      // into a message.
      LibereElement(m.calcul);
      throw;
    }
    if (!ok) {
      // The position was counted within the formula; the shift makes it a position in the whole
      // line, so 3 becomes 5 after "y=".
      posErreur = posF + static_cast<int>(debutFormule);
      LongErreur = longF;
      return false;
    }
    SetDependF(m);
    return true;
  } catch (const ECompile& e) {
    m.enTete.clear();
    c.MessageErreur = e.what();
    return false;
  }
}

namespace {
// Loads the abscissa value x of an explicit model on the current page, and the variables it reads at the nearest
// row.
class Abscisse {
public:
  // Keeps a reference to m, which must outlive the object. It prepares a direct passage from
  // abscissa to row, so that place need not search the column for each point.
  explicit Abscisse(const Tmodele& m) : m_(m) {
    auto& c = ctx();
    page_ = c.pageCouranteP();
    x_ = m.indexX >= 0 && m.indexX < NbreSlots ? grandeur(m.indexX) : nullptr;
    if (Tgrandeur* i = grandeur(cIndice)) i->valeurCourante = 0;
    if (!page_ || !x_) return;
    n_ = page_->nmes();
    col_ = m.indexX < NbreSlots ? page_->ValeurVar[m.indexX].get() : nullptr;
    if (col_ && n_ >= 2 && col_->size() >= static_cast<size_t>(n_)) {
      const TVecteur& v = *col_;
      bool mono = true;
      const bool decroissant = n_ >= 3 && !(v[0] < v[2]);
      for (int r = 1; r < n_ && mono; ++r)
        mono = decroissant ? v[r] <= v[r - 1] : v[r] >= v[r - 1];
      // The passage treats the rows as evenly spaced: 11 rows from 0 to 5 give k_ = 10/5 = 2, so x
      // = 2.6 gives 5.2 and row 5. Equal ends would divide by zero and are excluded.
      mapping_ = (m.indexX == 0 || mono) && v[n_ - 1] != v[0];
      if (mapping_) {
        x0_ = v[0];
        k_ = (n_ - 1) / (v[n_ - 1] - v[0]);
      }
    }
    // Reached only with a page and an abscissa, so place may use page_ whenever this list is not
    // empty. The codes are in increasing order, and place loads them in that order.
    for (int k = 0; k < c.NbGrandeurs; ++k)
      if (k != m.indexX && m.depend.test(k) && grandeur(k) && grandeur(k)->genreG == Variable) S_.push_back(k);
  }
  void place(double x) {
    if (!x_) return;
    x_->valeurCourante = x;
    int32_t r = -1;
    if (mapping_) {
      // When no integer can be had from the product, the column is searched for the closest value.
      if (!ArrondiEntier((x - x0_) * k_, r) && col_) {
        double meilleur = INFINITY;
        for (int i = 0; i < n_; ++i)
          if (std::fabs((*col_)[i] - x) < meilleur) meilleur = std::fabs((*col_)[i] - x), r = i;
      }
      // Outside the page's rows the row index keeps its previous value, as do the variables below
      // that are not computed.
      if (r >= 0 && r < n_)
        if (Tgrandeur* i = grandeur(cIndice)) i->valeurCourante = r;
    }
    for (TcodeGrandeur k : S_) {
      Tgrandeur* g = grandeur(k);
      // A computed variable is evaluated at the exact abscissa; the others take the value of the
      // row found.
      if (g->fonct->genreC == g_fonction) {
        g->valeurCourante = CalculExpression(g->fonct->calcul);
      } else if (r >= 0 && r < n_ && page_->ValeurVar[k] && static_cast<size_t>(r) < page_->ValeurVar[k]->size()) {
        g->valeurCourante = (*page_->ValeurVar[k])[r];
      }
    }
  }

private:
  const Tmodele& m_;
  Tpage* page_ = nullptr;
  Tgrandeur* x_ = nullptr;
  const TVecteur* col_ = nullptr;
  int n_ = 0;
  bool mapping_ = false;
  // Abscissa of the first row and rows per unit of abscissa, meaningful only when mapping_ is
  // true.
  double x0_ = 0, k_ = 0;
  std::vector<TcodeGrandeur> S_;
};

// A failed evaluation becomes NaN, so one impossible point does not stop a curve.
double valeurArbre(Pelement e) {
  try {
    return CalculExpression(e);
  } catch (const std::exception&) {
    return nan_;
  }
}

// Removes the points of [0, n) whose Y is NaN; returns the new count.
int enleveIndefinis(TVecteur& X, TVecteur& Y, int n, TVecteur* T = nullptr) {
  // Packs the vectors in place: j never passes i, so no value is overwritten before it is read.
  // Points whose X is NaN go too.
  int j = 0;
  for (int i = 0; i < n; ++i) {
    if (std::isnan(Y[i]) || std::isnan(X[i])) continue;
    X[j] = X[i];
    Y[j] = Y[i];
    if (T) (*T)[j] = (*T)[i];
    ++j;
  }
  return j;
}

// Sets both the linear step and the factor of a logarithmic scale; the caller uses one of them.
// From 1 to 1000 in 3 intervals the factor is 10. A logarithmic scale needs bounds of the same
// sign, neither of them zero.
void echelle(double mini, double maxi, bool logX, int nb, double& pas, double& raison) {
  pas = (maxi - mini) / nb;
  raison = logX ? std::pow(10.0, std::log10(maxi / mini) / nb) : 1;
}
}  // namespace

// Computes 193 points, then adds finer ones where the curve bends. The size of X on entry is the
// room available, and fewer than 193 places give false. PointFinal serves as a count during the
// work and leaves as the index of the last point, -1 when none is defined.
bool GenereM(Tmodele& m, TVecteur& X, TVecteur& Y, double miniX, double maxiX, bool logX, int& PointFinal) {
  const int len = static_cast<int>(X.size());
  PointFinal = -1;
  if (len < 193) return false;
  if (Y.size() < X.size()) Y.resize(X.size());
  const Tgrandeur* gx = m.indexX >= 0 && m.indexX < NbreSlots ? grandeur(m.indexX) : nullptr;
  const double cx = reglages().UniteSI && gx ? gx->coeffSI : 1;
  Abscisse abscisse(m);
  auto y = [&](double x) {
    abscisse.place(x * cx);
    return valeurArbre(m.calcul);
  };
  // Points to add per bend, such that 96 bends fit: with 1025 places, M = 2*832/192 = 8, and 193 +
  // 96*8 = 961.
  const int M = 2 * (len - 1 - 192) / 192;
  double pas, raison;
  echelle(miniX, maxiX, logX, 192, pas, raison);
  X[0] = miniX;
  for (int i = 1; i <= 192; ++i) X[i] = logX ? X[i - 1] * raison : miniX + i * pas;
  for (int i = 0; i <= 192; ++i) Y[i] = y(X[i]);
  int n = enleveIndefinis(X, Y, 193);
  double mini = INFINITY, maxi = -INFINITY;
  for (int i = 0; i < n; ++i) mini = std::min(mini, Y[i]), maxi = std::max(maxi, Y[i]);
  // A bend is a second difference above 1/128 of the curve's height, which makes the test
  // independent of the scale of Y.
  const double seuil = (maxi - mini) / 128;
  PointFinal = n;
  double pasFin, raisonFin;
  // Divides a coarse interval into M/2 + 1 fine steps; for M = 8, 960/192 = 5.
  echelle(miniX, maxiX, logX, 96 * M + 192, pasFin, raisonFin);
  // Fixed before points are appended, so the added ones are not examined for bends in their turn.
  const int dernierGrossier = n - 1;
  for (int j = 1; j < dernierGrossier && M > 0;) {
    if (std::fabs(Y[j + 1] + Y[j - 1] - 2 * Y[j]) > seuil && PointFinal + M <= len) {
      double xf = X[j - 1];
      for (int i = 0; i < M; ++i) {
        xf = logX ? xf * raisonFin : xf + pasFin;
        X[PointFinal + i] = xf;
        Y[PointFinal + i] = y(xf);
      }
      PointFinal += M;
      // The added points start at j - 1 and run past j, so the next point examined is two further
      // on.
      j += 2;
    } else {
      ++j;
    }
  }
  n = enleveIndefinis(X, Y, PointFinal);
  // The fine points were appended after the coarse ones and have to be put back in abscissa order,
  // each Y following its X.
  std::vector<double> cle(X.begin(), X.begin() + n);
  TriConjoint(cle, {&Y}, n);
  std::copy(cle.begin(), cle.end(), X.begin());
  if (m.CoeffSI != 1)
    for (int i = 0; i < n; ++i) Y[i] /= m.CoeffSI;
  PointFinal = n - 1;
  return true;
}

// Computes 257 points without refinement. Only the abscissa is loaded, so other quantities in the
// formula keep their current values, and undefined points stay in Y as NaN instead of being
// removed.
void GenereMGlb(Tmodele& m, TVecteur& X, TVecteur& Y, double miniX, double maxiX, bool logX, int& PointFinal) {
  AgranditVecteur(X, 257);
  AgranditVecteur(Y, 257);
  Tgrandeur* gx = m.indexX >= 0 && m.indexX < NbreSlots ? grandeur(m.indexX) : nullptr;
  const double cx = reglages().UniteSI && gx && gx->fonct->genreC == g_experimentale ? PuissanceDix(gx->puissance) : 1;
  double pas, raison;
  echelle(miniX, maxiX, logX, 256, pas, raison);
  X[0] = miniX;
  for (int i = 1; i <= 256; ++i) X[i] = logX ? X[i - 1] * raison : miniX + i * pas;
  for (int i = 0; i <= 256; ++i) {
    if (gx) gx->valeurCourante = X[i] * cx;
    Y[i] = valeurArbre(m.calcul);
    if (m.CoeffSI != 1) Y[i] /= m.CoeffSI;
  }
  PointFinal = 256;
}

// Draws an equation as a parametric curve: one quantity sweeps its range on page p, what follows
// from it is recomputed, and the two axis quantities are read as a point. If the sweep is
// impossible, the 341 points are NaN and PointFinal is still 340.
void GenereEquation(Tmodele& m, TVecteur& X, TVecteur& Y, const Tgrandeur& axeX, const Tgrandeur& axeY, TCodePage p,
                    int& PointFinal) {
  auto& c = ctx();
  AgranditVecteur(X, 341);
  AgranditVecteur(Y, 341);
  PointFinal = 340;
  if (Tgrandeur* i = grandeur(cIndice)) i->valeurCourante = 0;
  const TcodeGrandeur m2 = std::max(CodeGrandeur(&axeX), CodeGrandeur(&axeY));
  TcodeGrandeur d = m.indexX;
  Tgrandeur* gx = d >= 0 && d < NbreSlots ? grandeur(d) : nullptr;
  // When the abscissa is itself computed, the sweep goes back to the quantity it starts from, and
  // the abscissa is recomputed from that.
  if (gx && gx->fonct->genreC != g_experimentale) {
    const TcodeGrandeur debut = ChercheDebutDepend(*gx->fonct);
    if (debut != grandeurInconnue) d = debut;
  }
  Tgrandeur* gd = d >= 0 && d < NbreSlots ? grandeur(d) : nullptr;
  const Tpage* page = p >= 1 && p <= c.NbrePages ? c.pages[p].get() : nullptr;
  if (!gd || !page || !page->ValeurVar[d]) {
    std::fill(X.begin(), X.begin() + 341, nan_);
    std::fill(Y.begin(), Y.begin() + 341, nan_);
    return;
  }
  double hi, lo;
  MinMaxVecteur(*page->ValeurVar[d], hi, lo, 0, page->nmes() - 1);
  // Keeps a quantity evaluated before the first value of y from using a leftover one.
  if (m.addrY) m.addrY->valeurCourante = nan_;
  // Goes up through the codes, so a quantity sees the new values of those before it. Measured
  // quantities are left alone.
  auto recalcule = [&](int de, int a, bool seulementSiY) {
    for (int k = std::max(de, 0); k <= a && k < c.NbGrandeurs; ++k) {
      Tgrandeur* g = grandeur(k);
      if (!g || g->genreG != Variable) continue;
      if (g->fonct->genreC != g_fonction && g->fonct->genreC != g_equation) continue;
      if (seulementSiY && !g->fonct->depend.test(m.indexY)) continue;
      g->valeurCourante = valeurArbre(g->fonct->calcul);
    }
  };
  for (int i = 0; i <= 340; ++i) {
    gd->valeurCourante = lo + i * (hi - lo) / 341;
    // The order matters: first what leads to the abscissa, then y, then what depends on y, up to
    // the higher of the two axis codes. With d = 0, abscissa 2, y 3 and highest axis 5, it
    // recomputes 1 and 2, then y, then 4 and 5 if they read y.
    recalcule(d + 1, m.indexX, false);
    if (m.addrY) m.addrY->valeurCourante = valeurArbre(m.calcul);
    recalcule(m.indexY + 1, m2, true);
    X[i] = axeX.valeurCourante;
    Y[i] = axeY.valeurCourante;
  }
}
