#pragma once
// The frame cache's files: a decoded frame written as a 24-bit BMP straight from the decoder's pixels, without the
// picture conversions of a general image writer.
#include <string>

struct TImageAV;

// Rows bottom-up, each padded to 4 bytes; BGR or BGRA pixels in (the alpha dropped). False when the file could not
// be written whole.
bool EcritBMP24(const std::string& nom, const TImageAV& image);
