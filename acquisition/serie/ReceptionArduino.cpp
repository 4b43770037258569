#include "serie/ReceptionArduino.h"

#include <bit>
#include <charconv>
#include <chrono>
#include <cstring>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace {
bool Chiffre(char c) { return static_cast<unsigned>(c - '0') <= 9u; }

#if defined(__SSE2__)
// The value of the 1 to 8 digits at s, 8 bytes readable there: the digits moved to the end of the word (zeros
// before them), then added up by pairs, fours and eight.
std::uint64_t ValeurChiffres(const char* s, int chiffres) {
  std::uint64_t w;
  std::memcpy(&w, s, 8);
  std::uint64_t v = (w - 0x3030303030303030u) << (64 - 8 * chiffres);
  v = ((v & 0x0F0F0F0F0F0F0F0Fu) * 2561) >> 8;
  v = ((v & 0x00FF00FF00FF00FFu) * 6553601) >> 16;
  return ((v & 0x0000FFFF0000FFFFu) * 42949672960001u) >> 32;
}
#endif

struct Tflottant {
  const char* fin;  // nullptr: not a number
  double v;
};

// the rare field that is not a short integer, out of the line's loop
[[gnu::noinline]] Tflottant LitFlottant(const char* d, const char* f, std::chars_format format) {
  double v = NAN;
  const auto r = std::from_chars(d, f, v, format);
  return {r.ec == std::errc() ? r.ptr : nullptr, v};
}

enum TgenreNombre { nAucun, nEntier, nAutre };

// The number that starts at d (an optional minus, then a digit), accepted when estFin accepts the position after it
// (then in bout, its value in v). An integer of up to 18 digits, as most boards print their samples, and a decimal
// of up to 15 digits are read without the floating-point reader; anything else goes to std::from_chars in the given
// format.
template <class Fin>
TgenreNombre LitNombre(const char* d, const char* f, std::chars_format format, Fin estFin, const char*& bout,
                       double& v) {
  const char* const c = d != f && *d == '-' ? d + 1 : d;
  const char* q = c;
  const char* const limite = f - c > 18 ? c + 18 : f;
  std::int64_t n = 0;
  while (q != limite && Chiffre(*q)) n = n * 10 + (*q++ - '0');
  if (q == c) return nAucun;
  // "-0" keeps its sign through the floating-point reader
  if (estFin(q) && (n != 0 || d == c)) {
    bout = q;
    v = static_cast<double>(d == c ? n : -n);
    return nEntier;
  }
  if (q != f && *q == '.' && q - c < 15) {
    // a decimal of at most 15 digits: their integer and its power of ten are exact doubles, so that the quotient is
    // the correctly rounded value the floating-point reader gives
    static constexpr std::array<double, 16> puissances = {1,    1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* const virgule = q++;
    const char* const limiteDecimales = f - c > 15 ? c + 16 : f;
    while (q != limiteDecimales && Chiffre(*q)) n = n * 10 + (*q++ - '0');
    if (q - virgule > 1 && estFin(q)) {
      bout = q;
      const double x = static_cast<double>(n) / puissances[static_cast<size_t>(q - virgule - 1)];
      v = d == c ? x : -x;
      return nAutre;
    }
  }
  const Tflottant r = LitFlottant(d, f, format);
  if (!r.fin || !estFin(r.fin)) return nAucun;
  bout = r.fin;
  v = r.v;
  return nAutre;
}
}  // namespace

TlignesArduino::TlignesArduino() {
  tampon_.reserve(2 * LongueurMaxLigne + 1);
  for (Tchamps& c : champs_) {
    c.fins.resize(LongueurMaxLigne + 1);
    c.valeurs.resize(LongueurMaxLigne + 1);
  }
}

