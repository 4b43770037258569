/*
 * Takes a webcam from live view to recorded clip to re-encoded extract, on two pages of one
 * window. OuvreWebcam opens the device and starts the shared reader without a file; DebutCapture
 * stops that reader and restarts it with one. A half-second timer watches the recording and ends
 * it through FinCapture, which loads the clip into the probe for browsing. Convertit hands the
 * marked stretch to the converter, whose completion gives the result to the host and closes the
 * window. The reader must be stopped before its callback, camera or file changes, and the files
 * made are deleted with the window.
 */
#include "video/capture/FormeCapture.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <filesystem>

#include "base/Services.h"
#include "platform/Dialogues.h"
#include "text/Dossiers.h"
#include "video/av/AVProbe.h"
#include "video/capture/MessagesCapture.h"
#include "video/conv/AVConverter.h"
#include "video/conv/AVProfile.h"
#include "video/conv/qt/ExecuteurQt.h"
#include "video/ports/HoteVideo.h"
#include "video/ui/FormeVideo.h"

extern "C" {
#include <linux/videodev2.h>
}

namespace {
// A function-local static exists from its first use, whatever order globals are initialised in.
// While it is empty, the callers fall back to EntreeV4l2.
TfabriqueEntree& fabrique() {
  static TfabriqueEntree f;
  return f;
}

std::string Nombre(int64_t v) { return std::to_string(v); }  // integers only: no locale involved

// The libavdevice name of a V4L2 pixel format.
const char* FormatEntree(uint32_t fourcc) {
  switch (fourcc) {
    case V4L2_PIX_FMT_MJPEG: return "mjpeg";
    case V4L2_PIX_FMT_JPEG: return "mjpeg";
    case V4L2_PIX_FMT_H264: return "h264";
    case V4L2_PIX_FMT_YUYV: return "yuyv422";
    case V4L2_PIX_FMT_UYVY: return "uyvy422";
    case V4L2_PIX_FMT_RGB24: return "rgb24";
    case V4L2_PIX_FMT_BGR24: return "bgr24";
    case V4L2_PIX_FMT_GREY: return "gray";
    case V4L2_PIX_FMT_YUV420: return "yuv420p";
    case V4L2_PIX_FMT_NV12: return "nv12";
    // With a null name EntreeV4l2 sets no input_format, which leaves the choice to libavdevice. A
    // fourcc of 0, used when the device lists no format, ends here too.
    default: return nullptr;
  }
}
}  // namespace

// Takes effect the next time a reader is started; one already running keeps its input.
void DefinitEntreeCapture(TfabriqueEntree f) { fabrique() = std::move(f); }

TentreeCapture EntreeV4l2(const std::string& chemin, uint32_t fourcc, int largeur, int hauteur) {
  TentreeCapture e;
  e.format = "video4linux2";
  e.url = chemin;
  if (const char* f = FormatEntree(fourcc)) e.options["input_format"] = f;
  // A size of 640 by 480 becomes "640x480". If either side is zero, the option is left out and the
  // device's own size applies.
  if (largeur > 0 && hauteur > 0) e.options["video_size"] = Nombre(largeur) + "x" + Nombre(hauteur);
  return e;
}

std::vector<std::pair<std::string, TformatCapture>> LignesFormats(const std::vector<v4l2::TformatVideo>& formats) {
  std::vector<std::pair<std::string, TformatCapture>> lignes;
  for (const v4l2::TformatVideo& f : formats)
    for (const v4l2::TtailleVideo& t : f.tailles) {
      std::string texte = Nombre(t.largeur) + "X" + Nombre(t.hauteur) + ", " + Nombre(f.bitsParPixel) + " bits";
      // Comparison is with the last row alone: A, A, B, A gives the rows A, B, A. The fourcc is
      // not part of the text, so two adjacent formats with the same size and depth share a row and
      // the first one is used.
      if (!lignes.empty() && lignes.back().first == texte) continue;
      lignes.push_back({texte, {f.fourcc, t.largeur, t.hauteur, f.bitsParPixel}});
    }
  return lignes;
}

