// The Cornish-Bowden window: estimates of a page, the constants "KM" and "Vlim", the tables, the cloud, the eraser,
// the notices and the options dialog.
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "../ref/RefStat.h"
#include "../statistique/FenetreStat.h"
#include "calculstat/MessagesStatistique.h"
#include "cornish/CornishOptDlg.h"
#include "cornish/FenetreCornish.h"
#include "model/Dessin.h"
#include "platform/Impression.h"
#include "model/GrapheVex.h"
#include "statistique/HoteStatistique.h"
#include "statistique/OutilsStat.h"
#include "ui/PaintBoxGraphe.h"

namespace {

// Holds one window over the document of the base class. The tests fill the document first, then
// open the window, and call Peint wherever a result depends on painting.
class FenetreCornish : public DocumentFenetreStat {
protected:
  std::unique_ptr<TFcornish> f;

  // The window is destroyed before the base class takes down its own part, so it is gone while
  // that runs.
  void TearDown() override {
    f.reset();
    DocumentFenetreStat::TearDown();
  }
  // The order matters: S becomes quantity 0 and v quantity 1, and tests refer to them by these
  // numbers. The columns of the page follow the same order.
  void Document(const std::vector<double>& S, const std::vector<double>& v) {
    Variable("S", "mol");
    Variable("v", "mol/s");
    Page({S, v});
    Courante(1);
  }
  // The two names are given to the options before the window is shown, because its first painting
  // already computes the estimates from them.
  TFcornish& Ouvre() {
    f = std::make_unique<TFcornish>(std::make_unique<THoteStatistiqueMemoire>());
    f->OptDlg->SetVitesseConcentration("v", "S");
    f->resize(1000, 600);
    f->show();
    Peint();
    return *f;
  }
  // Handling one event may post another, so several rounds are run. repaint draws at once, where a
  // plain update would wait for the event loop.
  void Peint() {
    for (int k = 0; k < 3; ++k) {
      QApplication::processEvents();
      if (f) f->PaintBox->repaint();
    }
    QApplication::processEvents();
  }
  Tpage& P() { return ctx().page(1); }
};

}  // namespace

TEST_F(FenetreCornish, ExactDataGiveOneEstimateAndTheConstants) {
  Document(ref::CbExactS, ref::CbExactV);
  Ouvre();
  ASSERT_TRUE(f->dessinable);
  EXPECT_EQ(P().statK->Nbre(), 21);
  const TcodeGrandeur k = IndexNomGrandeur("KM"), v = IndexNomGrandeur("Vlim");
  ASSERT_NE(k, grandeurInconnue);
  ASSERT_NE(v, grandeurInconnue);
  EXPECT_EQ(grandeur(k)->genreG, Constante);
  // KM takes the unit of the concentration, quantity 0, and Vlim that of the rate, quantity 1.
  EXPECT_TRUE(grandeur(k)->UniteEgale(*grandeur(0)));
  EXPECT_TRUE(grandeur(v)->UniteEgale(*grandeur(1)));
  EXPECT_NEAR(P().ValeurConst[k], 2.5, 1e-12);
  EXPECT_NEAR(P().ValeurConst[v], 8.0, 1e-12);
  EXPECT_EQ(f->windowTitle().toStdString(), "Cornish-Bowden (KM) : v = f(S)");
  // title row and seven rows; the class table beside it
  EXPECT_EQ(f->StatGrid->rowCount(), 7);
  EXPECT_EQ(Entete(*f->StatGrid, 1), "KM");
  // The titles are in the header and not among the rows, so row 0 is the size: 21 pairs from seven
  // rows.
  EXPECT_EQ(Cellule(*f->StatGrid, 0, 1), "21");
  EXPECT_TRUE(f->DistGrid->isVisibleTo(f.get()));
  // The computation lowers the flag, so the pairs are not made again at the next painting.
  EXPECT_FALSE(P().MajCornishAfaire);
  // estimates equal to their last digits: still a graph
  EXPECT_TRUE(f->Graphe->grapheOK);
  Sauve(*f, "cornish_exact");
}

