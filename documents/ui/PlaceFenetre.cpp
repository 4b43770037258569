/*
 * Puts a window back at its saved place, kept inside its parent or, without a usable parent, its
 * screen. The size is settled first because the position's limits depend on it.
 */
#include "documents/ui/PlaceFenetre.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

void AppliquePlaceFenetre(QWidget* fenetre, const TplaceFenetre& place) {
  // Back to normal first, so that the geometry read and set below is the normal one.
  if (fenetre->isMaximized() || fenetre->isMinimized()) fenetre->showNormal();
  QWidget* zone = fenetre->parentWidget();
  QRect ecran = zone ? zone->rect() : QRect();
  if (!zone || ecran.width() < 50 || ecran.height() < 50)
    if (const QScreen* s = fenetre->screen()) ecran = s->availableGeometry();
  const QRect actuelle = fenetre->geometry();
  // a size of nothing or below would hide the window for good
  const QSize mini = QSize(120, 80).boundedTo(ecran.size());
  // The inner max keeps the upper bound from falling below the lower, which std::clamp does not
  // allow. In an area 800 wide starting at 0, a window 300 wide saved at x = 900 comes back at
  // 500.
  auto borne = [](int v, int bas, int haut) { return std::clamp(v, bas, std::max(bas, haut)); };
  const int largeur = borne(place.largeur().value_or(actuelle.width()), mini.width(), ecran.width());
  const int hauteur = borne(place.hauteur().value_or(actuelle.height()), mini.height(), ecran.height());
  const int gauche = borne(place.gauche().value_or(actuelle.x()), ecran.left(), ecran.right() + 1 - largeur);
  const int haut = borne(place.haut().value_or(actuelle.y()), ecran.top(), ecran.bottom() + 1 - hauteur);
  fenetre->setGeometry(gauche, haut, largeur, hauteur);
  const int etat = place.etat().value_or(0);
  if (etat == 1) fenetre->showMinimized();
  else if (etat == 2) fenetre->showMaximized();
}
