// The rules that show, enable and caption the main window's items by the document's state, the buttons of the
// analysis windows, and the main window's reaction to the options dialog.
#include <QAction>
#include <QMenu>
#include <QToolBar>

#include "app/principal/MessagesCommandes.h"
#include "app/principal/VexMain.h"
#include "base/Reglages.h"
#include "calc/Recalcul.h"
#include "data/TableGrandeurs.h"
#include "text/Dossiers.h"
#include "platform/TexteQt.h"

namespace {
// Tests one bit of the modulesPermis mask: Module(9) checks 1 << 9, that is 0x200. The shift is
// done on an unsigned 32-bit value, so bit must stay between 0 and 31.
bool Module(int bit) { return reglages().modulesPermis & (1u << bit); }
}  // namespace

// Delivers a notice to a single window, without going through the relay. A window that has not
// been opened has an empty handler, so the call does nothing and does not create it.
void TFVexmetraMain::EnvoieA(TfenetreEnfant f, int typeMaj, intptr_t codeMaj) {
  if (const auto& g = gestionnaires_[static_cast<size_t>(f)]) g(typeMaj, codeMaj);
}

// Recomputes the items from the current document, so it can be called again after any change. The
// order matters: the enabled state of BoutonGraphe is set first, then read back as the condition
// for several items below.
void TFVexmetraMain::UpdateMenuItems() {
  auto& c = ctx();
  const bool page = c.NbrePages > 0;
  const int constantes = c.Const.Nbre + c.NbreParamNormal();
  ActionParamImprimante->setVisible(Module(9));
  for (QAction* a : {BoutonGrandeurs, ActionGrandeurs, BoutonGraphe, ActionGraphe, BoutonFourier, ActionFourier})
    a->setEnabled(page);
  // a window this version does not have is not offered
  BoutonFourier->setVisible(Module(0) && CreateurFenetrePresent(TfenetreEnfant::GrapheFFT));
  // QAction::isVisible returns the action's own flag, so the menu entry follows the button even
  // while the tool bar is hidden.
  ActionFourier->setVisible(BoutonFourier->isVisible());
  const bool graphe = BoutonGraphe->isEnabled();
  BoutonGrapheEuler->setVisible(graphe && Module(17) && CreateurFenetrePresent(TfenetreEnfant::GrapheEuler));
  // Needs at least three pages and one constant or parameter, since a curve across pages takes one
  // point from each page.
  const bool param =
      c.NbrePages > 2 && constantes >= 1 && Module(1) && CreateurFenetrePresent(TfenetreEnfant::GrapheParam);
  BoutonGrapheParam->setVisible(param);
  ActionGrapheParam->setVisible(param);
  // Offered from nine pages with a constant or parameter, or from four variables whatever the
  // number of pages.
  const bool trois = ((c.NbrePages > 8 && constantes >= 1) || c.Variab.Nbre > 3) &&
                     CreateurFenetrePresent(TfenetreEnfant::Graphe3D);
  BoutonGraphe3D->setVisible(trois);
  ActionGraphe3D->setVisible(trois);
  const bool statistique = CreateurFenetrePresent(TfenetreEnfant::Statistique);
  BoutonStatistique->setVisible(statistique);
  ActionStatistique->setVisible(statistique);
  BoutonStatistique->setEnabled(graphe && Module(2));
  ActionStatistique->setEnabled(BoutonStatistique->isEnabled());
  for (QAction* a : {ActionEnregistrer, ActionEnregistrerSous, ActionFusionner, ActionImprimer, ActionExporterLatex,
                     ActionImporterTraitements, MenuPages->menuAction()})
    a->setEnabled(page);
  // Sending needs both a page and a group directory; receiving needs the directory alone, so it
  // stays available with no document open.
  const bool groupe = !dossiers().RepertoireGroupe.empty();
  ActionEnvoyer->setVisible(page && groupe);
  ActionRecevoir->setVisible(groupe);
  MenuFenetre->menuAction()->setEnabled(graphe);
  const int genre = c.genreAcquisition;
  const bool acquisition = genre == 4 || genre == 6 || genre == 7 || genre == 8 || (genre == 2 && BoutonGrandeurs->isVisible());
  BoutonAcquisition->setVisible(acquisition);
  ActionAcquisitionFenetre->setVisible(acquisition);
  int legende = 0;
  switch (genre) {
    case 4: legende = 1; break;
    case 6: legende = 2; break;
    case 7: legende = 3; break;
    case 8: legende = 4; break;
    case 9: legende = 5; break;
    default: break;
  }
  ActionAcquisitionFenetre->setText(qs(MsgMenuAcquisitionGenre[legende]));
  // Experimentale counts as 0 or 1, so the sum is the number of experimental pages. Two are needed
  // to compute a page from others.
  int experimentales = 0;
  for (int p = 1; p <= c.NbrePages; ++p) experimentales += c.page(p).Experimentale;
  ActionCalculerPage->setEnabled(experimentales >= 2 && genre != 5);
  ActionRecopierPage->setEnabled(genre != 5);
  ActionSelectionner->setEnabled(c.NbrePages >= 2);
  // The hook runs last, so it finds the states set above and can override them.
  if (crochetsPrincipal().UpdateMenuItems) crochetsPrincipal().UpdateMenuItems(*this);
}

