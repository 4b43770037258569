// The print dialog: what goes on paper and in which order (printed to a PDF read back with pdftotext), the
// settings it keeps, its visibility rules, and the job's failures.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "Rapports.h"
#include "documents/ui/PrintDlg.h"
#include "fileio/Ini.h"

using namespace rapports;

namespace {
class PrintDlg : public Fixture {
protected:
  // Shows the dialog, prints with a real click and returns the text of the resulting PDF. On a
  // dialog already visible, show() does nothing, so a header typed beforehand is kept; on a hidden
  // one it would be refilled from the user's name.
  std::string Imprime(TPrintDlg& d) {
    d.show();
    QApplication::processEvents();
    QTest::mouseClick(d.PrintBtn, Qt::LeftButton);
    return TextePdf();
  }
};
}  // namespace

TEST_F(PrintDlg, PagesChoisiesDansLOrdre) {
  Document();
  reglages().modulesPermis |= 1u << 8;  // the variables table may be printed
  textes.pagesIndependantes = false;
  ctx().NomFichierData = "/tmp/chute.kv3";
  // Page 3's constant as the program displays it, so the test does not depend on how the number is
  // formatted.
  const std::string m3 = ConstanteAffichee(3);
  TPrintDlg d;
  d.TableauVariabCB->setChecked(true);
  d.NomFichierCB->setChecked(true);
  d.show();
  QApplication::processEvents();
  ASSERT_TRUE(d.PanelPages->isVisible());
  QTest::mouseClick(d.ChoixPagesRB, Qt::LeftButton);
  EXPECT_TRUE(d.PagesBtn->isVisible());
  QTest::mouseClick(d.PagesBtn, Qt::LeftButton);
  ASSERT_EQ(choixPagesParDefaut().demandes.size(), 1u);
  EXPECT_EQ(choixPagesParDefaut().demandes[0].legende, "Choix des pages à imprimer");
  EXPECT_TRUE(choixPagesParDefaut().demandes[0].appelPrint);
  // Typed after show(), which fills the field from NomUtilisateur. Printing must then store this
  // text as the new user name, checked below.
  d.EnteteEdit->setText("TP chute libre");
  QTest::mouseClick(d.PrintBtn, Qt::LeftButton);
  // The message after << is evaluated only when the check fails, that is when the list is not
  // empty, so reading entry 0 is valid.
  EXPECT_TRUE(boites.erreurs.empty()) << boites.erreurs[0];
  const std::string texte = TextePdf();
  std::string manquant;
  // header and date, file name, memo, then each chosen page's comment, title and table, the model, then each
  // chosen page's graph followed by its results
  EXPECT_TRUE(DansLOrdre(texte,
                         {"TP chute libre " + QDate::currentDate().toString("dd/MM/yyyy").toStdString(), "/tmp/chute.kv3",
                          "'mouvement uniforme", "v=x/t", "essai 2", "N°2 essai 2", "200", "221", "essai 3",
                          "N°3 essai 3", m3, "300", "essai 5", "500", "Modélisation", "'modèle de chute", "x=A*t",
                          "N°2 essai 2", "GRAPHE page 2", "N°2 essai 2", "résultat 2", "GRAPHE page 3", "résultat 3",
                          "GRAPHE page 5", "résultat 5"},
                         &manquant))
      << manquant << "\n" << texte;
  // Pages 1 and 4 were not chosen, and page 4 is the current one: neither may leave its comment on
  // paper, yet page 4 must be current again afterwards.
  EXPECT_EQ(texte.find("essai 4"), std::string::npos);
  EXPECT_EQ(texte.find("essai 1"), std::string::npos);
  EXPECT_EQ(ctx().pageCourante, 4);
  EXPECT_EQ(valeurs.pagesVues, (std::vector<TCodePage>{2, 3, 5}));
  EXPECT_EQ(graphe.pagesImprimees, (std::vector<TCodePage>{2, 3, 5}));
  EXPECT_GE(graphe.redessins, 4);  // each chosen page and the current one again
  EXPECT_EQ(dossiers().NomUtilisateur, "TP chute libre");
  EXPECT_EQ(d.result(), QDialog::Accepted);
  // A second reader of the PDF: pdfinfo gives a "Pages:" line only for a file it can open.
  EXPECT_EQ(Commande("pdfinfo", {pdf->outputFileName()}).find("Pages:") != std::string::npos, true);
}

