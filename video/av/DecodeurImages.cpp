#include "video/av/DecodeurImages.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

extern "C" {
#include <libavutil/display.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
}

TFrameDecoder::TFrameDecoder() = default;

TFrameDecoder::~TFrameDecoder() { Close(); }

double CadenceFlux(const AVStream* st) {
  for (AVRational q : {st->r_frame_rate, st->avg_frame_rate})
    if (q.num > 0 && q.den > 0) return av_q2d(q);
  return 0;
}

bool TFrameDecoder::Open(AVFormatContext* ic, int index) {
  Close();
  if (!ic || index < 0 || index >= static_cast<int>(ic->nb_streams)) return false;
  AVStream* st = ic->streams[index];
  const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
  if (!codec) return false;
  ctx_ = avcodec_alloc_context3(codec);
  if (!ctx_) return false;
  if (avcodec_parameters_to_context(ctx_, st->codecpar) < 0) {
    Close();
    return false;
  }
  ctx_->pkt_timebase = st->time_base;
  // FFmpeg's own threads, frame and slice
  ctx_->thread_count = 0;
  ctx_->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
  frame_ = av_frame_alloc();
  pkt_ = av_packet_alloc();
  if (!frame_ || !pkt_ || avcodec_open2(ctx_, codec, nullptr) < 0) {
    Close();
    return false;
  }
  ic_ = ic;
  flux_ = index;
  base_ = st->time_base.num > 0 && st->time_base.den > 0 ? st->time_base : AVRational{1, AV_TIME_BASE};
  cadence_ = CadenceFlux(st);
  // exactly half a frame belongs to the next one
  demiImage_ = cadence_ > 0 ? static_cast<int64_t>(std::floor(0.5 / cadence_ / av_q2d(base_) - 1e-9)) : 0;
  Indexe();
  if (!RetourDebut()) {
    Close();
    return false;
  }
  return true;
}

void TFrameDecoder::Close() {
  sws_freeContext(sws_);
  sws_ = nullptr;
  echelle_ = {};
  av_frame_free(&frame_);
  av_packet_free(&pkt_);
  avcodec_free_context(&ctx_);
  ic_ = nullptr;
  flux_ = -1;
  temps_.clear();
  cles_.clear();
  premierDts_ = AV_NOPTS_VALUE;
  cadence_ = 0;
  demiImage_ = 0;
  index_ = -1;
  eof_ = vidange_ = false;
}

void TFrameDecoder::Indexe() {
  // demux only: the other streams are skipped by the demuxer
  std::vector<AVDiscard> avant(ic_->nb_streams);
  for (unsigned i = 0; i < ic_->nb_streams; ++i) {
    avant[i] = ic_->streams[i]->discard;
    if (static_cast<int>(i) != flux_) ic_->streams[i]->discard = AVDISCARD_ALL;
  }
  int64_t precedent = AV_NOPTS_VALUE;
  int64_t duree = 0;
  for (;;) {
    int r = av_read_frame(ic_, pkt_);
    if (r == AVERROR(EAGAIN)) continue;
    if (r < 0) break;
    if (pkt_->stream_index == flux_ && !(pkt_->flags & AV_PKT_FLAG_DISCARD)) {
      int64_t t = pkt_->pts != AV_NOPTS_VALUE ? pkt_->pts : pkt_->dts;
      if (t == AV_NOPTS_VALUE && precedent != AV_NOPTS_VALUE) t = precedent + std::max<int64_t>(duree, 1);
      if (t != AV_NOPTS_VALUE) {
        temps_.push_back(t);
        precedent = t;
        if (pkt_->duration > 0) duree = pkt_->duration;
        if (pkt_->flags & AV_PKT_FLAG_KEY) cles_.push_back({t, pkt_->dts != AV_NOPTS_VALUE ? pkt_->dts : t});
        if (pkt_->dts != AV_NOPTS_VALUE && (premierDts_ == AV_NOPTS_VALUE || pkt_->dts < premierDts_))
          premierDts_ = pkt_->dts;
      }
    }
    av_packet_unref(pkt_);
  }
  for (unsigned i = 0; i < ic_->nb_streams; ++i) ic_->streams[i]->discard = avant[i];
  std::sort(temps_.begin(), temps_.end());
  std::sort(cles_.begin(), cles_.end(), [](const Cle& a, const Cle& b) { return a.pts < b.pts; });
}

bool TFrameDecoder::CherchePosition(int64_t cible) {
  return av_seek_frame(ic_, flux_, cible, AVSEEK_FLAG_BACKWARD) >= 0;
}

