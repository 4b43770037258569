/*
 * Builds the four-tab options dialog, fills it from the current settings at each showing and
 * writes them back on OK. FormActivate and BtnOKClick are the two halves of that round trip and
 * must stay in step: a setting handled in one needs its counterpart in the other. Part of the
 * state travels through the public members MiniDecibel, OrdonneeFFT and enveloppeSpectre, which
 * the caller sets before showing the dialog. The decibel, continuous-component and page
 * superposition boxes and the variables list are neither loaded nor stored by those two methods,
 * so their state is the caller's to preset and read.
 */
#include "fourier/OptionsFFTDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <charconv>
#include <cmath>

#include "base/Reglages.h"
#include "calcul/SpectresFourier.h"
#include "data/TableGrandeurs.h"
#include "fourier/HoteFourier.h"
#include "fourier/MessagesFourier.h"
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"
#include "platform/ChoixPages.h"
#include "platform/Dialogues.h"
#include "platform/TexteQt.h"

namespace {
// The object name lets findChild and style sheets reach the box; the parent owns it, so callers
// keep a plain pointer.
QCheckBox* Case(const char* nom, const char* texte, QWidget* parent) {
  auto* c = new QCheckBox(qs(texte), parent);
  c->setObjectName(nom);
  return c;
}
// The range also limits later setValue calls: a stored setting outside it is shown as the nearest
// bound, and OK then stores that bound.
QSpinBox* Spin(const char* nom, int mini, int maxi, QWidget* parent) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(nom);
  s->setRange(mini, maxi);
  return s;
}
// A code without a quantity gives an empty string, so captions can be built without testing for
// null.
std::string NomGrandeur(TcodeGrandeur code) {
  const Tgrandeur* g = grandeur(code);
  return g ? g->nom : std::string();
}
}  // namespace

