/*
 * Builds the about box from the program's settings and opens addresses with the desktop's program.
 * OuvreUrl goes through one replaceable function, gOuvre, shared by the whole program, so that an
 * opening can be recorded instead of carried out. OuvrePageWeb adds the filter on web addresses
 * and the error message, and the update button goes through it. The box reads the settings when it
 * is built; a contact line, list line or button whose setting is empty stays hidden.
 */
#include "app/principal/AboutDlg.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "app/principal/MessagesCommandes.h"
#include "app/options/OptionsProgramme.h"
#include "base/Services.h"
#include "platform/TexteQt.h"

#ifndef VEX_VERSION
#define VEX_VERSION "0"
#endif

namespace {
TouvreUrl gOuvre;
}  // namespace

void DefinitOuvreUrl(TouvreUrl ouvre) { gOuvre = std::move(ouvre); }

bool OuvreUrl(const QUrl& url) { return gOuvre ? gOuvre(url) : QDesktopServices::openUrl(url); }

void OuvrePageWeb(const std::string& adresse) {
  const QUrl url(QString::fromStdString(adresse), QUrl::StrictMode);
  // only a web address is handed to the browser
  const bool web = url.isValid() && (url.scheme() == "http" || url.scheme() == "https");
  // The test on web comes first, so a file: address does not reach OuvreUrl, which itself takes
  // any scheme; both failures give the same message.
  if (!web || !OuvreUrl(url)) AfficheErreur(std::string(MsgImpossibleAcceder) + adresse);
}

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName("AboutBox");
  setWindowTitle(qs(MsgTitreAPropos));
  const auto& op = optionsProgramme();
  auto* l = new QHBoxLayout(this);
  auto* icone = new QLabel(this);
  icone->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
  icone->setAlignment(Qt::AlignTop);
  l->addWidget(icone);
  auto* textes = new QVBoxLayout;
  l->addLayout(textes, 1);
  ProductName = new QLabel(qs(MsgNomProgrammeLong), this);
  ProductName->setObjectName("ProductName");
  QFont gras = ProductName->font();
  gras.setBold(true);
  gras.setPointSize(gras.pointSize() + 2);
  ProductName->setFont(gras);
  Version = new QLabel(qs(MsgVersion).arg(VEX_VERSION, qVersion()), this);
  Version->setObjectName("Version");
  Contact = new QLabel(qs(MsgContact).arg(QString::fromStdString(op.SiteAuteur)), this);
  Contact->setObjectName("Contact");
  Contact->setVisible(!op.SiteAuteur.empty());
  Liste = new QLabel(qs(MsgListeDiffusion).arg(QString::fromStdString(op.ListeDiffusion)), this);
  Liste->setObjectName("Liste");
  Liste->setVisible(!op.ListeDiffusion.empty());
  for (QLabel* t : {ProductName, Version, Contact, Liste}) {
    t->setTextInteractionFlags(Qt::TextSelectableByMouse);
    textes->addWidget(t);
  }
  textes->addStretch(1);
  auto* boutons = new QHBoxLayout;
  MiseAJourBtn = new QPushButton(qs(MsgVersionAJour), this);
  MiseAJourBtn->setObjectName("MiseAJourBtn");
  MiseAJourBtn->setVisible(!op.PageMiseAJour.empty());
  OKBtn = new QPushButton(qs(MsgFermer), this);
  OKBtn->setObjectName("OKBtn");
  OKBtn->setDefault(true);
  boutons->addWidget(MiseAJourBtn);
  boutons->addStretch(1);
  boutons->addWidget(OKBtn);
  textes->addLayout(boutons);
  connect(OKBtn, &QPushButton::clicked, this, [this] { accept(); });
  // The address is read again at the click, not kept from the time the box was built.
  connect(MiseAJourBtn, &QPushButton::clicked, this, [] { OuvrePageWeb(optionsProgramme().PageMiseAJour); });
}
