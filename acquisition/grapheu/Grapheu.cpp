/*
 * Draws two kinds of curve: a sound's samples, and an optical profile with up to four components.
 * Each DrawG first clears LimiteCourbe, then sets the scales mondeX and mondeY from that rectangle
 * and the shown range, then traces. WindowXY, MondeXY, Xecran and getXmonde reuse the scales of
 * the last drawing, so DrawG has to run before them, and again after a resize or a zoom.
 */
#include "acquisition/grapheu/Grapheu.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/Vectoriel.h"
#include "fileio/Wav.h"

namespace grapheu {

namespace {
void FondBlanc(QPainter& canvas, const TrectCourbe& r) {
  // Right and Bottom lie just outside the area, while a QRect built from two corners includes
  // both, hence the - 1.
  canvas.fillRect(QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)), Qt::white);
}
}  // namespace

// --- sound ---

void TgrapheSon::WindowXY(double x, double y, int& xi, int& yi) const {
  mondeX.ToScreen(x, xi);
  mondeY.ToScreen(y, yi);
}

void TgrapheSon::MondeXY(int xi, int yi, double& x, double& y) const {
  mondeX.ToReal(xi, x);
  mondeY.ToReal(yi, y);
}

int TgrapheSon::Xecran(double indice) const {
  int p = 0;
  // mondeX counts from debutS, the first sample shown: with debutS = 1000, sample 1000 falls on
  // Left.
  mondeX.ToScreen(indice - debutS, p);
  return p;
}

void TgrapheSon::DrawG(QPainter& canvas) {
  FondBlanc(canvas, LimiteCourbe);
  canvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
  canvas.setRenderHint(QPainter::Antialiasing, false);
  // The background is already painted, so an empty range or a missing sound leaves a blank area.
  if (debutS >= finS || !vecteurSon) return;
  const TrectCourbe& r = LimiteCourbe;
  mondeX.a = static_cast<double>(r.Right - r.Left) / (finS - debutS);
  mondeX.b = r.Left;
  // mondeX.a is in pixels per sample; under 0.2, more than five samples share a pixel and Trace
  // draws one vertical bar per column.
  Enveloppe = mondeX.a < 0.2;
  mondeY.a = (r.Top - r.Bottom) / 2.0;
  // Sample values run from -1 at Bottom to 1 at Top, with 0 halfway up.
  mondeY.b = r.Bottom + (r.Top - r.Bottom) / 2.0;
  canvas.setPen(QPen(Qt::blue, 1));
  Trace(canvas, vecteurSon->valeur.data());
  if (vecteurSon->stereo && !vecteurSon->valeurBis.empty()) {
    canvas.setPen(QPen(Qt::red, 1));
    Trace(canvas, vecteurSon->valeurBis.data());
  }
}

void TgrapheSon::Trace(QPainter& canvas, const float* s) {
  // never past the samples held, whatever the owner set
  const int dernier = std::min(finS, vecteurSon->NbrePoints() - 1);
  if (debutS < 0 || dernier <= debutS) return;
  const TrectCourbe& r = LimiteCourbe;
  if (Enveloppe) {
    const int largeur = r.Right - r.Left;
    // k is the number of samples per column. For 8000 samples on 800 pixels it is 10; if only the
    // first 4000 are held, 400 columns are drawn.
    const int64_t k = std::max<int64_t>((finS - debutS) / std::max(largeur, 1), 1);
    // columns Left .. Right - 2, each within the samples held
    const int colonnes = static_cast<int>(
        std::clamp<int64_t>(std::min<int64_t>(largeur - 1, (dernier - debutS + 1) / k), 0, largeur));
    std::vector<float> mi(static_cast<size_t>(colonnes)), ma(static_cast<size_t>(colonnes));
    // the painter's fill leaves the vector registers dirty for the scan below
    LibereRegistresVectoriels();
    EnveloppeColonnes(s, debutS, k, colonnes, mi.data(), ma.data());
    std::vector<QLine> lignes(static_cast<size_t>(colonnes));
    for (int c = 0; c < colonnes; ++c) {
      int y1 = 0, y2 = 0;
      mondeY.ToScreen(mi[static_cast<size_t>(c)], y1);
      mondeY.ToScreen(ma[static_cast<size_t>(c)], y2);
      lignes[static_cast<size_t>(c)] = QLine(r.Left + c, y1, r.Left + c, y2);
    }
    canvas.drawLines(lignes.data(), colonnes);
    return;
  }
  std::vector<QPoint> points;
  points.reserve(static_cast<size_t>(dernier - debutS + 1));
  for (int i = debutS; i <= dernier; ++i) {
    int x = 0, y = 0;
    WindowXY(i - debutS, s[i], x, y);
    points.emplace_back(x, y);
  }
  canvas.drawPolyline(points.data(), static_cast<int>(points.size()));
}

