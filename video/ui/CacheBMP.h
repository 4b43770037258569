#pragma once
// The frame cache's files: a decoded frame written as a 24-bit BMP straight from the decoder's pixels, without the
// picture conversions of a general image writer; and the writer thread of the cache pass.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "video/av/ImageAV.h"

// Rows bottom-up, each padded to 4 bytes; BGR or BGRA pixels in (the alpha dropped). The file is written under a
// temporary name, then renamed: under its own name it is always whole. False when it could not be written whole
// (nothing is left then).
bool EcritBMP24(const std::string& nom, const TImageAV& image);

// Writes the cache's files on threads of their own, from a copy of the decoder's pixels, while the next frame decodes.
// The copy into the page cache is what a pass spends most on: two files are written side by side.
class TEcrivainCache {
public:
  // at most enAttenteMax frames wait for their turn: the pass then waits for the disk
  explicit TEcrivainCache(size_t enAttenteMax = 3, int fils = 2);
  ~TEcrivainCache();
  TEcrivainCache(const TEcrivainCache&) = delete;
  TEcrivainCache& operator=(const TEcrivainCache&) = delete;

  // Copies the picture and queues its file.
  void Ecrit(const std::string& nom, const TImageAV& image);
  // Returns once every file queued is written (or has failed).
  void Attend();
  // Drops the files not started, lets the ones being written end, stops the threads and frees the buffers.
  void Abandonne();
  bool Actif() const { return !fils_.empty(); }

private:
  struct Travail {
    std::string nom;
    TImageAV image;
  };
  size_t max_;
  int nFils_;
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<Travail> attente_;
  std::vector<TImageAV> libres_;  // the buffers of written frames, reused: no allocation per frame
  int occupes_ = 0;  // files being written
  bool fin_ = false;
  std::vector<std::thread> fils_;
  void Boucle();
};
