// Fit results kept in the document, and the Monte-Carlo spread of the parameters.
#include "base/Vectoriel.h"
#include "fit/SauveModele.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <memory>

#include "base/Reglages.h"
#include "base/Services.h"
#include "data/Liaison.h"
#include "data/TableGrandeurs.h"
#include "fit/Modelisation.h"
#include "formula/Compilation.h"
#include "formula/MessagesFormule.h"
#include "stats/Statistique.h"

namespace {
constexpr double Nan = std::numeric_limits<double>::quiet_NaN();

// Null for a number outside the defined models, so callers test the pointer instead of the count.
Tmodele* modele(int m) {
  auto& c = ctx();
  return m >= 1 && m <= std::min(c.NbreModele, 4) ? c.fonctionTheorique[m].get() : nullptr;
}

int nbreParam() { return std::clamp(ctx().NbreParamNormal(), 0, MaxParam); }

// The quantities among these names that do not exist yet.
int manquantes(const std::vector<std::string>& noms) {
  // A name repeated in the list counts each time, so the room asked for can only be too large.
  int n = 0;
  for (const std::string& nom : noms)
    if (IndexNomGrandeur(nom) == grandeurInconnue) ++n;
  return n;
}

bool place(int nouvelles) { return ctx().NbGrandeurs + nouvelles <= MaxGrandeurs; }

// The experimental constant named nom, found or created (room checked by the caller).
TcodeGrandeur constante(const std::string& nom) {
  const TcodeGrandeur c = IndexNomGrandeur(nom);
  return c != grandeurInconnue ? c : AjouteGrandeurExp(nom, Constante);
}

// Unit and formula text of parameter p copied to quantity g.
void copieParametre(Tgrandeur& g, int p) {
  const Tgrandeur* param = Parametre(ParamNormal, static_cast<TCodeParam>(p));
  if (!param) return;
  g.SetNomUnite(param->nomUnite());
  g.fonct->expression = param->fonct->expression;
}
}  // namespace

// Selects the models that can share one saved column: the first, and those with the same x and y
// as it. Index 0 is unused. If model 3 matches but model 2 does not, entries 1 and 3 are true and
// autres is 1.
std::array<bool, 5> ModelesAremplir(int& autres) {
  std::array<bool, 5> r{};
  autres = 0;
  const Tmodele* m1 = modele(1);
  if (!m1) return r;
  r[1] = true;
  for (int i = 2; i <= 4; ++i) {
    const Tmodele* m = modele(i);
    if (m && m->indexX == m1->indexX && m->indexY == m1->indexY) {
      r[static_cast<size_t>(i)] = true;
      ++autres;
    }
  }
  return r;
}

// Default name for the saved column: y gives yth, and th alone when the quantity is not found.
std::string NomModeleSauve() {
  const Tmodele* m1 = modele(1);
  const Tgrandeur* y = m1 && m1->indexY < MaxGrandeurs ? grandeur(m1->indexY) : nullptr;
  return y ? y->nom + "th" : std::string("th");
}

// Replaces whole names only. Renaming y to yth in a*y+yy gives a*yth+yy: the first y stands
// between operators, while each y of yy fails one of the two side tests.
std::string RemplaceNomModele(const std::string& texte, const std::string& ancien, const std::string& nouveau) {
  // An empty name would match at every position without moving forward, and the loop would never
  // end.
  if (ancien.empty()) return texte;
  std::string r;
  size_t i = 0;
  while (i < texte.size()) {
    const size_t k = texte.find(ancien, i);
    if (k == std::string::npos) break;
    const size_t fin = k + ancien.size();
    const bool suivi = fin == texte.size() || std::string_view(")*+-/").find(texte[fin]) != std::string_view::npos;
    // the end of a longer name ("yy" when renaming "y") stays as it is
    const unsigned char avant = k > 0 ? static_cast<unsigned char>(texte[k - 1]) : ' ';
    const bool debutNom = !(std::isalnum(avant) || avant == '_' || avant >= 0x80);
    r.append(texte, i, k - i);
    r += suivi && debutNom ? nouveau : ancien;
    // Resumes after the old name in the source text, so a new name that contains the old one, as
    // yth contains y, is not replaced again.
    i = fin;
  }
  // Copies what follows the last match, or the whole text when there was none.
  r.append(texte, i, std::string::npos);
  return r;
}

