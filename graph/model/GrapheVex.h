#pragma once
// The drawing engine of one plot: its worlds, curves, annotations, layout rectangles and options. The window
// fills it, asks it to scale and draw on a canvas, and reads the results.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/Canvas.h"
#include "model/Courbe.h"
#include "model/Dessin.h"
#include "model/ListesGraphe.h"
#include "model/Monde.h"
#include "model/TypesGraphe.h"
#include "units/Unite.h"

class Tgrandeur;
class Tindicateur;
class IHoteGraphe;

struct TCoordonnee {
  std::string nomX, nomY, nomZ;
  int codeX = 0, codeY = 0, codeZ = 0;
  TindiceMonde iMondeC = 1;
  bool avecRegionTitre = false;
  Trect regionTitre;  // the axis title as last drawn
  int iCourbe = 0;
  TsetTrace Trace;
  Tligne Ligne = LiDroite;
  TColor couleur = 0;
  TstylePen styleT = psSolid;
  Tmotif Motif = mCroix;
};

struct Tborne {
  int Xb = 0, Yb = 0;
  int IndexModele = 0;
  int IndexCourbe = 0;
  TstyleBorne style = bsAucune;
};

struct TcurseurOsc {
  Tgrandeur* grandeurCurseur = nullptr;
  int indexCourbe = 0;
  TindiceMonde mondeC = 1;
  int Ic = 0;
  int xc = 0, yc = 0;
};

// Transient figures the window draws over its cached picture in its paint (rubber band of a zoom).
struct TsuperpositionGraphe {
  bool elastique = false;
  Trect rectElastique;
};

using TlisteDessin = TlisteProprietaire<Tdessin>;
using TlisteEquivalence = TlisteProprietaire<Tequivalence>;

class TgrapheVex {
public:
  TgrapheVex();
  ~TgrapheVex();
  TgrapheVex(const TgrapheVex&) = delete;
  TgrapheVex& operator=(const TgrapheVex&) = delete;

  // --- object (GrapheVex.cpp) ---
  void raz();
  void ResetEquivalence();
  TCourbe* AjouteCourbe(TVecteur* AX, TVecteur* AY, TindiceMonde Am, int Nbre, Tgrandeur* grandeurX,
                        Tgrandeur* grandeurY, int Apage);
  void MajNomGr(int index);
  void setEchelle(const TcanvasGraphe& c);
  void resetEchelle();
  IHoteGraphe& hote() const;
  void SetHote(IHoteGraphe* h) { hote_ = h; }
  // Runs what the paint queued: boxes of refused graduations.
  void ApresDessin();

  // --- conversions (Transformations.cpp) ---
  void MondeXY(int xi, int yi, TindiceMonde m, double& xr, double& yr) const;
  void MondeRT(int xi, int yi, TindiceMonde m, double& xr, double& yr) const;
  void RTversXY(double& xr, double& yr, TindiceMonde m) const;
  void WindowRT(double xr, double yr, TindiceMonde m, int& xi, int& yi) const;
  void WindowXY(double xr, double yr, TindiceMonde m, int& xi, int& yi) const;
  int WindowX(double xr) const;

  // --- autoscale, layout and zoom (Autoscale.cpp, Zoom.cpp) ---
  void ChercheMonde();
  void AjoutePoint(TindiceMonde m, double XX, double YY);
  bool AjusteMonde();
  void AffecteZoomAvant(const Trect& rect, bool avecY);
  void AffecteZoomArriere();
  bool affecteZoom(Tpixel Location, int distance, bool avecY);
  void changeEchelleX(int xnew, int xold, bool ismaxi);
  void changeEchelleY(int ynew, int yold, bool isMaxi);
  bool GetBorne(int x, int y, Tborne& Borne);
  void SetBorne(int x, int y, Tborne& Borne);
  int isAxe(int x, int y) const;
  int PointProche(int& x, int& y, int indexCourbe, bool limite, bool Xseul) const;
  int PointProcheReal(const TCourbe& courbe, int m, double x, double y) const;

  // --- drawing (graph_draw) ---
  void EncadreTitre(bool active);
  void Segment(int x1, int y1, int x2, int y2);
  void CreateSolidBrush(TColor couleur);
  void createHatchBrush(TstyleBrush aCode, TColor couleur);
  void CreatePen(TstylePen aStyle, int aWidth, TColor couleur);
  void SetTextAlign(int aligne) { alignement = aligne; }
  void MyTextOut(int x, int y, const std::string& S);
  void MyTextOutFond(int x, int y, const std::string& S, TColor couleur);
  void DrawAxis(bool initialisation);
  void TraceTitreAxe(Tgrandeur* g, TindiceMonde m, int indexCourbe);
  void TraceCourbe(int index);
  void TraceMotif(int xi, int yi, int motif);
  void Draw();
  void TraceFilDeFer();
  void TraceIdentPages();

