// Values of the document inserted in annotation texts at every drawing: %X, %Y, %S, %Pi, %Mi, %Ci.
#include <algorithm>
#include <string>

#include "data/Contexte.h"
#include "data/TexteParametres.h"
#include "data/TableGrandeurs.h"
#include "formula/AnalyseExpression.h"
#include "text/FormatNombre.h"
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"

namespace {

// Only the ASCII letters change and no byte is added or removed, so a position found in the result
// is the same position in t.
std::string Majuscules(const std::string& t) {
  std::string u = t;
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

// Replaces the first occurrence of `motif` (searched in the upper-cased line) by `valeur`, deleting `longueur`
// characters there; false when absent.
bool Remplace(std::string& t, const std::string& motif, size_t longueur, const std::string& valeur) {
  // The search runs on an upper-cased copy, so "%x1" would match a motif "%X1"; motif itself must
  // be given in capitals.
  const size_t i = Majuscules(t).find(motif);
  if (i == std::string::npos) return false;
  t.replace(i, std::min(longueur, t.size() - i), valeur);
  return true;
}

// The search resumes after the inserted text, so par may contain de without looping. de must not
// be empty, since an empty string is found at every position.
void RemplaceTout(std::string& t, const std::string& de, const std::string& par) {
  for (size_t i = t.find(de); i != std::string::npos; i = t.find(de, i + par.size())) t.replace(i, de.size(), par);
}

// With numeric models on, the whole text comes from expressionNumerique. Otherwise the names and
// expression are joined, then spaced: "Y(X)=a*x+b" becomes "Y(X)=a·x + b", the plus passing
// through "@". A code outside the slots gives an empty name.
std::string TexteModele(const Tmodele& m) {
  if (reglagesGraphe().modeleNumerique) return expressionNumerique(m);
  auto nom = [](TcodeGrandeur code) {
    const Tgrandeur* g = code >= 0 && code < NbreSlots ? grandeur(code) : nullptr;
    return g ? g->nom : std::string();
  };
  std::string t = nom(m.indexY) + "(" + nom(m.indexX) + ")=" + m.expression;
  RemplaceTout(t, "*", "\u00B7");
  RemplaceTout(t, "+", "@");
  RemplaceTout(t, "@", " + ");
  return t;
}

std::string NomEtValeur(Tgrandeur* g, double v) { return g ? g->formatNomEtUnite(v) : formatReel(v); }

}  // namespace

// Works on a copy of line i and stores it at the end. The replacements run in sequence on the same
// string, so a later one also sees the text inserted by an earlier one, and each call of Remplace
// handles one occurrence.
void Tdessin::SetPourCent(int i) {
  if (i < 0 || i >= static_cast<int>(TexteLoc.size())) return;
  auto& c = ctx();
  std::string t = TexteLoc[i];
  if (t.find('%') == std::string::npos) return;
  Tpage* page = NumeroPage >= 1 && NumeroPage <= c.NbrePages ? c.pages[NumeroPage].get() : nullptr;
  const TgrapheVex* g = Fgraphe;
  const TindiceMonde m = iMonde >= 0 && iMonde <= 10 ? iMonde : 1;
  Remplace(t, "%X", 2, NomEtValeur(g ? g->monde[0].Axe : nullptr, x1));
  Remplace(t, "%Y", 2, NomEtValeur(g ? g->monde[m].Axe : nullptr, y1));
  // Without a valid page the title placeholder becomes empty, while %X and %Y still show their
  // numbers.
  Remplace(t, "%S", 2, page ? page->CommentaireP : std::string());
  // on the parameters graph "%P" names the parameters shared by the pages
  if (g && g->grapheParam)
    for (int k = 1; k <= std::min(c.NbreParamGlb(), MaxParam); ++k)
      Remplace(t, "%P" + std::to_string(k), 3, ParamGlbEtPrec(k, true));
  else if (page)
    for (int k = 1; k <= std::min(c.NbreParamNormal(), MaxParam); ++k)
      Remplace(t, "%P" + std::to_string(k), 3, ParamEtPrec(*page, k, true));
  for (int k = 1; k <= std::min(c.NbreModele, 4); ++k)
    if (c.fonctionTheorique[k]) Remplace(t, "%M" + std::to_string(k), 3, TexteModele(*c.fonctionTheorique[k]));
  // The global models are numbered from 6: k = 1 answers to %M6 and k = 4 to %M9.
  for (int k = 1; k <= std::min(c.NbreModeleGlb, 4); ++k)
    if (c.fonctionTheoriqueGlb[k])
      Remplace(t, "%M" + std::to_string(5 + k), 3, TexteModele(*c.fonctionTheoriqueGlb[k]));
  if (page)
    for (int k = 1; k <= std::min(c.Const.Nbre, NbreSlots); ++k) {
      // Placeholders count from 1 and the index table from 0, so %C1 reads index[0]. The value is
      // then looked up by the quantity's code, not by k.
      const TcodeGrandeur code = c.Const.index[k - 1];
      if (code < 0 || code >= NbreSlots || !grandeur(code)) continue;
      Remplace(t, "%C" + std::to_string(k), 3, grandeur(code)->formatNomEtUnite(page->ValeurConst[code]));
    }
  // placeholders of absent items go, when they are the first '%' left
  const size_t p = t.find('%');
  // With two models, "%M3" has matched nothing above and its three characters are removed here. A
  // percent sign followed by a space, as in "50 % max", stays.
  if (p != std::string::npos && p + 1 < t.size() && (t[p + 1] == 'C' || t[p + 1] == 'M' || t[p + 1] == 'P'))
    t.erase(p, std::min<size_t>(3, t.size() - p));
  TexteLoc[i] = t;
}
