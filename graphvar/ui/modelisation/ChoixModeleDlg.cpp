// The model choice dialog: tabs of kind buttons with pictures of their curves drawn here, the typed model compiled
// into the next slot, the ordinate pair the model goes on.
#include "graphvar/ui/modelisation/ChoixModeleDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <numbers>

#include "base/Services.h"
#include "data/Contexte.h"
#include "data/TableGrandeurs.h"
#include "fit/OptionsModele.h"
#include "formula/MessagesFormule.h"
#include "formula/Modele.h"
#include "platform/Dialogues.h"
#include "platform/TexteQt.h"
#include "text/Utilitaires.h"
#include "graphvar/ui/outils/Hints.h"
#include "graphvar/ui/modelisation/MessagesModeleDlg.h"

namespace {

// "Ajouter", "Remplacer" and "Abandon" along the bottom of both model dialogs, and the tab change.
template <typename Dialogue>
void BoutonsDuBas(Dialogue& d, QBoxLayout& racine) {
  // The two dialogs share no base class of their own; the template relies on their having the same
  // member names. PageControl must exist before the call, since its signal is connected here. Both
  // constructors call this last, so that adding their tabs does not yet run PageControlChange.
  auto* lb = new QHBoxLayout;
  d.AjouteBtn = new QPushButton(qs(TxtAjouterModele), &d);
  d.AjouteBtn->setObjectName("AjouteBtn");
  d.NouveauBtn = new QPushButton(qs(TxtRemplacerModele), &d);
  d.NouveauBtn->setObjectName("NouveauBtn");
  d.AbandonBtn = new QPushButton(qs(TxtAbandon), &d);
  d.AbandonBtn->setObjectName("AbandonBtn");
  lb->addStretch(1);
  lb->addWidget(d.AjouteBtn);
  lb->addWidget(d.NouveauBtn);
  lb->addWidget(d.AbandonBtn);
  racine.addLayout(lb);
  QObject::connect(d.AjouteBtn, &QPushButton::clicked, &d, [&d] { d.AjouteBtnClick(); });
  QObject::connect(d.NouveauBtn, &QPushButton::clicked, &d, [&d] { d.NouveauBtnClick(); });
  QObject::connect(d.AbandonBtn, &QPushButton::clicked, &d, &QDialog::reject);
  QObject::connect(d.PageControl, &QTabWidget::currentChanged, &d, [&d] { d.PageControlChange(); });
}

// One predefined kind with the texts of its button. A kind missing from the table, such as
// mgManuel, gets empty texts from CaptionGenre and HintGenre.
struct Tgenre {
  TgenreModeleGr g;
  const char* caption;
  const char* hint;
};
// The search goes by kind, so the order here is free. mgRadio and mgEchelon have the same caption,
// and only the hint and the picture tell them apart. The empty hint of mgSinus means no tooltip.
constexpr Tgenre Genres[] = {
    {mgLineaire, "Linéaire", "y=a*x"},
    {mgAffine, "Affine", "y=a*x+b"},
    {mgParabolique, "Parabole", "y=a+b*x+c*x^2"},
    {mgRadio, "Exponentielle", "y=A*exp(-t/tau)"},
    {mgEchelon, "Exponentielle", "y=A*(1-exp(-t/tau))"},
    {mgPuissance, "Puissance", "y=A*x^n"},
    {mgSinus, "Sinusoïde", ""},
    {mgSinusDiverge, "Oscillations divergentes", "y=a+b.sin(wt+phi).exp(t/tau)"},
    {mgSinusAmorti, "Amorties (période)", "y=a+b.sin(2.pi.t/T+phi).exp(-t/tau)"},
    {mgQualite, "Amorties (pulsation)", "y=a+b.sin(wt+phi).exp(-t/tau)"},
    {mgPasseBas1, "Passe-bas", "H0/(1+j*f/f0)"},
    {mgPasseHaut1, "Passe-haut", "H0j*f/f0/(1+j*f/f0)"},
    {mgPasseBande, "Passe-bande", "H0/(1+j*Q(f/f0-f0/f))"},
    {mgPasseBas2, "Passe-bas ordre 2", "H0/(1+j*f/f0/Q+(j*f/f0)^2)"},
    {mgPasseHaut2, "Passe-haut ordre 2", "H0*(f/f0)^2/(1+j*2*m*f/f0+(j*f/f0)^2)"},
    {mgSigmoide, "Sigmoïde", "y=ymin+(ymax-ymin)/(1+(x/x0)^n)"},
    {mgLogistique, "Logistique", "y=y0/(1+exp((x0-xm)/Deltax))"},
    {mgDoubleExponentielle, "Deux exp.", "y=y0*(1+a1*exp(-x/x1)+a2*exp(-x/x2))"},
    {mgHyperbolique, "Michaelis", "y=Vm.S0/(KM+S0)"},
    {mgGauss, "Gauss", "y=A*exp(-((x-x0)/sigma)^2/2)"},
    {mgLorentz, "Lorentz", "y=A/((x-x0)^2+(Gamma/2)^2)"},
};

const Tgenre* genre(TgenreModeleGr g) {
  for (const Tgenre& k : Genres)
    if (k.g == g) return &k;
  return nullptr;
}

// The shape of each kind on [0, 1] x [0, 1] (y upwards), for its button's picture.
double Forme(TgenreModeleGr g, double x) {
  // Only the look matters here, not the model's real parameters. Some curves leave the unit
  // square, for instance the diverging oscillation, which reaches about 1.10 near x = 0.81;
  // ImageGenre cuts the result to 0..1 before drawing.
  constexpr double Pi = std::numbers::pi;
  // x = 0 gives 0.01, x = 0.5 gives 1 and x = 1 gives 100, so the cutoff or resonance at f = 1
  // falls in the middle of the picture.
  const double f = std::pow(10.0, 4 * x - 2);  // a logarithmic frequency axis for the filters
  auto gain = [](double v) { return std::clamp(v, 0.0, 1.0); };
  switch (g) {
    case mgLineaire: return 0.05 + 0.9 * x;
    case mgAffine: return 0.3 + 0.6 * x;
    case mgParabolique: return 0.1 + 3.2 * (x - 0.5) * (x - 0.5);
    case mgRadio: return 0.05 + 0.9 * std::exp(-4 * x);
    case mgEchelon: return 0.05 + 0.85 * (1 - std::exp(-5 * x));
    case mgPuissance: return 0.05 + 0.9 * x * x * x;
    case mgSinus: return 0.5 + 0.4 * std::sin(4 * Pi * x);
    case mgSinusDiverge: return 0.5 + 0.1 * std::sin(8 * Pi * x) * std::exp(2.2 * x);
    case mgSinusAmorti:
    case mgQualite: return 0.5 + 0.45 * std::cos(8 * Pi * x) * std::exp(-3 * x);
    case mgPasseBas1: return gain(0.85 / std::abs(std::complex<double>(1, f)));
    case mgPasseHaut1: return gain(0.85 * f / std::abs(std::complex<double>(1, f)));
    case mgPasseBande: return gain(0.85 / std::abs(std::complex<double>(1, 3 * (f - 1 / f))));
    // At f = 1 the modulus is 0.5, so the value is 0.5 / 0.5 = 1, the top of the picture. Just
    // below that frequency the resonance goes slightly higher, and gain() flattens it.
    case mgPasseBas2: return gain(0.5 / std::abs(std::complex<double>(1 - f * f, f / 2)));
    case mgPasseHaut2: return gain(0.5 * f * f / std::abs(std::complex<double>(1 - f * f, f / 2)));
    // The lower bound on x keeps the negative power finite at x = 0. At x = 0.5 the power is 1 and
    // the curve is at 0.5.
    case mgSigmoide: return 0.1 + 0.8 / (1 + std::pow(std::max(x, 1e-9) / 0.5, -6));
    case mgLogistique: return 0.05 + 0.85 / (1 + std::exp((0.5 - x) / 0.08));
    // The two exponentials weigh 0.5 and -1.5, so at x = 0 the bracket is 1 + 0.5 - 1.5 = 0 and
    // the curve starts at 0.05. Their slopes cancel there as well, which gives the flat start.
    case mgDoubleExponentielle: return 0.05 + 0.85 * (1 + std::exp(-x / 0.1) * 0.1 / 0.2 - std::exp(-x / 0.3) * 0.3 / 0.2);
    case mgHyperbolique: return 0.05 + 0.9 * x / (0.2 + x) * 1.2;
    case mgGauss: return 0.05 + 0.85 * std::exp(-std::pow((x - 0.5) / 0.12, 2) / 2);
    // 0.01 is the square of the half width 0.1: at x = 0.6 the fraction is one half and the curve
    // is at 0.475.
    case mgLorentz: return 0.05 + 0.85 * 0.01 / ((x - 0.5) * (x - 0.5) + 0.01);
    default: return 0.5;
  }
}

QPixmap ImageGenre(TgenreModeleGr g) {
  constexpr int L = 64, H = 40;
  QPixmap p(L, H);
  p.fill(Qt::white);
  QPainter d(&p);
  d.setRenderHint(QPainter::Antialiasing);
  d.setPen(QPen(Qt::gray, 1));
  d.drawLine(3, H - 3, L - 2, H - 3);
  d.drawLine(3, 2, 3, H - 3);
  QPainterPath chemin;
  for (int i = 0; i <= 60; ++i) {
    const double x = i / 60.0;
    const double y = std::clamp(Forme(g, x), 0.0, 1.0);
    // Pixels count downwards, so y is subtracted: y = 0 falls on row 36 and y = 1 on row 4, while
    // x runs from column 4 to column 60.
    const QPointF pt(4 + x * (L - 8), H - 4 - y * (H - 8));
    if (i == 0) chemin.moveTo(pt);
    else chemin.lineTo(pt);
  }
  d.setPen(QPen(QColor(0, 0, 160), 2));
  d.drawPath(chemin);
  return p;
}

// The range is tested first, so that a code out of bounds, as for an unknown name, is not passed
// to grandeur().
bool estVariable(TcodeGrandeur c) {
  return c < MaxGrandeurs && grandeur(c) && grandeur(c)->genreG == Variable;
}

// The compiler's message in a box, then the faulty text selected in the edit: at least the character the compiler
// stopped at, within the text (pos counts characters from 1).
void MontreErreur(QLineEdit& edit, int pos, int longueur) {
  const std::string& message = ctx().MessageErreur;
  AfficheErreur(message.empty() ? std::string(MsgErreurSyntaxe) : message);
  const int taille = static_cast<int>(edit.text().size());
  // The inner maxima keep each upper bound at or above its lower bound, which std::clamp requires,
  // even for an empty text. With 10 characters, pos = 11 and a length of 0, the start is 9 and the
  // length 1: the last character is selected.
  const int debut = std::clamp(pos - 1, 0, std::max(taille - 1, 0));
  edit.setFocus();
  edit.setSelection(debut, std::clamp(longueur, 1, std::max(taille - debut, 1)));
}

// A single dialog serves successive calls, so the chosen kind, the tab and the check marks are
// still there at the next opening.
std::unique_ptr<TChoixModeleDlg> gDialogue;
}  // namespace

