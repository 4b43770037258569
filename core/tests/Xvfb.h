#pragma once
// An X server of the test's own (Debian xvfb), for the tests of what only an X display shows: a screen capture, a
// window's shape on the screen.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

// An X server of its own for the test, started with -displayfd; -noreset: it must not restart (and refuse
// connections for a while) each time its last client leaves.
struct Xvfb {
  pid_t pid = -1;
  std::string affichage;
  explicit Xvfb(const std::string& ecran = "640x480x24") {
    int tube[2];
    if (pipe(tube) != 0) return;
    std::string fd = std::to_string(tube[1]);
    std::vector<std::string> a = {"Xvfb",   "-displayfd", fd,    "-screen", "0", ecran,
                                  "-nolisten", "tcp",  "-noreset"};
    std::vector<char*> argv;
    for (auto& s : a) argv.push_back(s.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid, "Xvfb", nullptr, nullptr, argv.data(), environ) != 0) pid = -1;
    close(tube[1]);
    char tampon[32] = {};
    ssize_t n = read(tube[0], tampon, sizeof tampon - 1);
    close(tube[0]);
    if (n > 0) affichage = ":" + std::string(tampon, static_cast<size_t>(n - (tampon[n - 1] == '\n' ? 1 : 0)));
  }
  ~Xvfb() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

