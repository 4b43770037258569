/*
 * Edits a text annotation through controls that hold its values until OK. The order is
 * construction, Charge, then Applique, which done calls on acceptance. Charge derives
 * NotSousDessin from the drawing's Identification, and that flag decides which controls appear and
 * whether Applique writes the text and its colour. The two free functions build the list of names
 * a position can be bound to and select one of them; the line dialog uses them too.
 */
#include "ui/TexteDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "data/Contexte.h"
#include "data/TableGrandeurs.h"
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"
#include "platform/BoiteCouleur.h"
#include "platform/TexteQt.h"
#include "ui/TextesDialogues.h"

namespace {
}  // namespace

// Row 0 is the fallback for an empty name, for a name not found (findText gives -1) and for a
// constant spelled like the first row's own label. The list must therefore be filled before the
// call. The match is exact, so case counts.
void SelectionneNom(QComboBox* c, const std::string& nom) {
  const int i = nom.empty() ? -1 : c->findText(qs(nom), Qt::MatchExactly);
  c->setCurrentIndex(i > 0 ? i : 0);
}

QStringList NomsConstantes() {
  auto& c = ctx();
  QStringList noms;
  // Entries for which grandeur gives null are skipped, so a row number in the combo box is not an
  // index into these lists. That is why bindings are kept by name.
  for (const TlisteIndex* l : {&c.Const, &c.ConstGlb})
    for (int k = 0; k < l->Nbre; ++k)
      if (const Tgrandeur* g = grandeur(l->index[k])) noms << qs(g->nom);
  // Parameters are numbered from 1, and the count is capped at MaxParam. The counters are indexed
  // relative to ParamGlb, whose own count is thus at entry 0.
  for (TgenreGrandeur genre : {ParamNormal, ParamGlb})
    for (int k = 1; k <= std::min(c.NbreParam[genre - ParamGlb], MaxParam); ++k)
      if (const Tgrandeur* g = Parametre(genre, k)) noms << qs(g->nom);
  return noms;
}

