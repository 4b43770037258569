#pragma once
// Shared fixtures of the graph tests: a small document built with the core, a 96-dpi picture with its canvas.
#include <QImage>
#include <QPainter>
#include <memory>
#include <string>
#include <vector>

#include "data/Contexte.h"
#include "data/TableGrandeurs.h"
#include "draw/CanvasQt.h"
#include "model/GrapheVex.h"
#include "ports/HoteGraphe.h"
#include "ui/PaintBoxGraphe.h"

// The Qt application of the test process (fonts and widgets need one).
void AppliTest();

// Clean document and settings; quantities are experimental variables.
void DocumentVide();
TcodeGrandeur AjouteVariable(const std::string& nom, const std::string& unite = "");
// Adds a page of n rows and returns its number.
int AjoutePageDonnees(int n);
TVecteur& Colonne(int page, TcodeGrandeur code);

// A white 96-dpi picture with an active painter and the engine's canvas on it.
struct ImageTest {
  QImage image;
  std::unique_ptr<QPainter> painter;
  std::unique_ptr<TcanvasQt> canvas;
  ImageTest(int w, int h, int dpi = 96);
  ~ImageTest();
  void Termine();  // ends the painter (before reading pixels)
  // Saves into the build folder, under png/.
  void Sauve(const std::string& nom);
  bool Encre(int x, int y) const;  // not white
  // Bounding box of the non-white pixels within r; empty (Right < Left) when none.
  Trect BoiteEncre(const Trect& r) const;
};

std::string DossierSorties();

// The test host of an engine shown in a paint box: it records what it is asked and repaints the box.
struct HoteBoite : THoteGrapheMemoire {
  TpaintBoxGraphe* boite = nullptr;
  void DemandeRepeint() override {
    ++repeints;
    if (boite) boite->update();
  }
};

TColor CouleurPixel(const QImage& im, int x, int y);
// A pixel of colour c within r pixels of (x, y).
bool CouleurProche(const QImage& im, int x, int y, TColor c, int r = 1);
// A mouse move with the left button held (QTest's moves carry no button).
void GlisseSouris(QWidget& w, int x, int y);
