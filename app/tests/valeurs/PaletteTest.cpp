// The palette of the quantities window driven by real clicks and mouse moves: what each button inserts and where
// the caret goes, the clipboard left alone, the status texts, the universal constants, and every function name
// known to the compiler.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QListWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include "FenetresApp.h"
#include "app/options/ui/ConstanteUnivDlg.h"
#include "app/valeurs/Palette.h"
#include <QMdiSubWindow>

#include "calc/Definitions.h"
#include "formula/Compilation.h"
#include "formula/MessagesFormule.h"

namespace {

class PaletteGrandeurs : public FenetresApp {
protected:
  TFValeurs& V() { return *f->FValeurs; }
  TPaletteGrandeurs& P() { return *f->FValeurs->Palette; }
  // A simulation document (t in s), the memo compiled.
  TFValeurs& Document(const QString& memo = {}) {
    Principal();
    f->NewSimulationItemClick();
    QApplication::processEvents();
    if (!memo.isEmpty()) {
      V().Memo->setPlainText(memo);
      V().MajBtnClick(nullptr);
    }
    return V();
  }
  void Onglet(const QString& titre) {
    for (QToolButton* s : P().selecteurs)
      if (s->text() == titre) QTest::mouseClick(s, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(P().GrandeursPC->tabText(P().GrandeursPC->currentIndex()), titre);
  }
  // The first button of that caption on the tab shown.
  QToolButton* Bouton(const QString& legende) {
    for (QToolButton* b : P().GrandeursPC->currentWidget()->findChildren<QToolButton*>())
      if (b->text() == legende) return b;
    ADD_FAILURE() << legende.toStdString();
    return nullptr;
  }
  QRect Rect(QListWidget* l, int ligne) { return l->visualItemRect(l->item(ligne)); }
  // The memo holding "y=abc" with "abc" selected.
  void MemoSelection() {
    V().Memo->setPlainText("y=abc");
    QTextCursor c(V().Memo->document());
    c.setPosition(2);
    c.setPosition(5, QTextCursor::KeepAnchor);
    V().Memo->setTextCursor(c);
  }
};

TEST_F(PaletteGrandeurs, ButtonsInsertAtTheCaretAndLeaveTheClipboardAlone) {
  Document();
  struct Cas {
    QString onglet, legende, memo;
    int curseur;
  };
  const Cas cas[] = {
      {"Classiques", "SIN", "y=SIN()", 6},       // the caret inside the brackets
      {"Statistique", "GAUSS", "y=GAUSS(,,)", 8},  // before the first comma
      {"Statistique", "RMS", "y=RMS", 5},        // tag 0: the name alone
      {"Signal", "ENV ", "y=ENV ()", 7},
      {"Programme", "[i-1]", "y=[i-1]", 7},
      {"Grandeurs", "^", "y=^", 3},              // an operator inserts its hint
      {"Grandeurs", "(", "y=(", 3},
      {"Grec", "\u03B1", "y=\u03B1", 3},
  };
  QApplication::clipboard()->setText("gardé");
  for (const Cas& c : cas) {
    Onglet(c.onglet);
    MemoSelection();
    QToolButton* b = Bouton(c.legende);
    ASSERT_TRUE(b);
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(V().Memo->toPlainText(), c.memo) << c.legende.toStdString();
    EXPECT_EQ(V().Memo->textCursor().position(), c.curseur) << c.legende.toStdString();
    EXPECT_FALSE(V().Memo->textCursor().hasSelection());
    EXPECT_TRUE(V().Memo->hasFocus());
    EXPECT_EQ(QApplication::clipboard()->text(), "gardé") << c.legende.toStdString();
  }
  // the buttons without a command insert nothing
  Onglet("Programme");
  MemoSelection();
  QTest::mouseClick(Bouton("Diff2"), Qt::LeftButton);
  EXPECT_EQ(V().Memo->toPlainText(), "y=abc");
  Rendu(*f, "palette-programme");
  for (const char* o : {"Constantes", "Statistique", "Classiques", "Signal", "Autres", "Grandeurs", "Grec"}) {
    Onglet(o);
    Rendu(*f, QString("palette-") + o);
  }
}

TEST_F(PaletteGrandeurs, QuantityListInsertsAndStepsOverAClosingBracket) {
  Document("y=2*t");
  QListWidget* l = P().ListeGrandeur;
  QStringList items;
  for (int k = 0; k < l->count(); ++k) items << l->item(k)->text();
  // the row index, the point count, the indexed forms, t, the step of the simulation, then the others
  EXPECT_EQ(items, (QStringList{"i", "Npoints", "[i]", "[i+1]", "[i-1]", "t", "\u0394t", "y"}));
  Onglet("Grandeurs");
  QApplication::clipboard()->setText("gardé");
  struct Cas {
    QString memo;
    int curseur;
    QString apres;
    int curseurApres;
  };
  for (const Cas& c : {Cas{"z=2*()", 5, "z=2*(t)", 7}, Cas{"z=", 2, "z=t", 3}, Cas{"z=+1", 2, "z=t+1", 4},
                       Cas{"z=ab", 3, "z=atb", 4}}) {
    V().Memo->setPlainText(c.memo);
    QTextCursor k(V().Memo->document());
    k.setPosition(c.curseur);
    V().Memo->setTextCursor(k);
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, Rect(l, 5).center());
    EXPECT_EQ(V().Memo->toPlainText(), c.apres);
    EXPECT_EQ(V().Memo->textCursor().position(), c.curseurApres) << c.memo.toStdString();
  }
  EXPECT_EQ(QApplication::clipboard()->text(), "gardé");
}

TEST_F(PaletteGrandeurs, StatusTextsUnderTheMouse) {
  Document("y=2*t\nk=3_V");
  Onglet("Grandeurs");
  QListWidget* l = P().ListeGrandeur;
  auto survol = [&](int ligne) {
    QTest::mouseMove(l->viewport(), Rect(l, ligne).center());
    QApplication::processEvents();
    return V().StatusBar->currentMessage();
  };
  EXPECT_EQ(survol(0), "i va de 0 à Npoints-1");
  EXPECT_EQ(survol(1), "i va de 0 à Npoints-1");
  for (int k = 2; k <= 4; ++k) EXPECT_EQ(survol(k), "x[i] signifie valeur de x au point i");
  EXPECT_EQ(survol(5), "t (s) variable expérimentale");
  const int y = l->row(l->findItems("y", Qt::MatchExactly)[0]);
  EXPECT_EQ(survol(y), "y (s) variable fonction 2*t");
  const int k = l->row(l->findItems("k", Qt::MatchExactly)[0]);
  EXPECT_EQ(survol(k), "k (V) constante fonction 3_V");
  // below the items
  QTest::mouseMove(l->viewport(), QPoint(5, l->viewport()->height() - 3));
  QApplication::processEvents();
  EXPECT_EQ(V().StatusBar->currentMessage(), "cliquer pour insérer");
  // a function button shows its help text
  Onglet("Programme");
  QToolButton* diff = Bouton("DIFF");
  QTest::mouseMove(diff, diff->rect().center());
  QApplication::processEvents();
  EXPECT_EQ(V().StatusBar->currentMessage(),
            "diff(y,x,ordre,n)=dérivée dy/dx ; ordre facultatif de lissage sur n points");
}

// Each button that inserts a function inserts a name the compiler knows: compiled with quantities as arguments, the
// formula never fails on an unknown name at its first character (a misspelt name does).
TEST_F(PaletteGrandeurs, EveryFunctionButtonNamesWhatTheCompilerKnows) {
  Document("x=2*t");
  auto inconnu = [](const std::string& formule) {
    Tgrandeur g;
    g.fonct->expression = formule;
    int pos = 0, lon = 0;
    const bool ok = CompileG(g, pos, lon, 0);
    return !ok && ctx().MessageErreur == MsgVariableInconnue && pos == 1;
  };
  EXPECT_TRUE(inconnu("SINUS(x)"));
  int essais = 0;
  for (const TongletPalette& o : OngletsFonctions())
    for (const TboutonPalette& b : o.boutons) {
      if (!b.commande) continue;
      std::string nom(b.legende);
      while (!nom.empty() && nom.back() == ' ') nom.pop_back();
      std::string formule;
      if (nom.front() == '[') {
        formule = "x" + nom;
      } else {
        formule = nom + "(x";
        for (int k = 1; k < b.tag; ++k) formule += ",x";
        formule += ")";
      }
      EXPECT_FALSE(inconnu(formule)) << formule << " : " << ctx().MessageErreur;
      ++essais;
    }
  EXPECT_GT(essais, 70);
  // and their insertion is what the tags say
  for (const TongletPalette& o : OngletsFonctions())
    for (const TboutonPalette& b : o.boutons) {
      const Tinsertion i = InsertionFonction(b);
      EXPECT_EQ(i.recul, b.tag);
      EXPECT_EQ(static_cast<int>(std::count(i.texte.begin(), i.texte.end(), ',')), std::max(0, b.tag - 1));
    }
}

TEST_F(PaletteGrandeurs, UniversalConstantsInsertTheirLinesAtTheTopAndCompile) {
  Document("y=2*t");
  TConstanteUnivDlg constantes(temp.path().toStdString(), temp.path().toStdString());
  DefinitConstanteUnivDlg(&constantes);
  Onglet("Constantes");
  QListWidget* l = P().ListConstanteUniv;
  ASSERT_EQ(l->count(), 12);
  EXPECT_EQ(l->item(0)->text(), "g");
  QTest::mouseMove(l->viewport(), Rect(l, 1).center());
  QApplication::processEvents();
  EXPECT_EQ(V().StatusBar->currentMessage(), "cliquer pour insérer ; vitesse de la lumière dans le vide");
  QApplication::clipboard()->setText("gardé");
  QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, Rect(l, 0).center());
  EXPECT_TRUE(V().Memo->toPlainText().startsWith("'intensité de la pesanteur à Paris\ng=9.809_m/s2\ny=2*t"));
  const TcodeGrandeur g = IndexNomGrandeur("g");
  ASSERT_NE(g, grandeurInconnue);
  EXPECT_DOUBLE_EQ(grandeur(g)->valeurCourante, 9.809);
  EXPECT_FALSE(V().Recompiler);
  EXPECT_EQ(QApplication::clipboard()->text(), "gardé");
  Rendu(*f, "palette-Constantes");
  DefinitConstanteUnivDlg(nullptr);
  // without the dialog the tab is empty
  Onglet("Grec");
  Onglet("Constantes");
  EXPECT_EQ(l->count(), 0);
}

}  // namespace
