// The capture window on a fake camera: the devices and formats of the V4L2 layer's fake source, the frames of a
// lavfi double (testsrc2 with the test videos' block code, encoded to MJPEG as a UVC camera sends them); files
// checked with ffprobe and ffmpeg.
#include <gtest/gtest.h>
#include <linux/videodev2.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "OutilsVideo.h"
#include "base/Services.h"
#include "platform/Dialogues.h"
#include "platform/v4l2/FauxCamera.h"
#include "platform/v4l2/MessagesV4l2.h"
#include "video/capture/FormeCapture.h"
#include "video/capture/MessagesCapture.h"
#include "video/conv/AVConverter.h"
#include "video/ports/HoteVideo.h"
#include "video/ui/FormeVideo.h"

namespace {

// The double's graph: 640x480 at 25 frame/s unless said, the frame number in blocks along the top edge, at the
// test's pace.
std::string Graphe(double vitesse, const std::string& duree = "", int cadence = 25) {
  std::string g = "testsrc2=size=640x480:rate=" + std::to_string(cadence) +
                  (duree.empty() ? "" : ":duration=" + duree) +
                  ",format=yuv420p,drawbox=x=0:y=0:w=640:h=24:color=black:t=fill";
  for (int b = 0; b < 10; ++b)
    g += ",drawbox=x=" + std::to_string(4 + 23 * b) + ":y=4:w=16:h=16:color=white:t=fill:enable='mod(floor(n/" +
         std::to_string(1 << b) + "),2)'";
  return g + ",format=yuvj420p,realtime=speed=" + std::to_string(vitesse);
}

struct Banc {
  v4l2::TsourceFactice source;
  TDialoguesMemoire dialogues;
  TServicePose<IDialogues> pose{services().dialogues, &dialogues};
  THoteVideoMemoire hote;
  double vitesse = 1;
  std::string duree;
  int cadence = 25;
  std::vector<std::string> ouverts;  // devices streamed, in order
  Banc() {
    auto a = v4l2::TsourceFactice::Exemple("/dev/video0", "Caméra A");
    auto b = v4l2::TsourceFactice::Exemple("/dev/video2", "Caméra B");
    // the same size and bit count offered twice in a row: one row
    b.formats.insert(b.formats.begin(), {V4L2_PIX_FMT_JPEG, "JFIF JPEG", true, 24, {{640, 480, {30}}}});
    b.formats.push_back({V4L2_PIX_FMT_H264, "H.264", true, 24, {{1280, 720, {30}}}});
    source.peripheriques = {a, b};
    v4l2::DefinitSourceCameras(&source);
    DefinitHoteVideo(&hote);
    DefinitEntreeCapture([this](const std::string& chemin, uint32_t, int, int) {
      ouverts.push_back(chemin);
      TentreeCapture e;
      e.format = "lavfi";
      e.url = Graphe(vitesse, duree, cadence);
      e.encodeMjpeg = true;
      return e;
    });
  }
  ~Banc() {
    DefinitEntreeCapture(nullptr);
    DefinitHoteVideo(nullptr);
    v4l2::DefinitSourceCameras(nullptr);
  }
};

std::vector<std::string> Textes(QComboBox* c) {
  std::vector<std::string> r;
  for (int i = 0; i < c->count(); ++i) r.push_back(c->itemText(i).toStdString());
  return r;
}

std::string Champ(const std::string& fichier, const std::string& champ, bool compte = false) {
  std::vector<std::string> a = {"ffprobe", "-v", "error", "-select_streams", "v:0"};
  if (compte) a.push_back("-count_frames");
  for (const char* x : {"-show_entries"}) a.push_back(x);
  a.push_back("stream=" + champ);
  for (const char* x : {"-of", "default=nw=1:nk=1"}) a.push_back(x);
  a.push_back(fichier);
  auto l = Lignes(Sortie(a));
  return l.empty() ? "" : l[0];
}

// The frame number a picture of the double carries (any size: read back at 640x480).
int CodeDe(const QImage& q) {
  const QImage r = q.scaled(640, 480, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_RGB888);
  TImageAV im;
  im.Redimensionne(r.width(), r.height(), 24);
  for (int y = 0; y < r.height(); ++y) std::memcpy(im.Ligne(y), r.constScanLine(y), static_cast<size_t>(im.Stride()));
  return CodeImage(im);
}

TEST(capture_webcam, DevicesAndFormatRows) {
  Banc banc;
  TcapturePsForm f;
  EXPECT_TRUE(banc.dialogues.erreurs.empty());
  EXPECT_EQ(Textes(f.WebcamList), (std::vector<std::string>{"Caméra A", "Caméra B"}));
  f.WebcamList->setCurrentIndex(1);
  f.OuvreWebcam();
  EXPECT_EQ(Textes(f.VideoFormatsCB), (std::vector<std::string>{"640X480, 24 bits", "320X240, 16 bits",
                                                                "640X480, 16 bits", "640X480, 24 bits",
                                                                "1280X720, 24 bits"}));
  EXPECT_TRUE(f.StartStopButton->isEnabled());
  EXPECT_EQ(f.StartStopButton->text(), "Capturer");
  EXPECT_EQ(f.VisuPC->currentWidget(), f.PreviewTS);
  // a merged row maps to the first of its formats
  auto lignes = LignesFormats(banc.source.peripheriques[1].formats);
  ASSERT_EQ(lignes.size(), 5u);
  EXPECT_EQ(lignes[0].second.fourcc, static_cast<uint32_t>(V4L2_PIX_FMT_JPEG));
  EXPECT_EQ(lignes[4].second.fourcc, static_cast<uint32_t>(V4L2_PIX_FMT_MJPEG));  // 1280x720 MJPEG before H.264
  // the live picture comes
  EXPECT_TRUE(QTest::qWaitFor([&] { return !f.VideoWindow->Image().isNull(); }, 5000));
  EXPECT_EQ(f.VideoWindow->Image().size(), QSize(640, 480));

  // "Chercher" lists exactly the devices there are now
  banc.source.peripheriques.pop_back();
  QTest::mouseClick(f.ChercheBtn, Qt::LeftButton);
  EXPECT_EQ(Textes(f.WebcamList), (std::vector<std::string>{"Caméra A"}));
  banc.source.peripheriques.clear();
  QTest::mouseClick(f.ChercheBtn, Qt::LeftButton);
  EXPECT_EQ(f.WebcamList->count(), 0);
  EXPECT_FALSE(f.StartStopButton->isEnabled());
  EXPECT_EQ(banc.dialogues.erreurs, std::vector<std::string>{MsgAucuneWebcam});
}

TEST(capture_webcam, DevicesThatCannotBeOpened) {
  Banc banc;
  TcapturePsForm f;
  // the fake source refuses a device it does not list (a busy or vanished node)
  banc.source.peripheriques[0].peripherique.chemin = "/dev/video0";
  f.OuvreWebcam();
  ASSERT_TRUE(f.StartStopButton->isEnabled());
  // a format the device refuses when the capture starts: the message, back to live
  int appels = 0;
  DefinitEntreeCapture([&appels](const std::string&, uint32_t, int, int) {
    TentreeCapture e;
    e.format = "lavfi";
    e.url = ++appels == 1 ? "filtre_inconnu" : Graphe(1);
    e.encodeMjpeg = true;
    return e;
  });
  QTest::mouseClick(f.StartStopButton, Qt::LeftButton);
  ASSERT_EQ(banc.dialogues.erreurs.size(), 1u);
  EXPECT_EQ(banc.dialogues.erreurs[0].rfind(MsgCaptureImpossible, 0), 0u) << banc.dialogues.erreurs[0];
  EXPECT_EQ(f.StartStopButton->text(), "Capturer");
  EXPECT_TRUE(f.StartStopButton->isEnabled());
  EXPECT_FALSE(f.TimerStop->isActive());
  EXPECT_EQ(f.VisuPC->currentWidget(), f.PreviewTS);
  // the stream cannot be opened: the message, "Capturer" disabled
  DefinitEntreeCapture([](const std::string& chemin, uint32_t fourcc, int l, int h) {
    TentreeCapture e = EntreeV4l2(chemin, fourcc, l, h);
    e.url = "/dev/vexmetra-absente";
    return e;
  });
  banc.dialogues.erreurs.clear();
  f.OuvreWebcam();
  EXPECT_FALSE(f.StartStopButton->isEnabled());
  ASSERT_EQ(banc.dialogues.erreurs.size(), 1u);
  EXPECT_EQ(banc.dialogues.erreurs[0].rfind(std::string(MsgOuvreWebcam) + "Caméra A (", 0), 0u)
      << banc.dialogues.erreurs[0];
  // the V4L2 layer cannot open the node: its message
  banc.source.peripheriques[0].peripherique.chemin = "/dev/video9";
  banc.source.peripheriques.push_back(banc.source.peripheriques[0]);
  banc.source.peripheriques[1].peripherique.chemin = "/dev/video8";
  f.ChercheWebcams();
  banc.source.peripheriques.erase(banc.source.peripheriques.begin());
  banc.dialogues.erreurs.clear();
  f.WebcamList->setCurrentIndex(0);
  f.OuvreWebcam();
  EXPECT_FALSE(f.StartStopButton->isEnabled());
  ASSERT_EQ(banc.dialogues.erreurs.size(), 1u);
  EXPECT_EQ(banc.dialogues.erreurs[0].rfind(std::string(MsgOuvreWebcam) + "Caméra A", 0), 0u);
}

TEST(capture_webcam, V4l2InputOptions) {
  TentreeCapture e = EntreeV4l2("/dev/video0", V4L2_PIX_FMT_MJPEG, 640, 480);
  EXPECT_EQ(e.format, "video4linux2");
  EXPECT_EQ(e.options["input_format"], "mjpeg");
  EXPECT_EQ(e.options["video_size"], "640x480");
  EXPECT_EQ(e.options.count("framerate"), 0u);  // the device's own rate
  EXPECT_EQ(EntreeV4l2("/dev/video0", V4L2_PIX_FMT_YUYV, 0, 0).options,
            (std::map<std::string, std::string>{{"input_format", "yuyv422"}}));
  // a missing node: libavdevice's error, no thread
  TlecteurCapture l;
  std::string erreur;
  EXPECT_FALSE(l.Demarre(EntreeV4l2("/dev/vexmetra-absente", 0, 0, 0), {}, erreur));
  EXPECT_FALSE(erreur.empty());
  EXPECT_FALSE(l.Actif());
}

TEST(capture_webcam, FixedDurationCaptureCutAndHandedOver) {
  Banc banc;
  auto f = std::make_unique<TcapturePsForm>();
  f->show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return f->StartStopButton->isEnabled(); }, 5000));
  // the caption and the bar follow the fixed duration
  f->TimeTB->setValue(5);
  EXPECT_TRUE(f->TmaxCB->isChecked());
  EXPECT_EQ(f->DureeGB->title().toStdString(), "Durée imposée (5 s )");
  f->TmaxCB->setChecked(false);
  EXPECT_EQ(f->DureeGB->title().toStdString(), "Durée imposée");
  EXPECT_FALSE(f->TimeTB->isEnabled());
  f->TmaxCB->setChecked(true);
  f->TimeTB->setValue(3);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !f->VideoWindow->Image().isNull(); }, 5000));
  f->grab().save(QString(VEX_ARTEFACTS) + "capture_direct.png");

  QTest::mouseClick(f->StartStopButton, Qt::LeftButton);
  EXPECT_EQ(f->ProgressBar->maximum(), 7);
  EXPECT_FALSE(f->ProgressBar->isHidden());
  ASSERT_TRUE(QTest::qWaitFor([&] { return f->StatusBar->currentMessage().startsWith("Capture de la vidéo... 0:"); },
                              3000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return f->StartStopButton->text() == "Capturer"; }, 10000));
  EXPECT_EQ(f->StatusBar->currentMessage().toStdString(), MsgFinCapture);
  EXPECT_EQ(f->VisuPC->currentWidget(), f->TraitementTS);
  EXPECT_FALSE(f->StartStopButton->isEnabled());
  EXPECT_TRUE(f->ConvertBtn->isEnabled());
  EXPECT_TRUE(f->PreviewBtn->isEnabled());

  // every packet reached the file, copied (MJPEG), at the double's rate; the clock stopped past 4 whole seconds
  const std::string avi = f->NomFichierCapture();
  EXPECT_EQ(std::filesystem::path(avi).filename(), "capture.avi");
  EXPECT_EQ(Champ(avi, "codec_name"), "mjpeg");
  EXPECT_EQ(Champ(avi, "r_frame_rate"), "25/1");
  const int images = static_cast<int>(Nombre(Champ(avi, "nb_read_frames", true)));
  EXPECT_EQ(images, f->Lecteur().Paquets());
  EXPECT_GE(images, 4 * 25);
  EXPECT_LT(images, 5 * 25 + 13);
  // the clip: one step per frame, the whole clip selected, 40 ms a frame
  EXPECT_EQ(f->DureeImage(), 40000);
  EXPECT_NEAR(f->PreviewTB->maximum(), images, 1);
  EXPECT_EQ(f->PreviewTB->SelStart(), 0);
  EXPECT_EQ(f->PreviewTB->SelEnd(), f->PreviewTB->maximum());
  f->PreviewTB->setValue(30);
  EXPECT_EQ(CodeDe(f->ImgPreview->pixmap().toImage()), 30);
  f->grab().save(QString(VEX_ARTEFACTS) + "capture_clip.png");

  // an empty selection is refused
  f->PreviewTB->setValue(20);
  QTest::mouseClick(f->DebutBtn, Qt::LeftButton);
  QTest::mouseClick(f->FinBtn, Qt::LeftButton);
  QTest::mouseClick(f->ConvertBtn, Qt::LeftButton);
  EXPECT_EQ(banc.dialogues.erreurs, std::vector<std::string>{MsgSelectionVide});
  EXPECT_TRUE(f->ConvertBtn->isEnabled());

  // "Fin" before "Début": the ends are ordered; frames 10 to 60
  f->PreviewTB->setValue(60);
  QTest::mouseClick(f->DebutBtn, Qt::LeftButton);
  f->PreviewTB->setValue(10);
  QTest::mouseClick(f->FinBtn, Qt::LeftButton);
  QTest::mouseClick(f->ConvertBtn, Qt::LeftButton);
  EXPECT_EQ(f->Convertisseur().ConvertOptions().StartTime, 400000);
  EXPECT_EQ(f->Convertisseur().ConvertOptions().RecordingTime, 2000000);
  EXPECT_FALSE(f->ConvertBtn->isEnabled());  // until the converter is done
  f->Convertit();                             // refused meanwhile, silently
  EXPECT_TRUE(banc.hote.videos.empty());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !banc.hote.videos.empty(); }, 30000));
  const std::string mpg = banc.hote.videos[0];
  EXPECT_EQ(mpg, f->NomFichierTraitement());
  EXPECT_EQ(std::filesystem::path(mpg).filename(), "vexmetra.mpg");
  EXPECT_FALSE(f->isVisible());
  EXPECT_EQ(f->ProgressBar->value(), 100);
  EXPECT_EQ(Champ(mpg, "codec_name"), "h264");
  EXPECT_EQ(Champ(mpg, "level"), "41");
  EXPECT_NE(Lignes(Sortie({"ffprobe", "-v", "error", "-show_entries", "format=format_name", "-of",
                           "default=nw=1:nk=1", mpg}))[0]
                .find("mp4"),
            std::string::npos);
  EXPECT_NEAR(Nombre(Champ(mpg, "nb_read_frames", true)), 50, 1);
  auto premieres = ImagesFfmpeg(mpg, 640, 480, {"-frames:v", "1"});
  ASSERT_FALSE(premieres.empty());
  EXPECT_EQ(CodeImage(premieres[0]), 10);
  EXPECT_TRUE(banc.dialogues.erreurs.size() == 1u);

  // the window deletes the files it made, and only those
  const std::string autre = std::filesystem::path(avi).parent_path() / "autre.txt";
  std::ofstream(autre) << "x";
  f.reset();
  EXPECT_FALSE(std::filesystem::exists(avi));
  EXPECT_FALSE(std::filesystem::exists(mpg));
  EXPECT_TRUE(std::filesystem::exists(autre));
  std::filesystem::remove_all(std::filesystem::path(avi).parent_path());
}

