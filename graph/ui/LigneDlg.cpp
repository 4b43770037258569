/*
 * Edits a line annotation through widgets that hold its values until OK. The constructor only
 * builds the controls; Charge must then bind a drawing and its graph, and Applique copies the
 * controls back when done receives Accepted. DessinLoc and Agraphe are plain pointers to the
 * caller's objects, which must stay alive as long as the dialog can still apply. Lists and radio
 * buttons are tied to the model by position, so their order is part of the logic.
 */
#include "ui/LigneDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"
#include "platform/BoiteCouleur.h"
#include "ui/TexteDlg.h"
#include "ui/TextesDialogues.h"

namespace {
// A picture of a pen style.
QIcon ImageStyle(Qt::PenStyle style) {
  QPixmap p(64, 12);
  p.fill(Qt::white);
  QPainter painter(&p);
  painter.setPen(QPen(Qt::black, 2, style));
  painter.drawLine(2, 6, 62, 6);
  return QIcon(p);
}
}  // namespace

TOptionLigneDlg::TOptionLigneDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8(TxtTitreLigne));
  auto* haut = new QHBoxLayout;
  auto* forme = new QFormLayout;
  CouleurCombo = new TBoiteCouleur;
  forme->addRow(TxtCouleur, CouleurCombo);
  LigneCombo = new QComboBox;
  LigneCombo->setIconSize(QSize(64, 12));
  // Applique casts the row number straight to TstylePen and Charge selects the row from the
  // style's number, so the order of this list and the limit 4 in both clamps must change together.
  for (Qt::PenStyle s : {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine})
    LigneCombo->addItem(ImageStyle(s), QString());
  forme->addRow(TxtStyle, LigneCombo);
  SpinEditWidth = new QSpinBox;
  SpinEditWidth->setRange(1, 16);
  forme->addRow(TxtEpaisseur, SpinEditWidth);
  SpinEditHauteur = new QSpinBox;
  SpinEditHauteur->setRange(1, 100);
  forme->addRow(TxtTailleLegende, SpinEditHauteur);
  Xcb = new QComboBox;
  Ycb = new QComboBox;
  forme->addRow(TxtTraitVertical, Xcb);
  forme->addRow(TxtTraitHorizontal, Ycb);
  haut->addLayout(forme);
  auto* choix = new QVBoxLayout;
  OptionsRG = new QGroupBox(QString::fromUtf8(TxtLegende));
  auto* lo = new QVBoxLayout(OptionsRG);
  for (int i = 0; i < 5; ++i) {
    legendes[i] = new QRadioButton(QString::fromUtf8(TxtLegendes[i]));
    // Adding the button to this layout makes the group box its parent. Qt keeps radio buttons of
    // one parent mutually exclusive, so a choice here never unchecks an ornament.
    lo->addWidget(legendes[i]);
  }
  choix->addWidget(OptionsRG);
  MotifRG = new QGroupBox(TxtOrnement);
  auto* lm = new QVBoxLayout(MotifRG);
  for (int i = 0; i < 3; ++i) {
    ornements[i] = new QRadioButton(QString::fromUtf8(TxtOrnements[i]));
    lm->addWidget(ornements[i]);
  }
  choix->addWidget(MotifRG);
  haut->addLayout(choix);
  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  boutons->button(QDialogButtonBox::Cancel)->setText("Annuler");
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* l = new QVBoxLayout(this);
  l->addLayout(haut);
  l->addWidget(boutons);
}

void TOptionLigneDlg::Charge(Tdessin& dessin, TgrapheVex& graphe) {
  DessinLoc = &dessin;
  Agraphe = &graphe;
  dessin.Fgraphe = &graphe;
  CouleurCombo->SelectionneCouleur(dessin.pen.couleur);
  LigneCombo->setCurrentIndex(std::clamp(static_cast<int>(dessin.pen.style), 0, 4));
  // the legends in the order of the list: sans, pente, équation, écart X, écart Y
  constexpr TtexteLigne ordre[5] = {tlNone, tlPente, tlEquation, tlEcartX, tlEcartY};
  // Checking the matching button unchecks the previous one. If no entry matches, a new dialog
  // shows none checked and Applique then leaves TexteLigne as it was.
  for (int i = 0; i < 5; ++i) legendes[i]->setChecked(ordre[i] == dessin.TexteLigne);
  // The spin box limits what it is given to 1..16: a width of 20 shows as 16, and OK then stores
  // 16.
  SpinEditWidth->setValue(dessin.pen.largeur);
  SpinEditHauteur->setValue(dessin.hauteur);
  const QStringList noms = NomsConstantes();
  for (QComboBox* c : {Xcb, Ycb}) {
    // Emptied first so that a second Charge does not list the names twice. Row 0 stands for no
    // binding, and the constants start at row 1.
    c->clear();
    c->addItem(QString::fromUtf8(TxtDesactive));
    c->addItems(noms);
  }
  SelectionneNom(Xcb, dessin.nomX);
  SelectionneNom(Ycb, dessin.nomY);
  const int motif = dessin.MotifTexte == mtFleche ? 1 : dessin.MotifTexte == mtDoubleFleche ? 2 : 0;
  for (int i = 0; i < 3; ++i) ornements[i]->setChecked(i == motif);
}

void TOptionLigneDlg::Applique() {
  // Without an earlier Charge there is nothing to write to.
  if (!DessinLoc || !Agraphe) return;
  Tdessin& d = *DessinLoc;
  // The colour also goes into the shared graph settings, not just into this drawing.
  reglagesGraphe().couleurLigne = CouleurCombo->couleur();
  d.pen.couleur = CouleurCombo->couleur();
  d.pen.largeur = SpinEditWidth->value();
  d.hauteur = SpinEditHauteur->value();
  d.pen.style = static_cast<TstylePen>(std::clamp(LigneCombo->currentIndex(), 0, 4));
  constexpr TtexteLigne ordre[5] = {tlNone, tlPente, tlEquation, tlEcartX, tlEcartY};
  for (int i = 0; i < 5; ++i)
    if (legendes[i]->isChecked()) d.TexteLigne = ordre[i];
  // Choosing no legend drops the existing one. Both links between line and legend are cut before
  // Remove, so neither still points to the other when the list lets go of it. Otherwise the legend
  // just takes the new text size.
  if (d.TexteLigne == tlNone && d.sousDessin) {
    Tdessin* legende = d.sousDessin;
    d.sousDessin = nullptr;
    legende->proprietaire = nullptr;
    Agraphe->Dessins.Remove(legende);
  } else if (d.sousDessin) {
    d.sousDessin->hauteur = d.hauteur;
  }
  if (Xcb->currentIndex() > 0) d.nomX = Xcb->currentText().toStdString();
  if (Ycb->currentIndex() > 0) d.nomY = Ycb->currentText().toStdString();
  d.MotifTexte = ornements[1]->isChecked() ? mtFleche : ornements[2]->isChecked() ? mtDoubleFleche : mtNone;
}

void TOptionLigneDlg::done(int r) {
  // Applique runs before the base class closes the dialog, so the drawing is already up to date
  // when the caller sees Accepted. Any other result leaves it untouched.
  if (r == QDialog::Accepted) Applique();
  QDialog::done(r);
}
