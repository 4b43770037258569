/*
 * Keeps a bar glued to one side of a panel and turns mouse movements on it into a new size for
 * that panel. The setters and the mouse handlers change the wanted state, then Dispose brings
 * panel and bar into line with it: parent, side, limits, positions. An event filter on the panel,
 * and the bar's own move and resize events, lead back to Dispose when something else changes the
 * geometry. dansDisposition_ stops the events Dispose causes itself from starting it again.
 * alignement_ is set there and not in SetAssociate, and the bar reacts to the mouse just while
 * Actif() holds.
 */
#include "platform/GripSplitter.h"

#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

TGripSplitter::TGripSplitter(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  couleur_ = palette().color(QPalette::Window);
}

// Done while the members still exist, so the panel loses its event filter and the destroyed
// connection before the base class is torn down.
TGripSplitter::~TGripSplitter() { SetAssociate(nullptr, TcoteBarre::Aucun); }

void TGripSplitter::SetCaption(const QString& texte) {
  caption_ = texte;
  update();
}

void TGripSplitter::SetTransparent(bool t) {
  transparent_ = t;
  update();
}

void TGripSplitter::SetUseThemes(bool u) {
  useThemes_ = u;
  update();
}

void TGripSplitter::SetBeveled(bool b) {
  beveled_ = b;
  update();
}

void TGripSplitter::SetColor(const QColor& c) {
  couleur_ = c;
  update();
}

void TGripSplitter::SetSize(int taille) {
  taille = std::max(taille, 1);
  if (taille == size_) return;
  size_ = taille;
  Dispose();
}

void TGripSplitter::SetMinSplitSize(int taille) {
  minSplit_ = std::max(taille, 0);
  // Keeps minSplit_ <= maxSplit_ whenever there is a maximum: with limits 50 and 80, a new minimum
  // of 100 makes both 100.
  if (maxSplit_ != 0 && maxSplit_ < minSplit_) maxSplit_ = minSplit_;
  Dispose();
}

void TGripSplitter::SetMaxSplitSize(int taille) {
  maxSplit_ = std::max(taille, 0);
  // The last setter called wins: with a minimum of 50, a maximum of 30 lowers the minimum to 30.
  if (maxSplit_ != 0 && maxSplit_ < minSplit_) minSplit_ = maxSplit_;
  Dispose();
}

void TGripSplitter::SetAssociate(QWidget* panneau, TcoteBarre cote) {
  // The former panel is released first, so calling again with the same panel leaves one
  // connection. On the first call detruit_ is empty and disconnect does nothing.
  if (associate_) associate_->removeEventFilter(this);
  disconnect(detruit_);
  associate_ = panneau;
  coteAssociate_ = panneau ? cote : TcoteBarre::Aucun;
  if (panneau) {
    panneau->installEventFilter(this);
    // a panel destroyed leaves the splitter inactive and expanded
    detruit_ = connect(panneau, &QObject::destroyed, this, [this] {
      associate_ = nullptr;
      coteAssociate_ = TcoteBarre::Aucun;
      Dispose();
    });
  }
  Dispose();
}

// Looks just at the direct items of the parent's own layout: a widget held in a nested layout
// counts as placed by hand.
bool TGripSplitter::DansLayout(const QWidget* w) const {
  const QWidget* p = w ? w->parentWidget() : nullptr;
  return p && p->layout() && p->layout()->indexOf(const_cast<QWidget*>(w)) >= 0;
}

int TGripSplitter::TailleAssociate() const {
  if (!associate_) return 0;
  const bool largeur = coteAssociate_ == TcoteBarre::Gauche || coteAssociate_ == TcoteBarre::Droite;
  return largeur ? associate_->width() : associate_->height();
}

void TGripSplitter::SetTailleAssociate(int taille) {
  if (!associate_) return;
  taille = std::max(taille, 0);
  QWidget& a = *associate_;
  const bool largeur = coteAssociate_ == TcoteBarre::Gauche || coteAssociate_ == TcoteBarre::Droite;
  if (DansLayout(&a)) {
    if (largeur) a.setFixedWidth(taille);
    else a.setFixedHeight(taille);
    // the layout places the panel now, so that its size can be read back at once
    a.parentWidget()->layout()->activate();
    return;
  }
  QRect g = a.geometry();
  // a panel against the right or bottom side keeps that edge
  switch (coteAssociate_) {
    case TcoteBarre::Gauche: g.setWidth(taille); break;
    // right() is the last pixel inside, hence the + 1: a panel at x 300 and 100 wide has right()
    // 399, so a size of 60 moves its left to 340 and the edge stays at 400.
    case TcoteBarre::Droite: g.setLeft(g.right() + 1 - taille); break;
    case TcoteBarre::Haut: g.setHeight(taille); break;
    case TcoteBarre::Bas: g.setTop(g.bottom() + 1 - taille); break;
    case TcoteBarre::Aucun: break;
  }
  a.setGeometry(g);
}

