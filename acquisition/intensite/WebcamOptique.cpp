// The webcam of the light intensity window: device list, live preview, camera properties, the frozen frame and
// its saving.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QImageWriter>
#include <QLabel>
#include <QSaveFile>
#include <QSlider>
#include <QSocketNotifier>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstring>

#include "acquisition/intensite/ApercuVideo.h"
#include "acquisition/intensite/BoitesOptique.h"
#include "acquisition/intensite/OptiqueForm.h"
#include "acquisition/intensite/calcul/MessagesOptique.h"
#include "base/Services.h"
#include "platform/Dialogues.h"
#include "platform/TexteQt.h"
#include "platform/v4l2/CameraV4l2.h"
#include "text/Dossiers.h"

using namespace optique;

// Runs the webcam from the choice of a device to the writing of a frozen frame. Connecting opens
// the device, sets the property sliders and puts a notifier on its descriptor; each wake-up reads
// the waiting frames and turns the newest into bitmapOriginal through ImageTrame. Freezing and
// unplugging both end in FinVideo, which drops the notifier and then camera_. enVideo marks a
// running preview, and imageChargee, cleared at connection and set again on freezing, is what
// saving tests.
QImage ImageTrame(const uint8_t* rgb, int largeur, int hauteur) {
  QImage image(largeur, hauteur, QImage::Format_RGB888);
  if (image.isNull()) return image;
  const size_t ligne = static_cast<size_t>(largeur) * 3;
  // QImage pads its rows to a multiple of 4 bytes while the frame is packed, so rows are copied
  // one by one: at a width of 642 a row holds 1926 bytes but takes 1928 in the image.
  for (int y = 0; y < hauteur; ++y) std::memcpy(image.scanLine(y), rgb + y * ligne, ligne);
  return image;
}

void TOptiqueForm::CameraBtnClick() {
  if (enVideo) return;
  const auto liste = v4l2::sourceCameras().Peripheriques();
  VideoDevices->clear();
  // The device path travels as item data; ConnectBtnClick opens that path, not the name shown.
  for (const auto& p : liste) VideoDevices->addItem(qs(p.nom), qs(p.chemin));
  VideoDevices->setVisible(!liste.empty());
  if (!liste.empty()) VideoDevices->setCurrentIndex(0);
  ConnectBtn->setEnabled(!liste.empty());
}

void TOptiqueForm::ConnectBtnClick() {
  if (enVideo || VideoDevices->count() == 0) return;
  const std::string chemin = VideoDevices->currentData().toString().toStdString();
  std::string erreur;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  camera_ = v4l2::sourceCameras().Ouvre(chemin, erreur);
  // A failed opening and a failed start both leave camera_ null, so the single test below reports
  // either.
  if (camera_ && !camera_->Demarre(0, 0, erreur)) camera_.reset();
  QApplication::restoreOverrideCursor();
  if (!camera_) {
    AfficheErreur(erreur);
    return;
  }
  deviceConnecte = VideoDevices->currentText().toStdString();
  enVideo = true;
  imageChargee = false;
  ConnectBtn->setEnabled(false);
  AcquireBtn->setEnabled(true);
  ConfigVideoBtn->setEnabled(true);
  SaveBtn->setEnabled(false);
  VexmetraBtn->setEnabled(false);
  Finitializing = true;
  const auto controles = camera_->Controles();
  for (TpropCtrl& c : PropCtrl) {
    const auto it = std::find_if(controles.begin(), controles.end(), [&](const auto& k) { return k.id == c.id; });
    int32_t valeur = 0;
    // A property that the camera does not list, or whose value cannot be read, has its group
    // hidden.
    if (it == controles.end() || !camera_->LitControle(c.id, valeur)) {
      c.groupe->hide();
      continue;
    }
    // The range goes first because QSlider clamps its value: 128 set under the default range 0 to
    // 99 would become 99.
    c.curseur->setRange(it->mini, it->maxi);
    c.curseur->setSingleStep(std::max(1, it->pas));
    c.curseur->setTickInterval(std::max(1, it->pas));
    c.curseur->setValue(valeur);
    // Kept for RazProprieteClick, which returns the property to its state at connection, not to a
    // factory default.
    c.valeurConnexion = valeur;
    c.automatique = c.idAuto != 0 && camera_->LitControle(c.idAuto, c.autoConnexion);
    c.groupe->show();
  }
  Finitializing = false;
  AppliqueVisibilite();
  SurveilleCamera();
}

