#pragma once
// How the kv3 writer makes the value rows of a page: in blocks of rows, formatted by worker threads that only
// read the page's columns, written in order by the calling thread. Tests set these to force one path or the
// other; the program leaves them at 0.
namespace kv3 {

struct TreglageRangees {
  // Threads that format the blocks: 0 as many as the machine runs at once (at most 8); 1 all on the calling thread.
  int taches = 0;
  // Rows a block holds: 0 about a megabyte of text.
  int lignesParBloc = 0;
};
TreglageRangees& reglageRangees();

}  // namespace kv3
