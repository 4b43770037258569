// The Euler window through its controls: the memo typed and updated with two Returns, the steps, the curves drawn
// (checked at the pixels the world transforms give), the tuning buttons and their repeat, the errors, the change
// notices, the copies and the saved pictures.
#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QDomDocument>
#include <QDomElement>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QMouseEvent>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <memory>

#include "FenetreEuler.h"
#include "calcul/CalculEuler.h"
#include "data/Grandeur.h"
#include "euler/CoordonneesEuler.h"
#include "euler/MessagesEuler.h"
#include "formula/MessagesFormule.h"
#include "fileio/FichierTexte.h"
#include "formula/Modele.h"
#include "platform/Impression.h"

namespace {

using namespace euler;

// Types the lines into the memo as a user would (Δt by its entry button), then Return twice.
void Tape(TFgrapheEuler& w, const std::vector<QString>& lignes) {
  QTextEdit* memo = w.memoModele;
  memo->setFocus();
  memo->clear();
  for (const QString& l : lignes) {
    // Splitting leaves the button clicks between the pieces: "v[i]=v[i-1]+Δt*g" is typed as
    // "v[i]=v[i-1]+", one click, then "*g". A line ending in Δt has an empty last piece, which
    // types nothing.
    const QStringList morceaux = l.split(QString::fromUtf8("Δt"));
    for (int k = 0; k < morceaux.size(); ++k) {
      if (k > 0) w.DeltatBtn->click();
      QTest::keyClicks(memo, morceaux[k]);
    }
    QTest::keyClick(memo, Qt::Key_Return);
  }
  // The last line already ended with a Return, so this one comes on an empty line and makes the
  // second in a row, which updates the model.
  QTest::keyClick(memo, Qt::Key_Return);
}

// The order fixes the model numbers used below: 1 for t, 2 for v, 3 for y. g is no quantity of the
// page, so it becomes a parameter with its own panel, beside the initial values t0, v0 and y0.
const std::vector<QString> ModeleChute = {"t[i]=t[i-1]+Δt", "v[i]=v[i-1]+Δt*g", "y[i]=y[i-1]+Δt*v[i-1]"};

// Null when the name is no parameter or its rank is outside 1..NbreParamMax; the panels are
// indexed by that rank.
QGroupBox* PanneauDe(TFgrapheEuler& f, const std::string& nom) {
  const int r = IndexParam(ParamNormal, IndexNom(nom));
  return r >= 1 && r <= NbreParamMax ? f.panelParam[r] : nullptr;
}
// panneaux and boutonsPanneau run in parallel, so the panel's position gives its buttons. b is 0
// to halve, 1 for "<", 2 for ">" (×1.023), 3 to double, 4 to change the sign, 5 for "0", which
// takes the value of row 0.
QToolButton* BoutonDe(TFgrapheEuler& f, const std::string& nom, int b) {
  for (size_t k = 0; k < f.panneaux.size(); ++k)
    if (f.panneaux[k] == PanneauDe(f, nom)) return f.boutonsPanneau[k][b];
  return nullptr;
}
// Index 0 counts the curves of the data, k those of model k, and -k those of the previous model k
// kept for comparison.
int Courbes(const TgrapheVex& g, int indexModele) {
  int n = 0;
  for (int k = 0; k < g.courbes.Count(); ++k) n += g.courbes[k]->IndexModele == indexModele;
  return n;
}

TEST_F(FenetreEuler, NewWindowStepsAndMemoCompleted) {
  Chute();
  TFgrapheEuler& w = Ouvre();
  EXPECT_EQ(w.nbrePas, 16);
  EXPECT_EQ(w.NbrePasLabel->text(), QString::fromUtf8("Nombre de points : N=16"));
  EXPECT_EQ(w.DeltatLabel->text().left(3), QString::fromUtf8("Δt="));
  EXPECT_EQ(grandeur(cDeltaT)->nom, "Δt");
  // The page spans 0 to 0.8 s, so 16 steps give 0.05 s each; 16 steps mean 17 computed points, the
  // start included.
  EXPECT_NEAR(grandeur(cDeltaT)->valeurCourante, 0.8 / 16, 1e-15);
  EXPECT_EQ(LignesMemo(), (std::vector<std::string>{"t[i]=", "y[i]="}));
  EXPECT_EQ(w.DeltatBtn->text(), QString::fromUtf8("Δt"));
  EXPECT_EQ(w.VarBtn->text(), "y");
  EXPECT_EQ(w.tBtn->text(), "t");
  // the limits of N
  struct Cas {
    int depart;
    bool monte;
    int attendu;
  };
  // The buttons halve and double N within 4..1024: 5 halved would fall below 4 and stops there,
  // while 4 down and 1024 up stay put. SetNbrePas gives each case its own start, independent of
  // the case before.
  for (const Cas& c : {Cas{4, false, 4}, Cas{1024, true, 1024}, Cas{16, false, 8}, Cas{8, false, 4}, Cas{5, false, 4},
                       Cas{16, true, 32}}) {
    w.SetNbrePas(c.depart);
    (c.monte ? w.NpasPlus : w.NpasMoins)->click();
    EXPECT_EQ(w.nbrePas, c.attendu) << c.depart;
  }
  w.SetNbrePas(16);
  // 16 goes to 8, then 4, and the third click finds the limit and leaves 4.
  for (int k = 0; k < 3; ++k) w.NpasMoins->click();
  EXPECT_EQ(w.nbrePas, 4);
  EXPECT_EQ(w.oldNbre, "N=4");
}

TEST_F(FenetreEuler, HelpButtonAsksTheHost) {
  Chute();
  TFgrapheEuler& w = Ouvre();
  EXPECT_EQ(w.ToolButton1->text(), "Aide");
  QTest::mouseClick(w.ToolButton1, Qt::LeftButton);
  // Comparing the whole list also checks that one click asks once.
  EXPECT_EQ(hote->aides, std::vector<int>{107});
}

TEST_F(FenetreEuler, WaitCursorWhileRedrawing) {
  Chute();
  TFgrapheEuler& w = Ouvre();
  w.memoModele->clear();
  // the redraw completes the emptied memo: the cursor is seen from there
  std::vector<int> pendant;
  // Connected after the clear above, so that its own textChanged is not recorded. -1 stands for no
  // override cursor and would fail the comparison below.
  QObject::connect(w.memoModele, &QTextEdit::textChanged, [&] {
    pendant.push_back(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : -1);
  });
  w.GraphePrinc->modif = {gmXY};
  w.PaintBoxPrinc->Invalide();
  Peint();
  EXPECT_EQ(LignesMemo(), (std::vector<std::string>{"t[i]=", "y[i]="}));
  ASSERT_FALSE(pendant.empty());
  for (int forme : pendant) EXPECT_EQ(forme, Qt::WaitCursor);
  // and the cursor is back once the redraw is over
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(FenetreEuler, DeleteKeyGoesToTheMemo) {
  Chute();
  TFgrapheEuler& w = Ouvre();
  Tape(w, ModeleChute);
  Peint();
  ASSERT_TRUE(w.etatModele.ModeleDefini);
  // a frame's command on the same key must not take it from the memo
  int commandes = 0;
  // Qt offers the key to the focused widget as a shortcut override before it triggers an action.
  // The memo has to accept it there, or the action would run and the text stay as it was.
  auto* supprimer = new QAction("Supprimer", &w);
  supprimer->setShortcut(QKeySequence(Qt::Key_Delete));
  supprimer->setShortcutContext(Qt::WindowShortcut);
  w.addAction(supprimer);
  QObject::connect(supprimer, &QAction::triggered, [&] { ++commandes; });
  // A shortcut limited to its window matches only while that window is active; without this the
  // count of 0 below would prove nothing.
  w.activateWindow();
  w.memoModele->setFocus();
  QTextCursor c = w.memoModele->textCursor();
  // With the cursor at the start, Delete removes the "t" of "t[i]", which leaves "[i]=t[i-1]+Δt"
  // as the first line.
  c.movePosition(QTextCursor::Start);
  w.memoModele->setTextCursor(c);
  QTest::keyClick(w.memoModele, Qt::Key_Delete);
  EXPECT_EQ(commandes, 0);
  EXPECT_EQ(LignesMemo().front(), "[i]=t[i-1]+Δt");
  // the memo changed: the model is to be updated again
  EXPECT_FALSE(w.etatModele.ModeleDefini);
  EXPECT_TRUE(w.MajBtn->isEnabled());
  // away from the memo the key is the frame's
  w.MajBtn->setFocus();
  QTest::keyClick(w.MajBtn, Qt::Key_Delete);
  EXPECT_EQ(commandes, 1);
}

TEST_F(FenetreEuler, UncertaintyBarsOnTheData) {
  Tpage& p = Chute();
  // ±0.3 m on y, none on t: vertical bars
  p.IncertVar[1] = std::make_unique<TVecteur>(static_cast<size_t>(p.nmes()), 0.3);
  TFgrapheEuler& w = Ouvre();
  // Looks for a dark pixel in the 5 × 5 square around a point given in world coordinates, which
  // absorbs rounding and smoothing. The clamp keeps the reads inside the image when the point is
  // near its edge.
  auto noirPres = [&](const QImage& im, double x, double y) {
    int xi = 0, yi = 0;
    w.Graphe().WindowXY(x, y, 1, xi, yi);
    for (int dx = -2; dx <= 2; ++dx)
      for (int dy = -2; dy <= 2; ++dy) {
        const QColor c(im.pixel(std::clamp(xi + dx, 0, im.width() - 1), std::clamp(yi + dy, 0, im.height() - 1)));
        if (c.red() < 80 && c.green() < 80 && c.blue() < 80) return true;
      }
    return false;
  };
  // Row 20 has t = 0.5 and y = 1.225. With an uncertainty of 0.3 the bar goes 0.2 each way, so its
  // ends are looked for at 1.425 and 1.025.
  const int r = 20;
  const double t = (*p.ValeurVar[0])[r], y = (*p.ValeurVar[1])[r];
  // The pass without bars comes first and must find nothing at both ends, which shows that the
  // dark pixels of the second pass belong to the bar and not to a neighbouring point or an axis.
  for (bool affiche : {false, true}) {
    reglagesGraphe().traceIncertitudes = affiche;
    // Changing the setting alone redraws nothing here: the graph is marked as modified and
    // invalidated so that Image draws it with the new value.
    w.GraphePrinc->modif = {gmXY};
    w.PaintBoxPrinc->Invalide();
    const QImage im = Image(affiche ? "euler_incertitudes" : "euler_sans_incertitudes");
    ASSERT_TRUE(w.Graphe().grapheOK);
    EXPECT_TRUE(noirPres(im, t, y)) << affiche;
    // the bar reaches two thirds of the uncertainty above and below the point
    EXPECT_EQ(noirPres(im, t, y + 0.2), affiche);
    EXPECT_EQ(noirPres(im, t, y - 0.2), affiche);
  }
}

TEST_F(FenetreEuler, FreeFallTypedDrawnAndTuned) {
  Tpage& p = Chute();
  TFgrapheEuler& w = Ouvre();
  Tape(w, ModeleChute);
  Peint();
  // The message is streamed only when the assertion fails, so front() is not called on an empty
  // list.
  ASSERT_TRUE(dialogues.erreurs.empty()) << dialogues.erreurs.front();
  EXPECT_TRUE(w.etatModele.ModeleDefini);
  EXPECT_EQ(ctx().NbreModele, 3);
  // the initial values took row 0 once, on their panels under "Valeurs initiales (i=0)"
  EXPECT_EQ(Param("y0"), 0);
  EXPECT_EQ(Param("v0"), 0);
  ASSERT_NE(PanneauDe(w, "g"), nullptr);
  EXPECT_EQ(PanneauDe(w, "g")->objectName(), "Panel9");
  EXPECT_EQ(PanneauDe(w, "t0")->objectName(), "Panel6");
  EXPECT_EQ(PanneauDe(w, "g")->title(), "g");
  // g typed in its edit, taken with Return
  QLineEdit* edit = w.editValeur[Rang("g")];
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, "9.8");
  QTest::keyClick(edit, Qt::Key_Return);
  // Return takes the value, but the computation is posted; Peint has to run it before
  // ModeleCalcule and the results are read.
  Peint();
  EXPECT_EQ(Param("g"), 9.8);
  ASSERT_TRUE(p.ModeleCalcule);
  EXPECT_TRUE(w.memoResultat->toPlainText().contains(QString::fromUtf8("Ecart données-modèle")));
  EXPECT_TRUE(w.memoResultat->toPlainText().contains(" sur y"));
  EXPECT_FALSE(w.memoResultat->toPlainText().contains(" sur t"));
  EXPECT_FALSE(w.MajBtn->isEnabled());
  // the steps of y: y[i] = y[i-1] + Δt·v[i-1], v[i] = 9.8·i·Δt
  const TVecteur& Y = ctx().fonctionTheorique[3]->valeurYEuler;
  ASSERT_EQ(Y.size(), 17u);
  const double dt = 0.05;
  // v[i-1] is 9.8·(i-1)·Δt, so y[16] sums the ranks 0 to 15: 0.05² × 9.8 × 120 = 2.94. The exact
  // fall gives 3.136; the gap is the method's own error, so the test compares with the sum and not
  // with 4.9 t².
  EXPECT_NEAR(Y[16], dt * dt * 9.8 * (15 * 16 / 2), 1e-12);

  // the picture: the model's points in blue where the world transforms put them, the data in black
  const QImage im = Image("euler_chute");
  TgrapheVex& g = w.Graphe();
  ASSERT_TRUE(g.grapheOK);
  EXPECT_EQ(Courbes(g, 3), 1);
  const TVecteur& T = ctx().fonctionTheorique[1]->valeurYEuler;
  // Same 5 × 5 search as for the uncertainty bars, with the colour test passed in. Its own im
  // parameter hides the image outside, so the lambda also serves for the second picture; pixels
  // outside the image are skipped.
  auto couleurPres = [&](const QImage& im, double x, double y, auto test) {
    int xi = 0, yi = 0;
    g.WindowXY(x, y, 1, xi, yi);
    for (int dx = -2; dx <= 2; ++dx)
      for (int dy = -2; dy <= 2; ++dy)
        if (im.valid(xi + dx, yi + dy) && test(QColor(im.pixel(xi + dx, yi + dy)))) return true;
    return false;
  };
  auto bleu = [](QColor c) { return c.blue() > 180 && c.red() < 100 && c.green() < 100; };
  auto noir = [](QColor c) { return c.red() < 80 && c.green() < 80 && c.blue() < 80; };
  // Steps and rows are taken away from the origin, where both curves start together. Step 4 is at
  // t = 0.2 with y = 0.147, where the data's row 8 has 0.196, so each colour is looked for at its
  // own place.
  for (int i : {4, 8, 12, 16}) EXPECT_TRUE(couleurPres(im, T[i], Y[i], bleu)) << i;
  for (int r : {8, 20, 32}) EXPECT_TRUE(couleurPres(im, (*p.ValeurVar[0])[r], (*p.ValeurVar[1])[r], noir)) << r;

  // ">" three times: ×1.023³; "<" after ">" gives the value back
  const double g0 = Param("g");
  // From 9.8 this gives about 10.492. The clicks follow each other without a Peint, so each one
  // starts from the value the last one left, computed or not.
  for (int k = 0; k < 3; ++k) BoutonDe(w, "g", 2)->click();
  Peint();
  EXPECT_NEAR(Param("g"), g0 * 1.023 * 1.023 * 1.023, 1e-12);
  BoutonDe(w, "g", 1)->click();
  BoutonDe(w, "g", 2)->click();
  Peint();
  EXPECT_NEAR(Param("g"), g0 * 1.023 * 1.023 * 1.023, 1e-12);
  // The factors apply one after the other: 10.492 is halved, doubled back, then made negative. The
  // value is read right after the click, as the parameter changes before the posted computation
  // runs.
  for (const auto& [b, facteur] : std::vector<std::pair<int, double>>{{0, 0.5}, {3, 2}, {4, -1}}) {
    const double avant = Param("g");
    BoutonDe(w, "g", b)->click();
    EXPECT_DOUBLE_EQ(Param("g"), avant * facteur) << b;
  }
  // Makes g positive again, about 10.492, and Peint computes that model. Halving g then has a full
  // model to keep as the previous one, clearly apart from the new curve at about 5.246.
  BoutonDe(w, "g", 4)->click();
  Peint();
  BoutonDe(w, "g", 0)->click();
  Peint();
  // the previous model kept in sky blue, the former value and N in the results
  EXPECT_TRUE(w.oldModeleCalcule);
  EXPECT_EQ(Courbes(g, -3), 1);
  const QString resultats = w.memoResultat->toPlainText();
  EXPECT_TRUE(resultats.contains(QString::fromUtf8("Valeur précédente")));
  EXPECT_TRUE(resultats.contains("g=")) << resultats.toStdString();
  EXPECT_TRUE(resultats.contains("N=")) << resultats.toStdString();
  const QImage im2 = Image("euler_precedent");
  // sky blue (166, 202, 240), alone or over white: green above red, blue above green
  auto ciel = [](QColor c) { return c.green() - c.red() >= 12 && c.blue() - c.green() >= 12 && c.red() > 100; };
  bool vu = false;
  // The first steps are skipped because both models leave from the same point and nearly coincide
  // there. One visible point is enough, since other curves may cover the rest.
  for (int i = 4; i <= 16 && !vu; ++i) vu = couleurPres(im2, w.oldvaleurXEuler[3][i], w.oldvaleurYEuler[3][i], ciel);
  EXPECT_TRUE(vu);
  // "Mise à jour": the previous model is gone
  w.MajBtn->setEnabled(true);
  w.MajBtn->click();
  Peint();
  EXPECT_FALSE(w.oldModeleCalcule);
  EXPECT_EQ(Courbes(g, -3), 0);
  EXPECT_EQ(Courbes(g, 3), 1);

  // "0": the initial value from row 0
  Param("y0") = 7;
  BoutonDe(w, "y0", 5)->click();
  EXPECT_EQ(Param("y0"), 0);
}

TEST_F(FenetreEuler, HeldNudgeRepeatsOnItsTimer) {
  Chute();
  TFgrapheEuler& w = Ouvre();
  Tape(w, ModeleChute);
  Peint();
  // Param returns a reference into the page, so this sets g without an edit, a notice or a
  // computation.
  Param("g") = 10;
  QToolButton* plus = BoutonDe(w, "g", 2);
  ASSERT_NE(plus, nullptr);
  // click() would press and release at once. Setting the button down and emitting pressed holds
  // it, until released is emitted below.
  plus->setDown(true);
  emit plus->pressed();
  EXPECT_EQ(minuterie->demarrages, (std::vector<int>{400}));
  minuterie->Avance(399);
  EXPECT_EQ(Param("g"), 10);
  minuterie->Avance(1);
  EXPECT_NEAR(Param("g"), 10 * 1.023, 1e-12);
  // The first tick came at 400 ms and restarted the timer at 100 ms, so 300 ms bring three more:
  // four nudges in all, 10 × 1.023⁴.
  minuterie->Avance(300);
  EXPECT_NEAR(Param("g"), 10 * std::pow(1.023, 4), 1e-12);
  EXPECT_EQ(minuterie->demarrages.back(), 100);
  // each repetition's computation ran before the next
  EXPECT_TRUE(ctx().pageCouranteP()->ModeleCalcule);
  plus->setDown(false);
  emit plus->released();
  EXPECT_FALSE(minuterie->actif);
  // Time goes on after the release; a timer still running would nudge g ten more times.
  minuterie->Avance(1000);
  EXPECT_NEAR(Param("g"), 10 * std::pow(1.023, 4), 1e-12);
  // a value typed and not taken yet is taken before the nudge, whichever edit holds it
  QLineEdit* edit = w.editValeur[Rang("g")];
  edit->setFocus();
  edit->clear();
  QTest::keyClicks(edit, "20");
  // 20 is still only text in the edit: it has to reach the parameter before the nudge, which gives
  // 20.46. Nudging first would multiply the old g and lose the typed value.
  BoutonDe(w, "g", 2)->click();
  EXPECT_NEAR(Param("g"), 20 * 1.023, 1e-12);
  EXPECT_FALSE(w.ValeursParamChange);
  edit->clear();
  QTest::keyClicks(edit, "3");
  // The button pressed belongs to v0, yet the 3 waiting in g's edit has to be taken, and left
  // unscaled.
  BoutonDe(w, "v0", 3)->click();
  EXPECT_EQ(Param("g"), 3);
}

TEST_F(FenetreEuler, MemoErrorsSelectedAndBlinking) {
  Chute();
  TFgrapheEuler& w = Ouvre();
  struct Cas {
    std::vector<std::string> memo;
    std::string message, selection;
  };
  // What is selected depends on the error: the whole line when it has no "=", the name alone when
  // the variable is unknown, the line in excess when there are more than four. In the last memo
  // the second "t[i]" is not what gets reported; the limit on the fifth line is.
  const Cas cas[] = {
      {{"t[i]=t[i-1]+Δt", "v[i]"}, MsgSyntaxeFonctions, "v[i]"},
      {{"t[i]=t[i-1]+Δt", "w[i]=w[i-1]"}, MsgVariableInconnue, "w"},
      {{"t[i]=t[i-1]", "y[i]=y[i-1]", "v[i]=v[i-1]", "t[i]=t[i-1]", "y[i]=1"}, MsgMaxModeles, "y[i]=1"},
  };
  for (const Cas& c : cas) {
    // Emptied for each case, so that the count of one below speaks of this memo alone.
    dialogues.erreurs.clear();
    Memo(c.memo);
    w.MajBtnClick();
    Peint();
    ASSERT_EQ(dialogues.erreurs.size(), 1u) << c.message;
    EXPECT_EQ(dialogues.erreurs[0], c.message);
    EXPECT_EQ(w.memoModele->textCursor().selectedText().toStdString(), c.selection) << c.message;
    EXPECT_TRUE(w.MajBtn->isEnabled());
    // The running timer is what makes the update button blink, asking for a new update after the
    // error.
    EXPECT_TRUE(w.MajTimer->isActive());
    EXPECT_FALSE(w.etatModele.ModeleDefini);
    // the data still drawn
    EXPECT_GE(w.Graphe().courbes.Count(), 1);
  }
  // the panels refused: the message alone in a box, the panels laid out so far shown
  struct Refus {
    std::vector<std::string> memo;
    const char* message;
  };
  // The first memo below needs a fourth known variable; without x its last line would fail as an
  // unknown name instead.
  Ajoute("x", "m");
  // The memos hold four variables, then one variable with four parameters, then two variables with
  // five parameters. Each line is valid by itself; the refusal comes from the panels' limits.
  for (const Refus& c : {Refus{{"t[i]=t[i-1]", "y[i]=y[i-1]", "v[i]=v[i-1]", "x[i]=x[i-1]"}, MsgPlusDeTroisVariables},
                         Refus{{"t[i]=t[i-1]+Δt*a*b*c*d"}, MsgPlusDeTroisParametres},
                         Refus{{"t[i]=t[i-1]+Δt*a", "y[i]=y[i-1]+b+c+d+e"}, MsgPlusDeSixParametres}}) {
    dialogues.erreurs.clear();
    Memo(c.memo);
    w.MajBtnClick();
    Peint();
    ASSERT_FALSE(dialogues.erreurs.empty()) << c.message;
    EXPECT_EQ(dialogues.erreurs[0], c.message);
  }
  EXPECT_TRUE(w.panneaux[0]->isVisible());
}

TEST_F(FenetreEuler, StepOfZeroAndUnreadableValues) {
  Ajoute("t", "s");
  Ajoute("y", "m");
  // t is 1 on all five rows, so the span to divide into steps is zero, and so is Δt.
  Tpage& p = Page(5, [](int code, int r) { return code == 0 ? 1.0 : r; });
  TFgrapheEuler& w = Ouvre();
  Memo({"t[i]=t[i-1]+Δt", "y[i]=y[i-1]+Δt*a"});
  w.MajBtnClick();
  Peint();
  ASSERT_FALSE(dialogues.erreurs.empty());
  // rfind from position 0 finds the text only at the very start, so this checks the prefix and
  // leaves the detail after " : " free.
  EXPECT_EQ(dialogues.erreurs.back().rfind(std::string(MsgHorsDomaine) + " : ", 0), 0u) << dialogues.erreurs.back();
  EXPECT_FALSE(p.ModeleCalcule);
  // The failed computation takes away only the model: the data's curve stays, and model 2, y, has
  // none.
  EXPECT_EQ(Courbes(w.Graphe(), 0), 1);
  EXPECT_EQ(Courbes(w.Graphe(), 2), 0);
  // a typed value that does not read keeps the focus and computes nothing
  QLineEdit* edit = w.editValeur[Rang("a")];
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  edit->setText("");
  // Each character passes the edit's filter, but the whole does not read as a number, so the
  // refusal has to come when Return takes the value.
  QTest::keyClicks(edit, "1.2.3");
  const size_t postes = w.messagesPostes.size();
  const double avant = Param("a");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_TRUE(edit->hasFocus());
  // A computation is asked for by posting a message, so an unchanged count shows that none was
  // requested.
  EXPECT_EQ(w.messagesPostes.size(), postes);
  EXPECT_TRUE(w.ValeursParamChange);
  EXPECT_EQ(Param("a"), avant);
  // a letter is refused by the edit's filter
  edit->setText("");
  QTest::keyClicks(edit, "2x");
  EXPECT_EQ(edit->text(), "2");
}

TEST_F(FenetreEuler, EntryButtonsLeaveTheClipboard) {
  Chute();
  TFgrapheEuler& w = Ouvre();
  QGuiApplication::clipboard()->setText("presse-papiers");
  Memo({"y[i]=y[i-1]+v"});
  QTextCursor c = w.memoModele->textCursor();
  // "y[i]=y[i-1]+" is 12 characters long, so 12 to 13 covers the "v". The first button replaces
  // that selection, and the following ones insert after it.
  c.setPosition(12);
  c.setPosition(13, QTextCursor::KeepAnchor);  // "v" selected
  w.memoModele->setTextCursor(c);
  w.DeltatBtn->click();
  for (QToolButton* b : w.boutonsEntree)
    if (b->text() == "*") b->click();
  w.VarBtn->click();
  for (QToolButton* b : w.boutonsEntree)
    if (b->text() == "[i-1]") b->click();
  EXPECT_EQ(w.memoModele->toPlainText(), QString::fromUtf8("y[i]=y[i-1]+Δt*y[i-1]"));
  // Pasting through the clipboard would give the same memo but lose what the user had copied,
  // hence the text put there first.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "presse-papiers");
  EXPECT_TRUE(w.changementMemo);
}

TEST_F(FenetreEuler, ChangeNotices) {
  Chute();
  TFgrapheEuler& w = Ouvre();
  struct Cas {
    int code;
    bool construit;      // with a built model before the notice
    bool etatVide;       // the model state cleared
    bool calculPoste;    // 1025 with 4 posted
    bool modeleCalcule;  // the page's ModeleCalcule after
  };
  // The columns move separately. majGrandeur empties the model state but leaves the page's flag,
  // majPages does the reverse, majValeur and majPointsGraphe drop both. A change or removal of
  // page posts a computation, but majPageCourante without a built model posts none.
  const Cas cas[] = {
      {majModele, true, false, false, true},       {majGrandeur, true, true, false, true},
      {majValeur, true, true, false, false},       {majPageCourante, true, false, true, true},
      {majPageCourante, false, false, false, true}, {majSupprPage, true, false, true, true},
      {majPages, true, false, false, false},       {majTri, true, false, false, true},
      {majPolice, true, false, false, true},       {majUniteVariab, true, false, false, true},
      {majPointsGraphe, true, true, false, false}, {majNomGrandeur, true, false, false, true},
      {majPagesActives, true, false, false, true}, {majPreferences, true, false, false, true},
      {majGroupePages, true, false, false, true},  {majOptionsGraphe, true, false, false, true},
  };
  for (const Cas& c : cas) {
    // A notice can leave the model emptied or the page marked as not computed, so each case types
    // and computes the model anew.
    Tape(w, ModeleChute);
    Peint();
    Tpage& p = *ctx().pageCouranteP();
    ASSERT_TRUE(p.ModeleCalcule) << c.code;
    // Done after the computation, so the page still counts as computed while the window has no
    // model left.
    if (!c.construit) w.etatModele = {};
    // A wrong name put there on purpose: the right one at the end must then have been written
    // again by the notice or the redraw.
    grandeur(cDeltaT)->nom = "autre";
    const size_t postes = w.messagesPostes.size();
    w.WMVexMaj(c.code, 0);
    EXPECT_EQ(w.etatModele.vide(), c.etatVide || !c.construit) << c.code;
    bool poste = false;
    // messagesPostes only grows here, so starting from the earlier size leaves out what the typing
    // had posted.
    for (size_t k = postes; k < w.messagesPostes.size(); ++k)
      poste = poste || w.messagesPostes[k] == std::pair<int, int>{WM_VexCalculEuler, 4};
    EXPECT_EQ(poste, c.calculPoste) << c.code;
    // Read before Peint: a posted computation would run there and could set the flag again, hiding
    // what the notice did.
    EXPECT_EQ(p.ModeleCalcule, c.modeleCalcule) << c.code;
    Peint();
    // every notice or redraw names the step quantity again
    EXPECT_EQ(grandeur(cDeltaT)->nom, "Δt") << c.code;
    EXPECT_EQ(grandeur(cDeltaT)->fonct->expression, FormuleDeltaT);
  }
}

TEST_F(FenetreEuler, CopiesAndSavedPictures) {
  Chute();
  TFgrapheEuler& w = Ouvre();
  Peint();
  // Emptied before each copy, so that what is found afterwards comes from that action.
  QGuiApplication::clipboard()->clear();
  w.MetafichierItem->trigger();
  const QMimeData* d = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->hasFormat("image/x-emf"));
  for (QAction* a : {w.BitmapItem, w.JpegItem}) {
    QGuiApplication::clipboard()->clear();
    a->trigger();
    EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());
  }
  QTemporaryDir dossier;
  const std::string png = dossier.filePath("g.png").toStdString();
  EXPECT_TRUE(w.Enregistre(png));
  EXPECT_FALSE(QImage(QString::fromStdString(png)).isNull());
  // an existing file is replaced only when the user agrees
  dialogues.reponses = {false};
  EXPECT_FALSE(w.Enregistre(png));
  ASSERT_EQ(dialogues.questions.size(), 1u);
  EXPECT_TRUE(w.Enregistre(dossier.filePath("g.svg").toStdString()));
  // no writer for these: refused, said, nothing written
  for (const char* nom : {"g.eps", "g.plt"}) {
    dialogues.erreurs.clear();
    EXPECT_FALSE(w.Enregistre(dossier.filePath(nom).toStdString()));
    EXPECT_EQ(dialogues.erreurs.size(), 1u) << nom;
    EXPECT_FALSE(QFileInfo::exists(dossier.filePath(nom)));
  }
  // a folder that cannot be written: said
  dialogues.erreurs.clear();
  // Under Linux no file or folder can be created in /proc, even by root, so the write fails
  // whatever the rights of the account running the tests.
  EXPECT_FALSE(w.Enregistre("/proc/nonexistent/g.svg"));
  EXPECT_EQ(dialogues.erreurs.size(), 1u);
}

}  // namespace

