#pragma once
// TAVConverter: converts input files into output files through FFmpeg on a thread of its own (re-encoding, stream
// copy, filter graphs, two passes), while the caller's thread stays free to pause, resume or stop it.
//
// Events: OnProgress, OnStopped, OnComplete, OnError and OnVideoBuffer are delivered through the executor the
// caller gives (it runs the call on the caller's user-interface thread; the conversion thread waits until it ran),
// or called directly on the conversion thread when ConvertOptions().Synchronous is set or no executor is given.
// OnLog, OnVideoStats and OnAudioBuffer ALWAYS run on the conversion thread: a handler that touches widgets must
// post to its own thread.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

#include "video/conv/ConvertOptions.h"

struct AVFormatContext;

class TAVBitmap;

enum class TAVConvertState { csNone, csRunning, csStopped, csPaused, csWaiting };
enum class TAVLogLevel { llPanic, llFatal, llError, llWarning, llInfo, llVerbose, llDebug };

// Percent done: S and R the options' StartTime and RecordingTime (µs), D the input's duration and C the position
// reached (s); rounded to even.
int ProgressConversion(int64_t S, int64_t R, double D, double C);

class TAVConverter;
using TAVProgressEvent = std::function<void(TAVConverter* sender)>;
using TNotifyEvent = std::function<void(TAVConverter* sender)>;
using TAVErrorEvent =
    std::function<void(TAVConverter* sender, const std::string& errorMsg, const std::string& lastestErrorLog,
                       bool& Handled)>;
using TAVOnVideoBufferEvent =
    std::function<void(TAVConverter* sender, TAVBitmap& bitmap, double timeStamp, bool& BufferModified)>;
using TAVVideoStatsEvent = std::function<void(TAVConverter* sender, int videoWidth, int videoHeight, double bitrate,
                                              double avgBitrate, int frameNumber, double elapse)>;
using TAVLogEvent = std::function<void(TAVConverter* sender, int level, const std::string& log)>;
using TAVOnAudioBufferEvent = std::function<void(TAVConverter* sender, const void* audioBuf, int dataSize)>;
// Queues the call on the caller's user-interface thread and returns (the converter waits for it itself).
using TExecuteur = std::function<void(std::function<void()>)>;
using TAVSemaphore = std::counting_semaphore<>;
// Opens an in-process input (a stream object through OuvreIOAV, a picture source, the screen capture): FFmpeg's
// code; *ic is null on failure. The object opened must outlive the conversion.
using TOuvreurEntree = std::function<int(AVFormatContext** ic)>;

namespace conv {
struct TConversion;
}

class TAVConverter {
public:
  TAVConverter();
  // Stops a running conversion and waits for its thread.
  virtual ~TAVConverter();
  TAVConverter(const TAVConverter&) = delete;
  TAVConverter& operator=(const TAVConverter&) = delete;

  TAVConvertOptions& ConvertOptions() { return FConvertOptions; }
  void SetConvertOptions(const TAVConvertOptions& o) { FConvertOptions.Assign(o); }
  // File names (only the "file" protocol may be reached from them), or labels of in-process inputs.
  std::vector<std::string> InputFiles;
  // Entry i, when set, opens input i instead of its file name.
  std::vector<TOuvreurEntree> InputObjects;
  // File names; "live" sends the packets to LiveMuxer() instead of a file.
  std::vector<std::string> OutputFiles;
  TAVLogLevel LogLevel = TAVLogLevel::llInfo;
  int VideoBufferEventInterval = 1;  // values below 1 count as 1

  TAVLogEvent OnLog;
  TAVProgressEvent OnProgress;
  TNotifyEvent OnComplete;
  TNotifyEvent OnStopped;
  TAVOnVideoBufferEvent OnVideoBuffer;
  TAVOnAudioBufferEvent OnAudioBuffer;
  TAVErrorEvent OnError;
  TAVVideoStatsEvent OnVideoStats;
  void SetExecuteur(TExecuteur e) { FExecuteur = std::move(e); }

  TAVConvertState State() const { return FState.load(); }
  int Progress() const;
  double Duration() const { return FDuration.load(); }
  double ConvertedDuration() const { return FConvertedDuration.load(); }
  int64_t StartTime() const { return FStartTime.load(); }
  int64_t LastTime() const { return FLastTime.load(); }
  int64_t TargetFileSize() const { return FTargetFileSize.load(); }
  int64_t SourceFileSize() const { return FSourceFileSize.load(); }
  double Bitrate() const { return FBitrate.load(); }
  int64_t VideoSize() const { return FVideoSize.load(); }
  std::string LastErrorMessage() const;
  void SetLastErrorMessage(const std::string& m);

  // Starts a conversion in csNone (false, nothing started, otherwise). ASem, when given, limits how many
  // conversions run at once; it must outlive the conversion.
  bool Convert(TAVSemaphore* ASem = nullptr);
  void Stop();
  void Pause();
  void Resume();
  // Waits until the conversion thread has ended (for callers without an event loop, and tests).
  void WaitFor();
  int64_t GetUsedTime() const;
  int64_t GetLeftTime() const;

  // FFmpeg's level of LogLevel.
  int GetAVLogLevel() const;
  void WriteLog(int level, const std::string& text);

protected:
  virtual void DoStopped();
  virtual void DoError();
  virtual void DoVideoBuffer(TAVBitmap& bitmap, double timeStamp);
  virtual void DoComplete();
  virtual void DoProgress();

private:
  friend struct conv::TConversion;
  TAVConvertOptions FConvertOptions;
  TExecuteur FExecuteur;
  std::atomic<TAVConvertState> FState{TAVConvertState::csNone};
  std::atomic<double> FDuration{0}, FConvertedDuration{0}, FBitrate{0};
  std::atomic<int64_t> FStartTime{0}, FLastTime{0}, FTargetFileSize{0}, FSourceFileSize{0}, FVideoSize{0};
  mutable std::mutex FMutexTexte;
  std::string FLastErrorMessage, FErrorMsg;
  std::thread FThread;
  TAVSemaphore* FSem = nullptr;
  std::mutex FMutexEtat;
  std::condition_variable FReveil;  // Resume and Stop wake a paused loop
  bool FBufferModified = false;
  std::atomic<bool> FFermeture{false};
  // the picture settings copied when an output opens; they persist from one conversion to the next
  int _AudioChannels = 0, _AudioSampleRate = 0, _AudioSampleFmt = -1, _FrameWidth = 0, _FrameHeight = 0;

  void Execute();
  void RunConversion();
  // Runs f through the executor (or directly) and waits for it.
  void Livre(const std::function<void()>& f);
  // Waits while paused; false when stopped meanwhile.
  void AttendPause();
  void ResetCounters();
};
