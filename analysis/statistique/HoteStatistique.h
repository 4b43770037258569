#pragma once
// What the statistics and Cornish-Bowden windows ask of the rest of the program, reached without linking upwards:
// app/ fills it when it creates a window; the tests give the recording fake below.
#include <array>
#include <vector>

class IHoteStatistique {
public:
  virtual ~IHoteStatistique() = default;
  // The program's window layout (4: manual, the windows stay where the user put them).
  virtual int Disposition() = 0;
  // Bit `bit` of the module permissions (10: the print buttons).
  virtual bool Module(int bit) = 0;
  // The window's frame: state (0 normal, 1 minimized, 2 maximized), top, left, width, height.
  virtual std::array<int, 5> Place() = 0;
  // The frame put at a place read from a document, kept within the main window's client area.
  virtual void Place(const std::array<int, 5>& place) = 0;
  // The program's help at the topic `contexte`.
  virtual void Aide(int contexte) = 0;
};

class THoteStatistiqueMemoire : public IHoteStatistique {
public:
  int disposition = 0;
  bool modules = true;
  std::array<int, 5> place{0, 0, 0, 400, 300};
  std::vector<std::array<int, 5>> places;
  std::vector<int> aides;
  int Disposition() override { return disposition; }
  bool Module(int) override { return modules; }
  std::array<int, 5> Place() override { return place; }
  void Place(const std::array<int, 5>& p) override { places.push_back(p); }
  void Aide(int contexte) override { aides.push_back(contexte); }
};
