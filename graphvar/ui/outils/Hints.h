#pragma once
// The window's hints: the short one before "|" as the tool tip, the long one after it in the status bar.
#include <QHelpEvent>
#include <QTextEdit>
#include <QToolTip>
#include <QWidget>
#include <string>
#include <vector>

inline void Hint(QWidget* w, const char* texte) {
  const QString t = QString::fromUtf8(texte);
  const int barre = t.indexOf('|');
  w->setToolTip(barre < 0 ? t : t.left(barre).isEmpty() ? t.mid(barre + 1) : t.left(barre));
  w->setStatusTip(barre < 0 ? t : t.mid(barre + 1));
}

// The tool-tip event over a results memo: the hint of the line under the mouse (hints by line, "" for none).
inline bool HintLigne(QTextEdit* memo, QHelpEvent* h, const std::vector<std::string>& hints) {
  const int ligne = memo->cursorForPosition(h->pos()).blockNumber();
  if (ligne >= 0 && ligne < static_cast<int>(hints.size()) && !hints[static_cast<size_t>(ligne)].empty())
    QToolTip::showText(h->globalPos(), QString::fromStdString(hints[static_cast<size_t>(ligne)]), memo);
  else QToolTip::hideText();
  return true;
}
