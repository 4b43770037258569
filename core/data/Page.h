#pragma once
// One page of the document: per quantity code the columns of a variable or the value of a constant, with the
// page's parameters, fit intervals, active points, markers, texts and attached file.
#include <array>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "data/Codes.h"
#include "data/ReserveColonnes.h"
#include "numeric/Vecteur.h"
#include "stats/DeuxVar.h"
#include "stats/Statistique.h"

class Tsauvegarde;
class Tindicateur;

struct Trepere {
  double Valeur = 0;
  std::string Texte;
};
using TlisteRepere = std::vector<Trepere>;

using TableauGrandeur = std::array<double, NbreSlots>;
using TableauParam = std::array<double, MaxParam + 1>;  // indices 1..10
using TMatriceParam = std::array<TableauParam, MaxParam + 1>;

// Every column allocation of the document goes through here, so that tests can make one fail (std::bad_alloc,
// base/Essais.h) and count them.
void RedimensionneColonne(TVecteur& v, size_t n, double remplissage);

// Columns a page needs only once something uses them (model values, zero uncertainties): each is filled to the
// page's capacity on its first use, so that a page of data alone (32 pages of 1,048,576 rows) does not carry them.
// A column shortened by hand keeps its length until the page grows.
template <int N>
class TcolonnesDifferees {
public:
  explicit TcolonnesDifferees(double remplissage) : remplissage_(remplissage) {}
  TVecteur& operator[](int k) const {
    TVecteur& v = colonnes_[k];
    if (v.empty() && taille_ > 0) RedimensionneColonne(v, taille_, remplissage_);
    return v;
  }
  double remplissage() const { return remplissage_; }
  // The page's growth: the columns already in use grow with the others, the rest only later.
  void EnUsage(std::vector<TVecteur*>& colonnes) {
    for (TVecteur& v : colonnes_)
      if (!v.empty()) colonnes.push_back(&v);
  }
  void SetTaille(size_t n) { taille_ = n; }

private:
  mutable std::array<TVecteur, N> colonnes_;
  size_t taille_ = 0;
  double remplissage_;
};

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

class Tpage {
public:
  Tpage();
  ~Tpage();
  Tpage(const Tpage&) = delete;
  Tpage& operator=(const Tpage&) = delete;

  void razPage();

  int nmes() const { return Fnmes; }
  // Sets the row count, growing the capacity (powers of two up to 1,048,576); false when memory ran out, in which
  // case capacity and count are unchanged. Without calculees, the columns of the computed quantities keep their
  // size: a file's reader fills only the measured ones, and the compilation that follows makes the others, so that
  // an open does not ask for their memory; until their calculation they are shorter than the page (ColonneEntiere).
  bool SetNmes(int n, bool calculees = true);
  // The value column of a variable at the page's capacity, made so when a growth left it short; null without a
  // column. May throw std::bad_alloc.
  TVecteur* ColonneEntiere(TcodeGrandeur code);
  // Room for n rows in the variables' columns, so that a reader growing the page row by row does not copy them at
  // each doubling; the capacity (NmesMax) is unchanged. A hint: without the memory nothing changes.
  void PrevoitLignes(int n);

