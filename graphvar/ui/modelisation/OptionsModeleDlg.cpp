// The modelling options and the model legend's choices.
#include "graphvar/ui/modelisation/OptionsModeleDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>
#include <tuple>
#include <utility>

#include "base/Reglages.h"
#include "data/Contexte.h"
#include "data/TableGrandeurs.h"
#include "fit/OptionsModele.h"
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"
#include "platform/BoiteCouleur.h"
#include "platform/Dialogues.h"
#include "platform/TexteQt.h"
#include "graphvar/ui/outils/Hints.h"
#include "graphvar/ui/modelisation/MessagesModeleDlg.h"

namespace {

// Makes one check box, names it so that it can be found by object name, and puts it at the end of
// the layout; the parent widget owns it.
QCheckBox* Case(QWidget* parent, QLayout* l, const char* nom, const char* texte) {
  auto* c = new QCheckBox(qs(texte), parent);
  c->setObjectName(nom);
  l->addWidget(c);
  return c;
}

// Ticks of a check list kept by position while its items are replaced.
void Remplit(QListWidget* liste, const std::vector<std::string>& textes) {
  // The ticks must be read before clear(), which deletes the items holding them. A new row takes
  // the tick of the old row at the same position whatever its text, and extra rows start unticked:
  // old ticks on, off with three new texts give on, off, off.
  std::vector<bool> etats;
  for (int i = 0; i < liste->count(); ++i) etats.push_back(liste->item(i)->checkState() == Qt::Checked);
  liste->clear();
  for (size_t i = 0; i < textes.size(); ++i) {
    auto* item = new QListWidgetItem(QString::fromStdString(textes[i]), liste);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(i < etats.size() && etats[i] ? Qt::Checked : Qt::Unchecked);
  }
}

// One entry per row in display order, counted from 0; an empty list gives an empty vector.
std::vector<bool> Coches(const QListWidget* liste) {
  std::vector<bool> r;
  for (int i = 0; i < liste->count(); ++i) r.push_back(liste->item(i)->checkState() == Qt::Checked);
  return r;
}

// The "&OK" and "&Abandon" buttons at the foot of a dialog: OK runs `ok`, then closes the dialog with OK.
std::pair<QPushButton*, QPushButton*> BoutonsPied(QDialog* d, QVBoxLayout* racine, std::function<void()> ok) {
  const TboutonsDialogue b = RangeeBoutons(*d, *racine, {TxtOK, TxtAbandon, {}, "OKBtn", "AnnulerBtn"});
  // The work runs before accept(), so the settings are already written when the dialog's execution
  // returns. The lambda keeps its own copy of the callback, which therefore outlives this
  // function.
  QObject::connect(b.ok, &QPushButton::clicked, d, [d, ok = std::move(ok)] {
    ok();
    d->accept();
  });
  return {b.ok, b.abandon};
}

// The single legend dialog, kept between openings so that its ticks survive; it has no parent, so
// this pointer is its only owner.
std::unique_ptr<TOptionsAffModeleDlg> gAffichage;
}  // namespace

