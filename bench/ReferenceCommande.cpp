/*
 * Starts the program directly with its output sent to /dev/null, then waits for it, so the
 * returned time covers spawning as well as the run.
 */
#include "ReferenceCommande.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <limits>

extern char** environ;

// The list must hold at least the program name, which posix_spawnp looks up through PATH.
double TempsCommande(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  auto debut = std::chrono::steady_clock::now();
  pid_t pid;
  int r = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (r != 0) return std::numeric_limits<double>::quiet_NaN();
  int etat = 0;
  waitpid(pid, &etat, 0);
  // Death by a signal counts as failure, like a nonzero exit status.
  if (!WIFEXITED(etat) || WEXITSTATUS(etat) != 0) return std::numeric_limits<double>::quiet_NaN();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
}
