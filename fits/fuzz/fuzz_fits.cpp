// Arbitrary bytes as a FITS file: open, read the spectrum, read a region and a pixel, edit a line.
#include <cstddef>
#include <cstdint>

#include "FitsFrame.h"
#include "FitsLineBuilder.h"

// Runs one input through the read, write and header-edit paths of a joined bitmap held in memory.
// Each stage has its own catch for EFitsException, so a spectrum that cannot be read still leaves
// the region and line stages to run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFitsMemoryStream stream(std::vector<uint8_t>(data, data + size));
  try {
    auto f = TFitsBitmap::CreateJoin(&stream);
    try {
      TSpectre l, i;
      f->SpectreRead(l, i);
    } catch (const EFitsException&) {
    }
    try {
      TRgn r{0, 0, static_cast<int32_t>(f->NAxis1() < 8 ? f->NAxis1() : 8), static_cast<int32_t>(f->NAxis2() < 8 ? f->NAxis2() : 8)};
      void* a = f->DataPrepare(r);
      // Caught here so that DataFree still runs when the read or write raises.
      try {
        f->DataRead(a, r);
        f->DataWrite(a, r);
      } catch (const EFitsException&) {
      }
      f->DataFree(a);
      f->GetDataPixels(0, 0);
    } catch (const EFitsException&) {
    }
    try {
      for (int k = 0; k < f->LineCount(); ++k) f->LineBuilder().Read(k, castChars);
      f->LineBuilder().Add(NewLineItemStr("HISTORY", false, "fuzz", false, ""), castChars);
      f->LineDelete(1, 1);
    } catch (const EFitsException&) {
    }
  } catch (const EFitsException&) {
  }
  return 0;
}