// The result is an empty string, not null, for a kind outside the table. ConstruitOnglet relies on
// the same rule in HintGenre when it reads the first character of the hint.
const char* CaptionGenre(TgenreModeleGr g) {
  const Tgenre* k = genre(g);
  return k ? k->caption : "";
}
const char* HintGenre(TgenreModeleGr g) {
  const Tgenre* k = genre(g);
  return k ? k->hint : "";
}

TChoixModeleDlg& ChoixModeleDlg() {
  if (!gDialogue) gDialogue = std::make_unique<TChoixModeleDlg>();
  return *gDialogue;
}
// References obtained from ChoixModeleDlg() are no longer valid after this; a later call creates a
// new dialog. As with other widgets, the dialog must go before the QApplication does.
void DetruitChoixModeleDlg() { gDialogue.reset(); }

TChoixModeleDlg::TChoixModeleDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("ChoixModeleDlg");
  setWindowTitle(qs(TxtDefinitionModele));
  auto* racine = new QVBoxLayout(this);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName("PageControl");
  racine->addWidget(PageControl);

  // the typed model
  auto* manuelle = new QWidget(PageControl);
  manuelle->setObjectName("ModManuel");
  auto* lm = new QVBoxLayout(manuelle);
  GenreModeleRG = new QGroupBox(qs(TxtTypeModelisation), manuelle);
  GenreModeleRG->setObjectName("GenreModeleRG");
  auto* lg = new QHBoxLayout(GenreModeleRG);
  const char* const textes[3] = {TxtFonction, TxtEquaDiff1, TxtEquaDiff2};
  auto* groupeGenres = new QButtonGroup(this);
  // The button ids 0, 1 and 2 follow the order function, first order, second order. Active,
  // MajEnTete and PageControlChange use the same positions in genres.
  for (int i = 0; i < 3; ++i) {
    genres[static_cast<size_t>(i)] = new QRadioButton(qs(textes[i]), GenreModeleRG);
    lg->addWidget(genres[static_cast<size_t>(i)]);
    groupeGenres->addButton(genres[static_cast<size_t>(i)], i);
  }
  genres[0]->setChecked(true);
  // idClicked comes from the user's clicks, not from setChecked, so Active can select a kind
  // without running this.
  connect(groupeGenres, &QButtonGroup::idClicked, this, [this] {
    MajEnTete();
    PageControlChange();
  });
  lm->addWidget(GenreModeleRG);
  yEdit = new QLineEdit(manuelle);
  yEdit->setObjectName("yEdit");
  yEdit->setMinimumWidth(360);
  lm->addWidget(yEdit);
  DeriveeLabel = new QLabel(manuelle);
  DeriveeLabel->setObjectName("DeriveeLabel");
  DeriveeLabel->hide();
  lm->addWidget(DeriveeLabel);
  lm->addStretch(1);
  PageControl->addTab(manuelle, qs(TxtOngletManuelle));

  // Created without a parent: ConstruitOnglet puts it in the layout of its tab, and the page then
  // becomes its owner. The same goes for the filtres widget below.
  cosinusCB = new QCheckBox(qs(TxtCosinus));
  cosinusCB->setObjectName("cosinusCB");
  auto* filtres = new QWidget;
  auto* lf = new QVBoxLayout(filtres);
  lf->setContentsMargins(0, 0, 0, 0);
  DecibelCB = new QCheckBox(qs(TxtDecibel), filtres);
  DecibelCB->setObjectName("DecibelCB");
  lf->addWidget(DecibelCB);
  QualiteRG = new QGroupBox(filtres);
  QualiteRG->setObjectName("QualiteRG");
  auto* lq = new QHBoxLayout(QualiteRG);
  // Although their group is hidden, these two buttons carry the setting through the dialog: Active
  // checks one according to ModeleQualite, and Accepte writes the state back.
  amortissementRB = new QRadioButton(qs(TxtFacteurAmortissement), QualiteRG);
  qualiteRB = new QRadioButton(qs(TxtFacteurQualite), QualiteRG);
  lq->addWidget(amortissementRB);
  lq->addWidget(qualiteRB);
  lf->addWidget(QualiteRG);
  QualiteRG->hide();  // hidden on the form: the setting comes from the options

  // The calls must stay in this order after the typed tab, because the number given here indexes
  // groupes_ while PageControlChange uses the index of the current tab. The two have to agree.
  ConstruitOnglet(1, {mgLineaire, mgAffine, mgParabolique, mgRadio, mgEchelon, mgPuissance});
  ConstruitOnglet(2, {mgSinus, mgSinusDiverge, mgSinusAmorti, mgQualite}, cosinusCB);
  ConstruitOnglet(3, {mgPasseBas1, mgPasseHaut1, mgPasseBande, mgPasseBas2, mgPasseHaut2}, filtres);
  ConstruitOnglet(4, {mgSigmoide, mgLogistique, mgDoubleExponentielle, mgHyperbolique, mgGauss, mgLorentz});
  // Each predefined tab starts with one button checked, so that PageControlChange finds a kind to
  // choose when the tab is opened. setChecked does not emit clicked, hence ModeleChoisi is not
  // changed by these lines.
  boutons[mgAffine]->setChecked(true);
  boutons[mgSinus]->setChecked(true);
  boutons[mgPasseBande]->setChecked(true);
  boutons[mgSigmoide]->setChecked(true);

  CoordRG = new QGroupBox(this);
  CoordRG->setObjectName("CoordRG");
  coordLayout_ = new QVBoxLayout(CoordRG);
  racine->addWidget(CoordRG);
  CoordRG->hide();

  BoutonsDuBas(*this, *racine);
  NouveauBtn->setDefault(true);
}

