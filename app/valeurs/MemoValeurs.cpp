// The quantities window's "Expressions" tab: the memo of definitions and its compilation, the value column, and
// the control variable of a simulation.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QCheckBox>
#include <QGroupBox>
#include <cmath>

#include "app/MessagesApp.h"
#include "app/valeurs/Valeurs.h"
#include "app/valeurs/ValeursCommun.h"
#include "base/Reglages.h"
#include "base/Services.h"
#include "calc/Definitions.h"
#include "calc/Recalcul.h"
#include "data/Liaison.h"
#include "data/MessagesData.h"
#include "data/TableGrandeurs.h"
#include "formula/Compilation.h"
#include "platform/TexteQt.h"
#include "text/LectureNombre.h"

using valeurs::Simulation;
using valeurs::ss;

namespace {
// The position in the text's UTF-16 units of the code point at index n.
int PositionUtf16(const QString& texte, int n) {
  int pos = 0;
  // A character stored as a surrogate pair counts once in n but moves pos by two units, so index 1
  // after such a character gives position 2. An index past the end gives the text's size.
  for (int k = 0; k < n && pos < texte.size(); ++k) pos += texte[pos].isHighSurrogate() && pos + 1 < texte.size() ? 2 : 1;
  return std::min(pos + std::max(0, n - static_cast<int>(texte.toUcs4().size())), static_cast<int>(texte.size()));
}
}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// the memo and its compilation

std::vector<std::string> TFValeurs::MemoGrandeurs() const {
  std::vector<std::string> lignes;
  for (const QString& l : Memo->toPlainText().split('\n')) lignes.push_back(ss(l));
  // Splitting an empty text gives one empty string; an empty memo must count as no lines.
  if (lignes.size() == 1 && lignes[0].empty()) lignes.clear();
  return lignes;
}

void TFValeurs::SetMemoGrandeurs(std::vector<std::string> lignes) {
  QStringList l;
  for (const std::string& s : lignes) l << qs(s);
  // MemoChange returns while this flag is up, so text set by the program is not taken for a user's
  // edit that needs compiling.
  majEnCours_ = true;
  Memo->setPlainText(l.join('\n'));
  majEnCours_ = false;
}

bool TFValeurs::PagesIndependantes() const { return PagesIndependantesCB->isChecked(); }
void TFValeurs::SetPagesIndependantes(bool i) { PagesIndependantesCB->setChecked(i); }

void TFValeurs::MemoChange() {
  if (majEnCours_) return;
  auto& c = ctx();
  // Without a current page, or while a file is being read or imported, changes to the memo do not
  // request a compilation.
  if (c.pageCourante == 0 || c.LectureEnCours || c.ImportEnCours) return;
  Recompiler = true;
  ImageMajBtn(false);
  // Starting a running timer restarts it, so the delay runs from the latest change.
  MajTimer->start();
}

void TFValeurs::ImageMajBtn(bool aJour) {
  // The stored flag is the opposite of the argument: true means an update is due.
  imageMaj_ = !aJour;
  MajBtn->setIcon(style()->standardIcon(aJour ? QStyle::SP_DialogApplyButton : QStyle::SP_BrowserReload));
}

void TFValeurs::EffaceMarques() {
  QTextCursor tout(Memo->document());
  tout.select(QTextCursor::Document);
  QTextCharFormat f;
  f.setFontWeight(QFont::Normal);
  f.setFontUnderline(false);
  f.setForeground(palette().text());
  // Merging changes only the three properties set above and leaves the rest of the format alone.
  tout.mergeCharFormat(f);
}

// Takes a zero-based start and a length, both in code points; a negative start becomes 0 and a
// length below 1 becomes 1.
void TFValeurs::SelectionneErreur(int debut, int longueur) {
  const QString texte = Memo->toPlainText();
  int a = PositionUtf16(texte, std::max(0, debut));
  // The end is converted from its own code point index; adding the length to a would fall short
  // when the marked text holds surrogate pairs.
  int b = PositionUtf16(texte, std::max(0, debut) + std::max(1, longueur));
  const int n = static_cast<int>(texte.size());
  a = std::min(a, n);
  b = std::min(std::max(a, b), n);
  // an error found at the end of its line (an expression cut short) marks the line's last character
  if ((b == a || texte.mid(a, b - a) == "\n") && a > 0 && texte[a - 1] != '\n') b = a--;
  QTextCursor c(Memo->document());
  c.setPosition(a);
  c.setPosition(std::max(a, b), QTextCursor::KeepAnchor);
  QTextCharFormat f;
  f.setForeground(Qt::red);
  f.setFontWeight(QFont::Bold);
  f.setFontUnderline(true);
  c.mergeCharFormat(f);
  // Besides the red marking, the faulty text is left selected, so the user can type over it.
  Memo->setTextCursor(c);
}

