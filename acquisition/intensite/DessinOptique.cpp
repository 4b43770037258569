// The picture with its overlay, the profile plot, and the mouse on both.
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "acquisition/intensite/BoitesOptique.h"
#include "acquisition/intensite/OptiqueForm.h"
#include "platform/Images.h"
#include "platform/TexteQt.h"
#include "acquisition/intensite/calcul/MessagesOptique.h"
#include <QLineEdit>
#include <QSpinBox>

using namespace optique;

namespace {
QPointF Pf(TpointI p) { return QPointF(p.x, p.y); }
}  // namespace

TimageOptique::TimageOptique(TOptiqueForm& f, QWidget* parent) : QWidget(parent), f_(f) {
  setMouseTracking(true);
  // Qt does not clear the background before a paint, so PaintImage has to cover the whole
  // component: with the plain window colour when there is no picture, otherwise with a pixmap of
  // exactly the component's size.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// The scaled pixmap is kept between paints, because the overlay is repainted often while the
// picture stays the same. cacheKey changes with the image content, and the size test catches a
// resize. The aspect ratio can be ignored since CalculeZoom already gives the component the
// picture's proportions. Smoothing serves a reduced still picture (zoomAffichage above 1);
// enlarged pixels keep sharp edges and video frames take the faster path.
const QPixmap& TimageOptique::Echelonnee(const QImage& image) {
  const qint64 cle = image.cacheKey();
  if (cle != cle_ || cache_.size() != size()) {
    cache_ = QPixmap::fromImage(image.scaled(size(), Qt::IgnoreAspectRatio,
                                             f_.zoomAffichage > 1 && !f_.enVideo ? Qt::SmoothTransformation : Qt::FastTransformation));
    cle_ = cle;
  }
  return cache_;
}

void TimageOptique::paintEvent(QPaintEvent*) {
  QPainter p(this);
  f_.PaintImage(p);
}
void TimageOptique::mousePressEvent(QMouseEvent* e) { f_.ImageMouseDown(e->position().toPoint(), e->buttons()); }
void TimageOptique::mouseMoveEvent(QMouseEvent* e) {
  f_.ImageMouseMove(e->position().toPoint(), e->buttons(), e->modifiers() & Qt::ShiftModifier);
}
void TimageOptique::mouseReleaseEvent(QMouseEvent* e) {
  f_.ImageMouseUp(e->position().toPoint(), e->modifiers() & Qt::ShiftModifier);
}

TprofilOptiqueBoite::TprofilOptiqueBoite(TOptiqueForm& f, QWidget* parent) : QWidget(parent), f_(f) {
  setMouseTracking(true);
}
void TprofilOptiqueBoite::paintEvent(QPaintEvent*) {
  QPainter p(this);
  f_.PaintIntensite(p);
}
void TprofilOptiqueBoite::mousePressEvent(QMouseEvent* e) { f_.IntensiteMouseDown(e->position().toPoint().x()); }
void TprofilOptiqueBoite::mouseMoveEvent(QMouseEvent* e) { f_.IntensiteMouseMove(e->position().toPoint().x()); }
void TprofilOptiqueBoite::enterEvent(QEnterEvent*) { f_.IntensiteMouseEnter(); }

// ---------------------------------------------------------------------------------------------------------------
// the picture and its overlay

void TOptiqueForm::PaintImage(QPainter& p) {
  if (bitmapOriginal.isNull()) {
    p.fillRect(Image->rect(), palette().color(QPalette::Window));
    return;
  }
  p.drawPixmap(0, 0, Image->Echelonnee(bitmapOriginal));
  if (!imageChargee || enVideo) return;
  const double z = zoomAffichage;
  const auto& P = poignees;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  // From here on coordinates are picture pixels, the unit of the handles, and z is the number of
  // picture pixels per screen pixel. Sizes meant for the screen are therefore multiplied by z: a
  // trace width of 2 at z = 3 becomes a pen of 6, seen 2 wide. The clip matters because the axis
  // below is drawn well beyond the picture.
  p.scale(1 / z, 1 / z);
  p.setClipRect(QRectF(0, 0, LargeurI, HauteurI));
  // the difference with the opposite colour inverts where the pen is black, as the design's invert mode did
  p.setCompositionMode(QPainter::CompositionMode_Difference);
  const QColor inverse(255 - couleurTrait.red(), 255 - couleurTrait.green(), 255 - couleurTrait.blue());
  const double largeur = std::max(1.0, std::round(largeurTrait * z));
  p.setPen(QPen(inverse, largeur));
  p.setBrush(Qt::NoBrush);
  const double m = magnetInterf;
  const double fleche = 16 * std::max(z, 1.0);
  switch (mesure) {
    case TMesure::mIntensite: {
      const TpointI O = P[optique::bsOrigine], D = P[optique::bsDirection];
      p.drawLine(QPointF(O.x - m, O.y), QPointF(O.x + m, O.y));
      p.drawLine(QPointF(O.x, O.y - m), QPointF(O.x, O.y + m));
      p.drawEllipse(Pf(D), m, m);
      const QPointF d(D.x - O.x, D.y - O.y);
      const double n = std::hypot(d.x(), d.y());
      if (n > 0) {
        // Twice the width plus height exceeds the diagonal, so the axis crosses the whole picture
        // from any point O inside it: for 640 by 480 the half length is 2240 against a diagonal of
        // 800. The test on n avoids a division by zero when the two handles coincide.
        const QPointF loin = d * (2.0 * (LargeurI + HauteurI) / n);
        p.drawLine(Pf(O) - loin, Pf(O) + loin);
        const int moyenne = MoyenneSE->value();
        if (moyenne > 2) {
          const TaxeMesure a = ClasseAxe(O, D);
          const double s = std::nearbyint(moyenne * a.invCosa);
          // The two limits of the averaged band are the axis shifted along a side of the picture,
          // not at right angles to the axis: vertically for aX and apX, horizontally otherwise.
          const QPointF decale = a.axe == Taxe::aX || a.axe == Taxe::apX ? QPointF(0, s) : QPointF(s, 0);
          for (const QPointF& k : {decale, -decale}) p.drawLine(Pf(O) + k - loin, Pf(O) + k + loin);
        }
      }
      break;
    }
    case TMesure::mAngle: {
      const TpointI A1 = P[optique::bsAngle1], A2 = P[optique::bsAngle2], A3 = P[optique::bsAngle3];
      p.drawLine(Pf(A2), Pf(A1));
      p.drawLine(Pf(A2), Pf(A3));
      const double angle = AngleDegres(A1, A2, A3);
      // drawArc counts sixteenths of a degree, counter-clockwise from three o'clock, whereas
      // picture y grows downwards, hence the minus sign. With A1 ten pixels straight above A2,
      // atan2(10, 0) gives 90 degrees and a start of 1440.
      const double depart = std::atan2(-(A1.y - A2.y), A1.x - A2.x) * 180 / M_PI;
      const double r = 50;
      p.drawArc(QRectF(A2.x - r, A2.y - r, 2 * r, 2 * r), static_cast<int>(std::lround(depart * 16)),
                static_cast<int>(std::lround(angle * 16)));
      const QPointF v(A3.x - A2.x, A3.y - A2.y);
      const double nv = std::hypot(v.x(), v.y());
      if (nv > 0) {
        const QPointF u = v / nv;
        const QPointF tip(std::round(A2.x + r * u.x()), std::round(A2.y + r * u.y()));
        // the arc's tangent at the tip, in the sense of the measured turn (y points down)
        const QPointF sens = QPointF(u.y(), -u.x()) * (angle < 0 ? -1.0 : 1.0);
        p.setBrush(inverse);
        PointeFleche(p, tip, sens, fleche);
      }
      break;
    }
    case TMesure::mDistance: {
      const TpointI A1 = P[optique::bsAngle1], A2 = P[optique::bsAngle2];
      p.drawLine(Pf(A2), Pf(A1));
      p.setBrush(inverse);
      const QPointF d(A1.x - A2.x, A1.y - A2.y);
      // d runs from A2 to A1, so each arrowhead gets the direction that leads out of the segment.
      PointeFleche(p, Pf(A1), d, fleche);
      PointeFleche(p, Pf(A2), -d, fleche);
      break;
    }
  }
  if (typeEchelle == TtypeEchelle::Echelle) {
    const TpointI O = P[optique::bsEchelle1], A = P[optique::bsEchelle2];
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(O.x - m, O.y), Pf(O));
    p.drawLine(QPointF(O.x, O.y - m), QPointF(O.x, O.y + m));
    p.setPen(QPen(inverse, std::max(1.0, std::round(z))));
    p.drawLine(Pf(O), Pf(A));
    const QPointF d(A.x - O.x, A.y - O.y);
    const double n = std::hypot(d.x(), d.y());
    if (n > 0) {
      // Half a graduation: d turned by a right angle and brought to the length m / 2. With O at
      // (0, 0) and A at (100, 0), the nine marks stand at x = 10, 20 and so on up to 90.
      const QPointF perp = QPointF(-d.y(), d.x()) / n * (m / 2);
      for (int k = 1; k <= 9; ++k) {
        const QPointF c = Pf(O) + d * (k / 10.0);
        p.drawLine(c - perp, c + perp);
      }
      p.setBrush(inverse);
      PointeFleche(p, Pf(A), d, fleche);
    }
    // the letters beside the points, in the pen's colour
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(couleurTrait);
    QFont police = p.font();
    police.setPixelSize(std::max(1, static_cast<int>(std::lround(12 * z))));
    p.setFont(police);
    // The letters go beside a steep scale and above or below a flat one, away from the line. They
    // are put on the side of the picture's middle: a point in the left half has its letter on the
    // right, where the clip does not cut it.
    const bool raide = std::abs(A.y - O.y) > std::abs(A.x - O.x);
    const double boite = 14 * z;
    for (const auto& [pt, lettre] : {std::pair{O, "O"}, std::pair{A, "A"}}) {
      QRectF r(0, 0, boite, boite);
      if (raide) {
        r.moveCenter(QPointF(pt.x < LargeurI / 2 ? pt.x + m + boite / 2 : pt.x - m - boite / 2, pt.y));
      } else {
        r.moveCenter(QPointF(pt.x, pt.y < HauteurI / 2 ? pt.y + m + boite / 2 : pt.y - m - boite / 2));
      }
      p.drawText(r, Qt::AlignCenter, lettre);
    }
  }
  p.restore();
}

