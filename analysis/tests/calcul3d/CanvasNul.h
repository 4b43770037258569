/*
 * Provides a canvas whose drawing calls do nothing, for a recording canvas to be built on. It
 * keeps only the last pen style, and answers size and resolution queries with constants or simple
 * arithmetic, so positions computed from them depend on no font or screen.
 */
#pragma once
// The canvas under the recording one in these tests.
#include <string>
#include <vector>

#include "model/Canvas.h"

// Draws nothing; texts are 10 pixels high.
class CanvasNul : public TcanvasGraphe {
public:
  Tstylo stylo;
  // Kept so that a test can read the last pen used once drawing is over, such as its colour.
  void SetStylo(const Tstylo& s) override { stylo = s; }
  Tstylo Stylo() const override { return stylo; }
  void SetBrosse(TstyleBrush, TColor) override {}
  void SetModeFusion(bool) override {}
  void Ligne(int, int, int, int) override {}
  void Polyligne(const Tpixel*, int) override {}
  void Ellipse(int, int, int, int) override {}
  void Rectangle(int, int, int, int) override {}
  void Polygone(const Tpixel*, int) override {}
  void Pixel(int, int, TColor) override {}
  void SetPolice(const std::string&, int, bool, bool) override {}
  void SetCouleurTexte(TColor) override {}
  void SetSouligne(bool) override {}
  void SetGras(bool) override {}
  bool PoliceVerticale() const override { return false; }
  void SetTexteOpaque(bool, TColor) override {}
  void Texte(int, int, const std::string&) override {}
  // The width is 6 pixels per byte, not per character: "abc" measures 18, and an accented letter
  // in UTF-8 counts as 12.
  TtailleTexte TailleTexte(const std::string& s) override { return {static_cast<int>(6 * s.size()), 10}; }
  int TexteDansRect(const Trect&, const std::string&, bool) override { return 0; }
  void SetClip(const Trect*) override {}
  void Image(const Trect&, int, int, const std::vector<uint32_t>&) override {}
  int PixelsParPouceX() const override { return 96; }
  int PixelsParPouceY() const override { return 96; }
};
