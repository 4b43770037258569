// Markers decimated by pixel: the picture is the same, pixel for pixel, as with every marker drawn, while far fewer
// shapes are drawn when many rows fall on the same pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Enregistreur.h"
#include "OutilsGraphe.h"
#include "draw/Marqueurs.h"
#include "model/ReglagesGraphe.h"

namespace {

class MarqueursDecimes : public ::testing::Test {
protected:
  void SetUp() override {
    AppliTest();
    DocumentVide();
    x = AjouteVariable("x", "µm");
    y = AjouteVariable("y", "V");
  }
  // Two pages of n rows on a figure that comes back over itself: the same pixels are met again after others.
  void Pages(int n) {
    for (int k = 0; k < 2; ++k) {
      const int p = AjoutePageDonnees(n);
      for (int i = 0; i < n; ++i) {
        Colonne(p, x)[i] = 0.6 + 0.2 * std::sin(i * 0.013 + k);
        Colonne(p, y)[i] = std::sin(i * 0.026) + 0.1 * k;
      }
    }
  }
  TcodeGrandeur x = 0, y = 0;
};

struct Dessin {
  QImage image;
  int formes = 0;
};

// The markers of every curve of g drawn alone on a fresh picture, decimated or not.
Dessin Marqueurs(TgrapheVex& g, bool decimes) {
  ImageTest img(320, 200);
  TcanvasEnregistreur enr(*img.canvas);
  DecimeMarqueurs(decimes);
  g.canvas = &enr;
  g.indexHisto = g.numeroHisto = 0;
  for (int i = 0; i < g.courbes.Count(); ++i) g.TraceCourbe(i);
  g.canvas = nullptr;
  DecimeMarqueurs(true);
  img.Termine();
  return {img.image, enr.ellipses + enr.rectangles + static_cast<int>(enr.lignes.size() + enr.polylignes.size() +
                                                                       enr.polygones.size() + enr.pixels.size())};
}

TEST_F(MarqueursDecimes, MemeImageAvecMoinsDeFormes) {
  Pages(6000);
  struct Cas {
    const char* quoi;
    int motif;
    std::function<void(TgrapheVex&)> prepare;
    // the share of shapes still drawn, at most (a new look starts a new run); 0: every one drawn
    double part = 1.0 / 3;
  };
  const auto rien = [](TgrapheVex&) {};
  const auto inactifs = [](TgrapheVex&) {
    for (int i = 0; i < 6000; i += 499) ctx().page(1).setPointActif(i, false);
  };
  const std::vector<Cas> cas = {
      {"croix", mCroix, rien},
      {"croix diagonales", mCroixDiag, rien},
      {"cercles", mCercle, rien},
      {"carrés pleins", mCarrePlein, rien},
      {"losanges", mLosange, rien},
      {"pixels", mPixel, rien},
      {"histogramme", mHisto, rien},
      {"échantillons", mEchantillon, rien},
      {"spectre", mSpectre, rien},
      {"réticules", mReticule, rien},
      {"barres", mBarreD, rien},
      {"points inactifs parmi des cercles pleins", mCerclePlein, inactifs, 0.8},
      {"points inactifs parmi des croix", mCroix, inactifs, 0.8},
      {"points inactifs parmi des échantillons", mEchantillon, inactifs, 0.8},
      {"couleurs du spectre", mCerclePlein,
       [](TgrapheVex& g) {
         for (int i = 0; i < g.courbes.Count(); ++i) g.courbes[i]->trace.ajoute(trCouleursSpectre);
       },
       1},
      {"monochrome", mCerclePlein, [](TgrapheVex&) { etatDessin().enMonochrome = true; }},
      // a black outline around a fill of the point's colour: two colours, every marker drawn
      {"couleurs du spectre en monochrome", mCerclePlein,
       [](TgrapheVex& g) {
         etatDessin().enMonochrome = true;
         for (int i = 0; i < g.courbes.Count(); ++i) g.courbes[i]->trace.ajoute(trCouleursSpectre);
       },
       0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    reglagesGraphe().taillePoint = 3;
    TgrapheVex g;
    for (int p = 1; p <= 2; ++p) {
      Tpage& pg = ctx().page(p);
      TCourbe* courbe = g.AjouteCourbe(pg.ValeurVar[x].get(), pg.ValeurVar[y].get(), 1, pg.nmes(), grandeur(x),
                                       grandeur(y), p);
      courbe->trace = {trPoint};
      courbe->Motif = static_cast<Tmotif>(c.motif);
      courbe->Couleur = p == 1 ? 0xC04000 : 0x0080FF;
    }
    ImageTest img(320, 200);
    g.LimiteFenetre = {0, 0, 320, 200};
    g.canvas = img.canvas.get();
    g.Draw();
    g.canvas = nullptr;
    c.prepare(g);
    const Dessin tous = Marqueurs(g, false);
    const Dessin decimes = Marqueurs(g, true);
    EXPECT_GE(tous.formes, 2 * 6000);
    EXPECT_TRUE(tous.image == decimes.image);
    if (c.part > 0) {
      EXPECT_LE(decimes.formes, c.part * tous.formes) << decimes.formes << " / " << tous.formes;
    } else {
      EXPECT_EQ(decimes.formes, tous.formes);
    }
    if (!(tous.image == decimes.image)) {
      const std::string nom = DossierSorties() + "/marqueurs_" + std::to_string(&c - cas.data());
      tous.image.save(QString::fromStdString(nom + "_tous.png"));
      decimes.image.save(QString::fromStdString(nom + "_decimes.png"));
    }
    etatDessin().enMonochrome = false;
    for (int p = 1; p <= 2; ++p)
      for (int i = 0; i < 6000; ++i) ctx().page(p).setPointActif(i, true);
  }
}

// A long spectrum: far more bars than pixel columns, drawn as one or two bars per column with the same picture,
// whether the bars are shifted, go below the base line or include inactive rows.
TEST_F(MarqueursDecimes, SpectreUneBarreParColonne) {
  constexpr int n = 40000;
  const int p = AjoutePageDonnees(n);
  for (int i = 0; i < n; ++i) {
    Colonne(p, x)[i] = i * 1e-3;
    Colonne(p, y)[i] = std::sin(i * 0.37) * std::sin(i * 0.0011) + (i % 997 == 0 ? 1.5 : 0);
  }
  struct Cas {
    const char* quoi;
    int decalage;
    bool negatifs, inactifs;
  };
  const Cas cas[] = {
      {"barres positives", 0, false, false},
      {"barres décalées", 3, false, false},
      {"barres de part et d'autre de la base", 0, true, false},
      {"lignes inactives", 0, false, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    for (int i = 0; i < n; ++i) {
      if (!c.negatifs) Colonne(p, y)[i] = std::abs(Colonne(p, y)[i]);
      ctx().page(p).setPointActif(i, !(c.inactifs && i % 1201 == 0));
    }
    TgrapheVex g;
    Tpage& pg = ctx().page(p);
    TCourbe* courbe = g.AjouteCourbe(pg.ValeurVar[x].get(), pg.ValeurVar[y].get(), 1, n, grandeur(x), grandeur(y), p);
    courbe->trace = {trPoint};
    courbe->Motif = mSpectre;
    courbe->decalage = c.decalage;
    courbe->Couleur = 0xC04000;
    ImageTest img(320, 200);
    g.LimiteFenetre = {0, 0, 320, 200};
    g.canvas = img.canvas.get();
    g.Draw();
    g.canvas = nullptr;
    const Dessin tous = Marqueurs(g, false);
    const Dessin minces = Marqueurs(g, true);
    EXPECT_GE(tous.formes, 2 * n);
    EXPECT_TRUE(tous.image == minces.image);
    // two segments a bar, at most two bars a column, the inactive ones on their own
    EXPECT_LE(minces.formes, 2 * 2 * 320 + 4 * (n / 1201 + 1));
    if (!(tous.image == minces.image)) {
      const std::string nom = DossierSorties() + "/spectre_" + std::to_string(&c - cas);
      tous.image.save(QString::fromStdString(nom + "_tous.png"));
      minces.image.save(QString::fromStdString(nom + "_minces.png"));
    }
  }
}

}  // namespace
