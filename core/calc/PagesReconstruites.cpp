/*
 * Builds pages out of existing ones (a page calculated across pages, copies through formulas, a
 * distribution of variables over pages) and changes the number of rows of a page. New pages go at
 * the end of the list, are sized with SetNmes, receive their experimental variables and constants
 * where these are carried, and only then have their computed variables recalculated. Formulas are
 * compiled and page limits checked before the first page is added. Commands that succeed leave
 * through PagesFaites, which binds the current page and announces the change.
 */
#include "calc/PagesReconstruites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>

#include "base/Services.h"
#include "calc/Definitions.h"
#include "calc/MessagesPages.h"
#include "calc/OperationsGrandeurs.h"
#include "calc/Recalcul.h"
#include "data/Liaison.h"
#include "data/MessagesData.h"
#include "data/TableGrandeurs.h"
#include "formula/Evaluation.h"

namespace {

void LiePageCourante() {
  if (Tpage* p = ctx().pageCouranteP()) {
    AffecteConstParam(*p);
    AffecteVariableP(*p, false);
  }
}

// The page forms x(n) and page(n) are allowed while a command compiles its formulas, and only then.
struct FormesPagePermises {
  // The destructor lowers the flag on every way out, early returns included. It does not bring
  // back an earlier value, so these scopes must not be nested.
  FormesPagePermises() { ctx().FonctionPagePermise = true; }
  ~FormesPagePermises() { ctx().FonctionPagePermise = false; }
  FormesPagePermises(const FormesPagePermises&) = delete;
  FormesPagePermises& operator=(const FormesPagePermises&) = delete;
};

// A formula compiled for one command on a quantity of its own, freed with it.
std::unique_ptr<Tgrandeur> CompileFormule(const std::string& texte, int& pos, int& longueur) {
  // The quantity never enters the table. A null result means that the compilation failed or gave
  // no tree, so callers may evaluate fonct->calcul without testing it.
  auto g = std::make_unique<Tgrandeur>();
  g->init("", "", Variable, texte);
  pos = longueur = 0;
  if (!CompileG(*g, pos, longueur, 0) || !g->fonct->calcul) return nullptr;
  return g;
}

// Reads a page's column at rising abscissae: the first row whose abscissa reaches X (missing abscissae passed
// over), linear between it and the valid row before; never beyond the page's own rows.
struct Curseur {
  const double* x;
  const double* y;
  int n;
  int i = 0;
  int prec = -1;  // the last valid row before i

