/*
 * Turns the Euler window's record into the text lines of a kv3 section and back, and prepares two
 * of its parts for use: the window place and the model memo. LitSection stores a place as the
 * document gave it, so BornePlace has to be applied before the numbers position a window.
 * TexteModele and LignesModele only convert text and touch no file.
 */
#include "eulersection/SectionEuler.h"

#include <algorithm>
#include <charconv>

#include "fileio/FichierTexte.h"
#include "text/TexteDelimite.h"

namespace sectioneuler {

namespace {
// Strict reading: spaces and tabs around the number are dropped, then the whole rest must be a
// number. " -12 " gives -12; "12a", "+5", a blank line or a number too large for int gives no
// value.
std::optional<int> Entier(const std::string& ligne) {
  const size_t debut = ligne.find_first_not_of(" \t");
  if (debut == std::string::npos) return std::nullopt;
  const size_t fin = ligne.find_last_not_of(" \t") + 1;
  int v = 0;
  const auto [p, ec] = std::from_chars(ligne.data() + debut, ligne.data() + fin, v);
  if (ec != std::errc() || p != ligne.data() + fin) return std::nullopt;
  return v;
}
}  // namespace

void EcritSection(TFichierTexte& f, const TsectionEuler& s) {
  f.EcritLigne("&1 X");
  f.EcritLigneAnsi(s.ordonnee[1].nomX);
  f.EcritLigne("&1 Y");
  f.EcritLigneAnsi(s.ordonnee[1].nomY);
  if (s.place) {
    const auto& c = s.place->champs;
    EcritPlaceFenetre(f, c[0].value_or(0), c[1].value_or(0), c[2].value_or(0), c[3].value_or(0), c[4].value_or(0));
  }
  if (s.modeleDefini) {
    f.EcritLigne("&" + std::to_string(s.modele.size()) + " MODELE");
    for (const std::string& l : s.modele) f.EcritLigneAnsi(l);
  }
}

void LitSection(TFichierTexte& f, TsectionEuler& s) {
  std::string ligne;
  while (!f.LigneLue.empty() && f.LigneLue[0] == '&') {
    const std::string entete = f.LigneLue;
    const bool modele = entete.find("MODELE") != std::string::npos;
    const bool fenetre = !modele && entete.find("FENETRE") != std::string::npos;
    const bool y = !modele && !fenetre && entete.find('Y') != std::string::npos;
    const bool x = !modele && !fenetre && !y && entete.find('X') != std::string::npos;
    // A place takes five lines whatever count its header announces, which keeps k within champs.
    // For the other headers the count decides how many lines are consumed, so an unknown
    // sub-section is skipped whole.
    const int n = fenetre ? 5 : NbreItemSection(entete);
    if (modele) {
      s.modeleLu = true;
      s.modele.clear();
    }
    TplaceFenetre place;
    for (int k = 0; k < n && !f.FinFichier; ++k) {
      if (modele || x || y) f.LitLigneAnsi(ligne);
      else f.LitLigne(ligne);
      if (f.FinFichier) break;
      if (modele) s.modele.push_back(ligne);
      else if (fenetre) place.champs[static_cast<size_t>(k)] = Entier(ligne);
      else if (k < NbreOrdonnees && (x || y)) (y ? s.ordonnee[k + 1].nomY : s.ordonnee[k + 1].nomX) = ligne;
    }
    if (fenetre) s.place = place;
    if (f.FinFichier) break;
    f.LitLigne(ligne);
  }
}

TplaceFenetre BornePlace(const TplaceFenetre& p, int largeur, int hauteur) {
  TplaceFenetre r = p;
  auto& c = r.champs;
  if (c[0] && (*c[0] < 0 || *c[0] > 2)) c[0].reset();
  // std::clamp needs a lower bound no greater than the upper one: an area 60 wide would otherwise
  // ask for 100..60.
  largeur = std::max(largeur, 100);
  hauteur = std::max(hauteur, 80);
  if (c[3]) c[3] = std::clamp(*c[3], 100, largeur);
  if (c[4]) c[4] = std::clamp(*c[4], 80, hauteur);
  // The corner comes after the size because its limit depends on it: in an area 800 wide, a width
  // of 1000 has become 800 and a left edge of 50 becomes 0. An absent width counts as 100.
  if (c[2]) c[2] = std::clamp(*c[2], 0, largeur - c[3].value_or(100));
  if (c[1]) c[1] = std::clamp(*c[1], 0, hauteur - c[4].value_or(80));
  return r;
}

std::string TexteModele(const std::vector<std::string>& lignes) {
  if (lignes.size() == 1 && lignes[0].empty()) return "\"\"";
  std::string texte;
  for (size_t k = 0; k < lignes.size(); ++k) {
    if (k > 0) texte += '\r';
    const std::string& l = lignes[k];
    bool guillemets = false;
    for (unsigned char c : l) guillemets = guillemets || c <= 32 || c == '"';
    if (!guillemets) {
      texte += l;
      continue;
    }
    texte += '"';
    for (char c : l) {
      // An inner quote is doubled so that the closing one can be told apart: a "b" becomes "a
      // ""b""".
      if (c == '"') texte += '"';
      texte += c;
    }
    texte += '"';
  }
  return texte;
}

std::vector<std::string> LignesModele(std::string_view texte) { return ListeDelimitee(texte, SeparateurLignes); }

}  // namespace sectioneuler
