/*
 * Reads or writes a text file line by line, from disk or in memory. When reading, the bytes not
 * yet used lie between debut_ and fin_ in tampon_: LigneBrute cuts lines out of them and Remplit
 * loads the next block once they are used up. When writing, encoded lines gather in sortie_, and
 * Vide passes them in blocks to cible_, whose target is replaced only by Ferme. Each opening
 * method first calls Abandonne, so reopening or destroying the object before Ferme drops the
 * unfinished save.
 */
#include "fileio/FichierTexte.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

#include "fileio/Codec8.h"
#include "fileio/MessagesFichier.h"
#include "fileio/ReelFichier.h"
#include "fileio/Fichiers.h"
#include "text/LectureNombre.h"
#include "text/MessagesUtil.h"
#include "text/Utilitaires.h"

namespace {
constexpr std::size_t TailleTampon = 1 << 20;
// Lines being written go to the file by blocks of about this size.
constexpr std::size_t TailleBlocEcriture = 1 << 20;
}

TFichierTexte::~TFichierTexte() { Abandonne(); }

bool TFichierTexte::OuvreLecture(const std::string& nom, std::string* erreur) {
  Abandonne();
  struct stat st {};
  // The directory test is needed because fopen can open a directory for reading on Linux, and the
  // failure would then show only at the first read.
  f_ = stat(nom.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) ? std::fopen(nom.c_str(), "rb") : nullptr;
  if (!f_) {
    if (erreur) *erreur = std::string(MsgLectureImpossible) + nom;
    FinFichier = true;
    return false;
  }
  tampon_.resize(TailleTampon);
  lecture_ = true;
  finSource_ = false;
  FinFichier = false;
  return true;
}

void TFichierTexte::OuvreTexte(std::string contenu) {
  Abandonne();
  tampon_.assign(contenu.begin(), contenu.end());
  debut_ = 0;
  fin_ = tampon_.size();
  lecture_ = true;
  // The whole text is already in the buffer; with no source left, Remplit refuses and cannot
  // overwrite it.
  finSource_ = true;
  FinFichier = false;
}

bool TFichierTexte::OuvreEcriture(const std::string& nom) {
  Abandonne();
  ecriture_ = true;
  CaracteresPerdus = 0;
  // the buffer grows with what is written: most files are far smaller than a block
  return cible_.Ouvre(nom);
}

void TFichierTexte::OuvreEcritureMemoire() {
  Abandonne();
  ecriture_ = memoire_ = true;
  CaracteresPerdus = 0;
}

std::string TFichierTexte::PrendTexte() {
  // The text must be taken before Abandonne, which empties sortie_ and resets memoire_. An object
  // not writing to memory gives an empty text and is closed all the same.
  std::string texte = memoire_ ? std::move(sortie_) : std::string();
  Abandonne();
  return texte;
}

void TFichierTexte::Vide() {
  // In memory mode sortie_ is the result itself, so it must keep growing.
  if (memoire_) return;
  // The result can be ignored: cible_ remembers a failed write and Valide reports it in Ferme.
  cible_.Ecrit(sortie_);
  sortie_.clear();
}

bool TFichierTexte::Ferme(std::string* erreur) {
  bool ok = true;
  if (ecriture_) {
    Vide();
    ok = cible_.Valide(erreur);
  }
  Abandonne();
  return ok;
}

void TFichierTexte::Abandonne() {
  if (f_) std::fclose(f_);
  f_ = nullptr;
  lecture_ = ecriture_ = memoire_ = false;
  finSource_ = true;
  erreurLecture_ = false;
  debut_ = fin_ = 0;
  // Swapping with an empty object gives the memory back, where clear would keep the capacity.
  // FinFichier, LigneLue and CaracteresPerdus are left alone, so they can still be read after
  // closing.
  std::vector<char>().swap(tampon_);
  std::string().swap(morceaux_);
  std::string().swap(sortie_);
  cible_.Abandonne();
}

