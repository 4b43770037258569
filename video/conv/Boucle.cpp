// The transcoding loop: one packet at a time from the input that the most lagging output needs, decoded, filtered,
// encoded with the chosen timing and written, or copied; then the decoders, filters and encoders drained and the
// trailers written.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "video/av/LiveMuxer.h"
#include "video/conv/Conversion.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/mathematics.h>
#include <libavutil/time.h>
}

namespace conv {

namespace {

constexpr int64_t SeuilErreur = 108000LL * 1000000;  // 30 h in µs
constexpr int64_t SeuilDiscontinuite = 10LL * 1000000;

struct TPaquet {
  AVPacket* p = nullptr;
  ~TPaquet() {
    std::lock_guard<std::recursive_mutex> l(AVMutex());
    av_packet_free(&p);
  }
};

int64_t Median3(int64_t a, int64_t b, int64_t c) {
  return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

}  // namespace

bool TConversion::CheckRecordingTime(OutputStream* ost) {
  OutputFile* of = output_files[static_cast<size_t>(ost->file_index)].get();
  if (of->recording_time == INT64_MAX) return true;
  if (av_compare_ts(ost->sync_opts, ost->enc_ctx->time_base, of->recording_time, AV_TIME_BASE_Q) >= 0) {
    CloseOutputStream(ost);
    return false;
  }
  return true;
}

bool TConversion::CheckOutputConstraints(InputStream* ist, OutputStream* ost) {
  if (ost->source_index < 0 || input_streams[static_cast<size_t>(ost->source_index)].get() != ist) return false;
  return !ost->finished;
}

void TConversion::CloseOutputStream(OutputStream* ost) { ost->finished |= 1; }
void TConversion::FinishOutputStream(OutputStream* ost) { ost->finished |= 3; }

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
  c.OnVideoStats(&c, e->width, e->height, tb > 0 ? taille * 8 / tb / 1000 : 0, c.FVideoSize * 8 / t / 1000,
                 static_cast<int>(ost->frame_number), t);
}

void TConversion::UpdateReport(bool last) {
  int64_t maintenant = av_gettime_relative();
  if (!last) {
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
    if (taille < 0) taille = avio_tell(pb);
    if (taille < 0) taille = 0;
  }
  c.FTargetFileSize = taille;
  if (!input_files.empty() && input_files[0]->ctx->pb) c.FSourceFileSize = std::max<int64_t>(0, avio_size(input_files[0]->ctx->pb));
  double t = 1e10;
  for (auto& ost : output_streams)
    if (ost->fin > 0) t = std::min(t, ost->fin);
  c.FBitrate = static_cast<double>(taille) * 8 / (t >= 0.01 ? t : 0.01) / 1000;
}

// --- writing ---

void TConversion::OutputPacket(OutputFile* of, AVPacket* pkt, OutputStream* ost, bool) {
  AVStream* st = ost->st;
  AVMediaType type = st->codecpar->codec_type;
  if (!(of->ctx->oformat->flags & AVFMT_NOTIMESTAMPS)) {
    if (pkt->dts != AV_NOPTS_VALUE && pkt->pts != AV_NOPTS_VALUE && pkt->dts > pkt->pts) {
      int64_t m = ost->last_mux_dts == AV_NOPTS_VALUE ? pkt->dts : ost->last_mux_dts + 1;
      pkt->pts = pkt->dts = Median3(pkt->pts, pkt->dts, m);
    }
    if ((type == AVMEDIA_TYPE_AUDIO || type == AVMEDIA_TYPE_VIDEO) && pkt->dts != AV_NOPTS_VALUE &&
        !(st->codecpar->codec_id == AV_CODEC_ID_VP9 && ost->stream_copy) && ost->last_mux_dts != AV_NOPTS_VALUE) {
      int64_t max = ost->last_mux_dts + !(of->ctx->oformat->flags & AVFMT_TS_NONSTRICT);
      if (pkt->dts < max) {
        if (pkt->pts >= pkt->dts) pkt->pts = std::max(pkt->pts, max);
        pkt->dts = max;
      }
    }
  }
  int64_t t = pkt->pts != AV_NOPTS_VALUE ? pkt->pts : pkt->dts;
  if (t != AV_NOPTS_VALUE) ost->fin = std::max(ost->fin, (t + pkt->duration) * av_q2d(st->time_base));
  std::lock_guard<std::recursive_mutex> l(AVMutex());
  ost->last_mux_dts = pkt->dts;
  pkt->stream_index = ost->index;
  int r;
  if (of->live) {
    r = LiveWritePacket(LiveMuxer(), st, pkt);
    av_packet_unref(pkt);
  } else {
    r = av_interleaved_write_frame(of->ctx, pkt);
  }
  if (r < 0) Echec("av_interleaved_write_frame() ");
}

void TConversion::WritePacket(OutputFile* of, AVPacket* pkt, OutputStream* ost) {
  AVStream* st = ost->st;
  AVMediaType type = st->codecpar->codec_type;
  if ((type == AVMEDIA_TYPE_VIDEO && ost->encoding_needed && VideoSyncMethod(of, ost) == 255) ||
      (type == AVMEDIA_TYPE_AUDIO && o.AudioOptions.AudioSyncMethod < 0))
    pkt->pts = pkt->dts = AV_NOPTS_VALUE;
  if (!(type == AVMEDIA_TYPE_VIDEO && ost->encoding_needed)) {
    if (ost->frame_number >= ost->max_frames) {
      av_packet_unref(pkt);
      return;
    }
    ost->frame_number++;
  }
  if (!ost->bsf) {
    OutputPacket(of, pkt, ost, false);
    return;
  }
  std::unique_lock<std::recursive_mutex> l(AVMutex());
  if (av_bsf_send_packet(ost->bsf, pkt) < 0) Echec("error create bitstreamfilter");
  for (;;) {
    int r = av_bsf_receive_packet(ost->bsf, pkt);
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) break;
    if (r < 0) Echec("error create bitstreamfilter");
    OutputPacket(of, pkt, ost, false);
  }
}

