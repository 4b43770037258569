/*
 * Keeps a single magnifier window and paints an enlarged piece of a picture in it. AfficheSur gets
 * or creates the instance, installs handlers that convert its mouse positions to those of vue,
 * then calls Affiche, which draws into contenu_, places the window, masks it and shows it.
 * paintEvent only copies contenu_, so new content has to go through Affiche. The event overrides
 * pass on to evenements_, replaced at each AfficheSur. Libere forgets the instance at once, while
 * its deletion waits for the event loop.
 */
#include "loupe/Loupe.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <cmath>

namespace {
TLoupeForm* instance = nullptr;

bool FenetresPlacees() { return QGuiApplication::platformName() != QLatin1String("wayland"); }

// Halves go away from zero; a non-finite value gives 0 because lround has no defined result for
// it.
int Arrondi(double v) { return std::isfinite(v) ? static_cast<int>(std::lround(v)) : 0; }
}  // namespace

TLoupeForm::TLoupeForm() : QWidget(nullptr) {
  setObjectName("LoupeForm");
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  // Without tracking, moves would arrive only while a button is held, and the magnifier could not
  // follow a free pointer.
  setMouseTracking(true);
  // the cross-hair drawn by the users replaces the pointer
  setCursor(Qt::BlankCursor);
  resize(TailleDessin, TailleDessin);
}

TLoupeForm::~TLoupeForm() {
  // After Libere a new instance may exist before the old one is deleted, and the old one must not
  // clear its pointer. A magnifier that became a child of a view can also be deleted with that
  // view; the pointer is then reset here.
  if (instance == this) instance = nullptr;
}

TLoupeForm& TLoupeForm::Loupe() {
  if (!instance) instance = new TLoupeForm;
  return *instance;
}

TLoupeForm* TLoupeForm::LoupeForm() { return instance; }

void TLoupeForm::Libere() {
  // it may be inside one of its own events: deleted when they return
  if (instance) {
    instance->hide();
    // Dropped now so that an event arriving before the deletion cannot call back into the window
    // that is closing.
    instance->evenements_ = {};
    instance->deleteLater();
  }
  instance = nullptr;
}

void TLoupeForm::Affiche(const QImage& image, double pasZoom, const TgeometrieLoupe& g, QPoint pointeur, QColor couleur,
                         bool fleches, QWidget* vue) {
  const int cote = std::min(g.cote, TailleMax);
  geometrie_ = g;
  if (contenu_.size() != QSize(cote, cote)) contenu_ = QImage(cote, cote, QImage::Format_RGB32);
  // Bands beyond the picture keep this fill in contenu_; the mask cuts them off on screen.
  contenu_.fill(QColor(128, 128, 0));
  QPainter p(&contenu_);
  const int lz = (g.droite - g.gauche) * g.z, hz = (g.bas - g.haut) * g.z;
  if (lz > 0 && hz > 0 && !image.isNull() && pasZoom > 0) {
    // Display bounds are divided by pasZoom to get working pixels. A QRect made from two points
    // includes the second, hence the - 1: display 10..20 at pasZoom 0.5 gives columns 20 to 39.
    const QRect source(QPoint(Arrondi(g.gauche / pasZoom), Arrondi(g.haut / pasZoom)),
                       QPoint(Arrondi(g.droite / pasZoom) - 1, Arrondi(g.bas / pasZoom) - 1));
    p.drawImage(QRect(g.bandeGauche, g.bandeHaut, lz, hz), image, source);
  }
  // the cross-hair: its middle third left open, a small cross at the centre
  const int c = g.demi, b = g.z * ((2 * g.h + 1) / 3);
  p.setPen(QPen(couleur, 1));
  p.drawLine(0, c, b, c);
  p.drawLine(2 * b, c, cote, c);
  p.drawLine(c, 0, c, b);
  p.drawLine(c, 2 * b, c, cote);
  p.drawLine(c, c - 2, c, c + 2);
  p.drawLine(c - 2, c, c + 2, c);
  if (fleches) {
    p.drawPolyline(QPolygon({QPoint(cote - 10, c - 4), QPoint(cote - 2, c), QPoint(cote - 10, c + 4)}));
    p.drawPolyline(QPolygon({QPoint(c - 4, 10), QPoint(c, 2), QPoint(c + 4, 10)}));
  }
  p.end();
  // the disc the form was designed as (the rim of a larger magnifier is cut), less the bands beyond the picture
  QRegion forme(QRect(0, 0, TailleDessin, TailleDessin), QRegion::Ellipse);
  forme &= QRegion(g.bandeGauche, g.bandeHaut, std::max(lz, 0), std::max(hz, 0));
  setFixedSize(cote, cote);
  if (FenetresPlacees()) {
    // demi is subtracted so that the cross-hair, not the corner, falls on pointeur.
    move(pointeur - QPoint(g.demi, g.demi));
  } else {
    if (parentWidget() != vue) {
      // Changing the parent hides the widget, so the visibility test at the end must come after
      // this to show it again.
      setParent(vue);
      setWindowFlags(Qt::Widget);
    }
    move((vue ? vue->mapFromGlobal(pointeur) : pointeur) - QPoint(g.demi, g.demi));
  }
  // Qt takes an empty region as no mask at all, which would uncover the whole square; a single
  // pixel stands in for it.
  setMask(forme.isEmpty() ? QRegion(0, 0, 1, 1) : forme);
  update();
  if (!isVisible()) show();
}

