// The File menu's commands: new documents from the forms (a form that cannot be made told, the open document
// kept), the clipboard document, the acquisition programs, merging files by extension, importing calculations,
// the shared-folder exchange and the reports' stand-ins.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QTextEdit>
#include <filesystem>
#include <fstream>

#include "CommandesApp.h"
#include "app/principal/InstantaneGroupement.h"
#include "app/demarrage/Programme.h"
#include "documents/kv3/FichierKv3.h"

namespace {

// Triggers the File menu's commands and checks the document, the windows shown, the questions
// asked and the errors told. The base fixture's recorders keep the forms created, the messages
// sent to child windows and the message boxes, whose answers are queued beforehand. Commands whose
// work lies elsewhere go through function slots reached by a global accessor: a test first sees
// the message given while a slot is empty, then fills it and counts the calls. Files are made in
// the test's temporary folder.
class CommandesFichier : public CommandesApp {
protected:
  // A modified document of two pages.
  TFVexmetraMain& Ouvert() {
    // The document is marked as modified last, so that a command closing it has a reason to ask
    // about saving; the tests count that question. No file is written under the name given.
    Document(2);
    TFVexmetraMain& m = Principal();
    ctx().ModifFichier = true;
    ctx().NomFichierData = temp.filePath("ouvert.kv3").toStdString();
    return m;
  }
  std::string Chemin(const char* nom) const { return temp.filePath(nom).toStdString(); }
};

// Each new-document command: its form, the document's kind, no name, the form shown.
TEST_F(CommandesFichier, NouveauxDocumentsParForme) {
  // The kind is the value the command must leave in the document; several forms share one. A
  // mesure of -1 means nothing to check, while 0 and 1 tell apart the two commands that open the
  // same optical form.
  struct Cas {
    const char* action;
    TformeMesure forme;
    int genre;
    bool maximisee;
    int mesure;
  } cas[] = {
      {"VideoItem", TformeMesure::Video, 6, false, -1},
      {"SonItem", TformeMesure::Son, 7, true, -1},
      {"OscilloArduinoItem", TformeMesure::OscilloArduino, 11, false, -1},
      {"ArduinoWifiItem", TformeMesure::ArduinoWifi, 11, false, -1},
      {"ArduinoWifiDirectItem", TformeMesure::ArduinoWifiDirect, 11, false, -1},
      {"ArduinoItem", TformeMesure::Arduino, 10, false, -1},
      {"CourbesItem", TformeMesure::Courbes, 9, true, -1},
      {"NumerisationItem", TformeMesure::Chronophotographie, 8, true, -1},
      {"IntensiteItem", TformeMesure::Optique, 4, true, 0},
      {"AngleItem", TformeMesure::Optique, 4, true, 1},
  };
  for (const Cas& c : cas) {
    // Each command gets a fixture set up anew, since the lists of forms, boxes and errors are
    // compared whole and must hold this command's entries alone.
    SetUp();
    FormesMesure();
    TFVexmetraMain& m = Ouvert();
    reponses = {QMessageBox::No};  // not saved
    Action(c.action)->trigger();
    // One question exactly, and answering No lets the old document go: no page and no name are
    // left.
    EXPECT_EQ(boites.size(), 1u) << c.action;
    EXPECT_EQ(ctx().NbrePages, 0) << c.action;
    EXPECT_EQ(ctx().genreAcquisition, c.genre) << c.action;
    EXPECT_TRUE(ctx().NomFichierData.empty()) << c.action;
    EXPECT_EQ(creees, std::vector<TformeMesure>{c.forme}) << c.action;
    QWidget* w = FormeMesureCreee(c.forme);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible()) << c.action;
    EXPECT_EQ(w->isMaximized(), c.maximisee) << c.action;
    if (c.mesure >= 0) { EXPECT_EQ(mesures, std::vector<int>{c.mesure}) << c.action; }
    EXPECT_TRUE(Dialogues().erreurs.empty()) << c.action;
    TearDown();
  }
}

