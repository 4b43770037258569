/*
 * Registers the sound form and the reader of sound files, with a host that relays the form's
 * requests to the main window. A file read can end in three ways: the document has taken the
 * sound, the form keeps it until the user acts, or nothing was read. The reader tells them apart
 * by the form's answer and by its file name, and touches the document context only in the second
 * case.
 */
#include "app/demarrage/FenetreSonApp.h"

#include <QApplication>
#include <QObject>

#include "acquisition/grapheu/Grapheu.h"
#include "acquisition/wave/HoteSon.h"
#include "acquisition/wave/WaveForm.h"
#include "app/demarrage/PiecesPrincipal.h"
#include "app/demarrage/RegistreFichiers.h"
#include "app/options/OptionsProgramme.h"
#include "app/principal/MessagesCommandes.h"
#include "app/principal/VexMain.h"
#include "data/Contexte.h"
#include "model/GrapheVex.h"

namespace {
// Lives as a child of the window it serves.
class THoteSonApp : public QObject, public IHoteSon {
public:
  explicit THoteSonApp(TFVexmetraMain& principal) : p_(principal) {}
  void GrandeursOpen() override { p_.GrandeursOpen(); }
  void GrapheOpen() override { p_.Ouvre(TfenetreEnfant::GrapheVariab); }
  void MontreBoutonAcquisition() override { p_.BoutonAcquisition->setVisible(true); }
  void ModifConfigAcqSelonOption() override { p_.ModifConfigAcq = optionsProgramme().SaveCfgAcq; }
  void RegleGrapheSon(bool stereo) override {
    TgrapheVex& g = grapheVariabPrincipal().Graphe1();
    // Mono plots s against t; stereo plots sG, then sD, against t. The second name is reached only
    // in stereo.
    const char* noms[] = {stereo ? "sG" : "s", "sD"};
    for (int k = 1; k <= (stereo ? 2 : 1); ++k) {
      // Curves are filled from index 1 and names from 0, hence the k - 1 below. In stereo, k = 2
      // takes sD.
      TCoordonnee& o = g.coordonnee[static_cast<size_t>(k)];
      o.nomX = "t";
      o.nomY = noms[k - 1];
      o.Trace = {trLigne};
    }
    g.NbreOrdonnee = stereo ? 2 : 1;
    // Set once the curves are complete, marking the graph's configuration as loaded.
    grapheVariabPrincipal().SetConfigCharge(true);
  }
  void FinOuvertureSon() override {
    p_.FinOuvertureFichier(true);
    // The hook is optional and runs after the end of opening, so it finds that step done.
    if (crochetsPrincipal().SauveEtatCourant) crochetsPrincipal().SauveEtatCourant(p_);
  }
  bool TriParDefaut() override { return optionsProgramme().DataTrie; }
  void MontreGrapheVariab() override {
    if (QWidget* w = p_.Ouvre(TfenetreEnfant::GrapheVariab)) w->setFocus();
  }

private:
  TFVexmetraMain& p_;
};

// The dispatch's reader of the sound files: the window shown maximised on the file. It answers whether the window
// holds the sound (it then waits for "Traiter") or handed it to the document.
bool OuvreSon(const std::string& nom) {
  TFVexmetraMain* principal = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (!principal) principal = dynamic_cast<TFVexmetraMain*>(w);
  if (!principal) return false;
  TformeMesureCreee avec;
  if (!OuvreFormeMesure(TformeMesure::Son, *principal, MsgMenuSon, &avec) || !avec.OuvreFichier) return false;
  principal->AfficheFormeMesure(static_cast<int>(TformeMesure::Son), true);
  const bool page = avec.OuvreFichier(nom);
  auto* f = dynamic_cast<TWaveForm*>(FormeMesureCreee(TformeMesure::Son));
  // A true answer is passed on with the context untouched. A false one with no file name means the
  // form holds no sound, and false is returned.
  if (page || !f || f->NomFichier.empty()) return page;
  // the sound waits in the window: the empty document is not the sound file's
  ctx().NomFichierData.clear();
  ctx().genreAcquisition = 7;
  return true;
}
}  // namespace

void EnregistreFenetreSon() {
  grapheu::InitialiseDimPointEcran();
  EnregistreFormeMesure(TformeMesure::Son, [](TFVexmetraMain& principal) {
    auto* hote = new THoteSonApp(principal);
    auto* f = new TWaveForm(*hote);
    // The host had to exist before the form that refers to it; as its child it is now deleted with
    // it.
    hote->setParent(f);
    TformeMesureCreee c;
    c.widget = f;
    c.OuvreFichier = [f](const std::string& nom) { return f->OuvreFichier(nom); };
    return c;
  });
  EnregistreLecteur(TgenreLecteur::Son, [](const std::string& nom, bool) { return OuvreSon(nom); });
}
