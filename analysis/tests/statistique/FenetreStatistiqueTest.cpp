// The statistics window: what it studies, its tables, the histogram and markers as drawn, the notices, the eraser,
// the options dialog and its document section.
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QToolButton>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTableWidget>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <deque>
#include <cmath>
#include <memory>

#include "../ref/RefStat.h"
#include "FenetreStat.h"
#include "calculstat/MessagesStatistique.h"
#include "fileio/FichierTexte.h"
#include "model/Dessin.h"
#include "platform/Impression.h"
#include "platform/TexteQt.h"
#include "model/GrapheVex.h"
#include "statistique/FenetreStatistique.h"
#include "statistique/HoteStatistique.h"
#include "statistique/OutilsStat.h"
#include "statistique/StatOptDlg.h"
#include "ui/PaintBoxGraphe.h"

namespace {

// The window is not created in SetUp: a test first fills the document, then calls Ouvre, so that
// the window finds its data when it opens.
class FenetreStatistique : public DocumentFenetreStat {
protected:
  std::unique_ptr<TFstatistique> f;
  // Borrowed pointer: the window owns the host, so this is valid only while f lives.
  THoteStatistiqueMemoire* hote = nullptr;

  // The window is destroyed before the base class resets the document, the settings and the
  // services it works with.
  void TearDown() override {
    f.reset();
    DocumentFenetreStat::TearDown();
  }
  // The host's address is taken before the move, because h is null afterwards. The box is painted
  // before returning, so tests can read tables and pixels at once.
  TFstatistique& Ouvre(int largeur = 1000, int hauteur = 640) {
    auto h = std::make_unique<THoteStatistiqueMemoire>();
    hote = h.get();
    f = std::make_unique<TFstatistique>(std::move(h));
    f->resize(largeur, hauteur);
    f->show();
    Peint();
    return *f;
  }
  // Each round delivers the queued events and then forces an immediate paint; the last call
  // handles what the final paint may have posted. The test of f lets it run without a window.
  void Peint() {
    for (int k = 0; k < 3; ++k) {
      QApplication::processEvents();
      if (f) f->PaintBox->repaint();
    }
    QApplication::processEvents();
  }
  // Options changed as the dialog's OK would, then the window recomputes.
  void Options(const std::function<void(TStatOptDlg&)>& regle) {
    // The base fixture runs this from a zero timer once the dialog's event loop turns, so
    // OptionsClick can wait on the dialog and still be answered. The cast holds only for the
    // options dialog, which is why the handler is in place just for this call; once it is null, a
    // later dialog is rejected.
    dialogue = [regle](QDialog& d) {
      regle(static_cast<TStatOptDlg&>(d));
      d.findChild<QPushButton*>("OKBtn")->click();
    };
    f->OptionsClick();
    dialogue = nullptr;
    Peint();
  }
  TgrapheVex& G() { return *f->Graphe; }
  QImage Image() { return f->PaintBox->image(); }
  std::vector<std::string> Colonne(const QTableWidget& t, int c) {
    std::vector<std::string> v;
    for (int i = 0; i < t.rowCount(); ++i) v.push_back(Cellule(t, i, c));
    return v;
  }
  // One variable in metres on one page, which becomes page 1 and is made current; the tests that
  // use it count on 30 values.
  void Longueurs() {
    Variable("L", "m");
    Page({ref::Longueurs});
    Courante(1);
  }
};

}  // namespace

