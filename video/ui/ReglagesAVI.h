#pragma once
// The video window's section "AVI" of the user settings file. Values outside a control's range come to its nearest
// end; a videos folder that does not exist gives the user's videos folder.
#include <array>
#include <string>

class TFichierIni;

struct TreglagesAVI {
  std::string Repertoire;
  int FilterIndex = 1;     // 1 to 9, the open dialog's filters
  int Methode = 0;         // 0 mPreview, 1 mProbe
  int RollingShutter = 0;  // ms, 0 to 50
  bool TraceEchelle = true, TracePoints = true, Etiquette = true;
  int CouleurEchelle = 0;
  std::array<int, 5> Couleur{};  // points 1 to 5
  bool Altitude = true;
  int PixelIncert = 1;  // 1 to 8
  int Loupe = 1;        // 1 to 5

  void Lit(const TFichierIni& ini);
  void Ecrit(TFichierIni& ini) const;
};

// Read from the user settings file (defaults when it is missing or unreadable).
TreglagesAVI LitReglagesAVI();
// Written into the user settings file, every other section kept; false when the file exists but cannot be read
// (it is then left alone) or cannot be saved.
bool EcritReglagesAVI(const TreglagesAVI& r);
