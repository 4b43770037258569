// Header writing and editing: new headers, whole-block growth and shrink with the data moved, core protection,
// the line builder's value kinds, and edits that fail half-way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "FitsFrame.h"
#include "FitsLineBuilder.h"
#include "FitsTestUtil.h"

namespace {

// A made frame of 10 x 4 16-bit values whose data bytes are 0, 1, 2, ...
std::unique_ptr<TFitsFrame> MadeFrame(TFitsMemoryStream& s) {
  // The frame works on the caller's stream, so s must outlive it.
  auto f = TFitsFrame::CreateMade(&s, NewHduCore(bi16c, {10, 4}));
  // Written straight into the stream's bytes, so 80 distinct values, 10 * 4 elements of 2 bytes,
  // show whether later header edits carry the data along intact.
  for (int i = 0; i < 80; ++i) s.Bytes()[static_cast<size_t>(f->DataOffset() + i)] = static_cast<uint8_t>(i);
  return f;
}

// The caller passes the offset it expects instead of the frame's own, so a wrong move of the data
// is seen even if the frame believes in it.
std::vector<uint8_t> DataBytes(const TFitsMemoryStream& s, int64_t offset) {
  return std::vector<uint8_t>(s.Bytes().begin() + offset, s.Bytes().begin() + offset + 80);
}

// Must stay the same as the bytes MadeFrame stores.
std::vector<uint8_t> Pattern() {
  std::vector<uint8_t> p(80);
  for (int i = 0; i < 80; ++i) p[i] = static_cast<uint8_t>(i);
  return p;
}

// A commentary card, or a quoted text value for any other keyword (valid FITS either way).
std::string Comment(const std::string& key, const std::string& text) {
  if (key == "COMMENT" || key == "HISTORY") return Card(key, text, false);
  return Card(key, "'" + text + "'");
}

// Written files go to VEX_FITS_OUT when set, for check_written.py (fitsverify and astropy).
void Keep(const TFitsMemoryStream& s, const std::string& name) {
  const char* dir = std::getenv("VEX_FITS_OUT");
  // Without the variable the tests write no files here, and the checks themselves do not depend on
  // it.
  if (!dir) return;
  std::ofstream f(std::string(dir) + "/" + name, std::ios::binary);
  f.write(reinterpret_cast<const char*>(s.Bytes().data()), static_cast<std::streamsize>(s.Bytes().size()));
}
}  // namespace

TEST(FitsHeaderEdit, CreateMadeWritesTheCoreCards) {
  TFitsMemoryStream s;
  auto f = MadeFrame(s);
  // Five structural cards, BSCALE, BZERO and END. One block of 2880 bytes holds 36 cards of 80.
  EXPECT_EQ(f->LineCount(), 8);
  EXPECT_EQ(f->LineCapacity(), 36);
  EXPECT_EQ(f->DataOffset(), 2880);
  // One block of header, and 80 bytes of data padded to a second block.
  EXPECT_EQ(s.Size(), 2880 * 2);
  EXPECT_EQ(f->Lines(0), "SIMPLE  =                    T / Conforms to FITS standard" + std::string(22, ' '));
  EXPECT_EQ(f->Lines(1).substr(0, 30), "BITPIX  =                   16");
  EXPECT_EQ(f->Lines(4).substr(0, 30), "NAXIS2  =                    4");
  EXPECT_EQ(f->Lines(5).substr(0, 52), "BSCALE  =       1.000000000000 / Data scaling factor");
  EXPECT_EQ(f->Lines(6).substr(0, 44), "BZERO   =       0.000000000000 / Data offset");
  EXPECT_EQ(f->Lines(7), EndCard());
  EXPECT_EQ(f->DataRep(), rep16c);
  Keep(s, "made.fits");
  // It opens again with the same core; a frame refuses three axes.
  auto g = TFitsFrame::CreateJoin(&s);
  EXPECT_EQ(g->HduCore().NAxisn, std::vector<int64_t>({10, 4}));
  TFitsMemoryStream s3;
  // Three axes and an axis of length 0 are refused with different codes.
  EXPECT_EQ(CodeOf([&] { TFitsFrame::CreateMade(&s3, NewHduCore(bi16c, {2, 2, 2})); }), 3007);
  EXPECT_EQ(CodeOf([&] { TFitsFrame::CreateMade(&s3, NewHduCore(bi16c, {2, 0})); }), 3006);
}