// Works in picture pixels, then divides by the zoom because the label is a child of the Image
// component. For an angle the label starts 50 pixels from the vertex, the radius of the arc in
// PaintImage, towards the midpoint of the outer points; for a distance it starts 20 pixels right
// of and below the middle. At z = 2, points (100, 40) and (300, 80) give (220, 80), so the label
// moves to (110, 40). The size is adjusted first because the height is used below.
void TOptiqueForm::PlaceLabelMesure() {
  const auto& P = poignees;
  const double z = zoomAffichage;
  AngleLabel->setText(qs(texteMesure));
  AngleLabelbis->setText(qs(texteMesure));
  AngleLabel->adjustSize();
  QPointF pos;
  if (mesure == TMesure::mAngle) {
    const TpointI A1 = P[optique::bsAngle1], A2 = P[optique::bsAngle2], A3 = P[optique::bsAngle3];
    const int mx = static_cast<int>(std::floor((A1.x + A3.x) / 2.0)), my = static_cast<int>(std::floor((A1.y + A3.y) / 2.0));
    QPointF w(mx - A2.x, my - A2.y);
    const double n = std::hypot(w.x(), w.y());
    // a straight angle with equal arms has no middle direction: the label goes above the vertex
    w = n > 0 ? w / n : QPointF(0, -1);
    pos = QPointF(A2.x + 50 * w.x(), A2.y + 50 * w.y()) / z;
    if (!(AngleDegres(A1, A2, A3) > 0)) pos.ry() -= AngleLabel->height();
  } else {
    const TpointI A1 = P[optique::bsAngle1], A2 = P[optique::bsAngle2];
    pos = QPointF((A1.x + A2.x) / 2 + 20, (A1.y + A2.y) / 2 + 20) / z;
  }
  AngleLabel->move(pos.toPoint());
}

