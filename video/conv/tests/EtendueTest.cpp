// The breadth of the converter, each conversion compared with the ffmpeg command line doing the same: stream copy,
// complex graphs over two inputs, stream maps, subtitles, sound formats, timestamp jumps, two passes, the video
// timing decisions, the picture event and the live output.
#include <gtest/gtest.h>

#include <cmath>

#include "OutilsConversion.h"
#include "core/text/Dossiers.h"
#include "video/av/LiveMuxer.h"
#include "video/conv/Conversion.h"

namespace {

// One conversion described twice, by a change of the converter's options and by the equivalent
// ffmpeg arguments, with the fields on which both results must agree.
struct CasLigne {
  const char* nom;
  std::vector<std::string> entrees;  // clip names
  std::string sortie;                // file name in the test's folder
  std::function<void(TAVConvertOptions&)> regle;
  std::vector<std::string> ligne;    // the command line's options between the inputs and the output
  std::vector<std::string> champs;   // ffprobe fields that must be equal
};

// For each row the converter and ffmpeg read the same clips and write to the same container. The
// two files are then compared stream by stream with ffprobe, so no expected figure is written
// here. To add a row, list only fields that do not depend on encoder details, such as codec, size
// or counts.
TEST(video_conversion, CommeLaLigneDeCommande) {
  TDossierConv d;
  const CasLigne cas[] = {
      {"copie en AVI",
       {"h264.ts"},
       "copie.avi",
       [](auto& o) { o.VideoOptions.VideoStreamCopy = true; },
       {"-c", "copy"},
       {"codec_name", "time_base", "r_frame_rate", "nb_read_packets", "width", "height"}},
      {"copie en MKV",
       {"h264.ts"},
       "copie.mkv",
       [](auto& o) { o.VideoOptions.VideoStreamCopy = true; },
       {"-c", "copy"},
       {"codec_name", "nb_read_packets", "pix_fmt"}},
      {"hstack de deux entrées",
       {"gauche.mp4", "droite.mp4"},
       "cote.mp4",
       [](auto& o) {
         // The graph's output has no label: the converter must attach it to the output file by
         // itself, as ffmpeg does.
         o.FilterOptions.ComplexFilters = {"[0:v][1:v]hstack"};
         o.VideoOptions.VideoCodecName = "libx264";
       },
       {"-filter_complex", "[0:v][1:v]hstack", "-c:v", "libx264"},
       {"codec_name", "width", "height", "pix_fmt", "nb_read_frames"}},
      {"carte 0:v:0",
       {"deuxvideos.mkv"},
       "carte.mkv",
       [](auto& o) {
         // The clip has two video streams and this map yields just one, so the command line needs
         // the narrower 0:v:0; with 0:v ffmpeg would take both and the stream counts would differ.
         o.StreamMaps = {"0:v"};
         o.VideoOptions.VideoCodecName = "mpeg4";
       },
       {"-map", "0:v:0", "-c:v", "mpeg4"},
       {"codec_name", "width", "height", "nb_read_frames"}},
      {"sous-titres copiés",
       {"soustitres.mkv"},
       "st.mkv",
       [](auto& o) {
         o.VideoOptions.VideoStreamCopy = true;
         o.SubtitleOptions.SubtitleCodecName = "copy";
       },
       {"-c", "copy"},
       {"codec_type", "codec_name", "nb_read_packets"}},
      {"sous-titres en mov_text",
       {"soustitres.mkv"},
       "st.mp4",
       [](auto& o) { o.VideoOptions.VideoStreamCopy = true; },
       {"-c:v", "copy"},
       {"codec_type", "codec_name", "nb_read_packets"}},
      {"son 44,1 kHz stéréo",
       {"son441.m4a"},
       "son.wav",
       nullptr,
       {},
       {"codec_name", "sample_rate", "channels", "sample_fmt", "duration"}},
      {"saut de 15 s absorbé",
       {"saut15.ts"},
       "saut15.mkv",
       [](auto& o) { o.VideoOptions.VideoCodecName = "mpeg4"; },
       {"-c:v", "mpeg4"},
       {"nb_read_frames"}},
      {"saut de 2 s gardé",
       {"saut2.ts"},
       "saut2.mkv",
       [](auto& o) { o.VideoOptions.VideoCodecName = "mpeg4"; },
       {"-c:v", "mpeg4"},
       {"nb_read_frames"}},
      {"son et image de la capture en AVI",
       {"capture_son.avi"},
       "avecson.avi",
       [](auto& o) {
         o.VideoOptions.VideoCodecName = "mpeg4";
         o.AudioOptions.AudioCodecName = "libmp3lame";
       },
       {"-c:v", "mpeg4", "-c:a", "libmp3lame"},
       {"codec_name", "nb_read_frames", "sample_rate", "channels"}},
  };
  for (const CasLigne& k : cas) {
    SCOPED_TRACE(k.nom);
    TAVConverter c;
    // A null rule, as in the WAV row, keeps the default options.
    if (k.regle) k.regle(c.ConvertOptions());
    TJournal j;
    std::vector<std::string> entrees, ligne;
    for (const std::string& e : k.entrees) {
      entrees.push_back(ClipConv(e));
      // The inputs come first because ffmpeg applies an option to the file that follows it: the
      // row's options, appended after them, thus belong to the output.
      ligne.push_back("-i");
      ligne.push_back(ClipConv(e));
    }
    Convertit(c, j, entrees, {d / k.sortie});
    ASSERT_TRUE(j.erreurs.empty()) << j.erreurs[0] << " / " << j.dernieres[0];
    EXPECT_EQ(j.completes, 1);
    ligne.insert(ligne.end(), k.ligne.begin(), k.ligne.end());
    // The prefix leaves the extension unchanged, so ffmpeg picks the same container from the name.
    ASSERT_TRUE(Ffmpeg(ligne, d / ("ref-" + k.sortie)));
    auto nous = Flux(d / k.sortie), ref = Flux(d / ("ref-" + k.sortie));
    // Fatal, because the loop below indexes both lists with the same number.
    ASSERT_EQ(nous.size(), ref.size());
    for (size_t s = 0; s < nous.size(); ++s)
      for (const std::string& champ : k.champs) EXPECT_EQ(nous[s][champ], ref[s][champ]) << "stream " << s << " " << champ;
    double dn = Nombre(Conteneur(d / k.sortie)["duration"]), dr = Nombre(Conteneur(d / ("ref-" + k.sortie))["duration"]);
    // Just over one picture at 25 frame/s (0.040 s), so the durations may differ by one picture
    // but not by two.
    EXPECT_NEAR(dn, dr, 0.041);
  }
}

TEST(video_conversion, ChoixAutomatiqueDeLaPlusGrandeVideo) {
  // (the command line of FFmpeg 5.1 prefers the stream marked default, the 320x240 one here)
  TDossierConv d;
  TAVConverter c;
  c.ConvertOptions().VideoOptions.VideoCodecName = "mpeg4";
  TJournal j;
  // No stream map here, so the converter has to choose between the two videos itself; the width of
  // 640 shows that it took the larger.
  Convertit(c, j, {ClipConv("deuxvideos.mkv")}, {d / "a.mkv"});
  auto f = Flux(d / "a.mkv");
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0]["width"], "640");
  EXPECT_EQ(f[0]["nb_read_frames"], "50");
}

