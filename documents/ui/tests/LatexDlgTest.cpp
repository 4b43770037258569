// The LaTeX export dialog: the report's parts and their order, the pages chosen, its visibility rules, the file
// dialog, and a report that cannot be built or written leaving the old file as it was.
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include "Rapports.h"
#include "documents/ui/LatexDlg.h"
#include "text/TexteLatex.h"

using namespace rapports;

namespace {
class LatexDlg : public Fixture {
protected:
  std::string tex = dossier / "rapport.tex";
  // Clicks "&Enregistrer" and answers the file dialog with nom (empty: cancel).
  void Enregistre(TLatexDlg& d, const std::string& nom) {
    // The sink must be in place before the click that opens the file dialog. It copies nom, and
    // its ASSERT_NE leaves only the lambda, not the test.
    DefinitPuitsDialogues([nom](QDialog& boite) {
      auto* f = qobject_cast<QFileDialog*>(&boite);
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(f->defaultSuffix(), "tex");
      EXPECT_EQ(f->nameFilters(), QStringList{"Fichier TeX (*.tex)"});
      QTimer::singleShot(0, f, [f, nom] {
        if (nom.empty()) {
          f->reject();
        } else {
          f->selectFile(QString::fromStdString(nom));
          // QFileDialog declares accept() protected while QDialog has it public; the cast makes
          // the call legal, and being virtual it still runs the file dialog's own version.
          static_cast<QDialog*>(f)->accept();
        }
      });
    });
    QTest::mouseClick(d.SaveBtn, Qt::LeftButton);
    // The click has run the whole save by now, so the sink can go before the next dialog appears.
    DefinitPuitsDialogues(nullptr);
  }
};
}  // namespace

TEST_F(LatexDlg, ExpressionsSeules) {
  Document(1);
  textes.SetMemoGrandeurs({"'mouvement T_ext à 10 $", "v=x/t", "x'=2*t", "z=3", "w=", "2*3"});
  TLatexDlg d;
  // With the graph and model boxes off, what is left to write is the expressions and the
  // descriptions, which keeps the expected report short.
  d.GrapheVariabCB->setChecked(false);
  d.ModeleVariabCB->setChecked(false);
  d.show();
  QApplication::processEvents();
  EXPECT_FALSE(d.PanelPages->isVisible()) << "one page";
  Enregistre(d, tex);
  EXPECT_FALSE(d.isVisible());
  const std::string s = TDossierTemp::Lit(tex);
  std::string manquant;
  // the comment escaped, v's formula, x' defines x (experimental: its line), z unknown and w empty give nothing,
  // the bare expression its formula and its value, then the descriptions
  EXPECT_TRUE(DansLOrdre(s,
                         {"\\documentclass", "\\title{}", "\\author{Mme Durand}", "\\begin{document}",
                          "mouvement T\\_ext à 10 \\$", "\\[ v=", "\\[ ", "6", "\\begin{itemize}",
                          "\\item x : position du mobile", "\\end{itemize}", "\\end{document}"},
                         &manquant))
      << manquant << "\n" << s;
  // The ordered search above says nothing of unwanted text between its pieces, so what must be
  // absent is looked for separately: a date, the unknown z, page headings and a drawing.
  EXPECT_EQ(s.find("\\date"), std::string::npos);
  EXPECT_EQ(s.find("z="), std::string::npos);
  EXPECT_EQ(s.find("\\paragraph"), std::string::npos);
  EXPECT_EQ(s.find("tikzpicture"), std::string::npos);
}

