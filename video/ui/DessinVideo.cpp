// What the video window draws over a frame (the axes, the scale, the moving origins, the measured points and their
// numbers), composed in working pixels on a copy of the frame so it scales with the display; and the magnifier
// that follows the pointer over the picture.
#include <QCheckBox>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>
#include <QLineEdit>
#include <QTimer>
#include <cmath>
#include <numbers>

#include "loupe/Loupe.h"
#include "platform/BoiteCouleur.h"
#include "platform/CouleursQt.h"
#include "video/mesure/CorrectionRS.h"
#include "video/mesure/Repere.h"
#include "video/ui/FormeVideo.h"

namespace {
constexpr double pi = std::numbers::pi;

// Rounds to the nearest pixel. The clamp keeps the value within an int before the cast, and NaN or
// an infinity gives 0.
int R(double v) { return std::isfinite(v) ? static_cast<int>(std::lround(std::clamp(v, -1e7, 1e7))) : 0; }

// A painter opened on the caller's image, which must outlive it, with the mark size and pen width
// used throughout one drawing.
class Dessin {
public:
  Dessin(QImage& im, int m, int largeurStylo) : p(&im), m(m), stylo(largeurStylo) {
    p.setBrush(Qt::NoBrush);
  }
  void Couleur(TColor c, int taillePolice) {
    const QColor q = VersQColor(c);
    p.setPen(QPen(q, stylo));
    QFont f("DejaVu Sans Mono");
    f.setPointSize(taillePolice);
    p.setFont(f);
  }
  void Segment(double x1, double y1, double x2, double y2) { p.drawLine(QPoint(R(x1), R(y1)), QPoint(R(x2), R(y2))); }
  // the ends' last pixels left out, as lines are drawn there, so the cross is symmetric
  void Croix(double x, double y) {
    Segment(x - m + 1, y, x + m - 1, y);
    Segment(x, y - m + 1, x, y + m - 1);
  }
  // the text with its top-left corner at (x, y)
  void Texte(int x, int y, const QString& t) { p.drawText(QPoint(x, y + p.fontMetrics().ascent()), t); }
  QPainter p;
  int m;
  int stylo;
};
}  // namespace

