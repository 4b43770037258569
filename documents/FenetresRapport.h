#pragma once
// What the print and LaTeX dialogs need of the windows, reached without linking them: each window that prints or
// exports registers itself when it is created and withdraws when it goes. A window that is not registered is not
// open: its parts of a report are left out. The texts of the quantities window (memo, "Pages indépendantes") come
// through textesDocument() (FenetresDocument.h).
#include <string>
#include <vector>

#include "documents/echange/Echange.h"

// The tables of the quantities window, as it shows them (row 0 names, row 1 units, then the values).
class IValeursRapport {
public:
  virtual ~IValeursRapport() = default;
  // Its variables table rebuilt for the current page.
  virtual TgrilleTexte GrilleVariab() = 0;
  // Its parameter tables rebuilt: one row per page, and the global constants and parameters (shown only when
  // there are some).
  virtual TgrilleTexte GrilleParam() = 0;
  virtual bool GrilleParamGlbVisible() = 0;
  virtual TgrilleTexte GrilleParamGlb() = 0;
  // Its variables table must be rebuilt when next shown.
  virtual void MajGridVariab() = 0;
};

// A graph window as reports see it. ImprimerGraphe prints on the job under way (platform/Impression.h) below
// the print position y and moves it below its graphs; VersLatex appends its pictures to the LaTeX lines and
// writes their data files beside NomFichier (false, the user told, when one cannot be written).
class IGrapheRapport {
public:
  virtual ~IGrapheRapport() = default;
  virtual void ImprimerGraphe(int& y) = 0;
  virtual bool VersLatex(const std::string& NomFichier) = 0;
  // Its tables: the Fourier window's values, the statistics window's two tables.
  virtual std::vector<TgrilleTexte> Tableaux() { return {}; }
  // The parameters graph: its modelling panel shown, the model lines and the results.
  virtual bool PanneauModeleVisible() { return false; }
  virtual std::vector<std::string> MemoModele() { return {}; }
  virtual std::vector<std::string> MemoResultat() { return {}; }
};

// The variables graph: besides its pictures, what the dialogs ask of its graph 1 and its model.
class IGrapheVariabRapport : public IGrapheRapport {
public:
  // Graph 1 superposes the pages.
  virtual bool SuperposePage() = 0;
  // Equivalence points of graph 1 on the current page.
  virtual int NbreEquivalences() = 0;
  // The tangents table that graph 1 fills for the current page; false when there is none.
  virtual bool TableauTangentes(TgrilleTexte& tableau) = 0;
  // Its modelling state holds a defined model; its modelling panel is open.
  virtual bool ModeleDefini() = 0;
  virtual bool PanneauModeleOuvert() = 0;
  // Each shown graph is drawn again for the current page (curves, scales, equivalences), so that its picture
  // and its printout are that page's; the window repaints later.
  virtual void RedessinePage() = 0;
};

enum class TgrapheRapport { Parametres, Fourier, Statistique };

// nullptr: no such window (withdrawn).
void EnregistreValeursRapport(IValeursRapport* fenetre);
IValeursRapport* ValeursRapport();
void EnregistreGrapheVariabRapport(IGrapheVariabRapport* fenetre);
IGrapheVariabRapport* GrapheVariabRapport();
void EnregistreGrapheRapport(TgrapheRapport genre, IGrapheRapport* fenetre);
IGrapheRapport* GrapheRapport(TgrapheRapport genre);
