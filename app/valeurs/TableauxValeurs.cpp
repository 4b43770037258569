// The quantities window's tables "Tableau" and "Paramètres" and the keys of its controls: cells typed and checked,
// rows deleted, the cell edited next.
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <cmath>

#include "app/MessagesApp.h"
#include "app/valeurs/Valeurs.h"
#include "app/valeurs/ValeursCommun.h"
#include "base/Services.h"
#include "calc/Recalcul.h"
#include "data/Liaison.h"
#include "data/MessagesData.h"
#include "data/TableGrandeurs.h"
#include "platform/TexteQt.h"
#include "text/Dossiers.h"
#include "text/LectureNombre.h"
#include "text/Utilitaires.h"

using valeurs::Hint;
using valeurs::Simulation;
using valeurs::ss;

// Opens the editor on the cell that follows the one just entered. It also clears ajoutPoint_ and
// ajoutPage_, set by ValideCelluleVariab and ValideCelluleParam, even when there is no cell to go
// to.
void TFValeurs::ApresRetourGrille(QTableView* grille, int ligne, int colonne, bool ajout) {
  auto* m = static_cast<TmodeleGrille*>(grille->model());
  QModelIndex suivant;
  if (ajout && ligne + 1 < m->rowCount()) {
    // a point or page was added: the next row, from its first column
    suivant = m->index(ligne + 1, grille == GridParam ? colonne : 0);
  } else {
    // The rest of the row first, then the next row up to the same column. With three columns and
    // column 1 just entered, the cells tried are column 2 here, then columns 0 and 1 below; if
    // none is editable, no editor opens.
    for (int c = colonne + 1; c < m->columnCount() && !suivant.isValid(); ++c)
      if (m->Editable(ligne, c)) suivant = m->index(ligne, c);
    for (int c = 0; c <= colonne && !suivant.isValid() && ligne + 1 < m->rowCount(); ++c)
      if (m->Editable(ligne + 1, c)) suivant = m->index(ligne + 1, c);
  }
  ajoutPoint_ = ajoutPage_ = false;
  if (!suivant.isValid()) return;
  grille->setCurrentIndex(suivant);
  grille->edit(suivant);
}

// ---------------------------------------------------------------------------------------------------------------
// keys

bool TFValeurs::event(QEvent* e) {
  if (e->type() == QEvent::StatusTip) {
    // the help texts of the palette and of the buttons, in the window's own status line
    const QString tip = static_cast<QStatusTipEvent*>(e)->tip();
    if (tip.isEmpty()) StatusBar->clearMessage();
    else StatusBar->showMessage(tip);
    return true;
  }
  if (e->type() == QEvent::WindowActivate) AfficheOngletMathPlayer();
  if (e->type() == QEvent::ShortcutOverride) {
    // F2 is "Mise à jour" here while a compilation waits, before the main window's Save
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_F2 && Feuillets->currentWidget() == ExpSheet && MajTimer->isActive()) {
      // Accepting the override makes Qt send F2 as an ordinary key press instead of firing the
      // shortcut. keyPressEvent then handles it, so its condition must stay the same as this one.
      e->accept();
      return true;
    }
  }
  return QWidget::event(e);
}

void TFValeurs::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F2 && Feuillets->currentWidget() == ExpSheet && MajTimer->isActive()) {
    MajBtnClick(this);
    return;
  }
  QWidget::keyPressEvent(e);
}

