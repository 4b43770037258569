#pragma once
// The embedded CPython: started once, on first use, and kept until the program ends (CPython cannot be started
// again safely). It holds the module "Vexmetra" that scripts import, runs scripts in the main namespace, and sends
// what they print to one output. Everything here runs on the thread that started it.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class IProgression;

class TmoteurPython {
public:
  // The process's one engine, started on the first call; nullptr when the interpreter could not start.
  static TmoteurPython* Instance();
  // The interpreter runs (without starting it).
  static bool Demarre();
  // Tests: Instance() answers as when the interpreter cannot start.
  static void SimuleAbsence(bool absent);

  // Where print() and tracebacks go; nothing when empty.
  void SetSortie(std::function<void(std::string_view)> sortie);
  void Ecrit(std::string_view texte);

  // "3.11.2"
  std::string Version() const;
  // The interpreter's shared library (as the dynamic linker found it) and sys.path joined with ":".
  std::string Bibliotheque() const;
  std::string Chemins() const;
  // The folder joins sys.path (once, at its end); an empty folder changes nothing.
  void AjouteChemin(const std::string& dossier);

  // The name under which Python reads an identifier (NFKC folding); the text itself when it cannot be folded.
  std::string NomPython(const std::string& nom) const;

  // Module variables: a list of numbers, a number; removal.
  void PousseListe(const std::string& nom, const double* valeurs, size_t n);
  void PousseZeros(const std::string& nom, size_t n);
  void PousseNombre(const std::string& nom, double valeur);
  // Reads back a module variable: false with a French message naming `nomAffiche` when it is missing, no
  // sequence, too short, or holds something that is no number. Only the n first elements are read.
  bool LitListe(const std::string& nom, const std::string& nomAffiche, double* valeurs, size_t n, std::string& erreur);
  bool LitNombre(const std::string& nom, const std::string& nomAffiche, double& valeur, std::string& erreur);

  // Compiles a script (false with its traceback written to the output when it does not compile), then runs the
  // compiled script in the main namespace. A Python error, sys.exit() included, or a stop asked through the
  // progress pump writes its traceback and gives false. The pump is asked about ten times a second.
  bool Compile(const std::string& source);
  bool Execute(IProgression* pompe);
  bool Interrompu() const { return interrompu_; }

  ~TmoteurPython();

private:
  TmoteurPython();
  struct Etat;
  std::unique_ptr<Etat> etat_;
  std::function<void(std::string_view)> sortie_;
  bool interrompu_ = false;
};
