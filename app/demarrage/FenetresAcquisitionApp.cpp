#include "app/demarrage/FenetresAcquisitionApp.h"

#include <QAction>
#include <QObject>

#include "acquisition/ui/ArduinoForm.h"
#include "acquisition/ui/HoteAcquisition.h"
#include "app/demarrage/PiecesPrincipal.h"
#include "app/options/OptionsProgramme.h"
#include "app/principal/VexMain.h"

namespace {
// Lives as a child of the window it serves.
class THoteAcquisitionApp : public QObject, public IHoteAcquisition {
public:
  explicit THoteAcquisitionApp(TFVexmetraMain& principal) : p_(principal) {}
  void GrandeursOpen() override { p_.GrandeursOpen(); }
  void GrapheOpen() override { p_.Ouvre(TfenetreEnfant::GrapheVariab); }
  void MontreBoutonAcquisition() override { p_.BoutonAcquisition->setVisible(true); }
  void ModifConfigAcqSelonOption() override { p_.ModifConfigAcq = optionsProgramme().SaveCfgAcq; }
  void Aide() override { p_.TOCitemClick(); }

private:
  TFVexmetraMain& p_;
};
}  // namespace

void EnregistreFenetresAcquisition() {
  EnregistreFormeMesure(TformeMesure::Arduino, [](TFVexmetraMain& principal) {
    auto* hote = new THoteAcquisitionApp(principal);
    auto* f = new TArduinoForm(*hote);
    hote->setParent(f);
    return TformeMesureCreee{f, {}, {}};
  });
}
