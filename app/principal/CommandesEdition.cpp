// The Edit menu: cut, copy and paste of edit fields and of table blocks (comma text through the clipboard), the
// undo of a deletion or of a grouping, the print header, "Réinitialisation" and F4.
#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTabWidget>
#include <QTextEdit>
#include <cmath>
#include <filesystem>

#include "app/principal/InstantaneGroupement.h"
#include "app/principal/MessagesCommandes.h"
#include "app/demarrage/PiecesPrincipal.h"
#include "app/principal/VexMain.h"
#include "base/Services.h"
#include "calc/Recalcul.h"
#include "app/MessagesApp.h"
#include "data/Liaison.h"
#include "data/TableGrandeurs.h"
#include "platform/Dialogues.h"
#include "platform/TexteQt.h"
#include "documents/kv3/FichierKv3.h"
#include "text/Dossiers.h"
#include "text/LectureNombre.h"
#include "text/TexteColle.h"
#include "text/TexteDelimite.h"

namespace {

// The edit commands below try these same three classes in turn, so a class added here needs a
// branch in each of them. A null pointer gives false.
bool ChampEdition(QWidget* w) {
  return qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w);
}

bool PressePapiersTexte() {
  const QMimeData* m = QApplication::clipboard()->mimeData();
  return m && m->hasText();
}

// The selected block of a table: the rectangle around its selected cells (the current cell when none is).
QRect BlocSelectionne(const QTableView& grille) {
  QRect r;
  // x is the column and y the row. The union also takes in unselected cells: with row 2, column 1
  // and row 5, column 3 selected, the block is rows 2 to 5 of columns 1 to 3.
  for (const QItemSelectionRange& s : grille.selectionModel()->selection())
    r = r.united(QRect(QPoint(s.left(), s.top()), QPoint(s.right(), s.bottom())));
  // With neither a selection nor a current cell the rectangle stays empty, which callers must test
  // before using it.
  if (r.isEmpty() && grille.currentIndex().isValid())
    r = QRect(grille.currentIndex().column(), grille.currentIndex().row(), 1, 1);
  return r;
}

// The block as comma-text lines, one per row.
QString TexteBloc(const QTableView& grille, const QRect& bloc) {
  const QAbstractItemModel& m = *grille.model();
  std::string texte;
  for (int r = bloc.top(); r <= bloc.bottom(); ++r) {
    // The last argument marks the first cell of a row: texte already holds the earlier rows, so
    // its being empty could not tell that. The text copied is the displayed one, not the stored
    // value.
    for (int c = bloc.left(); c <= bloc.right(); ++c)
      AjouteItemDelimite(texte, m.index(r, c).data(Qt::DisplayRole).toString().toStdString(), ',', c == bloc.left());
    texte += '\n';
  }
  return QString::fromStdString(texte);
}
}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// the variables table's cells written by the edit commands

bool TFValeurs::SetValeurVariab(int colonne, int ligne, std::string_view texte) {
  // Writes one cell from text and returns false, leaving its value as it was, when the cell cannot
  // be edited or the text does not read. Nothing is recalculated or redrawn here: the caller
  // writes its whole block, then calls ApresCollage once.
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  const TcolonneGrille* col = ModeleVariab->Colonne(colonne);
  if (!page || !col || Feuillets->currentWidget() != VariabSheet || !ModeleVariab->Editable(ligne, colonne))
    return false;
  Tgrandeur& g = *c.grandeurs[col->code];
  // A text variable takes the text unchanged, so an empty one is stored as an empty string and not
  // as a missing value. It has no uncertainty to write.
  if (g.fonct->genreC == g_texte) {
    if (col->incertitude) return false;
    page->setTexteVar(col->code, ligne, std::string(texte));
    return true;
  }
  // an uncertainty column is made by its first pasted cell
  TVecteur* valeurs = col->incertitude ? page->IncertEcrite(col->code) : page->ValeurVar[col->code].get();
  // A row past the end of the vector is refused; pasting does not lengthen the page.
  if (!valeurs || ligne < 0 || static_cast<size_t>(ligne) >= valeurs->size()) return false;
  double v = NaN;
  // an empty text is a missing value, as when a cell is emptied by hand; a text that does not read is passed over
  if (texte.find_first_not_of(" \t") != std::string_view::npos) {
    // The variable's own format applies to its values only: an uncertainty, or any value when
    // genreAcquisition is 5, is read as a plain number by GetFloat.
    const bool format = !col->incertitude && ctx().genreAcquisition != 5;
    // For these formats the quick reader is skipped and v stays NaN, so that GetFloatFormat alone
    // decides how the text reads.
    const bool date = format && (g.FormatU == fLongueDuree || g.FormatU == fDateTime || g.FormatU == fDate ||
                                 g.FormatU == fTime);
    // a plain number (most of a pasted block) reads as the typed-number reader would read it, without its parser
    v = date ? NaN : StrToFloatPoint(texte);
    // The full parser runs only when the quick reader gave NaN. Its error leaves before the
    // assignment, so the cell keeps its former value and the rest of the block goes on.
    try {
      if (std::isnan(v)) v = format ? GetFloatFormat(texte, g.FormatU) : GetFloat(texte);
    } catch (const EGetFloatError&) {
      return false;
    }
    // The text is in displayed units, the vector in stored ones: with a CoeffAff of 1000, "250" is
    // stored as 0.25. A missing value does not come through here and stays NaN.
    v /= g.CoeffAff;
  }
  (*valeurs)[ligne] = v;
  return true;
}

