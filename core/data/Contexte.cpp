/*
 * Creates, empties and destroys the single document context that ctx() hands out, and implements
 * the quantity table and loop list inside it. InitDonnees fills a new context once; RazDonnees
 * then empties the document but keeps the special quantities, the parameter and model objects and
 * page 0; FinDonnees destroys everything. Expression trees hold bare pointers to quantities and to
 * the shared nodes, so the teardown order matters: the context and its trees go before the shared
 * nodes.
 */
#include "data/Contexte.h"

#include <atomic>
#include <chrono>

#include "base/Essais.h"
#include "base/Reglages.h"
#include "base/Services.h"
#include "data/MessagesData.h"
#include "data/ReserveColonnes.h"
#include "data/TableGrandeurs.h"
#include "text/Dossiers.h"

namespace {
std::unique_ptr<TContexte> gContexte;
// Incremented before use: the first context gets 1, and 0 belongs to none.
std::atomic<uint64_t> gGenerations{0};
// The frequency column of the last context: MaxLignes NaN that nothing writes, handed to the next context rather
// than filled again at each reset.
TVecteur gFrequencesLibres;

void PlaceSpeciale(TcodeGrandeur code, const std::string& nom, const std::string& unite, TgenreGrandeur genre,
                   const std::string& texte) {
  auto g = std::make_unique<Tgrandeur>();
  g->init(nom, unite, genre, texte);
  g->indexG = code;
  ctx().grandeurs.Place(code, std::move(g));
}

// The shared nodes and the quantities of the special slots.
void InitElementsConstants() {
  CreeElementsPartages();
  PlaceSpeciale(cNpoints, "Npoints", "", indiceBoucle, "Nombre de points");
  PlaceSpeciale(cFrequence, "f", "Hz", Variable, "Fréquence");
  PlaceSpeciale(cMuette, "i", "", ConstanteGlb, "muette");
  PlaceSpeciale(cIndice, "i", "", Variable, "Indice de ligne");
  PlaceSpeciale(cIndicePage, "iPage", "", Constante, "Indice de page");
  PlaceSpeciale(cBrouillon, "", "", ConstanteGlb, "");
  PlaceSpeciale(cDeltaT, "Δt", "", Constante, "");
  auto& c = ctx();
  // The size test fails for the first context and after one that was never initialised: there is
  // no full column to take over, so it is filled here.
  if (gFrequencesLibres.size() == static_cast<size_t>(MaxLignes)) c.ColonneFrequence = std::move(gFrequencesLibres);
  else c.ColonneFrequence.assign(MaxLignes, NaN);
  c.ColonneIndicePage.assign(MaxPages + 1, NaN);
  // Both quantities point at vectors that are members of the context, so these pointers are good
  // only as long as this context lives.
  c.grandeurs[cFrequence]->valeur = &c.ColonneFrequence;
  c.grandeurs[cIndicePage]->valeur = &c.ColonneIndicePage;
}
}  // namespace

// The old owner is moved out before the slot is overwritten, and vue_ takes the raw pointer before
// the move empties g. A caller that ignores the result destroys the previous quantity.
std::unique_ptr<Tgrandeur> TtableGrandeurs::Place(TcodeGrandeur code, std::unique_ptr<Tgrandeur> g) {
  std::unique_ptr<Tgrandeur> ancien = std::move(possede_[code]);
  vue_[code] = g.get();
  possede_[code] = std::move(g);
  return ancien;
}

// Whatever the slot owned is destroyed; g must outlive the entry, since only a bare pointer is
// kept.
void TtableGrandeurs::Reference(TcodeGrandeur code, Tgrandeur* g) {
  possede_[code].reset();
  vue_[code] = g;
}

// The view is cleared as ownership leaves, so operator[] gives null afterwards. RazDonnees drops
// the result, which frees the quantity.
std::unique_ptr<Tgrandeur> TtableGrandeurs::Retire(TcodeGrandeur code) {
  vue_[code] = nullptr;
  return std::move(possede_[code]);
}

// Both arrays are swapped so that view and ownership stay aligned; the indexG of the two
// quantities is left as it was.
void TtableGrandeurs::Echange(TcodeGrandeur a, TcodeGrandeur b) {
  std::swap(possede_[a], possede_[b]);
  std::swap(vue_[a], vue_[b]);
}

void TtableGrandeurs::Vide() {
  for (auto& p : possede_) p.reset();
  vue_.fill(nullptr);
}

TlisteBoucle::~TlisteBoucle() {
  for (Pelement& e : elements_) LibereElement(e);
}

void TlisteBoucle::Clear() {
  for (Pelement& e : elements_) LibereElement(e);
  elements_.clear();
  DansBoucle = false;
}

TContexte::TContexte() : Generation(++gGenerations) {}