// 15 s at 30 frame/s at the camera's own pace. What must hold on a loaded machine too: every packet the reader got
// is in the file, in order and unchanged (the clip's clock runs on packet times, so a slow machine only takes longer).
TEST(capture_webcam, RealPaceCaptureKeepsEveryPacket) {
  Banc banc;
  banc.cadence = 30;
  TcapturePsForm f;
  f.OuvreWebcam();
  f.TimeTB->setValue(14);  // the capture ends at the first tick past 15 whole seconds
  QTest::mouseClick(f.StartStopButton, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return f.StartStopButton->text() == "Capturer"; }, 300000));
  EXPECT_TRUE(banc.dialogues.erreurs.empty());
  const std::string avi = f.NomFichierCapture();
  EXPECT_EQ(Champ(avi, "codec_name"), "mjpeg");
  EXPECT_EQ(Champ(avi, "r_frame_rate"), "30/1");
  const int64_t paquets = f.Lecteur().Paquets();
  EXPECT_GE(paquets, 15 * 30);
  EXPECT_EQ(static_cast<int64_t>(Nombre(Champ(avi, "nb_read_frames", true))), paquets);
  // the file's packets hold the bytes the reader got: copied, not encoded again
  int64_t octets = 0;
  for (const std::string& l : Lignes(Sortie({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                                              "packet=size", "-of", "default=nw=1:nk=1", avi})))
    octets += static_cast<int64_t>(Nombre(l));
  EXPECT_EQ(octets, f.Lecteur().Octets());
  // frame i carries code i: none lost, doubled or out of order
  const auto bandes = ImagesFfmpeg(avi, 640, 24, {"-vf", "crop=640:24:0:0"});
  ASSERT_EQ(static_cast<int64_t>(bandes.size()), paquets);
  for (size_t i = 0; i < bandes.size(); ++i)
    if (CodeImage(bandes[i]) != static_cast<int>(i)) {
      ADD_FAILURE() << "frame " << i << " carries code " << CodeImage(bandes[i]);
      break;
    }
}

