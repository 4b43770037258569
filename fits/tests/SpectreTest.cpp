// The spectrum read: file object, one row as scaled doubles, wavelengths; checked against astropy fixtures.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "FitsFrame.h"
#include "FitsTestUtil.h"

namespace {
struct SpectrumRef {
  const char* file;
  int naxis, bitpix;
  double bscale, bzero;
  int naxis1, naxis2;
  std::vector<const char*> values;
};
const SpectrumRef kSpectra[] = {
#include "data/spectra.inc"
};

int JoinCode(const std::string& path) {
  try {
    TFitsFileBitmap::CreateJoin(path);
  } catch (const EFitsException& e) {
    return e.Code();
  }
  return 0;
}
}  // namespace

TEST(FitsSpectre, FixturesMatchAstropy) {
  for (const SpectrumRef& r : kSpectra) {
    SCOPED_TRACE(r.file);
    auto f = TFitsFileBitmap::CreateJoin(FixturePath(r.file));
    const THduCore& c = f->HduCore();
    EXPECT_TRUE(c.isSpectre);
    EXPECT_EQ(BitPixToNumber(c.BitPix), r.bitpix);
    EXPECT_EQ(c.BScale, r.bscale);
    EXPECT_EQ(c.BZero, r.bzero);
    EXPECT_EQ(c.uniteX, "nm");
    EXPECT_EQ(c.uniteY, "erg/cm2/s/\xCE\xBCm");
    TSpectre lambda, intensite;
    f->SpectreRead(lambda, intensite);
    ASSERT_EQ(intensite.size(), static_cast<size_t>(r.naxis1));
    ASSERT_EQ(lambda.size(), intensite.size());
    for (size_t i = 0; i < intensite.size(); ++i) {
      double want = static_cast<double>(ParseLd(r.values[i]));
      if (std::isnan(want)) EXPECT_TRUE(std::isnan(intensite[i]));
      else EXPECT_EQ(intensite[i], want) << i;
      EXPECT_EQ(lambda[i], 400 + 0.5 * static_cast<double>(i));
    }
  }
}

TEST(FitsSpectre, SmallCasesByHand) {
  // 16-bit 1..5, BSCALE 2, BZERO 10, CRVAL1 400, CDELT1 0.5.
  auto cards = CoreCards(16, {5});
  cards.push_back(Card("BSCALE", "                 2.0"));
  cards.push_back(Card("BZERO", "                10.0"));
  cards.push_back(Card("CRVAL1", "               400.0"));
  cards.push_back(Card("CDELT1", "                 0.5"));
  TFitsMemoryStream s(MakeFits(cards, {0, 1, 0, 2, 0, 3, 0, 4, 0, 5}));
  auto f = TFitsBitmap::CreateJoin(&s);
  TSpectre l, i;
  f->SpectreRead(l, i);
  EXPECT_EQ(i, TSpectre({12, 14, 16, 18, 20}));
  EXPECT_EQ(l, TSpectre({400, 400.5, 401, 401.5, 402}));

  // Unsigned bytes and a big-endian single.
  TFitsMemoryStream b8(MakeFits(CoreCards(8, {1}), {255}));
  TFitsBitmap::CreateJoin(&b8)->DataRead(i);
  EXPECT_EQ(i, TSpectre({255}));
  TFitsMemoryStream f32(MakeFits(CoreCards(-32, {1}), {0x3F, 0x80, 0, 0}));
  TFitsBitmap::CreateJoin(&f32)->DataRead(i);
  EXPECT_EQ(i, TSpectre({1.0}));
}

TEST(FitsSpectre, FirstRowOfAnImage) {
  for (int rows : {1, 4, 5}) {
    std::vector<uint8_t> data(static_cast<size_t>(3000 * rows));
    for (int r = 0; r < rows; ++r) std::fill(data.begin() + r * 3000, data.begin() + (r + 1) * 3000, r + 1);
    TFitsMemoryStream s(MakeFits(CoreCards(8, {3000, rows}), data));
    auto f = TFitsBitmap::CreateJoin(&s);
    EXPECT_TRUE(f->HduCore().isSpectre);
    TSpectre i;
    f->DataRead(i);
    ASSERT_EQ(i.size(), 3000u);
    EXPECT_EQ(i[0], 1);
    EXPECT_EQ(i[2999], 1);
  }
}

// The step from CD1_1 where CDELT1 is missing; DC-FLAG 1: the axis is log10 of the wavelength.
TEST(FitsSpectre, LogarithmicAxisAndMatrixStep) {
  struct Cas {
    std::vector<std::pair<const char*, const char*>> cartes;
    double l0, l2;
  };
  const Cas cas[] = {
      {{{"CRVAL1", "                 3.5"}, {"CD1_1", "                 0.5"}, {"DC-FLAG", "                   1"}},
       std::pow(10.0, 3.5), std::pow(10.0, 4.5)},
      {{{"CRVAL1", "               400.0"}, {"CD1_1", "                 0.5"}}, 400, 401},
      {{{"CRVAL1", "               400.0"}, {"CDELT1", "                 2.0"}, {"CD1_1", "                 0.5"}}, 400, 404},
      {{{"CRVAL1", "                 2.0"}, {"CDELT1", "                 1.0"}, {"DC-FLAG", "                   0"}}, 2, 4},
  };
  for (const Cas& c : cas) {
    auto cards = CoreCards(8, {3});
    for (const auto& [cle, valeur] : c.cartes) cards.push_back(Card(cle, valeur));
    TFitsMemoryStream s(MakeFits(cards, std::vector<uint8_t>{1, 2, 3}));
    auto f = TFitsBitmap::CreateJoin(&s);
    TSpectre l, i;
    f->SpectreRead(l, i);
    ASSERT_EQ(l.size(), 3u);
    EXPECT_NEAR(l[0], c.l0, 1e-9 * c.l0);
    EXPECT_NEAR(l[2], c.l2, 1e-9 * c.l2);
  }
}

