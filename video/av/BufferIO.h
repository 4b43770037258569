#pragma once
// Another input read in full blocks: FFmpeg's many small reads become requests of 65,536 bytes to the wrapped
// input. Held as an object (its I/O context), never named by a text.
#include <cstdint>
#include <string>

extern "C" {
#include <libavformat/avio.h>
}

class TBufferIO {
public:
  static constexpr int TailleBloc = 65536;
  // Opens the wrapped input (local files only); Context() is null when it cannot be opened.
  explicit TBufferIO(const std::string& url);
  ~TBufferIO();
  TBufferIO(const TBufferIO&) = delete;
  TBufferIO& operator=(const TBufferIO&) = delete;
  AVIOContext* Context() const { return contexte_; }
  // Nested reads until n bytes are there: fewer only at the end of the wrapped input (0 once there); -1 when a
  // nested read fails.
  int Read(uint8_t* buffer, int n);
  // The nested input's seek, same arguments.
  int64_t Seek(int64_t position, int whence);
  // Reads asked of the wrapped input so far.
  int NestedReads() const { return lectures_; }

private:
  AVIOContext* interne_ = nullptr;
  AVIOContext* contexte_ = nullptr;
  int lectures_ = 0;
};
