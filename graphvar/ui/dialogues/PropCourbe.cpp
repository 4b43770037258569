/*
 * Displays measurements of one curve on the current page and edits the shared settings that shape
 * smoothed, derived, spline and text curves. Affecte stores a copy of the curve, FormActivate
 * loads the settings into the widgets and picks the groups worth showing, then MaJ computes the
 * measurements. Edits travel back through the signal handlers into the settings, followed by a
 * full recomputation, a notification or a plain repaint, depending on what the setting affects.
 * While remplit_ is true the handlers return at once, so loading the widgets is not taken for an
 * edit.
 */
#include "graphvar/ui/dialogues/PropCourbe.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "base/Reglages.h"
#include "base/Services.h"
#include "calc/Recalcul.h"
#include "data/TableGrandeurs.h"
#include "model/ReglagesGraphe.h"
#include "platform/CouleursQt.h"
#include "platform/TexteQt.h"
#include "graphvar/ui/modelisation/EditeurReel.h"
#include "graphvar/ui/outils/Hints.h"
#include "graphvar/ui/dialogues/MessagesDialogues.h"

namespace {
// Set by the constructor and cleared by the destructor of the window it points to; it does not own
// the window.
TPropCourbeForm* gFenetre = nullptr;

// A count of points for the derivative: odd, 3 to 15, changed by 2 with the arrows only.
class TspinImpair : public QSpinBox {
public:
  // The range is wider than 3 to 15 because stepBy holds those limits itself; a stored count
  // outside them, such as 21, is still shown as it is.
  explicit TspinImpair(QWidget* parent) : QSpinBox(parent) {
    setRange(1, 99);
    FlechesSeules(this);
  }
  // Only the sign of pas counts, so a page step also moves by 2. From 4 down gives max(2, 3) = 3,
  // and from 14 up gives min(16, 15) = 15, which brings an even count back to odd at the ends. At
  // 3 going down or 15 going up the value stays, so valueChanged is not emitted and nothing is
  // recomputed.
  void stepBy(int pas) override {
    int v = value();
    if (pas < 0 && v > 3) v = std::max(v - 2, 3);
    else if (pas > 0 && v < 15) v = std::min(v + 2, 15);
    setValue(v);
  }

protected:
  // Both arrows stay enabled at the limits too, where stepBy leaves the value alone.
  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
};

bool DeriveeOuEnveloppe(const Tgrandeur* g) {
  return g && g->fonct && (g->fonct->genreC == g_derivee || g->fonct->genreC == g_enveloppe);
}

// g is a derivative or an envelope, or its formula reads one.
bool DependDeDerivee(const Tgrandeur* g) {
  // The quantity's own kind is tested first, then each quantity flagged in its dependency set. The
  // search does not recurse into the dependencies of those quantities.
  if (!g || !g->fonct) return false;
  if (DeriveeOuEnveloppe(g)) return true;
  for (TcodeGrandeur k = 0; k < NbGrandeurs(); ++k)
    if (g->fonct->depend.test(static_cast<size_t>(k)) && DeriveeOuEnveloppe(grandeur(k))) return true;
  return false;
}

// The bound here is the number of slots; MaJ also requires the code to be below NbGrandeurs()
// before it indexes the page's values.
Tgrandeur* GrandeurDe(int code) { return code >= 0 && code < NbreSlots ? grandeur(code) : nullptr; }
}  // namespace

TPropCourbeForm* PropCourbeForm() { return gFenetre; }

