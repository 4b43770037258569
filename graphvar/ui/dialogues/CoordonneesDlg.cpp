/*
 * Loads the coordinates dialog from Transfert and the shared graph settings each time it is shown,
 * keeps the two in step while the user works, and stores the remaining choices on acceptance.
 * FormActivate rebuilds the name list and the tabs, then calls MajCourbe, the central refresh,
 * which corrects the current curve's data as well as displaying it. Handlers change Transfert
 * first and, where other controls depend on the change, go through MajCourbe again. Curves occupy
 * slots from 1 upwards without gaps, and tab i shows slot i + 1. While remplit_ is set, guarded
 * handlers ignore changes made by code; activation holds back MajCourbe itself.
 */
#include "graphvar/ui/dialogues/CoordonneesDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "base/Reglages.h"
#include "data/Contexte.h"
#include "data/TableGrandeurs.h"
#include "indicateur/Indicateur.h"
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"
#include "platform/BoiteCouleur.h"
#include "platform/TexteQt.h"
#include "text/Dossiers.h"
#include "text/FormatNombre.h"
#include "text/Utilitaires.h"
#include "graphvar/ui/modelisation/EditeurReel.h"
#include "graphvar/ui/outils/Hints.h"
#include "graphvar/ui/dialogues/MessagesDialogues.h"
#include "graphvar/ui/fenetre/TraceDefaut.h"

namespace {
// Bit positions in reglages().modulesPermis, which decide whether the mechanics and optics tabs
// can be used.
constexpr int ModuleVecteurs = 13, ModuleGris = 14;
// Largest number of points on a page for which the LiSpline line is accepted; 2048 still passes
// and 2049 does not.
constexpr int MaxLignesLissage = 2048;

// Orthonormal axes make sense only when this holds for both axes, since equal lengths per unit
// need a linear scale.
bool Lineaire(Tgraduation g) { return g == gLin; }
}  // namespace

TFcoordonneesPhys::TFcoordonneesPhys(QWidget* parent) : QDialog(parent) {
  setObjectName("FcoordonneesPhys");
  setWindowTitle(qs(TxtCoordonneesGraphe));
  Construit();
}

// The filling waits for the show event because MajCourbe, MajPage and MajDetail test isVisible,
// which is false for any control of a dialog that is not shown. It also means that reopening the
// same object reloads the current data.
void TFcoordonneesPhys::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FormActivate();
}

// Returns the list position of a name, or -1 if the name is empty, absent or the separator. Since
// the combo boxes mirror ListeVar, the result can go straight to setCurrentIndex, where -1 means
// no selection.
int TFcoordonneesPhys::EntreeListe(const std::string& nom) const {
  if (nom.empty()) return -1;
  const int i = ListeVar.MyIndexOf(nom);
  return i >= 0 && ListeVar[static_cast<size_t>(i)] != SeparateurListe ? i : -1;
}

// The tabs are the only count of curves, so slots and tabs must be added and removed together.
int TFcoordonneesPhys::NbreCourbes() const { return TabCourbes->count(); }

// Null when the curve's name matches no known quantity. Callers have to test the result, as
// MajCourbe does before it compares units.
Tgrandeur* TFcoordonneesPhys::GrandeurX() const {
  const TcodeGrandeur c = IndexNom(Transfert.nomX[CourbeCourante]);
  return c == grandeurInconnue ? nullptr : grandeur(c);
}

Tgrandeur* TFcoordonneesPhys::GrandeurY() const {
  const TcodeGrandeur c = IndexNom(Transfert.nomY[CourbeCourante]);
  return c == grandeurInconnue ? nullptr : grandeur(c);
}

// Index of the current curve's axis in Grad, Zero, MinidB and AxeInverse, where 0 is the abscissa.
// OKBtnClick can number worlds beyond 3 for curves without a shared scale; the clamp brings these
// back to the last entry of the list, 5 becoming 3 for instance.
int TFcoordonneesPhys::MondeCourant() const { return std::clamp(Transfert.iMonde[CourbeCourante], 1, 3); }

// Rebuilds the names offered for both axes. Normally the variables come first and the constants
// follow; with ListeConst the page constants and parameters lead and the variables close the list.
// Constants put in by ajouteConstantes carry a prefix, which the reading code strips with
// EnleveCte.
void TFcoordonneesPhys::ConstruitListe() {
  auto& c = ctx();
  ListeVar.clear();
  auto ajouteConstantes = [&](const TlisteIndex& l) {
    for (int k = 0; k < l.Nbre; ++k)
      if (const Tgrandeur* g = grandeur(l.index[k])) ListeVar.push_back(TxtPrefixeCte + g->nom);
  };
  if (!ListeConst) {
    for (TcodeGrandeur k = 0; k < NbGrandeurs(); ++k)
      if (const Tgrandeur* g = grandeur(k); g && g->genreG == Variable) ListeVar.push_back(g->nom);
    // The separator is added only when constants follow it, so the list does not end on a line
    // that leads nowhere.
    if (c.Const.Nbre + c.ConstGlb.Nbre > 0) ListeVar.emplace_back(SeparateurListe);
    ajouteConstantes(c.Const);
    ajouteConstantes(c.ConstGlb);
  } else {
    for (int k = 0; k < c.Const.Nbre; ++k)
      if (const Tgrandeur* g = grandeur(c.Const.index[k])) ListeVar.push_back(g->nom);
    for (int k = 1; k <= c.NbreParamNormal() && k <= MaxParam; ++k)
      if (const Tgrandeur* g = Parametre(ParamNormal, k)) ListeVar.push_back(g->nom);
    if (c.ConstGlb.Nbre > 0) ListeVar.emplace_back(SeparateurListe);
    ajouteConstantes(c.ConstGlb);
    ListeVar.emplace_back(SeparateurListe);
    // Starts at 1, so quantity 0 is not offered in this mode, while the other branch includes it.
    for (TcodeGrandeur k = 1; k < NbGrandeurs(); ++k)
      if (const Tgrandeur* g = grandeur(k); g && g->genreG == Variable) ListeVar.push_back(g->nom);
  }
  QStringList noms;
  for (const auto& n : ListeVar) noms << qs(n);
  // Both boxes receive the entries in the order of ListeVar, separators included, so an index in
  // either box is also an index in ListeVar. They are emptied first because this runs at each
  // opening.
  for (QComboBox* l : {ListeX, ListeY}) {
    l->clear();
    l->addItems(noms);
  }
}