TEST_F(FenetreCornish, NoisyDataTheirCloudAndTheTarget) {
  Document(ref::CbBruitS, ref::CbBruitV);
  Ouvre();
  EXPECT_NEAR(P().statK->Mediane, ref::CbBruitMedK, 1e-12);
  Sauve(*f, "cornish_distribution");
  // The third choice shows the cloud of pairs. It has no classes, so the class table disappears
  // and the title no longer names KM.
  f->CornishRG[2]->setChecked(true);
  Peint();
  EXPECT_FALSE(f->DistGrid->isVisibleTo(f.get()));
  EXPECT_EQ(f->windowTitle().toStdString(), "Cornish-Bowden  : v = f(S)");
  const TCourbe& nuage = *f->Graphe->courbes[0];
  ASSERT_EQ(nuage.DernierIndex() + 1, 66);
  // Point i of the cloud is estimate i of both lists. Erasing a selected point relies on this
  // order.
  EXPECT_EQ((*nuage.valX)[5], P().statK->Donnees[5]);
  EXPECT_EQ((*nuage.valY)[5], P().statV->Donnees[5]);
  Sauve(*f, "cornish_nuage");
  // a target typed: 4 more rows; an unreadable one is undefined
  dialogue = [](QDialog& d) {
    // The handler runs while the dialog is open and plays the user: it ticks the target, fills
    // both fields and presses OK. Only then does OptionsClick go on.
    auto& o = static_cast<TCornishOptDlg&>(d);
    o.CibleCB->setChecked(true);
    o.EditCibleK->setText("2.5");
    o.EditCibleV->setText("huit");
    d.findChild<QPushButton*>("OKBtn")->click();
  };
  f->OptionsClick();
  Peint();
  // The seven rows and the four of the target.
  EXPECT_EQ(f->StatGrid->rowCount(), 11);
  EXPECT_EQ(P().statK->Cible, 2.5);
  EXPECT_TRUE(std::isnan(P().statV->Cible));
  EXPECT_EQ(Cellule(*f->StatGrid, 7, 2), "");
  // no list clicked: the pairs are not made again
  EXPECT_FALSE(P().MajCornishAfaire);
}

TEST_F(FenetreCornish, EraserRemovesEnclosedEstimatesFromBothLists) {
  Document(ref::CbBruitS, ref::CbBruitV);
  Ouvre();
  f->CornishRG[2]->setChecked(true);
  Peint();
  const double medianeAvant = P().statK->Mediane;
  // a rectangle around the estimates of KM above the median
  int x0, y0, x1, y1;
  // Turns the median into a pixel column. The ordinates and the right side of the rectangle are
  // far beyond the data, so only its left side decides.
  f->Graphe->WindowXY(medianeAvant, -1e6, 1, x0, y0);
  f->Graphe->WindowXY(1e6, 1e6, 1, x1, y1);
  // the estimates whose point stands strictly right of the rectangle's left side
  int dedans = 0;
  for (int i = 0; i < P().statK->Nbre(); ++i) {
    int x, y;
    f->Graphe->WindowXY(P().statK->Donnees[i], P().statV->Donnees[i], 1, x, y);
    // Uses the same left side, x0 + 1, as the rectangle erased below. Counting in pixels and not
    // in KM values avoids a disagreement over points that round to the same column as the median.
    dedans += x > x0 + 1 && y > 0 && y < 5000;
  }
  ASSERT_GT(dedans, 20);
  const int calculs = f->calculs;
  f->EffaceZone(QRect(QPoint(x0 + 1, 0), QPoint(5000, 5000)));
  EXPECT_EQ(dialogues.questions.back(), MsgSuppressionDonnees);
  Peint();
  // Exactly one new computation: the statistics follow the shorter lists.
  EXPECT_EQ(f->calculs, calculs + 1);
  // The flag must stay down. If the pairs were made again from the rows, the erased estimates
  // would come back.
  EXPECT_FALSE(P().MajCornishAfaire);
  EXPECT_EQ(P().statK->Nbre(), 66 - dedans);
  EXPECT_EQ(P().statV->Nbre(), 66 - dedans);
  EXPECT_LT(P().statK->Mediane, medianeAvant);
  // Delete removes the selected estimate from both
  f->outils->IndexPointCourant = 0;
  // Once estimate 0 is deleted the list closes up, so this value must move to index 0. Checking V
  // while K is the list shown proves that both were cut.
  const double v1 = P().statV->Donnees[1];
  f->outils->Touche(Qt::Key_Delete);
  Peint();
  EXPECT_EQ(P().statV->Nbre(), 66 - dedans - 1);
  EXPECT_EQ(P().statV->Donnees[0], v1);
  // the keypad's decimal key too, not the main keyboard's full stop
  for (bool pave : {false, true}) {
    Peint();
    // Selected again for each key, because with no selected estimate an unchanged count would
    // prove nothing about the full stop.
    f->outils->IndexPointCourant = 0;
    // Both events carry the same key code and text. Only the modifier tells the keypad from the
    // main keyboard.
    QKeyEvent touche(QEvent::KeyPress, Qt::Key_Period, pave ? Qt::KeypadModifier : Qt::NoModifier, ".");
    QApplication::sendEvent(f.get(), &touche);
    Peint();
    EXPECT_EQ(P().statV->Nbre(), 66 - dedans - 1 - (pave ? 1 : 0)) << pave;
  }
}

