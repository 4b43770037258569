#include "app/options/AutoSauvegarde.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <new>
#include <system_error>

#include "app/options/OptionsProgramme.h"
#include "base/Services.h"
#include "data/Contexte.h"
#include "documents/kv3/FichierKv3.h"
#include "documents/MessagesDocuments.h"
#include "fileio/FichierTexte.h"
#include "text/Dossiers.h"

namespace {
constexpr double DixMinutes = 600;
static_assert(std::atomic<int64_t>::is_always_lock_free, "a counter shared with another process");

// The end of a writing process: true when it wrote its file whole.
bool AttendsProcessus(pid_t pid) {
  int etat = 0;
  pid_t r;
  while ((r = waitpid(pid, &etat, 0)) < 0 && errno == EINTR) {
  }
  return r == pid && WIFEXITED(etat) && WEXITSTATUS(etat) == 0;
}
}  // namespace

TautoSauvegarde::TautoSauvegarde() {
  horloge = [] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  };
  void* m = mmap(nullptr, sizeof(std::atomic<int64_t>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (m != MAP_FAILED) {
    lignesEcrites_ = new (m) std::atomic<int64_t>(0);
    partage_ = true;
  }
}

TautoSauvegarde::~TautoSauvegarde() {
  if (ecrivain_.joinable()) ecrivain_.join();
  if (partage_) munmap(lignesEcrites_, sizeof(std::atomic<int64_t>));
}

void TautoSauvegarde::Initialise(bool premiereInstance) {
  Termine();
  premiere_ = premiereInstance;
  propre_ = false;
  nom_.clear();
  changesEcrites_ = -1;
  const std::string& temp = dossiers().RepertoireTemp;
  if (!temp.empty()) {
    if (premiereInstance) {
      nom_ = temp + "Vexmetra.kv3";
    } else {
      nom_ = CreeFichierTemp("Vexmetra", "kv3");
      propre_ = !nom_.empty();
    }
  }
  heure_ = horloge();
}

bool TautoSauvegarde::SauveEtatCourant() {
  auto& c = ctx();
  if (c.pageCourante == 0 || c.LectureEnCours || !optionsProgramme().SauvegardeActive || nom_.empty()) return false;
  // a document unchanged since it was opened or saved is in its file already
  if (!c.ModifFichier) return false;
  // nor one unchanged since the last auto-save
  if (changes_ == changesEcrites_) return false;
  if (ecrivain_.joinable() && !surFenetre) Attends();
  if (ecrivain_.joinable()) {
    relancer_ = true;
    return false;
  }
  const bool modif = c.ModifFichier;
  int64_t lignes = 0;
  for (int p = 1; p <= c.NbrePages; ++p) lignes += c.page(p).nmes();
  // memory short for the copy: written at once
  if (lignes >= lignesArrierePlan && EcritEnArrierePlan(modif)) return true;
  TFichierTexte f;
  if (!f.OuvreEcriture(nom_)) return false;  // folder missing or closed: no auto-save, no message
  const bool ok = EcritFichierKv3(f, nom_, TsauvegardeKv3::Copie);
  c.ModifFichier = modif;
  if (!ok) return false;
  heure_ = horloge();
  changesEcrites_ = changes_;
  for (int p = 1; p <= c.NbrePages; ++p) c.page(p).NbrePointsSauves = c.page(p).nmes();
  return true;
}

bool TautoSauvegarde::EcritEnArrierePlan(bool modif) {
  auto& c = ctx();
  // a process of its own writes the document's own columns, as they were when it started: nothing to copy
  const bool processus = partage_ && parProcessus;
  auto instantane = std::make_unique<TinstantaneKv3>();
  if (!instantane->Prend(nom_, !processus)) return false;
  c.ModifFichier = modif;
  lignesAEcrire_ = instantane->Lignes();
  lignesEcrites_->store(0);
  changesInstantane_ = changes_;
  lignesPages_.clear();
  for (int p = 1; p <= c.NbrePages; ++p) lignesPages_.push_back(c.page(p).nmes());
  heure_ = horloge();
  reussi_ = false;
  // the end told to the window's thread is this write's: a later one is not waited for there
  const long ecriture = ++ecritures_;
  if (processus && EcritDansUnProcessus(*instantane, ecriture)) return true;
  if (processus) {
    // no process to be had: the columns copied, and written by a thread
    instantane = std::make_unique<TinstantaneKv3>();
    if (!instantane->Prend(nom_)) return false;
    c.ModifFichier = modif;
  }
  instantane_ = std::move(instantane);
  try {
    ecrivain_ = std::thread([this, ecriture] {
      reussi_ = instantane_->Ecrit(lignesEcrites_);
      if (surFenetre) surFenetre([this, ecriture] {
          if (ecriture == ecritures_) Attends();
        });
    });
  } catch (const std::system_error&) {
    instantane_.reset();
    return false;
  }
  return true;
}

bool TautoSauvegarde::EcritDansUnProcessus(TinstantaneKv3& instantane, long ecriture) {
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    // the writing process: its memory is the document when asked; it leaves without running the program's ends
    const bool ok = instantane.Ecrit(lignesEcrites_);
    _exit(ok ? 0 : 1);
  }
  try {
    ecrivain_ = std::thread([this, pid, ecriture] {
      reussi_ = AttendsProcessus(pid);
      if (surFenetre) surFenetre([this, ecriture] {
          if (ecriture == ecritures_) Attends();
        });
    });
  } catch (const std::system_error&) {
    // no thread to wait for it: waited for here
    reussi_ = AttendsProcessus(pid);
    PrendFin();
  }
  return true;
}

void TautoSauvegarde::Attends() {
  if (!ecrivain_.joinable()) return;
  ecrivain_.join();
  PrendFin();
}

void TautoSauvegarde::PrendFin() {
  instantane_.reset();
  auto& c = ctx();
  if (!reussi_) {
    AfficheErreur(std::string(MsgErreurEcriture));
  } else {
    changesEcrites_ = changesInstantane_;
    // the rows the file holds are those of the pages when it was taken
    if (changes_ == changesInstantane_ && static_cast<std::size_t>(c.NbrePages) == lignesPages_.size())
      for (int p = 1; p <= c.NbrePages; ++p) c.page(p).NbrePointsSauves = lignesPages_[static_cast<std::size_t>(p - 1)];
  }
  if (relancer_) {
    relancer_ = false;
    SauveEtatCourant();
  }
}

bool TautoSauvegarde::VerifSauvegarde() {
  return horloge() - heure_ > DixMinutes && SauveEtatCourant();
}

void TautoSauvegarde::Termine() {
  relancer_ = false;
  Attends();
  if (propre_ && FichierSauvegardeSur(nom_)) unlink(nom_.c_str());
  propre_ = false;
}

TautoSauvegarde& autoSauvegarde() {
  static TautoSauvegarde a;
  return a;
}

bool FichierSauvegardeSur(const std::string& nom) {
  struct stat st {};
  return !nom.empty() && lstat(nom.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid();
}