std::string LigneFormuleModele(const std::string& nom) {
  const Tmodele* m1 = modele(1);
  if (!m1) return {};
  const Tgrandeur* y = m1->indexY < MaxGrandeurs ? grandeur(m1->indexY) : nullptr;
  const std::string Y = y ? y->nom : std::string();
  switch (m1->genreC) {
    case g_diff1:
      return nom + "'=" + RemplaceNomModele(m1->expression, Y, nom);
    case g_diff2:
      // The derivative needs its own pass because an apostrophe is not among the characters
      // accepted after a name. With y renamed yth, -a*y'-b*y becomes -a*yth'-b*yth.
      return nom + "\"=" + RemplaceNomModele(RemplaceNomModele(m1->expression, Y + "'", nom + "'"), Y, nom);
    default:
      return nom + "=" + m1->expression;
  }
}

// existante is set only for Ecrasable, where it designates the experimental variable to overwrite.
// Any other existing quantity, a constant or a computed one, is refused.
TnomSauve VerifNomSauve(const std::string& nom, TcodeGrandeur& existante) {
  existante = grandeurInconnue;
  if (NomCorrect(nom, grandeurInconnue)) return TnomSauve::Accepte;
  // NomCorrect leaves its reason in MessageErreur, so this must be read before another call can
  // replace it.
  if (ctx().MessageErreur != MsgNomExistant) return TnomSauve::Refuse;
  const TcodeGrandeur k = IndexNomGrandeur(nom);
  const Tgrandeur* g = k != grandeurInconnue ? grandeur(k) : nullptr;
  if (g && g->genreG == Variable && g->fonct->genreC == g_experimentale) {
    existante = k;
    return TnomSauve::Ecrasable;
  }
  return TnomSauve::Refuse;
}

// Writes the model values into one variable on every page. Models go in increasing order and each
// later one overwrites the column from its own start, giving a piecewise curve. Returns
// grandeurInconnue when there is no first model or no room.
TcodeGrandeur SauveValeursModele(const std::string& nom, TcodeGrandeur existante, const std::array<bool, 5>& aRemplir) {
  auto& c = ctx();
  const Tmodele* m1 = modele(1);
  if (!m1) return grandeurInconnue;
  TcodeGrandeur code = existante;
  // An existing variable keeps its definition and needs no room; a new one takes the unit of the
  // modelled quantity.
  if (code == grandeurInconnue) {
    if (!place(1)) return grandeurInconnue;
    const Tgrandeur* y = m1->indexY < MaxGrandeurs ? grandeur(m1->indexY) : nullptr;
    auto g = std::make_unique<Tgrandeur>();
    g->init(nom, y ? y->nomUnite() : std::string(), Variable, "");
    g->fonct->genreC = g_experimentale;
    code = AjouteGrandeur(g);
    if (code == grandeurInconnue) return code;
  }
  for (int p = 1; p <= c.NbrePages; ++p) {
    Tpage& page = c.page(static_cast<TCodePage>(p));
    TVecteur* cible = page.ValeurVar[code].get();
    if (!cible) continue;
    const int n = std::min(page.nmes(), static_cast<int>(cible->size()));
    for (int i = 1; i <= 4; ++i) {
      if (!aRemplir[static_cast<size_t>(i)]) continue;
      const Tmodele* m = modele(i);
      const TVecteur& v = page.ValeurTheorique[static_cast<size_t>(i)];
      if (!m) continue;
      int debut = 0;
      if (i > 1) {
        // The inner maximum keeps the upper bound at 0 for an empty page, since clamp needs
        // ordered bounds.
        debut = std::clamp(page.Debut[static_cast<size_t>(i)], 0, std::max(n - 1, 0));
        // The start moves back to the crossing with the previous model, but not into that model's
        // range. With x = 0 to 5, Fin of model 1 at 2, a start at 5 and a crossing at 2.5, it
        // steps 5, 4, 3 and stops because x = 2 is not beyond 2.5.
        const double xi = page.X_inter[static_cast<size_t>(i)];
        const TVecteur* x = m->indexX < NbreSlots ? page.ValeurVar[m->indexX].get() : nullptr;
        if (std::isfinite(xi) && x)
          while (debut > 0 && debut > page.Fin[static_cast<size_t>(i - 1)] &&
                 debut <= static_cast<int>(x->size()) && (*x)[static_cast<size_t>(debut - 1)] > xi)
            --debut;
      }
      // Runs to the end of the values, past the model's own Fin; the next model then overwrites
      // its part.
      const int fin = std::min(n, static_cast<int>(v.size()));
      for (int r = debut; r < fin; ++r) (*cible)[static_cast<size_t>(r)] = v[static_cast<size_t>(r)];
    }
  }
  c.ModifFichier = true;
  return code;
}

