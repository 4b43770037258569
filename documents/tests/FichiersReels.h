#pragma once
// The real files of the shared test data (files as instruments, loggers and services write them) against what the
// reference tools read from them: data/reels/attendu.tsv, written by data/reels/gen_reels.py. A read document is
// compared on its current page: row count, names and units of the quantities in code order, a few rows and each
// quantity's sum.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "DonneesEssai.h"
#include "data/Contexte.h"
#include "data/TableGrandeurs.h"
#include "documents/FenetresDocument.h"
#include "text/LectureNombre.h"

namespace reels {

inline std::string Chemin(const std::string& fichier) { return DonneesEssai("realfiles/" + fichier); }

struct Tattendu {
  int lignes = -1;
  std::vector<std::string> noms, unites, memo;
  std::map<int, std::vector<double>> rangees;
  std::vector<double> sommes;
  std::map<std::string, double> constantes;
};

inline std::vector<std::string> Champs(const std::string& ligne) {
  std::vector<std::string> c;
  std::size_t debut = 0;
  for (std::size_t t = ligne.find('\t'); ; t = ligne.find('\t', debut)) {
    c.push_back(ligne.substr(debut, t == std::string::npos ? std::string::npos : t - debut));
    if (t == std::string::npos) break;
    debut = t + 1;
  }
  return c;
}

inline std::vector<double> Nombres(const std::vector<std::string>& c, std::size_t debut) {
  std::vector<double> v;
  for (std::size_t k = debut; k < c.size(); ++k) v.push_back(StrToFloatPoint(c[k]));
  return v;
}

inline Tattendu Attendu(const std::string& fichier) {
  std::ifstream f(std::string(VEX_SOURCE_DIR) + "/documents/tests/data/reels/attendu.tsv");
  EXPECT_TRUE(f.good());
  Tattendu a;
  std::string l;
  while (std::getline(f, l)) {
    const auto c = Champs(l);
    if (c.size() < 2 || c[0] != fichier) continue;
    const std::vector<std::string> reste(c.begin() + 2, c.end());
    if (c[1] == "lignes") a.lignes = std::stoi(c[2]);
    else if (c[1] == "noms") a.noms = reste;
    else if (c[1] == "unites") a.unites = reste;
    else if (c[1] == "memo") a.memo.push_back(c[2]);
    else if (c[1] == "ligne") a.rangees[std::stoi(c[2])] = Nombres(c, 3);
    else if (c[1] == "somme") a.sommes = Nombres(c, 2);
    else if (c[1] == "constante") a.constantes[c[2]] = StrToFloatPoint(c[3]);
  }
  EXPECT_GE(a.lignes, 0) << fichier << " has no reference";
  return a;
}

inline void ExpectProche(double v, double a, const std::string& ou) {
  if (std::isnan(a)) {
    EXPECT_TRUE(std::isnan(v)) << ou << ": " << v;
    return;
  }
  EXPECT_NEAR(v, a, 1e-9 * std::max(1.0, std::fabs(a))) << ou;
}

// The current page of the document against the file's reference; text quantities are compared by name only.
inline void ExpectDocument(const std::string& fichier) {
  SCOPED_TRACE(fichier);
  const Tattendu a = Attendu(fichier);
  auto& c = ctx();
  ASSERT_GT(c.pageCourante, 0);
  const Tpage& page = *c.pages[c.pageCourante];
  EXPECT_EQ(page.nmes(), a.lignes);
  ASSERT_EQ(c.NbGrandeurs, static_cast<int>(a.noms.size()));
  for (int k = 0; k < c.NbGrandeurs; ++k) {
    EXPECT_EQ(c.grandeurs[k]->nom, a.noms[static_cast<std::size_t>(k)]) << k;
    EXPECT_EQ(c.grandeurs[k]->nomUnite(), a.unites[static_cast<std::size_t>(k)]) << k;
  }
  // text variables and constants have no column of numbers
  auto texte = [&](int k) {
    return c.grandeurs[k]->genreG != Variable || (c.grandeurs[k]->fonct && c.grandeurs[k]->fonct->genreC == g_texte);
  };
  for (const auto& [r, valeurs] : a.rangees)
    for (int k = 0; k < c.NbGrandeurs && r < page.nmes(); ++k)
      if (!texte(k))
        ExpectProche((*page.ValeurVar[k])[static_cast<std::size_t>(r)], valeurs[static_cast<std::size_t>(k)],
                     "row " + std::to_string(r) + " " + c.grandeurs[k]->nom);
  for (int k = 0; k < c.NbGrandeurs; ++k) {
    if (texte(k)) continue;
    double s = 0;
    for (int i = 0; i < page.nmes(); ++i)
      if (const double v = (*page.ValeurVar[k])[static_cast<std::size_t>(i)]; !std::isnan(v)) s += v;
    ExpectProche(s, a.sommes[static_cast<std::size_t>(k)], "sum of " + c.grandeurs[k]->nom);
  }
  for (const auto& [nom, valeur] : a.constantes) {
    const TcodeGrandeur k = IndexNom(nom);
    ASSERT_NE(k, grandeurInconnue) << nom;
    ExpectProche(page.ValeurConst[k], valeur, nom);
  }
  const auto memo = textesDocument().MemoGrandeurs();
  for (const std::string& m : a.memo) EXPECT_NE(std::find(memo.begin(), memo.end(), m), memo.end()) << m;
}

}  // namespace reels