void TGripSplitter::Dispose() {
  // Resizing the panel or the bar below sends events that call Dispose again; without this guard
  // they would recurse while the geometry is half done.
  if (dansDisposition_) return;
  dansDisposition_ = true;
  if (associate_ && coteAssociate_ != TcoteBarre::Aucun) {
    QWidget& a = *associate_;
    // The bar must be a sibling of the panel, since both geometries are used in the same parent's
    // coordinates. setParent hides a widget, hence show().
    if (parentWidget() != a.parentWidget()) {
      setParent(a.parentWidget());
      show();
    }
    // The default cursor is chosen just when the side changes, so one given to SetSizingCursor
    // survives later calls of Dispose.
    if (alignement_ != coteAssociate_) {
      const bool horizontale = coteAssociate_ == TcoteBarre::Haut || coteAssociate_ == TcoteBarre::Bas;
      curseur_ = horizontale ? Qt::SplitVCursor : Qt::SplitHCursor;
      alignement_ = coteAssociate_;
    }
    const int t = TailleAssociate();
    int voulue = 0;
    // A snapped panel is held at 0 whatever the limits. Otherwise, with limits 50 and 200, a size
    // of 30 becomes 50 and 250 becomes 200.
    if (!snapped_) {
      voulue = std::max(t, minSplit_);
      if (maxSplit_ != 0) voulue = std::min(voulue, maxSplit_);
    }
    // in a layout the panel's size is always the one fixed here
    if (voulue != t || DansLayout(&a)) SetTailleAssociate(voulue);
    if (DansLayout(this)) {
      if (Vertical()) setFixedWidth(size_);
      else setFixedHeight(size_);
      parentWidget()->layout()->activate();
    } else {
      const QRect g = a.geometry();
      switch (alignement_) {
        // The bar touches the panel without overlap: a left panel from x 0, 100 wide, has right()
        // 99 and the bar starts at 100.
        case TcoteBarre::Gauche: setGeometry(g.right() + 1, g.top(), size_, g.height()); break;
        case TcoteBarre::Droite: setGeometry(g.left() - size_, g.top(), size_, g.height()); break;
        case TcoteBarre::Haut: setGeometry(g.left(), g.bottom() + 1, g.width(), size_); break;
        case TcoteBarre::Bas: setGeometry(g.left(), g.top() - size_, g.width(), size_); break;
        case TcoteBarre::Aucun: break;
      }
    }
  } else {
    alignement_ = TcoteBarre::Aucun;
    snapped_ = false;
    // Without a panel no drag or click can go on, so the mouse state is dropped too.
    surBarre_ = glisse_ = surBouton_ = boutonEnfonce_ = false;
  }
  dansDisposition_ = false;
  update();
}

void TGripSplitter::SetSnapped(bool replie) {
  if (!Actif() || replie == snapped_) {
    // An inactive splitter stays expanded, even when asked to collapse.
    snapped_ = replie && Actif();
    update();
    return;
  }
  // Set before the panel is resized: the resize event can run Dispose at once, and with the old
  // value it would push a collapsing panel back to its minimum or an opening one back to 0.
  snapped_ = replie;
  if (replie) {
    tailleAvantRepli_ = TailleAssociate();
    SetTailleAssociate(0);
  } else {
    // The size kept may be below a minimum raised since, hence the max; Dispose then applies the
    // maximum.
    SetTailleAssociate(std::max(tailleAvantRepli_, minSplit_));
  }
  Dispose();
}

QRect TGripSplitter::GetButtonRect() const {
  if (alignement_ == TcoteBarre::Aucun) return {};
  const int longueur = Vertical() ? height() : width();
  // h is half the button's length. A bar of 300 with size 16 gives max(50, 48) = 50, so the button
  // runs from 100 to 200. On a bar of 120, the 48 is cut to 40 and it runs from 20 to 100. The cap
  // of a third leaves about a sixth of the bar at each end for dragging.
  const int h = std::min(std::max(longueur / 6, 3 * size_), longueur / 3);
  const int milieu = longueur / 2;
  // from L/2 - h up to L/2 + h (excluded), across the whole thickness
  if (Vertical()) return QRect(0, milieu - h, width(), 2 * h);
  return QRect(milieu - h, 0, 2 * h, height());
}