// The other members then go in reverse order of declaration: models and loop list before the
// quantity table.
TContexte::~TContexte() {
  // Snapshots and pages first: they may hold quantities whose trees point at other quantities.
  pileSauvegarde.Vide();
  for (auto& p : pages) p.reset();
}

// On the first call, or after FinDonnees, this makes a bare context whose special slots stay null
// until InitDonnees runs.
TContexte& ctx() {
  if (!gContexte) gContexte = std::make_unique<TContexte>();
  return *gContexte;
}

bool CommandeRefuseePendantCalcul() {
  if (!ctx().calculEnCours) return false;
  AfficheErreur(MsgCalculEnCours);
  return true;
}

void InitDonnees() {
  auto& c = ctx();
  // Page 0 marks a finished initialisation: it is created last and RazDonnees leaves it in place.
  if (c.pages[0]) return;  // once per process
  InitElementsConstants();
  services().aleatoire->Graine(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  for (TgenreGrandeur genre : {ParamGlb, ParamNormal, ParamDiff1, ParamDiff2})
    for (int k = 1; k <= MaxParam; ++k) {
      auto p = std::make_unique<Tgrandeur>();
      p->init("", "", genre, "");
      // For k = 3 this gives 103 for ParamGlb, 113 for ParamNormal and plain 3 for the two others,
      // whose base is 0.
      p->indexG = k + BaseParam(genre);
      c.parametres[genre - ParamGlb][k] = std::move(p);
    }
  for (auto* modeles : {&c.fonctionTheorique, &c.fonctionSuperposee, &c.fonctionTheoriqueGlb,
                        &c.fonctionSuperposeeGlb}) {
    const bool glb = modeles == &c.fonctionTheoriqueGlb || modeles == &c.fonctionSuperposeeGlb;
    // Entry 0 stays null, hence the test on each model in RazDonnees.
    for (int k = 1; k <= 4; ++k) {
      (*modeles)[k] = std::make_unique<Tmodele>();
      (*modeles)[k]->GenreParam = glb ? ParamGlb : ParamNormal;
    }
  }
  c.NbrePages = 0;
  RazDonnees();
  for (auto& g : c.grandeursEnlevees) g.reset();
  c.posGrandeurEnlevee = c.debutGrandeurEnlevee = 0;
  c.pages[0] = std::make_unique<Tpage>();
  c.pages[0]->Numero = 0;
}

void RazDonnees() {
  auto& c = ctx();
  c.nomTri.clear();
  c.indexTri = 0;
  for (int p = c.NbrePages; p >= 1; --p) c.pages[p].reset();
  c.NbrePages = 0;
  c.pageCourante = 0;
  for (auto& g : c.grandeursEnlevees) g.reset();
  for (int k = 0; k < c.NbGrandeurs; ++k) c.grandeurs.Retire(k);
  c.NbGrandeurs = 0;
  MajListesGrandeurs();
  c.TexteModelisation.clear();
  c.NbreParam.fill(0);
  c.ParamGlbAjustes = false;
  c.CovarianceParamGlb = {};
  for (TgenreGrandeur genre : {ParamGlb, ParamNormal})
    for (int k = 1; k <= MaxParam; ++k)
      if (auto& p = c.parametres[genre - ParamGlb][k]) p->nom.clear();
  c.NbreModele = c.NbreFonctionSuper = c.NbreFonctionSuperGlb = 0;
  // The models' trees point at the quantities just freed: release them with the counts.
  c.NbreModeleGlb = 0;
  for (auto* modeles : {&c.fonctionTheorique, &c.fonctionSuperposee, &c.fonctionTheoriqueGlb,
                        &c.fonctionSuperposeeGlb})
    for (auto& m : *modeles)
      if (m) m->Vide();
  if (Tgrandeur* f = c.grandeurs[cFrequence]) f->nom = std::string(1, 'f');  // plain "f" trips a false -Wrestrict
  c.pileSauvegarde.Vide();
  c.ListeConstAffichees.clear();
  // the document's columns, its pages' and its undo steps', are all freed now
  reserveColonnes::Vide();
}

void FinDonnees() {
  if (gContexte) gFrequencesLibres = std::move(gContexte->ColonneFrequence);
  gContexte.reset();
  reserveColonnes::Vide();
  // Last, because LibereElement knows the shared nodes by address: with these pointers already
  // cleared, it would delete a shared node again for each tree using it.
  for (Pelement* e : {&elementZero, &elementUn, &elementDeux, &elementPi, &elementJ}) {
    delete *e;
    *e = nullptr;
  }
}

void ResetContexte() {
  FinDonnees();
  resetReglages();
  resetServices();
  resetDossiers();
  ResetEssais();
  // Must follow resetServices, as it seeds the random generator obtained from services().
  InitDonnees();
}
