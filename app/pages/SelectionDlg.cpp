/*
 * Lets the user choose one quantity for a deletion, a sort or a phase operation, tick the active
 * pages, and tick the constants to display. Showing a dialog runs FormActivate, which rebuilds its
 * list from ctx(), so fields that steer it, such as Operation and nomDefaut, must be set
 * beforehand. OK translates rows back into codes, page numbers or names and changes the shared
 * state, with EnvoieMaj called after the change where a notice is sent. The constants ticked in
 * the last dialog are those the page list prints on its rows.
 */
#include "app/pages/SelectionDlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "app/pages/MessagesPagesDlg.h"
#include "base/Services.h"
#include "calc/OperationsGrandeurs.h"
#include "data/Liaison.h"
#include "data/TableGrandeurs.h"
#include "platform/Dialogues.h"
#include "platform/TexteQt.h"

namespace {
std::string ss(const QString& t) { return t.toStdString(); }

QPushButton* Bouton(QWidget* parent, std::string_view texte, const char* nom) {
  auto* b = new QPushButton(qs(texte), parent);
  b->setObjectName(nom);
  // With auto-default off, a focused button does not take Enter for itself, and the key goes to
  // the button marked with setDefault, which is OK in these dialogs.
  b->setAutoDefault(false);
  return b;
}

// Defined by exclusion: a kind that is neither experimental nor text counts as calculated,
// including one added later.
bool EstCalculee(const Tgrandeur& g) {
  return g.fonct->genreC != g_experimentale && g.fonct->genreC != g_texte;
}
}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// one quantity for an operation

TSuppressionDlg::TSuppressionDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("SuppressionDlg");
  setWindowTitle(qs(MsgSuppression));
  auto* l = new QVBoxLayout(this);
  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  Label2 = new QLabel(this);
  Label2->setObjectName("Label2");
  ListeVariableBox = new QListWidget(this);
  ListeVariableBox->setObjectName("ListeVariableBox");
  ListeVariableBox->setSelectionMode(QAbstractItemView::SingleSelection);
  TriCB = new QCheckBox(qs(MsgNePlusTrier), this);
  TriCB->setObjectName("TriCB");
  auto* boutons = new QHBoxLayout;
  OKBtn = Bouton(this, MsgBtnOK, "OKBtn");
  OKBtn->setDefault(true);
  CancelBtn = Bouton(this, MsgBtnAbandon, "CancelBtn");
  boutons->addStretch(1);
  boutons->addWidget(OKBtn);
  boutons->addWidget(CancelBtn);
  l->addWidget(Label1);
  l->addWidget(Label2);
  l->addWidget(ListeVariableBox, 1);
  l->addWidget(TriCB);
  l->addLayout(boutons);
  resize(300, 320);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
  // A double click selects the row first and then acts exactly like OK, with the same confirmation
  // before a deletion.
  connect(ListeVariableBox, &QListWidget::itemDoubleClicked, this, [this] { OKBtnClick(); });
}

void TSuppressionDlg::showEvent(QShowEvent* e) {
  if (!e->spontaneous()) FormActivate();
  QDialog::showEvent(e);
}

void TSuppressionDlg::FormActivate() {
  auto& c = ctx();
  // Cleared at each showing, so that the result of an earlier use is not taken for this one.
  fait = false;
  // CancelBtnClick relies on this visibility to know whether the box concerns the current
  // operation.
  TriCB->setVisible(Operation == oTriVariable);
  TriCB->setChecked(c.DonneesDejaTriees);
  ListeVariableBox->clear();
  auto ajoute = [this](const std::string& nom) { ListeVariableBox->addItem(qs(nom)); };
  for (int k = 0; k < c.NbGrandeurs; ++k) {
    const Tgrandeur& g = *c.grandeurs[k];
    const TgenreCalcul genreC = g.fonct->genreC;
    bool liste = false;
    switch (Operation) {
      case oSuppression:
        // Calculated quantities are left out, as they go away with their line of the memo. When
        // genreAcquisition is 5, variables are left out too, while quantities of another genreG
        // remain on offer.
        liste = (genreC == g_experimentale || genreC == g_texte) && (c.genreAcquisition != 5 || g.genreG != Variable);
        break;
      case oTriVariable: liste = g.genreG == Variable; break;
      case oTriPage: liste = g.genreG == Constante; break;
      // An experimental variable is accepted as it is, a calculated one only if it is an angle; a
      // text variable is not listed.
      case oPhase: liste = g.genreG == Variable && (genreC == g_experimentale || (EstCalculee(g) && g.isAngle())); break;
    }
    if (liste) ajoute(g.nom);
  }
  // Parameters are counted from 1 and come after the constants. The MaxParam bound keeps the index
  // inside the table whatever count is returned.
  if (Operation == oTriPage)
    for (int i = 1; i <= c.NbreParamNormal() && i <= MaxParam; ++i) ajoute(c.parametres[ParamNormal - ParamGlb][i]->nom);
  // Operation is used directly as the row index, so the rows must stay in the order of its values,
  // and a new operation needs a row here as well as a case in both switches.
  static constexpr std::string_view textes[4][3] = {
      {MsgSuppressionGrandeur, MsgSupprLigne1, MsgSupprLigne2},
      {MsgTriVariable, MsgTriVarLigne1, MsgTriVarLigne2},
      {MsgTriPage, MsgTriPageLigne1, MsgTriPageLigne2},
      {MsgPhaseContinue, MsgPhaseLigne1, MsgPhaseLigne2},
  };
  setWindowTitle(qs(textes[Operation][0]));
  Label1->setText(qs(textes[Operation][1]));
  Label2->setText(qs(textes[Operation][2]));
  // The match is exact and respects case, so that u and U remain two different quantities.
  const auto trouves = ListeVariableBox->findItems(qs(nomDefaut), Qt::MatchExactly | Qt::MatchCaseSensitive);
  // Without a match nothing is left selected, and pressing OK at once closes the dialog without
  // touching the data.
  ListeVariableBox->clearSelection();
  if (!trouves.isEmpty()) ListeVariableBox->setCurrentItem(trouves.first());
  else ListeVariableBox->setCurrentRow(-1);
}

