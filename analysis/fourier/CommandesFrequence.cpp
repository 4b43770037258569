// The Fourier window's manual frequency scale and the saving of a frequency as constants.
#include <QAction>
#include <QMenu>
#include <QTableWidget>

#include "base/Services.h"
#include "data/TableGrandeurs.h"
#include "fourier/DialoguesFrequence.h"
#include "fourier/GrapheFFT.h"
#include "fourier/MessagesFourier.h"
#include "model/GrapheVex.h"
#include "platform/Dialogues.h"
#include "platform/TexteQt.h"
#include "ui/PaintBoxGraphe.h"

void TFGrapheFFT::AjouteCommandesFrequence() {
  ZoomManuelItem = PopupMenuFFT->addAction(qs(TxtEchelleManuelleItem));
  ZoomManuelItem->setCheckable(true);
  EnregistrerLigneItem = PopupMenuGrid->addAction(qs(TxtEnregistrerLigne));
  // Read from the graph each time the menu opens, because ZoomAutoClick also releases the imposed
  // range.
  connect(PopupMenuFFT, &QMenu::aboutToShow, this, [this] { ZoomManuelItem->setChecked(GrapheFrequence->useDefaultX); });
  connect(PopupMenuGrid, &QMenu::aboutToShow, this, [this] {
    const int ligne = ValeursGrid->currentRow();
    // Rows 0 and 1 are headings, so row 2 shows entry 0; with 3 entries the item is visible on
    // rows 2 to 4.
    EnregistrerLigneItem->setVisible(ligne >= 2 && ligne - 2 < static_cast<int>(lignesTableau_[0].size()));
  });
  connect(ZoomManuelItem, &QAction::triggered, this, [this] { ZoomManuelBtnClick(); });
  connect(EnregistrerLigneItem, &QAction::triggered, this, [this] { EnregistrerLigneClick(); });
}

void TFGrapheFFT::ZoomManuelBtnClick() {
  // Built at the first use and kept, with this window as parent; Prepare refreshes the edits at
  // each opening.
  if (!ZoomManuelFFTdlg) ZoomManuelFFTdlg = new TZoomManuelFFTdlg(*GrapheFrequence, this);
  ZoomManuelFFTdlg->Prepare();
  TgrapheVex& F = *GrapheFrequence;
  if (ExecuteDialogue(*ZoomManuelFFTdlg) == QDialog::Accepted) {
    ZoomManuelFFTdlg->Impose();
    F.modif = {gmEchelle};
  } else {
    // Any closing other than accept, Escape included, means the automatic scale. gmXY then makes
    // CalculSpectres set the range again from 0 to the last common frequency.
    ZoomManuelFFTdlg->Automatique();
    F.modif = {gmEchelle, gmXY};
  }
  PaintBoxFrequence->Invalide();
}

void TFGrapheFFT::SauveFrequence(double frequence, double amplitude) {
  if (!SaveHarmoniqueDlg) SaveHarmoniqueDlg = new TSaveHarmoniqueDlg(this);
  TSaveHarmoniqueDlg& d = *SaveHarmoniqueDlg;
  d.valeur = {frequence, amplitude};
  // With no quantity shown the amplitude has no quantity, and the dialog leaves its value text
  // empty.
  d.Agrandeur = {grandeur(cFrequence), ListeY.empty() ? nullptr : grandeur(IndexNom(ListeY[0]))};
  d.Prepare();
  if (ExecuteDialogue(d) != QDialog::Accepted) return;
  // new constants change the quantities' lists; values of constants change what reads them
  services().notifieur->VexMaj(d.creation ? majGrandeur : majValeurParam, 0);
}

void TFGrapheFFT::EnregistrerLigneClick() {
  // the values the row shows, in the quantities' own units rather than read back from the scaled cells
  const int k = ValeursGrid->currentRow() - 2;
  // Without a current row currentRow is -1 and k is -3, so the lower bound has to be tested before
  // the index is used.
  if (k < 0 || k >= static_cast<int>(lignesTableau_[0].size())) return;
  SauveFrequence(lignesTableau_[0][static_cast<size_t>(k)].f, lignesTableau_[0][static_cast<size_t>(k)].h);
}
