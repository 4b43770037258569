#include <gtest/gtest.h>

#include <set>

#include "app/demarrage/RelaisMaj.h"

namespace {

// A relay whose main-window actions and child windows write what they do into one log.
struct Journal {
  std::vector<std::string> lignes;
  TrelaisMaj relais;
  TgestionnaireMaj Fenetre(const std::string& nom) {
    return [this, nom](int t, intptr_t c) { lignes.push_back(nom + " " + std::to_string(t) + " " + std::to_string(c)); };
  }
  Journal() {
    relais.MajBarrePage = [this] { lignes.push_back("barre"); };
    relais.SauveEtatCourant = [this] { lignes.push_back("sauve"); };
    relais.UpdateMenuItems = [this] { lignes.push_back("menus"); };
  }
};

TEST(RelaisMaj, EveryCodeReachesItsRecipientsInOrder) {
  const std::set<int> barre = {1, 3, 4, 5, 6, 24, 26}, sauve = {5, 6, 9}, valeursSeules = {3, 14};
  for (int code : [] {
         std::vector<int> v;
         for (int k = 0; k <= 31; ++k) v.push_back(k);
         v.push_back(40);  // unknown: forwarded, ignored by every receiver
         return v;
       }()) {
    Journal j;
    j.relais.DefinitValeurs(j.Fenetre("valeurs"));
    j.relais.Enregistre(j.Fenetre("graphe"));
    j.relais.Enregistre(j.Fenetre("fourier"));
    j.relais.VexMaj(code, 7);
    std::vector<std::string> attendu;
    if (barre.count(code)) attendu.push_back("barre");
    if (!valeursSeules.count(code)) {
      if (sauve.count(code)) attendu.push_back("sauve");
      attendu.push_back("menus");
    }
    const std::string suffixe = " " + std::to_string(code) + " 7";
    attendu.push_back("valeurs" + suffixe);
    if (!valeursSeules.count(code)) {
      attendu.push_back("graphe" + suffixe);
      attendu.push_back("fourier" + suffixe);
    }
    EXPECT_EQ(j.lignes, attendu) << "code " << code;
  }
}

TEST(RelaisMaj, NothingBeforeTheQuantitiesWindowExists) {
  Journal j;
  j.relais.Enregistre(j.Fenetre("graphe"));
  for (int code : {1, 3, 5, 6, 9, 14}) j.relais.VexMaj(code, 0);
  EXPECT_TRUE(j.lignes.empty());
  EXPECT_FALSE(j.relais.ValeursPresente());
}

TEST(RelaisMaj, NoticeSentFromAHandlerRunsWholeFirst) {
  Journal j;
  j.relais.DefinitValeurs(j.Fenetre("valeurs"));
  const int numero = j.relais.Enregistre([&j](int t, intptr_t c) {
    j.lignes.push_back("graphe " + std::to_string(t) + " " + std::to_string(c));
    if (t == majGrandeur) j.relais.VexMaj(majValeur, 0);
  });
  j.relais.Enregistre(j.Fenetre("fourier"));
  j.relais.VexMaj(majGrandeur, 0);
  const std::vector<std::string> attendu = {"barre",       "menus",      "valeurs 1 0", "graphe 1 0",
                                            "menus",       "valeurs 2 0", "graphe 2 0", "fourier 2 0",
                                            "fourier 1 0"};
  EXPECT_EQ(j.lignes, attendu);
  // a window withdrawn hears nothing more
  j.lignes.clear();
  j.relais.Retire(numero);
  j.relais.VexMaj(majTri, 0);
  const std::vector<std::string> apres = {"sauve", "menus", "valeurs 9 0", "fourier 9 0"};
  EXPECT_EQ(j.lignes, apres);
}

}  // namespace
