/*
 * Gives the document readers their common steps: checking the quantities before an addition,
 * adding a page that can be withdrawn, linking a page, testing a name and recording a failure.
 * Ajoute notes the page count and current page before adding, so Retire must follow it: it deletes
 * a new page or empties a reused one. All of them work on the shared context that ctx() returns.
 */
#include "documents/LectureCommun.h"

#include <string>

#include "data/Contexte.h"
#include "data/Liaison.h"
#include "formula/Compilation.h"

namespace lecture {

bool QuantitesPourAjout(int variables, int constantes) {
  auto& c = ctx();
  if (c.NbGrandeurs < variables + constantes) return false;
  for (int k = 0; k < variables + constantes; ++k) {
    const Tgrandeur* g = c.grandeurs[k];
    const TgenreGrandeur voulu = k < variables ? Variable : Constante;
    if (!g || g->genreG != voulu || !g->fonct || g->fonct->genreC != g_experimentale) return false;
  }
  return true;
}

bool TpageLue::Ajoute() {
  auto& c = ctx();
  pagesAvant_ = c.NbrePages;
  courantAvant_ = c.pageCourante;
  if (!AjoutePage()) return false;
  nouvelle_ = c.NbrePages > pagesAvant_;
  return true;
}

Tpage& TpageLue::page() const { return *ctx().pages[ctx().pageCourante]; }

void TpageLue::Retire() {
  auto& c = ctx();
  if (nouvelle_ && c.NbrePages > pagesAvant_) {
    c.pages[c.NbrePages].reset();
    c.NbrePages--;
  } else if (c.pageCourante > 0) {
    c.pages[c.pageCourante]->SetNmes(0);
  }
  // The earlier page number is capped at the present count, so the index stays within the pages
  // that remain.
  c.pageCourante = courantAvant_ <= c.NbrePages ? courantAvant_ : c.NbrePages;
  if (c.pageCourante > 0) LieePage(*c.pages[c.pageCourante]);
}

void LieePage(Tpage& page) {
  AffecteConstParam(page);
  AffecteVariableP(page, false);
}

bool NomLibre(const std::string& nom) {
  auto& c = ctx();
  const std::string message = c.MessageErreur;
  const bool libre = NomCorrect(nom, grandeurInconnue);
  c.MessageErreur = message;
  return libre;
}

bool Echec(std::string_view message) {
  ctx().MessageLecture = std::string(message);
  return false;
}

}  // namespace lecture