void TFValeurs::CompileMemo() {
  auto& c = ctx();
  // Refuses to start again while a compilation is running, so RecalculSimulation has to lower this
  // flag before it calls here.
  if (CompilationEnCours || CommandeRefuseePendantCalcul()) return;
  // 1. marks of the last error, alert, what the user was doing
  EffaceMarques();
  c.AlerteCalcul = false;
  const int count0 = c.NbGrandeurs;
  // Read before the window is disabled, because disabling it takes the focus away from the memo.
  const bool wasActive = isActiveWindow() && Memo->hasFocus();
  // 2. busy
  CompilationEnCours = true;
  // With a simulation change still pending, the button keeps showing that an update is due and the
  // timer is started again, since compiling alone does not apply the typed bounds.
  ImageMajBtn(!MajSimulation);
  if (MajSimulation) MajTimer->start();
  else MajTimer->stop();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  setEnabled(false);
  // 3-7. tidy the memo, compile every line, recompute the pages
  std::vector<std::string> lignes = MemoGrandeurs();
  const std::vector<std::string> avant = lignes;
  RangeMemo(lignes);
  TerreurMemo erreur;
  bool predefinie = false;
  const bool ok = CompileLignesMemo(lignes, erreur, predefinie, memoApplique_);
  // The editor is rewritten only when tidying changed something; setting its text resets the
  // cursor and the undo history.
  if (lignes != avant) SetMemoGrandeurs(lignes);
  // lines compiled before a faulty one are applied too; memory short, the quantities are back as they were
  if (ok || c.MessageErreur != MsgMemoireInsuffisante) {
    // Compared with the memo last applied, so compiling an unchanged memo does not mark the file
    // as modified here.
    if (lignes != memoApplique_) c.ModifFichier = true;
    memoApplique_ = lignes;
  }
  AfficheAngle();
  RemplitListeGrandeur();
  // The cursor, the window and the busy flag are restored before any of the messages below can
  // appear.
  QApplication::restoreOverrideCursor();
  MajGridVariab = true;
  setEnabled(true);
  Recompiler = false;
  CompilationEnCours = false;
  bool arret = false;
  if (ok) {
    // 8. success
    ErreurCompile = false;
    hote_.SauvegardeGrandeurs();
    // The SI option is switched off as soon as one quantity reports a unit problem.
    if (reglages().UniteSI) {
      for (int k = 0; k < c.NbGrandeurs; ++k)
        if (c.grandeurs[k]->PbUnite()) {
          reglages().UniteSI = false;
          break;
        }
      AfficheUniteSI();
    }
    RafraichitValeurs();
    if (wasActive) {
      Memo->setFocus();
      Memo->moveCursor(QTextCursor::End);
      Memo->ensureCursorVisible();
    }
    MajTimer->stop();
    ImageMajBtn(true);
    // A missing value is reported before a clash with a predefined name. Either one skips the
    // redraw, the majGrandeur notice and the backup check, although the memo itself has compiled.
    if (VerifParametresExp()) {
      arret = true;
    } else if (Simulation() && predefinie) {
      AfficheErreur(MsgGrandeurPredefinie);
      c.AlerteCalcul = true;
      arret = true;
    } else {
      TraceGrid();
      if (Feuillets->currentWidget() == ExpSheet) Memo->setFocus();
      // Second test for a modified file: the number of quantities can change even when the memo's
      // lines compare equal.
      if (c.NbGrandeurs != count0) c.ModifFichier = true;
      EnvoieMaj(majGrandeur);
      hote_.VerifSauvegarde();
      AfficheSimulationBox();
    }
  } else {
    // 9. failure: the message, then the faulty text marked
    activateWindow();
    // Copied before the calls below, which could write another message to the shared state.
    const std::string message = c.MessageErreur;
    // memory short: the quantities' table told it already
    if (message != MsgMemoireInsuffisante) AfficheErreur(message);
    c.AlerteCalcul = true;
    Feuillets->setCurrentWidget(ExpSheet);
    Memo->setFocus();
    // The compiler's position counts from 1, the selection from 0.
    SelectionneErreur(erreur.position - 1, erreur.longueur);
    ErreurCompile = true;
  }
  // 10.
  if (!arret) Recompiler = false;
  RandomBtnBis->setVisible(ctx().ContientAleatoire);
}

