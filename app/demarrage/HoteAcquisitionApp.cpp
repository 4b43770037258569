/*
 * Relays the requests of the acquisition windows to the main window, keeping no state of its own;
 * the save setting is read from the options at each call.
 */
#include "app/demarrage/HoteAcquisitionApp.h"

#include "app/options/OptionsProgramme.h"
#include "app/principal/VexMain.h"

void THoteAcquisitionApp::GrandeursOpen() { p_.GrandeursOpen(); }
void THoteAcquisitionApp::GrapheOpen() { p_.Ouvre(TfenetreEnfant::GrapheVariab); }
void THoteAcquisitionApp::MontreBoutonAcquisition() { p_.BoutonAcquisition->setVisible(true); }
void THoteAcquisitionApp::ModifConfigAcqSelonOption() { p_.ModifConfigAcq = optionsProgramme().SaveCfgAcq; }
void THoteAcquisitionApp::Aide() { p_.TOCitemClick(); }