// --- encoding ---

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
      [[fallthrough]];
    case 1:
      if (delta < -1.1) d.nb = 0;
      else if (delta > 1.1) {
        d.nb = std::llrint(delta);
        if (delta0 > 1.1) d.nb0 = std::llrint(delta0 - 0.6);
      }
      break;
    case 2:
      if (delta <= -0.6) d.nb = 0;
      else if (delta > 0.6) d.recale = true;
      break;
    default:  // 0 and 255
      d.recale = true;
      break;
  }
  return d;
}

void TConversion::DoVideoOut(OutputFile* of, OutputStream* ost, AVFrame* picture, double sync_ipts) {
  AVCodecContext* enc = ost->enc_ctx;
  InputStream* ist = ost->sync_ist;
  AVRational fr = av_buffersink_get_frame_rate(ost->filter->filter);
  double duration = 0;
  if (fr.num > 0 && fr.den > 0) duration = 1 / (av_q2d(fr) * av_q2d(enc->time_base));
  if (ist && ist->st->start_time != AV_NOPTS_VALUE && ost->frame_rate.num)
    duration = std::min(duration, 1 / (av_q2d(ost->frame_rate) * av_q2d(enc->time_base)));
  if (o.FilterOptions.VideoFilters.empty() && o.FilterOptions.AudioFilters.empty() && picture && ist) {
    double n = std::nearbyint(picture->pkt_duration * av_q2d(ist->st->time_base) / av_q2d(enc->time_base));
    if (n > 0) duration = n;
  }
  int64_t nb = 1, nb0 = 0;
  if (picture) {
    double delta0 = sync_ipts - static_cast<double>(ost->sync_opts);
    double delta = delta0 + duration;
    int methode = VideoSyncMethod(of, ost);
    if (delta0 < 0 && delta > 0 && methode != 0 && methode != 255) {
      double cor = std::min(-delta0, duration);
      sync_ipts += cor;
      duration -= cor;
      delta0 += cor;
    }
    TDecisionSync dec = DecisionSync(methode, delta0, duration, ost->frame_number == 0);
    if (dec.recale) ost->sync_opts = std::llrint(sync_ipts);
    nb = dec.nb;
    nb0 = dec.nb0;
  } else {
    nb = nb0 = Median3(ost->last_nb0_frames[0], ost->last_nb0_frames[1], ost->last_nb0_frames[2]);
  }
  nb = std::min<int64_t>(nb, o.VideoOptions.MaxFrames - ost->frame_number);
  nb0 = std::min(nb0, nb);
  ost->last_nb0_frames[2] = ost->last_nb0_frames[1];
  ost->last_nb0_frames[1] = ost->last_nb0_frames[0];
  ost->last_nb0_frames[0] = nb0;
  if (nb > 3240000) return;
  ost->last_dropped = nb == nb0 && picture;
  for (int64_t i = 0; i < nb; ++i) {
    AVFrame* in = i < nb0 && ost->last_frame ? ost->last_frame : picture;
    if (!in) break;
    in->pts = ost->sync_opts;
    if (!CheckRecordingTime(ost)) break;
    if ((enc->flags & (AV_CODEC_FLAG_INTERLACED_DCT | AV_CODEC_FLAG_INTERLACED_ME)) &&
        o.VideoOptions.TopFieldFirst() >= 0)
      in->top_field_first = o.VideoOptions.TopFieldFirst();
    in->quality = enc->global_quality;
    in->pict_type = AV_PICTURE_TYPE_NONE;
    int r;
    {
      std::lock_guard<std::recursive_mutex> l(AVMutex());
      r = avcodec_send_frame(enc, in);
    }
    if (r < 0) Echec("Video encoding failed");
    for (;;) {
      {
        std::lock_guard<std::recursive_mutex> l(AVMutex());
        r = avcodec_receive_packet(enc, ost->pkt);
      }
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) break;
      if (r < 0) Echec("Video encoding failed");
      if (ost->pkt->pts == AV_NOPTS_VALUE && !(ost->enc->capabilities & AV_CODEC_CAP_DELAY))
        ost->pkt->pts = ost->sync_opts;
      if (!ost->pkt->duration) ost->pkt->duration = 1;  // one picture in the encoder's time base
      av_packet_rescale_ts(ost->pkt, enc->time_base, ost->st->time_base);
      int taille = ost->pkt->size;
      WritePacket(of, ost->pkt, ost);
      c.FVideoSize += taille;
      if (ost->logfile && enc->stats_out) fputs(enc->stats_out, ost->logfile);
      if (taille > 0) VideoStats(ost, taille);
    }
    ost->sync_opts++;
    ost->frame_number++;
  }
  if (!ost->last_frame) ost->last_frame = av_frame_alloc();
  if (ost->last_frame) {
    av_frame_unref(ost->last_frame);
    if (picture) av_frame_ref(ost->last_frame, picture);
    else av_frame_free(&ost->last_frame);
  }
}

