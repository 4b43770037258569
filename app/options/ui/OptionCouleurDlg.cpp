/*
 * Edits the default colours, line styles and markers of the graphs on four tabs. The constructor
 * only builds and connects the controls; FormActivate loads the settings into them each time the
 * dialog is shown. Page, model and curve choices are written to the settings by their handlers as
 * the user makes them, and curve choices also to the graph if one was given. The other controls
 * hold their values until OKBtnClick copies them to the settings, closes the dialog and calls the
 * restyling function.
 */
#include "app/options/ui/OptionCouleurDlg.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/options/ui/ControlesOptions.h"
#include "app/options/CleReglages.h"
#include "app/options/MessagesOptions.h"
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"
#include "platform/BoiteCouleur.h"
#include "platform/Dialogues.h"
#include "platform/TexteQt.h"

namespace {

TBoiteCouleur* Boite(QWidget* parent, const char* nom) {
  auto* b = new TBoiteCouleur(parent);
  b->setObjectName(nom);
  return b;
}

// The colour of the tangents' automatic method goes through its settings key (it says whether it was set).
const TcleReglage& CleMethode() { return *ChercheCle("Color", "MethTangente"); }
}  // namespace

// Returned by reference, so the same call serves to set the function and to run it. It starts
// empty, and an empty std::function throws when called, so callers test it first.
std::function<void()>& RestyleGraphesVariab() {
  static std::function<void()> f;
  return f;
}

