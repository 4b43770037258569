/*
 * Puts a second FFmpeg I/O context in front of a local file, with a buffer of one full block.
 * Reads on the outer context reach Read through a callback, and Read loops on the wrapped input
 * until the block is full; seeks and size queries are forwarded. The callbacks hold the object's
 * address, so the object must outlive all use of its context.
 */
#include "video/av/BufferIO.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include "platform/ffmpeg/BaseAV.h"

TBufferIO::TBufferIO(const std::string& url) {
  InitialiseAV();
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  int r = avio_open2(&interne_, url.c_str(), AVIO_FLAG_READ, nullptr, &options);
  av_dict_free(&options);
  if (r < 0) {
    interne_ = nullptr;
    return;
  }
  auto* tampon = static_cast<unsigned char*>(av_malloc(TailleBloc));
  if (!tampon) return;
  contexte_ = avio_alloc_context(
      tampon, TailleBloc, 0, this,
      [](void* o, uint8_t* b, int n) {
        // Read answers 0 at the end, but an FFmpeg read callback has to say AVERROR_EOF.
        int k = static_cast<TBufferIO*>(o)->Read(b, n);
        return k < 0 ? AVERROR(EIO) : k == 0 ? AVERROR_EOF : k;
      },
      nullptr,
      [](void* o, int64_t p, int w) {
        if (w & AVSEEK_SIZE) return avio_size(static_cast<TBufferIO*>(o)->interne_);
        return static_cast<TBufferIO*>(o)->Seek(p, w & ~AVSEEK_FORCE);
      });
  if (!contexte_) av_free(tampon);
  else contexte_->max_packet_size = TailleBloc;
}

TBufferIO::~TBufferIO() {
  if (contexte_) {
    // Freed through the context, since FFmpeg may have replaced the buffer first given;
    // avio_context_free leaves it allocated.
    av_freep(&contexte_->buffer);
    avio_context_free(&contexte_);
  }
  // closing closes the wrapped input too
  avio_closep(&interne_);
}

int TBufferIO::Read(uint8_t* buffer, int n) {
  if (!interne_ || n <= 0) return n < 0 ? -1 : 0;
  int lus = 0;
  // With 100,000 bytes in the file, block-sized calls give 65,536, then 34,464, then 0.
  while (lus < n) {
    ++lectures_;
    int k = avio_read(interne_, buffer + lus, n - lus);
    // the end of the wrapped input, reported as 0 or as FFmpeg's end code, ends the block early
    if (k == 0 || k == AVERROR_EOF) break;
    if (k < 0) return -1;
    lus += k;
  }
  return lus;
}

int64_t TBufferIO::Seek(int64_t position, int whence) {
  if (!interne_) return AVERROR(EIO);
  return avio_seek(interne_, position, whence);
}
