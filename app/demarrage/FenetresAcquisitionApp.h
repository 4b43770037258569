#pragma once
// The acquisition windows' slots among the measuring forms, and their host over the main window.
void EnregistreFenetresAcquisition();
