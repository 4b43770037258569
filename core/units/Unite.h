#pragma once
// Physical units: exponents of the seven SI base units, particular units, a power of ten and a dimensionless kind.
// A quantity is its own unit object (it derives from Tunite).
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "text/TypesVex.h"

enum TuniteSansDim { tuVide, tuDegre, tuRadian, tuDecibel, tuTour, tuPourCent };

// Raised by the unit arithmetic; always carries MsgUniteIncorrecte.
class EUniteError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

constexpr int NbreDimension = 7;      // m, kg, s, A, K, mol, cd
constexpr int NbreDimensionPart = 6;  // j, h, min, tr, °, ua
constexpr int NbreUnitesSI = 35;
constexpr int NbreUnitesAutres = 15;

// How formatNomPrecisionUnite shows the uncertainty.
enum TincertitudeAffichee {
  incertSiDefinie,  // " ±" and the uncertainty when both it and the value have a power of ten, else " ??"
  incertAjustee,    // after a fit: " ±" and the uncertainty whenever it is a number, " ??" when it is missing
  incertAbsente     // the value alone, with six decimals
};

class Tunite {
public:
  Tunite();

  void Init();
  // Copies the unit itself; leaves nom, PuissAff, CoeffAff, UnitePart, FormatU, PrecisionU and FnomComplet alone.
  void RecopieUnite(const Tunite& U);
  // The exponents, power of ten, kind and validity of u (what a quantity takes from its inferred unit).
  void prendExposants(const Tunite& u);
  void Assign(const Tunite& U);
  void setUniteComplet(std::string_view symbole, std::string_view nomComplet, int puiss, int m, int kg, int s, int A,
                       int K, int mol, int cd);
  void imposeNomUnite(std::string_view texte) { FnomUnite = texte; }
  const std::string& nomUnite() const { return FnomUnite; }
  // Parses the text; a malformed text leaves an invalid unit and never throws.
  void SetNomUnite(std::string_view texte);

  void assignAngle();
  bool isAngle() const;
  bool PbUnite() const;

  // Arithmetic; incompatible or out-of-range exponents raise EUniteError.
  void InverseUnite();
  void PlusUnite(const Tunite& U);   // self × U
  void MoinsUnite(const Tunite& U);  // self ÷ U
  void AdUnite(char op, const Tunite& Ug, const Tunite& Ud);
  void PuissUnite(char op, int n);
  void MulUnite(char op, const Tunite& U, int n);
  bool UniteEgale(const Tunite& U) const;
  void VerifUniteEgale(Tunite& U1, Tunite& U2);
  [[noreturn]] void setErreurUnite();

  // Display (AffichageUnite.cpp). NomAff may rewrite an inferred unit's text and raises the unit error for an
  // inconsistent unit with particular parts; the other texts never raise.
  std::string NomAff(int p);
  std::string UniteAxe(double facteur);
  std::string formatValeurEtUnite(double x);
  std::string formatNomEtUnite(double x);
  std::string formatNombre(double x) const;
  // name=(value ±uncertainty)unit, both with the digits the uncertainty allows and one engineering power of ten;
  // an incorrect unit writes the power and " S.I." instead, with "·" before "10" when asked.
  std::string formatNomPrecisionUnite(double v, double u, TincertitudeAffichee incertitude = incertSiDefinie,
                                      bool pointAvantDix = false);
  std::string nomIncertitude() const;
  std::string FormatNomPente(double x) const;
  std::string FormatNomPenteUnite(double x);
  std::string FormatValeurPente(double x);
  // Unit and name of dy/dx; kinds 0 plain, 1 logarithm, 2 inverse, 3 decibel. ux and uy are working copies.
  void UniteDerivee(Tunite& ux, Tunite& uy, int kx, int ky);
  void setRadianDegre();
  // Names a parameter's unit as a rate of uy per base unit of ux (mol/s).
  void VerifTaux(const Tunite& uy, const Tunite& ux);

  std::array<int8_t, NbreDimension> Dimension{};
  int8_t puissance = 0;
  double coeffSI = 1;
  TuniteSansDim sansDim = tuVide;
  std::string nom;
  int8_t PuissAff = 0;
  double CoeffAff = 1;
  bool Correct = true;
  bool Adaptable = false;
  bool UniteDonnee = false;
  bool UnitePart = false;
  bool PrefixeImpose = false;
  bool UniteImposee = false;
  TnombreFormat FormatU = fDefaut;
  int PrecisionU = 4;
  std::array<int8_t, NbreDimensionPart> DimensionPart{};
  bool isCelsius = false;
  std::string FnomComplet;

protected:
  // Sets puissance and coeffSI; a power outside the 8-bit range is the unit error.
  void setPuissance(int p);
  int8_t borne(int v);
  // A valid unit without dimension: power, kind and the 13 exponents cleared.
  void remetExposants();

private:
  std::string FnomUnite;
  void analyseFacteurs(std::u32string& t);
};

bool UnitesIdentiques(const Tunite& U1, const Tunite& U2);

// Named units, built once on first use and never changed.
const std::array<Tunite, NbreUnitesSI>& UnitesNommeesSI();
const std::array<Tunite, NbreUnitesAutres>& UnitesNommeesAutres();
const Tunite& UniteNulle();

// Characters of unit texts, shared by the parser and the display: an SI prefix letter (with its power of ten) and
// the characters that may begin a unit after a prefix.
bool PrefixeUnite(char32_t c, int& exposant);
bool InitialeUnite(char32_t c);
