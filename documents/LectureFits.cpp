// FITS spectra as a table of wavelength (nm) and intensity.
#include <algorithm>
#include <exception>
#include <string>

#include "data/TableGrandeurs.h"
#include "documents/FichiersMesures.h"
#include "documents/LectureCommun.h"
#include "documents/MessagesDocuments.h"
#include "fits/FitsFrame.h"

namespace {

enum class Tlu { Ok, PasSpectre, TropLong, Erreur };

struct TspectreLu {
  TSpectre lambda, intensite;
  std::string uniteX, uniteY;
};

// The file is read whole before anything changes in the document.
Tlu LitSpectre(const std::string& nom, TspectreLu& s) {
  try {
    auto f = TFitsFileBitmap::CreateJoin(nom, TFitsFileMode::ReadOnly);
    const THduCore& core = f->HduCore();
    if (!core.isSpectre) return Tlu::PasSpectre;
    // the length is known from the header: a spectrum longer than a page is not read at all
    if (f->NAxis1() > MaxLignes) return Tlu::TropLong;
    f->SpectreRead(s.lambda, s.intensite);
    s.uniteX = core.uniteX;
    s.uniteY = core.uniteY;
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

// Rows of the page: λ to code 0, I to code 1.
bool Remplit(const TspectreLu& s, double facteur) {
  lecture::TpageLue lue;
  if (!lue.Ajoute()) return lecture::Echec(MsgMaxPages);
  Tpage& page = lue.page();
  const int n = static_cast<int>(std::min(s.intensite.size(), s.lambda.size()));
  if (!page.SetNmes(n)) {
    lue.Retire();
    return lecture::Echec(MsgImpossibleAjouter);
  }
  double* l = page.ValeurVar[0]->data();
  double* y = page.ValeurVar[1]->data();
  for (int i = 0; i < n; ++i) {
    l[i] = facteur * s.lambda[i];
    y[i] = s.intensite[i];
  }
  lecture::LieePage(page);
  return true;
}

}  // namespace

bool LitFichierFits(const std::string& nom) {
  auto& c = ctx();
  c.genreAcquisition = 1;
  TspectreLu s;
  if (const Tlu lu = LitSpectre(nom, s); lu != Tlu::Ok) return Refus(lu);
  const double facteur = FacteurLongueurOnde(s.uniteX);
  const TcodeGrandeur codeL = AjouteGrandeurExp("\u03BB", Variable);
  const TcodeGrandeur codeI = AjouteGrandeurExp("I", Variable);
  if (codeL != 0 || codeI != 1) return lecture::Echec(MsgImpossibleAjouter);
  Tgrandeur& l = *c.grandeurs[codeL];
  l.FnomComplet = std::string(MsgSignifLongueurOnde);
  l.SetNomUnite(facteur == 1 ? s.uniteX : std::string("nm"));
  Tgrandeur& y = *c.grandeurs[codeI];
  y.FnomComplet = std::string(MsgSignifIntensite);
  y.SetNomUnite(s.uniteY);
  MajListesGrandeurs();
  return Remplit(s, facteur);
}

bool AjouteFichierFits(const std::string& nom) {
  if (!lecture::QuantitesPourAjout(2)) return lecture::Echec(MsgImpossibleAjouter);
  TspectreLu s;
  if (const Tlu lu = LitSpectre(nom, s); lu != Tlu::Ok) return Refus(lu);
  return Remplit(s, FacteurLongueurOnde(s.uniteX));
}
