/*
 * Builds the video measuring window and runs it from the opening of a file to its close.
 * OuvreFichier resets the state, InitVideo opens one of two decoders and sets the sizes and the
 * track bar's range, then TimerPlayVideo fills the frame cache in short slices until
 * WMFinConversion hands the controls back. From then on the bar's value is the current frame:
 * buttons and timers move it, and TrackBarChange loads the cached file or decodes the frame. tag_
 * mutes that path during openings and the cache pass, and BorneSelect tells which mode is running.
 */
#include "video/ui/FormeVideo.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStorageInfo>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "base/Reglages.h"
#include "base/Services.h"
#include "platform/BoiteCouleur.h"
#include "platform/CouleursQt.h"
#include "platform/Images.h"
#include "platform/TexteQt.h"
#include "text/Dossiers.h"
#include "video/av/AVPreview.h"
#include "video/av/AVProbe.h"
#include "video/av/Rotation.h"
#include "video/ports/HoteVideo.h"
#include "video/ui/CacheBMP.h"
#include "loupe/Loupe.h"
#include "video/ui/MessagesVideo.h"

namespace {
// The parent owns the button, so no caller deletes it.
QToolButton* Bouton(QWidget* parent, const char* nom, const QString& texte, const QString& aide) {
  auto* b = new QToolButton(parent);
  b->setObjectName(nom);
  b->setText(texte);
  b->setToolTip(aide);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return b;
}

QLabel* Etiquette(QWidget* parent, const char* nom, const QString& texte = {}) {
  auto* l = new QLabel(texte, parent);
  l->setObjectName(nom);
  return l;
}

// seconds written fixed with 3 decimals and the user's decimal separator
std::string Fixe3(double x) {
  // to_chars ignores the locale and writes a dot, swapped below for the user's separator: 1.24
  // gives 1.240, or 1,240 with a comma. NaN and the infinities are written as 0.000.
  char t[64];
  auto r = std::to_chars(t, t + sizeof t, std::isfinite(x) ? x : 0.0, std::chars_format::fixed, 3);
  // to_chars adds no final null, so the length comes from r.ptr.
  std::string s(t, r.ptr);
  for (char& c : s)
    if (c == '.') c = reglages().SeparateurDecimal;
  return s;
}
}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// track bar and picture

TTrackBarVideo::TTrackBarVideo(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
  setTickPosition(QSlider::NoTicks);
  setMinimumHeight(32);
}

// The bound is stored as given, neither clamped to the range nor ordered against the other one;
// paintEvent copes with a reversed pair.
void TTrackBarVideo::SetSelStart(int v) {
  selStart_ = v;
  update();
}

void TTrackBarVideo::SetSelEnd(int v) {
  selEnd_ = v;
  update();
}

void TTrackBarVideo::paintEvent(QPaintEvent* e) {
  QSlider::paintEvent(e);
  // An empty range would divide by zero in x below, and a reversed selection has nothing to paint.
  if (maximum() <= minimum() || selEnd_ < selStart_) return;
  QPainter p(this);
  const int marge = 8;
  const double l = width() - 2 * marge;
  // Maps a value onto the width less 8 pixels a side: with a width of 216 and a range of 0 to 100,
  // value 50 lands at 8 + 200 * 50 / 100 = 108. l is a double, so the division keeps its fraction.
  auto x = [&](int v) { return marge + l * (v - minimum()) / (maximum() - minimum()); };
  // The minimum of 2 pixels keeps a selection of a single frame visible.
  p.fillRect(QRectF(x(selStart_), height() - 6, std::max(2.0, x(selEnd_) - x(selStart_)), 4), QColor(0, 120, 215));
}

// With tracking on, deplace also hears of moves made with no button down.
TImageVideo::TImageVideo(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

void TImageVideo::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  // The picture is stretched over the whole widget; its proportions hold because CalculeZoom sizes
  // the widget from the picture.
  if (!image.isNull()) p.drawImage(rect(), image);
}

void TImageVideo::mousePressEvent(QMouseEvent* e) {
  // Calling an empty std::function throws, so a handler nobody has set is skipped, here and in the
  // events below.
  if (appui) appui(*e);
}
void TImageVideo::mouseMoveEvent(QMouseEvent* e) {
  if (deplace) deplace(*e);
}
void TImageVideo::mouseReleaseEvent(QMouseEvent* e) {
  if (relache) relache(*e);
}
void TImageVideo::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
  if (sortie) sortie();
}

// ---------------------------------------------------------------------------------------------------------------
// creation