  // --- fields ---
  int LargCarac = 8, HautCarac = 16;
  int alignement = 0;
  TcanvasGraphe* canvas = nullptr;  // not owned
  std::array<TCoordonnee, MaxOrdonnee + 1> coordonnee;  // 1..6
  int dimPoint = 2;
  bool sansAxeX = false, sansAxeY = false;
  bool avecAxeX = true, avecAxeY = true;
  bool grandAxeX = false, grandAxeY = false;
  bool superposePage = false, empilePage = false;
  TindiceMonde mondeDebut = 1, mondeDerivee = 1;
  std::array<Tmonde, NbreMondes> monde;
  std::array<TmondeVecteur, 3> mondeVecteur;  // 1 velocity, 2 acceleration
  TlisteCourbe courbes;
  TlisteDessin Dessins;
  std::array<TlisteEquivalence, 33> Equivalences;
  Tequivalence* EquivalenceCourante = nullptr;
  std::unique_ptr<Tequivalence> EquivalenceTampon;
  int indexCourbeEquivalence = 0;
  Trect LimiteCourbe, LimiteFenetre, BorneFenetre;
  int Marge = 4;
  std::array<TcurseurOsc, 6> CurseurOsc;  // 1..5
  bool CurReticuleDataActif = false, curReticuleModeleActif = false, withDebutFin = false;
  std::unique_ptr<Tunite> UnitePente;
  bool grapheOK = false;
  bool verifierOrtho = false, verifierInv = false;
  TsetModifGraphe modif;
  TsetOptionGraphe OptionGraphe;
  TsetOptionModele OptionModele;
  std::array<std::vector<std::string>, 2> StatusSegment;
  bool AutoTick = true;
  bool useDefault = false, useDefaultX = false;
  bool GraduationZeroX = false, GraduationZeroY = false;
  bool FilDeFer = false;
  int NbreOrdonnee = 1;
  int penWidth = 1;
  double MiniTemps = 0, MaxiTemps = 0;
  TlisteProprietaire<TcourbeAnim> courbesAnim;
  bool avecAnimTemporelle = false;
  int PasPoint = 1;
  int PixelsPerInchX = 1, PixelsPerInchY = 1;
  bool avecBorne = false;
  int margeHautBas = 8;
  bool axeYBas = false, axeYpositif = false;
  int margeCaracY = 0;
  Tindicateur* indicateur = nullptr;  // not owned
  bool UnAxeX = true;
  double miniMod = 0, maxiMod = 0;
  int indexHisto = 0, numeroHisto = 0, nbreHisto = 0;
  Tdessin* DessinCourant = nullptr;
  int indexReticuleModele = 0;
  bool grapheParam = false;
  int cCourant = 0;
  TsetOptionCurseur optionCurseur;
  std::array<double, 6> valeurCurseur{};
  bool borneVisible = true;
  bool withResidusStudent = false;
  bool identificationPages = false;
  double zeroPolaire = 0;
  TsuperpositionGraphe superposition;
  // Text of the page legend row of page p (the identification options belong to the window); the page's
  // comment when unset.
  std::function<std::string(int)> legendePage;
  int hauteurPolice = 0;  // cell height of the graph font at the last drawing
  // Passes of the autoscale over the curves' values (a re-layout makes none).
  long long lecturesDonnees = 0;

private:
  IHoteGraphe* hote_ = nullptr;
  std::vector<std::string> messagesDifferes_;

  // autoscale steps
  void TrouvePolaire(const TCourbe& c);
  void TrouveVecteurs();
  void EchelleVecteurs();
  void EchelleHorizontale();
  void EchelleVerticale(TindiceMonde m);
  void AjusteOrthonorme(TindiceMonde m);
  void ZeroGradue();
  void MemeZero();
  void BandesAnalyseur(int n);
  void NoteErreursGraduation();
  // drawing helpers (graph_draw)
  friend struct TdessinAxes;
  friend struct TtraceLigne;
  void TraceMarqueurs(int index, TColor& k, bool modePixel);
  void TraceForme(int forme, int x, int y, int base, int b, int s, const TCourbe& c, int i);
  void TraceLigne(int index, TColor k);
  void LisseCourbe(TCourbe& c, int& debut, int& fin, TVecteur& lx, TVecteur& ly);
  bool EstTri(const TCourbe& c) const;
};

// Lighter companion of a colour (minor grid lines, light fills).
TColor CouleurClaire(TColor c);
// Colour of page n (0..32); monochrome drawings are black.
TColor CouleurPage(int n, IHoteGraphe& h);
TColor CouleurPage(int n);
const char* NomCouleurLatex(TColor c);
// False-colour ramp: 0 blue, 0.25 cyan, 0.5 green, 0.75 yellow, 1 red; NaN counts as 0.
TColor CouleurDegrade(double v);
// The host used by engines that were given none (tests): a recording fake.
IHoteGraphe& hoteParDefaut();