TEST(FitsHeaderEdit, GrowsAndShrinksByWholeBlocks) {
  TFitsMemoryStream s;
  auto f = MadeFrame(s);
  f->LineAdd(2, Comment("OBJECT", "a") + Comment("OBSERVER", "b"));
  ASSERT_EQ(f->LineCount(), 10);  // END on line 9
  std::string cards;
  for (int i = 0; i < 27; ++i) cards += Comment("HISTORY", "step " + std::to_string(i));
  // 26 cards fit in the block.
  TFitsMemoryStream s26(s.Bytes());
  auto f26 = TFitsFrame::CreateJoin(&s26);
  // 10 + 26 = 36 lines fill the block to the last card, so neither the capacity nor the data
  // offset may change. This runs on a copy of the stream, which leaves the first frame at 10 lines
  // for the overflowing case.
  f26->LineAdd(26, cards.substr(0, 26 * 80));
  EXPECT_EQ(f26->LineCount(), 36);
  EXPECT_EQ(f26->LineCapacity(), 36);
  EXPECT_EQ(f26->DataOffset(), 2880);
  EXPECT_EQ(f26->GetLinesKeyword(35), "END");
  EXPECT_EQ(s26.Size(), 5760);
  // 27 do not: one more block, the data move up by 2880.
  f->LineAdd(27, cards);
  // 10 + 27 = 37 lines, one more than a block holds. Two header blocks put the data at 5760, and
  // with the data block the stream is 8640 bytes long.
  EXPECT_EQ(f->LineCount(), 37);
  EXPECT_EQ(f->LineCapacity(), 72);
  EXPECT_EQ(f->DataOffset(), 5760);
  EXPECT_EQ(s.Size(), 8640);
  EXPECT_EQ(DataBytes(s, 5760), Pattern());
  // The keyword list covers the whole capacity, including the unused lines after END, while
  // LineCount stops at END.
  EXPECT_EQ(f->HduKeywords().size(), 72u);
  EXPECT_EQ(f->HduKeywords()[36], "END");
  EXPECT_EQ(f->Lines(37 - 1), EndCard());
  Keep(s, "grown.fits");
  // Reopened, the header reads the same.
  auto g = TFitsFrame::CreateJoin(&s);
  EXPECT_EQ(g->LineCount(), 37);
  EXPECT_EQ(g->DataOffset(), 5760);
  // 37 -> 40 lines, then delete 4: 36 lines fit one block, so the header shrinks and the data move down.
  f->LineAdd(3, Comment("HISTORY", "x") + Comment("HISTORY", "y") + Comment("HISTORY", "z"));
  ASSERT_EQ(f->LineCount(), 40);
  f->LineDelete(10, 4);
  EXPECT_EQ(f->LineCount(), 36);
  EXPECT_EQ(f->LineCapacity(), 36);
  EXPECT_EQ(f->DataOffset(), 2880);
  EXPECT_EQ(s.Size(), 5760);
  EXPECT_EQ(DataBytes(s, 2880), Pattern());
  EXPECT_EQ(f->GetLinesKeyword(35), "END");
  Keep(s, "shrunk.fits");
}

