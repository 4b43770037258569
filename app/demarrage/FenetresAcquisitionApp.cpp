/*
 * Registers the four board windows through one template, each with a host that knows its kind.
 * When a window reports its table as transferred, the host records that kind, which stays readable
 * until it is explicitly forgotten.
 */
#include "app/demarrage/FenetresAcquisitionApp.h"

#include <QAction>
#include <QObject>

#include "acquisition/ui/ArduinoForm.h"
#include "acquisition/ui/reseau/ArduinoWifiDirectForm.h"
#include "acquisition/ui/reseau/ArduinoWifiForm.h"
#include "acquisition/oscillo/ArduinoOscilloForm.h"
#include "app/demarrage/HoteAcquisitionApp.h"
#include "app/demarrage/PiecesPrincipal.h"
#include "app/options/OptionsProgramme.h"
#include "app/principal/VexMain.h"

namespace {
// Empty until a first transfer; a later transfer from another window replaces the value.
std::optional<TformeMesure> gFormeCarte;

// A board window also tells which of them handed its table over.
class THoteCarteApp : public THoteAcquisitionApp {
public:
  THoteCarteApp(TFVexmetraMain& principal, TformeMesure forme) : THoteAcquisitionApp(principal), forme_(forme) {}
  void TableauTransfere() override { gFormeCarte = forme_; }

private:
  TformeMesure forme_;
};

// Fenetre must be constructible from the host and be a QObject that can own it. The two empty
// members leave these forms without optional callbacks, so file opening is not offered through
// them.
template <class Fenetre>
void Enregistre(TformeMesure forme) {
  EnregistreFormeMesure(forme, [forme](TFVexmetraMain& principal) {
    auto* hote = new THoteCarteApp(principal, forme);
    auto* f = new Fenetre(*hote);
    hote->setParent(f);
    return TformeMesureCreee{f, {}, {}};
  });
}
}  // namespace

std::optional<TformeMesure> FormeCarteDuDocument() { return gFormeCarte; }
void OublieFormeCarte() { gFormeCarte.reset(); }

void EnregistreFenetresAcquisition() {
  Enregistre<TArduinoForm>(TformeMesure::Arduino);
  Enregistre<TArduinoWifiForm>(TformeMesure::ArduinoWifi);
  Enregistre<TArduinoWifiDirectForm>(TformeMesure::ArduinoWifiDirect);
  Enregistre<TArduinoOscilloForm>(TformeMesure::OscilloArduino);
}