TEST_F(FenetreCornish, ChangeNotices) {
  Document(ref::CbExactS, ref::CbExactV);
  Ouvre();
  struct Cas {
    int code;
    bool paires, graphe;
  };
  // Changed values only mark the pairs as out of date, and page notices only ask for a new
  // drawing. The last three do neither.
  const std::vector<Cas> cas = {{majValeur, true, false},      {majValeurParam, true, false},
                                {majPageCourante, false, true}, {majPages, false, true},
                                {majSupprPage, false, true},    {majGroupePages, false, true},
                                {majGrandeur, false, false},    {majFichier, false, false},
                                {majPagesActives, false, false}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.code);
    // Painting lowers the request for a drawing left by the case before; the line below makes sure
    // of it, or the next check would see an old flag.
    Peint();
    ASSERT_FALSE(f->MajGraphe);
    P().MajCornishAfaire = false;
    f->WMVexMaj(c.code, 0);
    EXPECT_EQ(P().MajCornishAfaire, c.paires);
    EXPECT_EQ(f->MajGraphe, c.graphe);
  }
  // a value edited: the next computation makes the pairs again
  (*P().ValeurVar[1])[0] *= 1.1;
  // The first notice marks the pairs, but does not ask for a drawing. The second does, and the
  // painting then finds the mark and makes the pairs again, the first of them with the rate raised
  // by 10 %.
  f->WMVexMaj(majValeur, 0);
  f->WMVexMaj(majPageCourante, 0);
  Peint();
  EXPECT_FALSE(P().MajCornishAfaire);
  EXPECT_NE(P().statK->Donnees[0], 2.5);
}