// Draws on a deep copy, so bitmapC stays clean for the next redraw. With no active video, or while
// the images play, the frame comes back without marks.
QImage TffmpegForm::ImageAvecSurcouche() const {
  QImage im = bitmapC.copy();
  if (im.isNull() || !VideoActive() || TimerPlayImages->isActive()) return im;
  const TCorrectionRS& store = correctionRS();
  Dessin d(im, tailleMarque, largeurStylo);
  const int m = tailleMarque;
  const double sy = signeY;
  const int nmes = std::clamp(Nmes, 0, TCorrectionRS::MaxImages - 1);
  // Reperes holds the origin at 0, the two ends of the scale at 1 and 2, and the X and Y marks at
  // 3 and 4.
  const QPointF O = Reperes[0], X = Reperes[3], Y = Reperes[4], A = Reperes[1], B = Reperes[2];
  const bool etiquettes = EtiquetteCB->isChecked();

  // Draws an axis from the origin at angle a, over 95% of the distance given by DistanceBord, with
  // a hollow arrowhead at its end.
  auto traceAxe = [&](double a) {
    const double L = 0.95 * DistanceBord(a, {O.x(), O.y()}, Largeur, Hauteur);
    const QPoint o(R(O.x()), R(O.y()));
    const QPoint E = o + QPoint(R(std::cos(a) * L), R(std::sin(a) * L));
    d.p.drawLine(o, E);
    const int s = Hauteur / 16, g = R(std::cos(a) * s), h = R(std::sin(a) * s);
    // The arrowhead's base lies s behind the tip and extends s / 3 to each side: with Hauteur 480
    // and a = 0, s is 30 and the corners are E + (-30, 10) and E + (-30, -10).
    const QPoint P1 = E - QPoint(g, h) + QPoint(-(h / 3), g / 3);
    const QPoint P2 = P1 + QPoint(2 * (h / 3), -2 * (g / 3));
    d.p.drawPolygon(QPolygon({E, P1, P2}));
  };

  if (TraceEchCB->isChecked()) {
    d.Couleur(Couleur[0], 12);
    if (origineMobileCB->isChecked()) {
      // The frame being measured is not yet in Nmes; its origin is added once PointCourant has
      // moved past 0. As nmes is at most MaxImages - 1, fin cannot exceed MaxImages.
      const int fin = nmes + (PointCourant > 0 && BorneSelect == bsMesure ? 1 : 0);
      for (int i = 0; i < std::min(fin, TCorrectionRS::MaxImages); ++i) {
        const TpointRS o = store.XY[0][static_cast<size_t>(i)];
        const double x = o.x, y = o.y;
        d.Segment(x - 4 * m, y, x + 4 * m, y);
        d.Segment(x + 4 * m, y, x + 2 * m, y - m);
        d.Segment(x + 4 * m, y, x + 2 * m, y + m);
        d.Segment(x, y - 4 * m, x, y + 4 * m);
        // sy chooses which end of the vertical line carries the arrow.
        d.Segment(x, y + 4 * m * sy, x - m, y + 2 * m * sy);
        d.Segment(x, y + 4 * m * sy, x + m, y + 2 * m * sy);
      }
    } else if (BorneSelect != bsOrigine) {
      const double a = std::atan2(X.y() - O.y(), X.x() - O.x());
      traceAxe(a);
      if (BorneSelect != bsAxeX && etiquettes) d.Texte(R(X.x() + m), R(X.y()), "X");
      // The second axis is a quarter turn from the first and does not depend on Y, which only
      // places the letter.
      traceAxe(sy * pi / 2 + a);
      if (BorneSelect != bsAxeY && etiquettes) d.Texte(R(Y.x() + m), R(Y.y()), "Y");
    }
    // the scale, its dragged end left free
    QPointF debut = A, fin = B;
    // The line stops a tenth of the length short of the moving end: with A at 0 and B at 100, it
    // runs from 10 to 100.
    if (BorneSelect == bsEchelle1) debut = B + 0.9 * (A - B);
    if (BorneSelect == bsEchelle2) fin = A + 0.9 * (B - A);
    d.Segment(debut.x(), debut.y(), fin.x(), fin.y());
    if (BorneSelect != bsEchelle1) d.Croix(A.x(), A.y());
    if (BorneSelect != bsEchelle2) d.Croix(B.x(), B.y());
    // the label follows the segment and is never upside down; a vertical one reads upwards
    int t = R(std::atan2(B.y() - A.y(), A.x() - B.x()) * 180 / pi);
    // Brings t into the range above -90 and up to 90. From A (0, 0) to B (100, 100), t is 135 and
    // becomes -45, so the text turns 45 degrees clockwise, down along the segment.
    if (t > 90) t -= 180;
    if (t <= -90) t += 180;
    // The shift and rotation are for the label alone; without the restore, the points below would
    // be drawn in the turned frame.
    d.p.save();
    d.p.translate(R((A.x() + B.x()) / 2), R((A.y() + B.y()) / 2));
    d.p.rotate(-t);
    d.Texte(0, 0, EchelleEdit->text() + " m");
    d.p.restore();
  }
  if (TracePointsCB->isChecked()) {
    const int n = NbreSE->value();
    for (int k = 1; k <= n; ++k) {
      d.Couleur(Couleur[static_cast<size_t>(k)], 8);
      auto point = [&](int i) {
        const TpointRS q = store.XY[static_cast<size_t>(k)][static_cast<size_t>(i)];
        d.Croix(q.x, q.y);
        if (etiquettes)
          d.Texte(R(q.x) + 2, R(q.y) + 2, n > 1 ? QString("%1-%2").arg(k).arg(i + 1) : QString::number(i + 1));
      };
      for (int i = 0; i < nmes; ++i) point(i);
      // Targets already clicked in the unfinished frame are stored at index Nmes: with
      // PointCourant at 2, target 1 is shown there and target 2 is not.
      if (BorneSelect == bsMesure && k < PointCourant && Nmes < TCorrectionRS::MaxImages) point(Nmes);
    }
  }
  return im;
}