TEST_F(FenetreStatistique, ThirtyLengthsWithTheirMarkersAndGauss) {
  Longueurs();
  Ouvre();
  ASSERT_TRUE(f->dessinable);
  EXPECT_EQ(f->windowTitle().toStdString(), "Statistique : L");
  // Ten rows without a target. Ticking the target adds four, hence the 14 below; the other markers
  // add none.
  ASSERT_EQ(f->StatGrid->rowCount(), 10);
  EXPECT_EQ(Cellule(*f->StatGrid, 0, 0), "Taille ");
  EXPECT_EQ(Cellule(*f->StatGrid, 0, 1), "30");
  EXPECT_EQ(Cellule(*f->StatGrid, 9, 0), "CV");
  EXPECT_EQ(Entete(*f->DistGrid, 0), "Mini (m)");
  Options([](TStatOptDlg& d) {
    d.MoyenneCB->setChecked(true);
    d.MedianeCB->setChecked(true);
    d.GaussCB->setChecked(true);
    d.t95CB->setChecked(true);
    d.int2SigmaCB->setChecked(true);
    d.CibleCB->setChecked(true);
    d.EditCible->setText("12.5");
  });
  ASSERT_TRUE(f->dessinable);
  EXPECT_EQ(f->StatGrid->rowCount(), 14);
  // Row 10 is the first of the rows added by the target, and 12.5 is shown with two decimals.
  EXPECT_EQ(Cellule(*f->StatGrid, 10, 1), "12.50");
  const TcalculStatistique& s = *f->choix.statCourante;
  EXPECT_NEAR(s.Moyenne, ref::LongMoyenne, 1e-12);
  // the mean's blue line and the target's green line, drawn from 0 up at their abscissas
  const QImage im = Image();
  int x, y, x0, y0;
  // WindowXY turns data values into pixels. Pixel rows grow downwards, so the foot y0 is larger
  // than the top y, and stopping at y0 - 2 leaves out the axis line. With y0 = 500 and y = 200,
  // more than 100 blue pixels are needed in the column, so a line with gaps still passes.
  G().WindowXY(s.Moyenne, 0, 1, x0, y0);
  G().WindowXY(s.Moyenne, s.maxDist, 1, x, y);
  EXPECT_GT(Encre(im, x0, y, y0 - 2, QColor(0, 0, 255)), (y0 - y) / 3);
  G().WindowXY(12.5, 0, 1, x0, y0);
  // Here y is still the top computed for the mean's line, since only x0 and y0 were refreshed for
  // the target.
  EXPECT_GT(Encre(im, x0, y, y0 - 2, QColor(0, 128, 0)), (y0 - y) / 3);
  // the Gauss curve is the third curve: values, bars, then it
  bool gauss = false;
  // The curve is recognised by its 61 points, so a change in how finely it is sampled must be
  // carried over here.
  for (int i = 0; i < G().courbes.Count(); ++i)
    if (G().courbes[i]->valX && G().courbes[i]->valX->size() == 61) gauss = true;
  EXPECT_TRUE(gauss);
  Sauve(*f, "statistique_longueurs");
  // the characteristics table as rich text: its title, then its rows
  f->CopierTableauClick();
  const QString texte = QGuiApplication::clipboard()->text();
  EXPECT_TRUE(texte.contains(qs(std::string(MsgCaracteristique) + "L"))) << texte.toStdString();
  EXPECT_TRUE(texte.contains("Taille \t30")) << texte.toStdString();
}

TEST_F(FenetreStatistique, TooFewValuesSayNotEnoughData) {
  Variable("x");
  Page({{1.0, 2.0}});
  Ouvre();
  EXPECT_FALSE(f->dessinable);
  // the text at the centre of the box: ink there, none at the corners
  const QImage im = Image();
  // Ink is summed over 120 columns around the centre, in a band 19 rows high, so the exact
  // position of the letters does not matter.
  int encre = 0;
  for (int xx = im.width() / 2 - 60; xx < im.width() / 2 + 60; ++xx)
    encre += Encre(im, xx, im.height() / 2 - 14, im.height() / 2 + 4, QColor(0, 0, 0));
  EXPECT_GT(encre, 20);
  Sauve(*f->PaintBox, "statistique_pas_assez");
}

