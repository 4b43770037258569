/*
 * Sets FFmpeg up once for the process, hands its log lines to the logger registered for the
 * calling thread, and opens inputs with a restricted list of protocols. Both opening functions go
 * through one helper, which initialises the library and installs the optional deadline before
 * FFmpeg touches the input. The logger table is shared by the threads and guarded by one mutex.
 */
#include "platform/ffmpeg/BaseAV.h"

#include <cstdio>
#include <map>
#include <mutex>

extern "C" {
#include <libavdevice/avdevice.h>
#include <libavutil/error.h>
#include <libavutil/time.h>
}

namespace {

std::mutex mutexLoggers;
std::map<std::thread::id, TLoggerAV>& tableLoggers() {
  static auto* t = new std::map<std::thread::id, TLoggerAV>;  // never freed: FFmpeg threads may log at exit
  return *t;
}

void CrochetLog(void* avcl, int niveau, const char* format, va_list args) {
  if (niveau > AV_LOG_DEBUG) return;
  char ligne[2048];
  // Remembers whether the next text begins a line and so needs its prefix; one per thread, so that
  // fragments from different threads do not disturb each other.
  thread_local int prefixe = 1;
  va_list copie;
  va_copy(copie, args);
  av_log_format_line2(avcl, niveau, format, copie, ligne, sizeof ligne, &prefixe);
  va_end(copie);
  std::string texte(ligne);
  // The logger comes before the level test, so it also receives lines up to AV_LOG_DEBUG that
  // stderr would not show.
  if (AVLoggers().Transmet(std::this_thread::get_id(), niveau, texte)) return;
  if (niveau <= av_log_get_level()) std::fputs(texte.c_str(), stderr);
}

int Interrompt(void* opaque) {
  auto* d = static_cast<TDelaiAV*>(opaque);
  // limite is a point in time, not a duration: five seconds from now is av_gettime_relative() +
  // 5000000. A non-zero answer makes FFmpeg give up the blocking operation.
  return d->limite != 0 && av_gettime_relative() > d->limite;
}

}  // namespace

void InitialiseAV() {
  static std::once_flag fait;
  std::call_once(fait, [] {
    av_log_set_flags(AV_LOG_SKIP_REPEATED);
    // the program reads files teachers bring: damaged ones should not fill the terminal
    av_log_set_level(AV_LOG_ERROR);
    avdevice_register_all();
    av_log_set_callback(CrochetLog);
  });
}

std::string TexteErreurAV(int code) {
  char texte[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, texte, sizeof texte);
  return texte;
}

TAVLoggers& AVLoggers() {
  static TAVLoggers loggers;
  return loggers;
}

void TAVLoggers::Ajoute(std::thread::id fil, TLoggerAV logger) {
  std::lock_guard verrou(mutexLoggers);
  tableLoggers()[fil] = std::move(logger);
}

void TAVLoggers::Retire(std::thread::id fil) {
  std::lock_guard verrou(mutexLoggers);
  tableLoggers().erase(fil);
}

bool TAVLoggers::Transmet(std::thread::id fil, int niveau, const std::string& ligne) const {
  // Copied under the lock, so that a Retire from another thread cannot destroy the function while
  // it runs.
  TLoggerAV logger;
  {
    std::lock_guard verrou(mutexLoggers);
    auto it = tableLoggers().find(fil);
    if (it == tableLoggers().end()) return false;
    logger = it->second;
  }
  // outside the lock: a logger may log again or register another
  logger(niveau, ligne);
  return true;
}

TLoggerAVPose::TLoggerAVPose(TLoggerAV logger) { AVLoggers().Ajoute(std::this_thread::get_id(), std::move(logger)); }
// Removes the entry of the thread it runs on, so the object must end on the thread that created
// it.
TLoggerAVPose::~TLoggerAVPose() { AVLoggers().Retire(std::this_thread::get_id()); }

namespace {
int Ouvre(AVFormatContext** ic, const char* nom, AVIOContext* pb, const AVInputFormat* format, const char* protocoles,
          TDelaiAV* delai) {
  InitialiseAV();
  *ic = avformat_alloc_context();
  if (!*ic) return AVERROR(ENOMEM);
  // Set before the opening, so that the deadline covers the opening too.
  if (delai) delai->Pose(*ic);
  if (pb) {
    (*ic)->pb = pb;
    (*ic)->flags |= AVFMT_FLAG_CUSTOM_IO;
  }
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", protocoles, 0);
  int r = avformat_open_input(ic, nom, format, &options);  // frees *ic on failure
  // FFmpeg leaves the options it did not use in the dictionary, so it is freed on success and on
  // failure alike.
  av_dict_free(&options);
  return r;
}
}  // namespace

int OuvreFichierAV(AVFormatContext** ic, const std::string& nomFichier, const AVInputFormat* format,
                   TDelaiAV* delai) {
  return Ouvre(ic, nomFichier.c_str(), nullptr, format, "file", delai);
}

int OuvreIOAV(AVFormatContext** ic, AVIOContext* pb, const AVInputFormat* format, TDelaiAV* delai) {
  // nothing named inside the data (a playlist entry, a concat line) may be opened: no protocol is called "none"
  return Ouvre(ic, "", pb, format, "none", delai);
}

void TDelaiAV::Pose(AVFormatContext* ic) {
  ic->interrupt_callback.callback = Interrompt;
  ic->interrupt_callback.opaque = this;
}
