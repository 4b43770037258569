#pragma once
// The widget that shows one graph: it keeps the picture of the last drawing, paints it and then the overlay
// (reticles, cursors, rubber band, the annotation being dragged), and hands the mouse to its window in the
// engine's pixels. Moving what follows the mouse repaints the kept picture and the overlay, never the graph.
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <functional>

#include "ports/HoteGraphe.h"

class TgrapheVex;

struct TsourisGraphe {
  enum Genre { appui, deplacement, relache, doubleClic } genre = deplacement;
  int x = 0, y = 0;                         // engine pixels
  Qt::MouseButton bouton = Qt::NoButton;    // the button pressed or released
  Qt::MouseButtons boutons = Qt::NoButton;  // the buttons held
  bool shift = false, ctrl = false;
};

class TpaintBoxGraphe : public QWidget {
public:
  explicit TpaintBoxGraphe(QWidget* parent = nullptr);

  void SetGraphe(TgrapheVex* g);  // not owned
  TgrapheVex* graphe() const { return graphe_; }
  // How the window draws its graph into the picture (canvas and output rectangle already set); Draw by default.
  std::function<void(TgrapheVex&)> dessin;
  // The window's mouse handler.
  std::function<void(const TsourisGraphe&)> souris;
  // What the window draws last, over the engine's overlay (its own transient figures).
  std::function<void(QPainter&)> surcouche;
  // The graph changed: the next paint draws it again.
  void Invalide();
  const QImage& image() const { return image_; }
  // Drawings of the graph made so far (a repaint of the overlay alone makes none).
  int nombreDessins() const { return nombreDessins_; }

protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
  void Dessine();
  void Transmet(QMouseEvent* e, TsourisGraphe::Genre genre);
  TgrapheVex* graphe_ = nullptr;
  QImage image_;
  bool valide_ = false;
  int nombreDessins_ = 0;
};

// The host of an engine shown in a paint box: colours from the palette, repaints of the box, work queued after
// the paint, errors shown in a box once the paint is over, and the rectangle of the window's Y-reading label.
class THotePaintBox : public IHoteGraphe {
public:
  explicit THotePaintBox(TpaintBoxGraphe& boite, QWidget* labelYcurseur = nullptr)
      : boite_(boite), label_(labelYcurseur) {}
  TColor CouleurFenetre() override;
  TColor CouleurTitreActif() override;
  TColor CouleurSurbrillance() override;
  int LargeurEcran() override;
  Trect RectangleLabelYcurseur() override;
  void AfficheErreur(const std::string& message) override;
  void Differe(std::function<void()> tache) override;
  void DemandeRepeint() override;
  void AjouteLigneExpression(const std::string& ligne) override;
  void RemplitTableauTangentes(const std::vector<std::vector<std::string>>& lignes) override;
  // Set by the window that owns the box: its way to the quantities window (through the application's host) and
  // its tangents table dialog. Unset, the requests are dropped.
  std::function<void(const std::string&)> ligneExpression;
  std::function<void(const std::vector<std::vector<std::string>>&)> tableauTangentes;

private:
  TpaintBoxGraphe& boite_;
  QWidget* label_;
};