void TFValeurs::RafraichitValeurs() {
  ConstGlbEdit->clear();
  // Hidden first; AfficheValeurLigne shows the column again as soon as one line has a value, so it
  // stays hidden when none has.
  ConstGlbEdit->hide();
  const int n = Memo->document()->blockCount();
  for (int k = 0; k < n; ++k) AfficheValeurLigne(k);
}

void TFValeurs::AfficheValeurLigne(int ligne) {
  const QTextBlock bloc = Memo->document()->findBlockByNumber(ligne);
  if (!bloc.isValid()) return;
  const std::optional<std::string> valeur = ValeurLigne(ss(bloc.text()));
  if (!valeur) return;
  QTextCursor fin(ConstGlbEdit->document());
  fin.movePosition(QTextCursor::End);
  while (ConstGlbEdit->document()->blockCount() < ligne + 1) fin.insertBlock();
  QTextCursor c(ConstGlbEdit->document()->findBlockByNumber(ligne));
  c.select(QTextCursor::BlockUnderCursor);
  // These moves replace the block selection with the text inside the block. The block selection
  // can include the separator before it, and replacing that would join two lines and shift all the
  // values below.
  c.movePosition(QTextCursor::StartOfBlock);
  c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  c.insertText(qs(*valeur));
  ConstGlbEdit->show();
}

// The button itself, or a null sender, forces a compilation; other senders run whatever is
// pending. The simulation comes before the memo because RecalculSimulation also compiles when
// Recompiler is set, whereas CompileMemo does not apply the bounds.
void TFValeurs::MajBtnClick(QObject* sender) {
  if (sender == nullptr || sender == MajBtn) {
    CompileMemo();
  } else if (MajSimulation) {
    RecalculSimulation();
  } else if (Recompiler) {
    CompileMemo();
  } else {
    if (ctx().ContientAleatoire) RandomBtnClick();
    MajTimer->stop();
  }
}

void TFValeurs::WMVexCalcul(int commande) {
  if (commande == 1) CompileMemo();
  else if (commande == 2) RecalculSimulation();
}

void TFValeurs::PosteCalcul(int commande) {
  // Queued, so the caller finishes before the command runs from the event loop; with this as
  // context, the command is dropped if the window is destroyed first.
  QMetaObject::invokeMethod(this, [this, commande] { WMVexCalcul(commande); }, Qt::QueuedConnection);
}

bool TFValeurs::VerifParametresExp() {
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  if (!page) return false;
  for (int n = 0; n < c.ConstExp.Nbre; ++n) {
    const TcodeGrandeur k = c.ConstExp.index[n];
    if (!std::isnan(page->ValeurConst[k])) continue;
    for (int q = 0; q < c.NbGrandeurs; ++q) {
      const Tfonction& f = *c.grandeurs[q]->fonct;
      // A constant without a value matters only if another, calculated quantity depends on it; an
      // unused one stays empty without a message.
      if (q == k || !f.depend.test(k) || f.genreC == g_experimentale || f.genreC == g_texte) continue;
      // For differential and Euler equations the missing constant is reported as an initial value,
      // otherwise as an ordinary one.
      const bool initiale = f.genreC == g_diff1 || f.genreC == g_diff2 || f.genreC == g_euler;
      AfficheErreur(std::string(initiale ? MsgDonnezValeurInitiale : MsgDonnezValeur));
      c.AlerteCalcul = true;
      Feuillets->setCurrentWidget(ParamSheet);
      TraceGridParam();
      GridParam->setFocus();
      return true;
    }
  }
  return false;
}