// The second variable is taken as the counts of the first: the studied name is x, while quantity
// 1, n, becomes the frequency. The distribution table then shows the four counts as they were
// entered, without grouping.
TEST_F(FenetreStatistique, ValuesAndCountsTableIsRecognised) {
  Variable("x");
  Variable("n");
  Page({{1.5, 2.5, 3.5, 4.5}, {4, 7, 2, 1}});
  Ouvre();
  EXPECT_EQ(f->choix.classe, csEffectifDonne);
  EXPECT_EQ(f->OptDlg->Classe(), 3);
  EXPECT_EQ(f->choix.NomStat, "x");
  EXPECT_EQ(f->FrequenceGr, grandeur(1));
  EXPECT_EQ(Cellule(*f->StatGrid, 0, 0), "");
  EXPECT_EQ(Entete(*f->DistGrid, 0), "Valeur ");
  EXPECT_EQ(Colonne(*f->DistGrid, 1), (std::vector<std::string>{"4", "7", "2", "1"}));
}

// Starting at 0.5 with a width of 1 puts each integer in the middle of its class. The values 1, 2,
// 2, 3, 3, 3, 5, 5 give 1, 2, 3, 0, 2: the empty class for 4 keeps its row.
TEST_F(FenetreStatistique, IntegerDataInClassesOneWide) {
  Variable("k");
  Page({{1, 2, 2, 3, 3, 3, 5, 5}});
  Ouvre();
  Options([](TStatOptDlg& d) {
    d.SetClasse(2);
    d.EditAmplitude->setText("1");
    d.EditDebut->setText("0.5");
  });
  EXPECT_EQ(Entete(*f->DistGrid, 0), "Valeur ");
  EXPECT_EQ(Entete(*f->DistGrid, 1), "Taille ");
  EXPECT_TRUE(f->DistGrid->isColumnHidden(2));
  EXPECT_EQ(Colonne(*f->DistGrid, 1), (std::vector<std::string>{"1", "2", "3", "0", "2"}));
  // typed options that cannot be read keep the old value
  Options([](TStatOptDlg& d) {
    d.SetClasse(2);
    d.EditAmplitude->setText("abc");
  });
  // The width is still the 1 typed in the previous call, as "abc" does not replace it.
  EXPECT_EQ(f->choix.statCourante->EcartDist, 1);
}

// Unticking does more than hide the marker: the target itself becomes NaN, the four rows go, and
// no drawing may keep a text naming it.
TEST_F(FenetreStatistique, TargetUncheckedBecomesUndefined) {
  Longueurs();
  Ouvre();
  Options([](TStatOptDlg& d) {
    d.CibleCB->setChecked(true);
    d.EditCible->setText("12.5");
  });
  EXPECT_EQ(f->StatGrid->rowCount(), 14);
  Options([](TStatOptDlg& d) { d.CibleCB->setChecked(false); });
  EXPECT_TRUE(std::isnan(f->choix.statCourante->Cible));
  EXPECT_EQ(f->StatGrid->rowCount(), 10);
  for (int i = 0; i < G().Dessins.Count(); ++i)
    for (const std::string& t : G().Dessins[i]->Texte) EXPECT_EQ(t.find("Cible"), std::string::npos);
}

TEST_F(FenetreStatistique, SuperposedActivePagesTakeThePageColours) {
  Variable("x");
  for (int p = 0; p < 5; ++p) Page({{1.0 + p, 2.0 + p, 2.5 + p, 3.0 + p, 4.0 + p}});
  ctx().page(2).Active = false;
  ctx().page(4).Active = false;
  Courante(1);
  Ouvre();
  // A parameter above 1 turns superposition on and 1 turns it off, which is why the second notice
  // leaves a single set of bars.
  f->WMVexMaj(majPagesActives, 3);
  Peint();
  std::vector<TColor> barres;
  for (int i = 0; i < G().courbes.Count(); ++i)
    if (G().courbes[i]->trace.contient(trStat)) barres.push_back(G().courbes[i]->Couleur);
  const auto& c = reglagesGraphe().couleurPages;
  // Colours follow the rank among the active pages, not the page number: pages 1, 3 and 5 take
  // colours 1, 2 and 3.
  EXPECT_EQ(barres, (std::vector<TColor>{c[1], c[2], c[3]}));
  Sauve(*f->PaintBox, "statistique_superposition");
  f->WMVexMaj(majPagesActives, 1);
  Peint();
  barres.clear();
  for (int i = 0; i < G().courbes.Count(); ++i)
    if (G().courbes[i]->trace.contient(trStat)) barres.push_back(G().courbes[i]->Couleur);
  EXPECT_EQ(barres.size(), 1u);
}

