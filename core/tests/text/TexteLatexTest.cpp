// Texts and names turned into LaTeX: the character table of both modes, superscript runs, and every character
// that text mode must escape so that a title from a foreign file neither breaks the compile nor runs a command.
#include <gtest/gtest.h>

#include "text/TexteLatex.h"

namespace {

TEST(TexteLatex, ModeTexteEtModeMath) {
  struct Cas {
    const char* texte;
    const char* enTexte;
    const char* enMath;
  };
  const Cas cas[] = {
      {"x ± 5 %", "x $\\pm$ 5 \\%", "x \\pm 5 \\%"},
      {"Δt", "$\\Delta$t", "\\Delta t"},
      {"m²", "m${^2}$", "m2"},
      {"s⁻¹", "s${^-1}$", "s-1"},
      {"10⁻³ m² # & § ° ‰ ≤ ≥", "10${^-3}$ m${^2}$ \\# \\& \\S \\degres \\textperthousand $\\leq$ $\\geq$",
       "10-3 m2 \\# \\& \\S \\degres \\textperthousand \\leq \\geq"},
      {"ΥιοςυΩω", "Υιοςυ$\\Omega$$\\omega$", "Υιοςυ\\Omega \\omega "},
      {"", "", ""},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(TexteVersLatex(c.texte), c.enTexte) << c.texte;
    EXPECT_EQ(NomVersLatex(c.texte), c.enMath) << c.texte;
  }
  // math mode keeps the blank after a command, and does not escape the text-mode specials
  EXPECT_EQ(NomVersLatex("a_b"), "a_b");
}

TEST(TexteLatex, SpeciauxEchappesEnModeTexte) {
  EXPECT_EQ(TexteVersLatex("\\input{x} $a_b^c$ ~ {}"),
            "\\textbackslash{}input\\{x\\} \\$a\\_b\\^{}c\\$ \\~{} \\{\\}");
  EXPECT_EQ(TexteVersLatex("a\nb\tc"), "a b c");
  bool exposant = true;
  EXPECT_EQ(CaractereVersTexteLatex(U'_', exposant), "\\_");
  EXPECT_FALSE(exposant);
  EXPECT_EQ(CaractereVersTexteLatex(U'³', exposant), "3");
  EXPECT_TRUE(exposant);
}

}  // namespace
