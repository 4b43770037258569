// A board's web page: its text without tags, scripts or styles, then the first line through the reception path as
// the access-point window hands it over, point by point or in a sweep.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "serie/ReceptionArduino.h"
#include "serie/TexteHtml.h"

namespace {
struct Actions : IActionsArduino {
  void EnvoieCommande(const std::string&) override {}
  void FinAcquisition() override {}
  void RelanceRelaxe() override {}
  void AvertitVitesse() override {}
  void MaximumAtteint() override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static Actions actions;
  static std::int64_t ms = 0;
  static TreceptionArduino r(actions, [] { return ms; });
  const std::string_view page(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string texte = TexteHtml(page);
  if (texte.size() > page.size()) std::abort();  // every tag and reference is at least as long as what it gives
  const std::string_view ligne = PremiereLigne(texte);
  r.ReglageReseau();
  const bool point = (data[0] & 1) != 0;
  if (point != r.pointparpoint || (data[0] & 2)) {
    r.pointparpoint = point;
    r.modeTemps = ModeTemporelDe((data[0] >> 2) & 3);
    r.dureeMax = 1 + (data[0] >> 4);
    r.Raz();
    if (point) r.DemarrePoint();
    else r.DemarreTemps();
  }
  r.RecoitLigne(ligne);
  ms += 37;
  if (r.graphe.NbrePoints() > NbreMaxArduino || r.indiceCourant > NbreMaxArduino) std::abort();
  return 0;
}
