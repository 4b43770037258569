/*
 * Copies whole frames in one block between a BGRA buffer and a picture, so both must hold their
 * rows without padding.
 */
#include "video/av/AVBitmap.h"

#include <cstring>

#include "platform/ffmpeg/BaseAV.h"

namespace {
// Widened before multiplying, so the product is not computed in int; 1920 by 1080 gives 8294400
// bytes.
size_t Octets(int w, int h) { return static_cast<size_t>(w) * static_cast<size_t>(h) * 4; }
}  // namespace

void TAVBitmap::CopyDataToBitmap(TImageAV& image) const {
  image.Redimensionne(FVideoWidth, FVideoHeight, 32);
  if (FBuffer && !image.Pixels.empty()) std::memcpy(image.Pixels.data(), FBuffer, Octets(FVideoWidth, FVideoHeight));
}

void TAVBitmap::CopyDataFromBitmap(const TImageAV& image) {
  if (image.BitCount != 32) throw EAVError("Bitmap Pixel Format must be 32Bit");
  if (image.Width != FVideoWidth) throw EAVError("Bitmap Width incorrect");
  if (image.Height != FVideoHeight) throw EAVError("Bitmap Height incorrect");
  if (FBuffer && !image.Pixels.empty()) std::memcpy(FBuffer, image.Pixels.data(), Octets(FVideoWidth, FVideoHeight));
}
