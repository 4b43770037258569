#include "app/options/AutoSauvegarde.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <system_error>

#include "app/options/OptionsProgramme.h"
#include "base/Services.h"
#include "data/Contexte.h"
#include "documents/FichierKv3.h"
#include "documents/MessagesDocuments.h"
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

TautoSauvegarde::~TautoSauvegarde() {
  if (ecrivain_.joinable()) ecrivain_.join();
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
  auto instantane = std::make_unique<TinstantaneKv3>();
  if (!instantane->Prend(nom_)) return false;
  c.ModifFichier = modif;
  lignesAEcrire_ = instantane->Lignes();
  lignesEcrites_ = 0;
  instantane_ = std::move(instantane);
  changesInstantane_ = changes_;
  lignesPages_.clear();
  for (int p = 1; p <= c.NbrePages; ++p) lignesPages_.push_back(c.page(p).nmes());
  heure_ = horloge();
  reussi_ = false;
  // the end told to the window's thread is this write's: a later one is not waited for there
  const long ecriture = ++ecritures_;
  try {
    ecrivain_ = std::thread([this, ecriture] {
      reussi_ = instantane_->Ecrit(&lignesEcrites_);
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

void TautoSauvegarde::Attends() {
  if (!ecrivain_.joinable()) return;
  ecrivain_.join();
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
