/*
 * Counts the processors this process may run on, within 1 to 8.
 */
#include "base/Processeurs.h"

#include <sched.h>

#include <algorithm>
#include <thread>

int ProcesseursDisponibles() {
  cpu_set_t ensemble;
  CPU_ZERO(&ensemble);
  const int n = sched_getaffinity(0, sizeof ensemble, &ensemble) == 0 ? CPU_COUNT(&ensemble)
                                                                     : static_cast<int>(std::thread::hardware_concurrency());
  // hardware_concurrency may answer 0, which the lower bound turns into 1.
  return std::clamp(n, 1, 8);
}