// Repairs the names held in Transfert, closes the gaps between valid curves and makes one tab for
// each. It needs ListeVar to be up to date and remplit_ to be set, because removing and adding
// tabs sends currentChanged.
void TFcoordonneesPhys::ConstruitOnglets() {
  TtransfertGraphe& t = Transfert;
  auto valide = [this](const std::string& n) { return EntreeListe(n) >= 0; };
  auto nomEntree = [this](size_t i) { return i < ListeVar.size() ? EnleveCte(ListeVar[i]) : std::string(); };
  bool xCommun = true;
  for (int i = 1; i <= MaxOrdonnee; ++i) {
    if (i == 1) {
      // The first curve has to exist, so unusable names are replaced by the first two entries of
      // the list; with a shorter list the name becomes empty.
      if (!valide(t.nomX[1])) t.nomX[1] = nomEntree(0);
      if (!valide(t.nomY[1])) t.nomY[1] = nomEntree(1);
    } else {
      if (!valide(t.nomX[i])) t.nomX[i].clear();
      if (!valide(t.nomY[i])) t.nomY[i].clear();
      // As long as the earlier curves share one abscissa, a curve with only its ordinate named
      // takes it too. With X1 = t, X2 empty and Y2 valid, X2 becomes t. After a curve with another
      // abscissa nothing is filled in any more.
      if (xCommun && t.nomX[i].empty() && valide(t.nomY[i])) t.nomX[i] = t.nomX[1];
    }
    if (!t.nomX[i].empty() && t.nomX[i] != t.nomX[1]) xCommun = false;
  }
  // the curves fill the first slots: tab i is slot i + 1
  int n = 0;
  for (int i = 1; i <= MaxOrdonnee; ++i) {
    if (!valide(t.nomX[i]) || !valide(t.nomY[i])) continue;
    ++n;
    // n never exceeds i, so the copy goes to a slot already examined and overwrites nothing still
    // needed. With slots 1 and 3 valid, slot 3 moves to slot 2 and its names are cleared, so the
    // curve is not present twice.
    if (n != i) {
      t.nomX[n] = t.nomX[i];
      t.nomY[n] = t.nomY[i];
      t.iMonde[n] = t.iMonde[i];
      t.Trace[n] = t.Trace[i];
      t.nomX[i].clear();
      t.nomY[i].clear();
    }
  }
  while (TabCourbes->count() > 0) TabCourbes->removeTab(0);
  // The tabs start without text; EcritOnglets writes the captions at the end of MajCourbe.
  for (int i = 1; i <= n; ++i) TabCourbes->addTab(QString());
  // Stays true for a single curve, so the shared abscissa is then ticked by default.
  bool unique = true;
  for (int i = 2; i <= n; ++i) unique = unique && t.nomX[i] == t.nomX[1];
  AbscisseUniqueCB->setChecked(unique);
}

void TFcoordonneesPhys::EcritOnglets() {
  for (int i = 0; i < TabCourbes->count(); ++i)
    TabCourbes->setTabText(i, qs(Transfert.nomY[static_cast<size_t>(i + 1)] + "=f(" +
                                 Transfert.nomX[static_cast<size_t>(i + 1)] + ")"));
}

void TFcoordonneesPhys::FormActivate() {
  // Both flags go up before the first control is touched: remplit_ silences the guarded handlers,
  // and activation makes any call to MajCourbe return while the data are only partly loaded.
  remplit_ = true;
  activation = true;
  auto& c = ctx();
  auto& r = reglagesGraphe();
  // 1. indicators
  IndicateurCombo->clear();
  // The provider is optional. Without it the list is empty, the chemistry tab is disabled and
  // MajCourbe removes the indicator traces.
  const std::vector<Tindicateur*> liste = indicateurs ? indicateurs() : std::vector<Tindicateur*>{};
  DetailPC->setTabEnabled(odChimie, !liste.empty());
  int choisi = 0;
  for (size_t i = 0; i < liste.size(); ++i) {
    // Each entry carries the address of its indicator, which ChoixIndicateur and OKBtnClick read
    // back. The box does not own it, so the indicators must outlive their entries here.
    IndicateurCombo->addItem(qs(liste[i]->nom + " (" + formatReel(liste[i]->pKa) + ")"),
                             QVariant::fromValue(static_cast<void*>(liste[i])));
    if (liste[i] == Transfert.indicateur) choisi = static_cast<int>(i);
  }
  if (!liste.empty()) IndicateurCombo->setCurrentIndex(choisi);
  for (int i = 0; i < 3; ++i)
    OptionsIndicateurLB->item(i)->setCheckState((r.optionsIndicateur >> i) & 1 ? Qt::Checked : Qt::Unchecked);
  // 2. modules
  const uint32_t modules = reglages().modulesPermis;
  DetailPC->setTabEnabled(odMecanique, (modules >> ModuleVecteurs) & 1u);
  DetailPC->setTabEnabled(odOptique, (modules >> ModuleGris) & 1u);
  // 3. process-wide settings
  pageActive = std::max<int>(c.pageCourante, 1);
  OrdreLissageSE->setValue(r.ordreSpline);
  WidthEcranSE->setValue(r.widthEcran);
  DimPointSE->setValue(r.taillePoint);
  SpinEditHauteur->setValue(r.tailleTexteGraphe);
  NbreSE->setValue(r.nbreTexteMax);
  // Inverse of the formula in OKBtnClick: a gamma of 2 gives ln 2 * 8 = 5.5, shown as 6. Zero and
  // negative values have no logarithm and count as neutral; the next line also catches a result
  // that is not finite.
  const double g = r.gammaIntensite > 0 ? std::log(r.gammaIntensite) * 8 : 0;
  NiveauGrisTB->setValue(std::isfinite(g) ? static_cast<int>(std::lround(std::clamp(g, -8.0, 8.0))) : 0);
  if (QAbstractButton* b = ReperePageRG->button(std::clamp(r.reperePage, 0, 2))) b->setChecked(true);
  PasPointSE->setValue(std::clamp(Transfert.PasPoint, 1, 32));
  // 4., 5. names and tabs
  ConstruitListe();
  // Judges names by ListeVar, so the list has to be rebuilt just before.
  ConstruitOnglets();
  // 6. options
  const TsetOptionGraphe& o = Transfert.optionGr;
  QuadrillageCB->setChecked(o.contient(OgQuadrillage));
  PolaireCB->setChecked(o.contient(OgPolaire));
  OrthonormeCB->setChecked(o.contient(OgOrthonorme));
  MemeZeroCB->setChecked(o.contient(OgMemeZero));
  AnalyseurCB->setChecked(o.contient(OgAnalyseurLogique));
  MemeEchelleCB->setChecked(o.contient(OgMemeEchelle));
  ZeroGradueCB->setChecked(o.contient(OgZeroGradue));
  // Superposing pages needs at least two of them, and does not apply when the graph shows
  // parameters. Otherwise the choice is also cleared in Transfert, not just hidden.
  const bool pages = c.NbrePages > 1 && !ListeConst;
  SuperPagesCB->setVisible(pages);
  ConfigPageCB->setVisible(pages);
  SuperPagesCB->setChecked(pages && Transfert.SuperposePage);
  if (!pages) Transfert.SuperposePage = false;
  ConfigPageCB->setChecked(grapheParPage);
  FilDeFerCB->setChecked(Transfert.FilDeFer);
  // 7. the first curve
  CourbeCourante = 1;
  TabCourbes->setCurrentIndex(0);
  // The details button is offered only if the mechanics or optics tab can be used; when it is
  // hidden, MajDetail treats the details as closed.
  const bool detailPossible = DetailPC->isTabEnabled(odMecanique) || DetailPC->isTabEnabled(odOptique);
  DetailBtn->setVisible(detailPossible);
  DetailBtn->setChecked(detailPossible && dossiers().OptionsXYDetail);
  EchelleBloqueeLabel->setVisible(Transfert.UseDefault);
  ZoomAutoBtn->setVisible(Transfert.UseDefault);
  ongletPrecedent_ = DetailPC->currentIndex();
  // Both flags must be down before the call that follows, because MajCourbe returns at once while
  // activation is set.
  activation = false;
  remplit_ = false;
  MajCourbe();
}

