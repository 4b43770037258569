// Bytes of a board through the serial window's reception path: the first bytes choose the mode (point by point,
// with or without a point command, each timed mode and trigger, board or computer time), the rest arrives in
// chunks whose sizes the data give, the clock advancing between them; in the network mode each chunk is a datagram.
// The stored points stay within their arrays. The same bytes also go, in the same chunks and one by one, to two
// line readers that must see the same lines, fields, values and warnings.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "serie/ReceptionArduino.h"
#include "text/LectureNombre.h"

namespace {
struct Actions : IActionsArduino {
  TreceptionArduino* r = nullptr;
  void EnvoieCommande(const std::string&) override {}
  void FinAcquisition() override {}
  void RelanceRelaxe() override { r->FinRelance(); }
  void AvertitVitesse() override {}
  void MaximumAtteint() override {}
};

// Every line's fields and the bits of their values, and the warnings, written down.
struct Releve : TlignesArduino {
  std::string texte;
  void LigneRecue() override {
    for (int k = 1; k <= NbreChamps(); ++k) {
      const double v = ValeurChamp(k);
      char bits[sizeof v];
      std::memcpy(bits, &v, sizeof v);
      texte += Champ(k);
      texte += '\0';
      // every NaN alike
      if (std::isnan(v)) texte += "nan";
      else texte.append(bits, sizeof bits);
      texte += '\0';
    }
    texte += '\n';
  }
  void CaractereInattendu() override { texte += '!'; }
};

void MemesLignes(const uint8_t* data, size_t size) {
  static Releve morceaux, unParUn;
  morceaux.VideLigne();
  unParUn.VideLigne();
  morceaux.texte.clear();
  unParUn.texte.clear();
  for (size_t i = 0; i < size;) {
    const size_t n = std::min<size_t>(size - i, 1 + data[i] % 64);
    morceaux.RecoitOctets(std::string_view(reinterpret_cast<const char*>(data + i), n));
    i += n;
  }
  for (size_t i = 0; i < size; ++i) unParUn.RecoitOctets(std::string_view(reinterpret_cast<const char*>(data + i), 1));
  if (morceaux.texte != unParUn.texte) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  MemesLignes(data + 3, size - 3);
  static Actions actions;
  static std::int64_t ms = 0;
  static TreceptionArduino r(actions, [] { return ms; });
  actions.r = &r;
  const uint8_t choix = data[0], reglage = data[1];
  r.pointparpoint = (choix & 1) != 0;
  r.startCommand = (choix & 2) ? "S" : "";
  r.stopCommand = (choix & 4) ? "F" : "";
  r.modeTemps = ModeTemporelDe((choix >> 3) & 3);
  r.trigger = TriggerDe((choix >> 5) & 3);
  r.tempsArduino = (choix & 0x80) != 0;
  r.monocoup = (reglage & 1) != 0;
  r.userData = (reglage & 2) != 0;
  r.donneeUtilisateur = (reglage & 4) ? NAN : reglage;
  r.dureeMax = 1 + (reglage >> 3);
  r.seuilTrigger = static_cast<int8_t>(data[2]);
  const bool reseau = (data[2] & 1) != 0;
  if (reseau) r.ReglageReseau();
  r.Raz();
  if (r.pointparpoint) r.DemarrePoint();
  else r.DemarreTemps();
  size_t i = 3;
  while (i < size) {
    const size_t n = std::min<size_t>(size - i, 1 + data[i] % 64);
    const std::string_view morceau(reinterpret_cast<const char*>(data + i), n);
    if (reseau) r.RecoitLigne(morceau);
    else r.RecoitOctets(morceau);
    ms += data[i] % 32;
    if (r.pointparpoint && (data[i] & 0x40)) r.DemarrePoint();
    i += n;
    if (r.graphe.NbrePoints() > NbreMaxArduino || r.indiceCourant > NbreMaxArduino) std::abort();
    // the numbers read while splitting are the general reading of the fields
    for (int k = 1; k <= r.NbreChamps(); ++k) {
      const double a = r.ValeurChamp(k), b = StrToFloatPoint(r.Champ(k));
      if (!(a == b || (std::isnan(a) && std::isnan(b))) || std::signbit(a) != std::signbit(b)) std::abort();
    }
  }
  (void)r.LignesSauvegarde();
  r.graphe.mondeMax = r.DerniereVoie();
  for (int m = 1; m <= r.DerniereVoie(); ++m) {
    r.graphe.ordreSinc = 1 + data[2] % 16;
    r.graphe.InterpoleSincOsc(m);
    r.graphe.monde[m]->MinMaxData = true;
    r.graphe.monde[m]->GetMinMaxMonde(r.graphe.NbrePoints(), r.graphe.NbrePointsNew);
    r.graphe.monde[m]->setDelta();
  }
  return 0;
}
