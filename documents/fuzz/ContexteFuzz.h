#pragma once
// The document context of a reader's fuzz target: made once before the first input and reset as each input
// ends, so what an input allocates is also freed within it and the leak check runs only for a real leak.
#include "data/Contexte.h"

struct TcontexteFuzz {
  TcontexteFuzz() {
    static const bool pret = (ResetContexte(), true);
    (void)pret;
  }
  ~TcontexteFuzz() { ResetContexte(); }
  TcontexteFuzz(const TcontexteFuzz&) = delete;
  TcontexteFuzz& operator=(const TcontexteFuzz&) = delete;
};
