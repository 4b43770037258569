#pragma once
// What every board window does with its points: the CSV backup in the user's folder (a cycle of 129 names, a
// failure told once per acquisition) and the table handed to the document (clipboard and exchange form).
#include <array>
#include <string>

class IHoteAcquisition;
class TreceptionArduino;

struct TsauvegardeArduino {
  int indexFichier = 0;
  bool signalee = false;  // the failure told in this acquisition
  void Sauve(const TreceptionArduino& r);
};

// The table of r, with these names and units, to the open document (pages added) or as a new document; the
// document is then a board's (kind 10).
void TransfereArduino(IHoteAcquisition& hote, const TreceptionArduino& r, const std::array<std::string, 7>& noms,
                      const std::array<std::string, 7>& unites);
// A table already written, with the kind of acquisition the document then has.
void TransfereTexteArduino(IHoteAcquisition& hote, const std::string& texte, int genre);
