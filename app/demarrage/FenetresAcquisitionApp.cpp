#include "app/demarrage/FenetresAcquisitionApp.h"

#include <QAction>
#include <QObject>

#include "acquisition/ui/ArduinoForm.h"
#include "acquisition/ui/HoteAcquisition.h"
#include "acquisition/ui/reseau/ArduinoWifiDirectForm.h"
#include "acquisition/ui/reseau/ArduinoWifiForm.h"
#include "acquisition/oscillo/ArduinoOscilloForm.h"
#include "app/demarrage/PiecesPrincipal.h"
#include "app/options/OptionsProgramme.h"
#include "app/principal/VexMain.h"

namespace {
std::optional<TformeMesure> gFormeCarte;

// Lives as a child of the window it serves.
class THoteAcquisitionApp : public QObject, public IHoteAcquisition {
public:
  THoteAcquisitionApp(TFVexmetraMain& principal, TformeMesure forme) : p_(principal), forme_(forme) {}
  void GrandeursOpen() override { p_.GrandeursOpen(); }
  void GrapheOpen() override { p_.Ouvre(TfenetreEnfant::GrapheVariab); }
  void MontreBoutonAcquisition() override { p_.BoutonAcquisition->setVisible(true); }
  void ModifConfigAcqSelonOption() override { p_.ModifConfigAcq = optionsProgramme().SaveCfgAcq; }
  void Aide() override { p_.TOCitemClick(); }
  void TableauTransfere() override { gFormeCarte = forme_; }

private:
  TFVexmetraMain& p_;
  TformeMesure forme_;
};

template <class Fenetre>
void Enregistre(TformeMesure forme) {
  EnregistreFormeMesure(forme, [forme](TFVexmetraMain& principal) {
    auto* hote = new THoteAcquisitionApp(principal, forme);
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