  bool AjouteGrandeurP(TcodeGrandeur code);
  void LibereGrandeurP(TcodeGrandeur code);
  // A compilation takes the computed quantities away and makes them again: their columns are kept aside between
  // the two (before the quantity is deleted) and the quantities made again take them, filled anew, instead of fresh
  // memory, whose first touch costs more than the recalculation of a large page. LibereColonnesDeCote frees what
  // was not taken.
  void MetDeCoteGrandeurP(TcodeGrandeur code);
  void LibereColonnesDeCote() { colonnesDeCote_.clear(); }
  // Saves the quantity into the snapshot (when given), frees it and moves the codes above down by one.
  void SupprimeGrandeurP(TcodeGrandeur code, Tsauvegarde* sauvegarde);
  // Copies what a deletion of the quantity destroys on this page into the snapshot; may throw std::bad_alloc.
  void SauveGrandeurP(TcodeGrandeur code, Tsauvegarde& sauvegarde) const;
  void TransfereVariabP(TcodeGrandeur a, TcodeGrandeur b);
  void SauveVarP(TcodeGrandeur code, int position);
  void RecupereVarP(int position, TcodeGrandeur code);
  void GenereLisseP(TcodeGrandeur code);
  void LibereLisseP(TcodeGrandeur code);
  bool NewFourierP(TcodeGrandeur code);
  void LibereFourierP(TcodeGrandeur code);
  // The spectrum no longer matches the column: released as by LibereFourierP, its four columns kept aside (one set
  // per page) for the next spectrum made on the page, which then needs no fresh page-long columns.
  void PerimeFourierP(TcodeGrandeur code);

  // The smoothed column: the value column itself until a separate one is made.
  TVecteur* ValeurLisse(TcodeGrandeur code) const {
    return LisseSepare[code] ? LisseSepare[code].get() : ValeurVar[code].get();
  }
  bool LisseEstSepare(TcodeGrandeur code) const { return LisseSepare[code] != nullptr; }

  std::string getTexteVar(TcodeGrandeur code, int ligne) const;
  void setTexteVar(TcodeGrandeur code, int ligne, const std::string& texte);
  const std::vector<std::string>* ListeTexteVar(TcodeGrandeur code) const { return FTexteVar[code].get(); }
  void LibereTexteVar(TcodeGrandeur code) { FTexteVar[code].reset(); }

  bool getPointActif(int ligne) const;
  void setPointActif(int ligne, bool actif);
  void ResetPointActif();

  void AjouteRepere(const std::string& texte, double valeur);

  // Page operations: sorting the rows, deleting rows with undo, erasing a rectangle, fit intervals.
  void Tri();
  void SupprimeLignes(int premiere, int derniere);
  bool EffacePage(TcodeGrandeur x, TcodeGrandeur y, double xDebut, double yDebut, double xFin, double yFin);
  void VerifIntervalles();
  void ResetDebutFin(int k);
  // Moves every row-bound datum of row `de` to row `vers` (values, uncertainties, texts, active flag).
  void DeplaceLigne(int de, int vers);
  std::string TitrePage() const;
  double ValeurParametre(TcodeGrandeur code) const;
  double PrecisionParametre(TcodeGrandeur code) const;
  bool incertDefinie() const;
  bool IncertCalculee() const;

  // Attached picture, video or sound file.
  std::string GetNomFichierBitMap();
  void SetNomFichierBitMap(const std::string& nom);
  // A name read from a document: only its file name is kept ('/' or '\' separated), so that a document can only
  // name a file of its own folder.
  void SetNomFichierBitMapDocument(const std::string& texte);
  const std::string& NomFichierBitMapStocke() const { return FNomFichierBitMap; }
  const std::string& extensionBitmap() const { return FextensionBitmap; }
  bool AcquisitionAVI() const;
  bool VerifNomBitmap(const std::string& nouveauDocument);

  int NmesMax = NmesMaxInitial;
  int StoechBecher = 1, StoechBurette = 1;
  double maxiSimulation = 1, miniSimulation = 0;
  double FdeltaSimulation = 0;
  int NbrePointsSauves = 0;
  bool ParamAjustes = false;
  bool changeAdresse = false;
  bool Experimentale = true;
  bool Active = true;
  bool ModeleCalcule = false, ModeleErrone = false;
  TCodePage Numero = 1;
  bool MajCornishAfaire = true;
  // statistics of the page: one-variable (Stat, statK, statV) and two-variable
  std::unique_ptr<TcalculStatistique> Stat = std::make_unique<TcalculStatistique>();
  std::unique_ptr<TcalculStatistique> statK = std::make_unique<TcalculStatistique>();
  std::unique_ptr<TcalculStatistique> statV = std::make_unique<TcalculStatistique>();
  std::unique_ptr<TStatistiqueDeuxVar> Stat2 = std::make_unique<TStatistiqueDeuxVar>();
  // ValeurParam[genre - ParamNormal][index 1..10]
  std::array<TableauParam, 4> ValeurParam{};
  TMatriceParam CovarianceParam{};
  TableauParam incertParam{}, incert95Param{};