void TSuppressionDlg::OKBtnClick() {
  auto& c = ctx();
  const QList<QListWidgetItem*> choix = ListeVariableBox->selectedItems();
  // The rows hold only names, so the code is looked up again from the text. This works for
  // parameters as well as for quantities.
  const TcodeGrandeur code = choix.isEmpty() ? grandeurInconnue : IndexNom(ss(choix.first()->text()));
  // The dialog closes with accept even when nothing is done; fait, and not the dialog result,
  // tells whether the operation took place.
  if (code == grandeurInconnue || CommandeRefuseePendantCalcul()) {
    accept();
    return;
  }
  switch (Operation) {
    case oSuppression: {
      const std::string question = ss(qs(MsgSuppressionDe).arg(qs(c.grandeurs[code]->nom)));
      if (OuiNon(question)) {
        SupprimeGrandeurEtDependances(code);
        fait = true;
        EnvoieMaj(majGrandeur);
      }
      break;
    }
    case oTriVariable:
      TriDonneesVariable(code, TriCB->isChecked());
      fait = true;
      break;
    case oTriPage:
      fait = TriPagesGrandeur(code);
      break;
    case oPhase:
      // An experimental variable has its values modified in place. For a calculated one
      // AjoutePhaseContinue supplies a line, which is passed on for the memo.
      if (EstCalculee(*c.grandeurs[code])) {
        std::string ligne;
        // On failure the break leaves only the switch: the dialog still closes, with fait left
        // false and no notice sent.
        if (AjoutePhaseContinue(code, ligne) == grandeurInconnue) {
          AfficheErreur(c.MessageErreur);
          break;
        }
        // The callback may be unset, and calling an empty one would fail.
        if (AjouteLigneMemo) AjouteLigneMemo(ligne);
        fait = true;
        EnvoieMaj(majGrandeur);
      } else {
        PhaseContinueExperimentale(code);
        fait = true;
        // the values changed under every window that shows them
        EnvoieMaj(majValeur);
      }
      break;
  }
  accept();
}

// isVisibleTo(this) asks whether FormActivate left the box shown within the dialog, so after the
// other three operations the sorting flag is not touched.
void TSuppressionDlg::CancelBtnClick() {
  // the box applies on Abandon too
  if (TriCB->isVisibleTo(this)) ctx().DonneesDejaTriees = TriCB->isChecked();
  reject();
}

// ---------------------------------------------------------------------------------------------------------------
// active pages

