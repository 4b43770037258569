// Encoding: the filters' frames taken, pictures, sounds and subtitles encoded, streams copied, the encoders
// drained, and the packets written through the bitstream filters into the files (or the live muxer).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "video/av/LiveMuxer.h"
#include "video/conv/Conversion.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavutil/mathematics.h>
}

namespace conv {

namespace {

// The middle value: for 5, 3, 4 the inner results are 3 and min(5, 4) = 4, and the larger, 4, is
// returned.
int64_t Median3(int64_t a, int64_t b, int64_t c) {
  return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

}  // namespace

// --- writing ---

void TConversion::OutputPacket(OutputFile* of, AVPacket* pkt, OutputStream* ost, bool) {
  AVStream* st = ost->st;
  AVMediaType type = st->codecpar->codec_type;
  if (!(of->ctx->oformat->flags & AVFMT_NOTIMESTAMPS)) {
    if (pkt->dts != AV_NOPTS_VALUE && pkt->pts != AV_NOPTS_VALUE && pkt->dts > pkt->pts) {
      // A dts later than its pts cannot be muxed, so both take the median of pts, dts and the next
      // free dts. With pts 10, dts 12 and a last dts of 8, m is 9 and both become 10. On a
      // stream's first packet m is the dts itself, which therefore wins.
      int64_t m = ost->last_mux_dts == AV_NOPTS_VALUE ? pkt->dts : ost->last_mux_dts + 1;
      pkt->pts = pkt->dts = Median3(pkt->pts, pkt->dts, m);
    }
    if ((type == AVMEDIA_TYPE_AUDIO || type == AVMEDIA_TYPE_VIDEO) && pkt->dts != AV_NOPTS_VALUE &&
        !(st->codecpar->codec_id == AV_CODEC_ID_VP9 && ost->stream_copy) && ost->last_mux_dts != AV_NOPTS_VALUE) {
      // The dts must rise from packet to packet; formats flagged AVFMT_TS_NONSTRICT also accept an
      // equal one. After a last dts of 100, a packet with dts 99 and pts 100 leaves with 101 for
      // both. An unset pts is the smallest int64, so it fails the comparison below and stays
      // unset.
      int64_t max = ost->last_mux_dts + !(of->ctx->oformat->flags & AVFMT_TS_NONSTRICT);
      if (pkt->dts < max) {
        if (pkt->pts >= pkt->dts) pkt->pts = std::max(pkt->pts, max);
        pkt->dts = max;
      }
    }
  }
  int64_t t = pkt->pts != AV_NOPTS_VALUE ? pkt->pts : pkt->dts;
  // Furthest end reached by this stream, in seconds. The maximum matters because packets arrive in
  // dts order, so a later packet may end earlier.
  if (t != AV_NOPTS_VALUE) ost->fin = std::max(ost->fin, (t + pkt->duration) * av_q2d(st->time_base));
  // The mutex is recursive: WritePacket already holds it when it comes here from its bitstream
  // filter loop.
  std::lock_guard<std::recursive_mutex> l(AVMutex());
  ost->last_mux_dts = pkt->dts;
  pkt->stream_index = ost->index;
  int r;
  if (of->live) {
    r = LiveWritePacket(LiveMuxer(), st, pkt);
    // av_interleaved_write_frame takes over the packet's reference, whereas on the live path the
    // reference is dropped here. Either way the caller gets back an emptied packet that it can
    // reuse.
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
  // Encoded pictures are counted in DoVideoOut, which applies its own limit, so counting them here
  // too would count them twice. Audio, subtitles and copied streams are counted and limited here.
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
  // Held over the whole loop, since the filter's state and the reused packet go together from one
  // call to the next.
  std::unique_lock<std::recursive_mutex> l(AVMutex());
  if (av_bsf_send_packet(ost->bsf, pkt) < 0) Echec("error create bitstreamfilter");
  // One packet sent may yield none, one or several, each received into the same pkt. EAGAIN means
  // that the filter wants more input, not that it failed.
  for (;;) {
    int r = av_bsf_receive_packet(ost->bsf, pkt);
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) break;
    if (r < 0) Echec("error create bitstreamfilter");
    OutputPacket(of, pkt, ost, false);
  }
}

// --- encoding ---

void TConversion::DoVideoOut(OutputFile* of, OutputStream* ost, AVFrame* picture, double sync_ipts) {
  AVCodecContext* enc = ost->enc_ctx;
  InputStream* ist = ost->sync_ist;
  AVRational fr = av_buffersink_get_frame_rate(ost->filter->filter);
  double duration = 0;
  // Length of one picture in ticks of the encoder's time base: at 25 pictures per second and a
  // time base of 1/50, 1 / (25 * 0.02) = 2. It stays 0 when the sink knows no rate.
  if (fr.num > 0 && fr.den > 0) duration = 1 / (av_q2d(fr) * av_q2d(enc->time_base));
  if (ist && ist->st->start_time != AV_NOPTS_VALUE && ost->frame_rate.num)
    duration = std::min(duration, 1 / (av_q2d(ost->frame_rate) * av_q2d(enc->time_base)));
  // Without user filters the decoded picture's own duration is still valid and replaces the
  // estimate, rounded to whole ticks: 3600 at 1/90000 is 0.04 s, so 1 tick at 1/25. A result of 0
  // is ignored.
  if (o.FilterOptions.VideoFilters.empty() && o.FilterOptions.AudioFilters.empty() && picture && ist) {
    double n = std::nearbyint(picture->pkt_duration * av_q2d(ist->st->time_base) / av_q2d(enc->time_base));
    if (n > 0) duration = n;
  }
  int64_t nb = 1, nb0 = 0;
  if (picture) {
    // sync_opts is the next tick to encode, so delta0 tells how early (negative) or late the
    // picture starts, and delta where it ends relative to that tick.
    double delta0 = sync_ipts - static_cast<double>(ost->sync_opts);
    double delta = delta0 + duration;
    int methode = VideoSyncMethod(of, ost);
    // A picture that starts early but still overlaps the next tick loses its early part. With
    // sync_ipts 9.6, sync_opts 10 and duration 1, cor is 0.4: the start becomes 10, the duration
    // 0.6 and delta0 0.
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
    // At the end of the stream there is no new picture to time, so the last one is repeated as
    // often as was usual: the median of the last three counts keeps one odd value from deciding.
    nb = nb0 = Median3(ost->last_nb0_frames[0], ost->last_nb0_frames[1], ost->last_nb0_frames[2]);
  }
  // The picture limit can bring nb to 0 or below; the loop then encodes nothing. nb0 is cut after
  // nb so that it never exceeds it.
  nb = std::min<int64_t>(nb, o.VideoOptions.MaxFrames - ost->frame_number);
  nb0 = std::min(nb0, nb);
  ost->last_nb0_frames[2] = ost->last_nb0_frames[1];
  ost->last_nb0_frames[1] = ost->last_nb0_frames[0];
  ost->last_nb0_frames[0] = nb0;
  if (nb > 3240000) return;
  // True when each of the nb pictures to send is a repeat of the previous one, so that the current
  // picture itself is not encoded in this call.
  ost->last_dropped = nb == nb0 && picture;
  // The first nb0 rounds send the previous picture, the others the current one: nb = 3 and nb0 = 1
  // give the previous once and the current twice. Before any previous picture exists the current
  // one stands in; when flushing with neither, the loop stops.
  for (int64_t i = 0; i < nb; ++i) {
    AVFrame* in = i < nb0 && ost->last_frame ? ost->last_frame : picture;
    if (!in) break;
    in->pts = ost->sync_opts;
    if (!CheckRecordingTime(ost)) break;
    if ((enc->flags & (AV_CODEC_FLAG_INTERLACED_DCT | AV_CODEC_FLAG_INTERLACED_ME)) &&
        o.VideoOptions.TopFieldFirst() >= 0)
      in->top_field_first = o.VideoOptions.TopFieldFirst();
    in->quality = enc->global_quality;
    // Clears the type left by the decoder, so that the encoder chooses its own key and predicted
    // pictures.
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
      // An encoder without delay returns the packet of the picture just sent, so that picture's
      // tick is the right pts.
      if (ost->pkt->pts == AV_NOPTS_VALUE && !(ost->enc->capabilities & AV_CODEC_CAP_DELAY))
        ost->pkt->pts = ost->sync_opts;
      if (!ost->pkt->duration) ost->pkt->duration = 1;  // one picture in the encoder's time base
      av_packet_rescale_ts(ost->pkt, enc->time_base, ost->st->time_base);
      // Read now because WritePacket gives the packet away and its size is gone afterwards.
      int taille = ost->pkt->size;
      WritePacket(of, ost->pkt, ost);
      c.FVideoSize += taille;
      if (ost->logfile && enc->stats_out) fputs(enc->stats_out, ost->logfile);
      if (taille > 0) VideoStats(ost, taille);
    }
    ost->sync_opts++;
    ost->frame_number++;
  }
  // Keeps a reference to this picture as the source of repeats in the next call; the caller can
  // then release its own. A null picture means the end of the stream, and the kept frame is freed.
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
  // sync_opts holds the pts expected next, counted in samples: a frame with pts 2048 and 1024
  // samples leaves 3072. It replaces a missing pts, or any pts when the sync method is negative.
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
  // Allocated on the first subtitle and then reused, which is why the encoded bytes are copied
  // into a packet of their own below.
  if (subtitle_out.empty()) {
    try {
      subtitle_out.resize(1 << 20);
    } catch (const std::bad_alloc&) {
      Echec("Failed to allocate subtitle_out");
    }
  }
  // A DVB subtitle takes two packets, one that draws it and one, encoded with no rectangles, that
  // clears it from the screen.
  int nb = enc->codec_id == AV_CODEC_ID_DVB_SUBTITLE ? 2 : 1;
  int64_t pts = sub->pts;
  for (int i = 0; i < nb; ++i) {
    unsigned nbRects = sub->num_rects;
    ost->sync_opts = av_rescale_q(pts, AV_TIME_BASE_Q, enc->time_base);
    if (!CheckRecordingTime(ost)) return;
    // Moves the display delay into the pts, after which end_display_time is a plain length: start
    // 200 ms and end 2200 ms give a pts 200 ms later and a length of 2000. The zeroed start keeps
    // the second round from shortening it again.
    sub->pts = pts + av_rescale_q(sub->start_display_time, AVRational{1, 1000}, AV_TIME_BASE_Q);
    sub->end_display_time -= sub->start_display_time;
    sub->start_display_time = 0;
    if (i == 1) sub->num_rects = 0;
    int taille;
    {
      std::lock_guard<std::recursive_mutex> l(AVMutex());
      taille = avcodec_encode_subtitle(enc, subtitle_out.data(), static_cast<int>(subtitle_out.size()), sub);
    }
    // Restored before the error test, because avsubtitle_free relies on this count to free the
    // rectangles.
    if (i == 1) sub->num_rects = nbRects;
    if (taille < 0) Echec("Subtitle encoding failed");
    AVPacket* pkt = ost->pkt;
    av_packet_unref(pkt);
    if (av_new_packet(pkt, taille) < 0) Echec("Can not alloc buffer");
    std::memcpy(pkt->data, subtitle_out.data(), static_cast<size_t>(taille));
    pkt->pts = av_rescale_q(sub->pts, AV_TIME_BASE_Q, ost->st->time_base);
    pkt->duration = av_rescale_q(sub->end_display_time, AVRational{1, 1000}, ost->st->time_base);
    // The clearing packet belongs at the end of the display: 90 ticks per millisecond, so 2000 ms
    // give 180000 / 90000 = 2 s.
    if (enc->codec_id == AV_CODEC_ID_DVB_SUBTITLE && i == 1)
      pkt->pts += av_rescale_q(90LL * sub->end_display_time, AVRational{1, 90000}, ost->st->time_base);
    pkt->dts = pkt->pts;
    WritePacket(of, pkt, ost);
  }
}

void TConversion::DoStreamCopy(InputStream* ist, OutputStream* ost, const AVPacket* pkt) {
  OutputFile* of = output_files[static_cast<size_t>(ost->file_index)].get();
  InputFile* f = input_files[static_cast<size_t>(ist->file_index)].get();
  // A copied stream has to begin on a key packet, since the ones before it could not be decoded.
  // frame_number leaves 0 once WritePacket has counted a packet.
  if (ost->frame_number == 0 && !(pkt->flags & AV_PKT_FLAG_KEY)) return;
  if (of->recording_time != INT64_MAX && ist->pts >= of->recording_time) {
    CloseOutputStream(ost);
    return;
  }
  // Here both INT64_MAX and 0 mean no limit. The limit counts from the container's start time: a
  // start of 1400000 µs and a length of 5000000 close the stream at 6400000.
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
  // Takes a separate reference, as WritePacket consumes what it is given while the input packet
  // stays with the caller. The copied properties include an unset pts, which then remains unset.
  if (av_packet_ref(opkt, pkt) < 0) Echec("Can not alloc buffer");
  AVRational itb = ist->st->time_base, otb = ost->st->time_base;
  if (pkt->pts != AV_NOPTS_VALUE) opkt->pts = av_rescale_q(pkt->pts, itb, otb);
  // ist->dts is in microseconds, unlike the packet's own stamps, hence the different source time
  // base.
  opkt->dts = pkt->dts == AV_NOPTS_VALUE ? av_rescale_q(ist->dts, AV_TIME_BASE_Q, otb) : av_rescale_q(pkt->dts, itb, otb);
  // Audio stamps are rebuilt from sample counts, because rounding each one alone would make them
  // jitter: 1024 samples at 44100 Hz last 23.2 ms, which a millisecond time base cannot hold.
  // filter_in_rescale_delta_last carries the position from packet to packet.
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
      // A null frame puts the encoder in draining mode: it then hands out the packets it held back
      // until it reports AVERROR_EOF, and takes no more frames.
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
      // With this bit set the packet is counted but not written; the loop goes on so that the
      // encoder is still drained to its end.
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
      // NO_REQUEST takes the frames already waiting in the sink without asking the graph to
      // produce more, so the loop ends as soon as the sink is empty.
      int r = av_buffersink_get_frame_flags(sink, ff, AV_BUFFERSINK_FLAG_NO_REQUEST);
      if (r < 0) {
        // Once the sink has ended, a null picture lets DoVideoOut send its final repeats and free
        // the frame it kept.
        if (flush && r == AVERROR_EOF && av_buffersink_get_type(sink) == AVMEDIA_TYPE_VIDEO)
          DoVideoOut(of, ost, nullptr, static_cast<double>(AV_NOPTS_VALUE));
        break;
      }
      // Frames for a finished stream are still taken out and dropped, so that they do not pile up
      // in the sink.
      if (ost->finished) {
        av_frame_unref(ff);
        continue;
      }
      if (ff->pts != AV_NOPTS_VALUE) {
        AVRational ftb = av_buffersink_get_time_base(sink);
        AVRational tb = enc->time_base;
        // Up to 16 extra bits in the denominator keep the fraction of a tick, as far as the int
        // can hold them. For 1/25, 29 - 4.64 gives 24, clamped to 16; for 1/90000, 29 - 16.46
        // gives 12. A picture at 0.06 s with a time base of 1/25 thus comes out as 1.5.
        int extra = std::clamp(static_cast<int>(std::trunc(29 - std::log2(static_cast<double>(tb.den)))), 0, 16);
        tb.den <<= extra;
        float_pts = static_cast<double>(av_rescale_q(ff->pts, ftb, tb)) / static_cast<double>(1 << extra);
        // Pushes the value away from zero by half of the finest step, so that a time lying on a
        // rounding boundary falls to the same side each time.
        float_pts += (float_pts > 0 ? 1 : float_pts < 0 ? -1 : 0) * 1.0 / (1 << 17);
        ff->pts = av_rescale_q(ff->pts, ftb, enc->time_base);
      }
      if (av_buffersink_get_type(sink) == AVMEDIA_TYPE_VIDEO) {
        ++video_buffer_count;
        int intervalle = std::max(1, c.VideoBufferEventInterval);
        if (c.OnVideoBuffer && ost->sws_ctx && video_buffer_count % intervalle == 0) {
          // the picture in BGRA, rows top-down as the program's pictures are
          AVFrame* rgb = ost->frame_rgb;
          // The handler may change the picture and the result is written back into ff, whose
          // buffers may be shared with other holders; it must own them first.
          if (av_frame_make_writable(ff) >= 0 &&
              sws_scale(ost->sws_ctx, ff->data, ff->linesize, 0, ff->height, rgb->data, rgb->linesize) > 0) {
            double ts = ost->sync_ist ? ost->sync_ist->pts / 1e6
                                      : (ost->last_mux_dts == AV_NOPTS_VALUE ? 0 : ost->last_mux_dts * av_q2d(ost->st->time_base));
            // Cleared before the handler runs and read after it, so the conversion back is done
            // just for a picture reported as changed.
            c.FBufferModified = false;
            c.Livre([&] { c.DoVideoBuffer(*ost->bitmap, ts); });
            if (c.FBufferModified)
              sws_scale(ost->sws_ctx_chg, rgb->data, rgb->linesize, 0, ff->height, ff->data, ff->linesize);
          }
        }
        if (!ost->frame_aspect_ratio.num) enc->sample_aspect_ratio = ff->sample_aspect_ratio;
        DoVideoOut(of, ost, ff, float_pts);
      } else {
        // A frame whose channel count differs from the encoder's is skipped, unless the encoder
        // accepts parameter changes while running.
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

}  // namespace conv