// At each repaint of the live picture, the frame painted against the packets the reader had received when the paint
// began: at most one behind, also when the interface thread stalls while the camera goes on.
class TretardDirect : public QObject {
public:
  explicit TretardDirect(TcapturePsForm& f) : f_(f) { f.VideoWindow->installEventFilter(this); }
  int controles = 0;
  int64_t retardMax = 0;

protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Paint || dedans_) return false;
    const int64_t recus = f_.Lecteur().Paquets();
    dedans_ = true;
    QCoreApplication::sendEvent(o, e);  // the paint itself
    dedans_ = false;
    if (!f_.VideoWindow->Peinte().isNull()) {
      ++controles;
      retardMax = std::max(retardMax, recus - 1 - CodeDe(f_.VideoWindow->Peinte()));
    }
    return true;
  }

private:
  TcapturePsForm& f_;
  bool dedans_ = false;
};

TEST(capture_webcam, LivePictureLagsAtMostOneFrame) {
  Banc banc;
  banc.cadence = 30;
  TcapturePsForm f;
  TretardDirect retard(f);
  f.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return f.Lecteur().Paquets() > 0; }, 5000));
  for (int i = 0; i < 30; ++i) {
    QTest::qWait(60);
    if (i % 5 == 4) std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the camera runs ahead
  }
  EXPECT_GE(retard.controles, 20);
  EXPECT_LE(retard.retardMax, 1);
}