TSelectPageDlg::TSelectPageDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("SelectPageDlg");
  setWindowTitle(qs(MsgChoixPagesActives));
  auto* l = new QVBoxLayout(this);
  auto* haut = new QHBoxLayout;
  PageListBox = new QListWidget(this);
  PageListBox->setObjectName("PageListBox");
  haut->addWidget(PageListBox, 1);
  auto* colonne = new QVBoxLayout;
  OKBtn = Bouton(this, MsgBtnOK, "OKBtn");
  OKBtn->setDefault(true);
  CancelBtn = Bouton(this, MsgBtnAbandon, "CancelBtn");
  AllBtn = Bouton(this, MsgCocherTout, "AllBtn");
  OneBtn = Bouton(this, MsgCocherUne, "OneBtn");
  AllOKBtn = Bouton(this, MsgOKPourTout, "AllOKBtn");
  OneOKBtn = Bouton(this, MsgOKPourUne, "OneOKBtn");
  for (QPushButton* b : {OKBtn, CancelBtn, AllBtn, OneBtn, AllOKBtn, OneOKBtn}) colonne->addWidget(b);
  colonne->addStretch(1);
  haut->addLayout(colonne);
  l->addLayout(haut, 1);
  StatusBar = new QLabel(this);
  StatusBar->setObjectName("StatusBar");
  StatusBar->setStyleSheet("color: red");
  StatusBar->setFrameShape(QFrame::StyledPanel);
  StatusBar->hide();
  l->addWidget(StatusBar);
  resize(380, 240);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
  connect(AllBtn, &QPushButton::clicked, this, [this] { AllBtnClick(); });
  connect(OneBtn, &QPushButton::clicked, this, [this] { OneBtnClick(); });
  connect(AllOKBtn, &QPushButton::clicked, this, [this] { AllOKBtnClick(); });
  connect(OneOKBtn, &QPushButton::clicked, this, [this] { OneOKBtnClick(); });
}

void TSelectPageDlg::showEvent(QShowEvent* e) {
  if (!e->spontaneous()) FormActivate();
  QDialog::showEvent(e);
}

// An empty text hides the line. It has to be set before the dialog is shown, because FormActivate
// allows for it in the height.
void TSelectPageDlg::Statut(const std::string& texte) {
  StatusBar->setText(qs(texte));
  StatusBar->setVisible(!texte.empty());
}

void TSelectPageDlg::FormActivate() {
  auto& c = ctx();
  PageListBox->clear();
  for (int p = 1; p <= c.NbrePages; ++p) {
    Tpage& page = c.page(p);
    // A row reads as number, separator, values each closed by a semicolon, then the page comment:
    // "2 : " followed by two values and the comment for page 2 with two constants displayed.
    QString ligne = QString::number(p) + " : ";
    for (const std::string& nom : c.ListeConstAffichees) {
      const TcodeGrandeur k = IndexNomGrandeur(nom);
      // The list stores names, which may no longer exist or may lead to a code beyond the
      // quantities; the test keeps the access to grandeurs within bounds.
      if (k == grandeurInconnue || k >= c.NbGrandeurs) continue;
      Tgrandeur& g = *c.grandeurs[k];
      // A constant has its own value on each page; another kind of quantity shows its current
      // value, the same on all rows.
      const double v = g.genreG == Constante ? page.ValeurConst[k] : g.valeurCourante;
      ligne += qs(g.formatNomEtUnite(v)) + ";";
    }
    ligne += qs(page.CommentaireP);
    auto* item = new QListWidgetItem(ligne, PageListBox);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(page.Active ? Qt::Checked : Qt::Unchecked);
  }
  const bool statut = !StatusBar->text().isEmpty() && !StatusBar->isHidden();
  // Counts 22 pixels per page plus a margin. Without a notice, 5 pages give 170, raised to 240, 10
  // give 280, and 20 give 500, cut to 420.
  const int hauteur = 22 * c.NbrePages + 60 + (statut ? 30 : 0);
  resize(width(), std::clamp(hauteur, statut ? 260 : 240, 420));
}

namespace {
// Pages made active and the current page among them, bound, then the notice.
void PagesActives(int nombre) {
  auto& c = ctx();
  // The current page is kept if it is active. Otherwise the first active one replaces it: with
  // page 3 current and only 2 and 5 active, page 2 is taken. Its constants and variables are bound
  // before the notice goes out, so that receivers find the data of the new page.
  if (c.NbrePages > 0 && (c.pageCourante < 1 || !c.page(c.pageCourante).Active))
    for (int p = 1; p <= c.NbrePages; ++p)
      if (c.page(p).Active) {
        c.pageCourante = p;
        AffecteConstParam(c.page(p));
        AffecteVariableP(c.page(p), false);
        break;
      }
  EnvoieMaj(majPagesActives, nombre);
}
}  // namespace

void TSelectPageDlg::OKBtnClick() {
  auto& c = ctx();
  int actives = 0;
  // Rows are numbered from 0 and pages from 1. Both bounds are tested because the list dates from
  // the moment the dialog was shown.
  for (int p = 1; p <= c.NbrePages && p <= PageListBox->count(); ++p) {
    c.page(p).Active = PageListBox->item(p - 1)->checkState() == Qt::Checked;
    actives += c.page(p).Active;
  }
  // When nothing is ticked the current page is made active again, so a document with a current
  // page does not end up without an active one.
  if (actives == 0 && c.pageCouranteP()) {
    c.pageCouranteP()->Active = true;
    actives = 1;
  }
  // For a print request the notice carries 0 in place of the number of active pages.
  PagesActives(appelPrint ? 0 : actives);
  accept();
}