TffmpegForm::TffmpegForm(QWidget* parent) : QWidget(parent) {
  setObjectName("ffmpegForm");
  auto* principal = new QVBoxLayout(this);
  principal->setContentsMargins(2, 2, 2, 2);
  principal->setSpacing(2);

  auto* haut = new QHBoxLayout;
  RewindBtn = Bouton(this, "RewindBtn", "<<", "Rembobiner");
  PlayBtn = Bouton(this, "PlayBtn", ">", "Jouer");
  StopBtn = Bouton(this, "StopBtn", "[]", "Stop");
  PrecedentBtn = Bouton(this, "PrecedentBtn", "<|", "Recul d'une image");
  SuivantBtn = Bouton(this, "SuivantBtn", "|>", "Avance d'une image");
  TempsLabel = Etiquette(this, "TempsLabel");
  rotateMoinsBtn = Bouton(this, "rotateMoinsBtn", "↺", "Rotation à gauche de 90°");
  RotatePlusBtn = Bouton(this, "RotatePlusBtn", "↻", "Rotation à droite de 90°");
  auto* groupe = new QGroupBox("Méthode", this);
  groupe->setObjectName("MethodeRG");
  groupe->setToolTip(qs(MsgAideMethode));
  auto* g = new QHBoxLayout(groupe);
  g->setContentsMargins(4, 0, 4, 0);
  // Radio buttons with the same parent exclude each other, so reading Methode2 alone is enough to
  // know the choice.
  Methode1 = new QRadioButton("1", groupe);
  Methode2 = new QRadioButton("2", groupe);
  g->addWidget(Methode1);
  g->addWidget(Methode2);
  MethodeRG = groupe;
  for (QWidget* w : std::initializer_list<QWidget*>{RewindBtn, PlayBtn, StopBtn, PrecedentBtn, SuivantBtn, TempsLabel,
                                                    rotateMoinsBtn, RotatePlusBtn, MethodeRG})
    haut->addWidget(w);
  haut->addStretch();
  principal->addLayout(haut);

  ToolBarBoutons = new QWidget(this);
  ToolBarBoutons->setObjectName("ToolBarBoutons");
  auto* tb = new QHBoxLayout(ToolBarBoutons);
  tb->setContentsMargins(0, 0, 0, 0);
  CaptureBtn = Bouton(ToolBarBoutons, "CaptureBtn", "Webcam", "Webcam");
  OpenBtn = Bouton(ToolBarBoutons, "OpenBtn", "Ouvrir", "Ouvrir");
  NimagesSE = new QSpinBox(ToolBarBoutons);
  NimagesSE->setObjectName("NimagesSE");
  NimagesSE->setRange(1, 60);
  NimagesSE->setToolTip("Prendre une image sur N");
  IncertitudeSE = new QSpinBox(ToolBarBoutons);
  IncertitudeSE->setObjectName("IncertitudeSE");
  IncertitudeSE->setRange(1, 8);
  IncertitudeSE->setToolTip("Incertitude en pixels (0 si pas d'incertitude)");
  ExitBtn = Bouton(ToolBarBoutons, "ExitBtn", "&Quitter", "Quitter");
  tb->addWidget(CaptureBtn);
  tb->addWidget(OpenBtn);
  tb->addWidget(NimagesSE);
  tb->addWidget(new QLabel("Incertitude ", ToolBarBoutons));
  tb->addWidget(IncertitudeSE);
  tb->addStretch();
  tb->addWidget(ExitBtn);
  principal->addWidget(ToolBarBoutons);

  auto* param = new QHBoxLayout;
  LabelFPS = Etiquette(this, "LabelFPS");
  LabelAttente = Etiquette(this, "LabelAttente");
  LabelAttente->setStyleSheet("color: red");
  RalentiTB = new QSlider(Qt::Horizontal, this);
  RalentiTB->setObjectName("RalentiTB");
  // The minimum of 1 matters, because the play timer's interval is 1000 / value ms: 1 gives 1000
  // ms, the starting 10 gives 100 ms and 30 gives 33 ms.
  RalentiTB->setRange(1, 30);
  RalentiTB->setValue(10);
  RalentiTB->setToolTip("Ralenti");
  RalentiTB->setMaximumWidth(160);
  param->addWidget(LabelFPS);
  param->addWidget(LabelAttente);
  param->addStretch();
  param->addWidget(new QLabel("Vitesse", this));
  param->addWidget(RalentiTB);
  principal->addLayout(param);
  auto* mesure = new QWidget(this);
  mesure->setObjectName("PanelMesure");
  principal->addWidget(mesure);

  GridSplitter = new QSplitter(Qt::Horizontal, this);
  GridSplitter->setObjectName("GridSplitter");
  GridSplitter->setToolTip("Déplacer pour changer la taille du tableau");
  PanelVideo = new QWidget(GridSplitter);
  PanelVideo->setObjectName("PanelVideo");
  auto* pv = new QVBoxLayout(PanelVideo);
  pv->setContentsMargins(0, 0, 0, 0);
  pv->setSpacing(0);
  ImgPreview = new TImageVideo(PanelVideo);
  ImgPreview->setObjectName("ImgPreview");
  pv->addWidget(ImgPreview, 1, Qt::AlignCenter);
  auto* bas = new QHBoxLayout;
  DebutBtn = Bouton(PanelVideo, "DebutBtn", "[", "Début de la chronophotographie");
  FinBtn = Bouton(PanelVideo, "FinBtn", "]", "Fin de la chronophotographie");
  TrackBar = new TTrackBarVideo(PanelVideo);
  TrackBar->setObjectName("TrackBar");
  bas->addWidget(DebutBtn);
  bas->addWidget(TrackBar, 1);
  bas->addWidget(FinBtn);
  pv->addLayout(bas);
  GridPanel = new QWidget(GridSplitter);
  GridPanel->setObjectName("GridPanel");
  GridPanel->setMinimumWidth(50);
  auto* gp = new QVBoxLayout(GridPanel);
  gp->setContentsMargins(0, 0, 0, 0);
  Grid = new QTableWidget(1, 3, GridPanel);
  Grid->setObjectName("Grid");
  Grid->setHorizontalHeaderLabels({"t(s)", "", ""});
  Grid->verticalHeader()->hide();
  for (int c = 0; c < 3; ++c) Grid->setColumnWidth(c, 50);
  gp->addWidget(Grid);
  // The video goes in first: it is index 0, the pane that takes the extra width, and resizeEvent
  // lists its sizes in the same order.
  GridSplitter->addWidget(PanelVideo);
  GridSplitter->addWidget(GridPanel);
  GridSplitter->setStretchFactor(0, 1);
  principal->addWidget(GridSplitter, 1);

  auto* status = new QHBoxLayout;
  const int largeurs[3] = {100, 100, 50};
  for (int i = 0; i < 3; ++i) {
    Status[static_cast<size_t>(i)] = Etiquette(this, "Status");
    Status[static_cast<size_t>(i)]->setFixedWidth(largeurs[i]);
    status->addWidget(Status[static_cast<size_t>(i)]);
  }
  status->addStretch();
  principal->addLayout(status);

  TimerPlayVideo = new QTimer(this);
  TimerPlayVideo->setInterval(10);
  // Single shot, and started again by TimerPlayVideoTimer while frames remain: the window gets 10
  // ms to handle events between two slices, however long a slice takes.
  TimerPlayVideo->setSingleShot(true);
  TimerPlayImages = new QTimer(this);
  TimerChrono = new QTimer(this);
  TimerChrono->setInterval(100);
  TimerMove = new QTimer(this);
  TimerMove->setInterval(200);
  TimerMove->setSingleShot(true);

  connect(TimerPlayVideo, &QTimer::timeout, this, [this] { TimerPlayVideoTimer(); });
  connect(TimerPlayImages, &QTimer::timeout, this, [this] { TimerPlayImagesTimer(); });
  // Tracking advances by the same path as a click on SuivantBtn, so the step of NimagesSE and the
  // stop at SelEnd hold for both.
  connect(TimerChrono, &QTimer::timeout, this, [this] { SuivantBtnClick(); });
  // valueChanged fires only when the value really changes; code that must refresh the picture at
  // an unchanged position calls TrackBarChange itself.
  connect(TrackBar, &QSlider::valueChanged, this, [this] { TrackBarChange(); });
  connect(RewindBtn, &QToolButton::clicked, this, [this] { RewindBtnClick(); });
  connect(PlayBtn, &QToolButton::clicked, this, [this] { PlayBtnClick(); });
  connect(StopBtn, &QToolButton::clicked, this, [this] { StopBtnClick(); });
  connect(PrecedentBtn, &QToolButton::clicked, this, [this] { PrecedentBtnClick(); });
  connect(SuivantBtn, &QToolButton::clicked, this, [this] { SuivantBtnClick(); });
  connect(DebutBtn, &QToolButton::clicked, this, [this] { DebutBtnClick(); });
  connect(FinBtn, &QToolButton::clicked, this, [this] { FinBtnClick(); });
  connect(rotateMoinsBtn, &QToolButton::clicked, this, [this] { rotateMoinsBtnClick(-1); });
  connect(RotatePlusBtn, &QToolButton::clicked, this, [this] { rotateMoinsBtnClick(1); });
  connect(OpenBtn, &QToolButton::clicked, this, [this] { OpenFileBtnClick(); });
  connect(CaptureBtn, &QToolButton::clicked, this, [] { hoteVideo().OuvreCapture(); });
  connect(ExitBtn, &QToolButton::clicked, this, [this] { close(); });

  // The panel's controls come first, since FormCreate loads the measurement settings and updates
  // the measurement buttons.
  CreeControlesMesure(mesure);
  FormCreate();
}

