/*
 * Writes and reads the text lists of the parameters graph: the X and Y names, the world numbers
 * and the window's place. Each list starts with a header carrying its length, and rank i in a list
 * belongs to setting i, so the three lists line up by rank alone. LitSection goes from header to
 * header through f.LigneLue, and its counter lues is shared by the loop that reads a list and the
 * one that skips the rest of it.
 */
#include "sectionparam/SectionGrapheParam.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "fileio/FichierTexte.h"

namespace sectiongp {
namespace {

// Blanks around the number are dropped, and what remains must be an integer from end to end: " 12
// " gives 12, while "12a", an empty line or a number too big for int gives nothing.
std::optional<int> Entier(std::string_view ligne) {
  const size_t debut = ligne.find_first_not_of(" \t");
  if (debut == std::string_view::npos) return std::nullopt;
  const size_t fin = ligne.find_last_not_of(" \t");
  const char* a = ligne.data() + debut;
  const char* b = ligne.data() + fin + 1;
  int v = 0;
  const auto [p, ec] = std::from_chars(a, b, v);
  if (ec != std::errc() || p != b) return std::nullopt;
  return v;
}

void Liste(TFichierTexte& f, int n, const char* nom) {
  f.EcritLigne("&" + std::to_string(n) + " " + nom);
}

}  // namespace

void EcritSection(TFichierTexte& f, const TsectionGrapheParam& s) {
  const int n = std::clamp(s.NbreOrdonnee, 0, NbreOrdonnees);
  Liste(f, n, "X");
  for (int i = 1; i <= n; ++i) f.EcritLigneAnsi(s.ordonnee[i].nomX);
  Liste(f, n, "Y");
  for (int i = 1; i <= n; ++i) f.EcritLigneAnsi(s.ordonnee[i].nomY);
  Liste(f, n, "MONDE");
  for (int i = 1; i <= n; ++i) f.EcritEntier(s.ordonnee[i].iMonde);
  if (s.place) {
    Liste(f, 5, "FENETRE");
    const Tplace& p = *s.place;
    for (int v : {p.etat, p.haut, p.gauche, p.largeur, p.hauteur}) f.EcritEntier(v);
  }
}

void LitSection(TFichierTexte& f, TsectionGrapheParam& s) {
  std::string ligne;
  while (!f.FinFichier && !f.LigneLue.empty() && f.LigneLue[0] == '&') {
    const std::string tete = f.LigneLue;
    const int n = std::max(NbreItemSection(tete), 0);
    const int k = std::min(n, NbreOrdonnees);
    auto contient = [&](std::string_view mot) { return tete.find(mot) != std::string::npos; };
    int lues = 0;
    if (contient("FENETRE")) {
      // five integers; a block that does not read whole leaves the place as it was
      std::array<std::optional<int>, 5> v;
      for (; lues < std::min(n, 5) && !f.FinFichier; ++lues) {
        f.LitLigne(ligne);
        if (!f.FinFichier) v[static_cast<size_t>(lues)] = Entier(ligne);
      }
      // With a count under five, the last entries of v stay empty and the place is not touched.
      if (std::all_of(v.begin(), v.end(), [](const auto& x) { return x.has_value(); }))
        s.place = Tplace{*v[0], *v[1], *v[2], *v[3], *v[4]};
    } else if (contient("MONDE")) {
      for (; lues < k && !f.FinFichier; ++lues) {
        f.LitLigne(ligne);
        const auto m = Entier(ligne);
        // A refused world number still uses up its rank, so the next line goes to the next
        // setting. World 0 is the abscissa and is not accepted for an ordinate.
        if (!f.FinFichier && m && *m >= 1 && *m < NbreMondes) s.ordonnee[static_cast<size_t>(lues + 1)].iMonde = *m;
      }
    } else if (contient("Y") || contient("X")) {
      const bool y = contient("Y");
      for (; lues < k && !f.FinFichier; ++lues) {
        f.LitLigneAnsi(ligne);
        if (f.FinFichier) break;
        // Slot 0 of ordonnee is not used: the first line of the list goes to setting 1.
        Tordonnee& o = s.ordonnee[static_cast<size_t>(lues + 1)];
        (y ? o.nomY : o.nomX) = ligne;
      }
    }
    // the rest of the list, or a list of another kind, skipped by its count
    for (; lues < n && !f.FinFichier; ++lues) f.LitLigne(ligne);
    if (f.FinFichier) break;
    f.LitLigne(ligne);
  }
}

}  // namespace sectiongp
