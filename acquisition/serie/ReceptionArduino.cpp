#include "serie/ReceptionArduino.h"

#include <charconv>
#include <chrono>
#include <cstring>
#include <cmath>

#include "text/FormatNombre.h"
#include "text/LectureNombre.h"

namespace {
std::int64_t horlogeMonotone() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

TModeTemporel ModeTemporelDe(long long v) { return v >= mDeclenche && v <= mRoll ? static_cast<TModeTemporel>(v) : mDeclenche; }
TTrigger TriggerDe(long long v) { return v >= tMontant && v <= tClavier ? static_cast<TTrigger>(v) : tMontant; }
tTerminateur TerminateurDe(long long v) { return v >= tNone && v <= tCRLF ? static_cast<tTerminateur>(v) : tNone; }

TreceptionArduino::TreceptionArduino(IActionsArduino& actions, std::function<std::int64_t()> horloge)
    : actions_(actions), horloge_(horloge ? std::move(horloge) : std::function<std::int64_t()>(horlogeMonotone)) {}

TlignesArduino::TlignesArduino() {
  tampon_.reserve(LongueurMaxLigne);
  champs_.reserve(LongueurMaxLigne + 1);
  valeurs_.reserve(LongueurMaxLigne + 1);
}

void TlignesArduino::RecoitOctets(std::string_view octets) {
  const char* p = octets.data();
  const char* const fin = p + octets.size();
  while (p < fin) {
    const char* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(fin - p)));
    const char* bout = cr ? cr : fin;
    char* ligne = lignes_[static_cast<size_t>(courant_)].data();
    // blanks, LF, NUL and other control characters are dropped; letters warn of a wrong speed
    int alertes = 0;
    while (p < bout && static_cast<unsigned char>(*p) <= 32) ++p;  // the LF after a CR
    const size_t n = static_cast<size_t>(bout - p);
    bool propre = n <= static_cast<size_t>(LongueurMaxLigne - longueur_);
    if (propre) {
      // digits and separators only, as a board prints them: copied at once
      unsigned autres = 0;
      for (size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        autres |= static_cast<unsigned>(c <= 32) | static_cast<unsigned>(c > 59);
      }
      propre = autres == 0;
    }
    if (propre) {
      std::memcpy(ligne + longueur_, p, n);
      longueur_ += static_cast<int>(n);
      p = bout;
    } else if (n <= static_cast<size_t>(LongueurMaxLigne - longueur_)) {
      // room for the whole piece: copied without branches, a dropped byte being overwritten by the next
      int l = longueur_;
      for (; p < bout; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        ligne[l] = *p;
        l += c > 32;
        alertes += c > 59;
      }
      longueur_ = l;
    } else {
      for (; p < bout; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c <= 32) continue;
        alertes += c > 59;
        if (longueur_ < LongueurMaxLigne) ligne[longueur_++] = *p;
      }
    }
    for (; alertes > 0; --alertes) CaractereInattendu();
    if (!cr) break;
    ++p;
    // an empty line changes nothing, not even the fields the labels show
    if (longueur_ > 0) {
      Decoupe();
      longueur_ = 0;
      courant_ ^= 1;
      LigneRecue();
    }
  }
}

void TlignesArduino::VideLigne() { longueur_ = 0; }

void TlignesArduino::RecoitLigne(std::string_view texte) {
  VideLigne();
  const size_t fin = texte.find_first_of("\r\n");
  RecoitOctets(texte.substr(0, fin));
  RecoitOctets("\r");
}

void TreceptionArduino::ReglageReseau() {
  tempsArduino = false;
  userData = false;
  trigger = tClavier;
  monocoup = true;
  startCommand.clear();
  stopCommand.clear();
}

