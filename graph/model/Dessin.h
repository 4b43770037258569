#pragma once
// Annotations of a graph (texts with an ornament pointing at a spot, lines with arrow heads and a legend) and the
// equivalence points and tangents, which are annotations of their own kind.
#include <string>
#include <vector>

#include "model/Canvas.h"
#include "model/TypesGraphe.h"

#include <memory>

class TgrapheVex;
class Tgrandeur;
struct TaffinageMemorise;

enum Tidentification { identNone, identAnimation, identCoord, identDroite, identRaie };
enum TmotifTexte { mtNone, mtCroix, mtFleche, mtVert, mtHoriz, mtLigneRappel, mtDoubleFleche };
enum TtexteLigne { tlNone, tlPente, tlEquation, tlEcartY, tlEcartX };
// The part of an annotation under the mouse.
enum TselectDessin { sdNone, sdCadre, sdPoint1, sdPoint2, sdCentre, sdHoriz, sdVert };

class Tdessin {
public:
  explicit Tdessin(TgrapheVex* graphe = nullptr);
  // Clears every reference to it that the graph and its line or legend partner keep.
  virtual ~Tdessin();
  Tdessin(const Tdessin&) = delete;
  Tdessin& operator=(const Tdessin&) = delete;

  // Draws on the graph's canvas; also drawn alone over the picture while it is dragged.
  void Draw();
  // Both points at the physical position of pixel (x, y) in world 1.
  void SetUnPointInt(int x, int y);
  // Moves the part `partie` to pixel (x, y); Shift keeps a line horizontal or vertical.
  void AffectePosition(int x, int y, bool shift, TselectDessin partie);
  // Opens the text or line dialog (graph/ui); true when closed with OK.
  bool LitOption(TgrapheVex& graphe);
  // Replaces the placeholders of displayed line i (%X, %Y, %S, %Pi, %Mi, %Ci).
  void SetPourCent(int i);
  // Physical values of the points from their pixels (fractions of the output for a title).
  void PointsDepuisPixels(bool point1, bool point2);
  // Its LaTeX lines: none (annotations do not go into the LaTeX picture).
  void DrawLatex(std::vector<std::string>& latexStr) const;

  TgrapheVex* Fgraphe = nullptr;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int x1i = 0, y1i = 0, x2i = 0, y2i = 0;
  std::string nomX, nomY;
  TindiceMonde iMonde = 1;
  int LigneMax = 0, LigneMin = 0;
  int longAnim = 0;
  Trect cadre;
  int hauteur = 3;  // % of the output's half-perimeter
  bool souligne = false;
  bool avecCadre = false;
  bool centre = true;
  bool vertical = false;
  int Alignement = 0;
  Tstylo pen;
  Tidentification Identification = identNone;
  bool paramModeleBrut = false;
  bool isTexte = true;
  bool avecLigneRappel = false;
  bool isOpaque = false;
  bool isTitre = false;
  TColor couleurFond = 0;
  TmotifTexte MotifTexte = mtNone;
  Tmotif MotifCourbe = mCroix;
  TtexteLigne TexteLigne = tlNone;
  std::vector<std::string> Texte;
  int NumPage = 0;
  bool Deplacable = true;
  // A line and its legend refer to each other without owning; each clears the other's reference when it goes.
  Tdessin* sousDessin = nullptr;
  Tdessin* proprietaire = nullptr;
  // Index of the page marker shown (in the page's ListeRepere), -1 when none.
  int repere = -1;
  std::vector<std::string> TexteLoc;
  int NumeroPage = 0;
  int NumCoord = 0;
  int NumPoint = 0;

private:
  void DrawTexte(int s, bool selectionne, int hauteurPolice, bool avecAncre);
  void DrawLigne();
  void Fleche(int px, int py, int qx, int qy, int f);
  void Legende();
};

// Head of an arrow with its tip at p and its tail at q, for a font of height 2f: the filled triangle, when the
// arrow is at least three head lengths long (and not of length 0).
bool TeteFleche(Tpixel p, Tpixel q, int f, Tpixel triangle[3]);
// Head at point p of a line from p to q: a twelfth of the line's length, as the double arrow draws it.
void TeteLigne(Tpixel p, Tpixel q, Tpixel triangle[3]);

// The part of an equivalence under the mouse in manual mode: a parallel, a tangent point or the equivalence point.
enum TselectEquivalence { seNone, sePente1, sePoint1, sePoint2, sePointEq, sePente2, sePenteEq };

class Tequivalence : public Tdessin {
public:
  explicit Tequivalence(TgrapheVex* graphe = nullptr);
  // Tangent points 1 and 2, the equivalence point and the common slope.
  Tequivalence(double ax1, double ay1, double ax2, double ay2, double ave, double aphe, double apente,
               TgrapheVex* graphe);
  // What the document readers fill: ends 1, point (10, 10), slope 1, black pen. Owned by the caller.
  static Tequivalence* CreateVide(TgrapheVex* graphe);
  // Clears the graph's references to it (current equivalence, the overlay).
  ~Tequivalence() override;

  // Draws it by its kind on the graph's canvas (an automatic equivalence is refined first); sets correcte.
  void Draw();
  // Shows or hides (each call turns it over) the working tangent in the overlay that follows the mouse.
  void DrawFugitif();
  // The working tangent at point i of the equivalence curve.
  void SetValeurEquivalence(int i);
  // Moves the part selected in manual mode to pixel (x, y); false when the move is refused.
  bool Modif(int x, int y, TselectEquivalence selectEq);
  // Draws the working tangent on the graph's canvas (the overlay calls it).
  void TraceFugitif();
  // Replaces latexStr by its LaTeX lines: recall lines with their values, parallels or tangent.
  void DrawLatex(std::vector<std::string>& latexStr) const;

  double pente = 0;
  double ve = 0, phe = 0;
  int vei = 0, phei = 0;
  bool correcte = false;
  Tgrandeur* varY = nullptr;  // not owned
  TindiceMonde mondepH = 1;
  TligneRappel ligneRappel = lrEquivalence;
  int indexModele = 0;
  std::string commentaire;
  int index1 = 0, index2 = 0;
  // The last refinement of an automatic equivalence with what it read, reused while none of that changes.
  std::unique_ptr<TaffinageMemorise> affinageMemorise;

private:
  // Tangent points back from their pixels, the point as their weighted middle.
  void Recalcule();
  // The vertical and horizontal recall lines of the point.
  void TraceRappels();
  void TraceTangente();
  void TraceParalleles(bool poignees);
};

// Order of the tangents table: by abscissa, missing abscissas first (a total order).
int CompareEquivalence(const Tequivalence& a, const Tequivalence& b);
