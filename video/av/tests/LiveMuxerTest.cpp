// The live packet queue with a writer thread and a consumer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "video/av/LiveMuxer.h"

namespace {

using namespace std::chrono_literals;

AVPacket* Paquet(int taille, int64_t pts) {
  AVPacket* p = av_packet_alloc();
  av_new_packet(p, taille);
  for (int i = 0; i < taille; ++i) p->data[i] = static_cast<uint8_t>(i);
  p->pts = pts;
  p->duration = 40;
  return p;
}

// Waits up to 10 s for a condition another thread makes true.
template <class F>
bool Attend(F f) {
  for (int i = 0; i < 2000 && !f(); ++i) std::this_thread::sleep_for(5ms);
  return f();
}

// A writer thread putting n packets of one kind, as the encoder's thread does.
struct Ecrivain {
  std::atomic<int> ecrits{0};
  std::thread fil;
  Ecrivain(TLiveMuxer& m, bool video, int n) {
    fil = std::thread([&m, video, n, this] {
      for (int i = 0; i < n; ++i) {
        AVPacket* p = Paquet(8, i);
        m.AddPacket(video, p);
        av_packet_free(&p);
        ++ecrits;
      }
    });
  }
  ~Ecrivain() {
    if (fil.joinable()) fil.join();
  }
};

TEST(video_live, LesBornesTiennentEtCeQuiReveilleLEcrivain) {
  // how the consumer frees room for the 91st video packet
  enum class Reveil { Release, Clear, Inactif };
  for (Reveil reveil : {Reveil::Release, Reveil::Clear, Reveil::Inactif}) {
    TLiveMuxer m;
    std::atomic<int> maximum{0};
    m.SetOnFrame([&](TLiveMuxer* s, bool video, const AVPacket*) {
      int n = s->Count(video);
      int avant = maximum.load();
      while (n > avant && !maximum.compare_exchange_weak(avant, n)) {
      }
    });
    Ecrivain e(m, true, 91);
    ASSERT_TRUE(Attend([&] { return m.WaitRelease(); }));
    EXPECT_EQ(e.ecrits.load(), 90);
    EXPECT_EQ(m.Count(true), 90);
    // audio goes on while video waits, up to its own bound
    Ecrivain a(m, false, 900);
    a.fil.join();
    EXPECT_EQ(m.Count(false), 900);
    EXPECT_EQ(e.ecrits.load(), 90);
    AVPacket* p;
    const uint8_t* donnees;
    int taille;
    int64_t pts, duree;
    switch (reveil) {
      case Reveil::Release:
        ASSERT_TRUE(m.GetFrame(true, p, donnees, taille, pts, duree));
        m.ReleasePkt(true, p);
        e.fil.join();
        EXPECT_EQ(m.Count(true), 90);
        break;
      case Reveil::Clear:
        m.Clear();
        e.fil.join();
        EXPECT_EQ(m.Count(true), 1);
        EXPECT_EQ(m.Count(false), 0);
        break;
      case Reveil::Inactif:
        m.SetActive(false);
        e.fil.join();
        EXPECT_EQ(m.Count(true), 90);
        break;
    }
    EXPECT_LE(maximum.load(), 900);
    EXPECT_FALSE(m.WaitRelease());
  }
}

TEST(video_live, GetFrameEtReleasePkt) {
  TLiveMuxer m;
  AVPacket* p = nullptr;
  const uint8_t* donnees = reinterpret_cast<const uint8_t*>("x");
  int taille = -7;
  int64_t pts = -7, duree = -7;
  EXPECT_FALSE(m.GetFrame(true, p, donnees, taille, pts, duree));
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(taille, -7);
  EXPECT_EQ(pts, -7);
  AVPacket* v = Paquet(10, 1000);
  m.AddPacket(true, v);
  m.AddPacket(false, v);
  av_packet_free(&v);
  ASSERT_TRUE(m.GetFrame(true, p, donnees, taille, pts, duree));
  // the first 4 bytes of a video packet are skipped, not those of an audio one
  EXPECT_EQ(taille, 6);
  EXPECT_EQ(donnees[0], 4);
  EXPECT_EQ(pts, 1000);
  EXPECT_EQ(duree, 40);
  EXPECT_EQ(m.Count(true), 1);
  m.ReleasePkt(true, p);
  EXPECT_EQ(m.Count(true), 0);
  ASSERT_TRUE(m.GetFrame(false, p, donnees, taille, pts, duree));
  EXPECT_EQ(taille, 10);
  EXPECT_EQ(donnees[0], 0);
  // inactive: written packets are dropped
  m.SetActive(false);
  AVPacket* a = Paquet(3, 5);
  m.AddPacket(false, a);
  av_packet_free(&a);
  EXPECT_EQ(m.Count(false), 1);
}

TEST(video_live, UnGestionnaireQuiLitLaFileNeBloquePas) {
  TLiveMuxer m;
  m.SetMaxVideoPacket(2);
  int lus = 0;
  // the handler consumes each packet at once: the writer never waits
  m.SetOnFrame([&](TLiveMuxer* s, bool video, const AVPacket*) {
    AVPacket* p;
    const uint8_t* d;
    int t;
    int64_t pts, duree;
    if (s->GetFrame(video, p, d, t, pts, duree)) {
      s->ReleasePkt(video, p);
      ++lus;
    }
  });
  Ecrivain e(m, true, 50);
  e.fil.join();
  EXPECT_EQ(lus, 50);
  EXPECT_EQ(m.Count(true), 0);
}

TEST(video_live, DestructionAvecUnEcrivainQuiAttend) {
  auto m = std::make_unique<TLiveMuxer>();
  m->SetMaxVideoPacket(1);
  std::atomic<bool> fini{false};
  std::thread ecrivain([&] {
    for (int i = 0; i < 2; ++i) {
      AVPacket* p = Paquet(8, i);
      m->AddPacket(true, p);
      av_packet_free(&p);
    }
    fini = true;
  });
  ASSERT_TRUE(Attend([&] { return m->WaitRelease(); }));
  TLiveMuxer* brut = m.get();
  // the destructor wakes the writer and waits for it to leave; the pointer stays valid for the writer meanwhile
  std::thread destructeur([&] { delete brut; });
  ecrivain.join();
  destructeur.join();
  (void)m.release();
  EXPECT_TRUE(fini.load());
}

TEST(video_live, SortieLiveConvertitLesTempsEtIgnoreLesSousTitres) {
  TLiveMuxer m;
  AVFormatContext* s = avformat_alloc_context();
  AVStream* video = avformat_new_stream(s, nullptr);
  video->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
  video->time_base = {1, 90000};
  AVStream* sous = avformat_new_stream(s, nullptr);
  sous->codecpar->codec_type = AVMEDIA_TYPE_SUBTITLE;
  sous->time_base = {1, 1000};
  AVPacket* p = Paquet(8, 90001);
  p->duration = 3001;
  EXPECT_EQ(LiveWritePacket(m, sous, p), 0);
  EXPECT_EQ(m.Count(true) + m.Count(false), 0);
  EXPECT_EQ(LiveWritePacket(m, video, p), 0);
  AVPacket* q;
  const uint8_t* d;
  int t;
  int64_t pts, duree;
  ASSERT_TRUE(m.GetFrame(true, q, d, t, pts, duree));
  EXPECT_EQ(pts, 1'000'011);   // 90001 / 90000 s, truncated to the microsecond
  EXPECT_EQ(duree, 33'344);    // 3001 / 90000 s
  av_packet_free(&p);
  avformat_free_context(s);
}

}  // namespace
