// The Pages menu commands that open the selection and page dialogs, the page bar's choices, and the quantities
// window's commands that open the selection dialog.
#include <QApplication>
#include <QToolButton>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTabWidget>
#include <QFileInfo>

#include "app/principal/InstantaneGroupement.h"
#include "app/MessagesApp.h"
#include "app/principal/MessagesCommandes.h"
#include "app/pages/MessagesPagesDlg.h"
#include "app/pages/PagesDlg.h"
#include "app/demarrage/FenetresAcquisitionApp.h"
#include "app/demarrage/PiecesPrincipal.h"
#include "app/pages/SelectionDlg.h"
#include "app/valeurs/Valeurs.h"
#include "app/principal/VexMain.h"
#include "base/Reglages.h"
#include "base/Services.h"
#include "calc/Recalcul.h"
#include "data/OperationsPages.h"
#include "data/TableGrandeurs.h"
#include "platform/Dialogues.h"

namespace {
std::string ss(std::string_view t) { return std::string(t); }

// The quantity of the grid's current column, grandeurInconnue when there is none.
TcodeGrandeur CodeColonneCourante(QTableView* grille, const TmodeleGrille* modele) {
  // currentIndex is invalid when the grid has no current cell, and Colonne may give null for the
  // column. Both cases end in grandeurInconnue, which callers must test before using the code as
  // an index.
  const QModelIndex i = grille->currentIndex();
  const TcolonneGrille* c = i.isValid() ? modele->Colonne(i.column()) : nullptr;
  return c ? c->code : grandeurInconnue;
}

// The unknown code is tested before it can index grandeurs, and an empty slot gives an empty name
// too, so the dialogs then open with no default name.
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
  // Pages are numbered from 1 to NbrePages inclusive. With three pages of which two are
  // experimental the sum is 2, which enables the page calculation below unless the document is a
  // simulation.
  for (int p = 1; p <= c.NbrePages; ++p) experimentales += c.page(p).Experimentale;
  // Kind 5 is the one NewSimulationItemClick gives to the document.
  const bool simulation = c.genreAcquisition == 5;
  for (QAction* a : {ActionSuivante, ActionPrecedente, ActionSupprimerPage, ActionGrouper, ActionGrouperColonnes})
    a->setEnabled(c.NbrePages >= 2);
  // The entry is greyed once MaxPages is reached. PageVierge and PageNewSimulItemClick still test
  // the result of AjoutePage, so the limit does not rest on the menu alone.
  ActionNouvelle->setEnabled(c.NbrePages < MaxPages);
  ActionCollerPagePresse->setVisible(c.genreAcquisition == 3);
  ActionSelectionner->setEnabled(c.NbrePages >= 2);
  ActionCalculerPage->setEnabled(experimentales >= 2 && !simulation);
  ActionRecopierPage->setEnabled(c.NbrePages >= 1 && !simulation);
  for (QAction* a : {ActionTrier, ActionDistribuer, ActionEchantillonner}) a->setEnabled(c.NbrePages >= 1);
}

void TFVexmetraMain::PageSelectItemClick() {
  if (ctx().NbrePages == 0) return;
  TdemandeChoixPages demande;
  demande.legende = ss(MsgChoixPagesActives);
  // The answer is not used here, whereas PageGrouperItemClick needs it to decide whether to go on.
  choixPages().ChoixPages(demande);
}

void TFVexmetraMain::ConstHeaderClick() {
  TselParamDlg d(this);
  ExecuteDialogue(d);
  // The parameter value is shown again whether the dialog was accepted or cancelled.
  AffValeurParametre();
}

void TFVexmetraMain::PageTrierItemClick() {
  auto& c = ctx();
  // At least one constant is required, because Const.index[0] is read below to give the dialog its
  // default name.
  if (c.Const.Nbre == 0 || CommandeRefuseePendantCalcul()) return;
  TSuppressionDlg d(this);
  d.Operation = oTriPage;
  d.nomDefaut = c.grandeurs[c.Const.index[0]]->nom;
  // Accepting the dialog is not enough: fait must be set as well before the other windows are told
  // of a change.
  if (ExecuteDialogue(d) != QDialog::Accepted || !d.fait) return;
  DiffuseMaj(majPageCourante);
  // The parameters grid is redrawn at once only when its sheet is the one in front in the
  // quantities window, and the window itself may not exist yet.
  if (FValeurs && FValeurs->Feuillets->currentWidget() == FValeurs->ParamSheet) FValeurs->TraceGridParam();
}