// Makes the current curve's data consistent and then shows them, so it can change names, trace,
// line kind and marker in Transfert. It is meant to be called after any change that affects other
// controls. It always leaves remplit_ false when it runs to the end, so a caller that is still
// filling controls cannot count on the flag afterwards.
void TFcoordonneesPhys::MajCourbe() {
  if (activation) return;
  remplit_ = true;
  TtransfertGraphe& t = Transfert;
  const int c = std::clamp(CourbeCourante, 1, MaxOrdonnee);
  auto nomEntree = [this](size_t i) { return i < ListeVar.size() ? EnleveCte(ListeVar[i]) : std::string(); };
  // 1. names
  if (IndexNom(t.nomX[c]) == grandeurInconnue) t.nomX[c] = nomEntree(0);
  if (IndexNom(t.nomY[c]) == grandeurInconnue) t.nomY[c] = nomEntree(1);
  Tgrandeur* gx = GrandeurX();
  Tgrandeur* gy = GrandeurY();
  RepresentationGB->setTitle(qs(TxtOptionsRepresentation) + qs(t.nomY[c] + "(" + t.nomX[c] + ")"));
  TsetTrace& trace = t.Trace[c];
  // 5. a default trace
  if (trace.vide()) {
    // A curve may not stay without a trace: AjouteCourbe leaves it empty on purpose, and unticking
    // both line and points also ends here. With no current page the default is computed for 0
    // points.
    const Tpage* p = ctx().pageCouranteP();
    trace = TraceDefaut(ctCoordonnees, ctx().genreAcquisition == 5, p ? p->nmes() : 0, t.Ligne[c]);
  }
  // 3. the detail tab that applies
  int onglet = DetailPC->currentIndex();
  bool ouvre = false;
  // The last call decides the tab, whereas a single request to open is enough for ouvre to stay
  // true. The rules below therefore run from weakest to strongest: a text ordinate overrides the
  // grey levels, and a reversed axis overrides both.
  auto choisit = [&](int o, bool ouvrir) {
    onglet = o;
    ouvre = ouvre || ouvrir;
  };
  // the tab the user just chose stands, unless a later rule applies
  if (ongletChoisi_ >= 0) choisit(ongletChoisi_, false);
  else if (DetailPC->isTabEnabled(odMecanique)) choisit(odMecanique, false);
  if (trace.contient(trIntensite) && DetailPC->isTabEnabled(odOptique)) choisit(odOptique, true);
  if (gy && gy->fonct && gy->fonct->genreC == g_texte) choisit(odTexte, true);
  if (t.AxeInverse[0] || t.AxeInverse[1]) choisit(odAstronomie, true);
  // 4. vectors
  const bool coordOK = !ListeConst && gx && gy && IndexNom(gx->nom) != 0 && IndexNom(gy->nom) != 0 &&
                       gx->genreG == Variable && gy->genreG == Variable;
  for (QCheckBox* b : {VitesseCB, AccelerationCB}) {
    b->setEnabled(coordOK);
    // Tells the user why the boxes are disabled. The + 1 passes the second text without its first
    // character.
    b->setToolTip(coordOK ? QString() : qs(ListeConst ? HintNonPrevuParam : HintCoordonneesIncorrectes + 1));
  }
  CoordIncorrectLabel->setVisible(!coordOK);
  // A vector needs both components, so the speed or acceleration counts as available only if it is
  // known for the abscissa and the ordinate alike.
  VitesseCalculee = gx && gy && ChercheVitesse(gx->nom) != grandeurInconnue &&
                    ChercheVitesse(gy->nom) != grandeurInconnue;
  AccelerationCalculee = gx && gy && ChercheAcceleration(gx->nom) != grandeurInconnue &&
                         ChercheAcceleration(gy->nom) != grandeurInconnue;
  const bool vitesse = trace.contient(trVitesse) && coordOK && VitesseCalculee;
  const bool acceleration = trace.contient(trAcceleration) && coordOK && AccelerationCalculee;
  // Drops a vector trace whose quantities are missing. VecteurClick relies on this: it sets the
  // bit without checking and lets this step decide whether it stays.
  if (!vitesse) trace.retire(trVitesse);
  if (!acceleration) trace.retire(trAcceleration);
  VitesseCB->setChecked(vitesse);
  AccelerationCB->setChecked(acceleration);
  if (vitesse || acceleration) {
    choisit(odMecanique, true);
    AllumeModule(ModuleVecteurs);
  }
  // 11. indicator
  const bool chimie = DetailPC->isTabEnabled(odChimie);
  if (!chimie) {
    trace.retire(trIndicateur);
    trace.retire(trCouleursSpectre);
  }
  IndicateurCB->setChecked(trace.contient(trIndicateur));
  SpectreCB->setChecked(trace.contient(trCouleursSpectre));
  IndicateurCombo->setVisible(IndicateurCB->isChecked());
  OptionsIndicateurLB->setVisible(IndicateurCB->isChecked());
  if (chimie && (trace.contient(trIndicateur) || trace.contient(trCouleursSpectre))) choisit(odChimie, true);
  // This sends currentChanged, but ChoixDetail returns at once because remplit_ is set; otherwise
  // it would remove traces that belong to the other tabs.
  if (onglet != DetailPC->currentIndex()) DetailPC->setCurrentIndex(onglet);
  ongletPrecedent_ = onglet;
  // Opens the details when a setting in use lives there. It never closes them, which is left to
  // the user.
  if (ouvre && DetailBtn->isVisible()) DetailBtn->setChecked(true);
  IntensiteCB->setChecked(trace.contient(trIntensite));
  ContrastePanel->setVisible(trace.contient(trIntensite));
  // 6., 7. orthonormal, analyser, polar
  const bool polaire = PolaireCB->isChecked() && !AnalyseurCB->isChecked();
  if (!polaire) t.optionGr.retire(OgPolaire);
  // Orthonormal axes are offered only when the two quantities have the same unit.
  OrthonormeCB->setVisible(gx && gy && gx->nomUnite() == gy->nomUnite());
  // The order matters: AppliqueAnalyseur unticks the polar box, so AppliquePolaire then finds it
  // off. The other way round, the polar mode would switch the analyser off.
  AppliqueAnalyseur();
  AppliquePolaire();
  // 8. axes
  const int w = MondeCourant();
  const bool yDefini = gy != nullptr;
  GraduationX->setCurrentIndex(std::clamp(static_cast<int>(t.Grad[0]), 0, 2));
  axeXinverseCB->setChecked(t.AxeInverse[0]);
  ZeroXCB->setChecked(t.Zero[0]);
  ZeroXCB->setVisible(!polaire && t.Grad[0] != gLog);
  // From here the ordinate's settings are read at index w, so curves that share a world also share
  // its graduation, zero and direction.
  axeYinverseCB->setChecked(t.AxeInverse[w]);
  MondeCB->setCurrentIndex(w - 1);
  ZeroYCB->setChecked(t.Zero[w]);
  ZeroYCB->setVisible(yDefini && t.Grad[w] != gLog && !polaire);
  GraduationY->setCurrentIndex(std::clamp(static_cast<int>(t.Grad[w]), 0, 4));
  GraduationY->setVisible(yDefini && !polaire);
  GraduationYLabel->setVisible(yDefini && !polaire);
  MondeCB->setVisible(yDefini && !AnalyseurCB->isChecked() && !polaire);
  // 9. decibel floor or zero radius
  const bool dB = t.Grad[w] == gdB || polaire;
  MinidBEdit->setVisible(dB);
  MinidBLabel->setVisible(dB);
  if (polaire) {
    // The range has to change before the value: a zero radius of 50 would be cut to 0 by the
    // decibel limits.
    MinidBEdit->setRange(-1000000, 1000000);
    MinidBEdit->setValue(static_cast<int>(std::lround(std::clamp(t.ZeroPolaire, -1e6, 1e6))));
    Hint(MinidBEdit, HintZeroPolaire);
  } else {
    MinidBEdit->setRange(-200, 0);
    // A floor that is not a finite number cannot be rounded to an integer, so it is shown as the
    // lowest value, -200.
    const double m = std::isfinite(t.MinidB[w]) ? t.MinidB[w] : -200;
    MinidBEdit->setValue(static_cast<int>(std::lround(std::clamp(m, -200.0, 0.0))));
    Hint(MinidBEdit, HintMinidB);
  }
  // 10. orthonormal needs linear axes
  if (!polaire) {
    OrthonormeCB->setEnabled(true);
    // One axis that is not linear is enough to untick and disable the box; the abscissa alone
    // counts when the ordinate is unknown.
    if (!Lineaire(t.Grad[0]) || (yDefini && !Lineaire(t.Grad[w]))) {
      OrthonormeCB->setEnabled(false);
      OrthonormeCB->setChecked(false);
    }
  }
  // 11. the rest
  FilDeFerCB->setVisible(!AbscisseUniqueCB->isChecked());
  AjouteBtn->setVisible(NbreCourbes() < MaxOrdonnee);
  SupprimeBtn->setVisible(NbreCourbes() > 1);
  ListeX->setCurrentIndex(EntreeListe(t.nomX[c]));
  ListeY->setCurrentIndex(EntreeListe(t.nomY[c]));
  // 12. line kind
  const Tpage* page = ctx().pageCouranteP();
  // Without a page there is no point count to object to, so the smoothing stays allowed.
  const bool lissagePossible = !page || page->nmes() <= MaxLignesLissage;
  // The entries are only coloured as disabled and can still be picked; ChoixLigne and the test
  // below turn such a choice into LiDroite.
  if (auto* m = qobject_cast<QStandardItemModel*>(LigneRG->model())) {
    m->item(LiModele)->setForeground(modelePermis ? palette().text() : palette().brush(QPalette::Disabled,
                                                                                          QPalette::Text));
    m->item(LiSpline)->setForeground(lissagePossible ? palette().text()
                                                     : palette().brush(QPalette::Disabled, QPalette::Text));
  }
  if ((t.Ligne[c] == LiModele && !modelePermis) || (t.Ligne[c] == LiSpline && !lissagePossible))
    t.Ligne[c] = LiDroite;
  // Comes after the correction above, so a running model keeps its line kind even if modelePermis
  // is false. Line and points are then compulsory, and their controls are locked below.
  if (modeleEnCours) {
    trace.ajoute(trLigne);
    trace.ajoute(trPoint);
    t.Ligne[c] = LiModele;
  }
  SansModeleBtn->setVisible(modeleEnCours);
  for (QWidget* w2 : {static_cast<QWidget*>(LigneCB), static_cast<QWidget*>(PointCB),
                      static_cast<QWidget*>(LigneRG)})
    w2->setEnabled(!modeleEnCours);
  LigneCB->setToolTip(modeleEnCours ? qs(HintObligatoire) : QString());
  LigneCB->setChecked(trace.contient(trLigne));
  PointCB->setChecked(trace.contient(trPoint));
  LigneRG->setVisible(trace.contient(trLigne));
  LigneRG->setCurrentIndex(t.Ligne[c]);
  const bool lissage = trace.contient(trLigne) && t.Ligne[c] == LiSpline;
  OrdreLissageSE->setVisible(lissage);
  OrdreLabel->setVisible(lissage);
  // 13. polar captions
  AbscisseGB->setTitle(qs(polaire ? "Angle" : TxtAbscisse));
  OrdonneeGB->setTitle(qs(polaire ? TxtRayon : TxtOrdonnee));
  // 14. colour, style, marker
  const auto& r = reglagesGraphe();
  Hint(PointCombo, r.traceIncertitudes ? HintEllipse : HintMotif);
  // With uncertainties drawn, a quantity that has one takes the mIncert marker whatever was
  // chosen. When this no longer applies, the marker remembered in motifCoord for that slot comes
  // back.
  if (r.traceIncertitudes && gy && gy->IncertDefinie()) t.Motif[c] = mIncert;
  else if (t.Motif[c] == mIncert) t.Motif[c] = r.motifCoord[static_cast<size_t>(c)];
  PointCombo->setVisible(trace.contient(trPoint));
  const bool taille = trace.contient(trPoint) && t.Motif[c] != mIncert;
  DimPointSE->setVisible(taille);
  TailleLabel->setVisible(taille);
  // The last three steps depend on what precedes: MajPage shows the marker just corrected,
  // MajDetail reads whether the speed box is enabled, and EcritOnglets uses the repaired names.
  MajPage();
  MajDetail();
  EcritOnglets();
  remplit_ = false;
}

