#include "app/options/AutoSauvegarde.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "app/options/OptionsProgramme.h"
#include "data/Contexte.h"
#include "documents/FichierKv3.h"
#include "fileio/FichierTexte.h"
#include "text/Dossiers.h"

namespace {
constexpr double DixMinutes = 600;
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
  const bool modif = c.ModifFichier;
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

bool TautoSauvegarde::VerifSauvegarde() {
  return horloge() - heure_ > DixMinutes && SauveEtatCourant();
}

void TautoSauvegarde::Termine() {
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
