#pragma once
// The calls of the HDF5 C library (Debian's, linked at build time) that the waveform reader makes: opening a file
// or a file image, link and attribute walks, object information, attribute and dataset reads, dataspaces, types.
// Every identifier belongs to a Tid, which closes it with the call its kind needs. The library's own error printing
// is switched off: failures come back as negative results, and the reader says them in French.
// The library's header stays out of this one: identifiers are its 64-bit hid_t.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hdf5 {

using hid = int64_t;

enum class Tgenre { Fichier, Groupe, Dataset, Attribut, Espace, Type, Proprietes };

// One identifier, closed once when the object goes; invalid (negative) when the call that made it failed.
class Tid {
public:
  Tid() = default;
  Tid(hid id, Tgenre genre) : id_(id), genre_(genre) {}
  ~Tid() { Ferme(); }
  Tid(Tid&& autre) noexcept : id_(autre.id_), genre_(autre.genre_) { autre.id_ = -1; }
  Tid& operator=(Tid&& autre) noexcept;
  Tid(const Tid&) = delete;
  Tid& operator=(const Tid&) = delete;
  hid id() const { return id_; }
  bool valide() const { return id_ >= 0; }
  // The close call's result (negative on failure); 0 when there was nothing to close.
  int Ferme();

private:
  hid id_ = -1;
  Tgenre genre_ = Tgenre::Fichier;
};

// The library started once, its error printing off; the native type identifiers are valid from then on.
bool Demarre();

// Kinds of objects as the library numbers them (H5O_type_t): -1 unknown, 0 group, 1 dataset, 2 named datatype.
enum TtypeObjet : int { ObjetInconnu = -1, ObjetGroupe = 0, ObjetDataset = 1, ObjetTypeNomme = 2 };
struct TinfoObjet {
  int type = ObjetInconnu;
  uint64_t adresse = 0;
};

// Read only. The name is passed to the library as its bytes (UTF-8 here).
Tid OuvreFichier(const std::string& nom);
// A file held in memory (the library keeps its own copy while the file is open).
Tid OuvreImage(std::string_view octets);

// H5Oget_info of the object itself; the library's status.
int InfoObjet(hid objet, TinfoObjet& info);
// H5Oget_info_by_name (soft links followed).
int InfoObjet(hid lieu, const char* nom, TinfoObjet& info);

// A link as the walk sees it: hard or soft links lead into the file, external and user-defined ones out of it.
struct Tlien {
  const char* nom;
  bool horsFichier;
};
// H5Literate over the links of the group (nom: "." for the group itself, else H5Literate_by_name) in native order
// and without a start index. The visitor answers as the library expects: 0 go on, > 0 stop with success,
// < 0 stop with failure; an exception it lets out is a failure. The result is the library's.
using TvisiteurLien = std::function<int(hid lieu, const Tlien& lien)>;
int ParcourtLiens(hid groupe, const char* nom, const TvisiteurLien& visiteur);

// H5Aiterate2 over the object's attributes by increasing name order.
using TvisiteurAttribut = std::function<int(hid objet, const char* nom)>;
int ParcourtAttributs(hid objet, const TvisiteurAttribut& visiteur);

Tid OuvreGroupe(hid lieu, const std::string& chemin);
Tid OuvreDataset(hid lieu, const std::string& chemin);
Tid OuvreAttribut(hid objet, const char* nom);
Tid TypeAttribut(hid attribut);
Tid EspaceAttribut(hid attribut);
Tid TypeDataset(hid dataset);
Tid EspaceDataset(hid dataset);

// Dataspaces: the rank (negative on failure), the extents (up to 32), the element count (negative on failure).
int Rang(hid espace);
int Dimensions(hid espace, std::vector<uint64_t>& dimensions);
int64_t NombrePoints(hid espace);

enum class Tclasse { Entier, Reel, Chaine, Autre, Erreur };
Tclasse Classe(hid type);
bool ChaineVariable(hid type);
// The size of one element of the type in bytes; 0 on failure.
std::size_t Taille(hid type);

// H5Aread into a 32-bit integer, a double, or a buffer of the attribute's own type.
int LitEntier(hid attribut, int32_t& valeur);
int LitReel(hid attribut, double& valeur);
// Every element of an integer or real attribute read as doubles and thrown away: the library's status.
int LitEntiersOuReels(hid attribut, int64_t elements, bool reels);
// Every element of a string attribute read with its own type and thrown away; variable-length strings are given
// back to the library.
int LitChaines(hid attribut, hid type, hid espace, int64_t elements);

// The samples 0, pas, 2·pas, ... of a dataset of any rank (elements in row-major order), as 32-bit floats: at most
// nombre of them, stopping at the dataset's end (the rest of the output stays as it is). Reads only those samples,
// whatever the dataset declares. The library's status: negative when the dataset does not read as reals.
int LitEchantillons(hid dataset, int64_t pas, int64_t nombre, float* sortie);

}  // namespace hdf5
