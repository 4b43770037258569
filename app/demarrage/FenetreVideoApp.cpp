#include "app/demarrage/FenetreVideoApp.h"

#include <QApplication>

#include "app/demarrage/PiecesPrincipal.h"
#include "app/demarrage/RegistreFichiers.h"
#include "app/principal/MessagesCommandes.h"
#include "app/principal/VexMain.h"
#include "base/Services.h"
#include "data/Contexte.h"
#include "video/ports/HoteVideo.h"
#include "video/ui/FormeVideo.h"

namespace {
class THoteVideoApp : public IHoteVideo {
public:
  // the capture window is not in this version
  void OuvreCapture() override { AfficheErreur(std::string(MsgFenetreAbsente) + "Webcam"); }
};

// The dispatch's reader of the video files: the window opened, maximised, on the file; the answer is whether it
// could read the video (an empty document is its normal use).
bool OuvreVideo(const std::string& nom) {
  TFVexmetraMain* principal = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (!principal) principal = dynamic_cast<TFVexmetraMain*>(w);
  if (!principal) return false;
  TformeMesureCreee avec;
  if (!OuvreFormeMesure(TformeMesure::Video, *principal, MsgMenuVideo, &avec) || !avec.OuvreFichier) return false;
  ctx().genreAcquisition = 6;
  principal->AfficheFormeMesure(static_cast<int>(TformeMesure::Video), true);
  return avec.OuvreFichier(nom);
}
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
  EnregistreLecteur(TgenreLecteur::Video, [](const std::string& nom, bool) { return OuvreVideo(nom); });
}
