/*
 * Turns the pixels under a measurement line into luminance and colour curves, then into
 * tab-separated text. LitEchelle parses the edits into the Techelle that TparamProfil carries.
 * CalculeProfil classes the line with ClasseAxe, takes the length of a step from PixelEchelle and
 * sums a band of parallel lines into p, whose range Debut..Fin TexteTransfertOptique prints. Index
 * 0 is the start point, and negative indices run towards smaller columns or rows. Nothing survives
 * a call except a per-thread table of offsets, refilled over the range before it is read.
 */
#include "acquisition/intensite/calcul/ProfilOptique.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "text/FormatNombre.h"
#include "text/LectureNombre.h"

namespace optique {

using grapheu::IndiceOptiqueMax;
using grapheu::IndiceOptiqueMin;

namespace {
// Pascal's Round: halves to even (the default rounding mode), held within the int range.
int Arrondi(double x) {
  // NaN would pass through clamp unchanged, and its conversion to int is undefined.
  if (!std::isfinite(x)) return 0;
  return static_cast<int>(std::clamp(std::nearbyint(x), -1e9, 1e9));
}

// An unreadable text and a non-finite number both give 0 with lu false, so the caller must test lu
// to tell them from a typed 0.
double LitReel(std::string_view texte, bool& lu) {
  try {
    const double v = GetFloat(texte);
    lu = std::isfinite(v);
    return lu ? v : 0;
  } catch (const EGetFloatError&) {
    lu = false;
    return 0;
  }
}
}  // namespace

// The equal-x test comes first so that the slope never divides by zero; O equal to D therefore
// counts as vertical. O (0,0) and D (4,2) give Pente 0.5, hence apX, and invCosa = sqrt(1.25),
// about 1.118.
TaxeMesure ClasseAxe(TpointI O, TpointI D) {
  TaxeMesure a;
  if (D.x == O.x) {
    a.axe = Taxe::aY;
  } else if (D.y == O.y) {
    a.axe = Taxe::aX;
  } else {
    a.Pente = static_cast<double>(O.y - D.y) / static_cast<double>(O.x - D.x);
    if (std::abs(a.Pente) <= 1) {
      a.axe = Taxe::apX;
      a.invCosa = std::sqrt(1 + a.Pente * a.Pente);
    } else {
      a.axe = Taxe::apY;
      a.invCosa = std::sqrt(1 + 1 / (a.Pente * a.Pente));
    }
  }
  return a;
}

// For components 0..255 each formula yields 0..1. Pure red (255,0,0) gives 1/3 as a sum, 1 as the
// largest, 0.5 as the middle and 0.299 weighted.
double Luminance(int calcul, int r, int g, int b) {
  switch (calcul) {
    case cSomme: return (r + g + b) / 765.0;
    case cMaxi: return std::max({r, g, b}) / 255.0;
    case cMinMax: return (std::max({r, g, b}) + std::min({r, g, b})) / 2.0 / 255.0;
    default: return (0.299 * r + 0.587 * g + 0.114 * b) / 255.0;
  }
}

Techelle LitEchelle(TtypeEchelle type, int unite, std::string_view echelle, std::string_view origine,
                    std::string_view gamma) {
  Techelle e;
  bool lu = false;
  // Gamma is read before the return for Index, which needs it too; the lengths then keep their
  // defaults of 1 and 0.
  e.Gamma = LitReel(gamma, lu);
  if (!lu) e.Gamma = 1;
  if (type == TtypeEchelle::Index) return e;
  // Each unit is a thousandth of the one before: index 2 gives 1e-6.
  e.coeffUnite = std::pow(10.0, -3.0 * std::clamp(unite, 0, 3));
  if (type == TtypeEchelle::Echelle) {
    e.origineEchelle = LitReel(origine, lu) * e.coeffUnite;
    e.origineIncorrecte = !lu;
  }
  // The typed length is the reading at the far scale point, so the origin is taken off: 10 with
  // origin 2 in mm leaves 0.008 m. In Pixel mode the origin is still 0 and the typed value stays
  // whole.
  const double longueur = LitReel(echelle, lu);
  e.longueurIncorrecte = !lu;
  // after an unreadable length this computation uses one unit; the edit shows "10" for the next one
  e.longueurRef = lu ? longueur * e.coeffUnite - e.origineEchelle : e.coeffUnite;
  return e;
}

// In Echelle mode a reference of 0.01 m between points 3 and 4 pixels apart on the two axes gives
// 0.01 / 5 = 0.002 m per pixel.
double PixelEchelle(TtypeEchelle type, double longueurRef, TpointI echelleO, TpointI echelleA) {
  switch (type) {
    case TtypeEchelle::Echelle: {
      const double dx = echelleA.x - echelleO.x, dy = echelleA.y - echelleO.y;
      const double l = std::hypot(dx, dy);
      // both points on one pixel: no length to divide by, the scale counts as one pixel
      return l > 0 ? longueurRef / l : longueurRef;
    }
    case TtypeEchelle::Pixel: return longueurRef;
    case TtypeEchelle::Index: break;
  }
  return 1;
}

void CalculeProfil(const TimageRGB& image, const TparamProfil& param, TprofilOptique& p) {
  p.Intensite.fill(0);
  p.Position.fill(0);
  p.rouge.fill(0);
  p.vert.fill(0);
  p.bleu.fill(0);
  // Equal bounds make the profile empty, which is what the early return below leaves, although axe
  // and pixel are already set by then.
  p.Debut = p.Fin = 0;
  p.axe = ClasseAxe(param.O, param.D);
  const TaxeMesure& a = p.axe;
  const bool selonX = a.axe == Taxe::aX || a.axe == Taxe::apX;
  // start point: O, or in "Echelle" mode the foot of the scale point O on the line
  int px = param.O.x, qy = param.O.y;
  if (param.type == TtypeEchelle::Echelle) {
    const TpointI e = param.echelleO;
    switch (a.axe) {
      case Taxe::aX: px = e.x; break;
      case Taxe::aY: qy = e.y; break;
      default: {
        // projection on the line through O of direction (1, Pente)
        const double t = ((e.x - param.O.x) + (e.y - param.O.y) * a.Pente) / (1 + a.Pente * a.Pente);
        px = Arrondi(param.O.x + t);
        qy = Arrondi(param.O.y + t * a.Pente);
      }
    }
  }
  // An index advances one pixel along the main axis, so on an oblique line the distance covered is
  // longer by invCosa.
  const double r = PixelEchelle(param.type, param.echelle.longueurRef, param.echelleO, param.echelleA) * a.invCosa;
  p.pixel = r;
  const int moyenne = std::clamp(param.moyenneI, 0, 128);
  // The index range that stays on the picture along the main axis, shortened by moyenne at both
  // ends. With px 30, width 100 and moyenne 0 it is -30..70; index 70 falls one column past the
  // edge, is zeroed in the loop and trimmed afterwards. The sums are 64-bit and clamped to the
  // vector's bounds before narrowing.
  const long long debut = (selonX ? -static_cast<long long>(px) : -static_cast<long long>(qy)) + moyenne;
  const long long fin = (selonX ? static_cast<long long>(image.largeur) - px : static_cast<long long>(image.hauteur) - qy) - moyenne;
  int Debut = static_cast<int>(std::clamp<long long>(debut, IndiceOptiqueMin, IndiceOptiqueMax));
  int Fin = static_cast<int>(std::clamp<long long>(fin, IndiceOptiqueMin, IndiceOptiqueMax));
  if (Debut > Fin || image.pixels == nullptr || image.largeur <= 0 || image.hauteur <= 0) return;

  // offset across the line of each index, the same for every band line
  static thread_local std::array<int, IndiceOptiqueMax - IndiceOptiqueMin + 1> decalage;
  // Each offset is rounded from the exact line, not added to the previous one, so rounding errors
  // do not build up. With Pente 0.5, index 3 gives 1.5, rounded to 2.
  for (int i = Debut; i <= Fin; ++i) {
    int d = 0;
    if (selonX) d = Arrondi(i * a.Pente);
    else if (a.Pente != 0) d = Arrondi(i / a.Pente);
    decalage[static_cast<size_t>(i - IndiceOptiqueMin)] = d;
    p.Position[i] = i * r + param.echelle.origineEchelle;
  }
  const int calcul = param.calculLuminance;
  std::array<double, 256 * 3> lumTable{};  // luminance by a single component only for the sum and weighted forms
  // These formulas are sums of one term per component, so three lookups replace the computation
  // for each pixel; the largest and middle forms cannot be split that way.
  const bool lineaire = calcul == cSomme || calcul >= 3;
  if (lineaire)
    for (int v = 0; v < 256; ++v) {
      lumTable[static_cast<size_t>(v)] = Luminance(calcul, v, 0, 0);
      lumTable[static_cast<size_t>(256 + v)] = Luminance(calcul, 0, v, 0);
      lumTable[static_cast<size_t>(512 + v)] = Luminance(calcul, 0, 0, v);
    }
  // These pointers, like dec, stand on the element of index 0, so a negative i reaches the lower
  // half of the storage.
  double* I = &p.Intensite[0];
  double* R = &p.rouge[0];
  double* G = &p.vert[0];
  double* B = &p.bleu[0];
  const int* dec = decalage.data() - IndiceOptiqueMin;
  for (int n = 0; n <= 2 * moyenne; ++n) {
    const int k = (n + 1) / 2 * (n % 2 == 1 ? 1 : -1);  // 0, +1, -1, +2, -2, ...
    for (int i = Debut; i <= Fin; ++i) {
      long long col, row;
      if (selonX) {
        col = static_cast<long long>(px) + i;
        row = static_cast<long long>(qy) + k + dec[i];
      } else {
        row = static_cast<long long>(qy) + i;
        col = static_cast<long long>(px) + k + dec[i];
      }
      if (col < 0 || row < 0 || col >= image.largeur || row >= image.hauteur) {
        I[i] = R[i] = G[i] = B[i] = 0;
        continue;
      }
      const uint8_t* px3 = image.pixels + row * image.ligne + col * 3;
      const int cr = px3[0], cg = px3[1], cb = px3[2];
      R[i] += cr;
      G[i] += cg;
      B[i] += cb;
      I[i] += lineaire ? lumTable[static_cast<size_t>(cr)] + lumTable[static_cast<size_t>(256 + cg)] +
                             lumTable[static_cast<size_t>(512 + cb)]
                       : Luminance(calcul, cr, cg, cb);
    }
  }
  while (Debut < 0 && I[Debut] == 0) ++Debut;
  while (Fin >= 1 && I[Fin] == 0) --Fin;
  // The ends with zero luminance were trimmed just above, black pixels included, but never past
  // index 0. What remains is divided by the number of lines; gamma acts on the averaged luminance
  // only, not on the colours.
  const double nLignes = 2.0 * moyenne + 1;
  const double gamma = param.echelle.Gamma;
  for (int i = Debut; i <= Fin; ++i) {
    I[i] = gamma == 1 ? I[i] / nLignes : std::pow(I[i] / nLignes, gamma);
    R[i] = R[i] / 255 / nLignes;
    G[i] = G[i] / 255 / nLignes;
    B[i] = B[i] / 255 / nLignes;
  }
  p.Debut = Debut;
  // When the whole range lies above 0, trimming can take Fin below Debut; the profile is then made
  // empty.
  p.Fin = std::max(Fin, Debut);
}

std::string TexteTransfertOptique(std::string_view programme, const TprofilOptique& p, TcomposantesOptique c,
                                  TtypeEchelle type, std::string_view nomFichier) {
  const bool index = type == TtypeEchelle::Index;
  struct Tcol {
    bool actif;
    const char* symbole;
    const char* sens;
    const grapheu::TvecteurOptique* v;
  };
  // The order of this array is the column order, and the header and data loops share it so that
  // the columns stay aligned.
  const Tcol cols[] = {{c.bleu, "B", "Blue", &p.bleu},
                       {c.rouge, "R", "Red", &p.rouge},
                       {c.vert, "G", "Green", &p.vert},
                       {c.luminance, "L", "Intensité relative", &p.Intensite}};
  std::string s(programme);
  s += "\r\n\r\nx";
  for (const Tcol& k : cols)
    if (k.actif) (s += '\t') += k.symbole;
  s += "\r\n";
  s += index ? "" : "m";
  // Components have no unit, but their tabs keep this row as wide as the others.
  for (const Tcol& k : cols)
    if (k.actif) s += '\t';
  s += "\r\n";
  s += index ? "Numéro pixel" : "Distance";
  for (const Tcol& k : cols)
    if (k.actif) (s += '\t') += k.sens;
  // An empty profile still yields its three header rows.
  if (!p.Vide())
    for (int i = p.Debut; i <= p.Fin; ++i) {
      s += "\r\n";
      s += FloatToStrPoint(p.Position[i]);
      for (const Tcol& k : cols)
        if (k.actif) (s += '\t') += FloatToStrPoint((*k.v)[i]);
    }
  if (!nomFichier.empty()) {
    s += "\r\n&1 FICHIER\r\n";
    s += nomFichier;
  }
  s += "\r\n";
  return s;
}

}  // namespace optique
