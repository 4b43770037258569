/*
 * Runs conversions on a thread owned by the converter and reports their outcome through the
 * caller's handlers. Convert starts the thread; RunConversion checks the settings, takes a
 * semaphore slot if one was given, opens inputs, filters and outputs, transcodes, then delivers
 * completion or error. Pause, Resume and Stop change the state under one mutex, and the last two
 * wake a paused conversion. Livre passes a handler call to the executor and blocks until it ran,
 * and a table of pending deliveries lets the destructor cancel that wait. The state returns to
 * csNone last, and Convert refuses a new run before that.
 */
#include "video/conv/AVConverter.h"

#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "core/base/Services.h"
#include "core/text/Dossiers.h"
#include "video/conv/Conversion.h"

// One lock for the whole process. RunConversion holds it while it opens and configures, so two
// converters do that in turn; being recursive, it can be taken again by the thread that holds it.
std::recursive_mutex& AVMutex() {
  static std::recursive_mutex m;
  return m;
}

namespace {

// A call handed to the caller's thread: the conversion thread waits until it ran or was cancelled.
struct TLivraison {
  std::mutex m;
  std::condition_variable cv;
  bool fait = false;
  bool annule = false;
};

}  // namespace

namespace {
// One table for all converters: the converter's header stays free of these details.
std::mutex& MutexTable() {
  static std::mutex m;
  return m;
}
std::vector<std::pair<const TAVConverter*, std::shared_ptr<TLivraison>>>& Table() {
  static std::vector<std::pair<const TAVConverter*, std::shared_ptr<TLivraison>>> t;
  return t;
}
// False, nothing registered, once the converter is closing (checked under the table's lock, which Annule takes too).
bool Enregistre(const TAVConverter* c, std::shared_ptr<TLivraison> l, const std::atomic<bool>& fermeture) {
  std::lock_guard<std::mutex> g(MutexTable());
  if (fermeture) return false;
  auto& t = Table();
  // A converter has at most one entry: a new delivery replaces the previous one, which stays in
  // the table after it ran.
  for (auto& e : t)
    if (e.first == c) {
      e.second = std::move(l);
      return true;
    }
  t.emplace_back(c, std::move(l));
  return true;
}
void Annule(const TAVConverter* c) {
  std::lock_guard<std::mutex> g(MutexTable());
  auto& t = Table();
  for (auto it = t.begin(); it != t.end(); ++it)
    if (it->first == c) {
      if (it->second) {
        // Taken before annule changes, so the cancellation cannot fall between Livre's test of the
        // flags and its sleep, where the wake-up would be lost.
        std::lock_guard<std::mutex> l(it->second->m);
        it->second->annule = true;
        it->second->cv.notify_all();
      }
      t.erase(it);
      return;
    }
}

// The folder of the two-pass statistics of each converter, made on first need and removed with the converter.
std::string DossierPasses(const TAVConverter* c, bool creer) {
  static std::mutex m;
  static std::vector<std::pair<const TAVConverter*, std::string>> dossiers_;
  std::lock_guard<std::mutex> g(m);
  for (auto it = dossiers_.begin(); it != dossiers_.end(); ++it)
    if (it->first == c) {
      // Copied first, because erase destroys the string the iterator points to.
      std::string d = it->second;
      if (!creer) dossiers_.erase(it);
      return d;
    }
  if (!creer) return "";
  std::string base = dossiers().RepertoireTemp.empty() ? std::filesystem::temp_directory_path().string()
                                                       : dossiers().RepertoireTemp;
  // mkdtemp replaces the six X in place, so modele then holds the real path.
  std::string modele = base + "/passes-XXXXXX";
  if (!mkdtemp(modele.data())) throw EAVError("Could not create the folder of the two-pass statistics");
  dossiers_.emplace_back(c, modele);
  return modele;
}

}  // namespace

TAVConverter::TAVConverter() { InitialiseAV(); }

TAVConverter::~TAVConverter() {
  // Must come before Annule. Enregistre reads this flag under the table's lock, so a delivery is
  // either already registered and gets cancelled below, or is refused. Otherwise the join could
  // wait for a call queued on the very thread that is blocked here.
  FFermeture = true;
  Stop();
  FReveil.notify_all();
  Annule(this);
  if (FThread.joinable()) FThread.join();
  Annule(this);
  std::string d = DossierPasses(this, false);
  if (!d.empty()) {
    std::error_code ec;
    // Deletes the statistics files by their prefix; remove then takes the folder only if it is
    // empty, so one holding other files stays.
    for (const auto& e : std::filesystem::directory_iterator(d, ec))
      if (e.path().filename().string().rfind("ffmpeg2pass-", 0) == 0) std::filesystem::remove(e.path(), ec);
    std::filesystem::remove(d, ec);
  }
}

