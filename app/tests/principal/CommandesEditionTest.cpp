// The Edit menu: the undo item's caption by kind, the undo of a grouping read back from its snapshot (a private
// file of this run's own), comma-text copy, cut and paste of table blocks (checked by Python's csv module), the
// edit fields, "Réinitialisation", F4 and the print header.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QPushButton>
#include <cmath>
#include <fstream>
#include <filesystem>
#include <sys/stat.h>

#include "CommandesApp.h"
#include "app/principal/InstantaneGroupement.h"
#include "app/demarrage/Programme.h"
#include "app/pages/SelectionDlg.h"
#include "data/OperationsPages.h"
#include "fileio/FichierTexte.h"

namespace fs = std::filesystem;

namespace {

// Runs the Edit menu's commands on a real main window and checks the document, the clipboard and
// the dialogs' messages they leave. The fixture gives each run a private folder for the grouping
// snapshot, and a derived fixture adds a filled variables table for copy, cut and paste. A test
// builds the document, then the window, then gives the focus or opens the menu, since both decide
// what a command acts on. The document, the folders, the snapshot and the dialog log are reached
// through global accessors, so the tests reset what they reuse.
class CommandesEdition : public CommandesApp {
protected:
  void SetUp() override {
    CommandesApp::SetUp();
    // The slash at the end belongs to the value. The grouping test relies on it: the parent path
    // of ".../prive/" is ".../prive", the same as the parent of a file inside it.
    dossiers().RepertoireTemp = temp.filePath("prive").toStdString() + "/";
    ASSERT_TRUE(PrepareRepertoirePrive(dossiers().RepertoireTemp));
  }
  void TearDown() override {
    // The snapshot object is global and outlives the test, so its file is erased first, before the
    // base fixture takes its own things down.
    instantaneGroupement().Efface();
    CommandesApp::TearDown();
  }
  // The document as the kv3 writer puts it.
  std::string TexteKv3(const char* nom) {
    const std::string chemin = temp.filePath(nom).toStdString();
    // The checks here are EXPECT and not ASSERT because an ASSERT can only return from a void
    // function; after a failure the text returned is simply empty or short.
    EXPECT_TRUE(EcritCopieKv3(chemin));
    QFile f(QString::fromStdString(chemin));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll().toStdString();
  }
  // The page-choice dialog answered OK with every page ticked.
  void ChoixToutesPages() {
    // Nothing is ticked here: the ticks the dialog starts with are the ones accepted. The click
    // goes through a zero timer, so it lands when events run and not while the sink is still being
    // called. With the dialog as the timer's context, the click is dropped if the dialog goes
    // first.
    DefinitPuitsDialogues([](QDialog& d) {
      if (auto* s = dynamic_cast<TSelectPageDlg*>(&d)) QTimer::singleShot(0, s, [s] { s->OKBtn->click(); });
    });
  }
  // Brings the variables sheet to the front, forces the grid to be redrawn from the document and
  // gives it the focus last, because copy, cut and paste act on the focused widget. The document
  // must have its pages before this call.
  TFValeurs& Tableau(TFVexmetraMain& m) {
    m.GrandeursBtnClick();
    TFValeurs& v = *m.FValeurs;
    v.Feuillets->setCurrentWidget(v.VariabSheet);
    v.MajGridVariab = true;
    v.TraceGrid();
    QApplication::processEvents();
    v.GridVariab->setFocus();
    return v;
  }
  // Both corners are included, counted from 0: (1,1) to (2,2) selects four cells. The current cell
  // is set first; the selection then replaces the one that setting it made.
  static void Selectionne(QTableView* g, int ligne0, int col0, int ligne1, int col1) {
    g->setCurrentIndex(g->model()->index(ligne0, col0));
    g->selectionModel()->select(QItemSelection(g->model()->index(ligne0, col0), g->model()->index(ligne1, col1)),
                                QItemSelectionModel::ClearAndSelect);
  }
  // A cell as comma text writes it.
  static std::string Champ(const std::string& t) {
    // Quotes are needed only around a comma, a space or a quote, and an inner quote is doubled:
    // dit "oui" becomes "dit ""oui""", while 1.5 and the empty text come out bare.
    if (t.find_first_of(", \"") == std::string::npos) return t;
    std::string q = "\"";
    for (char c : t) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
  }
  // Pages count from 1 and rows from 0. The name is looked up at each call, so an index moved by a
  // deletion does no harm, but the quantity must exist: nothing checks the index found.
  static double V(int page, const char* nom, int ligne) {
    return (*ctx().page(page).ValeurVar[IndexNomGrandeur(nom)])[ligne];
  }
};

TEST_F(CommandesEdition, LegendeDeLAnnulation) {
  Document(3);
  TFVexmetraMain& m = Principal();
  ChoixToutesPages();
  // The cases build on one another in a single document: each action runs on what the previous one
  // left, and the caption must name the latest. Grouping has to stay last, since the undo below
  // starts from it.
  struct Cas {
    const char* nom;
    std::function<void()> action;
    const char* legende;
  } cas[] = {
      {"variable", [] { SupprimeGrandeur(IndexNomGrandeur("y")); }, "&Annuler suppression de y"},
      {"constante", [] { SupprimeGrandeur(IndexNomGrandeur("k")); }, "&Annuler suppression de k"},
      {"page", [] { SupprimePage(2, true); }, "&Annuler suppression de Page"},
      {"points", [] { ctx().page(1).SupprimeLignes(0, 1); }, "&Annuler suppression de points"},
      {"groupement", [&m] { m.PageGrouperItemClick(); }, "&Annuler grouper"},
  };
  // The caption and the visibility are worked out when the menu opens, so it is opened again after
  // each action before they are read.
  CommandesApp::Ouvre(m.MenuEdition);
  EXPECT_FALSE(m.ActionRestaurer->isVisible());
  for (const Cas& c : cas) {
    c.action();
    CommandesApp::Ouvre(m.MenuEdition);
    EXPECT_TRUE(m.ActionRestaurer->isVisible()) << c.nom;
    EXPECT_EQ(m.ActionRestaurer->text(), QString::fromUtf8(c.legende)) << c.nom;
    // The ampersand marks the menu's shortcut letter; the tool tip shows the same words without
    // it.
    EXPECT_EQ(m.BoutonAnnuler->toolTip(), QString::fromUtf8(c.legende).remove('&')) << c.nom;
  }
  // each undo in turn, through the tool bar's button
  const int pages = ctx().NbrePages;
  // The grouping is the newest entry, so the first press splits the pages again and the count
  // rises above the one read just before.
  m.BoutonAnnuler->trigger();
  EXPECT_GT(ctx().NbrePages, pages);
  EXPECT_EQ(ctx().pileSauvegarde.Count(), 0);  // the reload starts a new history
  m.BoutonAnnuler->trigger();  // nothing left: the edit undo, harmless
  EXPECT_TRUE(Dialogues().erreurs.empty());
}

TEST_F(CommandesEdition, AnnulerUneSuppressionDePage) {
  Document(3);
  TFVexmetraMain& m = Principal();
  const std::string avant = TexteKv3("avant.kv3");
  SupprimePage(2, true);
  ASSERT_EQ(ctx().NbrePages, 2);
  m.ActionRestaurer->trigger();
  // Two pages were left, so the restored one takes number 3 although it was number 2; the value
  // 200 read below identifies it.
  EXPECT_EQ(ctx().NbrePages, 3);
  EXPECT_TRUE(ctx().ModifFichier);
  // the page comes back last
  EXPECT_EQ(V(3, "y", 0), 200);
}

// Grouping then undo gives back the document as it was, to the letter of its kv3 text.
TEST_F(CommandesEdition, AnnulerUnGroupement) {
  EnregistreFormatsDocuments();
  for (bool colonnes : {false, true}) {
    // gtest has already called SetUp once for the whole test. Each variant adds its own SetUp and
    // TearDown, so that grouping by pages and grouping by columns both start from a new three-page
    // document.
    SetUp();
    EnregistreFormatsDocuments();
    Document(3);
    TFVexmetraMain& m = Principal();
    ChoixToutesPages();
    // This name is given before the grouping so that the undo can be told apart from an ordinary
    // opening: afterwards the name and the window title must still say mesures.kv3, not the
    // snapshot that was read.
    ctx().NomFichierData = temp.filePath("mesures.kv3").toStdString();
    const std::string avant = TexteKv3("avant.kv3");
    if (colonnes) m.GrouperColonnesItemClick();
    else m.PageGrouperItemClick();
    ASSERT_EQ(ctx().NbrePages, 1) << colonnes;
    EXPECT_TRUE(ctx().ModifFichier);
    // the snapshot: a file of this run's own in the private folder
    const std::string instantane = instantaneGroupement().Nom();
    EXPECT_EQ(fs::path(instantane).parent_path(), fs::path(dossiers().RepertoireTemp).parent_path());
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the name begins with "Grouper-".
    EXPECT_EQ(fs::path(instantane).filename().string().rfind("Grouper-", 0), 0u) << instantane;
    struct stat st {};
    // lstat looks at the entry itself and would not follow a link. The mask 0777 drops the file
    // type bits and leaves the permissions: 0600 is read and write for the owner, nothing for
    // others.
    ASSERT_EQ(lstat(instantane.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    m.ActionRestaurer->trigger();
    EXPECT_EQ(ctx().NbrePages, 3) << colonnes;
    EXPECT_EQ(ctx().NomFichierData, temp.filePath("mesures.kv3").toStdString());
    EXPECT_EQ(m.windowTitle(), "Vexmetra Windows [" + temp.filePath("mesures.kv3") + "]");
    EXPECT_TRUE(ctx().ModifFichier);
    EXPECT_EQ(TexteKv3("apres.kv3"), avant) << colonnes;
    EXPECT_TRUE(Dialogues().erreurs.empty()) << Dialogues().erreurs[0];
    // The undo reads a file, but that file must not show up among the recent documents.
    EXPECT_EQ(std::count(m.MruList.begin(), m.MruList.end(), instantane), 0);
    TearDown();
  }
}

// Two running programs never share the snapshot; a grouping whose snapshot cannot be written is refused.
TEST_F(CommandesEdition, InstantaneDuGroupement) {
  Document(2);
  // A second object in the same process plays the other program: its file gets another name, and
  // erasing it must leave the first one in place.
  TinstantaneGroupement autre;
  ASSERT_TRUE(instantaneGroupement().Ecrit());
  ASSERT_TRUE(autre.Ecrit());
  EXPECT_NE(autre.Nom(), instantaneGroupement().Nom());
  const std::string nomAutre = autre.Nom();
  autre.Efface();
  EXPECT_FALSE(fs::exists(nomAutre));
  EXPECT_TRUE(fs::exists(instantaneGroupement().Nom()));

  TFVexmetraMain& m = Principal();
  ChoixToutesPages();
  for (bool sansDossier : {true, false}) {
    instantaneGroupement().Efface();
    // no private folder, or one that is no folder at all
    std::ofstream(temp.filePath("fichier").toStdString()) << "x";
    // The second round gives ".../fichier/", a regular file used as a folder, so no file can be
    // created below it.
    dossiers().RepertoireTemp = sansDossier ? std::string() : temp.filePath("fichier").toStdString() + "/";
    Dialogues().erreurs.clear();
    m.PageGrouperItemClick();
    m.GrouperColonnesItemClick();
    // The snapshot is a precondition of both groupings: when it fails, the pages stay as they are
    // and no undo entry is pushed that could not be honoured.
    EXPECT_EQ(ctx().NbrePages, 2) << sansDossier;
    EXPECT_EQ(ctx().pileSauvegarde.Count(), 0) << sansDossier;
    ASSERT_FALSE(Dialogues().erreurs.empty());
    EXPECT_EQ(Dialogues().erreurs.back(),
              "L'état avant regroupement n'a pas pu être enregistré : les pages restent séparées");
    dossiers().RepertoireTemp = temp.filePath("prive").toStdString() + "/";
  }
}

// A link put at the snapshot's name is neither followed by the next write nor read back by undo.
TEST_F(CommandesEdition, LienALaPlaceDeLInstantane) {
  Document(3);
  TFVexmetraMain& m = Principal();
  ChoixToutesPages();
  m.PageGrouperItemClick();
  ASSERT_EQ(ctx().NbrePages, 1);
  const std::string instantane = instantaneGroupement().Nom();
  const std::string leurre = temp.filePath("leurre.kv3").toStdString();
  // The decoy holds plain text that is no document. Reading it again at the end shows whether a
  // write went through the link.
  std::ofstream(leurre) << "leurre";
  fs::remove(instantane);
  fs::create_symlink(leurre, instantane);
  // The undo refuses the link, so the single grouped page stays and the only trace is one message
  // naming the path.
  m.ActionRestaurer->trigger();
  EXPECT_EQ(ctx().NbrePages, 1);
  ASSERT_EQ(Dialogues().erreurs.size(), 1u);
  EXPECT_EQ(Dialogues().erreurs[0], "L'état avant regroupement est introuvable : " + instantane);
  // the grouping's undo stays offered; the next snapshot replaces the link
  EXPECT_EQ(ctx().pileSauvegarde.Peek()->undo, Ugrouper);
  // The new snapshot takes the same name again, which is why the old path is the one examined for
  // a link.
  ASSERT_TRUE(instantaneGroupement().Ecrit());
  EXPECT_FALSE(fs::is_symlink(instantane));
  QFile l(QString::fromStdString(leurre));
  ASSERT_TRUE(l.open(QIODevice::ReadOnly));
  EXPECT_EQ(l.readAll(), "leurre");
}

// A document t, x and a text variable "nom", four rows, in the variables table.
class CollerGrille : public CommandesEdition {
protected:
  // Both pointers stay null until Prepare has run, so each test calls it first.
  TFValeurs* v = nullptr;
  TFVexmetraMain* m = nullptr;
  void Prepare() {
    FenetresEnfants();
    AjouteEssai("t", Variable);
    AjouteEssai("x", Variable);
    AjouteEssai("nom", Variable, g_texte);
    ASSERT_TRUE(NouvellePage());
    Tpage& p = ctx().page(1);
    p.SetNmes(4);
    // One text for each quoting case: a space, a comma, inner quotes and nothing at all.
    const char* noms[] = {"a b", "c,d", "dit \"oui\"", ""};
    for (int r = 0; r < 4; ++r) {
      (*p.ValeurVar[0])[r] = r;
      (*p.ValeurVar[1])[r] = 1.5 * r;
      p.setTexteVar(2, r, noms[r]);
    }
    m = &Principal();
    // The graph window is opened so that the notices sent to it can be counted. It comes before
    // the table, which must end up with the focus.
    m->Ouvre(TfenetreEnfant::GrapheVariab);
    v = &Tableau(*m);
  }
  std::string Cellule(int r, int c) const {
    // Reads the text the grid displays, not the stored number, so the expected copies follow the
    // grid's own number format.
    return v->GridVariab->model()->index(r, c).data().toString().toStdString();
  }
};

TEST_F(CollerGrille, CopierUnBloc) {
  Prepare();
  Selectionne(v->GridVariab, 0, 0, 3, 2);
  m->CopyItemClick();
  const QString texte = QApplication::clipboard()->text();
  // The copy ends each row with a line feed, so a plain split would give an empty fifth part;
  // skipping empty parts leaves the four rows.
  const QStringList lignes = texte.split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lignes.size(), 4);
  EXPECT_EQ(lignes[1].toStdString(), Champ(Cellule(1, 0)) + "," + Champ(Cellule(1, 1)) + ",\"c,d\"");
  EXPECT_EQ(lignes[2].toStdString(), Champ(Cellule(2, 0)) + "," + Champ(Cellule(2, 1)) + ",\"dit \"\"oui\"\"\"");

  // Python's csv module reads the same cells
  const QString fichier = temp.filePath("bloc.csv");
  QFile f(fichier);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(texte.toUtf8());
  f.close();
  QProcess python;
  // The cells are printed with the character 0x1F between them, because commas and spaces occur
  // inside the cells. The doubled backslash lets Python, not C++, read the escape. The empty
  // newline argument leaves line ends to the csv module.
  python.start("/usr/bin/python3", {"-c",
                                    "import csv, sys\n"
                                    "for ligne in csv.reader(open(sys.argv[1], newline='', encoding='utf-8')):\n"
                                    "    print('\\x1f'.join(ligne))\n",
                                    fichier});
  ASSERT_TRUE(python.waitForFinished(60000));
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  std::string attendu;
  for (int r = 0; r < 4; ++r)
    attendu += Cellule(r, 0) + "\x1f" + Cellule(r, 1) + "\x1f" + Cellule(r, 2) + "\n";
  EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).toStdString(), attendu);
}

