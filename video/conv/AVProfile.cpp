/*
 * Describes encoding presets, stores them in an ini file and turns them into a converter's
 * options. The tables translate enum ordinals into FFmpeg names, sizes and rates, so ordinals are
 * checked before they index a table. A custom video preset extends the audio one: writing, reading
 * and applying run the audio part first, then add or correct the video settings. Fixed presets
 * fill in the values of a disc or tape format, or a single option. A TAVProfileList owns its
 * profiles, and each of them points back to its list, so the two links must change together.
 */
#include "video/conv/AVProfile.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/fileio/Ini.h"
#include "video/conv/AVConverter.h"

// Indexed by the ordinal of the video encoder, which is also what the ini file stores: changing
// the order would change the meaning of saved presets. The fields are the name VideoEncoderName
// returns, the codec name passed to the options, and whether ApplyProfile limits the conversion to
// one thread.
const std::array<TEncodeurVideo, 11> EncodeursVideo = {{{"H263", "h263", true},
                                                       {"H264", "libx264", false},
                                                       {"MPEG4", "mpeg4", false},
                                                       {"WMV2", "wmv2", true},
                                                       {"MPEG2VIDEO", "mpeg2video", false},
                                                       {"MSMPEGV3", "msmpeg4", false},
                                                       {"RV20", "rv20", true},
                                                       {"XVID", "libxvid", false},
                                                       {"FLV", "flv", true},
                                                       {"VP8", "libvpx", true},
                                                       {"HEVC", "libx265", false}}};
// Also indexed by a stored ordinal: first the name AudioEncoderName returns, then the codec name
// passed to the options.
const std::array<std::pair<const char*, const char*>, 9> EncodeursAudio = {{{"AAC", "aac"},
                                                                            {"WMAV2", "wmav2"},
                                                                            {"AC3", "ac3"},
                                                                            {"MP2", "mp2"},
                                                                            {"MP3", "libmp3lame"},
                                                                            {"PCM_S16LE", "pcm_s16le"},
                                                                            {"RA1", "real_144"},
                                                                            {"AMR_NB", "libopencore_amrnb"},
                                                                            {"VORBIS", "libvorbis"}}};
// Container names for OutputFormat, indexed by the stored ordinal of Format.
const std::array<const char*, 18> FormatsAV = {"",    "rm",   "mp4",  "asf",  "avi",  "3gp", "3g2",
                                               "flv", "mov",  "psp",  "ipod", "svcd", "vcd", "vob",
                                               "dvd", "webm", "ac3",  "matroska"};
// ApplyProfile uses the exact fraction, while VideoFrameRate reads the label: 30000/1001 is about
// 29.97003, and the label says 29.97.
const std::array<TCadence, 8> Cadences = {{{0, 0, "Original"},
                                           {15000, 1001, "14.99"},
                                           {20, 1, "20"},
                                           {24000, 1001, "23.97"},
                                           {24, 1, "24"},
                                           {25, 1, "25"},
                                           {30000, 1001, "29.97"},
                                           {30, 1, "30"}}};
// Indexed by TAVFrameSize. 852x480 stands at both 23 and 34, and the search in FrameSize finds the
// first.
const std::array<TTailleImage, 38> TaillesImage = {{{0, 0},       {720, 480},   {720, 576},   {352, 240},
                                                    {240, 240},   {368, 208},   {768, 576},   {480, 320},
                                                    {128, 96},    {176, 144},   {352, 288},   {704, 576},
                                                    {1408, 1152}, {160, 120},   {320, 240},   {640, 480},
                                                    {800, 600},   {1024, 768},  {1600, 1200}, {2048, 1536},
                                                    {1280, 1024}, {2560, 2048}, {5120, 4096}, {852, 480},
                                                    {1366, 768},  {1600, 1024}, {1920, 1200}, {2560, 1600},
                                                    {3200, 2048}, {3840, 2400}, {6400, 4096}, {7680, 4800},
                                                    {320, 200},   {640, 350},   {852, 480},   {1280, 720},
                                                    {1920, 1080}, {1440, 1080}}};
// The presets of x264 from fastest to slowest, indexed by the ordinal of preset.
const std::array<const char*, 10> NomsPresetX264 = {"ultrafast", "superfast", "veryfast", "faster", "fast",
                                                    "medium",    "slow",      "slower",   "veryslow", "placebo"};

