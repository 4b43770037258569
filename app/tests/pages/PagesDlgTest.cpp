// The selection and page dialogs driven through their controls, and the commands that open them.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include "FenetresApp.h"
#include "OutilsDocument.h"
#include "app/pages/MessagesPagesDlg.h"
#include "app/pages/PagesDlg.h"
#include "app/pages/SelectionDlg.h"
#include "calc/MessagesPages.h"
#include "calc/PagesReconstruites.h"

namespace {

// Fixture and tests that drive the page and selection dialogs through their own widgets, then
// check what the shared document context holds afterwards. Document() builds a small document
// whose values can be worked out by hand. A test then sets a dialog's fields, shows it, works its
// controls and presses a button. Outcomes are read back from ctx(), from the notices kept by
// notifieurParDefaut(), or from the questions and errors kept by Dialogues(). Pages count from 1,
// while list rows and data rows count from 0.
class PagesDlg : public FenetresApp {
protected:
  // pages of t and y, one constant k = 10 p on page p
  void Document(int pages, int lignes = 4) {
    // The order of creation matters: the loop below reaches t and y as ValeurVar[0] and
    // ValeurVar[1], and the dialogs are expected to list t, y, k in that order.
    AjouteEssai("t", Variable);
    AjouteEssai("y", Variable);
    const TcodeGrandeur k = AjouteEssai("k", Constante);
    for (int p = 1; p <= pages; ++p) {
      // A failed ASSERT leaves this helper only, not the test that called it, which then runs on
      // with fewer pages.
      ASSERT_TRUE(NouvellePage());
      Tpage& page = ctx().page(p);
      page.SetNmes(lignes);
      // y is 100 p + r, so a value tells its page and row: page 3, row 2 holds 302.
      for (int r = 0; r < lignes; ++r) {
        (*page.ValeurVar[0])[r] = r;
        (*page.ValeurVar[1])[r] = 100 * p + r;
      }
      page.ValeurConst[k] = 10 * p;
      page.CommentaireP = "P" + std::to_string(p);
    }
    // Tests count on page 1 being current, whichever page the loop above left current.
    ctx().pageCourante = 1;
  }
  // No range check: item() returns null past the end, so i must be below count().
  static QString Item(QListWidget* l, int i) { return l->item(i)->text(); }
  static void Coche(QListWidget* l, int i, bool c) { l->item(i)->setCheckState(c ? Qt::Checked : Qt::Unchecked); }
  static void Clic(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
};

TEST_F(PagesDlg, PageChoiceTicksAndHeights) {
  Document(3);
  TSelectPageDlg d;
  d.show();
  EXPECT_EQ(d.PageListBox->count(), 3);
  EXPECT_EQ(d.height(), 240);
  ctx().ListeConstAffichees = {"k"};
  d.Statut(std::string(MsgRegroupeNeSuperposePas));
  // show() does nothing on a dialog already visible, so it is hidden first to go through its
  // showing again with the constant and the status text.
  d.hide();
  d.show();
  EXPECT_EQ(d.height(), 260);
  // Row 1 is page 2, since rows start at 0 and pages at 1.
  EXPECT_TRUE(Item(d.PageListBox, 1).startsWith("2 : k"));
  EXPECT_TRUE(Item(d.PageListBox, 1).endsWith(";P2"));
  Rendu(d, "SelectPageDlg");
  // no page ticked: the current page alone, notice 1
  notifieurParDefaut().recus.clear();
  ctx().pageCourante = 2;
  for (int i = 0; i < 3; ++i) Coche(d.PageListBox, i, false);
  Clic(d.OKBtn);
  EXPECT_FALSE(ctx().page(1).Active);
  EXPECT_TRUE(ctx().page(2).Active);
  ASSERT_FALSE(notifieurParDefaut().recus.empty());
  EXPECT_EQ(notifieurParDefaut().recus.back(), std::make_pair(int(majPagesActives), intptr_t(1)));
  // the current page left out: the first active page becomes current
  d.show();
  Clic(d.AllBtn);
  // Row 1 is page 2, made current above. With pages 1 and 3 still ticked, page 1 is the first
  // active one and takes over.
  Coche(d.PageListBox, 1, false);
  d.appelPrint = true;
  Clic(d.OKBtn);
  EXPECT_EQ(ctx().pageCourante, 1);
  EXPECT_EQ(notifieurParDefaut().recus.back().second, 0);
  d.appelPrint = false;
  d.show();
  Clic(d.OneOKBtn);
  EXPECT_EQ(notifieurParDefaut().recus.back().second, 1);
  EXPECT_FALSE(ctx().page(3).Active);
  d.show();
  Clic(d.AllOKBtn);
  EXPECT_EQ(notifieurParDefaut().recus.back().second, 3);
  EXPECT_TRUE(ctx().page(3).Active);
  // twenty pages: as high as it goes
  for (int p = 4; p <= 20; ++p) ASSERT_TRUE(NouvellePage());
  d.Statut({});
  d.show();
  EXPECT_EQ(d.height(), 420);
}

TEST_F(PagesDlg, OneQuantityForEachOperation) {
  Document(2);
  // Deletion offers every quantity, sorting data and phase offer the variables, and sorting pages
  // offers the constants alone.
  const struct {
    Toperation operation;
    const char* titre;
    QStringList liste;
  } cas[] = {
      {oSuppression, "Suppression d'une grandeur", {"t", "y", "k"}},
      {oTriVariable, "Tri des données selon une variable", {"t", "y"}},
      {oTriPage, "Tri des pages selon un paramètre", {"k"}},
      {oPhase, "Phase continue", {"t", "y"}},
  };
  for (const auto& c : cas) {
    TSuppressionDlg d;
    d.Operation = c.operation;
    // y is not in the list for oTriPage, which must still hold just k.
    d.nomDefaut = "y";
    d.show();
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.titre));
    QStringList l;
    for (int i = 0; i < d.ListeVariableBox->count(); ++i) l << Item(d.ListeVariableBox, i);
    EXPECT_EQ(l, c.liste) << c.titre;
    EXPECT_EQ(d.TriCB->isVisible(), c.operation == oTriVariable);
    if (c.operation == oTriVariable) Rendu(d, "SuppressionDlgTri");
  }
  // no selection: OK does nothing
  TSuppressionDlg d;
  d.Operation = oSuppression;
  // A name that no quantity bears leaves no row selected, so OK has nothing to act on and all 3
  // quantities stay.
  d.nomDefaut = "absent";
  d.show();
  Clic(d.OKBtn);
  EXPECT_FALSE(d.fait);
  EXPECT_EQ(ctx().NbGrandeurs, 3);
}

