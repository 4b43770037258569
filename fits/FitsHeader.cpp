// Header lines: read, write, insert, delete, exchange, move, clear, rename, with the core keywords protected.
#include "Fits.h"
#include "FitsLineBuilder.h"
#include "FitsString.h"

namespace {
// A FITS header comes in blocks of 2880 bytes, that is 36 cards of 80 characters.
constexpr int kCardsPerBlock = 36;
// The narrow range: cards that must keep their place. IsClassified covers more: cards whose
// content and keyword are protected too.
bool IsCore(int cls) { return cls >= 2 && cls <= 5; }
bool IsClassified(int cls) { return cls >= 1 && cls <= 14; }
std::string Card(const std::string& cards, int i) { return cards.substr(static_cast<size_t>(i) * 80, 80); }
// The keyword in the form kept in FHduKeywords: the first 8 columns, trimmed.
std::string KeyOf(const std::string& card) { return FitsTrim(card.substr(0, 8)); }
}  // namespace

TFitsHeader::TFitsHeader() = default;
TFitsHeader::~TFitsHeader() = default;

void TFitsHeader::Init() {
  TFits::Init();
  FLineCount = 0;
  FLineCapacity = 0;
  // No data position is known until InitLines computes it.
  FDataOffset = -1;
  FHduCoreAuditing = true;
  FLineBuilder.reset();
}

std::unique_ptr<TFitsHeader> TFitsHeader::CreateJoin(TFitsStream* stream) {
  std::unique_ptr<TFitsHeader> h(new TFitsHeader());
  h->JoinSteps(stream);
  return h;
}

std::unique_ptr<TFitsHeader> TFitsHeader::CreateMade(TFitsStream* stream, const THduCore& core) {
  std::unique_ptr<TFitsHeader> h(new TFitsHeader());
  h->MadeSteps(stream, core);
  return h;
}

// InitLines counts the entries of FHduKeywords, so the base steps come first.
void TFitsHeader::JoinSteps(TFitsStream* stream) {
  TFits::JoinSteps(stream);
  InitLines();
}

void TFitsHeader::MadeSteps(TFitsStream* stream, const THduCore& core) {
  TFits::MadeSteps(stream, core);
  InitLines();
}

// Separates the cards in use, END included, from the room available. With END at index 9 in a
// single block, the line count is 10 and the capacity 36. Without END the count stays 0, and every
// index is then out of range.
void TFitsHeader::InitLines() {
  FLineCount = 0;
  for (size_t i = 0; i < FHduKeywords.size(); ++i)
    if (FHduKeywords[i] == "END") {
      FLineCount = static_cast<int>(i) + 1;
      break;
    }
  FLineCapacity = static_cast<int>(FHduKeywords.size());
  // The data follow the header in use, wherever it starts in the stream.
  FDataOffset = (FHduStart + FLineCapacity) * 80;
  FLineBuilder = std::make_unique<TLineBuilder>(this);
}

// Reads the full capacity, with the cards after END; callers that insert cut those off first.
std::string TFitsHeader::ReadCards() {
  std::string cards(static_cast<size_t>(FLineCapacity) * 80, ' ');
  StreamRead(reinterpret_cast<uint8_t*>(cards.data()), static_cast<int64_t>(cards.size()), FHduStart * 80);
  return cards;
}

