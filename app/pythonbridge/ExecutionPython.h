#pragma once
// "Calculer" of the Python tab: the module import checked, the quantities that the script assigns created, then the
// script run on the current page and on every other page, with the document's quantities pushed into the module
// and the Python quantities read back. The values reach the pages only when the whole run went through: a script
// that fails on the current page, is stopped, or leaves a list or a constant that cannot be read back leaves the
// document as it was (the quantities it would have created included).
#include <string>
#include <vector>

class IProgression;
class TmoteurPython;

// What the run asks of the quantities window.
class IHotePython {
public:
  virtual ~IHotePython() = default;
  // A definition line of a created quantity, appended to the expressions memo.
  virtual void AjouteLigneMemo(const std::string& ligne) = 0;
  // The palettes (and the Python list, with the prefix of the import line).
  virtual void RemplitListeGrandeur() = 0;
  // The tables, after the values came back.
  virtual void RafraichitTables() = 0;
};

class THotePythonMemoire : public IHotePython {
public:
  std::vector<std::string> lignesMemo;
  int remplissages = 0, rafraichissements = 0;
  void AjouteLigneMemo(const std::string& l) override { lignesMemo.push_back(l); }
  void RemplitListeGrandeur() override { ++remplissages; }
  void RafraichitTables() override { ++rafraichissements; }
};

class TexecutionPython {
public:
  explicit TexecutionPython(TmoteurPython& moteur) : moteur_(moteur) {}

  // The whole run; true when the values of at least the current page came back.
  bool Calcule(const std::vector<std::string>& script, IHotePython& hote, IProgression* pompe);

  // The text put before a module name in the script (alias or module name, then "."); set by each run.
  std::string prefixe = "Vexmetra.";
  // The show() warning has not been given yet (once per window).
  bool alerteShow = true;
  // Pages whose run failed in the last run (the current page's failure ends the run).
  std::vector<int> pagesEnErreur;

private:
  TmoteurPython& moteur_;
};
