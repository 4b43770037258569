#pragma once
// A small renderer of presentation MathML over QPainter, for what the MathML page of the quantities window holds:
// mrow, mi, mn, mo, mtext, mfrac, msup, msubsup, munder, msqrt, mtable (mtr, mtd), mfenced, and the page's
// headings. The markup is read with QXmlStreamReader; anything else is laid out as a row of its children.
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

class QPainter;

// A laid-out box: its origin is on its baseline, at its left; `haut` above the baseline, `bas` below.
struct TboiteMathML {
  QString element;  // "mi", "mfrac", ... ("texte" for a heading)
  QString texte;
  QFont police;
  double largeur = 0, haut = 0, bas = 0;
  QPointF position;    // of the origin, relative to the parent's origin
  double barre = 0;    // mfrac: the bar's height above the baseline; msqrt: the overline's
  bool etire = false;  // a fence stretched to its neighbours
  std::vector<std::unique_ptr<TboiteMathML>> enfants;

  QRectF Rect() const { return QRectF(0, -haut, largeur, haut + bas); }
};

// Lays out one MathML fragment (a <math> element, prefixed or not) with the base font; nullptr when the text is no
// well-formed XML. Nesting deeper than 200 elements is cut.
std::unique_ptr<TboiteMathML> DisposeMathML(const QString& fragment, const QFont& police);
// Paints a box with its origin at `origine`.
void PeintMathML(QPainter& p, const TboiteMathML& boite, QPointF origine);

// The page: the headings and formulas of the page lines, one under the other, in a scrolling area.
class TvueMathML : public QWidget {
public:
  explicit TvueMathML(QWidget* parent = nullptr);
  void SetPage(const std::vector<std::string>& lignes);
  void SetPolice(const QFont& police);
  // The laid-out lines, with their origins in the widget.
  const std::vector<std::unique_ptr<TboiteMathML>>& Lignes() const { return lignes_; }
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* e) override;

private:
  void Dispose();
  std::vector<std::string> page_;
  QFont police_;
  std::vector<std::unique_ptr<TboiteMathML>> lignes_;
  QSize taille_;
};