TEST_F(PagesDlg, SortContinuityAndDeletionThroughTheDialog) {
  Document(2);
  (*ctx().page(1).ValeurVar[1])[0] = 999;
  TSuppressionDlg d;
  d.Operation = oTriVariable;
  d.nomDefaut = "y";
  d.show();
  d.TriCB->setChecked(true);
  Clic(d.OKBtn);
  // Sorting by y puts y first among the quantities. Page 1 held 999, 101, 102, 103, so 999 ends in
  // row 3 of ValeurVar[0].
  EXPECT_EQ(ctx().grandeurs[0]->nom, "y");
  EXPECT_EQ((*ctx().page(1).ValeurVar[0])[3], 999);
  EXPECT_TRUE(ctx().DonneesDejaTriees);
  // Abandon applies the box too
  d.show();
  d.TriCB->setChecked(false);
  Clic(d.CancelBtn);
  EXPECT_FALSE(ctx().DonneesDejaTriees);
  // continuity of an experimental series in degrees
  std::vector<double> serie{350, 10, 30, 60};
  // t is looked up by name because the sort has moved y to index 0.
  for (int r = 0; r < 4; ++r) (*ctx().page(2).ValeurVar[IndexNom("t")])[r] = serie[r];
  d.Operation = oPhase;
  d.nomDefaut = "t";
  d.show();
  Clic(d.OKBtn);
  // 350 to 10 is a jump down of 340 degrees, so 360 is added from there on: 10 becomes 370 and 30
  // becomes 390.
  EXPECT_EQ((*ctx().page(2).ValeurVar[IndexNom("t")])[2], 390);
  // deletion after the question
  d.Operation = oSuppression;
  d.nomDefaut = "k";
  d.show();
  Clic(d.OKBtn);
  // Stops the test on an empty list, where back() would be undefined.
  ASSERT_FALSE(Dialogues().questions.empty());
  EXPECT_EQ(Dialogues().questions.back(), "Suppression de k");
  EXPECT_EQ(IndexNom("k"), grandeurInconnue);
}

