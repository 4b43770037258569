/*
 * Routes page-choice requests to the registered dialog, or to a static recording fake while none
 * is registered; the registered object is not owned and must outlive its use here.
 */
#include "platform/ChoixPages.h"

namespace {
IChoixPages* gChoix = nullptr;
}

bool TChoixPagesMemoire::ChoixPages(const TdemandeChoixPages& demande) {
  demandes.push_back(demande);
  if (reponses.empty()) return true;
  const bool r = reponses.front();
  reponses.pop_front();
  return r;
}

TChoixPagesMemoire& choixPagesParDefaut() {
  static TChoixPagesMemoire fake;
  return fake;
}

IChoixPages& choixPages() { return gChoix ? *gChoix : choixPagesParDefaut(); }

void DefinitChoixPages(IChoixPages* choix) { gChoix = choix; }
