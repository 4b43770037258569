/*
 * Two modal dialogs that work on data handed to them. The first edits the X world of a graph:
 * Prepare shows its range, then the caller runs Impose or Automatique according to the button
 * pressed. The second writes one or two values as constants of the current page: the caller fills
 * Agrandeur and valeur, calls Prepare, and after an accepted run reads creation to know which
 * notice to send.
 */
#include "fourier/DialoguesFrequence.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "base/Services.h"
#include "data/Contexte.h"
#include "data/Page.h"
#include "data/TableGrandeurs.h"
#include "formula/Compilation.h"
#include "formula/MessagesFormule.h"
#include "fourier/MessagesFourier.h"
#include "fourier/UniteAffichee.h"
#include "model/GrapheVex.h"
#include "platform/Dialogues.h"
#include "platform/TexteQt.h"
#include "text/FormatNombre.h"
#include "text/LectureNombre.h"

namespace {
// The number typed, NaN when it cannot be read.
double Lu(const QLineEdit& e) {
  // GetFloat throws on unreadable text; NaN lets the caller test with isfinite and put its own
  // default in place.
  try {
    return GetFloat(e.text().trimmed().toStdString());
  } catch (const EGetFloatError&) {
    return NAN;
  }
}
}  // namespace

TZoomManuelFFTdlg::TZoomManuelFFTdlg(TgrapheVex& graphe, QWidget* parent) : QDialog(parent), graphe_(graphe) {
  setObjectName("ZoomManuelFFTdlg");
  setWindowTitle(qs(TxtEchelleManuelleFFT));
  auto* racine = new QVBoxLayout(this);
  auto* grille = new QGridLayout;
  MiniLabel = new QLabel(qs(TxtMini), this);
  MaxiLabel = new QLabel(qs(TxtMaxi), this);
  FminEdit = new QLineEdit(this);
  FminEdit->setObjectName("FminEdit");
  FmaxEdit = new QLineEdit(this);
  FmaxEdit->setObjectName("FmaxEdit");
  grille->addWidget(MiniLabel, 0, 0);
  grille->addWidget(FminEdit, 0, 1);
  grille->addWidget(MaxiLabel, 1, 0);
  grille->addWidget(FmaxEdit, 1, 1);
  racine->addLayout(grille);
  // The cancel button carries the automatic scale, so rejecting this dialog is a choice that
  // changes the graph, not a way to leave it alone.
  const TboutonsDialogue b = RangeeBoutons(*this, *racine, {TxtImposerEchelle, TxtEchelleAutomatique, ""});
  OKBtn = b.ok;
  CancelBtn = b.abandon;
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
}

void TZoomManuelFFTdlg::Prepare() {
  FminEdit->setText(qs(formatReel(graphe_.monde[0].mini)));
  FmaxEdit->setText(qs(formatReel(graphe_.monde[0].maxi)));
}

void TZoomManuelFFTdlg::Impose() {
  graphe_.useDefaultX = true;
  if (Tgrandeur* f = grandeur(cFrequence)) {
    MiniLabel->setText(qs(f->nom + " Mini (" + UniteAffichee(*f, 0) + ")"));
    MaxiLabel->setText(qs(f->nom + " Maxi (" + UniteAffichee(*f, 0) + ")"));
  }
  double fmin = Lu(*FminEdit);
  if (!std::isfinite(fmin)) fmin = 1;
  // The default maximum is built on the minimum already settled: 50 with an unreadable maximum
  // gives 50 to 5000, and two unreadable edits give 1 to 100.
  double fmax = Lu(*FmaxEdit);
  if (!std::isfinite(fmax)) fmax = fmin * 100;
  Tmonde& x = graphe_.monde[0];
  // The range goes in both as the default and as the present bounds. With useDefaultX set, a
  // rebuild that does not carry gmXY leaves these bounds alone.
  x.SetMinMaxDefaut(fmin, fmax);
  x.mini = fmin;
  x.maxi = fmax;
  x.defini = true;
}

void TZoomManuelFFTdlg::Automatique() {
  graphe_.useDefaultX = false;
  graphe_.monde[0].defini = false;
}