// Overwrites the buffer from its start, so it may be called only when debut_ has reached fin_, and
// it ends the life of views into the buffer.
bool TFichierTexte::Remplit() {
  if (finSource_ || !f_) return false;
  std::size_t n = std::fread(tampon_.data(), 1, tampon_.size(), f_);
  debut_ = 0;
  fin_ = n;
  if (n == 0) {
    finSource_ = true;
    if (std::ferror(f_)) erreurLecture_ = true;
    return false;
  }
  return true;
}

bool TFichierTexte::Eof() {
  if (!lecture_ || erreurLecture_) return true;
  if (debut_ < fin_) return false;
  return !Remplit();
}

// The next line without its end (CR LF or LF); the view lasts until the next call.
bool TFichierTexte::LigneBrute(std::string_view& vue) {
  if (!lecture_ || erreurLecture_) return false;
  if (debut_ >= fin_ && !Remplit()) return false;
  const char* base = tampon_.data();
  const void* nl = std::memchr(base + debut_, '\n', fin_ - debut_);
  if (nl) {
    auto p = static_cast<const char*>(nl);
    vue = std::string_view(base + debut_, static_cast<std::size_t>(p - (base + debut_)));
    debut_ = static_cast<std::size_t>(p - base) + 1;
  } else {
    // the line goes on past the buffer
    morceaux_.assign(base + debut_, fin_ - debut_);
    // Marks the saved part as used before Remplit, so that if no more data comes the same bytes
    // are not read again.
    debut_ = fin_;
    // Blocks without a line feed are added whole until one has it. If the source ends first, what
    // was gathered is the last line, which needs no line end.
    while (Remplit()) {
      base = tampon_.data();
      nl = std::memchr(base, '\n', fin_);
      if (nl) {
        auto p = static_cast<const char*>(nl);
        morceaux_.append(base, static_cast<std::size_t>(p - base));
        debut_ = static_cast<std::size_t>(p - base) + 1;
        break;
      }
      morceaux_.append(base, fin_);
      debut_ = fin_;
    }
    // After a read error the part already gathered is dropped rather than passed off as a full
    // line.
    if (erreurLecture_) return false;
    vue = morceaux_;
  }
  // Done after the pieces are joined, so a CR that ends one block with its LF at the start of the
  // next is removed too.
  if (!vue.empty() && vue.back() == '\r') vue.remove_suffix(1);
  return true;
}

void TFichierTexte::TermineLecture(std::string& texte, bool lue) {
  if (!lue) {
    FinFichier = true;
    texte.clear();
  }
  LigneLue = texte;
}

bool TFichierTexte::VerifEnteteFichier() {
  std::string_view vue;
  if (!LigneBrute(vue)) {
    FinFichier = true;
    LigneLue.clear();
    return false;
  }
  // Decoding must come before Eof, which may refill the buffer that vue points into.
  DecodeCp1252(vue, LigneLue);
  FinFichier = Eof();
  return LigneLue.find(EnteteFichierVex) != std::string::npos;
}

void TFichierTexte::LitLigne(std::string& texte) {
  // The end is tested before reading, not after: the last line leaves FinFichier false, and the
  // next call sets it and returns an empty text.
  if (!FinFichier) FinFichier = Eof();
  std::string_view vue;
  bool lue = !FinFichier && LigneBrute(vue);
  if (lue) PrendLigne(vue, texte);
  else TermineLecture(texte, false);
}

void TFichierTexte::PrendLigne(std::string_view octets, std::string& texte) {
  DecodeCp1252(octets, texte);
  // "£" saved as UTF-8 reads as "Â£": the section marker must still be found
  if (texte.size() > 2 && texte.compare(0, 2, "\xC3\x82") == 0) texte.erase(0, 2);
  LigneLue = texte;
}

bool TFichierTexte::LitOctets(std::string_view& octets) {
  if (!FinFichier) FinFichier = Eof();
  if (!FinFichier && LigneBrute(octets)) return true;
  FinFichier = true;
  LigneLue.clear();
  return false;
}

