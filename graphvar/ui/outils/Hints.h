#pragma once
// The window's hints: the short one before "|" as the tool tip, the long one after it in the status bar.
#include <QWidget>

inline void Hint(QWidget* w, const char* texte) {
  const QString t = QString::fromUtf8(texte);
  const int barre = t.indexOf('|');
  w->setToolTip(barre < 0 ? t : t.left(barre).isEmpty() ? t.mid(barre + 1) : t.left(barre));
  w->setStatusTip(barre < 0 ? t : t.mid(barre + 1));
}
