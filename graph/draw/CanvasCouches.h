#pragma once
// The curves of a graph drawn on threads: their polylines are held, then drawn in groups into transparent pictures,
// one thread a group, and laid over the output in their order. Premultiplied source-over is associative, so the result
// is that of drawing them one after the other, up to the 8-bit rounding of the blend. Anything else drawn first lays
// down the polylines held, so the order of the drawing stays.
#include <QImage>
#include <QPen>
#include <QRegion>
#include <vector>

#include "draw/CanvasQt.h"

// The pixels of the polylines held (roughly) from which they are drawn on threads; below, in place.
int& SeuilCouches();
// Pictures laid over an output so far.
long ImagesComposees();

class TcanvasCouches : public TcanvasGraphe {
public:
  explicit TcanvasCouches(TcanvasQt& q) : q_(q) {}
  ~TcanvasCouches() override = default;
  // The painter of q draws into a raster picture, unscaled and opaque: only there the pictures compose exactly.
  static bool Possible(TcanvasQt& q);

  // The polylines held laid down on the output.
  void Compose();

  void SetStylo(const Tstylo& s) override { q_.SetStylo(s); }
  Tstylo Stylo() const override { return q_.Stylo(); }
  void SetBrosse(TstyleBrush style, TColor couleur) override { q_.SetBrosse(style, couleur); }
  void SetModeFusion(bool fusion) override { q_.SetModeFusion(fusion); }
  void Ligne(int x1, int y1, int x2, int y2) override;
  void Polyligne(const Tpixel* p, int n) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void Pixel(int x, int y, TColor c) override;
  void Polygone(const Tpixel* p, int n) override;
  void SetPolice(const std::string& nom, int hauteurPixels, bool italique, bool vertical) override {
    q_.SetPolice(nom, hauteurPixels, italique, vertical);
  }
  void SetCouleurTexte(TColor c) override { q_.SetCouleurTexte(c); }
  void SetSouligne(bool souligne) override { q_.SetSouligne(souligne); }
  void SetGras(bool gras) override { q_.SetGras(gras); }
  bool PoliceVerticale() const override { return q_.PoliceVerticale(); }
  void SetTexteOpaque(bool opaque, TColor fond) override { q_.SetTexteOpaque(opaque, fond); }
  void Texte(int x, int y, const std::string& s) override;
  TtailleTexte TailleTexte(const std::string& s) override { return q_.TailleTexte(s); }
  int TexteDansRect(const Trect& r, const std::string& s, bool mesureSeulement) override;
  void SetClip(const Trect* r) override { q_.SetClip(r); }
  void Image(const Trect& r, int w, int h, const std::vector<uint32_t>& pixels) override;
  int PixelsParPouceX() const override { return q_.PixelsParPouceX(); }
  int PixelsParPouceY() const override { return q_.PixelsParPouceY(); }

private:
  // The painter's state a polyline is drawn with.
  struct Tetat {
    QPen stylo;
    QPainter::RenderHints rendu;
    bool coupe = false;
    QRegion region;
    bool operator==(const Tetat&) const = default;
  };
  struct Ttrait {
    int etat;
    std::size_t debut;
    int n;
  };
  void Dessine(QPainter& p, std::size_t de, std::size_t a) const;

  TcanvasQt& q_;
  std::vector<Tetat> etats_;
  std::vector<Ttrait> traits_;
  std::vector<QPoint> points_;
  std::vector<double> poids_;  // the pixels each polyline covers, roughly: how the work is shared
};