bool TFrameDecoder::RetourDebut() {
  bool ok = (premierDts_ != AV_NOPTS_VALUE && CherchePosition(premierDts_)) ||
            (!temps_.empty() && CherchePosition(std::min(temps_.front(), premierDts_ == AV_NOPTS_VALUE
                                                                              ? temps_.front()
                                                                              : premierDts_))) ||
            avformat_seek_file(ic_, -1, INT64_MIN, ic_->start_time == AV_NOPTS_VALUE ? 0 : ic_->start_time,
                               INT64_MAX, 0) >= 0 ||
            av_seek_frame(ic_, -1, 0, AVSEEK_FLAG_BYTE) >= 0;
  Repart();
  return ok;
}

void TFrameDecoder::Repart() {
  avcodec_flush_buffers(ctx_);
  index_ = -1;
  eof_ = vidange_ = false;
}

int TFrameDecoder::IndexDeTemps(int64_t t) const {
  if (temps_.empty()) return -1;
  auto it = std::lower_bound(temps_.begin(), temps_.end(), t);
  if (it == temps_.end()) return FrameCount() - 1;
  if (it != temps_.begin() && t - *(it - 1) < *it - t) --it;
  return static_cast<int>(it - temps_.begin());
}

bool TFrameDecoder::Next() {
  if (!ctx_ || eof_) return false;
  for (;;) {
    int r = avcodec_receive_frame(ctx_, frame_);
    if (r == 0) {
      int64_t t = frame_->best_effort_timestamp;
      int k = t == AV_NOPTS_VALUE ? index_ + 1 : IndexDeTemps(t);
      index_ = std::clamp(k, 0, std::max(FrameCount() - 1, 0));
      return true;
    }
    if (r != AVERROR(EAGAIN) || vidange_) {
      // the end, drained, or a decoder that cannot go on
      eof_ = true;
      return false;
    }
    r = av_read_frame(ic_, pkt_);
    if (r == AVERROR(EAGAIN)) continue;
    if (r < 0) {
      // the end of the input: the frames the decoder still holds come out
      avcodec_send_packet(ctx_, nullptr);
      vidange_ = true;
      continue;
    }
    // a damaged packet is skipped: the next key frame brings the pictures back
    if (pkt_->stream_index == flux_) avcodec_send_packet(ctx_, pkt_);
    av_packet_unref(pkt_);
  }
}

bool TFrameDecoder::Seek(int k) {
  if (!ctx_ || k < 0 || k >= FrameCount()) return false;
  if (k == index_ && Frame()) return true;
  int64_t tk = temps_[static_cast<size_t>(k)];
  // cle: the last key frame at or before frame k (-1: the start of the input)
  auto it = std::upper_bound(cles_.begin(), cles_.end(), tk, [](int64_t t, const Cle& c) { return t < c.pts; });
  int cle = static_cast<int>(it - cles_.begin()) - 1;
  // forward without a seek while the seek would skip no frame (its key frame at most the next one): a seek empties
  // the threaded decoder's pipeline for nothing
  bool avance = index_ >= 0 && k > index_ && !eof_ &&
                (cle < 0 || cles_[static_cast<size_t>(cle)].pts <= temps_[static_cast<size_t>(index_ + 1)]);
  if (avance) {
    while (Next())
      if (index_ >= k) return true;
    return Frame() != nullptr;
  }
  // a seek aims first at the key frame's presentation time (one key frame early otherwise in the demuxers whose
  // index holds presentation times: MP4 with B-frames), then at its decoding time (the demuxers that search by
  // reading timestamps: MPEG-PS); when it still leaves the key frame out (open GOPs, coarse indexes): an earlier
  // key frame, then the start
  bool parPts = true;
  for (int essai = 0; essai < 5; ++essai) {
    bool ok = cle < 0 ? RetourDebut()
                      : CherchePosition(parPts ? cles_[static_cast<size_t>(cle)].pts
                                               : cles_[static_cast<size_t>(cle)].dts);
    if (cle >= 0) Repart();
    bool premier = true;
    bool tard = !ok;
    while (ok && Next()) {
      if (premier && index_ > k && cle >= 0) {
        tard = true;
        break;
      }
      premier = false;
      if (index_ >= k) return true;
    }
    if (ok && !tard && !premier) return Frame() != nullptr;
    if (cle < 0) return Frame() != nullptr;
    if (parPts) parPts = false;
    else cle = cle > 0 ? cle - 1 : -1;
  }
  return Frame() != nullptr;
}

