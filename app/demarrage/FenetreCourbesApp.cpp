/*
 * Prepares the shared point size and the cursor hook at once, but leaves the form and its host to
 * a factory run on demand.
 */
#include "app/demarrage/FenetreCourbesApp.h"

#include <QObject>

#include "acquisition/numerise/CourbesForm.h"
#include "acquisition/grapheu/Grapheu.h"
#include "app/demarrage/HoteAcquisitionApp.h"
#include "app/demarrage/PiecesPrincipal.h"
#include "app/options/OptionsProgramme.h"
#include "app/principal/VexMain.h"
#include "graphvar/ui/outils/Outils.h"

void EnregistreFenetreCourbes() {
  grapheu::InitialiseDimPointEcran();
  TCourbesForm::curseurProgramme = [](int n) { return CurseurProgramme(n); };
  EnregistreFormeMesure(TformeMesure::Courbes, [](TFVexmetraMain& principal) {
    auto* hote = new THoteAcquisitionApp(principal);
    auto* f = new TCourbesForm(*hote);
    // Ties the host's life to the form that refers to it: closing the form for good frees both,
    // and the form's destructor runs first.
    hote->setParent(f);
    TformeMesureCreee c;
    c.widget = f;
    return c;
  });
}
