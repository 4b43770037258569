/*
 * Positioned reads, writes, resizing and splicing over either a byte vector or a POSIX file
 * descriptor. Each call carries its own offset, so there is no current position to keep in step
 * between calls. Transfers report the bytes they moved, and -1 stands for bad arguments or an
 * unusable descriptor. The file version of Splice builds a complete new file beside the old one,
 * renames it into place and then adopts its descriptor, so later calls work on the new file.
 */
#include "FitsStream.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A read that crosses the end is cut to the bytes left: with 100 bytes, asking for 20 at offset 90
// returns 10. At or past the end it returns 0, not an error.
int64_t TFitsMemoryStream::ReadAt(void* buf, int64_t count, int64_t offset) {
  if (count < 0 || offset < 0) return -1;
  int64_t size = Size();
  if (offset >= size) return 0;
  int64_t n = count < size - offset ? count : size - offset;
  if (n > 0) std::memcpy(buf, bytes_.data() + offset, static_cast<size_t>(n));
  return n;
}

int64_t TFitsMemoryStream::WriteAt(const void* buf, int64_t count, int64_t offset) {
  if (count < 0 || offset < 0) return -1;
  if (count == 0) return 0;
  // Writing past the end grows the vector first, and resize fills any gap between the old end and
  // offset with zeros.
  if (offset + count > Size()) bytes_.resize(static_cast<size_t>(offset + count));
  std::memcpy(bytes_.data() + offset, buf, static_cast<size_t>(count));
  return count;
}

bool TFitsMemoryStream::SetSize(int64_t size) {
  if (size < 0) return false;
  bytes_.resize(static_cast<size_t>(size));
  return true;
}

bool TFitsMemoryStream::Splice(int64_t at, int64_t removed, const std::vector<uint8_t>& insert) {
  if (at < 0 || removed < 0 || at + removed > Size()) return false;
  // Bounds were checked above, so both iterators are valid. The insertion point is computed anew
  // because erase and insert can invalidate iterators.
  bytes_.erase(bytes_.begin() + at, bytes_.begin() + at + removed);
  bytes_.insert(bytes_.begin() + at, insert.begin(), insert.end());
  return true;
}

TFitsFileStream::TFitsFileStream(const std::string& path, TFitsFileMode mode, bool create) : path_(path) {
  // O_NONBLOCK keeps open from hanging on a FIFO that has no peer, so the regular file check below
  // gets its chance to refuse it.
  int flags = O_CLOEXEC | O_NONBLOCK | (mode == TFitsFileMode::ReadWrite ? O_RDWR : O_RDONLY);
  if (create) flags |= O_CREAT;
  fd_ = ::open(path.c_str(), flags, 0666);
  if (fd_ < 0) return;
  struct stat st;
  // Only regular files are accepted, since the class relies on offsets, truncation and a
  // meaningful size. Resetting fd_ to -1 makes IsOpen false and stops the destructor closing the
  // descriptor twice.
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    return;
  }
  writable_ = mode == TFitsFileMode::ReadWrite;
}

TFitsFileStream::~TFitsFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

int64_t TFitsFileStream::Size() const {
  struct stat st;
  // The size is asked of the system on each call and not cached, so growth through WriteAt or
  // SetSize shows at once.
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
  return st.st_size;
}