// Shows style, marker and colour either from the page tables or from the current curve. Only the
// attribute that distinguishes the pages, given by the button group, comes from the page; the
// other two remain those of the curve.
void TFcoordonneesPhys::MajPage() {
  const TtransfertGraphe& t = Transfert;
  const int c = std::clamp(CourbeCourante, 1, MaxOrdonnee);
  const auto& r = reglagesGraphe();
  const bool pages = SuperPagesCB->isVisible() && SuperPagesCB->isChecked();
  PagesGB->setVisible(pages);
  const int repere = ReperePageRG->checkedId();
  const size_t p = static_cast<size_t>(std::clamp(pageActive, 0, 32));
  // The previous state is kept and restored because this runs both alone, from the page buttons,
  // and inside MajCourbe, where clearing the flag would wake the handlers too early.
  const bool old = remplit_;
  remplit_ = true;
  if (pages && repere == 0) LigneCombo->setCurrentIndex(std::clamp(static_cast<int>(r.stylePages[p]), 0, 4));
  else LigneCombo->setCurrentIndex(std::clamp(static_cast<int>(t.Style[c]), 0, 4));
  if (pages && repere == 1) PointCombo->setCurrentIndex(std::clamp(static_cast<int>(r.motifPages[p]), 0, 12));
  else PointCombo->setCurrentIndex(std::clamp(static_cast<int>(t.Motif[c]), 0, 12));
  CouleurCombo->SelectionneCouleur(pages && repere == 2 ? r.couleurPages[p] : t.Couleur[c]);
  if (pages && pageActive >= 1 && pageActive <= ctx().NbrePages) {
    const std::string& com = ctx().page(pageActive).CommentaireP;
    // A page without a comment is shown by its rank, for example 2/5.
    CommentaireEdit->setText(com.empty() ? QString("%1/%2").arg(pageActive).arg(ctx().NbrePages) : qs(com));
  }
  remplit_ = old;
}

