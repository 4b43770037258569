// The Greek keyboard through real key events: in a line edit, the expressions memo, a table cell's editor and a
// dialog's field, with a menu shortcut on Ctrl+D that must not fire from a field.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include "FenetresApp.h"
#include "OutilsDocument.h"
#include "app/principal/ClavierGrec.h"
#include "app/principal/NewClavierDlg.h"

namespace {

class ClavierGrec : public FenetresApp {
public:
  // The keys typed one after the other (a key with its modifiers), then the field's text.
  struct Touche {
    Qt::Key touche;
    Qt::KeyboardModifiers mod = Qt::NoModifier;
    char texte = 0;  // the character the keyboard gives, when QTest would not (Shift+letter)
  };
  static QString Tape(QWidget* champ, std::initializer_list<Touche> touches) {
    champ->setFocus();
    for (const Touche& t : touches) {
      if (t.texte) QTest::keyClick(champ, t.texte, t.mod);
      else QTest::keyClick(champ, t.touche, t.mod);
    }
    if (auto* l = qobject_cast<QLineEdit*>(champ)) return l->text();
    if (auto* m = qobject_cast<QTextEdit*>(champ)) return m->toPlainText();
    if (auto* p = qobject_cast<QPlainTextEdit*>(champ)) return p->toPlainText();
    return {};
  }
};

constexpr auto Ctrl = Qt::ControlModifier;
constexpr auto CtrlMaj = Qt::ControlModifier | Qt::ShiftModifier;

struct Cas {
  const char* nom;
  std::initializer_list<ClavierGrec::Touche> touches;
  const char16_t* attendu;
};

TEST_F(ClavierGrec, ToucheParTouche) {
  TFVexmetraMain& m = Principal();
  int raccourci = 0;
  auto* action = new QAction(&m);
  action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  QObject::connect(action, &QAction::triggered, [&raccourci] { ++raccourci; });
  m.addAction(action);
  auto* champ = new QLineEdit(&m);
  champ->show();
  const Cas cas[] = {
      {"Ctrl+L", {{Qt::Key_L, Ctrl}}, u"λ"},
      {"Ctrl+Maj+L", {{Qt::Key_L, CtrlMaj}}, u"Λ"},
      {"Ctrl+D", {{Qt::Key_D, Ctrl}}, u"δ"},
      {"Ctrl+W Ctrl+Y Ctrl+B", {{Qt::Key_W, Ctrl}, {Qt::Key_Y, Ctrl}, {Qt::Key_B, Ctrl}}, u"ωyβ"},
      {"Ctrl+G c", {{Qt::Key_G, Ctrl}, {Qt::Key_C}}, u"χ"},
      {"Ctrl+G C", {{Qt::Key_G, Ctrl}, {Qt::Key_C, Qt::ShiftModifier, 'C'}}, u"Χ"},
      {"Ctrl+G a v", {{Qt::Key_G, Ctrl}, {Qt::Key_A}, {Qt::Key_V}}, u"αv"},
      {"Ctrl+G 1 l", {{Qt::Key_G, Ctrl}, {Qt::Key_1}, {Qt::Key_L}}, u"1l"},
      {"Ctrl+Maj+G", {{Qt::Key_G, CtrlMaj}}, u"Γ"},
      {"Ctrl+G seul", {{Qt::Key_G, Ctrl}}, u""},
      {"x Ctrl+M s", {{Qt::Key_X}, {Qt::Key_M, Ctrl}, {Qt::Key_S}}, u"xμs"},
  };
  for (const Cas& c : cas) {
    champ->clear();
    clavierGrec().GrecActif = false;
    EXPECT_EQ(Tape(champ, c.touches), QString::fromUtf16(c.attendu)) << c.nom;
  }
  EXPECT_EQ(raccourci, 0);
  // a pending prefix is not lost to the Shift key alone
  champ->clear();
  EXPECT_EQ(Tape(champ, {{Qt::Key_G, Ctrl}, {Qt::Key_Shift, Qt::ShiftModifier}, {Qt::Key_P, Qt::ShiftModifier, 'P'}}),
            QString::fromUtf16(u"Π"));
  // outside a field the shortcut keeps its key
  auto* bouton = new QPushButton("OK", &m);
  bouton->show();
  bouton->setFocus();
  QTest::keyClick(bouton, Qt::Key_D, Ctrl);
  EXPECT_EQ(raccourci, 1);
}

TEST_F(ClavierGrec, CtrlCCopieToujours) {
  TFVexmetraMain& m = Principal();
  auto* champ = new QLineEdit("abc", &m);
  champ->show();
  champ->setFocus();
  champ->selectAll();
  QTest::keyClick(champ, Qt::Key_C, Ctrl);
  EXPECT_EQ(QApplication::clipboard()->text(), "abc");
  EXPECT_EQ(champ->text(), "abc");
  QTest::keyClick(champ, Qt::Key_End);
  QTest::keyClick(champ, Qt::Key_V, Ctrl);
  EXPECT_EQ(champ->text(), "abcabc");
}

TEST_F(ClavierGrec, MemoCelluleEtDialogue) {
  AjouteEssai("t", Variable);
  AjouteEssai("nom", Variable, g_texte);
  AjoutePage();
  ctx().page(1).SetNmes(2);
  TFVexmetraMain& m = Principal();
  m.GrandeursBtnClick();
  TFValeurs& v = *m.FValeurs;
  QApplication::processEvents();
  // the memo
  v.Memo->clear();
  EXPECT_EQ(Tape(v.Memo, {{Qt::Key_T, Ctrl}, {Qt::Key_Equal}, {Qt::Key_2}}), QString::fromUtf16(u"τ=2"));
  // the editor of a text cell
  v.Feuillets->setCurrentWidget(v.VariabSheet);
  QApplication::processEvents();
  v.GridVariab->setCurrentIndex(v.GridVariab->model()->index(0, 1));
  v.GridVariab->setFocus();
  v.GridVariab->edit(v.GridVariab->currentIndex());
  auto* editeur = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editeur, nullptr);
  editeur->clear();
  EXPECT_EQ(Tape(editeur, {{Qt::Key_G, Ctrl}, {Qt::Key_R}, {Qt::Key_O, Ctrl}}), QString::fromUtf16(u"ρο"));
  QTest::keyClick(editeur, Qt::Key_Return);
  EXPECT_EQ(ctx().page(1).getTexteVar(1, 0), "ρο");
  // a dialog's field: the keyboard entry's comment
  TNewClavierDlg d(&m);
  d.show();
  QApplication::processEvents();
  EXPECT_EQ(Tape(d.MemoClavier, {{Qt::Key_D, CtrlMaj}, {Qt::Key_T}}), QString::fromUtf16(u"Δt"));
  // and a cell of its grid
  d.GridVariab->setCurrentCell(1, 1);
  d.GridVariab->setFocus();
  QTest::keyClick(d.GridVariab, Qt::Key_M, Ctrl);
  auto* cellule = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(cellule, nullptr);
  QTest::keyClick(cellule, Qt::Key_M);
  QTest::keyClick(cellule, Qt::Key_Return);
  EXPECT_EQ(TNewClavierDlg::Cellule(d.GridVariab, 1, 1), QString::fromUtf16(u"μm").toStdString());
}

