/*
 * Three dialogs for working on a graph: options for drawing tangents, choice of a new origin, and
 * saving of cursor values as named constants. The tangent dialog loads the shared settings on each
 * show and writes the choices back on OK, apart from the point count, which its buttons change at
 * once. The origin dialog changes no data and hands a result code to the caller of
 * ChoixOrigineDialogue. The saving dialog is prepared by Ouvre, which needs the names, cursor kind
 * and graph set beforehand; OKBtnClick then stores one value per checked row in the current page.
 */
#include "graphvar/ui/dialogues/PositionsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "base/Reglages.h"
#include "base/Services.h"
#include "data/Liaison.h"
#include "data/TableGrandeurs.h"
#include "formula/Compilation.h"
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"
#include "platform/Dialogues.h"
#include "platform/TexteQt.h"
#include "text/Dossiers.h"
#include "graphvar/ui/outils/CurseurDonneesDlg.h"
#include "graphvar/ui/outils/Hints.h"
#include "graphvar/ui/outils/MessagesOutils.h"

namespace {
}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// tangents

TChoixTangenteDlg::TChoixTangenteDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("ChoixTangenteDlg");
  setWindowTitle(qs(TxtTraceTangentes));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* racine = new QVBoxLayout(this);
  TangenteCB = new QComboBox(this);
  TangenteCB->setObjectName("TangenteCB");
  // The entry order is fixed: FormShow and OKBtnClick translate 0, 1 and 2 to lrEquivalence,
  // lrEquivalenceManuelle and lrTangente, and index 2 also drives the visibility rules in
  // TangenteCBChange.
  TangenteCB->addItems({qs(TxtMethodeClic), qs(TxtMethodeDeplacables), qs(TxtTangenteSimple)});
  racine->addWidget(TangenteCB);
  SupprCB = new QCheckBox(qs(TxtSupprTangentes), this);
  SupprCB->setObjectName("SupprCB");
  racine->addWidget(SupprCB);
  OptionsPC = new QTabWidget(this);
  OptionsPC->setObjectName("OptionsPC");
  OptionsPC->setUsesScrollButtons(false);  // the three tabs side by side, the dialog as wide as they need
  CalculTS = new QWidget;
  auto* calcul = new QGridLayout(CalculTS);
  calcul->addWidget(new QLabel(qs(TxtNbrePoints), CalculTS), 0, 0, 1, 3);
  calcul->addWidget(new QLabel(qs(TxtPourDerivee), CalculTS), 1, 0, 1, 3);
  NbreEdit = new QLineEdit("5", CalculTS);
  NbreEdit->setObjectName("NbreEdit");
  // Read-only because the count moves in steps of two through the buttons; typed text would bypass
  // their limits.
  NbreEdit->setReadOnly(true);
  NbreEdit->setMaximumWidth(48);
  SpinBasBtn = new QPushButton("-", CalculTS);
  SpinBasBtn->setObjectName("SpinBasBtn");
  SpinHautBtn = new QPushButton("+", CalculTS);
  SpinHautBtn->setObjectName("SpinHautBtn");
  for (QPushButton* b : {SpinBasBtn, SpinHautBtn}) b->setMaximumWidth(28);
  calcul->addWidget(NbreEdit, 2, 0);
  calcul->addWidget(SpinBasBtn, 2, 1);
  calcul->addWidget(SpinHautBtn, 2, 2);
  OptionsPC->addTab(CalculTS, qs(TxtCalcul));
  StoechTS = new QWidget;
  auto* stoech = new QGridLayout(StoechTS);
  Burette = new QSpinBox(StoechTS);
  Burette->setObjectName("Burette");
  Becher = new QSpinBox(StoechTS);
  Becher->setObjectName("Becher");
  for (QSpinBox* s : {Burette, Becher}) {
    s->setRange(1, 6);
    s->setValue(1);
  }
  stoech->addWidget(new QLabel(qs(TxtBurette), StoechTS), 0, 0);
  stoech->addWidget(Burette, 0, 1);
  stoech->addWidget(new QLabel(qs(TxtBecher), StoechTS), 1, 0);
  stoech->addWidget(Becher, 1, 1);
  OptionsPC->addTab(StoechTS, qs(TxtStoechiometrie));
  AffichageTS = new QWidget;
  auto* aff = new QGridLayout(AffichageTS);
  TraitCB = BoiteStylesTrait(AffichageTS);
  TraitCB->setObjectName("TraitCB");
  TangenteColor = BoiteCouleurs(AffichageTS);
  TangenteColor->setObjectName("TangenteColor");
  LargeurCB = new QComboBox(AffichageTS);
  LargeurCB->setObjectName("LargeurCB");
  // Entry i stands for a stored length of 1/(i+1), so the order of these texts matters.
  for (const char* t : TxtLargeurs) LargeurCB->addItem(qs(t));
  LabelLargeur = new QLabel(qs(TxtExtension), AffichageTS);
  GridCB = new QCheckBox(qs(TxtTableauDeValeurs), AffichageTS);
  GridCB->setObjectName("GridCB");
  aff->addWidget(TraitCB, 0, 0);
  aff->addWidget(TangenteColor, 0, 1);
  aff->addWidget(LabelLargeur, 1, 0);
  aff->addWidget(LargeurCB, 1, 1);
  aff->addWidget(GridCB, 2, 0, 1, 2);
  OptionsPC->addTab(AffichageTS, qs(TxtAffichage));
  racine->addWidget(OptionsPC);
  racine->setSizeConstraint(QLayout::SetMinimumSize);
  auto* boutons = new QHBoxLayout;
  OptionsBtn = new QToolButton(this);
  OptionsBtn->setObjectName("OptionsBtn");
  OptionsBtn->setText(qs(TxtOptions));
  OptionsBtn->setCheckable(true);
  Hint(OptionsBtn, HintOptions);
  boutons->addWidget(OptionsBtn);
  const TboutonsDialogue pied = RangeeBoutons(*this, *boutons, {TxtOK, TxtAbandon});
  OKBtn = pied.ok;
  CancelBtn = pied.abandon;
  racine->addLayout(boutons);
  connect(TangenteCB, &QComboBox::currentIndexChanged, this, [this] { TangenteCBChange(); });
  connect(OptionsBtn, &QToolButton::toggled, this, [this] { TangenteCBChange(); });
  connect(SpinBasBtn, &QPushButton::clicked, this, [this] { SpinBas(); });
  connect(SpinHautBtn, &QPushButton::clicked, this, [this] { SpinHaut(); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  // Comes last because it sets widgets created throughout the constructor and ends in
  // TangenteCBChange, which needs the tabs and lists to exist.
  FormShow();
}

void TChoixTangenteDlg::showEvent(QShowEvent* e) {
  FormShow();
  QDialog::showEvent(e);
}

void TChoixTangenteDlg::FormShow() {
  const auto& r = reglagesGraphe();
  const TligneRappel d = dossiers().MethodeTangenteDialogue;
  {
    // Signals are held back here and for the options button, so the layout is not recomputed from
    // half-loaded widgets; the direct call at the end does it once.
    const QSignalBlocker b(TangenteCB);
    TangenteCB->setCurrentIndex(d == lrTangente ? 2 : d == lrEquivalenceManuelle ? 1 : 0);
  }
  {
    const QSignalBlocker b(OptionsBtn);
    // The options open by themselves when either coefficient is above 1, so that such a setting is
    // not hidden from the user.
    OptionsBtn->setChecked(r.coeffBecher > 1 || r.coeffBurette > 1);
  }
  // Inverse of the division in OKBtnClick: entry 2 is stored as 1/3, and round(3) - 1 gives 2
  // again. Zero or a negative length gives entry 0, and the isfinite test keeps an infinite
  // quotient from being cast to int.
  const double l = r.largeurTangente > 0 ? std::round(1 / r.largeurTangente) - 1 : 0;
  LargeurCB->setCurrentIndex(std::clamp(std::isfinite(l) ? static_cast<int>(l) : 0, 0, 4));
  NbreEdit->setText(QString::number(reglages().DeriveeNbrePoints));
  GridCB->setChecked(r.tableauValeurs);
  SetCouleurBoite(TangenteColor, r.couleurTangente);
  TraitCB->setCurrentIndex(std::clamp(static_cast<int>(r.penStyleTangente), 0, 4));
  Becher->setValue(std::clamp(r.coeffBecher, 1, 6));
  Burette->setValue(std::clamp(r.coeffBurette, 1, 6));
  TangenteCBChange();
}

// Runs on each change of method or of the options button. The stoichiometry tab goes with the two
// equivalence methods and the length choice with the simple tangent; the dialog is then resized to
// what remains visible.
void TChoixTangenteDlg::TangenteCBChange() {
  const bool options = OptionsBtn->isChecked();
  const bool simple = TangenteCB->currentIndex() == 2;
  OptionsPC->setVisible(options);
  OptionsPC->setTabVisible(OptionsPC->indexOf(StoechTS), !simple);
  LargeurCB->setVisible(simple);
  LabelLargeur->setVisible(simple);
  adjustSize();
}

void TChoixTangenteDlg::SpinBas() {
  // Changes the shared setting through the reference, so the new count does not wait for OK.
  // Within 3 to 15 an odd count stays odd: 5 goes to 3 and stops there.
  int& n = reglages().DeriveeNbrePoints;
  if (n > 3) n -= 2;
  NbreEdit->setText(QString::number(n));
}

void TChoixTangenteDlg::SpinHaut() {
  int& n = reglages().DeriveeNbrePoints;
  if (n < 15) n += 2;
  NbreEdit->setText(QString::number(n));
}

void TChoixTangenteDlg::OKBtnClick() {
  auto& r = reglagesGraphe();
  const int i = TangenteCB->currentIndex();
  const TligneRappel d = i == 1 ? lrEquivalenceManuelle : i == 2 ? lrTangente : lrEquivalence;
  dossiers().MethodeTangenteDialogue = d;
  dossiers().MethodeTangente = d;
  r.tableauValeurs = GridCB->isChecked();
  r.penStyleTangente = static_cast<TstylePen>(std::clamp(TraitCB->currentIndex(), 0, 4));
  if (i != 2) {
    r.coeffBecher = Becher->value();
    r.coeffBurette = Burette->value();
  } else {
    // The spin boxes are hidden for a simple tangent and their values ignored. With 1 stored for
    // both, the options button also starts unchecked next time.
    r.coeffBecher = r.coeffBurette = 1;
  }
  // The page keeps its own copy of the coefficients, taken after the branch above has settled
  // them. Without a current page only the shared settings change.
  if (Tpage* page = ctx().pageCouranteP()) {
    page->StoechBecher = r.coeffBecher;
    page->StoechBurette = r.coeffBurette;
  }
  // Entries 0 to 4 give 1, 0.5, 1/3, 0.25 and 0.2.
  r.largeurTangente = 1.0 / (LargeurCB->currentIndex() + 1);
  r.couleurTangente = CouleurBoite(TangenteColor);
  accept();
}

// ---------------------------------------------------------------------------------------------------------------
// origin

std::string LigneOrigine(const std::string& n) { return n + "0=" + n + "-" + "δ" + n; }

TOrigineDlg::TOrigineDlg(const std::string& nomX, QWidget* parent) : QDialog(parent) {
  setObjectName("OrigineDlg");
  setWindowTitle(qs(TxtOrigineDlg));
  // For a variable t the line reads t0=t-δt; the second button shows it as its caption.
  LigneCompile = LigneOrigine(nomX);
  auto* racine = new QVBoxLayout(this);
  TempsCourantBtn = new QPushButton(qs(TxtOrigineChange) + qs(nomX), this);
  TempsCourantBtn->setObjectName("TempsCourantBtn");
  NouveauTempsBtn = new QPushButton(qs(TxtOrigineCree) + qs(LigneCompile), this);
  NouveauTempsBtn->setObjectName("NouveauTempsBtn");
  escapeBtn = new QPushButton(qs(TxtOrigineAnnuler), this);
  escapeBtn->setObjectName("escapeBtn");
  for (QPushButton* b : {TempsCourantBtn, NouveauTempsBtn, escapeBtn}) racine->addWidget(b);
  racine->setSizeConstraint(QLayout::SetMinimumSize);
  // Own result codes replace accept and reject: 6 to change the current variable, 7 to create the
  // new one, 2 to give up.
  connect(TempsCourantBtn, &QPushButton::clicked, this, [this] { done(6); });
  connect(NouveauTempsBtn, &QPushButton::clicked, this, [this] { done(7); });
  connect(escapeBtn, &QPushButton::clicked, this, [this] { done(2); });
}

void TOrigineDlg::showEvent(QShowEvent* e) {
  // room for the longest caption in the font it is drawn with
  int largeur = 0;
  for (QPushButton* b : {TempsCourantBtn, NouveauTempsBtn, escapeBtn}) {
    // Polishing applies the style, which may change the font, and normally happens only at
    // display; measuring sooner could use the wrong metrics.
    b->ensurePolished();
    largeur = std::max(largeur, b->fontMetrics().horizontalAdvance(b->text()));
  }
  setMinimumWidth(largeur + 64);
  QDialog::showEvent(e);
}

int ChoixOrigineDialogue(const std::string& nomX, QWidget* parent) {
  TOrigineDlg d(nomX, parent);
  const int r = ExecuteDialogue(d);
  // Escape or closing the window ends with 0, which becomes 2 here, so callers meet only 2, 6 or
  // 7.
  return r == 6 || r == 7 ? r : 2;
}

// ---------------------------------------------------------------------------------------------------------------
// saved positions

TSavePositionDlg::TSavePositionDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("SavePositionDlg");
  setWindowTitle(qs(TxtSauvePosition));
  auto* racine = new QVBoxLayout(this);
  ParametresGB = new QGroupBox(qs(TxtParametresASauver), this);
  Hint(ParametresGB, HintParametresASauver);
  auto* grille = new QGridLayout(ParametresGB);
  ParamListBox = new QListWidget(ParametresGB);
  ParamListBox->setObjectName("ParamListBox");
  ParamListBox->setMinimumWidth(170);
  ParamListBox->setFixedHeight(5 * ParamListBox->fontMetrics().height() + 12);
  grille->addWidget(new QLabel(qs(TxtNom), ParametresGB), 0, 1);
  grille->addWidget(new QLabel(qs(TxtSignification), ParametresGB), 0, 2);
  grille->addWidget(ParamListBox, 1, 0, 5, 1);
  const char* noms[5] = {"Edit1", "Edit2", "Edit3", "Edit4", "Edit9"};
  const char* sens[5] = {"Edit5", "Edit6", "Edit7", "Edit8", "Edit10"};
  for (int i = 0; i < 5; ++i) {
    edit[i] = new QLineEdit(ParametresGB);
    edit[i]->setObjectName(noms[i]);
    edit[i]->setMaximumWidth(90);
    signif[i] = new QLineEdit(ParametresGB);
    signif[i]->setObjectName(sens[i]);
    grille->addWidget(edit[i], i + 1, 1);
    grille->addWidget(signif[i], i + 1, 2);
  }
  racine->addWidget(ParametresGB);
  racine->setSizeConstraint(QLayout::SetMinimumSize);
  const TboutonsDialogue boutons = RangeeBoutons(*this, *racine, {TxtOK, TxtAbandon, TxtAide});
  OKBtn = boutons.ok;
  CancelBtn = boutons.abandon;
  HelpBtn = boutons.aide;
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
}