TEST(video_conversion, CopieAVIBaseDeTemps) {
  TDossierConv d;
  TAVConverter c;
  c.ConvertOptions().VideoOptions.VideoStreamCopy = true;
  TJournal j;
  Convertit(c, j, {ClipConv("h264.ts")}, {d / "a.avi"});
  // Checks the clip before the result: if its clock were not 1/90000, the 1/50 expected below
  // would show no conversion of the time base.
  ASSERT_EQ(Flux(ClipConv("h264.ts"))[0]["time_base"], "1/90000");
  auto f = Flux(d / "a.avi");
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0]["time_base"], "1/50");
  EXPECT_EQ(f[0]["nb_read_packets"], "50");
}

// A large timestamp jump is removed and a small one kept. The 15 s jump leaves a file of 4.0 s,
// where keeping it would give about 19 s, while the 2 s gap remains part of the 6.0 s of the
// other.
TEST(video_conversion, SautsDeTemps) {
  TDossierConv d;
  struct Cas {
    const char* clip;
    double duree;
  } cas[] = {{"saut15.ts", 4.0}, {"saut2.ts", 6.0}};
  for (const Cas& k : cas) {
    TAVConverter c;
    c.ConvertOptions().VideoOptions.VideoCodecName = "mpeg4";
    // In the rows of DecisionDeLaCadence method 2 writes one picture or none, without repeats, so
    // a gap stays a gap in the timestamps instead of being filled.
    c.ConvertOptions().VideoOptions.SetVideoSyncMethod(2);
    TJournal j;
    Convertit(c, j, {ClipConv(k.clip)}, {d / "a.mkv"});
    ASSERT_TRUE(j.erreurs.empty());
    EXPECT_NEAR(Nombre(Conteneur(d / "a.mkv")["duration"]), k.duree, 0.1) << k.clip;
  }
}