TPropCourbeForm::TPropCourbeForm(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName("PropCourbeForm");
  setWindowTitle(qs(TxtInformation));
  gFenetre = this;
  CourbeEdit = new QLineEdit(this);
  CourbeEdit->setObjectName("CourbeEdit");
  CourbeEdit->setReadOnly(true);
  CourbeEdit->setFrame(false);
  Grid = new QTableWidget(5, 2, this);
  Grid->setObjectName("Grid");
  Grid->horizontalHeader()->hide();
  Grid->verticalHeader()->hide();
  Grid->horizontalHeader()->setDefaultSectionSize(100);
  Grid->horizontalHeader()->setStretchLastSection(true);
  Grid->verticalHeader()->setDefaultSectionSize(24);
  Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->setFixedHeight(5 * 24 + 2 * Grid->frameWidth());
  Grid->setMinimumWidth(220 + 2 * Grid->frameWidth());
  // Both columns get their items here, which lets MaJ write to item(r, 1) without a null test.
  for (int r = 0; r < 5; ++r) {
    auto* t = new QTableWidgetItem(qs(TxtGrandeursCourbe[r]));
    t->setBackground(palette().button());
    Grid->setItem(r, 0, t);
    Grid->setItem(r, 1, new QTableWidgetItem);
  }

  LissageGB = new QGroupBox(qs(TxtLissage), this);
  LissageGB->setObjectName("LissageGB");
  OrdreLissageSE = new QSpinBox(LissageGB);
  OrdreLissageSE->setObjectName("OrdreLissageSE");
  OrdreLissageSE->setRange(1, 32);
  OrdreLissageSE->setValue(3);
  FlechesSeules(OrdreLissageSE);
  Hint(OrdreLissageSE, HintOrdreLissage);
  auto* fl = new QFormLayout(LissageGB);
  fl->addRow(qs(TxtNombrePoints), OrdreLissageSE);

  DeriveGB = new QGroupBox(qs(TxtMethodeDerivee), this);
  DeriveGB->setObjectName("DeriveGB");
  NbreEdit = new TspinImpair(DeriveGB);
  NbreEdit->setObjectName("NbreEdit");
  NbreEdit->setValue(5);
  auto* degreGB = new QGroupBox(qs(TxtTypeLissage), DeriveGB);
  degreGB->setObjectName("DegreRG");
  DegreRG = new QButtonGroup(this);
  auto* ld = new QVBoxLayout(degreGB);
  for (int i = 0; i < 3; ++i) {
    degres[i] = new QRadioButton(qs(TxtDegres[i]), degreGB);
    // The button id is the degree minus one: DeriveeChange adds the one back and FormActivate
    // subtracts it.
    DegreRG->addButton(degres[i], i);
    ld->addWidget(degres[i]);
  }
  ExtrapoleDerCB = new QCheckBox(qs(TxtExtrapoleDerivee), DeriveGB);
  ExtrapoleDerCB->setObjectName("ExtrapoleDerCB");
  auto* fd = new QFormLayout(DeriveGB);
  fd->addRow(qs(TxtPointsUtilises), NbreEdit);
  fd->addRow(degreGB);
  fd->addRow(ExtrapoleDerCB);

  SplineGB = new QGroupBox(qs(TxtLissageBspline), this);
  SplineGB->setObjectName("SplineGB");
  OrdreSplineSE = new QSpinBox(SplineGB);
  OrdreSplineSE->setObjectName("OrdreSplineSE");
  OrdreSplineSE->setRange(3, 7);
  OrdreSplineSE->setValue(3);
  Hint(OrdreSplineSE, HintOrdreSpline);
  auto* fs = new QFormLayout(SplineGB);
  fs->addRow(qs(TxtOrdreLissage), OrdreSplineSE);

  TexteGB = new QGroupBox(qs(TxtVariableTexte), this);
  TexteGB->setObjectName("TexteGB");
  SpinEditHauteur = new QSpinBox(TexteGB);
  SpinEditHauteur->setObjectName("SpinEditHauteur");
  SpinEditHauteur->setRange(1, 8);
  SpinEditHauteur->setValue(8);
  NbreSE = new QSpinBox(TexteGB);
  NbreSE->setObjectName("NbreSE");
  NbreSE->setRange(8, 128);
  NbreSE->setValue(8);
  auto* ft = new QFormLayout(TexteGB);
  ft->addRow(qs(TxtTailleTexte), SpinEditHauteur);
  ft->addRow(qs(TxtNbreMaxiAfficher), NbreSE);

  ExitBtn = new QPushButton(qs(TxtFermer), this);
  ExitBtn->setObjectName("ExitBtn");
  connect(ExitBtn, &QPushButton::clicked, this, &QWidget::close);

  auto* l = new QVBoxLayout(this);
  l->addWidget(CourbeEdit);
  l->addWidget(Grid);
  l->addWidget(LissageGB);
  l->addWidget(DeriveGB);
  l->addWidget(SplineGB);
  l->addWidget(TexteGB);
  auto* bas = new QHBoxLayout;
  bas->addStretch(1);
  bas->addWidget(ExitBtn);
  l->addLayout(bas);
  // The window follows its size hint, so it shrinks or grows when FormActivate hides or shows
  // groups, and it cannot be resized by hand.
  l->setSizeConstraint(QLayout::SetFixedSize);

  // the settings change at once; the pages are recomputed for those the derived columns read
  auto recalcule = [this] {
    // The recomputation precedes the two messages so that whoever handles them reads the new
    // values. The signals are connected after the initial setValue calls, so the defaults above do
    // not reach the settings.
    if (remplit_) return;
    RecalculeTout();
    EnvoieMaj(majValeur, 0);
    EnvoieMaj(majDerivee, 0);
  };
  connect(OrdreLissageSE, &QSpinBox::valueChanged, this, [this, recalcule](int v) {
    if (remplit_) return;
    reglages().OrdreFiltrage = v;
    recalcule();
  });
  connect(NbreEdit, &QSpinBox::valueChanged, this, [this](int) { DeriveeChange(); });
  // idClicked answers user clicks only, whereas valueChanged and toggled also fire when the
  // program sets the widget; those two need the remplit_ guard.
  connect(DegreRG, &QButtonGroup::idClicked, this, [this](int) { DeriveeChange(); });
  connect(ExtrapoleDerCB, &QCheckBox::toggled, this, [this](bool) { DeriveeChange(); });
  connect(OrdreSplineSE, &QSpinBox::valueChanged, this, [this](int v) {
    if (remplit_) return;
    reglagesGraphe().ordreSpline = v;
    // The spline order affects the drawing alone, so a repaint is enough; repeint stays empty
    // until the window sets it.
    if (repeint) repeint();
  });
  connect(SpinEditHauteur, &QSpinBox::valueChanged, this, [this](int v) {
    if (remplit_) return;
    reglagesGraphe().tailleTexteGraphe = v;
    EnvoieMaj(majValeur, 0);
  });
  connect(NbreSE, &QSpinBox::valueChanged, this, [this](int v) {
    if (remplit_) return;
    reglagesGraphe().nbreTexteMax = v;
    EnvoieMaj(majValeur, 0);
  });
}

