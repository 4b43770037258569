#pragma once
// The relay of the change notices: the core and every window announce a change to the main window, which
// refreshes its page bar, auto-saves for new, deleted or sorted data, re-applies its menu rules and forwards the
// notice to the quantities window first, then to every other child window, each handler ending before the next
// starts. A notice sent from inside a handler runs the whole relay before the outer one goes on.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Services.h"

using TgestionnaireMaj = std::function<void(int typeMaj, intptr_t codeMaj)>;

class TrelaisMaj : public INotifieur {
public:
  // The quantities window's handler; until it is set every notice is dropped (auto-save included).
  void DefinitValeurs(TgestionnaireMaj gestionnaire);
  bool ValeursPresente() const { return static_cast<bool>(valeurs_); }
  // Another child window, in creation order; the number withdraws it.
  int Enregistre(TgestionnaireMaj gestionnaire);
  void Retire(int numero);

  // What the main window does besides forwarding.
  std::function<void()> MajBarrePage;
  std::function<void()> SauveEtatCourant;
  std::function<void()> UpdateMenuItems;

  void VexMaj(int typeMaj, intptr_t codeMaj) override;

  // The codes whose notice refreshes the page bar.
  static bool RafraichitBarre(int typeMaj);
  // The codes that change what a view shows, not the document: they give the auto-save nothing new to write.
  static bool VueSeulement(int typeMaj);

private:
  TgestionnaireMaj valeurs_;
  struct Fenetre {
    int numero;
    TgestionnaireMaj gestionnaire;
  };
  std::vector<Fenetre> fenetres_;
  int suivant_ = 1;
};