void TOptiqueForm::SurveilleCamera() {
  // Called again after each successful start, so the former notifier goes first and one at most
  // watches the camera.
  delete notificateur_;
  notificateur_ = nullptr;
  if (!camera_ || camera_->Descripteur() < 0) return;
  notificateur_ = new QSocketNotifier(camera_->Descripteur(), QSocketNotifier::Read, this);
  connect(notificateur_, &QSocketNotifier::activated, this, [this] { NouvelleImageVideo(); });
}

void TOptiqueForm::NouvelleImageVideo() {
  if (!camera_) return;
  int l = 0, h = 0;
  bool nouvelle = false;
  // Empties the queue and shows only the last frame, so a slow display does not fall behind the
  // camera. Any result other than Deconnectee or Rien counts as a new frame.
  for (;;) {
    const v4l2::TlectureImage r = camera_->LitImage(trame_, l, h);
    if (r == v4l2::TlectureImage::Deconnectee) {
      FinVideo(true);
      return;
    }
    if (r == v4l2::TlectureImage::Rien) break;
    nouvelle = true;
  }
  if (!nouvelle) return;
  bitmapOriginal = ImageTrame(trame_.data(), l, h);
  LargeurI = l;
  HauteurI = h;
  CalculeZoom();
  Image->update();
}

// With deconnectee false the last frame stays in bitmapOriginal, which AcquireBtnClick relies on;
// with true the picture, its size and its name are cleared and the device list is read again.
void TOptiqueForm::FinVideo(bool deconnectee) {
  // The notifier goes before the camera, so that it never watches a closed descriptor.
  delete notificateur_;
  notificateur_ = nullptr;
  if (camera_) camera_->Arrete();
  camera_.reset();
  // Must come before CameraBtnClick below, which returns at once while enVideo is true.
  enVideo = false;
  ConnectBtn->setEnabled(true);
  AcquireBtn->setEnabled(false);
  ConfigVideoBtn->setEnabled(false);
  for (TpropCtrl& c : PropCtrl) c.groupe->hide();
  if (deconnectee) {
    bitmapOriginal = QImage();
    LargeurI = HauteurI = 0;
    imageChargee = false;
    NomFichier.clear();
    AfficheErreur(std::string(MsgCameraDeconnectee));
    CameraBtnClick();
    ReinitImage();
  }
  AppliqueVisibilite();
}

void TOptiqueForm::AcquireBtnClick() {
  if (!enVideo) return;
  NouvelleImageVideo();  // the last frame waiting, if any
  if (!enVideo) return;  // unplugged meanwhile
  FinVideo(false);
  // the frozen frame stays in memory; it is named only once saved
  NomFichier.clear();
  imageChargee = !bitmapOriginal.isNull();
  LargeurI = bitmapOriginal.width();
  HauteurI = bitmapOriginal.height();
  SaveBtn->setEnabled(imageChargee);
  ReinitImage();
}

void TOptiqueForm::RazProprieteClick(int propriete) {
  // at() throws std::out_of_range for an index outside 0 to 4.
  TpropCtrl& c = PropCtrl.at(static_cast<size_t>(propriete));
  if (!camera_) return;
  {
    // Blocks valueChanged while the slider moves, so the device is written only by the explicit
    // calls below.
    const QSignalBlocker b(c.curseur);
    c.curseur->setValue(c.valeurConnexion);
  }
  if (c.automatique) camera_->EcritControle(c.idAuto, c.autoConnexion);
  camera_->EcritControle(c.id, c.valeurConnexion);
}