// A constant has one value per page, so the sample is made across pages. The window must switch to
// the global statistics and count 5, the number of pages, and not 3, the number of rows in each.
TEST_F(FenetreStatistique, ConstantOverFivePages) {
  Variable("x");
  const TcodeGrandeur k = AjouteGrandeurExp("g", Constante);
  MajListesGrandeurs();
  const double valeurs[] = {9.81, 9.79, 9.83, 9.80, 9.82};
  for (int p = 0; p < 5; ++p) {
    Page({{1, 2, 3}});
    // Pages are numbered from 1, hence p + 1.
    ctx().page(p + 1).ValeurConst[k] = valeurs[p];
  }
  Courante(3);
  Ouvre();
  Options([](TStatOptDlg& d) {
    const auto l = d.ListeGr->findItems("g", Qt::MatchExactly);
    // Inside a lambda a failed ASSERT leaves only the lambda; the dialog's OK is still clicked and
    // the test goes on.
    ASSERT_EQ(l.size(), 1);
    d.ListeGr->setCurrentItem(l.first());
  });
  EXPECT_EQ(f->choix.statCourante, &f->choix.StatGlb);
  EXPECT_EQ(Cellule(*f->StatGrid, 0, 1), "5");
}

// Each notice is judged by whether it leaves gmXY pending in the graph. majGrandeur appears twice
// because its effect depends on state: it recalculates after majRaz has announced a document being
// read, and does nothing otherwise.
TEST_F(FenetreStatistique, ChangeNotices) {
  Longueurs();
  Ouvre();
  struct Cas {
    int code;
    intptr_t parametre;
    bool avantLecture;  // code 7 first: a document is being read
    bool recalcul;
  };
  const std::vector<Cas> cas = {
      {majGrandeur, 0, true, true},  {majGrandeur, 0, false, false}, {majValeur, 0, false, true},
      {majFichier, 0, false, true},  {majPageCourante, 0, false, true}, {majRaz, 0, false, false},
      {majUniteVariab, 0, false, false}, {majPagesActives, 0, false, true}, {majPagesActives, 1, false, true},
      {majPagesActives, 3, false, true}, {majTri, 0, false, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.code);
    // Painting uses up the recalculation left by the previous case; without it gmXY could still be
    // set and a notice that does nothing would seem to act.
    Peint();
    ASSERT_TRUE(G().modif.vide());
    if (c.avantLecture) f->WMVexMaj(majRaz, 0);
    f->WMVexMaj(c.code, c.parametre);
    EXPECT_EQ(G().modif.contient(gmXY), c.recalcul);
    // Parameter 0 is left out, as it is not checked for a change of superposition; 1 must give
    // false and 3 true.
    if (c.code == majPagesActives && c.parametre != 0) {
      EXPECT_EQ(f->superposition, c.parametre > 1);
    }
    if (c.code == majRaz) {
      EXPECT_TRUE(f->choix.NomStat.empty());
      EXPECT_TRUE(f->majFichierEnCours);
      // Ends the reading state that majRaz opened, so that the cases after it start with the flag
      // down.
      f->WMVexMaj(majGrandeur, 0);
    }
    if (c.avantLecture) {
      EXPECT_FALSE(f->majFichierEnCours);
    }
  }
  const int avant = f->reconstructions;
  f->WMVexMaj(majValeur, 0);
  Peint();
  // Peint paints several times, yet one notice must cost exactly one rebuild.
  EXPECT_EQ(f->reconstructions, avant + 1);
}