// The timers stop and the decoders are reset before the writer and the folder go. The writer must
// go before the folder, as it writes into it.
TffmpegForm::~TffmpegForm() {
  TimerPlayVideo->stop();
  TimerPlayImages->stop();
  Deactive();
  // no thread outlives the window, and the folder goes with it: nothing else is deleted
  ecrivain_.reset();
  cache_.reset();
}

void TffmpegForm::FormCreate() {
  nomFichier.clear();
  LabelFPS->clear();
  TempsLabel->clear();
  LabelAttente->clear();
  methode = mPreview;
  APreview = std::make_unique<TAVPreview>();
  FProbe = std::make_unique<TAVProbe>();
  // reglages is here the window's own member, written back in closeEvent; Fixe3 calls a free
  // function of the same name.
  reglages = LitReglagesAVI();
  dossiers().RepertoireVideo = reglages.Repertoire;
  (reglages.Methode == 1 ? Methode2 : Methode1)->setChecked(true);
  IncertitudeSE->setValue(reglages.PixelIncert);
  LitReglagesMesure();
  setWindowTitle(qs(MsgTitreVideo));
  MajBoutons();
}

// ---------------------------------------------------------------------------------------------------------------
// opening

bool TffmpegForm::VideoActive() const {
  // A decoder not created yet counts as inactive, so this can be asked at any time.
  return (APreview && APreview->Active()) || (FProbe && FProbe->Active());
}

// Asks the decoder named by methode; 0 while it is inactive, which InitVideo takes as an
// unreadable video.
int TffmpegForm::NbImages() const {
  if (methode == mProbe) return FProbe->Active() ? FProbe->FrameCount() : 0;
  return APreview->Active() ? APreview->FrameCount() : 0;
}

// The decoders give microseconds: 1240000 becomes 1.24 s. A negative time is turned into 0.
double TffmpegForm::TempsImage(int k) const {
  int64_t t = methode == mProbe ? FProbe->FrameTime(k) : APreview->FrameTime(k);
  return t < 0 ? 0.0 : static_cast<double>(t) / 1e6;
}

// Resets both decoders, not just the current one, since the method may change from one video to
// the next.
void TffmpegForm::Deactive() {
  if (APreview) APreview->SetInputFile("");
  if (FProbe) {
    FProbe->SetActive(false);
    FProbe->SetFileName("");
  }
}