std::int64_t TFichierTexte::OctetsRestants() const {
  if (!lecture_) return 0;
  std::int64_t restants = static_cast<std::int64_t>(fin_ - debut_);
  struct stat st {};
  if (!finSource_ && f_ && fstat(fileno(f_), &st) == 0) {
    // ftello counts what is already in tampon_, so the two parts do not overlap. With 1,048,576
    // bytes of a 3,000,000-byte file loaded and 1,000 used, 1,047,576 + 1,951,424 = 2,999,000
    // remain.
    const std::int64_t lus = ftello(f_);
    if (lus >= 0 && st.st_size > lus) restants += st.st_size - lus;
  }
  return restants;
}

std::size_t TFichierTexte::LitBloc(char* dest, std::size_t max) {
  if (!lecture_ || erreurLecture_) return 0;
  // Buffered bytes come before those still in the file, so they are handed over first; the file is
  // read only once the buffer is used up.
  std::size_t n = std::min(max, fin_ - debut_);
  if (n > 0) std::memcpy(dest, tampon_.data() + debut_, n);
  debut_ += n;
  if (n < max && !finSource_ && f_) {
    // straight into the caller's memory: no copy through the buffer
    const std::size_t lus = std::fread(dest + n, 1, max - n, f_);
    if (lus < max - n) {
      finSource_ = true;
      if (std::ferror(f_)) erreurLecture_ = true;
    }
    n += lus;
  }
  return n;
}

void TFichierTexte::Rend(std::string_view octets) {
  if (octets.empty() || !lecture_) return;
  // Copied into a new buffer before the old one is replaced, with the unread bytes behind.
  // finSource_ may stay true: debut_ below fin_ is enough for the next reads to find them.
  std::vector<char> t(octets.begin(), octets.end());
  t.insert(t.end(), tampon_.begin() + static_cast<std::ptrdiff_t>(debut_), tampon_.begin() + static_cast<std::ptrdiff_t>(fin_));
  const std::size_t n = t.size();
  t.resize(std::max(n, tampon_.size()));  // the next reads fill as much as before
  tampon_.swap(t);
  debut_ = 0;
  fin_ = n;
}

void TFichierTexte::Prevoit(std::int64_t octets) const {
  if (!lecture_ || finSource_ || !f_ || octets <= 0) return;
  // The position is already past the bytes in tampon_, so the request covers only what is still to
  // be loaded. It is a hint, and its result changes nothing.
  const off_t ici = ftello(f_);
  if (ici >= 0) posix_fadvise(fileno(f_), ici, static_cast<off_t>(octets), POSIX_FADV_WILLNEED);
}

void TFichierTexte::LitLigneAnsi(std::string& texte) {
  if (!FinFichier) FinFichier = Eof();
  std::string_view vue;
  bool lue = !FinFichier && LigneBrute(vue);
  if (lue) DecodeAnsi(vue, texte);
  TermineLecture(texte, lue);
}

void TFichierTexte::LitReel(double& x) {
  std::string_view vue;
  if (!LigneBrute(vue)) {
    x = std::nan("");
    return;
  }
  // the first item of the line, as the text-file real reader takes it
  std::size_t d = vue.find_first_not_of(" \t");
  if (d == std::string_view::npos) {
    x = std::nan("");
    return;
  }
  vue.remove_prefix(d);
  // Only the first item counts: "12.5 34" gives 12.5.
  x = LitReelItem(vue.substr(0, vue.find_first_of(" \t")));
  if (x == 1E-26) x = std::nan("");
}

namespace {
// Strips control characters as well as blanks. The unsigned casts matter: where char is signed,
// UTF-8 bytes would be negative and be stripped too.
std::string_view Rogne(std::string_view t) {
  while (!t.empty() && static_cast<unsigned char>(t.front()) <= ' ') t.remove_prefix(1);
  while (!t.empty() && static_cast<unsigned char>(t.back()) <= ' ') t.remove_suffix(1);
  return t;
}
// Only a is raised to upper case, so b must already be in capitals.
bool EgalSansCasse(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != b[i]) return false;
  }
  return true;
}
}  // namespace

double TFichierTexte::LitReelDefaut(double defaut) {
  std::string ligne;
  LitLigne(ligne);
  std::string_view t = Rogne(ligne);
  for (std::string_view m : {"NAN", "INF", "+INF", "-INF"})
    if (EgalSansCasse(t, m)) return defaut;
  return StrToFloatPoint(t);
}

