#pragma once
// The document context of a reader's fuzz target: made once before the first input and reset as each input
// ends, so what an input allocates is also freed within it and the leak check runs only for a real leak.
#include "data/Contexte.h"
#include "documents/FenetresDocument.h"

// Freed blocks wait in AddressSanitizer's quarantine before reuse. At its default 256 MB the columns of each input's
// pages landed on memory not touched yet, and the kernel's first-touch faults took most of an input's time; a use
// after free is still caught while the block is among the last 16 MB freed.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

struct TcontexteFuzz {
  TcontexteFuzz() {
    static const bool pret = (ResetContexte(), true);
    (void)pret;
  }
  // the memo and graph texts a reader files when no window is there live beside the context: reset them too, or
  // they grow from input to input and every input looks like a leak to libFuzzer (a full leak scan each time)
  ~TcontexteFuzz() {
    ResetContexte();
    SetTextesDocument(nullptr);
    SetGrapheVariabDocument(nullptr);
  }
  TcontexteFuzz(const TcontexteFuzz&) = delete;
  TcontexteFuzz& operator=(const TcontexteFuzz&) = delete;
};