TEST_F(CollerGrille, CollerDesBlocs) {
  Prepare();
  int valeurs = 0;
  // Each case starts from t = 0, 1, 2, 3 and x = 0, 1.5, 3, 4.5. In "lignes inégales" the second
  // line has one field, so row 1 gets t = 12 but keeps x = 1.5 and its text, and row 3 is not
  // reached. In "texte illisible" the word abc leaves t at 0 while 2.5 still goes into x.
  struct Cas {
    const char* nom;
    const char* texte;
    // The cell where the paste starts, from 0. What passes the edge is dropped: seven lines pasted
    // from row 2 fill rows 2 and 3 with 20 and 21, and no row is added.
    int ligne, colonne;
    // The whole columns expected afterwards. An empty field in a number column gives NaN, unlike
    // an unreadable one, which leaves the old value.
    std::vector<double> t, x;
    std::vector<std::string> noms;
  } cas[] = {
      // three values into the last column fill only that column
      {"dernière colonne", "7,8,9", 1, 2, {0, 1, 2, 3}, {0, 1.5, 3, 4.5}, {"a b", "7", "dit \"oui\"", ""}},
      {"lignes inégales", "10,11,zz\n12\n13,14", 0, 0, {10, 12, 13, 3}, {11, 1.5, 14, 4.5},
       {"zz", "c,d", "dit \"oui\"", ""}},
      {"texte illisible", "abc,2.5", 0, 0, {0, 1, 2, 3}, {2.5, 1.5, 3, 4.5}, {"a b", "c,d", "dit \"oui\"", ""}},
      {"champ vide", "5,,\"x y\"", 3, 0, {0, 1, 2, 5}, {0, 1.5, 3, NAN}, {"a b", "c,d", "dit \"oui\"", "x y"}},
      {"plus de lignes que la grille", "20\n21\n22\n23\n24\n25\n26", 2, 1, {0, 1, 2, 3}, {0, 1.5, 20, 21},
       {"a b", "c,d", "dit \"oui\"", ""}},
      {"tableur", "30\t31\r\n32\t33\r\n", 0, 0, {30, 32, 2, 3}, {31, 33, 3, 4.5}, {"a b", "c,d", "dit \"oui\"", ""}},
  };
  for (const Cas& c : cas) {
    // Rows and texts are put back before each case, so that no case sees the paste of the one
    // before.
    for (int r = 0; r < 4; ++r) {
      (*ctx().page(1).ValeurVar[0])[r] = r;
      (*ctx().page(1).ValeurVar[1])[r] = 1.5 * r;
      ctx().page(1).setTexteVar(2, r, std::vector<std::string>{"a b", "c,d", "dit \"oui\"", ""}[r]);
    }
    ctx().ModifFichier = false;
    // The notices received so far are forgotten, so the count below belongs to this paste alone.
    recus.clear();
    QApplication::clipboard()->setText(QString::fromUtf8(c.texte));
    v->GridVariab->setCurrentIndex(v->GridVariab->model()->index(c.ligne, c.colonne));
    CommandesApp::Ouvre(m->MenuEdition);
    EXPECT_TRUE(m->ActionColler->isEnabled());
    m->ActionColler->trigger();
    for (int r = 0; r < 4; ++r) {
      EXPECT_EQ(V(1, "t", r), c.t[r]) << c.nom << " ligne " << r;
      // NaN is not equal to itself, so an expected NaN needs its own test.
      if (std::isnan(c.x[r])) EXPECT_TRUE(std::isnan(V(1, "x", r))) << c.nom;
      else EXPECT_EQ(V(1, "x", r), c.x[r]) << c.nom << " ligne " << r;
      EXPECT_EQ(ctx().page(1).getTexteVar(2, r), c.noms[r]) << c.nom << " ligne " << r;
    }
    EXPECT_EQ(ctx().page(1).nmes(), 4) << c.nom;
    EXPECT_TRUE(ctx().ModifFichier) << c.nom;
    // one notice for the whole block
    EXPECT_EQ(std::count(recus[TfenetreEnfant::GrapheVariab].begin(), recus[TfenetreEnfant::GrapheVariab].end(),
                         majValeur),
              1)
        << c.nom;
    valeurs += 1;
  }
  EXPECT_EQ(valeurs, 6);
}

