// The transcoding loop: one packet at a time from the input that the most lagging output needs, decoded, filtered,
// encoded and written or copied (Lecture.cpp, Encodage.cpp, with the timing of Cadence.cpp); then the decoders,
// filters and encoders drained and the trailers written.
#include <algorithm>
#include <chrono>
#include <thread>

#include "video/conv/Conversion.h"

extern "C" {
#include <libavfilter/buffersrc.h>
#include <libavutil/time.h>
}

namespace conv {

// True only when ost is fed directly by ist and neither finished bit is set. A stream whose
// source_index is negative matches no input here.
bool TConversion::CheckOutputConstraints(InputStream* ist, OutputStream* ost) {
  if (ost->source_index < 0 || input_streams[static_cast<size_t>(ost->source_index)].get() != ist) return false;
  return !ost->finished;
}

// Sets the encoder bit alone and leaves the muxer bit clear. Either bit is enough for NeedOutput
// and ChooseOutput to pass the stream over.
void TConversion::CloseOutputStream(OutputStream* ost) { ost->finished |= 1; }
void TConversion::FinishOutputStream(OutputStream* ost) { ost->finished |= 3; }

// --- the loop ---

bool TConversion::NeedOutput() {
  for (auto& ost : output_streams) {
    if (ost->finished) continue;
    OutputFile* of = output_files[static_cast<size_t>(ost->file_index)].get();
    // A file at its size limit no longer keeps the loop alive, but its streams are not marked
    // finished here.
    if (of->ctx->pb && avio_tell(of->ctx->pb) >= of->limit_filesize) continue;
    if (ost->frame_number >= ost->max_frames) {
      // One stream reaching its frame limit ends every stream of the same file, so the others do
      // not run on past it.
      for (auto& autre : output_streams)
        if (autre->file_index == ost->file_index) CloseOutputStream(autre.get());
      continue;
    }
    return true;
  }
  return false;
}

// Picks the unfinished stream whose last written dts is earliest, compared in microseconds. A
// stream that has written nothing counts as INT64_MIN and so goes first; on a tie the earlier one
// in the table wins.
OutputStream* TConversion::ChooseOutput() {
  int64_t min = INT64_MAX;
  OutputStream* best = nullptr;
  for (auto& ost : output_streams) {
    int64_t opts = ost->last_mux_dts == AV_NOPTS_VALUE
                       ? INT64_MIN
                       : av_rescale_q(ost->last_mux_dts, ost->st->time_base, AV_TIME_BASE_Q);
    if (!ost->finished && opts < min) {
      min = opts;
      // When the most lagging stream is waiting for input the result is null, even if others could
      // go on: the caller then waits instead of letting them run ahead.
      best = ost->unavailable ? nullptr : ost.get();
    }
  }
  return best;
}

// Either collects pictures or samples the graph has ready, or names in best_ist the input to read
// next. Null there with a result of 0 means there is nothing to feed in this step.
int TConversion::TranscodeFromFilter(FilterGraph* graph, InputStream** best_ist) {
  *best_ist = nullptr;
  int r = avfilter_graph_request_oldest(graph->graph);
  if (r >= 0) return ReapFilters(false);
  if (r == AVERROR_EOF) {
    r = ReapFilters(true);
    for (auto& of : graph->outputs)
      if (of->ost) CloseOutputStream(of->ost);
    return r;
  }
  // EAGAIN means the graph lacks input: the source with the most unanswered requests is fed first,
  // leaving out files that are at their end or have no packet ready.
  if (r != AVERROR(EAGAIN)) return r;
  unsigned maxi = 0;
  for (auto& in : graph->inputs) {
    InputStream* ist = in->ist;
    InputFile* f = input_files[static_cast<size_t>(ist->file_index)].get();
    if (f->eagain || f->eof_reached) continue;
    unsigned nb = av_buffersrc_get_nb_failed_requests(in->filter);
    if (nb > maxi) {
      maxi = nb;
      *best_ist = ist;
    }
  }
  if (!*best_ist)
    for (auto& of : graph->outputs)
      if (of->ost) of->ost->unavailable = true;
  return 0;
}

int TConversion::TranscodeStep() {
  OutputStream* ost = ChooseOutput();
  if (!ost) {
    // No candidate but some stream waiting: clear the marks and pause 10 ms, so that the inputs
    // are tried again without a busy loop.
    bool attente = std::any_of(output_streams.begin(), output_streams.end(), [](auto& s) { return s->unavailable; });
    if (attente) {
      for (auto& f : input_files) f->eagain = 0;
      for (auto& s : output_streams) s->unavailable = false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      return 0;
    }
    return AVERROR_EOF;
  }
  double t = ost->sync_ist ? ost->sync_ist->pts / 1e6
                           : (ost->last_mux_dts == AV_NOPTS_VALUE ? 0 : ost->last_mux_dts * av_q2d(ost->st->time_base));
  // Kept as a maximum, because the chosen stream can be behind the one of the step before.
  if (t > c.FConvertedDuration) c.FConvertedDuration = t;
  InputStream* ist = nullptr;
  if (ost->filter && ost->filter->graph->graph) {
    int r = TranscodeFromFilter(ost->filter->graph, &ist);
    if (r < 0) return r;
    if (!ist) return 0;
  } else if (ost->source_index >= 0) {
    ist = input_streams[static_cast<size_t>(ost->source_index)].get();
  } else {
    return AVERROR_EOF;
  }
  int r = ProcessInput(ist->file_index);
  if (r == AVERROR(EAGAIN)) {
    if (input_files[static_cast<size_t>(ist->file_index)]->eagain) ost->unavailable = true;
    return 0;
  }
  // The end of one input is not an error, as other inputs may still feed the outputs.
  if (r < 0) return r == AVERROR_EOF ? 0 : r;
  return ReapFilters(false);
}

int TConversion::Transcode() {
  int r = 0;
  bool arrete = false;
  c.ResetCounters();
  {
    // The lock covers the preparation only; holding it through the loop would keep other
    // conversions out for the whole run.
    std::lock_guard<std::recursive_mutex> l(AVMutex());
    r = TranscodeInit();
  }
  // the loop never starts on a preparation that failed
  if (r < 0) Echec("Error configuring filters.");
  if (!o.StreamMaps.empty() && o.StreamMaps.size() != output_streams.size())
    Echec("Number of stream maps must match number of output streams");
  c.FStartTime = av_gettime_relative();
  InitInputThreads();
  while (NeedOutput()) {
    r = TranscodeStep();
    if (r < 0) {
      if (r == AVERROR_EOF || r == AVERROR(EAGAIN)) continue;
      Echec(TexteErreurAV(r));  // a failed step is a failure, not an early end
    }
    c.DoProgress();
    c.AttendPause();
    if (c.State() == TAVConvertState::csStopped) {
      arrete = true;
      // A stop only leaves the loop: the draining and the trailers below still run, so the files
      // are closed properly.
      c.Livre([this] { c.DoStopped(); });
      break;
    }
    UpdateReport(false);
  }
  FreeInputThreads();
  // A null packet drains a decoder. This comes before FlushEncoders because the drained frames
  // still have to be encoded.
  for (auto& ist : input_streams)
    if (ist->decoding_needed && !input_files[static_cast<size_t>(ist->file_index)]->eof_reached)
      ProcessInputPacket(ist.get(), nullptr, false);
  FlushEncoders();
  for (auto& of : output_files) {
    // A trailer may only follow a written header.
    if (!of->header) continue;
    std::lock_guard<std::recursive_mutex> l(AVMutex());
    if (av_write_trailer(of->ctx) < 0) Echec("Could not write trailer");
  }
  UpdateReport(true);
  (void)arrete;
  return 0;
}

}  // namespace conv
