#pragma once
// Snapshots of what a deletion destroys, and the undo stack that keeps the last nine.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "data/Codes.h"
#include "numeric/Vecteur.h"

class Tgrandeur;
class Tpage;

enum Tundo {
  UsupprVariab,
  UsupprConst,
  UsupprPage,
  uSupprPoint,
  UsupprVariabTexte,
  UsupprConstTexte,
  Ugrouper,
  UmodifVariab  // the values of one variable of one page rewritten in place (a shifted origin)
};

// Rows deleted from a page, for one saved variable.
struct TcolonneSauvee {
  std::string nom;
  bool texte = false;  // a text variable: its row texts are kept in textes
  TVecteur valeurs, incertitudes;
  std::vector<std::string> textes;
};

class Tsauvegarde {
public:
  explicit Tsauvegarde(Tundo genre) : undo(genre) {}
  ~Tsauvegarde();
  Tsauvegarde(const Tsauvegarde&) = delete;
  Tsauvegarde& operator=(const Tsauvegarde&) = delete;

  int nbre() const { return Fnbre; }
  // Grows the saved row columns; false (count unchanged) above 1,048,576 rows or when memory runs out.
  bool Setnbre(int n);

  // Puts the saved data back into the document. False, with the snapshot left intact, when the table or page list
  // has no room.
  bool Restaure();
  // Frees the kept page or quantity (a snapshot discarded without restoring).
  void LibereS();

  Tundo undo;
  int NbreMax = NmesMaxInitial;
  // UsupprVariab: per page number
  std::array<TVecteur, MaxPages + 1> ValeurVect, IncertVect;
  // UsupprConst: per page number
  std::array<double, MaxPages + 1> ValeurUnique{}, IncertUnique{};
  // UsupprVariabTexte: per page number; an absent list means nothing was saved for that page
  std::array<std::unique_ptr<std::vector<std::string>>, MaxPages + 1> SauveTexte;
  // UsupprConstTexte: line n = the text on page n
  std::vector<std::string> SauveTexteUnique;
  std::unique_ptr<Tgrandeur> GrandeurSauvee;
  std::unique_ptr<Tpage> PageSauvee;
  // uSupprPoint: the page, and every experimental and text variable with the deleted rows and their active flags;
  // UmodifVariab: the page, and the one variable with its values before the change
  TCodePage NumeroPage = 0;
  std::vector<TcolonneSauvee> colonnes;
  std::vector<bool> pointsActifs;
  // Rows erased from a rectangle, in increasing order: restored at their places instead of at the end.
  std::vector<int> lignes;
  int NbreGrandeursSauvees() const { return static_cast<int>(colonnes.size()); }
  // A saved column sized for NbreMax rows; may throw std::bad_alloc.
  TcolonneSauvee& AjouteColonne(const std::string& nom, bool texte);

private:
  int Fnbre = 0;
};

class TpileSauvegarde {
public:
  static constexpr int Capacite = 9;
  void Push(std::unique_ptr<Tsauvegarde> s);
  std::unique_ptr<Tsauvegarde> Pop();
  Tsauvegarde* Peek() const { return pile_.empty() ? nullptr : pile_.back().get(); }
  int Count() const { return static_cast<int>(pile_.size()); }
  // Pops every snapshot, freeing what each kept.
  void Vide();

private:
  std::vector<std::unique_ptr<Tsauvegarde>> pile_;  // back = top
};

// The undo command of the main window: restores the top snapshot, sends the change notice that fits (1 after a
// quantity, 5 after a page, 23 after rows) and frees the snapshot. A refused restore leaves it on the stack.
// Returns false when nothing was restored.
bool AnnuleDerniereSuppression();
// Keeps the values of a variable of a page before they are rewritten in place, on the undo stack. False, with a
// message and nothing kept, when memory runs out: the caller then leaves the values alone.
bool SauveValeursVariable(TCodePage page, TcodeGrandeur code);