// Prepares a new folder for the next video; the writer drops its pending files before the old
// folder disappears under it. On failure cache_ stays null, which the rest of the window accepts:
// NomImage returns an empty path and frames are decoded when shown.
void TffmpegForm::EffaceFichiersTemp() {
  // the window's own folder, made for each video: only the files the window wrote go with it
  if (ecrivain_) ecrivain_->Abandonne();
  cache_.reset();
  imageCourante.clear();
  const std::string& temp = dossiers().RepertoireTemp;
  // Qt replaces XXXXXX with random characters, which makes the name unique.
  if (!temp.empty()) cache_ = std::make_unique<QTemporaryDir>(qs(temp + "/video-XXXXXX"));
  if (!cache_ || !cache_->isValid()) {
    cache_.reset();
    AfficheErreur(std::string(MsgTempProtege) + temp + std::string(MsgTempProtegeFin));
  }
}

std::string TffmpegForm::DossierCache() const { return cache_ ? cache_->path().toStdString() : std::string(); }

// The index is padded to three digits and grows beyond that: 7 gives test007.bmp and 1234 gives
// test1234.bmp. The limits are those of the track bar, so its range must be set before a name is
// asked for.
std::string TffmpegForm::NomImage(int index) const {
  if (!cache_ || index < TrackBar->minimum() || index > TrackBar->maximum()) return {};
  char n[16];
  auto r = std::to_chars(n, n + sizeof n, index);
  std::string chiffres(n, r.ptr);
  if (chiffres.size() < 3) chiffres.insert(0, 3 - chiffres.size(), '0');
  return DossierCache() + "/test" + chiffres + ".bmp";
}

void TffmpegForm::AttendFichiers() {
  if (ecrivain_) ecrivain_->Attend();
}

void TffmpegForm::SignaleEchec(const std::string& message) {
  // echec_ is non-null only while OuvreFichier runs InitVideo with a caller's string; otherwise
  // the message goes to a box.
  if (echec_) *echec_ = message;
  else AfficheErreur(message);
}

// The previous video is stopped and its state reset before the new one is read. On success this
// returns while the cache is still empty, and the frames come later from TimerPlayVideo. On
// failure the decoders are reset and the buttons follow.
bool TffmpegForm::OuvreFichier(const std::string& Anom, std::string* echec) {
  TimerPlayVideo->stop();
  TimerPlayImages->stop();
  TimerChrono->stop();
  Deactive();
  zoomBmp = 1;
  pasZoom = 1;
  rotation = 0;
  DureeImage = 0.04;
  // setRange can move the bar and so emit valueChanged; tag_ keeps TrackBarChange from acting on a
  // half-reset state.
  tag_ = true;
  TrackBar->SetSelStart(0);
  TrackBar->SetSelEnd(0);
  TrackBar->setRange(0, 0);
  tag_ = false;
  EffaceFichiersTemp();
  dossiers().RepertoireVideo = std::filesystem::path(Anom).parent_path().string();
  // read in place: a file of the same name in the temporary folder is never taken for it
  nomFichier = Anom;
  BorneSelect = bsNone;
  bool ok = false;
  echec_ = echec;
  try {
    ok = InitVideo();
  } catch (const std::exception&) {
    ok = false;
  }
  // The string belongs to the caller, so the pointer must not outlive this call; catching
  // std::exception above lets this line run even when a decoder throws one.
  echec_ = nullptr;
  if (!ok) {
    Deactive();
    MajBoutons();
    return false;
  }
  MajBoutons();
  LabelAttente->setText(qs(MsgInitialisation));
  // When the last index is above 900, the stepping buttons and the toolbar stay usable during the
  // long cache pass. For a shorter video they are disabled until WMFinConversion or StopBtnClick
  // enables them again.
  const bool grand = TrackBar->maximum() > 900;
  SuivantBtn->setEnabled(grand);
  PrecedentBtn->setEnabled(grand);
  RewindBtn->setEnabled(grand);
  ToolBarBoutons->setEnabled(grand);
  MethodeRG->setEnabled(false);
  StopBtn->setEnabled(true);
  // bsPlay marks the cache pass; Stop and WMFinConversion set the mode back to bsNone.
  BorneSelect = bsPlay;
  MajBoutonsMesure();
  // room for the whole cache, or the frames are decoded each time they are shown
  if (cache_) {
    // Three bytes per pixel at the decoded size, so the zoom is divided out: 1000 frames of 640 x
    // 480 need 3 * 640 * 480 * 1000 = 921.6 million bytes. Computing in double keeps long videos
    // from overflowing an int.
    const double besoin = 3.0 * (Largeur / zoomBmp) * (Hauteur / zoomBmp) * NbImages();
    if (static_cast<double>(QStorageInfo(cache_->path()).bytesAvailable()) < besoin) {
      AfficheErreur(std::string(MsgPlaceDisque));
      cache_.reset();
    }
  }
  TimerPlayVideo->start();
  return true;
}

