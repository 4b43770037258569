/*
 * Wraps HDF5 C calls so that identifiers are owned by Tid objects and failures come back as return
 * values. The two file openers start the library through Demarre; the raw identifiers they yield
 * then go to the calls that open groups, datasets and attributes, whose types and dataspaces tell
 * the reads what to expect. The walks pass the caller's visitor through the library's void pointer
 * to a small callback. The reads check their element counts before they allocate or select
 * anything.
 */
#include "documents/lecture/Hdf5.h"

#include <hdf5.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <type_traits>

// The header declares its own alias without including hdf5.h. If the library's type had another
// width, the build stops here rather than passing cut identifiers.
static_assert(std::is_same_v<hid_t, hdf5::hid>, "identifiers are the library's 64-bit hid_t");

namespace hdf5 {

// The identifier held so far is closed first, or it would leak. The source is then set to -1 so
// that its destructor closes nothing. Without the self test, assigning an object to itself would
// close its identifier and lose it.
Tid& Tid::operator=(Tid&& autre) noexcept {
  if (this != &autre) {
    Ferme();
    id_ = autre.id_;
    genre_ = autre.genre_;
    autre.id_ = -1;
  }
  return *this;
}

int Tid::Ferme() {
  if (id_ < 0) return 0;
  const hid id = id_;
  // Cleared before the close call, whatever that call returns: a second Ferme, or the destructor
  // after an explicit one, then finds -1 and returns 0 instead of closing the same number twice.
  id_ = -1;
  switch (genre_) {
    case Tgenre::Fichier: return H5Fclose(id);
    case Tgenre::Groupe: return H5Gclose(id);
    case Tgenre::Dataset: return H5Dclose(id);
    case Tgenre::Attribut: return H5Aclose(id);
    case Tgenre::Espace: return H5Sclose(id);
    case Tgenre::Type: return H5Tclose(id);
    case Tgenre::Proprietes: return H5Pclose(id);
  }
  return 0;
}

bool Demarre() {
  // The initialiser of a local static runs once, even with several threads, and its result is
  // kept: a failed start is not tried again and later calls get the same false.
  static const bool demarre = [] {
    if (H5open() < 0) return false;
    // failures are the reader's to tell, in French: nothing on the standard error
    H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
    return true;
  }();
  return demarre;
}

namespace {

// A file on a disk whose locks are not supported is still read.
Tid AccesLecture() {
  Tid fapl(H5Pcreate(H5P_FILE_ACCESS), Tgenre::Proprietes);
  // The first flag keeps file locking on, the second lets the open go on where the file system has
  // locks disabled.
  if (fapl.valide()) H5Pset_file_locking(fapl.id(), true, true);
  return fapl;
}

}  // namespace

Tid OuvreFichier(const std::string& nom) {
  if (!Demarre()) return {};
  const Tid fapl = AccesLecture();
  // Without a property list the default one serves. A failed open gives a negative identifier,
  // which the Tid holds as invalid, so callers test valide().
  return Tid(H5Fopen(nom.c_str(), H5F_ACC_RDONLY, fapl.valide() ? fapl.id() : H5P_DEFAULT), Tgenre::Fichier);
}

Tid OuvreImage(std::string_view octets) {
  if (!Demarre() || octets.empty()) return {};
  Tid fapl(H5Pcreate(H5P_FILE_ACCESS), Tgenre::Proprietes);
  // The core driver keeps the file in memory, growing by 1 << 16 = 65536 bytes, and false means
  // that nothing is written back to a disk. The image has to be set on the same list before the
  // open.
  if (!fapl.valide() || H5Pset_fapl_core(fapl.id(), 1 << 16, false) < 0 ||
      H5Pset_file_image(fapl.id(), const_cast<char*>(octets.data()), octets.size()) < 0)
    return {};
  // The name is a mere label here: with an image set, the core driver takes the bytes from the
  // property list and opens no file of that name.
  return Tid(H5Fopen("image", H5F_ACC_RDONLY, fapl.id()), Tgenre::Fichier);
}

int InfoObjet(hid objet, TinfoObjet& info) {
  H5O_info_t i;
  // H5O_INFO_BASIC asks for the cheap fields, among them the type and address used below. On
  // failure info keeps what the caller put in it.
  const herr_t r = H5Oget_info2(objet, &i, H5O_INFO_BASIC);
  if (r >= 0) {
    info.type = i.type;
    info.adresse = i.addr;
  }
  return r;
}

int InfoObjet(hid lieu, const char* nom, TinfoObjet& info) {
  H5O_info_t i;
  const herr_t r = H5Oget_info_by_name2(lieu, nom, &i, H5O_INFO_BASIC, H5P_DEFAULT);
  if (r >= 0) {
    info.type = i.type;
    info.adresse = i.addr;
  }
  return r;
}

namespace {

herr_t VisiteLien(hid_t lieu, const char* nom, const H5L_info_t* info, void* donnees) {
  try {
    // Hard and soft links give false, external and user-defined ones true. A null info also gives
    // false, so such a link counts as inside the file.
    const Tlien lien{nom, info && info->type != H5L_TYPE_HARD && info->type != H5L_TYPE_SOFT};
    return (*static_cast<const TvisiteurLien*>(donnees))(lieu, lien);
  } catch (...) {
    // An exception must not unwind through the C frames of the library; -1 makes the iteration
    // stop and report a failure.
    return -1;
  }
}

herr_t VisiteAttribut(hid_t objet, const char* nom, const H5A_info_t*, void* donnees) {
  try {
    return (*static_cast<const TvisiteurAttribut*>(donnees))(objet, nom);
  } catch (...) {
    return -1;
  }
}

}  // namespace

int ParcourtLiens(hid groupe, const char* nom, const TvisiteurLien& visiteur) {
  // The library takes a plain void pointer, hence the cast; the callback restores the const. The
  // visitor need only outlive this call, as the iteration is finished when it returns.
  void* donnees = const_cast<TvisiteurLien*>(&visiteur);
  if (std::strcmp(nom, ".") == 0) return H5Literate(groupe, H5_INDEX_NAME, H5_ITER_NATIVE, nullptr, VisiteLien, donnees);
  return H5Literate_by_name(groupe, nom, H5_INDEX_NAME, H5_ITER_NATIVE, nullptr, VisiteLien, donnees, H5P_DEFAULT);
}

int ParcourtAttributs(hid objet, const TvisiteurAttribut& visiteur) {
  // Increasing name order makes the walk repeatable, unlike the native order used for links, on
  // which a visitor must not rely.
  return H5Aiterate2(objet, H5_INDEX_NAME, H5_ITER_INC, nullptr, VisiteAttribut,
                     const_cast<TvisiteurAttribut*>(&visiteur));
}

Tid OuvreGroupe(hid lieu, const std::string& chemin) { return Tid(H5Gopen2(lieu, chemin.c_str(), H5P_DEFAULT), Tgenre::Groupe); }
Tid OuvreDataset(hid lieu, const std::string& chemin) {
  return Tid(H5Dopen2(lieu, chemin.c_str(), H5P_DEFAULT), Tgenre::Dataset);
}
Tid OuvreAttribut(hid objet, const char* nom) { return Tid(H5Aopen(objet, nom, H5P_DEFAULT), Tgenre::Attribut); }
Tid TypeAttribut(hid attribut) { return Tid(H5Aget_type(attribut), Tgenre::Type); }
Tid EspaceAttribut(hid attribut) { return Tid(H5Aget_space(attribut), Tgenre::Espace); }
Tid TypeDataset(hid dataset) { return Tid(H5Dget_type(dataset), Tgenre::Type); }
Tid EspaceDataset(hid dataset) { return Tid(H5Dget_space(dataset), Tgenre::Espace); }

int Rang(hid espace) { return H5Sget_simple_extent_ndims(espace); }

int Dimensions(hid espace, std::vector<uint64_t>& dimensions) {
  hsize_t d[H5S_MAX_RANK];
  dimensions.clear();
  const int rang = H5Sget_simple_extent_ndims(espace);
  // The rank is checked before the extents are written, because d has room for H5S_MAX_RANK values
  // and no more.
  if (rang < 0 || rang > H5S_MAX_RANK) return -1;
  const int r = H5Sget_simple_extent_dims(espace, d, nullptr);
  // r is the rank: a 100 by 3 dataspace gives {100, 3} and returns 2, a scalar one leaves the
  // vector empty and returns 0.
  if (r >= 0) dimensions.assign(d, d + r);
  return r;
}

int64_t NombrePoints(hid espace) { return H5Sget_simple_extent_npoints(espace); }

Tclasse Classe(hid type) {
  // H5T_NO_CLASS is the library's failure value, so it is kept apart from the classes that exist
  // but are not read here, such as compounds, which give Autre.
  switch (H5Tget_class(type)) {
    case H5T_INTEGER: return Tclasse::Entier;
    case H5T_FLOAT: return Tclasse::Reel;
    case H5T_STRING: return Tclasse::Chaine;
    case H5T_NO_CLASS: return Tclasse::Erreur;
    default: return Tclasse::Autre;
  }
}

bool ChaineVariable(hid type) { return H5Tis_variable_str(type) > 0; }

std::size_t Taille(hid type) { return H5Tget_size(type); }

// The library converts to the memory type given. It writes as many values as the attribute has
// elements, so the caller must make sure that there is just one.
int LitEntier(hid attribut, int32_t& valeur) { return H5Aread(attribut, H5T_NATIVE_INT32, &valeur); }
int LitReel(hid attribut, double& valeur) { return H5Aread(attribut, H5T_NATIVE_DOUBLE, &valeur); }

namespace {
// What an attribute read may take: its values are not kept, so a larger one is not read at all.
constexpr int64_t MaxOctetsAttribut = 64 << 20;
}  // namespace

int LitEntiersOuReels(hid attribut, int64_t elements, bool reels) {
  if (elements < 0) return -1;
  // 64 << 20 is 67108864 bytes, or 8388608 elements of 8 bytes. One element more returns 0, a
  // success, without touching the attribute.
  if (elements == 0 || elements > MaxOctetsAttribut / 8) return 0;
  // The doubles also serve as raw room for 64-bit integers: both take 8 bytes and the values are
  // dropped.
  std::vector<double> tampon(static_cast<std::size_t>(elements));
  return H5Aread(attribut, reels ? H5T_NATIVE_DOUBLE : H5T_NATIVE_INT64, tampon.data());
}

int LitChaines(hid attribut, hid type, hid espace, int64_t elements) {
  if (elements < 0) return -1;
  if (elements == 0) return 0;
  if (ChaineVariable(type)) {
    if (elements > MaxOctetsAttribut / static_cast<int64_t>(sizeof(char*))) return 0;
    // Null pointers at the start let the reclaim below pass over the entries that a failed read
    // did not fill.
    std::vector<char*> chaines(static_cast<std::size_t>(elements), nullptr);
    const herr_t r = H5Aread(attribut, type, chaines.data());
    // the library allocated each string: give them back, also after a failed read
    H5Dvlen_reclaim(type, espace, H5P_DEFAULT, chaines.data());
    return r;
  }
  const std::size_t taille = Taille(type);
  // Zero is the failure value of Taille, and it would also be a divisor in the next test.
  if (taille == 0) return -1;
  // Dividing the limit avoids the overflow that elements * taille could give. With 16-byte
  // strings, up to 4194304 elements are read.
  if (static_cast<uint64_t>(elements) > static_cast<uint64_t>(MaxOctetsAttribut) / taille) return 0;
  std::vector<char> tampon(static_cast<std::size_t>(elements) * taille);
  return H5Aread(attribut, type, tampon.data());
}

int LitEchantillons(hid dataset, int64_t pas, int64_t nombre, float* sortie) {
  if (pas < 1 || nombre < 0) return -1;
  const Tid espace = EspaceDataset(dataset);
  if (!espace.valide()) return -1;
  std::vector<uint64_t> dims;
  const int rang = Dimensions(espace.id(), dims);
  const int64_t points = NombrePoints(espace.id());
  if (rang < 0 || points < 0) return -1;
  // as many samples as the dataset holds at that step
  const int64_t disponibles = points == 0 ? 0 : (points - 1) / pas + 1;
  // With 10 points and a step of 3, (10 - 1) / 3 + 1 = 4 samples exist, at 0, 3, 6 and 9; asking
  // for 100 then reads 4.
  const int64_t n = std::min(nombre, disponibles);
  if (n == 0) {
    // nothing to read: the dataset reads when its values are numbers
    const Tid type = TypeDataset(dataset);
    const Tclasse c = type.valide() ? Classe(type.id()) : Tclasse::Erreur;
    return c == Tclasse::Entier || c == Tclasse::Reel ? 0 : -1;
  }
  // A scalar dataset has no dimension to select along. Here n is 1, so the whole dataset is that
  // one value.
  if (rang == 0) return H5Dread(dataset, H5T_NATIVE_FLOAT, H5S_ALL, H5S_ALL, H5P_DEFAULT, sortie);
  const hsize_t compte = static_cast<hsize_t>(n);
  // The memory side is a flat row of n floats, whatever the rank of the file side, so the samples
  // land one after the other in sortie.
  const Tid memoire(H5Screate_simple(1, &compte, nullptr), Tgenre::Espace);
  if (!memoire.valide()) return -1;
  herr_t r;
  if (rang == 1) {
    const hsize_t debut = 0, saut = static_cast<hsize_t>(pas);
    // The null block means single elements: compte of them from index 0, each pas further on.
    r = H5Sselect_hyperslab(espace.id(), H5S_SELECT_SET, &debut, &saut, &compte, nullptr);
  } else {
    // the flat indexes i·pas as coordinates, the last dimension varying fastest
    std::vector<hsize_t> coordonnees(static_cast<std::size_t>(n) * static_cast<std::size_t>(rang));
    for (int64_t i = 0; i < n; ++i) {
      uint64_t reste = static_cast<uint64_t>(i) * static_cast<uint64_t>(pas);
      // Takes the flat index apart from the last dimension up. For dims {2, 3} and a step of 2, i
      // = 2 gives 4: 4 % 3 = 1 for the last coordinate, then 4 / 3 = 1 for the first, hence (1,
      // 1).
      for (int k = rang - 1; k >= 0; --k) {
        const uint64_t d = dims[static_cast<std::size_t>(k)];
        coordonnees[static_cast<std::size_t>(i) * rang + k] = d ? reste % d : 0;
        reste = d ? reste / d : 0;
      }
    }
    // A point selection is read in the order of its coordinates, so sortie[i] receives sample i.
    r = H5Sselect_elements(espace.id(), H5S_SELECT_SET, static_cast<std::size_t>(n), coordonnees.data());
  }
  if (r < 0) return r;
  return H5Dread(dataset, H5T_NATIVE_FLOAT, memoire.id(), espace.id(), H5P_DEFAULT, sortie);
}

}  // namespace hdf5
