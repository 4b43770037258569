#pragma once
// Statistics of one column (plain values, values with counts, values with frequencies) with its classes for
// histograms, and the statistics of the residuals of a fit.
#include <cstdint>

#include "numeric/Vecteur.h"

enum TClasseStat { csAuto, csNombreImpose, csEcartImpose, csEffectifDonne, csFrequenceDonnee, csSigma };

class TcalculStatistique {
public:
  TcalculStatistique();

  int Nbre() const { return FNbre; }
  void SetNbre(int Value);
  int64_t Ntotal() const { return FNbreTotal; }

  bool FpourCent = false;
  double Min = 0, Max = 0, Moyenne = 0, Mediane = 0, Sigma = 0;
  double t95 = 0, t99 = 0;  // half-widths of the 95 % and 99 % intervals of the mean
  double ecartMoyen = 0;
  TClasseStat ClasseStat = csAuto;
  TVecteur Donnees;
  TVecteur Effectif;  // counts or frequencies, parallel to Donnees
  double Cible;
  double EcartDist = 0, DebutDist = 0, maxDist = 0;
  int NbreClasse = 0;
  // per class slot (at least 257): mean of its values, count, upper bound, percentage of the population
  TVecteur MoyDist, NbreDist, BornesDist, DistPourCent;
  bool StatOK = false;
  bool avecTri = true;
  bool DataInteger = false;

  void setTaille(int ataille);
  void SetValeur(const TVecteur& Valeur, int Nmes, bool withTri);
  void SetValeurEffectif(const TVecteur& Valeur, const TVecteur& valEff, int Nmes);
  // Computes everything while StatOK is false; with 2 values or fewer the previous results stay.
  void Calcul();

  void TestDataEntier();
  bool TestEffectif() const;
  bool TestFrequence();

private:
  int FNbre = 0;
  int64_t FNbreTotal = 0;

  void Trie(bool avecEffectif);
  void StatistiquesSimples();
  void StatistiquesEffectif();
  void StatistiquesFrequence();
  void ClassesDonnees(bool frequences);
  void Classes();
};

class TcalculStatistiqueResidu {
public:
  TcalculStatistiqueResidu();
  int Nbre() const { return FNbre; }
  int FNbreParam = 0;
  double Min = 0, Max = 0;
  TVecteur Residus, X, ResidusStudent;
  bool StatOK = false;
  double t95 = 0;

  // Sizes the arrays to at least ANbre points; the caller then fills Residus and X.
  void SetValeur(int ANbre, int NParam);
  void Calcul();

private:
  int FNbre = 0;
};
