/*
 * Moves the graph settings between transfert and the dialog's controls. The caller fills
 * transfert, then calls Execute, which refills both variable lists, sets the controls from
 * transfert, calls MajMotif and runs the dialog. MajMotif also runs when the text of either list
 * changes, so the group title and the orthonormal box follow the chosen pair of axes. The lists
 * are filled before anything is selected, because the axes are found in them by name. A dialog
 * that is not accepted leaves transfert and the shared point size as they were.
 */
#include "euler/CoordonneesEuler.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "data/Contexte.h"
#include "data/Grandeur.h"
#include "data/TableGrandeurs.h"
#include "euler/MessagesEuler.h"
#include "model/ReglagesGraphe.h"
#include "platform/Dialogues.h"
#include "platform/TexteQt.h"
#include "text/Utilitaires.h"

namespace {
// The motifs offered, in the order of Tmotif.
constexpr const char* Motifs[] = {"Croix", "Croix diag.", "Cercle", "Carré", "Losange", "Disque", "Carré plein"};
}  // namespace

TFcoordonneesEuler::TFcoordonneesEuler(QWidget* parent) : QDialog(parent) {
  setObjectName("FcoordonneesEuler");
  setWindowTitle(QString::fromUtf8(TxtCoordonnees));
  auto* l = new QVBoxLayout(this);
  auto* axes = new QFormLayout;
  ListeX = new QComboBox(this);
  ListeX->setObjectName("ListeX");
  ListeY = new QComboBox(this);
  ListeY->setObjectName("ListeY");
  axes->addRow(qs("Abscisse"), ListeX);
  axes->addRow(qs("Ordonnée"), ListeY);
  l->addLayout(axes);
  MotifGB = new QGroupBox(this);
  auto* m = new QFormLayout(MotifGB);
  PointCombo = new QComboBox(MotifGB);
  PointCombo->setObjectName("PointCombo");
  for (const char* t : Motifs) PointCombo->addItem(QString::fromUtf8(t));
  DimPointSE = new QSpinBox(MotifGB);
  DimPointSE->setObjectName("DimPointSE");
  DimPointSE->setRange(1, 20);
  DimPointSE->setToolTip(qs("1 = toujours 1 pixel; sinon % de la hauteur du graphe"));
  WidthEcranSE = new QSpinBox(MotifGB);
  WidthEcranSE->setObjectName("WidthEcranSE");
  WidthEcranSE->setRange(1, 5);
  WidthEcranSE->setValue(3);
  m->addRow(qs("Motif"), PointCombo);
  m->addRow(qs("Taille"), DimPointSE);
  m->addRow(qs("Epaisseur des traits"), WidthEcranSE);
  l->addWidget(MotifGB);
  ZeroXCB = new QCheckBox(qs("Zéro inclus (abscisse)"), this);
  ZeroXCB->setObjectName("ZeroXCB");
  ZeroYCB = new QCheckBox(qs("Zéro inclus (ordonnée)"), this);
  ZeroYCB->setObjectName("ZeroYCB");
  OrthoCB = new QCheckBox(qs("Axes orthonormés"), this);
  OrthoCB->setObjectName("OrthoCB");
  OldParamCB = new QCheckBox(qs("Affichage du paramètre précédent"), this);
  OldParamCB->setObjectName("OldParamCB");
  OldParamCB->setChecked(true);
  for (QCheckBox* c : {ZeroXCB, ZeroYCB, OrthoCB, OldParamCB}) l->addWidget(c);
  BoutonsDialogue(*this, {"OK", "Abandon", ""});
  connect(ListeX, &QComboBox::currentTextChanged, this, [this] { MajMotif(); });
  connect(ListeY, &QComboBox::currentTextChanged, this, [this] { MajMotif(); });
}

void TFcoordonneesEuler::MajMotif() {
  const QString x = ListeX->currentText(), y = ListeY->currentText();
  MotifGB->setTitle(qs("Options de représentation de ") + y + "(" + x + ")");
  const TcodeGrandeur cx = IndexNom(x.toStdString()), cy = IndexNom(y.toStdString());
  // Orthonormal axes are offered when both names are known quantities with the same unit, as for x
  // and y both in metres. An empty list gives an unknown name and hides the box.
  const bool memeUnite = cx != grandeurInconnue && cy != grandeurInconnue && grandeur(cx) && grandeur(cy) &&
                         grandeur(cx)->nomUnite() == grandeur(cy)->nomUnite();
  OrthoCB->setVisible(memeUnite);
}

int TFcoordonneesEuler::Execute() {
  auto& c = ctx();
  for (QComboBox* liste : {ListeX, ListeY}) {
    // Clearing and refilling change the current text, which would run MajMotif on half-filled
    // lists. The signals stay blocked meanwhile, and one call of MajMotif below catches up.
    liste->blockSignals(true);
    liste->clear();
    for (int k = 0; k < c.Variab.Nbre; ++k)
      if (const Tgrandeur* g = grandeur(c.Variab.index[k])) liste->addItem(qs(g->nom));
    liste->blockSignals(false);
  }
  auto choisit = [](QComboBox* liste, const std::string& nom, int defaut) {
    // A name missing from the list falls back to the default row, cut to the list's size: with one
    // variable the ordinate's default 1 becomes 0, and with none the index is -1, no selection.
    const int k = liste->findText(qs(EnleveCte(nom)));
    liste->setCurrentIndex(k >= 0 ? k : std::min(defaut, liste->count() - 1));
  };
  choisit(ListeX, transfert.nomX[1], 0);
  choisit(ListeY, transfert.nomY[1], 1);
  DimPointSE->setValue(reglagesGraphe().taillePoint);
  PointCombo->setCurrentIndex(std::clamp(static_cast<int>(transfert.Motif[1]), 0, PointCombo->count() - 1));
  ZeroXCB->setChecked(transfert.Zero[0]);
  // World 0 holds the abscissa's zero option, so the ordinate's world starts at 1. The same index
  // is used again after OK, to write back where it was read.
  const int monde = std::clamp(transfert.iMonde[1], 1, NbreMondes - 1);
  ZeroYCB->setChecked(transfert.Zero[monde]);
  OrthoCB->setChecked(transfert.optionGr.contient(OgOrthonorme));
  MajMotif();
  const int r = ExecuteDialogue(*this);
  if (r != QDialog::Accepted) return r;
  transfert.nomX[1] = ListeX->currentText().toStdString();
  transfert.nomY[1] = ListeY->currentText().toStdString();
  reglagesGraphe().taillePoint = DimPointSE->value();
  transfert.Motif[1] = static_cast<Tmotif>(PointCombo->currentIndex());
  transfert.Zero[0] = ZeroXCB->isChecked();
  transfert.Zero[monde] = ZeroYCB->isChecked();
  // The dialog is closed by now, so isVisible() would be false for the box. isVisibleTo(this)
  // tells whether MajMotif left it shown; a box ticked but hidden for unlike units counts as off.
  if (OrthoCB->isChecked() && OrthoCB->isVisibleTo(this)) transfert.optionGr.ajoute(OgOrthonorme);
  else transfert.optionGr.retire(OgOrthonorme);
  return r;
}
