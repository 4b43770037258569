/*
 * Reads one video stream from a libavformat input on a thread of its own and sends each packet to
 * an AVI muxer or, with no file, to a decoder whose RGB pictures go to OnImage. Demarre builds the
 * whole chain in an Etat before the thread starts; from then until the join only Boucle uses it,
 * so it needs no lock. The thread and its owner exchange atomics: arret_ going in, the counters
 * and interrompu_ coming out.
 */
#include "video/capture/LecteurCapture.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace {
std::string TexteErreur(int code) {
  char b[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, b, sizeof b);
  return b;
}
// libavformat polls this during blocking calls and gives up on 1, so Arrete need not wait for a
// camera that sends nothing.
int Interruption(void* arret) { return static_cast<std::atomic<bool>*>(arret)->load() ? 1 : 0; }
}  // namespace

struct TlecteurCapture::Etat {
  AVFormatContext* ic = nullptr;
  AVFormatContext* oc = nullptr;
  AVCodecContext* dec = nullptr;     // the input's frames (encodeMjpeg) or the live picture
  AVCodecContext* enc = nullptr;     // MJPEG for the double
  AVCodecContext* vue = nullptr;     // decodes the MJPEG made, for the live picture
  SwsContext* sws = nullptr;
  AVFrame* frame = nullptr;
  AVFrame* image = nullptr;  // of the live picture
  AVPacket* pkt = nullptr;
  int index = -1;
  AVRational tbEntree{1, 1000000};
  AVRational tbPaquets{1, 1000000};  // of the packets handed on (the encoder's for the double)
  // premier is the zero of both position_ and the file's times; dernierDts starts at -1 so that
  // slot 0 is free for the first packet.
  int64_t premier = AV_NOPTS_VALUE, dernierDts = -1;
  bool entete = false;
  // Also runs on a half-built Etat when Demarre fails, so members may be null. The trailer needs a
  // written header and a pb still open, hence the order.
  ~Etat() {
    if (oc) {
      if (entete) av_write_trailer(oc);
      if (oc->pb) avio_closep(&oc->pb);
      avformat_free_context(oc);
    }
    avcodec_free_context(&dec);
    avcodec_free_context(&enc);
    avcodec_free_context(&vue);
    sws_freeContext(sws);
    av_frame_free(&frame);
    av_frame_free(&image);
    av_packet_free(&pkt);
    avformat_close_input(&ic);
  }
};

TlecteurCapture::~TlecteurCapture() { Arrete(); }

