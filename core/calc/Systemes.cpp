// Systems of the page: differential equations integrated together over the abscissa, and recurrences.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "base/Reglages.h"
#include "base/Services.h"
#include "calc/Recalcul.h"
#include "calc/RecalculInterne.h"
#include "data/Liaison.h"
#include "data/TableGrandeurs.h"
#include "formula/AnalyseExpression.h"
#include "formula/Boucles.h"
#include "formula/Evaluation.h"
#include "formula/EvaluationDirecte.h"
#include "formula/Programme.h"

namespace recalcul {
namespace {
struct Entree {
  TcodeGrandeur code = grandeurInconnue;
  Tgrandeur* g = nullptr;
  Tgrandeur* yp = nullptr;   // first derivative (roles 1, 2)
  Tgrandeur* yp2 = nullptr;  // second derivative (role 2)
  Pelement arbre = nullptr;
  int role = 0;   // 0 computed inside, 1 first order, 2 second order, 3 recurrence
  int debut = 0;  // first computed row of a recurrence
  TVecteur* col = nullptr;
  TVecteur* colp = nullptr;
  TVecteur* colp2 = nullptr;
};

constexpr int MaxEquations = 16;

struct Systeme {
  std::array<Entree, MaxEquations> e;
  int n = 0;
  TsetGrandeur membres, union_;
  int Mini() const { return n > 0 ? e[0].code : grandeurInconnue; }
  int Maxi() const { return n > 0 ? e[n - 1].code : grandeurInconnue; }
};

// Gathers the members of one system kind; false when there are too many (after telling the user).
bool Rassemble(Systeme& s, bool differentiel, int& b) {
  auto& c = ctx();
  auto trop = [] {
    AfficheErreur(std::string(MsgMaxEquations) + std::to_string(MaxEquations));
    return false;
  };
  auto insere = [&](TcodeGrandeur k, int role) {
    Tgrandeur* g = c.grandeurs[k];
    int pos = s.n;
    while (pos > 0 && s.e[pos - 1].code > k) {
      s.e[pos] = s.e[pos - 1];
      --pos;
    }
    Entree& en = s.e[pos];
    en = Entree{};
    en.code = k;
    en.g = g;
    en.role = role;
    en.arbre = g->fonct->calcul;
    ++s.n;
    s.union_ |= g->fonct->depend;
    s.membres.set(k);
    b = std::min(b, k);
  };
  for (int k = 0; k < c.NbGrandeurs; ++k) {
    Tgrandeur* g = c.grandeurs[k];
    const TgenreCalcul genre = g->fonct->genreC;
    int role;
    if (differentiel && GenreDiff(genre)) role = genre == g_diff1 ? 1 : 2;
    else if (!differentiel && genre == g_euler) role = 3;
    else if (g->fonct->isSysteme && genre != g_derivee && !GenreDiff(genre) && genre != g_euler &&
             EstCalculee(*g) && g->fonct->calcul)
      role = 0;
    else continue;
    if (s.n == MaxEquations) return trop();
    insere(k, role);
  }
  bool ajout = true;
  while (ajout) {
    ajout = false;
    for (int k = 0; k < c.NbGrandeurs; ++k) {
      Tgrandeur* g = c.grandeurs[k];
      if (g->genreG != Variable || g->fonct->genreC != g_fonction || g->fonct->isSysteme || s.membres.test(k) ||
          !s.union_.test(k) || !g->fonct->calcul)
        continue;
      if (!(g->fonct->depend & s.membres).any() && !(k > s.Mini() && k < s.Maxi())) continue;
      if (s.n == MaxEquations) return trop();
      g->fonct->isSysteme = true;
      insere(k, 0);
      ajout = true;
    }
  }
  return true;
}

// Lets the interface breathe during a long integration, every 1024 rows once the pump's delay has passed (after
// avant(), which makes the current values whole); true when the user asked to stop.
class Pompe {
public:
  template <class Avant>
  bool Tour(int r, Avant avant) {
    if ((r & 1023) != 0) return false;
    if (std::chrono::duration<double>(std::chrono::steady_clock::now() - debut_).count() < delai_) return false;
    avant();
    return services().progression->Pompe();
  }

private:
  double delai_ = services().progression->Delai();
  std::chrono::steady_clock::time_point debut_ = std::chrono::steady_clock::now();
};

// Row rounded to the nearest integer (halves to even); a value that is not finite gives 0.
int LigneArrondie(double v) {
  if (!std::isfinite(v)) return 0;
  const double r = std::nearbyint(v);
  return r < 0 ? 0 : r > MaxLignes ? MaxLignes : static_cast<int>(r);
}
}  // namespace

void SystemeDifferentiel(Tpage& page, int& b) {
  auto& c = ctx();
  Systeme s;
  if (!Rassemble(s, true, b)) return;
  int equations = 0;
  for (int k = 0; k < s.n; ++k) equations += s.e[k].role == 1 || s.e[k].role == 2;
  if (equations == 0) return;
  const int n = page.nmes();
  if (n == 0 || c.NbGrandeurs == 0 || !page.ValeurVar[0]) return;
  for (int k = 0; k < s.n; ++k) {
    Entree& en = s.e[k];
    if (en.role == 0) continue;
    const TcodeGrandeur init = IndexValeurInitiale(*en.g);
    if (init == grandeurInconnue || std::isnan(c.grandeurs[init]->valeurCourante)) return;
    const Pelement noeud = en.arbre;
    if (!noeud || noeud->TypeElement != FonctionGlb || !noeud->OperandGlb || !noeud->varx) return;
    if (en.role == 2 && !noeud->vary) return;
  }
  for (int k = 0; k < s.n; ++k) {
    Entree& en = s.e[k];
    en.col = &Colonne(page, page.ValeurVar[en.code]);
    if (en.role == 0) continue;
    const Pelement noeud = en.arbre;
    en.arbre = noeud->OperandGlb;
    auto derivee = [&](Tgrandeur* y, Tgrandeur* connu) -> Tgrandeur* {
      const TcodeGrandeur d = CodeGrandeur(connu) != grandeurInconnue ? CodeGrandeur(connu)
                                                                       : AjouteDerivee(y, c.grandeurs[0], false, false);
      if (d == grandeurInconnue || d >= c.NbGrandeurs) return nullptr;
      c.grandeurs[d]->fonct->isSysteme = true;
      return c.grandeurs[d];
    };
    en.yp = derivee(en.g, en.g->fonct->addrYp);
    if (!en.yp) return;
    en.colp = &Colonne(page, page.ValeurVar[CodeGrandeur(en.yp)]);
    if (en.role == 2) {
      en.yp2 = derivee(en.yp, en.g->fonct->addrYp2);
      if (!en.yp2) return;
      en.colp2 = &Colonne(page, page.ValeurVar[CodeGrandeur(en.yp2)]);
    }
    (*en.col)[0] = noeud->varx->valeurCourante;
    if (en.role == 2) (*en.colp)[0] = noeud->vary->valeurCourante;
  }
  Tgrandeur* abscisse = c.grandeurs[0];
  const TVecteur& xcol = *page.ValeurVar[0];
  const double coeffX = reglages().UniteSI ? abscisse->coeffSI : 1.0;
  auto x = [&](int r) { return xcol[r] * coeffX; };

  AffecteValeurLigne(0);
  for (int k = 0; k < s.n; ++k) {
    Entree& en = s.e[k];
    if (en.role == 2) en.yp->valeurCourante = (*en.colp)[0];
  }
  for (int k = 0; k < s.n; ++k) {
    Entree& en = s.e[k];
    const double v = Evalue(en.arbre);
    switch (en.role) {
      case 0: en.g->valeurCourante = v; (*en.col)[0] = v; break;
      case 1: en.yp->valeurCourante = v; (*en.colp)[0] = v; break;
      default: en.yp2->valeurCourante = v; (*en.colp2)[0] = v; break;
    }
  }

  // The stages evaluate each member four times a row: each tree is made direct once. When the members read no more
  // than current values, a row loads only what they read of it (not the values the stages set: the abscissa, the
  // equations' states); the last row (or a stop) loads everything, as the rows' loop leaves it.
  std::vector<TevaluationDirecte> directs;
  directs.reserve(s.n);
  std::vector<Tgrandeur*> lues;
  bool seules = true;
  auto fixee = [&](const Tgrandeur* g) {
    if (g == abscisse) return true;
    for (int k = 0; k < s.n; ++k)
      if (s.e[k].role != 0 && (g == s.e[k].g || (s.e[k].role == 2 && g == s.e[k].yp))) return true;
    return false;
  };
  for (int k = 0; k < s.n; ++k) {
    // one equation hands its state to its tree in registers
    const Entree& en = s.e[k];
    const TevaluationDirecte& d = s.n == 1 ? directs.emplace_back(en.arbre, en.g, en.role == 2 ? en.yp : nullptr)
                                           : directs.emplace_back(en.arbre);
    seules = seules && d.ValeursCourantesSeules();
    for (Tgrandeur* g : d.Lues())
      if (!fixee(g)) lues.push_back(g);
    lues.insert(lues.end(), d.IncertitudesLues().begin(), d.IncertitudesLues().end());
  }
  const TchargementLigne lecture(lues);
  // a full load of row r under what the stages wrote: the current values as the rows' loop leaves them
  auto complete = [&](int r) {
    std::array<std::pair<Tgrandeur*, double>, 2 * MaxEquations + 1> ecrites;
    int nb = 0;
    auto garde = [&](Tgrandeur* g) {
      if (g) ecrites[nb++] = {g, g->valeurCourante};
    };
    garde(abscisse);
    for (int k = 0; k < s.n; ++k) {
      garde(s.e[k].g);
      if (s.e[k].role == 2) garde(s.e[k].yp);
    }
    AffecteValeurLigne(r);
    for (int k = 0; k < nb; ++k) ecrites[k].first->valeurCourante = ecrites[k].second;
  };

  struct Etat { double y0, v0, f[4], v[4]; };
  static constexpr double demi[4] = {0, 0.5, 0.5, 1};
  Pompe pompe;
  // Each stage waits for the one before: with the number of members known to the compiler (one equation, the
  // common case) the stages' values and the row just written stay in registers instead of a round trip through
  // memory. False when the user stopped the integration.
  auto lignes = [&](auto membres) {
    constexpr int fixe = decltype(membres)::value;
    const int nb = fixe > 0 ? fixe : s.n;
    std::array<Etat, (fixe > 0 ? fixe : MaxEquations)> et{};
    for (int k = 0; k < nb; ++k) {
      et[k].y0 = (*s.e[k].col)[0];
      if (s.e[k].role == 2) et[k].v0 = (*s.e[k].colp)[0];
    }
    for (int r = 1; r < n; ++r) {
      if (pompe.Tour(r, [&] {
            if (seules) complete(r - 1);
          })) {
        for (int k = 0; k < nb; ++k)
          for (int q = r; q < n; ++q) (*s.e[k].col)[q] = NaN;
        return false;
      }
      const double x0 = x(r - 1);
      const double h = x(r) - x0;
      if (seules && r < n - 1) lecture.Charge(r);
      else AffecteValeurLigne(r);
#pragma GCC unroll 4
      for (int st = 0; st < 4; ++st) {
        abscisse->valeurCourante = x0 + demi[st] * h;
        const double pas = demi[st] * h;
        // the state of member k at this stage, set before any member reads it
        auto etat = [&](int k) {
          Entree& en = s.e[k];
          Etat& e = et[k];
          double y = 0;
          if (en.role == 1) {
            y = st == 0 ? e.y0 : e.y0 + pas * e.f[st - 1];
            en.g->valeurCourante = y;
          } else if (en.role == 2) {
            e.v[st] = st == 0 ? e.v0 : e.v0 + pas * e.f[st - 1];
            y = st == 0 ? e.y0 : e.y0 + pas * e.v[st - 1];
            en.g->valeurCourante = y;
            en.yp->valeurCourante = e.v[st];
          }
          return y;
        };
        if constexpr (fixe == 1) {
          // one equation: its state goes to its tree in registers
          const double y = etat(0);
          et[0].f[st] = directs[0].Valeur(y, et[0].v[st]);
        } else {
          for (int k = 0; k < nb; ++k) etat(k);
          for (int k = 0; k < nb; ++k) {
            const double v = directs[k].Valeur();
            et[k].f[st] = v;
            if (s.e[k].role == 0) s.e[k].g->valeurCourante = v;
          }
        }
      }
      // the row written is where the next one starts
      for (int k = 0; k < nb; ++k) {
        Entree& en = s.e[k];
        Etat& e = et[k];
        const double m = (e.f[0] + 2 * e.f[1] + 2 * e.f[2] + e.f[3]) / 6;
        switch (en.role) {
          case 0: (*en.col)[r] = m; break;
          case 1:
            (*en.colp)[r] = m;
            e.y0 = (*en.col)[r] = e.y0 + h * m;
            break;
          default:
            (*en.colp2)[r] = m;
            e.v0 = (*en.colp)[r] = e.v0 + h * m;
            e.y0 = (*en.col)[r] = e.y0 + h * (e.v[0] + 2 * e.v[1] + 2 * e.v[2] + e.v[3]) / 6;
            break;
        }
      }
    }
    return true;
  };
  if (!(s.n == 1 ? lignes(std::integral_constant<int, 1>{}) : lignes(std::integral_constant<int, 0>{}))) return;
  abscisse->valeurCourante = x(n - 1);
}

// The rows premiere..derniere of a recurrence system by one program, a stage per member, each row reading every
// variable's rows as AffecteValeurLigne loads them and the rows written before it; false, with nothing computed,
// when a member does not flatten whole.
bool RecurrenceParProgramme(const Systeme& s, int premiere, int derniere) {
  auto& c = ctx();
  const bool si = reglages().UniteSI;
  TProgramme p;
  std::vector<TVecteur*> colonnes;
  std::vector<int> premieres;
  p.LignesIndicees();
  for (int n = 0; n < c.Variab.Nbre; ++n)
    if (const Tgrandeur* g = c.grandeurs[c.Variab.index[n]])
      p.Colonne(g, g->valeur, g->ValIncert, g->CoeffColonneSI(si));
  if (const Tgrandeur* i = c.grandeurs[cIndice]) p.IndiceLigne(i);
  for (int k = 0; k < s.n; ++k) {
    // the others read a member's rows from the column it writes
    if (s.e[k].g->genreG != Variable || s.e[k].g->valeur != s.e[k].col) return false;
    if (k > 0) p.NouvelleEtape();
    p.Ajoute(s.e[k].arbre);
    colonnes.push_back(s.e[k].col);
    premieres.push_back(s.e[k].debut);
  }
  if (!p.ParLignes()) return false;
  p.PrepareUneAUne();
  // a missing value counts as 0
  p.ExecuteLignesUneAUne(premiere, derniere, colonnes, premieres, true);
  // the current values as the row loop leaves them
  if (premiere <= derniere) AffecteValeurLigne(derniere);
  return true;
}

void SystemeRecurrence(Tpage& page, int& b) {
  auto& c = ctx();
  Systeme s;
  if (!Rassemble(s, false, b)) return;
  bool recurrence = false;
  for (int k = 0; k < s.n; ++k) recurrence = recurrence || s.e[k].role == 3;
  if (!recurrence) return;
  const int n = page.nmes();
  if (n == 0) return;
  for (int k = 0; k < s.n; ++k) {
    Entree& en = s.e[k];
    en.col = &Colonne(page, page.ValeurVar[en.code]);
    if (en.role != 3) continue;
    en.g->fonct->isSysteme = true;
    if (en.g->varInit) {
      (*en.col)[0] = en.g->varInit->valeurCourante;
      en.debut = 1;
    } else {
      (*en.col)[0] = 0;
      en.debut = 0;
    }
  }
  AffecteValeurLigne(0);
  for (int k = 0; k < s.n; ++k) {
    Entree& en = s.e[k];
    if (en.role != 0) continue;
    en.g->valeurCourante = Evalue(en.arbre);
    (*en.col)[0] = en.g->valeurCourante;
  }
  int premiere = 0, derniere = n - 1;
  TlisteBoucle& boucles = listeBoucle();
  for (int k = 0; k < boucles.Count(); ++k) {
    const Pelement bloc = boucles.Get(k);
    if (!bloc || bloc->PvariabI != c.grandeurs[cIndice]) continue;
    premiere = LigneArrondie(CalculExpression(bloc->Istart));
    derniere = std::min(n - 1, LigneArrondie(CalculExpression(bloc->Iend)));
    break;
  }
  if (RecurrenceParProgramme(s, premiere, derniere)) return;
  for (int r = premiere; r <= derniere; ++r) {
    AffecteValeurLigne(r);
    for (int k = 0; k < s.n; ++k) {
      Entree& en = s.e[k];
      if (en.debut > r) continue;
      double v = Evalue(en.arbre);
      if (std::isnan(v)) v = 0;
      en.g->valeurCourante = v;
      (*en.col)[r] = v;
    }
  }
}

}  // namespace recalcul
