#pragma once
// The webcam capture window: a camera and one of its formats, the live picture, a clip captured into an AVI file
// (a fixed duration or until "Stop", a minute at most), browsed frame by frame, a stretch of it re-encoded in the
// background and handed to the video window through its host port.
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/v4l2/CameraV4l2.h"
#include "video/capture/LecteurCapture.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;
class QStackedWidget;
class QStatusBar;
class QTimer;
class TAVConverter;
class TAVProbe;
class TAVProfileList;
class TTrackBarVideo;

// The input that streams device chemin in a format (fourcc, size): libavdevice's "video4linux2" unless a test set
// another (nullptr puts it back).
using TfabriqueEntree = std::function<TentreeCapture(const std::string& chemin, uint32_t fourcc, int largeur,
                                                     int hauteur)>;
void DefinitEntreeCapture(TfabriqueEntree f);
TentreeCapture EntreeV4l2(const std::string& chemin, uint32_t fourcc, int largeur, int hauteur);

// One row of the formats list: a format and a frame size of the device.
struct TformatCapture {
  uint32_t fourcc = 0;
  int largeur = 0, hauteur = 0, bits = 24;
};
// The rows "W X H, b bits" of the device's formats, equal consecutive rows merged (a row maps to the first).
std::vector<std::pair<std::string, TformatCapture>> LignesFormats(const std::vector<v4l2::TformatVideo>& formats);

// The live picture, scaled into the widget. The reader's thread drops each picture in a one-place box that the next
// paint empties: a picture not yet painted is replaced, never queued, so what is painted is the newest one decoded.
class TimageDirecte : public QWidget {
public:
  explicit TimageDirecte(QWidget* parent) : QWidget(parent) {}
  // From any thread.
  void Depose(const QImage& image);
  // Empties the box and the picture (black).
  void Efface();
  // The newest picture, painted or not.
  QImage Image();
  // The picture painted last.
  const QImage& Peinte() const { return image_; }

protected:
  void paintEvent(QPaintEvent*) override;

private:
  std::mutex verrou_;
  QImage boite_;
  bool demande_ = false;  // a repaint is on its way
  QImage image_;
};

class TcapturePsForm : public QWidget {
public:
  explicit TcapturePsForm(QWidget* parent = nullptr);
  ~TcapturePsForm() override;

  QComboBox *WebcamList, *VideoFormatsCB;
  QStackedWidget* VisuPC;
  QWidget *PreviewTS, *TraitementTS;
  TimageDirecte* VideoWindow;
  QLabel* ImgPreview;
  QGroupBox* DureeGB;
  QSlider* TimeTB;
  QCheckBox* TmaxCB;
  QPushButton *StartStopButton, *ChercheBtn, *PreviewBtn, *ReglagesBtn, *DebutBtn, *FinBtn, *ConvertBtn;
  TTrackBarVideo* PreviewTB;
  QProgressBar* ProgressBar;
  QStatusBar* StatusBar;
  QTimer* TimerStop;

  const std::string& NomFichierCapture() const { return nomFichierCapture; }
  const std::string& NomFichierTraitement() const { return nomFichierTraitement; }
  int64_t DureeImage() const { return dureeImageInt; }
  TAVConverter& Convertisseur() { return *AVConverter; }
  // The reader of the open camera (tests read its packet count).
  const TlecteurCapture& Lecteur() const { return lecteur_; }

  void ChercheWebcams();
  void OuvreWebcam();
  void DebutCapture();
  void FinCapture();
  void TimerStopTimer();
  void Convertit();

protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

private:
  void ModeVisualisation(bool live);
  void AfficheImage();
  void CaptionDuree();
  void Reglages();
  void FermeCamera();
  void EffaceFichiers();

  std::unique_ptr<TAVProbe> FProbe;
  std::unique_ptr<TAVProfileList> profileList;
  std::unique_ptr<TAVConverter> AVConverter;
  std::unique_ptr<v4l2::ICamera> camera_;
  std::vector<v4l2::TperipheriqueVideo> peripheriques_;
  std::vector<TformatCapture> indexFormat;
  TlecteurCapture lecteur_;
  QTemporaryDir dossier_;
  std::string nomFichierCapture, nomFichierTraitement;
  std::vector<std::string> crees_;  // the files this window made
  int64_t dureeImageInt = 0;
  int64_t positionZero = 0;
  bool parProgramme_ = false;
  bool capture_ = false;
  bool conversion_ = false;
};
