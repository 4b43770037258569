#pragma once
// Documents of the program's DOS-era ancestor (.kvd, read only) and the object files of another laboratory program
// (.LAB). Each reader fills the new, empty document the main window prepared and answers true when it holds a
// page; on false ctx().MessageLecture holds the words for the user. Neither ever throws.
#include <string>
#include <string_view>

bool LitFichierKvd(const std::string& nom);
bool LitFichierLab(const std::string& nom);
// The same over the bytes of a file already in memory (tests, fuzzing).
bool LitKvd(std::string_view octets);
bool LitLab(std::string_view octets);

// The 8-bit tables of the two formats (bytes from 128 are letters of code page 437 with choices of their own):
// a kvd line becomes UTF-8 with a blank for a byte the table lacks; a LAB line drops such bytes and the bytes below
// 31. Both cut the line to its first 255 bytes first.
std::string DecodeLigneKvd(std::string_view octets);
std::string DecodeLigneLab(std::string_view octets);
