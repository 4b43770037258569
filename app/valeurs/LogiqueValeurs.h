#pragma once
// What the quantities window computes without drawing anything: memo tidying, the value column, the control
// variable of simulations, the columns of the tables, display prefixes and the automatic increment.
#include <optional>
#include <string>
#include <vector>

#include "app/options/OptionsProgramme.h"  // DataModif
#include "data/Codes.h"

class Tpage;
class Tgrandeur;

// --- memo ---
// Empty lines at the top go; at most one empty line stays at the end.
void RangeMemo(std::vector<std::string>& lignes);
// A comment line, or a calculator line (no "=", not a comment).
bool LigneCalculatrice(const std::string& ligne);
// The value column's text for one memo line: a bare expression gives its value and unit, a global constant
// name=value unit; nothing for other lines (the column line is left as it is).
std::optional<std::string> ValeurLigne(const std::string& ligne);

// --- control variable of a simulation document ---
struct TchampsSimulation {
  std::string mini, maxi, nmes, delta;
};
enum class TchampSimulation { Aucun, Mini, Maxi, Nmes, Delta };
inline constexpr int NmesMinSimulation = 16;
inline constexpr int NmesDefautSimulation = 256;

// A new document or page: an empty page (or one whose first control value is missing) gets 0..1 over 256 points
// and a linear fill; otherwise the bounds are read from its control column.
void PrepareSimulation(Tpage& page);
// The texts of the box for the page: count, step, minimum and maximum, the step quantity's name and the sampling
// frequency.
struct TaffichageSimulation {
  std::string nmes, delta, mini, maxi, nomDelta, freqEch;
};
TaffichageSimulation AfficheSimulation(Tpage& page);
// One edit of the box applied to the page (the count too when majNmes is set, which is then cleared). False with a
// French message when the edited field does not read; the page is then unchanged.
bool ValideSimulation(Tpage& page, TchampSimulation champ, const TchampsSimulation& champs, bool& majNmes,
                      std::string& message);
// The recomputation's reading of the box: count (16..1,048,576), minimum and maximum, falling back on the page's
// data for an unreadable bound. False with a French message when the count does not read.
struct TbornesSimulation {
  int nmes = NmesDefautSimulation;
  double mini = 0, maxi = 1;
};
bool LitBornesSimulation(Tpage& page, const TchampsSimulation& champs, TbornesSimulation& bornes,
                         std::string& message);
// Gives the page its count and bounds; rows the count adds are cleared in the columns the recomputation does not
// fill.
void AppliqueBornes(Tpage& page, const TbornesSimulation& bornes);

// The uncertainties of the quantities from code `depuis` to the last, recomputed on every page; the current page
// bound again after.
void RecalculIncertitudes(TcodeGrandeur depuis);

// --- tables ---
// The data of experimental variables may be edited: keyboard, file or clipboard document, or option DataModif.
bool DonneesModifiables();
struct TcolonneGrille {
  TcodeGrandeur code = grandeurInconnue;
  bool incertitude = false;  // the uncertainty column of the quantity
  bool editable = false;
};
// Columns of the variables table (one per variable in list order, two with uncertainties) and of the per-page
// and global parameter tables.
std::vector<TcolonneGrille> ColonnesVariab(bool incertitudes);
std::vector<TcolonneGrille> ColonnesParam(bool incertitudes);
std::vector<TcolonneGrille> ColonnesParamGlb(bool incertitudes);

// Display power of ten (a multiple of 3, adjusted to the unit's own power p) for values up to M in absolute value;
// 0 when M is not positive.
int PuissanceAffichage(double M, int p);
// The largest absolute finite value of v[0..n); 0 when there is none.
double MaxAbsFini(const double* v, int n);
// Sets PuissAff and CoeffAff of the quantity for the table: variables from the current page's column, constants
// from every page, global constants and parameters from their value.
void PrefixeVariab(Tgrandeur& g, const Tpage& page, bool editable);
void PrefixeConst(Tgrandeur& g, bool parametre);
void PrefixeGlobal(Tgrandeur& g, double valeur, bool parametre);

// Half a unit of the last digit of the mantissa of a typed number ("2.5" gives 0.05, "12" 0.5); NaN when the text
// has no digit.
double ResolutionTexte(const std::string& texte);
// The automatic increment of a keyboard document: after n > 2 values of a column whose last two steps differ by
// less than the resolution, the next value; nullopt otherwise.
std::optional<double> ValeurSuivante(const double* v, int n, double resolution);