void TimageDirecte::Depose(const QImage& i) {
  {
    std::lock_guard<std::mutex> v(verrou_);
    boite_ = i;
    // A repaint already on its way will take the picture just stored. Three pictures arriving
    // before a paint thus post one event, not three.
    if (demande_) return;
    demande_ = true;
  }
  // Widgets may be touched from the GUI thread alone, so the call is queued to it. It is posted
  // after the lock is released, and Qt drops it if the widget is destroyed first.
  QMetaObject::invokeMethod(this, [this] { update(); }, Qt::QueuedConnection);
}

// Called once the reader is stopped; otherwise its next picture would fill the black view again.
// demande_ is left as it is, because a queued repaint may still arrive and paintEvent will clear
// it.
void TimageDirecte::Efface() {
  {
    std::lock_guard<std::mutex> v(verrou_);
    boite_ = QImage();
    image_ = QImage();
  }
  update();
}

QImage TimageDirecte::Image() {
  std::lock_guard<std::mutex> v(verrou_);
  return boite_.isNull() ? image_ : boite_;
}

void TimageDirecte::paintEvent(QPaintEvent*) {
  {
    std::lock_guard<std::mutex> v(verrou_);
    // With an empty box the previous picture is kept, so a repaint caused by a resize or an
    // uncovered window draws it again.
    if (!boite_.isNull()) image_ = std::move(boite_);
    boite_ = QImage();
    // Cleared under the same lock that empties the box: a picture dropped just afterwards finds
    // false and asks for its own repaint.
    demande_ = false;
  }
  // Drawing happens outside the lock so that the reader never waits for it. image_ is written only
  // here and in Efface, both on the GUI thread.
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  if (image_.isNull()) return;
  // The proportions are kept and the rest stays black. A 640 x 480 picture in an 800 x 480 widget
  // is drawn at x = (800 - 640) / 2 = 80, y = 0.
  QSize s = image_.size().scaled(size(), Qt::KeepAspectRatio);
  p.drawImage(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s), image_);
}