TEST_F(FenetreStatistique, EraserTakesValuesOutOfTheStatisticsOnly) {
  Longueurs();
  Ouvre();
  TcalculStatistique& s = *f->choix.statCourante;
  // the three smallest values (the second and third equal), then a gap
  const double premiere = s.Donnees[0];
  int x1, x2, y0, y;
  // The left edge lies just before the smallest value and the right edge halfway between the third
  // and the fourth. The second and third values are equal, so an edge has to fall in a real gap
  // for exactly three values to be caught.
  G().WindowXY(premiere - 0.01, 0, 1, x1, y0);
  G().WindowXY((s.Donnees[2] + s.Donnees[3]) / 2, 0, 1, x2, y);
  // a zone above the line of the values removes nothing
  f->EffaceZone(x1, x2, y0 - 60, y0 - 20);
  // The refused zone must produce its message and leave all 30 values in place.
  EXPECT_EQ(dialogues.erreurs, (std::vector<std::string>{std::string(MsgSelectionAxe)}));
  EXPECT_EQ(s.Nbre(), 30);
  // the eraser tool over them, the question answered yes
  f->GommeBtn->setChecked(true);
  EXPECT_EQ(f->outils->CurseurStat, crsEfface);
  EXPECT_TRUE(f->PaintBox->testAttribute(Qt::WA_SetCursor));
  // On release the button that caused the event is still named, while the set of buttons held is
  // already empty, as in Qt's own mouse events.
  auto souris = [this](TsourisGraphe::Genre g, int x, int yy) {
    TsourisGraphe e;
    e.genre = g;
    e.x = x;
    e.y = yy;
    e.bouton = Qt::LeftButton;
    e.boutons = g == TsourisGraphe::relache ? Qt::NoButton : Qt::LeftButton;
    f->PaintBox->souris(e);
  };
  // The drag runs from 10 pixels above the axis to 10 below it, so it crosses the line of the
  // values, unlike the zone refused above.
  souris(TsourisGraphe::appui, x1, y0 - 10);
  souris(TsourisGraphe::deplacement, x2, y0 + 10);
  souris(TsourisGraphe::relache, x2, y0 + 10);
  EXPECT_EQ(dialogues.questions.back(), MsgSuppressionDonnees);
  Peint();
  EXPECT_EQ(f->choix.statCourante->Ntotal(), 27);
  EXPECT_EQ(Cellule(*f->StatGrid, 0, 1), "27");
  // The page keeps its first value and its 30 rows: only the statistics' own data lost the three
  // values. That is also why a majValeur notice, which recalculates from the page, restores them.
  EXPECT_EQ((*ctx().page(1).ValeurVar[0])[0], ref::Longueurs[0]);
  EXPECT_EQ(ctx().page(1).nmes(), 30);
  // a change of values brings them back
  f->WMVexMaj(majValeur, 0);
  Peint();
  EXPECT_EQ(Cellule(*f->StatGrid, 0, 1), "30");
}

TEST_F(FenetreStatistique, LawsOfferedForSmallCountsOnly) {
  Variable("n");
  Page({ref::Comptages});
  Ouvre();
  EXPECT_TRUE(f->PoissonPermis_);
  Options([](TStatOptDlg& d) {
    EXPECT_TRUE(d.PoissonCB->isVisibleTo(&d));
    d.PoissonCB->setChecked(true);
    d.BinomialeCB->setChecked(true);
  });
  // The law curves are picked out as those that are not experimental and carry model index 1; one
  // is expected for each box ticked.
  int lois = 0;
  for (int i = 0; i < G().courbes.Count(); ++i)
    if (!G().courbes[i]->CourbeExp && G().courbes[i]->IndexModele == 1) ++lois;
  EXPECT_EQ(lois, 2);
  EXPECT_EQ(G().monde[0].minDefaut, 0);
  Sauve(*f, "statistique_lois");
  // a value off the integers: the options hidden and unticked
  (*ctx().page(1).ValeurVar[0])[3] = 4.2;
  f->WMVexMaj(majValeur, 0);
  Peint();
  EXPECT_FALSE(f->PoissonPermis_);
  Options([](TStatOptDlg& d) {
    // The box was ticked earlier in this test, so hiding it must also clear it; otherwise the law
    // would stay chosen with no way to untick it.
    EXPECT_FALSE(d.PoissonCB->isVisibleTo(&d));
    EXPECT_FALSE(d.PoissonCB->isChecked());
  });
}