TEST_F(PagesDlg, ConstantsShownInThePageBar) {
  Document(2);
  AjouteEssai("m", Constante);
  ctx().ListeConstAffichees = {"m"};
  TselParamDlg d;
  d.show();
  ASSERT_EQ(d.ParamListBox->count(), 2);
  EXPECT_EQ(d.ParamListBox->item(0)->checkState(), Qt::Unchecked);
  EXPECT_EQ(d.ParamListBox->item(1)->checkState(), Qt::Checked);
  Rendu(d, "selParamDlg");
  Coche(d.ParamListBox, 0, true);
  Clic(d.OKBtn);
  // The result follows the order of the rows, not of the ticking: m was shown first, yet k leads.
  // The parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(ctx().ListeConstAffichees, (std::vector<std::string>{"k", "m"}));
}

TEST_F(PagesDlg, CalculatedPageDialog) {
  Document(3);
  TPageCalcDlg d;
  d.show();
  EXPECT_FALSE(d.GroupBox->isVisible());
  EXPECT_EQ(d.EditFixe->text(), "t");
  d.CalculRG->button(cpAutre)->click();
  EXPECT_TRUE(d.GroupBox->isVisible());
  Rendu(d, "PageCalcDlg");
  // a faulty expression: the message, the dialog open, the faulty part selected
  QTest::keyClicks(d.EditExp, "page(1)+zz");
  Clic(d.OKBtn);
  EXPECT_TRUE(d.isVisible());
  ASSERT_FALSE(Dialogues().erreurs.empty());
  EXPECT_EQ(d.EditExp->selectedText(), "zz");
  EXPECT_EQ(ctx().NbrePages, 3);
  d.EditExp->setText("page(3)-page(1)");
  Clic(d.OKBtn);
  EXPECT_FALSE(d.isVisible());
  ASSERT_EQ(ctx().NbrePages, 4);
  // Row 2 of y is 302 on page 3 and 102 on page 1, hence 200.
  EXPECT_EQ((*ctx().page(4).ValeurVar[1])[2], 200);
  // the sum over every experimental page
  d.show();
  d.CalculRG->button(cpSomme)->click();
  Clic(d.OKBtn);
  ASSERT_EQ(ctx().NbrePages, 5);
  // Page 4 exists by now but was calculated, so the sum stops at page 3.
  EXPECT_EQ(ctx().page(5).CommentaireP, "&Somme(1..3)");
  EXPECT_FALSE(ctx().FonctionPagePermise);
}

TEST_F(PagesDlg, CopyDialog) {
  Document(2, 6);
  // The two pages get different row counts, 4 and 6, so that changing the page number shows in the
  // edits.
  ctx().page(1).SetNmes(4);
  TPageCopyDlg d;
  d.show();
  EXPECT_EQ(d.LabelX->text(), "t=");
  EXPECT_EQ(d.EditY->text(), "y");
  EXPECT_EQ(d.OptionsGB->NewNmesEdit->text(), "4");
  d.PageSE->setValue(2);
  EXPECT_EQ(d.OptionsGB->OldNmesEdit->text(), "6");
  // 4 is the largest power of two that fits in the 6 rows of page 2.
  EXPECT_EQ(d.OptionsGB->NewNmesEdit->text(), "4");
  Clic(d.OptionsGB->NmesSpinUp);
  EXPECT_EQ(d.OptionsGB->NewNmesEdit->text(), "8");
  Clic(d.OptionsGB->NmesSpinDown);
  Clic(d.OptionsGB->NmesSpinDown);
  EXPECT_EQ(d.OptionsGB->NewNmesEdit->text(), "16");
  d.OptionsGB->UnsurNCB->click();
  EXPECT_EQ(d.OptionsGB->NewNmesEdit->text(), "3");
  EXPECT_FALSE(d.OptionsGB->NmesSpinUp->isVisible());
  Rendu(d, "PageCopyDlg");
  // The second click unticks the box, so that the 4 typed next is taken as the number of rows.
  d.OptionsGB->UnsurNCB->click();
  d.OptionsGB->NewNmesEdit->setText("4");
  d.EditY->setText("y*(");
  Clic(d.OKBtn);
  EXPECT_TRUE(d.isVisible());
  EXPECT_TRUE(d.EditY->hasSelectedText());
  d.EditY->setText("y/2");
  Clic(d.OKBtn);
  EXPECT_FALSE(d.isVisible());
  // Two pages plus one copy: the refused expression y*( must not have added any.
  ASSERT_EQ(ctx().NbrePages, 3);
  EXPECT_EQ(ctx().page(3).nmes(), 4);
  EXPECT_EQ(ctx().page(3).CommentaireP, "Recopie de la page2 : t=t y=y/2");
}

