#pragma once
// The document of the spectrum tests: one page with the variables t (s) and y (V).
#include <gtest/gtest.h>

#include "OutilsDocument.h"
#include "data/Contexte.h"
#include "data/Page.h"

class PageEssai : public ::testing::Test {
protected:
  void SetUp() override {
    ResetContexte();
    ASSERT_TRUE(AjoutePage());
    AjouteEssai("t", Variable, g_experimentale, "s");
    AjouteEssai("y", Variable, g_experimentale, "V");
  }
};