void TFVexmetraMain::PageGrouperItemClick() {
  auto& c = ctx();
  if (c.NbrePages < 2 || CommandeRefuseePendantCalcul()) return;
  TdemandeChoixPages demande;
  demande.legende = ss(MsgChoixPagesRegrouper);
  demande.statut = ss(MsgRegroupeNeSuperposePas);
  // The answer is kept in a variable so that the status text given to the dialog is cleared on
  // both outcomes, before the early return.
  const bool ok = choixPages().ChoixPages(demande);
  SelectPageDlg().Statut({});
  if (!ok) return;
  // the document as it was, for the undo of the grouping; without it the pages stay apart
  if (!instantaneGroupement().Ecrit()) return;
  // Grouping starts only after the snapshot was written, because GrouperPages changes the pages
  // that the undo has to bring back.
  GrouperPages();
  c.ModifFichier = true;
}

void TFVexmetraMain::GrouperColonnesItemClick() {
  auto& c = ctx();
  // The tests run from left to right, so the question is put to the user only when there are at
  // least two pages and the command is not refused.
  if (c.NbrePages < 2 || CommandeRefuseePendantCalcul() || !OuiNon(std::string(MsgTransformerColonnes))) return;
  if (!instantaneGroupement().Ecrit()) return;
  GrouperColonnes();
  c.ModifFichier = true;
}

void TFVexmetraMain::PageDelClick() {
  auto& c = ctx();
  if (c.NbrePages < 1 || CommandeRefuseePendantCalcul()) return;
  // The message holds a place for the page number, filled here with the current page, which is the
  // one deleted below.
  if (!OuiNon(QString::fromUtf8(MsgSuppressionPage.data(), MsgSuppressionPage.size()).arg(c.pageCourante).toStdString()))
    return;
  SupprimePage(c.pageCourante, true);
  c.ModifFichier = true;
  // The broadcast comes after the deletion, so the windows that redraw on it see the remaining
  // pages.
  DiffuseMaj(majSupprPage);
}

// ---------------------------------------------------------------------------------------------------------------
// new page

void TFVexmetraMain::PageAddItemClick() {
  // Prepares the text and the visibility of the create entry for the document's kind. PageAddClick
  // switches on the same number to do the work, so a new kind needs a case in both.
  auto& c = ctx();
  ActionCollerPage->setVisible(c.genreAcquisition == 3);
  std::string_view texte;
  QString programme;
  bool visible = true;
  switch (c.genreAcquisition) {
    case 0:
    case 3: texte = MsgMenuCreerPageVierge; break;
    case 1: texte = MsgMenuFusionnerPage; break;
    case 2: {
      // The entry bears the name of the acquisition program without its folder and last suffix:
      // "mesure.v2.exe" gives "mesure.v2". It is hidden when no program is named or when its file
      // does not exist.
      const QFileInfo f(QString::fromStdString(c.NomProgAcquisition));
      programme = f.completeBaseName();
      visible = !c.NomProgAcquisition.empty() && f.exists();
      break;
    }
    case 4: texte = MsgMenuImage; break;
    case 5: texte = MsgMenuCreerPageSimulee; break;
    case 6: texte = MsgMenuVideo; break;
    case 7: texte = MsgMenuSon; break;
    case 10: texte = MsgMenuArduinoPage; break;
    // Kinds 8, 9 and 11 come here and hide the entry, although PageAddClick has a case for each of
    // them.
    default: visible = false; break;
  }
  // For kind 2 texte stays empty and the program's name is used in its place.
  ActionCreerPage->setText(c.genreAcquisition == 2 ? programme
                                                   : QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size())));
  ActionCreerPage->setVisible(visible);
}