// Watches the memo, the edit fields and the tables. Returning true swallows the event; returning
// false, or falling through to the base class, leaves it to the widget itself.
bool TFValeurs::eventFilter(QObject* objet, QEvent* e) {
  if (objet == Memo && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const bool pave = k->modifiers() & Qt::KeypadModifier;
    if (pave && k->key() == Qt::Key_Enter) {
      // the keypad's Enter brings the calculations up to date
      MajBtnClick(Memo);
      return true;
    }
    if (pave && (k->key() == Qt::Key_Comma || k->key() == Qt::Key_Period)) {
      Memo->insertPlainText(".");
      return true;
    }
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      // after the new line: the line left behind shows its value when it is a calculation
      QTimer::singleShot(0, this, [this] {
        const int ligne = std::max(0, Memo->textCursor().blockNumber() - 1);
        if (LigneCalculatrice(ss(Memo->document()->findBlockByNumber(ligne).text()))) AfficheValeurLigne(ligne);
      });
    }
    return false;
  }
  auto* edit = qobject_cast<QLineEdit*>(objet);
  const bool champNumerique = edit == MiniEdit || edit == MaxiEdit || edit == NmesEdit || edit == DeltaEdit;
  if (edit && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const bool retour = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (champNumerique) {
      if (retour) {
        // Return is swallowed even when ValideSimulation refuses the field; in that case nothing
        // is compiled.
        if (ValideSimulation(edit)) MajBtnClick(edit);
        return true;
      }
      const QString t = k->text();
      if (t.size() == 1 && t[0].isPrint()) {
        char32_t touche = t[0].unicode();
        // FiltreToucheReel may change the character it is given: 0 means refused, another
        // character is inserted in place of the typed one, and an unchanged one goes on to the
        // field.
        FiltreToucheReel(touche);
        if (touche == 0) return true;
        if (touche != t[0].unicode()) {
          edit->insert(QString(QChar(static_cast<char16_t>(touche))));
          return true;
        }
      }
    } else if (edit == NomEdit) {
      if (retour || k->key() == Qt::Key_Tab) {
        NomEditValide();
        // Return stops here, but Tab is passed on so that the focus still moves to the next
        // widget.
        return retour;
      }
      if (k->key() == Qt::Key_Escape) {
        // Escape gives the field back the name of the first quantity, if there is one.
        if (ctx().NbGrandeurs > 0) NomEdit->setText(qs(ctx().grandeurs[0]->nom));
        return true;
      }
      const QString t = k->text();
      if (t.size() == 1 && t[0].isPrint()) {
        const char32_t touche = t[0].unicode();
        // An empty field takes only a letter, so a name cannot be typed starting with a digit;
        // after that, name characters are let through.
        if (!(NomEdit->text().isEmpty() ? isLettre(touche) : isCaractereNom(touche))) return true;
      }
    }
    return false;
  }
  if (edit && e->type() == QEvent::FocusIn && edit == NmesEdit) {
    bool ok = false;
    // The count on entering the field is compared with the one on leaving it, so passing through
    // without a change starts no compilation. Text that is not a number counts as 0.
    oldNmes = NmesEdit->text().toInt(&ok);
    if (!ok) oldNmes = 0;
  }
  if (edit && e->type() == QEvent::FocusOut) {
    if (edit == MiniEdit || edit == MaxiEdit || edit == DeltaEdit) {
      // The focus is still moving while FocusOut is handled, so it is taken back on the next turn
      // of the event loop. With edit as the context object, the call is dropped if the field is
      // destroyed first.
      if (MajSimulation && !ValideSimulation(edit)) QTimer::singleShot(0, edit, [edit] { edit->setFocus(); });
    } else if (edit == NmesEdit) {
      bool ok = false;
      const int n = NmesEdit->text().toInt(&ok);
      if (ok && n != oldNmes) {
        MajNmes = true;
        MajBtnClick(NmesEdit);
      }
    } else if (edit == UniteEdit) {
      UniteEditValide();
    } else if (edit == NomEdit) {
      NomEditValide();
    }
  }
  auto* grille = qobject_cast<QTableView*>(objet);
  if (grille && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    // With a single cell selected, Delete goes on to the table; from two cells up it removes rows.
    if (k->key() == Qt::Key_Delete && grille == GridVariab && GridVariab->selectionModel()->selectedIndexes().size() > 1) {
      SupprimeLignes();
      return true;
    }
  }
  return QWidget::eventFilter(objet, e);
}

// ---------------------------------------------------------------------------------------------------------------
// tables

void TFValeurs::TraceGrid() {
  // Only the table of the tab in front is refreshed. MajGridVariab stays set while another tab is
  // shown, so the variables table is rebuilt when its turn comes.
  auto& c = ctx();
  RazBtn->setVisible(c.genreAcquisition == 0);
  if (Feuillets->currentWidget() == VariabSheet) TraceGridVariab();
  else if (Feuillets->currentWidget() == ParamSheet) TraceGridParam();
}

