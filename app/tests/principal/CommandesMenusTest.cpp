// The main window's menu rules on its real menus and tool bar, the Pages menu and the new page by document kind,
// the reaction to the options, the help menu, the about box and the examples.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <fstream>

#include "CommandesApp.h"
#include "app/principal/MessagesCommandes.h"
#include "base/Reglages.h"

namespace {

// Drives the real main window through a fixture that adds nothing to CommandesApp, and compares
// its menus, tool bar, dialogs and notices with expected tables. A test usually sets the options,
// folders or document first, fetches the window with Principal(), opens a menu or triggers an
// action, then reads back action states or what the fixture recorded. Those records are shared
// state: Dialogues() holds errors, questions and prepared answers, urls the addresses opened,
// creees the recording forms created and recus the notices per window. Child windows and recording
// forms are available just in tests that call FenetresEnfants() or FormesMesure(), so leaving the
// call out is itself a case.
class CommandesMenus : public CommandesApp {};

// What the rules show and enable, by document.
TEST_F(CommandesMenus, ReglesDesMenus) {
  using E = std::map<std::string, bool>;
  // One document state with the actions to compare. The two maps name just the actions that matter
  // to the case, so an action missing from them is not checked, and an empty map checks nothing on
  // that side. The field modules is a bit mask: 0x7FFFFFFF sets bits 0 to 30, and a case removes
  // modules by clearing bits, for example 2, 9 and 17.
  struct Cas {
    const char* nom;
    int pages, variables;
    bool constante;
    int genre;
    unsigned modules;
    const char* groupe;
    std::map<std::string, bool> visibles, actives;
  } cas[] = {
      {"sans document", 0, 0, false, 0, 0x7FFFFFFF, "",
       E{{"EnvoyerItem", false}, {"RecevoirItem", false}, {"AcquisitionBtn", false}},
       E{{"FileSaveItem", false}, {"FileSaveAsItem", false}, {"FileAddItem", false}, {"FilePrintItem", false},
        {"ExporterLatexItem", false}, {"FileCalcItem", false}, {"GrandeursBtn", false}, {"FourierBtn", false}}},
      {"une page", 1, 2, true, 0, 0x7FFFFFFF, "/srv/classe",
       E{{"EnvoyerItem", true}, {"RecevoirItem", true}, {"GrapheConstBtn", false}, {"Graphe3DBtn", false},
        {"GrapheEulerBtn", true}, {"PrinterSetUpItem", true}, {"StatistiqueBtn", true}},
       E{{"FileSaveItem", true}, {"FileAddItem", true}, {"GrandeursBtn", true}, {"GrapheBtn", true},
        {"FourierBtn", true}, {"StatistiqueBtn", true}, {"PageSelectItem", false}}},
      {"dossier partagé sans document", 0, 0, false, 0, 0x7FFFFFFF, "/srv/classe",
       E{{"EnvoyerItem", false}, {"RecevoirItem", true}}, E{}},
      {"troisième page avec constante", 3, 2, true, 0, 0x7FFFFFFF, "",
       E{{"GrapheConstBtn", true}, {"GrapheConstItem", true}, {"Graphe3DBtn", false}, {"FourierBtn", true}},
       E{{"PageSelectItem", true}}},
      {"deux pages", 2, 2, true, 0, 0x7FFFFFFF, "", E{{"GrapheConstBtn", false}}, E{}},
      {"trois pages sans constante", 3, 2, false, 0, 0x7FFFFFFF, "", E{{"GrapheConstBtn", false}}, E{}},
      {"quatre variables sur une page", 1, 4, false, 0, 0x7FFFFFFF, "",
       E{{"Graphe3DBtn", true}, {"Graphe3DItem", true}}, E{}},
      {"neuf pages avec constante", 9, 2, true, 0, 0x7FFFFFFF, "", E{{"Graphe3DBtn", true}}, E{}},
      {"modules retirés", 1, 2, false, 0, 0x7FFFFFFF & ~((1u << 2) | (1u << 9) | (1u << 17)), "",
       E{{"GrapheEulerBtn", false}, {"PrinterSetUpItem", false}}, E{{"StatistiqueBtn", false}}},
      {"fenêtres Fourier et graphe des paramètres retirées", 3, 2, true, 0, 0x7FFFFFFF & ~((1u << 0) | (1u << 1)), "",
       E{{"FourierBtn", false}, {"FourierItem", false}, {"GrapheConstBtn", false}, {"GrapheConstItem", false},
         {"StatistiqueBtn", true}}, E{}},
      {"image", 1, 2, false, 4, 0x7FFFFFFF, "", E{{"AcquisitionBtn", true}, {"AcquisitionItem", true}}, E{}},
      {"son", 1, 2, false, 7, 0x7FFFFFFF, "", E{{"AcquisitionBtn", true}}, E{}},
      {"programme externe", 1, 2, false, 2, 0x7FFFFFFF, "", E{{"AcquisitionBtn", true}}, E{}},
      {"courbes", 1, 2, false, 9, 0x7FFFFFFF, "", E{{"AcquisitionBtn", false}}, E{}},
      {"simulation", 2, 2, false, 5, 0x7FFFFFFF, "",
       E{{"AcquisitionBtn", false}}, E{{"PageCalculerItem", false}, {"PageCopyItem", false}}},
      {"fichier", 2, 2, false, 1, 0x7FFFFFFF, "", E{}, E{{"PageCalculerItem", true}, {"PageCopyItem", true}}},
  };
  for (const Cas& c : cas) {
    // The fixture is rebuilt for each row so that no document or option leaks into the next one.
    // The framework also calls SetUp before the test body and TearDown after it, so both must bear
    // being repeated.
    SetUp();
    FenetresEnfants();
    // Variables are named by letter from 'a': four of them give a, b, c and d. The constant is
    // called k, so a row with more than ten variables would clash with it.
    for (int v = 0; v < c.variables; ++v) AjouteEssai(std::string(1, static_cast<char>('a' + v)), Variable);
    if (c.constante) AjouteEssai("k", Constante);
    for (int p = 1; p <= c.pages; ++p) {
      ASSERT_TRUE(NouvellePage());
      ctx().page(p).SetNmes(3);
    }
    // Pages count from 1, and 0 stands for no current page.
    ctx().pageCourante = c.pages > 0 ? 1 : 0;
    reglages().modulesPermis = c.modules;
    dossiers().RepertoireGroupe = c.groupe;
    TFVexmetraMain& m = Principal();
    // The kind is set once the document and the window are there, just before the File menu opens
    // and the rules read it.
    ctx().genreAcquisition = c.genre;
    // the rules run when the File menu opens
    Ouvre(m.MenuFichier);
    for (const auto& [nom, visible] : c.visibles)
      EXPECT_EQ(Action(nom.c_str())->isVisible(), visible) << c.nom << " " << nom;
    for (const auto& [nom, active] : c.actives)
      EXPECT_EQ(Action(nom.c_str())->isEnabled(), active) << c.nom << " " << nom;
    // These two menus depend on there being a page at all, whatever the kind, the modules or the
    // shared folder of the row.
    EXPECT_EQ(m.MenuPages->menuAction()->isEnabled(), c.pages > 0) << c.nom;
    EXPECT_EQ(m.MenuFenetre->menuAction()->isEnabled(), c.pages > 0) << c.nom;
    TearDown();
  }
}

// The caption is worked out again each time the menu opens. One window serves all the kinds, and 0
// comes last to prove that the general caption returns after the specific ones.
TEST_F(CommandesMenus, LegendeDeLAcquisition) {
  const std::pair<int, const char*> genres[] = {{4, "&Image"}, {6, "&Video"}, {7, "&Son"},
                                                {8, "&Chronophotographie"}, {9, "&Courbes"}, {0, "&Acquisition"}};
  TFVexmetraMain& m = Principal();
  for (const auto& [genre, texte] : genres) {
    ctx().genreAcquisition = genre;
    Ouvre(m.MenuFenetre);
    EXPECT_EQ(m.ActionAcquisitionFenetre->text(), QString::fromUtf8(texte)) << genre;
  }
}

// Windows this version does not have are not offered.
TEST_F(CommandesMenus, FenetresAbsentes) {
  // Nine pages, four variables and a constant meet the document conditions under which the rules
  // table shows the 3D and constants graphs. FenetresEnfants() is not called, so the absent
  // windows alone explain the hidden buttons.
  Document(9, 4, true);
  TFVexmetraMain& m = Principal();
  m.UpdateMenuItems();
  for (const char* nom : {"FourierBtn", "StatistiqueBtn", "GrapheConstBtn", "GrapheEulerBtn", "Graphe3DBtn",
                          "FourierItem", "GrapheConstItem"})
    EXPECT_FALSE(Action(nom)->isVisible()) << nom;
  EXPECT_TRUE(Action("GrandeursBtn")->isEnabled());
}

// Three pages are needed here: with fewer, the rules hide GrapheConstBtn even when a constant
// exists.
TEST_F(CommandesMenus, BoutonsDesFenetres) {
  FenetresEnfants();
  Document(3);
  TFVexmetraMain& m = Principal();
  m.UpdateMenuItems();
  const std::pair<const char*, TfenetreEnfant> boutons[] = {{"FourierBtn", TfenetreEnfant::GrapheFFT},
                                                            {"StatistiqueBtn", TfenetreEnfant::Statistique},
                                                            {"GrapheConstBtn", TfenetreEnfant::GrapheParam},
                                                            {"GrapheEulerBtn", TfenetreEnfant::GrapheEuler}};
  // The windows pile up from one turn to the next, so the check on the active subwindow shows that
  // each button brings its own window in front of those already open.
  for (const auto& [nom, fenetre] : boutons) {
    Action(nom)->trigger();
    ASSERT_NE(m.Fenetre(fenetre), nullptr) << nom;
    EXPECT_EQ(m.ZoneClient()->activeSubWindow()->widget(), m.Fenetre(fenetre)) << nom;
  }
}

// The three rows are the bounds of the page count: one page, where there is nowhere to go and
// nothing to group; two, the first count that enables this; and 32, the maximum, where a new page
// is refused. The row with kind 3 is also the one that shows ActionCollerPagePresse.
TEST_F(CommandesMenus, MenuPages) {
  struct Cas {
    int pages, genre;
    bool suivante, nouvelle, presse;
  } cas[] = {{1, 0, false, true, false}, {2, 3, true, true, true}, {32, 0, true, false, false}};
  for (const Cas& c : cas) {
    SetUp();
    Document(c.pages, 2, false);
    TFVexmetraMain& m = Principal();
    ctx().genreAcquisition = c.genre;
    Ouvre(m.MenuPages);
    for (const char* nom : {"PageDelItem", "PageGrouperItem", "GrouperColonnesItem"})
      EXPECT_EQ(Action(nom)->isEnabled(), c.suivante) << c.pages << nom;
    // Next and previous share one expectation: a second page enables both.
    EXPECT_EQ(m.ActionSuivante->isEnabled(), c.suivante) << c.pages;
    EXPECT_EQ(m.ActionPrecedente->isEnabled(), c.suivante) << c.pages;
    EXPECT_EQ(m.ActionNouvelle->isEnabled(), c.nouvelle) << c.pages;
    EXPECT_EQ(m.ActionCollerPagePresse->isVisible(), c.presse) << c.pages;
    TearDown();
  }
}

TEST_F(CommandesMenus, LegendeDeNouvellePage) {
  // The file is really created because kind 2 offers its item just when the program exists. The
  // caption is then the file name without folder or extension: "AcqBoite.exe" gives "AcqBoite".
  const std::string programme = temp.filePath("AcqBoite.exe").toStdString();
  std::ofstream(programme) << "x";
  // In the field programme, "x" stands for the temporary program, whose path is known only at run
  // time; other values are used as they are.
  struct Cas {
    int genre;
    const char* texte;
    bool visible;
    const char* programme;
  } cas[] = {{0, "Créer page vierge", true, ""}, {3, "Créer page vierge", true, ""}, {1, "Fusionner", true, ""},
             {4, "Image", true, ""}, {5, "Créer page simulée", true, ""}, {6, "Video", true, ""},
             {7, "Son", true, ""}, {10, "Arduino", true, ""}, {8, "", false, ""}, {11, "", false, ""},
             {2, "AcqBoite", true, "x"}, {2, "absent", false, "/nulle/part/absent.exe"}};
  Document(1, 2, false);
  TFVexmetraMain& m = Principal();
  for (const Cas& c : cas) {
    ctx().genreAcquisition = c.genre;
    ctx().NomProgAcquisition = std::string(c.programme) == "x" ? programme : c.programme;
    Ouvre(m.MenuNouvellePage);
    // The text of a hidden item carries no promise, so it is compared for visible rows only.
    // Visibility is checked in every row, since the same window goes from shown to hidden and
    // back.
    if (c.visible) { EXPECT_EQ(m.ActionCreerPage->text(), QString::fromUtf8(c.texte)) << c.genre; }
    EXPECT_EQ(m.ActionCreerPage->isVisible(), c.visible) << c.genre << c.programme;
    EXPECT_EQ(m.ActionCollerPage->isVisible(), c.genre == 3) << c.genre;
  }
}

// The new-page command by the document's kind, with recording forms.
TEST_F(CommandesMenus, NouvellePageParGenre) {
  // Each row starts from two pages. pagesApres is 3 when the command adds a blank page at once,
  // and 2 when it leaves the count alone, usually because it opens a recording form instead.
  struct Cas {
    int genre;
    int pagesApres;
    std::vector<TformeMesure> formes;  // created (and shown)
    bool maximisee;
  } cas[] = {
      {0, 3, {}, false},
      {3, 3, {}, false},
      {4, 2, {TformeMesure::Optique}, true},
      {7, 2, {TformeMesure::Son}, true},
      {8, 2, {TformeMesure::Chronophotographie}, true},
      {9, 2, {TformeMesure::Courbes}, true},
      {10, 2, {TformeMesure::Arduino}, false},
      {11, 2, {TformeMesure::OscilloArduino}, false},
      {6, 2, {}, false},
  };
  for (const Cas& c : cas) {
    SetUp();
    // Without this call the kinds that need a recording form would end in an error message, as the
    // next test shows for sound.
    FormesMesure();
    Document(2);
    TFVexmetraMain& m = Principal();
    ctx().genreAcquisition = c.genre;
    m.PageAddBtn->click();
    EXPECT_EQ(ctx().NbrePages, c.pagesApres) << c.genre;
    // Comparing the whole list also catches a form created by mistake: kinds 0, 3 and 6 must
    // create none.
    EXPECT_EQ(creees, c.formes) << c.genre;
    for (TformeMesure forme : c.formes) {
      QWidget* w = FormeMesureCreee(forme);
      ASSERT_NE(w, nullptr);
      EXPECT_TRUE(w->isVisible()) << c.genre;
      EXPECT_EQ(w->isMaximized(), c.maximisee) << c.genre;
    }
    // The document counts as modified as soon as the command runs, even for kinds that have not
    // added a page yet.
    EXPECT_TRUE(ctx().ModifFichier) << c.genre;
    if (c.pagesApres == 3) {
      // the blank page keeps the experimental constants of the page before it
      EXPECT_EQ(ctx().page(3).ValeurConst[IndexNomGrandeur("k")], 20) << c.genre;
      // The constants are carried over but not the measurements: the new page has no rows, and the
      // parameters sheet comes to the front.
      EXPECT_EQ(ctx().page(3).nmes(), 0);
      EXPECT_EQ(m.FValeurs->Feuillets->currentWidget(), m.FValeurs->ParamSheet);
    }
    TearDown();
  }
  // a board's form minimized comes back
  SetUp();
  FormesMesure();
  Document(1);
  TFVexmetraMain& m = Principal();
  ctx().genreAcquisition = 10;
  m.PageAddClick();
  FormeMesureCreee(TformeMesure::Arduino)->showMinimized();
  m.PageAddClick();
  // The second command must find the existing form and restore it. A new form would also not be
  // minimized, so the count on the next line is what tells the two apart.
  EXPECT_FALSE(FormeMesureCreee(TformeMesure::Arduino)->isMinimized());
  EXPECT_EQ(creees.size(), 1u);  // created once, kept
  // video: the form only when it exists
  ctx().genreAcquisition = 6;
  // The module bit is cleared first to show that the command for kind 6 sets it again itself; the
  // count of created forms stays at 1.
  reglages().modulesPermis &= ~(1u << 13);
  m.PageAddClick();
  EXPECT_TRUE(reglages().modulesPermis & (1u << 13));
  EXPECT_EQ(creees.size(), 1u);
}

// The document stays full, at 32 pages, for the whole test. The later kinds must still reach their
// own outcome, a missing window or an external program, since they do not add a page directly.
TEST_F(CommandesMenus, NouvellePageSansPlaceOuSansForme) {
  Document(32, 2, false);
  TFVexmetraMain& m = Principal();
  m.PageAddClick();
  EXPECT_EQ(ctx().NbrePages, 32);
  ASSERT_EQ(Dialogues().erreurs.size(), 1u);
  EXPECT_EQ(Dialogues().erreurs[0], "Nombre maximum de pages atteint : 32");
  // a sound document without the sound window in this version
  ctx().genreAcquisition = 7;
  m.PageAddClick();
  EXPECT_EQ(Dialogues().erreurs.back(), "Cette version n'a pas encore la fenêtre Son");
  // an external program: brought forward by the exchange form
  std::vector<std::string> appels;
  // The hook takes the place of the exchange form and records the path it is given. It must arrive
  // whole, folder included, unlike the caption, which keeps the base name.
  piecesPrincipal().FocusAcquisition = [&appels](const std::string& p) { appels.push_back(p); };
  ctx().genreAcquisition = 2;
  ctx().NomProgAcquisition = "/opt/acq/AcqBoite";
  m.PageAddClick();
  EXPECT_EQ(appels, std::vector<std::string>{"/opt/acq/AcqBoite"});
}

// A new simulated page takes over the range and the model of the page before it and is filled at
// once. The path is: create the simulation, set its range, compile the typed formula, then add the
// page.
TEST_F(CommandesMenus, PageSimulee) {
  TFVexmetraMain& m = Principal();
  m.NewSimulationItemClick();
  ASSERT_EQ(ctx().NbrePages, 1);
  const TcodeGrandeur t = IndexNomGrandeur("t");
  ASSERT_NE(t, grandeurInconnue);
  EXPECT_EQ(grandeur(t)->nomUnite(), "s");
  // This reference is still read after the second page is added, so adding a page must not move
  // the existing ones.
  Tpage& p1 = ctx().page(1);
  p1.miniSimulation = 0;
  p1.maxiSimulation = 4;
  m.FValeurs->Memo->setPlainText("x=2*t");
  m.FValeurs->MajBtnClick(nullptr);
  // With a range of 0 to 4, a last time above 3 shows that the compilation really used the bounds
  // set above.
  ASSERT_GT((*p1.ValeurVar[t])[p1.nmes() - 1], 3);
  ASSERT_GT(p1.nmes(), 3);
  m.PageAddClick();
  ASSERT_EQ(ctx().NbrePages, 2);
  Tpage& p2 = ctx().page(2);
  EXPECT_EQ(p2.nmes(), p1.nmes());
  EXPECT_EQ(p2.Numero, 2);
  EXPECT_EQ(p2.maxiSimulation, 4);
  const TcodeGrandeur x = IndexNomGrandeur("x");
  // Times must be identical on both pages. The values of x are checked against the formula, not
  // just against page 1: t = 1.5 must give x = 3.
  for (int r = 0; r < p1.nmes(); ++r) {
    EXPECT_EQ((*p2.ValeurVar[t])[r], (*p1.ValeurVar[t])[r]);
    EXPECT_DOUBLE_EQ((*p2.ValeurVar[x])[r], 2 * (*p1.ValeurVar[t])[r]);
  }
}

TEST_F(CommandesMenus, SupprimerUnePage) {
  Document(3);
  TFVexmetraMain& m = Principal();
  ctx().pageCourante = 2;
  // The answers are used in order, one per question: the first deletion is refused and must leave
  // three pages, the second is accepted.
  Dialogues().reponses = {false, true};
  Action("PageDelItem")->trigger();
  EXPECT_EQ(ctx().NbrePages, 3);
  Action("PageDelItem")->trigger();
  ASSERT_EQ(Dialogues().questions.size(), 2u);
  EXPECT_EQ(Dialogues().questions[0], "Suppression de la page n°2");
  EXPECT_EQ(ctx().NbrePages, 2);
  // The value 300 comes from the former page 3, which has moved down to number 2. The count alone
  // would not show which page went.
  EXPECT_EQ((*ctx().page(2).ValeurVar[1])[0], 300);
  ASSERT_NE(ctx().pileSauvegarde.Peek(), nullptr);
  // The deletion must be on top of the undo stack, as that is the entry the next undo takes.
  EXPECT_EQ(ctx().pileSauvegarde.Peek()->undo, UsupprPage);
}

// After the options dialog: the notices each change sends, and to whom.
TEST_F(CommandesMenus, ReactionAuxOptions) {
  FenetresEnfants();
  Document(1);
  TFVexmetraMain& m = Principal();
  m.GrandeursBtnClick();
  m.Ouvre(TfenetreEnfant::GrapheVariab);
  m.Ouvre(TfenetreEnfant::Statistique);
  // A formula is compiled first so that a change of units has something to compile again.
  m.FValeurs->Memo->setPlainText("z=2*y");
  m.FValeurs->MajBtnClick(nullptr);
  struct Cas {
    const char* nom;
    // The flags go by position: modules, units, derivative, fonts, graph. The expected lists are
    // ordered too. With units and derivative together, majGrandeur comes after majDerivee because
    // the compilation is deferred, and the majValeur sent for a derivative alone is absent.
    TmodifsOptions modifs;
    std::vector<int> graphe, statistique;
  } cas[] = {
      {"unités", {false, true, false, false, false}, {majGrandeur}, {majGrandeur}},
      {"dérivée", {false, false, true, false, false}, {majValeur, majDerivee}, {majValeur}},
      {"unités et dérivée", {false, true, true, false, false}, {majDerivee, majGrandeur}, {majGrandeur}},
      {"polices", {false, false, false, true, false}, {majPolice}, {majPolice}},
      {"graphe", {false, false, false, false, true}, {majOptionsGraphe}, {}},
      {"modules", {true, false, false, false, false}, {majPreferences}, {majPreferences}},
  };
  for (const Cas& c : cas) {
    // Notices pile up in recus, including those from opening the windows and compiling above, so
    // it is emptied before each change.
    recus.clear();
    m.ApresOptions(c.modifs);
    // the compilation asked by the units' change runs once the event is over
    QApplication::processEvents();
    EXPECT_EQ(recus[TfenetreEnfant::GrapheVariab], c.graphe) << c.nom;
    EXPECT_EQ(recus[TfenetreEnfant::Statistique], c.statistique) << c.nom;
  }
  // the default display takes the new number of digits
  reglages().ChiffresSignif = 6;
  // No flag is set here: the number of digits is taken again whatever the dialog reports as
  // changed.
  m.ApresOptions({});
  EXPECT_EQ(grandeur(0)->PrecisionU, 6);
  // the layout's radio item follows the options
  m.SetDisposition(3);
  m.ApresOptions({true, false, false, false, false});
  EXPECT_TRUE(m.ActionsDisposition[3]->isChecked());
}

TEST_F(CommandesMenus, Aide) {
  // The paths are set before the window is fetched because the items are checked straight after,
  // with no menu opened in between. Only the PDF is written to disk.
  dossiers().NomAidePdf = temp.filePath("vexmetra.pdf").toStdString();
  dossiers().NomAideOdt = temp.filePath("vexmetra.odt").toStdString();
  dossiers().NomAideModelisation = temp.filePath("Vexmetra-modelisation.pdf").toStdString();
  std::ofstream(dossiers().NomAidePdf) << "%PDF";
  TFVexmetraMain& m = Principal();
  // an item whose document does not exist is there, greyed
  EXPECT_TRUE(Action("DocPdfItem")->isEnabled());
  for (const char* n : {"DocTexteItem", "DocModelisationItem", "TOCitem"}) EXPECT_FALSE(Action(n)->isEnabled()) << n;
  Action("DocPdfItem")->trigger();
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0], QUrl::fromLocalFile(temp.filePath("vexmetra.pdf")));
  // Triggering the greyed items must do nothing at all: no address opened and no error shown.
  Action("DocTexteItem")->trigger();
  Action("DocModelisationItem")->trigger();
  Action("TOCitem")->trigger();
  EXPECT_EQ(urls.size(), 1u);
  EXPECT_TRUE(Dialogues().erreurs.empty());
  // a document the desktop cannot open: said
  urlOuverte = false;
  Action("DocPdfItem")->trigger();
  EXPECT_EQ(Dialogues().erreurs,
            std::vector<std::string>{"Effectuer l'installation de Vexmetra pour accéder à " + dossiers().NomAidePdf});
  // a document installed meanwhile: the menu enables it when it opens
  std::ofstream(dossiers().NomAideOdt) << "odt";
  // The signal is emitted by hand, which runs the menu's update without showing it.
  emit m.MenuAide->aboutToShow();
  EXPECT_TRUE(Action("DocTexteItem")->isEnabled());
}