bool SauveParametresPages() {
  auto& c = ctx();
  std::vector<std::string> noms;
  // Entry k-1 must stay parameter k, because the loop below uses the same number to read the page
  // values.
  for (int k = 1; k <= nbreParam(); ++k)
    if (const Tgrandeur* p = Parametre(ParamNormal, static_cast<TCodeParam>(k))) noms.push_back(p->nom);
  // Room is checked for all the names before the first is created, so a refusal leaves the
  // document unchanged.
  if (!place(manquantes(noms))) return false;
  for (int k = 1; k <= static_cast<int>(noms.size()); ++k) {
    const TcodeGrandeur code = constante(noms[static_cast<size_t>(k - 1)]);
    if (code == grandeurInconnue) continue;
    for (int p = 1; p <= c.NbrePages; ++p) {
      Tpage& page = c.page(static_cast<TCodePage>(p));
      page.ValeurConst[code] = page.ValeurParam[0][static_cast<size_t>(k)];
      page.IncertConst[code] = page.incertParam[static_cast<size_t>(k)];
    }
    // Unit and expression belong to the quantity, not to a page, so one copy per constant is
    // enough.
    copieParametre(*grandeur(code), k);
  }
  MajListesGrandeurs();
  c.ModifFichier = true;
  return true;
}

std::vector<std::string> LignesParametresGlobaux() {
  std::vector<std::string> r;
  const Tpage* page = ctx().pageCouranteP();
  for (int k = 1; k <= nbreParam(); ++k) {
    const Tgrandeur* p = Parametre(ParamNormal, static_cast<TCodeParam>(k));
    if (!p) continue;
    // Without a current page, the parameter's own current value is used instead.
    const double v = page ? page->ValeurParam[0][static_cast<size_t>(k)] : p->valeurCourante;
    std::string l = p->nom + "=" + p->formatNombre(v);
    // The unit follows an underscore, as in a=2.5_V; without a unit the line ends at the number.
    if (!p->nomUnite().empty()) l += "_" + p->nomUnite();
    r.push_back(std::move(l));
  }
  return r;
}

std::vector<std::string> NomsParametresSauves(bool pagesIndependantes) {
  auto& c = ctx();
  std::vector<std::string> r;
  // These names come first and in parameter order: SauveParametres takes the position in the list
  // as the parameter number when the pages are not independent.
  for (int k = 1; k <= nbreParam(); ++k)
    if (const Tgrandeur* p = Parametre(ParamNormal, static_cast<TCodeParam>(k))) r.push_back(p->nom);
  if (pagesIndependantes)
    for (int p = 1; p <= c.NbrePages; ++p)
      for (int k = 1; k <= MaxParam; ++k) {
        const std::string& nom = c.page(static_cast<TCodePage>(p)).nomParam[static_cast<size_t>(k)];
        // Names are read from 1 up to the first empty one. With a and b common and a page using a
        // and c, the list is a, b, c.
        if (nom.empty()) break;
        if (std::find(r.begin(), r.end(), nom) == r.end()) r.push_back(nom);
      }
  return r;
}