// Does once for a whole block what SetValeurVariab leaves undone: recalculates the current page,
// marks the document as modified, redraws the table and announces the change of values. Called for
// each cell, it would repeat the recalculation every time.
void TFValeurs::ApresCollage() {
  auto& c = ctx();
  if (Tpage* page = c.pageCouranteP()) {
    RecalculP(*page);
    AffecteVariableP(*page, false);
  }
  c.ModifFichier = true;
  MajGridVariab = true;
  TraceGridVariab();
  EnvoieMaj(majValeur);
}

// ---------------------------------------------------------------------------------------------------------------
// targets and the menu

void TFVexmetraMain::CibleEdition() {
  // Both targets are worked out again at the start of each command, since the focus may have moved
  // since the last one. At most one of them is set; both stay null when the focus is in another
  // top-level window.
  EditCtl = nullptr;
  ActiveGrid = nullptr;
  QWidget* w = QApplication::focusWidget();
  if (!w || w->window() != this) return;
  // An editor open in a table cell has the focus itself, so the commands then act on its text and
  // not on the table's block.
  if (ChampEdition(w)) EditCtl = w;
  else ActiveGrid = qobject_cast<QTableView*>(w);
}

void TFVexmetraMain::MenuEditionClick() {
  auto& c = ctx();
  ActionEnTete->setVisible(true);
  SeparateurEnTete->setVisible(true);
  ActionCollerPage->setEnabled(c.NbrePages > 0);
  ActionReinitialisation->setEnabled(c.NbrePages > 0);
  // Peek leaves the entry on the stack: the menu only takes its wording from it, and
  // RestaurerItemClick does the undoing.
  Tsauvegarde* s = c.pileSauvegarde.Peek();
  ActionRestaurer->setVisible(s != nullptr);
  if (s) {
    switch (s->undo) {
      case UsupprVariab:
      case UsupprConst:
      case UsupprVariabTexte:
      case UsupprConstTexte:
        // The saved quantity may be absent; the item then names the action alone.
        ActionRestaurer->setText(qs(MsgAnnulerSuppressionDe) +
                                 (s->GrandeurSauvee ? qs(s->GrandeurSauvee->nom) : QString()));
        break;
      case UsupprPage: ActionRestaurer->setText(qs(MsgAnnulerSuppressionDe) + qs(MsgPage)); break;
      case uSupprPoint: ActionRestaurer->setText(qs(MsgAnnulerSuppressionDe) + qs(MsgPoints)); break;
      case Ugrouper: ActionRestaurer->setText(qs(MsgAnnulerGrouper)); break;
      case UmodifVariab:
        ActionRestaurer->setText(qs(MsgAnnulerModificationDe) +
                                 (s->colonnes.empty() ? QString() : qs(s->colonnes.front().nom)));
        break;
    }
    // The '&' marks the menu's access key and would show as a plain character in a tooltip.
    BoutonAnnuler->setToolTip(ActionRestaurer->text().remove('&'));
  } else {
    BoutonAnnuler->setToolTip(qs(MsgBtnAnnuler));
  }
  CibleEdition();
  const bool cible = EditCtl || ActiveGrid;
  ActionCouper->setEnabled(cible);
  ActionEffacer->setEnabled(cible);
  ActionColler->setEnabled(cible && PressePapiersTexte());
  if (cible) {
    ActionCopier->setEnabled(true);
  } else {
    // a graph window copies its graph
    QMdiSubWindow* active = ZoneClient()->activeSubWindow();
    // Without a field or table, Copy is offered only when the active child window is one of these
    // five, the same list that CopyItemClick goes through; the two lists must stay alike.
    bool graphe = false;
    for (TfenetreEnfant f : {TfenetreEnfant::GrapheVariab, TfenetreEnfant::GrapheParam, TfenetreEnfant::GrapheFFT,
                             TfenetreEnfant::Statistique, TfenetreEnfant::Graphe3D})
      graphe = graphe || (active && Fenetre(f) && active->widget() == Fenetre(f));
    ActionCopier->setEnabled(graphe);
  }
}