// The common end of the changes that rebuild the header. Going from 36 to 37 cards raises the need
// to 72, so the 2880 bytes of the old header are replaced by 5760 and the data move 2880 bytes
// further. Without mayShrink, spare blocks are kept.
void TFitsHeader::Commit(std::string cards, int lineCount, bool mayShrink) {
  // Whole blocks only: grow to hold the cards, give back whole free blocks after a delete.
  int need = static_cast<int>(RoundUpTo(lineCount, kCardsPerBlock));
  int capacity = FLineCapacity;
  if (need > FLineCapacity || (mayShrink && FLineCapacity - need >= kCardsPerBlock)) capacity = need;
  // Cut first, then pad with blanks: a single resize would let old cards survive after END.
  cards.resize(static_cast<size_t>(lineCount) * 80);
  cards.resize(static_cast<size_t>(capacity) * 80, ' ');
  const int64_t at = FHduStart * 80;
  if (capacity == FLineCapacity) {
    StreamWrite(reinterpret_cast<const uint8_t*>(cards.data()), static_cast<int64_t>(cards.size()), at);
  } else {
    std::vector<uint8_t> bytes(cards.begin(), cards.end());
    if (!FStream->Splice(at, static_cast<int64_t>(FLineCapacity) * 80, bytes))
      throw EFitsException(fitsmsg::kStreamAccess, 3005);
  }
  // Uses the old capacity, so it must come before the next line. These fields change only once the
  // stream has been written; after a failure they still describe the old header.
  FDataOffset += static_cast<int64_t>(capacity - FLineCapacity) * 80;
  FLineCapacity = capacity;
  FLineCount = lineCount;
  // The keyword list is rebuilt from the cards, with empty entries for the padding after END.
  FHduKeywords.assign(static_cast<size_t>(capacity), std::string());
  for (int i = 0; i < lineCount; ++i) FHduKeywords[i] = KeyOf(Card(cards, i));
}

// Refuses a keyword with lower case letters, under the error code of the calling method. Only the
// first 8 columns of each card are looked at.
void TFitsHeader::CheckCards(const std::string& text, int code) {
  for (size_t i = 0; i < text.size(); i += 80) {
    std::string key = text.substr(i, 8);
    if (key != FitsUpper(key)) throw EFitsHeaderException(FitsFormatMsg(fitsmsg::kKeyword, {key}), code);
  }
}

// LineRead refuses a count of 0, hence the separate empty result.
std::string TFitsHeader::HduText() { return FLineCount > 0 ? LineRead(0, FLineCount) : std::string(); }

// The keyword is trimmed and put in upper case like the stored ones, so the search ignores case.
// END can be found; a negative start finds nothing.
int TFitsHeader::LineIndexOf(const std::string& keyword, int startIndex) {
  if (startIndex < 0) return -1;
  std::string key = FitsUpper(FitsTrim(keyword));
  for (int i = startIndex; i < FLineCount; ++i)
    if (FHduKeywords[i] == key) return i;
  return -1;
}

std::string TFitsHeader::LineRead(int index, int count) {
  if (index < 0 || index >= FLineCount) throw EFitsHeaderException(FitsFormatMsg(fitsmsg::kIndex, {index}), 3212);
  // The range may reach END. The sum is made in 64 bits so that a huge count cannot wrap past the
  // test.
  if (count <= 0 || index + static_cast<int64_t>(count) > FLineCount) throw EFitsHeaderException(fitsmsg::kParams, 3213);
  std::string text(static_cast<size_t>(count) * 80, ' ');
  StreamRead(reinterpret_cast<uint8_t*>(text.data()), static_cast<int64_t>(text.size()), FHduStart * 80 + index * 80);
  return text;
}

// Overwrites cards in place, so neither the capacity nor the data offset changes. Every test comes
// before the write, and a refused call leaves the header as it was.
void TFitsHeader::LineWrite(int index, int count, const std::string& line) {
  if (index < 0 || index >= FLineCount) throw EFitsHeaderException(FitsFormatMsg(fitsmsg::kIndex, {index}), 3214);
  // Stricter than LineRead by one card: END cannot be overwritten.
  if (count <= 0 || index + static_cast<int64_t>(count) >= FLineCount) throw EFitsHeaderException(fitsmsg::kParams, 3215);
  std::string text = FitText(line, -count * 80);
  CheckCards(text, 3216);
  if (FHduCoreAuditing) {
    if (index == 0) throw EFitsHduCoreException(fitsmsg::kCore, 3218);
    // Reading index + 1 stays in range because the test above leaves at least END after the cards.
    if (IsCore(KeywordClass(FHduKeywords[index])) && IsCore(KeywordClass(FHduKeywords[index + 1])))
      throw EFitsHduCoreException(fitsmsg::kCoreBreak, 3219);
    for (int i = 0; i < count; ++i) {
      std::string key = KeyOf(text.substr(static_cast<size_t>(i) * 80, 80));
      if (IsClassified(KeywordClass(key))) throw EFitsHduCoreException(FitsFormatMsg(fitsmsg::kCoreKeyword, {key}), 3217);
      // The card being replaced is tested as well as the new one, otherwise a protected card could
      // be lost under an ordinary keyword.
      const std::string& old = FHduKeywords[index + i];
      if (IsClassified(KeywordClass(old))) throw EFitsHduCoreException(FitsFormatMsg(fitsmsg::kCoreKeyword, {old}), 3217);
    }
  }
  StreamWrite(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int64_t>(text.size()), FHduStart * 80 + index * 80);
  for (int i = 0; i < count; ++i) FHduKeywords[index + i] = KeyOf(text.substr(static_cast<size_t>(i) * 80, 80));
}

