// Radioactivity counting files: 16-bit little-endian words, d, dt, three unused words, the first count b, then
// for each count b + k how many counting periods gave it.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "data/TableGrandeurs.h"
#include "documents/lecture/FichiersMesures.h"
#include "documents/kv3/Kv3Commun.h"
#include "documents/lecture/LectureCommun.h"
#include "documents/MessagesDocuments.h"

namespace {

// The first count b is the last of these words, at index 5. The smallest file accepted is 2 * (6 +
// 1) = 14 bytes.
constexpr int MotsEntete = 6;
// A file holds at least one row.
constexpr std::size_t OctetsMin = 2 * (MotsEntete + 1);
// Words beyond a full page are not read; one more tells that the file had more.
constexpr std::size_t OctetsMax = 2 * (static_cast<std::size_t>(MotsEntete) + MaxLignes + 1);

// The casts to unsigned char keep bytes from 0x80 up from turning negative. The low byte comes
// first: 0x34 0x12 gives 0x1234, or 4660. The caller must make sure that byte 2k + 1 exists.
unsigned Mot(std::string_view o, std::size_t k) {
  return static_cast<unsigned char>(o[2 * k]) | static_cast<unsigned>(static_cast<unsigned char>(o[2 * k + 1])) << 8;
}

void CreeQuantites() {
  struct Quantite {
    const char* nom;
    TgenreGrandeur genre;
    const char* unite;
    std::string_view signif;
  };
  // The order matters: in an empty document it gives N code 0, F 1, d 2 and dt 3, the codes that
  // LitCpt writes to.
  static const Quantite quantites[] = {{"N", Variable, "", MsgSignifN},
                                       {"F", Variable, "", MsgSignifF},
                                       {"d", Constante, "mm", MsgSignifDistance},
                                       {"dt", Constante, "s", MsgSignifDuree}};
  for (const auto& q : quantites) {
    const TcodeGrandeur code = AjouteGrandeurExp(q.nom, q.genre);
    // A refused quantity is passed over here; the check that LitCpt makes afterwards decides
    // whether the document can take the data.
    if (code == grandeurInconnue) continue;
    Tgrandeur& g = *ctx().grandeurs[code];
    g.FnomComplet = std::string(q.signif);
    g.SetNomUnite(q.unite);
  }
  MajListesGrandeurs();
}

}  // namespace

bool LitCpt(std::string_view octets, bool ajout) {
  // a last odd byte is no word
  if (octets.size() < OctetsMin) return lecture::Echec(MsgImpossibleAjouter);
  // An addition needs the quantities to be there already. A new read creates them, then goes
  // through the same test before any page is added.
  if (ajout) {
    if (!lecture::QuantitesPourAjout(2, 2)) return lecture::Echec(MsgImpossibleAjouter);
  } else {
    CreeQuantites();
    if (!lecture::QuantitesPourAjout(2, 2)) return lecture::Echec(MsgImpossibleAjouter);
  }
  const std::size_t mots = octets.size() / 2;
  // The size test above guarantees at least 7 words, so this unsigned subtraction gives 1 or more.
  std::size_t lignes = mots - MotsEntete;
  kv3::TavertissementsLecture avert;
  if (lignes > static_cast<std::size_t>(MaxLignes)) {
    lignes = MaxLignes;
    avert.maxLignes = true;
  }
  lecture::TpageLue lue;
  if (!lue.Ajoute()) return lecture::Echec(MsgMaxPages);
  Tpage& page = lue.page();
  // The rows are sized before the column pointers are taken below; a refusal takes the page away
  // again.
  if (!page.SetNmes(static_cast<int>(lignes))) {
    lue.Retire();
    return lecture::Echec(MsgImpossibleAjouter);
  }
  ctx().genreAcquisition = 1;
  page.ValeurConst[2] = Mot(octets, 0);
  page.ValeurConst[3] = Mot(octets, 1);
  const double b = Mot(octets, 5);
  double* n = page.ValeurVar[0]->data();
  double* f = page.ValeurVar[1]->data();
  for (std::size_t k = 0; k < lignes; ++k) {
    // Each row stands for the next count: with b = 5 the rows hold N = 5, 6, 7, and F the word
    // read for each.
    n[k] = b + static_cast<double>(k);
    f[k] = Mot(octets, MotsEntete + k);
  }
  lecture::LieePage(page);
  avert.Affiche();
  return true;
}

namespace {
bool LitCptFichier(const std::string& nom, bool ajout) {
  // The deleter closes the file on each way out, including the early returns.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(nom.c_str(), "rb"), &std::fclose);
  if (!f) return lecture::Echec(MsgImpossibleAjouter);
  std::string octets;
  char tampon[65536];
  std::size_t lus;
  // Stops at the first block that reaches the limit, so the text may run past it by part of a
  // block and is trimmed below. The extra word kept lets LitCpt notice that rows were left out and
  // warn.
  while (octets.size() < OctetsMax && (lus = std::fread(tampon, 1, sizeof tampon, f.get())) > 0)
    octets.append(tampon, lus);
  // fread gives 0 at the end of the file and on an error alike; ferror tells them apart.
  if (std::ferror(f.get())) return lecture::Echec(MsgImpossibleAjouter);
  if (octets.size() > OctetsMax) octets.resize(OctetsMax);
  return LitCpt(octets, ajout);
}
}  // namespace

bool LitFichierCpt(const std::string& nom) { return LitCptFichier(nom, false); }
bool AjouteFichierCpt(const std::string& nom) { return LitCptFichier(nom, true); }
