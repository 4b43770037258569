// Byte streams a FITS object works on: a file or a block of memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TFitsStream {
public:
  virtual ~TFitsStream() = default;
  virtual int64_t Size() const = 0;
  // Bytes actually transferred; fewer than asked (or -1) on failure.
  virtual int64_t ReadAt(void* buf, int64_t count, int64_t offset) = 0;
  virtual int64_t WriteAt(const void* buf, int64_t count, int64_t offset) = 0;
  virtual bool SetSize(int64_t size) = 0;
  // Replaces the bytes [at, at + removed) by `insert`, shifting what follows. All or nothing: on failure the
  // stream is as it was.
  virtual bool Splice(int64_t at, int64_t removed, const std::vector<uint8_t>& insert) = 0;
};

class TFitsMemoryStream : public TFitsStream {
public:
  TFitsMemoryStream() = default;
  explicit TFitsMemoryStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  int64_t Size() const override { return static_cast<int64_t>(bytes_.size()); }
  int64_t ReadAt(void* buf, int64_t count, int64_t offset) override;
  int64_t WriteAt(const void* buf, int64_t count, int64_t offset) override;
  bool SetSize(int64_t size) override;
  bool Splice(int64_t at, int64_t removed, const std::vector<uint8_t>& insert) override;
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  std::vector<uint8_t>& Bytes() { return bytes_; }

private:
  std::vector<uint8_t> bytes_;
};

enum class TFitsFileMode { ReadOnly, ReadWrite };

// A file through pread/pwrite. Splice rewrites the file into a temporary file of the same folder and renames it
// over the original, so an I/O failure never leaves a half-moved file.
class TFitsFileStream : public TFitsStream {
public:
  TFitsFileStream(const std::string& path, TFitsFileMode mode, bool create);
  ~TFitsFileStream() override;
  TFitsFileStream(const TFitsFileStream&) = delete;
  TFitsFileStream& operator=(const TFitsFileStream&) = delete;
  bool IsOpen() const { return fd_ >= 0; }
  int64_t Size() const override;
  int64_t ReadAt(void* buf, int64_t count, int64_t offset) override;
  int64_t WriteAt(const void* buf, int64_t count, int64_t offset) override;
  bool SetSize(int64_t size) override;
  bool Splice(int64_t at, int64_t removed, const std::vector<uint8_t>& insert) override;
  const std::string& Path() const { return path_; }

private:
  std::string path_;
  int fd_ = -1;
  bool writable_ = false;
};
