#pragma once
// A quantity of the document, its compiled formula and the models fitted to the data.
#include <array>
#include <limits>
#include <memory>
#include <string>

#include "data/Codes.h"
#include "data/Element.h"
#include "numeric/Vecteur.h"
#include "stats/Statistique.h"
#include "units/Unite.h"

class Tgrandeur;

class Tfonction {
public:
  Tfonction() = default;
  virtual ~Tfonction();
  Tfonction(const Tfonction&) = delete;
  Tfonction& operator=(const Tfonction&) = delete;

  Tgrandeur* addrY = nullptr;    // the quantity the formula computes
  Tgrandeur* addrYp = nullptr;   // differential equation: first derivative
  Tgrandeur* addrYp2 = nullptr;  // and second derivative
  std::string expression;
  Pelement calcul = nullptr;  // owned
  TsetGrandeur depend;
  TgenreCalcul genreC = g_fonction;
  bool isSysteme = false;
  bool ContientCalculGlb = false;
};

class Tmodele : public Tfonction {
public:
  ~Tmodele() override;

  TcodeGrandeur indexX = grandeurInconnue, indexY = grandeurInconnue, indexYp = grandeurInconnue;
  bool Ajuste = false, Implicite = false, Lineaire = false, LineaireVar = false;
  TgenreGrandeur GenreParam = ParamNormal;
  std::string enTete;
  uint32_t couleur = 0;
  int LigneMemo = 0;
  bool IsSinusoide = false, IsCosinus = false;
  TVecteur valeurYEuler;
  double CoeffSI = 1.0;
  bool VariableEgalAbscisse = false;
  TcodeGrandeur Amplitude = grandeurInconnue, Phase = grandeurInconnue, PeriodeOuFrequence = grandeurInconnue;
  std::unique_ptr<TcalculStatistiqueResidu> ResiduStat = std::make_unique<TcalculStatistiqueResidu>();
  TVecteur Residu;
  double SommeCarreY = 0, sigmaY = 0, chi2Relatif = 0;
  int NbreParamModele = 0, NbrePointsModele = 0;
  Pelement fchi2 = nullptr;  // owned
  bool ErreurModele = false;
  int PosErreurModele = 0;
  double pValueWald = 0;

  // Releases the trees and results, back to a fresh model (the sixteen models live for the whole run).
  void Vide();
};

class Tgrandeur : public Tunite {
public:
  Tgrandeur();
  ~Tgrandeur();
  Tgrandeur(const Tgrandeur&) = delete;
  Tgrandeur& operator=(const Tgrandeur&) = delete;

  // The quantity has an uncertainty: a formula, or defined values on the current page.
  bool IncertDefinie() const;
  // Under the SI setting (si), what turns the numbers of its value and uncertainty columns, kept in its own unit,
  // into the SI values formulas read: coeffSI for a measured quantity and for one computed row by row in an
  // imposed unit; 1 otherwise.
  double CoeffColonneSI(bool si) const;

  // Resets the unit, stores name, formula text and kind, and parses a non-empty unit text.
  void init(const std::string& nomG, const std::string& unite, TgenreGrandeur genre, const std::string& formule);

  TgenreGrandeur genreG = Variable;
  double valeurCourante = std::numeric_limits<double>::quiet_NaN();
  double valeurCouranteIm = 0;
  double IncertCourante = 0;
  std::unique_ptr<Tfonction> fonct;
  // Columns bound from the page being computed: shared with the page, never owned here.
  TVecteur* valeur = nullptr;
  TVecteur* ValIncert = nullptr;
  TVecteur* valeurR = nullptr;
  TVecteur* valeurI = nullptr;
  TVecteur* valeurA = nullptr;
  std::array<double, MaxPages + 1> valeurPage{};
  std::array<double, MaxPages + 1> IncertPage{};
  std::unique_ptr<Tfonction> IncertCalcA, IncertCalcB;
  bool AffSignif = false;
  TgenreMecanique GenreMecanique = gm_position;
  bool isCurseur = false;
  ToptionCurseur optionCurseur = coX;
  ToptionCurseurF optionCurseurF = gFrequence;
  std::string nomVarPosition;
  bool valeurModelisee = false;
  TcodeGrandeur indexG = 0;
  TcodeGrandeur indexOld = 0;
  Tgrandeur* varInit = nullptr;
};