void TConversion::DoAudioOut(OutputFile* of, OutputStream* ost, AVFrame* frame) {
  if (!CheckRecordingTime(ost)) return;
  AVCodecContext* enc = ost->enc_ctx;
  if (frame->pts == AV_NOPTS_VALUE || o.AudioOptions.AudioSyncMethod < 0) frame->pts = ost->sync_opts;
  ost->sync_opts = frame->pts + frame->nb_samples;
  if (avcodec_send_frame(enc, frame) < 0) Echec("Audio encoding failed");
  for (;;) {
    int r = avcodec_receive_packet(enc, ost->pkt);
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) break;
    if (r < 0) Echec("Audio encoding failed");
    av_packet_rescale_ts(ost->pkt, enc->time_base, ost->st->time_base);
    WritePacket(of, ost->pkt, ost);
  }
}

void TConversion::DoSubtitleOut(OutputFile* of, OutputStream* ost, AVSubtitle* sub) {
  if (sub->pts == AV_NOPTS_VALUE) Echec("Subtitle packets must have a pts");
  AVCodecContext* enc = ost->enc_ctx;
  if (subtitle_out.empty()) {
    try {
      subtitle_out.resize(1 << 20);
    } catch (const std::bad_alloc&) {
      Echec("Failed to allocate subtitle_out");
    }
  }
  int nb = enc->codec_id == AV_CODEC_ID_DVB_SUBTITLE ? 2 : 1;
  int64_t pts = sub->pts;
  for (int i = 0; i < nb; ++i) {
    unsigned nbRects = sub->num_rects;
    ost->sync_opts = av_rescale_q(pts, AV_TIME_BASE_Q, enc->time_base);
    if (!CheckRecordingTime(ost)) return;
    sub->pts = pts + av_rescale_q(sub->start_display_time, AVRational{1, 1000}, AV_TIME_BASE_Q);
    sub->end_display_time -= sub->start_display_time;
    sub->start_display_time = 0;
    if (i == 1) sub->num_rects = 0;
    int taille;
    {
      std::lock_guard<std::recursive_mutex> l(AVMutex());
      taille = avcodec_encode_subtitle(enc, subtitle_out.data(), static_cast<int>(subtitle_out.size()), sub);
    }
    if (i == 1) sub->num_rects = nbRects;
    if (taille < 0) Echec("Subtitle encoding failed");
    AVPacket* pkt = ost->pkt;
    av_packet_unref(pkt);
    if (av_new_packet(pkt, taille) < 0) Echec("Can not alloc buffer");
    std::memcpy(pkt->data, subtitle_out.data(), static_cast<size_t>(taille));
    pkt->pts = av_rescale_q(sub->pts, AV_TIME_BASE_Q, ost->st->time_base);
    pkt->duration = av_rescale_q(sub->end_display_time, AVRational{1, 1000}, ost->st->time_base);
    if (enc->codec_id == AV_CODEC_ID_DVB_SUBTITLE && i == 1)
      pkt->pts += av_rescale_q(90LL * sub->end_display_time, AVRational{1, 90000}, ost->st->time_base);
    pkt->dts = pkt->pts;
    WritePacket(of, pkt, ost);
  }
}

