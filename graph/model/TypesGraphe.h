/*
 * Supplies the small value types that the graph engine's settings and drawing code exchange.
 * Enumerations name the options, traces and tools, and Tensemble packs a choice of their values
 * into one 32-bit word. The order of an enumeration therefore fixes the bits of its sets. Pixels,
 * rectangles and colours come with the constant-time arithmetic used on them.
 */
#pragma once
// Small types of the graph engine: sets of enumerations, pixel rectangles, pen and brush styles.
#include <cstdint>
#include <initializer_list>

#include "data/Codes.h"
#include "indicateur/Hls.h"
#include "text/TypesVex.h"

using TindiceMonde = int;  // 0 horizontal, 1..10 vertical
using TindexCurseur = int;  // 1..5
// Sizes arrays indexed by TindiceMonde, so valid indexes stop at 10.
constexpr int NbreMondes = 11;
// Arrays of ordinates are declared with one more element, as their entries run from 1 to 6.
constexpr int MaxOrdonnee = 6;

// A set of enumeration values: bit i for value i.
template <class E>
struct Tensemble {
  // An enumeration used here must keep its values between 0 and 31, the width of the word.
  // {trLigne, trResidus} gives 1 + 8 = 9.
  uint32_t bits = 0;
  constexpr Tensemble() = default;
  constexpr Tensemble(std::initializer_list<E> l) {
    for (E e : l) bits |= 1u << static_cast<int>(e);
  }
  constexpr bool contient(E e) const { return (bits >> static_cast<int>(e)) & 1u; }
  constexpr void ajoute(E e) { bits |= 1u << static_cast<int>(e); }
  // Removing an absent value changes nothing.
  constexpr void retire(E e) { bits &= ~(1u << static_cast<int>(e)); }
  constexpr bool vide() const { return bits == 0; }
  constexpr bool operator==(const Tensemble&) const = default;
};

enum ToptionGraphe { OgQuadrillage, OgPolaire, OgOrthonorme, OgMemeZero, OgPseudo3D, OgAnalyseurLogique,
                     OgMemeEchelle, OgZeroGradue };
enum ToptionModele { OmEchelle, OmExtrapole, OmManuel };
enum TmodifGraphe { gmEchelle, gmOptions, gmXY, gmValeurs, gmModele, gmPage, gmValeurModele, gmEquivalence };
// The values run from 0 to 13, so a set of traces fits in 16 bits.
enum Ttrace { trLigne, trPoint, trPixel, trResidus, trCouples, trIntensite, trSpirometrie, trStat, trVitesse,
              trAcceleration, trTexte, trSonagramme, trIndicateur, trCouleursSpectre };
enum Tligne { LiDroite, LiModele, LiSpline, LiSinc };
enum TstyleBorne { bsDebut, bsFin, bsDebutVert, bsFinVert, bsAucune };
// Mouse tools the graph windows remember.
enum Tcurseur { curSelect, curTexte, curLigne, curEfface, curReticule, curReticuleData, curEquivalence, curOrigine,
                curModele, curZoomAv, curModeleGr, curBornes, curMove, curReticuleModele, curXMini, curXMaxi,
                curYMini, curYMaxi };
enum TcurseurFrequence { curSelectF, curTexteF, curReticuleF, curZoomF, curMoveF, curFmaxi, curFmaxiSon, curLigneF };
enum TcurseurTemps { curNormal, curDebut, curFin, curDeplace };
enum TcurseurStat { crsSelect, crsTexte, crsEfface };
enum TpanEffect { panZoom, panBornes, panEfface, panDragBorne, panDeplace };

using TsetOptionGraphe = Tensemble<ToptionGraphe>;
using TsetOptionModele = Tensemble<ToptionModele>;
using TsetModifGraphe = Tensemble<TmodifGraphe>;
using TsetTrace = Tensemble<Ttrace>;
using TsetOptionCurseur = Tensemble<ToptionCurseur>;

// The default page styles cycle through the first five; psClear is not among them.
enum TstylePen { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };
enum TstyleBrush { bsSolid, bsClear, bsFDiagonal, bsHorizontal, bsVertical, bsBDiagonal };

struct Tpixel {
  int x = 0, y = 0;
  constexpr bool operator==(const Tpixel&) const = default;
};

// Left and Top belong to the rectangle, Right and Bottom do not. From 0 to 10 the width is 10, and
// x = 9 is inside while x = 10 is outside. An inverted rectangle has a negative size and contains
// no pixel.
struct Trect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  constexpr int Width() const { return Right - Left; }
  constexpr int Height() const { return Bottom - Top; }
  constexpr bool Contient(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
  constexpr bool operator==(const Trect&) const = default;
};

// The usual sixteen colours and the four system greys and tints the engine names.
namespace couleurs {
// vert is the half-intensity green and citron the full one, as marine is to bleu.
constexpr TColor noir = RGB(0, 0, 0), marron = RGB(128, 0, 0), vert = RGB(0, 128, 0), olive = RGB(128, 128, 0),
                 marine = RGB(0, 0, 128), pourpre = RGB(128, 0, 128), sarcelle = RGB(0, 128, 128),
                 gris = RGB(128, 128, 128), argent = RGB(192, 192, 192), rouge = RGB(255, 0, 0),
                 citron = RGB(0, 255, 0), jaune = RGB(255, 255, 0), bleu = RGB(0, 0, 255),
                 fuchsia = RGB(255, 0, 255), cyan = RGB(0, 255, 255), blanc = RGB(255, 255, 255),
                 vertMonnaie = RGB(192, 220, 192), creme = RGB(255, 251, 240), bleuCiel = RGB(166, 202, 240),
                 grisMoyen = RGB(160, 160, 164);
}  // namespace couleurs

// Manhattan distance between two pixels, without overflow whatever the coordinates.
constexpr int64_t Manhattan(int x1, int y1, int x2, int y2) {
  // Widening comes before the subtraction: -2000000000 and 2000000000 are 4000000000 apart, more
  // than an int holds.
  const int64_t dx = int64_t{x1} - x2, dy = int64_t{y1} - y2;
  return (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
}

// Red is the low byte, then green, then blue: RGB(255, 128, 0) is 0x0080FF and gives back 255, 128
// and 0. Bits above the 24 of the colour are ignored.
constexpr int RougeDe(TColor c) { return c & 0xFF; }
constexpr int VertDe(TColor c) { return (c >> 8) & 0xFF; }
constexpr int BleuDe(TColor c) { return (c >> 16) & 0xFF; }
