#pragma once
// How many threads the long computations (page recalculation, kv3 reading and writing) may run at once.

// The processors this process may run on (a container or taskset gives fewer than the machine has), at most 8.
int ProcesseursDisponibles();

#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

// f(0) .. f(n - 1) at once: f(0) on the calling thread, the others on threads of their own (in place where no thread
// can be had). Returns when all are done.
template <class F>
void EnParallele(std::size_t n, F&& f) {
  std::vector<std::thread> fils;
  for (std::size_t k = 1; k < n; ++k) {
    try {
      fils.emplace_back([&f, k] { f(k); });
    } catch (const std::system_error&) {
      f(k);
    }
  }
  if (n > 0) f(0);
  for (auto& t : fils) t.join();
}
