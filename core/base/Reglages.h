#pragma once
// Process-wide settings read by the core. The options load and store them; tests reset them to these defaults.
#include <cstdint>
#include <string>

struct TReglagesCalcul {
  // calculation
  bool AngleEnDegre = true;
  bool UniteSI = false;
  bool NonDefNulle = false;
  int DeriveeNbrePoints = 5;
  int DeriveeDegre = 2;
  bool DeriveeExtrapole = true;
  int OrdreFiltrage = 2;  // default count of the smoothings, 1..32
  int ChiffresSignif = 4;
  bool UniteParenthese = false;
  // half-width of the teeth of the comb signal; a simulated page makes it half its step
  double TolerancePeigne = 1.0;
  // spectra
  int FenetreFFT = 0;
  bool ComplementZero = false;
  double SeuilHarmonique = 0.005;  // the Fourier window's PrecisionFFT
  int NbreHarmoniqueAff = 10;      // its NbreHarmAff: peaks labelled per quantity
  // sonagram: seconds between two lines, line steps one analysis spans (1..3), highest frequency shown (Hz)
  double PasSonagramme = 0.03;
  int FacteurSonagramme = 1;
  double FreqMaxSonagramme = 11000.0;
  // Fourier window: period set by hand (PeriodeExacte), peak labels shown, automatic frequency scale
  // (OptimiseNbreHarm), interval controls on its tool bar, pixels between successive spectra
  bool ReglePeriode = false;
  bool HarmAff = false;
  bool Optimise = false;
  bool ControlesDuree = false;
  int DecalageFFT = 2;
  // modelling
  bool AjusteOrigine = false;
  bool GardeModele = false;
  // allowed modules, bit i = item i of the options' module list
  uint32_t modulesPermis = 0x7FFFFFFF;
  // of those, the bits the program switched on by itself during this run: they hold until it ends and are never saved
  uint32_t modulesAllumes = 0;
  // the user's decimal separator for display and typing (files always use '.')
  char SeparateurDecimal = ',';
  // windows: font size of the calculation memos
  int TaillePoliceMemo = 12;
  // printing: font name and size, rules in printed tables, tables printed with rows and columns exchanged
  std::string NomPoliceGraphe = "DejaVu Sans";
  int TaillePoliceImprimante = 10;
  bool ImpressionGrille = false;
  bool PermuteColLig = false;
  int NbreCopiesMax = 1;  // 1..36
};

TReglagesCalcul& reglages();
void resetReglages();
// A module the program needs for what it is showing (the vectors of a graph, the video window): allowed for the rest
// of the run without becoming the user's choice in the settings file.
void AllumeModule(int bit);
// The module set as the settings file keeps it.
uint32_t ModulesAEnregistrer();