TEST(FitsHeaderEdit, LineOperationsAndTheirChecks) {
  TFitsMemoryStream s;
  auto f = MadeFrame(s);
  f->LineAdd(3, Comment("OBJECT", "a") + Comment("COMMENT", "b") + Comment("HISTORY", "c"));
  // lines: SIMPLE BITPIX NAXIS NAXIS1 NAXIS2 BSCALE BZERO OBJECT COMMENT HISTORY END
  EXPECT_EQ(f->LineIndexOf("object", 0), 7);
  EXPECT_EQ(f->LineIndexOf("OBJECT", 8), -1);
  EXPECT_EQ(f->LineIndexOf("OBJECT", -1), -1);
  f->LineExchange(7, 9);
  EXPECT_EQ(f->GetLinesKeyword(7), "HISTORY");
  EXPECT_EQ(f->GetLinesKeyword(9), "OBJECT");
  f->LineMove(9, 7);
  EXPECT_EQ(f->GetLinesKeyword(7), "OBJECT");
  EXPECT_EQ(f->GetLinesKeyword(8), "HISTORY");
  EXPECT_EQ(f->GetLinesKeyword(9), "COMMENT");
  // The keyword is put in upper case and padded to 8 characters. A whole card with a lower-case
  // keyword is refused instead, as the cases below show.
  f->SetLinesKeyword(8, "obj");
  EXPECT_EQ(f->Lines(8).substr(0, 8), "OBJ     ");
  EXPECT_EQ(f->GetLinesKeyword(8), "OBJ");
  EXPECT_EQ(f->HduText().size(), 11u * 80);

  const int last = f->LineCount() - 1;  // END
  struct Case { int code; std::function<void()> op; };
  const Case cases[] = {
      {3200, [&] { f->LineInsert(last + 1, 1, Comment("A", "")); }},
      {3201, [&] { f->LineInsert(8, 1, Comment("Object", "")); }},
      {3204, [&] { f->LineInsert(0, 1, Comment("OBJECT", "")); }},
      {3203, [&] { f->LineInsert(2, 1, Comment("OBJECT", "")); }},
      {3202, [&] { f->LineInsert(8, 1, Card("BSCALE", "2")); }},
      {3205, [&] { f->LineDelete(-1, 1); }},
      {3206, [&] { f->LineDelete(8, 3); }},  // would take END
      {3206, [&] { f->LineDelete(8, 0); }},
      {3207, [&] { f->LineDelete(6, 1); }},
      {3208, [&] { f->LineExchange(8, last); }},
      {3209, [&] { f->LineExchange(1, 8); }},
      {3210, [&] { f->LineMove(last, 8); }},
      {3211, [&] { f->LineMove(8, 3); }},
      {3212, [&] { f->LineRead(last + 1, 1); }},
      {3213, [&] { f->LineRead(8, 4); }},
      {3214, [&] { f->LineWrite(-1, 1, Comment("A", "")); }},
      {3215, [&] { f->LineWrite(last, 1, Comment("A", "")); }},
      {3216, [&] { f->LineWrite(8, 1, Comment("a", "")); }},
      {3218, [&] { f->LineWrite(0, 1, Comment("A", "")); }},
      {3219, [&] { f->LineWrite(3, 1, Comment("A", "")); }},
      {3217, [&] { f->LineWrite(8, 1, Card("CRVAL1", "1")); }},
      {3217, [&] { f->LineWrite(6, 1, Comment("A", "")); }},
      {3220, [&] { f->GetLinesKeyword(last + 1); }},
      {3221, [&] { f->SetLinesKeyword(last, "A"); }},
      {3223, [&] { f->SetLinesKeyword(0, "A"); }},
      {3222, [&] { f->SetLinesKeyword(8, "bzero"); }},
      {3222, [&] { f->SetLinesKeyword(6, "A"); }},
  };
  const std::vector<uint8_t> before = s.Bytes();
  for (const Case& c : cases) EXPECT_EQ(CodeOf(c.op), c.code);
  EXPECT_EQ(s.Bytes(), before);  // every refused edit leaves the stream as it was
  // Inserting no lines is allowed and does nothing, whereas deleting no lines is an error.
  EXPECT_EQ(CodeOf([&] { f->LineInsert(8, 0, ""); }), 0);
  // Without auditing the core keywords can be edited.
  f->SetHduCoreAuditing(false);
  f->LineInsert(8, 1, Card("BSCALE", "                   1"));
  EXPECT_EQ(f->GetLinesKeyword(8), "BSCALE");
  // BSCALE is still a protected keyword, so the extra card has to go before auditing is switched
  // on again.
  f->LineDelete(8, 1);
  f->SetHduCoreAuditing(true);
  Keep(s, "edited.fits");
}