TLectureTexteDlg::TLectureTexteDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(TxtTitreTexte);
  onglets = new QTabWidget(this);
  TexteTab = new QWidget;
  auto* lt = new QVBoxLayout(TexteTab);
  Edit = new QPlainTextEdit;
  lt->addWidget(Edit, 3);
  auto* syntaxe = new QGroupBox(TxtSyntaxe);
  auto* ls = new QVBoxLayout(syntaxe);
  Memo = new QPlainTextEdit;
  Memo->setReadOnly(true);
  for (const char* l : TxtSyntaxeLignes) Memo->appendPlainText(QString::fromUtf8(l));
  // Room for about six lines plus 12 pixels for the borders: a line spacing of 15 gives 102
  // pixels. Longer help scrolls.
  Memo->setFixedHeight(Memo->fontMetrics().lineSpacing() * 6 + 12);
  ls->addWidget(Memo);
  lt->addWidget(syntaxe);

  OptionsTab = new QWidget;
  auto* lo = new QHBoxLayout(OptionsTab);
  auto* gauche = new QVBoxLayout;
  CadreCB = new QCheckBox(TxtCadre);
  VerticalCB = new QCheckBox(TxtVertical);
  LigneRappelCB = new QCheckBox(TxtLigneRappel);
  gauche->addWidget(CadreCB);
  gauche->addWidget(VerticalCB);
  gauche->addWidget(LigneRappelCB);
  MotifRG = new QGroupBox(TxtMotif);
  auto* lm = new QVBoxLayout(MotifRG);
  for (int i = 0; i < 6; ++i) {
    motifs[i] = new QRadioButton(QString::fromUtf8(TxtMotifs[i]));
    lm->addWidget(motifs[i]);
  }
  gauche->addWidget(MotifRG);
  gauche->addStretch();
  lo->addLayout(gauche);

  auto* droite = new QVBoxLayout;
  auto* forme = new QFormLayout;
  CouleurLabel = new QLabel(TxtCouleurTexte);
  CouleurCombo = new TBoiteCouleur;
  forme->addRow(CouleurLabel, CouleurCombo);
  SpinEditHauteur = new QSpinBox;
  SpinEditHauteur->setRange(1, 100);
  forme->addRow(new QLabel(QString::fromUtf8(TxtTailleTexte)), SpinEditHauteur);
  OpaqueCB = new QCheckBox(TxtFondOpaque);
  OpaqueColorBox = new TBoiteCouleur;
  forme->addRow(OpaqueCB, OpaqueColorBox);
  droite->addLayout(forme);
  TitreRG = new QGroupBox(QString::fromUtf8(TxtPositionTexte));
  auto* lti = new QVBoxLayout(TitreRG);
  physiquesRB = new QRadioButton(QString::fromUtf8(TxtCoordPhysiques));
  ecranRB = new QRadioButton(QString::fromUtf8(TxtCoordEcran));
  lti->addWidget(physiquesRB);
  lti->addWidget(ecranRB);
  droite->addWidget(TitreRG);
  auto* position = new QGroupBox(TxtPositionMotif);
  auto* lp = new QFormLayout(position);
  Xcb = new QComboBox;
  Ycb = new QComboBox;
  lp->addRow("X", Xcb);
  lp->addRow("Y", Ycb);
  droite->addWidget(position);
  PageGB = new QGroupBox;
  auto* lg = new QFormLayout(PageGB);
  NumeroPageSE = new QSpinBox;
  lg->addRow(TxtPage, NumeroPageSE);
  lg->addRow(new QLabel(TxtPageNulle));
  droite->addWidget(PageGB);
  droite->addStretch();
  lo->addLayout(droite);

  onglets->addTab(TexteTab, TxtOngletTexte);
  onglets->addTab(OptionsTab, TxtOngletOptions);
  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  boutons->button(QDialogButtonBox::Cancel)->setText("Annuler");
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* l = new QVBoxLayout(this);
  l->addWidget(onglets);
  l->addWidget(boutons);
  // This follows later clicks only. toggled is not emitted when the state stays the same, so
  // Charge sets the first visibility itself.
  connect(OpaqueCB, &QCheckBox::toggled, OpaqueColorBox, &QWidget::setVisible);
}

void TLectureTexteDlg::Charge(Tdessin& dessin, TgrapheVex& graphe) {
  DessinLoc = &dessin;
  GrapheLoc = &graphe;
  dessin.Fgraphe = &graphe;
  // A drawing identified as identDroite gets only the Options tab, without the leader line,
  // ornament and text colour. The hidden controls are still loaded below, because Applique writes
  // the leader line and ornament back in either case and must find their current values there.
  NotSousDessin = dessin.Identification != identDroite;
  onglets->setTabVisible(onglets->indexOf(TexteTab), NotSousDessin);
  LigneRappelCB->setVisible(NotSousDessin);
  MotifRG->setVisible(NotSousDessin);
  CouleurCombo->setVisible(NotSousDessin);
  CouleurLabel->setVisible(NotSousDessin);
  if (NotSousDessin) {
    QStringList lignes;
    for (const std::string& t : dessin.Texte) lignes << qs(t);
    Edit->setPlainText(lignes.join('\n'));
    onglets->setCurrentWidget(TexteTab);
    Edit->setFocus();
  } else {
    onglets->setCurrentWidget(OptionsTab);
  }
  CadreCB->setChecked(dessin.avecCadre);
  VerticalCB->setChecked(dessin.vertical);
  LigneRappelCB->setChecked(dessin.avecLigneRappel);
  // A motif outside 0..5 matches no button; a new dialog then has none checked and Applique keeps
  // the motif unchanged.
  for (int i = 0; i < 6; ++i) motifs[i]->setChecked(i == dessin.MotifTexte);
  CouleurCombo->SelectionneCouleur(dessin.pen.couleur);
  SpinEditHauteur->setValue(dessin.hauteur);
  OpaqueCB->setChecked(dessin.isOpaque);
  // Needed even after setChecked: a new check box is already unchecked, so loading a drawing that
  // is not opaque emits no toggled signal and the colour box would stay visible.
  OpaqueColorBox->setVisible(dessin.isOpaque);
  OpaqueColorBox->SelectionneCouleur(dessin.couleurFond);
  (dessin.isTitre ? ecranRB : physiquesRB)->setChecked(true);
  const QStringList noms = NomsConstantes();
  for (QComboBox* c : {Xcb, Ycb}) {
    // Cleared so that loading again does not repeat the names. Row 0 means the position follows
    // the mouse rather than a constant.
    c->clear();
    c->addItem(TxtSouris);
    c->addItems(noms);
  }
  SelectionneNom(Xcb, dessin.nomX);
  SelectionneNom(Ycb, dessin.nomY);
  const int pages = ctx().NbrePages;
  NumeroPageSE->setRange(0, std::max(pages, 0));
  // The page is brought into the range just set: with 3 pages, a stored 7 becomes 3. With no pages
  // only 0 remains, which stands for the current page.
  NumeroPageSE->setValue(std::clamp(dessin.NumPage, 0, std::max(pages, 0)));
  // With a single page the choice is hidden, but Applique still stores the spin box's value.
  PageGB->setVisible(pages > 1);
}

