#pragma once
// The FFmpeg libraries as the program uses them: one initialisation per process, the log hook that hands each
// thread's lines to its own logger, inputs opened from a file the user chose (local files only) or from a stream
// object, and FFmpeg's error texts.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

extern "C" {
#include <libavformat/avformat.h>
}

// Failures of the component layer, with their English texts.
class EAVError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Idempotent and thread-safe: repeated log lines skipped, the devices registered, the log hook installed.
void InitialiseAV();

// The text FFmpeg gives for an error code.
std::string TexteErreurAV(int code);

// A logger receives the formatted lines (at most 2048 bytes each) that FFmpeg logs on its thread.
using TLoggerAV = std::function<void(int niveau, const std::string& ligne)>;

// Thread -> logger table read by the log hook. Lines of threads without a logger go to stderr when their level is
// at most av_log_get_level().
class TAVLoggers {
public:
  void Ajoute(std::thread::id fil, TLoggerAV logger);
  void Retire(std::thread::id fil);
  // Sends the line to the thread's logger; false when the thread has none.
  bool Transmet(std::thread::id fil, int niveau, const std::string& ligne) const;
};
TAVLoggers& AVLoggers();

// A logger for the current thread for the lifetime of the object.
class TLoggerAVPose {
public:
  explicit TLoggerAVPose(TLoggerAV logger);
  ~TLoggerAVPose();
  TLoggerAVPose(const TLoggerAVPose&) = delete;
  TLoggerAVPose& operator=(const TLoggerAVPose&) = delete;
};

// A bound on the time an input may spend in FFmpeg calls: the interrupt callback of the format context answers 1
// once the deadline has passed. Kept alive by the caller as long as the context uses it.
struct TDelaiAV {
  int64_t limite = 0;  // av_gettime_relative() microseconds; 0: none
  void Pose(AVFormatContext* ic);
};

// Opens a file the user chose: only the "file" protocol may be reached, so that a playlist or a concat list
// cannot lead FFmpeg elsewhere. format may be null (detected). Answers FFmpeg's code; *ic is null on failure.
int OuvreFichierAV(AVFormatContext** ic, const std::string& nomFichier, const AVInputFormat* format,
                   TDelaiAV* delai = nullptr);

// Opens an input read through an I/O context of the caller (StreamIO): no protocol at all may be opened from it.
// The caller keeps the I/O context alive until avformat_close_input and frees it afterwards.
int OuvreIOAV(AVFormatContext** ic, AVIOContext* pb, const AVInputFormat* format, TDelaiAV* delai = nullptr);