void TConversion::DoStreamCopy(InputStream* ist, OutputStream* ost, const AVPacket* pkt) {
  OutputFile* of = output_files[static_cast<size_t>(ost->file_index)].get();
  InputFile* f = input_files[static_cast<size_t>(ist->file_index)].get();
  if (ost->frame_number == 0 && !(pkt->flags & AV_PKT_FLAG_KEY)) return;
  if (of->recording_time != INT64_MAX && ist->pts >= of->recording_time) {
    CloseOutputStream(ost);
    return;
  }
  if (f->recording_time != INT64_MAX && f->recording_time != 0) {
    int64_t debut = f->ctx->start_time == AV_NOPTS_VALUE ? 0 : f->ctx->start_time;
    if (ist->pts >= f->recording_time + debut) {
      CloseOutputStream(ost);
      return;
    }
  }
  if (ost->st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
    c.FVideoSize += pkt->size;
    ost->sync_opts++;
    VideoStats(ost, pkt->size);
  }
  AVPacket* opkt = ost->pkt;
  av_packet_unref(opkt);
  if (av_packet_ref(opkt, pkt) < 0) Echec("Can not alloc buffer");
  AVRational itb = ist->st->time_base, otb = ost->st->time_base;
  if (pkt->pts != AV_NOPTS_VALUE) opkt->pts = av_rescale_q(pkt->pts, itb, otb);
  opkt->dts = pkt->dts == AV_NOPTS_VALUE ? av_rescale_q(ist->dts, AV_TIME_BASE_Q, otb) : av_rescale_q(pkt->dts, itb, otb);
  if (ost->st->codecpar->codec_type == AVMEDIA_TYPE_AUDIO && pkt->dts != AV_NOPTS_VALUE) {
    int d = av_get_audio_frame_duration2(ist->st->codecpar, pkt->size);
    if (!d) d = ist->dec_ctx->frame_size;
    int sr = ist->st->codecpar->sample_rate;
    if (sr > 0 && d > 0)
      opkt->dts = opkt->pts = av_rescale_delta(itb, pkt->dts, AVRational{1, sr}, d, &ist->filter_in_rescale_delta_last, otb);
  }
  opkt->duration = av_rescale_q(pkt->duration, itb, otb);
  WritePacket(of, opkt, ost);
}

