#pragma once
// TAVProbe: opens a media file, describes its best video and audio streams, gives any frame of the video exactly
// (by its index or by a time in microseconds) and the frames one after another, as BGR24 pictures, optionally
// fitted into a thumbnail box.
#include <cstdint>
#include <memory>
#include <string>

#include "video/av/DecodeurImages.h"
#include "video/av/ImageAV.h"

class TStream;
class TStreamIO;
struct TDelaiAV;

class TAVProbe {
public:
  TAVProbe();
  ~TAVProbe();
  TAVProbe(const TAVProbe&) = delete;
  TAVProbe& operator=(const TAVProbe&) = delete;

  const std::string& FileName() const { return FileName_; }
  void SetFileName(const std::string& nom) { FileName_ = nom; }
  // Read instead of FileName when set: a stream object of the caller, which must outlive the opening.
  void SetStream(TStream* stream) { Stream_ = stream; }
  const std::string& InputFormat() const { return InputFormat_; }
  void SetInputFormat(const std::string& f) { InputFormat_ = f; }
  // A bound on the time of each FFmpeg call on the input (microseconds of av_gettime_relative; 0: none).
  void SetDeadline(int64_t limite);

  bool Active() const { return Active_; }
  // Opening failures leave it false without message; an unsupported codec throws EAVError.
  void SetActive(bool actif);

  const std::string& Format() const { return Format_; }
  AVFormatContext* Handle() const { return Handle_; }
  int StreamCount() const { return StreamCount_; }
  bool HasVideo() const { return HasVideo_; }
  bool HasAudio() const { return HasAudio_; }
  const std::string& VideoEncoderName() const { return VideoEncoderName_; }
  int VideoWidth() const { return VideoWidth_; }
  int VideoHeight() const { return VideoHeight_; }
  int VideoBitrate() const { return VideoBitrate_; }
  // r_frame_rate, else avg_frame_rate; 0 when the stream gives neither
  double VideoFrameRate() const { return VideoFrameRate_; }
  const std::string& AudioEncoderName() const { return AudioEncoderName_; }
  int SampleRate() const { return SampleRate_; }
  int Channels() const { return Channels_; }
  int BytePerSample() const { return BytePerSample_; }
  int AudioBitrate() const { return AudioBitrate_; }
  double Duration() const { return Duration_; }
  int64_t StartTime() const { return StartTime_; }
  int64_t EndTime() const { return EndTime_; }

  // Microseconds from StartTime of the last decoded frame.
  int64_t TimeStamp() const { return TimeStamp_; }
  // Ignored outside 0..EndTime; otherwise decodes the frame shown at that time.
  void SetTimeStamp(int64_t t);
  bool Eof() const { return Eof_; }
  int ThumbnailWidth() const { return ThumbnailWidth_; }
  int ThumbnailHeight() const { return ThumbnailHeight_; }
  void SetThumbnailWidth(int w) { ThumbnailWidth_ = w; }
  void SetThumbnailHeight(int h) { ThumbnailHeight_ = h; }
  const TImageAV& Bitmap() const { return Bitmap_; }

  // Frames of the video stream, their times (microseconds from the first frame) and the index of the last
  // decoded one (-1 before any).
  int FrameCount() const { return decodeur_.FrameCount(); }
  int64_t FrameTime(int k) const { return decodeur_.FrameTime(k); }
  int FrameIndex() const { return decodeur_.Index(); }
  // Decodes frame k; false when it is out of range or could not be decoded (the picture is then unchanged).
  bool SeekFrame(int k);

  void NextFrame();

  int ChapterCount() const;
  int64_t GetChapterStart(int index) const;
  int64_t GetChapterEnd(int index) const;
  std::string GetChapterTitle(int index) const;

private:
  std::string FileName_, InputFormat_, Format_;
  TStream* Stream_ = nullptr;
  std::unique_ptr<TStreamIO> io_;
  std::unique_ptr<TDelaiAV> delai_;
  bool Active_ = false;
  AVFormatContext* Handle_ = nullptr;
  int StreamCount_ = 0;
  bool HasVideo_ = false, HasAudio_ = false;
  std::string VideoEncoderName_, AudioEncoderName_;
  int VideoWidth_ = 0, VideoHeight_ = 0, VideoBitrate_ = 0;
  double VideoFrameRate_ = 0;
  int SampleRate_ = 0, Channels_ = 0, BytePerSample_ = 0, AudioBitrate_ = 0;
  double Duration_ = 0;
  int64_t StartTime_ = 0, EndTime_ = 0, TimeStamp_ = 0;
  bool Eof_ = false;
  int ThumbnailWidth_ = 0, ThumbnailHeight_ = 0;
  int RealWidth_ = 0, RealHeight_ = 0;
  TImageAV Bitmap_;
  int videoStream_ = -1;
  TFrameDecoder decodeur_;

  void Ouvre();
  void Ferme();
  void DecrisFlux(int index);
  void Montre();
  void VerifieChapitre(int index) const;
};

// Fits the coded size (W, H) into the box (w, h), integer arithmetic: a landscape picture keeps the box's width,
// a portrait or square one its height.
void AjusteTaille(int W, int H, int& w, int& h);
