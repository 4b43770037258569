// The converter against the ffmpeg command line with the same options, on the same files, in the same run (wall
// time): the webcam window's road (a cut of its MJPEG capture into H.264 in MP4) and the same on a 1080p clip,
// stream copies into MKV and AVI, two passes of libx264 at a set bit rate, and two inputs side by side.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "DossierBanc.h"
#include "ReferenceCommande.h"
#include "video/conv/AVConverter.h"
#include "video/conv/AVProfile.h"

namespace {

// Runs the same conversion through TAVConverter and through ffmpeg command lines and reports both
// wall times under paired names. A TCas holds the inputs, the options to set and the equivalent
// arguments; Vex gives it to the converter, Ref to the command, and both hand their seconds to
// Manuel. The clips are made on the first call of Dossier(), so both benchmarks call it before
// their loop. NaN is the mark of a failed run.
const std::string& Dossier() {
  static TdossierBanc dossier("vexbench-conversion");
  // The static initialiser runs the script once per process, whichever benchmark comes first;
  // later calls only return the path.
  static bool fait = !std::isnan(TempsCommande({VEX_SOURCE_DIR "/bench/clips_conversion.sh", dossier.chemin()}));
  (void)fait;
  return dossier.chemin();
}

// The name is appended without a separator, so the folder path has to end with one.
std::string Fichier(const char* nom) { return Dossier() + nom; }

// One conversion described for both sides. A change in regle needs the same change in lignes, or
// the two times no longer measure the same work.
struct TCas {
  std::vector<std::string> entrees;
  const char* sortie;
  std::function<void(TAVConvertOptions&)> regle;
  // An argument starting with @ names a file of the bench folder; the others reach ffmpeg
  // unchanged. The times of several lines are added.
  std::vector<std::vector<std::string>> lignes;  // the command line(s) doing the same
  int passes = 1;
};

// The converter's wall time, the output written; NaN on a failure.
double TempsVex(const TCas& k, int passe) {
  TAVConverter c;
  k.regle(c.ConvertOptions());
  if (k.passes == 2) c.ConvertOptions().VideoOptions.SetPass(passe);
  for (const std::string& e : k.entrees) c.InputFiles.push_back(Fichier(e.c_str()));
  c.OutputFiles = {Fichier(k.sortie)};
  bool echec = false;
  // The callback notes the failure in a local, read only after WaitFor has returned.
  c.OnError = [&](TAVConverter*, const std::string&, const std::string&, bool& h) {
    echec = true;
    h = true;
  };
  auto debut = std::chrono::steady_clock::now();
  c.Convert();
  c.WaitFor();
  double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
  return echec ? NAN : t;
}

// The benchmarks are registered with manual time, so each iteration has to report its seconds
// here; a NaN becomes an error instead of a time.
void Manuel(benchmark::State& etat, double secondes) {
  if (std::isnan(secondes)) etat.SkipWithError("the conversion failed");
  else etat.SetIterationTime(secondes);
}

void Vex(benchmark::State& etat, const TCas* k) {
  Dossier();  // the clips are made before the clock starts
  for (auto _ : etat) {
    double t = 0;
    if (k->passes == 2) {
      // both passes on one converter: the second reads the statistics of the first
      TAVConverter c;
      k->regle(c.ConvertOptions());
      for (const std::string& e : k->entrees) c.InputFiles.push_back(Fichier(e.c_str()));
      c.OutputFiles = {Fichier(k->sortie)};
      auto debut = std::chrono::steady_clock::now();
      // WaitFor has to end pass 1 before pass 2 is set, since the second needs complete
      // statistics. The clock covers both passes, like the sum over two command lines in Ref.
      for (int p : {1, 2}) {
        c.ConvertOptions().VideoOptions.SetPass(p);
        c.Convert();
        c.WaitFor();
      }
      t = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
    } else {
      t = TempsVex(*k, 1);
    }
    Manuel(etat, t);
  }
}

void Ref(benchmark::State& etat, const TCas* k) {
  Dossier();
  for (auto _ : etat) {
    double t = 0;
    for (const auto& l : k->lignes) {
      // -y overwrites the output left by the preceding iteration and -nostdin keeps ffmpeg off the
      // terminal, so no prompt can stall the run.
      std::vector<std::string> a = {"ffmpeg", "-nostdin", "-v", "error", "-y"};
      for (const std::string& x : l) a.push_back(x.rfind("@", 0) == 0 ? Fichier(x.c_str() + 1) : x);
      // Adding a NaN makes the whole sum NaN, so a failure of either pass still reaches Manuel.
      t += TempsCommande(a);
    }
    Manuel(etat, t);
  }
}

// the webcam window's "Traiter": its first preset, then the selection
const TCas Capture{{"capture.avi"},
                   "capture.mpg",
                   [](TAVConvertOptions& o) {
                     TAVConverter c;
                     TAVCustomVideoProfile p;
                     p.VideoEncoder = TCustomVideoEncoder::H264;
                     p.Format = TCustomAVFormat::F_MP4;
                     // The profile is applied to a converter, not to bare options, hence the
                     // temporary c whose options are then copied into o.
                     p.ApplyProfile(c);
                     o.Assign(c.ConvertOptions());
                     // Set after Assign so that the copy cannot replace them. The unit is the
                     // microsecond: 400000 and 2000000 are the -ss 0.4 and -t 2 of the command.
                     o.StartTime = 400000;
                     o.RecordingTime = 2000000;
                   },
                   {{"-ss", "0.4", "-t", "2", "-i", "@capture.avi", "-c:v", "libx264", "-preset", "faster", "-level",
                     "41", "-mbd", "rd", "-f", "mp4", "@capture-ref.mp4"}}};
const TCas Hd{{"hd1080.mp4"},
              "hd1080-h264.mp4",
              [](TAVConvertOptions& o) {
                o.VideoOptions.VideoCodecName = "libx264";
                o.OutputOptions = {"preset=faster", "mbd=rd", "level=41"};
              },
              {{"-i", "@hd1080.mp4", "-c:v", "libx264", "-preset", "faster", "-level", "41", "-mbd", "rd",
                "@hd1080-ref.mp4"}}};
const TCas CopieMkv{{"hd1080.mp4"},
                    "copie.mkv",
                    [](TAVConvertOptions& o) { o.VideoOptions.VideoStreamCopy = true; },
                    {{"-i", "@hd1080.mp4", "-c", "copy", "@copie-ref.mkv"}}};
const TCas CopieAvi{{"hd1080.mp4"},
                    "copie.avi",
                    [](TAVConvertOptions& o) { o.VideoOptions.VideoStreamCopy = true; },
                    {{"-i", "@hd1080.mp4", "-c", "copy", "@copie-ref.avi"}}};
// Both command lines share the passes-ref log prefix, by which pass 2 finds what pass 1 wrote. The
// final 2 selects the two-pass branch of Vex.
const TCas DeuxPasses{{"hd720.mp4"},
                      "passes.mp4",
                      [](TAVConvertOptions& o) {
                        o.VideoOptions.VideoCodecName = "libx264";
                        // In bits per second: 1000000 is the 1000k of the command lines.
                        o.VideoOptions.Bitrate = 1000000;
                      },
                      {{"-i", "@hd720.mp4", "-c:v", "libx264", "-b:v", "1000k", "-pass", "1", "-passlogfile",
                        "@passes-ref", "@passes-ref1.mp4"},
                       {"-i", "@hd720.mp4", "-c:v", "libx264", "-b:v", "1000k", "-pass", "2", "-passlogfile",
                        "@passes-ref", "@passes-ref2.mp4"}},
                      2};
const TCas Hstack{{"hd720.mp4", "capture.avi"},
                  "hstack.mp4",
                  [](TAVConvertOptions& o) {
                    // hstack needs inputs of equal height, so the first clip is scaled to 640 x
                    // 480 before it is joined to the capture. [0:v] and [1:v] follow the order of
                    // entrees.
                    o.FilterOptions.ComplexFilters = {"[0:v]scale=640:480[a];[a][1:v]hstack"};
                    o.VideoOptions.VideoCodecName = "libx264";
                    o.OutputOptions = {"preset=faster"};
                  },
                  {{"-i", "@hd720.mp4", "-i", "@capture.avi", "-filter_complex", "[0:v]scale=640:480[a];[a][1:v]hstack",
                    "-c:v", "libx264", "-preset", "faster", "@hstack-ref.mp4"}}};

// The address of cas is kept until the benchmark runs, so a case has to have static storage. #nom
// builds the paired names, such as conversion_capture/vex and conversion_capture/ref.
#define PAIRE(nom, cas, n)                                                                                       \
  BENCHMARK_CAPTURE(Vex, nom, &cas)->Name("conversion_" #nom "/vex")->UseManualTime()->Iterations(n)->Unit(     \
      benchmark::kMillisecond);                                                                                  \
  BENCHMARK_CAPTURE(Ref, nom, &cas)->Name("conversion_" #nom "/ref")->UseManualTime()->Iterations(n)->Unit(     \
      benchmark::kMillisecond)

PAIRE(capture, Capture, 5);
PAIRE(hd1080, Hd, 2);
PAIRE(copie_mkv, CopieMkv, 5);
PAIRE(copie_avi, CopieAvi, 5);
PAIRE(deux_passes, DeuxPasses, 2);
PAIRE(hstack, Hstack, 2);

}  // namespace