// Builds one tab of exclusive buttons, three to a row, with an optional widget under them. The
// kind is kept both as the button's id in the group, for TagSurOnglet, and as its "tag" property,
// for the methods that start from a button.
void TChoixModeleDlg::ConstruitOnglet(int onglet, const std::vector<TgenreModeleGr>& liste, QWidget* extra) {
  static const char* const titres[5] = {TxtOngletManuelle, TxtOngletClassiques, TxtOngletOscillations,
                                        TxtOngletFiltres, TxtOngletSpeciales};
  static const char* const noms[5] = {"ModManuel", "ModVarevo", "ModOscillations", "ModFiltres", "ModSpeciales"};
  auto* page = new QWidget(PageControl);
  page->setObjectName(noms[onglet]);
  auto* l = new QVBoxLayout(page);
  auto* grille = new QGridLayout;
  auto* groupe = new QButtonGroup(this);
  groupe->setExclusive(true);
  groupes_[static_cast<size_t>(onglet)] = groupe;
  int i = 0;
  for (TgenreModeleGr g : liste) {
    auto* b = new QToolButton(page);
    b->setObjectName(QString("Genre%1").arg(static_cast<int>(g)));
    b->setProperty("tag", static_cast<int>(g));
    b->setCheckable(true);
    b->setText(qs(CaptionGenre(g)));
    b->setIcon(ImageGenre(g));
    b->setIconSize(QSize(64, 40));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setMinimumWidth(150);
    if (*HintGenre(g)) b->setToolTip(qs(HintGenre(g)));
    groupe->addButton(b, static_cast<int>(g));
    // Position 4, for example, goes to row 1, column 1.
    grille->addWidget(b, i / 3, i % 3);
    boutons[static_cast<size_t>(g)] = b;
    connect(b, &QToolButton::clicked, this, [this, g] { ModeleChoisi = g; });
    // a double click replaces every model by this kind at once
    b->installEventFilter(this);
    ++i;
  }
  l->addLayout(grille);
  if (extra) l->addWidget(extra);
  l->addStretch(1);
  PageControl->addTab(page, qs(titres[onglet]));
}