std::string TAVConverter::LastErrorMessage() const {
  std::lock_guard<std::mutex> l(FMutexTexte);
  return FLastErrorMessage;
}

void TAVConverter::SetLastErrorMessage(const std::string& m) {
  std::lock_guard<std::mutex> l(FMutexTexte);
  FLastErrorMessage = m;
}

// The ordinal of LogLevel picks the entry: llWarning is 3 and gives 24. A value outside the table
// counts as 32, the level of llInfo.
int TAVConverter::GetAVLogLevel() const {
  static constexpr int niveaux[] = {0, 8, 16, 24, 32, 40, 48};
  int k = static_cast<int>(LogLevel);
  return k >= 0 && k < 7 ? niveaux[k] : 32;
}

// A higher number means a less serious message. The filter comes first, so a message it drops is
// not kept as the last error either: at llFatal the limit is 8, and an error of level 16 stops
// here.
void TAVConverter::WriteLog(int level, const std::string& text) {
  if (level > GetAVLogLevel()) return;
  std::string t = text;
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
  if (level <= AV_LOG_ERROR) SetLastErrorMessage(t);
  if (OnLog) {
    try {
      OnLog(this, level, t);
    } catch (...) {
    }
  }
}

// A call made from OnComplete or OnError returns false, since the state is not yet csNone while
// they run. The state is set before the thread starts, so State() shows the run as soon as this
// returns.
bool TAVConverter::Convert(TAVSemaphore* ASem) {
  if (FState.load() != TAVConvertState::csNone) return false;
  if (FThread.joinable()) FThread.join();  // the previous conversion has ended
  FSem = ASem;
  FState = TAVConvertState::csRunning;
  FThread = std::thread([this] { Execute(); });
  return true;
}

// Returns without waiting for the thread. In csNone and csWaiting the state stays as it is.
void TAVConverter::Stop() {
  std::lock_guard<std::mutex> l(FMutexEtat);
  TAVConvertState s = FState.load();
  if (s == TAVConvertState::csRunning) {
    FState = TAVConvertState::csStopped;
  } else if (s == TAVConvertState::csPaused) {
    FState = TAVConvertState::csStopped;
    FSem = nullptr;  // the paused conversion holds no slot
  }
  FReveil.notify_all();
}

void TAVConverter::Pause() {
  std::lock_guard<std::mutex> l(FMutexEtat);
  if (FState.load() != TAVConvertState::csRunning) return;
  FState = TAVConvertState::csPaused;
  // The slot goes back for the length of the pause, so a conversion waiting on the same semaphore
  // can start.
  if (FSem) FSem->release();
}

void TAVConverter::Resume() {
  std::lock_guard<std::mutex> l(FMutexEtat);
  if (FState.load() != TAVConvertState::csPaused) return;
  FState = TAVConvertState::csRunning;
  FReveil.notify_all();
}

// Called from the conversion thread, as by a handler run directly on it, this returns at once,
// because a thread cannot join itself. The thread that runs the executor's calls must not wait
// here: Livre would be waiting for it in turn.
void TAVConverter::WaitFor() {
  if (FThread.joinable() && FThread.get_id() != std::this_thread::get_id()) FThread.join();
}

void TAVConverter::AttendPause() {
  std::unique_lock<std::mutex> l(FMutexEtat);
  if (FState.load() != TAVConvertState::csPaused) return;
  FReveil.wait(l, [this] { return FState.load() != TAVConvertState::csPaused; });
  if (FState.load() != TAVConvertState::csRunning || !FSem) return;
  // A local copy, because a Pause followed by a Stop can clear FSem once the lock is dropped.
  TAVSemaphore* sem = FSem;
  // Polling with the lock held would block Stop, Pause and Resume until a slot came free.
  l.unlock();
  // the slot given back by Pause is taken again; a Stop meanwhile leaves without it
  while (!sem->try_acquire_for(std::chrono::milliseconds(20))) {
    if (FState.load() == TAVConvertState::csStopped || FFermeture) {
      std::lock_guard<std::mutex> g(FMutexEtat);
      FSem = nullptr;
      return;
    }
  }
}

