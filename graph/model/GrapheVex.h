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
#include "signal/Sonagramme.h"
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

// One of the five cursors: 1..3 the free reticle (1 also the model reticle), 4 and 5 the data reticle.
struct TcurseurOsc {
  int xi = 0, yi = 0;  // pixel
  int indexPoint = 0;  // point ridden in the curve's arrays
  double valeurX = 0, valeurY = 0;
  Tgrandeur* grandeurY = nullptr;  // not owned
  int indexCourbe = 0;             // negative: none
  TindiceMonde mondeC = 1;         // 0: not in use
};

// What follows the mouse, drawn in the paint over the picture of the last drawing: a move changes this state and
// asks for a repaint, never a new drawing.
struct TsuperpositionGraphe {
  bool elastique = false;  // rubber rectangle
  Trect rectElastique;
  bool ligneElastique = false;  // rubber line from the top-left to the bottom-right corner
  Trect rectLigne;
  std::array<bool, 4> reticule{};  // free reticle cursors 1..3 shown
  bool ecart = false;              // gap lines between cursors 1 and 2
  Tdessin* dessinFugitif = nullptr;  // annotation being dragged, drawn alone (cleared when it goes)
  Tequivalence* tangenteFugitive = nullptr;  // working tangent of the tangent tool (cleared when it goes)
};

// Working values of the automatic search from a click, for the equivalence it makes.
struct TtravailVpH {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, ve = 0, phe = 0;
  int a = 0;  // index of the first tangent point
};

// A local curve drawn by the refinement of an automatic equivalence, with its dot at entry N0.
struct TcourbeLocale {
  TVecteur x, y;
  int N = 0, N0 = 0;
  TColor couleur = 0;
};

// What the refinement of an automatic equivalence computed and what it draws.
struct TaffinageEquivalence {
  int a = 0, b = 0, n = 0, h = 0;
  TVecteur Xa, Ya, Pa, Xb, Yb, Pb;  // local parabolas at a and b (41 entries)
  int j = 20;                        // entry of the parabola at b with the slope of the one at a
  bool modeles = false;              // the logarithmic models were used
  int c = -1;                        // centre of the cubic x = P(y), -1 when not tried
  TVecteur Xc, Yc;                   // the cubic tabulated (41 entries) when it was fitted
  bool cubiqueOK = false;            // the cubic gave the point
  bool disque = false;               // the straight refinement gave the point (red disc)
  std::vector<TcourbeLocale> courbes;
  // the ranges of rows it read (first, last), which decide its results with the settings it reads
  std::vector<std::array<int, 2>> lues;
};

// The last refinement of an automatic equivalence, keyed on everything the refinement reads: its indices, the
// page, the columns and quantities, the settings that enter its results and the values of the rows it read (bit
// for bit; the refinement is a function of these, so the same values take it through the same rows). A drawing
// whose key matches takes the results back instead of refitting.
struct TaffinageMemorise {
  // the key
  int page = 0, a = 0, b = 0, N = 0, finCourbe = 0;
  size_t tailleX = 0, tailleY = 0;
  TindiceMonde monde = 1;
  const TVecteur *X = nullptr, *Y = nullptr;
  const Tgrandeur *axeX = nullptr, *axeY = nullptr;
  bool pH = false;
  double coeffBecher = 0, coeffBurette = 0;
  TColor couleur = 0;
  TVecteur lusX, lusY;  // the values of the rows the refinement read, in the order of r.lues
  // the results
  bool ok = false;
  TaffinageEquivalence r;
  std::array<double, 7> resultats{};  // x1, y1, x2, y2, pente, ve, phe
};

// One row of the readings grid of the data reticle.
struct TligneGrille {
  std::string label, valeur;
  bool operator==(const TligneGrille&) const = default;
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

  // The sonagram of the first curve under time t and frequency f: its column, its bin and the frequency of the
  // strongest bin within 3 of it; false outside the sonagram (CouleurLambda.cpp).
  bool getIndexSonagramme(double t, double f, int& it, int& iF, double& freq) const;
  // The sonagram the Fourier window shows (not owned) and its highest frequency.
  const TEtatSonagramme* sonagramme = nullptr;
  double FreqMaxSon = 0;

