/*
 * Lays out small MathML fragments and checks the geometry of the resulting box tree rather than
 * exact pixels. Each layout test wraps its markup with M, has DisposeMathML build the tree, then
 * finds the element under test with Cherche. A child's position is relative to its parent, and y
 * grows downward from the baseline, so boxes from different branches are compared only after
 * adding up origins. The last test drives the widget itself and saves its rendering.
 */
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QImage>
#include <QPainter>

#include "MathmlVue.h"

namespace {

// Sized in points because the exponent test compares pointSizeF(), which Qt gives as -1 for a font
// sized in pixels.
QFont Police() { return QFont(QStringLiteral("DejaVu Sans"), 13); }

// The inner mrow lets corps hold several sibling elements while the document keeps a single root.
QString M(const QString& corps) {
  return "<m:math display='block'><m:semantics><m:mrow>" + corps + "</m:mrow></m:semantics></m:math>";
}

// The box of the first element of that name, depth first, with its origin in the fragment.
const TboiteMathML* Cherche(const TboiteMathML& b, const QString& element, QPointF o, QPointF& origine) {
  if (b.element == element) {
    // Written only on a match, so after a null result the caller's point keeps its earlier value.
    // The returned pointer belongs to the tree and dies with it.
    origine = o;
    return &b;
  }
  for (const auto& e : b.enfants)
    if (const TboiteMathML* r = Cherche(*e, element, o + e->position, origine)) return r;
  return nullptr;
}

QRectF Rect(const TboiteMathML& b, QPointF o) { return b.Rect().translated(o); }

TEST(MathmlVue, Fraction) {
  auto b = DisposeMathML(M("<m:mfrac><m:mi>a</m:mi><m:mrow><m:mi>b</m:mi><m:mo>+</m:mo><m:mi>c</m:mi></m:mrow></m:mfrac>"), Police());
  ASSERT_TRUE(b);
  QPointF o;
  const TboiteMathML* f = Cherche(*b, "mfrac", {}, o);
  ASSERT_TRUE(f);
  // barre is a height above the fraction's own baseline, so it is subtracted: with an origin at y
  // = 20 and barre = 5, the bar lies at y = 15.
  const double barre = o.y() - f->barre;
  const QRectF num = Rect(*f->enfants[0], o + f->enfants[0]->position), den = Rect(*f->enfants[1], o + f->enfants[1]->position);
  EXPECT_LE(num.bottom(), barre);   // numerator above the bar
  EXPECT_GE(den.top(), barre);      // denominator under it
  EXPECT_NEAR(num.center().x(), den.center().x(), 0.5);
  // The denominator is the wider part here (b+c against a), so it is the one that sets the least
  // width of the fraction.
  EXPECT_GE(f->largeur, den.width());
}

TEST(MathmlVue, PuissanceEtIndices) {
  auto b = DisposeMathML(M("<m:msup><m:mi>x</m:mi><m:mn>2</m:mn></m:msup>"), Police());
  ASSERT_TRUE(b);
  QPointF o;
  const TboiteMathML* s = Cherche(*b, "msup", {}, o);
  ASSERT_TRUE(s);
  const TboiteMathML& base = *s->enfants[0];
  const TboiteMathML& exp = *s->enfants[1];
  EXPECT_LT(exp.position.y(), base.position.y());  // raised
  EXPECT_LT(exp.police.pointSizeF(), base.police.pointSizeF());  // smaller
  // The exponent starts no further left than the base's right edge, so the two don't overlap.
  EXPECT_GE(exp.position.x(), base.largeur);
  auto i = DisposeMathML(M("<m:msubsup><m:mo>&#8747;</m:mo><m:mn>0</m:mn><m:mn>1</m:mn></m:msubsup>"), Police());
  ASSERT_TRUE(i);
  const TboiteMathML* ss = Cherche(*i, "msubsup", {}, o);
  ASSERT_TRUE(ss);
  // The children follow the markup's order: base, lower limit, upper limit.
  EXPECT_GT(ss->enfants[1]->position.y(), 0);  // the start under the baseline
  EXPECT_LT(ss->enfants[2]->position.y(), 0);  // the end above
}

TEST(MathmlVue, RacineEtTableau) {
  auto b = DisposeMathML(M("<m:msqrt><m:mrow><m:mi>x</m:mi><m:mo>+</m:mo><m:mn>12345</m:mn></m:mrow></m:msqrt>"), Police());
  ASSERT_TRUE(b);
  QPointF o;
  const TboiteMathML* r = Cherche(*b, "msqrt", {}, o);
  ASSERT_TRUE(r);
  const TboiteMathML& radicande = *r->enfants[0];
  // the overline runs from the radicand's left to the box's right: as wide as the radicand
  EXPECT_GE(r->largeur - radicande.position.x(), radicande.largeur);
  // The overline's height above the baseline must clear the top of the radicand.
  EXPECT_GE(r->barre, radicande.haut);
  auto t = DisposeMathML(M("<m:mo>{</m:mo><m:mtable><m:mtr><m:mtd><m:mi>x</m:mi></m:mtd><m:mtd><m:mn>1</m:mn></m:mtd></m:mtr>"
                           "<m:mtr><m:mtd><m:mtext>else</m:mtext></m:mtd><m:mtd><m:mn>2000</m:mn></m:mtd></m:mtr></m:mtable>"),
                         Police());
  ASSERT_TRUE(t);
  const TboiteMathML* tab = Cherche(*t, "mtable", {}, o);
  ASSERT_TRUE(tab);
  ASSERT_EQ(tab->enfants.size(), 2u);
  // Cell positions are relative to their row. The wide cells "else" and "2000" are both in the
  // second row, so equal x values show that columns are shared and not laid out row by row.
  for (size_t c = 0; c < 2; ++c)
    EXPECT_EQ(tab->enfants[0]->enfants[c]->position.x(), tab->enfants[1]->enfants[c]->position.x());
  EXPECT_LT(tab->enfants[0]->position.y(), tab->enfants[1]->position.y());
  // the brace stretched to the table
  const TboiteMathML& accolade = *t->enfants[0]->enfants[0]->enfants[0];
  EXPECT_TRUE(accolade.etire);
  // Height above plus depth below the baseline gives the full extent; half a unit is allowed for
  // rounding.
  EXPECT_GE(accolade.haut + accolade.bas, tab->haut + tab->bas - 0.5);
}

TEST(MathmlVue, MarquageInvalideOuProfond) {
  EXPECT_FALSE(DisposeMathML("<m:math><m:mi>x</m:math>", Police()));
  EXPECT_FALSE(DisposeMathML("", Police()));
  QString profond;
  // As many openings as closings keep the markup well formed, so only its depth is put to the
  // test. A box must come back, but its content is not checked.
  for (int k = 0; k < 5000; ++k) profond += "<m:mrow>";
  profond += "<m:mi>x</m:mi>";
  for (int k = 0; k < 5000; ++k) profond += "</m:mrow>";
  EXPECT_TRUE(DisposeMathML(M(profond), Police()));
}

// The page of the tab, as a person sees it.
TEST(MathmlVue, Image) {
  TvueMathML vue;
  vue.SetPage({"<p><b>Grandeurs</b></p>",
               M("<m:mi>y</m:mi><m:mo>=</m:mo><m:mfrac><m:mn>1</m:mn><m:mrow><m:mi>a</m:mi><m:mo>+</m:mo><m:msqrt><m:mrow><m:mi>x</m:mi></m:mrow></m:msqrt></m:mrow></m:mfrac>").toStdString(),
               "<br/>",
               M("<m:mi>z</m:mi><m:mo>=</m:mo><m:msup><m:mrow><m:mo>(</m:mo><m:mrow><m:mi>a</m:mi><m:mo>+</m:mo><m:mi>b</m:mi></m:mrow><m:mo>)</m:mo></m:mrow><m:mn>2</m:mn></m:msup>").toStdString(),
               M("<m:mi>s</m:mi><m:mo>=</m:mo><m:mrow><m:msubsup><m:mo>&#8747;</m:mo><m:mn>0</m:mn><m:mi>t</m:mi></m:msubsup><m:mi>&#969;</m:mi><m:mrow><m:mo>d</m:mo><m:mi>t</m:mi></m:mrow></m:mrow>").toStdString(),
               M("<m:mi>p</m:mi><m:mo>=</m:mo><m:mrow><m:mo>{</m:mo><m:mrow><m:mtable><m:mtr><m:mtd><m:mrow><m:mi>x</m:mi><m:mo>&lt;</m:mo><m:mi>a</m:mi></m:mrow></m:mtd><m:mtd><m:mi>b</m:mi></m:mtd></m:mtr><m:mtr><m:mtd><m:mtext>else</m:mtext></m:mtd><m:mtd><m:mi>c</m:mi></m:mtd></m:mtr></m:mtable></m:mrow></m:mrow>").toStdString(),
               "<p><b>Modélisation</b></p>",
               M("<m:mi mathvariant='italic'>u&#916;</m:mi><m:mo>=</m:mo><m:mrow><m:mi type='function'>exp</m:mi><m:mo>(</m:mo><m:mfrac><m:mrow><m:mo>-</m:mo><m:mi>t</m:mi></m:mrow><m:mi>&#964;</m:mi></m:mfrac><m:mo>)</m:mo></m:mrow>").toStdString()});
  // Eight pieces give seven lines: the lone break adds none of its own.
  ASSERT_EQ(vue.Lignes().size(), 7u);
  // one under the other
  for (size_t k = 1; k < vue.Lignes().size(); ++k) {
    const auto& a = *vue.Lignes()[k - 1];
    const auto& b = *vue.Lignes()[k];
    // Each position is a baseline, so the lowest point of one line is compared with the highest
    // point of the next.
    EXPECT_LE(a.position.y() + a.bas, b.position.y() - b.haut);
  }
  // Without a layout or a shown window, the widget needs its size set by hand for the whole page
  // to be drawn.
  vue.resize(vue.sizeHint());
  QImage image(vue.size(), QImage::Format_RGB32);
  // A new QImage has undefined pixels until it is filled.
  image.fill(Qt::white);
  vue.render(&image);
  const QString fichier = QStringLiteral(VEX_BINAIRES_TEST "/mathml_vue.png");
  // Only the saving is checked; the picture is there to be looked at.
  EXPECT_TRUE(image.save(fichier));
}

}  // namespace