TEST_F(PrintDlg, GrapheSuperposeEtEnTete) {
  Document();
  graphe.superpose = true;
  struct Cas {
    const char* nom;
    bool choisies, date;
    std::string entete;
    std::vector<std::string> ordre;
  };
  // The expected line is the header, a blank, then the date, so with an empty header the text
  // looked for starts with the blank.
  const std::string date = QDate::currentDate().toString("dd/MM/yyyy").toStdString();
  const Cas cas[] = {
      // results of every chosen page first, then the graph once
      {"superposé", true, false, "En-tête",
       {"En-tête", "résultat 2", "résultat 3", "résultat 5", "GRAPHE page 4"}},
      // current page: the graph, no results after it when superposed
      {"page courante", false, true, "", {" " + date, "GRAPHE page 4"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The graph keeps its record from one case to the next; without this the second case would
    // find page 4 twice.
    graphe.pagesImprimees.clear();
    TPrintDlg d;
    d.DateCB->setChecked(c.date);
    d.show();
    QApplication::processEvents();
    d.EnteteEdit->setText(QString::fromStdString(c.entete));
    // The radio button is enough: pages 2, 3 and 5 are already the document's chosen pages, so the
    // chooser is not opened.
    d.ChoixPagesRB->setChecked(c.choisies);
    const std::string texte = Imprime(d);
    std::string manquant;
    EXPECT_TRUE(DansLOrdre(texte, c.ordre, &manquant)) << manquant << "\n" << texte;
    // A superposed graph is printed once, under the current page 4, whether or not pages were
    // chosen; only the results follow the choice.
    EXPECT_EQ(graphe.pagesImprimees, std::vector<TCodePage>{4});
    if (!c.choisies) {
      EXPECT_EQ(texte.find("résultat"), std::string::npos);
    }
  }
}

TEST_F(PrintDlg, EnTeteVideSansDate) {
  Document(1);
  graphe.modele = false;
  TPrintDlg d;
  d.DateCB->setChecked(false);
  // With the date and the expressions off, and the header cleared below, nothing should come
  // before the graph.
  d.GrandeursCB->setChecked(false);
  d.show();
  QApplication::processEvents();
  // one page: no page choice; no fitted model: Modélisation hidden and unchecked
  EXPECT_FALSE(d.PanelPages->isVisible());
  EXPECT_FALSE(d.ModeleVariabCB->isVisible());
  EXPECT_FALSE(d.ModeleVariabCB->isChecked());
  // Cleared after show(), since showing the dialog puts the user's name back in the field.
  d.EnteteEdit->clear();
  const std::string texte = Imprime(d);
  // the graph's line is the first thing on the page
  const size_t graphe1 = texte.find("GRAPHE page 1");
  ASSERT_NE(graphe1, std::string::npos) << texte;
  // Blanks, line ends and the form feed that pdftotext writes between pages are skipped. The first
  // other character must be the start of the graph's line, so an empty header leaves no stray
  // text.
  EXPECT_EQ(texte.find_first_not_of(" \n\f"), graphe1) << texte;
  EXPECT_EQ(texte.find("Modélisation"), std::string::npos);
}

TEST_F(PrintDlg, Simulation) {
  Document();
  reglages().modulesPermis |= 1u << 8;
  ctx().genreAcquisition = 5;
  for (int p = 1; p <= 5; ++p) {
    // Each page gets a range of its own, such as 2 to 20 for page 2, so a printed line tells which
    // page it was taken from.
    ctx().pages[p]->miniSimulation = p;
    ctx().pages[p]->maxiSimulation = 10 * p;
  }
  struct Cas {
    bool independantes;
    std::vector<std::string> lignes;
  };
  // With dependent pages, the range of page 1 is printed once, although page 1 is not chosen. With
  // independent pages, each of the chosen pages 2, 3 and 5 prints its own range, ahead of its
  // title.
  const Cas cas[] = {{false, {"t=1 s..10 s", "N°2 essai 2"}},
                     {true, {"t=2 s..20 s", "N°2 essai 2", "t=3 s..30 s", "N°3 essai 3", "t=5 s..50 s"}}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.independantes);
    textes.pagesIndependantes = c.independantes;
    TPrintDlg d;
    d.TableauVariabCB->setChecked(true);
    // Without the graphs, the printed text is mainly the tables and the range lines under test.
    d.GrapheVariabCB->setChecked(false);
    d.show();
    QApplication::processEvents();
    d.ChoixPagesRB->setChecked(true);
    const std::string texte = Imprime(d);
    std::string manquant;
    EXPECT_TRUE(DansLOrdre(texte, c.lignes, &manquant)) << manquant << "\n" << texte;
    if (!c.independantes) { EXPECT_EQ(texte.find("t=2 s"), std::string::npos); }
  }
}

TEST_F(PrintDlg, ReglagesImpression) {
  // The settings must be on disk before the dialog exists, because its constructor reads them. The
  // keys left out here exercise the defaults.
  TFichierIni ini(dossiers().NomFichierIni);
  ini.EcritBooleen("Impression", "grandeurs", false);
  ini.EcritBooleen("Impression", "nomFile", true);
  ini.EcritTexte("Impression", "date", "pas un nombre");
  ASSERT_TRUE(ini.Sauve());
  Document();
  TPrintDlg d;
  // read at creation; a missing or unreadable key gives its default
  EXPECT_FALSE(d.GrandeursCB->isChecked());
  EXPECT_TRUE(d.NomFichierCB->isChecked());
  EXPECT_TRUE(d.GrapheVariabCB->isChecked());
  EXPECT_FALSE(d.TableauVariabCB->isChecked());
  EXPECT_TRUE(d.TangenteCB->isChecked());
  EXPECT_EQ(d.EnteteEdit->text(), "Mme Durand");
  d.show();
  QApplication::processEvents();
  d.GrandeursCB->setChecked(true);
  d.TableauStatCB->setChecked(true);
  // Hiding is enough to write the boxes, without printing.
  d.hide();  // the focus lost
  const TFichierIni relu(dossiers().NomFichierIni);
  // All fourteen keys must be written, including those of boxes this test never touches and of
  // groups that are not shown.
  for (const char* cle : {"grandeurs", "tabVar", "grVar", "grPar", "modVar", "modPar", "Tangente", "tabPar", "grFFT",
                          "tabFFT", "grStat", "tabStat", "date", "nomFile"})
    EXPECT_TRUE(relu.CleExiste("Impression", cle)) << cle;
  // Read as text to fix the stored form, "1" or "0". An unticked box such as tabVar is written as
  // "0" and not left out.
  EXPECT_EQ(relu.LitTexte("Impression", "grandeurs"), "1");
  EXPECT_EQ(relu.LitTexte("Impression", "tabStat"), "1");
  EXPECT_EQ(relu.LitTexte("Impression", "tabVar"), "0");
  // the header typed becomes the user's name and is shown again at the next activation
  dossiers().NomUtilisateur = "Autre";
  d.show();
  QApplication::processEvents();
  EXPECT_EQ(d.EnteteEdit->text(), "Autre");
}

TEST_F(PrintDlg, CopiesEtImprimantes) {
  Document();
  struct Cas {
    int copiesMax;
    bool bit9;
    QStringList imprimantes;
    bool copiesVisibles, listeVisible;
    int choix;  // the printers and the PDF file
  };
  // The list holds the printers plus the PDF file, so {"A", "B"} gives 3 entries and an empty list
  // gives 1. Without bit 9 it is hidden when there are printers but shown when there are none. A
  // maximum of 1 hides the copies field.
  const Cas cas[] = {{1, true, {"A", "B"}, false, true, 3},
                     {5, true, {"A"}, true, true, 2},
                     {5, false, {"A", "B"}, true, false, 0},
                     {5, false, {}, true, true, 1}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.copiesMax);
    reglages().NbreCopiesMax = c.copiesMax;
    // Sets or clears bit 9 alone; the settings are shared by the cases, so each one must state the
    // bit either way.
    reglages().modulesPermis = c.bit9 ? reglages().modulesPermis | (1u << 9) : reglages().modulesPermis & ~(1u << 9);
    TPrintDlg d;
    // Replaced after construction and before show(), so the printers have to be read when the
    // dialog is shown, not when it is created.
    d.listeImprimantes = [&c] { return c.imprimantes; };
    d.show();
    QApplication::processEvents();
    EXPECT_EQ(d.CopiesSE->isVisible(), c.copiesVisibles);
    EXPECT_EQ(d.CopiesLabel->isVisible(), c.copiesVisibles);
    EXPECT_EQ(d.PrintCB->isVisible(), c.listeVisible);
    EXPECT_EQ(d.CopiesSE->value(), 1);
    EXPECT_EQ(d.CopiesSE->maximum(), c.copiesMax);
    // A hidden list has choix 0, for which the index choix - 1 would be -1.
    if (c.listeVisible) {
      EXPECT_EQ(d.PrintCB->count(), c.choix);
      EXPECT_EQ(d.PrintCB->itemText(c.choix - 1), "Fichier PDF");
      // the test's printer writes a PDF: that choice is the current one
      EXPECT_EQ(d.PrintCB->currentIndex(), c.choix - 1);
    }
    // Asks for the most copies allowed, 5 in three of the cases, so a count of 1 after the job
    // shows that it was reset.
    d.CopiesSE->setValue(c.copiesMax);
    Imprime(d);
    EXPECT_EQ(pdf->copyCount(), 1);  // back to one after the job
  }
}

