/*
 * Starts the configuration program: finds the main program beside it, derives the general settings
 * file from that path and runs the window on it. An empty string is the failure sign passed up
 * between the functions.
 */
#include "config/fenetre/ProgrammeConfig.h"

#include <QApplication>
#include <QMessageBox>
#include <filesystem>

#include "app/options/FichiersReglages.h"
#include "config/fenetre/CfgOptionsDlg.h"
#include "config/fenetre/MessagesConfig.h"
#include "fileio/Ini.h"
#include "platform/Dialogues.h"
#include "platform/TexteQt.h"
#include "text/Dossiers.h"

std::string ProgrammePrincipal(const std::string& repertoire) {
  std::error_code ec;
  // With ec given, a folder that cannot be opened yields no entries instead of throwing.
  for (const auto& e : std::filesystem::directory_iterator(repertoire, ec)) {
    std::error_code ef;
    // A folder named vexmetra is passed over and the search goes on.
    if (PlieNomIni(e.path().filename().string()) == "vexmetra" && e.is_regular_file(ef)) return e.path().string();
  }
  return {};
}

std::string FichierGeneralConfig(const std::string& repertoire) {
  const std::string programme = ProgrammePrincipal(repertoire);
  if (!programme.empty()) return NomFichierGeneralPour(programme);
  QMessageBox boite(QMessageBox::NoIcon, qs(MsgTitreApplication), qs(MsgPlacerConfig), QMessageBox::Ok);
  ExecuteDialogue(boite);
  return {};
}

int ExecuteConfigVexmetra(int argc, char** argv) {
  // Must exist before any widget, the message box included.
  QApplication application(argc, argv);
  // the user folder, the user settings file and the private temporary folder, created when missing
  InitDossiers();
  InstalleServicesQt();
  ChargeTraductionsQt();
  QApplication::setApplicationDisplayName(qs(MsgTitreApplication));
  const std::string general = FichierGeneralConfig(QCoreApplication::applicationDirPath().toStdString());
  // The user has already seen the message, so only the failure code remains.
  if (general.empty()) return 1;
  TCfgOptionsDlg fenetre(general);
  fenetre.show();
  return QApplication::exec();
}
