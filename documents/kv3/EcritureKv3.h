#pragma once
// How the kv3 writer makes the value rows of a page: in blocks of rows, formatted by worker threads that only
// read the page's columns, written in order by the calling thread; and how the reader parses them: lots of rows
// read by the calling thread, parsed by worker threads while the next lot is read. Tests set these to force one
// path or the other; the program leaves them at 0.
#include "base/Processeurs.h"

namespace kv3 {

struct TreglageRangees {
  // Threads that format the blocks: 0 as many as the machine runs at once (at most 8); 1 all on the calling thread.
  int taches = 0;
  // Rows a block holds: 0 about a megabyte of text (16,384 rows for the reader).
  int lignesParBloc = 0;
};
TreglageRangees& reglageRangees();

using ::ProcesseursDisponibles;

}  // namespace kv3