bool TlecteurCapture::Demarre(const TentreeCapture& entree, const std::string& fichierAvi, std::string& erreur) {
  // Assigning to a thread_ still joinable would terminate the program, so a running reader is
  // stopped first.
  Arrete();
  avdevice_register_all();
  // Arrete has just set it; left true, Interruption would abort the opening below.
  arret_ = false;
  interrompu_ = false;
  position_ = 0;
  paquets_ = 0;
  octets_ = 0;
  auto e = std::make_unique<Etat>();
  const AVInputFormat* fmt = av_find_input_format(entree.format.c_str());
  if (!fmt) {
    erreur = "format d'entrée absent : " + entree.format;
    return false;
  }
  AVDictionary* opts = nullptr;
  for (const auto& [k, v] : entree.options) av_dict_set(&opts, k.c_str(), v.c_str(), 0);
  // Allocated by hand so that the callback already covers the opening. On failure
  // avformat_open_input frees the context and nulls e->ic, so ~Etat does not close it again.
  e->ic = avformat_alloc_context();
  e->ic->interrupt_callback = {Interruption, &arret_};
  int r = avformat_open_input(&e->ic, entree.url.c_str(), fmt, &opts);
  av_dict_free(&opts);
  if (r < 0) {
    erreur = TexteErreur(r);
    return false;
  }
  if ((r = avformat_find_stream_info(e->ic, nullptr)) < 0) {
    erreur = TexteErreur(r);
    return false;
  }
  e->index = av_find_best_stream(e->ic, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (e->index < 0) {
    erreur = TexteErreur(e->index);
    return false;
  }
  AVStream* st = e->ic->streams[e->index];
  e->tbEntree = st->time_base;
  e->tbPaquets = st->time_base;
  AVRational cadence = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
  if (cadence.num <= 0 || cadence.den <= 0) cadence = {25, 1};
  auto ouvreDecodeur = [&](const AVCodecParameters* par, AVCodecContext*& ctx) {
    const AVCodec* c = avcodec_find_decoder(par->codec_id);
    if (!c) return AVERROR_DECODER_NOT_FOUND;
    ctx = avcodec_alloc_context3(c);
    ctx->flags |= AV_CODEC_FLAG_LOW_DELAY;  // a frame out for each packet in: the live picture waits for no other
    int rr = avcodec_parameters_to_context(ctx, par);
    return rr < 0 ? rr : avcodec_open2(ctx, c, nullptr);
  };
  const AVCodecParameters* parSortie = st->codecpar;
  AVCodecParameters* parMjpeg = nullptr;
  if (entree.encodeMjpeg) {
    if ((r = ouvreDecodeur(st->codecpar, e->dec)) < 0) {
      erreur = TexteErreur(r);
      return false;
    }
    const AVCodec* c = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    e->enc = avcodec_alloc_context3(c);
    e->enc->width = st->codecpar->width;
    e->enc->height = st->codecpar->height;
    e->enc->pix_fmt = AV_PIX_FMT_YUVJ420P;
    // One tick per frame: 25 frame/s gives 1/25, and pts then count frames.
    e->enc->time_base = av_inv_q(cadence);
    e->enc->framerate = cadence;
    e->enc->global_quality = FF_QP2LAMBDA * 4;
    e->enc->flags |= AV_CODEC_FLAG_QSCALE;
    if ((r = avcodec_open2(e->enc, c, nullptr)) < 0) {
      erreur = TexteErreur(r);
      return false;
    }
    parMjpeg = avcodec_parameters_alloc();
    avcodec_parameters_from_context(parMjpeg, e->enc);
    parSortie = parMjpeg;
    e->tbPaquets = e->enc->time_base;
  }
  if (fichierAvi.empty()) {
    r = ouvreDecodeur(parSortie, e->vue);
  } else {
    r = avformat_alloc_output_context2(&e->oc, nullptr, "avi", fichierAvi.c_str());
    if (r >= 0) {
      AVStream* so = avformat_new_stream(e->oc, nullptr);
      avcodec_parameters_copy(so->codecpar, parSortie);
      // 0 lets the AVI muxer choose its own tag; the input's may not suit the container.
      so->codecpar->codec_tag = 0;
      so->time_base = av_inv_q(cadence);
      so->avg_frame_rate = cadence;
      r = avio_open(&e->oc->pb, fichierAvi.c_str(), AVIO_FLAG_WRITE);
      if (r >= 0) r = avformat_write_header(e->oc, nullptr);
      if (r >= 0) e->entete = true;
    }
  }
  // parSortie may point to parMjpeg, so it is freed only after both branches, and before r is
  // tested so that a failure frees it too.
  avcodec_parameters_free(&parMjpeg);
  if (r < 0) {
    erreur = TexteErreur(r);
    return false;
  }
  e->frame = av_frame_alloc();
  e->image = av_frame_alloc();
  e->pkt = av_packet_alloc();
  // Boucle reads e_ as it starts, so the handover comes before the thread.
  e_ = e.release();
  thread_ = std::thread([this] { Boucle(); });
  return true;
}

// Harmless when nothing runs. Never call it from OnImage, which is on the thread joined here. The
// counters keep their last values until the next Demarre.
void TlecteurCapture::Arrete() {
  arret_ = true;
  if (thread_.joinable()) thread_.join();
  delete e_;
  e_ = nullptr;
}

void TlecteurCapture::Boucle() {
  Etat& e = *e_;
  AVPacket* produit = av_packet_alloc();
  // one packet of the camera (or the double's MJPEG): written or shown
  auto traite = [&](AVPacket* p) {
    if (p->pts == AV_NOPTS_VALUE) p->pts = p->dts;
    if (e.premier == AV_NOPTS_VALUE) e.premier = p->pts;
    position_ = av_rescale_q(p->pts - e.premier, e.tbPaquets, AVRational{1, 1000000});
    ++paquets_;
    octets_ += p->size;
    if (e.oc) {
      AVStream* so = e.oc->streams[0];
      int64_t t = av_rescale_q(p->pts - e.premier, e.tbPaquets, so->time_base);
      // With 1/25 s slots, packets at 0, 35 and 55 ms round to 0, 1 and 1; the last moves to 2, as
      // dts must increase.
      if (t <= e.dernierDts) t = e.dernierDts + 1;  // AVI: one packet per frame slot
      e.dernierDts = t;
      p->pts = p->dts = t;
      p->duration = 1;
      p->stream_index = 0;
      p->pos = -1;
      av_write_frame(e.oc, p);
      return;
    }
    // OnImage is read here without a lock: set it before Demarre.
    if (!e.vue || !OnImage || avcodec_send_packet(e.vue, p) < 0) return;
    while (avcodec_receive_frame(e.vue, e.image) >= 0) {
      e.sws = sws_getCachedContext(e.sws, e.image->width, e.image->height, static_cast<AVPixelFormat>(e.image->format),
                                   e.image->width, e.image->height, AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr, nullptr,
                                   nullptr);
      if (!e.sws) continue;
      QImage image(e.image->width, e.image->height, QImage::Format_RGB888);
      uint8_t* dst[1] = {image.bits()};
      // QImage pads its rows to 4 bytes, so the step is not always width * 3: 322 pixels take 968
      // bytes, not 966.
      int pas[1] = {static_cast<int>(image.bytesPerLine())};
      sws_scale(e.sws, e.image->data, e.image->linesize, 0, e.image->height, dst, pas);
      OnImage(image);
    }
  };
  while (!arret_) {
    int r = av_read_frame(e.ic, e.pkt);
    if (r == AVERROR(EAGAIN)) continue;
    if (r < 0) {
      // After a stop, the error is only Interruption's doing; otherwise even a plain end of input
      // counts as a loss.
      if (!arret_) interrompu_ = true;
      break;
    }
    if (e.pkt->stream_index != e.index) {
      av_packet_unref(e.pkt);
      continue;
    }
    if (e.enc) {
      if (avcodec_send_packet(e.dec, e.pkt) >= 0)
        while (avcodec_receive_frame(e.dec, e.frame) >= 0) {
          // In encoder ticks: 1200000 µs at 25 frame/s becomes 30.
          e.frame->pts = av_rescale_q(e.frame->best_effort_timestamp, e.tbEntree, e.enc->time_base);
          // The type left by the decoder would otherwise be taken as a request to the encoder.
          e.frame->pict_type = AV_PICTURE_TYPE_NONE;
          e.frame->quality = e.enc->global_quality;
          if (avcodec_send_frame(e.enc, e.frame) >= 0)
            while (avcodec_receive_packet(e.enc, produit) >= 0) {
              traite(produit);
              av_packet_unref(produit);
            }
          av_frame_unref(e.frame);
        }
    } else {
      traite(e.pkt);
    }
    av_packet_unref(e.pkt);
  }
  av_packet_free(&produit);
}