void TFValeurs::TraceGridVariab() {
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  // Between setting and restoring the wait cursor there must be no early return, since Qt stacks
  // override cursors and each one needs its restore.
  if (MajGridVariab) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // the empty row of a new point starts empty: the columns keep whatever lies beyond the count
    if (page && DonneesModifiables()) {
      // Rows count from 0, so index nmes is the row after the last point, where a new one is
      // typed. It gets back what SupprimeLignes saved: if 7 points are left after a deletion, the
      // saved values go to index 7. Without saved values it becomes NaN, and its uncertainties are
      // NaN in both cases.
      const int n = page->nmes();
      for (int i = 0; i < c.VariabExp.Nbre; ++i) {
        const TcodeGrandeur k = c.VariabExp.index[i];
        const double garde = i < static_cast<int>(sauveLigne_.size()) ? sauveLigne_[i] : NaN;
        if (page->ValeurVar[k] && static_cast<size_t>(n) < page->ValeurVar[k]->size()) (*page->ValeurVar[k])[n] = garde;
        if (page->IncertVar[k] && static_cast<size_t>(n) < page->IncertVar[k]->size()) (*page->IncertVar[k])[n] = NaN;
      }
    }
    sauveLigne_.clear();
    // Rebuilding the model may lose the current cell, so its row is noted here and clamped
    // afterwards: row 9 in a table now of 8 rows becomes row 7.
    const int ligne = GridVariab->currentIndex().isValid() ? GridVariab->currentIndex().row() : 0;
    ModeleVariab->Reconstruit(incertitudes_);
    // A 10-point font gives 2 * 10 + 3 = 23 pixels, unless the font's real height plus 4 is
    // larger.
    const int hauteur = 2 * QFontInfo(GridVariab->font()).pointSize() + 3;
    GridVariab->verticalHeader()->setDefaultSectionSize(std::max(hauteur, GridVariab->fontMetrics().height() + 4));
    if (ModeleVariab->rowCount() > 0)
      GridVariab->setCurrentIndex(ModeleVariab->index(std::clamp(ligne, 0, ModeleVariab->rowCount() - 1), 0));
    MajGridVariab = false;
    QApplication::restoreOverrideCursor();
  }
  DelLinesBtn->setVisible(true);
  DeleteVarBtn->setVisible(c.VariabExp.Nbre > 0);
  TriBtn->setVisible(page && page->Experimentale);
  DeltaBtn->setVisible(page && page->Experimentale);
  RazBtn->setVisible(c.genreAcquisition == 0);
}

void TFValeurs::TraceGridParam() {
  ModeleParam->Reconstruit(incertitudes_);
  ModeleParamGlb->Reconstruit(incertitudes_);
  GridParam->setVisible(ModeleParam->columnCount() > 0);
  GridParamGlb->setVisible(ModeleParamGlb->columnCount() > 0);
  // Just enough height for the header, one row and the horizontal scroll bar:
  // ValideCelluleParamGlb accepts row 0 only.
  const int hauteur = GridParamGlb->horizontalHeader()->sizeHint().height() + GridParamGlb->verticalHeader()->defaultSectionSize() +
                      GridParamGlb->horizontalScrollBar()->sizeHint().height() + 4;
  GridParamGlb->setFixedHeight(hauteur);
  DeltaParamBtn->setVisible(!Simulation());
  TriPageBtn->setVisible(ctx().NbrePages > 2);
  DeleteParamBtn->setVisible(ctx().ConstExp.Nbre > 0);
}

void TFValeurs::DeltaBtnClick(bool incertitudes) {
  if (incertitudes_ == incertitudes) return;
  incertitudes_ = incertitudes;
  for (QToolButton* b : {DeltaBtn, DeltaParamBtn}) {
    // setChecked emits toggled, so signals are blocked while both buttons are brought to the same
    // state.
    const QSignalBlocker bloque(b);
    b->setChecked(incertitudes);
  }
  // The uncertainty columns come or go, so the variables table must be rebuilt even if the
  // parameters are the tab in front. TraceGridParam needs no flag, as it rebuilds its models on
  // every call.
  MajGridVariab = true;
  TraceGrid();
}