// ---------------------------------------------------------------------------------------------------------------
// commands

void TFVexmetraMain::CutItemClick() {
  CibleEdition();
  if (auto* e = qobject_cast<QLineEdit*>(EditCtl)) e->cut();
  else if (auto* t = qobject_cast<QTextEdit*>(EditCtl)) t->cut();
  else if (auto* p = qobject_cast<QPlainTextEdit*>(EditCtl)) p->cut();
  else if (ActiveGrid && FValeurs && ActiveGrid == FValeurs->GridVariab && !CommandeRefuseePendantCalcul()) {
    // Only the variables table is emptied by a cut. The calculation test is part of the condition
    // above, so a refused cut falls to the last branch.
    const QRect bloc = BlocSelectionne(*ActiveGrid);
    if (bloc.isEmpty()) return;
    // The clipboard is filled before the cells are emptied, as their text is gone afterwards.
    QApplication::clipboard()->setText(TexteBloc(*ActiveGrid, bloc));
    // The empty text makes a number missing and a text variable empty; cells that cannot be edited
    // refuse it and keep their value.
    for (int r = bloc.top(); r <= bloc.bottom(); ++r)
      for (int c = bloc.left(); c <= bloc.right(); ++c) FValeurs->SetValeurVariab(c, r, "");
    FValeurs->ApresCollage();
  } else if (ActiveGrid) {
    // Another table, or a cut refused during a calculation, is copied without being changed.
    CopyItemClick();
  }
}

void TFVexmetraMain::CopyItemClick() {
  CibleEdition();
  if (auto* e = qobject_cast<QLineEdit*>(EditCtl)) e->copy();
  else if (auto* t = qobject_cast<QTextEdit*>(EditCtl)) t->copy();
  else if (auto* p = qobject_cast<QPlainTextEdit*>(EditCtl)) p->copy();
  else if (ActiveGrid) {
    const QRect bloc = BlocSelectionne(*ActiveGrid);
    // An empty block leaves the clipboard's content alone.
    if (!bloc.isEmpty()) QApplication::clipboard()->setText(TexteBloc(*ActiveGrid, bloc));
  } else if (QMdiSubWindow* active = ZoneClient()->activeSubWindow()) {
    for (TfenetreEnfant f : {TfenetreEnfant::GrapheVariab, TfenetreEnfant::GrapheParam, TfenetreEnfant::GrapheFFT,
                             TfenetreEnfant::Statistique, TfenetreEnfant::Graphe3D})
      if (Fenetre(f) && active->widget() == Fenetre(f) && CopieFenetre(f)) CopieFenetre(f)();
  }
}

void TFVexmetraMain::PasteItemClick() {
  CibleEdition();
  if (auto* e = qobject_cast<QLineEdit*>(EditCtl)) e->paste();
  else if (auto* t = qobject_cast<QTextEdit*>(EditCtl)) t->paste();
  else if (auto* p = qobject_cast<QPlainTextEdit*>(EditCtl)) p->paste();
  else if (ActiveGrid && FValeurs && ActiveGrid == FValeurs->GridVariab) FValeurs->CollerGrille();
}

void TFValeurs::CollerGrille() {
  const QModelIndex courante = GridVariab->currentIndex();
  if (!courante.isValid() || !PressePapiersTexte() || CommandeRefuseePendantCalcul()) return;
  const std::string texte = QApplication::clipboard()->text().toStdString();
  const int c0 = courante.column(), r0 = courante.row();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The limits are the columns and rows left from the current cell, and the callback's positions
  // count from it: with the current cell at row 10, column 3, the text's cell (1, 2) goes to row
  // 11, column 5.
  ParcourtTexteColle(texte, ModeleVariab->columnCount() - c0, ModeleVariab->rowCount() - r0,
                     [this, c0, r0](int r, int c, std::string_view cellule) { SetValeurVariab(c0 + c, r0 + r, cellule); });
  ApresCollage();
  QApplication::restoreOverrideCursor();
}

void TFVexmetraMain::DeleteItemClick() {
  CibleEdition();
  if (auto* e = qobject_cast<QLineEdit*>(EditCtl)) {
    // Without a selection, del() would remove the character after the cursor.
    if (e->hasSelectedText()) e->del();
  } else if (auto* t = qobject_cast<QTextEdit*>(EditCtl)) {
    // textCursor() returns a copy, but removing text through it changes the document itself.
    t->textCursor().removeSelectedText();
  } else if (auto* p = qobject_cast<QPlainTextEdit*>(EditCtl)) {
    p->textCursor().removeSelectedText();
  }
}

