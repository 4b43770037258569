#pragma once
// The statistics window's slot among the child windows, its host over the main window, and the entry that opens it
// when a document holds its section before it exists; the Cornish-Bowden window the variables graph opens.
#include <string>

class TFVexmetraMain;

void EnregistreFenetreStatistique();
// The Cornish-Bowden window, created on first use as a child window of the main window, on the rate and the
// concentration named; shown.
void OuvreCornish(TFVexmetraMain& principal, const std::string& vitesse, const std::string& concentration);