void TLectureTexteDlg::Applique() {
  if (!DessinLoc || !GrapheLoc) return;
  Tdessin& d = *DessinLoc;
  // Skipped for an identDroite drawing, whose colour control was hidden.
  if (NotSousDessin) d.pen.couleur = CouleurCombo->couleur();
  d.isOpaque = OpaqueCB->isChecked();
  d.isTitre = ecranRB->isChecked();
  // Keeps the low 24 bits, the three colour components, and drops whatever the top byte holds.
  d.couleurFond = OpaqueColorBox->couleur() & 0xFFFFFF;
  d.hauteur = SpinEditHauteur->value();
  if (NotSousDessin) {
    // The lines are rebuilt from the editor and empty ones at the end are dropped: "a", "", "b",
    // "" becomes "a", "", "b". An empty editor splits into one empty string, which goes too,
    // leaving an empty list.
    d.Texte.clear();
    const QStringList lignes = Edit->toPlainText().split('\n');
    for (const QString& l : lignes) d.Texte.push_back(l.toStdString());
    while (!d.Texte.empty() && d.Texte.back().empty()) d.Texte.pop_back();
  }
  d.avecCadre = CadreCB->isChecked();
  d.vertical = VerticalCB->isChecked();
  d.avecLigneRappel = LigneRappelCB->isChecked();
  for (int i = 0; i < 6; ++i)
    if (motifs[i]->isChecked()) d.MotifTexte = static_cast<TmotifTexte>(i);
  d.PointsDepuisPixels(true, true);
  auto& c = ctx();
  // NumPage still holds the page from before the dialog, as the new one is stored further down, so
  // the marker is looked up on the page the drawing came from. Pages count from 1, markers from 0,
  // and a negative repere means no marker. Only the first line of text is copied.
  if (d.repere >= 0 && !d.Texte.empty() && d.NumPage >= 1 && d.NumPage <= c.NbrePages) {
    TlisteRepere& reperes = c.page(d.NumPage).ListeRepere;
    if (d.repere < static_cast<int>(reperes.size())) reperes[d.repere].Texte = d.Texte.front();
  }
  if (Xcb->currentIndex() > 0) d.nomX = Xcb->currentText().toStdString();
  if (Ycb->currentIndex() > 0) d.nomY = Ycb->currentText().toStdString();
  d.NumPage = NumeroPageSE->value();
  // For an identCoord drawing the look just chosen is also copied into the shared graph settings.
  if (d.Identification == identCoord) {
    auto& r = reglagesGraphe();
    r.motifIdent = d.MotifTexte;
    r.hauteurIdent = d.hauteur;
    r.cadreIdent = d.avecCadre;
    r.opaqueIdent = d.isOpaque;
    r.couleurFondIdent = d.couleurFond;
  }
}

void TLectureTexteDlg::done(int r) {
  // OK arrives here through accept, Cancel and Escape through reject. Only Accepted writes to the
  // drawing, and it does so before the dialog closes.
  if (r == QDialog::Accepted) Applique();
  QDialog::done(r);
}