// Builds the widgets, presets and connections, then lists the cameras. No device is opened until
// showEvent.
TcapturePsForm::TcapturePsForm(QWidget* parent)
    : QWidget(parent, Qt::Window),
      FProbe(std::make_unique<TAVProbe>()),
      profileList(std::make_unique<TAVProfileList>()),
      AVConverter(std::make_unique<TAVConverter>()),
      dossier_(QString::fromStdString((dossiers().RepertoireTemp.empty() ? std::filesystem::temp_directory_path().string()
                                                                         : dossiers().RepertoireTemp) +
                                      "/capture-XXXXXX")) {
  setObjectName("capturePsForm");
  setWindowTitle("Capture");
  auto* l = new QVBoxLayout(this);
  WebcamList = new QComboBox(this);
  VideoFormatsCB = new QComboBox(this);
  l->addWidget(WebcamList);
  l->addWidget(VideoFormatsCB);
  VisuPC = new QStackedWidget(this);
  PreviewTS = new QWidget(VisuPC);
  TraitementTS = new QWidget(VisuPC);
  VideoWindow = new TimageDirecte(PreviewTS);
  (new QVBoxLayout(PreviewTS))->addWidget(VideoWindow);
  ImgPreview = new QLabel(TraitementTS);
  ImgPreview->setAlignment(Qt::AlignCenter);
  // Without this, the label would ask for at least the size of its pixmap and the window could not
  // be made smaller.
  ImgPreview->setMinimumSize(1, 1);
  (new QVBoxLayout(TraitementTS))->addWidget(ImgPreview);
  PreviewTS->layout()->setContentsMargins(0, 0, 0, 0);
  TraitementTS->layout()->setContentsMargins(0, 0, 0, 0);
  VisuPC->addWidget(PreviewTS);
  VisuPC->addWidget(TraitementTS);
  VisuPC->setMinimumSize(320, 240);
  l->addWidget(VisuPC, 1);

  auto* ligne = new QHBoxLayout;
  DureeGB = new QGroupBox(MsgDureeImposee, this);
  auto* g = new QHBoxLayout(DureeGB);
  TimeTB = new QSlider(Qt::Horizontal, DureeGB);
  TimeTB->setRange(2, 15);
  // Set before the signals are connected, so this initial value does not tick TmaxCB.
  TimeTB->setValue(3);
  TimeTB->setTickPosition(QSlider::TicksBelow);
  TmaxCB = new QCheckBox("Actif", DureeGB);
  g->addWidget(TimeTB, 1);
  g->addWidget(TmaxCB);
  ligne->addWidget(DureeGB, 1);
  auto bouton = [&](const char* nom, const char* texte) {
    auto* b = new QPushButton(QString::fromUtf8(texte), this);
    b->setObjectName(nom);
    return b;
  };
  StartStopButton = bouton("StartStopButton", "Capturer");
  ChercheBtn = bouton("ChercheBtn", "Chercher");
  PreviewBtn = bouton("PreviewBtn", "Visualiser");
  ReglagesBtn = bouton("ReglagesBtn", "Réglages");
  DebutBtn = bouton("DebutBtn", "Début");
  FinBtn = bouton("FinBtn", "Fin");
  ConvertBtn = bouton("ConvertBtn", "Traiter");
  auto* grille = new QGridLayout;
  grille->addWidget(StartStopButton, 0, 0);
  grille->addWidget(ChercheBtn, 0, 1);
  grille->addWidget(PreviewBtn, 0, 2);
  grille->addWidget(ReglagesBtn, 0, 3);
  grille->addWidget(DebutBtn, 1, 0);
  grille->addWidget(FinBtn, 1, 1);
  grille->addWidget(ConvertBtn, 1, 2);
  ligne->addLayout(grille);
  l->addLayout(ligne);
  PreviewTB = new TTrackBarVideo(this);
  // Positions start at 1, so the setValue(0) in FinCapture is clamped to 1.
  PreviewTB->setMinimum(1);
  PreviewTB->setEnabled(false);
  l->addWidget(PreviewTB);
  ProgressBar = new QProgressBar(this);
  l->addWidget(ProgressBar);
  StatusBar = new QStatusBar(this);
  StatusBar->setSizeGripEnabled(false);
  l->addWidget(StatusBar);
  TimerStop = new QTimer(this);
  TimerStop->setInterval(500);

  // the window's preset list: only the first is applied
  auto h264 = std::make_unique<TAVCustomVideoProfile>();
  h264->Description = "H264";
  h264->SetExtension(".mpg");
  h264->VideoEncoder = TCustomVideoEncoder::H264;
  h264->Format = TCustomAVFormat::F_MP4;
  h264->AudioEncoder = TCustomAudioEncoder::AAC;
  h264->AudioChannels = TCustomAudioChannels::mono1;
  auto mkv = std::make_unique<TAVCustomVideoProfile>();
  mkv->Description = "Matroska Video";
  mkv->SetExtension(".mkv");
  mkv->VideoEncoder = TCustomVideoEncoder::H264;
  mkv->FrameWidth = 640;
  mkv->FrameHeight = 480;
  mkv->FrameRate = TCustomFrameRate::r25;
  mkv->VideoBitrate = 1200;
  mkv->AudioEncoder = TCustomAudioEncoder::MP3;
  mkv->AudioChannels = TCustomAudioChannels::stereo2;
  mkv->SampleRate = 48000;
  mkv->AudioBitrate = 128.0;
  profileList->Categories = {"Video"};
  profileList->AddProfile(std::move(h264));
  profileList->AddProfile(std::move(mkv));

  dossier_.setAutoRemove(false);  // only the files made here are deleted, then the folder if it is empty
  const std::string dossier = dossier_.path().toStdString();
  nomFichierCapture = dossier + "/capture.avi";
  nomFichierTraitement = dossier + "/vexmetra.avi";
  AVConverter->VideoBufferEventInterval = 1;
  // The callbacks below change widgets, so the executor given here has to run them on the GUI
  // thread.
  AVConverter->SetExecuteur(ExecuteurQt(this));
  AVConverter->OnProgress = [this](TAVConverter* c) { ProgressBar->setValue(c->Progress()); };
  // The output stays listed in crees_: the file handed to the host lasts until this window is
  // destroyed or converts again. Live mode is restored before closing, ready for the next show.
  AVConverter->OnComplete = [this](TAVConverter*) {
    conversion_ = false;
    ProgressBar->setValue(100);
    ConvertBtn->setEnabled(true);
    hoteVideo().OuvreVideo(nomFichierTraitement);
    ModeVisualisation(true);
    close();
  };
  AVConverter->OnError = [this](TAVConverter*, const std::string& message, const std::string&, bool& traite) {
    // Tells the converter that the error has been dealt with. The window stays open with its
    // selection, so the conversion can be tried again.
    traite = true;
    conversion_ = false;
    ConvertBtn->setEnabled(true);
    AfficheErreur(MsgErreurTraitement + message);
  };

  // activated is emitted for a choice made by the user, not for changes made in code, so refilling
  // the list does not open a camera.
  connect(WebcamList, &QComboBox::activated, this, [this] { OuvreWebcam(); });
  connect(PreviewBtn, &QPushButton::clicked, this, [this] { OuvreWebcam(); });
  connect(ChercheBtn, &QPushButton::clicked, this, [this] {
    ChercheWebcams();
    OuvreWebcam();
  });
  connect(ReglagesBtn, &QPushButton::clicked, this, [this] { Reglages(); });
  connect(StartStopButton, &QPushButton::clicked, this, [this] {
    // The button's text is the state tested here, which is why each path that ends a capture must
    // put "Capturer" back.
    if (StartStopButton->text() == "Stop") FinCapture();
    else DebutCapture();
  });
  connect(TimerStop, &QTimer::timeout, this, [this] { TimerStopTimer(); });
  // The caption is refreshed here as well, because toggled is not emitted when the box was already
  // ticked.
  connect(TimeTB, &QSlider::valueChanged, this, [this] {
    TmaxCB->setChecked(true);
    CaptionDuree();
  });
  connect(TmaxCB, &QCheckBox::toggled, this, [this] {
    TimeTB->setEnabled(TmaxCB->isChecked());
    CaptionDuree();
  });
  connect(PreviewTB, &QSlider::valueChanged, this, [this] {
    // FinCapture moves the slider while it loads a clip; the flag keeps those changes from seeking
    // and drawing.
    if (parProgramme_ || !FProbe->Active()) return;
    // Slider positions are frames and the probe counts in microseconds: at 25 frames per second,
    // position 50 gives 50 * 40000 = 2000000, or two seconds.
    FProbe->SetTimeStamp(static_cast<int64_t>(PreviewTB->value()) * dureeImageInt);
    AfficheImage();
  });
  connect(DebutBtn, &QPushButton::clicked, this, [this] { PreviewTB->SetSelStart(PreviewTB->value()); });
  connect(FinBtn, &QPushButton::clicked, this, [this] { PreviewTB->SetSelEnd(PreviewTB->value()); });
  connect(ConvertBtn, &QPushButton::clicked, this, [this] { Convertit(); });

  ModeVisualisation(true);
  // Must follow ModeVisualisation(true), which enables this button although no camera is open yet.
  StartStopButton->setEnabled(false);
  VideoFormatsCB->setEnabled(false);
  resize(650, 694);
  if (QScreen* ecran = screen()) move(ecran->availableGeometry().center() - rect().center());
  ChercheWebcams();
}