TEST_F(PagesDlg, ResamplingAndDistributionDialogs) {
  Document(2, 100);
  TPageEchantillonDlg e;
  e.show();
  EXPECT_EQ(e.GroupBox1->OldNmesEdit->text(), "100");
  EXPECT_EQ(e.EditComment->text(), "N°1 P1");
  Clic(e.GroupBox1->NmesSpinDown);
  // 64 is the largest power of two below 100.
  EXPECT_EQ(e.GroupBox1->NewNmesEdit->text(), "64");
  Rendu(e, "PageEchantillonDlg");
  e.GroupBox1->NewNmesEdit->setText("32");
  Clic(e.OKBtn);
  // The count typed is a request, not a promise: 32 asked from 100 rows gives 26.
  EXPECT_EQ(ctx().page(1).nmes(), 26);

  TPageDistribDlg d;
  d.show();
  // item(0) below would be null on an empty list, so the count is asserted first.
  ASSERT_EQ(d.ParamListBox->count(), 2);
  EXPECT_EQ(d.ParamListBox->item(0)->checkState(), Qt::Checked);
  Rendu(d, "PageDistribDlg");
  Clic(d.OKBtn);
  EXPECT_EQ(ctx().NbrePages, 2);
  EXPECT_NE(IndexNom("XXX"), grandeurInconnue);
  // The values are now under XXX and the name y is gone; the page comment keeps it as grandeur=y.
  EXPECT_EQ(IndexNom("y"), grandeurInconnue);
  EXPECT_EQ(ctx().page(2).CommentaireP, "P2 grandeur=y");
}

TEST_F(PagesDlg, PagesMenuAndPageBar) {
  Document(3);
  TFVexmetraMain& m = Principal();
  auto* menu = m.findChild<QMenu*>("MenuPages");
  ASSERT_TRUE(menu);
  QStringList textes;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) textes << a->text();
  for (const char* t : {"&Trier", "Se&lectionner", "&Grouper", "&Calculer page", "&Recopier page", "&Distribuer",
                        "Rééchantillonner"})
    EXPECT_TRUE(textes.contains(QString::fromUtf8(t))) << t;
  m.MenuPageClick();
  EXPECT_TRUE(m.ActionCalculerPage->isEnabled());
  ctx().genreAcquisition = 5;
  // The actions' states are worked out in this call, so it is repeated after genreAcquisition
  // changes.
  m.MenuPageClick();
  EXPECT_FALSE(m.ActionCalculerPage->isEnabled());
  EXPECT_FALSE(m.ActionRecopierPage->isEnabled());
  // the page-choice button and the windows below app/ reach the same dialog
  m.MajBarrePage();
  // isVisibleTo() asks whether the button would show if the main window did, so the window itself
  // need not be on screen.
  EXPECT_TRUE(m.PageSelectBtn->isVisibleTo(&m));
  TdemandeChoixPages demande;
  demande.legende = "Choix des pages à imprimer";
  demande.appelPrint = true;
  // Installed before ChoixPages() is called, as the dialog is created inside that call and the
  // test has no other hold on it. Dialogs of another type are left alone.
  DefinitPuitsDialogues([](QDialog& d) {
    auto* s = dynamic_cast<TSelectPageDlg*>(&d);
    if (!s) return;
    EXPECT_EQ(s->windowTitle(), "Choix des pages à imprimer");
    EXPECT_TRUE(s->appelPrint);
    // The click is queued and runs from the event loop, after this function has returned. With s
    // as context, it is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, s, [s] { s->OneOKBtn->click(); });
  });
  EXPECT_TRUE(choixPages().ChoixPages(demande));
  // OneOKBtn keeps only the current page, page 1 here, so page 2 goes inactive.
  EXPECT_FALSE(ctx().page(2).Active);
}

}  // namespace