// The position counts from 0 among the pairs offered; the matching entry of coordonnee is one
// further.
int TChoixModeleDlg::CoordChoisie() const { return coordChoisie_; }

// A tab without a group, such as the typed one, answers false.
bool TChoixModeleDlg::TagSurOnglet(int onglet, TgenreModeleGr g) const {
  const QButtonGroup* groupe = groupes_[static_cast<size_t>(onglet)];
  return groupe && groupe->button(static_cast<int>(g));
}

int TChoixModeleDlg::Execute() {
  Active();
  return ExecuteDialogue(*this);
}

// Prepares the dialog before each opening, since the same object is used again. The buttons, the
// options and the tab are set first, then the list of pairs. The final calls to CoordRGClick and
// PageControlChange rely on all of these.
void TChoixModeleDlg::Active() {
  auto& c = ctx();
  const int n = c.NbreModele;
  if (n > 0 && c.fonctionTheorique[1]) {
    const TgenreCalcul k = c.fonctionTheorique[1]->genreC;
    genres[k == g_diff2 ? 2 : k == g_diff1 ? 1 : 0]->setChecked(true);
  }
  // With no model there is nothing to add to, so the replace button alone remains and plays the
  // part of OK.
  if (n == 0) {
    genres[0]->setChecked(true);
    AjouteBtn->hide();
    NouveauBtn->setText(qs(TxtOK));
    NouveauBtn->show();
  } else if (AppelVarevo) {
    AjouteBtn->setText(qs(TxtAjouterModele));
    AjouteBtn->setVisible(n < 4);
    NouveauBtn->setText(qs(TxtRemplacerModele));
    NouveauBtn->show();
  } else {
    AjouteBtn->setText(qs(TxtOK));
    AjouteBtn->show();
    NouveauBtn->hide();
  }
  (optionsModele().ModeleQualite ? qualiteRB : amortissementRB)->setChecked(true);
  cosinusCB->setChecked(optionsModele().ModeleCosinus);
  DecibelCB->setChecked(optionsModele().ModeleDecibel);
  if (AppelVarevo) {
    bool trouve = false;
    for (int onglet : {1, 2, 3})
      if (TagSurOnglet(onglet, ModeleChoisi)) {
        boutons[static_cast<size_t>(ModeleChoisi)]->setChecked(true);
        PageControl->setCurrentIndex(onglet);
        trouve = true;
        break;
      }
    // When the loop found no tab for the kind, a dialog left on the typed tab opens on tab 1
    // instead; any other tab is kept.
    if (!trouve && PageControl->currentIndex() == 0) PageControl->setCurrentIndex(1);
  }
  // the ordinate pairs made of two variables, packed to the front
  std::vector<TCoordonnee> valides;
  for (int i = 1; i <= 6; ++i) {
    TCoordonnee co = coordonnee[static_cast<size_t>(i)];
    const TcodeGrandeur y = IndexNom(co.nomY), x = IndexNom(co.nomX);
    if (estVariable(y) && estVariable(x)) valides.push_back(co);
  }
  // Without a usable pair, the first two variables are offered, the first as abscissa: variables
  // t, x and y give x(t). With fewer than two variables an empty pair is added, so that
  // coordItems[0] exists below.
  if (valides.empty()) {
    std::vector<std::string> variables;
    for (int k = 0; k < c.NbGrandeurs && variables.size() < 2; ++k)
      if (estVariable(static_cast<TcodeGrandeur>(k))) variables.push_back(grandeur(static_cast<TcodeGrandeur>(k))->nom);
    TCoordonnee co;
    if (variables.size() == 2) {
      co.nomX = variables[0];
      co.nomY = variables[1];
    }
    valides.push_back(co);
  }
  // The packed list goes back into coordonnee, so that radio button i matches entry i + 1. If only
  // pairs 2 and 5 were valid, they become 1 and 2, and entries 3 to 6 are emptied.
  for (int i = 1; i <= 6; ++i) {
    coordonnee[static_cast<size_t>(i)] = i <= static_cast<int>(valides.size()) ? valides[static_cast<size_t>(i - 1)]
                                                                              : TCoordonnee{};
  }
  // Deleting a button also takes it out of the layout and drops its connection, so the buttons of
  // the last opening do not pile up.
  for (QRadioButton* b : coordItems) delete b;
  coordItems.clear();
  for (size_t i = 0; i < valides.size(); ++i) {
    auto* b = new QRadioButton(qs(valides[i].nomY + "(" + valides[i].nomX + ")"), CoordRG);
    coordLayout_->addWidget(b);
    coordItems.push_back(b);
    connect(b, &QRadioButton::clicked, this, [this, i] { CoordRGClick(static_cast<int>(i)); });
  }
  coordItems[0]->setChecked(true);
  coordChoisie_ = 0;
  CoordRG->setVisible(valides.size() >= 2);
  // Checking the first button in code emits no click, so its effect is called for directly.
  CoordRGClick(0);
  // Needed even when the tab has not changed, as no signal comes then. It runs last because it can
  // override the visibility given to the add button above.
  PageControlChange();
}