// Follows the state of DetailBtn, and a hidden button counts as closed. The style list and the
// point step disappear with the tabs although they sit outside them.
void TFcoordonneesPhys::MajDetail() {
  const bool detail = DetailBtn->isVisible() && DetailBtn->isChecked();
  DetailBtn->setText(qs(detail ? TxtMoinsOptions : TxtPlusOptions));
  DetailPC->setVisible(detail);
  PasPointSE->setVisible(detail);
  PasLabel->setVisible(detail);
  LigneCombo->setVisible(detail);
  StyleLabel->setVisible(detail);
  OptionsVecteursBtn->setVisible(detail && DetailPC->isTabEnabled(odMecanique) && VitesseCB->isEnabled());
}

// Polar display implies orthonormal axes, so that box is ticked and locked, and the choices tied
// to a straight abscissa are hidden. Leaving the mode restores their visibility; MajCourbe unlocks
// the orthonormal box.
void TFcoordonneesPhys::AppliquePolaire() {
  const bool polaire = PolaireCB->isChecked();
  if (polaire) {
    OrthonormeCB->setChecked(true);
    OrthonormeCB->setEnabled(false);
    AnalyseurCB->setChecked(false);
  }
  for (QWidget* w : {static_cast<QWidget*>(MemeZeroCB), static_cast<QWidget*>(GraduationXLabel),
                     static_cast<QWidget*>(GraduationX), static_cast<QWidget*>(AnalyseurCB)})
    w->setVisible(!polaire);
  if (polaire) MemeZeroCB->setVisible(false);
}

// The analyser needs one abscissa for all curves and excludes the polar mode. It therefore forces
// both choices and hides their boxes, so that the user cannot undo them separately.
void TFcoordonneesPhys::AppliqueAnalyseur() {
  const bool analyseur = AnalyseurCB->isChecked();
  if (analyseur) {
    AbscisseUniqueCB->setChecked(true);
    PolaireCB->setChecked(false);
    Transfert.optionGr.retire(OgPolaire);
    AppliqueAbscisseUnique();
  }
  MemeZeroCB->setVisible(!analyseur);
  AbscisseUniqueCB->setVisible(!analyseur);
  PolaireCB->setVisible(!analyseur);
  MemeEchelleCB->setVisible(analyseur);
}

void TFcoordonneesPhys::AppliqueAbscisseUnique() {
  if (!AbscisseUniqueCB->isChecked()) return;
  // Slot 1 is the reference. Slots without an ordinate are skipped, so an unused slot does not
  // receive half a curve.
  for (int i = 2; i <= MaxOrdonnee; ++i)
    if (!Transfert.nomY[i].empty()) Transfert.nomX[i] = Transfert.nomX[1];
  EcritOnglets();
}

