/*
 * Helpers for reading a sectioned text file: recognising and skipping sections, adapting older
 * formula lines and loading rows of numbers into a page. They share the position of the
 * TFichierTexte, and the skipping functions stop with the next heading already read in LigneLue,
 * so a caller must use that line before reading another. Problems met while loading rows gather in
 * a TavertissementsLecture, whose Affiche shows them in one message.
 */
#include "documents/Kv3Commun.h"

#include <algorithm>
#include <cmath>

#include "base/Services.h"
#include "data/Contexte.h"
#include "documents/MessagesDocuments.h"
#include "fileio/FichierTexte.h"
#include "fileio/ReelFichier.h"

namespace kv3 {

bool EstSection(std::string_view ligne) { return ligne.substr(0, Livre.size()) == Livre; }
bool EstSousSection(std::string_view ligne) { return !ligne.empty() && ligne.front() == '&'; }
bool Contient(std::string_view ligne, std::string_view mot) { return ligne.find(mot) != std::string_view::npos; }

// In "£1 abc" the word is compared from byte 4, since £ takes two bytes. A line too short leaves
// an empty string, which matches no real word.
bool MotA4(std::string_view ligne, std::string_view mot) {
  // the fourth character: three characters of UTF-8 skipped
  std::size_t i = 0;
  for (int c = 0; c < 3 && i < ligne.size(); ++c) {
    ++i;
    while (i < ligne.size() && (static_cast<unsigned char>(ligne[i]) & 0xC0) == 0x80) ++i;
  }
  return i <= ligne.size() && ligne.substr(i, mot.size()) == mot;
}

// A heading announcing 3 items costs 4 reads: the items, then the line after them, which the loop
// tests as the next possible heading.
void SauteSousSections(TFichierTexte& f) {
  std::string l;
  while (EstSousSection(f.LigneLue)) {
    const int n = NbreItemSection(f.LigneLue);
    for (int i = 0; i < n && !f.FinFichier; ++i) f.LitLigne(l);
    f.LitLigne(l);
  }
}

void SauteSection(TFichierTexte& f, int n) {
  std::string l;
  for (int i = 0; i < n && !f.FinFichier; ++i) f.LitLigne(l);
  f.LitLigne(l);
  SauteSousSections(f);
}

// At the end of the file the lines already read are still returned. incomplet is only ever set to
// true here, so the caller must initialise it and may share it between calls.
std::vector<std::string> LignesAnsi(TFichierTexte& f, int n, bool& incomplet) {
  std::vector<std::string> lignes;
  std::string l;
  for (int i = 0; i < n; ++i) {
    f.LitLigneAnsi(l);
    if (f.FinFichier) {
      incomplet = true;
      break;
    }
    lignes.push_back(l);
  }
  return lignes;
}

std::string NomLu(std::string nom) {
  if (nom == "Longueur d''onde" || nom == "Longueur d'onde") return "λ";
  if (nom == "%") return "T";
  return nom;
}

// Cuts at the first index bracket or prime before the equals sign: "y'[i] = 2*x" gives "y". A line
// without '=' gives an empty name.
std::string NomDefini(std::string_view ligne) {
  const std::size_t egal = ligne.find('=');
  if (egal == std::string_view::npos) return {};
  std::string_view avant = ligne.substr(0, egal);
  avant = avant.substr(0, avant.find_first_of("['"));
  std::string nom;
  for (char c : avant)
    if (static_cast<unsigned char>(c) > ' ') nom.push_back(c);
  return nom;
}

namespace {
// Bytes from 0x80 up count as part of a name, so an accented or Greek letter does not end a word.
bool CaractereDeNom(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x80 || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// Changing ASCII letters only keeps the length in bytes, so a position found in the upper-case
// copy is valid in the original line.
std::string MajusculesAscii(std::string_view s) {
  std::string m(s);
  for (char& c : m)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return m;
}
}  // namespace

std::string ReecritLigneAncienne(std::string ligne) {
  std::string haut = MajusculesAscii(ligne);
  if (haut.rfind("FOR ", 0) == 0) {
    const Tgrandeur* npoints = ctx().grandeurs[cNpoints];
    for (std::string_view mot : {" NOMBRE", " NBRE", " NPOINTS", " N"}) {
      // beyond the tenth character, and the whole word: a name such as Nmax is not the point count
      std::size_t p = haut.find(mot, 10);
      while (p != std::string::npos && p + mot.size() < haut.size() && CaractereDeNom(haut[p + mot.size()]))
        p = haut.find(mot, p + 1);
      if (p == std::string::npos || !npoints) continue;
      ligne.replace(p, mot.size(), " " + npoints->nom);
      // The replacement may change the length; the ENVNEG search below needs positions that match
      // the new line.
      haut = MajusculesAscii(ligne);
      break;
    }
  }
  const std::size_t env = haut.find("ENVNEG(");
  if (env != std::string::npos) {
    // "y=envneg(x,f(t))+1" becomes "y=env(x,f(t),min)+1". The count starts on the envelope's own
    // parenthesis, so the one closing f(t) only brings it back to 1.
    ligne.erase(env + 3, 3);
    // ",min" before the parenthesis that closes the envelope's
    int profondeur = 0;
    std::size_t fin = std::string::npos;
    for (std::size_t i = env + 3; i < ligne.size(); ++i) {
      if (ligne[i] == '(') ++profondeur;
      else if (ligne[i] == ')' && --profondeur == 0) {
        fin = i;
        break;
      }
    }
    if (fin != std::string::npos) ligne.insert(fin, ",min");
  }
  return ligne;
}

std::string TexteFormule(std::string_view ligne) {
  std::string s(ligne);
  struct Remplacement {
    std::string_view de, vers;
  };
  static constexpr Remplacement remplacements[] = {
      {"\u2264", "<="}, {"\u2265", ">="}, {"\u2219", "\u00B7"}, {"\u22C5", "\u00B7"}};
  // Each search resumes after the text just inserted, so a replacement is not scanned again.
  for (const auto& r : remplacements)
    for (std::size_t p = s.find(r.de); p != std::string::npos; p = s.find(r.de, p + r.vers.size()))
      s.replace(p, r.de.size(), r.vers);
  return s;
}

std::string TavertissementsLecture::Texte() const {
  std::vector<std::string> lignes;
  if (debutIncomplet) lignes.emplace_back(MsgFichierIncompletDebut);
  for (int p : pagesIncompletes) lignes.push_back(std::string(MsgFichierIncomplet) + std::to_string(p));
  for (int p : pagesSansMemoire) lignes.push_back(std::string(MsgMemoireLecture) + std::to_string(p));
  if (maxLignes) lignes.emplace_back(MsgMaxLignes);
  if (maxPages) lignes.emplace_back(MsgMaxPages);
  if (maxGrandeurs) lignes.emplace_back(MsgMaxGrandeurs);
  if (tropDeColonnes) lignes.emplace_back(MsgTropDeColonnes);
  std::string t;
  for (const auto& l : lignes) t += (t.empty() ? "" : "\n") + l;
  return t;
}

void TavertissementsLecture::Affiche() const {
  const std::string t = Texte();
  if (!t.empty()) services().dialogues->Information(t);
}

namespace {
// Works on raw bytes, before any decoding: the pound sign may be the single byte A3 or the UTF-8
// pair C2 A3.
bool DebutDeSection(std::string_view o) {
  return !o.empty() && (o.front() == '&' || static_cast<unsigned char>(o.front()) == 0xA3 ||
                        o.substr(0, 2) == "\xC2\xA3");
}
}  // namespace

// Returns true when reading stopped early, so the caller must not read a further line before
// dealing with the current one. With croissance the page grows with the rows and ends at the
// number stored; otherwise rows beyond nmes() are read but not stored. If 5 rows are announced and
// a section starts after 3, those 3 stay and the page is noted as incomplete.
bool LitRangees(TFichierTexte& f, Tpage& page, const std::vector<TcodeGrandeur>& colonnes, int n, bool incertitudes,
                bool croissance, const std::vector<TcodeGrandeur>& exp, TavertissementsLecture& avert) {
  const int k = static_cast<int>(colonnes.size());
  std::vector<double> v(static_cast<std::size_t>(std::max(k, 1)));
  std::string_view o;
  std::string tampon;
  int stockees = 0;
  bool ligneEnAttente = false, memoire = false;
  for (int r = 0; r < n; ++r) {
    if (!f.LitOctets(o)) {
      avert.pagesIncompletes.insert(page.Numero);
      ligneEnAttente = true;
      break;
    }
    if (DebutDeSection(o)) {  // fewer rows than announced
      f.PrendLigne(o, tampon);
      avert.pagesIncompletes.insert(page.Numero);
      ligneEnAttente = true;
      break;
    }
    if (LitRangee(o, v.data(), k) < k) {
      // a damaged row: the rows before it stay, the lines up to the next section or empty line are dropped
      avert.pagesIncompletes.insert(page.Numero);
      while (!o.empty() && !DebutDeSection(o))
        if (!f.LitOctets(o)) break;
      if (!f.FinFichier) f.PrendLigne(o, tampon);
      ligneEnAttente = true;
      break;
    }
    // Surplus rows are still read, so that the file position ends up after the table; the same
    // holds once memory has run out.
    if (r >= MaxLignes) {
      avert.maxLignes = true;
      continue;
    }
    if (memoire) continue;
    if (croissance) {
      if (r >= page.NmesMax && !page.SetNmes(r + 1)) {
        memoire = true;
        avert.pagesSansMemoire.insert(page.Numero);
        continue;
      }
      // The experimental columns are cleared to NaN first, so one that is absent from the file
      // does not keep an old value in this row.
      for (TcodeGrandeur code : exp) {
        if (page.ValeurVar[code]) (*page.ValeurVar[code])[r] = NAN;
        if (page.IncertVar[code]) (*page.IncertVar[code])[r] = NAN;
      }
    } else if (r >= page.nmes()) {
      continue;
    }
    for (int j = 0; j < k; ++j) {
      const TcodeGrandeur code = colonnes[j];
      // The value of an unknown column is skipped, but j still advances, so the following columns
      // stay aligned.
      if (code < 0 || code >= NbreSlots) continue;
      auto& colonne = incertitudes ? page.IncertVar[code] : page.ValeurVar[code];
      if (colonne && static_cast<std::size_t>(r) < colonne->size()) (*colonne)[r] = v[j];
    }
    stockees = r + 1;
  }
  if (croissance) page.SetNmes(stockees);
  return ligneEnAttente;
}

void RetireLignesVides(Tpage& page) {
  auto& c = ctx();
  // Without experimental variables vide would be true for every row and the whole page would be
  // emptied.
  if (c.VariabExp.Nbre == 0) return;
  int r = page.nmes();
  auto vide = [&](int ligne) {
    for (int i = 0; i < c.VariabExp.Nbre; ++i) {
      const auto& col = page.ValeurVar[c.VariabExp.index[i]];
      if (col && static_cast<std::size_t>(ligne) < col->size() && !std::isnan((*col)[ligne])) return false;
    }
    return true;
  };
  while (r > 0 && vide(r - 1)) --r;
  // Only trailing rows go: with one variable holding 1, NaN, 3, NaN, NaN, the page keeps 3 rows,
  // including the gap.
  page.SetNmes(r);
}

}  // namespace kv3
