#pragma once
// What the readers of foreign files share: the check of the open document before a page is added to it, the page
// that a read fills, and the end of a read.
#include <string>
#include <string_view>

#include "data/Codes.h"

class Tpage;

namespace lecture {

// Codes 0..variables-1 are experimental variables of the open document and the next `constantes` codes
// experimental constants: what a page added from a file writes into.
bool QuantitesPourAjout(int variables, int constantes = 0);

// The page a read fills: added (or the empty last page reused), taken away again when the read fails after it.
class TpageLue {
public:
  // False when 32 pages exist.
  bool Ajoute();
  Tpage& page() const;
  // A page this read added goes; a reused empty page is emptied again. The previous page becomes current.
  void Retire();

private:
  int pagesAvant_ = 0;
  TCodePage courantAvant_ = 0;
  bool nouvelle_ = false;
};

// Everything a read adds to the open document, taken away again when it fails: the pages it added (an empty
// last page it reused is emptied again) and the quantities it created (codes from the count at the start). The
// document is then as it was, its current page too.
class TajoutLecture {
public:
  TajoutLecture();
  void Annule();

private:
  int pagesAvant_ = 0, grandeursAvant_ = 0;
  TCodePage courantAvant_ = 0;
  bool derniereVide_ = false;
  std::string commentaireDerniere_;
};

// Binds the page's columns and constants into the quantities, as after any read.
void LieePage(Tpage& page);

// A name the formula language accepts for a new quantity; the words of an earlier refusal (MessageErreur) stay.
bool NomLibre(const std::string& nom);

// The name of a column's quantity: the characters a name may hold; the column number (from 1) appended to a name
// already in use or reserved; "x" and the column number without a usable name; empty when no name is free.
std::string NomColonne(const std::string& brut, int colonne);
// A new quantity of that kind named by NomColonne; 127 when no name is free or 100 quantities exist.
TcodeGrandeur AjouteColonne(const std::string& brut, int colonne, TgenreGrandeur genre);

// A day count since 30/12/1899 as "dd mmm yyyy" with the French month abbreviations; empty outside years 1..9999.
std::string TexteDate(double jours);

// The failure of a read: the words for the main window; false.
bool Echec(std::string_view message);

}  // namespace lecture
