/*
 * Passes each change notice on in a fixed order: auto-save flag, page bar, state save, menus,
 * quantities window, then the registered windows. The main window's own actions are optional
 * callbacks, skipped when unset.
 */
#include "app/demarrage/RelaisMaj.h"

#include <algorithm>

#include "app/options/AutoSauvegarde.h"

void TrelaisMaj::DefinitValeurs(TgestionnaireMaj gestionnaire) { valeurs_ = std::move(gestionnaire); }

int TrelaisMaj::Enregistre(TgestionnaireMaj gestionnaire) {
  fenetres_.push_back({suivant_, std::move(gestionnaire)});
  // Numbers start at 1 and are not reused after a withdrawal, so an old number cannot remove a
  // newer window.
  return suivant_++;
}

void TrelaisMaj::Retire(int numero) {
  std::erase_if(fenetres_, [numero](const Fenetre& f) { return f.numero == numero; });
}

bool TrelaisMaj::RafraichitBarre(int t) {
  return t == majGrandeur || t == majFichier || t == majPageCourante || t == majPages || t == majSupprPage ||
         t == majPagesActives || t == majGroupePages;
}

bool TrelaisMaj::VueSeulement(int t) {
  return t == majPageCourante || t == majPointCourant || t == majPolice || t == majPreferences;
}

void TrelaisMaj::VexMaj(int typeMaj, intptr_t codeMaj) {
  // Placed before the test of valeurs_, so a document change is noted even when the notice goes no
  // further.
  if (!VueSeulement(typeMaj)) autoSauvegarde().DocumentChange();
  if (!valeurs_) return;
  // copies: a handler may register or withdraw a window while the notice runs
  const TgestionnaireMaj valeurs = valeurs_;
  // These two codes stop at the quantities window: no state save, no menu update, no other window.
  if (typeMaj == majFichier || typeMaj == majPointCourant) {
    if (typeMaj == majFichier && MajBarrePage) MajBarrePage();
    valeurs(typeMaj, codeMaj);
    return;
  }
  if (RafraichitBarre(typeMaj) && MajBarrePage) MajBarrePage();
  if ((typeMaj == majPages || typeMaj == majSupprPage || typeMaj == majTri) && SauveEtatCourant) SauveEtatCourant();
  if (UpdateMenuItems) UpdateMenuItems();
  valeurs(typeMaj, codeMaj);
  const std::vector<Fenetre> fenetres = fenetres_;
  for (const Fenetre& f : fenetres)
    if (f.gestionnaire) f.gestionnaire(typeMaj, codeMaj);
}