TcapturePsForm::~TcapturePsForm() {
  FermeCamera();
  AVConverter.reset();  // its thread ends before the window's widgets go
  // The probe lets go of the captured file before EffaceFichiers deletes it.
  FProbe->SetActive(false);
  EffaceFichiers();
}

// Stops the timer and the reader but leaves camera_ open; callers that want the device closed
// reset it themselves.
void TcapturePsForm::FermeCamera() {
  TimerStop->stop();
  lecteur_.Arrete();
  capture_ = false;
}

void TcapturePsForm::ChercheWebcams() {
  FermeCamera();
  camera_.reset();
  // Rows of WebcamList serve as indexes into this vector, so the two are always refilled together.
  peripheriques_ = v4l2::sourceCameras().Peripheriques();
  WebcamList->clear();
  for (const auto& p : peripheriques_) WebcamList->addItem(QString::fromStdString(p.nom));
  if (peripheriques_.empty()) AfficheErreur(MsgAucuneWebcam);
}

void TcapturePsForm::OuvreWebcam() {
  FermeCamera();
  // The previous device is closed before the next is opened, since both may be the same one.
  camera_.reset();
  // Disabled first, so that the early returns below leave no capture possible without a camera.
  StartStopButton->setEnabled(false);
  VideoFormatsCB->setEnabled(false);
  VideoFormatsCB->clear();
  indexFormat.clear();
  VideoWindow->Efface();
  if (WebcamList->count() == 0) return;
  if (WebcamList->currentIndex() < 0 || WebcamList->currentIndex() >= WebcamList->count())
    WebcamList->setCurrentIndex(0);
  const v4l2::TperipheriqueVideo& p = peripheriques_.at(static_cast<size_t>(WebcamList->currentIndex()));
  std::string erreur;
  camera_ = v4l2::sourceCameras().Ouvre(p.chemin, erreur);
  if (!camera_) {
    AfficheErreur(MsgOuvreWebcam + p.nom + (erreur.empty() ? "" : " (" + erreur + ")"));
    return;
  }
  for (const auto& [texte, format] : LignesFormats(camera_->Formats())) {
    VideoFormatsCB->addItem(QString::fromStdString(texte));
    // indexFormat runs parallel to the rows of the combo box; DebutCapture looks up the chosen
    // format by row number.
    indexFormat.push_back(format);
  }
  if (VideoFormatsCB->count() > 0) {
    VideoFormatsCB->setEnabled(true);
    VideoFormatsCB->setCurrentIndex(0);
  }
  ModeVisualisation(true);
  // the live picture in the format chosen for the capture
  const TformatCapture f = indexFormat.empty() ? TformatCapture{} : indexFormat.front();
  TentreeCapture entree = fabrique() ? fabrique()(p.chemin, f.fourcc, f.largeur, f.hauteur)
                                     : EntreeV4l2(p.chemin, f.fourcc, f.largeur, f.hauteur);
  // Runs on the reader's thread, hence nothing but Depose, which takes its own lock. It is set
  // while the reader is stopped.
  lecteur_.OnImage = [this](const QImage& image) { VideoWindow->Depose(image); };
  // The empty file name means live pictures without recording; DebutCapture passes a path here.
  if (!lecteur_.Demarre(entree, {}, erreur)) {
    // ModeVisualisation(true) has enabled the button in the meantime, so a failed start must
    // disable it again.
    StartStopButton->setEnabled(false);
    AfficheErreur(MsgOuvreWebcam + p.nom + " (" + erreur + ")");
    return;
  }
  StartStopButton->setEnabled(true);
  StartStopButton->setText("Capturer");
}

