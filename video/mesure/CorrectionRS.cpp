/*
 * Corrects the positions of points tracked in a video for the delay with which a rolling shutter
 * exposes each line, and hands them to the host as a text table. Raw positions (XY) and image
 * times (Temps) come in; CalculRollingShutter derives each point's own exposure time (TempsRS),
 * then estimates where every object was at the moment object 1 was exposed (XYc). The valeur
 * functions convert pixels to the user's axes on demand. XYc is only as fresh as the last
 * calculation, so TexteTable runs it before reading. One shared instance holds all this state.
 */
#include "video/mesure/CorrectionRS.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>

#include "base/Reglages.h"
#include "data/Contexte.h"
#include "numeric/Systeme.h"
#include "video/ports/HoteVideo.h"

namespace {
// Answer for an index out of range; the Str functions turn it into an empty cell.
constexpr double Absente = std::numeric_limits<double>::quiet_NaN();

// Checks against the capacity of the arrays, not against the images and points in use.
bool Dedans(int j, int i) { return j >= 0 && j < TCorrectionRS::MaxObjets && i >= 0 && i < TCorrectionRS::MaxImages; }

std::unique_ptr<TCorrectionRS>& instance() {
  static std::unique_ptr<TCorrectionRS> c;
  return c;
}

// The value of the quadratic through (t[k], v[k]), k = 0..2, at T (Lagrange form).
double Lagrange3(const double* t, const double* v, double T) {
  // Each term equals its v at its own time and 0 at the other two. For times 0, 1, 2 and values 0,
  // 1, 4, T = 1.5 gives 0 + 0.75 + 1.5 = 2.25. Two equal times would divide by zero, so the caller
  // rules them out first.
  return v[0] * (T - t[1]) * (T - t[2]) / ((t[0] - t[1]) * (t[0] - t[2])) +
         v[1] * (T - t[0]) * (T - t[2]) / ((t[1] - t[0]) * (t[1] - t[2])) +
         v[2] * (T - t[0]) * (T - t[1]) / ((t[2] - t[0]) * (t[2] - t[1]));
}
}  // namespace

std::string Texte15(double x) {
  if (x == 0) x = 0;  // no "-0" in the table
  char t[64];
  // to_chars ignores the locale, so the decimal sign is a point whatever the user's settings.
  // Fifteen digits also hide binary residue: 0.1 + 0.2 is written 0.3.
  auto r = std::to_chars(t, t + sizeof t, x, std::chars_format::general, 15);
  return std::string(t, r.ptr);
}

TCorrectionRS& correctionRS() {
  if (!instance()) instance() = std::make_unique<TCorrectionRS>();
  return *instance();
}

// Destroys the previous instance, so a reference obtained earlier from correctionRS() must not be
// used afterwards.
void ResetCorrectionRS() { instance() = std::make_unique<TCorrectionRS>(); }

bool TCorrectionRS::SetNbre(int n) {
  if (n < 0 || n > MaxImages) return false;
  FNbre = n;
  return true;
}

// At least one point is required, because object 1 is the time reference. A refused count leaves
// the old one.
bool TCorrectionRS::SetNPoints(int n) {
  if (n < 1 || n > MaxPoints) return false;
  FNPoints = n;
  return true;
}

void TCorrectionRS::SetEchelle(double e) {
  FEchelle = e;
  // no step for a scale of 0: the cells are then written unrounded
  Farrondi = std::isfinite(e) && e != 0 ? std::pow(10.0, std::floor(std::log10(std::abs(e)))) : 0;
}

double TCorrectionRS::valeurT(int i) const { return Dedans(0, i) ? Temps[i] - Temps[0] : Absente; }

// Does not check its indexes; callers must keep them within the arrays.
double TCorrectionRS::TempsCorrige(int j, int i) const {
  double t = Temps[i] - Temps[0];
  if (FRSValue != 0) {
    // the line (or column) of the point was exposed that much after the first one
    double decalage = 0;
    // The delay is proportional to the position in the frame: with FY_RS at 1, y = 360 in a height
    // of 720 adds half of FRSValue. The test on the height avoids a division by zero.
    if (FY_RS != 0 && FHauteur > 0) decalage += FY_RS * static_cast<double>(XY[j][i].y) / FHauteur;
    if (FX_RS != 0 && Flargeur > 0) decalage += FX_RS * static_cast<double>(XY[j][i].x) / Flargeur;
    t += FRSValue * decalage;
  }
  return t;
}

double TCorrectionRS::valeurTc(int j, int i) const { return Dedans(j, i) ? TempsCorrige(j, i) : Absente; }