// With no start offset and a recording time reaching the end, the percentage is of the whole
// duration: D = 200 and C = 50 give 25. Otherwise it is of the part to convert, the smaller of R
// and what follows S: S = 10 s, R = 30 s, D = 60 and C = 15 give M = 30000000 and 50 percent. An
// empty part gives 0, and the result is not capped at 100.
int ProgressConversion(int64_t S64, int64_t R64, double D, double C) {
  const double S = static_cast<double>(S64), R = static_cast<double>(R64);
  double p;
  if (S <= 0 && D * 1e6 <= R) {
    if (D <= 0) return 0;
    p = std::nearbyint(C / D * 100);
  } else {
    double M = std::min(R, std::nearbyint(D * 1e6) - S);
    if (M <= 0) return 0;
    p = std::nearbyint(C * 100 * 1e6 / M);
  }
  if (!std::isfinite(p)) return 0;
  // Clamped before the cast, as converting a double outside the range of int is undefined.
  return static_cast<int>(std::clamp(p, -1e9, 1e9));
}

int TAVConverter::Progress() const {
  return ProgressConversion(FConvertOptions.StartTime, FConvertOptions.RecordingTime, Duration(), ConvertedDuration());
}

int64_t TAVConverter::GetUsedTime() const { return (FLastTime.load() - FStartTime.load()) / 1000000; }

// Extrapolates from the time used: 30 at 25 percent gives 30 * 75 / 25 = 90. With no progress
// there is no rate to go by, and the early return also avoids a division by zero.
int64_t TAVConverter::GetLeftTime() const {
  int p = Progress();
  if (p <= 0) return 362439;
  return GetUsedTime() * (100 - p) / p;
}

void TAVConverter::ResetCounters() {
  FVideoSize = 0;
  FStartTime = 0;
  FLastTime = 0;
  FConvertedDuration = 0;
}

// The queued call holds its own copies of f and of the delivery, since a cancelled Livre returns
// while the executor may still have it queued. Once the converter is closing, f is dropped.
void TAVConverter::Livre(const std::function<void()>& f) {
  if (FConvertOptions.Synchronous || !FExecuteur) {
    f();
    return;
  }
  auto l = std::make_shared<TLivraison>();
  if (!Enregistre(this, l, FFermeture)) return;
  FExecuteur([l, f] {
    {
      std::lock_guard<std::mutex> g(l->m);
      // A call that comes up after the cancellation must not run f, whose converter may be gone.
      if (l->annule) return;
    }
    // Runs without the lock, which Annule also needs. An exception leaving f would skip fait and
    // leave the conversion thread waiting, so the Do methods catch what the handlers throw.
    f();
    std::lock_guard<std::mutex> g(l->m);
    l->fait = true;
    l->cv.notify_all();
  });
  std::unique_lock<std::mutex> g(l->m);
  l->cv.wait(g, [&] { return l->fait || l->annule; });
}

// Goes through Livre by itself, whereas DoError and DoComplete are wrapped by RunConversion.
void TAVConverter::DoProgress() {
  Livre([this] {
    if (!OnProgress) return;
    try {
      OnProgress(this);
    } catch (const std::exception& e) {
      AfficheErreur(e.what());
    } catch (...) {
      AfficheErreur("Error");
    }
  });
}

void TAVConverter::DoStopped() {
  if (!OnStopped) return;
  try {
    OnStopped(this);
  } catch (...) {
  }
}

// The error is displayed unless a handler sets handled. Both texts are copied and the lock
// released before the handler runs, so it can call LastErrorMessage, which takes the same
// non-recursive mutex.
void TAVConverter::DoError() {
  bool handled = false;
  std::string msg, last = LastErrorMessage();
  {
    std::lock_guard<std::mutex> l(FMutexTexte);
    msg = FErrorMsg;
  }
  if (OnError) {
    try {
      OnError(this, msg, last, handled);
    } catch (...) {
    }
  }
  if (!handled) AfficheErreur(msg + ":" + last);
}

void TAVConverter::DoVideoBuffer(TAVBitmap& bitmap, double timeStamp) {
  // Reset for each picture, so the answer given for the previous one does not carry over.
  FBufferModified = false;
  if (!OnVideoBuffer) return;
  try {
    OnVideoBuffer(this, bitmap, timeStamp, FBufferModified);
  } catch (...) {
  }
}

