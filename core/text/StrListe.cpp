/*
 * Looks names up by linear scan, comparing text stripped of its constant prefix.
 */
#include "text/StrListe.h"

#include "text/Utilitaires.h"

int TstrListe::MyIndexOf(std::string_view nom) const {
  const bool separateur = nom == SeparateurListe;
  for (size_t i = 0; i < size(); ++i) {
    const std::string& e = (*this)[i];
    if (separateur) {
      // A separator in first place also gives -1.
      if (e == nom) return static_cast<int>(i) - 1;
    } else if (EnleveCte(e) == nom) {
      return static_cast<int>(i);
    }
  }
  return -1;
}
