// The quantities window's commands that open its dialogs, print and copy: "Ajouter", the heading's double click,
// the universal constants of the palette, "Imprimer" and "Copier".
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDate>
#include <QMimeData>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include "app/options/ui/ConstanteUnivDlg.h"
#include "app/MessagesApp.h"
#include "app/valeurs/MessagesValeursDlg.h"
#include "app/valeurs/ModifDlg.h"
#include "app/valeurs/NewVarDlg.h"
#include "app/valeurs/Palette.h"
#include "app/valeurs/Valeurs.h"
#include "base/Services.h"
#include "data/TableGrandeurs.h"
#include "documents/echange/CopieRTF.h"
#include "documents/ui/FormDDE.h"
#include "platform/Dialogues.h"
#include "platform/Impression.h"
#include "platform/MessagesImpression.h"
#include "platform/TexteQt.h"

namespace {

// A table as the rich-text copy takes it: rows of cells.
TgrilleTexte GrilleEchange(const TGrilleTexte& g) {
  // The two grid types order their data oppositely: TGrilleTexte gives the column count first and
  // calls cellule(colonne, ligne), while the result holds rows first and is called with (ligne,
  // colonne). Both swaps must stay together, or the copied table comes out transposed. The lambda
  // keeps its own copy of g, so the result may outlive the argument.
  return {g.lignes, g.colonnes, [g](int ligne, int colonne) { return g.cellule(colonne, ligne).toStdString(); }};
}

// Rows of a page that the printer shows in full; a longer table is refused.
constexpr int PointsImprimables = 60;

// The hourglass and the disabled window for a job, given back whatever happens.
class Occupation {
public:
  explicit Occupation(QWidget* w) : w_(w) {
    // Qt stacks override cursors, so this call needs exactly one restoreOverrideCursor, made in
    // the destructor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    w_->setEnabled(false);
  }
  ~Occupation() {
    // Runs on every way out of ImprimeBtnClick, including the early return after DebutImpression
    // has answered false.
    FinImpression();
    w_->setEnabled(true);
    QApplication::restoreOverrideCursor();
  }
  // A copy would end the job and pop the cursor a second time.
  Occupation(const Occupation&) = delete;
  Occupation& operator=(const Occupation&) = delete;

private:
  QWidget* w_;
};
}  // namespace

void TFValeurs::RemplitListeGrandeur() {
  Palette->RemplitListeGrandeur();
  RemplitListePython();
  // QFontInfo gives the size in pixels even when the font was set in points, where QFont itself
  // would answer -1. With a 16-pixel font the palette is at least 224 pixels wide.
  Palette->setMinimumWidth(14 * QFontInfo(Memo->font()).pixelSize());
}

void TFValeurs::AddBtnClick() {
  auto& c = ctx();
  if (CommandeRefuseePendantCalcul()) return;
  const QWidget* onglet = Feuillets->currentWidget();
  // The open tab chooses the kind of quantity first proposed; a tab other than the parameters or
  // the expressions gives an experimental variable.
  const TNewVarDlg::Tgenre genre = onglet == ParamSheet ? TNewVarDlg::ParametreExp
                                   : onglet == ExpSheet ? TNewVarDlg::GrandeurCalc
                                                        : TNewVarDlg::VariableExp;
  TNewVarDlg d(this);
  d.Initialise(genre);
  if (ExecuteDialogue(d) == QDialog::Accepted) {
    // The order counts: the initialisation line enters the memo first, then the compiled line,
    // then the meaning. The dialog leaves empty those that do not apply.
    for (const std::string* l : {&d.LigneInit, &d.LigneCompile, &d.LigneSignif})
      if (!l->empty()) AjouteLigneMemo(*l);
    RemplitListeGrandeur();
    if (d.pagesAjoutees) EnvoieMaj(majPages);
    EnvoieMaj(majGrandeur);
    MajTimer->stop();
    ImageMajBtn(true);
    // after a failed compilation only the Euler lines, which make their quantity, call for another
    if (!ErreurCompile || d.EulerCB->isChecked()) Recompiler = true;
    MajGridVariab = true;
    c.ModifFichier = true;
  }
  // Tested even after a cancelled dialog, so a recompilation already pending from elsewhere is
  // started here too.
  if (Recompiler) WMVexCalcul(1);
  else TraceGrid();
}

bool TFValeurs::ModifGrandeurClick(QTableView* grille, int colonne) {
  auto& c = ctx();
  const auto* modele = static_cast<const TmodeleGrille*>(grille->model());
  const TcolonneGrille* col = modele->Colonne(colonne);
  // The refusal test comes last, so it is not reached when the column has no quantity. False tells
  // the caller that nothing was changed, as it does for a cancelled dialog.
  if (!col || !c.grandeurs[col->code] || CommandeRefuseePendantCalcul()) return false;
  TModifDlg d(this);
  d.index = col->code;
  d.grandeurModif = c.grandeurs[col->code];
  d.majGrapheVariab = [this](int t, intptr_t k) { hote_.MajGrapheVariab(t, k); };
  if (ExecuteDialogue(d) != QDialog::Accepted) return false;
  RemplitListeGrandeur();
  if (grille == GridVariab) {
    MajGridVariab = true;
    if (col->code == 0) MajUniteFrequence();
    // A real modification made from the variables table goes through a compilation instead of the
    // direct TraceGrid below; for the other tables the redraw is enough here.
    if (d.modification) {
      Recompiler = true;
      CompileMemo();
      return true;
    }
  }
  MajGridVariab = true;
  TraceGrid();
  return true;
}

