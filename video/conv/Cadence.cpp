// Timing: the recording-time limit, the video sync method and its decision per picture, the statistics and the
// progress report.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "video/conv/Conversion.h"

extern "C" {
#include <libavutil/mathematics.h>
#include <libavutil/time.h>
}

namespace conv {

// Compares the next output time with the limit across their two time bases. With a time base of
// 1/25 and a limit of 10 s, sync_opts 249 passes and 250 closes the stream.
bool TConversion::CheckRecordingTime(OutputStream* ost) {
  OutputFile* of = output_files[static_cast<size_t>(ost->file_index)].get();
  if (of->recording_time == INT64_MAX) return true;
  if (av_compare_ts(ost->sync_opts, ost->enc_ctx->time_base, of->recording_time, AV_TIME_BASE_Q) >= 0) {
    CloseOutputStream(ost);
    return false;
  }
  return true;
}

// An explicit method wins; -1 lets the container decide. Constant rate (1) becomes 254 when the
// input file has a single stream, which lets DecisionSync move the start.
int TConversion::VideoSyncMethod(OutputFile* of, OutputStream* ost) const {
  int m = o.VideoOptions.VideoSyncMethod();
  if (m != -1) return m;
  const AVOutputFormat* f = of->ctx->oformat;
  if (!std::strcmp(f->name, "avi")) m = 2;
  else if (f->flags & AVFMT_VARIABLE_FPS) m = (f->flags & AVFMT_NOTIMESTAMPS) ? 0 : 2;
  else m = 1;
  if (m == 1 && ost->sync_ist && input_files[static_cast<size_t>(ost->sync_ist->file_index)]->ctx->nb_streams == 1)
    m = 254;
  return m;
}

void TConversion::VideoStats(OutputStream* ost, int taille) {
  if (!c.OnVideoStats) return;
  double t = std::max(ost->fin, 0.01);
  AVCodecContext* e = ost->enc_ctx;
  double tb = av_q2d(e->time_base);
  // Bytes per picture become kbit/s through the time base: 5000 bytes at 1/25 give 1000.
  c.OnVideoStats(&c, e->width, e->height, tb > 0 ? taille * 8 / tb / 1000 : 0, c.FVideoSize * 8 / t / 1000,
                 static_cast<int>(ost->frame_number), t);
}

void TConversion::UpdateReport(bool last) {
  int64_t maintenant = av_gettime_relative();
  if (!last) {
    // The first call only starts the clock; later ones pass at most every half second, except the
    // last.
    if (c.FLastTime == 0) {
      c.FLastTime = maintenant;
      return;
    }
    if (maintenant - c.FLastTime < 500000) return;
    c.FLastTime = maintenant;
  }
  int64_t taille = 0;
  if (!output_files.empty() && output_files[0]->ctx->pb) {
    AVIOContext* pb = output_files[0]->ctx->pb;
    if (last) avio_flush(pb);
    taille = avio_size(pb);
    // An output that cannot tell its size, such as a pipe, falls back to the write position.
    if (taille < 0) taille = avio_tell(pb);
    if (taille < 0) taille = 0;
  }
  c.FTargetFileSize = taille;
  if (!input_files.empty() && input_files[0]->ctx->pb) c.FSourceFileSize = std::max<int64_t>(0, avio_size(input_files[0]->ctx->pb));
  // The stream that ends earliest sets the duration. With none written yet, 1e10 keeps the rate
  // near zero.
  double t = 1e10;
  for (auto& ost : output_streams)
    if (ost->fin > 0) t = std::min(t, ost->fin);
  c.FBitrate = static_cast<double>(taille) * 8 / (t >= 0.01 ? t : 0.01) / 1000;
}

TDecisionSync DecisionSync(int methode, double delta0, double duration, bool premiere) {
  TDecisionSync d;
  double delta = delta0 + duration;
  switch (methode) {
    case 254:
      // the first picture late: the output starts at its time instead of repeating it
      if (premiere && delta0 >= 0.5) {
        delta = duration;
        delta0 = 0;
        d.recale = true;
      }
      // With the start moved, delta0 3 and duration 1 give one picture instead of four.
      [[fallthrough]];
    case 1:
      if (delta < -1.1) d.nb = 0;
      else if (delta > 1.1) {
        // For delta0 2 and duration 1, delta is 3: three pictures, of which llrint(1.4) = 1
        // repeats the previous one. Within ±1.1 the picture goes out once.
        d.nb = std::llrint(delta);
        if (delta0 > 1.1) d.nb0 = std::llrint(delta0 - 0.6);
      }
      break;
    case 2:
      // Variable rate never repeats: a picture is dropped, sent as is, or moves the output clock.
      if (delta <= -0.6) d.nb = 0;
      else if (delta > 0.6) d.recale = true;
      break;
    default:  // 0 and 255
      d.recale = true;
      break;
  }
  return d;
}

}  // namespace conv
