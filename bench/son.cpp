// The sound window: the envelope of a 4,194,304-sample stereo sound painted into a 1,600-pixel plot against numpy's
// reshape(-1, k).min/max over the same samples; and a 95 s stereo MP3 decoded into the window's temporary WAV
// against the ffmpeg command line decoding it to 16-bit samples; and the end of a long recording, 4,194,304 16-bit
// samples written to the temporary WAV, against scipy.io.wavfile.write of the same samples.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <chrono>
#include <cmath>
#include <string>

#include "AppliWidgets.h"
#include "DossierBanc.h"
#include "ReferenceCommande.h"
#include "ReferencePython.h"
#include "acquisition/grapheu/Grapheu.h"
#include "acquisition/son/WavTemp.h"
#include "fileio/Wav.h"
#include "text/Dossiers.h"

namespace {

// Times three jobs of the sound window, each twice: once in this process, once through numpy,
// scipy or ffmpeg. Inputs come from functions holding a static, so each is built on first call,
// before the timed part, and then shared by later runs. The envelope benchmark leaves timing to
// the library; the others measure a stretch themselves and pass it to SetIterationTime. Decoding
// needs the MP3 made and the temporary folder set before its loop starts.
constexpr int Echantillons = 4194304;
constexpr int Colonnes = 1600;

// Returns a reference to a function-local static, so the two arrays are filled once and the
// address stays valid until the program ends. The plot stores that address.
const TvecteurSon& Son() {
  static const TvecteurSon v = [] {
    TvecteurSon s;
    s.FNbrePoints = Echantillons;
    s.stereo = true;
    s.freqAudio = 44100;
    s.valeur.resize(Echantillons);
    s.valeurBis.resize(Echantillons);
    for (int i = 0; i < Echantillons; ++i) {
      // The phase is computed in double and narrowed only at the end, since it reaches about
      // 263,000 radians, where a float would lose precision. One period is about 100 samples and
      // one plot column about 2,621, so a column spans some 26 periods and its extremes come close
      // to the full 0.8.
      s.valeur[static_cast<size_t>(i)] = static_cast<float>(0.8 * std::sin(i * 0.0627));
      s.valeurBis[static_cast<size_t>(i)] = static_cast<float>(0.5 * std::sin(i * 0.0031) * std::cos(i * 0.17));
    }
    return s;
  }();
  return v;
}

// One repaint of the upper plot: white area, both channels' envelopes.
void EnveloppeSon_vex(benchmark::State& state) {
  // Widgets(state) is asked only when AppliWidgets() returns false; the benchmark gives up only
  // when both do.
  if (!AppliWidgets() && !Widgets(state)) return;
  grapheu::TgrapheSon g;
  g.vecteurSon = &Son();
  g.LimiteCourbe = {2, 0, 2 + Colonnes, 400};
  g.debutS = 0;
  // The last sample is given as an index, hence the minus one; the numpy script derives its column
  // width from the same span.
  g.finS = Echantillons - 1;
  QImage image(Colonnes + 4, 400, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter p(&image);
    g.DrawG(p);
  }
  // Checked after the loop, because a plot drawn another way would give a time that cannot be
  // compared with the reference.
  if (!g.Enveloppe) state.SkipWithError("the plot did not draw an envelope");
}

void EnveloppeSon_ref(benchmark::State& state) {
  // Here k is 4194303 // 1600 = 2621. Keeping 2621 * 1599 = 4,190,979 samples makes the length an
  // exact multiple of k, which reshape requires; the last 3,325 samples are left out. The arrays
  // are built before the clock starts.
  const std::string s =
      "import numpy as np, time\n"
      "n, c = 4194304, 1600\n"
      "i = np.arange(n)\n"
      "a = (0.8 * np.sin(i * 0.0627)).astype(np.float32)\n"
      "b = (0.5 * np.sin(i * 0.0031) * np.cos(i * 0.17)).astype(np.float32)\n"
      "k = (n - 1) // c\n"
      "best = 1e9\n"
      "for _ in range(3):\n"
      "    t0 = time.perf_counter()\n"
      "    for x in (a, b):\n"
      "        y = x[:k * (c - 1)].reshape(-1, k)\n"
      "        lo, hi = y.min(axis=1), y.max(axis=1)\n"
      "    best = min(best, time.perf_counter() - t0)\n"
      "print(best)\n";
  for (auto _ : state) state.SetIterationTime(TempsPython(s));
}

const std::string& Dossier() {
  static TdossierBanc dossier("vexbench-son");
  return dossier.chemin();
}

// 95 s of stereo at 44.1 kHz: the window's 4,194,304-sample cap
const std::string& Mp3() {
  static const std::string nom = [] {
    // Plain concatenation: the folder's path must end with a separator for the file to land inside
    // it.
    const std::string n = Dossier() + "long.mp3";
    // The bar separates the two channels. The right one is a sweep: the phase (200+20t)t gives a
    // frequency of 200+40t, from 200 Hz up to 4,000 Hz at 95 s. The length gives 95 * 44100 =
    // 4,189,500 samples per channel, just under the cap.
    TempsCommande({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                   "aevalsrc=0.5*sin(2*PI*440*t)|0.4*sin(2*PI*(200+20*t)*t):s=44100:d=95", "-c:a", "libmp3lame",
                   "-b:a", "192k", n});
    return n;
  }();
  return nom;
}

void DecodageSon_vex(benchmark::State& state) {
  // Fetched before the loop so that the encoding on first use stays out of the measured time.
  const std::string& source = Mp3();
  dossiers().RepertoireTemp = Dossier();
  std::string cible;
  for (auto _ : state) {
    const auto debut = std::chrono::steady_clock::now();
    try {
      son::DecodeEnWav(source, cible, [](int) { return true; });
    } catch (const EWavError& e) {
      // After SkipWithError the loop must be left, hence the return.
      state.SkipWithError(e.what());
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count());
  }
}

void DecodageSon_ref(benchmark::State& state) {
  const std::string& source = Mp3();
  for (auto _ : state) {
    const double t = TempsCommande({"ffmpeg", "-nostdin", "-v", "error", "-i", source, "-f", "s16le", "-"});
    // True only for NaN, the one value that differs from itself.
    if (t != t) {
      state.SkipWithError("the command failed");
      return;
    }
    state.SetIterationTime(t);
  }
}

// the bytes a recording leaves in memory: the same sine as the reference's
const std::string& OctetsEnregistres() {
  static const std::string o = [] {
    std::string b(2 * static_cast<size_t>(Echantillons), '\0');
    for (int i = 0; i < Echantillons; ++i) {
      // Values stay within ±20000, so they fit 16 bits. The unsigned copy keeps the two's
      // complement bits and makes the shift below well defined: 20000 is 0x4E20, stored as 20 then
      // 4E, low byte first as WAV expects; -1 gives FF FF.
      const auto v = static_cast<uint16_t>(static_cast<int16_t>(std::lround(20000 * std::sin(i * 0.0627))));
      b[2 * static_cast<size_t>(i)] = static_cast<char>(v & 0xFF);
      b[2 * static_cast<size_t>(i) + 1] = static_cast<char>(v >> 8);
    }
    return b;
  }();
  return o;
}

void EcritureEnregistrement_vex(benchmark::State& state) {
  const std::string& octets = OctetsEnregistres();
  // One path serves all iterations, so each later pass writes to the name used by the one before.
  const std::string cible = Dossier() + "enregistrement.wav";
  for (auto _ : state) {
    const auto debut = std::chrono::steady_clock::now();
    try {
      EcritWavMono(cible, 44100, f16, octets);
    } catch (const EWavError& e) {
      state.SkipWithError(e.what());
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count());
  }
}

void EcritureEnregistrement_ref(benchmark::State& state) {
  const std::string s =
      "import numpy as np, time, os, tempfile\n"
      "from scipy.io import wavfile\n"
      "i = np.arange(4194304)\n"
      "x = np.round(20000 * np.sin(i * 0.0627)).astype(np.int16)\n"
      "f = os.path.join(tempfile.mkdtemp(), 'enregistrement.wav')\n"
      "best = 1e9\n"
      "for _ in range(3):\n"
      "    t0 = time.perf_counter()\n"
      "    wavfile.write(f, 44100, x)\n"
      "    best = min(best, time.perf_counter() - t0)\n"
      "os.remove(f)\n"
      "print(best)\n";
  // One iteration is enough, as the script already keeps the best of its three passes.
  for (auto _ : state) state.SetIterationTime(TempsPython(s));
}

}  // namespace

BENCHMARK(EnveloppeSon_vex)->Name("EnveloppeSon/vex")->Unit(benchmark::kMillisecond);
// UseManualTime makes the library report the value given to SetIterationTime; without it, the
// whole Python run would be counted.
BENCHMARK(EnveloppeSon_ref)->Name("EnveloppeSon/ref")->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(DecodageSon_vex)->Name("DecodageSon/vex")->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(DecodageSon_ref)->Name("DecodageSon/ref")->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(EcritureEnregistrement_vex)
    ->Name("EcritureEnregistrement/vex")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseManualTime();
BENCHMARK(EcritureEnregistrement_ref)
    ->Name("EcritureEnregistrement/ref")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();