TEST(capture_webcam, WithoutFixedDurationAMinuteAtMost) {
  Banc banc;
  banc.vitesse = 20;
  {
    TcapturePsForm f;
    f.OuvreWebcam();
    QTest::mouseClick(f.StartStopButton, Qt::LeftButton);
    EXPECT_TRUE(f.ProgressBar->isHidden());
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.StartStopButton->text() == "Capturer"; }, 15000));
    // the clock reads packet times at each 500-ms tick (10 s of clip at this pace), from the first tick's origin
    const double duree = Nombre(Champ(f.NomFichierCapture(), "duration"));
    EXPECT_GE(duree, 60.0);
    EXPECT_LT(duree, 60.0 + 2 * 10 + 1);
    EXPECT_EQ(f.VisuPC->currentWidget(), f.TraitementTS);
    // "Visualiser" goes back to the live picture
    QTest::mouseClick(f.PreviewBtn, Qt::LeftButton);
    EXPECT_EQ(f.VisuPC->currentWidget(), f.PreviewTS);
    EXPECT_TRUE(f.StartStopButton->isEnabled());
    EXPECT_FALSE(f.ConvertBtn->isEnabled());
    // the window destroyed while the whole minute is being converted: no hand-over, no wait for ever
    f.Convertit();
    EXPECT_EQ(f.Convertisseur().State(), TAVConvertState::csRunning);
  }
  QTest::qWait(100);
  EXPECT_TRUE(banc.hote.videos.empty());
}

