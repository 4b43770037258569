/*
 * Checks who hears a change notice and in what order. VexMaj runs the main-window actions first
 * (page bar, auto-save, menus), then the quantities window, then the registered windows in the
 * order they were registered; the code decides which of these take part. Most tests compare one
 * shared log with the exact sequence expected, so an extra or misplaced call fails as well as a
 * missing one. The last test looks instead at whether a notice gives the auto-save something to
 * write.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <set>

#include "app/demarrage/RelaisMaj.h"
#include "app/options/AutoSauvegarde.h"
#include "app/options/OptionsProgramme.h"
#include "data/TableGrandeurs.h"
#include "text/Dossiers.h"

namespace {

// A relay whose main-window actions and child windows write what they do into one log.
struct Journal {
  std::vector<std::string> lignes;
  TrelaisMaj relais;
  // Builds a handler that logs its window name, the code and the parameter, for example "graphe 9
  // 0". It keeps a pointer to this Journal, as the actions set in the constructor do, so a Journal
  // must not be copied or moved once it is wired.
  TgestionnaireMaj Fenetre(const std::string& nom) {
    return [this, nom](int t, intptr_t c) { lignes.push_back(nom + " " + std::to_string(t) + " " + std::to_string(c)); };
  }
  Journal() {
    relais.MajBarrePage = [this] { lignes.push_back("barre"); };
    relais.SauveEtatCourant = [this] { lignes.push_back("sauve"); };
    relais.UpdateMenuItems = [this] { lignes.push_back("menus"); };
  }
};

// The relay column of the change codes' table: B the page bar first, S the auto-save, V the quantities window only,
// T every window. Codes no part sends (and unknown ones) are forwarded to all, which ignore them.
TEST(RelaisMaj, EveryCodeReachesItsRecipientsInOrder) {
  const struct {
    int code;
    const char* relais;
  } codes[] = {{0, "T"},   {1, "BT"},  {2, "T"},   {3, "BV"},  {4, "BT"},  {5, "BST"}, {6, "BST"}, {7, "T"},
               {8, "T"},   {9, "ST"},  {10, "T"},  {11, "T"},  {12, "T"},  {13, "T"},  {14, "V"},  {15, "T"},
               {16, "T"},  {17, "T"},  {18, "T"},  {19, "T"},  {20, "T"},  {21, "T"},  {22, "T"},  {23, "T"},
               {24, "BT"}, {25, "T"},  {26, "BT"}, {27, "T"},  {28, "T"},  {29, "T"},  {30, "T"},  {31, "T"},
               {40, "T"}};
  for (const auto& c : codes) {
    const std::string r = c.relais;
    // A new Journal for each code keeps the lines of one code out of the next comparison.
    Journal j;
    j.relais.DefinitValeurs(j.Fenetre("valeurs"));
    j.relais.Enregistre(j.Fenetre("graphe"));
    j.relais.Enregistre(j.Fenetre("fourier"));
    j.relais.VexMaj(c.code, 7);
    const std::string suffixe = " " + std::to_string(c.code) + " 7";
    std::vector<std::string> attendu;
    if (r.find('B') != std::string::npos) attendu.push_back("barre");
    // A V code skips the menus as well as the other windows: code 3 (BV) logs only "barre" and
    // "valeurs 3 7", while code 5 (BST) logs barre, sauve, menus and then the three windows.
    if (r.find('V') == std::string::npos) {
      if (r.find('S') != std::string::npos) attendu.push_back("sauve");
      attendu.push_back("menus");
    }
    attendu.push_back("valeurs" + suffixe);
    if (r.find('T') != std::string::npos) {
      attendu.push_back("graphe" + suffixe);
      attendu.push_back("fourier" + suffixe);
    }
    EXPECT_EQ(j.lignes, attendu) << "code " << c.code;
  }
}

// Without a quantities window the whole notice is dropped, including the page bar, the auto-save
// and windows already registered. The codes chosen cover the B, S and V cases.
TEST(RelaisMaj, NothingBeforeTheQuantitiesWindowExists) {
  Journal j;
  j.relais.Enregistre(j.Fenetre("graphe"));
  for (int code : {1, 3, 5, 6, 9, 14}) j.relais.VexMaj(code, 0);
  EXPECT_TRUE(j.lignes.empty());
  EXPECT_FALSE(j.relais.ValeursPresente());
}

// The graph's handler answers code 1 by sending code 2, which is delivered to everyone before the
// first notice goes on. Fourier therefore hears 2 before 1, and a window cannot assume that
// notices arrive in the order they were sent. The test on the code stops the handler from
// answering its own notice.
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
  // Enregistre returned this number; it is what a window needs to withdraw.
  j.relais.Retire(numero);
  j.relais.VexMaj(majTri, 0);
  const std::vector<std::string> apres = {"sauve", "menus", "valeurs 9 0", "fourier 9 0"};
  EXPECT_EQ(j.lignes, apres);
}

// A notice that only changes a view gives the auto-save nothing new to write; any other one does.
TEST(RelaisMaj, OnlyDocumentChangesWakeTheAutoSave) {
  QTemporaryDir d;
  ResetContexte();
  dossiers().RepertoireTemp = d.path().toStdString() + "/";
  ASSERT_TRUE(PrepareRepertoirePrive(dossiers().RepertoireTemp));
  optionsProgramme().SauvegardeActive = true;
  autoSauvegarde().Initialise(true);
  AjoutePage();
  AjouteGrandeurExp("x", Variable);
  ctx().page(1).SetNmes(3);
  ctx().pageCourante = 1;
  ctx().ModifFichier = true;
  // This save uses up the pending change, so the loop below starts with nothing new to write even
  // though ModifFichier was set.
  ASSERT_TRUE(autoSauvegarde().SauveEtatCourant());
  // This relay has no quantities window and no save action, so the notice reaches the auto-save's
  // state even when nothing is forwarded, and the explicit calls do the saving.
  TrelaisMaj r;
  for (int code : {majPageCourante, majPointCourant, majPolice, majPreferences}) {
    r.VexMaj(code, 0);
    EXPECT_FALSE(autoSauvegarde().SauveEtatCourant()) << code;
  }
  // Each successful save uses up the change again, so every code has to wake the auto-save by
  // itself.
  for (int code : {majValeur, majGrandeur, majNomGrandeur, majOptionsGraphe, majSupprPoints, majModele}) {
    r.VexMaj(code, 0);
    EXPECT_TRUE(autoSauvegarde().SauveEtatCourant()) << code;
  }
  // The auto-save, folders and context are shared with other tests, so they are put back before
  // the temporary folder disappears at the end of the scope.
  autoSauvegarde().Termine();
  resetDossiers();
  autoSauvegarde().Initialise(true);
  ResetContexte();
}

}  // namespace