// Checks and stores a cell of the variables table, then recalculates its row. A row equal to nmes
// is the entry row: its values are stored beyond the count and become a point once complete. False
// means that the entry was refused.
bool TFValeurs::ValideCelluleVariab(int ligne, int colonne, const QString& texte) {
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  const TcolonneGrille* col = ModeleVariab->Colonne(colonne);
  if (!page || !col || !ModeleVariab->Editable(ligne, colonne) || CommandeRefuseePendantCalcul()) return false;
  Tgrandeur& g = *c.grandeurs[col->code];
  const int nmes = page->nmes();
  const std::string t = ss(texte);
  if (g.fonct->genreC == g_texte) {
    page->setTexteVar(col->code, ligne, t);
    c.ModifFichier = true;
    ModeleVariab->LigneChangee(ligne, colonne);
    EnvoieMaj(majValeur);
    return true;
  }
  // an uncertainty column not made yet has the rows of the values
  TVecteur* colonneValeurs = col->incertitude && page->IncertVar[col->code] ? page->IncertVar[col->code].get()
                                                                           : page->ValeurVar[col->code].get();
  if (!colonneValeurs || static_cast<size_t>(ligne) >= colonneValeurs->size()) return false;
  if (ligne >= MaxLignes) {
    // a row past the last one the page can hold
    AfficheErreur(std::string(MsgMaxPoints));
    return false;
  }
  // An empty text stays NaN, which is how a missing value is stored.
  double valeur = NaN;
  if (!t.empty()) {
    try {
      valeur = col->incertitude || Simulation() ? GetFloat(t) : GetFloatFormat(t, g.FormatU);
    } catch (const EGetFloatError& e) {
      // the editor keeps the text and the focus (Return) or closes and gives it back to the table
      MessageStatut(e.what());
      return false;
    }
    // The cell shows the value multiplied by CoeffAff, so the typed number is divided by it: with
    // a factor of 1000, 250 is stored as 0.25.
    valeur /= g.CoeffAff;
  }
  // the first uncertainty typed makes the column; a missing one is there already
  if (col->incertitude && !page->IncertVar[col->code] && !std::isnan(valeur) && !page->IncertEcrite(col->code)) {
    AfficheErreur(MsgMemoireInsuffisante);
    return false;
  }
  // Until now the pointer may have been the values column, used for the row check. It must be read
  // again here, or the uncertainty would overwrite the value. It is null when an empty text was
  // typed and no column exists.
  if (col->incertitude) colonneValeurs = page->IncertVar[col->code].get();
  if (colonneValeurs) (*colonneValeurs)[ligne] = valeur;
  // The text of the first variable is kept as typed, because ResolutionTexte works from the
  // written form and not from the number.
  if (!col->incertitude && col->code == (c.VariabExp.Nbre > 0 ? c.VariabExp.index[0] : -1)) dernierTexteTape_ = t;
  bool ajout = false;
  // The entry row becomes a point only when each experimental variable has a value in it. With t
  // and u and 5 points, typing t in row 5 leaves the count at 5; typing u then makes it 6.
  if (ligne == nmes && !col->incertitude && !std::isnan(valeur)) {
    bool complet = true;
    for (int i = 0; i < c.VariabExp.Nbre && complet; ++i) {
      const auto& v = page->ValeurVar[c.VariabExp.index[i]];
      complet = v && static_cast<size_t>(ligne) < v->size() && !std::isnan((*v)[ligne]);
    }
    if (complet && !page->SetNmes(nmes + 1)) {
      // no memory to grow the page: the value typed goes, the page stays as it was
      (*colonneValeurs)[ligne] = NaN;
      AfficheErreur(MsgMemoireInsuffisante);
      ModeleVariab->LigneChangee(ligne, colonne);
      return false;
    } else if (complet) {
      ajout = true;
      c.ModifFichier = true;
      hote_.SauvegardePoints(page->nmes());
      ModeleVariab->PointAjoute();
      // the next row starts empty, or with the value the typed steps announce
      for (int i = 0; i < c.VariabExp.Nbre; ++i) {
        const auto& v = page->ValeurVar[c.VariabExp.index[i]];
        if (v && static_cast<size_t>(page->nmes()) < v->size()) (*v)[page->nmes()] = NaN;
      }
      if (c.genreAcquisition == 0 && dossiers().IncrementAuto && page->nmes() > 2 && c.VariabExp.Nbre > 0) {
        Tgrandeur& premiere = *c.grandeurs[c.VariabExp.index[0]];
        TVecteur& v = *page->ValeurVar[c.VariabExp.index[0]];
        // When nothing was typed in the first column, the last value as displayed gives the
        // resolution instead.
        const std::string dernier = dernierTexteTape_.empty() ? premiere.formatNombre(v[page->nmes() - 1]) : dernierTexteTape_;
        if (auto suivante = ValeurSuivante(v.data(), page->nmes(), ResolutionTexte(dernier))) {
          try {
            // Going through the display format and back stores the announced value with the digits
            // the user will see. If the text cannot be read, the cell keeps its NaN.
            v[page->nmes()] = GetFloatFormat(premiere.formatNombre(*suivante), premiere.FormatU);
          } catch (const EGetFloatError&) {
          }
        }
      }
    }
  }
  AffecteVariableP(*page, false);
  // The entry row is not a point yet, so it is neither calculated nor, further down, enough to
  // mark the file as modified.
  if (ligne < page->nmes()) CalculLigne(*page, ligne);
  ModeleVariab->LigneChangee(ligne, colonne);
  if (ajout) ModeleVariab->LigneChangee(page->nmes());
  ajoutPoint_ = ajout;
  if (ligne < page->nmes()) c.ModifFichier = true;
  // An added point is announced as majSupprPoints, the message that SupprimeLignes and RazPage
  // also send when the number of points changes.
  EnvoieMaj(col->incertitude ? majIncertitude : ajout ? majSupprPoints : majValeur);
  return true;
}