TEST_F(LatexDlg, PagesChoisies) {
  Document();
  // The OR adds bit 8 and keeps the other permissions as they were.
  reglages().modulesPermis |= 1u << 8;
  // The expected constants go through TexteVersLatex because the report holds the escaped form,
  // not the text shown on screen.
  const std::string m2 = TexteVersLatex(ConstanteAffichee(2)), m5 = TexteVersLatex(ConstanteAffichee(5));
  TLatexDlg d;
  d.TableauVariabCB->setChecked(true);
  d.DateCB->setChecked(true);
  d.show();
  QApplication::processEvents();
  d.EnteteEdit->setText("TP 3 : chute {libre}");
  ASSERT_TRUE(d.PanelPages->isVisible());
  EXPECT_FALSE(d.PagesBtn->isVisible());
  QTest::mouseClick(d.ChoixPagesRB, Qt::LeftButton);
  ASSERT_TRUE(d.PagesBtn->isVisible());
  QTest::mouseClick(d.PagesBtn, Qt::LeftButton);
  ASSERT_EQ(choixPagesParDefaut().demandes.size(), 1u);
  // The page chooser records each request. The legend and appelPrint tell an export from a print
  // job, whose test expects true here.
  EXPECT_EQ(choixPagesParDefaut().demandes[0].legende, "Choix des pages à sauver");
  EXPECT_FALSE(choixPagesParDefaut().demandes[0].appelPrint);
  Enregistre(d, tex);
  EXPECT_TRUE(boites.erreurs.empty());
  const std::string s = TDossierTemp::Lit(tex);
  std::string manquant;
  // Each chosen page first gives its heading and its table, where page 2 holds 200 & 201 and page
  // 5 holds 500 & 501. The model text comes once, then each page's graph with its result, so the
  // page headings appear a second time.
  EXPECT_TRUE(DansLOrdre(s,
                         {"\\title{TP 3 : chute \\{libre\\}}",
                          "\\date{" + QDate::currentDate().toString("dd/MM/yyyy").toStdString() + "}",
                          "\\paragraph{N\\degres2 essai 2}", m2, "200 & 201\\\\", "\\paragraph{N\\degres3 essai 3}", "300 & 301",
                          "\\paragraph{N\\degres5 essai 5}", m5, "500 & 501", "\\paragraph{Modélisation}", "modèle de chute",
                          "GRAPHE page 2", "\\paragraph{N\\degres2 essai 2}", "résultat 2", "GRAPHE page 3", "résultat 3",
                          "GRAPHE page 5", "résultat 5", "\\end{document}"},
                         &manquant))
      << manquant << "\n" << s;
  EXPECT_EQ(s.find("essai 4"), std::string::npos);
  // Page 4 is not among the chosen pages 2, 3 and 5, so finding it current proves that it was
  // given back. The three pages plus that return make the four redraws expected as a minimum
  // below.
  EXPECT_EQ(ctx().pageCourante, 4);
  EXPECT_EQ(valeurs.pagesVues, (std::vector<TCodePage>{2, 3, 5}));
  EXPECT_EQ(graphe.pagesLatex, (std::vector<TCodePage>{2, 3, 5}));
  EXPECT_GE(graphe.redessins, 4);
}

TEST_F(LatexDlg, Visibilite) {
  Document();
  // The first four flags are what the graph window reports; the last three are the visibility
  // expected of the page panel, the model box and the equivalences box.
  struct Cas {
    const char* nom;
    bool superpose, modele, panneau, equivalences;
    bool pages, modeleVisible, tangente;
  };
  const Cas cas[] = {{"ordinaire", false, true, false, false, true, true, false},
                     {"superposé", true, false, true, true, false, true, true},
                     {"sans modèle", false, false, false, false, true, false, false}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    graphe.superpose = c.superpose;
    graphe.modele = c.modele;
    graphe.panneau = c.panneau;
    graphe.equivalences = c.equivalences ? 1 : 0;
    // Created after the graph's flags are set, so that both its construction and its showing see
    // this case.
    TLatexDlg d;
    d.show();
    QApplication::processEvents();
    EXPECT_EQ(d.PanelPages->isVisible(), c.pages);
    EXPECT_EQ(d.ModeleVariabCB->isVisible(), c.modeleVisible);
    EXPECT_EQ(d.TangenteCB->isVisible(), c.tangente);
    EXPECT_EQ(d.TangenteCB->text(), "Tableau Equivalences");
    EXPECT_FALSE(d.ParamGB->isVisible());
    EXPECT_FALSE(d.FourierGB->isVisible());
    EXPECT_FALSE(d.HelpBtn->isVisible());
  }
}