TEST_F(CollerGrille, CouperVideLesCellules) {
  Prepare();
  Selectionne(v->GridVariab, 1, 1, 2, 2);
  // Built before the cut, since the grid's cells are read here and will be empty afterwards.
  const std::string attendu =
      Champ(Cellule(1, 1)) + ",\"c,d\"\n" + Champ(Cellule(2, 1)) + ",\"dit \"\"oui\"\"\"\n";
  m->ActionCouper->trigger();
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), attendu);
  // A number is emptied to NaN and a text to the empty string; column t lies outside the selection
  // and keeps its value.
  EXPECT_TRUE(std::isnan(V(1, "x", 1)));
  EXPECT_TRUE(std::isnan(V(1, "x", 2)));
  EXPECT_EQ(ctx().page(1).getTexteVar(2, 1), "");
  EXPECT_EQ(V(1, "t", 1), 1);
  // pasted back where it came from: as it was
  v->GridVariab->setCurrentIndex(v->GridVariab->model()->index(1, 1));
  m->PasteItemClick();
  // Row 2 held 1.5 * 2 = 3, so the value has gone through the clipboard's text and back.
  EXPECT_EQ(V(1, "x", 2), 3);
  EXPECT_EQ(ctx().page(1).getTexteVar(2, 2), "dit \"oui\"");
}

