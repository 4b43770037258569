/*
 * Turns model and global parameters into text: either name, value, uncertainty and unit, or the
 * bare value of a model parameter with an exponent that is a multiple of three. Parameters count
 * from 1, and an index out of range gives an empty text.
 */
#include "data/TexteParametres.h"

#include <algorithm>
#include <cmath>

#include "data/Contexte.h"
#include "text/FormatNombre.h"

std::string ParamEtPrec(Tpage& page, int k, bool standard) {
  auto& c = ctx();
  if (k < 1 || k > c.NbreParamNormal() || k > MaxParam) return {};
  Tgrandeur& p = *c.parametres[ParamNormal - ParamGlb][k];
  const double u = standard ? page.incertParam[k] : page.incert95Param[k];
  // the uncertainty only after a fit
  return p.formatNomPrecisionUnite(page.ValeurParam[0][k], u, page.ParamAjustes ? incertAjustee : incertAbsente, true);
}

std::string ParamGlbEtPrec(int k, bool standard) {
  auto& c = ctx();
  if (k < 1 || k > c.NbreParamGlb() || k > MaxParam) return {};
  Tgrandeur& p = *c.parametres[0][k];
  const double u = standard ? c.incertParamGlb[k] : c.incert95ParamGlb[k];
  return p.formatNomPrecisionUnite(p.valeurCourante, u, incertAjustee);
}

std::string ParamNum(const Tpage& page, int k) {
  auto& c = ctx();
  if (k < 1 || k > c.NbreParamNormal() || k > MaxParam) return {};
  const double v = page.ValeurParam[0][k];
  if (!std::isfinite(v)) return {};
  // Seven significant digits unless a usable uncertainty decides: v = 12345 with u = 10 gives
  // floor(4.09 - 1) = 3.
  int d = 7;
  const double u = page.incertParam[k];
  if (page.ParamAjustes && u > 0 && u < std::fabs(v) && std::fabs(v) < u * 1e9)
    d = std::clamp(static_cast<int>(std::floor(std::log10(std::fabs(v)) - std::floor(std::log10(u)))), 3, 15);
  // Zero leaves here because its logarithm is minus infinity, which has no int value.
  if (v == 0) return FormatSelonGenre(fFixed, d - 1, 0.0);
  const int e = 3 * static_cast<int>(std::floor(std::log10(std::fabs(v)) / 3));
  const double w = v * std::pow(10.0, -e);
  const double aw = std::fabs(w);
  // For v = 12345 and d = 3, e is 3 and w is 12.345; only aw < 100 holds, so one decimal remains:
  // 12.3.
  const int decimales = std::max(0, d + (aw < 10) + (aw < 100) - 3);
  std::string t = FormatSelonGenre(fFixed, decimales, w);
  if (e != 0) t += "·10" + IntToStrExposant(e);
  return t;
}
