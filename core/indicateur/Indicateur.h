#pragma once
// Acid-base colour indicators: the colour an indicator takes at a pH, mixed in hue, luminance and saturation
// across its turning zone, and the list of indicators kept in "indicateur.ini".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "indicateur/Hls.h"

class TFichierIni;

class Tindicateur {
public:
  // "BBT", pKa 7, dpka 1, yellow basic form, blue acid form.
  Tindicateur();
  Tindicateur(std::string nom, double pKa, double dpka, TColor couleurBase, TColor couleurAcide);

  TColor couleurBase() const { return FcouleurBase; }
  TColor couleurAcide() const { return FcouleurAcide; }
  // Store the colour with its hue, luminance and saturation; hues more than 120 apart are brought together
  // (the smaller raised by 240) so that mixing goes the short way round.
  void SetcouleurBase(TColor c);
  void SetcouleurAcide(TColor c);
  // The colour last returned by couleurph is colourless (near white).
  bool incolore() const { return Fincolore; }
  bool AcideBaseIncolore() const { return FincoloreA || FincoloreB; }

  // The colour at that pH: the acid colour below pKa - dpka (and for any NaN), the basic one above pKa + dpka,
  // a mix in between.
  TColor couleurph(double ph);

  // From the section of that name: keys "pka", "dpka", "CouleurBase", "CouleurAcide".
  void charge(const TFichierIni& ini, const std::string& section);
  void sauve(TFichierIni& ini) const;

  uint16_t Ha = 0, Sa = 0, La = 0;
  uint16_t Hb = 0, Sb = 0, Lb = 0;
  std::string nom;
  double pKa = 7;
  double dpka = 1;

private:
  TColor FcouleurBase = 0;
  TColor FcouleurAcide = 0;
  bool FincoloreA = false;
  bool FincoloreB = false;
  bool Fincolore = false;
};

// The indicators of the program, in a stable order (graph settings keep an indicator by its position): the
// sections of the program folder's file, then those of the user's file that are new; a section of the user's
// file overrides one of the same name in the program folder's file, in place. The nine defaults when neither
// file gives any.
class TlisteIndicateurs {
public:
  std::vector<std::unique_ptr<Tindicateur>> indicateurs;
  std::string nomIni;     // program folder + "indicateur.ini"
  std::string nomIniBis;  // user folder + "indicateur.ini"

  // The folders end with '/' or are empty.
  void Charge(const std::string& repertoireProgramme, const std::string& repertoireUtilisateur);
  // A new default indicator ("BBT"), appended.
  Tindicateur* Ajoute();
  // Position of the indicator of that name (case ignored), -1 when none.
  int Indice(const std::string& nom) const;
  // Every indicator into the program folder's file, or the user's when that cannot be written; the user's
  // file is also updated when it exists, so that it never overrides newer values. Sections of other names stay.
  // False, with the French message, when nothing could be saved.
  bool Sauve(std::string* erreur = nullptr);
};

struct TindicateurDefaut {
  const char* nom;
  double pKa, dpka;
  TColor couleurAcide, couleurBase;
};
extern const TindicateurDefaut IndicateursDefaut[9];
