#pragma once
// Whole-file reading and atomic saving: a save writes a temporary file beside the target and renames it over the
// target only once everything is on disk, so a failure leaves the old file as it was.
#include <optional>
#include <string>
#include <string_view>

// A save written in pieces: the temporary file beside the target receives the bytes as they come, and Valide
// renames it over the target. Any failure, or the end of the object before Valide, removes the temporary file.
class TEcritureAtomique {
public:
  TEcritureAtomique() = default;
  ~TEcritureAtomique() { Abandonne(); }
  TEcritureAtomique(const TEcritureAtomique&) = delete;
  TEcritureAtomique& operator=(const TEcritureAtomique&) = delete;

  // Creates the temporary file; false when it cannot be made (the failure is then reported by Valide too).
  bool Ouvre(const std::string& fichier);
  // False once any write failed (full disk, file too large); later writes do nothing.
  bool Ecrit(std::string_view octets);
  // Everything on disk, then the rename; false (with the French message) on any failure, target unchanged.
  bool Valide(std::string* erreur = nullptr);
  void Abandonne();
  bool EnErreur() const { return erreur_; }

private:
  std::string fichier_, temp_;
  int fd_ = -1;
  bool erreur_ = false;
};

// False on failure, with the French message in erreur when given; the target is then unchanged.
bool EcritFichierAtomique(const std::string& fichier, std::string_view contenu, std::string* erreur = nullptr);
// The bytes of the file; nullopt (and the French message) when it cannot be read.
std::optional<std::string> LitFichierEntier(const std::string& fichier, std::string* erreur = nullptr);

// A file's bytes mapped read-only (a table of a million rows is not copied into fresh memory, which costs more than
// its reading); a file that cannot be mapped (a pipe, an empty file) is read whole instead.
class TfichierLu {
public:
  TfichierLu() = default;
  ~TfichierLu();
  TfichierLu(const TfichierLu&) = delete;
  TfichierLu& operator=(const TfichierLu&) = delete;
  // False (and the French message) when the file cannot be read.
  bool Ouvre(const std::string& fichier, std::string* erreur = nullptr);
  std::string_view octets() const { return carte_ ? std::string_view(carte_, taille_) : std::string_view(copie_); }

private:
  const char* carte_ = nullptr;
  std::size_t taille_ = 0;
  std::string copie_;
};