TEST_F(FenetreCornish, BadPages) {
  struct Cas {
    const char* nom;
    int lignes;
    bool dessinable;
    std::vector<std::string> erreurs;
  };
  const std::vector<Cas> cas = {
      {"one row", 1, false, {}},
      {"two rows, one estimate", 2, false, {}},
      {"more rows than the method takes", 2049, false, {std::string(MsgTropDeMesuresCornish)}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // A fresh fixture for each case, so that neither quantities nor recorded messages pass from
    // one to the next. The framework calls its own SetUp and TearDown only once around the whole
    // test.
    TearDown();
    SetUp();
    std::vector<double> S(c.lignes), v(c.lignes);
    for (int i = 0; i < c.lignes; ++i) {
      S[i] = 0.5 * (i + 1);
      v[i] = 8 * S[i] / (2.5 + S[i]);
    }
    Document(S, v);
    Ouvre();
    EXPECT_EQ(f->dessinable, c.dessinable);
    // Too few rows are no error and stay silent. Only the page above the limit gives a message.
    EXPECT_EQ(dialogues.erreurs, c.erreurs);
  }
  // equal ratios: set aside and counted
  TearDown();
  SetUp();
  Document(ref::CbParS, ref::CbParV);
  Ouvre();
  EXPECT_EQ(f->ecartees, ref::CbParEcartees);
  // The status line begins with the number of pairs set aside.
  EXPECT_EQ(f->Etat->text().toStdString(), "6" + std::string(MsgEstimationsEcartees));
}

TEST_F(FenetreCornish, OptionsDialogListsAndClickedLists) {
  Variable("t", "s");
  Variable("S", "mol");
  Variable("v", "mol/s");
  Page({{0, 1, 2, 3}, ref::CbExactS, ref::CbExactV});
  Page({{0, 1, 2, 3}, ref::CbExactS, ref::CbExactV});
  Courante(1);
  f = std::make_unique<TFcornish>(std::make_unique<THoteStatistiqueMemoire>());
  TCornishOptDlg& d = *f->OptDlg;
  d.SetVitesseConcentration("v", "S");
  EXPECT_EQ(d.ConcentrationListe->count(), 3);
  EXPECT_EQ(d.Concentration(), "S");
  EXPECT_EQ(d.Vitesse(), "v");
  // Names that are not in the lists fall back on a position: the first quantity for the
  // concentration and the second for the rate, here t and S.
  d.SetVitesseConcentration("absent", "inconnue");
  EXPECT_EQ(d.Concentration(), "t");
  EXPECT_EQ(d.Vitesse(), "S");
  for (bool clique : {false, true}) {
    for (int p = 1; p <= 2; ++p) ctx().page(p).MajCornishAfaire = false;
    dialogue = [clique](QDialog& dd) {
      auto& o = static_cast<TCornishOptDlg&>(dd);
      if (clique) {
        // Changing the current row from code does not emit itemClicked, so the signal is sent by
        // hand to stand for the user's click.
        o.VitesseListe->setCurrentRow(2);
        emit o.VitesseListe->itemClicked(o.VitesseListe->item(2));
      }
      dd.findChild<QPushButton*>("OKBtn")->click();
    };
    f->OptionsClick();
    // Page 2 is not the current page: its flag shows that a new choice marks other pages too,
    // while pressing OK without a click marks none.
    EXPECT_EQ(ctx().page(2).MajCornishAfaire, clique);
  }
  EXPECT_EQ(d.Vitesse(), "v");
}

TEST_F(FenetreCornish, HelpButtonsAskTheHostForTheirTopic) {
  Document(ref::CbExactS, ref::CbExactV);
  auto h = std::make_unique<THoteStatistiqueMemoire>();
  // The plain pointer is taken before the window receives ownership. It stays usable as long as
  // the window keeps its host. Ouvre is not used here because it makes a host of its own, which
  // the test could not read.
  THoteStatistiqueMemoire* hote = h.get();
  f = std::make_unique<TFcornish>(std::move(h));
  f->AideModeleBtn->click();
  f->OptDlg->AideBtn->click();
  EXPECT_EQ(hote->aides, (std::vector<int>{11, 11}));
}

TEST_F(FenetreCornish, ArrowsAndPageKeysMoveThePointerWithinTheGraph) {
  Document(ref::CbExactS, ref::CbExactV);
  Ouvre();
  TsourisGraphe s;
  s.x = 100;
  s.y = 100;
  // A mouse event first places the pointer, since the keys move it from its last position.
  f->outils->Souris(s);
  struct Cas {
    Qt::Key touche;
    QPoint attendu;
  };
  // The moves add up from (100, 100), each case starting where the previous one ended. Arrows step
  // by one pixel, and the page keys by ten along the horizontal axis.
  for (const Cas& c : {Cas{Qt::Key_Right, {101, 100}}, Cas{Qt::Key_Down, {101, 101}}, Cas{Qt::Key_Left, {100, 101}},
                       Cas{Qt::Key_Up, {100, 100}}, Cas{Qt::Key_PageUp, {90, 100}}, Cas{Qt::Key_PageDown, {100, 100}}}) {
    QTest::keyClick(f.get(), c.touche);
    EXPECT_EQ(f->outils->Pointeur(), c.attendu) << c.touche;
  }
  // never out of the graph's box
  s.x = 3;
  f->outils->Souris(s);
  // 3 - 10 would be -7, so the pointer stops at 0.
  QTest::keyClick(f.get(), Qt::Key_PageUp);
  EXPECT_EQ(f->outils->Pointeur(), QPoint(0, 100));
  s.x = f->PaintBox->width() - 5;
  f->outils->Souris(s);
  // Five pixels from the right edge, a step of ten would leave the box, so it stops on the last
  // column, width - 1.
  QTest::keyClick(f.get(), Qt::Key_PageDown);
  EXPECT_EQ(f->outils->Pointeur(), QPoint(f->PaintBox->width() - 1, 100));
}

TEST_F(FenetreCornish, HintOverTheSelectedEstimateFollowsTheRowOfTheSameIndex) {
  Document(ref::CbBruitS, ref::CbBruitV);
  Ouvre();
  f->CornishRG[2]->setChecked(true);
  Peint();
  int x, y;
  f->Graphe->WindowXY(P().statK->Donnees[2], P().statV->Donnees[2], 1, x, y);
  TsourisGraphe appui;
  appui.genre = TsourisGraphe::appui;
  appui.bouton = Qt::LeftButton;
  appui.x = x;
  appui.y = y;
  f->PaintBox->souris(appui);
  // The press may select another estimate whose point lies close by, so the index found is used
  // from here on and not 2.
  const int i = f->outils->IndexPointCourant;
  ASSERT_GE(i, 0);
  EXPECT_EQ(f->PaintBox->statusTip().toStdString(), HintPointActif.substr(1));
  // The index of the estimate is used as a row number. There are 66 estimates but only 12 rows, so
  // it has to be checked before the row is changed.
  ASSERT_LT(i, P().nmes());
  P().setPointActif(i, false);
  TsourisGraphe relache = appui;
  relache.genre = TsourisGraphe::relache;
  // The hint is read again on a press, so the button is released and pressed at the same place
  // after the row is made inactive.
  f->PaintBox->souris(relache);
  f->PaintBox->souris(appui);
  EXPECT_EQ(f->outils->IndexPointCourant, i);
  EXPECT_EQ(f->PaintBox->statusTip().toStdString(), HintPointInactif.substr(1));
  EXPECT_EQ(f->PaintBox->toolTip().toStdString(), HintPointInactif.substr(1));
}

TEST_F(FenetreCornish, DragFromOutsideTakesTheAnnotationMetOnTheWay) {
  Document(ref::CbBruitS, ref::CbBruitV);
  Ouvre();
  auto* d = new Tdessin(f->Graphe.get());
  d->isTexte = true;
  d->Texte = {"note"};
  d->SetUnPointInt(400, 200);
  f->Graphe->Dessins.Add(d);
  f->PaintBox->Invalide();
  // The frame of the annotation is read only after this painting, and the check that its left is
  // below its right makes sure there is something to grab.
  Peint();
  const Trect c = d->cadre;
  ASSERT_LT(c.Left, c.Right);
  TsourisGraphe s;
  s.genre = TsourisGraphe::appui;
  s.bouton = Qt::LeftButton;
  s.boutons = Qt::LeftButton;
  s.x = 5;
  s.y = 5;
  // The press falls outside the annotation, so nothing is held yet.
  f->PaintBox->souris(s);
  EXPECT_FALSE(f->outils->zoneActive);
  s.genre = TsourisGraphe::deplacement;
  // The button stays down while the pointer jumps to the middle of the frame. That movement, and
  // not a press on the text, is what takes hold of it.
  s.x = (c.Left + c.Right) / 2;
  s.y = (c.Top + c.Bottom) / 2;
  f->PaintBox->souris(s);
  EXPECT_TRUE(f->outils->zoneActive);
  EXPECT_EQ(f->PaintBox->cursor().shape(), Qt::SizeAllCursor);
  s.x += 40;
  f->PaintBox->souris(s);
  s.genre = TsourisGraphe::relache;
  f->PaintBox->souris(s);
  EXPECT_FALSE(f->outils->zoneActive);
  Peint();
  // c is a copy made before the drag, so it still holds the old position, while the frame of d is
  // the one after the 40-pixel move.
  EXPECT_NE(d->cadre.Left, c.Left);
}

// Printed to a PDF (read back with pdftotext, poppler-utils): the caption and the statistics table after the graph.
TEST_F(FenetreCornish, PrintingToPdf) {
  Document(ref::CbBruitS, ref::CbBruitV);
  Ouvre();
  // Row 1 is the median and column 1 is KM. The text is kept as displayed, to be searched for in
  // the printed page.
  const std::string cellule = Cellule(*f->StatGrid, 1, 1);
  ASSERT_FALSE(cellule.empty());
  QTemporaryDir temp;
  const QString pdf = temp.path() + "/cornish.pdf";
  // The two answers accept the graph and then the tables, in the order of the questions checked
  // below.
  ImprimeEnPdf(pdf, {true, true}, [this] { f->ImprimeBtn->click(); });
  ASSERT_EQ(dialogues.questions.size(), 2u);
  EXPECT_EQ(dialogues.questions[0], MsgImpressionGraphe);
  EXPECT_EQ(dialogues.questions[1], MsgImpressionTableaux);
  QProcess texte;
  // The last argument sends the text to standard output, where it is read without a second file.
  texte.start("pdftotext", {"-layout", pdf, "-"});
  ASSERT_TRUE(texte.waitForFinished(60000) && texte.exitCode() == 0) << "pdftotext (poppler-utils)";
  const std::string t = QString::fromUtf8(texte.readAll()).toStdString();
  EXPECT_NE(t.find("Cornish-Bowden"), std::string::npos) << t;
  // The value comes from the statistics table, so finding it shows that the table was printed and
  // not only the graph with its caption.
  EXPECT_NE(t.find(cellule), std::string::npos) << cellule;
}