TEST_F(PrintDlg, GrillesEtVisibilite) {
  Document();
  reglages().ImpressionGrille = true;
  reglages().modulesPermis &= ~(1u << 8);
  TPrintDlg d;
  d.show();
  QApplication::processEvents();
  EXPECT_TRUE(d.GridPrintCB->isChecked());
  // no constants or parameters, no parameters window: the group is hidden; no Fourier or statistics window
  EXPECT_FALSE(d.ParamGB->isVisible());
  EXPECT_FALSE(d.FourierGB->isVisible());
  EXPECT_FALSE(d.StatistiqueGB->isVisible());
  EXPECT_FALSE(d.TangenteCB->isVisible());
  EXPECT_FALSE(d.TableauVariabCB->isVisible()) << "module bit 8 off";
  d.close();
  // Changed while the dialog is closed: the same dialog must work out its visible boxes again at
  // the next show(), not only at creation.
  graphe.equivalences = 2;
  d.show();
  QApplication::processEvents();
  EXPECT_TRUE(d.TangenteCB->isVisible());
  EXPECT_EQ(d.TangenteCB->text(), "Equivalences");
  d.GridPrintCB->setChecked(false);
  const std::string texte = Imprime(d);
  // The grid box started ticked from this setting; once the job is done, its new state must be
  // back in the settings.
  EXPECT_FALSE(reglages().ImpressionGrille);
  EXPECT_NE(texte.find("12.5"), std::string::npos) << texte;  // the tangents table
}