// New cards go before the one at index; the index of END is allowed and appends. A count of zero
// or less does nothing, where the other line methods throw.
void TFitsHeader::LineInsert(int index, int count, const std::string& line) {
  if (count <= 0) return;
  if (index < 0 || index >= FLineCount) throw EFitsHeaderException(FitsFormatMsg(fitsmsg::kIndex, {index}), 3200);
  // More cards than a header can hold would overflow the card counts.
  if (count > 10000000) throw EFitsHeaderException(fitsmsg::kParams, 3206);
  std::string text = FitText(line, -count * 80);
  CheckCards(text, 3201);
  if (FHduCoreAuditing) {
    if (index == 0) throw EFitsHduCoreException(fitsmsg::kCore, 3204);
    // Two core neighbours would be separated by the new cards. Index 0 was refused just above, so
    // index - 1 exists.
    if (IsCore(KeywordClass(FHduKeywords[index])) && IsCore(KeywordClass(FHduKeywords[index - 1])))
      throw EFitsHduCoreException(fitsmsg::kCoreBreak, 3203);
    for (int i = 0; i < count; ++i) {
      std::string key = KeyOf(text.substr(static_cast<size_t>(i) * 80, 80));
      if (IsClassified(KeywordClass(key))) throw EFitsHduCoreException(FitsFormatMsg(fitsmsg::kCoreKeyword, {key}), 3202);
    }
  }
  std::string cards = ReadCards();
  // Drops the padding after END, so that the inserted text shifts only cards in use; Commit pads
  // again.
  cards.resize(static_cast<size_t>(FLineCount) * 80);
  cards.insert(static_cast<size_t>(index) * 80, text);
  Commit(std::move(cards), FLineCount + count, false);
}

// Inserts just before END and returns the index of the first new card, which is where END stood.
int TFitsHeader::LineAdd(int count, const std::string& line) {
  int end = FLineCount - 1;
  LineInsert(end, count, line);
  return end;
}

void TFitsHeader::LineDelete(int index, int count) {
  if (index < 0 || index >= FLineCount) throw EFitsHeaderException(FitsFormatMsg(fitsmsg::kIndex, {index}), 3205);
  // Keeps END out of the range to delete.
  if (count <= 0 || index + static_cast<int64_t>(count) >= FLineCount) throw EFitsHeaderException(fitsmsg::kParams, 3206);
  // One protected card in the range refuses the whole deletion.
  if (FHduCoreAuditing)
    for (int i = index; i < index + count; ++i)
      if (IsClassified(KeywordClass(FHduKeywords[i]))) throw EFitsHduCoreException(fitsmsg::kCore, 3207);
  std::string cards = ReadCards();
  cards.erase(static_cast<size_t>(index) * 80, static_cast<size_t>(count) * 80);
  Commit(std::move(cards), FLineCount - count, true);
}

void TFitsHeader::LineExchange(int index1, int index2) {
  if (index1 == index2) return;
  // The last card that may take part is at FLineCount - 2, just before END.
  if (index1 < 0 || index2 < 0 || index1 > FLineCount - 2 || index2 > FLineCount - 2)
    throw EFitsHeaderException(FitsFormatMsg(fitsmsg::kIndexes, {index1, index2}), 3208);
  if (FHduCoreAuditing && (IsCore(KeywordClass(FHduKeywords[index1])) || IsCore(KeywordClass(FHduKeywords[index2]))))
    throw EFitsHduCoreException(fitsmsg::kCore, 3209);
  std::string cards = ReadCards();
  // Both cards are copied before either is replaced.
  std::string a = Card(cards, index1), b = Card(cards, index2);
  cards.replace(static_cast<size_t>(index1) * 80, 80, b);
  cards.replace(static_cast<size_t>(index2) * 80, 80, a);
  Commit(std::move(cards), FLineCount, false);
}

