/*
 * Decodes the best audio stream of a file or a stream object into interleaved 16-bit samples, in
 * one or two channels at the input's own rate. Both opening methods build an Etat and leave the
 * rest to Prepare, which drops it on failure, so after an opening e_ is either null or ready to
 * decode. The caller then repeats Suivant until it answers false; it takes frames from the decoder
 * and feeds it packets when it runs dry. Avance tells how far the reading has come.
 */
#include "platform/ffmpeg/DecodeurSon.h"

#include <algorithm>

#include "platform/ffmpeg/BaseAV.h"
#include "platform/ffmpeg/StreamIO.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

struct TDecodeurSon::Etat {
  AVFormatContext* ic = nullptr;
  std::unique_ptr<TStreamIO> io;
  AVCodecContext* codec = nullptr;
  SwrContext* swr = nullptr;
  AVPacket* paquet = nullptr;
  AVFrame* trame = nullptr;
  int flux = -1;
  int canaux = 0;
  int frequence = 0;
  AVSampleFormat formatEntree = AV_SAMPLE_FMT_NONE;
  AVChannelLayout dispositionEntree{};
  bool finLecture = false;   // the decoder was given its end
  bool finDecodage = false;  // nothing more comes out of it
  // Packets refused by the decoder since a frame last came out.
  int erreursSuivies = 0;

  // This body runs before the members are destroyed, so ic is closed while io, through which it
  // may read, still exists. The FFmpeg functions used here accept null pointers, so a partly built
  // Etat can be destroyed too.
  ~Etat() {
    swr_free(&swr);
    avcodec_free_context(&codec);
    av_packet_free(&paquet);
    av_frame_free(&trame);
    avformat_close_input(&ic);
    av_channel_layout_uninit(&dispositionEntree);
  }
};

TDecodeurSon::TDecodeurSon() = default;
TDecodeurSon::~TDecodeurSon() = default;

int TDecodeurSon::Canaux() const { return e_ ? e_->canaux : 0; }
int TDecodeurSon::Frequence() const { return e_ ? e_->frequence : 0; }

bool TDecodeurSon::OuvreFichier(const std::string& nom) {
  InitialiseAV();
  // Replaces and closes the former input, even when the new one then fails to open.
  e_ = std::make_unique<Etat>();
  if (OuvreFichierAV(&e_->ic, nom, nullptr) < 0) {
    e_.reset();
    return false;
  }
  return Prepare();
}

bool TDecodeurSon::OuvreStream(TStream& stream) {
  InitialiseAV();
  e_ = std::make_unique<Etat>();
  e_->io = std::make_unique<TStreamIO>(stream);
  if (!e_->io->Context() || OuvreIOAV(&e_->ic, e_->io->Context(), nullptr) < 0) {
    e_.reset();
    return false;
  }
  return Prepare();
}

// Needs e_ with an opened ic. Each step runs only if the previous ones succeeded, and a single
// exit drops the whole state on failure.
bool TDecodeurSon::Prepare() {
  Etat& e = *e_;
  bool ok = avformat_find_stream_info(e.ic, nullptr) >= 0;
  const AVCodec* decodeur = nullptr;
  if (ok) {
    e.flux = av_find_best_stream(e.ic, AVMEDIA_TYPE_AUDIO, -1, -1, &decodeur, 0);
    ok = e.flux >= 0 && decodeur;
  }
  if (ok) {
    // The demuxer may then drop the packets of the other streams, such as video, instead of
    // handing them over.
    for (unsigned i = 0; i < e.ic->nb_streams; ++i)
      if (static_cast<int>(i) != e.flux) e.ic->streams[i]->discard = AVDISCARD_ALL;
    e.codec = avcodec_alloc_context3(decodeur);
    ok = e.codec && avcodec_parameters_to_context(e.codec, e.ic->streams[e.flux]->codecpar) >= 0 &&
         avcodec_open2(e.codec, decodeur, nullptr) >= 0;
  }
  if (ok) {
    e.frequence = e.codec->sample_rate;
    const int n = e.codec->ch_layout.nb_channels;
    ok = e.frequence > 0 && e.frequence <= FrequenceMax && n > 0 && e.codec->sample_fmt != AV_SAMPLE_FMT_NONE;
    if (ok) {
      // Mono stays mono, and a 6-channel sound is mixed down to 2 by the converter.
      e.canaux = std::min(n, 2);
      e.formatEntree = e.codec->sample_fmt;
      // Some inputs give only a channel count; the converter needs to know which channels they
      // are, so the usual layout for that count is assumed.
      if (e.codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) av_channel_layout_default(&e.dispositionEntree, n);
      else ok = av_channel_layout_copy(&e.dispositionEntree, &e.codec->ch_layout) >= 0;
    }
  }
  if (ok) {
    AVChannelLayout sortie{};
    av_channel_layout_default(&sortie, e.canaux);
    // The rate is the same on both sides: only the sample format and the channels are converted.
    ok = swr_alloc_set_opts2(&e.swr, &sortie, AV_SAMPLE_FMT_S16, e.frequence, &e.dispositionEntree, e.formatEntree,
                             e.frequence, 0, nullptr) >= 0 &&
         swr_init(e.swr) >= 0;
    av_channel_layout_uninit(&sortie);
  }
  if (ok) {
    e.paquet = av_packet_alloc();
    e.trame = av_frame_alloc();
    ok = e.paquet && e.trame;
  }
  if (!ok) e_.reset();
  return ok;
}

