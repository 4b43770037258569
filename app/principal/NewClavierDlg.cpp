/*
 * Lets the user describe a new document by hand: up to four variables with units and bounds, two
 * parameters and a comment. Each showing goes through FormActivate, which reloads the options but
 * leaves the tables as they were. OK asks VerifSauve, resets the document's state, then hands the
 * rows one by one to PrendLigne, variables before parameters, and closes only if all are accepted.
 * The rows share compteurMonde_, uniteLigne_ and mondeLigne_, which OKBtnClick must reset before
 * the first row.
 */
#include "app/principal/NewClavierDlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/MessagesApp.h"
#include "app/principal/MessagesCommandes.h"
#include "app/pages/MessagesPagesDlg.h"
#include "app/options/OptionsProgramme.h"
#include "base/Reglages.h"
#include "base/Services.h"
#include "data/TableGrandeurs.h"
#include "formula/Compilation.h"
#include "formula/MessagesFormule.h"
#include "model/GrapheVex.h"
#include "text/Dossiers.h"
#include "text/LectureNombre.h"
#include "platform/Dialogues.h"
#include "platform/TexteQt.h"

namespace {

// The cell editor ends on Return by moving on, as Return does outside the editor.
class TdelegueRetour : public QStyledItemDelegate {
public:
  TdelegueRetour(QObject* parent, std::function<void()> avance)
      : QStyledItemDelegate(parent), avance_(std::move(avance)) {}
  // The text is committed before the editor closes, and only then does avance_ change the current
  // cell. Returning true keeps the base delegate from handling the same key a second time.
  bool eventFilter(QObject* objet, QEvent* e) override {
    auto* editeur = qobject_cast<QWidget*>(objet);
    if (editeur && e->type() == QEvent::KeyPress) {
      const int t = static_cast<QKeyEvent*>(e)->key();
      if (t == Qt::Key_Return || t == Qt::Key_Enter) {
        emit commitData(editeur);
        emit closeEditor(editeur, QAbstractItemDelegate::NoHint);
        avance_();
        return true;
      }
    }
    return QStyledItemDelegate::eventFilter(objet, e);
  }

private:
  std::function<void()> avance_;
};

// Builds a table with a fixed size that shows all its rows and columns, which is why both scroll
// bars can be off. The number of widths should match the number of titles.
QTableWidget* Grille(QWidget* parent, const char* nom, int lignes, std::initializer_list<std::string_view> titres,
                     std::initializer_list<int> largeurs) {
  auto* g = new QTableWidget(lignes, static_cast<int>(titres.size()), parent);
  g->setObjectName(nom);
  QStringList entetes;
  for (std::string_view t : titres) entetes << qs(t);
  g->setHorizontalHeaderLabels(entetes);
  int c = 0, total = 0;
  for (int l : largeurs) {
    g->setColumnWidth(c++, l);
    total += l;
  }
  // Each cell gets an item at once, so the constructor can call item(r, 3)->setText without
  // testing for null.
  for (int r = 0; r < lignes; ++r)
    for (int k = 0; k < g->columnCount(); ++k) g->setItem(r, k, new QTableWidgetItem);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                     QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  const int hauteur = g->horizontalHeader()->sizeHint().height() + lignes * g->verticalHeader()->defaultSectionSize();
  g->setFixedSize(total + g->verticalHeader()->sizeHint().width() + 2 * g->frameWidth(), hauteur + 2 * g->frameWidth());
  return g;
}

// Removes spaces and control characters anywhere in the name, so " U 1" gives "U1". The unsigned
// char matters: as negative values, the bytes of accented letters would pass the test and be
// erased.
std::string SansBlancs(std::string t) {
  std::erase_if(t, [](unsigned char c) { return c <= ' '; });
  return t;
}
}  // namespace