void TLoupeForm::Cache() {
  if (isVisible()) hide();
}

void TLoupeForm::AfficheSur(QWidget* vue, QPoint p, int z, int largeurAff, int hauteurAff, const QImage& image,
                            double pasZoom, QColor couleur, bool fleches, TevenementsVue e) {
  TLoupeForm& l = Loupe();
  // Both origins are read when an event arrives, not when the handlers are built, because the
  // magnifier moves between the two. The view must outlive these handlers.
  auto ecrans = [vue, &l] {
    const QPoint a = l.mapToGlobal(QPoint(0, 0)), b = vue->mapToGlobal(QPoint(0, 0));
    return std::pair{TpointEntier{a.x(), a.y()}, TpointEntier{b.x(), b.y()}};
  };
  auto versVue = [ecrans](const QMouseEvent& m) {
    const auto [a, b] = ecrans();
    const TpointEntier q = LoupeVersImage(Arrondi(m.position().x()), Arrondi(m.position().y()), a, b);
    return QPoint(q.x, q.y);
  };
  // The wrappers call f untested, so the user window has to supply appui, deplace and relache.
  // touche is passed as it is and may be empty.
  l.DefinitEvenements({[versVue, f = e.appui](QMouseEvent& m) { f(versVue(m), m.button()); },
                       [versVue, f = e.deplace](QMouseEvent& m) { f(versVue(m), m.modifiers()); },
                       [ecrans, f = e.relache](QMouseEvent& m) {
                         const auto [a, b] = ecrans();
                         const TLoupeForm* loupe = LoupeForm();
                         // The position of the event itself is ignored here: the point is the
                         // magnifier's centre carried over to the view.
                         const TpointEntier q = CentreLoupe(loupe ? loupe->Geometrie().demi : 0, a, b);
                         f(QPoint(q.x, q.y), m.button());
                       },
                       e.touche});
  l.Affiche(image, pasZoom, GeometrieLoupe(p.x(), p.y(), z, largeurAff, hauteurAff), vue->mapToGlobal(p), couleur,
            fleches, vue);
}

bool TLoupeForm::CacheSiVisible() {
  // Tests the pointer directly instead of calling Loupe(), which would create a magnifier just to
  // hide it.
  if (!instance || !instance->isVisible()) return false;
  instance->Cache();
  return true;
}

bool TLoupeForm::SousPointeur() {
  return instance && instance->isVisible() && instance->geometry().contains(QCursor::pos());
}

void TLoupeForm::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, contenu_);
}

void TLoupeForm::mousePressEvent(QMouseEvent* e) {
  if (evenements_.appui) evenements_.appui(*e);
}
void TLoupeForm::mouseMoveEvent(QMouseEvent* e) {
  if (evenements_.deplace) evenements_.deplace(*e);
}
void TLoupeForm::mouseReleaseEvent(QMouseEvent* e) {
  if (evenements_.relache) evenements_.relache(*e);
}
void TLoupeForm::keyPressEvent(QKeyEvent* e) {
  // Without a handler the key goes to QWidget, whose default ignores it and lets it travel on to a
  // parent.
  if (evenements_.touche) evenements_.touche(*e);
  else QWidget::keyPressEvent(e);
}