// DecisionSync is called directly, without a conversion. It adds the input picture's lead over the
// output clock (delta0) to its duration, both counted in output pictures, and decides from the
// sum. For method 1, 1.0 + 2.5 = 3.5 rounds to 4 pictures, while -2.2 + 1 = -1.2 is too far behind
// and gives 0.
TEST(video_conversion, DecisionDeLaCadence) {
  struct Cas {
    // 0, 1 and 2 are FFmpeg's passthrough, constant and variable frame rate; 254 and 255 are its
    // constant rate that keeps a late start, and its automatic choice.
    int methode;
    double delta0, duree;
    bool premiere;
    // nb is how many pictures to write, and nb0 how many of them repeat the previous picture
    // instead of showing the new one. With nb = 4 and nb0 = 2, the old picture comes twice, then
    // the new one twice.
    int64_t nb, nb0;
    // True when the output clock is moved to the picture's own time rather than simply counting
    // on.
    bool recale;
  } cas[] = {
      {1, 1.0, 1.4, false, 2, 0, false},  // delta 2.4 -> 2 pictures
      {1, 1.0, 1.5, false, 2, 0, false},  // delta 2.5 -> 2 (ties to even)
      {1, 1.0, 2.5, false, 4, 0, false},  // delta 3.5 -> 4
      {1, 2.5, 1, false, 4, 2, false},   // 3.5 -> 4, of which Round(1.9) = 2 repeats
      {1, -2.2, 1, false, 0, 0, false},  // too early: dropped
      {1, 0, 1, false, 1, 0, false},
      {2, -1.7, 1, false, 0, 0, false},
      {2, 0.5, 1, false, 1, 0, true},
      {2, -0.2, 1, false, 1, 0, true},
      {2, -0.5, 1, false, 1, 0, false},
      {254, 3, 1, true, 1, 0, true},     // first picture late: the output starts there
      {254, 3, 1, false, 4, 2, false},
      {0, -5, 1, false, 1, 0, true},
      {255, 7, 1, false, 1, 0, true},
  };
  for (const Cas& k : cas) {
    conv::TDecisionSync r = conv::DecisionSync(k.methode, k.delta0, k.duree, k.premiere);
    EXPECT_EQ(r.nb, k.nb) << k.methode << " " << k.delta0;
    EXPECT_EQ(r.nb0, k.nb0) << k.methode << " " << k.delta0;
    EXPECT_EQ(r.recale, k.recale) << k.methode << " " << k.delta0;
  }
}

TEST(video_conversion, SourceSonoreFlottantePlanaire) {
  TDossierConv d;
  TAVConverter c;
  // The line searched for below is written by FFmpeg's audio source at verbose level, so a lower
  // threshold would hide it.
  c.LogLevel = TAVLogLevel::llVerbose;
  TJournal j;
  Convertit(c, j, {ClipConv("son441.m4a")}, {d / "a.wav"});
  ASSERT_TRUE(j.erreurs.empty());
  // the audio source's own account of the arguments it was given
  bool vu = false;
  for (const auto& [n, t] : j.logs) vu |= t.find("tb:1/44100 samplefmt:fltp samplerate:44100 chlayout:stereo") != std::string::npos;
  EXPECT_TRUE(vu);
}