// Opens the decoder chosen by the radio buttons and sets what depends on the video. The sizes stay
// in locals until the checks have passed. After that the order counts: the swap for the rotation,
// then CalculeZoom, then the reference points, which are expressed in zoomed pixels.
bool TffmpegForm::InitVideo() {
  imageCourante.clear();
  TempsLabel->clear();
  tag_ = true;
  methode = Methode2->isChecked() ? mProbe : mPreview;
  const std::string nomCourt = std::filesystem::path(nomFichier).filename().string();
  rotation = LitRotation(nomFichier);
  double cadence = 0;
  int largeur = 0, hauteur = 0;
  if (methode == mPreview) {
    APreview->SetInputFile(nomFichier);
    APreview->SetActive(true);
    if (APreview->Active()) {
      largeur = APreview->VideoWidth();
      hauteur = APreview->VideoHeight();
      cadence = APreview->VideoFrameRate();
      dureeSec = static_cast<float>(APreview->Duration());
    }
  } else {
    FProbe->SetFileName(nomFichier);
    FProbe->SetActive(true);
    if (FProbe->Active() && FProbe->HasVideo()) {
      largeur = FProbe->VideoWidth();
      hauteur = FProbe->VideoHeight();
      cadence = FProbe->VideoFrameRate();
      dureeSec = static_cast<float>(FProbe->Duration());
    }
  }
  tag_ = false;
  if (!VideoActive() || NbImages() <= 0 || largeur <= 0 || hauteur <= 0) {
    SignaleEchec(std::string(MsgVideoIllisible) + nomCourt);
    return false;
  }
  // a rate of 0 would give an infinite frame duration
  if (!(cadence > 0) || !std::isfinite(cadence)) {
    // Written as !(cadence > 0), the test also catches NaN, for which any comparison is false.
    SignaleEchec(std::string(MsgSansCadence) + nomCourt);
    return false;
  }
  Largeur = largeur;
  Hauteur = hauteur;
  DureeImage = 1 / cadence;
  // the frames are the video's own, counted by the decoders: a variable rate or a longer sound changes nothing
  tag_ = true;
  // Indexes start at 0, so 250 frames give a bar from 0 to 249, all of it selected. tag_ is set
  // because the sizes and the zoom are not ready for a display yet.
  TrackBar->setRange(0, NbImages() - 1);
  TrackBar->SetSelEnd(TrackBar->maximum());
  TrackBar->SetSelStart(0);
  TrackBar->setValue(0);
  tag_ = false;
  // A quarter turn either way exchanges the sides, a half turn does not. CalculeZoom must see the
  // sizes as displayed.
  if (rotation == 1 || rotation == -1) std::swap(Largeur, Hauteur);
  CalculeZoom();
  Reperes = {};
  signeY = altitudeCB->isChecked() ? -1 : 1;
  angleX = 0;
  Nmes = 0;
  const double L = Largeur, H = Hauteur;
  // In a 640 x 480 picture the origin is (320, 240), the scale goes from (160, 360) to (480, 360)
  // and the X handle is at (440, 240). The Y handle is 120 pixels below the origin, or above it
  // when signeY is -1, as y grows downwards.
  Reperes[0] = {L / 2, H / 2};
  Reperes[1] = {L / 4, 3 * H / 4};
  Reperes[2] = {3 * L / 4, 3 * H / 4};
  Reperes[3] = Reperes[0] + QPointF(H / 4, 0);
  Reperes[4] = Reperes[0] + QPointF(0, signeY * H / 4);
  LabelFPS->setText(QString("  %1 img/s ").arg(std::lround(1 / DureeImage)));
  tailleMarque = Largeur / 100;
  setWindowTitle(qs(std::string(MsgTitreVideo) + " [" + nomCourt + "]"));
  // Rows 0 and 1 are kept. takeItem hands the item over, so it is deleted here; an empty cell
  // gives null, which delete accepts.
  for (int r = 2; r < Grid->rowCount(); ++r)
    for (int c = 0; c < Grid->columnCount(); ++c) delete Grid->takeItem(r, c);
  if (ImgPreview->width() > LargeurAff + 32)
    GridPanel->setMaximumWidth(std::max(50, width() - LargeurAff - GridSplitter->handleWidth() - 32));
  return true;
}

// ---------------------------------------------------------------------------------------------------------------
// geometry and pictures

void TffmpegForm::CalculeZoom() {
  // Fits the picture into the panel in one of two ways. A small one is really enlarged: Largeur
  // and Hauteur, the working pixels, grow by zoomBmp, and pasZoom is 1. A large one keeps its
  // working size and only its display shrinks by pasZoom. Largeur and Hauteur must come in without
  // zoom, or it would be applied twice.
  zoomBmp = 1;
  if (Largeur <= 0 || Hauteur <= 0) return;
  const double a = static_cast<double>(PanelVideo->height() - TrackBar->height() - 4) / Hauteur;
  const double b = static_cast<double>(PanelVideo->width() - 4) / Largeur;
  // The smaller ratio makes both sides fit. A 320 x 240 video with 800 x 600 pixels free gives
  // 2.5, so the working size becomes 800 x 600. A 1920 x 1080 video with 960 x 540 free gives 0.5:
  // it is shown at 960 x 540 and its working size stays 1920 x 1080.
  pasZoom = static_cast<float>(std::min(a, b));
  if (pasZoom > 1) {
    zoomBmp = pasZoom;
    Hauteur = static_cast<int>(std::lround(Hauteur * zoomBmp));
    Largeur = static_cast<int>(std::lround(Largeur * zoomBmp));
    HauteurAff = Hauteur;
    LargeurAff = Largeur;
    pasZoom = 1;
  } else {
    HauteurAff = static_cast<int>(std::lround(Hauteur * pasZoom));
    LargeurAff = static_cast<int>(std::lround(Largeur * pasZoom));
  }
  // A panel smaller than its margins gives a ratio of zero or less; the widget still keeps one
  // pixel.
  ImgPreview->setFixedSize(std::max(LargeurAff, 1), std::max(HauteurAff, 1));
}

QImage TffmpegForm::ImageDecodeur() const {
  const TImageAV& b = methode == mProbe ? FProbe->Bitmap() : APreview->Bitmap();
  if (b.Width <= 0 || b.Height <= 0) return {};
  // This image borrows the decoder's pixels without copying them. The conversion below changes the
  // format and therefore makes a copy, which the caller can keep after the next seek.
  QImage vue(b.Pixels.data(), b.Width, b.Height, b.Stride(),
             b.BitCount == 32 ? QImage::Format_ARGB32 : QImage::Format_BGR888);
  // the cache holds 24-bit pictures whatever the method
  return vue.convertToFormat(QImage::Format_RGB888);
}