// Appends to sortie without clearing it. True means that a frame was consumed, even if it was
// skipped and added nothing, so the caller must go by the result and not by the size; false is
// final until another opening.
bool TDecodeurSon::Suivant(std::vector<int16_t>& sortie) {
  if (!e_ || e_->finDecodage) return false;
  Etat& e = *e_;
  // bounds the damaged packets skipped in a row before the rest counts as unreadable
  constexpr int ErreursMax = 64;
  for (;;) {
    const int r = avcodec_receive_frame(e.codec, e.trame);
    if (r >= 0) {
      // a frame that changes its format midway is not the stream the converter was made for: skipped
      const bool conforme = e.trame->sample_rate == e.frequence && e.trame->format == e.formatEntree &&
                            e.trame->ch_layout.nb_channels == e.dispositionEntree.nb_channels;
      const int n = e.trame->nb_samples;
      if (conforme && n > 0) {
        const int place = swr_get_out_samples(e.swr, n);
        if (place > 0) {
          const size_t debut = sortie.size();
          // Room for the upper bound, then cut to what was really produced: with 2 channels, place
          // 1056 and faits 1024, the vector grows by 2112 values and ends 2048 longer. A negative
          // faits counts as 0. The address is taken after the resize, which may move the data.
          sortie.resize(debut + static_cast<size_t>(place) * static_cast<size_t>(e.canaux));
          uint8_t* cible = reinterpret_cast<uint8_t*>(sortie.data() + debut);
          const int faits = swr_convert(e.swr, &cible, place, const_cast<const uint8_t**>(e.trame->extended_data), n);
          sortie.resize(debut + static_cast<size_t>(std::max(faits, 0)) * static_cast<size_t>(e.canaux));
        }
      }
      av_frame_unref(e.trame);
      e.erreursSuivies = 0;
      return true;
    }
    if (r == AVERROR_EOF || (r != AVERROR(EAGAIN))) {
      e.finDecodage = true;
      return false;
    }
    // the decoder wants input
    if (e.finLecture) {
      e.finDecodage = true;
      return false;
    }
    const int lu = av_read_frame(e.ic, e.paquet);
    if (lu < 0) {
      // end of file or an unreadable rest: what was decoded stands
      e.finLecture = true;
      // A null packet starts the draining: frames the decoder still holds come out in the next
      // turns, until it reports its end.
      avcodec_send_packet(e.codec, nullptr);
      continue;
    }
    if (e.paquet->stream_index == e.flux) {
      const int s = avcodec_send_packet(e.codec, e.paquet);
      // Up to 64 refused packets in a row are passed over; the 65th ends the reading and drains
      // the decoder.
      if (s < 0 && s != AVERROR(EAGAIN) && ++e.erreursSuivies > ErreursMax) {
        e.finLecture = true;
        avcodec_send_packet(e.codec, nullptr);
      }
    }
    // Reached for packets of other streams and refused ones too, so the packet is empty before the
    // next read.
    av_packet_unref(e.paquet);
  }
}

// Measured in bytes read, not in time: 250000 of 1000000 gives 0.25. An input of unknown size
// stays at 0 until the decoding ends, then gives 1.
double TDecodeurSon::Avance() const {
  if (!e_ || !e_->ic || !e_->ic->pb) return 0;
  if (e_->finDecodage) return 1;
  const int64_t taille = avio_size(e_->ic->pb);
  const int64_t position = avio_tell(e_->ic->pb);
  if (taille <= 0 || position < 0) return 0;
  return std::clamp(static_cast<double>(position) / static_cast<double>(taille), 0.0, 1.0);
}