int64_t TFrameDecoder::FrameTime(int k) const {
  if (k < 0 || k >= FrameCount()) return -1;
  return av_rescale_q(temps_[static_cast<size_t>(k)] - temps_.front(), base_, AV_TIME_BASE_Q);
}

int64_t TFrameDecoder::FrameClock(int k) const {
  if (k < 0 || k >= FrameCount()) return -1;
  return av_rescale_q(temps_[static_cast<size_t>(k)], base_, AV_TIME_BASE_Q);
}

int TFrameDecoder::IndexAt(int64_t t) const {
  if (temps_.empty()) return -1;
  int64_t tb = av_rescale_q(t, AV_TIME_BASE_Q, base_);
  auto it = std::upper_bound(temps_.begin(), temps_.end(), tb + demiImage_);
  return it == temps_.begin() ? 0 : static_cast<int>(it - temps_.begin()) - 1;
}

int64_t TFrameDecoder::FrameClockUs() const {
  if (!Frame()) return AV_NOPTS_VALUE;
  int64_t t = frame_->best_effort_timestamp;
  return t == AV_NOPTS_VALUE ? t : av_rescale_q(t, base_, AV_TIME_BASE_Q);
}

bool TFrameDecoder::Convertit(TImageAV& image, int bits, int largeur, int hauteur, int flagsScaler) {
  const AVFrame* f = Frame();
  if (!f || f->width <= 0 || f->height <= 0 || largeur <= 0 || hauteur <= 0) return false;
  AVPixelFormat sortie = bits == 32 ? AV_PIX_FMT_BGRA : AV_PIX_FMT_BGR24;
  // the picture's own size and format: a stream may change them on the way
  Echelle e{f->width, f->height, f->format, largeur, hauteur, sortie, flagsScaler};
  if (!sws_ || !(e == echelle_)) {
    sws_freeContext(sws_);
    sws_ = sws_alloc_context();
    if (!sws_) return false;
    av_opt_set_int(sws_, "srcw", e.l, 0);
    av_opt_set_int(sws_, "srch", e.h, 0);
    av_opt_set_int(sws_, "src_format", e.format, 0);
    av_opt_set_int(sws_, "dstw", e.L, 0);
    av_opt_set_int(sws_, "dsth", e.H, 0);
    av_opt_set_int(sws_, "dst_format", e.sortie, 0);
    av_opt_set_int(sws_, "sws_flags", e.flags, 0);
    // slices of the picture on FFmpeg's threads: the conversion of a large frame costs as much as its decoding
    av_opt_set_int(sws_, "threads", 0, 0);
    if (sws_init_context(sws_, nullptr, nullptr) < 0) {
      sws_freeContext(sws_);
      sws_ = nullptr;
      return false;
    }
    echelle_ = e;
  }
  image.Redimensionne(largeur, hauteur, bits);
  // sws_scale_frame is the call that spreads the slices over the threads; the destination frame refers to the
  // picture's own pixels (a buffer that frees nothing), so the conversion writes there, with no copy
  AVFrame* dst = av_frame_alloc();
  if (!dst) return false;
  dst->width = largeur;
  dst->height = hauteur;
  dst->format = sortie;
  dst->data[0] = image.Pixels.data();
  dst->linesize[0] = image.Stride();
  dst->buf[0] = av_buffer_create(image.Pixels.data(), image.Pixels.size(), [](void*, uint8_t*) {}, nullptr, 0);
  bool ok = dst->buf[0] && sws_scale_frame(sws_, dst, f) >= 0;
  av_frame_free(&dst);
  return ok;
}

int RotationFlux(const AVStream* flux) {
  double horaire = 0;
  bool connu = false;
  size_t taille = 0;
  const uint8_t* matrice = av_stream_get_side_data(flux, AV_PKT_DATA_DISPLAYMATRIX, &taille);
  if (matrice && taille >= 9 * sizeof(int32_t)) {
    double a = av_display_rotation_get(reinterpret_cast<const int32_t*>(matrice));
    // the matrix counts anticlockwise
    if (std::isfinite(a)) {
      horaire = -a;
      connu = true;
    }
  }
  if (!connu) {
    const AVDictionaryEntry* e = av_dict_get(flux->metadata, "rotate", nullptr, 0);
    if (!e) return 0;
    std::string_view v(e->value);
    long n = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec != std::errc() || p != v.data() + v.size()) return 0;
    horaire = static_cast<double>(n % 360);
  }
  long degres = std::lround(std::fmod(horaire, 360.0));
  degres = ((degres % 360) + 360) % 360;
  switch (degres) {
    case 90: return 1;
    case 180: return 2;
    case 270: return -1;
    default: return 0;
  }
}
