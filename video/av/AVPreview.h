#pragma once
// TAVPreview's decoder: opens a video file and decodes the frame shown at a time in seconds (or by its index)
// into a BGRA picture. The painting widget over it belongs to the video window.
#include <cstdint>
#include <string>

#include "video/av/DecodeurImages.h"
#include "video/av/ImageAV.h"

class TAVPreview {
public:
  TAVPreview();
  ~TAVPreview();
  TAVPreview(const TAVPreview&) = delete;
  TAVPreview& operator=(const TAVPreview&) = delete;

  const std::string& InputFile() const { return InputFile_; }
  // Closes an open file; the preview is then inactive.
  void SetInputFile(const std::string& nom);
  // Seconds from the start of the input, of the frame shown.
  double timestamp() const { return static_cast<double>(Ftimestamp_) / 1'000'000; }
  // Beyond Duration: the message "timestamp can not be large than stream duration!" and nothing changes.
  void Settimestamp(double x);
  bool Active() const { return Active_; }
  // True opens and decodes the frame at the time stamp; it stays false when the opening fails.
  void SetActive(bool actif);
  double Duration() const { return Duration_; }
  int VideoWidth() const { return VideoWidth_; }
  int VideoHeight() const { return VideoHeight_; }
  // r_frame_rate, else avg_frame_rate; 0 when the stream gives neither
  double VideoFrameRate() const { return VideoFrameRate_; }
  const TImageAV& Bitmap() const { return Bitmap_; }

  int FrameCount() const { return decodeur_.FrameCount(); }
  int64_t FrameTime(int k) const { return decodeur_.FrameTime(k); }
  int FrameIndex() const { return decodeur_.Index(); }
  bool SeekFrame(int k);

private:
  std::string InputFile_;
  int64_t Ftimestamp_ = 0;
  int64_t FStartTime_ = 0;
  bool Active_ = false;
  double Duration_ = 0;
  int VideoWidth_ = 0, VideoHeight_ = 0;
  double VideoFrameRate_ = 0;
  TImageAV Bitmap_;
  AVFormatContext* ic_ = nullptr;
  TFrameDecoder decodeur_;

  bool Ouvre();
  void Ferme();
  bool Decode(int k);
};