// Comma text: fields separated by commas; a field opened by a double quote runs to its closing quote, two quotes
// inside standing for one.
void TlignesArduino::Decoupe() {
  tampon_.clear();
  champs_.clear();
  const char* s = lignes_[static_cast<size_t>(courant_)].data();
  const int n = longueur_;
  valeurs_.clear();
  if (!std::memchr(s, '"', static_cast<size_t>(n))) {
    // no quote: each field read where it stands; the plain number a board prints ends at its comma, anything
    // else (a sign '+', "inf", several points) runs to the comma and takes the general reading
    const char* d = s;
    const char* const f = s + n;
    while (true) {
      const char* c = d != f && *d == '-' ? d + 1 : d;
      const char* bout = nullptr;
      double v = NAN;
      if (c != f && *c >= '0' && *c <= '9') {
        // an integer, as most boards print their samples, is read without the floating-point reader; "-0" keeps
        // its sign through it
        long long entier = 0;
        const char* q = c;
        for (; q != f && *q >= '0' && *q <= '9' && q - c < 18; ++q) entier = entier * 10 + (*q - '0');
        if ((q == f || *q == ',') && (entier != 0 || d == c)) {
          v = static_cast<double>(d == c ? entier : -entier);
          bout = q;
        } else {
          const auto r = std::from_chars(d, f, v);
          if (r.ec == std::errc() && (r.ptr == f || *r.ptr == ',')) bout = r.ptr;
        }
      }
      if (!bout) {
        bout = static_cast<const char*>(std::memchr(d, ',', static_cast<size_t>(f - d)));
        if (!bout) bout = f;
        v = StrToFloatPoint(std::string_view(d, static_cast<size_t>(bout - d)));
      }
      champs_.emplace_back(d, static_cast<size_t>(bout - d));
      valeurs_.push_back(v);
      if (bout == f) break;
      d = bout + 1;
    }
    return;
  }
  int i = 0;
  while (true) {
    if (i < n && s[i] == '"') {
      const size_t debut = tampon_.size();
      ++i;
      while (i < n) {
        if (s[i] == '"') {
          if (i + 1 < n && s[i + 1] == '"') {
            tampon_.push_back('"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        tampon_.push_back(s[i++]);
      }
      while (i < n && s[i] != ',') tampon_.push_back(s[i++]);
      champs_.emplace_back(tampon_.data() + debut, tampon_.size() - debut);
    } else {
      const int debut = i;
      while (i < n && s[i] != ',') ++i;
      champs_.emplace_back(s + debut, static_cast<size_t>(i - debut));
    }
    if (i >= n) break;
    ++i;  // the comma
    if (i >= n) {
      champs_.emplace_back();
      break;
    }
  }
  for (std::string_view c : champs_) valeurs_.push_back(StrToFloatPoint(c));
}

std::string_view TlignesArduino::Champ(int i) const {
  if (i < 1 || i > NbreChamps()) return {};
  return champs_[static_cast<size_t>(i - 1)];
}

void TreceptionArduino::TraiteLigne() {
  if (pointparpoint) TraiteLignePoint();
  else TraiteLigneTemps();
}

void TreceptionArduino::Enregistre(int voieMax) {
  for (int v = 0; v <= voieMax; ++v) graphe.monde[static_cast<size_t>(v)]->Valeur[static_cast<size_t>(indiceCourant)] =
      graphe.monde[static_cast<size_t>(v)]->valeurC;
  ++indiceCourant;
  graphe.setNbrePoints(indiceCourant);
}

void TreceptionArduino::TraiteLignePoint() {
  NbreColonnes = std::min(NbreChamps(), 6);
  for (int i = 1; i <= NbreColonnes; ++i) graphe.monde[static_cast<size_t>(i)]->valeurC = ValeurChamp(i);
  graphe.monde[0]->valeurC = userData && std::isfinite(donneeUtilisateur) ? donneeUtilisateur : indiceCourant;
  if (startCommand.empty()) return;
  // a board that keeps answering is not allowed past the arrays
  if (indiceCourant >= NbreMaxArduino) {
    if (!pleinSignale_) actions_.MaximumAtteint();
    pleinSignale_ = true;
    return;
  }
  Enregistre(NbreColonnes);
}

void TreceptionArduino::DemarrePoint() {
  graphe.indexRoll = 0;
  for (auto& m : graphe.monde) m->MinMaxData = m->MinMaxCourant = true;
  if (userData) graphe.monde[0]->valeurC = std::isfinite(donneeUtilisateur) ? donneeUtilisateur : indiceCourant;
  if (!startCommand.empty()) {
    actions_.EnvoieCommande(startCommand);
    return;
  }
  if (indiceCourant >= NbreMaxArduino) return;
  Enregistre(NbreColonnes);
}

double TreceptionArduino::Secondes() const {
  return static_cast<double>(horloge_() - tZero_) / 1000.0;
}

void TreceptionArduino::DemarreTemps() {
  graphe.indexRoll = 0;
  graphe.deltatRoll = 0;
  for (auto& m : graphe.monde) m->MinMaxData = m->MinMaxCourant = true;
  indiceCourant = 0;
  graphe.setNbrePoints(0);
  graphe.NbrePointsNew = 0;
  premiereLigne = true;
  PremierAppel = true;
  tZero_ = horloge_();
  TmondeArduino& m0 = *graphe.monde[0];
  m0.MinMaxData = m0.MinMaxCourant = false;
  m0.maxiStr = std::to_string(dureeMax);
  VideLigne();
  if (!startCommand.empty()) actions_.EnvoieCommande(startCommand);
  tempsActif = true;
  attenteTrigger = modeTemps == mDeclenche && trigger != tClavier;
  if (attenteTrigger) {
    const TmondeArduino& t = *graphe.monde[voieTrigger];
    precedent = trigger == tMontant ? t.maxi : t.mini;
  }
}

void TreceptionArduino::TraiteLigneTemps() {
  if (!tempsActif) return;
  if (premiereLigne) {
    premiereLigne = false;
    tZero_ = horloge_();
    return;
  }
  auto& m = graphe.monde;
  TmondeArduino& m0 = *m[0];
  if (tempsArduino) {
    NbreColonnes = std::min(NbreChamps() - 1, 6);
    for (int i = 0; i <= NbreColonnes; ++i) m[static_cast<size_t>(i)]->valeurC = ValeurChamp(i + 1);
    if (indiceCourant == 0 && (modeTemps != mRoll || PremierAppel)) tempsZero = m0.valeurC;
    m0.valeurC -= tempsZero;
  } else {
    // while the trigger is awaited the origin follows the lines: the line that fires is at time 0
    if (attenteTrigger) tZero_ = horloge_();
    NbreColonnes = std::min(NbreChamps(), 6);
    m0.valeurC = std::floor(static_cast<double>(horloge_() - tZero_)) / 1000.0;
    for (int i = 1; i <= NbreColonnes; ++i) m[static_cast<size_t>(i)]->valeurC = ValeurChamp(i);
  }
  if (indiceCourant < 0 || indiceCourant >= NbreMaxArduino) indiceCourant = 0;
  const bool dansValeur = PremierAppel || modeTemps == mRoll;
  for (int i = 0; i <= NbreColonnes; ++i) {
    TmondeArduino& mi = *m[static_cast<size_t>(i)];
    (dansValeur ? mi.Valeur : mi.ValeurNew)[static_cast<size_t>(indiceCourant)] = mi.valeurC;
  }
  const auto compte = [&] {
    ++indiceCourant;
    if (PremierAppel) graphe.setNbrePoints(indiceCourant);
    else graphe.NbrePointsNew = indiceCourant;
  };
  switch (modeTemps) {
    case mDeclenche:
      if (attenteTrigger) {
        const double v = m[voieTrigger]->valeurC;
        // comparisons with NaN count as satisfied
        const bool passe = trigger == tMontant ? !(v < seuilTrigger) && !(precedent >= seuilTrigger)
                                               : !(v > seuilTrigger) && !(precedent <= seuilTrigger);
        if (passe) {
          tZero_ = horloge_();
          indiceCourant = 1;
          if (PremierAppel) graphe.setNbrePoints(1);
          else graphe.NbrePointsNew = 1;
          attenteTrigger = false;
        }
        precedent = v;
      } else {
        compte();
      }
      break;
    case mRelaxe: compte(); break;
    case mRoll:
      ++indiceCourant;
      if (PremierAppel) graphe.setNbrePoints(indiceCourant);
      else graphe.indexRoll = indiceCourant;
      break;
  }
  if (modeTemps == mRoll && !PremierAppel) m0.valeurC = dureeMax;
  // the ring of the roll holds the first sweep's points
  const int fin = modeTemps == mRoll && !PremierAppel ? std::max(graphe.NbrePoints(), 1) : NbreMaxArduino;
  if (!attenteTrigger && (indiceCourant >= fin || !(m0.valeurC <= dureeMax))) FinBalayage();
  else if (attenteTrigger && std::isnan(m0.valeurC)) FinBalayage();
}

void TreceptionArduino::Publie() {
  if (PremierAppel) return;
  graphe.setNbrePoints(graphe.NbrePointsNew);
  for (int i = 0; i <= DerniereVoie(); ++i) {
    TmondeArduino& mi = *graphe.monde[static_cast<size_t>(i)];
    mi.Valeur = mi.ValeurNew;
  }
}

void TreceptionArduino::FinBalayage() {
  tZero_ = horloge_();
  switch (modeTemps) {
    case mDeclenche:
      if (trigger == tClavier || monocoup) {
        Stop();
        actions_.FinAcquisition();
        return;
      }
      Publie();
      indiceCourant = 0;
      PremierAppel = false;
      graphe.NbrePointsNew = 0;
      attenteTrigger = true;
      precedent = trigger == tMontant ? graphe.monde[voieTrigger]->maxi : graphe.monde[voieTrigger]->mini;
      break;
    case mRelaxe:
      Publie();
      indiceCourant = 0;
      PremierAppel = false;
      premiereLigne = true;
      graphe.NbrePointsNew = 0;
      if (!stopCommand.empty()) {
        tempsActif = false;
        actions_.EnvoieCommande(stopCommand);
        actions_.RelanceRelaxe();
        return;
      }
      if (!startCommand.empty()) actions_.EnvoieCommande(startCommand);
      break;
    case mRoll: {
      PremierAppel = false;
      graphe.indexRoll = 0;
      const TmondeArduino& m0 = *graphe.monde[0];
      if (tempsArduino || indiceCourant < 2) graphe.deltatRoll = 0;
      else
        graphe.deltatRoll = (m0.Valeur[static_cast<size_t>(indiceCourant - 1)] - m0.Valeur[0]) / (indiceCourant - 1);
      indiceCourant = 0;
      break;
    }
  }
}

void TreceptionArduino::FinRelance() {
  VideLigne();
  tempsActif = true;
  if (!startCommand.empty()) actions_.EnvoieCommande(startCommand);
}

void TreceptionArduino::Stop() {
  tempsActif = false;
  attenteTrigger = false;
  if (!stopCommand.empty()) actions_.EnvoieCommande(stopCommand);
  graphe.NbrePointsNew = 0;
}

void TreceptionArduino::Raz() {
  graphe.setNbrePoints(0);
  graphe.NbrePointsNew = 0;
  indiceCourant = 0;
  pleinSignale_ = false;
}

bool TreceptionArduino::TraitementsPossible() const {
  return pointparpoint ? indiceCourant > 5 : indiceCourant > 5 || graphe.NbrePoints() > 5;
}

std::string TreceptionArduino::LignesSauvegarde() const {
  std::string s;
  const int n = graphe.NbrePoints();
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i <= DerniereVoie(); ++i) {
      s += FloatToStrPoint(graphe.monde[static_cast<size_t>(i)]->Valeur[static_cast<size_t>(j)]);
      s += ',';
    }
    s += "\r\n";
  }
  return s;
}

std::string TreceptionArduino::TexteTransfert(const std::string& programme, const std::array<std::string, 7>& noms,
                                              const std::array<std::string, 7>& unites) const {
  const int voies = DerniereVoie();
  std::string s = programme + "\r\n\r\n";
  for (int i = 0; i <= voies; ++i) s += noms[static_cast<size_t>(i)] + '\t';
  s += "\r\n";
  for (int i = 0; i <= voies; ++i) s += unites[static_cast<size_t>(i)] + '\t';
  const auto& m = graphe.monde;
  const auto valeur = [&](int i, int j) { return m[static_cast<size_t>(i)]->Valeur[static_cast<size_t>(j)]; };
  const double dt = graphe.deltatRoll;
  if (modeTemps == mRoll && !pointparpoint) {
    const int n = graphe.NbrePoints();
    const int debut = std::clamp(graphe.indexRoll, 0, n);
    const bool tempsRefait = dt > 0 || std::isnan(dt);
    int rang = 0;
    for (int k = 0; k < n; ++k, ++rang) {
      const int j = (debut + k) % n;
      s += "\r\n";
      if (tempsRefait) s += FloatToStrPoint(rang * dt) + '\t';
      else s += FloatToStrPoint(valeur(0, j)) + '\t';
      for (int i = 1; i <= voies; ++i) s += FloatToStrPoint(valeur(i, j)) + '\t';
    }
  } else {
    // a sweep repeated or ended at 8192 points has restarted indiceCourant: the table is the sweep on the plot
    const int n = pointparpoint ? std::min(indiceCourant, NbreMaxArduino) : graphe.NbrePoints();
    for (int j = 0; j < n; ++j) {
      s += "\r\n";
      for (int i = 0; i <= voies; ++i) s += FloatToStrPoint(valeur(i, j)) + '\t';
    }
  }
  return s;
}
