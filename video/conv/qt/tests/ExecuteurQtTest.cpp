// The converter's events delivered on the Qt thread that asked, while the log lines stay on the conversion thread;
// a converter destroyed while a delivery waits.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <filesystem>

#include "video/conv/qt/ExecuteurQt.h"

namespace {

std::string Clip(const char* nom) { return std::string(VEX_CLIPS_CONV) + nom; }

// Runs the application's events until the predicate holds (at most 20 s).
template <class P>
bool Tourne(P p) {
  QElapsedTimer t;
  t.start();
  while (!p() && t.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return p();
}

TEST(video_executeur_qt, EvenementsSurLeFilDeLaFenetre) {
  const std::string sortie = (std::filesystem::temp_directory_path() / "vexconv-qt.mp4").string();
  QObject fenetre;
  QThread* principal = QThread::currentThread();
  TAVConverter c;
  c.SetExecuteur(ExecuteurQt(&fenetre));
  int progres = 0, ailleurs = 0, complete = 0, logs = 0, logsPrincipal = 0;
  c.OnProgress = [&](TAVConverter*) { ++progres, ailleurs += QThread::currentThread() != principal; };
  c.OnComplete = [&](TAVConverter*) { ++complete, ailleurs += QThread::currentThread() != principal; };
  c.OnLog = [&](TAVConverter*, int, const std::string&) { ++logs, logsPrincipal += QThread::currentThread() == principal; };
  c.LogLevel = TAVLogLevel::llInfo;
  c.ConvertOptions().RecordingTime = 400000;
  c.ConvertOptions().VideoOptions.VideoCodecName = "libx264";
  c.InputFiles = {Clip("capture.avi")};
  c.OutputFiles = {sortie};
  ASSERT_TRUE(c.Convert());
  ASSERT_TRUE(Tourne([&] { return complete == 1; }));
  EXPECT_GT(progres, 5);
  EXPECT_EQ(ailleurs, 0);
  EXPECT_GT(logs, 0);
  EXPECT_EQ(logsPrincipal, 0);
  c.WaitFor();
  std::filesystem::remove(sortie);
}

TEST(video_executeur_qt, DetruitPendantUneLivraison) {
  const std::string sortie = (std::filesystem::temp_directory_path() / "vexconv-qt2.avi").string();
  QObject fenetre;
  int progres = 0;
  {
    TAVConverter c;
    c.SetExecuteur(ExecuteurQt(&fenetre));
    c.OnProgress = [&](TAVConverter*) { ++progres; };
    c.InputFiles = {Clip("capture.avi")};
    c.OutputFiles = {sortie};
    ASSERT_TRUE(c.Convert());
    ASSERT_TRUE(Tourne([&] { return progres > 2; }));
    // the conversion thread now waits for a queued call: the converter goes without running it
  }
  int avant = progres;
  QCoreApplication::processEvents();
  EXPECT_EQ(progres, avant);  // the call left in the queue does nothing
  std::filesystem::remove(sortie);
}

}  // namespace
