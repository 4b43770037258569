/*
 * Feeds a 24-bit picture held in memory to FFmpeg as an endless raw video. Ouvre builds an input
 * context whose reads call Lit, and Lit serves the current picture again and again, while Modifie
 * may change it between reads. The lock covers changes and the copy Lit takes. This object must
 * outlive the input, which reads through its I/O context.
 */
#include "video/av/BitmapSource.h"

#include <algorithm>
#include <cstring>
#include <string>

extern "C" {
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include "platform/ffmpeg/BaseAV.h"

TBitmapSource::TBitmapSource(const TImageAV& image) : image_(image) {}

TBitmapSource::~TBitmapSource() {
  if (contexte_) {
    // Freed through the context, since FFmpeg may have replaced the buffer first given to it.
    av_freep(&contexte_->buffer);
    avio_context_free(&contexte_);
  }
}

bool TBitmapSource::Modifie(const std::function<void(TImageAV&)>& change) {
  std::lock_guard v(verrou_);
  TImageAV avant = image_;
  change(image_);
  // Size and depth were announced when the input was opened, so a change that alters them is
  // undone.
  if (image_.Width != avant.Width || image_.Height != avant.Height || image_.BitCount != avant.BitCount ||
      image_.Pixels.size() != avant.Pixels.size()) {
    image_ = std::move(avant);
    return false;
  }
  return true;
}

int TBitmapSource::Lit(void* opaque, uint8_t* buffer, int n) {
  auto* s = static_cast<TBitmapSource*>(opaque);
  // A new copy is taken at picture boundaries, so a change made halfway shows from the next frame.
  if (s->lu_ >= s->copie_.size()) {
    std::lock_guard v(s->verrou_);
    s->copie_ = s->image_.Pixels;
    s->lu_ = 0;
  }
  if (s->copie_.empty()) return AVERROR_EOF;
  size_t k = std::min(static_cast<size_t>(n), s->copie_.size() - s->lu_);
  std::memcpy(buffer, s->copie_.data() + s->lu_, k);
  s->lu_ += k;
  return static_cast<int>(k);
}

int TBitmapSource::Ouvre(AVFormatContext** ic) {
  InitialiseAV();
  *ic = nullptr;
  if (image_.BitCount != 24 || image_.Width <= 0 || image_.Height <= 0) return AVERROR(EINVAL);
  if (!contexte_) {
    // one frame per buffer: each read takes a whole picture
    int taille = static_cast<int>(std::min<size_t>(image_.Pixels.size(), 1 << 24));
    auto* tampon = static_cast<unsigned char*>(av_malloc(static_cast<size_t>(taille)));
    if (!tampon) return AVERROR(ENOMEM);
    contexte_ = avio_alloc_context(tampon, taille, 0, this, Lit, nullptr, nullptr);
    if (!contexte_) {
      av_free(tampon);
      return AVERROR(ENOMEM);
    }
  }
  AVDictionary* options = nullptr;
  std::string taille = std::to_string(image_.Width) + "x" + std::to_string(image_.Height);
  av_dict_set(&options, "video_size", taille.c_str(), 0);
  av_dict_set(&options, "pixel_format", "bgr24", 0);
  av_dict_set(&options, "framerate", "ntsc", 0);
  *ic = avformat_alloc_context();
  if (!*ic) {
    av_dict_free(&options);
    return AVERROR(ENOMEM);
  }
  (*ic)->pb = contexte_;
  (*ic)->flags |= AVFMT_FLAG_CUSTOM_IO;
  av_dict_set(&options, "protocol_whitelist", "none", 0);
  int r = avformat_open_input(ic, "", av_find_input_format("rawvideo"), &options);
  av_dict_free(&options);
  return r;
}