TEST(FitsHeaderEdit, LineClearKeepsTheCoreAndScaling) {
  TFitsMemoryStream s;
  auto f = MadeFrame(s);
  const std::string core = f->HduText();
  f->LineClear();  // nothing to clear
  EXPECT_EQ(f->HduText(), core);
  // Needed for the setup only: the CRVAL1 card and the exchanges with scaling lines touch
  // protected keywords.
  f->SetHduCoreAuditing(false);
  f->LineAdd(3, Comment("OBJECT", "a") + Card("CRVAL1", "                 1.0") + Comment("HISTORY", "c"));
  f->LineExchange(7, 5);  // BSCALE after OBJECT
  f->LineExchange(8, 5);  // CRVAL1 among the scaling cards
  f->SetHduCoreAuditing(true);
  // Called with auditing on: it must drop CRVAL1 all the same, and the flag must still be on
  // afterwards.
  f->LineClear();
  EXPECT_TRUE(f->HduCoreAuditing());
  EXPECT_EQ(f->LineCount(), 8);
  std::vector<std::string> keys;
  for (int i = 0; i < f->LineCount(); ++i) keys.push_back(f->GetLinesKeyword(i));
  // The kept cards close up in the order they stood in, so BZERO stays ahead of BSCALE. They are
  // not put back in their first order.
  EXPECT_EQ(keys, std::vector<std::string>({"SIMPLE", "BITPIX", "NAXIS", "NAXIS1", "NAXIS2", "BZERO", "BSCALE", "END"}));
  EXPECT_EQ(DataBytes(s, 2880), Pattern());
}

TEST(FitsHeaderEdit, LineBuilderKinds) {
  TFitsMemoryStream s;
  auto f = MadeFrame(s);
  // A reference to the frame's own builder, so its edits show in the frame's lines at once.
  TLineBuilder& b = f->LineBuilder();
  auto item = [](const std::string& key) { return NewLineItem(key, true, true, "note of " + key); };
  TLineItem it = item("TEXT");
  it.Value.Str = "42";
  // Add returns the index of the new line. Later cards go in after it, in front of END, so the
  // indexes collected here stay valid through the test.
  int i1 = b.Add(it, castChars);
  it = item("OBJECT");
  // The quote inside the text has to be doubled in the card and made single again on reading.
  it.Value.Str = "L'AXE";
  int i3 = b.Add(it, castString);
  it = item("FLAG");
  it.Value.Bol = true;
  int i4 = b.Add(it, castBoolean);
  it = item("COUNT");
  it.Value.Int = -70000;
  int i5 = b.Add(it, castInteger);
  it = item("EXPTIME");
  it.Value.Ext = 0.25L;
  int i6 = b.Add(it, castFloat);
  it = item("RA");
  // Given in degrees and written in hours: 187.5 / 15 = 12.5, which is 12:30:00.
  it.Value.Ext = 187.5L;
  int i7 = b.Add(it, castRa);
  it = item("DEC");
  // The whole degrees are 0, so the minus sign has to survive apart from them.
  it.Value.Ext = -0.5L;
  int i8 = b.Add(it, castDe);
  it = item("DATE-OBS");
  it.Value.Dtm = StrToDateTimeFits("2019-03-04T05:06:07.891", 9, yymmdd);
  int i9 = b.Add(it, castDateTime);
  // The raw form keeps the padding of the value field: 2 characters and 19 spaces make 21.
  EXPECT_EQ(b.ValuesChars(i1), std::string("42") + std::string(19, ' '));
  EXPECT_EQ(b.ValuesString(i3), "L'AXE");
  // The text is padded to 8 characters inside the quotes, with the doubled quote counted as two.
  EXPECT_EQ(f->Lines(i3).substr(10, 12), "'L''AXE  '  ");
  EXPECT_TRUE(b.ValuesBoolean(i4));
  // Index 29 is column 30, where the FITS fixed format puts a logical value.
  EXPECT_EQ(f->Lines(i4)[29], 'T');
  EXPECT_EQ(b.ValuesInteger(i5), -70000);
  EXPECT_EQ(b.ValuesFloat(i6), 0.25L);
  EXPECT_EQ(b.ValuesRa(i7), 187.5L);
  EXPECT_EQ(f->Lines(i7).substr(10, 13), "'12:30:00.00'");
  EXPECT_EQ(b.ValuesDe(i8), -0.5L);
  EXPECT_EQ(DateTimeToStrFits(9, b.ValuesDateTime(i9)), "2019-03-04T05:06:07.891");
  int slice = 0;
  // Reports through slice which date format the text matched, here the 9 it was written with.
  b.ValuesDateTimeAny(i9, slice);
  EXPECT_EQ(slice, 9);
  EXPECT_EQ(b.Notes(i5), "note of COUNT");
  // Setters keep keyword and note.
  b.SetValuesInteger(i5, 12);
  EXPECT_EQ(b.ValuesInteger(i5), 12);
  EXPECT_EQ(b.Notes(i5), "note of COUNT");
  b.SetValuesString(i3, "M31");
  EXPECT_EQ(b.ValuesString(i3), "M31");
  // Blanks around a note are trimmed.
  b.SetNotes(i3, "  galaxy ");
  EXPECT_EQ(b.Notes(i3), "galaxy");
  b.SetNotes(1, "bits");  // a core line: the note is written past the protection
  EXPECT_EQ(b.Notes(1), "bits");
  // The note must leave the value alone: BITPIX still reads as 16-bit data, and auditing is on
  // again after the write.
  EXPECT_EQ(StrToBitPix(b.ValuesChars(1)), bi16c);
  EXPECT_TRUE(f->HduCoreAuditing());
  // Neither 12 nor 0 is a kind the builder accepts, and Compose and Parse report this with codes
  // of their own.
  EXPECT_EQ(CodeOf([&] { b.Compose(it, 12); }), 3101);
  EXPECT_EQ(CodeOf([&] { b.Parse(f->Lines(1), 0); }), 3102);
  // Line i3 now holds the text M31, which is no integer.
  EXPECT_EQ(CodeOf([&] { b.ValuesInteger(i3); }), 2004);
  Keep(s, "kinds.fits");
}