// Lengths beyond 65535 are kept whole.
TEST(FitsSpectre, SeventyThousandSamples) {
  auto f = TFitsFileBitmap::CreateJoin(FixturePath("spectre_70000.fits"));
  EXPECT_EQ(f->HduCore().NAxisn[0], 70000);
  TSpectre l, i;
  f->SpectreRead(l, i);
  ASSERT_EQ(i.size(), 70000u);
  EXPECT_EQ(i[69999], 69999 % 251);
  EXPECT_EQ(l[69999], 70000);
}

TEST(FitsSpectre, MinMaxWaveFixture) {
  auto f = TFitsFileBitmap::CreateJoin(FixturePath("minmaxwave.fits"));
  EXPECT_EQ(f->HduCore().Lambda0, 400);
  EXPECT_EQ(f->HduCore().DeltaLambda, 1);
  EXPECT_EQ(f->HduCore().uniteX, "Angstrom");
}

TEST(FitsSpectre, StreamSizeAndMissingFile) {
  // Data ending one byte short of header + data size: 3008; exactly that long opens.
  std::vector<uint8_t> exact = MakeFits(CoreCards(8, {10}), std::vector<uint8_t>(10), true, false);
  EXPECT_EQ(exact.size(), 2890u);
  TFitsMemoryStream ok(exact);
  EXPECT_NO_THROW(TFitsBitmap::CreateJoin(&ok));
  exact.pop_back();
  TFitsMemoryStream shortStream(exact);
  try {
    TFitsBitmap::CreateJoin(&shortStream);
    ADD_FAILURE();
  } catch (const EFitsFrameException& e) {
    EXPECT_EQ(e.Code(), 3008);
  }
  const std::string missing = ::testing::TempDir() + "/vex_fits_missing.fits";
  std::filesystem::remove(missing);
  try {
    TFitsFileBitmap::CreateJoin(missing);
    ADD_FAILURE();
  } catch (const EFitsException& e) {
    EXPECT_EQ(e.Code(), 3400);
    EXPECT_EQ(std::string(e.what()), "DeLaFits.EFitsException\rFile <" + missing + "> not found\rCode 3400");
  }
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_EQ(JoinCode(::testing::TempDir()), 3004);  // a folder is not a FITS file
}

// A rejected header is skipped with its data; the data are never scanned for an END card.
TEST(FitsSpectre, RejectedHeaderSkipsItsData) {
  // A lone cube: not a spectrum, and no data access.
  auto cube1 = TFitsFileBitmap::CreateJoin(FixturePath("cube_only.fits"));
  EXPECT_FALSE(cube1->HduCore().isSpectre);
  EXPECT_FALSE(cube1->CoreValid());
  EXPECT_EQ(cube1->HduCore().NAxis, 3);
  TSpectre none;
  EXPECT_THROW(cube1->DataRead(none), EFitsHduCoreException);
  auto f = TFitsFileBitmap::CreateJoin(FixturePath("cube_then_image.fits"));
  EXPECT_FALSE(f->HduCore().isSpectre);
  EXPECT_FALSE(f->CoreValid());  // the extension has no SIMPLE card
  EXPECT_EQ(f->HduKeywords()[0], "XTENSION");

  // A primary with NAXIS 0, then a data block holding "END" bytes, then a real primary-like header: the bytes of
  // the data are not taken for a header, and the data offset follows the header actually used.
  auto empty = MakeFits(CoreCards(8, {}));
  auto cube = MakeFits(CoreCards(8, {2, 2, 720}), std::vector<uint8_t>(2880, 'E'));
  std::string fake = EndCard();
  std::copy(fake.begin(), fake.end(), cube.begin() + 2880);
  auto second = MakeFits(CoreCards(8, {4}), {9, 8, 7, 6});
  cube.insert(cube.end(), second.begin(), second.end());
  TFitsMemoryStream s(cube);
  auto g = TFitsBitmap::CreateJoin(&s);
  EXPECT_TRUE(g->HduCore().isSpectre);
  EXPECT_EQ(g->HduStart(), 72);
  EXPECT_EQ(g->DataOffset(), 3 * 2880);
  TSpectre i;
  g->DataRead(i);
  EXPECT_EQ(i, TSpectre({9, 8, 7, 6}));
  // A lone header without data: nothing follows it, so no spectrum.
  TFitsMemoryStream e(empty);
  EXPECT_FALSE(TFitsBitmap::CreateJoin(&e)->HduCore().isSpectre);
  // Data declared longer than the file: the skip runs past the end, and the file is too short.
  TFitsMemoryStream t(MakeFits(CoreCards(8, {2, 2, 7200})));
  try {
    TFitsBitmap::CreateJoin(&t);
    ADD_FAILURE();
  } catch (const EFitsException& ex) {
    EXPECT_EQ(ex.Code(), 3008);
  }
}

TEST(FitsSpectre, ShortReadIsReported) {
  TFitsMemoryStream s(MakeFits(CoreCards(16, {4}), {0, 1, 0, 2, 0, 3, 0, 4}));
  auto f = TFitsBitmap::CreateJoin(&s);
  s.Bytes().resize(2884);
  TSpectre i;
  try {
    f->DataRead(i);
    ADD_FAILURE();
  } catch (const EFitsException& e) {
    EXPECT_EQ(e.Code(), 3004);
  }
}
