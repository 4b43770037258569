#pragma once
// What the Euler window asks of the rest of the program, reached without linking upwards: app/ fills it when it
// creates the window; the tests give the recording fake below.
#include <utility>
#include <vector>

#include "documents/FenetresDocument.h"

class IHoteEuler {
public:
  virtual ~IHoteEuler() = default;
  // The program's window layout (4: manual, the windows stay where the user put them) and its change.
  virtual int Disposition() = 0;
  virtual void SetDisposition(int disposition) = 0;
  // The Euler window is the active child window of the frame.
  virtual bool FenetreActive() = 0;
  // The main window's Euler button shown down.
  virtual void BoutonEnfonce(bool enfonce) = 0;
  // The window's frame: its state (0 normal, 1 minimized, 2 maximized) and geometry, and the size of the area
  // that holds it.
  virtual TplaceFenetre Place() = 0;
  virtual void SetPlace(const TplaceFenetre& place) = 0;
  virtual std::pair<int, int> Zone() = 0;
  // The program's model table now holds this window's recurrences: the variables graph, which fits from the same
  // table, must compile its own models again before it uses them.
  virtual void ModelesRemplaces() = 0;
  // The program's help on a topic.
  virtual void Aide(int sujet) = 0;
};

class THoteEulerMemoire : public IHoteEuler {
public:
  int disposition = 0;
  bool active = false, enfonce = false;
  TplaceFenetre place;
  std::vector<TplaceFenetre> places;
  std::pair<int, int> zone{1200, 800};
  int Disposition() override { return disposition; }
  void SetDisposition(int d) override { disposition = d; }
  bool FenetreActive() override { return active; }
  void BoutonEnfonce(bool e) override { enfonce = e; }
  TplaceFenetre Place() override { return place; }
  void SetPlace(const TplaceFenetre& p) override {
    place = p;
    places.push_back(p);
  }
  std::pair<int, int> Zone() override { return zone; }
  int remplacements = 0;
  void ModelesRemplaces() override { ++remplacements; }
  std::vector<int> aides;
  void Aide(int sujet) override { aides.push_back(sujet); }
};