void TcapturePsForm::DebutCapture() {
  // The live reader is using the same device and has to stop before the recording one starts.
  FermeCamera();
  // Closes the previous clip, whose file is about to be deleted and written again under the same
  // name.
  FProbe->SetActive(false);
  FProbe->SetFileName({});
  positionZero = 0;
  if (WebcamList->currentIndex() < 0 || static_cast<size_t>(WebcamList->currentIndex()) >= peripheriques_.size())
    return;
  const std::string chemin = peripheriques_[static_cast<size_t>(WebcamList->currentIndex())].chemin;
  TformatCapture f;
  const int ligne = VideoFormatsCB->currentIndex();
  if (ligne >= 0 && static_cast<size_t>(ligne) < indexFormat.size()) f = indexFormat[static_cast<size_t>(ligne)];
  TentreeCapture entree =
      fabrique() ? fabrique()(chemin, f.fourcc, f.largeur, f.hauteur) : EntreeV4l2(chemin, f.fourcc, f.largeur, f.hauteur);
  std::error_code ec;
  // FinCapture takes the existence of this file as proof of a capture, so an earlier clip must not
  // remain. The error code keeps a missing file from throwing.
  std::filesystem::remove(nomFichierCapture, ec);
  lecteur_.OnImage = nullptr;  // no live picture while capturing
  std::string erreur;
  if (!lecteur_.Demarre(entree, nomFichierCapture, erreur)) {
    AfficheErreur(MsgCaptureImpossible + erreur);
    // Brings back the live picture and its callback, which was removed above.
    OuvreWebcam();
    return;
  }
  // The path is the same for each capture, so it is listed once.
  if (std::find(crees_.begin(), crees_.end(), nomFichierCapture) == crees_.end()) crees_.push_back(nomFichierCapture);
  capture_ = true;
  // The bar counts half seconds, plus one. With 3 chosen the maximum is 7: second 3 gives 6 and
  // the capture goes on, second 4 gives 8, cut to 7, and ends it.
  ProgressBar->setMaximum(2 * TimeTB->value() + 1);
  ProgressBar->setValue(0);
  // The bar's visibility also records the mode: TimerStopTimer reads it to choose between the
  // fixed duration and the one-minute limit. Ticking the box during a capture therefore changes
  // neither.
  ProgressBar->setVisible(TmaxCB->isChecked());
  TimerStop->start();
  StartStopButton->setEnabled(true);
  StartStopButton->setText("Stop");
}

