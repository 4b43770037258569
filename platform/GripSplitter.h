#pragma once
// A bar set against one side of a panel, its associate: dragging the bar resizes the panel between a minimum and a
// maximum; dragging it almost shut, or clicking the grip button in its middle, collapses the panel to nothing (the
// splitter is then snapped) and a second click brings it back. A caption can run along the bar.
// The panel stands against a side of its parent, either placed by hand or in a box layout of the parent; in a
// layout the panel's size is fixed by the splitter and the layout places both.
#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>

// The side of its parent a panel stands against; the bar takes the panel's side.
enum class TcoteBarre { Aucun, Haut, Bas, Gauche, Droite };

class TGripSplitter : public QWidget {
public:
  explicit TGripSplitter(QWidget* parent = nullptr);
  ~TGripSplitter() override;

  const QString& caption() const { return caption_; }
  void SetCaption(const QString& texte);
  QWidget* Associate() const { return associate_; }
  // The panel and the side it stands against; nullptr or Aucun: none (the splitter is inactive and expanded).
  void SetAssociate(QWidget* panneau, TcoteBarre cote);
  int Size() const { return size_; }
  void SetSize(int taille);  // up to 0 gives 1
  int MinSplitSize() const { return minSplit_; }
  void SetMinSplitSize(int taille);  // negative gives 0; a smaller non-zero maximum is raised to it
  int MaxSplitSize() const { return maxSplit_; }
  void SetMaxSplitSize(int taille);  // negative gives 0 (no limit); a larger minimum is lowered to it
  bool Snapped() const { return snapped_; }
  void SetSnapped(bool replie);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool t);
  Qt::CursorShape SizingCursor() const { return curseur_; }
  void SetSizingCursor(Qt::CursorShape c) { curseur_ = c; }
  bool UseThemes() const { return useThemes_; }
  void SetUseThemes(bool u);
  bool Beveled() const { return beveled_; }
  void SetBeveled(bool b);
  QColor Color() const { return couleur_; }
  void SetColor(const QColor& c);
  // Raised when the panel's size changes by dragging or by the button.
  std::function<void(TGripSplitter&)> OnResize;

  TcoteBarre Alignement() const { return alignement_; }
  // The bar stands left or right of its panel.
  bool Vertical() const { return alignement_ == TcoteBarre::Gauche || alignement_ == TcoteBarre::Droite; }
  bool Actif() const { return associate_ && alignement_ != TcoteBarre::Aucun; }
  // The grip button, in the bar's coordinates; empty when the bar has no side.
  virtual QRect GetButtonRect() const;
  // The panel's size across the bar (its width beside a left or right bar).
  int TailleAssociate() const;

protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  bool eventFilter(QObject* objet, QEvent* e) override;

private:
  QString caption_;
  QPointer<QWidget> associate_;
  TcoteBarre coteAssociate_ = TcoteBarre::Aucun, alignement_ = TcoteBarre::Aucun;
  int size_ = 16, minSplit_ = 50, maxSplit_ = 0;
  bool snapped_ = false, transparent_ = false, useThemes_ = true, beveled_ = false;
  Qt::CursorShape curseur_ = Qt::SplitHCursor;
  QColor couleur_;
  // mouse over the bar, bar being dragged, mouse over the button, button pressed
  bool surBarre_ = false, glisse_ = false, surBouton_ = false, boutonEnfonce_ = false;
  int tailleAvantRepli_ = 0;
  bool dansDisposition_ = false;
  QMetaObject::Connection detruit_;

  void Dispose();
  void SetTailleAssociate(int taille);
  bool DansLayout(const QWidget* w) const;
  void MajSurvol(const QPoint& p);
  int Epaisseur() const { return Vertical() ? width() : height(); }
};
