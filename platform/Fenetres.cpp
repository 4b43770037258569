/*
 * Fills and clears the text panels of a status bar, gives a text editor one plain font, and draws
 * a red check-mark icon. Both panel functions reach their label through panneau, which recognises
 * panels by object name, so no list of them is kept. The editor and icon functions share no state
 * with them.
 */
#include "platform/Fenetres.h"

#include <algorithm>

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStatusBar>
#include <QTextEdit>

#include "base/Reglages.h"

namespace {
QLabel* panneau(QStatusBar* barre, int index) {
  if (!barre || index < 0 || index > 63) return nullptr;
  QLabel* p = nullptr;
  // Walks up from 0 so that missing panels are added in index order: asking for index 2 on an
  // empty bar creates 0, 1 and 2.
  for (int i = 0; i <= index; ++i) {
    QString nom = QStringLiteral("panneau%1").arg(i);
    p = barre->findChild<QLabel*>(nom, Qt::FindDirectChildrenOnly);
    if (!p) {
      p = new QLabel(barre);
      p->setObjectName(nom);
      p->setFixedWidth(16);
      barre->addWidget(p);
    }
  }
  return p;
}
}  // namespace

void SetStatusPanel(QStatusBar* barre, int index, const QString& texte) {
  if (QLabel* p = panneau(barre, index)) {
    QString t = QLatin1Char(' ') + texte + QLatin1Char(' ');
    p->setText(t);
    // toUcs4 counts code points rather than UTF-16 units: "abc" becomes " abc ", five characters
    // and 40 pixels.
    p->setFixedWidth(8 * static_cast<int>(t.toUcs4().size()));
  }
}

void EffaceStatusPanel(QStatusBar* barre, int index) {
  if (QLabel* p = panneau(barre, index)) {
    p->clear();
    p->setFixedWidth(16);
  }
}

void SetPoliceMemo(QTextEdit* memo) {
  if (!memo) return;
  const int taille = reglages().TaillePoliceMemo;
  QTextCharFormat f;
  f.setFontPointSize(taille);
  f.setFontWeight(QFont::Normal);
  f.setFontItalic(false);
  f.setFontUnderline(false);
  f.setFontStrikeOut(false);
  QTextCursor tout(memo->document());  // a cursor of its own: the user's caret does not move
  tout.select(QTextCursor::Document);
  // Merging changes just the properties set in f, so text colours and other formatting stay.
  tout.mergeCharFormat(f);
  memo->mergeCurrentCharFormat(f);
  QFont police = memo->font();
  police.setPointSize(taille);
  police.setBold(false);
  police.setItalic(false);
  police.setUnderline(false);
  police.setStrikeOut(false);
  memo->setFont(police);
  memo->document()->setDefaultFont(police);
}

QIcon IconeCocheRouge(int taille) {
  taille = std::max(taille, 8);
  QPixmap image(taille, taille);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QPen stylo(QColor(220, 0, 0), std::max(2.0, taille / 6.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(stylo);
  QPainterPath coche;
  coche.moveTo(taille * 0.18, taille * 0.55);
  coche.lineTo(taille * 0.42, taille * 0.80);
  coche.lineTo(taille * 0.85, taille * 0.20);
  p.drawPath(coche);
  // The painter has to let go of the pixmap before the icon is made from it.
  p.end();
  return QIcon(image);
}