// Builds the three tabs and their connections without reading the current settings; Active loads
// those each time, so the dialog can be reused.
TOptionModeleDlg::TOptionModeleDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("OptionModeleDlg");
  setWindowTitle(qs(TxtOptionsModelisation));
  auto* racine = new QVBoxLayout(this);
  PageControl = new QTabWidget(this);
  racine->addWidget(PageControl);

  auto* calculs = new QWidget(PageControl);
  auto* lc = new QVBoxLayout(calculs);
  Chi2CB = Case(calculs, lc, "Chi2CB", TxtChi2CB);
  LevenbergCB = Case(calculs, lc, "LevenbergCB", TxtLevenbergCB);
  RecuitCB = Case(calculs, lc, "RecuitCB", TxtRecuitCB);
  UnitParamCB = Case(calculs, lc, "UnitParamCB", TxtUnitParamCB);
  AjusteOrigineCB = Case(calculs, lc, "AjusteOrigineCB", TxtAjusteOrigineCB);
  Hint(AjusteOrigineCB, HintAjusteOrigine);
  ModelePagesIndependantesCB = Case(calculs, lc, "ModelePagesIndependantesCB", TxtPagesIndependantesCB);
  ModeleManuelCB = Case(calculs, lc, "ModeleManuelCB", TxtModeleManuelCB);
  lc->addStretch(1);
  PageControl->addTab(calculs, qs(TxtCalculs));

  auto* affichage = new QWidget(PageControl);
  auto* la = new QVBoxLayout(affichage);
  EchelleModeleCB = Case(affichage, la, "EchelleModeleCB", TxtEchelleModeleCB);
  ExtrapoleModeleCB = Case(affichage, la, "ExtrapoleModeleCB", TxtExtrapoleModeleCB);
  IncertitudeCB = Case(affichage, la, "IncertitudeCB", TxtIncertitudeCB);
  VisuAjusteCB = Case(affichage, la, "VisuAjusteCB", TxtVisuAjusteCB);
  BandeConfianceCB = Case(affichage, la, "BandeConfianceCB", TxtBandeConfianceCB);
  BandePredictionCB = Case(affichage, la, "BandePredictionCB", TxtBandePredictionCB);
  AffichePvaleur = Case(affichage, la, "AffichePvaleur", TxtPvaleur);
  ModelePourCentCB = Case(affichage, la, "ModelePourCentCB", TxtModelePourCentCB);
  auto* incert = new QGroupBox(qs(TxtIncertParamRG), affichage);
  incert->setObjectName("IncertParamRG");
  auto* li = new QHBoxLayout(incert);
  // The position in this array is the value stored in AffIncertParam, so reordering the texts
  // would change the meaning of saved choices.
  const char* const items[3] = {TxtIncertType, TxtIncert95, TxtIncertDeux};
  for (int i = 0; i < 3; ++i) {
    IncertParamRG[static_cast<size_t>(i)] = new QRadioButton(qs(items[i]), incert);
    li->addWidget(IncertParamRG[static_cast<size_t>(i)]);
  }
  la->addWidget(incert);
  auto* correl = new QGroupBox(qs(TxtCoeffCorrelation), affichage);
  auto* lr = new QHBoxLayout(correl);
  AfficheCorrel = Case(correl, lr, "AfficheCorrel", TxtAfficheCorrel);
  ChiffreCorrelLabel = new QLabel(qs(TxtNombreChiffres), correl);
  lr->addWidget(ChiffreCorrelLabel);
  ChiffreCorrelSE = new QSpinBox(correl);
  ChiffreCorrelSE->setObjectName("ChiffreCorrelSE");
  // Active clamps the stored digit count to the same 2 to 7; the two ranges must change together.
  ChiffreCorrelSE->setRange(2, 7);
  lr->addWidget(ChiffreCorrelSE);
  la->addWidget(correl);
  la->addStretch(1);
  PageControl->addTab(affichage, qs(TxtAffichage));
  // The clicked signal comes from the user and not from setChecked, which is why Active calls
  // MajChiffres itself after loading.
  for (QCheckBox* c : {AfficheCorrel, BandeConfianceCB, BandePredictionCB, ModelePourCentCB})
    connect(c, &QCheckBox::clicked, this, [this] { MajChiffres(); });

  auto* page = new QWidget(PageControl);
  auto* lg = new QGridLayout(page);
  // Positive tags are model colours, in the left pair of columns; negative tags are superposition
  // colours, in the right pair. Tag -2 gives column 2, row 1 and the object name
  // CouleurSuperposition2.
  for (int tag : {1, 2, 3, 4, -1, -2, -3, -4}) {
    const int colonne = tag > 0 ? 0 : 2;
    const int ligne = std::abs(tag) - 1;
    auto* label = new QLabel(qs(tag > 0 ? TxtModeleCouleur : TxtSuperpositionCouleur) + QString::number(std::abs(tag)), page);
    auto* boite = new TBoiteCouleur(page);
    boite->setObjectName(QString("Couleur%1%2").arg(tag > 0 ? "Modele" : "Superposition").arg(std::abs(tag)));
    // a colour chosen acts at once, and stays even when the dialog is cancelled
    boite->changement = [tag](TColor c) { reglagesGraphe().CouleurModele(tag) = c; };
    // Adding 4 turns tags -4 to 4 into indexes 0 to 8: -4 goes to 0, -1 to 3, 1 to 5. Index 4
    // would be tag 0, which does not exist, so that slot gets no box here.
    couleurs[static_cast<size_t>(tag + 4)] = boite;
    lg->addWidget(label, ligne, colonne);
    lg->addWidget(boite, ligne, colonne + 1);
  }
  AutresCouleursBtn = new QPushButton(qs(TxtAutresCouleurs), page);
  AutresCouleursBtn->setObjectName("AutresCouleursBtn");
  AutresCouleursBtn->setToolTip(qs(HintAutresCouleurs));
  lg->addWidget(AutresCouleursBtn, 4, 0, 1, 2);
  lg->setRowStretch(5, 1);
  // The callback is tested at click time because it may be set after the constructor has run.
  connect(AutresCouleursBtn, &QPushButton::clicked, this, [this] {
    if (autresCouleurs) autresCouleurs();
  });
  PageControl->addTab(page, qs(TxtCouleurs));

  std::tie(OKBtn, AnnulerBtn) = BoutonsPied(this, racine, [this] { OKBtnClick(); });
}

