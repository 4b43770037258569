// The Euler window's model: the memo compiled, the model built, the panels laid out, the steps computed and the
// results written.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "base/Reglages.h"
#include "base/Services.h"
#include "data/Contexte.h"
#include "data/Grandeur.h"
#include "data/Liaison.h"
#include "data/Page.h"
#include "data/TableGrandeurs.h"
#include "euler/CoordonneesEuler.h"
#include "euler/GrapheEuler.h"
#include "euler/HoteEuler.h"
#include "euler/MessagesEuler.h"
#include "fit/OptionsModele.h"
#include "calc/Definitions.h"
#include "formula/Analyse.h"
#include "formula/Modele.h"
#include "text/Utilitaires.h"
#include "model/GrapheVex.h"
#include "platform/Fenetres.h"
#include "platform/TexteQt.h"
#include "text/FormatNombre.h"
#include "ui/PaintBoxGraphe.h"
#include "units/Unite.h"

using namespace euler;

namespace {
// Null when there is no current page, so callers test the pointer before they touch parameters or
// results.
Tpage* Page() { return ctx().pageCouranteP(); }
// Models are numbered from 1. EcritResultats takes a code of 0 as a model without a variable and
// skips it.
TcodeGrandeur CodeModele(int m) { return CodeGrandeur(ctx().fonctionTheorique[m]->addrY); }
}  // namespace

// Turns the memo into models and, when there is at least one, builds them and starts a new
// computation through SetNbrePas. MajModelePermis is false during the work and both returns set it
// back to true. The result says only that the memo was read without error: a caller that needs a
// model must also test ModeleDefini.
bool TFgrapheEuler::Compile() {
  auto& c = ctx();
  MajModelePermis = false;
  etatModele = {};
  MajTimer->stop();
  std::vector<std::string> lignes = LignesMemo();
  const size_t avant = lignes.size();
  NettoieMemo(lignes);
  // The test compares line counts: 5 lines cleaned down to 4 rewrite the memo, while 5 that stay 5
  // leave the widget, with its caret and selection, untouched.
  if (lignes.size() != avant) SetLignesMemo(lignes);
  euler::TerreurMemo erreur;
  const bool ok = CompileMemoEuler(lignes, compilation_, erreur);
  // Comes before ok is tested, so the variables graph is also told to compile again when this memo
  // fails.
  hote_->ModelesRemplaces();
  if (!ok) {
    // With a count of zero, the loops over the models in this file do nothing until a memo
    // compiles.
    c.NbreModele = 0;
    AfficheErreur(erreur.message);
    SelectionneErreur(erreur);
    MajBtn->setEnabled(true);
    ClignoteMaj(true);
    memoModele->setFocus();
    MajModelePermis = true;
    return false;
  }
  etatModele.ModeleDefini = compilation_.nbreModeles >= 1;
  etatModele.PasDeModele = !etatModele.ModeleDefini;
  GraphePrinc->modif.ajoute(gmModele);
  if (etatModele.ModeleDefini) {
    // A unit error in here clears etatModele while Compile still returns true; Calcul notices it
    // by testing ModeleDefini afterwards.
    Construit();
    MajBtn->setEnabled(false);
    ClignoteMaj(false);
    // The count is passed unchanged: the call is made for its other effects, a renewed Δt and the
    // computation of the model just built.
    SetNbrePas(nbrePas);
  }
  MajModelePermis = true;
  return true;
}

