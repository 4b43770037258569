/*
 * Lets a test draw through a canvas and afterwards ask what was drawn. A recorded call stores its
 * arguments first and then goes on to the wrapped canvas, so the picture is produced as usual. Pen
 * state and text measurements are read from that canvas. The logs are public and grow from one
 * drawing to the next.
 */
#pragma once
// A canvas that passes everything to another one and keeps a log of the lines, polylines and texts.
#include <string>
#include <vector>

#include "model/Canvas.h"

class TcanvasEnregistreur : public TcanvasGraphe {
public:
  // c is held by reference and not owned: it must outlive the recorder.
  explicit TcanvasEnregistreur(TcanvasGraphe& c) : c_(c) {}
  struct Texte {
    int x, y;
    std::string s;
  };
  std::vector<std::vector<Tpixel>> polylignes, polygones;
  std::vector<std::pair<Tpixel, Tpixel>> lignes;
  std::vector<Texte> textes;
  std::vector<Tpixel> pixels;
  // Filled together with lignes, so index k in both is the same line.
  std::vector<TColor> couleursLignes;  // pen colour of each line
  // Ellipses, rectangles, pixels, images and the texts of TexteDansRect add no letter, so the
  // number of T can be lower than textes.size().
  std::string ordre;                    // L line, P polyline, G polygon, T text, in drawing order
  int ellipses = 0, rectangles = 0;

  void SetStylo(const Tstylo& s) override { c_.SetStylo(s); }
  Tstylo Stylo() const override { return c_.Stylo(); }
  std::vector<TstyleBrush> brosses;              // each brush chosen
  // An entry {3, 12} means height 12 was set when three texts were logged, so it applies from
  // textes[3] until the next entry.
  std::vector<std::pair<size_t, int>> polices;  // each font height, with the number of texts written before
  void SetBrosse(TstyleBrush style, TColor couleur) override {
    brosses.push_back(style);
    c_.SetBrosse(style, couleur);
  }
  void SetModeFusion(bool f) override { c_.SetModeFusion(f); }
  void Ligne(int x1, int y1, int x2, int y2) override {
    lignes.push_back({{x1, y1}, {x2, y2}});
    // The pen isn't kept here, so its colour is read back from the wrapped canvas at the moment of
    // the line.
    couleursLignes.push_back(c_.Stylo().couleur);
    ordre += 'L';
    c_.Ligne(x1, y1, x2, y2);
  }
  void Polyligne(const Tpixel* p, int n) override {
    polylignes.emplace_back(p, p + n);
    ordre += 'P';
    c_.Polyligne(p, n);
  }
  void Ellipse(int x1, int y1, int x2, int y2) override {
    ++ellipses;
    c_.Ellipse(x1, y1, x2, y2);
  }
  int images = 0;
  void Rectangle(int x1, int y1, int x2, int y2) override {
    ++rectangles;
    c_.Rectangle(x1, y1, x2, y2);
  }
  void Polygone(const Tpixel* p, int n) override {
    polygones.emplace_back(p, p + n);
    ordre += 'G';
    c_.Polygone(p, n);
  }
  void Pixel(int x, int y, TColor c) override {
    pixels.push_back({x, y});
    c_.Pixel(x, y, c);
  }
  void SetPolice(const std::string& n, int h, bool i, bool v) override {
    polices.emplace_back(textes.size(), h);
    c_.SetPolice(n, h, i, v);
  }
  void SetCouleurTexte(TColor c) override { c_.SetCouleurTexte(c); }
  void SetSouligne(bool s) override { c_.SetSouligne(s); }
  void SetGras(bool g) override { c_.SetGras(g); }
  bool PoliceVerticale() const override { return c_.PoliceVerticale(); }
  void SetTexteOpaque(bool o, TColor f) override { c_.SetTexteOpaque(o, f); }
  void Texte(int x, int y, const std::string& s) override {
    textes.push_back({x, y, s});
    ordre += 'T';
    c_.Texte(x, y, s);
  }
  TtailleTexte TailleTexte(const std::string& s) override { return c_.TailleTexte(s); }
  int TexteDansRect(const Trect& r, const std::string& s, bool m) override {
    // With m true the call is forwarded but not logged. The logged place is the rectangle's top
    // left corner.
    if (!m) textes.push_back({r.Left, r.Top, s});
    return c_.TexteDansRect(r, s, m);
  }
  void SetClip(const Trect* r) override { c_.SetClip(r); }
  void Image(const Trect& r, int w, int h, const std::vector<uint32_t>& p) override {
    ++images;
    c_.Image(r, w, h, p);
  }
  int PixelsParPouceX() const override { return c_.PixelsParPouceX(); }
  int PixelsParPouceY() const override { return c_.PixelsParPouceY(); }

  // Compares whole strings: a logged "5 mL" is not found by asking for "5".
  bool ATexte(const std::string& s) const {
    for (const auto& t : textes)
      if (t.s == s) return true;
    return false;
  }
  // Polylines of 3 and 5 points give 8; lines and polygons are not counted.
  size_t Vertices() const {
    size_t n = 0;
    for (const auto& p : polylignes) n += p.size();
    return n;
  }
  void Vide() {
    polylignes.clear();
    polygones.clear();
    lignes.clear();
    textes.clear();
    pixels.clear();
    couleursLignes.clear();
    ordre.clear();
    ellipses = rectangles = 0;
  }

private:
  TcanvasGraphe& c_;
};
