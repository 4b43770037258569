#pragma once
// What the main window does for the acquisition and picture windows (their host port): one class for all of them.
#include <QObject>

#include "acquisition/ui/HoteAcquisition.h"

class TFVexmetraMain;

// Lives as a child of the window it serves.
class THoteAcquisitionApp : public QObject, public IHoteAcquisition {
public:
  explicit THoteAcquisitionApp(TFVexmetraMain& principal) : p_(principal) {}
  void GrandeursOpen() override;
  void GrapheOpen() override;
  void MontreBoutonAcquisition() override;
  void ModifConfigAcqSelonOption() override;
  void Aide() override;

protected:
  TFVexmetraMain& p_;
};