TEST(capture_webcam, StopLostCameraAndClosing) {
  Banc banc;
  TcapturePsForm f;
  f.OuvreWebcam();
  // "Stop" ends the capture at once
  QTest::mouseClick(f.StartStopButton, Qt::LeftButton);
  QTest::qWait(700);
  QTest::mouseClick(f.StartStopButton, Qt::LeftButton);
  EXPECT_EQ(f.StartStopButton->text(), "Capturer");
  EXPECT_FALSE(f.TimerStop->isActive());

  // the camera goes away during a capture: a message, the clip so far loaded
  banc.duree = "1";
  QTest::mouseClick(f.PreviewBtn, Qt::LeftButton);
  QTest::mouseClick(f.StartStopButton, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return f.StartStopButton->text() == "Capturer"; }, 5000));
  EXPECT_EQ(banc.dialogues.erreurs, std::vector<std::string>{MsgWebcamPerdue});
  EXPECT_EQ(f.VisuPC->currentWidget(), f.TraitementTS);
  EXPECT_NEAR(f.PreviewTB->maximum(), 25, 1);

  // closing during a capture stops the reader and the clock
  banc.duree.clear();
  f.show();
  QTest::mouseClick(f.PreviewBtn, Qt::LeftButton);
  QTest::mouseClick(f.StartStopButton, Qt::LeftButton);
  ASSERT_TRUE(f.TimerStop->isActive());
  f.close();
  EXPECT_FALSE(f.TimerStop->isActive());
  EXPECT_FALSE(f.Lecteur().Actif());
  // shown again: live
  f.show();
  EXPECT_EQ(f.VisuPC->currentWidget(), f.PreviewTS);
  EXPECT_EQ(f.StartStopButton->text(), "Capturer");
  EXPECT_TRUE(f.StartStopButton->isEnabled());
}