TNewClavierDlg::TNewClavierDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("NewClavierDlg");
  setWindowTitle(qs(MsgTitreClavier));
  auto* l = new QVBoxLayout(this);

  auto* variables = new QGroupBox(qs(MsgVariablesExperimentales), this);
  auto* lv = new QVBoxLayout(variables);
  GridVariab = Grille(variables, "GridVariab", 4, {MsgSymbole, MsgUniteColonne, MsgColonneSignification, MsgMinimum, MsgMaximum},
                      {60, 60, 150, 100, 100});
  for (int r = 0; r < 4; ++r) GridVariab->item(r, 3)->setText("0");
  lv->addWidget(GridVariab);
  for (std::string_view t : {MsgPremiereVariable, MsgAutresVariables}) lv->addWidget(new QLabel(qs(t), variables));
  l->addWidget(variables);

  auto* milieu = new QHBoxLayout;
  auto* parametres = new QGroupBox(qs(MsgParametresExperimentaux), this);
  auto* lp = new QVBoxLayout(parametres);
  GridConst = Grille(parametres, "GridConst", 2, {MsgSymbole, MsgUniteColonne, MsgColonneSignification}, {60, 60, 150});
  lp->addWidget(GridConst);
  lp->addStretch(1);
  milieu->addWidget(parametres);
  auto* options = new QVBoxLayout;
  IncrementAutoCB = new QCheckBox(qs(MsgIncrementationAuto), this);
  IncrementAutoCB->setObjectName("IncrementAutoCB");
  TriCB = new QCheckBox(qs(MsgTriAutomatique), this);
  TriCB->setObjectName("TriCB");
  TriCB->setChecked(true);
  options->addWidget(IncrementAutoCB);
  options->addWidget(TriCB);
  auto* si = new QLabel(qs(MsgEssayezSI), this);
  si->setWordWrap(true);
  options->addWidget(si);
  options->addStretch(1);
  milieu->addLayout(options, 1);
  l->addLayout(milieu);

  auto* commentaire = new QGroupBox(qs(MsgCommentaireClavier), this);
  auto* lc = new QVBoxLayout(commentaire);
  MemoClavier = new QPlainTextEdit(commentaire);
  MemoClavier->setObjectName("MemoClavier");
  MemoClavier->setFixedHeight(MemoClavier->fontMetrics().lineSpacing() * 3 + 12);
  lc->addWidget(MemoClavier);
  l->addWidget(commentaire);

  const TboutonsDialogue boutons = RangeeBoutons(*this, *l, {MsgBtnOK, MsgBtnAbandon});
  OKBtn = boutons.ok;
  CancelBtn = boutons.abandon;
  // Return moves on in the tables: no default button
  OKBtn->setDefault(false);
  OKBtn->setAutoDefault(false);
  CancelBtn->setAutoDefault(false);

  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  // Written as soon as the box changes, so it holds even if the dialog is abandoned. The sorting
  // choice, by contrast, waits for OK.
  connect(IncrementAutoCB, &QCheckBox::toggled, this, [](bool b) { dossiers().IncrementAuto = b; });
  for (QTableWidget* g : {GridVariab, GridConst}) {
    g->installEventFilter(this);
    g->setItemDelegate(new TdelegueRetour(g, [this, g] { Avance(g); }));
  }
}

std::string TNewClavierDlg::Cellule(const QTableWidget* grille, int ligne, int colonne) {
  const QTableWidgetItem* i = grille->item(ligne, colonne);
  return i ? i->text().toStdString() : std::string();
}

void TNewClavierDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FormActivate();
}

void TNewClavierDlg::FormActivate() {
  GridVariab->setCurrentCell(0, 0);
  GridConst->setCurrentCell(0, 0);
  TriCB->setChecked(!optionsProgramme().DataTrie);
  {
    // Showing the stored value is not a choice by the user, so the toggled handler is kept quiet.
    const QSignalBlocker b(IncrementAutoCB);
    IncrementAutoCB->setChecked(dossiers().IncrementAuto);
  }
  MemoClavier->clear();
  GridVariab->setFocus();
}

// Handles Return when the table itself has the focus; while a cell is being edited, TdelegueRetour
// does it. Both end in Avance.
bool TNewClavierDlg::eventFilter(QObject* objet, QEvent* e) {
  auto* grille = qobject_cast<QTableWidget*>(objet);
  if (grille && e->type() == QEvent::KeyPress) {
    const int t = static_cast<QKeyEvent*>(e)->key();
    if (t == Qt::Key_Return || t == Qt::Key_Enter) {
      Avance(grille);
      return true;
    }
  }
  return QDialog::eventFilter(objet, e);
}

// Goes right, then to the start of the next row: in the table of variables (0, 4) leads to (1, 0),
// and the last cell (3, 4) stays current. With no current cell, Qt gives -1, which is taken as 0.
void TNewClavierDlg::Avance(QTableWidget* grille) {
  const int r = std::max(grille->currentRow(), 0), c = std::max(grille->currentColumn(), 0);
  if (c < grille->columnCount() - 1) grille->setCurrentCell(r, c + 1);
  else if (r < grille->rowCount() - 1) grille->setCurrentCell(r + 1, 0);
}

void TNewClavierDlg::Refuse(QTableWidget* grille, int ligne, int colonne) {
  grille->setCurrentCell(ligne, colonne);
  grille->setFocus();
}