void TcapturePsForm::TimerStopTimer() {
  if (!capture_) return;
  if (lecteur_.Interrompu()) {
    AfficheErreur(MsgWebcamPerdue);
    // What was recorded before the camera went away is still loaded for browsing.
    FinCapture();
    return;
  }
  int64_t p = lecteur_.Position() * 10;  // 100-ns units
  // Zero means that no starting position is known yet. With a start of 20000000, a later position
  // of 35000000 leaves 15000000, so m is 1500 and the display reads 0:1:500.
  if (positionZero == 0) positionZero = p;
  else p -= positionZero;
  const int64_t m = p / 10000;
  const int64_t minutes = (m / 60000) % 60, secondes = (m / 1000) % 60, ms = m % 1000;
  StatusBar->showMessage(QString::fromStdString("Capture de la vidéo... " + Nombre(minutes) + ":" + Nombre(secondes) +
                                                ":" + Nombre(ms)));
  // isHidden reports an explicit hide, so the mode does not change when the window itself is not
  // visible.
  if (!ProgressBar->isHidden()) {
    ProgressBar->setValue(static_cast<int>(std::min<int64_t>(2 * secondes, ProgressBar->maximum())));
    if (ProgressBar->value() >= ProgressBar->maximum()) FinCapture();
  } else if (minutes > 0 || m / 3600000 > 0) {
    // Reached without a fixed duration, after one minute. The hours are tested as well because
    // minutes wraps at 60 and is 0 again after exactly one hour.
    FinCapture();
  }
}

void TcapturePsForm::FinCapture() {
  FermeCamera();
  StartStopButton->setText("Capturer");
  ProgressBar->setValue(ProgressBar->maximum());
  StatusBar->showMessage(MsgFinCapture);
  FProbe->SetActive(false);
  FProbe->SetFileName({});
  // Covers the slider changes down to the matching reset, including the one setMaximum may cause.
  parProgramme_ = true;
  PreviewTB->SetSelStart(0);
  PreviewTB->setValue(0);
  bool charge = false;
  std::error_code ec;
  if (std::filesystem::exists(nomFichierCapture, ec)) {
    FProbe->SetFileName(nomFichierCapture);
    FProbe->SetActive(true);
    const double cadence = FProbe->Active() ? FProbe->VideoFrameRate() : 0.0;
    // Frames in the clip: 4 seconds at 25 per second give 100, which becomes the slider's last
    // position.
    const double images = std::nearbyint(FProbe->Duration() * cadence);
    // Refuses infinities, NaN and empty clips before the casts: converting a double that does not
    // fit an int is undefined, and 1e7 fits.
    if (cadence > 0 && std::isfinite(cadence) && std::isfinite(images) && images >= 1 && images < 1e7) {
      // Microseconds per frame, rounded: 40000 at 25 frames per second, 33367 at 29.97.
      dureeImageInt = static_cast<int64_t>(std::nearbyint(1e6 / cadence));
      PreviewTB->setMaximum(static_cast<int>(images));
      AfficheImage();
      ModeVisualisation(false);
      charge = true;
    } else {
      FProbe->SetActive(false);
      AfficheErreur(MsgLectureCapture);
    }
  }
  // The whole clip is selected until the user moves a mark.
  PreviewTB->SetSelEnd(PreviewTB->maximum());
  parProgramme_ = false;
  // With no readable clip, the window goes back to the live picture instead of showing an empty
  // trial page.
  if (!charge) OuvreWebcam();
}

