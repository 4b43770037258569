// Any bytes as a media file read from memory: open, describe, frame index, a few frames in order and at chosen
// times. The interrupt callback bounds the time one input may take.
#include <cstddef>
#include <cstdint>

extern "C" {
#include <libavutil/time.h>
}

#include "platform/ffmpeg/BaseAV.h"
#include "platform/ffmpeg/StreamIO.h"
#include "video/av/AVProbe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  av_log_set_level(AV_LOG_QUIET);
  TMemoryStream flux(data, size);
  TAVProbe p;
  p.SetStream(&flux);
  p.SetThumbnailWidth(64);
  p.SetThumbnailHeight(64);
  p.SetDeadline(av_gettime_relative() + 2'000'000);
  try {
    p.SetActive(true);
  } catch (const EAVError&) {
    return 0;
  }
  if (!p.Active()) return 0;
  (void)p.ChapterCount();
  int n = p.FrameCount();
  for (int i = 0; i < 4 && !p.Eof(); ++i) p.NextFrame();
  if (n > 0) {
    uint8_t graine = size > 0 ? data[size - 1] : 0;
    p.SeekFrame(graine % n);
    p.SeekFrame(n - 1);
    p.SetTimeStamp(p.EndTime() / 2);
    p.SeekFrame(0);
  }
  return 0;
}
