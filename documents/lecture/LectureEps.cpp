// Light profiles of a 2048-pixel linear CCD sensor: a text file whose fourth line carries the maker's signature
// and whose lines from the twentieth on begin with two integers, turned into pixel index and luminance.
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "data/TableGrandeurs.h"
#include "documents/lecture/FichiersMesures.h"
#include "documents/lecture/LectureCommun.h"
#include "documents/MessagesDocuments.h"
#include "fileio/FichierTexte.h"

namespace {

constexpr int PointsCapteur = 2048;
constexpr int LigneSignature = 4;
constexpr int PremiereLigneDonnees = 20;

struct Tpoint {
  double x, l;
};

bool Entier(std::string_view mot, long long& n) {
  if (!mot.empty() && mot.front() == '+') mot.remove_prefix(1);
  auto [fin, ec] = std::from_chars(mot.data(), mot.data() + mot.size(), n);
  return ec == std::errc() && fin == mot.data() + mot.size() && !mot.empty();
}

std::string_view Mot(std::string_view& ligne) {
  auto blanc = [](char c) { return c == ' ' || c == '\t'; };
  std::size_t d = 0;
  while (d < ligne.size() && blanc(ligne[d])) ++d;
  std::size_t f = d;
  while (f < ligne.size() && !blanc(ligne[f])) ++f;
  std::string_view mot = ligne.substr(d, f - d);
  ligne.remove_prefix(f);
  return mot;
}

// The sensor's calibration, in extended precision; the pixel index rounded half to even.
Tpoint Calibre(long long x, long long y) {
  const long double pixel = (static_cast<long double>(x) - 301.68022L) / 2.007870679L;
  const long double l = (static_cast<long double>(y) - 1712.9242L) / 6.024724314L;
  return {static_cast<double>(std::nearbyint(pixel)), static_cast<double>(l)};
}

// The points of the file; false when its fourth line lacks the signature.
bool LitPoints(TFichierTexte& f, std::vector<Tpoint>& points) {
  std::string ligne;
  for (int n = 1; n < LigneSignature && !f.Eof(); ++n) f.LitLigne(ligne);
  if (f.Eof()) return false;
  f.LitLigne(ligne);
  if (ligne.find("Pirsac") == std::string::npos) return false;
  for (int n = LigneSignature + 1; n < PremiereLigneDonnees && !f.Eof(); ++n) f.LitLigne(ligne);
  double precedent = -1;
  // The page keeps one point fewer than the sensor has when the file holds them all; a file that ends sooner
  // keeps every point read.
  while (static_cast<int>(points.size()) < PointsCapteur && !f.Eof()) {
    f.LitLigne(ligne);
    std::string_view reste = ligne;
    long long x, y;
    if (!Entier(Mot(reste), x) || !Entier(Mot(reste), y)) continue;
    const Tpoint p = Calibre(x, y);
    if (p.x == precedent) continue;
    points.push_back(p);
    precedent = p.x;
  }
  if (static_cast<int>(points.size()) == PointsCapteur) points.pop_back();
  return true;
}

bool LitEps(TFichierTexte& f, bool ajout) {
  auto& c = ctx();
  c.MessageLecture = std::string(MsgImpossibleAjouter);
  if (ajout && !lecture::QuantitesPourAjout(2)) return false;
  std::vector<Tpoint> points;
  points.reserve(PointsCapteur);
  const bool signe = LitPoints(f, points);
  f.Ferme();
  if (!signe) return lecture::Echec(MsgPasCCD);
  if (points.empty()) return false;
  if (!ajout) {
    c.genreAcquisition = 1;
    const TcodeGrandeur x = AjouteGrandeurExp("x", Variable);
    const TcodeGrandeur l = AjouteGrandeurExp("L", Variable);
    if (x != 0 || l != 1) return false;
    c.grandeurs[x]->FnomComplet = std::string(MsgSignifAbscisseIndex);
    c.grandeurs[x]->SetNomUnite("");
    c.grandeurs[l]->FnomComplet = std::string(MsgSignifLuminance);
    c.grandeurs[l]->SetNomUnite("");
    MajListesGrandeurs();
  }
  lecture::TpageLue lue;
  if (!lue.Ajoute()) return lecture::Echec(MsgMaxPages);
  Tpage& page = lue.page();
  if (!page.SetNmes(static_cast<int>(points.size()))) {
    lue.Retire();
    return false;
  }
  double* px = page.ValeurVar[0]->data();
  double* pl = page.ValeurVar[1]->data();
  for (std::size_t i = 0; i < points.size(); ++i) {
    px[i] = points[i].x;
    pl[i] = points[i].l;
  }
  lecture::LieePage(page);
  return true;
}

bool LitEpsFichier(const std::string& nom, bool ajout) {
  TFichierTexte f;
  if (!f.OuvreLecture(nom)) return lecture::Echec(MsgImpossibleAjouter);
  return LitEps(f, ajout);
}

}  // namespace

bool LitEps(std::string contenu, bool ajout) {
  TFichierTexte f;
  f.OuvreTexte(std::move(contenu));
  return LitEps(f, ajout);
}

bool LitFichierEps(const std::string& nom) { return LitEpsFichier(nom, false); }
bool AjouteFichierEps(const std::string& nom) { return LitEpsFichier(nom, true); }