bool TFichierTexte::LitBooleen() {
  std::string ligne;
  LitLigne(ligne);
  return !ligne.empty() && ligne[0] != '0';
}

int TFichierTexte::LitEntier() {
  std::string ligne;
  LitLigne(ligne);
  std::string_view t = Rogne(ligne);
  // from_chars takes a minus sign but not a plus sign.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  int n = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
  // The whole text must be used: "12a" stops before its end and throws, as does the empty text
  // LitLigne gives at the end of the file.
  if (t.empty() || ec != std::errc() || p != t.data() + t.size())
    throw ELectureFichier(std::string(MsgErreurLectureFichier));
  return n;
}

int32_t TFichierTexte::LitCouleur(int32_t defaut) {
  std::string ligne;
  LitLigne(ligne);
  double x = StrToFloatPoint(ligne);
  // Tested before the conversion, since a real beyond the range of long long has no defined
  // result. Within this bound whole numbers are still exact in a double.
  if (!std::isfinite(x) || std::fabs(x) > 9.0e15) return defaut;
  auto n = static_cast<long long>(std::nearbyint(x));
  // Higher bits are cut, not refused: 16777217 gives 1 and -1 gives 16777215.
  return static_cast<int32_t>(n & 0xFFFFFF);
}

void TFichierTexte::EcritOctets(std::string_view octets) {
  if (!ecriture_) return;
  if (sortie_.size() >= TailleBlocEcriture) Vide();
  // Only the new line is searched for breaks; going further back would turn the CR LF of earlier
  // lines into blanks.
  std::size_t debut = sortie_.size();
  sortie_.append(octets);
  // a line break inside a text would shift every following line of its section
  for (std::size_t i = debut; i < sortie_.size(); ++i)
    if (sortie_[i] == '\r' || sortie_[i] == '\n') {
      sortie_[i] = ' ';
      ++CaracteresPerdus;
    }
  sortie_.append("\r\n");
}

bool TFichierTexte::EcritLignes(std::string_view lignes) {
  if (!ecriture_) return false;
  if (!memoire_ && sortie_.size() + lignes.size() > TailleBlocEcriture) {
    // The waiting lines come before these in the file, so they must go out first.
    Vide();
    // a large block goes to the file without a copy
    if (lignes.size() >= TailleBlocEcriture) return cible_.Ecrit(lignes);
  }
  sortie_.append(lignes);
  return !cible_.EnErreur();
}

void TFichierTexte::EcritLigne(std::string_view texte) { EcritOctets(EncodeCp1252(texte, &CaracteresPerdus)); }

void TFichierTexte::EcritLigneAnsi(std::string_view texte) { EcritOctets(EncodeAnsi(texte, &CaracteresPerdus)); }

void TFichierTexte::EcritEntier(long long n) { EcritOctets(std::to_string(n)); }

void TFichierTexte::EcritReel(double x) {
  char t[TailleReelFichier];
  EcritReelFichier(t, x);
  // The length comes from the array, so the text needs no terminating zero.
  EcritOctets(std::string_view(t, sizeof t));
}

int NbreItemSection(std::string_view ligne) {
  if (ligne.empty()) return 0;
  std::size_t i = 0;
  // "£" takes two bytes in UTF-8 and "&" one, so the marker is skipped as a character, not as a
  // byte.
  LitUtf8(ligne, i);  // the marker, "£" or "&", whatever it is
  long long n = 0;
  for (; i < ligne.size() && ligne[i] >= '0' && ligne[i] <= '9'; ++i) {
    n = n * 10 + (ligne[i] - '0');
    // Capping at each digit keeps n * 10 within long long however many digits follow:
    // "99999999999" gives 2147483647.
    if (n > INT_MAX) n = INT_MAX;
  }
  return static_cast<int>(n);
}

bool isCommentaire(std::string_view ligne) {
  std::size_t d = ligne.find_first_not_of(" \t");
  return d == std::string_view::npos || ligne[d] == '\'' || ligne[d] == ';';
}