TEST_F(CommandesMenus, PagesWeb) {
  optionsProgramme().ListeDiffusion = "https://listes.exemple.org/vexmetra";
  // An address whose scheme is not a web one: its item must be greyed and it must not reach the
  // browser.
  optionsProgramme().SiteAuteur = "javascript:alert(1)";
  TFVexmetraMain& m = Principal();
  // only a web address gives an item to click
  EXPECT_TRUE(Action("ListeItem")->isEnabled());
  EXPECT_FALSE(Action("SiteAuteurItem")->isEnabled());
  m.ListeItemClick();
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0].toString(), "https://listes.exemple.org/vexmetra");
  // only web addresses go to the browser
  m.SiteAuteurItemClick();
  EXPECT_EQ(urls.size(), 1u);
  urlOuverte = false;
  m.ListeItemClick();
  // The two messages have different causes: the first address was refused before any attempt, the
  // second was tried and the desktop failed.
  EXPECT_EQ(Dialogues().erreurs, (std::vector<std::string>{"Impossible d'accéder à javascript:alert(1)",
                                                           "Impossible d'accéder à https://listes.exemple.org/vexmetra"}));
}

TEST_F(CommandesMenus, APropos) {
  optionsProgramme().SiteAuteur = "https://vexmetra.exemple.org";
  optionsProgramme().ListeDiffusion = "https://listes.exemple.org/vexmetra";
  optionsProgramme().PageMiseAJour = "https://vexmetra.exemple.org/version";
  TFVexmetraMain& m = Principal();
  bool vue = false;
  // The function receives each dialog about to run; those that are not the about box are left
  // alone.
  DefinitPuitsDialogues([this, &vue](QDialog& d) {
    auto* a = dynamic_cast<TAboutBox*>(&d);
    if (!a) return;
    vue = true;
    // The checks wait for the dialog's own event loop, when it is shown and laid out. Tying the
    // timer to the dialog cancels it if the dialog goes away first.
    QTimer::singleShot(0, a, [this, a] {
      a->resize(a->sizeHint());
      const QImage image = Rendu(*a, "a-propos");
      for (QWidget* w : std::initializer_list<QWidget*>{a->ProductName, a->Version, a->Contact, a->Liste,
                                                        a->MiseAJourBtn, a->OKBtn}) {
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
        // The widget's corner is converted to the dialog's coordinates, since its own position is
        // relative to its parent. Being inside the dialog and at least as wide as its size hint
        // means that no text is cut.
        const QRect r(w->mapTo(a, QPoint(0, 0)), w->size());
        EXPECT_TRUE(a->rect().contains(r)) << w->objectName().toStdString();
        EXPECT_GE(w->width(), w->sizeHint().width()) << w->objectName().toStdString();
      }
      EXPECT_TRUE(a->Version->text().startsWith("Version "));
      a->MiseAJourBtn->click();
      // This click ends the modal loop; without it the trigger below would not return. The update
      // button comes first, while the dialog is still open.
      a->OKBtn->click();
    });
  });
  Action("AboutItem")->trigger();
  EXPECT_TRUE(vue);
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0].toString(), "https://vexmetra.exemple.org/version");
}