namespace {
TEST_F(FenetreEuler, SectionWrittenAndReadByTheWindow) {
  Chute();
  TFgrapheEuler& w = Ouvre();
  Memo({"t[i]=t[i-1]+Δt", "v[i]=v[i-1]+Δt*g", "y[i]=y[i-1]+Δt*v[i-1]"});
  w.MajBtnClick();
  Peint();
  ASSERT_TRUE(w.etatModele.ModeleDefini);
  // Distinct values given to the host, so that their return after the reading can be recognised.
  hote->disposition = 4;
  hote->place.champs = {0, 10, 20, 300, 200};
  TFichierTexte f;
  f.OuvreEcritureMemoire();
  w.EcritConfig(f);
  const std::string texte = f.PrendTexte();
  EXPECT_EQ(std::count(texte.begin(), texte.end(), '\n'), 14);
  EXPECT_NE(texte.find("&3 MODELE"), std::string::npos);

  // read back into a window with another memo: the lines, the axes, the place; the model waits for the update
  hote->disposition = 0;
  Memo({"t[i]=t[i-1]"});
  w.Graphe().coordonnee[1].nomY = "v";
  TFichierTexte l;
  l.OuvreTexte(texte);
  std::string ligne;
  // LitConfig expects the section's first line to have been consumed by its caller, so it is read
  // here.
  l.LitLigne(ligne);
  w.LitConfig(l);
  EXPECT_EQ(LignesMemo(), (std::vector<std::string>{"t[i]=t[i-1]+Δt", "v[i]=v[i-1]+Δt*g", "y[i]=y[i-1]+Δt*v[i-1]"}));
  EXPECT_EQ(w.Graphe().coordonnee[1].nomY, "y");
  EXPECT_EQ(hote->disposition, 4);
  ASSERT_FALSE(hote->places.empty());
  EXPECT_EQ(hote->places.back().champs, hote->place.champs);
  // Reading restores the text only. The model state stays empty, with the button enabled and
  // blinking, until an update is asked for.
  EXPECT_TRUE(w.etatModele.vide());
  EXPECT_TRUE(w.MajBtn->isEnabled());
  EXPECT_TRUE(w.MajTimer->isActive());

  // kvx: the memo with a comment between quotes; the window's settings; what is out of range left as it was
  Memo({"' la chute libre", "", "y[i]=y[i-1]+Δt*v[i-1]"});
  // Set by hand, as no update was run on this memo.
  w.etatModele.ModeleDefini = true;
  w.Graphe().coordonnee[1].Motif = mCercle;
  QDomDocument d;
  QDomElement e = d.createElement("EULER");
  d.appendChild(e);
  w.EcritConfigXML(e);
  Memo({});
  w.Graphe().coordonnee[1].Motif = mCroix;
  w.LitConfigXML(e);
  EXPECT_EQ(LignesMemo(), (std::vector<std::string>{"' la chute libre", "y[i]=y[i-1]+Δt*v[i-1]"}));
  EXPECT_EQ(w.Graphe().coordonnee[1].Motif, mCercle);
  EXPECT_EQ(w.Graphe().coordonnee[1].nomX, "t");
  EXPECT_TRUE(w.etatModele.vide());
  QDomDocument h;
  // Index 9, world 99 and graduation 42 are out of range. The first COORD is ignored as a whole;
  // in the second the bad values are dropped one by one while its X and Y are still taken.
  ASSERT_TRUE(h.setContent(QString("<EULER><COORD Index=\"9\"><Y>v</Y></COORD><COORD Index=\"1\"><X>t</X><Y>y</Y>"
                                   "<MONDE>99</MONDE><GRADUATION>42</GRADUATION></COORD></EULER>")));
  // Gives iMondeC a known value, to show that 99 left it alone.
  w.Graphe().coordonnee[1].iMondeC = 1;
  w.LitConfigXML(h.documentElement());
  EXPECT_EQ(w.Graphe().coordonnee[1].nomY, "y");
  EXPECT_EQ(w.Graphe().coordonnee[1].iMondeC, 1);
  EXPECT_EQ(w.Graphe().monde[1].Graduation, gLin);
  Peint();
  EXPECT_TRUE(w.Graphe().grapheOK);
}
}  // namespace