// The graph is kept as a plain pointer and used by the curve handlers, so it must outlive the
// dialog or be null.
TOptionCouleurDlg::TOptionCouleurDlg(TgrapheVex* graphe, QWidget* parent) : QDialog(parent), DlgGraphique(graphe) {
  setObjectName("OptionCouleurDlg");
  setWindowTitle(qs(MsgTitreCouleurs));
  auto* l = new QVBoxLayout(this);
  Onglets = new QTabWidget(this);
  Onglets->setObjectName("Onglets");

  // pages
  auto* pages = new QWidget;
  auto* gp = new QGridLayout(pages);
  // The value indexes the page arrays directly, so this range, the test in PageSEChange and the
  // size of the arrays must agree.
  PageSE = SpinNomme(pages, 0, 32, "PageSE");
  gp->addWidget(new QLabel(qs(MsgNumeroPage), pages), 0, 0);
  gp->addWidget(PageSE, 0, 1);
  gp->addWidget(new QLabel(qs(MsgPageInactive), pages), 0, 2);
  CouleurComboPage = Boite(pages, "CouleurComboPage");
  // The position in the list is cast to TstylePen and back, so the items must stand in the order
  // of the enum; the marker lists depend on Tmotif in the same way.
  LigneComboPage = ListeNommee(pages, MsgStylesTrait, "LigneComboPage");
  PointComboPage = ListeNommee(pages, MsgMotifs, "PointComboPage");
  gp->addWidget(new QLabel(qs(MsgCouleur), pages), 1, 0);
  gp->addWidget(CouleurComboPage, 1, 1, 1, 2);
  gp->addWidget(new QLabel(qs(MsgStyleTrait), pages), 2, 0);
  gp->addWidget(LigneComboPage, 2, 1, 1, 2);
  gp->addWidget(new QLabel(qs(MsgMotif), pages), 3, 0);
  gp->addWidget(PointComboPage, 3, 1, 1, 2);
  RazBtn = new QPushButton(qs(MsgRaz), pages);
  RazBtn->setObjectName("RazBtn");
  gp->addWidget(RazBtn, 4, 0);
  auto* reperage = new QGroupBox(qs(MsgReperagePages), pages);
  reperage->setObjectName("ReperageBoite");
  auto* lr = new QHBoxLayout(reperage);
  ReperageRG = new QButtonGroup(reperage);
  ReperageRG->setObjectName("ReperageRG");
  for (int i = 0; i < 3; ++i) {
    auto* b = new QRadioButton(qs(MsgReperageItems[static_cast<size_t>(i)]), reperage);
    b->setObjectName(QString("ReperageRG%1").arg(i));
    // The id is the value stored in reperePage, and OKBtnClick reads it back with checkedId.
    ReperageRG->addButton(b, i);
    lr->addWidget(b);
  }
  gp->addWidget(reperage, 5, 0, 1, 3);
  gp->setRowStretch(6, 1);
  Onglets->addTab(pages, qs(MsgOngletPages));
  connect(PageSE, &QSpinBox::valueChanged, this, [this](int p) { PageSEChange(p); });
  connect(RazBtn, &QPushButton::clicked, this, [this] { ResetBtnClick(); });
  CouleurComboPage->changement = [this](TColor c) { reglagesGraphe().couleurPages[static_cast<size_t>(PageSE->value())] = c; };
  // activated is emitted only for a choice by the user, so PageSEChange can show another page's
  // style without writing it back.
  connect(LigneComboPage, &QComboBox::activated, this, [this](int i) {
    reglagesGraphe().stylePages[static_cast<size_t>(PageSE->value())] = static_cast<TstylePen>(i);
  });
  connect(PointComboPage, &QComboBox::activated, this, [this](int i) {
    reglagesGraphe().motifPages[static_cast<size_t>(PageSE->value())] = static_cast<Tmotif>(i);
  });

  // models and superposed functions
  auto* modeles = new QWidget;
  auto* fm = new QGridLayout(modeles);
  for (int i = 1; i <= 4; ++i) {
    for (int signe : {1, -1}) {
      // Models have positive numbers and superposed functions negative ones. For i = 2 and signe =
      // -1, indice is -2, the box goes into SuperCB[1], and it sits on row 1 in column 3 with its
      // label in column 2.
      const int indice = signe * i;
      TBoiteCouleur* b = Boite(modeles, (signe > 0 ? "ModeleCB" + std::to_string(i) : "SuperCB" + std::to_string(i)).c_str());
      (signe > 0 ? ModeleCB : SuperCB)[static_cast<size_t>(i - 1)] = b;
      // indice is captured by value because the handler runs long after the loop has ended.
      b->changement = [indice](TColor c) { reglagesGraphe().CouleurModele(indice) = c; };
      const int colonne = signe > 0 ? 0 : 2;
      fm->addWidget(new QLabel(qs(signe > 0 ? MsgModeles[static_cast<size_t>(i - 1)]
                                            : MsgSuperpositions[static_cast<size_t>(i - 1)]),
                               modeles),
                    i - 1, colonne);
      fm->addWidget(b, i - 1, colonne + 1);
    }
  }
  fm->setRowStretch(4, 1);
  Onglets->addTab(modeles, qs(MsgOngletModeles));

  // curves
  auto* courbes = new QWidget;
  auto* fc = new QFormLayout(courbes);
  // Curves count from 1 and index the arrays without a shift, so entry 0 is not edited here.
  CourbeSE = SpinNomme(courbes, 1, 6, "CourbeSE");
  CouleurComboCourbe = Boite(courbes, "CouleurComboCourbe");
  PointComboCourbe = ListeNommee(courbes, MsgMotifs, "PointComboCourbe");
  AxeColor = Boite(courbes, "AxeColor");
  WidthEcranSE = SpinNomme(courbes, 1, 5, "WidthEcranSE");
  WidthGridSE = SpinNomme(courbes, 1, 3, "WidthGridSE");
  TailleTickSE = SpinNomme(courbes, 1, 3, "TailleTickSE");
  fc->addRow(qs(MsgNumeroCourbe), CourbeSE);
  fc->addRow(qs(MsgCouleur), CouleurComboCourbe);
  fc->addRow(qs(MsgMotif), PointComboCourbe);
  fc->addRow(qs(MsgCouleurGrille), AxeColor);
  fc->addRow(qs(MsgEpaisseurTraits), WidthEcranSE);
  fc->addRow(qs(MsgEpaisseurGrilles), WidthGridSE);
  fc->addRow(qs(MsgTailleGraduations), TailleTickSE);
  Onglets->addTab(courbes, qs(MsgOngletCourbes));
  connect(CourbeSE, &QSpinBox::valueChanged, this, [this](int c) { CourbeSEClick(c); });
  CouleurComboCourbe->changement = [this](TColor c) {
    const int n = CourbeSE->value();
    reglagesGraphe().couleurCoord[static_cast<size_t>(n)] = c;
    // The settings serve as defaults; the open graph has its own copy of the colour, which must be
    // set as well to follow at once.
    if (DlgGraphique) DlgGraphique->coordonnee[static_cast<size_t>(n)].couleur = c;
    Modification = true;
  };
  connect(PointComboCourbe, &QComboBox::activated, this, [this](int i) {
    const int n = CourbeSE->value();
    reglagesGraphe().motifCoord[static_cast<size_t>(n)] = static_cast<Tmotif>(i);
    if (DlgGraphique) DlgGraphique->coordonnee[static_cast<size_t>(n)].Motif = static_cast<Tmotif>(i);
    Modification = true;
  });

  // tangents, reticles, labels
  auto* reticule = new QWidget;
  auto* vr = new QVBoxLayout(reticule);
  auto* tangente = new QGroupBox(qs(MsgTangente), reticule);
  tangente->setObjectName("TangenteBoite");
  auto* ft = new QFormLayout(tangente);
  TangenteColor = Boite(tangente, "TangenteColor");
  TangenteStyle = ListeNommee(tangente, MsgStylesTrait, "TangenteStyle");
  MethodeColor = Boite(tangente, "MethodeColor");
  ft->addRow(qs(MsgCouleur), TangenteColor);
  ft->addRow(qs(MsgStyleTrait), TangenteStyle);
  ft->addRow(qs(MsgMethode), MethodeColor);
  vr->addWidget(tangente);
  auto* ret = new QGroupBox(qs(MsgReticule), reticule);
  ret->setObjectName("ReticuleBoite");
  auto* fr = new QFormLayout(ret);
  ReticuleColor = Boite(ret, "ReticuleColor");
  ReticuleStyle = ListeNommee(ret, MsgStylesTrait, "ReticuleStyle");
  FondTexteColor = Boite(ret, "FondTexteColor");
  fr->addRow(qs(MsgCouleur), ReticuleColor);
  fr->addRow(qs(MsgStyleTrait), ReticuleStyle);
  fr->addRow(qs(MsgFondTexte), FondTexteColor);
  vr->addWidget(ret);
  auto* etiquette = new QGroupBox(qs(MsgEtiquette), reticule);
  etiquette->setObjectName("EtiquetteBoite");
  auto* fe = new QFormLayout(etiquette);
  EtiquetteColor = Boite(etiquette, "EtiquetteColor");
  fe->addRow(qs(MsgFondTexte), EtiquetteColor);
  vr->addWidget(etiquette);
  vr->addStretch();
  Onglets->addTab(reticule, qs(MsgOngletReticule));
  // the two background boxes edit one setting: each shows what the other chose
  FondTexteColor->changement = [this](TColor c) { EtiquetteColor->SelectionneCouleur(c); };
  EtiquetteColor->changement = [this](TColor c) { FondTexteColor->SelectionneCouleur(c); };

  l->addWidget(Onglets, 1);
  const TboutonsDialogue b =
      RangeeBoutons(*this, *l, {MsgBoutonOK, MsgBoutonAbandon, MsgBoutonAide, "OKBtn", "AbandonBtn", "AideBtn"});
  OKBtn = b.ok;
  AbandonBtn = b.abandon;
  AideBtn = b.aide;
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
}