void TffmpegForm::MontreBitmapC() {
  // bitmapC must hold the frame as decoded: both steps change it in place, so a second call
  // without a reload would turn and enlarge it again. The overlay comes last, once the picture has
  // its working size.
  if (rotation != 0) TourneBitmap(bitmapC, rotation);
  if (zoomBmp > 1) RedimensionneBitmap(bitmapC, zoomBmp);
  TraceSurImage();
}

void TffmpegForm::ChargeImage(const std::string& chemin) {
  if (!VideoActive()) return;
  // The writer may still be busy with this very file, and reading it too early would give a
  // partial picture.
  AttendFichiers();
  QImage im(qs(chemin));
  // An unreadable file leaves bitmapC and imageCourante as they were.
  if (im.isNull()) return;
  bitmapC = im.convertToFormat(QImage::Format_RGB888);
  MontreBitmapC();
  imageCourante = chemin;
}

// Moves the bar without showing the frame, for the cache pass, which does its own display.
void TffmpegForm::PlaceTrackBar(int k) {
  tag_ = true;
  TrackBar->setValue(k);
  tag_ = false;
}

// A null image stands for any failure: no video open, a failed seek or a decoder without a
// picture.
QImage TffmpegForm::Decode(int k) {
  if (!VideoActive()) return {};
  const bool ok = methode == mProbe ? FProbe->SeekFrame(k) : APreview->SeekFrame(k);
  return ok ? ImageDecodeur() : QImage();
}

// Decodes for the cache pass: moves the bar and hands the decoder's pixels to the writer, but
// leaves bitmapC alone, so the caller must display the last frame itself. When it returns false,
// the bar and imageCourante are unchanged.
bool TffmpegForm::DecodeImage(int k) {
  if (!VideoActive()) return false;
  const bool ok = methode == mProbe ? FProbe->SeekFrame(k) : APreview->SeekFrame(k);
  const TImageAV& b = methode == mProbe ? FProbe->Bitmap() : APreview->Bitmap();
  if (!ok || b.Width <= 0 || b.Height <= 0) return false;
  if (k == 0) {
    // the axes in a colour that stands out on this video
    const QColor contraste = CouleurContraste(ImageDecodeur());
    // rgb() carries the alpha in its top byte and the mask drops it: 0xFFFF0000 is stored as
    // 0xFF0000.
    reglages.CouleurEchelle = static_cast<int>(contraste.rgb() & 0xFFFFFF);
    Couleur[0] = VersTColor(contraste);
    CouleurAxeCB->SelectionneCouleur(Couleur[0]);
  }
  PlaceTrackBar(k);
  // the file straight from the decoder's pixels, on the writer's thread; the picture for display is made only for
  // the frame shown
  const std::string nom = NomImage(k);
  if (!nom.empty()) {
    if (!ecrivain_) ecrivain_ = std::make_unique<TEcrivainCache>();
    ecrivain_->Ecrit(nom, b);
  }
  // Empty without a cache, which makes Reaffiche decode the frame instead of loading a file.
  imageCourante = nom;
  LabelAttente->setText(qs(std::string(MsgCreationImage) + std::to_string(k) + "/" +
                           std::to_string(TrackBar->maximum()) + " "));
  return true;
}

void TffmpegForm::DecodeImageCourante() {
  // Shows the frame under the bar when it has no file yet, and saves it, so a cache left
  // incomplete fills up as the user moves through the video.
  const int k = TrackBar->value();
  QImage im = Decode(k);
  if (im.isNull()) return;
  const std::string nom = NomImage(k);
  // Pending files are finished first, so that the writer and the save below never work on the same
  // file together.
  AttendFichiers();
  if (!nom.empty()) im.save(qs(nom), "BMP");
  imageCourante = nom;
  bitmapC = std::move(im);
  MontreBitmapC();
}

void TffmpegForm::Reaffiche() {
  // Starts again from the untouched frame, as MontreBitmapC requires, to apply the current
  // rotation and zoom.
  if (!imageCourante.empty()) ChargeImage(imageCourante);
  else DecodeImageCourante();
}

// ---------------------------------------------------------------------------------------------------------------
// the frame cache

