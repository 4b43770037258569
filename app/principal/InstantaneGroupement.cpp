/*
 * Keeps a kv3 copy of the document on disk so that a grouping of pages can be undone. Ecrit makes
 * a file name once and reuses it until the temporary folder changes, NomALire gives it back after
 * checking the file again, and Efface, also run by the destructor, forgets it. An empty nom_ means
 * that there is no snapshot.
 */
#include "app/principal/InstantaneGroupement.h"

#include <filesystem>

#include "app/principal/MessagesCommandes.h"
#include "app/options/AutoSauvegarde.h"
#include "base/Services.h"
#include "documents/kv3/FichierKv3.h"
#include "documents/MessagesDocuments.h"
#include "fileio/FichierTexte.h"
#include "text/Dossiers.h"

bool EcritCopieKv3(const std::string& nom) {
  TFichierTexte f;
  if (!f.OuvreEcriture(nom)) {
    AfficheErreur(std::string(MsgErreurEcriture));
    return false;
  }
  return EcritFichierKv3(f, nom, TsauvegardeKv3::Copie);
}

TinstantaneGroupement::~TinstantaneGroupement() { Efface(); }

void TinstantaneGroupement::Efface() {
  if (nom_.empty()) return;
  std::error_code ec;
  // only the file this run made, as it made it
  if (FichierSauvegardeSur(nom_)) std::filesystem::remove(nom_, ec);
  nom_.clear();
}

bool TinstantaneGroupement::Ecrit() {
  // a name of this run's own, made once in the private folder in force
  if (nom_.empty() || dossier_ != dossiers().RepertoireTemp) {
    // With a name from another folder, the old file goes first, since its name is about to be
    // overwritten.
    Efface();
    dossier_ = dossiers().RepertoireTemp;
    nom_ = CreeFichierTemp("Grouper", "kv3");
  }
  if (nom_.empty()) {
    AfficheErreur(std::string(MsgGroupementImpossible));
    return false;
  }
  if (!EcritCopieKv3(nom_)) {
    AfficheErreur(std::string(MsgGroupementImpossible));
    return false;
  }
  return true;
}

std::string TinstantaneGroupement::NomALire() const {
  if (nom_.empty() || !FichierSauvegardeSur(nom_)) {
    AfficheErreur(std::string(MsgAnnulationGroupementImpossible) + (nom_.empty() ? std::string("Grouper.kv3") : nom_));
    return {};
  }
  return nom_;
}

TinstantaneGroupement& instantaneGroupement() {
  static TinstantaneGroupement i;
  return i;
}
