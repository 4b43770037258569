/*
 * Edits a list of acid-base indicators in place. The constructor builds the controls, loads the
 * list and selects its first entry; choosing or adding an indicator moves the shared pointer and
 * calls Affiche, which copies its values into the controls and the colour strip. User input goes
 * the other way, straight into the indicator, and repaints the strip when it changes a colour or a
 * number. Position in the combo box serves as index in the list, so both must keep the same order.
 */
#include "app/options/ui/IndicateurDlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "platform/BoiteCouleur.h"
#include "platform/TexteQt.h"
#include "app/MessagesApp.h"
#include "base/Reglages.h"
#include "base/Services.h"
#include "text/Dossiers.h"
#include "text/FormatNombre.h"
#include "text/LectureNombre.h"

namespace {
}  // namespace

// Pads to two decimals and puts in the user's separator last, because the search and the padding
// count from the '.'. "7" becomes "7." and then "7.00", while "4.75" already has its two decimals.
// A text with an exponent is not padded, and an infinite or NaN value gives an empty text.
QString TexteReelIndicateur(double x) {
  if (!std::isfinite(x)) return {};
  std::string t = FloatToStrPoint(x);
  if (t.find('E') == std::string::npos) {
    size_t point = t.find('.');
    if (point == std::string::npos) {
      t += '.';
      point = t.size() - 1;
    }
    while (t.size() - point < 3) t += '0';
    t[point] = reglages().SeparateurDecimal;
  } else if (size_t point = t.find('.'); point != std::string::npos) {
    t[point] = reglages().SeparateurDecimal;
  }
  return QString::fromStdString(t);
}

TBandeIndicateur::TBandeIndicateur(QWidget* parent) : QWidget(parent) {
  setFixedHeight(57);
  // Qt no longer clears the background, so paintEvent must cover the whole widget, even without an
  // indicator.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TBandeIndicateur::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int w = width(), h = height();
  if (!indicateur || w <= 0) {
    p.fillRect(rect(), palette().window());
    return;
  }
  // Each pixel column stands for one pH, a * 14 / w: in a strip 420 wide, column 30 is pH 1. The
  // test above keeps w from being zero here.
  for (int a = 0; a <= w; ++a) {
    p.setPen(VersQColor(indicateur->couleurph(a * 14.0 / w)));
    p.drawLine(a, 0, a, h - 1);
  }
}

TindicateurDlg::TindicateurDlg(QWidget* parent)
    : TindicateurDlg(QCoreApplication::applicationDirPath().toStdString() + "/", dossiers().RepertoireUtilisateur,
                     parent) {}

TindicateurDlg::TindicateurDlg(const std::string& repertoireProgramme, const std::string& repertoireUtilisateur,
                               QWidget* parent)
    : QDialog(parent) {
  // Must come first: the lines below fill the combo box and the edits it creates.
  Construit();
  indicateurs.Charge(repertoireProgramme, repertoireUtilisateur);
  for (const auto& ind : indicateurs.indicateurs)
    IndicateurCB->addItem(QString::fromStdString(ind->nom));
  // the indicator shown is the one selected, so that editing never changes another one
  IndicateurCB->setCurrentIndex(0);
  // Called by hand because setCurrentIndex does not emit activated. With an empty list the index
  // is refused, indicateur stays null and the strip shows the plain background.
  IndicateurCBChange(0);
}

