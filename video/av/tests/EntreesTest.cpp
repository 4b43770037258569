// The in-process inputs: another input read in full blocks, a picture as a raw video, a rectangle of the screen.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "OutilsVideo.h"
#include "Xvfb.h"
#include "platform/ffmpeg/BaseAV.h"
#include "video/av/BitmapSource.h"
#include "video/av/BufferIO.h"
#include "video/av/ScreenCapture.h"

namespace {

TEST(video_entrees, BufferIOLitDesBlocsEntiers) {
  std::ifstream f(Clip("mpeg2.mpg"), std::ios::binary);
  std::vector<uint8_t> attendu{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  // More than three blocks, so that the size check below sees several full ones.
  ASSERT_GT(attendu.size(), 3u * TBufferIO::TailleBloc);
  TBufferIO b(Clip("mpeg2.mpg"));
  ASSERT_NE(b.Context(), nullptr);
  std::vector<uint8_t> lu;
  std::vector<uint8_t> bloc(TBufferIO::TailleBloc);
  int n;
  std::vector<int> tailles;
  while ((n = b.Read(bloc.data(), TBufferIO::TailleBloc)) > 0) {
    tailles.push_back(n);
    lu.insert(lu.end(), bloc.begin(), bloc.begin() + n);
  }
  // The end of the input is a plain 0, not a negative FFmpeg code.
  EXPECT_EQ(n, 0);
  EXPECT_EQ(lu, attendu);
  // full blocks except the last
  for (size_t i = 0; i + 1 < tailles.size(); ++i) EXPECT_EQ(tailles[i], TBufferIO::TailleBloc);
  // Reading again at the end still gives 0, and the seek that follows must bring the input back
  // from there.
  EXPECT_EQ(b.Read(bloc.data(), 10), 0);
  EXPECT_EQ(b.Seek(5, SEEK_SET), 5);
  EXPECT_EQ(b.Read(bloc.data(), 3), 3);
  EXPECT_EQ(bloc[0], attendu[5]);
  // through the context, as FFmpeg reads it: the same bytes
  TBufferIO c(Clip("mpeg2.mpg"));
  // Ten bytes more than the file holds, so that avio_read has to meet the end and its count shows
  // that nothing was added.
  std::vector<uint8_t> parContexte(attendu.size() + 10);
  EXPECT_EQ(avio_read(c.Context(), parContexte.data(), static_cast<int>(parContexte.size())),
            static_cast<int>(attendu.size()));
  parContexte.resize(attendu.size());
  EXPECT_EQ(parContexte, attendu);
  // only local files
  TBufferIO http("http://127.0.0.1:9/x");
  // A refused input shows as a null context, not as an exception; check it before reading.
  EXPECT_EQ(http.Context(), nullptr);
  TBufferIO absent(Clip("absent.mpg"));
  EXPECT_EQ(absent.Context(), nullptr);
}

TEST(video_entrees, BitmapSourceDonneLImageDuMoment) {
  TImageAV image;
  // 32 pixels of 3 bytes make rows of 96, a multiple of 4, so there is no padding and a frame is
  // exactly 32 * 8 * 3 = 768 bytes.
  image.Redimensionne(32, 8, 24);
  TBitmapSource source(image);
  AVFormatContext* ic = nullptr;
  ASSERT_GE(source.Ouvre(&ic), 0);
  ASSERT_EQ(ic->nb_streams, 1u);
  EXPECT_EQ(ic->streams[0]->codecpar->codec_id, AV_CODEC_ID_RAWVIDEO);
  EXPECT_EQ(ic->streams[0]->codecpar->width, 32);
  AVPacket* p = av_packet_alloc();
  for (uint8_t valeur : {uint8_t(0), uint8_t(7), uint8_t(200)}) {
    // The picture is changed through Modifie while the input is open; true means that the change
    // was accepted.
    ASSERT_TRUE(source.Modifie([&](TImageAV& im) { std::fill(im.Pixels.begin(), im.Pixels.end(), valeur); }));
    ASSERT_GE(av_read_frame(ic, p), 0);
    ASSERT_EQ(p->size, 32 * 8 * 3);
    // the frame read before the change may still be buffered: the one after carries the new picture
    if (p->data[0] != valeur) {
      av_packet_unref(p);
      // Only one stale frame is allowed for: the check below fails if the second still has the old
      // value.
      ASSERT_GE(av_read_frame(ic, p), 0);
    }
    EXPECT_EQ(p->data[0], valeur);
    // First and last byte together show that the new picture reaches from one end of the frame to
    // the other.
    EXPECT_EQ(p->data[p->size - 1], valeur);
    av_packet_unref(p);
  }
  // The size was fixed in the stream at opening, so a change that alters it is refused.
  EXPECT_FALSE(source.Modifie([](TImageAV& im) { im.Redimensionne(2, 2, 24); }));
  av_packet_free(&p);
  avformat_close_input(&ic);
}

TEST(video_entrees, CaptureDEcranX11) {
  Xvfb x;
  ASSERT_FALSE(x.affichage.empty()) << "Xvfb is needed";
  std::vector<std::string> journal;
  TLoggerAVPose pose([&](int niveau, const std::string& ligne) {
    // FFmpeg's levels fall as severity rises, so <= keeps errors and anything graver.
    if (niveau <= AV_LOG_ERROR) journal.push_back(ligne);
  });
  AVFormatContext* ic = nullptr;
  // beyond the screen's right edge
  EXPECT_EQ(OuvreCaptureEcran(&ic, {100, 100, 600, 0}, x.affichage), AVERROR(EIO));
  EXPECT_EQ(ic, nullptr);
  ASSERT_FALSE(journal.empty());
  EXPECT_EQ(journal.back(), "Specified size greater than Desktop size.\n");
  // Emptied so that a message shown by the next assertion belongs to the second opening.
  journal.clear();
  // The fields are width, height, left, top: this is the command line's 64x48 at +16,8.
  int r = OuvreCaptureEcran(&ic, {64, 48, 16, 8}, x.affichage);
  ASSERT_GE(r, 0) << TexteErreurAV(r) << (journal.empty() ? "" : journal[0]);
  EXPECT_EQ(ic->streams[0]->codecpar->width, 64);
  EXPECT_EQ(ic->streams[0]->codecpar->height, 48);
  AVPacket* p = av_packet_alloc();
  ASSERT_GE(av_read_frame(ic, p), 0);
  // the command line's own capture of the same rectangle (x11grab gives BGR0 pixels)
  std::string ref = Sortie({"ffmpeg", "-v", "error", "-f", "x11grab", "-video_size", "64x48", "-i",
                            x.affichage + "+16,8", "-frames:v", "1", "-f", "rawvideo", "-"});
  // Four bytes a pixel: 64 * 48 * 4 = 12288.
  ASSERT_EQ(ref.size(), static_cast<size_t>(p->size));
  // Exact equality holds only if nothing on the display changes between the two captures.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(p->data), static_cast<size_t>(p->size)), ref);
  av_packet_free(&p);
  avformat_close_input(&ic);
}

}  // namespace