// The pair goes into the slot of the next model, not into an existing one: with two models, slot
// 3. With four, the number is held at 4 and the last slot is used. A name not found leaves the
// slot's index as it was.
void TChoixModeleDlg::CoordRGClick(int i) {
  auto& c = ctx();
  coordChoisie_ = i;
  const int suivant = std::clamp(c.NbreModele + 1, 1, 4);
  if (Tmodele* m = c.fonctionTheorique[static_cast<size_t>(suivant)].get()) {
    const TCoordonnee& co = coordonnee[static_cast<size_t>(i + 1)];
    const TcodeGrandeur y = IndexNom(co.nomY), x = IndexNom(co.nomX);
    if (y != grandeurInconnue) m->indexY = y;
    if (x != grandeurInconnue) m->indexX = x;
  }
  MajEnTete();
}

// Rebuilds the left-hand side in the next slot and shows it with that slot's expression. For y
// against x, the three kinds give y(x), y' and y''. The edit is rewritten whole, so text typed
// since the last call is replaced.
void TChoixModeleDlg::MajEnTete() {
  auto& c = ctx();
  const int suivant = std::clamp(c.NbreModele + 1, 1, 4);
  Tmodele* m = c.fonctionTheorique[static_cast<size_t>(suivant)].get();
  DeriveeLabel->setVisible(genres[2]->isChecked());
  if (!m) return;
  const Tgrandeur* y = m->indexY < MaxGrandeurs ? grandeur(m->indexY) : nullptr;
  const Tgrandeur* x = m->indexX < MaxGrandeurs ? grandeur(m->indexX) : nullptr;
  const std::string nomY = y ? y->nom : std::string("y");
  if (genres[1]->isChecked()) m->enTete = nomY + "'";
  else if (genres[2]->isChecked()) {
    m->enTete = nomY + "''";
    Tgrandeur* premiere = c.NbGrandeurs > 0 ? grandeur(0) : nullptr;
    if (y && premiere) {
      // A second-order equation also needs the first derivative as a quantity of its own. It is
      // taken with respect to quantity 0, whatever abscissa is chosen, and its code is kept in
      // indexYp.
      const TcodeGrandeur d = AjouteDerivee(const_cast<Tgrandeur*>(y), premiere, true, true);
      m->indexYp = d;
      if (d < MaxGrandeurs && grandeur(d))
        DeriveeLabel->setText(qs(TxtDerivee) + "=" + qs(grandeur(d)->nom));
    }
  } else m->enTete = nomY + "(" + (x ? x->nom : std::string("x")) + ")";
  yEdit->setText(qs(m->enTete + "=" + m->expression));
  // On another tab the edit is not visible, so the focus is left where it is.
  if (PageControl->currentIndex() == 0) {
    yEdit->setFocus();
    yEdit->setCursorPosition(static_cast<int>(yEdit->text().size()));
  }
}

