#pragma once
// The engine's canvas on a QPainter: screen buffer, QImage, printer or any other QPaintDevice.
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <optional>
#include <string>
#include <unordered_map>

#include "model/Canvas.h"
#include "platform/CouleursQt.h"

class TcanvasQt : public TcanvasGraphe {
public:
  // Paints through an active painter (not owned).
  explicit TcanvasQt(QPainter& p);

  void SetStylo(const Tstylo& s) override;
  Tstylo Stylo() const override { return stylo_; }
  void SetBrosse(TstyleBrush style, TColor couleur) override;
  void SetModeFusion(bool fusion) override;
  void Ligne(int x1, int y1, int x2, int y2) override;
  void Polyligne(const Tpixel* p, int n) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void Pixel(int x, int y, TColor c) override;
  void Polygone(const Tpixel* p, int n) override;
  void SetPolice(const std::string& nom, int hauteurPixels, bool italique, bool vertical) override;
  void SetCouleurTexte(TColor c) override { couleurTexte_ = c; }
  void SetSouligne(bool souligne) override;
  void SetGras(bool gras) override;
  bool PoliceVerticale() const override { return vertical_; }
  void SetTexteOpaque(bool opaque, TColor fond) override;
  void Texte(int x, int y, const std::string& s) override;
  TtailleTexte TailleTexte(const std::string& s) override;
  int TexteDansRect(const Trect& r, const std::string& s, bool mesureSeulement) override;
  void SetClip(const Trect* r) override;
  void Image(const Trect& r, int w, int h, const std::vector<uint32_t>& pixels) override;
  int PixelsParPouceX() const override;
  int PixelsParPouceY() const override;

  QPainter& painter() { return p_; }

private:
  // The metrics of the painter's font on its device, and the widths measured with them: an axis measures and
  // draws the same labels at every drawing, and each measure shapes the text again.
  const QFontMetrics& Metriques();
  int Largeur(const std::string& s);

  QPainter& p_;
  Tstylo stylo_;
  std::optional<QFontMetrics> metriques_;
  QFont policeMesuree_;
  const QPaintDevice* appareilMesure_ = nullptr;
  std::unordered_map<std::string, int> largeurs_;
  QFont police_;
  bool vertical_ = false;
  bool opaque_ = false;
  TColor fond_ = 0xFFFFFF;
  TColor couleurTexte_ = 0;
  std::vector<QPoint> tampon_;
};
