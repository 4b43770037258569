#pragma once
// The predefined model kinds: their table (control points, parameters, names) and the model lines each writes,
// with the options that shape them (cosine or sine, gains in decibels, quality factor or damping factor).
#include <array>
#include <functional>
#include <string>
#include <vector>

enum TgenreModeleGr {
  mgAffine, mgParabolique, mgSinus, mgSinusAmorti, mgEchelon, mgPuissance, mgSinusDiverge, mgRadio, mgManuel,
  mgQualite, mgPasseBas1, mgPasseHaut1, mgPasseBande, mgPasseBas2, mgPasseHaut2, mgHyperbolique, mgLineaire,
  mgSigmoide, mgGauss, mgLorentz, mgAffineDouble, mgLogistique, mgDoubleExponentielle
};
inline constexpr int NbreGenresModeleGr = 23;

// The kind of an ordinal read from a file or a button's tag; false when out of range.
bool GenreModeleValide(long long ordinal);

// Control points and parameters of each kind.
int NbrePointsGr(TgenreModeleGr g);
int NbreParamGr(TgenreModeleGr g);

// The options that shape the lines: cos instead of sin, gains in decibels, Q instead of m, angles in degrees.
struct ToptionsLignesModele {
  bool cosinus = true, decibel = false, qualite = true, degre = false;
};
// The options in force (the modelling options and the angle unit).
ToptionsLignesModele OptionsLignesCourantes();

// The names and lines of a kind for the quantities nomX (abscissa) and nomY (ordinate), model number `numero`.
// A name marked for numbering gets the number appended while `pris` says it is taken (once, then once more).
struct TlignesModeleGr {
  std::array<std::string, 6> nomParam;  // 1..5
  std::vector<std::string> lignes;
};
TlignesModeleGr LignesModeleGr(TgenreModeleGr g, const std::string& nomX, const std::string& nomY, int numero,
                               const ToptionsLignesModele& options,
                               const std::function<bool(const std::string&)>& pris);

// The document's rule for a name to number: a quantity of the document (code below 100), a global parameter, or a
// model parameter of one of the models 1..numero-1 that stay.
bool NomParametrePris(const std::string& nom, int numero);
// The rule for the global models of the parameters graph: a quantity of the document, any model parameter of the
// pages (the graph plots them), or a global parameter of one of the global models 1..numero-1.
bool NomParametreGlbPris(const std::string& nom, int numero);
// The same name numbered by the rule: "a", "a2", "a22" for model 2.
std::string NumeroteNom(const std::string& nom, int numero, const std::function<bool(const std::string&)>& pris);
