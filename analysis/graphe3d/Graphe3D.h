#pragma once
// The 3-D graph window: the curve of X, Y (depth) and Z in perspective, turned with the mouse, drawn on the screen,
// the printer, the pictures and the clipboard through one surface.
#include <QWidget>
#include <functional>
#include <string>

#include "calcul3d/VueGraphe3D.h"

class QAction;
class QMenu;
class QPainter;
class QToolButton;
class TFcoordonnees3D;
class TcanvasGraphe;

class Tfgraphe3D : public QWidget {
public:
  explicit Tfgraphe3D(QWidget* parent = nullptr);
  ~Tfgraphe3D() override;

  // The main window's part: its window layout, and its "Graphe 3D" button pressed while this window is active.
  std::function<int()> disposition;
  std::function<void()> restaure;
  std::function<void(bool)> boutonEnfonce;

  void WMVexMaj(int typeMaj, intptr_t codeMaj);
  // The window's frame became active (or another did): the main window's button follows, the print button is set.
  void Activation(bool active);
  void CoordonneesClick();
  void ImprimeClick();
  void CopierClick();
  void EnregistrerClick();
  // The graph as a picture under that name (the graph windows' formats); false when nothing was written.
  bool Enregistre(const std::string& nom);
  // The graph drawn over w x h device pixels of any painter (screen, picture, printer).
  void DessineSur(QPainter& p, int w, int h);
  void DessineSur(TcanvasGraphe& canvas, int w, int h);

  calcul3d::TvueGraphe3D vue;
  bool majFichierEnCours = true;
  QWidget* PaintBox = nullptr;
  QToolButton *AxesBtn = nullptr, *ImprimeBtn = nullptr, *CopierBtn = nullptr;
  QMenu* PopupMenu = nullptr;
  TFcoordonnees3D* Fcoordonnees3D = nullptr;

protected:
  bool eventFilter(QObject* o, QEvent* e) override;

private:
  void VisibiliteImprime();
};