void TOptiqueForm::ConfigVideoBtnClick() {
  if (!camera_) return;
  // the formats, sizes and rates the device lists; the chosen size restarts the preview
  QDialog d(this);
  d.setWindowTitle("Options de la webcam");
  auto* l = new QVBoxLayout(&d);
  auto* liste = new QComboBox(&d);
  for (const v4l2::TformatVideo& f : camera_->Formats())
    for (const v4l2::TtailleVideo& t : f.tailles) {
      QString texte = qs(f.description) + QString(" — %1 × %2").arg(t.largeur).arg(t.hauteur);
      QStringList cadences;
      for (double c : t.cadences) cadences << QString::number(c, 'g', 4);
      if (!cadences.isEmpty()) texte += " (" + cadences.join(", ") + " im/s)";
      // Only the size is kept as item data; the format and the rates are there to inform the
      // choice.
      liste->addItem(texte, QSize(t.largeur, t.hauteur));
    }
  l->addWidget(new QLabel("Format, taille et cadence", &d));
  l->addWidget(liste);
  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
  QObject::connect(boutons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
  QObject::connect(boutons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
  l->addWidget(boutons);
  // The preview goes on behind the dialog, so an unplugged webcam may have reset camera_ through
  // FinVideo meanwhile; hence the second test.
  if (ExecuteDialogue(d) != QDialog::Accepted || liste->count() == 0 || !camera_) return;
  const QSize taille = liste->currentData().toSize();
  std::string erreur;
  // The stream is stopped and restarted without a notifier; SurveilleCamera makes a new one once
  // the start succeeds.
  delete notificateur_;
  notificateur_ = nullptr;
  camera_->Arrete();
  if (!camera_->Demarre(taille.width(), taille.height(), erreur)) {
    AfficheErreur(erreur);
    FinVideo(false);
    return;
  }
  SurveilleCamera();
}

void TOptiqueForm::SaveBtnClick() {
  if (!imageChargee || bitmapOriginal.isNull()) return;
  QFileDialog d(this);
  d.setOption(QFileDialog::DontUseNativeDialog);
  d.setOption(QFileDialog::DontConfirmOverwrite);  // asked below, in the program's words
  d.setAcceptMode(QFileDialog::AcceptSave);
  d.setNameFilters({"Portable Network Graphics (*.png)", "Fichier image JPEG (*.jpg *.jpeg)", "Bitmaps (*.bmp)"});
  d.setDefaultSuffix("png");
  d.setDirectory(qs(repertoire.empty() ? dossiers().RepertoireImages : repertoire));
  if (ExecuteDialogue(d) != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
  QString nom = d.selectedFiles().front();
  QString ext = QFileInfo(nom).suffix().toLower();
  // Only the format name is normalised: photo.jpeg keeps its name, while scan.tif becomes
  // scan.tif.png.
  if (ext == "jpeg") ext = "jpg";
  if (ext != "png" && ext != "jpg" && ext != "bmp") {
    // the format follows the extension; another one gets PNG's
    nom += ".png";
    ext = "png";
  }
  // Asked after the extension is settled, so the question bears on the name really written.
  if (QFileInfo::exists(nom) && !OuiNon(std::string(MsgFichierExisteOptique).replace(MsgFichierExisteOptique.find("%1"), 2, nom.toStdString())))
    return;
  // QSaveFile writes to a temporary file and replaces the target at commit(), so a failed write
  // leaves an existing picture intact.
  QSaveFile f(nom);
  bool ok = f.open(QIODevice::WriteOnly);
  if (ok) {
    QImageWriter w(&f, ext.toLatin1());
    ok = w.write(bitmapOriginal);
  }
  ok = ok && f.commit();
  if (!ok) {
    f.cancelWriting();
    AfficheErreur(std::string(MsgEnregistrementImpossible) + nom.toStdString());
    return;
  }
  // Set only after the commit, so a failed save keeps the former name.
  NomFichier = nom.toStdString();
  Legende();
}