// "Exemples.ini" of the examples folder: the items named, their files reduced to the folder.
TEST_F(CommandesMenus, Exemples) {
  QDir().mkpath(temp.filePath("Exemples"));
  // The final slash matters because file names are appended directly to this folder.
  dossiers().RepertoireExemples = temp.filePath("Exemples").toStdString() + "/";
  // The sections cover the reading rules. Section 1 has no file and is dropped, 3 and 7 have their
  // folders removed with either kind of slash, 7 has no text and shows its file name, and 12 is
  // beyond the ten items, 0 to 9.
  std::ofstream(temp.filePath("Exemples/Exemples.ini").toStdString())
      << "[0]\nNom=pendule.kv3\nTexte=Pendule simple\n"
         "[1]\nTexte=sans fichier\n"
         "[3]\nNom=../../etc/chute.kv3\nTexte=Chute libre\n"
         "[7]\nNom=C:\\Vexmetra\\Exemples\\ressort.kv3\n"
         "[12]\nNom=de trop.kv3\nTexte=De trop\n";
  // Only this example exists on disk. "pendule.kv3" is still offered in the menu, and its absence
  // is reported when it is chosen.
  std::ofstream(temp.filePath("Exemples/chute.kv3").toStdString()) << "VEXMETRA WINDOWS 1\r\n";
  std::vector<std::string> lus;
  EnregistreLecteur(TgenreLecteur::Kv3, [&lus](const std::string& nom, bool) {
    lus.push_back(nom);
    AjoutePage();
    return true;
  });
  TFVexmetraMain& m = Principal();
  EXPECT_TRUE(m.MenuExemples->menuAction()->isVisible());
  std::vector<std::pair<int, QString>> visibles;
  for (int i = 0; i < 10; ++i)
    if (m.ActionsExemples[i]->isVisible()) visibles.emplace_back(i, m.ActionsExemples[i]->text());
  EXPECT_EQ(visibles, (std::vector<std::pair<int, QString>>{
                          {0, "Pendule simple"}, {3, "Chute libre"}, {7, "ressort.kv3"}}));
  EXPECT_EQ(m.ExemplesList[3], "chute.kv3");
  m.ActionsExemples[3]->trigger();
  EXPECT_EQ(lus, std::vector<std::string>{dossiers().RepertoireExemples + "chute.kv3"});
  m.ActionsExemples[0]->trigger();
  EXPECT_EQ(Dialogues().erreurs.back(), "Fichier non trouvé : " + dossiers().RepertoireExemples + "pendule.kv3");
  // a damaged file and a missing one: no example
  for (const char* contenu : {"\xff\xfe\x00[0\nNom", ""}) {
    std::ofstream(temp.filePath("Exemples/Exemples.ini").toStdString()) << contenu;
    // The menu was filled by the first reading, so a new one must also clear the old items and
    // hide the menu.
    m.LitExemples();
    EXPECT_FALSE(m.MenuExemples->menuAction()->isVisible());
  }
  QFile::remove(temp.filePath("Exemples/Exemples.ini"));
  m.LitExemples();
  EXPECT_FALSE(m.MenuExemples->menuAction()->isVisible());
}

