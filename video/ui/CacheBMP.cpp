/*
 * Writes decoded frames as 24-bit BMP files, either directly through EcritBMP24 or in the
 * background through TEcrivainCache. Ecrit copies a picture into a job and queues it; the threads
 * running Boucle take jobs from the front, write them and give the pixel buffers back for later
 * copies. The queue, the spare buffers, the count of files being written and the stop flag are
 * shared under one mutex, with one condition variable to wake whoever waits. The threads start at
 * the first Ecrit and end in Abandonne, after which another Ecrit starts them again.
 */
#include "video/ui/CacheBMP.h"

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace {
// Low byte first whatever the machine's own order; p is left just past the bytes written.
void Ecrit16(uint8_t*& p, uint32_t v) {
  *p++ = static_cast<uint8_t>(v);
  *p++ = static_cast<uint8_t>(v >> 8);
}
void Ecrit32(uint8_t*& p, uint32_t v) {
  Ecrit16(p, v & 0xFFFF);
  Ecrit16(p, v >> 16);
}
}  // namespace

bool EcritBMP24(const std::string& nom, const TImageAV& image) {
  const int l = image.Width, h = image.Height, octets = image.BytesPerPixel();
  if (l <= 0 || h <= 0 || (octets != 3 && octets != 4) ||
      image.Pixels.size() < static_cast<size_t>(image.Stride()) * static_cast<size_t>(h))
    return false;
  // Rounded up to a multiple of 4: a width of 5 gives 15 + 3 = 18, masked down to 16.
  const size_t ligne = (static_cast<size_t>(l) * 3 + 3) & ~size_t{3};
  const size_t taillePixels = ligne * static_cast<size_t>(h);
  constexpr size_t entete = 14 + 40;
  if (entete + taillePixels > 0xFFFFFFFFu) return false;
  // one buffer for the whole file, kept between frames: a single write per frame
  thread_local std::vector<uint8_t> tampon;
  tampon.resize(entete + taillePixels);
  uint8_t* p = tampon.data();
  *p++ = 'B';
  *p++ = 'M';
  Ecrit32(p, static_cast<uint32_t>(entete + taillePixels));
  Ecrit32(p, 0);
  Ecrit32(p, entete);
  Ecrit32(p, 40);
  Ecrit32(p, static_cast<uint32_t>(l));
  Ecrit32(p, static_cast<uint32_t>(h));  // positive: bottom-up rows
  Ecrit16(p, 1);
  Ecrit16(p, 24);
  Ecrit32(p, 0);  // no compression
  Ecrit32(p, static_cast<uint32_t>(taillePixels));
  Ecrit32(p, 2835);  // 72 dpi
  Ecrit32(p, 2835);
  Ecrit32(p, 0);
  Ecrit32(p, 0);
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = image.Ligne(h - 1 - y);
    uint8_t* d = tampon.data() + entete + static_cast<size_t>(y) * ligne;
    // The buffer still holds the previous frame's bytes, so the padding has to be cleared.
    std::memset(d + static_cast<size_t>(l) * 3, 0, ligne - static_cast<size_t>(l) * 3);
    if (octets == 3) {
      std::memcpy(d, s, static_cast<size_t>(l) * 3);
    } else {
      for (int x = 0; x < l; ++x, s += 4, d += 3) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
      }
    }
  }
  // a reader never meets a half-written file: it appears under its name whole
  const std::string temporaire = nom + ".part";
  bool ecrit = false;
  if (FILE* f = std::fopen(temporaire.c_str(), "wb")) {
    ecrit = std::fwrite(tampon.data(), 1, tampon.size(), f) == tampon.size();
    // fclose comes first in the test so that it runs even after a short write; it can itself fail
    // when the last bytes are flushed.
    ecrit = std::fclose(f) == 0 && ecrit;
  }
  if (ecrit && std::rename(temporaire.c_str(), nom.c_str()) == 0) return true;
  std::remove(temporaire.c_str());
  return false;
}

TEcrivainCache::TEcrivainCache(size_t enAttenteMax, int fils)
    : max_(enAttenteMax < 1 ? 1 : enAttenteMax), nFils_(fils < 1 ? 1 : fils) {}

TEcrivainCache::~TEcrivainCache() { Abandonne(); }

void TEcrivainCache::Ecrit(const std::string& nom, const TImageAV& image) {
  std::unique_lock verrou(m_);
  if (fils_.empty()) {
    fin_ = false;
    for (int i = 0; i < nFils_; ++i) fils_.emplace_back([this] { Boucle(); });
  }
  // Only waiting jobs count here: with the default values, three can wait while two more are being
  // written.
  cv_.wait(verrou, [this] { return attente_.size() < max_; });
  Travail t{nom, {}};
  if (!libres_.empty()) {
    t.image = std::move(libres_.back());
    libres_.pop_back();
  }
  verrou.unlock();
  // the copy outside the lock: the writer goes on meanwhile
  t.image.Width = image.Width;
  t.image.Height = image.Height;
  t.image.BitCount = image.BitCount;
  t.image.Pixels.assign(image.Pixels.begin(), image.Pixels.end());
  verrou.lock();
  attente_.push_back(std::move(t));
  cv_.notify_all();
}

void TEcrivainCache::Attend() {
  std::unique_lock verrou(m_);
  // A job leaves the queue before its file is written, so an empty queue alone would not prove the
  // work done.
  cv_.wait(verrou, [this] { return attente_.empty() && occupes_ == 0; });
}

void TEcrivainCache::Abandonne() {
  {
    std::lock_guard verrou(m_);
    attente_.clear();
    fin_ = true;
  }
  cv_.notify_all();
  // Joined with the mutex released: Boucle must take it again to see fin_ and return.
  for (std::thread& f : fils_) f.join();
  fils_.clear();
  std::lock_guard verrou(m_);
  fin_ = false;
  libres_.clear();
}

void TEcrivainCache::Boucle() {
  std::unique_lock verrou(m_);
  for (;;) {
    cv_.wait(verrou, [this] { return fin_ || !attente_.empty(); });
    if (fin_) return;
    Travail t = std::move(attente_.front());
    attente_.pop_front();
    ++occupes_;
    cv_.notify_all();
    verrou.unlock();
    // a file that cannot be written is left out: the frame is decoded again when shown
    EcritBMP24(t.nom, t.image);
    verrou.lock();
    --occupes_;
    libres_.push_back(std::move(t.image));
    cv_.notify_all();
  }
}
