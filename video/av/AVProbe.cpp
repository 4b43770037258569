/*
 * Opens a media file or a caller's stream, records the properties of its best video and audio
 * streams, and decodes frames on request. SetActive leads to Ouvre, which fills the description
 * and, when the video decoder opens, shows a first frame. SetTimeStamp, SeekFrame and NextFrame
 * move the shared decoder, then Montre converts its current frame and corrects the time stamp.
 * File name, stream, format, deadline and thumbnail size must be set before activation to count
 * for that opening.
 */
#include "video/av/AVProbe.h"

#include <cmath>
#include <limits>

extern "C" {
#include <libavutil/time.h>
}

#include "platform/ffmpeg/BaseAV.h"
#include "platform/ffmpeg/StreamIO.h"
#include "video/av/CmdUtils.h"

namespace {
// Keeps the low 32 bits instead of clamping: 5000000000 becomes 705032704.
int Bas32(int64_t v) { return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }
}  // namespace

// For a 160x120 box, 1920x1080 gives 160x90 and 1080x1920 gives 67x120, fractions being cut. The
// products are 64-bit to avoid overflow.
void AjusteTaille(int W, int H, int& w, int& h) {
  if (W <= 0 || H <= 0) return;
  if (H < W) h = static_cast<int>(static_cast<int64_t>(H) * w / W);
  else w = static_cast<int>(static_cast<int64_t>(W) * h / H);
}

TAVProbe::TAVProbe() { InitialiseAV(); }

TAVProbe::~TAVProbe() { Ferme(); }

void TAVProbe::SetDeadline(int64_t limite) {
  // Ouvre passes this object's address to the opening call, so it is created once and later calls
  // change the limit in place.
  if (!delai_) delai_ = std::make_unique<TDelaiAV>();
  delai_->limite = limite;
}

void TAVProbe::SetActive(bool actif) {
  // Asking for the current state does nothing; a new file name takes effect after switching off
  // and on again.
  if (actif == Active_) return;
  Eof_ = false;
  if (actif) Ouvre();
  else Ferme();
}