TEST_F(CollerGrille, CiblesDuMenu) {
  Prepare();
  // the table focused: every command (the rules run when the menu opens)
  m->MenuEditionClick();
  EXPECT_TRUE(m->ActionCopier->isEnabled());
  EXPECT_TRUE(m->ActionCouper->isEnabled());
  QApplication::clipboard()->clear();
  m->MenuEditionClick();
  EXPECT_FALSE(m->ActionColler->isEnabled());
  // the menu closed, the shortcuts act again on what has the focus then
  CommandesApp::Ouvre(m->MenuEdition);
  EXPECT_TRUE(m->ActionColler->isEnabled());
  // an edit field: its own clipboard commands
  auto* champ = new QLineEdit("abcdef", m);
  champ->show();
  champ->setFocus();
  // Selects abc. The steps then run in sequence on the same field: cut leaves def, paste at the
  // end gives defabc, undo takes the paste back, and deleting the first letter leaves ef.
  champ->setSelection(0, 3);
  m->ActionCopier->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), "abc");
  m->ActionCouper->trigger();
  EXPECT_EQ(champ->text(), "def");
  champ->setCursorPosition(3);
  m->ActionColler->trigger();
  EXPECT_EQ(champ->text(), "defabc");
  m->ActionAnnuler->trigger();
  EXPECT_EQ(champ->text(), "def");
  champ->setSelection(0, 1);
  m->ActionEffacer->trigger();
  EXPECT_EQ(champ->text(), "ef");
  delete champ;
  // nothing focused, the quantities window active: no copy
  if (QWidget* w = QApplication::focusWidget()) w->clearFocus();
  // With no focused widget the active child window decides: the quantities window offers no copy,
  // while the graph does through the function registered for it below.
  m->MenuEditionClick();
  EXPECT_FALSE(m->ActionCopier->isEnabled());
  EXPECT_FALSE(m->ActionCouper->isEnabled());
  // the variables graph active: it copies its graph
  int copies = 0;
  m->DefinitCopieFenetre(TfenetreEnfant::GrapheVariab, [&copies] { ++copies; });
  m->GrapheBtnClick(true);
  if (QWidget* w = QApplication::focusWidget()) w->clearFocus();
  m->MenuEditionClick();
  EXPECT_TRUE(m->ActionCopier->isEnabled());
  m->ActionCopier->trigger();
  EXPECT_EQ(copies, 1);
}