// Draws new values for the current page only. The visible tab is refreshed at once, and
// MajGridVariab records that the variables table is out of date.
void TFValeurs::RandomBtnClick() {
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  if (!page || CommandeRefuseePendantCalcul()) return;
  RecalculP(*page);
  AffecteVariableP(*page, false);
  MajGridVariab = true;
  if (Feuillets->currentWidget() == ParamSheet) TraceGridParam();
  else if (Feuillets->currentWidget() == VariabSheet) TraceGridVariab();
  else {
    RafraichitValeurs();
    Memo->moveCursor(QTextCursor::End);
    Memo->ensureCursorVisible();
  }
  EnvoieMaj(majValeur);
  MajTimer->stop();
  ImageMajBtn(true);
}

// ---------------------------------------------------------------------------------------------------------------
// control variable of a simulation

TchampsSimulation TFValeurs::ChampsSimulation() const {
  return {ss(MiniEdit->text()), ss(MaxiEdit->text()), ss(NmesEdit->text()), ss(DeltaEdit->text())};
}

void TFValeurs::PrepareSimulationBox() {
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  if (!page || c.NbGrandeurs == 0) return;
  SimulationBox->show();
  NomEdit->setText(qs(c.grandeurs[0]->nom));
  UniteEdit->setText(qs(c.grandeurs[0]->nomUnite()));
  PrepareSimulation(*page);
  // Set after PrepareSimulation, which can turn exponential filling off, so that the box shows the
  // final choice.
  LogBox->setChecked(c.RemplissageExponentiel);
  AfficheSimulationBox();
}

void TFValeurs::AfficheSimulationBox() {
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  if (!Simulation() || !page || c.NbGrandeurs == 0) return;
  const TaffichageSimulation a = AfficheSimulation(*page);
  NmesEdit->setText(qs(a.nmes));
  DeltaEdit->setText(qs(a.delta));
  DeltaLabel->setText(qs(a.nomDelta));
  FreqEchLabel->setText(qs(a.freqEch));
  MiniEdit->setText(qs(a.mini));
  MaxiEdit->setText(qs(a.maxi));
  NbreLabel->setText(qs(c.grandeurs[cNpoints]->nom));
  // Repeated from SimulationChange because this display is also reached without an edit, after
  // preparing the box or compiling.
  DeltaEdit->setEnabled(!LogBox->isChecked());
}

// Only records that the bounds are due and starts the timer; the pages are recalculated later, in
// RecalculSimulation.
void TFValeurs::SimulationChange() {
  MajSimulation = true;
  MajBtn->setEnabled(true);
  ImageMajBtn(false);
  MajTimer->start();
  DeltaEdit->setEnabled(!LogBox->isChecked());
}

bool TFValeurs::ValideSimulation(QLineEdit* edit) {
  Tpage* page = ctx().pageCouranteP();
  if (!page) return false;
  // A null or unknown field stays Aucun: no bound is edited, but a pending count is still applied.
  // NmesSpinClick relies on this.
  TchampSimulation champ = TchampSimulation::Aucun;
  if (edit == MiniEdit) champ = TchampSimulation::Mini;
  else if (edit == MaxiEdit) champ = TchampSimulation::Maxi;
  else if (edit == NmesEdit) champ = TchampSimulation::Nmes;
  else if (edit == DeltaEdit) champ = TchampSimulation::Delta;
  std::string message;
  // The leading :: is required, since the member of the same name hides the free function.
  if (!::ValideSimulation(*page, champ, ChampsSimulation(), MajNmes, message)) {
    MessageStatut(message);
    return false;
  }
  // Writes the accepted values back, so a count of 5 shows as 16 and a moved opposite bound
  // becomes visible.
  AfficheSimulationBox();
  SimulationChange();
  return true;
}

void TFValeurs::NmesSpinClick(bool haut) {
  long long n = ctx().pageCouranteP() ? ctx().pageCouranteP()->nmes() : NmesDefautSimulation;
  try {
    const double v = GetFloat(ss(NmesEdit->text()));
    // The limit of 1e9 keeps the conversion and the doubling in range; an unreadable or larger
    // entry falls back on the page's count.
    if (std::isfinite(v) && std::fabs(v) < 1e9) n = std::llround(std::fabs(v));
  } catch (const EGetFloatError&) {
  }
  n = haut ? n * 2 : n / 2;
  // 256 becomes 512 or 128. Halving 20 gives 10 here, which validation then raises to 16.
  n = std::clamp<long long>(n, 8, MaxLignes);
  // The text must be set first, because ValideSimulation reads the count from the field once
  // MajNmes is up.
  NmesEdit->setText(QString::number(n));
  MajNmes = true;
  SimulationChange();
  ValideSimulation(nullptr);
}