// ---------------------------------------------------------------------------------------------------------------
// the profile plot

void TOptiqueForm::PaintIntensite(QPainter& p) {
  p.fillRect(IntensitePB->rect(), palette().color(QPalette::Window));
  if (!profil || profil->Vide() || !imageChargee) return;
  // The plot covers the same x range as the picture above it. graphe is filled again from profil
  // at each paint, so a new profile only needs an update() to appear. The vertical range leaves a
  // margin of 0.05 on either side of 0 to 1.
  graphe.LimiteCourbe = {Image->x(), 0, Image->x() + Image->width(), IntensitePB->height()};
  graphe.debutG = profil->Debut;
  graphe.finG = profil->Fin;
  graphe.mondeX.mini = profil->Debut;
  graphe.mondeX.maxi = profil->Fin;
  graphe.mondeY.mini = -0.05;
  graphe.mondeY.maxi = 1.05;
  graphe.dimPix = profil->pixel;
  graphe.decalage = echelle.origineEchelle;
  graphe.ValeurY = profil->Intensite;
  graphe.rougeY = profil->rouge;
  graphe.vertY = profil->vert;
  graphe.bleuY = profil->bleu;
  graphe.wR = composantes.rouge;
  graphe.wG = composantes.vert;
  graphe.wB = composantes.bleu;
  graphe.wL = composantes.luminance;
  graphe.DrawG(p);
  // These lines come after DrawG, whose white area would otherwise cover them.
  graphe.TraceReticule(p, xCourant);
  if (mesureDelta) graphe.TraceEcart(p, xRef, xCourant);
}

void TOptiqueForm::IntensiteMouseEnter() {
  AfficheStatut(mesureDelta ? MsgEcartOn : MsgEcartOff);
}

