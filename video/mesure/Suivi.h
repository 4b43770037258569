#pragma once
// Following coloured targets from frame to frame on 24-bit pictures, without Qt. A target is searched in two boxes
// around its last position and around the position a constant speed predicts, first among the pixels that changed
// since the first frame, then by colour alone; its position is then refined to the centre of the changed pixels of
// its colour, and the pixels near its colour are painted into the chronophotograph.
#include <array>
#include <cstddef>
#include <cstdint>

#include "video/mesure/CorrectionRS.h"

// A 24-bit picture in memory: three bytes a pixel, rows stride bytes apart. The channels' order does not matter as
// long as every picture and colour use the same.
struct TvuePixels {
  uint8_t* pixels = nullptr;
  int largeur = 0, hauteur = 0;
  std::ptrdiff_t stride = 0;
  const uint8_t* Pixel(int x, int y) const { return pixels + y * stride + 3 * x; }
  uint8_t* Pixel(int x, int y) { return pixels + y * stride + 3 * x; }
};

struct TpointPixel {
  int x = 0, y = 0;
};

struct TcouleurCible {
  int c0 = 0, c1 = 0, c2 = 0;  // in the pictures' channel order
};

// The mean of the 3 x 3 pixels around the rounded point, the point kept 1 pixel inside the edges.
TcouleurCible LitCouleurCible(const TvuePixels& image, double x, double y);

struct TcibleTrouvee {
  bool trouvee = false;
  int x = 0, y = 0;
  int meilleur = 0;  // the least colour distance met
};

// The search for target couleur with its last position prev and predicted position pred, on frame courante
// against the first frame init (same size).
TcibleTrouvee CherchePosition(const TvuePixels& courante, const TvuePixels& init, TcouleurCible couleur, TpointPixel prev,
                              TpointPixel pred);

// The refinement around the found pixel: the centre of the changed pixels of the target's colour within tolerance;
// the pixels near the colour are copied into fin (the chronophotograph, same size), when given.
TpointPixel AffineCible(const TvuePixels& courante, const TvuePixels& init, TvuePixels* fin, TcouleurCible couleur,
                           int x, int y, int tolerance);

// One frame: every target k from premier to dernier (0 being a moving origin) is searched and refined; when all
// are found their positions go to store.XY[k][nmes] and true comes back. When any is lost nothing is written
// (the frame is not recorded) and false comes back. nmes must be 1..MaxImages - 1.
bool SuitCibles(const TvuePixels& courante, const TvuePixels& init, TvuePixels* fin,
                const std::array<TcouleurCible, TCorrectionRS::MaxObjets>& couleurs, int premier, int dernier,
                TCorrectionRS& store, int nmes);
