#pragma once
// What the sound window asks of the main window besides what every acquisition window asks; app/ fills it, the
// tests use the recording fake.
#include "acquisition/ui/HoteAcquisition.h"

class IHoteSon : public IHoteAcquisition {
public:
  // Graph 1 of the variables graph: t against s (sG for stereo, and sD on the second ordinate), lines only.
  virtual void RegleGrapheSon(bool stereo) = 0;
  // The opening of a new document ended with success, then its auto-save.
  virtual void FinOuvertureSon() = 0;
  // The sorting setting of a new document, from the options.
  virtual bool TriParDefaut() = 0;
  // The variables graph shown, with the focus.
  virtual void MontreGrapheVariab() = 0;
};

class THoteSonMemoire : public IHoteSon {
public:
  void GrandeursOpen() override { appels.push_back("GrandeursOpen"); }
  void GrapheOpen() override { appels.push_back("GrapheOpen"); }
  void MontreBoutonAcquisition() override { appels.push_back("MontreBoutonAcquisition"); }
  void ModifConfigAcqSelonOption() override { appels.push_back("ModifConfigAcq"); }
  void RegleGrapheSon(bool stereo) override { appels.push_back(stereo ? "RegleGrapheSon stereo" : "RegleGrapheSon"); }
  void FinOuvertureSon() override { appels.push_back("FinOuvertureSon"); }
  bool TriParDefaut() override { return tri; }
  void MontreGrapheVariab() override { appels.push_back("MontreGrapheVariab"); }
  QStringList appels;
  bool tri = false;
};