// Changes only the ticks; the pages themselves are modified when OK is pressed.
void TSelectPageDlg::AllBtnClick() {
  for (int i = 0; i < PageListBox->count(); ++i) PageListBox->item(i)->setCheckState(Qt::Checked);
}

void TSelectPageDlg::OneBtnClick() {
  for (int i = 0; i < PageListBox->count(); ++i)
    PageListBox->item(i)->setCheckState(i + 1 == ctx().pageCourante ? Qt::Checked : Qt::Unchecked);
}

// Works on the pages directly and ignores the ticks in the list, as does OneOKBtnClick.
void TSelectPageDlg::AllOKBtnClick() {
  auto& c = ctx();
  for (int p = 1; p <= c.NbrePages; ++p) c.page(p).Active = true;
  PagesActives(c.NbrePages);
  accept();
}

void TSelectPageDlg::OneOKBtnClick() {
  auto& c = ctx();
  for (int p = 1; p <= c.NbrePages; ++p) c.page(p).Active = p == c.pageCourante;
  PagesActives(1);
  accept();
}

// Created at the first call, when a QApplication must already exist, and then reused. Its title,
// notice and size therefore survive from one use to the next.
TSelectPageDlg& SelectPageDlg() {
  static std::unique_ptr<TSelectPageDlg> d;
  if (!d) d = std::make_unique<TSelectPageDlg>();
  return *d;
}

// Title, notice and print flag are all set for each request, since the shared dialog still holds
// those of the previous one. The result is true for the three buttons that apply a choice and
// false for Abandon.
bool TChoixPagesDlg::ChoixPages(const TdemandeChoixPages& demande) {
  TSelectPageDlg& d = SelectPageDlg();
  d.setWindowTitle(qs(demande.legende));
  d.Statut(demande.statut);
  d.appelPrint = demande.appelPrint;
  return ExecuteDialogue(d) == QDialog::Accepted;
}

TChoixPagesDlg& choixPagesDlg() {
  static TChoixPagesDlg c;
  return c;
}

// ---------------------------------------------------------------------------------------------------------------
// constants shown in the page bar

TselParamDlg::TselParamDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("selParamDlg");
  setWindowTitle(qs(MsgParametresAfficher));
  auto* l = new QHBoxLayout(this);
  ParamListBox = new QListWidget(this);
  ParamListBox->setObjectName("ParamListBox");
  l->addWidget(ParamListBox, 1);
  auto* boutons = new QVBoxLayout;
  OKBtn = Bouton(this, MsgBtnOK, "OKBtn");
  OKBtn->setDefault(true);
  CancelBtn = Bouton(this, MsgBtnAbandon, "CancelBtn");
  boutons->addWidget(OKBtn);
  boutons->addWidget(CancelBtn);
  boutons->addStretch(1);
  l->addLayout(boutons);
  resize(260, 180);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
}

void TselParamDlg::showEvent(QShowEvent* e) {
  if (!e->spontaneous()) FormActivate();
  QDialog::showEvent(e);
}

void TselParamDlg::FormActivate() {
  auto& c = ctx();
  ParamListBox->clear();
  for (int n = 0; n < c.Const.Nbre; ++n) {
    const std::string& nom = c.grandeurs[c.Const.index[n]]->nom;
    auto* item = new QListWidgetItem(qs(nom), ParamListBox);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // The ticks are found by name. A stored name that is no longer among the constants gets no
    // row, and OK then drops it from the list.
    const bool affiche = std::find(c.ListeConstAffichees.begin(), c.ListeConstAffichees.end(), nom) !=
                         c.ListeConstAffichees.end();
    item->setCheckState(affiche ? Qt::Checked : Qt::Unchecked);
  }
  const int ligne = ParamListBox->count() > 0 ? ParamListBox->sizeHintForRow(0) : 0;
  const int hauteur = ParamListBox->count() * (ligne + 1) + 30;
  // The window only grows: with rows of 20 pixels, 10 constants need 10*21+30 = 240 and enlarge
  // it, while 5 need 135 and leave its size alone.
  if (hauteur > 180) resize(width(), hauteur);
}

void TselParamDlg::OKBtnClick() {
  auto& liste = ctx().ListeConstAffichees;
  // The shared list is rebuilt in place, in row order. The row text serves as the key, so it must
  // remain the bare name, without unit or value.
  liste.clear();
  for (int i = 0; i < ParamListBox->count(); ++i)
    if (ParamListBox->item(i)->checkState() == Qt::Checked) liste.push_back(ss(ParamListBox->item(i)->text()));
  accept();
}
