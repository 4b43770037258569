#pragma once
// A picture of the program fed to FFmpeg as a raw BGR24 video input: each frame read is a copy of the picture as it
// is at that moment, taken under one lock so that the picture is never read half changed.
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

#include "video/av/ImageAV.h"

class TBitmapSource {
public:
  // The size stays that of the picture given here.
  explicit TBitmapSource(const TImageAV& image);
  ~TBitmapSource();
  TBitmapSource(const TBitmapSource&) = delete;
  TBitmapSource& operator=(const TBitmapSource&) = delete;
  // Changes the picture under the lock; a change of size or format is refused (false).
  bool Modifie(const std::function<void(TImageAV&)>& change);
  // Opens the rawvideo input over the picture (NTSC rate). The source must outlive the input.
  int Ouvre(AVFormatContext** ic);

private:
  std::mutex verrou_;
  TImageAV image_;
  std::vector<uint8_t> copie_;  // the frame being read
  size_t lu_ = 0;
  AVIOContext* contexte_ = nullptr;
  static int Lit(void* opaque, uint8_t* buffer, int n);
};