TEST(video_conversion, DeuxPasses) {
  TDossierConv d;
  namespace fs = std::filesystem;
  // Follows the application's temporary folder when one is set and the system's otherwise, which
  // is where the converter's private folders are looked for.
  const fs::path base = dossiers().RepertoireTemp.empty() ? fs::temp_directory_path() : fs::path(dossiers().RepertoireTemp);
  auto statistiques = [&] {
    std::vector<fs::path> v;
    for (const auto& e : fs::directory_iterator(base))
      if (e.path().filename().string().rfind("passes-", 0) == 0 && fs::exists(e.path() / "ffmpeg2pass-0.log"))
        v.push_back(e.path());
    return v;
  };
  // Folders may already be there from other processes, so the checks compare with this count
  // instead of expecting zero.
  const size_t avant = statistiques().size();
  // libx264 writes its statistics itself; other encoders through the converter (MPEG-4 at a rate it can reach:
  // libavcodec 5.1 aborts the process when its second pass finds the rate too low, the command line's too)
  const std::pair<const char*, int> encodeurs[] = {{"libx264", 300000}, {"mpeg4", 2000000}};
  for (const auto& [encodeur, debit] : encodeurs) {
    // One converter for both passes: the second reads the statistics of the first from the folder
    // the converter owns, and that folder goes away with it.
    TAVConverter c;
    for (int passe : {1, 2}) {
      c.ConvertOptions().VideoOptions.VideoCodecName = encodeur;
      c.ConvertOptions().VideoOptions.Bitrate = debit;
      c.ConvertOptions().VideoOptions.SetPass(passe);
      TJournal j;
      // The pass number is appended to the encoder's name, so libx264 gives libx2641.mp4 and
      // libx2642.mp4, the latter being read again at the end.
      Convertit(c, j, {ClipConv("hd720.mp4")}, {d / (encodeur + std::to_string(passe) + ".mp4")});
      ASSERT_TRUE(j.erreurs.empty()) << encodeur << " " << j.erreurs[0];
      EXPECT_FALSE(fs::exists("ffmpeg2pass-0.log"));  // never in the current folder
      auto s = statistiques();
      // Still one more folder after the second pass, hence the same one used again and not a new
      // one.
      ASSERT_EQ(s.size(), avant + 1);                  // in a private folder of the converter
      EXPECT_GT(fs::file_size(s.back() / "ffmpeg2pass-0.log"), 0u);
    }
    // A quarter either way: for 300000 the result must lie between 225000 and 375000.
    EXPECT_NEAR(Nombre(Conteneur(d / (encodeur + std::string("2.mp4")))["bit_rate"]), debit, 0.25 * debit) << encodeur;
  }
  EXPECT_EQ(statistiques().size(), avant);  // removed with the converter
  // the command line's two passes
  const std::string log = d / "cli";
  ASSERT_TRUE(Ffmpeg({"-i", ClipConv("hd720.mp4"), "-c:v", "libx264", "-b:v", "300k", "-pass", "1", "-passlogfile", log},
                     d / "cli1.mp4"));
  ASSERT_TRUE(Ffmpeg({"-i", ClipConv("hd720.mp4"), "-c:v", "libx264", "-b:v", "300k", "-pass", "2", "-passlogfile", log},
                     d / "cli2.mp4"));
  auto nous = Flux(d / "libx2642.mp4"), ref = Flux(d / "cli2.mp4");
  ASSERT_EQ(nous.size(), 1u);
  EXPECT_EQ(nous[0]["nb_read_frames"], ref[0]["nb_read_frames"]);
  double bn = Nombre(Conteneur(d / "libx2642.mp4")["bit_rate"]), br = Nombre(Conteneur(d / "cli2.mp4")["bit_rate"]);
  // Closer than the check against the target rate, since the same encoder given the same rate and
  // the same two passes should land near the same figure.
  EXPECT_NEAR(bn, br, 0.1 * br);
}

}  // namespace
