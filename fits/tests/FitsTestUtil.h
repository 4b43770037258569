// Helpers of the FITS tests: headers built card by card in memory, fixture paths, element texts.
#pragma once

#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FitsCommon.h"
#include "FitsStream.h"

// The code of the FITS error that f raises; 0 when it raises none.
template <class F> int CodeOf(F&& f) {
  try {
    f();
  } catch (const EFitsException& e) {
    return e.Code();
  }
  return 0;
}

inline std::string FixturePath(const std::string& name) { return std::string(VEX_SOURCE_DIR) + "/fits/tests/data/" + name; }

inline std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// One card from a keyword and the text after "= " (or a commentary card when value starts with no "=").
inline std::string Card(const std::string& key, const std::string& value, bool equals = true) {
  std::string c = key;
  c.resize(8, ' ');
  c += equals ? "= " : "  ";
  c += value;
  c.resize(80, ' ');
  return c;
}
inline std::string IntCard(const std::string& key, long long v) {
  std::string t = std::to_string(v);
  return Card(key, std::string(t.size() < 20 ? 20 - t.size() : 0, ' ') + t);
}
inline std::string EndCard() { return Card("END", "", false); }

// Cards (END added when missing), padded to blocks with spaces, then `dataBytes` of data padded with zeros.
inline std::vector<uint8_t> MakeFits(std::vector<std::string> cards, const std::vector<uint8_t>& data = {},
                                     bool addEnd = true, bool padData = true) {
  if (addEnd) cards.push_back(EndCard());
  std::string h;
  for (auto& c : cards) h += c;
  h.resize((h.size() + 2879) / 2880 * 2880, ' ');
  std::vector<uint8_t> bytes(h.begin(), h.end());
  bytes.insert(bytes.end(), data.begin(), data.end());
  if (padData) bytes.resize((bytes.size() + 2879) / 2880 * 2880, 0);
  return bytes;
}

inline std::vector<std::string> CoreCards(int bitpix, std::vector<long long> axes) {
  std::vector<std::string> c = {Card("SIMPLE", "                   T"), IntCard("BITPIX", bitpix),
                                IntCard("NAXIS", static_cast<long long>(axes.size()))};
  for (size_t i = 0; i < axes.size(); ++i) c.push_back(IntCard("NAXIS" + std::to_string(i + 1), axes[i]));
  return c;
}

inline long double ParseLd(const std::string& s) {
  long double v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

inline std::vector<uint8_t> FromHex(const std::string& hex) {
  std::vector<uint8_t> b;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    unsigned v = 0;
    std::from_chars(hex.data() + i, hex.data() + i + 2, v, 16);
    b.push_back(static_cast<uint8_t>(v));
  }
  return b;
}