void TOptionCouleurDlg::showEvent(QShowEvent* e) {
  // Reloading at each showing drops choices that were left in the controls without OK.
  FormActivate();
  QDialog::showEvent(e);
}

void TOptionCouleurDlg::FormActivate() {
  remplit_ = true;
  const auto& rg = reglagesGraphe();
  PageSE->setValue(1);
  // setValue emits valueChanged only if the number changes, so a spin box already at 1 would leave
  // the page's boxes out of date. The direct call refreshes them in each case, and the curve below
  // needs it for the same reason.
  PageSEChange(1);
  CourbeSE->setValue(1);
  CourbeSEClick(1);
  // button returns null for an id outside 0 to 2; the selection then stays as it was.
  if (QAbstractButton* r = ReperageRG->button(rg.reperePage)) r->setChecked(true);
  for (int i = 1; i <= 4; ++i) {
    ModeleCB[static_cast<size_t>(i - 1)]->SelectionneCouleur(reglagesGraphe().CouleurModele(i));
    SuperCB[static_cast<size_t>(i - 1)]->SelectionneCouleur(reglagesGraphe().CouleurModele(-i));
  }
  AxeColor->SelectionneCouleur(rg.couleurAxe);
  // A spin box clamps to its range: a stored width of 8 shows as 5, and OK then stores 5. The two
  // lines below behave alike within 1 to 3.
  WidthEcranSE->setValue(rg.widthEcran);
  WidthGridSE->setValue(rg.widthGrid);
  TailleTickSE->setValue(rg.tailleTick);
  TangenteColor->SelectionneCouleur(rg.couleurTangente);
  TangenteStyle->setCurrentIndex(rg.penStyleTangente);
  // The key holds a signed number, as OKBtnClick writes it through int32_t. Going through uint32_t
  // recovers the same 32 bits: -1 becomes 0xFFFFFFFF.
  MethodeColor->SelectionneCouleur(static_cast<TColor>(static_cast<uint32_t>(CleMethode().valeur())));
  ReticuleColor->SelectionneCouleur(rg.couleurReticule[0]);
  ReticuleStyle->setCurrentIndex(rg.penStyleReticule[0]);
  FondTexteColor->SelectionneCouleur(rg.couleurFondReticule);
  // Both boxes start from the one setting they share.
  EtiquetteColor->SelectionneCouleur(rg.couleurFondReticule);
  // Cleared after the filling, so that it reports only curve changes made since the dialog was
  // shown.
  Modification = false;
  remplit_ = false;
}

