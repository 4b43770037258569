#pragma once
// The engine's canvas writing an enhanced metafile: each drawing operation becomes its EMF record (pens, brushes,
// fonts as GDI objects, 16-bit polylines when every coordinate fits, UTF-16 text with its advances, the clip inside
// a saved DC). Texts are measured with Qt's metrics of the same font at the metafile's pixel size. The picture
// declares a reference device of 0.01 mm per unit: 16000 x 9000 units are 160 x 90 mm.
#include <QFont>
#include <cstdint>
#include <string>
#include <vector>

#include "model/Canvas.h"

class TcanvasEmf : public TcanvasGraphe {
public:
  TcanvasEmf(int largeur, int hauteur);

  void SetStylo(const Tstylo& s) override;
  Tstylo Stylo() const override { return stylo_; }
  void SetBrosse(TstyleBrush style, TColor couleur) override;
  void SetModeFusion(bool fusion) override;
  void Ligne(int x1, int y1, int x2, int y2) override;
  void Polyligne(const Tpixel* p, int n) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void Polygone(const Tpixel* p, int n) override;
  void Pixel(int x, int y, TColor c) override;
  void SetPolice(const std::string& nom, int hauteurPixels, bool italique, bool vertical) override;
  void SetCouleurTexte(TColor c) override;
  void SetSouligne(bool souligne) override;
  void SetGras(bool gras) override;
  bool PoliceVerticale() const override { return vertical_; }
  void SetTexteOpaque(bool opaque, TColor fond) override;
  void Texte(int x, int y, const std::string& s) override;
  TtailleTexte TailleTexte(const std::string& s) override;
  int TexteDansRect(const Trect& r, const std::string& s, bool mesureSeulement) override;
  void SetClip(const Trect* r) override;
  int PixelsParPouceX() const override { return 2540; }  // 0.01 mm per unit
  int PixelsParPouceY() const override { return 2540; }
  void Image(const Trect& r, int w, int h, const std::vector<uint32_t>& pixels) override;

  // Ends the metafile (EOF record, header completed) and gives its bytes.
  std::vector<char> Termine();
  int NombreEnregistrements() const { return enregistrements_; }

private:
  void Debut(uint32_t type);
  void Fin();
  void U32(uint32_t v);
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void U16(uint16_t v);
  void Rect(int l, int t, int r, int b);
  void Selectionne(uint32_t handle);
  void Supprime(uint32_t handle);
  void CreePinceau();
  void CreeBrosse();
  void CreePolice();
  void Reselectionne();
  void Points(uint32_t type16, uint32_t type32, const Tpixel* p, int n);
  void Borne(int x, int y);

  std::vector<char> octets_;
  size_t debutEnregistrement_ = 0;
  int enregistrements_ = 0;
  int largeur_, hauteur_;
  Tstylo stylo_;
  TstyleBrush brosse_ = bsClear;
  TColor couleurBrosse_ = 0;
  QFont police_;
  bool vertical_ = false, opaque_ = false, fusion_ = false, clip_ = false;
  TColor fond_ = 0xFFFFFF, couleurTexte_ = 0;
  uint32_t pinceau_ = 0, brosseH_ = 0, policeH_ = 0;  // handles selected (0: the stock object)
  int bornes_[4];
};
