// Pens and texts of the engine on a 400 x 300 picture: where the ink of an aligned text lands.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <functional>

#include "OutilsGraphe.h"
#include "model/ReglagesGraphe.h"

namespace {

struct CasTexte {
  int code;
  bool vertical;
  bool axeYpositif;
};

// The cell the alignment rule gives for a text of size (w, h) written at (x, y).
Trect CelluleAttendue(const CasTexte& c, int x, int y, int w, int h) {
  const bool bas = (c.code & 8) && !(c.code & 16), milieuV = (c.code & 24) == 24;
  const bool centre = (c.code & 6) == 6, droite = (c.code & 2) && !(c.code & 4);
  if (c.vertical) {
    if (bas) x -= h;
    if (milieuV) x -= h / 2;
    if (centre) y -= w / 2;
    if (droite) y -= w;
    return {x, y, x + h, y + w};
  }
  if (bas) y += c.axeYpositif ? h : -h;
  if (milieuV) y += c.axeYpositif ? h / 2 : -(h / 2);
  if (centre) x -= w / 2;
  if (droite) x -= w;
  return {x, y, x + w, y + h};
}

TEST(Primitives, MyTextOutPlaceLEncreSelonLAlignement) {
  resetReglagesGraphe();
  const std::string texte = "Axe 12";
  int n = 0;
  for (bool vertical : {false, true})
    for (bool positif : {false, true})
      for (int code : {0, 2, 6, 8, 10, 14, 30}) {
        const CasTexte cas{code, vertical, positif};
        ImageTest img(400, 300);
        TgrapheVex g;
        g.canvas = img.canvas.get();
        g.axeYpositif = positif;
        img.canvas->SetPolice("DejaVu Sans", 20, false, vertical);
        const TtailleTexte t = img.canvas->TailleTexte(texte);
        g.SetTextAlign(code);
        g.MyTextOut(200, 150, texte);
        const Trect attendu = CelluleAttendue(cas, 200, 150, t.largeur, t.hauteur);
        img.Termine();
        const Trect encre = img.BoiteEncre({0, 0, 400, 300});
        const std::string nom = "texte_" + std::to_string(code) + (vertical ? "_v" : "_h") + (positif ? "_bas" : "");
        img.image.save(QString::fromStdString(DossierSorties() + nom + ".png"));
        ASSERT_LE(encre.Left, encre.Right) << nom;
        // ink inside the cell, and filling most of its long side
        EXPECT_GE(encre.Left, attendu.Left - 1) << nom;
        EXPECT_LE(encre.Right, attendu.Right) << nom;
        EXPECT_GE(encre.Top, attendu.Top - 1) << nom;
        EXPECT_LE(encre.Bottom, attendu.Bottom) << nom;
        const int longueur = vertical ? encre.Bottom - encre.Top : encre.Right - encre.Left;
        EXPECT_GT(longueur, (vertical ? attendu.Height() : attendu.Width()) * 3 / 4) << nom;
        ++n;
      }
  EXPECT_EQ(n, 28);
}

TEST(Primitives, CentreLeTexteSurLePoint) {
  ImageTest img(400, 300);
  TgrapheVex g;
  g.canvas = img.canvas.get();
  img.canvas->SetPolice("DejaVu Sans", 20, false, false);
  g.SetTextAlign(30);
  g.MyTextOut(200, 150, "HHHH");
  img.Termine();
  const Trect e = img.BoiteEncre({0, 0, 400, 300});
  EXPECT_NEAR((e.Left + e.Right) / 2.0, 200, 2);
  // capitals sit in the upper part of the cell, above the descender room
  EXPECT_LT(e.Top, 150);
  EXPECT_GT(e.Bottom, 145);
}

TEST(Primitives, CreatePen) {
  resetReglagesGraphe();
  ImageTest img(40, 40);
  TgrapheVex g;
  g.canvas = img.canvas.get();
  struct Cas {
    TstylePen style;
    int largeur;
    bool mono;
    bool geometrique;
    TColor couleur;
  };
  const Cas cas[] = {{psDash, 1, false, false, couleurs::rouge}, {psDash, 3, false, true, couleurs::rouge},
                     {psSolid, 5, false, false, couleurs::rouge}, {psDash, 1, true, false, couleurs::noir},
                     {psDash, 3, true, true, couleurs::noir}};
  for (const Cas& c : cas) {
    etatDessin().enMonochrome = c.mono;
    g.CreatePen(c.style, c.largeur, couleurs::rouge);
    const Tstylo s = img.canvas->Stylo();
    EXPECT_EQ(s.style, c.style);
    EXPECT_EQ(s.largeur, c.largeur);
    EXPECT_EQ(s.geometrique, c.geometrique);
    EXPECT_EQ(s.couleur, c.couleur);
  }
  resetReglagesGraphe();
}

TEST(Primitives, FondDuTexteSaufEnImpressionMonochrome) {
  for (bool mono : {false, true}) {
    resetReglagesGraphe();
    ImageTest img(200, 60);
    TgrapheVex g;
    g.canvas = img.canvas.get();
    etatDessin().enImpression = mono;
    etatDessin().enMonochrome = mono;
    img.canvas->SetPolice("DejaVu Sans", 20, false, false);
    g.MyTextOutFond(10, 10, "i i", couleurs::jaune);
    img.Termine();
    // a blank inside the text's cell is yellow only with a background
    const QRgb p = img.image.pixel(12, 12);
    EXPECT_EQ(qBlue(p) < 100, !mono) << mono;
  }
  resetReglagesGraphe();
}

// The canvas keeps the widths it measured: each font, set through the canvas or on its painter directly, measures
// as Qt measures it, and a text drawn after a change of font takes the new width.
TEST(Primitives, LargeursDesTextesSelonLaPolice) {
  ImageTest img(400, 100);
  TcanvasQt& c = *img.canvas;
  const std::string texte = "0,25 m";
  auto qt = [&] {
    return QFontMetrics(img.painter->font(), &img.image).horizontalAdvance(QString::fromStdString(texte));
  };
  struct Cas {
    const char* nom;
    std::function<void()> change;
  };
  const Cas cas[] = {
      {"12 px", [&] { c.SetPolice("DejaVu Sans", 12, false, false); }},
      {"30 px", [&] { c.SetPolice("DejaVu Sans", 30, false, false); }},
      {"gras", [&] { c.SetGras(true); }},
      {"italique", [&] { c.SetPolice("DejaVu Sans", 30, true, false); }},
      {"par le peintre", [&] {
         QFont f = img.painter->font();
         f.setPixelSize(18);
         img.painter->setFont(f);
       }},
  };
  int precedente = -1;
  for (const Cas& k : cas) {
    k.change();
    const int attendue = qt();
    EXPECT_EQ(c.TailleTexte(texte).largeur, attendue) << k.nom;
    EXPECT_EQ(c.TailleTexte(texte).hauteur, QFontMetrics(img.painter->font(), &img.image).height()) << k.nom;
    EXPECT_NE(attendue, precedente) << k.nom;
    precedente = attendue;
  }
  // the opaque background of a text covers the width of the font it is drawn with
  c.SetPolice("DejaVu Sans", 12, false, false);
  (void)c.TailleTexte(texte);
  c.SetPolice("DejaVu Sans", 30, false, false);
  c.SetTexteOpaque(true, couleurs::jaune);
  c.Texte(10, 10, texte);
  const int large = qt();
  img.Termine();
  EXPECT_EQ(CouleurPixel(img.image, 10 + large - 1, 11), couleurs::jaune);
  EXPECT_NE(CouleurPixel(img.image, 10 + large + 1, 11), couleurs::jaune);
}

}  // namespace