TEST_F(CommandesFichier, NouveauDocumentAbandonneOuImpossible) {
  FormesMesure();
  TFVexmetraMain& m = Ouvert();
  // Cancel at the question: the document stays, the form waits hidden
  reponses = {QMessageBox::Cancel};
  m.SonItemClick();
  EXPECT_EQ(ctx().NbrePages, 2);
  // The form is created before the question is asked, so after Cancel it exists but has not been
  // shown.
  EXPECT_FALSE(FormeMesureCreee(TformeMesure::Son)->isVisible());
  // a form that cannot be made: told, and the open document is not closed for it
  echouent.insert(TformeMesure::Arduino);
  m.ArduinoItemClick();
  EXPECT_EQ(ctx().NbrePages, 2);
  EXPECT_TRUE(ctx().ModifFichier);
  // The count is still the one from the Cancel above: the failing form is found out before the
  // document is touched, so no second question comes.
  EXPECT_EQ(boites.size(), 1u);  // no question about saving
  ASSERT_EQ(Dialogues().erreurs.size(), 1u);
  EXPECT_EQ(Dialogues().erreurs[0], "Impossible d'ouvrir la fenêtre Arduino/micro:bit");
  // a form this version does not have
  EnregistreFormeMesure(TformeMesure::Courbes, nullptr);
  // A null maker registered for the form means it is absent, which has its own message, different
  // from a form whose creation fails.
  m.CourbesItemClick();
  EXPECT_EQ(Dialogues().erreurs.back(), "Cette version n'a pas encore la fenêtre Courbes");
  EXPECT_EQ(ctx().NbrePages, 2);
}

TEST_F(CommandesFichier, VideoSeulementAvecSaFenetre) {
  TFVexmetraMain& m = Principal();
  m.MajMenuAcquisition();
  EXPECT_FALSE(m.ActionVideo->isVisible());
  // The item is hidden, yet the command can still be called directly, and then explains itself
  // instead of doing nothing.
  m.VideoItemClick();
  EXPECT_EQ(Dialogues().erreurs, std::vector<std::string>{"Effectuer l'installation complète de Vexmetra"});
  FormesMesure();
  // Clears bit 13 of the allowed modules. The item shows all the same once the form is registered,
  // and using it sets the bit again.
  reglages().modulesPermis &= ~(1u << 13);
  CommandesApp::Ouvre(m.MenuNouveau);
  EXPECT_TRUE(m.ActionVideo->isVisible());
  m.ActionVideo->trigger();
  EXPECT_TRUE(reglages().modulesPermis & (1u << 13));
  EXPECT_EQ(ctx().genreAcquisition, 6);
}

TEST_F(CommandesFichier, DocumentDuPressePapiers) {
  FenetresEnfants();
  TFVexmetraMain& m = Principal();
  m.FileNewClipItemClick();
  EXPECT_EQ(Dialogues().erreurs, std::vector<std::string>{"Cette version n'a pas encore la commande Presse-Papiers"});
  EXPECT_FALSE(ctx().ModifFichier);
  int importes = 0;
  // Fills the slot with a small importer that makes one variable and one page, which is enough for
  // the command to go on as after a real import.
  piecesPrincipal().ImportePressePapier = [&importes](TFVexmetraMain&) {
    ++importes;
    AjouteEssai("x", Variable);
    NouvellePage();
    ctx().genreAcquisition = 3;
  };
  m.GrandeursOpen();
  m.Ouvre(TfenetreEnfant::GrapheVariab);
  Action("CollerDocumentItem")->trigger();
  EXPECT_EQ(importes, 1);
  EXPECT_TRUE(ctx().ModifFichier);
  EXPECT_TRUE(m.PanelStatut->isVisible());
  EXPECT_EQ(m.Disposition(), 2);
  ASSERT_FALSE(recus[TfenetreEnfant::GrapheVariab].empty());
  // The order matters to the child windows: they are told to clear themselves first, and the news
  // of the file comes last.
  EXPECT_EQ(recus[TfenetreEnfant::GrapheVariab].front(), majRaz);
  EXPECT_EQ(recus[TfenetreEnfant::GrapheVariab].back(), majFichier);
  // pages from the clipboard
  int ajouts = 0;
  piecesPrincipal().AjoutePressePapier = [&ajouts](TFVexmetraMain&) { ++ajouts; };
  // Two separate menu items lead to the same slot, hence two calls.
  Action("CollerPageItem")->trigger();
  Action("PagePresseItem")->trigger();
  EXPECT_EQ(ajouts, 2);
}