TEST_F(ClavierGrec, EntreePaveNumerique) {
  TFVexmetraMain& m = Principal();
  auto* champ = new QLineEdit(&m);
  champ->show();
  champ->setFocus();
  QTest::keyClick(champ, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_TRUE(clavierGrec().KeypadReturn);
  QTest::keyClick(champ, Qt::Key_Return);
  EXPECT_FALSE(clavierGrec().KeypadReturn);
  QTest::keyClick(champ, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_TRUE(clavierGrec().KeypadReturn);
}

TEST_F(ClavierGrec, TouchesSimulees) {
  TFVexmetraMain& m = Principal();
  auto* champ = new QLineEdit("abc", &m);
  champ->show();
  champ->setFocus();
  champ->setCursorPosition(3);
  SimuleTouche(Qt::Key_Backspace);
  EXPECT_EQ(champ->text(), "abc");  // posted: it runs with the events
  QApplication::processEvents();
  EXPECT_EQ(champ->text(), "ab");
  EnvoieTouche(Qt::Key_Home, 0);
  QApplication::processEvents();
  EXPECT_EQ(champ->cursorPosition(), 0);
  // the main window takes the filter off with it
  f.reset();
  auto* seul = new QLineEdit;
  seul->show();
  seul->setFocus();
  QTest::keyClick(seul, Qt::Key_L, Ctrl);
  EXPECT_EQ(seul->text(), "");
  delete seul;
}

}  // namespace