void TcapturePsForm::AfficheImage() {
  if (!FProbe->Active()) return;
  const TImageAV& b = FProbe->Bitmap();
  if (b.Width <= 0 || b.Height <= 0) return;
  QImage image(b.Pixels.data(), b.Width, b.Height, b.Stride(),
               b.BitCount == 32 ? QImage::Format_ARGB32 : QImage::Format_BGR888);
  // The image above only borrows the probe's pixels, so a copy is made before the pixmap is built.
  // Scaling uses the label's present size; a later resize shows when the next frame is drawn.
  ImgPreview->setPixmap(QPixmap::fromImage(image.copy()).scaled(ImgPreview->size(), Qt::KeepAspectRatio,
                                                                 Qt::SmoothTransformation));
}

void TcapturePsForm::Convertit() {
  if (conversion_) return;  // one at a time ("Traiter" is disabled meanwhile)
  int debut = PreviewTB->SelStart(), fin = PreviewTB->SelEnd();
  // The marks may be set in either order: a start of 40 and an end of 10 select 10 to 40.
  if (fin < debut) std::swap(debut, fin);
  if (fin == debut) {
    AfficheErreur(MsgSelectionVide);
    return;
  }
  AVConverter->InputFiles = {nomFichierCapture};
  std::filesystem::path sortie(nomFichierTraitement);
  if (profileList->ProfileCount() > 0) {
    profileList->Profiles(0)->ApplyProfile(*AVConverter);
    // The name follows the preset's extension: "vexmetra.avi" with ".mpg" becomes "vexmetra.mpg".
    // Repeating this on a later run leaves the name unchanged.
    sortie.replace_extension(profileList->Profiles(0)->GetExtension());
  } else {
    sortie.replace_extension(".avi");
  }
  // Stored back in the member because OnComplete opens the file by that name.
  nomFichierTraitement = sortie.string();
  std::error_code ec;
  std::filesystem::remove(nomFichierTraitement, ec);
  AVConverter->ConvertOptions().StartTime = static_cast<int64_t>(debut) * dureeImageInt;
  // A length, not an end time. Marks 10 and 40 at 40000 microseconds a frame give a start of
  // 400000 and a length of 1200000.
  AVConverter->ConvertOptions().RecordingTime = static_cast<int64_t>(fin - debut) * dureeImageInt;
  // the converter counts in percent, whatever scale the capture gave the bar
  ProgressBar->setRange(0, 100);
  ProgressBar->setValue(0);
  ProgressBar->show();
  AVConverter->OutputFiles = {nomFichierTraitement};
  if (std::find(crees_.begin(), crees_.end(), nomFichierTraitement) == crees_.end())
    crees_.push_back(nomFichierTraitement);
  ConvertBtn->setEnabled(false);  // until completion or error
  // the end of the previous conversion is delivered just before its thread has quite finished
  AVConverter->WaitFor();
  // Raised before the start, so that a callback clearing it cannot come first.
  conversion_ = true;
  if (!AVConverter->Convert()) {
    // A refused start is undone here, without counting on a callback to free the button.
    conversion_ = false;
    ConvertBtn->setEnabled(true);
    AfficheErreur(MsgErreurTraitement + AVConverter->LastErrorMessage());
  }
}

