// Bytes of a board through the scope's frame reader: the first bytes choose the link (serial bytes or UDP
// datagrams answered after each command), the channel count, the points per frame and the repetition; the rest
// arrives in chunks whose sizes the data give, a new frame started now and then. The stored points stay within
// their arrays, a frame never holds more points than asked, and the hand-over converts what was stored.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "serie/OscilloArduino.h"

namespace {
struct Actions : IActionsOscillo {
  ToscilloArduino* o = nullptr;
  bool relance = false;
  void EnvoieCommande(const std::string&) override {
    if (o->withUdp) o->attenteAck = true;
  }
  void Progression(int n) override {
    if (n > o->NbrePointsArduino) std::abort();
  }
  void TrameComplete() override {
    if (relance) o->Demarre();
  }
  void CarteOccupee() override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  static Actions actions;
  static ToscilloArduino o(actions);
  actions.o = &o;
  const uint8_t choix = data[0], reglage = data[1];
  o.withUdp = (choix & 1) != 0;
  o.deuxVoies = (choix & 2) != 0;
  o.synchro = (choix >> 2) % 3;
  o.indexFech = (choix >> 4) % 13;
  o.NvoiesOK = o.FechOK = o.synchroOK = o.seuilOK = false;
  actions.relance = (reglage & 1) != 0;
  o.NbrePointsArduino = 1 + (reglage >> 1) * 16;
  o.graphe.avecSinc = (data[2] & 1) != 0;
  o.graphe.ordreSinc = 1 + data[2] % 13;
  o.Demarre();
  size_t i = 3;
  while (i < size) {
    const size_t n = std::min<size_t>(size - i, 1 + data[i] % 64);
    const std::string_view morceau(reinterpret_cast<const char*>(data + i), n);
    if (o.withUdp) o.TraiteReception(morceau);
    else o.RecoitOctets(morceau);
    if ((data[i] & 0xC0) == 0xC0) o.Demarre();
    if (o.NbrePointsCourant > o.NbrePointsArduino || o.graphe.NbrePoints() > NbreMaxArduino) std::abort();
    i += n;
  }
  std::string texte, erreur;
  o.formules = {"", FormuleOscilloDefaut, ""};
  if (!o.TexteTransfert("p", {"t", "X", "Y"}, {"s", "V", "V"}, texte, erreur)) std::abort();
  return 0;
}
