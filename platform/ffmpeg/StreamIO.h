#pragma once
// A stream object of the program handed to FFmpeg as an I/O context: FFmpeg reads, writes and seeks it through
// the context's own pointer, never through a text naming it. The stream stays the caller's.
#include <cstdint>
#include <string>
#include <vector>

extern "C" {
#include <libavformat/avio.h>
}

class TStream {
public:
  virtual ~TStream() = default;
  // Up to n bytes; 0 at the end; negative on error.
  virtual int64_t Read(uint8_t* buffer, int64_t n) = 0;
  // The bytes written; negative on error.
  virtual int64_t Write(const uint8_t* buffer, int64_t n) { return -1; }
  // whence: SEEK_SET, SEEK_CUR or SEEK_END; answers the new position, negative on error.
  virtual int64_t Seek(int64_t position, int whence) = 0;
  virtual int64_t Size() = 0;
};

// Bytes held in memory, growing on writes past the end.
class TMemoryStream : public TStream {
public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::vector<uint8_t> octets) : octets_(std::move(octets)) {}
  TMemoryStream(const uint8_t* octets, size_t n) : octets_(octets, octets + n) {}
  int64_t Read(uint8_t* buffer, int64_t n) override;
  int64_t Write(const uint8_t* buffer, int64_t n) override;
  int64_t Seek(int64_t position, int whence) override;
  int64_t Size() override { return static_cast<int64_t>(octets_.size()); }
  const std::vector<uint8_t>& Octets() const { return octets_; }

private:
  std::vector<uint8_t> octets_;
  int64_t position_ = 0;
};

// A file of the disk, read (or written when ecriture).
class TFileStream : public TStream {
public:
  explicit TFileStream(const std::string& nomFichier, bool ecriture = false);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;
  bool Ouvert() const { return fd_ >= 0; }
  int64_t Read(uint8_t* buffer, int64_t n) override;
  int64_t Write(const uint8_t* buffer, int64_t n) override;
  int64_t Seek(int64_t position, int whence) override;
  int64_t Size() override;

private:
  int fd_ = -1;
};

class TStreamIO {
public:
  // The context starts at the stream's beginning; taille: its buffer in bytes.
  explicit TStreamIO(TStream& stream, bool ecriture = false, int taille = 65536);
  ~TStreamIO();
  TStreamIO(const TStreamIO&) = delete;
  TStreamIO& operator=(const TStreamIO&) = delete;
  // null when FFmpeg could not allocate it
  AVIOContext* Context() const { return contexte_; }

private:
  TStream& stream_;
  AVIOContext* contexte_ = nullptr;
  static int Lit(void* opaque, uint8_t* buffer, int n);
  static int Ecrit(void* opaque, uint8_t* buffer, int n);
  static int64_t Place(void* opaque, int64_t position, int whence);
};