TEST_F(FenetreStatistique, DocumentSection) {
  Longueurs();
  Ouvre();
  f->OptDlg->GaussCB->setChecked(true);
  f->OptDlg->SetClasse(2);
  struct Cas {
    int disposition;
    int lignes;
  };
  // Disposition 4 gives six lines more than disposition 0, the size of a FENETRE list such as the
  // one read below: a header and five numbers.
  for (const Cas& c : {Cas{4, 16}, Cas{0, 10}}) {
    hote->disposition = c.disposition;
    TFichierTexte e;
    e.OuvreEcritureMemoire();
    f->EcritConfig(e);
    const std::string texte = e.PrendTexte();
    EXPECT_EQ(static_cast<int>(std::count(texte.begin(), texte.end(), '\n')), c.lignes);
    EXPECT_EQ(texte.substr(0, 12), "&1 X\r\nL\r\n&1 ");
  }
  // read back: options, class mode out of range ignored, place given to the host
  TFichierTexte l;
  // Under OPTIONS, 0 unticks Gauss, 1 ticks the distribution, and 9 is no valid class mode, so the
  // mode 2 set above remains.
  l.OuvreTexte("&1 X\r\nL\r\n&3 OPTIONS\r\n0\r\n1\r\n9\r\n&5 FENETRE\r\n0\r\n5\r\n6\r\n300\r\n200\r\nfin\r\n");
  std::string ligne;
  // LitConfig expects the section's first header to be the current line already. On return the
  // current line is the first one that is not its own, here "fin", ready for the next reader.
  l.LitLigne(ligne);
  f->LitConfig(l);
  EXPECT_EQ(l.LigneLue, "fin");
  EXPECT_FALSE(f->OptDlg->GaussCB->isChecked());
  EXPECT_TRUE(f->OptDlg->DistributionCB->isChecked());
  EXPECT_EQ(f->OptDlg->Classe(), 2);
  ASSERT_EQ(hote->places.size(), 1u);
  EXPECT_EQ(hote->places[0], (std::array<int, 5>{0, 5, 6, 300, 200}));
  // Reading a section leaves the flag raised; in the notices test it is a later majGrandeur that
  // lowers it.
  EXPECT_TRUE(f->majFichierEnCours);
}

TEST_F(FenetreStatistique, PictureFormats) {
  Longueurs();
  Ouvre();
  QDir().mkpath("png");
  // An unsupported extension is refused with a message naming it.
  EXPECT_FALSE(f->Enregistre("png/stat.eps"));
  ASSERT_EQ(dialogues.erreurs.size(), 1u);
  EXPECT_NE(dialogues.erreurs[0].find(".eps"), std::string::npos);
  EXPECT_TRUE(f->Enregistre("png/stat_enregistre.png"));
  EXPECT_FALSE(QImage("png/stat_enregistre.png").isNull());
  // No folder can be created under /proc, even by root, so this save fails whatever account runs
  // the tests.
  EXPECT_FALSE(f->Enregistre("/proc/interdit/stat.png"));
  QApplication::processEvents();
  EXPECT_EQ(dialogues.erreurs.size(), 2u);
}

// The host records the help numbers in the order asked: the window's first, then the one from the
// options dialog, whose button works without the dialog being open.
TEST_F(FenetreStatistique, HelpOfTheWindowAndOfItsOptions) {
  Longueurs();
  Ouvre();
  QTest::keyClick(f.get(), Qt::Key_F1);
  f->OptDlg->AideBtn->click();
  EXPECT_EQ(hote->aides, (std::vector<int>{27, 56}));
}

