#pragma once
// The decoding shared by TAVProbe and TAVPreview: one video stream of an open input, its frame index (the
// presentation time of every frame, found by one demux-only pass that decodes nothing), frame-exact seeking
// (back to a key frame, then forward to the frame asked), decoding in order with the decoder drained at the end,
// and the conversion of the decoded picture.
#include <cstdint>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include "video/av/ImageAV.h"

class TFrameDecoder {
public:
  TFrameDecoder();
  ~TFrameDecoder();
  TFrameDecoder(const TFrameDecoder&) = delete;
  TFrameDecoder& operator=(const TFrameDecoder&) = delete;

  // Opens the decoder of stream `index` of ic, builds the frame index and goes back to the start. False when the
  // decoder cannot be found or opened or the input cannot go back to its start.
  bool Open(AVFormatContext* ic, int index);
  void Close();
  bool IsOpen() const { return ctx_ != nullptr; }

  int FrameCount() const { return static_cast<int>(temps_.size()); }
  // Microseconds from the first frame; -1 out of range.
  int64_t FrameTime(int k) const;
  // Microseconds on the input's clock (its start time included); -1 out of range.
  int64_t FrameClock(int k) const;
  // The frame shown at t (microseconds on the input's clock): the last one whose time is at most t plus half a
  // frame, the first one before it; -1 without frames.
  int IndexAt(int64_t t) const;
  // The stream's base frame rate (r_frame_rate, else avg_frame_rate); 0 when it has none.
  double FrameRate() const { return cadence_; }

  // The next frame in order; false at the end (Eof) or on a read that cannot go on.
  bool Next();
  // Frame k, exactly; false when no picture could be decoded. Frames asked in order cost one decode each.
  bool Seek(int k);
  bool Eof() const { return eof_; }
  // The decoded picture and its index (-1 before any).
  const AVFrame* Frame() const { return index_ >= 0 ? frame_ : nullptr; }
  int Index() const { return index_; }
  // Time of the decoded picture, microseconds on the input's clock (AV_NOPTS_VALUE when it has none).
  int64_t FrameClockUs() const;

  // The decoded picture scaled into (largeur, hauteur) as BGR24 (24 bits) or BGRA (32 bits).
  bool Convertit(TImageAV& image, int bits, int largeur, int hauteur, int flagsScaler);

private:
  AVFormatContext* ic_ = nullptr;
  int flux_ = -1;
  AVRational base_{1, 1};
  AVCodecContext* ctx_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* pkt_ = nullptr;
  SwsContext* sws_ = nullptr;
  struct Echelle {
    int l = 0, h = 0, format = -1, L = 0, H = 0, sortie = -1, flags = 0;
    bool operator==(const Echelle&) const = default;
  } echelle_;
  std::vector<int64_t> temps_;  // sorted presentation times, stream time base
  struct Cle {
    int64_t pts;  // presentation time of the key frame
    int64_t dts;  // its decoding time (pts when it has none)
  };
  std::vector<Cle> cles_;  // sorted by pts
  int64_t premierDts_ = AV_NOPTS_VALUE;
  double cadence_ = 0;
  int64_t demiImage_ = 0;  // half a frame, stream time base
  int index_ = -1;
  bool eof_ = false;
  bool vidange_ = false;

  void Indexe();
  bool RetourDebut();
  bool CherchePosition(int64_t cible);
  void Repart();
  int IndexDeTemps(int64_t t) const;
};

// r_frame_rate, else avg_frame_rate; 0 when the stream gives neither (never infinite nor NaN).
double CadenceFlux(const AVStream* flux);

// The display matrix's clockwise angle as quarter turns: 90 -> 1, 180 -> 2, 270 -> -1, else 0. The "rotate" tag
// when the stream has no matrix.
int RotationFlux(const AVStream* flux);