void TFVexmetraMain::PageAddClick() {
  auto& c = ctx();
  if (CommandeRefuseePendantCalcul()) return;
  // Opens a measurement form under its title and shows it only if the opening succeeded. The last
  // argument tells whether it is shown maximized.
  auto forme = [this](TformeMesure f, std::string_view titre, bool maximise) {
    if (OuvreFormeMesure(f, *this, titre)) AfficheFormeMesure(static_cast<int>(f), maximise);
  };
  switch (c.genreAcquisition) {
    case 1: FileAddItemClick(); break;
    case 2:
      if (!c.NomProgAcquisition.empty()) {
        // The hook may not be set, so it is tested before the call and its absence is told to the
        // user.
        if (piecesPrincipal().FocusAcquisition) piecesPrincipal().FocusAcquisition(c.NomProgAcquisition);
        else AfficheErreur(std::string(MsgCommandeAbsente) + std::string(MsgBtnAcquisition));
      }
      break;
    case 4: forme(TformeMesure::Optique, MsgMenuImage, true); break;
    case 7: forme(TformeMesure::Son, MsgMenuSon, true); break;
    case 8: forme(TformeMesure::Chronophotographie, MsgMenuChronophotographie, true); break;
    case 9: forme(TformeMesure::Courbes, MsgMenuCourbes, true); break;
    case 5: PageNewSimulItemClick(); break;
    case 6:
      AllumeModule(13);
      // This case does not go through the helper above: the video form is shown only if it exists
      // once AllumeModule has returned.
      if (FormeMesureCreee(TformeMesure::Video)) AfficheFormeMesure(static_cast<int>(TformeMesure::Video), false);
      break;
    // a board's form comes back from the task bar: the one whose table made the document, else by the kind
    case 10:
    case 11: {
      // When the document has no board form, carte holds nothing and both comparisons are false,
      // so *carte is read only when it has a value. The kind, 10 or 11, then chooses the form.
      const auto carte = FormeCarteDuDocument();
      if (carte == TformeMesure::ArduinoWifi) forme(*carte, MsgMenuArduinoWifi, false);
      else if (carte == TformeMesure::ArduinoWifiDirect) forme(*carte, MsgMenuArduinoWifiDirect, false);
      else if (c.genreAcquisition == 10) forme(TformeMesure::Arduino, MsgMenuArduino, false);
      else forme(TformeMesure::OscilloArduino, MsgMenuOscilloArduino, false);
      break;
    }
    // Kinds 0 and 3, like any number without a case above, add a blank page.
    default: PageVierge(); break;
  }
  c.ModifFichier = true;
}

namespace {
// The values of the experimental constants of the page before the last one, into the last one.
void CopieConstantesExp() {
  auto& c = ctx();
  // With a single page there is no page before the last one to copy from.
  if (c.NbrePages < 2) return;
  const Tpage& avant = c.page(c.NbrePages - 1);
  Tpage& nouvelle = c.page(c.NbrePages);
  for (int i = 0; i < c.ConstExp.Nbre; ++i) {
    // The loop counter is a rank among the experimental constants. ValeurConst is indexed by
    // quantity code, hence the passage through index.
    const TcodeGrandeur k = c.ConstExp.index[i];
    nouvelle.ValeurConst[k] = avant.ValeurConst[k];
  }
}
}  // namespace

void TFVexmetraMain::PageVierge() {
  auto& c = ctx();
  // A failed AjoutePage ends the command before anything else is touched: no constants are copied
  // and no window is told.
  if (!AjoutePage()) {
    AfficheErreur(std::string(MsgMaxPages));
    return;
  }
  CopieConstantesExp();
  const bool constantes = c.ConstExp.Nbre > 0;
  // GrandeursOpen is evaluated before the argument of setCurrentWidget, so FValeurs is read only
  // after the call that opens the window.
  if (constantes) GrandeursOpen()->Feuillets->setCurrentWidget(FValeurs->ParamSheet);
  DiffuseMaj(majPages);
  // The sheet was chosen before the broadcast and the window is brought up after it, so it appears
  // on the parameters with the new page already known.
  if (constantes) GrandeursBtnClick();
}