// Prepares compiled models for computing: infers parameter units if asked, picks axes that show
// the models, and empties the page's earlier results. On a unit error it returns false with the
// whole state cleared, so the next Calcul starts again from Compile.
bool TFgrapheEuler::Construit() {
  auto& c = ctx();
  if (optionsModele().UnitParam) {
    try {
      CalculUniteParam();
      etatModele.UniteParamDefinie = true;
    } catch (const EUniteError& e) {
      etatModele = {};
      AfficheErreur(e.what());
      return false;
    }
  }
  TgrapheVex& g = *GraphePrinc;
  const TcodeGrandeur X = IndexNom(g.coordonnee[1].nomX), Y = IndexNom(g.coordonnee[1].nomY);
  const int n = std::clamp(c.NbreModele, 0, NbreModelesMax);
  bool paire = false, variableX = false, variableY = false;
  for (int m = 1; m <= n; ++m) {
    const Tmodele& mod = *c.fonctionTheorique[m];
    // A pair counts in either orientation, since a model of y against x is still visible with the
    // axes swapped.
    paire = paire || (mod.indexX == X && mod.indexY == Y) || (mod.indexX == Y && mod.indexY == X);
    variableX = variableX || mod.indexY == X;
    variableY = variableY || mod.indexY == Y;
  }
  if (!paire && !(variableX && variableY) && (n == 2 || n == 3)) {
    // With two models the axes become the variables of models 1 and 2; with three, those of models
    // 2 and 3. Any other count keeps the user's axes.
    const int premier = n == 2 ? 1 : 2;
    g.coordonnee[1].nomX = grandeur(c.fonctionTheorique[premier]->indexY)->nom;
    g.coordonnee[1].nomY = grandeur(c.fonctionTheorique[premier + 1]->indexY)->nom;
    g.modif.ajoute(gmModele);
  }
  if (Tpage* page = Page()) {
    page->ParamAjustes = false;
    // Lowering this flag also makes GardeAncien skip its copy, so curves of a replaced model are
    // not kept as the previous ones.
    page->ModeleCalcule = false;
    page->ModeleErrone = false;
    const size_t capacite = static_cast<size_t>(std::max(page->NmesMax, page->nmes()));
    // NaN marks each point as not computed, over the page's full capacity and not just its present
    // points.
    for (int m = 1; m <= n; ++m) page->ValeurTheorique[m].assign(capacite, NaN);
  }
  etatModele.ModeleConstruit = true;
  // The name is looked up again because the axes may have just been replaced.
  const TcodeGrandeur axeX = IndexNom(g.coordonnee[1].nomX);
  for (int m = 1; m <= n; ++m) c.fonctionTheorique[m]->VariableEgalAbscisse = c.fonctionTheorique[m]->indexX == axeX;
  return true;
}

// Lays the parameters out on the panels. Everything is hidden first, so that no panel of an
// earlier model stays on screen with a stale rank.
void TFgrapheEuler::Dispose() {
  TdispositionEuler d;
  // Captures d by reference, so it shows whatever DisposeParametres has filled in by then,
  // complete or cut short by an exception.
  auto montre = [this, &d] {
    ParamInit = d.ParamInit;
    for (int r = 1; r <= NbreParamMax; ++r) {
      const int k = d.panneau[r];
      editValeur[r] = nullptr;
      panelParam[r] = nullptr;
      // A negative index means that rank r has no panel; its edit and panel pointers stay null,
      // which other methods test.
      if (k < 0) continue;
      QGroupBox* p = panneaux[k];
      p->setProperty("tag", r);
      panelParam[r] = p;
      editValeur[r] = editsPanneau[k];
      const Tgrandeur* g = Parametre(ParamNormal, r);
      p->setTitle(g ? qs(g->nom) : QString());
      if (Tpage* page = Page()) editsPanneau[k]->setText(qs(formatReel(page->ValeurParam[0][r])));
      p->show();
    }
    // isVisibleTo ignores whether the window itself is on screen, so the label is right even when
    // the layout is done before the window is shown.
    LabelInit->setVisible(panneaux[0]->isVisibleTo(PanelModele));
  };
  for (QGroupBox* p : panneaux) p->hide();
  try {
    DisposeParametres(compilation_, d);
  } catch (const EEulerError&) {
    // the panels laid out so far stay
    montre();
    throw;
  }
  montre();
}

// Copies the last computed curves so that they can be compared with the next ones. Each model gets
// the same abscissas, those of the model chosen by indexModeleX, held within 1..n.
void TFgrapheEuler::GardeAncien() {
  auto& c = ctx();
  const Tpage* page = Page();
  if (!page || !page->ModeleCalcule) return;
  const int n = std::clamp(c.NbreModele, 0, NbreModelesMax);
  for (int m = 1; m <= n; ++m) {
    oldvaleurYEuler[m] = c.fonctionTheorique[m]->valeurYEuler;
    oldvaleurXEuler[m] = c.fonctionTheorique[std::clamp(indexModeleX, 1, n)]->valeurYEuler;
  }
  oldFinC = nbrePas;
  oldModeleCalcule = true;
}

