// The conversion options: option lines, the checking setters and what Assign copies.
#include <gtest/gtest.h>

#include "core/base/Services.h"
#include "platform/ffmpeg/BaseAV.h"
#include "video/conv/ConvertOptions.h"

namespace {

// Exercises the conversion options as plain data, with no conversion run. Options reach the object
// by three routes: advanced and input options are merged as name=value lines into string lists,
// checked values go through setters that refuse bad input, and the rest are public fields. The
// tests fix how a line is replaced, how each setter reports a refusal, the values of a fresh
// object and which fields Assign carries over. Each test builds its own objects, so none depends
// on another having run.
TEST(video_options_conversion, SetOptionParTable) {
  struct Pas {
    const char* nom;
    const char* valeur;
    std::vector<std::string> attendu;
  };
  // one list through the steps, in order
  const Pas pas[] = {
      {"g", "15", {"g=15"}},
      {"g", "18", {"g=18"}},
      {"preset", "fast", {"g=18", "preset=fast"}},
      {"PRESET", "slow", {"g=18", "preset=slow"}},  // names compare without case; the line keeps its own name
      {"g", "", {"preset=slow"}},                   // an empty value removes the line
      {"level", "", {"preset=slow", "level="}},     // ... and adds one for an absent name
  };
  // The same object goes through the whole table, so each expected list includes the effect of the
  // rows before it; moving a row changes the later results.
  TAVConvertOptions o;
  for (const Pas& p : pas) {
    o.SetAdvancedOption(p.nom, p.valeur);
    EXPECT_EQ(o.OutputOptions, p.attendu) << p.nom << "=" << p.valeur;
  }
  o.SetInputOption("framerate", "30");
  EXPECT_EQ(o.InputOptions, std::vector<std::string>{"framerate=30"});
  // The cut is at the first '=', so a value may itself hold '='. A line without one has an empty
  // value.
  EXPECT_EQ(NomOption("a=b=c"), "a");
  EXPECT_EQ(ValeurOption("a=b=c"), "b=c");
  EXPECT_EQ(ValeurOption("sans"), "");
}

TEST(video_options_conversion, SettersQuiVerifient) {
  TDialoguesMemoire dialogues;
  // Must be in place before SetPass is called below: its messages are read back from dialogues.
  TServicePose pose(services().dialogues, &dialogues);
  TVideoOptions v;
  for (int m : {-1, 0, 1, 2, 255}) {
    v.SetVideoSyncMethod(m);
    EXPECT_EQ(v.VideoSyncMethod(), m);
  }
  // A refused value throws and must leave the field alone, so it still holds 255, the last value
  // the loop above got accepted.
  for (int m : {3, -2, 254}) {
    try {
      v.SetVideoSyncMethod(m);
      ADD_FAILURE() << m;
    } catch (const EAVError& e) {
      EXPECT_STREQ(e.what(), "Invalid Video Sync Method");
    }
    EXPECT_EQ(v.VideoSyncMethod(), 255);
  }
  v.SetTopFieldFirst(1);
  for (int t : {2, -2}) {
    try {
      v.SetTopFieldFirst(t);
      ADD_FAILURE() << t;
    } catch (const EAVError& e) {
      EXPECT_STREQ(e.what(), "Invalid TopFieldFirst Value!");
    }
    EXPECT_EQ(v.TopFieldFirst(), 1);
  }
  // SetPass refuses through an error dialog instead of an exception: 4 and -1 add one message
  // each, and the 2 stays.
  v.SetPass(2);
  v.SetPass(4);
  v.SetPass(-1);
  EXPECT_EQ(v.Pass(), 2);
  EXPECT_EQ(dialogues.erreurs, (std::vector<std::string>{"pass number can be only 0, 1 , 2 or 3",
                                                          "pass number can be only 0, 1 , 2 or 3"}));
  TAudioOptions a;
  a.SetAudioSampleFmt(TAVAudioSampleFormat::sfS16);
  a.SetAudioSampleFmt(TAVAudioSampleFormat::sfAuto);  // ignored
  EXPECT_EQ(a.AudioSampleFmt(), TAVAudioSampleFormat::sfS16);
}

TEST(video_options_conversion, ValeursInitiales) {
  TAVConvertOptions o;
  EXPECT_EQ(o.VideoOptions.TopFieldFirst(), -1);
  EXPECT_EQ(o.VideoOptions.VideoSyncMethod(), -1);
  EXPECT_EQ(o.VideoOptions.FramePixFormat, -1);
  // The video limit is the largest 32-bit integer, while the audio limit below is the largest
  // 64-bit one.
  EXPECT_EQ(o.VideoOptions.MaxFrames, 2147483647);
  EXPECT_EQ(o.VideoOptions.FrameRate, (TRational{0, 0}));
  EXPECT_EQ(o.AudioOptions.AudioVolume, 256);
  EXPECT_FLOAT_EQ(o.AudioOptions.AudioQScale, -99999.0f);
  EXPECT_FLOAT_EQ(o.AudioOptions.AudioDriftThreshold, 0.1f);
  EXPECT_EQ(o.AudioOptions.MaxFrames, INT64_MAX);
  EXPECT_EQ(o.RecordingTime, INT64_MAX);
  EXPECT_EQ(o.SwsFlags, 4);
  EXPECT_FLOAT_EQ(o.MuxerOptions.MuxPreload, 0.5f);
}

TEST(video_options_conversion, AssignLaisseLesReglagesPublics) {
  // The target is fresh, so a field that Assign skips must still show its initial value.
  TAVConvertOptions source, cible;
  source.StartTime = 5;
  source.RecordingTime = 7;
  source.ThreadCount = 3;
  source.OutputFormat = "mp4";
  source.StreamMaps = {"0:v"};
  source.OutputOptions = {"g=15"};
  source.VideoOptions.VideoCodecName = "libx264";
  source.VideoOptions.ForceFPS = true;
  source.VideoOptions.SetPass(1);
  source.AudioOptions.AudioVolume = 100;
  source.FilterOptions.ComplexFilters = {"[0:v][1:v]hstack"};
  source.LimitFileSize = 10;
  source.SwsFlags = 2;
  source.Synchronous = true;
  source.ProgramID = 4;
  source.ForceSeek = true;
  cible.Assign(source);
  EXPECT_EQ(cible.StartTime, 5);
  EXPECT_EQ(cible.RecordingTime, 7);
  EXPECT_EQ(cible.ThreadCount, 3);
  EXPECT_EQ(cible.OutputFormat, "mp4");
  EXPECT_EQ(cible.StreamMaps, source.StreamMaps);
  EXPECT_EQ(cible.OutputOptions, source.OutputOptions);
  EXPECT_EQ(cible.VideoOptions.VideoCodecName, "libx264");
  EXPECT_EQ(cible.VideoOptions.Pass(), 1);
  // The source has true here. Other fields of the same VideoOptions arrive, so a field added to it
  // needs its own check.
  EXPECT_FALSE(cible.VideoOptions.ForceFPS);
  EXPECT_EQ(cible.AudioOptions.AudioVolume, 100);
  EXPECT_EQ(cible.FilterOptions.ComplexFilters, source.FilterOptions.ComplexFilters);
  // not copied
  EXPECT_EQ(cible.LimitFileSize, INT64_MAX);
  // The initial 4, not the source's 2.
  EXPECT_EQ(cible.SwsFlags, 4);
  EXPECT_FALSE(cible.Synchronous);
  EXPECT_EQ(cible.ProgramID, 0);
  EXPECT_FALSE(cible.ForceSeek);
}

}  // namespace
