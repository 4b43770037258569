/*
 * Passes encoded packets from writers to a consumer through two bounded lists, one for video and
 * one for audio. LiveWritePacket converts the times and calls AddPacket, which waits for room,
 * queues a clone and then raises the handler; the consumer looks with GetFrame and gives back with
 * ReleasePkt. One mutex guards the lists, limits and flags. FCond wakes writers when room, a limit
 * or the active state changes, and sortie_ tells the destructor that no writer is waiting any
 * more.
 */
#include "video/av/LiveMuxer.h"

#include <algorithm>

TLiveMuxer::~TLiveMuxer() {
  std::unique_lock verrou(FMutex);
  // Keeps a SetActive(true) that gets the lock during the wait below from reopening the queue.
  detruit_ = true;
  FActive = false;
  FCond.notify_all();
  // The wait releases the mutex, which the writers need in order to wake and leave.
  sortie_.wait(verrou, [this] { return attente_ == 0; });
  Vide();
}

void TLiveMuxer::SetOnFrame(TOnPublishFrameEvent e) {
  std::lock_guard verrou(FMutex);
  FOnFrame = std::move(e);
}

int TLiveMuxer::MaxAudioPacket() const {
  std::lock_guard verrou(FMutex);
  return FMaxAudioPacket;
}

void TLiveMuxer::SetMaxAudioPacket(int n) {
  std::lock_guard verrou(FMutex);
  FMaxAudioPacket = n;
  FCond.notify_all();
}

int TLiveMuxer::MaxVideoPacket() const {
  std::lock_guard verrou(FMutex);
  return FMaxVideoPacket;
}

void TLiveMuxer::SetMaxVideoPacket(int n) {
  std::lock_guard verrou(FMutex);
  FMaxVideoPacket = n;
  FCond.notify_all();
}

bool TLiveMuxer::Active() const {
  std::lock_guard verrou(FMutex);
  return FActive;
}

void TLiveMuxer::SetActive(bool actif) {
  std::lock_guard verrou(FMutex);
  FActive = actif && !detruit_;
  FCond.notify_all();
}

void TLiveMuxer::AddPacket(bool video, const AVPacket* pkt) {
  if (!pkt) return;
  {
    std::unique_lock verrou(FMutex);
    auto& liste = video ? FH264PktList : FWavPktList;
    // The limit is read again at each test, so raising it frees a waiting writer. At 90 video
    // packets of 90 the writer waits; one release makes it 89 and it goes on.
    auto place = [&] { return static_cast<int>(liste.size()) < (video ? FMaxVideoPacket : FMaxAudioPacket); };
    if (!FActive) return;
    if (!place()) {
      ++attente_;
      FCond.wait(verrou, [&] { return !FActive || place(); });
      if (--attente_ == 0) sortie_.notify_all();
      // inactive (or being destroyed) meanwhile: the packet is dropped
      if (!FActive) return;
    }
    AVPacket* copie = av_packet_clone(pkt);
    if (!copie) return;
    liste.push_back(copie);
  }
  // outside the lock: a handler may read or release packets
  DoFrame(video, pkt);
}

void TLiveMuxer::DoFrame(bool video, const AVPacket* pkt) {
  TOnPublishFrameEvent e;
  {
    std::lock_guard verrou(FMutex);
    // Copied so that the handler runs without the lock: the mutex is not recursive, and a handler
    // calling back into the queue would block.
    e = FOnFrame;
  }
  if (e) e(this, video, pkt);
}

bool TLiveMuxer::GetFrame(bool video, AVPacket*& pkt, const uint8_t*& frameBuffer, int& frameSize, int64_t& pts,
                          int64_t& duration) {
  std::lock_guard verrou(FMutex);
  auto& liste = video ? FH264PktList : FWavPktList;
  if (liste.empty()) {
    pkt = nullptr;
    return false;
  }
  // The queue still owns this packet: the pointer and its data hold only until ReleasePkt or
  // Clear.
  pkt = liste.front();
  // A 10-byte video packet gives 6 bytes from offset 4; a 3-byte one gives size 0, never a
  // negative size.
  int saut = video ? std::min(4, std::max(pkt->size, 0)) : 0;
  frameBuffer = pkt->data ? pkt->data + saut : nullptr;
  frameSize = pkt->size - saut;
  pts = pkt->pts;
  duration = pkt->duration;
  return true;
}

void TLiveMuxer::ReleasePkt(bool video, AVPacket* pkt) {
  std::lock_guard verrou(FMutex);
  auto& liste = video ? FH264PktList : FWavPktList;
  // A pointer that is not in the list is ignored, so nothing is freed for it.
  auto it = std::find(liste.begin(), liste.end(), pkt);
  if (it == liste.end()) return;
  liste.erase(it);
  av_packet_free(&pkt);
  FCond.notify_all();
}

void TLiveMuxer::Clear() {
  std::lock_guard verrou(FMutex);
  Vide();
  FCond.notify_all();
}

// Takes no lock itself: the caller must hold FMutex.
void TLiveMuxer::Vide() {
  for (auto* liste : {&FH264PktList, &FWavPktList}) {
    for (AVPacket* p : *liste) av_packet_free(&p);
    liste->clear();
  }
}

int TLiveMuxer::Count(bool video) const {
  std::lock_guard verrou(FMutex);
  return static_cast<int>((video ? FH264PktList : FWavPktList).size());
}

bool TLiveMuxer::WaitRelease() const {
  std::lock_guard verrou(FMutex);
  return attente_ > 0;
}

TLiveMuxer& LiveMuxer() {
  static TLiveMuxer muxer;
  return muxer;
}

int LiveWritePacket(TLiveMuxer& muxer, const AVStream* st, const AVPacket* pkt) {
  if (!st || !pkt) return 0;
  AVMediaType type = st->codecpar->codec_type;
  if (type != AVMEDIA_TYPE_VIDEO && type != AVMEDIA_TYPE_AUDIO) return 0;
  // The times are changed on a clone, leaving the caller's packet alone; AddPacket queues its own
  // clone, so this one is freed here.
  AVPacket* p = av_packet_clone(pkt);
  if (!p) return AVERROR(ENOMEM);
  // Unset times stay unset. At a time base of 1/90000, 1 tick is 11.1 microseconds and becomes 11.
  auto us = [&](int64_t v) {
    return v == AV_NOPTS_VALUE ? v
                               : av_rescale_q_rnd(v, st->time_base, AV_TIME_BASE_Q,
                                                  static_cast<AVRounding>(AV_ROUND_ZERO | AV_ROUND_PASS_MINMAX));
  };
  p->pts = us(p->pts);
  p->dts = us(p->dts);
  p->duration = us(p->duration);
  p->time_base = AV_TIME_BASE_Q;
  muxer.AddPacket(type == AVMEDIA_TYPE_VIDEO, p);
  av_packet_free(&p);
  return 0;
}
