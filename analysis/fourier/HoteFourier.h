#pragma once
// What the Fourier window asks of the rest of the program, reached without linking upwards: app/ fills it when it
// creates the window; the tests give the recording fake below.
#include <vector>

#include "data/Codes.h"

class Tgrandeur;
class TgrapheVex;

class IHoteFourier {
public:
  virtual ~IHoteFourier() = default;
  // The quantity properties dialog on `code` (121: the frequency quantity), modal; true when closed with OK.
  virtual bool ProprietesGrandeur(TcodeGrandeur code) = 0;
  // The default colours dialog on a graph, or on the program's defaults when none, modal.
  virtual void OptionsCouleurs(TgrapheVex* graphe) = 0;
  // The Y quantity of the variables graph's first curve; nullptr when that graph has none.
  virtual Tgrandeur* GrandeurPremiereCourbe() = 0;
  // The Fourier window is the active child window of the frame.
  virtual bool FenetreActive() = 0;
  // The program's window layout (4: manual, the windows stay where the user put them).
  virtual int Disposition() = 0;
  // The Fourier window's frame, when minimized, shown again as the layout wants it.
  virtual void RestaureFenetre() = 0;
};

class THoteFourierMemoire : public IHoteFourier {
public:
  std::vector<TcodeGrandeur> proprietes;
  bool reponseProprietes = true;
  std::vector<TgrapheVex*> couleurs;
  Tgrandeur* premiereCourbe = nullptr;
  bool active = false;
  int disposition = 0;
  int restaurations = 0;
  bool ProprietesGrandeur(TcodeGrandeur code) override {
    proprietes.push_back(code);
    return reponseProprietes;
  }
  void OptionsCouleurs(TgrapheVex* graphe) override { couleurs.push_back(graphe); }
  Tgrandeur* GrandeurPremiereCourbe() override { return premiereCourbe; }
  bool FenetreActive() override { return active; }
  int Disposition() override { return disposition; }
  void RestaureFenetre() override { ++restaurations; }
};
