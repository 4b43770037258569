#include "app/demarrage/FenetreCourbesApp.h"

#include <QObject>

#include "acquisition/numerise/CourbesForm.h"
#include "acquisition/grapheu/Grapheu.h"
#include "acquisition/ui/HoteAcquisition.h"
#include "app/demarrage/PiecesPrincipal.h"
#include "app/options/OptionsProgramme.h"
#include "app/principal/VexMain.h"
#include "graphvar/ui/outils/Outils.h"

namespace {
// Lives as a child of the window it serves.
class THoteCourbesApp : public QObject, public IHoteAcquisition {
public:
  explicit THoteCourbesApp(TFVexmetraMain& principal) : p_(principal) {}
  void GrandeursOpen() override { p_.GrandeursOpen(); }
  void GrapheOpen() override { p_.Ouvre(TfenetreEnfant::GrapheVariab); }
  void MontreBoutonAcquisition() override { p_.BoutonAcquisition->setVisible(true); }
  void ModifConfigAcqSelonOption() override { p_.ModifConfigAcq = optionsProgramme().SaveCfgAcq; }
  void Aide() override { p_.TOCitemClick(); }

private:
  TFVexmetraMain& p_;
};
}  // namespace

void EnregistreFenetreCourbes() {
  grapheu::InitialiseDimPointEcran();
  TCourbesForm::curseurProgramme = [](int n) { return CurseurProgramme(n); };
  EnregistreFormeMesure(TformeMesure::Courbes, [](TFVexmetraMain& principal) {
    auto* hote = new THoteCourbesApp(principal);
    auto* f = new TCourbesForm(*hote);
    hote->setParent(f);
    TformeMesureCreee c;
    c.widget = f;
    return c;
  });
}