TEST_F(LatexDlg, ParametresSansLeurFenetre) {
  Document();
  ctx().Const.Nbre = 1;  // a constant: the parameters table is offered
  TLatexDlg d;
  d.show();
  QApplication::processEvents();
  EXPECT_TRUE(d.ParamGB->isVisible());
  EXPECT_TRUE(d.TableauParamCB->isChecked());
  // Called directly, without the file dialog. A ticked parameters box whose window is absent must
  // not make the report fail.
  ASSERT_TRUE(d.GenereLatex(tex));
  // no parameters graph window: nothing of the parameters is written
  EXPECT_EQ(TDossierTemp::Lit(tex).find("Page & k"), std::string::npos);
  // Put back by hand because ctx() outlives the dialog, and a constant left there would make the
  // parameters group appear elsewhere.
  ctx().Const.Nbre = 0;
}

TEST_F(LatexDlg, Echecs) {
  Document();
  // Known old content: if a cancelled or failed export touched the file, the comparisons below
  // would no longer find "ancien".
  TDossierTemp::Ecrit(tex, "ancien");
  // cancelling the file dialog writes nothing and closes
  {
    TLatexDlg d;
    d.show();
    QApplication::processEvents();
    Enregistre(d, "");
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(TDossierTemp::Lit(tex), "ancien");
  }
  // a failure in the middle: its message, the old file kept, the current page given back
  graphe.echoue = true;
  {
    TLatexDlg d;
    d.show();
    QApplication::processEvents();
    // Choosing pages makes the export leave page 4 before the graph fails, so the check on the
    // current page below has something to prove.
    d.ChoixPagesRB->setChecked(true);
    EXPECT_FALSE(d.GenereLatex(tex));
    ASSERT_EQ(boites.erreurs.size(), 1u);
    EXPECT_EQ(boites.erreurs[0], "Le graphe n'a pas pu être dessiné");
    EXPECT_EQ(TDossierTemp::Lit(tex), "ancien");
    EXPECT_EQ(ctx().pageCourante, 4);
    EXPECT_TRUE(d.isEnabled());
  }
  // a folder that does not exist
  graphe.echoue = false;
  boites.erreurs.clear();
  {
    TLatexDlg d;
    // The graph works again here, so the missing parent folder is what makes the export fail, with
    // the writing message and not the graph's.
    EXPECT_FALSE(d.GenereLatex(dossier / "absent/rapport.tex"));
    ASSERT_EQ(boites.erreurs.size(), 1u);
    EXPECT_EQ(boites.erreurs[0], "Erreur d'écriture du fichier");
  }
}

TEST_F(LatexDlg, Rendu) {
  Document();
  // One constant and one equivalence bring up the parameters group and the equivalences box, so
  // the layout is checked with these optional parts on show.
  ctx().Const.Nbre = 1;
  graphe.equivalences = 1;
  TLatexDlg d;
  d.show();
  QApplication::processEvents();
  QTest::mouseClick(d.ChoixPagesRB, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(d.windowTitle(), "Latex");
  // The '&' is removed because it marks the shortcut letter and is not drawn as text; measuring it
  // would ask for too much width.
  for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
    if (b->isVisible())
      EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text().remove('&'))) << b->text().toStdString();
  EXPECT_FALSE(d.SaveBtn->geometry().intersects(d.CancelBtn->geometry()));
  QTemporaryDir temp;
  const QString png = qEnvironmentVariableIsSet("VEX_RENDU_DOSSIER") ? qEnvironmentVariable("VEX_RENDU_DOSSIER") + "/latex.png"
                                                             : temp.filePath("latex.png");
  EXPECT_TRUE(d.grab().save(png));
  ctx().Const.Nbre = 0;
}
