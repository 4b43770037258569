/*
 * Shows one frame of a video file at a time. SetActive opens the input and decodes a first
 * picture; Settimestamp and SeekFrame then go through Decode, which fills the bitmap and updates
 * the time. Times are kept in microseconds relative to the start of the input.
 */
#include "video/av/AVPreview.h"

#include <cmath>

#include "core/base/Services.h"
#include "platform/ffmpeg/BaseAV.h"

TAVPreview::TAVPreview() { InitialiseAV(); }

TAVPreview::~TAVPreview() { Ferme(); }

void TAVPreview::SetInputFile(const std::string& nom) {
  if (Active_ || ic_) Ferme();
  InputFile_ = nom;
}

void TAVPreview::SetActive(bool actif) {
  if (actif == Active_) return;
  if (!actif) {
    Ferme();
    return;
  }
  if (!Ouvre()) {
    // Ouvre can fail with the input already open; Ferme releases it.
    Ferme();
    return;
  }
  int k = decodeur_.IndexAt(FStartTime_ + Ftimestamp_);
  // Decode sets Active_ itself, once a picture has been converted.
  if (!Decode(k)) Ferme();
}

bool TAVPreview::Ouvre() {
  if (OuvreFichierAV(&ic_, InputFile_, nullptr) < 0) {
    ic_ = nullptr;
    return false;
  }
  if (avformat_find_stream_info(ic_, nullptr) < 0) return false;
  int flux = av_find_best_stream(ic_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  Duration_ = ic_->duration != AV_NOPTS_VALUE && ic_->duration > 0 ? static_cast<double>(ic_->duration) / AV_TIME_BASE
                                                                     : 0;
  if (flux < 0 || !decodeur_.Open(ic_, flux)) return false;
  VideoFrameRate_ = decodeur_.FrameRate();
  FStartTime_ = ic_->start_time != AV_NOPTS_VALUE ? ic_->start_time : 0;
  return true;
}

void TAVPreview::Ferme() {
  decodeur_.Close();
  avformat_close_input(&ic_);
  Active_ = false;
  Ftimestamp_ = 0;
}

bool TAVPreview::Decode(int k) {
  if (k < 0 || !decodeur_.Seek(k)) return false;
  const AVFrame* f = decodeur_.Frame();
  if (!decodeur_.Convertit(Bitmap_, 32, f->width, f->height, SWS_BICUBIC)) return false;
  VideoWidth_ = Bitmap_.Width;
  VideoHeight_ = Bitmap_.Height;
  int64_t t = decodeur_.FrameClockUs();
  // Stores the time of the frame found, which may differ from the one requested.
  if (t != AV_NOPTS_VALUE) Ftimestamp_ = t - FStartTime_;
  Active_ = true;
  return true;
}

void TAVPreview::Settimestamp(double x) {
  if (!Active_) return;
  // Written as a negation so that NaN is refused too; isfinite also stops minus infinity.
  if (!(x <= Duration_) || !std::isfinite(x)) {
    services().dialogues->AfficheErreur("timestamp can not be large than stream duration!");
    return;
  }
  auto t = static_cast<int64_t>(std::trunc(x * 1'000'000));
  if (t == Ftimestamp_) return;
  Decode(decodeur_.IndexAt(FStartTime_ + t));
}

bool TAVPreview::SeekFrame(int k) { return Active_ && Decode(k); }
