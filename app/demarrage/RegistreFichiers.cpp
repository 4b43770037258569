/*
 * Chooses the function that reads or writes a document and runs it. An opening goes from the file
 * name to its upper-cased extension, from there through a fixed table to a kind of reader, and by
 * that kind to the registered function. Saving starts directly from a kind of writer. Both
 * registries start empty and are filled at start-up; a kind without a function gives a message and
 * false.
 */
#include "app/demarrage/RegistreFichiers.h"

#include <array>

#include "app/MessagesApp.h"
#include "base/Services.h"
#include "data/Contexte.h"

namespace {
std::array<TlecteurDocument, static_cast<size_t>(TgenreLecteur::Nombre)> gLecteurs;
std::array<TecrivainDocument, static_cast<size_t>(TgenreEcrivain::Nombre)> gEcrivains;

struct Ligne {
  std::initializer_list<const char*> extensions;
  TgenreLecteur genre;
};
const Ligne gTable[] = {
    {{".KV3"}, TgenreLecteur::Kv3},
    {{".KVD"}, TgenreLecteur::Kvd},
    {{".CSV"}, TgenreLecteur::Csv},
    {{".CPT"}, TgenreLecteur::Cpt},
    {{".EPS"}, TgenreLecteur::Eps},
    {{".KVX"}, TgenreLecteur::Kvx},
    {{".LAB"}, TgenreLecteur::Lab},
    {{".XMBL", ".CMBL", ".QMBL"}, TgenreLecteur::Vernier},
    {{".AVI", ".MP4", ".MPG", ".ASF", ".WMV", ".MOV", ".MPEG"}, TgenreLecteur::Video},
    {{".WAV", ".MP3"}, TgenreLecteur::Son},
    {{".XML"}, TgenreLecteur::VOTable},
    {{".BMP", ".JPG", ".PNG", ".JPEG"}, TgenreLecteur::Image},
    {{".FIT", ".FITS"}, TgenreLecteur::Fits},
    {{".H5"}, TgenreLecteur::Hdf5},
};
}  // namespace

std::string ExtensionMajuscule(const std::string& nom) {
  const size_t barre = nom.find_last_of('/');
  const size_t point = nom.find_last_of('.');
  // A dot before the last slash belongs to a folder: in "/a.b/mesure" the dot is at 2 and the
  // slash at 4, so the answer is empty. "/data/essai.fits" gives ".FITS".
  if (point == std::string::npos || (barre != std::string::npos && point < barre)) return {};
  std::string e = nom.substr(point);
  for (char& c : e)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return e;
}

// The comparison is exact, so the extension must already be in upper case: ".csv" would fall
// through to Tableur. ".TXT" gives Csv with the Pasco flag and Tableur without it.
TgenreLecteur ChoixLecteur(const std::string& ext, bool isPasco) {
  if (isPasco && ext == ".TXT") return TgenreLecteur::Csv;
  for (const Ligne& l : gTable)
    for (const char* e : l.extensions)
      if (ext == e) return l.genre;
  return TgenreLecteur::Tableur;
}

void EnregistreLecteur(TgenreLecteur genre, TlecteurDocument lecteur) {
  gLecteurs[static_cast<size_t>(genre)] = std::move(lecteur);
}

bool LecteurPresent(TgenreLecteur genre) { return static_cast<bool>(gLecteurs[static_cast<size_t>(genre)]); }

bool LitAvecLecteur(TgenreLecteur genre, const std::string& nom, bool isPasco) {
  const auto& lecteur = gLecteurs[static_cast<size_t>(genre)];
  if (!lecteur) {
    std::string ext = ExtensionMajuscule(nom);
    // A name without extension is reported as ".KV3". The words are left in the context for the
    // caller to show, whereas EcritAvecEcrivain shows its own message.
    ctx().MessageLecture = std::string(MsgLecteurAbsent) + (ext.empty() ? std::string(".KV3") : ext);
    return false;
  }
  return lecteur(nom, isPasco);
}

void EnregistreEcrivain(TgenreEcrivain genre, TecrivainDocument ecrivain) {
  gEcrivains[static_cast<size_t>(genre)] = std::move(ecrivain);
}

bool EcrivainPresent(TgenreEcrivain genre) { return static_cast<bool>(gEcrivains[static_cast<size_t>(genre)]); }

bool EcritAvecEcrivain(TgenreEcrivain genre, const std::string& nom) {
  const auto& ecrivain = gEcrivains[static_cast<size_t>(genre)];
  if (!ecrivain) {
    AfficheErreur(std::string(MsgEcrivainAbsent) + ExtensionMajuscule(nom));
    return false;
  }
  return ecrivain(nom);
}

void VideRegistreFichiers() {
  for (auto& l : gLecteurs) l = nullptr;
  for (auto& e : gEcrivains) e = nullptr;
}
