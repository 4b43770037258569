// Oscilloscope waveforms saved as HDF5: the groups' attributes give the time base, each dataset a voltage.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "data/TableGrandeurs.h"
#include "documents/lecture/FichiersInstruments.h"
#include "documents/lecture/Hdf5.h"
#include "documents/kv3/Kv3Commun.h"
#include "documents/lecture/LectureCommun.h"
#include "documents/MessagesDocuments.h"
#include "fileio/MessagesFichier.h"

namespace {

using hdf5::hid;

// The walk of a file whose links form a large web stays bounded: links visited, depth walked, bytes of paths kept.
constexpr long MaxLiensVisites = 100000;
// Each level is one more nested call of Visite, so this also bounds the stack used. A group at the
// limit is listed but its links are not followed.
constexpr std::size_t MaxProfondeur = 64;
// 16 MiB. The total is tested before a path is added, so the last one may go past it.
constexpr std::size_t MaxOctetsChemins = 16u << 20;
// Rows stay below 65,536: one sample in Step is kept.
constexpr int32_t EchantillonsParPas = 65536;

// Lit first collects the paths of groups and datasets, then reads the time base from the groups,
// then one voltage per dataset. The order matters: Dataset relies on the row count, the step and
// the page that BaseDeTemps has set.
class TlecteurHdf5 {
public:
  bool Lit(const hdf5::Tid& fichier);
  kv3::TavertissementsLecture avert;
  bool tropDeColonnes = false;

private:
  std::vector<std::string> groupes_, datasets_;
  // step_ starts at 1 so that it can divide even when no count was read.
  int32_t numPoints_ = 0, step_ = 1;
  double xInc_ = 0, origine_ = 0;
  std::vector<uint64_t> ancetres_;  // addresses of the groups on the current path, the root first
  long visites_ = 0;
  std::size_t octetsChemins_ = 0;

