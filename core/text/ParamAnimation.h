#pragma once
// A parameter that the animation of a model varies, with its slider range.
#include <string>
#include <vector>

struct TparamAnimation {
  // panel and slider of this parameter in the animation bar: owned by the window, opaque here
  void* groupBoxA = nullptr;
  void* sliderA = nullptr;
  std::string nomA;
  int codeA = 255;  // code in the quantity table; 255 when none
  double ValeurA;
  double DebutA;
  double FinA;
  double PasA;  // added value, or factor above 1 when VariationLog
  bool Active;
  bool VariationLog;
  bool Ainitialiser;

  TparamAnimation() { init(); }
  void init();
  // Number of slider steps, 2 to 8192; repairs a range or step that cannot be used.
  int sliderMaxValue();
  // The 7 lines of the parameter in a data file.
  std::vector<std::string> ecritFichier() const;
  // Reads the item lines of the parameter's section (7 normally; extra lines are skipped, missing ones take
  // defaults).
  void litFichier(const std::vector<std::string>& lignes);
};

constexpr int PasSliderMax = 8192;
