#pragma once
// The text of a board's web page, as a reader sees it: tags dropped, the content of script, style and head
// elements dropped, the common character references decoded, block elements and line breaks as new lines. Nothing
// of the page is ever run. Plain C++ so that it is fuzzed with the reception path.
#include <string>
#include <string_view>

std::string TexteHtml(std::string_view html);
// The first line of a text that holds something other than blanks (empty when none).
std::string_view PremiereLigne(std::string_view texte);
