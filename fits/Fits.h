// FITS header objects: opening a stream and reading its header (TFits), editing the header lines (TFitsHeader).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "FitsCommon.h"
#include "FitsStream.h"

class TLineBuilder;

class TFits {
public:
  virtual ~TFits();
  TFits(const TFits&) = delete;
  TFits& operator=(const TFits&) = delete;

  TFitsStream* Stream() const { return FStream; }
  int64_t StreamSize() const { return FStream ? FStream->Size() : -1; }
  int64_t StreamSizeHead() const { return static_cast<int64_t>(FHduKeywords.size()) * 80; }
  int64_t StreamSizeData() const;
  const THduKeywords& HduKeywords() const { return FHduKeywords; }
  // Card index of the first card of the header in use.
  int64_t HduStart() const { return FHduStart; }
  // False when the header loop ended on a header whose core is invalid.
  bool CoreValid() const { return FCoreValid; }

  // Helpers of the header reader.
  static int KeywordClass(const std::string& keyword);
  static int64_t NAxisNumber(const std::string& keyword);

  // Stream primitives; offsets and counts in bytes.
  void StreamRead(uint8_t* buf, int64_t count, int64_t offset);
  void StreamWrite(const uint8_t* buf, int64_t count, int64_t offset);
  void StreamFill(uint8_t value, int64_t count, int64_t offset);
  void StreamMove(int64_t shift, int64_t count, int64_t offset);

protected:
  TFits() = default;
  virtual void Init();
  virtual void CheckStream(TFitsStream* stream);
  virtual void CheckCore(THduCore& core);
  // The opening and creation steps; subclasses add theirs after the base ones.
  virtual void JoinSteps(TFitsStream* stream);
  virtual void MadeSteps(TFitsStream* stream, const THduCore& core);
  void ReadHeader(int64_t& pos);
  void WriteNewHeader();

  TFitsStream* FStream = nullptr;
  THduKeywords FHduKeywords;
  THduCore FHduCore;
  int64_t FHduStart = 0;
  bool FCoreValid = false;
};

class TFitsHeader : public TFits {
public:
  static std::unique_ptr<TFitsHeader> CreateJoin(TFitsStream* stream);
  static std::unique_ptr<TFitsHeader> CreateMade(TFitsStream* stream, const THduCore& core);
  ~TFitsHeader() override;

  const THduCore& HduCore() const { return FHduCore; }
  int64_t DataOffset() const { return FDataOffset; }
  int LineCount() const { return FLineCount; }
  int LineCapacity() const { return FLineCapacity; }
  bool HduCoreAuditing() const { return FHduCoreAuditing; }
  void SetHduCoreAuditing(bool on) { FHduCoreAuditing = on; }
  TLineBuilder& LineBuilder() { return *FLineBuilder; }
  std::string HduText();

  int LineIndexOf(const std::string& keyword, int startIndex);
  std::string LineRead(int index, int count);
  void LineWrite(int index, int count, const std::string& line);
  void LineInsert(int index, int count, const std::string& line);
  int LineAdd(int count, const std::string& line);
  void LineDelete(int index, int count);
  void LineExchange(int index1, int index2);
  void LineMove(int curIndex, int newIndex);
  void LineClear();
  std::string GetLinesKeyword(int index);
  void SetLinesKeyword(int index, const std::string& value);
  std::string Lines(int index) { return LineRead(index, 1); }
  void SetLines(int index, const std::string& line) { LineWrite(index, 1, line); }

protected:
  TFitsHeader();
  void Init() override;
  void JoinSteps(TFitsStream* stream) override;
  void MadeSteps(TFitsStream* stream, const THduCore& core) override;
  void InitLines();

  int FLineCount = 0;
  int FLineCapacity = 0;
  int64_t FDataOffset = -1;
  bool FHduCoreAuditing = true;
  std::unique_ptr<TLineBuilder> FLineBuilder;

private:
  std::string ReadCards();
  // Writes the edited header back; a header of another size is spliced in, moving the data.
  void Commit(std::string cards, int lineCount, bool mayShrink);
  void CheckCards(const std::string& text, int code);
};