  // The result follows the HDF5 iteration convention: 0 goes on, a positive value stops the walk,
  // a negative one reports an error.
  int Visite(hid lieu, const hdf5::Tlien& lien, const std::string& nomParent);
  int Attribut(hid objet, const char* nom);
  void BaseDeTemps(hid fichier, const std::string& chemin);
  void Dataset(hid fichier, const std::string& chemin);
};

int TlecteurHdf5::Visite(hid lieu, const hdf5::Tlien& lien, const std::string& nomParent) {
  // the reading stops, with what was found, in a file that never ends
  if (++visites_ > MaxLiensVisites || octetsChemins_ > MaxOctetsChemins) return 1;
  // a link to another file is not followed: only what this file holds is read
  if (lien.horsFichier) return 0;
  hdf5::TinfoObjet info;
  const int r = hdf5::InfoObjet(lieu, lien.nom, info);
  if (r < 0) return r;
  switch (info.type) {
    case hdf5::ObjetGroupe: {
      // The root's name is empty, so a group "a" below it gets the path "/a".
      const std::string nom = nomParent + "/" + lien.nom;
      octetsChemins_ += nom.size();
      groupes_.push_back(nom);
      // a group met again on its own path (a link cycle) is listed, not walked again
      for (uint64_t a : ancetres_)
        if (a == info.adresse) return 0;
      if (ancetres_.size() >= MaxProfondeur) return 0;
      ancetres_.push_back(info.adresse);
      const int s = hdf5::ParcourtLiens(lieu, lien.nom, [this, &nom](hid l, const hdf5::Tlien& e) {
        return Visite(l, e, nom);
      });
      // Removed as soon as the group is done, so the list holds the current path alone. A group
      // reached by two separate paths is therefore walked twice.
      ancetres_.pop_back();
      return s;
    }
    case hdf5::ObjetDataset: {
      // t and 99 voltages fill the quantity table
      if (datasets_.size() >= MaxGrandeurs - 1) {
        tropDeColonnes = true;
        // The walk goes on, since groups met later may still carry the time base.
        return 0;
      }
      std::string nom = nomParent + "/" + lien.nom;
      octetsChemins_ += nom.size();
      datasets_.push_back(std::move(nom));
      return 0;
    }
    case hdf5::ObjetTypeNomme:
    case hdf5::ObjetInconnu:
    case 3:
      return 0;
    default:
      // Ends the walk, but Lit does not look at its result and uses the paths gathered so far.
      return -1;
  }
}

// Called for each attribute of a group. Scalars with a known name are stored in the members; the
// others are read for their status only.
int TlecteurHdf5::Attribut(hid objet, const char* nom) {
  const hdf5::Tid attribut = hdf5::OuvreAttribut(objet, nom);
  const hdf5::Tid type = hdf5::TypeAttribut(attribut.id());
  const hdf5::Tid espace = hdf5::EspaceAttribut(attribut.id());
  std::vector<uint64_t> dims;
  const int rang = hdf5::Dimensions(espace.id(), dims);
  int statut = rang;
  const std::string_view n(nom);
  const hdf5::Tclasse classe = hdf5::Classe(type.id());
  const bool nombre = classe == hdf5::Tclasse::Entier || classe == hdf5::Tclasse::Reel;
  if (classe == hdf5::Tclasse::Entier && rang == 0) {
    int32_t v = 0;
    statut = hdf5::LitEntier(attribut.id(), v);
    if (statut >= 0 && n == "NumPoints") {
      numPoints_ = v;
      // 100,000 points give 100000 / 65536 + 1 = 2, thus 50,000 rows; 65,535 points give 1 and all
      // are kept.
      step_ = v / EchantillonsParPas + 1;
      // a negative count would give no step at all
      if (step_ < 1) step_ = 1;
    }
  } else if (classe == hdf5::Tclasse::Reel && rang == 0) {
    double v = 0;
    statut = hdf5::LitReel(attribut.id(), v);
    if (statut >= 0) {
      // XDispOrigin replaces any origin, while XOrg counts only as long as the origin is 0, so a
      // non-zero display origin wins in whichever order the two come.
      if (n == "XInc") xInc_ = v;
      else if (n == "XOrg" && origine_ == 0) origine_ = v;
      else if (n == "XDispOrigin") origine_ = v;
    }
  } else if (nombre && rang == 1) {
    statut = hdf5::LitEntiersOuReels(attribut.id(), hdf5::NombrePoints(espace.id()), classe == hdf5::Tclasse::Reel);
  } else if (classe == hdf5::Tclasse::Chaine && rang >= 0) {
    statut = hdf5::LitChaines(attribut.id(), type.id(), espace.id(), hdf5::NombrePoints(espace.id()));
  }
  return statut;
}

void TlecteurHdf5::BaseDeTemps(hid fichier, const std::string& chemin) {
  const hdf5::Tid groupe = hdf5::OuvreGroupe(fichier, chemin);
  if (!groupe.valide()) return;
  const int r = hdf5::ParcourtAttributs(groupe.id(), [this](hid o, const char* nom) { return Attribut(o, nom); });
  auto& c = ctx();
  // Only one time base is made: once a variable exists, later groups have their attributes read
  // but add nothing. The values persist from group to group, so count and increment may come from
  // different ones.
  if (r < 0 || numPoints_ <= 0 || c.Variab.Nbre > 0 || xInc_ <= 0) return;
  const TcodeGrandeur code = AjouteGrandeurExp("t", Variable);
  if (code == grandeurInconnue) return;
  Tgrandeur& t = *c.grandeurs[code];
  t.FnomComplet = "temps";
  t.SetNomUnite("s");
  MajListesGrandeurs();
  if (!AjoutePage()) {
    avert.maxPages = true;
    return;
  }
  Tpage& page = *c.pages[c.pageCourante];
  const int lignes = numPoints_ / step_;
  if (!page.SetNmes(lignes)) throw std::bad_alloc();
  TVecteur& v = *page.ValeurVar[code];
  // Row i is sample i * step_ of the record: with a step of 2, row 3 gets the time of sample 6.
  const double pas = xInc_ * step_;
  for (int i = 0; i < lignes; ++i) v[static_cast<std::size_t>(i)] = i * pas + origine_;
}

void TlecteurHdf5::Dataset(hid fichier, const std::string& chemin) {
  auto& c = ctx();
  const hdf5::Tid dataset = hdf5::OuvreDataset(fichier, chemin);
  if (!dataset.valide()) return;
  Tpage* page = c.pageCouranteP();
  const int lignes = numPoints_ > 0 ? numPoints_ / step_ : 0;
  // A later group may have changed the count since the page was sized, so the smaller of the two
  // bounds the writes.
  const int n = page ? std::min(lignes, page->nmes()) : 0;
  // only the samples kept are read, whatever the file declares; beyond the dataset's end they read 0
  std::vector<float> echantillons(static_cast<std::size_t>(n), 0.0f);
  // The read comes before the quantity is created, so a dataset that fails leaves no empty column.
  if (hdf5::LitEchantillons(dataset.id(), step_, n, echantillons.data()) < 0) return;
  if (c.NbGrandeurs >= MaxGrandeurs) {
    tropDeColonnes = true;
    return;
  }
  // With t alone in the table the first voltage is named V1, the next V2.
  const TcodeGrandeur code = AjouteGrandeurExp("V" + std::to_string(c.Variab.Nbre), Variable);
  if (code == grandeurInconnue) {
    tropDeColonnes = true;
    return;
  }
  Tgrandeur& g = *c.grandeurs[code];
  g.FnomComplet = "tension";
  g.SetNomUnite("V");
  MajListesGrandeurs();
  // Without a time base there is no page: the quantity exists but receives no values.
  if (!page) return;
  TVecteur& v = *page->ValeurVar[code];
  for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = echantillons[static_cast<std::size_t>(i)];
}

bool TlecteurHdf5::Lit(const hdf5::Tid& fichier) {
  if (!fichier.valide()) return false;
  hdf5::TinfoObjet racine;
  if (hdf5::InfoObjet(fichier.id(), racine) >= 0) {
    // With the root on the path from the start, a link back to it is recognised as a cycle.
    ancetres_.push_back(racine.adresse);
    const std::string nomRacine;
    hdf5::ParcourtLiens(fichier.id(), ".", [this, &nomRacine](hid l, const hdf5::Tlien& e) {
      return Visite(l, e, nomRacine);
    });
  }
  // All groups come before any dataset, wherever they stand in the file.
  for (const std::string& g : groupes_) BaseDeTemps(fichier.id(), g);
  for (const std::string& d : datasets_) Dataset(fichier.id(), d);
  auto& c = ctx();
  // Datasets alone are not enough: success needs a page, hence a valid time base, with at least
  // one row.
  return c.pageCourante > 0 && c.pages[c.pageCourante]->nmes() >= 1;
}

// The opening is passed as a function so that it runs after the library has started and inside the
// try block.
bool Lit(const std::function<hdf5::Tid()>& ouvre) {
  auto& c = ctx();
  // Set beforehand, as the message for the failures below that merely return false.
  c.MessageLecture = std::string(MsgDonneesIncorrectes);
  if (!ChargeHdf5()) return false;
  TlecteurHdf5 lecteur;
  bool ok = false;
  try {
    const hdf5::Tid fichier = ouvre();
    ok = lecteur.Lit(fichier);
  } catch (const std::exception&) {
    return lecture::Echec(MsgErreurLectureFichier);
  }
  if (!ok) return false;
  Tpage& page = *c.pages[c.pageCourante];
  lecture::LieePage(page);
  lecteur.avert.tropDeColonnes = lecteur.tropDeColonnes;
  lecteur.avert.Affiche();
  return true;
}

}  // namespace

bool ChargeHdf5() { return hdf5::Demarre(); }

bool LitFichierHdf5(const std::string& nom) {
  return Lit([&nom] { return hdf5::OuvreFichier(nom); });
}

bool LitHdf5(std::string_view image) {
  // The lambda copies the view, not the bytes, so the image must stay in memory until the reading
  // ends.
  return Lit([image] { return hdf5::OuvreImage(image); });
}
