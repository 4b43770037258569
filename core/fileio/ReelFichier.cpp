#include "fileio/ReelFichier.h"

#include <charconv>
#include <cmath>

#include "text/LectureNombre.h"

void AjouteReelFichier(std::string& ligne, double x) {
  if (std::isnan(x)) {
    ligne.append(20, ' ').append("Nan");
    return;
  }
  if (std::isinf(x)) {
    ligne.append(19, ' ').append(x > 0 ? "+Inf" : "-Inf");
    return;
  }
  char tampon[40];
  tampon[0] = std::signbit(x) && x != 0 ? '-' : ' ';
  auto r = std::to_chars(tampon + 1, tampon + sizeof tampon, std::fabs(x), std::chars_format::scientific, 14);
  // to_chars gives d.dddddddddddddde+XX: rewrite the exponent on 4 digits
  std::string_view s(tampon + 1, static_cast<std::size_t>(r.ptr - tampon - 1));
  auto e = s.find('e');
  std::string_view ex = s.substr(e + 1);
  bool negatif = ex.front() == '-';
  int a = 0;
  std::from_chars(ex.data() + 1, ex.data() + ex.size(), a);
  ligne.append(tampon, 1).append(s.substr(0, e)).push_back('E');
  ligne.push_back(negatif ? '-' : '+');
  char ch[4] = {static_cast<char>('0' + a / 1000), static_cast<char>('0' + a / 100 % 10),
                static_cast<char>('0' + a / 10 % 10), static_cast<char>('0' + a % 10)};
  ligne.append(ch, 4);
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
    valeurs[n++] = LitReelItem(std::string_view(debut, static_cast<std::size_t>(p - debut)));
  }
  return n;
}
