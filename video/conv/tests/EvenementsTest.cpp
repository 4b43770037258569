// What a conversion hands out on its way: the pictures before encoding (and changed by the handler), the video
// statistics, the sound blocks; the "live" output's packets; inputs opened in the process.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "OutilsConversion.h"
#include "platform/ffmpeg/BaseAV.h"
#include "platform/ffmpeg/StreamIO.h"
#include "video/av/AVBitmap.h"
#include "video/av/LiveMuxer.h"

namespace {

// Follows pictures by the number drawn in them: the handler reads the code of each picture it
// receives and changes one, then the encoded file is compared with ffmpeg's encoding of the same
// second.
TEST(video_evenements, ImagesAvantEncodage) {
  TDossierConv d;
  TAVConverter c;
  c.VideoBufferEventInterval = 5;
  // One second is 25 pictures, so an interval of 5 gives five events.
  c.ConvertOptions().RecordingTime = 1000000;
  c.ConvertOptions().VideoOptions.VideoCodecName = "mpeg4";
  // Fine quantisation keeps the coding loss small beside the differences measured at the end.
  c.ConvertOptions().VideoOptions.VideoQscale = 2;
  std::vector<int> codes;
  std::vector<double> temps;
  c.OnVideoBuffer = [&](TAVConverter*, TAVBitmap& b, double t, bool& modifie) {
    TImageAV im;
    b.CopyDataToBitmap(im);
    codes.push_back(CodeImage(im));
    temps.push_back(t);
    if (codes.size() == 1) {  // the 5th picture inverted
      for (size_t k = 0; k < im.Pixels.size(); k += 4)
        for (size_t p = 0; p < 3; ++p) im.Pixels[k + p] = static_cast<uint8_t>(255 - im.Pixels[k + p]);
      // The handler worked on a copy, so the pixels must be written back and modifie set for the
      // change to reach the encoder.
      b.CopyDataFromBitmap(im);
      modifie = true;
    }
  };
  int stats = 0;
  c.OnVideoStats = [&](TAVConverter*, int w, int h, double, double, int, double) {
    ++stats;
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
  };
  TJournal j;
  Convertit(c, j, {ClipConv("capture.avi")}, {d / "a.avi"});
  ASSERT_TRUE(j.erreurs.empty());
  // pictures 5, 10, ... 25, right way up (the block code of capture frames 4, 9, ...)
  EXPECT_EQ(codes, (std::vector<int>{4, 9, 14, 19, 24}));
  ASSERT_EQ(temps.size(), 5u);
  // Five pictures apart at 25 frame/s: 5 / 25 = 0.2 s.
  EXPECT_NEAR(temps[1] - temps[0], 0.2, 1e-6);
  // The interval applies to the pictures only; the statistics come once for each of the 25.
  EXPECT_EQ(stats, 25);
  // the inverted picture was encoded, the others as they were (the command line's encoding as the reference)
  ASSERT_TRUE(Ffmpeg({"-t", "1", "-i", ClipConv("capture.avi"), "-c:v", "mpeg4", "-q:v", "2"}, d / "ref.avi"));
  auto nous = ImagesFfmpeg(d / "a.avi", 640, 480), ref = ImagesFfmpeg(d / "ref.avi", 640, 480);
  ASSERT_EQ(nous.size(), 25u);
  ASSERT_EQ(ref.size(), 25u);
  // Index 4 is the fifth picture, the one inverted by the handler.
  TImageAV inverse = ref[4];
  for (uint8_t& o : inverse.Pixels) o = static_cast<uint8_t>(255 - o);
  EXPECT_LT(EcartMoyen(nous[3], ref[3]), 3);
  EXPECT_LT(EcartMoyen(nous[4], inverse), 6);
  // Guards the check before it: the inverted picture must also be far from the original, or a
  // change that was lost could go unnoticed.
  EXPECT_GT(EcartMoyen(nous[4], ref[4]), 50);
  // The next picture may be predicted from the inverted one, which costs some precision; hence 6
  // here against 3 before the change.
  EXPECT_LT(EcartMoyen(nous[5], ref[5]), 6);
}

TEST(video_evenements, BlocsSonores) {
  TDossierConv d;
  TAVConverter c;
  int64_t octets = 0;
  c.OnAudioBuffer = [&](TAVConverter*, const void* p, int n) {
    EXPECT_NE(p, nullptr);
    octets += n;
  };
  c.ConvertOptions().AudioOptions.AudioCodecName = "pcm_s16le";
  TJournal j;
  Convertit(c, j, {ClipConv("son441.m4a")}, {d / "a.wav"});
  ASSERT_TRUE(j.erreurs.empty());
  // every sample of both channels went through the event as 16-bit integers, once
  auto f = Flux(d / "a.wav", false);
  ASSERT_EQ(f.size(), 1u);
  // Samples × 2 channels × 2 bytes: one second at 44100 Hz would be 176400 bytes. A block
  // delivered twice or missed breaks the equality.
  EXPECT_EQ(octets, static_cast<int64_t>(Nombre(f[0]["duration_ts"])) * 2 * 2);
}

TEST(video_evenements, SortieLive) {
  TLiveMuxer& live = LiveMuxer();
  // The queue is shared by the whole process, so packets left by an earlier user would spoil the
  // counts.
  live.Clear();
  {
    TAVConverter c;
    c.ConvertOptions().RecordingTime = 400000;
    c.ConvertOptions().VideoOptions.VideoCodecName = "libx264";
    TJournal j;
    // The output name "live" sends the packets to the queue, and no file of that name may appear.
    Convertit(c, j, {ClipConv("capture.avi")}, {"live"});
    ASSERT_TRUE(j.erreurs.empty()) << j.erreurs[0];
    EXPECT_FALSE(std::filesystem::exists("live"));
  }
  ASSERT_EQ(live.Count(true), 10);
  EXPECT_EQ(live.Count(false), 0);
  std::vector<int64_t> pts;
  AVPacket* p;
  const uint8_t* data;
  int taille;
  int64_t t, duree;
  // Takes the packets out until none is left; each one obtained is handed back with ReleasePkt.
  while (live.GetFrame(true, p, data, taille, t, duree)) {
    pts.push_back(t);
    EXPECT_EQ(duree, 40000);
    live.ReleasePkt(true, p);
  }
  // With B-frames the packets arrive in decoding order, so the times are sorted before checking
  // that they run from 0 in steps of 40000.
  std::sort(pts.begin(), pts.end());
  for (size_t k = 0; k < pts.size(); ++k) EXPECT_EQ(pts[k], static_cast<int64_t>(k) * 40000);  // µs
  // a subtitle stream's packets do not reach the queue
  {
    TAVConverter c;
    c.ConvertOptions().VideoOptions.VideoStreamCopy = true;
    TJournal j;
    Convertit(c, j, {ClipConv("soustitres.mkv")}, {"live"});
    ASSERT_TRUE(j.erreurs.empty()) << j.erreurs[0];
  }
  // The loop above emptied the queue, so these 50 packets come from this conversion alone.
  EXPECT_EQ(live.Count(true), 50);
  EXPECT_EQ(live.Count(false), 0);
  live.Clear();
}

TEST(video_evenements, EntreeEnMemoire) {
  TDossierConv d;
  std::ifstream f(ClipConv("capture.avi"), std::ios::binary);
  // The stream and its I/O wrapper are declared before the converter, so they outlive it while it
  // reads from them.
  TMemoryStream memoire(std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {}));
  TStreamIO io(memoire);
  TAVConverter c;
  c.ConvertOptions().StartTime = 400000;
  c.ConvertOptions().RecordingTime = 400000;
  c.ConvertOptions().VideoOptions.VideoCodecName = "mpeg4";
  // The function opens the input in place of the file name, which then serves only as a label.
  c.InputObjects = {[&](AVFormatContext** ic) { return OuvreIOAV(ic, io.Context(), nullptr); }};
  TJournal j;
  Convertit(c, j, {"capture en mémoire"}, {d / "a.mp4"});
  ASSERT_TRUE(j.erreurs.empty()) << j.erreurs[0];
  auto images = ImagesFfmpeg(d / "a.mp4", 640, 480);
  ASSERT_EQ(images.size(), 10u);
  // The cut works on an in-memory input too: 0.4 s × 25 = 10, the first picture kept.
  EXPECT_EQ(CodeImage(images[0]), 10);
  // an input object that cannot open
  TAVConverter c2;
  c2.InputObjects = {[](AVFormatContext**) { return AVERROR(EIO); }};
  TJournal j2;
  Convertit(c2, j2, {"rien"}, {d / "b.mp4"});
  ASSERT_EQ(j2.erreurs.size(), 1u);
  // EIO is 5, so AVERROR gives -5, and the label passed as the input's name stands in the message.
  EXPECT_EQ(j2.erreurs[0], "Could not open file:rien error(-5)!");
}

}  // namespace