TEST_F(FenetreStatistique, ScaleEditsTakeNumberKeysOnly) {
  Longueurs();
  Ouvre();
  // Set after the window is open, so the separator has to be looked up when a key is typed and not
  // remembered from creation.
  reglages().SeparateurDecimal = ',';
  f->EchelleBtn->click();
  QLineEdit* e = f->miniXedit;
  e->clear();
  e->setFocus();
  // letters refused, both separators typed as the user's, exponent and sign kept
  QTest::keyClicks(e, "1a.5zE-3,2");
  // The filter works key by key: a and z are dropped and the point becomes a comma. It does not
  // check that the whole is a number, as the second comma shows.
  EXPECT_EQ(e->text().toStdString(), "1,5E-3,2");
}

TEST_F(FenetreStatistique, TextToolDragsItsRecallLineThenTheCursorShowsTheAnnotation) {
  Longueurs();
  Ouvre();
  const int avant = G().Dessins.Count();
  auto souris = [this](TsourisGraphe::Genre genre, int x, int y, Qt::MouseButtons boutons) {
    TsourisGraphe s;
    s.genre = genre;
    s.x = x;
    s.y = y;
    // A move is caused by no button, so the held button is passed separately in boutons; that is
    // what tells a drag from the plain hover at the end.
    s.bouton = genre == TsourisGraphe::deplacement ? Qt::NoButton : Qt::LeftButton;
    s.boutons = boutons;
    f->PaintBox->souris(s);
  };
  f->TexteBtn->click();
  souris(TsourisGraphe::appui, 200, 150, Qt::LeftButton);
  souris(TsourisGraphe::deplacement, 300, 100, Qt::LeftButton);
  EXPECT_EQ(f->outils->Rappel(), QLine(200, 150, 300, 100));
  // Must be in place before the release, because the release opens the annotation's dialog.
  dialogue = [](QDialog& d) {
    if (auto* ok = d.findChild<QPushButton*>("OKBtn")) ok->click();
    else d.accept();
  };
  souris(TsourisGraphe::relache, 300, 100, Qt::NoButton);
  dialogue = nullptr;
  EXPECT_TRUE(f->outils->Rappel().isNull());
  EXPECT_EQ(f->outils->CurseurStat, crsSelect);
  ASSERT_EQ(G().Dessins.Count(), avant + 1);
  // The new annotation is appended, so the old count is its index.
  Tdessin& d = *G().Dessins[avant];
  EXPECT_TRUE(d.isTexte);
  EXPECT_TRUE(d.avecLigneRappel);
  // The first point is where the button was pressed and the second where it was released, the two
  // ends of the recall line.
  EXPECT_EQ(std::make_pair(d.x1i, d.y1i), std::make_pair(200, 150));
  EXPECT_EQ(std::make_pair(d.x2i, d.y2i), std::make_pair(300, 100));
  // The text is changed behind the window's back, so the box is invalidated and painted again
  // before the frame is read for the hover test.
  d.Texte = {"note"};
  f->PaintBox->Invalide();
  Peint();
  // over the annotation without a button: the four-way cursor; elsewhere the default one
  const Trect c = d.cadre;
  souris(TsourisGraphe::deplacement, (c.Left + c.Right) / 2, (c.Top + c.Bottom) / 2, Qt::NoButton);
  EXPECT_EQ(G().DessinCourant, &d);
  EXPECT_EQ(f->PaintBox->cursor().shape(), Qt::SizeAllCursor);
  souris(TsourisGraphe::deplacement, 5, f->PaintBox->height() - 5, Qt::NoButton);
  EXPECT_EQ(G().DessinCourant, nullptr);
  EXPECT_EQ(f->PaintBox->cursor().shape(), Qt::ArrowCursor);
}