TPropCourbeForm::~TPropCourbeForm() {
  if (gFenetre == this) gFenetre = nullptr;
}

void TPropCourbeForm::DeriveeChange() {
  if (remplit_) return;
  auto& r = reglages();
  int n = NbreEdit->value();
  // checkedId is -1 when no button is checked, which gives degree 1.
  const int degre = std::max(DegreRG->checkedId(), 0) + 1;
  // the cubic needs five points at least
  if (degre == 3 && n < 5) n = 5;
  // setValue would emit valueChanged and enter this method again; the flag stops that. With the
  // cubic chosen and 3 points, n becomes 5, and both the box and the setting receive 5.
  remplit_ = true;
  NbreEdit->setValue(n);
  remplit_ = false;
  r.DeriveeNbrePoints = n;
  r.DeriveeDegre = degre;
  r.DeriveeExtrapole = ExtrapoleDerCB->isChecked();
  RecalculeTout();
  EnvoieMaj(majValeur, 0);
  EnvoieMaj(majDerivee, 0);
}

void TPropCourbeForm::Affecte(const TCoordonnee& courbe, TgrapheVex* graphe, bool tangentes) {
  Acourbe = courbe;
  Agraphe = graphe;
  tangenteEnCours = tangentes;
  // Must follow the three assignments: the visibility of the groups is decided from Acourbe and
  // tangenteEnCours.
  FormActivate();
  MaJ();
}

void TPropCourbeForm::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // The settings may have changed elsewhere while the window was hidden, so they are loaded again;
  // the measurements are left to MaJ.
  FormActivate();
}