  // A variable's uncertainty column is made on its first write: absent, it reads as missing values at every row.
  std::array<Pcolonne, NbreSlots> ValeurVar, IncertVar, FenetreFourier, FFTimag, FFTreel, FFTampl;
  // The uncertainty column of a variable, made (missing values, at the page's capacity) when absent, and bound to
  // the quantity when the quantity reads this page; null when the variable has no column here or memory is short.
  TVecteur* IncertEcrite(TcodeGrandeur code, bool lie = true);
  // Rows [0, n) of an uncertainty column (null: missing values) into rows [debut, debut + n) of this page's.
  bool CopieIncert(TcodeGrandeur code, const TVecteur* source, int debut, int n);
  std::array<Pcolonne, NbreSlots> OldValeurPython;  // by ring position
  std::array<std::string, NbreSlots> TexteConst;
  TableauGrandeur ValeurConst{}, IncertConst{}, ValeurConstLisse{}, OldValeurConst{};
  std::array<int, NbreSlots> iRaie1{};
  TcolonnesDifferees<5> ValeurTheorique{NaN};  // 1..4
  // zero uncertainties, for a curve whose other coordinate has some
  TVecteur& incertNulle() const { return incertNulle_[0]; }
  int debutFFT = 0, finFFT = -1;
  bool chi2Actif = false;
  double PeriodeFFT = 0;
  int NbreFFT = 0;
  bool ModifiedP = false;
  bool TriAfaire = false;
  std::string CommentaireP;
  std::array<double, 5> X_inter{}, Y_inter{}, sigmaX_inter{}, sigmaY_inter{}, PrecisionModele{}, Chi2{};
  std::array<int, 5> Debut{}, Fin{};
  std::vector<std::string> TexteResultatModele, TexteModeleP;
  int NumeroAnim = 0;
  std::array<double, 5> ValeurTheoriqueGlb{};
  std::array<double, NbreSlots> ValeurCourante{};
  Tindicateur* indicateurP = nullptr;  // not owned
  std::array<std::string, MaxParam + 1> nomParam;
  TlisteRepere ListeRepere;

private:
  TcolonnesDifferees<1> incertNulle_{0.0};
  friend class Tsauvegarde;
  int Fnmes = 0;
  std::vector<bool> FPointActif;
  std::array<Pcolonne, NbreSlots> LisseSepare;
  std::array<Pcolonne, 4> FourierDeCote;  // real, imaginary, amplitude, window
  std::vector<Pcolonne> colonnesDeCote_;
  Pcolonne colonneNeuve();
  void DelieFourierP(TcodeGrandeur code);  // the quantity no longer points at the page's spectrum
  std::array<std::unique_ptr<std::vector<std::string>>, NbreSlots> FTexteVar;
  std::string FNomFichierBitMap;
  std::string FextensionBitmap;
};


// Adds a page, reusing an empty last page; the last page becomes current. False when 32 pages exist.
bool AjoutePage();
// Always appends a page, which becomes current. False when 32 pages exist.
bool NouvellePage();
// Deletes page numero (1..NbrePages); the only page is emptied instead. With undo, the page goes on the undo stack.
void SupprimePage(TCodePage numero, bool avecUndo);
// Rewrites the Numero of pages 1..NbrePages to their positions and lowers pageCourante to NbrePages, as the main
// window's page bar does on the change notices 1, 3, 4, 5, 6, 24 and 26.
void MajNumerosPages();
bool CodeMajRenumerote(int typeMaj);