// Creates and connects the widgets but loads no settings; that waits for showEvent, once the
// caller has set the public members. The host and both graphs are kept by reference and must
// outlive the dialog.
TOptionsFFTDlg::TOptionsFFTDlg(IHoteFourier& hote, TgrapheVex& frequence, TgrapheVex& temps, QWidget* parent)
    : QDialog(parent), hote_(hote), frequence_(frequence), temps_(temps) {
  setObjectName("OptionsFFTDlg");
  setWindowTitle(qs("Options transformée de Fourier"));
  auto* principal = new QVBoxLayout(this);
  Onglets = new QTabWidget(this);
  principal->addWidget(Onglets);

  // Abscisse
  auto* abscisse = new QWidget;
  auto* la = new QGridLayout(abscisse);
  LabelNomTemps = new QLabel(abscisse);
  GrandeurBtn = new QPushButton(abscisse);
  GrandeurBtn->setObjectName("GrandeurBtn");
  GrandeurBtn->setToolTip(qs("Modification du nom, de l'affichage ..."));
  la->addWidget(LabelNomTemps, 0, 0);
  la->addWidget(GrandeurBtn, 0, 1);
  // left inert, as designed: neither loaded nor stored
  FreqReduiteCB = Case("FreqReduiteCB", "Abscisse=fréquence réduite", abscisse);
  FreqReduiteCB->setEnabled(false);
  la->addWidget(FreqReduiteCB, 1, 0, 1, 2);
  OptimiseNbreHarmCB = Case("OptimiseNbreHarmCB", "Echelle de fréquence automatique", abscisse);
  la->addWidget(OptimiseNbreHarmCB, 2, 0, 1, 2);
  // Counted in thousandths: 1 to 100 here stands for a threshold of 0.001 to 0.1 in
  // SeuilHarmonique.
  HarmMinSE = Spin("HarmMinSE", 1, 100, abscisse);
  // Keeps the part before the bar, so the tool tip reads "Niveau de validité".
  HarmMinSE->setToolTip(qs("Niveau de validité|Les valeurs plus petites en sont pas tabulées").section('|', 0, 0));
  la->addWidget(new QLabel(qs("‰ mini des harmoniques (tableau, son)"), abscisse), 3, 0);
  la->addWidget(HarmMinSE, 3, 1);
  DecalageSE = Spin("DecalageSE", 0, 5, abscisse);
  DecalageSE->setToolTip(qs("Décalage en pixel entre les différents spectres"));
  la->addWidget(new QLabel(qs("Décalage des courbes"), abscisse), 4, 0);
  la->addWidget(DecalageSE, 4, 1);
  ContinuCB = Case("ContinuCB", "Inclure le continu", abscisse);
  la->addWidget(ContinuCB, 5, 0, 1, 2);
  // The page was created without a parent; addTab gives it to the tab widget, which then owns it
  // and its controls.
  Onglets->addTab(abscisse, qs("Abscisse"));

  // Fenêtre
  auto* fenetre = new QWidget;
  auto* lf = new QVBoxLayout(fenetre);
  ControlesDureeCB = Case("ControlesDureeCB", "Réglage durée d'analyse", fenetre);
  lf->addWidget(ControlesDureeCB);
  auto* ajuste = new QGroupBox(qs("Si nombre de points différents de 2^n"), fenetre);
  auto* lj = new QVBoxLayout(ajuste);
  // Radio buttons exclude one another among siblings of the same parent, so the two group boxes on
  // this page keep two independent choices.
  Interpolation = new QRadioButton(qs("Interpolation"), ajuste);
  ComplementZeroRB = new QRadioButton(qs("Complément à zéro"), ajuste);
  ComplementZeroRB->setObjectName("ComplementZeroRB");
  lj->addWidget(Interpolation);
  lj->addWidget(ComplementZeroRB);
  lf->addWidget(ajuste);
  auto* fen = new QGroupBox(qs("Fenêtre"), fenetre);
  fen->setObjectName("FenetreRadioG");
  auto* lg = new QGridLayout(fen);
  // The position in this array is the value stored in FenetreFFT; reordering the names would
  // change the meaning of saved settings.
  const char* noms[5] = {"Naturelle (&rectangle)", "&Hamming", "&Toit plat", "&Blackman", "Naturelle &corrigée"};
  for (int i = 0; i < 5; ++i) {
    Fenetres[i] = new QRadioButton(qs(noms[i]), fen);
    Fenetres[i]->setObjectName(QString("Fenetre%1").arg(i));
    // Fills column by column, three to a column: buttons 0 to 2 go in column 0, buttons 3 and 4 in
    // rows 0 and 1 of column 1.
    lg->addWidget(Fenetres[i], i % 3, i / 3);
  }
  lf->addWidget(fen);
  Onglets->addTab(fenetre, qs("Fenêtre"));

  // Ordonnée
  auto* ordonnee = new QWidget;
  ordonnee->setObjectName("OngletOrdonnee");
  auto* lo = new QGridLayout(ordonnee);
  ListeVariableBox = new QListWidget(ordonnee);
  ListeVariableBox->setObjectName("ListeVariableBox");
  ListeVariableBox->setSelectionMode(QAbstractItemView::MultiSelection);
  lo->addWidget(ListeVariableBox, 0, 0, 6, 1);
  WidthEcranSE = Spin("WidthEcranSE", 1, 5, ordonnee);
  // Typing is blocked in the spin box's inner edit, which leaves the arrows to change the width.
  if (auto* e = WidthEcranSE->findChild<QLineEdit*>()) e->setReadOnly(true);
  lo->addWidget(new QLabel(qs("Epaisseur des traits"), ordonnee), 0, 1);
  lo->addWidget(WidthEcranSE, 0, 2);
  OptionsBtn = new QPushButton(qs("Couleurs"), ordonnee);
  OptionsBtn->setObjectName("OptionsBtn");
  OptionsBtn->setToolTip(qs("Couleurs, motifs des courbes"));
  lo->addWidget(OptionsBtn, 1, 1);
  DecibelCB = Case("DecibelCB", "en dB", ordonnee);
  lo->addWidget(DecibelCB, 2, 1);
  LabelMindB = new QLabel(qs("dB minimum"), ordonnee);
  EditMindB = new QLineEdit(ordonnee);
  EditMindB->setObjectName("EditMindB");
  // Read-only, so the text comes from FormActivate or ChangeMiniDecibel and can be parsed back as
  // an integer.
  EditMindB->setReadOnly(true);
  EditMindB->setMaximumWidth(60);
  MindBHaut = new QToolButton(ordonnee);
  MindBHaut->setObjectName("MindBHaut");
  MindBHaut->setArrowType(Qt::UpArrow);
  MindBBas = new QToolButton(ordonnee);
  MindBBas->setObjectName("MindBBas");
  MindBBas->setArrowType(Qt::DownArrow);
  auto* ldb = new QHBoxLayout;
  ldb->addWidget(LabelMindB);
  ldb->addWidget(EditMindB);
  ldb->addWidget(MindBHaut);
  ldb->addWidget(MindBBas);
  lo->addLayout(ldb, 3, 1, 1, 2);
  EnveloppeCB = Case("EnveloppeCB", "Tracé de l'enveloppe", ordonnee);
  lo->addWidget(EnveloppeCB, 4, 1, 1, 2);
  auto* ord = new QGroupBox(qs("Ordonnée"), ordonnee);
  auto* lr = new QHBoxLayout(ord);
  // The index is the value of OrdonneeFFT: 0 amplitude, 1 puissance, 2 réduite.
  const char* kinds[3] = {"amplitude", "puissance", "réduite"};
  for (int i = 0; i < 3; ++i) {
    Ordonnees[i] = new QRadioButton(qs(kinds[i]), ord);
    Ordonnees[i]->setObjectName(QString("Ordonnee%1").arg(i));
    lr->addWidget(Ordonnees[i]);
  }
  lo->addWidget(ord, 5, 1, 1, 2);
  Onglets->addTab(ordonnee, qs("Ordonnée"));

  // Superposition
  auto* superposition = new QWidget;
  auto* ls = new QGridLayout(superposition);
  SuperPagesCB = Case("SuperPagesCB", "Superposition des pages", superposition);
  ls->addWidget(SuperPagesCB, 0, 0);
  PagesBtn = new QPushButton(qs("Choix"), superposition);
  PagesBtn->setObjectName("PagesBtn");
  PagesBtn->setToolTip(qs("Choix des pages superposées"));
  ls->addWidget(PagesBtn, 0, 1);
  AnalyseurCB = Case("AnalyseurCB", "Courbes séparées (non superposées)", superposition);
  ls->addWidget(AnalyseurCB, 1, 0, 1, 2);
  HarmoniqueAffCB = Case("HarmoniqueAffCB", "Affichage de la valeur des harmoniques", superposition);
  ls->addWidget(HarmoniqueAffCB, 2, 0, 1, 2);
  NbreRaiesUD = Spin("NbreRaiesUD", 0, 16, superposition);
  ls->addWidget(new QLabel(qs("Nombre de valeurs"), superposition), 3, 0);
  ls->addWidget(NbreRaiesUD, 3, 1);
  Onglets->addTab(superposition, qs("Superposition"));

  const TboutonsDialogue b = RangeeBoutons(*this, *principal, {"OK", "&Abandon", ""});
  OKBtn = b.ok;
  CancelBtn = b.abandon;
  QObject::connect(OKBtn, &QPushButton::clicked, this, [this] { BtnOKClick(); });
  QObject::connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  QObject::connect(MindBHaut, &QToolButton::clicked, this, [this] { ChangeMiniDecibel(true); });
  QObject::connect(MindBBas, &QToolButton::clicked, this, [this] { ChangeMiniDecibel(false); });
  // toggled fires on a change of state and not on setting the same state again, which is why
  // FormActivate also sets the visibility itself.
  QObject::connect(DecibelCB, &QCheckBox::toggled, this, [this](bool on) { AfficheMindB(on); });
  QObject::connect(SuperPagesCB, &QCheckBox::toggled, PagesBtn, &QWidget::setVisible);
  QObject::connect(PagesBtn, &QPushButton::clicked, this, [] {
    TdemandeChoixPages d;
    d.legende = LegendeChoixPagesFFT;
    choixPages().ChoixPages(d);
  });
  QObject::connect(GrandeurBtn, &QPushButton::clicked, this, [this] {
    hote_.ProprietesGrandeur(cFrequence);
    // The name is read again after the properties call, since it may have been changed there.
    GrandeurBtn->setText(qs(NomGrandeur(cFrequence)));
  });
  QObject::connect(OptionsBtn, &QPushButton::clicked, this, [this] { hote_.OptionsCouleurs(nullptr); });
}

