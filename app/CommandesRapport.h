#pragma once
// The variables graph offered to the print and LaTeX dialogs for as long as the window lives.
class TFgrapheVariab;
void EnregistreRapportsGrapheVariab(TFgrapheVariab& g);
