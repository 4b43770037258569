// The results text of the models across pages: what each kind of computation writes, in which colour.
#include <gtest/gtest.h>

#include "DocumentGlb.h"
#include "data/TexteParametres.h"
#include "fit/MessagesModele.h"
#include "fit/ResultatsGlb.h"
#include "ref/ReferencesGlb.h"
#include "text/FormatNombre.h"

namespace {
class ResultatsGlbTest : public DocumentGlb {};

TEST_F(ResultatsGlbTest, LignesSelonLeCalcul) {
  // Without ajuste the parameters are set by hand; chi2 and correlation are copied into the model
  // options before the computation.
  struct Cas {
    const char* nom;
    std::vector<std::string> modeles;
    bool ajuste, chi2, correlation;
    // Matched by position and count, so a case must list every line expected, in order.
    std::vector<std::string> debuts;  // the start of each line
  };
  const std::string manuel[3] = {TexteManuel1, TexteManuel2, TexteManuel3};
  const std::vector<Cas> cas{
      {"linéaire, corrélation", {"y=a*x+b"}, true, false, true,
       {"Coeff. corrélation=" + formatChiffres(5, LinR[0]), "Ecart-type sur y", TexteIncertType, "a", "b"}},
      {"chi2", {"y=a*x+b"}, true, true, false, {TexteChi2, TexteIncertType, "a", "b"}},
      {"réglage manuel", {"y=a*x+b"}, false, false, true,
       {"Coeff. corrélation", "Ecart-type sur y", manuel[0], manuel[1], manuel[2]}},
      {"non linéaire: pas de corrélation", {"y=a*x^n"}, true, false, true, {"Ecart-type sur y", TexteIncertType, "a", "n"}},
      {"deux modèles", {"y=a*x+b", "z=a*x^2/4+c"}, true, false, false,
       {"Ecart-type sur y", "Ecart-type sur z", TexteIncertType, "a", "b", "c"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    NouveauDocument();
    Pages({"x", "z", "y"}, {V(LinX), V(DeuxZ), V(LinY)}, {0.2, 0.2, 0.2, 0.2, 0.2, 0.2});
    optionsModele().AvecChi2 = c.chi2;
    optionsModele().CoeffCorrelAffiche = c.correlation;
    hote.lignes = c.modeles;
    moteur->PrepareModele();
    // Coloured once PrepareModele has run and before the computation; neither colour is black, so
    // model lines stand apart from parameter lines.
    ctx().fonctionTheoriqueGlb[1]->couleur = clBleu;
    if (c.modeles.size() > 1) ctx().fonctionTheoriqueGlb[2]->couleur = clRouge;
    moteur->LanceAjustement(c.ajuste);
    ASSERT_TRUE(calcule);
    const std::vector<TligneResultat> r = ResultatsGlb(calcule, etat, moteur->Chi2ActifGlb);
    // Stops the test on a mismatch, because the loops below index debuts and r by the same i.
    ASSERT_EQ(r.size(), c.debuts.size());
    const size_t n = c.modeles.size();
    // rfind with position 0 can only match at the start, so a result of 0 means the line begins
    // with the expected text.
    for (size_t i = 0; i < r.size(); ++i) EXPECT_EQ(r[i].texte.rfind(c.debuts[i], 0), 0u) << r[i].texte;
    // the models' lines in their colours, then the parameters in black
    const size_t noir = c.ajuste ? r.size() - ctx().NbreParamGlb() - 1 : r.size() - 3;
    // Checks both directions: black from noir on, coloured before it. The first case has 5 lines
    // and 2 parameters, so noir = 5 - 2 - 1 = 2, the extra 1 being the TexteIncertType heading.
    for (size_t i = 0; i < r.size(); ++i) EXPECT_EQ(r[i].couleur == clNoir, i >= noir) << i;
    EXPECT_EQ(r[0].couleur, clBleu);
    if (n > 1) EXPECT_EQ(r[1].couleur, clRouge);
    if (c.chi2) {
      EXPECT_EQ(r[0].texte, TexteChi2 + formatReel3(ctx().fonctionTheoriqueGlb[1]->chi2Relatif));
      EXPECT_EQ(r[0].hint, HintChi2);
    }
    // Parameters fill the last lines: with 5 lines and 2 parameters, k = 1 reads r[3] and k = 2
    // reads r[4].
    if (c.ajuste)
      for (int k = 1; k <= ctx().NbreParamGlb(); ++k) EXPECT_EQ(r[r.size() - ctx().NbreParamGlb() + k - 1].texte, ParamGlbEtPrec(k, true));
  }
  // nothing computed: nothing written
  EXPECT_TRUE(ResultatsGlb(false, etat, false).empty());
}
}  // namespace
