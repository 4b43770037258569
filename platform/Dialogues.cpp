/*
 * Shows the program's message boxes and folder chooser, and builds the buttons of other dialogs.
 * The boxes and the chooser all run through ExecuteDialogue, which sets the cursor and calls the
 * sink held in gPuits before entering the modal loop. InstalleServicesQt points the core's dialog
 * service at the shared TDialoguesQt, so it has to run before the core is expected to show Qt
 * boxes.
 */
#include "platform/Dialogues.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <QVBoxLayout>

#include "platform/MessagesPlateforme.h"
#include "platform/TexteQt.h"
#include "text/MessagesUtil.h"

namespace {
TPuitsDialogues gPuits;

// Returns the standard button pressed: exec is virtual, so running the box as a plain QDialog
// still gives the button's value and not Accepted or Rejected.
int boite(QMessageBox::Icon icone, std::string_view titre, const std::string& texte,
          QMessageBox::StandardButtons boutons, QMessageBox::StandardButton defaut) {
  QMessageBox b(icone, qs(titre), QString::fromStdString(texte), boutons, QApplication::activeWindow());
  LargeurPourTitre(b);
  b.setDefaultButton(defaut);
  return ExecuteDialogue(b);
}
}  // namespace

void LargeurPourTitre(QMessageBox& boite) {
  auto* grille = qobject_cast<QGridLayout*>(boite.layout());
  if (!grille) return;
  // the title, in a title bar's bold font, beside the bar's own buttons
  QFont gras = boite.font();
  gras.setBold(true);
  // A title 200 pixels wide asks for 200 + 96 + 40 = 336.
  const int largeur = QFontMetrics(gras).horizontalAdvance(boite.windowTitle()) + 3 * 32 + 40;
  // The box takes its size from its layout, so the width is imposed by a spacer of no height in a
  // new last row that spans the columns.
  grille->addItem(new QSpacerItem(largeur, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grille->rowCount(), 0, 1,
                  grille->columnCount());
}

void DefinitPuitsDialogues(TPuitsDialogues puits) { gPuits = std::move(puits); }

int ExecuteDialogue(QDialog& dialogue) {
  // Override cursors stack: a wait cursor set by the caller is covered here and comes back at the
  // restore below.
  QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
  // The sink returns before exec starts, so an answer has to be scheduled to arrive inside the
  // modal loop.
  if (gPuits) gPuits(dialogue);
  int r = dialogue.exec();
  QGuiApplication::restoreOverrideCursor();
  return r;
}

void TDialoguesQt::AfficheErreur(const std::string& message) {
  boite(QMessageBox::Critical, MsgTitreErreur, message, QMessageBox::Ok, QMessageBox::Ok);
}

void TDialoguesQt::Information(const std::string& message) {
  boite(QMessageBox::Information, MsgTitreInformation, message, QMessageBox::Ok, QMessageBox::Ok);
}

// Yes is the default button, so Return confirms; closing the box without choosing gives false.
bool TDialoguesQt::OuiNon(const std::string& question) {
  return boite(QMessageBox::Question, MsgTitreConfirmation, question, QMessageBox::Yes | QMessageBox::No,
               QMessageBox::Yes) == QMessageBox::Yes;
}

TDialoguesQt& dialoguesQt() {
  static TDialoguesQt d;
  return d;
}

void InstalleServicesQt() { services().dialogues = &dialoguesQt(); }

bool ChargeTraductionsQt() {
  // The application must exist by now; as the parent it keeps the translator alive while the texts
  // are in use.
  auto* traduction = new QTranslator(QCoreApplication::instance());
  if (!traduction->load("qtbase_fr", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete traduction;
    return false;
  }
  return QCoreApplication::installTranslator(traduction);
}

bool ChoixRepertoire(QString& chemin, QWidget* parent) {
  // start in the nearest folder that exists
  QString depart = chemin;
  // For /a/b/c with only /a present, this climbs to /a. A path that is its own parent ends the
  // climb with an empty start, which leaves the starting folder to Qt.
  while (!depart.isEmpty() && !QFileInfo(depart).isDir()) {
    QString parentDir = QFileInfo(QDir::cleanPath(depart)).path();
    depart = parentDir == depart ? QString() : parentDir;
  }
  QFileDialog d(parent, qs(MsgChoixRepertoire), depart);
  d.setFileMode(QFileDialog::Directory);
  d.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  if (ExecuteDialogue(d) != QDialog::Accepted) return false;
  QString choisi = d.selectedFiles().value(0);
  if (choisi.isEmpty()) return false;
  if (!QFileInfo(choisi).isDir()) {
    std::string nom = QDir::toNativeSeparators(choisi).toStdString();
    if (!OuiNon(std::string(MsgCreerDossier) + nom)) return false;
    if (!QDir().mkpath(choisi)) {
      AfficheErreur(std::string(MsgCreationDossierImpossible) + nom);
      return false;
    }
  }
  // Written last, so a cancel, a refusal to create or a failed mkpath leaves the caller's path
  // unchanged.
  chemin = choisi;
  return true;
}

bool isToucheNavigation(int touche) {
  switch (touche) {
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down: return true;
    default: return false;
  }
}

TboutonsDialogue BoutonsDialogue(QDialog& d, const TpiedDialogue& pied) {
  auto bouton = [&d](std::string_view legende, const char* nom) -> QPushButton* {
    if (legende.empty()) return nullptr;
    auto* b = new QPushButton(qs(legende), &d);
    b->setObjectName(nom);
    return b;
  };
  TboutonsDialogue b{bouton(pied.ok, pied.nomOk), bouton(pied.abandon, pied.nomAbandon), bouton(pied.aide, pied.nomAide)};
  // OK gets no connection here: accepting the dialog is left to the caller, while Abandon is wired
  // to reject.
  if (b.ok) b.ok->setDefault(true);
  if (b.abandon) QObject::connect(b.abandon, &QPushButton::clicked, &d, &QDialog::reject);
  if (b.aide) b.aide->hide();
  return b;
}

TboutonsDialogue RangeeBoutons(QDialog& d, QBoxLayout& dans, const TpiedDialogue& pied, bool colonne) {
  const TboutonsDialogue b = BoutonsDialogue(d, pied);
  QBoxLayout* l = colonne ? static_cast<QBoxLayout*>(new QVBoxLayout) : new QHBoxLayout;
  // The stretch takes the spare width on the left and so pushes the row to the right; a column has
  // none.
  if (!colonne) l->addStretch(1);
  for (QPushButton* p : {b.ok, b.abandon, b.aide})
    if (p) l->addWidget(p);
  dans.addLayout(l);
  return b;
}
