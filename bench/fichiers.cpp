// Reading documents line by line, and WAV files, against plain standard-library loops doing the same reading.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DossierBanc.h"
#include "fileio/FichierTexte.h"
#include "fileio/ReelFichier.h"
#include "fileio/Wav.h"

namespace {
// A private folder for the files of these benchmarks, removed at exit.
const std::string& Dossier() {
  // Made on the first call and destroyed at normal exit, so the returned reference holds for the
  // whole run. Callers append the file name directly, without adding a separator.
  static const TdossierBanc d("vexbench-fichiers");
  return d.chemin();
}

// About 64 MB of document lines: names with Greek letters and superscripts, and rows of four reals.
const std::string& FichierKv3() {
  // The static initialiser writes the file on the first call only. Both line benchmarks call this
  // before their loops, so they read the same bytes and the writing is not timed.
  static std::string nom = [] {
    std::string n = Dossier() + "gros.kv3";
    TFichierTexte f;
    f.OuvreEcriture(n);
    f.EcritLigne("MORVAINE VEXMETRA WINDOWS 1.0");
    // One line in eight is text: 75,000 of them against 525,000 rows of numbers.
    for (int k = 0; k < 600'000; ++k) {
      if (k % 8 == 0) {
        f.EcritLigneAnsi("Δθ" + std::to_string(k) + " = 4π·10⁻⁷·μ0");
        continue;
      }
      std::string ligne;
      // Row k = 1001 holds about 1.001, 2.001, 3.001 and 4.001, each followed by a space.
      for (int c = 0; c < 4; ++c) {
        AjouteReelFichier(ligne, k * 0.001 + c);
        ligne.push_back(' ');
      }
      f.EcritOctets(ligne);
    }
    // The file is closed before its name is handed out, so that no reader opens it half written.
    f.Ferme();
    return n;
  }();
  return nom;
}

void LectureLignesVex(benchmark::State& etat) {
  const std::string& nom = FichierKv3();
  TFichierTexte f;
  std::string ligne;
  for (auto _ : etat) {
    f.OuvreLecture(nom);
    std::size_t total = 0;
    while (!f.FinFichier) {
      f.LitLigneAnsi(ligne);
      total += ligne.size();
    }
    f.Ferme();
    benchmark::DoNotOptimize(total);
  }
  // Throughput is counted on the file's size on disk, not on total, so both benchmarks divide the
  // same number of bytes even if the decoded lines differ in length.
  etat.SetBytesProcessed(static_cast<int64_t>(etat.iterations()) * std::filesystem::file_size(nom));
}

void LectureLignesRef(benchmark::State& etat) {
  const std::string& nom = FichierKv3();
  std::string ligne;
  for (auto _ : etat) {
    // The file is opened anew in each iteration, as on the other side, while ligne stays outside
    // the loop so that its storage can be reused.
    std::ifstream f(nom, std::ios::binary);
    std::size_t total = 0;
    while (std::getline(f, ligne)) total += ligne.size();
    benchmark::DoNotOptimize(total);
  }
  etat.SetBytesProcessed(static_cast<int64_t>(etat.iterations()) * std::filesystem::file_size(nom));
}

// 4,194,304 stereo 24-bit frames.
constexpr std::size_t Trames = TvecteurSon::MaxPoints;
const std::string& FichierWav() {
  static std::string nom = [] {
    std::string n = Dossier() + "gros.wav";
    // A 44-byte header, then 6 bytes per frame: two channels of three bytes.
    std::vector<unsigned char> o(44 + Trames * 6);
    // memcpy allows any offset without alignment trouble. It writes the host's byte order, which
    // suits WAV on a little-endian machine.
    auto pose32 = [&](std::size_t p, uint32_t v) { std::memcpy(&o[p], &v, 4); };
    auto pose16 = [&](std::size_t p, uint16_t v) { std::memcpy(&o[p], &v, 2); };
    std::memcpy(&o[0], "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 25,165,868 - 8 = 25,165,860.
    pose32(4, static_cast<uint32_t>(o.size() - 8));
    std::memcpy(&o[8], "WAVEfmt ", 8);
    pose32(16, 16);
    pose16(20, 1);
    pose16(22, 2);
    pose32(24, 48000);
    // Bytes per second: 48,000 frames of 6 bytes give 288,000. It must agree with the frame size
    // and the 24 bits written next.
    pose32(28, 48000 * 6);
    pose16(32, 6);
    pose16(34, 24);
    std::memcpy(&o[36], "data", 4);
    pose32(40, static_cast<uint32_t>(Trames * 6));
    uint32_t x = 12345;
    // The unsigned product wraps modulo 2^32 by rule, so the noise is the same in each run; the
    // top byte of x is kept.
    for (std::size_t k = 44; k < o.size(); ++k) o[k] = static_cast<unsigned char>((x = x * 1103515245 + 12345) >> 24);
    std::FILE* f = std::fopen(n.c_str(), "wb");
    std::fwrite(o.data(), 1, o.size(), f);
    std::fclose(f);
    return n;
  }();
  return nom;
}

void LectureWavVex(benchmark::State& etat) {
  const std::string& nom = FichierWav();
  for (auto _ : etat) {
    // The object is made inside the loop, so its allocation and release count in the time.
    TvecteurSon son;
    son.lit(nom);
    benchmark::DoNotOptimize(son.valeurBis.data());
  }
}

// The plain way: read the data whole, convert each 24-bit sample to a float, de-interleave. The read buffer is
// made once, the channels each time (as the reader must).
void LectureWavRef(benchmark::State& etat) {
  const std::string& nom = FichierWav();
  std::vector<unsigned char> o(Trames * 6);
  for (auto _ : etat) {
    std::FILE* f = std::fopen(nom.c_str(), "rb");
    std::fseek(f, 44, SEEK_SET);
    std::size_t lus = std::fread(o.data(), 1, o.size(), f);
    std::fclose(f);
    // A short read gives fewer frames, and the division drops an incomplete last one.
    std::vector<float> g(lus / 6), d(lus / 6);
    for (std::size_t k = 0; k < g.size(); ++k) {
      const unsigned char* p = &o[6 * k];
      // The three bytes go into bits 8 to 31, so the sample's sign lands on the int's sign bit and
      // the shift back by 8 extends it. Bytes 00 00 40 give 4,194,304 / 8,388,608 = 0.5, and 00 00
      // 80 give -1.
      g[k] = static_cast<float>(static_cast<int32_t>((p[0] << 8) | (p[1] << 16) | (p[2] << 24)) >> 8) / 8388608.0f;
      d[k] = static_cast<float>(static_cast<int32_t>((p[3] << 8) | (p[4] << 16) | (p[5] << 24)) >> 8) / 8388608.0f;
    }
    benchmark::DoNotOptimize(d.data());
  }
}
}  // namespace

BENCHMARK(LectureLignesVex)->Name("LectureLignes/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(LectureLignesRef)->Name("LectureLignes/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(LectureWavVex)->Name("LectureWav24Stereo/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(LectureWavRef)->Name("LectureWav24Stereo/ref")->Unit(benchmark::kMillisecond);
