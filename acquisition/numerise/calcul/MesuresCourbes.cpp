/*
 * Converts picture pixels into axis values and writes the resulting table. LitAxes turns the
 * dialog's text into numeric axes, PlaceReperes and DeplaceRepere set the three reference points,
 * and CalculeEchelle derives from both a zero, a slope and a rounding exponent per axis. Valeur
 * and Textes read those derived fields, so CalculeEchelle has to run again after the axes or a
 * reference point change. TexteTransfert assembles the table from Textes.
 */
#include "acquisition/numerise/calcul/MesuresCourbes.h"

#include <algorithm>
#include <cmath>

#include "acquisition/chrono/calcul/MesuresChrono.h"
#include "text/LectureNombre.h"

namespace numerise {

namespace {
constexpr double DegresParRadian = 57.295779513082320877;

// floor(log10 |v|) as an integer, 0 when v has none (0, NaN, infinite).
int Exposant(double v) {
  // The floor makes 0.05 (log10 about -1.3) give -2. The clamp keeps 10 to that power within the
  // range of a double.
  const double e = std::floor(std::log10(std::fabs(v)));
  return std::isfinite(e) ? static_cast<int>(std::clamp(e, -300.0, 300.0)) : 0;
}

void LitAxe(const std::string& origine, const std::string& extremite, bool log, double& mini, double& maxi) {
  maxi = StrToFloatPoint(extremite);
  // on a logarithmic axis only: NaN fails "> 0" and falls back too
  if (log && !(maxi > 0)) maxi = 1;
  // With a logarithmic axis, "0" and "10" give 2 and 10; two unusable texts give 2 and 1, an axis
  // that decreases.
  mini = StrToFloatPoint(origine);
  if (log && !(mini > 0)) mini = 2;
  // Tested after the fallbacks, because they can create equality: an unreadable logarithmic origin
  // with extremity 2 gives 2 and 2, hence 2 and 3. NaN equals nothing and stays.
  if (mini == maxi) maxi = mini + 1;
}

// One axis' slope, zero and step from the origin's and the end's pixel along it.
void Axe(Techelle e, double mini, double maxi, int zero, int fin, double& pente, int& exposant) {
  if (e == Techelle::eLog) {
    // The slope is in decades per pixel: 1 to 1000 over 300 pixels gives 0.01.
    pente = std::log10(maxi / mini) / (fin - zero);
    // The step is a tenth of the decade of the smaller end: for 1 to 1000 the exponent is -1, so
    // values are rounded to 0.1.
    exposant = Exposant(std::min(mini, maxi)) - 1;
  } else {
    pente = (maxi - mini) / (fin - zero);
    // The step is the power of ten at or below one pixel's worth: 0 to 10 over 480 pixels is
    // 0.0208 per pixel, hence -2 and a step of 0.01.
    exposant = Exposant(pente);
  }
}

std::string Joint(const std::vector<std::string>& champs) {
  std::string l;
  for (size_t i = 0; i < champs.size(); ++i) l += (i ? "\t" : "") + champs[i];
  return l;
}
}  // namespace

Taxes LitAxes(const TsaisieEchelle& s) {
  Taxes a;
  // Polar takes both axes together and overrides the logarithm boxes; Valeur relies on this when
  // it tests the X axis alone.
  a.echelleX = s.polaire ? Techelle::ePolaire : s.logX ? Techelle::eLog : Techelle::eLin;
  a.echelleY = s.polaire ? Techelle::ePolaire : s.logY ? Techelle::eLog : Techelle::eLin;
  LitAxe(s.origineX, s.extremiteX, a.echelleX == Techelle::eLog, a.MiniX, a.MaxiX);
  LitAxe(s.origineY, s.extremiteY, a.echelleY == Techelle::eLog, a.MiniY, a.MaxiY);
  return a;
}

double TmesuresCourbes::arrondiX() const { return std::pow(10.0, exposantX); }
double TmesuresCourbes::arrondiY() const { return std::pow(10.0, exposantY); }

void TmesuresCourbes::PlaceReperes(int largeur, int hauteur) {
  // Multiplying before the integer division limits the truncation. A 640 by 480 picture gets its
  // origin at (128, 384), the end of X at (512, 384) and the end of Y at (128, 96).
  origine = {largeur / 5, 4 * hauteur / 5};
  finX = {4 * largeur / 5, 4 * hauteur / 5};
  finY = {largeur / 5, hauteur / 5};
}

void TmesuresCourbes::DeplaceRepere(int i, Tpoint p) {
  Repere(i) = p;
  // Moving the origin carries along one coordinate of both ends; moving an end pulls the origin
  // along the other axis' direction and leaves the other end alone.
  if (i == 0) {
    finX.y = p.y;
    finY.x = p.x;
  } else if (i == 1) {
    origine.y = p.y;
  } else {
    origine.x = p.x;
  }
}

bool TmesuresCourbes::CalculeEchelle(int largeur, int hauteur) {
  // The clamp covers the coordinate along each axis, bounds included; the origin is not limited
  // here.
  finY.y = std::clamp(finY.y, 0, std::max(0, hauteur));
  finX.x = std::clamp(finX.x, 0, std::max(0, largeur));
  ZeroX = origine.x;
  ZeroY = origine.y;
  // an axis end on the origin would give infinite values
  echelleValide = finX.x != origine.x && finY.y != origine.y;
  if (!echelleValide) return false;
  Axe(axes.echelleX, axes.MiniX, axes.MaxiX, origine.x, finX.x, PenteX, exposantX);
  Axe(axes.echelleY, axes.MiniY, axes.MaxiY, origine.y, finY.y, PenteY, exposantY);
  return true;
}

int TmesuresCourbes::NbreTotal() const {
  int n = 0;
  for (int s = 0; s < NbreObjet; ++s) n += NbrePoints(s);
  return n;
}

int TmesuresCourbes::NbreMax() const {
  int n = 0;
  for (int s = 0; s < NbreObjet; ++s) n = std::max(n, NbrePoints(s));
  return n;
}

std::pair<double, double> TmesuresCourbes::Valeur(Tpoint p) const {
  if (!echelleValide) return {NAN, NAN};
  // Pixel y grows downwards, so PenteY is negative for an axis rising upwards and the product
  // comes out positive. With the origin at 384, the end at 96 and values 0 to 10, pixel 240 gives
  // 5. On a logarithmic axis u and v are decades.
  const double u = (p.x - ZeroX) * PenteX, v = (p.y - ZeroY) * PenteY;
  auto lineaire = [](Techelle e, double mini, double w) { return e == Techelle::eLog ? mini * std::pow(10.0, w) : mini + w; };
  // Here u and v are plain offsets from the origin: MiniX and MiniY are not added. Offsets 1 and 1
  // give 45 degrees and a radius of 1.414.
  if (axes.echelleX == Techelle::ePolaire) return {std::atan2(v, u) * DegresParRadian, std::hypot(u, v)};
  return {lineaire(axes.echelleX, axes.MiniX, u), lineaire(axes.echelleY, axes.MiniY, v)};
}

std::pair<std::string, std::string> TmesuresCourbes::Textes(Tpoint p) const {
  const auto [x, y] = Valeur(p);
  return {chrono::TexteArrondi(x, exposantX), chrono::TexteArrondi(y, exposantY)};
}

std::vector<std::string> TitresGrille(const TmesuresCourbes& m, const TnomsCourbes& n) {
  std::vector<std::string> t;
  for (int k = 1; k <= m.NbreObjet; ++k) {
    // A single series keeps the bare symbol, "X(m)"; with several, the number goes before the
    // unit, "X1(m)", "X2(m)".
    const std::string i = m.NbreObjet > 1 ? std::to_string(k) : std::string();
    t.push_back(n.NomX + i + "(" + n.UniteX + ")");
    t.push_back(n.NomY + i + "(" + n.UniteY + ")");
  }
  return t;
}

std::string TexteTransfert(const TmesuresCourbes& m, const TnomsCourbes& n, bool options, const std::string& programme,
                           const std::string& nomFichier) {
  const int nb = m.NbreObjet;
  std::string s;
  auto ligne = [&s](const std::string& l) { s += l + "\r\n"; };
  auto numero = [nb](int k) { return nb > 1 ? std::to_string(k + 1) : std::string(); };
  ligne(programme);
  // Without options an empty line is still written, so the lines after it keep their rank.
  ligne(options ? std::string(MsgCaption) : std::string());
  ligne(std::string(MsgCaption));
  // The rows all have 1 + 2 * nb fields, the first being the point's index, which has no unit.
  std::vector<std::string> symboles{"index"}, unites{""}, signif{"index"};
  for (int k = 0; k < nb; ++k) {
    symboles.insert(symboles.end(), {n.NomX + numero(k), n.NomY + numero(k)});
    unites.insert(unites.end(), {n.UniteX, n.UniteY});
    signif.insert(signif.end(), 2, n.Signif[static_cast<size_t>(k)]);
  }
  ligne(Joint(symboles));
  ligne(Joint(unites));
  ligne(Joint(signif));
  const int lignes = m.NbreMax();
  for (int i = 0; i < lignes; ++i) {
    std::vector<std::string> champs{std::to_string(i + 1)};
    for (int k = 0; k < nb; ++k) {
      if (i < m.NbrePoints(k)) {
        auto [x, y] = m.Textes(m.XY[static_cast<size_t>(k)][static_cast<size_t>(i)]);
        champs.insert(champs.end(), {std::move(x), std::move(y)});
      } else {
        // A series shorter than the longest is padded with two empty fields, which keeps the later
        // series in their own columns.
        champs.insert(champs.end(), 2, std::string());
      }
    }
    ligne(Joint(champs));
  }
  if (!options) return s;
  // The number after "&" is the count of lines that follow the heading: "&2 NOMX" precedes two
  // names. A heading and its loop must change together.
  const std::string nn = "&" + std::to_string(nb);
  ligne(nn + " NOMX");
  for (int k = 0; k < nb; ++k) ligne(n.NomX + numero(k));
  if (m.axes.echelleX == Techelle::eLog) {
    ligne("&1 LOGX");
    ligne("1");
  }
  ligne(nn + " NOMY");
  for (int k = 0; k < nb; ++k) ligne(n.NomY + numero(k));
  // The Y flag is repeated per series, whereas the X flag is written once under "&1".
  if (m.axes.echelleY == Techelle::eLog) {
    ligne(nn + " LOGY");
    for (int k = 0; k < nb; ++k) ligne("1");
  }
  ligne("&1 FICHIER");
  ligne(nomFichier);
  return s;
}

}  // namespace numerise
