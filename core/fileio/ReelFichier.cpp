#include "fileio/ReelFichier.h"

#include <charconv>
#include <cmath>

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
