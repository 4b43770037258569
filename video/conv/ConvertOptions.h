#pragma once
// The converter's whole configuration: plain value holders mirroring the command-line transcoder's options, written
// by the presets and the webcam window before a conversion, read by the converter while it runs.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

// Adds "name=value" when no line has that name (compared without case); else sets the first such line, or removes
// it when the value is empty.
void SetOption(const std::string& nom, const std::string& valeur, std::vector<std::string>& lignes);
// The name of a line (before the first "=") and its value (after it; empty when there is no "=").
std::string NomOption(const std::string& ligne);
std::string ValeurOption(const std::string& ligne);

struct TRational {
  int num = 0;
  int den = 0;
  bool operator==(const TRational&) const = default;
};

enum class TAVAudioSampleFormat { sfAuto, sfU8, sfS16, sfS32, sfFLT, sfDBL };

class TAudioOptions {
public:
  int AudioChannels = 0;
  int AudioSampleRate = 0;
  int AudioVolume = 256;
  int AudioSyncMethod = 0;
  bool AudioDisable = false;
  bool AudioStreamCopy = false;
  std::string AudioCodecName;
  int AudioCodecTag = 0;
  std::string AudioLanguage;
  float AudioQScale = -99999.0f;
  float AudioDriftThreshold = 0.1f;
  int Bitrate = 0;
  int64_t MaxFrames = std::numeric_limits<int64_t>::max();

  TAVAudioSampleFormat AudioSampleFmt() const { return FAudioSampleFmt; }
  // sfAuto is ignored: a format once set stays.
  void SetAudioSampleFmt(TAVAudioSampleFormat f);
  void Assign(const TAudioOptions& source);

private:
  TAVAudioSampleFormat FAudioSampleFmt = TAVAudioSampleFormat::sfAuto;
};

class TVideoOptions {
public:
  int FrameWidth = 0;
  int FrameHeight = 0;
  std::string VideoCodecName;
  bool VideoDisable = false;
  bool VideoStreamCopy = false;
  int VideoCodecTag = 0;
  std::string VideoLanguage;
  bool IntraOnly = false;
  float VideoQscale = 0;
  std::string VideoRcOverrideString;
  bool ForceFPS = false;
  TRational FrameRate;
  TRational InputFrameRate;
  float FrameAspectRatio = 0;
  int FramePixFormat = -1;
  bool Deinterlace = false;
  int MaxFrames = std::numeric_limits<int>::max();
  int Bitrate = 0;
  std::vector<std::string> ForceKeyFrames;

  int VideoSyncMethod() const { return FVideoSyncMethod; }
  // -1, 0, 1, 2 or 255; else EAVError "Invalid Video Sync Method", the old value kept.
  void SetVideoSyncMethod(int v);
  int TopFieldFirst() const { return FTopFieldFirst; }
  // -1, 0 or 1; else EAVError "Invalid TopFieldFirst Value!".
  void SetTopFieldFirst(int v);
  int Pass() const { return FPass; }
  // 0 to 3; else an error box through the dialogs, no exception, the old value kept.
  void SetPass(int v);
  // Everything but ForceFPS.
  void Assign(const TVideoOptions& source);

private:
  int FVideoSyncMethod = -1;
  int FTopFieldFirst = -1;
  int FPass = 0;
};

struct TSubtitleOptions {
  std::string SubtitleLanguage;
  std::string SubtitleCodecName;
  bool SubtitleDisable = false;
  int SubtitleCodecTag = 0;
};

struct TDataOptions {
  bool DataDisable = false;
};

struct TMuxerOptions {
  float MuxPreload = 0.5f;
};

struct TFilterOptions {
  std::string VideoFilters;
  std::string AudioFilters;
  std::vector<std::string> ComplexFilters;
  std::string VideoBitstreamFilters;
  std::string AudioBitstreamFilters;
};

// An input stream (by its index among all input streams) and its timestamp scale.
struct TInputTSScale {
  int StreamIndex = 0;
  double Scale = 1.0;
};

class TAVConvertOptions {
public:
  int64_t StartTime = 0;  // µs
  int64_t RecordingTime = std::numeric_limits<int64_t>::max();
  int64_t LimitFileSize = std::numeric_limits<int64_t>::max();
  int ThreadCount = 1;
  std::string OutputFormat;
  std::vector<std::string> InputFormats;
  std::vector<std::string> InputOptions;
  std::vector<std::string> OutputOptions;
  std::vector<std::string> MetaData;
  std::vector<std::string> StreamMaps;
  TAudioOptions AudioOptions;
  TVideoOptions VideoOptions;
  TSubtitleOptions SubtitleOptions;
  TDataOptions DataOptions;
  TMuxerOptions MuxerOptions;
  TFilterOptions FilterOptions;
  // not copied by Assign
  int ProgramID = 0;
  bool RateEmu = false;
  int SwsFlags = 4;
  int MaxDataFrames = std::numeric_limits<int>::max();
  bool CopyInitialNonkeyframes = false;
  int64_t InputTSOffset = 0;
  std::vector<TInputTSScale> InputTSScale;
  bool ForceSeek = false;
  bool Synchronous = false;

  void SetAdvancedOption(const std::string& nom, const std::string& valeur) { SetOption(nom, valeur, OutputOptions); }
  void SetInputOption(const std::string& nom, const std::string& valeur) { SetOption(nom, valeur, InputOptions); }
  // The sub-objects, the lists, OutputFormat, StartTime, RecordingTime and ThreadCount; not LimitFileSize nor the
  // public settings above.
  void Assign(const TAVConvertOptions& source);
};

