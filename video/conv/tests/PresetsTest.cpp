// The encoding presets: what each writes into a converter, the preset list, the "Profile" section, and every name
// they write looked up in Debian's FFmpeg.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/fileio/Ini.h"
#include "platform/ffmpeg/BaseAV.h"
#include "video/conv/AVConverter.h"
#include "video/conv/AVProfile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

namespace {

// Applies encoding presets to converters and compares the resulting options field by field, then
// tests how presets are listed, saved and looked up. A preset is filled in first and ApplyProfile
// then writes it into the converter's options, so a converter used twice shows what is replaced
// and what piles up. The list tests follow ownership as presets move between lists, and the
// section tests send a preset through ini text and back. The last test asks the linked FFmpeg
// libraries about the names. This helper builds the capture preset that two of the tests share.
std::unique_ptr<TAVCustomVideoProfile> PresetCapture() {
  auto p = std::make_unique<TAVCustomVideoProfile>();
  p->VideoEncoder = TCustomVideoEncoder::H264;
  p->Format = TCustomAVFormat::F_MP4;
  p->AudioEncoder = TCustomAudioEncoder::AAC;
  p->AudioChannels = TCustomAudioChannels::mono1;
  return p;
}

TEST(video_presets, PresetDeCapture) {
  TAVConverter c;
  auto p = PresetCapture();
  for (int fois = 0; fois < 2; ++fois) {  // twice: each advanced option stays once
    ASSERT_TRUE(p->ApplyProfile(c));
    // A reference to the converter's own options, so it shows what the call above has just
    // written.
    const TAVConvertOptions& o = c.ConvertOptions();
    EXPECT_EQ(o.VideoOptions.VideoCodecName, "libx264");
    // The whole list is compared, order included, so the second pass would fail on a duplicate or
    // a moved line.
    EXPECT_EQ(o.OutputOptions, (std::vector<std::string>{"preset=faster", "mbd=rd", "level=41"}));
    EXPECT_EQ(o.VideoOptions.Pass(), 0);
    EXPECT_EQ(o.VideoOptions.Bitrate, 0);
    EXPECT_EQ(o.OutputFormat, "mp4");
    EXPECT_EQ(o.AudioOptions.AudioCodecName, "aac");
    EXPECT_EQ(o.AudioOptions.AudioChannels, 1);
    EXPECT_EQ(o.AudioOptions.AudioSampleRate, 0);
    EXPECT_EQ(o.AudioOptions.Bitrate, 0);
    EXPECT_FALSE(o.VideoOptions.VideoDisable);
    EXPECT_TRUE(o.SubtitleOptions.SubtitleDisable);
    EXPECT_EQ(o.ThreadCount, 1);
  }
}

TEST(video_presets, PresetsPersonnalises) {
  TAVConverter c;
  TAVCustomVideoProfile v;
  v.VideoEncoder = TCustomVideoEncoder::VP8;
  v.Format = TCustomAVFormat::F_WEBM;
  v.AudioEncoder = TCustomAudioEncoder::VORBIS;
  v.AudioChannels = TCustomAudioChannels::stereo2;
  v.AudioBitrate = 128.0;
  v.SampleRate = 44100;
  v.VideoBitrate = 1200;
  v.FrameWidth = 640;
  v.FrameHeight = 480;
  v.FrameRate = TCustomFrameRate::r2997;
  v.FrameAspectRatio = TAVAspectRatio::AR4_3;
  v.Pass = 2;
  v.Options = {"g=30", "crf=10"};
  // Starts at 4 so that the drop to 1 is visible.
  c.ConvertOptions().ThreadCount = 4;
  ASSERT_TRUE(v.ApplyProfile(c));
  const TAVConvertOptions& o = c.ConvertOptions();
  EXPECT_EQ(o.VideoOptions.VideoCodecName, "libvpx");
  EXPECT_EQ(o.ThreadCount, 1);  // VP8 is marked
  // Preset bitrates count in thousands of bits per second: 128.0 becomes 128000 here and 1200
  // becomes 1200000 below.
  EXPECT_EQ(o.AudioOptions.Bitrate, 128000);
  EXPECT_EQ(o.VideoOptions.Bitrate, 1200000);
  EXPECT_EQ(o.AudioOptions.AudioChannels, 2);
  EXPECT_EQ(o.VideoOptions.FrameWidth, 640);
  EXPECT_FLOAT_EQ(o.VideoOptions.FrameAspectRatio, 1.3333334f);
  EXPECT_EQ(o.VideoOptions.Pass(), 2);
  // The options get the exact fraction, 30000/1001 or about 29.97003, while VideoFrameRate below
  // returns the rounded 29.97.
  EXPECT_EQ(o.VideoOptions.FrameRate, (TRational{30000, 1001}));
  EXPECT_EQ(o.OutputOptions, (std::vector<std::string>{"g=30", "crf=10"}));
  EXPECT_EQ(v.VideoEncoderName(), "VP8");
  EXPECT_EQ(v.AudioEncoderName(), "VORBIS");
  EXPECT_DOUBLE_EQ(v.VideoFrameRate(), 29.97);

  // an audio preset over a stream copy only disables video and subtitles
  TAVConverter c2;
  c2.ConvertOptions().AudioOptions.AudioStreamCopy = true;
  TAVCustomAudioProfile a;
  a.AudioEncoder = TCustomAudioEncoder::MP3;
  ASSERT_TRUE(a.ApplyProfile(c2));
  EXPECT_TRUE(c2.ConvertOptions().VideoOptions.VideoDisable);
  EXPECT_TRUE(c2.ConvertOptions().SubtitleOptions.SubtitleDisable);
  // The preset asks for MP3, but the name stays empty because the stream is copied, not encoded.
  EXPECT_EQ(c2.ConvertOptions().AudioOptions.AudioCodecName, "");

  // a setting outside its table writes nothing
  TAVConverter c3;
  TAVCustomVideoProfile faux;
  // The cast forces an ordinal that no encoder has; 10 is still valid, as the saved HEVC shows in
  // the section test.
  faux.VideoEncoder = static_cast<TCustomVideoEncoder>(11);
  EXPECT_FALSE(faux.ApplyProfile(c3));
  // A refusal comes before the first write, so the converter is not left half configured.
  EXPECT_FALSE(c3.ConvertOptions().VideoOptions.VideoDisable);
  EXPECT_TRUE(c3.ConvertOptions().OutputOptions.empty());
}

TEST(video_presets, TaillesImage) {
  struct Cas {
    int w, h;
    TAVFrameSize attendu;
  } cas[] = {{640, 480, TAVFrameSize::fsVga},        {0, 0, TAVFrameSize::fsOriginal},
             {1000, 1000, TAVFrameSize::fsOriginal}, {852, 480, TAVFrameSize::fsWvga},
             {1440, 1080, TAVFrameSize::fsMceHd},    {1920, 1080, TAVFrameSize::fsHd1080}};
  // Width and height both count: 640x480 and 852x480 share a height but give different sizes. A
  // pair that matches nothing, 0x0 included, gives fsOriginal.
  for (const Cas& k : cas) {
    TAVCustomVideoProfile p;
    p.FrameWidth = k.w;
    p.FrameHeight = k.h;
    EXPECT_EQ(p.FrameSize(), k.attendu) << k.w << "x" << k.h;
  }
}

TEST(video_presets, PresetsFixes) {
  struct Cas {
    // A factory instead of an object, so that each row creates its preset inside the loop, just
    // before use.
    std::function<std::unique_ptr<TAVTargetProfile>()> cree;
    TAVTarget cible;
    std::string vcodec, acodec, format;
    // A pixfmt of -1 is the options' initial value, so those rows expect the preset to leave the
    // pixel format alone.
    int w, h, pixfmt, vb, ab, sr, canaux;
    std::vector<std::string> options;
    TRational cadence;
  } cas[] = {
      {[] { return std::make_unique<TAVVcdProfile>(); }, TAVTarget::pal, "mpeg1video", "mp2", "vcd", 352, 288, -1,
       1150000, 224000, 44100, 2,
       {"g=15", "maxrate=1150000", "minrate=1150000", "bufsize=327680", "packetsize=2324", "muxrate=1411200"},
       {25, 1}},
      {[] { return std::make_unique<TAVSVcdProfile>(); }, TAVTarget::ntsc, "mpeg2video", "mp2", "svcd", 480, 480, -1,
       2040000, 224000, 44100, 0,
       {"g=18", "maxrate=2516000", "minrate=0", "bufsize=1835008", "scan_offset=1", "packetsize=2324"},
       {30000, 1001}},
      {[] { return std::make_unique<TAVDvdProfile>(); }, TAVTarget::film, "mpeg2video", "ac3", "dvd", 720, 480, -1,
       6000000, 448000, 48000, 0,
       {"g=18", "maxrate=9000000", "minrate=0", "bufsize=1835008", "packetsize=2048", "muxrate=10080000"},
       {24000, 1001}},
      {[] { return std::make_unique<TAVDvProfile>(); }, TAVTarget::ntsc, "", "", "dv", 720, 480, 7, 0, 0, 48000, 2,
       {}, {30000, 1001}},
      {[] { return std::make_unique<TAVDvProfile>(); }, TAVTarget::pal, "", "", "dv", 720, 576, 0, 0, 0, 48000, 2,
       {}, {25, 1}},
      {[] { return std::make_unique<TAVDv50Profile>(); }, TAVTarget::pal, "", "", "", 0, 0, 4, 0, 0, 0, 0, {},
       {25, 1}},
  };
  for (const Cas& k : cas) {
    // A new converter for each row, because these presets append their option lines and a shared
    // one would carry lines over from the row before.
    TAVConverter c;
    auto p = k.cree();
    // Must be set before ApplyProfile, whose results depend on it: the DV preset gives 720x480 at
    // 30000/1001 for ntsc, but 720x576 at 25/1 for pal, with another pixel format.
    p->Target = k.cible;
    ASSERT_TRUE(p->ApplyProfile(c));
    const TAVConvertOptions& o = c.ConvertOptions();
    // Puts the preset's description into the message of a failing check, since all rows share the
    // same lines.
    SCOPED_TRACE(p->Description);
    EXPECT_EQ(o.VideoOptions.VideoCodecName, k.vcodec);
    EXPECT_EQ(o.AudioOptions.AudioCodecName, k.acodec);
    EXPECT_EQ(o.OutputFormat, k.format);
    EXPECT_EQ(o.VideoOptions.FrameWidth, k.w);
    EXPECT_EQ(o.VideoOptions.FrameHeight, k.h);
    EXPECT_EQ(o.VideoOptions.FramePixFormat, k.pixfmt);
    EXPECT_EQ(o.VideoOptions.Bitrate, k.vb);
    EXPECT_EQ(o.AudioOptions.Bitrate, k.ab);
    EXPECT_EQ(o.AudioOptions.AudioSampleRate, k.sr);
    EXPECT_EQ(o.AudioOptions.AudioChannels, k.canaux);
    EXPECT_EQ(o.OutputOptions, k.options);
    EXPECT_EQ(o.VideoOptions.FrameRate, k.cadence);
  }
  // the "g" lines are appended, not replaced
  TAVConverter c;
  TAVVcdProfile vcd;
  vcd.ApplyProfile(c);
  vcd.ApplyProfile(c);
  // Unlike the capture preset, applied twice above without duplicates, the fixed presets add their
  // lines again on each call.
  EXPECT_EQ(std::count(c.ConvertOptions().OutputOptions.begin(), c.ConvertOptions().OutputOptions.end(), "g=15"), 2);
  // Replaces the initial 0.5.
  EXPECT_FLOAT_EQ(c.ConvertOptions().MuxerOptions.MuxPreload, 0.44f);
  // x264 and image sequence
  TAVX264Profile x;
  x.preset = TPreset::veryslow;
  x.ApplyProfile(c);
  // Only the last line is checked, because the converter still holds the lines of the two VCD
  // runs.
  EXPECT_EQ(c.ConvertOptions().OutputOptions.back(), "preset=veryslow");
  TAVImageProfile im;
  // Set to 8 first, so that the reset to 1 can be told from a value already there.
  c.ConvertOptions().ThreadCount = 8;
  im.ApplyProfile(c);
  EXPECT_EQ(c.ConvertOptions().ThreadCount, 1);
  EXPECT_EQ(TAVDvdProfile().GetExtension(), ".vob");
  EXPECT_EQ(TAVX264Profile().Description, "H264 Profile");
}

TEST(video_presets, Liste) {
  TAVProfileList l;
  // The list takes over the preset and returns a plain pointer, which the test uses to follow it;
  // it is valid only while some owner keeps the preset.
  TAVProfile* dvd = l.AddProfile(std::make_unique<TAVDvdProfile>());
  TAVProfile* a = l.AddProfile(std::make_unique<TAVCustomAudioProfile>());
  TAVProfile* v = l.AddProfile(std::make_unique<TAVCustomVideoProfile>());
  EXPECT_EQ(l.ProfileCount(), 3);
  EXPECT_EQ(dvd->Index(), 0);
  EXPECT_EQ(v->ProfileList(), &l);
  // A position outside the list is brought to the nearest end: with three presets, 10 becomes 2,
  // and -5 below becomes 0. The others shift, so a is back at 1 afterwards.
  dvd->SetIndex(10);
  EXPECT_EQ(l.Profiles(2), dvd);
  dvd->SetIndex(-5);
  EXPECT_EQ(l.Profiles(0), dvd);
  EXPECT_EQ(a->Index(), 1);
  // a preset moved to another list
  TAVProfileList autre;
  // The preset leaves its old list and joins the new one in a single call; the pointer v stays
  // usable because autre now holds it.
  EXPECT_EQ(v->SetProfileList(&autre), nullptr);
  EXPECT_EQ(l.ProfileCount(), 2);
  EXPECT_EQ(autre.Profiles(0), v);
  // Removal hands ownership back to the caller, so a can still be read through rendu. Its index is
  // then -1, and removing it a second time finds nothing and returns null.
  std::unique_ptr<TAVProfile> rendu = l.RemoveProfile(a);
  EXPECT_EQ(rendu.get(), a);
  EXPECT_EQ(a->Index(), -1);
  EXPECT_EQ(l.RemoveProfile(a), nullptr);
  l.AddProfile(std::move(rendu));
  l.AddProfile(std::make_unique<TAVX264Profile>());
  l.AddProfile(std::make_unique<TAVCustomVideoProfile>());
  // Four presets are listed here: DVD, custom audio, x264 and custom video. Clear drops the two
  // custom ones and keeps the others in their order.
  l.Clear();
  ASSERT_EQ(l.ProfileCount(), 2);
  EXPECT_EQ(l.Profiles(0), dvd);
  EXPECT_NE(dynamic_cast<TAVX264Profile*>(l.Profiles(1)), nullptr);
  TAVCustomAudioProfile seul;
  seul.SetIndex(3);  // unlisted presets ignore it
  EXPECT_EQ(seul.Index(), -1);
}

TEST(video_presets, SectionProfile) {
  TAVCustomVideoProfile p;
  p.Description = "Webcam, été";
  p.SetExtension(".mpg");
  p.Category = "Vidéo";
  p.VideoEncoder = TCustomVideoEncoder::HEVC;
  p.AudioEncoder = TCustomAudioEncoder::VORBIS;
  p.AudioChannels = TCustomAudioChannels::stereo2;
  p.Format = TCustomAVFormat::F_MKV;
  p.FrameRate = TCustomFrameRate::r30;
  p.AudioBitrate = 96.5;
  p.SampleRate = 48000;
  p.FrameWidth = 1280;
  p.FrameHeight = 720;
  p.VideoBitrate = 2500;
  // These values hold '=', a comma, spaces and quotes, the characters most likely to break a list
  // stored as text.
  p.Options = {"g=15", "x265-params=log-level=error", "comment=a, b \"c\""};
  TFichierIni ini;
  // The number is appended to each key, as in Description3, which lets several presets share one
  // section.
  p.SaveToFile(ini, 3);
  EXPECT_EQ(ini.LitTexte("Profile", "Description3"), "Webcam, été");
  EXPECT_EQ(ini.LitEntier("Profile", "IsVideo3", -1), 1);
  // Enumerations are saved as ordinals, so inserting or reordering encoders would change the
  // meaning of settings already saved.
  EXPECT_EQ(ini.LitEntier("Profile", "VideoEncoder3", -1), 10);
  TFichierIni relu;
  // Reloading from the text, not from the object in memory, puts the quoting and the accents to
  // the test as well.
  relu.ChargeTexte(ini.Texte());
  TAVCustomVideoProfile q;
  q.LoadFromFile(relu, 3);
  EXPECT_EQ(q.Description, p.Description);
  EXPECT_EQ(q.GetExtension(), ".mpg");
  EXPECT_EQ(q.Category, "Vidéo");
  EXPECT_EQ(q.VideoEncoder, p.VideoEncoder);
  EXPECT_EQ(q.AudioEncoder, p.AudioEncoder);
  EXPECT_EQ(q.AudioChannels, p.AudioChannels);
  EXPECT_EQ(q.Format, p.Format);
  EXPECT_EQ(q.FrameRate, p.FrameRate);
  EXPECT_DOUBLE_EQ(q.AudioBitrate, 96.5);
  EXPECT_EQ(q.SampleRate, 48000);
  EXPECT_EQ(q.FrameWidth, 1280);
  EXPECT_EQ(q.FrameHeight, 720);
  EXPECT_EQ(q.VideoBitrate, 2500);
  EXPECT_EQ(q.Options, p.Options);

  // ordinals outside their tables keep the preset's value; missing keys too
  TFichierIni faux;
  // Each ordinal lies just or far outside its table. AudioChannels0=2 is one of them although
  // stereo2 exists: the stored number is an ordinal, not a channel count.
  faux.ChargeTexte("[Profile]\nVideoEncoder0=11\nAudioEncoder0=-1\nFormat0=18\nFrameRate0=99\nAudioChannels0=2\n"
                   "FrameWidth0=-4\n");
  // Three settings get known values before reading; AudioEncoder and AudioChannels are left at
  // their defaults, so AAC and mono1 below are those defaults.
  TAVCustomVideoProfile r;
  r.VideoEncoder = TCustomVideoEncoder::H264;
  r.Format = TCustomAVFormat::F_MP4;
  r.FrameRate = TCustomFrameRate::r25;
  r.Options = {"g=1"};
  r.ReadFromIni(faux, 0);
  EXPECT_EQ(r.VideoEncoder, TCustomVideoEncoder::H264);
  EXPECT_EQ(r.AudioEncoder, TCustomAudioEncoder::AAC);
  EXPECT_EQ(r.Format, TCustomAVFormat::F_MP4);
  EXPECT_EQ(r.FrameRate, TCustomFrameRate::r25);
  EXPECT_EQ(r.AudioChannels, TCustomAudioChannels::mono1);
  // The negative width does not get through.
  EXPECT_EQ(r.FrameWidth, 0);
  EXPECT_EQ(r.Options, std::vector<std::string>{"g=1"});
  TAVConverter c;
  // The values kept are all within their tables, so the preset can still be applied after reading
  // a bad section.
  EXPECT_TRUE(r.ApplyProfile(c));
}

// Every encoder, muxer and advanced option a preset writes, looked up in Debian's FFmpeg. The names FFmpeg 5.1 no
// longer knows are listed: the converter drops them without a message.
TEST(video_presets, NomsConnusDeFFmpeg) {
  InitialiseAV();
  // Looks for an option in three places, stopping at the first hit: the encoder's context with its
  // private options, the muxer's private options, then the general format options. Only the name
  // is tested, not whether the value is accepted.
  auto optionConnue = [](const AVCodec* enc, const AVOutputFormat* fmt, const std::string& nom) {
    // Allocated for this encoder so that its private options exist as a child object, which
    // AV_OPT_SEARCH_CHILDREN then reaches.
    AVCodecContext* ctx = avcodec_alloc_context3(enc);
    bool trouve = av_opt_find(ctx, nom.c_str(), nullptr, 0, AV_OPT_SEARCH_CHILDREN) != nullptr;
    avcodec_free_context(&ctx);
    if (!trouve && fmt && fmt->priv_class)
      trouve = av_opt_find(const_cast<AVClass**>(&fmt->priv_class), nom.c_str(), nullptr, 0, AV_OPT_SEARCH_FAKE_OBJ);
    if (!trouve) {
      // av_opt_find expects an object whose first member is a pointer to its class. With the
      // fake-object flag, the address of a class pointer is enough and no format context is
      // needed.
      const AVClass* fc = avformat_get_class();
      trouve = av_opt_find(&fc, nom.c_str(), nullptr, 0, AV_OPT_SEARCH_FAKE_OBJ) != nullptr;
    }
    return trouve;
  };
  // Filled in the order video encoders, audio encoders, muxers; the comparison below depends on
  // that order.
  std::vector<std::string> absents;
  for (const auto& e : EncodeursVideo)
    if (!avcodec_find_encoder_by_name(e.nom)) absents.push_back(e.nom);
  for (const auto& e : EncodeursAudio)
    if (!avcodec_find_encoder_by_name(e.second)) absents.push_back(e.second);
  // Empty entries in the table name no muxer and are skipped.
  for (const char* f : FormatsAV)
    if (*f && !av_guess_format(f, nullptr, nullptr)) absents.push_back(f);
  // Debian's ffmpeg lacks only the AMR-NB encoder (in libavcodec-extra)
  EXPECT_EQ(absents, std::vector<std::string>{"libopencore_amrnb"});

  std::vector<std::string> inconnues;
  // The unique_ptr makes a row movable but not copyable, so the rows are pushed one by one; an
  // initializer list would have to copy them.
  struct Cas {
    std::unique_ptr<TAVProfile> p;
    const char* vcodec;
    const char* format;
  };
  std::vector<Cas> cas;
  cas.push_back({PresetCapture(), "libx264", "mp4"});
  cas.push_back({std::make_unique<TAVVcdProfile>(), "mpeg1video", "vcd"});
  cas.push_back({std::make_unique<TAVSVcdProfile>(), "mpeg2video", "svcd"});
  cas.push_back({std::make_unique<TAVDvdProfile>(), "mpeg2video", "dvd"});
  for (Cas& k : cas) {
    TAVConverter c;
    k.p->ApplyProfile(c);
    const AVCodec* enc = avcodec_find_encoder_by_name(k.vcodec);
    ASSERT_NE(enc, nullptr);
    const AVOutputFormat* fmt = av_guess_format(k.format, nullptr, nullptr);
    ASSERT_NE(fmt, nullptr);
    // A line is cut down to its name before the lookup. An unknown one is noted with its muxer, in
    // the form "mp4:level".
    for (const std::string& l : c.ConvertOptions().OutputOptions)
      if (!optionConnue(enc, fmt, NomOption(l))) inconnues.push_back(std::string(k.format) + ":" + NomOption(l));
  }
  EXPECT_EQ(inconnues, std::vector<std::string>{}) << "names FFmpeg 5.1 does not know";
}

}  // namespace