void TSavePositionDlg::Ouvre() {
  auto& c = ctx();
  // The rows are X value, Y value, slope, X gap and Y gap. The slope belongs to no single
  // variable, hence the empty name.
  nomVariable = {nomX, nomY, "", nomX, nomY};
  ParamListBox->clear();
  int n = 2;
  if (curseur == curEquivalence) n = 3;
  if (curseur == curReticule && mesureDelta) n = 5;
  if (curseur == curReticuleData && graphe)
    for (int i = 0; i < 5; ++i)
      if (graphe->optionCurseur.contient(static_cast<ToptionCurseur>(i))) n = i + 1;
  n = std::max(n, 2);
  const std::string suffixe = curseur == curEquivalence ? "eq" : "0";
  const char* libelles[5] = {TxtValeurEsp, TxtValeurEsp, TxtPente, TxtEcartEsp, TxtEcartEsp};
  bool uneCochee = false;
  // All five rows are cleared and hidden first, since the next loop touches only the first n and
  // an earlier opening may have shown more.
  for (int i = 0; i < 5; ++i) {
    edit[i]->clear();
    signif[i]->clear();
    edit[i]->setVisible(false);
    signif[i]->setVisible(false);
  }
  for (int i = 0; i < n; ++i) {
    bool permis = true;
    // The slope is not offered for the reticle, yet its row is still listed, disabled. Leaving it
    // out would shift the later rows, and OKBtnClick relies on row number and option number being
    // equal.
    if (curseur == curReticule) permis = i != 2;
    else if (curseur == curReticuleData && graphe) permis = graphe->optionCurseur.contient(static_cast<ToptionCurseur>(i));
    QString libelle = qs(libelles[i]);
    if (permis && i != 2) libelle += qs(nomVariable[i]);
    auto* item = new QListWidgetItem(libelle.trimmed(), ParamListBox);
    item->setFlags(permis ? Qt::ItemIsUserCheckable | Qt::ItemIsEnabled : Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    edit[i]->setVisible(permis);
    signif[i]->setVisible(permis);
    bool lie = false;
    for (int k = 0; k < c.Const.Nbre; ++k) {
      const Tgrandeur* q = grandeur(c.Const.index[k]);
      // A constant already tied to this cursor option supplies its name and expression, so saving
      // again updates it instead of creating a second one. The first match is used.
      if (q && q->isCurseur && q->optionCurseur == static_cast<ToptionCurseur>(i)) {
        edit[i]->setText(qs(q->nom));
        signif[i]->setText(qs(q->fonct ? q->fonct->expression : std::string()));
        if (permis) item->setCheckState(Qt::Checked), uneCochee = true;
        lie = true;
        break;
      }
    }
    if (!lie) {
      std::string defaut;
      // With x and y the proposals are x0, y0, Pente, ƒx and ƒy; for an equivalence the first two
      // become xeq and yeq.
      if (i <= 1) defaut = nomVariable[i] + suffixe;
      else if (i == 2) defaut = "Pente";
      else defaut = "ƒ" + nomVariable[i];
      edit[i]->setText(qs(defaut));
    }
  }
  // With no saved constant to go by, the X and Y values are preselected.
  if (!uneCochee)
    for (int i = 0; i < std::min(2, ParamListBox->count()); ++i) ParamListBox->item(i)->setCheckState(Qt::Checked);
  adjustSize();
}

void TSavePositionDlg::OKBtnClick() {
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  // The values come from the graph and go to the page, so nothing can be saved when either is
  // absent.
  if (!page || !graphe) {
    reject();
    return;
  }
  // One refused row keeps the dialog open, but rows already stored are not undone. A second OK
  // finds their constants by name and writes their values again.
  bool refus = false;
  for (int i = 0; i < ParamListBox->count(); ++i) {
    if (ParamListBox->item(i)->checkState() != Qt::Checked) continue;
    const std::string nom = edit[i]->text().trimmed().toStdString();
    TcodeGrandeur code = nom.empty() ? grandeurInconnue : IndexNom(nom);
    if (code == grandeurInconnue) {
      if (c.NbGrandeurs >= MaxGrandeurs) {
        // a full table: nothing is created and the values do not go anywhere
        AfficheErreur(MsgGrandeursPleines);
        refus = true;
        break;
      }
      // The name is tested before anything is created, so a refused one leaves no entry in the
      // table.
      code = nom.empty() || !NomCorrect(nom, grandeurInconnue) ? grandeurInconnue : AjouteGrandeurExp(nom, Constante);
      if (code == grandeurInconnue) {
        AfficheErreur(MsgNomVide);
        edit[i]->setFocus();
        refus = true;
        continue;
      }
      Tgrandeur& q = *grandeur(code);
      // Only a new constant takes the typed meaning and a unit here; one that already existed
      // keeps its own.
      if (q.fonct) q.fonct->expression = signif[i]->text().toStdString();
      // The slope has its own unit, rows 1 and 4 take that of Y, rows 0 and 3 that of X. An axis
      // name not found in the table gives an empty unit, which is then not applied.
      const std::string unite = i == 2 ? unitePente : (i == 1 || i == 4) ? (IndexNom(nomY) != grandeurInconnue ? grandeur(IndexNom(nomY))->nomUnite() : std::string())
                                                                         : (IndexNom(nomX) != grandeurInconnue ? grandeur(IndexNom(nomX))->nomUnite() : std::string());
      if (!unite.empty()) q.SetNomUnite(unite);
      MajListesGrandeurs();
    } else if (grandeur(code)->genreG != Constante) {
      // The name belongs to a quantity other than a constant, for example a variable. It is
      // refused so that its role is not changed, and the remaining rows are still handled.
      AfficheErreur(MsgNomVide);
      edit[i]->setFocus();
      refus = true;
      continue;
    }
    Tgrandeur& q = *grandeur(code);
    // These two marks are what Ouvre searches for at the next opening to tie the constant to its
    // row.
    q.isCurseur = true;
    q.optionCurseur = static_cast<ToptionCurseur>(i);
    // The row number also indexes the graph's cursor values. The value goes into the current
    // page's own table, under the constant's code.
    page->ValeurConst[code] = graphe->valeurCurseur[i];
    c.ModifFichier = true;
  }
  if (!refus) accept();
}
