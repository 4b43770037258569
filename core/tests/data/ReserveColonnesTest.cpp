#include <gtest/gtest.h>

#include <malloc.h>

#include <cmath>

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();  // the sanitizer's runtime
#endif

#include "OutilsDocument.h"
#include "data/ReserveColonnes.h"
#include "data/TableGrandeurs.h"

namespace {

// Bytes the allocator has handed out, its own large blocks included (under the address sanitizer, its allocator's).
size_t EnUsage() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
#endif
}

class Reserve : public ::testing::Test {
protected:
  void SetUp() override {
    ResetContexte();
    ASSERT_TRUE(AjoutePage());
  }
  void TearDown() override { ResetContexte(); }
};

// A page of 20,000 rows: columns of 32,769 values (256 KiB), large enough to be kept.
TEST_F(Reserve, FreedColumnsServeTheNextOnesWithTheirValuesMadeAnew) {
  const TcodeGrandeur x = AjouteEssai("x", Variable);
  Tpage& page = ctx().page(1);
  ASSERT_TRUE(page.SetNmes(20000));
  const size_t n = static_cast<size_t>(page.NmesMax) + 1;
  (*page.ValeurVar[x])[7] = 3;
  const TcodeGrandeur y = AjouteEssai("y", Variable);
  std::fill(page.ValeurVar[y]->begin(), page.ValeurVar[y]->end(), 42.0);
  const double* bloc = page.ValeurVar[y]->data();
  EXPECT_EQ(reserveColonnes::Blocs(), 0u);
  page.LibereGrandeurP(y);
  EXPECT_EQ(reserveColonnes::Blocs(), 1u);
  EXPECT_EQ(reserveColonnes::Octets(), n * sizeof(double));
  // the next column of that size takes the block, missing values throughout
  ASSERT_TRUE(page.AjouteGrandeurP(y));
  EXPECT_EQ(page.ValeurVar[y]->data(), bloc);
  EXPECT_EQ(page.ValeurVar[y]->size(), n);
  EXPECT_TRUE(std::all_of(page.ValeurVar[y]->begin(), page.ValeurVar[y]->end(), [](double v) { return std::isnan(v); }));
  EXPECT_EQ(reserveColonnes::Blocs(), 0u);
  // growing the page: the old blocks are kept, the values carried over
  ASSERT_TRUE(page.SetNmes(40000));
  EXPECT_EQ((*page.ValeurVar[x])[7], 3);
  EXPECT_TRUE(std::isnan((*page.ValeurVar[x])[39999]));
  EXPECT_EQ(reserveColonnes::Blocs(), 2u);
  // a page of the old size takes them back, its own columns made anew
  ASSERT_TRUE(AjoutePage());
  ASSERT_TRUE(ctx().page(2).SetNmes(20000));
  EXPECT_EQ(reserveColonnes::Blocs(), 0u);
  EXPECT_TRUE(std::isnan((*ctx().page(2).ValeurVar[x])[7]));
}

TEST_F(Reserve, SmallColumnsStayWithTheLibrary) {
  const TcodeGrandeur x = AjouteEssai("x", Variable);
  ASSERT_TRUE(ctx().page(1).SetNmes(1000));
  ctx().page(1).LibereGrandeurP(x);
  EXPECT_EQ(reserveColonnes::Blocs(), 0u);
}

// Closing the document gives every kept block back, those of its undo steps too: the memory in use falls by what
// was kept.
TEST_F(Reserve, ClosingTheDocumentGivesTheBlocksBack) {
  for (const char* nom : {"a", "b", "c", "d"}) AjouteEssai(nom, Variable);
  Tpage& page = ctx().page(1);
  ASSERT_TRUE(page.SetNmes(1000000));
  for (int code = 0; code < 4; ++code) std::fill(page.ValeurVar[code]->begin(), page.ValeurVar[code]->end(), 1.0);
  for (int code = 0; code < 4; ++code) page.LibereGrandeurP(code);
  ASSERT_EQ(reserveColonnes::Blocs(), 4u);
  ASSERT_TRUE(NouvellePage());
  ASSERT_TRUE(ctx().page(2).SetNmes(40000));
  SupprimePage(2, true);
  const size_t garde = reserveColonnes::Octets(), avant = EnUsage();
  RazDonnees();
  EXPECT_EQ(reserveColonnes::Blocs(), 0u);
  EXPECT_EQ(reserveColonnes::Octets(), 0u);
  EXPECT_GE(avant - EnUsage(), garde);
}

// Beyond the bound a block is freed at once; blocks freed outside a page go the same way.
TEST_F(Reserve, NeverHoldsMoreThanItsBound) {
  const size_t valeurs = reserveColonnes::TailleMaximale / sizeof(double) / 8;  // an eighth of the bound each
  for (int k = 0; k < 9; ++k) {
    TVecteur v;
    v.reserve(valeurs);
    reserveColonnes::Rend(v);
    EXPECT_EQ(v.capacity(), k < 8 ? 0u : valeurs) << k;
  }
  EXPECT_EQ(reserveColonnes::Octets(), reserveColonnes::TailleMaximale);
  EXPECT_EQ(reserveColonnes::Blocs(), 8u);
  TVecteur w{1, 2};
  ASSERT_TRUE(reserveColonnes::Prend(w, valeurs, -1));
  EXPECT_EQ(w.size(), valeurs);
  EXPECT_EQ(w[1], 2);
  EXPECT_EQ(w[2], -1);
  EXPECT_EQ(reserveColonnes::Blocs(), 7u);
  EXPECT_FALSE(reserveColonnes::Prend(w, valeurs + 1, 0));
  reserveColonnes::Vide();
  EXPECT_EQ(reserveColonnes::Octets(), 0u);
}

}  // namespace