void TffmpegForm::TimerPlayVideoTimer() {
  // One slice of the cache pass: decodes the next frames in order, displays the last one and
  // starts the timer again while frames remain. The time is checked before each frame, so with a
  // slice of 40 ms and 15 ms a frame, three are decoded, at 0, 15 and 30 ms.
  TimerPlayVideo->stop();
  if (!VideoActive()) return;
  QElapsedTimer duree;
  duree.start();
  int pos = TrackBar->value();
  bool montre = false;
  // Position 0 with no current picture means that nothing has been decoded yet.
  if (pos == 0 && imageCourante.empty()) {
    if (!DecodeImage(0)) {
      AfficheErreur(std::string(MsgVideoIllisible) + std::filesystem::path(nomFichier).filename().string());
      Deactive();
      MajBoutons();
      return;
    }
    montre = true;
  }
  // the first frame is shown alone, so the video appears at once; the pass goes on from the next tick
  const bool premiere = montre;
  bool coupe = false;
  // without a cache the frames are decoded when shown: no pass
  while (!premiere && cache_ && pos < TrackBar->maximum() && duree.elapsed() < trancheCacheMs) {
    if (!DecodeImage(pos + 1)) {
      coupe = true;
      // a file cut short: its frames stop at the last one read
      AfficheErreur(std::string(MsgVideoTronquee) + std::to_string(pos) + "e");
      // If frame 120 fails, pos is 119: the bar now ends there, the selection's end comes down if
      // it was beyond, and the test at the end of the function then takes the pass as finished.
      tag_ = true;
      TrackBar->setMaximum(pos);
      TrackBar->SetSelEnd(std::min(TrackBar->SelEnd(), pos));
      tag_ = false;
      break;
    }
    ++pos;
    montre = true;
  }
  if (montre) {
    // after a failed read the decoder's picture is not the last frame cached: its file is
    if (coupe && !imageCourante.empty()) {
      ChargeImage(imageCourante);
    } else {
      // After successful reads the decoder still holds the last frame, so no file has to be read
      // back.
      bitmapC = ImageDecodeur();
      MontreBitmapC();
    }
  }
  if (cache_ && pos < TrackBar->maximum()) {
    TimerPlayVideo->start();
  } else {
    // the cache is whole only once its last files are on disk; then the writer's threads and buffers go
    if (ecrivain_) {
      ecrivain_->Attend();
      ecrivain_->Abandonne();
    }
    // Queued, so it runs from the event loop after this tick has returned.
    QMetaObject::invokeMethod(this, [this] { WMFinConversion(); }, Qt::QueuedConnection);
  }
}

void TffmpegForm::WMFinConversion() {
  TimerPlayImages->stop();
  TimerPlayVideo->stop();
  TimerChrono->stop();
  LabelAttente->clear();
  // Back to frame 0, displayed through valueChanged or, when the bar is already there, by the
  // direct call.
  if (TrackBar->value() != 0) TrackBar->setValue(0);
  else TrackBarChange();
  for (QWidget* w : std::initializer_list<QWidget*>{StopBtn, MethodeRG, SuivantBtn, PrecedentBtn, RewindBtn,
                                                    ToolBarBoutons})
    w->setEnabled(true);
  BorneSelect = bsNone;
  MajBoutons();
}

// ---------------------------------------------------------------------------------------------------------------
// showing, stepping and playing

void TffmpegForm::TrackBarChange() {
  // Shows the frame at the bar's position, from its file if there is one and decoded otherwise,
  // then updates the stepping buttons and the time. While tracking, it ends with SuitCibles, once
  // the new frame is in place.
  if (tag_ || !VideoActive()) return;
  const int pos = TrackBar->value();
  const std::string nom = NomImage(pos);
  AttendFichiers();
  // With an error code, exists returns false on a failure instead of throwing, and the frame is
  // then decoded.
  std::error_code e;
  if (!nom.empty() && std::filesystem::exists(nom, e)) ChargeImage(nom);
  else DecodeImageCourante();
  // On the last frame there is nothing left to advance to, so playing, caching and tracking timers
  // all stop.
  if (pos >= TrackBar->maximum()) {
    TimerPlayImages->stop();
    TimerPlayVideo->stop();
    if (BorneSelect == bsPlay) BorneSelect = bsNone;
    TimerChrono->stop();
  }
  PrecedentBtn->setEnabled(pos > 0);
  SuivantBtn->setEnabled(pos < TrackBar->maximum());
  // The total is rounded up: at 1.24 s in a video of 9.2 s the label reads 1.240/10 s, with the
  // user's separator.
  TempsLabel->setText(qs(Fixe3(TempsImage(pos)) + "/" + std::to_string(static_cast<long>(std::ceil(dureeSec))) +
                         " s "));
  if (BorneSelect == bsChrono) SuitCibles();
}

void TffmpegForm::SuivantBtnClick() {
  // Below SelEnd the bar is certain to move, and it has to: both buttons are disabled here, and
  // TrackBarChange sets them again from the new position.
  if (!VideoActive() || TrackBar->value() >= TrackBar->SelEnd()) return;
  SuivantBtn->setEnabled(false);
  PrecedentBtn->setEnabled(false);
  // Measuring and tracking take one frame in NimagesSE, plain stepping goes frame by frame. At 98,
  // with a step of 5 and a selection ending at 100, the bar goes to 100.
  const int pas = BorneSelect == bsMesure || BorneSelect == bsChrono ? NimagesSE->value() : 1;
  // never beyond the selection's end
  TrackBar->setValue(std::min(TrackBar->value() + pas, TrackBar->SelEnd()));
}

void TffmpegForm::PrecedentBtnClick() {
  if (!VideoActive() || TrackBar->value() <= TrackBar->minimum()) return;
  SuivantBtn->setEnabled(false);
  PrecedentBtn->setEnabled(false);
  TrackBar->setValue(TrackBar->value() - 1);
}

void TffmpegForm::PlayBtnClick() {
  if (!VideoActive()) return;
  // Playback is the bar moved by a timer, so its frames go through TrackBarChange like any other
  // move.
  TrackBar->setValue(TrackBar->SelStart());
  TimerPlayImages->setInterval(1000 / RalentiTB->value());
  TimerPlayImages->start();
  StopBtn->setEnabled(true);
}

void TffmpegForm::TimerPlayImagesTimer() {
  if (TrackBar->value() < TrackBar->maximum()) TrackBar->setValue(TrackBar->value() + 1);
  else TimerPlayImages->stop();
  // Read again at each tick, so the speed slider acts during playback. On a timer just stopped
  // this only stores the interval and does not restart it.
  TimerPlayImages->setInterval(1000 / RalentiTB->value());
}

