// The conversion component: progress figures, failures reported through OnError (never OnComplete), pause, resume,
// stop, the semaphore, the log threshold, and its use while a conversion runs.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "OutilsConversion.h"

namespace {

using namespace std::chrono_literals;

// The rows fix the formula: progress is C over the span, and the span is the shorter of R and what
// is left of D after S. For S = 9000000, D = 10 and no limit in R, the span is 10 - 9 = 1 s, so C
// = 0.5 gives 50. For S = 400000 and R = 2000000 it is 2 s, so 1.03 gives 51.5, rounded to the
// even 52. An input not yet opened, or S past the end, gives 0 rather than a division by nothing.
TEST(video_convertisseur, ProgressParTable) {
  struct Cas {
    // Start and length asked for, in microseconds; INT64_MAX in R means no limit.
    int64_t S, R;
    // Input duration and current position, in seconds. The position counts from S, not from the
    // start of the input: S = 2 s with C = 3 already covers a span of 3 s.
    double D, C;
    int attendu;
  } cas[] = {
      {0, INT64_MAX, 0, 0, 0},              // nothing opened yet
      {0, INT64_MAX, 10, 5, 50},
      {0, INT64_MAX, 8, 0.2, 2},            // 2.5: ties to even
      {0, INT64_MAX, 8, 0.28, 4},           // 3.5 -> 4
      {2000000, 3000000, 10, 3, 100},       // the span covered
      {2000000, 3000000, 10, 1.5, 50},
      {0, 2000000, 10, 1, 50},              // R shorter than the input
      {9000000, INT64_MAX, 10, 0.5, 50},    // what is left after S is shorter than R
      {400000, 2000000, 5, 1.03, 52},       // 51.5 -> 52
      {20000000, INT64_MAX, 10, 1, 0},      // S beyond the end: no span
  };
  for (const Cas& k : cas)
    EXPECT_EQ(ProgressConversion(k.S, k.R, k.D, k.C), k.attendu) << k.S << " " << k.R << " " << k.D << " " << k.C;
  // A converter that has never run must still answer these queries, with fixed values, since a
  // window may ask before starting anything.
  TAVConverter c;
  EXPECT_EQ(c.Progress(), 0);
  EXPECT_EQ(c.GetLeftTime(), 362439);
  EXPECT_EQ(c.State(), TAVConvertState::csNone);
}

// Each row breaks one thing and must end the same way: a single OnError, no OnComplete, and the
// state back to csNone. A new failure path in the converter belongs here as a row.
TEST(video_convertisseur, EchecsParTable) {
  TDossierConv d;
  // Nothing creates this file, so the opening fails with the system's "no such file" number, the
  // -2 expected in the third row.
  const std::string pasla = d / "absent.avi";
  struct Cas {
    std::vector<std::string> entrees;
    std::string sortie;
    // Changes the default options for the row; null leaves them as they are.
    std::function<void(TAVConvertOptions&)> regle;
    std::string attendu;  // the start of OnError's message
  } cas[] = {
      {{}, "a.mp4", nullptr, "At least one input file must be specified"},
      {{ClipConv("capture.avi")}, "", nullptr, "At least one output file must be specified"},
      {{pasla}, "a.mp4", nullptr, "Could not open file:" + pasla + " error(-2)!"},
      {{ClipConv("texte.avi")}, "a.mp4", nullptr, "Could not open file:" + ClipConv("texte.avi") + " error("},
      {{ClipConv("vide.mp4")}, "a.mp4", nullptr, "Could not open file:" + ClipConv("vide.mp4") + " error("},
      {{ClipConv("capture.avi")}, "a.mp4", [](auto& o) { o.OutputFormat = "zzz"; }, "Unknown Output format zzz"},
      {{ClipConv("capture.avi")}, "a.zzz", nullptr, "Unable to find a suitable output format for "},
      {{ClipConv("capture.avi")}, "a.mp4", [](auto& o) { o.InputFormats = {"xyz"}; }, "Unknow input format xyz"},
      {{ClipConv("capture.avi")}, "a.mp4", [](auto& o) { o.RecordingTime = -1; },
       "StartTime and RecordingTime must not be negative"},
      {{ClipConv("capture.avi")}, "a.mp4", [](auto& o) { o.StartTime = -400000; },
       "StartTime and RecordingTime must not be negative"},
      {{ClipConv("capture_son.avi")}, "a.mp4", [](auto& o) { o.AudioOptions.AudioCodecName = "libopencore_amrnb"; },
       "Unknown Codec Name libopencore_amrnb"},
      {{ClipConv("capture_son.avi")}, "a.mp4", [](auto& o) { o.AudioOptions.AudioCodecName = "mpeg4"; },
       "Invalid codec type"},
      {{ClipConv("capture.avi")}, "a.mp4", [](auto& o) { o.FilterOptions.VideoFilters = "nosuchfilter"; },
       "Error opening filters"},
      {{ClipConv("capture.avi")}, "a.mp4", [](auto& o) { o.FilterOptions.VideoFilters = "split[a][b]"; },
       "simple filtergraph does not have exactly one input and output"},
      {{ClipConv("capture.avi")}, "a.mp4", [](auto& o) { o.FilterOptions.ComplexFilters = {"[5:v]hflip"}; },
       "Invalid file index in filtergraph description"},
      {{ClipConv("capture.avi")}, "a.mp4", [](auto& o) { o.FilterOptions.ComplexFilters = {"[0:v]hflip[x"}; },
       "Error configuring filters."},
      {{ClipConv("capture.avi")}, "a.mp4", [](auto& o) { o.StreamMaps = {"9:v"}; }, "Invalid input file index:9"},
      {{ClipConv("capture.avi")}, "a.mp4", [](auto& o) { o.StreamMaps = {"x"}; }, "Invalid input file index:"},
      {{ClipConv("capture.avi")}, "a.mp4", [](auto& o) { o.StreamMaps = {"0:zz", "0:v"}; },
       "Number of stream maps must match number of output streams"},
      {{ClipConv("capture_son.avi")}, "a.avi",
       [](auto& o) {
         // Changing the volume needs decoded samples, and a copied stream has none, so the pair is
         // refused instead of one option being dropped silently.
         o.AudioOptions.AudioStreamCopy = true;
         o.AudioOptions.AudioVolume = 255;
       },
       "-acodec copy and -vol are incompatible (frames are not decoded)"},
      {{ClipConv("capture.avi")}, "a.mp4", [](auto& o) { o.FilterOptions.VideoBitstreamFilters = "zzz"; },
       "Unknown bitstream filter"},
  };
  for (const Cas& k : cas) {
    // A new converter for each row, so that the options of one failure do not leak into the next.
    TAVConverter c;
    if (k.regle) k.regle(c.ConvertOptions());
    TJournal j;
    std::vector<std::string> sorties;
    // An empty name means no output at all. Joining it to the folder would pass the folder's own
    // path and test another failure.
    if (!k.sortie.empty()) sorties.push_back(d / k.sortie);
    Convertit(c, j, k.entrees, sorties);
    // Fatal on purpose: the next line reads erreurs[0].
    ASSERT_EQ(j.erreurs.size(), 1u) << k.attendu;
    // Only the start is compared, because some messages go on with a path or an error number that
    // the row leaves open.
    EXPECT_EQ(j.erreurs[0].substr(0, k.attendu.size()), k.attendu);
    EXPECT_EQ(j.completes, 0) << k.attendu;
    EXPECT_EQ(c.State(), TAVConvertState::csNone);
  }
}

TEST(video_convertisseur, OptionsInconnuesEcartees) {
  TDossierConv d;
  TAVConverter c;
  c.ConvertOptions().RecordingTime = 400000;
  c.ConvertOptions().VideoOptions.VideoCodecName = "mpeg4";
  // An unknown name, a line without an equals sign and a line without a name, then a real option.
  // The bad ones must neither stop the conversion nor be reported through OnError.
  c.ConvertOptions().OutputOptions = {"zzzz=1", "sans egal", "=5", "g=10"};
  c.ConvertOptions().InputOptions = {"yyyy=2"};
  TJournal j;
  Convertit(c, j, {ClipConv("capture.avi")}, {d / "a.avi"});
  EXPECT_TRUE(j.erreurs.empty());
  EXPECT_EQ(j.completes, 1);
  // 400000 µs at 25 frame/s is 0.4 × 25 = 10 pictures, so the cut still applied despite the bad
  // lines.
  EXPECT_EQ(Flux(d / "a.avi")[0]["nb_read_frames"], "10");
}

TEST(video_convertisseur, DossiersDeSortie) {
  TDossierConv d;
  {  // a missing folder is created
    TAVConverter c;
    c.ConvertOptions().RecordingTime = 200000;
    TJournal j;
    // Two levels are missing, neuf and sous, so creating just the last folder would not be enough.
    Convertit(c, j, {ClipConv("capture.avi")}, {d / "neuf/sous/a.avi"});
    EXPECT_TRUE(j.erreurs.empty());
    EXPECT_EQ(j.completes, 1);
    EXPECT_TRUE(std::filesystem::exists(d / "neuf/sous/a.avi"));
  }
  {  // an unwritable one is not
    TAVConverter c;
    TJournal j;
    // /proc refuses new folders even to root, which makes the failure independent of the account
    // running the tests.
    Convertit(c, j, {ClipConv("capture.avi")}, {"/proc/vexmetra/a.avi"});
    ASSERT_EQ(j.erreurs.size(), 1u);
    EXPECT_EQ(j.erreurs[0], "Could not write to file /proc/vexmetra/a.avi");
    EXPECT_EQ(j.completes, 0);
  }
}

// With no OnError handler the message goes to the error dialog instead, so the dialog service is
// replaced by one that stores its messages.
TEST(video_convertisseur, BoiteErreurSansHandled) {
  TDialoguesMemoire dialogues;
  // Declared after dialogues, hence destroyed before it: the service must not outlive the object
  // it points to.
  TServicePose pose(services().dialogues, &dialogues);
  TAVConverter c;
  c.Convert();
  c.WaitFor();
  // The whole text is compared here, including the colon that the prefix check of EchecsParTable
  // leaves out.
  EXPECT_EQ(dialogues.erreurs, std::vector<std::string>{"At least one input file must be specified:"});
  // a handler that raises: the box shows its message after each step, the conversion completes
  TDossierConv d;
  TAVConverter c2;
  c2.ConvertOptions().RecordingTime = 200000;
  int fini = 0;
  c2.OnProgress = [](TAVConverter*) { throw std::runtime_error("gestionnaire"); };
  // The count goes up before the exception, so fini shows that the handler was called once even
  // though it raised.
  c2.OnComplete = [&fini](TAVConverter*) { ++fini; throw std::runtime_error("ignoré"); };
  c2.InputFiles = {ClipConv("capture.avi")};
  c2.OutputFiles = {d / "a.avi"};
  dialogues.erreurs.clear();
  c2.Convert();
  c2.WaitFor();
  EXPECT_EQ(fini, 1);
  ASSERT_FALSE(dialogues.erreurs.empty());
  EXPECT_EQ(dialogues.erreurs[0], "gestionnaire");
  // negative frame sizes: the box, and the opening goes on
  dialogues.erreurs.clear();
  TAVConverter c3;
  c3.ConvertOptions().VideoOptions.FrameWidth = -1;
  c3.ConvertOptions().RecordingTime = 200000;
  TJournal j;
  Convertit(c3, j, {ClipConv("capture.avi")}, {d / "b.avi"});
  // The dialog receives this one message, although the journal is listening to the conversion.
  EXPECT_EQ(dialogues.erreurs, std::vector<std::string>{"crop dimensions are outside the range of the original image."});
}

TEST(video_convertisseur, NiveauDesLogs) {
  TDossierConv d;
  for (TAVLogLevel niveau : {TAVLogLevel::llError, TAVLogLevel::llInfo}) {
    TAVConverter c;
    c.LogLevel = niveau;
    c.ConvertOptions().VideoOptions.VideoCodecName = "libx264";
    c.ConvertOptions().RecordingTime = 200000;
    TJournal j;
    // x264 writes info lines
    Convertit(c, j, {ClipConv("capture.avi")}, {d / "a.mp4"});
    ASSERT_TRUE(j.erreurs.empty());
    int plusQueErreur = 0;
    // FFmpeg's levels grow as the importance falls: 16 is an error and 32 an info line. Above 16
    // therefore means anything less serious than an error.
    for (const auto& [n, t] : j.logs) plusQueErreur += n > 16;
    if (niveau == TAVLogLevel::llError) EXPECT_EQ(plusQueErreur, 0);
    else EXPECT_GT(plusQueErreur, 0);
  }
  // the last error line becomes LastErrorMessage and reaches OnError
  TAVConverter c;
  c.LogLevel = TAVLogLevel::llError;
  TJournal j;
  Convertit(c, j, {ClipConv("texte.avi")}, {d / "b.mp4"});
  ASSERT_EQ(j.erreurs.size(), 1u);
  std::string derniere;
  for (const auto& [n, t] : j.logs) {
    EXPECT_LE(n, 16);
    // Overwritten at each turn, so it ends as the last line received, the one LastErrorMessage
    // must hold.
    derniere = t;
  }
  EXPECT_EQ(c.LastErrorMessage(), derniere);
  EXPECT_EQ(j.dernieres[0], derniere);
}

// Waits (at most 10 s) until the predicate holds.
template <class P>
bool Attend(P p) {
  // 1000 turns of 10 ms make the 10 s. The predicate is called on the test's thread while the
  // conversion runs, so what it reads must be atomic or guarded by the converter.
  for (int i = 0; i < 1000; ++i) {
    if (p()) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

TEST(video_convertisseur, PauseRepriseArret) {
  TDossierConv d;
  TAVSemaphore sem(1);
  TAVConverter c;
  TJournal j;
  Ecoute(c, j);
  // Written on the conversion thread and read by the test, hence atomic.
  std::atomic<int> pas{0};
  // Set after Ecoute so that this handler is the one in place. It records the progress figures
  // itself, for the order check at the end of the test.
  c.OnProgress = [&](TAVConverter* s) {
    std::lock_guard<std::mutex> l(j.m);
    j.progres.push_back(s->Progress());
    ++pas;
    std::this_thread::sleep_for(10ms);  // long enough to act while it runs
  };
  c.InputFiles = {ClipConv("capture.avi")};
  c.OutputFiles = {d / "a.mp4"};
  c.ConvertOptions().VideoOptions.VideoCodecName = "libx264";
  ASSERT_TRUE(c.Convert(&sem));
  EXPECT_FALSE(c.Convert(&sem));  // one conversion at a time
  ASSERT_TRUE(Attend([&] { return pas > 10; }));
  c.Pause();
  EXPECT_EQ(c.State(), TAVConvertState::csPaused);
  // A step already under way when Pause is called may still finish. This delay lets it do so
  // before the count is taken; without it the comparison below could fail by one.
  std::this_thread::sleep_for(50ms);
  int arrete = pas;
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(pas, arrete);                   // nothing moves while paused
  EXPECT_TRUE(sem.try_acquire());           // the slot was given back
  // The slot borrowed for the check goes back before Resume, which has to take it again to go on.
  sem.release();
  c.Resume();
  ASSERT_TRUE(Attend([&] { return pas > arrete + 5; }));
  c.Stop();
  c.WaitFor();
  // Stop is an outcome of its own: OnStop's counter moves, while completion and error stay
  // untouched.
  EXPECT_EQ(j.arretes, 1);
  EXPECT_EQ(j.completes, 0);
  EXPECT_TRUE(j.erreurs.empty());
  EXPECT_EQ(c.State(), TAVConvertState::csNone);
  // the slot taken again on resuming is given back once at the end
  EXPECT_TRUE(sem.try_acquire());
  // The second attempt must fail: a slot released twice would leave the count at 2 and let two
  // conversions run at once.
  EXPECT_FALSE(sem.try_acquire());
  sem.release();
  // a shorter, complete file
  auto f = Flux(d / "a.mp4");
  // An ordinary MP4 is unreadable without the index written at its end, so finding the stream
  // shows that Stop still closed the file properly.
  ASSERT_EQ(f.size(), 1u);
  int n = static_cast<int>(Nombre(f[0]["nb_read_frames"]));
  EXPECT_GT(n, 5);
  EXPECT_LT(n, 125);
  // progress rises monotonically
  EXPECT_TRUE(std::is_sorted(j.progres.begin(), j.progres.end()));
}

// Two states where Stop is delicate: paused, when the slot has already been given back, and
// waiting, when none has been taken yet.
TEST(video_convertisseur, PausePuisArretEtAttenteDuSemaphore) {
  TDossierConv d;
  {  // paused then stopped: the slot is released once only, by Pause
    TAVSemaphore sem(1);
    TAVConverter c;
    TJournal j;
    Ecoute(c, j);
    std::atomic<int> pas{0};
    c.OnProgress = [&](TAVConverter*) {
      ++pas;
      std::this_thread::sleep_for(10ms);
    };
    c.InputFiles = {ClipConv("capture.avi")};
    c.OutputFiles = {d / "a.avi"};
    c.ConvertOptions().VideoOptions.VideoCodecName = "mpeg4";
    c.Convert(&sem);
    ASSERT_TRUE(Attend([&] { return pas > 3; }));
    c.Pause();
    c.Stop();
    c.WaitFor();
    EXPECT_EQ(j.arretes, 1);
    EXPECT_EQ(j.completes, 0);
    EXPECT_TRUE(sem.try_acquire());
    // Pause gave the slot back and Stop must not do it again, so one acquisition succeeds and the
    // next fails.
    EXPECT_FALSE(sem.try_acquire());
    EXPECT_GT(static_cast<int>(Nombre(Flux(d / "a.avi")[0]["nb_read_frames"])), 0);
  }
  {  // Stop while waiting for a slot is ignored: the conversion runs once it gets one
    // No slot to begin with, so the conversion stays in csWaiting until the release below.
    TAVSemaphore sem(0);
    TAVConverter c;
    TJournal j;
    Ecoute(c, j);
    c.ConvertOptions().RecordingTime = 200000;
    c.InputFiles = {ClipConv("capture.avi")};
    c.OutputFiles = {d / "b.avi"};
    c.Convert(&sem);
    // Convert returns before its thread reaches the semaphore, so the state has to be polled.
    ASSERT_TRUE(Attend([&] { return c.State() == TAVConvertState::csWaiting; }));
    c.Stop();
    c.Pause();
    EXPECT_EQ(c.State(), TAVConvertState::csWaiting);
    sem.release();
    c.WaitFor();
    EXPECT_EQ(j.completes, 1);
    // The single slot released above was taken by the conversion and returned at its end.
    EXPECT_TRUE(sem.try_acquire());
  }
}

TEST(video_convertisseur, EchecRendSonCreneau) {
  // a failure of the opening phase gives its slot back: the next conversion does not wait for it
  TDossierConv d;
  TAVSemaphore sem(1);
  TAVConverter c;
  TJournal j;
  Ecoute(c, j);
  c.InputFiles = {d / "absent.avi"};
  c.OutputFiles = {d / "a.avi"};
  c.Convert(&sem);
  // The converter takes one conversion at a time, so the failed one must be over before its inputs
  // are changed and it is started again.
  c.WaitFor();
  ASSERT_EQ(j.erreurs.size(), 1u);
  c.InputFiles = {ClipConv("capture.avi")};
  c.ConvertOptions().RecordingTime = 200000;
  // If the failure had kept the slot, this conversion would wait forever and the test would hang
  // rather than fail.
  c.Convert(&sem);
  c.WaitFor();
  EXPECT_EQ(j.completes, 1);
  EXPECT_TRUE(sem.try_acquire());
  EXPECT_FALSE(sem.try_acquire());
}

TEST(video_convertisseur, DetruitPendantLaConversion) {
  TDossierConv d;
  // The paused case matters separately: the thread is then asleep and has to be woken before it
  // can be joined.
  for (bool pause : {false, true}) {
    std::atomic<int> pas{0};
    // Held by pointer so that the destruction happens at a chosen line. The counter is declared
    // first because the handler uses it until the thread is joined.
    auto c = std::make_unique<TAVConverter>();
    c->OnProgress = [&](TAVConverter*) {
      ++pas;
      std::this_thread::sleep_for(10ms);
    };
    c->InputFiles = {ClipConv("capture.avi")};
    c->OutputFiles = {d / "a.avi"};
    c->Convert();
    ASSERT_TRUE(Attend([&] { return pas > 3; }));
    if (pause) c->Pause();
    c.reset();  // stops and joins its thread
    EXPECT_GT(pas, 3);
  }
  {  // also while waiting for a slot that never comes
    // Declared before the converter, which may still be waiting on it while being destroyed.
    TAVSemaphore sem(0);
    auto c = std::make_unique<TAVConverter>();
    c->InputFiles = {ClipConv("capture.avi")};
    c->OutputFiles = {d / "b.avi"};
    c->Convert(&sem);
    ASSERT_TRUE(Attend([&] { return c->State() == TAVConvertState::csWaiting; }));
    c.reset();
  }
}

}  // namespace
