/*
 * Replaces files in one step and reads whole files. A write goes through Ouvre, Ecrit as often as
 * needed, then Valide, which renames a temporary file over the target; a failure on the way is
 * kept in erreur_ and makes Valide fail. Reading either fills a string or maps a regular file,
 * with the string as the fallback.
 */
#include "fileio/Fichiers.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>

#include "base/Essais.h"
#include "text/MessagesUtil.h"

namespace {
void signale(std::string* erreur, std::string_view message, const std::string& fichier) {
  if (erreur) *erreur = std::string(message) + fichier;
}

bool ecritTout(int fd, std::string_view contenu) {
  size_t fait = 0;
  while (fait < contenu.size()) {
    // write may take fewer bytes than asked or be interrupted by a signal, so it is repeated from
    // where it stopped.
    ssize_t n = write(fd, contenu.data() + fait, contenu.size() - fait);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    fait += static_cast<size_t>(n);
  }
  return true;
}
}  // namespace

bool TEcritureAtomique::Ouvre(const std::string& fichier) {
  Abandonne();
  fichier_ = fichier;
  // Stays true until the end of Ouvre, so that after an early return Ecrit and Valide both refuse.
  erreur_ = true;
  if (fichier.empty() || fichier.back() == '/' || echecEcriture::Refusee(fichier)) return false;
  size_t barre = fichier.rfind('/');
  std::string dossier = barre == std::string::npos ? std::string() : fichier.substr(0, barre + 1);
  std::string nom = barre == std::string::npos ? fichier : fichier.substr(barre + 1);
  // a new name beside the target, created exclusively; a new file gets the usual 0666 less the umask, a
  // replaced one keeps its permissions
  struct stat st {};
  const bool remplace = stat(fichier.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  static std::atomic<unsigned> compteur{0};
  for (int essai = 0; essai < 100 && fd_ < 0; ++essai) {
    // The same folder means the same file system, which rename needs. For "d/a.txt" the name is
    // like "d/.a.txt.123-1.tmp"; the process number and the counter separate processes and
    // writers.
    temp_ = dossier + "." + nom + "." + std::to_string(getpid()) + "-" + std::to_string(++compteur) + ".tmp";
    fd_ = open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, remplace ? (st.st_mode & 07777) : 0666);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    temp_.clear();
    return false;
  }
  // open reduces the mode by the umask, so the old permissions are set again here.
  if (remplace) fchmod(fd_, st.st_mode & 07777);
  erreur_ = false;
  return true;
}

bool TEcritureAtomique::Ecrit(std::string_view octets) {
  if (erreur_ || fd_ < 0) return false;
  if (!ecritTout(fd_, octets)) erreur_ = true;
  return !erreur_;
}

bool TEcritureAtomique::Valide(std::string* erreur) {
  // The data must be on disk before the rename, or a crash could leave the target's name on
  // incomplete contents.
  bool ok = !erreur_ && fd_ >= 0 && fsync(fd_) == 0;
  // close stands before ok so that it runs even after a failure.
  if (fd_ >= 0) ok = close(fd_) == 0 && ok;
  fd_ = -1;
  if (ok) ok = rename(temp_.c_str(), fichier_.c_str()) == 0;
  // The temporary name no longer exists after the rename; clearing it keeps Abandonne from
  // unlinking it.
  if (ok) temp_.clear();
  else signale(erreur, MsgEcritureImpossible, fichier_);
  Abandonne();
  return ok;
}

void TEcritureAtomique::Abandonne() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temp_.empty()) unlink(temp_.c_str());
  temp_.clear();
}

bool EcritFichierAtomique(const std::string& fichier, std::string_view contenu, std::string* erreur) {
  TEcritureAtomique e;
  // The results here and of Ecrit need no test: either failure makes Valide return false with the
  // message.
  e.Ouvre(fichier);
  e.Ecrit(contenu);
  return e.Valide(erreur);
}

std::optional<std::string> LitFichierEntier(const std::string& fichier, std::string* erreur) {
  int fd = open(fichier.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    signale(erreur, MsgLectureImpossible, fichier);
    return std::nullopt;
  }
  // read straight into a string the size of the file (a regular file's size is known): no copy of a large table
  std::string r;
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) r.resize(static_cast<size_t>(st.st_size));
  size_t lus = 0;
  for (;;) {
    // There must be room left, as a read of 0 bytes would look like the end. A 100-byte file fills
    // its string, which grows to 65536; the next read returns 0 and the string is cut back to 100.
    if (lus == r.size()) r.resize(std::max<size_t>(2 * r.size(), 65536));
    ssize_t n = read(fd, r.data() + lus, r.size() - lus);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      signale(erreur, MsgLectureImpossible, fichier);
      return std::nullopt;
    }
    if (n == 0) break;
    lus += static_cast<size_t>(n);
  }
  r.resize(lus);
  close(fd);
  return r;
}

TfichierLu::~TfichierLu() {
  if (carte_) munmap(const_cast<char*>(carte_), taille_);
}

bool TfichierLu::Ouvre(const std::string& fichier, std::string* erreur) {
  int fd = open(fichier.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    signale(erreur, MsgLectureImpossible, fichier);
    return false;
  }
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    void* p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (p != MAP_FAILED) {
      // The mapping stays valid after the descriptor is closed.
      close(fd);
      carte_ = static_cast<const char*>(p);
      taille_ = static_cast<size_t>(st.st_size);
      return true;
    }
  }
  close(fd);
  // Reached for empty files, which cannot be mapped, for sources that are not regular files, and
  // when mmap fails.
  auto o = LitFichierEntier(fichier, erreur);
  if (!o) return false;
  copie_ = std::move(*o);
  return true;
}
