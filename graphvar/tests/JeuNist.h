#pragma once
// The NIST StRD nonlinear regression files (../shared/testdata/nist-nls/<name>.dat) as the fit tests read them: the
// parameters with their two starts and certified values, the certified residual sum of squares and the data
// columns in file order (the response first).
#include <array>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "DonneesEssai.h"
#include "text/LectureNombre.h"

struct JeuNist {
  bool lu = false;
  std::vector<std::string> parametres;
  std::vector<std::array<double, 4>> valeurs;  // start 1, start 2, certified value, certified deviation
  double rss = std::numeric_limits<double>::quiet_NaN();
  std::vector<std::vector<double>> donnees;    // per column
};

// Rows whose word count is not the number of columns are left out.
inline JeuNist LitJeuNist(const std::string& nom, size_t colonnes) {
  JeuNist j;
  std::ifstream f(DonneesEssai("nist-nls/" + nom + ".dat"));
  j.lu = f.good();
  j.donnees.resize(colonnes);
  bool donnees = false;
  for (std::string l; std::getline(f, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    std::istringstream in(l);
    std::vector<std::string> mots;
    for (std::string m; in >> m;) mots.push_back(m);
    if (mots.empty()) continue;
    if (donnees) {
      if (mots.size() != colonnes) continue;
      for (size_t k = 0; k < mots.size(); ++k) j.donnees[k].push_back(StrToFloatPoint(mots[k]));
    } else if (mots[0] == "Data:" && mots.size() > 1 && mots[1] == "y") {
      donnees = true;
    } else if (mots.size() == 6 && mots[1] == "=" && mots[0][0] == 'b') {
      j.parametres.push_back(mots[0]);
      j.valeurs.push_back({StrToFloatPoint(mots[2]), StrToFloatPoint(mots[3]), StrToFloatPoint(mots[4]),
                           StrToFloatPoint(mots[5])});
    } else if (l.find("Residual Sum of Squares:") != std::string::npos) {
      j.rss = StrToFloatPoint(mots.back());
    }
  }
  return j;
}
