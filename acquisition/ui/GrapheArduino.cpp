/*
 * Draws the live plot in widget pixels. Each paint computes the plot rectangle, has each world
 * find its range, derives its linear scale, then draws the axes, and after them discs in point
 * mode or curves in timed mode. In point mode with at least two channels, channel 1 becomes the
 * abscissa and the others are plotted against it; otherwise channel 0 is the abscissa. Ranges must
 * come before scales, and scales before anything placed with RealToWindow.
 */
#include "ui/GrapheArduino.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "platform/TexteQt.h"

namespace {
const QColor couleurs[6] = {Qt::blue, Qt::red, Qt::black, Qt::green, QColor(128, 0, 128), Qt::yellow};
const QColor argent(192, 192, 192);
}  // namespace

// A number outside 1 to 6, including 0, gives silver.
QColor CouleurVoieArduino(int voie) { return voie >= 1 && voie <= 6 ? couleurs[voie - 1] : argent; }

void TdessinArduino::Polyligne(QPainter& p, int n) {
  // a run of drawable vertices at a time: a missing value breaks the curve
  int debut = 0;
  // The extra turn at i == n closes the last run without reading a vertex there. With 7 vertices
  // and number 3 missing, 0 to 2 and 4 to 6 are drawn; a run of one vertex is skipped.
  for (int i = 0; i <= n; ++i) {
    const bool fin = i == n || std::isnan(points_[static_cast<size_t>(i)].x());
    if (!fin) continue;
    if (i - debut >= 2) p.drawPolyline(points_.data() + debut, i - debut);
    debut = i + 1;
  }
}

void TdessinArduino::DrawAxis(TgrapheArduino& g, QPainter& p, const QRect& clip) {
  const TrectArduino& r = g.LimiteCourbe;
  QPen pen(Qt::black, std::max(1, (r.right - r.left) / 1024));
  p.setPen(pen);
  QFont f = p.font();
  f.setPointSize(10);
  p.setFont(f);
  const QFontMetrics fm(f);
  const bool xy = g.modePoint && g.mondeMax > 1;
  TmondeArduino& h = *g.monde[xy ? 1 : 0];
  h.setDelta();
  const QString titre = qs(g.isOscillo ? h.getTitreOscillo() : h.getTitre());
  const int xTitre = clip.right() - fm.horizontalAdvance(titre) - 4;
  p.drawText(xTitre, r.bottom + 4 + fm.ascent(), titre);
  p.drawLine(0, r.bottom, r.right, r.bottom);
  p.drawLine(r.right - 10, r.bottom - 2, r.right, r.bottom);
  p.drawLine(r.right - 10, r.bottom + 2, r.right, r.bottom);
  int x;
  // The limit of 1000 ends the loop even if the step is zero or tiny, and the negated comparison
  // also stops on a NaN. Each graduation is computed from k, so rounding errors do not add up.
  for (int k = 0; k < 1000; ++k) {
    const double v = h.PointDebut + k * h.deltaAxe;
    if (!(v < h.maxi) || !h.RealToWindow(v, x)) break;
    p.drawLine(x, r.bottom, x, r.bottom - 5);
    const QString l = qs(h.formatMonde(v));
    // A label that would run into the axis title is left out, but its tick stays.
    if (x + fm.horizontalAdvance(l) < xTitre) p.drawText(x, r.bottom + 4 + fm.ascent(), l);
  }
  if (g.isOscillo && !xy) return;
  TmondeArduino& v = *g.monde[xy ? 2 : 1];
  v.setDelta();
  p.setPen(QPen(couleurs[0], pen.width()));
  p.drawText(r.left + 5, 5 + fm.ascent(), qs(v.getTitre()));
  const int demiA = fm.height() / 2;
  int y;
  for (int k = 0; k < 1000; ++k) {
    const double val = v.PointDebut + k * v.deltaAxe;
    if (!(val < v.maxi) || !v.RealToWindow(val, y)) break;
    p.drawText(4, y - demiA + fm.ascent(), qs(v.formatMonde(val)));
    p.drawLine(r.left, y, r.left + 5, y);
  }
  p.drawLine(r.left, clip.bottom(), r.left, 0);
  p.drawLine(r.left - 2, 10, r.left, 0);
  p.drawLine(r.left + 2, 10, r.left, 0);
}