TEST_F(CommandesFichier, ProgrammesDAcquisition) {
  dossiers().ListeProgAcquisition = {"/opt/acq/AcqBoite.exe", "/opt/acq/Bleu", "/usr/bin/mesures.sh"};
  TFVexmetraMain& m = Principal();
  CommandesApp::Ouvre(m.MenuNouveau);
  EXPECT_TRUE(m.SeparateurAcquisition->isVisible());
  QStringList textes;
  // The actions are fixed places filled from the list, and places beyond it are hidden; only
  // visible ones are compared. The caption is the file name without folder or extension, so
  // "/usr/bin/mesures.sh" gives "mesures".
  for (QAction* a : m.ActionsAcquisition)
    if (a->isVisible()) textes << a->text();
  EXPECT_EQ(textes, (QStringList{"AcqBoite", "Bleu", "mesures"}));
  std::vector<std::string> appels;
  piecesPrincipal().FocusAcquisition = [&appels](const std::string& p) { appels.push_back(p); };
  // The second place goes with the second program, and the slot receives the full path, not the
  // shortened caption.
  m.ActionsAcquisition[1]->trigger();
  EXPECT_EQ(ctx().NomProgAcquisition, "/opt/acq/Bleu");
  EXPECT_EQ(appels, std::vector<std::string>{"/opt/acq/Bleu"});
  // The places are filled again whenever the menu opens, so emptying the list shows only after
  // that.
  dossiers().ListeProgAcquisition.clear();
  CommandesApp::Ouvre(m.MenuNouveau);
  EXPECT_FALSE(m.SeparateurAcquisition->isVisible());
  EXPECT_FALSE(m.ActionsAcquisition[0]->isVisible());
}

// Merging: each file by its extension, a refused or missing one told and the next one taken.
TEST_F(CommandesFichier, FusionParExtension) {
  FormesMesure();
  Document(1);
  TFVexmetraMain& m = Principal();
  // The formula exists only in the open document, so finding z on the merged pages shows that they
  // were computed here.
  m.GrandeursOpen()->Memo->setPlainText("z=t+1");
  m.FValeurs->MajBtnClick(nullptr);
  // a kv3 document of the same quantities, two pages
  const std::string autre = Chemin("autre.kv3");
  {
    // The second page is there just long enough to be written into the copy, then removed, leaving
    // one open page and a file of two. Its row r holds t = y = 10 * r.
    NouvellePage();
    Tpage& p = ctx().page(2);
    p.SetNmes(3);
    for (int r = 0; r < 3; ++r) (*p.ValeurVar[0])[r] = (*p.ValeurVar[1])[r] = 10 * r;
    ASSERT_TRUE(EcritCopieKv3(autre));
    SupprimePage(2, false);
    ctx().pageCourante = 1;
  }
  // These files need only the right extension, because they are refused or handed on by name. The
  // capitals in film.MP4 check that case is ignored.
  std::ofstream(Chemin("mesures.lab")) << "LAB";
  std::ofstream(Chemin("tableau.dat")) << "1\t2\n";
  std::ofstream(Chemin("film.MP4")) << "x";
  std::ofstream(Chemin("spectre.fits")) << "pas un FITS";
  std::ofstream(Chemin("releve.csv")) << "t;y\n5;500\n6;600\n";
  std::vector<std::string> tableurs;
  // Returning true tells the command that the table was taken; no page is added here, so it does
  // not enter the count below.
  piecesPrincipal().AjouteFichierTableur = [&tableurs](const std::string& nom) {
    tableurs.push_back(nom);
    return true;
  };
  ctx().ModifFichier = false;
  m.Fusionne({Chemin("mesures.lab"), autre, Chemin("absent.kv3"), Chemin("tableau.dat"), Chemin("film.MP4"),
              Chemin("spectre.fits"), Chemin("releve.csv")});
  // One open page, two from the kv3 file and one from the csv. So page 3 is the one made above,
  // with z = 10 + 1 = 11 in row 1, and page 4 has t = 6 there, so z = 7.
  ASSERT_EQ(ctx().NbrePages, 4);
  // the pages added are computed
  EXPECT_EQ((*ctx().page(3).ValeurVar[IndexNomGrandeur("z")])[1], 11);
  EXPECT_EQ((*ctx().page(4).ValeurVar[IndexNomGrandeur("z")])[1], 7);
  EXPECT_EQ(tableurs, std::vector<std::string>{Chemin("tableau.dat")});
  EXPECT_EQ(fichiersFormes, std::vector<std::string>{Chemin("film.MP4")});
  // The errors keep the order of the files, and the csv after the last of them is still merged: a
  // failure does not stop the list.
  ASSERT_EQ(Dialogues().erreurs.size(), 3u);
  EXPECT_EQ(Dialogues().erreurs[0], "Impossible de fusionner des fichiers LAB");
  EXPECT_EQ(Dialogues().erreurs[1], "Fichier non trouvé : " + Chemin("absent.kv3"));
  EXPECT_FALSE(Dialogues().erreurs[2].empty());  // the FITS reader's own words
  EXPECT_TRUE(ctx().ModifFichier);
  // a name without extension is a kv3 document
  Dialogues().erreurs.clear();
  m.Fusionne({Chemin("autre")});
  // The extension is added before the file is looked for, so the message shows the completed name.
  EXPECT_EQ(Dialogues().erreurs, std::vector<std::string>{"Fichier non trouvé : " + Chemin("autre") + ".KV3"});
}

