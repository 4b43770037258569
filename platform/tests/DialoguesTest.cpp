/*
 * Drives the program's modal dialogs without a user. A hook set with DefinitPuitsDialogues
 * receives each dialog before it runs, notes or checks it, and queues an answer that the dialog's
 * own event loop then delivers. The hook and the services are global, so the fixtures put both
 * back after each test. The last tests cover Qt's French translations and the table of navigation
 * keys.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

#include "base/Services.h"
#include "platform/Dialogues.h"
#include "text/MessagesUtil.h"

namespace {

// What a box looked like when it was shown; the box itself is gone by the time the test checks it.
struct BoiteVue {
  QString titre, texte;
  QMessageBox::Icon icone;
  QMessageBox::StandardButtons boutons;
  bool curseurFleche;
  int largeur;  // the width the box asks for
};

// Reads every message box and answers it with the given button, after it has started running.
class DialoguesQtTest : public ::testing::Test {
protected:
  std::vector<BoiteVue> vues;
  // Must name a button that the next box really has, as the hook clicks it without testing for
  // null. Tests therefore set it before each change of box kind.
  QMessageBox::StandardButton reponse = QMessageBox::Ok;

  void SetUp() override {
    DefinitPuitsDialogues([this](QDialog& d) {
      auto* b = qobject_cast<QMessageBox*>(&d);
      ASSERT_NE(b, nullptr);
      // The cursor is read here because it is already restored when the call returns.
      const QCursor* c = QGuiApplication::overrideCursor();
      vues.push_back({b->windowTitle(), b->text(), b->icon(), b->standardButtons(),
                      c && c->shape() == Qt::ArrowCursor, b->sizeHint().width()});
      QMessageBox::StandardButton r = reponse;
      // The click has to wait for the box's event loop, since a click made now would come before
      // the box runs. With b as context, the timer is dropped if the box dies first.
      QTimer::singleShot(0, b, [b, r] { b->button(r)->click(); });
    });
  }
  void TearDown() override {
    DefinitPuitsDialogues(nullptr);
    resetServices();
  }
};

TEST_F(DialoguesQtTest, ErreurEtQuestion) {
  TDialoguesQt d;
  d.AfficheErreur("Fichier illisible");
  ASSERT_EQ(vues.size(), 1u);
  EXPECT_EQ(vues[0].titre, "Erreur");
  EXPECT_EQ(vues[0].texte, "Fichier illisible");
  EXPECT_EQ(vues[0].icone, QMessageBox::Critical);
  EXPECT_EQ(vues[0].boutons, QMessageBox::StandardButtons(QMessageBox::Ok));
  EXPECT_TRUE(vues[0].curseurFleche);
  // The arrow forced during the box must not remain afterwards.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  reponse = QMessageBox::Yes;
  EXPECT_TRUE(d.OuiNon("Supprimer la page ?"));
  reponse = QMessageBox::No;
  EXPECT_FALSE(d.OuiNon("Supprimer la page ?"));
  ASSERT_EQ(vues.size(), 3u);
  EXPECT_EQ(vues[2].titre, "Confirmation");
  EXPECT_EQ(vues[2].texte, "Supprimer la page ?");
  EXPECT_EQ(vues[2].icone, QMessageBox::Question);
  EXPECT_EQ(vues[2].boutons, QMessageBox::Yes | QMessageBox::No);
  // a short question: the box still leaves its title room in a title bar
  QFont gras = QApplication::font();
  gras.setBold(true);
  // The text is shorter than the title needs, so the width must come from the title: its length in
  // bold plus 96 pixels.
  EXPECT_GE(vues[2].largeur, QFontMetrics(gras).horizontalAdvance("Confirmation") + 96);

  reponse = QMessageBox::Ok;
  d.Information("32 pages au maximum");
  ASSERT_EQ(vues.size(), 4u);
  EXPECT_EQ(vues[3].titre, "Information");
  EXPECT_EQ(vues[3].icone, QMessageBox::Information);
}

// Once the Qt services are installed, the free functions must open real boxes, and the default
// dialogs must record nothing.
TEST_F(DialoguesQtTest, InstallesCommeServicesDuCoeur) {
  InstalleServicesQt();
  AfficheErreur("Unité incorrecte");
  reponse = QMessageBox::No;
  EXPECT_FALSE(OuiNon("Continuer ?"));
  ASSERT_EQ(vues.size(), 2u);
  EXPECT_EQ(vues[0].texte, "Unité incorrecte");
  EXPECT_EQ(vues[1].texte, "Continuer ?");
  EXPECT_TRUE(dialoguesParDefaut().erreurs.empty());
}

// Only the folder chooser passes through the hook here. The Qt services are not installed, so
// questions and errors go to dialoguesParDefaut(), which records them and answers from its
// reponses.
class ChoixRepertoireTest : public ::testing::Test {
protected:
  QTemporaryDir tmp;
  void TearDown() override {
    DefinitPuitsDialogues(nullptr);
    resetServices();
  }
  // The chooser answers with this folder (accepted as typed) or is cancelled when empty.
  void repond(const QString& dossier) {
    // The folder is captured by value because the hook runs after repond has returned.
    DefinitPuitsDialogues([dossier](QDialog& d) {
      auto* f = qobject_cast<QFileDialog*>(&d);
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(f->fileMode(), QFileDialog::Directory);
      QTimer::singleShot(0, f, [f, dossier] {
        if (dossier.isEmpty()) {
          f->reject();
        } else {
          f->selectFile(dossier);
          // QFileDialog's own accept refuses a missing folder, and its done is protected; the call
          // through QDialog reaches done directly.
          static_cast<QDialog*>(f)->done(QDialog::Accepted);  // as typed, even when missing
        }
      });
    });
  }
};

TEST_F(ChoixRepertoireTest, ChoixAnnulationEtCreation) {
  ASSERT_TRUE(tmp.isValid());
  QString chemin = tmp.path() + "/absent/encore";  // starts in the nearest existing folder
  repond(tmp.path());
  ASSERT_TRUE(ChoixRepertoire(chemin));
  EXPECT_EQ(QDir(chemin), QDir(tmp.path()));

  QString garde = chemin;
  repond(QString());
  EXPECT_FALSE(ChoixRepertoire(chemin));
  // Cancelling leaves the caller's path as it was.
  EXPECT_EQ(chemin, garde);

  // a new folder: created once the user said yes
  const QString nouveau = tmp.path() + "/Mesures/TP1";
  // One refusal is queued, for the first attempt only. The second attempt finds no queued answer
  // and is expected to go ahead and create the folder.
  dialoguesParDefaut().reponses = {false};
  repond(nouveau);
  EXPECT_FALSE(ChoixRepertoire(chemin));
  EXPECT_FALSE(QFileInfo::exists(nouveau));
  ASSERT_EQ(dialoguesParDefaut().questions.size(), 1u);
  EXPECT_EQ(dialoguesParDefaut().questions[0], std::string(MsgCreerDossier) + nouveau.toStdString());
  repond(nouveau);
  EXPECT_TRUE(ChoixRepertoire(chemin));
  EXPECT_TRUE(QFileInfo(nouveau).isDir());
  EXPECT_EQ(chemin, nouveau);

  // a folder that cannot be made: message, false
  QFile f(tmp.path() + "/fichier");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  // The parent is a plain file, so the folder cannot be created whatever the rights of the user.
  repond(tmp.path() + "/fichier/sous");
  EXPECT_FALSE(ChoixRepertoire(chemin));
  ASSERT_EQ(dialoguesParDefaut().erreurs.size(), 1u);
  EXPECT_EQ(dialoguesParDefaut().erreurs[0],
            std::string(MsgCreationDossierImpossible) + (tmp.path() + "/fichier/sous").toStdString());
}

// Qt's standard buttons and file dialogs speak French once Qt's translations are loaded.
TEST(TraductionsQt, BoutonsEtDialoguesEnFrancais) {
  ASSERT_TRUE(ChargeTraductionsQt()) << "qt6-translations-l10n (scripts/install-deps.sh)";
  QMessageBox b(QMessageBox::Question, "Confirmation", "Sauvegarde des données",
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  // The '&' marks the keyboard shortcut and may stand anywhere in the text, so it is removed
  // before comparing.
  EXPECT_EQ(b.button(QMessageBox::Yes)->text().remove('&'), "Oui");
  EXPECT_EQ(b.button(QMessageBox::No)->text().remove('&'), "Non");
  EXPECT_EQ(b.button(QMessageBox::Cancel)->text().remove('&'), "Annuler");
  QFileDialog d(nullptr, "Ouvrir");
  // A native dialog would have no Qt buttons for findChildren to list.
  d.setOption(QFileDialog::DontUseNativeDialog);
  d.setAcceptMode(QFileDialog::AcceptSave);
  QStringList textes;
  for (QAbstractButton* bouton : d.findChildren<QAbstractButton*>()) textes << bouton->text().remove('&');
  EXPECT_TRUE(textes.contains("Enregistrer")) << textes.join(", ").toStdString();
  // The translators are found as children of the application. They are removed so that later tests
  // see Qt's own texts again, which the new box below confirms. The loop runs over a returned
  // list, which the deletions do not change.
  for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
    QCoreApplication::removeTranslator(t);
    delete t;
  }
  EXPECT_EQ(QMessageBox(QMessageBox::Question, "", "", QMessageBox::Yes).button(QMessageBox::Yes)->text().remove('&'),
            "Yes");
}

TEST(ToucheNavigation, Table) {
  for (int k : {Qt::Key_Tab, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down})
    EXPECT_TRUE(isToucheNavigation(k)) << k;
  // Home moves a cursor too, yet it does not count as a navigation key here.
  for (int k : {Qt::Key_A, Qt::Key_Escape, Qt::Key_Backspace, Qt::Key_Home, Qt::Key_0})
    EXPECT_FALSE(isToucheNavigation(k)) << k;
}

}  // namespace