void TConversion::FlushEncoders() {
  for (auto& up : output_streams) {
    OutputStream* ost = up.get();
    if (!ost->encoding_needed) continue;
    AVCodecContext* enc = ost->enc_ctx;
    if (enc->codec_type == AVMEDIA_TYPE_AUDIO && enc->frame_size <= 1) continue;
    if (enc->codec_type != AVMEDIA_TYPE_AUDIO && enc->codec_type != AVMEDIA_TYPE_VIDEO) continue;
    OutputFile* of = output_files[static_cast<size_t>(ost->file_index)].get();
    {
      std::lock_guard<std::recursive_mutex> l(AVMutex());
      avcodec_send_frame(enc, nullptr);
    }
    for (;;) {
      int r;
      {
        std::lock_guard<std::recursive_mutex> l(AVMutex());
        r = avcodec_receive_packet(enc, ost->pkt);
      }
      if (r == AVERROR_EOF || r == AVERROR(EAGAIN)) break;
      if (r < 0) Echec("encoding failed");
      if (ost->logfile && enc->stats_out) fputs(enc->stats_out, ost->logfile);
      int taille = ost->pkt->size;
      if (enc->codec_type == AVMEDIA_TYPE_VIDEO) c.FVideoSize += taille;
      else audio_size += taille;
      if (ost->finished & 2) {
        av_packet_unref(ost->pkt);
        continue;
      }
      if (enc->codec_type == AVMEDIA_TYPE_VIDEO && !ost->pkt->duration) ost->pkt->duration = 1;
      av_packet_rescale_ts(ost->pkt, enc->time_base, ost->st->time_base);
      WritePacket(of, ost->pkt, ost);
      if (enc->codec_type == AVMEDIA_TYPE_VIDEO) VideoStats(ost, taille);
    }
  }
}

// --- filtering ---