TEST_F(CommandesFichier, FusionAbandonnee) {
  FenetresEnfants();
  Document(1);
  TFVexmetraMain& m = Principal();
  m.GrandeursOpen();
  m.Ouvre(TfenetreEnfant::GrapheVariab);
  ctx().ModifFichier = false;
  QString titre;
  DefinitPuitsDialogues([&titre](QDialog& d) {
    if (auto* f = qobject_cast<QFileDialog*>(&d)) {
      titre = f->windowTitle();
      // The refusal is posted, so that it reaches the dialog when events run and the title has
      // been noted by then.
      QTimer::singleShot(0, f, [f] { f->reject(); });
    }
  });
  Action("FileAddItem")->trigger();
  EXPECT_EQ(titre, "Fusionner");
  EXPECT_TRUE(ctx().ModifFichier);
  // majFichier goes to the quantities window alone, which compiles and tells every window
  const auto& g = recus[TfenetreEnfant::GrapheVariab];
  // The graph's list shows majGrandeur, the message that reaches it by way of the quantities
  // window.
  EXPECT_NE(std::find(g.begin(), g.end(), majGrandeur), g.end());
  EXPECT_EQ(ctx().NbrePages, 1);
}

TEST_F(CommandesFichier, ImporterTraitements) {
  EnregistreFormatsDocuments();
  Document(1);
  TFVexmetraMain& m = Principal();
  m.GrandeursOpen()->Memo->setPlainText("z=2*t\nw=z+y");
  m.FValeurs->MajBtnClick(nullptr);
  const std::string traitements = Chemin("traitements.kv3");
  // The file keeps the formulas z and w with the measures as they are now; memo and data are
  // changed afterwards so that the two sources can be told apart.
  ASSERT_TRUE(EcritCopieKv3(traitements));
  // with a document: its calculations only
  m.FValeurs->Memo->setPlainText("u=t");
  m.FValeurs->MajBtnClick(nullptr);
  (*ctx().page(1).ValeurVar[0])[1] = 50;
  m.ImporteTraitements(traitements);
  EXPECT_TRUE(m.FValeurs->Memo->toPlainText().contains("w=z+y"));
  // The 50 was set after the file was written, so finding it still there shows that the import
  // took the formulas and left the measures alone.
  EXPECT_EQ((*ctx().page(1).ValeurVar[0])[1], 50);
  // without one: the file opened whole
  m.FermeDocument();
  m.ImporteTraitements(traitements);
  EXPECT_EQ(ctx().NbrePages, 1);
  // With no document open the same call brings the file's own data: 1, the value saved before 50
  // was put in.
  EXPECT_EQ((*ctx().page(1).ValeurVar[0])[1], 1);
  EXPECT_EQ(ctx().NomFichierData, traitements);
  // the open dialog shows only kv3 documents
  QStringList filtres;
  DefinitPuitsDialogues([&filtres](QDialog& d) {
    if (auto* f = qobject_cast<QFileDialog*>(&d)) {
      // The filters and then the title go into one list, so a single comparison covers both.
      filtres = f->nameFilters();
      filtres << f->windowTitle();
      QTimer::singleShot(0, f, [f] { f->reject(); });
    }
  });
  m.FileCalcItemClick();
  EXPECT_EQ(filtres, (QStringList{"Vexmetra (*.kv3)", "Importer les traitements"}));
}