void TChoixModeleDlg::PageControlChange() {
  auto& c = ctx();
  const int n = c.NbreModele;
  const int onglet = PageControl->currentIndex();
  bool memeGenre = false;
  // With four models the slots are full, so memeGenre stays false and nothing can be added.
  if (n >= 1 && n <= 3 && c.fonctionTheorique[1]) {
    const TgenreCalcul k = c.fonctionTheorique[1]->genreC;
    const bool manuelle = onglet == 0;
    // Predefined kinds count as functions, so a function can be added from any predefined tab, or
    // from the typed tab with the function button checked. A differential equation can only be
    // joined by one of the same order, on the typed tab.
    if (k == g_fonction) memeGenre = !(manuelle && !genres[0]->isChecked());
    else if (k == g_diff1) memeGenre = manuelle && genres[1]->isChecked();
    else if (k == g_diff2) memeGenre = manuelle && genres[2]->isChecked();
  }
  // the add button shows only while a model can be added of the kind of model 1
  if (n > 0 && (AppelVarevo || onglet == 0)) AjouteBtn->setVisible(memeGenre);
  // A kind already chosen is kept if the tab offers it; otherwise the tab's checked button
  // decides. On the typed tab ModeleChoisi is left alone, and Accepte replaces it with mgManuel.
  if (onglet > 0) {
    if (TagSurOnglet(onglet, ModeleChoisi)) boutons[static_cast<size_t>(ModeleChoisi)]->setChecked(true);
    else if (QAbstractButton* b = groupes_[static_cast<size_t>(onglet)]->checkedButton())
      ModeleChoisi = static_cast<TgenreModeleGr>(b->property("tag").toInt());
  }
}

// The kind is set from the button before NouveauBtnClick, which reads it through Accepte.
// Returning true stops the event there, so the button does not handle the second press itself.
bool TChoixModeleDlg::eventFilter(QObject* objet, QEvent* e) {
  if (e->type() == QEvent::MouseButtonDblClick)
    if (auto* b = qobject_cast<QToolButton*>(objet)) {
      ModeleChoisi = static_cast<TgenreModeleGr>(b->property("tag").toInt());
      b->setChecked(true);
      NouveauBtnClick();
      return true;
    }
  return QDialog::eventFilter(objet, e);
}

void TChoixModeleDlg::AjouteBtnClick() { Accepte(false); }
void TChoixModeleDlg::NouveauBtnClick() { Accepte(true); }

