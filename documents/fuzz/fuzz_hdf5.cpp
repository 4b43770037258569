// Waveform files made from the input through the HDF5 library itself (a file image in memory), then read: the
// input chooses groups, links (soft-link cycles, links to the root), the attributes' names, classes, ranks and
// values, the datasets' shapes, types and declared sizes. The files are valid HDF5: what is fuzzed is the
// reader's walk and arithmetic over them, not the library's own decoder.
#include <hdf5.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/Services.h"
#include "data/TableGrandeurs.h"
#include "documents/lecture/FichiersInstruments.h"
#include "ContexteFuzz.h"

namespace {

class Octets {
public:
  Octets(const uint8_t* d, size_t n) : d_(d), n_(n) {}
  uint8_t Octet() { return i_ < n_ ? d_[i_++] : 0; }
  uint64_t Entier(int octets) {
    uint64_t v = 0;
    for (int k = 0; k < octets; ++k) v = v << 8 | Octet();
    return v;
  }
  double Reel() {
    const uint64_t b = Entier(8);
    double v;
    std::memcpy(&v, &b, sizeof v);
    return v;
  }
  bool Fin() const { return i_ >= n_; }

private:
  const uint8_t* d_;
  size_t n_, i_ = 0;
};

const char* const NomsAttributs[] = {"NumPoints", "XInc", "XOrg", "XDispOrigin", "Autre", "A", "Z"};

void Attribut(hid_t objet, Octets& o) {
  const char* nom = NomsAttributs[o.Octet() % 7];
  if (H5Aexists(objet, nom) > 0) return;
  const int genre = o.Octet() % 6, rang = o.Octet() % 3;
  hsize_t dims[2] = {1u + o.Octet() % 4u, 1u + o.Octet() % 3u};
  const hid_t espace = rang == 0 ? H5Screate(H5S_SCALAR) : H5Screate_simple(rang, dims, nullptr);
  hid_t type = -1;
  std::vector<uint8_t> valeur(64, 0);
  for (auto& b : valeur) b = o.Octet();
  switch (genre) {
    case 0: type = H5Tcopy(H5T_NATIVE_INT32); break;
    case 1: type = H5Tcopy(H5T_NATIVE_DOUBLE); break;
    case 2: type = H5Tcopy(H5T_NATIVE_INT64); break;
    case 3: type = H5Tcopy(H5T_NATIVE_FLOAT); break;
    case 4:
      type = H5Tcopy(H5T_C_S1);
      H5Tset_size(type, 1 + o.Octet() % 8);
      break;
    default: type = H5Tcopy(H5T_C_S1); H5Tset_size(type, H5T_VARIABLE);
  }
  const hid_t a = H5Acreate2(objet, nom, type, espace, H5P_DEFAULT, H5P_DEFAULT);
  if (a >= 0) {
    if (genre == 5) {
      // one string per element of the space: up to 4 x 3
      const char* chaines[12] = {"un", "deux", "", "trois", "q", "c", "un", "deux", "", "trois", "q", "c"};
      H5Awrite(a, type, chaines);
    } else {
      std::vector<uint8_t> tampon(6 * 8 * 4, 0);
      std::memcpy(tampon.data(), valeur.data(), valeur.size());
      H5Awrite(a, type, tampon.data());
    }
    H5Aclose(a);
  }
  H5Tclose(type);
  H5Sclose(espace);
}

void Dataset(hid_t groupe, const std::string& nom, Octets& o) {
  const int rang = o.Octet() % 3;
  hsize_t dims[2] = {o.Entier(2) % 5000, 1u + o.Octet() % 4u};
  hsize_t maxi[2] = {H5S_UNLIMITED, H5S_UNLIMITED};
  const bool declare = o.Octet() & 1;  // a huge declared size, nothing stored
  if (declare) dims[0] = o.Entier(5);
  const hid_t espace = rang == 0 ? H5Screate(H5S_SCALAR) : H5Screate_simple(rang, dims, declare ? maxi : nullptr);
  const hid_t dcpl = H5Pcreate(H5P_DATASET_CREATE);
  if (rang > 0 && declare) {
    hsize_t morceau[2] = {4096, 1};
    H5Pset_chunk(dcpl, rang, morceau);
  }
  const hid_t type = (o.Octet() & 3) == 0 ? H5T_NATIVE_INT16 : (o.Octet() & 1) ? H5T_NATIVE_FLOAT : H5T_NATIVE_DOUBLE;
  const hid_t d = H5Dcreate2(groupe, nom.c_str(), type, espace, H5P_DEFAULT, dcpl, H5P_DEFAULT);
  if (d >= 0) {
    const hssize_t n = H5Sget_simple_extent_npoints(espace);
    if (!declare && n > 0 && n <= 20000) {
      std::vector<double> v(static_cast<size_t>(n));
      for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<double>(i % 97) - o.Octet();
      H5Dwrite(d, H5T_NATIVE_DOUBLE, H5S_ALL, H5S_ALL, H5P_DEFAULT, v.data());
    }
    H5Dclose(d);
  }
  H5Pclose(dcpl);
  H5Sclose(espace);
}

std::string Image(Octets& o) {
  const hid_t fapl = H5Pcreate(H5P_FILE_ACCESS);
  H5Pset_fapl_core(fapl, 1 << 16, false);
  const hid_t f = H5Fcreate("fuzz.h5", H5F_ACC_TRUNC, H5P_DEFAULT, fapl);
  H5Pclose(fapl);
  if (f < 0) return {};
  std::vector<std::string> groupes{"/"};
  for (int etape = 0; etape < 40 && !o.Fin(); ++etape) {
    const std::string& parent = groupes[o.Octet() % groupes.size()];
    const std::string nom = (parent == "/" ? "" : parent) + "/n" + std::to_string(etape);
    const hid_t p = H5Gopen2(f, parent.c_str(), H5P_DEFAULT);
    if (p < 0) continue;
    switch (o.Octet() % 5) {
      case 0: {
        const hid_t g = H5Gcreate2(f, nom.c_str(), H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
        if (g >= 0) {
          groupes.push_back(nom);
          H5Gclose(g);
        }
        break;
      }
      case 1: Attribut(p, o); break;
      case 2: Dataset(f, nom, o); break;
      case 3: H5Lcreate_soft(groupes[o.Octet() % groupes.size()].c_str(), f, nom.c_str(), H5P_DEFAULT, H5P_DEFAULT); break;
      default: H5Lcreate_hard(f, groupes[o.Octet() % groupes.size()].c_str(), f, nom.c_str(), H5P_DEFAULT, H5P_DEFAULT);
    }
    H5Gclose(p);
  }
  H5Fflush(f, H5F_SCOPE_GLOBAL);
  const ssize_t taille = H5Fget_file_image(f, nullptr, 0);
  std::string image;
  if (taille > 0) {
    image.resize(static_cast<size_t>(taille));
    H5Fget_file_image(f, image.data(), image.size());
  }
  H5Fclose(f);
  return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TcontexteFuzz contexte;
  ChargeHdf5();
  // The library's free lists keep what each input's two files free (the metadata cache of a file is larger than
  // the default per-list limit), instead of handing it back to the system and taking fresh pages for the next one.
  static const bool listes = (H5set_free_list_limits(-1, -1, -1, -1, -1, -1), true);
  (void)listes;
  Octets o(data, size);
  const std::string image = Image(o);
  if (!image.empty()) LitHdf5(image);
  dialoguesParDefaut().informations.clear();
  return 0;
}