TEST(capture_webcam, UnreadableCaptureAndFailedConversion) {
  Banc banc;
  TcapturePsForm f;
  f.OuvreWebcam();
  // a capture file the decoders cannot read: a message and back to live
  std::filesystem::create_directories(std::filesystem::path(f.NomFichierCapture()).parent_path());
  std::ofstream(f.NomFichierCapture()) << "pas une vidéo";
  f.FinCapture();
  EXPECT_EQ(banc.dialogues.erreurs, std::vector<std::string>{MsgLectureCapture});
  EXPECT_EQ(f.VisuPC->currentWidget(), f.PreviewTS);
  EXPECT_TRUE(f.StartStopButton->isEnabled());
  // an empty one too
  std::ofstream(f.NomFichierCapture(), std::ios::trunc).close();
  f.FinCapture();
  EXPECT_EQ(banc.dialogues.erreurs.size(), 2u);

  // a clip, then its file spoiled before "Traiter": the converter's error, nothing handed over
  banc.dialogues.erreurs.clear();
  banc.vitesse = 20;
  QTest::mouseClick(f.StartStopButton, Qt::LeftButton);
  QTest::qWait(600);
  QTest::mouseClick(f.StartStopButton, Qt::LeftButton);
  ASSERT_EQ(f.VisuPC->currentWidget(), f.TraitementTS);
  std::ofstream(f.NomFichierCapture(), std::ios::trunc) << "abîmé";
  QTest::mouseClick(f.ConvertBtn, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !banc.dialogues.erreurs.empty(); }, 10000));
  EXPECT_EQ(banc.dialogues.erreurs[0].rfind(MsgErreurTraitement, 0), 0u) << banc.dialogues.erreurs[0];
  EXPECT_TRUE(f.ConvertBtn->isEnabled());
  EXPECT_EQ(f.VisuPC->currentWidget(), f.TraitementTS);
  // "Traiter" again at once: converted again, the converter's own reason again
  QTest::mouseClick(f.ConvertBtn, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return banc.dialogues.erreurs.size() == 2; }, 10000));
  EXPECT_EQ(banc.dialogues.erreurs[1], banc.dialogues.erreurs[0]);
  EXPECT_TRUE(banc.hote.videos.empty());
}