// Loads the controls before the base class handles the event, so the dialog appears with current
// values.
void TOptionsFFTDlg::showEvent(QShowEvent* e) {
  FormActivate();
  QDialog::showEvent(e);
}

void TOptionsFFTDlg::FormActivate() {
  const TReglagesCalcul& r = reglages();
  // An index outside the five windows is brought to the nearest one, 7 becoming 4, instead of
  // reading past the array.
  Fenetres[std::clamp(r.FenetreFFT, 0, 4)]->setChecked(true);
  // 0.01 is shown as 10. Rounding to nearest keeps a product that falls just under a whole number
  // from losing one unit.
  HarmMinSE->setValue(static_cast<int>(std::lround(r.SeuilHarmonique * 1000)));
  DecalageSE->setValue(r.DecalageFFT);
  OptimiseNbreHarmCB->setChecked(r.Optimise);
  NbreRaiesUD->setValue(r.NbreHarmoniqueAff);
  HarmoniqueAffCB->setChecked(r.HarmAff);
  // The level is kept as an amplitude ratio and shown in decibels: 1e-6 gives 20 × -6 = -120. Zero
  // or a negative ratio has no finite logarithm and falls back to -120.
  const double db = 20 * std::log10(MiniDecibel);
  EditMindB->setText(QString::number(std::isfinite(db) ? static_cast<long long>(std::lround(db)) : -120));
  const Tgrandeur* tri = grandeur(ctx().indexTri);
  LabelNomTemps->setText(qs("Grandeur inverse de " + (tri ? tri->nom : std::string()) + " : "));
  GrandeurBtn->setText(qs(NomGrandeur(cFrequence)));
  EnveloppeCB->setChecked(enveloppeSpectre);
  Ordonnees[std::clamp(OrdonneeFFT, 0, 2)]->setChecked(true);
  // The boxes may not have changed since the last showing, so no toggled signal can be relied on
  // to set these visibilities.
  AfficheMindB(DecibelCB->isChecked());
  PagesBtn->setVisible(SuperPagesCB->isChecked());
  WidthEcranSE->setValue(reglagesGraphe().widthEcran);
  ControlesDureeCB->setChecked(r.ControlesDuree);
  // Read from the frequency graph alone; OK writes the flag to both graphs, which keeps them
  // equal.
  AnalyseurCB->setChecked(frequence_.OptionGraphe.contient(OgAnalyseurLogique));
  (r.ComplementZero ? ComplementZeroRB : Interpolation)->setChecked(true);
}

