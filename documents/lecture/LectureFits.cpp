// FITS spectra as a table of wavelength (nm) and intensity.
#include <memory>
#include <new>
#include <exception>
#include <string>

#include "data/TableGrandeurs.h"
#include "documents/lecture/FichiersMesures.h"
#include "documents/lecture/LectureCommun.h"
#include "documents/MessagesDocuments.h"
#include "fits/FitsFrame.h"

namespace {

enum class Tlu { Ok, PasSpectre, TropLong, Erreur };

// The file opened and its header checked before anything changes in the document; the length is known from the
// header, so that the data of a spectrum longer than a page are never read.
Tlu Ouvre(const std::string& nom, std::unique_ptr<TFitsFileBitmap>& f) {
  try {
    f = TFitsFileBitmap::CreateJoin(nom, TFitsFileMode::ReadOnly);
    if (!f->HduCore().isSpectre) return Tlu::PasSpectre;
    if (f->NAxis1() > MaxLignes) return Tlu::TropLong;
    return Tlu::Ok;
  } catch (const std::exception&) {
    return Tlu::Erreur;
  }
}

// Wavelengths in nm: Angstrom (also when the file names no unit) and micrometres are converted. The same rule for
// a new document and an added page, so that one file gives the same wavelengths either way.
double FacteurLongueurOnde(const std::string& unite) {
  double facteur = 1;
  if (unite.empty() || unite.find("ANG") != std::string::npos || unite.find("Ang") != std::string::npos)
    facteur = 0.1;
  if (unite == "um") facteur = 1000;
  return facteur;
}

bool Refus(Tlu lu) {
  switch (lu) {
    case Tlu::PasSpectre: return lecture::Echec(MsgPasSpectre);
    case Tlu::TropLong: return lecture::Echec(MsgSpectreTropLong);
    default: return lecture::Echec(MsgImpossibleAjouter);
  }
}

// Rows of a new page, λ to code 0 and I to code 1. The spectrum is read straight into the page's columns (no
// second copy of a million samples); a read that fails takes the page away again.
bool Remplit(TFitsFileBitmap& f) {
  const double facteur = FacteurLongueurOnde(f.HduCore().uniteX);
  const int n = static_cast<int>(f.NAxis1());
  lecture::TpageLue lue;
  if (!lue.Ajoute()) return lecture::Echec(MsgMaxPages);
  Tpage& page = lue.page();
  try {
    if (!page.SetNmes(n)) throw std::bad_alloc();
    TVecteur& l = *page.ValeurVar[0];
    TVecteur& y = *page.ValeurVar[1];
    // the columns keep their capacity: the read shortens them to the spectrum, the tail comes back as missing
    const std::size_t taille = l.size();
    f.SpectreRead(l, y);
    if (l.size() != static_cast<std::size_t>(n) || y.size() != static_cast<std::size_t>(n))
      throw EFitsException("SpectreRead", 0);
    for (double& x : l) x *= facteur;
    l.resize(taille, NaN);
    y.resize(taille, NaN);
  } catch (const std::exception&) {
    lue.Retire();
    return lecture::Echec(MsgImpossibleAjouter);
  }
  lecture::LieePage(page);
  return true;
}

}  // namespace

bool LitFichierFits(const std::string& nom) {
  auto& c = ctx();
  c.genreAcquisition = 1;
  std::unique_ptr<TFitsFileBitmap> f;
  if (const Tlu lu = Ouvre(nom, f); lu != Tlu::Ok) return Refus(lu);
  const THduCore& core = f->HduCore();
  const TcodeGrandeur codeL = AjouteGrandeurExp("\u03BB", Variable);
  const TcodeGrandeur codeI = AjouteGrandeurExp("I", Variable);
  if (codeL != 0 || codeI != 1) return lecture::Echec(MsgImpossibleAjouter);
  Tgrandeur& l = *c.grandeurs[codeL];
  l.FnomComplet = std::string(MsgSignifLongueurOnde);
  l.SetNomUnite(FacteurLongueurOnde(core.uniteX) == 1 ? core.uniteX : std::string("nm"));
  Tgrandeur& y = *c.grandeurs[codeI];
  y.FnomComplet = std::string(MsgSignifIntensite);
  y.SetNomUnite(core.uniteY);
  MajListesGrandeurs();
  if (Remplit(*f)) return true;
  // the new document was empty: it is again
  const std::string message = c.MessageLecture;
  RazDonnees();
  c.MessageLecture = message;
  return false;
}

bool AjouteFichierFits(const std::string& nom) {
  if (!lecture::QuantitesPourAjout(2)) return lecture::Echec(MsgImpossibleAjouter);
  std::unique_ptr<TFitsFileBitmap> f;
  if (const Tlu lu = Ouvre(nom, f); lu != Tlu::Ok) return Refus(lu);
  return Remplit(*f);
}
