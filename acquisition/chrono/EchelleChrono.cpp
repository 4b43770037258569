/*
 * Builds the scale dialog by hand and moves values between its fields and a TparamChrono. Montre
 * fills in the length, the time step and the reference box, the user edits, and Lit then copies
 * the fields out. Montre leaves the units and symbols as they stand, so they keep the
 * constructor's defaults or what was typed last. TparamChrono has no field for NbreSE or signeYCB,
 * so a caller has to take these from the widgets themselves.
 */
#include "acquisition/chrono/EchelleChrono.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>
#include <charconv>

#include "base/Reglages.h"
#include "platform/TexteQt.h"
#include "text/LectureNombre.h"

using namespace chrono;

namespace {
// General format with 5 significant digits, no trailing zeros ("1", "0.5", "0.33333"), in the user's separator: the
// length's text is also the scale's label on the picture.
std::string General5(double x) {
  char t[32];
  // to_chars ignores the locale and writes a point, which is why the separator can be swapped
  // afterwards. Five digits turn 123456 into 1.2346e+05; a failed conversion gives an empty
  // string.
  const auto r = std::to_chars(t, t + sizeof t, x, std::chars_format::general, 5);
  std::string s(t, r.ec == std::errc() ? r.ptr : t);
  std::replace(s.begin(), s.end(), '.', reglages().SeparateurDecimal);
  return s;
}
}  // namespace

TEchelleMecaBmpDlg::TEchelleMecaBmpDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8("Détermination de l'échelle"));
  auto* l = new QGridLayout(this);
  auto label = [this](const char* t) { return new QLabel(QString::fromUtf8(t), this); };
  auto edit = [this](const char* t, int max = 0) {
    auto* e = new QLineEdit(QString::fromUtf8(t), this);
    // A max of 0 leaves Qt's own length limit; only the symbols are held to 8 characters.
    if (max) e->setMaxLength(max);
    return e;
  };
  EchelleEdit = edit("1");
  EchelleEdit->setToolTip(QString::fromUtf8("Longueur du vecteur horizontal tracé sur l'image ultérieurement"));
  UniteEdit = edit("m");
  NomX = edit("X", 8);
  NomY = edit("Y", 8);
  ReferenceCB = new QCheckBox(QString::fromUtf8("Référence"), this);
  ReferenceCB->setChecked(true);
  ReferenceCB->setToolTip(QString::fromUtf8("Grandeur permettant de conserver l'ordre d'acquisition des points"));
  nomT = edit("t", 8);
  EditT = edit("1");
  EditT->setToolTip(QString::fromUtf8("Intervalle entre deux points"));
  UniteT = edit("s");
  NbreSE = new QSpinBox(this);
  NbreSE->setRange(1, NbreSeriesMax);
  NbreSE->setToolTip(QString::fromUtf8("Deux série de points peuvent correspondre à deux courbes"));
  signeYCB = new QCheckBox(QString::fromUtf8("Axe Y vers le bas"), this);
  LabelIntervalle = label("Intervalle");
  LabelUniteT = label("Unité");

  l->addWidget(label("Echelle"), 0, 0);
  l->addWidget(EchelleEdit, 0, 1);
  l->addWidget(label("Unité"), 0, 2);
  l->addWidget(UniteEdit, 0, 3);
  l->addWidget(label("Symbole"), 1, 1);
  l->addWidget(label("Axe horizontal"), 2, 0);
  l->addWidget(NomX, 2, 1);
  l->addWidget(label("Axe vertical"), 3, 0);
  l->addWidget(NomY, 3, 1);
  l->addWidget(ReferenceCB, 4, 0);
  l->addWidget(nomT, 4, 1);
  l->addWidget(LabelIntervalle, 5, 0);
  l->addWidget(EditT, 5, 1);
  l->addWidget(LabelUniteT, 5, 2);
  l->addWidget(UniteT, 5, 3);
  auto* ls = new QHBoxLayout;
  ls->addWidget(NbreSE);
  ls->addWidget(label("séries de points"));
  ls->addStretch();
  l->addLayout(ls, 6, 0, 1, 4);
  l->addWidget(signeYCB, 7, 0, 1, 4);
  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  l->addWidget(boutons, 8, 0, 1, 4);
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Connected after the box was ticked above, so the slot does not run while the dialog is being
  // built.
  connect(ReferenceCB, &QCheckBox::toggled, this, [this] { ReferenceCBClick(); });
}

void TEchelleMecaBmpDlg::ReferenceCBClick() {
  const bool t = ReferenceCB->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{nomT, EditT, UniteT, LabelIntervalle, LabelUniteT}) w->setVisible(t);
}

void TEchelleMecaBmpDlg::Montre(const TparamChrono& p) {
  NbreSE->setMaximum(NbreSeriesMax);
  ReferenceCB->setChecked(p.AvecT);
  EchelleEdit->setText(qs(General5(p.Longueur)));
  EditT->setText(qs(General5(p.deltaT)));
  // toggled fires only when the state changes, so the visibility is also set here for a box that
  // already had the right state.
  ReferenceCBClick();
}

void TEchelleMecaBmpDlg::Lit(TparamChrono& p) const {
  auto valeur = [](const QLineEdit* e) {
    const double v = StrToFloatPoint(e->text().toStdString());
    // Text that gives NaN or an infinity counts as 1. Zero and negative numbers pass; a zero
    // length is refused by CalculeEchelle.
    return std::isfinite(v) ? v : 1.0;
  };
  p.Longueur = valeur(EchelleEdit);
  p.texteLongueur = EchelleEdit->text().toStdString();
  p.AvecT = ReferenceCB->isChecked();
  // Without a reference the step is 1 whatever the hidden field holds, so the time column, still
  // written for angles, counts 0, 1, 2.
  p.deltaT = p.AvecT ? valeur(EditT) : 1.0;
  p.unite = UniteEdit->text().toStdString();
  p.nomX = NomX->text().toStdString();
  p.nomY = NomY->text().toStdString();
  p.nomT = nomT->text().toStdString();
  p.uniteT = UniteT->text().toStdString();
}