int64_t TFitsFileStream::ReadAt(void* buf, int64_t count, int64_t offset) {
  if (fd_ < 0 || count < 0 || offset < 0) return -1;
  int64_t done = 0;
  auto* p = static_cast<char*>(buf);
  while (done < count) {
    // pread may deliver less than asked, so the loop continues from what is done. End of file and
    // errors both end it with the count so far, which the caller must compare with the request.
    ssize_t n = ::pread(fd_, p + done, static_cast<size_t>(count - done), offset + done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

int64_t TFitsFileStream::WriteAt(const void* buf, int64_t count, int64_t offset) {
  if (fd_ < 0 || !writable_ || count < 0 || offset < 0) return -1;
  int64_t done = 0;
  auto* p = static_cast<const char*>(buf);
  while (done < count) {
    ssize_t n = ::pwrite(fd_, p + done, static_cast<size_t>(count - done), offset + done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

bool TFitsFileStream::SetSize(int64_t size) {
  if (fd_ < 0 || !writable_ || size < 0) return false;
  // ftruncate also extends; the added bytes read as zeros.
  return ::ftruncate(fd_, size) == 0;
}

namespace {
// Copies count bytes of `from` at offset `in` to `to` at offset `out`.
bool CopyRange(int from, int64_t in, int to, int64_t out, int64_t count) {
  // copy_file_range advances these two offsets itself and leaves the descriptors' own positions
  // alone. The fallback below resumes from them with the remaining count, so a partly finished
  // copy is not started again.
  loff_t src = in, dst = out;
  while (count > 0) {
    ssize_t n = ::copy_file_range(from, &src, to, &dst, static_cast<size_t>(count), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    count -= n;
  }
  if (count == 0) return true;
  // Fallback for file systems without copy_file_range.
  std::vector<char> buf(1 << 20);
  while (count > 0) {
    size_t want = count < static_cast<int64_t>(buf.size()) ? static_cast<size_t>(count) : buf.size();
    ssize_t n = ::pread(from, buf.data(), want, src);
    if (n < 0 && errno == EINTR) continue;
    // End of file counts as failure here, because bytes are still owed and the result would be
    // short.
    if (n <= 0) return false;
    ssize_t w = 0;
    while (w < n) {
      ssize_t k = ::pwrite(to, buf.data() + w, static_cast<size_t>(n - w), dst + w);
      if (k < 0 && errno == EINTR) continue;
      if (k <= 0) return false;
      w += k;
    }
    src += n;
    dst += n;
    count -= n;
  }
  return true;
}
}  // namespace

// Writes the head, the inserted bytes and the tail to a temporary file. With size 10, at 4,
// removed 2 and 5 new bytes, it copies 0-3, writes 4-8, then copies old bytes 6-9 to 9-12, giving
// 13 bytes.
bool TFitsFileStream::Splice(int64_t at, int64_t removed, const std::vector<uint8_t>& insert) {
  int64_t size = Size();
  if (fd_ < 0 || !writable_ || at < 0 || removed < 0 || at + removed > size) return false;
  // A link is followed: the file it names is replaced, the link stays.
  std::string target = path_;
  if (char* real = ::realpath(path_.c_str(), nullptr)) {
    target = real;
    std::free(real);
  }
  std::string dir = ".";
  auto slash = target.rfind('/');
  // The temporary file goes into the target's own folder because rename cannot cross file systems.
  if (slash != std::string::npos) dir = slash == 0 ? "/" : target.substr(0, slash);
  std::string tmpl = dir + "/.vexfitsXXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  // mkostemp replaces the X characters in place, so it needs a writable, null-terminated buffer;
  // the final name is read back from it.
  name.push_back('\0');
  int tmp = ::mkostemp(name.data(), O_CLOEXEC);
  if (tmp < 0) return false;
  bool ok = CopyRange(fd_, 0, tmp, 0, at);
  int64_t pos = at;
  for (size_t done = 0; ok && done < insert.size();) {
    ssize_t n = ::pwrite(tmp, insert.data() + done, insert.size() - done, pos);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else {
      done += static_cast<size_t>(n);
      pos += n;
    }
  }
  ok = ok && CopyRange(fd_, at + removed, tmp, pos, size - at - removed);
  struct stat st;
  // mkostemp creates the file with owner-only access, so the original permission bits are copied
  // before it takes the original's place.
  if (ok && ::fstat(fd_, &st) == 0) ok = ::fchmod(tmp, st.st_mode & 07777) == 0;
  // The data is flushed before the rename, so the name does not switch to contents still waiting
  // to be written.
  ok = ok && ::fsync(tmp) == 0 && ::rename(name.data(), target.c_str()) == 0;
  if (!ok) {
    ::close(tmp);
    ::unlink(name.data());
    return false;
  }
  ::close(fd_);
  // The old descriptor refers to the replaced file. The new one was opened for reading and
  // writing, so writable_ stays true to it.
  fd_ = tmp;
  return true;
}
