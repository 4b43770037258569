#pragma once
// How many threads the long computations (page recalculation, kv3 reading and writing) may run at once.

// The processors this process may run on (a container or taskset gives fewer than the machine has), at most 8.
int ProcesseursDisponibles();
