/*
 * Registers a factory that builds the form and its host when called, after setting the point size
 * and cursor hook they share.
 */
#include "app/demarrage/FenetreChronoApp.h"

#include <QObject>

#include "acquisition/chrono/ChronoForm.h"
#include "acquisition/grapheu/Grapheu.h"
#include "app/demarrage/HoteAcquisitionApp.h"
#include "app/demarrage/PiecesPrincipal.h"
#include "app/options/OptionsProgramme.h"
#include "app/principal/VexMain.h"
#include "graphvar/ui/outils/Outils.h"

void EnregistreFenetreChrono() {
  grapheu::InitialiseDimPointEcran();
  TChronoForm::curseurProgramme = [](int n) { return CurseurProgramme(n); };
  EnregistreFormeMesure(TformeMesure::Chronophotographie, [](TFVexmetraMain& principal) {
    auto* hote = new THoteAcquisitionApp(principal);
    auto* f = new TChronoForm(*hote);
    // The form needs the host at construction, so it is parented afterwards; as a child it is
    // deleted after the form's own destructor.
    hote->setParent(f);
    TformeMesureCreee c;
    c.widget = f;
    return c;
  });
}