TEST(FitsHeaderEdit, LongTextOverThreeCards) {
  TFitsMemoryStream s;
  auto f = MadeFrame(s);
  TLineBuilder& b = f->LineBuilder();
  std::string text;
  // Letters cycle with period 26, which does not divide the 70 characters of a card, so swapped or
  // repeated pieces would show.
  for (int i = 0; i < 150; ++i) text += static_cast<char>('A' + i % 26);
  TLineItem it = NewLineItem("LONGTEXT", false, false, "");
  it.Value.Str = text;
  const int n = f->LineCount();
  int i0 = b.Add(it, castCharsLong);
  // Each card carries 70 characters after its first 10, so 150 characters take 70 + 70 + 10.
  EXPECT_EQ(f->LineCount(), n + 3);
  EXPECT_EQ(f->Lines(i0 + 2).substr(10), text.substr(140) + std::string(60, ' '));
  EXPECT_EQ(b.ValuesCharsLong(i0), text);
  // With true, the delete takes all three cards of the value and not just the first.
  b.Delete(i0, true);
  EXPECT_EQ(f->LineCount(), n);
}

namespace {
// A stream whose writes fail after a number of bytes, and whose splices fail.
class TFailingStream : public TFitsMemoryStream {
public:
  using TFitsMemoryStream::TFitsMemoryStream;
  // Practically unlimited until a test lowers it, so opening a frame works as on a plain memory
  // stream.
  int64_t budget = INT64_MAX;
  // Writes what the budget still allows and returns that shorter count, as a full disk would.
  int64_t WriteAt(const void* buf, int64_t count, int64_t offset) override {
    int64_t n = count < budget ? count : budget;
    budget -= n;
    return TFitsMemoryStream::WriteAt(buf, n, offset);
  }
  // Refuses without touching the bytes, so the caller has to cope with a splice that did not
  // happen.
  bool Splice(int64_t, int64_t, const std::vector<uint8_t>&) override { return false; }
};
}  // namespace

TEST(FitsHeaderEdit, FailedGrowthLeavesTheStreamWhole) {
  TFitsMemoryStream made;
  MadeFrame(made);
  // Starts from the bytes of a finished file, so only the edit itself meets the failures.
  TFailingStream s(made.Bytes());
  auto f = TFitsFrame::CreateJoin(&s);
  s.budget = 0;
  const std::vector<uint8_t> before = s.Bytes();
  std::string cards;
  // 8 + 40 = 48 lines need a second block, which forces the header to grow instead of being
  // rewritten in place.
  for (int i = 0; i < 40; ++i) cards += Comment("HISTORY", "x");
  EXPECT_EQ(CodeOf([&] { f->LineAdd(40, cards); }), 3005);
  EXPECT_EQ(s.Bytes(), before);
  // The frame's own state must not run ahead of the stream: line count and data offset keep their
  // old values.
  EXPECT_EQ(f->LineCount(), 8);
  EXPECT_EQ(f->DataOffset(), 2880);
}

