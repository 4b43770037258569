#pragma once
// Encoding presets: each writes a consistent set of conversion options into a converter. Custom presets keep their
// settings in a "Profile" section of a settings file; a preset list owns its presets.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TAVConverter;
class TFichierIni;
class TAVProfileList;

class TAVProfile {
public:
  TAVProfile() = default;
  virtual ~TAVProfile() = default;
  TAVProfile(const TAVProfile&) = delete;
  TAVProfile& operator=(const TAVProfile&) = delete;

  std::string Description;
  std::string Category;
  virtual std::string GetExtension() const { return FExtension; }
  virtual void SetExtension(const std::string& e) { FExtension = e; }

  TAVProfileList* ProfileList() const { return FProfileList; }
  // Leaves the current list and joins l, which then owns it. Leaving for none hands it back; an unlisted preset
  // must have been made with new, as l takes it over.
  std::unique_ptr<TAVProfile> SetProfileList(TAVProfileList* l);
  // Position in the list; -1 when in none.
  int Index() const;
  // Clamped to the list; ignored when unlisted.
  void SetIndex(int n);

  virtual void WriteToIni(TFichierIni& ini, int i) const;
  virtual void ReadFromIni(const TFichierIni& ini, int i);
  // Writes the preset into the converter's options; false, with nothing written, when one of its settings is
  // outside its table.
  virtual bool ApplyProfile(TAVConverter& c) const = 0;
  void SaveToFile(TFichierIni& ini, int i) const { WriteToIni(ini, i); }
  void LoadFromFile(const TFichierIni& ini, int i) { ReadFromIni(ini, i); }

private:
  friend class TAVProfileList;
  std::string FExtension;
  TAVProfileList* FProfileList = nullptr;
};

enum class TCustomVideoEncoder { H263, H264, MPEG4, WMV2, MPEG2VIDEO, MSMPEGV3, RV20, XVID, FLV, VP8, HEVC };
enum class TCustomAudioEncoder { AAC, WMAV2, AC3, MP2, MP3, PCM_S16LE, RA1, AMR_NB, VORBIS };
enum class TCustomAVFormat {
  F_NONE, F_RM, F_MP4, F_ASF, F_AVI, F_3GP, F_3GP2, F_FLV, F_MOV, F_PSP, F_IPOD, F_SVCD, F_VCD, F_VOB, F_DVD,
  F_WEBM, F_AC3, F_MKV
};
enum class TCustomFrameRate { rOriginal, r1499, r20, r2397, r24, r25, r2997, r30 };
enum class TCustomAudioChannels { mono1, stereo2 };
enum class TAVAspectRatio { AR_NONE, AR4_3 };
enum class TAVFrameSize {
  fsOriginal, fsNtsc, fsPal, fsQntsc, fsIPaq, fsPsp, fsSpal, fsIPhone, fsSqcif, fsQcif, fsCif, fs4cif, fs16cif,
  fsQqvga, fsQvga, fsVga, fsSvga, fsXga, fsUxga, fsQxga, fsSxga, fsQsxga, fsHsxga, fsWvga, fsWxga, fsWsxga, fsWuxga,
  fsWoxga, fsWqsxga, fsWquxga, fsWhsxga, fsWhuxga, fsCga, fsEga, fsHd480, fsHd720, fsHd1080, fsMceHd
};

// The tables behind the enumerations, by ordinal.
struct TEncodeurVideo {
  const char* enumeration;
  const char* nom;
  bool unFil;  // the thread count is set to 1
};
extern const std::array<TEncodeurVideo, 11> EncodeursVideo;
extern const std::array<std::pair<const char*, const char*>, 9> EncodeursAudio;  // enumeration name, encoder
extern const std::array<const char*, 18> FormatsAV;                                // "" for F_NONE
struct TCadence {
  int num, den;
  const char* libelle;
};
extern const std::array<TCadence, 8> Cadences;
struct TTailleImage {
  int largeur, hauteur;
};
extern const std::array<TTailleImage, 38> TaillesImage;

class TAVCustomAudioProfile : public TAVProfile {
public:
  int SampleRate = 0;
  TCustomAudioEncoder AudioEncoder = TCustomAudioEncoder::AAC;
  TCustomAudioChannels AudioChannels = TCustomAudioChannels::mono1;
  double AudioBitrate = 0;  // kbit/s
  TCustomAVFormat Format = TCustomAVFormat::F_NONE;
  std::vector<std::string> Options;
  std::string AudioEncoderName() const;

