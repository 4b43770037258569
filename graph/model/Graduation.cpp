// Where the graduations of a world go and how their labels read.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "base/Reglages.h"
#include "data/Grandeur.h"
#include "model/Graduation.h"
#include "model/Monde.h"
#include "model/ReglagesGraphe.h"
#include "text/FormatNombre.h"

namespace {

constexpr double pasAuto[6] = {0.1, 0.2, 0.5, 1, 2, 5};

// Checked conversion; the fallback for NaN, infinities and values beyond int.
int entier(double v, int defaut = 0) {
  return v > -2.0e9 && v < 2.0e9 ? static_cast<int>(v) : defaut;
}

int longueurUtf8(const std::string& s) {
  int n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

std::string FormatGeneral(double x, int chiffres, int chiffresExposant) {
  if (!std::isfinite(x)) return {};
  chiffres = std::clamp(chiffres, 1, 17);
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, chiffres - 1);
  std::string s(buf, r.ptr);
  const size_t pe = s.find('e');
  int e = 0;
  std::from_chars(s.data() + pe + 1 + (s[pe + 1] == '+'), s.data() + s.size(), e);
  const bool negatif = s[0] == '-';
  std::string d;
  for (size_t i = negatif; i < pe; ++i)
    if (s[i] != '.') d += s[i];
  while (d.size() > 1 && d.back() == '0') d.pop_back();
  std::string t = negatif ? "-" : "";
  const char sep = reglages().SeparateurDecimal;
  const bool zero = d == "0";
  if (zero || (e + 1 <= chiffres && e >= -5)) {
    if (zero) return "0";
    if (e >= 0) {
      std::string entiere = d.substr(0, std::min<size_t>(d.size(), e + 1));
      while (static_cast<int>(entiere.size()) < e + 1) entiere += '0';
      t += entiere;
      if (d.size() > static_cast<size_t>(e + 1)) t += sep + d.substr(e + 1);
    } else {
      t += '0';
      t += sep;
      t += std::string(-e - 1, '0') + d;
    }
    return t;
  }
  t += d.substr(0, 1);
  if (d.size() > 1) t += sep + d.substr(1);
  t += 'E';
  t += e < 0 ? '-' : '+';
  std::string ex = std::to_string(std::abs(e));
  while (static_cast<int>(ex.size()) < chiffresExposant) ex = "0" + ex;
  return t + ex;
}

std::string FormatDateAxe(double jours, const std::string& format) {
  if (!std::isfinite(jours) || jours < -693593 || jours > 2958466) return {};
  // whole seconds since the 30/12/1899 epoch, then the civil date
  const double secondes = std::nearbyint(jours * 86400);
  const long long s = static_cast<long long>(secondes);
  long long j = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
  long long sj = s - j * 86400;
  const int heure = static_cast<int>(sj / 3600), minute = static_cast<int>(sj % 3600 / 60),
            seconde = static_cast<int>(sj % 60);
  long long z = j - 25569 + 719468;  // days from 0000-03-01
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const int jour = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int mois = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  static const char* const nomsMois[12] = {"janv.", "févr.", "mars", "avr.", "mai", "juin",
                                           "juil.", "août", "sept.", "oct.", "nov.", "déc."};
  auto deux = [](int n) {
    std::string r = std::to_string(n);
    return r.size() < 2 ? "0" + r : r;
  };
  std::string r;
  for (size_t i = 0; i < format.size();) {
    if (format[i] == '"') {
      const size_t f = format.find('"', i + 1);
      r += format.substr(i + 1, (f == std::string::npos ? format.size() : f) - i - 1);
      i = f == std::string::npos ? format.size() : f + 1;
    } else if (format.compare(i, 3, "mmm") == 0) {
      r += nomsMois[mois - 1];
      i += 3;
    } else if (format.compare(i, 2, "dd") == 0) {
      r += deux(jour);
      i += 2;
    } else if (format.compare(i, 2, "hh") == 0) {
      r += deux(heure);
      i += 2;
    } else if (format.compare(i, 2, "mm") == 0) {
      r += deux(minute);
      i += 2;
    } else if (format.compare(i, 2, "ss") == 0) {
      r += deux(seconde);
      i += 2;
    } else {
      r += format[i++];
    }
  }
  return r;
}

bool Tmonde::PasDuree() {
  const double d = (maxi - mini) / 6;
  if (!(d > 0) || !std::isfinite(d)) return false;
  double pas;
  if (d > 2629800) {
    pas = std::ceil(d / 2629800) * 2629800;
    formatDuree = "dd/mmm";
    ArrondiAxe = 86400;
  } else if (d > 86400) {
    pas = std::ceil(d / 86400) * 86400;
    formatDuree = "dd\"j\"";
    ArrondiAxe = 86400;
  } else if (d > 3600) {
    int h = entier(d / 3600);
    if (h == 5) h = 6;
    else if (h == 7) h = 8;
    else if ((h >= 9 && h <= 11) || (h >= 13 && h <= 17)) h = 12;
    else if (h >= 18 && h <= 23) h = 24;
    pas = h * 3600.0;
    formatDuree = "dd\"j \"hh";
    ArrondiAxe = 3600;
  } else if (d > 900) {
    pas = std::ceil(d / 900) * 900;
    formatDuree = "hh:mm";
    ArrondiAxe = 60;
  } else {
    pas = std::ceil(d / 60) * 60;
    formatDuree = "hh:mm";
    ArrondiAxe = 60;
  }
  deltaAxe = pas;
  pointDebut = std::nearbyint(mini / pas) * pas;
  Fexposant = 1;
  NbreChiffres = longueurUtf8(formatDuree);
  TickDebut = 0;
  return true;
}

bool Tmonde::PasDate() {
  const double S = maxi - mini;
  if (!(S > 0) || !std::isfinite(S)) return false;
  double pas;
  if (S > 365) {
    pas = std::ceil(S / 6 / 30.4375) * 30.4375;
    if (pas > 365.25) pas = std::nearbyint(pas / 365.25) * 365.25;
    formatDuree = "dd/mmm";
    ArrondiAxe = 1;
  } else if (S > 60) {
    pas = std::ceil(S / 6);
    if (pas > 10) pas = std::nearbyint(pas / 10) * 10;
    if (pas > 30.4375) pas = std::nearbyint(pas / 30.4375) * 30.4375;
    formatDuree = "dd/mmm";
    ArrondiAxe = 1;
  } else if (S > 6) {
    pas = std::ceil(S / 6);
    formatDuree = "dd\"j\" hh";
    ArrondiAxe = 1.0 / 24;
  } else if (S > 0.25) {
    pas = std::ceil(S / 6 * 24) / 24;
    formatDuree = "hh:mm";
    ArrondiAxe = 1.0 / 1440;
  } else if (S > 1.0 / 24) {
    pas = std::ceil(S / 6 * 96) / 96;
    formatDuree = "hh:mm";
    ArrondiAxe = 1.0 / 1440;
  } else {
    pas = std::ceil(S / 6 * 1440) / 1440;
    formatDuree = "mm:ss";
    ArrondiAxe = 1.0 / 86400;
  }
  deltaAxe = pas;
  pointDebut = std::nearbyint(mini / pas) * pas;
  NbreChiffres = longueurUtf8(formatDuree);
  Fexposant = 1;
  TickDebut = 0;
  return true;
}

void Tmonde::PasDegre() {
  const int a = entier(std::ceil((maxi - mini) / 9 / 15), 1);
  const double pas = (a == 5 || a == 7) ? 90 : 15.0 * std::max(a, 1);
  deltaAxe = pas;
  NbreChiffres = 3;
  pointDebut = std::ceil((Orthonorme ? miniOrtho : mini) / pas) * pas;
  Fexposant = 1;
  TickDebut = 0;
}

void Tmonde::PasPi() {
  const double x = (maxi - mini) / 9;
  int a = std::max(entier(std::ceil(12 * x / std::numbers::pi), 1), 1);
  const int r = a % 12;
  if (r == 5 || r == 7) a = 6 * entier(std::ceil(2 * x / std::numbers::pi), 1);
  else if (r == 10 || r == 11) a = 12 * entier(std::ceil(x / std::numbers::pi), 1);
  const double pas = a * std::numbers::pi / 12;
  deltaAxe = pas;
  NbreChiffres = 5;
  pointDebut = std::ceil((Orthonorme ? miniOrtho : mini) / pas) * pas;
  Fexposant = 1;
  graduationPiActive = true;
  TickDebut = 0;
}

void Tmonde::setDelta(bool grandAxe) {
  graduationPiActive = false;
  NbreDecimal = 0;
  int p = 0;
  Fexposant = 1;
  double q;
  if (Graduation == gInv) q = std::fabs(maxi > 0 ? 1 / maxi : 1 / mini);
  else if (Orthonorme) q = std::max(std::fabs(maxiOrtho), std::fabs(miniOrtho));
  else q = std::max(std::fabs(maxi), std::fabs(mini));
  if (!(q > 0) || !std::isfinite(q)) q = 1;
  if (FormatLongueDuree()) {
    Nticks = 1;
    if (PasDuree()) return;
  } else if (FormatDate()) {
    Nticks = 1;
    if (PasDate()) return;
  }
  autoTick = autoTick || Graduation == gLog || Graduation == gInv;
  int i = 0;
  if (!autoTick) {
    deltaAxe = std::fabs(deltaAxe);
    const double n = std::nearbyint((maxi - mini) / deltaAxe);
    if (!(n >= 2 && n <= 64)) {
      autoTick = true;
      erreurGraduation = true;
    } else {
      p = entier(std::floor(std::log10(deltaAxe)));
      if (std::pow(10.0, -p) * (maxi - mini) > 100) ++p;
      Nticks = std::clamp(Nticks, 1, 5);
    }
  }
  if (autoTick) {
    const std::string unite = Axe ? Axe->nomUnite() : std::string();
    const auto& r = reglagesGraphe();
    if (r.GraduationPi && !Polaire && unite == "rad" && q > 0.8 && q < 100) {
      Nticks = 1;
      PasPi();
      return;
    }
    if (r.GraduationPi && !Polaire && unite == "\u00B0" && q > 45 && q < 720) {
      Nticks = 1;
      PasDegre();
      return;
    }
    double S = Graduation == gInv ? 1 / mini - 1 / maxi : Orthonorme ? maxiOrtho - miniOrtho : maxi - mini;
    if (!(S > 0) || !std::isfinite(S)) S = 1;
    p = entier(std::floor(std::log10(Graduation == gInv ? q : S)));
    const double R = S * std::pow(10.0, -p);
    i = 5;
    for (int k = 0; k < 6; ++k)
      if (R / pasAuto[k] < (grandAxe ? 10 : 5)) {
        i = k;
        break;
      }
    deltaAxe = std::pow(10.0, p) * pasAuto[i];
    i %= 3;
  }
  NbreChiffres = entier(std::ceil(std::log10(q))) - entier(std::floor(std::log10(deltaAxe)));
  NbreDecimal = std::max(0, NbreChiffres - entier(std::ceil(std::log10(q))));
  if (autoTick) {
    Nticks = i == 1 ? 4 : 5;
    deltaAxe /= Nticks;
  }
  if (p == -1) p = 0;
  const int p3 = p >= 0 ? p / 3 : -((-p + 2) / 3);
  Fexposant = std::pow(10.0, 3 * p3);
  if (Graduation == gLog) {
    NbreChiffres = 4;
    Fexposant = 1;
  } else {
    NbreChiffres = std::max(NbreChiffres, entier(std::ceil(std::log10(q / Fexposant))));
    NbreChiffres = std::clamp(NbreChiffres, 3, 6);
  }
  if (Polaire) {
    pointDebut = deltaAxe;
    TickDebut = 1;
    return;
  }
  const double debut = Orthonorme ? miniOrtho : mini;
  pointDebut = std::floor(debut / deltaAxe) * deltaAxe;
  const double t = Nticks * deltaAxe;
  const double u = pointDebut / t;
  TickDebut = entier(std::nearbyint((u - std::trunc(u)) * Nticks));
  if (!std::isfinite(pointDebut)) pointDebut = mini;
}

std::string Tmonde::FormatMonde(double x) const {
  if (!std::isfinite(x)) return {};
  if (Graduation == gLog) {
    x = std::fabs(x);
    if (x == 0) return "0";
    const int e = entier(std::floor(std::log10(x)));
    const long long m = std::llround(x / std::pow(10.0, e));
    const std::string sm = std::to_string(m);
    const std::string sep(1, reglages().SeparateurDecimal);
    switch (e) {
      case 0: return sm;
      case 1: return sm + "0";
      case 2: return sm + "00";
      case -1: return "0" + sep + sm;
      case -2: return "0" + sep + "0" + sm;
      default: return sm + "\u00B710" + IntToStrExposant(e);
    }
  }
  if (FormatLongueDuree()) return formatLongueDuree(x);
  if (FormatDate()) return FormatDateAxe(std::nearbyint(x / ArrondiAxe) * ArrondiAxe, formatDuree);
  if (Axe) {
    if (std::fabs(x / deltaAxe) < 1e-5) return "0";
    return FormatGeneral(x / Fexposant, NbreChiffres, NbreDecimal);
  }
  return FormatGeneral(x / Fexposant, NbreChiffres, 0);
}
