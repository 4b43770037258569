// The Pages menu commands that open the selection and page dialogs, the page bar's choices, and the quantities
// window's commands that open the selection dialog.
#include <QApplication>
#include <QToolButton>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTabWidget>
#include <filesystem>

#include "app/MessagesPagesDlg.h"
#include "app/PagesDlg.h"
#include "app/SelectionDlg.h"
#include "app/Valeurs.h"
#include "app/VexMain.h"
#include "base/Services.h"
#include "data/OperationsPages.h"
#include "data/TableGrandeurs.h"
#include "documents/FichierKv3.h"
#include "platform/Dialogues.h"
#include "text/Dossiers.h"

namespace {
// The message constants are string views, while the dialogs' fields take strings.
std::string ss(std::string_view t) { return std::string(t); }

// The quantity of the grid's current column, grandeurInconnue when there is none.
TcodeGrandeur CodeColonneCourante(QTableView* grille, const TmodeleGrille* modele) {
  const QModelIndex i = grille->currentIndex();
  const TcolonneGrille* c = i.isValid() ? modele->Colonne(i.column()) : nullptr;
  return c ? c->code : grandeurInconnue;
}

// The name is empty both for the unknown code and for a slot holding no quantity, so callers can
// pass a column's code unchecked.
std::string NomDe(TcodeGrandeur code) {
  if (code == grandeurInconnue || !ctx().grandeurs[code]) return {};
  return ctx().grandeurs[code]->nom;
}
}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// main window

void TFVexmetraMain::MenuPageClick() {
  auto& c = ctx();
  int experimentales = 0;
  for (int p = 1; p <= c.NbrePages; ++p) experimentales += c.page(p).Experimentale;
  const bool simulation = c.genreAcquisition == 5;
  ActionGrouper->setEnabled(c.NbrePages >= 2);
  ActionSelectionner->setEnabled(c.NbrePages >= 2);
  ActionCalculerPage->setEnabled(experimentales >= 2 && !simulation);
  ActionRecopierPage->setEnabled(c.NbrePages >= 1 && !simulation);
  for (QAction* a : {ActionTrier, ActionDistribuer, ActionEchantillonner}) a->setEnabled(c.NbrePages >= 1);
}

void TFVexmetraMain::PageSelectItemClick() {
  if (ctx().NbrePages == 0) return;
  TdemandeChoixPages demande;
  demande.legende = ss(MsgChoixPagesActives);
  choixPages().ChoixPages(demande);
}

void TFVexmetraMain::ConstHeaderClick() {
  TselParamDlg d(this);
  ExecuteDialogue(d);
  // Runs however the dialog was closed.
  AffValeurParametre();
}

void TFVexmetraMain::PageTrierItemClick() {
  auto& c = ctx();
  // Without a constant there is no index[0] to take the default name from, so this test must come
  // first.
  if (c.Const.Nbre == 0 || CommandeRefuseePendantCalcul()) return;
  TSuppressionDlg d(this);
  d.Operation = oTriPage;
  d.nomDefaut = c.grandeurs[c.Const.index[0]]->nom;
  // Accepting is not enough: fait must also be set, otherwise no notice is sent.
  if (ExecuteDialogue(d) != QDialog::Accepted || !d.fait) return;
  DiffuseMaj(majPageCourante);
  // The parameter grid is redrawn here only when its sheet is the one showing.
  if (FValeurs && FValeurs->Feuillets->currentWidget() == FValeurs->ParamSheet) FValeurs->TraceGridParam();
}

void TFVexmetraMain::PageGrouperItemClick() {
  auto& c = ctx();
  if (c.NbrePages < 2 || CommandeRefuseePendantCalcul()) return;
  TdemandeChoixPages demande;
  demande.legende = ss(MsgChoixPagesRegrouper);
  demande.statut = ss(MsgRegroupeNeSuperposePas);
  const bool ok = choixPages().ChoixPages(demande);
  // The page dialog is shared with other commands, so its status line is cleared before the answer
  // is examined; a cancel would otherwise leave the text there.
  SelectPageDlg().Statut({});
  if (!ok) return;
  // the document as it was, for the undo of the grouping; without it the pages stay apart
  const std::string nom = (std::filesystem::path(dossiers().RepertoireTemp) / "Grouper.KV3").string();
  // The empty folder is tested first, so no copy is written to the working directory. The copy
  // must be complete before GrouperPages changes the pages.
  if (dossiers().RepertoireTemp.empty() || !EcritFichierKv3(nom, TsauvegardeKv3::Copie)) return;
  GrouperPages();
  c.ModifFichier = true;
}