// noms is expected in the order built by NomsParametresSauves. A name without a matching entry in
// coches is ignored, and nothing is created when room is short.
bool SauveParametres(const std::vector<std::string>& noms, const std::vector<bool>& coches, bool pagesIndependantes) {
  auto& c = ctx();
  std::vector<std::string> choisis;
  for (size_t k = 0; k < noms.size() && k < coches.size(); ++k)
    if (coches[k]) choisis.push_back(noms[k]);
  if (!place(manquantes(choisis))) return false;
  for (size_t k = 0; k < noms.size() && k < coches.size(); ++k) {
    if (!coches[k]) continue;
    const std::string& nom = noms[k];
    const TcodeGrandeur code = constante(nom);
    if (code == grandeurInconnue) continue;
    for (int p = 1; p <= c.NbrePages; ++p) {
      Tpage& page = c.page(static_cast<TCodePage>(p));
      int d = static_cast<int>(k) + 1;
      if (pagesIndependantes) {
        // With independent pages a name can have another number on each page, so it is looked up
        // page by page; 0 means this page does not use it.
        d = 0;
        for (int i = 1; i <= MaxParam && !page.nomParam[static_cast<size_t>(i)].empty(); ++i)
          if (page.nomParam[static_cast<size_t>(i)] == nom) {
            d = i;
            break;
          }
      }
      if (d >= 1 && d <= MaxParam) {
        page.ValeurConst[code] = page.ValeurParam[0][static_cast<size_t>(d)];
        page.IncertConst[code] = page.incertParam[static_cast<size_t>(d)];
        copieParametre(*grandeur(code), d);
      } else {
        // An overwritten constant would otherwise keep its old value on a page that has no such
        // parameter.
        page.ValeurConst[code] = Nan;
        page.IncertConst[code] = Nan;
      }
    }
  }
  MajListesGrandeurs();
  c.ModifFichier = true;
  return true;
}

// Repeats tirage then a fit of the current page, and gives the mean and spread of each parameter
// over the usable fits. essais counts every fit made, retenus the ones kept, so their difference
// is the number of failures.
TresultatMonteCarlo MonteCarlo(TModelisation& modelisation, const std::function<void()>& tirage, int tirages) {
  LibereRegistresVectoriels();  // the window that asked may just have drawn
  TresultatMonteCarlo r;
  // the parameters are known once the model lines are compiled
  if (!modelisation.etatModele.contient(ModeleDefini)) modelisation.DefinitModeles();
  const int np = nbreParam();
  // A negative count would turn into a huge size in the allocation below.
  tirages = std::max(tirages, 0);
  std::vector<TVecteur> valeurs(static_cast<size_t>(np), TVecteur(static_cast<size_t>(tirages)));
  for (int k = 1; k <= np; ++k) {
    const Tgrandeur* p = Parametre(ParamNormal, static_cast<TCodeParam>(k));
    r.noms.push_back(p ? p->nom : std::string());
  }
  for (int j = 0; j < tirages; ++j) {
    // Polled before each draw; an interruption keeps the values already collected, and the
    // statistics are still computed from them.
    if (services().progression && services().progression->Pompe()) {
      r.interrompu = true;
      break;
    }
    tirage();
    modelisation.AjusteModeles(true);
    ++r.essais;
    const Tpage* page = ctx().pageCouranteP();
    // a failed fit leaves its start values: they would bias the spread
    if (!page || !page->ModeleCalcule || page->ModeleErrone) continue;
    for (int k = 1; k <= np; ++k)
      valeurs[static_cast<size_t>(k - 1)][static_cast<size_t>(r.retenus)] = page->ValeurParam[0][static_cast<size_t>(k)];
    // Moves on only after a usable fit, so the kept values stay contiguous from index 0.
    ++r.retenus;
  }
  for (const TVecteur& v : valeurs) {
    double moyenne = Nan, sigma = Nan;
    if (r.retenus > 2) {
      TcalculStatistique s;
      // Only the first retenus entries are passed, as the rest of the column was never filled.
      s.SetValeur(v, r.retenus, false);
      moyenne = s.Moyenne;
      sigma = s.Sigma;
    } else if (r.retenus == 2) {
      // Two values are handled directly: 1 and 3 give a mean of 2 and a deviation of 2/√2, about
      // 1.41, the estimate with n-1. With fewer than two, both results stay NaN.
      moyenne = (v[0] + v[1]) / 2;
      sigma = std::abs(v[0] - v[1]) / std::sqrt(2.0);
    }
    r.moyenne.push_back(moyenne);
    r.ecartType.push_back(sigma);
  }
  return r;
}