namespace {
TEST_F(FenetreEuler, MagnifierAndCoordinates) {
  Chute();
  TFgrapheEuler& w = Ouvre();
  Peint();
  TgrapheVex& g = w.Graphe();
  ASSERT_TRUE(g.grapheOK);
  // the magnifier: a rectangle dragged with the left button becomes the worlds
  w.LoupeClick();
  EXPECT_EQ(w.Curseur, curZoomAv);
  EXPECT_EQ(w.texteAide, HintLoupe1);
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // The corners are chosen in world coordinates and turned into pixels, top left then bottom
  // right, so the test does not depend on the graph's margins. Going back from whole pixels loses
  // a little, hence the tolerances of 0.05 and 0.15 on the new limits.
  g.WindowXY(0.2, 2.0, 1, x1, y1);
  g.WindowXY(0.6, 0.5, 1, x2, y2);
  QTest::mousePress(w.PaintBoxPrinc, Qt::LeftButton, {}, QPoint(x1, y1));
  QTest::mouseMove(w.PaintBoxPrinc, QPoint(x2, y2));
  // QTest::mouseMove takes no button, so this event is built by hand to say that the left one is
  // held. Without it the move might not count as a drag, and no elastic rectangle would appear.
  QMouseEvent deplace(QEvent::MouseMove, QPointF(x2, y2), w.PaintBoxPrinc->mapToGlobal(QPointF(x2, y2)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w.PaintBoxPrinc, &deplace);
  EXPECT_TRUE(g.superposition.elastique);
  QTest::mouseRelease(w.PaintBoxPrinc, Qt::LeftButton, {}, QPoint(x2, y2));
  Peint();
  EXPECT_EQ(w.Curseur, curSelect);
  EXPECT_FALSE(g.superposition.elastique);
  EXPECT_NEAR(g.monde[0].mini, 0.2, 0.05);
  EXPECT_NEAR(g.monde[0].maxi, 0.6, 0.05);
  EXPECT_NEAR(g.monde[1].mini, 0.5, 0.15);
  EXPECT_NEAR(g.monde[1].maxi, 2.0, 0.15);
  Image("euler_loupe");
  // "Echelle auto" gives the whole page back
  w.ZoomAutoBtn->click();
  Peint();
  // The data run from 0 to 0.8 s, so limits at or beyond these show that the whole page is visible
  // again.
  EXPECT_LE(g.monde[0].mini, 0.0);
  EXPECT_GE(g.monde[0].maxi, 0.8);

  // the coordinates dialog: v against t chosen, OK
  DefinitPuitsDialogues([&w](QDialog& d) {
    QTimer::singleShot(0, &d, [&w, &d] {
      w.CoordonneesEuler->ListeY->setCurrentText("v");
      d.accept();
    });
  });
  w.CoordonneesBtn->click();
  Peint();
  EXPECT_EQ(g.coordonnee[1].nomY, "v");
  // Reads as an implication: if the graph checks its orthonormal scales, the new axes must have
  // asked for that check.
  EXPECT_TRUE(w.orthoAverifier || !g.verifierOrtho);
  EXPECT_EQ(w.VarBtn->text(), "v");
  EXPECT_TRUE(w.CoordonneesEuler->MotifGB->title().startsWith(QString::fromUtf8("Options de représentation de v(t)")));
}
}  // namespace

namespace {
// pdftotext (poppler-utils) reads the printout back.
TEST_F(FenetreEuler, PrintoutOfGraphModelAndResults) {
  Chute();
  TFgrapheEuler& w = Ouvre();
  // c is no quantity of the page, so it becomes a parameter and the model can be computed without
  // v.
  Memo({"t[i]=t[i-1]+Δt", "y[i]=y[i-1]+Δt*c*t[i-1]"});
  w.MajBtnClick();
  Peint();
  QTemporaryDir dossier;
  const QString pdf = dossier.filePath("euler.pdf");
  QPrinter imprimante(QPrinter::HighResolution);
  imprimante.setOutputFormat(QPrinter::PdfFormat);
  imprimante.setOutputFileName(pdf);
  DefinitImprimante(&imprimante);
  w.ImprimeClick();
  // The printer is a local object, so the global pointer to it is cleared as soon as the job is
  // over.
  DefinitImprimante(nullptr);
  ASSERT_EQ(dialogues.questions, (std::vector<std::string>{"Impression du graphe"}));
  QProcess p;
  // "-" sends the text to standard output, which is read below.
  p.start("pdftotext", {pdf, "-"});
  ASSERT_TRUE(p.waitForFinished(60000)) << "pdftotext (poppler-utils, scripts/install-deps.sh) is needed";
  ASSERT_EQ(p.exitCode(), 0);
  const QString texte = QString::fromUtf8(p.readAllStandardOutput());
  for (const char* attendu : {"Modélisation", "y[i]=y[i-1]+Δt*c*t[i-1]", "Ecart données-modèle", "t/s", "y/m"})
    EXPECT_TRUE(texte.contains(QString::fromUtf8(attendu))) << attendu << "\n" << texte.toStdString();
  // no printer: its message, and the job ends
  QPrinter sansFichier(QPrinter::HighResolution);
  sansFichier.setOutputFormat(QPrinter::PdfFormat);
  DefinitImprimante(&sansFichier);
  dialogues.erreurs.clear();
  w.ImprimeClick();
  DefinitImprimante(nullptr);
  EXPECT_EQ(dialogues.erreurs.size(), 1u);
  // The canvas must be released even when the job failed to start, or later drawing could still
  // take itself for printing.
  EXPECT_EQ(CanevasImpression(), nullptr);
}
}  // namespace