// Reloading before each run drops edits left in the widgets by an earlier cancelled run, except
// the colours, which were already stored.
int TOptionModeleDlg::Execute() {
  Active();
  return ExecuteDialogue(*this);
}

void TOptionModeleDlg::Active() {
  const TOptionsModele& o = optionsModele();
  // Tests bit 4, mask 16, of the permitted modules. The result is kept in chi2Permis_ so that
  // OKBtnClick applies the same permission as the one displayed.
  const bool avance = reglages().modulesPermis & (1u << 4);
  chi2Permis_ = avance;
  Chi2CB->setVisible(avance);
  Chi2CB->setChecked(o.AvecChi2 && avance);
  LevenbergCB->setChecked(o.Levenberg);
  RecuitCB->setChecked(o.Recuit);
  UnitParamCB->setChecked(o.UnitParam);
  AjusteOrigineCB->setChecked(reglages().AjusteOrigine);
  ModeleManuelCB->setChecked(o.ModeleManuel);
  // Without a graph this box and the next appear unticked, and OKBtnClick then stores neither.
  EchelleModeleCB->setChecked(DlgGraphique && DlgGraphique->OptionModele.contient(OmEchelle));
  ExtrapoleModeleCB->setChecked(DlgGraphique && DlgGraphique->OptionModele.contient(OmExtrapole));
  IncertitudeCB->setChecked(reglagesGraphe().traceIncertitudes);
  VisuAjusteCB->setChecked(o.VisuAjuste);
  BandeConfianceCB->setChecked(o.BandeConfiance);
  BandePredictionCB->setChecked(o.BandePrediction);
  AffichePvaleur->setChecked(o.Pvaleur);
  ModelePourCentCB->setChecked(o.ModelePourCent);
  // The clamp keeps the array index valid whatever value was stored: 5 selects the third button,
  // -1 the first.
  IncertParamRG[static_cast<size_t>(std::clamp(o.AffIncertParam, 0, 2))]->setChecked(true);
  AfficheCorrel->setChecked(o.CoeffCorrelAffiche);
  ChiffreCorrelSE->setValue(std::clamp(o.ChiffresCorrel, 2, 7));
  for (int tag : {1, 2, 3, 4, -1, -2, -3, -4})
    couleurs[static_cast<size_t>(tag + 4)]->SelectionneCouleur(reglagesGraphe().CouleurModele(tag));
  // With no callback set the button would do nothing, so it is hidden.
  AutresCouleursBtn->setVisible(static_cast<bool>(autresCouleurs));
  MajChiffres();
}

void TOptionModeleDlg::MajChiffres() {
  ChiffreCorrelSE->setVisible(AfficheCorrel->isChecked());
  ChiffreCorrelLabel->setVisible(AfficheCorrel->isChecked());
}

void TOptionModeleDlg::OKBtnClick() {
  TOptionsModele& o = optionsModele();
  if (DlgGraphique) {
    // Adds or removes one option and leaves the others of the graph's set as they were.
    auto regle = [this](ToptionModele om, bool oui) {
      if (oui) DlgGraphique->OptionModele.ajoute(om);
      else DlgGraphique->OptionModele.retire(om);
    };
    regle(OmEchelle, EchelleModeleCB->isChecked());
    regle(OmExtrapole, ExtrapoleModeleCB->isChecked());
  }
  // a box hidden without the advanced module turns the chi-squared off
  o.AvecChi2 = chi2Permis_ && Chi2CB->isChecked();
  o.Levenberg = LevenbergCB->isChecked();
  o.Recuit = RecuitCB->isChecked();
  o.UnitParam = UnitParamCB->isChecked();
  reglages().AjusteOrigine = AjusteOrigineCB->isChecked();
  o.ModeleManuel = ModeleManuelCB->isChecked();
  // Reads AvecChi2 as just assigned above, so that assignment must stay first. With chi-squared
  // on, the uncertainties are drawn even if their own box is unticked.
  reglagesGraphe().traceIncertitudes = IncertitudeCB->isChecked() || o.AvecChi2;
  o.VisuAjuste = VisuAjusteCB->isChecked();
  o.BandeConfiance = BandeConfianceCB->isChecked();
  o.BandePrediction = BandePredictionCB->isChecked();
  o.Pvaleur = AffichePvaleur->isChecked();
  o.ModelePourCent = ModelePourCentCB->isChecked();
  // If no button were checked, the stored value would stay unchanged.
  for (int i = 0; i < 3; ++i)
    if (IncertParamRG[static_cast<size_t>(i)]->isChecked()) o.AffIncertParam = i;
  o.CoeffCorrelAffiche = AfficheCorrel->isChecked();
  o.ChiffresCorrel = ChiffreCorrelSE->value();
}

