#include "app/demarrage/FenetreVideoApp.h"

#include <QApplication>

#include "app/demarrage/PiecesPrincipal.h"
#include "app/demarrage/RegistreFichiers.h"
#include "app/options/OptionsProgramme.h"
#include "app/principal/MessagesCommandes.h"
#include "app/principal/VexMain.h"
#include "base/Services.h"
#include "data/Contexte.h"
#include "documents/ui/FormDDE.h"
#include "video/capture/FormeCapture.h"
#include "video/ports/HoteVideo.h"
#include "video/ui/FormeVideo.h"

namespace {
TFVexmetraMain* Principal() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = dynamic_cast<TFVexmetraMain*>(w)) return p;
  return nullptr;
}

// The video window opened, maximised, on the file; the answer is whether it could read the video (an empty
// document is its normal use). With echec, why it could not goes there instead of a box.
bool OuvreVideo(const std::string& nom, std::string* echec) {
  TFVexmetraMain* principal = Principal();
  if (!principal) return false;
  TformeMesureCreee avec;
  if (!OuvreFormeMesure(TformeMesure::Video, *principal, MsgMenuVideo, &avec)) return false;
  auto* fenetre = dynamic_cast<TffmpegForm*>(avec.widget);
  if (!fenetre) return false;
  ctx().genreAcquisition = 6;
  principal->AfficheFormeMesure(static_cast<int>(TformeMesure::Video), true);
  return fenetre->OuvreFichier(nom, echec);
}

class THoteVideoApp : public IHoteVideo {
public:
  // one capture window, made on first use and kept (closing hides it); it goes with the main window
  void OuvreCapture() override {
    TFVexmetraMain* principal = Principal();
    if (!principal) return;
    // the form has no meta-object of its own: found by its object name
    auto* f = dynamic_cast<TcapturePsForm*>(principal->findChild<QWidget*>("capturePsForm", Qt::FindDirectChildrenOnly));
    if (!f) f = new TcapturePsForm(principal);
    f->show();
    f->raise();
    f->activateWindow();
  }
  bool OuvreVideo(const std::string& nom) override { return ::OuvreVideo(nom, nullptr); }
  // the exchange form reads the text itself: the user's clipboard is left alone
  bool ImporteTable(const std::string& texte) override {
    TFormDDE* d = FormDDE();
    return d && d->ImportePressePapier(texte);
  }
  bool AjouteTable(const std::string& texte) override {
    TFormDDE* d = FormDDE();
    if (!d) return false;
    // 1: pages added; 6: the user chose a new document instead
    const int r = d->AjoutePressePapier(texte);
    return r == 1 || r == 6;
  }
  void GrandeursOpen() override {
    if (TFVexmetraMain* p = Principal()) p->GrandeursOpen();
  }
  void GrapheOpen() override {
    if (TFVexmetraMain* p = Principal()) p->Ouvre(TfenetreEnfant::GrapheVariab);
  }
  void ModifConfigAcq() override {
    if (TFVexmetraMain* p = Principal()) p->ModifConfigAcq = optionsProgramme().SaveCfgAcq;
  }
  // the menu rules show the acquisition button for a video document
  void MontreBoutonAcquisition() override {
    if (TFVexmetraMain* p = Principal()) p->UpdateMenuItems();
  }
};
}  // namespace

void EnregistreFenetreVideo() {
  static THoteVideoApp hote;
  DefinitHoteVideo(&hote);
  EnregistreFormeMesure(TformeMesure::Video, [](TFVexmetraMain&) {
    auto* f = new TffmpegForm();
    TformeMesureCreee c;
    c.widget = f;
    c.OuvreFichier = [f](const std::string& nom) { return f->OuvreFichier(nom); };
    return c;
  });
  // the window's reason for a failed read becomes the read's message: the user gets one box
  EnregistreLecteur(TgenreLecteur::Video,
                    [](const std::string& nom, bool) { return OuvreVideo(nom, &ctx().MessageLecture); });
}