// Turns one table row into a quantity of the document, and for a variable also sets up its place
// on the graph. An empty name skips the row and counts as success. False means that the data were
// cleared and the faulty cell selected, so the caller must stop there.
bool TNewClavierDlg::PrendLigne(bool variable, int ligne) {
  auto& c = ctx();
  QTableWidget* grille = variable ? GridVariab : GridConst;
  const std::string nom = SansBlancs(Cellule(grille, ligne, 0));
  if (nom.empty()) return true;
  // a quantity of the document is found again; a name of the program's own (the row index "i") is refused
  TcodeGrandeur code = IndexNomGrandeur(nom);
  const bool reserve = code != grandeurInconnue && code >= c.NbGrandeurs;
  if (reserve) c.MessageErreur = MsgNomExistant;
  if (reserve || !NomCorrect(nom, code)) {
    // what the earlier rows made goes with the refusal: OK can be pressed again
    RazDonnees();
    AfficheErreur(c.MessageErreur);
    Refuse(grille, ligne, 0);
    return false;
  }
  const std::string unite = Cellule(grille, ligne, 1);
  Tunite essai;
  essai.SetNomUnite(unite);
  if (unite.find("°") != std::string::npos) reglages().AngleEnDegre = true;
  if (unite.find("rad") != std::string::npos) reglages().AngleEnDegre = false;
  // An unknown unit is not an error in itself: the user may keep it by answering yes.
  if (!essai.Correct && !OuiNon(std::string(MsgUniteNonReconnue))) {
    Refuse(grille, ligne, 1);
    RazDonnees();
    return false;
  }
  if (code == grandeurInconnue) code = AjouteGrandeurExp(nom, variable ? Variable : Constante);
  if (code == grandeurInconnue) {
    RazDonnees();
    AfficheErreur(c.MessageErreur);
    Refuse(grille, ligne, 0);
    return false;
  }
  Tgrandeur& g = *c.grandeurs[code];
  g.fonct->expression = Cellule(grille, ligne, 2);
  if (variable && Graphe1) {
    TgrapheVex& graphe = Graphe1();
    // Each new unit among the ordinates takes the next world. With s, V, V, A in rows 0 to 3, the
    // worlds are 0, 1, 1, 2 and the counter ends at 3. The search starts at row 1, so an ordinate
    // does not share the abscissa's world through it.
    int monde = compteurMonde_;
    // an ordinate with exactly the unit of an earlier one shares its world
    for (int r = 1; r < ligne; ++r)
      if (mondeLigne_[r] > 0 && uniteLigne_[r] == unite) monde = mondeLigne_[r];
    Tmonde& m = graphe.monde[static_cast<size_t>(monde)];
    m.Graduation = gLin;
    try {
      m.SetMinMaxDefaut(GetFloat(Cellule(grille, ligne, 3)), GetFloat(Cellule(grille, ligne, 4)));
    } catch (const EGetFloatError&) {
      // A bound that can't be read turns the flag off only for the abscissa or the first ordinate;
      // later rows leave it alone.
      if (ligne <= 1) grapheMinMax = false;
    }
    if (ligne == 0) {
      for (int k = 1; k <= 4; ++k) graphe.coordonnee[static_cast<size_t>(k)].nomX = nom;
    } else {
      TCoordonnee& o = graphe.coordonnee[static_cast<size_t>(ligne)];
      o.nomY = nom;
      o.iMondeC = monde;
      uniteLigne_[ligne] = unite;
      mondeLigne_[ligne] = monde;
    }
    // Only a row that took a new world moves the counter; one that shares a world must not use up
    // another.
    if (monde == compteurMonde_) ++compteurMonde_;
    m.Axe = &g;
  }
  g.SetNomUnite(unite);
  g.UniteDonnee = !unite.empty();
  if (unite == "°") reglages().AngleEnDegre = true;
  else if (unite == "rad") reglages().AngleEnDegre = false;
  return true;
}

void TNewClavierDlg::OKBtnClick() {
  auto& c = ctx();
  if (VerifSauve && !VerifSauve()) {
    reject();
    return;
  }
  // Set before the rows are read, because PrendLigne can only turn it off.
  grapheMinMax = true;
  // the choice of sorting is the document's and is remembered for the next document
  optionsProgramme().DataTrie = !TriCB->isChecked();
  c.DonneesDejaTriees = optionsProgramme().DataTrie;
  c.NomFichierData.clear();
  c.genreAcquisition = 0;
  compteurMonde_ = 0;
  // OK may be pressed again after a refusal, and units left from the earlier attempt would make
  // rows share the wrong world.
  for (int r = 0; r < 4; ++r) {
    uniteLigne_[r].clear();
    mondeLigne_[r] = 0;
  }
  for (int r = 0; r < GridVariab->rowCount(); ++r)
    if (!PrendLigne(true, r)) return;
  for (int r = 0; r < GridConst->rowCount(); ++r)
    if (!PrendLigne(false, r)) return;
  if (AjouteLigneMemo)
    for (const QString& ligne : MemoClavier->toPlainText().split('\n'))
      if (!ligne.trimmed().isEmpty()) {
        std::string commentaire = ligne.toStdString();
        // The apostrophe marks the line as a comment: "Pendule" is passed on as "'Pendule". Blank
        // lines are dropped.
        commentaire.insert(commentaire.begin(), '\'');
        AjouteLigneMemo(commentaire);
      }
  accept();
}