// Common end of the add and replace buttons. The dialog closes only if the typed model compiles;
// on an error it stays open and the number of models is unchanged. For a predefined kind nothing
// is compiled here: only the choice, the count and the options are recorded.
void TChoixModeleDlg::Accepte(bool remplace) {
  auto& c = ctx();
  // Adding to an empty list counts as a replacement, so the model goes into slot 1.
  EffaceModele = remplace || c.NbreModele == 0;
  optionsModele().ModeleQualite = qualiteRB->isChecked();
  optionsModele().ModeleCosinus = cosinusCB->isChecked();
  if (PageControl->currentIndex() == 0) {
    ModeleChoisi = mgManuel;
    // Emptied before compiling, so that MontreErreur shows the message of this attempt or the
    // general one, not an older message.
    c.MessageErreur.clear();
    const int suivant = std::clamp(c.NbreModele + 1, 1, 4);
    int cible = suivant;
    // CoordRGClick prepared the pair in the next slot, but a replacement compiles into slot 1, so
    // the two indices are copied over. With two models, those of slot 3 go to slot 1. With no
    // model the next slot is already slot 1 and there is nothing to copy.
    if (EffaceModele && suivant != 1 && c.fonctionTheorique[1] && c.fonctionTheorique[static_cast<size_t>(suivant)]) {
      c.fonctionTheorique[1]->indexY = c.fonctionTheorique[static_cast<size_t>(suivant)]->indexY;
      c.fonctionTheorique[1]->indexX = c.fonctionTheorique[static_cast<size_t>(suivant)]->indexX;
      cible = 1;
    } else if (EffaceModele) {
      cible = 1;
    }
    Tmodele* m = c.fonctionTheorique[static_cast<size_t>(cible)].get();
    int pos = 0, longueur = 0;
    const bool ok = m && compileM(*m, yEdit->text().toStdString(), pos, longueur);
    if (!ok) {
      MontreErreur(*yEdit, pos, longueur);
      return;
    }
    // Reached only after a successful compilation. A replacement brings the count to 1 whatever it
    // was; an addition stops at 4.
    c.NbreModele = EffaceModele ? 1 : std::min(c.NbreModele + 1, 4);
  } else {
    c.NbreModele = EffaceModele ? 1 : std::min(c.NbreModele + 1, 4);
    optionsModele().ModeleDecibel = DecibelCB->isChecked();
  }
  accept();
}

// ---------------------------------------------------------------------------------------------------------------
// the parameters graph's twin

TChoixModeleGlbDlg::TChoixModeleGlbDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("ChoixModeleGlbDlg");
  setWindowTitle(qs(TxtDefinitionModele));
  auto* racine = new QVBoxLayout(this);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName("PageControl");
  racine->addWidget(PageControl);

  auto* manuelle = new QWidget(PageControl);
  manuelle->setObjectName("ModManuel");
  auto* lm = new QVBoxLayout(manuelle);
  yEdit = new QLineEdit(manuelle);
  yEdit->setObjectName("yEdit");
  yEdit->setMinimumWidth(360);
  lm->addWidget(yEdit);
  lm->addStretch(1);
  PageControl->addTab(manuelle, qs(TxtOngletManuelle));

  auto* predefinie = new QWidget(PageControl);
  predefinie->setObjectName("ModVarevo");
  auto* lp = new QVBoxLayout(predefinie);
  groupe_ = new QButtonGroup(this);
  // Makes a button of the single group shared by the curves and the filters, so that checking one
  // unchecks the others although they sit in two layouts. It returns the button so that the caller
  // can go on with it.
  auto bouton = [this](QWidget* parent, QGridLayout* l, int position, TgenreModeleGr g, const char* caption) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString("Genre%1").arg(static_cast<int>(g)));
    b->setProperty("tag", static_cast<int>(g));
    b->setCheckable(true);
    b->setText(QString::fromUtf8(caption));
    b->setIcon(ImageGenre(g));
    b->setIconSize(QSize(64, 40));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setMinimumWidth(130);
    groupe_->addButton(b, static_cast<int>(g));
    l->addWidget(b, position / 3, position % 3);
    boutons[static_cast<size_t>(g)] = b;
    connect(b, &QToolButton::clicked, this, [this, g] { ModeleChoisi = g; });
    return b;
  };
  auto* grille = new QGridLayout;
  bouton(predefinie, grille, 0, mgAffine, "Droite");
  bouton(predefinie, grille, 1, mgParabolique, "Parabole");
  bouton(predefinie, grille, 2, mgEchelon, "A.(1-exp(-t/τ))");
  bouton(predefinie, grille, 3, mgRadio, "A.exp(-t/τ)");
  bouton(predefinie, grille, 4, mgPuissance, "Puissance");
  lp->addLayout(grille);
  auto* filtres = new QGroupBox(qs(TxtFiltresGB), predefinie);
  auto* grilleFiltres = new QGridLayout(filtres);
  bouton(filtres, grilleFiltres, 0, mgPasseBas1, "passe-bas");
  bouton(filtres, grilleFiltres, 1, mgPasseHaut1, "passe-haut");
  bouton(filtres, grilleFiltres, 2, mgPasseBande, "passe-bande");
  // Hidden but still in the group, so Active can check it when ModeleChoisi is this kind. Its
  // place is row 1, which the decibel box then takes across the three columns.
  bouton(filtres, grilleFiltres, 3, mgPasseBas2, "passe-bas ordre 2")->hide();
  DecibelCB = new QCheckBox(qs(TxtEnDB), filtres);
  DecibelCB->setObjectName("DecibelCB");
  grilleFiltres->addWidget(DecibelCB, 1, 0, 1, 3);
  lp->addWidget(filtres);
  lp->addStretch(1);
  PageControl->addTab(predefinie, qs(TxtOngletPredefinie));
  boutons[mgAffine]->setChecked(true);

  BoutonsDuBas(*this, *racine);
}