void TAVProbe::Ouvre() {
  const AVInputFormat* forme = nullptr;
  std::string nomForme = InputFormat_;
  // A name made of blanks ends up empty, and the format is then left to FFmpeg's detection.
  nomForme.erase(0, nomForme.find_first_not_of(" \t"));
  nomForme.erase(nomForme.find_last_not_of(" \t") + 1);
  if (!nomForme.empty()) forme = av_find_input_format(nomForme.c_str());
  int r;
  if (Stream_) {
    io_ = std::make_unique<TStreamIO>(*Stream_);
    if (!io_->Context()) {
      io_.reset();
      return;
    }
    r = OuvreIOAV(&Handle_, io_->Context(), forme, delai_.get());
  } else {
    r = OuvreFichierAV(&Handle_, FileName_, forme, delai_.get());
  }
  if (r < 0) {
    Handle_ = nullptr;
    io_.reset();
    return;
  }
  Format_ = Handle_->iformat ? Handle_->iformat->name : "";
  AVDictionary** options = StreamInfoOptions(Handle_, nullptr);
  r = avformat_find_stream_info(Handle_, options);
  // The option array and each dictionary in it belong to this method and are released before the
  // result is tested.
  for (unsigned i = 0; options && i < Handle_->nb_streams; ++i) av_dict_free(&options[i]);
  av_freep(&options);
  if (r < 0) {
    Ferme();
    return;
  }
  try {
    HasVideo_ = HasAudio_ = false;
    videoStream_ = av_find_best_stream(Handle_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    StreamCount_ = static_cast<int>(Handle_->nb_streams);
    if (videoStream_ >= 0) {
      HasVideo_ = true;
      DecrisFlux(videoStream_);
    }
    // Naming the video stream as related makes FFmpeg prefer audio from the same program.
    int audio = av_find_best_stream(Handle_, AVMEDIA_TYPE_AUDIO, -1, videoStream_, nullptr, 0);
    if (audio >= 0) {
      HasAudio_ = true;
      DecrisFlux(audio);
    }
  } catch (...) {
    // The input is closed before the exception goes on, so the probe stays inactive and can be
    // opened again.
    Ferme();
    throw;
  }
  StartTime_ = Handle_->start_time != AV_NOPTS_VALUE ? Handle_->start_time : 0;
  int64_t duree = Handle_->duration != AV_NOPTS_VALUE && Handle_->duration > 0 ? Handle_->duration : 0;
  Duration_ = static_cast<double>(duree) / AV_TIME_BASE;
  EndTime_ = StartTime_ + duree;
  // Set before the decoder is tried: a file with audio alone is active too, without a picture.
  Active_ = true;
  if (HasVideo_ && decodeur_.Open(Handle_, videoStream_)) {
    // A thumbnail side of zero or less falls back to the coded size.
    RealWidth_ = ThumbnailWidth_ > 0 ? ThumbnailWidth_ : VideoWidth_;
    RealHeight_ = ThumbnailHeight_ > 0 ? ThumbnailHeight_ : VideoHeight_;
    int k = decodeur_.IndexAt(StartTime_ + TimeStamp_);
    if (k >= 0 && decodeur_.Seek(k)) Montre();
  }
}

// Opens the codec just to prove that it is usable and frees it at once; frames come from
// decodeur_.
void TAVProbe::DecrisFlux(int index) {
  AVStream* st = Handle_->streams[index];
  const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
  if (!codec)
    throw EAVError("Unsupported codec(id=" + std::to_string(st->codecpar->codec_id) + ") for input stream " +
                   std::to_string(index));
  AVCodecContext* ctx = avcodec_alloc_context3(codec);
  if (!ctx || avcodec_parameters_to_context(ctx, st->codecpar) < 0 || avcodec_open2(ctx, codec, nullptr) < 0) {
    avcodec_free_context(&ctx);
    throw EAVError("Error while opening codec for input stream " + std::to_string(index));
  }
  if (st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
    VideoEncoderName_ = codec->name;
    VideoWidth_ = st->codecpar->width;
    VideoHeight_ = st->codecpar->height;
    VideoBitrate_ = Bas32(st->codecpar->bit_rate);
    VideoFrameRate_ = CadenceFlux(st);
  } else {
    AudioEncoderName_ = codec->name;
    SampleRate_ = st->codecpar->sample_rate;
    Channels_ = st->codecpar->ch_layout.nb_channels;
    BytePerSample_ = av_get_bytes_per_sample(static_cast<AVSampleFormat>(st->codecpar->format));
    int bits = av_get_bits_per_sample(st->codecpar->codec_id);
    // Where the codec has a fixed sample size the rate is computed: 44100 Hz, 2 channels and 16
    // bits give 1411200. Otherwise the stream's declared rate is used.
    AudioBitrate_ = bits != 0 ? Bas32(static_cast<int64_t>(SampleRate_) * Channels_ * bits)
                              : Bas32(st->codecpar->bit_rate);
  }
  avcodec_free_context(&ctx);
}

void TAVProbe::Ferme() {
  decodeur_.Close();
  avformat_close_input(&Handle_);
  // The I/O object goes last, because the format context may use it until it is closed.
  io_.reset();
  videoStream_ = -1;
  Active_ = false;
}

void TAVProbe::Montre() {
  const AVFrame* f = decodeur_.Frame();
  if (!f) return;
  int w = RealWidth_, h = RealHeight_;
  AjusteTaille(f->width, f->height, w, h);
  // Very flat pictures can round to zero: 4000x10 in a box 160 wide gives a height of 0. The
  // frame's own size is used then.
  if (w <= 0 || h <= 0) {
    w = f->width;
    h = f->height;
  }
  decodeur_.Convertit(Bitmap_, 24, w, h, SWS_BILINEAR);
  int64_t t = decodeur_.FrameClockUs();
  if (t != AV_NOPTS_VALUE) TimeStamp_ = t - StartTime_;
}

void TAVProbe::SetTimeStamp(int64_t t) {
  if (t < 0 || t > EndTime_) return;
  TimeStamp_ = t;
  // On a closed probe an accepted time is just stored, and the next Ouvre seeks to it.
  if (!Active_ || !decodeur_.IsOpen()) return;
  int k = decodeur_.IndexAt(StartTime_ + t);
  if (k >= 0 && decodeur_.Seek(k)) Montre();
}

bool TAVProbe::SeekFrame(int k) {
  if (!Active_ || !decodeur_.Seek(k)) return false;
  Eof_ = false;
  Montre();
  return true;
}

// Past the last frame, sets Eof_ and moves the time stamp to the duration; the last picture stays.
// Without a decoder a single call reads the whole input.
void TAVProbe::NextFrame() {
  if (!Active_) return;
  bool image = false;
  if (decodeur_.IsOpen()) {
    image = decodeur_.Next();
  } else if (Handle_) {
    // no decoder: the packets are read to the end all the same
    AVPacket* p = av_packet_alloc();
    while (p) {
      int r = av_read_frame(Handle_, p);
      if (r == AVERROR(EAGAIN)) continue;
      av_packet_unref(p);
      if (r < 0) break;
    }
    av_packet_free(&p);
  }
  if (image) {
    Montre();
    return;
  }
  Eof_ = true;
  TimeStamp_ = static_cast<int64_t>(Duration_ * AV_TIME_BASE);
}

int TAVProbe::ChapterCount() const { return Handle_ ? static_cast<int>(Handle_->nb_chapters) : 0; }

void TAVProbe::VerifieChapitre(int index) const {
  if (index < 0 || index >= ChapterCount()) throw EAVError("Index out of range");
}

// Chapter times are converted from the chapter's own time base to microseconds: 5000 in units of
// 1/1000 s gives 5000000.
int64_t TAVProbe::GetChapterStart(int index) const {
  if (!Active_) return 0;
  VerifieChapitre(index);
  const AVChapter* c = Handle_->chapters[index];
  return av_rescale_q_rnd(c->start, c->time_base, AV_TIME_BASE_Q, AV_ROUND_NEAR_INF);
}

int64_t TAVProbe::GetChapterEnd(int index) const {
  if (!Active_) return 0;
  VerifieChapitre(index);
  const AVChapter* c = Handle_->chapters[index];
  return av_rescale_q_rnd(c->end, c->time_base, AV_TIME_BASE_Q, AV_ROUND_NEAR_INF);
}

// The title is built from the position, index 0 giving "track 1"; the chapter's metadata is not
// consulted.
std::string TAVProbe::GetChapterTitle(int index) const {
  if (!Active_) return "";
  VerifieChapitre(index);
  return "track " + std::to_string(index + 1);
}
