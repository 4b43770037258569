/*
 * Writes and reads the section as a run of sub-sections, each opened by a "&" header that gives
 * the number of lines after it. The reader picks a branch by a word in the header, consumes the
 * announced lines, skips what it does not know, then loads the next line for the loop to test.
 * Values that are missing or unreadable leave the record as the caller filled it.
 */
#include "calculstat/SectionStatistique.h"

#include <charconv>
#include <string_view>

#include "fileio/FichierTexte.h"

namespace {

// The whole line must be one integer, blanks around it aside: " 12 " gives 12, while "12a", an
// empty line or a number too large for int gives nullopt.
std::optional<int> Entier(std::string_view ligne) {
  const size_t debut = ligne.find_first_not_of(" \t");
  if (debut == std::string_view::npos) return std::nullopt;
  const size_t fin = ligne.find_last_not_of(" \t") + 1;
  int v = 0;
  const auto [p, ec] = std::from_chars(ligne.data() + debut, ligne.data() + fin, v);
  if (ec != std::errc() || p != ligne.data() + fin) return std::nullopt;
  return v;
}

// A zero or negative n reads nothing, so callers may pass a difference unchecked; the end of the
// file stops an excessive count.
void Saute(TFichierTexte& f, long long n) {
  std::string l;
  for (long long k = 0; k < n && !f.FinFichier; ++k) f.LitLigne(l);
}

}  // namespace

void EcritSectionStatistique(TFichierTexte& f, const TsectionStatistique& s) {
  f.EcritLigne("&1 X");
  f.EcritLigneAnsi(s.nomStat);
  f.EcritLigne("&1 Y");
  f.EcritLigneAnsi(s.nomEffectif);
  f.EcritLigne("&5 OPTIONS");
  f.EcritLigne(s.gauss ? "1" : "0");
  f.EcritLigne(s.distribution ? "1" : "0");
  f.EcritEntier(s.classe);
  f.EcritLigne(s.poisson ? "1" : "0");
  f.EcritLigne(s.binomiale ? "1" : "0");
  if (s.avecPlace) EcritPlaceFenetre(f, s.place[0], s.place[1], s.place[2], s.place[3], s.place[4]);
}

void LitSectionStatistique(TFichierTexte& f, TsectionStatistique& s) {
  std::string l;
  while (!f.FinFichier && !f.LigneLue.empty() && f.LigneLue[0] == '&') {
    const std::string entete = f.LigneLue;
    const long long n = NbreItemSection(entete);
    // The word is sought anywhere in the header and the tests run in order, so a new sub-section
    // name containing X or Y would be taken for a variable name.
    auto contient = [&entete](const char* mot) { return entete.find(mot) != std::string::npos; };
    if (contient("X") || contient("Y")) {
      if (n > 0) {
        f.LitLigneAnsi(l);
        if (!f.FinFichier) (contient("X") ? s.nomStat : s.nomEffectif) = l;
        Saute(f, n - 1);
      }
    } else if (contient("OPTIONS")) {
      long long lues = 0;
      // Counts each line consumed, so that a short section stops in time: with n = 3 the last two
      // options keep their state.
      auto booleen = [&](bool& b) {
        if (lues >= n || f.FinFichier) return;
        ++lues;
        const bool v = f.LitBooleen();
        if (!f.FinFichier) b = v;
      };
      booleen(s.gauss);
      booleen(s.distribution);
      if (lues < n && !f.FinFichier) {
        ++lues;
        f.LitLigne(l);
        const std::optional<int> c = Entier(l);
        // an unknown class mode keeps the current one
        if (!f.FinFichier && c && *c >= 0 && *c <= 4) s.classe = *c;
      }
      booleen(s.poisson);
      booleen(s.binomiale);
      Saute(f, n - lues);
    } else if (contient("FENETRE")) {
      TplaceFenetre p;
      for (size_t k = 0; k < p.champs.size() && !f.FinFichier; ++k) {
        f.LitLigne(l);
        if (!f.FinFichier) p.champs[k] = Entier(l);
      }
      s.placeLue = p;
      Saute(f, n - 5);
    } else {
      Saute(f, n);
    }
    if (f.FinFichier) break;
    f.LitLigne(l);
  }
}
