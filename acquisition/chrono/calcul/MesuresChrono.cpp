/*
 * Turns points clicked on a picture into lengths, angles and a tab-separated table. CalculeEchelle
 * derives a length per pixel and a rounding exponent from the two scale handles; X, Y and their
 * text forms apply both relative to origine, so the handles and the scale must be set before
 * coordinates mean anything. Points are stored as pixels, so moving the origin or changing the
 * scale needs no conversion of them. Series are paired by index: point i of each belongs to the
 * same row, in Angle as in TexteTransfert.
 */
#include "acquisition/chrono/calcul/MesuresChrono.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "text/FormatNombre.h"

namespace chrono {

std::string TexteArrondi(double v, int exposant) {
  if (!std::isfinite(v)) return {};
  // nearbyint rounds halves to even under the default rounding mode
  const double k = std::nearbyint(v / std::pow(10.0, exposant));
  if (!std::isfinite(k)) return {};
  if (exposant >= 0) return FloatToStrPoint(k * std::pow(10.0, exposant));
  std::string chiffres = FloatToStrPoint(std::fabs(k));
  const size_t decimales = static_cast<size_t>(-exposant);
  // A large k may be written with an exponent; the point can't be placed by counting digits then,
  // so v is returned unrounded.
  if (chiffres.find_first_not_of("0123456789") != std::string::npos) return FloatToStrPoint(v);
  // For v = -0.042 and exposant = -2, k is -4: "4" is padded to "004", the point makes it "0.04"
  // and the sign comes last.
  if (chiffres.size() <= decimales) chiffres.insert(0, decimales + 1 - chiffres.size(), '0');
  chiffres.insert(chiffres.size() - decimales, ".");
  return (k < 0 ? "-" : "") + chiffres;
}

double TmesuresChrono::arrondiXY() const { return std::pow(10.0, exposant); }

void TmesuresChrono::PlaceHandles(int largeur, int hauteur) {
  origine = {largeur / 5, 4 * hauteur / 5};
  echelle1 = {largeur / 3, hauteur / 4};
  echelle2 = {largeur / 3, 3 * hauteur / 4};
}

bool TmesuresChrono::CalculeEchelle(double longueur) {
  const double dx = echelle2.x - echelle1.x, dy = echelle2.y - echelle1.y;
  const double d = std::sqrt(dx * dx + dy * dy);
  const double e = longueur / d;
  // With d = 0 the quotient is infinite or NaN, and a zero length would send log10 to minus
  // infinity, so the old scale stays. A length of 1 over 300 pixels gives 0.00333, whose log10 is
  // -2.48: exposant is -3 and coordinates step by 0.001.
  if (d == 0 || !std::isfinite(e) || e == 0) return false;
  Echelle = e;
  exposant = static_cast<int>(std::floor(std::log10(std::fabs(e))));
  return true;
}

bool TmesuresChrono::Ajoute(int serie, Tpoint p) {
  // serie is not checked: it must be 0 to NbreSeriesMax - 1, as in Supprime and Defaire.
  auto& s = XY[static_cast<size_t>(serie)];
  if (static_cast<int>(s.size()) >= NbrePointsMax) return false;
  s.push_back(p);
  return true;
}

std::optional<std::pair<int, int>> TmesuresChrono::PlusProche(Tpoint p) const {
  std::optional<std::pair<int, int>> r;
  int meilleure = ToleranceClic;
  for (int s = 0; s < NbreObjet; ++s)
    for (int i = 0; i < NbrePoints(s); ++i) {
      const Tpoint q = XY[static_cast<size_t>(s)][static_cast<size_t>(i)];
      const int d = std::abs(q.x - p.x) + std::abs(q.y - p.y);
      // The strict test means a point 10 away is missed and the first of two equally near points
      // wins.
      if (d < meilleure) {
        meilleure = d;
        r = std::pair{s, i};
      }
    }
  return r;
}

void TmesuresChrono::Supprime(int serie, int index) {
  auto& s = XY[static_cast<size_t>(serie)];
  // Later points move down one index, so they pair with different points of the other series.
  if (index >= 0 && index < static_cast<int>(s.size())) s.erase(s.begin() + index);
}

bool TmesuresChrono::Defaire(int serie) {
  auto& s = XY[static_cast<size_t>(serie)];
  if (s.empty()) return false;
  s.pop_back();
  return true;
}

void TmesuresChrono::Raz() {
  for (auto& s : XY) s.clear();
  NbreObjet = 1;
}

int TmesuresChrono::SerieMoinsRemplie() const {
  int r = 0;
  for (int s = 1; s < NbreObjet; ++s)
    if (NbrePoints(s) < NbrePoints(r)) r = s;
  return r;
}

double TmesuresChrono::X(Tpoint p) const { return std::nearbyint((p.x - origine.x) * Echelle / arrondiXY()) * arrondiXY(); }
double TmesuresChrono::Y(Tpoint p) const {
  return std::nearbyint(signeY * Echelle * (p.y - origine.y) / arrondiXY()) * arrondiXY();
}
std::string TmesuresChrono::TexteX(Tpoint p) const { return TexteArrondi((p.x - origine.x) * Echelle, exposant); }
std::string TmesuresChrono::TexteY(Tpoint p) const {
  return TexteArrondi(signeY * Echelle * (p.y - origine.y), exposant);
}

double TmesuresChrono::Angle(int i) const {
  // i must exist in both series. With p1 10 pixels right of the origin and p2 10 above it, croix
  // is 100 and point 0, which gives 90 degrees.
  const Tpoint p1 = XY[0][static_cast<size_t>(i)], p2 = XY[1][static_cast<size_t>(i)];
  const long long ux = p1.x - origine.x, uy = p1.y - origine.y, vx = p2.x - origine.x, vy = p2.y - origine.y;
  // screen y runs down: this cross product is positive for a counter-clockwise turn as seen
  const auto croix = static_cast<float>(uy * vx - ux * vy), point = static_cast<float>(ux * vx + uy * vy);
  return std::atan2(croix, point) * 180 / M_PI;
}

std::string TmesuresChrono::TexteAngle(int i) const { return TexteArrondi(Angle(i), exposant); }

Tetendue Etendue(const TmesuresChrono& m, int largeur, int hauteur) {
  // Inverted start values make the spread negative when there is no point, so both flags stay
  // false. In a picture 800 pixels wide, X needs a spread above 25.
  int xmin = largeur, xmax = 0, ymin = hauteur, ymax = 0;
  const int n = m.NbrePoints(0);
  for (int s = 0; s < m.NbreObjet; ++s)
    for (int i = 0; i < std::min(n, m.NbrePoints(s)); ++i) {
      const Tpoint p = m.XY[static_cast<size_t>(s)][static_cast<size_t>(i)];
      xmin = std::min(xmin, p.x);
      xmax = std::max(xmax, p.x);
      ymin = std::min(ymin, p.y);
      ymax = std::max(ymax, p.y);
    }
  return {xmax - xmin > largeur / 32, ymax - ymin > hauteur / 32};
}

std::optional<std::string> TexteTransfert(const TmesuresChrono& m, const TparamChrono& p, bool angle, bool options,
                                          const std::string& nomFichier, int largeur, int hauteur) {
  const Tetendue e = Etendue(m, largeur, hauteur);
  if ((p.AvecT ? 1 : 0) + (e.largeX ? 1 : 0) + (e.largeY ? 1 : 0) <= 1) return std::nullopt;
  const int n = m.NbrePoints(0), nb = m.NbreObjet;
  const bool temps = p.AvecT || angle;
  std::string s;
  auto ligne = [&s](const std::string& l) { s += l + "\r\n"; };
  auto numero = [nb](int serie) { return nb > 1 ? std::to_string(serie + 1) : std::string(); };
  ligne("Chronophotographie");
  ligne("");
  std::string symboles, unites;
  if (temps) {
    symboles += p.nomT + "\t";
    unites += p.uniteT + "\t";
  }
  if (angle) {
    symboles += "α\t";
    unites += "°\t";
  } else {
    for (int k = 0; k < nb; ++k) {
      symboles += p.nomX + numero(k) + "\t" + p.nomY + numero(k) + "\t";
      unites += p.unite + "\t" + p.unite + "\t";
    }
  }
  ligne(symboles);
  ligne(unites);
  for (int i = 0; i < n; ++i) {
    std::string l;
    if (temps) l += FloatToStrPoint(i * p.deltaT) + "\t";
    if (angle) {
      l += (i < m.NbrePoints(1) ? m.TexteAngle(i) : std::string()) + "\t";
    } else {
      for (int k = 0; k < nb; ++k) {
        // a series shorter than the first leaves its cells empty
        if (i < m.NbrePoints(k)) {
          const Tpoint q = m.XY[static_cast<size_t>(k)][static_cast<size_t>(i)];
          l += m.TexteX(q) + "\t" + m.TexteY(q) + "\t";
        } else {
          l += "\t\t";
        }
      }
    }
    ligne(l);
  }
  if (!options) return s;
  // The number after & tells how many name lines follow, so it must match the loops below.
  const std::string nn = "&" + std::to_string(nb);
  auto noms = [&](const std::string& nom) {
    for (int k = 0; k < nb; ++k) ligne(nom + numero(k));
  };
  if (angle) {
    ligne("&1 NOMX");
    ligne(p.nomT);
    ligne("&1 NOMY");
    ligne("α");
  } else if (e.largeX && e.largeY) {
    ligne(nn + " NOMX");
    noms(p.nomX);
    ligne(nn + " NOMY");
    noms(p.nomY);
    ligne("&1 ORTHO");
    ligne("1");
  } else {
    // The test at the top guarantees AvecT and exactly one wide axis here, so the time column
    // exists. It is named once per series, to pair with each ordinate.
    ligne(nn + " NOMX");
    for (int k = 0; k < nb; ++k) ligne(p.nomT);
    ligne(nn + " NOMY");
    noms(e.largeX ? p.nomX : p.nomY);
  }
  ligne("&1 FICHIER");
  ligne(nomFichier);
  return s;
}

}  // namespace chrono
