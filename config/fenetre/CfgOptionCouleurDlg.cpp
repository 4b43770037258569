/*
 * Edits the colours and the point and line styles of pages, models, curves, tangent and reticle,
 * over the settings in r_. Showing the dialog loads the controls from r_. Page and model choices,
 * and a curve's point and colour, go into r_ as soon as they are made, while the axis, tangent and
 * reticle values stay in their controls until OK copies them. The page list and the curve number
 * select which element the neighbouring controls show and change.
 */
#include "config/fenetre/CfgOptionCouleurDlg.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "config/fenetre/ImagesStyles.h"
#include "config/fenetre/MessagesConfig.h"
#include "graphvar/ui/outils/Hints.h"
#include "platform/BoiteCouleur.h"
#include "platform/Dialogues.h"
#include "platform/TexteQt.h"

TCfgOptionCouleurDlg::TCfgOptionCouleurDlg(TreglagesConfig& reglages, QWidget* parent) : QDialog(parent), r_(reglages) {
  setObjectName("CfgOptionCouleurDlg");
  setWindowTitle(qs(MsgTitreCouleurs));
  setWindowFlags(windowFlags() | Qt::WindowContextHelpButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  auto* haut = new QHBoxLayout(this);
  haut->setSizeConstraint(QLayout::SetFixedSize);
  Onglets = new QTabWidget;
  Onglets->setObjectName("Onglets");
  haut->addWidget(Onglets);

  // "&Pages"
  auto* pages = new QWidget;
  auto* fp = new QFormLayout(pages);
  ListeCourbe = new QComboBox;
  ListeCourbe->setObjectName("ListeCourbe");
  ListeCourbe->setItemDelegate(new TdelegueCouleurs(ListeCourbe));
  ListeCourbe->addItem(qs(MsgPagesInactives));
  // Entry i of the list stands for r_.Pages[i]. Entry 0, the inactive pages, was added just above,
  // so the numbered ones start at 1.
  for (int i = 1; i < NbreEntreesPages; ++i) ListeCourbe->addItem(qs(MsgPageNumero) + QString::number(i));
  ListeCourbe->setCurrentIndex(0);
  PointCombo = new TboiteStyles(true, nullptr);
  PointCombo->setObjectName("PointCombo");
  LigneCombo = new TboiteStyles(false, nullptr);
  LigneCombo->setObjectName("LigneCombo");
  CouleurCombo = new TBoiteCouleur;
  CouleurCombo->setObjectName("CouleurCombo");
  fp->addRow(ListeCourbe);
  fp->addRow(PointCombo);
  fp->addRow(LigneCombo);
  fp->addRow(CouleurCombo);
  Onglets->addTab(pages, qs(MsgOngletsCouleurs[0]));
  // Connected once the list is filled and the three style controls exist: adding the first item
  // already changes the current index, and ListeCourbeClick uses those controls.
  connect(ListeCourbe, &QComboBox::currentIndexChanged, this, [this] { ListeCourbeClick(); });
  // The activated signal comes from a user's choice, not from setCurrentIndex, so showing another
  // page's styles does not write them back.
  connect(PointCombo, &QComboBox::activated, this, [this](int i) { Page().point = i; });
  connect(LigneCombo, &QComboBox::activated, this, [this](int i) { Page().pen = i; });
  CouleurCombo->changement = [this](TColor c) {
    Page().couleur = static_cast<std::int32_t>(c);
    RedessineListe();
    ListeCourbeClick();
  };

  // "&Modéles"
  auto* modeles = new QWidget;
  auto* fm = new QFormLayout(modeles);
  for (std::size_t i = 0; i < 8; ++i) {
    // The first four boxes get tags 1 to 4, the last four -1 to -4: i = 5 gives -(5 - 3) = -2. The
    // cast comes before the minus sign because i is unsigned. The tag is the argument of
    // r_.Modele, here and in FormActivate.
    Tags[i] = i < 4 ? static_cast<int>(i) + 1 : -static_cast<int>(i - 3);
    auto* b = new TBoiteCouleur;
    b->setObjectName(QString("ColorModeleCB%1").arg(Tags[i]));
    // A copy for each box: its handler runs long after the loop has ended and must keep its own
    // tag.
    const int tag = Tags[i];
    b->changement = [this, tag](TColor c) { r_.Modele(tag) = static_cast<std::int32_t>(c); };
    fm->addRow(qs(i < 4 ? MsgModeles[i] : MsgSuperpositions[i - 4]), b);
    ColorModeleCB[i] = b;
  }
  Onglets->addTab(modeles, qs(MsgOngletsCouleurs[1]));

  // "Courbes"
  auto* courbes = new QWidget;
  auto* fc = new QFormLayout(courbes);
  CourbeSE = new QSpinBox;
  CourbeSE->setObjectName("CourbeSE");
  // Starting at 1 keeps value() - 1, used as an index into the curves, from going below 0.
  CourbeSE->setRange(1, NbreCourbes);
  PointComboBis = new TboiteStyles(true, nullptr);
  PointComboBis->setObjectName("PointComboBis");
  LigneComboBis = new TboiteStyles(false, nullptr);
  LigneComboBis->setObjectName("LigneComboBis");
  CouleurComboBis = new TBoiteCouleur;
  CouleurComboBis->setObjectName("CouleurComboBis");
  AxeColorCombo = new TBoiteCouleur;
  AxeColorCombo->setObjectName("AxeColorCombo");
  BoldCB = new QCheckBox(qs(MsgCourbesEpaisses));
  BoldCB->setObjectName("BoldCB");
  Hint(BoldCB, HintCourbesEpaisses.data());
  fc->addRow(qs(MsgNumeroCourbe), CourbeSE);
  fc->addRow(PointComboBis);
  fc->addRow(LigneComboBis);
  fc->addRow(CouleurComboBis);
  fc->addRow(qs(MsgCouleurAxes), AxeColorCombo);
  fc->addRow(BoldCB);
  Onglets->addTab(courbes, qs(MsgOngletsCouleurs[2]));
  // Reads CourbeSE at each call, so the handlers below follow the curve selected at that moment.
  // The explicit reference return type matters: without it the lambda would return a copy and the
  // choices would never reach r_.
  auto courbe = [this]() -> TstyleCourbe& { return r_.Courbes[static_cast<std::size_t>(CourbeSE->value() - 1)]; };
  connect(CourbeSE, &QSpinBox::valueChanged, this, [this] { CourbeSEClick(); });
  connect(PointComboBis, &QComboBox::activated, this, [courbe](int i) { courbe().point = i; });
  connect(LigneComboBis, &QComboBox::activated, this,
          [this](int i) { lignesCourbes_[static_cast<std::size_t>(CourbeSE->value() - 1)] = i; });
  CouleurComboBis->changement = [courbe](TColor c) { courbe().couleur = static_cast<std::int32_t>(c); };

  // "Réticule"
  auto* reticule = new QWidget;
  auto* vr = new QVBoxLayout(reticule);
  auto* gt = new QGroupBox(qs(MsgTangente));
  auto* ft = new QFormLayout(gt);
  TangenteColor = new TBoiteCouleur;
  TangenteColor->setObjectName("TangenteColor");
  TangenteCB = new TboiteStyles(false, MsgStylesTrait.data());
  TangenteCB->setObjectName("TangenteCB");
  ft->addRow(TangenteColor);
  ft->addRow(TangenteCB);
  auto* gr = new QGroupBox(qs(MsgReticule));
  auto* fr = new QFormLayout(gr);
  ReticuleColor = new TBoiteCouleur;
  ReticuleColor->setObjectName("ReticuleColor");
  ReticuleCB = new TboiteStyles(false, MsgStylesTrait.data());
  ReticuleCB->setObjectName("ReticuleCB");
  FondReticuleColor = new TBoiteCouleur;
  FondReticuleColor->setObjectName("FondReticuleColor");
  fr->addRow(ReticuleColor);
  fr->addRow(ReticuleCB);
  fr->addRow(qs(MsgFondTexte), FondReticuleColor);
  vr->addWidget(gt);
  vr->addWidget(gr);
  vr->addStretch();
  Onglets->addTab(reticule, qs(MsgOngletsCouleurs[3]));

  auto* boutons = new QVBoxLayout;
  const TboutonsDialogue b = RangeeBoutons(*this, *boutons, {MsgOK, MsgAbandon, MsgAide}, true);
  OKBtn = b.ok;
  CancelBtn = b.abandon;
  HelpBtn = b.aide;
  HelpBtn->setVisible(true);
  boutons->addStretch();
  haut->addLayout(boutons);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  // The callback is looked up at the click, so it can be set after construction; when none is set
  // the button does nothing.
  connect(HelpBtn, &QPushButton::clicked, this, [this] {
    if (aide) aide();
  });
  Onglets->setCurrentIndex(1);  // "&Modéles" first
  RedessineListe();
}

// The page being edited, by reference so that callers change r_ directly. A list with no selection
// has index -1, which is taken as entry 0.
TstylePage& TCfgOptionCouleurDlg::Page() {
  return r_.Pages[static_cast<std::size_t>(std::max(0, ListeCourbe->currentIndex()))];
}

void TCfgOptionCouleurDlg::RedessineListe() {
  for (int i = 0; i < NbreEntreesPages; ++i)
    ListeCourbe->setItemData(i, VersQColor(static_cast<TColor>(r_.Pages[static_cast<std::size_t>(i)].couleur)),
                             Qt::ForegroundRole);
  // The item colours set above serve the list's entries; the palette gives the combo box itself
  // the current page's colour, so it must be redone whenever the page or its colour changes.
  QPalette p = ListeCourbe->palette();
  p.setColor(QPalette::ButtonText, VersQColor(static_cast<TColor>(Page().couleur)));
  p.setColor(QPalette::Text, p.color(QPalette::ButtonText));
  ListeCourbe->setPalette(p);
}

// Shows the selected page's styles. It runs on a change of page, after a colour choice and from
// FormActivate.
void TCfgOptionCouleurDlg::ListeCourbeClick() {
  const TstylePage& s = Page();
  CouleurCombo->SelectionneCouleur(static_cast<TColor>(s.couleur));
  LigneCombo->setCurrentIndex(s.pen);
  PointCombo->setCurrentIndex(s.point);
  RedessineListe();
}

// Curve numbers start at 1 and indexes at 0: curve 3 is element 2 of both r_.Courbes and
// lignesCourbes_.
void TCfgOptionCouleurDlg::CourbeSEClick() {
  const std::size_t n = static_cast<std::size_t>(CourbeSE->value() - 1);
  CouleurComboBis->SelectionneCouleur(static_cast<TColor>(r_.Courbes[n].couleur));
  LigneComboBis->setCurrentIndex(lignesCourbes_[n]);
  PointComboBis->setCurrentIndex(r_.Courbes[n].point);
}

// Loads the controls from r_. The pages and curves go through their own selection handlers, so the
// entry left selected at the last showing is the one displayed.
void TCfgOptionCouleurDlg::FormActivate() {
  ListeCourbeClick();
  CourbeSEClick();
  AxeColorCombo->SelectionneCouleur(static_cast<TColor>(r_.CouleurAxe));
  TangenteColor->SelectionneCouleur(static_cast<TColor>(r_.CouleurTangente));
  TangenteCB->setCurrentIndex(r_.PenTangente);
  ReticuleColor->SelectionneCouleur(static_cast<TColor>(r_.CouleurReticule));
  FondReticuleColor->SelectionneCouleur(static_cast<TColor>(r_.FondReticule));
  ReticuleCB->setCurrentIndex(r_.PenReticule);
  for (std::size_t i = 0; i < ColorModeleCB.size(); ++i)
    ColorModeleCB[i]->SelectionneCouleur(static_cast<TColor>(r_.Modele(Tags[i])));
}

void TCfgOptionCouleurDlg::OKBtnClick() {
  r_.CouleurAxe = static_cast<std::int32_t>(AxeColorCombo->couleur());
  r_.CouleurTangente = static_cast<std::int32_t>(TangenteColor->couleur());
  // A combo box with no selection gives -1, stored as style 0; the same holds for the reticle
  // below.
  r_.PenTangente = std::max(0, TangenteCB->currentIndex());
  r_.CouleurReticule = static_cast<std::int32_t>(ReticuleColor->couleur());
  r_.FondReticule = static_cast<std::int32_t>(FondReticuleColor->couleur());
  r_.PenReticule = std::max(0, ReticuleCB->currentIndex());
  accept();
}

// Reloads at each showing, before the base class handles the event. Axis, tangent and reticle
// choices not confirmed by OK are thus replaced by the values in r_.
void TCfgOptionCouleurDlg::showEvent(QShowEvent* e) {
  FormActivate();
  QDialog::showEvent(e);
}
