#pragma once
// How far a long read or write has come, for the progress shown by the windows. The one who starts the work puts a
// listener in place for its duration and knows the total; the reader or writer tells what it has done every lot of
// rows (thousands at a time, never per row), on the thread that called it.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

class IAvancement {
public:
  virtual ~IAvancement() = default;
  // fait: the amount done since the last call, in the unit of the work (bytes of the rows read, rows written).
  // True when the user asked to stop.
  virtual bool Avance(int64_t fait) = 0;
};

// The listener in force; nullptr when nobody listens.
inline IAvancement*& avancement() {
  static IAvancement* a = nullptr;
  return a;
}

// What shows the progress of a recalculation of many pages: the main window sets it (nobody in a program without
// windows). Asked on the thread that recalculates, with the rows to compute in all, when nothing else listens; the
// listener it gives is in force while it lives, and is told the rows of each page computed.
inline std::function<std::unique_ptr<IAvancement>(int64_t total)>& avancementCalcul() {
  static std::function<std::unique_ptr<IAvancement>(int64_t)> f;
  return f;
}

// Thrown by a reader whose listener asked to stop: the reader's own failure path runs (what was read stays, the
// caller decides what to keep).
class ELectureInterrompue : public std::runtime_error {
public:
  ELectureInterrompue() : std::runtime_error("lecture interrompue") {}
};

// Tells the listener in force; throws ELectureInterrompue when it asks to stop.
inline void AvanceLecture(int64_t fait) {
  if (IAvancement* a = avancement(); a && a->Avance(fait)) throw ELectureInterrompue();
}

// Tells the listener in force; a writer cannot be stopped half-way, so the answer is not used.
inline void AvanceEcriture(int64_t fait) {
  if (IAvancement* a = avancement()) a->Avance(fait);
}