void TOptionCouleurDlg::PageSEChange(int page) {
  if (page < 0 || page > 32) return;
  const auto& rg = reglagesGraphe();
  CouleurComboPage->SelectionneCouleur(rg.couleurPages[static_cast<size_t>(page)]);
  LigneComboPage->setCurrentIndex(rg.stylePages[static_cast<size_t>(page)]);
  // A marker number past the end of the list shows the last item: with 8 items, 10 shows item 7.
  // The stored marker stays until the user picks another.
  PointComboPage->setCurrentIndex(std::min<int>(rg.motifPages[static_cast<size_t>(page)], PointComboPage->count() - 1));
}

void TOptionCouleurDlg::CourbeSEClick(int courbe) {
  // Guards the array accesses below with the same limits as CourbeSE.
  if (courbe < 1 || courbe > 6) return;
  const auto& rg = reglagesGraphe();
  CouleurComboCourbe->SelectionneCouleur(rg.couleurCoord[static_cast<size_t>(courbe)]);
  PointComboCourbe->setCurrentIndex(
      std::min<int>(rg.motifCoord[static_cast<size_t>(courbe)], PointComboCourbe->count() - 1));
}

void TOptionCouleurDlg::ResetBtnClick() {
  auto& rg = reglagesGraphe();
  // Pages take the colours and markers of curves 1 to 4 in turn: page 0 gets curve 1, page 3 curve
  // 4, page 4 curve 1 again, and page 16 curve 1. Line styles are not touched.
  for (size_t p = 0; p <= 16; ++p) {
    rg.couleurPages[p] = rg.couleurCoord[p % 4 + 1];
    rg.motifPages[p] = rg.motifCoord[p % 4 + 1];
  }
  // The selected page may be among those just changed, so its boxes are read again.
  PageSEChange(PageSE->value());
}

// Copies only what waits for OK; page, model and curve choices are already in the settings.
void TOptionCouleurDlg::OKBtnClick() {
  auto& rg = reglagesGraphe();
  rg.couleurAxe = AxeColor->couleur();
  rg.couleurTangente = TangenteColor->couleur();
  CleMethode().affecte(static_cast<int32_t>(MethodeColor->couleur()));
  rg.penStyleTangente = static_cast<TstylePen>(TangenteStyle->currentIndex());
  rg.couleurReticule[0] = ReticuleColor->couleur();
  // Reading one of the two background boxes is enough, since each handler copies the user's choice
  // to the other.
  rg.couleurFondReticule = EtiquetteColor->couleur();
  rg.penStyleReticule[0] = static_cast<TstylePen>(ReticuleStyle->currentIndex());
  rg.widthEcran = WidthEcranSE->value();
  rg.widthGrid = WidthGridSE->value();
  rg.tailleTick = TailleTickSE->value();
  // checkedId is -1 when no button is checked; the stored value is then kept.
  if (ReperageRG->checkedId() >= 0) rg.reperePage = ReperageRG->checkedId();
  accept();
  // Comes last because the restyling must find the new settings in place. Without a function set,
  // OK only stores and closes.
  if (RestyleGraphesVariab()) RestyleGraphesVariab()();
}