  // --- conversions (Transformations.cpp) ---
  void MondeXY(int xi, int yi, TindiceMonde m, double& xr, double& yr) const;
  void MondeRT(int xi, int yi, TindiceMonde m, double& xr, double& yr) const;
  void RTversXY(double& xr, double& yr, TindiceMonde m) const;
  void WindowRT(double xr, double yr, TindiceMonde m, int& xi, int& yi) const;
  void WindowXY(double xr, double yr, TindiceMonde m, int& xi, int& yi) const;
  int WindowX(double xr) const;
  // Pixel of a physical point without the worlds' limits, kept within a million pixels of the origin (drawn
  // figures only); false when it has none (missing value, overflow).
  bool PixelLibre(double xr, double yr, TindiceMonde m, int& xi, int& yi) const;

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
  int PointProcheReal(const TCourbe& courbe, int m, double x, double y) const;

  // --- hit tests and cursors (HitTests.cpp): Manhattan distances in pixels of the last drawing ---
  int PointProche(int& x, int& y, int indexCourbe, bool limite, bool Xseul) const;
  int PointProcheModele(int& x, int& y) const;
  int PointProcheModeleX(int& x, int& y) const;
  int PointProcheModeleY(int& x, int& y) const;
  int CourbeProche(int& x, int& y) const;
  int CourbeModeleProche(int& x, int& y) const;
  int CoordProche(int& x, int& y) const;
  int MondeProche(int x, int y) const;
  bool isAxeX(int x, int y, bool& adroite) const;
  bool isAxeY(int x, int y, bool& enhaut) const;
  int basCourbe() const;
  void InitReticule(int x, int y);
  void GetCurseurProche(int x, int y, bool force);
  bool GetReticuleModeleProche(int x, int y) const;
  void SetSegmentInt(int x, int y);
  void SetSegmentReal(int i);
  void SetReticuleModele(int x, int y, bool selonX, bool selonY);
  // Readings of the data reticle; the grid grows to the readings and its extra rows are emptied.
  void SetStatusReticuleData(std::vector<TligneGrille>& grille);
  void SetDessinCourant(int x, int y);
  int DistanceDessin(int index, int x, int y) const;
  bool SupprReticule(int x, int y);
  void AffecteCentreRect(int x, int y, Trect& r) const;
  // Removes an annotation from the list and frees it, with the legend of a line.
  void SupprimeDessin(Tdessin* d);
  // Unit of slopes for world m over world 0 (Part of the tangent tools).
  void SetUnitePente(TindiceMonde m);
  // Page-marker annotations of the current page, rebuilt at each drawing.
  void SetRepere();

  // --- derivative curve and slope unit (Derivee.cpp) ---
  // Chooses the equivalence curve of the current page and makes its derivative ready; false when the tool has to
  // be abandoned (a box tells why).
  bool setCourbeDerivee();
  // Makes sure the derivative of the equivalence curve exists (through the quantities window); false when it
  // cannot be made. Inside a paint the request is queued and the tool works from the next paint.
  bool resetCourbeDerivee();
  void chercheMinMax();
  void affecteIndicateur(bool AvecIndicateur, const std::string& nom);