// Brings the model to the built state by whichever steps are still missing, then computes it and
// leaves the display to a posted message. Each return after the wait cursor is set must restore
// it, because Qt stacks override cursors.
void TFgrapheEuler::Calcul() {
  auto& c = ctx();
  Tpage* page = Page();
  if (!page) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool pret = true;
  if (!etatModele.ModeleDefini) pret = Compile() && etatModele.ModeleDefini;
  else if (!etatModele.ModeleConstruit) pret = Construit();
  if (!pret) {
    if (memoModele->isVisible()) memoModele->setFocus();
    QApplication::restoreOverrideCursor();
    return;
  }
  // Reached, for instance, when the option was turned on after the model was built. A unit error
  // is ignored here and the computation goes on without inferred units.
  if (optionsModele().UnitParam && !etatModele.UniteParamDefinie) {
    try {
      CalculUniteParam();
      etatModele.UniteParamDefinie = true;
    } catch (const EUniteError&) {
    }
  }
  // A NaN initial value would spread to every step that depends on it, so an order of magnitude
  // takes its place.
  for (int r = 1; r <= std::min(c.NbreParamNormal(), MaxParam); ++r)
    if (std::isnan(page->ValeurParam[0][r]))
      if (const Tgrandeur* g = Parametre(ParamNormal, r)) page->ValeurParam[0][r] = OrdreDeGrandeur(*g);
  // Has to precede CalculEuler, while the models still hold the previous curves.
  GardeAncien();
  MajBtn->setEnabled(false);
  ClignoteMaj(false);
  resultat_ = CalculEuler(nbrePas, compilation_, reglages().UniteSI);
  if (resultat_.erreur) AfficheErreur(resultat_.message);
  if (GraphePrinc->OptionModele.contient(OmEchelle)) GraphePrinc->monde[0].defini = false;
  for (QGroupBox* p : panneaux) p->setEnabled(true);
  PosteMessage(WM_VexResultatEuler, 0);
  QApplication::restoreOverrideCursor();
  // Focus returns to the parameter being tuned, unless the user is typing in the memo.
  const int r = ParamEditCourant;
  if (r >= 1 && r <= std::min(c.NbreParamNormal(), NbreParamMax) && editValeur[r] &&
      panneaux[NbrePanneaux]->isVisible() && !memoModele->hasFocus())
    editValeur[r]->setFocus();
}

void TFgrapheEuler::EcritResultats() {
  auto& c = ctx();
  memoResultat->clear();
  memoResultat->setTextColor(Qt::black);
  SetPoliceMemo(memoResultat);
  const Tpage* page = Page();
  if (page && page->ModeleCalcule) {
    for (int m = 1; m <= std::clamp(c.NbreModele, 0, NbreModelesMax); ++m) {
      const Tmodele& mod = *c.fonctionTheorique[m];
      if (CodeModele(m) == 0) continue;
      std::string nom = mod.enTete;
      // "y[i]" gives the variable's name
      const std::u32string u = VersUtf32(nom);
      // The last three characters are dropped: "y[i]" has 4, so 1 is kept, "y". Counting is done
      // in UTF-32, where an accented or Greek letter is not several bytes.
      if (u.size() >= 3) nom = VersUtf8(u.substr(0, u.size() - 3));
      memoResultat->append(QString::fromUtf8(TxtEcart));
      memoResultat->append(qs(formatProba(resultat_.ecart[m]) + " sur " + nom));
    }
  }
  memoResultat->append(QString());
  if (CoordonneesEuler->OldParamCB->isChecked() && !oldParam.empty()) {
    memoResultat->setTextColor(QColor(166, 202, 240));
    memoResultat->append(QString::fromUtf8(TxtValeurPrecedente));
    memoResultat->append(qs(oldParam));
    memoResultat->append(qs(oldNbre));
    memoResultat->setTextColor(Qt::black);
  }
  // The edits are refreshed from row 0 even when no model is computed, replacing whatever text
  // they held.
  if (page)
    for (int r = 1; r <= std::min(c.NbreParamNormal(), NbreParamMax); ++r)
      if (editValeur[r]) editValeur[r]->setText(qs(formatReel(page->ValeurParam[0][r])));
}

void TFgrapheEuler::WMVexResultat() {
  EcritResultats();
  GraphePrinc->modif.ajoute(gmModele);
  GraphePrinc->modif.ajoute(gmValeurModele);
  PaintBoxPrinc->Invalide();
}
