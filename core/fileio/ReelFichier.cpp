/*
 * Writes reals at a fixed width and reads them back, singly or as rows. Writing goes through
 * EcritReelFichier, which fills a place its caller has already sized; LitRangee cuts a row into
 * items and leaves each to LitReelItem.
 */
#include "fileio/ReelFichier.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "text/LectureNombre.h"

void EcritReelFichier(char* p, double x) {
  if (std::isnan(x)) {
    std::memset(p, ' ', 20);
    std::memcpy(p + 20, "Nan", 3);
    return;
  }
  if (std::isinf(x)) {
    std::memset(p, ' ', 19);
    std::memcpy(p + 19, x > 0 ? "+Inf" : "-Inf", 4);
    return;
  }
  // Negative zero is written without its sign.
  p[0] = std::signbit(x) && x != 0 ? '-' : ' ';
  // d.dddddddddddddde+XX (or e+XXX) straight into place: 20 or 21 characters of the 22 that follow the sign
  const char* fin = std::to_chars(p + 1, p + TailleReelFichier, std::fabs(x), std::chars_format::scientific, 14).ptr;
  // then the exponent rewritten on 4 digits after its sign
  int a = 0;
  // The exponent digits start at p + 19, after the sign, the 16-character mantissa, 'e' and the
  // exponent's sign. For 1.5e-7 they are "07", so a = 7 and the end becomes "E-0007"; p[18] is
  // kept.
  for (const char* c = p + 19; c < fin; ++c) a = a * 10 + (*c - '0');
  p[17] = 'E';
  p[19] = static_cast<char>('0' + a / 1000);
  p[20] = static_cast<char>('0' + a / 100 % 10);
  p[21] = static_cast<char>('0' + a / 10 % 10);
  p[22] = static_cast<char>('0' + a % 10);
}

void AjouteReelFichier(std::string& ligne, double x) {
  const std::size_t n = ligne.size();
  ligne.resize(n + TailleReelFichier);
  // data() is taken after the resize, which may have moved the text.
  EcritReelFichier(ligne.data() + n, x);
}

std::string FormatReelFichier(double x) {
  std::string s;
  AjouteReelFichier(s, x);
  return s;
}

double LitReelItem(std::string_view item) {
  if (item.empty()) return std::nan("");
  const char c = item.front();
  if (c == '+' || c == '-' || c == 'I' || c == 'N') {
    if (item == "+Inf" || item == "Inf") return HUGE_VAL;
    if (item == "-Inf") return -HUGE_VAL;
    if (item == "Nan") return std::nan("");
  }
  // the writer's own form reads without a copy; anything else as typed reals of files are
  if (item.find(',') == std::string_view::npos && c != '+') {
    double x = 0;
    auto [p, ec] = std::from_chars(item.data(), item.data() + item.size(), x, std::chars_format::general);
    // from_chars also accepts spellings of infinity and NaN; isfinite sends those to
    // StrToFloatPoint.
    if (ec == std::errc() && p == item.data() + item.size() && std::isfinite(x)) return x;
  }
  return StrToFloatPoint(item);
}

int LitRangee(std::string_view ligne, double* valeurs, int max) {
  int n = 0;
  const char* p = ligne.data();
  const char* const fin = p + ligne.size();
  while (n < max) {
    while (p != fin && (*p == ' ' || *p == '\t')) ++p;
    if (p == fin) break;
    const char* debut = p;
    while (p != fin && *p != ' ' && *p != '\t') ++p;
    // An unreadable item still takes its place as NaN, so the following values keep their columns.
    valeurs[n++] = LitReelItem(std::string_view(debut, static_cast<std::size_t>(p - debut)));
  }
  return n;
}
