#pragma once
// The chronophotograph's plain part: the handles and the points clicked on the picture (picture pixels), the scale
// they give, the coordinates and angles read from them, and the table handed to the document.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace chrono {

inline constexpr int NbreSeriesMax = 5;
inline constexpr int NbrePointsMax = 2049;
// Picking distance of a recorded point, |dx| + |dy| in picture pixels.
inline constexpr int ToleranceClic = 10;

inline constexpr std::string_view MsgCaption = "Lecture de chronophotographie (position, angle)";
inline constexpr std::string_view MsgZoneEtroite = "Mesures sur zone trop étroite !";
inline constexpr std::string_view MsgVecteurCourt = "Vecteur d'échelle trop court";
inline constexpr std::string_view MsgSerieComplete = "Série complète (2049 points)";

struct Tpoint {
  int x = 0, y = 0;
  bool operator==(const Tpoint&) const = default;
};

// What the scale dialog gives.
struct TparamChrono {
  double Longueur = 1, deltaT = 1;
  bool AvecT = true;
  std::string texteLongueur = "1", unite = "m", nomX = "X", nomY = "Y", nomT = "t", uniteT = "s";
};

// Text of v rounded (halves to even) to the step 10^exposant, with the step's decimals: "0.3", never
// "0.30000000000000004".
std::string TexteArrondi(double v, int exposant);

class TmesuresChrono {
public:
  // Points of series 1..5 (index 0..4), only the recorded ones.
  std::array<std::vector<Tpoint>, NbreSeriesMax> XY;
  int NbreObjet = 1;
  Tpoint origine, echelle1, echelle2;
  double Echelle = 1;  // length per picture pixel
  int exposant = 0;    // the rounding step is 10^exposant
  double signeY = -1;  // -1: Y axis up

  double arrondiXY() const;
  // The handles of a new picture.
  void PlaceHandles(int largeur, int hauteur);
  // false, scale kept, when the two ends coincide.
  bool CalculeEchelle(double longueur);
  int NbrePoints(int serie) const { return static_cast<int>(XY[static_cast<size_t>(serie)].size()); }
  // false when the series is full.
  bool Ajoute(int serie, Tpoint p);
  // Nearest recorded point at |dx| + |dy| < ToleranceClic over the series in use: {serie, index}, or nullopt.
  std::optional<std::pair<int, int>> PlusProche(Tpoint p) const;
  void Supprime(int serie, int index);
  // false when the series was empty.
  bool Defaire(int serie);
  void Raz();
  // The series in use with the fewest points (the lowest on a tie).
  int SerieMoinsRemplie() const;

  double X(Tpoint p) const;
  double Y(Tpoint p) const;
  std::string TexteX(Tpoint p) const;
  std::string TexteY(Tpoint p) const;
  // Angle in degrees from point i of series 1 to point i of series 2 seen from the origin, counter-clockwise on
  // screen positive.
  double Angle(int i) const;
  std::string TexteAngle(int i) const;
};

struct Tetendue {
  bool largeX = false, largeY = false;
};
// Spread of the first n points of the series in use (n = those of series 1).
Tetendue Etendue(const TmesuresChrono& m, int largeur, int hauteur);

// The table handed to the document; nullopt when the points lie on too narrow a zone. options: no document open.
std::optional<std::string> TexteTransfert(const TmesuresChrono& m, const TparamChrono& p, bool angle, bool options,
                                          const std::string& nomFichier, int largeur, int hauteur);

}  // namespace chrono
