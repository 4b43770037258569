/*
 * Builds the help text of the configuration program as a list of lines, then shows it in a dialog
 * the user can only read and close. The folder of the general file is handed to the dialog, which
 * passes it on to the text, so the help names the folder in use on this machine.
 */
#include "config/fenetre/AideConfig.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/fenetre/MessagesConfig.h"
#include "platform/Dialogues.h"
#include "platform/TexteQt.h"

std::vector<std::string> LignesAide(const std::string& dossierGeneral) {
  // Each element ended by a comma is one displayed line, and an empty one gives a blank line.
  // Neighbouring literals with no comma between them join into a single line, so a comma added or
  // lost changes the layout.
  return {
      "configvexmetra permet d'imposer une configuration par défaut au démarrage de Vexmetra sur une machine.",
      "Cela n'est utile que si chaque utilisateur se connecte sous une session différente. ",
      "Si vous voulez laisser chaque utilisateur libre de configurer comme il l'entend, cliquer sur le bouton "
      "\"Libère\".",
      "",
      "Remarque : une partie des options est sauvée dans les fichiers de données et celles-ci sont prioritaires "
      "quand ",
      "vous chargez le fichier. Les options que vous imposez sont celles au démarrage de Vexmetra.",
      "",
      "configvexmetra doit se trouver dans le même répertoire que vexmetra. ",
      "Le fichier de configuration se trouve dans le répertoire " + dossierGeneral + ". ",
      "Pour utiliser configvexmetra vous devez avoir des droits de lecture et écriture dans ce répertoire.",
      "Pour que Vexmetra puisse utiliser ce fichier, l’utilisateur doit avoir des droits de lecture dans ce "
      "répertoire.",
      "",
      "Vous pouvez donc transporter une configuration d'un ordinateur à un autre en transportant le fichier "
      "vexmetra.ini ",
      "du répertoire " + dossierGeneral,
      "",
      "Vous pouvez désormais indiquer le répertoire de données \"à la main\"  pour le cas où le répertoire de "
      "l'utilisateur ",
      "ne serait pas  accessible/défini.",
  };
}

TAideDlg::TAideDlg(const std::string& dossierGeneral, QWidget* parent) : QDialog(parent) {
  setObjectName("AideDlg");
  setWindowTitle(qs(MsgTitreAide));
  auto* l = new QVBoxLayout(this);
  Memo = new QPlainTextEdit;
  Memo->setObjectName("Memo");
  Memo->setReadOnly(true);
  // Lines break only where LignesAide ends them; a longer one scrolls sideways.
  Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  QStringList lignes;
  // fromStdString decodes UTF-8, which the accented letters need.
  for (const std::string& t : LignesAide(dossierGeneral)) lignes << QString::fromStdString(t);
  Memo->setPlainText(lignes.join('\n'));
  l->addWidget(Memo);
  OKBtn = RangeeBoutons(*this, *l, {MsgOK, {}, {}}).ok;
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  resize(760, 380);
}