// Printed to a PDF (read back with pdftotext and pdfinfo, poppler-utils): the graph in portrait, then on a second
// "Yes" the caption line and both tables.
TEST_F(FenetreStatistique, PrintingToPdf) {
  Longueurs();
  Ouvre();
  QTemporaryDir temp;
  // Taken from the grid before printing; finding it in the PDF's text later proves that the tables
  // were printed.
  const std::string moyenne = Cellule(*f->StatGrid, 1, 1);
  ASSERT_FALSE(moyenne.empty());
  struct Cas {
    std::deque<bool> reponses;
    bool imprime, tableaux;
  } cas[] = {{{true, true}, true, true}, {{true, false}, true, false}, {{false}, false, false}};
  int k = 0;
  for (const Cas& c : cas) {
    // A separate file for each case, so that the existence test cannot be answered by an earlier
    // print.
    const QString pdf = temp.path() + QString("/impression%1.pdf").arg(k++);
    ImprimeEnPdf(pdf, c.reponses, [this] { f->ImprimeClick(); });
    // A "no" to the first question must end the dialogue there: with {false} one question is
    // asked, and no file may appear.
    EXPECT_EQ(dialogues.questions.size(), c.reponses.size());
    EXPECT_EQ(dialogues.questions.front(), MsgImpressionGraphe);
    // The printing canvas must be withdrawn afterwards, including when the user declined.
    EXPECT_EQ(CanevasImpression(), nullptr);
    ASSERT_EQ(QFileInfo::exists(pdf), c.imprime);
    if (!c.imprime) continue;
    EXPECT_EQ(dialogues.questions.back(), MsgImpressionTableaux);
    QProcess texte, info;
    texte.start("pdftotext", {"-layout", pdf, "-"});
    info.start("pdfinfo", {pdf});
    ASSERT_TRUE(texte.waitForFinished(60000) && texte.exitCode() == 0) << "pdftotext (poppler-utils)";
    ASSERT_TRUE(info.waitForFinished(60000) && info.exitCode() == 0) << "pdfinfo (poppler-utils)";
    const std::string t = QString::fromUtf8(texte.readAll()).toStdString();
    const std::string i = QString::fromUtf8(info.readAll()).toStdString();
    const size_t taille = i.find("Page size:");
    ASSERT_NE(taille, std::string::npos);
    double l = 0, h = 0;
    ASSERT_EQ(std::sscanf(i.c_str() + taille, "Page size: %lf x %lf", &l, &h), 2);
    EXPECT_LT(l, h) << "portrait";
    EXPECT_EQ(t.find(std::string(MsgCaptionStatistique) + f->windowTitle().toStdString()) != std::string::npos,
              c.tableaux)
        << t;
    EXPECT_EQ(t.find(moyenne) != std::string::npos, c.tableaux) << moyenne;
  }
}

// The LaTeX picture: the tikz lines in the document's list, one data file per curve beside the .tex file.
TEST_F(FenetreStatistique, LatexExport) {
  Longueurs();
  Ouvre();
  QTemporaryDir temp;
  // The list belongs to the document and export adds to it, so it is emptied to leave only this
  // picture's lines.
  ctx().LignesLatex.clear();
  ASSERT_TRUE(f->VersLatex(temp.path().toStdString() + "/rapport.tex"));
  const auto& L = ctx().LignesLatex;
  auto contient = [&L](const std::string& morceau) {
    return std::any_of(L.begin(), L.end(), [&](const std::string& l) { return l.find(morceau) != std::string::npos; });
  };
  EXPECT_TRUE(contient("\\begin{tikzpicture}"));
  // Data files take the .tex file's base name followed by S and a number: rapport.tex gives
  // rapportS0.txt in the same folder.
  EXPECT_TRUE(contient("file {rapportS0.txt}"));
  EXPECT_TRUE(contient("\\end{tikzpicture}"));
  QFile donnees(temp.path() + "/rapportS0.txt");
  ASSERT_TRUE(donnees.open(QIODevice::ReadOnly));
  EXPECT_GT(donnees.readAll().count('\n'), 3);
  // a folder that cannot be written: refused
  EXPECT_FALSE(f->VersLatex("/proc/interdit/rapport.tex"));
}