// The menus of the main window as the user sees them.
TEST_F(CommandesMenus, Image) {
  FenetresEnfants();
  Document(3);
  TFVexmetraMain& m = Principal();
  m.UpdateMenuItems();
  for (QMenu* menu : {m.MenuFichier, m.MenuNouveau, m.MenuEdition, m.MenuPages, m.MenuFenetre, m.MenuAide}) {
    // popup() returns at once, unlike exec(), so the events are processed next to let the menu lay
    // itself out before it is drawn.
    menu->popup(m.mapToGlobal(QPoint(10, 30)));
    QApplication::processEvents();
    const QImage image = Rendu(*menu, menu->objectName());
    for (QAction* a : menu->actions()) {
      // Hidden actions and separators have no text to look for.
      if (!a->isVisible() || a->isSeparator()) continue;
      const QRect r = menu->actionGeometry(a);
      EXPECT_TRUE(menu->rect().contains(r)) << a->text().toStdString();
      // An item whose rectangle stays blank fails here, even if its action is visible and well
      // placed.
      EXPECT_GT(Dessine(image, r), 5) << a->text().toStdString();
    }
    menu->hide();
  }
  // The tool bar is only rendered; nothing is checked on its image.
  Rendu(*m.PanelStatut, "barre-outils");
}

}  // namespace