// Checks and stores a parameter of one page. Pages count from 1 and rows from 0, so row 2 is page
// 3. In a simulation the row after the last page creates a page.
bool TFValeurs::ValideCelluleParam(int ligne, int colonne, const QString& texte) {
  auto& c = ctx();
  const TcolonneGrille* col = ModeleParam->Colonne(colonne);
  if (!col || !col->editable || CommandeRefuseePendantCalcul()) return false;
  bool pageAjoutee = false;
  if (ligne >= c.NbrePages) {
    if (!Simulation() || ligne != c.NbrePages) return false;
    // The limit is tested before AjoutePage, so nothing is added beyond it. After success
    // NbrePages counts the new page: with 3 pages, typing in row 3 makes page 4, which is
    // pages[ligne + 1] below.
    if (c.NbrePages >= MaxPages || !AjoutePage()) {
      MessageStatut(std::string(MsgMaxPages));
      return false;
    }
    // the new page is page 1 again, ready for another value of the constant
    Tpage& p1 = *c.pages[1];
    Tpage& nouvelle = *c.pages[c.NbrePages];
    nouvelle.SetNmes(p1.nmes());
    nouvelle.miniSimulation = p1.miniSimulation;
    nouvelle.maxiSimulation = p1.maxiSimulation;
    if (c.NbGrandeurs > 0 && p1.ValeurVar[0] && nouvelle.ValeurVar[0]) *nouvelle.ValeurVar[0] = *p1.ValeurVar[0];
    // NaN marks the constants as still to be typed, and the page is not calculated until they all
    // have a value.
    for (int n = 0; n < c.ConstExp.Nbre; ++n) nouvelle.ValeurConst[c.ConstExp.index[n]] = NaN;
    pageAjoutee = true;
  }
  Tpage& page = *c.pages[ligne + 1];
  Tgrandeur& g = *c.grandeurs[col->code];
  const std::string t = ss(texte);
  if (g.fonct->genreC == g_texte) {
    page.TexteConst[col->code] = t;
    // 0 and not NaN, so that a text parameter does not count as missing in the test on the
    // constants.
    page.ValeurConst[col->code] = 0;
  } else {
    double& cible = col->incertitude ? page.IncertConst[col->code] : page.ValeurConst[col->code];
    // Read before the assignment, to tell a gap being filled from a value being corrected.
    const bool manquait = std::isnan(cible);
    if (t.empty()) {
      cible = NaN;
    } else {
      try {
        // If the text cannot be read, the exception comes before the assignment and the old value
        // stays.
        cible = GetFloatFormat(t, g.FormatU) / g.CoeffAff;
      } catch (const EGetFloatError& e) {
        MessageStatut(e.what());
        if (pageAjoutee) TraceGridParam();
        return false;
      }
    }
    bool manque = false;
    for (int n = 0; n < c.ConstExp.Nbre; ++n) manque = manque || std::isnan(page.ValeurConst[c.ConstExp.index[n]]);
    // Filling the page's last gap compiles the whole memo when AlerteCalcul is set; otherwise a
    // complete page is recalculated alone. With two constants missing, the first one typed does
    // neither, the second one does.
    if (!col->incertitude && manquait && !std::isnan(cible) && !manque && c.AlerteCalcul) {
      CompileMemo();
    } else if (!manque) {
      RecalculP(page);
      // The edited page need not be the current one, so the variables are set again from the
      // current page after the calculation.
      if (Tpage* p = c.pageCouranteP()) AffecteVariableP(*p, false);
    }
  }
  c.ModifFichier = true;
  if (pageAjoutee) TraceGridParam();
  else ModeleParam->LigneChangee(ligne);
  ajoutPage_ = pageAjoutee;
  EnvoieMaj(pageAjoutee ? majPages : majValeurParam);
  return true;
}

