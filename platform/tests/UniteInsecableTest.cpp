#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <algorithm>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "platform/UniteInsecable.h"

namespace {

// The lines a wrapping text box makes of a text at a width.
QStringList Lignes(const QString& texte, qreal largeur) {
  QTextDocument d;
  d.setDefaultFont(QFont("DejaVu Sans", 10));
  d.setDocumentMargin(0);
  d.setPlainText(texte);
  QTextOption o = d.defaultTextOption();
  o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);  // as a QTextEdit wraps
  d.setDefaultTextOption(o);
  d.setTextWidth(largeur);
  (void)d.size();  // laid out
  QStringList r;
  const QTextLayout* l = d.begin().layout();
  for (int i = 0; i < l->lineCount(); ++i)
    r << texte.mid(l->lineAt(i).textStart(), l->lineAt(i).textLength()).trimmed();
  return r;
}

// At every width a line may end before a unit "/s", the unit stays with what comes before it.
TEST(UniteInsecable, UneUniteEnSlashNePartJamaisSeule) {
  for (const QString texte : {QString("Ecart-type sur k=2,273 /s"), QString("k=(1,234 ±0,012) /s"),
                              QString("Pente=0,0512 /s et b=3 /min")}) {
    // narrower than a value with its unit, any wrapping box cuts the value itself
    const QFontMetricsF m(QFont("DejaVu Sans", 10));
    qreal minimum = 0;
    for (const QString& mot : UniteInsecable(texte).split(' ')) minimum = std::max(minimum, m.horizontalAdvance(mot + ' '));
    bool coupureAvant = false;
    for (qreal largeur = 400; largeur >= 30; largeur -= 2) {
      if (largeur < minimum + 2) continue;
      coupureAvant = coupureAvant || Lignes(texte, largeur).filter(QRegularExpression("^/")).size() > 0;
      for (const QString& ligne : Lignes(UniteInsecable(texte), largeur)) {
        EXPECT_FALSE(ligne.startsWith('/')) << texte.toStdString() << " " << largeur;
      }
    }
    // the plain text did break there at one of those widths: the test sees the fault it guards against
    EXPECT_TRUE(coupureAvant) << texte.toStdString();
  }
  // only the blanks before "/" change
  EXPECT_EQ(UniteInsecable("a=1 m et b=2 /s"), QString("a=1 m et b=2\u00A0/s"));
  EXPECT_EQ(UniteInsecable("/s "), QString("/s "));
}

}  // namespace
