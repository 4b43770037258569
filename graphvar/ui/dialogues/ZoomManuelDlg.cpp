/*
 * Lets the user type the bounds and graduations of one graph's axes and locks the scale on them.
 * FormActivate copies the defined axes of Echelle into the table X, with Ligne recording which
 * grid row belongs to which axis. The cell editor passes typed text to ValideCellule, which
 * updates X, and accepting the dialog makes OKBtnClick write X back through Ligne. Echelle must be
 * set before the dialog is shown, since without it nothing is loaded or written.
 */
#include "graphvar/ui/dialogues/ZoomManuelDlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "data/TableGrandeurs.h"
#include "model/GrapheVex.h"
#include "text/FormatNombre.h"
#include "text/LectureNombre.h"
#include "graphvar/ui/modelisation/EditeurReel.h"
#include "graphvar/ui/outils/Hints.h"
#include "graphvar/ui/dialogues/MessagesDialogues.h"
#include "platform/TexteQt.h"

namespace {
constexpr int LargeurColonne = 68, HauteurLigne = 25;

// A whole number of divisions typed in the cell: the integer, or 2 when the text is not one; kept within 1..5.
int Divisions(const QString& texte) {
  // The whole text must be read as an integer: "3.5" stops at the point and gives 2, as do an
  // empty cell and a number too large for long long. Then the clamp applies, so "12" gives 5 and
  // "0" gives 1.
  const std::string t = texte.trimmed().toStdString();
  long long n = 0;
  const auto [fin, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
  if (t.empty() || ec != std::errc() || fin != t.data() + t.size()) n = 2;
  return static_cast<int>(std::clamp(n, 1LL, 5LL));
}
}  // namespace

TZoomManuelDlg::TZoomManuelDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("ZoomManuelDlg");
  setWindowTitle(qs(TxtDefinitionEchelle));
  Ligne.fill(-1);
  MinMaxGrid = new QTableWidget(7, 5, this);
  MinMaxGrid->setObjectName("MinMaxGrid");
  MinMaxGrid->horizontalHeader()->hide();
  MinMaxGrid->verticalHeader()->hide();
  MinMaxGrid->verticalHeader()->setDefaultSectionSize(HauteurLigne);
  MinMaxGrid->horizontalHeader()->setDefaultSectionSize(LargeurColonne);
  MinMaxGrid->setColumnWidth(0, 2 * LargeurColonne);
  MinMaxGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  MinMaxGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  MinMaxGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  MinMaxGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
  auto* delegue = new TdelegueReel(MinMaxGrid);
  delegue->valide = [this](int l, int c, const QString& t) { ValideCellule(l, c, t); };
  // The texts come from X and not from the grid, so X stays the reference for what a cell holds.
  delegue->texte = [this](int l, int c) { return TexteCellule(l, c); };
  MinMaxGrid->setItemDelegate(delegue);
  AutoTickCB = new QCheckBox(qs(TxtGraduationAuto), this);
  AutoTickCB->setObjectName("AutoTickCB");
  connect(AutoTickCB, &QCheckBox::clicked, this, [this] { AutoTickCBClick(); });
  MemeZeroCB = new QCheckBox(qs(TxtMemeZero), this);
  MemeZeroCB->setObjectName("MemeZeroCB");
  BoutonsDialogue(this, OKBtn, CancelBtn, &HelpBtn);
  ZoomAutoBtn = new QPushButton(qs(TxtEchelleAutoBtn), this);
  ZoomAutoBtn->setObjectName("ZoomAutoBtn");
  Hint(ZoomAutoBtn, HintEchelleAutoBtn);
  connect(ZoomAutoBtn, &QPushButton::clicked, this, [this] { ZoomAutoBtnClick(); });
  // leaving a cell by the mouse evaluates it too (the editor commits); only the limits can be chosen while the
  // graduation is automatic
  connect(MinMaxGrid, &QTableWidget::currentCellChanged, this, [this](int l, int c, int, int) {
    if (remplit_ || l < 0) return;
    // Row 0 and column 0 are headings. With automatic graduation, choosing row 2, column 4 lands
    // on row 2, column 2. setCurrentCell emits this signal again, but the new cell passes the
    // test, so it stops there.
    if (l == 0 || c == 0 || (AutoTickCB->isChecked() && c > 2) || (l == LigneTemps && c > 2))
      MinMaxGrid->setCurrentCell(std::max(l, 1), std::clamp(c, 1, 2));
  });
  auto* cases = new QHBoxLayout;
  cases->addWidget(AutoTickCB);
  cases->addWidget(MemeZeroCB);
  cases->addStretch(1);
  auto* boutons = new QHBoxLayout;
  boutons->addWidget(ZoomAutoBtn);
  boutons->addStretch(1);
  boutons->addWidget(OKBtn);
  boutons->addWidget(CancelBtn);
  boutons->addWidget(HelpBtn);
  auto* l = new QVBoxLayout(this);
  l->addWidget(MinMaxGrid);
  l->addLayout(cases);
  l->addLayout(boutons);
}

void TZoomManuelDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FormActivate();
}

QString TZoomManuelDlg::TexteCellule(int ligne, int colonne) const {
  if (ligne < 1 || colonne < 1 || colonne > 4 || ligne >= static_cast<int>(X[colonne].size())) return {};
  const double v = X[colonne][static_cast<size_t>(ligne)];
  // Tested before the automatic case so that the time row, which has no graduation, stays blank
  // there.
  if (colonne >= 3 && ligne == LigneTemps) return {};
  if (colonne >= 3 && AutoTickCB->isChecked()) return qs(TxtAutoCellule);
  if (colonne == 4) return std::isfinite(v) ? QString::number(std::nearbyint(v), 'f', 0) : QString();
  return qs(formatReel(v));
}

void TZoomManuelDlg::FormActivate() {
  if (!Echelle) return;
  remplit_ = true;
  TgrapheVex& g = *Echelle;
  MinMaxGrid->hide();
  // setChecked does not emit clicked, so AutoTickCBClick does not run; the graduation columns are
  // written explicitly further down.
  AutoTickCB->setChecked(g.AutoTick);
  LigneTemps = -1;
  // Freeing the scale is offered only when it is locked, which is what OKBtnClick does by setting
  // useDefault.
  ZoomAutoBtn->setVisible(g.useDefault);
  Ligne.fill(-1);
  const bool polaire = g.OptionGraphe.contient(OgPolaire);
  struct Tligne {
    QString nom;
    double v[5];
  };
  std::vector<Tligne> lignes;
  bool sansTemps = true;
  for (int w = 0; w <= 10; ++w) {
    const Tmonde& m = g.monde[static_cast<size_t>(w)];
    if (!m.defini) continue;
    // Row 0 holds the headings, hence the + 1. If axes 0, 1 and 3 are defined they get rows 1, 2
    // and 3, and Ligne[2] stays -1.
    Ligne[static_cast<size_t>(w)] = static_cast<int>(lignes.size()) + 1;
    QString nom = m.Axe ? qs(m.Axe->nom) : QString();
    if (polaire && lignes.size() < 2) nom = qs(lignes.empty() ? TxtAbscisse : TxtOrdonnee);
    if (m.Axe && IndexNom(m.Axe->nom) == 0) sansTemps = false;
    double mini = m.mini, maxi = m.maxi;
    // Logarithmic axes hold exponents, so -2 and 3 are shown as 0.01 and 1000; inverse axes hold
    // reciprocals. Decibel bounds are shown as held and are converted in OKBtnClick instead.
    if (m.Graduation == gLog) {
      mini = std::pow(10.0, mini);
      maxi = std::pow(10.0, maxi);
    } else if (m.Graduation == gInv) {
      mini = 1 / mini;
      maxi = 1 / maxi;
    }
    // The step shown spans all the divisions: 2 divisions of 0.5 appear as 1. OKBtnClick divides
    // by the count to get deltaAxe back.
    lignes.push_back({nom, {0, mini, maxi, m.Nticks * m.deltaAxe, static_cast<double>(m.Nticks)}});
  }
  if (sansTemps && NbGrandeurs() > 0) {
    // quantity 0 (the time) is on no axis: the model time range
    LigneTemps = static_cast<int>(lignes.size()) + 1;
    lignes.push_back({qs(grandeur(0)->nom) + qs(TxtSuffixeTemps), {0, g.MiniTemps, g.MaxiTemps, 0, 0}});
  }
  const int n = static_cast<int>(lignes.size()) + 1;
  MinMaxGrid->clear();
  MinMaxGrid->setRowCount(n);
  // Sized with the heading row included, so that X and the grid share the same row index.
  for (auto& c : X) c.assign(static_cast<size_t>(n), 0);
  for (int c = 0; c < 5; ++c) {
    auto* t = new QTableWidgetItem(qs(TxtMinMaxEntetes[c]));
    t->setFlags(Qt::ItemIsEnabled);
    t->setBackground(palette().button());
    MinMaxGrid->setItem(0, c, t);
  }
  for (int r = 1; r < n; ++r) {
    const Tligne& li = lignes[static_cast<size_t>(r - 1)];
    auto* t = new QTableWidgetItem(li.nom);
    t->setFlags(Qt::ItemIsEnabled);
    t->setBackground(palette().button());
    MinMaxGrid->setItem(r, 0, t);
    for (int c = 1; c <= 4; ++c) {
      X[static_cast<size_t>(c)][static_cast<size_t>(r)] = li.v[c];
      MinMaxGrid->setItem(r, c, new QTableWidgetItem);
    }
  }
  EcritColonnesGraduation();
  for (int r = 1; r < n; ++r)
    for (int c = 1; c <= 2; ++c) MinMaxGrid->item(r, c)->setText(TexteCellule(r, c));
  // every row shown, without scroll bars
  MinMaxGrid->setFixedSize(MinMaxGrid->columnWidth(0) + 4 * LargeurColonne + 2 * MinMaxGrid->frameWidth(),
                           n * HauteurLigne + 2 * MinMaxGrid->frameWidth());
  MinMaxGrid->setCurrentCell(1, 1);
  MinMaxGrid->show();
  MemeZeroCB->setVisible(!g.OptionGraphe.contient(OgAnalyseurLogique) && !polaire);
  MemeZeroCB->setChecked(g.OptionGraphe.contient(OgMemeZero));
  adjustSize();
  remplit_ = false;
}

