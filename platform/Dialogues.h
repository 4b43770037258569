#pragma once
// The core's user dialogs on Qt message boxes, and the folder chooser. Every box or dialog opened here passes
// through one sink just before it runs, so that tests (offscreen) can read it and answer it.
#include <QString>
#include <functional>
#include <string>
#include <string_view>

#include "base/Services.h"

class QBoxLayout;
class QDialog;
class QMessageBox;
class QPushButton;
class QWidget;

using TPuitsDialogues = std::function<void(QDialog&)>;
// nullptr: no sink.
void DefinitPuitsDialogues(TPuitsDialogues puits);
// A message box at least as wide as its title needs in a title bar (a short text made it cut the title short).
void LargeurPourTitre(QMessageBox& boite);
// Runs the dialog modally with the normal arrow cursor shown meanwhile; the dialog's result.
int ExecuteDialogue(QDialog& dialogue);

class TDialoguesQt : public IDialogues {
public:
  void AfficheErreur(const std::string& message) override;
  void Information(const std::string& message) override;
  bool OuiNon(const std::string& question) override;
};

TDialoguesQt& dialoguesQt();
// Start-up of the program: the core's dialogs become the Qt boxes.
void InstalleServicesQt();
// Qt's own texts (standard buttons, file, page set-up and print dialogs) in French, from Qt's translations
// (Debian qt6-translations-l10n); false when they are not installed.
bool ChargeTraductionsQt();

// The folder chooser on chemin; a chosen folder that does not exist is created after asking. True when a
// folder was chosen (chemin then holds it).
bool ChoixRepertoire(QString& chemin, QWidget* parent = nullptr);

// Tab, Return, Enter and the four arrows (Qt key codes).
bool isToucheNavigation(int touche);

// The buttons at the foot of a dialog, in the dialog's own words: OK (the default button), Abandon (closes the dialog
// without its changes) and Aide (hidden: the help comes with the main window's commands). A button whose caption is
// empty is not made. The object names are those the tests find the buttons by.
struct TpiedDialogue {
  std::string_view ok, abandon, aide;
  const char* nomOk = "OKBtn";
  const char* nomAbandon = "CancelBtn";
  const char* nomAide = "HelpBtn";
};
struct TboutonsDialogue {
  QPushButton* ok = nullptr;
  QPushButton* abandon = nullptr;
  QPushButton* aide = nullptr;
};
TboutonsDialogue BoutonsDialogue(QDialog& d, const TpiedDialogue& pied);
// The same buttons in a row along the foot, to the right (or in a column), added to dans.
TboutonsDialogue RangeeBoutons(QDialog& d, QBoxLayout& dans, const TpiedDialogue& pied, bool colonne = false);
