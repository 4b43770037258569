// Null pixels of integer data (BLANK): NaN in the spectrum, in real regions and by pixel, checked against astropy;
// NaN written back as BLANK.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "FitsFrame.h"
#include "FitsTestUtil.h"

namespace {
struct BlankRef {
  const char* file;
  int bitpix, naxis1, naxis2;
  std::vector<double> values;  // FITS order, NAXIS1 fastest
};
const BlankRef kBlanks[] = {
#include "data/blank.inc"
};

std::string Path(const char* file) { return file[0] == '/' ? file : FixturePath(file); }

::testing::AssertionResult SameValue(double got, double want) {
  if (std::isnan(want) ? std::isnan(got) : got == want) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << got << " instead of " << want;
}

// Pixel (x, y) of a user array of the frame's representation, as a double.
double Element(TFitsFrame& f, void* data, int x, int y) {
  return WithRep(f.DataRep(), [&](auto* t) {
    return static_cast<double>((*static_cast<TA2<std::remove_pointer_t<decltype(t)>>*>(data))[x][y]);
  });
}
}  // namespace

TEST(FitsBlank, NullPixelsReadAsAstropyReadsThem) {
  for (const BlankRef& r : kBlanks) {
    SCOPED_TRACE(r.file);
    auto f = TFitsFileBitmap::CreateJoin(Path(r.file));
    ASSERT_EQ(BitPixToNumber(f->HduCore().BitPix), r.bitpix);
    ASSERT_TRUE(f->HduCore().HasBlank);
    // the spectrum: the first row (the flux of a stack of flux, variance and mask rows)
    TSpectre lambda, intensite;
    f->SpectreRead(lambda, intensite);
    ASSERT_EQ(intensite.size(), static_cast<size_t>(r.naxis1));
    for (int x = 0; x < r.naxis1; ++x) EXPECT_TRUE(SameValue(intensite[x], r.values[x])) << x;
    // a region in the default representation, which is a real one
    const TRep rep = f->DataRep();
    EXPECT_TRUE(rep == rep32f || rep == rep64f || rep == rep80f) << rep;
    const TRgn rgn{0, 0, r.naxis1, r.naxis2};
    void* data = f->DataPrepare(rgn);
    f->DataRead(data, rgn);
    for (int y = 0; y < r.naxis2; ++y)
      for (int x = 0; x < r.naxis1; ++x) {
        const double want = r.values[y * r.naxis1 + x];
        EXPECT_TRUE(SameValue(Element(*f, data, x, y), want)) << x << " " << y;
        EXPECT_TRUE(SameValue(static_cast<double>(f->GetDataPixels(x, y)), want)) << x << " " << y;
      }
    f->DataFree(data);
  }
}

TEST(FitsBlank, NaNWrittenAsBlank) {
  TFitsMemoryStream s(ReadFile(FixturePath("blank_16_scaled.fits")));
  auto f = TFitsFrame::CreateJoin(&s);
  ASSERT_EQ(f->DataRep(), rep32f);
  auto raw = [&](int x) { return static_cast<int16_t>(s.Bytes()[2880 + 2 * x] << 8 | s.Bytes()[2880 + 2 * x + 1]); };
  const TRgn rgn{5, 0, 3, 1};
  auto* data = static_cast<TA32f2*>(f->DataPrepare(rgn));
  (*data)[0][0] = NAN;
  (*data)[1][0] = 101;
  (*data)[2][0] = NAN;
  f->DataWrite(data, rgn);
  f->DataFree(data);
  EXPECT_EQ(raw(5), -32768);
  EXPECT_EQ(raw(6), 2);
  EXPECT_EQ(raw(7), -32768);
  f->SetDataPixels(0, 0, NAN);
  EXPECT_EQ(raw(0), -32768);
  EXPECT_TRUE(std::isnan(f->GetDataPixels(0, 0)));
  // an integer representation keeps the raw value, scaled
  f->SetDataRep(rep64c);
  const TRgn un{0, 0, 1, 1};
  auto* entiers = static_cast<TA64c2*>(f->DataPrepare(un));
  f->DataRead(entiers, un);
  EXPECT_EQ((*entiers)[0][0], 100 - 16384);
  f->DataFree(entiers);
}

// A BLANK the data type cannot hold, one that is not an integer, or one on real data marks no pixel.
TEST(FitsBlank, BlanksThatMarkNothing) {
  struct Case { int bitpix; const char* blank; TRep rep; };
  const Case cases[] = {{16, "               70000", rep16c}, {16, "               '-1'", rep16c},
                        {16, "                 1.5", rep16c}, {8, "                  -1", rep08u},
                        {-32, "                   0", rep32f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blank);
    auto cards = CoreCards(c.bitpix, {2});
    cards.push_back(Card("BLANK", c.blank));
    TFitsMemoryStream s(MakeFits(cards, std::vector<uint8_t>(8, 0xFF)));
    auto f = TFitsBitmap::CreateJoin(&s);
    EXPECT_EQ(f->DataRep(), c.rep);
    TSpectre lambda, intensite;
    f->SpectreRead(lambda, intensite);
    ASSERT_EQ(intensite.size(), 2u);
    EXPECT_FALSE(std::isnan(intensite[0]) && c.bitpix > 0);
  }
}
