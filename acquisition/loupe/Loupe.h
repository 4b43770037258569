#pragma once
// TLoupeForm: the round magnifier that follows the pointer over a picture, for the picture windows (video,
// chronophotograph, curve digitiser). One instance for the process, created on demand and freed by the user window
// that closes. The user says what it shows (a region of its picture at a screen point, enlarged, with a cross-hair
// of a colour) and gets its mouse and key events, since the magnifier lies under the pointer.
//
// On X11 it is a frameless tool window that stays on top and takes no focus, cut to a disc (and to the part that
// shows the picture) by its mask, so the desktop shows through without a compositor. Where a program cannot place
// its own top-level windows (Wayland) it is the same disc as a child of the picture's view.
#include <QImage>
#include <QWidget>
#include <functional>

#include "loupe/calcul/GeometrieLoupe.h"

class TLoupeForm : public QWidget {
public:
  // The size the disc was designed for, and the largest the magnifier may be.
  static constexpr int TailleDessin = 100;
  static constexpr int TailleMax = 128;

  // The instance, created when there is none.
  static TLoupeForm& Loupe();
  // The instance, or nullptr while none exists.
  static TLoupeForm* LoupeForm();
  // Frees it: the user window that closes does so; the next user creates a new one.
  static void Libere();

  struct Tevenements {
    std::function<void(QMouseEvent&)> appui, deplace, relache;
    std::function<void(QKeyEvent&)> touche;
  };
  // The handlers of the user window that shows it (positions in the magnifier's own pixels).
  void DefinitEvenements(Tevenements e) { evenements_ = std::move(e); }

  // Shows, centred on screen point pointeur, the part g of picture (g in display pixels, the picture in working
  // pixels, display = working * pasZoom) enlarged g.z times, with the cross-hair in couleur and, with fleches, the
  // two arrows of the axes. vue is the widget that displays the picture (the parent where windows cannot be placed).
  void Affiche(const QImage& image, double pasZoom, const TgeometrieLoupe& g, QPoint pointeur, QColor couleur,
               bool fleches, QWidget* vue);
  // Hides it (nothing when hidden).
  void Cache();

  // The handlers of a user window in positions over its picture widget; the release comes at the point under the
  // cross-hair, wherever the button was released.
  struct TevenementsVue {
    std::function<void(QPoint, Qt::MouseButton)> appui;
    std::function<void(QPoint, Qt::KeyboardModifiers)> deplace;
    std::function<void(QPoint, Qt::MouseButton)> relache;
    std::function<void(QKeyEvent&)> touche;
  };
  // Shows the instance over the picture widget vue at its point p, enlarging z times a picture shown largeurAff x
  // hauteurAff (display = working * pasZoom), and routes its events back to vue's positions.
  static void AfficheSur(QWidget* vue, QPoint p, int z, int largeurAff, int hauteurAff, const QImage& image,
                         double pasZoom, QColor couleur, bool fleches, TevenementsVue e);
  // Hides the instance when it shows: true then, for the user window to take its activation back.
  static bool CacheSiVisible();
  // The pointer lies on the showing instance: a picture left for it is not left.
  static bool SousPointeur();
  // What it shows, magnifier pixels (tests).
  const QImage& Contenu() const { return contenu_; }
  const TgeometrieLoupe& Geometrie() const { return geometrie_; }

protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

private:
  TLoupeForm();
  ~TLoupeForm() override;
  QImage contenu_;
  TgeometrieLoupe geometrie_;
  Tevenements evenements_;
};
