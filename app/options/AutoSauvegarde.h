#pragma once
// The auto-save: the whole document written now and then as a kv3 file in the private temporary folder, so that
// a run that ends badly can be recovered. The first instance keeps "Vexmetra.kv3" (offered after a crash); a
// further instance writes a file of its own. The file is written beside itself and renamed over the old one, so
// that a crash during the write keeps the previous copy, and a link found at its name is replaced, never followed.
// It is written at once on the calling thread, before any window hears of the change that asked for it (the kv3
// writer formats the rows of a large page on worker threads: a page of a million rows takes about a second).
#include <functional>
#include <string>

class TautoSauvegarde {
public:
  // Seconds of a clock that only goes forward; tests set their own.
  std::function<double()> horloge;

  TautoSauvegarde();
  // Names the file in the temporary folder in force (RepertoireTemp): "Vexmetra.kv3" for the first instance, a
  // name of its own otherwise; the last auto-save's time := now.
  void Initialise(bool premiereInstance);
  const std::string& NomFichierSauvegarde() const { return nom_; }
  bool PremiereInstance() const { return premiere_; }
  double HeureSauvegarde() const { return heure_; }

  // Writes now, when there is a current page, no file is being read, the auto-save is allowed and the document
  // changed since it was opened or saved, and since the last auto-save. A file that cannot be created is passed over
  // silently; a failing write shows the writer's own message. The document's modified flag is left as it was.
  // True when the file was written; then the pages' saved row counts are brought up to date.
  bool SauveEtatCourant();
  // A change of the document (a change notice): the next auto-save has something to write.
  void DocumentChange() { ++changes_; }
  // Writes when the last auto-save is more than 10 minutes old.
  bool VerifSauvegarde();
  // At a normal close: the file of a further instance is removed (no later run offers it).
  void Termine();

private:
  std::string nom_;
  bool premiere_ = true;
  bool propre_ = false;  // the file has a name of its own, made by this run
  double heure_ = 0;
  // the changes counted, and their count at the last auto-save written (none: -1)
  long changes_ = 0, changesEcrites_ = -1;
};

TautoSauvegarde& autoSauvegarde();

// True when nom is a regular file of the user's own, not a link: only such a file is offered or read back.
bool FichierSauvegardeSur(const std::string& nom);