void TFcoordonneesPhys::AjouteCourbe() {
  const int n = NbreCourbes() + 1;
  if (n > MaxOrdonnee) return;
  TtransfertGraphe& t = Transfert;
  // The new curve keeps the abscissa left in its slot if it is still in the list, unless a shared
  // abscissa is required.
  if (AbscisseUniqueCB->isChecked() || EntreeListe(t.nomX[n]) < 0) t.nomX[n] = t.nomX[1];
  // the first allowed quantity that no curve shows yet
  t.nomY[n].clear();
  for (const std::string& entree : ListeVar) {
    const std::string nom = EnleveCte(entree);
    const TcodeGrandeur code = IndexNom(nom);
    if (entree == SeparateurListe || code == grandeurInconnue) continue;
    const TgenreGrandeur genre = grandeur(code)->genreG;
    // Constants and parameters are proposed by default only when the graph is about them;
    // otherwise a variable is required.
    const bool permis = genre == Variable || (ListeConst && (genre == Constante || genre == ParamNormal));
    bool pris = false;
    for (int i = 1; i < n; ++i) pris = pris || t.nomX[i] == nom || t.nomY[i] == nom;
    // The new curve's own abscissa is excluded too, so the first proposal does not plot a quantity
    // against itself.
    pris = pris || t.nomX[n] == nom;
    if (permis && !pris) {
      t.nomY[n] = nom;
      break;
    }
  }
  // If everything allowed is already in use, the second entry of the list is taken, even though
  // another curve may show it.
  if (t.nomY[n].empty() && ListeVar.size() > 1) t.nomY[n] = EnleveCte(ListeVar[1]);
  // the world of a curve of the same unit, else the first side free, else no scale
  const Tgrandeur* gy = IndexNom(t.nomY[n]) == grandeurInconnue ? nullptr : grandeur(IndexNom(t.nomY[n]));
  int monde = 0;
  bool gaucheUtilise = false, droiteUtilise = false;
  for (int i = 1; i < n; ++i) {
    const TcodeGrandeur ci = IndexNom(t.nomY[i]);
    // 0 means that no world has been found, and the first curve with the same unit settles it.
    // With volts on world 1, a second curve in volts joins world 1 and one in amperes gets world
    // 2; a further unit then gets world 3.
    if (monde == 0 && gy && ci != grandeurInconnue && grandeur(ci)->UniteEgale(*gy)) monde = t.iMonde[i];
    gaucheUtilise = gaucheUtilise || t.iMonde[i] == 1;
    droiteUtilise = droiteUtilise || t.iMonde[i] == 2;
  }
  if (monde == 0) monde = !gaucheUtilise ? 1 : !droiteUtilise ? 2 : 3;
  t.iMonde[n] = monde;
  // Left empty so that MajCourbe gives the curve a default trace.
  t.Trace[n] = {};
  // Adding and selecting the tab would otherwise call MajCourbe through the tab handler; here it
  // runs once, after CourbeCourante is set.
  remplit_ = true;
  TabCourbes->addTab(QString());
  TabCourbes->setCurrentIndex(n - 1);
  remplit_ = false;
  CourbeCourante = n;
  MajCourbe();
}

void TFcoordonneesPhys::SupprimeCourbe() {
  const int n = NbreCourbes();
  // The last curve cannot be removed, since slot 1 has to stay filled.
  if (n <= 1) return;
  TtransfertGraphe& t = Transfert;
  // Moves the following slots down by one: removing curve 2 of 3 puts curve 3 in slot 2 and an
  // empty slot in 3. The last slot has no successor, so its names are cleared after the loop.
  for (int i = CourbeCourante; i < MaxOrdonnee; ++i) {
    t.nomX[i] = t.nomX[i + 1];
    t.nomY[i] = t.nomY[i + 1];
    t.iMonde[i] = t.iMonde[i + 1];
    t.Trace[i] = t.Trace[i + 1];
  }
  t.nomX[MaxOrdonnee].clear();
  t.nomY[MaxOrdonnee].clear();
  remplit_ = true;
  TabCourbes->removeTab(CourbeCourante - 1);
  TabCourbes->setCurrentIndex(0);
  remplit_ = false;
  CourbeCourante = 1;
  MajCourbe();
}

// Takes a list index, which is also an index in ListeVar. A click on the separator counts as the
// entry above it, and is dropped if there is none.
void TFcoordonneesPhys::ChoixX(int index) {
  if (index < 0 || index >= static_cast<int>(ListeVar.size())) return;
  if (ListeVar[static_cast<size_t>(index)] == SeparateurListe) --index;  // the entry above it
  if (index < 0) return;
  const std::string nom = EnleveCte(ListeVar[static_cast<size_t>(index)]);
  // With a shared abscissa the choice applies to all the curves that have a tab, not just the
  // current one.
  if (AbscisseUniqueCB->isChecked())
    for (int i = 1; i <= NbreCourbes(); ++i) Transfert.nomX[i] = nom;
  else Transfert.nomX[CourbeCourante] = nom;
  MajCourbe();
}

void TFcoordonneesPhys::ChoixY(int index) {
  if (index < 0 || index >= static_cast<int>(ListeVar.size())) return;
  if (ListeVar[static_cast<size_t>(index)] == SeparateurListe) --index;  // the entry above it
  if (index < 0) return;
  TtransfertGraphe& t = Transfert;
  const std::string nom = EnleveCte(ListeVar[static_cast<size_t>(index)]);
  t.nomY[CourbeCourante] = nom;
  const TcodeGrandeur cy = IndexNom(nom);
  if (cy != grandeurInconnue)
    for (int i = 1; i <= NbreCourbes(); ++i) {
      const TcodeGrandeur ci = IndexNom(t.nomY[i]);
      // Quantities of one unit belong on one scale, so the curve joins the world of the first
      // other curve that matches. If none does, it keeps the world it had.
      if (i != CourbeCourante && ci != grandeurInconnue && grandeur(ci)->UniteEgale(*grandeur(cy))) {
        t.iMonde[CourbeCourante] = t.iMonde[i];
        break;
      }
    }
  MajCourbe();
}

void TFcoordonneesPhys::ChoixGraduation(bool axeX, int index) {
  if (index < 0) return;
  const Tgraduation g = static_cast<Tgraduation>(index);
  if (axeX) {
    Transfert.Grad[0] = g;
    Transfert.UseDefaultX = false;
  } else {
    Transfert.Grad[MondeCourant()] = g;
  }
  OrthonormeCB->setEnabled(Lineaire(g) && !PolaireCB->isChecked());
  // A range fixed for the old graduation may not suit the new one, for instance a lower bound of 0
  // on a logarithmic axis. The scale is therefore left to be computed again.
  Transfert.UseDefault = false;
  Transfert.AutoTick = true;
  MajCourbe();
}

