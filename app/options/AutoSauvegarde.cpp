#include "app/options/AutoSauvegarde.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "app/options/OptionsProgramme.h"
#include "base/Services.h"
#include "data/Contexte.h"
#include "documents/FichierKv3.h"
#include "fileio/FichierTexte.h"
#include "text/Dossiers.h"

namespace {
constexpr double DixMinutes = 600;

// Exit codes of the writing child.
constexpr int EnfantEcrit = 0, EnfantEchec = 1, EnfantSansFichier = 2;

// The values the writer turns into text.
long long Valeurs() {
  auto& c = ctx();
  long long n = 0;
  for (int p = 1; p <= c.NbrePages; ++p) n += static_cast<long long>(c.page(p).nmes()) * (c.NbGrandeurs + 1);
  return n;
}

// In the child: the document as the parent had it when it forked, written; nothing else of the parent's is
// touched (no box, no buffered output, no exit handler).
[[noreturn]] void EcritDansLEnfant(const std::string& nom) {
  TDialoguesMemoire muet;
  services().dialogues = &muet;
  TFichierTexte f;
  if (!f.OuvreEcriture(nom)) _exit(EnfantSansFichier);
  _exit(EcritFichierKv3(f, nom, TsauvegardeKv3::Copie) ? EnfantEcrit : EnfantEchec);
}
}  // namespace

TautoSauvegarde::TautoSauvegarde() {
  horloge = [] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  };
}

void TautoSauvegarde::Initialise(bool premiereInstance) {
  Termine();
  premiere_ = premiereInstance;
  propre_ = false;
  nom_.clear();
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
  // the latest state wins: a write still going on finishes first
  Recolte(true);
  const bool modif = c.ModifFichier;
  bool ok = false;
  const pid_t enfant = Valeurs() >= seuilProcessus ? fork() : -1;
  if (enfant == 0) EcritDansLEnfant(nom_);
  if (enfant > 0) {
    enfant_ = enfant;
    ok = true;
  } else {
    TFichierTexte f;
    if (!f.OuvreEcriture(nom_)) return false;  // folder missing or closed: no auto-save, no message
    ok = EcritFichierKv3(f, nom_, TsauvegardeKv3::Copie);
  }
  c.ModifFichier = modif;
  if (!ok) return false;
  heure_ = horloge();
  for (int p = 1; p <= c.NbrePages; ++p) c.page(p).NbrePointsSauves = c.page(p).nmes();
  return true;
}

bool TautoSauvegarde::VerifSauvegarde() {
  return horloge() - heure_ > DixMinutes && SauveEtatCourant();
}

void TautoSauvegarde::Recolte(bool attendre) {
  if (enfant_ <= 0) return;
  int etat = 0;
  pid_t r;
  do {
    r = waitpid(enfant_, &etat, attendre ? 0 : WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r == 0) return;  // still writing
  enfant_ = 0;
  // a file that could not be created is passed over silently, as when written at once
  if (r > 0 && !(WIFEXITED(etat) && WEXITSTATUS(etat) != EnfantEchec)) echec_ = true;
}

bool TautoSauvegarde::PrendEchec() {
  const bool e = echec_;
  echec_ = false;
  return e;
}

void TautoSauvegarde::Termine() {
  Recolte(true);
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