// Switches the page together with the controls that belong to it. Live mode enables the capture
// button even without a camera, so callers with none must disable it afterwards.
void TcapturePsForm::ModeVisualisation(bool live) {
  VisuPC->setCurrentWidget(live ? PreviewTS : TraitementTS);
  PreviewTB->setEnabled(!live);
  ConvertBtn->setEnabled(!live);
  PreviewBtn->setEnabled(!live);
  StartStopButton->setEnabled(live);
}

void TcapturePsForm::CaptionDuree() {
  DureeGB->setTitle(TmaxCB->isChecked() ? QString::fromStdString(std::string(MsgDureeImposee) + " (" +
                                                                  Nombre(TimeTB->value()) + " s )")
                                        : QString(MsgDureeImposee));
}

void TcapturePsForm::Reglages() {
  if (!camera_) return;
  const std::vector<v4l2::TcontroleVideo> controles = camera_->Controles();
  if (controles.empty()) {
    AfficheErreur(MsgPasDeReglages);
    return;
  }
  QDialog d(this);
  d.setWindowTitle("Réglages");
  auto* f = new QFormLayout(&d);
  for (const v4l2::TcontroleVideo& c : controles) {
    // The default is what the widget shows if the read below leaves v alone.
    int32_t v = c.defaut;
    camera_->LitControle(c.id, v);
    QWidget* w = nullptr;
    const uint32_t id = c.id;
    switch (c.genre) {
      case v4l2::TgenreControle::Entier: {
        auto* s = new QSlider(Qt::Horizontal, &d);
        s->setRange(c.mini, c.maxi);
        // A step of 0 reported by the device is raised to 1.
        s->setSingleStep(std::max(1, c.pas));
        // Set before the connection, so opening the dialog writes nothing to the camera.
        s->setValue(v);
        connect(s, &QSlider::valueChanged, &d, [this, id](int x) { camera_->EcritControle(id, x); });
        w = s;
        break;
      }
      case v4l2::TgenreControle::Booleen: {
        auto* b = new QCheckBox(&d);
        b->setChecked(v != 0);
        connect(b, &QCheckBox::toggled, &d, [this, id](bool x) { camera_->EcritControle(id, x ? 1 : 0); });
        w = b;
        break;
      }
      case v4l2::TgenreControle::Menu:
      case v4l2::TgenreControle::MenuEntier: {
        auto* cb = new QComboBox(&d);
        for (const v4l2::TentreeMenu& m : c.menu) {
          // The value travels with the row because menu values need not match row numbers: values
          // 0, 2 and 3 occupy rows 0, 1 and 2.
          cb->addItem(QString::fromStdString(m.nom), QVariant::fromValue<qlonglong>(m.valeur));
          if (m.valeur == v) cb->setCurrentIndex(cb->count() - 1);
        }
        connect(cb, &QComboBox::activated, &d,
                [this, id, cb](int i) { camera_->EcritControle(id, static_cast<int32_t>(cb->itemData(i).toLongLong())); });
        w = cb;
        break;
      }
      // Continues the outer loop, so a control of another kind gets no row.
      default: continue;
    }
    w->setEnabled(!c.inactif);
    f->addRow(QString::fromStdString(c.nom), w);
  }
  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Close, &d);
  // Close has the reject role, so its click arrives as rejected.
  connect(boutons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
  f->addRow(boutons);
  // Changes reach the camera as they are made and closing does not undo them. The lambdas use
  // camera_, which must stay open until the dialog ends.
  ExecuteDialogue(d);
}

void TcapturePsForm::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  OuvreWebcam();
}

// Releases the device but keeps the files, which the destructor deletes. A conversion under way is
// not stopped here.
void TcapturePsForm::closeEvent(QCloseEvent* e) {
  // a capture in progress stops with its reader and its clock
  FermeCamera();
  StartStopButton->setText("Capturer");
  camera_.reset();
  FProbe->SetActive(false);
  e->accept();
}

void TcapturePsForm::EffaceFichiers() {
  std::error_code ec;
  for (const std::string& f : crees_) std::filesystem::remove(f, ec);
  // remove deletes a directory only when it is empty, so a folder holding any other file stays.
  // Failures are ignored, as this runs from the destructor.
  if (dossier_.isValid()) std::filesystem::remove(dossier_.path().toStdString(), ec);
}