namespace {

// All presets share this section; the number at the end of the key tells them apart.
constexpr std::string_view Section = "Profile";

// Builds the key of preset i: "Format" and 3 give "Format3".
std::string Cle(std::string_view base, int i) { return std::string(base) + std::to_string(i); }

// True when e can index a table of n entries. An enum variable can hold a number that names none
// of its values, so this comes before an access.
template <class E>
bool Dans(E e, size_t n) {
  return static_cast<size_t>(e) < n && static_cast<int>(e) >= 0;
}

// An ordinal read from the file, kept only when it names an entry of the table.
template <class E>
E LitOrdinal(const TFichierIni& ini, std::string_view cle, E actuel, size_t n) {
  // Compared as long long before the cast, so a huge number cannot wrap into the range. With 11
  // entries, 10 is accepted, while 11 and -1 keep the current value.
  long long v = ini.LitEntier(Section, cle, static_cast<long long>(actuel));
  return v >= 0 && static_cast<unsigned long long>(v) < n ? static_cast<E>(v) : actuel;
}

// Comma-separated text: an item holding a blank, a comma or a quote is quoted, its quotes doubled.
std::string TexteVirgules(const std::vector<std::string>& lignes) {
  std::string t;
  for (size_t k = 0; k < lignes.size(); ++k) {
    if (k) t += ',';
    const std::string& l = lignes[k];
    // An empty item is quoted as well, since LitVirgules would not see an empty one at the end:
    // "a" and an empty line are written a,"" and read back as two items.
    if (l.empty() || l.find_first_of(" ,\"") != std::string::npos) {
      t += '"';
      for (char c : l) t += c == '"' ? std::string("\"\"") : std::string(1, c);
      t += '"';
    } else {
      t += l;
    }
  }
  return t;
}

// The reverse of TexteVirgules, lenient with other input. Empty text gives no item, a,,b gives
// three with an empty one in the middle, and a comma at the very end adds none. Blanks outside
// quotes are kept, and a quote that is not closed runs to the end of the text.
std::vector<std::string> LitVirgules(std::string_view t) {
  std::vector<std::string> r;
  size_t i = 0;
  while (i < t.size()) {
    std::string item;
    if (t[i] == '"') {
      ++i;
      while (i < t.size()) {
        if (t[i] == '"') {
          // Two quotes in a row inside a quoted item stand for one; a single quote closes the
          // item, and what follows it up to the comma is dropped.
          if (i + 1 < t.size() && t[i + 1] == '"') {
            item += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        item += t[i++];
      }
      while (i < t.size() && t[i] != ',') ++i;
    } else {
      while (i < t.size() && t[i] != ',') item += t[i++];
    }
    r.push_back(item);
    if (i < t.size()) ++i;  // the comma
  }
  return r;
}

}  // namespace

// --- TAVProfile ---

std::unique_ptr<TAVProfile> TAVProfile::SetProfileList(TAVProfileList* l) {
  // Nothing moves when the list is the same, which includes a null list for a free profile: null
  // is returned and the owner stays who it was.
  if (l == FProfileList) return nullptr;
  std::unique_ptr<TAVProfile> moi;
  // A listed profile is taken out of its old list. A free one is adopted through this, so it must
  // have been made with new and its former owner must have released it, or it would be deleted
  // twice.
  if (FProfileList) moi = FProfileList->RemoveProfile(this);
  else moi.reset(this);
  // With no new list the caller becomes the owner; ignoring the returned pointer destroys the
  // profile.
  if (!l) return moi;
  l->AddProfile(std::move(moi));
  return nullptr;
}

// Searched for at each call, so no stored position has to follow the changes of the list; -1 for a
// free profile.
int TAVProfile::Index() const {
  if (!FProfileList) return -1;
  const auto& v = FProfileList->FProfiles;
  for (size_t k = 0; k < v.size(); ++k)
    if (v[k].get() == this) return static_cast<int>(k);
  return -1;
}

// n is the final position, clamped to the list. The profile is taken out before it is put back, so
// moving A of A B C D to 2 passes through B C D and gives B C A D. A free profile is left alone.
void TAVProfile::SetIndex(int n) {
  int actuel = Index();
  if (actuel < 0) return;
  auto& v = FProfileList->FProfiles;
  n = std::clamp(n, 0, static_cast<int>(v.size()) - 1);
  auto p = std::move(v[static_cast<size_t>(actuel)]);
  v.erase(v.begin() + actuel);
  v.insert(v.begin() + n, std::move(p));
}

void TAVProfile::WriteToIni(TFichierIni& ini, int i) const {
  ini.EcritTexte(Section, Cle("Description", i), Description);
  ini.EcritTexte(Section, Cle("Extension", i), GetExtension());
  ini.EcritTexte(Section, Cle("Category", i), Category);
}

// Each current value is passed as the fallback for its key, so a profile can be given defaults
// before it is read.
void TAVProfile::ReadFromIni(const TFichierIni& ini, int i) {
  Description = ini.LitTexte(Section, Cle("Description", i), Description);
  SetExtension(ini.LitTexte(Section, Cle("Extension", i), GetExtension()));
  Category = ini.LitTexte(Section, Cle("Category", i), Category);
}

// --- custom presets ---

std::string TAVCustomAudioProfile::AudioEncoderName() const {
  return Dans(AudioEncoder, EncodeursAudio.size()) ? EncodeursAudio[static_cast<size_t>(AudioEncoder)].first : "";
}

// Checks the ordinals ApplyProfile depends on. Sample rate, bitrate and Options are not examined.
bool TAVCustomAudioProfile::Valide() const {
  return Dans(AudioEncoder, EncodeursAudio.size()) && Dans(Format, FormatsAV.size()) &&
         Dans(AudioChannels, size_t{2});
}

void TAVCustomAudioProfile::WriteToIni(TFichierIni& ini, int i) const {
  TAVProfile::WriteToIni(ini, i);
  // The video preset calls this method first and then writes the same key again as true.
  ini.EcritBooleen(Section, Cle("IsVideo", i), false);
  ini.EcritEntier(Section, Cle("SampleRate", i), SampleRate);
  ini.EcritEntier(Section, Cle("AudioEncoder", i), static_cast<int>(AudioEncoder));
  ini.EcritEntier(Section, Cle("AudioChannels", i), static_cast<int>(AudioChannels));
  ini.EcritReel(Section, Cle("AudioBitrate", i), AudioBitrate);
  ini.EcritEntier(Section, Cle("Format", i), static_cast<int>(Format));
  ini.EcritTexte(Section, Cle("Options", i), TexteVirgules(Options));
}

void TAVCustomAudioProfile::ReadFromIni(const TFichierIni& ini, int i) {
  TAVProfile::ReadFromIni(ini, i);
  long long sr = ini.LitEntier(Section, Cle("SampleRate", i), SampleRate);
  // The range is tested on the long long, before the narrowing to int; a value outside it leaves
  // the rate as it was.
  if (sr >= 0 && sr <= 10'000'000) SampleRate = static_cast<int>(sr);
  AudioEncoder = LitOrdinal(ini, Cle("AudioEncoder", i), AudioEncoder, EncodeursAudio.size());
  AudioChannels = LitOrdinal(ini, Cle("AudioChannels", i), AudioChannels, 2);
  double br = LitReelIni(ini, Section, Cle("AudioBitrate", i), AudioBitrate);
  // In thousands of bits per second. Staying below 1e6 keeps the product with 1000 in ApplyProfile
  // within an int.
  if (std::isfinite(br) && br >= 0 && br < 1e6) AudioBitrate = br;
  Format = LitOrdinal(ini, Cle("Format", i), Format, FormatsAV.size());
  // The current options joined by line breaks serve as the fallback. Getting the same text back
  // means there is nothing new to read, and Options stays untouched; parsing the fallback would
  // split an option such as a=1,2 at its comma.
  std::string defaut;
  for (size_t k = 0; k < Options.size(); ++k) defaut += (k ? "\n" : "") + Options[k];
  std::string t = ini.LitTexte(Section, Cle("Options", i), defaut);
  if (t == defaut) return;
  Options = LitVirgules(t);
}

// Makes an audio-only conversion by turning off video and subtitles; the video preset calls this
// and turns video on again. An invalid preset returns false before any option changes.
bool TAVCustomAudioProfile::ApplyProfile(TAVConverter& c) const {
  if (!Valide()) return false;
  TAVConvertOptions& o = c.ConvertOptions();
  o.VideoOptions.VideoDisable = true;
  o.SubtitleOptions.SubtitleDisable = true;
  // Copied audio is not encoded, so the encoder settings are skipped. OutputFormat and Options are
  // skipped too, also when the call comes from the video preset.
  if (o.AudioOptions.AudioStreamCopy) return true;
  o.AudioOptions.AudioCodecName = EncodeursAudio[static_cast<size_t>(AudioEncoder)].second;
  // F_NONE leaves the container already chosen in the options.
  if (Format != TCustomAVFormat::F_NONE) o.OutputFormat = FormatsAV[static_cast<size_t>(Format)];
  // From thousands of bits to bits per second: 128 becomes 128000. Rounding keeps a product just
  // below a whole number from losing one.
  o.AudioOptions.Bitrate = static_cast<int>(std::nearbyint(AudioBitrate * 1000));
  o.AudioOptions.AudioSampleRate = SampleRate;
  o.AudioOptions.AudioChannels = AudioChannels == TCustomAudioChannels::mono1 ? 1 : 2;
  for (const std::string& l : Options) o.SetAdvancedOption(NomOption(l), ValeurOption(l));
  return true;
}

// Finds the named size equal to the width and height. A size missing from the table also gives
// fsOriginal, so that result does not prove the fields are zero.
TAVFrameSize TAVCustomVideoProfile::FrameSize() const {
  for (size_t k = 0; k < TaillesImage.size(); ++k)
    if (TaillesImage[k].largeur == FrameWidth && TaillesImage[k].hauteur == FrameHeight)
      return static_cast<TAVFrameSize>(k);
  return TAVFrameSize::fsOriginal;
}

std::string TAVCustomVideoProfile::VideoEncoderName() const {
  return Dans(VideoEncoder, EncodeursVideo.size()) ? EncodeursVideo[static_cast<size_t>(VideoEncoder)].enumeration
                                                    : "";
}

// The rate as its label shows it, 0 for the original rate or an ordinal outside the table.
// from_chars reads the decimal point the same way in every locale.
double TAVCustomVideoProfile::VideoFrameRate() const {
  if (!Dans(FrameRate, Cadences.size()) || FrameRate == TCustomFrameRate::rOriginal) return 0;
  std::string_view l = Cadences[static_cast<size_t>(FrameRate)].libelle;
  double v = 0;
  std::from_chars(l.data(), l.data() + l.size(), v);
  return v;
}

// Includes the audio part, because ApplyProfile applies both.
bool TAVCustomVideoProfile::Valide() const {
  return TAVCustomAudioProfile::Valide() && Dans(VideoEncoder, EncodeursVideo.size()) &&
         Dans(FrameRate, Cadences.size()) && Dans(FrameAspectRatio, size_t{2});
}

// FrameAspectRatio and Pass are not stored, so reading a preset back leaves those two as the
// object had them.
void TAVCustomVideoProfile::WriteToIni(TFichierIni& ini, int i) const {
  TAVCustomAudioProfile::WriteToIni(ini, i);
  ini.EcritBooleen(Section, Cle("IsVideo", i), true);
  ini.EcritEntier(Section, Cle("FrameWidth", i), FrameWidth);
  ini.EcritEntier(Section, Cle("FrameHeight", i), FrameHeight);
  ini.EcritEntier(Section, Cle("VideoEncoder", i), static_cast<int>(VideoEncoder));
  ini.EcritEntier(Section, Cle("FrameRate", i), static_cast<int>(FrameRate));
  ini.EcritEntier(Section, Cle("VideoBitrate", i), VideoBitrate);
}

void TAVCustomVideoProfile::ReadFromIni(const TFichierIni& ini, int i) {
  TAVCustomAudioProfile::ReadFromIni(ini, i);
  // Reads a width or height from 0 to 16384 and otherwise keeps the current one. Zero is allowed
  // and makes ApplyProfile leave that dimension alone.
  auto dimension = [&](const char* base, int actuel) {
    long long v = ini.LitEntier(Section, Cle(base, i), actuel);
    return v >= 0 && v <= 16384 ? static_cast<int>(v) : actuel;
  };
  FrameWidth = dimension("FrameWidth", FrameWidth);
  FrameHeight = dimension("FrameHeight", FrameHeight);
  VideoEncoder = LitOrdinal(ini, Cle("VideoEncoder", i), VideoEncoder, EncodeursVideo.size());
  FrameRate = LitOrdinal(ini, Cle("FrameRate", i), FrameRate, Cadences.size());
  long long vb = ini.LitEntier(Section, Cle("VideoBitrate", i), VideoBitrate);
  // In thousands of bits per second. The limit keeps the product in ApplyProfile within an int:
  // 2000000 * 1000 is below 2147483647.
  if (vb >= 0 && vb <= 2'000'000) VideoBitrate = static_cast<int>(vb);
}

// Settings meant as unchanged, such as a zero size or the original frame rate, are not written, so
// values already in the converter's options remain in force.
bool TAVCustomVideoProfile::ApplyProfile(TAVConverter& c) const {
  if (!Valide()) return false;
  // Must come first: it disables video, which the line after next turns on again. In the other
  // order the result would have no picture.
  bool r = TAVCustomAudioProfile::ApplyProfile(c);
  TAVConvertOptions& o = c.ConvertOptions();
  o.VideoOptions.VideoDisable = false;
  const TEncodeurVideo& e = EncodeursVideo[static_cast<size_t>(VideoEncoder)];
  o.VideoOptions.VideoCodecName = e.nom;
  // Other encoders leave ThreadCount as it is, so a 1 set earlier stays.
  if (e.unFil) o.ThreadCount = 1;
  // The preset's name is set through the x264 profile, which keeps the table lookup in one place.
  if (VideoEncoder == TCustomVideoEncoder::H264) {
    TAVX264Profile x264;
    x264.preset = TPreset::faster;
    x264.ApplyProfile(c);
    o.VideoOptions.SetPass(1);
    o.SetAdvancedOption("mbd", "rd");
    o.SetAdvancedOption("level", "41");
  }
  if (FrameWidth > 0) o.VideoOptions.FrameWidth = FrameWidth;
  if (FrameHeight > 0) o.VideoOptions.FrameHeight = FrameHeight;
  // From thousands of bits to bits per second: 1500 becomes 1500000. The product is an int, so a
  // bitrate assigned in code must stay below about 2147483.
  o.VideoOptions.Bitrate = VideoBitrate * 1000;
  // Any other ratio leaves the option untouched.
  if (FrameAspectRatio == TAVAspectRatio::AR4_3) o.VideoOptions.FrameAspectRatio = 4.0f / 3.0f;
  o.VideoOptions.SetPass(Pass);
  if (FrameRate != TCustomFrameRate::rOriginal) {
    const TCadence& k = Cadences[static_cast<size_t>(FrameRate)];
    o.VideoOptions.FrameRate = {k.num, k.den};
  }
  return r;
}

// --- fixed presets ---

TAVTargetProfile::TAVTargetProfile(TCible cible, const char* description, const char* extension) : FCible(cible) {
  Description = description;
  SetExtension(extension);
}

// Sets the values of one disc or tape format for the chosen television standard. Bitrates are in
// bits per second here, not in thousands as in the custom presets. A Target outside its three
// values returns false with nothing changed.
bool TAVTargetProfile::ApplyProfile(TAVConverter& c) const {
  if (!Dans(Target, size_t{3})) return false;
  TAVConvertOptions& o = c.ConvertOptions();
  TVideoOptions& v = o.VideoOptions;
  TAudioOptions& a = o.AudioOptions;
  const bool pal = Target == TAVTarget::pal;
  // Only pal takes the first height; the two other targets share the second. A VCD is thus 352x288
  // or 352x240.
  auto taille = [&](int w, int hPal, int hNtsc) {
    v.FrameWidth = w;
    v.FrameHeight = pal ? hPal : hNtsc;
  };
  // The parts the three MPEG disc formats have in common. g is the distance between key frames: 15
  // frames at 25 per second and 18 at 29.97 both last about 0.6 s.
  auto mpeg = [&](const char* vcodec, const char* acodec, const char* format) {
    v.VideoCodecName = vcodec;
    a.AudioCodecName = acodec;
    o.OutputFormat = format;
    o.OutputOptions.push_back(pal ? "g=15" : "g=18");
  };
  switch (FCible) {
    case TCible::VCD:
      mpeg("mpeg1video", "mp2", "vcd");
      taille(352, 288, 240);
      v.Bitrate = 1150000;
      a.Bitrate = 224000;
      // Upper and lower limits equal to the bitrate itself ask for a constant rate; SVCD and DVD
      // set the lower one to 0 and let it vary.
      o.SetAdvancedOption("maxrate", "1150000");
      o.SetAdvancedOption("minrate", "1150000");
      o.SetAdvancedOption("bufsize", "327680");
      o.SetAdvancedOption("packetsize", "2324");
      o.SetAdvancedOption("muxrate", "1411200");
      a.AudioSampleRate = 44100;
      a.AudioChannels = 2;
      o.MuxerOptions.MuxPreload = 0.44f;
      break;
    case TCible::SVCD:
      mpeg("mpeg2video", "mp2", "svcd");
      taille(480, 576, 480);
      v.Bitrate = 2040000;
      a.Bitrate = 224000;
      o.SetAdvancedOption("maxrate", "2516000");
      o.SetAdvancedOption("minrate", "0");
      o.SetAdvancedOption("bufsize", "1835008");
      o.SetAdvancedOption("scan_offset", "1");
      o.SetAdvancedOption("packetsize", "2324");
      // No channel count is set here or for DVD, so the one in the options stays.
      a.AudioSampleRate = 44100;
      break;
    case TCible::DVD:
      mpeg("mpeg2video", "ac3", "dvd");
      taille(720, 576, 480);
      v.Bitrate = 6000000;
      a.Bitrate = 448000;
      o.SetAdvancedOption("maxrate", "9000000");
      o.SetAdvancedOption("minrate", "0");
      o.SetAdvancedOption("bufsize", "1835008");
      o.SetAdvancedOption("packetsize", "2048");
      o.SetAdvancedOption("muxrate", "10080000");
      a.AudioSampleRate = 48000;
      break;
    // Names no codec and no bitrate; whatever the options hold for them is kept.
    case TCible::DV:
      o.OutputFormat = "dv";
      taille(720, 576, 480);
      v.FramePixFormat = pal ? 0 : 7;
      a.AudioSampleRate = 48000;
      a.AudioChannels = 2;
      break;
    case TCible::DV50:
      v.FramePixFormat = 4;
      break;
  }
  // Indexed by the ordinal of Target, which the test at the top has limited to three values. It is
  // applied after the switch, so every format gets its rate.
  static constexpr TRational cadences[] = {{25, 1}, {30000, 1001}, {24000, 1001}};
  v.FrameRate = cadences[static_cast<int>(Target)];
  return true;
}

// Limits the conversion to one thread and leaves the other options alone.
bool TAVImageProfile::ApplyProfile(TAVConverter& c) const {
  c.ConvertOptions().ThreadCount = 1;
  return true;
}

// Sets just the preset option, so the custom video preset can use it as one step of its own. An
// ordinal outside the table returns false with nothing changed.
bool TAVX264Profile::ApplyProfile(TAVConverter& c) const {
  if (!Dans(preset, NomsPresetX264.size())) return false;
  c.ConvertOptions().SetAdvancedOption("preset", NomsPresetX264[static_cast<size_t>(preset)]);
  return true;
}

// --- the list ---

TAVProfileList::~TAVProfileList() {
  // The back link is cleared before the profile is destroyed, so it does not point to a list that
  // is going away.
  while (!FProfiles.empty()) {
    FProfiles.back()->FProfileList = nullptr;
    FProfiles.pop_back();
  }
}

// The list becomes the owner and the returned pointer is for use only. It stays valid when the
// vector grows, since only the owning pointers move. Null is ignored.
TAVProfile* TAVProfileList::AddProfile(std::unique_ptr<TAVProfile> p) {
  if (!p) return nullptr;
  p->FProfileList = this;
  FProfiles.push_back(std::move(p));
  return FProfiles.back().get();
}

// Gives the ownership back to the caller, with the profile marked as free; ignoring the result
// destroys it. A profile that is not in this list gives null.
std::unique_ptr<TAVProfile> TAVProfileList::RemoveProfile(TAVProfile* p) {
  auto it = std::find_if(FProfiles.begin(), FProfiles.end(), [&](const auto& q) { return q.get() == p; });
  if (it == FProfiles.end()) return nullptr;
  // Moved out before the erase, which would otherwise destroy the profile.
  std::unique_ptr<TAVProfile> r = std::move(*it);
  FProfiles.erase(it);
  r->FProfileList = nullptr;
  return r;
}

// Removes the custom audio presets and the video ones derived from them; the fixed presets stay.
void TAVProfileList::Clear() {
  // Runs from the end, because a removal shifts the entries after it, and those have already been
  // visited. The result of RemoveProfile is dropped, which deletes the profile.
  for (size_t k = FProfiles.size(); k-- > 0;)
    if (dynamic_cast<TAVCustomAudioProfile*>(FProfiles[k].get())) RemoveProfile(FProfiles[k].get());
}