void TZoomManuelDlg::EcritColonnesGraduation() {
  const bool autoTick = AutoTickCB->isChecked();
  // The two graduation columns are locked while graduation is automatic, and on the time row in
  // both modes.
  for (int r = 1; r < MinMaxGrid->rowCount(); ++r)
    for (int c = 3; c <= 4; ++c) {
      QTableWidgetItem* t = MinMaxGrid->item(r, c);
      if (!t) continue;
      t->setText(TexteCellule(r, c));
      const bool editable = !autoTick && r != LigneTemps;
      t->setFlags(editable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable : Qt::ItemIsEnabled);
    }
}

void TZoomManuelDlg::AutoTickCBClick() {
  EcritColonnesGraduation();
  // Moves the selection out of the columns that have just been locked.
  if (AutoTickCB->isChecked() && MinMaxGrid->currentColumn() > 2)
    MinMaxGrid->setCurrentCell(std::max(MinMaxGrid->currentRow(), 1), 2);
}

bool TZoomManuelDlg::ValideCellule(int ligne, int colonne, const QString& texte) {
  if (ligne < 1 || colonne < 1 || colonne > 4 || ligne >= MinMaxGrid->rowCount()) return false;
  QTableWidgetItem* t = MinMaxGrid->item(ligne, colonne);
  if (!t) return false;
  try {
    // GetFloat throws on text it cannot read; X is then unchanged and the cell is written again
    // from it. On success the text is kept as typed.
    const double v = GetFloat(texte.toStdString());
    X[static_cast<size_t>(colonne)][static_cast<size_t>(ligne)] = v;
    t->setText(texte);
    return true;
  } catch (const EGetFloatError&) {
    t->setText(TexteCellule(ligne, colonne));
    return false;
  }
}

