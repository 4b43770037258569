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
#include "documents/echange/EchangeCommun.h"
#include "documents/lecture/FichiersInstruments.h"
#include "documents/kv3/Kv3Commun.h"
#include "documents/lecture/LectureCommun.h"
#include "documents/lecture/LectureCsvCommun.h"
#include "documents/MessagesDocuments.h"
#include "fileio/Codec8.h"
#include "fileio/MessagesFichier.h"
#include "text/DateHeure.h"
#include "fileio/Fichiers.h"
#include "text/LectureNombre.h"
#include "text/Utilitaires.h"

namespace lecturecsv {

// ---------------------------------------------------------------- oscilloscopes

bool TlecteurCsv::LitOscillo(Tdisposition disposition) {
  auto& c = ctx();
  // Two passes over the same line cursor: the first gathers settings up to the line that announces
  // the samples, the second takes one code per line. Only then are quantities and page obtained,
  // and the codes scaled into them.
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
  static constexpr std::string_view Noms[] = {"Sample Period", "Sampling Period", "Vertical Scale",
                                              "Vertical Position", "TIME BASE SCALE", "VERTICAL SCALE"};
  std::string voie;
  auto litReglages = [&](std::string_view ligne) {
    echange::Decoupe(ligne, ',', false, champs);
    // A setting's name may stand anywhere in the line, but its value is taken from the second
    // field. The count test keeps the first value when a later line names the same setting again.
    for (std::string_view nom : Noms)
      if (Contient(ligne, nom) && !reglages.count(nom) && champs.size() >= 2) reglages.emplace(nom, StrToFloatPoint(champs[1]));
    const std::string_view cle = disposition == Tdisposition::OscilloMemoire ? "Source" : "Channel";
    // An empty second field leaves voie empty, so a later line can still give the channel's name.
    if (voie.empty() && Contient(ligne, cle) && champs.size() >= 2)
      voie = champs[1];
  };
  std::vector<double> codes;
  const std::size_t maxEchantillons = 8192;
  const std::string_view fin = disposition == Tdisposition::OscilloMemoire ? "Waveform Data" : "POINT,VALUE";
  while (lignes.Suivante(brut)) {
    const std::string_view ligne = Decode(brut, tampon);
    // Settings are read before the end marker is tested, so a marker line that also carries a
    // setting still counts. Without a marker this loop uses up the file and no samples follow.
    litReglages(ligne);
    if (Contient(ligne, fin)) break;
  }
  while (lignes.Suivante(brut) && codes.size() < maxEchantillons) {
    const std::string_view ligne = Decode(brut, tampon);
    if (ligne.empty()) continue;
    echange::Decoupe(ligne, ',', false, champs);
    const std::size_t k = disposition == Tdisposition::OscilloMemoire ? 0 : 1;
    // A line without the expected field still adds a NaN. The time is computed from the position
    // in codes, so dropping such a line would shift every later sample by one step.
    codes.push_back(k < champs.size() ? StrToFloatPoint(champs[k]) : NaN);
  }
  const double decalage = reglage("Vertical Position", 0);
  double pas, facteur;
  if (disposition == Tdisposition::OscilloMemoire) {
    // "Sample Period" wins over "Sampling Period"; with neither, the step is 1e-6 s.
    pas = reglage("Sample Period", reglage("Sampling Period", 1e-6));
    // Volts per code: a "Vertical Scale" of 0.5 gives 0.02, so code 50 with a "Vertical Position"
    // of 0.1 becomes 50 x 0.02 + 0.1 = 1.1. The count test keeps the 0.001 default from being
    // divided by 25.
    facteur = reglages.count("Vertical Scale") ? reglage("Vertical Scale", 0) / 25 : 0.001;
  } else {
    pas = reglages.count("TIME BASE SCALE") ? reglage("TIME BASE SCALE", 0) / 256 : 1e-6;
    facteur = reglages.count("VERTICAL SCALE") ? reglage("VERTICAL SCALE", 0) / 25 : 0.001;
  }
  // The initial codes 0 and 1 serve an added page, whose samples go to the document's first two
  // quantities; a new document replaces both.
  TcodeGrandeur codeT = 0, codeV = 1;
  if (nouveau_) {
    codeT = Cree("t", 1, "s", "");
    codeV = Cree("V", 2, "V", "");
    if (codeT == grandeurInconnue || codeV == grandeurInconnue) return false;
    // The channel's name replaces "V" only if something is left of it once made into a column
    // name.
    if (!voie.empty())
      if (const std::string nom = lecture::NomColonne(voie, 2); !nom.empty()) c.grandeurs[codeV]->nom = nom;
  } else if (!lecture::QuantitesPourAjout(2)) {
    return false;
  }
  Tpage* lue = PageLue();
  if (!lue) return false;
  Tpage& page = *lue;
  const int n = static_cast<int>(codes.size());
  // The page gets its full length before the column references are taken and filled; a refusal is
  // raised as a lack of memory.
  if (!page.SetNmes(n)) throw std::bad_alloc();
  TVecteur& t = *page.ValeurVar[codeT];
  TVecteur& v = *page.ValeurVar[codeV];
  for (int i = 0; i < n; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    t[k] = i * pas;
    v[k] = codes[k] * facteur + decalage;
  }
  // 128 samples or fewer are no waveform
  if (n <= 128) return false;
  return Resultat(page);
}

namespace {

// ChampsParVoie is the step from one channel's block to the next, so channel k starts at field 6k.
constexpr std::size_t ChampsParVoie = 6, MaxVoies = 4;

// The fields of a line at ',' (these exports quote nothing), as views of the line, blanks around each removed.
void ChampsVirgule(std::string_view ligne, std::vector<std::string_view>& champs) {
  champs.clear();
  std::size_t debut = 0;
  for (;;) {
    const std::size_t v = ligne.find(',', debut);
    // Empty fields are kept, so positions stay fixed: "a,,b," gives "a", "", "b" and "". An empty
    // line gives one empty field, never an empty list.
    champs.push_back(echange::SansBlancsAutour(ligne.substr(debut, v == std::string_view::npos ? v : v - debut)));
    if (v == std::string_view::npos) return;
    debut = v + 1;
  }
}

// Units other than these pass unchanged, empty ones included: the callers test for an empty unit,
// "Hz" and "dB" afterwards.
std::string UniteOscillo(std::string_view u) {
  if (u == "Volts" || u == "Volt") return "V";
  if (u == "Second") return "s";
  return std::string(u);
}

// The page of a waveform: a time or frequency column and one column per channel, from the codes given.
bool EcritColonnes(Tpage& page, const std::vector<TcodeGrandeur>& codes, const std::vector<std::vector<double>>& colonnes) {
  // The first column sets the row count, so no other column may be longer, or the copy below would
  // run past the page's. The callers keep this by adding to every column on each row.
  const std::size_t n = colonnes.empty() ? 0 : colonnes[0].size();
  if (!page.SetNmes(static_cast<int>(n))) throw std::bad_alloc();
  for (std::size_t k = 0; k < codes.size() && k < colonnes.size(); ++k)
    std::copy(colonnes[k].begin(), colonnes[k].end(), page.ValeurVar[codes[k]]->begin());
  return n > 0;
}

}  // namespace

// Quantities for the columns of a fixed layout: created for a new document (127 in the list when a name is not
// free), the document's first ones for an added page; false when they cannot be had.
bool TlecteurCsv::Colonnes(const std::vector<std::string>& noms, const std::vector<std::string>& unites,
                           std::vector<TcodeGrandeur>& codes) {
  codes.clear();
  if (!nouveau_) {
    if (!lecture::QuantitesPourAjout(static_cast<int>(noms.size()))) return false;
    // For an added page the codes are simply 0, 1, 2 and so on; the names and units passed in
    // serve only for their count.
    for (std::size_t k = 0; k < noms.size(); ++k) codes.push_back(static_cast<TcodeGrandeur>(k));
    return true;
  }
  for (std::size_t k = 0; k < noms.size(); ++k) {
    // Display columns count from 1 while k counts from 0. The first refusal ends the loop, leaving
    // in the document the quantities already created.
    codes.push_back(Cree(noms[k], static_cast<int>(k) + 1, unites[k], ""));
    if (codes.back() == grandeurInconnue) return false;
  }
  return true;
}

// "Record Length" exports: on every line, each channel a block of six fields: a setting's name, its value and
// unit, then the sample's time (or frequency) and value, the probe already applied. A user may add a names line
// above. Without the time field, t is the sample's index times "Sample Interval".
bool TlecteurCsv::LitEnregistrement() {
  Tlignes lignes(octets_);
  std::string_view brut;
  std::string tampon;
  std::vector<std::string_view> champs;
  std::vector<std::string> nomsLigne;
  std::vector<std::map<std::string, std::string, std::less<>>> reglages;
  std::vector<std::vector<double>> colonnes;  // time, then each channel
  bool premiere = true;
  std::size_t voies = 0;
  while (lignes.Suivante(brut)) {
    const std::string_view ligne = Decode(brut, tampon);
    ChampsVirgule(ligne, champs);
    // Only the very first line can be a names line, recognised by the absence of "Record Length".
    // It is kept aside and applied last, over the names drawn from the settings.
    if (premiere && !Contient(ligne, "Record Length")) {
      for (std::string_view ch : champs) nomsLigne.emplace_back(ch);
      premiere = false;
      continue;
    }
    premiere = false;
    if (voies == 0) {
      // The first data line fixes the number of channels for the whole file. The added 1 allows
      // for a last block without its sixth field: 11 or 12 fields give 2 channels, 5 give 1. Fewer
      // than 5 still give 1, and more than 4 channels are cut to 4.
      voies = std::clamp<std::size_t>((champs.size() + 1) / ChampsParVoie, 1, MaxVoies);
      reglages.resize(voies);
      colonnes.resize(voies + 1);
    }
    if (colonnes[0].size() >= static_cast<std::size_t>(MaxLignes)) {
      avert.maxLignes = true;
      break;
    }
    bool echantillon = false;
    for (std::size_t k = 0; k < voies; ++k) {
      const std::size_t base = k * ChampsParVoie;
      // emplace leaves an existing entry alone, so the first value of a repeated setting is kept.
      if (base + 1 < champs.size() && !champs[base].empty()) reglages[k].emplace(champs[base], champs[base + 1]);
      // the value is the last field of the block: the fifth, or the fourth where the time is missing
      const std::size_t reste = champs.size() > base ? champs.size() - base : 0;
      // With one channel, five fields of which the last is empty are a four-field line ended by a
      // comma, so the value is the fourth. With several channels an empty fifth field is a missing
      // value and the fourth remains the time.
      const bool avecTemps = reste >= 5 && !(reste == 5 && champs[base + 4].empty() && voies == 1);
      double v = NaN, t = NaN;
      if (avecTemps) {
        t = StrToFloatPoint(champs[base + 3]);
        v = StrToFloatPoint(champs[base + 4]);
      } else if (reste >= 4) {
        v = StrToFloatPoint(champs[base + 3]);
      }
      echantillon = echantillon || !std::isnan(v) || !std::isnan(t);
      // The channels share one time column, taken from the first block; the times in the other
      // blocks are read but not stored.
      if (k == 0) colonnes[0].push_back(t);
      colonnes[k + 1].push_back(v);
    }
    // A line without a single number gives its row back. All columns lose it together, which keeps
    // them equal in length, while the settings read from that line stay.
    if (!echantillon)
      for (auto& col : colonnes) col.pop_back();
  }
  if (voies == 0) return false;
  auto reglage = [&](std::size_t k, std::string_view nom) {
    const auto r = reglages[k].find(nom);
    return r == reglages[k].end() ? std::string() : r->second;
  };
  // the times the file does not give: from the sample interval
  double pas = StrToFloatPoint(reglage(0, "Sample Interval"));
  if (!std::isfinite(pas)) pas = 1e-6;
  // Only missing times are filled in, from the row's index: with an interval of 0.002, row 3 gets
  // 0.006. Times given by the file are left as they are.
  for (std::size_t i = 0; i < colonnes[0].size(); ++i)
    if (std::isnan(colonnes[0][i])) colonnes[0][i] = static_cast<double>(i) * pas;
  // names and units: the file's units; an FFT gives a frequency and a level
  std::vector<std::string> noms, unites;
  std::string u = UniteOscillo(reglage(0, "Horizontal Units"));
  unites.push_back(u.empty() ? "s" : u);
  // The horizontal unit decides the name: "Hz" means the axis is a frequency.
  noms.push_back(unites[0] == "Hz" ? "f" : "t");
  for (std::size_t k = 0; k < voies; ++k) {
    u = UniteOscillo(reglage(k, "Vertical Units"));
    unites.push_back(u.empty() ? "V" : u);
    const std::string source = reglage(k, "Source");
    // With several channels the name is the "Source" setting, or V1, V2 and so on without one. A
    // single channel is "L" for decibels and "V" otherwise, whatever its source.
    noms.push_back(voies > 1 && !source.empty() ? source : voies > 1 ? "V" + std::to_string(k + 1)
                                                  : unites.back() == "dB" ? "L" : "V");
  }
  // a names line: its names over the time and value fields
  for (std::size_t k = 0; k < voies; ++k) {
    const std::size_t base = k * ChampsParVoie;
    // The names sit over the same fields as the samples: field 3 for the time, field 4 for the
    // first channel, field 10 for the second. A name that NomChamp empties leaves the earlier
    // choice in place.
    if (k == 0 && base + 3 < nomsLigne.size() && !NomChamp(nomsLigne[base + 3]).empty()) noms[0] = NomChamp(nomsLigne[base + 3]);
    if (base + 4 < nomsLigne.size() && !NomChamp(nomsLigne[base + 4]).empty()) noms[k + 1] = NomChamp(nomsLigne[base + 4]);
  }
  std::vector<TcodeGrandeur> codes;
  if (!Colonnes(noms, unites, codes)) return false;
  Tpage* lue = PageLue();
  if (!lue) return false;
  // The result can be ignored here, since a page without rows also fails the length test that
  // follows.
  EcritColonnes(*lue, codes, colonnes);
  // 128 samples or fewer are no waveform
  if (lue->nmes() <= 128) return false;
  return Resultat(*lue);
}

// "CH1,CH2,Start,Increment": the channels' names, then their units beside the time base's start and step, then
// the channels' values; t = Start + i x Increment.
bool TlecteurCsv::LitDebutIncrement() {
  Tlignes lignes(octets_);
  std::string_view brut;
  std::string tampon;
  std::vector<std::string_view> champs;
  if (!lignes.Suivante(brut)) return false;
  ChampsVirgule(Decode(brut, tampon), champs);
  // The header is copied into strings because champs only holds views, and decoding the next line
  // may reuse the buffer they point into.
  std::vector<std::string> entete(champs.begin(), champs.end());
  const auto position = [&](std::string_view nom) {
    // A name that is not found gives entete.size(), one past the last header field.
    return static_cast<std::size_t>(std::find(entete.begin(), entete.end(), nom) - entete.begin());
  };
  const std::size_t debut = position("Start"), increment = position("Increment");
  if (!lignes.Suivante(brut)) return false;
  ChampsVirgule(Decode(brut, tampon), champs);
  const double t0 = debut < champs.size() ? StrToFloatPoint(champs[debut]) : NaN;
  const double pas = increment < champs.size() ? StrToFloatPoint(champs[increment]) : NaN;
  // The time base is checked before any quantity or page is asked for, so a refusal here leaves
  // the document untouched.
  if (!std::isfinite(t0) || !std::isfinite(pas)) return false;
  std::vector<std::string> noms{"t"}, unites{"s"};
  std::vector<std::size_t> voies;
  // voies holds each channel's field position, since "Start" and "Increment" may stand between
  // channels. For "CH1,Start,Increment,CH2" it is 0 and 3. The units come from the same positions
  // on the second line.
  for (std::size_t k = 0; k < entete.size() && voies.size() < static_cast<std::size_t>(MaxChamps); ++k) {
    if (k == debut || k == increment || NomChamp(entete[k]).empty()) continue;
    voies.push_back(k);
    noms.push_back(NomChamp(entete[k]));
    unites.push_back(UniteOscillo(k < champs.size() ? champs[k] : std::string_view()));
  }
  if (voies.empty()) return false;
  std::vector<std::vector<double>> colonnes(voies.size() + 1);
  while (lignes.Suivante(brut)) {
    ChampsVirgule(Decode(brut, tampon), champs);
    // An empty line splits into one empty field. It is skipped without counting as a row, so it
    // does not advance the time.
    if (champs.size() == 1 && champs[0].empty()) continue;
    if (colonnes[0].size() >= static_cast<std::size_t>(MaxLignes)) {
      avert.maxLignes = true;
      break;
    }
    // The column's size before the push is the new row's index: with a start of -0.001 and a step
    // of 0.0005, the third row falls at 0.
    colonnes[0].push_back(t0 + static_cast<double>(colonnes[0].size()) * pas);
    for (std::size_t k = 0; k < voies.size(); ++k)
      colonnes[k + 1].push_back(voies[k] < champs.size() ? StrToFloatPoint(champs[voies[k]]) : NaN);
  }
  std::vector<TcodeGrandeur> codes;
  if (!Colonnes(noms, unites, codes)) return false;
  Tpage* lue = PageLue();
  if (!lue || !EcritColonnes(*lue, codes, colonnes)) return false;
  return Resultat(*lue);
}

// ---------------------------------------------------------------- thermal camera

bool TlecteurCsv::LitCamera() {
  auto& c = ctx();
  Tdecoupeur d(octets_);
  if (!d.Lit()) return false;
  // The delimiter is found on the first line and applies from the next one on. The first line is
  // not split again, as it serves only as the title.
  if (const char s = Delimiteur(d.ligne)) d.sep = s;
  titre_ = std::string(d.ligne);
  std::vector<TcodeGrandeur> colonnes;
  if (nouveau_) {
    // The columns are known by their place: index, time, temperature. The time quantity is
    // displayed as a time of day.
    colonnes = {Cree("index", 1, "", ""), Cree("t", 2, "s", ""), Cree("T", 3, "°C", "")};
    if (colonnes[1] != grandeurInconnue) c.grandeurs[colonnes[1]]->FormatU = fTime;
  } else {
    // An added page finds its quantities by name instead, so their order in the document does not
    // matter. Without an "index", that column goes to code 0; a code that is not experimental is
    // then marked unknown.
    const TcodeGrandeur index = IndexNom("index");
    colonnes = {index == grandeurInconnue ? 0 : index, IndexNom("t"), IndexNom("T")};
    for (TcodeGrandeur& code : colonnes)
      if (!Experimentale(code)) code = grandeurInconnue;
  }
  Tpage* lue = PageLue();
  if (!lue) return false;
  Tpage& page = *lue;
  const std::vector<TcodeGrandeur> exp = CodesExperimentaux();
  // The line after the title is read and dropped; the rows start at the third line.
  d.Lit();
  while (d.Lit()) {
    if (d.champs.empty()) continue;
    int ligne;
    if (!NouvelleLigne(page, exp, ligne, avert)) break;
    // Fields beyond the known columns are ignored, and a short line leaves its remaining columns
    // missing.
    for (std::size_t i = 0; i < d.champs.size() && i < colonnes.size(); ++i) {
      const std::string& champ = d.champs[i];
      double v;
      if (Contient(champ, ":") && Contient(champ, "-")) {
        // a date and time: its time of day
        const std::size_t blanc = champ.find(' ');
        // The eight characters after the first blank are kept, so "12:34:56.250" is cut to
        // "12:34:56".
        const std::string heure = blanc == std::string::npos ? std::string() : champ.substr(blanc + 1, 8);
        try {
          v = TexteVersDateHeure(heure, fTime);
        } catch (const EGetFloatError&) {
          // An unreadable time costs only its own cell; the rest of the row is still stored.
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
  // Each line is copied into ligne so that the characters 0 and 1 can be taken out of it before
  // any search or split.
  auto suivante = [&]() {
    if (!lignes.Suivante(brut)) return false;
    ligne = Decode(brut, tampon);
    ligne.erase(std::remove_if(ligne.begin(), ligne.end(), [](char ch) { return ch == '\0' || ch == '\1'; }), ligne.end());
    return true;
  };
  bool trouve = false;
  while (!trouve && suivante()) trouve = Contient(ligne, "Absorption");
  // The search stops with the "Absorption" line still in ligne, and the column names are then
  // split from it.
  if (!trouve) return false;
  std::vector<std::string> champs;
  if (nouveau_) {
    echange::Decoupe(ligne, '\t', false, champs);
    // Forces exactly two columns: extra ones are dropped, and a missing one becomes an empty
    // field.
    champs.resize(2);
    for (std::size_t i = 0; i < 2; ++i) {
      const std::string& f = champs[i];
      // Both positions are npos when there is no '[', so the whole field is the name and the unit
      // is empty. "Absorption [u]" gives the unit "u"; a '[' that is never closed gives no unit.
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
    // Lines without a tab hold no pair of values and create no row.
    if (!Contient(ligne, "\t")) continue;
    echange::Decoupe(ligne, '\t', false, champs);
    int r;
    if (!NouvelleLigne(page, exp, r, avert)) break;
    // The values go straight to codes 0 and 1, which relies on the two quantities being the
    // document's first ones.
    Ecrit(page, 0, r, StrToFloatPoint(champs.size() > 0 ? champs[0] : std::string()));
    Ecrit(page, 1, r, StrToFloatPoint(champs.size() > 1 ? champs[1] : std::string()));
  }
  // A table of two rows or fewer is not accepted as a spectrum.
  if (page.nmes() <= 2) return false;
  return Resultat(page);
}

}  // namespace lecturecsv
