#pragma once
// Small documents of the 3-D graph's tests: pages of given columns, a model parameter's value on each page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OutilsDocument.h"
#include "data/Contexte.h"
#include "data/Grandeur.h"
#include "data/Page.h"

// Pages of the given columns, each a list of columns in the order of the variables; page 1 current.
inline void PagesDocument3D(const std::vector<std::string>& noms,
                            const std::vector<std::vector<std::vector<double>>>& pages) {
  for (const auto& n : noms) AjouteEssai(n, Variable);
  for (const auto& colonnes : pages) {
    ASSERT_TRUE(AjoutePage());
    Tpage& p = ctx().page(ctx().NbrePages);
    ASSERT_TRUE(p.SetNmes(static_cast<int>(colonnes[0].size())));
    for (size_t c = 0; c < colonnes.size(); ++c)
      for (size_t r = 0; r < colonnes[c].size(); ++r) (*p.ValeurVar[c])[r] = colonnes[c][r];
  }
  ctx().pageCourante = 1;
}

inline void ParametreModeleDocument3D(const std::string& nom, const std::vector<double>& valeurs) {
  ctx().NbreParamNormal() = 1;
  ctx().parametres[ParamNormal - ParamGlb][1]->nom = nom;
  for (size_t p = 0; p < valeurs.size(); ++p) ctx().page(static_cast<TCodePage>(p + 1)).ValeurParam[0][1] = valeurs[p];
}