// Creates the dialog on first use and returns the same one until DetruitOptionsAffModeleDlg is
// called.
TOptionsAffModeleDlg& OptionsAffModeleDlg() {
  if (!gAffichage) gAffichage = std::make_unique<TOptionsAffModeleDlg>();
  return *gAffichage;
}
// Invalidates every reference obtained earlier; the next request builds a new dialog without the
// old ticks. As it holds a widget, it must be released while the QApplication still exists.
void DetruitOptionsAffModeleDlg() { gAffichage.reset(); }

TOptionsAffModeleDlg::TOptionsAffModeleDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("OptionsAffModeleDlg");
  setWindowTitle(qs(TxtAffichageModelisation));
  auto* racine = new QVBoxLayout(this);
  auto* listes = new QHBoxLayout;
  ParamGB = new QGroupBox(qs(TxtParametresGB), this);
  auto* lp = new QVBoxLayout(ParamGB);
  ListeParamBox = new QListWidget(ParamGB);
  ListeParamBox->setObjectName("ListeParamBox");
  lp->addWidget(ListeParamBox);
  ModeleGB = new QGroupBox(qs(TxtModeleGB), this);
  auto* lm = new QVBoxLayout(ModeleGB);
  ListeModeleBox = new QListWidget(ModeleGB);
  ListeModeleBox->setObjectName("ListeModeleBox");
  lm->addWidget(ListeModeleBox);
  listes->addWidget(ParamGB);
  listes->addWidget(ModeleGB);
  racine->addLayout(listes);
  ModeleNumCB = new QCheckBox(qs(TxtModeleNumCB), this);
  ModeleNumCB->setObjectName("ModeleNumCB");
  racine->addWidget(ModeleNumCB);
  // OK stores only the numeric-values choice. The ticks of both lists stay in the widgets, where
  // callers read them through ParametresCoches and ModelesCoches.
  BoutonsPied(this, racine, [this] { reglagesGraphe().modeleNumerique = ModeleNumCB->isChecked(); });
}

int TOptionsAffModeleDlg::Execute() {
  Active();
  return ExecuteDialogue(*this);
}

void TOptionsAffModeleDlg::Active() {
  auto& c = ctx();
  const TgenreGrandeur genre = isGlobal ? ParamGlb : ParamNormal;
  std::vector<std::string> parametres, modeles;
  // The counters are indexed from ParamGlb, so the global kind reads entry 0; the clamp keeps the
  // loop within the valid parameter codes.
  const int np = std::clamp(c.NbreParam[static_cast<size_t>(genre - ParamGlb)], 0, MaxParam);
  // Codes start at 1 and rows at 0. A parameter that is not found gets no row, so later ones move
  // up: if code 2 is absent, code 3 lands in row 1.
  for (int k = 1; k <= np; ++k)
    if (const Tgrandeur* p = Parametre(genre, static_cast<TCodeParam>(k))) parametres.push_back(p->nom);
  Remplit(ListeParamBox, parametres);
  const int nm = std::clamp(isGlobal ? c.NbreModeleGlb : c.NbreModele, 0, 4);
  for (int m = 1; m <= nm; ++m) {
    const Tmodele* f = (isGlobal ? c.fonctionTheoriqueGlb : c.fonctionTheorique)[static_cast<size_t>(m)].get();
    // A model without a function still gets an empty row, so model m is always in row m - 1.
    modeles.push_back(f ? f->expression : std::string());
  }
  Remplit(ListeModeleBox, modeles);
  ModeleGB->setVisible(nm > 1);
  // A lone model leaves nothing to choose: its group is hidden and its row ticked, so
  // ModelesCoches returns a single true. With no model there is no row 0, hence the test for
  // exactly one.
  if (nm == 1) ListeModeleBox->item(0)->setCheckState(Qt::Checked);
  ModeleNumCB->setChecked(reglagesGraphe().modeleNumerique);
}

// Reflects the rows of the last Active call, including ticks changed since then.
std::vector<bool> TOptionsAffModeleDlg::ParametresCoches() const { return Coches(ListeParamBox); }
std::vector<bool> TOptionsAffModeleDlg::ModelesCoches() const { return Coches(ListeModeleBox); }