TEST_F(PrintDlg, Echecs) {
  Document();
  // no printer: the line printer's message, nothing printed
  pdf->setOutputFileName({});
  {
    TPrintDlg d;
    Imprime(d);
    ASSERT_EQ(boites.erreurs.size(), 1u);
    EXPECT_EQ(boites.erreurs[0], "Aucune imprimante n'est disponible");
    // Without a printer the job must stop before it reaches a window, so the graph is never asked
    // to print.
    EXPECT_TRUE(graphe.pagesImprimees.empty());
  }
  // a window failing in the middle of a job over chosen pages: its message, the job aborted, page given back
  pdf->setOutputFileName(QString::fromStdString(dossier / "echec.pdf"));
  boites.erreurs.clear();
  graphe.echoue = true;
  {
    TPrintDlg d;
    d.show();
    QApplication::processEvents();
    // With pages chosen, the job has left page 4 when the graph fails, so finding it current again
    // below is a real check.
    d.ChoixPagesRB->setChecked(true);
    d.CopiesSE->setValue(1);
    QTest::mouseClick(d.PrintBtn, Qt::LeftButton);
    ASSERT_EQ(boites.erreurs.size(), 1u);
    EXPECT_EQ(boites.erreurs[0], "Le graphe n'a pas pu être dessiné");
    EXPECT_EQ(ctx().pageCourante, 4);
    // The canvas given to the windows exists only during a job; one left behind after the abort
    // would make later code believe that printing was still going on.
    EXPECT_EQ(CanevasImpression(), nullptr);
    EXPECT_TRUE(d.isEnabled());
    EXPECT_EQ(pdf->copyCount(), 1);
  }
  // a transposed table of more than 64 rows is refused
  graphe.echoue = false;
  boites.erreurs.clear();
  reglages().PermuteColLig = true;
  reglages().modulesPermis |= 1u << 8;
  // Page 4 is the current page, the one printed by default; its 100 rows exceed the 64 allowed
  // once rows and columns are swapped.
  ctx().pages[4]->SetNmes(100);
  {
    TPrintDlg d;
    d.TableauVariabCB->setChecked(true);
    const std::string texte = Imprime(d);
    ASSERT_EQ(boites.erreurs.size(), 1u);
    EXPECT_EQ(boites.erreurs[0], "Impression de grand tableau interdite");
    // Refusing the table gives its message but does not abort the job, unlike a failing window:
    // the graph is still printed.
    EXPECT_NE(texte.find("GRAPHE page 4"), std::string::npos);
  }
}

