// The curves' lines drawn on threads into pictures laid over in order give the picture drawn directly.
#include <gtest/gtest.h>

#include <QPicture>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "OutilsGraphe.h"
#include "draw/CanvasCouches.h"

namespace {

// Draws the same graph twice, once directly and once through layers, and compares the two pictures
// pixel by pixel. A Cas holds what changes from one round to the next; Dessin rebuilds the
// document and the graph from it, forces one way of drawing through the threshold SeuilCouches,
// and reports how many layers were composed. The last test checks which outputs TcanvasCouches
// accepts.
struct Cas {
  const char* nom;
  int pages;
  bool lisse;  // antialiasing
  TstylePen style;
  int largeur;
  bool marqueurs;
  bool coupe;  // the painter clipped to a rectangle
};

// Pages of crossing sine curves, each its own colour, drawn on a 400 x 300 picture.
QImage Dessin(const Cas& k, bool couches, long& composees) {
  DocumentVide();
  const TcodeGrandeur t = AjouteVariable("t", "s"), y = AjouteVariable("y", "V");
  const int n = 6000;
  TgrapheVex g;
  const TColor couleurs[] = {0x0000FF, 0x00A000, 0xFF0000, 0x00C0C0};
  for (int q = 0; q < k.pages; ++q) {
    const int p = AjoutePageDonnees(n);
    for (int i = 0; i < n; ++i) {
      Colonne(p, t)[i] = i;
      // The periods (700, 850, 1000 points...) and phases differ, so the curves cross and a wrong
      // order of layers shows. The small fast sine makes the line dense: 6000 points over 400
      // columns is at least 15 to a column.
      Colonne(p, y)[i] = std::sin(2 * std::numbers::pi * i / (700.0 + 150 * q) + q) + 0.05 * std::sin(i * 0.7);
    }
    Tpage& pg = ctx().page(p);
    TCourbe* c =
        g.AjouteCourbe(pg.ValeurVar[t].get(), pg.ValeurVar[y].get(), 1, n, grandeur(t), grandeur(y), p);
    c->trace = k.marqueurs ? TsetTrace{trLigne, trPoint} : TsetTrace{trLigne};
    c->Couleur = couleurs[q % 4];
    c->StyleT = k.style;
    c->penWidthC = k.largeur;
    c->Motif = mCarre;
  }
  ImageTest img(400, 300);
  // Antialiasing and clipping are set on the painter alone, so the layers have to take them over
  // from it.
  img.painter->setRenderHint(QPainter::Antialiasing, k.lisse);
  if (k.coupe) img.painter->setClipRect(QRect(90, 40, 210, 170));
  const int seuil = SeuilCouches();
  // With 0 any curve is long enough for layers, with INT_MAX none is. The threshold is shared by
  // the whole program, hence the saved value put back after the drawing.
  SeuilCouches() = couches ? 0 : INT_MAX;
  // The counter is never reset here, so the difference is what belongs to this drawing.
  const long avant = ImagesComposees();
  g.LimiteFenetre = {0, 0, 400, 300};
  g.canvas = img.canvas.get();
  g.Draw();
  g.canvas = nullptr;
  composees = ImagesComposees() - avant;
  SeuilCouches() = seuil;
  img.Termine();
  return img.image;
}

TEST(Couches, CommeLeDessinDirect) {
  const Cas cas[] = {
      {"superposees", 4, false, psSolid, 0, false, false},
      {"lissees", 3, true, psSolid, 0, false, false},
      {"tirets larges", 3, false, psDash, 3, false, false},
      {"tirets lisses", 2, true, psDashDot, 2, false, false},
      {"marqueurs", 3, false, psSolid, 0, true, false},
      {"coupe", 3, true, psSolid, 2, false, true},
  };
  for (const Cas& k : cas) {
    long composees[2] = {0, 0};
    const QImage direct = Dessin(k, false, composees[0]), compose = Dessin(k, true, composees[1]);
    EXPECT_EQ(composees[0], 0) << k.nom;
    // If no layers were composed, the comparison would set two direct drawings side by side and
    // prove nothing.
    EXPECT_GE(composees[1], 2) << k.nom;
    int ecart = 0, differents = 0, encre = 0, hors = 0;
    for (int yy = 0; yy < 300; ++yy)
      for (int xx = 0; xx < 400; ++xx) {
        const QRgb a = direct.pixel(xx, yy), b = compose.pixel(xx, yy);
        // The gap of a pixel is that of its worst channel: differences of 1, 0 and 2 give 2.
        const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                std::abs(qBlue(a) - qBlue(b))});
        ecart = std::max(ecart, d);
        differents += d > 0;
        const bool encree = b != qRgb(255, 255, 255);
        encre += encree;
        if (k.coupe && encree && !QRect(90, 40, 210, 170).contains(xx, yy)) ++hors;
      }
    // Two levels out of 255 are allowed, since blending partly covered pixels through a layer can
    // round differently.
    EXPECT_LE(ecart, 2) << k.nom << ": " << differents << " pixels differ";
    // Two blank pictures would agree as well, so some ink is required.
    EXPECT_GT(encre, 2000) << k.nom;
    EXPECT_EQ(hors, 0) << k.nom;
    if (ecart > 2) {
      direct.save(QString("couches_%1_direct.png").arg(k.nom));
      compose.save(QString("couches_%1.png").arg(k.nom));
    }
  }
}

TEST(Couches, SeulementSurUneImageSansTransformation) {
  AppliTest();
  QImage rgb(50, 50, QImage::Format_RGB32), indexee(50, 50, QImage::Format_Mono);
  // A QPicture records painter commands and has no pixels to lay a layer over.
  QPicture enregistre;
  struct Sortie {
    const char* nom;
    QPaintDevice* appareil;
    bool echelle;
    bool attendu;
  };
  const Sortie sorties[] = {
      {"image", &rgb, false, true},
      {"image agrandie", &rgb, true, false},
      {"image monochrome", &indexee, false, false},
      {"enregistrement", &enregistre, false, false},
  };
  for (const Sortie& s : sorties) {
    QPainter p(s.appareil);
    if (s.echelle) p.scale(2, 2);
    TcanvasQt q(p);
    EXPECT_EQ(TcanvasCouches::Possible(q), s.attendu) << s.nom;
  }
}

}  // namespace
