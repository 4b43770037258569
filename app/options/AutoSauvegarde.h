#pragma once
// The auto-save: the whole document written now and then as a kv3 file in the private temporary folder, so that
// a run that ends badly can be recovered. The first instance keeps "Vexmetra.kv3" (offered after a crash); a
// further instance writes a file of its own. The file is written beside itself and renamed over the old one, so
// that a crash during the write keeps the previous copy, and a link found at its name is replaced, never followed.
// A small document is written at once on the calling thread, before any window hears of the change that asked for
// it. For a large one the sections (which read the windows) are formatted at once, and the rest is written from the
// document as it was then while the user goes on working: by a process of its own (a fork, whose memory is that
// document without a copy to wait for), or when there can be none, from a copy of its columns by a thread of its
// own. A change made meanwhile is in the next auto-save, which follows at once when one was asked during the write.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class TinstantaneKv3;

class TautoSauvegarde {
public:
  // Seconds of a clock that only goes forward; tests set their own.
  std::function<double()> horloge;

  // Rows from which the document is written off the calling thread (tests set their own).
  int64_t lignesArrierePlan = 200000;
  // Written off the thread by a process of its own when one can be had (tests set false for the copy and thread).
  bool parProcessus = true;
  // Hands a function to the window's thread (the program sets a queued call): how the end of a write off the
  // window's thread is taken in. Without it, the next auto-save asked or Attends takes it in.
  std::function<void(std::function<void()>)> surFenetre;

  TautoSauvegarde();
  ~TautoSauvegarde();
  TautoSauvegarde(const TautoSauvegarde&) = delete;
  TautoSauvegarde& operator=(const TautoSauvegarde&) = delete;
  // Names the file in the temporary folder in force (RepertoireTemp): "Vexmetra.kv3" for the first instance, a
  // name of its own otherwise; the last auto-save's time := now.
  void Initialise(bool premiereInstance);
  const std::string& NomFichierSauvegarde() const { return nom_; }
  bool PremiereInstance() const { return premiere_; }
  double HeureSauvegarde() const { return heure_; }

  // Writes now, when there is a current page, no file is being read, the auto-save is allowed and the document
  // changed since it was opened or saved, and since the last auto-save. A file that cannot be created is passed over
  // silently; a failing write shows the writer's own message. The document's modified flag is left as it was.
  // True when the file was written, or for a large document its write started; then the pages' saved row counts are
  // brought up to date (for a write off the thread, at its end if the document did not change meanwhile). Asked
  // while a write runs: false, and done again when that write ends.
  bool SauveEtatCourant();
  // A write runs off the window's thread.
  bool EnCours() const { return ecrivain_.joinable(); }
  // Rows written so far by that write, and in all.
  int64_t LignesEcrites() const { return lignesEcrites_->load(); }
  int64_t LignesAEcrire() const { return lignesAEcrire_; }
  // Waits for the write off the thread and takes its end in (on the window's thread; nothing when none runs).
  void Attends();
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
  // the write off the thread: its copy, the change count and rows of the pages when it was taken, its outcome
  std::unique_ptr<TinstantaneKv3> instantane_;
  std::thread ecrivain_;
  long changesInstantane_ = 0;
  std::vector<int> lignesPages_;
  std::atomic<bool> reussi_{false};
  // counted by the writing process too: in memory shared with it (when it could be had; a thread otherwise)
  std::atomic<int64_t> lignesLocales_{0};
  std::atomic<int64_t>* lignesEcrites_ = &lignesLocales_;
  bool partage_ = false;
  int64_t lignesAEcrire_ = 0;
  bool relancer_ = false;
  long ecritures_ = 0;
  bool EcritEnArrierePlan(bool modif);
  bool EcritDansUnProcessus(TinstantaneKv3& instantane, long ecriture);
  void PrendFin();
};

TautoSauvegarde& autoSauvegarde();

// True when nom is a regular file of the user's own, not a link: only such a file is offered or read back.
bool FichierSauvegardeSur(const std::string& nom);