void TOptionsFFTDlg::AfficheMindB(bool visible) {
  for (QWidget* w : std::initializer_list<QWidget*>{LabelMindB, EditMindB, MindBHaut, MindBBas}) w->setVisible(visible);
}

// Takes the level from the displayed text, lets PasDecibel choose the next one, then updates text
// and ratio together: -60 dB gives 10^(-60/20) = 0.001. MiniDecibel changes at once, without
// waiting for OK. Text that is not a number counts as 0.
void TOptionsFFTDlg::ChangeMiniDecibel(bool monte) {
  const std::string t = EditMindB->text().toStdString();
  int d = 0;
  std::from_chars(t.data(), t.data() + t.size(), d);
  d = PasDecibel(d, monte);
  EditMindB->setText(QString::number(d));
  MiniDecibel = std::pow(10.0, d / 20.0);
}

// Copies the controls into the shared settings and the public members. accept comes last, so a
// caller woken by the dialog's end finds all of them already stored.
void TOptionsFFTDlg::BtnOKClick() {
  TReglagesCalcul& r = reglages();
  r.NbreHarmoniqueAff = NbreRaiesUD->value();
  r.HarmAff = HarmoniqueAffCB->isChecked();
  r.Optimise = OptimiseNbreHarmCB->isChecked();
  r.SeuilHarmonique = HarmMinSE->value() / 1000.0;
  // The button's index is the stored value; if none were checked, the previous setting would stay.
  for (int i = 0; i < 5; ++i)
    if (Fenetres[i]->isChecked()) r.FenetreFFT = i;
  r.ComplementZero = ComplementZeroRB->isChecked();
  enveloppeSpectre = EnveloppeCB->isChecked();
  for (int i = 0; i < 3; ++i)
    if (Ordonnees[i]->isChecked()) OrdonneeFFT = i;
  r.DecalageFFT = DecalageSE->value();
  reglagesGraphe().widthEcran = WidthEcranSE->value();
  r.ControlesDuree = ControlesDureeCB->isChecked();
  // Both graphs get the same flag, so the time curves and the spectra are separated or superposed
  // together.
  for (TgrapheVex* g : {&frequence_, &temps_}) {
    if (AnalyseurCB->isChecked()) g->OptionGraphe.ajoute(OgAnalyseurLogique);
    else g->OptionGraphe.retire(OgAnalyseurLogique);
  }
  accept();
}

// Replaces the whole list. Names match exactly, and a chosen name absent from noms is ignored.
void TOptionsFFTDlg::RemplitVariables(const std::vector<std::string>& noms, const std::vector<std::string>& choisis) {
  ListeVariableBox->clear();
  for (const std::string& n : noms) {
    // Passing the list as parent inserts the item at once; it must be in the list before
    // setSelected, as the selection belongs to the view.
    auto* item = new QListWidgetItem(qs(n), ListeVariableBox);
    item->setSelected(std::find(choisis.begin(), choisis.end(), n) != choisis.end());
  }
}

// Returns the names in list order, not in the order they were clicked; an empty vector means
// nothing is selected.
std::vector<std::string> TOptionsFFTDlg::VariablesChoisies() const {
  std::vector<std::string> r;
  for (int i = 0; i < ListeVariableBox->count(); ++i)
    if (ListeVariableBox->item(i)->isSelected()) r.push_back(ListeVariableBox->item(i)->text().toStdString());
  return r;
}
