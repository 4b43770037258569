// The webcam layer: capture nodes from a fake video4linux class, the real path's error on a missing device, and
// the fake camera that the window tests use.
#include <gtest/gtest.h>
#include <linux/videodev2.h>
#include <poll.h>

#include <filesystem>
#include <fstream>

#include "platform/v4l2/FauxCamera.h"

using namespace v4l2;

// Checks the filter and the order: vbi0, videoX and video lack the form "video" plus number, and
// the predicate rejects video1. The three left must come in numeric order, with video2 before
// video10, which a plain text sort would reverse.
TEST(CameraV4l2, CaptureNodesListedFromTheClassFolder) {
  namespace fs = std::filesystem;
  const fs::path racine = fs::path(::testing::TempDir()) / "video4linux";
  // A folder left by an earlier run could add entries and change the count.
  fs::remove_all(racine);
  for (const char* n : {"video0", "video1", "video10", "video2", "vbi0", "videoX", "video"}) {
    fs::create_directories(racine / n);
    std::ofstream(racine / n / "name") << "Cam " << n << "\n";
  }
  // video1 is a metadata node of the same camera
  const auto liste = PeripheriquesSysteme(racine.string(), [](const std::string& c) { return c != "/dev/video1"; });
  ASSERT_EQ(liste.size(), 3u);
  EXPECT_EQ(liste[0].chemin, "/dev/video0");
  // The name file ends with a newline, which must not reach the device name.
  EXPECT_EQ(liste[0].nom, "Cam video0");
  EXPECT_EQ(liste[1].chemin, "/dev/video2");
  EXPECT_EQ(liste[2].chemin, "/dev/video10");
  EXPECT_TRUE(PeripheriquesSysteme((racine / "absent").string()).empty());
}

TEST(CameraV4l2, MissingDeviceGivesItsFrenchError) {
  std::string erreur;
  EXPECT_EQ(sourceCameras().Ouvre("/dev/video-absente", erreur), nullptr);
  // rfind from position 0 tests a prefix, so the text after the parenthesis is left open.
  EXPECT_EQ(erreur.rfind("Impossible d'ouvrir la caméra : /dev/video-absente (", 0), 0u) << erreur;
  EXPECT_EQ(sourceCameras().Ouvre("/dev/null", erreur), nullptr);  // opens, but captures nothing
  EXPECT_EQ(erreur, "Ce périphérique ne capture pas d'images : /dev/null");
  EXPECT_FALSE(EstNoeudCapture("/dev/null"));
}

TEST(CameraV4l2, BitsPerPixelAndPropertyIds) {
  EXPECT_EQ(BitsParPixel(V4L2_PIX_FMT_YUYV, false), 16);
  // NV12 has 8 bits of luma per pixel and two 8-bit chroma samples for each block of four, hence 8
  // + 4 = 12.
  EXPECT_EQ(BitsParPixel(V4L2_PIX_FMT_NV12, false), 12);
  EXPECT_EQ(BitsParPixel(V4L2_PIX_FMT_RGB24, false), 24);
  EXPECT_EQ(BitsParPixel(V4L2_PIX_FMT_MJPEG, true), 24);
  EXPECT_EQ(IdPropriete(TproprieteVideo::Gamma), static_cast<uint32_t>(V4L2_CID_GAMMA));
  EXPECT_EQ(IdAutomatique(TproprieteVideo::Gain), static_cast<uint32_t>(V4L2_CID_AUTOGAIN));
  // 0 stands for a property with no automatic control.
  EXPECT_EQ(IdAutomatique(TproprieteVideo::Contraste), 0u);
}

// Follows one camera through its whole life. The source is declared before the camera, so the
// camera is destroyed first, while the source it refers to still exists.
TEST(FauxCamera, FormatsControlsFramesAndUnplug) {
  TsourceFactice s;
  s.peripheriques = {TsourceFactice::Exemple("/dev/video4", "Fausse")};
  DefinitSourceCameras(&s);
  std::string erreur;
  auto cam = sourceCameras().Ouvre("/dev/video4", erreur);
  // The global source is reset before the first assertion that can leave the test, so it cannot
  // keep pointing at this local object. The open camera stays tied to s.
  DefinitSourceCameras(nullptr);
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->Formats().at(1).tailles.at(1).largeur, 1280);
  const auto ctrl = cam->Controles();
  EXPECT_EQ(ctrl.back().menu.at(1).nom, "50 Hz");
  int32_t v = -1;
  EXPECT_TRUE(cam->LitControle(V4L2_CID_CONTRAST, v));
  // 32 is the default that Ouvre stored, since nothing has written the control yet.
  EXPECT_EQ(v, 32);
  EXPECT_TRUE(cam->EcritControle(V4L2_CID_CONTRAST, 50));
  EXPECT_TRUE(cam->LitControle(V4L2_CID_CONTRAST, v));
  EXPECT_EQ(v, 50);
  EXPECT_FALSE(cam->LitControle(V4L2_CID_SATURATION, v));  // the device lacks it

  // No descriptor is given out before Demarre.
  EXPECT_EQ(cam->Descripteur(), -1);
  ASSERT_TRUE(cam->Demarre(0, 0, erreur));
  std::vector<uint8_t> rgb;
  int l = 0, h = 0;
  EXPECT_EQ(cam->LitImage(rgb, l, h), TlectureImage::Rien);  // nothing waits
  ASSERT_TRUE(s.EmetImage());
  pollfd p{cam->Descripteur(), POLLIN, 0};
  // With a zero timeout poll does not wait, so 1 means the signal was already there.
  EXPECT_EQ(poll(&p, 1, 0), 1);
  ASSERT_EQ(cam->LitImage(rgb, l, h), TlectureImage::Image);
  EXPECT_EQ(l, 320);
  EXPECT_EQ(h, 240);
  EXPECT_EQ(rgb[0], 250);      // a maximum at x = 0
  // Three bytes per pixel: this is the first channel of pixel 16 in the top row.
  EXPECT_EQ(rgb[16 * 3], 20);  // a minimum half a period on
  s.imageCourte = true;
  s.EmetImage();
  EXPECT_EQ(cam->LitImage(rgb, l, h), TlectureImage::Rien);  // dropped
  s.Debranche();
  EXPECT_EQ(cam->LitImage(rgb, l, h), TlectureImage::Deconnectee);
  EXPECT_TRUE(s.Peripheriques().empty());
}
