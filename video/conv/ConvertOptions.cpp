/*
 * Edits lists of "name=value" lines and fills the option holders that a conversion reads.
 * SetOption finds its line through NomOption, so names match whatever their case. The
 * range-checked setters test a value before storing it, so a refused one changes nothing; the
 * Assign methods copy the fields directly, without passing through those setters.
 */
#include "video/conv/ConvertOptions.h"

#include <algorithm>
#include <cctype>

#include "core/base/Services.h"
#include "platform/ffmpeg/BaseAV.h"

namespace {

bool MemeNom(const std::string& a, const std::string& b) {
  // The sizes are compared first because std::equal, given no end for b, would read past a shorter
  // one. The unsigned char parameters keep tolower from receiving a negative value.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

}  // namespace

std::string NomOption(const std::string& ligne) { return ligne.substr(0, ligne.find('=')); }

std::string ValeurOption(const std::string& ligne) {
  size_t p = ligne.find('=');
  return p == std::string::npos ? std::string() : ligne.substr(p + 1);
}

void SetOption(const std::string& nom, const std::string& valeur, std::vector<std::string>& lignes) {
  auto it = std::find_if(lignes.begin(), lignes.end(), [&](const std::string& l) { return MemeNom(NomOption(l), nom); });
  // "preset=slow" set with "Preset" and "fast" becomes "preset=fast": the line keeps its own
  // spelling. An empty value for an absent name still appends "name=".
  if (it == lignes.end()) lignes.push_back(nom + "=" + valeur);
  else if (valeur.empty()) lignes.erase(it);
  else *it = NomOption(*it) + "=" + valeur;
}

void TAudioOptions::SetAudioSampleFmt(TAVAudioSampleFormat f) {
  if (f != TAVAudioSampleFormat::sfAuto) FAudioSampleFmt = f;
}

void TAudioOptions::Assign(const TAudioOptions& source) { *this = source; }

void TVideoOptions::SetVideoSyncMethod(int v) {
  if (v != -1 && v != 0 && v != 1 && v != 2 && v != 255) throw EAVError("Invalid Video Sync Method");
  FVideoSyncMethod = v;
}

void TVideoOptions::SetTopFieldFirst(int v) {
  if (v < -1 || v > 1) throw EAVError("Invalid TopFieldFirst Value!");
  FTopFieldFirst = v;
}

void TVideoOptions::SetPass(int v) {
  if (v < 0 || v > 3) {
    AfficheErreur("pass number can be only 0, 1 , 2 or 3");
    return;
  }
  FPass = v;
}

void TVideoOptions::Assign(const TVideoOptions& source) {
  // The copy below overwrites the whole object, private fields included, so the target's own flag
  // has to be saved first.
  bool force = ForceFPS;
  *this = source;
  ForceFPS = force;
}

void TAVConvertOptions::Assign(const TAVConvertOptions& source) {
  if (&source == this) return;
  AudioOptions.Assign(source.AudioOptions);
  VideoOptions.Assign(source.VideoOptions);
  SubtitleOptions = source.SubtitleOptions;
  DataOptions = source.DataOptions;
  MuxerOptions = source.MuxerOptions;
  FilterOptions = source.FilterOptions;
  MetaData = source.MetaData;
  OutputOptions = source.OutputOptions;
  InputOptions = source.InputOptions;
  InputFormats = source.InputFormats;
  OutputFormat = source.OutputFormat;
  StartTime = source.StartTime;
  RecordingTime = source.RecordingTime;
  ThreadCount = source.ThreadCount;
  StreamMaps = source.StreamMaps;
}