// The card ends at newIndex in either direction, because the position is counted after its
// removal: in A B C D E, moving 1 to 3 gives A C D B E.
void TFitsHeader::LineMove(int curIndex, int newIndex) {
  if (curIndex == newIndex) return;
  if (curIndex < 0 || newIndex < 0 || curIndex > FLineCount - 2 || newIndex > FLineCount - 2)
    throw EFitsHeaderException(FitsFormatMsg(fitsmsg::kIndexes, {curIndex, newIndex}), 3210);
  if (FHduCoreAuditing && (IsCore(KeywordClass(FHduKeywords[curIndex])) || IsCore(KeywordClass(FHduKeywords[newIndex]))))
    throw EFitsHduCoreException(fitsmsg::kCore, 3211);
  std::string cards = ReadCards();
  std::string kept = Card(cards, curIndex);
  cards.erase(static_cast<size_t>(curIndex) * 80, 80);
  cards.insert(static_cast<size_t>(newIndex) * 80, kept);
  Commit(std::move(cards), FLineCount, false);
}

// Gathers the kept cards at the front, in their order, then deletes the rest up to END. With
// classes 2, 20, 6, 3, the exchanges give 2, 6, 20, 3, then 2, 6, 3, 20, and the last card goes.
void TFitsHeader::LineClear() {
  bool auditing = FHduCoreAuditing;
  // The exchanges and the deletion would be refused on core cards. The earlier setting is restored
  // on both the normal and the failing path.
  FHduCoreAuditing = false;
  try {
    int front = 0;
    for (int i = 0; i <= FLineCount - 2; ++i) {
      // Read again at each step, since an exchange rebuilds the keyword list.
      int cls = KeywordClass(FHduKeywords[i]);
      if (cls >= 2 && cls <= 7) {
        if (i != front) LineExchange(i, front);
        ++front;
      }
    }
    // The others go, spectral keywords included: only the scaling survives a clear.
    if (FLineCount - 1 > front) LineDelete(front, FLineCount - 1 - front);
  } catch (...) {
    FHduCoreAuditing = auditing;
    throw;
  }
  FHduCoreAuditing = auditing;
}

std::string TFitsHeader::GetLinesKeyword(int index) {
  if (index < 0 || index >= FLineCount) throw EFitsHeaderException(FitsFormatMsg(fitsmsg::kIndex, {index}), 3220);
  return FHduKeywords[index];
}

// Renames a card in place; END is out of range. Lower case is converted here, not refused as in
// LineWrite.
void TFitsHeader::SetLinesKeyword(int index, const std::string& value) {
  if (index < 0 || index > FLineCount - 2) throw EFitsHeaderException(FitsFormatMsg(fitsmsg::kIndex, {index}), 3221);
  std::string key = FitText(FitsUpper(value), -8);
  if (FHduCoreAuditing) {
    if (index == 0) throw EFitsHduCoreException(fitsmsg::kCore, 3223);
    std::string newKey = FitsTrim(key);
    if (IsClassified(KeywordClass(newKey)))
      throw EFitsHduCoreException(FitsFormatMsg(fitsmsg::kCoreKeyword, {newKey}), 3222);
    if (IsClassified(KeywordClass(FHduKeywords[index])))
      throw EFitsHduCoreException(FitsFormatMsg(fitsmsg::kCoreKeyword, {FHduKeywords[index]}), 3222);
  }
  // Only the 8 keyword columns are written, so the value and note stay.
  StreamWrite(reinterpret_cast<const uint8_t*>(key.data()), 8, FHduStart * 80 + index * 80);
  FHduKeywords[index] = FitsTrim(key);
}