void TFcoordonneesPhys::ChoixMonde(int index) {
  if (index < 0 || index > 2) return;
  // The displayed graduation is read before MajCourbe refreshes the list and is carried to the new
  // world. Other curves already on that world take it as well, since it is stored per world.
  const Tgraduation g = static_cast<Tgraduation>(std::max(GraduationY->currentIndex(), 0));
  Transfert.iMonde[CourbeCourante] = index + 1;
  Transfert.Grad[static_cast<size_t>(index + 1)] = g;
  MajCourbe();
}

void TFcoordonneesPhys::ChoixLigne(int index) {
  if (index < 0 || index > LiSinc) return;
  const Tpage* page = ctx().pageCouranteP();
  Tligne l = static_cast<Tligne>(index);
  // Stands in for disabling the entries: a choice that is only greyed in the list ends up as
  // straight segments.
  if ((l == LiModele && !modelePermis) || (l == LiSpline && page && page->nmes() > MaxLignesLissage)) l = LiDroite;
  Transfert.Ligne[CourbeCourante] = l;
  if (l != LiDroite && Transfert.Trace[CourbeCourante].contient(trLigne))
    Transfert.Trace[CourbeCourante].ajoute(trPoint);
  MajCourbe();
}

void TFcoordonneesPhys::ChoixMotif(int index) {
  if (remplit_ || index < 0) return;
  const Tmotif m = static_cast<Tmotif>(index);
  auto& r = reglagesGraphe();
  // While the pages are told apart by marker, the choice belongs to the displayed page. Otherwise
  // it goes to the curve and also to motifCoord, from which MajCourbe restores the marker later.
  if (SuperPagesCB->isChecked() && PagesGB->isVisible() && ReperePageRG->checkedId() == 1) {
    r.motifPages[static_cast<size_t>(std::clamp(pageActive, 0, 32))] = m;
  } else {
    Transfert.Motif[CourbeCourante] = m;
    r.motifCoord[static_cast<size_t>(CourbeCourante)] = m;
  }
  // Choosing mIncert is also how uncertainties are switched on; the flag is in the shared
  // settings, so it concerns the other curves too.
  if (m == mIncert) r.traceIncertitudes = true;
  MajCourbe();
}

void TFcoordonneesPhys::ChoixStyle(int index) {
  if (remplit_ || index < 0) return;
  const TstylePen s = static_cast<TstylePen>(index);
  // Same split between page and curve as for the marker. No refresh follows, because the list
  // already shows the choice and no other control depends on it.
  if (SuperPagesCB->isChecked() && PagesGB->isVisible() && ReperePageRG->checkedId() == 0)
    reglagesGraphe().stylePages[static_cast<size_t>(std::clamp(pageActive, 0, 32))] = s;
  else Transfert.Style[CourbeCourante] = s;
}

void TFcoordonneesPhys::ChoixCouleur() {
  if (remplit_) return;
  const TColor c = CouleurCombo->couleur();
  auto& r = reglagesGraphe();
  if (SuperPagesCB->isChecked() && PagesGB->isVisible() && ReperePageRG->checkedId() == 2) {
    r.couleurPages[static_cast<size_t>(std::clamp(pageActive, 0, 32))] = c;
  } else {
    Transfert.Couleur[CourbeCourante] = c;
    // Kept in the shared settings too, so the colour remains attached to this curve slot beyond
    // Transfert.
    r.couleurCoord[static_cast<size_t>(CourbeCourante)] = c;
  }
}

// Picking a tab also means giving up what the others offer: grey levels, vectors and reversed axes
// are removed unless their own tab is the one chosen.
void TFcoordonneesPhys::ChoixDetail(int onglet) {
  if (remplit_ || onglet < 0) return;
  TtransfertGraphe& t = Transfert;
  TsetTrace& trace = t.Trace[CourbeCourante];
  trace.retire(trCouples);
  trace.retire(trSpirometrie);
  if (onglet != odOptique) trace.retire(trIntensite);
  if (onglet != odMecanique) {
    trace.retire(trVitesse);
    trace.retire(trAcceleration);
  }
  if (onglet != odAstronomie) {
    t.AxeInverse[0] = false;
    t.AxeInverse[MondeCourant()] = false;
  }
  ongletPrecedent_ = onglet;
  // Valid only during the call below: it makes MajCourbe accept the user's tab in place of its
  // default, and -1 then lets later refreshes decide for themselves.
  ongletChoisi_ = onglet;
  MajCourbe();
  ongletChoisi_ = -1;
}

void TFcoordonneesPhys::ChoixIndicateur() {
  if (remplit_) return;
  if (!IndicateurCB->isChecked()) {
    // The graph is optional. Removing the indicator from it leaves Transfert.indicateur as it was,
    // so the selection is still there when the box is ticked again.
    if (Agraphe) Agraphe->affecteIndicateur(false, Transfert.nomY[CourbeCourante]);
    if (repeint) repeint();
    return;
  }
  if (IndicateurCombo->currentIndex() < 0) return;
  auto* ind = static_cast<Tindicateur*>(IndicateurCombo->currentData().value<void*>());
  if (!ind) return;
  // The choice goes to the transfer data, the current page and the graph, so that the three agree
  // before the repaint.
  Transfert.indicateur = ind;
  if (Tpage* p = ctx().pageCouranteP()) p->indicateurP = ind;
  if (Agraphe) {
    Agraphe->indicateur = ind;
    Agraphe->affecteIndicateur(true, Transfert.nomY[CourbeCourante]);
  }
  if (repeint) repeint();
}