  // --- equivalences and tangents (Equivalence.cpp, EquivalenceAuto.cpp) ---
  // An equivalence or tangent at point i of the equivalence curve by the current method; a second click on one
  // removes it when effaceDouble.
  void AjouteEquivalence(int i, bool effaceDouble);
  // The automatic search from point i: the second tangent point's index and the slope; the points in travailVpH.
  bool ChercheVpH(int i, int& iApres, double& penteTg);
  // The equivalence of the current page and its part under the mouse, in manual mode.
  void GetEquivalence(int x, int y, Tequivalence*& AEquivalence, TselectEquivalence& selectEq);
  void RemplitTableauEquivalence();
  // Orders every page's equivalences by CompareEquivalence.
  void TrieEquivalences();
  // Refines an automatic equivalence on the data of its page (see the drawing); false when it fails.
  bool AffineEquivalence(Tequivalence& e, int page, TaffinageEquivalence& r);
  // The same, taken from the equivalence's last refinement when nothing it reads changed since; nullptr when it
  // fails. The result lives until the equivalence is refined again or freed.
  const TaffinageEquivalence* AffinageMemorise(Tequivalence& e, int page);
  // Last row of the equivalence curve drawn on the page (the page's last row when the curve is elsewhere).
  int FinCourbeEquivalence(int page, int N) const;
  // Column of quantity g on page p, holding the page's rows; nullptr when none.
  const TVecteur* ColonnePage(int page, const Tgrandeur* g) const;
  // The derivative quantity of world mondeDerivee's axis quantity by world 0's (127 when none).
  TcodeGrandeur CodeDerivee() const;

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
  // Special traces (TracesSpeciales.cpp). Bit lanes: false when a value is not a byte (drawn as usual then).
  bool TraceBits(const TCourbe& c);
  void TraceIntensite(const TCourbe& c);
  void TraceIntensiteImprimante(const TCourbe& c);
  void TraceIndicateur(const TCourbe& c);
  void TraceBandeSpectre();
  void TraceSonagramme(const TCourbe& c);
  void TraceStat(const TCourbe& c, TColor k);
  void TraceCouples(const TCourbe& c);
  void TraceResidus(const TCourbe& c, TColor k);
  void TraceTextes(const TCourbe& c, TColor k);
  // Velocity (genre 1) or acceleration (2) vectors; false when they could not be drawn.
  bool TraceVecteurs(TCourbe& c, TColor k, int genre);
  void TraceMotif(int xi, int yi, int motif);
  void Draw();
  void TraceFilDeFer();
  void TraceIdentPages();
  // Cursors, reticles and bounds (Curseurs.cpp).
  void TraceCurseur(TindexCurseur i);
  void TracePente();
  void TraceReticule(TindexCurseur index);
  void TraceEcart();
  void traceBorne(int xi, int yi, TstyleBorne style, TColor couleur, int indexM);
  void traceBorneFFT();
  // The rubber rectangle and line, shown until EffaceElastique.
  void RectangleGr(const Trect& r);
  void LineGr(const Trect& r);
  void EffaceElastique();
  // Everything that follows the mouse, drawn on c over the picture of the last drawing.
  void DessineSuperposition(TcanvasGraphe& c);
  // The data reticle (cursors 4, 5 and their chord) and the model reticle (cursor 1) where they are on, with
  // their readings.
  void DessineReticules();
  // At the start of each drawing: the data cursors attached to the current page's curves and the model cursor to
  // the first model's curve, and placed.
  void PlaceReticules();
  // Equivalences and tangents with their labels (step of Draw).
  void TraceEquivalences();
  // The straight line through (x, y) of slope pente within the box and the worlds' ranges, in world mondeDerivee.
  void TraceDroite(double x, double y, double pente, double xMin, double yMin, double xMax, double Ymax);
  // The same in world m.
  void TraceDroiteMonde(TindiceMonde m, double x, double y, double pente, double xMin, double yMin, double xMax,
                        double Ymax);
  // Polyline of points 0..N-1 (world m) in acolor with a red dot at point N0.
  void TraceUneCourbe(const TVecteur& xvecteur, const TVecteur& yvecteur, int N, int N0, TColor acolor,
                      TindiceMonde m = 1);
  // Number text of world m: the value over the world's display factor, in its axis quantity's format, and a blank.
  std::string TexteNombreMonde(TindiceMonde m, double v) const;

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
  TtravailVpH travailVpH;
  // Page whose equivalences are being drawn (their refinement reads its data).
  int pageEquivalence = 0;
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
  Tdessin* DessinCourant = nullptr;  // not owned; cleared when it goes
  TselectDessin posDessinCourant = sdNone;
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
  // Depth of paints under way: what may not run inside a paint is queued meanwhile.
  int peinture = 0;
  bool EnPeinture() const { return peinture > 0; }

private:
  IHoteGraphe* hote_ = nullptr;
  // Cleared when the engine goes, so that work queued to the host finds it gone.
  std::shared_ptr<bool> vivant_ = std::make_shared<bool>(true);
  bool deriveeEnAttente_ = false;
  // The derivative line for quantity uy, or false (with a box) when its formula could not name it.
  bool LigneDerivee(const Tgrandeur& uy, const Tgrandeur& ux, std::string& ligne);
  // The ordinate quantity of the tools in world m: the equivalence curve's when it lies there, else the axis's.
  Tgrandeur* AxeEquivalence(TindiceMonde m) const;
  void EtiquettesPage(int p);
  void EtiquettesParametres();
  void LecturesReticuleData();
  // A reading written left-anchored at (x, y) on fond, kept within the picture.
  void EcritLecture(int x, int y, const std::string& texte, TColor fond);
  void LecturesReticuleModele();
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
  // Nearest point of c over debut..fin to (x, y) at a distance under `seuil`: mode 0 Manhattan, 1 |dx|, 2 |dy|;
  // its index (-1 when none), pixel and distance. The first of equal minima wins.
  enum TdistanceProche { dpManhattan, dpX, dpY };
  int Proche(const TCourbe& c, int debut, int fin, int x, int y, TdistanceProche mode, int seuil, int& px, int& py,
             int& distance) const;
  // The curve of the current page with the nearest point under 64 pixels (model curves only when asked).
  int CourbeLaPlusProche(int x, int y, bool modele) const;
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
// A polyline's runs of vertices in one pixel column reduced to their first, lowest, highest and last vertex: the
// same picture with a pen of one pixel, in time proportional to the output's width.
void ReduitColonnes(std::vector<Tpixel>& p);
// Tests only: the lines of curves drawn from every point through the graph's own transform, the drawing that the
// reduction of long curves to pixel columns must equal.
bool& TraceChaquePoint();
// The colour of a wavelength in nm (a value below 1 in micrometres); black outside 380..800 nm and for NaN.
TColor LambdaVersCouleur(double lambda);
// The weighted middle of two values by the stoichiometric coefficients of the titration (NaN when they add up to 0).
double MilieuPondere(double premier, double second);
// Where the line through (x0, y0) of slope pente cuts the data segment [k, k+1] of (X, Y): true when the cut lies
// inside the segment (both coordinates within its ends).
bool CoupeSegment(const TVecteur& X, const TVecteur& Y, int k, double x0, double y0, double pente, double& v,
                  double& p);
// The segment of [a, b] where the curve crosses that line, by halving (the curve on either side of the line at a and
// b); true with the cut when it lies inside that segment. The rows it reads go to lues when given.
bool CoupeParDichotomie(const TVecteur& X, const TVecteur& Y, int a, int b, double x0, double y0, double pente,
                        double& v, double& p, std::vector<std::array<int, 2>>* lues = nullptr);
// The segment of the line through (x, y) of slope pente within the box: cut at the rows yMin and yMax (slope not 0),
// its abscissas ordered and limited to [xMin, xMax]; from xMin to xMax at slope 0. False when it misses the box.
bool CoupeDroite(double x, double y, double pente, double xMin, double yMin, double xMax, double yMax, double& xa,
                 double& ya, double& xb, double& yb);
// Marks a paint under way on the engine for its lifetime.
struct TpeintureGraphe {
  TgrapheVex& g;
  explicit TpeintureGraphe(TgrapheVex& graphe) : g(graphe) { ++g.peinture; }
  ~TpeintureGraphe() { --g.peinture; }
  TpeintureGraphe(const TpeintureGraphe&) = delete;
  TpeintureGraphe& operator=(const TpeintureGraphe&) = delete;
};
// The host used by engines that were given none (tests): a recording fake.
IHoteGraphe& hoteParDefaut();