TEST_F(CollerGrille, ReinitialisationEtF4) {
  Prepare();
  v->Memo->setPlainText("r=t+RAND(1)");
  // Compiles the memo, which creates r and draws its first random values; r does not exist before
  // this.
  v->MajBtnClick(nullptr);
  const double avant = V(1, "r", 0);
  m->ActionReinitialisation->trigger();
  EXPECT_EQ(graphe.razModele, 1);
  // F4 draws again from the table or the memo, with the table's own "Recalculer" button shown
  ASSERT_TRUE(v->RandomBtnBis->isVisible());
  // Read after the reset, so that each F4 is compared with the draw just before it, whatever the
  // reset did to r.
  double tire = V(1, "r", 0);
  for (QWidget* w : {static_cast<QWidget*>(v->GridVariab), static_cast<QWidget*>(v->Memo)}) {
    // The memo is on another sheet, which must be in front before the memo can take the focus and
    // receive the key.
    if (w == v->Memo) v->Feuillets->setCurrentWidget(v->ExpSheet);
    w->setFocus();
    ASSERT_TRUE(w->hasFocus());
    QTest::keyClick(w, Qt::Key_F4);
    EXPECT_NE(V(1, "r", 0), tire) << w->metaObject()->className();
    tire = V(1, "r", 0);
  }
  EXPECT_NE(tire, avant);
}