void TGripSplitter::MajSurvol(const QPoint& p) {
  const bool bouton = Actif() && GetButtonRect().contains(p);
  const bool barre = rect().contains(p);
  if (bouton != surBouton_ || barre != surBarre_) {
    surBouton_ = bouton;
    surBarre_ = barre;
    update();
  }
  // The sizing cursor is for the parts that drag; over the button the widget's own setting is
  // removed.
  if (surBarre_ && !surBouton_) setCursor(curseur_);
  else unsetCursor();
}

void TGripSplitter::mousePressEvent(QMouseEvent* e) {
  if (!Actif()) return;
  // Refreshes the hover flags first, as they decide whether this press starts a click or a drag.
  MajSurvol(e->position().toPoint());
  if (surBouton_) boutonEnfonce_ = true;
  else if (surBarre_) glisse_ = true;
  update();
}

void TGripSplitter::mouseMoveEvent(QMouseEvent* e) {
  if (!Actif()) return;
  if (!glisse_) {
    MajSurvol(e->position().toPoint());
    return;
  }
  // The bar moves during the drag, so the mouse is measured in the parent's coordinates, which are
  // also those of the panel's geometry.
  QPoint p = mapToParent(e->position().toPoint());
  // the drag stays inside the parent: a panel never pushes its window wider or taller
  const QWidget* parent = parentWidget();
  if (parent) p = QPoint(std::clamp(p.x(), 0, parent->width() - 1), std::clamp(p.y(), 0, parent->height() - 1));
  const QRect g = associate_->geometry();
  const int s = size_ / 2, m = minSplit_;
  // distance of the mouse from the panel's fixed edge, and the position under which the panel snaps shut
  int distance = 0;
  switch (alignement_) {
    case TcoteBarre::Haut: distance = p.y() - g.top(); break;
    case TcoteBarre::Bas: distance = g.bottom() + 1 - p.y(); break;
    case TcoteBarre::Gauche: distance = p.x() - g.left(); break;
    case TcoteBarre::Droite: distance = g.right() + 1 - p.x(); break;
    case TcoteBarre::Aucun: return;
  }
  // With m = 50 and s = 8, a distance under 25 collapses the panel, 25 to 57 holds it at 50, and
  // from 58 it follows the mouse as distance - 8, so 100 gives 92. Taking off s keeps the mouse
  // near the middle of the bar. The drag goes on after a collapse, and moving back out reopens the
  // panel.
  if (distance < m / 2) {
    SetSnapped(true);
  } else {
    // Written directly, since SetSnapped(false) would bring back the size from before the collapse
    // instead of the one under the mouse.
    snapped_ = false;
    int taille = distance >= m + s ? distance - s : m;
    if (maxSplit_ != 0) taille = std::min(taille, maxSplit_);
    if (parent && parent->layout() && DansLayout(associate_)) {
      // in a layout, the other widgets keep at least their minimum size within the parent as it is
      const bool largeur = alignement_ == TcoteBarre::Gauche || alignement_ == TcoteBarre::Droite;
      const QSize mini = parent->layout()->minimumSize();
      // The layout's minimum includes the panel at its present fixed size, which is taken off to
      // leave the others. With a minimum of 350, a panel of 200 and a parent of 800, the others
      // need 150 and the panel may reach 650. The result is not cut below m.
      const int autres = (largeur ? mini.width() : mini.height()) - TailleAssociate();
      taille = std::min(taille, std::max((largeur ? parent->width() : parent->height()) - autres, m));
    }
    SetTailleAssociate(taille);
    // The panel has its size now; this applies the limits again and moves the bar beside it.
    Dispose();
  }
  if (OnResize) OnResize(*this);
}

void TGripSplitter::mouseReleaseEvent(QMouseEvent* e) {
  if (Actif()) {
    MajSurvol(e->position().toPoint());
    // A click counts when both press and release fall on the button; sliding off before release
    // cancels it.
    if (surBouton_ && boutonEnfonce_) {
      // Called before the toggle, so the handler still reads the old Snapped() and the old size.
      if (OnResize) OnResize(*this);
      SetSnapped(!snapped_);
    }
  }
  glisse_ = false;
  boutonEnfonce_ = false;
  update();
}