// A line of plain numbers separated by commas, read where it stands in one pass up to its CR. Its fields become the
// last line's; the CR's position, or nullptr when the line must be assembled (any other character, a line past the
// cap, or its CR not in these bytes): the last line's fields are then unchanged.
[[gnu::always_inline]] inline const char* TlignesArduino::LitEnPlace(const char* p, const char* fin) {
  Tchamps& c = champs_[static_cast<size_t>(jeu_ ^ 1)];
  std::uint32_t* const fins = c.fins.data();
  double* const valeurs = c.valeurs.data();
  const char* const debut = p;
#if defined(__SSE2__)
  // A short line of integers, as a scope frame's: its separators found in 16 bytes at once, then each field read
  // on its own, so that no field waits for the one before it to find its end. Bytes are read up to 8 past the
  // line: 24 must be there.
  if (fin - p >= 24) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i t = _mm_sub_epi8(b, _mm_set1_epi8('0'));
    const auto masque = [](__m128i m) { return static_cast<unsigned>(_mm_movemask_epi8(m)); };
    const unsigned chiffres = masque(_mm_cmpeq_epi8(_mm_min_epu8(t, _mm_set1_epi8(9)), t));
    const unsigned virgules = masque(_mm_cmpeq_epi8(b, _mm_set1_epi8(',')));
    const unsigned retours = masque(_mm_cmpeq_epi8(b, _mm_set1_epi8('\r')));
    const int e = std::countr_zero(retours | 0x10000u);
    const unsigned avant = (1u << e) - 1;
    const unsigned bornes = (virgules & avant) | (1u << e);
    // a CR in the 16 bytes, only digits and commas before it, no empty field
    if (e < 16 && ((chiffres | virgules) & avant) == avant && !(bornes & ((bornes << 1) | 1u))) {
      unsigned reste = bornes;
      int d = 0;
      size_t k = 0;
      for (; reste; reste &= reste - 1, ++k) {
        const int bout = std::countr_zero(reste);
        if (bout - d > 8) break;
        fins[k] = static_cast<std::uint32_t>(bout);
        valeurs[k] = static_cast<double>(ValeurChiffres(p + d, bout - d));
        d = bout + 1;
      }
      if (!reste) {
        c.base = debut;
        c.nombre = static_cast<int>(k);
        c.longueur = e;
        c.enPlace = true;
        c.entiers = true;
        jeu_ ^= 1;
        return p + e;
      }
    }
  }
#endif
  // the fixed format leaves an exponent out: its letter warns of a wrong speed
  const auto estFin = [fin](const char* q) { return q != fin && (*q == ',' || *q == '\r'); };
  bool entiers = true;
  for (size_t k = 0;; ++k) {
    const char* q = nullptr;
    double v = 0;
    const TgenreNombre genre = LitNombre(p, fin, std::chars_format::fixed, estFin, q, v);
    if (genre == nAucun || q - debut > LongueurMaxLigne) return nullptr;
    fins[k] = static_cast<std::uint32_t>(q - debut);
    valeurs[k] = v;
    entiers &= genre == nEntier;
    if (*q == '\r') {
      c.base = debut;
      c.nombre = static_cast<int>(k + 1);
      c.longueur = static_cast<int>(q - debut);
      c.enPlace = true;
      c.entiers = entiers;
      jeu_ ^= 1;
      return q;
    }
    p = q + 1;
  }
}

void TlignesArduino::RecoitOctets(std::string_view octets) {
  const char* p = octets.data();
  const char* const fin = p + octets.size();
  while (p < fin) {
    if (longueur_ == 0) {
      // a new line: blanks and empty lines change nothing before it; a plain line is read where it stands
      while (p < fin && static_cast<unsigned char>(*p) <= 32) ++p;
      if (p == fin) break;
      if (const char* cr = LitEnPlace(p, fin)) {
        p = cr + 1;
        LigneRecue();
        continue;
      }
    }
    p = Assemble(p, fin);
  }
  GardeChamps();
}