void TFValeurs::NomEditValide() {
  auto& c = ctx();
  if (c.NbGrandeurs == 0) return;
  const std::string nom = ss(NomEdit->text());
  if (nom == c.grandeurs[0]->nom) return;
  if (!NomCorrect(nom, 0)) {
    AfficheErreur(c.MessageErreur);
    NomEdit->setFocus();
    return;
  }
  c.grandeurs[0]->nom = nom;
  // With exponential filling the step is called "Coeff" and does not follow the variable's name.
  if (!c.RemplissageExponentiel) {
    c.grandeurs[cDeltaT]->nom = "\u0394" + nom;
    DeltaLabel->setText(qs(c.grandeurs[cDeltaT]->nom));
  }
  MajGridVariab = true;
  // Runs a waiting update at once. Passing NomEdit rather than the button lets MajBtnClick choose
  // between the simulation and the memo.
  if (MajTimer->isActive()) MajBtnClick(NomEdit);
}

bool TFValeurs::UniteEditValide() {
  auto& c = ctx();
  if (c.NbGrandeurs == 0) return true;
  const std::string unite = ss(UniteEdit->text());
  if (unite == c.grandeurs[0]->nomUnite()) return true;
  Tgrandeur& g = *c.grandeurs[0];
  g.SetNomUnite(unite);
  // An empty text means that the unit is not imposed by the user; UnitePrefixable tests this flag
  // before allowing a prefix.
  g.UniteDonnee = !unite.empty();
  MajGridVariab = true;
  // The degree sign is tested first and wins when both are present; "rad" is matched anywhere in
  // the unit, so "rad/s" also sets the angle mode.
  if (unite.find("\u00B0") != std::string::npos) ChangeAngle(true);
  else if (unite.find("rad") != std::string::npos) ChangeAngle(false);
  if (!g.Correct && !OuiNon(std::string(MsgUniteNonReconnue))) {
    UniteEdit->setFocus();
    return false;
  }
  return true;
}

// Reads the box once, applies the bounds to the current page or to all pages, then recalculates
// exactly those pages, or leaves it to a full compilation when the memo has changed too.
void TFValeurs::RecalculSimulation() {
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  if (!page || CompilationEnCours || CommandeRefuseePendantCalcul()) return;
  CompilationEnCours = true;
  MajTimer->stop();
  ImageMajBtn(true);
  TbornesSimulation b;
  std::string message;
  if (!LitBornesSimulation(*page, ChampsSimulation(), b, message)) {
    // the busy flag goes down whatever happens: a later compilation must not be refused
    CompilationEnCours = false;
    MajNmes = false;
    AfficheErreur(message);
    return;
  }
  std::vector<Tpage*> touchees;
  if (PagesIndependantesCB->isChecked()) {
    AppliqueBornes(*page, b);
    page->Numero = c.pageCourante;
    touchees.push_back(page);
  } else {
    for (int p = 1; p <= c.NbrePages; ++p) {
      AppliqueBornes(*c.pages[p], b);
      c.pages[p]->Numero = p;
      touchees.push_back(c.pages[p].get());
    }
  }
  c.RemplissageExponentiel = LogBox->isChecked();
  // Lowered before CompileMemo, which would otherwise treat the simulation as still pending and
  // start the timer again.
  MajSimulation = false;
  if (Recompiler) {
    // CompileMemo returns at once while this flag is up.
    CompilationEnCours = false;
    CompileMemo();
  } else {
    for (Tpage* p : touchees) {
      RecalculP(*p);
      p->changeAdresse = false;
    }
    // The loop may have ended on another page, so the current page's variables are bound again
    // before the views are told and redrawn.
    AffecteVariableP(*page, false);
    MajGridVariab = true;
    EnvoieMaj(majValeur);
    TraceGrid();
  }
  c.ModifFichier = true;
  CompilationEnCours = false;
  MajNmes = false;
  AfficheSimulationBox();
}

