#pragma once
// A parameter that the animation of a model varies, with its slider range.
#include <string>

struct TparamAnimation {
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
  // The 7 lines of the parameter in a data file (the document's text file, or any object with the same line
  // routines): PasA, nomA, DebutA, FinA, Active and VariationLog as 0 or 1, ValeurA.
  template <class Fichier>
  void ecritFichier(Fichier& f) const {
    f.EcritReel(PasA);
    f.EcritLigneAnsi(nomA);
    f.EcritReel(DebutA);
    f.EcritReel(FinA);
    f.EcritEntier(Active ? 1 : 0);
    f.EcritEntier(VariationLog ? 1 : 0);
    f.EcritReel(ValeurA);
  }
  // Reads the n item lines of the parameter's section: 7 normally, the current value missing before 7, further
  // lines skipped.
  template <class Fichier>
  void litFichier(Fichier& f, int n) {
    std::string ligne;
    PasA = f.LitReelDefaut(1);
    f.LitLigneAnsi(nomA);
    DebutA = f.LitReelDefaut(0);
    FinA = f.LitReelDefaut(DebutA + 16 * PasA);
    f.LitLigne(ligne);
    Active = EntierPositif(ligne);
    f.LitLigne(ligne);
    VariationLog = EntierPositif(ligne);
    OrdonneBornes();
    ValeurA = n >= 7 ? f.LitReelDefaut(DebutA) : DebutA;
    PasA = PasA < 0 ? -PasA : PasA;
    for (int i = 7; i < n; ++i) f.LitLigne(ligne);
  }

private:
  static bool EntierPositif(const std::string& ligne);
  void OrdonneBornes();
};

constexpr int PasSliderMax = 8192;