  void WriteToIni(TFichierIni& ini, int i) const override;
  void ReadFromIni(const TFichierIni& ini, int i) override;
  bool ApplyProfile(TAVConverter& c) const override;

protected:
  virtual bool Valide() const;
};

class TAVCustomVideoProfile : public TAVCustomAudioProfile {
public:
  int FrameWidth = 0;
  int FrameHeight = 0;
  TCustomVideoEncoder VideoEncoder = TCustomVideoEncoder::H263;
  TCustomFrameRate FrameRate = TCustomFrameRate::rOriginal;
  int VideoBitrate = 0;  // kbit/s
  int Pass = 0;
  TAVAspectRatio FrameAspectRatio = TAVAspectRatio::AR_NONE;
  TAVFrameSize FrameSize() const;
  std::string VideoEncoderName() const;
  double VideoFrameRate() const;

  void WriteToIni(TFichierIni& ini, int i) const override;
  void ReadFromIni(const TFichierIni& ini, int i) override;
  bool ApplyProfile(TAVConverter& c) const override;

protected:
  bool Valide() const override;
};

enum class TAVTarget { pal, ntsc, film };

class TAVTargetProfile : public TAVProfile {
public:
  TAVTarget Target = TAVTarget::pal;
  bool ApplyProfile(TAVConverter& c) const override;

protected:
  enum class TCible { VCD, SVCD, DVD, DV, DV50 };
  TAVTargetProfile(TCible cible, const char* description, const char* extension);

private:
  TCible FCible;
};

class TAVVcdProfile : public TAVTargetProfile {
public:
  TAVVcdProfile() : TAVTargetProfile(TCible::VCD, "VCD", ".mpg") {}
};
class TAVSVcdProfile : public TAVTargetProfile {
public:
  TAVSVcdProfile() : TAVTargetProfile(TCible::SVCD, "SVCD", ".mpg") {}
};
class TAVDvdProfile : public TAVTargetProfile {
public:
  TAVDvdProfile() : TAVTargetProfile(TCible::DVD, "DVD", ".vob") {}
};
class TAVDvProfile : public TAVTargetProfile {
public:
  TAVDvProfile() : TAVTargetProfile(TCible::DV, "DV", ".dv") {}
};
class TAVDv50Profile : public TAVTargetProfile {
public:
  TAVDv50Profile() : TAVTargetProfile(TCible::DV50, "DV50", ".dv") {}
};

enum class TAVImageType { bitmap, jpeg, png, gif, tiff };

class TAVImageProfile : public TAVProfile {
public:
  TAVImageProfile() { Description = "Image Sequence Profile"; }
  TAVImageType ImageType = TAVImageType::bitmap;
  bool ApplyProfile(TAVConverter& c) const override;
};

enum class TPreset { ultrafast, superfast, veryfast, faster, fast, medium, slow, slower, veryslow, placebo };
extern const std::array<const char*, 10> NomsPresetX264;

class TAVX264Profile : public TAVProfile {
public:
  TAVX264Profile() {
    Description = "H264 Profile";
    SetExtension(".mp4");
  }
  TPreset preset = TPreset::medium;
  bool ApplyProfile(TAVConverter& c) const override;
};

class TAVProfileList {
public:
  TAVProfileList() = default;
  // Frees the presets still listed, last first.
  ~TAVProfileList();
  TAVProfileList(const TAVProfileList&) = delete;
  TAVProfileList& operator=(const TAVProfileList&) = delete;

  std::vector<std::string> Categories;
  // Takes an unlisted preset over.
  TAVProfile* AddProfile(std::unique_ptr<TAVProfile> p);
  // Its first occurrence, handed back to the caller; null when not listed.
  std::unique_ptr<TAVProfile> RemoveProfile(TAVProfile* p);
  TAVProfile* Profiles(int i) const { return FProfiles.at(static_cast<size_t>(i)).get(); }
  int ProfileCount() const { return static_cast<int>(FProfiles.size()); }
  // Frees the custom presets, last first; the fixed, image and x264 presets stay.
  void Clear();

private:
  friend class TAVProfile;
  std::vector<std::unique_ptr<TAVProfile>> FProfiles;
};