void TFVexmetraMain::PageNewSimulItemClick() {
  auto& c = ctx();
  if (c.NbrePages < 1 || CommandeRefuseePendantCalcul()) return;
  if (!AjoutePage()) {
    AfficheErreur(std::string(MsgMaxPages));
    return;
  }
  // The new page has two sources: its experimental constants come from the page just before it,
  // its points and simulation bounds from page 1.
  CopieConstantesExp();
  Tpage& p1 = c.page(1);
  Tpage& nouvelle = c.page(c.NbrePages);
  if (&nouvelle != &p1) {
    // The number of points is set before the values are copied, so that the new page's size agrees
    // with the arrays it receives.
    nouvelle.SetNmes(p1.nmes());
    // The contents are copied, not the pointers, so each page keeps its own arrays. A quantity
    // that lacks an array on either page is skipped.
    for (int k = 0; k < c.NbGrandeurs; ++k)
      if (p1.ValeurVar[k] && nouvelle.ValeurVar[k]) *nouvelle.ValeurVar[k] = *p1.ValeurVar[k];
    nouvelle.miniSimulation = p1.miniSimulation;
    nouvelle.maxiSimulation = p1.maxiSimulation;
  }
  nouvelle.Numero = static_cast<TCodePage>(c.NbrePages);
  // The recalculation must follow the copies, since it works from the constants, points and bounds
  // just given to the page.
  RecalculP(nouvelle);
  const bool constantes = c.ConstExp.Nbre > 0;
  if (constantes) GrandeursOpen()->Feuillets->setCurrentWidget(FValeurs->ParamSheet);
  DiffuseMaj(majPages);
  if (constantes) GrandeursBtnClick();
  c.ModifFichier = true;
}

void TFVexmetraMain::CollerPageItemClick() {
  if (CommandeRefuseePendantCalcul()) return;
  // The paste itself is a hook filled elsewhere. If it is not set, the user gets a message naming
  // the command.
  if (!piecesPrincipal().AjoutePressePapier) {
    AfficheErreur(std::string(MsgCommandeAbsente) + std::string(MsgMenuCollerPage));
    return;
  }
  piecesPrincipal().AjoutePressePapier(*this);
}

void TFVexmetraMain::PageCalculerItemClick() {
  TPageCalcDlg d(this);
  ExecuteDialogue(d);
  // The permission is withdrawn as soon as the dialog returns, whatever its result.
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
  // Empty lines at the end are dropped before the new one is added, so it follows the last written
  // line directly. With "a=1", "", "" and the new line "b=2", the memo becomes "a=1", "b=2". Empty
  // lines between others stay.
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
  // The flag is raised before TraceGrid is called, as in the other commands that change the
  // variables.
  MajGridVariab = true;
  TraceGrid();
}

void TFValeurs::TriPageBtnClick() {
  auto& c = ctx();
  TcodeGrandeur code = CodeColonneCourante(GridParam, ModeleParam);
  // A code at or above NbGrandeurs is not one of the ordinary quantities. The first normal
  // parameter is proposed in its place, if there is one.
  if (code != grandeurInconnue && code >= c.NbGrandeurs && c.NbreParamNormal() > 0)
    code = CodeParam(ParamNormal, 1);
  // With no current column the first constant is proposed. If there is none either, the code stays
  // unknown and NomDe gives an empty name.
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
  // The count is read only now, because the calculations and events run above may have changed it.
  if (c.NbGrandeurs == 0) return;
  TcodeGrandeur code = parametres ? CodeColonneCourante(GridParam, ModeleParam)
                                  : CodeColonneCourante(GridVariab, ModeleVariab);
  // Without a usable column the first quantity is proposed. Code 0 exists here, as the count was
  // just found not to be zero.
  if (code == grandeurInconnue || code >= c.NbGrandeurs) code = 0;
  TSuppressionDlg d(this);
  d.Operation = oSuppression;
  d.nomDefaut = NomDe(code);
  if (ExecuteDialogue(d) != QDialog::Accepted || !d.fait) return;
  // Both flags are raised before CompileMemo, which has to take the deletion into account.
  Recompiler = true;
  MajGridVariab = true;
  CompileMemo();
}

void TFValeurs::PhaseBtnClick() {
  if (ctx().NbGrandeurs == 0) return;
  TSuppressionDlg d(this);
  d.Operation = oPhase;
  d.nomDefaut = NomDe(CodeColonneCourante(GridVariab, ModeleVariab));
  // The dialog does not know the memo: it receives a function that adds a line to it. The function
  // holds this window, which outlives the local dialog.
  d.AjouteLigneMemo = [this](const std::string& ligne) { AjouteLigneMemo(ligne); };
  if (ExecuteDialogue(d) != QDialog::Accepted) return;
  MajGridVariab = true;
  TraceGrid();
}