double TCorrectionRS::UtilisateurXY(const TtableauPoints& P, int j, int i, bool ordonnee) const {
  if (!Dedans(j, i)) return Absente;
  double dx = P[j][i].x, dy = P[j][i].y;
  // Object 0 is the origin itself and stays in camera coordinates; the others are taken relative
  // to it, or to the fixed origin. The origin comes from the same table P, so corrected points are
  // measured from a corrected origin.
  if (j >= 1) {
    const TpointRS o = FwithOrigine ? P[0][i] : OrigineFixe;
    dx -= o.x;
    dy -= o.y;
  }
  // Projects onto axes turned by FangleX. At 90 degrees, a displacement of one pixel along y gives
  // X = 1 and Y = 0, before scaling.
  const double c = std::cos(FangleX), s = std::sin(FangleX);
  return ordonnee ? FEchelle * FSigneY * (dy * c - dx * s) : FEchelle * (dx * c + dy * s);
}

double TCorrectionRS::valeurX(int j, int i) const { return UtilisateurXY(XY, j, i, false); }
double TCorrectionRS::valeurY(int j, int i) const { return UtilisateurXY(XY, j, i, true); }
double TCorrectionRS::valeurXc(int j, int i) const { return UtilisateurXY(XYc, j, i, false); }
double TCorrectionRS::valeurYc(int j, int i) const { return UtilisateurXY(XYc, j, i, true); }

std::string TCorrectionRS::StrT(int i) const {
  const double t = valeurT(i);
  if (!std::isfinite(t)) return {};
  // at most 5 significant digits, then 3 decimals
  char b[64];
  // Rounds by writing and reading back: 123.456 becomes 1.2346e+02, then 123.46, and is finally
  // shown as 123.460.
  auto r = std::to_chars(b, b + sizeof b, t, std::chars_format::scientific, 4);
  double arrondi = t;
  std::from_chars(b, r.ptr, arrondi);
  r = std::to_chars(b, b + sizeof b, arrondi, std::chars_format::fixed, 3);
  std::string s(b, r.ptr);
  std::replace(s.begin(), s.end(), '.', reglages().SeparateurDecimal);
  return s;
}

std::string TCorrectionRS::StrPosition(double v) const {
  if (!std::isfinite(v)) return {};
  // nearest multiple of the step, a half to the even one (the default rounding mode)
  if (Farrondi > 0) v = std::nearbyint(v / Farrondi) * Farrondi;
  return Texte15(v);
}

std::string TCorrectionRS::StrX(int j, int i) const { return StrPosition(valeurX(j, i)); }
std::string TCorrectionRS::StrY(int j, int i) const { return StrPosition(valeurY(j, i)); }

// Estimates object index at image j0 from the images jdebut to jfin, by a quadratic in time.
// TempsRS must already be filled for this object and for object 1.
void TCorrectionRS::Interpole(int jdebut, int jfin, int j0, int index) {
  if (!Dedans(index, j0) || !Dedans(index, jdebut) || !Dedans(index, jfin)) return;
  // The raw position goes in first, so each early return below still leaves a usable value.
  XYc[index][j0] = XY[index][j0];
  const int n = jfin - jdebut + 1;
  if (n < 3) return;
  // The target is the exposure time of object 1 in the same image, which lets all objects share
  // one time column.
  const double T = TempsRS[1][j0];
  // times counted from the window's middle: the sums of powers stay well scaled
  const double t0 = TempsRS[index][(jdebut + jfin) / 2];
  double plusGrand = 0;
  for (int k = jdebut; k <= jfin; ++k) plusGrand = std::max(plusGrand, std::abs(TempsRS[index][k] - t0));
  // a quadratic needs three different times: equal ones are told here, not left to a pivot test
  const double tolerance = 1e-9 * std::max(1.0, plusGrand);
  // Counts the times that differ from all earlier ones in the window.
  int distincts = 0;
  for (int k = jdebut; k <= jfin; ++k) {
    bool nouveau = true;
    for (int m = jdebut; m < k && nouveau; ++m)
      nouveau = std::abs(TempsRS[index][k] - TempsRS[index][m]) > tolerance;
    distincts += nouveau ? 1 : 0;
  }
  if (distincts < 3) return;
  double ax = Absente, ay = Absente;
  // Three points determine the quadratic exactly, so no system has to be solved.
  if (n == 3) {
    double t[3], x[3], y[3];
    for (int k = 0; k < 3; ++k) {
      t[k] = TempsRS[index][jdebut + k] - t0;
      x[k] = XY[index][jdebut + k].x;
      y[k] = XY[index][jdebut + k].y;
    }
    ax = Lagrange3(t, x, T - t0);
    ay = Lagrange3(t, y, T - t0);
  } else {
    // least squares over a longer window, by its normal equations
    TMatriceSysteme M;
    TMatriceSysteme My;
    for (int k = jdebut; k <= jfin; ++k) {
      const double t = TempsRS[index][k] - t0;
      for (int r = 1; r <= 3; ++r) {
        // Row r, column col sums t to the power r + col - 2, so the first cell is the number of
        // points. Column 4 is the right-hand side; x and y share the coefficients and differ only
        // there.
        for (int col = 1; col <= 3; ++col) M[r][col] += std::pow(t, r + col - 2);
        M[r][4] += XY[index][k].x * std::pow(t, r - 1);
        My[r][4] += XY[index][k].y * std::pow(t, r - 1);
      }
    }
    for (int r = 1; r <= 3; ++r)
      for (int col = 1; col <= 3; ++col) My[r][col] = M[r][col];
    TSolutionSysteme a{}, b{};
    try {
      ResoutSystemeLineaire(M, 3, a);
      ResoutSystemeLineaire(My, 3, b);
    } catch (const EsystemeLineaireError&) {
      return;
    }
    const double u = T - t0;
    ax = a[0] + u * (a[1] + u * a[2]);
    ay = b[0] + u * (b[1] + u * b[2]);
  }
  if (std::isfinite(ax) && std::isfinite(ay))
    XYc[index][j0] = {static_cast<float>(ax), static_cast<float>(ay)};
}

