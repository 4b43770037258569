/*
 * Mixes an indicator's two colours according to pH, and loads and saves the list of indicators.
 * The two colour setters keep a hue, luminance and saturation beside each packed colour, and
 * couleurph interpolates between those triples. Loading reads the program folder's file and then
 * the user's, so the later values win; the built-in table serves only when both leave the list
 * empty. Saving merges the list into what the files already hold.
 */
#include "indicateur/Indicateur.h"

#include <unistd.h>

#include <cmath>

#include "fileio/Ini.h"
#include "indicateur/MessagesIndicateur.h"

const TindicateurDefaut IndicateursDefaut[9] = {
    {"Bleu de thymol A", 2.0, 0.8, 0x00FFFF, 0x0F45FF},
    {"Hélianthine", 3.8, 0.7, 0x00FFFF, 0x0F45FF},
    {"Vert de bromocresol", 4.6, 0.8, 0xFFFF00, 0x00FFFF},
    {"Rouge de méthyle", 5.4, 1.0, 0x00FFFF, 0x0F45FF},
    {"Bleu de bromothymol", 6.6, 0.8, 0xFFFF00, 0x00FFFF},
    {"Rouge de phénol", 7.6, 0.8, 0x4154FE, 0x00FFFF},
    {"Bleu de thymol B", 8.8, 0.8, 0xFF0000, 0xFF00FF},
    {"Phénolphtaléine", 9.1, 0.9, 0xFF00FF, 0xFFFFFF},
    {"Vert de bromocrésol", 4.6, 0.8, 0xFFFF00, 0x00FFFF},
};

namespace {
// White passes (saturation 0, luminance 240); a pale but saturated tint does not.
bool Incolore(uint16_t s, uint16_t l) { return s < 16 && l > 200; }

// Round half to even of a value known to lie within 0..480.
int Arrondi(double x) { return static_cast<int>(std::nearbyint(x)); }
}  // namespace

Tindicateur::Tindicateur() : Tindicateur("BBT", 7, 1, 0x00FFFF, 0xFF0000) {}

Tindicateur::Tindicateur(std::string n, double p, double d, TColor base, TColor acide)
    : nom(std::move(n)), pKa(p), dpka(d) {
  SetcouleurBase(base);
  SetcouleurAcide(acide);
}

// This may also shift the acid hue: the two hues are a pair, and either setter can raise the
// other's by a full turn. Hues 200 and 20 become 200 and 260, so the mix crosses 230 instead of
// passing through 110.
void Tindicateur::SetcouleurBase(TColor c) {
  FcouleurBase = c & 0xFFFFFF;
  ColorRGBToHLS(FcouleurBase, Hb, Lb, Sb);
  if (std::abs(Ha - Hb) > 120) {
    if (Hb >= Ha) Ha = static_cast<uint16_t>(Ha + 240);
    else Hb = static_cast<uint16_t>(Hb + 240);
  }
  FincoloreB = Incolore(Sb, Lb);
}

void Tindicateur::SetcouleurAcide(TColor c) {
  FcouleurAcide = c & 0xFFFFFF;
  ColorRGBToHLS(FcouleurAcide, Ha, La, Sa);
  if (std::abs(Ha - Hb) > 120) {
    if (Ha >= Hb) Hb = static_cast<uint16_t>(Hb + 240);
    else Ha = static_cast<uint16_t>(Ha + 240);
  }
  FincoloreA = Incolore(Sa, La);
}

// Besides returning the colour, each call updates the flag that incolore() reports, so that flag
// must be read before the next call. With the default indicator at pH 7, t is 0.5, the hue is
// halfway between 40 and 160, and the result is RGB(0, 255, 128).
TColor Tindicateur::couleurph(double ph) {
  if (std::isnan(ph) || std::isnan(pKa) || std::isnan(dpka) || ph < pKa - dpka) {
    Fincolore = FincoloreA;
    return FcouleurAcide;
  }
  if (ph > pKa + dpka) {
    Fincolore = FincoloreB;
    return FcouleurBase;
  }
  // weight of the acid form: about 0.955 at the acid end of the zone, 0.5 at pKa, 0.045 at the basic end
  double t = (pKa + 1.1 * dpka - ph) / (2.2 * dpka);
  if (!std::isfinite(t)) t = 0.5;  // a zone of no width (or infinite)
  t = std::fmin(1.0, std::fmax(0.0, t));
  // A raised hue can exceed a full turn, so the mix is folded back: 260 becomes 20.
  int h = Arrondi(Hb * (1 - t) + Ha * t) % 240;
  int s = Arrondi(Sb * (1 - t) + Sa * t);
  int l = Arrondi(Lb * (1 - t) + La * t);
  Fincolore = s < 16 && l > 200;
  return ColorHLSToRGB(h, l, s);
}