TEST_F(PrintDlg, Rendu) {
  Document();
  // Both permission bits, several copies and one equivalence bring up the optional parts together,
  // so the layout is checked when it is crowded.
  reglages().modulesPermis |= (1u << 8) | (1u << 9);
  reglages().NbreCopiesMax = 9;
  graphe.equivalences = 1;
  TPrintDlg d;
  d.listeImprimantes = [] { return QStringList{"Laser du labo", "PDF"}; };
  d.show();
  QApplication::processEvents();
  QTest::mouseClick(d.ChoixPagesRB, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(d.windowTitle(), "Impression");
  for (QWidget* w : d.findChildren<QWidget*>()) {
    if (!w->isVisible()) continue;
    // Takes in check boxes and radio buttons as well as push buttons. Hidden widgets were skipped
    // above because their size need not be laid out.
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text().remove('&'))) << b->text().toStdString();
    }
  }
  EXPECT_FALSE(d.PrintBtn->geometry().intersects(d.CancelBtn->geometry()));
  QTemporaryDir temp;
  const QString png = qEnvironmentVariableIsSet("VEX_RENDU_DOSSIER") ? qEnvironmentVariable("VEX_RENDU_DOSSIER") + "/impression.png"
                                                             : temp.filePath("impression.png");
  EXPECT_TRUE(d.grab().save(png));
}