void TFValeurs::InsereConstante(int numero) {
  const TConstanteUnivDlg* d = ConstanteUnivDlg();
  // numero counts from 0 in exprConstante; a dialog that does not exist or a number out of range
  // leaves the memo untouched.
  if (!d || numero < 0 || static_cast<size_t>(numero) >= d->exprConstante.size()) return;
  const auto k = static_cast<size_t>(numero);
  // A cursor of its own on the document inserts at the start without moving the user's cursor
  // there.
  QTextCursor debut(Memo->document());
  debut.movePosition(QTextCursor::Start);
  // The hints may be fewer than the expressions: the missing one becomes an empty text, and the
  // constant is still inserted.
  const std::string hint = k < d->hintConstante.size() ? d->hintConstante[k] : std::string();
  // Two lines are added, an apostrophe followed by the hint, then the expression. The default
  // character format keeps them from taking the format of the text they precede.
  debut.insertText("'" + QString::fromStdString(hint) + "\n" + QString::fromStdString(d->exprConstante[k]) + "\n",
                   QTextCharFormat());
  Recompiler = true;
  CompileMemo();
}

// ---------------------------------------------------------------------------------------------------------------

TGrilleTexte TFValeurs::GrilleTexte(QTableView* grille) const {
  auto& c = ctx();
  const auto* m = static_cast<const TmodeleGrille*>(grille->model());
  // the tables show their numbers in the row headings: the text grid has them as its first column
  const bool numeros = grille != GridParamGlb;
  const int colonnes = m->columnCount() + (numeros ? 1 : 0);
  // Two heading rows, name and unit, and one row of values: the whole of the global table.
  int lignes = 3;
  // NbrePoints leaves out the empty entry row, so 10 points give 12 rows: 2 headings and 10 of
  // data.
  if (grille == GridVariab) lignes = ModeleVariab->NbrePoints() + 2;
  else if (grille == GridParam) lignes = c.NbrePages + 2;
  const QString indice = qs(c.grandeurs[cIndice]->nom);
  const bool variab = grille == GridVariab;
  // The cells are read from the model when they are asked for, not now: the model must be up to
  // date and stay alive until the grid has been used.
  return {colonnes, lignes, [m, numeros, variab, indice](int colonne, int ligne) -> QString {
            if (numeros && colonne == 0) {
              if (ligne == 0) return variab ? indice : qs(MsgPage);
              if (ligne == 1) return variab ? QString() : qs(MsgNumero);
              // Points count from 0 and pages from 1: grid row 2, the first of data, shows 0 for
              // the variables and 1 for the pages.
              return QString::number(variab ? ligne - 2 : ligne - 1);
            }
            const int k = colonne - (numeros ? 1 : 0);
            // A heading is "name\nunit": row 0 takes the part before the line break and row 1 the
            // part after it.
            if (ligne < 2)
              return m->headerData(k, Qt::Horizontal, Qt::DisplayRole).toString().section('\n', ligne, ligne);
            return QString::fromStdString(m->TexteCellule(ligne - 2, k));
          }};
}

void TFValeurs::ImprimeBtnClick() {
  auto& c = ctx();
  Occupation occupe(this);
  int y = 0;
  std::string erreur;
  if (!DebutImpression(QPageLayout::Portrait, y, &erreur)) {
    if (!erreur.empty()) AfficheErreur(erreur);  // empty: the PDF file was not chosen
    return;
  }
  // y is the height reached on the page; each printing call receives it and moves it on for the
  // next.
  InitPageImprimante(y);
  const QString date = QDate::currentDate().toString("dd/MM/yyyy");
  ImprimeLigne(date + "  " + QString::fromStdString(c.NomFichierData), y);
  for (const std::string& l : MemoGrandeurs()) ImprimeLigne(QString::fromStdString(l), y);
  if (c.NbrePages > 1 && (c.Const.Nbre > 0 || c.NbreParamNormal() > 0)) {
    // GrilleTexte reads the model, so it is rebuilt first in case the table on screen is behind
    // the document.
    ModeleParam->Reconstruit(incertitudes_);
    ImprimeGrille(GrilleTexte(GridParam), y);
  }
  const Tpage* page = c.pageCouranteP();
  if (!page || c.Variab.Nbre == 0) return;
  // The limit itself is refused: 59 points may be printed, 60 may not.
  if (page->nmes() >= PointsImprimables) {
    AfficheErreur(std::string(MsgGrandTableauInterdit));
  } else if (OuiNon(std::string(MsgImpressionTableauVariables))) {
    MajGridVariab = true;
    TraceGridVariab();
    ImprimeGrille(GrilleTexte(GridVariab), y);
  }
}

void TFValeurs::CopierBtnClick() {
  TcopieRTF copie;
  copie.RazRTF();
  copie.AjouteMemo(MemoGrandeurs());
  TFormDDE::CopieRTF(copie);
}

TgrilleTexte TFValeurs::GrilleVariablesEchange() const { return GrilleEchange(GrilleTexte(GridVariab)); }

void TFValeurs::CopierTableauClick(bool parametres) {
  TcopieRTF copie;
  copie.RazRTF();
  if (parametres) {
    // The table is refreshed before its text is taken, since GrilleTexte reads what the model
    // holds.
    TraceGridParam();
    copie.AjouteGrid(GrilleEchange(GrilleTexte(GridParam)));
    // isVisibleTo asks whether the table would show if its tab were open, so the copy does not
    // depend on the tab in front.
    if (GridParamGlb->isVisibleTo(ParamSheet)) {
      copie.AjouteStringList({""});
      copie.AjouteGrid(GrilleEchange(GrilleTexte(GridParamGlb)));
    }
  } else {
    TraceGridVariab();
    copie.AjouteGrid(GrilleVariablesEchange());
  }
  TFormDDE::CopieRTF(copie);
}
