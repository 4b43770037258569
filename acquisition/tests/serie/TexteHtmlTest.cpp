/*
 * Checks the reduction of an HTML page to plain text, and the choice of the first line of a text
 * that holds more than blanks.
 */
#include <gtest/gtest.h>

#include <string>

#include "serie/TexteHtml.h"

namespace {

TEST(TexteHtml, TexteDeLaPage) {
  struct Cas {
    std::string html, texte;
  };
  // Body, p and div give a line break at both their opening and closing tags, hence the empty line
  // between two div; b and i give none. An unclosed script or comment swallows the rest. Unknown
  // entities stay as typed.
  const Cas cas[] = {
      {"12.5,3.2\r\nautre", "12.5,3.2\r\nautre"},
      {"<html><body>12.5,3.2<br>autre</body></html>", "\n12.5,3.2\nautre\n"},
      {"<HTML><HEAD><TITLE>Carte</TITLE><script>var a='<br>1,2';</script></HEAD><BODY>4,5</BODY>", "\n4,5\n"},
      {"<p>1<script type=\"x\">document.write('9,9')</ScRiPt>,2</p>", "\n1,2\n"},
      {"<style>p{color:red}</style><b>3</b>,<i>4</i>", "3,4"},
      {"a&amp;b &lt;c&gt; &quot;d&quot; &#65;&#x42; &deg;", "a&b <c> \"d\" AB \xC2\xB0"},
      {"&bogus; & &#xZZ; &#0;", "&bogus; & &#xZZ; \xEF\xBF\xBD"},
      {"<!-- 7,7 -->1,<!-- pas fini", "1,"},
      {"1,2<script>jamais fini", "1,2"},
      {"3,4<b", "3,4"},
      {"<div>5</div><div>6</div>", "\n5\n\n6\n"},
  };
  for (const auto& c : cas) EXPECT_EQ(TexteHtml(c.html), c.texte) << c.html;
}

TEST(TexteHtml, PremiereLigneNonVide) {
  struct Cas {
    std::string texte, ligne;
  };
  // A line of spaces or tabs counts as empty, and the CR is not part of the result.
  const Cas cas[] = {
      {"12.5,3.2\nautre", "12.5,3.2"},
      {"\n  \r\n\t\n4,5\r\n6", "4,5"},
      {"", ""},
      {"\n \n", ""},
      {"sans fin", "sans fin"},
  };
  for (const auto& c : cas) EXPECT_EQ(PremiereLigne(c.texte), c.ligne) << c.texte;
}

}  // namespace
