// Frames of one or two axes: pixel and region access, the spectrum read, and the file-backed object.
#pragma once

#include <memory>
#include <string>

#include "Fits.h"
#include "FitsData.h"

class TFitsFrame : public TFitsHeader {
public:
  static std::unique_ptr<TFitsFrame> CreateJoin(TFitsStream* stream);
  static std::unique_ptr<TFitsFrame> CreateMade(TFitsStream* stream, const THduCore& core);

  TRep DataRep() const { return FDataRep; }
  void SetDataRep(TRep value);
  TBitPix DataBitPix() const { return FHduCore.BitPix; }
  int64_t NAxis1() const;
  // 1 for a frame of one axis.
  int64_t NAxis2() const;

  // Allocates a user array of the representation for the region; delete it with DataFree.
  void* DataPrepare(const TRgn& rgn);
  void DataFree(void* data);
  void DataRead(void* data, const TRgn& rgn);
  void DataWrite(void* data, const TRgn& rgn);
  long double GetDataPixels(int64_t x, int64_t y);
  void SetDataPixels(int64_t x, int64_t y, long double value);

protected:
  TFitsFrame() = default;
  void Init() override;
  void CheckCore(THduCore& core) override;
  void JoinSteps(TFitsStream* stream) override;
  void MadeSteps(TFitsStream* stream, const THduCore& core) override;
  void CheckStreamSize();
  void DefaultDataRep();

private:
  void CheckDataRep();
  void CheckDataAccess(void* data, const TRgn& rgn);
  // Regions outside 0..NAXIS1-1 x 0..NAXIS2-1 (or of negative size) are refused with 3308.
  void CheckRegion(const TRgn& rgn);
  int64_t PixelOffset(int64_t x, int64_t y);

  TRep FDataRep = repUnknown;
  TProcDataAccess FProcRead = nullptr;
  TProcDataAccess FProcWrite = nullptr;
};

class TFitsGraphic : public TFitsFrame {
public:
  static std::unique_ptr<TFitsGraphic> CreateJoin(TFitsStream* stream);
  // One row of the data as scaled doubles: the middle row of an image, the only row of a spectrum.
  virtual void DataRead(TSpectre& intensite);
  using TFitsFrame::DataRead;

protected:
  TFitsGraphic() = default;
};

class TFitsBitmap : public TFitsGraphic {
public:
  static std::unique_ptr<TFitsBitmap> CreateJoin(TFitsStream* stream);
  void SpectreRead(TSpectre& lambda, TSpectre& intensite);

protected:
  TFitsBitmap() = default;
};

class TFitsFileBitmap : public TFitsBitmap {
public:
  static std::unique_ptr<TFitsFileBitmap> CreateJoin(const std::string& fileName,
                                                     TFitsFileMode mode = TFitsFileMode::ReadOnly);
  static std::unique_ptr<TFitsFileBitmap> CreateMade(const std::string& fileName, const THduCore& core);
  ~TFitsFileBitmap() override;
  TFitsFileStream* Stream() const { return FFileStream.get(); }
  const std::string& StreamFileName() const { return FFileName; }

protected:
  TFitsFileBitmap() = default;

private:
  std::unique_ptr<TFitsFileStream> FFileStream;
  std::string FFileName;
};
