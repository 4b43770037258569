#pragma once
// The line-oriented text files of the program (documents and the window sections written into them), read and
// written a line at a time through one file object that each reader or writer owns and passes to the routines of
// the sections. Lines are written with CR LF and read with CR LF or LF. Plain lines are Windows-1252; names,
// units and texts use the program's own 8-bit table (Codec8.h).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "fileio/Fichiers.h"

// A line that the format needs as a number does not read as one: the reader of a whole file catches it, stops
// and says "Erreur de lecture du fichier", keeping what it read before.
class ELectureFichier : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TFichierTexte {
public:
  // The end of the file was met or a read failed. Opening clears it.
  bool FinFichier = true;
  // The last line read by LitLigne or LitLigneAnsi (section lines included).
  std::string LigneLue;
  // Characters written since the file was opened that will not read back as they were (the 8-bit tables
  // have no byte for them); the writer of a document warns when it is not 0.
  std::size_t CaracteresPerdus = 0;

  TFichierTexte() = default;
  ~TFichierTexte();
  TFichierTexte(const TFichierTexte&) = delete;
  TFichierTexte& operator=(const TFichierTexte&) = delete;

  // False (and the French message) when the file cannot be opened.
  bool OuvreLecture(const std::string& nom, std::string* erreur = nullptr);
  // Reads the lines of a text held in memory.
  void OuvreTexte(std::string contenu);
  // Lines go to a temporary file beside the target in blocks; Ferme renames it over the target, so a failed
  // save leaves the old file intact. False when the temporary file cannot be made (Ferme then fails too).
  bool OuvreEcriture(const std::string& nom);
  // Lines kept in memory instead of a file (a text formatted now and written elsewhere later); PrendTexte takes them.
  void OuvreEcritureMemoire();
  // What was written since OuvreEcritureMemoire; closes.
  std::string PrendTexte();
  // Closes; for a file being written, false (and the French message) when it could not be saved.
  bool Ferme(std::string* erreur = nullptr);
  // Drops a file being written without touching the target.
  void Abandonne();
  bool EstOuvert() const { return lecture_ || ecriture_; }
  bool Eof();

  // Reads the first line (Windows-1252) into LigneLue: true when it holds "VEXMETRA WINDOWS".
  bool VerifEnteteFichier();
  // One line in Windows-1252; a leading "Â" is dropped from a line of more than one character.
  void LitLigne(std::string& texte);
  // One line in the program's 8-bit table, whatever its length.
  void LitLigneAnsi(std::string& texte);
  // A real alone on its line; NaN when unreadable, at the end, or for the missing-value marker 1E-26.
  // Leaves FinFichier and LigneLue alone.
  void LitReel(double& x);
  // "NAN", "INF", "+INF" and "-INF" (any case) give the default; other texts are read as reals (NaN when not one).
  double LitReelDefaut(double defaut);
  // False for an empty line or one that starts with '0'.
  bool LitBooleen();
  // A whole integer alone on its line (blanks around allowed); ELectureFichier when it is not one or is beyond
  // the range of int.
  int LitEntier();
  // The next line as its bytes, without its end: the view lasts until the next read. LigneLue is left alone;
  // false (FinFichier set, LigneLue emptied) at the end of the file.
  bool LitOctets(std::string_view& octets);
  // The bytes not read yet (for a file, by its size now); what a reader may expect at most.
  std::int64_t OctetsRestants() const;
  // Up to max bytes from where the reading is, lines or not, into dest; fewer only at the end of the file (or on a
  // read error, which the next line read reports).
  std::size_t LitBloc(char* dest, std::size_t max);
  // Bytes taken by LitBloc and not used, given back: they are read next, before the rest of the file.
  void Rend(std::string_view octets);
  // Asks the system to fetch the file's next bytes from the disk meanwhile (nothing for a text in memory).
  void Prevoit(std::int64_t octets) const;
  // Takes bytes read by LitOctets as the line read, decoded as LitLigne would (LigneLue and texte).
  void PrendLigne(std::string_view octets, std::string& texte);
  // A colour: the real of the line rounded, its low 24 bits; the default when it is not a number.
  int32_t LitCouleur(int32_t defaut);

  // The line in Windows-1252.
  void EcritLigne(std::string_view texte);
  // The line in the program's 8-bit table.
  void EcritLigneAnsi(std::string_view texte);
  void EcritEntier(long long n);
  // In the fixed 23-character form (ReelFichier.h).
  void EcritReel(double x);
  // Bytes already encoded, followed by CR LF. Every writer turns a CR or LF inside the text into a blank.
  void EcritOctets(std::string_view octets);
  // Whole lines already encoded, each with its CR LF, written as they are (the value rows of a document, made in
  // blocks). False once the file cannot be written: what follows would be lost too.
  bool EcritLignes(std::string_view lignes);

private:
  void Vide();
  bool Remplit();
  bool LigneBrute(std::string_view& vue);
  void TermineLecture(std::string& texte, bool lue);

  std::FILE* f_ = nullptr;
  bool lecture_ = false;
  bool ecriture_ = false;
  bool memoire_ = false;
  bool finSource_ = true;
  bool erreurLecture_ = false;
  std::vector<char> tampon_;
  std::size_t debut_ = 0, fin_ = 0;
  std::string morceaux_;
  TEcritureAtomique cible_;
  std::string sortie_;
};

// The count of a section line: the digits after its first character ("&12 TEXTE" gives 12); 0 without digits.
int NbreItemSection(std::string_view ligne);
// An empty or blank line, or one whose first non-blank character is an apostrophe or ';'.
bool isCommentaire(std::string_view ligne);

// The header a document must hold in its first line.
inline constexpr std::string_view EnteteFichierVex = "VEXMETRA WINDOWS";