TEST_F(CommandesFichier, EnvoyerEtRecevoir) {
  EnregistreFormatsDocuments();
  Document(2);
  TFVexmetraMain& m = Principal();
  dossiers().RepertoireGroupe = Chemin("classe");
  std::filesystem::create_directory(dossiers().RepertoireGroupe);
  // The shared folder has just been set, and the visibility of the menu item follows it only after
  // this update.
  m.UpdateMenuItems();
  ASSERT_TRUE(m.ActionEnvoyer->isVisible());
  m.ActionEnvoyer->trigger();
  const std::string partage = Chemin("classe/Vexmetra.KV3");
  EXPECT_TRUE(std::filesystem::is_regular_file(partage));
  // Sending counts as saving, so the document is no longer marked as modified.
  EXPECT_FALSE(ctx().ModifFichier);
  m.FermeDocument();
  m.ActionRecevoir->trigger();
  EXPECT_EQ(ctx().NbrePages, 2);
  // The document received keeps the shared file as its name.
  EXPECT_EQ(ctx().NomFichierData, partage);
  EXPECT_TRUE(Dialogues().erreurs.empty());
  // without the file, or without the folder
  std::filesystem::remove(partage);
  m.RecevoirItemClick();
  EXPECT_EQ(Dialogues().erreurs.back(), "Fichier non trouvé : " + partage);
  // The folder does not exist and sending does not create it: the write fails and is told.
  dossiers().RepertoireGroupe = Chemin("absent");
  m.EnvoyerItemClick();
  EXPECT_EQ(Dialogues().erreurs.back(), "Erreur d'écriture du fichier");
}

TEST_F(CommandesFichier, ImpressionEtLatex) {
  Document(1);
  TFVexmetraMain& m = Principal();
  m.UpdateMenuItems();
  // The three slots are still empty, so each command answers with a message carrying its own
  // caption; the second loop runs the same commands with the slots filled.
  for (const char* nom : {"FilePrintItem", "PrinterSetUpItem", "ExporterLatexItem"}) Action(nom)->trigger();
  EXPECT_EQ(Dialogues().erreurs, (std::vector<std::string>{"Cette version n'a pas encore la commande Imprimer",
                                                           "Cette version n'a pas encore la commande Param. imprimante",
                                                           "Cette version n'a pas encore la commande Exporter Latex"}));
  std::vector<std::string> appels;
  piecesPrincipal().Imprimer = [&appels](TFVexmetraMain&) { appels.push_back("imprimer"); };
  piecesPrincipal().ParamImprimante = [&appels](TFVexmetraMain&) { appels.push_back("imprimante"); };
  piecesPrincipal().ExporterLatex = [&appels](TFVexmetraMain&) { appels.push_back("latex"); };
  for (const char* nom : {"FilePrintItem", "PrinterSetUpItem", "ExporterLatexItem"}) Action(nom)->trigger();
  EXPECT_EQ(appels, (std::vector<std::string>{"imprimer", "imprimante", "latex"}));
}

}  // namespace

namespace {
// The program's exchange form answers the clipboard commands: one item each, the table read as a document.
TEST_F(CommandesFichier, PressePapiersDuProgramme) {
  EnregistreFormatsDocuments();
  // Builds the window the way the program does, so the slots are filled by its own exchange form
  // and not by the test.
  TFVexmetraMain* m = CreeFormesProgramme({});
  m->show();
  ASSERT_TRUE(piecesPrincipal().ImportePressePapier);
  // Searching by object name would also find a second item made by the exchange form, so a size of
  // 1 shows that it reuses the menu's own.
  EXPECT_EQ(m->findChildren<QAction*>("FileNewClipItem").size(), 1);
  EXPECT_EQ(m->findChildren<QAction*>("CollerPageItem").size(), 1);
  // A heading line and three rows separated by tabs: the heading gives the names t and y and does
  // not count as a row, so the page has 3.
  QApplication::clipboard()->setText("t\ty\n1\t2\n3\t4\n5\t6\n");
  m->ActionPressePapiers->trigger();
  EXPECT_EQ(ctx().NbrePages, 1);
  EXPECT_EQ(ctx().page(1).nmes(), 3);
  EXPECT_EQ(ctx().genreAcquisition, 3);
  EXPECT_TRUE(Dialogues().erreurs.empty()) << Dialogues().erreurs[0];
  ctx().ModifFichier = false;
  DetruitFormesProgramme();
  // The slots are global, so they must be emptied with the forms, or a later call would reach a
  // form already destroyed.
  EXPECT_FALSE(piecesPrincipal().ImportePressePapier);
}
}  // namespace