// ---------------------------------------------------------------------------------------------------------------
// the analysis windows

void TFVexmetraMain::FourierBtnClick() { AfficheFenetre(Ouvre(TfenetreEnfant::GrapheFFT)); }

void TFVexmetraMain::graphe3DBtnClick() { AfficheFenetre(Ouvre(TfenetreEnfant::Graphe3D)); }

void TFVexmetraMain::StatistiqueBtnClick() {
  if (ctx().NbrePages > 0) AfficheFenetre(Ouvre(TfenetreEnfant::Statistique));
}

void TFVexmetraMain::GrapheConstBtnClick() { AfficheFenetre(Ouvre(TfenetreEnfant::GrapheParam)); }

void TFVexmetraMain::GrapheEulerBtnClick() { AfficheFenetre(Ouvre(TfenetreEnfant::GrapheEuler)); }

// ---------------------------------------------------------------------------------------------------------------
// the options

void TFVexmetraMain::ApresOptions(const TmodifsOptions& modifs) {
  // The recent files menu is refreshed even when the quantities window does not exist yet; the
  // rest needs that window and stops without it.
  auto& c = ctx();
  if (modifs.preferences) MajMenuRecent();
  if (!FValeurs) return;
  // Quantities left in the default format take the new number of significant digits; those with a
  // format of their own keep their precision.
  for (int k = 0; k < c.NbGrandeurs; ++k)
    if (Tgrandeur* g = c.grandeurs[k]; g && g->FormatU == fDefaut) g->PrecisionU = reglages().ChiffresSignif;
  FValeurs->MajGridVariab = true;
  if (modifs.uniteSI) {
    // A change of SI units goes through the quantities window's own calculation, so the direct
    // recalculation below is skipped even if the derivative options changed too.
    FValeurs->PosteCalcul(1);
  } else if (modifs.derivee) {
    RecalculeTout();
    DiffuseMaj(majValeur);
  }
  if (modifs.police) DiffuseMaj(majPolice);
  if (modifs.graphe) EnvoieA(TfenetreEnfant::GrapheVariab, majOptionsGraphe);
  if (modifs.derivee) EnvoieA(TfenetreEnfant::GrapheVariab, majDerivee);
  if (modifs.preferences) {
    BoutonStatistique->setVisible(BoutonGraphe->isVisible() && Module(2) &&
                                  CreateurFenetrePresent(TfenetreEnfant::Statistique));
    ActionParamImprimante->setVisible(Module(9));
    BoutonGrapheEuler->setVisible(BoutonGraphe->isVisible() && Module(17) &&
                                  CreateurFenetrePresent(TfenetreEnfant::GrapheEuler));
    // setChecked does not emit triggered, so ticking the layout here does not run WindowClick and
    // moves no window.
    const int d = Disposition();
    if (d >= 0 && d < static_cast<int>(ActionsDisposition.size())) ActionsDisposition[d]->setChecked(true);
    DiffuseMaj(majPreferences);
  }
}
