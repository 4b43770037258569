#pragma once
// What the acquisition windows ask of the main window; app/ fills it over its main window, the tests with the
// recording fake.
#include <QString>
#include <QStringList>
#include <vector>

class IHoteAcquisition {
public:
  virtual ~IHoteAcquisition() = default;
  virtual void GrandeursOpen() = 0;
  virtual void GrapheOpen() = 0;
  // after a new document from a window: the acquisition button shown, ModifConfigAcq from the option "SaveCfgAcq"
  virtual void MontreBoutonAcquisition() = 0;
  virtual void ModifConfigAcqSelonOption() = 0;
  // the program's help (the contents the Help menu opens)
  virtual void Aide() {}
  // the window's table became the document's: the new-page command brings this window back
  virtual void TableauTransfere() {}
};

class THoteAcquisitionMemoire : public IHoteAcquisition {
public:
  void GrandeursOpen() override { appels.push_back("GrandeursOpen"); }
  void GrapheOpen() override { appels.push_back("GrapheOpen"); }
  void MontreBoutonAcquisition() override { appels.push_back("MontreBoutonAcquisition"); }
  void ModifConfigAcqSelonOption() override { appels.push_back("ModifConfigAcq"); }
  void Aide() override { appels.push_back("Aide"); }
  void TableauTransfere() override { appels.push_back("TableauTransfere"); }
  QStringList appels;
};

// Files and programs opened outside the program (example sketches, the board's IDE).
class IOuvreurExterne {
public:
  virtual ~IOuvreurExterne() = default;
  virtual bool OuvreFichier(const QString& chemin) = 0;
  virtual bool LanceProgramme(const QString& programme) = 0;
};
// QDesktopServices and QProcess::startDetached; nullptr puts them back.
IOuvreurExterne& ouvreurExterne();
void DefinitOuvreurExterne(IOuvreurExterne* o);
