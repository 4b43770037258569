/*
 * Checks the status bar panels and the memo font on real widgets, without showing them. Panels are
 * found by their object names, and settings are reset around the memo test because they are
 * shared.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QStatusBar>
#include <QTextEdit>

#include "base/Reglages.h"
#include "platform/Fenetres.h"

namespace {

QLabel* panneau(QStatusBar& b, int i) { return b.findChild<QLabel*>(QStringLiteral("panneau%1").arg(i)); }

TEST(StatusPanel, TexteEtLargeur) {
  QStatusBar barre;
  SetStatusPanel(&barre, 1, "abc");
  ASSERT_NE(panneau(barre, 0), nullptr);
  // Setting panel 1 also creates panel 0, empty. The width is 8 per character plus two: 16 when
  // empty, 8 * 5 = 40 for "abc".
  EXPECT_EQ(panneau(barre, 0)->width(), 16);
  EXPECT_EQ(panneau(barre, 1)->text(), " abc ");
  EXPECT_EQ(panneau(barre, 1)->width(), 40);
  SetStatusPanel(&barre, 1, "é·10³");  // characters, not bytes
  EXPECT_EQ(panneau(barre, 1)->width(), 8 * 7);
  EffaceStatusPanel(&barre, 1);
  EXPECT_EQ(panneau(barre, 1)->text(), "");
  EXPECT_EQ(panneau(barre, 1)->width(), 16);
  // A null bar or a negative index must be ignored.
  SetStatusPanel(nullptr, 0, "x");
  SetStatusPanel(&barre, -1, "x");
  EXPECT_EQ(panneau(barre, 2), nullptr);
}

TEST(PoliceMemo, TailleSansStyleCurseurGarde) {
  resetReglages();
  reglages().TaillePoliceMemo = 14;
  QTextEdit memo;
  QTextCharFormat gras;
  gras.setFontWeight(QFont::Bold);
  gras.setFontItalic(true);
  gras.setFontPointSize(20);
  memo.textCursor().insertText("y = a*x + b\nz", gras);
  QTextCursor c = memo.textCursor();
  c.setPosition(4);
  memo.setTextCursor(c);
  SetPoliceMemo(&memo);
  EXPECT_EQ(memo.textCursor().position(), 4);
  // Position 13 lies after "z" in the second paragraph, so the format must reach past the first.
  for (int p : {1, 5, 13}) {
    QTextCursor l(memo.document());
    l.setPosition(p);
    QTextCharFormat f = l.charFormat();
    EXPECT_EQ(f.fontPointSize(), 14) << p;
    EXPECT_NE(f.fontWeight(), QFont::Bold) << p;
    EXPECT_FALSE(f.fontItalic()) << p;
  }
  // This is the format that newly typed text takes.
  EXPECT_EQ(memo.currentCharFormat().fontPointSize(), 14);
  EXPECT_EQ(memo.font().pointSize(), 14);
  SetPoliceMemo(nullptr);
  resetReglages();
}

}  // namespace