TSaveHarmoniqueDlg::TSaveHarmoniqueDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("SaveHarmoniqueDlg");
  setWindowTitle(qs(TxtSauveFrequence));
  auto* racine = new QVBoxLayout(this);
  auto* groupe = new QGroupBox(qs(TxtParametres), this);
  groupe->setToolTip(qs(HintParametres));
  auto* grille = new QGridLayout(groupe);
  ParamListBox = new QListWidget(groupe);
  ParamListBox->setObjectName("ParamListBox");
  ParamListBox->setFixedHeight(3 * ParamListBox->fontMetrics().height() + 12);
  // Item 0 is the frequency and item 1 the amplitude; this row number also indexes edit, signif,
  // valeurText, Agrandeur and valeur, so the order must stay the same everywhere.
  for (const char* ligne : {TxtFrequence, TxtAmplitude}) {
    auto* item = new QListWidgetItem(qs(ligne), ParamListBox);
    // Without the selectable flag a row reacts only through its check box.
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    item->setCheckState(Qt::Unchecked);
  }
  grille->addWidget(new QLabel(qs(TxtNom), groupe), 0, 1);
  grille->addWidget(new QLabel(qs(TxtSignification), groupe), 0, 2);
  grille->addWidget(new QLabel(qs(TxtValeur), groupe), 0, 3);
  grille->addWidget(ParamListBox, 1, 0, 2, 1);
  const char* noms[2] = {"Edit1", "Edit2"};
  const char* sens[2] = {"Edit5", "Edit6"};
  const char* valeurs[2] = {"Edit3", "Edit4"};
  for (int r = 0; r < 2; ++r) {
    edit[r] = new QLineEdit(groupe);
    edit[r]->setObjectName(noms[r]);
    signif[r] = new QLineEdit(groupe);
    signif[r]->setObjectName(sens[r]);
    valeurText[r] = new QLineEdit(groupe);
    valeurText[r]->setObjectName(valeurs[r]);
    valeurText[r]->setReadOnly(true);  // what is saved is the value read, not this text
    grille->addWidget(edit[r], r + 1, 1);
    grille->addWidget(signif[r], r + 1, 2);
    grille->addWidget(valeurText[r], r + 1, 3);
  }
  racine->addWidget(groupe);
  const TboutonsDialogue b = RangeeBoutons(*this, *racine, {"&OK", "&Abandon", ""});
  OKBtn = b.ok;
  CancelBtn = b.abandon;
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
}

void TSaveHarmoniqueDlg::Prepare() {
  auto& c = ctx();
  bool trouve = false;
  for (int r = 0; r < 2; ++r) {
    edit[r]->clear();
    signif[r]->clear();
    valeurText[r]->setText(Agrandeur[r] ? qs(Agrandeur[r]->formatNombre(valeur[r])) : QString());
    for (int k = 0; k < c.Const.Nbre; ++k) {
      // A constant belongs to row r when it is a cursor constant whose optionCurseurF holds r, the
      // mark OKBtnClick leaves. The first match wins.
      const Tgrandeur* q = grandeur(c.Const.index[k]);
      if (q && q->isCurseur && q->optionCurseurF == static_cast<ToptionCurseurF>(r)) {
        edit[r]->setText(qs(q->nom));
        signif[r]->setText(qs(q->fonct ? q->fonct->expression : std::string()));
        ParamListBox->item(r)->setCheckState(Qt::Checked);
        trouve = true;
        break;
      }
    }
    // No constant saved before: the name is proposed from the quantity, so f gives f0.
    if (edit[r]->text().isEmpty() && Agrandeur[r]) edit[r]->setText(qs(Agrandeur[r]->nom + "0"));
  }
  // At least one row is checked at opening, the frequency when no earlier constant was found.
  if (!trouve) ParamListBox->item(0)->setCheckState(Qt::Checked);
}

void TSaveHarmoniqueDlg::OKBtnClick() {
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  creation = false;
  // Constants are stored in a page, so without a current page there is nowhere to write and the
  // dialog closes as rejected.
  if (!page) {
    reject();
    return;
  }
  for (int r = 0; r < 2; ++r) {
    if (ParamListBox->item(r)->checkState() != Qt::Checked) continue;
    const std::string nom = edit[r]->text().trimmed().toStdString();
    // An empty name is never looked up; it goes straight to the refusal below.
    TcodeGrandeur code = nom.empty() ? grandeurInconnue : IndexNom(nom);
    const char* refus = nullptr;
    if (code == grandeurInconnue) {
      // An unknown name is created as a constant if it is acceptable; an empty name, a bad one and
      // a failed creation all end with the unknown code and the same message.
      code = nom.empty() || !NomCorrect(nom, grandeurInconnue) ? grandeurInconnue : AjouteGrandeurExp(nom, Constante);
      if (code == grandeurInconnue) {
        refus = MsgNomVide;
      } else {
        Tgrandeur& q = *grandeur(code);
        // Prepare only considers constants with this flag, so it is what brings the new one back
        // at the next opening.
        q.isCurseur = true;
        if (q.fonct) q.fonct->expression = signif[r]->text().toStdString();
        if (Agrandeur[r]) q.SetNomUnite(UniteAffichee(*Agrandeur[r], 0));
        MajListesGrandeurs();
        creation = true;
      }
    } else if (grandeur(code)->genreG != Constante) {
      // a variable's or a parameter's value on the page would be written where nothing reads it
      refus = TxtPasUneConstante;
    }
    if (refus) {
      services().dialogues->AfficheErreur(refus);
      edit[r]->setFocus();
      return;
    }
    page->ValeurConst[code] = valeur[r];
    // Ties the constant to its row for the next Prepare.
    grandeur(code)->optionCurseurF = static_cast<ToptionCurseurF>(r);
    c.ModifFichier = true;
  }
  accept();
}