void TPropCourbeForm::FormActivate() {
  remplit_ = true;
  const auto& rg = reglagesGraphe();
  const auto& r = reglages();
  SpinEditHauteur->setValue(rg.tailleTexteGraphe);
  ExtrapoleDerCB->setChecked(r.DeriveeExtrapole);
  NbreSE->setValue(rg.nbreTexteMax);
  SplineGB->setVisible(Acourbe.Trace.contient(trLigne) && Acourbe.Ligne == LiSpline);
  OrdreSplineSE->setValue(std::min(rg.ordreSpline, 7));
  const Tgrandeur* gx = GrandeurDe(Acourbe.codeX);
  const Tgrandeur* gy = GrandeurDe(Acourbe.codeY);
  bool lissage = false;
  if (gy && gy->fonct && (gy->fonct->genreC == g_lissageGlissant || gy->fonct->genreC == g_lissageCentre)) {
    const Pelement e = gy->fonct->calcul;
    // The shared order is offered only when the smoothing formula's calcul is null or has no
    // OperandDebut.
    lissage = !(e && e->OperandDebut);
  }
  LissageGB->setVisible(lissage);
  OrdreLissageSE->setValue(r.OrdreFiltrage);
  TexteGB->setVisible((gy && gy->fonct && gy->fonct->genreC == g_texte) || Acourbe.Trace.contient(trTexte));
  NbreEdit->setValue(r.DeriveeNbrePoints);
  // Clamping keeps the id within the three buttons: a stored degree of 0 selects id 0, a stored 5
  // selects id 2.
  if (QAbstractButton* b = DegreRG->button(std::clamp(r.DeriveeDegre, 1, 3) - 1)) b->setChecked(true);
  DeriveGB->setVisible(DependDeDerivee(gx) || DependDeDerivee(gy) || Acourbe.Trace.contient(trVitesse) ||
                       Acourbe.Trace.contient(trAcceleration) || tangenteEnCours);
  remplit_ = false;
}

void TPropCourbeForm::MaJ() {
  Tgrandeur* gx = GrandeurDe(Acourbe.codeX);
  Tgrandeur* gy = GrandeurDe(Acourbe.codeY);
  CourbeEdit->setText(qs(TxtCaracteristiquesDe) + qs(Acourbe.nomX) + "(" + qs(Acourbe.nomY) + ")");
  QPalette p = CourbeEdit->palette();
  p.setColor(QPalette::Text, VersQColor(Acourbe.couleur));
  CourbeEdit->setPalette(p);
  // Cleared before the early returns, so a curve without data shows blanks and not the values of
  // the previous one.
  for (int r = 0; r < 5; ++r) Grid->item(r, 1)->setText(QString());
  Tpage* page = ctx().pageCouranteP();
  if (!gx || !gy || !page || Acourbe.codeX >= NbGrandeurs() || Acourbe.codeY >= NbGrandeurs()) return;
  const TVecteur* x = page->ValeurVar[Acourbe.codeX].get();
  const TVecteur* y = page->ValeurVar[Acourbe.codeY].get();
  if (!x || !y) return;
  const TcaracteristiquesCourbe c = CalculCaracteristiques(*x, *y, page->nmes());
  valeurEff = c.valeurEff;
  valeurMoy = c.valeurMoy;
  valeurMin = c.valeurMin;
  valeurMax = c.valeurMax;
  periode = c.periode;
  // the frequency in the inverse of X's unit, neither given nor imposed
  varF.RecopieUnite(*gx);
  varF.UniteDonnee = false;
  varF.UniteImposee = false;
  try {
    varF.InverseUnite();
  } catch (const EUniteError&) {
    // The frequency is still displayed when the unit cannot be inverted; only varF is marked as
    // incorrect.
    varF.Correct = false;
  }
  // NaN means that no period was found: period and frequency then read as unknown and the RMS cell
  // stays blank. Otherwise a period of 0.02 gives a frequency of 1 / 0.02 = 50.
  if (std::isnan(periode)) {
    Grid->item(0, 1)->setText(qs(TxtInconnu));
    Grid->item(1, 1)->setText(qs(TxtInconnu));
  } else {
    Grid->item(0, 1)->setText(qs(gx->formatValeurEtUnite(periode)));
    Grid->item(1, 1)->setText(qs(varF.formatValeurEtUnite(1 / periode)));
    Grid->item(3, 1)->setText(qs(gy->formatValeurEtUnite(valeurEff)));
  }
  // Peak-to-peak and mean do not need a period, so they have their own condition; a minimum of -2
  // and a maximum of 3 show 5.
  if (c.valide) {
    Grid->item(2, 1)->setText(qs(gy->formatValeurEtUnite(valeurMax - valeurMin)));
    Grid->item(4, 1)->setText(qs(gy->formatValeurEtUnite(valeurMoy)));
  }
}