void TZoomManuelDlg::OKBtnClick() {
  if (!Echelle) return;
  // the cell being typed is taken first
  ValideEditeurOuvert(MinMaxGrid);
  TgrapheVex& g = *Echelle;
  g.AutoTick = AutoTickCB->isChecked();
  g.useDefault = g.useDefaultX = true;
  for (int w = 0; w <= 10; ++w) {
    Tmonde& m = g.monde[static_cast<size_t>(w)];
    const int r = Ligne[static_cast<size_t>(w)];
    if (!m.defini || r < 1 || r >= MinMaxGrid->rowCount()) continue;
    double mini = X[1][static_cast<size_t>(r)], maxi = X[2][static_cast<size_t>(r)];
    // a range narrower than 1 % of its bounds leaves the axis as it was
    if (std::fabs(mini - maxi) >= (std::fabs(mini) + std::fabs(maxi)) / 100) {
      if (m.Graduation == gdB) {
        // Typed decibels go back to a linear ratio: 20 becomes 10 and -20 becomes 0.1.
        mini = std::pow(10.0, mini / 20);
        maxi = std::pow(10.0, maxi / 20);
      }
      m.SetMinMaxDefaut(mini, maxi);
    }
    if (!g.AutoTick) {
      // The count is taken from the cell's text through Divisions, not from X[4]. A step of 10
      // with 5 divisions gives a deltaAxe of 2.
      const QTableWidgetItem* t = MinMaxGrid->item(r, 4);
      const int n = Divisions(t ? t->text() : QString());
      m.Nticks = n;
      m.deltaAxe = X[3][static_cast<size_t>(r)] / n;
    }
  }
  for (auto& m : g.monde) m.zeroInclus = false;
  // Runs after the loop because the step of axis 0 must be final before the other axes copy it.
  if (g.OptionGraphe.contient(OgOrthonorme))
    for (int w = 1; w <= 10; ++w)
      if (g.monde[static_cast<size_t>(w)].defini) g.monde[static_cast<size_t>(w)].deltaAxe = g.monde[0].deltaAxe;
  // The time row belongs to no axis and is absent from Ligne, so its bounds go straight to the
  // model's time range.
  if (LigneTemps > 0) {
    g.MiniTemps = X[1][static_cast<size_t>(LigneTemps)];
    g.MaxiTemps = X[2][static_cast<size_t>(LigneTemps)];
  }
  // A hidden box means the option does not apply to this kind of graph, so it is left as it was.
  if (!MemeZeroCB->isHidden()) {
    if (MemeZeroCB->isChecked()) g.OptionGraphe.ajoute(OgMemeZero);
    else g.OptionGraphe.retire(OgMemeZero);
  }
}

void TZoomManuelDlg::ZoomAutoBtnClick() {
  if (Echelle) {
    Echelle->useDefault = Echelle->useDefaultX = false;
    Echelle->AutoTick = true;
  }
  // This code differs from Accepted, so done skips OKBtnClick and the typed values are dropped.
  done(EchelleAuto);
}

void TZoomManuelDlg::done(int r) {
  // The graph is updated before the dialog closes, so the caller finds the new scale when the
  // dialog returns.
  if (r == QDialog::Accepted) OKBtnClick();
  QDialog::done(r);
}
