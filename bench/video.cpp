// The frame decoders against the ffmpeg command line on a 1080p clip: decoding in order, frames at random
// indexes, opening, and FFmpeg reading through a stream object against its own file protocol.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "DossierBanc.h"
#include "ReferenceCommande.h"
#include "platform/ffmpeg/BaseAV.h"
#include "platform/ffmpeg/StreamIO.h"
#include "video/av/AVProbe.h"

namespace {

// Supplies the folder of test clips and times TAVProbe and TStreamIO on them, beside ffmpeg or its
// library. The first request for the folder also runs the script that makes the clips; later
// requests only return the path. Sequential, random and in-order access use manual times, passed
// through one helper that turns NaN into an error. Opening and stream reading are timed by the
// library, over the whole loop body.
const std::string& Dossier() {
  static TdossierBanc dossier("vexbench-video");
  // A static initialiser, so the script runs once, and after the folder above exists, since it
  // receives that path.
  static bool fait = !std::isnan(TempsCommande({VEX_SOURCE_DIR "/bench/clips_video.sh", dossier.chemin()}));
  (void)fait;
  return dossier.chemin();
}

std::string Clip(const char* nom) { return Dossier() + nom; }

void Manuel(benchmark::State& etat, double secondes) {
  // A NaN, the only value unequal to itself, marks a failed command and is reported instead of
  // being recorded as a time.
  if (secondes != secondes) etat.SkipWithError("the command failed");
  else etat.SetIterationTime(secondes);
}

// The fixed seed gives both random-access benchmarks the same indexes for the same frame count.
// The distribution includes both bounds, hence max - 1, so max must be at least 1; an index may
// come up twice.
std::vector<int> Hasard(int n, int max) {
  std::mt19937 g(7);
  std::uniform_int_distribution<int> d(0, max - 1);
  std::vector<int> k(static_cast<size_t>(n));
  for (int& x : k) x = d(g);
  return k;
}

constexpr int NbHasard = 20;

void BM_sequentiel_vex(benchmark::State& etat) {
  // the clips are made before the clock starts
  const std::string clip = Clip("clip.mp4");
  for (auto _ : etat) {
    auto debut = std::chrono::steady_clock::now();
    // Built inside the clocked part because the ffmpeg command also pays for opening the file. The
    // time is read before the probe is destroyed.
    TAVProbe p;
    p.SetFileName(clip);
    p.SetActive(true);
    int n = 0;
    for (; !p.Eof(); ++n) p.NextFrame();
    if (n < 250) etat.SkipWithError("frames missing");
    Manuel(etat, std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count());
  }
}
BENCHMARK(BM_sequentiel_vex)->Name("video_sequentiel/vex")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_sequentiel_ref(benchmark::State& etat) {
  const std::string clip = Clip("clip.mp4");
  // The null output decodes every frame and writes nothing; "-threads 0" lets ffmpeg choose its
  // thread count.
  for (auto _ : etat) Manuel(etat, TempsCommande({"ffmpeg", "-threads", "0", "-i", clip, "-f", "null", "-"}));
}
BENCHMARK(BM_sequentiel_ref)->Name("video_sequentiel/ref")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// NbHasard frames at random indexes; the command line pays its start for each
void BM_hasard_vex(benchmark::State& etat) {
  TAVProbe p;
  p.SetFileName(Clip("clip.mp4"));
  p.SetActive(true);
  // Asked after SetActive(true), once the clip is open; only the seeks below are clocked.
  auto k = Hasard(NbHasard, p.FrameCount());
  for (auto _ : etat) {
    auto debut = std::chrono::steady_clock::now();
    for (int i : k) p.SeekFrame(i);
    Manuel(etat, std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count());
  }
}
BENCHMARK(BM_hasard_vex)->Name("video_hasard/vex")->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_hasard_ref(benchmark::State& etat) {
  TAVProbe p;
  p.SetFileName(Clip("clip.mp4"));
  p.SetActive(true);
  auto k = Hasard(NbHasard, p.FrameCount());
  for (auto _ : etat) {
    double total = 0;
    for (int i : k) {
      char t[32];
      // Turns microseconds into decimal seconds. The six-digit padding matters: 1,040,000 must
      // give "1.040000", as without it the text would read "1.40000".
      std::snprintf(t, sizeof t, "%d.%06d", static_cast<int>(p.FrameTime(i) / 1000000),
                    static_cast<int>(p.FrameTime(i) % 1000000));
      // With -ss ahead of -i, ffmpeg seeks in the input before decoding. A single NaN makes the
      // whole sum NaN, so one failed command is enough for Manuel to report an error.
      total += TempsCommande({"ffmpeg", "-ss", t, "-i", Clip("clip.mp4"), "-frames:v", "1", "-f", "null", "-"});
    }
    Manuel(etat, total);
  }
}
BENCHMARK(BM_hasard_ref)->Name("video_hasard/ref")->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

// every frame asked by index in order, against NextFrame: no seek per frame
void BM_ordre_vex(benchmark::State& etat) {
  const std::string clip = Clip("clip.mp4");
  for (auto _ : etat) {
    auto debut = std::chrono::steady_clock::now();
    TAVProbe p;
    p.SetFileName(clip);
    p.SetActive(true);
    // Starts at 1 because opening already delivers frame 0.
    for (int k = 1; k < p.FrameCount(); ++k) p.SeekFrame(k);
    Manuel(etat, std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count());
  }
}
BENCHMARK(BM_ordre_vex)->Name("video_ordre/vex")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
// The sequential benchmark registered a second time, to serve as the reference for access by
// index.
BENCHMARK(BM_sequentiel_vex)->Name("video_ordre/ref")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// opening: probe, frame index, first frame (no reference: the bound is 300 ms)
void BM_ouverture(benchmark::State& etat, const char* nom) {
  for (auto _ : etat) {
    TAVProbe p;
    p.SetFileName(Clip(nom));
    p.SetActive(true);
    benchmark::DoNotOptimize(p.Bitmap().Pixels.data());
  }
}
BENCHMARK_CAPTURE(BM_ouverture, mp4, "clip.mp4")->Name("video_ouverture_mp4")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ouverture, mkv, "clip.mkv")->Name("video_ouverture_mkv")->Unit(benchmark::kMillisecond);

// the bytes of the clip through a stream object, against FFmpeg's own file protocol
void Lit(AVIOContext* io) {
  static uint8_t tampon[65536];
  // avio_read returns the number of bytes read, and zero or a negative code at the end or on
  // error, either of which stops the loop. Both benchmarks share this buffer size, so they issue
  // the same requests.
  while (avio_read(io, tampon, sizeof tampon) > 0) {
  }
}

void BM_streamio_vex(benchmark::State& etat) {
  for (auto _ : etat) {
    TFileStream f(Clip("clip.mp4"));
    // Declared after the file stream it reads from, so it is destroyed first.
    TStreamIO io(f, false, 32768);
    Lit(io.Context());
  }
}
BENCHMARK(BM_streamio_vex)->Name("video_streamio/vex")->Unit(benchmark::kMillisecond);

void BM_streamio_ref(benchmark::State& etat) {
  for (auto _ : etat) {
    AVIOContext* io = nullptr;
    avio_open2(&io, Clip("clip.mp4").c_str(), AVIO_FLAG_READ, nullptr, nullptr);
    Lit(io);
    // Closes the file and resets the pointer, so each iteration pays for opening and closing, as
    // the stream version does.
    avio_closep(&io);
  }
}
BENCHMARK(BM_streamio_ref)->Name("video_streamio/ref")->Unit(benchmark::kMillisecond);

}  // namespace
