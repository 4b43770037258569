#pragma once
// A graphical model: one predefined kind laid over a graph as one to four control points. Set to a kind it names
// its parameters and writes the model lines; from the data of the current page it computes start values and
// places its points; a dragged point changes the parameters, and parameters set elsewhere move the points back
// onto the curve. Plain C++: the graph it lies on is reached through IGrapheModeleGr.
//
// Names used for the same objects elsewhere: ModeleGr[1..4] = ModeleGraphique[1..4].
#include <array>
#include <string>
#include <vector>

#include "data/Codes.h"
#include "fit/ModelesPredefinis.h"

// What a graphical model needs of the graph it lies on and of the window that shows it.
class IGrapheModeleGr {
public:
  virtual ~IGrapheModeleGr() = default;
  // Ordinate settings 1..NbreOrdonnee: names of the quantities and the vertical world.
  virtual int NbreOrdonnee() const = 0;
  virtual std::string NomX(int k) const = 0;
  virtual std::string NomY(int k) const = 0;
  virtual int Monde(int k) const = 0;
  // Pixels to values and back in world m (0 the horizontal, 1..10 vertical).
  virtual void MondeRT(int x, int y, int m, double& X, double& Y) const = 0;
  virtual void WindowRT(double X, double Y, int m, int& x, int& y) const = 0;
  // Left and right pixel of the plot.
  virtual int LimiteGauche() const = 0;
  virtual int LimiteDroite() const = 0;
  // The document's angles are switched to radians (the quality-factor model works in radians).
  virtual void PassageEnRadian() = 0;
  // One point per page (the parameters graph): the model lies on every page's value of its two quantities, and
  // its parameters are global ones.
  virtual bool ParPage() const { return false; }
};

class TmodeleGr {
public:
  TmodeleGr() = default;

  // Sets the kind on ordinate setting `ordonnee` of the graph, model `numero` (1..4, else 1): names the
  // parameters and writes Expression.
  void Init(TgenreModeleGr genre, IGrapheModeleGr* graphe, int ordonnee, int numero);
  // Start values from rows debut..fin of the current page; the points placed; the result in modeleOK. The
  // bounds may move (rows without values; the start of an exponential when changeDebutDemande).
  void InitialiseParametre(int& debut, int& fin, bool changeDebutDemande);
  // Every control point from the parameter values.
  void AffecteTout();
  // Control point `index` dragged to the pixel (x, y): the parameters follow.
  void AffecteUnPoint(int index, int x, int y);
  // The first of points 1..3 within 5 pixels (city-block) of (x, y); 0 when none.
  int GetIndex(int x, int y) const;
  std::string GetHint(int index) const;
  // Pixels of the points from their values (what drawing them does).
  void PlacePixels();
  // The parameter values to the page's model parameters of the same names (values[1..10]), and back (the
  // points then placed again). Names that are no parameter are skipped.
  void GetParametres(std::array<double, 11>& valeurs) const;
  void SetParametres(const std::array<double, 11>& valeurs);
  // The same with the global parameters (the parameters graph).
  void GetParamGlb() const;
  void SetParamGlb();
  // The "VAREVO" sub-section of an old document (its lines, 8-bit text already decoded): kind, model number,
  // world, two ignored reals, five names, three points, then the quantities' names when present. Values out
  // of range are ignored, unreadable reals missing; reading always goes on.
  void load(const std::vector<std::string>& lignes);

  // The origin of the abscissa moved to the start of the decay (mgRadio, start moved): the column was shifted by
  // this value. Read and cleared by the caller.
  bool origineDeplacee = false;
  double decalageOrigine = 0;

  std::vector<std::string> Expression;
  TgenreModeleGr Genre = mgAffine;
  IGrapheModeleGr* Graphe = nullptr;  // not owned
  std::array<int, 5> Xi{}, Yi{};       // 1..4
  std::array<double, 5> Xs{}, Ys{};    // 1..4
  bool modeleOK = false;
  std::array<double, 6> parametreGr{};  // 1..5
  int mondeGr = 1;
  int numeroModele = 1;
  std::string nX, nY;
  std::array<std::string, 6> nomParam;  // 1..5
  uint32_t couleur = 0;

private:
  bool calculeDepart(int& debut, int& fin, bool changeDebut);
  bool affecteTout();
  bool affecteUnPoint(int index);
  double suitPeriode(double x, double periode) const;
  template <class F>
  void pourParametres(TgenreGrandeur genre, F f) const;
  bool suiviX2_ = false;  // point 2 of a sinusoid was placed: it keeps to its period
  double P(int k) const { return parametreGr[static_cast<size_t>(k)]; }
  double& P(int k) { return parametreGr[static_cast<size_t>(k)]; }
};

// The graphical models of the variables graph (1..4) and of the parameters graph (1..4), for the whole run.
TmodeleGr& ModeleGr(int i);
TmodeleGr& ModeleGrGlb(int i);
// Back to fresh models (tests, a new document).
void ResetModelesGr();

// Hints of the control points.
inline constexpr const char* HintPeriode = "|Abscisse=période ordonnée=décalage de zéro";
inline constexpr const char* HintMaxSinus = "|Maximum du sinus : position et valeur";
inline constexpr const char* HintConstanteTemps = "|Abscisse=constante de temps";
inline constexpr const char* HintAsymptote = "; ordonnée=asymptote";
inline constexpr const char* HintValeurInitiale = "; ordonnée=valeur initiale";
inline constexpr const char* HintFrequence = "abscisse : fréquence caractéristique";
inline constexpr const char* HintGainMax = "ordonnée : gain maximal";
inline constexpr const char* HintGainContinu = "ordonnée : gain en continu";
inline constexpr const char* HintGainCoupure = "ordonnée : gain pour la fréquence de coupure";
inline constexpr const char* HintGainHF = "ordonnée : gain à haute fréquence";
inline constexpr const char* HintAsymptotes = "Intersection des asymptotes";
inline constexpr const char* HintPlateauInf = "Ordonnée=plateau inf.";
inline constexpr const char* HintPlateauSup = "Ordonnée=plateau sup.";
inline constexpr const char* HintPente = " Ecart entre les deux points = pente";
inline constexpr const char* HintMoyenneMax = "Abscisse=moyenne ; ordonnée=maximum";
inline constexpr const char* HintEcartType = "Abscisse=moyenne+(ecart type)";
inline constexpr const char* HintDemiLargeur = "Abscisse=moyenne+(demi largeur)";
inline constexpr const char* HintReference = "|Déplacer le point de référence";