void TffmpegForm::RewindBtnClick() {
  TrackBar->setValue(TrackBar->SelStart());
  TimerPlayImages->stop();
  TimerPlayVideo->stop();
  TimerChrono->stop();
}

void TffmpegForm::StopBtnClick() {
  // a tracking ends without saving
  if (BorneSelect == bsChrono || BorneSelect == bsChronoInit) {
    MesureBtn->setChecked(false);
    ChronoPhotoBtn->setChecked(false);
    bitmapInit = QImage();
    bitmapFin = QImage();
    // Tracking must be off before the bar moves below, because TrackBarChange calls SuitCibles in
    // mode bsChrono.
    SetModeSouris(bsNone);
  }
  TimerPlayVideo->stop();
  if (BorneSelect == bsPlay) BorneSelect = bsNone;
  TimerPlayImages->stop();
  TimerChrono->stop();
  LabelAttente->clear();
  if (TrackBar->value() != 0) TrackBar->setValue(0);
  else TrackBarChange();
  for (QWidget* w : std::initializer_list<QWidget*>{StopBtn, SuivantBtn, PrecedentBtn, RewindBtn, ToolBarBoutons})
    w->setEnabled(true);
  MethodeRG->setEnabled(true);
  BorneSelect = bsNone;
  MajBoutons();
}

void TffmpegForm::DebutBtnClick() { TrackBar->SetSelStart(TrackBar->value()); }

void TffmpegForm::FinBtnClick() { TrackBar->SetSelEnd(TrackBar->value()); }

void TffmpegForm::rotateMoinsBtnClick(int t) {
  // rotation counts quarter turns, positive to the right, and is kept within -2 to 2: one more
  // right turn from 2 gives 3 - 4 = -1, the same orientation.
  rotation += t;
  if (rotation > 2) rotation -= 4;
  if (rotation < -2) rotation += 4;
  // The old zoom is divided out before the swap, since CalculeZoom expects sizes without zoom.
  Hauteur = static_cast<int>(std::lround(Hauteur / zoomBmp));
  Largeur = static_cast<int>(std::lround(Largeur / zoomBmp));
  std::swap(Largeur, Hauteur);
  const double z = zoomBmp;
  CalculeZoom();
  // The points are in zoomed pixels, so they are turned with the picture and scaled by new zoom
  // over old. Largeur and Hauteur are already the new sizes: for a 640 x 480 video turned right
  // with a = 1, Largeur is 480 and the point (100, 50) goes to (480 - 50, 100) = (430, 100).
  const double a = zoomBmp / z;
  for (QPointF& p : Reperes)
    p = t == 1 ? QPointF(Largeur - a * p.y(), a * p.x()) : QPointF(a * p.y(), Hauteur - a * p.x());
  // The cached files hold unturned frames, so they stay valid; the current one is loaded again and
  // turned by the new rotation.
  TrackBarChange();
}

void TffmpegForm::OpenFileBtnClick() {
  QFileDialog d(this);
  d.setNameFilters(qs(MsgFiltreOuvrir).split(";;"));
  d.setDefaultSuffix("avi");
  d.setFileMode(QFileDialog::ExistingFile);
  d.setDirectory(qs(dossiers().RepertoireVideo));
  const QStringList filtres = d.nameFilters();
  // FilterIndex counts from 1 and comes from saved settings, so it is checked against the list
  // before use.
  if (reglages.FilterIndex >= 1 && reglages.FilterIndex <= filtres.size())
    d.selectNameFilter(filtres[reglages.FilterIndex - 1]);
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
  // A filter missing from the list gives -1 + 1 = 0, a value the test above ignores at the next
  // opening.
  reglages.FilterIndex = static_cast<int>(filtres.indexOf(d.selectedNameFilter())) + 1;
  OuvreFichier(d.selectedFiles().front().toStdString());
}

void TffmpegForm::MajBoutons() {
  // StopBtn, MethodeRG and ToolBarBoutons are not handled here: opening, Stop and the end of the
  // cache pass set them.
  const bool actif = VideoActive();
  for (QWidget* w : std::initializer_list<QWidget*>{PlayBtn, RewindBtn, PrecedentBtn, SuivantBtn, DebutBtn, FinBtn,
                                                    rotateMoinsBtn, RotatePlusBtn})
    w->setEnabled(actif);
  MajBoutonsMesure();
}

// ---------------------------------------------------------------------------------------------------------------
// window events

void TffmpegForm::closeEvent(QCloseEvent* e) {
  // The settings are collected from the controls before they are written. Methode is 1 for mProbe
  // and 0 for mPreview, as FormCreate reads it back.
  reglages.Repertoire = dossiers().RepertoireVideo;
  reglages.Methode = Methode2->isChecked() ? 1 : 0;
  reglages.PixelIncert = IncertitudeSE->value();
  EcritReglagesMesure();
  EcritReglagesAVI(reglages);
  // The timers stop before the writer, as a later tick could hand it new files.
  TimerPlayVideo->stop();
  TimerPlayImages->stop();
  TimerMove->stop();
  TimerChrono->stop();
  // the pass ends with the window: the file being written is finished, the others dropped, the thread stopped
  if (ecrivain_) ecrivain_->Abandonne();
  LabelAttente->clear();
  CacheLoupe();
  // the magnifier goes with the window that used it; the next user makes a new one
  TLoupeForm::Libere();
  e->accept();
}

void TffmpegForm::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // A grid wider than a third of the window is brought back to that share: at 900 pixels the panes
  // get 600 and 300.
  if (GridPanel->width() > width() / 3) GridSplitter->setSizes({width() - width() / 3, width() / 3});
}
