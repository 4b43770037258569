// FFmpeg reading and writing the program's stream objects through an I/O context.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

extern "C" {
#include <libavutil/sha.h>
}

#include "OutilsVideo.h"
#include "platform/ffmpeg/BaseAV.h"
#include "platform/ffmpeg/StreamIO.h"
#include "video/av/AVProbe.h"

namespace {

// An unreadable file gives an empty vector rather than an error, because both iterators then
// compare equal to the end.
std::vector<uint8_t> Octets(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

TEST(video_streamio, LesOctetsLusSontCeuxDuFichier) {
  TFileStream fichier(Clip("hevc.mkv"));
  ASSERT_TRUE(fichier.Ouvert());
  // a small buffer: many reads and refills
  TStreamIO io(fichier, false, 4096);
  ASSERT_NE(io.Context(), nullptr);
  EXPECT_EQ(avio_size(io.Context()), fichier.Size());
  // The hash is computed from what passes through the context, in 1000-byte reads against a
  // 4096-byte buffer. The fifth read covers bytes 4000 to 4999 and so has to straddle a refill.
  AVSHA* sha = av_sha_alloc();
  av_sha_init(sha, 256);
  uint8_t tampon[1000];
  int n;
  while ((n = avio_read(io.Context(), tampon, sizeof tampon)) > 0) av_sha_update(sha, tampon, static_cast<unsigned>(n));
  uint8_t somme[32];
  av_sha_final(sha, somme);
  av_free(sha);
  std::string hex;
  for (uint8_t o : somme) {
    const char* chiffres = "0123456789abcdef";
    hex += chiffres[o >> 4];
    hex += chiffres[o & 15];
  }
  // sha256sum prints the 64 hexadecimal digits before the file name, hence the cut at 64.
  EXPECT_EQ(hex, Sortie({"sha256sum", Clip("hevc.mkv")}).substr(0, 64));
  // seeks from each origin
  EXPECT_EQ(avio_seek(io.Context(), 100, SEEK_SET), 100);
  // avio_seek returns the absolute position reached: 100 - 10 = 90.
  EXPECT_EQ(avio_seek(io.Context(), -10, SEEK_CUR), 90);
}

TEST(video_streamio, EcritureEnMemoire) {
  TMemoryStream memoire;
  {
    // The inner block destroys the context before the memory is examined. The test itself never
    // flushes, so the final "__" must reach the stream by then.
    TStreamIO io(memoire, true, 16);
    ASSERT_NE(io.Context(), nullptr);
    const char texte[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    // 36 is ten digits and 26 letters without the terminating zero. It exceeds the 16-byte buffer,
    // so the write cannot wait there whole.
    avio_write(io.Context(), reinterpret_cast<const unsigned char*>(texte), 36);
    avio_seek(io.Context(), 2, SEEK_SET);
    avio_write(io.Context(), reinterpret_cast<const unsigned char*>("__"), 2);
  }
  EXPECT_EQ(std::string(memoire.Octets().begin(), memoire.Octets().end()), "01__456789abcdefghijklmnopqrstuvwxyz");
}

TEST(video_streamio, LaSondeOuvreUneVideoEnMemoire) {
  TMemoryStream memoire(Octets(Clip("h264.mp4")));
  TAVProbe p;
  p.SetStream(&memoire);
  p.SetActive(true);
  ASSERT_TRUE(p.Active());
  EXPECT_EQ(p.Format(), "mov,mp4,m4a,3gp,3g2,mj2");
  EXPECT_EQ(p.FrameCount(), 50);
  // The picture decoded after the seek must carry the number asked for, which a seek stopping at a
  // neighbouring key frame would not give.
  ASSERT_TRUE(p.SeekFrame(33));
  EXPECT_EQ(CodeImage(p.Bitmap()), 33);
}

TEST(video_streamio, UneListeEnMemoireNOuvreRienDAutre) {
  // a playlist read from memory naming a file: FFmpeg may open nothing it names
  std::string liste = "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2,\nfile:" + Clip("h264.mp4") + "\n#EXT-X-ENDLIST\n";
  TMemoryStream memoire(reinterpret_cast<const uint8_t*>(liste.data()), liste.size());
  TAVProbe p;
  p.SetStream(&memoire);
  p.SetActive(true);
  // Failing to open and opening without video are both accepted.
  EXPECT_FALSE(p.Active() && p.HasVideo());
  // a playlist the user chose reaches local files only
  std::string chemin = Clip("liste.m3u8");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // playlist before the probe opens it.
  std::ofstream(chemin) << "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2,\nhttp://127.0.0.1:9/x.ts\n#EXT-X-ENDLIST\n";
  TAVProbe q;
  q.SetFileName(chemin);
  q.SetActive(true);
  EXPECT_FALSE(q.Active() && q.HasVideo());
}

}  // namespace