void TAVConverter::DoComplete() {
  if (FState.load() == TAVConvertState::csStopped || !OnComplete) return;
  try {
    OnComplete(this);
  } catch (...) {
  }
}

void TAVConverter::Execute() {
  TLoggerAVPose logger([this](int niveau, const std::string& ligne) { WriteLog(niveau, ligne); });
  RunConversion();
}

void TAVConverter::RunConversion() {
  using namespace conv;
  std::string echec;
  bool slot = false;
  SetLastErrorMessage("");
  {
    std::unique_ptr<TConversion> cv;
    try {
      if (InputFiles.empty()) Echec("At least one input file must be specified");
      // nothing to write would end as a success with no file
      if (OutputFiles.empty()) Echec("At least one output file must be specified");
      if (FConvertOptions.StartTime < 0 || FConvertOptions.RecordingTime < 0)
        Echec("StartTime and RecordingTime must not be negative");
      if (!FConvertOptions.OutputFormat.empty() && !av_guess_format(FConvertOptions.OutputFormat.c_str(), nullptr, nullptr))
        Echec(Format("Unknown Output format %s", FConvertOptions.OutputFormat.c_str()));
      // The slot is taken before TConversion exists, so a waiting conversion holds no open input
      // or output.
      if (FSem) {
        FState = TAVConvertState::csWaiting;
        // a Stop while waiting is ignored; only the converter's end breaks the wait
        while (!FSem->try_acquire_for(std::chrono::milliseconds(20)))
          if (FFermeture) Echec("Conversion cancelled");
        slot = true;
        TAVConvertState attendu = TAVConvertState::csWaiting;
        FState.compare_exchange_strong(attendu, TAVConvertState::csRunning);
      }
      cv = std::make_unique<TConversion>(*this, FConvertOptions);
      TAVConvertOptions& o = cv->o;
      // The folder belongs to the converter, so a second pass run on the same converter gets the
      // folder of the first.
      if (o.VideoOptions.Pass() != 0) cv->dossierPasses = DossierPasses(this, true);
      {
        // Covers the opening and configuring only. It is released before Transcode, which lets
        // several conversions run side by side.
        std::lock_guard<std::recursive_mutex> l(AVMutex());
        cv->ApplyOptionList(o.InputOptions);
        for (size_t i = 0; i < InputFiles.size(); ++i) cv->OpenInputFile(static_cast<int>(i));
        cv->ParseStreamMaps();
        if (o.AudioOptions.Bitrate != 0) o.SetAdvancedOption("ab", std::to_string(o.AudioOptions.Bitrate));
        if (o.VideoOptions.Bitrate != 0) o.SetAdvancedOption("b", std::to_string(o.VideoOptions.Bitrate));
        if (o.ThreadCount != 1) o.SetAdvancedOption("threads", std::to_string(o.ThreadCount));
        for (const std::string& g : o.FilterOptions.ComplexFilters) cv->AddComplexFiltergraph(g);
        cv->ApplyOptionList(o.OutputOptions);
        for (const TInputTSScale& e : o.InputTSScale)
          if (e.StreamIndex >= 0 && static_cast<size_t>(e.StreamIndex) < cv->input_streams.size())
            cv->input_streams[static_cast<size_t>(e.StreamIndex)]->ts_scale = e.Scale;
        if (cv->ConfigureFiltergraphs() < 0) Echec("Error configuring filters.");
        for (size_t i = 0; i < OutputFiles.size(); ++i) cv->OpenOutputFile(static_cast<int>(i));
      }
      cv->Transcode();
    } catch (const std::exception& e) {
      echec = e.what();
    }
    // everything opened is closed here, however far the conversion got
  }
  // Done before the events, so OnComplete and OnError read zero for the converted duration, the
  // times and the video size; the duration and the bitrate keep their last values.
  ResetCounters();
  if (!echec.empty()) {
    {
      std::lock_guard<std::mutex> l(FMutexTexte);
      FErrorMsg = echec;
    }
    Livre([this] { DoError(); });
  } else {
    Livre([this] { DoComplete(); });
  }
  {
    // Under the state's lock, so no Pause can release the slot at the same moment. A conversion
    // that ends while paused has already given it back.
    std::lock_guard<std::mutex> l(FMutexEtat);
    if (slot && FSem && FState.load() != TAVConvertState::csPaused) FSem->release();
    FState = TAVConvertState::csNone;
  }
}