TEST(FitsHeaderEdit, FileEditsGoThroughARenamedCopy) {
  const std::string dir = ::testing::TempDir() + "/vex_fits_edit";
  std::filesystem::create_directories(dir);
  const std::string path = dir + "/f.fits";
  std::filesystem::remove(path);
  {
    auto f = TFitsFileBitmap::CreateMade(path, NewHduCore(bi16c, {10, 4}));
    // Only the last row is filled, the values furthest from the header, to be found again after
    // the data have moved.
    for (int x = 0; x < 10; ++x) f->SetDataPixels(x, 3, x * 100);
    std::string cards;
    for (int i = 0; i < 40; ++i) cards += Comment("HISTORY", "line " + std::to_string(i));
    f->LineAdd(40, cards);
    EXPECT_EQ(f->DataOffset(), 5760);
    EXPECT_EQ(f->GetDataPixels(9, 3), 900);  // the object follows the new file
  }
  // Checked once the frame is gone: two header blocks for 48 lines and one block of data.
  EXPECT_EQ(std::filesystem::file_size(path), 8640u);
  std::vector<std::string> left;
  for (auto& e : std::filesystem::directory_iterator(dir)) left.push_back(e.path().filename().string());
  // The comparison is with the whole directory listing, so any extra file fails the test.
  EXPECT_EQ(left, std::vector<std::string>({"f.fits"}));  // no temporary file left behind
  auto g = TFitsFileBitmap::CreateJoin(path);
  EXPECT_EQ(g->LineCount(), 8 + 40);
  EXPECT_EQ(g->GetDataPixels(5, 3), 500);
  // Opened read-only, an edit fails and the file is unchanged.
  const auto size = std::filesystem::file_size(path);
  // CreateJoin without a mode opens for reading only. Both kinds of edit are tried: a delete that
  // would shrink the header by a block, and a card rewritten in place.
  EXPECT_EQ(CodeOf([&] { g->LineDelete(8, 39); }), 3005);
  EXPECT_EQ(CodeOf([&] { g->LineWrite(8, 1, Comment("HISTORY", "y")); }), 3005);
  EXPECT_EQ(std::filesystem::file_size(path), size);
  EXPECT_EQ(TFitsFileBitmap::CreateJoin(path)->LineCount(), 48);
  // Through a symbolic link, the file is rewritten and the link kept.
  const std::string link = dir + "/link.fits";
  std::filesystem::create_symlink(path, link);
  // 48 - 39 = 9 lines fit one block, so the file drops from 8640 to 5760 bytes. The temporary
  // frame ends with the statement, before the size is read.
  TFitsFileBitmap::CreateJoin(link, TFitsFileMode::ReadWrite)->LineDelete(8, 39);
  // A rename onto the link's own path would replace the link with a plain file.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(std::filesystem::file_size(path), 5760u);
  std::filesystem::remove(link);
  if (const char* out = std::getenv("VEX_FITS_OUT")) std::filesystem::copy_file(path, std::string(out) + "/file_edit.fits",
                                                                              std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove_all(dir);
}

TEST(FitsHeaderEdit, StreamPrimitives) {
  TFitsMemoryStream s;
  auto f = MadeFrame(s);
  const int64_t d = f->DataOffset();
  // Source and target share 10 bytes, so a plain copy from the front would overwrite bytes 10 to
  // 19 before reading them.
  f->StreamMove(10, 20, d);  // overlapping, upwards
  for (int i = 0; i < 20; ++i) EXPECT_EQ(s.Bytes()[d + 10 + i], i);
  f->StreamMove(-10, 20, d + 10);  // back down
  for (int i = 0; i < 20; ++i) EXPECT_EQ(s.Bytes()[d + i], i);
  // Runs far past the single data block, so the stream has to grow to the end of the fill.
  f->StreamFill(7, 70000, d);
  EXPECT_EQ(s.Bytes()[d], 7);
  EXPECT_EQ(s.Bytes()[d + 69999], 7);
  EXPECT_EQ(s.Size(), d + 70000);
  uint8_t b[4];
  // Only two of the four bytes exist, and a partial read counts as an error.
  EXPECT_EQ(CodeOf([&] { f->StreamRead(b, 4, s.Size() - 2); }), 3004);
}