// --- profile ---

void Tgraphe::WindowXY(double x, double y, int& xi, int& yi) const {
  mondeX.ToScreen(x, xi);
  mondeY.ToScreen(y, yi);
}

double Tgraphe::getXmonde(int pixel) const { return dimPix * ((pixel - mondeX.b) / mondeX.a) + decalage; }

void Tgraphe::DrawG(QPainter& canvas) {
  FondBlanc(canvas, LimiteCourbe);
  canvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
  canvas.setRenderHint(QPainter::Antialiasing, false);
  // The bounds themselves are changed, because Trace reads the vectors from debutG to finG, both
  // included.
  finG = std::min(finG, IndiceOptiqueMax);
  debutG = std::max(debutG, IndiceOptiqueMin);
  const TrectCourbe& r = LimiteCourbe;
  mondeX.a = (r.Right - r.Left) / (mondeX.maxi - mondeX.mini);
  // mini falls on Left and maxi on Right; the two must differ for the scale to be finite.
  mondeX.b = r.Left - mondeX.mini * mondeX.a;
  mondeY.a = (r.Top - r.Bottom) / (mondeY.maxi - mondeY.mini);
  mondeY.b = r.Bottom - mondeY.mini * mondeY.a;
  const std::pair<bool, std::pair<const TvecteurOptique*, Qt::GlobalColor>> composantes[] = {
      {wL, {&ValeurY, Qt::black}}, {wR, {&rougeY, Qt::red}}, {wB, {&bleuY, Qt::blue}}, {wG, {&vertY, Qt::green}}};
  // Painted in the order of the table, so where curves overlap green covers blue, red and black.
  for (const auto& [active, c] : composantes) {
    if (!active) continue;
    canvas.setPen(QPen(c.second, 1));
    Trace(canvas, *c.first);
  }
}

void Tgraphe::Trace(QPainter& canvas, const TvecteurOptique& v) {
  if (debutG >= finG) return;
  QPoint dernier;
  WindowXY(ValeurX[debutG], v[debutG], dernier.rx(), dernier.ry());
  for (int i = debutG; i <= finG; ++i) {
    QPoint p;
    WindowXY(ValeurX[i], v[i], p.rx(), p.ry());
    // a missing value (pixel -1) or the top row is skipped; the next good point joins the last one drawn
    if (p.x() > 0 && p.y() > 0) {
      canvas.drawLine(dernier, p);
      dernier = p;
    }
  }
}

void Tgraphe::TraceReticule(QPainter& canvas, int x) const {
  canvas.setPen(QPen(Qt::black, 1));
  canvas.drawLine(x, 0, x, LimiteCourbe.Bottom);
}

void Tgraphe::TraceEcart(QPainter& canvas, int x1, int x2) const {
  if (x1 == x2) return;
  const int y = LimiteCourbe.Bottom / 2;
  canvas.setPen(QPen(QApplication::palette().color(QPalette::Highlight), 3));
  canvas.drawLine(x1, y, x2, y);
  // Back to a thin black pen for the mark at x1, drawn over the end of the bar.
  canvas.setPen(QPen(Qt::black, 1));
  canvas.drawLine(x1, 0, x1, LimiteCourbe.Bottom);
}

}  // namespace grapheu

#include <QGuiApplication>
#include <QScreen>

namespace grapheu {
void InitialiseDimPointEcran() {
  // primaryScreen is null without a screen or before the application object exists; the width
  // passed is then 0.
  const QScreen* ecran = QGuiApplication::primaryScreen();
  dimPointEcran = DimPointEcran(ecran ? ecran->geometry().width() : 0);
}
}  // namespace grapheu
