// The per-page copy of the variables graph's settings: its start values, the copy in and the rules of the copy out.
#include <gtest/gtest.h>

#include "OutilsGraphe.h"
#include "model/ReglagesGraphe.h"
#include "model/TransfertGraphe.h"
#include "indicateur/Indicateur.h"

namespace {

// Pins down how a TtransfertGraphe, the stored copy, and a live TgrapheVex exchange settings.
// AssignEntree reads a graph into the copy and AssignSortie writes the copy to a graph. Apart from
// the start values and one round trip, the tests fill the copy by hand and call AssignSortie
// alone, since that direction applies rules as well as copying. It can also change the copy itself
// and the current page, so SetUp first builds an empty document with one page.
class TransfertGraphe : public ::testing::Test {
protected:
  void SetUp() override {
    DocumentVide();
    AjoutePageDonnees(4);
  }
};

TEST_F(TransfertGraphe, CreationDonneLesValeursDeDepart) {
  const TtransfertGraphe t;
  const auto& r = reglagesGraphe();
  for (int i = 1; i <= MaxOrdonnee; ++i) {
    EXPECT_EQ(t.nomY[i], "Y");
    EXPECT_EQ(t.nomX[i], "X");
    EXPECT_EQ(t.iMonde[i], 1);
    EXPECT_EQ(t.Trace[i], TsetTrace{trLigne});
    EXPECT_EQ(t.Ligne[i], LiDroite);
    // Colour and pattern are compared with the settings in force; the other start values are fixed
    // ones.
    EXPECT_EQ(t.Couleur[i], r.couleurCoord[i]);
    EXPECT_EQ(t.Motif[i], r.motifCoord[i]);
    EXPECT_EQ(t.Style[i], psSolid);
  }
  for (int m = 0; m < NbreMondes; ++m) {
    EXPECT_EQ(t.Grad[m], gLin);
    EXPECT_TRUE(t.Zero[m]);
    EXPECT_EQ(t.MinidB[m], 0);
    EXPECT_FALSE(t.AxeInverse[m]);
  }
  EXPECT_TRUE(t.optionGr.vide() && t.optionModele.vide());
  EXPECT_FALSE(t.SuperposePage || t.FilDeFer || t.UseDefault || t.UseDefaultX);
  EXPECT_TRUE(t.AutoTick);
  EXPECT_EQ(t.PasPoint, 1);
  EXPECT_EQ(t.indicateur, nullptr);
}

// Values are chosen unlike the start values checked above: were PasPoint lost on the way in, b
// would receive 1 instead of 7.
TEST_F(TransfertGraphe, AllerRetourParUnAutreGraphe) {
  TgrapheVex a;
  a.coordonnee[2].nomX = "t";
  a.coordonnee[2].nomY = "λ";
  a.coordonnee[2].iMondeC = 3;
  a.coordonnee[2].Trace = {trPoint, trVitesse};
  a.coordonnee[2].Ligne = LiSpline;
  a.coordonnee[2].couleur = RGB(1, 2, 3);
  a.coordonnee[2].styleT = psDash;
  a.coordonnee[2].Motif = mLosange;
  a.monde[1].Graduation = gdB;
  a.monde[1].zeroInclus = false;
  a.monde[1].MinidB = 1e-4;
  // Comes through because the options set below hold neither OgOrthonorme nor OgMemeZero; with
  // either, AssignSortie leaves the axis uninverted, as InversionSelonLesOptions checks.
  a.monde[0].axeInverse = true;
  a.zeroPolaire = 2.5;
  a.OptionGraphe = {OgQuadrillage, OgPolaire};
  a.OptionModele = {OmManuel};
  a.superposePage = a.FilDeFer = a.useDefault = a.useDefaultX = true;
  a.AutoTick = false;
  a.PasPoint = 7;
  TtransfertGraphe t;
  t.AssignEntree(a);
  TgrapheVex b;
  t.AssignSortie(b);
  EXPECT_EQ(b.coordonnee[2].nomX, "t");
  EXPECT_EQ(b.coordonnee[2].nomY, "λ");
  EXPECT_EQ(b.coordonnee[2].iMondeC, 3);
  EXPECT_EQ(b.coordonnee[2].Trace, (TsetTrace{trPoint, trVitesse}));
  EXPECT_EQ(b.coordonnee[2].Ligne, LiSpline);
  EXPECT_EQ(b.coordonnee[2].couleur, RGB(1, 2, 3));
  EXPECT_EQ(b.coordonnee[2].styleT, psDash);
  EXPECT_EQ(b.coordonnee[2].Motif, mLosange);
  EXPECT_EQ(b.monde[1].Graduation, gdB);
  EXPECT_EQ(b.monde[1].MinidB, 1e-4);
  EXPECT_TRUE(b.monde[0].axeInverse);
  EXPECT_EQ(b.zeroPolaire, 2.5);
  EXPECT_EQ(b.OptionGraphe, (TsetOptionGraphe{OgQuadrillage, OgPolaire}));
  EXPECT_EQ(b.OptionModele, TsetOptionModele{OmManuel});
  EXPECT_TRUE(b.superposePage && b.FilDeFer && b.useDefault && b.useDefaultX);
  EXPECT_FALSE(b.AutoTick);
  EXPECT_EQ(b.PasPoint, 7);
}

// A logarithmic axis has no zero, so AssignSortie clears the flag of world 2; world 1 is still
// gLin from the start values and keeps its own.
TEST_F(TransfertGraphe, UnMondeLogarithmiquePerdSonZeroJusqueDansLaCopie) {
  TtransfertGraphe t;
  t.Grad[2] = gLog;
  t.Zero[2] = true;
  t.Zero[1] = true;
  TgrapheVex g;
  t.AssignSortie(g);
  EXPECT_FALSE(g.monde[2].zeroInclus);
  EXPECT_FALSE(t.Zero[2]);  // the copy's own flag, not only the graph's
  EXPECT_TRUE(g.monde[1].zeroInclus);
  EXPECT_TRUE(t.Zero[1]);
}

TEST_F(TransfertGraphe, InversionSelonLesOptions) {
  const struct {
    TsetOptionGraphe options;
    bool inverse;
  } cas[] = {{{}, true}, {{OgQuadrillage}, true}, {{OgOrthonorme}, false}, {{OgMemeZero}, false}};
  for (const auto& k : cas) {
    // A new copy and a new graph for each case, so that no inversion carries over from the one
    // before.
    TtransfertGraphe t;
    t.AxeInverse[1] = true;
    t.optionGr = k.options;
    TgrapheVex g;
    t.AssignSortie(g);
    EXPECT_EQ(g.monde[1].axeInverse, k.inverse) << k.options.bits;
  }
}

TEST_F(TransfertGraphe, LIndicateurVaAussiALaPageCourante) {
  TtransfertGraphe t;
  Tindicateur bbt("BBT", 7.1, 0.8, RGB(0, 0, 255), RGB(255, 255, 0));
  Tindicateur* indicateur = &bbt;
  // The address itself is passed on, so the indicator must outlive whatever still reads it through
  // the graph or the page.
  t.indicateur = indicateur;
  TgrapheVex g;
  t.AssignSortie(g);
  EXPECT_EQ(g.indicateur, indicateur);
  EXPECT_EQ(ctx().pageCouranteP()->indicateurP, indicateur);
  // a world out of the engine's range goes to world 1
  t.iMonde[1] = 99;
  t.AssignSortie(g);
  EXPECT_EQ(g.coordonnee[1].iMondeC, 1);
}

}  // namespace
