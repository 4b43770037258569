#pragma once
// The program's own document file (.kv3): the whole document, its window texts and the window sections,
// written and read line by line; the merge of a second file as further pages, and the import of the
// calculations of another file. No window is needed: the texts and sections come through FenetresDocument.h.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TFichierTexte;

// Reads ctx().NomFichierData into the document the caller prepared (emptied). True when at least one page was
// read; false with ctx().MessageLecture set. What was read stays. Never throws.
bool LitFichierKv3();

// Utilisateur: the user's Save and Save As (attached files copied beside the new name and re-pointed, empty
// trailing rows removed from the pages, ModifFichier cleared). Copie: the auto-save, exchange and grouping files,
// with no effect on the open document.
enum class TsauvegardeKv3 { Utilisateur, Copie };
// Writes the document under nom with the extension ".kv3". True when the file was written completely; on
// failure "Erreur d'écriture du fichier" is shown and the old file stays as it was.
bool EcritFichierKv3(const std::string& nom, TsauvegardeKv3 genre = TsauvegardeKv3::Utilisateur);

// The value rows of a page section: a column per quantity (null: written "0"), the document's own or a copy kept in
// copies.
struct TrangeesKv3 {
  int lignes = 0;
  std::vector<const std::vector<double>*> colonnes;
  std::vector<std::unique_ptr<std::vector<double>>> copies;
};

// A copy of the document (the auto-save) taken on the window's thread and written afterwards on another thread,
// while the document goes on changing: Prend formats the sections at once into memory (they read the windows and
// the texts) and copies the columns of the value rows; Ecrit then writes the bytes that EcritFichierKv3(nom, Copie)
// wrote at the time of Prend.
class TinstantaneKv3 {
public:
  TinstantaneKv3();
  ~TinstantaneKv3();
  TinstantaneKv3(const TinstantaneKv3&) = delete;
  TinstantaneKv3& operator=(const TinstantaneKv3&) = delete;
  // False (nothing kept) when memory is short. Without copieColonnes the columns are the document's own: Ecrit is
  // then for a process whose memory is the document as it was at Prend (a fork).
  bool Prend(const std::string& nom, bool copieColonnes = true);
  // The rows of every value section.
  int64_t Lignes() const;
  // On any thread; no message. lignes, when given, counts the rows as they are written. False when the file could
  // not be written (the old one stays).
  bool Ecrit(std::atomic<int64_t>* lignes = nullptr) const;

private:
  std::string nom_, texte_;
  std::vector<TrangeesKv3> rangees_;
};

// Merges the pages of another document after those of the open one ("&Fusionner"); the caller recomputes.
void AjouteFichierKv3(const std::string& nom);
// Imports the definitions, the Python and model texts and the constants of another document
// ("Importer traitements"), then has the quantities window recompile and announces majFichier.
void LitCalculKv3(const std::string& nom);

// The same on a file object the caller opened (a file being written under nom, or a text read from memory);
// each closes it.
bool LitFichierKv3(TFichierTexte& f);
bool EcritFichierKv3(TFichierTexte& f, const std::string& nom, TsauvegardeKv3 genre);
void AjouteFichierKv3(TFichierTexte& f, const std::string& nom);
void LitCalculKv3(TFichierTexte& f);

// The answer of the merge dialog about a variable of the file that the open document lacks.
enum class TreponseFusion { Creer, Remplacer, Abandon };
// Asked with the file's variable name and the open document's experimental variables; for Remplacer, nomChoisi
// names the variable chosen. The Qt dialog (documents/ui) installs itself; without it the answer is Abandon.
using TdialogueFusion = std::function<TreponseFusion(const std::string& nom,
                                                     const std::vector<std::string>& experimentales,
                                                     std::string& nomChoisi)>;
void SetDialogueFusion(TdialogueFusion dialogue);
// Asks the dialog in force.
TreponseFusion DemandeFusion(const std::string& nom, const std::vector<std::string>& experimentales,
                             std::string& nomChoisi);
