/*
 * Carries FFmpeg's I/O calls to streams held in memory or behind a file descriptor. FFmpeg works
 * through its own buffer and calls back with an opaque pointer, which leads to the TStreamIO and
 * from there to the caller's stream. Streams answer a negative value on error and 0 at the end of
 * reading; the callbacks turn these into FFmpeg's error codes. The stream must outlive its
 * TStreamIO, whose destructor may still write to it.
 */
#include "platform/ffmpeg/StreamIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

extern "C" {
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include "platform/ffmpeg/BaseAV.h"

int64_t TMemoryStream::Read(uint8_t* buffer, int64_t n) {
  if (n < 0) return -1;
  int64_t reste = Size() - position_;
  // Seek may leave the position past the end: with 10 bytes and position 15, reste is -5, k
  // becomes 0 and the position stays.
  int64_t k = std::clamp<int64_t>(reste, 0, n);
  if (k > 0) std::memcpy(buffer, octets_.data() + position_, static_cast<size_t>(k));
  position_ += k;
  return k;
}

int64_t TMemoryStream::Write(const uint8_t* buffer, int64_t n) {
  if (n < 0) return -1;
  // Writing past the end fills the gap with zeros: 4 bytes at position 15 of a 10-byte stream make
  // it 19 long.
  if (position_ + n > Size()) octets_.resize(static_cast<size_t>(position_ + n));
  if (n > 0) std::memcpy(octets_.data() + position_, buffer, static_cast<size_t>(n));
  position_ += n;
  return n;
}

int64_t TMemoryStream::Seek(int64_t position, int whence) {
  int64_t base = 0;
  if (whence == SEEK_CUR) base = position_;
  else if (whence == SEEK_END) base = Size();
  else if (whence != SEEK_SET) return -1;
  // The overflow test comes before the sum, since signed overflow is undefined.
  if ((position > 0 && base > std::numeric_limits<int64_t>::max() - position) || base + position < 0) return -1;
  position_ = base + position;
  return position_;
}

TFileStream::TFileStream(const std::string& nomFichier, bool ecriture) {
  fd_ = ecriture ? ::open(nomFichier.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)
                 : ::open(nomFichier.c_str(), O_RDONLY | O_CLOEXEC);
}

TFileStream::~TFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

int64_t TFileStream::Read(uint8_t* buffer, int64_t n) {
  if (fd_ < 0 || n < 0) return -1;
  ssize_t k;
  do k = ::read(fd_, buffer, static_cast<size_t>(n));
  while (k < 0 && errno == EINTR);
  return k;
}

int64_t TFileStream::Write(const uint8_t* buffer, int64_t n) {
  if (fd_ < 0 || n < 0) return -1;
  int64_t fait = 0;
  while (fait < n) {
    ssize_t k = ::write(fd_, buffer + fait, static_cast<size_t>(n - fait));
    if (k < 0 && errno == EINTR) continue;
    // After a partial write the bytes already out are reported; the error shows only when nothing
    // was written.
    if (k <= 0) return fait > 0 ? fait : -1;
    fait += k;
  }
  return fait;
}

int64_t TFileStream::Seek(int64_t position, int whence) {
  if (fd_ < 0) return -1;
  return ::lseek(fd_, position, whence);
}

int64_t TFileStream::Size() {
  struct stat s;
  if (fd_ < 0 || ::fstat(fd_, &s) != 0) return -1;
  return s.st_size;
}

TStreamIO::TStreamIO(TStream& stream, bool ecriture, int taille) : stream_(stream) {
  InitialiseAV();
  stream_.Seek(0, SEEK_SET);
  auto* tampon = static_cast<unsigned char*>(av_malloc(static_cast<size_t>(taille)));
  if (!tampon) return;
  contexte_ = avio_alloc_context(tampon, taille, ecriture ? 1 : 0, this, Lit, ecriture ? Ecrit : nullptr, Place);
  // On failure the context has not taken the buffer, so it is freed here.
  if (!contexte_) av_free(tampon);
}

TStreamIO::~TStreamIO() {
  if (!contexte_) return;
  if (contexte_->write_flag) avio_flush(contexte_);
  // FFmpeg may have replaced the buffer: free the one the context holds now
  av_freep(&contexte_->buffer);
  avio_context_free(&contexte_);
}

int TStreamIO::Lit(void* opaque, uint8_t* buffer, int n) {
  int64_t k = static_cast<TStreamIO*>(opaque)->stream_.Read(buffer, n);
  if (k < 0) return AVERROR(EIO);
  // FFmpeg expects the end as an error code, not as 0 bytes.
  if (k == 0) return AVERROR_EOF;
  return static_cast<int>(k);
}

int TStreamIO::Ecrit(void* opaque, uint8_t* buffer, int n) {
  int64_t k = static_cast<TStreamIO*>(opaque)->stream_.Write(buffer, n);
  return k < 0 ? AVERROR(EIO) : static_cast<int>(k);
}

int64_t TStreamIO::Place(void* opaque, int64_t position, int whence) {
  TStream& s = static_cast<TStreamIO*>(opaque)->stream_;
  // A size request must not move the stream.
  if (whence & AVSEEK_SIZE) {
    int64_t t = s.Size();
    return t < 0 ? AVERROR(ENOSYS) : t;
  }
  int64_t r = s.Seek(position, whence & ~AVSEEK_FORCE);
  return r < 0 ? AVERROR(EIO) : r;
}
