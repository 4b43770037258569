#include "data/TexteParametres.h"

#include <algorithm>
#include <cmath>

#include "data/Contexte.h"
#include "text/FormatNombre.h"

namespace {
std::string TexteAvecPrecision(const std::string& nom, Tgrandeur& p, double valeur, double u, bool ajuste,
                               bool pointAvantDix) {
  const double v = std::fabs(valeur);
  int e = 0, decimales = 6;
  const bool avecIncert = std::isfinite(u) && u > 0 && std::isfinite(v) && v > 0;
  if (avecIncert) {
    e = 3 * static_cast<int>(std::floor(std::log10(v) / 3));
    const int du = static_cast<int>(std::floor(std::log10(u)));
    const int dv = static_cast<int>(std::floor(std::log10(v)));
    decimales = dv - du + (std::floor(u * std::pow(10.0, -du)) <= 2 ? 1 : 0);
    decimales = std::min(decimales, 6) + e - dv;
    decimales = std::max(decimales, 0);
  }
  const double f = std::pow(10.0, -e);
  std::string t = "(" + FormatSelonGenre(fFixed, decimales, valeur * f);
  if (ajuste) t += std::isnan(u) ? std::string(" ??") : " ±" + FormatSelonGenre(fFixed, decimales, u * f);
  t += ")";
  if (p.Correct) {
    t += p.NomAff(e);
  } else {
    if (e != 0) t += std::string(pointAvantDix ? "·" : "") + "10" + IntToStrExposant(e);
    t += " S.I.";
  }
  return nom + "=" + t;
}
}  // namespace

std::string ParamEtPrec(Tpage& page, int k, bool standard) {
  auto& c = ctx();
  if (k < 1 || k > c.NbreParamNormal() || k > MaxParam) return {};
  Tgrandeur& p = *c.parametres[ParamNormal - ParamGlb][k];
  const double u = standard ? page.incertParam[k] : page.incert95Param[k];
  return TexteAvecPrecision(p.nom, p, page.ValeurParam[0][k], page.ParamAjustes ? u : NaN, page.ParamAjustes, true);
}

std::string ParamGlbEtPrec(int k, bool standard) {
  auto& c = ctx();
  if (k < 1 || k > c.NbreParamGlb() || k > MaxParam) return {};
  Tgrandeur& p = *c.parametres[0][k];
  const double u = standard ? c.incertParamGlb[k] : c.incert95ParamGlb[k];
  return TexteAvecPrecision(p.nom, p, p.valeurCourante, u, true, false);
}

std::string ParamNum(const Tpage& page, int k) {
  auto& c = ctx();
  if (k < 1 || k > c.NbreParamNormal() || k > MaxParam) return {};
  const double v = page.ValeurParam[0][k];
  if (!std::isfinite(v)) return {};
  int d = 7;
  const double u = page.incertParam[k];
  if (page.ParamAjustes && u > 0 && u < std::fabs(v) && std::fabs(v) < u * 1e9)
    d = std::clamp(static_cast<int>(std::floor(std::log10(std::fabs(v)) - std::floor(std::log10(u)))), 3, 15);
  if (v == 0) return FormatSelonGenre(fFixed, d - 1, 0.0);
  const int e = 3 * static_cast<int>(std::floor(std::log10(std::fabs(v)) / 3));
  const double w = v * std::pow(10.0, -e);
  const double aw = std::fabs(w);
  const int decimales = std::max(0, d + (aw < 10) + (aw < 100) - 3);
  std::string t = FormatSelonGenre(fFixed, decimales, w);
  if (e != 0) t += "·10" + IntToStrExposant(e);
  return t;
}