  // The cursor never moves back, so successive X must not decrease. The negated test is also true
  // for a missing abscissa, which is how such rows are passed over. With rows (0, 0) and (2, 10),
  // X = 0.5 stops at the second row and gives 10 + (0.5 - 2) * 10 / 2 = 2.5.
  double Valeur(double X) {
    while (i < n && !(x[i] >= X)) {
      if (!std::isnan(x[i])) prec = i;
      ++i;
    }
    if (i >= n) return NaN;
    const double xi = x[i], yi = y[i];
    // An exact hit takes the row's value unchanged, and so does a first valid row that lies beyond
    // X, as there is nothing before it to interpolate from.
    if (xi == X || prec < 0) return yi;
    const double xp = x[prec];
    if (xi == xp) return yi;
    return yi + (X - xi) * (yi - y[prec]) / (xi - xp);
  }
};

// The experimental variables other than quantity 0, in code order.
std::vector<TcodeGrandeur> VariablesPortees(TcodeGrandeur exclue1 = 0, TcodeGrandeur exclue2 = grandeurInconnue) {
  auto& c = ctx();
  std::vector<TcodeGrandeur> r;
  for (int n = 0; n < c.VariabExp.Nbre; ++n) {
    const TcodeGrandeur k = c.VariabExp.index[n];
    if (k != exclue1 && k != exclue2) r.push_back(k);
  }
  return r;
}

// A missing source column becomes n missing values, so the target never keeps what it held before.
// Both columns must have at least n rows.
void CopieLignes(const TVecteur* source, TVecteur* cible, int n) {
  if (!cible) return;
  if (source) std::copy_n(source->begin(), n, cible->begin());
  else std::fill_n(cible->begin(), n, NaN);
}

void CopieConstantes(const Tpage& source, Tpage& cible) {
  auto& c = ctx();
  for (int n = 0; n < c.Const.Nbre; ++n) {
    const TcodeGrandeur k = c.Const.index[n];
    cible.ValeurConst[k] = source.ValeurConst[k];
    cible.IncertConst[k] = source.IncertConst[k];
    cible.TexteConst[k] = source.TexteConst[k];
  }
}

// The end of every command that changed pages: the current page bound, the document changed, majPages.
TissuePage PagesFaites(int pageCourante) {
  auto& c = ctx();
  // The page number has to be set first, because LiePageCourante binds whichever page it
  // designates.
  c.pageCourante = pageCourante;
  LiePageCourante();
  c.ModifFichier = true;
  EnvoieMaj(majPages);
  TissuePage r;
  r.fait = true;
  return r;
}

bool PagesPleines(int nouvelles) {
  auto& c = ctx();
  // Reaching MaxPages exactly is allowed; only going past it counts as full.
  return c.NbrePages + nouvelles > MaxPages;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// calculated page

std::vector<int> PagesNommees(Pelement arbre) {
  // Walks the tree with an explicit stack and marks the pages, so the result is rising and without
  // duplicates: page(3)+page(1)+page(3) gives 1, 3. Only a literal page number counts; it is
  // rounded to the nearest integer and ignored outside 1..NbrePages.
  auto& c = ctx();
  std::vector<bool> marque(MaxPages + 1, false);
  std::vector<Pelement> pile{arbre};
  while (!pile.empty()) {
    Pelement e = pile.back();
    pile.pop_back();
    // Branches are pushed without a test, so absent ones are dropped here.
    if (!e) continue;
    switch (e->TypeElement) {
      case Operateur: pile.push_back(e->OperG); pile.push_back(e->OperD); break;
      case Fonction: pile.push_back(e->Operand); break;
      case IfThenElse: pile.push_back(e->test); pile.push_back(e->positif); pile.push_back(e->negatif); break;
      case PieceWise: pile.push_back(e->PWtest); pile.push_back(e->PWthen); pile.push_back(e->PWtestElse); break;
      case FonctionGlb:
        if (e->CodeFglb == FonctionPage) {
          const Pelement a = e->OperandGlb;
          if (a && a->TypeElement == Nombre && std::isfinite(a->Valeur)) {
            const double n = std::nearbyint(a->Valeur);
            if (n >= 1 && n <= c.NbrePages) marque[static_cast<size_t>(n)] = true;
          }
        } else {
          pile.push_back(e->OperandGlb);
        }
        break;
      default: break;
    }
  }
  std::vector<int> r;
  for (int p = 1; p <= c.NbrePages; ++p)
    if (marque[p]) r.push_back(p);
  return r;
}

// Sorts the pages, finds the abscissae they share, then fills one column per experimental variable
// at the first page's abscissae. It adds no page and changes no stored column other than through
// the sort, so a refusal leaves nothing to undo but the binding of the current page.
bool CalculeColonnesPage(const std::vector<int>& pages, TcalculPage genre, Pelement arbre, TcolonnesPage& r,
                         std::string& message) {
  auto& c = ctx();
  r = {};
  if (c.NbGrandeurs == 0) return false;
  for (int p : pages) c.pages[p]->Tri();
  // the range of quantity 0 common to every page; each page must rise along it
  double bas = -1e36, haut = 1e36;
  for (int p : pages) {
    const Tpage& page = *c.pages[p];
    const TVecteur* x = page.ValeurVar[0].get();
    const int n = x ? std::min(page.nmes(), static_cast<int>(x->size())) : 0;
    double premier = NaN, dernier = NaN;
    for (int i = 0; i < n; ++i) {
      const double v = (*x)[i];
      if (std::isnan(v)) continue;
      // The comparison is false while dernier is still NaN, so the first valid value passes. Equal
      // neighbours pass too; only a descent is refused.
      if (v < dernier) {
        message = MsgPagesNonTriees + c.grandeurs[0]->nom;
        return false;
      }
      if (std::isnan(premier)) premier = v;
      dernier = v;
    }
    if (std::isnan(premier)) {
      message = MsgPasDeZoneCommune;
      return false;
    }
    // The common range runs from the largest first abscissa to the smallest last one: pages
    // covering 0..10 and 2..12 share 2..10.
    bas = std::max(bas, premier);
    haut = std::min(haut, dernier);
  }
  if (!(bas <= haut)) {
    message = MsgPasDeZoneCommune;
    return false;
  }
  r.codes = VariablesPortees();
  r.y.resize(r.codes.size());
  // With no page to read, as for a formula that names none, the result is a success with no rows.
  // The code below relies on pages.front() existing.
  if (pages.empty()) return true;
  {
    const Tpage& b = *c.pages[pages.front()];
    const TVecteur& x = *b.ValeurVar[0];
    for (int i = 0; i < b.nmes(); ++i)
      if (x[i] >= bas && x[i] <= haut) r.x.push_back(x[i]);
  }
  const size_t N = r.x.size();
  const double C = static_cast<double>(pages.size());
  // The cursor points straight into the page's columns, so no page may be resized while one is in
  // use.
  auto curseur = [&](int p, TcodeGrandeur code) {
    const Tpage& page = *c.pages[p];
    return Curseur{page.ValeurVar[0]->data(), page.ValeurVar[code]->data(), page.nmes()};
  };
  for (size_t v = 0; v < r.codes.size(); ++v) {
    const TcodeGrandeur code = r.codes[v];
    std::vector<double>& y = r.y[v];
    y.assign(N, NaN);
    if (genre == cpAutre) {
      std::vector<Curseur> curseurs;
      // Each page keeps its own cursor through all the rows. This works because r.x comes from a
      // column already checked to be rising.
      for (int p : pages) curseurs.push_back(curseur(p, code));
      for (size_t l = 0; l < N; ++l) {
        for (size_t a = 0; a < pages.size(); ++a) {
          const double val = curseurs[a].Valeur(r.x[l]);
          // The values of every named page at this abscissa must be in place before the tree is
          // evaluated, since the formula combines them in one go.
          c.ColonneIndicePage[static_cast<size_t>(pages[a])] = val;
          c.pages[pages[a]]->ValeurCourante[code] = val;
        }
        y[l] = CalculExpression(arbre);
      }
      continue;
    }
    // page by page into running sums: one pass over each page's columns
    std::vector<double> m2(genre == cpEcartType ? N : 0);
    int compte = 0;
    for (int p : pages) {
      Curseur k = curseur(p, code);
      ++compte;
      double val = NaN;
      for (size_t l = 0; l < N; ++l) {
        val = k.Valeur(r.x[l]);
        double& s = y[l];
        // The first page sets the running value instead of being combined with the NaN that fills
        // the column, which would make every result missing.
        if (compte == 1) {
          s = val;
          if (genre == cpEcartType) m2[l] = 0;
          continue;
        }
        switch (genre) {
          case cpSomme: case cpMoyenne: s += val; break;
          // std::max keeps its first argument when the second is NaN, so without the explicit test
          // a missing value would count or not depending on page order. The minimum needs the same
          // test.
          case cpMaximum: s = std::isnan(s) || std::isnan(val) ? NaN : std::max(s, val); break;
          case cpMinimum: s = std::isnan(s) || std::isnan(val) ? NaN : std::min(s, val); break;
          case cpEcartType: {
            // Welford's running mean and sum of squared deviations: never negative, so never a false NaN
            const double d = val - s;
            s += d / compte;
            // The deviation is taken before the mean moves and again after. Values 1, 2, 3 give
            // means 1, 1.5, 2 and sums 0, 0.5, 2, hence a deviation of sqrt(2 / 2) = 1.
            m2[l] += d * (val - s);
            break;
          }
          default: break;
        }
      }
      c.pages[p]->ValeurCourante[code] = val;
    }
    if (genre == cpMoyenne)
      for (double& s : y) s /= C;
    // This is the sample deviation, with divisor C - 1. A single page gives 0 / 0, so its
    // deviations are missing rather than zero.
    if (genre == cpEcartType)
      for (size_t l = 0; l < N; ++l) y[l] = std::sqrt(m2[l] / (C - 1));
  }
  return true;
}

// The columns are computed in memory first and the page is added afterwards, so a bad formula or
// pages without a common range leave the list of pages unchanged.
TissuePage CreePageCalculee(TcalculPage genre, const std::string& expression) {
  auto& c = ctx();
  TissuePage r;
  if (c.NbGrandeurs == 0 || CommandeRefuseePendantCalcul()) return r;
  FormesPagePermises permises;
  std::unique_ptr<Tgrandeur> formule;
  std::vector<int> pages;
  if (genre == cpAutre) {
    formule = CompileFormule(expression, r.posErreur, r.longErreur);
    if (!formule) {
      r.erreurFormule = true;
      r.message = c.MessageErreur;
      return r;
    }
    pages = PagesNommees(formule->fonct->calcul);
  } else {
    // Pages made by this command are marked as not experimental below, so they never feed a later
    // sum, mean or deviation. A formula can still name them.
    for (int p = 1; p <= c.NbrePages; ++p)
      if (c.pages[p]->Experimentale) pages.push_back(p);
  }
  // an empty last page is taken again; otherwise there must be room for one more
  if (PagesPleines(1) && c.pages[c.NbrePages]->nmes() > 0) {
    r.message = MsgPagesPleines;
    return r;
  }
  TcolonnesPage colonnes;
  if (!CalculeColonnesPage(pages, genre, formule ? formule->fonct->calcul : nullptr, colonnes, r.message)) {
    // The pages may have been sorted and their current values overwritten before the refusal, so
    // the current page is bound again here too.
    LiePageCourante();
    return r;
  }
  if (!AjoutePage()) {
    r.message = MsgPagesPleines;
    return r;
  }
  Tpage& page = *c.pages[c.NbrePages];
  const int N = static_cast<int>(colonnes.x.size());
  if (!page.SetNmes(N)) {
    SupprimePage(c.NbrePages, false);
    LiePageCourante();
    r.message = MsgMemoireInsuffisante;
    return r;
  }
  page.Experimentale = false;
  auto ecrit = [&](TcodeGrandeur code, const std::vector<double>& v) {
    std::copy(v.begin(), v.end(), page.ValeurVar[code]->begin());
    page.CopieIncert(code, nullptr, 0, N);
  };
  ecrit(0, colonnes.x);
  for (size_t v = 0; v < colonnes.codes.size(); ++v) ecrit(colonnes.codes[v], colonnes.y[v]);
  page.ResetPointActif();
  if (genre == cpAutre) {
    page.CommentaireP = expression;
  } else {
    const int dernier = pages.empty() ? 0 : pages.back();
    // Only the last page used is written: pages 1, 2 and 4 also give "(1..4)".
    page.CommentaireP = std::string(LegendeCalculPage[genre]) + "(1.." + std::to_string(dernier) + ")";
  }
  // Must follow the writing of the carried columns, from which the computed variables are derived.
  RecalculP(page);
  return PagesFaites(c.NbrePages);
}

// ---------------------------------------------------------------------------------------------------------------
// number of points

std::vector<int> LignesDecimation(int n, int N) {
  // Keeps the first and last rows and one row in b between them. For n = 10 and N = 3, b is 4 and
  // the rows are 0, 4, 9. N must not exceed n: b is then at least 2, the loop stops before row n -
  // 1, and no row comes twice.
  std::vector<int> r;
  if (n <= 0) return r;
  N = std::max(N, 1);
  const int b = n / N + 1;
  r.push_back(0);
  for (int ligne = b; ligne <= n - b; ligne += b) r.push_back(ligne);
  if (n > 1) r.push_back(n - 1);
  return r;
}

// Interpolates at the fractional row t with a sinc kernel cut to the 33 rows around it; rows
// outside the column add nothing. At a whole t, such as 2, f is 0 and only y[2] remains. A missing
// value makes every result whose window covers it missing.
double SommeSinc(const double* y, int n, double t) {
  if (!std::isfinite(t) || t < 0 || t > static_cast<double>(MaxLignes) * 2) return NaN;
  const double centre = std::nearbyint(t);  // halves to even
  const int64_t c = static_cast<int64_t>(centre);
  const double f = t - centre;
  // sin(pi (f - k)) = (-1)^k sin(pi f): one sine per row instead of 33
  const double sinus = std::sin(std::numbers::pi * f);
  double somme = 0;
  for (int k = -16; k <= 16; ++k) {
    const int64_t m = c + k;
    if (m < 0) continue;
    if (m >= n) break;
    const double pu = std::numbers::pi * (f - k);
    // As f lies within half a row of the centre, pu can only be near zero at k = 0. There the
    // limit 1 replaces the division 0 / 0.
    const double s = std::abs(pu) <= 1e-6 ? 1.0 : ((k & 1) ? -sinus : sinus) / pu;
    somme += y[m] * s;
  }
  return somme;
}

// Enlarges the page by a whole factor s, so the row count is 1 + n * s and not N itself: n = 4 and
// N = 10 give s = 2 and 9 rows. Only experimental variables are rewritten, and the caller
// recalculates the others.
void SurEchantillonnePage(Tpage& page, int N) {
  auto& c = ctx();
  const int n = page.nmes();
  if (n <= 0 || !page.ValeurVar[0]) return;
  N = std::clamp(N, n, MaxLignes);
  const double r = static_cast<double>(N) / n;
  const int s = N / n;
  const int64_t complet = 1 + static_cast<int64_t>(n) * s;
  const int a = static_cast<int>(std::min<int64_t>(complet, MaxLignes));
  const double echelle = static_cast<double>(complet) / n;
  // The old columns are copied before SetNmes because the new rows are written over them in place,
  // while each sinc sum still needs old rows on both sides.
  const std::vector<double> x0(page.ValeurVar[0]->begin(), page.ValeurVar[0]->begin() + n);
  const std::vector<TcodeGrandeur> codes = VariablesPortees();
  std::vector<std::vector<double>> anciens;
  for (TcodeGrandeur k : codes) anciens.emplace_back(page.ValeurVar[k]->begin(), page.ValeurVar[k]->begin() + n);
  if (!page.SetNmes(a)) {
    AfficheErreur(MsgMemoireInsuffisante);
    return;
  }
  TVecteur& x = *page.ValeurVar[0];
  int ligne = 0;
  x[ligne++] = x0[0];
  auto ajoute = [&](double depart, double pas) {
    // The test on ligne stops the filling when the row count was capped at MaxLignes.
    for (int m = 1; m <= s && ligne < a; ++m) x[ligne++] = depart + m * pas;
  };
  for (int i = 0; i + 1 < n; ++i) ajoute(x0[i], (x0[i + 1] - x0[i]) / r);
  // The rows after the last old one continue with its last interval; a page of one row has no
  // interval and uses a step of 1.
  ajoute(x0[n - 1], n == 1 ? 1.0 : (x0[n - 1] - x0[n - 2]) / r);
  for (size_t v = 0; v < codes.size(); ++v) {
    TVecteur& y = *page.ValeurVar[codes[v]];
    const double* ancien = anciens[v].data();
    for (int j = 0; j < a; ++j) y[j] = SommeSinc(ancien, n, j / echelle);
  }
  // the rows are new points: their uncertainties are not known, and every point is active
  for (int i = 0; i < c.VariabExp.Nbre; ++i)
    if (TVecteur* u = page.IncertVar[c.VariabExp.index[i]].get()) std::fill_n(u->begin(), a, NaN);
  page.ResetPointActif();
}

// Fewer rows means choosing among the existing ones, more rows means resampling. An equal number
// is resampled only if memeNombre asks for it. A refusal comes before any row moves, so the page
// is then unchanged. The caller has to recalculate the page.
bool ChangeNmesPage(Tpage& page, int N, bool unSurK, int K, bool memeNombre, std::string& message) {
  const int n = page.nmes();
  if (n <= 0) return true;
  N = std::clamp(N, 0, MaxLignes);
  if (N < n) {
    std::vector<int> lignes;
    if (unSurK) {
      if (K < 1 || n / K < 1) {
        message = MsgUnSurTropGrand;
        return false;
      }
      // With n = 10 and K = 3 the rows kept are 0, 3 and 6; the incomplete last group is dropped.
      for (int j = 0; j < n / K; ++j) lignes.push_back(j * K);
    } else {
      lignes = LignesDecimation(n, N);
    }
    // the rows kept rise, so each moves down onto a row already read
    for (size_t j = 0; j < lignes.size(); ++j)
      if (lignes[j] != static_cast<int>(j)) page.DeplaceLigne(lignes[j], static_cast<int>(j));
    // The page is cut only once the kept rows have been packed at the front, as the cut removes
    // the end.
    page.SetNmes(static_cast<int>(lignes.size()));
  } else if (N > n || memeNombre) {
    SurEchantillonnePage(page, N);
  }
  return true;
}

TissuePage ReechantillonnePageCourante(int N, bool unSurK, int K) {
  auto& c = ctx();
  TissuePage r;
  Tpage* page = c.pageCouranteP();
  if (!page || page->nmes() == 0 || CommandeRefuseePendantCalcul()) return r;
  const int n = page->nmes();
  // A K below 1 gives N = 0, which leads ChangeNmesPage to its refusal message instead of a
  // division by zero here.
  if (unSurK) N = K >= 1 ? n / K : 0;
  N = std::min(N, MaxLignes);
  if (!ChangeNmesPage(*page, N, unSurK && N < n, K, true, r.message)) return r;
  RecalculP(*page);
  return PagesFaites(c.pageCourante);
}

// ---------------------------------------------------------------------------------------------------------------
// copies and distribution

TissuePage RecopiePage(int source, int copies, const std::string& formuleX, const std::string& formuleY, int N,
                       bool unSurK, int K) {
  // Makes copies of a page in which the first two variables are recomputed by formulas, while the
  // other experimental variables, the constants and the active points are carried over. If a page
  // cannot be added or sized, the loop stops and the copies already made stay.
  auto& c = ctx();
  TissuePage r;
  if (source < 1 || source > c.NbrePages || c.Variab.Nbre < 1 || CommandeRefuseePendantCalcul()) return r;
  const int n = c.pages[source]->nmes();
  if (n == 0) return r;
  copies = std::clamp(copies, 1, 16);
  const TcodeGrandeur indexX = c.Variab.index[0];
  const TcodeGrandeur indexY = c.Variab.Nbre >= 2 ? c.Variab.index[1] : grandeurInconnue;
  std::unique_ptr<Tgrandeur> fx, fy;
  {
    FormesPagePermises permises;
    fx = CompileFormule(formuleX, r.posErreur, r.longErreur);
    if (fx && indexY != grandeurInconnue) {
      fy = CompileFormule(formuleY, r.posErreur, r.longErreur);
      // champ tells the caller that the fault position refers to the second formula.
      if (!fy) r.champ = 1;
    }
    if (!fx || (indexY != grandeurInconnue && !fy)) {
      r.erreurFormule = true;
      r.message = c.MessageErreur;
      return r;
    }
  }
  if (PagesPleines(copies)) {
    r.message = MsgCopiesTropNombreuses;
    return r;
  }
  N = std::min(N, MaxLignes);
  // Refused here, before any page exists. The later call of ChangeNmesPage therefore cannot
  // refuse, which is why its message is ignored.
  if (unSurK && N < n && (K < 1 || n / K < 1)) {
    r.message = MsgUnSurTropGrand;
    return r;
  }
  const std::vector<TcodeGrandeur> portees = VariablesPortees(indexX, indexY);
  std::string commentaire = std::string(MsgRecopieDeLaPage) + std::to_string(source) + " : " +
                            c.grandeurs[indexX]->nom + "=" + formuleX;
  if (indexY != grandeurInconnue) commentaire += " " + c.grandeurs[indexY]->nom + "=" + formuleY;
  for (int copie = 0; copie < copies; ++copie) {
    if (!AjoutePage()) break;
    const int cible = c.NbrePages;
    Tpage& page = *c.pages[cible];
    const Tpage& src = *c.pages[source];
    if (!page.SetNmes(n)) {
      SupprimePage(cible, false);
      AfficheErreur(MsgMemoireInsuffisante);
      break;
    }
    // The source is bound again for each copy because the previous turn recalculated the new page
    // and made it current. Every copy is thus computed from the source, not from the copy before
    // it.
    c.pageCourante = source;
    AffecteConstParam(*c.pages[source]);
    AffecteVariableP(*c.pages[source], false);
    TVecteur& colX = *page.ValeurVar[indexX];
    TVecteur* colY = indexY != grandeurInconnue ? page.ValeurVar[indexY].get() : nullptr;
    for (int j = 0; j < n; ++j) {
      // Loads row j of the bound source page, which both formulas then read.
      AffecteValeurLigne(j);
      colX[j] = CalculExpression(fx->fonct->calcul);
      if (colY) (*colY)[j] = CalculExpression(fy->fonct->calcul);
    }
    for (TcodeGrandeur k : {indexX, indexY})
      if (k != grandeurInconnue) page.CopieIncert(k, nullptr, 0, n);
    for (TcodeGrandeur k : portees) {
      CopieLignes(src.ValeurVar[k].get(), page.ValeurVar[k].get(), n);
      page.CopieIncert(k, src.IncertVar[k].get(), 0, n);
    }
    for (int j = 0; j < n; ++j) page.setPointActif(j, src.getPointActif(j));
    CopieConstantes(src, page);
    page.CommentaireP = commentaire;
    std::string refus;
    // The count changes only after all n rows are filled, so the formulas are evaluated on the
    // source's own rows.
    if (N != n) ChangeNmesPage(page, N, unSurK, K, false, refus);
    RecalculP(page);
    c.pageCourante = cible;
  }
  return PagesFaites(c.NbrePages);
}

// Replaces each page by D pages, one per experimental variable not kept, with that variable's
// values moved into XXX. Three pages with two such variables become six.
TissuePage DistribuePages(std::vector<bool> gardees) {
  auto& c = ctx();
  TissuePage r;
  if (c.NbrePages == 0 || c.VariabExp.Nbre == 0 || CommandeRefuseePendantCalcul()) return r;
  const int nbre = c.VariabExp.Nbre;
  gardees.resize(static_cast<size_t>(nbre), false);
  // With nothing chosen, the first experimental variable is kept, so the new pages have at least
  // one column besides XXX.
  if (std::none_of(gardees.begin(), gardees.end(), [](bool b) { return b; })) gardees[0] = true;
  std::vector<TcodeGrandeur> gardes, distribuees;
  for (int i = 0; i < nbre; ++i) (gardees[i] ? gardes : distribuees).push_back(c.VariabExp.index[i]);
  const int D = static_cast<int>(distribuees.size());
  if (D == 0) return r;
  const int P0 = c.NbrePages;
  // at the peak the last old page stands beside every new one
  if (P0 * D + 1 > MaxPages) {
    r.message = MsgDistributionImpossible;
    return r;
  }
  bool existe = false;
  for (int k = 0; k < c.NbGrandeurs; ++k)
    existe = existe || (c.grandeurs[k]->nom == NomVariableDistribuee && c.grandeurs[k]->genreG == Variable);
  // A variable XXX that already exists needs no new slot, so a full table matters only without
  // one.
  if (!existe && c.NbGrandeurs >= MaxGrandeurs) {
    r.message = MsgPasDePlaceXXX;
    return r;
  }
  std::vector<std::string> noms;
  // Names are kept instead of codes, because each deletion below can shift the codes of the
  // quantities after it.
  for (TcodeGrandeur k : distribuees) noms.push_back(c.grandeurs[k]->nom);
  const TcodeGrandeur X = AjouteGrandeurExp(NomVariableDistribuee, Variable);
  if (X == grandeurInconnue) {
    r.message = MsgPasDePlaceXXX;
    return r;
  }
  for (int etape = 0; etape < P0; ++etape) {
    for (size_t u = 0; u < distribuees.size(); ++u) {
      if (!NouvellePage()) break;
      Tpage& page = *c.pages[c.NbrePages];
      // Page 1 is always the old page being split: new pages go to the end, and removing page 1
      // after its turn brings the next old page to the front.
      const Tpage& p1 = *c.pages[1];
      const int n = p1.nmes();
      if (!page.SetNmes(n)) {
        SupprimePage(c.NbrePages, false);
        AfficheErreur(MsgMemoireInsuffisante);
        break;
      }
      bool copiees = true;
      for (TcodeGrandeur k : gardes) {
        CopieLignes(p1.ValeurVar[k].get(), page.ValeurVar[k].get(), n);
        // The call stands before &&, so the uncertainties are still copied after an earlier
        // failure, which copiees remembers.
        copiees = page.CopieIncert(k, p1.IncertVar[k].get(), 0, n) && copiees;
      }
      CopieLignes(p1.ValeurVar[distribuees[u]].get(), page.ValeurVar[X].get(), n);
      copiees = page.CopieIncert(X, p1.IncertVar[distribuees[u]].get(), 0, n) && copiees;
      if (!copiees) {
        SupprimePage(c.NbrePages, false);
        AfficheErreur(MsgMemoireInsuffisante);
        break;
      }
      for (int j = 0; j < n; ++j) page.setPointActif(j, p1.getPointActif(j));
      page.CommentaireP = p1.CommentaireP + MsgGrandeurDistribuee + noms[u];
      CopieConstantes(p1, page);
    }
    SupprimePage(1, false);
  }
  // the distributed variables go, each with its undo; the one holding the result stays
  for (const std::string& nom : noms)
    if (nom != NomVariableDistribuee) SupprimeGrandeurEtDependances(IndexNom(nom));
  MajNumerosPages();
  // Comes after the deletions, so every page is computed with the final table and with the
  // formulas that read a deleted variable already emptied.
  RecalculeTout();
  return PagesFaites(1);
}