// The bytes up to the next CR added to the line under way: blanks, LF, NUL and other control characters dropped,
// letters warning of a wrong speed, what passes the cap dropped. At the CR the line is split and handed on. The
// position after the CR, or fin.
const char* TlignesArduino::Assemble(const char* p, const char* fin) {
  const char* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(fin - p)));
  const char* bout = cr ? cr : fin;
  char* ligne = lignes_[static_cast<size_t>(courant_)].data();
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
  } else if (n <= static_cast<size_t>(LongueurMaxLigne - longueur_)) {
    // room for the whole piece: copied without branches, a dropped byte being overwritten by the next
    int l = longueur_;
    for (const char* q = p; q < bout; ++q) {
      const auto c = static_cast<unsigned char>(*q);
      ligne[l] = *q;
      l += c > 32;
      alertes += c > 59;
    }
    longueur_ = l;
  } else {
    for (const char* q = p; q < bout; ++q) {
      const auto c = static_cast<unsigned char>(*q);
      if (c <= 32) continue;
      alertes += c > 59;
      if (longueur_ < LongueurMaxLigne) ligne[longueur_++] = *q;
    }
  }
  for (; alertes > 0; --alertes) CaractereInattendu();
  if (!cr) return fin;
  // an empty line changes nothing, not even the fields the labels show
  if (longueur_ > 0) {
    Decoupe();
    longueur_ = 0;
    courant_ ^= 1;
    LigneRecue();
  }
  return cr + 1;
}

// Fields read where they stood point into bytes the caller is about to reuse: their line is copied into the buffer
// that is not assembling one.
void TlignesArduino::GardeChamps() {
  Tchamps& c = champs_[static_cast<size_t>(jeu_)];
  if (!c.enPlace) return;
  char* copie = lignes_[static_cast<size_t>(courant_ ^ 1)].data();
  std::memcpy(copie, c.base, static_cast<size_t>(c.longueur));
  c.base = copie;
  c.enPlace = false;
}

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
  Tchamps& c = champs_[static_cast<size_t>(jeu_ ^ 1)];
  const char* s = lignes_[static_cast<size_t>(courant_)].data();
  const int n = longueur_;
  size_t k = 0;
  if (!std::memchr(s, '"', static_cast<size_t>(n))) {
    // no quote: each field read where it stands; the plain number a board prints ends at its comma, anything
    // else (a sign '+', "inf", several points) runs to the comma and takes the general reading
    const char* d = s;
    const char* const f = s + n;
    const auto estFin = [f](const char* q) { return q == f || *q == ','; };
    bool entiers = true;
    for (;; ++k) {
      const char* bout = nullptr;
      double v = NAN;
      const TgenreNombre genre = LitNombre(d, f, std::chars_format::general, estFin, bout, v);
      if (genre == nAucun) {
        bout = static_cast<const char*>(std::memchr(d, ',', static_cast<size_t>(f - d)));
        if (!bout) bout = f;
        v = StrToFloatPoint(std::string_view(d, static_cast<size_t>(bout - d)));
      }
      c.fins[k] = static_cast<std::uint32_t>(bout - s);
      c.valeurs[k] = v;
      entiers &= genre == nEntier;
      if (bout == f) break;
      d = bout + 1;
    }
    c.base = s;
    c.entiers = entiers;
  } else {
    std::string& t = tampon_;
    t.clear();
    int i = 0;
    for (;; ++k) {
      if (k > 0) t.push_back(',');
      if (i < n && s[i] == '"') {
        ++i;
        while (i < n) {
          if (s[i] == '"') {
            if (i + 1 < n && s[i + 1] == '"') {
              t.push_back('"');
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          t.push_back(s[i++]);
        }
      }
      while (i < n && s[i] != ',') t.push_back(s[i++]);
      c.fins[k] = static_cast<std::uint32_t>(t.size());
      if (i >= n) break;
      ++i;  // the comma
    }
    c.base = t.data();
    c.entiers = false;
    for (size_t j = 0, debut = 0; j <= k; debut = c.fins[j++] + 1)
      c.valeurs[j] = StrToFloatPoint(std::string_view(c.base + debut, c.fins[j] - debut));
  }
  c.nombre = static_cast<int>(k + 1);
  c.longueur = static_cast<int>(c.fins[k]);
  c.enPlace = false;
  jeu_ ^= 1;
}

std::string_view TlignesArduino::Champ(int i) const {
  const Tchamps& c = champs_[static_cast<size_t>(jeu_)];
  if (i < 1 || i > c.nombre) return {};
  const std::uint32_t debut = i == 1 ? 0 : c.fins[static_cast<size_t>(i - 2)] + 1;
  return {c.base + debut, c.fins[static_cast<size_t>(i - 1)] - debut};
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