// Takes the uncertainty of a global parameter, the only kind of column accepted here. Unlike in
// the other tables, the number is stored without dividing by CoeffAff.
bool TFValeurs::ValideCelluleParamGlb(int ligne, int colonne, const QString& texte) {
  auto& c = ctx();
  const TcolonneGrille* col = ModeleParamGlb->Colonne(colonne);
  if (ligne != 0 || !col || !col->editable || !col->incertitude || CommandeRefuseePendantCalcul()) return false;
  Tgrandeur& g = *c.grandeurs[col->code];
  try {
    g.IncertCourante = GetFloat(ss(texte));
  } catch (const EGetFloatError& e) {
    MessageStatut(e.what());
    return false;
  }
  // The variables table may show uncertainties that depend on this one, so it is marked for
  // rebuilding the next time it is drawn.
  MajGridVariab = true;
  RecalculIncertitudes(col->code);
  c.ModifFichier = true;
  EnvoieMaj(majIncertitude);
  return true;
}

void TFValeurs::SupprimeLignes() {
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  if (!page || CommandeRefuseePendantCalcul()) return;
  // The deletion covers one block from the highest to the lowest selected row: cells selected in
  // rows 2 and 5 remove rows 2 to 5. Without a selection the current row is taken.
  int haut = -1, bas = -1;
  for (const QModelIndex& i : GridVariab->selectionModel()->selectedIndexes()) {
    haut = haut < 0 ? i.row() : std::min(haut, i.row());
    bas = std::max(bas, i.row());
  }
  if (haut < 0 && GridVariab->currentIndex().isValid()) haut = bas = GridVariab->currentIndex().row();
  // The entry row is not a point and is left out. If it is the only one selected, haut exceeds bas
  // and nothing is asked or deleted.
  bas = std::min(bas, page->nmes() - 1);
  if (haut < 0 || haut > bas) return;
  if (!OuiNon(std::string(MsgSuppressionDonnees))) return;
  // a keyboard document keeps what was typed in the empty row
  if (c.genreAcquisition == 0) {
    // The save must come before the deletion, while nmes() still gives the old place of the entry
    // row. TraceGridVariab puts the values back at the new place and empties sauveLigne_.
    sauveLigne_.clear();
    for (int i = 0; i < c.VariabExp.Nbre; ++i) {
      const auto& v = page->ValeurVar[c.VariabExp.index[i]];
      sauveLigne_.push_back(v && static_cast<size_t>(page->nmes()) < v->size() ? (*v)[page->nmes()] : NaN);
    }
  }
  page->SupprimeLignes(haut, bas);
  EnvoieMaj(majSupprPoints);
  MajGridVariab = true;
  TraceGridVariab();
  c.ModifFichier = true;
}

void TFValeurs::RazPage() {
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  if (!page || CommandeRefuseePendantCalcul() || !OuiNon(std::string(MsgEffacementPage))) return;
  // Only the count goes to 0 here. The rebuild below then empties row 0, now the entry row, if the
  // data can be modified.
  page->SetNmes(0);
  AffecteVariableP(*page, false);
  EnvoieMaj(majSupprPoints);
  MajGridVariab = true;
  TraceGridVariab();
  c.ModifFichier = true;
}

