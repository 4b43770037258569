// The road the webcam window takes: a stretch of an MJPEG capture re-encoded into H.264 in MP4 with the capture
// preset, checked by ffprobe and against the ffmpeg command line with the same options.
#include <gtest/gtest.h>

#include "OutilsConversion.h"
#include "video/conv/AVProfile.h"

namespace {

// The webcam window's first preset: H.264, MP4, AAC, mono, original size and rate.
std::unique_ptr<TAVCustomVideoProfile> PresetCapture() {
  auto p = std::make_unique<TAVCustomVideoProfile>();
  p->VideoEncoder = TCustomVideoEncoder::H264;
  p->Format = TCustomAVFormat::F_MP4;
  p->AudioEncoder = TCustomAudioEncoder::AAC;
  p->AudioChannels = TCustomAudioChannels::mono1;
  return p;
}

TEST(video_conversion, RouteDeLaCapture) {
  TDossierConv d;
  TAVConverter c;
  ASSERT_TRUE(PresetCapture()->ApplyProfile(c));
  c.ConvertOptions().StartTime = 400000;
  c.ConvertOptions().RecordingTime = 2000000;
  TJournal j;
  Convertit(c, j, {ClipConv("capture.avi")}, {d / "vexmetra.mpg"});
  ASSERT_TRUE(j.erreurs.empty()) << j.erreurs[0] << " / " << j.dernieres[0];
  EXPECT_EQ(j.completes, 1);
  auto f = Flux(d / "vexmetra.mpg");
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0]["codec_name"], "h264");
  EXPECT_EQ(f[0]["level"], "41");
  int n = static_cast<int>(Nombre(f[0]["nb_read_frames"]));
  EXPECT_NEAR(n, 50, 1);
  EXPECT_NE(Conteneur(d / "vexmetra.mpg")["format_name"].find("mp4"), std::string::npos);

  // the command line with the same cut and options
  ASSERT_TRUE(Ffmpeg({"-ss", "0.4", "-t", "2", "-i", ClipConv("capture.avi"), "-c:v", "libx264", "-preset", "faster",
                      "-level", "41", "-mbd", "rd"},
                     d / "ref.mp4"));
  auto r = Flux(d / "ref.mp4");
  EXPECT_EQ(f[0]["nb_read_frames"], r[0]["nb_read_frames"]);
  EXPECT_EQ(f[0]["pix_fmt"], r[0]["pix_fmt"]);
  // the first picture is capture frame 10 (0.4 s at 25 frame/s)
  auto images = ImagesFfmpeg(d / "vexmetra.mpg", 640, 480, {"-frames:v", "1"});
  ASSERT_FALSE(images.empty());
  EXPECT_EQ(CodeImage(images[0]), 10);
  // the pictures match the command line's (its psnr filter, frame by frame)
  auto psnr = Lignes(Sortie({"ffmpeg", "-nostdin", "-v", "error", "-i", d / "vexmetra.mpg", "-i", d / "ref.mp4",
                             "-lavfi", "psnr=stats_file=-", "-frames:v", "10", "-f", "null", "-"}));
  ASSERT_GE(psnr.size(), 10u);
  for (const std::string& l : psnr) {
    size_t p = l.find("psnr_avg:");
    ASSERT_NE(p, std::string::npos) << l;
    std::string v = l.substr(p + 9, l.find(' ', p) - p - 9);
    if (v != "inf") EXPECT_GE(Nombre(v), 40.0) << l;
  }

  // progress rose to 100; the figures of the report are those of the file
  ASSERT_FALSE(j.progres.empty());
  EXPECT_TRUE(std::is_sorted(j.progres.begin(), j.progres.end()));
  EXPECT_EQ(j.progres.back(), 100);
  EXPECT_EQ(c.TargetFileSize(), static_cast<int64_t>(std::filesystem::file_size(d / "vexmetra.mpg")));
  EXPECT_NEAR(c.Bitrate() * 1000, Nombre(Conteneur(d / "vexmetra.mpg")["bit_rate"]), 0.01 * c.Bitrate() * 1000);
  EXPECT_EQ(c.State(), TAVConvertState::csNone);
}

}  // namespace