int TConversion::ReapFilters(bool flush) {
  for (auto& up : output_streams) {
    OutputStream* ost = up.get();
    if (!ost->filter || !ost->filter->filter || !ost->encoding_needed) continue;
    OutputFile* of = output_files[static_cast<size_t>(ost->file_index)].get();
    AVFilterContext* sink = ost->filter->filter;
    AVCodecContext* enc = ost->enc_ctx;
    if (!ost->filtered_frame && !(ost->filtered_frame = av_frame_alloc())) Echec("cannot allocate frame for filtergraph");
    AVFrame* ff = ost->filtered_frame;
    for (;;) {
      double float_pts = static_cast<double>(AV_NOPTS_VALUE);
      int r = av_buffersink_get_frame_flags(sink, ff, AV_BUFFERSINK_FLAG_NO_REQUEST);
      if (r < 0) {
        if (flush && r == AVERROR_EOF && av_buffersink_get_type(sink) == AVMEDIA_TYPE_VIDEO)
          DoVideoOut(of, ost, nullptr, static_cast<double>(AV_NOPTS_VALUE));
        break;
      }
      if (ost->finished) {
        av_frame_unref(ff);
        continue;
      }
      if (ff->pts != AV_NOPTS_VALUE) {
        AVRational ftb = av_buffersink_get_time_base(sink);
        AVRational tb = enc->time_base;
        int extra = std::clamp(static_cast<int>(std::trunc(29 - std::log2(static_cast<double>(tb.den)))), 0, 16);
        tb.den <<= extra;
        float_pts = static_cast<double>(av_rescale_q(ff->pts, ftb, tb)) / static_cast<double>(1 << extra);
        float_pts += (float_pts > 0 ? 1 : float_pts < 0 ? -1 : 0) * 1.0 / (1 << 17);
        ff->pts = av_rescale_q(ff->pts, ftb, enc->time_base);
      }
      if (av_buffersink_get_type(sink) == AVMEDIA_TYPE_VIDEO) {
        ++video_buffer_count;
        int intervalle = std::max(1, c.VideoBufferEventInterval);
        if (c.OnVideoBuffer && ost->sws_ctx && video_buffer_count % intervalle == 0) {
          // the picture in BGRA, rows top-down as the program's pictures are
          AVFrame* rgb = ost->frame_rgb;
          if (av_frame_make_writable(ff) >= 0 &&
              sws_scale(ost->sws_ctx, ff->data, ff->linesize, 0, ff->height, rgb->data, rgb->linesize) > 0) {
            double ts = ost->sync_ist ? ost->sync_ist->pts / 1e6
                                      : (ost->last_mux_dts == AV_NOPTS_VALUE ? 0 : ost->last_mux_dts * av_q2d(ost->st->time_base));
            c.FBufferModified = false;
            c.Livre([&] { c.DoVideoBuffer(*ost->bitmap, ts); });
            if (c.FBufferModified)
              sws_scale(ost->sws_ctx_chg, rgb->data, rgb->linesize, 0, ff->height, ff->data, ff->linesize);
          }
        }
        if (!ost->frame_aspect_ratio.num) enc->sample_aspect_ratio = ff->sample_aspect_ratio;
        DoVideoOut(of, ost, ff, float_pts);
      } else {
        if ((ost->enc->capabilities & AV_CODEC_CAP_PARAM_CHANGE) ||
            enc->ch_layout.nb_channels == ff->ch_layout.nb_channels) {
          if (c.OnAudioBuffer) {
            int taille = av_samples_get_buffer_size(nullptr, ff->ch_layout.nb_channels, ff->nb_samples,
                                                    static_cast<AVSampleFormat>(ff->format), 1);
            c.OnAudioBuffer(&c, ff->data[0], taille);
          }
          DoAudioOut(of, ost, ff);
        }
      }
      av_frame_unref(ff);
    }
  }
  return 0;
}

// --- decoding ---

int TConversion::Decode(AVCodecContext* avctx, AVFrame* frame, bool* got, const AVPacket* pkt) {
  *got = false;
  if (pkt) {
    // a packet without data is the end of the stream
    int r = avcodec_send_packet(avctx, pkt->data || pkt->size ? pkt : nullptr);
    if (r < 0 && r != AVERROR_EOF) return r;
  }
  int r = avcodec_receive_frame(avctx, frame);
  if (r < 0 && r != AVERROR(EAGAIN)) return r;
  if (r >= 0) *got = true;
  return 0;
}

namespace {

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
    if (r == AVERROR_EOF) continue;
    if (r < 0) Echec("Failed to inject frame into filter network");
  }
}

}  // namespace

