#pragma once
// The page-choice dialog as the windows below app/ reach it (print and LaTeX dialogs, graph coordinates, analysis
// windows): app/ puts its dialog here at start-up; until then, and in tests, a recording fake answers.
#include <deque>
#include <string>
#include <vector>

// What a caller sets before the dialog shows: its caption, a warning on the red status line (empty: hidden), and
// whether the print dialog asks (the notice on OK then carries 0).
struct TdemandeChoixPages {
  std::string legende = "Choix des pages actives";
  std::string statut;
  bool appelPrint = false;
};

class IChoixPages {
public:
  virtual ~IChoixPages() = default;
  // Shows the dialog modally; true on OK, the pages' Active flags then set and majPagesActives announced.
  virtual bool ChoixPages(const TdemandeChoixPages& demande) = 0;
};

// Records each request and answers from its queue (OK when empty), leaving the pages as they are.
class TChoixPagesMemoire : public IChoixPages {
public:
  std::vector<TdemandeChoixPages> demandes;
  std::deque<bool> reponses;
  bool ChoixPages(const TdemandeChoixPages& demande) override;
};

IChoixPages& choixPages();
// nullptr: the recording fake again.
void DefinitChoixPages(IChoixPages* choix);
TChoixPagesMemoire& choixPagesParDefaut();
