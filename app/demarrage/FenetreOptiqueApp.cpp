/*
 * Registers the light intensity form and the reader that sends picture files to it. The creator
 * pairs each form with a host that relays to the main window; the returned closures hold the bare
 * form pointer. When a picture is read, the form is obtained through the registry, shown, then
 * given the file, and the document context changes only once that has succeeded.
 */
#include "app/demarrage/FenetreOptiqueApp.h"

#include <QApplication>
#include <QObject>

#include "acquisition/grapheu/Grapheu.h"
#include "acquisition/intensite/OptiqueForm.h"
#include "app/demarrage/HoteAcquisitionApp.h"
#include "app/demarrage/PiecesPrincipal.h"
#include "app/demarrage/RegistreFichiers.h"
#include "app/options/OptionsProgramme.h"
#include "app/principal/MessagesCommandes.h"
#include "app/principal/VexMain.h"
#include "data/Contexte.h"
#include "graphvar/ui/outils/Outils.h"

namespace {
// The dispatch's reader of pictures: the window shown on the file, which waits there for "Traitements".
bool OuvreImage(const std::string& nom) {
  TFVexmetraMain* principal = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (!principal) principal = dynamic_cast<TFVexmetraMain*>(w);
  if (!principal) return false;
  TformeMesureCreee avec;
  if (!OuvreFormeMesure(TformeMesure::Optique, *principal, MsgMenuImage, &avec) || !avec.OuvreFichier) return false;
  principal->AfficheFormeMesure(static_cast<int>(TformeMesure::Optique), true);
  if (!avec.OuvreFichier(nom)) return false;
  // the empty document is not the picture's
  ctx().NomFichierData.clear();
  // Set after the last early return, so a picture that could not be read leaves the context as it
  // was.
  ctx().genreAcquisition = 4;
  return true;
}
}  // namespace

void EnregistreFenetreOptique() {
  grapheu::InitialiseDimPointEcran();
  TOptiqueForm::curseurProgramme = [](int n) { return CurseurProgramme(n); };
  EnregistreFormeMesure(TformeMesure::Optique, [](TFVexmetraMain& principal) {
    auto* hote = new THoteAcquisitionApp(principal);
    auto* f = new TOptiqueForm(*hote);
    // The form takes its host by reference, so the host is made first, then handed to the form,
    // which deletes it with its other children.
    hote->setParent(f);
    TformeMesureCreee c;
    c.widget = f;
    c.ChoixMesure = [f](int m) { f->ChoixMesure(m); };
    c.OuvreFichier = [f](const std::string& nom) { return f->OuvreFichier(nom); };
    return c;
  });
  EnregistreLecteur(TgenreLecteur::Image, [](const std::string& nom, bool) { return OuvreImage(nom); });
}
