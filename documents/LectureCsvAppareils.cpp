// The instrument table reader's fixed layouts: three oscilloscopes, a thermal camera and a spectrophotometer.
#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "data/TableGrandeurs.h"
#include "documents/EchangeCommun.h"
#include "documents/FichiersInstruments.h"
#include "documents/Kv3Commun.h"
#include "documents/LectureCommun.h"
#include "documents/LectureCsvCommun.h"
#include "documents/MessagesDocuments.h"
#include "fileio/Codec8.h"
#include "fileio/MessagesFichier.h"
#include "text/DateHeure.h"
#include "text/Fichiers.h"
#include "text/LectureNombre.h"
#include "text/Utilitaires.h"

namespace lecturecsv {

// ---------------------------------------------------------------- oscilloscopes

bool TlecteurCsv::LitOscillo(Tdisposition disposition) {
  // Settings and raw codes are gathered from the text first; quantities and a page are asked for
  // only once reading has ended, so the scale factors are complete before the first value is
  // written.
  auto& c = ctx();
  Tlignes lignes(octets_);
  std::string_view brut;
  std::string tampon;
  std::vector<std::string> champs;
  // settings: "name,value,..." lines; the first line that names a setting gives it
  std::map<std::string, double, std::less<>> reglages;
  auto reglage = [&](std::string_view nom, double defaut) {
    const auto r = reglages.find(nom);
    return r == reglages.end() ? defaut : r->second;
  };
  static constexpr std::string_view Noms[] = {"Sample Period", "Sampling Period", "Vertical Scale", "Vertical Position",
                                              "TIME BASE SCALE", "VERTICAL SCALE", "Horizontal Scale", "Probe Atten",
                                              "Vertical Offset", "Yzero"};
  std::string voie;
  auto litReglages = [&](std::string_view ligne) {
    // The split line stays in champs after the call, and the recording layout below takes its
    // sample from it without splitting again.
    echange::Decoupe(ligne, ',', false, champs);
    for (std::string_view nom : Noms)
      if (Contient(ligne, nom) && !reglages.count(nom) && champs.size() >= 2) reglages.emplace(nom, StrToFloatPoint(champs[1]));
    const std::string_view cle = disposition == Tdisposition::OscilloMemoire ? "Source" : "Channel";
    // The first non-empty second field of a matching line gives the channel, and later ones are
    // ignored. The recording layout never sets voie, so its voltage keeps the name "V".
    if (voie.empty() && disposition != Tdisposition::OscilloEnregistrement && Contient(ligne, cle) && champs.size() >= 2)
      voie = champs[1];
  };
  std::vector<double> codes;
  // Reaching 8192 samples ends the reading without a warning, whereas the recording layout may
  // fill a page and warns beyond that.
  const std::size_t maxEchantillons = disposition == Tdisposition::OscilloEnregistrement ? MaxLignes : 8192;
  if (disposition == Tdisposition::OscilloEnregistrement) {
    // In this layout settings and samples share lines, so there is no marker to wait for:
    // "Vertical Scale,500,0.01,12" gives both the setting 500 and the sample 12.
    while (lignes.Suivante(brut)) {
      const std::string_view ligne = Decode(brut, tampon);
      litReglages(ligne);
      // the sample is the last number of the line
      auto dernier = std::find_if(champs.rbegin(), champs.rend(), [](const std::string& s) { return !s.empty(); });
      if (dernier == champs.rend()) continue;
      // Tested before the push, so a file with exactly the maximum raises no warning; one more
      // sample is needed to set it.
      if (codes.size() >= maxEchantillons) {
        avert.maxLignes = true;
        break;
      }
      codes.push_back(StrToFloatPoint(*dernier));
    }
  } else {
    const std::string_view fin = disposition == Tdisposition::OscilloMemoire ? "Waveform Data" : "POINT,VALUE";
    while (lignes.Suivante(brut)) {
      const std::string_view ligne = Decode(brut, tampon);
      litReglages(ligne);
      // The marker line itself is searched for settings before the loop ends, and samples start on
      // the line after it. If the marker never comes, the text is used up here, codes stays empty
      // and the length test at the end returns false.
      if (Contient(ligne, fin)) break;
    }
    while (lignes.Suivante(brut) && codes.size() < maxEchantillons) {
      const std::string_view ligne = Decode(brut, tampon);
      if (ligne.empty()) continue;
      echange::Decoupe(ligne, ',', false, champs);
      const std::size_t k = disposition == Tdisposition::OscilloMemoire ? 0 : 1;
      // A line lacking the column still counts as a sample, NaN, because time is computed from the
      // index: dropping it would shift all later samples one step earlier.
      codes.push_back(k < champs.size() ? StrToFloatPoint(champs[k]) : NaN);
    }
  }
  double pas, facteur, decalage = reglage("Vertical Position", 0), zero = 0;
  switch (disposition) {
    case Tdisposition::OscilloMemoire:
      // The inner lookup is the default of the outer one: "Sample Period" wins, then "Sampling
      // Period", then one microsecond.
      pas = reglage("Sample Period", reglage("Sampling Period", 1e-6));
      // One scale unit spans 25 codes: a scale of 0.5 gives 0.02 per code, so code 50 becomes 1
      // before the position is added.
      facteur = reglages.count("Vertical Scale") ? reglage("Vertical Scale", 0) / 25 : 0.001;
      break;
    case Tdisposition::OscilloPoints:
      pas = reglages.count("TIME BASE SCALE") ? reglage("TIME BASE SCALE", 0) / 256 : 1e-6;
      facteur = reglages.count("VERTICAL SCALE") ? reglage("VERTICAL SCALE", 0) / 25 : 0.001;
      break;
    default: {
      // A scale of 500 gives 500 * 1e-6 / 250 = 2e-6 s between samples.
      pas = reglages.count("Horizontal Scale") ? reglage("Horizontal Scale", 0) * 1e-6 / 250 : 1e-6;
      // a probe attenuation of 0 would make every voltage infinite
      double attenuation = reglage("Probe Atten", 1);
      // Written as a negated test so that NaN and infinity also fall back to 1.
      if (!(attenuation != 0 && std::isfinite(attenuation))) attenuation = 1;
      // With a scale of 2000 and an attenuation of 10, one code is worth 0.1.
      facteur = reglages.count("Vertical Scale") ? reglage("Vertical Scale", 0) / 2000 / attenuation : 0.001;
      decalage = reglage("Vertical Offset", 0);
      zero = reglage("Yzero", 0);
    }
  }
  // These codes serve unchanged when a page is added: time goes to the first quantity and voltage
  // to the second.
  TcodeGrandeur codeT = 0, codeV = 1;
  if (nouveau_) {
    codeT = Cree("t", 1, "s", "");
    codeV = Cree("V", 2, "V", "");
    if (codeT == grandeurInconnue || codeV == grandeurInconnue) return false;
    if (!voie.empty())
      if (const std::string nom = lecture::NomColonne(voie, 2); !nom.empty()) c.grandeurs[codeV]->nom = nom;
  } else if (!lecture::QuantitesPourAjout(2)) {
    return false;
  }
  Tpage* lue = PageLue();
  if (!lue) return false;
  Tpage& page = *lue;
  const int n = static_cast<int>(codes.size());
  // The vectors need their n elements before the loop, which writes by index.
  if (!page.SetNmes(n)) throw std::bad_alloc();
  TVecteur& t = *page.ValeurVar[codeT];
  TVecteur& v = *page.ValeurVar[codeV];
  for (int i = 0; i < n; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    t[k] = i * pas;
    v[k] = (codes[k] - zero) * facteur + decalage;
  }
  // 128 samples or fewer are no waveform
  if (n <= 128) return false;
  return Resultat(page);
}

// ---------------------------------------------------------------- thermal camera

bool TlecteurCsv::LitCamera() {
  auto& c = ctx();
  Tdecoupeur d(octets_);
  if (!d.Lit()) return false;
  // The separator is replaced only if one is recognised in the first line; otherwise the splitter
  // keeps its own.
  if (const char s = Delimiteur(d.ligne)) d.sep = s;
  titre_ = std::string(d.ligne);
  std::vector<TcodeGrandeur> colonnes;
  if (nouveau_) {
    colonnes = {Cree("index", 1, "", ""), Cree("t", 2, "s", ""), Cree("T", 3, "°C", "")};
    if (colonnes[1] != grandeurInconnue) c.grandeurs[colonnes[1]]->FormatU = fTime;
  } else {
    const TcodeGrandeur index = IndexNom("index");
    // An existing document may hold these quantities in another order, so they are found by name.
    // Without an "index", code 0 is tried, and the loop below drops whatever is not experimental.
    colonnes = {index == grandeurInconnue ? 0 : index, IndexNom("t"), IndexNom("T")};
    for (TcodeGrandeur& code : colonnes)
      if (!Experimentale(code)) code = grandeurInconnue;
  }
  Tpage* lue = PageLue();
  if (!lue) return false;
  Tpage& page = *lue;
  const std::vector<TcodeGrandeur> exp = CodesExperimentaux();
  // The second line is read and discarded; rows begin with the third.
  d.Lit();
  while (d.Lit()) {
    if (d.champs.empty()) continue;
    int ligne;
    if (!NouvelleLigne(page, exp, ligne, avert)) break;
    // Fields past the third are ignored, and a shorter row writes only the columns it has.
    for (std::size_t i = 0; i < d.champs.size() && i < colonnes.size(); ++i) {
      const std::string& champ = d.champs[i];
      double v;
      // Both signs are required: "-5.2" has no colon and is read as a plain number.
      if (Contient(champ, ":") && Contient(champ, "-")) {
        // a date and time: its time of day
        const std::size_t blanc = champ.find(' ');
        // Eight characters after the first blank are kept, so 12:34:56.789 is read as 12:34:56.
        const std::string heure = blanc == std::string::npos ? std::string() : champ.substr(blanc + 1, 8);
        try {
          v = TexteVersDateHeure(heure, fTime);
        } catch (const EGetFloatError&) {
          // An unreadable time costs one value, not the row: the other columns are still written.
          v = NaN;
        }
      } else {
        v = StrToFloatPoint(champ);
      }
      Ecrit(page, colonnes[i], ligne, v);
    }
  }
  if (page.nmes() == 0) return false;
  return Resultat(page);
}

// ---------------------------------------------------------------- spectrophotometer

bool TlecteurCsv::LitSpectro() {
  Tlignes lignes(octets_);
  std::string_view brut;
  std::string tampon, ligne;
  auto suivante = [&]() {
    if (!lignes.Suivante(brut)) return false;
    ligne = Decode(brut, tampon);
    // Null and \1 bytes are removed before any search, since one lying between two letters would
    // hide "Absorption" from the test below.
    ligne.erase(std::remove_if(ligne.begin(), ligne.end(), [](char ch) { return ch == '\0' || ch == '\1'; }), ligne.end());
    return true;
  };
  bool trouve = false;
  while (!trouve && suivante()) trouve = Contient(ligne, "Absorption");
  if (!trouve) return false;
  std::vector<std::string> champs;
  if (nouveau_) {
    echange::Decoupe(ligne, '\t', false, champs);
    // Makes both entries exist for the loop: a missing second name becomes empty and further
    // columns are dropped.
    champs.resize(2);
    for (std::size_t i = 0; i < 2; ++i) {
      const std::string& f = champs[i];
      // "Wavelength [nm]" has o = 11 and fe = 14, giving the unit "nm". Without "[" the whole
      // field is the name; without a closing "]" the unit is empty.
      const std::size_t o = f.find('['), fe = o == std::string::npos ? o : f.find(']', o);
      // the letters and digits of a name, as the header of a generic table gives them
      const std::string nom = NomChamp(f.substr(0, o));
      const std::string unite = fe == std::string::npos ? std::string() : f.substr(o + 1, fe - o - 1);
      if (Cree(nom, static_cast<int>(i) + 1, unite, f) == grandeurInconnue) return false;
    }
  } else if (!lecture::QuantitesPourAjout(2)) {
    return false;
  }
  Tpage* lue = PageLue();
  if (!lue) return false;
  Tpage& page = *lue;
  const std::vector<TcodeGrandeur> exp = CodesExperimentaux();
  while (suivante()) {
    if (!Contient(ligne, "\t")) continue;
    echange::Decoupe(ligne, '\t', false, champs);
    int r;
    if (!NouvelleLigne(page, exp, r, avert)) break;
    Ecrit(page, 0, r, StrToFloatPoint(champs.size() > 0 ? champs[0] : std::string()));
    Ecrit(page, 1, r, StrToFloatPoint(champs.size() > 1 ? champs[1] : std::string()));
  }
  // At least three rows are needed for the table to be accepted.
  if (page.nmes() <= 2) return false;
  return Resultat(page);
}

}  // namespace lecturecsv
