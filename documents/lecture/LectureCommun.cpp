/*
 * Gives the file readers their common steps on the document held by ctx(): checking its
 * quantities, adding a page, naming new columns and undoing a read that failed. Pages are numbered
 * from 1 and quantities from 0. TpageLue undoes one page and TajoutLecture a whole read; both note
 * the counts and the current page beforehand and later compare them with the document. Both end
 * their undo by binding the page that becomes current through LieePage.
 */
#include "documents/lecture/LectureCommun.h"

#include <cmath>
#include <string>
#include <vector>

#include "data/Contexte.h"
#include "data/Liaison.h"
#include "data/TableGrandeurs.h"
#include "formula/Compilation.h"
#include "numeric/Calendrier.h"
#include "text/Utilitaires.h"

namespace lecture {

bool QuantitesPourAjout(int variables, int constantes) {
  auto& c = ctx();
  if (c.NbGrandeurs < variables + constantes) return false;
  // Variables come first, then constants: with 2 and 2, codes 0 and 1 must be variables, 2 and 3
  // constants, and each must be of the experimental kind. Further quantities are not looked at.
  for (int k = 0; k < variables + constantes; ++k) {
    const Tgrandeur* g = c.grandeurs[k];
    const TgenreGrandeur voulu = k < variables ? Variable : Constante;
    if (!g || g->genreG != voulu || !g->fonct || g->fonct->genreC != g_experimentale) return false;
  }
  return true;
}

bool TpageLue::Ajoute() {
  auto& c = ctx();
  // Noted before AjoutePage, which may change both values. If the page count has not grown after a
  // success, an empty last page was reused.
  pagesAvant_ = c.NbrePages;
  courantAvant_ = c.pageCourante;
  if (!AjoutePage()) return false;
  nouvelle_ = c.NbrePages > pagesAvant_;
  return true;
}

// Follows the current page, so it gives the page of this read as long as nothing else has become
// current since Ajoute.
Tpage& TpageLue::page() const { return *ctx().pages[ctx().pageCourante]; }

void TpageLue::Retire() {
  auto& c = ctx();
  if (nouvelle_ && c.NbrePages > pagesAvant_) {
    c.pages[c.NbrePages].reset();
    c.NbrePages--;
  } else if (c.pageCourante > 0) {
    c.pages[c.pageCourante]->SetNmes(0);
  }
  // The page that was current may be beyond the present count; the last page then takes its place.
  c.pageCourante = courantAvant_ <= c.NbrePages ? courantAvant_ : c.NbrePages;
  if (c.pageCourante > 0) LieePage(*c.pages[c.pageCourante]);
}

// To be constructed before the read changes anything. The last page is looked at because an empty
// one may be filled instead of a new one being added, which the page count alone would not show.
TajoutLecture::TajoutLecture() {
  auto& c = ctx();
  pagesAvant_ = c.NbrePages;
  grandeursAvant_ = c.NbGrandeurs;
  courantAvant_ = c.pageCourante;
  if (c.NbrePages > 0) {
    derniereVide_ = c.pages[c.NbrePages]->nmes() == 0;
    commentaireDerniere_ = c.pages[c.NbrePages]->CommentaireP;
  }
}

void TajoutLecture::Annule() {
  auto& c = ctx();
  while (c.NbrePages > pagesAvant_) {
    c.pages[c.NbrePages].reset();
    c.NbrePages--;
  }
  if (pagesAvant_ > 0 && c.NbrePages == pagesAvant_ && derniereVide_) {
    c.pages[pagesAvant_]->SetNmes(0);
    c.pages[pagesAvant_]->CommentaireP = commentaireDerniere_;
  }
  // the newest quantity first: no code below moves
  while (c.NbGrandeurs > grandeursAvant_) {
    const TcodeGrandeur code = c.NbGrandeurs - 1;
    // The pages index their columns and constants by code, so each page gives up this code before
    // the quantity itself is removed and the count drops.
    for (int p = 1; p <= c.NbrePages; ++p) {
      c.pages[p]->LibereGrandeurP(code);
      c.pages[p]->ValeurConst[code] = NaN;
    }
    c.grandeurs.Retire(code);
    c.NbGrandeurs--;
  }
  // The lists have to match the remaining quantities before the page is bound to them.
  MajListesGrandeurs();
  c.pageCourante = courantAvant_ <= c.NbrePages ? courantAvant_ : c.NbrePages;
  if (c.pageCourante > 0) LieePage(*c.pages[c.pageCourante]);
}

void LieePage(Tpage& page) {
  AffecteConstParam(page);
  AffecteVariableP(page, false);
}

bool NomLibre(const std::string& nom) {
  auto& c = ctx();
  // Trying candidate names is no error for the user to see, so the message of an earlier refusal
  // is put back after the test.
  const std::string message = c.MessageErreur;
  const bool libre = NomCorrect(nom, grandeurInconnue);
  c.MessageErreur = message;
  return libre;
}

namespace {
// Cuts by characters, not bytes, so an accented letter coded on several bytes is kept whole or
// dropped whole.
std::string Tronque(const std::u32string& n, std::size_t longueur) {
  std::string s;
  for (std::size_t i = 0; i < n.size() && i < longueur; ++i) AjouteUtf8(s, n[i]);
  return s;
}
}  // namespace

std::string NomColonne(const std::string& brut, int colonne) {
  constexpr std::size_t LongueurMax = 32;
  std::u32string n;
  for (char32_t c : VersUtf32(brut))
    if (n.empty() ? isLettre(c) : isCaractereNom(c)) n += c;
  const std::string numero = std::to_string(colonne);
  // Candidates in order of preference. "Tension" in column 3 tries Tension, Tension3, x3, then
  // x3_1, x3n1, x3_2 and so on. The stem is shortened so that stem and number together stay within
  // 32 characters.
  std::vector<std::string> essais;
  if (!n.empty()) {
    essais.push_back(Tronque(n, LongueurMax));
    essais.push_back(Tronque(n, LongueurMax - numero.size()) + numero);
  }
  essais.push_back("x" + numero);
  for (const auto& e : essais)
    if (NomLibre(e)) return e;
  // a bounded search: "x4_1" may be refused as long as x4 exists
  for (int k = 1; k <= 200; ++k)
    for (const char* lien : {"_", "n"})
      if (std::string e = "x" + numero + lien + std::to_string(k); NomLibre(e)) return e;
  return {};
}

TcodeGrandeur AjouteColonne(const std::string& brut, int colonne, TgenreGrandeur genre) {
  const std::string nom = NomColonne(brut, colonne);
  return nom.empty() ? grandeurInconnue : AjouteGrandeurExp(nom, genre);
}

std::string TexteDate(double jours) {
  // Written as a negated range so that NaN, which fails both comparisons, is refused too; the
  // conversion to an integer below then has a value that fits.
  if (!(jours > -693594 && jours < 2958466)) return {};
  static const char* const mois[] = {"janv.", "févr.", "mars", "avr.", "mai", "juin",
                                     "juil.", "août", "sept.", "oct.", "nov.", "déc."};
  long long a;
  unsigned m, j;
  CivilDepuisJours(static_cast<long long>(std::trunc(jours)), a, m, j);
  if (a < 1 || a > 9999) return {};
  std::string t;
  t += static_cast<char>('0' + j / 10);
  t += static_cast<char>('0' + j % 10);
  t += ' ';
  t += mois[m - 1];
  t += ' ';
  t += std::to_string(a);
  return t;
}

// Returns false so that a reader can store the message and leave in one statement.
bool Echec(std::string_view message) {
  ctx().MessageLecture = std::string(message);
  return false;
}

}  // namespace lecture