int TConversion::DecodeAudio(InputStream* ist, const AVPacket* pkt, bool* got) {
  if (!ist->decoded_frame && !(ist->decoded_frame = av_frame_alloc())) Echec("cannot allocate memory for frame");
  if (!ist->filter_frame && !(ist->filter_frame = av_frame_alloc())) Echec("cannot allocate memory for frame");
  AVCodecContext* d = ist->dec_ctx;
  AVFrame* f = ist->decoded_frame;
  int r = Decode(d, f, got, pkt);
  if (r >= 0 && d->sample_rate <= 0) r = -1;
  if (!*got || r < 0) return r;
  ist->next_pts += AV_TIME_BASE * static_cast<int64_t>(f->nb_samples) / d->sample_rate;
  ist->next_dts += AV_TIME_BASE * static_cast<int64_t>(f->nb_samples) / d->sample_rate;
  if (f->format != ist->resample_sample_fmt || f->sample_rate != ist->resample_sample_rate ||
      av_channel_layout_compare(&f->ch_layout, &ist->resample_ch_layout)) {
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
  if (f->pts != AV_NOPTS_VALUE) {
    tb = ist->st->time_base;
  } else if (pkt && pkt->pts != AV_NOPTS_VALUE) {
    f->pts = pkt->pts;
    tb = ist->st->time_base;
  } else {
    f->pts = ist->dts;
    tb = AV_TIME_BASE_Q;
  }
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
  if (pkt && pkt->size) {
    p = av_packet_clone(pkt);
    if (!p) Echec("cannot allocate memory for frame");
    p->dts = av_rescale_q(ist->dts, AV_TIME_BASE_Q, ist->st->time_base);
  }
  int r = Decode(ist->dec_ctx, f, got, p ? p : pkt);
  av_packet_free(&p);
  if (!*got || r < 0) return r;
  *duration_pts = f->pkt_duration;
  if (f->best_effort_timestamp != AV_NOPTS_VALUE) {
    f->pts = f->best_effort_timestamp;
    ist->next_pts = ist->pts = av_rescale_q(f->pts, ist->st->time_base, AV_TIME_BASE_Q);
  }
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
  int r = avcodec_decode_subtitle2(ist->dec_ctx, &sub, &g, pkt ? const_cast<AVPacket*>(pkt) : &vide);
  *got = g != 0;
  if (r < 0 || !g) return r;
  if (sub.num_rects) {
    for (auto& ost : output_streams)
      if (CheckOutputConstraints(ist, ost.get()) && ost->encoding_needed && ost->enc &&
          ost->enc->type == AVMEDIA_TYPE_SUBTITLE)
        DoSubtitleOut(output_files[static_cast<size_t>(ost->file_index)].get(), ost.get(), &sub);
  }
  avsubtitle_free(&sub);
  return r;
}

bool TConversion::ProcessInputPacket(InputStream* ist, const AVPacket* pkt, bool no_eof) {
  AVMediaType type = ist->st->codecpar->codec_type;
  if (!ist->saw_first_ts) {
    AVRational afr = ist->st->avg_frame_rate;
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
    if (type != AVMEDIA_TYPE_VIDEO || !ist->decoding_needed) ist->next_pts = ist->pts = ist->dts;
  }
  bool got_output = false, eof_reached = false, repeating = false;
  auto dureeImage = [&](const AVPacket* p) -> int64_t {
    if (p && p->duration) return av_rescale_q(p->duration, ist->st->time_base, AV_TIME_BASE_Q);
    AVRational fr = ist->dec_ctx->framerate;
    if (fr.num && fr.den) {
      int tpf = ist->dec_ctx->ticks_per_frame > 0 ? ist->dec_ctx->ticks_per_frame : 1;
      return static_cast<int64_t>(AV_TIME_BASE) * tpf * fr.den / fr.num / tpf;
    }
    return 0;
  };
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

// --- the loop ---

bool TConversion::NeedOutput() {
  for (auto& ost : output_streams) {
    if (ost->finished) continue;
    OutputFile* of = output_files[static_cast<size_t>(ost->file_index)].get();
    if (of->ctx->pb && avio_tell(of->ctx->pb) >= of->limit_filesize) continue;
    if (ost->frame_number >= ost->max_frames) {
      for (auto& autre : output_streams)
        if (autre->file_index == ost->file_index) CloseOutputStream(autre.get());
      continue;
    }
    return true;
  }
  return false;
}

OutputStream* TConversion::ChooseOutput() {
  int64_t min = INT64_MAX;
  OutputStream* best = nullptr;
  for (auto& ost : output_streams) {
    int64_t opts = ost->last_mux_dts == AV_NOPTS_VALUE
                       ? INT64_MIN
                       : av_rescale_q(ost->last_mux_dts, ost->st->time_base, AV_TIME_BASE_Q);
    if (!ost->finished && opts < min) {
      min = opts;
      best = ost->unavailable ? nullptr : ost.get();
    }
  }
  return best;
}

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
  if (r < 0) return r == AVERROR_EOF ? 0 : r;
  return ReapFilters(false);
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
      if (ist->decoding_needed && ProcessInputPacket(ist, nullptr, false)) return 0;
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
  if (pkt->stream_index >= ifile->nb_streams) return AVERROR(EAGAIN);
  InputStream* ist = input_streams[static_cast<size_t>(ifile->ist_index + pkt->stream_index)].get();
  ist->nb_packets++;
  if (ist->discard) return 0;

  if (!ist->wrap_correction_done && is->start_time != AV_NOPTS_VALUE && ist->st->pts_wrap_bits < 64) {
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
  if (ist->nb_packets == 1) {
    for (int k = 0; k < ist->st->nb_side_data; ++k) {
      const AVPacketSideData* sd = &ist->st->side_data[k];
      if (av_packet_get_side_data(pkt, sd->type, nullptr)) continue;
      uint8_t* dst = av_packet_new_side_data(pkt, sd->type, sd->size);
      if (!dst) Echec("new side data failed");
      std::memcpy(dst, sd->data, sd->size);
    }
  }
  int64_t decalage = av_rescale_q(ifile->ts_offset, AV_TIME_BASE_Q, ist->st->time_base);
  if (pkt->dts != AV_NOPTS_VALUE) pkt->dts += decalage;
  if (pkt->pts != AV_NOPTS_VALUE) pkt->pts += decalage;
  if (pkt->pts != AV_NOPTS_VALUE) pkt->pts = std::llrint(pkt->pts * ist->ts_scale);
  if (pkt->dts != AV_NOPTS_VALUE) pkt->dts = std::llrint(pkt->dts * ist->ts_scale);

  AVMediaType type = ist->st->codecpar->codec_type;
  bool discontinu = is->iformat->flags & AVFMT_TS_DISCONT;
  if ((type == AVMEDIA_TYPE_VIDEO || type == AVMEDIA_TYPE_AUDIO) && pkt->dts != AV_NOPTS_VALUE) {
    int64_t pkt_dts = av_rescale_q(pkt->dts, ist->st->time_base, AV_TIME_BASE_Q);
    auto corrige = [&](int64_t delta) {
      ifile->ts_offset -= delta;
      int64_t d = av_rescale_q(delta, AV_TIME_BASE_Q, ist->st->time_base);
      pkt->dts -= d;
      if (pkt->pts != AV_NOPTS_VALUE) pkt->pts -= d;
    };
    if (ist->next_dts == AV_NOPTS_VALUE && discontinu && ifile->last_ts != AV_NOPTS_VALUE) {
      int64_t delta = pkt_dts - ifile->last_ts;
      if (delta < -SeuilDiscontinuite || delta > SeuilDiscontinuite) corrige(delta);
    } else if (ist->next_dts != AV_NOPTS_VALUE) {
      int64_t delta = pkt_dts - ist->next_dts;
      if (discontinu) {
        if (delta < -SeuilDiscontinuite || delta > SeuilDiscontinuite || pkt_dts + 100000 < std::max(ist->pts, ist->dts))
          corrige(delta);
      } else {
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

int TConversion::Transcode() {
  int r = 0;
  bool arrete = false;
  c.ResetCounters();
  {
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
      c.Livre([this] { c.DoStopped(); });
      break;
    }
    UpdateReport(false);
  }
  FreeInputThreads();
  for (auto& ist : input_streams)
    if (ist->decoding_needed && !input_files[static_cast<size_t>(ist->file_index)]->eof_reached)
      ProcessInputPacket(ist.get(), nullptr, false);
  FlushEncoders();
  for (auto& of : output_files) {
    if (!of->header) continue;
    std::lock_guard<std::recursive_mutex> l(AVMutex());
    if (av_write_trailer(of->ctx) < 0) Echec("Could not write trailer");
  }
  UpdateReport(true);
  (void)arrete;
  return 0;
}

}  // namespace conv