// Keeps x for the next paint and moves the labels with the pointer, the gap label just below the
// other. The conversions go through graphe, whose limits were set by the last PaintIntensite.
void TOptiqueForm::IntensiteMouseMove(int x) {
  if (!profil || profil->Vide()) return;
  xCourant = x;
  const double coeff = echelle.coeffUnite;
  LabelX->setText(qs(" " + axeDesX.formatNomEtUnite(graphe.getXmonde(x) / coeff) + " "));
  LabelX->adjustSize();
  LabelX->move(x - LabelX->width() / 2, 4);
  LabelX->raise();
  if (mesureDelta) {
    LabelDeltaX->setText(
        qs(" Δ" + axeDesX.formatValeurEtUnite((graphe.getXmonde(x) - graphe.getXmonde(xRef)) / coeff) + " "));
    LabelDeltaX->adjustSize();
    LabelDeltaX->move(x - LabelDeltaX->width() / 2, LabelX->y() + LabelX->height() + 2);
    LabelDeltaX->raise();
  }
  IntensitePB->update();
}

// A click switches the gap measure on or off and puts both ends at x, so a new gap starts from
// zero. The switch comes before IntensiteMouseEnter, which picks its message from mesureDelta.
void TOptiqueForm::IntensiteMouseDown(int x) {
  mesureDelta = !mesureDelta;
  LabelDeltaX->setVisible(mesureDelta);
  xRef = x;
  xCourant = x;
  IntensiteMouseEnter();
  IntensiteMouseMove(x);
  IntensitePB->update();
}

// ---------------------------------------------------------------------------------------------------------------
// handles

TpoigneesOptique::Tcontexte TOptiqueForm::Contexte() const {
  return {LargeurI, HauteurI, Image->width(), Image->height(), magnetInterf, grapheu::dimPointEcran};
}

// Component pixels are multiplied by the zoom to get picture pixels: x = 50 at a zoom of 2.5 gives
// 125. boutonsTenus stays set until ImageMouseUp and is what makes keyPressEvent accept the arrow
// keys; the focus goes to EditBidon so that these keys reach the event filter.
void TOptiqueForm::ImageMouseDown(QPoint e, Qt::MouseButtons boutons) {
  boutonsTenus = boutons;
  souris = e;
  if (!imageChargee || enVideo) return;
  const TpointI pt{static_cast<int>(std::lround(e.x() * zoomAffichage)), static_cast<int>(std::lround(e.y() * zoomAffichage))};
  BorneSelect = poignees.Choisit(pt, mesure, typeEchelle == TtypeEchelle::Echelle, magnetInterf);
  if (BorneSelect != optique::bsNone) EditBidon->setFocus();
}

void TOptiqueForm::ImageMouseMove(QPoint e, Qt::MouseButtons boutons, bool shift) {
  souris = e;
  if (!imageChargee || enVideo) return;
  const TpointI pt{static_cast<int>(std::lround(e.x() * zoomAffichage)), static_cast<int>(std::lround(e.y() * zoomAffichage))};
  // A held handle follows the pointer, and the measure is computed again only when Deplace returns
  // true. The return below applies in both cases, so the hover texts do not change during a drag.
  if (BorneSelect != optique::bsNone && ((boutons | boutonsTenus) & (Qt::LeftButton | Qt::RightButton))) {
    if (poignees.Deplace(BorneSelect, pt, {e.x(), e.y()}, shift, Contexte())) {
      Image->setCursor(BorneSelect == optique::bsDirection || BorneSelect >= optique::bsAngle1 ? QCursor(Qt::PointingHandCursor)
                                                                             : curseurProgramme(6));
      Calcule();
    }
    return;
  }
  // Without a drag, the same search as in ImageMouseDown tells which handle a press would take
  // here, and the status, hint and cursor announce it.
  const TstyleDragOptique b = poignees.Choisit(pt, mesure, typeEchelle == TtypeEchelle::Echelle, magnetInterf);
  AfficheStatut(TexteStatut(b));
  Image->setToolTip(qs(TexteHint(b)));
  if (b == optique::bsNone) Image->setCursor(Qt::ArrowCursor);
  else Image->setCursor(b == optique::bsDirection ? QCursor(Qt::PointingHandCursor) : curseurProgramme(6));
}

// Forgetting the buttons first ends the keyboard moves even when no handle was taken. The handle
// then gets the release position, and Calcule runs whatever Deplace returns, so the result matches
// the final place.
void TOptiqueForm::ImageMouseUp(QPoint e, bool shift) {
  boutonsTenus = Qt::NoButton;
  if (BorneSelect == optique::bsNone || !imageChargee) return;
  const TpointI pt{static_cast<int>(std::lround(e.x() * zoomAffichage)), static_cast<int>(std::lround(e.y() * zoomAffichage))};
  poignees.Deplace(BorneSelect, pt, {e.x(), e.y()}, shift, Contexte());
  BorneSelect = optique::bsNone;
  Image->setToolTip(QString());
  Calcule();
}