int TChoixModeleGlbDlg::Execute() {
  Active();
  return ExecuteDialogue(*this);
}

void TChoixModeleGlbDlg::Active() {
  auto& c = ctx();
  const int n = c.NbreModeleGlb;
  // The same three cases as in the other dialog: one OK button with no model, add and replace when
  // AppelVarevo is set, and otherwise the add button alone as OK.
  if (n == 0) {
    AjouteBtn->hide();
    NouveauBtn->setText(qs(TxtOK));
    NouveauBtn->show();
  } else if (AppelVarevo) {
    AjouteBtn->setText(qs(TxtAjouterModele));
    AjouteBtn->setVisible(n < 4);
    NouveauBtn->setText(qs(TxtRemplacerModele));
    NouveauBtn->show();
  } else {
    AjouteBtn->setText(qs(TxtOK));
    AjouteBtn->show();
    NouveauBtn->hide();
  }
  // A kind without a button here, such as mgManuel after a typed model, leaves the previous button
  // checked.
  if (QAbstractButton* b = groupe_->button(static_cast<int>(ModeleChoisi))) b->setChecked(true);
  // the header is always a function of the graph's abscissa
  const int suivant = std::clamp(n + 1, 1, 4);
  if (Tmodele* m = c.fonctionTheoriqueGlb[static_cast<size_t>(suivant)].get()) {
    // A code outside the table gives an empty name, so an unset slot shows "()=" before its
    // expression.
    auto nom = [](TcodeGrandeur code) {
      const Tgrandeur* g = code < NbreSlots ? grandeur(code) : nullptr;
      return g ? g->nom : std::string();
    };
    m->enTete = nom(m->indexY) + "(" + nom(m->indexX) + ")";
    yEdit->setText(qs(m->enTete + "=" + m->expression));
  }
}

// Only the predefined tab lets a model be added, and only while model 1 is a function and a slot
// is free, that is with one to three models. On that tab the checked button also becomes the
// chosen kind.
void TChoixModeleGlbDlg::PageControlChange() {
  auto& c = ctx();
  const int n = c.NbreModeleGlb;
  const bool fonction = c.fonctionTheoriqueGlb[1] && c.fonctionTheoriqueGlb[1]->genreC == g_fonction;
  if (n > 0) AjouteBtn->setVisible(n >= 1 && n <= 3 && fonction && PageControl->currentIndex() == 1);
  if (PageControl->currentIndex() == 1)
    if (QAbstractButton* b = groupe_->checkedButton()) ModeleChoisi = static_cast<TgenreModeleGr>(b->property("tag").toInt());
}

void TChoixModeleGlbDlg::AjouteBtnClick() { Accepte(false); }
void TChoixModeleGlbDlg::NouveauBtnClick() { Accepte(true); }

void TChoixModeleGlbDlg::Accepte(bool remplace) {
  auto& c = ctx();
  EffaceModele = remplace || c.NbreModeleGlb == 0;
  if (PageControl->currentIndex() == 0) {
    ModeleChoisi = mgManuel;
    c.MessageErreur.clear();
    // With one model, an addition compiles into slot 2 and a replacement into slot 1. With four,
    // an addition would ask for slot 5 and is held at slot 4.
    const int cible = EffaceModele ? 1 : std::clamp(c.NbreModeleGlb + 1, 1, 4);
    Tmodele* m = c.fonctionTheoriqueGlb[static_cast<size_t>(cible)].get();
    int pos = 0, longueur = 0;
    if (!m || !compileM(*m, yEdit->text().toStdString(), pos, longueur)) {
      MontreErreur(*yEdit, pos, longueur);
      return;
    }
  } else {
    optionsModele().ModeleDecibel = DecibelCB->isChecked();
  }
  // Both tabs come through here, and a compilation error has already returned, so the count covers
  // accepted models only.
  c.NbreModeleGlb = EffaceModele ? 1 : std::min(c.NbreModeleGlb + 1, 4);
  accept();
}