void TFVexmetraMain::AnnulerItemClick() {
  CibleEdition();
  if (auto* e = qobject_cast<QLineEdit*>(EditCtl)) e->undo();
  else if (auto* t = qobject_cast<QTextEdit*>(EditCtl)) t->undo();
  else if (auto* p = qobject_cast<QPlainTextEdit*>(EditCtl)) p->undo();
}

namespace {
// Reads a kv3 file into the emptied document; false with MessageLecture set.
bool LitKv3(const std::string& nom) {
  // LitFichierKv3 takes no argument: the name reaches it through NomFichierData, so the document's
  // own name is overwritten and the caller must have kept it.
  auto& c = ctx();
  c.NomFichierData = nom;
  c.MessageLecture.clear();
  c.LectureEnCours = true;
  bool ok = false;
  // Any exception becomes a plain false, so that the caller can go on and read its safety copy
  // back.
  try {
    ok = LitFichierKv3();
  } catch (...) {
    ok = false;
  }
  return ok;
}
}  // namespace

// Undoes the latest entry of pileSauvegarde, or falls back on the edit field's own undo when there
// is none. Entries other than a grouping go to AnnuleDerniereSuppression; a grouping is undone by
// reading back a whole file, with the present document saved first in case that fails.
void TFVexmetraMain::RestaurerItemClick() {
  auto& c = ctx();
  Tsauvegarde* s = c.pileSauvegarde.Peek();
  if (!s) {
    AnnulerItemClick();
    return;
  }
  if (CommandeRefuseePendantCalcul()) return;
  if (s->undo != Ugrouper) {
    if (AnnuleDerniereSuppression()) c.ModifFichier = true;
    return;
  }
  // the grouping: the document comes back from the file written before it
  const std::string instantane = instantaneGroupement().NomALire();
  // Without a file to go back to, the command stops before the document is touched.
  if (instantane.empty()) return;
  // the grouped document is kept aside until the older one is read back whole
  const std::string secours = CreeFichierTemp("Groupe", "kv3");
  // This copy must be written before FermeDocument: if it fails, the grouped document is still
  // open and unchanged.
  if (secours.empty() || !EcritCopieKv3(secours)) {
    if (!secours.empty()) std::filesystem::remove(secours);
    AfficheErreur(std::string(MsgAnnulationGroupementImpossible) + instantane);
    return;
  }
  // Kept here because LitKv3 puts the temporary files' names in NomFichierData.
  const std::string nomDocument = c.NomFichierData;
  FermeDocument();
  bool ok = LitKv3(instantane);
  if (!ok) {
    // A read ended by an exception may have left no message; the general one with the file's name
    // is shown then.
    AfficheErreur(c.MessageLecture.empty() ? std::string(MsgAnnulationGroupementImpossible) + instantane
                                           : c.MessageLecture);
    // Clears what the failed read may have left, so that the safety copy is read into an empty
    // document.
    RazDonnees();
    ok = LitKv3(secours);
  }
  // The error code keeps a failed removal from throwing in the middle of the restoration.
  std::error_code ec;
  std::filesystem::remove(secours, ec);
  // the document keeps its name (a load that failed twice leaves no document, and no name)
  c.NomFichierData = ok ? nomDocument : std::string();
  c.MessageLecture.clear();
  FinOuvertureFichier(ok);
  c.NomFichierData = nomDocument;
  // The content now comes from the snapshot and not from the file whose name the document bears,
  // so it counts as unsaved.
  c.ModifFichier = true;
  DiffuseMaj(majPages);
}

void TFVexmetraMain::UtilisateurItemClick() {
  QInputDialog d(this);
  d.setWindowTitle(qs(MsgTitreImpression));
  d.setLabelText(qs(MsgEnTete));
  d.setTextValue(QString::fromStdString(dossiers().NomUtilisateur));
  // Cancel keeps the former header; an emptied field is accepted and clears it.
  if (ExecuteDialogue(d) == QDialog::Accepted) dossiers().NomUtilisateur = d.textValue().toStdString();
}

void TFVexmetraMain::RazItemClick() {
  // The values window may not exist; the graph's model is reset either way.
  if (FValeurs) FValeurs->MajBtnClick(nullptr);
  grapheVariabPrincipal().RaZModele();
}

void TFVexmetraMain::RandomItemClick() {
  if (FValeurs) FValeurs->RandomBtnClick();
}
