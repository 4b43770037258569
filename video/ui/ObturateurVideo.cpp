/*
 * Builds a dialog that shows a read-only text and four direction buttons, and turns the chosen
 * button into a unit vector in the store returned by correctionRS(). The vector is written at the
 * click itself, so closing the dialog has nothing left to save.
 */
#include "video/ui/ObturateurVideo.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "video/mesure/CorrectionRS.h"
#include "video/ui/MessagesVideo.h"

TRollingShutterForm::TRollingShutterForm(QWidget* parent) : QDialog(parent) {
  setObjectName("RollingShutterForm");
  setWindowTitle("Obturateur déroulant");
  auto* l = new QVBoxLayout(this);
  auto* memo = new QPlainTextEdit(this);
  memo->setObjectName("Memo");
  memo->setReadOnly(true);
  QStringList lignes;
  for (const char* t : MsgMemoObturateur) lignes << QString::fromUtf8(t);
  memo->setPlainText(lignes.join('\n'));
  l->addWidget(memo);
  auto* groupe = new QGroupBox("Sens de défilement de l'obturateur", this);
  auto* g = new QHBoxLayout(groupe);
  DownBtn = new QRadioButton("↓", groupe);
  RightBtn = new QRadioButton("→", groupe);
  UpBtn = new QRadioButton("↑", groupe);
  LeftBtn = new QRadioButton("←", groupe);
  // the direction stays in the store; the dialog starts from its design state
  DownBtn->setChecked(true);
  // The signal is clicked, not toggled: setChecked above does not emit it, so merely opening the
  // dialog leaves the stored direction as it was.
  for (QRadioButton* b : {DownBtn, RightBtn, UpBtn, LeftBtn}) {
    g->addWidget(b);
    connect(b, &QRadioButton::clicked, this, [this] { UpBtnClick(); });
  }
  l->addWidget(groupe);
  auto* fermer = new QPushButton("Fermer", this);
  fermer->setObjectName("FermerBtn");
  connect(fermer, &QPushButton::clicked, this, &QDialog::accept);
  l->addWidget(fermer, 0, Qt::AlignRight);
}

// Shared by the four buttons: it reads which one is checked rather than who sent the click. Down
// gives (0, 1), left gives (-1, 0); one component is always zero.
void TRollingShutterForm::UpBtnClick() {
  TCorrectionRS& c = correctionRS();
  if (LeftBtn->isChecked()) c.FX_RS = -1, c.FY_RS = 0;
  else if (RightBtn->isChecked()) c.FX_RS = 1, c.FY_RS = 0;
  else if (DownBtn->isChecked()) c.FX_RS = 0, c.FY_RS = 1;
  else if (UpBtn->isChecked()) c.FX_RS = 0, c.FY_RS = -1;
}