void TGripSplitter::leaveEvent(QEvent* e) {
  surBarre_ = surBouton_ = false;
  update();
  QWidget::leaveEvent(e);
}

void TGripSplitter::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // a bar resized from outside takes its new thickness
  if (!Actif() || dansDisposition_ || Epaisseur() == size_) return;
  // Reached when the thickness differs from size_; a change of length alone has already returned.
  size_ = std::max(Epaisseur(), 1);
  Dispose();
}

void TGripSplitter::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  // A hand-placed bar that is moved goes back to its panel's side; in a layout the layout's
  // position stands.
  if (Actif() && !dansDisposition_ && !DansLayout(this)) Dispose();
}

bool TGripSplitter::eventFilter(QObject* objet, QEvent* e) {
  // The event is only observed: the base class returns false, so the panel still handles it.
  if (objet == associate_ && (e->type() == QEvent::Resize || e->type() == QEvent::Move)) Dispose();
  return QWidget::eventFilter(objet, e);
}

void TGripSplitter::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!transparent_) {
    QRect fond = rect();
    if (Vertical()) fond.adjust(0, 1, 0, -1);
    else fond.adjust(1, 0, -1, 0);
    p.fillRect(fond, couleur_);
  }
  if (!Actif()) return;
  const QRect bouton = GetButtonRect();
  QStyleOptionToolButton cadre;
  cadre.initFrom(this);
  cadre.rect = bouton;
  cadre.state = isEnabled() ? QStyle::State_Enabled : QStyle::State_None;
  if (surBarre_) cadre.state |= boutonEnfonce_ ? QStyle::State_Sunken : QStyle::State_Raised;
  // a flat button while the mouse is away from the bar
  if (surBarre_) style()->drawPrimitive(QStyle::PE_PanelButtonTool, &cadre, &p, this);
  // the arrow points at the panel when it is open, away from it when snapped
  QStyle::PrimitiveElement fleche = QStyle::PE_IndicatorArrowLeft;
  switch (alignement_) {
    case TcoteBarre::Haut: fleche = snapped_ ? QStyle::PE_IndicatorArrowDown : QStyle::PE_IndicatorArrowUp; break;
    case TcoteBarre::Bas: fleche = snapped_ ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown; break;
    case TcoteBarre::Gauche: fleche = snapped_ ? QStyle::PE_IndicatorArrowRight : QStyle::PE_IndicatorArrowLeft; break;
    case TcoteBarre::Droite: fleche = snapped_ ? QStyle::PE_IndicatorArrowLeft : QStyle::PE_IndicatorArrowRight; break;
    case TcoteBarre::Aucun: break;
  }
  QStyleOption o;
  o.initFrom(this);
  // A button 16 by 100 gives a margin of 2 and an arrow square of 12, centred in the button.
  const int marge = std::max(1, std::min(bouton.width(), bouton.height()) / 6);
  const int cote = std::min(bouton.width(), bouton.height()) - 2 * marge;
  o.rect = QRect(0, 0, cote, cote);
  o.rect.moveCenter(bouton.center());
  o.state = isEnabled() ? QStyle::State_Enabled : QStyle::State_None;
  if (surBarre_ && boutonEnfonce_) o.state |= QStyle::State_Sunken;
  style()->drawPrimitive(fleche, &o, &p, this);

  if (caption_.isEmpty()) return;
  QFont police(QStringLiteral("DejaVu Sans"));
  police.setBold(true);
  p.setPen(Qt::black);
  p.setBackgroundMode(Qt::TransparentMode);
  if (Vertical()) {
    // The division comes first and drops the remainder: widths 16 to 19 all give 12 points.
    police.setPointSize(std::max(1, width() / 4 * 3));
    p.setFont(police);
    const QString texte = ' ' + caption_ + ' ';
    const int largeur = p.fontMetrics().horizontalAdvance(texte);
    // running upwards, centred along the bar
    p.translate(-2, (largeur + height()) / 2);
    // After this turn x runs up the bar. On a bar of 300 with a text of 100, the origin is at y
    // 200 and the text ends at 100.
    p.rotate(-90);
    p.drawText(0, p.fontMetrics().ascent(), texte);
  } else {
    police.setPointSize(std::max(1, height() / 3 * 2));
    p.setFont(police);
    const int largeur = p.fontMetrics().horizontalAdvance(caption_);
    p.drawText((width() - largeur) / 2, 1 + p.fontMetrics().ascent(), caption_);
  }
}