TEST_F(CommandesEdition, EnTeteDImpression) {
  dossiers().NomUtilisateur = "eleve";
  TFVexmetraMain& m = Principal();
  // The cases share one state: "autre" is typed but refused, so the first text stays; an empty
  // text that is accepted does erase it.
  struct Cas {
    const char* tape;
    bool accepte;
    const char* apres;
  } cas[] = {{"Classe de 1re S2", true, "Classe de 1re S2"}, {"autre", false, "Classe de 1re S2"}, {"", true, ""}};
  for (const Cas& c : cas) {
    QString vu;
    DefinitPuitsDialogues([&c, &vu](QDialog& d) {
      auto* i = qobject_cast<QInputDialog*>(&d);
      if (!i) return;
      // Noted before anything is typed, so it holds the title, the label and the value the dialog
      // proposes.
      vu = i->windowTitle() + "|" + i->labelText() + "|" + i->textValue();
      QTimer::singleShot(0, i, [i, &c] {
        i->setTextValue(QString::fromUtf8(c.tape));
        if (c.accepte) i->accept();
        else i->reject();
      });
    });
    m.ActionEnTete->trigger();
    EXPECT_EQ(dossiers().NomUtilisateur, c.apres) << c.tape;
    EXPECT_TRUE(vu.startsWith("Impression|En-tête|")) << vu.toStdString();
  }
}

}  // namespace
