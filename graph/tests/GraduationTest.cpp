// Graduation steps and labels.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "OutilsGraphe.h"
#include "base/Reglages.h"
#include "model/Graduation.h"
#include "model/MessagesGraphe.h"
#include "model/ReglagesGraphe.h"
#include "text/FormatNombre.h"

namespace {

// Calls setDelta on worlds with chosen bounds and checks the step, the number of ticks per label
// and the label texts. The unit and format of axe select the kind of graduation, so tests change
// them before calling setDelta.
class Graduations : public ::testing::Test {
protected:
  void SetUp() override {
    DocumentVide();
    axe = grandeur(AjouteVariable("v"));
  }
  // Both pairs of bounds get the same values. The step is left automatic; a test that imposes one
  // clears autoTick itself.
  Tmonde Monde(double mini, double maxi, Tgraduation g = gLin) {
    Tmonde m;
    m.Graduation = g;
    m.mini = m.miniOrtho = mini;
    m.maxi = m.maxiOrtho = maxi;
    m.Axe = axe;
    return m;
  }
  Tgrandeur* axe = nullptr;
};

TEST_F(Graduations, PasAutomatiques) {
  // nticks is the number of steps from one label to the next, and fexposant the power of ten taken
  // out of the labels. For 0..10 with grand, steps of 0.5 and 4 ticks put a label every 2.
  struct Cas {
    double mini, maxi;
    bool grand;
    double delta;
    int nticks;
    double fexposant;
  };
  const Cas cas[] = {
      {0, 10, true, 0.5, 4, 1},          {0, 10, false, 1, 5, 1},          {0, 0.0034, false, 0.0002, 5, 1e-3},
      {0, 0.0034, true, 0.0001, 5, 1e-3}, {-250, 1300, false, 100, 5, 1e3}, {0, 45000, true, 1000, 5, 1e3},
      {0, 0.03, false, 0.002, 5, 1e-3},     {2.5e-6, 7e-6, true, 1e-7, 5, 1e-6},
  };
  for (const Cas& c : cas) {
    Tmonde m = Monde(c.mini, c.maxi);
    m.setDelta(c.grand);
    EXPECT_NEAR(m.deltaAxe, c.delta, c.delta * 1e-9) << c.mini << ".." << c.maxi << " " << c.grand;
    EXPECT_EQ(m.Nticks, c.nticks) << c.mini << ".." << c.maxi;
    EXPECT_DOUBLE_EQ(m.Fexposant, c.fexposant) << c.mini << ".." << c.maxi;
    EXPECT_GE(m.NbreChiffres, 3);
    EXPECT_LE(m.NbreChiffres, 6);
    EXPECT_LE(m.pointDebut, c.mini + 1e-12);
    // the first tick's place in its labelled step: labels fall on multiples of Nticks·deltaAxe
    const double t = m.Nticks * m.deltaAxe;
    // Tick k lies at pointDebut + k·deltaAxe and is labelled when TickDebut + k is a multiple of
    // Nticks. With steps of 100, 5 ticks and a start at -300, TickDebut must be 2, so that k = 3
    // labels 0. Three labelled steps are covered.
    for (int k = 0; k < 3 * m.Nticks; ++k)
      if ((m.TickDebut + k) % m.Nticks == 0) {
        const double v = m.pointDebut + k * m.deltaAxe;
        EXPECT_NEAR(v / t, std::round(v / t), 1e-6) << c.mini << ".." << c.maxi << " k " << k;
      }
  }
  Tmonde m = Monde(0, 0.0034);
  m.setDelta(false);
  // The label is the value divided by Fexposant, 1e-3 here, so setDelta must have run first.
  EXPECT_EQ(m.FormatMonde(0.001), "1");
  EXPECT_EQ(m.FormatMonde(0.003), "3");
  EXPECT_EQ(m.FormatMonde(0), "0");
}

TEST_F(Graduations, AnglesEtCalendrier) {
  axe->SetNomUnite("rad");
  Tmonde m = Monde(0, 6.3);
  m.setDelta(true);
  EXPECT_TRUE(m.graduationPiActive);
  // 6.3 holds about eight steps of π/4; the shorter range 0..2 below gets π/12, between seven and
  // eight steps.
  EXPECT_NEAR(m.deltaAxe, std::numbers::pi / 4, 1e-12);
  m = Monde(0, 2);
  m.setDelta(true);
  EXPECT_NEAR(m.deltaAxe, std::numbers::pi / 12, 1e-12);
  reglagesGraphe().GraduationPi = false;
  m = Monde(0, 6.3);
  m.setDelta(true);
  EXPECT_FALSE(m.graduationPiActive);
  // Switched on again before the polar case, so that Polaire alone explains the refusal; the
  // setting is shared and not part of m.
  reglagesGraphe().GraduationPi = true;
  m.Polaire = true;  // never in a polar world
  m.setDelta(true);
  EXPECT_FALSE(m.graduationPiActive);

  axe->SetNomUnite("\u00B0");
  m = Monde(0, 360);
  m.setDelta(true);
  EXPECT_DOUBLE_EQ(m.deltaAxe, 45);
  EXPECT_EQ(m.NbreChiffres, 3);
  m = Monde(0, 600);  // a = 5 gives 90°
  m.setDelta(true);
  EXPECT_DOUBLE_EQ(m.deltaAxe, 90);

  axe->SetNomUnite("s");
  axe->FormatU = fLongueDuree;
  m = Monde(0, 7200);
  m.setDelta(true);
  EXPECT_DOUBLE_EQ(m.deltaAxe, 1800);
  EXPECT_EQ(m.formatDuree, "hh:mm");
  EXPECT_EQ(m.FormatMonde(5400), formatLongueDuree(5400));
  // Ranges in seconds with the expected step: 30, 60 and 120 hours each give five steps. The last
  // is 12 days and 6 seconds, the .5 putting it just past 12 days, and gives steps of 3 days.
  const std::pair<double, double> durees[] = {{6 * 5 * 3600, 6 * 3600}, {6 * 10 * 3600, 12 * 3600},
                                              {6 * 20 * 3600, 24 * 3600}, {6 * 2 * 86400.5, 3 * 86400}};
  for (auto [etendue, pas] : durees) {
    m = Monde(0, etendue);
    m.setDelta(true);
    EXPECT_DOUBLE_EQ(m.deltaAxe, pas) << etendue;
  }

  axe->FormatU = fDate;
  m = Monde(45000, 45003);
  m.setDelta(true);
  // Dates count in days, so 0.5 is twelve hours and 45000.5 below is noon. The 1e-9 added there,
  // under a tenth of a millisecond, must not change the label.
  EXPECT_DOUBLE_EQ(m.deltaAxe, 0.5);
  EXPECT_EQ(m.formatDuree, "hh:mm");
  EXPECT_EQ(m.FormatMonde(45000.5 + 1e-9), "12:00");
  m = Monde(45000, 45300);
  m.setDelta(true);
  EXPECT_EQ(m.formatDuree, "dd/mmm");
  // Two mean months, 30.4375 being 365.25 / 12: about five steps in 300 days.
  EXPECT_NEAR(m.deltaAxe, 2 * 30.4375, 1e-9);
  m = Monde(45000, 45000);  // an empty range falls back to numbers
  m.setDelta(true);
  EXPECT_GT(m.deltaAxe, 0);
}

TEST_F(Graduations, EtiquettesLogarithmiques) {
  Tmonde m = Monde(-2, 4, gLog);
  m.setDelta(true);
  EXPECT_EQ(m.NbreChiffres, 4);
  EXPECT_EQ(m.Fexposant, 1);
  // FormatMonde receives the value itself, not its logarithm. Values from 0.05 to 200 are written
  // plainly, 1000 and 2e-5 as powers of ten with superscript digits; the sign is dropped, so -30
  // gives "30".
  const std::pair<double, const char*> cas[] = {{1, "1"},      {10, "10"},      {100, "100"}, {1000, "1\u00B710\u00B3"},
                                                {0.05, "0,05"}, {0.3, "0,3"},   {200, "200"}, {2e-5, "2\u00B710\u207B\u2075"},
                                                {-30, "30"},   {0, "0"}};
  for (auto [x, texte] : cas) EXPECT_EQ(m.FormatMonde(x), texte) << x;
}

TEST_F(Graduations, FormatGeneral) {
  // Value, significant digits, least number of exponent digits, text. 1000 needs four digits, more
  // than the 3 allowed, and turns into "1E+3"; with 2 exponent digits 1e-7 is "1E-07". NaN gives
  // an empty text.
  const std::tuple<double, int, int, const char*> cas[] = {
      {0.5, 3, 0, "0,5"},        {12345678, 3, 0, "1,23E+7"}, {1e-7, 3, 2, "1E-07"}, {-2.5, 3, 0, "-2,5"},
      {100, 3, 0, "100"},       {1000, 3, 0, "1E+3"},        {0.00001, 4, 0, "0,00001"}, {2, 6, 0, "2"},
      {0.1 + 0.2, 4, 0, "0,3"}, {NAN, 3, 0, ""}};
  for (auto [x, n, e, t] : cas) EXPECT_EQ(FormatGeneral(x, n, e), t) << x;
  // a label closer to zero than the step is zero
  Tmonde m = Monde(-1, 4);
  m.setDelta(true);
  // Set after setDelta, which would otherwise replace it with its own step.
  m.deltaAxe = 0.5;
  EXPECT_EQ(m.FormatMonde(1e-17), "0");
}

TEST_F(Graduations, PasImposeRefuse) {
  // On 0..1 a step of 0.001 makes 1000 graduations and 2.0 half a one: both refused, like zero and
  // NaN. 0.6 is accepted although 1 / 0.6 is about 1.67, and -0.25 although it is negative.
  const std::pair<double, bool> cas[] = {{0.001, true}, {0.0, true}, {NAN, true}, {2.0, true}, {0.6, false},
                                         {0.1, false}, {-0.25, false}};
  for (auto [pas, refuse] : cas) {
    Tmonde m = Monde(0, 1);
    m.autoTick = false;
    m.deltaAxe = pas;
    m.Nticks = 9;
    m.setDelta(true);
    EXPECT_EQ(m.erreurGraduation, refuse) << pas;
    // A refusal hands the axis back to the automatic mode; an accepted step leaves autoTick off.
    EXPECT_EQ(m.autoTick, refuse) << pas;
    if (!refuse) { EXPECT_EQ(m.Nticks, 5) << pas; }  // kept within 1..5
  }
}

// The box about a refused step is shown once, after the drawing, by the host.
TEST_F(Graduations, MessageApresLeDessin) {
  const TcodeGrandeur x = AjouteVariable("x");
  const int p = AjoutePageDonnees(20);
  for (int i = 0; i < 20; ++i) Colonne(p, x)[i] = i, Colonne(p, 1)[i] = i * i;
  THoteGrapheMemoire hote;
  TgrapheVex g;
  g.SetHote(&hote);
  g.AjouteCourbe(ctx().page(p).ValeurVar[x].get(), ctx().page(p).ValeurVar[0].get(), 1, 20, grandeur(x),
                 grandeur(0), p);
  g.LimiteFenetre = {0, 0, 600, 400};
  g.ChercheMonde();
  g.AutoTick = false;
  // Far more than 64 graduations on the range found by the first ChercheMonde, which is why that
  // call comes before the step is imposed.
  for (auto& m : g.monde) m.deltaAxe = 1e-6;
  g.ChercheMonde();
  // Computed twice before ApresDessin, to show that repeated calculations still lead to a single
  // message.
  g.ChercheMonde();
  EXPECT_TRUE(hote.erreurs.empty());
  g.ApresDessin();
  ASSERT_EQ(hote.erreurs.size(), 1u);
  EXPECT_EQ(hote.erreurs[0], MsgGraduations);
  EXPECT_EQ(hote.erreurs[0], "Nombre de graduations <2 ou >64 => retour au mode automatique");
  // The first call used up the pending message, so a second one adds nothing.
  g.ApresDessin();
  EXPECT_EQ(hote.erreurs.size(), 1u);
}

// Tries 36 combinations of bounds and graduation, with NaN, infinities and the empty range 0..0.
// No particular step is expected: the calls must return, and Nticks must stay at least 1 because
// label positions are found modulo Nticks.
TEST_F(Graduations, BornesNonFinies) {
  const double minis[] = {NAN, -INFINITY, 0.0}, maxis[] = {NAN, INFINITY, 0.0};
  for (double mini : minis)
    for (double maxi : maxis)
      for (Tgraduation gr : {gLin, gLog, gInv, gdB}) {
        Tmonde m = Monde(mini, maxi, gr);
        m.setDelta(true);
        (void)m.FormatMonde(m.pointDebut);
        EXPECT_GE(m.Nticks, 1);
      }
}

}  // namespace