void TCorrectionRS::CalculRollingShutter(int j0) {
  j0 = std::clamp(j0, 0, 1);
  // All times are computed before any interpolation, because each object needs those of object 1.
  // Limiting j0 to 0 or 1 ensures that object 1 is included.
  for (int j = j0; j <= FNPoints; ++j)
    for (int i = 0; i < FNbre; ++i) TempsRS[j][i] = TempsCorrige(j, i);
  for (int j = j0; j <= FNPoints; ++j) {
    // the reference object, and every object without a shutter delay, keeps its raw positions
    if (FRSValue == 0 || j == 1) {
      for (int i = 0; i < FNbre; ++i) XYc[j][i] = XY[j][i];
      continue;
    }
    for (int i = 0; i < FNbre; ++i) {
      // Three images centred on i, shifted inwards at the ends: with 10 images, image 0 uses 0 to
      // 2 and image 9 uses 7 to 9. With fewer than three images the window is too short and the
      // raw position stays.
      const int debut = std::clamp(i - 1, 0, std::max(0, FNbre - 3));
      Interpole(debut, std::min(debut + 2, FNbre - 1), i, j);
    }
  }
}

std::string TCorrectionRS::TexteTable() {
  const int j0 = FwithOrigine ? 0 : 1;
  const int N = FNPoints;
  CalculRollingShutter(j0);
  // The time uncertainty is a hundredth of the first interval between images, or 0 when there is
  // no interval.
  const std::string dtTexte = Texte15(FNbre >= 2 ? (Temps[1] - Temps[0]) / 100 : 0.0);
  const std::string uTexte = Texte15(FincertXY * std::abs(FEchelle));
  const std::string n = std::to_string(N);
  std::string s;
  auto ligne = [&s](const std::string& l) { s += l + "\r\n"; };
  ligne("");
  std::string symboles = "t", unites = "s", sens = "Temps";
  if (N == 1) {
    if (FwithOrigine) symboles += "\txO\tyO";
    symboles += "\tx\ty";
  } else {
    for (int j = j0; j <= N; ++j) symboles += "\tx" + std::to_string(j) + "\ty" + std::to_string(j);
  }
  for (int j = j0; j <= N; ++j) unites += "\tm\tm";
  if (FwithOrigine) sens += "\tAbscisse origine/caméra\tOrdonnée origine/caméra";
  for (int j = 1; j <= N; ++j) sens += "\tAbscisse\tOrdonnée";
  ligne(symboles);
  ligne(unites);
  ligne(sens);
  for (int i = 0; i < FNbre; ++i) {
    // The time of object 1 serves the whole row, since the other objects were brought to it.
    std::string l = Texte15(valeurTc(1, i));
    for (int j = j0; j <= N; ++j) l += "\t" + Texte15(valeurXc(j, i)) + "\t" + Texte15(valeurYc(j, i));
    ligne(l);
  }
  if (FincertXY > 0) {
    // Announces one uncertainty line per image; the count must match the lines written below.
    ligne("&" + std::to_string(FNbre) + " INCERT");
    std::string l = dtTexte;
    for (int j = j0; j <= N; ++j) l += "\t" + uTexte + "\t" + uTexte;
    for (int i = 0; i < FNbre; ++i) ligne(l);
  }
  for (const char* axe : {"x", "y"}) {
    ligne("&" + n + (axe[0] == 'x' ? " NOMX" : " NOMY"));
    if (N == 1) ligne(axe);
    else
      for (int j = 1; j <= N; ++j) ligne(axe + std::to_string(j));
  }
  ligne("&1 ORTHO");
  ligne("1");
  ligne("&1 FICHIER");
  ligne(FnomFichierVideo);
  return s;
}

bool TCorrectionRS::SauveData() {
  const std::string texte = TexteTable();
  auto& h = hoteVideo();
  auto& c = ctx();
  // Read once before the host is called, so the final step depends on the state at entry.
  const bool nouveau = c.pageCourante == 0;
  bool ok;
  if (!nouveau) {
    ok = h.AjouteTable(texte);
  } else {
    h.GrandeursOpen();
    h.GrapheOpen();
    ok = h.ImporteTable(texte);
  }
  // a declined or failed import leaves the document, and so its source kind, as it was
  if (!ok) return false;
  c.genreAcquisition = 6;
  if (nouveau) {
    h.ModifConfigAcq();
    h.MontreBoutonAcquisition();
  }
  return true;
}