TEST(capture_webcam, CameraSettingsDialog) {
  Banc banc;
  TcapturePsForm f;
  f.OuvreWebcam();
  std::vector<std::string> lignes;
  DefinitPuitsDialogues([&](QDialog& d) {
    for (auto* s : d.findChildren<QSlider*>()) lignes.push_back("curseur " + std::to_string(s->value()));
    for (auto* c : d.findChildren<QCheckBox*>()) lignes.push_back(c->isChecked() ? "coche" : "non coche");
    for (auto* c : d.findChildren<QComboBox*>()) lignes.push_back("liste " + c->currentText().toStdString());
    d.findChildren<QSlider*>()[0]->setValue(12);
    d.grab().save(QString(VEX_ARTEFACTS) + "capture_reglages.png");
    QTimer::singleShot(0, &d, &QDialog::reject);
  });
  QTest::mouseClick(f.ReglagesBtn, Qt::LeftButton);
  DefinitPuitsDialogues(nullptr);
  EXPECT_EQ(lignes, (std::vector<std::string>{"curseur 0", "curseur 32", "curseur 10", "coche", "liste 50 Hz"}));
  EXPECT_EQ(banc.source.valeurs[V4L2_CID_BRIGHTNESS], 12);
}

// The V4L2 layer itself on a machine without a camera (here and in CI): nothing listed and the message; /dev/video0
// asked for anyway gives the layer's French reason inside the window's message, "Capturer" disabled.
TEST(capture_webcam, V4l2PathWithoutCamera) {
  if (!v4l2::PeripheriquesSysteme().empty() || std::filesystem::exists("/dev/video0"))
    GTEST_SKIP() << "a camera is connected";
  TDialoguesMemoire dialogues;
  TServicePose pose(services().dialogues, &dialogues);
  TcapturePsForm f;
  EXPECT_EQ(f.WebcamList->count(), 0);
  EXPECT_EQ(dialogues.erreurs, std::vector<std::string>{MsgAucuneWebcam});
  f.show();
  EXPECT_FALSE(f.StartStopButton->isEnabled());

  struct TvideoZero : v4l2::ISourceCameras {
    v4l2::ISourceCameras& systeme = v4l2::sourceCameras();
    std::vector<v4l2::TperipheriqueVideo> Peripheriques() override { return {{"/dev/video0", "Caméra"}}; }
    std::unique_ptr<v4l2::ICamera> Ouvre(const std::string& chemin, std::string& erreur) override {
      return systeme.Ouvre(chemin, erreur);
    }
  } videoZero;
  v4l2::DefinitSourceCameras(&videoZero);
  dialogues.erreurs.clear();
  QTest::mouseClick(f.ChercheBtn, Qt::LeftButton);
  v4l2::DefinitSourceCameras(nullptr);
  ASSERT_EQ(dialogues.erreurs.size(), 1u);
  const std::string attendu =
      std::string(MsgOuvreWebcam) + "Caméra (" + std::string(v4l2::MsgOuvertureCamera) + "/dev/video0";
  EXPECT_EQ(dialogues.erreurs[0].rfind(attendu, 0), 0u)
      << dialogues.erreurs[0];
  EXPECT_FALSE(f.StartStopButton->isEnabled());
}

// On a machine with a camera: the names v4l2-ctl lists, and one second captured.
TEST(capture_webcam, RealCameraSmoke) {
  auto peripheriques = v4l2::PeripheriquesSysteme();
  if (peripheriques.empty()) GTEST_SKIP() << "no camera on this machine";
  std::string liste = Sortie({"v4l2-ctl", "--list-devices"});
  for (const auto& p : peripheriques) EXPECT_NE(liste.find(p.chemin), std::string::npos) << p.chemin;
  TDialoguesMemoire dialogues;
  TServicePose pose(services().dialogues, &dialogues);
  TcapturePsForm f;
  f.OuvreWebcam();
  ASSERT_TRUE(f.StartStopButton->isEnabled()) << (dialogues.erreurs.empty() ? "" : dialogues.erreurs[0]);
  QTest::mouseClick(f.StartStopButton, Qt::LeftButton);
  QTest::qWait(1000);
  QTest::mouseClick(f.StartStopButton, Qt::LeftButton);
  EXPECT_GT(Nombre(Champ(f.NomFichierCapture(), "nb_read_frames", true)), 0);
}

}  // namespace