// Rebuilds the displayed picture from bitmapC and the current marks, so it has to run after a
// change to either. It also brings angleX up to date with the origin and the X mark.
void TffmpegForm::TraceSurImage() {
  CouleurAxeCB->setVisible(TraceEchCB->isChecked());
  CouleurPointsCB->setVisible(TracePointsCB->isChecked());
  if (!bitmapC.isNull()) angleX = std::atan2(Reperes[3].y() - Reperes[0].y(), Reperes[3].x() - Reperes[0].x());
  ImgPreview->image = ImageAvecSurcouche();
  ImgPreview->update();
}

// ---------------------------------------------------------------------------------------------------------------
// the magnifier

void TffmpegForm::AfficheLoupe(int x, int y) {
  const int z = zoomUD->value();
  const TgeometrieLoupe g = GeometrieLoupe(x, y, z, LargeurAff, HauteurAff);
  TLoupeForm& l = TLoupeForm::Loupe();
  // Worked out again at each event, as either window may have moved since the magnifier was shown.
  auto ecran = [this, &l] {
    const QPoint a = l.mapToGlobal(QPoint(0, 0)), b = ImgPreview->mapToGlobal(QPoint(0, 0));
    return std::pair{TpointEntier{a.x(), a.y()}, TpointEntier{b.x(), b.y()}};
  };
  // Positions inside the magnifier are converted to picture positions, then passed to the window's
  // own PaintBox methods, so measuring goes through one path.
  l.DefinitEvenements(
      {[this, ecran](QMouseEvent& e) {
         const auto [a, b] = ecran();
         const TpointEntier p = LoupeVersImage(R(e.position().x()), R(e.position().y()), a, b);
         PaintBoxMouseDown(QPointF(p.x, p.y), e.button());
       },
       [this, ecran](QMouseEvent& e) {
         const auto [a, b] = ecran();
         const TpointEntier p = LoupeVersImage(R(e.position().x()), R(e.position().y()), a, b);
         PaintBoxMouseMove(QPointF(p.x, p.y));
       },
       [this, ecran](QMouseEvent& e) {
         // the point under the cross-hair, wherever the button was released
         const auto [a, b] = ecran();
         // LoupeForm can give null, hence the test before its geometry is read.
         const TLoupeForm* loupe = TLoupeForm::LoupeForm();
         const TpointEntier p = CentreLoupe(loupe ? loupe->Geometrie().demi : 0, a, b);
         PaintBoxMouseUp(QPointF(p.x, p.y), e.button());
       },
       [this](QKeyEvent& e) { FormKeyDown(e.key(), e.modifiers()); }});
  // The source is the displayed image, overlay included, so the marks are magnified with the
  // frame.
  l.Affiche(ImgPreview->image, pasZoom, g, ImgPreview->mapToGlobal(QPoint(x, y)), VersQColor(Couleur[0]),
            BorneSelect == bsMesure && PointCourant == 0, ImgPreview);
}

void TffmpegForm::CacheLoupe() {
  TLoupeForm* l = TLoupeForm::LoupeForm();
  // The window is activated only if the magnifier was really showing; otherwise a call here would
  // take the focus for nothing.
  if (l && l->isVisible()) {
    l->Cache();
    activateWindow();
  }
}

void TffmpegForm::zoomUDChange() {
  // At a zoom of 1 the magnifier is hidden; another value is read at the next AfficheLoupe.
  if (zoomUD->value() == 1) CacheLoupe();
}