// Unticking just removes the trace. Ticking first creates the derivatives that are missing, as
// expressions handed to ajouteExpressions, then sets the bit and lets MajCourbe check the result.
void TFcoordonneesPhys::VecteurClick(bool acceleration) {
  if (remplit_) return;
  QCheckBox* b = acceleration ? AccelerationCB : VitesseCB;
  TsetTrace& trace = Transfert.Trace[CourbeCourante];
  const Ttrace bit = acceleration ? trAcceleration : trVitesse;
  if (!b->isChecked()) {
    trace.retire(bit);
    MajCourbe();
    return;
  }
  Tgrandeur* gx = GrandeurX();
  Tgrandeur* gy = GrandeurY();
  const bool calculee = acceleration ? AccelerationCalculee : VitesseCalculee;
  if (!calculee && gx && gy && NbGrandeurs() > 0) {
    // Quantity 0 serves as the variable of differentiation.
    const std::string temps = grandeur(0)->nom;
    std::vector<std::string> lignes;
    std::string vitesse[2], accel[2];
    bool creee[2] = {false, false};
    const Tgrandeur* g[2] = {gx, gy};
    // a name already taken is never redefined (it may hold measured values): the box then stays unchecked
    auto libre = [](const std::string& nom) { return IndexNom(nom) == grandeurInconnue; };
    for (int k = 0; k < 2; ++k) {
      const std::string nom = g[k]->nom;
      const TcodeGrandeur v = ChercheVitesse(nom);
      vitesse[k] = v == grandeurInconnue ? "v" + nom : grandeur(v)->nom;
      const bool nouvelleVitesse = v == grandeurInconnue && libre(vitesse[k]);
      // For x and y against t this yields vx=Diff(x,t) and vy=Diff(y,t). Nothing is written if the
      // speed already exists or its name is taken.
      if (nouvelleVitesse) lignes.push_back(vitesse[k] + "=Diff(" + nom + "," + temps + ")");
      if (!acceleration) {
        creee[k] = nouvelleVitesse;
      } else {
        const TcodeGrandeur a = ChercheAcceleration(nom);
        accel[k] = a == grandeurInconnue ? "a" + nom : grandeur(a)->nom;
        if (a == grandeurInconnue && libre(accel[k])) {
          // Placed after the line that defines the speed, because the acceleration is the
          // derivative of that quantity.
          lignes.push_back(accel[k] + "=Diff(" + vitesse[k] + "," + temps + ")");
          creee[k] = true;
        }
      }
    }
    // Drops the first character of the abscissa's name to label the magnitude: x gives v, and Mx
    // gives vx.
    const std::string R = gx->nom.size() > 1 ? gx->nom.substr(1) : std::string();
    const std::string norme = (acceleration ? "a" : "v") + R;
    // The magnitude is added only if both components were created just now and its name is free,
    // for example v=sqrt(vx^2+vy^2).
    if (creee[0] && creee[1] && libre(norme)) {
      const std::string* n = acceleration ? accel : vitesse;
      lignes.push_back(norme + "=sqrt(" + n[0] + "^2+" + n[1] + "^2)");
    }
    if (!lignes.empty() && ajouteExpressions) ajouteExpressions(lignes);
  }
  trace.ajoute(bit);
  MajCourbe();  // the bit stays only when the quantities now exist
}

void TFcoordonneesPhys::OKBtnClick() {
  TtransfertGraphe& t = Transfert;
  auto& r = reglagesGraphe();
  auto option = [&](ToptionGraphe o, bool b) {
    if (b) t.optionGr.ajoute(o);
    else t.optionGr.retire(o);
  };
  // 1.
  if (!MemeZeroCB->isHidden()) option(OgMemeZero, MemeZeroCB->isChecked());
  option(OgQuadrillage, QuadrillageCB->isChecked());
  option(OgPolaire, PolaireCB->isChecked() && !PolaireCB->isHidden());
  option(OgOrthonorme, OrthonormeCB->isChecked());
  if (!MemeEchelleCB->isHidden()) option(OgMemeEchelle, MemeEchelleCB->isChecked());
  // 2.
  r.ordreSpline = OrdreLissageSE->value();
  r.widthEcran = WidthEcranSE->value();
  r.tailleTexteGraphe = SpinEditHauteur->value();
  r.nbreTexteMax = NbreSE->value();
  r.taillePoint = DimPointSE->value();
  // 3.
  if (OrthonormeCB->isHidden()) t.optionGr.retire(OgOrthonorme);
  // With the details closed the step cannot be seen, so every point is used.
  t.PasPoint = PasPointSE->isHidden() ? 1 : PasPointSE->value();
  r.gammaIntensite = std::exp(NiveauGrisTB->value() / 8.0);
  if (DetailBtn->isVisible()) dossiers().OptionsXYDetail = DetailBtn->isChecked();
  // checkedId is -1 when no button is selected, which would not be a usable value.
  r.reperePage = std::max(ReperePageRG->checkedId(), 0);
  // 4.
  const int n = NbreCourbes();
  // Clears the slots beyond the last tab, so that leftovers of half-defined curves do not come
  // back as curves.
  for (int i = n + 1; i <= MaxOrdonnee; ++i) {
    t.nomX[i].clear();
    t.nomY[i].clear();
  }
  t.SuperposePage = SuperPagesCB->isVisible() && SuperPagesCB->isChecked();
  t.FilDeFer = FilDeFerCB->isChecked() && !AbscisseUniqueCB->isChecked();
  option(OgZeroGradue, ZeroGradueCB->isChecked());
  option(OgAnalyseurLogique, AnalyseurCB->isChecked());
  // 5. worlds
  if (AnalyseurCB->isChecked() && !t.SuperposePage) {
    // The analyser gives each curve a world of its own, and a common zero has no meaning there.
    for (int i = 1; i <= n; ++i) t.iMonde[i] = i;
    t.optionGr.retire(OgMemeZero);
  } else {
    // A lone curve on world 2 moves to world 1.
    if (n == 1 && t.iMonde[1] == 2) t.iMonde[1] = 1;
    int sans = 3;
    for (int i = 1; i <= n; ++i)
      if (t.iMonde[i] >= 3) t.iMonde[i] = std::min(sans++, NbreMondes - 1);
  }
  // 6., 7.
  if (IndicateurCB->isChecked() && IndicateurCombo->currentIndex() >= 0)
    if (auto* ind = static_cast<Tindicateur*>(IndicateurCombo->currentData().value<void*>())) {
      t.indicateur = ind;
      if (Tpage* p = ctx().pageCouranteP()) p->indicateurP = ind;
    }
  // At least one of the three options must be active, so an empty choice becomes 2, the second row
  // of the list.
  if ((r.optionsIndicateur & 7) == 0) r.optionsIndicateur = 2;
  grapheParPage = ConfigPageCB->isVisible() && ConfigPageCB->isChecked();
}

void TFcoordonneesPhys::done(int r) {
  // Has to come before the base call, which hides the dialog: OKBtnClick tests isVisible on
  // several controls and would find them all false afterwards.
  if (r == QDialog::Accepted) OKBtnClick();
  QDialog::done(r);
}
