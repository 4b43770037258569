#pragma once
// Nodes of compiled expression trees. Every tree is built through the constructors below, which fold constants
// and apply neutral and absorbing elements so that derivative trees stay small.
#include "data/Codes.h"

#include "numeric/Noyaux.h"

class Tgrandeur;

enum TCodeElement {
  Operateur, Fonction, Nombre, Grandeur, IfThenElse, PieceWise, RacineMoinsUn, FonctionGlb, GrandeurIndicee,
  grandeurEuler, Incert, IncertIndicee, BoucleFor, Texte
};

// Column functions, in the order of their name tables.
enum TCodeFonctionGlb {
  Minimum, Position, Moyenne, MoyenneAll, MoyenneFFT, Somme, SommeFFT, Efficace, EfficaceAll, Initial, Frequence,
  FrequenceInstantanee, RmsInstantanee, Phase, EcartType, Pente, Origine, cCnp, cCreneau, cTriangle, Filtrage,
  DefinitionFiltre, Enveloppe, Harmonique, CodeCorrelation, Equation, EquaDiff1, EquaDiff2, Derivee, DeriveeSeconde,
  Surface, LissageGlissant, LissageCentre, FonctionPage, RetardCorr, PhaseContinue, Integrale, IntegraleDefinie,
  IntegraleMuette, cPoisson, cGauss, cBinomial, cBessel, cPeigne, cPhaseModulo, dGaussMean, dGaussSigma, PythonVar,
  PythonConst, grandeurPage, Maximum
};
constexpr int NbreFonctionGlb = Maximum + 1;

struct Telement;
using Pelement = Telement*;

struct Telement {
  TCodeElement TypeElement;
  // Operateur
  char16_t CodeOp = 0;
  Pelement OperG = nullptr, OperD = nullptr;
  // Fonction
  TCodeFonction CodeF = TCodeFonction::absolue;
  TFonctionMath AdresseF = nullptr;
  Pelement Operand = nullptr;
  // Nombre
  double Valeur = 0;
  // Grandeur, Incert
  Tgrandeur* Pvar = nullptr;
  // IfThenElse
  Pelement test = nullptr, positif = nullptr, negatif = nullptr;
  // PieceWise
  Pelement PWtest = nullptr, PWthen = nullptr, PWtestElse = nullptr;
  // FonctionGlb
  TCodeFonctionGlb CodeFglb = Minimum;
  Pelement OperandGlb = nullptr, OperandDer = nullptr, OperandDebut = nullptr, OperandFin = nullptr;
  Tgrandeur* varx = nullptr;
  Tgrandeur* vary = nullptr;
  TgenreGrandeur typeGlb = Variable;
  double valeurGlb = 0, valeurInitDer = 0;
  // GrandeurIndicee, IncertIndicee
  Tgrandeur* Pvariab = nullptr;
  Pelement IndexLigne = nullptr, indexPage = nullptr;
  double Numero = 0;
  // grandeurEuler
  Tgrandeur* PvariabE = nullptr;
  Pelement IndexLigneE = nullptr;
  int32_t indexMod = 0;
  // BoucleFor
  Tgrandeur* PvariabI = nullptr;
  Pelement Istart = nullptr, Iend = nullptr;
  TcodeGrandeur VarStart = grandeurInconnue, VarEnd = grandeurInconnue;

  explicit Telement(TCodeElement type) : TypeElement(type) {}
};

// The shared constant nodes, created once by InitElementsConstants and never released.
extern Pelement elementZero, elementUn, elementDeux, elementPi, elementJ;

Pelement NouveauNombre(double x);
Pelement NouvelleFonction(TCodeFonction code, Pelement u);
Pelement NouvelleGrandeur(Tgrandeur* g);
Pelement NouvelleIncert(Tgrandeur* g);
Pelement NouvelleGrandeurIndicee(Tgrandeur* g, Pelement ligne, Pelement page, double numero);
Pelement NouvelleGrandeurEuler(Tgrandeur* g, Pelement ligne);
Pelement NouvelleFonctionGlb(TCodeFonctionGlb code, Pelement operandGlb, Pelement debut, Pelement fin, Tgrandeur* varx,
                             Tgrandeur* vary);
Pelement CopieFonctionGlb(TCodeFonctionGlb code, Pelement operandGlb, Pelement debut, Pelement fin, Tgrandeur* varx,
                          Tgrandeur* vary, TgenreGrandeur typeGlb, double valeurGlb, double valeurInitDer);
Pelement NouveauIfThenElse(Pelement test, Pelement positif, Pelement negatif);
Pelement NouveauPieceWise(Pelement test, Pelement alors, Pelement sinon);

Pelement NouvelOperateur(char16_t op, Pelement G, Pelement D);
Pelement OperateurSimplifie(char16_t op, Pelement G, Pelement D);
Pelement FonctionSimplifiee(TCodeFonction code, Pelement u);
Pelement CopieArbre(Pelement e);

// Frees a tree depth first, never the five shared nodes; sets p to nullptr.
void LibereElement(Pelement& p);

// True for the five shared nodes, which no tree owns.
bool EstElementPartage(Pelement e);

// Creates the shared nodes (once).
void CreeElementsPartages();

// L to the power R as the formula language computes it: repeated multiplication for an integral R up to 2^31-1
// in magnitude (R = 0 gives 1), else 0 for L = 0, else exp(R ln L).
double PuissanceOperateur(double L, double R);
