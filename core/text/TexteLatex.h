#pragma once
// Texts and quantity names turned into LaTeX: math mode for names, text mode for plain texts (titles, labels,
// table cells). Text mode escapes every character that LaTeX would read as a command, so that a text coming from
// a foreign file shows as typed and can neither break the compile nor run a command.
#include <string>
#include <string_view>

// The math-mode form of one character (Greek letters as commands followed by a blank, superscripts plain).
std::string CaractereVersLatex(char32_t c);
// The text-mode form of one character; exposant tells whether it is a superscript (written raised by the caller).
std::string CaractereVersTexteLatex(char32_t c, bool& exposant);
// A quantity name in math mode.
std::string NomVersLatex(std::string_view nom);
// A plain text in text mode, each run of superscripts as ${^...}$.
std::string TexteVersLatex(std::string_view texte);
