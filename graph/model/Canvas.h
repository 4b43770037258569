#pragma once
// The drawing surface of a graph engine: the few operations the engine needs, in device pixels. The Qt adapter
// (graph/draw) puts them on any QPaintDevice; tests may record them.
#include <cstdint>
#include <string>
#include <vector>

#include "model/TypesGraphe.h"

struct Tstylo {
  TColor couleur = 0;
  TstylePen style = psSolid;
  int largeur = 1;         // 0 and 1 draw one pixel
  bool geometrique = false;  // wide styled pen: square caps, mitre joins
  bool operator==(const Tstylo&) const = default;
};

struct TtailleTexte {
  int largeur = 0, hauteur = 0;
};

class TcanvasGraphe {
public:
  virtual ~TcanvasGraphe() = default;
  virtual void SetStylo(const Tstylo& s) = 0;
  virtual Tstylo Stylo() const = 0;
  virtual void SetBrosse(TstyleBrush style, TColor couleur) = 0;
  virtual void SetModeFusion(bool fusion) = 0;  // merge pen mode (overlapping histograms)
  virtual void Ligne(int x1, int y1, int x2, int y2) = 0;
  virtual void Polyligne(const Tpixel* p, int n) = 0;
  virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;    // bounding box, right and bottom excluded
  virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;  // right and bottom excluded
  // Closed polygon filled with the brush and outlined with the pen.
  virtual void Polygone(const Tpixel* p, int n) = 0;
  virtual void Pixel(int x, int y, TColor c) = 0;
  // Font: name, cell height in pixels, italic, turned by 90 degrees.
  virtual void SetPolice(const std::string& nom, int hauteurPixels, bool italique, bool vertical) = 0;
  virtual void SetCouleurTexte(TColor c) = 0;
  virtual void SetSouligne(bool souligne) = 0;
  virtual void SetGras(bool gras) = 0;
  virtual bool PoliceVerticale() const = 0;
  virtual void SetTexteOpaque(bool opaque, TColor fond) = 0;
  // Text with its top-left corner (before rotation) at (x, y).
  virtual void Texte(int x, int y, const std::string& s) = 0;
  virtual TtailleTexte TailleTexte(const std::string& s) = 0;
  // Text word-wrapped in a rectangle, with an ellipsis when it does not fit; returns the wrapped height.
  virtual int TexteDansRect(const Trect& r, const std::string& s, bool mesureSeulement) = 0;
  virtual void SetClip(const Trect* r) = 0;
  // A picture of w x h pixels (0x00BBGGRR, rows from the top) stretched over the rectangle.
  virtual void Image(const Trect& r, int w, int h, const std::vector<uint32_t>& pixels) = 0;
  virtual int PixelsParPouceX() const = 0;
  virtual int PixelsParPouceY() const = 0;
};