void TindicateurDlg::Construit() {
  setWindowTitle(qs(MsgTitreIndicateurs));
  PaintBox1 = new TBandeIndicateur(this);
  acideCB = new TBoiteCouleur(this);
  baseCB = new TBoiteCouleur(this);
  pkaEdit = new QLineEdit(this);
  dpkaEdit = new QLineEdit(this);
  nomEdit = new QLineEdit(this);
  IndicateurCB = new QComboBox(this);
  AddBtn = new QPushButton(qs(MsgAjouter), this);
  SaveBtn = new QPushButton(qs(MsgSauver), this);
  OKBtn = new QPushButton(qs(MsgOK), this);
  // Enter in an edit ends that edit; it does not close the dialog
  for (QPushButton* b : {AddBtn, SaveBtn, OKBtn}) b->setAutoDefault(false);

  auto* grille = new QGridLayout;
  grille->addWidget(new QLabel(qs(MsgCouleurAcide), this), 0, 0);
  grille->addWidget(acideCB, 1, 0);
  grille->addWidget(new QLabel(qs(MsgPka), this), 0, 2);
  grille->addWidget(pkaEdit, 1, 2);
  grille->addWidget(new QLabel(qs(MsgDpka), this), 2, 1);
  grille->addWidget(dpkaEdit, 2, 2);
  grille->addWidget(new QLabel(qs(MsgNom), this), 0, 3);
  grille->addWidget(nomEdit, 1, 3);
  grille->addWidget(IndicateurCB, 2, 3);
  grille->addWidget(new QLabel(qs(MsgCouleurBase), this), 0, 4);
  grille->addWidget(baseCB, 1, 4);
  auto* boutons = new QHBoxLayout;
  boutons->addWidget(AddBtn);
  boutons->addWidget(SaveBtn);
  boutons->addStretch();
  boutons->addWidget(OKBtn);
  auto* page = new QVBoxLayout(this);
  page->addWidget(PaintBox1);
  page->addLayout(grille);
  page->addStretch();
  page->addLayout(boutons);
  setMinimumSize(427, 177);
  page->setSizeConstraint(QLayout::SetFixedSize);  // a fixed border

  // activated comes only from a choice by the user, so changes of index made in code do not reload
  // the controls.
  connect(IndicateurCB, &QComboBox::activated, this, [this](int i) { IndicateurCBChange(i); });
  connect(AddBtn, &QPushButton::clicked, this, [this] { AddClick(); });
  connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  acideCB->changement = [this](TColor c) {
    // With an empty list the controls can still be used while there is no indicator to change; the
    // handlers below test for the same reason.
    if (!indicateur) return;
    indicateur->SetcouleurAcide(c);
    PaintBox1->update();
  };
  baseCB->changement = [this](TColor c) {
    if (!indicateur) return;
    indicateur->SetcouleurBase(c);
    PaintBox1->update();
  };
  // only what the user types: showing an indicator never writes its values back
  connect(pkaEdit, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (!indicateur) return;
    // Runs at each keystroke, so half-typed numbers are converted too.
    indicateur->pKa = StrToFloatPoint(t.trimmed().toStdString());
    PaintBox1->update();
  });
  connect(dpkaEdit, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (!indicateur) return;
    indicateur->dpka = StrToFloatPoint(t.trimmed().toStdString());
    PaintBox1->update();
  });
  // on leaving the edit and on Enter; the list keeps the name the indicator was added with
  connect(nomEdit, &QLineEdit::editingFinished, this, [this] {
    // editingFinished also comes when the edit merely loses focus; isModified is true only if the
    // user typed since the last setText or reset.
    if (indicateur && nomEdit->isModified()) indicateur->nom = nomEdit->text().toStdString();
    nomEdit->setModified(false);
  });
}

void TindicateurDlg::Affiche() {
  // The strip holds its own copy of the pointer, so it must be updated whenever indicateur
  // changes.
  PaintBox1->indicateur = indicateur;
  if (indicateur) {
    QSignalBlocker b1(pkaEdit), b2(dpkaEdit), b3(nomEdit);
    pkaEdit->setText(TexteReelIndicateur(indicateur->pKa));
    dpkaEdit->setText(TexteReelIndicateur(indicateur->dpka));
    // setText also clears the modified flag, so leaving the edit later does not write the name
    // back.
    nomEdit->setText(QString::fromStdString(indicateur->nom));
    baseCB->SelectionneCouleur(indicateur->couleurBase());
    acideCB->SelectionneCouleur(indicateur->couleurAcide());
  }
  PaintBox1->update();
}

void TindicateurDlg::IndicateurCBChange(int index) {
  // Also refuses -1, the index of a combo box without a selection.
  if (index < 0 || index >= static_cast<int>(indicateurs.indicateurs.size())) return;
  indicateur = indicateurs.indicateurs[static_cast<size_t>(index)].get();
  Affiche();
}

void TindicateurDlg::AddClick() {
  indicateur = indicateurs.Ajoute();
  Affiche();
  // Affiche has already shown the new indicator, so the combo box only has to follow silently.
  QSignalBlocker bloque(IndicateurCB);
  IndicateurCB->addItem(QString::fromStdString(indicateur->nom));
  IndicateurCB->setCurrentIndex(IndicateurCB->count() - 1);
}

void TindicateurDlg::SaveBtnClick() {
  std::string erreur;
  // Success gives no message, and the dialog stays open either way.
  if (!indicateurs.Sauve(&erreur)) AfficheErreur(erreur);
}
