#pragma once
// What the parameters graph asks of the rest of the program, reached without linking upwards: app/ fills it when
// it creates the window; the tests give the recording fake below.
#include <optional>

#include "sectionparam/SectionGrapheParam.h"

class IHoteGrapheParam {
public:
  virtual ~IHoteGrapheParam() = default;
  // The window is the active child window of the frame.
  virtual bool FenetreActive() = 0;
  // The program's window layout (4: manual, the windows stay where the user put them).
  virtual int Disposition() = 0;
  // The window's frame, when minimized, shown again as the layout wants it.
  virtual void RestaureFenetre() = 0;
  // The frame's place in the main window (state, top, left, width, height) and a place imposed by a document,
  // kept within the frame's area.
  virtual sectiongp::Tplace PlaceFenetre() = 0;
  virtual void PlaceFenetre(const sectiongp::Tplace& place) = 0;
  // The main window's "Graphe param." button shown pressed (the window active) or released.
  virtual void BoutonEnfonce(bool enfonce) = 0;
};

class THoteGrapheParamMemoire : public IHoteGrapheParam {
public:
  bool active = false;
  int disposition = 0;
  int restaurations = 0;
  sectiongp::Tplace place{0, 10, 20, 640, 480};
  std::optional<sectiongp::Tplace> placeImposee;
  std::optional<bool> enfonce;
  bool FenetreActive() override { return active; }
  int Disposition() override { return disposition; }
  void RestaureFenetre() override { ++restaurations; }
  sectiongp::Tplace PlaceFenetre() override { return place; }
  void PlaceFenetre(const sectiongp::Tplace& p) override { placeImposee = p; }
  void BoutonEnfonce(bool e) override { enfonce = e; }
};
