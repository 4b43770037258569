#pragma once
// What the converter's tests share: a private output folder, a conversion run to its end with its events recorded,
// and ffprobe's view of an output (the outside reference).
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "OutilsVideo.h"
#include "core/base/Services.h"
#include "video/conv/AVConverter.h"

inline std::string ClipConv(const std::string& nom) { return std::string(VEX_CLIPS_CONV) + nom; }

// A folder of its own for each test, removed at the end.
struct TDossierConv {
  std::string chemin;
  TDossierConv() {
    static std::atomic<int> n{0};
    chemin = (std::filesystem::temp_directory_path() /
              ("vexconv-" + std::to_string(getpid()) + "-" + std::to_string(n++)))
                 .string();
    std::filesystem::create_directories(chemin);
  }
  ~TDossierConv() {
    std::error_code ec;
    std::filesystem::remove_all(chemin, ec);
  }
  std::string operator/(const std::string& nom) const { return chemin + "/" + nom; }
};

// The events of one conversion.
struct TJournal {
  std::mutex m;
  std::vector<int> progres;
  std::vector<std::string> erreurs;   // errorMsg of OnError
  std::vector<std::string> dernieres; // lastestErrorLog of OnError
  std::vector<std::pair<int, std::string>> logs;
  int completes = 0, arretes = 0;
};

// Hooks the journal to the converter (events called on the conversion thread: no executor).
inline void Ecoute(TAVConverter& c, TJournal& j) {
  c.OnProgress = [&j](TAVConverter* s) {
    std::lock_guard<std::mutex> l(j.m);
    j.progres.push_back(s->Progress());
  };
  c.OnComplete = [&j](TAVConverter*) { ++j.completes; };
  c.OnStopped = [&j](TAVConverter*) { ++j.arretes; };
  c.OnError = [&j](TAVConverter*, const std::string& m, const std::string& d, bool& handled) {
    j.erreurs.push_back(m);
    j.dernieres.push_back(d);
    handled = true;
  };
  c.OnLog = [&j](TAVConverter*, int niveau, const std::string& t) {
    std::lock_guard<std::mutex> l(j.m);
    j.logs.emplace_back(niveau, t);
  };
}

// Converts the inputs into the outputs and waits for the end.
inline void Convertit(TAVConverter& c, TJournal& j, const std::vector<std::string>& entrees,
                      const std::vector<std::string>& sorties) {
  Ecoute(c, j);
  c.InputFiles = entrees;
  c.OutputFiles = sorties;
  c.Convert();
  c.WaitFor();
}

// ffprobe's fields of every stream ("codec_name", "nb_read_frames", ...), one map per stream.
inline std::vector<std::map<std::string, std::string>> Flux(const std::string& fichier, bool compte = true) {
  std::vector<std::string> a = {"ffprobe", "-v", "error"};
  if (compte) {
    a.push_back("-count_frames");
    a.push_back("-count_packets");
  }
  for (const char* x : {"-show_entries",
                        "stream=index,codec_name,codec_type,width,height,pix_fmt,level,nb_read_frames,nb_read_packets,"
                        "time_base,r_frame_rate,sample_rate,channels,sample_fmt,duration,duration_ts",
                        "-of", "flat"})
    a.push_back(x);
  a.push_back(fichier);
  std::vector<std::map<std::string, std::string>> r;
  for (const std::string& l : Lignes(Sortie(a))) {
    // streams.stream.0.codec_name="h264"
    size_t p1 = l.find('.', 8), p2 = l.find('.', p1 + 1), eg = l.find('=');
    if (l.rfind("streams.stream.", 0) != 0 || p2 == std::string::npos || eg == std::string::npos) continue;
    size_t k = static_cast<size_t>(Nombre(l.substr(p1 + 1, p2 - p1 - 1)));
    if (r.size() <= k) r.resize(k + 1);
    std::string v = l.substr(eg + 1);
    if (v.size() >= 2 && v.front() == '"') v = v.substr(1, v.size() - 2);
    r[k][l.substr(p2 + 1, eg - p2 - 1)] = v;
  }
  return r;
}

// ffprobe's container fields (duration, bit_rate, size, format_name).
inline std::map<std::string, std::string> Conteneur(const std::string& fichier) {
  std::map<std::string, std::string> r;
  for (const std::string& l : Lignes(Sortie({"ffprobe", "-v", "error", "-show_entries",
                                            "format=duration,bit_rate,size,format_name", "-of", "flat", fichier}))) {
    size_t eg = l.find('=');
    if (l.rfind("format.", 0) != 0 || eg == std::string::npos) continue;
    std::string v = l.substr(eg + 1);
    if (v.size() >= 2 && v.front() == '"') v = v.substr(1, v.size() - 2);
    r[l.substr(7, eg - 7)] = v;
  }
  return r;
}

// Runs the ffmpeg command line; true when it succeeded (its output file exists).
inline bool Ffmpeg(std::vector<std::string> arguments, const std::string& sortie) {
  std::vector<std::string> a = {"ffmpeg", "-nostdin", "-v", "error", "-y"};
  a.insert(a.end(), arguments.begin(), arguments.end());
  a.push_back(sortie);
  Sortie(a);
  return std::filesystem::exists(sortie) && std::filesystem::file_size(sortie) > 0;
}
