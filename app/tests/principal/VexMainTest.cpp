/*
 * Drives the real main window through saving, opening, recent files, window layouts and the page
 * bar. Most tests use fake readers and writers: the writers note their calls in ecrits and the kv3
 * reader builds a tiny document. A test creates the window f with Principal(), acts on it, then
 * reads the outcome in the global ctx() and in the recorded messages and questions. BarrePage adds
 * three pages and a listener for notices, while DocumentKv3 uses the program's own formats to
 * write files and read them back. Since this state is global, tables of cases call SetUp and
 * TearDown around each case.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>
#include <cmath>
#include <sys/stat.h>

#include "FenetresApp.h"
#include "app/demarrage/Programme.h"
#include "app/valeurs/Valeurs.h"
#include "documents/FenetresDocument.h"

namespace {

// The main window with file formats replaced by fakes, so that a test sees which writer was
// chosen, under which name, and what the window does with its answer. The fakes capture this; each
// SetUp registers them anew for the current fixture.
class Principale : public FenetresApp {
protected:
  // what the fake writers were asked: writer and file name
  std::vector<std::pair<TgenreEcrivain, std::string>> ecrits;
  // Read at the moment of writing, so a test can turn it off after the document is made. The
  // writers then note the request, create no file and answer false.
  bool ecritureReussie = true;
  void SetUp() override {
    FenetresApp::SetUp();
    ecrits.clear();
    ecritureReussie = true;
    for (TgenreEcrivain g : {TgenreEcrivain::Kv3, TgenreEcrivain::Kvx, TgenreEcrivain::TexteTab, TgenreEcrivain::Csv})
      EnregistreEcrivain(g, [this, g](const std::string& nom) {
        // Noted before any failure, so ecrits counts attempts and not just successful writes.
        ecrits.emplace_back(g, nom);
        if (!ecritureReussie) return false;
        QFile f(QString::fromStdString(nom));
        if (!f.open(QIODevice::WriteOnly)) return false;
        // A real file is left behind because the question about overwriting depends on what exists
        // on disk.
        f.write("VEXMETRA WINDOWS\r\n");
        // The other writers leave the flag alone. A plain Save of essai.kvx is nevertheless
        // expected to end unmodified, so there the window clears the flag itself.
        if (g == TgenreEcrivain::Kv3) ctx().ModifFichier = false;  // as the kv3 writer does for the user's saves
        return true;
      });
    // a kv3 reader: x over three rows and the memo y=2*x
    EnregistreLecteur(TgenreLecteur::Kv3, [](const std::string& nom, bool) {
      // The content is checked before the document is touched: a refused file leaves its reason in
      // MessageLecture and adds no page.
      QFile f(QString::fromStdString(nom));
      if (!f.open(QIODevice::ReadOnly) || !f.readAll().startsWith("VEXMETRA")) {
        ctx().MessageLecture = "Format fichier incorrect";
        return false;
      }
      AjoutePage();
      AjouteGrandeurExp("x", Variable);
      // The number of points is set before the values are written, and x, the first quantity
      // added, is at index 0.
      ctx().page(1).SetNmes(3);
      for (int r = 0; r < 3; ++r) (*ctx().page(1).ValeurVar[0])[r] = r;
      // The reader only hands over the text. y does not exist until the window compiles the memo,
      // which the opening test uses as its proof.
      textesDocument().SetMemoGrandeurs({"y=2*x"});
      return true;
    });
  }
  // The default content begins with the word the fake kv3 reader looks for; other content makes a
  // file that it refuses. The file is closed when f goes out of scope, so it is complete once the
  // path is returned.
  std::string Fichier(const QString& nom, const QByteArray& contenu = "VEXMETRA WINDOWS 1\r\n") {
    QFile f(temp.filePath(nom));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenu);
    return temp.filePath(nom).toStdString();
  }
  // A modified document read from nom.
  void Document(const std::string& nom) {
    Principal();
    AjoutePage();
    AjouteGrandeurExp("x", Variable);
    ctx().page(1).SetNmes(2);
    // Only the context receives the name: no file is created and the recent files are not touched.
    ctx().NomFichierData = nom;
    ctx().ModifFichier = true;
  }
  std::string T(const QString& nom) const { return temp.filePath(nom).toStdString(); }
};

TEST_F(Principale, SaveAndSaveAsTable) {
  using E = TgenreEcrivain;
  struct Cas {
    const char* document;  // "" none
    const char* tape;      // "" Save, else Save As with that name
    // The filters count from 1; the rows that test a plain Save put 0, which is not used.
    int filtre;
    E ecrivain;
    const char* ecrit;
    const char* nomApres;
    bool modifApres;
  } cas[] = {
      {"mesures.csv", "", 0, E::Kv3, "mesures.kv3", "mesures.kv3", false},
      {"essai.kvx", "", 0, E::Kvx, "essai.kvx", "essai.kvx", false},
      {"essai.kv3", "", 0, E::Kv3, "essai.kv3", "essai.kv3", false},
      {"mesures.csv", "tableau.dat", 2, E::TexteTab, "tableau.TXT", "mesures.csv", true},
      {"mesures.csv", "essai.dat", 1, E::Kv3, "essai.kv3", "essai.kv3", false},
      {"mesures.csv", "essai.kv3", 1, E::Kv3, "essai.kv3", "essai.kv3", false},
      {"mesures.csv", "export.csv", 3, E::Csv, "export.csv", "mesures.csv", true},
      {"mesures.csv", "doc.kvx", 4, E::Kvx, "doc.kvx", "mesures.csv", true},
      {"", "neuf", 1, E::Kv3, "neuf.kv3", "neuf.kv3", false},
  };
  for (const auto& c : cas) {
    SetUp();
    // No name must stay an empty string, whereas T would turn it into a path in the temporary
    // folder.
    Document(*c.document ? T(c.document) : std::string());
    ecrits.clear();
    // Copied before the save, to compare with afterwards. The list has a first entry even when no
    // file was opened.
    const std::string avantMru = f->MruList[0];
    const bool ok = *c.tape ? f->EnregistreSous(T(c.tape), c.filtre) : f->FileSaveItemClick();
    const std::string quoi = std::string(c.document) + " " + c.tape;
    EXPECT_TRUE(ok) << quoi;
    ASSERT_EQ(ecrits.size(), 1u) << quoi;
    EXPECT_EQ(ecrits[0].first, c.ecrivain) << quoi;
    EXPECT_EQ(ecrits[0].second, T(c.ecrit)) << quoi;
    EXPECT_EQ(ctx().NomFichierData, T(c.nomApres)) << quoi;
    EXPECT_EQ(ctx().ModifFichier, c.modifApres) << quoi;
    // modifApres also tells the exports apart: they leave the recent files as they were, while a
    // real save puts the document's new name on top.
    if (c.modifApres) EXPECT_EQ(f->MruList[0], avantMru) << quoi;
    else EXPECT_EQ(f->MruList[0], T(c.nomApres)) << quoi;
    TearDown();
  }
}

TEST_F(Principale, SaveWithoutPagesWritesNothing) {
  Principal();
  ctx().ModifFichier = true;
  // Nothing to save counts as a success and clears the flag, so an empty document cannot hold up
  // whatever asked for the save.
  EXPECT_TRUE(f->FileSaveItemClick());
  EXPECT_TRUE(ecrits.empty());
  EXPECT_FALSE(ctx().ModifFichier);
}

TEST_F(Principale, FailedSaveKeepsTheChangesAndTheName) {
  Document(T("mesures.csv"));
  ecritureReussie = false;
  EXPECT_FALSE(f->FileSaveItemClick());
  EXPECT_TRUE(ctx().ModifFichier);
  EXPECT_EQ(ctx().NomFichierData, T("mesures.csv"));
  // The new name is adopted only after a successful write: the document remains mesures.csv, not
  // autre.kv3.
  EXPECT_FALSE(f->EnregistreSous(T("autre.kv3"), 1));
  EXPECT_TRUE(ctx().ModifFichier);
  EXPECT_EQ(ctx().NomFichierData, T("mesures.csv"));
  // closing asks again, and a save that fails keeps the document open
  boites.clear();
  // false tells the caller to stop, so the pages are still there afterwards.
  EXPECT_FALSE(f->VerifSauve());
  EXPECT_EQ(boites.size(), 1u);
  EXPECT_EQ(ctx().NbrePages, 1);
}

TEST_F(Principale, NameChangedAfterTheDialogAsksBeforeOverwriting) {
  // the dialog confirmed mesures.csv; the file written is mesures.kv3, which already exists
  const std::string existant = Fichier("mesures.kv3", "VEXMETRA WINDOWS autre document\r\n");
  Document(T("donnees.kv3"));
  // The first answer is no, which must leave the disk, the document's name and ecrits as they
  // were.
  Dialogues().reponses = {false};
  EXPECT_FALSE(f->EnregistreSous(T("mesures.csv"), 1));
  ASSERT_EQ(Dialogues().questions.size(), 1u);
  EXPECT_EQ(Dialogues().questions[0], "Le fichier " + existant + " existe déjà. Le remplacer ?");
  EXPECT_TRUE(ecrits.empty());
  EXPECT_EQ(ctx().NomFichierData, T("donnees.kv3"));
  // yes: written
  EXPECT_TRUE(f->EnregistreSous(T("mesures.csv"), 1));
  EXPECT_EQ(ecrits.back().second, existant);
  // the document's own file is not asked about
  Dialogues().questions.clear();
  // The successful write cleared the flag; it is set again so that the next Save has changes to
  // write. By now the document is mesures.kv3 itself and that file exists.
  ctx().ModifFichier = true;
  EXPECT_TRUE(f->FileSaveItemClick());
  EXPECT_TRUE(Dialogues().questions.empty());
}

TEST_F(Principale, QuestionBeforeChangesAreLost) {
  struct Cas {
    QMessageBox::StandardButton reponse;
    // resultat tells whether the caller may go on, ecrit whether a writer was called. No lets it
    // go on without writing; Cancel does neither.
    bool resultat, ecrit;
  } cas[] = {{QMessageBox::Yes, true, true}, {QMessageBox::No, true, false}, {QMessageBox::Cancel, false, false}};
  for (const auto& c : cas) {
    SetUp();
    Document(T("essai.kv3"));
    reponses = {c.reponse};
    EXPECT_EQ(f->VerifSauve(), c.resultat);
    ASSERT_EQ(boites.size(), 1u);
    // The question shows the file name without its folder.
    EXPECT_EQ(boites[0], "Sauvegarde des modifications de essai.kv3");
    EXPECT_EQ(!ecrits.empty(), c.ecrit);
    // closed after Yes or No, untouched after Cancel
    EXPECT_EQ(ctx().NbrePages, c.resultat ? 0 : 1);
    // After No the flag is cleared although nothing was written, because the changes went with the
    // closed document.
    EXPECT_EQ(ctx().ModifFichier, !c.resultat);
    TearDown();
  }
  // a document without a name
  SetUp();
  // This last part has no TearDown of its own: the one gtest calls after the test serves it.
  Document("");
  reponses = {QMessageBox::No};
  EXPECT_TRUE(f->VerifSauve());
  EXPECT_EQ(boites[0], "Sauvegarde des données");
}

TEST_F(Principale, SixRecentFilesMostRecentFirst) {
  Principal();
  // Eight names for six places: f1 and f2, the oldest, drop off the end.
  for (int k = 1; k <= 8; ++k) f->AjouteFichierRecent("/d/f" + std::to_string(k) + ".kv3");
  const std::vector<std::string> attendu = {"/d/f8.kv3", "/d/f7.kv3", "/d/f6.kv3",
                                            "/d/f5.kv3", "/d/f4.kv3", "/d/f3.kv3"};
  EXPECT_EQ(f->MruList, attendu);
  f->AjouteFichierRecent("/D/F5.KV3");  // the same file in other letters comes to the top once
  // The old spelling was removed before the new one went in, so the length is unchanged and no
  // entry appears twice.
  EXPECT_EQ(f->MruList.size(), 6u);
  EXPECT_EQ(f->MruList[0], "/D/F5.KV3");
  EXPECT_EQ(std::count(f->MruList.begin(), f->MruList.end(), "/d/f5.kv3"), 0);
  // An empty name is ignored and does not push the others down.
  f->AjouteFichierRecent("");
  EXPECT_EQ(f->MruList[0], "/D/F5.KV3");
  // The menu shows the rank and the file name without its folder; the ampersand makes the digit
  // the key that selects it.
  EXPECT_EQ(f->ActionsRecents[0]->text(), "&1 F5.KV3");
  EXPECT_TRUE(f->ActionsRecents[0]->isVisible());
  f->RetireFichierRecent("/d/f8.KV3");
  // The list has a fixed length. Before the removal it was F5, f8, f7, f6, f4, f3; taking out f8
  // moves f7 up to index 1, and an entry at the end makes up the six.
  EXPECT_EQ(f->MruList.size(), 6u);
  EXPECT_EQ(f->MruList[1], "/d/f7.kv3");
}

TEST_F(Principale, OpeningSetsCaptionRecentFilesAndShowsTheQuantities) {
  const std::string nom = Fichier("essai.kv3");
  Principal();
  ASSERT_TRUE(f->LitFichier(nom, true, false));
  EXPECT_EQ(f->windowTitle().toStdString(), "Vexmetra Windows [" + nom + "]");
  EXPECT_EQ(f->MruList[0], nom);
  // The fake reader sets no kind of acquisition, so this value comes from the program.
  EXPECT_EQ(ctx().genreAcquisition, 1);
  EXPECT_EQ(ctx().pageCourante, 1);
  EXPECT_FALSE(ctx().ModifFichier);
  EXPECT_NE(IndexNomGrandeur("y"), grandeurInconnue);  // the memo was compiled
  ASSERT_NE(f->FValeurs, nullptr);
  EXPECT_TRUE(f->FValeurs->isVisible());
  EXPECT_TRUE(f->PanelStatut->isVisible());
  // a name without extension is a kv3 document
  ASSERT_TRUE(f->LitFichier(T("essai"), false, false));
  // "essai" was completed to essai.kv3 before the file was looked for, and the completed name is
  // the one kept.
  EXPECT_EQ(ctx().NomFichierData, nom);
  // closing the document
  f->FermeDocument();
  EXPECT_EQ(f->windowTitle(), "Vexmetra");
  EXPECT_EQ(ctx().NbrePages, 0);
}

// Two kinds of failure are told apart: a name rejected before reading leaves the open document as
// it was, while a failure in the reader ends with an empty document. A good document is opened
// first so that the difference shows.
TEST_F(Principale, BadFilesToOpen) {
  const std::string bon = Fichier("bon.kv3");
  Principal();
  ASSERT_TRUE(f->LitFichier(bon, false, false));
  // Put in the list by hand, so that its removal by the failed opening can be seen.
  f->AjouteFichierRecent(T("absent.kv3"));
  // missing: said, forgotten in the recent files, the open document as it was
  EXPECT_FALSE(f->LitFichier(T("absent.kv3"), true, false));
  ASSERT_EQ(Dialogues().erreurs.size(), 1u);
  EXPECT_EQ(Dialogues().erreurs[0], "Fichier non trouvé : " + T("absent.kv3"));
  EXPECT_EQ(std::count(f->MruList.begin(), f->MruList.end(), T("absent.kv3")), 0);
  EXPECT_EQ(ctx().NomFichierData, bon);
  EXPECT_EQ(ctx().NbrePages, 1);
  // a folder or a device never reaches a reader
  for (const std::string& special : {temp.path().toStdString(), std::string("/dev/zero")}) {
    EXPECT_FALSE(f->LitFichier(special, true, false));
    EXPECT_EQ(Dialogues().erreurs.back(), "Ce n'est pas un fichier ordinaire : " + special);
  }
  const std::string fifo = T("tube.kv3");
  // Opening a pipe for reading blocks until somebody writes to it. The kind of file therefore has
  // to be checked before any open, or this test would hang.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(f->LitFichier(fifo, true, false));
  EXPECT_EQ(Dialogues().erreurs.back(), "Ce n'est pas un fichier ordinaire : " + fifo);
  // a reader that answers false: its words, an empty document without a name
  const std::string mauvais = Fichier("mauvais.kv3", "autre chose");
  EXPECT_FALSE(f->LitFichier(mauvais, false, false));
  EXPECT_EQ(Dialogues().erreurs.back(), "Format fichier incorrect");
  // The long caption without a file name in brackets; a document closed with FermeDocument leaves
  // the plain "Vexmetra".
  EXPECT_EQ(f->windowTitle(), "Vexmetra Windows");
  // The document open until then, bon.kv3, was given up for the new one and does not come back
  // when the reader refuses.
  EXPECT_TRUE(ctx().NomFichierData.empty());
  EXPECT_EQ(ctx().NbrePages, 0);
  // a reader that throws: a French message, an empty document
  EnregistreLecteur(TgenreLecteur::Tableur, [](const std::string&, bool) -> bool {
    // The page is added before the exception to imitate a file that breaks off halfway. Finding no
    // page afterwards shows that the window threw the partial document away.
    AjoutePage();
    throw std::runtime_error("boom");
  });
  const std::string dat = Fichier("table.dat", "1 2\n");
  EXPECT_FALSE(f->LitFichier(dat, false, false));
  EXPECT_EQ(Dialogues().erreurs.back(), "Erreur pendant la lecture de " + dat);
  EXPECT_EQ(ctx().NbrePages, 0);
  // a format whose reader has not come yet
  const std::string lab = Fichier("objet.lab", "x");
  EXPECT_FALSE(f->LitFichier(lab, false, false));
  EXPECT_EQ(Dialogues().erreurs.back(), "Cette version ne lit pas encore les fichiers .LAB");
}

TEST_F(Principale, FileHandedOverOpensOnceComparingCanonicalPaths) {
  const std::string nom = Fichier("essai.kv3");
  Principal();
  // Counts the calls of the reader, the only sure sign that a file was opened again: the document
  // would look the same either way.
  int lectures = 0;
  EnregistreLecteur(TgenreLecteur::Kv3, [&lectures](const std::string&, bool) {
    ++lectures;
    AjoutePage();
    return true;
  });
  f->WMVexOuvreFichier(nom);
  EXPECT_EQ(lectures, 1);
  // the same file by another path: not opened again
  f->WMVexOuvreFichier(temp.path().toStdString() + "/./essai.kv3");
  EXPECT_EQ(lectures, 1);
  // another case is another file on Linux
  Fichier("Essai.kv3");
  // Here letter case matters, unlike in the recent files, where /D/F5.KV3 replaced /d/f5.kv3.
  f->WMVexOuvreFichier(T("Essai.kv3"));
  EXPECT_EQ(lectures, 2);
  // nothing named: only come forward
  f->WMVexOuvreFichier("");
  EXPECT_EQ(lectures, 2);
}

// The action switches between the graph and the quantities. While no creator is registered for the
// graph there is nothing to switch to, and the quantities stay in front.
TEST_F(Principale, F5WithoutAndWithTheVariablesGraph) {
  Principal();
  f->NewSimulationItemClick();
  f->ActionGraphe->trigger();
  EXPECT_EQ(f->ZoneClient()->activeSubWindow()->widget(), f->FValeurs);
  QWidget* graphe = nullptr;
  // Registered after the first trigger, so that the same window is tried without a graph and then
  // with one. The creator runs when the action first needs the window.
  EnregistreCreateurFenetre(TfenetreEnfant::GrapheVariab, [&graphe](TFVexmetraMain&) {
    graphe = new QLabel("graphe");
    graphe->setObjectName("FgrapheVariab");
    return TfenetreCreee{graphe, nullptr};
  });
  f->ActionGraphe->trigger();
  ASSERT_NE(graphe, nullptr);
  EXPECT_EQ(f->ZoneClient()->activeSubWindow()->widget(), graphe);
  f->ActionGraphe->trigger();
  EXPECT_EQ(f->ZoneClient()->activeSubWindow()->widget(), f->FValeurs);
  f->ActionGraphe->trigger();
  EXPECT_EQ(f->ZoneClient()->activeSubWindow()->widget(), graphe);
  // The creator refers to a local variable of this test, so it has to be removed before the test
  // returns.
  EnregistreCreateurFenetre(TfenetreEnfant::GrapheVariab, nullptr);
}

TEST_F(Principale, LayoutsOfTheChildWindows) {
  EnregistreCreateurFenetre(TfenetreEnfant::GrapheVariab, [](TFVexmetraMain&) {
    auto* g = new QLabel("Graphe des variables");
    g->setAlignment(Qt::AlignCenter);
    g->setObjectName("FgrapheVariab");
    g->setWindowTitle("Graphe");
    return TfenetreCreee{g, nullptr};
  });
  Principal();
  f->NewSimulationItemClick();
  f->GrapheBtnClick(true);
  // Taken once and used for every layout, so the main window must keep its size through the test.
  const QRect zone = f->ZoneClient()->viewport()->rect();
  QMdiSubWindow* valeurs = f->Cadre(f->FValeurs);
  QMdiSubWindow* graphe = f->Cadre(f->Fenetre(TfenetreEnfant::GrapheVariab));
  f->WindowClick(0);
  EXPECT_TRUE(valeurs->isMaximized());
  EXPECT_EQ(valeurs->geometry(), zone);
  Rendu(*f, "disposition-0");
  f->WindowClick(1);
  EXPECT_FALSE(valeurs->isMaximized());
  // Cascaded windows overlap, so only their positions are compared; the sizes are left free.
  EXPECT_NE(valeurs->pos(), graphe->pos());
  Rendu(*f, "disposition-1");
  f->WindowClick(2);
  EXPECT_EQ(valeurs->geometry().height(), zone.height());
  // An odd width cannot be halved exactly, hence the tolerance of one pixel.
  EXPECT_NEAR(valeurs->geometry().width(), zone.width() / 2, 1);
  // QRect's right() is the last column inside the rectangle, so a neighbour that touches without
  // overlapping starts one further. bottom() works in the same way for layout 3.
  EXPECT_EQ(graphe->geometry().left(), valeurs->geometry().right() + 1);
  Rendu(*f, "disposition-2");
  f->WindowClick(3);
  EXPECT_EQ(valeurs->geometry().width(), zone.width());
  EXPECT_NEAR(valeurs->geometry().height(), zone.height() / 2, 1);
  EXPECT_EQ(graphe->geometry().top(), valeurs->geometry().bottom() + 1);
  Rendu(*f, "disposition-3");
  // a minimized window comes back with the layout
  valeurs->showMinimized();
  // Without a number the last layout is applied again, here 3, and it restores the minimized
  // window first.
  f->WindowClick();
  EXPECT_FALSE(valeurs->isMinimized());
  EXPECT_EQ(f->Disposition(), 3);
  EnregistreCreateurFenetre(TfenetreEnfant::GrapheVariab, nullptr);
}

// Three pages of a document with the constants a, b, c, d.
class BarrePage : public Principale {
protected:
  // a key pressed where the focus is, as the user presses it
  void Touche(Qt::Key k) {
    // Before any widget has the focus there is none to send the key to, so the window takes it.
    QWidget* w = QApplication::focusWidget() ? QApplication::focusWidget() : f.get();
    QTest::keyClick(w, k);
  }
  std::vector<std::pair<int, intptr_t>> notices;
  void TroisPages() {
    Principal();
    f->GrandeursOpen();
    AjouteGrandeurExp("x", Variable);
    for (const char* k : {"a", "b", "c", "d"}) AjouteGrandeurExp(k, Constante);
    for (int p = 1; p <= 3; ++p) {
      NouvellePage();
      ctx().page(p).SetNmes(4);
      // The quantities are numbered in the order they were added: x is 0 and a to d are 1 to 4.
      // Page 2 thus has a=21 and d=24, and no value occurs twice.
      for (int k = 1; k <= 4; ++k) ctx().page(p).ValeurConst[k] = p * 10 + k;
      ctx().page(p).CommentaireP = "essai n°" + std::to_string(p);
    }
    ctx().pageCourante = 1;
    f->relais.Enregistre([this](int t, intptr_t c) { notices.emplace_back(t, c); });
    // Makes the bar take in the new pages. The notice also reaches the listener registered just
    // above, so the list is emptied before the test begins.
    f->DiffuseMaj(majPages);
    notices.clear();
  }
};

// Next and previous wrap around, from 3 to 1 and from 1 to 3, whereas first and last do nothing
// when already there. F8 and F7 act like the next and previous buttons.
TEST_F(BarrePage, NavigationWrapsAndAnnouncesTheChange) {
  TroisPages();
  struct Cas {
    std::function<void()> action;
    int avant, apres;
    bool annonce;
  } cas[] = {
      {[this] { f->PageSuivClick(); }, 1, 2, true},   {[this] { f->PageSuivClick(); }, 3, 1, true},
      {[this] { f->PagePrecClick(); }, 1, 3, true},   {[this] { f->PagePrecClick(); }, 2, 1, true},
      {[this] { f->PageDebutBtnClick(); }, 1, 1, false}, {[this] { f->PageDebutBtnClick(); }, 3, 1, true},
      {[this] { f->PageFinBtnClick(); }, 3, 3, false},   {[this] { f->PageFinBtnClick(); }, 2, 3, true},
      {[this] { Touche(Qt::Key_F8); }, 3, 1, true},
      {[this] { Touche(Qt::Key_F7); }, 1, 3, true},
  };
  for (const auto& c : cas) {
    ctx().pageCourante = c.avant;
    // The page was changed directly in the context, which tells nobody, so the bar is brought up
    // to date before the action.
    f->MajBarrePage();
    notices.clear();
    c.action();
    EXPECT_EQ(ctx().pageCourante, c.apres) << c.avant;
    if (c.annonce) {
      // The order counts too: the notice before the change of page, then the one for the new
      // current page.
      const std::vector<std::pair<int, intptr_t>> attendu = {{majAvantPage, 0}, {majPageCourante, 0}};
      EXPECT_EQ(notices, attendu) << c.avant;
    } else {
      // Staying on the same page must send nothing, or the windows would refresh for no change.
      EXPECT_TRUE(notices.empty()) << c.avant;
    }
    EXPECT_EQ(f->PanelNumPage->text(), QString("%1/3").arg(c.apres));
    EXPECT_EQ(f->CommentaireEdit->text().toStdString(), "essai n°" + std::to_string(c.apres));
  }
}

TEST_F(BarrePage, VisibilityConstantsAndComments) {
  TroisPages();
  EXPECT_TRUE(f->PanelPage->isVisible());
  EXPECT_FALSE(f->CommPagePanel->isVisible());
  // the first three constants when none were chosen
  auto panneaux = [this] {
    std::vector<std::string> r;
    for (QLabel* l : f->ConstHeader->findChildren<QLabel*>()) r.push_back(l->text().trimmed().toStdString());
    return r;
  };
  // The default choice is written back into the document's list, not just shown.
  EXPECT_EQ(ctx().ListeConstAffichees, (std::vector<std::string>{"a", "b", "c"}));
  ASSERT_EQ(panneaux().size(), 3u);
  // Only the name is compared, because how the value is written is not the subject here.
  EXPECT_EQ(panneaux()[0].substr(0, 2), "a=");
  const QImage image = Rendu(*f, "barre-pages");
  const QRect ou(f->PanelNumPage->mapTo(f.get(), QPoint(0, 0)), f->PanelNumPage->size());
  EXPECT_GT(Dessine(image, ou), 10);
  // a constant that no longer exists leaves the bar
  ctx().ListeConstAffichees = {"d", "zz"};
  f->MajBarrePage();
  // The unknown name is taken out of the list itself. d stays alone: the default three are not put
  // back as long as one chosen constant remains.
  EXPECT_EQ(ctx().ListeConstAffichees, std::vector<std::string>{"d"});
  // a comment typed is a change of the document
  ctx().ModifFichier = false;
  f->CommentaireEdit->setFocus();
  QTest::keyClicks(f->CommentaireEdit, " bis");
  EXPECT_EQ(ctx().page(1).CommentaireP, "essai n°1 bis");
  EXPECT_TRUE(ctx().ModifFichier);
  // a current page past the end is brought back
  ctx().pageCourante = 7;
  f->MajBarrePage();
  EXPECT_EQ(ctx().pageCourante, 3);
  // one page: the comment bar of page 1 only
  SupprimePage(3, false);
  // Deleted from the end, since removing page 2 first would give its number to page 3.
  SupprimePage(2, false);
  // Deleting pages does not update the windows by itself; this notice does.
  f->DiffuseMaj(majSupprPage);
  EXPECT_FALSE(f->PanelPage->isVisible());
  EXPECT_TRUE(f->CommPagePanel->isVisible());
  // The other edit box shows the same comment, including what was typed in the first.
  EXPECT_EQ(f->CommPageEdit->text(), "essai n°1 bis");
  ctx().ModifFichier = false;
  QTest::keyClicks(f->CommPageEdit, "!");
  EXPECT_TRUE(ctx().ModifFichier);
  // no page: neither
  f->FermeDocument();
  EXPECT_FALSE(f->PanelPage->isVisible());
  EXPECT_FALSE(f->CommPagePanel->isVisible());
}

TEST_F(Principale, OptionsMenuFollowsTheCommandLine) {
  TligneCommande l;
  l.optionsVisibles = false;
  Principal(l);
  EXPECT_FALSE(f->ActionOptions->isVisible());
  // The first window is destroyed before the second is made, and the second gets the default
  // command line, where the options are visible.
  f.reset();
  Principal();
  EXPECT_TRUE(f->ActionOptions->isVisible());
}

}  // namespace

namespace {

// The program's own document files through the main window.
class DocumentKv3 : public FenetresApp {
protected:
  // Registers the program's own readers and writers instead of the fakes, so these tests depend on
  // what is really in the files.
  void SetUp() override {
    FenetresApp::SetUp();
    EnregistreFormatsDocuments();
  }
};

TEST_F(DocumentKv3, SimulationSavedAndOpenedAgain) {
  // The expected value below uses std::sin, which takes radians.
  reglages().AngleEnDegre = false;
  Principal();
  f->NewSimulationItemClick();
  f->FValeurs->Memo->setPlainText("' essai\nk=3\ny=k*sin(t)");
  // The memo is plain text until this call compiles it into k and y.
  f->FValeurs->MajBtnClick(nullptr);
  ASSERT_TRUE(Dialogues().erreurs.empty());
  ASSERT_TRUE(ctx().ModifFichier);
  const std::string nom = temp.filePath("essai.kv3").toStdString();
  ASSERT_TRUE(f->EnregistreSous(temp.filePath("essai").toStdString(), 1));
  EXPECT_TRUE(QFile::exists(QString::fromStdString(nom)));
  EXPECT_FALSE(ctx().ModifFichier);
  EXPECT_EQ(ctx().NomFichierData, nom);
  EXPECT_EQ(f->windowTitle().toStdString(), "Vexmetra Windows [" + nom + "]");
  // Closing first, and checking that no quantity is left, proves that what is found later came
  // from the file.
  f->FermeDocument();
  ASSERT_EQ(ctx().NbGrandeurs, 0);
  ASSERT_TRUE(f->LitFichier(nom, true, false)) << ctx().MessageLecture;
  // The file remembers that the document was a simulation, so its settings box is shown again.
  EXPECT_EQ(ctx().genreAcquisition, 5);
  EXPECT_EQ(f->FValeurs->Memo->toPlainText(), "' essai\nk=3\ny=k*sin(t)");
  const TcodeGrandeur y = IndexNomGrandeur("y");
  ASSERT_NE(y, grandeurInconnue);
  EXPECT_EQ(ctx().page(1).nmes(), 256);
  // The 256 points are 1/256 apart starting from 0, so row 10 has t = 10/256, about 0.039, and y =
  // 3 sin t, about 0.117.
  EXPECT_NEAR((*ctx().page(1).ValeurVar[y])[10], 3 * std::sin(10.0 / 256), 1e-12);
  EXPECT_TRUE(f->FValeurs->SimulationBox->isVisible());
  EXPECT_FALSE(ctx().ModifFichier);
  EXPECT_EQ(f->windowTitle().toStdString(), "Vexmetra Windows [" + nom + "]");
}

// Save As kvx is an export: the document keeps its name and modified flag; the file opens again as a document.
TEST_F(DocumentKv3, KvxSavedAsAndOpenedAgain) {
  Principal();
  f->NewSimulationItemClick();
  f->FValeurs->Memo->setPlainText("' essai\nk=3\ny=k*sin(t)");
  f->FValeurs->MajBtnClick(nullptr);
  ASSERT_TRUE(Dialogues().erreurs.empty());
  const std::string nom = temp.filePath("essai.kvx").toStdString();
  ASSERT_TRUE(f->EnregistreSous(nom, 4));
  EXPECT_TRUE(QFile::exists(QString::fromStdString(nom)));
  EXPECT_TRUE(ctx().ModifFichier);
  EXPECT_TRUE(ctx().NomFichierData.empty());
  // Read before closing, which takes page 1 away.
  const int lignes = ctx().page(1).nmes();
  f->FermeDocument();
  ASSERT_TRUE(f->LitFichier(nom, true, false)) << ctx().MessageLecture;
  EXPECT_EQ(f->FValeurs->Memo->toPlainText(), "' essai\nk=3\ny=k*sin(t)");
  const TcodeGrandeur t = IndexNomGrandeur("t");
  ASSERT_NE(t, grandeurInconnue);
  EXPECT_EQ(ctx().page(1).nmes(), lignes);
  // Once opened, the kvx file is the document and gives it its name, unlike when it was written as
  // an export.
  EXPECT_EQ(ctx().NomFichierData, nom);
}

TEST_F(DocumentKv3, FailedWriteKeepsTheDocumentModifiedAndNamed) {
  Principal();
  f->NewSimulationItemClick();
  f->FValeurs->Memo->setPlainText("y=2*t");
  f->FValeurs->MajBtnClick(nullptr);
  ASSERT_TRUE(ctx().ModifFichier);
  // The folders in this path do not exist and the save does not create them, so the writer cannot
  // open its file.
  EXPECT_FALSE(f->EnregistreSous(temp.filePath("pas/de/dossier/essai.kv3").toStdString(), 1));
  // Asserted rather than expected, because back() on an empty list is undefined.
  ASSERT_FALSE(Dialogues().erreurs.empty());
  EXPECT_EQ(Dialogues().erreurs.back(), "Erreur d'écriture du fichier");
  EXPECT_TRUE(ctx().ModifFichier);
  EXPECT_TRUE(ctx().NomFichierData.empty());
  EXPECT_EQ(f->windowTitle(), "Vexmetra");
}

}  // namespace