void TFVexmetraMain::PageCalculerItemClick() {
  TPageCalcDlg d(this);
  ExecuteDialogue(d);
  // Withdrawn after the dialog whether it was accepted or cancelled, so the permission does not
  // outlive it.
  ctx().FonctionPagePermise = false;
}

void TFVexmetraMain::PageCopyItemClick() {
  TPageCopyDlg d(this);
  ExecuteDialogue(d);
}

void TFVexmetraMain::DistribuerItemClick() {
  TPageDistribDlg d(this);
  ExecuteDialogue(d);
}

void TFVexmetraMain::EchantillonnerItemClick() {
  TPageEchantillonDlg d(this);
  ExecuteDialogue(d);
}

// ---------------------------------------------------------------------------------------------------------------
// quantities window

void TFValeurs::AjouteLigneMemo(const std::string& ligne) {
  // Blank lines at the end are dropped before adding: "a", "" plus "b" becomes "a", "b".
  std::vector<std::string> lignes = MemoGrandeurs();
  while (!lignes.empty() && lignes.back().empty()) lignes.pop_back();
  lignes.push_back(ligne);
  SetMemoGrandeurs(std::move(lignes));
}

void TFValeurs::TriBtnClick() {
  if (ctx().NbGrandeurs == 0) return;
  TSuppressionDlg d(this);
  d.Operation = oTriVariable;
  d.nomDefaut = NomDe(CodeColonneCourante(GridVariab, ModeleVariab));
  if (ExecuteDialogue(d) != QDialog::Accepted) return;
  // The flag is raised before TraceGrid so that the redraw takes the new order of the values into
  // account.
  MajGridVariab = true;
  TraceGrid();
}

void TFValeurs::TriPageBtnClick() {
  auto& c = ctx();
  TcodeGrandeur code = CodeColonneCourante(GridParam, ModeleParam);
  // Codes from NbGrandeurs up are not quantities of the table but parameters; such a column is
  // replaced by the first normal parameter when there is one. With no current column, the first
  // constant is proposed, and failing that an empty name.
  if (code != grandeurInconnue && code >= c.NbGrandeurs && c.NbreParamNormal() > 0)
    code = CodeParam(ParamNormal, 1);
  if (code == grandeurInconnue && c.Const.Nbre > 0) code = c.Const.index[0];
  TSuppressionDlg d(this);
  d.Operation = oTriPage;
  d.nomDefaut = NomDe(code);
  if (ExecuteDialogue(d) == QDialog::Accepted && d.fait) {
    MajGridVariab = true;
    TraceGrid();
  }
}

void TFValeurs::DeleteVarBtnClick(bool parametres) {
  auto& c = ctx();
  // pending calculations first, and the events they leave
  MajBtnClick(parametres ? DeleteParamBtn : DeleteVarBtn);
  QApplication::processEvents();
  // Tested after the pending calculations, which may change the list. It also makes code 0, the
  // fallback below, a quantity that exists.
  if (c.NbGrandeurs == 0) return;
  TcodeGrandeur code = parametres ? CodeColonneCourante(GridParam, ModeleParam)
                                  : CodeColonneCourante(GridVariab, ModeleVariab);
  if (code == grandeurInconnue || code >= c.NbGrandeurs) code = 0;
  TSuppressionDlg d(this);
  d.Operation = oSuppression;
  d.nomDefaut = NomDe(code);
  if (ExecuteDialogue(d) != QDialog::Accepted || !d.fait) return;
  // Both flags are set before CompileMemo, so that the compilation and the grid start afresh
  // without the deleted quantity.
  Recompiler = true;
  MajGridVariab = true;
  CompileMemo();
}

void TFValeurs::PhaseBtnClick() {
  if (ctx().NbGrandeurs == 0) return;
  TSuppressionDlg d(this);
  d.Operation = oPhase;
  d.nomDefaut = NomDe(CodeColonneCourante(GridVariab, ModeleVariab));
  // The dialog adds its line to the memo through this callback. Capturing this is sound because
  // the dialog is local and ends before the window does.
  d.AjouteLigneMemo = [this](const std::string& ligne) { AjouteLigneMemo(ligne); };
  if (ExecuteDialogue(d) != QDialog::Accepted) return;
  MajGridVariab = true;
  TraceGrid();
}
