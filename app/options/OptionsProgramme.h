#pragma once
// Options of the program's own windows that the settings files keep (the core, the graph engine and the fit keep
// theirs in their own settings), and the state of the options dialog that outlives its showings.
#include <cstdint>
#include <string>

#include "indicateur/Hls.h"

struct TOptionsProgramme {
  int Disposition = 0;             // layout of the windows, 0..4 ("Fenêtres")
  bool ClavierAvecGraphe = true;   // keyboard entry of a new document shows the graph beside
  bool UseMathPlayer = true;       // the MathML tab of the quantities window
  bool SaveCfgAcq = true;          // documents keep the acquisition settings
  bool DataTrie = false;           // "Ne pas trier les données": new documents are not sorted
  TColor CouleurExp = 0;           // expressions in the quantities window
  TColor CouleurNonExp = 0x808080; // values that were not measured
  bool SauvegardeActive = true;    // auto-save allowed (only the general file changes it)
  // web pages of the help menu and the about box, set by the installation; empty: the item is not shown
  std::string SiteAuteur, ListeDiffusion, PageMiseAJour;
};

// The options dialog's memory across showings.
struct TetatOptions {
  bool modifConfig = false;             // OK was pressed in this run: ResetConfig no longer reloads
  bool configGeneraleChargee = false;   // the general file exists and was read
  uint32_t MenuW = 0x7FFFFFFF;          // the module set as read or as set by "&Tous"
};

TOptionsProgramme& optionsProgramme();
TetatOptions& etatOptions();
void resetOptionsProgramme();

// Data of documents acquired by an external program may be edited (option "DataModif").
extern bool DataModif;
