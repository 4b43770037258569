/*
 * Draws in two stages: Dessine renders the graph into image_ when valide_ is false or the size
 * differs, then paintEvent copies that image and adds the overlays. Invalide asks for a new
 * render, while a plain update, such as the host's DemandeRepeint, repeats only the second stage
 * if the image is still good. Mouse events go the other way, through Transmet to the souris
 * callback. The host postpones errors and tasks with zero-delay timers, so they run from the event
 * loop.
 */
#include "ui/PaintBoxGraphe.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <cmath>

#include "base/Services.h"
#include "draw/CanvasQt.h"
#include "model/GrapheVex.h"
#include "platform/CouleursQt.h"

TpaintBoxGraphe::TpaintBoxGraphe(QWidget* parent) : QWidget(parent) {
  // paintEvent covers the whole widget with image_, so Qt need not erase the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, Qt sends moves only while a button is held, and the window could not follow
  // a hovering mouse.
  setMouseTracking(true);
}

void TpaintBoxGraphe::SetGraphe(TgrapheVex* g) {
  graphe_ = g;
  Invalide();
}

void TpaintBoxGraphe::Invalide() {
  valide_ = false;
  update();
}

// No update() is needed, because Qt repaints a visible widget after a resize.
void TpaintBoxGraphe::resizeEvent(QResizeEvent*) { valide_ = false; }

void TpaintBoxGraphe::Dessine() {
  // the same size draws over the last picture: a new one of a full screen costs as much as the graph
  if (image_.size() != size() || image_.format() != QImage::Format_RGB32)
    image_ = QImage(size(), QImage::Format_RGB32);
  // QImage wants dots per metre: 96 dpi / 0.0254 gives 3779.5, rounded to 3780.
  const int parMetre = static_cast<int>(std::lround(logicalDpiX() / 0.0254));
  image_.setDotsPerMeterX(parMetre);
  image_.setDotsPerMeterY(parMetre);
  image_.fill(graphe_ ? VersQColor(graphe_->hote().CouleurFenetre()) : palette().color(QPalette::Base));
  // Set before the early return, so a box without a graph is not filled again at each paint.
  valide_ = true;
  if (!graphe_ || image_.isNull()) return;
  QPainter p(&image_);
  TcanvasQt canvas(p);
  TgrapheVex& g = *graphe_;
  TpeintureGraphe peinture(g);
  g.canvas = &canvas;
  g.LimiteFenetre = {0, 0, width(), height()};
  if (dessin) dessin(g);
  else g.Draw();
  // The canvas is local to this call, so the graph must not keep its address.
  g.canvas = nullptr;
  ++nombreDessins_;
}

void TpaintBoxGraphe::paintEvent(QPaintEvent*) {
  if (!valide_ || image_.size() != size()) Dessine();
  QPainter p(this);
  p.drawImage(0, 0, image_);
  if (!graphe_) return;
  TcanvasQt canvas(p);
  graphe_->DessineSuperposition(canvas);
  if (surcouche) surcouche(p);
}

void TpaintBoxGraphe::Transmet(QMouseEvent* e, TsourisGraphe::Genre genre) {
  if (!souris) return;
  TsourisGraphe s;
  s.genre = genre;
  const QPointF pos = e->position();
  // floor, not a plain cast, which would round towards zero: during a drag just outside the left
  // edge, -0.5 becomes -1 instead of 0.
  s.x = static_cast<int>(std::floor(pos.x()));
  s.y = static_cast<int>(std::floor(pos.y()));
  s.bouton = e->button();
  s.boutons = e->buttons();
  s.shift = e->modifiers() & Qt::ShiftModifier;
  s.ctrl = e->modifiers() & Qt::ControlModifier;
  souris(s);
}

void TpaintBoxGraphe::mousePressEvent(QMouseEvent* e) { Transmet(e, TsourisGraphe::appui); }
void TpaintBoxGraphe::mouseMoveEvent(QMouseEvent* e) { Transmet(e, TsourisGraphe::deplacement); }
void TpaintBoxGraphe::mouseReleaseEvent(QMouseEvent* e) { Transmet(e, TsourisGraphe::relache); }
void TpaintBoxGraphe::mouseDoubleClickEvent(QMouseEvent* e) { Transmet(e, TsourisGraphe::doubleClic); }

TColor THotePaintBox::CouleurFenetre() { return VersTColor(boite_.palette().color(QPalette::Base)); }
TColor THotePaintBox::CouleurTitreActif() { return VersTColor(boite_.palette().color(QPalette::Highlight)); }
TColor THotePaintBox::CouleurSurbrillance() { return VersTColor(boite_.palette().color(QPalette::Highlight)); }

int THotePaintBox::LargeurEcran() {
  const QScreen* e = boite_.screen() ? boite_.screen() : QGuiApplication::primaryScreen();
  return e ? e->geometry().width() : 1920;
}

Trect THotePaintBox::RectangleLabelYcurseur() {
  if (!label_ || !label_->isVisible()) return {};
  // Both corners are taken in window coordinates and subtracted, giving the label's place relative
  // to the box. A label at (30, 50) and a box at (10, 20) give (20, 30).
  const QPoint coin = label_->mapTo(boite_.window(), QPoint(0, 0)) - boite_.mapTo(boite_.window(), QPoint(0, 0));
  return {coin.x(), coin.y(), coin.x() + label_->width(), coin.y() + label_->height()};
}

// The lambda holds its own copy of the message, since the caller's string may be gone when the
// timer fires.
void THotePaintBox::AfficheErreur(const std::string& message) {
  // never inside a paint: the box comes once the event loop runs again
  QTimer::singleShot(0, [message] { services().dialogues->AfficheErreur(message); });
}

void THotePaintBox::Differe(std::function<void()> tache) { QTimer::singleShot(0, std::move(tache)); }

void THotePaintBox::DemandeRepeint() { boite_.update(); }

void THotePaintBox::AjouteLigneExpression(const std::string& ligne) {
  if (ligneExpression) ligneExpression(ligne);
}

void THotePaintBox::RemplitTableauTangentes(const std::vector<std::vector<std::string>>& lignes) {
  if (tableauTangentes) tableauTangentes(lignes);
}