// Colours go through the setters, not straight into the fields, so that the hues and colourless
// flags follow. With red in the low byte, the fallback 255 is pure red and 16711680 pure blue.
void Tindicateur::charge(const TFichierIni& ini, const std::string& section) {
  nom = section;
  pKa = LitReelIni(ini, section, "pka", 7);
  dpka = LitReelIni(ini, section, "dpka", 1);
  SetcouleurBase(static_cast<TColor>(ini.LitEntier(section, "CouleurBase", 255)));
  SetcouleurAcide(static_cast<TColor>(ini.LitEntier(section, "CouleurAcide", 16711680)));
}

// Only the packed colours are written; the mixing values are derived again on loading.
void Tindicateur::sauve(TFichierIni& ini) const {
  ini.EcritReel(nom, "pka", pKa);
  ini.EcritReel(nom, "dpka", dpka);
  ini.EcritEntier(nom, "CouleurBase", FcouleurBase);
  ini.EcritEntier(nom, "CouleurAcide", FcouleurAcide);
}

namespace {
std::string Fichier(const std::string& repertoire) {
  std::string nom(NomFichierIndicateurs);
  if (repertoire.empty() || repertoire.back() == '/') return repertoire + nom;
  return repertoire + "/" + nom;
}
}  // namespace

void TlisteIndicateurs::Charge(const std::string& repertoireProgramme, const std::string& repertoireUtilisateur) {
  indicateurs.clear();
  nomIni = Fichier(repertoireProgramme);
  nomIniBis = Fichier(repertoireUtilisateur);
  for (const std::string* nom : {&nomIni, &nomIniBis}) {
    TFichierIni ini;
    if (!ini.Charge(*nom)) continue;  // a missing file is skipped
    for (const std::string& section : ini.Sections()) {
      // The search covers sections already read from either file, so a repeated name updates its
      // entry instead of adding a second one.
      int i = Indice(section);
      if (i >= 0) {
        indicateurs[i]->charge(ini, indicateurs[i]->nom);  // keeps its place and the name it was listed by
      } else {
        indicateurs.push_back(std::make_unique<Tindicateur>());
        indicateurs.back()->charge(ini, section);
      }
    }
  }
  if (indicateurs.empty())
    for (const auto& d : IndicateursDefaut)
      indicateurs.push_back(std::make_unique<Tindicateur>(d.nom, d.pKa, d.dpka, d.couleurBase, d.couleurAcide));
}

// The list keeps ownership. The pointer survives later additions, since only the unique_ptr moves
// when the vector grows, but not a new Charge.
Tindicateur* TlisteIndicateurs::Ajoute() {
  indicateurs.push_back(std::make_unique<Tindicateur>());
  return indicateurs.back().get();
}

int TlisteIndicateurs::Indice(const std::string& nom) const {
  std::string pli = PlieNomIni(nom);
  for (std::size_t i = 0; i < indicateurs.size(); ++i)
    if (PlieNomIni(indicateurs[i]->nom) == pli) return static_cast<int>(i);
  return -1;
}

bool TlisteIndicateurs::Sauve(std::string* erreur) {
  auto sauveDans = [this](const std::string& nom) {
    TFichierIni ini;
    ini.Charge(nom);  // with its present content: sections of other names stay
    for (const auto& ind : indicateurs) ind->sauve(ini);
    return ini.Sauve();
  };
  bool programme = sauveDans(nomIni);
  bool ok = true;
  // Once the user's file is written too, its result alone decides the return value: stale sections
  // left there would override the program folder's at the next Charge.
  if (!programme || access(nomIniBis.c_str(), F_OK) == 0) ok = sauveDans(nomIniBis);
  if (!ok && erreur) *erreur = std::string(MsgSauveIndicateursImpossible);
  return ok;
}