void TdessinArduino::DrawG(TgrapheArduino& g, QPainter& p, const QRect& clip) {
  // Six is the last channel with a colour. A negative value means no column received yet, and
  // nothing is painted.
  if (g.mondeMax > 6) g.mondeMax = 6;
  if (g.mondeMax < 0) return;
  p.setBrush(Qt::white);
  p.setPen(QPen(Qt::black, 1));
  p.fillRect(clip, Qt::white);
  TrectArduino& r = g.LimiteCourbe;
  r.left = clip.left() + 48 + (g.isOscillo ? 4 : 0);
  r.top = clip.top() + 8;
  r.bottom = clip.bottom() - 24;
  r.right = clip.right();
  if (r.right <= r.left || r.bottom <= r.top) return;
  const int n = g.NbrePoints();
  for (int i = 0; i <= g.mondeMax; ++i) g.monde[static_cast<size_t>(i)]->GetMinMaxMonde(n, g.NbrePointsNew);
  // Sends mini to the bottom and maxi to the top; a is negative because pixel rows grow downwards.
  // With top 8, bottom 276 and a range of 0 to 5, a is -53.6 and b is 276, so 5 lands on 276 - 268
  // = 8.
  auto verticale = [&](TmondeArduino& m) {
    m.a = (r.top - r.bottom) / (m.maxi - m.mini);
    m.b = r.bottom - m.mini * m.a;
  };
  auto horizontale = [&](TmondeArduino& m) {
    m.a = (r.right - r.left) / (m.maxi - m.mini);
    m.b = r.left - m.mini * m.a;
  };
  for (int i = 1; i <= g.mondeMax; ++i) verticale(*g.monde[static_cast<size_t>(i)]);
  horizontale(*g.monde[0]);
  const bool xy = g.modePoint && g.mondeMax > 1;
  // Replaces the vertical scale the loop has just given to channel 1, so it must come after it.
  if (xy) horizontale(*g.monde[1]);
  DrawAxis(g, p, clip);
  const int largeur = std::max(1, (r.right - r.left) / 1024);
  auto disque = [&](const TmondeArduino& mx, const TmondeArduino& my, double x, double y, int rayon, const QColor& c) {
    int px, py;
    if (!mx.RealToWindow(x, px) || !my.RealToWindow(y, py)) return;
    p.setPen(c);
    p.setBrush(c);
    p.drawEllipse(QRect(QPoint(px - rayon, py - rayon), QPoint(px + rayon, py + rayon)));
  };
  if (g.modePoint) {
    if (!xy) {
      const TmondeArduino &m0 = *g.monde[0], &m1 = *g.monde[1];
      if (g.mondeMax >= 1) {
        for (int j = 0; j < n; ++j) disque(m0, m1, m0.Valeur[j], m1.Valeur[j], 2, couleurs[0]);
        // The current value is drawn last and larger, with a radius of 5 against 2, to stand out
        // from the stored points.
        disque(m0, m1, m0.valeurC, m1.valeurC, 5, couleurs[0]);
      }
    } else {
      const TmondeArduino& m1 = *g.monde[1];
      for (int i = 2; i <= g.mondeMax; ++i) {
        const TmondeArduino& mi = *g.monde[static_cast<size_t>(i)];
        for (int j = 0; j < n; ++j) disque(m1, mi, m1.Valeur[j], mi.Valeur[j], 2, couleurs[i - 1]);
        disque(m1, mi, m1.valeurC, mi.valeurC, 5, couleurs[i - 1]);
      }
    }
    p.setBrush(Qt::white);
    return;
  }
  // Below nine stored points a timed plot shows its axes only.
  if (n < 9) return;
  const TmondeArduino& m0 = *g.monde[0];
  // A point that cannot be placed becomes a NaN vertex, which Polyligne takes as a break in the
  // curve.
  auto point = [&](const TmondeArduino& mi, double x, double y, int k) {
    int px, py;
    points_[static_cast<size_t>(k)] =
        m0.RealToWindow(x, px) && mi.RealToWindow(y, py) ? QPointF(px, py) : QPointF(qQNaN(), qQNaN());
  };
  for (int i = 1; i <= g.mondeMax; ++i) {
    TmondeArduino& mi = *g.monde[static_cast<size_t>(i)];
    p.setPen(QPen(couleurs[i - 1], largeur));
    int k = 0;
    if (g.avecSinc) g.InterpoleSincOsc(i);
    // Tested again because the flag belongs to the graph: if it is off after the interpolation,
    // the raw samples are drawn instead.
    if (g.avecSinc) {
      for (int e = 0; e < g.NbreSinc; ++e) point(mi, m0.ValeurSinc[e], mi.ValeurSinc[e], k++);
    } else if (g.indexRoll <= 0 || g.indexRoll >= n) {
      for (int j = 0; j < n; ++j) point(mi, m0.Valeur[j], mi.Valeur[j], k++);
    } else {
      // The samples form a ring whose first one is at indexRoll. With n = 10 and indexRoll = 4, q
      // = 0 reads sample 4 and q = 6 reads sample 0. The abscissa restarts from 0 there.
      const double origine = m0.Valeur[g.indexRoll];
      for (int q = 0; q < n; ++q) {
        const int j = (g.indexRoll + q) % n;
        const double x = g.deltatRoll != 0 ? q * g.deltatRoll : m0.Valeur[j] - origine;
        point(mi, x, mi.Valeur[j], k++);
      }
    }
    Polyligne(p, k);
  }
  if (g.NbrePointsNew > 3) {
    // Keeps the sweep under way within the vertex buffer.
    const int nn = std::min(g.NbrePointsNew, NbreMaxArduino);
    p.setPen(QPen(argent, largeur));
    for (int i = 1; i <= g.mondeMax; ++i) {
      const TmondeArduino& mi = *g.monde[static_cast<size_t>(i)];
      for (int j = 0; j < nn; ++j) point(mi, m0.ValeurNew[j], mi.ValeurNew[j], j);
      Polyligne(p, nn);
    }
  }
  p.setBrush(Qt::white);
}

TpaintBoxArduino::TpaintBoxArduino(TgrapheArduino& graphe, QWidget* parent) : QWidget(parent), graphe_(graphe) {
  setObjectName("PaintBox");
  setMinimumSize(300, 200);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// The window's handler runs first because it sets mondeMax, which DrawG reads.
void TpaintBoxArduino::paintEvent(QPaintEvent*) {
  if (avantDessin) avantDessin();
  QPainter p(this);
  dessin_.DrawG(graphe_, p, rect());
  ++dessins;
}
