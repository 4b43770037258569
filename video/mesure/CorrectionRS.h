#pragma once
// The measurement store of the video window: the clicked or tracked positions of up to 6 objects on up to 1025
// frames and the time of each frame. From them it corrects the times for the rolling shutter of CMOS cameras, re-samples
// the other objects at the reference object's corrected times, expresses the positions in metres in the user's axes,
// formats the window's grid cells and hands the table to the document. One instance for the process.
#include <array>
#include <string>

// A position in working-picture pixels (x from the left edge, y downwards).
struct TpointRS {
  float x = 0, y = 0;
};

class TCorrectionRS {
public:
  static constexpr int MaxObjets = 6;
  static constexpr int MaxImages = 1025;
  static constexpr int MaxPoints = MaxObjets - 1;

  // --- settings (write-only, as the window sets them before a hand-off)
  // delay between the first and the last exposed line of a frame, in milliseconds
  void SetRSvalue(double ms) { FRSValue = ms / 1000; }
  // the number of measured frames, 0..MaxImages; false (nothing changed) outside
  bool SetNbre(int n);
  // the number of points per frame, 1..MaxPoints; false (nothing changed) outside
  bool SetNPoints(int n);
  void SetHauteur(int h) { FHauteur = h; }
  void SetLargeur(int l) { Flargeur = l; }
  void SetAngleX(double a) { FangleX = a; }
  // metres per working pixel; also sets the grid's rounding step
  void SetEchelle(double e);
  void SetSigneY(float s) { FSigneY = s; }
  void SetIncertXY(int u) { FincertXY = u; }
  void SetWithOrigine(bool w) { FwithOrigine = w; }
  void SetNomFichierVideo(const std::string& nom) { FnomFichierVideo = nom; }

  // direction of the shutter's scan: (0, 1) top to bottom, (0, -1) bottom to top, (1, 0) left to right, (-1, 0)
  // right to left
  int FX_RS = 0, FY_RS = 1;
  // raw position of object j (0: the moving origin, 1: the reference object) on measured frame i
  using TtableauPoints = std::array<std::array<TpointRS, MaxImages>, MaxObjets>;
  TtableauPoints XY{};
  // time of measured frame i in seconds
  std::array<double, MaxImages> Temps{};
  TpointRS OrigineFixe;
  // filled by CalculRollingShutter: positions at the reference object's corrected times, and corrected times
  // counted from the first frame
  TtableauPoints XYc{};
  std::array<std::array<double, MaxImages>, MaxObjets> TempsRS{};

  int Nbre() const { return FNbre; }
  int NPoints() const { return FNPoints; }
  double Arrondi() const { return Farrondi; }

  // Values in seconds and metres; NaN for j or i outside the arrays.
  double valeurT(int i) const;
  double valeurTc(int j, int i) const;
  double valeurX(int j, int i) const;
  double valeurY(int j, int i) const;
  double valeurXc(int j, int i) const;
  double valeurYc(int j, int i) const;
  // The grid's cells: the time with the user's decimal separator, the positions rounded to the scale's step.
  std::string StrT(int i) const;
  std::string StrX(int j, int i) const;
  std::string StrY(int j, int i) const;

  // Fills TempsRS and XYc for objects j0..NPoints on the measured frames.
  void CalculRollingShutter(int j0);
  // Object index re-sampled on frame j0 by a quadratic of its own corrected times over frames jdebut..jfin,
  // evaluated at the reference object's corrected time of frame j0; the raw position when that cannot be done.
  void Interpole(int jdebut, int jfin, int j0, int index);
  // The table in the exchange layout, lines ended by CR LF (runs CalculRollingShutter).
  std::string TexteTable();
  // Hands the table to the document: new pages when one is open, else a new document. The source kind becomes
  // video only when the document took the table. True when it did.
  bool SauveData();

private:
  double FRSValue = 0;
  int FNbre = 0;
  int FNPoints = 0;
  int FHauteur = 0, Flargeur = 0;
  double FangleX = 0;
  double FEchelle = 0;
  float FSigneY = 0;
  double Farrondi = 0;
  int FincertXY = 0;
  bool FwithOrigine = false;
  std::string FnomFichierVideo;

  double TempsCorrige(int j, int i) const;
  // position of object j on frame i of P in metres in the user's axes: the abscissa, or the ordinate
  double UtilisateurXY(const TtableauPoints& P, int j, int i, bool ordonnee) const;
  std::string StrPosition(double v) const;
};

TCorrectionRS& correctionRS();
// A fresh store (tests).
void ResetCorrectionRS();

// A number with 15 significant digits and '.', as the table is written.
std::string Texte15(double x);
