#pragma once
// The "live" output: encoded packets queued for a consumer of the same process, at most 90 video and 900 audio
// packets before the writer waits, so that a slow consumer throttles the encoder instead of memory growing.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

extern "C" {
#include <libavcodec/packet.h>
#include <libavformat/avformat.h>
}

class TLiveMuxer;
// Raised for every queued packet, on the writer's thread, outside the queue's lock.
using TOnPublishFrameEvent = std::function<void(TLiveMuxer* sender, bool video, const AVPacket* frame)>;

class TLiveMuxer {
public:
  TLiveMuxer() = default;
  // Stops queuing, wakes the waiting writers and lets them leave before the packets are freed.
  virtual ~TLiveMuxer();
  TLiveMuxer(const TLiveMuxer&) = delete;
  TLiveMuxer& operator=(const TLiveMuxer&) = delete;

  void SetOnFrame(TOnPublishFrameEvent e);
  int MaxAudioPacket() const;
  void SetMaxAudioPacket(int n);
  int MaxVideoPacket() const;
  void SetMaxVideoPacket(int n);
  bool Active() const;
  // False drops the packets written and wakes a waiting writer.
  void SetActive(bool actif);

  // Queues a copy of the packet (times in microseconds); waits while the list is full.
  void AddPacket(bool video, const AVPacket* pkt);
  // The oldest packet of the list, left queued; false (and the outputs unchanged) when the list is empty. A video
  // packet's first 4 bytes are skipped.
  bool GetFrame(bool video, AVPacket*& pkt, const uint8_t*& frameBuffer, int& frameSize, int64_t& pts,
                int64_t& duration);
  // Removes and frees a packet given by GetFrame, and wakes a waiting writer.
  void ReleasePkt(bool video, AVPacket* pkt);
  void Clear();

  int Count(bool video) const;
  bool WaitRelease() const;

protected:
  virtual void DoFrame(bool video, const AVPacket* pkt);

private:
  mutable std::mutex FMutex;
  std::condition_variable FCond;
  std::condition_variable sortie_;
  std::deque<AVPacket*> FH264PktList, FWavPktList;
  TOnPublishFrameEvent FOnFrame;
  int FMaxAudioPacket = 900;
  int FMaxVideoPacket = 90;
  bool FActive = true;
  bool detruit_ = false;
  int attente_ = 0;  // writers waiting for room
  void Vide();
};

// The process-wide queue of the "live" output.
TLiveMuxer& LiveMuxer();

// The packet sink of the "live" output: a packet of a video or audio stream goes to the queue with its pts and
// duration in microseconds (truncated); others are ignored. Answers 0.
int LiveWritePacket(TLiveMuxer& muxer, const AVStream* st, const AVPacket* pkt);
