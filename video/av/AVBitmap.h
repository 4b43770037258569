#pragma once
// TAVBitmap: a view of a BGRA frame buffer of the converter (not owned) copied to and from a picture.
#include <cstdint>

#include "video/av/ImageAV.h"

class TAVBitmap {
public:
  TAVBitmap(uint8_t* buffer, int largeur, int hauteur) : FBuffer(buffer), FVideoWidth(largeur), FVideoHeight(hauteur) {}
  // The picture becomes 32 bits of the buffer's size and receives the whole buffer.
  void CopyDataToBitmap(TImageAV& image) const;
  // The reverse copy; throws EAVError when the picture is not 32 bits, then when its width, then its height
  // differ from the buffer's.
  void CopyDataFromBitmap(const TImageAV& image);

private:
  uint8_t* FBuffer;
  int FVideoWidth;
  int FVideoHeight;
};
