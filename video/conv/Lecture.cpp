// Reading: a packet of an input file with its timestamps put right (offsets, wraps, discontinuities), decoded and
// pushed into the filters, or copied to the outputs that copy its stream.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "video/conv/Conversion.h"

extern "C" {
#include <libavfilter/buffersrc.h>
#include <libavutil/mathematics.h>
}

namespace conv {

namespace {

// Reads one packet per call and keeps each input stream's clock in microseconds while it is
// decoded or copied. ProcessInput corrects the packet's timestamps and passes it to
// ProcessInputPacket, which loops over the decoding method of the stream's type; audio and video
// frames go through Pousse into the filters, subtitles straight to their encoders. In InputStream,
// dts and pts describe the current data while next_dts and next_pts predict what follows, and the
// next packet is judged against that prediction. A null packet asks for the decoder to be drained
// at the end of the file.
constexpr int64_t SeuilErreur = 108000LL * 1000000;  // 30 h in µs
// 10 s in µs. Beyond it, a format flagged AVFMT_TS_DISCONT has its file offset shifted; the 30 h
// limit above is for the other formats, whose timestamps are dropped instead.
constexpr int64_t SeuilDiscontinuite = 10LL * 1000000;

// Owns the packet of one ProcessInput call, so that each early return there releases it.
struct TPaquet {
  AVPacket* p = nullptr;
  ~TPaquet() {
    std::lock_guard<std::recursive_mutex> l(AVMutex());
    av_packet_free(&p);
  }
};

}  // namespace

// --- decoding ---

int TConversion::Decode(AVCodecContext* avctx, AVFrame* frame, bool* got, const AVPacket* pkt) {
  *got = false;
  // Without a packet nothing is sent and only a further frame is fetched, which is how
  // ProcessInputPacket collects the remaining frames of a packet it has already sent.
  if (pkt) {
    // a packet without data is the end of the stream
    int r = avcodec_send_packet(avctx, pkt->data || pkt->size ? pkt : nullptr);
    // EOF from the send means the decoder is already being drained; the receive below must still
    // run to get the frames it holds.
    if (r < 0 && r != AVERROR_EOF) return r;
  }
  int r = avcodec_receive_frame(avctx, frame);
  // EAGAIN only says that the decoder wants more input, so it becomes 0 with got left false. EOF
  // is returned as it is and tells the caller that draining is over.
  if (r < 0 && r != AVERROR(EAGAIN)) return r;
  if (r >= 0) *got = true;
  return 0;
}

namespace {

// Gives the frame to each filter input. A push takes over the reference it is handed, so all but
// the last get a new reference in filter_frame and the last gets the frame itself: with three
// filters, k = 0 and 1 are references, k = 2 is the frame.
void Pousse(InputStream* ist, AVFrame* frame) {
  for (size_t k = 0; k < ist->filters.size(); ++k) {
    AVFrame* f = frame;
    if (k + 1 < ist->filters.size()) {
      av_frame_unref(ist->filter_frame);
      if (av_frame_ref(ist->filter_frame, frame) < 0) Echec("cannot allocate memory for frame");
      f = ist->filter_frame;
    }
    if (!ist->filters[k]->filter) continue;
    int r = av_buffersrc_add_frame_flags(ist->filters[k]->filter, f, AV_BUFFERSRC_FLAG_PUSH);
    // A closed filter input must not keep the others from getting the frame.
    if (r == AVERROR_EOF) continue;
    if (r < 0) Echec("Failed to inject frame into filter network");
  }
}

}  // namespace

int TConversion::DecodeAudio(InputStream* ist, const AVPacket* pkt, bool* got) {
  // Both frames are allocated on first use, reused for later packets and released by the
  // InputStream destructor.
  if (!ist->decoded_frame && !(ist->decoded_frame = av_frame_alloc())) Echec("cannot allocate memory for frame");
  if (!ist->filter_frame && !(ist->filter_frame = av_frame_alloc())) Echec("cannot allocate memory for frame");
  AVCodecContext* d = ist->dec_ctx;
  AVFrame* f = ist->decoded_frame;
  int r = Decode(d, f, got, pkt);
  // Must come before the divisions by the sample rate below.
  if (r >= 0 && d->sample_rate <= 0) r = -1;
  if (!*got || r < 0) return r;
  // The prediction moves on by the length of the frame: 1024 samples at 48000 Hz give 1000000 *
  // 1024 / 48000 = 21333 µs.
  ist->next_pts += AV_TIME_BASE * static_cast<int64_t>(f->nb_samples) / d->sample_rate;
  ist->next_dts += AV_TIME_BASE * static_cast<int64_t>(f->nb_samples) / d->sample_rate;
  // The resample_ fields hold the format the filters were last configured for; a frame that
  // differs forces the graphs to be rebuilt before it is pushed.
  if (f->format != ist->resample_sample_fmt || f->sample_rate != ist->resample_sample_rate ||
      av_channel_layout_compare(&f->ch_layout, &ist->resample_ch_layout)) {
    // A layout that gives only a channel count is replaced by the default one for that count, for
    // example stereo for 2. A count with no default stays unspecified and stops the conversion.
    if (f->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
      int n = f->ch_layout.nb_channels;
      av_channel_layout_uninit(&f->ch_layout);
      av_channel_layout_default(&f->ch_layout, n);
      if (f->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) Echec("Unable to find default channel layout for input stream");
    }
    ist->resample_sample_fmt = f->format;
    ist->resample_sample_rate = f->sample_rate;
    av_channel_layout_uninit(&ist->resample_ch_layout);
    av_channel_layout_copy(&ist->resample_ch_layout, &f->ch_layout);
    // the graph takes the new format from the decoder's context
    d->sample_fmt = static_cast<AVSampleFormat>(f->format);
    d->sample_rate = f->sample_rate;
    av_channel_layout_uninit(&d->ch_layout);
    av_channel_layout_copy(&d->ch_layout, &f->ch_layout);
    for (InputFilter* in : ist->filters)
      if (ConfigureFiltergraph(in->graph) < 0) Echec("Error reinitializing filters");
  }
  AVRational tb;
  // The frame's own timestamp comes first, then the packet's, then the stream's clock. The clock
  // is in µs and the other two in the stream's time base, so tb has to follow the choice.
  if (f->pts != AV_NOPTS_VALUE) {
    tb = ist->st->time_base;
  } else if (pkt && pkt->pts != AV_NOPTS_VALUE) {
    f->pts = pkt->pts;
    tb = ist->st->time_base;
  } else {
    f->pts = ist->dts;
    tb = AV_TIME_BASE_Q;
  }
  // Converts to sample units while remembering where the previous frame ended, which hides the
  // rounding of a coarse time base. With 1024-sample frames at 48000 Hz stamped 0, 21 and 43 ms,
  // the result is 0, 1024 and 2048, not 0, 1008 and 2064.
  if (f->pts != AV_NOPTS_VALUE)
    f->pts = av_rescale_delta(tb, f->pts, AVRational{1, f->sample_rate}, f->nb_samples,
                              &ist->filter_in_rescale_delta_last, AVRational{1, f->sample_rate});
  Pousse(ist, f);
  av_frame_unref(ist->filter_frame);
  av_frame_unref(f);
  return r;
}

int TConversion::DecodeVideo(InputStream* ist, const AVPacket* pkt, bool* got, bool, int64_t* duration_pts) {
  if (!ist->decoded_frame && !(ist->decoded_frame = av_frame_alloc())) Echec("cannot allocate memory for frame");
  if (!ist->filter_frame && !(ist->filter_frame = av_frame_alloc())) Echec("cannot allocate memory for frame");
  AVFrame* f = ist->decoded_frame;
  AVPacket* p = nullptr;
  // The caller's packet is const, so the dts is replaced in a clone. An empty or null packet is
  // passed on unchanged, because its emptiness is what marks the end of the stream.
  if (pkt && pkt->size) {
    p = av_packet_clone(pkt);
    if (!p) Echec("cannot allocate memory for frame");
    p->dts = av_rescale_q(ist->dts, AV_TIME_BASE_Q, ist->st->time_base);
  }
  int r = Decode(ist->dec_ctx, f, got, p ? p : pkt);
  av_packet_free(&p);
  if (!*got || r < 0) return r;
  *duration_pts = f->pkt_duration;
  // The decoder's best timestamp resets the presentation clock; ProcessInputPacket then adds the
  // frame's duration to next_pts.
  if (f->best_effort_timestamp != AV_NOPTS_VALUE) {
    f->pts = f->best_effort_timestamp;
    ist->next_pts = ist->pts = av_rescale_q(f->pts, ist->st->time_base, AV_TIME_BASE_Q);
  }
  // An aspect ratio set on the container's stream wins over the one found by the decoder.
  if (ist->st->sample_aspect_ratio.num) f->sample_aspect_ratio = ist->st->sample_aspect_ratio;
  if (f->width != ist->resample_width || f->height != ist->resample_height || f->format != ist->resample_pix_fmt) {
    ist->resample_width = f->width;
    ist->resample_height = f->height;
    ist->resample_pix_fmt = f->format;
    for (InputFilter* in : ist->filters)
      if (ConfigureFiltergraph(in->graph) < 0) Echec("Error reinitializing filters");
  }
  Pousse(ist, f);
  av_frame_unref(ist->filter_frame);
  av_frame_unref(f);
  return r;
}

int TConversion::TranscodeSubtitles(InputStream* ist, const AVPacket* pkt, bool* got) {
  AVSubtitle sub{};
  int g = 0;
  AVPacket vide{};
  // Subtitles use the older one-call decoder interface, where an empty packet plays the part of
  // the null one.
  int r = avcodec_decode_subtitle2(ist->dec_ctx, &sub, &g, pkt ? const_cast<AVPacket*>(pkt) : &vide);
  *got = g != 0;
  if (r < 0 || !g) return r;
  if (sub.num_rects) {
    for (auto& ost : output_streams)
      if (CheckOutputConstraints(ist, ost.get()) && ost->encoding_needed && ost->enc &&
          ost->enc->type == AVMEDIA_TYPE_SUBTITLE)
        DoSubtitleOut(output_files[static_cast<size_t>(ost->file_index)].get(), ost.get(), &sub);
  }
  // Only after the loop, since each encoder reads the same rectangles.
  avsubtitle_free(&sub);
  return r;
}

// Returns whether a frame came out. While draining, ProcessInput relies on this to come back to
// the same stream until nothing more is produced.
bool TConversion::ProcessInputPacket(InputStream* ist, const AVPacket* pkt, bool no_eof) {
  AVMediaType type = ist->st->codecpar->codec_type;
  if (!ist->saw_first_ts) {
    AVRational afr = ist->st->avg_frame_rate;
    // Decoding starts ahead of display by the reordering delay: 2 B-frames at 25 fps put the first
    // dts at -80000 µs. An unknown frame rate gives 0.
    ist->dts = afr.num ? static_cast<int64_t>(-ist->dec_ctx->has_b_frames * AV_TIME_BASE / av_q2d(afr)) : 0;
    ist->pts = 0;
    if (pkt && pkt->pts != AV_NOPTS_VALUE && !ist->decoding_needed) {
      ist->dts += av_rescale_q(pkt->pts, ist->st->time_base, AV_TIME_BASE_Q);
      ist->pts = ist->dts;
    }
    ist->saw_first_ts = true;
  }
  if (ist->next_dts == AV_NOPTS_VALUE) ist->next_dts = ist->dts;
  if (ist->next_pts == AV_NOPTS_VALUE) ist->next_pts = ist->pts;
  AVPacket* vide = nullptr;
  if (!pkt) {
    std::lock_guard<std::recursive_mutex> l(AVMutex());
    vide = av_packet_alloc();
    if (!vide) Echec("cannot allocate memory for frame");
  }
  struct Libere {
    AVPacket*& p;
    ~Libere() { av_packet_free(&p); }
  } libere{vide};
  const AVPacket* avpkt = pkt ? pkt : vide;
  if (pkt && pkt->dts != AV_NOPTS_VALUE) {
    ist->next_dts = ist->dts = av_rescale_q(pkt->dts, ist->st->time_base, AV_TIME_BASE_Q);
    // For decoded video the dts says nothing of the display time, so pts is left to the decoder's
    // timestamps.
    if (type != AVMEDIA_TYPE_VIDEO || !ist->decoding_needed) ist->next_pts = ist->pts = ist->dts;
  }
  bool got_output = false, eof_reached = false, repeating = false;
  // Duration of one picture in µs: the packet's own, else from the frame rate, else 0. The ticks
  // cancel out, so 25 fps gives 40000 whatever their number.
  auto dureeImage = [&](const AVPacket* p) -> int64_t {
    if (p && p->duration) return av_rescale_q(p->duration, ist->st->time_base, AV_TIME_BASE_Q);
    AVRational fr = ist->dec_ctx->framerate;
    if (fr.num && fr.den) {
      int tpf = ist->dec_ctx->ticks_per_frame > 0 ? ist->dec_ctx->ticks_per_frame : 1;
      return static_cast<int64_t>(AV_TIME_BASE) * tpf * fr.den / fr.num / tpf;
    }
    return 0;
  };
  // One frame per round: the first sends the packet, later ones only receive. It ends when no
  // frame comes, at EOF or on an error, and after one round for subtitles.
  while (ist->decoding_needed) {
    bool got = false;
    int r = 0;
    ist->pts = ist->next_pts;
    ist->dts = ist->next_dts;
    const AVPacket* p = repeating ? nullptr : avpkt;
    switch (type) {
      case AVMEDIA_TYPE_AUDIO:
        r = DecodeAudio(ist, p, &got);
        break;
      case AVMEDIA_TYPE_VIDEO: {
        int64_t duration_pts = 0;
        r = DecodeVideo(ist, p, &got, !pkt, &duration_pts);
        int64_t dd = 0;
        // The first round advances dts even if the decoder returns nothing yet; later rounds of a
        // real packet do so only for a frame.
        if (!repeating || !pkt || got) {
          dd = dureeImage(pkt);
          if (ist->dts != AV_NOPTS_VALUE && dd) ist->next_dts += dd;
          else ist->next_dts = AV_NOPTS_VALUE;
        }
        if (got) ist->next_pts += duration_pts > 0 ? av_rescale_q(duration_pts, ist->st->time_base, AV_TIME_BASE_Q) : dd;
        break;
      }
      case AVMEDIA_TYPE_SUBTITLE:
        if (repeating) break;
        r = TranscodeSubtitles(ist, p, &got);
        // Makes the single draining call count as the end, so the return value stays false and
        // ProcessInput moves on to the next stream.
        if (!pkt && r >= 0) r = AVERROR_EOF;
        break;
      default:
        return false;
    }
    if (r == AVERROR_EOF) {
      eof_reached = true;
      break;
    }
    if (r < 0) break;  // a decoding error ends the decoding of this packet quietly
    if (got) got_output = true;
    if (!got) break;
    repeating = true;
    if (type == AVMEDIA_TYPE_SUBTITLE) break;
  }
  if (!pkt && ist->decoding_needed && (eof_reached || !got_output) && !no_eof) {
    if (SendFilterEof(ist) < 0) Echec("Error marking filters as finished");
  }
  // No decoder runs for a copied stream, so its clock is advanced here, by one audio frame or one
  // picture per packet.
  if (!ist->decoding_needed && pkt) {
    ist->dts = ist->next_dts;
    if (type == AVMEDIA_TYPE_AUDIO) {
      if (ist->dec_ctx->sample_rate > 0)
        ist->next_dts += static_cast<int64_t>(AV_TIME_BASE) * ist->dec_ctx->frame_size / ist->dec_ctx->sample_rate;
    } else if (type == AVMEDIA_TYPE_VIDEO) {
      ist->next_dts += dureeImage(pkt);
    }
    ist->pts = ist->dts;
    ist->next_pts = ist->next_dts;
  }
  if (pkt)
    for (auto& ost : output_streams)
      if (ost->stream_copy && CheckOutputConstraints(ist, ost.get())) DoStreamCopy(ist, ost.get(), pkt);
  return got_output;
}

int TConversion::ProcessInput(int file_index) {
  InputFile* ifile = input_files[static_cast<size_t>(file_index)].get();
  AVFormatContext* is = ifile->ctx;
  TPaquet paquet;
  int r = GetInputPacket(ifile, &paquet.p);
  if (r == AVERROR(EAGAIN)) {
    ifile->eagain = 1;
    return r;
  }
  if (r < 0) {
    for (int k = 0; k < ifile->nb_streams; ++k) {
      InputStream* ist = input_streams[static_cast<size_t>(ifile->ist_index + k)].get();
      // Drains a little at a time: once a stream yields frames, control returns to the caller, and
      // the next read, failing again, resumes here.
      if (ist->decoding_needed && ProcessInputPacket(ist, nullptr, false)) return 0;
      // Copied streams and subtitles have no filter to carry the end of the stream to them, so
      // their outputs are finished directly.
      for (auto& ost : output_streams)
        if (ost->source_index == ifile->ist_index + k &&
            (ost->stream_copy || (ost->enc && ost->enc->type == AVMEDIA_TYPE_SUBTITLE)))
          FinishOutputStream(ost.get());
    }
    ifile->eof_reached = true;
    return AVERROR(EAGAIN);
  }
  for (auto& f : input_files) f->eagain = 0;
  for (auto& s : output_streams) s->unavailable = false;
  AVPacket* pkt = paquet.p;
  // A stream that appeared after the file was opened has no InputStream, and its index would reach
  // into the next file's streams.
  if (pkt->stream_index >= ifile->nb_streams) return AVERROR(EAGAIN);
  InputStream* ist = input_streams[static_cast<size_t>(ifile->ist_index + pkt->stream_index)].get();
  ist->nb_packets++;
  if (ist->discard) return 0;

  if (!ist->wrap_correction_done && is->start_time != AV_NOPTS_VALUE && ist->st->pts_wrap_bits < 64) {
    // Only while the offset is still the plain negated start time: it then moves to the earliest
    // start among the streams in use, if that is later than the file's.
    if (ist->next_dts == AV_NOPTS_VALUE && ifile->ts_offset == -is->start_time &&
        (is->iformat->flags & AVFMT_TS_DISCONT)) {
      int64_t nouveau = INT64_MAX;
      for (unsigned k = 0; k < is->nb_streams; ++k) {
        AVStream* st = is->streams[k];
        if (st->discard == AVDISCARD_ALL || st->start_time == AV_NOPTS_VALUE) continue;
        nouveau = std::min(nouveau, av_rescale_q(st->start_time, st->time_base, AV_TIME_BASE_Q));
      }
      if (nouveau != INT64_MAX && nouveau > is->start_time) ifile->ts_offset = -nouveau;
    }
    int64_t s = av_rescale_q(is->start_time, AV_TIME_BASE_Q, ist->st->time_base);
    int64_t w = static_cast<int64_t>(1ULL << ist->st->pts_wrap_bits);
    ist->wrap_correction_done = 1;
    // With 63 wrap bits w turns negative and the timestamps are left alone. With 33 bits w is
    // 8589934592, so for s = 1000 a dts of 8589934000 lies beyond s + w / 2 and becomes -592. Each
    // correction clears the done flag, so the next packet is checked as well.
    if (s + w > s) {
      if (pkt->dts != AV_NOPTS_VALUE && pkt->dts > s + w / 2) {
        pkt->dts -= w;
        ist->wrap_correction_done = 0;
      }
      if (pkt->pts != AV_NOPTS_VALUE && pkt->pts > s + w / 2) {
        pkt->pts -= w;
        ist->wrap_correction_done = 0;
      }
    }
  }
  // Side data kept on the stream is attached to its first packet, except for types that the packet
  // already carries.
  if (ist->nb_packets == 1) {
    for (int k = 0; k < ist->st->nb_side_data; ++k) {
      const AVPacketSideData* sd = &ist->st->side_data[k];
      if (av_packet_get_side_data(pkt, sd->type, nullptr)) continue;
      uint8_t* dst = av_packet_new_side_data(pkt, sd->type, sd->size);
      if (!dst) Echec("new side data failed");
      std::memcpy(dst, sd->data, sd->size);
    }
  }
  // Read after the wrap step, which may have changed ts_offset.
  int64_t decalage = av_rescale_q(ifile->ts_offset, AV_TIME_BASE_Q, ist->st->time_base);
  if (pkt->dts != AV_NOPTS_VALUE) pkt->dts += decalage;
  if (pkt->pts != AV_NOPTS_VALUE) pkt->pts += decalage;
  if (pkt->pts != AV_NOPTS_VALUE) pkt->pts = std::llrint(pkt->pts * ist->ts_scale);
  if (pkt->dts != AV_NOPTS_VALUE) pkt->dts = std::llrint(pkt->dts * ist->ts_scale);

  AVMediaType type = ist->st->codecpar->codec_type;
  bool discontinu = is->iformat->flags & AVFMT_TS_DISCONT;
  if ((type == AVMEDIA_TYPE_VIDEO || type == AVMEDIA_TYPE_AUDIO) && pkt->dts != AV_NOPTS_VALUE) {
    int64_t pkt_dts = av_rescale_q(pkt->dts, ist->st->time_base, AV_TIME_BASE_Q);
    // Shifts the file's offset for later packets of its streams, and this packet too, as it
    // already received the old offset. A packet at 65 s where 5 s was expected has a delta of
    // 60000000 and ends up at 5 s.
    auto corrige = [&](int64_t delta) {
      ifile->ts_offset -= delta;
      int64_t d = av_rescale_q(delta, AV_TIME_BASE_Q, ist->st->time_base);
      pkt->dts -= d;
      if (pkt->pts != AV_NOPTS_VALUE) pkt->pts -= d;
    };
    // A stream with no prediction yet is compared with the last timestamp seen in the file,
    // whichever stream that came from.
    if (ist->next_dts == AV_NOPTS_VALUE && discontinu && ifile->last_ts != AV_NOPTS_VALUE) {
      int64_t delta = pkt_dts - ifile->last_ts;
      if (delta < -SeuilDiscontinuite || delta > SeuilDiscontinuite) corrige(delta);
    } else if (ist->next_dts != AV_NOPTS_VALUE) {
      int64_t delta = pkt_dts - ist->next_dts;
      if (discontinu) {
        // Going back by more than 0.1 s behind the stream's clock also counts as a jump, even
        // within the 10 s limit.
        if (delta < -SeuilDiscontinuite || delta > SeuilDiscontinuite || pkt_dts + 100000 < std::max(ist->pts, ist->dts))
          corrige(delta);
      } else {
        // Here an absurd timestamp is erased, not shifted, and ProcessInputPacket carries on with
        // the predicted clock.
        if (delta < -SeuilErreur || delta > SeuilErreur) pkt->dts = AV_NOPTS_VALUE;
        if (pkt->pts != AV_NOPTS_VALUE) {
          int64_t pkt_pts = av_rescale_q(pkt->pts, ist->st->time_base, AV_TIME_BASE_Q);
          int64_t dp = pkt_pts - ist->next_dts;
          if (dp < -SeuilErreur || dp > SeuilErreur || pkt_pts + 1 < ist->pts) pkt->pts = AV_NOPTS_VALUE;
        }
      }
    }
  }
  if (pkt->dts != AV_NOPTS_VALUE) ifile->last_ts = av_rescale_q(pkt->dts, ist->st->time_base, AV_TIME_BASE_Q);
  ProcessInputPacket(ist, pkt, false);
  return 0;
}

}  // namespace conv
