#pragma once
// Qt's drawing code leaves the upper halves of the AVX registers in use; until something clears them every SSE
// instruction of ours (and libm's) pays a transition penalty, measured at 3 to 5 times the time of a fit run after
// a graph was drawn. Called where drawing hands back to computing.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
inline void LibereRegistresVectoriels() {
  // the processor's features may not be known yet when this runs from a static initialiser
  static const bool avx = (__builtin_cpu_init(), __builtin_cpu_supports("avx"));
  if (avx) asm volatile("vzeroupper" ::: "memory");
}
#else
inline void LibereRegistresVectoriels() {}
#endif
