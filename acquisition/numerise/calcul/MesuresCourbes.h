#pragma once
// The curve digitiser's plain part: the origin and the axis ends placed on a scanned graph (picture pixels), the
// axis values read from the scale dialog, the points of up to six curves, their values, and the table handed to the
// document.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "acquisition/loupe/calcul/SeriesPoints.h"

namespace numerise {

inline constexpr int NbreSeriesMax = 6;
inline constexpr int NbrePointsMax = TseriesPoints::NbrePointsMax;

inline constexpr std::string_view MsgCaption = "Lecture de courbes";
inline constexpr std::string_view MsgEchelleIncorrecte = "Echelle incorrecte";
inline constexpr std::string_view MsgSerieComplete = "Série complète (2049 points)";

enum class Techelle { eLin, eLog, ePolaire };

using Tpoint = TpointEntier;

// What the scale dialog's fields say, as typed.
struct TsaisieEchelle {
  std::string origineX = "0", extremiteX = "10", origineY = "0", extremiteY = "10";
  bool logX = false, logY = false, polaire = false;
};

// The axes' values, after the dialog's rules: unreadable numbers are NaN, a logarithmic axis falls back to 1 (its
// extremity) and 2 (its origin) for a value that is not > 0, equal ends get extremity = origin + 1.
struct Taxes {
  Techelle echelleX = Techelle::eLin, echelleY = Techelle::eLin;
  double MiniX = 0, MaxiX = 10, MiniY = 0, MaxiY = 10;
};
Taxes LitAxes(const TsaisieEchelle& s);

// Symbols, units and meanings of the table.
struct TnomsCourbes {
  std::string NomX = "X", NomY = "Y", UniteX = "m", UniteY = "m";
  std::array<std::string, NbreSeriesMax> Signif;
};

class TmesuresCourbes : public TseriesPoints {
public:
  TmesuresCourbes() : TseriesPoints(NbreSeriesMax) {}
  // the reference points: origin, end of the horizontal axis, end of the vertical axis
  Tpoint origine, finX, finY;
  Taxes axes;
  double PenteX = 0, PenteY = 0;
  int ZeroX = 0, ZeroY = 0;
  int exposantX = 0, exposantY = 0;  // the rounding steps are 10^exposant
  bool echelleValide = false;        // false while an axis has no length

  double arrondiX() const;
  double arrondiY() const;
  // The reference points of a new picture.
  void PlaceReperes(int largeur, int hauteur);
  // The reference point i (0 origin, 1 end of X, 2 end of Y) moved to p; the axes stay horizontal and vertical.
  void DeplaceRepere(int i, Tpoint p);
  Tpoint& Repere(int i) { return i == 0 ? origine : i == 1 ? finX : finY; }
  Tpoint Repere(int i) const { return i == 0 ? origine : i == 1 ? finX : finY; }
  // false, values not computed, while an axis has no length.
  bool CalculeEchelle(int largeur, int hauteur);

  int NbreTotal() const;
  int NbreMax() const;  // points of the longest series in use

  // The values of a point, unrounded; NaN without a scale.
  std::pair<double, double> Valeur(Tpoint p) const;
  // Rounded to their steps, written with the step's decimals; empty when not a number.
  std::pair<std::string, std::string> Textes(Tpoint p) const;
};

// Headers of the table beside the picture: per series its X and Y symbol with the unit.
std::vector<std::string> TitresGrille(const TmesuresCourbes& m, const TnomsCourbes& n);

// The text handed to the document (tab-separated, "\r\n" line ends). options: no document is open.
std::string TexteTransfert(const TmesuresCourbes& m, const TnomsCourbes& n, bool options, const std::string& programme,
                           const std::string& nomFichier);

}  // namespace numerise
